#pragma once

// The TianYa blog (host 3007): the passport log-in with its code rounds and
// cookie script, the blog's management pages with a code on every post, and
// the photo service's album for pictures.

#include "JebFormBody.h"
#include "VeySiteParser.h"

#include <QStringList>

class TVeyBlogTianYaClass : public TVeySiteParser {
public:
    TVeyBlogTianYaClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel whose name the tags hold (the name leaves the tags).
    static void PickChannel(QString& tags, QString& id, QString& name);
    [[nodiscard]] static QStringList ChannelNames();
    // Four "searchKeyWords" fields from a comma list (quoted items keep commas).
    [[nodiscard]] static QString KeywordFields(const QString& tags);
    [[nodiscard]] QString PublishDateText(TDateTime date);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);
    // The six cookie lines the log-in answer's script sets, from the script
    // and the cookies held after it.
    [[nodiscard]] static QString CookieLines(const QString& script, const QString& cookies);

    static constexpr uint8_t Id = 8;
    static constexpr uint8_t CodeRedirectFollowed = 24;

protected:
    void GetVerifyCodeURL(QString& url) override;
    bool IsSupportedImageFile(const QString& file) override;
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TSubmit;
    bool Submit(const TSubmit& submit, QString& answer);
    [[nodiscard]] bool AskVerifyCode(QString& code);
    [[nodiscard]] QString Ids(const char* format) const;
    [[nodiscard]] static TJebFormBody KeywordPairs(const QString& tags);
    // The post's change page, read with flags 0 and sent from with 1.
    [[nodiscard]] QString ChangePage(const QString& postId, int flags) const;
    void ReadCategories();
    void SetFormHeaders(const QString& referer);
    void ReadPostList(const QString& address);
    void ListTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                 bool& wantText, bool& wantTextAlways);
    void EditTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                 bool& wantText, bool& wantRaw);

    QString passport_, blog_, blogHostName_, personal_, photo_, imageCode_, caption_;
    QString writerId_, key_;
    QString blogTitle_, blogName_, keyId_, imageURL_;
    QString formAddress_, formReferer_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    QString collector_;
    QString tagValue_;
    bool titleSeen_ = false;
    bool tagFlag_ = false;
    bool inRow_ = false;
    bool readingDate_ = false;
    bool awaitingState_ = false;
    bool inPageSize_ = false;
    bool afterYel_ = false;
    int32_t pageSize_ = 0;
    int32_t total_ = -1;
    int32_t section_ = 0;
    int32_t textFor_ = 0;
};

#pragma once

// The CNFOL finance blog (host 8001): the passport log-in and the blog's
// management pages and actions; every post asks a code.

#include "VeySiteParser.h"

#include <QStringList>

class TVeyCNFOLClass : public TVeySiteParser {
public:
    TVeyCNFOLClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override { return Login(host, false); }
    bool Login(const TVeyCBACustomHostInfoRec& host, bool forBlogList);
    static void PickChannel(QString& tags, QString& id, QString& name);
    [[nodiscard]] static QStringList ChannelNames();
    // The publication time of a post id ("seconds-articleid"), as the edit
    // form sends it.
    [[nodiscard]] static QString AppearTimeText(const QString& postId);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);

    static constexpr uint8_t Id = 14;
    static constexpr uint8_t CodeSameArticle = 104;

protected:
    void GetVerifyCodeURL(QString& url) override;
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    bool SubmitLoginForm(const TVeyCBACustomHostInfoRec& host);
    void SetAjaxHeaders(const QString& referer, bool requestedWith);
    [[nodiscard]] QString Address(const TVeyCBACustomHostInfoRec& host) const;
    // The first blog the owner's home lists; home is read when empty.
    [[nodiscard]] QString HomeBlogAddress(QByteArray home);
    void ReadCategories();
    void EditPageTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                     bool& wantText, bool& wantRaw);
    void FinalCheck(bool answered, const QString& answer, const QString& success);

    QString passport_, blog_, blogHostName_, uploadResult_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    QString channelText_, collector_, tagValue_;
    bool tagSelected_ = false;
    bool inArea_ = false;
    bool blogsEnded_ = false;
    int32_t section_ = 0;
    int32_t textFor_ = 0;
};

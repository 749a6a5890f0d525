#pragma once

// The JRJ finance blog (host 8004): the single sign-on service, the member
// pages and plain form posts, all in the system code page.

#include "VeyJRJSite.h"

class TJebFormBody;

class TKibBlogJRJClass : public TVeyJRJSite {
public:
    TKibBlogJRJClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel named in the tags, taken out of them: code and name,
    // "0" "其他" when none.
    [[nodiscard]] static std::pair<QString, QString> PickChannel(QString& tags);
    [[nodiscard]] static QString ChannelName(const QString& code);
    [[nodiscard]] static QStringList FillChannelNames();
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 17;
    static constexpr uint8_t CodeNotLoggedIn = 109;

protected:
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TArticle;
    bool GetPage(const QString& address, QString& text);
    void Parse(const QString& text, uint8_t mode);
    [[nodiscard]] QString ArticleBody(TJebFormBody& body, const TArticle& article) const;
    bool LookUpDraft(const QString& title, QString& postId, QString& link);
    void ReadCategories();
    bool ReadList(const QString& path, int32_t page, uint8_t mode);
    void ListTag(bool& wantTextAlways);
    void ViewTag(bool& wantText, bool& wantRaw);
    [[nodiscard]] QString PublishedLink(const QString& postId) const;

    QString signOn_, member_, blog_, upload_, picture_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    QString rawHTML_;
    bool pager_ = false;
    bool pagerSeen_ = false;
    bool inEntry_ = false;
    bool collecting_ = false;
    int32_t select_ = 0;
    bool optionText_ = false;
    int32_t textFor_ = 0;
};

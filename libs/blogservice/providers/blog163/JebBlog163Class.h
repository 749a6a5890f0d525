#pragma once

// The 163 blog (hosts 3005, 3014, 3016 and 3017: one site reached through
// four mail services): its account sign-in, its blog pages and the remote
// calls (DWR) of its blog pages. No pictures and no categories of its own.

#include "VeySiteParser.h"

class TJebBlog163Class : public TVeySiteParser {
public:
    TJebBlog163Class();

    VEY_SITE_POST_OPERATIONS;

    // Mail services of the accounts.
    enum TAccountKind : uint8_t { Kind163 = 0, Kind126, KindPopo, Kind188, KindVip, KindYeah };

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The kind of the user name; a name of no known service is completed
    // with the mail domain of the blog type (userName is changed then).
    uint8_t SetAccountKind(QString& userName, int32_t blogType) const;
    [[nodiscard]] static bool NeedsVerifyCode(const QString& answer);
    [[nodiscard]] static QString WithSlash(const QString& address);
    [[nodiscard]] QString UnixMsText(TDateTime date);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);
    [[nodiscard]] static QString JSUnescape(const QString& text);
    [[nodiscard]] static QString RemoveBlanks(const QString& text);
    // The password as the sign-in form gets it for an account kind.
    [[nodiscard]] static QString LoginPassword(const QString& password, uint8_t kind);

    [[nodiscard]] uint8_t AccountKind() const { return kind_; }
    [[nodiscard]] const QString& BlogAddress() const { return blog_; }

    static constexpr uint8_t Id = 2;
    static constexpr uint8_t CodeSiteFailure = 98;
    static constexpr uint8_t CodeBanned = 104;
    static constexpr uint8_t CodeLoginRefused = 109;

protected:
    void GetVerifyCodeURL(QString& url) override;
    void DoHTTPProgress(int32_t& percent) override;
    VEY_SITE_PAGE_EVENTS;

private:
    bool AskVerifyCode(const QString& answer, QString& code);
    void RaiseProgress(int32_t percent);
    void ReadPosts(const QString& answer, TVeyCBAPostInfoArray& posts);

    QString blogHost_;
    QString accountHost_;
    QString apiHost_;
    QString blog_;
    uint8_t kind_ = Kind163;
    bool progressOn_ = false;
    bool usersBlogsRunning_ = false;
    QString newPostBlogId_;
    TVeyCBAGetUsersBlogsItemResultRec blogItem_;
};

#pragma once

// The Douban note client: OAuth 1.0 tokens, the user's profile and notes.
// One client serves one operation on the caller's thread; Cancel may come
// from another thread. Operations never raise: the outcome is the status.

#include "JebAtompubFeed.h"
#include "JebIndyClient.h"
#include "JebOAuth.h"
#include "VeyBlogApiIntf.h"

// Where the service lives and how the application is known to it. Hosts
// are "name[:port]"; empty values leave the service unusable, and an
// operation then fails before it sends anything.
struct TKibDoubanSettings {
    QString AccountHost;  // token and authorisation pages, note pages
    QString APIHost;      // people and notes
    bool UseHTTPS = false;
    QString Namespace;  // bound to the "db" prefix in the notes written
    QString ConsumerKey;
    QString ConsumerSecret;
    QString InviteHost;      // host of the invitation links cut from notes read
    int32_t TimeOffset = 0;  // seconds the local clock is ahead of the service
    // Both run on the operation's thread. OnAuthorize shows the page and
    // answers whether the user approved; OpenURL opens the page for
    // DBPrepareLogin without waiting (unset: the address is handed back).
    TKibAuthorizeEvent OnAuthorize;
    TKibOpenURLEvent OpenURL;
};
[[nodiscard]] TKibDoubanSettings DoubanSettings();
void SetDoubanSettings(const TKibDoubanSettings& settings);

class TKibDoubanApiClass : public TJebIndyClientOf<IVeyGeneral> {
public:
    TKibDoubanApiClass();
    ~TKibDoubanApiClass() override;

    void ResetStatus() override;
    void SetTimeOffset(int32_t seconds) { timeOffset_ = seconds; }
    void SetOnAuthorize(TKibAuthorizeEvent handler) { onAuthorize_ = std::move(handler); }
    void SetOpenURL(TKibOpenURLEvent handler) { openURL_ = std::move(handler); }

    void DBAuthorizeAndLogin(KibDouban::TKibDBAuthorizeResultRec& result);
    void DBPrepareLogin(KibDouban::TKibDBPrepareLoginResultRec& result);
    void DBLogin(KibDouban::TKibDBLoginInfoRec request, KibDouban::TKibDBLoginResultRec& result);
    void DBGetUserBlog(KibDouban::TKibDBGetUserBlogInfoRec request,
                       KibDouban::TKibDBGetUserBlogResultRec& result);
    void DBGetUserInfo(KibDouban::TKibDBGetUserInfoRec request,
                       KibDouban::TKibDBGetUserInfoResultRec& result);
    void DBGetPost(KibDouban::TKibDBGetPostInfoRec request,
                   KibDouban::TKibDBGetPostResultRec& result);
    void DBGetRecentPosts(KibDouban::TKibDBGetRecentPostsInfoRec request,
                          KibDouban::TKibDBGetRecentPostsResultRec& result);
    void DBNewPost(KibDouban::TKibDBNewPostInfoRec request,
                   KibDouban::TKibDBNewPostResultRec& result);
    void DBEditPost(KibDouban::TKibDBEditPostInfoRec request,
                    KibDouban::TKibDBEditPostResultRec& result);
    void DBDeletePost(KibDouban::TKibDBDeletePostInfoRec request, bool& result);

    [[nodiscard]] QString BuildNote(const KibDouban::TKibDBPostInfoRec& note) const;
    [[nodiscard]] static QString PrepareContent(const QString& html);
    // Line breaks become "<br />"; the linked promotional sentences of the
    // invitation link found near the end are cut.
    [[nodiscard]] QString CleanContent(const QString& text) const;
    void ReadNote(const TJebAtomEntry& entry, KibDouban::TKibDBPostInfoRec& note) const;
    [[nodiscard]] static TDateTime ParseDoubanDate(const QString& text);
    // The "Authorization: OAuth" line of the signed state (RFC 5849 3.5.1).
    [[nodiscard]] QString AuthorizationLine();
    [[nodiscard]] TJebOAuthRequest& OAuth() { return oauth_; }

private:
    struct TTokenAnswer {
        QString Token;
        QString TokenSecret;
        QString UserId;
        bool TokenFollowed = false;  // an "&" came after the token
    };
    [[nodiscard]] QString BaseOf(const QString& host) const;
    void RequireHosts(bool writing) const;
    void Sign(const QString& host, const QString& path, TJebHttpMethod method, const QString& token,
              const QString& secret);
    [[nodiscard]] QByteArray SignedGet(const QString& host, const QString& path,
                                       const QString& token, const QString& secret);
    [[nodiscard]] TTokenAnswer ReadTokenAnswer(const QByteArray& raw) const;
    void RequestToken(KibDouban::TKibDBPrepareLoginResultRec& result);
    void AccessToken(const QString& token, const QString& secret, TTokenAnswer& answer);
    const TJebAtomEntry& LoadEntry(const QByteArray& raw);
    // Code 107, keeping a class and message recorded before.
    void SetLoginFailed();
    // Takes the access token into a login's result; none is a failed login.
    template <class Result>
    void TakeAccessToken(const TTokenAnswer& answer, Result& result);
    template <class F>
    void Run(F&& work);

    TJebOAuthRequest oauth_;
    TJebAtompubXML xml_;
    QStringList lines_;
    TKibCustomHeaderRec headers_;
    TKibDoubanSettings settings_;
    int32_t timeOffset_ = 0;
    TKibAuthorizeEvent onAuthorize_;
    TKibOpenURLEvent openURL_;
};

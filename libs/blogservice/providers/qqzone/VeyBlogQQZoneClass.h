#pragma once

// QQ Zone (host 3003): sign-in through the site's log-in service with its
// own password hashing script, blogs and categories through the blog data
// services, posts and drafts as UBB forms on the account's route host, and
// pictures through the photo upload hosts.

#include "JebFormBody.h"
#include "VeySiteParser.h"

#include <optional>

class TVeyBlogQQZoneClass : public TVeySiteParser {
public:
    TVeyBlogQQZoneClass();

    bool Cancel() override;

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    void SetAccount(const QString& number);

    // The site's rules, native: the request token of a skey and the UBB form
    // of a post's HTML.
    [[nodiscard]] static QString ComputeGtk(const QString& skey);
    [[nodiscard]] static QString HtmlToUbb(const QString& html);
    // Up to five items of at most five characters, joined with "|".
    [[nodiscard]] static QString TagList(const QString& tags);
    // The check's account key ("\x00\x12...") as the characters it stands
    // for; empty when it is not a run of such escapes.
    [[nodiscard]] static std::optional<QString> DecodeAccountKey(const QString& key);
    [[nodiscard]] static bool IsWrongCodeAnswer(const QString& answer);
    // The site's own message in an answer, and whether one was found.
    [[nodiscard]] static std::pair<QString, bool> ErrorText(const QString& text);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);
    // The "login_div" script: the settings folder's file when there is one,
    // else the built-in stand-in.
    [[nodiscard]] static QString LoginScript();
    [[nodiscard]] static QString LoginScriptFile();

    static constexpr uint8_t Id = 11;

protected:
    void GetVerifyCodeURL(QString& url) override;
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TWrite;
    bool EncryptPassword(const QString& password, const QString& code, QString& encrypted);
    bool SendLogin(const QString& userName, const QString& password, const QString& code,
                   QString& answer);
    bool FinishLogin(const QString& userName, const QString& answer);
    bool AskVerifyCode(const QString& answer, QString& code);
    void SiteFailure(const QString& answer, uint8_t code = 98);
    void ServerFailure(const QString& answer);
    bool Route(QString& routeHost);
    bool Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                 TVeyCBAPostInfoRec& post, TDateTime& date,
                 TVeyCBAGetCategoriesItemResultArray& created, TWrite& write);
    bool PostForm(const QString& url, const QString& body, QString& answer);
    // Posts head and tail; while the site asks for a code, again with the
    // code between them.
    bool PostWithCodes(const QString& url, const TJebFormBody& head, const TJebFormBody& tail,
                       const QString& retryReferer, QString& answer);
    [[nodiscard]] QString DraftSetAddress(const QString& routeHost) const;
    // The post's fields the write forms begin with; empty ones go unsent.
    [[nodiscard]] TJebFormBody WriteHead(const TWrite& write) const;
    QString GuardedAddress(const QString& routeHost, const char* path) const;
    QString DraftLink(const QString& draftId) const;
    QString PostLink(const QString& blogId) const;
    void CheckLoginDropped(const QString& answer);
    bool ReadCategories();
    // The site's forms: values escaped already in the system code page, or
    // as the site wrote them.
    [[nodiscard]] static TJebFormBody SiteForm();
    [[nodiscard]] static QString CodeForm(const TJebFormBody& head, const QString* code,
                                          const TJebFormBody& tail);
    [[nodiscard]] static QString BareHost(const QString& host);

    QString check_, login_, loginPage_, captcha_, root_, blogData_, route_, userPage_, static_,
        imageCache_, uploads_[4], guardKey_, zoneDomain_;
    QString account_;      // the QQ number
    QString blogAddress_;  // the account's zone
    QString gtk_;
    QString accountKey_;
    QString codeType_;
    QString blogName_;
};

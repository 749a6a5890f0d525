#pragma once

// The base of the site providers (requests take the provider's own proxy
// choice through ApplyUseProxyToCaller): blogs without a programming interface,
// reached through their web pages. A provider serves one conversion on one
// task thread; Cancel and IsCancelled may come from any other. Nothing
// raises: every operation leaves its outcome in the execution status.

#include "JebHTTPIntf.h"
#include "VeyCBACommonIntf.h"
#include "VeyGeneral.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TJebHTMLParser;
class QFile;
class QIODevice;

// One record of the login cache. The account is kept as a salted digest of
// its site, user name and password, never the password itself.
struct TJebHostSessionInfoRec {
    int32_t Index = -1;
    uint8_t ProviderId = 0;
    QString Site;
    QString UserName;
    QByteArray AccountKey;
    QString SessionText;
    bool Valid = false;
};

// The process-wide cache of site logins; safe from any thread.
class TVeyLoginSessionManager {
public:
    static TVeyLoginSessionManager& Instance();

    [[nodiscard]] int32_t IndexOf(uint8_t providerId, const QString& site, const QString& userName,
                                  const QString& password) const;
    void FindOrAdd(uint8_t providerId, const QString& site, const QString& userName,
                   const QString& password, const QString& sessionText,
                   TJebHostSessionInfoRec& record);
    void Update(const TJebHostSessionInfoRec& record);
    [[nodiscard]] int32_t Count() const;

    // The salted digest that stands for an account.
    [[nodiscard]] static QByteArray AccountKey(uint8_t providerId, const QString& site,
                                               const QString& userName, const QString& password);

private:
    TVeyLoginSessionManager() = default;
    mutable std::mutex lock_;
    QList<TJebHostSessionInfoRec> records_;
};

// What a provider takes from the world, replaceable in tests.
struct TVeyProviderEnvironment {
    std::function<IPtr<IJebHTTPCaller>()> NewCaller;  // Brackel's when empty
    std::function<QDateTime()> Now;                   // local time
    std::function<uint32_t(uint32_t range)> Random;   // 0 <= n < range
    // Waits; answers false when the wait was ended by a cancel. Empty: a
    // real wait that a cancel ends.
    std::function<bool(int32_t ms)> Sleep;
};
// The environment new providers take (empty members: the real ones).
void SetDefaultProviderEnvironment(const TVeyProviderEnvironment& environment);
[[nodiscard]] TVeyProviderEnvironment DefaultProviderEnvironment();

// A site names how many pages its post list has; no list is read past this
// many pages, whatever it names.
inline constexpr int32_t kMaxListPages = 500;

// The operations of a provider, as one list: lead and tail go around each
// declaration ("virtual", "override"), prefix before each name (the steps
// are "Do" and the operation's name).
#define VEY_SITE_POST_OPERATION_LIST(lead, prefix, tail)                           \
    lead void prefix##GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,          \
                                    TVeyCBAGetUsersBlogsResultRec& result) tail;   \
    lead void prefix##GetCategories(const TVeyCBACustomHostInfoRec& host,          \
                                    const TVeyCBAGetCategoriesInfoRec& request,    \
                                    TVeyCBAGetCategoriesResultRec& result) tail;   \
    lead void prefix##GetPost(const TVeyCBACustomHostInfoRec& host,                \
                              const TVeyCBAGetPostInfoRec& request,                \
                              TVeyCBAGetPostResultRec& result) tail;               \
    lead void prefix##GetRecentPosts(const TVeyCBACustomHostInfoRec& host,         \
                                     const TVeyCBAGetRecentPostsInfoRec& request,  \
                                     TVeyCBAGetRecentPostsResultRec& result) tail; \
    lead void prefix##NewPost(const TVeyCBACustomHostInfoRec& host,                \
                              const TVeyCBANewPostInfoRec& request,                \
                              TVeyCBANewPostResultRec& result) tail;               \
    lead void prefix##EditPost(const TVeyCBACustomHostInfoRec& host,               \
                               const TVeyCBAEditPostInfoRec& request,              \
                               TVeyCBAEditPostResultRec& result) tail;             \
    lead bool prefix##DeletePost(const TVeyCBACustomHostInfoRec& host,             \
                                 const TVeyCBADeletePostInfoRec& request) tail
#define VEY_SITE_MEDIA_OPERATION(lead, prefix, tail)                              \
    lead void prefix##NewMediaObject(const TVeyCBACustomHostInfoRec& host,        \
                                     const TVeyCBANewMediaObjectInfoRec& request, \
                                     TVeyCBANewMediaObjectResultRec& result) tail

// The operations of a provider that answers them through its site, declared
// in its class; POST: all but the picture upload.
#define VEY_SITE_POST_OPERATIONS VEY_SITE_POST_OPERATION_LIST(, , override)
#define VEY_SITE_OPERATIONS   \
    VEY_SITE_POST_OPERATIONS; \
    VEY_SITE_MEDIA_OPERATION(, , override)
// The steps behind the operations, for a class that overrides every one.
#define VEY_SITE_STEPS(lead, tail)                \
    VEY_SITE_POST_OPERATION_LIST(lead, Do, tail); \
    VEY_SITE_MEDIA_OPERATION(lead, Do, tail)

// The parser's events of a provider that reads tags and text.
#define VEY_SITE_PAGE_EVENTS                                                                   \
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,          \
                   QString& attrValue, bool& wantText, bool& wantTextAlways, bool& wantRaw)    \
        override;                                                                              \
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue, \
                    QString& text) override

// The category maker of a provider whose site makes categories.
#define VEY_SITE_ADDS_CATEGORIES                                        \
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details, \
                       TVeyCBAGetCategoriesItemResultArray& items) override

// The steps of a provider whose sign-in may show a code picture, that reads
// tags and text and whose site makes categories.
#define VEY_SITE_CODED_PAGE_STEPS                 \
    void GetVerifyCodeURL(QString& url) override; \
    VEY_SITE_PAGE_EVENTS;                         \
    VEY_SITE_ADDS_CATEGORIES

class TVeyCommonParser : public TVeyGeneralOf<IVeyCBACommon> {
public:
    TVeyCommonParser();
    ~TVeyCommonParser() override;

    // IVeyGeneral
    bool IsCancelled() override;
    bool Cancel() override;
    // IVeyCBACommon
    void SetUseProxy(const TVeyUseProxyRec& proxy) override;
    void SetOnVerifyCode(TVeyCaptchaRequireEvent handler) override;
    void SetOnOperationA(TVeyOnDeletePostEvent handler) override {
        onOperationA_ = std::move(handler);
    }
    void SetOnOperationB(TVeyOnEditPostEvent handler) override {
        onOperationB_ = std::move(handler);
    }
    void SetOnOperationC(TVeyOnGetCategoriesEvent handler) override {
        onOperationC_ = std::move(handler);
    }
    void SetOnOperationD(TVeyOnGetPostEvent handler) override {
        onOperationD_ = std::move(handler);
    }
    void SetOnOperationE(TVeyOnGetRecentPostsEvent handler) override {
        onOperationE_ = std::move(handler);
    }
    void SetOnOperationF(TVeyOnGetUsersBlogsEvent handler) override {
        onOperationF_ = std::move(handler);
    }
    void SetOnOperationG(TVeyOnNewMediaObjectEvent handler) override {
        onOperationG_ = std::move(handler);
    }
    void SetOnOperationH(TVeyOnNewPostEvent handler) override {
        onOperationH_ = std::move(handler);
    }
    void SetOnOperationI(TVeyOnNewCategoryEvent handler) override {
        onOperationI_ = std::move(handler);
    }
    void ResetStatus() override { TVeyGeneral::ResetStatus(); }

    VEY_SITE_OPERATIONS;
    void NewCategory(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewCategoryInfoRec& request,
                     TVeyCBANewCategoryResultRec& result) override;

    // Capability bits of the first byte and of the second.
    static constexpr uint8_t CanGetUsersBlogs = 0x04, CanGetCategories = 0x08,
                             CanGetRecentPosts = 0x10, CanGetPost = 0x20, CanNewPost = 0x40,
                             CanEditPost = 0x80;
    static constexpr uint8_t CanDeletePost = 0x01, CanNewMediaObject = 0x04,
                             UsesAddCategoriesEx = 0x40;

    static constexpr uint8_t CodeAborted = 4;
    static constexpr uint8_t CodeCaptchaFailed = 103;
    static constexpr uint8_t CodeUnsupported = 128;
    static constexpr uint8_t CodeNoBlogId = 135;

    [[nodiscard]] uint8_t ProviderId() const { return providerId_; }
    [[nodiscard]] IJebHTTPCaller& Caller() { return *caller_; }
    [[nodiscard]] const QString& LastURL() const { return lastURL_; }

protected:
    // Overridable steps, in the order of the family.
    virtual void GetVerifyCodeURL(QString& url) { url.clear(); }
    virtual bool IsSupportedImageFile(const QString& file);
    virtual void DoHTTPRedirect(QString& url) { lastURL_ = url; }
    virtual void DoHTTPProgress(int32_t&) {}
    virtual void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                           QString& attrValue, bool& wantText, bool& wantTextAlways, bool& wantRaw);
    virtual void DoHTMLText(const QString& tagName, const QString& attrName,
                            const QString& attrValue, QString& text);
    virtual void DoHTMLRaw(const QString& raw);
    virtual bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                               TVeyCBAGetCategoriesItemResultArray& items);
    virtual bool AddCategoriesEx(const QList<TVeyCBANewCategoryInfoRec>& details,
                                 TVeyCBAGetCategoriesItemResultArray& items);
    VEY_SITE_STEPS(virtual, );

    // Status
    void SetAbortedStatus();
    void SetServerErrorStatus(uint8_t code);
    void SetFailure(uint8_t code, const QString& errorClass, const QString& message);
    void SetUnsupported();
    bool CheckBlogID(const QString& blogId);
    // Opens a picture to upload; false, with the stream failure set, when
    // it cannot be read.
    bool OpenPicture(QFile& file);
    [[nodiscard]] bool Succeeded() const;
    // 0 after a success, else the failure's code.
    [[nodiscard]] uint8_t LastCode() const;

    // HTTP: each resets the status, applies this provider's proxy and
    // records a failure; true when the request succeeded.
    bool HttpGetStream(const QString& url, QIODevice& stream, bool freshCaller = false);
    bool HttpGetText(const QString& url, bool freshCaller, QByteArray& bytes);
    bool HttpGetText(const QString& url, QByteArray& bytes) {
        return HttpGetText(url, false, bytes);
    }
    bool DownloadToTempFile(const QString& url, QString& file);
    bool HttpPostToStream(const QString& url, QIODevice& body, QIODevice& response);
    bool HttpPostStream(const QString& url, QIODevice& body, bool flag, QByteArray& bytes);
    bool HttpPostText(const QString& url, const QString& body, bool flag, QByteArray& bytes);
    // A new file for the last answer, named with the extension its type or
    // address gives ([A-Za-z0-9]{1,8} or none); empty when none can be made.
    bool TempFileNameForResponse(QString& file);

    // Parsing
    void ParseHTMLRaw(const QByteArray& bytes);
    void ParseHTMLText(const QString& text);
    void SetParserCharset(int32_t kind);
    void StopParsing();
    [[nodiscard]] static QString TextBetween(const QString& text, const QString& start,
                                             const QString& end, bool ignoreCase);
    [[nodiscard]] static QString TextBetweenRaw(const QByteArray& bytes, const QString& start,
                                                const QString& end, bool ignoreCase);
    [[nodiscard]] static int32_t PosInPage(const QString& text, const QByteArray& bytes);
    [[nodiscard]] static QString RawToText(const QByteArray& bytes);

    // Login session
    bool ReuseLoginSession(const QString& userName, const QString& password, QString& sessionText,
                           const QString& loginURL);
    bool ReuseSiteLoginSession(const QString& site, const QString& userName,
                               const QString& password, QString& sessionText,
                               const QString& loginURL);
    void SetLoginState(bool loggedIn, const QString& text);

    // Captcha
    bool RequestVerifyCode(const QString& url, TVeyVerifyCodeInfoRec& info);
    bool RequestVerifyCodeEx(TVeyVerifyCodeInfoRec& info);
    // The code the user types from the picture the page showed; false when
    // none comes.
    bool RequestTypedCode(QString& code);
    void FireVerifyCode(TVeyVerifyCodeInfoRec& info, uint8_t& answer);

    // Name/value store
    void SetValuesText(const QString& text);
    void SetValue(int32_t key, const QString& value) { values_[key] = value; }
    [[nodiscard]] QString GetValue(int32_t key) const { return values_.value(key); }
    [[nodiscard]] QString GetValuesText() const;
    void ClearValues() { values_.clear(); }

    // Text and numbers
    [[nodiscard]] static QString TextMD5(const QString& text);
    [[nodiscard]] static QString Base64URLEncode(const QString& text);
    [[nodiscard]] static QString URLEncodeText(const QString& text, bool utf8);
    // Whether an address a page names for a further request is the site's
    // own: http or https, on one of the provider's hosts ("scheme://host")
    // or under one of its domains (bare names or hosts).
    [[nodiscard]] static bool OnSiteHosts(const QString& url, const QStringList& hosts,
                                          const QStringList& domains = {});
    // Pages 2 up to the count a site names (at most kMaxListPages) of a post
    // list whose first page is read: stops once full() holds, at a page that
    // adds no post (posts() counts them) and at a page read() fails, which
    // answers false.
    static bool ReadListPages(int32_t namedPages, const std::function<qsizetype()>& posts,
                              const std::function<bool()>& full,
                              const std::function<bool(int32_t page)>& read,
                              const std::function<void(int32_t page, int32_t pages)>& report);
    [[nodiscard]] uint32_t RandomNumber(uint32_t range);
    [[nodiscard]] QString RandomFloatText();
    [[nodiscard]] TDateTime DateOrNow(TDateTime date);
    [[nodiscard]] TDateTime NowValue();
    // The date and time read from a page; now when either is not valid.
    [[nodiscard]] TDateTime DateTimeOrNow(const QDate& date, const QTime& time);
    [[nodiscard]] static QString DateTimeToUnixMsText(TDateTime date);
    [[nodiscard]] static bool SameTextIgnoreCase(const QString& a, const QString& b);
    [[nodiscard]] static bool IsEmptyText(const QString& text) { return text.trimmed().isEmpty(); }
    [[nodiscard]] static int64_t GetFileSize(const QString& file);
    [[nodiscard]] static bool FileSizeAtLeast(const QString& file, int64_t limit);
    // Waits, ended early by a cancel; false when cancelled.
    bool Sleep(int32_t ms);
    void Progress(int32_t percent);
    // Progress only forward.
    void RaiseProgress(int32_t percent) {
        if (percent > progressValue_)
            Progress(percent);
    }

    // Posts and categories
    bool FindRecentPost(const QString& blogId, const QString& match, int32_t kind,
                        const TVeyCBACustomHostInfoRec& host, TDateTime date,
                        TVeyCBAPostInfoRec& post);
    bool EnsureNewCategory(TVeyCBAPostInfoRec& post, TVeyCBAGetCategoriesItemResultArray& created);
    static void FilterCategories(const QString& text, const TVeyCBAGetCategoriesResultRec& source,
                                 TVeyCBAGetCategoriesResultRec& dest);

    // Fields of the family, named as the providers know them.
    uint8_t providerId_ = 0;
    uint8_t capabilities_[2] = {0, 0};
    uint8_t parseMode_ = 0;
    uint8_t parseState_ = 0;
    int32_t workIndex_ = 0;
    int32_t progressValue_ = 0;
    bool providerFlag_ = false;
    bool inNewCategory_ = false;
    bool verifyCodeAborted_ = false;
    QString blogIdText_;
    QString blogURLText_;
    QString lastURL_;
    QString sessionText_;
    QString providerText_;
    TJebHostSessionInfoRec session_;
    TVeyCBACustomHostInfoRec host_;
    TVeyUseProxyRec useProxy_;

private:
    void BindCaller(IJebHTTPCaller& caller);
    bool Record(IJebHTTPCaller& caller, bool ok);
    bool Reuse(const QString& site, const QString& userName, const QString& password,
               QString& sessionText, const QString& loginURL);

    TVeyProviderEnvironment environment_;
    IPtr<IJebHTTPCaller> caller_;
    IPtr<IJebHTTPCaller> fresh_;  // the last fresh caller, for its answer's type
    std::unique_ptr<TJebHTMLParser> parser_;
    TJebCancelToken token_ = std::make_shared<std::atomic<bool>>(false);
    std::mutex waitLock_;
    std::condition_variable wake_;
    std::atomic<bool> cancelled_{false};
    TVeyCaptchaRequireEvent onVerifyCode_;
    TVeyOnDeletePostEvent onOperationA_;
    TVeyOnEditPostEvent onOperationB_;
    TVeyOnGetCategoriesEvent onOperationC_;
    TVeyOnGetPostEvent onOperationD_;
    TVeyOnGetRecentPostsEvent onOperationE_;
    TVeyOnGetUsersBlogsEvent onOperationF_;
    TVeyOnNewMediaObjectEvent onOperationG_;
    TVeyOnNewPostEvent onOperationH_;
    TVeyOnNewCategoryEvent onOperationI_;
    QMap<int32_t, QString> values_;
};

#pragma once

// The HTTP caller of the internet-service library and the records and events
// it takes. Operations never raise: a request answers false and GetLastError
// tells why.

#include "DateTime.h"
#include "Interfaces.h"
#include "JebLibTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;

struct TJebProxyRec {
    QString Host;  // empty: the process-wide choice of the protocol, else direct
    int32_t Port = 0;
    QString UserName;
    QString Password;
    bool NeedAuthentication = false;
    bool SSL = false;       // the address is reached over HTTPS
    uint8_t ProxyKind = 0;  // 0 HTTP, 1 SOCKS 4, 2 SOCKS 4a, 3 SOCKS 5
};

// Percentage 0..100 of the running request, on the thread that runs it.
using TJebProgressEvent = std::function<void(int32_t& percent)>;
// The target of a redirect.
using TJebRedirectEvent = std::function<void(const QString& url)>;
// Shared by a task, its client and its requests; set means "stop now".
using TJebCancelToken = std::shared_ptr<std::atomic<bool>>;

struct IJebHTTPCaller : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{669E68EE-9CBD-4FB7-910F-F8F477DF0E5F}");

    // Clears every setting of earlier requests (cookies too, unless kept).
    virtual void ResetRequest() = 0;
    // Keeps cookies over the next ResetRequest.
    virtual void RetainState() = 0;
    virtual void SetProxy(const TJebProxyRec& proxy) = 0;
    virtual void SetAccept(const QString& value) = 0;
    virtual void SetAcceptEncoding(const QString& value) = 0;
    virtual void SetAcceptLanguage(const QString& value) = 0;
    virtual void SetConnection(const QString& value) = 0;
    virtual void SetContentType(const QString& value) = 0;  // empty: none sent
    virtual void SetUserAgent(const QString& value) = 0;
    virtual void SetContentLength(int64_t length) = 0;
    virtual void SetCustomHeaders(const QStringList& lines) = 0;  // "Name: value" each
    virtual void SetCustomOption(bool value) = 0;
    virtual void SetBodyFlag(bool value) = 0;
    virtual void SetOptionA(bool value) = 0;
    virtual void SetOptionB(bool value) = 0;
    virtual void SetDateHeader(TDateTime value) = 0;  // sent as If-Modified-Since
    virtual void SetDateValue(TDateTime value) = 0;
    virtual void SetOnProgress(TJebProgressEvent handler) = 0;
    virtual void SetReadTimeout(int32_t ms) = 0;     // < 1: the default
    virtual void SetConnectTimeout(int32_t ms) = 0;  // < 1: the default
    [[nodiscard]] virtual bool Get(const QString& url, QIODevice* reply) = 0;
    [[nodiscard]] virtual bool GetText(const QString& url, QByteArray& reply) = 0;
    // Bodies are read from their current position to their end.
    [[nodiscard]] virtual bool Post(const QString& url, QIODevice* body, QIODevice* reply) = 0;
    [[nodiscard]] virtual bool Put(const QString& url, QIODevice* body, QIODevice* reply) = 0;
    [[nodiscard]] virtual bool PostForText(const QString& url, QIODevice* body,
                                           QByteArray& reply) = 0;
    [[nodiscard]] virtual bool PostText(const QString& url, QIODevice* body, QByteArray& reply) = 0;
    [[nodiscard]] virtual bool Delete(const QString& url) = 0;
    [[nodiscard]] virtual int32_t GetResponseCode() = 0;
    [[nodiscard]] virtual QString GetRedirectLocation() = 0;
    [[nodiscard]] virtual QString GetResponseContentType() = 0;
    [[nodiscard]] virtual TDateTime GetResponseDate() = 0;  // the Date header, local time
    virtual void GetLastError(TVeyExecutionStatusRec& status) = 0;
    [[nodiscard]] virtual bool IsConnected() = 0;
    // From any thread: aborts the running request at once (code 4).
    virtual void Disconnect() = 0;
    // Credentials for the sites' own authentication (basic or digest).
    virtual void SetSiteAccount(int32_t channel, int32_t reserved1, const QString& userName,
                                const QString& password, int32_t reserved2) = 0;

    // Operations of the site providers.
    [[nodiscard]] virtual QString GetContentType() = 0;
    [[nodiscard]] virtual QString GetCookieString() = 0;  // "a=1; b=2;"
    [[nodiscard]] virtual QString GetCookies() = 0;
    virtual void SetAcceptCharset(const QString& value) = 0;
    virtual void SetCacheControl(const QString& value) = 0;
    virtual void SetPragma(const QString& value) = 0;
    virtual void SetTimeoutA(int32_t ms) = 0;  // connect time-out
    virtual void SetTimeoutB(int32_t ms) = 0;  // read time-out
    // Off (the default): a redirect answer fails with code 9 and its target
    // goes to the redirect event. On: followed, at most 10, never https->http.
    virtual void SetHandleRedirects(bool value) = 0;
    virtual void SetOnRedirect(TJebRedirectEvent handler) = 0;
    virtual void SetReferer(const QString& url) = 0;  // empty clears
    virtual void SetSSL(bool value) = 0;              // scheme of addresses without one
    // One-shot lines for the next request: "Name: value"; AddCustomHeader
    // also takes several lines joined by CR LF.
    virtual void AddHeaderLine(const QString& name, const QString& value) = 0;
    virtual void AddCustomHeader(const QString& lines) = 0;
    virtual void KeepCookies() = 0;
    // The process keeps a login (its cookies) per account; RestoreLogin makes
    // the account this caller's and answers whether its login was restored.
    [[nodiscard]] virtual bool RestoreLogin(uint8_t providerId, const QString& site,
                                            const QString& userName, const QString& password,
                                            const QString& loginURL) = 0;
    // Logged in: stores this caller's cookies (plus "a=1; b=2" pairs of the
    // text) for the account; logged out: forgets the account's login.
    virtual void SetLoginState(bool loggedIn, const QString& cookieText) = 0;
    virtual void SetCookie(const QString& url, const QString& cookieLine) = 0;

    // Operations of our own.
    [[nodiscard]] virtual QString GetResponseHeader(const QString& name) = 0;
    // PEM file of trusted authorities; empty: the process-wide setting.
    virtual void SetCAFile(const QString& path) = 0;
    virtual void SetCancelToken(TJebCancelToken token) = 0;
    // Largest reply body taken, counted as it arrives and after
    // decompression (code 52 beyond it); < 1: the process-wide setting.
    virtual void SetMaxReplySize(int64_t bytes) = 0;
    // Time a whole request may take, however steadily data arrives
    // (code 7 beyond it); < 1: the process-wide setting.
    virtual void SetDeadline(int32_t ms) = 0;

protected:
    ~IJebHTTPCaller() = default;
};

// Process-wide settings of the HTTP callers.
struct IJebHTTPSettings : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{3822DF46-6E4C-4825-81C9-EE29A2B1F58E}");

    // PEM file of the authorities every caller trusts unless it is given its
    // own; empty (the default): the system's authorities.
    virtual void SetCAFile(const QString& path) = 0;
    [[nodiscard]] virtual QString GetCAFile() = 0;
    // Defaults of every caller: 256 MiB of reply body, 30 minutes per
    // request. Values < 1 bring the default back.
    virtual void SetMaxReplySize(int64_t bytes) = 0;
    [[nodiscard]] virtual int64_t GetMaxReplySize() = 0;
    virtual void SetRequestDeadline(int32_t ms) = 0;
    [[nodiscard]] virtual int32_t GetRequestDeadline() = 0;
    // Tests only: "host:port:127.0.0.1:port" lines that send every caller's
    // connections for host and port to a loopback port instead, and a last
    // catch-all to the refused port for every other target. A target other
    // than 127.0.0.1 refuses the whole table (false, nothing changes); an
    // empty list clears it.
    [[nodiscard]] virtual bool SetConnectTo(const QStringList& entries, int32_t refusedPort) = 0;
    [[nodiscard]] virtual QStringList GetConnectTo() = 0;

protected:
    ~IJebHTTPSettings() = default;
};

#pragma once

// The HTTP caller on libcurl. One caller runs one request at a time on the
// thread that calls it; Disconnect, IsConnected and the cancel token may be
// used from any other thread.

#include "BrackelCurl.h"
#include "JebHTTPIntf.h"

#include <QList>
#include <QPair>
#include <QUrl>
#include <mutex>

// An address as error texts and logs may show it: without user information,
// fragment and query values ("https://host/path?a=…&b=…").
[[nodiscard]] QString AddressForText(const QString& url);

// Under TARNWICK_LOOPBACK_ONLY (set by the test programs) a connection to an
// address outside 127.0.0.0/8 is refused and reported to the test that tried.
[[nodiscard]] bool LoopbackOnly();
// Installs the check on a handle; does nothing outside LoopbackOnly().
void GuardLoopbackOnly(CURL* easy);
// Whether a request to the host may be made under LoopbackOnly(): a loopback
// address or name, or any name while the connect-to table sends every
// connection to loopback. Reports a refusal as the connection check does.
[[nodiscard]] bool LoopbackHostAllowed(const QString& host);

class TJebHTTPCaller final : public TInterfacedObjectOf<IJebHTTPCaller> {
public:
    TJebHTTPCaller();
    ~TJebHTTPCaller() override;

    void ResetRequest() override;
    void RetainState() override;
    void SetProxy(const TJebProxyRec& proxy) override;
    void SetAccept(const QString& value) override;
    void SetAcceptEncoding(const QString& value) override;
    void SetAcceptLanguage(const QString& value) override;
    void SetConnection(const QString& value) override;
    void SetContentType(const QString& value) override;
    void SetUserAgent(const QString& value) override;
    void SetContentLength(int64_t length) override;
    void SetCustomHeaders(const QStringList& lines) override;
    void SetCustomOption(bool value) override;
    void SetBodyFlag(bool value) override;
    void SetOptionA(bool value) override;
    void SetOptionB(bool value) override;
    void SetDateHeader(TDateTime value) override;
    void SetDateValue(TDateTime value) override;
    void SetOnProgress(TJebProgressEvent handler) override;
    void SetReadTimeout(int32_t ms) override;
    void SetConnectTimeout(int32_t ms) override;
    bool Get(const QString& url, QIODevice* reply) override;
    bool GetText(const QString& url, QByteArray& reply) override;
    bool Post(const QString& url, QIODevice* body, QIODevice* reply) override;
    bool Put(const QString& url, QIODevice* body, QIODevice* reply) override;
    bool PostForText(const QString& url, QIODevice* body, QByteArray& reply) override;
    bool PostText(const QString& url, QIODevice* body, QByteArray& reply) override;
    bool Delete(const QString& url) override;
    int32_t GetResponseCode() override;
    QString GetRedirectLocation() override;
    QString GetResponseContentType() override;
    TDateTime GetResponseDate() override;
    void GetLastError(TVeyExecutionStatusRec& status) override;
    bool IsConnected() override;
    void Disconnect() override;
    void SetSiteAccount(int32_t channel, int32_t reserved1, const QString& userName,
                        const QString& password, int32_t reserved2) override;

    QString GetContentType() override;
    QString GetCookieString() override;
    QString GetCookies() override;
    void SetAcceptCharset(const QString& value) override;
    void SetCacheControl(const QString& value) override;
    void SetPragma(const QString& value) override;
    void SetTimeoutA(int32_t ms) override;
    void SetTimeoutB(int32_t ms) override;
    void SetHandleRedirects(bool value) override;
    void SetOnRedirect(TJebRedirectEvent handler) override;
    void SetReferer(const QString& url) override;
    void SetSSL(bool value) override;
    void AddHeaderLine(const QString& name, const QString& value) override;
    void AddCustomHeader(const QString& lines) override;
    void KeepCookies() override;
    bool RestoreLogin(uint8_t providerId, const QString& site, const QString& userName,
                      const QString& password, const QString& loginURL) override;
    void SetLoginState(bool loggedIn, const QString& cookieText) override;
    void SetCookie(const QString& url, const QString& cookieLine) override;

    QString GetResponseHeader(const QString& name) override;
    void SetCAFile(const QString& path) override;
    void SetCancelToken(TJebCancelToken token) override;
    void SetMaxReplySize(int64_t bytes) override;
    void SetDeadline(int32_t ms) override;

    // Default time-outs when none is set, in milliseconds.
    static constexpr int32_t DefaultConnectTimeout = 30000;
    static constexpr int32_t DefaultReadTimeout = 60000;
    static constexpr int32_t DefaultDeadline = 30 * 60 * 1000;
    static constexpr int64_t DefaultMaxReplySize = int64_t(256) * 1024 * 1024;

    struct TTransfer;  // state of the running request, in the source
    // The cancel token is set; safe from libcurl's callbacks.
    [[nodiscard]] bool CancelRequested() const { return Cancelled(); }

private:
    enum class TVerb { Get, Post, Put, Delete };

    struct TSettings {
        QString Accept, AcceptEncoding, AcceptLanguage, AcceptCharset, Connection, ContentType,
            UserAgent, CacheControl, Pragma, Referer;
        int64_t ContentLength = -1;
        QStringList CustomHeaders;
        QStringList OneShotHeaders;
        bool CustomOption = false, BodyFlag = false, OptionA = false, OptionB = false;
        TDateTime DateHeader = NoDateTime;
        TDateTime DateValue = NoDateTime;
        TJebProxyRec Proxy;
        int32_t ReadTimeout = -1;
        int32_t ConnectTimeout = -1;
        int32_t Deadline = -1;
        int64_t MaxReplySize = -1;
        bool HandleRedirects = false;
        bool RetainState = false;
        bool SSL = false;
        QString SiteUser, SitePassword;
        TJebProgressEvent OnProgress;
        TJebRedirectEvent OnRedirect;
    };

    // Redirects are followed here, not by libcurl, so that each hop is
    // checked: one that carries secrets stays on its origin, and another host
    // gets neither the body nor the credentials.
    static constexpr int MaxRedirects = 10;

    bool Perform(TVerb verb, const QString& url, QIODevice* body, QIODevice* reply);
    bool PerformOrFail(TVerb verb, const QString& url, QIODevice* body, QIODevice* reply);
    void Configure(TVerb verb, QIODevice* body, TTransfer& transfer);
    // A password, a token, an Authorization or Cookie header, or a sign-in form.
    [[nodiscard]] bool CarriesSecrets(const QUrl& url, QIODevice* body) const;
    // The address a followed request goes on to; empty when the answer ends it.
    [[nodiscard]] QString FollowUp(const TTransfer& transfer) const;
    void ReadResponse(const TTransfer& transfer);
    // Sets the proxy of the request; answers what tells it apart, empty
    // when the request goes direct.
    QByteArray ConfigureProxy(bool https);
    void RunTransfer(TTransfer& transfer);
    bool Conclude(TTransfer& transfer, int redirects);
    bool Fail(uint8_t code, const QString& errorClass, const QString& message);
    void ClearResponse();
    void EnsureHandles();
    void ImportCookies(const QStringList& netscapeLines);
    [[nodiscard]] QStringList ExportCookies();
    [[nodiscard]] QString Scrub(QString text) const;
    [[nodiscard]] bool Cancelled() const;

    TSettings settings_;
    QString caFile_;
    TJebCancelToken token_;
    bool keepCookies_ = false;
    QByteArray loginKey_;
    QString loginURL_;

    TCurlEasy easy_;
    std::mutex lock_;         // guards multi_, lastKey_, running_, connected_, abort_
    CURLM* multi_ = nullptr;  // the cache's handle while a request runs
    QByteArray lastKey_;      // connections of the last request, for Disconnect
    bool running_ = false;
    bool connected_ = false;
    bool abort_ = false;

    int32_t responseCode_ = 0;
    QString redirectLocation_;
    QString contentType_;
    TDateTime responseDate_ = NoDateTime;
    QList<QPair<QByteArray, QByteArray>> responseHeaders_;
    TVeyExecutionStatusRec lastError_;
};

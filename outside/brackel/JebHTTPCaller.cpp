#include "JebHTTPCaller.h"

#include "BrackelState.h"
#include "Exception.h"
#include "JebHTTPErrorCodes.h"

#include <curl/curl.h>
#include <QBuffer>
#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <chrono>

namespace {

using TClock = std::chrono::steady_clock;

QByteArray HeaderValue(const QString& value) {
    // A value never carries a line break into the request.
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    return clean.toUtf8();
}

struct TSList {
    curl_slist* list = nullptr;
    ~TSList() { curl_slist_free_all(list); }
    void Add(const QByteArray& line) { list = curl_slist_append(list, line.constData()); }
    void Add(const char* name, const QString& value) {
        if (!value.isEmpty())
            Add(QByteArray(name) + ": " + HeaderValue(value));
    }
};

QStringList SplitHeaderLines(const QString& text) {
    QStringList lines;
    for (QString line :
         text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!(line = line.trimmed()).isEmpty())
            lines << line;
    return lines;
}

QString UrlWithoutSecrets(const QString& url) {
    QUrl u(url);
    return u.isValid() ? u.toString(QUrl::RemoveUserInfo) : url;
}

}  // namespace

struct TJebHTTPCaller::TTransfer {
    enum class TAbort { None, Cancelled, ReadTimeout };

    TJebHTTPCaller* owner = nullptr;
    QIODevice* body = nullptr;
    QIODevice* reply = nullptr;
    TSList headers;
    char errorText[CURL_ERROR_SIZE] = {};
    QByteArray url;
    bool https = false;
    bool viaProxy = false;
    bool connectedSeen = false;
    TClock::time_point lastActivity = TClock::now();
    int32_t readTimeout = DefaultReadTimeout;
    int32_t progress = -1;
    TAbort abort = TAbort::None;
    CURLcode result = CURLE_OK;
    QByteArray statusLine;

    void Touch() { lastActivity = TClock::now(); }
    // A status line starts a new answer (after a followed redirect or a 100
    // Continue), so the list describes the last one.
    void OnHeader(const QByteArray& line) {
        if (line.startsWith("HTTP/")) {
            statusLine = line;
            owner->responseHeaders_.clear();
            return;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            owner->responseHeaders_.append(
                {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    void Report(int32_t percent) {
        if (!owner->settings_.OnProgress || percent <= progress)
            return;
        progress = percent;
        int32_t value = percent;
        owner->settings_.OnProgress(value);
    }
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<TJebHTTPCaller::TTransfer*>(user);
    const qint64 length = static_cast<qint64>(size * count);
    t->Touch();
    if (!t->reply)
        return size * count;
    return t->reply->write(data, length) == length ? size * count : 0;
}

size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<TJebHTTPCaller::TTransfer*>(user);
    t->Touch();
    if (!t->body)
        return 0;
    const qint64 n = t->body->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

int XferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
             curl_off_t ulNow);

// A reused connection has no connect time, but a pre-transfer time.
bool HasConnected(CURL* easy) {
    curl_off_t connectTime = 0, preTransfer = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &preTransfer);
    return connectTime > 0 || preTransfer > 0;
}

}  // namespace

namespace {
size_t HeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<TJebHTTPCaller::TTransfer*>(user);
    t->Touch();
    t->OnHeader(QByteArray(data, static_cast<qsizetype>(size * count)).trimmed());
    return size * count;
}
}  // namespace

namespace {
int XferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
             curl_off_t ulNow) {
    auto* t = static_cast<TJebHTTPCaller::TTransfer*>(user);
    if (t->abort != TJebHTTPCaller::TTransfer::TAbort::None)
        return 1;
    int64_t percent = -1;
    if (ulTotal > 0)
        percent = ulNow * 50 / ulTotal + (dlTotal > 0 ? dlNow * 50 / dlTotal : 0);
    else if (dlTotal > 0)
        percent = dlNow * 100 / dlTotal;
    // 100 is reported once the request has ended well.
    if (percent >= 0)
        t->Report(static_cast<int32_t>(std::min<int64_t>(percent, 99)));
    return 0;
}
}  // namespace

TJebHTTPCaller::TJebHTTPCaller() {
    EnsureCurlInitialised();
}

TJebHTTPCaller::~TJebHTTPCaller() {
    if (multi_)
        curl_multi_cleanup(multi_);
    if (easy_)
        curl_easy_cleanup(easy_);
}

void TJebHTTPCaller::EnsureHandles() {
    std::lock_guard lock(lock_);
    if (dropConnections_ && multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
    dropConnections_ = false;
    if (!easy_) {
        easy_ = curl_easy_init();
        if (!easy_)
            throw Exception(QStringLiteral("The HTTP library could not be initialised"));
        curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, "");
    }
    if (!multi_) {
        multi_ = curl_multi_init();
        if (!multi_)
            throw Exception(QStringLiteral("The HTTP library could not be initialised"));
    }
}

void TJebHTTPCaller::ResetRequest() {
    const bool keep = keepCookies_ || settings_.RetainState;
    settings_ = TSettings{};
    ClearResponse();
    lastError_ = TVeyExecutionStatusRec{};
    if (!keep && easy_)
        curl_easy_setopt(easy_, CURLOPT_COOKIELIST, "ALL");
}

void TJebHTTPCaller::RetainState() {
    settings_.RetainState = true;
}
void TJebHTTPCaller::SetProxy(const TJebProxyRec& proxy) {
    settings_.Proxy = proxy;
}
void TJebHTTPCaller::SetAccept(const QString& value) {
    settings_.Accept = value;
}
void TJebHTTPCaller::SetAcceptEncoding(const QString& value) {
    settings_.AcceptEncoding = value;
}
void TJebHTTPCaller::SetAcceptLanguage(const QString& value) {
    settings_.AcceptLanguage = value;
}
void TJebHTTPCaller::SetConnection(const QString& value) {
    settings_.Connection = value;
}
void TJebHTTPCaller::SetContentType(const QString& value) {
    settings_.ContentType = value;
}
void TJebHTTPCaller::SetUserAgent(const QString& value) {
    settings_.UserAgent = value;
}
void TJebHTTPCaller::SetContentLength(int64_t length) {
    settings_.ContentLength = length;
}
void TJebHTTPCaller::SetCustomHeaders(const QStringList& lines) {
    settings_.CustomHeaders = SplitHeaderLines(lines.join(QStringLiteral("\r\n")));
}
void TJebHTTPCaller::SetCustomOption(bool value) {
    settings_.CustomOption = value;
}
void TJebHTTPCaller::SetBodyFlag(bool value) {
    settings_.BodyFlag = value;
}
void TJebHTTPCaller::SetOptionA(bool value) {
    settings_.OptionA = value;
}
void TJebHTTPCaller::SetOptionB(bool value) {
    settings_.OptionB = value;
}
void TJebHTTPCaller::SetDateHeader(TDateTime value) {
    settings_.DateHeader = value;
}
void TJebHTTPCaller::SetDateValue(TDateTime value) {
    settings_.DateValue = value;
}
void TJebHTTPCaller::SetOnProgress(TJebProgressEvent handler) {
    settings_.OnProgress = std::move(handler);
}
void TJebHTTPCaller::SetReadTimeout(int32_t ms) {
    settings_.ReadTimeout = ms;
}
void TJebHTTPCaller::SetConnectTimeout(int32_t ms) {
    settings_.ConnectTimeout = ms;
}

bool TJebHTTPCaller::Get(const QString& url, QIODevice* reply) {
    return Perform(TVerb::Get, url, nullptr, reply);
}

bool TJebHTTPCaller::GetText(const QString& url, QByteArray& reply) {
    reply.clear();
    QBuffer buffer(&reply);
    buffer.open(QIODevice::WriteOnly);
    return Perform(TVerb::Get, url, nullptr, &buffer);
}

bool TJebHTTPCaller::Post(const QString& url, QIODevice* body, QIODevice* reply) {
    return Perform(TVerb::Post, url, body, reply);
}

bool TJebHTTPCaller::Put(const QString& url, QIODevice* body, QIODevice* reply) {
    return Perform(TVerb::Put, url, body, reply);
}

bool TJebHTTPCaller::PostForText(const QString& url, QIODevice* body, QByteArray& reply) {
    reply.clear();
    QBuffer buffer(&reply);
    buffer.open(QIODevice::WriteOnly);
    return Perform(TVerb::Post, url, body, &buffer);
}

bool TJebHTTPCaller::PostText(const QString& url, QIODevice* body, QByteArray& reply) {
    return PostForText(url, body, reply);
}

bool TJebHTTPCaller::Delete(const QString& url) {
    return Perform(TVerb::Delete, url, nullptr, nullptr);
}

int32_t TJebHTTPCaller::GetResponseCode() {
    return responseCode_;
}
QString TJebHTTPCaller::GetRedirectLocation() {
    return redirectLocation_;
}
QString TJebHTTPCaller::GetResponseContentType() {
    return contentType_;
}
TDateTime TJebHTTPCaller::GetResponseDate() {
    return responseDate_;
}
void TJebHTTPCaller::GetLastError(TVeyExecutionStatusRec& status) {
    status = lastError_;
}

bool TJebHTTPCaller::IsConnected() {
    std::lock_guard lock(lock_);
    return running_ || connected_;
}

void TJebHTTPCaller::Disconnect() {
    std::lock_guard lock(lock_);
    connected_ = false;
    if (running_) {
        abort_ = true;
        curl_multi_wakeup(multi_);
    } else {
        dropConnections_ = true;
    }
}

void TJebHTTPCaller::SetSiteAccount(int32_t, int32_t, const QString& userName,
                                    const QString& password, int32_t) {
    settings_.SiteUser = userName;
    settings_.SitePassword = password;
}

QString TJebHTTPCaller::GetContentType() {
    return contentType_;
}

QString TJebHTTPCaller::GetCookieString() {
    // Netscape lines: domain, subdomains, path, secure, expiry, name, value.
    QStringList pairs;
    for (const QString& line : ExportCookies()) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 7)
            pairs << fields[5] + QLatin1Char('=') + fields[6] + QLatin1Char(';');
    }
    return pairs.join(QLatin1Char(' '));
}

QString TJebHTTPCaller::GetCookies() {
    return GetCookieString();
}
void TJebHTTPCaller::SetAcceptCharset(const QString& value) {
    settings_.AcceptCharset = value;
}
void TJebHTTPCaller::SetCacheControl(const QString& value) {
    settings_.CacheControl = value;
}
void TJebHTTPCaller::SetPragma(const QString& value) {
    settings_.Pragma = value;
}
void TJebHTTPCaller::SetTimeoutA(int32_t ms) {
    settings_.ConnectTimeout = ms;
}
void TJebHTTPCaller::SetTimeoutB(int32_t ms) {
    settings_.ReadTimeout = ms;
}
void TJebHTTPCaller::SetHandleRedirects(bool value) {
    settings_.HandleRedirects = value;
}
void TJebHTTPCaller::SetOnRedirect(TJebRedirectEvent handler) {
    settings_.OnRedirect = std::move(handler);
}
void TJebHTTPCaller::SetReferer(const QString& url) {
    settings_.Referer = url;
}
void TJebHTTPCaller::SetSSL(bool value) {
    settings_.SSL = value;
}

void TJebHTTPCaller::AddHeaderLine(const QString& name, const QString& value) {
    settings_.OneShotHeaders << SplitHeaderLines(name.trimmed() + QStringLiteral(": ") + value);
}

void TJebHTTPCaller::AddCustomHeader(const QString& lines) {
    settings_.OneShotHeaders << SplitHeaderLines(lines);
}

void TJebHTTPCaller::KeepCookies() {
    keepCookies_ = true;
}

bool TJebHTTPCaller::RestoreLogin(uint8_t providerId, const QString& site, const QString& userName,
                                  const QString& password, const QString& loginURL) {
    try {
        loginKey_ = LoginKey(providerId, site, userName, password);
        loginURL_ = loginURL;
        const auto kept = KeptLogin(loginKey_);
        if (!kept)
            return false;
        ImportCookies(*kept);
        return true;
    } catch (...) {
        return false;
    }
}

void TJebHTTPCaller::SetLoginState(bool loggedIn, const QString& cookieText) {
    try {
        if (loginKey_.isEmpty())
            return;
        if (!loggedIn) {
            ForgetLogin(loginKey_);
            return;
        }
        for (const QString& pair : cookieText.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (pair.contains(QLatin1Char('=')))
                SetCookie(loginURL_, pair.trimmed());
        KeepLogin(loginKey_, ExportCookies());
    } catch (...) {
    }
}

void TJebHTTPCaller::SetCookie(const QString& url, const QString& cookieLine) {
    try {
        EnsureHandles();
        QString line = cookieLine;
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        const QString host = QUrl(url).host();
        if (!line.contains(QStringLiteral("domain="), Qt::CaseInsensitive) && !host.isEmpty())
            line += QStringLiteral("; domain=") + host;
        const QByteArray header = "Set-Cookie: " + line.toUtf8();
        curl_easy_setopt(easy_, CURLOPT_COOKIELIST, header.constData());
    } catch (...) {
    }
}

QString TJebHTTPCaller::GetResponseHeader(const QString& name) {
    const QByteArray wanted = name.toLatin1();
    for (auto it = responseHeaders_.crbegin(); it != responseHeaders_.crend(); ++it)
        if (it->first.compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(it->second);
    return {};
}

void TJebHTTPCaller::SetCAFile(const QString& path) {
    caFile_ = path;
}
void TJebHTTPCaller::SetCancelToken(TJebCancelToken token) {
    token_ = std::move(token);
}

void TJebHTTPCaller::ImportCookies(const QStringList& netscapeLines) {
    EnsureHandles();
    for (const QString& line : netscapeLines) {
        const QByteArray bytes = line.toUtf8();
        curl_easy_setopt(easy_, CURLOPT_COOKIELIST, bytes.constData());
    }
}

QStringList TJebHTTPCaller::ExportCookies() {
    QStringList lines;
    if (!easy_)
        return lines;
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_COOKIELIST, &cookies) != CURLE_OK)
        return lines;
    for (curl_slist* c = cookies; c; c = c->next)
        lines << QString::fromUtf8(c->data);
    curl_slist_free_all(cookies);
    return lines;
}

QString TJebHTTPCaller::Scrub(QString text) const {
    for (const QString& secret : {settings_.SitePassword, settings_.Proxy.Password})
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    return text;
}

bool TJebHTTPCaller::Cancelled() const {
    return token_ && token_->load();
}

void TJebHTTPCaller::ClearResponse() {
    responseCode_ = 0;
    redirectLocation_.clear();
    contentType_.clear();
    responseDate_ = NoDateTime;
    responseHeaders_.clear();
}

bool TJebHTTPCaller::Fail(uint8_t code, const QString& errorClass, const QString& message) {
    lastError_.Success = false;
    lastError_.ErrorCode = code;
    lastError_.ErrorClass = errorClass;
    lastError_.ErrorMessage = Scrub(message);
    return false;
}

bool TJebHTTPCaller::Perform(TVerb verb, const QString& url, QIODevice* body, QIODevice* reply) {
    try {
        return PerformOrFail(verb, url, body, reply);
    } catch (const std::exception& e) {
        return Fail(JebHTTPError::Unclassified, ExceptionClassName(e), ExceptionMessage(e));
    } catch (...) {
        return Fail(JebHTTPError::Unclassified, QStringLiteral("Exception"),
                    QStringLiteral("Unknown failure in the HTTP caller"));
    }
}

bool TJebHTTPCaller::PerformOrFail(TVerb verb, const QString& url, QIODevice* body,
                                   QIODevice* reply) {
    ClearResponse();
    lastError_ = TVeyExecutionStatusRec{};
    if (Cancelled())
        return Fail(JebHTTPError::Cancelled, QStringLiteral("EJebAbortException"),
                    QStringLiteral("Operation aborted"));

    QString address = url.trimmed();
    if (!address.contains(QStringLiteral("://")))
        address.prepend(settings_.SSL ? QStringLiteral("https://") : QStringLiteral("http://"));
    const QUrl parsed(address, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Fail(JebHTTPError::BadRequest, QStringLiteral("EJebHTTPError"),
                    QStringLiteral("Invalid address: %1").arg(UrlWithoutSecrets(address)));

    EnsureHandles();
    TTransfer transfer;
    transfer.owner = this;
    transfer.body = body;
    transfer.reply = reply;
    transfer.url = parsed.toEncoded();
    transfer.https = scheme == QLatin1String("https");
    Configure(verb, address, body, transfer);
    RunTransfer(transfer);
    settings_.OneShotHeaders.clear();
    return Conclude(transfer);
}

void TJebHTTPCaller::Configure(TVerb verb, const QString&, QIODevice* body, TTransfer& t) {
    CURL* h = easy_;
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_URL, t.url.constData());
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &HeaderLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &XferInfo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    const int32_t connectTimeout =
        settings_.ConnectTimeout > 0 ? settings_.ConnectTimeout : DefaultConnectTimeout;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout));
    t.readTimeout = settings_.ReadTimeout > 0 ? settings_.ReadTimeout : DefaultReadTimeout;

    // Certificates and host names are always verified.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = (caFile_.isEmpty() ? DefaultCAFile() : caFile_).toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());

    if (settings_.HandleRedirects) {
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, t.https ? "https" : "http,https");
    }

    if (!settings_.UserAgent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, HeaderValue(settings_.UserAgent).constData());
    if (!settings_.AcceptEncoding.isEmpty())
        curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING,
                         HeaderValue(settings_.AcceptEncoding).constData());
    if (!settings_.Referer.isEmpty())
        curl_easy_setopt(h, CURLOPT_REFERER, HeaderValue(settings_.Referer).constData());
    if (!settings_.SiteUser.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, settings_.SiteUser.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, settings_.SitePassword.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    }
    ConfigureProxy(t.https);
    t.viaProxy =
        settings_.Proxy.Host.isEmpty()
            ? ProcessProxy(t.https ? TBrackelProtocol::HTTPS : TBrackelProtocol::HTTP).UseProxy
            : true;

    t.headers.Add("Accept", settings_.Accept);
    t.headers.Add("Accept-Language", settings_.AcceptLanguage);
    t.headers.Add("Accept-Charset", settings_.AcceptCharset);
    t.headers.Add("Connection", settings_.Connection);
    t.headers.Add("Cache-Control", settings_.CacheControl);
    t.headers.Add("Pragma", settings_.Pragma);
    if (!IsNoDateTime(settings_.DateHeader) && settings_.DateHeader >= 0) {
        const QDateTime when = QDateTimeFromDateTime(settings_.DateHeader).toUTC();
        t.headers.Add(
            "If-Modified-Since",
            QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")));
    }
    if (verb == TVerb::Post || verb == TVerb::Put) {
        // An empty content type sends none rather than the library's default.
        if (settings_.ContentType.isEmpty())
            t.headers.Add("Content-Type:");
        else
            t.headers.Add("Content-Type", settings_.ContentType);
        t.headers.Add("Expect:");
    }
    for (const QString& line : settings_.CustomHeaders)
        t.headers.Add(HeaderValue(line));
    for (const QString& line : settings_.OneShotHeaders)
        t.headers.Add(HeaderValue(line));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, t.headers.list);

    // The stream decides the length: a stated length that disagrees would
    // cut or stall the body.
    curl_off_t length = 0;
    if (body) {
        length = body->isSequential() ? settings_.ContentLength : body->size() - body->pos();
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &ReadBody);
        curl_easy_setopt(h, CURLOPT_READDATA, &t);
    }
    switch (verb) {
        case TVerb::Get:
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
            break;
        case TVerb::Post:
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            if (body)
                curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, length);
            else
                curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
            break;
        case TVerb::Put:
            curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, body ? length : curl_off_t(0));
            break;
        case TVerb::Delete:
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
}

void TJebHTTPCaller::ConfigureProxy(bool https) {
    CURL* h = easy_;
    // Set explicitly, so that proxy variables of the environment never apply.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "");
    TJebProxyRec proxy = settings_.Proxy;
    if (proxy.Host.isEmpty()) {
        const TVeyUseProxyRec choice =
            ProcessProxy(https ? TBrackelProtocol::HTTPS : TBrackelProtocol::HTTP);
        if (choice.UseProxy && !choice.Proxy.Host.isEmpty()) {
            proxy.Host = choice.Proxy.Host;
            proxy.Port = choice.Proxy.Port;
            proxy.NeedAuthentication = choice.Proxy.NeedAuthentication;
            proxy.UserName = choice.Proxy.Account.UserName;
            proxy.Password = choice.Proxy.Account.Password;
            proxy.ProxyKind = choice.ProxyType;
        }
    }
    if (proxy.Host.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        return;
    }
    long type = CURLPROXY_HTTP;
    switch (proxy.ProxyKind) {
        case 1:
            type = CURLPROXY_SOCKS4;
            break;
        case 2:
            type = CURLPROXY_SOCKS4A;
            break;
        case 3:
            type = CURLPROXY_SOCKS5_HOSTNAME;
            break;
        default:
            break;
    }
    curl_easy_setopt(h, CURLOPT_PROXY, HeaderValue(proxy.Host).constData());
    curl_easy_setopt(h, CURLOPT_PROXYTYPE, type);
    if (proxy.Port > 0)
        curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(proxy.Port));
    if (proxy.NeedAuthentication) {
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxy.UserName.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxy.Password.toUtf8().constData());
    }
}

void TJebHTTPCaller::RunTransfer(TTransfer& t) {
    {
        std::lock_guard lock(lock_);
        running_ = true;
        abort_ = false;
    }
    t.Report(0);
    curl_multi_add_handle(multi_, easy_);
    int stillRunning = 1;
    while (true) {
        if (curl_multi_perform(multi_, &stillRunning) != CURLM_OK || !stillRunning)
            break;
        {
            std::lock_guard lock(lock_);
            if (abort_ || Cancelled()) {
                t.abort = TTransfer::TAbort::Cancelled;
                break;
            }
        }
        if (!t.connectedSeen) {
            if (HasConnected(easy_)) {
                t.connectedSeen = true;
                t.Touch();
            }
        } else if (TClock::now() - t.lastActivity > std::chrono::milliseconds(t.readTimeout)) {
            t.abort = TTransfer::TAbort::ReadTimeout;
            break;
        }
        curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left))
        if (message->msg == CURLMSG_DONE)
            t.result = message->data.result;
    t.connectedSeen = t.connectedSeen || HasConnected(easy_);
    curl_multi_remove_handle(multi_, easy_);
    std::lock_guard lock(lock_);
    running_ = false;
    connected_ = t.abort == TTransfer::TAbort::None && t.connectedSeen;
}

bool TJebHTTPCaller::Conclude(TTransfer& t) {
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    responseCode_ = static_cast<int32_t>(code);
    char* text = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &text) == CURLE_OK && text)
        redirectLocation_ = QString::fromUtf8(text);
    text = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_TYPE, &text) == CURLE_OK && text)
        contentType_ = QString::fromUtf8(text);
    const QByteArray date = GetResponseHeader(QStringLiteral("Date")).toLatin1();
    if (!date.isEmpty()) {
        const time_t seconds = curl_getdate(date.constData(), nullptr);
        if (seconds > 0)
            responseDate_ =
                DateTimeFromQDateTime(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime());
    }
    const QString detail =
        QString::fromUtf8(t.errorText[0] ? t.errorText : curl_easy_strerror(t.result));
    const QString where = UrlWithoutSecrets(QString::fromUtf8(t.url));

    using namespace JebHTTPError;
    if (t.abort == TTransfer::TAbort::Cancelled)
        return Fail(JebHTTPError::Cancelled, QStringLiteral("EJebAbortException"),
                    QStringLiteral("Operation aborted"));
    if (t.abort == TTransfer::TAbort::ReadTimeout)
        return Fail(ReadTimeout, QStringLiteral("EJebReadTimeout"),
                    QStringLiteral("Read time out after %1 ms: %2").arg(t.readTimeout).arg(where));

    const QString socket = QStringLiteral("EJebSocketError");
    switch (t.result) {
        case CURLE_OK:
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            return Fail(JebHTTPError::Cancelled, QStringLiteral("EJebAbortException"),
                        QStringLiteral("Operation aborted"));
        case CURLE_COULDNT_RESOLVE_HOST:
            return Fail(HostNotFound, socket, QStringLiteral("Host not found: %1").arg(detail));
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Fail(ProxyFailure, QStringLiteral("EJebProxyError"),
                        QStringLiteral("Proxy not found: %1").arg(detail));
        case CURLE_OPERATION_TIMEDOUT:
            if (!t.connectedSeen)
                return Fail(ConnectTimeout, socket,
                            QStringLiteral("Connect time out: %1").arg(detail));
            return Fail(ReadTimeout, QStringLiteral("EJebReadTimeout"),
                        QStringLiteral("Read time out: %1").arg(detail));
        case CURLE_COULDNT_CONNECT:
            if (t.viaProxy)
                return Fail(ProxyFailure, QStringLiteral("EJebProxyError"),
                            QStringLiteral("Proxy not reachable: %1").arg(detail));
            return Fail(ConnectRefused, socket,
                        QStringLiteral("Host not reachable: %1").arg(detail));
        case CURLE_PROXY:
            return Fail(ProxyFailure, QStringLiteral("EJebProxyError"),
                        QStringLiteral("Proxy failure: %1").arg(detail));
        case CURLE_GOT_NOTHING:
            return Fail(EmptyResponse, socket, QStringLiteral("Empty response from %1").arg(where));
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
            return Fail(ConnectionCut, socket,
                        QStringLiteral("Connection closed during transfer: %1").arg(detail));
        case CURLE_PEER_FAILED_VERIFICATION:
            return Fail(TLSFailure, QStringLiteral("EJebSSLError"),
                        QStringLiteral("The server's certificate is not trusted: %1").arg(detail));
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_USE_SSL_FAILED:
            return Fail(TLSFailure, QStringLiteral("EJebSSLError"),
                        QStringLiteral("Secure connection failed: %1").arg(detail));
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            return Fail(LocalWrite, QStringLiteral("EJebStreamError"),
                        QStringLiteral("The request stream failed: %1").arg(detail));
        case CURLE_TOO_MANY_REDIRECTS:
            return Fail(RedirectNotFollowed, QStringLiteral("EJebHTTPRedirect"),
                        QStringLiteral("Too many redirects: %1").arg(where));
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The first address was checked, so this is a redirect we refuse.
            return Fail(RedirectNotFollowed, QStringLiteral("EJebHTTPRedirect"),
                        QStringLiteral("Redirect to a refused address: %1")
                            .arg(UrlWithoutSecrets(redirectLocation_)));
        case CURLE_URL_MALFORMAT:
            return Fail(BadRequest, QStringLiteral("EJebHTTPError"),
                        QStringLiteral("Invalid address: %1").arg(where));
        default:
            return Fail(Unclassified, socket, detail);
    }

    const QString status = QString::fromLatin1(t.statusLine);
    if (code >= 300 && code < 400 && !redirectLocation_.isEmpty()) {
        if (settings_.OnRedirect)
            settings_.OnRedirect(redirectLocation_);
        return Fail(RedirectNotFollowed, QStringLiteral("EJebHTTPRedirect"), status);
    }
    if (code >= 400)
        return Fail(HTTPStatus, QStringLiteral("EJebHTTPError"), status);
    if (settings_.OnRedirect) {
        long redirects = 0;
        curl_easy_getinfo(easy_, CURLINFO_REDIRECT_COUNT, &redirects);
        char* effective = nullptr;
        if (redirects > 0 &&
            curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            settings_.OnRedirect(QString::fromUtf8(effective));
    }
    t.Report(100);
    return true;
}

IPtr<IJebHTTPCaller> NewHTTPCaller() {
    return MakeInterfaced<TJebHTTPCaller>();
}

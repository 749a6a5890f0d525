#include "JebHTTPCaller.h"

#include "BrackelCurl.h"
#include "BrackelLog.h"
#include "BrackelState.h"
#include "Exception.h"
#include "JebHTTPErrorCodes.h"

#include <curl/curl.h>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

struct THeaderList : TCurlSList {
    using TCurlSList::Add;
    void Add(const char* name, const QString& value) {
        if (!value.isEmpty())
            Add(QByteArray(name) + ": " + HeaderValue(value));
    }
};

// Headers of one answer beyond this are refused, so that a server cannot
// fill the memory with them.
constexpr qsizetype MaxHeaderBytes = 256 * 1024;

// A Content-Length a reply may carry: digits only, the same value if repeated.
bool ValidContentLength(const QByteArray& value) {
    const QList<QByteArray> parts = value.split(',');
    QByteArray first;
    for (const QByteArray& raw : parts) {
        const QByteArray part = raw.trimmed();
        if (part.isEmpty() || part.size() > 18)
            return false;
        for (const char c : part)
            if (c < '0' || c > '9')
                return false;
        if (first.isEmpty())
            first = part;
        else if (part != first)
            return false;
    }
    return !first.isEmpty();
}

QStringList SplitHeaderLines(const QString& text) {
    QStringList lines;
    for (QString line :
         text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!(line = line.trimmed()).isEmpty())
            lines << line;
    return lines;
}

// A field or query name that holds a password or a token.
bool IsSecretName(QString name) {
    name = QUrl::fromPercentEncoding(name.toLatin1()).toLower();
    // Sign-in forms name their password fields in many ways ("sp", "registPW").
    static const char* const exact[] = {"p", "sp", "pin"};
    for (const char* each : exact)
        if (name == QLatin1String(each))
            return true;
    static const char* const parts[] = {"pass", "pw", "secret", "access_token", "oauth_token",
                                        "auth_token", "session_token"};
    for (const char* each : parts)
        if (name.contains(QLatin1String(each)))
            return true;
    return false;
}

bool HasSecretField(const QString& pairs) {
    for (const QString& pair : pairs.split(QLatin1Char('&'), Qt::SkipEmptyParts))
        if (IsSecretName(pair.section(QLatin1Char('='), 0, 0)))
            return true;
    return false;
}

bool IsCredentialHeader(const QString& line) {
    const QString name = line.section(QLatin1Char(':'), 0, 0).trimmed();
    return name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Proxy-Authorization"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0;
}

int PortOf(const QUrl& url) {
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                           : 80);
}

bool SameHost(const QUrl& a, const QUrl& b) {
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && SameHost(a, b) &&
           PortOf(a) == PortOf(b);
}

bool IsUpgrade(const QUrl& from, const QUrl& to) {
    return from.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
           to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           SameHost(from, to);
}

// The host as a refusal names it, with its port when the address gives one.
QString HostForText(const QUrl& url) {
    return url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port())
                          : url.host();
}

bool IsRedirectStatus(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

long StatusCodeOf(const QByteArray& statusLine) {
    const QList<QByteArray> parts = statusLine.split(' ');
    return parts.size() >= 2 ? parts[1].toLong() : 0;
}

}  // namespace

QString AddressForText(const QString& url) {
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty()) {
        // Not an address Qt reads: keep what comes before the query.
        QString text = url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
        const qsizetype scheme = text.indexOf(QLatin1String("://"));
        const qsizetype at = text.indexOf(QLatin1Char('@'), scheme < 0 ? 0 : scheme);
        const qsizetype slash = text.indexOf(QLatin1Char('/'), scheme < 0 ? 0 : scheme + 3);
        if (at >= 0 && (slash < 0 || at < slash))
            text.remove(scheme < 0 ? 0 : scheme + 3, at + 1 - (scheme < 0 ? 0 : scheme + 3));
        return text;
    }
    QString text = u.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (u.hasQuery()) {
        QStringList names;
        for (const QString& pair :
             u.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts))
            names << pair.section(QLatin1Char('='), 0, 0) + QStringLiteral("=…");
        text += QLatin1Char('?') + names.join(QLatin1Char('&'));
    }
    return text;
}

namespace {

using TRefusedHook = void (*)(const char* address);

// The test programs export the hook; the program has none.
void ReportRefused(const QString& address) {
    static const auto hook =
        reinterpret_cast<TRefusedHook>(dlsym(RTLD_DEFAULT, "TarnwickTestRefusedConnection"));
    qCCritical(lcBrackel, "A connection to %s was refused: only loopback addresses are allowed",
               qUtf8Printable(address));
    if (hook)
        hook(address.toUtf8().constData());
}

bool IsLoopbackAddress(const sockaddr* address) {
    switch (address->sa_family) {
        case AF_INET: {
            const auto* in = reinterpret_cast<const sockaddr_in*>(address);
            return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
        }
        case AF_INET6: {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
            if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
                return true;
            return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
        }
        case AF_UNIX:
            return true;
        default:
            return false;
    }
}

QString AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text[0] ? QString::fromLatin1(text)
                   : QStringLiteral("an address of family %1").arg(address->sa_family);
}

curl_socket_t OpenLoopbackSocket(void*, curlsocktype, curl_sockaddr* address) {
    if (!IsLoopbackAddress(&address->addr)) {
        ReportRefused(AddressText(&address->addr));
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype, address->protocol);
}

}  // namespace

bool LoopbackOnly() {
    static const bool on = qEnvironmentVariableIsSet("TARNWICK_LOOPBACK_ONLY");
    return on;
}

void GuardLoopbackOnly(CURL* easy) {
    if (!LoopbackOnly())
        return;
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenLoopbackSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, nullptr);
}

bool LoopbackHostAllowed(const QString& host) {
    if (!LoopbackOnly() || !ProcessConnectTo().isEmpty())
        return true;
    const QString name = host.toLower();
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return true;
    // Names would be looked up outside: only a loopback address is allowed.
    const QByteArray text = name.toLatin1();
    sockaddr_in in{};
    in.sin_family = AF_INET;
    sockaddr_in6 in6{};
    in6.sin6_family = AF_INET6;
    if ((inet_pton(AF_INET, text.constData(), &in.sin_addr) == 1 &&
         IsLoopbackAddress(reinterpret_cast<const sockaddr*>(&in))) ||
        (inet_pton(AF_INET6, text.constData(), &in6.sin6_addr) == 1 &&
         IsLoopbackAddress(reinterpret_cast<const sockaddr*>(&in6))))
        return true;
    ReportRefused(host);
    return false;
}

struct TJebHTTPCaller::TTransfer {
    enum class TAbort { None, Cancelled, ReadTimeout, Deadline, TooLarge, Protocol };

    TJebHTTPCaller* owner = nullptr;
    QIODevice* body = nullptr;
    QIODevice* reply = nullptr;
    THeaderList headers;
    TCurlSList connectTo;
    char errorText[CURL_ERROR_SIZE] = {};
    QByteArray url;
    bool https = false;
    bool foreign = false;    // on another host than asked: no credentials go there
    bool following = false;  // redirect answers are followed: their bodies are dropped
    bool discardBody = false;
    bool hasLocation = false;
    bool viaProxy = false;
    bool connectedSeen = false;
    const TClock::time_point started = TClock::now();
    TClock::time_point lastActivity = started;
    int32_t readTimeout = DefaultReadTimeout;
    int32_t deadline = DefaultDeadline;
    int64_t maxBody = DefaultMaxReplySize;
    int64_t received = 0;
    qsizetype headerBytes = 0;
    bool headersDone = false;
    int32_t progress = -1;
    TAbort abort = TAbort::None;
    QString fault;  // what was wrong with the reply, for TAbort::Protocol
    CURLcode result = CURLE_OK;
    QByteArray statusLine;
    QByteArray contentLength;  // of the answer under way, empty before its first
    QByteArray poolKey;

    void Touch() { lastActivity = TClock::now(); }
    bool Refuse(const QString& why) {
        abort = TAbort::Protocol;
        fault = why;
        return false;
    }
    // A status line starts a new answer (after a followed redirect, a 100
    // Continue or a proxy's tunnel), so the list describes the last one.
    bool OnHeader(const QByteArray& raw) {
        headerBytes += raw.size();
        if (headerBytes > MaxHeaderBytes)
            return Refuse(QStringLiteral("its headers pass %1 bytes").arg(MaxHeaderBytes));
        if (raw.contains('\0'))
            return Refuse(QStringLiteral("a header holds a NUL character"));
        const QByteArray line = raw.trimmed();
        if (line.startsWith("HTTP/")) {
            statusLine = line;
            contentLength.clear();
            headersDone = false;
            discardBody = false;
            hasLocation = false;
            headerBytes = raw.size();
            owner->responseHeaders_.clear();
            return true;
        }
        if (line.isEmpty()) {
            headersDone = true;
            discardBody = following && hasLocation && IsRedirectStatus(StatusCodeOf(statusLine));
            return true;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return true;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            if (!ValidContentLength(value))
                return Refuse(QStringLiteral("its Content-Length is not a size"));
            // Lines that disagree leave the body's end unknown (RFC 9112, 6.3).
            const QByteArray length = value.split(',').first().trimmed();
            if (!contentLength.isEmpty() && length != contentLength)
                return Refuse(QStringLiteral("its Content-Length lines disagree"));
            contentLength = length;
        }
        if (name.compare("Location", Qt::CaseInsensitive) == 0)
            hasLocation = true;
        owner->responseHeaders_.append({name, value});
        return true;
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
    if (t->discardBody)
        return size * count;
    // Counted after decompression, so a small packed body cannot grow past it.
    t->received += length;
    if (t->received > t->maxBody) {
        t->abort = TJebHTTPCaller::TTransfer::TAbort::TooLarge;
        return 0;
    }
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
    if (!t->OnHeader(QByteArray(data, static_cast<qsizetype>(size * count))))
        return 0;
    return size * count;
}
}  // namespace

namespace {
int XferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
             curl_off_t ulNow) {
    auto* t = static_cast<TJebHTTPCaller::TTransfer*>(user);
    if (t->abort != TJebHTTPCaller::TTransfer::TAbort::None)
        return 1;
    if (t->owner->CancelRequested()) {
        t->abort = TJebHTTPCaller::TTransfer::TAbort::Cancelled;
        return 1;
    }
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
    (void)TBrackelConnections::Instance();
}

TJebHTTPCaller::~TJebHTTPCaller() = default;

void TJebHTTPCaller::EnsureHandles() {
    if (easy_)
        return;
    easy_.reset(curl_easy_init());
    if (!easy_)
        throw Exception(QStringLiteral("The HTTP library could not be initialised"));
    // Starts the cookie engine without a cookie-file entry: a reset drops
    // such an entry without freeing it, and the engine outlives resets.
    curl_easy_setopt(easy_.get(), CURLOPT_COOKIELIST, "Set-Cookie:");
}

void TJebHTTPCaller::ResetRequest() {
    const bool keep = keepCookies_ || settings_.RetainState;
    settings_ = TSettings{};
    ClearResponse();
    lastError_ = TVeyExecutionStatusRec{};
    if (!keep && easy_)
        curl_easy_setopt(easy_.get(), CURLOPT_COOKIELIST, "ALL");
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
    QByteArray idleKey;
    {
        std::lock_guard lock(lock_);
        connected_ = false;
        if (running_) {
            abort_ = true;
            curl_multi_wakeup(multi_);
            return;
        }
        idleKey = lastKey_;
    }
    if (!idleKey.isEmpty())
        TBrackelConnections::Instance().Drop(idleKey);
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
    } catch (const std::exception& e) {
        qCWarning(lcBrackel, "The kept login could not be restored: %s", e.what());
        return false;
    } catch (...) {
        qCWarning(lcBrackel, "The kept login could not be restored");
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
        if (cookieText.contains(QLatin1String("\r\n"))) {
            // Whole Set-Cookie lines, one a line: their expiry, path and domain hold.
            for (const QString& line : cookieText.split(QLatin1String("\r\n"), Qt::SkipEmptyParts))
                if (line.contains(QLatin1Char('=')))
                    SetCookie(loginURL_, line.trimmed());
        } else {
            for (const QString& pair : cookieText.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (pair.contains(QLatin1Char('=')))
                    SetCookie(loginURL_, pair.trimmed());
        }
        KeepLogin(loginKey_, ExportCookies());
    } catch (const std::exception& e) {
        qCWarning(lcBrackel, "The login state could not be kept: %s", e.what());
    } catch (...) {
        qCWarning(lcBrackel, "The login state could not be kept");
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
        curl_easy_setopt(easy_.get(), CURLOPT_COOKIELIST, header.constData());
    } catch (const std::exception& e) {
        qCWarning(lcBrackel, "A cookie could not be set: %s", e.what());
    } catch (...) {
        qCWarning(lcBrackel, "A cookie could not be set");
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
void TJebHTTPCaller::SetMaxReplySize(int64_t bytes) {
    settings_.MaxReplySize = bytes;
}
void TJebHTTPCaller::SetDeadline(int32_t ms) {
    settings_.Deadline = ms;
}

void TJebHTTPCaller::ImportCookies(const QStringList& netscapeLines) {
    EnsureHandles();
    for (const QString& line : netscapeLines) {
        const QByteArray bytes = line.toUtf8();
        curl_easy_setopt(easy_.get(), CURLOPT_COOKIELIST, bytes.constData());
    }
}

QStringList TJebHTTPCaller::ExportCookies() {
    QStringList lines;
    if (!easy_)
        return lines;
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(easy_.get(), CURLINFO_COOKIELIST, &cookies) != CURLE_OK)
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
        qCWarning(lcBrackel, "HTTP request failed inside the caller: %s", e.what());
        return Fail(JebHTTPError::Unclassified, ExceptionClassName(e), ExceptionMessage(e));
    } catch (...) {
        qCWarning(lcBrackel, "HTTP request failed inside the caller");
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
                    QStringLiteral("Invalid address: %1").arg(AddressForText(address)));

    EnsureHandles();
    const auto oneShot = qScopeGuard([this] { settings_.OneShotHeaders.clear(); });
    const bool secret = CarriesSecrets(parsed, body);
    const qint64 bodyStart = body && !body->isSequential() ? body->pos() : -1;
    QUrl at = parsed;
    bool foreign = false;
    for (int hops = 0;; ++hops) {
        TTransfer transfer;
        transfer.owner = this;
        transfer.body = body;
        transfer.reply = reply;
        transfer.url = at.toEncoded();
        transfer.https = at.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        transfer.foreign = foreign;
        transfer.following = settings_.HandleRedirects;
        Configure(verb, body, transfer);
        // Under a connect-to table a proxy would reach the named host itself.
        if (transfer.viaProxy && !ProcessConnectTo().isEmpty() &&
            at.host() != QLatin1String("127.0.0.1"))
            return Fail(JebHTTPError::ConnectRefused, QStringLiteral("EJebSocketError"),
                        QStringLiteral("Host not reachable: only loopback addresses go through a "
                                       "proxy while connections are redirected: %1")
                            .arg(AddressForText(at.toString())));
        if (!LoopbackHostAllowed(at.host()))
            return Fail(JebHTTPError::ConnectRefused, QStringLiteral("EJebSocketError"),
                        QStringLiteral("Host not reachable: only loopback addresses are allowed: %1")
                            .arg(AddressForText(at.toString())));
        RunTransfer(transfer);
        const QString next = FollowUp(transfer);
        if (next.isEmpty())
            return Conclude(transfer, hops);

        ReadResponse(transfer);
        const QUrl target(next);
        const QString targetScheme = target.scheme().toLower();
        const QString redirect = QStringLiteral("EJebHTTPRedirect");
        if (hops == MaxRedirects)
            return Fail(JebHTTPError::RedirectNotFollowed, redirect,
                        QStringLiteral("Too many redirects: %1").arg(AddressForText(address)));
        if (!target.isValid() || target.host().isEmpty() ||
            (targetScheme != QLatin1String("https") &&
             (transfer.https || targetScheme != QLatin1String("http"))))
            return Fail(JebHTTPError::RedirectNotFollowed, redirect,
                        QStringLiteral("Redirect to a refused address: %1")
                            .arg(AddressForText(next)));
        const bool home = SameOrigin(at, target) || IsUpgrade(at, target);
        if (secret && !home)
            return Fail(JebHTTPError::RedirectNotFollowed, redirect,
                        QStringLiteral("The server sent the sign-in to another address (%1); it "
                                       "was not followed.")
                            .arg(HostForText(target)));
        if (responseCode_ == 307 || responseCode_ == 308) {
            // The same request again: its body only where it was meant to go.
            if (!home)
                return Fail(JebHTTPError::RedirectNotFollowed, redirect,
                            QStringLiteral("The server sent the request to another address "
                                           "(%1); it was not followed.")
                                .arg(HostForText(target)));
            if (body && (bodyStart < 0 || !body->seek(bodyStart)))
                return Fail(JebHTTPError::RedirectNotFollowed, redirect,
                            QStringLiteral("The server asked for the request again at %1, and "
                                           "its body cannot be sent twice.")
                                .arg(AddressForText(next)));
        } else {
            verb = TVerb::Get;
            body = nullptr;
        }
        foreign = foreign || !SameHost(parsed, target) || PortOf(parsed) != PortOf(target);
        at = target;
        ClearResponse();
    }
}

bool TJebHTTPCaller::CarriesSecrets(const QUrl& url, QIODevice* body) const {
    if (!settings_.SiteUser.isEmpty() || !url.password().isEmpty())
        return true;
    for (const QStringList* lines : {&settings_.CustomHeaders, &settings_.OneShotHeaders})
        for (const QString& line : *lines)
            if (IsCredentialHeader(line))
                return true;
    if (HasSecretField(url.query(QUrl::FullyEncoded)))
        return true;
    if (!body || body->isSequential())
        return false;
    // Enough for any sign-in form; larger bodies are uploads.
    const QByteArray head = body->peek(64 * 1024);
    if (settings_.ContentType.contains(QLatin1String("x-www-form-urlencoded"), Qt::CaseInsensitive))
        return HasSecretField(QString::fromLatin1(head));
    if (settings_.ContentType.contains(QLatin1String("multipart/form-data"), Qt::CaseInsensitive)) {
        static const QRegularExpression field(QStringLiteral("name=\"([^\"]*)\""));
        for (auto it = field.globalMatch(QString::fromLatin1(head)); it.hasNext();)
            if (IsSecretName(it.next().captured(1)))
                return true;
    }
    return false;
}

QString TJebHTTPCaller::FollowUp(const TTransfer& t) const {
    if (!settings_.HandleRedirects || t.abort != TTransfer::TAbort::None ||
        t.result != CURLE_OK || !t.headersDone)
        return {};
    long code = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
    if (!IsRedirectStatus(code))
        return {};
    char* text = nullptr;
    if (curl_easy_getinfo(easy_.get(), CURLINFO_REDIRECT_URL, &text) != CURLE_OK || !text)
        return {};
    return QString::fromUtf8(text);
}

void TJebHTTPCaller::Configure(TVerb verb, QIODevice* body, TTransfer& t) {
    CURL* h = easy_.get();
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_SHARE, TBrackelConnections::Instance().Share());
    curl_easy_setopt(h, CURLOPT_URL, t.url.constData());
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
    GuardLoopbackOnly(h);

    const int32_t connectTimeout =
        settings_.ConnectTimeout > 0 ? settings_.ConnectTimeout : DefaultConnectTimeout;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout));
    t.readTimeout = settings_.ReadTimeout > 0 ? settings_.ReadTimeout : DefaultReadTimeout;
    t.deadline = settings_.Deadline > 0 ? settings_.Deadline : ProcessRequestDeadline();
    t.maxBody = settings_.MaxReplySize > 0 ? settings_.MaxReplySize : ProcessMaxReplySize();
    // An announced length beyond the limit fails before the body comes.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));

    // Certificates and host names are always verified.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = (caFile_.isEmpty() ? DefaultCAFile() : caFile_).toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());

    if (!settings_.UserAgent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, HeaderValue(settings_.UserAgent).constData());
    if (!settings_.AcceptEncoding.isEmpty())
        curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING,
                         HeaderValue(settings_.AcceptEncoding).constData());
    if (!settings_.Referer.isEmpty())
        curl_easy_setopt(h, CURLOPT_REFERER, HeaderValue(settings_.Referer).constData());
    if (!settings_.SiteUser.isEmpty() && !t.foreign) {
        curl_easy_setopt(h, CURLOPT_USERNAME, settings_.SiteUser.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, settings_.SitePassword.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    }
    const QByteArray proxyKey = ConfigureProxy(t.https);
    t.viaProxy = !proxyKey.isEmpty();
    const QStringList connectTo = ProcessConnectTo();
    for (const QString& line : connectTo)
        t.connectTo.Add(line.toLatin1());
    curl_easy_setopt(h, CURLOPT_CONNECT_TO, t.connectTo.Get());
    // Kept connections are told apart by everything that decides whether
    // one may serve another request; the digest keeps secrets out of it.
    const QUrl target(QString::fromUtf8(t.url));
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(target.scheme().toUtf8() + "://" + target.host().toUtf8() + ':' +
                QByteArray::number(target.port(t.https ? 443 : 80)) + '\n');
    key.addData(proxyKey + '\n');
    key.addData(caFile + '\n');
    key.addData(connectTo.join(QLatin1Char(' ')).toLatin1() + '\n');
    t.poolKey = key.result();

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
    for (const QStringList* lines : {&settings_.CustomHeaders, &settings_.OneShotHeaders})
        for (const QString& line : *lines)
            if (!t.foreign || !IsCredentialHeader(line))
                t.headers.Add(HeaderValue(line));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, t.headers.Get());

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

QByteArray TJebHTTPCaller::ConfigureProxy(bool https) {
    CURL* h = easy_.get();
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
        return {};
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
    QByteArray description =
        QByteArray::number(type) + ' ' + proxy.Host.toUtf8() + ':' + QByteArray::number(proxy.Port);
    if (proxy.NeedAuthentication)
        description += ' ' + proxy.UserName.toUtf8() + ':' + proxy.Password.toUtf8();
    return description;
}

void TJebHTTPCaller::RunTransfer(TTransfer& t) {
    TBrackelConnections& connections = TBrackelConnections::Instance();
    TCurlMulti multi = connections.Take(t.poolKey);
    CURL* easy = easy_.get();
    {
        std::lock_guard lock(lock_);
        multi_ = multi.get();
        lastKey_ = t.poolKey;
        running_ = true;
        abort_ = false;
    }
    t.Report(0);
    curl_multi_add_handle(multi.get(), easy);
    int stillRunning = 1;
    while (t.abort == TTransfer::TAbort::None) {
        // Checked before every step, so that a cancelled request is never sent.
        {
            std::lock_guard lock(lock_);
            if (abort_ || Cancelled()) {
                t.abort = TTransfer::TAbort::Cancelled;
                break;
            }
        }
        if (curl_multi_perform(multi.get(), &stillRunning) != CURLM_OK || !stillRunning)
            break;
        const TClock::time_point now = TClock::now();
        if (now - t.started > std::chrono::milliseconds(t.deadline)) {
            t.abort = TTransfer::TAbort::Deadline;
            break;
        }
        if (!t.connectedSeen) {
            if (HasConnected(easy)) {
                t.connectedSeen = true;
                t.Touch();
            }
        } else if (now - t.lastActivity > std::chrono::milliseconds(t.readTimeout)) {
            t.abort = TTransfer::TAbort::ReadTimeout;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE)
            t.result = message->data.result;
    t.connectedSeen = t.connectedSeen || HasConnected(easy);
    curl_multi_remove_handle(multi.get(), easy);
    const bool sound = t.abort == TTransfer::TAbort::None && t.result == CURLE_OK &&
                       t.headersDone && stillRunning == 0;
    {
        std::lock_guard lock(lock_);
        multi_ = nullptr;
        running_ = false;
        connected_ = t.abort == TTransfer::TAbort::None && t.connectedSeen;
    }
    // A failed or cut transfer takes its connections with it, so that no
    // later call inherits a half-read or unverified one.
    if (sound)
        connections.Give(t.poolKey, std::move(multi));
}

void TJebHTTPCaller::ReadResponse(const TTransfer&) {
    long code = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
    responseCode_ = static_cast<int32_t>(code);
    char* text = nullptr;
    if (curl_easy_getinfo(easy_.get(), CURLINFO_REDIRECT_URL, &text) == CURLE_OK && text)
        redirectLocation_ = QString::fromUtf8(text);
    text = nullptr;
    if (curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_TYPE, &text) == CURLE_OK && text)
        contentType_ = QString::fromUtf8(text);
    const QByteArray date = GetResponseHeader(QStringLiteral("Date")).toLatin1();
    if (!date.isEmpty()) {
        const time_t seconds = curl_getdate(date.constData(), nullptr);
        if (seconds > 0)
            responseDate_ =
                DateTimeFromQDateTime(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime());
    }
}

bool TJebHTTPCaller::Conclude(TTransfer& t, int redirects) {
    ReadResponse(t);
    const long code = responseCode_;
    const QString detail =
        QString::fromUtf8(t.errorText[0] ? t.errorText : curl_easy_strerror(t.result));
    const QString where = AddressForText(QString::fromUtf8(t.url));

    using namespace JebHTTPError;
    if (t.abort == TTransfer::TAbort::Cancelled)
        return Fail(JebHTTPError::Cancelled, QStringLiteral("EJebAbortException"),
                    QStringLiteral("Operation aborted"));
    if (t.abort == TTransfer::TAbort::ReadTimeout)
        return Fail(ReadTimeout, QStringLiteral("EJebReadTimeout"),
                    QStringLiteral("Read time out after %1 ms: %2").arg(t.readTimeout).arg(where));
    if (t.abort == TTransfer::TAbort::Deadline)
        return Fail(ReadTimeout, QStringLiteral("EJebReadTimeout"),
                    QStringLiteral("Read time out: the request took longer than %1 ms: %2")
                        .arg(t.deadline)
                        .arg(where));
    if (t.abort == TTransfer::TAbort::TooLarge || t.result == CURLE_FILESIZE_EXCEEDED)
        return Fail(
            ReplyTooLarge, QStringLiteral("EJebReplyTooLarge"),
            QStringLiteral("The reply of %1 is larger than %2 bytes").arg(where).arg(t.maxBody));
    const QString protocol = QStringLiteral("EJebProtocolError");
    if (t.abort == TTransfer::TAbort::Protocol)
        return Fail(ProtocolFailure, protocol,
                    QStringLiteral("The reply of %1 is not valid HTTP: %2").arg(where, t.fault));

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
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Fail(ProtocolFailure, protocol,
                        QStringLiteral("The reply of %1 is not valid HTTP: %2").arg(where, detail));
        case CURLE_OUT_OF_MEMORY:
            // What libcurl answers to a header line beyond its own limit.
            if (t.headersDone)
                return Fail(Unclassified, socket, detail);
            return Fail(ProtocolFailure, protocol,
                        QStringLiteral("The reply of %1 is not valid HTTP: a header is too large")
                            .arg(where));
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
            return Fail(ProtocolFailure, protocol,
                        QStringLiteral("The reply of %1 is not valid HTTP: %2").arg(where, detail));
        case CURLE_URL_MALFORMAT:
            return Fail(BadRequest, QStringLiteral("EJebHTTPError"),
                        QStringLiteral("Invalid address: %1").arg(where));
        default:
            return Fail(Unclassified, socket, detail);
    }

    if (!t.headersDone)
        return Fail(ProtocolFailure, protocol,
                    QStringLiteral("The reply of %1 ended inside its headers").arg(where));
    if (code < 100 || code > 599)
        return Fail(ProtocolFailure, protocol,
                    QStringLiteral("The reply of %1 has no valid status: %2")
                        .arg(where, QString::fromLatin1(t.statusLine.left(200))));
    const QString status = QString::fromLatin1(t.statusLine);
    if (code >= 300 && code < 400 && !redirectLocation_.isEmpty()) {
        if (settings_.OnRedirect)
            settings_.OnRedirect(redirectLocation_);
        return Fail(RedirectNotFollowed, QStringLiteral("EJebHTTPRedirect"), status);
    }
    if (code >= 400)
        return Fail(HTTPStatus, QStringLiteral("EJebHTTPError"), status);
    if (redirects > 0) {
        // Still a success; the code tells the providers that the answer
        // comes from where the redirects led.
        lastError_ =
            TVeyExecutionStatusRec{true, FollowedRedirects, QString(),
                                   QStringLiteral("Answered after %1 redirects").arg(redirects)};
        if (settings_.OnRedirect)
            settings_.OnRedirect(QString::fromUtf8(t.url));
    }
    t.Report(100);
    return true;
}

IPtr<IJebHTTPCaller> NewHTTPCaller() {
    return MakeInterfaced<TJebHTTPCaller>();
}

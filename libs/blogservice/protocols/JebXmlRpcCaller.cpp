/*
 * Sends one XML-RPC call over HTTP and turns the reply bytes into a result value. Execute builds
 * the request document, Post carries it through a fresh HTTP caller, ReplyAsUtf8 settles the
 * charset, and the parser reads what comes back. Cancel may run on another thread while Execute is
 * busy; the two share the current HTTP caller, the status and the cancel token under one mutex.
 * Guard objects release the HTTP caller and reset the configuration on the way out, exceptions
 * included, so host, path and timeouts must be written again before each call.
 */
#include "JebXmlRpcCaller.h"

#include "BrackelIntf.h"
#include "CodePage.h"

#include <QBuffer>
#include <cstring>

namespace {

constexpr int SystemCodePageEncodingIndex = 47;
constexpr int Utf8EncodingIndex = 3;
constexpr uint8_t LoginRefusedCode = 109;

// Checks the bytes without decoding them; long ASCII runs go eight at a time.
bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            // The mask picks the top bit of each of the eight bytes; zero means that all of them
            // are ASCII, in whatever order the machine loads them.
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        char32_t u = 0;
        // C0 and C1 could only begin overlong forms, so the range starts at C2 and two-byte
        // sequences need no check after decoding.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            u = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            u = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            u = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // For E2 82 AC, u goes from 2 to 0x82 and then to 0x20AC.
            u = (u << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((extra == 2 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) ||
            (extra == 3 && (u < 0x10000 || u > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

bool ContainsNoCase(const QByteArray& text, const char* needle) {
    const qsizetype n = qsizetype(std::strlen(needle));
    // Only positions of "<" are compared, so a needle must begin with that character.
    for (qsizetype i = text.indexOf('<'); i >= 0 && i + n <= text.size();
         i = text.indexOf('<', i + 1)) {
        if (qstrnicmp(text.constData() + i, needle, n) == 0)
            return true;
    }
    return false;
}

// The reply read with the client's encoding index, as UTF-8 for the parser;
// valid UTF-8 is handed on as it stands.
QByteArray ReplyAsUtf8(QByteArray reply, uint8_t encoding) {
    // Index 0 means that the charset is detected: valid UTF-8 stays, other bytes go through the
    // code page below. With the UTF-8 index, malformed bytes become replacement characters
    // instead, and the remaining indexes use the code page without this test.
    if ((encoding == 0 || encoding == Utf8EncodingIndex) && IsValidUtf8(reply))
        return reply;
    if (encoding == Utf8EncodingIndex)
        return QString::fromUtf8(reply).toUtf8();
    return DecodeFromCodePage(reply).toUtf8();
}

QByteArray WithoutTrailingBlanks(QByteArray text) {
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ' ||
                     text[n - 1] == '\t'))
        --n;
    text.truncate(n);  // in place: the document is not shared
    return text;
}

// Releases the HTTP caller of a request on every path.
struct TCurrentCallerGuard {
    std::mutex& lock;
    IPtr<IJebHTTPCaller>& current;
    ~TCurrentCallerGuard() {
        // The pointer is taken under the lock but used after it is released, so that disconnecting
        // does not hold up a Cancel or a status query waiting for the same mutex.
        IPtr<IJebHTTPCaller> caller;
        {
            std::lock_guard guard(lock);
            caller = std::move(current);
        }
        if (!caller)
            return;
        if (caller->IsConnected())
            caller->Disconnect();
        caller->SetReferer(QString());
    }
};

}  // namespace

TJebRpcCaller::TJebRpcCaller() : ownToken_(std::make_shared<std::atomic<bool>>(false)) {
    cancelToken_ = ownToken_;
    Reset();
}

// The proxy kind, the handlers, the factory and the last URL are not touched here; they last from
// one call to the next.
void TJebRpcCaller::Reset() {
    traceEnabled_ = false;
    Encoding = 0;
    httpOk_ = false;
    cancelled_ = false;
    // A token of the client stays set until the client clears it.
    if (cancelToken_ == ownToken_)
        ownToken_->store(false);
    Host.clear();
    Port = 80;
    Path.clear();
    SSL = false;
    ProxyHost.clear();
    ProxyPort = 8080;
    ProxyUserName.clear();
    ProxyPassword.clear();
    ProxyAuthentication = false;
    ReadTimeout = -1;
    ConnectTimeout = 0;
}

void TJebRpcCaller::SetCancelToken(TJebCancelToken token) {
    std::lock_guard guard(lock_);
    // A null token falls back to the caller's own, so cancelToken_ can be loaded elsewhere without
    // a null check.
    cancelToken_ = token ? std::move(token) : ownToken_;
}

bool TJebRpcCaller::IsCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_ || cancelToken_->load();
}

QString TJebRpcCaller::BuildURL(const QString& host, int32_t port, const QString& path, bool ssl) {
    const int32_t standard = ssl ? 443 : 80;
    QString url = ssl ? QStringLiteral("https://") : QStringLiteral("http://");
    url += host;
    if (port > 0 && port != standard)
        url += QLatin1Char(':') + QString::number(port);
    return url + path;
}

void TJebRpcCaller::GetExecutionStatus(TVeyExecutionStatusRec& status) const {
    std::lock_guard guard(lock_);
    status = status_;
}

IPtr<IJebHTTPCaller> TJebRpcCaller::NewHTTPCaller() const {
    IPtr<IJebHTTPCaller> caller = factory_ ? factory_() : GetHTTPCallerIntf();
    if (!caller)
        throw Exception(QStringLiteral("A function in Brackel.so cannot be loaded."));
    return caller;
}

void TJebRpcCaller::Execute(IJebRpcFunction* function, IPtr<IJebRpcResult>& result) {
    struct TResetGuard {
        TJebRpcCaller& caller;
        IJebRpcFunction* function;
        ~TResetGuard() {
            function->Clear();
            caller.Reset();
        }
    } resetGuard{*this, function};

    {
        std::lock_guard guard(lock_);
        status_ = TVeyExecutionStatusRec{true, 0, {}, {}};
    }
    function->SetEncoding(Encoding);
    QByteArray request = WithoutTrailingBlanks(function->GetRequestXML());
    // The values are in the document now: a media upload is not held twice
    // while it travels.
    function->Clear();
    if (traceEnabled_ && onRequestTrace_)
        onRequestTrace_(QString::fromUtf8(request));

    // The declaration already names the charset of these bytes.
    if (Encoding == SystemCodePageEncodingIndex)
        request = EncodeToCodePage(QString::fromUtf8(request));
    QByteArray reply = ReplyAsUtf8(Post(std::move(request)), Encoding);
    if (traceEnabled_ && onResponseTrace_)
        onResponseTrace_(QString::fromUtf8(reply));

    // "</method" matches the end tags of both a response and a call. A declared reply without one
    // is answered here and never reaches the parser; a reply without a declaration goes on, since
    // the parser judges that case itself.
    if (ContainsNoCase(reply, "<?xml ") && !ContainsNoCase(reply, "</method")) {
        result = NewRpcResult();
        if (ContainsNoCase(reply, "<methodresponse")) {
            // Declared and begun, never closed: the reply was cut short.
            result->SetError(QStringLiteral("JEB1003"), QStringLiteral("read time out"));
        } else {
            // An XHTML page or another document: not an answer at all.
            result->SetError(QStringLiteral("1"), TJebXmlRpcParser::NotAnAnswerText(reply));
        }
        return;
    }
    result = TJebXmlRpcParser::ParseUtf8(std::move(reply), httpOk_);
}

void TJebRpcCaller::RaiseFailure(TVeyExecutionStatusRec failure) {
    {
        // The status is stored before the throw, so whoever catches the exception can already read
        // it through GetExecutionStatus.
        std::lock_guard guard(lock_);
        status_ = failure;
    }
    throw Exception(failure.ErrorMessage, failure.ErrorClass.isEmpty()
                                              ? QStringLiteral("EJebHTTPError")
                                              : failure.ErrorClass);
}

void TJebRpcCaller::RaiseAborted() {
    TVeyExecutionStatusRec aborted;
    SetAbortedStatus(aborted);
    aborted.ErrorMessage = QStringLiteral("Operation aborted");
    RaiseFailure(aborted);
}

QByteArray TJebRpcCaller::Post(QByteArray body) {
    TJebProxyRec proxy;
    proxy.SSL = SSL;
    proxy.ProxyKind = proxyKind_;
    if (!ProxyHost.isEmpty()) {
        proxy.Host = ProxyHost;
        proxy.Port = ProxyPort;
        proxy.UserName = ProxyUserName;
        proxy.Password = ProxyPassword;
        proxy.NeedAuthentication = ProxyAuthentication;
    }
    const qsizetype bodySize = body.size();
    QBuffer bodyStream(&body);
    bodyStream.open(QIODevice::ReadOnly);
    QByteArray replyBytes;
    QBuffer replyStream(&replyBytes);
    replyStream.open(QIODevice::WriteOnly);

    IPtr<IJebHTTPCaller> caller = NewHTTPCaller();
    TJebCancelToken token;
    {
        std::lock_guard guard(lock_);
        // The caller is published before the flags are tested. A concurrent Cancel then either
        // finds this caller or has set the flags already; with the steps swapped it could miss
        // both.
        current_ = caller;
        token = cancelToken_;
    }
    TCurrentCallerGuard release{lock_, current_};
    // A cancel before this point is seen here; one after it reaches the
    // transfer through the token, which the HTTP caller checks before it
    // connects and while it runs.
    if (cancelled_ || token->load())
        RaiseAborted();
    caller->ResetRequest();
    caller->SetCancelToken(token);
    caller->SetOnProgress(onProgress_);
    caller->SetProxy(proxy);
    caller->SetAccept(QStringLiteral("*/*"));
    caller->SetContentType(QStringLiteral("text/xml"));
    caller->SetConnection(QStringLiteral("Keep-Alive"));
    caller->SetContentLength(bodySize);
    caller->SetOptionB(true);
    caller->SetReadTimeout(ReadTimeout);
    caller->SetConnectTimeout(ConnectTimeout);

    url_ = BuildURL(Host, Port, Path, SSL);
    if (!caller->Post(url_, &bodyStream, &replyStream)) {
        TVeyExecutionStatusRec failure;
        caller->GetLastError(failure);
        // The cancel test comes first because disconnecting in mid-transfer can itself make Post
        // fail, and that failure should be reported as an abort.
        if (cancelled_ || token->load() || failure.ErrorCode == VeyErrorCodeAborted) {
            SetAbortedStatus(failure);
            if (failure.ErrorMessage.isEmpty())
                failure.ErrorMessage = QStringLiteral("Operation aborted");
        } else if (const int32_t code = caller->GetResponseCode(); code == 401 || code == 403) {
            // The server refused the account itself.
            failure.ErrorCode = LoginRefusedCode;
        }
        RaiseFailure(failure);
    }
    // Any status other than 200, such as 204, leaves the flag false; Execute hands it to the
    // parser as the result's valid flag.
    httpOk_ = caller->GetResponseCode() == 200;
    replyStream.close();
    return replyBytes;
}

bool TJebRpcCaller::Cancel() {
    IPtr<IJebHTTPCaller> caller;
    {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        cancelToken_->store(true);
        // The local reference keeps the caller alive after the lock is released, even if Post
        // finishes and lets go of it in the meantime.
        caller = current_;
    }
    if (caller && caller->IsConnected())
        caller->Disconnect();
    return true;
}

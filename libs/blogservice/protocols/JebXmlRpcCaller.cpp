#include "JebXmlRpcCaller.h"

#include "BrackelIntf.h"
#include "CodePage.h"

#include <QBuffer>
#include <QStringDecoder>

namespace {

constexpr int SystemCodePageEncodingIndex = 47;
constexpr int Utf8EncodingIndex = 3;

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

bool ContainsNoCase(const QByteArray& text, const char* needle) {
    const qsizetype n = qsizetype(std::strlen(needle));
    for (qsizetype i = text.indexOf('<'); i >= 0 && i + n <= text.size();
         i = text.indexOf('<', i + 1)) {
        if (qstrnicmp(text.constData() + i, needle, n) == 0)
            return true;
    }
    return false;
}

// The reply read with the client's encoding index, as UTF-8 for the parser.
QByteArray ReplyAsUtf8(const QByteArray& reply, uint8_t encoding) {
    if ((encoding == 0 || encoding == Utf8EncodingIndex) && IsValidUtf8(reply))
        return reply;
    if (encoding == Utf8EncodingIndex)
        return QString::fromUtf8(reply).toUtf8();
    return DecodeFromCodePage(reply).toUtf8();
}

// Releases the HTTP caller of a request on every path.
struct TCurrentCallerGuard {
    std::mutex& lock;
    IPtr<IJebHTTPCaller>& current;
    ~TCurrentCallerGuard() {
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

TJebRpcCaller::TJebRpcCaller() {
    Reset();
}

void TJebRpcCaller::Reset() {
    traceEnabled_ = false;
    Encoding = 0;
    httpOk_ = false;
    cancelled_ = false;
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
    QByteArray request;
    {
        TJebXmlRpcDocumentLock documentLock;
        function->SetEncoding(Encoding);
        request = function->GetRequestXML().trimmed();
    }
    if (traceEnabled_ && onRequestTrace_)
        onRequestTrace_(QString::fromUtf8(request));

    // The declaration already names the charset of these bytes.
    const QByteArray body = Encoding == SystemCodePageEncodingIndex
                                ? EncodeToCodePage(QString::fromUtf8(request))
                                : request;
    const QByteArray reply = Post(body);

    const QByteArray replyUtf8 = ReplyAsUtf8(reply, Encoding);
    if (traceEnabled_ && onResponseTrace_)
        onResponseTrace_(QString::fromUtf8(replyUtf8));

    // A reply that declares itself but never closes its method element was cut short.
    if (ContainsNoCase(replyUtf8, "<?xml ") && !ContainsNoCase(replyUtf8, "</method")) {
        result = NewRpcResult();
        result->SetError(QStringLiteral("JEB1003"), QStringLiteral("read time out"));
        return;
    }
    result = TJebXmlRpcParser::ParseUtf8(replyUtf8, httpOk_);  // takes the document lock
}

QByteArray TJebRpcCaller::Post(const QByteArray& body) {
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
    QByteArray bodyBytes = body;
    QBuffer bodyStream(&bodyBytes);
    bodyStream.open(QIODevice::ReadOnly);
    QByteArray replyBytes;
    QBuffer replyStream(&replyBytes);
    replyStream.open(QIODevice::WriteOnly);

    IPtr<IJebHTTPCaller> caller = NewHTTPCaller();
    {
        std::lock_guard guard(lock_);
        current_ = caller;
    }
    TCurrentCallerGuard release{lock_, current_};
    caller->ResetRequest();
    caller->SetOnProgress(onProgress_);
    caller->SetProxy(proxy);
    caller->SetAccept(QStringLiteral("*/*"));
    caller->SetContentType(QStringLiteral("text/xml"));
    caller->SetConnection(QStringLiteral("Keep-Alive"));
    caller->SetContentLength(body.size());
    caller->SetOptionB(true);
    caller->SetReadTimeout(ReadTimeout);
    caller->SetConnectTimeout(ConnectTimeout);
    if (cancelToken_)
        caller->SetCancelToken(cancelToken_);

    url_ = BuildURL(Host, Port, Path, SSL);
    if (cancelled_ || !caller->Post(url_, &bodyStream, &replyStream)) {
        TVeyExecutionStatusRec failure;
        caller->GetLastError(failure);
        if (cancelled_)
            SetAbortedStatus(failure);
        {
            std::lock_guard guard(lock_);
            status_ = failure;
        }
        throw Exception(failure.ErrorMessage, failure.ErrorClass.isEmpty()
                                                  ? QStringLiteral("EJebHTTPError")
                                                  : failure.ErrorClass);
    }
    httpOk_ = caller->GetResponseCode() == 200;
    return replyBytes;
}

bool TJebRpcCaller::Cancel() {
    cancelled_ = true;
    IPtr<IJebHTTPCaller> caller;
    {
        std::lock_guard guard(lock_);
        caller = current_;
    }
    if (caller && caller->IsConnected())
        caller->Disconnect();
    return true;
}

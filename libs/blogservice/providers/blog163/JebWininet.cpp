#include "JebWininet.h"

#include "BrackelIntf.h"
#include "CodePage.h"
#include "JebHTTPErrorCodes.h"

#include <QBuffer>
#include <QUrl>

TJebWininet::TJebWininet(uint8_t serviceKind, TCallerFactory newCaller)
    : serviceKind_(serviceKind), caller_(newCaller ? newCaller() : GetHTTPCallerIntf()) {
    caller_->SetHandleRedirects(false);
    caller_->SetUserAgent(QString::fromLatin1(Agent));
    caller_->SetPragma(QStringLiteral("no-cache"));
    caller_->SetCacheControl(QStringLiteral("no-cache"));
}

void TJebWininet::AddHeader(const QString& line) {
    headers_ << line;
}

bool TJebWininet::Get(const QString& url, QByteArray& bytes) {
    return Run(false, url, QString(), bytes);
}

bool TJebWininet::Post(const QString& url, const QString& body, QByteArray& bytes) {
    return Run(true, url, body, bytes);
}

void TJebWininet::GetStatus(TVeyExecutionStatusRec& status) const {
    std::lock_guard guard(lock_);
    status = status_;
}

void TJebWininet::Cancel() {
    cancelled_ = true;
    active_ = false;
    {
        std::lock_guard guard(lock_);
        status_ = TVeyExecutionStatusRec{false, 4, QStringLiteral("EJebAbortException"), QString()};
    }
    caller_->Disconnect();
}

void TJebWininet::Fail(const TVeyExecutionStatusRec& cause) {
    std::lock_guard guard(lock_);
    if (!status_.Success && status_.ErrorCode == 4)
        return;
    status_ = TVeyExecutionStatusRec{false, CodeFailed, cause.ErrorClass,
                                     cause.ErrorMessage.isEmpty()
                                         ? QStringLiteral("LastErrorCode: %1").arg(cause.ErrorCode)
                                         : cause.ErrorMessage};
}

bool TJebWininet::Run(bool post, const QString& url, const QString& body, QByteArray& bytes) {
    bytes.clear();
    active_ = false;
    if (cancelled_)
        return false;
    QUrl address(url.trimmed());
    // A secure address always goes to the secure port.
    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        address.setPort(443);
    const QString target = address.toString(QUrl::FullyEncoded);
    caller_->SetCustomHeaders(headers_);
    QByteArray reply;
    bool ok = false;
    TVeyExecutionStatusRec error;
    for (int attempt = 0; attempt < 2; ++attempt) {
        reply.clear();
        if (post) {
            QByteArray data = EncodeToCodePage(body);
            QBuffer stream(&data);
            stream.open(QIODevice::ReadOnly);
            ok = caller_->PostForText(target, &stream, reply);
        } else {
            ok = caller_->GetText(target, reply);
        }
        caller_->GetLastError(error);
        // A redirect or an error page is an answer like any other here.
        if (!ok && (error.ErrorCode == JebHTTPError::RedirectNotFollowed ||
                    error.ErrorCode == JebHTTPError::HTTPStatus))
            ok = true;
        const bool timedOut = error.ErrorCode == JebHTTPError::ConnectTimeout ||
                              error.ErrorCode == JebHTTPError::ReadTimeout;
        if (ok || !timedOut || cancelled_)
            break;
        // Once more, with the send time-out.
        caller_->SetReadTimeout(SendTimeout);
    }
    if (!ok) {
        // A cut answer is a failure, not a shorter page.
        Fail(error);
        return false;
    }
    if (cancelled_)
        return false;
    active_ = reply.isEmpty();
    bytes = reply;
    return true;
}

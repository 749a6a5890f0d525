#include "KibIndyCaller.h"

#include "BrackelIntf.h"
#include "Exception.h"
#include "OskelleLog.h"

#include <QBuffer>
#include <QUrl>

namespace {

const QString BrowserAgent = QStringLiteral("Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)");
const QString AllEncodings = QStringLiteral("gzip, deflate, identity");
const QString FormType = QStringLiteral("application/x-www-form-urlencoded");

// Lines that carry credentials for the first host only.
bool IsCredentialLine(const QString& line) {
    const QString name = line.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    return name == QLatin1String("authorization") || name.contains(QLatin1String("oauth"));
}

}  // namespace

TKibIndyCaller::TKibIndyCaller() : token_(std::make_shared<std::atomic<bool>>(false)) {}

void TKibIndyCaller::SetURL(const QString& url) {
    url_ = url;
    proxy_.SSL = url.contains(QLatin1String("https://"));
}

void TKibIndyCaller::GetExecutionStatus(TVeyExecutionStatusRec& status) {
    std::lock_guard guard(lock_);
    status = status_;
}

void TKibIndyCaller::GetText(QByteArray& reply) {
    Execute({TOp::GetText}, reply);
}

void TKibIndyCaller::GetStreamWithDate(TDateTime& date, QByteArray& reply) {
    TRequest request{TOp::GetStream};
    request.date = &date;
    Execute(request, reply);
}

void TKibIndyCaller::PostText(const QByteArray& body, QByteArray& reply) {
    Execute({TOp::PostText, body}, reply);
}

void TKibIndyCaller::PostStream(QIODevice* body, QByteArray& reply) {
    body->seek(0);
    Execute({TOp::PostStream, body->readAll()}, reply);
}

void TKibIndyCaller::PostStreamAs(QIODevice* body, const QString& contentType, QByteArray& reply) {
    body->seek(0);
    Execute({TOp::PostStreamAs, body->readAll(), contentType}, reply);
}

void TKibIndyCaller::PutText(const QByteArray& body, bool override, QByteArray& reply) {
    TRequest request{TOp::PutText, body};
    request.override = override;
    Execute(request, reply);
}

bool TKibIndyCaller::DeleteResource(bool override) {
    TRequest request{TOp::Delete};
    request.override = override;
    QByteArray ignored;
    return Execute(request, ignored);
}

bool TKibIndyCaller::Cancel() {
    try {
        cancelled_ = true;
        token_->store(true);
        std::lock_guard guard(lock_);
        SetAbortedStatus(status_);
        if (caller_ && caller_->IsConnected())
            caller_->Disconnect();
    } catch (const std::exception& e) {
        qCWarning(lcOskelle) << "cancelling a request failed:" << ExceptionMessage(e);
    } catch (...) {
        qCWarning(lcOskelle) << "cancelling a request failed";
    }
    return true;
}

bool TKibIndyCaller::Execute(const TRequest& request, QByteArray& reply) {
    redirects_ = 0;
    dropCredentials_ = false;
    ownLines_.clear();
    while (true) {
        reply.clear();
        if (cancelled_)
            return false;
        if (request.override)
            AddOverrideLine(request.op == TOp::Delete ? QStringLiteral("DELETE")
                                                      : QStringLiteral("PUT"));
        IPtr<IJebHTTPCaller> caller = GetHTTPCallerIntf();
        Prepare(*caller);
        if (SendOnce(*caller, request, reply))
            return true;
        if (caller->GetResponseCode() == 302) {
            const QString location = caller->GetRedirectLocation();
            if (location.isEmpty()) {
                reply.clear();
                return true;
            }
            if (!FollowRedirect(location))
                Raise();
            continue;
        }
        if (retryOnce_) {
            retryOnce_ = false;
            continue;
        }
        {
            std::lock_guard guard(lock_);
            caller->GetLastError(status_);
        }
        Raise();
    }
}

bool TKibIndyCaller::SendOnce(IJebHTTPCaller& caller, const TRequest& request, QByteArray& reply) {
    QByteArray bodyBytes = request.body;
    QBuffer body(&bodyBytes);
    body.open(QIODevice::ReadOnly);
    const bool isPost = request.op == TOp::PostText || request.op == TOp::PostStream ||
                        request.op == TOp::PostStreamAs;
    if (isPost || request.op == TOp::PutText)
        caller.SetContentLength(bodyBytes.size());
    if (isPost) {
        caller.SetBodyFlag(bodyFlag_);
        if (request.op == TOp::PostStreamAs)
            caller.SetContentType(request.contentType);
        else if (request.op == TOp::PostText && mode_ == 1)
            caller.SetContentType(FormType + QStringLiteral("; charset=UTF-8"));
        else if (request.op == TOp::PostText && mode_ == 7)
            caller.SetContentType(QStringLiteral("application/atom+xml"));
        else if (request.op == TOp::PostText && mode_ == 2 && header_.ContentType.isEmpty())
            caller.SetContentType(FormType);
        else if (mode_ == 1 || mode_ == 5)
            caller.SetContentType(FormType);
        else if (request.op == TOp::PostStream && mode_ == 6)
            caller.SetContentType(QString());
    }
    const bool isGet = request.op == TOp::GetText || request.op == TOp::GetStream;
    if (isGet && (mode_ == 3 || mode_ == 6))
        caller.RetainState();

    bool ok = false;
    switch (request.op) {
        case TOp::GetText:
            ok = caller.GetText(url_, reply);
            break;
        case TOp::GetStream: {
            QBuffer stream(&reply);
            stream.open(QIODevice::WriteOnly);
            ok = caller.Get(url_, &stream);
            break;
        }
        case TOp::PostText:
        case TOp::PostStream:
        case TOp::PostStreamAs:
            ok = caller.PostText(url_, &body, reply);
            break;
        case TOp::PutText:
            if (request.override) {
                ok = caller.PostText(url_, &body, reply);
            } else {
                QBuffer stream(&reply);
                stream.open(QIODevice::WriteOnly);
                ok = caller.Put(url_, &body, &stream);
            }
            break;
        case TOp::Delete:
            if (request.override) {
                body.close();
                bodyBytes.clear();
                body.open(QIODevice::ReadOnly);
                ok = caller.PostForText(url_, &body, reply);
            } else {
                ok = caller.Delete(url_);
            }
            break;
    }
    if (request.op == TOp::GetStream && request.date)
        *request.date = caller.GetResponseDate();
    if (isGet) {
        if (caller.IsConnected())
            caller.Disconnect();
        if (request.op == TOp::GetText)
            caller.SetReferer(QString());
    }
    return ok;
}

void TKibIndyCaller::Prepare(IJebHTTPCaller& caller) {
    // A cancel that came in before this point must not be forgotten, so the
    // cancelled flag is not cleared here.
    {
        std::lock_guard guard(lock_);
        status_.Success = true;
        caller_ = IPtr<IJebHTTPCaller>(&caller);
    }
    caller.ResetRequest();
    caller.SetCancelToken(token_);
    ApplyModeHeaders(caller);
    caller.SetProxy(proxy_);
    if (retainState_)
        caller.RetainState();
    QStringList lines = header_.HeaderLines ? *header_.HeaderLines : ownLines_;
    if (header_.HeaderLines)
        lines << ownLines_;
    if (dropCredentials_)
        lines.erase(std::remove_if(lines.begin(), lines.end(), IsCredentialLine), lines.end());
    if (header_.HeaderLines || !lines.isEmpty())
        caller.SetCustomHeaders(lines);
    if (!IsNoDateTime(dateValue_)) {
        caller.SetDateValue(dateValue_);
        dateValue_ = NoDateTime;
    }
    caller.SetOnProgress(onProgress_);
}

void TKibIndyCaller::ApplyModeHeaders(IJebHTTPCaller& caller) {
    const TKibCustomHeaderRec& h = header_;
    switch (mode_) {
        case 1:
        case 5:
        case 7:
            caller.SetOptionA(true);
            caller.SetOptionB(true);
            caller.SetUserAgent(BrowserAgent);
            caller.SetAcceptEncoding(AllEncodings);
            break;
        case 2:
            if (!h.ContentType.isEmpty())
                caller.SetContentType(h.ContentType);
            if (!h.Accept.isEmpty())
                caller.SetAccept(h.Accept);
            caller.SetCustomOption(h.CustomOption);
            caller.SetOptionA(h.OptionA);
            caller.SetOptionB(h.OptionB);
            caller.SetUserAgent(h.UserAgent);
            break;
        case 3:
            if (h.Date >= 0) {
                caller.SetDateHeader(h.Date);
                break;
            }
            caller.SetContentType(h.ContentType);
            caller.SetAccept(h.Accept);
            caller.SetOptionA(h.OptionA);
            caller.SetOptionB(h.OptionB);
            caller.SetUserAgent(h.UserAgent);
            break;
        case 4:
            caller.RetainState();
            break;
        case 6:
            caller.SetAcceptLanguage(QStringLiteral("en-us"));
            caller.SetAcceptEncoding(AllEncodings);
            caller.SetContentType(QStringLiteral("application/atom+xml; charset=utf-8"));
            caller.SetAccept(
                QStringLiteral("application/atom+xml; text/html; text/xml; text/plain"));
            caller.SetOptionA(true);
            caller.SetOptionB(true);
            caller.SetUserAgent(BrowserAgent);
            break;
        default:
            break;
    }
}

// The line is written once, however many redirects the request follows.
void TKibIndyCaller::AddOverrideLine(const QString& method) {
    const QString line = QStringLiteral("X-HTTP-Method-Override: ") + method;
    QStringList& lines = header_.HeaderLines ? *header_.HeaderLines : ownLines_;
    if (!lines.contains(line))
        lines << line;
}

bool TKibIndyCaller::FollowRedirect(const QString& location) {
    const QUrl from(url_);
    const QUrl to = from.resolved(QUrl(location));
    QString refusal;
    if (++redirects_ > MaxRedirects)
        refusal = QStringLiteral("Too many redirects (more than %1)").arg(MaxRedirects);
    else if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
             to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        refusal = QStringLiteral("Redirect from https to an insecure address refused");
    if (!refusal.isEmpty()) {
        std::lock_guard guard(lock_);
        status_ = TVeyExecutionStatusRec{false, 9, QStringLiteral("EJebHTTPRedirect"), refusal};
        return false;
    }
    if (to.host().compare(from.host(), Qt::CaseInsensitive) != 0 || to.port() != from.port())
        dropCredentials_ = true;
    url_ = to.toString();
    proxy_.SSL = url_.contains(QLatin1String("https://"));
    return true;
}

void TKibIndyCaller::Raise() {
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    throw Exception(status.ErrorMessage,
                    status.ErrorClass.isEmpty() ? QStringLiteral("Exception") : status.ErrorClass);
}

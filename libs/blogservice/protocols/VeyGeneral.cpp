#include "VeyGeneral.h"

#include "BrackelIntf.h"
#include "CodePage.h"
#include "Exception.h"
#include "JebErrorAnalyse.h"
#include "JebHTTPIntf.h"
#include "JebLibUtils.h"
#include "OskelleLog.h"

namespace {
constexpr uint8_t CancelledCode = 4;
}  // namespace

TVeyGeneral::TVeyGeneral() {
    // Until its first operation a client reads as "not succeeded".
    status_ = TVeyExecutionStatusRec{false, 0, {}, {}};
}

void TVeyGeneral::ResetStatus() {
    std::lock_guard guard(statusLock_);
    status_ = TVeyExecutionStatusRec{};
    statusRecorded_ = false;
    progressArmed_ = false;
}

void TVeyGeneral::SetAbortedNow() {
    std::lock_guard guard(statusLock_);
    SetAbortedStatus(status_);
    status_.ErrorMessage = QStringLiteral("Operation aborted");
}

void TVeyGeneral::SetStatusNow(const TVeyExecutionStatusRec& status) {
    std::lock_guard guard(statusLock_);
    status_ = status;
}

bool TVeyGeneral::IsAbortedStatus() const {
    std::lock_guard guard(statusLock_);
    return !status_.Success && status_.ErrorCode == CancelledCode;
}

void TVeyGeneral::Record(const QString& errorClass, const QString& message, uint8_t code) {
    std::lock_guard guard(statusLock_);
    if (!status_.Success && status_.ErrorCode == CancelledCode)
        return;
    if (statusRecorded_)
        return;
    statusRecorded_ = true;
    status_.Success = false;
    status_.ErrorClass = errorClass;
    status_.ErrorMessage = message;
    status_.ErrorCode = code;
}

void TVeyGeneral::SetServerError(const QString& message) {
    Record(QStringLiteral("EJebServerError"), message, TJebErrorAnalyse::AnalyseText(message, 97));
}

void TVeyGeneral::SetBadResponse(const QString& message) {
    Record(QStringLiteral("EJebServerError"), message, TJebErrorAnalyse::AnalyseText(message, 98));
}

bool TVeyGeneral::FilterError(const TVeyExecutionStatusRec&, const QString&, const QString&) {
    return false;
}
bool TVeyGeneral::FilterStatus(const TVeyExecutionStatusRec&, const QString&, const QString&) {
    return false;
}

void TVeyGeneral::SetError(const QString& errorClass, const QString& message) {
    Record(errorClass, message, TJebErrorAnalyse::AnalyseException(errorClass, message, 0));
}

void TVeyGeneral::SetErrorFromException(const std::exception& e) {
    SetError(ExceptionClassName(e), ExceptionMessage(e));
}

void TVeyGeneral::SetExecutionStatus(const TVeyExecutionStatusRec& status,
                                     const QString& errorClass, const QString& message) {
    if (IsAbortedStatus())
        return;
    if (FilterStatus(status, errorClass, message))
        return;
    if (status.Success) {
        // The request went well; the exception came from later work.
        SetError(errorClass, message);
        return;
    }
    std::lock_guard guard(statusLock_);
    if (statusRecorded_ || (!status_.Success && status_.ErrorCode == CancelledCode))
        return;
    statusRecorded_ = true;
    status_ = status;
}

void TVeyGeneral::ReportProgress(int32_t& percent) {
    const int32_t value = percent * progressScale_ / 100 + progressOffset_;
    if (progressArmed_)
        DoProgress(value);
    progressArmed_ = progressArmed_ || value <= 100;
}

void TVeyGeneral::DoProgress(int32_t percent) {
    int32_t value = std::min(percent, 100);
    if (onProgress_)
        onProgress_(value);
}

void TVeyGeneral::SetOnProgress(TVeyProgressEvent handler) {
    onProgress_ = std::move(handler);
    progressArmed_ = false;
}

void TVeyGeneral::SetProxyRec(const TVeyProxyRec& proxy) {
    hasExplicitProxy_ = true;
    explicitProxy_ = proxy;
}

void TVeyGeneral::SetProxy(bool useSSL, const TKibProxyRec& settings) {
    ResetStatus();
    hasExplicitProxy_ = false;
    explicitProxy_.Host.clear();
    activeProxy_.UseProxy = false;
    useSSL_ = false;
    progressScale_ = 100;
    progressOffset_ = 0;

    useSSL_ = useSSL;
    if (settings.UseProxy) {
        lastProxySettings_ = settings;
        activeProxy_.UseProxy = settings.UseProxy;
        activeProxy_.ProxyType = settings.ProxyType;
        if (settings.ProxyType == 0)
            activeProxy_.Proxy = useSSL ? settings.HTTPSProxy : settings.HTTPProxy;
        else if (settings.ProxyType <= 3)
            activeProxy_.Proxy = settings.SocksProxy;
        // A SOCKS choice must reach the HTTP caller as SOCKS.
        if (settings.ProxyType <= 3)
            proxyKind_ = settings.ProxyType;
        return;
    }
    if (hasExplicitProxy_) {
        activeProxy_ = TVeyUseProxyRec{true, 0, explicitProxy_};
    } else {
        activeProxy_.UseProxy = false;
        activeProxy_.Proxy.Host.clear();
        try {
            const IPtr<IVeyHTTPProxy> system = GetHTTPProxyIntf();
            if (useSSL)
                system->GetSystemHTTPSProxy(activeProxy_);
            else
                system->GetSystemHTTPProxy(activeProxy_);
        } catch (const std::exception& e) {
            qCDebug(lcOskelle) << "no system proxy, requests go direct:" << ExceptionMessage(e);
            activeProxy_ = TVeyUseProxyRec{};
        } catch (...) {
            qCWarning(lcOskelle) << "reading the system proxy failed; requests go direct";
            activeProxy_ = TVeyUseProxyRec{};
        }
    }
    if (activeProxy_.ProxyType <= 3)
        proxyKind_ = activeProxy_.ProxyType;
}

TJebProxyRec TVeyGeneral::HttpProxy(bool ssl) const {
    const TVeyUseProxyRec& active = ActiveProxy();
    TJebProxyRec proxy;
    if (active.UseProxy) {
        proxy.Host = active.Proxy.Host;
        proxy.Port = active.Proxy.Port;
        proxy.UserName = active.Proxy.Account.UserName;
        proxy.Password = active.Proxy.Account.Password;
        proxy.NeedAuthentication = active.Proxy.NeedAuthentication;
    }
    proxy.SSL = ssl;
    proxy.ProxyKind = ProxyKind();
    return proxy;
}

QString TVeyGeneral::URLEncodeParam(const QString& text, bool utf8) {
    const QByteArray bytes = utf8 ? text.toUtf8() : EncodeToCodePage(text);
    static const QByteArray kept = "@!$'()*-._";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            kept.contains(c))
            out += c;
        else if (c == ' ')
            out += '+';
        else
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return QString::fromLatin1(out);
}

QByteArray TVeyGeneral::EncodeText(const QString& text, uint8_t encoding) {
    return TJebLibUtils::StringToRawByEncoding(text, encoding);
}

QString TVeyGeneral::DecodeText(const QByteArray& bytes, uint8_t encoding) {
    return TJebLibUtils::RawToStringByEncoding(bytes, encoding);
}

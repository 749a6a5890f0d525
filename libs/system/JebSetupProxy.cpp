#include "JebSetupProxy.h"

#include "Exception.h"
#include "HolvaneLog.h"
#include "JebProxyIntf.h"
#include "JebSystemUtil.h"
#include "KibLibraryGetters.h"
#include "VeyGetProxy.h"

namespace {

// Set and cleared by the system manager on the thread that creates it.
std::unique_ptr<TVeyProxyBaseInfo> gProxyBaseInfo;

}  // namespace

TVeyProxyBaseInfo* ProcessProxyBaseInfo() {
    return gProxyBaseInfo.get();
}

void SetProcessProxyBaseInfo(std::unique_ptr<TVeyProxyBaseInfo> Info) {
    std::unique_ptr<TVeyProxyBaseInfo> old = std::exchange(gProxyBaseInfo, nullptr);
    try {
        old.reset();
    } catch (...) {
        // Releasing Brackel's objects may fail when Brackel is already gone.
        qCDebug(lcHolvane, "Releasing the proxy objects failed: %s",
                qPrintable(CurrentExceptionText()));
    }
    gProxyBaseInfo = std::move(Info);
}

TVeyProxyBaseInfo::TVeyProxyBaseInfo() {
    GetFTPProxy(ftpProxy_);
    GetHTTPProxy(httpProxy_);
    util_ = MakeInterfaced<TJebSystemUtil>();
}

TVeyProxyBaseInfo::~TVeyProxyBaseInfo() = default;

TVeyUseProxyRec TVeyProxyBaseInfo::FromUserProxy(const TVeyProxyInfoRec& Info) {
    TVeyUseProxyRec proxy;
    proxy.UseProxy = true;
    if (Info.ProxyType <= VeyProxyTypeSocks5)
        proxy.ProxyType = Info.ProxyType;
    proxy.Proxy.Host = Info.Host;
    proxy.Proxy.Port = Info.Port;
    proxy.Proxy.NeedAuthentication = Info.NeedAuthentication;
    proxy.Proxy.Account.UserName = Info.UserName;
    proxy.Proxy.Account.Password = Info.Password;
    return proxy;
}

TVeyUseProxyRec TVeyProxyBaseInfo::FromSystemSettings(uint8_t Protocol) {
    const IPtr<TVeyGetProxy> reader = MakeInterfaced<TVeyGetProxy>();
    TVeyUseProxyRec proxy;
    proxy.UseProxy = reader->IsProxyEnabled();
    if (!proxy.UseProxy)
        return proxy;
    const TVeyGetProxy::TEntry entry = Protocol == VeyProxyProtocolHTTPS ? TVeyGetProxy::HTTPS
                                       : Protocol == VeyProxyProtocolFTP ? TVeyGetProxy::FTP
                                                                         : TVeyGetProxy::HTTP;
    const TVeyUseProxyRec& own = reader->Entry(entry);
    if (!own.Proxy.Host.isEmpty()) {
        proxy.Proxy = own.Proxy;
        proxy.ProxyType = VeyProxyTypeHTTP;
    } else {
        proxy.Proxy = reader->Entry(TVeyGetProxy::Socks).Proxy;
        proxy.ProxyType = VeyProxyTypeSocks4;
    }
    return proxy;
}

void TVeyProxyBaseInfo::HandToBrackel(uint8_t Protocol, TVeyUseProxyRec Proxy) {
    const QString& host = Proxy.Proxy.Host;
    if (!host.isEmpty() && !host.contains(u'.')) {
        QString address;
        util_->ResolveHostAddress(host, address);
        if (!address.isEmpty())
            Proxy.Proxy.Host = address;
    }
    switch (Protocol) {
        case VeyProxyProtocolHTTP:
            httpProxy_->SetHTTPProxy(Proxy);
            break;
        case VeyProxyProtocolHTTPS:
            httpProxy_->SetHTTPSProxy(Proxy);
            break;
        case VeyProxyProtocolFTP:
            ftpProxy_->SetFTPProxy(Proxy);
            break;
        default:
            break;
    }
}

void TVeyProxyBaseInfo::ApplyProxy(uint8_t Protocol) noexcept {
    try {
        uint8_t mode = VeyProxyModeNone;
        TVeyProxyInfoRec info;
        if (onProxyChanged_)
            onProxyChanged_(Protocol, mode, info);
        switch (mode) {
            case VeyProxyModeNone:
                HandToBrackel(Protocol, TVeyUseProxyRec{});
                break;
            case VeyProxyModeSystem:
                HandToBrackel(Protocol, FromSystemSettings(Protocol));
                break;
            case VeyProxyModeUser:
                HandToBrackel(Protocol, FromUserProxy(info));
                break;
            default:
                // An unknown mode changes nothing.
                break;
        }
    } catch (...) {
        // The protocol keeps its previous setting in Brackel.
        qCWarning(lcHolvane, "Applying the proxy of protocol %d failed: %s", int(Protocol),
                  qPrintable(CurrentExceptionText()));
    }
}

TJebSetupProxy::TJebSetupProxy() = default;

TJebSetupProxy::~TJebSetupProxy() = default;

void TJebSetupProxy::SetOnProxyChanged(TVeyProxyChangedEvent Event) {
    if (TVeyProxyBaseInfo* info = ProcessProxyBaseInfo())
        info->SetOnProxyChanged(std::move(Event));
}

void TJebSetupProxy::ReadEntry(int Which, TVeyUseProxyRec& Proxy) {
    Proxy = {};
    if (!reader_ && !readFailed_) {
        try {
            reader_ = MakeInterfaced<TVeyGetProxy>();
        } catch (...) {
            // Malformed system settings read as no proxy at all.
            qCDebug(lcHolvane, "The system proxy settings cannot be read: %s",
                    qPrintable(CurrentExceptionText()));
            readFailed_ = true;
        }
    }
    if (reader_)
        Proxy = reader_->Entry(static_cast<TVeyGetProxy::TEntry>(Which));
}

void TJebSetupProxy::GetSystemFTPProxy(TVeyUseProxyRec& Proxy) {
    ReadEntry(TVeyGetProxy::FTP, Proxy);
}

void TJebSetupProxy::GetSystemHTTPProxy(TVeyUseProxyRec& Proxy) {
    ReadEntry(TVeyGetProxy::HTTP, Proxy);
}

void TJebSetupProxy::GetSystemHTTPSProxy(TVeyUseProxyRec& Proxy) {
    ReadEntry(TVeyGetProxy::HTTPS, Proxy);
}

void TJebSetupProxy::GetSystemSocksProxy(TVeyUseProxyRec& Proxy) {
    ReadEntry(TVeyGetProxy::Socks, Proxy);
}

void TJebSetupProxy::ApplyProxySettings(const TJovDBAuthenticateToken&) {
    ApplyProxySettings();
}

void TJebSetupProxy::ApplyProxySettings() {
    TVeyProxyBaseInfo* info = ProcessProxyBaseInfo();
    if (!info)
        return;
    info->ApplyProxy(VeyProxyProtocolHTTP);
    info->ApplyProxy(VeyProxyProtocolHTTPS);
    info->ApplyProxy(VeyProxyProtocolFTP);
}

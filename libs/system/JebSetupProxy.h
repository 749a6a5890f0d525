#pragma once

#include "JebSystemManagerIntf.h"

#include <memory>

struct IVeyHTTPProxy;
struct IVeyFTPProxy;
class TJebSystemUtil;
class TVeyGetProxy;

// Turns the host's proxy choice for a protocol into a proxy record and hands
// it to Brackel. One per process, owned by the system manager.
class TVeyProxyBaseInfo {
public:
    // Binds Brackel's HTTP and FTP proxies; raises the getter's error when
    // Brackel is not loaded.
    TVeyProxyBaseInfo();
    ~TVeyProxyBaseInfo();
    TVeyProxyBaseInfo(const TVeyProxyBaseInfo&) = delete;
    TVeyProxyBaseInfo& operator=(const TVeyProxyBaseInfo&) = delete;

    void SetOnProxyChanged(TVeyProxyChangedEvent Event) { onProxyChanged_ = std::move(Event); }
    // Never fails: on any error the protocol keeps its previous setting.
    void ApplyProxy(uint8_t Protocol) noexcept;

    [[nodiscard]] static TVeyUseProxyRec FromUserProxy(const TVeyProxyInfoRec& Info);
    [[nodiscard]] static TVeyUseProxyRec FromSystemSettings(uint8_t Protocol);
    void HandToBrackel(uint8_t Protocol, TVeyUseProxyRec Proxy);

private:
    IPtr<IVeyFTPProxy> ftpProxy_;
    IPtr<IVeyHTTPProxy> httpProxy_;
    IPtr<TJebSystemUtil> util_;
    TVeyProxyChangedEvent onProxyChanged_;
};

// The process's proxy settings object while a system manager exists.
[[nodiscard]] TVeyProxyBaseInfo* ProcessProxyBaseInfo();
void SetProcessProxyBaseInfo(std::unique_ptr<TVeyProxyBaseInfo> Info);

// What the host uses: the choice callback, the system settings (read on the
// first reading call and kept) and the application of the choice.
class TJebSetupProxy : public TInterfacedObjectOf<IJebSetupProxy> {
public:
    TJebSetupProxy();
    ~TJebSetupProxy() override;

    void SetOnProxyChanged(TVeyProxyChangedEvent Event) override;
    void GetSystemFTPProxy(TVeyUseProxyRec& Proxy) override;
    void GetSystemHTTPProxy(TVeyUseProxyRec& Proxy) override;
    void GetSystemHTTPSProxy(TVeyUseProxyRec& Proxy) override;
    void GetSystemSocksProxy(TVeyUseProxyRec& Proxy) override;
    void ApplyProxySettings(const TJovDBAuthenticateToken& Token) override;
    // HTTP, then HTTPS, then FTP.
    void ApplyProxySettings();

private:
    // Empty entries when the system settings cannot be read.
    void ReadEntry(int Which, TVeyUseProxyRec& Proxy);

    IPtr<TVeyGetProxy> reader_;
    bool readFailed_ = false;
};

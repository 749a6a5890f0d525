#pragma once

// The system manager of the system-service library: the proxy reader and
// set-up, and the version-update check.

#include "Interfaces.h"
#include "JebLibTypes.h"
#include "VeyProxyInfoRec.h"

#include <QString>
#include <cstdint>
#include <functional>

struct IJebManageClipboard;
struct TJovDBAuthenticateToken;

// The system's own proxy settings, read once when the object is created.
// In every entry UseProxy is the enabled flag and ProxyType is 0.
struct IVeyGetProxy : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{46E531C5-5835-434A-9B1C-5BCFC603D137}");

    [[nodiscard]] virtual bool IsProxyEnabled() = 0;
    virtual void GetHTTPProxy(TVeyUseProxyRec& Proxy) = 0;
    virtual void GetFTPProxy(TVeyUseProxyRec& Proxy) = 0;
    virtual void GetHTTPSProxy(TVeyUseProxyRec& Proxy) = 0;
    virtual void GetSocksProxy(TVeyUseProxyRec& Proxy) = 0;

protected:
    ~IVeyGetProxy() = default;
};

// Protocol codes of the choice callback.
constexpr uint8_t VeyProxyProtocolHTTP = 1;
constexpr uint8_t VeyProxyProtocolHTTPS = 2;
constexpr uint8_t VeyProxyProtocolFTP = 3;
// Mode codes of the choice callback.
constexpr uint8_t VeyProxyModeNone = 0;
constexpr uint8_t VeyProxyModeSystem = 1;
constexpr uint8_t VeyProxyModeUser = 2;

// (protocol, out mode, out the user's proxy)
using TVeyProxyChangedEvent =
    std::function<void(uint8_t Protocol, uint8_t& Mode, TVeyProxyInfoRec& Info)>;

struct IJebSetupProxy : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{038B46F5-0F48-4D77-9B2E-F920287F5FCB}");

    virtual void SetOnProxyChanged(TVeyProxyChangedEvent Event) = 0;
    virtual void GetSystemFTPProxy(TVeyUseProxyRec& Proxy) = 0;
    virtual void GetSystemHTTPProxy(TVeyUseProxyRec& Proxy) = 0;
    virtual void GetSystemHTTPSProxy(TVeyUseProxyRec& Proxy) = 0;
    virtual void GetSystemSocksProxy(TVeyUseProxyRec& Proxy) = 0;
    // HTTP, then HTTPS, then FTP; never fails. The token is not used.
    virtual void ApplyProxySettings(const TJovDBAuthenticateToken& Token) = 0;

protected:
    ~IJebSetupProxy() = default;
};

// The result of one version check; valid only during the callback.
struct TJovVersioinUpdateInfoRec {
    bool NewVersion = false;
    double Version = 0;
    QString VersionNo;
    QString NewMessage;  // every line followed by CR LF
    QString OldMessage;
    QString URL;  // only ever offered to the user to open
    QString DialogMessage;
    QString DialogActionYes;
    QString DialogActionNo;
    bool IsAutomatic = false;
    TVeyExecutionStatusRec Status;
};

// Runs on the download thread; the host marshals the result itself.
using TJovVersionCheckedEvent = std::function<void(const TJovVersioinUpdateInfoRec* Info)>;

struct IJebSMVersionProcess : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{761B0F90-9C4E-4BFE-AC83-C25A5107634C}");

    virtual void SetVersionFileURL(const QString& Address) = 0;
    virtual void SetOnVersionChecked(TJovVersionCheckedEvent Event) = 0;
    // Interval: max(Interval, 24) x 3,600,000 / 24 ms between checks; the
    // first check starts at once. Runs on a thread with an event loop.
    virtual void StartAutoCheck(const QString& Address, int32_t Interval, double CurrentVersion,
                                int32_t Kept) = 0;
    virtual void CheckNow(const QString& Address, double CurrentVersion) = 0;

protected:
    ~IJebSMVersionProcess() = default;
};

struct IJebSystemManager : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{3825A2F5-82B8-43F4-804D-6D5245DDAD23}");

    [[nodiscard]] virtual bool GetSubSystemFlag() = 0;
    virtual void GetClipboardManager(IPtr<IJebManageClipboard>& Manager) = 0;
    virtual void GetSetupProxy(IPtr<IJebSetupProxy>& Setup) = 0;
    virtual void GetVersionProcess(IPtr<IJebSMVersionProcess>& Process) = 0;

protected:
    ~IJebSystemManager() = default;
};

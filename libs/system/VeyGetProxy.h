#pragma once

#include "JebSystemManagerIntf.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// What the system says about its proxy, in the shape of the Internet
// options' "ProxyEnable" and "ProxyServer" values: on this platform taken
// from the proxy environment, else from the desktop's settings.
struct TVeySystemProxySettings {
    bool HasEnable = false;  // "ProxyEnable" exists
    bool Enabled = false;
    QString Server;  // "host:port" or "http=host:port;https=...;..."
    // Credentials of environment addresses by protocol prefix ("http").
    QHash<QString, TVeyAccountAuthenticationRec> Accounts;
    QString Bypass;  // no_proxy; kept, but Brackel's records carry no list
};

// Runs a program without a shell; nothing when it cannot run or fails.
using TVeyRunCommand =
    std::function<std::optional<QString>(const QString& Program, const QStringList& Args)>;

// http_proxy, https_proxy, ftp_proxy and no_proxy (lower case first, then
// upper case). HasEnable only when at least one proxy is set.
[[nodiscard]] TVeySystemProxySettings ReadEnvironmentProxySettings();
// The desktop's proxy settings through "gsettings", only when the command
// exists; false when there is nothing to read.
bool ReadDesktopProxySettings(const TVeyRunCommand& Run, TVeySystemProxySettings& Settings);
// The environment, else the desktop.
[[nodiscard]] TVeySystemProxySettings ReadSystemProxySettings();

// The reader of every new TVeyGetProxy; empty restores ReadSystemProxySettings.
void SetSystemProxyReader(std::function<TVeySystemProxySettings()> Reader);

// Reads the system's proxy settings once, at creation. A piece without a
// port or with a port that is not a decimal number raises EConvertError.
class TVeyGetProxy : public TInterfacedObjectOf<IVeyGetProxy> {
public:
    enum TEntry { HTTP, FTP, HTTPS, Gopher, Socks, EntryCount };

    TVeyGetProxy();
    explicit TVeyGetProxy(const TVeySystemProxySettings& Settings);

    bool IsProxyEnabled() override { return enabled_; }
    void GetHTTPProxy(TVeyUseProxyRec& Proxy) override { Proxy = entries_[HTTP]; }
    void GetFTPProxy(TVeyUseProxyRec& Proxy) override { Proxy = entries_[FTP]; }
    void GetHTTPSProxy(TVeyUseProxyRec& Proxy) override { Proxy = entries_[HTTPS]; }
    void GetSocksProxy(TVeyUseProxyRec& Proxy) override { Proxy = entries_[Socks]; }

    [[nodiscard]] const TVeyUseProxyRec& Entry(TEntry Which) const { return entries_[Which]; }
    [[nodiscard]] const QString& Bypass() const { return bypass_; }

private:
    void Read(const TVeySystemProxySettings& Settings);

    bool enabled_ = false;
    std::array<TVeyUseProxyRec, EntryCount> entries_{};
    QString bypass_;
};

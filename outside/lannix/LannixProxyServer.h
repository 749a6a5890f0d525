#pragma once

#include "LannixDomain.h"
#include "LannixProxyServerIntf.h"

// One choice per protocol: the use kind in the options "USEHTTP", "USEHTTPS"
// and "USEFTP", the proxy itself in a row of JEB_VKD_PROXY_SERVER with the
// fixed ids -1, -2 and -3 (the generator counts up, so they never meet).
// The password is stored enciphered with the pass key.
class TLannixProxyServer : public TInterfacedObjectOf<IVeyDBTaskProxyServer>,
                           private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    enum class Protocol { HTTP, HTTPS, FTP };

    void GetHTTPProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                      TJovExecResultRec& Result) override;
    void GetHTTPSProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                       TJovExecResultRec& Result) override;
    void GetFTPProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy, TJovExecResultRec& Result) override;
    void SetHTTPProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) override;
    void SetHTTPSProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) override;
    void SetFTPProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) override;

private:
    void Get(Protocol protocol, uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
             TJovExecResultRec& Result);
    void Set(Protocol protocol, uint8_t UseKind, const TVeyProxyInfoRec& Proxy);
};

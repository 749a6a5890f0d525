#pragma once

// The proxy-server domain of the database task layer: one choice each for
// HTTP, HTTPS and FTP connections.

#include "LannixIntf.h"
#include "VeyProxyInfoRec.h"

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct IVeyDBTaskProxyServer : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5E39E4C6-12CD-473B-9228-649675E21B89}");

    virtual void GetHTTPProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                              TJovExecResultRec& Result) = 0;
    virtual void GetHTTPSProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                               TJovExecResultRec& Result) = 0;
    virtual void GetFTPProxy(uint8_t& UseKind, TVeyProxyInfoRec& Proxy,
                             TJovExecResultRec& Result) = 0;
    // No result: a store that fails keeps the previous choice.
    virtual void SetHTTPProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) = 0;
    virtual void SetHTTPSProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) = 0;
    virtual void SetFTPProxy(uint8_t UseKind, const TVeyProxyInfoRec& Proxy) = 0;

protected:
    ~IVeyDBTaskProxyServer() = default;
};

#pragma once

// The process-wide proxy choice of the internet-service library, one record
// per protocol; the last record given is used by every later connection.

#include "Interfaces.h"
#include "JebLibTypes.h"

// Any thread: the choice is process-wide and read by every later connection; no events. Nothing
// raises.
struct IVeyHTTPProxy : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{1BB93477-6513-41DF-9E9B-FA1319CD64AF}");

    virtual void SetHTTPProxy(const TVeyUseProxyRec& proxy) = 0;
    virtual void SetHTTPSProxy(const TVeyUseProxyRec& proxy) = 0;
    virtual void GetSystemHTTPProxy(TVeyUseProxyRec& proxy) = 0;
    virtual void GetSystemHTTPSProxy(TVeyUseProxyRec& proxy) = 0;

protected:
    ~IVeyHTTPProxy() = default;
};

struct IVeyFTPProxy : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{E5360C61-C177-4695-8D87-E1791D0FB27B}");

    virtual void SetFTPProxy(const TVeyUseProxyRec& proxy) = 0;
    virtual void GetSystemFTPProxy(TVeyUseProxyRec& proxy) = 0;

protected:
    ~IVeyFTPProxy() = default;
};

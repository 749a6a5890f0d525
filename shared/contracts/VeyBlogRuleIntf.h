#pragma once

// The blog rule reader: what a host is and through which API each operation
// goes. Built-in hosts and kinds (above 0) come from Gistrel, custom ones
// from Lannix. No cache; any thread; nothing raises: a failure leaves the
// answer as far as it was filled (rules all zero, host with only its id).

#include "JebLibTypes.h"
#include "VeyHostRec.h"

struct TVeyMicroBlogInfoRec {
    int32_t ServiceId = 0;
    QString Text1;
    QString Text2;
    int32_t Number = 0;
    int32_t Flag = 0;
    // The account's proxy; the rule reader leaves it off.
    TKibProxyRec Proxy;
};

struct IVeyBlogRule : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{42715D56-D60E-42B3-BFBF-3881B20A5060}");

    virtual void GetRuleVector(int32_t hostKind, TVeyRuleVector& rules) = 0;
    virtual void GetHostRule(int32_t hostId, TVeyHostInfoRec& info) = 0;
    virtual void GetHostRuleByAPILink(int32_t hostId, const QString& apiLink,
                                      TVeyHostInfoRec& info) = 0;
    virtual void GetPingRule(int32_t hostId, TVeyPingHostInfoRec& rule) = 0;
    virtual void GetMicroBlogInfo(int32_t serviceId, TVeyMicroBlogInfoRec& info) = 0;

protected:
    ~IVeyBlogRule() = default;
};

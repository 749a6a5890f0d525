#pragma once

// The custom-host and custom-rule domains of the database task layer: blog
// hosts and rule sets that an endpoint test or a discovery found. Ids of
// both go out negative (above 0 is a built-in host or kind, 0 none). Any
// thread; failures are in the result record and leave ids 0.

#include "LannixIntf.h"

struct TJovAPILinkRec {
    int32_t Ordinal = 0;
    QString Host;
    QString Path;
    int32_t Port = 80;
    uint8_t SSL = 0;
};
using TJovAPILinkArray = QList<TJovAPILinkRec>;

struct TJovCustomHostAPILinkRec {
    int32_t CustomHostId = 0;  // 0 for a new host
    int32_t BlogType = 0;      // the host kind: a rule set id (below 0) or a built-in kind
    int32_t EngineId = 0;
    TJovAPILinkArray APILinks;
};

// One rule: the API variant of one operation (1 to 65).
struct TJovBlogRuleRec {
    int32_t Operation = 0;
    int32_t Variant = 0;
};
using TJovBlogRuleArray = QList<TJovBlogRuleRec>;

struct ILannixCustomHost : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{6C2E51A8-3F0B-4D7C-9A1E-52B7D04C8E31}");

    // The stored host with this endpoint (host and path without regard to
    // case); both outputs 0 when there is none.
    virtual void FindCustomHost(const TJovAPILinkRec& Link, int32_t& CustomHostId,
                                int32_t& BlogType, TJovExecResultRec& Result) = 0;
    virtual void GetCustomHostLink(int32_t CustomHostId, TJovCustomHostAPILinkRec& Host,
                                   TJovExecResultRec& Result) = 0;
    // Stores a new host (id 0) or replaces one; the stored id, 0 when
    // nothing was stored.
    virtual int32_t SaveCustomHost(const TJovCustomHostAPILinkRec& Host,
                                   TJovExecResultRec& Result) = 0;

protected:
    ~ILannixCustomHost() = default;
};

struct ILannixCustomRules : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{A41D7E93-0C6B-4F25-8B3E-7D19E6F2A058}");

    virtual void GetRuleSet(int32_t BlogType, TJovBlogRuleArray& Rules,
                            TJovExecResultRec& Result) = 0;
    // The new rule set's id (the blog type of its hosts), 0 when not stored.
    virtual int32_t AddRuleSet(const TJovBlogRuleArray& Rules, TJovExecResultRec& Result) = 0;

protected:
    ~ILannixCustomRules() = default;
};

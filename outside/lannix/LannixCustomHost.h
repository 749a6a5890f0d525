#pragma once

#include "LannixCustomHostIntf.h"
#include "LannixDomain.h"

// A custom host is a row of JEB_VKD_BLOG_CUSTOM_HOST (its blog type in the
// rule-set column, its engine in CUPID) with its endpoints in
// JEB_VKD_BLOG_CUSTOM_APILINK; the tables' generators count down, so every
// id is negative.
class TLannixCustomHost : public TInterfacedObjectOf<ILannixCustomHost>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void FindCustomHost(const TJovAPILinkRec& Link, int32_t& CustomHostId, int32_t& BlogType,
                        TJovExecResultRec& Result) override;
    void GetCustomHostLink(int32_t CustomHostId, TJovCustomHostAPILinkRec& Host,
                           TJovExecResultRec& Result) override;
    int32_t SaveCustomHost(const TJovCustomHostAPILinkRec& Host,
                           TJovExecResultRec& Result) override;
};

// A rule set is a row of JEB_VKD_BLOG_RULESET with one row of
// JEB_VKD_BLOG_RULE per operation (CID the operation, FID the variant).
class TLannixCustomRules : public TInterfacedObjectOf<ILannixCustomRules>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void GetRuleSet(int32_t BlogType, TJovBlogRuleArray& Rules, TJovExecResultRec& Result) override;
    int32_t AddRuleSet(const TJovBlogRuleArray& Rules, TJovExecResultRec& Result) override;
};

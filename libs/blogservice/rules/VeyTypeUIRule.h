#pragma once

// The blog rule reader. Built-in hosts and kinds come from Gistrel; custom
// ones (0 and below) from the database layer that the rule manager binds,
// with no data while there is none. Nothing is cached and nothing raises.

#include "GistrelIntf.h"
#include "VeyBlogRuleIntf.h"
#include "VeyRuleManagerIntf.h"

struct ILannix;

// The library-wide database layer of custom hosts and kinds; the rule
// manager sets it when it starts and clears it when it goes.
void SetRuleReaderLannix(IPtr<ILannix> lannix);
[[nodiscard]] IPtr<ILannix> RuleReaderLannix();

class TVeyBlogRule : public TInterfacedObjectOf<IVeyBlogRule> {
public:
    // Binds Gistrel through its getter; without it every query is no data.
    TVeyBlogRule();
    explicit TVeyBlogRule(IPtr<IGistrel> gistrel);

    void GetRuleVector(int32_t hostKind, TVeyRuleVector& rules) override;
    void GetHostRule(int32_t hostId, TVeyHostInfoRec& info) override;
    void GetHostRuleByAPILink(int32_t hostId, const QString& apiLink,
                              TVeyHostInfoRec& info) override;
    void GetPingRule(int32_t hostId, TVeyPingHostInfoRec& rule) override;
    void GetMicroBlogInfo(int32_t serviceId, TVeyMicroBlogInfoRec& info) override;

    void GetHostInfo(int32_t hostId, TVeyHostInfoRec& info);
    void GetHostInfoByAPILink(int32_t hostId, const QString& apiLink, TVeyHostInfoRec& info);
    // Per operation 1-65 (index n - 1): the codes in order of preference,
    // after a leading 0.
    void GetRulePriorities(QList<TVeyIntegerArray>& priorities);
    void GetApiInfoByAddress(const QString& address, uint8_t& result, TVeyApiInfoArray& apis);
    void GetApiInfoByAddressEx(const QString& address, const QString& text2,
                               TVeyApiInfoArray& apis);
    void GetSupportedHosts(TVeySupportedHostArray& hosts);
    bool GetHostAttribute(int32_t hostId, TKibHostSpecAttrInfoRec& attribute);
    // The test picture (Harrowin's picture of kind 1) saved in a new
    // temporary folder of its own; the caller removes the folder.
    void GetTestImage(QString& name, QString& text, TVeyExecutionStatusRec& status,
                      QString& filePath);

private:
    void GetCustomHostInfo(int32_t hostId, TVeyHostInfoRec& info);
    void GetCustomRuleVector(int32_t hostKind, TVeyRuleVector& rules);
    void FillRules(TVeyHostInfoRec& info);
    static void AppendApis(const TVeySupportedHostInfoArray& hosts, TVeyApiInfoArray& apis);

    IPtr<IGistrel> gistrel_;
};

#pragma once

// The blog rule reader. Built-in hosts and kinds come from Gistrel; custom
// ones (0 and below) answer with no data until the database layer serves
// them. Nothing is cached and nothing raises.

#include "GistrelIntf.h"
#include "VeyBlogRuleIntf.h"

struct TVeyApiInfoRec {
    uint8_t HostClass = 0;
    int32_t HostKind = 0;
    int32_t LinkValue = 0;
    QString ApiName;
    QString ApiHost;
    QString ApiPath;
    int32_t ApiPort = 0;
    bool ApiSSL = false;
    QString HostText;
    int32_t EngineNumber = 0;
};
using TVeyApiInfoArray = QList<TVeyApiInfoRec>;

struct TVeySupportedHostRec {
    uint8_t HostClass = 0;
    QString Name;
    QString Text1;
    QString Text2;
    uint8_t Flag = 0;
    QString LastText;
};
using TVeySupportedHostArray = QList<TVeySupportedHostRec>;

// Answers of GetApiInfoByAddress.
constexpr uint8_t VeyApiInfoFound = 3;
constexpr uint8_t VeyApiInfoNoHost = 132;
constexpr uint8_t VeyApiInfoPostAddress = 133;
constexpr uint8_t VeyApiInfoMicroBlogAddress = 134;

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

private:
    void FillRules(TVeyHostInfoRec& info);
    static void AppendApis(const TVeySupportedHostInfoArray& hosts, TVeyApiInfoArray& apis);

    IPtr<IGistrel> gistrel_;
};

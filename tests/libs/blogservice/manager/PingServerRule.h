#pragma once

// Ping servers by id for the blog information's rules: each listed id on a
// port of 127.0.0.1; an id not listed is unknown, as to the real rules.

#include "VeyBlogRuleIntf.h"

#include <QHash>

class TPingServerRule final : public TInterfacedObjectOf<IVeyBlogRule> {
public:
    explicit TPingServerRule(QHash<int32_t, int> ports) : ports_(std::move(ports)) {}
    void GetRuleVector(int32_t, TVeyRuleVector&) override {}
    void GetHostRule(int32_t, TVeyHostInfoRec&) override {}
    void GetHostRuleByAPILink(int32_t, const QString&, TVeyHostInfoRec&) override {}
    // Like the rules, an unknown id leaves the record as it is.
    void GetPingRule(int32_t id, TVeyPingHostInfoRec& rule) override {
        if (!ports_.contains(id))
            return;
        rule.PingHostId = id;
        rule.Name = QStringLiteral("server %1").arg(id);
        rule.PingHostName = QStringLiteral("127.0.0.1");
        rule.PingPath = QStringLiteral("/RPC2");
        rule.PingPort = ports_.value(id);
    }
    void GetMicroBlogInfo(int32_t, TVeyMicroBlogInfoRec&) override {}

private:
    QHash<int32_t, int> ports_;
};

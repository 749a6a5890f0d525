// Custom hosts and rule sets on a real store.
#include "LannixCustomHostIntf.h"
#include "LannixSignedInStore.h"

namespace {

// Takes the host and rule-set interfaces from root_ before each test. If either is null, the fatal
// assertion in SetUp keeps the test body from running, so the tests use both without checking.
class LannixCustomHost : public LannixSignedInStore {
protected:
    void SetUp() override {
        // The base set-up has to come first, because root_ is used right after it.
        LannixSignedInStore::SetUp();
        ILannixCustomHost* hosts = nullptr;
        root_->GetCustomHost(&hosts);
        hosts_ = IPtr<ILannixCustomHost>::Attach(hosts);
        ILannixCustomRules* rules = nullptr;
        root_->GetCustomRules(&rules);
        rules_ = IPtr<ILannixCustomRules>::Attach(rules);
        ASSERT_TRUE(hosts_);
        ASSERT_TRUE(rules_);
    }

    IPtr<ILannixCustomHost> hosts_;
    IPtr<ILannixCustomRules> rules_;
};

TEST_F(LannixCustomHost, StoredHostIsFoundByItsEndpointWithANegativeId) {
    TJovExecResultRec result;
    // The host goes in with id 0 and mixed case. The lookup below asks for "blog.example" and must
    // still find it, so host names match regardless of case.
    const int32_t id = hosts_->SaveCustomHost(
        {0, 2001, 1, {{1, QStringLiteral("Blog.Example"), QStringLiteral("/xmlrpc.php"), 8080, 0}}},
        result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_LT(id, 0);

    int32_t found = 0;
    int32_t type = 0;
    hosts_->FindCustomHost(
        {0, QStringLiteral("blog.example"), QStringLiteral("/xmlrpc.php"), 8080, 0}, found, type,
        result);
    EXPECT_EQ(found, id);
    EXPECT_EQ(type, 2001);

    // Port and SSL are part of the endpoint.
    for (const TJovAPILinkRec& other :
         {TJovAPILinkRec{0, QStringLiteral("blog.example"), QStringLiteral("/xmlrpc.php"), 80, 0},
          TJovAPILinkRec{0, QStringLiteral("blog.example"), QStringLiteral("/xmlrpc.php"), 8080, 1},
          TJovAPILinkRec{0, QStringLiteral("blog.example"), QStringLiteral("/other.php"), 8080,
                         0}}) {
        // Found and type still hold the values of the hit above, so the zeros also show that a
        // miss overwrites both outputs.
        hosts_->FindCustomHost(other, found, type, result);
        EXPECT_EQ(found, 0);
        EXPECT_EQ(type, 0);
    }

    TJovCustomHostAPILinkRec host;
    hosts_->GetCustomHostLink(id, host, result);
    EXPECT_EQ(host.CustomHostId, id);
    EXPECT_EQ(host.BlogType, 2001);
    EXPECT_EQ(host.EngineId, 1);
    ASSERT_EQ(host.APILinks.size(), 1);
    // The stored spelling is kept: only the comparison ignores case, not the saved text.
    EXPECT_EQ(host.APILinks[0].Host, QStringLiteral("Blog.Example"));
    EXPECT_EQ(host.APILinks[0].Port, 8080);
}

TEST_F(LannixCustomHost, SecondHostWithTheSameEndpointIsRefusedAndNothingIsLeft) {
    TJovExecResultRec result;
    const TJovCustomHostAPILinkRec host{
        0, 2001, 1, {{1, QStringLiteral("a.example"), QStringLiteral("/x"), 80, 0}}};
    ASSERT_LT(hosts_->SaveCustomHost(host, result), 0);
    // The record is const and still has id 0, so this is a second new host and not an edit of the
    // first. The refusal gives id 0 and an error, and the host table stays at one row.
    EXPECT_EQ(hosts_->SaveCustomHost(host, result), 0);
    EXPECT_NE(result.Result, 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_BLOG_CUSTOM_HOST")), 1);
}

TEST_F(LannixCustomHost, RuleSetKeepsItsPairsInOrder) {
    TJovExecResultRec result;
    const TJovBlogRuleArray rules{{1, 401}, {3, 24}, {35, 108}};
    const int32_t first = rules_->AddRuleSet(rules, result);
    const int32_t second = rules_->AddRuleSet({{1, 1}}, result);
    EXPECT_LT(first, 0);
    // Ids of rule sets run downwards from zero, so a later set has the smaller id.
    EXPECT_LT(second, first);

    TJovBlogRuleArray read;
    rules_->GetRuleSet(first, read, result);
    ASSERT_EQ(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].Operation, rules[i].Operation);
        EXPECT_EQ(read[i].Variant, rules[i].Variant);
    }
    // The array still holds the three pairs just read, so an empty result shows that an unknown id
    // clears it.
    rules_->GetRuleSet(-999, read, result);
    EXPECT_TRUE(read.isEmpty());
}

TEST(LannixCustomHostSignedOut, RootWithoutStoreHandsOutNil) {
    auto root = MakeInterfaced<TLannix>();
    // The pointers start at a non-null dummy that is never dereferenced. A getter that left its
    // output untouched would fail the comparison with nullptr.
    ILannixCustomHost* hosts = reinterpret_cast<ILannixCustomHost*>(1);
    root->GetCustomHost(&hosts);
    EXPECT_EQ(hosts, nullptr);
    ILannixCustomRules* rules = reinterpret_cast<ILannixCustomRules*>(1);
    root->GetCustomRules(&rules);
    EXPECT_EQ(rules, nullptr);
}

}  // namespace

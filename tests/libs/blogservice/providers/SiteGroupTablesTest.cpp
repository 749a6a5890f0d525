// The DedeCMS and Discuz group in the built-in tables and the front, and the
// bench's exchanges that a client sends side by side.

#include "GistrelTables.h"
#include "Support.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteProviders.h"

using namespace providers_test;

namespace {

TEST(SiteGroupTables, EveryOperationOfTheGroupGoesToTheSiteConversions) {
    TGistrel tables;
    QString error;
    const struct {
        int32_t hostId;  // 0: the engine's kind itself
        int32_t kind;
    } rows[] = {{0, 2033}, {4001, 9401}, {4002, 9401}, {4003, 9401}, {8014, 9401}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hostId);
        if (row.hostId != 0) {
            TVeySupportedHostInfoArray hosts;
            ASSERT_TRUE(tables.GetHostById(row.hostId, hosts, error)) << Std(error);
            EXPECT_EQ(hosts.first().HostKind, row.kind);
        }
        TVeyResRuleArray rules;
        ASSERT_TRUE(tables.GetHostRules(row.kind, rules, error)) << Std(error);
        std::map<int, int32_t> byOperation;
        for (const TVeyResRuleRec& rule : rules)
            byOperation[rule.Operation] = rule.Code;
        EXPECT_EQ(byOperation,
                  (std::map<int, int32_t>{{VeyOp::GetBlogLists, VeyApi::CBAGetUsersBlogs},
                                          {VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
                                          {VeyOp::NewPost, VeyApi::CBANewPost},
                                          {VeyOp::EditPost, VeyApi::CBAEditPost},
                                          {VeyOp::DeletePost, VeyApi::CBADeletePost},
                                          {VeyOp::GetPost, VeyApi::CBAGetPost},
                                          {VeyOp::GetBlogListCategories, VeyApi::CBAGetCategories},
                                          {VeyOp::UploadMedia, VeyApi::CBANewMediaObject},
                                          {VeyOp::NewCategory, VeyApi::CBANewCategory}}));
    }
    TVeySupportedBlogEngineInfoArray engines;
    ASSERT_TRUE(tables.GetSupportedBlogEngines(engines, error));
    const auto dede = std::find_if(engines.begin(), engines.end(),
                                   [](const auto& e) { return e.BlogType == 2033; });
    ASSERT_NE(dede, engines.end());
    EXPECT_EQ(Std(dede->Name), "DedeCMS");
    EXPECT_EQ(Std(dede->Text2), "..domainpath../dede/");
}

TEST(SiteGroupTables, TheFrontMakesTheGroupsProviders) {
    RegisterSiteProviders();
    // A custom host of the engine's kind, and each forum by its host id.
    for (const auto& [hostId, kind] : std::vector<std::pair<int32_t, int32_t>>{
             {-7, 2033}, {4001, 9401}, {4002, 9401}, {4003, 9401}, {8014, 9401}}) {
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(hostId, kind);
        EXPECT_TRUE(provider) << hostId;
    }
}

TEST(SiteReplayOrder, ExchangesMarkedAnyOrderMayComeInAnyOrderAndOthersMayNot) {
    for (const bool anyOrder : {true, false}) {
        SCOPED_TRACE(anyOrder ? "any order" : "in order");
        const IPtr<IJebHTTPSettings> settings = Settings();
        TSiteReplay bench(*settings, {{"site", kSite}});
        for (const char* target : {"/a", "/b"}) {
            TReplayExchange e = Get("site", target, target);
            e.AnyOrder = anyOrder;
            bench.Expect(e);
        }
        QByteArray reply;
        for (const char* target : {"/b", "/a"})
            (void)NewCaller()->GetText(Q(kSite + target), reply);
        EXPECT_EQ(bench.Verdict().empty(), anyOrder) << bench.Verdict();
        EXPECT_EQ(bench.Used(), anyOrder ? 2u : 1u);
    }
}

}  // namespace

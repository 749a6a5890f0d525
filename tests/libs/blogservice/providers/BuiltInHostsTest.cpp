// The built-in hosts reach their providers the way a back-up does: the
// host's rules from the built-in tables, the mapper, the site conversions,
// the front and the provider, over the bench.

#include "GistrelTables.h"
#include "Support.h"
#include "VeyBlogApiMapper.h"
#include "VeySiteProviders.h"

using namespace providers_test;

namespace {

// A lookup that fails or finds nothing returns the record as constructed; the id and kind are
// filled in once the table has answered with at least one host.
TVeyHostRec BuiltInHost(int32_t hostId) {
    TGistrel tables;
    TVeySupportedHostInfoArray hosts;
    QString error;
    TVeyHostRec host;
    if (!tables.GetHostById(hostId, hosts, error) || hosts.isEmpty())
        return host;
    host.HostId = hostId;
    host.HostKind = hosts.first().HostKind;
    TVeyResRuleArray rules;
    // Rules are looked up by the host's kind, not its id, so hosts of one kind share them. If this
    // lookup fails, the record comes back with id and kind but no rules.
    if (tables.GetHostRules(host.HostKind, rules, error))
        for (const TVeyResRuleRec& rule : rules)
            host.SetRule(rule.Operation, rule.Code);
    return host;
}

TEST(BuiltInHosts, RouteTheSiteOperationsToTheirConversions) {
    const struct {
        int32_t host;
        int op;
        int32_t code;
    } rows[] = {{78, VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
                {78, VeyOp::GetPost, VeyApi::CBAGetPost},
                {12, VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
                {10003, VeyOp::GetPost, VeyApi::CBAGetPost},
                {1, VeyOp::UploadMedia, VeyApi::CBANewMediaObject},
                {10001, VeyOp::UploadMedia, VeyApi::CBANewMediaObject}};
    for (const auto& row : rows)
        EXPECT_EQ(BuiltInHost(row.host).Rule(row.op), row.code) << row.host << " " << row.op;
}

TEST(BuiltInHosts, ACsdnBlogIsBackedUpThroughTheMapper) {
    RegisterSiteProviders();
    const IPtr<IJebHTTPSettings> settings = Settings();
    TSiteReplay bench(*settings, {{"csdn", Host(VeyProviderRole::CSDNBlog)}});
    std::string list = "<html><body>";
    // Two articles: i = 0 gives /jane/archive/2009/01/01/500.aspx and i = 1 gives
    // /jane/archive/2009/01/02/501.aspx. The first address is the one the post page is scripted
    // under.
    for (int i = 0; i < 2; ++i)
        list += "<div class=\"user_article\"><a href=\"/jane/archive/2009/01/0" +
                std::to_string(i + 1) + "/50" + std::to_string(i) + ".aspx\">p</a></div>";
    TReplayExchange recent = Get("csdn", "/jane/", list + "</body></html>");
    recent.Charset = "GBK";
    // The title is the bare text after the image, and the body is what stands in the blogstory
    // block. The script and the share block sit inside it as noise: the expected body is the one
    // paragraph.
    TReplayExchange post = Get("csdn", "/jane/archive/2009/01/01/500.aspx",
                               "<div class=\"user_article\"><img src=\"/t.gif\">第一篇"
                               "<div class=\"blogstory\"><script>s()</script><p>正文</p>"
                               "<div class=\"share\">1234</div></div><p class=\"articalinfo\">"
                               "2009-01-01 08:00:00</p></div>");
    post.Charset = "GBK";
    // The list comes before the post because the second call takes its id and address from the
    // first call's result.
    bench.Expect({recent, post});

    TVeyHostRec host = BuiltInHost(78);
    host.UserName = QStringLiteral("jane");
    const IPtr<TVeyBlogApiMapper> mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUIGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("jane");
    // Ten are asked for but the list holds two, so a short list has to end without an error.
    request.Count = 10;
    TVeyUIGetRecentPostsResultRec recentResult;
    mapper->GetRecentPosts(request, 0, recentResult, 0);
    ASSERT_TRUE(recentResult.Status.Success) << Std(recentResult.Status.ErrorMessage);
    ASSERT_EQ(recentResult.Items.size(), 2);
    EXPECT_EQ(Std(recentResult.Items[0].PostId), "500");

    TVeyUIGetPostInfoRec one;
    one.BlogId = QStringLiteral("jane");
    one.PostId = recentResult.Items[0].PostId;
    // Link is preferred and Permalink fills in when it is empty, so the second request has an
    // address whichever of the two was filled.
    one.Permalink = recentResult.Items[0].Link.isEmpty() ? recentResult.Items[0].Permalink
                                                         : recentResult.Items[0].Link;
    TVeyUIGetPostResultRec postResult;
    mapper->GetPost(one, 0, postResult, 0);
    ASSERT_TRUE(postResult.Status.Success) << Std(postResult.Status.ErrorMessage);
    EXPECT_EQ(Std(postResult.Title), "第一篇");
    EXPECT_EQ(Std(postResult.Description), "<p>正文</p>");
    EXPECT_EQ(bench.Verdict(), "");
}

}  // namespace

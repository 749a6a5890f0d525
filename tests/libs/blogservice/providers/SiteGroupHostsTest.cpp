// The HeXun, IFeng, TianYa and CNFOL hosts reach their providers: by the
// front's registry, and from the built-in tables through the mapper.

#include "GistrelTables.h"
#include "SiteGroupSupport.h"
#include "VeyBlogApiMapper.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"
#include "VeySiteProviders.h"

namespace site_group_hosts_test {

using namespace providers_test;
using namespace site_group_test;

TVeyHostRec GroupHost(int32_t hostId) {
    TGistrel tables;
    TVeySupportedHostInfoArray hosts;
    QString error;
    TVeyHostRec host;
    if (!tables.GetHostById(hostId, hosts, error) || hosts.isEmpty())
        return host;
    host.HostId = hostId;
    host.HostKind = hosts.first().HostKind;
    TVeyResRuleArray rules;
    if (tables.GetHostRules(host.HostKind, rules, error))
        for (const TVeyResRuleRec& rule : rules)
            host.SetRule(rule.Operation, rule.Code);
    return host;
}

TEST(SiteGroupHosts, EachHostHasItsProviderAndSendsEveryOperationToTheSiteConversions) {
    RegisterSiteProviders();
    const struct {
        int32_t host;
        uint8_t id;
    } providers[] = {{3015, 7}, {3018, 9}, {3007, 8}, {8001, 14}};
    const struct {
        int op;
        int32_t code;
    } rules[] = {{VeyOp::GetBlogLists, VeyApi::CBAGetUsersBlogs},
                 {VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
                 {VeyOp::NewPost, VeyApi::CBANewPost},
                 {VeyOp::EditPost, VeyApi::CBAEditPost},
                 {VeyOp::DeletePost, VeyApi::CBADeletePost},
                 {VeyOp::GetPost, VeyApi::CBAGetPost},
                 {VeyOp::GetBlogListCategories, VeyApi::CBAGetCategories},
                 {VeyOp::UploadMedia, VeyApi::CBANewMediaObject},
                 {VeyOp::NewCategory, VeyApi::CBANewCategory}};
    for (const auto& p : providers) {
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(p.host, 0);
        ASSERT_TRUE(provider) << p.host;
        EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), p.id) << p.host;
        const TVeyHostRec host = GroupHost(p.host);
        for (const auto& r : rules)
            EXPECT_EQ(host.Rule(r.op), r.code) << p.host << " " << r.op;
    }
}

TEST(SiteGroupHosts, AHeXunBlogIsBackedUpThroughTheMapper) {
    RegisterSiteProviders();
    TFixedEnvironment clock;
    const IPtr<IJebHTTPSettings> settings = Settings();
    const std::string blog = "http://jane.blog.hexun.com";
    TSiteReplay bench(*settings, {{"login", Host(VeyProviderRole::HeXunLogin)},
                                  {"home", Host(VeyProviderRole::HeXunHome)},
                                  {"blog", blog}});
    const QString password = FreshPassword();
    TReplayExchange home = Get("home", "/myhome.html",
                               "<div class=\"login fri\"><a "
                               "href=\"http://home.hexun.com/myhome.html?id=jane\">x</a></div>");
    TReplayExchange list =
        Get("blog", "/",
            "<span class=\"ArticleTitleText\"><a href=\"" + blog + "/900_d.html\">一</a></span>");
    TReplayExchange form;
    form.Role = "login";
    form.Method = "POST";
    form.Target = "/login.aspx";
    bench.Expect({form, home, Get("blog", "/", ""), list});

    TVeyHostRec host = GroupHost(3015);
    host.UserName = QStringLiteral("jane");
    host.Password = password;
    const IPtr<TVeyBlogApiMapper> mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUIGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.Count = 10;
    TVeyUIGetRecentPostsResultRec result;
    mapper->GetRecentPosts(request, 0, result, 0);
    ASSERT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    ASSERT_EQ(result.Items.size(), 1);
    EXPECT_EQ(Std(result.Items[0].PostId), "900");
    EXPECT_EQ(bench.Verdict(), "");
}

}  // namespace site_group_hosts_test

// Hosts 3001 and 3002 reach their providers the way publishing does: the
// built-in tables, the mapper, the site conversions, the front, the bench.

#include "GistrelTables.h"
#include "SinaBaiduSupport.h"
#include "VeyBlogApiMapper.h"
#include "VeyCustomBlogAPI.h"
#include "VeySinaBaiduHosts.h"
#include "VeySiteProviders.h"

using namespace providers_test;
namespace Role = VeyProviderRole;

namespace {

TVeyHostRec TableHost(int32_t hostId) {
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

TEST(SinaBaiduHosts, EveryBlogOperationGoesToTheSiteConversions) {
    RegisterSiteProviders();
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
    const struct {
        int32_t hostId;
        uint8_t providerId;
        const char* address;
    } hosts[] = {{3001, 1, "http://blog.sina.com.cn/jane"}, {3002, 3, "http://hi.baidu.com/jane"}};
    for (const auto& [hostId, providerId, address] : hosts) {
        // A user's blog address names its host.
        TGistrel tables;
        TVeySupportedHostInfoArray found;
        QString error;
        ASSERT_TRUE(tables.GetHostByAddress(QString::fromLatin1(address), found, error)) << address;
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found.first().HostId, hostId);
        ASSERT_FALSE(found.first().Links.isEmpty());
        EXPECT_EQ(found.first().Links.first().LinkValue, hostId);
        const TVeyHostRec host = TableHost(hostId);
        for (const auto& rule : rules)
            EXPECT_EQ(host.Rule(rule.op), rule.code) << hostId << " " << rule.op;
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(hostId, 0);
        ASSERT_TRUE(provider) << hostId;
        EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), providerId);
    }
}

TEST(SinaBaiduHosts, ASinaPostIsPublishedThroughTheMapper) {
    RegisterSiteProviders();
    TRecordedWaits waits;
    const IPtr<IJebHTTPSettings> settings = Settings();
    TSiteReplay bench(*settings, {{"secure", Host(Role::SinaLoginSecure)},
                                  {"blog", Host(Role::SinaBlog)},
                                  {"control", Host(Role::SinaControl)}});
    TReplayExchange post;
    post.Role = "control";
    post.Method = "POST";
    post.Target = "/admin/article/article_post.php";
    post.Body = "{\"code\":\"A00006\",\"data\":\"4a5b6c7d0100abc1\"}";
    bench.Expect(
        {Get("secure", "/signup/signin.php?entry=blog"),
         [] {
             TReplayExchange e;
             e.Role = "secure";
             e.Method = "POST";
             e.Target = "/sso/login.php?client=ssologin.js(v1.4.2)";
             e.Body = "({\"retcode\":0,\"uid\":\"1234567\"})";
             return e;
         }(),
         Get("blog", "/u/1234567", "<p>home</p>"),
         Get("control", "/admin/article/article_add.php", "<input name=\"vtoken\" value=\"v\">"),
         post});
    TVeyHostRec host = TableHost(3001);
    host.UserName = QStringLiteral("jane@example.com");
    host.Password = FreshSinaBaiduPassword();
    const IPtr<TVeyBlogApiMapper> mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUINewPostInfoRec request;
    request.BlogId = QStringLiteral("1234567");
    request.Title = QStringLiteral("茶");
    request.Content = QStringLiteral("<p>正文</p>");
    TVeyUINewPostResultRec result;
    mapper->NewPost(request, 0, result, 0);
    ASSERT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "4a5b6c7d0100abc1");
    EXPECT_EQ(Std(result.Permalink), Host(Role::SinaBlog) + "/s/blog_4a5b6c7d0100abc1.html");
    const std::string body = bench.Requests().back().Body;
    EXPECT_NE(body.find("blog_title=%e8%8c%b6"), std::string::npos) << body;
    EXPECT_NE(body.find("blog_body=%3cp%3e%e6%ad%a3%e6%96%87%3c%2fp%3e"), std::string::npos)
        << body;
    EXPECT_EQ(bench.Verdict(), "");
}

}  // namespace

// The JRJ, BabyTree and KaiXin001 hosts reach their providers: by the front's
// registry, and from the built-in tables with every operation routed.

#include "GistrelTables.h"
#include "SiteGroupSupport.h"
#include "VeyBlogApiMapper.h"
#include "VeyCustomBlogAPI.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"
#include "VeySiteProviders.h"

namespace jbk_hosts_test {

using namespace providers_test;

TVeyHostRec JbkGroupHost(int32_t hostId) {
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

TEST(JbkGroupHosts, EachHostHasItsProviderAndSendsEveryOperationToTheSiteConversions) {
    RegisterSiteProviders();
    const struct {
        int32_t host;
        uint8_t id;
    } providers[] = {{3021, 20}, {3020, 19}, {8004, 17}};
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
        auto& parser = dynamic_cast<TVeyCommonParser&>(*provider);
        EXPECT_EQ(parser.ProviderId(), p.id) << p.host;
        const TVeyHostRec host = JbkGroupHost(p.host);
        for (const auto& r : rules)
            EXPECT_EQ(host.Rule(r.op), r.code) << p.host << " " << r.op;
    }
}

TEST(JbkGroupHosts, EveryRoleHasABuiltInAddress) {
    for (const char* role :
         {VeyProviderRole::BabyTreeMain, VeyProviderRole::BabyTreeHome,
          VeyProviderRole::BabyTreeUpload, VeyProviderRole::BabyTreeStatic,
          VeyProviderRole::KaiXin001Main, VeyProviderRole::KaiXin001Security,
          VeyProviderRole::KaiXin001Static, VeyProviderRole::JRJSignOn, VeyProviderRole::JRJMember,
          VeyProviderRole::JRJBlog, VeyProviderRole::JRJUpload, VeyProviderRole::JRJPicture})
        EXPECT_TRUE(DefaultProviderHost(role).startsWith(QLatin1String("http"))) << role;
}

}  // namespace jbk_hosts_test

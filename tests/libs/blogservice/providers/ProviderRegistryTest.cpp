// The rows the site providers register: every built-in host served by one
// class, every host role with one default, and the front making each.

#include "Support.h"
#include "VeyCustomBlogAPI.h"
#include "VeyProviderHosts.h"
#include "VeySiteProviders.h"
#include "VeySiteRegistration.h"

#include <map>
#include <set>

using namespace providers_test;

namespace {

// The built-in hosts that a site provider serves.
constexpr int32_t kBuiltInHosts[] = {
    1,    10001, 12,   10003, 67,   78,   3001, 3002, 3003, 3004, 3005, 3007, 3014, 3015, 3016,
    3017, 3018,  3019, 3020,  3021, 3022, 3023, 3024, 3025, 3026, 3027, 3028, 3029, 4001, 4002,
    4003, 8001,  8002, 8003,  8004, 8005, 8006, 8007, 8008, 8009, 8010, 8011, 8012, 8013, 8014,
};
// The DedeCMS engine: its custom hosts have a provider without a built-in one.
constexpr int32_t kDedeCmsKind = 2033;

TEST(ProviderRegistry, EachBuiltInHostIsServedByExactlyOneRow) {
    std::map<int32_t, int> rowsOfHost;
    std::map<int32_t, int> rowsOfKind;
    for (const TVeySiteProviderRow* row : SiteProviderRows()) {
        for (const int32_t hostId : row->HostIds)
            ++rowsOfHost[hostId];
        if (row->HostKind != 0)
            ++rowsOfKind[row->HostKind];
    }
    for (const int32_t hostId : kBuiltInHosts)
        EXPECT_EQ(rowsOfHost[hostId], 1) << "host " << hostId;
    EXPECT_EQ(rowsOfHost.size(), std::size(kBuiltInHosts)) << "a row names a host not built in";
    EXPECT_EQ(rowsOfKind, (std::map<int32_t, int>{{kDedeCmsKind, 1}}));
}

TEST(ProviderRegistry, TheFrontMakesEachRowsClassForEachOfItsHosts) {
    RegisterSiteProviders();
    std::set<std::string> classes;
    for (const TVeySiteProviderRow* row : SiteProviderRows()) {
        ASSERT_TRUE(row->ClassName);
        EXPECT_TRUE(classes.insert(row->ClassName).second) << row->ClassName << " twice";
        for (const int32_t hostId : row->HostIds) {
            EXPECT_EQ(Std(TVeyCustomBlogAPI::ProviderClassName(hostId, 0)), row->ClassName);
            EXPECT_TRUE(TVeyCustomBlogAPI::NewProvider(hostId, 0)) << hostId;
        }
    }
    EXPECT_EQ(Std(TVeyCustomBlogAPI::ProviderClassName(-3, kDedeCmsKind)), "TKibDEDECMSClass");
    EXPECT_TRUE(TVeyCustomBlogAPI::NewProvider(-3, kDedeCmsKind));
}

TEST(ProviderRegistry, EachHostRoleHasOneDefault) {
    std::set<std::string> roles;
    for (const TVeySiteProviderRow* row : SiteProviderRows())
        for (const TProviderHostDefault& host : row->Hosts) {
            EXPECT_TRUE(roles.insert(host.Role).second) << host.Role << " twice";
            EXPECT_EQ(Std(DefaultProviderHost(host.Role)), host.Host) << host.Role;
        }
    EXPECT_TRUE(roles.count(VeyProviderRole::CSDNBlog));
    EXPECT_TRUE(DefaultProviderHost("No.Such.Role").isEmpty());
}

}  // namespace

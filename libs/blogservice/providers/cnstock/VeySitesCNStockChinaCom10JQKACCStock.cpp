/*
 * Registers the four stock community providers under their class names and hands out the default
 * addresses of their hosts. The two functions do not depend on each other: one fills the registry,
 * the other only shows a constant table.
 */
#include "VeySiteGroups.h"

#include "Kib10JQKAClass.h"
#include "KibCCStockClass.h"
#include "KibCNStockClass.h"
#include "KibChinaComClass.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteRegistration.h"

namespace {

// Scheme and host without a trailing slash, as the header asks.
constexpr TProviderHostDefault kCNStockChinaCom10JQKACCStockHosts[] = {
    {VeyProviderRole::CNStockPortal, "http://www.cnstock.com"},
    {VeyProviderRole::CNStockPassport, "http://passport.cnstock.com"},
    {VeyProviderRole::CNStockBlog, "http://blog.cnstock.com"},
    {VeyProviderRole::ChinaComBlog, "http://blog.china.com"},
    {VeyProviderRole::TenJQKAPassport, "http://upass.10jqka.com.cn"},
    {VeyProviderRole::TenJQKABlog, "http://blog.10jqka.com.cn"},
    {VeyProviderRole::TenJQKAPost, "http://post.blog.10jqka.com.cn"},
    {VeyProviderRole::TenJQKAPortal, "http://www.10jqka.com.cn"},
    {VeyProviderRole::CCStockPassport, "http://passport.ccstock.cn"},
    {VeyProviderRole::CCStockBlog, "http://blog.ccstock.cn"},
};

}  // namespace

void RegisterCNStockChinaCom10JQKACCStockProviders() {
    RegisterSiteProviderClass<TKibCNStockClass>("TKibCNStockClass");
    RegisterSiteProviderClass<TKibChinaComClass>("TKibChinaComClass");
    RegisterSiteProviderClass<TKib10JQKAClass>("TKib10JQKAClass");
    RegisterSiteProviderClass<TKibCCStockClass>("TKibCCStockClass");
}

// The span points into a constant table that lives as long as the program, so a caller may keep
// it.
std::span<const TProviderHostDefault> CNStockChinaCom10JQKACCStockHostDefaults() {
    return kCNStockChinaCom10JQKACCStockHosts;
}

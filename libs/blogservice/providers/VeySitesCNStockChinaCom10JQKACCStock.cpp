#include "VeySiteGroups.h"

#include "KibCNStockClass.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kCNStockChinaCom10JQKACCStockHosts[] = {
    {VeyProviderRole::CNStockPortal, "http://www.cnstock.com"},
    {VeyProviderRole::CNStockPassport, "http://passport.cnstock.com"},
    {VeyProviderRole::CNStockBlog, "http://blog.cnstock.com"},
};

}  // namespace

void RegisterCNStockChinaCom10JQKACCStockProviders() {
    RegisterSiteProviderClass<TKibCNStockClass>("TKibCNStockClass");
}

std::span<const TProviderHostDefault> CNStockChinaCom10JQKACCStockHostDefaults() {
    return kCNStockChinaCom10JQKACCStockHosts;
}

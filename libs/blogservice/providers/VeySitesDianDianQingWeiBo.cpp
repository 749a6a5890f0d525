#include "VeySiteGroups.h"

#include "KibDianDianClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyDianDianQingWeiBoHosts.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kDianDianQingWeiBoHosts[] = {
    {VeyProviderRole::DianDianMain, "http://www.diandian.com"},
    {VeyProviderRole::DianDianDomain, "diandian.com"},
    {VeyProviderRole::DianDianStatic, "http://s.libdd.com"},
};

}  // namespace

void RegisterDianDianQingWeiBoProviders() {
    RegisterSiteProviderClass<TKibDianDianClass>("TKibDianDianClass");
}

std::span<const TProviderHostDefault> DianDianQingWeiBoHostDefaults() {
    return kDianDianQingWeiBoHosts;
}

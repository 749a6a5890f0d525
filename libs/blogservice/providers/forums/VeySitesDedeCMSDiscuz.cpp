#include "KibDEDECMSClass.h"
#include "KibDiscuzClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteGroups.h"
#include "VeySiteRegistration.h"

namespace {

// The forums' addresses; the fourth forum has none until the user sets it.
constexpr TProviderHostDefault kForumHosts[] = {
    {VeyProviderRole::LidroidForum, "http://bbs.lidroid.com"},
    {VeyProviderRole::FuLingForum, "http://bbs.fuling.com"},
    {VeyProviderRole::HFTogoForum, "http://www.hftogo.com"},
    {VeyProviderRole::DiscuzForum, ""},
};

}  // namespace

void RegisterDedeCMSDiscuzProviders() {
    RegisterSiteProviderClass<TKibDEDECMSClass>("TKibDEDECMSClass");
    for (int i = 0; i < kDiscuzVariantCount; ++i) {
        const TKibDiscuzVariant& variant = DiscuzVariants()[i];
        TVeyCustomBlogAPI::RegisterProvider(variant.HostId, [&variant] {
            return IPtr<IVeyCBACommon>(
                static_cast<IVeyCBACommon*>(MakeInterfaced<TKibDiscuzClass>(variant).get()));
        });
    }
}

std::span<const TProviderHostDefault> DedeCMSDiscuzHostDefaults() {
    return kForumHosts;
}

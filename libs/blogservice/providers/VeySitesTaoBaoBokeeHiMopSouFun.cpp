#include "VeySiteGroups.h"

#include "KibBokeeClass.h"
#include "VeyBlogTaoBaoClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteRegistration.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

namespace {

constexpr TProviderHostDefault kTaoBaoBokeeHiMopSouFunHosts[] = {
    {VeyProviderRole::TaoBaoLogin, "https://login.taobao.com"},
    {VeyProviderRole::TaoBaoBlog, "http://jianghu.taobao.com"},
    {VeyProviderRole::TaoBaoCaptcha, "http://comment.taobao.com"},
    {VeyProviderRole::TaoBaoHome, "http://www.taobao.com"},
    {VeyProviderRole::TaoBaoIcon, "http://www.taobao.com"},
    {VeyProviderRole::BokeeHost, "http://www.bokee.net"},
};

}  // namespace

void RegisterTaoBaoBokeeHiMopSouFunProviders() {
    RegisterSiteProviderClass<TVeyBlogTaoBaoClass>("TVeyBlogTaoBaoClass");
    RegisterSiteProviderClass<TKibBokeeClass>("TKibBokeeClass");
}

std::span<const TProviderHostDefault> TaoBaoBokeeHiMopSouFunHostDefaults() {
    return kTaoBaoBokeeHiMopSouFunHosts;
}

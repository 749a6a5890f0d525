#include "VeySiteGroups.h"

#include "KibBokeeClass.h"
#include "KibSouFunClass.h"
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
    {VeyProviderRole::SouFunBlog, "http://blog.soufun.com"},
    {VeyProviderRole::SouFunUpload, "http://upload.soufun.com"},
    {VeyProviderRole::SouFunIcon, "http://www.soufun.com"},
};

}  // namespace

void RegisterTaoBaoBokeeHiMopSouFunProviders() {
    RegisterSiteProviderClass<TVeyBlogTaoBaoClass>("TVeyBlogTaoBaoClass");
    RegisterSiteProviderClass<TKibBokeeClass>("TKibBokeeClass");
    RegisterSiteProviderClass<TKibSouFunClass>("TKibSouFunClass");
}

std::span<const TProviderHostDefault> TaoBaoBokeeHiMopSouFunHostDefaults() {
    return kTaoBaoBokeeHiMopSouFunHosts;
}

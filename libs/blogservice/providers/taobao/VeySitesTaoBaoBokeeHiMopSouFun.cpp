#include "VeySiteGroups.h"

#include "KibBokeeClass.h"
#include "KibHiMopClass.h"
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
    {VeyProviderRole::HiMopHi, "http://hi.mop.com"},
    {VeyProviderRole::HiMopLogin, "http://passport.mop.com"},
    {VeyProviderRole::HiMopHome, "http://home.hi.mop.com"},
    {VeyProviderRole::HiMopBlog, "http://blog.hi.mop.com"},
    {VeyProviderRole::HiMopUpload, "http://upload.hi.mop.com"},
    {VeyProviderRole::HiMopIcon, "http://hi.mop.com"},
    {VeyProviderRole::SouFunBlog, "http://blog.soufun.com"},
    {VeyProviderRole::SouFunUpload, "http://upload.soufun.com"},
    {VeyProviderRole::SouFunIcon, "http://www.soufun.com"},
};

}  // namespace

void RegisterTaoBaoBokeeHiMopSouFunProviders() {
    RegisterSiteProviderClass<TVeyBlogTaoBaoClass>("TVeyBlogTaoBaoClass");
    RegisterSiteProviderClass<TKibBokeeClass>("TKibBokeeClass");
    RegisterSiteProviderClass<TKibHiMopClass>("TKibHiMopClass");
    RegisterSiteProviderClass<TKibSouFunClass>("TKibSouFunClass");
}

std::span<const TProviderHostDefault> TaoBaoBokeeHiMopSouFunHostDefaults() {
    return kTaoBaoBokeeHiMopSouFunHosts;
}

#include "VeySiteGroups.h"

#include "VeyBabyTreeClass.h"
#include "VeyBlogJRJClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"
#include "VeyKaiXin001Class.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kJRJBabyTreeKaiXin001Hosts[] = {
    {VeyProviderRole::JRJSignOn, "https://sso.jrj.com.cn"},
    {VeyProviderRole::JRJMember, "http://i.jrj.com.cn"},
    {VeyProviderRole::JRJBlog, "http://blog.jrj.com.cn"},
    {VeyProviderRole::JRJUpload, "http://upload.jrj.com.cn"},
    {VeyProviderRole::JRJPicture, "http://pic.jrj.com.cn"},
    {VeyProviderRole::BabyTreeMain, "http://www.babytree.com"},
    {VeyProviderRole::BabyTreeHome, "http://home.babytree.com"},
    {VeyProviderRole::BabyTreeUpload, "http://upload.babytree.com"},
    {VeyProviderRole::BabyTreeStatic, "http://static.babytree.com"},
    {VeyProviderRole::KaiXin001Main, "http://www.kaixin001.com"},
    {VeyProviderRole::KaiXin001Security, "https://security.kaixin001.com"},
    {VeyProviderRole::KaiXin001Static, "http://img.kaixin001.com.cn"},
};

}  // namespace

void RegisterJRJBabyTreeKaiXin001Providers() {
    RegisterSiteProviderClass<TKibBlogJRJClass>("TKibBlogJRJClass");
    RegisterSiteProviderClass<TKibBabyTreeClass>("TKibBabyTreeClass");
    RegisterSiteProviderClass<TKibKaiXin001Class>("TKibKaiXin001Class");
}

std::span<const TProviderHostDefault> JRJBabyTreeKaiXin001HostDefaults() {
    return kJRJBabyTreeKaiXin001Hosts;
}

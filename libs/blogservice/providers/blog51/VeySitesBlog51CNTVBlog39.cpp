#include "VeySiteGroups.h"

#include "KibBlog39Class.h"
#include "KibBlog51Class.h"
#include "KibBlogCNTVClass.h"
#include "VeyBlog51CNTVBlog39Hosts.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kBlog51CNTVBlog39Hosts[] = {
    {VeyProviderRole::Blog51Portal, "http://www.51.com"},
    {VeyProviderRole::Blog51Passport, "http://passport.51.com"},
    {VeyProviderRole::Blog51Member, "http://my.51.com"},
    {VeyProviderRole::Blog51Home, "http://home.51.com"},
    {VeyProviderRole::Blog51Diary, "http://diary.51.com"},
    {VeyProviderRole::Blog51Photo, "http://photo.51.com"},
    {VeyProviderRole::CNTVPassport, "http://passport.cntv.cn"},
    {VeyProviderRole::CNTVBlog, "http://blog.cntv.cn"},
    {VeyProviderRole::CNTVMember, "http://my.cntv.cn"},
    {VeyProviderRole::Blog39Passport, "http://passport.39.net"},
    {VeyProviderRole::Blog39Blog, "http://blog.39.net"},
};

}  // namespace

void RegisterBlog51CNTVBlog39Providers() {
    RegisterSiteProviderClass<TKibBlog51Class>("TKibBlog51Class");
    RegisterSiteProviderClass<TKibBlogCNTVClass>("TKibBlogCNTVClass");
    RegisterSiteProviderClass<TKibBlog39Class>("TKibBlog39Class");
}

std::span<const TProviderHostDefault> Blog51CNTVBlog39HostDefaults() {
    return kBlog51CNTVBlog39Hosts;
}

#include "VeyBaiDuBlogClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeySinaBaiduHosts.h"
#include "VeySinaBlogClass.h"
#include "VeySiteGroups.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kSinaBaiduHosts[] = {
    {VeyProviderRole::SinaLogin, "http://login.sina.com.cn"},
    {VeyProviderRole::SinaLoginSecure, "https://login.sina.com.cn"},
    {VeyProviderRole::SinaBlog, "http://blog.sina.com.cn"},
    {VeyProviderRole::SinaControl, "http://control.blog.sina.com.cn"},
    {VeyProviderRole::SinaCategory, "http://blogcnf.sinajs.cn"},
    {VeyProviderRole::SinaUpload, "http://upload.photo.sina.com.cn"},
    {VeyProviderRole::SinaPicture, "http://static.photo.sina.com.cn"},
    {VeyProviderRole::SinaNumberedPicture, "http://s%1.sinaimg.cn"},
    {VeyProviderRole::BaiDuBlog, "http://hi.baidu.com"},
    {VeyProviderRole::BaiDuPassport, "https://passport.baidu.com"},
    {VeyProviderRole::BaiDuUpload, "http://upload.hi.baidu.com"},
    {VeyProviderRole::BaiDuPhoto, "http://hiphotos.baidu.com"},
    {VeyProviderRole::BaiDuStatic, "http://img.baidu.com"},
    {VeyProviderRole::BaiDuCookieDomain, ".baidu.com"},
    {VeyProviderRole::BaiDuPublicSpace, "http://hi.baidu.com/baidu"},
    {VeyProviderRole::BaiDuAlbum, "lumivo"},
};

}  // namespace

void RegisterSinaBaiduProviders() {
    RegisterSiteProviderClass<TVeySinaBlogClass>("TVeySinaBlogClass");
    RegisterSiteProviderClass<TVeyBaiDuBlogClass>("TVeyBaiDuBlogClass");
}

std::span<const TProviderHostDefault> SinaBaiduHostDefaults() {
    return kSinaBaiduHosts;
}

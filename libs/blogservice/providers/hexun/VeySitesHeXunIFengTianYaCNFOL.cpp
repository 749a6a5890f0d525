#include "VeySiteGroups.h"

#include "VeyBlogHeXunClass.h"
#include "VeyBlogIFengClass.h"
#include "VeyBlogTianYaClass.h"
#include "VeyCNFOLClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kHeXunIFengTianYaCNFOLHosts[] = {
    {VeyProviderRole::HeXunLogin, "http://reg.hexun.com"},
    {VeyProviderRole::HeXunHome, "http://home.hexun.com"},
    {VeyProviderRole::HeXunPost, "http://post.blog.hexun.com"},
    {VeyProviderRole::HeXunPhoto, "http://photo.hexun.com"},
    {VeyProviderRole::HeXunBlogDomain, "blog.hexun.com"},
    {VeyProviderRole::IFengBlog, "http://blog.ifeng.com"},
    {VeyProviderRole::TianYaPassport, "http://passport.tianya.cn"},
    {VeyProviderRole::TianYaBlog, "http://blog.tianya.cn"},
    {VeyProviderRole::TianYaPersonal, "http://my.tianya.cn"},
    {VeyProviderRole::TianYaPhoto, "http://photo.tianya.cn"},
    {VeyProviderRole::TianYaImageCode, "http://code.tianya.cn"},
    {VeyProviderRole::TianYaAlbumCaption, "Blog pictures"},
    {VeyProviderRole::CNFOLPassport, "http://passport.cnfol.com"},
    {VeyProviderRole::CNFOLBlog, "http://blog.cnfol.com"},
    {VeyProviderRole::CNFOLUploadResult, "upload.cnfol.com"},
};

}  // namespace

void RegisterHeXunIFengTianYaCNFOLProviders() {
    RegisterSiteProviderClass<TVeyBlogHeXunClass>("TVeyBlogHeXunClass");
    RegisterSiteProviderClass<TVeyBlogIFengClass>("TVeyBlogIFengClass");
    RegisterSiteProviderClass<TVeyBlogTianYaClass>("TVeyBlogTianYaClass");
    RegisterSiteProviderClass<TVeyCNFOLClass>("TVeyCNFOLClass");
}

std::span<const TProviderHostDefault> HeXunIFengTianYaCNFOLHostDefaults() {
    return kHeXunIFengTianYaCNFOLHosts;
}

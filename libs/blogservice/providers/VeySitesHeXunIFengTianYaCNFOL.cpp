#include "VeySiteGroups.h"

#include "VeyBlogHeXunClass.h"
#include "VeyBlogIFengClass.h"
#include "VeyBlogTianYaClass.h"
#include "VeyCNFOLClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"

namespace {

template <class T>
void RegisterHeXunGroupClass(const char* className) {
    TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(className), [] {
        return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
    });
}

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
    RegisterHeXunGroupClass<TVeyBlogHeXunClass>("TVeyBlogHeXunClass");
    RegisterHeXunGroupClass<TVeyBlogIFengClass>("TVeyBlogIFengClass");
    RegisterHeXunGroupClass<TVeyBlogTianYaClass>("TVeyBlogTianYaClass");
    RegisterHeXunGroupClass<TVeyCNFOLClass>("TVeyCNFOLClass");
}

std::span<const TProviderHostDefault> HeXunIFengTianYaCNFOLHostDefaults() {
    return kHeXunIFengTianYaCNFOLHosts;
}

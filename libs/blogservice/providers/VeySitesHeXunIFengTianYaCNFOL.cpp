#include "VeySiteGroups.h"

#include "VeyBlogHeXunClass.h"
#include "VeyBlogIFengClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"

namespace {

template <class T>
void RegisterGroupClass(const char* className) {
    TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(className), [] {
        return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
    });
}

constexpr TProviderHostDefault kGroupHosts[] = {
    {VeyProviderRole::HeXunLogin, "http://reg.hexun.com"},
    {VeyProviderRole::HeXunHome, "http://home.hexun.com"},
    {VeyProviderRole::HeXunPost, "http://post.blog.hexun.com"},
    {VeyProviderRole::HeXunPhoto, "http://photo.hexun.com"},
    {VeyProviderRole::HeXunBlogDomain, "blog.hexun.com"},
    {VeyProviderRole::IFengBlog, "http://blog.ifeng.com"},
};

}  // namespace

void RegisterHeXunIFengTianYaCNFOLProviders() {
    RegisterGroupClass<TVeyBlogHeXunClass>("TVeyBlogHeXunClass");
    RegisterGroupClass<TVeyBlogIFengClass>("TVeyBlogIFengClass");
}

std::span<const TProviderHostDefault> HeXunIFengTianYaCNFOLHostDefaults() {
    return kGroupHosts;
}

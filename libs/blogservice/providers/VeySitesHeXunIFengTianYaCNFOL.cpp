#include "VeySiteGroups.h"

#include "VeyBlogHeXunClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"

namespace {

template <class T>
void Register(const char* className) {
    TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(className), [] {
        return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
    });
}

constexpr TProviderHostDefault kHosts[] = {
    {VeyProviderRole::HeXunLogin, "http://reg.hexun.com"},
    {VeyProviderRole::HeXunHome, "http://home.hexun.com"},
    {VeyProviderRole::HeXunPost, "http://post.blog.hexun.com"},
    {VeyProviderRole::HeXunPhoto, "http://photo.hexun.com"},
    {VeyProviderRole::HeXunBlogDomain, "blog.hexun.com"},
};

}  // namespace

void RegisterHeXunIFengTianYaCNFOLProviders() {
    Register<TVeyBlogHeXunClass>("TVeyBlogHeXunClass");
}

std::span<const TProviderHostDefault> HeXunIFengTianYaCNFOLHostDefaults() {
    return kHosts;
}

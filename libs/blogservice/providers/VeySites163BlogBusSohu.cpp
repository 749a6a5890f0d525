#include "JebBlog163Class.h"
#include "VeyBlogBusClass.h"
#include "VeyBlogSohuClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHosts163BlogBusSohu.h"
#include "VeySiteGroups.h"

namespace {

template <class T>
void Register163Group(const char* className) {
    TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(className), [] {
        return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
    });
}

constexpr TProviderHostDefault k163BlogBusSohuHosts[] = {
    {VeyRole163::Blog, "http://blog.163.com"},
    {VeyRole163::Account, "https://reg.163.com"},
    {VeyRole163::Api, "http://api.blog.163.com"},
    {VeyRole163::Domain163, "163.com"},
    {VeyRole163::Domain126, "126.com"},
    {VeyRole163::DomainYeah, "yeah.net"},
    {VeyRole163::DomainPopo, "popo.163.com"},
    {VeyRoleBlogBus::Passport, "http://passport.blogbus.com"},
    {VeyRoleBlogBus::Main, "http://www.blogbus.com"},
    {VeyRoleBlogBus::App, "http://app.blogbus.com"},
    {VeyRoleBlogBus::Admin, "http://blog.blogbus.com"},
    {VeyRoleBlogBus::Files, "http://files.blogbus.com"},
    {VeyRoleSohu::Passport, "http://passport.sohu.com"},
    {VeyRoleSohu::Blog, "http://blog.sohu.com"},
    {VeyRoleSohu::Upload, "http://upload.blog.sohu.com"},
    {VeyRoleSohu::ServiceDomain, "blog.sohu.com"},
    {VeyRoleSohu::MailDomain, "sohu.com"},
};

}  // namespace

void Register163BlogBusSohuProviders() {
    Register163Group<TJebBlog163Class>("TJebBlog163Class");
    Register163Group<TVeyBlogBusClass>("TVeyBlogBusClass");
    Register163Group<TVeyBlogSohuClass>("TVeyBlogSohuClass");
}

std::span<const TProviderHostDefault> HostDefaults163BlogBusSohu() {
    return k163BlogBusSohuHosts;
}

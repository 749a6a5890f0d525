#include "JebBlog163Class.h"
#include "VeyBlogBusClass.h"
#include "VeyBlogSohuClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHosts163BlogBusSohu.h"
#include "VeySiteGroups.h"
#include "VeySiteRegistration.h"

namespace {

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
    RegisterSiteProviderClass<TJebBlog163Class>("TJebBlog163Class");
    RegisterSiteProviderClass<TVeyBlogBusClass>("TVeyBlogBusClass");
    RegisterSiteProviderClass<TVeyBlogSohuClass>("TVeyBlogSohuClass");
}

std::span<const TProviderHostDefault> HostDefaults163BlogBusSohu() {
    return k163BlogBusSohuHosts;
}

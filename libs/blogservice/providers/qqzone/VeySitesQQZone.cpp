/*
 * Registers the QQ Zone provider class under its name and hands out the default value of each host
 * role the provider uses.
 */
#include "VeySiteGroups.h"

#include "VeyBlogQQZoneClass.h"
#include "VeyQQZoneHosts.h"
#include "VeySiteRegistration.h"

namespace {

// A new role needs both a name in VeyQQZoneHosts.h and a row here. The addresses end without a
// slash, as that header asks, and the guard key row is plain text.
constexpr TProviderHostDefault kQQZoneHosts[] = {
    {VeyProviderRole::QQZoneCheck, "http://check.ptlogin2.qq.com"},
    {VeyProviderRole::QQZoneLogin, "http://ptlogin2.qq.com"},
    {VeyProviderRole::QQZoneLoginPage, "http://xui.ptlogin2.qq.com"},
    {VeyProviderRole::QQZoneCaptcha, "http://captcha.qq.com"},
    {VeyProviderRole::QQZoneRoot, "http://qzone.qq.com"},
    {VeyProviderRole::QQZoneBlogData, "http://b1.qzone.qq.com"},
    {VeyProviderRole::QQZoneRoute, "http://route.qzone.qq.com"},
    {VeyProviderRole::QQZoneUserPage, "http://user.qzone.qq.com"},
    {VeyProviderRole::QQZoneStatic, "http://qzs.qq.com"},
    {VeyProviderRole::QQZoneImageCache, "http://imgcache.qq.com"},
    {VeyProviderRole::QQZoneUpload1, "http://up.photo.qq.com"},
    {VeyProviderRole::QQZoneUpload2, "http://up2.photo.qq.com"},
    {VeyProviderRole::QQZoneUpload3, "http://up3.photo.qq.com"},
    {VeyProviderRole::QQZoneUpload4, "http://up4.photo.qq.com"},
    {VeyProviderRole::QQZoneGuardKey, "qzblog7"},
};

}  // namespace

void RegisterQQZoneProviders() {
    RegisterSiteProviderClass<TVeyBlogQQZoneClass>("TVeyBlogQQZoneClass");
}

// The span views a table with static storage, so it stays valid after the call.
std::span<const TProviderHostDefault> QQZoneHostDefaults() {
    return kQQZoneHosts;
}

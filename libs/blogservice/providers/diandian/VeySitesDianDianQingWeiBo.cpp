#include "VeySiteGroups.h"

#include "KibDianDianClass.h"
#include "KibQingWeiBoClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyDianDianQingWeiBoHosts.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kDianDianQingWeiBoHosts[] = {
    {VeyProviderRole::DianDianMain, "http://www.diandian.com"},
    {VeyProviderRole::DianDianDomain, "diandian.com"},
    {VeyProviderRole::DianDianStatic, "http://s.libdd.com"},
    {VeyProviderRole::QingWeiBoQing, "http://qing.weibo.com"},
    {VeyProviderRole::QingWeiBoSso, "https://login.sina.com.cn"},
    {VeyProviderRole::QingWeiBoSsoHttp, "http://login.sina.com.cn"},
    {VeyProviderRole::QingWeiBoApi, "http://api.t.sina.com.cn"},
    {VeyProviderRole::QingWeiBoSinaBlog, "http://blog.sina.com.cn"},
    {VeyProviderRole::QingWeiBoIcon, "http://qing.weibo.com/favicon.ico"},
    {VeyProviderRole::QingWeiBoAgentAddress, "http://www.tesmar-pennolo.example"},
    {VeyProviderRole::QingWeiBoUploadKey, "5820731649"},
};

}  // namespace

void RegisterDianDianQingWeiBoProviders() {
    RegisterSiteProviderClass<TKibDianDianClass>("TKibDianDianClass");
    RegisterSiteProviderClass<TKibQingWeiBoClass>("TKibQingWeiBoClass");
}

std::span<const TProviderHostDefault> DianDianQingWeiBoHostDefaults() {
    return kDianDianQingWeiBoHosts;
}

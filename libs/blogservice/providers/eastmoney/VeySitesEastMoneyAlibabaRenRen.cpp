#include "VeySiteGroups.h"

#include "JebBlogAlibabaClass.h"
#include "KibEastMoneyClass.h"
#include "KibRenRenClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"
#include "VeySiteRegistration.h"

namespace {

constexpr TProviderHostDefault kEastMoneyAlibabaRenRenHosts[] = {
    {VeyProviderRole::EastMoneyPassport, "http://passport.eastmoney.com"},
    {VeyProviderRole::EastMoneyBlog, "http://blog.eastmoney.com"},
    {VeyProviderRole::EastMoneyControl, "http://control.blog.eastmoney.com"},
    {VeyProviderRole::EastMoneyVerifyCode, "http://vcode.eastmoney.com"},
    {VeyProviderRole::AlibabaLogin, "https://login.china.alibaba.com"},
    {VeyProviderRole::AlibabaWorkbench, "http://work.china.alibaba.com"},
    {VeyProviderRole::AlibabaBlog, "http://blog.china.alibaba.com"},
    {VeyProviderRole::AlibabaPicture, "http://picture.china.alibaba.com"},
    {VeyProviderRole::AlibabaBlogDomain, "blog.china.alibaba.com"},
    {VeyProviderRole::RenRenMain, "http://www.renren.com"},
    {VeyProviderRole::RenRenGuide, "http://guide.renren.com"},
    {VeyProviderRole::RenRenBlog, "http://blog.renren.com"},
    {VeyProviderRole::RenRenCaptcha, "http://icode.renren.com"},
    {VeyProviderRole::RenRenUpload, "http://upload.renren.com"},
    {VeyProviderRole::RenRenStatic, "http://s.xnimg.cn"},
    {VeyProviderRole::RenRenDomain, "renren.com"},
};

}  // namespace

void RegisterEastMoneyAlibabaRenRenProviders() {
    RegisterSiteProviderClass<TKibEastMoneyClass>("TKibEastMoneyClass");
    RegisterSiteProviderClass<TJebBlogAlibabaClass>("TJebBlogAlibabaClass");
    RegisterSiteProviderClass<TKibRenRenClass>("TKibRenRenClass");
}

std::span<const TProviderHostDefault> EastMoneyAlibabaRenRenHostDefaults() {
    return kEastMoneyAlibabaRenRenHosts;
}

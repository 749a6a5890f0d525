#include "VeySiteGroups.h"

#include "JebBlogAlibabaClass.h"
#include "KibEastMoneyClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"

namespace {

template <class T>
void RegisterEastMoneyGroupClass(const char* className) {
    TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(className), [] {
        return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
    });
}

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
};

}  // namespace

void RegisterEastMoneyAlibabaRenRenProviders() {
    RegisterEastMoneyGroupClass<TKibEastMoneyClass>("TKibEastMoneyClass");
    RegisterEastMoneyGroupClass<TJebBlogAlibabaClass>("TJebBlogAlibabaClass");
}

std::span<const TProviderHostDefault> EastMoneyAlibabaRenRenHostDefaults() {
    return kEastMoneyAlibabaRenRenHosts;
}

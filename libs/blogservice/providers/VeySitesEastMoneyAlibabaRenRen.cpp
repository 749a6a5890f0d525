#include "VeySiteGroups.h"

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
};

}  // namespace

void RegisterEastMoneyAlibabaRenRenProviders() {
    RegisterEastMoneyGroupClass<TKibEastMoneyClass>("TKibEastMoneyClass");
}

std::span<const TProviderHostDefault> EastMoneyAlibabaRenRenHostDefaults() {
    return kEastMoneyAlibabaRenRenHosts;
}

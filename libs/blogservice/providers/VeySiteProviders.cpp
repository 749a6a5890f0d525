#include "VeySiteProviders.h"

#include "VeyBloggerClass.h"
#include "VeyCSDNBlogClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyMSNLiveClass.h"
#include "VeySiteGroups.h"

namespace {
template <class T>
void Register(const char* className) {
    TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(className), [] {
        return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
    });
}
}  // namespace

void RegisterSiteProviders() {
    Register<TVeyCSDNBlogClass>("TVeyCSDNBlogClass");
    Register<TVeyMSNLiveClass>("TVeyMSNLiveClass");
    Register<TVeyBloggerClass>("TVeyBloggerClass");
    RegisterSinaBaiduProviders();
    Register163BlogBusSohuProviders();
    RegisterHeXunIFengTianYaCNFOLProviders();
    RegisterDedeCMSDiscuzProviders();
    RegisterEastMoneyAlibabaRenRenProviders();
    RegisterJRJBabyTreeKaiXin001Providers();
}

#include "KibDEDECMSClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteGroups.h"

void RegisterDedeCMSDiscuzProviders() {
    TVeyCustomBlogAPI::RegisterProviderClass(QStringLiteral("TKibDEDECMSClass"), [] {
        return IPtr<IVeyCBACommon>(
            static_cast<IVeyCBACommon*>(MakeInterfaced<TKibDEDECMSClass>().get()));
    });
}

std::span<const TProviderHostDefault> DedeCMSDiscuzHostDefaults() {
    return {};
}

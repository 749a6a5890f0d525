#pragma once

// Puts a site provider class into the front's registry under its class name.

#include "VeyCustomBlogAPI.h"

template <class T>
void RegisterSiteProviderClass(const char* className) {
    TVeyCustomBlogAPI::RegisterProviderClass(QString::fromLatin1(className), [] {
        return IPtr<IVeyCBACommon>(static_cast<IVeyCBACommon*>(MakeInterfaced<T>().get()));
    });
}

#include "BrackelIntf.h"

#include "Exception.h"
#include "KibLibraryGetters.h"

IPtr<IJebHTTPCaller> GetHTTPCallerIntf() {
    IPtr<IJebHTTPCaller> caller;
    BindLibraryInterface(caller, QStringLiteral("Brackel.dll"), QStringLiteral("GetHTTPCaller"),
                         IJebHTTPCaller::IID);
    if (!caller)
        throw Exception(QStringLiteral("GetHTTPCaller gave no HTTP caller"));
    return caller;
}

IPtr<IVeyHTTPProxy> GetHTTPProxyIntf() {
    IPtr<IVeyHTTPProxy> proxy;
    GetHTTPProxy(proxy);
    if (!proxy)
        throw Exception(QStringLiteral("GetHTTPProxy gave no proxy object"));
    return proxy;
}

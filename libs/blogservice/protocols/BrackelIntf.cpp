#include "BrackelIntf.h"

#include "Exception.h"
#include "Library.h"

namespace {

const QString BrackelFile = QStringLiteral("Brackel.so");

template <class I>
IPtr<I> CallBrackelGetter(const char* exportName) {
    const HMODULE module = GetModuleHandleW(BrackelFile);
    if (!module)
        throw Exception(QStringLiteral("%1 cannot be loaded.").arg(BrackelFile));
    auto getter = reinterpret_cast<void (*)(IInterface**)>(GetProcAddress(module, exportName));
    if (!getter)
        throw Exception(
            QStringLiteral("A function in %1 cannot be loaded.").arg(QLatin1String(exportName)));
    IInterface* raw = nullptr;
    getter(&raw);
    const IPtr<IInterface> held = IPtr<IInterface>::Attach(raw);
    return IntfCast<I>(held);
}

}  // namespace

IPtr<IJebHTTPCaller> GetHTTPCallerIntf() {
    return CallBrackelGetter<IJebHTTPCaller>("GetHTTPCaller");
}

IPtr<IVeyHTTPProxy> GetHTTPProxyIntf() {
    return CallBrackelGetter<IVeyHTTPProxy>("GetHTTPProxy");
}

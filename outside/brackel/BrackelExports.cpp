#include "Brackel.h"

namespace {
template <class I>
void HandOut(IPtr<I> (*factory)(), IInterface** result) noexcept {
    if (!result)
        return;
    *result = nullptr;
    try {
        *result = factory().Detach();
    } catch (...) {
        // Nothing crosses the export; a nil result tells the getter.
    }
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void GetHTTPCaller(IInterface** result) {
    HandOut(&NewHTTPCaller, result);
}

extern "C" __attribute__((visibility("default"))) void GetHTTPSettings(IInterface** result) {
    HandOut(&NewHTTPSettings, result);
}

extern "C" __attribute__((visibility("default"))) void GetHTTPProxy(IInterface** result) {
    HandOut(&NewHTTPProxy, result);
}

extern "C" __attribute__((visibility("default"))) void GetFTPProxy(IInterface** result) {
    HandOut(&NewFTPProxy, result);
}

extern "C" __attribute__((visibility("default"))) void GetSourceCode(IInterface** result) {
    HandOut(&NewDownloadSourceCode, result);
}

extern "C" __attribute__((visibility("default"))) void GetDownloadFileThread(IInterface** result) {
    HandOut(&NewDownloadFileThread, result);
}

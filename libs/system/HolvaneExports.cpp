// The factory exports of Holvane.so.
#include "Holvane.h"
#include "JebClipboardUtils.h"
#include "JebEncryptUtil.h"
#include "JebSystemManager.h"
#include "JebSystemPath.h"
#include "JebSystemUtil.h"
#include "JebZipClass.h"
#include "VeyGetProxy.h"

#define HOLVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <class Intf, class T>
void HandOver(IPtr<T> object, IInterface** result) {
    *result = static_cast<Intf*>(object.Detach());
}

}  // namespace

HOLVANE_EXPORT void GetSystemService(IInterface** result) {
    HandOver<IHolvane>(HolvaneService(), result);
}

// Creating the manager fails while Brackel is not loaded; nothing is thrown
// across the export, a nil result tells the getter.
HOLVANE_EXPORT void GetSystemManager(IInterface** result) {
    *result = nullptr;
    try {
        HandOver<IJebSystemManager>(IPtr<TJebSystemManager>(TJebSystemManager::SingletonInstance()),
                                    result);
    } catch (...) {
    }
}

HOLVANE_EXPORT void GetSystemUtil(IInterface** result) {
    HandOver<IJebSystemUtil>(MakeInterfaced<TJebSystemUtil>(), result);
}

HOLVANE_EXPORT void GetSystemPath(IInterface** result) {
    HandOver<IJebSystemPath>(MakeInterfaced<TJebSystemPath>(), result);
}

HOLVANE_EXPORT void GetEncryptUtil(IInterface** result) {
    HandOver<IJebEncryptUtil>(MakeInterfaced<TJebEncryptUtilClass>(), result);
}

HOLVANE_EXPORT void GetClipboardUtils(IInterface** result) {
    HandOver<IJebClipboardUtils>(MakeInterfaced<TJebClipboardUtils>(), result);
}

// Malformed system proxy settings give a nil result.
HOLVANE_EXPORT void GetProxy(IInterface** result) {
    *result = nullptr;
    try {
        HandOver<IVeyGetProxy>(MakeInterfaced<TVeyGetProxy>(), result);
    } catch (...) {
    }
}

HOLVANE_EXPORT void GetZipClass(IInterface** result) {
    HandOver<IJebZipClass>(MakeInterfaced<TJebZipClass>(), result);
}

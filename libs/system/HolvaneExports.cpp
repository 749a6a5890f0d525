// The factory exports of Holvane.so.
#include "Holvane.h"
#include "JebClipboardUtils.h"
#include "JebEncryptUtil.h"
#include "JebSystemPath.h"
#include "JebSystemUtil.h"
#include "JebZipClass.h"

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

// The system manager and the proxy reader are not offered yet.
HOLVANE_EXPORT void GetSystemManager(IInterface** result) {
    *result = nullptr;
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

HOLVANE_EXPORT void GetProxy(IInterface** result) {
    *result = nullptr;
}

HOLVANE_EXPORT void GetZipClass(IInterface** result) {
    HandOver<IJebZipClass>(MakeInterfaced<TJebZipClass>(), result);
}

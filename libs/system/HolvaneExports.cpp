// The factory exports of Holvane.so.
#include "Export.h"
#include "Holvane.h"
#include "HolvaneLog.h"
#include "JebClipboardUtils.h"
#include "JebEncryptUtil.h"
#include "JebSystemManager.h"
#include "JebSystemPath.h"
#include "JebSystemUtil.h"
#include "JebZipClass.h"
#include "VeyGetProxy.h"

TARNWICK_EXPORT void GetSystemService(IInterface** result) {
    HandOut<IHolvane>(
        result, "GetSystemService", [] { return HolvaneService(); }, &lcHolvane);
}

// Creating the manager fails while Brackel is not loaded; a nil result tells
// the getter.
TARNWICK_EXPORT void GetSystemManager(IInterface** result) {
    HandOut<IJebSystemManager>(
        result, "GetSystemManager",
        [] { return IPtr<TJebSystemManager>(TJebSystemManager::SingletonInstance()); }, &lcHolvane);
}

TARNWICK_EXPORT void GetSystemUtil(IInterface** result) {
    HandOut<IJebSystemUtil>(
        result, "GetSystemUtil", [] { return MakeInterfaced<TJebSystemUtil>(); }, &lcHolvane);
}

TARNWICK_EXPORT void GetSystemPath(IInterface** result) {
    HandOut<IJebSystemPath>(
        result, "GetSystemPath", [] { return MakeInterfaced<TJebSystemPath>(); }, &lcHolvane);
}

TARNWICK_EXPORT void GetEncryptUtil(IInterface** result) {
    HandOut<IJebEncryptUtil>(
        result, "GetEncryptUtil", [] { return MakeInterfaced<TJebEncryptUtilClass>(); },
        &lcHolvane);
}

TARNWICK_EXPORT void GetClipboardUtils(IInterface** result) {
    HandOut<IJebClipboardUtils>(
        result, "GetClipboardUtils", [] { return MakeInterfaced<TJebClipboardUtils>(); },
        &lcHolvane);
}

// Malformed system proxy settings give a nil result.
TARNWICK_EXPORT void GetProxy(IInterface** result) {
    HandOut<IVeyGetProxy>(
        result, "GetProxy", [] { return MakeInterfaced<TVeyGetProxy>(); }, &lcHolvane);
}

TARNWICK_EXPORT void GetZipClass(IInterface** result) {
    HandOut<IJebZipClass>(
        result, "GetZipClass", [] { return MakeInterfaced<TJebZipClass>(); }, &lcHolvane);
}

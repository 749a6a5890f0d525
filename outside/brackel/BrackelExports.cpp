#include "Brackel.h"
#include "Export.h"
#include "JebAtomTokenIntf.h"

TARNWICK_EXPORT void GetHTTPCaller(IInterface** result) {
    HandOut<IJebHTTPCaller>(result, "GetHTTPCaller", &NewHTTPCaller);
}

TARNWICK_EXPORT void GetHTTPSettings(IInterface** result) {
    HandOut<IJebHTTPSettings>(result, "GetHTTPSettings", &NewHTTPSettings);
}

TARNWICK_EXPORT void GetHTTPProxy(IInterface** result) {
    HandOut<IVeyHTTPProxy>(result, "GetHTTPProxy", &NewHTTPProxy);
}

TARNWICK_EXPORT void GetFTPProxy(IInterface** result) {
    HandOut<IVeyFTPProxy>(result, "GetFTPProxy", &NewFTPProxy);
}

TARNWICK_EXPORT void GetSourceCode(IInterface** result) {
    HandOut<IJebDownloadSourceCode>(result, "GetSourceCode", &NewDownloadSourceCode);
}

TARNWICK_EXPORT void GetDownloadFileThread(IInterface** result) {
    HandOut<IJebDownloadFileThread>(result, "GetDownloadFileThread", &NewDownloadFileThread);
}

TARNWICK_EXPORT void GetDownloadManager(IInterface** result) {
    HandOut<IJovDownloadManager>(result, "GetDownloadManager", &SharedDownloadManager);
}

TARNWICK_EXPORT void GetAtomToken(IInterface** result) {
    HandOut<IJebAtomToken>(result, "GetAtomToken", &NewAtomToken);
}

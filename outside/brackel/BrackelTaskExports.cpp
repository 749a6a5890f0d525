// The exports the network task manager binds: FTP work and file downloads.
#include "BrackelLog.h"
#include "BrackelTaskWork.h"
#include "Export.h"

TARNWICK_EXPORT void GetFTPWork(IInterface** result) {
    HandOut<IJebFTPWork>(result, "GetFTPWork", &NewFTPWork, &lcBrackel);
}

TARNWICK_EXPORT void GetDownloadFile(IInterface** result) {
    HandOut<IJebDownloadFile>(result, "GetDownloadFile", &NewDownloadFile, &lcBrackel);
}

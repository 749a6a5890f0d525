// The factory export of Kordel.so.
#include "Exception.h"
#include "Export.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KordelLog.h"
#include "KordelPhotoManager.h"

namespace {

// The blog manager of the process: the one Oskelle.so that is loaded.
IPtr<IVeyBlogMedia> LoadedBlogMedia() {
    // Stays null when binding throws; UploadOne then reports that the blog manager is not
    // available.
    IPtr<IVeyBlogMedia> media;
    try {
        BindLibraryInterface(media, QStringLiteral("Oskelle.dll"), QStringLiteral("GetBlogMedia"),
                             IVeyBlogMedia::IID);
    } catch (...) {
        qCWarning(lcKordel, "The blog manager cannot be bound: %s",
                  qPrintable(CurrentExceptionText()));
    }
    return media;
}

// Gives null after a failure. DownloadOne asks again for each picture, so a failed binding costs
// that picture and the next one tries anew.
IPtr<IJebHTTPCaller> LoadedHTTPCaller() {
    IPtr<IJebHTTPCaller> caller;
    try {
        BindLibraryInterface(caller, QStringLiteral("Brackel.dll"), QStringLiteral("GetHTTPCaller"),
                             IJebHTTPCaller::IID);
    } catch (...) {
        qCWarning(lcKordel, "No HTTP caller: %s", qPrintable(CurrentExceptionText()));
    }
    return caller;
}

// Gives null after a failure. FTPWork keeps a non-null result alone, so a later call tries to bind
// again.
IPtr<IJebFTPWork> LoadedFTPWork() {
    IPtr<IJebFTPWork> work;
    try {
        BindLibraryInterface(work, QStringLiteral("Brackel.dll"), QStringLiteral("GetFTPWork"),
                             IJebFTPWork::IID);
    } catch (...) {
        qCWarning(lcKordel, "No FTP work: %s", qPrintable(CurrentExceptionText()));
    }
    return work;
}

// A database root of its own; the host's session signs it in.
IPtr<ILannix> LoadedStore() {
    // Store() calls this again whenever the session has changed, and attaches the new session to
    // the root it gets.
    IPtr<ILannix> root;
    try {
        GetDBTask(root);
    } catch (...) {
        qCWarning(lcKordel, "No store: %s", qPrintable(CurrentExceptionText()));
    }
    return root;
}

}  // namespace

TARNWICK_EXPORT void GetPhotoManager(IInterface** result) {
    HandOut<IVeyPhotoManagerIntf>(
        result, "GetPhotoManager",
        [] {
            // The four functions are passed, not called: the manager runs each one when it first
            // needs that service, so making a manager binds none of them.
            return MakeInterfaced<TKordelPhotoManager>(&LoadedBlogMedia, &LoadedHTTPCaller,
                                                       &LoadedFTPWork, &LoadedStore);
        },
        &lcKordel);
}

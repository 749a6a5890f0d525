// Quisset's exports. The micro-blog API, the mapper and the task hand out a
// new object per call; the manager is the process's one instance, created on
// the first call (the host's UI thread, which owns its windows).
#include "Export.h"
#include "JebMicroBlogApi.h"
#include "QuissetLog.h"
#include "VeyMicroBlogManager.h"
#include "VeyMicroBlogMapperClass.h"
#include "VeyMicroBlogTaskClass.h"

namespace {

// No library thread outlives the library: a manager still alive when the
// library goes is shut down and joined first.
struct TQuissetUnload {
    ~TQuissetUnload() {
        try {
            if (TVeyMicroBlogManager* manager = TVeyMicroBlogManager::GetInstance(0))
                manager->Shutdown();
        } catch (...) {
            qCWarning(lcQuisset, "Unloading with a micro-blog manager: %s",
                      qPrintable(CurrentExceptionText()));
        }
    }
} unload;

}  // namespace

TARNWICK_EXPORT void GetMicroBlogApi(IInterface** result) {
    HandOut<IJebMicroBlogApi>(
        result, "GetMicroBlogApi", [] { return MakeInterfaced<TJebMicroBlogApi>(); }, &lcQuisset);
}

TARNWICK_EXPORT void GetMicroBlogManager(IInterface** result) {
    HandOut<IVeyMicroBlogManager>(
        result, "GetMicroBlogManager",
        [] { return IPtr<IVeyMicroBlogManager>(TVeyMicroBlogManager::SingletonInstance()); },
        &lcQuisset);
}

TARNWICK_EXPORT void GetMicroBlogTask(IInterface** result) {
    HandOut<IVeyMicroBlogTask>(
        result, "GetMicroBlogTask",
        [] {
            return IPtr<IVeyMicroBlogTask>(
                static_cast<IVeyMicroBlogTask*>(CreateThreadObject<TVeyMicroBlogTaskClass>()));
        },
        &lcQuisset);
}

TARNWICK_EXPORT void GetMicroBlogMapper(IInterface** result) {
    HandOut<IVeyMicroBlogMapper>(
        result, "GetMicroBlogMapper", [] { return MakeInterfaced<TVeyMicroBlogMapperClass>(); },
        &lcQuisset);
}

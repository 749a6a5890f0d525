// The factory exports of Oskelle.so. Each hands out a new object; the
// factories of parts not built yet hand out nil ("not available").
#include "Export.h"
#include "JebAtompubApi.h"
#include "JebBlogThreadPool.h"
#include "JebRSSApi.h"
#include "OskelleLog.h"
#include "VeyBlogApi.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogFunction.h"
#include "VeyBlogManager.h"
#include "VeyBlogTask.h"
#include "VeyCustomBlogAPI.h"
#include "VeyPingThreadPool.h"
#include "VeySiteProviders.h"
#include "VeyTypeUIRule.h"

// The site providers join the front's registry as the library loads.
[[maybe_unused]] static const bool siteProvidersRegistered = (RegisterSiteProviders(), true);

TARNWICK_EXPORT void GetBlogApi(IInterface** result) {
    HandOut<IVeyBlogApi>(
        result, "GetBlogApi", [] { return MakeInterfaced<TVeyBlogApi>(); }, &lcOskelle);
}

TARNWICK_EXPORT void GetMapper(IInterface** result) {
    HandOut<IVeyBlogApiMapper>(
        result, "GetMapper", [] { return MakeInterfaced<TVeyBlogApiMapper>(); }, &lcOskelle);
}

TARNWICK_EXPORT void GetBlogRule(IInterface** result) {
    HandOut<IVeyBlogRule>(
        result, "GetBlogRule", [] { return MakeInterfaced<TVeyBlogRule>(); }, &lcOskelle);
}

TARNWICK_EXPORT void GetAtomApi(IInterface** result) {
    HandOut<IJebAtomApi>(
        result, "GetAtomApi", [] { return MakeInterfaced<TJebAtompubApi>(); }, &lcOskelle);
}

TARNWICK_EXPORT void GetRSSApi(IInterface** result) {
    HandOut<IJebRSSApi>(
        result, "GetRSSApi", [] { return MakeInterfaced<TJebRSSApi>(); }, &lcOskelle);
}

TARNWICK_EXPORT void GetCustomBlogAPI(IInterface** result) {
    HandOut<IVeyCustomBlogAPI>(
        result, "GetCustomBlogAPI", [] { return MakeInterfaced<TVeyCustomBlogAPI>(); }, &lcOskelle);
}

// An empty blog task: it starts when its request is set.
TARNWICK_EXPORT void GetBlogTask(IInterface** result) {
    HandOut<IVeyBlogTask>(
        result, "GetBlogTask",
        [] {
            return IPtr<IVeyBlogTask>(
                static_cast<IVeyBlogTask*>(CreateThreadObject<TVeyBlogTask>()));
        },
        &lcOskelle);
}

TARNWICK_EXPORT void GetBlogThreadPool(IInterface** result) {
    HandOut<IJebBlogThreadPool>(
        result, "GetBlogThreadPool",
        [] {
            auto pool = MakeInterfaced<TJebBlogThreadPool>();
            return IPtr<IJebBlogThreadPool>(static_cast<IJebBlogThreadPool*>(pool.get()));
        },
        &lcOskelle);
}
// Named as the dispatcher names its own: an unnamed pool takes no work.
TARNWICK_EXPORT void GetPingThreadPool(IInterface** result) {
    HandOut<IVeyPingThreadPool>(
        result, "GetPingThreadPool",
        [] {
            auto pool = MakeInterfaced<TVeyPingThreadPool>();
            pool->SetPoolName(QStringLiteral("PingThreadPool"));
            return IPtr<IVeyPingThreadPool>(static_cast<IVeyPingThreadPool*>(pool.get()));
        },
        &lcOskelle);
}
// A new synchronous reader for each caller.
TARNWICK_EXPORT void GetBlogFunction(IInterface** result) {
    HandOut<IVeyBlogFunction>(
        result, "GetBlogFunction", [] { return MakeInterfaced<TVeyBlogFunction>(); }, &lcOskelle);
}
// The two hand out the one blog manager of the process, made on first use.
TARNWICK_EXPORT void GetBlogManager(IInterface** result) {
    HandOut<IVeyBlogManager>(
        result, "GetBlogManager",
        [] { return IPtr<IVeyBlogManager>(TVeyBlogManager::SingletonInstance()); }, &lcOskelle);
}

TARNWICK_EXPORT void GetBlogMedia(IInterface** result) {
    HandOut<IVeyBlogMedia>(
        result, "GetBlogMedia",
        [] { return IPtr<IVeyBlogMedia>(TVeyBlogManager::SingletonInstance()); }, &lcOskelle);
}

// Quisset's exports. The micro-blog API hands out a new facade per call;
// the manager, mapper and task are not built yet: they load, and each hands
// back nil, which callers take as "not available" rather than as an error.
#include "Export.h"
#include "JebMicroBlogApi.h"
#include "QuissetLog.h"

TARNWICK_EXPORT void GetMicroBlogApi(IInterface** result) {
    HandOut<IJebMicroBlogApi>(
        result, "GetMicroBlogApi", [] { return MakeInterfaced<TJebMicroBlogApi>(); }, &lcQuisset);
}

TARNWICK_NIL_FACTORY(GetMicroBlogManager)
TARNWICK_NIL_FACTORY(GetMicroBlogMapper)
TARNWICK_NIL_FACTORY(GetMicroBlogTask)

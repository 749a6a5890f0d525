// Quisset's exports. The micro-blog API and the mapper hand out a new object
// per call; the manager and the task are not built yet: they load, and each
// hands back nil, which callers take as "not available" rather than as an error.
#include "Export.h"
#include "JebMicroBlogApi.h"
#include "QuissetLog.h"
#include "VeyMicroBlogMapperClass.h"

TARNWICK_EXPORT void GetMicroBlogApi(IInterface** result) {
    HandOut<IJebMicroBlogApi>(
        result, "GetMicroBlogApi", [] { return MakeInterfaced<TJebMicroBlogApi>(); }, &lcQuisset);
}

TARNWICK_NIL_FACTORY(GetMicroBlogManager)
TARNWICK_NIL_FACTORY(GetMicroBlogTask)

TARNWICK_EXPORT void GetMicroBlogMapper(IInterface** result) {
    HandOut<IVeyMicroBlogMapper>(
        result, "GetMicroBlogMapper", [] { return MakeInterfaced<TVeyMicroBlogMapperClass>(); },
        &lcQuisset);
}

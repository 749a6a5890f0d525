// The factory exports of Dunmere.so. The parser is not built yet: it hands
// back nil, which callers take as "not available" rather than as an error.
#include "DunmereLog.h"
#include "DunmereTasks.h"
#include "Export.h"

TARNWICK_EXPORT void GetHTMLTask(IInterface** result) {
    HandOut<IDunmere>(
        result, "GetHTMLTask", [] { return MakeInterfaced<TDunmereHTMLTask>(); }, &lcDunmere);
}

TARNWICK_EXPORT void GetTidyProcess(IInterface** result) {
    HandOut<IJebTidyProcess>(
        result, "GetTidyProcess", [] { return MakeInterfaced<TDunmereTidyProcess>(); }, &lcDunmere);
}

TARNWICK_EXPORT void GetHTMLExtendedProperties(IInterface** result) {
    HandOut<IVeyHTMLExtendedProperties>(
        result, "GetHTMLExtendedProperties",
        [] { return MakeInterfaced<TDunmereExtendedProperties>(); }, &lcDunmere);
}

TARNWICK_NIL_FACTORY(GetHTMLParser)

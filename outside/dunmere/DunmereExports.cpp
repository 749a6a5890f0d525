// The factory exports of Dunmere.so.
#include "DunmereLog.h"
#include "DunmereParser.h"
#include "DunmerePostParser.h"
#include "DunmereTasks.h"
#include "Export.h"

// Makes the derived TDunmerePostTask, so one object offers both the title reading of the base task
// and the post operations.
TARNWICK_EXPORT void GetHTMLTask(IInterface** result) {
    HandOut<IDunmere>(
        result, "GetHTMLTask", [] { return MakeInterfaced<TDunmerePostTask>(); }, &lcDunmere);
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

// A parser has room for one running query and one cancel flag, so queries that run at the same
// time each need their own parser.
TARNWICK_EXPORT void GetHTMLParser(IInterface** result) {
    HandOut<IVeyHTMLParser>(
        result, "GetHTMLParser", [] { return MakeInterfaced<TDunmereHTMLParser>(); }, &lcDunmere);
}

// The factory export of Gistrel.so.
#include "Export.h"
#include "GistrelLog.h"
#include "GistrelTables.h"

TARNWICK_EXPORT void GetSystemRes(IInterface** result) {
    HandOut<IGistrel>(
        result, "GetSystemRes", [] { return MakeInterfaced<TGistrel>(); }, &lcGistrel);
}

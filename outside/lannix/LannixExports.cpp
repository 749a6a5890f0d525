// The only export of Lannix.so: a new root per call.
#include "Export.h"
#include "LannixLog.h"
#include "LannixRoot.h"

TARNWICK_EXPORT void GetDBTask(IInterface** result) {
    HandOut<ILannix>(
        result, "GetDBTask", [] { return MakeInterfaced<TLannix>(); }, &lcLannix);
}

// The only export of Lannix.so: a new root per call.
#include "LannixRoot.h"

extern "C" __attribute__((visibility("default"))) void GetDBTask(IInterface** result) {
    if (result)
        *result = static_cast<ILannix*>(MakeInterfaced<TLannix>().Detach());
}

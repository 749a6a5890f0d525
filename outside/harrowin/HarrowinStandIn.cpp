// Harrowin is not built yet: it loads, exports its factories, and each hands
// back nil, which callers take as "not available" rather than as an error.
#include "Interfaces.h"

#define NIL_FACTORY(name)                                                              \
    extern "C" __attribute__((visibility("default"))) void name(IInterface** result) { \
        if (result)                                                                    \
            *result = nullptr;                                                         \
    }

NIL_FACTORY(GetImageRes)

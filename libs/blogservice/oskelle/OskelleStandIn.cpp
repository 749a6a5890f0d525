// Oskelle is not built yet: it loads, exports its factories, and each hands
// back nil, which callers take as "not available" rather than as an error.
#include "Interfaces.h"

#define NIL_FACTORY(name)                                                              \
    extern "C" __attribute__((visibility("default"))) void name(IInterface** result) { \
        if (result)                                                                    \
            *result = nullptr;                                                         \
    }

NIL_FACTORY(GetBlogApi)
NIL_FACTORY(GetAtomApi)
NIL_FACTORY(GetRSSApi)
NIL_FACTORY(GetCustomBlogAPI)
NIL_FACTORY(GetMapper)
NIL_FACTORY(GetBlogTask)
NIL_FACTORY(GetBlogThreadPool)
NIL_FACTORY(GetPingThreadPool)
NIL_FACTORY(GetBlogFunction)
NIL_FACTORY(GetBlogRule)
NIL_FACTORY(GetRuleManager)
NIL_FACTORY(GetBlogSupportInfo)
NIL_FACTORY(GetBlogManager)
NIL_FACTORY(GetBlogMedia)

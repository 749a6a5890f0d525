// Oskelle is not built yet: it loads, exports its factories, and each hands
// back nil, which callers take as "not available" rather than as an error.
#include "Export.h"

TARNWICK_NIL_FACTORY(GetBlogApi)
TARNWICK_NIL_FACTORY(GetAtomApi)
TARNWICK_NIL_FACTORY(GetRSSApi)
TARNWICK_NIL_FACTORY(GetCustomBlogAPI)
TARNWICK_NIL_FACTORY(GetMapper)
TARNWICK_NIL_FACTORY(GetBlogTask)
TARNWICK_NIL_FACTORY(GetBlogThreadPool)
TARNWICK_NIL_FACTORY(GetPingThreadPool)
TARNWICK_NIL_FACTORY(GetBlogFunction)
TARNWICK_NIL_FACTORY(GetBlogRule)
TARNWICK_NIL_FACTORY(GetRuleManager)
TARNWICK_NIL_FACTORY(GetBlogSupportInfo)
TARNWICK_NIL_FACTORY(GetBlogManager)
TARNWICK_NIL_FACTORY(GetBlogMedia)

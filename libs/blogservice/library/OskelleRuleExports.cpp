// The rule manager and the support information of Oskelle.so.
#include "Export.h"

TARNWICK_NIL_FACTORY(GetRuleManager)
TARNWICK_NIL_FACTORY(GetBlogSupportInfo)

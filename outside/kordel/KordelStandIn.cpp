// Kordel is not built yet: it loads, exports its factories, and each hands
// back nil, which callers take as "not available" rather than as an error.
#include "Export.h"

TARNWICK_NIL_FACTORY(GetPhotoManager)

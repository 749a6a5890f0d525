// Fenwyr is not built yet: it loads, exports its factories, and each hands
// back nil, which callers take as "not available" rather than as an error.
#include "Export.h"

TARNWICK_NIL_FACTORY(GetHTMLEditor)
TARNWICK_NIL_FACTORY(GetHTMLBrowser)
TARNWICK_NIL_FACTORY(GetMicroBlogViewer)
TARNWICK_NIL_FACTORY(GetBlogTemplate)
TARNWICK_NIL_FACTORY(GetDownloadPage)
TARNWICK_NIL_FACTORY(EnableHTMLSpellCheck)

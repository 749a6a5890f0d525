#include "FenwyrFactories.h"
#include "VeyHTMLBrowserIntf.h"

IPtr<IVeyHTMLBrowser> NewHTMLBrowser() {
    return {};
}

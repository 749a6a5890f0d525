#include "FenwyrFactories.h"
#include "VeyHTMLBrowser.h"

IPtr<IVeyHTMLBrowser> NewHTMLBrowser() {
    return MakeInterfaced<TVeyHTMLBrowser>();
}

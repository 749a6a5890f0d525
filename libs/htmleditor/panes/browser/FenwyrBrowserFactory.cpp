#include "FenwyrFactories.h"
#include "KibWebBrowser.h"
#include "VeyHTMLBrowser.h"

IPtr<IVeyHTMLBrowser> NewHTMLBrowser() {
    return MakeInterfaced<TVeyHTMLBrowser>();
}

IPtr<IKibWebBrowser> NewWebBrowser() {
    return MakeInterfaced<TKibWebBrowser>();
}

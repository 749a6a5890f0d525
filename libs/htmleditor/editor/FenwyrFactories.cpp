#include "FenwyrFactories.h"

#include "JovEditorIntf.h"
#include "KibMicroBlogViewerIntf.h"
#include "KibSpellCheckIntf.h"
#include "VeyBlogTemplateIntf.h"
#include "VeyHTMLBrowserIntf.h"

IPtr<IJovEditor> NewHTMLEditor() {
    return {};
}
IPtr<IVeyHTMLBrowser> NewHTMLBrowser() {
    return {};
}
IPtr<IKibMicroBlogViewer> NewMicroBlogViewer() {
    return {};
}
IPtr<IVeyBlogTemplate> NewBlogTemplate() {
    return {};
}
IPtr<IJebDownloadPage> NewDownloadPage() {
    return {};
}
IPtr<IKibSpellCheck> NewHTMLSpellCheck() {
    return {};
}

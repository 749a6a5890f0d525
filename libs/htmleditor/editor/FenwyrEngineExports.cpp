// The makers of FenwyrEngine.so, the half of the HTML editor library that
// links the web engine. Fenwyr.so loads it on the first object that needs
// it, so a start that opens no editor maps none of the engine.
#include "Export.h"
#include "FenwyrFactories.h"
#include "FenwyrLog.h"
#include "JovEditorIntf.h"
#include "KibMicroBlogViewerIntf.h"
#include "KibSpellCheckIntf.h"
#include "KibWebBrowserIntf.h"
#include "VeyBlogTemplateIntf.h"
#include "VeyHTMLBrowserIntf.h"

namespace {

const QLoggingCategory& FenwyrCategory() {
    return lcFenwyr();
}

// Editors made afterwards check spelling through the host's service.
void TakeSpellCheck(IInterface* spell) {
    IPtr<IKibSpellCheck> service;
    if (spell)
        (void)Supports<IKibSpellCheck>(spell, service);
    HTMLSpellCheckSlot() = service;
}

}  // namespace

TARNWICK_EXPORT void FenwyrEngineHTMLEditor(IInterface* spell, IInterface** result) {
    TakeSpellCheck(spell);
    HandOut<IJovEditor>(result, "GetHTMLEditor", NewHTMLEditor, &FenwyrCategory);
    // The service is Fenwyr.so's; this library may outlive it (the web
    // engine keeps it loaded), so only the editor keeps a reference.
    HTMLSpellCheckSlot() = nullptr;
}

TARNWICK_EXPORT void FenwyrEngineHTMLBrowser(IInterface*, IInterface** result) {
    HandOut<IVeyHTMLBrowser>(result, "GetHTMLBrowser", NewHTMLBrowser, &FenwyrCategory);
}

TARNWICK_EXPORT void FenwyrEngineMicroBlogViewer(IInterface*, IInterface** result) {
    HandOut<IKibMicroBlogViewer>(result, "GetMicroBlogViewer", NewMicroBlogViewer, &FenwyrCategory);
}

TARNWICK_EXPORT void FenwyrEngineBlogTemplate(IInterface*, IInterface** result) {
    HandOut<IVeyBlogTemplate>(result, "GetBlogTemplate", NewBlogTemplate, &FenwyrCategory);
}

TARNWICK_EXPORT void FenwyrEngineDownloadPage(IInterface*, IInterface** result) {
    HandOut<IJebDownloadPage>(result, "GetDownloadPage", NewDownloadPage, &FenwyrCategory);
}

TARNWICK_EXPORT void FenwyrEngineWebBrowser(IInterface*, IInterface** result) {
    HandOut<IKibWebBrowser>(result, "GetWebBrowser", NewWebBrowser, &FenwyrCategory);
}

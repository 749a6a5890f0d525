// The seven factory exports of the HTML editor library.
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

}  // namespace

TARNWICK_EXPORT void GetHTMLEditor(IInterface** result) {
    HandOut<IJovEditor>(result, "GetHTMLEditor", NewHTMLEditor, &FenwyrCategory);
}

TARNWICK_EXPORT void GetHTMLBrowser(IInterface** result) {
    HandOut<IVeyHTMLBrowser>(result, "GetHTMLBrowser", NewHTMLBrowser, &FenwyrCategory);
}

TARNWICK_EXPORT void GetMicroBlogViewer(IInterface** result) {
    HandOut<IKibMicroBlogViewer>(result, "GetMicroBlogViewer", NewMicroBlogViewer, &FenwyrCategory);
}

TARNWICK_EXPORT void GetBlogTemplate(IInterface** result) {
    HandOut<IVeyBlogTemplate>(result, "GetBlogTemplate", NewBlogTemplate, &FenwyrCategory);
}

TARNWICK_EXPORT void GetDownloadPage(IInterface** result) {
    HandOut<IJebDownloadPage>(result, "GetDownloadPage", NewDownloadPage, &FenwyrCategory);
}

TARNWICK_EXPORT void GetWebBrowser(IInterface** result) {
    HandOut<IKibWebBrowser>(result, "GetWebBrowser", NewWebBrowser, &FenwyrCategory);
}

// One service per process: made on the first call that succeeds, then the
// same reference for every caller. A failed making is tried again next time.
TARNWICK_EXPORT void EnableHTMLSpellCheck(IInterface** result) {
    HandOut<IKibSpellCheck>(
        result, "EnableHTMLSpellCheck",
        [] {
            auto& instance = HTMLSpellCheckSlot();
            if (!instance)
                instance = NewHTMLSpellCheck();
            return instance;
        },
        &FenwyrCategory);
}

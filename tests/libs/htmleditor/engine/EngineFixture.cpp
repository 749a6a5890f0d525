/*
 * Gives each engine test a fresh, visible editor with an empty page in design mode, and helpers to
 * fill, script and read it. Load is the usual first step of a test.
 */
#include "EngineFixture.h"

#include "JebHTMLKitRunner.h"
#include "PageMarkers.h"

namespace {

// The snippet expects a range named r, which the script it is handed to has to define.
const char* const kSelectRange =
    "const sel = window.getSelection(); sel.removeAllRanges(); sel.addRange(r);";

}  // namespace

void EngineTest::SetUp() {
    editor = std::make_unique<TJebHTMLEditor>();
    editor->resize(800, 600);
    editor->show();
    // If loading fails, the fatal assertion makes GoogleTest skip the test body.
    ASSERT_TRUE(editor->LoadDocument(
        QStringLiteral("<html><head></head><body style=\"font-family: Arial\"></body></html>")));
    editor->SetDesignMode(true);
}

void EngineTest::TearDown() {
    editor.reset();
}

void EngineTest::Load(const QString& body) {
    editor->SetBodyHTML(body);
    (void)RunJebKit(editor->page(), SelectMarkersScript(kSelectRange));
    // Must follow the selection script, so that the editor's state is refreshed with the new
    // selection.
    editor->RefreshDocumentInterfaces();
}

QString EngineTest::Body() {
    return editor->GetBodyHTML();
}

QVariant EngineTest::Kit(const QString& script) {
    return RunJebKit(editor->page(), script);
}

QPoint EngineTest::CenterOf(const QString& selector) {
    return ElementCenter(editor->page(), selector);
}

QWidget* EngineTest::Input() {
    // Key events have to go to the widget that takes the focus for the editor; the editor itself
    // is the fallback.
    return editor->focusProxy() ? editor->focusProxy() : editor.get();
}

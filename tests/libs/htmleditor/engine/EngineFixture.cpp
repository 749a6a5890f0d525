#include "EngineFixture.h"

#include "JebHTMLKitRunner.h"

namespace {

// Finds the markers in the text, removes them and selects between them.
const char* const kSelectMarkers = R"(
(function () {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    let start = null, end = null;
    const nodes = [];
    while (walker.nextNode()) nodes.push(walker.currentNode);
    for (const node of nodes) {
        for (const mark of ['[', ']', '|']) {
            const at = node.data.indexOf(mark);
            if (at < 0) continue;
            node.data = node.data.slice(0, at) + node.data.slice(at + 1);
            const point = {node: node, offset: at};
            if (mark === '[' || mark === '|') start = point;
            if (mark === ']' || mark === '|') end = point;
        }
    }
    if (!start) return false;
    const r = document.createRange();
    r.setStart(start.node, start.offset);
    r.setEnd(end.node, end.offset);
    const sel = window.getSelection();
    sel.removeAllRanges();
    sel.addRange(r);
    return true;
})()
)";

}  // namespace

void EngineTest::SetUp() {
    editor = std::make_unique<TJebHTMLEditor>();
    editor->resize(800, 600);
    editor->show();
    ASSERT_TRUE(editor->LoadDocument(
        QStringLiteral("<html><head></head><body style=\"font-family: Arial\"></body></html>")));
    editor->SetDesignMode(true);
}

void EngineTest::TearDown() {
    editor.reset();
}

void EngineTest::Load(const QString& body) {
    editor->SetBodyHTML(body);
    (void)RunJebKit(editor->page(), QString::fromLatin1(kSelectMarkers));
    editor->RefreshDocumentInterfaces();
}

QString EngineTest::Body() {
    return editor->GetBodyHTML();
}

QVariant EngineTest::Kit(const QString& script) {
    return RunJebKit(editor->page(), script);
}

QPoint EngineTest::CenterOf(const QString& selector) {
    const QVariantList rect =
        Kit(QStringLiteral("(function () { const r = document.querySelector('%1')"
                           ".getBoundingClientRect(); return [r.left + r.width / 2,"
                           " r.top + r.height / 2]; })()")
                .arg(selector))
            .toList();
    if (rect.size() != 2)
        return {};
    return {rect[0].toInt(), rect[1].toInt()};
}

QWidget* EngineTest::Input() {
    return editor->focusProxy() ? editor->focusProxy() : editor.get();
}

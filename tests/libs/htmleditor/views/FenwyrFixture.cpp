#include "FenwyrFixture.h"

#include "JebHTMLKitRunner.h"

#include <QTest>

namespace {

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
    window.__jeb.internals.selectRange(r);
    return true;
})()
)";

}  // namespace

void FenwyrTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    container = std::make_unique<QWidget>();
    container->resize(800, 600);
    container->show();
    Make(CreationValue());
}

void FenwyrTest::TearDown() {
    view = {};
    container.reset();
}

void FenwyrTest::Make(int32_t creationValue, bool headless) {
    view = {};
    view = MakeInterfaced<TFenwyr>(headless ? nullptr : container.get(), creationValue);
    view->SetTempInfo(TJebTempInfoRec{dir.path(), dir.filePath(QStringLiteral("temp.html")),
                                      dir.filePath(QStringLiteral("sytle.css")),
                                      dir.filePath(QStringLiteral("intro.png")),
                                      QStringLiteral("<img id=\"introflaghide\" src=\"\">")});
    view->FitToContainer();
    view->NewDocument();
}

void FenwyrTest::Load(const QString& body) {
    view->LoadHTML(body);
    (void)Kit(QString::fromLatin1(kSelectMarkers));
    view->Engine()->RefreshDocumentInterfaces();
}

QString FenwyrTest::Body() {
    QString text;
    view->GetHTML(text, false);
    return text;
}

QVariant FenwyrTest::Kit(const QString& script) {
    return RunJebKit(view->Engine()->page(), script);
}

QPoint FenwyrTest::CenterOf(const QString& selector) {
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

QWidget* FenwyrTest::Input() {
    TJebHTMLEditor* engine = view->Engine();
    return engine->focusProxy() ? engine->focusProxy() : engine;
}

bool FenwyrTest::WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

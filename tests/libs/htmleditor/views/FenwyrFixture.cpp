/*
 * Gives every test a fresh view and drives the page inside it. SetUp makes the shown container and
 * calls Make, which creates the view and starts a new document. Load then replaces the body and
 * runs a script that turns the text markers into a real selection, so the view's commands act on
 * it.
 */
#include "FenwyrFixture.h"

#include "JebHTMLKitRunner.h"
#include "PageMarkers.h"

#include <QTest>

namespace {

const char* const kSelectRange = "window.__jeb.internals.selectRange(r);";

}  // namespace

void FenwyrTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    container = std::make_unique<QWidget>();
    container->resize(800, 600);
    container->show();
    Make(CreationValue());
}

void FenwyrTest::TearDown() {
    // The view goes first, while the container it was made in still exists.
    view = {};
    container.reset();
}

void FenwyrTest::Make(int32_t creationValue, bool headless) {
    // Releases the old view before the next is made, so a second Make never puts two views into
    // one container.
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
    (void)Kit(SelectMarkersScript(kSelectRange));
    // Runs after the marker script, so the refresh meets the document with its selection already
    // in place.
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
    return ElementCenter(view->Engine()->page(), selector);
}

QWidget* FenwyrTest::Input() {
    TJebHTMLEditor* engine = view->Engine();
    return engine->focusProxy() ? engine->focusProxy() : engine;
}

bool FenwyrTest::WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

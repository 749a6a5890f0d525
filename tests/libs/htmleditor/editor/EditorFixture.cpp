/*
 * Gives the editor tests a loaded library, a container widget and helpers that turn the page's
 * asynchronous answers into plain return values. Content goes in and out as UTF-16 bytes through
 * in-memory streams, while scripts run on the web page found below the editor's view handle. The
 * waiting helpers run a nested event loop with a time limit, so events are handled and other code
 * may run during such a call.
 */
#include "EditorFixture.h"

#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

constexpr int kWaitMs = 30000;

struct TNoStream {
    QIODevice* GetStream() { return nullptr; }
};

// Loaded once: a library with WebEngine pages is not unloaded mid-run.
void LoadFenwyrOnce() {
    // The static keeps the first result, so a failed load is not tried again and fails each later
    // test as well.
    static const bool loaded = LoadServiceLibrary(QStringLiteral("Fenwyr.dll")) != 0;
    ASSERT_TRUE(loaded);
}

}  // namespace

void EditorTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    LoadFenwyrOnce();
    container = std::make_unique<QWidget>();
    container->resize(800, 600);
    container->show();
}

void EditorTest::TearDown() {
    container.reset();
}

IPtr<IJovEditor> EditorTest::NewEditor() {
    IPtr<IJovEditor> editor;
    CreateHTMLEditor<IJovEditor, TJovCreateInfoRec, TNoStream>(
        editor, QStringLiteral("Arial"), 10, 0, QStringLiteral("Arial"), 10, 0, nullptr);
    return editor;
}

QByteArray EditorTest::Utf16(const QString& text) {
    // size() counts 16-bit units, hence twice as many bytes; Saved halves the number again. The
    // bytes are copied, so the text may go away afterwards.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

void EditorTest::Load(IJovEditor& editor, const QString& content) {
    QBuffer stream;
    stream.setData(Utf16(content));
    editor.LoadFromStream(&stream, true);
}

QString EditorTest::Saved(IJovEditor& editor) {
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    TJovContentSaveInfoRec info;
    info.Stream = &stream;
    editor.SaveToStream(info);
    const QByteArray bytes = stream.data();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
}

QWebEnginePage* EditorTest::Page(IJovEditor& editor) {
    QWidget* host = editor.GetViewHandle();
    if (!host)
        return nullptr;
    auto* view = host->findChild<QWebEngineView*>();
    return view ? view->page() : nullptr;
}

QString EditorTest::WorkFolder(IJovEditor& editor) {
    QWebEnginePage* page = Page(editor);
    return page ? QFileInfo(page->url().toLocalFile()).absolutePath() : QString();
}

QVariant EditorTest::Kit(IJovEditor& editor, const QString& script) {
    QWebEnginePage* page = Page(editor);
    if (!page)
        return {};
    struct TWait {
        QVariant Value;
        bool Done = false;
        QEventLoop Loop;
    };
    auto wait = std::make_shared<TWait>();
    // The callback holds only a weak pointer. An answer that comes after the time limit finds the
    // state gone and does nothing.
    std::weak_ptr<TWait> weak = wait;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [weak](const QVariant& value) {
        if (auto w = weak.lock()) {
            w->Value = value;
            w->Done = true;
            w->Loop.quit();
        }
    });
    // If the answer came at once, quit() ran before the loop started and would have no effect, so
    // waiting now would last the full time. After a timeout the returned value is invalid.
    if (!wait->Done) {
        QTimer::singleShot(kWaitMs, &wait->Loop, &QEventLoop::quit);
        wait->Loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return wait->Value;
}

QString EditorTest::Body(IJovEditor& editor) {
    return Kit(editor, QStringLiteral("document.body.innerHTML")).toString();
}

// An event loop of its own, as the program's: the page's answers to the
// library's own waits arrive inside it.
bool EditorTest::WaitFor(const std::function<bool()>& condition) {
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    // What was seen is the answer: asked again, a state that held only for a
    // moment would turn a success into a failure.
    bool seen = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The check on seen keeps a further timer tick from asking the condition again once it has
        // held.
        if (!seen && condition()) {
            seen = true;
            loop.quit();
        }
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    poll.start(20);
    loop.exec();
    return seen;
}

int EditorTest::WidgetCount() {
    return static_cast<int>(QApplication::allWidgets().size());
}

void EditorTest::Pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

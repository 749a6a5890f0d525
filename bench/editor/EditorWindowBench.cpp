/*
 * Measures how long a stored article takes to appear in an editor window, from loading the task to
 * the first paint with the text in it. TStore prepares a store copy, signs in and saves the long
 * article through a real editor window, keeping its id. Each run then makes a new task and window,
 * and TPaintWatch tells the event loop when to stop the clock. After that the content is checked
 * and the window torn down untimed. The store needs the application object and is reached through
 * a global pointer that main sets around the runs.
 */
#include "BenchMemory.h"
#include "DateTime.h"
#include "FbDatabase.h"
#include "JovArticleTask.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovRVItems.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibRichTextEditor.h"
#include "LannixIntf.h"
#include "LannixTestStore.h"
#include "LongArticle.h"
#include "TestProgramState.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <memory>

// Opening a stored article of 1 MB with 200 pictures and 50 tables from the
// Firebird store into a shown editor window: from the task's load to the
// first paint of the editor with the content in it. Target: 500 ms.
// peak_kB is the growth of the resident high-water mark during the runs,
// window_kB what one open window adds to the resident size.

namespace {

constexpr qsizetype kArticleChars = 1000000;
constexpr int kPictures = 200;
constexpr int kTables = 50;

// The task's view may be the text edit itself or a widget that contains one. The result is null if
// there is no view or no text edit in it, and the callers test for that.
QTextEdit* EditorOf(IJovArticleTaskUI& task) {
    QWidget* view = task.GetViewHandle();
    if (auto* edit = qobject_cast<QTextEdit*>(view))
        return edit;
    return view ? view->findChild<QTextEdit*>() : nullptr;
}

// Every picture and table came back from the store.
bool HoldsWholeArticle(const QTextDocument& document) {
    // A picture is one character in the document, and neighbours with the same format share a
    // fragment. Adding fragment lengths counts two equal pictures side by side as 2, where
    // counting fragments would give 1.
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (JovRVItems::IsPicture(it.fragment().charFormat()))
                pictures += it.fragment().length();
    // Only direct children of the root frame are looked at, so a table nested inside another would
    // not be counted.
    int tables = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        tables += qobject_cast<QTextTable*>(frame) ? 1 : 0;
    return document.characterCount() >= kArticleChars && pictures == kPictures && tables == kTables;
}

// Sets the done flag at the first paint of a text view of the window that
// holds the whole article.
class TPaintWatch : public QObject {
public:
    // The filter sits on the application, because paint events go to inner widgets and a filter on
    // the window alone would not see them.
    explicit TPaintWatch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~TPaintWatch() override { qApp->removeEventFilter(this); }
    [[nodiscard]] bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (painted_ || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // A QTextEdit paints on its viewport, so the widget receiving the event is the viewport
        // and the edit is its parent. The isWidgetType test above is what makes the cast valid.
        auto* edit = qobject_cast<QTextEdit*>(static_cast<QWidget*>(watched)->parentWidget());
        if (edit && window_->isAncestorOf(edit) &&
            edit->document()->characterCount() >= kArticleChars)
            painted_ = true;
        // Returning false lets the paint go ahead. The flag is set as the event arrives, but the
        // waiting loop sees it only after processEvents has returned, with the paint done.
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

// A signed-in store copy holding the long article.
class TStore {
public:
    // The order is fixed: the libraries are loaded before GetDBTask, the sign-in fills the token,
    // and WriteArticle needs that token for its task. A failed step ends the process through
    // qFatal, so no benchmark runs on a half-made store.
    TStore() : settings_(folder_.filePath(QStringLiteral("settings"))) {
        TLannixTestStore::LoadSystemService();
        for (const char* library : {"Lannix.dll", "Dunmere.dll", "Eskrow.dll"})
            if (!LoadServiceLibrary(QString::fromLatin1(library)))
                qFatal("%s cannot be loaded", library);
        path_ = TLannixTestStore::CopyTo(folder_.path(), QStringLiteral("Journal.JOV"));
        {
            TFbConnection connection;
            connection.Open(path_);
            connection.Transaction().Start();
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                               "CVKDAG_TYPE) values (-2, 'Unclassified', 0)"));
            connection.Close();
        }
        GetDBTask(root_);
        if (root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                         kLannixLoginKindOrdinary, token_) != kLannixLoginOk)
            qFatal("the store refused the sign-in");
        articleId_ = WriteArticle();
    }

    // Used for writing the article and for every timed opening, so both work with the same token
    // and fonts.
    IPtr<TJovArticleTask> MakeTask() const {
        auto task = MakeInterfaced<TJovArticleTask>();
        task->Initialize(token_, 0);
        TJovDefaultFontRec fonts;
        fonts.ShownFont = {QStringLiteral("DejaVu Sans"), 11, 0};
        fonts.StoredFont = {QStringLiteral("DejaVu Sans"), 10, 0};
        task->SetDefaultFont(fonts);
        return task;
    }

    [[nodiscard]] int32_t ArticleId() const { return articleId_; }

private:
    // Returns the id under which the article was stored, read from the task's properties once the
    // save has succeeded. The text goes straight into the document, and the title and modified
    // flag are set by hand before saving.
    int32_t WriteArticle() {
        IPtr<TJovArticleTask> task = MakeTask();
        task->NewDocument(1, 0, -2, EncodeDateTime(2026, 3, 14));
        auto* window = new TfrmKibRichTextEditor;
        window->ShowArticleTask(task.get(), 0);
        QTextEdit* edit = EditorOf(*task);
        if (!edit)
            qFatal("the article has no editor view");
        FillLongArticle(*edit->document(), QDir(folder_.path()), kArticleChars, kPictures, kTables);
        window->SetTitleText(QStringLiteral("A long article"));
        window->SetModified(true);
        if (!window->SaveArticle())
            qFatal("the article was not saved");
        IPtr<IJovArticleTaskProperties> properties;
        task->GetProperties(properties);
        const int32_t id = properties->GetArticleId();
        window->CloseByProgram();
        delete window;
        return id;
    }

    // settings_ is built from a path inside folder_, so folder_ must be declared before it. Being
    // first, it is also destroyed last, after root_ has been released.
    QTemporaryDir folder_;
    TTestSettingsRoot settings_;
    QString path_;
    TJovDBAuthenticateToken token_;
    IPtr<ILannix> root_;
    int32_t articleId_ = 0;
};

// Made in main, after the application and before the runs.
TStore* gStore = nullptr;

// Valid only between the assignment in main and the reset after the runs; outside that span the
// pointer is null.
TStore& Store() {
    return *gStore;
}

void OpenStoredArticle(benchmark::State& state) {
    TStore& store = Store();
    ResetPeak();
    const long long before = StatusKilobytes("VmRSS:");
    long long windowKilobytes = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        IPtr<TJovArticleTask> task = store.MakeTask();
        task->LoadArticle(store.ArticleId());
        auto* window = new TfrmKibRichTextEditor;
        // The watch is in place before the window is shown, so the first paint cannot be missed.
        TPaintWatch watch(window);
        window->ShowArticleTask(task.get(), 0);
        window->show();
        // Events are handled in slices of about 20 ms, and flag and clock are looked at in
        // between. The time may thus include other events from the slice of the paint. The limit
        // of 60,000 ms stops a run in which no paint comes.
        while (!watch.Painted() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // With manual timing this value is the reported time, so the checks and the closing below
        // do not count. 350,000,000 ns become 0.35 s, shown as 350 ms.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!watch.Painted())
            state.SkipWithError("the article was never painted");
        // Taken while the window is open. Each pass overwrites it, so the counter shows the last
        // one, measured against the size before the first pass.
        windowKilobytes = StatusKilobytes("VmRSS:") - before;
        state.PauseTiming();
        // The watch tests only the character count, which is cheap enough for each paint; pictures
        // and tables are counted here, once per pass.
        if (QTextEdit* edit = EditorOf(*task); !edit || !HoldsWholeArticle(*edit->document()))
            state.SkipWithError("the opened article is not the stored one");
        state.ResumeTiming();
        window->CloseByProgram();
        delete window;
        task = nullptr;
        QCoreApplication::processEvents();
    }
    state.counters["peak_kB"] = double(StatusKilobytes("VmHWM:") - before);
    state.counters["window_kB"] = double(windowKilobytes);
}

BENCHMARK(OpenStoredArticle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made after QApplication, since writing the article creates widgets, and destroyed explicitly
    // while the application still exists.
    auto store = std::make_unique<TStore>();
    gStore = store.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gStore = nullptr;
    store.reset();
    return 0;
}

/*
 * Times two ways of putting the same long article into a web engine page. Script calls run in the
 * page in order, so each round sends a trivial script after the article and takes its answer as
 * the sign that the page is done with it. Pages are created and loaded before the timed loops,
 * which leaves only the change of content in the figures. The environment and the application
 * object must be ready before either benchmark creates a view.
 */
#include "Fenwyr.h"
#include "JebHTMLKitRunner.h"
#include "KibLibraryLoader.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

// LoadHTML of a 1 MB article into the WYSIWYG view until the view answers
// its next script, against a bare WebEngine view whose body is given the same
// HTML by innerHTML. Target: at most 1.3 times the bare view, under 1.5 s.

namespace {

QString Article() {
    // Built on the first call and then shared, so both benchmarks load the same text and building
    // it isn't timed.
    static const QString html = [] {
        const QString paragraph = QStringLiteral(
            "<p>A sentence of the long article, with <b>some</b> words and a "
            "<a href=\"http://example.com/page\">link</a>. Another sentence follows it, "
            "and then one more to make the paragraph long enough.</p>\n");
        QString text;
        int n = 0;
        // Stops with the first paragraph that reaches a million characters; a small table follows
        // every hundredth paragraph.
        while (text.size() < 1000000) {
            text += paragraph;
            if (++n % 100 == 0)
                text += QStringLiteral(
                    "<table border=\"0\" width=\"80%\"><tr><td>a</td><td>b</td>"
                    "</tr></table>\n");
        }
        return text;
    }();
    return html;
}

QString EmptyPage() {
    return QStringLiteral("<html><head></head><body></body></html>");
}

void WaitLoad(QWebEngineView& view) {
    QEventLoop loop;
    // Connected before setHtml, so the signal can't be missed. The timer ends the wait after 10 s
    // if the page never loads, and the caller is not told which of the two happened.
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    view.setHtml(EmptyPage());
    loop.exec();
}

void BareInnerHTML(benchmark::State& state) {
    QWebEngineView view;
    view.resize(1000, 700);
    view.show();
    WaitLoad(view);
    // Wrapping the article in a JSON array leaves all quoting and line breaks to the JSON writer;
    // the script takes it out again with [0].
    const QString json =
        QString::fromUtf8(QJsonDocument(QJsonArray{Article()}).toJson(QJsonDocument::Compact));
    // The closing true is the script's value; without it the assignment would send the whole
    // article back as the result.
    const QString script = QStringLiteral("document.body.innerHTML = %1[0]; true").arg(json);
    for (auto _ : state) {
        (void)RunPageScript(view.page(), script, 0);
        if (!RunPageScript(view.page(), QStringLiteral("1"), 0).isValid())
            state.SkipWithError("the bare view gave no answer");
    }
}

void ViewLoadHTML(benchmark::State& state) {
    QTemporaryDir folder;
    QWidget container;
    container.resize(1000, 700);
    container.show();
    IPtr<TFenwyr> view = MakeInterfaced<TFenwyr>(&container, 0);
    // Folder, settings and the new document come before the loop, so only LoadHTML and the answer
    // are timed.
    view->SetTempInfo(TJebTempInfoRec{folder.path(), folder.filePath(QStringLiteral("temp.html")),
                                      folder.filePath(QStringLiteral("sytle.css")), QString(),
                                      QString()});
    view->FitToContainer();
    view->NewDocument();
    const QString article = Article();
    for (auto _ : state) {
        view->LoadHTML(article);
        if (!RunJebKit(view->Engine()->page(), QStringLiteral("1")).isValid())
            state.SkipWithError("the view gave no answer");
    }
}

BENCHMARK(BareInnerHTML)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ViewLoadHTML)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Read when the web engine starts, so it must be set before the application and the first view
    // exist.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    // A platform already chosen in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes effect only when set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // A library that can't be loaded is reported and the benchmarks still run.
    try {
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

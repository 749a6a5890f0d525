#include "JebHTMLKitRunner.h"
#include "KibLibraryLoader.h"
#include "VeyEditor.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEngineView>

// The HTML editor object with a shown WYSIWYG view and its source view.
// LoadFromStream of a 1 MB article until the view answers its next script
// (target under 1.5 s), against a bare WebEngine view given the same body by
// innerHTML; the switch to the source view and back for a 100 KB article
// (under 300 ms) and a 1 MB one (under 2.5 s). The engine starts before the
// first measurement.

namespace {

// An article as the editor saves it, one paragraph a line, or in one line as
// many posts brought in from a blog are.
QString Article(qsizetype size, bool inLines = true) {
    QString paragraph = QStringLiteral(
        "<p>A sentence of the long article, with <b>some</b> words and a "
        "<a href=\"http://example.com/page\">link</a>. Another sentence follows it, "
        "and then one more to make the paragraph long enough.</p>");
    const QString lineEnd = inLines ? QStringLiteral("\n") : QString();
    paragraph += lineEnd;
    QString text;
    int n = 0;
    while (text.size() < size) {
        text += paragraph;
        if (++n % 100 == 0)
            text += QStringLiteral(
                        "<table border=\"0\" width=\"80%\"><tbody><tr><td>a</td><td>b</td>"
                        "</tr></tbody></table>") +
                    lineEnd;
    }
    return text;
}

QByteArray Utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

struct TShownEditor {
    QWidget Container;
    QWidget Source;
    IPtr<TVeyEditor> Editor = MakeInterfaced<TVeyEditor>();

    TShownEditor() {
        Container.resize(1000, 700);
        Container.show();
        Source.resize(1000, 700);
        Source.show();
        Editor->Initialize({});
        static_cast<void>(Editor->ShowEditView(&Container));
        TJovEditViewContainerRec rec;
        rec.EditContainer = &Container;
        rec.SourceContainer = &Source;
        static_cast<void>(Editor->ShowEditViewEx(rec));
    }
    QWebEnginePage* Page() const {
        auto* view = Editor->GetViewHandle()->findChild<QWebEngineView*>();
        return view ? view->page() : nullptr;
    }
    void Load(const QString& content) {
        QBuffer stream;
        stream.setData(Utf16(content));
        Editor->LoadFromStream(&stream, true);
    }
};

void BareInnerHTML(benchmark::State& state) {
    QWebEngineView view;
    view.resize(1000, 700);
    view.show();
    QEventLoop loop;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    view.setHtml(QStringLiteral("<html><head></head><body></body></html>"));
    loop.exec();
    const QString json = QString::fromUtf8(
        QJsonDocument(QJsonArray{Article(1000000)}).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral("document.body.innerHTML = %1[0]; true").arg(json);
    for (auto _ : state) {
        (void)RunPageScript(view.page(), script, 0);
        if (!RunPageScript(view.page(), QStringLiteral("1"), 0).isValid())
            state.SkipWithError("the bare view gave no answer");
    }
}

void EditorLoadFromStream(benchmark::State& state) {
    TShownEditor shown;
    const QString article = Article(1000000);
    for (auto _ : state) {
        shown.Load(article);
        if (!RunJebKit(shown.Page(), QStringLiteral("1")).isValid())
            state.SkipWithError("the view gave no answer");
    }
}

void SwitchToSourceAndBack(benchmark::State& state) {
    TShownEditor shown;
    shown.Load(Article(state.range(0), state.range(1) != 0));
    for (auto _ : state) {
        shown.Editor->SetViewMode(4);
        shown.Editor->SetViewMode(1);
        if (!RunJebKit(shown.Page(), QStringLiteral("1")).isValid())
            state.SkipWithError("the view gave no answer");
    }
}

BENCHMARK(BareInnerHTML)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EditorLoadFromStream)->Unit(benchmark::kMillisecond)->Iterations(5);
// Arguments: the article's size, and whether it comes in lines.
BENCHMARK(SwitchToSourceAndBack)
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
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

/*
 * Times one long article being written as HTML in two ways and being read back into a second
 * editor. The article is built once in memory and shared by the three benchmarks, which read it
 * but do not change its text. Each of them prepares its data, resets the memory peak, notes the
 * resident size, runs its loop and passes that size to Report. The load benchmark writes its own
 * export first, so the benchmarks do not depend on their order.
 */
#include "BenchMemory.h"
#include "JovRVEditor.h"
#include "JovRVHtmlExport.h"
#include "LongArticle.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <list>

// A 1 MB article with 200 pictures and 50 tables: the article export with
// placeholders, the preview export with 200 picture files, and the load of
// that export with the article's picture list. Target: 200 ms each.
// Peak is the growth of the resident high-water mark during the run.

namespace {

// The editor's view is shown inside container, which is declared first so that it is still there
// when the editor is destroyed.
struct TArticle {
    QWidget container;
    IPtr<TJovRVEditor> editor = MakeInterfaced<TJovRVEditor>();
    QTemporaryDir folder;
    TJovArticlePictureArray pictures;

    TArticle() {
        TJovCreateInfoRec info;
        info.DefaultFont.ShownFont = {QStringLiteral("DejaVu Sans"), 10, 0};
        editor->Initialize(info);
        editor->ShowEditView(&container);
        FillLongArticle(*editor->Document(), QDir(folder.path()), 1000000, 200, 50);
    }
};

// The benchmarks call this before ResetPeak, so the memory peak of building the article is not
// charged to the first of them.
TArticle& Article() {
    static TArticle article;
    return article;
}

// The argument is the resident size noted right after ResetPeak. With 200,000 kB then and a
// high-water mark of 260,000 kB now, the counter shows 60,000.
void Report(benchmark::State& state, long long before) {
    state.counters["peak_kB"] = static_cast<double>(StatusKilobytes("VmHWM:") - before);
}

void SaveToHtmlFile(benchmark::State& state) {
    TArticle& article = Article();
    const QString file = article.folder.filePath(QStringLiteral("article.html"));
    ResetPeak();
    const long long before = StatusKilobytes("VmRSS:");
    for (auto _ : state) {
        TJovArticlePictureArray pictures;
        article.editor->SaveToHTMLFile(file, true, pictures);
        benchmark::DoNotOptimize(pictures);
    }
    Report(state, before);
}

void GetHtmlWithPictureFiles(benchmark::State& state) {
    TArticle& article = Article();
    ResetPeak();
    const long long before = StatusKilobytes("VmRSS:");
    // Fresh folders made and removed outside the timing.
    std::list<QTemporaryDir> folders;
    // A std::list keeps its elements in place, so the reference stays valid as more folders are
    // added, and the folders are removed only when the function returns.
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir& out = folders.emplace_back();
        state.ResumeTiming();
        JovRVHtmlExport::TExport job;
        job.PictureFiles = true;
        JovRVHtmlExport::WriteFile(*article.editor, out.filePath(QStringLiteral("preview.html")),
                                   job);
        article.pictures = job.Pictures;
        if (job.Pictures.size() != 200)
            state.SkipWithError("not every picture was written");
    }
    Report(state, before);
}

// The export is written once before the loop, and its picture list serves every pass. A separate
// reader takes the loads, which leaves the shared article as it was. Clearing the previous content
// is part of the measured time.
void LoadFromHtmlWithPictures(benchmark::State& state) {
    TArticle& article = Article();
    const QString folder = article.folder.filePath(QStringLiteral("export"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/preview.html");
    JovRVHtmlExport::TExport job;
    job.PictureFiles = true;
    JovRVHtmlExport::WriteFile(*article.editor, file, job);
    QWidget container;
    IPtr<TJovRVEditor> reader = MakeInterfaced<TJovRVEditor>();
    reader->Initialize(TJovCreateInfoRec{});
    reader->ShowEditView(&container);
    ResetPeak();
    const long long before = StatusKilobytes("VmRSS:");
    for (auto _ : state) {
        reader->Clear();
        reader->LoadFromHTMLWithPictures(file, job.Pictures);
    }
    Report(state, before);
}

BENCHMARK(SaveToHtmlFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GetHtmlWithPictureFiles)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadFromHtmlWithPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform when the variable is unset or empty. QApplication picks
    // its platform plugin on construction, so this has to come first.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

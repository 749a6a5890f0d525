// The search thread's article search against a plain CONTAINING query of
// the same keyword, and the file import's pace.
#include "DataSet.h"
#include "FbDatabase.h"
#include "KibDataSearchThread.h"
#include "KibThreadImportFile.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Both searches check their result against a tenth of this, 1,000 articles.
constexpr int kArticles = 10000;

// A store with 10,000 articles of about 2 KB; one in ten holds the keyword.
struct TSearchStore {
    // Declared first and so destroyed last: root is released before the folder with its store is
    // removed.
    QTemporaryDir dir;
    QString path;
    IPtr<ILannix> root;

    // Fills a copy of the test store over a direct connection, closes that, and then logs in
    // through the program's own root object, which the search thread needs.
    TSearchStore() {
        TLannixTestStore::LoadSystemService();
        path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Bench.JOV"));
        TFbConnection c;
        c.Open(path);
        c.Transaction().Start();
        // The group comes first because all the articles name group 1.
        c.ExecuteImmediate(
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, "
                           "CVKDAG_NAME, CVKDAG_TYPE) values (1, 'g', 0)"));
        // One query object serves the 10,000 inserts; the loop changes its parameters and leaves
        // the SQL as it is.
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE, "
            "CVKDAR_ARTICLE_TEXT, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID) values "
            "(:ID, '2024-01-01', :TITLE, :TEXT, 0, :GUID, 1)"));
        // 50 copies of 39 characters, 1,950 in all. Neither this text nor the titles contain the
        // keyword, so the hit count depends on the line that appends it.
        const QString filler =
            QStringLiteral("a walk along the shore and back again. ").repeated(50);
        for (int i = 1; i <= kArticles; ++i) {
            q.SetParam(QStringLiteral("ID"), i);
            q.SetParam(QStringLiteral("TITLE"), QStringLiteral("Entry %1").arg(i));
            // Articles 10, 20 and so on up to 10,000 get the word. It is stored with a capital
            // while the benchmarks ask for it in lower case, so a case-sensitive search would find
            // none.
            q.SetParam(QStringLiteral("TEXT"),
                       i % 10 == 0 ? filler + QStringLiteral("Harbour") : filler);
            q.SetParam(QStringLiteral("GUID"), QStringLiteral("g%1").arg(i));
            q.Execute();
        }
        // The inserts are one transaction. It has to be committed before the login, because
        // another connection does not see uncommitted rows.
        c.Transaction().Commit();
        c.Close();
        root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        (void)root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, token);
    }
};

// Built by the first benchmark that asks and shared by both. The call has to stay ahead of a timed
// loop, or the filling would be measured.
TSearchStore& Store() {
    static TSearchStore store;
    return store;
}

void BM_SearchThreadArticles(benchmark::State& state) {
    TSearchStore& store = Store();
    TClientDataSet articles, notes, photos;
    // Written by OnFinish through a reference and read after the loop, so the check covers the
    // last search. It and the data sets are declared outside the loop to outlive each thread.
    int32_t found = 0;
    for (auto _ : state) {
        TKibDataSearchThread thread(store.root, articles, notes, photos);
        // Set before Start, so that a search which ends quickly still finds its handler.
        thread.OnFinish = [&](TKibSearchSummaryRec& summary) { found = summary.Total; };
        thread.Start({kSearchArticles, 0, QStringLiteral("harbour")});
        thread.WaitFor();
    }
    if (found != kArticles / 10)
        state.SkipWithError("wrong count");
}
BENCHMARK(BM_SearchThreadArticles)->Unit(benchmark::kMillisecond);

void BM_PlainContainingQuery(benchmark::State& state) {
    TSearchStore& store = Store();
    TFbConnection c;
    // The connection and one transaction span all iterations; neither is timed.
    c.Open(store.path);
    c.Transaction().Start();
    int rows = 0;
    for (auto _ : state) {
        // A new query each time, so that preparing the SQL is part of the figure.
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select cast(CVKDAR_ID as Integer) as CVKDAR_ID, CVKDAR_ARTICLE_TITLE, CVKDAR_DRAFT, "
            "CVKDAR_LOCK, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TIME, CVKDAR_DATE_CREATED, "
            "CVKDAR_TIME_CREATED, CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED, CVKDAR_POST_COUNT, "
            "CVKDAR_LAST_PUB_DATETIME, CVKDAR_ARTICLE_TYPE, CVKDAR_PUBLISH_STATUS "
            "from JEB_VKD_ARTICLE where "
            "CVKDAR_ARTICLE_TITLE containing :K or CVKDAR_ARTICLE_TEXT containing :K"));
        // One call serves both places where :K stands.
        q.SetParam(QStringLiteral("K"), QStringLiteral("harbour"));
        q.Open();
        // rows starts again at 0 in each pass, so the check below sees one pass's count and not a
        // sum.
        for (rows = 0; !q.Eof(); q.Next()) {
            // Reads the columns as a list would; otherwise the figure would cover little more than
            // finding the rows.
            for (int f = 0; f < q.FieldCount(); ++f)
                benchmark::DoNotOptimize(q.Field(f));
            ++rows;
        }
    }
    c.Close();
    if (rows != kArticles / 10)
        state.SkipWithError("wrong count");
}
BENCHMARK(BM_PlainContainingQuery)->Unit(benchmark::kMillisecond);

// 1,000 text files through the import thread, each read on the UI thread;
// the pause after every file is part of the pace.
void BM_ImportThousandTextFiles(benchmark::State& state) {
    QTemporaryDir dir;
    TKibImportFileInfoRec request;
    for (int i = 0; i < 1000; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(i));
        // The destructor closes the file at the end of each pass, so its 2,048 bytes are written
        // out before the import starts.
        QFile file(path);
        (void)file.open(QIODevice::WriteOnly);
        file.write(QByteArray(2048, 'x'));
        request.Files.append({i + 1, kImportFileText, path});
    }
    TKibImportSteps steps;
    steps.NewDocument = [](uint8_t) {};
    // Stands in for the real import: it reads the file and reports failure when it cannot be
    // opened or is empty. No article is stored, so the figure is the thread's pace plus the reads.
    steps.ImportOne = [](const TKibImportFileRec& file, const TVeyTagInfoArray&, QString&,
                         TJovArticleInfoRec&) {
        QFile f(file.FilePath);
        return f.open(QIODevice::ReadOnly) && !f.readAll().isEmpty();
    };
    for (auto _ : state) {
        TKibThreadImportFile thread;
        thread.Start(request, steps);
        thread.WaitFor();
    }
    // A rate counter is divided by the elapsed time: one iteration of 20 seconds gives 1000 / 20 =
    // 50 files/s.
    state.counters["files/s"] =
        benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time is needed, since the pauses between files use no CPU time and would drop out of the
// rate.
BENCHMARK(BM_ImportThousandTextFiles)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Comes first because the import's steps run on the UI thread. It also takes Qt's own options
    // out of argv before the benchmark library reads it.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

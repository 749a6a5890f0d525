// The program's grids taking a user's stored rows: the job list with its
// grid, the entry list of all entries with the library's grid, and the
// comment browser's list of one post with its grid, each signed in to a
// real store. A grid that announces a row in constant time loads 10,000 rows
// for what ten loads of 1,000 cost, so the floor of each is those ten loads,
// timed the same way. The "no category" entries are beside all entries of
// the same store: the same rows through another condition.
//
// Each load is timed with the events it leaves for the shown grid (layout
// and the first paint); building the modules and grids is not.
#include "BenchFloor.h"
#include "BenchStore.h"
#include "DataSetModel.h"
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataArticle.h"
#include "KibDataBlogCommentBrowser.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibFrameTaskManager.h"
#include "LannixDBInfoIntf.h"
#include "LannixIntf.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int kBig = 10000;
constexpr int kSmall = 1000;
constexpr int kLoadsOfSmall = kBig / kSmall;
constexpr int32_t kBlog = 1;
constexpr int32_t kPost = 1;

enum class TRows { Jobs, Entries, Comments };

// One shared entry on one blog with its comments.
void FillComments(TFbConnection& c, int count) {
    BenchFillEntries(c, 1);
    c.ExecuteImmediate(QStringLiteral(
        "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) values (1, "
        "'Account', 1)"));
    c.ExecuteImmediate(
        QStringLiteral(
            "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) values (%1, "
            "'My blog', 1)")
            .arg(kBlog));
    c.ExecuteImmediate(
        QStringLiteral(
            "insert into JEB_VKD_POST_PROPERTY (CVKDPP_ID, CVKDPP_POST_ID, CVKDPP_CVKDAR_ID, "
            "CVKDPP_CVKDBL_ID, CVKDPP_GUID) values (%1, '12', 100000, %2, "
            "'BENCHPOST00000000000000000000001')")
            .arg(kPost)
            .arg(kBlog));
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "insert into JEB_VKD_POST_COMMENT (CVKDPCM_ID, CVKDPCM_COMMENT_ID, "
        "CVKDPCM_COMMENT_ID_HASH, CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CVKDBL_ID, CVKDPCM_STATUS, "
        "CVKDPCM_CVKDPP_ID, CVKDPCM_PUBLISH_DATE, CVKDPCM_AUTHOR_NAME, CVKDPCM_AUTHOR_URL, "
        "CVKDPCM_CONTENT, CVKDPCM_TEXT_CONTENT, CVKDPCM_PERMALINK, CVKDPCM_TASK_STATUS) values "
        "(:ID, :CID, :HASH, '', :BLOG, 0, :POST, :AT, :AUTHOR, 'http://127.0.0.1/a', :TEXT, "
        ":TEXT, :LINK, 0)"));
    const QDateTime start(QDate::currentDate().addDays(-400), QTime(8, 0));
    for (int i = 1; i <= count; ++i) {
        q.SetParam(QStringLiteral("ID"), i);
        q.SetParam(QStringLiteral("CID"), QString::number(i));
        q.SetParam(QStringLiteral("HASH"), QStringLiteral("%1").arg(i, 40, 16, QLatin1Char('0')));
        q.SetParam(QStringLiteral("BLOG"), kBlog);
        q.SetParam(QStringLiteral("POST"), kPost);
        q.SetParam(QStringLiteral("AT"), start.addSecs(i * 60));
        q.SetParam(QStringLiteral("AUTHOR"), QStringLiteral("Reader %1").arg(i % 97));
        q.SetParam(QStringLiteral("TEXT"), QStringLiteral("A comment, number %1.").arg(i));
        q.SetParam(QStringLiteral("LINK"), QStringLiteral("http://127.0.0.1/p12#c%1").arg(i));
        q.Execute();
    }
}

// A store per kind of rows and count, made once from the test template and
// filled on an attachment of its own.
QString StoreWith(TRows rows, int count) {
    static QTemporaryDir folder;
    static std::map<std::pair<TRows, int>, QString> made;
    QString& path = made[{rows, count}];
    if (!path.isEmpty())
        return path;
    const QString dir = folder.filePath(QStringLiteral("%1-%2").arg(int(rows)).arg(count));
    QDir().mkpath(dir);
    path = TDatabaseTestStore::CopyTo(dir);
    TFbConnection c;
    c.Open(path);
    c.Transaction().Start();
    switch (rows) {
        case TRows::Jobs:
            BenchFillJobs(c, count);
            break;
        case TRows::Entries:
            BenchFillEntries(c, count);
            break;
        case TRows::Comments:
            FillComments(c, count);
            break;
    }
    c.Transaction().Commit();
    c.Close();
    return path;
}

// Signs the database module in to the store, as the program's start does.
bool SignIn(benchmark::State& state, TRows rows, int count) {
    // Made first: the template's own module clears the task layer's root.
    const QString path = StoreWith(rows, count);
    if (dmTavrickDB())
        dmTavrickDB()->CloseDatabase();
    SetdmTavrickDB(nullptr);
    SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
    if (dmTavrickDB()->Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false) !=
        0) {
        state.SkipWithError("the store did not open");
        return false;
    }
    return true;
}

// A grid as the program shows one, over a data set.
struct TShownGrid {
    TDataSetModel Model;
    QTableView View;
    TShownGrid(TClientDataSet& dataSet, QStringList fields) : Model(dataSet, std::move(fields)) {
        View.setModel(&Model);
        View.resize(900, 600);
        View.show();
    }
};

// Times load() with the events it leaves for the grids; runs it loads times
// per iteration, each after a fresh prepare() that is not timed. The rows
// the grid shows after a load must be count.
void TimeLoads(benchmark::State& state, int loads, int count, const std::function<void()>& prepare,
               const std::function<void()>& load, const std::function<int()>& shown) {
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (int n = 0; n < loads; ++n) {
            prepare();
            QElapsedTimer clock;
            clock.start();
            load();
            QApplication::processEvents();
            seconds += double(clock.nsecsElapsed()) / 1e9;
            if (shown() != count) {
                const std::string error =
                    QStringLiteral("%1 rows shown of %2").arg(shown()).arg(count).toStdString();
                state.SkipWithError(error.c_str());
                return;
            }
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double rows = double(loads) * count;
    state.counters["rows"] = rows;
    state.counters["per_row_us"] = total * 1e6 / (double(state.iterations()) * rows);
}

// The job list, a new one per load (a start reads the stored jobs once),
// with the outbox grid on it.
void LoadJobs(benchmark::State& state, int loads, int count) {
    if (!SignIn(state, TRows::Jobs, count))
        return;
    std::unique_ptr<TframTaskManager> frame;
    std::unique_ptr<TdmRoTaskTaskMaintenance> list;
    const auto prepare = [&] {
        frame.reset();
        list = std::make_unique<TdmRoTaskTaskMaintenance>();
        IPtr<ILannixDBInfo> info;
        LannixRoot()->GetNetworkTask(info.put());
        list->SetDBInfo(info);
        frame = std::make_unique<TframTaskManager>(nullptr, list.get());
        frame->resize(900, 600);
        frame->show();
    };
    const auto shown = [&] {
        auto* grid = frame->findChild<QTableView*>();
        return grid && grid->model() ? grid->model()->rowCount() : -1;
    };
    TimeLoads(
        state, loads, count, prepare, [&] { list->LoadTasks(); }, shown);
    frame.reset();
    list.reset();
}

void BM_LoadJobs(benchmark::State& state) {
    LoadJobs(state, 1, int(state.range(0)));
}
BENCHMARK(BM_LoadJobs)->Arg(kBig)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadJobsFloor(benchmark::State& state) {
    state.SetLabel("ten loads of 1,000 jobs");
    LoadJobs(state, kLoadsOfSmall, kSmall);
}
BENCHMARK(BM_LoadJobsFloor)
    ->Arg(kBig)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

const QStringList kEntryFields = {QStringLiteral("ProcessedPublishStatus"),
                                  QStringLiteral("CVKDAR_ARTICLE_TITLE"),
                                  QStringLiteral("ArticleDateTime"),
                                  QStringLiteral("LastModified"),
                                  QStringLiteral("CVKDAR_LAST_PUB_DATETIME"),
                                  QStringLiteral("DraftIconIndex"),
                                  QStringLiteral("LockIconIndex"),
                                  QStringLiteral("ArticlePreview")};

// The library's entry list reloaded into its grid: view mode 5 with 1 is
// "all entries", 6 with the no-category id the "no category" node.
void LoadEntries(benchmark::State& state, int loads, int count, uint8_t mode, int32_t argument) {
    if (!SignIn(state, TRows::Entries, count))
        return;
    {
        TdmArticle module;
        module.LoadArticles(5, 1, -1, {}, 0);
        TShownGrid grid(module.cdsArticleClone, kEntryFields);
        TimeLoads(
            state, loads, count, [] {}, [&] { module.LoadArticles(mode, argument, -1, {}, 0); },
            [&] { return grid.Model.rowCount(); });
    }
}

void BM_LoadEntries(benchmark::State& state) {
    LoadEntries(state, 1, int(state.range(0)), 5, 1);
}
BENCHMARK(BM_LoadEntries)->Arg(kBig)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadEntriesFloor(benchmark::State& state) {
    state.SetLabel("ten loads of 1,000 entries");
    LoadEntries(state, kLoadsOfSmall, kSmall, 5, 1);
}
BENCHMARK(BM_LoadEntriesFloor)
    ->Arg(kBig)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_NoCategoryEntries(benchmark::State& state) {
    LoadEntries(state, 1, int(state.range(0)), 6, TdmArticle::NoCategoryId());
}
BENCHMARK(BM_NoCategoryEntries)
    ->Arg(kBig)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_NoCategoryEntriesFloor(benchmark::State& state) {
    state.SetLabel("all entries of the same store");
    LoadEntries(state, 1, int(state.range(0)), 5, 1);
}
BENCHMARK(BM_NoCategoryEntriesFloor)
    ->Arg(kBig)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The comment browser's list of the chosen post, with its grid.
void LoadComments(benchmark::State& state, int loads, int count) {
    if (!SignIn(state, TRows::Comments, count))
        return;
    TdmBlogCommentBrowser module{TKibBlogCommentTemplateRec{}};
    TClientDataSet& posts = module.cdsPostList;
    posts.Append();
    posts.FieldByName(QStringLiteral("DBPostId")).SetAsInteger(kPost);
    posts.FieldByName(QStringLiteral("DBBlogListId")).SetAsInteger(kBlog);
    posts.FieldByName(QStringLiteral("PostTitle")).SetAsString(QStringLiteral("Entry"));
    posts.FieldByName(QStringLiteral("CommentCount")).SetAsInteger(count);
    posts.Post();
    TShownGrid grid(module.cdsCommentList,
                    {QStringLiteral("IsRead"), QStringLiteral("Title"),
                     QStringLiteral("CommentDate"), QStringLiteral("Author")});
    TimeLoads(
        state, loads, count, [] {}, [&] { (void)module.LoadPostComments(); },
        [&] { return grid.Model.rowCount(); });
}

void BM_LoadComments(benchmark::State& state) {
    LoadComments(state, 1, int(state.range(0)));
}
BENCHMARK(BM_LoadComments)
    ->Arg(kBig)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_LoadCommentsFloor(benchmark::State& state) {
    state.SetLabel("ten loads of 1,000 comments");
    LoadComments(state, kLoadsOfSmall, kSmall);
}
BENCHMARK(BM_LoadCommentsFloor)
    ->Arg(kBig)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The modules write settings under the user's folders: a home of its own.
    QTemporaryDir home;
    for (const auto& [name, sub] : {std::pair{"HOME", ""},
                                    {"XDG_CONFIG_HOME", "/config"},
                                    {"XDG_DATA_HOME", "/data"},
                                    {"XDG_CACHE_HOME", "/cache"},
                                    {"XDG_DOCUMENTS_DIR", "/Documents"}})
        qputenv(name, (home.path() + QLatin1String(sub)).toUtf8());
    qunsetenv("TARNWICK_SETTINGS_ROOT");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TDatabaseTestStore::LoadLibraries();
    const int result = RunBenchmarksWithFloors(argc, argv);
    if (dmTavrickDB())
        dmTavrickDB()->CloseDatabase();
    SetdmTavrickDB(nullptr);
    return result;
}

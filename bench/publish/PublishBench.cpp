// Publishing through the dispatcher against a loopback XML-RPC server that
// answers each call after 20 ms: 1,000 publish steps queued at once (at
// most five run, two calls each: the ideal is 5 / (2 x 20 ms) = 125 per
// second), and one publish on an idle manager, whose time beyond the
// server's is the manager's own.
#include "Brackel.h"
#include "FbDatabase.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "LannixTestStore.h"
#include "PublishFakes.h"
#include "TestHttpServer.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogManager.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogTask.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

// The number of publishes in the throughput run. The setup prepares one article more than this,
// both in the store and in the fake article manager.
constexpr int kArticles = 1000;
constexpr int kServerMs = 20;
// One newPost and one getPost. The ideal rate and the manager's own time are worked out from this
// number; the calls really made are counted by the server and reported beside it.
constexpr int kCallsPerPublish = 2;
// Must be the same in the blog row the setup inserts and in the target each publish names.
constexpr int32_t kBlog = 40;

// The mapper with its rules for the two operations fixed to MetaWeblog, so that the server has
// only two kinds of call to answer. The host is taken by value and changed before the base class
// sees it.
class TBenchMapper final : public TVeyBlogApiMapper {
public:
    TBenchMapper() {
        Converter().SetHTTPCallerFactory([] { return NewHTTPCaller(); });
    }
    void SetHost(TVeyHostRec host) override {
        host.SetRule(VeyOp::NewPost, VeyApi::MetaWeblogNewPost);
        host.SetRule(VeyOp::GetPost, VeyApi::MetaWeblogGetPost);
        TVeyBlogApiMapper::SetHost(host);
    }
};

// Chosen by the method name in the request body; whatever is not newPost gets the post's details.
// Both answers carry the same post id, 12.
std::string Answer(const std::string& body) {
    if (body.find("metaWeblog.newPost") != std::string::npos)
        return "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>12"
               "</string></value></param></params></methodResponse>";
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct><member>"
           "<name>postid</name><value><string>12</string></value></member><member><name>"
           "permalink</name><value><string>http://127.0.0.1/p12</string></value></member>"
           "</struct></value></param></params></methodResponse>";
}

// Everything one benchmark needs: the constructor starts the server, fills a store, logs in and
// connects the manager to both. Submit hands over a publish, the manager's completion callback
// counts it, and WaitFor sleeps until the count is reached. The manager comes from a singleton and
// the mapper factory is static, so the destructor must undo what was set on them before another
// setup is made.
struct TBenchSetup {
    QTemporaryDir dir;
    TTestHttpServer server;
    IPtr<TVeyBlogManager> manager;
    IPtr<TFakeArticleManager> articles;
    // Counts every completion, failed ones included, so a failure cannot leave WaitFor waiting for
    // a success.
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    std::atomic<int> calls{0};  // what the server was asked
    std::mutex lock;
    QString firstError;             // lock
    int awaited = 0;                // lock
    // Points to a loop on WaitFor's stack, so it is set only while that loop exists.
    QEventLoop* waiting = nullptr;  // lock

    TBenchSetup() {
        server.On("POST", "/xmlrpc.php", [this](const TTestRequest& request) {
            ++calls;
            TTestReply reply = TTestReply::Of(200, Answer(request.body), "text/xml");
            reply.delayMs = kServerMs;
            return reply;
        });
        TLannixTestStore::LoadSystemService();
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        const QString path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Journal.JOV"));
        TFbConnection connection;
        connection.Open(path);
        // One transaction for all the rows, with the rows referred to first: group 1 before its
        // articles, account 4 before its blog.
        connection.Transaction().Start();
        connection.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values (1, "
            "'g', 0)"));
        connection.ExecuteImmediate(
            QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                           "CVKDBA_CVKDBH_ID) values (4, 'acc', 4)"));
        // Each arg call replaces every occurrence of the lowest marker left, so the server's
        // address, known only at run time, lands in both link columns.
        connection.ExecuteImmediate(
            QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                           "CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID, CVKDBL_API_LINK) values (%1, 'b', "
                           "'%2', 'srv', 4, '%2')")
                .arg(kBlog)
                .arg(QString::fromStdString(server.Url("/xmlrpc.php"))));
        // The number serves twice: article 7 gets the id 7 and the GUID "G7".
        for (int id = 1; id <= kArticles + 1; ++id)
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                               "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                               "CVKDAR_CVKDAG_ID) values (%1, current_date, 'a', 1, 'G%1', 1)")
                    .arg(id));
        // Committed and closed before the login below, whose session could not see uncommitted
        // rows.
        connection.Transaction().Commit();
        connection.Close();
        // The template store writes synchronously; the store's own disk time
        // is not the manager's (BENCH_SYNC_STORE=1 keeps it).
        if (!qEnvironmentVariableIsSet("BENCH_SYNC_STORE"))
            (void)QProcess::execute(QStringLiteral("gfix"),
                                    {QStringLiteral("-write"), QStringLiteral("async"), path});
        IPtr<ILannix> root;
        GetDBTask(root);
        TJovDBAuthenticateToken token;
        (void)root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, token);
        // Set before the first publish, so that the tasks get the mapper that talks to the
        // loopback server.
        TVeyBlogTask::SetMapperFactory(
            [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TBenchMapper>()); });
        manager = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        manager->SetDatabaseSession(token);
        articles = MakeInterfaced<TFakeArticleManager>();
        // The same ids as the rows above, because the text to publish is supplied here.
        for (int id = 1; id <= kArticles + 1; ++id)
            articles->Put(id, {QStringLiteral("t"), QStringLiteral("<p>x</p>"), {}, false, {}});
        manager->SetArticleManager(articles.get());
        // A publish that failed did not do the work measured here.
        manager->SetOnPublishPostComplete([this](const TVeyPublishPostCompleteRec& record) {
            // Held over both the count and the check of the waiter. WaitFor checks and registers
            // under the same lock, so a completion cannot slip in between and leave it asleep.
            std::lock_guard guard(lock);
            // The count goes up only for a failure, and only the first one finds it at 0 and
            // stores its message.
            if (!record.Header.Status.Success && failed++ == 0)
                firstError = record.Header.Status.ErrorClass + QStringLiteral(": ") +
                             record.Header.Status.ErrorMessage;
            // The count goes up even when nobody waits. The quit is queued, because it may be sent
            // from another thread or before exec() has begun, where a direct quit would be lost.
            if (++done >= awaited && waiting)
                QMetaObject::invokeMethod(waiting, &QEventLoop::quit, Qt::QueuedConnection);
        });
    }
    // The callback goes first, since it captures this object.
    ~TBenchSetup() {
        manager->SetOnPublishPostComplete({});
        manager->ReleaseArticleManager();
        manager = nullptr;
        TVeyBlogTask::SetMapperFactory({});
    }

    // One request with one article for one blog. The job ids differ from article to article:
    // article 7 gets 1007. The outcome is learned from the completion callback.
    void Submit(int32_t article) {
        TVeyPublishPostRec request;
        TKibPostBlogListInfoRec target;
        target.BlogID = kBlog;
        target.JobID = 1000 + article;
        target.JobType = 1;
        request.Tasks.append({article, 1, {target}});
        (void)manager->PublishPost(request);
    }
    // Sleeps in an event loop until the count is reached: a spinning wait
    // would take a core from the workers and the server.
    void WaitFor(int count) {
        // The count is the total since the setup was made, not a number of further publishes. If
        // it has been reached already, no loop is run.
        QEventLoop loop;
        {
            std::lock_guard guard(lock);
            if (done >= count)
                return;
            awaited = count;
            waiting = &loop;
        }
        // Run without the lock, which the callback needs in order to count.
        loop.exec();
        // Cleared under the lock before the loop is destroyed, so a later completion cannot post
        // to a dead loop.
        std::lock_guard guard(lock);
        waiting = nullptr;
    }
    // Until no task runs, looking once a millisecond.
    void WaitUntilIdle() {
        QEventLoop loop;
        QTimer look;
        // Stops waiting after five seconds, so that a task that hangs does not hang the benchmark.
        const QDeadlineTimer settle(5000);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (manager->Dispatcher()->RunningTasks() == 0 || settle.hasExpired())
                loop.quit();
        });
        look.start(1);
        loop.exec();
    }
    // False, with the reason on the state, when any publish failed.
    bool AllSucceeded(benchmark::State& state) {
        // The counter is atomic and can be read alone; the message needs the lock.
        if (failed == 0)
            return true;
        std::lock_guard guard(lock);
        const std::string reason = QStringLiteral("%1 publishes failed; the first: %2")
                                       .arg(failed.load())
                                       .arg(firstError)
                                       .toStdString();
        state.SkipWithError(reason.c_str());
        return false;
    }
};

// The setup is built inside the loop, so the time the library prints includes it. The counters
// rest on the separate timer, which runs from the first Submit to the last completion. If the
// 1,000 publishes take 10 s, the rate is 100 per second and the share of the ideal 0.8.
void BM_PublishThroughput(benchmark::State& state) {
    for (auto _ : state) {
        TBenchSetup setup;
        QElapsedTimer timer;
        timer.start();
        for (int id = 1; id <= kArticles; ++id)
            setup.Submit(id);
        setup.WaitFor(kArticles);
        const double seconds = timer.nsecsElapsed() / 1e9;
        // Leaves before any counter is set, so a run with failures reports no rate.
        if (!setup.AllSucceeded(state))
            return;
        const double rate = kArticles / seconds;
        const double ideal = 5.0 / (kCallsPerPublish * kServerMs / 1000.0);
        // The calls a publish makes, as the server counted them.
        state.counters["calls_per_publish"] = double(setup.calls) / kArticles;
        state.counters["publishes_per_s"] = rate;
        state.counters["ideal_per_s"] = ideal;
        state.counters["share_of_ideal"] = rate / ideal;
    }
}
BENCHMARK(BM_PublishThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);

// One setup serves all iterations, and each publishes the next article, so none is published
// twice.
void BM_OnePublishOnAnIdleManager(benchmark::State& state) {
    TBenchSetup setup;
    int32_t article = 0;
    double worst = 0;
    std::vector<double> owns;
    for (auto _ : state) {
        ++article;
        // Only one publish is under way at a time, so the next completion is the one awaited.
        const int before = setup.done;
        QElapsedTimer timer;
        timer.start();
        setup.Submit(article);
        setup.WaitFor(before + 1);
        // A publish that takes 47.5 ms leaves 7.5 ms after the server's two delays of 20 ms.
        const double own = timer.nsecsElapsed() / 1e6 - kCallsPerPublish * kServerMs;
        worst = std::max(worst, own);
        owns.push_back(own);
        // Idle again before the next one.
        setup.WaitUntilIdle();
    }
    if (!setup.AllSucceeded(state))
        return;
    std::sort(owns.begin(), owns.end());
    // With 20 values this is the eleventh smallest, the upper of the middle two.
    state.counters["median_own_ms"] = owns.empty() ? 0 : owns[owns.size() / 2];
    state.counters["worst_own_ms"] = worst;
}
// Uses articles 1 to 20; the count must stay within the articles the setup prepares.
BENCHMARK(BM_OnePublishOnAnIdleManager)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The event loops in WaitFor and WaitUntilIdle need the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

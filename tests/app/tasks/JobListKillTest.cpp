// A program killed while its jobs wait: the next start finds them as the
// store last had them. The child is this test program itself, run with
// TARNWICK_KILL_STORE naming the store it works on.
#include "DatabaseTestStore.h"
#include "FakeBlogManager.h"
#include "JovDesktopAlert.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "NoLibraryBinders.h"
#include "PublishOrders.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

namespace {

constexpr int32_t kBlog = 30;
// Shared by both sides: the parent sets it for the child, and in an ordinary run it is unset,
// which makes the child test skip itself.
const char* const kStoreVariable = "TARNWICK_KILL_STORE";

// The program's start on a store: the task manager over a blog manager that
// takes every request and never finishes one, the job list loaded.
class TKillStart {
public:
    // Builds everything in the order of a program start: libraries, store login, task manager, job
    // list. A failed login is only recorded in ok, since a constructor cannot use the fatal test
    // assertions; the caller must check it.
    explicit TKillStart(const QString& path) {
        TDatabaseTestStore::LoadLibraries();
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        ok = dmTavrickDB()->Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword),
                                  false) == 0;
        blog = MakeInterfaced<TFakeBlogManager>();
        TKibRoTaskBinders binders = NoLibraryBinders();
        // The system service is the real one; the other services, apart from the blog manager,
        // stay unbound.
        binders.SystemService = DefaultRoTaskBinders().SystemService;
        // Captures this, so the object must stay at its address while the module lives.
        binders.BlogManager = [this](IPtr<IVeyBlogManager>& r) {
            r = IPtr<IVeyBlogManager>(blog.get());
        };
        module = std::make_unique<TdmRoTaskManager>(binders);
        // These hooks are set before the job list loads, so that loading and later status changes
        // find them. No ping providers are shown, which keeps ping sub-tasks out of the counts.
        module->SetArticlePublishStatus = [](int32_t, uint8_t) {};
        module->BlogNodeName = [](int32_t) { return QStringLiteral("Blog"); };
        module->ShownPingProviders = [] { return TKibRoTaskPingArray{}; };
        module->LoadJobList();
    }
    // Alerts are closed while the module still exists, and the module goes before the blog manager
    // it works with.
    ~TKillStart() {
        module->DesktopAlert()->CloseAll();
        module.reset();
        blog = nullptr;
    }
    // Job by article.
    std::map<int32_t, TKibRoTaskTaskInfoRec> Jobs() const {
        // Keyed by the article, so two jobs for the same article would show as one; the test gives
        // each job an article of its own.
        std::map<int32_t, TKibRoTaskTaskInfoRec> jobs;
        TdmRoTaskTaskMaintenance& list = *module->TaskList();
        TClientDataSet& d = list.cdsTaskList;
        for (int row = 0; row < d.RecordCount(); ++row) {
            TKibRoTaskTaskInfoRec job;
            if (list.FindTaskById(d.ValueAt(row, d.FieldIndex(QStringLiteral("CVKDNJ_ID"))).toInt(),
                                  job))
                jobs[job.SourceID] = job;
        }
        return jobs;
    }

    bool ok = false;
    IPtr<TFakeBlogManager> blog;
    std::unique_ptr<TdmRoTaskManager> module;
};

class JobListKill : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
    }
    void TearDown() override {
        ResetProgramState();
        FreeServiceLibraries();
    }
};

// Runs only as the child of the test below: submits two jobs and schedules
// one, says so, and waits to be killed.
TEST_F(JobListKill, Child) {
    const QString path = qEnvironmentVariable(kStoreVariable);
    // Without a store path there is nothing to work on, and waiting to be killed would hang a
    // normal run.
    if (path.isEmpty())
        GTEST_SKIP() << "the child of KilledWithJobsWaiting";
    TKillStart start(path);
    ASSERT_TRUE(start.ok);
    PublishArticles(*start.module, {1}, kBlog);
    // Dates count in days, so this schedules article 2 for the same time tomorrow.
    PublishArticles(*start.module, {2}, kBlog, 0, Now() + 1);
    PublishArticles(*start.module, {3}, kBlog);
    std::fputs("READY\n", stdout);
    // Output to a pipe is buffered; without the flush the parent would not see READY while the
    // child sits waiting.
    std::fflush(stdout);
    (void)ProcessEventsUntil([] { return false; }, std::chrono::minutes(10));
}

TEST_F(JobListKill, KilledWithJobsWaitingComesBackPendingAndScheduled) {
    QTemporaryDir dir;
    const QString path = TDatabaseTestStore::CopyTo(dir.path());
    SeedPublishStore(path);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's environment gets the path, so the parent's own tests are not affected.
    environment.insert(QString::fromLatin1(kStoreVariable), path);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The child's error output goes straight to the parent's, and only its standard output is left
    // to search for READY.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=JobListKill.Child")});
    ASSERT_TRUE(child.waitForStarted(60000));
    QByteArray said;
    // The test framework prints lines of its own first, so the text is collected and searched. The
    // loop also ends when the child stops early, and the assertion after it then shows what it
    // said.
    while (!said.contains("READY") && child.state() == QProcess::Running)
        if (child.waitForReadyRead(120000))
            said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("READY")) << said.toStdString();
    // A hard kill: no destructor or teardown runs in the child, so only what it had already stored
    // survives.
    child.kill();
    // The store is opened again only once the killed process is gone and no longer holds it.
    ASSERT_TRUE(child.waitForFinished(60000));

    TKillStart next(path);
    ASSERT_TRUE(next.ok);
    auto jobs = next.Jobs();
    ASSERT_EQ(jobs.size(), 3u);
    // Articles 1 and 3 had been submitted but never finished, so the new start lists them as
    // waiting again.
    EXPECT_EQ(jobs[1].Status, kKibJobPending);
    EXPECT_EQ(jobs[3].Status, kKibJobPending);
    EXPECT_EQ(jobs[2].Status, kKibJobScheduled);
    // Scheduled one day ahead; the 0.9 leaves a tenth of a day, 2.4 hours, for the test to get
    // here.
    EXPECT_GT(jobs[2].StartTime, Now() + 0.9);
    EXPECT_EQ(next.module->CountPendingTasks(), 2);

    // Resumed, each waiting job is submitted once; the scheduled one waits.
    next.module->StartPendingTasks();
    ASSERT_EQ(next.blog->Publishes.size(), 2u);
    EXPECT_EQ(next.blog->Publishes[0].Tasks[0].ArticleID, 1);
    EXPECT_EQ(next.blog->Publishes[1].Tasks[0].ArticleID, 3);
    jobs = next.Jobs();
    EXPECT_EQ(jobs[1].Status, kKibJobInProgress);
    EXPECT_EQ(jobs[2].Status, kKibJobScheduled);
    // Both are in progress by now, so a second call must leave the count at two.
    next.module->StartPendingTasks();
    EXPECT_EQ(next.blog->Publishes.size(), 2u) << "running jobs are not started again";
}

}  // namespace

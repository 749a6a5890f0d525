/*
 * Drives the blog manager through its calls, with its dispatcher switched off in the fixture so
 * that submitted records stay where they can be inspected. A submission returns a task id, while
 * its records travel as messages to the manager's window and reach the main queue only once
 * Deliver runs the event loop; cases that read that queue therefore deliver first. Completions and
 * errors come back through two handlers, which the fixture collects in actions and errors. The
 * schedule cases tick by hand or by timer, and the last case fetches the manager through the
 * exports of a loaded module instead of the fixture.
 */
#include "../../../support/ProcessThreads.h"
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "KibBlogAutoThread.h"
#include "KibLibraryLoader.h"
#include "KibTesterClass.h"
#include "TestPaths.h"
#include "VeyBlogManager.h"
#include "VeyBlogOverlapControl.h"
#include "VeySchedulePlan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The manager binds the system service of the loaded library, as in the
// program; the fixture loads it and frees it again.
class BlogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Holvane.dll")), 0u);
        // These cases read the records where the submissions put them.
        TVeyBlogManager::SetStartDispatcher(false);
        // The switch has to be off before the instance is created. It is static and outlives the
        // case, so it goes back on right after.
        manager = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        TVeyBlogManager::SetStartDispatcher(true);
        manager->SetOnTaskAction([this](const TVeyTaskActionRec& h) { actions.push_back(h); });
        manager->SetOnTaskError([this](QString& cls, QString& msg) {
            errors.push_back(cls + QStringLiteral(": ") + msg);
        });
    }
    void TearDown() override {
        // The manager goes first, while the library whose service it binds is still loaded.
        manager = nullptr;
        FreeServiceLibraries();
    }

    // The records of the main queue in the order they are taken.
    std::vector<TVeyBlogTaskInQueue*> Queued(TVeyMutiInQueue& queue) {
        // Records are added at the front and taken from the back, so the walk runs from the
        // highest index down. A record that is no blog task gives a null entry. The pointers stay
        // the queue's own and end with the record, so they must not be used after a cancel or a
        // release of the manager.
        std::vector<TVeyBlogTaskInQueue*> records;
        for (int i = queue.Count() - 1; i >= 0; --i)
            records.push_back(dynamic_cast<TVeyBlogTaskInQueue*>(queue.GetItem(i)));
        return records;
    }
    // Runs what is pending in the event loop, which moves posted records into their queue and
    // fires the errors reported from there.
    void Deliver() { QCoreApplication::processEvents(); }

    // Releasing the manager can still fire OnTaskAction for records it aborts. Members are
    // destroyed in reverse order, the vectors before this pointer, so TearDown has to reset it
    // while they still exist.
    IPtr<TVeyBlogManager> manager;
    std::vector<TVeyTaskActionRec> actions;
    std::vector<QString> errors;
};

TKibPostBlogListInfoRec Blog(int32_t blogID, int32_t jobID, int16_t jobType = 100) {
    TKibPostBlogListInfoRec blog;
    blog.BlogID = blogID;
    blog.JobID = jobID;
    blog.JobType = jobType;
    return blog;
}

// Two articles for two blogs each make four publish steps. The job ids tell them apart: 101 is
// article 10 on blog 1, 112 is article 11 on blog 2. The parameter changes job 102 alone, and 0
// there counts as a missing type.
TVeyPublishPostRec TwoArticlesToTwoBlogs(int16_t secondJobType = 100) {
    TVeyPublishPostRec request;
    request.Header.TaskID = 999;  // left over from an earlier run
    request.Tasks = {{10, 0, {Blog(1, 101), Blog(2, 102, secondJobType)}},
                     {11, 0, {Blog(1, 111), Blog(2, 112)}}};
    return request;
}

// The header decides the route: with 0 and 0 the files get a new task id and go to the main queue,
// with 15 and 321 they keep that id and go to the media queue. No file names a blog or an account;
// a case that needs them sets them itself.
TVeyUploadMediaFileRec ThreeFiles(uint8_t taskType, int32_t taskID) {
    TVeyUploadMediaFileRec request;
    request.Header.TaskType = taskType;
    request.Header.TaskID = taskID;
    for (const char* path : {"/p/a.png", "/p/b.jpg", "/p/c.gif"}) {
        TVeyBlogPhotoRec file;
        file.FilePath = QString::fromLatin1(path);
        request.Files.append(file);
    }
    return request;
}

// AccountID is what the schedule knows as OwnerID, and a queued alert count carries it in
// Account.Kind. An empty task list has a meaning of its own when removing: it stands for all items
// of the owner.
TVeyPlanningTaskInfoRec Plan(int32_t accountID, QList<TVeyPlanningTaskRec> tasks) {
    TVeyPlanningTaskInfoRec plan;
    plan.AccountID = accountID;
    plan.BlogType = 3;
    plan.BlogID = 30;
    plan.UserText = QStringLiteral("user");
    plan.Tasks = std::move(tasks);
    return plan;
}

TEST_F(BlogManagerTest, SubmissionsQueueTheirRecordsThroughTheWindowInPostingOrder) {
    struct Case {
        const char* name;
        std::function<int32_t(IVeyBlogManager&)> submit;
        int records;         // in the main queue
        uint8_t kind;        // of each record
        uint8_t taskType;    // in each record's header
        int32_t keptTaskID;  // 0: a new id is expected
        bool secondRefused;  // the same request again gives -1
    };
    TVeyPingServiceRec publishPing;
    publishPing.Header.TaskType = 2;
    publishPing.Header.TaskID = 4711;
    TVeyGetBlogListsRec lists;
    lists.Blog.Account.Kind = 8;
    TVeyGetPostRec posts;
    posts.PostIDs = {5, 6};
    TVeyDeletePostRec deletion;
    deletion.Posts = {TKibDBPostInfoRec{1, 2, 3, QStringLiteral("k"), 44, 0, 102}};
    // Each row gives records, kind, task type, kept id and refusal. The publish row reads 4, 38,
    // 2, 0, true: four records of kind 38 with type 2 share one new id, and a repeat is refused.
    // The two ping rows differ only in the request: a header with type 2 and id 4711 is kept, an
    // empty one becomes type 9 under a new id.
    const std::vector<Case> cases = {
        {"comment of an article", [](IVeyBlogManager& m) { return m.GetComment({}); }, 1, 46, 7, 0,
         false},
        {"alert count", [](IVeyBlogManager& m) { return m.GetAlertCount({}); }, 1, 27, 51, 0,
         false},
        {"new comment", [](IVeyBlogManager& m) { return m.NewComment({}); }, 1, 43, 69, 0, false},
        {"login", [](IVeyBlogManager& m) { return m.Login({}); }, 1, 48, 21, 0, false},
        {"blog lists of one account", [&](IVeyBlogManager& m) { return m.GetBlogLists(lists); }, 1,
         1, 0, 0, true},
        {"four publish steps under one id",
         [](IVeyBlogManager& m) { return m.PublishPost(TwoArticlesToTwoBlogs()); }, 4, 38, 2, 0,
         true},
        {"posts read once", [&](IVeyBlogManager& m) { return m.GetPost(posts); }, 1, 16, 6, 0,
         true},
        {"post deleted once", [&](IVeyBlogManager& m) { return m.DeletePost(deletion); }, 1, 7, 3,
         0, true},
        {"ping of a running publish keeps its header",
         [&](IVeyBlogManager& m) { return m.PingService(publishPing); }, 1, 21, 2, 4711, false},
        {"ping on its own", [](IVeyBlogManager& m) { return m.PingService({}); }, 1, 21, 9, 0,
         false},
        {"three uploads", [](IVeyBlogManager& m) { return m.UploadMediaFile(ThreeFiles(0, 0)); }, 3,
         15, 10, 0, false},
        {"uploads of a running task bypass the main queue",
         [](IVeyBlogManager& m) { return m.UploadMediaFile(ThreeFiles(15, 321)); }, 0, 15, 15, 321,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already set up once, so each row first undoes that and starts with a new
        // manager and empty queues. The vectors actions and errors are not cleared, so the check
        // for no errors also covers the rows before.
        TearDown();
        SetUp();
        const int32_t taskID = c.submit(*manager);
        ASSERT_GT(taskID, 0);
        if (c.keptTaskID) {
            EXPECT_EQ(taskID, c.keptTaskID);
        }
        EXPECT_EQ(manager->MainQueue().Count(), 0) << "queued before the loop ran";
        // The repeat comes before the loop has run, so the first request is refused a twin while
        // its records are still on their way. The record count further down also shows that the
        // refused call queued nothing.
        if (c.secondRefused) {
            EXPECT_EQ(c.submit(*manager), -1);
        }
        Deliver();
        const std::vector<TVeyBlogTaskInQueue*> records = Queued(manager->MainQueue());
        ASSERT_EQ(static_cast<int>(records.size()), c.records);
        for (TVeyBlogTaskInQueue* record : records) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->Kind(), c.kind);
            EXPECT_EQ(record->TaskKey(), taskID);
            EXPECT_EQ(record->Header().TaskType, c.taskType);
        }
        // With no records in the main queue the loop above compares nothing, so the kind and type
        // of this row go unchecked. What shows the uploads is the media queue, with one record for
        // each of the three files.
        if (c.records == 0) {
            EXPECT_EQ(manager->MediaQueue().Count(), 3);
        }
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(BlogManagerTest, PublishStepsKeepArticleAndBlogOrder) {
    ASSERT_GT(manager->PublishPost(TwoArticlesToTwoBlogs()), 0);
    Deliver();
    std::vector<std::pair<int32_t, int32_t>> order;
    for (TVeyBlogTaskInQueue* record : Queued(manager->MainQueue())) {
        // The cast to a reference throws on a record of another type, so a wrong record fails the
        // case here instead of being read as a publish step.
        const auto& step = dynamic_cast<TVeyTaskPostPublish&>(*record).Request;
        order.emplace_back(step.ArticleID, step.Blog.BlogID);
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{10, 1}, {10, 2}, {11, 1}, {11, 2}};
    EXPECT_EQ(order, expected);
}

TEST_F(BlogManagerTest, MissingJobTypeIsReportedThroughOnTaskErrorOncePerCheck) {
    ASSERT_GT(manager->PublishPost(TwoArticlesToTwoBlogs(0)), 0);
    EXPECT_TRUE(errors.empty()) << "reported from the window's loop, not from the call";
    Deliver();
    // Only job 102 has type 0, yet two errors come, because the manager checks the steps twice.
    // The number at the end of the message is that of the check.
    ASSERT_EQ(errors.size(), 2u);
    // The text before the first colon is the class name, joined on by the fixture's handler. The
    // colon after BCOUNT is the full-width one and must stay so for the texts to match; the escape
    // takes exactly four hex digits, so the 2 behind it is a character of its own.
    EXPECT_EQ(errors[0], QStringLiteral("Exception: ID: 102; TYPE: 0; AID: 10; BID: 2; "
                                        "BCOUNT\uFF1A2; 1"));
    EXPECT_TRUE(errors[1].endsWith(QStringLiteral("; 2")));
    EXPECT_EQ(manager->MainQueue().Count(), 4) << "the steps are queued all the same";
}

TEST_F(BlogManagerTest, MicroBlogWorkAndAnEmptyImportEndAtOnce) {
    bool started = false;
    int batches = 0;
    manager->SetOnImportBatchStart([&] { started = true; });
    manager->SetOnImportPostBatchComplete([&](const TVeyBlogImportPostCompleteArray& records) {
        ++batches;
        EXPECT_TRUE(records.isEmpty());
    });
    const int32_t micro = manager->PublishMicroBlog({});
    const int32_t verify = manager->VerifyMicroBlogAccount({});
    TVeyImportPostRec import;
    import.PageLimit = 0;
    import.CommentLimit = 0;  // neither kind is offered by the blog
    import.Blogs = {{ 7, 0, 0 }};
    const int32_t imported = manager->ImportPost(import);
    // An import with nothing to fetch still gets a valid id and completes one batch with an empty
    // list, but never announces a start. All this is checked before Deliver, which shows that the
    // handlers fire inside the calls.
    EXPECT_GT(imported, 0);
    EXPECT_FALSE(started);
    EXPECT_EQ(batches, 1);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].TaskID, micro);
    EXPECT_EQ(actions[1].TaskID, verify);
    for (const TVeyTaskActionRec& action : actions) {
        EXPECT_FALSE(action.Status.Success);
        EXPECT_EQ(action.Status.ErrorCode, 128);
    }
    Deliver();
    EXPECT_EQ(manager->MainQueue().Count(), 0);
}

// Without a media account the blog account's own name signs the upload: an
// empty name is refused by the blog as a wrong password.
TEST_F(BlogManagerTest, UploadsTakeTheMediaAccountThatAPublishBroughtElseTheBlogsOwn) {
    // The publish has to be submitted first, since it brings the media accounts. Blog 9 is listed
    // twice and the first entry counts, so file 0 signs as album-9 in place of blog-9. Blog 8 is
    // not listed, so file 1 keeps blog-8, and file 2 has no name at all.
    TVeyPublishPostRec publish = TwoArticlesToTwoBlogs();
    TKibPostBlogListInfoRec account = Blog(9, 0);
    account.Account = QStringLiteral("album-9");
    TKibPostBlogListInfoRec later = account;
    later.Account = QStringLiteral("ignored, the first one stays");
    publish.MediaAccounts = {account, later};
    ASSERT_GT(manager->PublishPost(publish), 0);
    TVeyUploadMediaFileRec upload = ThreeFiles(0, 0);
    upload.Files[0].Blog.BlogID = 9;
    upload.Files[1].Blog.BlogID = 8;
    upload.Files[0].Blog.Account.UserName = QStringLiteral("blog-9");
    upload.Files[1].Blog.Account.UserName = QStringLiteral("blog-8");
    (void)manager->UploadMediaFile(upload);
    Deliver();
    QStringList accounts;
    // The four publish steps wait in the same queue. The pointer cast gives null for them, which
    // leaves just the three uploads in file order.
    for (TVeyBlogTaskInQueue* record : Queued(manager->MainQueue()))
        if (auto* file = dynamic_cast<TVeyFUploadMediaFile*>(record))
            accounts << file->Request.Blog.Account.UserName;
    EXPECT_EQ(accounts,
              (QStringList{QStringLiteral("album-9"), QStringLiteral("blog-8"), QString()}));
}

TEST_F(BlogManagerTest, QueueIsFullWithFiveWaitingRecords) {
    // Nothing takes records here, so four submissions remain four waiting records and the fifth
    // reaches the limit. Equal requests will do, as comment requests are not refused as repeats.
    for (int i = 0; i < 4; ++i)
        (void)manager->GetComment({});
    Deliver();
    EXPECT_FALSE(manager->IsQueueFull());
    (void)manager->GetComment({});
    Deliver();
    EXPECT_TRUE(manager->IsQueueFull());
}

TEST_F(BlogManagerTest, CancelCompletesTheQueuedRecordsOfTheTaskOnly) {
    const int32_t kept = manager->GetComment({});
    const int32_t cancelled = manager->PublishPost(TwoArticlesToTwoBlogs());
    Deliver();
    EXPECT_TRUE(manager->CancelTask(cancelled, false));
    // One completion comes for each queued publish step, not one for the task, so four records of
    // one id give four actions with the same TaskID.
    ASSERT_EQ(actions.size(), 4u);
    for (const TVeyTaskActionRec& action : actions) {
        EXPECT_EQ(action.TaskID, cancelled);
        EXPECT_EQ(action.Action, VeyActionAborted);
        EXPECT_EQ(action.Status.ErrorCode, 4);
    }
    const std::vector<TVeyBlogTaskInQueue*> left = Queued(manager->MainQueue());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->TaskKey(), kept);

    // A record still on its way is not reached; its id stays cancelled.
    actions.clear();
    const int32_t onItsWay = manager->GetComment({});
    EXPECT_TRUE(manager->CancelTask(onItsWay, false));
    EXPECT_TRUE(actions.empty());
    Deliver();
    EXPECT_EQ(manager->MainQueue().Count(), 2);
    EXPECT_TRUE(manager->IsCancelled(onItsWay));
}

TEST_F(BlogManagerTest, CancellingAllStopsScheduledCommentsForGoodButNotAlertCounts) {
    // The value 3 enables both kinds used here, while the 2 of later cases leaves comment
    // downloads off.
    manager->SetScheduleKinds(3);
    manager->AddPlanningTasks(
        Plan(5, {{VeyPlanningAlertCount, 1}, {VeyPlanningCommentDownload, 1}}));
    EXPECT_TRUE(manager->CancelTask(0, true));
    // The thread ends some time after CancelTask returns. Ticking earlier could let it still take
    // the comment record, and the count of 1 in the auto queue would then depend on timing.
    ASSERT_TRUE(WaitUntil([&] { return manager->AutoThread()->Finished(); }));
    manager->ScheduleTick();
    Deliver();
    EXPECT_EQ(manager->MainQueue().Count(), 1);
    EXPECT_EQ(manager->AutoQueue().Count(), 1) << "queued, and served by nobody";
}

TEST_F(BlogManagerTest, TaskTraceHasThePublishLinesAndTheFreeSlots) {
    manager->SetTrace(1, 1);
    const int32_t taskID = manager->PublishPost(TwoArticlesToTwoBlogs());
    QString text;
    manager->GetTaskTrace(taskID, KibTraceKindBlog, text);
    manager->SetTrace(0, 0);
    EXPECT_TRUE(text.contains(QStringLiteral(": BlogMangerClass 1381\r\n")));
    // The trace prints the job ids of the single steps behind its TaskID label, not the id that
    // PublishPost returned. The expected texts are matched letter by letter, spelling included.
    for (const char* job : {"101", "102", "111", "112"})
        EXPECT_TRUE(text.contains(QStringLiteral("BlogMangerClass 1422 TaskID: ") +
                                  QString::fromLatin1(job)))
            << job;
    EXPECT_TRUE(text.contains(QStringLiteral(": SemaphoreCount: 5")));
    const int32_t untraced = manager->GetComment({});
    // The same string is passed again on purpose: it still holds the first trace, so an empty
    // result shows that the call replaces the text even when there is nothing to tell.
    manager->GetTaskTrace(untraced, KibTraceKindBlog, text);
    EXPECT_TRUE(text.isEmpty()) << "tracing is off";
}

TEST_F(BlogManagerTest, GoingWithRecordsOnTheirWayCompletesThemAndLeavesNoThread) {
    // The fixture's manager has to go before the count, or its own threads would raise the
    // baseline and hide one left behind later.
    manager = nullptr;
    const int before = ProcessThreadCount();
    SetUp();
    const int32_t queued = manager->GetComment({});
    Deliver();
    const int32_t posted = manager->GetAlertCount({});  // still inside its message
    // The record in the auto queue ends without a completion: the ids compared below are those of
    // the two submissions alone, each exactly once.
    manager->AutoQueue().AddGetComments({});
    manager = nullptr;
    // A thread of an earlier case may still be ending: none may be added. A joined
    // thread can stay listed for a moment after its join returns.
    EXPECT_TRUE(WaitUntil([&] { return ProcessThreadCount() <= before; }, std::chrono::seconds(5)))
        << before << " before, now " << ProcessThreadNames();
    std::vector<int32_t> completed;
    for (const TVeyTaskActionRec& action : actions) {
        EXPECT_EQ(action.Action, VeyActionAborted);
        EXPECT_EQ(action.Status.ErrorCode, 4);
        completed.push_back(action.TaskID);
    }
    // The order in which the queued and the posted record complete is left open, so both sides are
    // sorted.
    std::sort(completed.begin(), completed.end());
    EXPECT_EQ(completed,
              (std::vector<int32_t>{std::min(queued, posted), std::max(queued, posted)}));
    // Nothing of the old manager reaches a new one.
    SetUp();
    Deliver();
    EXPECT_EQ(manager->MainQueue().Count(), 0);
}

// ------------------------------------------------------------ schedule

TEST_F(BlogManagerTest, AlertCountsAreQueuedAtTheFirstTickAndThenEveryInterval) {
    manager->SetScheduleKinds(2);
    manager->AddPlanningTasks(
        Plan(5, {{VeyPlanningAlertCount, 5}, {VeyPlanningCommentDownload, 2}}));
    std::vector<int> countsAfterTick;
    // An interval of 5 runs at ticks 1 and 6, hence one record through tick 5 and two after the
    // sixth. The interval of 2 runs at ticks 1, 3 and 5, which gives the RunCount of 3 checked at
    // the end.
    for (int tick = 1; tick <= 6; ++tick) {
        manager->ScheduleTick();
        Deliver();
        countsAfterTick.push_back(manager->MainQueue().Count());
    }
    EXPECT_EQ(countsAfterTick, (std::vector<int>{1, 1, 1, 1, 1, 2}));
    std::vector<int32_t> counts;
    for (TVeyBlogTaskInQueue* record : Queued(manager->MainQueue())) {
        const auto& request = dynamic_cast<TVeyGetAlertCount&>(*record).Request;
        // Type 52 marks a scheduled count; the same request submitted directly gets 51. Count
        // carries the number of the run, so the two records hold 1 and 2.
        EXPECT_EQ(request.Header.TaskType, 52);
        EXPECT_EQ(request.Account.Kind, 5);
        EXPECT_EQ(request.BlogType, 3);
        counts.push_back(request.Count);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
    // Kind 0 is not enabled: it counts its runs and queues nothing.
    EXPECT_EQ(manager->AutoQueue().Count(), 0);
    TVeyScheduleItemInfoRec comments;
    ASSERT_TRUE(manager->ScheduleOper().GetItem(1, comments));
    EXPECT_EQ(comments.Kind, VeyPlanningCommentDownload);
    EXPECT_EQ(comments.RunCount, 3);
}

TEST_F(BlogManagerTest, RemovingWithoutTasksRemovesEveryItemOfTheOwner) {
    manager->AddPlanningTasks(
        Plan(5, {{VeyPlanningAlertCount, 5}, {VeyPlanningCommentDownload, 2}}));
    manager->AddPlanningTasks(Plan(6, {{VeyPlanningAlertCount, 5}}));
    manager->RemovePlanningTasks(Plan(5, {}));
    ASSERT_EQ(manager->ScheduleOper().Count(), 1);
    TVeyScheduleItemInfoRec left;
    ASSERT_TRUE(manager->ScheduleOper().GetItem(0, left));
    EXPECT_EQ(left.OwnerID, 6);
}

TEST_F(BlogManagerTest, ActiveScheduleTicksAtOnceAndThenOnItsTimer) {
    manager->SchedulePlan().SetSecondLength(5);
    manager->SetScheduleKinds(2);
    manager->AddPlanningTasks(Plan(5, {{VeyPlanningAlertCount, 1}}));
    manager->SetScheduleActive(true, 1);
    EXPECT_TRUE(manager->SchedulePlan().Running());
    Deliver();
    // The timer may already have fired during Deliver, so the count is a lower bound. With an
    // interval of 1 a tick adds one record, so the three awaited below need ticks of the timer
    // beyond the first.
    EXPECT_GE(manager->MainQueue().Count(), 1) << "the first tick does not wait";
    EXPECT_TRUE(ProcessEventsUntil([&] { return manager->MainQueue().Count() >= 3; }));
    manager->SetScheduleActive(false, 0);
    EXPECT_FALSE(manager->SchedulePlan().Running());
}

// ------------------------------------------------------------ exports

using TFactoryProc = void (*)(IInterface**);

// Calls a factory export by name and asks the result for the interface wanted; a missing export, a
// null result or a refused query gives null. Both references obtained are handed to an IPtr
// through Attach. The case below depends on none being left over, as that would keep the first
// manager alive.
template <class I>
IPtr<I> FromExport(HMODULE module, const char* name) {
    auto proc = reinterpret_cast<TFactoryProc>(GetProcAddress(module, name));
    if (!proc)
        return nullptr;
    IInterface* raw = nullptr;
    proc(&raw);
    // Held before the checks, so that the export's reference is also given back on the early
    // return.
    IPtr<IInterface> held = IPtr<IInterface>::Attach(raw);
    void* cast = nullptr;
    if (!raw || raw->QueryInterface(I::IID, &cast) != S_OK)
        return nullptr;
    return IPtr<I>::Attach(static_cast<I*>(cast));
}

TEST(BlogManagerExports, BothExportsHandOutTheOneManagerUntilItsLastRelease) {
    EnsureTestApp();
    ASSERT_NE(LoadServiceLibrary(QStringLiteral("Holvane.dll")), 0u);
    const HMODULE oskelle = LoadServiceLibrary(TestOutputDir() + QStringLiteral("/Oskelle.so"));
    ASSERT_NE(oskelle, 0u);
    {
        IPtr<IVeyBlogManager> first = FromExport<IVeyBlogManager>(oskelle, "GetBlogManager");
        IPtr<IVeyBlogManager> second = FromExport<IVeyBlogManager>(oskelle, "GetBlogManager");
        IPtr<IVeyBlogMedia> media = FromExport<IVeyBlogMedia>(oskelle, "GetBlogMedia");
        ASSERT_TRUE(first && media);
        EXPECT_EQ(first.get(), second.get());
        IPtr<IVeyBlogMedia> own;
        first->GetBlogMedia(own);
        EXPECT_EQ(own.get(), media.get());
        // The handler serves as a mark on this manager. Comparing addresses later would prove
        // little, since a new object may land where the old one was.
        first->SetOnSpareEvent1([] {});
    }
    IPtr<IVeyBlogManager> fresh = FromExport<IVeyBlogManager>(oskelle, "GetBlogManager");
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->GetOnSpareEvent1()) << "a new manager after the last release";
    // The release runs code of the loaded module, so it has to come before the libraries are
    // freed.
    fresh = nullptr;
    FreeServiceLibraries();
}

}  // namespace

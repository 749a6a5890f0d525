/*
 * Tests how blog orders become jobs, requests, alerts and stored post rows. Orders enter
 * TdmRoTaskManager, the fake blog manager keeps the requests that come out, and a test plays the
 * library's answers by handing completion records straight to WndProc. The job list and the posts
 * live in a real database, so OpenModule can act as a restart of the program over the same data.
 * Time is the fixture's clock_: a test moves it and calls Check() on the scheduler to make jobs
 * due. The last test needs none of this and checks the cutting of announcement texts.
 */
#include "DatabaseTestStore.h"
#include "FakeBlogManager.h"
#include "FbDatabase.h"
#include "JovDesktopAlert.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskMessages.h"
#include "KibRoTaskPublishing.h"
#include "LannixBlogPostIntf.h"
#include "NoLibraryBinders.h"
#include "PublishOrders.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "dmApplicationMain.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <map>

namespace {

// The orders of these tests go to this blog.
constexpr int32_t kBlog = 30;

// The task manager over a scripted blog manager and a real store holding a
// blog and four articles; the job list's scheduler runs on a test clock.
class PublishFlowTest : public ::testing::Test {
protected:
    // The order matters: libraries, then the seeded copy of the database, then the login to it,
    // then the scheduler factory and the fake, and the module last, because it is built from all
    // of them.
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        const QString path = TDatabaseTestStore::CopyTo(dir_.path());
        SeedPublishStore(path);
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        ASSERT_EQ(
            dmTavrickDB()->Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
            0);
        // Set on the class, not on one manager, so it also serves the module made by a later
        // OpenModule. It refers to this fixture and therefore has to be cleared in TearDown.
        TdmRoTaskManager::SetSchedulerFactory(
            [this](TKibScheduleDueEvent due, TdmRoTaskTaskMaintenance& list) {
                auto client = std::make_unique<TKibClockSchedulerClient>(
                    std::move(due),
                    [&list](int32_t id, TDateTime time) { list.StoreSchedule(id, time); },
                    [this] { return clock_.load(); }, 3600 * 1000);
                // A plain pointer for the tests to call Check() on; the returned client is owned
                // by its receiver. The pointer is good until the module is replaced, when the
                // factory sets it again.
                scheduler_ = client.get();
                return client;
            });
        blog_ = MakeInterfaced<TFakeBlogManager>();
        OpenModule();
    }
    // The module over the store, its job list loaded: at the next start of
    // the program, a new one over the same store.
    void OpenModule() {
        // Without this the assignment below would build the new manager while the old one was
        // still alive over the same store.
        module_.reset();
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.SystemService = DefaultRoTaskBinders().SystemService;
        // The same fake serves each module, so its list of requests goes on growing across a
        // restart and the tests count on from there.
        binders.BlogManager = [this](IPtr<IVeyBlogManager>& r) {
            r = IPtr<IVeyBlogManager>(blog_.get());
        };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        // Keeps the latest status of each article. Reading a missing article with operator[] adds
        // an entry of 0, so a test that expects the map to be empty must not look into it that way
        // first.
        module_->SetArticlePublishStatus = [this](int32_t article, uint8_t status) {
            articleStatus_[article] = status;
        };
        module_->BlogNodeName = [](int32_t) { return QStringLiteral("Blog"); };
        module_->ShownPingProviders = [] { return TKibRoTaskPingArray{}; };
        module_->BrowseAfterPublish = [] { return false; };
        module_->ShellOpen = [this](const QString& address) { opened_.push_back(address); };
        // Collects the messages of errors that would otherwise be shown. The error is thrown again
        // to learn its type; anything that is not an Exception is kept as "?". Like the scheduler
        // factory it is set on the class and refers to this fixture.
        TdmRoTaskManager::SetErrorDisplay([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const Exception& e) {
                errors_.push_back(e.Message());
            } catch (...) {
                errors_.push_back(QStringLiteral("?"));
            }
        });
        // Comes after the hooks are set, so that they are in place for the jobs read from the
        // store.
        module_->LoadJobList();
        ASSERT_TRUE(module_->TaskList()->Loaded());
    }
    // The module goes before the scheduler factory is cleared and before the fake is released,
    // since its scheduler client reads clock_ and its binder handed out the fake. The libraries
    // are freed when nothing of the test uses them any more.
    void TearDown() override {
        TdmRoTaskManager::SetErrorDisplay({});
        if (module_)
            module_->DesktopAlert()->CloseAll();
        module_.reset();
        TdmRoTaskManager::SetSchedulerFactory({});
        blog_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    // The reference is good until the module is replaced, so call this again after OpenModule.
    TdmRoTaskTaskMaintenance& List() { return *module_->TaskList(); }

    // The interval is in minutes; 0 sends all the articles at once.
    void Publish(std::vector<int32_t> articles, int interval = 0) {
        PublishArticles(*module_, articles, kBlog, interval);
    }
    // The blog has made article 1's post "77".
    static void StoreMadePost() {
        // Writes the post key through the store's own interface, so that a later share finds it
        // there. The assertion at the end leaves this function alone, which is why callers can
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        IPtr<ILannixBlogPost> posts;
        LannixRoot()->GetBlogPost(posts.put());
        TJovPostResultRec post;
        post.ArticleId = 1;
        post.BlogId = kBlog;
        post.PostKey = QStringLiteral("77");
        TJovExecResultRec result;
        posts->SaveNewPostResult(post, result);
        ASSERT_EQ(result.Result, 0);
    }
    // The jobs by article.
    std::map<int32_t, TKibRoTaskTaskInfoRec> Jobs() {
        // Reads the id of each row and fetches the whole job by it. The key is the article, so of
        // two jobs for one article the later row would win. The map is a snapshot: fetch it again
        // after anything that changes the jobs.
        std::map<int32_t, TKibRoTaskTaskInfoRec> jobs;
        TClientDataSet& d = List().cdsTaskList;
        for (int row = 0; row < d.RecordCount(); ++row) {
            TKibRoTaskTaskInfoRec job;
            if (List().FindTaskById(
                    d.ValueAt(row, d.FieldIndex(QStringLiteral("CVKDNJ_ID"))).toInt(), job))
                jobs[job.SourceID] = job;
        }
        return jobs;
    }
    std::vector<TJovAlertInfoRec> Shown() const {
        std::vector<TJovAlertInfoRec> shown;
        const TdmDesktopAlert& alerts = *module_->DesktopAlert();
        TJovAlertWindowInfo info;
        // Tries the ids from 1 upwards and skips closed ones, until as many alerts are found as
        // are open. The bound of 1000 ends the loop should an id lie beyond it.
        for (int32_t id = 1; static_cast<int>(shown.size()) < alerts.Count() && id < 1000; ++id)
            if (alerts.FindAlert(id, info))
                shown.push_back(info.Info);
        return shown;
    }
    // Calls the window procedure directly, so the message is handled before this returns and a
    // record on the test's stack is enough. The record goes in WPARAM; the deletion completion
    // takes it in LPARAM and is therefore sent without this helper.
    void Deliver(UINT msg, const void* record) {
        (void)module_->WndProc(msg, reinterpret_cast<WPARAM>(record), 0);
    }
    // Builds the library's answer to a job. For a job with task id 5 the header says task 7005 and
    // reference 5, so a handler that looked the job up by TaskID would find nothing. A code of 4
    // stands for a cancel, and success leaves out the error text.
    TVeyPublishPostCompleteRec Completion(const TKibRoTaskTaskInfoRec& job, bool success,
                                          uint8_t code = 0, bool pings = false) {
        TVeyPublishPostCompleteRec c;
        // As the library reports: the request's task id, the job as reference.
        c.Header.TaskID = 7000 + job.SubSystemTaskId;
        c.Header.ReferenceID = job.SubSystemTaskId;
        c.Header.Status.Success = success;
        c.Header.Status.ErrorCode = code;
        c.Header.Status.ErrorMessage = success ? QString() : QStringLiteral("refused");
        c.NewPost = job.TaskType == kKibJobPublish ? 1 : 0;
        c.ArticleID = job.SourceID;
        c.BlogID = job.TargetID;
        c.Permalink =
            success ? QStringLiteral("http://127.0.0.1/b/?p=%1").arg(job.SourceID) : QString();
        c.PingsFollow = pings ? 1 : 0;
        c.JobType = static_cast<int16_t>(job.TaskType);
        return c;
    }

    // Declared first and so destroyed last: the directory with the database outlives the other
    // members.
    QTemporaryDir dir_;
    IPtr<TFakeBlogManager> blog_;
    std::unique_ptr<TdmRoTaskManager> module_;
    TKibClockSchedulerClient* scheduler_ = nullptr;
    // Counted in days, as TDateTime is, so 1.0 / 1440 is one minute.
    std::atomic<TDateTime> clock_{Now()};
    std::map<int32_t, uint8_t> articleStatus_;
    std::vector<QString> opened_;
    std::vector<QString> errors_;
};

TEST_F(PublishFlowTest, AnOrderRunsItsFirstArticleNowAndSchedulesTheOthersByTheInterval) {
    Publish({1, 2, 3}, 30);
    auto jobs = Jobs();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[1].Status, kKibJobInProgress);
    EXPECT_EQ(jobs[2].Status, kKibJobScheduled);
    EXPECT_EQ(jobs[3].Status, kKibJobScheduled);
    // The difference is in days; times 1440 it is in minutes, and the tolerance absorbs the
    // rounding.
    EXPECT_NEAR((jobs[3].StartTime - jobs[2].StartTime) * 1440, 30, 1e-6);
    // Ordered at 10:00:20, the base is 10:01 and article 2 starts at 10:31, which is 30 minutes
    // and 40 seconds away. Depending on the second of the order the distance lies between about 30
    // and 31 minutes, within the 31 plus or minus 1.01 allowed.
    EXPECT_NEAR((jobs[2].StartTime - Now()) * 1440, 31, 1.01) << "base is the next minute";
    ASSERT_EQ(blog_->Publishes.size(), 1u);
    ASSERT_EQ(blog_->Publishes[0].Tasks.size(), 1);
    EXPECT_EQ(blog_->Publishes[0].Tasks[0].ArticleID, 1);
    EXPECT_EQ(blog_->Publishes[0].Tasks[0].Blogs[0].JobID, jobs[1].SubSystemTaskId);
    EXPECT_EQ(articleStatus_[2], 1);
    const auto alerts = Shown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].AlertKind, 25);
    // Counts the two articles that wait, not the one sent at once.
    EXPECT_EQ(alerts[0].ScheduledBatch.Count, 2);
    EXPECT_EQ(BuildAlertContent(alerts[0]).Message,
              QStringLiteral("2 blog publishing scheduled successfully."));
    // A first send carries the post's mark and looks for nothing.
    const TKibPostBlogListInfoRec& first = blog_->Publishes[0].Tasks[0].Blogs[0];
    EXPECT_FALSE(first.PublishKey.isEmpty());
    EXPECT_EQ(first.SeekPublished, 0);

    // The second one comes due once; its start goes as a publish of its own,
    // with the mark it was given when scheduled, sought on the blog first.
    clock_ = jobs[2].StartTime + 1.0 / 1440;
    scheduler_->Check();
    ASSERT_EQ(blog_->Publishes.size(), 2u);
    EXPECT_EQ(blog_->Publishes[1].Tasks[0].ArticleID, 2);
    const TKibPostBlogListInfoRec& due = blog_->Publishes[1].Tasks[0].Blogs[0];
    const auto* scheduled =
        dynamic_cast<const TKibRoTaskPublishBlogPostDataInfo*>(jobs[2].SpecializeData);
    ASSERT_NE(scheduled, nullptr);
    EXPECT_EQ(due.PublishKey, scheduled->PublishKey);
    EXPECT_NE(due.PublishKey, first.PublishKey);
    EXPECT_EQ(due.SeekPublished, 1);
    jobs = Jobs();
    EXPECT_EQ(jobs[2].Status, kKibJobInProgress);
    EXPECT_EQ(blog_->Publishes[1].Tasks[0].Blogs[0].JobID, jobs[2].SubSystemTaskId);
    // The clock has not moved, and the job is in progress by now, so the same moment must not send
    // it again.
    scheduler_->Check();
    EXPECT_EQ(blog_->Publishes.size(), 2u) << "a due job starts once";
}

// The signature chosen in the share window goes with a post sent now and
// with one sent at its time; none sends no signature.
TEST_F(PublishFlowTest, TheChosenSignatureGoesWithThePostNowAndAtItsTime) {
    // The last two arguments are the browse mode and the signature: 1 asks for a signature, 0 for
    // none. Article 3 has a time ten minutes ahead, so just the first two are sent here.
    PublishArticles(*module_, {1}, kBlog, 0, NoDateTime, 1, 1);
    PublishArticles(*module_, {2}, kBlog, 0, NoDateTime, 1, 0);
    PublishArticles(*module_, {3}, kBlog, 0, Now() + 10.0 / 1440, 1, 1);
    ASSERT_EQ(blog_->Publishes.size(), 2u);
    const TKibPostBlogListInfoRec& signedNow = blog_->Publishes[0].Tasks[0].Blogs[0];
    EXPECT_EQ(signedNow.HasSignature, 1);
    EXPECT_EQ(signedNow.Signature.Value1, 1);
    EXPECT_TRUE(signedNow.Signature.Text1.contains(QStringLiteral("<a href=\"http")))
        << signedNow.Signature.Text1.toStdString();
    const TKibPostBlogListInfoRec& bare = blog_->Publishes[1].Tasks[0].Blogs[0];
    EXPECT_EQ(bare.HasSignature, 0);
    EXPECT_TRUE(bare.Signature.Text1.isEmpty());

    clock_ = Jobs()[3].StartTime + 1.0 / 1440;
    scheduler_->Check();
    ASSERT_EQ(blog_->Publishes.size(), 3u);
    const TKibPostBlogListInfoRec& due = blog_->Publishes[2].Tasks[0].Blogs[0];
    EXPECT_EQ(due.HasSignature, 1);
    // The text sent at the scheduled time must equal the one sent at once, so the choice of
    // signature has survived the wait.
    EXPECT_EQ(due.Signature.Text1, signedNow.Signature.Text1);
}

// A scheduled post is dated at the moment chosen for it: when it comes due,
// when the program was closed at that moment and started later, and on the
// next try of a due job. A post sent now carries no such moment.
TEST_F(PublishFlowTest, AScheduledJobGoesOutWithTheMomentChosenForIt) {
    // Cut to the full minute, so the comparisons within 1e-9 of a day do not hang on seconds or
    // fractions.
    const TDateTime at = TdmApplicationMain::TruncateToMinute(Now()) + 10.0 / 1440;
    PublishArticles(*module_, {1}, kBlog, 0, at);
    PublishArticles(*module_, {2}, kBlog, 0, at + 20.0 / 1440);
    PublishArticles(*module_, {3}, kBlog, 0, NoDateTime);
    // Articles 1 and 2 wait for their times; the one request so far is article 3, which has no
    // moment.
    ASSERT_EQ(blog_->Publishes.size(), 1u);
    EXPECT_TRUE(IsNoDateTime(blog_->Publishes[0].Tasks[0].Blogs[0].ScheduledAt));

    clock_ = at + 1.0 / 1440;
    scheduler_->Check();
    ASSERT_EQ(blog_->Publishes.size(), 2u);
    EXPECT_NEAR(blog_->Publishes[1].Tasks[0].Blogs[0].ScheduledAt, at, 1e-9);

    // Closed over the second one's moment; the next start sends it late.
    OpenModule();
    // The second job was meant for at + 20 minutes and is found 70 minutes late. Its request must
    // still carry at + 20, not the time it was sent. OpenModule has made a new scheduler, and
    // scheduler_ already points to it.
    clock_ = at + 90.0 / 1440;
    scheduler_->Check();
    ASSERT_EQ(blog_->Publishes.size(), 3u);
    EXPECT_EQ(blog_->Publishes[2].Tasks[0].ArticleID, 2);
    EXPECT_NEAR(blog_->Publishes[2].Tasks[0].Blogs[0].ScheduledAt, at + 20.0 / 1440, 1e-9);
}

// A job shared again takes the moment given this time: a new time, while
// it waits or after it failed, dates the post then; a share without one
// sends it as of now.
TEST_F(PublishFlowTest, AJobSharedAgainTakesTheNewMoment) {
    // The three moments lie 30 minutes apart, so a clock one minute past one of them is still well
    // before the next.
    const TDateTime first = TdmApplicationMain::TruncateToMinute(Now()) + 10.0 / 1440;
    const TDateTime second = first + 30.0 / 1440;
    const TDateTime third = second + 30.0 / 1440;
    // Puts the clock one minute past the given moment and lets the scheduler send what is due by
    // then.
    const auto due = [this](TDateTime at) {
        clock_ = at + 1.0 / 1440;
        scheduler_->Check();
    };
    PublishArticles(*module_, {1}, kBlog, 0, first);
    // The same article and blog again while the job waits: the waiting job takes the new moment,
    // and the old one must no longer send anything.
    PublishArticles(*module_, {1}, kBlog, 0, second);
    due(first);
    EXPECT_TRUE(blog_->Publishes.empty()) << "sent at the time it no longer has";
    due(second);
    ASSERT_EQ(blog_->Publishes.size(), 1u);
    EXPECT_NEAR(blog_->Publishes[0].Tasks[0].Blogs[0].ScheduledAt, second, 1e-9);

    // Ends the current attempt with code 43, which leaves the job in the list as failed. The job
    // is looked up on each call, so the answer names the attempt now under way.
    const auto fail = [this] {
        const TVeyPublishPostCompleteRec c = Completion(Jobs()[1], false, 43);
        Deliver(WM_KIB_PUBLISH_POST_COMPLETE, &c);
    };
    fail();
    PublishArticles(*module_, {1}, kBlog, 0, third);
    ASSERT_EQ(blog_->Publishes.size(), 1u) << "sent before its new time";
    due(third);
    ASSERT_EQ(blog_->Publishes.size(), 2u);
    EXPECT_NEAR(blog_->Publishes[1].Tasks[0].Blogs[0].ScheduledAt, third, 1e-9);

    fail();
    // Without a moment the failed job goes out at once, and the request no longer carries the
    // third moment.
    PublishArticles(*module_, {1}, kBlog, 0, NoDateTime);
    ASSERT_EQ(blog_->Publishes.size(), 3u);
    EXPECT_TRUE(IsNoDateTime(blog_->Publishes[2].Tasks[0].Blogs[0].ScheduledAt));
}

// The post archive reads from the job whether the post is a draft there.
TEST_F(PublishFlowTest, EachJobSaysWhetherItsArticleGoesOutAsADraft) {
    TVeyNMPublishBlogToRec order;
    // Article 1 gets draft flag 0 and article 2 gets 1, both in one order, so the mark has to be
    // kept per article.
    for (const uint8_t draft : {uint8_t(0), uint8_t(1)}) {
        TVeyArticleToPostRec article;
        article.ArticleId = draft ? 2 : 1;
        article.DraftFlag = draft;
        order.Articles.append(article);
    }
    order.Targets.append({kBlog, NoDateTime});
    module_->UIPublishPost(order, false);
    auto jobs = Jobs();
    for (const int32_t article : {1, 2}) {
        SCOPED_TRACE(article);
        const auto* data =
            dynamic_cast<const TKibRoTaskPublishBlogPostDataInfo*>(jobs[article].SpecializeData);
        ASSERT_NE(data, nullptr);
        // The job stores the opposite of the draft flag: true for article 1, false for article 2.
        EXPECT_EQ(data->Publish, article == 1);
    }
}

// With an interval of 0 nothing is scheduled, so there is one request with three tasks and no
// alert about scheduled posts.
TEST_F(PublishFlowTest, WithoutAnIntervalEveryArticleGoesInOneRequest) {
    Publish({1, 2, 3});
    ASSERT_EQ(blog_->Publishes.size(), 1u);
    EXPECT_EQ(blog_->Publishes[0].Tasks.size(), 3);
    EXPECT_TRUE(Shown().empty());
}

// An order is stored as a whole or not at all. Article 1 could be written by itself, but it must
// disappear again together with the failing one, and no request may go out before all the rows are
// written.
TEST_F(PublishFlowTest, AnOrderFailingPartWayLeavesNoRowsAndSubmitsNothing) {
    // Article 9 is not in the store: its post row cannot be written.
    EXPECT_THROW(Publish({1, 9}), Exception);
    EXPECT_TRUE(Jobs().empty());
    EXPECT_TRUE(blog_->Publishes.empty());
}

TEST_F(PublishFlowTest, CompletionsSettleTheJobAndTheArticle) {
    // Success, code and pings shape the library's answer, and edit makes the job an update first.
    // The last two are the outcome: whether the job stays in the list, and the status given to the
    // article. A cancel gives 0 for a new post but 4 for an update, because that post is still on
    // the blog.
    struct Row {
        const char* name;
        bool success;
        uint8_t code;
        bool pings;
        bool edit;
        bool rowStays;
        uint8_t articleStatus;
    } rows[] = {
        {"published, no pings", true, 0, false, false, false, 2},
        {"published, pings follow", true, 0, true, false, true, 2},
        {"new post cancelled", false, 4, false, false, false, 0},
        {"update cancelled", false, 4, false, true, false, 4},
        {"failed", false, 43, false, false, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        articleStatus_.clear();
        Publish({1});
        TKibRoTaskTaskInfoRec job = Jobs()[1];
        if (row.edit) {
            // A post the blog knows: the next publish is an update.
            ASSERT_NO_FATAL_FAILURE(StoreMadePost());
            // Removes the job but not the post just stored, so the next order finds key "77" and
            // becomes an edit. The post stays for later rows too, so a row that needs a new post
            // has to stand above the edit row.
            List().RemoveTasksOfSource(1);
            Publish({1});
            job = Jobs()[1];
            ASSERT_EQ(job.TaskType, kKibJobEdit);
        }
        const TVeyPublishPostCompleteRec c = Completion(job, row.success, row.code, row.pings);
        Deliver(WM_KIB_PUBLISH_POST_COMPLETE, &c);
        // The streamed text is evaluated when the check fails and not otherwise, so front() is not
        // called on an empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
        TKibRoTaskTaskInfoRec after;
        EXPECT_EQ(List().FindTaskById(job.JobID, after, true), row.rowStays);
        EXPECT_EQ(articleStatus_[1], row.articleStatus);
        // When pings follow, publishing does not end the job: it stays as ping in progress until a
        // ping completion with the same reference removes it.
        if (row.pings) {
            EXPECT_EQ(after.Status, kKibJobPingInProgress);
            TVeyWeblogPingCompleteRec ping;
            ping.Header.TaskID = 7000 + job.SubSystemTaskId;
            ping.Header.ReferenceID = job.SubSystemTaskId;
            ping.Byte = 1;
            ping.Value1 = 1;
            Deliver(WM_KIB_WEBLOG_PING_COMPLETE, &ping);
            EXPECT_FALSE(List().FindTaskById(job.JobID, after, true));
        }
        // A failed job is still in the list here and would otherwise be met by the next round's
        // order.
        List().RemoveTasksOfSource(1);
    }
    EXPECT_TRUE(opened_.empty()) << "browse mode 1 never opens the post";
}

TEST_F(PublishFlowTest, TheBrowseModeOfTheOrderDecidesWhetherThePostOpens) {
    // The option is what BrowseAfterPublish answers. Mode 0 opens the post although the option is
    // off, mode 1 does not although it is on, and mode 2 follows it.
    struct Row {
        const char* name;
        uint8_t mode;
        bool option;
        bool opens;
    } rows[] = {
        {"always", 0, false, true},
        {"never", 1, true, false},
        {"by the option, off", 2, false, false},
        {"by the option, on", 2, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        opened_.clear();
        module_->BrowseAfterPublish = [&row] { return row.option; };
        PublishArticles(*module_, {1}, kBlog, 0, NoDateTime, row.mode);
        const TVeyPublishPostCompleteRec c = Completion(Jobs()[1], true);
        Deliver(WM_KIB_PUBLISH_POST_COMPLETE, &c);
        EXPECT_EQ(opened_.size(), row.opens ? 1u : 0u);
        EXPECT_TRUE(Jobs().empty());
    }
}

// An editor that was open while its entry was published saves the post
// record it read before: the post's id on the blog stays, and the next
// share edits that post.
TEST_F(PublishFlowTest, AnEditorsOlderPostRecordKeepsThePostSoTheNextShareEditsIt) {
    StoreMadePost();
    IPtr<ILannixBlogPost> posts;
    LannixRoot()->GetBlogPost(posts.put());
    // No post key is set here, as in a record read before the blog had made the post. Saving it
    // must not blank the "77" already in the store.
    TJovPostPropertyInfoRec before;
    before.ArticleId = 1;
    before.BlogId = kBlog;
    before.PostStatus = 10;
    TJovExecResultRec result;
    int32_t id = 0;
    posts->SavePostProperty(kPostPropertySaveStore, before, result, id);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    TVeyPublishPostInfoRec stored;
    posts->GetPublishPostInfo(1, kBlog, stored, result);
    EXPECT_EQ(stored.PostKey, QStringLiteral("77"));

    Publish({1});
    EXPECT_EQ(Jobs()[1].TaskType, kKibJobEdit);
}

TEST_F(PublishFlowTest, AResumedNewPostThatTheBlogAlreadyMadeIsNotSentAgain) {
    // The round without a post comes first. The other one stores key "88", after which a further
    // order for this article would be an edit instead of a new post.
    for (const bool onBlog : {false, true}) {
        SCOPED_TRACE(onBlog ? "the blog has it" : "the blog has none");
        articleStatus_.clear();
        Publish({1});
        // Drops the first send, so what is counted below comes from the resumed job.
        blog_->Publishes.clear();
        TKibRoTaskTaskInfoRec job = Jobs()[1];
        job.Status = kKibJobFail;  // as a job that was running when the program stopped
        ASSERT_TRUE(List().UpdateTaskStatus(job));
        std::vector<QString> asked;
        // Fills in a key and a link even when it answers false; the module must then ignore both,
        // which the check for an empty post key below confirms.
        module_->FindPublishedPost = [&](int32_t article, int32_t blog, const QString& key,
                                         QString& postKey, QString& permalink) {
            EXPECT_EQ(article, 1);
            EXPECT_EQ(blog, kBlog);
            asked.push_back(key);
            postKey = QStringLiteral("88");
            permalink = QStringLiteral("http://127.0.0.1/b/?p=88");
            return onBlog;
        };
        List().ResumeTask(job.JobID);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_FALSE(asked[0].isEmpty()) << "the key the post was first sent with";
        IPtr<ILannixBlogPost> posts;
        LannixRoot()->GetBlogPost(posts.put());
        TVeyPublishPostInfoRec post;
        TJovExecResultRec result;
        posts->GetPublishPostInfo(1, kBlog, post, result);
        // A post found on the blog settles the job as if it had just been published: its key is
        // stored, the job goes and the article gets status 2. Otherwise the post is sent and the
        // job runs again.
        if (onBlog) {
            EXPECT_TRUE(blog_->Publishes.empty());
            EXPECT_EQ(post.PostKey, QStringLiteral("88"));
            EXPECT_TRUE(Jobs().empty());
            EXPECT_EQ(articleStatus_[1], 2);
        } else {
            EXPECT_EQ(blog_->Publishes.size(), 1u);
            EXPECT_TRUE(post.PostKey.isEmpty());
            EXPECT_EQ(Jobs()[1].Status, kKibJobInProgress);
            List().RemoveTasksOfSource(1);
        }
    }
}

TEST_F(PublishFlowTest, EventsOfUnknownJobsChangeNothingAndSayWhy) {
    // Reference 999 belongs to no job in the list, so the handler has nothing to settle although
    // the answer reports success.
    TKibRoTaskTaskInfoRec ghost;
    ghost.SubSystemTaskId = 999;
    ghost.TaskType = kKibJobPublish;
    ghost.SourceID = 1;
    ghost.TargetID = kBlog;
    const TVeyPublishPostCompleteRec c = Completion(ghost, true);
    Deliver(WM_KIB_PUBLISH_POST_COMPLETE, &c);
    (void)module_->WndProc(WM_KIB_PUBLISH_POST_START, 0, 0);
    // Both errors reach the error display instead of leaving WndProc as exceptions.
    ASSERT_EQ(errors_.size(), 2u);
    // The start names the handler and the end repeats what was reported; the text between them is
    // left unchecked.
    EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("Called from: DoPublishPostComplete\r\n")));
    EXPECT_TRUE(errors_[0].endsWith(
        QStringLiteral("\r\n\r\nPublish Status: Success\r\nPermalink: http://127.0.0.1/b/?p=1")));
    EXPECT_EQ(errors_[1], QStringLiteral("DoPublishPostStart TaskId cannot be 0. "));
    EXPECT_TRUE(articleStatus_.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PublishFlowTest, CancellingAndDeletingARunningJobStopsItsTask) {
    Publish({1, 2});
    auto jobs = Jobs();
    // Aborting is a request: the fake notes the task id, not the job id, and the row waits as
    // aborting until the library answers.
    List().AbortTaskById(jobs[1].JobID);
    EXPECT_EQ(blog_->Stopped, std::vector<int32_t>{jobs[1].SubSystemTaskId});
    TKibRoTaskTaskInfoRec row;
    ASSERT_TRUE(List().FindTaskById(jobs[1].JobID, row));
    EXPECT_EQ(row.Status, kKibJobAborting);
    // The library confirms: the row goes.
    const TVeyPublishPostCompleteRec c = Completion(jobs[1], false, 4);
    Deliver(WM_KIB_PUBLISH_POST_COMPLETE, &c);
    EXPECT_FALSE(List().FindTaskById(jobs[1].JobID, row, true));

    // Deleting a job that is still running stops its task as well, without an abort beforehand.
    ASSERT_TRUE(List().DeleteTask(jobs[2].JobID, true));
    EXPECT_EQ(blog_->Stopped.back(), jobs[2].SubSystemTaskId);
}

TEST_F(PublishFlowTest, DeletingAPostNeedsItsRecordAndClearsItsServerId) {
    // Article 2 has no post on this blog, so the lookup throws before a request is made.
    EXPECT_THROW(module_->DeletePosts(2, kBlog), Exception);
    EXPECT_TRUE(blog_->PostDeletions.empty()) << "nothing is submitted after a failed lookup";

    ASSERT_NO_FATAL_FAILURE(StoreMadePost());
    module_->DeletePosts(1, kBlog);
    ASSERT_EQ(blog_->PostDeletions.size(), 1u);
    // A copy, used again below as the post that the library reports back.
    const TKibDBPostInfoRec sent = blog_->PostDeletions[0].Posts[0];
    EXPECT_EQ(sent.PostKey, QStringLiteral("77"));
    const TKibRoTaskTaskInfoRec job = Jobs()[1];
    EXPECT_EQ(job.TaskType, kKibJobDelete);
    EXPECT_EQ(sent.JobID, job.SubSystemTaskId);

    TVeyTaskDeletePostCompleteRec done;
    // As the library reports it: the request's own task id, the post's job
    // as the reference.
    done.Header.TaskID = 7000 + sent.JobID;
    done.Header.ReferenceID = sent.JobID;
    done.Post = sent;
    (void)module_->WndProc(WM_KIB_DELETE_POST_COMPLETE, 1, reinterpret_cast<LPARAM>(&done));
    EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
    EXPECT_TRUE(Jobs().empty());
    IPtr<ILannixBlogPost> posts;
    LannixRoot()->GetBlogPost(posts.put());
    TJovExecResultRec result;
    TVeyPublishPostInfoRec info;
    posts->GetPublishPostInfo(1, kBlog, info, result);
    // The post row may stay, but without the key the article no longer counts as posted to this
    // blog.
    EXPECT_TRUE(info.PostKey.isEmpty());

    // The job is already gone by now, yet the message names the unknown kind and not a missing
    // job.
    done.Post.Kind = 2;
    (void)module_->WndProc(WM_KIB_DELETE_POST_COMPLETE, 1, reinterpret_cast<LPARAM>(&done));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("Called from: DoDeletePostComplete\r\nError Details: "
                                         "Unknown Post Type found: 2"));
}

// A comment job that never ended goes again at the next start with the
// post row its request was made with; one stored before the row was kept
// finds it through its article.
TEST_F(PublishFlowTest, AResumedCommentJobIsSentWithItsPostRow) {
    ASSERT_NO_FATAL_FAILURE(StoreMadePost());
    IPtr<ILannixBlogPost> posts;
    LannixRoot()->GetBlogPost(posts.put());
    TJovExecResultRec result;
    TVeyPublishPostInfoRec post;
    // Fetches the id of the post's row in the store, which is what comment jobs keep; it is not
    // the blog's own key "77".
    posts->GetPublishPostInfo(1, kBlog, post, result);
    ASSERT_GT(post.PostId, 0);

    const struct {
        const char* Name;
        bool Delete;
        bool StoredWithoutRow;
    } rows[] = {
        {"deletion", true, false},
        {"approval", false, false},
        {"deletion stored without its row", true, true},
    };
    // Raised in each round, so the three comments are 41, 42 and 43 and no round meets a job of
    // another.
    int32_t comment = 40;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        ++comment;
        blog_->Edits.clear();
        blog_->Deletions.clear();
        const QString key = QStringLiteral("c-%1").arg(comment);
        // The types under which the two jobs are found: 110 for a deletion, 106 for a change of
        // status.
        const uint16_t type = row.Delete ? 110 : 106;
        if (row.Delete)
            (void)module_->DeleteComment(comment, post.PostId, key, QStringLiteral("Nice"), kBlog);
        else
            (void)module_->SetCommentStatus(comment, post.PostId, key, QStringLiteral("Nice"),
                                            kBlog, 1);
        if (row.StoredWithoutRow) {
            // Renames the field inside the stored text, so the next load finds no DBPostId and
            // reads 0, as for a job stored without it.
            TFbQuery update(dmTavrickDB()->Connection());
            update.SetSQL(
                QStringLiteral("update JEB_VKD_ROTASK_JOB set CVKDNJ_ADDTIONAL_INFO = "
                               "replace(CVKDNJ_ADDTIONAL_INFO, 'DBPostId=', 'Unused=') where "
                               "CVKDNJ_REFERENCE_ID = :REF"));
            update.SetParam(QStringLiteral("REF"), comment);
            update.Execute();
            dmTavrickDB()->Connection().Transaction().CommitRetaining();
        }
        // The program stops with the request under way and starts again.
        OpenModule();
        // The request made before the restart is dropped, so the counts below cover what the new
        // module sends.
        blog_->Edits.clear();
        blog_->Deletions.clear();
        TKibRoTaskTaskInfoRec job;
        int32_t task = 0;
        ASSERT_TRUE(List().FindTaskOfReference(comment, type, task, job));
        // A job that was under way comes back from the store as pending, and StartPendingTasks has
        // to be called to send it.
        EXPECT_EQ(job.Status, kKibJobPending);
        const auto* data =
            dynamic_cast<const TKibRoTaskBlogPostCommentDataInfo*>(job.SpecializeData);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->DBPostId, row.StoredWithoutRow ? 0 : post.PostId);
        module_->StartPendingTasks();
        if (row.Delete) {
            ASSERT_EQ(blog_->Deletions.size(), 1u);
            // Despite its name the field carries the id of the post row, not kBlog. In the third
            // round the job has 0 for it, and the value comes from looking up the post through the
            // article.
            EXPECT_EQ(blog_->Deletions[0].BlogID, post.PostId);
            EXPECT_EQ(blog_->Deletions[0].CommentKey, key);
        } else {
            ASSERT_EQ(blog_->Edits.size(), 1u);
            EXPECT_EQ(blog_->Edits[0].BlogID, post.PostId);
            // A status change carries the comment's key in PostKey and the new status, here 1, in
            // Value.
            EXPECT_EQ(blog_->Edits[0].PostKey, key);
            EXPECT_EQ(blog_->Edits[0].Value, 1);
        }
        ASSERT_TRUE(List().FindTaskOfReference(comment, type, task, job));
        EXPECT_EQ(job.Status, kKibJobInProgress);
        // Withdrawn: the next start finds nothing of it.
        EXPECT_TRUE(module_->RemoveTasksOfReference(type, comment, true));
    }
}

TEST(AnnouncementText, LongTextsEndWithTheTagAtTheServicesLimit) {
    // The tag for cut texts is 21 characters long, so a limit of 140 leaves 119 for the text. An
    // uncut text gets the 18 characters of the tag without the dots, so 5 becomes 23.
    const QString twitter = QStringLiteral(" ...(Blog on Twitter)");
    struct Row {
        // Form 1 is the summary and 0 the text. The summaries pass 0 as maximum and get their
        // limit from the kind: 110 for kind 1 and 140 for kind 2. For a text the maximum counts:
        // 200 less 30 gives 170 for kind 1, and 280 stays 280 for kind 3. A summary of 130 is
        // below 140 but would reach 148 with the short tag, so it is cut.
        const char* name;
        int length;
        uint8_t form;
        int32_t kind;
        int32_t maximum;
        int expectedLength;
        bool cut;
    } rows[] = {
        {"summary over 140", 200, 1, 2, 0, 140, true},
        {"summary under 140 but not with the longest tag", 130, 1, 2, 0, 140, true},
        {"short summary", 5, 1, 2, 0, 5 + 18, false},
        {"first service summary over 110", 111, 1, 1, 0, 110, true},
        {"first service text: maximum less 30", 171, 0, 1, 200, 170, true},
        {"other service text at its maximum", 300, 0, 3, 280, 280, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text(row.length, u'x');
        const QString result =
            TdmRoTaskManager::BuildAnnouncementText(text, row.form, row.kind, row.maximum);
        EXPECT_EQ(result.size(), row.expectedLength);
        EXPECT_EQ(result.endsWith(twitter), row.cut);
        EXPECT_TRUE(result.endsWith(QStringLiteral("(Blog on Twitter)")));
    }
    // Another kind has a tag of its own: it also follows in brackets, but does not mention the
    // service of the rows above.
    const QString own = TdmRoTaskManager::BuildAnnouncementText(QStringLiteral("Hi"), 0, 8, 200);
    EXPECT_TRUE(own.startsWith(QStringLiteral("Hi (")));
    EXPECT_FALSE(own.contains(QStringLiteral("Twitter")));
}

}  // namespace

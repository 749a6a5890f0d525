/*
 * Drives TdmRoTaskManager from both ends. Requests made on the module are checked in the records
 * the fake managers keep, while completions are fired through the callbacks stored in those fakes
 * and checked in the alerts, events and hooks they cause. The base fixture gives each test a fresh
 * module over both fakes; the two derived fixtures add picture rendering hooks or rebuild the
 * module with the system service. Hooks capture the test's locals by reference, so a completion
 * has to be over before the test body ends, which the join in OnLibraryThread brings about.
 */
#include "FakeBlogManager.h"
#include "FakeMicroBlogManager.h"
#include "JovDesktopAlert.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskAccountWizard.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"
#include "KibRoTaskNoteRecords.h"
#include "KibRoTaskUserDetails.h"
#include "NoLibraryBinders.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

// Runs work on a thread of its own, as the blog manager's callbacks run,
// while this thread delivers what it sends.
template <class Work>
void OnLibraryThread(Work&& work) {
    // Atomic because the worker writes it while this thread polls it.
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        // Set last, so the wait ends only once the callback has returned with its output arguments
        // filled.
        done = true;
    });
    // Events are pumped here instead of joining at once, since a callback that waits for this
    // thread to answer would otherwise never finish. The check is an EXPECT because an ASSERT
    // would return past the join, and destroying a joinable std::thread terminates the program.
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    thread.join();
}

// The module over a blog manager that keeps what it is handed; the other
// libraries are left out.
class AccountCommentTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        // Clears the program state shared by the process, so nothing an earlier test stored there
        // reaches the module built below.
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        // The fixture holds its own references to the fakes, so a test can fire their callbacks
        // and read their records while the module uses them.
        blog_ = MakeInterfaced<TFakeBlogManager>();
        microBlog_ = MakeInterfaced<TFakeMicroBlogManager>();
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        // Fills the blog manager's slot in binders that otherwise supply just the micro-blog fake.
        // The binders are passed to the constructor, so a test that needs other libraries has to
        // build a new module.
        binders.BlogManager = [this](IPtr<IVeyBlogManager>& r) {
            r = IPtr<IVeyBlogManager>(blog_.get());
        };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
    }
    // Takes things down in reverse: the alerts while the module that holds them still exists, then
    // the module, then the fakes it was bound to, and the libraries last.
    void TearDown() override {
        // Guards against a test that ended while module_ was empty, as it is for a moment in tests
        // that rebuild it.
        if (module_)
            module_->DesktopAlert()->CloseAll();
        module_.reset();
        blog_ = nullptr;
        microBlog_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    // Every alert shown so far, in the order shown.
    std::vector<TJovAlertInfoRec> Shown() const {
        std::vector<TJovAlertInfoRec> shown;
        const TdmDesktopAlert& alerts = *module_->DesktopAlert();
        TJovAlertWindowInfo info;
        // Alerts are looked up by id, so ids are tried upwards from 1 and those without an alert
        // are skipped. The loop ends when Count alerts are found; the bound of 1000 ends it if
        // some cannot be found, and the shorter list then fails the caller's size check.
        for (int32_t id = 1; static_cast<int>(shown.size()) < alerts.Count() && id < 1000; ++id)
            if (alerts.FindAlert(id, info))
                shown.push_back(info.Info);
        return shown;
    }

    IPtr<TFakeBlogManager> blog_;
    IPtr<TFakeMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

// ------------------------------------------------------ the account wizard

// The post backup's library events reach the account wizard as its codes,
// each with its blog and phase; without a wizard they go where they went.
TEST_F(AccountCommentTest, ThePostBackupEventsReachTheAccountWizardAsItsCodes) {
    std::vector<TKibAccountTaskEventRec> heard;
    {
        // The wizard's tasks take over the module's import events for as long as this object
        // lives, so the block decides when the events go back.
        TKibRoTaskAccountWizardTasks tasks(*module_);
        tasks.SetEventSink([&](const TKibAccountTaskEventRec& e) { heard.push_back(e); });
        // The callbacks run in the order of one backup with a failing post: start, item count, one
        // stored item, the failed post, the finished batch. Each should give one event, in the
        // same order.
        OnLibraryThread([&] {
            blog_->onTaskStart_(12, 0, 2);
            int32_t count = 7;
            blog_->onImportItemCount_(count);
            int32_t article = 0;
            int32_t blog = 12;
            uint8_t stage = 2;
            blog_->onImportItemStored_(article, blog, stage);
            TVeyBlogImportPostCompleteRec failed;
            failed.BlogID = 12;
            failed.Header.Status = {false, 111, QStringLiteral("E"), QStringLiteral("gone")};
            uint8_t goOn = 1;
            blog_->onImportPostComplete_(failed, goOn);
            blog_->onImportPostBatchComplete_({failed});
        });
        // Rows: the code, its blog, phase and value.
        const std::tuple<uint8_t, int32_t, uint8_t, int32_t> rows[] = {
            {KibAccountEvent::ImportBlogBegin, 12, 2, 0}, {KibAccountEvent::ImportTotal, 0, 0, 7},
            {KibAccountEvent::ImportStep, 12, 2, 0},      {KibAccountEvent::ImportError, 12, 0, 0},
            {KibAccountEvent::ImportComplete, 0, 0, 0},
        };
        // The loop indexes rows by the size of heard, and entry 3 is read afterwards, so a
        // different count has to stop the test here.
        ASSERT_EQ(heard.size(), std::size(rows));
        for (size_t i = 0; i < heard.size(); ++i) {
            const auto& [code, blog, phase, value] = rows[i];
            EXPECT_EQ(heard[i].Code, code) << i;
            EXPECT_EQ(heard[i].BlogId, blog) << i;
            EXPECT_EQ(heard[i].Phase, phase) << i;
            EXPECT_EQ(heard[i].Position, value) << i;
        }
        // The table has no column for success, so the failed post's status and its error object
        // are checked on their own.
        EXPECT_FALSE(heard[3].Success);
        ASSERT_TRUE(heard[3].Error);
    }
    // The wizard gone, the module's own handler hears the batch again.
    bool batch = false;
    // Set while no wizard exists. The short-lived wizard below then has to give the route back
    // when it is destroyed, or batch stays false.
    module_->OnImportPostBatchComplete = [&](const TVeyBlogImportPostCompleteArray*) {
        batch = true;
    };
    {
        TKibRoTaskAccountWizardTasks tasks(*module_);
        tasks.SetEventSink([](const TKibAccountTaskEventRec&) {});
    }
    // The first sink still refers to heard. An unchanged size shows that a destroyed wizard's sink
    // is no longer called.
    const size_t before = heard.size();
    OnLibraryThread([&] { blog_->onImportPostBatchComplete_({}); });
    EXPECT_TRUE(batch);
    EXPECT_EQ(heard.size(), before);
}

// ------------------------------------------------------------ comment alerts

TKibCommentInfoRec Comment(uint8_t status, int32_t saveState, const QString& text = {}) {
    // Status 1 enters the sync as approved, 2 as pending and 3 as spam. Save states 10 and 11
    // count as new in the cases below, while 9 marks a comment stored before.
    TKibCommentInfoRec c;
    c.Status = status;
    c.Value1 = saveState;
    // An empty text is replaced by the default, so this helper cannot build a comment without
    // text.
    c.Text2 = text.isEmpty() ? QStringLiteral("Nice post") : text;
    c.Text3 = QStringLiteral("http://127.0.0.1/c/1");
    c.Text4 = QStringLiteral("ann");
    // Becomes the alert's author, while Text5 is the key under which the post's title is asked
    // for.
    c.Text5 = QStringLiteral("post-7");
    return c;
}

TKibGetCommentsCompleteRec Download(QList<TKibCommentInfoRec> comments) {
    TKibGetCommentsCompleteRec r;
    // A download of type 72 raises alerts and a sync; the silence test below changes just this
    // number to 67 for a download that was asked for.
    r.Header.TaskType = 72;
    r.AccountID = 3;
    // The blog id that the expected sync rows repeat.
    r.BlogID = 12;
    r.Comments = std::move(comments);
    return r;
}

struct TCommentCase {
    const char* Name;
    // Returned by the options hook: 0 shows nothing, 1 sums up even a single comment, 2 gives
    // approved and pending comments an alert each up to Maximum.
    int32_t Mode;
    // The largest number of comments shown one by one in mode 2. With 3, three approved comments
    // give three alerts of kind 19, and a fourth turns them into one of kind 18 with count 4.
    int32_t Maximum;
    QList<TKibCommentInfoRec> Comments;
    // Alerts as {kind, count (summaries) or state (single comments)}.
    std::vector<std::pair<int, int>> Alerts;
    // Holds the blog id, then a number the test does not compare, then the new approved, pending
    // and spam counts.
    TKibCommentSyncRec Sync;
};

TEST_F(AccountCommentTest, CommentAlertsFollowTheOptionsAndTheSyncCountsNewOnes) {
    const TKibCommentInfoRec approved = Comment(1, 10);
    const TKibCommentInfoRec spam = Comment(3, 11);
    // Alerts and sync are decided apart. Mode 0 shows nothing yet still counts one approved and
    // one pending comment, and a comment in state 9 is shown but counted nowhere. In the last row
    // the pending comment gets its own alert, a summary of one follows, and neither status 4 nor 7
    // enters the sync.
    const TCommentCase cases[] = {
        {"three approved, one alert each",
         2,
         3,
         {approved, approved, approved},
         {{19, 1}, {19, 1}, {19, 1}},
         {12, 0, 3, 0, 0}},
        {"four approved, a summary",
         2,
         3,
         {approved, approved, approved, approved},
         {{18, 4}},
         {12, 0, 4, 0, 0}},
        {"spam is always summed up", 2, 3, {spam, spam}, {{18, 2}}, {12, 0, 0, 0, 2}},
        {"mode 1 sums up one", 1, 3, {approved}, {{18, 1}}, {12, 0, 1, 0, 0}},
        {"mode 0 alerts nothing", 0, 3, {approved, Comment(2, 10)}, {}, {12, 0, 1, 1, 0}},
        {"stored before: shown, not new", 2, 3, {Comment(1, 9)}, {{19, 1}}, {12, 0, 0, 0, 0}},
        {"trash and odd states",
         2,
         3,
         {Comment(4, 10), Comment(7, 10), Comment(2, 11)},
         {{19, 2}, {18, 1}},
         {12, 0, 0, 1, 0}},
    };
    TKibCommentSyncRec sync;
    int syncs = 0;
    module_->OnCommentSync = [&](const TKibCommentSyncRec& s) {
        sync = s;
        ++syncs;
    };
    for (const TCommentCase& c : cases) {
        // Replaced for each case, since the lambda refers to that case's row.
        module_->CommentAlertOptions = [&c](int32_t& maximum) {
            maximum = c.Maximum;
            return c.Mode;
        };
        syncs = 0;
        const TKibGetCommentsCompleteRec record = Download(c.Comments);
        OnLibraryThread([&] { blog_->onGetCommentsComplete_(record); });
        const std::vector<TJovAlertInfoRec> shown = Shown();
        ASSERT_EQ(shown.size(), c.Alerts.size()) << c.Name;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].AlertKind, c.Alerts[i].first) << c.Name;
            EXPECT_TRUE(shown[i].Status.Success) << c.Name;
            // Kind 18 is a summary and carries a count; the other kind expected here, 19, carries
            // one comment's state. Reading the wrong member would compare a value the alert never
            // set.
            const int value = shown[i].AlertKind == 18 ? shown[i].CommentCount.Count
                                                       : shown[i].Comment.CommentState;
            EXPECT_EQ(value, c.Alerts[i].second) << c.Name;
        }
        // Also guards the comparison below: sync is not cleared between cases, so without a call
        // it would still hold the previous case's numbers.
        EXPECT_EQ(syncs, 1) << c.Name;
        EXPECT_EQ(
            (std::vector<int32_t>{sync.BlogId, sync.NewApproved, sync.NewPending, sync.NewSpam}),
            (std::vector<int32_t>{c.Sync.BlogId, c.Sync.NewApproved, c.Sync.NewPending,
                                  c.Sync.NewSpam}))
            << c.Name;
        // Shown lists what is still open, so a case that left its alerts behind would add them to
        // the next one's list.
        module_->DesktopAlert()->CloseAll();
    }
}

TEST_F(AccountCommentTest, DownloadsThatBroughtNothingOrWereAskedForStaySilent) {
    int syncs = 0;
    module_->OnCommentSync = [&](const TKibCommentSyncRec&) { ++syncs; };
    // Each of the three records differs from a download that alerts in one respect: the task type,
    // the status, or the missing comments. The first two carry a new approved comment, so their
    // silence cannot come from having nothing to show.
    TKibGetCommentsCompleteRec asked = Download({Comment(1, 10)});
    asked.Header.TaskType = 67;
    TKibGetCommentsCompleteRec failed = Download({Comment(1, 10)});
    failed.Header.Status.Success = false;
    const TKibGetCommentsCompleteRec empty = Download({});
    for (const TKibGetCommentsCompleteRec& r : {asked, failed, empty})
        OnLibraryThread([&] { blog_->onGetCommentsComplete_(r); });
    EXPECT_EQ(syncs, 0);
    EXPECT_EQ(module_->DesktopAlert()->Count(), 0);
}

// One alert per comment: the text cut after 200 characters, the title of a
// post the store knows, lacks or has untitled.
TEST_F(AccountCommentTest, SingleCommentAlertsCutTheTextAndNameThePost) {
    // The two sides of the limit: 200 characters pass unchanged, while 201 are cut to 200 and gain
    // three dots, giving 203.
    const QString exact(200, QLatin1Char('a'));
    const QString longer(201, QLatin1Char('b'));
    TKibCommentInfoRec untitled = Comment(2, 10);
    untitled.Text5 = QStringLiteral("post-untitled");
    // Knows one key and answers any other with blanks, which the module has to treat as an
    // untitled post.
    module_->PostTitleReader = [](const QString& key) {
        return key == QLatin1String("post-7") ? QStringLiteral("Spring walk")
                                              : QStringLiteral("  ");
    };
    module_->CommentAlertOptions = [](int32_t& maximum) {
        maximum = 3;
        return 2;
    };
    // The second comment uses the key post-7 as well, which the reader knows. Its "does not exist"
    // title and its OpenInProgram of 0 therefore go with save state 8, not with the reader's
    // answer.
    const TKibGetCommentsCompleteRec record =
        Download({Comment(1, 10, exact), Comment(1, 8, longer), untitled});
    OnLibraryThread([&] { blog_->onGetCommentsComplete_(record); });
    const std::vector<TJovAlertInfoRec> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Comment.CommentText, exact);
    EXPECT_EQ(shown[0].Comment.Title, QStringLiteral("Spring walk"));
    EXPECT_EQ(shown[0].Comment.OpenInProgram, 1);
    EXPECT_EQ(shown[0].Comment.Author, QStringLiteral("ann"));
    EXPECT_EQ(shown[0].Comment.AccountId, 3);
    EXPECT_EQ(shown[0].Comment.BlogId, 12);
    EXPECT_EQ(shown[1].Comment.CommentText, QString(200, QLatin1Char('b')) + QStringLiteral("..."));
    EXPECT_EQ(shown[1].Comment.Title,
              QStringLiteral("Post for comment does not exist in database"));
    EXPECT_EQ(shown[1].Comment.OpenInProgram, 0);
    EXPECT_EQ(shown[2].Comment.Title, QStringLiteral("(Untitled)"));
}

// ----------------------------------------------------------- alert counts

struct TAlertCountCase {
    const char* Name;
    int32_t AccountId;
    int32_t Count;
    QString Message;
    // The kind byte of each further alert in the record. Kind 0 is shown as alert 15, kind 1 as 16
    // and kind 255 as 17.
    std::vector<uint8_t> ItemKinds;
    std::vector<int> Kinds;  // alerts shown
    // Whether the module also raises OnAlertCountComplete. In the rows this happens for accounts 1
    // and -1 when there is a count or a message, and not for account 5.
    bool ToMainWindow;
};

TEST_F(AccountCommentTest, AlertCountsShowTheCountAndEachItem) {
    // Alert 14 needs a count above zero or a message that is more than blanks: the row with two
    // spaces shows just its item, while "news" with a count of 0 still gives a 14. Items follow it
    // in the order of the record.
    const TAlertCountCase cases[] = {
        {"main account with a count", 1, 5, {}, {}, {14}, true},
        {"another account with a count", 5, 5, {}, {}, {14}, false},
        {"only an item", 1, 0, QStringLiteral("  "), {0}, {15}, false},
        {"a message counts", -1, 0, QStringLiteral("news"), {1, 255}, {14, 16, 17}, true},
        {"nothing at all", 1, 0, {}, {}, {}, false},
    };
    int raised = 0;
    TVeySNSAlertInfoRec got;
    module_->OnAlertCountComplete = [&](const TVeySNSAlertInfoRec* alert) {
        got = *alert;
        ++raised;
    };
    // The record holds only a pointer to this buffer, so it has to outlive the callbacks. Its
    // bytes are no complete picture; the test only asks that they arrive unchanged in alert 17.
    QBuffer icon;
    icon.setData(QByteArrayLiteral("\x89PNG"));
    for (const TAlertCountCase& c : cases) {
        raised = 0;
        TVeyGetAlertCountCompleteRec r;
        r.AccountID = c.AccountId;
        r.AlertCount = c.Count;
        r.Message = c.Message;
        r.Link = QStringLiteral("http://127.0.0.1/alerts");
        for (uint8_t kind : c.ItemKinds) {
            TKibMoreAlertInfoRec item;
            item.Byte2 = kind;
            item.Text1 = QStringLiteral("item");
            // Only kind 255 gets an icon, so the picture check further down has one source.
            item.Icon = kind == 255 ? &icon : nullptr;
            r.MoreAlerts.append(item);
        }
        OnLibraryThread([&] { blog_->onGetAlertCountComplete_(r); });
        const std::vector<TJovAlertInfoRec> shown = Shown();
        // Comparing the whole list checks number, kind and order of the alerts at once.
        std::vector<int> kinds;
        for (const TJovAlertInfoRec& a : shown)
            kinds.push_back(a.AlertKind);
        EXPECT_EQ(kinds, c.Kinds) << c.Name;
        // The count catches both a missing call and a repeated one. The contents of got are read
        // only where a call is due, as otherwise they belong to an earlier case.
        EXPECT_EQ(raised, c.ToMainWindow ? 1 : 0) << c.Name;
        if (c.ToMainWindow) {
            EXPECT_TRUE(got.MainAccount) << c.Name;
            EXPECT_EQ(got.Count, c.Count) << c.Name;
        }
        for (const TJovAlertInfoRec& a : shown)
            if (a.AlertKind == 17) {
                EXPECT_EQ(a.ServiceAlert.Picture, QByteArrayLiteral("\x89PNG"));
            }
        module_->DesktopAlert()->CloseAll();
    }
}

// --------------------------------------------------------- account services

TEST_F(AccountCommentTest, SignUpAndHostedBlogRequestsCarryTheKeyAndAccount) {
    // CreateWebDiaryBlog is given no user, so the "ann" expected in the blog request has to come
    // from this hook.
    module_->WebDiaryAccount = [](QString& user, QString& password) {
        user = QStringLiteral("ann");
        password = QStringLiteral("pw");
        return true;
    };
    // The numbers 41 to 45 in this test and the next differ by request, so a call that reached the
    // wrong one would show in its return value.
    EXPECT_EQ(module_->SignUpWebDiary(QStringLiteral("ann"), QStringLiteral("pw"),
                                      QStringLiteral("ann@127.0.0.1"), QStringLiteral("Ann A")),
              41);
    EXPECT_EQ(module_->CreateWebDiaryBlog(QStringLiteral("walks"), QStringLiteral("Walks"), false),
              42);
    ASSERT_EQ(blog_->SignUps.size(), 1u);
    ASSERT_EQ(blog_->Blogs.size(), 1u);
    const TKibSignUpRec& s = blog_->SignUps[0];
    const TKibCreateBlogRec& b = blog_->Blogs[0];
    EXPECT_EQ(s.BlogType, 89);
    EXPECT_EQ(s.SignUp.NickName, QStringLiteral("Ann A"));
    // The key's text is not spelled out: the test asks for 32 characters here and for the same key
    // in both requests below.
    EXPECT_EQ(s.SignUp.AppKey.size(), 32);
    EXPECT_EQ(b.Blog.AppKey, s.SignUp.AppKey);
    EXPECT_EQ(b.Blog.BlogText3, QStringLiteral("ann"));
    EXPECT_EQ(b.Blog.Number, 1);  // not public
}

// The account texts come last to first; the login texts go as A, C, B.
TEST_F(AccountCommentTest, RequestBuildersPlaceTheirArguments) {
    EXPECT_EQ(module_->SignInWebDiary(QStringLiteral("http://127.0.0.1/d"), QStringLiteral("ann"),
                                      QStringLiteral("pw")),
              43);
    // Refers to the fake's own record of the latest request and so follows any further sign-in.
    const TVeyGetBlogListsRec& lists = blog_->LastBlogLists;
    EXPECT_EQ(lists.Blog.BlogType, 89);
    EXPECT_EQ(lists.Blog.Account.UserName, QStringLiteral("ann"));
    EXPECT_EQ(lists.Blog.Account.Password, QStringLiteral("pw"));
    EXPECT_EQ(lists.BlogURL, QStringLiteral("http://127.0.0.1/d"));
    // Uses another name than the sign-in above, so an account left over from that request would
    // fail the check.
    EXPECT_EQ(module_->GetUserInfo(QStringLiteral("bob"), QStringLiteral("pw2")), 44);
    EXPECT_EQ(blog_->LastUserInfo.BlogType, 89);
    EXPECT_EQ(blog_->LastUserInfo.Account.UserName, QStringLiteral("bob"));
    EXPECT_EQ(module_->BlogLogin(7, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")),
              45);
    // The second argument, B, arrives as the verifier and the third, C, as the second text. Three
    // different letters make any other order visible.
    EXPECT_EQ(
        (QStringList{blog_->LastLogin.Text1, blog_->LastLogin.Text2, blog_->LastLogin.Verifier}),
        (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
}

TEST(HostCapabilitiesTest, TheSupportMaskIsRepacked) {
    // 0x4A has bits 1, 3 and 6 set and gives 11, which is 8 + 2 + 1. Bit 2 alone gives 4. 0xB1 has
    // bits 0, 4, 5 and 7 and gives 0, so these are dropped, and a full mask comes out as 15.
    const std::pair<uint32_t, int> cases[] = {{0x4A, 11}, {0x04, 4}, {0xB1, 0}, {0xFF, 15}};
    for (const auto& [mask, set] : cases) {
        EXPECT_EQ(TdmRoTaskManager::RepackHostCapabilities(mask), set) << mask;
    }
}

struct THostCase {
    const char* Name;
    bool Success;
    uint8_t Code;
    std::vector<TKibHostApiRec> Apis;
    // 0 means a host was found, 2 and 3 answer the error codes 133 and 134, and 1 covers other
    // failures as well as a success that lists no interface.
    uint8_t Result;
    int32_t HostId;
};

TEST_F(AccountCommentTest, SupportedHostsByTheRuleManagersAnswer) {
    // The last row lists two interfaces, hosts 17 and 18, and expects 17: the first one decides.
    const THostCase cases[] = {
        {"not a blog homepage", false, 133, {}, 2, 0},
        {"a micro-blog", false, 134, {}, 3, 0},
        {"other failure", false, 5, {}, 1, 0},
        {"no API", true, 0, {}, 1, 0},
        {"found", true, 0, {{17, 2, QStringLiteral("n")}, {18, 0, {}}}, 0, 17},
    };
    for (const THostCase& c : cases) {
        module_->HostApiInfo = [&c](const QString&, TVeyExecutionStatusRec& status,
                                    std::vector<TKibHostApiRec>& apis) {
            // The outcome is given twice, in the status and as the return value, and the two agree
            // in each row.
            status.Success = c.Success;
            status.ErrorCode = c.Code;
            apis = c.Apis;
            return c.Success;
        };
        // New for each case, so the host id of 0 expected after a failure is the record's own
        // default.
        TKibRoTaskCheckSupportedHostResultRec r;
        module_->CheckSupportedHost(QStringLiteral("http://127.0.0.1/blog"), r);
        EXPECT_EQ(r.Result, c.Result) << c.Name;
        EXPECT_EQ(r.HostId, c.HostId) << c.Name;
    }
}

TEST_F(AccountCommentTest, PlanningRecordsWaitForTheStartAndCarryTheirTask) {
    // The comment download keeps blog 12 and gets a task of kind 0 every 30 units. It has to stay
    // in the pending list, with nothing handed to the blog manager yet.
    module_->AddCommentDownloadPlanning(3, 1, 12, QStringLiteral("u"), QStringLiteral("a"));
    EXPECT_TRUE(blog_->Plans.empty());
    ASSERT_EQ(module_->PendingPlanningTasks().size(), 1u);
    const TVeyPlanningTaskInfoRec& pending = module_->PendingPlanningTasks()[0];
    ASSERT_EQ(pending.Tasks.size(), 1);
    EXPECT_EQ(pending.Tasks[0].Kind, 0);
    EXPECT_EQ(pending.Tasks[0].Interval, 30);
    EXPECT_EQ(pending.BlogID, 12);

    // This plan goes to the manager at once, with no blog, kind 1 and interval 10. Exactly one
    // plan arrives, so the pending comment download is not sent along with it.
    module_->AddPlanningTask(4, 89, QStringLiteral("u"), QStringLiteral("a"));
    ASSERT_EQ(blog_->Plans.size(), 1u);
    EXPECT_EQ(blog_->Plans[0].BlogID, 0);
    EXPECT_EQ(blog_->Plans[0].Tasks[0].Kind, 1);
    EXPECT_EQ(blog_->Plans[0].Tasks[0].Interval, 10);
    module_->RemovePlanningTasks(4);
    ASSERT_EQ(blog_->Removed.size(), 1u);
    EXPECT_EQ(blog_->Removed[0].AccountID, 4);
    // The removal names just the account; its task list stays empty.
    EXPECT_TRUE(blog_->Removed[0].Tasks.isEmpty());
}

struct TUserInfoCase {
    const char* Name;
    bool Success;
    uint8_t Code;
    int32_t HasBlog;
    // 0 stands for success and 1 for failure. It follows the outcome for the user, so a successful
    // answer from an account without a blog still gives 1.
    uint8_t Result;
    bool HasError;
    QString Text2;
};

TEST_F(AccountCommentTest, UserInformationResults) {
    // Code 128 is a failed status that is nevertheless reported as success, without an error
    // object and with a fixed text in place of the service's own.
    const TUserInfoCase cases[] = {
        {"with a blog", true, 0, 1, 0, false, QStringLiteral("t2")},
        {"without a blog", true, 0, 0, 1, true, {}},
        {"code 128", false, 128, 0, 0, false, QStringLiteral("sorvell")},
        {"other failure", false, 5, 0, 1, true, {}},
    };
    TKibRoTaskGetUserInfoCompleteRec got;
    module_->OnGetUserInfoComplete = [&](const TKibRoTaskGetUserInfoCompleteRec* r) { got = *r; };
    for (const TUserInfoCase& c : cases) {
        TVeyGetUserInfoCompleteRec l;
        l.Header.Status.Success = c.Success;
        l.Header.Status.ErrorCode = c.Code;
        l.Value3 = c.HasBlog;
        // Set in every case, so an empty Text2 in the result shows that the module left it out.
        l.Text2 = QStringLiteral("t2");
        l.Text8 = QStringLiteral("service says no");
        // Cleared so that a handler that was not called cannot pass on the values of the case
        // before.
        got = {};
        OnLibraryThread([&] { blog_->onGetUserInfoComplete_(l); });
        EXPECT_EQ(got.Status.Result, c.Result) << c.Name;
        EXPECT_EQ(static_cast<bool>(got.Status.Error), c.HasError) << c.Name;
        EXPECT_EQ(got.Text2, c.Text2) << c.Name;
    }
    // The status keeps its defaults, and the expected message is the one for a missing blog. The
    // module's own sentence becomes the message, while the service's text moves to the details.
    TVeyGetUserInfoCompleteRec noBlog;
    noBlog.Value3 = 0;
    noBlog.Text8 = QStringLiteral("service says no");
    OnLibraryThread([&] { blog_->onGetUserInfoComplete_(noBlog); });
    ASSERT_TRUE(got.Status.Error);
    TKibErrorInfoRec info;
    got.Status.Error->GetErrorInfo(info);
    EXPECT_EQ(info.Message, QStringLiteral("You must have at least one blog in your account."));
    EXPECT_EQ(info.Details, QStringLiteral("service says no"));
}

TEST_F(AccountCommentTest, TemplatePingAndLoginResults) {
    TVeyRoTaskGetTemplateResultRec tpl;
    module_->OnGetTemplateComplete = [&](const TVeyRoTaskGetTemplateResultRec* r) { tpl = *r; };
    TVeyGetTemplateCompleteRec t;
    // Clean is the reverse of this flag: a draft left behind gives 0.
    t.DraftLeft = 1;
    OnLibraryThread([&] { blog_->onGetTemplateComplete_(t); });
    EXPECT_EQ(tpl.Clean, 0);
    // Error code 4 turns a failure into a cancelled result here; the account verification test
    // expects a plain failure for the same code.
    t.Header.Status = {false, 4, {}, {}};
    OnLibraryThread([&] { blog_->onGetTemplateComplete_(t); });
    EXPECT_EQ(tpl.Status.Result, kKibTaskCancelled);

    // Raised on the library's thread: two empty addresses found nothing.
    uint8_t ping = 9;
    // Starts at 9, which neither answer uses. The callback is called directly on this thread and
    // ping is read straight after, so the handler has to run before the callback returns.
    module_->OnPingAutoDiscoveryComplete = [&](const TVeyAutoDiscoverPingURLCompleteRec* r) {
        ping = r->Result;
    };
    TJebCWSGetPingAutoDiscoveryCompleteRec d;
    blog_->onGetPingAutoDiscoveryComplete_(d);
    EXPECT_EQ(ping, 2);
    // One address is enough to turn the answer from 2, nothing found, into 0.
    d.TrackBackURL = QStringLiteral("http://127.0.0.1/tb");
    blog_->onGetPingAutoDiscoveryComplete_(d);
    EXPECT_EQ(ping, 0);

    TKibRoTaskBlogAccountGetTokenCompleteInfoRec token;
    module_->OnBlogAccountGetTokenComplete = [&](WPARAM w, LPARAM) {
        // The record's address travels in the WPARAM. It is copied inside the handler, so the
        // checks do not depend on how long the module keeps it.
        token = *reinterpret_cast<const TKibRoTaskBlogAccountGetTokenCompleteInfoRec*>(w);
    };
    TKibBMLoginCompleteRec login;
    // Four different texts show where each one lands: the second token becomes Text1 and the
    // fourth becomes Text3.
    login.Token1 = QStringLiteral("one");
    login.Token2 = QStringLiteral("two");
    login.Token4 = QStringLiteral("four");
    OnLibraryThread([&] { blog_->onLoginComplete_(login); });
    EXPECT_EQ(token.Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(token.Text1, QStringLiteral("two"));
    EXPECT_EQ(token.Text3, QStringLiteral("four"));
}

TEST_F(AccountCommentTest, RuleTaskErrorsOfOtherKindsAreDropped) {
    int raised = 0;
    module_->OnRuleTaskError = [&](IKibRoTaskError*) { ++raised; };
    TVeyExecutionStatusRec status{false, 5, {}, QStringLiteral("x")};
    // Five kinds go in and three errors come out. The test counts them and does not tell which two
    // were dropped.
    for (uint8_t kind : {1, 2, 11, 13, 12})
        LibRuleTaskError(*module_, kind, status);
    EXPECT_EQ(raised, 3);
}

TEST_F(AccountCommentTest, CommentDownloadNoticeIsBroadcastWithoutASubscriber) {
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> broadcast;
    // Nothing is subscribed to the notice, so it has to arrive here as message 2329, with the
    // article id in the first parameter and the number of new comments in the second.
    module_->BroadcastToForms = [&](UINT msg, WPARAM w, LPARAM l) {
        broadcast.emplace_back(msg, w, l);
    };
    TVeyGetCommentCompleteRec r;
    r.ArticleID = 7;
    r.NewComments = 2;
    OnLibraryThread([&] { blog_->onGetCommentComplete_(r); });
    ASSERT_EQ(broadcast.size(), 1u);
    EXPECT_EQ(broadcast[0], std::make_tuple(UINT{2329}, WPARAM{7}, LPARAM{2}));
}

// Two library threads relaying at once: each gets its own answer back.
TEST_F(AccountCommentTest, ConcurrentCaptchaRelaysKeepTheirOwnRequests) {
    // Stands for the main window. The relay reaches it as message 2324, and the question is then
    // asked on the thread that runs these events.
    TMessageWindow main([this](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == 2324)
            module_->AskCaptcha();
        return 0;
    });
    module_->MainMessageWindow = [&main] { return main.Handle(); };
    // The pause gives the second thread time to come in while the first is still being answered.
    // The answer is built from the request's own name, so a mixed-up pair would show as ann
    // receiving "bob-code".
    module_->CaptchaAsker = [](TVeyCaptchaRequireRec& request) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        request.Text4 = request.Text2 + QStringLiteral("-code");
    };
    TVeyCaptchaRequireRec first;
    first.Text2 = QStringLiteral("ann");
    TVeyCaptchaRequireRec second;
    second.Text2 = QStringLiteral("bob");
    std::atomic<int> done{0};
    // These threads are started by hand because OnLibraryThread waits for its one callback to end,
    // and two such calls could never overlap.
    std::thread a([&] {
        blog_->onPicasaTokenCaptcha_(first);
        ++done;
    });
    std::thread b([&] {
        blog_->onPicasaTokenCaptcha_(second);
        ++done;
    });
    // Both relays need this thread's event loop to be answered, so joining before both are done
    // would leave them waiting.
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load() == 2; }));
    a.join();
    b.join();
    EXPECT_EQ(first.Text4, QStringLiteral("ann-code"));
    EXPECT_EQ(second.Text4, QStringLiteral("bob-code"));
}

// ------------------------------------------------------- verification codes

struct TVerifyCase {
    const char* Name;
    uint8_t TaskType;
    int32_t AccountId;
    uint8_t VerifyKind;
    bool SkipCaptcha;
    int Stage;  // what reached a dialog; -1 none
    // 4 when the request was queued, 1 when the modal dialog answered it, and 7 when the module
    // left the caller's value alone.
    uint8_t Answer;
};

TEST_F(AccountCommentTest, VerificationRequestsByStage) {
    // For task type 2, kinds 1 to 3 map to the same stage and kind 0 to 4. Photo tasks of type 75
    // use 5 for a sign-in and 8 for kind 9. Skipping affects the scheduled type 72 and not a
    // publish. An account id of 0 goes to the modal dialog as stage 0, whatever its kind.
    const TVerifyCase cases[] = {
        {"blog sign-in", 2, 12, 1, false, 1, 4},
        {"blog publish", 2, 12, 2, false, 2, 4},
        {"blog deletion", 2, 12, 3, false, 3, 4},
        {"blog other", 2, 12, 0, false, 4, 4},
        {"photo sign-in", 75, 5, 1, false, 5, 4},
        {"photo other", 75, 5, 9, false, 8, 4},
        {"schedule while skipping", 72, 12, 2, true, -1, 7},
        {"schedule, not skipping", 72, 12, 2, false, 2, 4},
        {"publish while skipping", 2, 12, 2, true, 2, 4},
        {"no id: modal at once", 2, 0, 2, false, 0, 1},
    };
    int stage = -1;
    module_->QueueVerifyCode = [&](const TKibVerifyCodeRequestRec& q) { stage = q.Stage; };
    // Answers through the record it is given; the module has to carry both the code and the answer
    // back to the library's caller.
    module_->AskVerifyCodeModally = [&](TKibVerifyCodeRequestRec& q) {
        stage = q.Stage;
        q.Code = QStringLiteral("x7k2");
        q.Answer = 1;
    };
    module_->ConvertVerifyPicture = [](const QString& file) { return file; };
    const TVeyOnVerifyCodeEvent verify = blog_->onVerifyCode_;
    for (const TVerifyCase& c : cases) {
        module_->SetSkipCaptcha(c.SkipCaptcha);
        TVeyVerifyCodeInfoRec r;
        r.Header.TaskType = c.TaskType;
        r.AccountID = c.AccountId;
        r.VerifyKind = c.VerifyKind;
        // A code set beforehand shows what became of it: a skipped request keeps "own", a modal
        // answer replaces it with "x7k2", and a queued request clears it.
        r.VerifyCode = QStringLiteral("own");
        // The same number the skipped row expects, so that row passes only if the module writes no
        // other answer.
        uint8_t answer = 7;
        stage = -1;
        OnLibraryThread([&] { verify(r, answer); });
        EXPECT_EQ(stage, c.Stage) << c.Name;
        EXPECT_EQ(answer, c.Answer) << c.Name;
        const QString code = c.Stage == -1  ? QStringLiteral("own")
                             : c.Stage == 0 ? QStringLiteral("x7k2")
                                            : QString();
        EXPECT_EQ(r.VerifyCode, code) << c.Name;
    }
}

TEST_F(AccountCommentTest, AnUnreadableVerificationPictureFailsTheRequestQuietly) {
    bool asked = false;
    module_->QueueVerifyCode = [&](const TKibVerifyCodeRequestRec&) { asked = true; };
    // The exception has to be caught within the module, because one that escaped the worker's
    // function would terminate the program.
    module_->ConvertVerifyPicture = [](const QString&) -> QString {
        throw std::runtime_error("not a picture");
    };
    TVeyVerifyCodeInfoRec r;
    r.AccountID = 12;
    r.VerifyKind = 2;
    uint8_t answer = 0;
    OnLibraryThread([&] { blog_->onVerifyCode_(r, answer); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(answer, 3);
    // Built from the request: VerifyKind 2 appears as the type and the account id 12 as the blog.
    EXPECT_EQ(r.ExtraText, QStringLiteral("Invalid Image Format: VerifyCodeType: 2; BlogId: 12"));
}

// ---------------------------------------------------------- content pictures

class ContentPictureTest : public AccountCommentTest {
protected:
    void SetUp() override {
        AccountCommentTest::SetUp();
        module_->MicroBlogPostFolder = [this] { return folder_.path(); };
        // Draws nothing. It notes the suffix and format it was asked for and answers with result_,
        // and it checks that a request raised on a library thread is rendered on the main one.
        module_->RenderContentToImage = [this](int32_t, uint8_t, const QString& file,
                                               uint8_t format, QString& message) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            renders_.emplace_back(QFileInfo(file).suffix(), format);
            message = QStringLiteral("no article");
            return result_;
        };
        module_->RenderTextImage = [](const QString& text, const QString&, QByteArray& picture,
                                      uint8_t& format) {
            // The "picture" is just the text's UTF-8 bytes, which lets a test compare the kept
            // file with the text.
            picture = text.toUtf8();
            format = 2;
            return true;
        };
    }

    // Article and time are the same in each call, so all requests share one kept picture whatever
    // their kind. A test that wants a second rendering has to remove the file first.
    TVeySaveArticleToImageInfoRec Ask(uint8_t kind) {
        TVeySaveArticleToImageInfoRec r;
        r.ArticleId = 7;
        r.ArticleInfo = QStringLiteral("a long status");
        r.ArticleTime = 46000.25;
        r.EditorKind = kind;
        OnLibraryThread([&] { microBlog_->onSaveContentToImage_(r); });
        return r;
    }
    // Takes the base name from the module's own function, so the tests check where pictures are
    // kept without fixing how the name is formed.
    QString Cached(const char* extension) const {
        return folder_.path() + QLatin1Char('/') +
               TdmRoTaskManager::ContentPictureBaseName(7, 46000.25) + QLatin1String(extension);
    }

    QTemporaryDir folder_;
    std::vector<std::pair<QString, uint8_t>> renders_;
    // The renderer's answer: 0 for success, 1 and 2 for the failures that become error codes 125
    // and 126.
    uint8_t result_ = 0;
};

TEST_F(ContentPictureTest, KindsRenderTheirWayAndTheResultIsKeptForTheMessage) {
    const TVeySaveArticleToImageInfoRec first = Ask(51);
    EXPECT_TRUE(first.Status.Success);
    EXPECT_EQ(first.ImageFile, Cached(".png"));
    EXPECT_TRUE(QFile::exists(first.ImageFile));
    // The same message again: the kept picture, nothing rendered.
    EXPECT_EQ(Ask(51).ImageFile, Cached(".png"));
    ASSERT_EQ(renders_.size(), 1u);
    EXPECT_EQ(renders_[0], std::make_pair(QStringLiteral("png"), uint8_t{1}));
    // Without this the next request would be served from the kept file, although it asks for
    // another kind.
    QFile::remove(Cached(".png"));
    (void)Ask(50);
    ASSERT_EQ(renders_.size(), 2u);
    EXPECT_EQ(renders_[1], std::make_pair(QStringLiteral("emf"), uint8_t{0}));
}

TEST_F(ContentPictureTest, ThePngIsTakenBeforeTheJpg) {
    // The .jpg is made first, so the .png wins neither by coming first nor by being the only file.
    // Both are empty: their presence alone is enough for the module to take them.
    for (const char* extension : {".jpg", ".png"}) {
        QFile file(Cached(extension));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Ask(1).ImageFile, Cached(".png"));
    QFile::remove(Cached(".png"));
    EXPECT_EQ(Ask(1).ImageFile, Cached(".jpg"));
    EXPECT_TRUE(renders_.empty());
}

TEST_F(ContentPictureTest, RenderFailuresAnswerWithTheirCodes) {
    // A failed rendering leaves the file name empty. For answer 2 the renderer's own message is
    // passed on too.
    result_ = 1;
    TVeySaveArticleToImageInfoRec r = Ask(0);
    EXPECT_FALSE(r.Status.Success);
    EXPECT_EQ(r.Status.ErrorCode, 125);
    EXPECT_TRUE(r.ImageFile.isEmpty());
    result_ = 2;
    r = Ask(0);
    EXPECT_EQ(r.Status.ErrorCode, 126);
    EXPECT_EQ(r.Status.ErrorMessage, QStringLiteral("no article"));
}

// A note's text is laid out alone (no article is rendered) and kept for
// the message; without a picture the request fails, as its caption is only
// the text's beginning.
TEST_F(ContentPictureTest, ANotesTextIsLaidOutAloneOrTheRequestFails) {
    const TVeySaveArticleToImageInfoRec first = Ask(kKibNoteTextContentKind);
    EXPECT_TRUE(first.Status.Success);
    EXPECT_TRUE(renders_.empty());
    ASSERT_EQ(first.ImageFile, Cached(".png"));
    QFile picture(first.ImageFile);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), QByteArray("a long status"));
    picture.close();
    // Removed so that the second request gets past the kept picture and meets the missing
    // renderer.
    QFile::remove(first.ImageFile);
    module_->RenderTextImage = nullptr;
    const TVeySaveArticleToImageInfoRec none = Ask(kKibNoteTextContentKind);
    EXPECT_FALSE(none.Status.Success);
    EXPECT_EQ(none.Status.ErrorCode, 126);
    EXPECT_EQ(none.Status.ErrorMessage,
              QStringLiteral("The message could not be made into a picture."));
    EXPECT_TRUE(none.ImageFile.isEmpty());
}

// ------------------------------------------------------------ user details

// The system service hands out the task ids of user-detail downloads.
class UserDetailTest : public AccountCommentTest {
protected:
    void SetUp() override {
        AccountCommentTest::SetUp();
        // The base fixture's module was built without the system service, so it is dropped and a
        // new one is made once that library is loaded.
        module_.reset();
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.SystemService = [](IPtr<IHolvane>& r) { GetSystemService(r); };
        binders.MicroBlogManager = [this](IPtr<IVeyMicroBlogManager>& r) {
            r = IPtr<IVeyMicroBlogManager>(microBlog_.get());
        };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        // Counts notices only; which user they were for is read from the download list.
        module_->OnUserDetailComplete = [this] { ++notified_; };
    }

    int32_t Queue(const char* screenName, int32_t accountId, uint8_t notify) {
        // Only the screen name is filled in, as the user's name and the account are what the tests
        // vary.
        TVeyMicroBlogUserRec user;
        user.ScreenName = QString::fromLatin1(screenName);
        return module_->QueueUserDetail(accountId, 3, user, notify);
    }
    // Carries no task id, so the module has to find the pending download by account and screen
    // name.
    void Complete(const char* screenName, int32_t accountId) {
        TVeyMicroBlogGetUserDetailCompleteRec r;
        r.AccountId = accountId;
        r.User.ScreenName = QString::fromLatin1(screenName);
        OnLibraryThread([&] { microBlog_->onGetUserDetailComplete_(r); });
    }

    int notified_ = 0;
};

TEST_F(UserDetailTest, APendingDownloadServesTheSameUserOnce) {
    // Four requests lead to three downloads: the repeated "ann" on account 5 gets the first one's
    // id back, while "Ann" and account 6 each start their own. The one completion then notifies
    // once, although two calls had waited for it.
    const int32_t first = Queue("ann", 5, 1);
    EXPECT_NE(first, 0);
    EXPECT_EQ(Queue("ann", 5, 1), first);
    EXPECT_NE(Queue("Ann", 5, 1), first);  // letter case makes another user
    EXPECT_NE(Queue("ann", 6, 1), first);
    EXPECT_EQ(microBlog_->UserDetails.size(), 3u);
    EXPECT_EQ(microBlog_->UserDetails[0].Header.TaskID, first);
    Complete("ann", 5);
    EXPECT_EQ(notified_, 1);
    EXPECT_EQ(module_->UserDetailList().IndexOf(QStringLiteral("ann"), 5), -1);
}

TEST_F(UserDetailTest, ACancelledWatchStartsASecondDownload) {
    const int32_t first = Queue("ann", 5, 1);
    // Cancelling ends the watch but leaves the download in the list, so the next request for the
    // same user cannot join it and the count below becomes 2.
    module_->CancelUserDetailDownload(5);
    const int32_t second = Queue("ann", 5, 1);
    EXPECT_NE(second, first);
    // A reference to the live list, so its count follows the completions below.
    TVeyMicroBlogDownloadUserDetailTaskList& list = module_->UserDetailList();
    ASSERT_EQ(list.Count(), 2);
    // The older download completes first: its watch was cancelled.
    Complete("ann", 5);
    EXPECT_EQ(notified_, 0);
    ASSERT_EQ(list.Count(), 1);
    // Both entries match the completion's account and name. The older one is used up first, which
    // leaves the second task and its notice for the next completion.
    EXPECT_EQ(list.GetItem(0).TaskId, second);
    Complete("ann", 5);
    EXPECT_EQ(notified_, 1);
    EXPECT_EQ(list.Count(), 0);
}

// ------------------------------------------------------ status deletions

TVeyRoTaskDeleteMicroBlogStatusRec Status(uint8_t postKind, uint8_t onService, uint8_t localOnly) {
    TVeyRoTaskDeleteMicroBlogStatusRec item;
    // The post kind is part of the id, so a removal can be traced to its item: kind 2 gives "s-2".
    item.StatusId = QStringLiteral("s-%1").arg(postKind);
    item.PostKind = postKind;
    item.OnService = onService;
    item.LocalOnly = localOnly;
    item.RemoveFromStore = 1;
    item.Account.AccountId = 4;
    item.Account.Username = QStringLiteral("ann");
    return item;
}

TEST_F(AccountCommentTest, StatusDeletionsGoToTheServiceOrStayLocal) {
    std::vector<std::pair<QString, bool>> removed;
    module_->HasNotes = [] { return true; };
    // The id and the quiet flag are what tell the two local removals apart.
    module_->RemoveMicroBlogStatus = [&](const QString& id, int32_t, bool quiet) {
        removed.emplace_back(id, quiet);
    };
    module_->ReadMicroBlogAccount = [](int32_t, QString& name, QString& homepage) {
        name = QStringLiteral("My stream");
        homepage = QStringLiteral("http://127.0.0.1/ann");
        return true;
    };
    // The first item is not on the service and the second is marked local only, so both are
    // removed without a request. The other three are on the service and must not be removed before
    // it has answered.
    module_->DeleteMicroBlogStatuses(
        {Status(2, 0, 0), Status(3, 1, 1), Status(4, 1, 0), Status(9, 1, 0), Status(6, 1, 0)});
    // Local only: removed at once, quietly without an alert, or with one.
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0], std::make_pair(QStringLiteral("s-2"), true));
    EXPECT_EQ(removed[1], std::make_pair(QStringLiteral("s-3"), false));
    std::vector<TJovAlertInfoRec> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].AlertKind, 7);
    EXPECT_TRUE(shown[0].Status.Success);
    EXPECT_EQ(shown[0].MicroBlogItem.AccountName, QStringLiteral("My stream"));
    // The others went to the service by their kinds.
    std::vector<int> kinds;
    for (const TVeyMicroBlogDeleteStatusRec& r : microBlog_->Deletions)
        kinds.push_back(r.Kind);
    // Post kinds 4, 9 and 6 become deletion kinds 2, 3 and 1, in the order given.
    EXPECT_EQ(kinds, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(microBlog_->Deletions[0].Account.UserName.ScreenName, QStringLiteral("ann"));

    // A refused deletion leaves the store alone and says so.
    TVeyMicroBlogDeleteStatusCompleteRec refused;
    refused.Header.Status = {false, 5, {}, QStringLiteral("not yours")};
    refused.AccountId = 4;
    refused.Tag = 1;
    OnLibraryThread([&] { microBlog_->onDeleteStatusComplete_(refused); });
    // Still the two local removals, so the refusal removed nothing.
    EXPECT_EQ(removed.size(), 2u);
    shown = Shown();
    // The alert of the local removal is still open, which makes the refusal's alert the second.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[1].Status.Success);
}

// ------------------------------------------------- friends and verification

struct TFollowCase {
    const char* Name;
    uint8_t Kind;
    bool Success;
    uint8_t Code;
    // The service's answer within a successful call: 4 is a new friendship, 5 an existing one, 1 a
    // block by the other person, and 9 stands for a code the module does not know.
    uint8_t Result;
    bool StoreWorks;
    // 0 succeeded, 1 failed, 2 cancelled. Except for the new friendship, each follow answer counts
    // as failed even though the call itself succeeded.
    uint8_t Outcome;
    const char* Message;  // of the error object; empty for none
    // Counts the saves that worked. A store that refuses gives 0 and turns the result into a
    // failure with its own message.
    int Saved;
};

TEST_F(AccountCommentTest, FollowResultsAndTheirMessages) {
    const TFollowCase cases[] = {
        {"followed", 1, true, 0, 4, true, 0, "", 1},
        {"followed, store fails", 1, true, 0, 4, false, 1, "Unable to save friend.", 0},
        {"followed before", 1, true, 0, 5, true, 1, "You have already followed this person.", 0},
        {"blacklisted", 1, true, 0, 1, true, 1, "You have been blacklisted by the person.", 0},
        {"unknown code", 1, true, 0, 9, true, 1, "An unhandled error has occurred.", 0},
        {"unfollowed", 2, true, 0, 0, true, 0, "", 0},
        {"unfollowed, store fails", 2, true, 0, 0, false, 1,
         "Unable to delete friend from database.", 0},
        {"cancelled", 1, false, 4, 0, true, 2, "", 0},
    };
    TKibRoTaskMicroBlogFollowFriendCompleteInfoRec got;
    module_->OnFriendShipMaintainanceComplete = [&](WPARAM w, LPARAM) {
        got = *reinterpret_cast<const TKibRoTaskMicroBlogFollowFriendCompleteInfoRec*>(w);
    };
    for (const TFollowCase& c : cases) {
        int saved = 0;
        module_->SaveFriend = [&](const TKibRoTaskMicroBlogUserRec& f) {
            EXPECT_EQ(f.Relation, 4);
            saved += c.StoreWorks ? 1 : 0;
            return c.StoreWorks;
        };
        module_->DeleteFriend = [&](int32_t, const QString&) { return c.StoreWorks; };
        TVeyMicroBlogFriendShipMaintainanceCompleteRec r;
        r.Kind = c.Kind;
        r.Result = c.Result;
        r.Header.Status.Success = c.Success;
        r.Header.Status.ErrorCode = c.Code;
        r.User.ScreenName = QStringLiteral("bob");
        got = {};
        OnLibraryThread([&] { microBlog_->onFriendShipMaintainanceComplete_(r); });
        EXPECT_EQ(got.Status.Result, c.Outcome) << c.Name;
        EXPECT_EQ(saved, c.Saved) << c.Name;
        // The flag tells what was asked, not how it ended: the blacklisted row has a failed result
        // and still expects 1, while the cancelled row expects 0.
        EXPECT_EQ(got.Follow, c.Success && c.Kind == 1 ? 1 : 0) << c.Name;
        if (*c.Message) {
            ASSERT_TRUE(got.Status.Error) << c.Name;
            TKibErrorInfoRec info;
            got.Status.Error->GetErrorInfo(info);
            EXPECT_EQ(info.Message, QString::fromLatin1(c.Message)) << c.Name;
        } else if (c.Success) {
            EXPECT_FALSE(got.Status.Error) << c.Name;
        }
    }
}

TEST_F(AccountCommentTest, AccountVerificationResults) {
    TVeyRoTaskMicroBlogAccountVerifiedInfoRec got;
    module_->OnMicroBlogAccountVerified = [&](WPARAM w, LPARAM) {
        got = *reinterpret_cast<const TVeyRoTaskMicroBlogAccountVerifiedInfoRec*>(w);
    };
    TVeyMicroBlogVerifyAccountCompleteRec r;
    r.AccountId = 4;
    r.User.ScreenName = QStringLiteral("ann");
    r.Verified = true;
    OnLibraryThread([&] { microBlog_->onVerifyAccountComplete_(r); });
    EXPECT_EQ(got.Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(got.Verified, 1);
    EXPECT_EQ(got.Account.ScreenName, QStringLiteral("ann"));
    EXPECT_FALSE(got.Status.Error);

    // Not verified: a success with the reason, told apart by the flag.
    r.Verified = false;
    OnLibraryThread([&] { microBlog_->onVerifyAccountComplete_(r); });
    EXPECT_EQ(got.Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(got.Verified, 0);
    ASSERT_TRUE(got.Status.Error);

    // The flag is still false from the step before, but now the call itself failed, and a failed
    // call gives a failed result instead of a success with a reason.
    r.Header.Status = {false, 4, {}, {}};
    OnLibraryThread([&] { microBlog_->onVerifyAccountComplete_(r); });
    EXPECT_EQ(got.Status.Result, kKibTaskFailed);
}

// The sign-in requests reach the micro-blog manager as asked, and their
// completions reach the windows with their task, tokens or error.
TEST_F(AccountCommentTest, MicroBlogSignInRequestsAndTheirAnswers) {
    TKibMicroblogAccountInfoRec account;
    account.AccountId = 4;
    account.UserName.ScreenName = QStringLiteral("ann");
    account.AppKey = QStringLiteral("key");
    account.PrivateKey = QStringLiteral("secret");
    // The three requests return 31, 32 and 33, the same task ids the completions further down
    // carry.
    EXPECT_EQ(module_->PrepareMicroBlogLogin(7, account), 31);
    // Token, secret and verifier are three different texts, each checked in its own field, so
    // swapped arguments would show.
    EXPECT_EQ(module_->MicroBlogLogin(7, account, QStringLiteral("rt"), QStringLiteral("rs"),
                                      QStringLiteral("1234")),
              32);
    EXPECT_EQ(module_->VerifyMicroBlogAccount(7, account), 33);
    ASSERT_EQ(microBlog_->Prepared.size(), 1u);
    EXPECT_EQ(microBlog_->Prepared[0].HostId, 7);
    EXPECT_EQ(microBlog_->Prepared[0].Account.AppKey, QStringLiteral("key"));
    ASSERT_EQ(microBlog_->LoggedIn.size(), 1u);
    EXPECT_EQ(microBlog_->LoggedIn[0].RequestToken, QStringLiteral("rt"));
    EXPECT_EQ(microBlog_->LoggedIn[0].RequestTokenSecret, QStringLiteral("rs"));
    EXPECT_EQ(microBlog_->LoggedIn[0].Verifier, QStringLiteral("1234"));
    EXPECT_EQ(microBlog_->LoggedIn[0].Account.PrivateKey, QStringLiteral("secret"));
    ASSERT_EQ(microBlog_->Verified.size(), 1u);
    EXPECT_EQ(microBlog_->Verified[0].Account.UserName.ScreenName, QStringLiteral("ann"));

    // The number tells which handler ran, 10 for the prepared sign-in and 11 for the sign-in
    // itself, as both deliver the same record type.
    std::vector<std::pair<int, TKibRoTaskMicroBlogLoginInfoRec>> got;
    module_->OnMicroBlogPrepareLoginComplete = [&](WPARAM w, LPARAM) {
        got.emplace_back(10, *reinterpret_cast<const TKibRoTaskMicroBlogLoginInfoRec*>(w));
    };
    module_->OnMicroBlogLoginComplete = [&](WPARAM w, LPARAM) {
        got.emplace_back(11, *reinterpret_cast<const TKibRoTaskMicroBlogLoginInfoRec*>(w));
    };
    TVeyMicroBlogPrepareLoginCompleteRec prepared;
    prepared.Header.TaskID = 31;
    prepared.AccountId = 4;
    prepared.RequestToken = QStringLiteral("rt");
    prepared.RequestTokenSecret = QStringLiteral("rs");
    prepared.AuthorizeURL = QStringLiteral("http://127.0.0.1/authorize");
    OnLibraryThread([&] { microBlog_->onPrepareLoginComplete_(prepared); });
    TVeyMicroBlogLoginCompleteRec login;
    login.Header.TaskID = 32;
    login.AccessToken = QStringLiteral("at");
    login.AccessTokenSecret = QStringLiteral("as");
    OnLibraryThread([&] { microBlog_->onLoginComplete_(login); });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 10);
    EXPECT_EQ(got[0].second.Status.Result, kKibTaskSucceeded);
    EXPECT_EQ(got[0].second.TaskId, 31);
    EXPECT_EQ(got[0].second.AccountId, 4);
    EXPECT_EQ(got[0].second.Token, QStringLiteral("rt"));
    EXPECT_EQ(got[0].second.TokenSecret, QStringLiteral("rs"));
    EXPECT_EQ(got[0].second.AuthorizeURL, QStringLiteral("http://127.0.0.1/authorize"));
    EXPECT_EQ(got[1].first, 11);
    EXPECT_EQ(got[1].second.TaskId, 32);
    EXPECT_EQ(got[1].second.Token, QStringLiteral("at"));
    EXPECT_EQ(got[1].second.TokenSecret, QStringLiteral("as"));

    // A failed sign-in carries the service's text and no token; an aborted
    // one counts as cancelled.
    got.clear();
    // Both records still hold their tokens from the successful round, and the prepared one its
    // address too. The empty fields checked below therefore show that the module withholds them
    // after a failure.
    login.Header.Status = {false, 1, {}, QStringLiteral("Refused by the service")};
    OnLibraryThread([&] { microBlog_->onLoginComplete_(login); });
    prepared.Header.Status = {false, VeyErrorCodeAborted, {}, {}};
    OnLibraryThread([&] { microBlog_->onPrepareLoginComplete_(prepared); });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].second.Status.Result, kKibTaskFailed);
    ASSERT_TRUE(got[0].second.Status.Error);
    EXPECT_TRUE(got[0].second.Token.isEmpty());
    EXPECT_EQ(got[1].second.Status.Result, kKibTaskCancelled);
    EXPECT_TRUE(got[1].second.Token.isEmpty());
    EXPECT_TRUE(got[1].second.AuthorizeURL.isEmpty());

    // The check's answer names its task.
    TVeyRoTaskMicroBlogAccountVerifiedInfoRec verified;
    module_->OnMicroBlogAccountVerified = [&](WPARAM w, LPARAM) {
        verified = *reinterpret_cast<const TVeyRoTaskMicroBlogAccountVerifiedInfoRec*>(w);
    };
    TVeyMicroBlogVerifyAccountCompleteRec r;
    r.Header.TaskID = 33;
    r.Verified = true;
    OnLibraryThread([&] { microBlog_->onVerifyAccountComplete_(r); });
    EXPECT_EQ(verified.TaskId, 33);
}

// The picture library makes both thumbnails of a followed user's picture.
TEST_F(AccountCommentTest, AFollowedUsersPictureGetsBothThumbnails) {
    // The picture library is bound only when a module is built, so the fixture's module has to go
    // first.
    module_.reset();
    (void)LoadServiceLibrary(QStringLiteral("Eskrow.dll"));
    TKibRoTaskBinders binders = NoLibraryBinders();
    binders.PhotoEditorTask = [](IPtr<IEskrow>& r) { GetPhotoEditorTask(r); };
    binders.MicroBlogManager = [this](IPtr<IVeyMicroBlogManager>& r) {
        r = IPtr<IVeyMicroBlogManager>(microBlog_.get());
    };
    module_ = std::make_unique<TdmRoTaskManager>(binders);
    // Without the picture library there would be nothing to make the thumbnails, so the test stops
    // here if it was not bound.
    ASSERT_TRUE(module_->Graphics());
    TKibRoTaskMicroBlogUserRec saved;
    module_->SaveFriend = [&](const TKibRoTaskMicroBlogUserRec& f) {
        saved = f;
        return true;
    };
    // Twice as wide as high on purpose: scaling in proportion would give 50 by 25, so the 50 by 50
    // expected below shows that the thumbnails are made square.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QBuffer png;
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&png, "PNG"));
    TVeyMicroBlogFriendShipMaintainanceCompleteRec r;
    // Kind 1 with result 4 is the new friendship, the case in which the module calls SaveFriend.
    r.Kind = 1;
    r.Result = 4;
    r.User.Picture = png.data();
    OnLibraryThread([&] { microBlog_->onFriendShipMaintainanceComplete_(r); });
    EXPECT_EQ(QImage::fromData(saved.Picture50).size(), QSize(50, 50));
    EXPECT_EQ(QImage::fromData(saved.Picture16).size(), QSize(16, 16));
}

}  // namespace

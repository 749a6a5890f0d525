/*
 * Checks TdmRoTaskManager against fakes of the blog manager and the rule manager. The binders hand
 * the fakes to the module. A test then either fills a fake's answers and calls the module, or
 * calls the handlers the module has left in the fake, as a library would from its own thread.
 * Comment requests go out through the fake blog manager with a task id, come back as completions
 * carrying that id, and end in a blog-post observer whose callbacks record what was heard. The
 * fixtures keep their own references to the fakes, so these can still be inspected once the module
 * is gone.
 */
#include "FakeBlogManager.h"
#include "FakeRuleManager.h"
#include "KibBlogPostMaintenance.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskManager_p.h"
#include "NoLibraryBinders.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Runs work on a thread of its own, as the libraries' callbacks run, while
// this thread delivers what it sends.
template <class Work>
void OnLibraryThread(Work&& work) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    thread.join();
}

// The module over a blog manager and a rule manager that keep what they are
// handed; the other libraries are left out.
class LibraryWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        // The fakes must exist before the module, because the functions from Binders() read blog_
        // and rules_ at the moment they are called.
        blog_ = MakeInterfaced<TFakeBlogManager>();
        rules_ = MakeInterfaced<TFakeRuleManager>();
        module_ = std::make_unique<TdmRoTaskManager>(Binders());
    }
    void TearDown() override {
        // The module goes before the fixture's references to the fakes and before the libraries
        // are freed, so it can still detach its handlers from live objects.
        module_.reset();
        blog_ = nullptr;
        rules_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    // Tests take this set and replace one function to leave a manager out. The functions capture
    // the fixture, so a later change to blog_ or rules_ shows in what they hand over.
    TKibRoTaskBinders Binders() {
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.BlogManager = [this](IPtr<IVeyBlogManager>& r) {
            r = IPtr<IVeyBlogManager>(blog_.get());
        };
        binders.RuleManager = [this](IPtr<IVeyRuleManager>& r) {
            r = IPtr<IVeyRuleManager>(rules_.get());
        };
        return binders;
    }

    IPtr<TFakeBlogManager> blog_;
    IPtr<TFakeRuleManager> rules_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

// ------------------------------------------------------------ rule manager

struct TLookupCase {
    const char* Name;
    uint8_t Found;
    uint8_t Answer;
    TVeyApiInfoArray Apis;
    uint8_t Result;
    int32_t HostId;
    int32_t ApiFlag;
};

TEST_F(LibraryWiringTest, HostLookupAnswersReachCheckSupportedHost) {
    TVeyApiInfoRec first;
    first.HostKind = 2001;
    first.LinkValue = 4;
    first.HostText = QStringLiteral("hosted");
    const TLookupCase cases[] = {
        {"a post address", 0, VeyApiInfoPostAddress, {}, 2, 0, 0},
        {"a micro-blog address", 0, VeyApiInfoMicroBlogAddress, {}, 3, 0, 0},
        {"no host", 0, VeyApiInfoNoHost, {}, 1, 0, 0},
        // A found flag without the found answer is not taken as found.
        {"found flag alone", 1, VeyApiInfoNoHost, {first}, 1, 0, 0},
        {"found without an API", 1, VeyApiInfoFound, {}, 1, 0, 0},
        // The host's id comes in the link value; the kind is the flag.
        {"found", 1, VeyApiInfoFound, {first, TVeyApiInfoRec{}}, 0, 4, 2001},
    };
    for (const TLookupCase& c : cases) {
        rules_->Found = c.Found;
        rules_->Result = c.Answer;
        rules_->Apis = c.Apis;
        // A fresh record for each row keeps the ids of one row from passing as the answer of the
        // next.
        TKibRoTaskCheckSupportedHostResultRec r;
        module_->CheckSupportedHost(QStringLiteral("http://127.0.0.1/blog"), r);
        EXPECT_EQ(r.Result, c.Result) << c.Name;
        EXPECT_EQ(r.HostId, c.HostId) << c.Name;
        EXPECT_EQ(r.ApiFlag, c.ApiFlag) << c.Name;
        // The host's text may come through only with result 0. The row with the found flag alone
        // also carries a filled API record, yet its notice must stay empty.
        EXPECT_EQ(r.Notice, c.Result == 0 ? QStringLiteral("hosted") : QString()) << c.Name;
    }
}

TEST_F(LibraryWiringTest, HostCapabilitiesComeFromTheSupportMask) {
    // The result is not the raw mask: 0x4A is 74 but must come back as 11, while 0x04 comes back
    // as 4. Host 9 has no entry and gives 0.
    rules_->Support->Masks = {{2001, 0x4A}, {2002, 0x04}};
    EXPECT_EQ(module_->GetHostCapabilities(2001), 11);
    EXPECT_EQ(module_->GetHostCapabilities(2002), 4);
    EXPECT_EQ(module_->GetHostCapabilities(9), 0);
}

TEST_F(LibraryWiringTest, RuleTaskErrorsReachTheWindowsFromTheLibraryThread) {
    std::atomic<int> raised{0};
    QString message;
    module_->OnRuleTaskError = [&](IKibRoTaskError* error) {
        ++raised;
        message = error ? error->GetText() : QString();
    };
    // The handler must be in place as soon as the module is constructed. Stopping here also keeps
    // the thread below from calling an empty one.
    ASSERT_TRUE(rules_->onTaskError_);
    std::thread thread([&] {
        for (int32_t kind : {12, 11}) {
            TVeyTaskErrorRec e;
            e.Kind = kind;
            e.Status = {false, 5, {}, QStringLiteral("server said no")};
            rules_->onTaskError_(e);
        }
    });
    // No events are pumped before the checks, so the module must raise the error directly on the
    // library's thread. The join is what makes it safe to read message, which has no lock. Two
    // errors go in and one comes out, so one of the two kinds is dropped.
    thread.join();
    EXPECT_EQ(raised.load(), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("server said no"))) << message.toStdString();
}

TEST_F(LibraryWiringTest, FreeingTheModuleLetsGoOfTheRuleManager) {
    // Destroying the module must both clear its error handler and close the rule manager exactly
    // once.
    module_.reset();
    EXPECT_FALSE(rules_->onTaskError_);
    EXPECT_EQ(rules_->Closings.load(), 1);
}

TEST_F(LibraryWiringTest, WithoutARuleManagerNoHostIsSupported) {
    module_.reset();
    rules_ = nullptr;
    TKibRoTaskBinders binders = Binders();
    // This binder leaves the reference as it was given. The lookup must then answer 1, the same as
    // for an address with no host, and the capabilities must be 0.
    binders.RuleManager = [](IPtr<IVeyRuleManager>&) {};
    module_ = std::make_unique<TdmRoTaskManager>(binders);
    TKibRoTaskCheckSupportedHostResultRec r;
    module_->CheckSupportedHost(QStringLiteral("http://127.0.0.1/blog"), r);
    EXPECT_EQ(r.Result, 1);
    EXPECT_EQ(module_->GetHostCapabilities(2001), 0);
}

// ------------------------------------------------------------ comment tasks

// What the comment views hear through the blog-post observers.
class CommentTaskTest : public LibraryWiringTest {
protected:
    void SetUp() override {
        LibraryWiringTest::SetUp();
        // The program hands the module to the comment views.
        SetKibCommentTaskManager(module_.get());
        // Both numbers are kept in order of arrival, so a test can compare the whole sequence of
        // request and outcome codes.
        observer_.OnCommentTaskStatusChanged = [this](int32_t id, int16_t code) {
            heard_.push_back({id, code});
        };
        observer_.OnCommentStatusChanged = [this](int32_t id, uint8_t kind) {
            statuses_.push_back({id, kind});
        };
        observer_.OnCommentDeleted = [this](int32_t id) { deleted_.push_back(id); };
        link_ = std::make_unique<TKibBlogPostObserverLink>(observer_);
    }
    void TearDown() override {
        // The callbacks write into this fixture, so the link is cut before the module is taken
        // down.
        link_.reset();
        LibraryWiringTest::TearDown();
    }

    // Plays the blog manager finishing an edit: the module finds the job by the task id in the
    // header. Tests read heard_ directly after this returns, which works because events are
    // delivered while the handler runs.
    void CompleteEdit(int32_t taskId, bool success, uint8_t code = 0) {
        TKibEditCommentCompleteRec r;
        r.Header.TaskID = taskId;
        r.Header.Status = {success, code, {}, QStringLiteral("refused")};
        OnLibraryThread([&] { blog_->onEditCommentComplete_(r); });
    }
    void CompleteDelete(int32_t taskId, bool success, uint8_t code = 0) {
        TKibDeleteCommentCompleteRec r;
        r.Header.TaskID = taskId;
        r.Header.Status = {success, code, {}, QStringLiteral("refused")};
        OnLibraryThread([&] { blog_->onDeleteCommentComplete_(r); });
    }

    TKibBlogPostObserver observer_;
    // Declared after observer_, so it is destroyed before the observer it was made from.
    std::unique_ptr<TKibBlogPostObserverLink> link_;
    std::vector<std::pair<int32_t, int16_t>> heard_;
    std::vector<std::pair<int32_t, uint8_t>> statuses_;
    std::vector<int32_t> deleted_;
};

using THeard = std::vector<std::pair<int32_t, int16_t>>;

TEST_F(CommentTaskTest, TheModuleIsTheCommentTaskManagerForItsLife) {
    EXPECT_EQ(KibCommentTaskManager(), module_.get());
    // The module's end must withdraw the registration made in SetUp, so that later callers get
    // null or an exception and not a dangling pointer.
    module_.reset();
    EXPECT_EQ(KibCommentTaskManager(), nullptr);
    EXPECT_THROW((void)RequireCommentTaskManager(), EKibNotAvailable);
}

struct TStatusCase {
    uint8_t Kind;
    bool Success;
    uint8_t Code;
    THeard Heard;
    bool StatusStored;
};

TEST_F(CommentTaskTest, StatusChangesGoToTheBlogManagerAndTheirOutcomeToTheViews) {
    // The first code heard marks the request, the second its outcome. Kind 1 gives 62 and then 60
    // on success or 61 on error code 9. Error code 4 ends in a plain 0 instead of a failure code.
    // The new status is announced only on success.
    const TStatusCase cases[] = {
        {1, true, 0, {{7, 62}, {7, 60}}, true},  {2, true, 0, {{7, 72}, {7, 70}}, true},
        {3, true, 0, {{7, 52}, {7, 50}}, true},  {1, false, 9, {{7, 62}, {7, 61}}, false},
        {3, false, 4, {{7, 52}, {7, 0}}, false},
    };
    for (const TStatusCase& c : cases) {
        heard_.clear();
        statuses_.clear();
        blog_->Edits.clear();
        // The 7 is the id the views hear, the 3 reaches the blog manager as BlogID, and the 12 is
        // neither of these.
        const int32_t taskId = module_->SetCommentStatus(7, 3, QStringLiteral("c-9"),
                                                         QStringLiteral("hi"), 12, c.Kind);
        ASSERT_EQ(blog_->Edits.size(), 1u);
        // The blog manager reads the blog through the post's row, the
        // comment from the key and the status from the value.
        EXPECT_EQ(blog_->Edits[0].BlogID, 3);
        EXPECT_EQ(blog_->Edits[0].PostKey, QStringLiteral("c-9"));
        EXPECT_EQ(blog_->Edits[0].Value, c.Kind);
        EXPECT_EQ(blog_->Edits[0].Comment.ID, QStringLiteral("c-9"));
        EXPECT_EQ(blog_->Edits[0].Comment.Status, c.Kind);
        // Another task's completion is not this job's.
        CompleteEdit(taskId + 1000, true);
        CompleteEdit(taskId, c.Success, c.Code);
        EXPECT_EQ(heard_, c.Heard) << int(c.Kind) << " " << c.Success;
        const std::vector<std::pair<int32_t, uint8_t>> stored{{7, c.Kind}};
        EXPECT_EQ(statuses_, c.StatusStored ? stored : decltype(stored){});
    }
    // Kind 0 is no status a comment can be set to, and is refused with an exception.
    EXPECT_THROW((void)module_->SetCommentStatus(7, 3, {}, {}, 12, 0), Exception);
}

TEST_F(CommentTaskTest, DeletionsReportRequestOutcomeAndTheDeletedComment) {
    const int32_t first = module_->DeleteComment(7, 3, QStringLiteral("c-9"), {}, 12);
    const int32_t second = module_->DeleteComment(8, 3, QStringLiteral("c-10"), {}, 12);
    ASSERT_EQ(blog_->Deletions.size(), 2u);
    EXPECT_EQ(blog_->Deletions[0].BlogID, 3);
    EXPECT_EQ(blog_->Deletions[0].CommentKey, QStringLiteral("c-9"));
    // The completions arrive in the reverse order of the requests, so only the task id can tell
    // the jobs apart. The refused deletion of 8 must not appear in deleted_.
    CompleteDelete(second, false, 9);
    CompleteDelete(first, true);
    // A repeated completion finds no job.
    CompleteDelete(first, true);
    EXPECT_EQ(heard_, (THeard{{7, 92}, {8, 92}, {8, 91}, {7, 90}}));
    EXPECT_EQ(deleted_, std::vector<int32_t>{7});
}

TEST_F(CommentTaskTest, CancelAndRemoveGoThroughTheBlogManager) {
    const int32_t taskId = module_->DeleteComment(7, 3, QStringLiteral("c-9"), {}, 12);
    // Neither call matches a job: one has the wrong reference, the other the wrong type.
    // Cancelling without a match does nothing, whereas removing without a match throws.
    module_->CancelTaskOfReference(kJobTypeDeleteComment, 8, {});
    module_->CancelTaskOfReference(kJobTypeApproveComment, 7, {});
    EXPECT_TRUE(blog_->Cancelled.empty());
    module_->CancelTaskOfReference(kJobTypeDeleteComment, 7, {});
    EXPECT_EQ(blog_->Cancelled, std::vector<int32_t>{taskId});

    EXPECT_THROW((void)module_->RemoveTasksOfReference(kJobTypeDeleteComment, 8, true), Exception);
    EXPECT_TRUE(module_->RemoveTasksOfReference(kJobTypeDeleteComment, 7, true));
    // Cancelling left the job in the list, so removing it cancels the same task a second time. The
    // views still hear the closing 0 just once.
    EXPECT_EQ(blog_->Cancelled, (std::vector<int32_t>{taskId, taskId}));
    // The job is gone: its late completion changes nothing.
    CompleteDelete(taskId, true);
    EXPECT_EQ(heard_, (THeard{{7, 92}, {7, 0}}));
    EXPECT_TRUE(deleted_.empty());
    EXPECT_THROW((void)module_->RemoveTasksOfReference(kJobTypeDeleteComment, 7, true), Exception);
}

// A comment request is a job of the list from its request to its end.
TEST_F(CommentTaskTest, ACommentRequestKeepsAJobRowUntilItEnds) {
    const QString hundred(100, QLatin1Char('x'));
    // The texts test the limit of the description: 100 characters stay whole, while 101 are cut to
    // 100 with three dots added. A job leaves the list on success or abort, and a refused one
    // stays as failed.
    const struct {
        const char* Name;
        bool Delete;
        bool Success;
        uint8_t Code;
        QString Text;
        QString Description;
        bool Kept;  // with status 2
    } rows[] = {
        {"deleted", true, true, 0, QStringLiteral("Nice"), QStringLiteral("Nice"), false},
        {"deletion refused", true, false, 9, hundred, hundred, true},
        {"deletion cancelled", true, false, VeyErrorCodeAborted, hundred + QLatin1Char('y'),
         hundred + QStringLiteral("..."), false},
        {"approved", false, true, 0, QStringLiteral("Nice"), QStringLiteral("Nice"), false},
        {"approval refused", false, false, 9, QStringLiteral("Nice"), QStringLiteral("Nice"), true},
    };
    TdmRoTaskTaskMaintenance& list = *module_->TaskList();
    int32_t comment = 40;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row gets its own comment id, from 41 to 45, because refused jobs stay in the list
        // and would be found again under a shared id.
        ++comment;
        const uint16_t type = row.Delete ? 110 : 106;
        const int32_t taskId =
            row.Delete
                ? module_->DeleteComment(comment, 3, QStringLiteral("c-9"), row.Text, 12)
                : module_->SetCommentStatus(comment, 3, QStringLiteral("c-9"), row.Text, 12, 1);
        TKibRoTaskTaskInfoRec job;
        ASSERT_TRUE(list.FindTaskByTaskId(taskId, type, job));
        EXPECT_EQ(job.ReferenceID, comment);
        EXPECT_EQ(job.TargetID, 12);
        EXPECT_EQ(job.Status, kKibJobInProgress);
        EXPECT_EQ(job.Description, row.Description);
        const auto* data =
            dynamic_cast<const TKibRoTaskBlogPostCommentDataInfo*>(job.SpecializeData);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->ServerCommentId, QStringLiteral("c-9"));
        EXPECT_EQ(data->DBBlogListId, 12);
        if (row.Delete)
            CompleteDelete(taskId, row.Success, row.Code);
        else
            CompleteEdit(taskId, row.Success, row.Code);
        int32_t task = 0;
        // The lookup now goes by comment and type. The job record is read only if a row was found.
        EXPECT_EQ(list.FindTaskOfReference(comment, type, task, job), row.Kept);
        if (row.Kept) {
            EXPECT_EQ(job.Status, kKibJobFail);
        }
    }
    // Removed by the views: the row goes with it.
    const int32_t taskId = module_->DeleteComment(60, 3, QStringLiteral("c-9"), {}, 12);
    EXPECT_TRUE(module_->RemoveTasksOfReference(110, 60, true));
    TKibRoTaskTaskInfoRec job;
    int32_t task = 0;
    EXPECT_FALSE(list.FindTaskOfReference(60, 110, task, job)) << taskId;
}

TEST_F(CommentTaskTest, WithoutABlogManagerTheRequestFailsVisibly) {
    // The old module is destroyed first. Plain assignment would build the new one while the old
    // still held the same rule manager, and the old one's end could then clear the new one's
    // handler.
    module_.reset();
    TKibRoTaskBinders binders = Binders();
    binders.BlogManager = [](IPtr<IVeyBlogManager>&) {};
    module_ = std::make_unique<TdmRoTaskManager>(binders);
    // With no blog manager the task id is 0, and the failure code is heard at once, without a
    // request code before it.
    EXPECT_EQ(module_->SetCommentStatus(7, 3, QStringLiteral("c-9"), {}, 12, 2), 0);
    EXPECT_EQ(module_->DeleteComment(8, 3, QStringLiteral("c-10"), {}, 12), 0);
    EXPECT_EQ(heard_, (THeard{{7, 71}, {8, 91}}));
    EXPECT_TRUE(blog_->Edits.empty());
}

TEST_F(CommentTaskTest, SpamSupportComesFromTheHostsCommentSupport) {
    // The bit 0x08 decides: 2001 has it in 0x09, while 2002 has 0x07, which is each lower bit but
    // not that one. Host 2003 has no entry, and blog 99 maps to host 0.
    rules_->Support->CommentSupport = {{2001, 0x08 | 0x01}, {2002, 0x07}};
    module_->BlogHostId = [](int32_t blogId) {
        return blogId == 12 ? 2001 : blogId == 13 ? 2002 : blogId == 14 ? 2003 : 0;
    };
    EXPECT_TRUE(module_->BlogSupportsFeature(12));
    EXPECT_FALSE(module_->BlogSupportsFeature(13));  // other kinds only
    EXPECT_FALSE(module_->BlogSupportsFeature(14));  // no comment support
    EXPECT_FALSE(module_->BlogSupportsFeature(99));  // unknown blog
}

}  // namespace

/*
 * Runs blog tasks against scripted mappers and checks what they report through their events, above
 * all when they are aborted, cancelled or destroyed midway. A script is stored under an account
 * name, and the task whose blog carries that name meets it. The handlers write into one shared
 * log, or into locals of the test, from wherever the task calls them, so the tests lock before
 * they read and wait on conditions instead of on fixed times. The last test needs no task and only
 * checks how a host record gets its user name.
 */
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "ScriptedMapper.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogManagerSettings.h"
#include "VeyBlogTask.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What one task reported.
struct TTaskLog {
    // Guards the lists and the optional below. The run-over flag is atomic instead, so a wait can
    // poll it without the lock.
    std::mutex lock;
    std::vector<TVeyTaskActionRec> actions;
    std::vector<TVeyTaskGetBlogListCompleteRec> completions;
    std::vector<TVeyExecutionStatusRec> guardReports;
    std::optional<TVeyVerifyCodeInfoRec> asked;
    std::atomic<bool> runOver{false};

    // Takes the lock itself, so a test must not call it while it holds the lock: std::mutex is not
    // recursive.
    size_t Completions() {
        std::lock_guard guard(lock);
        return completions.size();
    }
    size_t GuardReports() {
        std::lock_guard guard(lock);
        return guardReports.size();
    }
};

class BlogTaskTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApp(); }

    // A blog-list task whose completion goes through a request guard, as the
    // dispatcher's do.
    IPtr<IVeyBlogTask> Make(const QString& account, bool resume = true) {
        TKibBlogTaskEventRec events;
        // This callback stands for a request that ended without its completion event. It records
        // code 4, which the abort tests expect as their single guard report.
        auto done = std::make_shared<TVeyRequestCompletion>(TVeySlotGuard{}, QString(), [this] {
            std::lock_guard guard(log.lock);
            log.guardReports.push_back({false, 4, QStringLiteral("EJebAbortException"), {}});
        });
        events.OnTaskAction = [this](TVeyTaskActionRec& header) {
            std::lock_guard guard(log.lock);
            log.actions.push_back(header);
        };
        events.OnGetBlogListComplete = [this, done](TVeyTaskGetBlogListCompleteRec& record) {
            // A completion that does arrive is recorded twice, as a completion and as a guard
            // report. One guard report per task therefore means that the request was ended exactly
            // once, whichever way it went.
            done->Fire([&] {
                std::lock_guard guard(log.lock);
                log.completions.push_back(record);
                log.guardReports.push_back(record.Header.Status);
            });
        };
        events.OnVerifyCode = [this](TVeyVerifyCodeInfoRec& request, uint8_t& answer) {
            // The handler only keeps a copy of the request and returns; the real answer has to
            // come later through SetVerifyCode or an abort.
            answer = 4;
            std::lock_guard guard(log.lock);
            log.asked = request;
        };
        events.OnRunOver = [this](IInterface*) { log.runOver = true; };
        // A second reference beside the one the completion handler captures, so that detaching
        // this handler alone does not destroy the guard.
        events.Keep = done;
        TVeyTaskGetBlogListsRec request;
        // 70 is the id that Cancel compares with, and 71 has to come back unchanged in the
        // completion record.
        request.Header.TaskID = 70;
        request.Header.ReferenceID = 71;
        request.Blog.Account.UserName = account;
        return TVeyBlogTask::Start(request, events, resume);
    }
    void Script(const QString& account, TMapperScript script) {
        TMapperStage::Instance().Set(account, std::move(script));
    }

    TScriptedMapperScope mappers;
    // The handlers made above reach this log through the fixture, so a task must have ended before
    // the fixture is destroyed.
    TTaskLog log;
};

// The abort is already set when the task starts, so it goes from accepted to run over without one
// mapper call. The completion event stays silent and the request ends through its guard alone.
TEST_F(BlogTaskTest, AbortedBeforeItRunsEndsAbortedWithoutItsEventButThroughItsGuard) {
    IPtr<IVeyBlogTask> task = Make(QStringLiteral("ok"), false);
    EXPECT_TRUE(task->Abort());
    task->Resume();
    ASSERT_TRUE(WaitUntil([&] { return log.runOver.load(); }));
    (void)task->WaitFor();
    EXPECT_EQ(log.Completions(), 0u);
    ASSERT_EQ(log.GuardReports(), 1u);
    EXPECT_EQ(log.guardReports[0].ErrorCode, 4);
    // Locked only here, because the two counting helpers above take the same lock.
    std::lock_guard guard(log.lock);
    ASSERT_FALSE(log.actions.empty());
    EXPECT_EQ(log.actions.front().Action, VeyActionAccepted);
    EXPECT_EQ(log.actions.back().Action, VeyActionRunOver);
    EXPECT_EQ(log.actions.back().Status.ErrorCode, 4);
    EXPECT_EQ(log.actions.back().Status.ErrorClass, QStringLiteral("EJebAbortException"));
    EXPECT_TRUE(log.actions.back().Context) << "the task hands itself over at the end";
    EXPECT_EQ(TMapperStage::Instance().calls, 0);
}

TEST_F(BlogTaskTest, CancelAbortsOnlyItsOwnIdUnlessForcedAndForceSilencesTheTask) {
    TMapperScript hang;
    // Keeps the mapper inside its call, so the running count stays at 1 until a cancel gets
    // through.
    hang.HangUntilCancel = true;
    Script(QStringLiteral("hang"), hang);

    IPtr<IVeyBlogTask> own = Make(QStringLiteral("hang"));
    ASSERT_TRUE(WaitUntil([] { return TMapperStage::Instance().running == 1; }));
    // The answer is true although 12345 is not this task's id, so the return value does not tell
    // whether the task was stopped. The running count does.
    EXPECT_TRUE(own->Cancel(12345, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(TMapperStage::Instance().running, 1) << "another id leaves it running";
    EXPECT_TRUE(own->Cancel(70, false));
    ASSERT_TRUE(WaitUntil([&] { return log.runOver.load(); }));
    ASSERT_EQ(log.Completions(), 1u);
    EXPECT_EQ(log.completions[0].Header.Status.ErrorCode, 4);
    EXPECT_EQ(log.completions[0].Header.ReferenceID, 71);
    (void)own->WaitFor();

    // The first task has been waited for, so nothing of it can land in the log after this reset.
    log.runOver = false;
    {
        std::lock_guard guard(log.lock);
        log.actions.clear();
        log.completions.clear();
        log.guardReports.clear();
    }
    IPtr<IVeyBlogTask> forced = Make(QStringLiteral("hang"));
    ASSERT_TRUE(WaitUntil([] { return TMapperStage::Instance().running == 1; }));
    size_t actionsBefore = 0;
    {
        std::lock_guard guard(log.lock);
        actionsBefore = log.actions.size();
    }
    // 999 is a foreign id too, but force overrides the comparison.
    EXPECT_TRUE(forced->Cancel(999, true));
    ASSERT_TRUE(WaitUntil([&] { return log.runOver.load(); }));
    (void)forced->WaitFor();
    EXPECT_EQ(log.Completions(), 0u) << "force detaches the completion event";
    ASSERT_EQ(log.GuardReports(), 1u) << "and the guard still ends the request";
    EXPECT_EQ(log.guardReports[0].ErrorCode, 4);
    std::lock_guard guard(log.lock);
    EXPECT_EQ(log.actions.size(), actionsBefore) << "no task action after a forced cancel";
}

TEST_F(BlogTaskTest, VerificationWaitTakesOnlyItsOwnAnswerAndAnAbortEndsItWithZero) {
    TMapperScript script;
    script.AskVerifyCode = true;
    Script(QStringLiteral("captcha"), script);
    IPtr<IVeyBlogTask> task = Make(QStringLiteral("captcha"));
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(log.lock);
        return log.asked.has_value();
    }));
    TKibVerifyCodeReturnInfoRec answer;
    {
        std::lock_guard guard(log.lock);
        answer.VerifyInfo = *log.asked;
        EXPECT_EQ(log.asked->Header.TaskID, 70);
    }
    // Only the request id differs from the real question, so it alone must make the task refuse
    // the answer.
    answer.VerifyInfo.Header.RequestID += 7;
    answer.Answer = 1;
    EXPECT_FALSE(task->SetVerifyCode(answer));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(log.Completions(), 0u) << "a stranger's answer leaves it waiting";
    EXPECT_TRUE(task->Abort());
    ASSERT_TRUE(WaitUntil([&] { return log.Completions() == 1; }));
    std::lock_guard guard(log.lock);
    // The scripted mapper passes the answer it got on as the last blog's name; 0 is what the
    // aborted wait returned.
    EXPECT_EQ(log.completions[0].Blogs.back().Name, QStringLiteral("0"));
    EXPECT_EQ(log.completions[0].Header.Status.ErrorCode, 4);
}

TEST_F(BlogTaskTest, DestroyingAWaitingTaskEndsTheWait) {
    TMapperScript script;
    script.AskVerifyCode = true;
    Script(QStringLiteral("captcha"), script);
    IPtr<IVeyBlogTask> task = Make(QStringLiteral("captcha"));
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(log.lock);
        return log.asked.has_value();
    }));
    // Nothing waits after the release below, so the checks hold only if stopping and releasing the
    // task return after its run is over.
    task->Stop();
    task = nullptr;
    EXPECT_TRUE(log.runOver);
    EXPECT_EQ(log.GuardReports(), 1u);
}

TEST_F(BlogTaskTest, TemplateProgressIsScaledIntoTheLastEightyPoints) {
    TMapperScript script;
    script.Progress = {1, 2, 100};
    Script(QStringLiteral("tpl"), script);
    // The handlers capture these locals by reference, which is why the task is waited for before
    // the test ends.
    std::mutex lock;
    std::vector<int32_t> seen;
    std::optional<TVeyGetTemplateCompleteRec> done;
    TKibBlogTaskEventRec events;
    events.OnGetTemplateProgress = [&](TVeyTaskGetTemplateProgressRec& progress) {
        std::lock_guard guard(lock);
        seen.push_back(progress.Progress);
        EXPECT_EQ(progress.BlogID, 8);
    };
    events.OnGetTemplateComplete = [&](TVeyTaskGetTemplateCompleteRec& record) {
        std::lock_guard guard(lock);
        done = record;
    };
    TVeyTaskGetTemplateRec request;
    request.BlogID = 8;
    request.Blog.Account.UserName = QStringLiteral("tpl");
    request.Blog.Host.HostId = 94;  // the one blog type that needs no draft post
    IPtr<IVeyBlogTask> task = TVeyBlogTask::Start(request, events);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock);
        return done.has_value();
    }));
    (void)task->WaitFor();
    std::lock_guard guard(lock);
    // Mapper progress p becomes 20 + 0.8 p, rounded: 1 gives 20.8, seen as 21, and 2 gives 21.6,
    // seen as 22. 95 comes before the closing 100.
    EXPECT_EQ(seen, (std::vector<int32_t>{21, 22, 95, 100}));
    EXPECT_EQ(done->BlogID, 8);
    EXPECT_EQ(done->Template, QStringLiteral("78")) << "the template extractor's variant";
}

TEST_F(BlogTaskTest, MailDomainCompletesNamesOfEngineKind106Only) {
    struct TRow {
        int32_t blogType;
        int32_t engineKind;
        const char* name;
        const char* expected;
    };
    // The domain depends on the blog type, and is added only for engine kind 106 and a name
    // without its own domain. Type 3099 has no domain, so its name stays as it is.
    const TRow rows[] = {{3005, 106, "joe", "joe@163.com"},
                         {3017, 106, "joe", "joe@188.com"},
                         {3005, 106, "joe@else.org", "joe@else.org"},
                         {3005, 12, "joe", "joe"},
                         {3099, 106, "joe", "joe"}};
    for (const TRow& row : rows) {
        TVeyTaskBlogInfoRec blog;
        blog.Host.HostId = row.blogType;
        blog.Host.HostKind = row.engineKind;
        blog.Account.UserName = QString::fromLatin1(row.name);
        EXPECT_EQ(TVeyBlogTask::BuildHost({}, blog).UserName, QString::fromLatin1(row.expected))
            << row.blogType << " " << row.engineKind << " " << row.name;
    }
}

}  // namespace

/*
 * Sends requests through the blog manager with scripted mappers in place of real ones, and checks
 * how they end, that slots come back and which event reports the result. The fixture loads the
 * service library, takes the singleton manager and routes its events into a log keyed by task id.
 * A case sets a script for an account name, sends a request for that account, waits on the log and
 * then checks that the manager is idle. A table of paths covers the ways a request can end, and
 * further cases cover shutdown, load, blog list events, address fix-up and verification codes.
 */
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "KibLibraryLoader.h"
#include "ScriptedMapper.h"
#include "VeyBlogManager.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogManagerSettings.h"
#include "VeyNetTask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <random>
#include <set>

namespace {

// A mapper with this script ends by cancellation, so cases use it to keep a slot occupied for as
// long as they need. Whoever sets it must cancel the task or drop the manager, or ExpectIdle will
// not see the slots return.
TMapperScript Hang() {
    TMapperScript script;
    script.HangUntilCancel = true;
    return script;
}

// What reached the host, by task id.
struct THostLog {
    // Handlers append under this lock and waiting cases read under it. It is not recursive, so
    // code that holds it must read the containers directly and not call the helpers below.
    std::mutex lock;
    std::map<int32_t, std::vector<TVeyExecutionStatusRec>> completions;
    std::map<int32_t, std::vector<TVeyTaskActionRec>> actions;
    std::vector<QString> errors;
    std::vector<std::pair<QString, int32_t>> blogListEvents;  // event name, task id
    std::vector<TVeyTaskGetBlogListCompleteRec> blogLists;

    void Complete(const TVeyTaskActionRec& header) {
        std::lock_guard guard(lock);
        completions[header.TaskID].push_back(header.Status);
    }
    // Looks the id up with count first, so polling for a task that has not completed adds no empty
    // entry to the map.
    size_t CompletionsOf(int32_t id) {
        std::lock_guard guard(lock);
        return completions.count(id) ? completions[id].size() : 0;
    }
    // Gives the latest status if there are several, and a default record if there is none. For an
    // unknown id the subscript adds an empty list, which CompletionsOf still reports as 0.
    TVeyExecutionStatusRec StatusOf(int32_t id) {
        std::lock_guard guard(lock);
        return completions[id].empty() ? TVeyExecutionStatusRec{} : completions[id].back();
    }
    size_t ErrorCount() {
        std::lock_guard guard(lock);
        return errors.size();
    }
};

class DispatcherTest : public ::testing::Test {
protected:
    // The handlers set here capture the fixture and write to its log, so the manager must be let
    // go while the log still exists. TearDown sees to that.
    void SetUp() override {
        EnsureTestApp();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Holvane.dll")), 0u);
        manager = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        ASSERT_NE(manager->Dispatcher(), nullptr);
        // The completion is logged before the throw, so a raising handler still counts as one
        // completion and the log's lock is free again when the exception leaves.
        manager->SetOnGetUserInfoComplete([this](const TVeyGetUserInfoCompleteRec& record) {
            log.Complete(record.Header);
            if (raiseInHandler)
                throw Exception(QStringLiteral("the host's handler raised"));
        });
        manager->SetOnGetCommentCountComplete(
            [this](const TKibGetCommentCountCompleteRec& record) { log.Complete(record.Header); });
        manager->SetOnTaskAction([this](const TVeyTaskActionRec& header) {
            std::lock_guard guard(log.lock);
            log.actions[header.TaskID].push_back(header);
        });
        // Class and message are joined into one string, so class EClass7 with message 7 is logged
        // as "EClass7: message 7". No completion is recorded here.
        manager->SetOnTaskError([this](QString& cls, QString& msg) {
            std::lock_guard guard(log.lock);
            log.errors.push_back(cls + QStringLiteral(": ") + msg);
        });
        // Builds one handler for three events that share a record type; the name tells afterwards
        // which of them fired. The names are string literals, so keeping the bare pointer is
        // enough.
        const auto blogList = [this](const char* name) {
            // The list goes in before the completion, which the cases wait for.
            return [this, name](const TVeyTaskGetBlogListCompleteRec& record) {
                {
                    // The inner scope gives the lock back before Complete takes it again; holding
                    // it across that call would deadlock.
                    std::lock_guard guard(log.lock);
                    log.blogListEvents.emplace_back(QString::fromLatin1(name),
                                                    record.Header.TaskID);
                    log.blogLists.push_back(record);
                }
                log.Complete(record.Header);
            };
        };
        manager->SetOnGetBlogListComplete(blogList("complete"));
        manager->SetOnLoginFailed(blogList("loginfailed"));
        manager->SetOnTaskErrorSpecial(blogList("special"));
    }
    // The manager goes before the libraries it was obtained from. It also has to go before the
    // members are destroyed: the log is declared last and so dies first, while the handlers still
    // refer to it.
    void TearDown() override {
        manager = nullptr;
        FreeServiceLibraries();
    }

    // The account name doubles as the key under which a case stores its script. Names without a
    // script, such as "ok", succeed. The returned task id is what the log is searched by.
    int32_t UserInfo(const QString& account) {
        TVeyGetUserinfoRec request;
        request.Account.UserName = account;
        const int32_t id = manager->GetUserInfo(request);
        Deliver();
        return id;
    }
    // The id travels in Account.Kind. Cases running several lists in a row pass a different one
    // for each round.
    int32_t BlogLists(const QString& account, int32_t accountID,
                      // A closed loopback port: the list's icon fetch fails at once instead
                      // of leaving the machine.
                      const QString& url = QStringLiteral("http://127.0.0.1:1/blog")) {
        TVeyGetBlogListsRec request;
        request.Blog.Account.UserName = account;
        request.Blog.Account.Kind = accountID;
        request.BlogURL = url;
        const int32_t id = manager->GetBlogLists(request);
        Deliver();
        return id;
    }
    // Handles what is pending on the test thread at this moment and returns. It does not wait for
    // later events, which is what WaitUntil is for.
    void Deliver() { QCoreApplication::processEvents(); }
    // Every slot back, the reaper and the registry empty.
    void ExpectIdle() {
        // Five is the whole number of slots: with five hanging tasks running, further requests
        // have to queue.
        EXPECT_TRUE(WaitUntil([&] { return manager->MainQueue().GetFreeSlots() == 5; }))
            << manager->MainQueue().GetFreeSlots();
        EXPECT_TRUE(WaitUntil([&] { return manager->Dispatcher()->RunningTasks() == 0; }));
        // These two are read without waiting, so both must already be empty once the slots are
        // back and no task runs.
        EXPECT_EQ(manager->Registry().Count(), 0);
        EXPECT_EQ(manager->MainQueue().Count(), 0);
    }

    // Declared before the manager and therefore destroyed after it.
    TScriptedMapperScope mappers;
    IPtr<TVeyBlogManager> manager;
    // Read inside the user info handler; atomic, so the handler need not run on the thread that
    // sets it.
    std::atomic<bool> raiseInHandler{false};
    THostLog log;
};

// ---------------------------------------------------- one completion per request

class DispatcherPathTest;

// One way for a request to end. The function starts the request, steers it down its path and
// returns the task id whose completion is then checked against the code and success flag.
struct TPathRow {
    const char* name;
    std::function<int32_t(DispatcherPathTest&)> run;
    // The value 255 is a marker and not an expected code: the outcome may be success or 4, because
    // the path is a race.
    uint8_t code;
    bool success;
};

// The parameter is an index into PathRows. The table's lambdas are not members of the fixture, so
// the protected helpers they need are made public here.
class DispatcherPathTest : public DispatcherTest, public ::testing::WithParamInterface<int> {
public:
    using DispatcherTest::BlogLists;
    using DispatcherTest::Deliver;
    using DispatcherTest::UserInfo;
    THostLog& Log() { return log; }
    void RaiseInHandler() { raiseInHandler = true; }
    TVeyBlogManager& Manager() { return *manager; }
};

// Waiting for one running mapper makes sure the cancel meets a task at work and not one still
// queued. The checks are EXPECT because gtest's ASSERT macros need a function that returns void.
int32_t HangThenCancel(DispatcherPathTest& t, bool all) {
    TMapperStage::Instance().Set(QStringLiteral("hang"), Hang());
    const int32_t id = t.UserInfo(QStringLiteral("hang"));
    EXPECT_TRUE(WaitUntil([] { return TMapperStage::Instance().running == 1; }));
    EXPECT_TRUE(t.Manager().CancelTask(id, all));
    return id;
}

// Built on first use, so the same rows serve the parameter range, the test names and the test
// body.
const std::vector<TPathRow>& PathRows() {
    static const std::vector<TPathRow> rows = {
        {"success", [](DispatcherPathTest& t) { return t.UserInfo(QStringLiteral("ok")); }, 0,
         true},
        {"failure",
         [](DispatcherPathTest& t) {
             // A status the mapper reports itself passes through with its code: 7 goes in and 7 is
             // expected.
             TMapperScript script;
             script.Status = {false, 7, QStringLiteral("EJebHTTPError"), QStringLiteral("500")};
             TMapperStage::Instance().Set(QStringLiteral("fail"), script);
             return t.UserInfo(QStringLiteral("fail"));
         },
         7, false},
        {"mapper exception",
         [](DispatcherPathTest& t) {
             // An exception carries no such code, so the row expects 0 without success, and the
             // test then asks for a message that is not empty.
             TMapperScript script;
             script.Raise = true;
             TMapperStage::Instance().Set(QStringLiteral("raise"), script);
             return t.UserInfo(QStringLiteral("raise"));
         },
         0, false},
        {"start-routine exception (no store)",
         [](DispatcherPathTest& t) {
             // This request does not go through the fixture's helpers, so the pending events are
             // delivered by hand below.
             TKibGetCommentCountInfoRec request;
             request.BlogID = 5;
             const int32_t id = t.Manager().GetCommentCount(request);
             t.Deliver();
             return id;
         },
         0, false},
        {"worker creation failure",
         [](DispatcherPathTest& t) {
             // No mapper gets to run, yet the request must still complete and give its slot back.
             TMapperStage::Instance().failCreation = true;
             return t.UserInfo(QStringLiteral("ok"));
         },
         0, false},
        {"cancel while queued",
         [](DispatcherPathTest& t) {
             TMapperStage::Instance().Set(QStringLiteral("hang"), Hang());
             std::vector<int32_t> hanging;
             // Five hanging tasks fill the slots, so the two requests sent after them have to
             // wait.
             for (int i = 0; i < 5; ++i)
                 hanging.push_back(t.UserInfo(QStringLiteral("hang")));
             EXPECT_TRUE(WaitUntil([] { return TMapperStage::Instance().running == 5; }));
             const int32_t waiting = t.UserInfo(QStringLiteral("ok"));
             const int32_t queued = t.UserInfo(QStringLiteral("ok"));
             // The later of the two must have completed by the time CancelTask returns, which the
             // next check reads without waiting. The earlier one may complete a little later and
             // is waited for below.
             EXPECT_TRUE(t.Manager().CancelTask(queued, false));
             EXPECT_EQ(t.Log().CompletionsOf(queued), 1u) << "on the cancelling thread";
             EXPECT_TRUE(t.Manager().CancelTask(waiting, false));
             // The hanging tasks have to be ended too, or the slots would not return to five in
             // ExpectIdle.
             for (const int32_t id : hanging)
                 EXPECT_TRUE(t.Manager().CancelTask(id, false));
             EXPECT_TRUE(WaitUntil([&] { return t.Log().CompletionsOf(waiting) == 1; }));
             return queued;
         },
         4, false},
        {"cancel while running", [](DispatcherPathTest& t) { return HangThenCancel(t, false); }, 4,
         false},
        {"force cancel", [](DispatcherPathTest& t) { return HangThenCancel(t, true); }, 4, false},
        {"cancel racing the completion",
         [](DispatcherPathTest& t) {
             // The cancel follows as soon as the mapper has been called, so it may land before or
             // after the task has finished. CancelTask must return true either way.
             const int32_t id = t.UserInfo(QStringLiteral("ok"));
             (void)WaitUntil([&] { return TMapperStage::Instance().calls == 1; });
             EXPECT_TRUE(t.Manager().CancelTask(id, false));
             return id;
         },
         255, false},
        {"stop of the job",
         [](DispatcherPathTest& t) {
             TMapperStage::Instance().Set(QStringLiteral("hang"), Hang());
             const int32_t id = t.BlogLists(QStringLiteral("hang"), 9);
             EXPECT_TRUE(WaitUntil([] { return TMapperStage::Instance().running == 1; }));
             int32_t job = 0;
             {
                 // StopTask takes the job's id and not the task's. The first logged action carries
                 // it in ReferenceID, since BlogLists returns the task id.
                 std::lock_guard guard(t.Log().lock);
                 job = t.Log().actions[id].front().ReferenceID;
             }
             EXPECT_TRUE(t.Manager().StopTask(job));
             return id;
         },
         4, false},
        {"host handler raising",
         [](DispatcherPathTest& t) {
             // The exception goes to the error event and leaves the request's own result alone:
             // still success with code 0, and still one completion.
             t.RaiseInHandler();
             const int32_t id = t.UserInfo(QStringLiteral("ok"));
             EXPECT_TRUE(WaitUntil([&] { return t.Log().ErrorCount() == 1; }));
             return id;
         },
         0, true},
        {"verification wait, then cancel",
         [](DispatcherPathTest& t) {
             TMapperScript script;
             script.AskVerifyCode = true;
             TMapperStage::Instance().Set(QStringLiteral("captcha"), script);
             std::atomic<bool> asked{false};
             // Answering 4 leaves the task waiting for a code, so the cancel below meets it in
             // that wait.
             t.Manager().SetOnVerifyCode([&](TVeyVerifyCodeInfoRec&, uint8_t& answer) {
                 answer = 4;
                 asked = true;
             });
             const int32_t id = t.BlogLists(QStringLiteral("captcha"), 11);
             EXPECT_TRUE(WaitUntil([&] { return asked.load(); }));
             EXPECT_TRUE(t.Manager().CancelTask(id, false));
             // The handler refers to a local flag. Waiting for the end and then clearing the
             // handler keeps it from being called after this lambda has returned.
             EXPECT_TRUE(WaitUntil([&] { return t.Log().CompletionsOf(id) == 1; }));
             t.Manager().SetOnVerifyCode({});
             return id;
         },
         4, false},
    };
    return rows;
}

TEST_P(DispatcherPathTest, EveryPathCompletesOnceAndGivesEverythingBack) {
    const TPathRow& row = PathRows()[GetParam()];
    SCOPED_TRACE(row.name);
    const int32_t id = row.run(*this);
    ASSERT_GT(id, 0);
    // Waits for at least one completion, then for idleness, and only then asks for exactly one, so
    // a second completion on the way to idle would be caught.
    EXPECT_TRUE(WaitUntil([&] { return log.CompletionsOf(id) >= 1; }));
    ExpectIdle();
    EXPECT_EQ(log.CompletionsOf(id), 1u);
    const TVeyExecutionStatusRec status = log.StatusOf(id);
    if (row.code == 255) {
        EXPECT_TRUE(status.Success || status.ErrorCode == 4);
        return;
    }
    EXPECT_EQ(status.Success, row.success);
    EXPECT_EQ(status.ErrorCode, row.code);
    // Every path that ends in 4 reports the same class, whether the task was queued, running,
    // stopped by its job or waiting for a code.
    if (row.code == 4) {
        EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebAbortException"));
    }
    // A failure without a code has to explain itself through its message.
    if (row.code == 0 && !row.success) {
        EXPECT_FALSE(status.ErrorMessage.isEmpty());
    }
}

// The range excludes its end, so a row added to the table becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Paths, DispatcherPathTest,
                         ::testing::Range(0, static_cast<int>(PathRows().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gtest accepts only letters, digits and underscores in parameter
                             // names, so "cancel while queued" becomes "cancel_while_queued".
                             std::string name = PathRows()[info.param].name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Of the 25 hanging requests five run and 20 wait. Letting the manager go must complete both kinds
// with code 4.
TEST_F(DispatcherTest, ShutDownWithRunningAndQueuedWorkCompletesEachOnceAndLeavesNothing) {
    TMapperStage::Instance().Set(QStringLiteral("hang"), Hang());
    std::vector<int32_t> ids;
    for (int i = 0; i < 25; ++i)
        ids.push_back(UserInfo(QStringLiteral("hang")));
    ASSERT_TRUE(WaitUntil([] { return TMapperStage::Instance().running == 5; }));
    manager = nullptr;
    // Counted right after the manager is gone and compared with a second count 50 ms later; a late
    // event would make them differ.
    const size_t seen = [&] {
        std::lock_guard guard(log.lock);
        size_t n = 0;
        for (const auto& [id, list] : log.completions)
            n += list.size();
        return n;
    }();
    for (const int32_t id : ids) {
        EXPECT_EQ(log.CompletionsOf(id), 1u) << id;
        EXPECT_EQ(log.StatusOf(id).ErrorCode, 4);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard guard(log.lock);
    size_t after = 0;
    for (const auto& [id, list] : log.completions)
        after += list.size();
    EXPECT_EQ(after, seen) << "nothing fires after the manager is gone";
    EXPECT_EQ(TMapperStage::Instance().running, 0);
}

TEST_F(DispatcherTest, ManyMixedRequestsNeverRunMoreThanFiveAndEachCompletesOnce) {
    TMapperScript quick;
    quick.LatencyMs = 1;
    TMapperScript failing = quick;
    // For a blog list, code 16 still arrives at the complete event, so these requests get a
    // completion to wait for. Code 7 would go to the error event, which logs none.
    failing.Status = {false, 16, QStringLiteral("EJebHTTPError"), QStringLiteral("timeout")};
    TMapperStage::Instance().Set(QStringLiteral("quick"), quick);
    TMapperStage::Instance().Set(QStringLiteral("failing"), failing);
    // The fixed seed makes the draws repeatable: about two in three requests use the quick
    // account, and half are user info requests.
    std::mt19937 random(24);
    std::vector<int32_t> ids;
    for (int i = 0; i < 500; ++i) {
        const QString account = random() % 3 ? QStringLiteral("quick") : QStringLiteral("failing");
        const int32_t id = random() % 2 ? UserInfo(account) : BlogLists(account, 1000 + i % 50);
        // An id that is not positive stands for no task, so it is neither cancelled nor waited
        // for.
        if (id > 0)
            ids.push_back(id);
        // The chosen task may be long finished, so the result of the cancel is ignored.
        if (random() % 10 == 0 && !ids.empty())
            (void)manager->CancelTask(ids[random() % ids.size()], false);
    }
    // Keeps the case from passing with most of its 500 requests turned down.
    ASSERT_GT(ids.size(), 300u);
    for (const int32_t id : ids)
        ASSERT_TRUE(WaitUntil([&] { return log.CompletionsOf(id) >= 1; })) << id;
    ExpectIdle();
    for (const int32_t id : ids)
        EXPECT_EQ(log.CompletionsOf(id), 1u) << id;
    EXPECT_LE(TMapperStage::Instance().maxRunning, 5);
}

// ------------------------------------------------------------ blog lists

TEST_F(DispatcherTest, BlogListStatusesReachTheirOwnEvent) {
    struct TRow {
        uint8_t code;
        const char* event;  // nullptr: OnTaskError
        uint8_t reported;
    };
    // Codes 13 and 90 come out as 111, while the others keep their number and differ in the event
    // they reach. Code 7 reaches none of the three list events and ends as a task error.
    const TRow rows[] = {{13, "complete", 111}, {90, "complete", 111},
                         {16, "complete", 16},  {109, "loginfailed", 109},
                         {49, "special", 49},   {93, "special", 93},
                         {7, nullptr, 7}};
    int32_t accountID = 100;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.code);
        const QString account = QStringLiteral("code%1").arg(row.code);
        TMapperScript script;
        script.Status = {false, row.code, QStringLiteral("EClass%1").arg(row.code),
                         QStringLiteral("message %1").arg(row.code)};
        TMapperStage::Instance().Set(account, script);
        // The log is not cleared between rows, so the new error is found by comparing with the
        // count before the request.
        const size_t errorsBefore = log.ErrorCount();
        const int32_t id = BlogLists(account, ++accountID);
        if (!row.event) {
            ASSERT_TRUE(WaitUntil([&] { return log.ErrorCount() == errorsBefore + 1; }));
            ExpectIdle();
            EXPECT_EQ(log.CompletionsOf(id), 0u);
            std::lock_guard guard(log.lock);
            EXPECT_EQ(log.errors.back(), QStringLiteral("EClass7: message 7"));
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return log.CompletionsOf(id) == 1; }));
        ExpectIdle();
        // Taken after ExpectIdle, which needs the handlers to be free to log. From here the maps
        // are read directly, because StatusOf would lock again.
        std::lock_guard guard(log.lock);
        EXPECT_EQ(log.blogListEvents.back(), std::make_pair(QString::fromLatin1(row.event), id));
        EXPECT_EQ(log.completions[id].back().ErrorCode, row.reported);
        EXPECT_TRUE(
            std::any_of(log.actions[id].begin(), log.actions[id].end(),
                        [](const TVeyTaskActionRec& a) { return a.Action == VeyActionFinished; }));
    }
}

TEST_F(DispatcherTest, BlogListAddressesAreFixedUpFromTheRequest) {
    TVeyBlogManagerSettings settings = BlogManagerSettings();
    const TVeyBlogManagerSettings saved = settings;
    settings.BlogListFixupHost = QStringLiteral("http://blogs.example.net");
    SetBlogManagerSettings(settings);
    struct TRow {
        QStringList urls;
        QString requestURL;
        QStringList expected;
    };
    // In the first row an absolute first address leaves the list alone, even the bare "b". In the
    // second, relative names are joined to the request's scheme and host in lower case, without
    // doubling the slash of "/other". In the last two, a first address that is empty or equals the
    // configured host turns the whole list into the request's address.
    const TRow rows[] = {
        {{QStringLiteral("http://a.example.com/x"), QStringLiteral("b")},
         QStringLiteral("http://Host.Example/blog"),
         {QStringLiteral("http://a.example.com/x"), QStringLiteral("b")}},
        {{QStringLiteral("myblog"), QStringLiteral("/other")},
         QStringLiteral("HTTPS://Host.Example/blog"),
         {QStringLiteral("https://host.example/myblog"),
          QStringLiteral("https://host.example/other")}},
        {{QString(), QStringLiteral("x")},
         QStringLiteral("http://mine.example.org/home"),
         {QStringLiteral("http://mine.example.org/home"),
          QStringLiteral("http://mine.example.org/home")}},
        {{QStringLiteral("http://blogs.example.net"), QStringLiteral("y")},
         QStringLiteral("http://mine.example.org/two"),
         {QStringLiteral("http://mine.example.org/two"),
          QStringLiteral("http://mine.example.org/two")}},
    };
    int32_t accountID = 200;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.requestURL.toStdString());
        TMapperScript script;
        script.BlogURLs = row.urls;
        TMapperStage::Instance().Set(QStringLiteral("urls"), script);
        const int32_t id = BlogLists(QStringLiteral("urls"), ++accountID, row.requestURL);
        ASSERT_TRUE(WaitUntil([&] { return log.CompletionsOf(id) == 1; }));
        // The handler stores the list before it logs the completion, so after the wait the last
        // list belongs to this row.
        std::lock_guard guard(log.lock);
        QStringList got;
        for (const TVeyBlogListInfoRec& blog : log.blogLists.back().Blogs)
            got.append(blog.URL);
        EXPECT_EQ(got, row.expected);
    }
    SetBlogManagerSettings(saved);
}

TEST_F(DispatcherTest, VerificationAnswerReachesTheWaitingTaskOnly) {
    TMapperScript script;
    script.AskVerifyCode = true;
    TMapperStage::Instance().Set(QStringLiteral("captcha"), script);
    std::mutex lock;
    std::optional<TVeyVerifyCodeInfoRec> asked;
    manager->SetOnVerifyCode([&](TVeyVerifyCodeInfoRec& request, uint8_t& answer) {
        // Answering 4 defers the decision: the task stays waiting until SetVerifyCode brings an
        // answer for its request.
        answer = 4;
        std::lock_guard guard(lock);
        asked = request;
    });
    const int32_t id = BlogLists(QStringLiteral("captcha"), 300);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock);
        return asked.has_value();
    }));
    TKibVerifyCodeReturnInfoRec answer;
    {
        std::lock_guard guard(lock);
        answer.VerifyInfo = *asked;
    }
    answer.VerifyInfo.VerifyCode = QStringLiteral("x7k2");
    answer.Answer = 1;
    TKibVerifyCodeReturnInfoRec stranger = answer;
    // Off by one in the request id alone, so the answer fits no waiting task and must leave this
    // one waiting.
    stranger.VerifyInfo.Header.RequestID += 1;
    manager->SetVerifyCode(stranger);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(log.CompletionsOf(id), 0u) << "still waiting";
    manager->SetVerifyCode(answer);
    ASSERT_TRUE(WaitUntil([&] { return log.CompletionsOf(id) == 1; }));
    std::lock_guard guard(log.lock);
    const TVeyBlogListInfoRec& echo = log.blogLists.back().Blogs.back();
    // The scripted mapper returns what reached it as a blog: the answer 1 as its name and the code
    // as its id.
    EXPECT_EQ(echo.Name, QStringLiteral("1"));
    EXPECT_EQ(echo.BlogID, QStringLiteral("x7k2"));
    // The handler refers to locals of this case, so it is removed before they go out of scope.
    manager->SetOnVerifyCode({});
}

}  // namespace

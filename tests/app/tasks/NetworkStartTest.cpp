/*
 * Checks what the task manager tells the blog library when network tasks start and stop, and how
 * planning records held back at startup are handed over. The fixture joins a real options store to
 * a fake blog manager that records its calls; tests set options, intervals or records first, then
 * start the tasks and compare the recorded calls. Delays are shortened to milliseconds, and the
 * timer tests process events until the timer has stopped. The last test leaves the module alone
 * and reads proxy settings back from the store.
 */
#include "DatabaseTestStore.h"
#include "FakeBlogManager.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskBlogList.h"
#include "KibRoTaskManager.h"
#include "LannixProxyServerIntf.h"
#include "NoLibraryBinders.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

namespace {

// The module over a blog manager that keeps what it is told, with the
// options of a real store; the other libraries are left out.
class NetworkStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        const QString path = TDatabaseTestStore::CopyTo(dir_.path());
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        ASSERT_EQ(
            dmTavrickDB()->Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
            0);
        // The options are read from the store, so they follow the login, and they come before the
        // module, which already reports its schedule kinds when it is created.
        SetdmOptions(std::make_unique<TdmOptions>());
        dmOptions()->Initialize();
        blog_ = MakeInterfaced<TFakeBlogManager>();
        TKibRoTaskBinders binders = NoLibraryBinders();
        // Of all the libraries only the blog manager is supplied; the module receives the same
        // fake that the tests inspect through blog_.
        binders.BlogManager = [this](IPtr<IVeyBlogManager>& r) {
            r = IPtr<IVeyBlogManager>(blog_.get());
        };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
    }
    // The module goes first, as it still works with the fake manager and the libraries.
    void TearDown() override {
        module_.reset();
        blog_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    TVeyPlanningTaskInfoRec Plan(int32_t accountId) {
        TVeyPlanningTaskInfoRec plan;
        plan.AccountID = accountId;
        return plan;
    }

    QTemporaryDir dir_;
    IPtr<TFakeBlogManager> blog_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

TEST_F(NetworkStartTest, StartingTwiceStartsTheScheduleOnce) {
    module_->StartNetworkTasks();
    module_->StartNetworkTasks();
    // The second start is ignored because the module is already started.
    ASSERT_EQ(blog_->ScheduleCalls.size(), 1u);
    EXPECT_TRUE(blog_->ScheduleCalls[0].Active);
    EXPECT_EQ(blog_->ScheduleCalls[0].Seconds, 60);
    EXPECT_TRUE(module_->Started());
    EXPECT_TRUE(module_->timDelayStartupTask()->isActive());
    EXPECT_TRUE(module_->MicroBlogScheduleActive()) << "the accounts' automatic updates run";

    module_->StopNetworkTasks();
    EXPECT_FALSE(module_->Started());
    // Stopping reports an inactive schedule as the second call and clears the started state, so
    // the next start is a real one and makes the third call.
    ASSERT_EQ(blog_->ScheduleCalls.size(), 2u);
    EXPECT_FALSE(blog_->ScheduleCalls[1].Active);
    EXPECT_FALSE(module_->MicroBlogScheduleActive());
    module_->StartNetworkTasks();
    EXPECT_EQ(blog_->ScheduleCalls.size(), 3u);
}

struct TOptionsCase {
    bool AutoSync;
    bool SkipCaptcha;
    uint8_t Kinds;
};

// Adds a parameter to the shared fixture, so each case gets a new store and a new module.
class NetworkStartOptions : public NetworkStartTest,
                            public ::testing::WithParamInterface<TOptionsCase> {};

// Creation passes the alert counts alone; the comment downloads follow the
// option only once the network tasks start.
TEST_P(NetworkStartOptions, TheOptionsSetTheScheduleKindsAtStart) {
    const TOptionsCase c = GetParam();
    dmOptions()->SetBoolOption(QStringLiteral("POST_COM_AUTOSYNC"), c.AutoSync);
    dmOptions()->SetBoolOption(QStringLiteral("POST_COM_SKIPCAPTCHA"), c.SkipCaptcha);
    // The single call dates from the module's creation; changing the options afterwards causes
    // none by itself.
    ASSERT_EQ(blog_->KindsCalls, std::vector<uint8_t>{2});
    module_->StartNetworkTasks();
    // The kinds are sent again at each start tested here even if they are unchanged: without the
    // comment downloads the calls are 2 and 2, with them 2 and 3.
    EXPECT_EQ(blog_->KindsCalls, (std::vector<uint8_t>{2, c.Kinds}));
    EXPECT_EQ(module_->SkipCaptcha(), c.SkipCaptcha);
}

// The two switches are opposite in both cases, so mistaking one for the other would fail.
INSTANTIATE_TEST_SUITE_P(Options, NetworkStartOptions,
                         ::testing::Values(TOptionsCase{true, false, 3},
                                           TOptionsCase{false, true, 2}));

// One scaled second is 10 ms: the records go at 20, 25 and 30 "seconds".
TEST_F(NetworkStartTest, HeldBackPlanningGoesAfterTwentySecondsThenEveryFive) {
    // The first value is the wait before the first record, the second the gap between later ones.
    // Both are set before the start that uses them.
    module_->SetDelayStartupIntervals(200, 50);
    module_->PendingPlanningTasks() = {Plan(1), Plan(2), Plan(3)};
    // Started before the tasks, so the measured times cannot come out shorter than the timer's own
    // wait.
    blog_->Clock.start();
    module_->StartNetworkTasks();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !module_->timDelayStartupTask()->isActive(); }));
    ASSERT_EQ(blog_->PlanningCalls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(blog_->PlanningCalls[static_cast<size_t>(i)].AccountID, i + 1);
        // Only lower bounds, 200, 250 and 300 ms, are checked, because a busy machine may deliver
        // a tick late.
        EXPECT_GE(blog_->PlanningCalls[static_cast<size_t>(i)].ElapsedMs, 200 + 50 * i);
    }
    EXPECT_TRUE(module_->PendingPlanningTasks().empty());
}

TEST_F(NetworkStartTest, WithoutPlanningTheFirstTickStopsTheTimer) {
    module_->SetDelayStartupIntervals(50, 10);
    module_->StartNetworkTasks();
    // The timer begins with the first interval, 50, and not with the gap of 10.
    EXPECT_EQ(module_->timDelayStartupTask()->interval(), 50);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !module_->timDelayStartupTask()->isActive(); }));
    EXPECT_TRUE(blog_->PlanningCalls.empty());
}

// The count of handed-over records is never reset: records held back after
// the timer ended are not handed over by it, and nothing beyond them is read.
TEST_F(NetworkStartTest, RecordsHeldBackAfterTheTimerEndedAreNotHandedByIt) {
    module_->SetDelayStartupIntervals(20, 5);
    module_->PendingPlanningTasks() = {Plan(1)};
    module_->StartNetworkTasks();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !module_->timDelayStartupTask()->isActive(); }));
    module_->StopNetworkTasks();
    // One record was handed over before, so the count stands at 1. The new list also has one
    // record, the count is already at its end, and the first tick stops the timer with Plan(2)
    // still waiting.
    module_->PendingPlanningTasks() = {Plan(2)};
    module_->StartNetworkTasks();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !module_->timDelayStartupTask()->isActive(); }));
    ASSERT_EQ(blog_->PlanningCalls.size(), 1u);
    EXPECT_EQ(blog_->PlanningCalls[0].AccountID, 1);
}

}  // namespace

namespace {

// The proxy set-up reads each kind's stored choice through the store.
TEST_F(NetworkStartTest, ProxySettingsComeFromTheStoreByKind) {
    IPtr<IVeyDBTaskProxyServer> proxies;
    LannixRoot()->GetProxyServer(proxies.put());
    ASSERT_TRUE(proxies);
    TVeyProxyInfoRec stored;
    stored.Host = QStringLiteral("127.0.0.1");
    stored.Port = 3128;
    // Writes through the library's interface, while the loop below reads through the module's
    // function, so both have to agree on the stored form.
    proxies->SetHTTPSProxy(2, stored);
    struct TCase {
        uint8_t Kind;
        uint8_t Mode;
        QString Host;
    };
    // Kind 2 returns what was just stored. Kind 4 was given nothing here and has to yield mode 0
    // and no host, which shows that the kinds are kept apart.
    for (const TCase& c : {TCase{2, 2, QStringLiteral("127.0.0.1")}, TCase{4, 0, QString()}}) {
        uint8_t mode = 0;
        TVeyProxyInfoRec proxy;
        ReadProxySettings(c.Kind, mode, proxy);
        // Converted to int because a uint8_t would be printed as a character.
        EXPECT_EQ(mode, c.Mode) << int(c.Kind);
        EXPECT_EQ(proxy.Host, c.Host) << int(c.Kind);
    }
}

}  // namespace

/*
 * Checks the minute scheduler: when its first tick falls, which due tasks reach a client, what
 * happens when a client throws, and how the task list gives out row ids. Time comes from a clock
 * the test sets, so nothing waits for real minutes. A pass runs apart from the test's own flow, so
 * the tests call Tick and wait for the pass counter to rise before reading the results.
 */
#include "KibScheduler.h"
#include "MessageWindow.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <mutex>

namespace {

// A clock the test moves; read from the scheduler's thread.
struct TTestClock {
    // Atomic because the test stores a new time while the scheduler's thread may be reading it.
    std::atomic<double> now{EncodeDateTime(2026, 12, 17, 12, 0, 0)};
    TKibScheduler::TClock Get() {
        // The returned function points to this clock, so the clock has to outlive the scheduler
        // using it.
        return [this] { return now.load(); };
    }
};

// Events are processed while waiting, so work queued for this thread gets done. It gives up after
// 30000 ms and then returns false.
bool WaitFor(const std::function<bool()>& done) {
    return WaitWithMessages(
        [&](int slice) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, slice);
            return done();
        },
        30000);
}

TDateTime Minutes(int m) {
    return m / 1440.0;
}

TEST(Scheduler, FirstTickFallsOnTheNextFullMinute) {
    struct Case {
        int second;
        int interval;
    };
    // The time passed in also has 999 ms, which must be ignored: second 59 gives 1000, not 1, and
    // second 0 a whole 60000, not 0.
    for (const Case c : {Case{59, 1000}, Case{0, 60000}, Case{30, 30000}, Case{1, 59000}})
        EXPECT_EQ(TKibScheduler::FirstInterval(EncodeDateTime(2026, 1, 2, 3, 4, c.second, 999)),
                  c.interval)
            << c.second;
}

class SchedulerPass : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        scheduler = std::make_unique<TKibScheduler>(TKibScheduleStore{}, clock.Get(), false);
        client = std::make_unique<TKibSchedulerClient>(
            *scheduler, 0, [this](const TKibScheduleTaskInfoArray& tasks) {
                // Guards received, which the client's callback fills and the test reads through
                // Received.
                std::lock_guard guard(lock);
                QList<int32_t> ids;
                for (const TKibScheduleTaskInfoRec& t : tasks)
                    ids << t.TaskId;
                received << ids;
            });
    }
    void TearDown() override {
        // The client was built on a reference to the scheduler, so it goes first.
        client.reset();
        scheduler.reset();
    }
    // One tick, waited until its pass is over.
    void TickAndWait() {
        // Read before the tick; read afterwards, a quick pass could already be counted and the
        // wait would run out.
        const int before = scheduler->Passes();
        scheduler->Tick();
        ASSERT_TRUE(WaitFor([&] { return scheduler->Passes() > before; }));
    }
    QList<QList<int32_t>> Received() {
        std::lock_guard guard(lock);
        return received;
    }

    TTestClock clock;
    std::unique_ptr<TKibScheduler> scheduler;
    std::unique_ptr<TKibSchedulerClient> client;
    std::mutex lock;
    QList<QList<int32_t>> received;
};

TEST_F(SchedulerPass, NothingRunsBeforeReleaseAndOnlyDueJobsOfTypeZeroAreHandedOn) {
    const TDateTime now = clock.now.load();
    client->Add(1, 0, 0, now - Minutes(2));
    client->Add(2, 1, 0, now - Minutes(1));  // due, but of another type
    // Due exactly now, which already counts as due.
    client->Add(3, 0, 0, now);
    client->Add(4, 0, 0, now + Minutes(5));
    scheduler->Tick();
    scheduler->Tick();
    EXPECT_EQ(scheduler->Interval(), 60000);
    EXPECT_EQ(scheduler->Passes(), 0);

    scheduler->Release();
    TickAndWait();
    EXPECT_EQ(Received(), (QList<QList<int32_t>>{{1, 3}}));

    // Only a type-1 row due: the pass finds it, the clients hear nothing.
    client->Remove(1, 0);
    client->Remove(3, 0);
    TickAndWait();
    EXPECT_EQ(Received().size(), 1);

    // Six minutes on, past task 4's time at five minutes.
    clock.now = now + Minutes(6);
    TickAndWait();
    EXPECT_EQ(Received().back(), QList<int32_t>({4}));
}

TEST_F(SchedulerPass, AThrowingClientIsReportedAndLaterPassesStillRun) {
    QStringList shown;
    KibThreadException().SetReceiver([&](const QString& text) { shown << text; });
    int calls = 0;
    TKibSchedulerClient bad(*scheduler, 0, [&](const TKibScheduleTaskInfoArray&) {
        if (++calls == 1)
            throw Exception(QStringLiteral("boom"), QStringLiteral("EKibTest"));
        throw 42;  // not even an exception object
    });
    // The task is never removed, so it is due in all three passes and the throwing client is
    // called three times.
    client->Add(7, 0, 0, clock.now.load());
    scheduler->Release();
    TickAndWait();
    TickAndWait();
    TickAndWait();
    // Reports may arrive after their pass is counted, so they are waited for separately. Two are
    // enough: one for the exception object, one for the thrown number.
    ASSERT_TRUE(WaitFor([&] { return shown.size() >= 2; }));
    KibThreadException().SetReceiver({});
    EXPECT_EQ(shown[0], QStringLiteral("EKibTest: boom"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Exception: ")));
    EXPECT_EQ(calls, 3);
}

TEST(ScheduledTasks, SetRemoveAndLocalIds) {
    int32_t stored = 0;
    QList<int32_t> deleted;
    TKibScheduleStore store;
    store.Add = [&](const TKibScheduleTaskRec&) { return ++stored + 100; };
    store.Delete = [&](int32_t id, int16_t) { deleted << id; };
    TdmScheduledTask tasks(store, [] { return EncodeDateTime(2026, 1, 1); });
    const TDateTime at = EncodeDateTime(2026, 1, 2);
    tasks.SetTask({5, 0, NoDateTime, 1});  // unknown and no time: nothing
    EXPECT_EQ(tasks.Count(), 0);
    tasks.SetTask({5, 0, at, 1});
    EXPECT_EQ(tasks.RowId(5, 0), 101);
    // A last field of 0 keeps the task out of the store, so it gets a negative local id; the next
    // such task gets the number one below.
    tasks.SetTask({6, 0, at, 0});
    tasks.SetTask({7, 0, at, 0});
    const int32_t first = tasks.RowId(6, 0);
    EXPECT_LT(first, 0);
    EXPECT_EQ(tasks.RowId(7, 0), first - 1);
    tasks.SetTask({5, 0, NoDateTime, 1});  // known and no time: removed
    EXPECT_EQ(tasks.RowId(5, 0), 0);
    // The store is told the task id 5, not the row id 101.
    EXPECT_EQ(deleted, QList<int32_t>({5}));
    tasks.RemoveTask(99, 0);  // not there: nothing
    EXPECT_EQ(tasks.Count(), 2);
    TKibCategorizedScheduleTasksRec due;
    // The clock stands one day before the remaining tasks' time.
    EXPECT_FALSE(tasks.CollectDueTasks(due));
    EXPECT_TRUE(due.Tasks.isEmpty());
}

}  // namespace

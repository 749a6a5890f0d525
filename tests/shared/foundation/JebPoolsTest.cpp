#include "JebIntfThreadPool.h"
#include "JebThreadPool.h"

#include "../../support/TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the workers of one run saw, shared by the pool and its workers.
struct TRunLog {
    std::mutex mutex;
    std::vector<intptr_t> started;  // in hand-out order
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> ran{0};
    std::atomic<int> allDone{0};
    std::chrono::milliseconds work{5ms};

    void Run(intptr_t item) {
        {
            std::lock_guard lock(mutex);
            started.push_back(item);
        }
        const int now = ++running;
        int seen = maxRunning;
        while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(work);
        --running;
        ++ran;
    }
    std::vector<intptr_t> Started() {
        std::lock_guard lock(mutex);
        return started;
    }
};

// --- interface thread pool

class TTableWorker : public TJebIntfThread {
public:
    TRunLog* log = nullptr;
    intptr_t task = -1;

protected:
    void BeforeTask() override {}
    void PrepareTask() override {}
    void RunTask() override { log->Run(task); }
    void FinishTask() override {}
    void AbortTask() override {}
    void HandleError(const std::exception&) override {}
};

class TTablePool : public TJebIntfThreadPool {
public:
    explicit TTablePool(TRunLog& log) : log_(log) {
        SetThreadClass(IntfThreadClassOf<TTableWorker>());
    }
    ~TTablePool() override { StopAll(); }
    std::vector<int32_t> handedOut;  // written under the pools' lock

protected:
    void AssignTask(int32_t taskIndex, int32_t workerIndex) override {
        handedOut.push_back(taskIndex);
        auto* worker = static_cast<TTableWorker*>(GetThreads()[workerIndex].get());
        worker->log = &log_;
        worker->task = taskIndex;
    }
    void AllTasksDone() override { ++log_.allDone; }

private:
    TRunLog& log_;
};

TEST(JebIntfThreadPool, PoolNamesGiveKinds) {
    TRunLog log;
    IPtr<TTablePool> pool = MakeInterfaced<TTablePool>(log);
    EXPECT_EQ(pool->GetPoolName(), QStringLiteral("{DB672BAC-4D78-4027-97FB-5BBD28016671}"));
    EXPECT_EQ(pool->GetPoolKind(), -1);
    const std::pair<const char*, int> names[] = {{"GetTemplate", 1},
                                                 {"PingThreadPool", 2},
                                                 {"ImportPost", 3},
                                                 {"importpost", 3},
                                                 {"Other", 3}};
    for (const auto& [name, kind] : names) {
        pool->SetPoolName(QString::fromLatin1(name));
        EXPECT_EQ(pool->GetPoolKind(), kind) << name;
    }
}

TEST(JebIntfThreadPool, HandsTasksOutFromTheEndAndRetiresIdleWorkers) {
    TRunLog log;
    IPtr<TTablePool> pool = MakeInterfaced<TTablePool>(log);
    pool->SetPoolName(QStringLiteral("GetTemplate"));
    pool->SetThreadCount(5);
    pool->SetTaskCount(3);
    pool->Start();
    EXPECT_EQ(pool->GetThreads().size(), 3u) << "no more workers than tasks";
    ASSERT_TRUE(WaitUntil([&] { return pool->IsFinished(); }));
    EXPECT_EQ(pool->handedOut, (std::vector<int32_t>{2, 1, 0})) << "from the end of the table";
    EXPECT_EQ(log.ran, 3);
    EXPECT_EQ(log.allDone, 1);
    ASSERT_TRUE(
        WaitUntil([&] { return pool->GetTraceText().count(QStringLiteral(": Index")) == 3; }));
    for (const auto& worker : pool->GetThreads())
        EXPECT_EQ(worker, nullptr) << "retired workers leave their place empty";
    EXPECT_EQ(pool->GetRunningCount(), 0);
}

TEST(JebIntfThreadPool, OneWorkerRunsTheTableBackwards) {
    TRunLog log;
    log.work = 0ms;
    IPtr<TTablePool> pool = MakeInterfaced<TTablePool>(log);
    pool->SetPoolName(QStringLiteral("PingThreadPool"));
    pool->SetThreadCount(1);
    pool->SetTaskCount(5);
    pool->Start();
    ASSERT_TRUE(WaitUntil([&] { return pool->IsFinished(); }));
    EXPECT_EQ(log.Started(), (std::vector<intptr_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(log.maxRunning, 1);
}

TEST(JebIntfThreadPool, NoTasksFinishesAtOnce) {
    TRunLog log;
    IPtr<TTablePool> pool = MakeInterfaced<TTablePool>(log);
    pool->SetPoolName(QStringLiteral("ImportPost"));
    pool->SetThreadCount(3);
    pool->SetTaskCount(0);
    pool->Start();
    EXPECT_TRUE(pool->IsFinished());
    EXPECT_EQ(log.allDone, 1);
    EXPECT_TRUE(pool->GetThreads().empty());
    pool->StopAll();  // after the end: nothing happens
    EXPECT_EQ(log.allDone, 1);
}

TEST(JebIntfThreadPool, UnnamedPoolHasNoSource) {
    TRunLog log;
    IPtr<TTablePool> pool = MakeInterfaced<TTablePool>(log);
    pool->SetThreadCount(1);
    pool->SetTaskCount(1);
    try {
        pool->Start();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no source"));
    }
    EXPECT_EQ(log.ran, 0);
}

TEST(JebIntfThreadPool, StopAllStopsHandingOut) {
    TRunLog log;
    log.work = 20ms;
    IPtr<TTablePool> pool = MakeInterfaced<TTablePool>(log);
    pool->SetPoolName(QStringLiteral("ImportPost"));
    pool->SetThreadCount(2);
    pool->SetTaskCount(50);
    pool->Start();
    ASSERT_TRUE(WaitUntil([&] { return log.Started().size() >= 2; }));
    pool->StopAll();
    const size_t startedAtStop = log.Started().size();
    EXPECT_TRUE(pool->IsFinished());
    EXPECT_TRUE(pool->GetThreads().empty());
    pool = nullptr;  // waits for the running tasks
    // Beyond what had started, each of the two workers may be between taking
    // its task and logging it; nothing else is handed out.
    EXPECT_LE(log.Started().size(), startedAtStop + 2);
    EXPECT_EQ(log.ran, static_cast<int>(log.Started().size()));
}

// --- thread pool

class TItemWorker : public TJebThread {
public:
    TRunLog* log = nullptr;
    std::atomic<bool>* hold = nullptr;

    void StopWork() override {
        if (hold)
            *hold = false;
    }

protected:
    void DoWork() override {
        log->Run(GetItem());
        while (hold && *hold)
            std::this_thread::sleep_for(1ms);
    }
};

class TItemPool : public TJebThreadPool {
public:
    explicit TItemPool(TRunLog& log, std::atomic<bool>* hold = nullptr) : log_(log), hold_(hold) {
        SetThreadClass(ThreadClassOf<TItemWorker>());
        SetOnAllDone([this](TJebThreadPool*) { ++log_.allDone; });
        SetOnProgress([this](int32_t& total, int32_t& done) {
            ++progress;
            lastTotal = total;
        });
        SetOnStopping([this](TJebThreadPool*) { ++stopping; });
        SetOnStopped([this](TJebThreadPool*) { ++stopped; });
    }
    std::atomic<int> progress{0}, lastTotal{0}, stopping{0}, stopped{0};
    std::vector<intptr_t> handedOut;  // written under the pending list's lock

protected:
    void AssignWork(int32_t slot, intptr_t item) override {
        handedOut.push_back(item);
        auto* worker = static_cast<TItemWorker*>(GetThreads()[slot]);
        worker->log = &log_;
        worker->hold = hold_;
    }

private:
    TRunLog& log_;
    std::atomic<bool>* hold_;
};

TEST(JebThreadPool, RunsItemsFromTheEndWithAtMostMaxThreads) {
    TRunLog log;
    // Long enough that the second thread starts while the first still runs,
    // also under the sanitizer on a busy machine.
    log.work = 100ms;
    IPtr<TItemPool> pool = MakeInterfaced<TItemPool>(log);
    for (intptr_t i = 0; i < 5; ++i)
        pool->GetPendingList().Add(i * 10);
    pool->SetMaxThreads(2);
    pool->Execute();
    ASSERT_TRUE(WaitUntil([&] { return log.allDone == 1; }));
    EXPECT_EQ(log.Started().size(), 5u);
    EXPECT_EQ(pool->handedOut, (std::vector<intptr_t>{40, 30, 20, 10, 0}));
    EXPECT_EQ(log.maxRunning, 2);
    EXPECT_EQ(pool->progress, 5);
    EXPECT_EQ(pool->lastTotal, 5);
    EXPECT_TRUE(pool->IsFinished());
    EXPECT_EQ(pool->stopped, 0);
}

TEST(JebThreadPool, SizesAndEmptyRuns) {
    {
        TRunLog log;
        IPtr<TItemPool> pool = MakeInterfaced<TItemPool>(log);
        pool->GetPendingList().Add(7);
        pool->SetMaxThreads(3);
        pool->Execute();
        EXPECT_EQ(pool->GetMaxThreads(), 1) << "lowered to the item count";
        ASSERT_TRUE(WaitUntil([&] { return log.allDone == 1; }));
        EXPECT_EQ(log.Started(), std::vector<intptr_t>{7});
    }
    {
        TRunLog log;
        IPtr<TItemPool> pool = MakeInterfaced<TItemPool>(log);
        pool->GetPendingList().Add(7);
        pool->SetMaxThreads(0);
        pool->Execute();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(log.ran, 0) << "no workers at all";
        EXPECT_EQ(log.allDone, 0);
    }
    {
        TRunLog log;
        IPtr<TItemPool> pool = MakeInterfaced<TItemPool>(log);
        pool->SetMaxThreads(2);
        pool->Execute();
        EXPECT_EQ(log.allDone, 1) << "an empty pool still reports that all is done";
        EXPECT_TRUE(pool->IsFinished());
    }
}

TEST(JebThreadPool, TerminateAllStartsNothingMoreAndReportsTheStop) {
    TRunLog log;
    std::atomic<bool> hold{true};
    IPtr<TItemPool> pool = MakeInterfaced<TItemPool>(log, &hold);
    for (intptr_t i = 0; i < 6; ++i)
        pool->GetPendingList().Add(i);
    pool->SetMaxThreads(2);
    pool->Execute();
    ASSERT_TRUE(WaitUntil([&] { return log.ran == 2; }));  // both now hold
    pool->TerminateAll();                                  // StopWork releases the held workers
    ASSERT_TRUE(WaitUntil([&] { return pool->stopped == 1; }));
    EXPECT_EQ(log.ran, 2);
    EXPECT_EQ(pool->stopping, 1);
    EXPECT_EQ(log.allDone, 0);
    EXPECT_EQ(pool->GetPendingList().Count(), 4);
}

}  // namespace

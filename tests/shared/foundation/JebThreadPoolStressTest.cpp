// Many short runs of the thread pool: every run ends, every handed-out item
// reports exactly once, and a pool destroyed mid-run waits for its workers.
#include "JebThreadPool.h"

#include "../../support/TestWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

struct TTally {
    explicit TTally(int items) : ran(items), reported(items), assigned(items) {}
    std::vector<std::atomic<int>> ran;
    std::vector<std::atomic<int>> reported;
    std::vector<std::atomic<int>> assigned;
    std::atomic<int> allDone{0};
    TEvent ended{QStringLiteral("stress"), true, false};
    std::atomic<int> stopped{0};
};

class TCountingWorker : public TJebThread {
public:
    TTally* tally = nullptr;

protected:
    void DoWork() override { ++tally->ran[GetItem()]; }
};

class TCountingPool : public TJebThreadPool {
public:
    explicit TCountingPool(TTally& tally) : tally_(tally) {
        SetThreadClass(ThreadClassOf<TCountingWorker>());
        SetOnAllDone([this](TJebThreadPool*) {
            ++tally_.allDone;
            tally_.ended.SetEvent();
        });
        SetOnStopped([this](TJebThreadPool*) { ++tally_.stopped; });
    }
    // Workers call back into this class: they stop before it goes.
    ~TCountingPool() override { StopAndWait(); }

protected:
    void AssignWork(int32_t slot, intptr_t item) override {
        ++tally_.assigned[item];
        static_cast<TCountingWorker*>(GetThreads()[slot])->tally = &tally_;
    }
    void WorkerFinished(TJebThread* worker) override {
        ++tally_.reported[worker->GetItem()];
        TJebThreadPool::WorkerFinished(worker);
    }

private:
    TTally& tally_;
};

std::unique_ptr<TCountingPool> StartedPool(TTally& tally, int workers, int items) {
    auto pool = std::make_unique<TCountingPool>(tally);
    for (intptr_t i = 0; i < items; ++i)
        pool->GetPendingList().Add(i);
    pool->SetMaxThreads(workers);
    pool->Execute();
    return pool;
}

TEST(JebThreadPoolStress, EveryRunEndsAndEveryItemReportsOnce) {
    for (const int workers : {1, 2, 8}) {
        const int items = workers + 1;
        for (int round = 0; round < 150; ++round) {
            TTally tally(items);
            {
                const std::unique_ptr<TCountingPool> pool = StartedPool(tally, workers, items);
                ASSERT_TRUE(tally.ended.WaitFor(kTestWaitLimit.count()))
                    << workers << " workers, round " << round;
                EXPECT_TRUE(pool->IsFinished());
            }
            EXPECT_EQ(tally.allDone, 1);
            EXPECT_EQ(tally.stopped, 0);
            for (int i = 0; i < items; ++i) {
                ASSERT_EQ(tally.ran[i], 1) << "item " << i << ", " << workers << " workers";
                ASSERT_EQ(tally.reported[i], 1) << "item " << i << ", " << workers << " workers";
            }
        }
    }
}

TEST(JebThreadPoolStress, DestroyedWhileItemsRunEndsAndEachStartedItemReportsOnce) {
    for (const int workers : {1, 2, 8}) {
        const int items = workers * 2;
        for (int round = 0; round < 100; ++round) {
            TTally tally(items);
            StartedPool(tally, workers, items).reset();
            // The destructor has returned: whatever was handed out has reported.
            EXPECT_LE(tally.allDone + tally.stopped, 1);
            for (int i = 0; i < items; ++i) {
                ASSERT_LE(tally.ran[i], 1) << "item " << i;
                ASSERT_EQ(tally.reported[i].load(), tally.assigned[i].load())
                    << "item " << i << ", " << workers << " workers, round " << round;
            }
        }
    }
}

}  // namespace

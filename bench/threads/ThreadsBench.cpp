// Items per second through the work queue and the two pools.
#include "JebIntfThreadPool.h"
#include "JebSyncObjs.h"
#include "JebThreadPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

struct TItem : TObject {};

// One producer thread, one consumer running the owners' loop; the consumer
// gives each slot back at once, so the queue itself is what is measured.
void BM_WorkQueue(benchmark::State& state) {
    const int slotCount = static_cast<int>(state.range(0));
    constexpr int kBatch = 20000;
    TCriticalSection lock;
    TVeyMutiInQueue queue(QStringLiteral("BenchEvent"), QStringLiteral("BenchSemaphore"), slotCount,
                          lock);
    for (auto _ : state) {
        std::thread producer([&] {
            for (int i = 0; i < kBatch; ++i)
                queue.PushFront(std::make_unique<TItem>());
        });
        int taken = 0;
        while (taken < kBatch) {
            if (!queue.WaitForItem() || queue.ResetIfEmpty())
                continue;
            std::unique_ptr<TObject> item = queue.Pop();
            if (!item)
                continue;
            TVeySlotGuard slot(queue);
            ++taken;
        }
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_WorkQueue)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

// The same, with the taken items run by worker threads that give the slot
// back, as the task threads do; each worker has its own hand-off queue.
void BM_WorkQueueToWorkers(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    constexpr int kBatch = 20000;
    TCriticalSection lock;
    TVeyMutiInQueue queue(QStringLiteral("BenchEvent"), QStringLiteral("BenchSemaphore"), workers,
                          lock);
    std::vector<std::unique_ptr<TVeyQueue>> handOffs;
    for (int w = 0; w < workers; ++w)
        handOffs.push_back(std::make_unique<TVeyQueue>(QStringLiteral("BenchHandOff")));
    std::atomic<bool> stop{false};
    std::atomic<int> exited{0};
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back([&, handOff = handOffs[w].get()] {
            while (!stop) {
                handOff->WaitForItem();
                if (TObject* item = handOff->Pop()) {
                    delete item;
                    queue.ReleaseSlot();
                }
            }
            ++exited;
        });
    for (auto _ : state) {
        std::thread producer([&] {
            for (int i = 0; i < kBatch; ++i)
                queue.PushFront(std::make_unique<TItem>());
        });
        int taken = 0;
        while (taken < kBatch) {
            if (!queue.WaitForItem() || queue.ResetIfEmpty())
                continue;
            std::unique_ptr<TObject> item = queue.Pop();
            if (!item)
                continue;
            handOffs[taken % workers]->Push(item.release());
            ++taken;
        }
        producer.join();
    }
    stop = true;
    while (exited < workers) {
        for (auto& handOff : handOffs)
            handOff->SetEvent();
        std::this_thread::yield();
    }
    for (auto& t : pool)
        t.join();
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_WorkQueueToWorkers)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

class TBenchIntfWorker : public TJebIntfThread {
protected:
    void BeforeTask() override {}
    void PrepareTask() override {}
    void RunTask() override {}
    void FinishTask() override {}
    void AbortTask() override {}
    void HandleError(const std::exception&) override {}
};

class TBenchIntfPool : public TJebIntfThreadPool {
public:
    TEvent done{QStringLiteral("BenchDone"), true, false};

protected:
    void AssignTask(int32_t, int32_t) override {}
    void AllTasksDone() override { done.SetEvent(); }
};

void BM_IntfThreadPool(benchmark::State& state) {
    constexpr int kTasks = 5000;
    for (auto _ : state) {
        IPtr<TBenchIntfPool> pool = MakeInterfaced<TBenchIntfPool>();
        pool->SetPoolName(QStringLiteral("GetTemplate"));
        pool->SetThreadClass(IntfThreadClassOf<TBenchIntfWorker>());
        pool->SetThreadCount(static_cast<int32_t>(state.range(0)));
        pool->SetTaskCount(kTasks);
        pool->Start();
        (void)pool->done.WaitFor(INFINITE);
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_IntfThreadPool)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

class TBenchWorker : public TJebThread {
protected:
    void DoWork() override {}
};

class TBenchPool : public TJebThreadPool {
protected:
    void AssignWork(int32_t, intptr_t) override {}
};

// One short-lived thread per item: thread start-up is the cost.
void BM_ThreadPool(benchmark::State& state) {
    constexpr int kItems = 500;
    for (auto _ : state) {
        IPtr<TBenchPool> pool = MakeInterfaced<TBenchPool>();
        TEvent done(QStringLiteral("BenchDone"), true, false);
        pool->SetOnAllDone([&](TJebThreadPool*) { done.SetEvent(); });
        pool->SetThreadClass(ThreadClassOf<TBenchWorker>());
        pool->SetMaxThreads(static_cast<int32_t>(state.range(0)));
        for (int i = 0; i < kItems; ++i)
            pool->GetPendingList().Add(i);
        pool->Execute();
        (void)done.WaitFor(INFINITE);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ThreadPool)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

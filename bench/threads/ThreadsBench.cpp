// Items per second through the work queue and the two pools. The floor of
// the work queue is a plain queue of a mutex and a condition variable doing
// the same hand-over.
#include "BenchFloor.h"
#include "JebIntfThreadPool.h"
#include "JebSyncObjs.h"
#include "JebThreadPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>

namespace {

// Carries nothing; it derives from TObject because the queues hold TObject pointers.
struct TItem : TObject {};

// One producer thread, one consumer running the owners' loop; the consumer
// gives each slot back at once, so the queue itself is what is measured.
void BM_WorkQueue(benchmark::State& state) {
    const int slotCount = static_cast<int>(state.range(0));
    // Large enough that starting the producer thread once per iteration is spread over 20000
    // items.
    constexpr int kBatch = 20000;
    // Declared before the queue that is built with it, so it is destroyed after it.
    TCriticalSection lock;
    TVeyMutiInQueue queue(QStringLiteral("BenchEvent"), QStringLiteral("BenchSemaphore"), slotCount,
                          lock);
    for (auto _ : state) {
        std::thread producer([&] {
            for (int i = 0; i < kBatch; ++i)
                queue.PushFront(std::make_unique<TItem>());
        });
        int taken = 0;
        // Counts items and not wake-ups: a wait that fails, a queue found empty or a null from Pop
        // goes round again without raising taken.
        while (taken < kBatch) {
            if (!queue.WaitForItem() || queue.ResetIfEmpty())
                continue;
            std::unique_ptr<TObject> item = queue.Pop();
            if (!item)
                continue;
            // Declared after item, so it is destroyed first: the slot is given back before the
            // item is deleted, and both happen before the next wait.
            TVeySlotGuard slot(queue);
            ++taken;
        }
        // All items are taken by now, so the join is short and the next iteration starts with no
        // producer left over.
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_WorkQueue)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

// A plain queue: a mutex, a condition variable and a deque; the slots are a
// counting semaphore.
class TPlainQueue {
public:
    void Push(std::unique_ptr<TObject> item) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        // Notified after the lock is released, so the woken taker doesn't run straight into a
        // mutex that is still held.
        ready_.notify_one();
    }
    // Null once stopped.
    std::unique_ptr<TObject> Take() {
        std::unique_lock lock(mutex_);
        // The condition is tested under the lock before sleeping and after each wake-up, which
        // covers an item pushed earlier as well as a spurious wake-up.
        ready_.wait(lock, [this] { return stopped_ || !items_.empty(); });
        // Stopping wins over waiting items: whatever is still queued is not handed out and is
        // destroyed with the deque.
        if (stopped_)
            return nullptr;
        std::unique_ptr<TObject> item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    // The flag is set under the mutex, so a taker can't test it, miss the change and then sleep
    // through the notification. Every waiter is woken, since the flag concerns them all.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::unique_ptr<TObject>> items_;
    bool stopped_ = false;
};

using TSlots = std::counting_semaphore<64>;

void BM_WorkQueueFloor(benchmark::State& state) {
    constexpr int kBatch = 20000;
    TPlainQueue queue;
    // The starting count must lie between 0 and the 64 that TSlots allows; the arguments used are
    // 1, 2 and 8.
    TSlots permits(static_cast<std::ptrdiff_t>(state.range(0)));
    for (auto _ : state) {
        std::thread producer([&] {
            for (int i = 0; i < kBatch; ++i)
                queue.Push(std::make_unique<TItem>());
        });
        for (int taken = 0; taken < kBatch; ++taken) {
            // Acquire and release happen on the same thread within one round, so with at least one
            // permit this never blocks; it only adds the cost of the slot handling.
            permits.acquire();
            std::unique_ptr<TObject> item = queue.Take();
            permits.release();
        }
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetLabel("mutex and condition variable queue");
}
BENCHMARK(BM_WorkQueueFloor)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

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
    // The queue pointer is captured by value while w still has this thread's number; reading w
    // later through the reference would give another index.
    for (int w = 0; w < workers; ++w)
        pool.emplace_back([&, handOff = handOffs[w].get()] {
            while (!stop) {
                // May come back with nothing to pop, as it does on the signals sent at shutdown;
                // then the loop just tests stop again.
                handOff->WaitForItem();
                if (TObject* item = handOff->Pop()) {
                    // Pop hands over a raw pointer here, so the worker deletes the item itself and
                    // only then frees the slot for the loop that takes from the main queue.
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
            // Round robin: with two workers, items 0, 1, 2 go to queues 0, 1, 0. The release
            // passes ownership on to the worker that pops the item.
            handOffs[taken % workers]->Push(item.release());
            ++taken;
        }
        producer.join();
    }
    stop = true;
    // One signal each would not do: a worker may have read stop as false just before it changed
    // and enter its wait afterwards. The events are set again and again until every worker has
    // counted itself out.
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

void BM_WorkQueueToWorkersFloor(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    constexpr int kBatch = 20000;
    TPlainQueue queue;
    // One permit per worker: acquired before an item is taken and released after it is destroyed,
    // so no more than that many items are between the two points.
    TSlots permits(workers);
    std::vector<std::unique_ptr<TPlainQueue>> handOffs;
    for (int w = 0; w < workers; ++w)
        handOffs.push_back(std::make_unique<TPlainQueue>());
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back([&, handOff = handOffs[w].get()] {
            // Ends on the null that Take returns after Stop, so no separate flag or repeated
            // wake-up is needed here.
            while (std::unique_ptr<TObject> item = handOff->Take()) {
                item.reset();
                permits.release();
            }
        });
    for (auto _ : state) {
        std::thread producer([&] {
            for (int i = 0; i < kBatch; ++i)
                queue.Push(std::make_unique<TItem>());
        });
        for (int taken = 0; taken < kBatch; ++taken) {
            permits.acquire();
            handOffs[taken % workers]->Push(queue.Take());
        }
        producer.join();
    }
    // Must come before the joins: a worker sleeping in Take leaves only once its own queue is
    // stopped.
    for (auto& handOff : handOffs)
        handOff->Stop();
    for (auto& t : pool)
        t.join();
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetLabel("mutex and condition variable queues");
}
BENCHMARK(BM_WorkQueueToWorkersFloor)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

// Each step of a task is empty, so what is timed is the pool's own work of handing out and
// finishing tasks.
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
    // Public because the benchmark waits on it from outside; AllTasksDone sets it from within the
    // pool.
    TEvent done{QStringLiteral("BenchDone"), true, false};

protected:
    void AssignTask(int32_t, int32_t) override {}
    void AllTasksDone() override { done.SetEvent(); }
};

void BM_IntfThreadPool(benchmark::State& state) {
    constexpr int kTasks = 5000;
    for (auto _ : state) {
        // A new pool each iteration, so creating it and starting its threads is part of the time,
        // spread over 5000 tasks. Thread class, thread count and task count are all set before
        // Start.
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
    // A tenth of the tasks given to the other pool, since an item here costs a whole thread.
    constexpr int kItems = 500;
    for (auto _ : state) {
        IPtr<TBenchPool> pool = MakeInterfaced<TBenchPool>();
        TEvent done(QStringLiteral("BenchDone"), true, false);
        // Set before Execute, because the items do nothing and the pool could be finished before a
        // later line ran; the wait below has no time limit.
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

int main(int argc, char** argv) {
    return RunBenchmarksWithFloors(argc, argv);
}

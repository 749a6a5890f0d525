#include "Exception.h"
#include "JebSyncObjs.h"

#include "../../support/TestWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct TTask : TObject {
    explicit TTask(int code, std::atomic<int>* freed = nullptr) : code(code), freed(freed) {}
    ~TTask() override {
        if (freed)
            ++*freed;
    }
    int code;
    std::atomic<int>* freed;
};

int CodeOf(const std::unique_ptr<TObject>& item) {
    return item ? static_cast<TTask*>(item.get())->code : -1;
}

class TCodeQueue : public TVeyMutiInQueue {
public:
    using TVeyMutiInQueue::TVeyMutiInQueue;
    int wanted = 0;
    bool Accepts(TObject* item) override { return static_cast<TTask*>(item)->code == wanted; }
};

struct QueueTest : ::testing::Test {
    std::atomic<int> freed{0};
    TCriticalSection lock;
    TCodeQueue queue{QStringLiteral("BlogManagerEventName1"),
                     QStringLiteral("BlogManagerSemaphoreName1"), 2, lock};
};

TEST_F(QueueTest, NormalWorkAtTheHeadUrgentWorkAtTheTail) {
    queue.PushFront(std::make_unique<TTask>('A'));
    queue.PushFront(std::make_unique<TTask>('B'));
    queue.PushBack(std::make_unique<TTask>('U'));
    EXPECT_EQ(CodeOf(queue.Pop()), 'U');
    EXPECT_EQ(CodeOf(queue.Pop()), 'A');
    queue.ReleaseSlot();
    EXPECT_EQ(CodeOf(queue.Pop()), 'B');
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(QueueTest, PopOnAnEmptyQueueTakesNoSlot) {
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.GetFreeSlots(), 2);
    EXPECT_TRUE(queue.ResetIfEmpty());
    // The event is reset, so a consumer would wait.
    queue.PushFront(std::make_unique<TTask>(1));
    EXPECT_TRUE(queue.WaitForItem());
    EXPECT_EQ(CodeOf(queue.Pop()), 1);
    EXPECT_EQ(queue.GetFreeSlots(), 1);
}

TEST_F(QueueTest, SurplusReleaseChangesNothingButSignals) {
    queue.ResetEvent();
    queue.ReleaseSlot(QStringLiteral("Task"));
    EXPECT_EQ(queue.GetFreeSlots(), 2);
    EXPECT_TRUE(queue.WaitForItem()) << "the release signalled the event";
}

TEST_F(QueueTest, TakeAcceptedScansFromTheTailAndTakesNoSlot) {
    queue.PushFront(std::make_unique<TTask>(1));
    queue.PushFront(std::make_unique<TTask>(2));
    queue.PushFront(std::make_unique<TTask>(1));
    queue.wanted = 9;
    EXPECT_EQ(queue.TakeAccepted(), nullptr);
    EXPECT_EQ(queue.Count(), 3);
    queue.wanted = 1;
    TObject* tail = queue.GetItem(2);
    std::unique_ptr<TObject> taken = queue.TakeAccepted();
    EXPECT_EQ(taken.get(), tail);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.GetFreeSlots(), 2);
}

TEST_F(QueueTest, ItemsByIndexAndDelete) {
    queue.PushBack(std::make_unique<TTask>(10, &freed));
    queue.PushBack(std::make_unique<TTask>(11, &freed));
    EXPECT_EQ(queue.GetItem(2), nullptr);
    EXPECT_EQ(queue.GetItem(-1), nullptr);
    EXPECT_TRUE(queue.IsFull());
    queue.Delete(0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(static_cast<TTask*>(queue.GetItem(0))->code, 11);
    queue.Delete(5);
    EXPECT_EQ(queue.Count(), 1);
}

TEST(VeyMutiInQueue, DestroyingFreesQueuedItemsWithoutBlocking) {
    std::atomic<int> freed{0};
    TCriticalSection lock;
    {
        TVeyMutiInQueue queue(QStringLiteral("e"), QStringLiteral("s"), 1, lock);
        (void)queue.Pop();
        queue.PushFront(std::make_unique<TTask>(1, &freed));
        std::unique_ptr<TObject> running = queue.Pop();  // holds the only slot
        queue.PushFront(std::make_unique<TTask>(2, &freed));
        queue.PushFront(std::make_unique<TTask>(3, &freed));
    }
    EXPECT_EQ(freed, 3);
}

TEST(VeyMutiInQueue, BadSlotCountIsASystemError) {
    TCriticalSection lock;
    EXPECT_THROW(TVeyMutiInQueue(QStringLiteral("e"), QStringLiteral("s"), 0, lock), EOSError);
}

// The owners' consumer loop, with task threads that hold their slot through
// a guard; measures how many run at once.
struct TConsumerRun {
    int maxSeen = 0;
    int finished = 0;
};

TConsumerRun RunConsumer(int slotCount, int tasks, std::chrono::milliseconds work) {
    TCriticalSection lock;
    TVeyMutiInQueue queue(QStringLiteral("e"), QStringLiteral("s"), slotCount, lock);
    for (int i = 0; i < tasks; ++i)
        queue.PushFront(std::make_unique<TTask>(i));
    std::atomic<int> running{0}, maxSeen{0}, finished{0};
    std::vector<std::thread> workers;
    while (static_cast<int>(workers.size()) < tasks) {
        if (!queue.WaitForItem())
            continue;
        if (queue.ResetIfEmpty())
            continue;
        std::unique_ptr<TObject> item = queue.Pop();
        if (!item)
            continue;
        workers.emplace_back([&, slot = TVeySlotGuard(queue), item = std::move(item)]() mutable {
            const int now = ++running;
            int seen = maxSeen;
            while (now > seen && !maxSeen.compare_exchange_weak(seen, now)) {
            }
            // Holds the slot until every slot has been busy at once, so that
            // a slow machine cannot hide a queue that hands out too few.
            (void)WaitUntil([&] { return maxSeen >= std::min(slotCount, tasks); });
            std::this_thread::sleep_for(work);
            --running;
            ++finished;
            slot.Release(QStringLiteral("Task"));
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(queue.GetFreeSlots(), slotCount);
    return {maxSeen.load(), finished.load()};
}

TEST(VeyMutiInQueue, NeverRunsMoreTasksThanSlots) {
    struct Case {
        int slotCount;
        int tasks;
    };
    for (const Case c : {Case{2, 3}, Case{3, 20}, Case{5, 30}}) {
        const TConsumerRun run = RunConsumer(c.slotCount, c.tasks, 10ms);
        EXPECT_EQ(run.finished, c.tasks) << c.slotCount;
        EXPECT_EQ(run.maxSeen, c.slotCount) << c.slotCount;
    }
}

TEST(VeyMutiInQueue, ThirdTaskWaitsInPopForAReleasedSlot) {
    TCriticalSection lock;
    TVeyMutiInQueue queue(QStringLiteral("e"), QStringLiteral("s"), 2, lock);
    for (int i = 0; i < 3; ++i)
        queue.PushFront(std::make_unique<TTask>(i));
    auto first = queue.Pop();
    auto second = queue.Pop();
    EXPECT_EQ(queue.GetFreeSlots(), 0);
    std::atomic<bool> gotThird{false};
    std::thread consumer([&] {
        auto third = queue.Pop();
        gotThird = third != nullptr;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(gotThird);
    EXPECT_EQ(queue.Count(), 1) << "a take waiting for its slot leaves the item queued";
    queue.ReleaseSlot();
    consumer.join();
    EXPECT_TRUE(gotThird);
    EXPECT_EQ(queue.GetFreeSlots(), 0);
}

TEST(VeySlotGuard, GivesTheSlotBackOnceOnEveryPath) {
    TCriticalSection lock;
    TVeyMutiInQueue queue(QStringLiteral("e"), QStringLiteral("s"), 3, lock);
    for (int i = 0; i < 3; ++i)
        queue.PushFront(std::make_unique<TTask>(i));
    for (int i = 0; i < 3; ++i)
        (void)queue.Pop();
    {
        TVeySlotGuard a(queue);
        TVeySlotGuard b(queue);
        a.Release();
        a.Release();
        EXPECT_EQ(queue.GetFreeSlots(), 1) << "a second release of one guard does nothing";
        TVeySlotGuard moved = std::move(b);
        EXPECT_FALSE(b.Holds());
        try {
            TVeySlotGuard c(queue);
            throw std::runtime_error("task failed to start");
        } catch (const std::exception&) {
        }
        EXPECT_EQ(queue.GetFreeSlots(), 2);
    }
    EXPECT_EQ(queue.GetFreeSlots(), 3);
}

TEST(VeyQueue, PushAtTheHeadPopAtTheTailWithoutOwning) {
    TVeyQueue queue(QStringLiteral("q"));
    TTask a(1), b(2);
    EXPECT_EQ(queue.Pop(), nullptr);
    queue.Push(&a);
    queue.Push(&b);
    EXPECT_EQ(queue.Peek(), &a);
    EXPECT_EQ(queue.Pop(), &a);
    EXPECT_EQ(queue.Pop(), &b);
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push(&a);
    queue.Clear();  // frees nothing: a is on the stack
    EXPECT_TRUE(queue.IsEmpty());
}

// A take that waits for a slot, on its own thread; Finished() tells when it
// has returned.
struct TWaitingTake {
    explicit TWaitingTake(TVeyMutiInQueue& queue, TVeyMutiInQueue::TStopQuery stopped = {})
        : thread([this, &queue, stopped] {
              taken = queue.Pop(stopped) != nullptr;
              done.SetEvent();
          }) {}
    ~TWaitingTake() { thread.join(); }
    bool Finished() { return done.WaitFor(10000); }
    TJebEvent done{QStringLiteral("done"), true};
    std::atomic<bool> taken{false};
    std::thread thread;
};

TEST(VeyMutiInQueue, AWaitingTakeEndsWithoutAnItem) {
    struct Case {
        const char* name;
        std::function<void(TVeyMutiInQueue&, std::atomic<bool>&)> end;
        int queuedAfter;
    };
    const Case cases[] = {
        {"the queue closes", [](TVeyMutiInQueue& q, std::atomic<bool>&) { q.Close(); }, 1},
        {"the consumer is told to stop",
         [](TVeyMutiInQueue& q, std::atomic<bool>& stop) {
             stop = true;
             q.WakeWaiters();
         },
         1},
        {"a cancel removes the item and a slot comes free",
         [](TVeyMutiInQueue& q, std::atomic<bool>&) {
             (void)q.ExtractIf([](TObject*) { return true; });
             q.ReleaseSlot();
         },
         0},
    };
    for (const Case& c : cases) {
        TCriticalSection lock;
        TVeyMutiInQueue queue(QStringLiteral("e"), QStringLiteral("s"), 1, lock);
        queue.PushFront(std::make_unique<TTask>(1));
        queue.PushFront(std::make_unique<TTask>(2));
        auto running = queue.Pop();
        std::atomic<bool> stop{false};
        {
            TWaitingTake take(queue, [&stop] { return stop.load(); });
            std::this_thread::sleep_for(20ms);
            c.end(queue, stop);
            ASSERT_TRUE(take.Finished()) << c.name;
            EXPECT_FALSE(take.taken) << c.name;
        }
        EXPECT_EQ(queue.Count(), c.queuedAfter) << c.name;
        EXPECT_EQ(queue.GetFreeSlots(), c.queuedAfter == 0 ? 1 : 0)
            << c.name << ": a take that got nothing holds no slot";
    }
}

TEST(VeyMutiInQueue, DestroyingEndsATakeThatWaitsForASlot) {
    std::atomic<int> freed{0};
    TCriticalSection lock;
    auto queue =
        std::make_unique<TVeyMutiInQueue>(QStringLiteral("e"), QStringLiteral("s"), 1, lock);
    queue->PushFront(std::make_unique<TTask>(1, &freed));
    queue->PushFront(std::make_unique<TTask>(2, &freed));
    auto running = queue->Pop();
    TJebEvent done(QStringLiteral("done"), true);
    done.ResetEvent();
    std::thread consumer([&, raw = queue.get()] {
        auto item = raw->Pop();
        EXPECT_EQ(item, nullptr);
        done.SetEvent();
    });
    std::this_thread::sleep_for(20ms);
    std::thread destroyer([&] { queue.reset(); });
    EXPECT_TRUE(done.WaitFor(10000));
    consumer.join();
    destroyer.join();
    EXPECT_EQ(freed, 1) << "the item that waited was freed with the queue";
}

TEST_F(QueueTest, ExtractIfRemovesTailFirstAndTakesNoSlot) {
    for (int code : {1, 2, 1, 3})
        queue.PushFront(std::make_unique<TTask>(code, &freed));
    auto removed = queue.ExtractIf([](TObject* o) { return static_cast<TTask*>(o)->code == 1; });
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(CodeOf(queue.Pop()), 2);
    EXPECT_EQ(queue.GetFreeSlots(), 1);
    EXPECT_TRUE(queue.ExtractIf([](TObject*) { return false; }).empty());
    (void)queue.ExtractIf([](TObject*) { return true; });
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(JebEvent, CreatedSignalled) {
    TJebEvent manual(QStringLiteral("m"), true);
    EXPECT_TRUE(manual.WaitFor(0));
    EXPECT_TRUE(manual.WaitFor(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.WaitFor(5));
    TJebEvent single(QStringLiteral("a"), false);
    EXPECT_TRUE(single.WaitFor(0));
    EXPECT_FALSE(single.WaitFor(0));
}

}  // namespace

// Several producers at both ends, a canceller and task threads that give
// their slot back while the consumer takes: every item ends exactly once,
// run or cancelled, and no slot is lost or made up.
TEST(VeyMutiInQueue, EveryQueuedItemEndsExactlyOnce) {
    constexpr int kProducers = 3;
    constexpr int kPerProducer = 3000;
    constexpr int kItems = kProducers * kPerProducer;
    for (const int slotCount : {1, 2, 8}) {
        TCriticalSection lock;
        TVeyMutiInQueue queue(QStringLiteral("e"), QStringLiteral("s"), slotCount, lock);
        std::vector<std::atomic<int>> ends(kItems);
        std::atomic<int> ended{0};
        const auto end = [&](TObject* item) {
            ++ends[static_cast<TTask*>(item)->code];
            ++ended;
        };
        // Taken items go to the task threads through a plain hand-off.
        std::mutex handOffLock;
        std::condition_variable handOffReady;
        std::vector<std::unique_ptr<TObject>> handOff;
        bool stop = false;
        std::vector<std::thread> tasks;
        for (int t = 0; t < 3; ++t)
            tasks.emplace_back([&] {
                for (;;) {
                    std::unique_lock held(handOffLock);
                    handOffReady.wait(held, [&] { return stop || !handOff.empty(); });
                    if (handOff.empty())
                        return;
                    std::unique_ptr<TObject> item = std::move(handOff.back());
                    handOff.pop_back();
                    held.unlock();
                    end(item.get());
                    queue.ReleaseSlot(QStringLiteral("Task"));
                }
            });
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&, p] {
                for (int i = 0; i < kPerProducer; ++i) {
                    auto item = std::make_unique<TTask>(p * kPerProducer + i);
                    if (i % 7 == 0)
                        queue.PushBack(std::move(item));
                    else
                        queue.PushFront(std::move(item));
                }
            });
        std::thread canceller([&] {
            while (ended < kItems) {
                for (auto& item : queue.ExtractIf(
                         [](TObject* o) { return static_cast<TTask*>(o)->code % 5 == 0; }))
                    end(item.get());
                // Now and then, as a user cancels: a canceller that never
                // lets go of the lock would starve the takes.
                std::this_thread::sleep_for(1ms);
            }
            // The consumer may wait for the item the last cancel removed.
            queue.SetEvent();
        });
        while (ended < kItems) {
            if (!queue.WaitForItem() || queue.ResetIfEmpty())
                continue;
            std::unique_ptr<TObject> item = queue.Pop();
            if (!item)
                continue;
            {
                std::lock_guard held(handOffLock);
                handOff.push_back(std::move(item));
            }
            handOffReady.notify_one();
        }
        for (auto& t : producers)
            t.join();
        canceller.join();
        {
            std::lock_guard held(handOffLock);
            stop = true;
        }
        handOffReady.notify_all();
        for (auto& t : tasks)
            t.join();
        EXPECT_TRUE(queue.IsEmpty()) << slotCount;
        EXPECT_EQ(queue.GetFreeSlots(), slotCount);
        int wrong = 0;
        for (const auto& count : ends)
            wrong += count != 1;
        EXPECT_EQ(wrong, 0) << slotCount << " slots: items that did not end exactly once";
    }
}

/*
 * Checks the task queues on their own, without the manager: the order of taking, the reading of
 * the current record, forwarding, removal and the limit on running tasks. A take waits for a free
 * slot, moves the next record out of the queue to be the current one and returns a guard for the
 * slot. The consumer then reads or frees that record, while the guard can live on in a task
 * thread. The last tests run a consumer against a cancelling thread and check that slots and
 * records still add up.
 */
#include "Exception.h"
#include "VeyBlogQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The key set here comes back through TaskKey, which is how the tests follow a record through the
// queue.
TKibGetCommentsInfoRec Comments(int32_t key) {
    TKibGetCommentsInfoRec request;
    request.Header.TaskID = key;
    return request;
}

TVeyNetDeletePostRec Deletion(int32_t key) {
    TVeyNetDeletePostRec request;
    request.Header.TaskID = key;
    return request;
}

struct BlogQueueTest : ::testing::Test {
    // Members are initialised in the order declared, so the lock has to stand before the queue,
    // whose constructor is given it.
    TCriticalSection lock;
    TVeyBlogQueue queue{QStringLiteral("BlogManagerEventName1"),
                        QStringLiteral("BlogManagerSemaphoreName1"), 5, lock};

    // One full turn of a consumer. The key is copied before FreeCurrentTask, as the record is gone
    // afterwards, and the guard gives the slot back on return. The queue must not be empty, or the
    // take throws.
    int32_t TakeKey() {
        TVeySlotGuard slot = queue.PeekCurrentTask();
        const int32_t key = queue.CurrentTask()->TaskKey();
        queue.FreeCurrentTask();
        return key;
    }
};

TEST_F(BlogQueueTest, TakesInTheOrderAddedAndUrgentFirst) {
    // An empty queue answers -1 here, where PeekCurrentTask would throw.
    EXPECT_EQ(queue.NextTaskKey(), -1);
    for (int32_t key : {1, 2, 3})
        queue.AddGetComments(Comments(key));
    EXPECT_EQ(queue.NextTaskKey(), 1);
    queue.AddTask(std::make_unique<TKibGetComments>(Comments(9)), true);
    EXPECT_EQ(queue.NextTaskKey(), 9);
    std::vector<int32_t> order;
    while (!queue.IsEmpty())
        order.push_back(TakeKey());
    EXPECT_EQ(order, (std::vector<int32_t>{9, 1, 2, 3}));
    EXPECT_EQ(queue.GetFreeSlots(), 5);
}

TEST_F(BlogQueueTest, PeekSpecTypeTaskTakesTheOldestOfTheKindWithoutASlot) {
    TVeyTaskNewPostRec post;
    post.Header.TaskID = 1;
    TVeyTaskEditPostRec edit;
    edit.Header.TaskID = 2;
    queue.AddNewPost(post);
    queue.AddEditPost(edit);
    // Kind 7 is a deletion. With none queued the call returns false and leaves both records alone.
    EXPECT_FALSE(queue.PeekSpecTypeTask(7));
    EXPECT_EQ(queue.Count(), 2);
    queue.AddDeletePost(Deletion(3));
    queue.AddDeletePost(Deletion(4));
    // The search passes over the older records 1 and 2 and picks 3, the older of the two
    // deletions. It takes that record out, so four become three, but it uses no slot: all 5 remain
    // free.
    ASSERT_TRUE(queue.PeekSpecTypeTask(7));
    EXPECT_EQ(queue.CurrentTask()->TaskKey(), 3);
    EXPECT_EQ(queue.CurrentTaskKind(), 7);
    TVeyNetDeletePostRec read;
    queue.ReadDeletePost(read);
    EXPECT_EQ(read.Header.TaskID, 3);
    EXPECT_EQ(queue.GetFreeSlots(), 5);
    EXPECT_EQ(queue.Count(), 3);
}

TEST_F(BlogQueueTest, ReadsCheckTheKindOfTheCurrentRecord) {
    queue.AddDeletePost(Deletion(1));
    TVeySlotGuard slot = queue.PeekCurrentTask();
    TKibGetCommentsInfoRec comments;
    try {
        queue.ReadGetComments(comments);
        FAIL() << "a deletion read as comments";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("GetComments Cast Error"));
    }
    queue.FreeCurrentTask();
    EXPECT_EQ(queue.CurrentTaskKind(), 0);
    // Given back by hand, so that the count of 5 further down speaks only of the takes that fail.
    slot.Release();

    struct TStranger : TObject {};
    // Pushed directly, since the Add calls accept only task records.
    queue.PushFront(std::make_unique<TStranger>());
    try {
        (void)queue.PeekCurrentTask();
        FAIL() << "a stranger was taken as a task";
    } catch (const Exception& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).startsWith(QStringLiteral("PeekCurrentTask Cast Error, ")));
    }
    EXPECT_EQ(queue.GetFreeSlots(), 5) << "the failed take gave its slot back";
    // The failed take has already removed the stranger, so this one meets an empty queue. It does
    // not wait for a record: with a slot free and nothing queued it throws.
    try {
        (void)queue.PeekCurrentTask();
        FAIL() << "an empty queue gave a task";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("PeekCurrentTask Object is nil"));
    }
}

TEST_F(BlogQueueTest, ACopyOfTheRequestIsQueued) {
    TKibGetCommentsInfoRec request = Comments(5);
    request.Text1 = QStringLiteral("before");
    queue.AddGetComments(request);
    // Both changes come after the record was added, so they would show in the record if it shared
    // the caller's data.
    request.Text1 = QStringLiteral("after");
    request.Header.TaskID = 6;
    EXPECT_EQ(queue.NextTaskKey(), 5);
    TVeySlotGuard slot = queue.PeekCurrentTask();
    TKibGetCommentsInfoRec read;
    queue.ReadGetComments(read);
    EXPECT_EQ(read.Text1, QStringLiteral("before"));
    EXPECT_EQ(read.Header.TaskID, 5);
}

TEST_F(BlogQueueTest, ForwardingHandsTheRecordAndItsUrgencyOver) {
    std::vector<std::pair<int32_t, bool>> forwarded;
    // With direct insertion off, an added record goes to the handler instead of the queue. The
    // handler then owns it and has to put it somewhere, or the record is destroyed when it
    // returns.
    queue.SetDirectInsert(false);
    queue.SetOnForwardTask([&](std::unique_ptr<TVeyBlogTaskInQueue> task, bool urgent) {
        forwarded.emplace_back(task->TaskKey(), urgent);
        // Records are taken from the back, so an urgent one goes there and the others join at the
        // front. Key 2 is therefore next although key 1 came first.
        if (urgent)
            queue.PushBack(std::move(task));
        else
            queue.PushFront(std::move(task));
    });
    queue.AddGetComments(Comments(1));
    queue.AddTask(std::make_unique<TKibGetComments>(Comments(2)), true);
    EXPECT_EQ(forwarded, (std::vector<std::pair<int32_t, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(queue.NextTaskKey(), 2);
}

TEST_F(BlogQueueTest, RemoveTasksByKeyFiresOnlyForTheKey) {
    struct Case {
        const char* name;
        int32_t key;
        bool all;
        int left;
        std::vector<int32_t> fired;
    };
    const Case cases[] = {
        {"a key that is not queued", 9, false, 4, {}},
        {"the key alone", 2, false, 2, {2, 2}},
        {"all, seen for the key", 2, true, 0, {2, 2}},
        {"all without the key", 9, true, 0, {}},
    };
    // The queue holds keys 1, 2, 3, 2. Removing key 2 alone leaves 1 and 3 and fires twice; with
    // all set the four go, but the handler still sees only the two with key 2.
    for (const Case& c : cases) {
        for (int32_t key : {1, 2, 3, 2})
            queue.AddGetComments(Comments(key));
        std::vector<int32_t> fired;
        queue.SetOnRemoveTask([&](TVeyBlogTaskInQueue& task) { fired.push_back(task.TaskKey()); });
        queue.RemoveTasksByKey(c.key, c.all);
        EXPECT_EQ(queue.Count(), c.left) << c.name;
        EXPECT_EQ(fired, c.fired) << c.name;
        EXPECT_EQ(queue.GetFreeSlots(), 5) << c.name << ": removed records give no slot back";
        // Empties the queue for the next row. No record has key 0, so the handler stays silent.
        queue.RemoveTasksByKey(0, true);
    }
}

TEST(UploadMediaQueue, TakesUploadRecordsWithASlot) {
    TCriticalSection lock;
    TVeyUploadMediaQueue queue(QStringLiteral("e"), QStringLiteral("s"), 1, lock);
    // Unlike PeekCurrentTask, this take does not throw on an empty queue; it returns a guard that
    // holds no slot.
    EXPECT_FALSE(queue.TakeCurrentTask().Holds());
    EXPECT_EQ(queue.CurrentTask(), nullptr);
    TVeyTaskUploadMediaFileRec upload;
    upload.Header.TaskID = 4;
    upload.FilePath = QStringLiteral("/tmp/a.png");
    queue.AddUploadMediaFile(upload);
    TVeySlotGuard slot = queue.TakeCurrentTask();
    EXPECT_TRUE(slot.Holds());
    EXPECT_EQ(queue.CurrentTaskKind(), 15);
    TVeyTaskUploadMediaFileRec read;
    queue.GetUploadMediaFile(read);
    EXPECT_EQ(read.FilePath, upload.FilePath);
    EXPECT_EQ(queue.GetFreeSlots(), 0);
    slot.Release();
    EXPECT_EQ(queue.GetFreeSlots(), 1);
}

// The dispatcher's shape: one consumer takes records and hands each to a
// task thread that holds its slot; a canceller removes records meanwhile.
struct TGaugedRun {
    std::atomic<int> running{0};
    std::atomic<int> maxSeen{0};
    std::atomic<int> started{0};
};

TEST(BlogQueueSlots, FiveSlotsNeverRunSixTasksAlsoWithRemovals) {
    for (const bool cancels : {false, true}) {
        TCriticalSection lock;
        TVeyBlogQueue queue(QStringLiteral("e"), QStringLiteral("s"), 5, lock);
        constexpr int records = 60;
        for (int key = 1; key <= records; ++key)
            queue.AddGetComments(Comments(key));
        TGaugedRun gauge;
        std::atomic<bool> stop{false};
        std::vector<std::thread> tasks;
        std::thread canceller;
        if (cancels) {
            canceller = std::thread([&] {
                for (int key = 3; key <= records; key += 3) {
                    queue.RemoveTasksByKey(key, false);
                    std::this_thread::sleep_for(1ms);
                }
            });
        }
        while (true) {
            if (queue.IsEmpty())
                break;
            TVeySlotGuard slot;
            try {
                slot = queue.PeekCurrentTask([&] { return stop.load(); });
            } catch (const Exception&) {
                continue;  // a cancel took the record this take waited for
            }
            // The record is done with before the next take, while its slot moves on into the
            // thread and stays in use until the task ends.
            queue.FreeCurrentTask();
            ++gauge.started;
            tasks.emplace_back([&gauge, slot = std::move(slot)]() mutable {
                const int now = ++gauge.running;
                int seen = gauge.maxSeen;
                // A failed exchange reloads seen, so the loop ends once the maximum is at least
                // now. With now 4 and seen 3, another thread storing 5 makes the exchange fail,
                // seen becomes 5 and the lower value is dropped.
                while (now > seen && !gauge.maxSeen.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(2ms);
                // Counted down before the slot is released. The other way round, the next task
                // could start while this one still counts, and the gauge would show six.
                --gauge.running;
                slot.Release(QStringLiteral("Task"));
            });
        }
        if (canceller.joinable())
            canceller.join();
        for (auto& t : tasks)
            t.join();
        EXPECT_LE(gauge.maxSeen, 5) << (cancels ? "with removals" : "without removals");
        EXPECT_EQ(queue.GetFreeSlots(), 5);
        // With removals the number started depends on timing: up to 20 of the 60 records, those
        // with keys divisible by 3, may be cancelled first.
        if (!cancels) {
            EXPECT_EQ(gauge.started, records);
        }
    }
}

TEST(BlogQueueSlots, TheSixthRecordStaysQueuedAndACancelRemovesIt) {
    TCriticalSection lock;
    TVeyBlogQueue queue(QStringLiteral("e"), QStringLiteral("s"), 5, lock);
    for (int key = 1; key <= 6; ++key)
        queue.AddGetComments(Comments(key));
    std::vector<TVeySlotGuard> running;
    // The five guards stay in the vector and keep every slot in use, although the records
    // themselves are already freed.
    for (int i = 0; i < 5; ++i) {
        running.push_back(queue.PeekCurrentTask());
        queue.FreeCurrentTask();
    }
    std::atomic<bool> stop{false};
    TJebEvent ended(QStringLiteral("ended"), true);
    ended.ResetEvent();
    std::atomic<bool> gotNil{false};
    std::thread consumer([&] {
        try {
            (void)queue.PeekCurrentTask([&] { return stop.load(); });
        } catch (const Exception&) {
            gotNil = true;
        }
        ended.SetEvent();
    });
    // Gives the consumer time to reach its wait. The count of 1 then shows that a record leaves
    // the queue only once a slot is there for it.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(queue.Count(), 1);
    std::vector<int32_t> removed;
    queue.SetOnRemoveTask([&](TVeyBlogTaskInQueue& task) { removed.push_back(task.TaskKey()); });
    queue.RemoveTasksByKey(6, false);
    EXPECT_EQ(removed, std::vector<int32_t>{6});
    // The flag is set before the wake-up, since a woken waiter asks it. In reverse order it could
    // still read false and go back to waiting.
    stop = true;
    queue.WakeWaiters();
    ASSERT_TRUE(ended.WaitFor(10000));
    consumer.join();
    EXPECT_TRUE(gotNil);
    // The take that was stopped neither kept nor returned a slot: the five guards still account
    // for all of them.
    EXPECT_EQ(queue.GetFreeSlots(), 0);
    running.clear();
    EXPECT_EQ(queue.GetFreeSlots(), 5);
}

// A cancel of the last record races the consumer that takes it: exactly one
// of them gets it, and nothing else is touched.
TEST(BlogQueueSlots, ACancelRacingTheTakeOfTheLastRecord) {
    for (int round = 0; round < 200; ++round) {
        TCriticalSection lock;
        TVeyBlogQueue queue(QStringLiteral("e"), QStringLiteral("s"), 5, lock);
        queue.AddGetComments(Comments(1));
        queue.AddGetComments(Comments(2));
        std::atomic<int> removed{0};
        queue.SetOnRemoveTask([&](TVeyBlogTaskInQueue& task) {
            EXPECT_EQ(task.TaskKey(), 2);
            ++removed;
        });
        // Takes key 1 out of the way, so that key 2 is the last record when both sides go for it.
        TVeySlotGuard first = queue.PeekCurrentTask();
        queue.FreeCurrentTask();
        std::atomic<bool> taken{false};
        std::thread consumer([&] {
            try {
                TVeySlotGuard slot = queue.PeekCurrentTask();
                taken = queue.CurrentTask()->TaskKey() == 2;
                queue.FreeCurrentTask();
            } catch (const Exception&) {
            }
        });
        queue.RemoveTasksByKey(2, false);
        consumer.join();
        // If the take wins, taken is true and the handler never fires; if the cancel wins, removed
        // is 1 and the consumer's take throws. The repeated rounds give both outcomes a chance.
        EXPECT_EQ(int(taken) + removed, 1) << round;
        EXPECT_TRUE(queue.IsEmpty());
        first.Release();
        EXPECT_EQ(queue.GetFreeSlots(), 5);
    }
}

}  // namespace

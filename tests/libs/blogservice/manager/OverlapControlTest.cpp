#include "VeyBlogOverlapControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(OverlapControl, CountsPiecesAndReportsTheJobDoneOnce) {
    auto control = MakeInterfaced<TVeyOverlapControl>();
    EXPECT_TRUE(control->Register(7, 3));
    EXPECT_FALSE(control->Register(7, 1)) << "the second total is ignored";
    EXPECT_FALSE(control->Complete(7));
    EXPECT_FALSE(control->Complete(7));
    EXPECT_TRUE(control->Complete(7));
    int32_t value = -1;
    EXPECT_EQ(control->Find(7, value), -1);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(control->Complete(7));

    EXPECT_TRUE(control->Register(8, 0));
    EXPECT_FALSE(control->Complete(8)) << "total 0 never completes";
    EXPECT_FALSE(control->CompleteAt(-1, 5));
    EXPECT_FALSE(control->Complete(99));
    EXPECT_EQ(control->Find(8, value), 0);
}

TEST(OverlapControl, AccumulatesTheValueOfTheJob) {
    auto control = MakeInterfaced<TVeyOverlapControl>();
    ASSERT_TRUE(control->Register(1, 2));
    int32_t value = 0;
    EXPECT_FALSE(control->CompleteAt(control->Find(1, value), value + 5));
    const int32_t position = control->Find(1, value);
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(control->CompleteAt(position, value + 7));

    ASSERT_TRUE(control->RegisterWithValue(2, 2, 10));
    int32_t sum = 0;
    EXPECT_FALSE(control->AddAndComplete(2, 5, sum));
    EXPECT_EQ(sum, 15);
    EXPECT_TRUE(control->AddAndComplete(2, 7, sum));
    EXPECT_EQ(sum, 22);
    EXPECT_FALSE(control->AddAndComplete(2, 1, sum)) << "the job is gone";
}

// Another job that completes between the pieces of this one moves the
// positions; completing by key stays on the right entry.
TEST(OverlapControl, ConcurrentCompletionsSumWholeAndOneCallFinishes) {
    auto control = MakeInterfaced<TVeyOverlapControl>();
    constexpr int threads = 8;
    constexpr int perThread = 100;
    ASSERT_TRUE(control->Register(100, threads * perThread));
    for (int other = 0; other < threads; ++other)
        ASSERT_TRUE(control->Register(other, perThread));
    std::atomic<int> finishers{0};
    std::atomic<int32_t> finalSum{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                (void)control->Complete(t);
                int32_t sum = 0;
                if (control->AddAndComplete(100, 1, sum)) {
                    ++finishers;
                    finalSum = sum;
                }
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(finishers, 1);
    EXPECT_EQ(finalSum, threads * perThread);
}

TEST(ScheduleOper, SetItemAddsOrReplacesKeepingTheRunCount) {
    TVeyScheduleOper schedule;
    TVeyScheduleItemInfoRec item{1, 3003, 10, QStringLiteral("a"), QStringLiteral("b"), 0, 5, 4, 3};
    schedule.SetItem(item);
    TVeyScheduleItemInfoRec other = item;
    other.Kind = 1;
    schedule.SetItem(other);
    EXPECT_EQ(schedule.Count(), 2);

    TVeyScheduleItemInfoRec changed = item;
    changed.Interval = 9;
    changed.Countdown = 8;
    changed.Text1 = QStringLiteral("new");
    changed.RunCount = 0;
    schedule.SetItem(changed);
    ASSERT_EQ(schedule.Count(), 2);
    TVeyScheduleItemInfoRec stored;
    ASSERT_TRUE(schedule.GetItem(0, stored));
    EXPECT_EQ(stored.Interval, 9);
    EXPECT_EQ(stored.Countdown, 8);
    EXPECT_EQ(stored.Text1, QStringLiteral("new"));
    EXPECT_EQ(stored.RunCount, 3) << "run count 0 keeps the stored count";
    EXPECT_FALSE(schedule.GetItem(2, stored));
}

TEST(ScheduleOper, RemoveItemsTakesEveryItemOfTheOwnerOnly) {
    TVeyScheduleOper schedule;
    for (int owner : {1, 2, 1})
        for (uint8_t kind : {uint8_t(0), uint8_t(1)})
            schedule.SetItem({owner, 0, owner * 10 + schedule.Count(), {}, {}, kind, 1, 0, 0});
    ASSERT_EQ(schedule.Count(), 6);
    TVeyScheduleItemInfoRec owner1;
    owner1.OwnerID = 1;
    schedule.RemoveItems(owner1);
    ASSERT_EQ(schedule.Count(), 2);
    TVeyScheduleItemInfoRec left;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(schedule.GetItem(i, left));
        EXPECT_EQ(left.OwnerID, 2);
    }
}

}  // namespace

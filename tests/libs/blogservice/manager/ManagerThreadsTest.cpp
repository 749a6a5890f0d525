#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "KibBlogAutoThread.h"
#include "VeyUploadPhotoThread.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

TCriticalSection gQueueLock;

TKibGetCommentsInfoRec Comments(int32_t taskID) {
    TKibGetCommentsInfoRec request;
    request.Header.TaskID = taskID;
    return request;
}

// The automatic queue as the manager sets it up: insertions go through the
// thread's window.
struct AutoThreadTest : ::testing::Test {
    void SetUp() override {
        EnsureTestApp();
        queue.SetDirectInsert(false);
        thread = CreateThreadObject<TKibBlogAutoThread>(queue);
        thread->SetOnGetComments([this](const TKibGetCommentsInfoRec& request, TVeySlotGuard slot) {
            std::lock_guard guard(lock);
            served.push_back(request.Header.TaskID);
            onWorker.push_back(std::this_thread::get_id() != mainThread);
            holdsSlot.push_back(slot.Holds());
        });
        thread->SetOnError([this](const QString&, const QString& message) {
            std::lock_guard guard(lock);
            errors.push_back(message);
        });
    }
    void TearDown() override { thread->Free(); }

    size_t ServedCount() {
        std::lock_guard guard(lock);
        return served.size();
    }

    TVeyBlogQueue queue{QStringLiteral("AutoEvent"), QStringLiteral("AutoSemaphore"), 2,
                        gQueueLock};
    TKibBlogAutoThread* thread = nullptr;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex lock;
    std::vector<int32_t> served;
    std::vector<bool> onWorker;
    std::vector<bool> holdsSlot;
    std::vector<QString> errors;
};

TEST_F(AutoThreadTest, RecordFromAnotherThreadIsQueuedByTheWindowAndHandedOver) {
    std::thread([this] { queue.AddGetComments(Comments(7)); }).join();
    EXPECT_EQ(queue.Count(), 0) << "inserted only on the window's thread";
    ASSERT_TRUE(ProcessEventsUntil([&] { return ServedCount() == 1; }));
    std::lock_guard guard(lock);
    EXPECT_EQ(served[0], 7);
    EXPECT_TRUE(onWorker[0]);
    EXPECT_TRUE(holdsSlot[0]);
}

TEST_F(AutoThreadTest, WrongRecordIsReportedAndTheThreadKeepsServing) {
    queue.AddGetAlertCount({});
    queue.AddGetComments(Comments(8));
    ASSERT_TRUE(ProcessEventsUntil([&] { return ServedCount() == 1; }));
    std::lock_guard guard(lock);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ErrorTaskType: 27"))) << errors[0].toStdString();
    EXPECT_EQ(served[0], 8);
}

TEST_F(AutoThreadTest, ServesAfterManyWakeUps) {
    while (thread->Turns() < 200000)
        queue.SetEvent();
    queue.AddGetComments(Comments(9));
    ASSERT_TRUE(ProcessEventsUntil([&] { return ServedCount() == 1; }));
    EXPECT_TRUE(errors.empty());
}

TEST(UploadPhotoThread, CancelledUploadReachesTheWorkEventOnceOnTheCancellingThread) {
    TVeyUploadMediaQueue queue(QStringLiteral("UploadEvent"), QStringLiteral("UploadSemaphore"), 1,
                               gQueueLock);
    auto* thread = CreateThreadObject<TVeyUploadPhotoThread>(queue);
    std::mutex lock;
    std::vector<std::pair<int32_t, bool>> calls;  // task id, on the cancelling thread
    TVeySlotGuard running;
    const std::thread::id cancelling = std::this_thread::get_id();
    thread->SetOnUploadMedia([&](const TVeyTaskUploadMediaFileRec& request, TVeySlotGuard slot) {
        std::lock_guard guard(lock);
        calls.emplace_back(request.Header.TaskID, std::this_thread::get_id() == cancelling);
        if (slot.Holds())
            running = std::move(slot);  // the first upload keeps the only slot
    });
    TVeyTaskUploadMediaFileRec first;
    first.Header.TaskID = 1;
    TVeyTaskUploadMediaFileRec second;
    second.Header.TaskID = 2;
    queue.AddUploadMediaFile(first);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock);
        return calls.size() == 1;
    }));
    queue.AddUploadMediaFile(second);
    queue.RemoveTasksByKey(2, false);
    {
        std::lock_guard guard(lock);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], std::make_pair(1, false));
        EXPECT_EQ(calls[1], std::make_pair(2, true));
        running.Release();
    }
    thread->Free();
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace

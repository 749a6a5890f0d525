#include <QProcess>
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The fakes run as child processes; under ThreadSanitizer the thread that
// started one must still have its locks seen, or every later test on it
// reports races in clean code. The relaxed flag orders nothing: only the
// mutex does.
TEST(ChildProcess, LeavesTheStartingThreadsLocksVisible) {
    QProcess child;
    child.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);

    std::mutex lock;
    int shared = 0;
    std::atomic<bool> written{false};
    std::thread reader([&] {
        while (!written.load(std::memory_order_relaxed))
            std::this_thread::yield();
        std::lock_guard guard(lock);
        ++shared;
    });
    {
        std::lock_guard guard(lock);
        ++shared;
    }
    written.store(true, std::memory_order_relaxed);
    reader.join();
    EXPECT_EQ(shared, 2);
}

}  // namespace

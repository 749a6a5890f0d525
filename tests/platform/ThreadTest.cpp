/*
 * Checks the life of a thread object and the locks and events used between threads. A thread is
 * created suspended, starts with Resume, is asked to stop through a flag its body polls, and hands
 * its exit value to WaitFor. Two small thread classes serve the tests: one runs a closure, the
 * other reports its own destruction. The tests at the end cover events, semaphores and critical
 * sections, using a second thread where ownership or waking matters.
 */
#include "SyncObjects.h"
#include "Thread.h"

#include "../support/TestWait.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Passes itself to the closure, so that a body can poll Terminated, and turns the closure's result
// into the thread's exit value.
class TLambdaThread : public TThread {
public:
    explicit TLambdaThread(std::function<int(TLambdaThread&)> body) : body_(std::move(body)) {}
    // The flag is raised before the wait, since a body that loops until Terminated would otherwise
    // never end. Both happen here, while body_ still exists.
    ~TLambdaThread() override {
        Terminate();
        WaitFor();
    }
    std::function<void()> onDestroy;

protected:
    void Execute() override { SetReturnValue(body_(*this)); }

private:
    std::function<int(TLambdaThread&)> body_;
};

// The flag lives outside the object, so it can still be read once the object is gone.
class TFlagThread : public TThread {
public:
    explicit TFlagThread(std::atomic<bool>& destroyed) : destroyed_(destroyed) {}
    ~TFlagThread() override { destroyed_ = true; }

protected:
    void Execute() override {}

private:
    std::atomic<bool>& destroyed_;
};

TEST(Thread, RunsOnlyAfterResumeAndReturnsItsExitValue) {
    std::atomic<bool> ran{false};
    TLambdaThread t([&](TLambdaThread&) {
        ran = true;
        return 42;
    });
    // Time for a thread that started too early to show itself.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(t.Suspended());
    EXPECT_EQ(t.WaitFor(), 0) << "a thread that never ran is not waited for";
    t.Resume();
    EXPECT_EQ(t.WaitFor(), 42);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(t.Finished());
}

TEST(Thread, TerminateIsAFlagThatExecutePolls) {
    TLambdaThread t([](TLambdaThread& self) {
        while (!self.Terminated())
            std::this_thread::sleep_for(1ms);
        return 7;
    });
    t.Resume();
    // The body is still polling after 30 ms, so the wait times out and leaves the thread running.
    EXPECT_FALSE(t.WaitForEnd(30));
    t.Terminate();
    EXPECT_TRUE(t.WaitForEnd(30000));
    EXPECT_EQ(t.WaitFor(), 7);
}

TEST(Thread, TerminatedBeforeStartSkipsExecute) {
    std::atomic<bool> ran{false};
    TLambdaThread t([&](TLambdaThread&) {
        ran = true;
        return 1;
    });
    // Terminate before Resume: the thread still finishes, but its body is skipped and the exit
    // value stays 0 instead of 1.
    t.Terminate();
    t.Resume();
    EXPECT_EQ(t.WaitFor(), 0);
    EXPECT_FALSE(ran);
}

TEST(Thread, NeverResumedThreadIsDestroyedCleanly) {
    std::atomic<bool> destroyed{false};
    delete new TFlagThread(destroyed);
    EXPECT_TRUE(destroyed);
}

TEST(Thread, FreeOnTerminateDeletesItself) {
    std::atomic<bool> destroyed{false};
    auto* t = new TFlagThread(destroyed);
    t->SetFreeOnTerminate(true);
    // From here on t may already be deleted, so the test neither touches nor joins it and watches
    // the outside flag instead.
    t->Resume();
    EXPECT_TRUE(WaitUntil([&] { return destroyed.load(); }));
}

TEST(Thread, IdAndNameAreTheSystemOnes) {
    struct Case {
        const char* name;
        QString given;
        QByteArray expected;
    };
    // Linux keeps 15 bytes of a thread name. "BlogManager " is 12 bytes, which leaves room for
    // "Int". In the last case 14 letters are followed by an é of two UTF-8 bytes; that would make
    // 16, so the whole character goes, and the x after it too.
    const Case cases[] = {
        {"short", QStringLiteral("ZipThread"), "ZipThread"},
        {"cut at 15 bytes", QStringLiteral("BlogManager InterfaceAutoList"), "BlogManager Int"},
        {"no split character", QStringLiteral("abcdefghijklmn\u00e9x"), "abcdefghijklmn"},
    };
    for (const Case& c : cases) {
        uint32_t inside = 0;
        QByteArray seen;
        TLambdaThread t([&](TLambdaThread&) {
            inside = TThread::CurrentThreadID();
            TThread::NameCurrentThread(c.given);
            char buf[32] = {};
            pthread_getname_np(pthread_self(), buf, sizeof buf);
            seen = buf;
            return 0;
        });
        // The id is known before the thread has been resumed, and must match what the body sees.
        const uint32_t id = t.ThreadID();
        t.Resume();
        t.WaitFor();
        EXPECT_EQ(id, inside) << c.name;
        EXPECT_NE(id, TThread::CurrentThreadID()) << c.name;
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(Thread, ExceptionInExecuteIsKept) {
    TLambdaThread t([](TLambdaThread&) -> int { throw std::runtime_error("boom"); });
    t.Resume();
    // The exception does not leave the thread: the wait returns as usual and the exception is
    // found on the object.
    t.WaitFor();
    EXPECT_TRUE(t.FatalException() != nullptr);
}

TEST(SyncObjects, ManualAndAutoResetEvents) {
    // The two flags are manual reset and the initial state.
    TEvent manual(QStringLiteral("m"), true, true);
    EXPECT_TRUE(manual.WaitFor(0));
    EXPECT_TRUE(manual.WaitFor(0)) << "manual reset stays signalled";
    manual.ResetEvent();
    EXPECT_FALSE(manual.WaitFor(10));

    TEvent autoReset(QStringLiteral("a"), false, true);
    EXPECT_TRUE(autoReset.WaitFor(0));
    EXPECT_FALSE(autoReset.WaitFor(0)) << "auto reset lets one waiter through";
    EXPECT_EQ(autoReset.Name(), QStringLiteral("a"));

    std::atomic<int> woken{0};
    TLambdaThread waiter([&](TLambdaThread&) {
        woken += autoReset.WaitFor(30000) ? 1 : 0;
        return 0;
    });
    waiter.Resume();
    // Lets the waiter reach its wait first. Should it be later, the event stays set until a wait
    // takes it, so the count is 1 either way.
    std::this_thread::sleep_for(10ms);
    autoReset.SetEvent();
    waiter.WaitFor();
    EXPECT_EQ(woken, 1);
}

TEST(SyncObjects, SemaphoreCountsUpToItsMaximum) {
    // Starts full at 2 of 2. Two waits take it to 0, the releases report the counts before them, 0
    // and 1, and a third would make 3.
    TSemaphore s(QStringLiteral("s"), 2, 2);
    EXPECT_TRUE(s.WaitFor(0));
    EXPECT_TRUE(s.WaitFor(0));
    EXPECT_FALSE(s.WaitFor(10));
    int previous = -1;
    EXPECT_TRUE(s.Release(1, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_TRUE(s.Release(1, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(s.Release(1, &previous)) << "a release past the maximum fails";
    EXPECT_EQ(s.Count(), 2);
}

TEST(SyncObjects, CriticalSectionIsReentrant) {
    TCriticalSection cs(QStringLiteral("cs"));
    TCriticalSectionLocker outer(cs);
    ASSERT_TRUE(cs.TryEnter());
    // Undoes only the inner entry; the locker still holds the section while the other thread
    // tries.
    cs.Leave();
    // Starts true, so false proves that the attempt was made and refused.
    std::atomic<bool> other{true};
    TLambdaThread t([&](TLambdaThread&) {
        other = cs.TryEnter();
        return 0;
    });
    t.Resume();
    t.WaitFor();
    EXPECT_FALSE(other) << "another thread cannot enter while it is held";
}

}  // namespace

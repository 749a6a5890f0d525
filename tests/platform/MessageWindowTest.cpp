/*
 * Exercises window messages and posted calls across threads, with the test's own thread as the UI
 * thread. Workers post or send to a window's handle, and the window's handler records what arrived
 * and on which thread. Posts wait for the event loop, which the tests drive with
 * ProcessEventsUntil. Sends block the sender until the handler has answered, the window is
 * destroyed or the handle proves dead. The later tests show sends being delivered inside thread
 * and event waits, without an event loop.
 */
#include "../support/TestCoreApp.h"
#include "MessageWindow.h"
#include "SyncObjects.h"
#include "Thread.h"

#include "../support/TestWait.h"

#include <gtest/gtest.h>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs a closure on its own thread. The destructor waits for the thread while body_ still exists,
// and since the tests declare workers after the locals they capture, those locals outlive the
// thread too.
class TWorker : public TThread {
public:
    explicit TWorker(std::function<void()> body) : body_(std::move(body)) {}
    ~TWorker() override { WaitFor(); }

protected:
    void Execute() override { body_(); }

private:
    std::function<void()> body_;
};

// What the handler last saw. The plain fields are written before count goes up, so a reader on
// another thread may look at them once it has seen the new count.
struct TRecorded {
    std::atomic<int> count{0};
    std::atomic<bool> onMain{false};
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The handler keeps a reference to r, so r has to be declared before the window. It returns w + l,
// which lets a test tell a real answer from a default: 40 and 2 give 42.
TMessageWindow::THandler Recorder(TRecorded& r) {
    return [&r](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        r.msg = msg;
        r.wParam = w;
        r.lParam = l;
        r.onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        ++r.count;
        return static_cast<LRESULT>(w) + l;
    };
}

TEST(MessageWindow, PostFromAWorkerArrivesOnTheUiThread) {
    EnsureTestApp();
    TRecorded r;
    TMessageWindow window(Recorder(r));
    // A plain bool is enough, as it is read only after WaitFor has seen the worker end.
    bool posted = false;
    {
        TWorker worker([&] { posted = PostMessage(window.Handle(), WM_USER + 5, 3, -1); });
        worker.Resume();
        worker.WaitFor();
    }
    EXPECT_TRUE(posted);
    EXPECT_EQ(r.count, 0) << "a post is not handled before the loop runs";
    ASSERT_TRUE(ProcessEventsUntil([&] { return r.count == 1; }));
    EXPECT_TRUE(r.onMain);
    EXPECT_EQ(r.msg, WM_USER + 5);
    EXPECT_EQ(r.wParam, 3u);
    EXPECT_EQ(r.lParam, -1);
}

TEST(MessageWindow, CallsPostedFromWorkersRunOnTheUiThreadInTheirOrder) {
    EnsureTestApp();
    constexpr int kCalls = 200;
    std::vector<std::string> ran;
    bool allOnMain = true;
    // Runs on the worker threads. The closure owns its text but refers to ran and allOnMain, which
    // need no lock because the posted calls run on the UI thread alone.
    auto post = [&](char tag) {
        for (int i = 0; i < kCalls; ++i) {
            // Longer than a short string, so that the text lives on the heap
            // the worker wrote and the UI thread reads.
            std::string text = std::string(40, tag) + std::to_string(i);
            (void)PostToUiThread([&, text = std::move(text)] {
                allOnMain = allOnMain && QThread::currentThread() == qApp->thread();
                ran.push_back(text);
            });
        }
    };
    // Still true right after the post shows that the call was queued and not run on the spot.
    bool inline_ = true;
    (void)PostToUiThread([&] { inline_ = false; });
    EXPECT_TRUE(inline_) << "a call from the UI thread waits for the loop too";
    // The workers stay alive while their calls run: their end would order
    // everything they wrote before the UI thread's reads.
    TEvent release(QStringLiteral("release"), true, false);
    TWorker a([&] {
        post('a');
        (void)release.WaitFor(INFINITE);
    });
    TWorker b([&] {
        post('b');
        (void)release.WaitFor(INFINITE);
    });
    a.Resume();
    b.Resume();
    // Waits for 2 * 200 = 400 worker calls and for the one posted by this thread.
    const bool allRan = ProcessEventsUntil([&] { return ran.size() == 2 * kCalls && !inline_; });
    // Must come before the ASSERT: a failed ASSERT returns at once, and the workers' destructors
    // would then wait for threads that are still waiting for this event.
    release.SetEvent();
    ASSERT_TRUE(allRan);
    EXPECT_TRUE(allOnMain);
    // The two workers may interleave in any way, so each tag is checked by itself: its texts must
    // count 0 to 199 without a gap.
    for (const char tag : {'a', 'b'}) {
        int next = 0;
        for (const std::string& text : ran) {
            if (text[0] != tag)
                continue;
            EXPECT_EQ(text, std::string(40, tag) + std::to_string(next++));
        }
        EXPECT_EQ(next, kCalls);
    }
}

TEST(MessageWindow, SendFromAWorkerWaitsForTheUiThreadsResult) {
    EnsureTestApp();
    TRecorded r;
    TMessageWindow window(Recorder(r));
    std::atomic<LRESULT> result{0};
    std::atomic<bool> returned{false};
    TWorker worker([&] {
        result = SendMessage(window.Handle(), 3354, 40, 2);
        returned = true;
    });
    worker.Resume();
    // The worker is blocked in its send until this thread handles the message, so events have to
    // be processed here. A plain join is covered by a later test. returned is set after result, so
    // result is complete once returned is seen.
    ASSERT_TRUE(ProcessEventsUntil([&] { return returned.load(); }));
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(r.onMain);
}

TEST(MessageWindow, SendOnTheSameThreadRunsDirectly) {
    EnsureTestApp();
    TRecorded r;
    TMessageWindow window(Recorder(r));
    // 5 + 6 = 11 comes back although no events are processed in between.
    EXPECT_EQ(SendMessage(window.Handle(), 1, 5, 6), 11);
    EXPECT_EQ(r.count, 1);
}

TEST(MessageWindow, UnknownOrDestroyedWindows) {
    EnsureTestApp();
    HWND gone = 0;
    {
        TMessageWindow window;
        // Only the handle value outlives the window. From then on a post reports false and a send
        // gives 0.
        gone = window.Handle();
        EXPECT_TRUE(IsWindow(gone));
    }
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(PostMessage(gone, 1));
    EXPECT_EQ(SendMessage(gone, 1, 1, 1), 0);
}

TEST(MessageWindow, WindowDestroyedWhileAWorkerSendsReleasesIt) {
    EnsureTestApp();
    auto window =
        std::make_unique<TMessageWindow>([](UINT, WPARAM, LPARAM) -> LRESULT { return 9; });
    const HWND handle = window->Handle();
    std::atomic<bool> returned{false};
    // Starts at -1 so that the 0 expected below must have come from the send; 9 would mean that
    // the handler ran.
    std::atomic<LRESULT> result{-1};
    TWorker worker([&] {
        result = SendMessage(handle, 1);
        returned = true;
    });
    worker.Resume();
    // Gives the worker time to block in its send. If it comes late, it meets a destroyed handle
    // and gets 0 as well, so the outcome does not depend on the timing.
    QThread::msleep(30);
    window.reset();
    worker.WaitFor();
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, 0);
}

TEST(MessageWindow, WaitOnTheUiThreadDeliversSendsFromTheAwaitedWorker) {
    EnsureTestApp();
    TRecorded r;
    TMessageWindow window(Recorder(r));
    std::atomic<LRESULT> result{0};
    TWorker worker([&] { result = SendMessage(window.Handle(), 2, 1, 1); });
    worker.Resume();
    // The UI thread never enters its event loop here: WaitFor must deliver.
    EXPECT_TRUE(worker.WaitForEnd(30000));
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(r.onMain);

    // Declared before the worker that sets it, so it outlives that thread.
    TEvent done(QStringLiteral("done"), true, false);
    TWorker second([&] {
        SendMessage(window.Handle(), 3);
        done.SetEvent();
    });
    second.Resume();
    EXPECT_TRUE(done.WaitFor(30000)) << "event waits on the UI thread deliver sends too";
    EXPECT_EQ(r.count, 2);
}

TEST(MessageWindow, HandlerExceptionsGoToTheHandler) {
    EnsureTestApp();
    TMessageWindow window([](UINT, WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("bad"); });
    std::atomic<int> reported{0};
    SetMessageExceptionHandler([&](std::exception_ptr) { ++reported; });
    PostMessage(window.Handle(), 1);
    ProcessEventsUntil([&] { return reported == 1; });
    // The installed handler refers to the local counter, so it is taken out before the counter
    // goes out of scope.
    SetMessageExceptionHandler({});
    EXPECT_EQ(reported, 1);
}

}  // namespace

namespace {

TEST(MessageWindow, AWorkerThreadWithAWindowDeliversSendsInItsWaits) {
    // The window lives on a worker thread, which never runs an event loop.
    std::atomic<HWND> handle{0};
    std::atomic<bool> handledThere{false};
    TEvent release(QStringLiteral("release"), true, false);
    TWorker owner([&] {
        const auto self = QThread::currentThread();
        TMessageWindow window([&](UINT, WPARAM, LPARAM) -> LRESULT {
            handledThere = QThread::currentThread() == self;
            return 5;
        });
        handle = window.Handle();
        (void)release.WaitFor(30000);
    });
    owner.Resume();
    while (!handle)
        QThread::msleep(1);
    // Here the roles are swapped: the UI thread blocks while the owner answers from inside its
    // wait on the event.
    EXPECT_EQ(SendMessage(handle, 1), 5);
    EXPECT_TRUE(handledThere);
    // Ends the owner's wait now; otherwise its destructor would sit out the rest of the 30
    // seconds.
    release.SetEvent();
}

}  // namespace

#include "MessageWindow.h"

#include "PlatformLog.h"

#include "Exception.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <unordered_map>

namespace {

constexpr int kSendSliceMs = 2;

struct TPosted {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

struct TRegistered {
    TMessageWindow* window;
    QThread* thread;
    std::deque<TPosted> posted;
};

struct TPendingSend {
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    QThread* target;
    LRESULT result = 0;
    bool done = false;
};

struct TMessageState {
    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_map<HWND, TRegistered> windows;
    std::list<TPendingSend*> sends;
    HWND nextHandle = 0x1000;
    std::function<void(std::exception_ptr)> exceptionHandler;
};

// Windows made on the calling thread; such a thread delivers sends in its
// waits even without an application object.
thread_local int windowsOnThisThread = 0;

TMessageState& State() {
    static TMessageState state;
    return state;
}

// Qt's event only wakes the window's thread; the message itself waits in
// our own queue, so every hand-over between threads goes through our lock.
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

void Wake(TMessageWindow* window) {
    QCoreApplication::postEvent(window, new QEvent(kWakeEvent));
}

void ReportHandlerException(std::exception_ptr error) {
    std::function<void(std::exception_ptr)> handler;
    {
        std::lock_guard lock(State().mutex);
        handler = State().exceptionHandler;
    }
    if (handler) {
        handler(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcPlatform, "Message handler failed: %s", qPrintable(ExceptionMessage(e)));
    } catch (...) {
        qCWarning(lcPlatform, "Message handler failed with an unknown exception");
    }
}

LRESULT RunGuarded(TMessageWindow* window, UINT msg, WPARAM wParam, LPARAM lParam) {
    try {
        return window->WndProc(msg, wParam, lParam);
    } catch (...) {
        ReportHandlerException(std::current_exception());
        return 0;
    }
}

TPendingSend* TakeSendFor(QThread* thread) {
    auto& sends = State().sends;
    for (auto it = sends.begin(); it != sends.end(); ++it) {
        if ((*it)->target == thread) {
            TPendingSend* send = *it;
            sends.erase(it);
            return send;
        }
    }
    return nullptr;
}

bool HasSendFor(QThread* thread) {
    for (const TPendingSend* send : State().sends)
        if (send->target == thread)
            return true;
    return false;
}

struct TUiCalls {
    std::mutex mutex;
    const QCoreApplication* app = nullptr;
    std::deque<std::function<void()>> calls;
};

TUiCalls& UiCalls() {
    static TUiCalls calls;
    return calls;
}

void RunPostedUiCall() {
    auto& queue = UiCalls();
    std::function<void()> call;
    {
        std::lock_guard lock(queue.mutex);
        if (queue.calls.empty() || queue.app != QCoreApplication::instance())
            return;
        call = std::move(queue.calls.front());
        queue.calls.pop_front();
    }
    try {
        call();
    } catch (...) {
        ReportHandlerException(std::current_exception());
    }
}

const QEvent::Type kUiCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Woken by a plain event, as the windows are: a posted functor would be made
// on the poster's thread and freed on the UI thread by our own code, a
// hand-over the race checker cannot see. For the same reason the event itself
// is never read here (only wakes are posted to this object).
class TUiCallReceiver : public QObject {
protected:
    void customEvent(QEvent*) override { RunPostedUiCall(); }
};

// Lives as long as the process, on the application's thread, which outlives
// every application object made on it.
QObject* UiCallReceiver(QCoreApplication& app) {
    static QObject* const receiver = [&app] {
        auto* made = new TUiCallReceiver;
        made->moveToThread(app.thread());
        return made;
    }();
    return receiver;
}

}  // namespace

TMessageWindow::TMessageWindow(THandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    handle_ = state.nextHandle++;
    state.windows.emplace(handle_, TRegistered{this, thread(), {}});
    ++windowsOnThisThread;
}

TMessageWindow::~TMessageWindow() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.windows.erase(handle_);
    --windowsOnThisThread;
    // Senders waiting for this window get 0, as for a window that is gone.
    for (auto it = state.sends.begin(); it != state.sends.end();) {
        if ((*it)->window == handle_) {
            (*it)->done = true;
            it = state.sends.erase(it);
        } else {
            ++it;
        }
    }
    state.changed.notify_all();
}

void TMessageWindow::SetHandler(THandler handler) {
    handler_ = std::move(handler);
}

LRESULT TMessageWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return handler_ ? handler_(msg, wParam, lParam) : 0;
}

void TMessageWindow::customEvent(QEvent*) {
    // Each wake runs at most one posted message, so posts keep their order
    // and other events get their turn.
    DeliverPendingSends();
    TPosted message{};
    {
        std::lock_guard lock(State().mutex);
        const auto it = State().windows.find(handle_);
        if (it == State().windows.end() || it->second.posted.empty())
            return;
        message = it->second.posted.front();
        it->second.posted.pop_front();
    }
    RunGuarded(this, message.msg, message.wParam, message.lParam);
}

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const auto it = state.windows.find(window);
    if (it == state.windows.end())
        return false;
    // Posting under the lock keeps the window alive: its destructor
    // unregisters under the same lock before QObject drops its events.
    it->second.posted.push_back({msg, wParam, lParam});
    Wake(it->second.window);
    return true;
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& state = State();
    QThread* const self = QThread::currentThread();
    std::unique_lock lock(state.mutex);
    const auto it = state.windows.find(window);
    if (it == state.windows.end())
        return 0;
    if (it->second.thread == self) {
        TMessageWindow* target = it->second.window;
        lock.unlock();
        return target->WndProc(msg, wParam, lParam);
    }
    TPendingSend send{window, msg, wParam, lParam, it->second.thread};
    state.sends.push_back(&send);
    Wake(it->second.window);
    state.changed.notify_all();
    // While blocked, take sends addressed to this thread, so that two
    // threads sending to each other do not deadlock.
    while (!send.done) {
        if (HasSendFor(self)) {
            lock.unlock();
            DeliverPendingSends();
            lock.lock();
            continue;
        }
        state.changed.wait(lock);
    }
    return send.result;
}

bool IsWindow(HWND window) {
    std::lock_guard lock(State().mutex);
    return State().windows.count(window) != 0;
}

bool IsMessageThread() {
    if (windowsOnThisThread > 0)
        return true;
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void DeliverPendingSends() {
    auto& state = State();
    QThread* const self = QThread::currentThread();
    for (;;) {
        std::unique_lock lock(state.mutex);
        TPendingSend* send = TakeSendFor(self);
        if (!send)
            return;
        const auto it = state.windows.find(send->window);
        TMessageWindow* target = it == state.windows.end() ? nullptr : it->second.window;
        lock.unlock();
        const LRESULT result =
            target ? RunGuarded(target, send->msg, send->wParam, send->lParam) : 0;
        lock.lock();
        send->result = result;
        send->done = true;
        state.changed.notify_all();
    }
}

bool WaitWithMessages(const std::function<bool(int)>& waitSlice, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        DeliverPendingSends();
        int slice = kSendSliceMs;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0)
                return waitSlice(0);
            slice = std::min<int>(slice, static_cast<int>(left));
        }
        if (waitSlice(slice))
            return true;
    }
}

bool PostToUiThread(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    auto& queue = UiCalls();
    std::deque<std::function<void()>> stale;
    {
        std::lock_guard lock(queue.mutex);
        // Calls left by an application that has gone would run in another.
        if (queue.app != app) {
            stale.swap(queue.calls);
            queue.app = app;
        }
        queue.calls.push_back(std::move(call));
    }
    // One wake for each call.
    QCoreApplication::postEvent(UiCallReceiver(*app), new QEvent(kUiCallEvent));
    return true;
}

void SetMessageExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    std::lock_guard lock(State().mutex);
    State().exceptionHandler = std::move(handler);
}

#pragma once

#include "JebInterfacedThread.h"
#include "JebSyncObjs.h"

#include "Exception.h"
#include "OskelleLog.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

// The error event of the manager's worker threads: class name and message.
using TVeyThreadErrorEvent =
    std::function<void(const QString& errorClass, const QString& errorMessage)>;

// A worker thread that serves one queue: told to end, it wakes whoever waits
// on the queue; its errors go to the error event, or to the log when none is
// set.
class TVeyQueueThread : public TJebInterfacedThread {
public:
    void SetOnError(TVeyThreadErrorEvent handler);
    void WakeUp() override;
    [[nodiscard]] int64_t Turns() const noexcept { return turns_.load(); }

protected:
    // label names the thread in the log; the queue must outlive the thread.
    TVeyQueueThread(TVeyMutiInQueue& queue, const char* label);
    void ReportError(const QString& errorClass, const QString& errorMessage);
    // The body of Execute: waits for the queue and runs serveOne for each
    // record until the thread is told to end.
    void ServeQueue(const std::function<void()>& serveOne);
    // Runs one hand-over; what it raises goes to the error event, except
    // once the thread is told to end when quietOnEnd.
    void HandOverReporting(const std::function<void()>& handOver, bool quietOnEnd);

    std::atomic<int64_t> turns_{0};

private:
    TVeyMutiInQueue& waitQueue_;
    const char* label_;
    std::mutex errorLock_;
    TVeyThreadErrorEvent onError_;
};

// The work event of a thread that hands records over with their slots, set
// from any thread.
template <class Request>
class TVeyHandOverEvent {
public:
    using TWorkEvent = std::function<void(const Request& request, TVeySlotGuard slot)>;

    void Set(TWorkEvent handler) {
        std::lock_guard guard(lock_);
        onWork_ = std::move(handler);
    }
    [[nodiscard]] TWorkEvent Get() {
        std::lock_guard guard(lock_);
        return onWork_;
    }
    // A record that leaves the queue unserved goes over with an empty slot;
    // what the handler raises is only logged, as the queue goes on.
    void HandOverRemoved(const Request& request, int32_t taskKey, const char* what) {
        const TWorkEvent handler = Get();
        if (!handler)
            return;
        try {
            handler(request, TVeySlotGuard{});
        } catch (...) {
            qCWarning(lcOskelle, "Handing over the removed %s %d failed: %s", what, taskKey,
                      qPrintable(CurrentExceptionText()));
        }
    }

private:
    std::mutex lock_;
    TWorkEvent onWork_;
};

#pragma once

#include "JebInterfacedThread.h"
#include "JebSyncObjs.h"

#include <QString>

#include <atomic>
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

    std::atomic<int64_t> turns_{0};

private:
    TVeyMutiInQueue& waitQueue_;
    const char* label_;
    std::mutex errorLock_;
    TVeyThreadErrorEvent onError_;
};

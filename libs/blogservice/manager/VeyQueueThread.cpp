#include "VeyQueueThread.h"

#include "Exception.h"
#include "OskelleLog.h"

TVeyQueueThread::TVeyQueueThread(TVeyMutiInQueue& queue, const char* label)
    : waitQueue_(queue), label_(label) {}

void TVeyQueueThread::SetOnError(TVeyThreadErrorEvent handler) {
    std::lock_guard guard(errorLock_);
    onError_ = std::move(handler);
}

void TVeyQueueThread::WakeUp() {
    TJebInterfacedThread::WakeUp();
    if (Terminated()) {
        waitQueue_.SetEvent();
        waitQueue_.WakeWaiters();
    }
}

void TVeyQueueThread::ReportError(const QString& errorClass, const QString& errorMessage) {
    TVeyThreadErrorEvent handler;
    {
        std::lock_guard guard(errorLock_);
        handler = onError_;
    }
    if (!handler) {
        qCWarning(lcOskelle, "The %s thread: %s: %s", label_, qPrintable(errorClass),
                  qPrintable(errorMessage));
        return;
    }
    try {
        handler(errorClass, errorMessage);
    } catch (...) {
        qCWarning(lcOskelle, "The %s thread's error handler failed: %s", label_,
                  qPrintable(CurrentExceptionText()));
    }
}

void TVeyQueueThread::ServeQueue(const std::function<void()>& serveOne) {
    SetDebugThreadName(Name);
    while (!Terminated()) {
        ++turns_;
        if (!waitQueue_.WaitForItem())
            continue;
        if (Terminated())
            break;
        if (waitQueue_.ResetIfEmpty() || Terminated())
            continue;
        serveOne();
    }
}

void TVeyQueueThread::HandOverReporting(const std::function<void()>& handOver, bool quietOnEnd) {
    try {
        handOver();
    } catch (const std::exception& e) {
        if (!(quietOnEnd && Terminated()))
            ReportError(ExceptionClassName(e), ExceptionMessage(e));
    } catch (...) {
        if (!(quietOnEnd && Terminated()))
            ReportError(QStringLiteral("Exception"), CurrentExceptionText());
    }
}

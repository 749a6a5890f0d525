#include "JebThreadPool.h"

#include "Exception.h"
#include "FoundationLog.h"
#include "MessageWindow.h"

#include <algorithm>
#include <chrono>
#include <mutex>

TJebThread::TJebThread() {
    SetFreeOnTerminate(true);
}

void TJebThread::Execute() {
    try {
        BeforeWork();
        if (!Terminated()) {
            try {
                DoWork();
            } catch (const std::exception& e) {
                HandleError(e);
            } catch (...) {
                HandleError(Exception(QStringLiteral("Unknown error")));
            }
        }
    } catch (...) {
        qCWarning(lcFoundation, "The worker failed before its work: %s",
                  qPrintable(CurrentExceptionText()));
    }
    try {
        AfterWork();
    } catch (...) {
        qCWarning(lcFoundation, "The worker failed after its work: %s",
                  qPrintable(CurrentExceptionText()));
    }
    Report();
}

void TJebThread::DoTerminate() {
    Report();
}

void TJebThread::Report() {
    if (reported_.exchange(true))
        return;
    if (onDone_)
        onDone_(this);
}

void TJebPendingList::Add(intptr_t item) {
    TCriticalSectionLocker guard(lock_);
    items_.push_back(item);
}

int32_t TJebPendingList::Count() {
    TCriticalSectionLocker guard(lock_);
    return static_cast<int32_t>(items_.size());
}

void TJebPendingList::Clear() {
    TCriticalSectionLocker guard(lock_);
    items_.clear();
}

TJebThreadPool::TJebThreadPool() = default;

TJebThreadPool::~TJebThreadPool() {
    StopAndWait();
    pending_.Clear();
    TCriticalSectionLocker guard(lock_);
    running_.clear();
}

void TJebThreadPool::StopAndWait() {
    TerminateAll();
    const auto slice = [this](int ms) {
        std::unique_lock guard(lock_);
        const auto done = [this] { return liveWorkers_ == 0; };
        if (ms < 0) {
            allReported_.wait(guard, done);
            return true;
        }
        return allReported_.wait_for(guard, std::chrono::milliseconds(ms), done);
    };
    if (IsMessageThread())
        (void)WaitWithMessages(slice, INFINITE);
    else
        (void)slice(INFINITE);
}

void TJebThreadPool::SetThreadClass(TJebThreadClass threadClass) {
    threadClass_ = std::move(threadClass);
}

void TJebThreadPool::SetMaxThreads(int32_t count) {
    maxThreads_ = count;
}

void TJebThreadPool::Execute() {
    if (maxThreads_ <= 0)
        return;
    const int32_t count = pending_.Count();
    if (count < maxThreads_)
        maxThreads_ = count;
    {
        TCriticalSectionLocker guard(lock_);
        totalItems_ = count;
        doneItems_ = 0;
        slotCount_ = maxThreads_;
        finishedSlots_ = 0;
        workers_.assign(maxThreads_, nullptr);
    }
    if (count == 0) {
        // Nothing to run is still a finished run.
        allHandedOut_ = true;
        finished_ = true;
        if (onAllDone_)
            onAllDone_(this);
        return;
    }
    for (int32_t slot = 0; slot < maxThreads_; ++slot)
        StartNext(slot);
}

void TJebThreadPool::StartNext(int32_t slot) {
    BeforeStart(slot);
    std::unique_lock pendingGuard(pending_.lock_);
    const auto endIfDone = [&] {
        bool ended = false;
        {
            TCriticalSectionLocker guard(lock_);
            if (pending_.items_.empty())
                allHandedOut_ = true;
            ended = EndsRunLocked();
        }
        pendingGuard.unlock();
        if (ended)
            NotifyEnd();
    };
    if (pending_.items_.empty()) {
        // The list was emptied under the run: what was handed out is all.
        endIfDone();
        return;
    }
    const intptr_t item = pending_.items_.back();
    CreateWorker(slot, item);
    TJebThread* worker = nullptr;
    {
        TCriticalSectionLocker guard(lock_);
        worker = workers_[slot];
    }
    if (!worker) {
        // The pool is stopping.
        endIfDone();
        return;
    }
    try {
        AssignWork(slot, item);
    } catch (...) {
        // The worker never runs, so it never reports: undo its start.
        bool ended = false;
        {
            TCriticalSectionLocker guard(lock_);
            workers_[slot] = nullptr;
            running_.erase(
                std::remove_if(running_.begin(), running_.end(),
                               [worker](const auto& rec) { return rec->handle == worker; }),
                running_.end());
            ReleaseWorkerLocked();
            ended = EndsRunLocked();
        }
        worker->Free();
        pendingGuard.unlock();
        if (ended)
            NotifyEnd();
        throw;
    }
    pending_.items_.pop_back();
    {
        TCriticalSectionLocker guard(lock_);
        if (pending_.items_.empty())
            allHandedOut_ = true;
    }
    pendingGuard.unlock();
    StartWorker(slot);
}

void TJebThreadPool::CreateWorker(int32_t slot, intptr_t item) {
    TJebThread* worker = threadClass_();
    worker->SetSlot(slot);
    worker->SetItem(item);
    worker->SetOnDone([this](TJebThread* w) { OnWorkerDone(w); });
    {
        TCriticalSectionLocker guard(lock_);
        if (!stopping_) {
            // Counted and recorded in one step, so no report can find the
            // run empty while this worker is on its way.
            workers_[slot] = worker;
            running_.push_back(std::make_unique<TRunningRec>(TRunningRec{worker, item, slot}));
            ++liveWorkers_;
            return;
        }
    }
    worker->Free();
}

void TJebThreadPool::StartWorker(int32_t slot) {
    TCriticalSectionLocker guard(lock_);
    if (TJebThread* worker = workers_[slot])
        worker->Resume();
}

void TJebThreadPool::OnWorkerDone(TJebThread* worker) {
    WorkerFinished(worker);
    TCriticalSectionLocker guard(lock_);
    ReleaseWorkerLocked();
}

void TJebThreadPool::ReleaseWorkerLocked() {
    if (--liveWorkers_ == 0)
        allReported_.notify_all();
}

bool TJebThreadPool::EndsRunLocked() {
    if (finished_ || !running_.empty() || !(allHandedOut_ || stopping_))
        return false;
    finished_ = true;
    return true;
}

void TJebThreadPool::NotifyEnd() {
    if (stopping_) {
        if (onStopped_)
            onStopped_(this);
    } else if (onAllDone_) {
        onAllDone_(this);
    }
}

void TJebThreadPool::WorkerFinished(TJebThread* worker) {
    bool ended = false;
    int32_t slot = -1;
    {
        TCriticalSectionLocker guard(lock_);
        auto it = std::find_if(running_.begin(), running_.end(),
                               [worker](const auto& rec) { return rec->handle == worker; });
        if (it == running_.end())
            return;
        slot = (*it)->slot;
        running_.erase(it);
        if (stopping_ || allHandedOut_) {
            if (!firstStopNotified_) {
                firstStopNotified_ = true;
                if (onStopping_)
                    onStopping_(this);
            }
            if (onSlotFinished_) {
                ++finishedSlots_;
                onSlotFinished_(slotCount_, finishedSlots_);
            }
        }
        if (slot >= 0 && slot < static_cast<int32_t>(workers_.size()) && workers_[slot] == worker)
            workers_[slot] = nullptr;
        if (onProgress_) {
            ++doneItems_;
            onProgress_(totalItems_, doneItems_);
        }
        ended = EndsRunLocked();
    }
    if (!ended && !stopping_)
        StartNext(slot);
    if (ended)
        NotifyEnd();
}

void TJebThreadPool::TerminateAll() {
    TCriticalSectionLocker guard(lock_);
    stopping_ = true;
    for (TJebThread* worker : workers_) {
        if (!worker)
            continue;
        try {
            worker->Terminate();
        } catch (...) {
            qCWarning(lcFoundation, "Terminating a worker failed: %s",
                      qPrintable(CurrentExceptionText()));
        }
        try {
            worker->StopWork();
        } catch (...) {
            qCWarning(lcFoundation, "Stopping a worker failed: %s",
                      qPrintable(CurrentExceptionText()));
        }
    }
}

TJebThreadArray TJebThreadPool::GetThreads() {
    TCriticalSectionLocker guard(lock_);
    return workers_;
}

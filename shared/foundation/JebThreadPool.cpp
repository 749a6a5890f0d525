#include "JebThreadPool.h"

#include "Exception.h"
#include "FoundationLog.h"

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
    TerminateAll();
    (void)allReported_.WaitFor(INFINITE);
    pending_.Clear();
    TCriticalSectionLocker guard(runningLock_);
    running_.clear();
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
        TCriticalSectionLocker guard(runningLock_);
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
    TCriticalSectionLocker pendingGuard(pending_.lock_);
    if (pending_.items_.empty())
        return;
    const intptr_t item = pending_.items_.back();
    CreateWorker(slot, item);
    TJebThread* worker = nullptr;
    {
        TCriticalSectionLocker guard(runningLock_);
        worker = workers_[slot];
    }
    worker->SetSlot(slot);
    worker->SetItem(item);
    worker->SetOnDone([this](TJebThread* w) { OnWorkerDone(w); });
    try {
        AssignWork(slot, item);
    } catch (...) {
        // The worker never runs, so it never reports: undo its start.
        TCriticalSectionLocker guard(runningLock_);
        workers_[slot] = nullptr;
        worker->Free();
        if (--liveWorkers_ == 0)
            allReported_.SetEvent();
        throw;
    }
    pending_.items_.pop_back();
    if (pending_.items_.empty())
        allHandedOut_ = true;
    {
        TCriticalSectionLocker guard(runningLock_);
        running_.push_back(std::make_unique<TRunningRec>(TRunningRec{worker, item, slot}));
    }
    StartWorker(slot);
}

void TJebThreadPool::CreateWorker(int32_t slot, intptr_t item) {
    TJebThread* worker = threadClass_();
    TCriticalSectionLocker guard(runningLock_);
    workers_[slot] = worker;
    if (liveWorkers_++ == 0)
        allReported_.ResetEvent();
}

void TJebThreadPool::StartWorker(int32_t slot) {
    TCriticalSectionLocker guard(runningLock_);
    if (TJebThread* worker = workers_[slot])
        worker->Resume();
}

void TJebThreadPool::OnWorkerDone(TJebThread* worker) {
    WorkerFinished(worker);
    TCriticalSectionLocker guard(runningLock_);
    if (--liveWorkers_ == 0)
        allReported_.SetEvent();
}

void TJebThreadPool::WorkerFinished(TJebThread* worker) {
    bool finished = false;
    int32_t slot = -1;
    {
        TCriticalSectionLocker guard(runningLock_);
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
        if (maxThreads_ > 1)
            finished = running_.empty() && (allHandedOut_ || stopping_);
        else
            finished = allHandedOut_ || stopping_;
        if (finished)
            finished_ = true;
        if (slot >= 0 && slot < static_cast<int32_t>(workers_.size()))
            workers_[slot] = nullptr;
        if (onProgress_) {
            ++doneItems_;
            onProgress_(totalItems_, doneItems_);
        }
    }
    if (!finished && !stopping_)
        StartNext(slot);
    if (!finished)
        return;
    if (stopping_) {
        if (onStopped_)
            onStopped_(this);
    } else if (allHandedOut_ && onAllDone_) {
        onAllDone_(this);
    }
}

void TJebThreadPool::TerminateAll() {
    stopping_ = true;
    TCriticalSectionLocker guard(runningLock_);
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
    TCriticalSectionLocker guard(runningLock_);
    return workers_;
}

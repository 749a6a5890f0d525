#pragma once

#include "Interfaces.h"
#include "JebInterfacedThread.h"
#include "SyncObjects.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <vector>

// One short-lived worker of TJebThreadPool: runs one work item and frees
// itself.
class TJebThread : public TJebInterfacedThread {
public:
    using TDoneEvent = std::function<void(TJebThread* worker)>;

    TJebThread();

    [[nodiscard]] intptr_t GetItem() const noexcept { return item_; }
    [[nodiscard]] int32_t GetSlot() const noexcept { return slot_; }
    void SetItem(intptr_t item) noexcept { item_ = item; }
    void SetSlot(int32_t slot) noexcept { slot_ = slot; }
    void SetOnDone(TDoneEvent event) { onDone_ = std::move(event); }
    virtual void StopWork() {}

protected:
    void Execute() override;
    // A worker stopped before its thread ran skips Execute: it reports here.
    void DoTerminate() override;
    virtual void BeforeWork() {}
    virtual void AfterWork() {}
    virtual void DoWork() = 0;
    virtual void HandleError(const std::exception& error) {}

private:
    void Report();

    std::atomic<bool> reported_{false};
    std::atomic<int32_t> slot_{-1};
    std::atomic<intptr_t> item_{-1};
    TDoneEvent onDone_;
};

using TJebThreadClass = std::function<TJebThread*()>;
template <class T>
TJebThreadClass ThreadClassOf() {
    return [] { return CreateThreadObject<T>(); };
}
using TJebThreadArray = std::vector<TJebThread*>;

// The pending work items: pointer-sized values chosen by the owner.
class TJebPendingList {
public:
    void Add(intptr_t item);
    [[nodiscard]] int32_t Count();
    void Clear();

private:
    friend class TJebThreadPool;
    TCriticalSection lock_;
    std::vector<intptr_t> items_;
};

// Runs the pending items with at most MaxThreads workers, one worker per
// item, each slot starting its next worker when the last one reports. The
// run's bookkeeping is one state under lock_: a worker is counted and
// recorded in one step, and the run is finished when every recorded worker
// has reported and nothing more will start.
class TJebThreadPool : public TInterfacedObjectOf<IInterface> {
public:
    using TPoolEvent = std::function<void(TJebThreadPool* pool)>;
    using TPairEvent = std::function<void(int32_t& total, int32_t& done)>;

    TJebThreadPool();
    // Stops further starts and waits until every worker has reported.
    ~TJebThreadPool() override;
    // The same, for a subclass's destructor: its workers stop before its own
    // members go.
    void StopAndWait();

    [[nodiscard]] TJebPendingList& GetPendingList() noexcept { return pending_; }
    void SetThreadClass(TJebThreadClass threadClass);
    void SetMaxThreads(int32_t count);
    [[nodiscard]] int32_t GetMaxThreads() const noexcept { return maxThreads_; }
    void Execute();
    void TerminateAll();
    [[nodiscard]] TJebThreadArray GetThreads();
    [[nodiscard]] bool IsFinished() const noexcept { return finished_; }

    void SetOnAllDone(TPoolEvent event) { onAllDone_ = std::move(event); }
    void SetOnStopping(TPoolEvent event) { onStopping_ = std::move(event); }
    void SetOnStopped(TPoolEvent event) { onStopped_ = std::move(event); }
    // (TotalItems, DoneItems)
    void SetOnProgress(TPairEvent event) { onProgress_ = std::move(event); }
    // (SlotCount, FinishedSlots)
    void SetOnSlotFinished(TPairEvent event) { onSlotFinished_ = std::move(event); }

protected:
    virtual void WorkerFinished(TJebThread* worker);
    virtual void CreateWorker(int32_t slot, intptr_t item);
    // Copies the item's data into the slot's worker (from GetThreads).
    virtual void AssignWork(int32_t slot, intptr_t item) = 0;
    virtual void BeforeStart(int32_t slot) {}
    virtual void StartWorker(int32_t slot);
    void StartNext(int32_t slot);

private:
    struct TRunningRec {
        TJebThread* handle;
        intptr_t item;
        int32_t slot;
    };

    void OnWorkerDone(TJebThread* worker);
    // Under lock_: true (once) when the run has just ended.
    bool EndsRunLocked();
    void NotifyEnd();
    void ReleaseWorkerLocked();

    TCriticalSection lock_;
    TJebThreadArray workers_;
    std::vector<std::unique_ptr<TRunningRec>> running_;
    TJebPendingList pending_;
    std::atomic<bool> allHandedOut_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopping_{false};
    bool firstStopNotified_ = false;
    int32_t totalItems_ = 0;
    int32_t doneItems_ = 0;
    int32_t slotCount_ = 0;
    int32_t finishedSlots_ = 0;
    TJebThreadClass threadClass_;
    std::atomic<int32_t> maxThreads_{1};
    TPoolEvent onAllDone_;
    TPoolEvent onStopping_;
    TPoolEvent onStopped_;
    TPairEvent onProgress_;
    TPairEvent onSlotFinished_;
    // Workers created and not yet through their report; the pool must
    // outlive them. The destructor waits on allReported_ under lock_.
    int32_t liveWorkers_ = 0;
    std::condition_variable_any allReported_;
};

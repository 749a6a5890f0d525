#pragma once

#include "Object.h"
#include "SyncObjects.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Base of the waitable objects; the handle is the object it owns.
class TJebSync {
public:
    TJebSync() = default;
    TJebSync(const TJebSync&) = delete;
    TJebSync& operator=(const TJebSync&) = delete;
    virtual ~TJebSync() = default;

    [[nodiscard]] virtual bool WaitFor(int timeoutMs) = 0;
};

// Named event, created signalled.
class TJebEvent : public TJebSync {
public:
    TJebEvent(const QString& name, bool manualReset);

    // True exactly when the event was signalled within timeoutMs.
    [[nodiscard]] bool WaitFor(int timeoutMs) override;
    void SetEvent();
    void ResetEvent();
    [[nodiscard]] const QString& Name() const noexcept { return event_.Name(); }

private:
    TEvent event_;
};

// Index 0 is the head, the last index the tail.
using TJebObjectList = std::deque<std::unique_ptr<TObject>>;

// An object queue that does not own its items, with a manual-reset signal
// that is set while items may be present.
class TVeyQueue {
public:
    explicit TVeyQueue(const QString& name);
    ~TVeyQueue();
    TVeyQueue(const TVeyQueue&) = delete;
    TVeyQueue& operator=(const TVeyQueue&) = delete;

    void Push(TObject* item);
    [[nodiscard]] TObject* Pop();
    [[nodiscard]] TObject* Peek();
    [[nodiscard]] bool IsEmpty();
    void Clear();
    void SetEvent();
    void ResetEvent();
    void WaitForItem();

private:
    void SetSignal(bool on);

    std::deque<TObject*> items_;
    TCriticalSection lock_;
    // The item signal (created set), what WaitForItem sleeps on; changed
    // with lock_ held.
    std::atomic<uint32_t> signalled_{1};
    std::atomic<int> waiters_{0};
};

// Double-ended work queue: producers push at either end, one consumer takes
// from the tail, and N slots bound how many taken items run at once. Every
// taken item holds one slot until ReleaseSlot (or its TVeySlotGuard) gives it
// back. A consumer first waits for a slot and only then removes the item, so
// an item waiting for a slot can still be cancelled.
// Items and slots go by the one lock the creator gives. The item signal and
// the slot waits are atomics the waiting thread sleeps on: a push or a
// release takes no second lock, and wakes a thread only when one sleeps.
class TVeyMutiInQueue {
public:
    // The consumer's stop question, asked whenever a waiting take wakes up.
    using TStopQuery = std::function<bool()>;

    TVeyMutiInQueue(const QString& eventName, const QString& semaphoreName, int slotCount,
                    TCriticalSection& lock);
    TVeyMutiInQueue(const TVeyMutiInQueue&) = delete;
    TVeyMutiInQueue& operator=(const TVeyMutiInQueue&) = delete;
    // Ends every waiting take and waits until those takes have left.
    virtual ~TVeyMutiInQueue();

    // Ordinary work: taken after everything already queued.
    void PushFront(std::unique_ptr<TObject> item);
    // Urgent work: taken next.
    void PushBack(std::unique_ptr<TObject> item);
    // Consumer only: waits for a free slot, then takes the tail item with
    // that slot. Nil, holding no slot, when the queue is or becomes empty,
    // when it closes or when stopped() answers true. Not to be called while
    // the caller holds Lock(): the slot wait gives the lock up once.
    [[nodiscard]] std::unique_ptr<TObject> Pop(const TStopQuery& stopped = {});
    [[nodiscard]] virtual bool Accepts(TObject* item) { return false; }
    // Removes the accepted item nearest the tail; takes no slot.
    [[nodiscard]] std::unique_ptr<TObject> TakeAccepted();
    // Removes every item that matches, tail first, each test and removal in
    // one locked step; the items hold no slot.
    [[nodiscard]] std::vector<std::unique_ptr<TObject>> ExtractIf(
        const std::function<bool(TObject*)>& matches);
    void ReleaseSlot(const QString& threadName = {});
    void Delete(int index);
    // The item stays queued and owned by the queue.
    [[nodiscard]] TObject* GetItem(int index);
    [[nodiscard]] int Count();
    [[nodiscard]] bool IsEmpty();
    [[nodiscard]] bool IsFull();
    [[nodiscard]] int GetFreeSlots();
    [[nodiscard]] int MaxSlots() const noexcept { return maxSlots_; }
    [[nodiscard]] bool WaitForItem();
    bool ResetIfEmpty();
    void SetEvent();
    void ResetEvent();
    // Wakes a take waiting for a slot so that it asks its stop question
    // again; a consumer thread's wake-up hook calls it.
    void WakeWaiters();
    // The stop routines of the micro-blog threads call it after signalling
    // the item event; nothing is left to wake by then.
    void Wake() {}
    // Takes that wait or come later give nil; the queued items stay.
    void Close();
    [[nodiscard]] QStringList Trace();
    void Lock() { lock_.Enter(); }
    void Unlock() { lock_.Leave(); }

private:
    // Both with lock_ held.
    void SignalLocked();
    void ResetLocked();
    void Counted() { count_.store(items_.size(), std::memory_order_release); }
    void SetSignal(bool on);
    // Wakes the takes that wait for a slot, to look again.
    void WakeSlotWaiters();

    QStringList trace_;
    TJebObjectList items_;
    // items_.size(), readable without the lock: a consumer's "is there work"
    // questions answer from it while the queue holds items.
    std::atomic<size_t> count_{0};
    const QString eventName_;
    const QString semaphoreName_;
    const int maxSlots_;
    // The item signal (created set), what WaitForItem sleeps on; changed
    // with lock_ held except by SetEvent and ResetEvent.
    std::atomic<uint32_t> signalled_{1};
    std::atomic<int> itemWaiters_{0};
    // Taken with lock_ held, given back without it. On a line of their own:
    // the task threads that give slots back should not pull the producers'
    // line away from them.
    alignas(64) std::atomic<int> freeSlots_;
    // Takes waiting for a slot, and what they sleep on: raised by every
    // release that finds one waiting, by WakeWaiters and by Close.
    std::atomic<int> waiters_{0};
    std::atomic<uint32_t> slotRound_{0};
    alignas(64) std::atomic<bool> closing_{false};
    TCriticalSection& lock_;
};

// Owns one taken slot of a queue and gives it back once: explicitly with
// Release, or when it goes out of scope on any other path.
class TVeySlotGuard {
public:
    TVeySlotGuard() = default;
    explicit TVeySlotGuard(TVeyMutiInQueue& queue) : queue_(&queue) {}
    TVeySlotGuard(TVeySlotGuard&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
    TVeySlotGuard& operator=(TVeySlotGuard&& other) noexcept;
    ~TVeySlotGuard();

    void Release(const QString& threadName = {});
    [[nodiscard]] bool Holds() const noexcept { return queue_ != nullptr; }

private:
    TVeyMutiInQueue* queue_ = nullptr;
};

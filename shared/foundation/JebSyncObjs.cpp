#include "JebSyncObjs.h"

#include "Exception.h"
#include "FoundationLog.h"
#include "Thread.h"

namespace {

// The trace is read only for error texts; the newest lines are enough.
constexpr int kMaxTraceLines = 1000;

}  // namespace

TJebEvent::TJebEvent(const QString& name, bool manualReset) : event_(name, manualReset, true) {}

bool TJebEvent::WaitFor(int timeoutMs) {
    return event_.WaitFor(timeoutMs);
}

void TJebEvent::SetEvent() {
    event_.SetEvent();
}

void TJebEvent::ResetEvent() {
    event_.ResetEvent();
}

// The creator's lock is not shared: the queue guards its list with a lock
// of its own.
TVeyQueue::TVeyQueue(const QString& name) : lock_(name) {}

TVeyQueue::~TVeyQueue() {
    Clear();
}

// A waiter counts itself before it looks at the signal, and this looks at
// the waiters after changing it: one of the two sees the other.
void TVeyQueue::SetSignal(bool on) {
    signalled_.store(on ? 1 : 0);
    if (on && waiters_.load() > 0)
        signalled_.notify_all();
}

// The signal is touched only when its state changes, and a thread woken
// only when one sleeps: a hand-off to a busy consumer costs the queue's
// lock alone.
void TVeyQueue::Push(TObject* item) {
    TCriticalSectionLocker guard(lock_);
    items_.push_front(item);
    if (signalled_.load(std::memory_order_relaxed) == 0)
        SetSignal(true);
}

TObject* TVeyQueue::Pop() {
    TCriticalSectionLocker guard(lock_);
    TObject* item = nullptr;
    if (!items_.empty()) {
        item = items_.back();
        items_.pop_back();
    }
    if (items_.empty() && signalled_.load(std::memory_order_relaxed) != 0)
        SetSignal(false);
    return item;
}

TObject* TVeyQueue::Peek() {
    TCriticalSectionLocker guard(lock_);
    return items_.empty() ? nullptr : items_.back();
}

bool TVeyQueue::IsEmpty() {
    TCriticalSectionLocker guard(lock_);
    return items_.empty();
}

void TVeyQueue::Clear() {
    TCriticalSectionLocker guard(lock_);
    items_.clear();
}

void TVeyQueue::SetEvent() {
    TCriticalSectionLocker guard(lock_);
    SetSignal(true);
}

void TVeyQueue::ResetEvent() {
    TCriticalSectionLocker guard(lock_);
    SetSignal(false);
}

void TVeyQueue::WaitForItem() {
    if (signalled_.load() != 0)
        return;
    ++waiters_;
    while (signalled_.load() == 0)
        signalled_.wait(0);
    --waiters_;
}

TVeyMutiInQueue::TVeyMutiInQueue(const QString& eventName, const QString& semaphoreName,
                                 int slotCount, TCriticalSection& lock)
    : eventName_(eventName),
      semaphoreName_(semaphoreName),
      maxSlots_(slotCount),
      freeSlots_(slotCount),
      lock_(lock) {
    if (slotCount <= 0)
        throw EOSError(QStringLiteral("The parameter is incorrect."));
}

TVeyMutiInQueue::~TVeyMutiInQueue() {
    Close();
    // A take that waits for a slot sees the queue closing and leaves.
    for (int waiting = waiters_.load(); waiting != 0; waiting = waiters_.load())
        waiters_.wait(waiting);
    TCriticalSectionLocker guard(lock_);
    items_.clear();
    Counted();
    trace_.clear();
}

// A waiter counts itself before it looks at the signal, and this looks at
// the waiters after changing it: one of the two sees the other.
void TVeyMutiInQueue::SetSignal(bool on) {
    signalled_.store(on ? 1 : 0);
    if (on && itemWaiters_.load() > 0)
        signalled_.notify_all();
}

void TVeyMutiInQueue::SignalLocked() {
    if (signalled_.load(std::memory_order_relaxed) == 0)
        SetSignal(true);
}

void TVeyMutiInQueue::ResetLocked() {
    if (signalled_.load(std::memory_order_relaxed) != 0)
        SetSignal(false);
}

void TVeyMutiInQueue::WakeSlotWaiters() {
    slotRound_.fetch_add(1);
    slotRound_.notify_all();
}

void TVeyMutiInQueue::PushFront(std::unique_ptr<TObject> item) {
    TCriticalSectionLocker guard(lock_);
    items_.push_front(std::move(item));
    Counted();
    SignalLocked();
}

void TVeyMutiInQueue::PushBack(std::unique_ptr<TObject> item) {
    TCriticalSectionLocker guard(lock_);
    items_.push_back(std::move(item));
    Counted();
    SignalLocked();
}

std::unique_ptr<TObject> TVeyMutiInQueue::Pop(const TStopQuery& stopped) {
    std::unique_lock held(lock_);
    if (items_.empty()) {
        // Nothing to take, so no slot either: a slot taken here would
        // have no task to give it back.
        ResetLocked();
        return nullptr;
    }
    const auto ended = [&] { return closing_.load() || (stopped && stopped()); };
    if (freeSlots_.load() == 0 || ended()) {
        // Counted before the count is looked at, and the round read before
        // it: a release in between raises the round, so the wait returns.
        ++waiters_;
        while (true) {
            const uint32_t round = slotRound_.load();
            if (freeSlots_.load() > 0 || ended())
                break;
            held.unlock();
            slotRound_.wait(round);
            held.lock();
        }
        --waiters_;
        // The destructor may be waiting for the last take to leave.
        if (closing_.load())
            waiters_.notify_all();
        if (ended())
            return nullptr;
    }
    if (items_.empty()) {
        // A cancel removed the item while this take waited for its slot.
        ResetLocked();
        return nullptr;
    }
    // Only takes, all under lock_, lower the count: it stays above zero.
    freeSlots_.fetch_sub(1);
    std::unique_ptr<TObject> item = std::move(items_.back());
    items_.pop_back();
    Counted();
    // The signal stays set when this was the last item: the consumer's next
    // ResetIfEmpty resets it, and a push meanwhile needs no second wake.
    return item;
}

std::unique_ptr<TObject> TVeyMutiInQueue::TakeAccepted() {
    TCriticalSectionLocker guard(lock_);
    for (auto i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        if (Accepts(items_[i].get())) {
            std::unique_ptr<TObject> item = std::move(items_[i]);
            items_.erase(items_.begin() + i);
            Counted();
            return item;
        }
    }
    return nullptr;
}

std::vector<std::unique_ptr<TObject>> TVeyMutiInQueue::ExtractIf(
    const std::function<bool(TObject*)>& matches) {
    std::vector<std::unique_ptr<TObject>> removed;
    TCriticalSectionLocker guard(lock_);
    for (auto i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        if (!items_[i] || !matches(items_[i].get()))
            continue;
        removed.push_back(std::move(items_[i]));
        items_.erase(items_.begin() + i);
    }
    Counted();
    if (items_.empty())
        ResetLocked();
    return removed;
}

void TVeyMutiInQueue::ReleaseSlot(const QString& threadName) {
    if (!threadName.isEmpty()) {
        TCriticalSectionLocker guard(lock_);
        trace_.append(QStringLiteral("SemaphoreCount: %1; ThreadID: %2;  ThreadName: %3")
                          .arg(freeSlots_.load())
                          .arg(TThread::CurrentThreadID())
                          .arg(threadName));
        if (trace_.size() > kMaxTraceLines)
            trace_.removeFirst();
    }
    int free = freeSlots_.load();
    while (free < maxSlots_ && !freeSlots_.compare_exchange_weak(free, free + 1)) {
    }
    // A take counts itself a waiter before it looks at the count, and this
    // looks at the waiters after raising the count: one of the two sees
    // the other, so no take sleeps through the release.
    if (waiters_.load() > 0)
        WakeSlotWaiters();
    if (signalled_.load(std::memory_order_relaxed) != 0)
        return;
    TCriticalSectionLocker guard(lock_);
    SignalLocked();
}

void TVeyMutiInQueue::WakeWaiters() {
    WakeSlotWaiters();
}

void TVeyMutiInQueue::Close() {
    TCriticalSectionLocker guard(lock_);
    closing_.store(true);
    WakeSlotWaiters();
    SetSignal(true);
}

QStringList TVeyMutiInQueue::Trace() {
    TCriticalSectionLocker guard(lock_);
    return trace_;
}

void TVeyMutiInQueue::Delete(int index) {
    TCriticalSectionLocker guard(lock_);
    const bool wasEmpty = items_.empty();
    if (index >= 0 && index < static_cast<int>(items_.size()))
        items_.erase(items_.begin() + index);
    Counted();
    if (wasEmpty)
        ResetLocked();
}

TObject* TVeyMutiInQueue::GetItem(int index) {
    TCriticalSectionLocker guard(lock_);
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return items_[index].get();
}

int TVeyMutiInQueue::Count() {
    TCriticalSectionLocker guard(lock_);
    return static_cast<int>(items_.size());
}

bool TVeyMutiInQueue::IsEmpty() {
    TCriticalSectionLocker guard(lock_);
    return items_.empty();
}

bool TVeyMutiInQueue::IsFull() {
    return Count() >= maxSlots_;
}

int TVeyMutiInQueue::GetFreeSlots() {
    return freeSlots_.load();
}

bool TVeyMutiInQueue::WaitForItem() {
    if (count_.load(std::memory_order_acquire) != 0 || signalled_.load() != 0)
        return true;
    ++itemWaiters_;
    while (signalled_.load() == 0)
        signalled_.wait(0);
    --itemWaiters_;
    return true;
}

bool TVeyMutiInQueue::ResetIfEmpty() {
    // Not empty needs no lock: a take that finds the queue emptied meanwhile
    // resets the event itself.
    if (count_.load(std::memory_order_acquire) != 0)
        return false;
    TCriticalSectionLocker guard(lock_);
    if (!items_.empty())
        return false;
    ResetLocked();
    return true;
}

void TVeyMutiInQueue::SetEvent() {
    TCriticalSectionLocker guard(lock_);
    SetSignal(true);
}

void TVeyMutiInQueue::ResetEvent() {
    TCriticalSectionLocker guard(lock_);
    SetSignal(false);
}

TVeySlotGuard& TVeySlotGuard::operator=(TVeySlotGuard&& other) noexcept {
    if (this != &other) {
        try {
            Release();
        } catch (...) {
            qCWarning(lcFoundation, "Releasing the queue slot failed: %s",
                      qPrintable(CurrentExceptionText()));
        }
        queue_ = std::exchange(other.queue_, nullptr);
    }
    return *this;
}

TVeySlotGuard::~TVeySlotGuard() {
    try {
        Release();
    } catch (...) {
        qCWarning(lcFoundation, "Releasing the queue slot failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

void TVeySlotGuard::Release(const QString& threadName) {
    if (TVeyMutiInQueue* queue = std::exchange(queue_, nullptr))
        queue->ReleaseSlot(threadName);
}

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
TVeyQueue::TVeyQueue(const QString& name) : lock_(name), event_(name, true, true) {}

TVeyQueue::~TVeyQueue() {
    Clear();
}

void TVeyQueue::Push(TObject* item) {
    TCriticalSectionLocker guard(lock_);
    items_.push_front(item);
    event_.SetEvent();
}

TObject* TVeyQueue::Pop() {
    TCriticalSectionLocker guard(lock_);
    TObject* item = nullptr;
    if (!items_.empty()) {
        item = items_.back();
        items_.pop_back();
    }
    if (items_.empty())
        event_.ResetEvent();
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
    event_.SetEvent();
}

void TVeyQueue::ResetEvent() {
    event_.ResetEvent();
}

void TVeyQueue::WaitForItem() {
    (void)event_.WaitFor(INFINITE);
}

TVeyMutiInQueue::TVeyMutiInQueue(const QString& eventName, const QString& semaphoreName,
                                 int slotCount, TCriticalSection& lock)
    : event_(eventName, true),
      semaphoreName_(semaphoreName),
      maxSlots_(slotCount),
      freeSlots_(slotCount),
      lock_(lock) {
    if (slotCount <= 0)
        throw EOSError(QStringLiteral("The parameter is incorrect."));
}

TVeyMutiInQueue::~TVeyMutiInQueue() {
    Close();
    {
        std::unique_lock held(slotMutex_);
        slotFreed_.wait(held, [this] { return waiters_ == 0; });
    }
    TCriticalSectionLocker guard(lock_);
    items_.clear();
    trace_.clear();
}

void TVeyMutiInQueue::PushFront(std::unique_ptr<TObject> item) {
    TCriticalSectionLocker guard(lock_);
    items_.push_front(std::move(item));
    event_.SetEvent();
}

void TVeyMutiInQueue::PushBack(std::unique_ptr<TObject> item) {
    TCriticalSectionLocker guard(lock_);
    items_.push_back(std::move(item));
    event_.SetEvent();
}

bool TVeyMutiInQueue::TakeSlot(const TStopQuery& stopped) {
    std::unique_lock held(slotMutex_);
    ++waiters_;
    slotFreed_.wait(held, [&] { return freeSlots_ > 0 || closing_ || (stopped && stopped()); });
    const bool taken = freeSlots_ > 0 && !closing_ && !(stopped && stopped());
    if (taken)
        --freeSlots_;
    return taken;
}

void TVeyMutiInQueue::LeaveTake() {
    std::lock_guard held(slotMutex_);
    --waiters_;
    // The destructor may be waiting for the last take to leave.
    slotFreed_.notify_all();
}

void TVeyMutiInQueue::GiveBackSlot() {
    std::lock_guard held(slotMutex_);
    if (freeSlots_ < maxSlots_)
        ++freeSlots_;
    slotFreed_.notify_all();
}

std::unique_ptr<TObject> TVeyMutiInQueue::Pop(const TStopQuery& stopped) {
    {
        TCriticalSectionLocker guard(lock_);
        if (items_.empty()) {
            // Nothing to take, so no slot either: a slot taken here would
            // have no task to give it back.
            event_.ResetEvent();
            return nullptr;
        }
    }
    struct TLeave {
        TVeyMutiInQueue* queue;
        ~TLeave() { queue->LeaveTake(); }
    } leave{this};
    if (!TakeSlot(stopped))
        return nullptr;
    TCriticalSectionLocker guard(lock_);
    if (items_.empty()) {
        // A cancel removed the item while this take waited for its slot.
        GiveBackSlot();
        event_.ResetEvent();
        return nullptr;
    }
    std::unique_ptr<TObject> item = std::move(items_.back());
    items_.pop_back();
    if (items_.empty())
        event_.ResetEvent();
    return item;
}

std::unique_ptr<TObject> TVeyMutiInQueue::TakeAccepted() {
    TCriticalSectionLocker guard(lock_);
    for (auto i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        if (Accepts(items_[i].get())) {
            std::unique_ptr<TObject> item = std::move(items_[i]);
            items_.erase(items_.begin() + i);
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
    if (items_.empty())
        event_.ResetEvent();
    return removed;
}

void TVeyMutiInQueue::ReleaseSlot(const QString& threadName) {
    TCriticalSectionLocker guard(lock_);
    if (!threadName.isEmpty()) {
        trace_.append(QStringLiteral("SemaphoreCount: %1; ThreadID: %2;  ThreadName: %3")
                          .arg(GetFreeSlots())
                          .arg(TThread::CurrentThreadID())
                          .arg(threadName));
        if (trace_.size() > kMaxTraceLines)
            trace_.removeFirst();
    }
    GiveBackSlot();
    event_.SetEvent();
}

void TVeyMutiInQueue::WakeWaiters() {
    std::lock_guard held(slotMutex_);
    slotFreed_.notify_all();
}

void TVeyMutiInQueue::Close() {
    {
        std::lock_guard held(slotMutex_);
        closing_ = true;
        slotFreed_.notify_all();
    }
    event_.SetEvent();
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
    if (wasEmpty)
        event_.ResetEvent();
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
    std::lock_guard held(slotMutex_);
    return freeSlots_;
}

bool TVeyMutiInQueue::WaitForItem() {
    if (!IsEmpty())
        return true;
    return event_.WaitFor(INFINITE);
}

bool TVeyMutiInQueue::ResetIfEmpty() {
    TCriticalSectionLocker guard(lock_);
    if (!items_.empty())
        return false;
    event_.ResetEvent();
    return true;
}

void TVeyMutiInQueue::SetEvent() {
    event_.SetEvent();
}

void TVeyMutiInQueue::ResetEvent() {
    event_.ResetEvent();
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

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
    : semaphore_(std::make_unique<TSemaphore>(semaphoreName, slotCount, slotCount)),
      event_(eventName, true),
      maxSlots_(slotCount),
      freeSlots_(slotCount),
      lock_(lock) {
    if (slotCount <= 0)
        throw EOSError(QStringLiteral("The parameter is incorrect."));
}

TVeyMutiInQueue::~TVeyMutiInQueue() {
    closing_ = true;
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

std::unique_ptr<TObject> TVeyMutiInQueue::Pop() {
    std::unique_ptr<TObject> item;
    {
        TCriticalSectionLocker guard(lock_);
        if (items_.empty()) {
            // Nothing was taken, so no slot is either: a slot taken here
            // would have no task to give it back.
            event_.ResetEvent();
            return nullptr;
        }
        item = std::move(items_.back());
        items_.pop_back();
    }
    if (!closing_)
        (void)semaphore_->WaitFor(INFINITE);
    TCriticalSectionLocker guard(lock_);
    --freeSlots_;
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

void TVeyMutiInQueue::ReleaseSlot(const QString& threadName) {
    TCriticalSectionLocker guard(lock_);
    int step = 1;
    try {
        step = 2;
        if (!threadName.isEmpty()) {
            trace_.append(QStringLiteral("SemaphoreCount: %1; ThreadID: %2;  ThreadName: %3")
                              .arg(freeSlots_.load())
                              .arg(TThread::CurrentThreadID())
                              .arg(threadName));
            if (trace_.size() > kMaxTraceLines)
                trace_.removeFirst();
        }
        step = 3;
        if (freeSlots_ < maxSlots_) {
            step = 4;
            if (!closing_) {
                step = 5;
                int previous = 0;
                if (!semaphore_->Release(1, &previous))
                    throw EOSError(QStringLiteral("Too many posts were made to a semaphore."));
                step = 6;
                freeSlots_ = previous;
            }
            step = 7;
            ++freeSlots_;
        }
        step = 8;
        event_.SetEvent();
        step = 9;
    } catch (const std::exception& e) {
        const QString kind = semaphore_ ? QStringLiteral(" Error") : QStringLiteral(" NilError");
        throw Exception(trace_.join(QStringLiteral("\r\n")) + kind + QString::number(step) +
                        QStringLiteral(": ") + ExceptionClassName(e) + QLatin1Char(' ') +
                        ExceptionMessage(e));
    }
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
    TCriticalSectionLocker guard(lock_);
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

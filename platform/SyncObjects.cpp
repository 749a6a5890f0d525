/*
 * Waits on a mutex-guarded flag or count through a condition variable, for events and semaphores.
 * Off the message thread a wait blocks in a single WaitSlice; on it, WaitWithMessages is handed
 * WaitSlice as a callback. A signal or count is consumed under the same lock that its predicate
 * was checked under.
 */
#include "SyncObjects.h"

#include "MessageWindow.h"

#include <chrono>

namespace {

// Waits on cv for the predicate, INFINITE meaning no limit.
template <class Pred>
bool WaitOn(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int timeoutMs,
            Pred pred) {
    if (timeoutMs < 0) {
        cv.wait(lock, pred);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

}  // namespace

TEvent::TEvent(QString name, bool manualReset, bool initialState)
    : name_(std::move(name)), manualReset_(manualReset), signalled_(initialState) {}

// Notifying under the lock lets a waiter free the object as soon as it
// sees the signal.
void TEvent::SetEvent() {
    std::lock_guard lock(mutex_);
    signalled_ = true;
    if (manualReset_)
        cv_.notify_all();
    else
        cv_.notify_one();
}

void TEvent::ResetEvent() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool TEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return signalled_;
}

bool TEvent::WaitSlice(int timeoutMs) {
    std::unique_lock lock(mutex_);
    if (!WaitOn(cv_, lock, timeoutMs, [this] { return signalled_; }))
        return false;
    // The flag is cleared before the lock is given up, so two waiters cannot both pass on one
    // SetEvent; a second one finds it false and waits on.
    if (!manualReset_)
        signalled_ = false;
    return true;
}

bool TEvent::WaitFor(int timeoutMs) {
    if (!IsMessageThread())
        return WaitSlice(timeoutMs);
    return WaitWithMessages([this](int slice) { return WaitSlice(slice); }, timeoutMs);
}

TSemaphore::TSemaphore(QString name, int initialCount, int maximumCount)
    : name_(std::move(name)), maximum_(maximumCount), count_(initialCount) {}

bool TSemaphore::WaitSlice(int timeoutMs) {
    std::unique_lock lock(mutex_);
    if (!WaitOn(cv_, lock, timeoutMs, [this] { return count_ > 0; }))
        return false;
    --count_;
    return true;
}

bool TSemaphore::WaitFor(int timeoutMs) {
    if (!IsMessageThread())
        return WaitSlice(timeoutMs);
    return WaitWithMessages([this](int slice) { return WaitSlice(slice); }, timeoutMs);
}

bool TSemaphore::Release(int count, int* previousCount) {
    std::lock_guard lock(mutex_);
    // With maximum 3 and count 2, Release(2) would reach 4 and is refused before previousCount is
    // written.
    if (count <= 0 || count_ + count > maximum_)
        return false;
    if (previousCount)
        *previousCount = count_;
    count_ += count;
    // One new count can serve one waiter; with more, all wake and those that find zero wait again.
    if (count == 1)
        cv_.notify_one();
    else
        cv_.notify_all();
    return true;
}

int TSemaphore::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

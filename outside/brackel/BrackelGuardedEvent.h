#pragma once

#include <mutex>

// An event handler set on the UI thread and read on the library's threads;
// the handler is called on a copy, outside the lock.
template <class Event>
class TGuardedEvent {
public:
    void Set(Event handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    [[nodiscard]] Event Get() const {
        std::lock_guard lock(mutex_);
        return handler_;
    }

private:
    mutable std::mutex mutex_;
    Event handler_;
};

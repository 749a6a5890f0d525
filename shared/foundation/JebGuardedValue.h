#pragma once

#include <mutex>

// A program-wide setting that any thread may read or replace whole. Readers
// get a copy, so nobody holds the lock while using it.
template <class T>
class TJebGuardedValue {
public:
    T Get() const {
        const std::lock_guard guard(lock_);
        return value_;
    }

    void Set(const T& value) {
        const std::lock_guard guard(lock_);
        value_ = value;
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

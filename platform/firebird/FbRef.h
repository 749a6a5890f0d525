#pragma once

#include <utility>

// Owns one object of the engine's object interface and gives it back on every
// way out: release() for counted objects, dispose() for builders and status
// vectors. The engine's close, free, commit and detach give the object back
// themselves when they succeed; call Consumed() after them.
template <class T>
class FbRef {
public:
    FbRef() = default;
    explicit FbRef(T* object) : object_(object) {}
    ~FbRef() { Reset(); }

    FbRef(FbRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    FbRef& operator=(FbRef&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    FbRef(const FbRef&) = delete;
    FbRef& operator=(const FbRef&) = delete;

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Takes a new object, giving back the one held before.
    void Reset(T* object = nullptr) {
        T* old = std::exchange(object_, object);
        if (!old)
            return;
        if constexpr (requires { old->dispose(); })
            old->dispose();
        else
            old->release();
    }

    // The engine has taken the object back.
    void Consumed() { object_ = nullptr; }

private:
    T* object_ = nullptr;
};

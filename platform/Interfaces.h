#pragma once

#include "Guid.h"

#include <atomic>
#include <cstdint>
#include <utility>

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// The root of every interface that crosses a library boundary. The three
// operations and their order are the binary contract between our libraries.
struct IInterface {
    static constexpr TGUID IID = TGUID::Literal("{00000000-0000-0000-C000-000000000046}");

    virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
    virtual int32_t _AddRef() = 0;
    virtual int32_t _Release() = 0;

protected:
    ~IInterface() = default;
};

// An interface that extends another names it as TParent, so that a query for
// the parent's id finds it.
template <class I>
constexpr bool InterfaceMatches(const TGUID& iid) {
    if (iid == I::IID)
        return true;
    if constexpr (requires { typename I::TParent; })
        return InterfaceMatches<typename I::TParent>(iid);
    else
        return false;
}

// Reference count of an interfaced object. It is 1 while the object is being
// constructed, so that references taken by the constructor cannot free it;
// AfterConstruction drops that count (MakeInterfaced calls it).
class TInterfacedObject {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;
    virtual ~TInterfacedObject() = default;

    int32_t AddRefImpl() noexcept { return ++refCount_; }
    int32_t ReleaseImpl() noexcept {
        const int32_t n = --refCount_;
        if (n == 0)
            delete this;
        return n;
    }
    void AfterConstruction() noexcept { --refCount_; }
    [[nodiscard]] int32_t GetRefCount() const noexcept { return refCount_; }

private:
    std::atomic<int32_t> refCount_{1};
};

// Implements IInterface for the listed interfaces. A subclass that adds an
// interface overrides QueryInterface and falls back on QueryInterfaceOf.
template <class... Intfs>
class TInterfacedObjectOf : public TInterfacedObject, public Intfs... {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override {
        return QueryInterfaceOf<Intfs...>(iid, obj);
    }
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

protected:
    template <class First, class... Rest>
    HRESULT QueryInterfaceOf(const TGUID& iid, void** obj) {
        if (InterfaceMatches<First>(iid) || iid == IInterface::IID) {
            auto* p = static_cast<First*>(this);
            p->_AddRef();
            *obj = p;
            return S_OK;
        }
        if constexpr (sizeof...(Rest) > 0) {
            return QueryInterfaceOf<Rest...>(iid, obj);
        } else {
            *obj = nullptr;
            return E_NOINTERFACE;
        }
    }
};

// Intrusive smart pointer over _AddRef/_Release.
template <class T>
class IPtr {
public:
    IPtr() noexcept = default;
    IPtr(std::nullptr_t) noexcept {}
    explicit IPtr(T* p) noexcept : p_(p) {
        if (p_)
            p_->_AddRef();
    }
    IPtr(const IPtr& other) noexcept : IPtr(other.p_) {}
    IPtr(IPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> IPtr(const IPtr<U>& other)
    noexcept : IPtr(static_cast<T*>(other.get())) {}
    ~IPtr() { reset(); }

    IPtr& operator=(const IPtr& other) noexcept {
        IPtr(other).swap(*this);
        return *this;
    }
    IPtr& operator=(IPtr&& other) noexcept {
        IPtr(std::move(other)).swap(*this);
        return *this;
    }
    IPtr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // Takes over a reference that the caller already owns.
    static IPtr Attach(T* p) noexcept {
        IPtr r;
        r.p_ = p;
        return r;
    }
    T* Detach() noexcept { return std::exchange(p_, nullptr); }

    void reset() noexcept {
        if (T* p = std::exchange(p_, nullptr))
            p->_Release();
    }
    void swap(IPtr& other) noexcept { std::swap(p_, other.p_); }

    [[nodiscard]] T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Out parameter of a factory: releases what is held and hands the slot over.
    T** put() noexcept {
        reset();
        return &p_;
    }

    friend bool operator==(const IPtr& a, const IPtr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const IPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// Creates an interfaced object and drops its construction count.
template <class T, class... Args>
IPtr<T> MakeInterfaced(Args&&... args) {
    auto* obj = new T(std::forward<Args>(args)...);
    IPtr<T> result(obj);
    obj->AfterConstruction();
    return result;
}

// Queries any object with QueryInterface for interface I.
template <class I, class T>
bool Supports(T* obj, IPtr<I>& out) {
    out = nullptr;
    if (!obj)
        return false;
    void* p = nullptr;
    if (obj->QueryInterface(I::IID, &p) != S_OK || !p)
        return false;
    out = IPtr<I>::Attach(static_cast<I*>(p));
    return true;
}

template <class I, class T>
bool Supports(const IPtr<T>& obj, IPtr<I>& out) {
    return Supports<I>(obj.get(), out);
}

template <class I, class T>
bool Supports(T* obj) {
    IPtr<I> ignored;
    return Supports<I>(obj, ignored);
}

[[noreturn]] void RaiseInterfaceCastError();

// The checked cast: nil stays nil, a missing interface raises EIntfCastError.
template <class I, class T>
IPtr<I> IntfCast(T* obj) {
    if (!obj)
        return nullptr;
    IPtr<I> out;
    if (!Supports<I>(obj, out))
        RaiseInterfaceCastError();
    return out;
}

template <class I, class T>
IPtr<I> IntfCast(const IPtr<T>& obj) {
    return IntfCast<I>(obj.get());
}

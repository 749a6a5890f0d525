#pragma once

#include "Exception.h"
#include "Interfaces.h"
#include "Thread.h"

#include <QString>

#include <atomic>
#include <functional>

TARNWICK_DECLARE_EXCEPTION(EInvalidPointer, Exception);

// A thread that is also a reference-counted interface object. The count is
// 1 during construction; AfterConstruction (MakeInterfaced, or
// CreateThreadObject) drops it. The last release of a thread that is still
// running stops and waits for it, unless the thread frees itself (free on
// terminate, abandoned by ForceStop, or the release runs on the thread).
class TJebInterfacedThread : public TThread, public IInterface {
public:
    TJebInterfacedThread() = default;
    ~TJebInterfacedThread() override = default;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override;
    int32_t _Release() override;
    void AfterConstruction() noexcept { --refCount_; }

    [[nodiscard]] int32_t GetRefCount() const noexcept { return refCount_; }
    [[nodiscard]] QString GetName() const { return Name; }
    // Names the calling thread for debuggers and tools; never fails.
    static void SetDebugThreadName(const QString& name);

    virtual void WakeUp() {}
    virtual void Stop();
    virtual void ForceStop();

    // Direct destruction; raises "Invaild Pointer!" while references exist.
    void Free();

protected:
    // Stop protocol with wake as the wake operation: 500 ms steps with at
    // most 4 further wakes, then a wait without limit.
    void StopWith(const std::function<void()>& wake);
    // Forced variant: 100 ms steps; after the 4th time-out the thread is
    // abandoned (it ends on its own and frees itself), since Linux cannot
    // kill one thread.
    void ForceStopWith(const std::function<void()>& wake);
    bool CanFreeSelf() override { return refCount_ == 0; }

    QString Name;

private:
    void DestroyNow();

    std::atomic<int32_t> refCount_{1};
};

// Creates a thread object as the virtual constructors do: built, then the
// construction count dropped (to 0; the caller takes references as needed).
template <class T, class... Args>
T* CreateThreadObject(Args&&... args) {
    auto* obj = new T(std::forward<Args>(args)...);
    obj->AfterConstruction();
    return obj;
}

// Adds interfaces to a thread class; IInterface itself stays the base's.
template <class Base, class... Intfs>
class TJebInterfacedThreadWith : public Base, public Intfs... {
public:
    using Base::Base;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override {
        if constexpr (sizeof...(Intfs) > 0)
            if (iid != IInterface::IID && QueryOwn<Intfs...>(iid, obj))
                return S_OK;
        return Base::QueryInterface(iid, obj);
    }
    int32_t _AddRef() override { return Base::_AddRef(); }
    int32_t _Release() override { return Base::_Release(); }

private:
    template <class First, class... Rest>
    bool QueryOwn(const TGUID& iid, void** obj) {
        if (InterfaceMatches<First>(iid)) {
            auto* p = static_cast<First*>(this);
            p->_AddRef();
            *obj = p;
            return true;
        }
        if constexpr (sizeof...(Rest) > 0)
            return QueryOwn<Rest...>(iid, obj);
        else
            return false;
    }
};

struct IJebTaskIntf : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{B3FAAA83-69A4-4301-A185-3CC9FB6C72B3}");

    virtual bool Cancel() = 0;
    virtual bool Detach(const void* owner, bool force) = 0;
    virtual void Stop() = 0;
    virtual void ForceStop() = 0;
    virtual int32_t GetTaskID() = 0;
    virtual uint32_t GetThreadID() = 0;
    virtual void SetTaskID(int32_t value) = 0;
    virtual void TaskHook() = 0;
    virtual void Resume() = 0;
    virtual int32_t WaitFor() = 0;

protected:
    ~IJebTaskIntf() = default;
};

// A task thread with a task id; stops cancel it instead of waking it.
class TJebTaskThread : public TJebInterfacedThreadWith<TJebInterfacedThread, IJebTaskIntf> {
public:
    bool Cancel() override = 0;
    bool Detach(const void* owner, bool force) override { return true; }
    void Stop() override;
    void ForceStop() override;
    int32_t GetTaskID() override { return taskId_; }
    uint32_t GetThreadID() override { return ThreadID(); }
    void SetTaskID(int32_t value) override { taskId_ = value; }
    void TaskHook() override {}
    void Resume() override { TThread::Resume(); }
    int32_t WaitFor() override { return TThread::WaitFor(); }

private:
    std::atomic<int32_t> taskId_{0};
};

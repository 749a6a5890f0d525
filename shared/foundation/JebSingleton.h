#pragma once

#include "Interfaces.h"
#include "JebInterfacedThread.h"

#include <typeinfo>

// Each base keeps one instance slot per library, shared by all its
// subclasses in that library. The slot does not hold a reference: the
// instance lives until its last reference goes, ReleaseInstance, or its
// owner frees it; destruction empties the slot. Get-or-create is atomic
// across threads.
namespace JebSingletonDetail {

enum class TSlotKind { Object, Thread };

void* Slot(TSlotKind kind, int action, void* (*create)());
void ClearSlotIf(TSlotKind kind, const void* instance);
// True once per GetInstance creation; a constructor run without it raises.
bool TakeCreationPass(TSlotKind kind);
[[noreturn]] void RaiseDirectCreate(const std::type_info& type);

}  // namespace JebSingletonDetail

template <class Derived, class... Intfs>
class TJebSingletonInterfacedObject : public TInterfacedObjectOf<Intfs...> {
public:
    // 0: the instance or nil; 1: the instance, created when there is none;
    // 2: empty the slot, nil. Anything else raises.
    static Derived* GetInstance(int action) {
        void* p = JebSingletonDetail::Slot(Kind, action, &CreateInstance);
        return static_cast<Derived*>(static_cast<TInterfacedObject*>(p));
    }
    static Derived* SingletonInstance() { return GetInstance(1); }
    static void ReleaseInstance() {
        Derived* instance = GetInstance(0);
        if (!instance)
            return;
        if (instance->GetRefCount() != 0)
            throw EInvalidPointer(QStringLiteral("Invaild Pointer!"));
        delete instance;
    }

protected:
    // The public construction of a subclass raises "Create %s only from
    // SingletonInstance"; only GetInstance may build one.
    TJebSingletonInterfacedObject() {
        if (!JebSingletonDetail::TakeCreationPass(Kind))
            JebSingletonDetail::RaiseDirectCreate(typeid(Derived));
    }
    ~TJebSingletonInterfacedObject() override {
        JebSingletonDetail::ClearSlotIf(Kind, static_cast<TInterfacedObject*>(this));
    }

private:
    static constexpr auto Kind = JebSingletonDetail::TSlotKind::Object;

    static void* CreateInstance() {
        auto* obj = new Derived();
        obj->AfterConstruction();
        return static_cast<TInterfacedObject*>(obj);
    }
};

template <class Derived, class... Intfs>
class TJebSingletonInterfacedThread
    : public TJebInterfacedThreadWith<TJebInterfacedThread, Intfs...> {
public:
    static Derived* GetInstance(int action) {
        void* p = JebSingletonDetail::Slot(Kind, action, &CreateInstance);
        return static_cast<Derived*>(static_cast<TJebInterfacedThread*>(p));
    }
    static Derived* SingletonInstance() { return GetInstance(1); }
    static void ReleaseInstance() {
        if (Derived* instance = GetInstance(0))
            instance->Free();
    }

protected:
    // The suspended thread exists when this raises, so the raise unwinds a
    // fully created thread object.
    TJebSingletonInterfacedThread() {
        if (!JebSingletonDetail::TakeCreationPass(Kind))
            JebSingletonDetail::RaiseDirectCreate(typeid(Derived));
    }
    ~TJebSingletonInterfacedThread() override {
        JebSingletonDetail::ClearSlotIf(Kind, static_cast<TJebInterfacedThread*>(this));
    }

private:
    static constexpr auto Kind = JebSingletonDetail::TSlotKind::Thread;

    static void* CreateInstance() {
        auto* obj = new Derived();
        obj->AfterConstruction();
        return static_cast<TJebInterfacedThread*>(obj);
    }
};

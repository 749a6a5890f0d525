#include "JebSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace JebSingletonDetail {

namespace {

std::recursive_mutex& SlotLock() {
    static std::recursive_mutex lock;
    return lock;
}

void*& SlotOf(TSlotKind kind) {
    static void* objectSlot = nullptr;
    static void* threadSlot = nullptr;
    return kind == TSlotKind::Object ? objectSlot : threadSlot;
}

thread_local bool objectPass = false;
thread_local bool threadPass = false;

bool& PassOf(TSlotKind kind) {
    return kind == TSlotKind::Object ? objectPass : threadPass;
}

}  // namespace

void* Slot(TSlotKind kind, int action, void* (*create)()) {
    std::lock_guard lock(SlotLock());
    void*& slot = SlotOf(kind);
    switch (action) {
        case 0:
            return slot;
        case 1:
            if (!slot) {
                PassOf(kind) = true;
                try {
                    slot = create();
                } catch (...) {
                    PassOf(kind) = false;
                    throw;
                }
            }
            return slot;
        case 2:
            slot = nullptr;
            return nullptr;
        default:
            throw Exception(QStringLiteral("%1 is invaild param in GetInstance()").arg(action));
    }
}

void ClearSlotIf(TSlotKind kind, const void* instance) {
    std::lock_guard lock(SlotLock());
    void*& slot = SlotOf(kind);
    if (slot == instance)
        slot = nullptr;
}

bool TakeCreationPass(TSlotKind kind) {
    bool& pass = PassOf(kind);
    const bool had = pass;
    pass = false;
    return had;
}

void RaiseDirectCreate(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    QString className = QString::fromUtf8(status == 0 && name ? name.get() : type.name());
    // The bare class name, without namespaces.
    className = className.mid(className.lastIndexOf(QLatin1String("::")) + 1);
    if (className.startsWith(QLatin1Char(':')))
        className.remove(0, 1);
    throw Exception(QStringLiteral("Create %1 only from SingletonInstance").arg(className));
}

}  // namespace JebSingletonDetail

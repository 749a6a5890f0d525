#include "JebInterfacedThread.h"

#include "Exception.h"
#include "FoundationLog.h"

HRESULT TJebInterfacedThread::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IInterface::IID) {
        _AddRef();
        *obj = static_cast<IInterface*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

int32_t TJebInterfacedThread::_AddRef() {
    return ++refCount_;
}

int32_t TJebInterfacedThread::_Release() {
    {
        // The thread's end tests the count under the same lock, so exactly
        // one side deletes.
        std::lock_guard lock(StateMutex());
        const int32_t n = --refCount_;
        if (n != 0)
            return n;
        if (HandDeletionToThreadLocked())
            return 0;
    }
    DestroyNow();
    return 0;
}

void TJebInterfacedThread::DestroyNow() {
    if (!Suspended() && !Finished()) {
        Terminate();
        WakeUp();
        TThread::WaitFor();
    }
    delete this;
}

void TJebInterfacedThread::Free() {
    if (refCount_ != 0)
        throw EInvalidPointer(QStringLiteral("Invaild Pointer!"));
    DestroyNow();
}

void TJebInterfacedThread::SetDebugThreadName(const QString& name) {
    try {
        NameCurrentThread(name);
    } catch (...) {
        qCDebug(lcFoundation, "Naming the thread failed: %s", qPrintable(CurrentExceptionText()));
    }
}

void TJebInterfacedThread::Stop() {
    StopWith([this] { WakeUp(); });
}

void TJebInterfacedThread::ForceStop() {
    ForceStopWith([this] { WakeUp(); });
}

void TJebInterfacedThread::StopWith(const std::function<void()>& wake) {
    try {
        Terminate();
        wake();
        if (Suspended() || OnOwnThread())
            return;
        for (int i = 0; i < 4; ++i) {
            if (WaitForEnd(500))
                return;
            wake();
        }
        TThread::WaitFor();
    } catch (...) {
        qCWarning(lcFoundation, "Stopping the thread failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

void TJebInterfacedThread::ForceStopWith(const std::function<void()>& wake) {
    try {
        Terminate();
        wake();
        if (Suspended() || OnOwnThread())
            return;
        for (int i = 0; i < 4; ++i) {
            if (WaitForEnd(100))
                return;
            wake();
        }
        SetFreeOnTerminate(true);
    } catch (...) {
        qCWarning(lcFoundation, "Force-stopping the thread failed: %s",
                  qPrintable(CurrentExceptionText()));
    }
}

void TJebTaskThread::Stop() {
    StopWith([this] { Cancel(); });
}

void TJebTaskThread::ForceStop() {
    ForceStopWith([this] { Cancel(); });
}

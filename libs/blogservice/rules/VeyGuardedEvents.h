#pragma once

#include "Exception.h"
#include "VeyRSDVerifier.h"

#include <exception>
#include <mutex>

// The getter and setter of one event handler that a worker thread reads.
#define VEY_GUARDED_EVENT(Class, lock, Type, Name, member) \
    Type Class::GetOn##Name() {                            \
        const std::lock_guard guard(lock);                 \
        return member;                                     \
    }                                                      \
    void Class::SetOn##Name(Type handler) {                \
        const std::lock_guard guard(lock);                 \
        member = std::move(handler);                       \
    }

// Copies the record and the handler under the lock and calls the handler
// outside it, so that it may call back into the tester.
inline void FireGuardedError(std::mutex& lock, const TVeyErrorRec& error,
                             const TVeyErrorEvent& onError) {
    TVeyErrorRec copy;
    TVeyErrorEvent handler;
    {
        const std::lock_guard guard(lock);
        copy = error;
        handler = onError;
    }
    if (handler)
        handler(copy);
}

// The caller holds the lock that guards the record.
inline void RecordFailure(TVeyErrorRec& error, const std::exception& e, IPtr<IInterface> task) {
    error.Status = {false, 0, ExceptionClassName(e), ExceptionMessage(e)};
    error.Task = std::move(task);
}

// The boundary of a loadable library. Its factories are extern "C"; nothing
// thrown inside one crosses it: a factory that fails hands out nil and logs.
#pragma once

#include "Interfaces.h"
#include "PlatformLog.h"

#include <exception>
#include <stdexcept>

#define TARNWICK_EXPORT extern "C" __attribute__((visibility("default")))

// A factory of a library that is not built yet: it loads, and hands back nil,
// which callers take as "not available" rather than as an error.
#define TARNWICK_NIL_FACTORY(name)                   \
    TARNWICK_EXPORT void name(IInterface** result) { \
        if (result)                                  \
            *result = nullptr;                       \
    }

// Test switch: while set, every factory going through HandOut fails as if
// its constructor had thrown. One per process, as the platform is.
void SetFactoriesFailForTesting(bool fail) noexcept;
[[nodiscard]] bool FactoriesFailForTesting() noexcept;

// The logging category of the library that exports the factory.
using TLogCategory = const QLoggingCategory& (*)();

// HandOut<I>(result, "GetName", make): make() returns an IPtr of a class
// that implements I; the object is handed out as an I through result. A
// failure is logged through log, the exporting library's category. The
// result is written, never read or released: callers pass an empty one.
template <class I, class Make>
void HandOut(IInterface** result, const char* name, Make&& make,
             TLogCategory log = &lcPlatform) noexcept {
    if (!result) {
        qCWarning(log, "%s called without a result pointer", name);
        return;
    }
    *result = nullptr;
    try {
        if (FactoriesFailForTesting())
            throw std::runtime_error("factory failure requested by a test");
        auto object = make();
        *result = static_cast<I*>(object.Detach());
    } catch (const std::exception& e) {
        qCWarning(log, "%s failed: %s", name, e.what());
    } catch (...) {
        qCWarning(log, "%s failed with an unknown exception", name);
    }
}

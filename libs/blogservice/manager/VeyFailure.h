#pragma once

#include "Exception.h"
#include "JebLibTypes.h"

// The status of the exception being handled: error code 0, its class and
// its message. Call it only inside a catch block.
[[nodiscard]] inline TVeyExecutionStatusRec FailureOfCurrent() {
    try {
        throw;
    } catch (const std::exception& e) {
        return {false, 0, ExceptionClassName(e), ExceptionMessage(e)};
    } catch (...) {
        return {false, 0, QStringLiteral("Exception"), CurrentExceptionText()};
    }
}

#pragma once

#include "Exception.h"

// The run time's silent abort: ends an operation without a message.
TARNWICK_DECLARE_EXCEPTION(EAbort, Exception);

[[noreturn]] inline void Abort() {
    throw EAbort(QStringLiteral("Operation aborted"));
}

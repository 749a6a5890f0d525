#pragma once

#include "Exception.h"

// Raised where a neighbouring part that the call needs is not in the program.
TARNWICK_DECLARE_EXCEPTION(EKibNotAvailable, Exception);

#include "QuissetLog.h"

Q_LOGGING_CATEGORY(lcQuisset, "tarnwick.quisset")

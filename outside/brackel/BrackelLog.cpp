#include "BrackelLog.h"

Q_LOGGING_CATEGORY(lcBrackel, "tarnwick.brackel")

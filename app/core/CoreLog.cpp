#include "CoreLog.h"

Q_LOGGING_CATEGORY(lcCore, "tarnwick.core")

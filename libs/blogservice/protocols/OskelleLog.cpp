#include "OskelleLog.h"

Q_LOGGING_CATEGORY(lcOskelle, "tarnwick.oskelle")

/*
 * Defines the logging category that the picture code writes to.
 */
#include "EskrowLog.h"

Q_LOGGING_CATEGORY(lcEskrow, "tarnwick.eskrow")

/*
 * Defines the logging category that qCDebug(lcFenwyr) writes to, filtered as "tarnwick.fenwyr".
 */
#include "FenwyrLog.h"

Q_LOGGING_CATEGORY(lcFenwyr, "tarnwick.fenwyr")

/*
 * Defines the lcPimbrel logging category, which filter rules address as tarnwick.pimbrel.
 */
#include "PimbrelLog.h"

Q_LOGGING_CATEGORY(lcPimbrel, "tarnwick.pimbrel")

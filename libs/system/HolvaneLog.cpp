/*
 * Defines the logging category lcHolvane, whose messages carry the name "tarnwick.holvane".
 */
#include "HolvaneLog.h"

Q_LOGGING_CATEGORY(lcHolvane, "tarnwick.holvane")

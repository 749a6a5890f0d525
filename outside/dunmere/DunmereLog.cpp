/*
 * Defines the log category that the Dunmere sources write to.
 */
#include "DunmereLog.h"

Q_LOGGING_CATEGORY(lcDunmere, "tarnwick.dunmere")

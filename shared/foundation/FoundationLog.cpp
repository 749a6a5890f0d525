/*
 * Defines the logging category that foundation code reports its failures under.
 */
#include "FoundationLog.h"

Q_LOGGING_CATEGORY(lcFoundation, "tarnwick.foundation")

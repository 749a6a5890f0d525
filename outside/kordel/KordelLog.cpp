/*
 * Defines the logging category that the library's warnings go through.
 */
#include "KordelLog.h"

Q_LOGGING_CATEGORY(lcKordel, "tarnwick.kordel")

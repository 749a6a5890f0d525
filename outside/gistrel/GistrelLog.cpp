/*
 * Defines the logging category for this library's warnings, named tarnwick.gistrel.
 */
#include "GistrelLog.h"

Q_LOGGING_CATEGORY(lcGistrel, "tarnwick.gistrel")

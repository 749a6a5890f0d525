/*
 * Defines the logging category for libraries that cannot be loaded or freed.
 */
#include "LoaderLog.h"

Q_LOGGING_CATEGORY(lcLoader, "tarnwick.loader")

/*
 * Defines the lcHarrowin logging category, which Qt filter rules address as tarnwick.harrowin.
 */
#include "HarrowinLog.h"

Q_LOGGING_CATEGORY(lcHarrowin, "tarnwick.harrowin")

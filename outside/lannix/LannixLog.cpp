#include "LannixLog.h"

Q_LOGGING_CATEGORY(lcLannix, "tarnwick.lannix")

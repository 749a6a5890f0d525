#pragma once

// The records now live in the shared records unit; this name stays only
// until its last includer has moved there.
#include "JebLibTypes.h"

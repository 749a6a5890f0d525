#pragma once

// The shared records now live in the foundation; this name is kept only for
// headers that still include it.
#include "JebLibTypes.h"

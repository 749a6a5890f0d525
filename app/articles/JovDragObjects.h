#pragma once

// What a grid of articles hands on when its rows are dragged: the record
// lists' drag object with their ids.
#include "JebLibUIControls.h"

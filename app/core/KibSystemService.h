#pragma once

#include "Interfaces.h"

struct IHolvane;

// The process-wide system service of the loaded Holvane; raises "The system
// service is not available." when the library gives none.
[[nodiscard]] IPtr<IHolvane> RequireSystemService();

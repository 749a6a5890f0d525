#pragma once

#include "JebSystemUtilIntf.h"

// The two built-in tables of 85 zones, in the same order.
[[nodiscard]] const TJebTimeZoneTable& EnglishTimeZoneTable();
[[nodiscard]] const TJebTimeZoneTable& ChineseTimeZoneTable();

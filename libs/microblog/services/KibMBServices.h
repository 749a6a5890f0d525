#pragma once

// The one table of the micro-blog services: every service once, by type.
// Any thread; the table never changes.

#include "KibMBService.h"

// The highest service type; the table holds one service per type 1 to this.
inline constexpr int32_t kKibMBServiceCount = 15;

// Every service, by ascending type.
[[nodiscard]] std::span<const TKibMBService* const> KibMBServices();
// The services a full system service offers, in the order it shows them;
// any other kind of system service offers only those OfferedByEveryHost.
[[nodiscard]] std::span<const TKibMBService* const> KibMBOfferedServices();
// The service of a type, nullptr when no service has it.
[[nodiscard]] const TKibMBService* FindKibMBService(int32_t type);
// The service of a type; for an unknown type, a service with no cells and
// no quirk, so a caller asks it like any other.
[[nodiscard]] const TKibMBService& KibMBService(int32_t type);

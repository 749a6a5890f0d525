#include "VeySiteGroups.h"

void RegisterQQZoneProviders() {}

std::span<const TProviderHostDefault> QQZoneHostDefaults() {
    return {};
}

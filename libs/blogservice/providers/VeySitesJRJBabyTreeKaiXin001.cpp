#include "VeySiteGroups.h"

void RegisterJRJBabyTreeKaiXin001Providers() {}

std::span<const TProviderHostDefault> JRJBabyTreeKaiXin001HostDefaults() {
    return {};
}

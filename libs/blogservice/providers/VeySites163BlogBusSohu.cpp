#include "VeySiteGroups.h"

void Register163BlogBusSohuProviders() {}

std::span<const TProviderHostDefault> HostDefaults163BlogBusSohu() {
    return {};
}

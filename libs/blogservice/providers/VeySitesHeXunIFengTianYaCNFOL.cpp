#include "VeySiteGroups.h"

void RegisterHeXunIFengTianYaCNFOLProviders() {}

std::span<const TProviderHostDefault> HeXunIFengTianYaCNFOLHostDefaults() {
    return {};
}

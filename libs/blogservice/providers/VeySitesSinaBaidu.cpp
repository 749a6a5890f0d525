#include "VeySiteGroups.h"

void RegisterSinaBaiduProviders() {}

std::span<const TProviderHostDefault> SinaBaiduHostDefaults() {
    return {};
}

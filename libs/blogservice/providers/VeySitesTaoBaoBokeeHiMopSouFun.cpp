#include "VeySiteGroups.h"

void RegisterTaoBaoBokeeHiMopSouFunProviders() {}

std::span<const TProviderHostDefault> TaoBaoBokeeHiMopSouFunHostDefaults() {
    return {};
}

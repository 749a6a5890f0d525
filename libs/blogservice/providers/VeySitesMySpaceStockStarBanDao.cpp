#include "VeySiteGroups.h"

void RegisterMySpaceStockStarBanDaoProviders() {}

std::span<const TProviderHostDefault> MySpaceStockStarBanDaoHostDefaults() {
    return {};
}

#include "VeySiteGroups.h"

void RegisterEastMoneyAlibabaRenRenProviders() {}

std::span<const TProviderHostDefault> EastMoneyAlibabaRenRenHostDefaults() {
    return {};
}

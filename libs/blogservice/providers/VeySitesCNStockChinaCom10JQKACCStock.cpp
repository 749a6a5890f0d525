#include "VeySiteGroups.h"

void RegisterCNStockChinaCom10JQKACCStockProviders() {}

std::span<const TProviderHostDefault> CNStockChinaCom10JQKACCStockHostDefaults() {
    return {};
}

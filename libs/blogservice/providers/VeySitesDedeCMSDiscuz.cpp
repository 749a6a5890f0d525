#include "VeySiteGroups.h"

void RegisterDedeCMSDiscuzProviders() {}

std::span<const TProviderHostDefault> DedeCMSDiscuzHostDefaults() {
    return {};
}

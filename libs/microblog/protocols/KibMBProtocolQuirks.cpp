#include "KibMBProtocolQuirks.h"

namespace {

std::vector<std::pair<int32_t, const TKibMBProtocolQuirks*>>& Registered() {
    static std::vector<std::pair<int32_t, const TKibMBProtocolQuirks*>> registered;
    return registered;
}

}  // namespace

void RegisterKibMBQuirks(int32_t type, const TKibMBProtocolQuirks& quirks) {
    Registered().emplace_back(type, &quirks);
}

const TKibMBProtocolQuirks& KibMBProtocolQuirks(int32_t type) {
    static const TKibMBProtocolQuirks none;
    for (const auto& [registered, quirks] : Registered())
        if (registered == type)
            return *quirks;
    return none;
}

const std::vector<std::pair<int32_t, const TKibMBProtocolQuirks*>>& KibMBRegisteredQuirks() {
    return Registered();
}

#include "KibMBProtocolQuirks.h"

#include <atomic>

namespace {

std::atomic<TKibMBQuirksLookup> registered{nullptr};

}  // namespace

void SetKibMBQuirksLookup(TKibMBQuirksLookup lookup) {
    registered.store(lookup);
}

const TKibMBProtocolQuirks& KibMBProtocolQuirks(int32_t type) {
    static const TKibMBProtocolQuirks none;
    const TKibMBQuirksLookup lookup = registered.load();
    return lookup ? lookup(type) : none;
}

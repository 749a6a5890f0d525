#include "VeyErrorAnalysis.h"

#include <algorithm>
#include <array>

void TVeyErrorAnalysis::Clear() {
    operation_ = 0;
    variant_ = 0;
    count_ = 0;
    status_ = TVeyExecutionStatusRec{false, 0, {}, {}};
}

bool TVeyErrorAnalysis::Analyse(int32_t operation, int32_t variant,
                                const TVeyExecutionStatusRec& status) {
    int32_t count = 0;
    if (variant == variant_) {
        count = count_;
    } else {
        operation_ = operation;
        variant_ = variant;
    }
    ++count;
    count_ = count;
    status_ = status;
    // Failures that another try of the same variant cannot mend.
    static constexpr std::array<uint8_t, 12> final = {12, 13, 28, 50, 52,  90,
                                                      93, 96, 97, 98, 109, 128};
    const bool retry =
        std::find(final.begin(), final.end(), status.ErrorCode) == final.end() && count <= 1;
    if (!retry)
        Clear();
    return retry;
}

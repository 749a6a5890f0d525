#pragma once

#include "JebLibTypes.h"

// Decides whether a failed API try is worth repeating with the same variant.
class TVeyErrorAnalysis {
public:
    TVeyErrorAnalysis() { Clear(); }
    void Clear();
    [[nodiscard]] bool Analyse(int32_t operation, int32_t variant,
                               const TVeyExecutionStatusRec& status);

private:
    int32_t operation_ = 0;
    int32_t variant_ = 0;
    int32_t count_ = 0;
    TVeyExecutionStatusRec status_;
};

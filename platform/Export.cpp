#include "Export.h"

#include <atomic>

namespace {
std::atomic<bool> factoriesFail{false};
}

void SetFactoriesFailForTesting(bool fail) noexcept {
    factoriesFail.store(fail);
}

bool FactoriesFailForTesting() noexcept {
    return factoriesFail.load();
}

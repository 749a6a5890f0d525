#include "VeyBlogManagerSettings.h"

#include <mutex>

namespace {

std::mutex& SettingsLock() {
    static std::mutex lock;
    return lock;
}

TVeyBlogManagerSettings& SettingsSlot() {
    static TVeyBlogManagerSettings settings;
    return settings;
}

}  // namespace

TVeyBlogManagerSettings BlogManagerSettings() {
    std::lock_guard guard(SettingsLock());
    return SettingsSlot();
}

void SetBlogManagerSettings(const TVeyBlogManagerSettings& settings) {
    std::lock_guard guard(SettingsLock());
    SettingsSlot() = settings;
}

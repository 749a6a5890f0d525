#include "VeyBlogManagerSettings.h"

#include "JebGuardedValue.h"

namespace {

TJebGuardedValue<TVeyBlogManagerSettings>& SettingsSlot() {
    static TJebGuardedValue<TVeyBlogManagerSettings> settings;
    return settings;
}

}  // namespace

TVeyBlogManagerSettings BlogManagerSettings() {
    return SettingsSlot().Get();
}

void SetBlogManagerSettings(const TVeyBlogManagerSettings& settings) {
    SettingsSlot().Set(settings);
}

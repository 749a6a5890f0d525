#pragma once

#include <QString>
#include <cstdint>

// The current user's registry values, kept in an INI file of the user's
// configuration folder: one section per key path, one entry per value.
// Returns false when the key or value is missing or cannot be written.
namespace KibRegistry {

[[nodiscard]] QString StoreFile();
[[nodiscard]] bool ReadInteger(const QString& key, const QString& name, int32_t& value);
bool WriteInteger(const QString& key, const QString& name, int32_t value);
bool DeleteValue(const QString& key, const QString& name);

// The start-with-the-system value: an XDG autostart entry for the program.
[[nodiscard]] QString AutoStartFile();
[[nodiscard]] bool IsStartWithSystem();
bool SetStartWithSystem(bool enabled, const QString& exePath);

}  // namespace KibRegistry

#pragma once

#include "Registry.h"

#include <QString>
#include <cstdint>

// Four guarded one-shot registry operations. Each shows the hour-glass
// cursor while it runs and closes the key again, also after an error.
// Belongs on the UI thread.
class TJebRegEdit : public TRegistry {
public:
    TJebRegEdit() = default;

    // True only when the value existed and was deleted; a missing key is not created.
    bool DeleteValue(HKEY Root, const QString& Key, const QString& Name);
    bool ReadInteger(HKEY Root, const QString& Key, const QString& Name, int32_t& Value);
    bool ReadString(HKEY Root, const QString& Key, const QString& Name, QString& Value);
    // Creates a missing key; true when the key could be opened.
    bool WriteInteger(HKEY Root, const QString& Key, const QString& Name, int32_t Value);

    // The start-with-the-system value: an XDG autostart entry for the program.
    [[nodiscard]] static QString AutoStartFile();
    [[nodiscard]] static bool IsStartWithSystem();
    static bool SetStartWithSystem(bool Enabled, const QString& ExePath);
};

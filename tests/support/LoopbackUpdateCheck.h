#pragma once

#include "Registry.h"

#include <QString>

// The program's start checks for a new version at the update service, whose
// default host is a placeholder outside this machine. Tests that start the
// program point both version files at loopback, where nothing answers.
inline bool PointUpdateCheckAtLoopback() {
    TRegistry registry;
    if (!registry.OpenKey(QStringLiteral("\\Software\\Tesmar\\Pennolo\\Update"), true))
        return false;
    for (const char* name : {"PennoloVersionFileURL", "VersionFileURL"})
        registry.WriteString(QLatin1String(name), QStringLiteral("http://127.0.0.1:9/version.txt"));
    return true;
}

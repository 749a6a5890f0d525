#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <initializer_list>

// A new user: a fresh home with the desktop folders under it, and nothing of
// the tester's own settings. For tests that start the program as `tarnwick`
// starts.
inline void BecomeFreshUser(const QString& home) {
    QDir(home).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto set = [](const char* name, const QString& value) {
        qputenv(name, value.toLocal8Bit());
    };
    set("HOME", home);
    set("XDG_RUNTIME_DIR", home + QStringLiteral("/run"));
    set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    set("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    set("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    set("TMPDIR", home);
    for (const char* name : {"TARNWICK_SETTINGS_ROOT", "TARNWICK_DB_PASSWORD", "XDG_DOCUMENTS_DIR",
                             "FIREBIRD_LOCK", "FIREBIRD_TMP"})
        qunsetenv(name);
}

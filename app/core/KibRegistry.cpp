#include "KibRegistry.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString SectionOf(QString key) {
    key.replace(u'/', u'\\');
    while (key.startsWith(u'\\'))
        key.remove(0, 1);
    return QStringLiteral("HKEY_CURRENT_USER\\") + key;
}

QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Quoting of the desktop-entry format: the path is one argument whatever it holds.
QString QuoteExec(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

}  // namespace

namespace KibRegistry {

QString StoreFile() {
    return ConfigFolder() + QStringLiteral("/Tesmar/Registry.ini");
}

bool ReadInteger(const QString& key, const QString& name, int32_t& value) {
    const TIniFile ini(StoreFile());
    if (!ini.ValueExists(SectionOf(key), name))
        return false;
    bool ok = false;
    const int32_t stored = ini.ReadString(SectionOf(key), name, QString()).toInt(&ok);
    if (!ok)
        return false;
    value = stored;
    return true;
}

bool WriteInteger(const QString& key, const QString& name, int32_t value) {
    if (!QDir().mkpath(QFileInfo(StoreFile()).absolutePath()))
        return false;
    TIniFile ini(StoreFile());
    return ini.WriteInteger(SectionOf(key), name, value);
}

bool DeleteValue(const QString& key, const QString& name) {
    TIniFile ini(StoreFile());
    if (!ini.ValueExists(SectionOf(key), name))
        return false;
    return ini.DeleteKey(SectionOf(key), name);
}

QString AutoStartFile() {
    return ConfigFolder() + QStringLiteral("/autostart/tarnwick.desktop");
}

bool IsStartWithSystem() {
    return QFileInfo::exists(AutoStartFile());
}

bool SetStartWithSystem(bool enabled, const QString& exePath) {
    if (!enabled)
        return !QFileInfo::exists(AutoStartFile()) || QFile::remove(AutoStartFile());
    // A line break in the path would start a key of its own.
    if (exePath.isEmpty() || exePath.contains(u'\n') || exePath.contains(u'\r'))
        return false;
    if (!QDir().mkpath(QFileInfo(AutoStartFile()).absolutePath()))
        return false;
    QSaveFile file(AutoStartFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Tesmar Pennolo\n"
                              "Exec=%1\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(QuoteExec(exePath));
    file.write(entry.toUtf8());
    return file.commit();
}

}  // namespace KibRegistry

#include "JebRegEdit.h"
#include "KibWaitCursor.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

namespace {

// The hour-glass cursor and the closed key, on every way out.
class TRegEditGuard {
public:
    explicit TRegEditGuard(TRegistry& registry) : registry_(registry) {}
    ~TRegEditGuard() { registry_.CloseKey(); }
    TRegEditGuard(const TRegEditGuard&) = delete;
    TRegEditGuard& operator=(const TRegEditGuard&) = delete;

private:
    const TKibWaitCursor cursor_;
    TRegistry& registry_;
};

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

bool TJebRegEdit::DeleteValue(HKEY Root, const QString& Key, const QString& Name) {
    TRegEditGuard guard(*this);
    RootKey = Root;
    Access = KEY_READ | KEY_WRITE;
    if (!OpenKey(Key, false) || !ValueExists(Name))
        return false;
    return TRegistry::DeleteValue(Name);
}

bool TJebRegEdit::ReadInteger(HKEY Root, const QString& Key, const QString& Name, int32_t& Value) {
    TRegEditGuard guard(*this);
    RootKey = Root;
    Access = KEY_READ;
    if (!OpenKeyReadOnly(Key) || !ValueExists(Name))
        return false;
    Value = TRegistry::ReadInteger(Name);
    return true;
}

bool TJebRegEdit::ReadString(HKEY Root, const QString& Key, const QString& Name, QString& Value) {
    TRegEditGuard guard(*this);
    RootKey = Root;
    Access = KEY_READ;
    if (!OpenKeyReadOnly(Key) || !ValueExists(Name))
        return false;
    Value = TRegistry::ReadString(Name);
    return true;
}

bool TJebRegEdit::WriteInteger(HKEY Root, const QString& Key, const QString& Name, int32_t Value) {
    TRegEditGuard guard(*this);
    RootKey = Root;
    Access = KEY_READ | KEY_WRITE;
    if (!OpenKey(Key, true))
        return false;
    TRegistry::WriteInteger(Name, Value);
    return true;
}

QString TJebRegEdit::AutoStartFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tarnwick.desktop");
}

bool TJebRegEdit::IsStartWithSystem() {
    return QFileInfo::exists(AutoStartFile());
}

bool TJebRegEdit::SetStartWithSystem(bool Enabled, const QString& ExePath) {
    const QString file = AutoStartFile();
    if (!Enabled)
        return !QFileInfo::exists(file) || QFile::remove(file);
    // A line break in the path would start a key of its own.
    if (ExePath.isEmpty() || ExePath.contains(u'\n') || ExePath.contains(u'\r'))
        return false;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile entry(file);
    if (!entry.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Tesmar Pennolo\n"
                             "Exec=%1\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(QuoteExec(ExePath));
    entry.write(text.toUtf8());
    return entry.commit();
}

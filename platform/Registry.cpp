#include "Registry.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString IntegerPrefix = QStringLiteral("dword:");
const QString StringPrefix = QStringLiteral("sz:");

QString RootName(HKEY root) {
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return QStringLiteral("HKEY_CLASSES_ROOT");
        case HKEY_LOCAL_MACHINE:
            return QStringLiteral("HKEY_LOCAL_MACHINE");
        default:
            return QStringLiteral("HKEY_CURRENT_USER");
    }
}

QString CleanKey(QString key) {
    key.replace(u'/', u'\\');
    while (key.startsWith(u'\\'))
        key.remove(0, 1);
    while (key.endsWith(u'\\'))
        key.chop(1);
    return key;
}

[[noreturn]] void InvalidType(const QString& name) {
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

}  // namespace

TRegistry::TRegistry(uint32_t access) : Access(access) {}

TRegistry::~TRegistry() = default;

QString TRegistry::StoreFileName() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Tesmar/Registry.ini");
}

QString TRegistry::SectionOf(const QString& key) const {
    const QString path = CleanKey(key);
    return path.isEmpty() ? RootName(RootKey) : RootName(RootKey) + u'\\' + path;
}

bool TRegistry::KeyExists(const QString& key) const {
    const TIniFile ini(StoreFileName());
    const QString section = SectionOf(key);
    const QString prefix = section + u'\\';
    for (const QString& name : ini.ReadSections()) {
        if (name.compare(section, Qt::CaseInsensitive) == 0 ||
            name.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    CloseKey();
    // A created key becomes visible with its first value.
    if (!canCreate && !KeyExists(key))
        return false;
    const QString file = StoreFileName();
    if (canCreate && !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    ini_ = std::make_unique<TIniFile>(file);
    section_ = SectionOf(key);
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    if (!OpenKey(key, false))
        return false;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey() {
    ini_.reset();
    section_.clear();
    readOnly_ = false;
}

bool TRegistry::ValueExists(const QString& name) const {
    return ini_ && ini_->ValueExists(section_, name);
}

QString TRegistry::RawValue(const QString& name) const {
    if (!ValueExists(name))
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return ini_->ReadString(section_, name, QString());
}

int32_t TRegistry::ReadInteger(const QString& name) const {
    const QString raw = RawValue(name);
    if (!raw.startsWith(IntegerPrefix))
        InvalidType(name);
    bool ok = false;
    const int32_t value = raw.mid(IntegerPrefix.size()).toInt(&ok);
    if (!ok)
        InvalidType(name);
    return value;
}

bool TRegistry::ReadBool(const QString& name) const {
    return ReadInteger(name) != 0;
}

QString TRegistry::ReadString(const QString& name) const {
    const QString raw = RawValue(name);
    if (raw.startsWith(IntegerPrefix))
        InvalidType(name);
    // Hand-written values without a type are texts.
    return raw.startsWith(StringPrefix) ? raw.mid(StringPrefix.size()) : raw;
}

void TRegistry::WriteRaw(const QString& name, const QString& raw) {
    if (!ini_ || readOnly_)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
    if (!ini_->WriteString(section_, name, raw))
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

void TRegistry::WriteInteger(const QString& name, int32_t value) {
    WriteRaw(name, IntegerPrefix + QString::number(value));
}

void TRegistry::WriteBool(const QString& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteString(const QString& name, const QString& value) {
    WriteRaw(name, StringPrefix + value);
}

bool TRegistry::DeleteValue(const QString& name) {
    if (!ini_ || readOnly_ || !ValueExists(name))
        return false;
    return ini_->DeleteKey(section_, name);
}

void TRegistry::GetKeyNames(QStringList& names) const {
    names.clear();
    if (!ini_)
        return;
    const QString prefix = section_ + u'\\';
    for (const QString& section : ini_->ReadSections()) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString child = section.mid(prefix.size()).section(u'\\', 0, 0);
        if (!child.isEmpty() && !names.contains(child, Qt::CaseInsensitive))
            names.append(child);
    }
}

void TRegistry::GetValueNames(QStringList& names) const {
    names = ini_ ? ini_->ReadSection(section_) : QStringList();
}

#pragma once

#include "Exception.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// Registry keys and values kept in one INI file of the user's configuration
// folder: a key is a section named by its root and path
// ("HKEY_CURRENT_USER\Software\..."), values carry their type
// ("dword:1", "sz:text").
using HKEY = uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

TARNWICK_DECLARE_EXCEPTION(ERegistryException, Exception);

class TIniFile;

class TRegistry {
public:
    explicit TRegistry(uint32_t access = KEY_ALL_ACCESS);
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;
    uint32_t Access = KEY_ALL_ACCESS;

    // The file behind every registry object ("<config>/Tesmar/Registry.ini").
    [[nodiscard]] static QString StoreFileName();

    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    [[nodiscard]] bool KeyExists(const QString& key) const;
    [[nodiscard]] bool ValueExists(const QString& name) const;

    // Reads raise ERegistryException for a value of another type or a
    // missing one; writes raise it when the key is read-only or unsaved.
    [[nodiscard]] bool ReadBool(const QString& name) const;
    [[nodiscard]] int32_t ReadInteger(const QString& name) const;
    [[nodiscard]] QString ReadString(const QString& name) const;
    void WriteBool(const QString& name, bool value);
    void WriteInteger(const QString& name, int32_t value);
    void WriteString(const QString& name, const QString& value);
    bool DeleteValue(const QString& name);
    void GetKeyNames(QStringList& names) const;
    void GetValueNames(QStringList& names) const;

private:
    [[nodiscard]] QString SectionOf(const QString& key) const;
    [[nodiscard]] QString RawValue(const QString& name) const;
    void WriteRaw(const QString& name, const QString& raw);

    std::unique_ptr<TIniFile> ini_;
    QString section_;
    bool readOnly_ = false;
};

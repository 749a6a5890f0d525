#pragma once

#include "Interfaces.h"
#include "Registry.h"

// A registry object counted through its interface, so that a caller can
// hold it as an interface and forget it.
class TJebInterfacedRegistry : public TRegistry, public TInterfacedObject {
public:
    TJebInterfacedRegistry() = default;

    // Frees an object that nobody references; raises "Invaild Pointer!"
    // while references remain.
    void Free();
};

struct IJebLibRegEdit : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{E97B1424-55C6-4429-8558-5D29C619E41B}");

    virtual bool WriteBool(HKEY Root, const QString& Key, const QString& Name, bool Value) = 0;
    virtual bool ReadBool(HKEY Root, const QString& Key, const QString& Name, bool& Value) = 0;
    virtual bool WriteString(HKEY Root, const QString& Key, const QString& Name,
                             const QString& Value) = 0;
    virtual bool ReadString(HKEY Root, const QString& Key, const QString& Name, QString& Value) = 0;
    virtual bool WriteInteger(HKEY Root, const QString& Key, const QString& Name,
                              int32_t Value) = 0;
    virtual bool ReadInteger(HKEY Root, const QString& Key, const QString& Name,
                             int32_t& Value) = 0;
    virtual bool DeleteValue(HKEY Root, const QString& Key, const QString& Name) = 0;
    virtual bool GetKeyNames(HKEY Root, const QString& Key, QStringList& Names) = 0;
};

// Each operation opens one key, does one thing and closes the key again.
class TJebLibRegEdit : public TJebInterfacedRegistry, public IJebLibRegEdit {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return AddRefImpl(); }
    int32_t _Release() override { return ReleaseImpl(); }

    bool WriteBool(HKEY Root, const QString& Key, const QString& Name, bool Value) override;
    bool ReadBool(HKEY Root, const QString& Key, const QString& Name, bool& Value) override;
    bool WriteString(HKEY Root, const QString& Key, const QString& Name,
                     const QString& Value) override;
    bool ReadString(HKEY Root, const QString& Key, const QString& Name, QString& Value) override;
    bool WriteInteger(HKEY Root, const QString& Key, const QString& Name, int32_t Value) override;
    bool ReadInteger(HKEY Root, const QString& Key, const QString& Name, int32_t& Value) override;
    bool DeleteValue(HKEY Root, const QString& Key, const QString& Name) override;
    bool GetKeyNames(HKEY Root, const QString& Key, QStringList& Names) override;

private:
    template <class Action>
    bool InKey(HKEY root, const QString& key, bool forWriting, Action&& action);
};

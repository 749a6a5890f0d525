#include "JebLibRegEdit.h"

void TJebInterfacedRegistry::Free() {
    if (GetRefCount() > 0)
        throw Exception(QStringLiteral("Invaild Pointer!"));
    delete this;
}

HRESULT TJebLibRegEdit::QueryInterface(const TGUID& iid, void** obj) {
    if (iid == IJebLibRegEdit::IID || iid == IInterface::IID) {
        _AddRef();
        *obj = static_cast<IJebLibRegEdit*>(this);
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

template <class Action>
bool TJebLibRegEdit::InKey(HKEY root, const QString& key, bool forWriting, Action&& action) {
    // The key is closed on every path, also when the action raises.
    struct Closer {
        TRegistry& registry;
        ~Closer() { registry.CloseKey(); }
    } closer{*this};
    RootKey = root;
    Access = forWriting ? (KEY_READ | KEY_WRITE) : KEY_READ;
    const bool opened = forWriting ? OpenKey(key, true) : OpenKeyReadOnly(key);
    if (!opened)
        return false;
    return action();
}

bool TJebLibRegEdit::WriteBool(HKEY Root, const QString& Key, const QString& Name, bool Value) {
    return InKey(Root, Key, true, [&] {
        TRegistry::WriteBool(Name, Value);
        return true;
    });
}

bool TJebLibRegEdit::ReadBool(HKEY Root, const QString& Key, const QString& Name, bool& Value) {
    return InKey(Root, Key, false, [&] {
        if (!ValueExists(Name))
            return false;
        Value = TRegistry::ReadBool(Name);
        return true;
    });
}

bool TJebLibRegEdit::WriteString(HKEY Root, const QString& Key, const QString& Name,
                                 const QString& Value) {
    return InKey(Root, Key, true, [&] {
        TRegistry::WriteString(Name, Value);
        return true;
    });
}

bool TJebLibRegEdit::ReadString(HKEY Root, const QString& Key, const QString& Name,
                                QString& Value) {
    return InKey(Root, Key, false, [&] {
        if (!ValueExists(Name))
            return false;
        Value = TRegistry::ReadString(Name);
        return true;
    });
}

bool TJebLibRegEdit::WriteInteger(HKEY Root, const QString& Key, const QString& Name,
                                  int32_t Value) {
    return InKey(Root, Key, true, [&] {
        TRegistry::WriteInteger(Name, Value);
        return true;
    });
}

bool TJebLibRegEdit::ReadInteger(HKEY Root, const QString& Key, const QString& Name,
                                 int32_t& Value) {
    return InKey(Root, Key, false, [&] {
        if (!ValueExists(Name))
            return false;
        Value = TRegistry::ReadInteger(Name);
        return true;
    });
}

bool TJebLibRegEdit::DeleteValue(HKEY Root, const QString& Key, const QString& Name) {
    RootKey = Root;
    if (!KeyExists(Key))
        return false;
    return InKey(Root, Key, true, [&] { return TRegistry::DeleteValue(Name); });
}

bool TJebLibRegEdit::GetKeyNames(HKEY Root, const QString& Key, QStringList& Names) {
    return InKey(Root, Key, false, [&] {
        TRegistry::GetKeyNames(Names);
        return true;
    });
}

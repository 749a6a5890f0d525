#include "JebLibRegEdit.h"

#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("Software\\Tesmar\\RegEditTest");

TEST(LibRegEdit, WritesCreateKeysAndReadsLeaveMissingValues) {
    auto reg = MakeInterfaced<TJebLibRegEdit>();
    bool flag = true;
    EXPECT_FALSE(reg->ReadBool(HKEY_CURRENT_USER, Key, QStringLiteral("Missing"), flag));
    EXPECT_TRUE(flag);

    EXPECT_TRUE(reg->WriteString(HKEY_CURRENT_USER, Key + QStringLiteral("\\Sub"),
                                 QStringLiteral("Name"), QStringLiteral("a=b;c")));
    QString text;
    EXPECT_TRUE(reg->ReadString(HKEY_CURRENT_USER, Key + QStringLiteral("\\Sub"),
                                QStringLiteral("Name"), text));
    EXPECT_EQ(text, QStringLiteral("a=b;c"));

    EXPECT_TRUE(reg->WriteBool(HKEY_CURRENT_USER, Key, QStringLiteral("Flag"), false));
    EXPECT_TRUE(reg->ReadBool(HKEY_CURRENT_USER, Key, QStringLiteral("Flag"), flag));
    EXPECT_FALSE(flag);
    int32_t number = 0;
    EXPECT_TRUE(reg->WriteInteger(HKEY_CURRENT_USER, Key, QStringLiteral("N"), -42));
    EXPECT_TRUE(reg->ReadInteger(HKEY_CURRENT_USER, Key, QStringLiteral("N"), number));
    EXPECT_EQ(number, -42);
    // A value of another type is the registry's error.
    EXPECT_THROW(reg->ReadString(HKEY_CURRENT_USER, Key, QStringLiteral("N"), text),
                 ERegistryException);

    QStringList names;
    EXPECT_TRUE(reg->GetKeyNames(HKEY_CURRENT_USER, Key, names));
    EXPECT_EQ(names, QStringList{QStringLiteral("Sub")});

    EXPECT_FALSE(reg->DeleteValue(HKEY_CURRENT_USER, Key, QStringLiteral("Missing")));
    EXPECT_FALSE(reg->DeleteValue(HKEY_CURRENT_USER, QStringLiteral("Software\\NoKey"),
                                  QStringLiteral("N")));
    TRegistry check;
    EXPECT_FALSE(check.KeyExists(QStringLiteral("Software\\NoKey")));
    EXPECT_TRUE(reg->DeleteValue(HKEY_CURRENT_USER, Key, QStringLiteral("N")));
    EXPECT_FALSE(reg->ReadInteger(HKEY_CURRENT_USER, Key, QStringLiteral("N"), number));
}

TEST(LibRegEdit, FreeingWhileReferencedRaises) {
    auto reg = MakeInterfaced<TJebLibRegEdit>();
    TJebLibRegEdit* raw = reg.get();
    try {
        raw->Free();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invaild Pointer!"));
    }
    reg = nullptr;  // the last release frees it
}

}  // namespace

#include "JebEncryptUtil.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString TextDigest(void (TJebEncryptUtilClass::*op)(const QString&, bool, QString&),
                   const QString& text, bool utf8) {
    TJebEncryptUtilClass util;
    QString result = QStringLiteral("stale");
    (util.*op)(text, utf8, result);
    return result;
}

TEST(EncryptUtil, DigestsOfKnownVectorsInUpperCaseHex) {
    struct Case {
        const char* text;
        const char* md5;
        const char* sha1;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6",
         "2FD4E1C67A2D28FCED849EE1BB76E7391B93EB12"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        for (bool utf8 : {false, true}) {
            EXPECT_EQ(TextDigest(&TJebEncryptUtilClass::GetTextMD5, text, utf8),
                      QLatin1String(c.md5));
            EXPECT_EQ(TextDigest(&TJebEncryptUtilClass::GetTextSHA1, text, utf8),
                      QLatin1String(c.sha1));
        }
    }
    // Outside the system code page the two byte forms differ.
    const QString smile = QStringLiteral("\U0001F600");
    EXPECT_NE(TextDigest(&TJebEncryptUtilClass::GetTextMD5, smile, false),
              TextDigest(&TJebEncryptUtilClass::GetTextMD5, smile, true));
}

TEST(EncryptUtil, FileAndStreamDigests) {
    TJebEncryptUtilClass util;
    QTemporaryDir dir;
    QString result = QStringLiteral("stale");
    util.GetFileMD5(dir.filePath(QStringLiteral("missing")), result);
    EXPECT_TRUE(result.isEmpty());

    const QString empty = dir.filePath(QStringLiteral("empty"));
    QFile(empty).open(QIODevice::WriteOnly);
    util.GetFileMD5(empty, result);
    EXPECT_EQ(result, QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));

    QByteArray bytes("abc");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(2);  // digests read from the start whatever the position
    util.GetStreamSHA1(&buffer, result);
    EXPECT_EQ(result, QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    util.GetStreamDigest(&buffer, 0, result);
    EXPECT_EQ(result, QStringLiteral("abc"));
    util.GetStreamDigest(nullptr, 1, result);
    EXPECT_TRUE(result.isEmpty());
    util.GetTextDigest(QStringLiteral("abc"), 7, result);
    EXPECT_TRUE(result.isEmpty());
}

TEST(EncryptUtil, Base64OverTheSystemCodePage) {
    TJebEncryptUtilClass util;
    const QString text = QStringLiteral("博客 abc");
    QString encoded;
    util.Base64Encode(text, encoded);
    EXPECT_EQ(encoded, QStringLiteral("sqm/zSBhYmM="));  // the GBK bytes
    QString decoded;
    util.Base64Decode(encoded, decoded);
    EXPECT_EQ(decoded, text);

    struct Case {
        const char* input;
        const char* output;
    } cases[] = {
        {"YWJ", ""},         // fewer than four characters
        {"YWJjZGV", "abc"},  // a short trailing group is ignored
        {"YWI=", "ab"},      // padding in the fourth place
        {"YQ==", "a"},       // padding in the third place
        {"YWJjZA==", "abcd"},
        {"Y!==", "`"},  // a character outside the alphabet counts as zero bits
    };
    for (const Case& c : cases) {
        util.Base64Decode(QString::fromLatin1(c.input), decoded);
        EXPECT_EQ(decoded, QString::fromLatin1(c.output)) << c.input;
    }
}

TEST(EncryptUtil, TextCiphersRoundTripAndRejectWrongKeys) {
    TJebEncryptUtilClass util;
    const QString plain = QStringLiteral("secret pass 密码");
    QString cipher;
    QString back = QStringLiteral("stale");

    ASSERT_TRUE(util.EncryptTextWithKey(plain, QStringLiteral("key one"), cipher));
    EXPECT_NE(cipher, plain);
    EXPECT_TRUE(util.DecryptTextWithKey(cipher, QStringLiteral("key one"), back));
    EXPECT_EQ(back, plain);
    EXPECT_FALSE(util.DecryptTextWithKey(cipher, QStringLiteral("key two"), back));
    EXPECT_TRUE(back.isEmpty());
    // Keys are kept per pass phrase and salt: a wrong key in between leaves
    // the right one working, and a wrong one stays wrong the second time.
    EXPECT_TRUE(util.DecryptTextWithKey(cipher, QStringLiteral("key one"), back));
    EXPECT_EQ(back, plain);
    EXPECT_FALSE(util.DecryptTextWithKey(cipher, QStringLiteral("key two"), back));
    EXPECT_FALSE(util.DecryptTextWithKey(cipher, QStringLiteral("key on"), back));

    ASSERT_TRUE(util.EncryptText(plain, cipher));
    EXPECT_TRUE(util.DecryptText(cipher, back));
    EXPECT_EQ(back, plain);
    // The key-less form is the empty pass phrase.
    EXPECT_FALSE(util.DecryptTextWithKey(cipher, QStringLiteral("x"), back));

    EXPECT_FALSE(util.DecryptText(QString(), back));
    EXPECT_FALSE(util.DecryptText(QStringLiteral("not a cipher text"), back));
    EXPECT_TRUE(back.isEmpty());

    QString first;
    QString second;
    util.EncryptText3DES(plain, QStringLiteral("k"), first);
    util.EncryptText3DES(plain, QStringLiteral("k"), second);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);  // salted
}

}  // namespace

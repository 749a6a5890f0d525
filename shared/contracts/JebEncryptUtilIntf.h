#pragma once

#include "Interfaces.h"

#include <QString>
#include <cstdint>

class QIODevice;

// Any thread: every operation works on its arguments only; no events.
//
// Digests, Base64 and text encryption of the system service. Digest kinds:
// 0 the content itself, 1 MD5, 2 SHA-1. Every out text is cleared first.
// Nothing raises: the encrypt operations give true, or false and an empty
// cipher text when the cipher library fails (EncryptText3DES: empty text);
// the decrypt operations give false and an empty plain text for anything
// that is not their cipher text.
template <class Head>
struct IJebEncryptUtilOpsOf : Head {
    virtual void GetFileDigest(const QString& FileName, uint8_t Kind, QString& Result) = 0;
    virtual void GetStreamDigest(QIODevice* Stream, uint8_t Kind, QString& Result) = 0;
    virtual void GetTextDigest(const QString& Text, uint8_t Kind, QString& Result) = 0;
    virtual void GetFileMD5(const QString& FileName, QString& Result) = 0;
    virtual void GetStreamMD5(QIODevice* Stream, QString& Result) = 0;
    virtual void GetTextMD5(const QString& Text, bool UseUTF8, QString& Result) = 0;
    virtual void GetFileSHA1(const QString& FileName, QString& Result) = 0;
    virtual void GetStreamSHA1(QIODevice* Stream, QString& Result) = 0;
    virtual void GetTextSHA1(const QString& Text, bool UseUTF8, QString& Result) = 0;
    virtual void Base64Encode(const QString& Text, QString& Result) = 0;
    virtual void Base64Decode(const QString& Text, QString& Result) = 0;
    virtual bool DecryptText(const QString& CipherText, QString& PlainText) = 0;
    virtual bool DecryptTextWithKey(const QString& CipherText, const QString& PassPhrase,
                                    QString& PlainText) = 0;
    virtual bool EncryptText(const QString& PlainText, QString& CipherText) = 0;
    virtual bool EncryptTextWithKey(const QString& PlainText, const QString& PassPhrase,
                                    QString& CipherText) = 0;
    virtual void EncryptText3DES(const QString& PlainText, const QString& PassPhrase,
                                 QString& CipherText) = 0;

protected:
    ~IJebEncryptUtilOpsOf() = default;
};

// The system service carries the same operations in the same order.
struct IJebEncryptUtil : IJebEncryptUtilOpsOf<IInterface> {
    static constexpr TGUID IID = TGUID::Literal("{9AC3089A-AA80-4BA8-AE55-9751AD5627AB}");
};

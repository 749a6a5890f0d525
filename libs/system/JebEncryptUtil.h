#pragma once

#include "JebEncryptUtilIntf.h"

#include <QByteArray>

// Digests, Base64 and text ciphers; stateless, any thread.
class TJebEncryptUtilClass : public TInterfacedObjectOf<IJebEncryptUtil> {
public:
    void GetFileDigest(const QString& FileName, uint8_t Kind, QString& Result) override;
    void GetStreamDigest(QIODevice* Stream, uint8_t Kind, QString& Result) override;
    void GetTextDigest(const QString& Text, uint8_t Kind, QString& Result) override;
    void GetFileMD5(const QString& FileName, QString& Result) override;
    void GetStreamMD5(QIODevice* Stream, QString& Result) override;
    void GetTextMD5(const QString& Text, bool UseUTF8, QString& Result) override;
    void GetFileSHA1(const QString& FileName, QString& Result) override;
    void GetStreamSHA1(QIODevice* Stream, QString& Result) override;
    void GetTextSHA1(const QString& Text, bool UseUTF8, QString& Result) override;
    void Base64Encode(const QString& Text, QString& Result) override;
    void Base64Decode(const QString& Text, QString& Result) override;
    bool DecryptText(const QString& CipherText, QString& PlainText) override;
    bool DecryptTextWithKey(const QString& CipherText, const QString& PassPhrase,
                            QString& PlainText) override;
    bool EncryptText(const QString& PlainText, QString& CipherText) override;
    bool EncryptTextWithKey(const QString& PlainText, const QString& PassPhrase,
                            QString& CipherText) override;
    void EncryptText3DES(const QString& PlainText, const QString& PassPhrase,
                         QString& CipherText) override;
};

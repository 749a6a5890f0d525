#include "LannixCipher.h"

#include "Exception.h"
#include "LannixLog.h"

#include "JebEncryptUtilIntf.h"
#include "KibLibraryGetters.h"

namespace {

IPtr<IJebEncryptUtil> Service() {
    IPtr<IJebEncryptUtil> util;
    try {
        GetEncryptUtil(util);
    } catch (const std::exception& e) {
        qCDebug(lcLannix, "No encryption service: %s", qPrintable(ExceptionMessage(e)));
        util = nullptr;
    }
    if (!util)
        throw ELannixError(QStringLiteral("The system service library is not loaded."));
    return util;
}

}  // namespace

namespace LannixCipher {

QString TextSHA1(const QString& text) {
    QString hash;
    Service()->GetTextSHA1(text, false, hash);
    return hash;
}

QString Encrypt(const QString& plainText, const QString& key) {
    QString cipher;
    // An empty cipher text would be stored in place of the secret.
    if (!Service()->EncryptTextWithKey(plainText, key, cipher))
        throw ELannixError(QStringLiteral("The text could not be encrypted."));
    return cipher;
}

QString Decrypt(const QString& cipherText, const QString& key) {
    QString plain;
    const bool ok = key.isEmpty() ? Service()->DecryptText(cipherText, plain)
                                  : Service()->DecryptTextWithKey(cipherText, key, plain);
    return ok ? plain : QString();
}

}  // namespace LannixCipher

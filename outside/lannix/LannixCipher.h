#pragma once

#include "Exception.h"

#include <QString>

TARNWICK_DECLARE_EXCEPTION(ELannixError, Exception);

// The digests and ciphers of the system service, which every library of the
// family uses for the same stored forms. Raises ELannixError when the
// service's library is not loaded, and Encrypt raises it when the cipher
// fails.
namespace LannixCipher {

// SHA-1 of the text's system-code-page bytes as hexadecimal text.
[[nodiscard]] QString TextSHA1(const QString& text);
[[nodiscard]] QString Encrypt(const QString& plainText, const QString& key);
// An empty key deciphers the key-less form. Empty when it does not decipher.
[[nodiscard]] QString Decrypt(const QString& cipherText, const QString& key);

}  // namespace LannixCipher

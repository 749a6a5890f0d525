#pragma once

#include <QString>

// The system service's text ciphers, in the forms the store keeps; empty
// when a text does not decipher. Raises when the service is not loaded.
[[nodiscard]] QString EncryptStoredText(const QString& text, const QString& key);
[[nodiscard]] QString DecryptStoredText(const QString& text, const QString& key);

#include "KibDataCipher.h"

#include "Exception.h"
#include "HolvaneIntf.h"
#include "KibSystemService.h"

QString EncryptStoredText(const QString& text, const QString& key) {
    QString result;
    if (!RequireSystemService()->EncryptTextWithKey(text, key, result))
        throw Exception(QStringLiteral("The text could not be encrypted."));
    return result;
}

QString DecryptStoredText(const QString& text, const QString& key) {
    if (text.isEmpty())
        return {};
    QString result;
    if (key.isEmpty())
        (void)RequireSystemService()->DecryptText(text, result);
    else
        (void)RequireSystemService()->DecryptTextWithKey(text, key, result);
    return result;
}

#include "KibDataCipher.h"

#include "Exception.h"
#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"

namespace {

IPtr<IHolvane> Service() {
    IPtr<IHolvane> service;
    GetSystemService(service);
    if (!service)
        throw Exception(QStringLiteral("The system service is not available."));
    return service;
}

}  // namespace

QString EncryptStoredText(const QString& text, const QString& key) {
    QString result;
    (void)Service()->EncryptTextWithKey(text, key, result);
    return result;
}

QString DecryptStoredText(const QString& text, const QString& key) {
    if (text.isEmpty())
        return {};
    QString result;
    if (key.isEmpty())
        (void)Service()->DecryptText(text, result);
    else
        (void)Service()->DecryptTextWithKey(text, key, result);
    return result;
}

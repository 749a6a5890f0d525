/*
 * Gives TGUID its run-time side: reading and writing the braced text through QString, and making
 * fresh values from QUuid.
 */
#include "Guid.h"

#include "Exception.h"

#include <QUuid>

bool TGUID::TryParse(const QString& text, TGUID& out) {
    // Parsing goes into a local, so out keeps its old value when the text is malformed.
    TGUID g;
    if (!ParseChars(reinterpret_cast<const char16_t*>(text.utf16()), int(text.size()), g))
        return false;
    out = g;
    return true;
}

TGUID TGUID::FromString(const QString& text) {
    TGUID g;
    if (!TryParse(text, g))
        throw EConvertError(QStringLiteral("Invalid GUID string format."));
    return g;
}

TGUID TGUID::Create() {
    const QUuid u = QUuid::createUuid();
    TGUID g;
    g.D1 = u.data1;
    g.D2 = u.data2;
    g.D3 = u.data3;
    for (int i = 0; i < 8; ++i)
        g.D4[i] = u.data4[i];
    return g;
}

QString TGUID::ToString() const {
    // D1 of 0x1A prints as 0000001A, which keeps the 38 characters ParseChars demands.
    return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3,
                             D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
}

#include "VeyJsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

QString VeyJsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."]: the string's inside.
    return QString::fromUtf8(array.mid(2, array.size() - 4));
}

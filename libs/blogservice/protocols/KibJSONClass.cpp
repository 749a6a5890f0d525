#include "KibJSONClass.h"

#include "Exception.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

TARNWICK_DECLARE_EXCEPTION(EJebJSONError, Exception);

bool TKibJSONClass::Parse(const QString& text) {
    root_ = QJsonValue(QJsonValue::Undefined);
    if (text.trimmed().isEmpty())
        return true;
    // Wrapped in a list, so that a bare value (true, 12, "x") is a document too.
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        throw EJebJSONError(QStringLiteral("Invalid JSON: %1")
                                .arg(error.error != QJsonParseError::NoError
                                         ? error.errorString()
                                         : QStringLiteral("more than one value")));
    root_ = document.array().first();
    return true;
}

QJsonValue TKibJSONClass::FirstChild(const QJsonValue& object) {
    if (object.isArray() && !object.toArray().isEmpty())
        return object.toArray().first();
    if (object.isObject() && !object.toObject().isEmpty())
        return *object.toObject().begin();
    return QJsonValue(QJsonValue::Undefined);
}

QJsonValue TKibJSONClass::GetField(const QJsonValue& object, const QString& name) {
    if (!object.isObject())
        return QJsonValue(QJsonValue::Undefined);
    return object.toObject().value(name);
}

std::optional<QJsonArray> TKibJSONClass::GetList(const QJsonValue& object, const QString& name) {
    const QJsonValue field = GetField(object, name);
    if (!field.isArray())
        return std::nullopt;
    return field.toArray();
}

QString TKibJSONClass::GetFieldText(const QJsonValue& object, const QString& name) {
    const QJsonValue field = GetField(object, name);
    switch (field.type()) {
        case QJsonValue::Undefined:
        case QJsonValue::Null:
            return {};
        case QJsonValue::String:
            return field.toString();
        case QJsonValue::Bool:
            return field.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double: {
            const double d = field.toDouble();
            if (std::floor(d) == d && std::fabs(d) < 9.007199254740992e15)
                return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        case QJsonValue::Array:
            return QString::fromUtf8(QJsonDocument(field.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object:
            return QString::fromUtf8(
                QJsonDocument(field.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

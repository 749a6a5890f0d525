#pragma once

// Lookups in a parsed JSON reply. "None" is an undefined value.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <optional>

class TKibJSONClass {
public:
    // Raises EJebJSONError when the text is not JSON; an empty text gives no root.
    bool Parse(const QString& text);
    [[nodiscard]] const QJsonValue& GetRoot() const { return root_; }

    [[nodiscard]] static QJsonValue FirstChild(const QJsonValue& object);
    [[nodiscard]] static QJsonValue GetField(const QJsonValue& object, const QString& name);
    [[nodiscard]] static std::optional<QJsonArray> GetList(const QJsonValue& object,
                                                           const QString& name);
    [[nodiscard]] static QString GetFieldText(const QJsonValue& object, const QString& name);

private:
    QJsonValue root_{QJsonValue::Undefined};
};

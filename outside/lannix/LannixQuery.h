#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

class TFbConnection;
class TFbQuery;

// The store's flags are 'Y' and 'N'.
[[nodiscard]] inline QString YesNo(bool value) {
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

// An empty text is stored as null.
[[nodiscard]] inline QVariant TextOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A statement's ":NAME" values, bound in the order given.
using TLannixParams = std::initializer_list<std::pair<QString, QVariant>>;

// Binds the values, in the order given.
void BindParams(TFbQuery& q, TLannixParams params);

// Sets the text, binds the values and runs it; a select stands on its first
// row. Raises the engine's error.
void RunQuery(TFbQuery& q, const QString& sql, TLannixParams params = {});

// The first column of the statement's first row; none when it has no row.
[[nodiscard]] std::optional<QVariant> FirstValue(TFbConnection& c, const QString& sql,
                                                 TLannixParams params = {});

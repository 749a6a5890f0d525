#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

class TFbQuery;

// A statement's ":NAME" values, bound in the order given.
using TLannixParams = std::initializer_list<std::pair<QString, QVariant>>;

// Sets the text, binds the values and runs it; a select stands on its first
// row. Raises the engine's error.
void RunQuery(TFbQuery& q, const QString& sql, TLannixParams params = {});

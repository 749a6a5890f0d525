#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class TFbConnection;
class TFbQuery;

// How the data modules reach the open store: the database module's
// connection, inside its single transaction.
[[nodiscard]] TFbConnection& StoreConnection();

// One change: the work runs on a new query, then the transaction commits and
// stays open; on failure it rolls back, stays open, and the error passes on.
void RunStoreWrite(const std::function<void(TFbQuery&)>& work);

// The first column of the first row of a parameterised select; null when
// there is no row.
[[nodiscard]] QVariant ReadStoreValue(const QString& sql,
                                      const QList<QPair<QString, QVariant>>& params);

#include "KibDataStore.h"

#include "FbDatabase.h"
#include "KibDataTavrickDB.h"

TFbConnection& StoreConnection() {
    TdmTavrickDB* database = dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("No database is open."));
    TFbConnection& connection = database->Connection();
    if (!connection.Connected())
        throw Exception(QStringLiteral("No database is open."));
    if (!connection.Transaction().Active())
        connection.Transaction().Start();
    return connection;
}

void RunStoreWrite(const std::function<void(TFbQuery&)>& work) {
    TFbConnection& connection = StoreConnection();
    try {
        TFbQuery query(connection);
        work(query);
        connection.Transaction().CommitRetaining();
    } catch (...) {
        if (connection.Transaction().Active())
            connection.Transaction().RollbackRetaining();
        throw;
    }
}

QVariant ReadStoreValue(const QString& sql, const QList<QPair<QString, QVariant>>& params) {
    TFbQuery query(StoreConnection());
    query.SetSQL(sql);
    for (const auto& [name, value] : params)
        query.SetParam(name, value);
    query.Open();
    return query.Eof() ? QVariant() : query.Field(0);
}

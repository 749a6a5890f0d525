#include "JebLibData.h"

#include "FbDatabase.h"

#include <QIODevice>

void TJebLibData::LoadBlobParam(TFbQuery& Query, const QString& Param, QIODevice& Stream) {
    if (!Stream.isReadable())
        throw Exception(QStringLiteral("Stream read error"), QStringLiteral("EReadError"));
    Query.SetParam(Param, Stream.readAll());
}

int OpenSQLQuery(TFbQuery& Query, const QString& SQL) {
    try {
        Query.Close();
        Query.SetSQL(SQL);
        Query.Open();
        return kOpenSQLOpened;
    } catch (const EFbError& e) {
        Query.Close();
        return e.SqlCode() == kFbSqlCodeUnknownName ? kOpenSQLUnknownName : kOpenSQLFailed;
    }
}

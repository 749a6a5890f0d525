/*
 * Feeds a stream into a query parameter, and opens selects so that database errors come back as a
 * result code, which lets callers treat an unknown name differently from other failures.
 */
#include "JebLibData.h"

#include "CoreLog.h"
#include "FbDatabase.h"

#include <QIODevice>

void TJebLibData::LoadBlobParam(TFbQuery& Query, const QString& Param, QIODevice& Stream) {
    // Checked first, so a closed or write-only stream leaves the parameter unchanged.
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
        // The caller chooses by the result: an older store may lack the table.
        qCDebug(lcCore) << "query not opened:" << e.SqlCode() << e.what();
        Query.Close();
        return e.SqlCode() == kFbSqlCodeUnknownName ? kOpenSQLUnknownName : kOpenSQLFailed;
    }
}

// The token columns of blog and micro-blog accounts, wide enough for the
// cipher text of a service token.

#include "LannixTokenColumns.h"

#include "FbDatabase.h"
#include "LannixLog.h"

#include <QString>

namespace {

struct TTokenColumn {
    const char* Table;
    const char* Column;
};

constexpr TTokenColumn kTokenColumns[] = {
    {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN"},
    {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN_SECRET"},
    {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN"},
    {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN_SECRET"},
};

// The column's width in characters; 0 when the store has no such column.
int ColumnWidth(TFbConnection& c, const TTokenColumn& column) {
    TFbQuery q(c);
    q.SetSQL(QStringLiteral(
        "select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
        "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = :TABLE_NAME and "
        "R.RDB$FIELD_NAME = :FIELD_NAME"));
    q.SetParam(QStringLiteral("TABLE_NAME"), QString::fromLatin1(column.Table));
    q.SetParam(QStringLiteral("FIELD_NAME"), QString::fromLatin1(column.Column));
    q.Open();
    return q.Eof() ? 0 : q.Field(0).toInt();
}

}  // namespace

void WidenTokenColumns(TFbConnection& connection) {
    bool widened = false;
    for (const TTokenColumn& column : kTokenColumns) {
        const int width = ColumnWidth(connection, column);
        if (width == 0 || width >= kLannixTokenColumnWidth)
            continue;
        qCInfo(lcLannix, "Widening %s.%s to hold enciphered tokens.", column.Table, column.Column);
        // Names from the table above, never from outside.
        connection.ExecuteImmediate(
            QStringLiteral("alter table %1 alter column %2 type "
                           "varchar(%3)")
                .arg(QString::fromLatin1(column.Table), QString::fromLatin1(column.Column))
                .arg(kLannixTokenColumnWidth));
        widened = true;
    }
    // Rows take the new width only once the change is committed.
    if (widened)
        connection.Transaction().CommitRetaining();
}

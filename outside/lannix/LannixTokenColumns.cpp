// The token columns of blog, micro-blog and photo-service accounts and the
// password domain, wide enough for the cipher text of a secret.

#include "LannixTokenColumns.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixLog.h"
#include "LannixQuery.h"

#include <QList>
#include <QString>
#include <algorithm>

namespace {

// Names as the engine's system tables hold them, in upper case; ColumnWidth compares them exactly.
struct TTokenColumn {
    const char* Table;
    const char* Column;
};

constexpr TTokenColumn kTokenColumns[] = {
    {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN"},
    {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN_SECRET"},
    {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN"},
    {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN_SECRET"},
    {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN"},
    {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN_SECRET"},
};

// The column's width in characters; 0 when the store has no such column.
int ColumnWidth(TFbConnection& c, const TTokenColumn& column) {
    // A column has no width of its own in the system tables: it names a field source, and the
    // width stands with that source, hence the join.
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral(
            "select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
            "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = :TABLE_NAME and "
            "R.RDB$FIELD_NAME = :FIELD_NAME"),
        {{"TABLE_NAME", QString::fromLatin1(column.Table)},
         {"FIELD_NAME", QString::fromLatin1(column.Column)}});
    // No row means no such column. WidenColumns takes the 0 as "leave alone",
    // EncipherClearPhotoTokens as "too narrow".
    return q.Eof() ? 0 : q.Field(0).toInt();
}

// A domain's width in characters; 0 when the store has none.
int DomainWidth(TFbConnection& c, const QString& domain) {
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral("select RDB$CHARACTER_LENGTH from RDB$FIELDS where "
                            "RDB$FIELD_NAME = :NAME"),
             {{"NAME", domain}});
    return q.Eof() ? 0 : q.Field(0).toInt();
}

// The schema version the store is stamped with: kept plain by stores of
// early builds and by the schema tool, enciphered with the pass key since.
int StoredVersion(TFbConnection& c, const QString& passKey) {
    // Stays 0 when neither table has a version row, which puts the store below the widened
    // version.
    int version = 0;
    TFbQuery q(c);
    RunQuery(q, QStringLiteral("select CNI_VALUE from JEB_VK_DB_INFO where CNI_CODE = 'VERSION'"));
    if (!q.Eof())
        version = q.Field(0).toInt();
    // The same query object runs the second select, so the first is closed before.
    q.Close();
    RunQuery(
        q, QStringLiteral("select CNIX_VALUE from JEB_VK_DB_INFO_EX where CNIX_CODE = 'VERSION'"));
    if (!q.Eof()) {
        const QString text = q.Field(0).toString();
        bool plain = false;
        // A text that parses as a number is the plain form; one that does not is deciphered. A
        // text that gives no number either way counts as 0.
        int ex = text.toInt(&plain);
        if (!plain && !text.isEmpty())
            ex = LannixCipher::Decrypt(text, passKey).toInt();
        // The two tables may disagree and the higher stamp counts: 9001 in one and 9002 in the
        // other give 9002.
        version = std::max(version, ex);
    }
    return version;
}

// Widens only what exists and is too narrow, so a second run changes nothing and commits nothing.
// The widths come from the store itself, not from its version.
void WidenColumns(TFbConnection& connection) {
    bool widened = false;
    for (const TTokenColumn& column : kTokenColumns) {
        const int width = ColumnWidth(connection, column);
        // 0 is a missing column. A wider one stays as it is, since the engine refuses to make a
        // column narrower.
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
    // Passwords and user names take their width from a domain, so one change to the domain reaches
    // the columns declared with it.
    const int passwordWidth = DomainWidth(connection, QStringLiteral("JEB_PASSWORD"));
    if (passwordWidth != 0 && passwordWidth < kLannixPasswordWidth) {
        qCInfo(lcLannix, "Widening the password domain to hold enciphered passwords.");
        connection.ExecuteImmediate(
            QStringLiteral("alter domain JEB_PASSWORD type varchar(%1)").arg(kLannixPasswordWidth));
        widened = true;
    }
    const int userNameWidth = DomainWidth(connection, QStringLiteral("JEB_USERNAME"));
    if (userNameWidth != 0 && userNameWidth < kLannixUserNameWidth) {
        qCInfo(lcLannix, "Widening the user-name domain to hold enciphered user names.");
        connection.ExecuteImmediate(
            QStringLiteral("alter domain JEB_USERNAME type varchar(%1)").arg(kLannixUserNameWidth));
        widened = true;
    }
    // Rows take the new width only once the change is committed.
    if (widened)
        connection.Transaction().CommitRetaining();
}

// Finds the tokens that do not decipher with the pass key and replaces them by their cipher text.
// Replaced tokens decipher from then on, so the next run finds nothing to do and a token is not
// enciphered twice.
void EncipherClearPhotoTokens(TFbConnection& connection, const QString& passKey) {
    // Not before the columns can hold the cipher texts.
    if (passKey.isEmpty() ||
        ColumnWidth(connection, {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN"}) <
            kLannixTokenColumnWidth ||
        ColumnWidth(connection, {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN_SECRET"}) <
            kLannixTokenColumnWidth)
        return;
    // An empty member means that the stored value is to stay as it is, be it empty or enciphered
    // already.
    struct TClearRow {
        int32_t Id = 0;
        QString Token;
        QString TokenSecret;
    };
    // A stored value is ours when it deciphers; anything else is a clear one.
    const auto clear = [&](const QVariant& stored) {
        const QString text = stored.toString();
        return !text.isEmpty() && LannixCipher::Decrypt(text, passKey).isEmpty();
    };
    // The rows are gathered first and the select ends with its block, so the updates below do not
    // change the table while it is still being read.
    QList<TClearRow> rows;
    {
        TFbQuery q(connection);
        q.SetSQL(QStringLiteral(
            "select CVKDWPA_ID, CVKDWPA_TOKEN, CVKDWPA_TOKEN_SECRET from JEB_VKD_WEB_PHOTO_ACC "
            "where CVKDWPA_TOKEN <> '' or CVKDWPA_TOKEN_SECRET <> ''"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TClearRow row;
            row.Id = q.Field(0).toInt();
            if (clear(q.Field(1)))
                row.Token = q.Field(1).toString();
            if (clear(q.Field(2)))
                row.TokenSecret = q.Field(2).toString();
            // A row whose two values are both empty or enciphered needs no update.
            if (!row.Token.isEmpty() || !row.TokenSecret.isEmpty())
                rows.append(row);
        }
    }
    if (rows.isEmpty())
        return;
    qCInfo(lcLannix, "Enciphering the clear tokens of %lld photo-service accounts.",
           static_cast<long long>(rows.size()));
    // One prepared update serves the rows in turn. A null parameter makes coalesce keep the
    // column: with a clear token and an enciphered secret, TOKEN carries the new text,
    // TOKEN_SECRET is null and the secret stays.
    TFbQuery q(connection);
    q.SetSQL(QStringLiteral(
        "update JEB_VKD_WEB_PHOTO_ACC set CVKDWPA_TOKEN = coalesce(:TOKEN, CVKDWPA_TOKEN), "
        "CVKDWPA_TOKEN_SECRET = coalesce(:TOKEN_SECRET, CVKDWPA_TOKEN_SECRET) where "
        "CVKDWPA_ID = :ID"));
    for (const TClearRow& row : rows) {
        BindParams(
            q,
            {{"TOKEN", row.Token.isEmpty() ? QVariant()
                                           : QVariant(LannixCipher::Encrypt(row.Token, passKey))},
             {"TOKEN_SECRET", row.TokenSecret.isEmpty()
                                  ? QVariant()
                                  : QVariant(LannixCipher::Encrypt(row.TokenSecret, passKey))},
             {"ID", row.Id}});
        q.Execute();
    }
    // One commit for the whole set, after the last row.
    connection.Transaction().CommitRetaining();
}

}  // namespace

void WidenTokenColumns(TFbConnection& connection, const QString& passKey) {
    // Earlier stores are left to their upgrade. The version is read first because it decides
    // whether the schema may be touched at all.
    if (StoredVersion(connection, passKey) < kLannixWidenedVersion)
        return;
    // The order matters: the tokens can take their longer cipher texts only in columns already
    // widened and committed.
    WidenColumns(connection);
    EncipherClearPhotoTokens(connection, passKey);
}

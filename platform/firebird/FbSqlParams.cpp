/*
 * Scans SQL text for parameters and PSQL bodies, and picks the engine's lock folder.
 * ParseNamedParams walks the text once: a quoted run or comment goes through CopySkipped
 * unchanged, a ":NAME" becomes "?", and anything else is copied one character at a time.
 */
#include "FbDatabase.h"

#include <unistd.h>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool IsNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Copies a quoted text or a comment starting at i; returns the index after it.
qsizetype CopySkipped(const QString& sql, qsizetype i, QString& out) {
    const QChar c = sql[i];
    const qsizetype n = sql.size();
    if (c == u'\'' || c == u'"') {
        // In 'it''s :x' the first run ends after 'it' and the second starts at once, so :x is
        // copied as text. An unclosed quote runs to the end of the text.
        qsizetype j = i + 1;
        while (j < n && sql[j] != c)
            ++j;
        j = qMin(j + 1, n);  // a doubled quote is just two quoted runs
        out += QStringView(sql).mid(i, j - i);
        return j;
    }
    if (c == u'-') {
        qsizetype j = sql.indexOf(u'\n', i);
        j = j < 0 ? n : j;
        out += QStringView(sql).mid(i, j - i);
        return j;
    }
    qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
    j = j < 0 ? n : j + 2;
    out += QStringView(sql).mid(i, j - i);
    return j;
}

bool StartsSkipped(const QString& sql, qsizetype i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"')
        return true;
    if (i + 1 >= sql.size())
        return false;
    return (c == u'-' && sql[i + 1] == u'-') || (c == u'/' && sql[i + 1] == u'*');
}

}  // namespace

TFbParsedSql ParseNamedParams(const QString& sql) {
    TFbParsedSql parsed;
    parsed.Text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        if (StartsSkipped(sql, i)) {
            i = CopySkipped(sql, i, parsed.Text);
            continue;
        }
        // A colon before a digit or a space, as in A[1:2], stays in the text.
        if (sql[i] == u':' && i + 1 < n && IsNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && IsNamePart(sql[j]))
                ++j;
            // "A = :id OR B = :Id" becomes "A = ? OR B = ?" with the names ID, ID, so the list
            // matches the marks by position.
            parsed.Names.append(sql.mid(i + 1, j - i - 1).toUpper());
            parsed.Text += u'?';
            i = j;
            continue;
        }
        parsed.Text += sql[i];
        ++i;
    }
    return parsed;
}

bool HasPsqlBody(const QString& sql) {
    static const QRegularExpression ddl(
        QStringLiteral("^\\s*(CREATE\\s+OR\\s+ALTER|CREATE|ALTER|RECREATE)\\s+"
                       "(PROCEDURE|TRIGGER|FUNCTION|PACKAGE)\\b|^\\s*EXECUTE\\s+BLOCK\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

void PrepareFirebirdEnvironment() {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    // Every process that opens one file must share the lock folder, so it
    // depends only on the user.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A folder that does not exist counts as not writable too. The temp folder can be shared
    // between users, hence the user id in the name below.
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath();
    const QString folder =
        QStringLiteral("%1/tarnwick-firebird-%2").arg(base).arg(static_cast<qulonglong>(getuid()));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

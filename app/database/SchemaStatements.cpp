#include "SchemaStatements.h"

#include "Exception.h"

#include <QFile>
#include <QRegularExpression>

QList<TSchemaStatement> ParseSchemaStatements(const QString& text) {
    static const QRegularExpression header(QStringLiteral("^-- version (\\d+)\\s*$"));
    QList<TSchemaStatement> rows;
    int version = 0;
    QStringList pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        rows.append({version, static_cast<int>(rows.size()), pending.join(u'\n')});
        pending.clear();
    };
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (const auto m = header.match(trimmed); m.hasMatch()) {
            flush();
            version = m.captured(1).toInt();
            continue;
        }
        if (trimmed.isEmpty()) {
            flush();
            continue;
        }
        pending.append(line.endsWith(u'\r') ? line.chopped(1) : line);
    }
    flush();
    return rows;
}

const QList<TSchemaStatement>& SchemaStatements() {
    static const QList<TSchemaStatement> rows = [] {
        QFile file(QStringLiteral(":/database/Schema.sql"));
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("The schema statements are missing from the program."));
        return ParseSchemaStatements(QString::fromUtf8(file.readAll()));
    }();
    return rows;
}

bool IsCommitMarker(const QString& sql) {
    return sql.trimmed().compare(QStringLiteral("commit;"), Qt::CaseInsensitive) == 0;
}

#pragma once

#include <QList>
#include <QString>

// The schema version that the last group of statements brings a store to.
inline constexpr int kSchemaVersion = 9107;

// One row of the versioned statement table.
struct TSchemaStatement {
    int Version = 0;
    int SQLLine = 0;
    QString SQL;
};

// The statements in SQLLine order, read once from the program's resource.
[[nodiscard]] const QList<TSchemaStatement>& SchemaStatements();

// Splits the resource text: "-- version N" starts a group, a blank line ends
// a statement.
[[nodiscard]] QList<TSchemaStatement> ParseSchemaStatements(const QString& text);

// "commit;" in any letter case ends a transaction rather than running.
[[nodiscard]] bool IsCommitMarker(const QString& sql);

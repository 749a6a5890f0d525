#pragma once

#include <QString>

class QIODevice;
class TFbQuery;

// Query helpers of the data modules; class operations only.
class TJebLibData {
public:
    TJebLibData() = delete;

    // The parameter becomes the stream's content from its current position,
    // bound as binary data. Raises when the stream cannot be read.
    static void LoadBlobParam(TFbQuery& Query, const QString& Param, QIODevice& Stream);
};

inline constexpr int kOpenSQLOpened = 1;
inline constexpr int kOpenSQLUnknownName = 2;  // SQLCODE -204
inline constexpr int kOpenSQLFailed = 0;

// Runs a select on the query and stands on its first row. Database errors
// are answered, not raised, and leave the query closed; any other exception
// passes on.
[[nodiscard]] int OpenSQLQuery(TFbQuery& Query, const QString& SQL);

#pragma once

#include <QString>

class TdmTavrickDB;

// A store built once per test program through the database module, as the
// load-database window builds one; each test takes a fresh copy.
class TDatabaseTestStore {
public:
    static void LoadLibraries();
    [[nodiscard]] static QString CopyTo(const QString& folder);
    // The pass key the template was made with.
    [[nodiscard]] static QString PassKey();
    static constexpr const char* kPassword = "open sesame";
};

// Runs statements on an attachment of its own.
void ExecuteOnOwnAttachment(const QString& path, const QString& sql);

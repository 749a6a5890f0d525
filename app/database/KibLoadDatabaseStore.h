#pragma once

#include <QString>
#include <cstdint>

class TFbConnection;
class TSchemaHost;
struct TFbConnectParams;

// What the load-database window asks of the database connection module.
// The program binds the module itself (KibLoadDatabaseStore.cpp); each
// operation has the module's meaning.
class TKibLoadDatabaseStore {
public:
    virtual ~TKibLoadDatabaseStore() = default;

    // Reads without signing in; raises the engine's error (EFbError) for a
    // file it cannot read.
    [[nodiscard]] virtual bool IsPasswordProtected(const QString& path) = 0;
    // 0 signed in (connection open, version read); 1 or 3 the password was
    // not accepted; 4 a file of an outdated format. Raises EFbError.
    [[nodiscard]] virtual uint8_t Login(const QString& path, const QString& password) = 0;
    [[nodiscard]] virtual int32_t Version() const = 0;
    [[nodiscard]] virtual QString DatabasePath() const = 0;
    // Detaches every connection to the file: the module's own and the task
    // layer's.
    virtual void CloseDatabase() = 0;
    // The password of stores without one of the user's.
    [[nodiscard]] virtual QString DefaultPassword() const = 0;

    // What the schema runner works through.
    [[nodiscard]] virtual TFbConnection& Connection() = 0;
    [[nodiscard]] virtual TSchemaHost& SchemaHost() = 0;
    [[nodiscard]] virtual TFbConnectParams ConnectParams() const = 0;
    virtual void SetCreating(bool creating) = 0;

    // Protects the open store with the user's password ("PROTECTED" 1, then
    // the password change).
    virtual void ProtectWithPassword(const QString& password) = 0;
    // Hands the sign-in token on after a sign-in.
    virtual void ApplyDatabaseToken() {}
};

// The program's binding to the database connection module, created when
// missing; nil while the module cannot be created.
[[nodiscard]] TKibLoadDatabaseStore* KibProgramDatabaseStore();

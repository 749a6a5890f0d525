#pragma once

#include "Exception.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// Engine status codes the program looks for.
inline constexpr long kFbUniqueKeyViolation = 335544665;
inline constexpr long kFbIoError = 335544344;
inline constexpr long kFbForeignKeyViolation = 335544466;
inline constexpr long kFbUserException = 335544517;
inline constexpr int kFbSqlCodeUnknownName = -204;

// A failure reported by the engine: the first status code of its vector
// (ErrorCode), every code of it, and the SQLCODE derived from it.
class EFbError : public Exception {
public:
    EFbError(QString message, long errorCode, int sqlCode, QList<long> statusCodes);

    [[nodiscard]] long ErrorCode() const noexcept { return errorCode_; }
    [[nodiscard]] int SqlCode() const noexcept { return sqlCode_; }
    [[nodiscard]] const QList<long>& StatusCodes() const noexcept { return statusCodes_; }
    [[nodiscard]] bool HasStatusCode(long code) const noexcept;

private:
    long errorCode_;
    int sqlCode_;
    QList<long> statusCodes_;
};

// Misuse of the layer itself (unknown parameter or field, no open cursor).
TARNWICK_DECLARE_EXCEPTION(EFbUsageError, Exception);

struct TFbConnectParams {
    QString User = QStringLiteral("SYSDBA");
    QString Password;
    int PageSize = 8192;
    QString CharacterSet = QStringLiteral("UTF8");
    // Only for throw-away files (tests): a new file skips synchronous writes.
    bool ForcedWrites = true;
};

class TFbConnection;

// The connection's single transaction: read committed, record versions,
// no wait. Retaining commits and rollbacks keep it open.
class TFbTransaction {
public:
    [[nodiscard]] bool Active() const;
    void Start();
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();

private:
    friend class TFbConnection;
    friend class TFbQuery;
    explicit TFbTransaction(TFbConnection& connection) : connection_(connection) {}
    TFbConnection& connection_;
};

class TFbConnection {
public:
    TFbConnection();
    ~TFbConnection();
    TFbConnection(const TFbConnection&) = delete;
    TFbConnection& operator=(const TFbConnection&) = delete;

    // Creates the file and stays attached to it.
    void CreateDatabase(const QString& path, const TFbConnectParams& params = {});
    void Open(const QString& path, const TFbConnectParams& params = {});
    // Commits an active transaction, then detaches.
    void Close();
    [[nodiscard]] bool Connected() const;
    [[nodiscard]] const QString& DatabasePath() const;

    [[nodiscard]] TFbTransaction& Transaction() { return transaction_; }

    // Runs one statement as it stands: no parameters, no result rows.
    void ExecuteImmediate(const QString& sql);

    // Keeps the prepared statements of finished queries for the next query
    // of the same text on this attachment (off by default). They are freed
    // before a schema change on this attachment, on Close and when switched
    // off; another attachment changing the schema meanwhile must not drop
    // what they use.
    void SetKeepStatements(bool on);

    struct Impl;
    [[nodiscard]] Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    TFbTransaction transaction_;
};

// A statement with ":NAME" parameters. The names are taken out of the text
// (not inside quoted texts or comments) and bound by position; one name may
// appear several times. Text with a PSQL body (procedures, triggers) is sent
// unchanged, as is any text once parameter parsing is switched off.
class TFbQuery {
public:
    explicit TFbQuery(TFbConnection& connection);
    ~TFbQuery();
    TFbQuery(const TFbQuery&) = delete;
    TFbQuery& operator=(const TFbQuery&) = delete;

    void SetSQL(const QString& sql);
    [[nodiscard]] const QString& SQL() const;
    void SetParamCheck(bool on);
    [[nodiscard]] QStringList ParamNames() const;
    // Timestamps come back as day counts of local wall time (TDateTime, a
    // double), as stored, not as QDateTime: a local QDateTime asks the C
    // library for the zone on every value, which a long read pays per row.
    void SetTimestampsAsDays(bool on);

    // Null QVariant binds NULL. QByteArray goes to binary blobs, QString to
    // text; dates, times, numbers as their Qt types.
    void SetParam(const QString& name, const QVariant& value);
    void ClearParams();

    // Runs the statement; a select opens its cursor on the first row.
    void Execute();
    void Open() { Execute(); }
    void Next();
    [[nodiscard]] bool Eof() const;
    [[nodiscard]] bool Active() const;
    void Close();
    // Frees the prepared statement, so DDL may change what it used.
    void Unprepare();
    // The engine's plan of the statement, prepared when it is not yet.
    [[nodiscard]] QString Plan();

    [[nodiscard]] int FieldCount() const;
    [[nodiscard]] QString FieldName(int index) const;
    [[nodiscard]] bool HasField(const QString& name) const;
    [[nodiscard]] QVariant Field(int index) const;
    [[nodiscard]] QVariant FieldByName(const QString& name) const;
    [[nodiscard]] qint64 RowsAffected() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// ":NAME" parameters of a statement text, replaced by "?" in order.
struct TFbParsedSql {
    QString Text;
    QStringList Names;  // upper case, one per "?", repeats kept
};
[[nodiscard]] TFbParsedSql ParseNamedParams(const QString& sql);
// Whether the text is DDL with a PSQL body, which must pass unchanged.
[[nodiscard]] bool HasPsqlBody(const QString& sql);

// Points the embedded engine at a writable lock folder of this user (unless
// FIREBIRD_LOCK is already set). Runs before the first attach by itself.
void PrepareFirebirdEnvironment();

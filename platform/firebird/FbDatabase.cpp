/*
 * Runs SQL on an embedded Firebird database through the engine's object interface. A connection
 * owns the attachment, one transaction and a list of idle prepared statements; queries reach them
 * through it and start the transaction when they first need it. A query parses its text, takes
 * over or prepares a statement, builds an input message from its values and decodes rows from a
 * buffer laid out by the output metadata. Failing engine calls throw FbException, which Guard
 * turns into EFbError, while misuse raises EFbUsageError. Close frees the idle statements, commits
 * and detaches, in that order.
 */
#include "FbDatabase.h"

#include "DateTime.h"
#include "FbRef.h"
#include "PlatformLog.h"

#include <firebird/Interface.h>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

IMaster* Master() {
    // The static initialiser runs once, even with several threads calling, and prepares the
    // environment before the first call into the client library.
    static IMaster* master = [] {
        PrepareFirebirdEnvironment();
        return fb_get_master_interface();
    }();
    return master;
}

// One status object per call site; disposed with the wrapper.
class Status {
public:
    // The wrapper is built on status_, so status_ must stay declared before it.
    Status() : status_(Master()->getStatus()), wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    // Overloaded so that &st can be passed straight to engine calls; they then receive the
    // wrapper, which throws FbException when a call reports an error.
    ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    IStatus* status_;
    ThrowStatusWrapper wrapper_;
};

// Turns the engine's status vector into one EFbError carrying the formatted text, the first engine
// code, the SQL code and the list of engine codes found in the vector.
[[noreturn]] void RaiseFb(const FbException& e) {
    IStatus* status = e.getStatus();
    char text[2048] = {};
    Master()->getUtilInterface()->formatStatus(text, sizeof text - 1, status);
    const intptr_t* vector = status->getErrors();
    QList<long> codes;
    for (const intptr_t* p = vector; p[0] != isc_arg_end;) {
        const intptr_t kind = p[0];
        if (kind == isc_arg_gds)
            codes.append(static_cast<long>(p[1]));
        // A counted string takes three slots (kind, length, pointer), other entries two. For a
        // code, a counted string and the end mark, p goes 0, 2, 5 and stops there; a wrong step
        // would read an argument as a kind.
        p += kind == isc_arg_cstring ? 3 : 2;
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    const long first = codes.isEmpty() ? 0 : codes.first();
    throw EFbError(QString::fromUtf8(text), first, sqlCode, codes);
}

// Runs f and passes its result through. Only FbException is translated, so an EFbUsageError raised
// inside f reaches the caller unchanged. RaiseFb does not return, so the catch branch needs no
// value.
template <typename F>
auto Guard(F&& f) {
    try {
        return f();
    } catch (const FbException& e) {
        RaiseFb(e);
    }
}

// Callers take constData() of the returned temporary, which lives until the end of the call it is
// an argument of; the pointer must not be stored.
QByteArray Local8(const QString& s) {
    return s.toUtf8();
}

}  // namespace

EFbError::EFbError(QString message, long errorCode, int sqlCode, QList<long> statusCodes)
    : Exception(std::move(message), QStringLiteral("EFbError")),
      errorCode_(errorCode),
      sqlCode_(sqlCode),
      statusCodes_(std::move(statusCodes)) {}

// Searches the whole list of codes, whereas the error code held beside it is just the first one,
// so a cause reported further down the chain is found too.
bool EFbError::HasStatusCode(long code) const noexcept {
    return statusCodes_.contains(code);
}

namespace {

// Releases a statement without raising, so it can be used while cleaning up. An empty reference is
// accepted.
void FreeStatement(FbRef<IStatement>& statement) {
    if (!statement)
        return;
    try {
        Status st;
        statement->free(&st);
        // A successful free has already ended the interface's life, so the reference is only
        // marked as used up. If free throws, this line is skipped and the Reset below releases it.
        statement.Consumed();
    } catch (const FbException&) {
        qCDebug(lcPlatform) << "freeing a statement failed; it is released";
    }
    statement.Reset();
}

// Statement kinds that hold no schema change and may be run again as they are.
bool IsReusable(unsigned type) {
    switch (type) {
        case isc_info_sql_stmt_select:
        case isc_info_sql_stmt_select_for_upd:
        case isc_info_sql_stmt_insert:
        case isc_info_sql_stmt_update:
        case isc_info_sql_stmt_delete:
        case isc_info_sql_stmt_exec_procedure:
            return true;
        default:
            return false;
    }
}

// Upper bound of the idle list. When 48 statements are kept and another comes back, GiveBack frees
// the oldest first.
constexpr size_t kIdleStatementLimit = 48;

}  // namespace

struct TFbConnection::Impl {
    FbRef<IAttachment> attachment;
    FbRef<ITransaction> transaction;
    QString path;

    // Statements that finished queries gave back, newest last: a text run
    // again on this attachment skips the engine's prepare, which is most of
    // a short statement's cost. Only while the owner asked for it.
    struct TIdle {
        QByteArray text;
        unsigned type = 0;
        FbRef<IStatement> statement;
    };
    bool keepStatements = false;
    std::vector<TIdle> idle;

    // Searches from the newest entry and moves the match out of the list, so two queries never run
    // on the same statement at once. The result is empty, and type is left alone, when no entry
    // has exactly this text.
    FbRef<IStatement> TakeIdle(const QByteArray& text, unsigned& type) {
        for (auto it = idle.rbegin(); it != idle.rend(); ++it) {
            if (it->text != text)
                continue;
            FbRef<IStatement> statement = std::move(it->statement);
            type = it->type;
            // A reverse iterator's base lies one past its element. For a match at index 1 of
            // three, it.base() is index 2 and std::next(it).base() is index 1, the entry to erase.
            idle.erase(std::next(it).base());
            return statement;
        }
        return {};
    }

    void GiveBack(QByteArray text, unsigned type, FbRef<IStatement>& statement) {
        // A query may give its statement back after the connection was closed; with no attachment
        // left the statement is freed and not kept.
        if (!keepStatements || !attachment || !IsReusable(type)) {
            FreeStatement(statement);
            return;
        }
        if (idle.size() >= kIdleStatementLimit) {
            FreeStatement(idle.front().statement);
            idle.erase(idle.begin());
        }
        idle.push_back({std::move(text), type, std::move(statement)});
    }

    // Prepared statements hold the objects they use, so a schema change on
    // this attachment waits for none of them.
    void FreeIdle() {
        for (TIdle& entry : idle)
            FreeStatement(entry.statement);
        idle.clear();
    }
};

// The transaction object holds no handle of its own; it works on the one in impl_ through this
// connection.
TFbConnection::TFbConnection() : impl_(std::make_unique<Impl>()), transaction_(*this) {}

TFbConnection::~TFbConnection() {
    try {
        Close();
    } catch (const std::exception& e) {
        // A failed final commit has nowhere to go from a destructor.
        qCWarning(lcPlatform) << "closing the database failed:" << e.what();
    } catch (...) {
        qCWarning(lcPlatform) << "closing the database failed with an unknown error";
    }
}

namespace {

// Builds the parameter block shared by opening and creating. Page size, database character set,
// dialect and forced writes go in only for a new database, so Open does not use PageSize or
// ForcedWrites.
FbRef<IXpbBuilder> ConnectDpb(ThrowStatusWrapper* st, const TFbConnectParams& params, bool create) {
    FbRef<IXpbBuilder> dpb(
        Master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0));
    // The embedded engine only: a plain path must never reach a server.
    dpb->insertString(st, isc_dpb_config, "Providers = Engine12");
    dpb->insertString(st, isc_dpb_user_name, Local8(params.User).constData());
    if (!params.Password.isEmpty())
        dpb->insertString(st, isc_dpb_password, Local8(params.Password).constData());
    dpb->insertString(st, isc_dpb_lc_ctype, Local8(params.CharacterSet).constData());
    if (create) {
        dpb->insertInt(st, isc_dpb_page_size, params.PageSize);
        dpb->insertString(st, isc_dpb_set_db_charset, Local8(params.CharacterSet).constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, 3);
        // Only switching forced writes off is sent; otherwise the entry is left out and the
        // engine's default holds.
        if (!params.ForcedWrites)
            dpb->insertInt(st, isc_dpb_force_write, 0);
    }
    return dpb;
}

}  // namespace

void TFbConnection::CreateDatabase(const QString& path, const TFbConnectParams& params) {
    // Closing commits the work on the old database. If that commit fails, the exception leaves
    // here and the new database is not created.
    Close();
    Guard([&] {
        Status st;
        const FbRef<IXpbBuilder> dpb = ConnectDpb(&st, params, true);
        const FbRef<IProvider> provider(Master()->getDispatcher());
        impl_->attachment.Reset(provider->createDatabase(
            &st, Local8(path).constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    });
    // Set only after the engine call succeeded, so a failed attempt leaves the path empty and
    // Connected() false.
    impl_->path = path;
}

void TFbConnection::Open(const QString& path, const TFbConnectParams& params) {
    Close();
    Guard([&] {
        Status st;
        const FbRef<IXpbBuilder> dpb = ConnectDpb(&st, params, false);
        const FbRef<IProvider> provider(Master()->getDispatcher());
        impl_->attachment.Reset(provider->attachDatabase(
            &st, Local8(path).constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    });
    impl_->path = path;
}

// Commits pending work, it does not roll it back; a caller who wants to drop changes must roll
// back first. Does nothing when no database is open.
void TFbConnection::Close() {
    if (!impl_->attachment)
        return;
    // On a failed commit or detach the references are given back all the same.
    struct TForget {
        Impl& impl;
        ~TForget() {
            impl.transaction.Reset();
            impl.attachment.Reset();
            impl.path.clear();
        }
    } forget{*impl_};
    // The idle statements belong to the attachment and have to go while it still exists.
    impl_->FreeIdle();
    if (transaction_.Active())
        transaction_.Commit();
    Guard([&] {
        Status st;
        impl_->attachment->detach(&st);
        impl_->attachment.Consumed();
    });
}

// Switching off also frees what was kept so far; switching on affects only statements given back
// from then on.
void TFbConnection::SetKeepStatements(bool on) {
    impl_->keepStatements = on;
    if (!on)
        impl_->FreeIdle();
}

bool TFbConnection::Connected() const {
    return static_cast<bool>(impl_->attachment);
}

const QString& TFbConnection::DatabasePath() const {
    return impl_->path;
}

// Runs one statement without parameters or result. It starts a transaction if none is active and
// does not commit, so the effect stays pending until the caller ends the transaction.
void TFbConnection::ExecuteImmediate(const QString& sql) {
    if (!Connected())
        throw EFbUsageError(QStringLiteral("The database is not open."));
    if (!transaction_.Active())
        transaction_.Start();
    const QByteArray text = sql.toUtf8();
    // The text may be a schema change, which the kept statements could block through the objects
    // they hold.
    impl_->FreeIdle();
    Guard([&] {
        Status st;
        impl_->attachment->execute(&st, impl_->transaction.get(), text.size(), text.constData(),
                                   SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
    });
}

bool TFbTransaction::Active() const {
    return static_cast<bool>(connection_.impl().transaction);
}

void TFbTransaction::Start() {
    auto& impl = connection_.impl();
    if (!impl.attachment)
        throw EFbUsageError(QStringLiteral("The database is not open."));
    // Starting an active transaction is a no-op, so callers need not check first.
    if (impl.transaction)
        return;
    // A writing transaction that sees the latest committed version of each record. With nowait a
    // lock conflict is reported at once as an error and the caller is not held up.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    Guard([&] {
        Status st;
        impl.transaction.Reset(impl.attachment->startTransaction(&st, sizeof tpb, tpb));
    });
}

void TFbTransaction::Commit() {
    auto& impl = connection_.impl();
    if (!impl.transaction)
        return;
    Guard([&] {
        Status st;
        impl.transaction->commit(&st);
        // Reached only when the commit succeeded. After a failed commit the transaction stays
        // active here, so the caller can still roll it back.
        impl.transaction.Consumed();
    });
}

// Commits but keeps the transaction open for further work. Without one it starts one, so a
// successful call always leaves a transaction active.
void TFbTransaction::CommitRetaining() {
    auto& impl = connection_.impl();
    if (!impl.transaction) {
        Start();
        return;
    }
    Guard([&] {
        Status st;
        impl.transaction->commitRetaining(&st);
    });
}

void TFbTransaction::Rollback() {
    auto& impl = connection_.impl();
    if (!impl.transaction)
        return;
    Guard([&] {
        Status st;
        impl.transaction->rollback(&st);
        impl.transaction.Consumed();
    });
}

// Undoes the pending changes and keeps the transaction open; like CommitRetaining, it starts one
// when none is active.
void TFbTransaction::RollbackRetaining() {
    auto& impl = connection_.impl();
    if (!impl.transaction) {
        Start();
        return;
    }
    Guard([&] {
        Status st;
        impl.transaction->rollbackRetaining(&st);
    });
}

// ---------------------------------------------------------------------------

namespace {

// Character set ids used in both directions: BuildInput stamps them on outgoing values, and Decode
// compares the octets one to return bytes and not text.
constexpr unsigned kOctetsCharSet = 1;
constexpr unsigned kUtf8CharSet = 4;

// Describes one output column. The offsets are byte positions in the query's outBuffer, for the
// value and for its null flag; a negative scale gives the number of decimal digits.
struct FieldInfo {
    QString name;
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned charSet = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<FieldInfo> ReadFields(ThrowStatusWrapper* st, IMessageMetadata* meta) {
    std::vector<FieldInfo> fields;
    const unsigned count = meta->getCount(st);
    fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        FieldInfo f;
        // Takes the alias, so a column renamed in the statement is found by its new name. Upper
        // case here pairs with the upper-casing in IndexOf, which makes lookups ignore case.
        f.name = QString::fromUtf8(meta->getAlias(st, i)).toUpper();
        f.type = meta->getType(st, i);
        f.subType = meta->getSubType(st, i);
        f.scale = meta->getScale(st, i);
        f.charSet = meta->getCharSet(st, i);
        f.length = meta->getLength(st, i);
        f.offset = meta->getOffset(st, i);
        f.nullOffset = meta->getNullOffset(st, i);
        fields.push_back(f);
    }
    return fields;
}

// Gives 1 for zero or a negative n; the result fits a qint64 up to n = 18.
qint64 Pow10(int n) {
    qint64 v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

// Scaled numbers are stored as whole numbers: raw 12345 with scale -2 is divided by Pow10(2) = 100
// and gives 123.45 as a double. With scale 0 the value stays a 64-bit integer.
QVariant ScaledValue(qint64 raw, int scale) {
    if (scale == 0)
        return raw;
    return static_cast<double>(raw) / static_cast<double>(Pow10(-scale));
}

}  // namespace

// State of one query. The statement and its metadata outlive a cursor, so a query can be closed
// and executed again without a new prepare.
struct TFbQuery::Impl {
    TFbConnection& connection;
    QString sql;
    bool paramCheck = true;
    bool timestampsAsDays = false;
    TFbParsedSql parsed;
    QList<QVariant> values;  // one per distinct name, by index into distinct
    QStringList distinct;

    FbRef<IStatement> statement;
    QByteArray statementText;
    unsigned statementType = 0;
    FbRef<IResultSet> cursor;
    FbRef<IMessageMetadata> outMeta;
    std::vector<FieldInfo> outFields;
    std::vector<unsigned char> outBuffer;
    QList<QVariant> row;
    // True means there is no current row, also before the first Execute and after closing. Field
    // relies on it. When active is set and cursor is empty, the row came from a statement that
    // returns a single one.
    bool eof = true;
    bool active = false;
    qint64 rowsAffected = 0;

    explicit Impl(TFbConnection& c) : connection(c) {}

    IAttachment* Attachment() {
        auto* att = connection.impl().attachment.get();
        if (!att)
            throw EFbUsageError(QStringLiteral("The database is not open."));
        return att;
    }
    // Asked for at each use and not stored, because the owner may have ended the transaction and
    // begun another since the last call.
    ITransaction* Transaction() {
        if (!connection.Transaction().Active())
            connection.Transaction().Start();
        return connection.impl().transaction.get();
    }

    // Works out the text to send and the parameter slots. With Names X, Y, X, distinct becomes X,
    // Y and there are two values, while the statement itself has three positions. Values set
    // earlier are lost and start again as null.
    void Reparse() {
        // A PSQL body uses colons for its own variables, so such a text is sent unchanged and has
        // no named parameters.
        if (paramCheck && !HasPsqlBody(sql)) {
            parsed = ParseNamedParams(sql);
        } else {
            parsed = {sql, {}};
        }
        distinct.clear();
        for (const QString& n : parsed.Names)
            if (!distinct.contains(n))
                distinct.append(n);
        values = QList<QVariant>(distinct.size());
    }

    // Ends the result but keeps the statement prepared. Engine errors are only logged, and the
    // state is reset in either case.
    void CloseCursor() {
        if (cursor) {
            try {
                Status st;
                cursor->close(&st);
                cursor.Consumed();
            } catch (const FbException&) {
                qCDebug(lcPlatform) << "closing a cursor failed; it is released";
            }
            cursor.Reset();
        }
        active = false;
        eof = true;
        row.clear();
    }

    // Gives the statement back to the connection, which may keep it for the
    // next query of the same text.
    void Free() {
        // The cursor has to be closed before the statement goes back, since the next query may
        // execute it at once.
        CloseCursor();
        outMeta.Reset();
        if (statement)
            connection.impl().GiveBack(std::move(statementText), statementType, statement);
        statement.Reset();
    }

    // Frees the statement for good (before a schema change).
    void Drop() {
        CloseCursor();
        outMeta.Reset();
        FreeStatement(statement);
    }

    // Makes the statement and the output buffer ready. It returns at once if a statement is held,
    // so whoever changes the text must free the old one first.
    void Prepare(ThrowStatusWrapper* st) {
        if (statement)
            return;
        QByteArray text = parsed.Text.toUtf8();
        IAttachment* attachment = Attachment();
        // A statement taken from the idle list brings its type with it and skips the engine's
        // prepare; its output metadata is still read again below.
        statement = connection.impl().TakeIdle(text, statementType);
        if (!statement) {
            statement.Reset(attachment->prepare(st, Transaction(), text.size(), text.constData(),
                                                SQL_DIALECT_V6,
                                                IStatement::PREPARE_PREFETCH_METADATA));
            statementType = statement->getType(st);
            // Only a newly prepared statement can be a schema change, as IsReusable keeps those
            // out of the idle list. The kept statements are freed before it is executed.
            if (statementType == isc_info_sql_stmt_ddl)
                connection.impl().FreeIdle();
        }
        statementText = std::move(text);
        outMeta.Reset(statement->getOutputMetadata(st));
        outFields = ReadFields(st, outMeta.get());
        // One buffer holds one row and is used again for each fetch; its size is 0 for a statement
        // without output.
        outBuffer.assign(outMeta->getMessageLength(st), 0);
    }

    // Stores the bytes as a new blob and returns its id, which is what the input message carries.
    // Empty input gives a blob without segments.
    ISC_QUAD WriteBlob(ThrowStatusWrapper* st, const QByteArray& bytes) {
        ISC_QUAD id{};
        FbRef<IBlob> blob(Attachment()->createBlob(st, Transaction(), &id, 0, nullptr));
        constexpr qsizetype kChunk = 32768;
        for (qsizetype pos = 0; pos < bytes.size(); pos += kChunk) {
            // For 70000 bytes the segments are 32768, 32768 and 4464 long.
            const qsizetype n = qMin(kChunk, bytes.size() - pos);
            blob->putSegment(st, static_cast<unsigned>(n), bytes.constData() + pos);
        }
        blob->close(st);
        blob.Consumed();
        return id;
    }

    QByteArray ReadBlob(ThrowStatusWrapper* st, ISC_QUAD id) {
        QByteArray bytes;
        FbRef<IBlob> blob(Attachment()->openBlob(st, Transaction(), &id, 0, nullptr));
        char buffer[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(st, sizeof buffer, buffer, &got);
            // Only the no-data result ends the loop. A segment longer than the buffer arrives in
            // several pieces, and each is appended.
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            bytes.append(buffer, got);
        }
        blob->close(st);
        blob.Consumed();
        return bytes;
    }

    // The input message: each parameter is sent in the type of its value and
    // the engine converts it, so texts keep their full length and the engine
    // reports truncation itself.
    struct InMessage {
        FbRef<IMessageMetadata> meta;
        std::vector<unsigned char> buffer;
    };

    // Works in two passes: the first chooses a type and length for each position, the second
    // writes the values. The offsets depend on the chosen types, so nothing can be written before
    // the final metadata exists.
    void BuildInput(ThrowStatusWrapper* st, InMessage& msg) {
        const FbRef<IMessageMetadata> declared(statement->getInputMetadata(st));
        const unsigned count = declared->getCount(st);
        // The message stays empty, and the engine then gets null pointers for metadata and buffer.
        if (count == 0)
            return;
        // This happens, for example, with parameter checking off and two question marks in the
        // text: the engine expects 2 while Names is empty.
        if (count != static_cast<unsigned>(parsed.Names.size())) {
            throw EFbUsageError(QStringLiteral("The statement expects %1 parameters, %2 given.")
                                    .arg(count)
                                    .arg(parsed.Names.size()));
        }
        const FbRef<IMetadataBuilder> builder(declared->getBuilder(st));
        // Keeps the encoded bytes between the passes, so the length declared in the first is that
        // of the bytes copied in the second.
        std::vector<QByteArray> payload(count);
        {
            for (unsigned i = 0; i < count; ++i) {
                const QVariant& v = values[distinct.indexOf(parsed.Names[i])];
                const unsigned declaredType = declared->getType(st, i);
                // A null needs only its flag, so the declared type can stay. A blob keeps its
                // declared type because its message slot holds an id, not the content.
                if (v.isNull() || declaredType == SQL_BLOB)
                    continue;
                switch (v.typeId()) {
                    case QMetaType::Bool:
                        builder->setType(st, i, SQL_BOOLEAN);
                        builder->setLength(st, i, 1);
                        break;
                    case QMetaType::Int:
                    case QMetaType::UInt:
                    case QMetaType::Long:
                    case QMetaType::LongLong:
                    case QMetaType::ULongLong:
                    case QMetaType::Short:
                    case QMetaType::UShort:
                        builder->setType(st, i, SQL_INT64);
                        builder->setLength(st, i, sizeof(ISC_INT64));
                        // The builder starts from the declared column, so its scale must be
                        // cleared. Sent with the scale -2 of a NUMERIC(9,2), the integer 5 would
                        // be taken as 0.05.
                        builder->setScale(st, i, 0);
                        break;
                    case QMetaType::Double:
                    case QMetaType::Float:
                        builder->setType(st, i, SQL_DOUBLE);
                        builder->setLength(st, i, sizeof(double));
                        builder->setScale(st, i, 0);
                        break;
                    case QMetaType::QDate:
                        builder->setType(st, i, SQL_TYPE_DATE);
                        builder->setLength(st, i, sizeof(ISC_DATE));
                        break;
                    case QMetaType::QTime:
                        builder->setType(st, i, SQL_TYPE_TIME);
                        builder->setLength(st, i, sizeof(ISC_TIME));
                        break;
                    case QMetaType::QDateTime:
                        builder->setType(st, i, SQL_TIMESTAMP);
                        builder->setLength(st, i, sizeof(ISC_TIMESTAMP));
                        break;
                    case QMetaType::QByteArray:
                        payload[i] = v.toByteArray();
                        builder->setType(st, i, SQL_VARYING);
                        builder->setCharSet(st, i, kOctetsCharSet);
                        // An empty value still declares one byte; its real length of 0 is written
                        // in front of the data.
                        builder->setLength(st, i, qMax<unsigned>(1, payload[i].size()));
                        break;
                    default:
                        payload[i] = v.toString().toUtf8();
                        builder->setType(st, i, SQL_VARYING);
                        builder->setCharSet(st, i, kUtf8CharSet);
                        builder->setLength(st, i, qMax<unsigned>(1, payload[i].size()));
                        break;
                }
            }
            msg.meta.Reset(builder->getMetadata(st));
        }

        msg.buffer.assign(msg.meta->getMessageLength(st), 0);
        unsigned char* buf = msg.buffer.data();
        IUtil* util = Master()->getUtilInterface();
        for (unsigned i = 0; i < count; ++i) {
            // Names has an entry per position, so a name used twice looks up the same value twice
            // and fills both slots.
            const QVariant& v = values[distinct.indexOf(parsed.Names[i])];
            auto* nullFlag = reinterpret_cast<short*>(buf + msg.meta->getNullOffset(st, i));
            unsigned char* data = buf + msg.meta->getOffset(st, i);
            if (v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            switch (msg.meta->getType(st, i)) {
                case SQL_BOOLEAN:
                    *data = v.toBool() ? 1 : 0;
                    break;
                case SQL_INT64: {
                    const ISC_INT64 n = v.toLongLong();
                    std::memcpy(data, &n, sizeof n);
                    break;
                }
                case SQL_DOUBLE: {
                    const double d = v.toDouble();
                    std::memcpy(data, &d, sizeof d);
                    break;
                }
                case SQL_TYPE_DATE: {
                    const QDate d = v.toDate();
                    const ISC_DATE n = util->encodeDate(d.year(), d.month(), d.day());
                    std::memcpy(data, &n, sizeof n);
                    break;
                }
                case SQL_TYPE_TIME: {
                    const QTime t = v.toTime();
                    // The engine counts fractions of a second in ten-thousandths, so 250 ms is
                    // passed as 2500. Decode divides by 10 on the way back.
                    const ISC_TIME n =
                        util->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
                    std::memcpy(data, &n, sizeof n);
                    break;
                }
                case SQL_TIMESTAMP: {
                    const QDateTime dt = v.toDateTime();
                    ISC_TIMESTAMP ts;
                    ts.timestamp_date =
                        util->encodeDate(dt.date().year(), dt.date().month(), dt.date().day());
                    ts.timestamp_time = util->encodeTime(dt.time().hour(), dt.time().minute(),
                                                         dt.time().second(), dt.time().msec() * 10);
                    std::memcpy(data, &ts, sizeof ts);
                    break;
                }
                case SQL_BLOB: {
                    const QByteArray bytes = v.typeId() == QMetaType::QByteArray
                                                 ? v.toByteArray()
                                                 : v.toString().toUtf8();
                    // The blob is created in the query's transaction before the statement runs,
                    // and anew for each Execute.
                    const ISC_QUAD id = WriteBlob(st, bytes);
                    std::memcpy(data, &id, sizeof id);
                    break;
                }
                case SQL_VARYING: {
                    const QByteArray& bytes = payload[i];
                    const short n = static_cast<short>(bytes.size());
                    std::memcpy(data, &n, sizeof n);
                    std::memcpy(data + sizeof n, bytes.constData(), bytes.size());
                    break;
                }
                default:
                    throw EFbUsageError(QStringLiteral("Unsupported parameter type."));
            }
        }
    }

    // Copies one column out of the row buffer into a QVariant. The value does not point into
    // outBuffer, which the next fetch overwrites. A set null flag gives an invalid QVariant
    // whatever the type.
    QVariant Decode(ThrowStatusWrapper* st, const FieldInfo& f) {
        const unsigned char* buf = outBuffer.data();
        if (*reinterpret_cast<const short*>(buf + f.nullOffset))
            return {};
        const unsigned char* data = buf + f.offset;
        IUtil* util = Master()->getUtilInterface();
        switch (f.type) {
            case SQL_TEXT: {
                if (f.charSet == kOctetsCharSet)
                    return QByteArray(reinterpret_cast<const char*>(data), f.length);
                // Fixed-width texts come padded with blanks.
                QString s = QString::fromUtf8(reinterpret_cast<const char*>(data), f.length);
                // Stored trailing blanks cannot be told from padding and go too: "ab" in a CHAR(5)
                // comes back as "ab". Octets, returned above, keep their full width.
                while (s.endsWith(u' '))
                    s.chop(1);
                return s;
            }
            // The data starts with a short holding the length, followed by that many bytes; "ab"
            // is a 2 and then two characters. What follows in the slot is not part of the value.
            case SQL_VARYING: {
                short n;
                std::memcpy(&n, data, sizeof n);
                const char* text = reinterpret_cast<const char*>(data + sizeof n);
                if (f.charSet == kOctetsCharSet)
                    return QByteArray(text, n);
                return QString::fromUtf8(text, n);
            }
            case SQL_SHORT: {
                short n;
                std::memcpy(&n, data, sizeof n);
                return f.scale ? ScaledValue(n, f.scale) : QVariant(static_cast<int>(n));
            }
            case SQL_LONG: {
                ISC_LONG n;
                std::memcpy(&n, data, sizeof n);
                return f.scale ? ScaledValue(n, f.scale) : QVariant(static_cast<int>(n));
            }
            case SQL_INT64: {
                ISC_INT64 n;
                std::memcpy(&n, data, sizeof n);
                return ScaledValue(n, f.scale);
            }
            case SQL_FLOAT: {
                float d;
                std::memcpy(&d, data, sizeof d);
                return static_cast<double>(d);
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double d;
                std::memcpy(&d, data, sizeof d);
                return d;
            }
            case SQL_BOOLEAN:
                return *data != 0;
            case SQL_TYPE_DATE: {
                ISC_DATE n;
                std::memcpy(&n, data, sizeof n);
                unsigned y, m, d;
                util->decodeDate(n, &y, &m, &d);
                return QDate(y, m, d);
            }
            case SQL_TYPE_TIME: {
                ISC_TIME n;
                std::memcpy(&n, data, sizeof n);
                unsigned h, mi, s, fr;
                util->decodeTime(n, &h, &mi, &s, &fr);
                return QTime(h, mi, s, fr / 10);
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, data, sizeof ts);
                unsigned y, m, d, h, mi, s, fr;
                util->decodeDate(ts.timestamp_date, &y, &m, &d);
                util->decodeTime(ts.timestamp_time, &h, &mi, &s, &fr);
                // Checked while decoding, so changing the setting needs no new prepare and affects
                // rows fetched afterwards, not the current one.
                if (timestampsAsDays)
                    return EncodeDateTime(int(y), int(m), int(d), int(h), int(mi), int(s),
                                          int(fr / 10));
                return QDateTime(QDate(y, m, d), QTime(h, mi, s, fr / 10));
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, data, sizeof id);
                // The row holds only the id; the whole content is loaded here, for each fetched
                // row, whether or not the caller reads the field.
                const QByteArray bytes = ReadBlob(st, id);
                // Subtype 1 is text and becomes a string; other subtypes stay bytes.
                if (f.subType == 1)
                    return QString::fromUtf8(bytes);
                return bytes;
            }
            default:
                throw EFbUsageError(QStringLiteral("Unsupported field type of %1.").arg(f.name));
        }
    }

    void DecodeRow(ThrowStatusWrapper* st) {
        row.clear();
        row.reserve(static_cast<qsizetype>(outFields.size()));
        for (const FieldInfo& f : outFields)
            row.append(Decode(st, f));
    }

    // Moves to the next row and decodes it completely. At the end it clears the row, and Next then
    // does nothing more.
    void Fetch(ThrowStatusWrapper* st) {
        if (cursor->fetchNext(st, outBuffer.data()) == IStatus::RESULT_OK) {
            DecodeRow(st);
            eof = false;
            return;
        }
        eof = true;
        row.clear();
    }

    // Returns the first match, so of two columns with the same alias the later one can be reached
    // only by index; -1 means not found.
    int IndexOf(const QString& name) const {
        const QString upper = name.toUpper();
        for (size_t i = 0; i < outFields.size(); ++i)
            if (outFields[i].name == upper)
                return static_cast<int>(i);
        return -1;
    }
};

// The query keeps a reference to the connection and uses it in its destructor, so the connection
// must live longer than the query.
TFbQuery::TFbQuery(TFbConnection& connection) : impl_(std::make_unique<Impl>(connection)) {}

TFbQuery::~TFbQuery() {
    try {
        impl_->Free();
    } catch (const std::exception& e) {
        qCWarning(lcPlatform) << "freeing a query failed:" << e.what();
    } catch (...) {
        qCWarning(lcPlatform) << "freeing a query failed with an unknown error";
    }
}

void TFbQuery::SetSQL(const QString& sql) {
    // Comes before the new text is stored, so the old statement goes back under the text it was
    // prepared from.
    impl_->Free();
    impl_->sql = sql;
    impl_->Reparse();
}

const QString& TFbQuery::SQL() const {
    return impl_->sql;
}

void TFbQuery::SetParamCheck(bool on) {
    // An unchanged setting returns early and so keeps the statement and the parameter values; a
    // change drops both through Free and Reparse.
    if (impl_->paramCheck == on)
        return;
    impl_->Free();
    impl_->paramCheck = on;
    impl_->Reparse();
}

void TFbQuery::SetTimestampsAsDays(bool on) {
    impl_->timestampsAsDays = on;
}

QStringList TFbQuery::ParamNames() const {
    return impl_->distinct;
}

// One call serves each place where the name occurs. The value stays for later executions until it
// is replaced, cleared or the text is changed.
void TFbQuery::SetParam(const QString& name, const QVariant& value) {
    const qsizetype index = impl_->distinct.indexOf(name.toUpper());
    if (index < 0)
        throw EFbUsageError(QStringLiteral("Parameter '%1' not found").arg(name));
    impl_->values[index] = value;
}

// Sets the values to null but keeps the names, so the list still matches distinct.
void TFbQuery::ClearParams() {
    for (QVariant& v : impl_->values)
        v = QVariant();
}

// Runs the statement from the start, dropping an open result first. Afterwards the first row, if
// there is one, is already loaded, so a caller loops with Eof, Field and Next.
void TFbQuery::Execute() {
    Impl& d = *impl_;
    d.CloseCursor();
    d.rowsAffected = 0;
    Guard([&] {
        Status st;
        d.Prepare(&st);
        Impl::InMessage in;
        d.BuildInput(&st, in);
        const unsigned type = d.statementType;
        ITransaction* tra = d.Transaction();
        // Selects get a cursor and leave rowsAffected at 0; other kinds are executed directly and
        // yield at most one row.
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            d.cursor.Reset(d.statement->openCursor(&st, tra, in.meta.get(), in.buffer.data(),
                                                   d.outMeta.get(), 0));
            d.active = true;
            d.Fetch(&st);
            return;
        }
        const bool hasOutput = !d.outFields.empty();
        d.statement->execute(&st, tra, in.meta.get(), in.buffer.data(),
                             hasOutput ? d.outMeta.get() : nullptr,
                             hasOutput ? d.outBuffer.data() : nullptr);
        d.rowsAffected = static_cast<qint64>(d.statement->getAffectedRecords(&st));
        // Output without a cursor, as from a procedure's return values, is already in outBuffer
        // after the call and becomes the only row.
        if (hasOutput) {
            d.DecodeRow(&st);
            d.active = true;
            d.eof = false;
        }
    });
}

void TFbQuery::Next() {
    Impl& d = *impl_;
    if (!d.active || d.eof)
        return;
    // Fetch would use the cursor, which this kind of result does not have.
    if (!d.cursor) {  // a singleton result has one row
        d.eof = true;
        d.row.clear();
        return;
    }
    Guard([&] {
        Status st;
        d.Fetch(&st);
    });
}

bool TFbQuery::Eof() const {
    return impl_->eof;
}
bool TFbQuery::Active() const {
    return impl_->active;
}
// The statement and the parameter values remain, so Execute can follow directly.
void TFbQuery::Close() {
    impl_->CloseCursor();
}
// Unlike Close this frees the statement and does not offer it for reuse; the next Execute or Plan
// prepares the text again.
void TFbQuery::Unprepare() {
    impl_->Drop();
}

// Prepares the statement if necessary, which may start a transaction, but does not execute it. The
// result is empty when the engine has no plan to give.
QString TFbQuery::Plan() {
    Impl& d = *impl_;
    return Guard([&] {
        Status st;
        d.Prepare(&st);
        const char* plan = d.statement->getPlan(&st, false);
        return plan ? QString::fromUtf8(plan).trimmed() : QString();
    });
}

// Describes the statement prepared last, so it is 0 before the first Execute or Plan and keeps its
// value after Close.
int TFbQuery::FieldCount() const {
    return static_cast<int>(impl_->outFields.size());
}

QString TFbQuery::FieldName(int index) const {
    return impl_->outFields.at(index).name;
}

bool TFbQuery::HasField(const QString& name) const {
    return impl_->IndexOf(name) >= 0;
}

QVariant TFbQuery::Field(int index) const {
    // The row is empty at the end of the result, so this check must come before it is indexed.
    if (impl_->eof)
        throw EFbUsageError(QStringLiteral("No current row."));
    return impl_->row.at(index);
}

QVariant TFbQuery::FieldByName(const QString& name) const {
    // The name is looked up first, so an unknown field is reported as such even when there is no
    // current row.
    const int index = impl_->IndexOf(name);
    if (index < 0)
        throw EFbUsageError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(index);
}

// Belongs to the last Execute and survives Close; the next Execute resets it to 0.
qint64 TFbQuery::RowsAffected() const {
    return impl_->rowsAffected;
}

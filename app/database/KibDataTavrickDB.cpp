/*
 * Holds the program's own connection to the journal and keeps two metadata tables in memory beside
 * their stored rows. Login lets the task layer check the password first, then opens this
 * connection, loads the metadata and hands the token to the receivers. The password decrypts the
 * pass key and the pass key decrypts the version, which fixes the order of loading. Metadata
 * writes change the memory copy and the row together and put both back on failure. RunUpgradeStep
 * does the data work of one schema version through the other data modules and the task layer.
 */
#include "KibDataTavrickDB.h"

#include "CoreLog.h"
#include "FbDatabase.h"
#include "HolvaneIntf.h"
#include "JebLibData.h"
#include "KibDataArticle.h"
#include "KibDataBloggingDB.h"
#include "KibDataCipher.h"
#include "KibDataOptions.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataToDoTask.h"
#include "KibLibraryGetters.h"
#include "KibSystemService.h"
#include "KibWaitCursor.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogPostIntf.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUuid>

#ifndef TARNWICK_DEFAULT_DB_PASSWORD
#define TARNWICK_DEFAULT_DB_PASSWORD "{0C4D876E-79BD-41A9-8194-9A9B144C16DE}"
#endif

namespace {

// Owned here. dmTavrickDB hands out a plain pointer, which is null until a module is set and must
// not be kept across a call of SetdmTavrickDB.
std::unique_ptr<TdmTavrickDB> gModule;
TKibTokenReceiver gArticleManagerReceiver;

const QString kProtected = QStringLiteral("PROTECTED");
const QString kVersion = QStringLiteral("VERSION");
const QString kPassword = QStringLiteral("PASSWORD");
const QString kPassKey = QStringLiteral("PASSKEY");
// Below this number the version is a plain integer in JEB_VK_DB_INFO; from it on, it is stored
// enciphered in JEB_VK_DB_INFO_EX. LoadMetadata and WriteVersion both depend on this border.
constexpr int kFirstEncipheredVersion = 4300;

QString TextSHA1(const QString& text) {
    QString hash;
    RequireSystemService()->GetTextSHA1(text, false, hash);
    return hash;
}

// One domain operation of a data step: its failure fails the step, so the
// version is not stored and the next start runs the group again.
template <class Domain, class Step>
void RunDomainStep(void (ILannix::*getter)(Domain**), const char* name, Step step) {
    IPtr<ILannix>& root = LannixRoot();
    IPtr<Domain> domain;
    if (root)
        ((*root).*getter)(domain.put());
    // This one test covers both a root that is not set and a getter that left the pointer empty.
    if (!domain)
        throw Exception(
            QStringLiteral("The task layer gave no %1 domain.").arg(QLatin1String(name)));
    TJovExecResultRec result;
    // The step reports failure through the record and not by raising, so the code is checked here
    // and turned into an exception that stops RunUpgradeStep.
    step(*domain, result);
    if (result.Result != 0)
        throw Exception(result.Error.ErrorMessage);
}

// Names spliced into a statement must be plain identifiers.
bool IsIdentifier(const QString& name) {
    // A letter followed by up to 62 letters, digits, underscores or dollar signs, so 63 characters
    // at most. An empty name, or one with a quote, a space or a semicolon, does not match.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

// Compares codes with regard to case and returns the first match, or -1. Callers must test for -1
// before they index Rows.
qsizetype TKibInfoMirror::IndexOf(const QString& code) const {
    for (qsizetype i = 0; i < Rows.size(); ++i)
        if (Rows[i].first == code)
            return i;
    return -1;
}

TdmTavrickDB* dmTavrickDB() {
    return gModule.get();
}

void SetdmTavrickDB(std::unique_ptr<TdmTavrickDB> module) {
    // The global pointer is switched before the old module is destroyed, so code that runs during
    // the destructor and calls dmTavrickDB does not get the dying object.
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

IPtr<ILannix>& LannixRoot() {
    static IPtr<ILannix> root;
    return root;
}

TJovDBAuthenticateToken& DatabaseToken() {
    static TJovDBAuthenticateToken token;
    return token;
}

// There is one slot: a new receiver replaces the earlier one, and an empty function makes Login
// skip the call.
void SetArticleManagerTokenReceiver(TKibTokenReceiver receiver) {
    gArticleManagerReceiver = std::move(receiver);
}

QString TdmTavrickDB::DefaultPassword() {
    return QStringLiteral(TARNWICK_DEFAULT_DB_PASSWORD);
}

TdmTavrickDB::TdmTavrickDB() : database_(std::make_unique<TFbConnection>()) {
    // The root is fetched into a local first, so a failed start raises without having touched the
    // shared LannixRoot.
    IPtr<ILannix> root;
    GetDBTask(root);
    if (!root)
        throw Exception(QStringLiteral("The database task layer is not available."));
    LannixRoot() = root;
}

TdmTavrickDB::~TdmTavrickDB() {
    TKibWaitCursor cursor;
    LannixRoot() = nullptr;
    // A destructor may not let an exception out, as that would end the program, so an error from
    // Close is logged and dropped.
    try {
        database_->Close();
    } catch (const std::exception& e) {
        // Shut-down goes on; the engine cleans up the attachment.
        qCWarning(lcCore) << "closing the journal failed:" << e.what();
    }
}

void TdmTavrickDB::OpenConnection(const QString& path) {
    database_->Close();
    databasePath_ = path;
    databaseFolder_ = QFileInfo(path).absolutePath();
    // A path without a file is not an error here: the path and folder are remembered, the
    // connection stays closed and no metadata is read.
    if (!QFileInfo(path).isFile())
        return;
    database_->Open(path);
    // Started once per opening. The writes commit and roll back with the retaining calls, which
    // keep the transaction usable for the next statement.
    database_->Transaction().Start();
    LoadMetadata();
}

void TdmTavrickDB::LoadMetadata() {
    dbInfo_ = {};
    dbInfoEx_ = {};
    TFbQuery query(*database_);
    const auto load = [&query](const QString& sql, TKibInfoMirror& mirror) {
        // A table that cannot be opened leaves its mirror empty and inactive. For JEB_VK_DB_INFO
        // loading goes on; for JEB_VK_DB_INFO_EX the missing pass key raises below.
        if (OpenSQLQuery(query, sql) != kOpenSQLOpened)
            return;
        mirror.Active = true;
        for (; !query.Eof(); query.Next())
            mirror.Rows.append({query.Field(0).toString(), query.Field(1)});
        // Both loads share one query object, so it is closed before it takes the next statement.
        query.Close();
    };
    load(QStringLiteral("select CNI_CODE, CNI_VALUE from JEB_VK_DB_INFO"), dbInfo_);
    load(QStringLiteral("select CNIX_CODE, CNIX_VALUE from JEB_VK_DB_INFO_EX"), dbInfoEx_);

    if (!HasInfoEx(kPassKey))
        throw Exception(QStringLiteral("Unable to locate passkey."));
    const QString stored = ReadInfoExText(kPassKey);
    // An empty result counts as a failed decryption. The sign-in password is tried first, then no
    // password, and loading is given up only when both fail.
    passKey_ = DecryptStoredText(stored, password_);
    if (passKey_.isEmpty())
        passKey_ = DecryptStoredText(stored, QString());
    if (passKey_.isEmpty())
        throw Exception(
            QStringLiteral(
                "Decrypted Passkey empty. Encrypted Passkey: %1 and Password is not empty")
                .arg(stored));

    // A plain row takes precedence and must hold a number below 4300: 105 is accepted, while 4300
    // raises, because journals of that version keep no plain row. The enciphered row is read only
    // when there is no plain one, and needs the pass key found above.
    if (HasInfo(kVersion)) {
        const int32_t plain = ReadInfoInt(kVersion);
        if (plain >= kFirstEncipheredVersion)
            throw Exception(QStringLiteral(
                "This journal cannot be accessed because some important metadata is invalid."));
        version_ = plain;
    } else if (HasInfoEx(kVersion)) {
        version_ = DecryptStoredText(ReadInfoExText(kVersion), passKey_).toInt();
    }
}

uint8_t TdmTavrickDB::Login(const QString& path, const QString& password, bool firstSignIn) {
    // The task layer decides about the password. Unless it answers kLannixLoginOk, the path, the
    // password and the connection of this module stay as they were.
    const uint8_t result = LannixRoot()->Login(
        path, password, firstSignIn ? kLannixLoginKindNewDatabase : kLannixLoginKindOrdinary,
        DatabaseToken());
    switch (result) {
        case kLannixLoginOk:
            databasePath_ = path;
            // Must be set before OpenConnection, because LoadMetadata decrypts the pass key with
            // it.
            password_ = password;
            OpenConnection(path);
            // The receivers are called after the connection has opened and the metadata has
            // loaded, so an error in either keeps the token from being handed on.
            if (TaskManagerTokenReceiver)
                TaskManagerTokenReceiver(DatabaseToken());
            if (gArticleManagerReceiver)
                gArticleManagerReceiver(DatabaseToken());
            return 0;
        case kLannixLoginWrongPassword:
            return 3;
        case kLannixLoginNoPassword:
            return 1;
        case kLannixLoginOutdatedFile:
            return 4;
        default:
            throw Exception(
                QStringLiteral("Error try to login database, error code is %1").arg(result));
    }
}

QVariant TdmTavrickDB::NextId(const QString& procedureName, const QString& outputName) {
    // A procedure name cannot be bound as a parameter and is joined to the statement text below,
    // so it has to pass as an identifier first.
    if (!IsIdentifier(procedureName) || !IsIdentifier(outputName))
        throw EFbUsageError(QStringLiteral("Invalid procedure or parameter name."));
    TFbQuery query(*database_);
    query.SetSQL(
        QStringLiteral("select count(*) from RDB$PROCEDURE_PARAMETERS "
                       "where RDB$PROCEDURE_NAME = :NAME"));
    // Firebird keeps unquoted names in upper case in its system tables, so the lookup must use
    // upper case too.
    query.SetParam(QStringLiteral("NAME"), procedureName.toUpper());
    query.Open();
    const bool hasParameters = query.Field(0).toInt() > 0;
    query.Close();
    // A count of 0 also covers a procedure that does not exist, so the caller gets an empty value
    // and not an SQL error.
    if (!hasParameters)
        return {};
    query.SetSQL(QStringLiteral("execute procedure ") + procedureName);
    query.Execute();
    return query.FieldByName(outputName);
}

// Reads the mirror and not the table. A missing code raises, so callers that can do without it ask
// HasInfo first.
int32_t TdmTavrickDB::ReadInfoInt(const QString& code) const {
    const qsizetype i = dbInfo_.IndexOf(code);
    if (i < 0)
        throw Exception(QStringLiteral("Unable to locate DB code."));
    return dbInfo_.Rows[i].second.toInt();
}

QString TdmTavrickDB::ReadInfoExText(const QString& code) const {
    const qsizetype i = dbInfoEx_.IndexOf(code);
    if (i < 0)
        throw Exception(QStringLiteral("Unable to locate DB code."));
    return dbInfoEx_.Rows[i].second.toString();
}

bool TdmTavrickDB::HasInfo(const QString& code) const {
    return dbInfo_.IndexOf(code) >= 0;
}

bool TdmTavrickDB::HasInfoEx(const QString& code) const {
    return dbInfoEx_.IndexOf(code) >= 0;
}

// Meant to be called from a catch block: it keeps its own std::exception inside, so the caller's
// plain throw still passes on the first error.
void TdmTavrickDB::RollbackKeepingOpen() {
    try {
        database_->Transaction().RollbackRetaining();
    } catch (const std::exception& e) {
        // The first error is the one the caller sees.
        qCWarning(lcCore) << "rollback after a failed write failed too:" << e.what();
    }
}

void TdmTavrickDB::ExecuteInfoWrite(const QString& sql, const QString& codeParam,
                                    const QString& code, const QString& valueParam,
                                    const QVariant& value) {
    TFbQuery query(*database_);
    query.SetSQL(sql);
    // Parameters are bound by name, since the insert names the code first and the update names the
    // value first.
    query.SetParam(codeParam, code);
    query.SetParam(valueParam, value);
    query.Execute();
}

void TdmTavrickDB::WriteMirrored(TKibInfoMirror& mirror, bool insert, const QString& code,
                                 const QVariant& value, const QString& missingText,
                                 const std::function<void()>& write, bool commit) {
    // A copy of the whole mirror is enough for the way back, as QList shares its data until one
    // side changes.
    const TKibInfoMirror saved = mirror;
    try {
        // The mirror is changed before the statement runs, so updating an unknown code raises
        // without touching the table. An inactive mirror is left alone and the row is written
        // directly.
        if (mirror.Active) {
            if (insert) {
                mirror.Rows.append({code, value});
            } else {
                const qsizetype i = mirror.IndexOf(code);
                if (i < 0)
                    throw Exception(missingText);
                mirror.Rows[i].second = value;
            }
        }
        write();
        if (commit)
            database_->Transaction().CommitRetaining();
    } catch (...) {
        mirror = saved;
        // This undoes everything pending in the shared transaction, including earlier writes made
        // with commit off, and not just this row. The mirror copy above covers this one change
        // alone, so a caller that groups several writes needs its own copy, as in ChangePassword.
        RollbackKeepingOpen();
        throw;
    }
}

void TdmTavrickDB::WriteInfo(bool insert, const QString& code, int32_t value, bool commit) {
    WriteMirrored(
        dbInfo_, insert, code, value, QStringLiteral("Unable to locate DBINFO code."),
        [&] {
            ExecuteInfoWrite(
                insert ? QStringLiteral("insert into JEB_VK_DB_INFO (\"CNI_CODE\", \"CNI_VALUE\") "
                                        "values (:CNI_CODE, :CNI_VALUE);")
                       : QStringLiteral("update JEB_VK_DB_INFO set CNI_VALUE  = :CNI_VALUE where "
                                        "CNI_CODE = :CNI_CODE"),
                QStringLiteral("CNI_CODE"), code, QStringLiteral("CNI_VALUE"), value);
        },
        commit);
}

void TdmTavrickDB::WriteInfoEx(bool insert, const QString& code, const QString& value,
                               bool commit) {
    WriteMirrored(
        dbInfoEx_, insert, code, value, QStringLiteral("Unable to locate DBINFOEX code."),
        [&] {
            ExecuteInfoWrite(
                insert ? QStringLiteral("insert into JEB_VK_DB_INFO_EX (\"CNIX_CODE\", "
                                        "\"CNIX_VALUE\") values (:CNIX_CODE, :CNIX_VALUE);")
                       : QStringLiteral("update JEB_VK_DB_INFO_EX set CNIX_VALUE  = :CNIX_VALUE "
                                        "where CNIX_CODE = :CNIX_CODE"),
                QStringLiteral("CNIX_CODE"), code, QStringLiteral("CNIX_VALUE"), value);
        },
        commit);
}

void TdmTavrickDB::DeletePlainVersion() {
    // The mirror decides whether there is a row to delete. With none the method does nothing, so
    // the step that calls it can be run again.
    const qsizetype i = dbInfo_.IndexOf(kVersion);
    if (i < 0)
        return;
    try {
        TFbQuery query(*database_);
        query.SetSQL(QStringLiteral("delete from JEB_VK_DB_INFO where CNI_CODE = :CNI_CODE"));
        query.SetParam(QStringLiteral("CNI_CODE"), kVersion);
        query.Execute();
        database_->Transaction().CommitRetaining();
    } catch (...) {
        RollbackKeepingOpen();
        throw;
    }
    // Removed after the commit, so a failed delete leaves the mirror showing the row that is still
    // stored.
    dbInfo_.Rows.removeAt(i);
}

bool TdmTavrickDB::ChangePassword(const QString& newPassword) {
    // The pass key itself stays the same and is only encrypted under the new password, so whatever
    // was enciphered with it, such as the version, stays readable.
    const QString cipher = EncryptStoredText(passKey_, newPassword);
    // Two rows change as one unit. If the second write fails, WriteInfoEx restores the mirror to
    // its state after the first, and this copy takes the first change back as well.
    const TKibInfoMirror saved = dbInfoEx_;
    try {
        WriteInfoEx(false, kPassKey, cipher, false);
        WriteInfoEx(false, kPassword, TextSHA1(newPassword), false);
        database_->Transaction().CommitRetaining();
    } catch (...) {
        dbInfoEx_ = saved;
        RollbackKeepingOpen();
        throw;
    }
    // Set after the commit, so a failed change leaves the old password in force in memory.
    password_ = newPassword;
    return true;
}

void TdmTavrickDB::InitialiseSecurity(const QString& password) {
    WriteInfoEx(true, kPassword, TextSHA1(password), true);
    // The row is 0 for a journal that uses the default password and 1 for one the user has
    // protected.
    WriteInfo(true, kProtected, password == DefaultPassword() ? 0 : 1, true);
    // The Id128 form is 32 hexadecimal digits without braces or dashes.
    const QString passKey = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    WriteInfoEx(true, kPassKey, EncryptStoredText(passKey, password), true);
    // The members take the new values once all three rows are stored, so an error above leaves
    // them unchanged.
    passKey_ = passKey;
    password_ = password;
}

void TdmTavrickDB::WriteVersion(int oldVersion, int newVersion) {
    // The runner stores the version after every group, so the row that an
    // earlier group inserted is updated.
    bool exists = oldVersion >= kFirstEncipheredVersion;
    // From 4300 on the row is known to exist; below that the table is asked. WriteVersion(105,
    // 4300) finds no row and inserts it, and a following WriteVersion(105, 4301) counts one and
    // updates it.
    if (!exists) {
        TFbQuery query(*database_);
        query.SetSQL(
            QStringLiteral("select count(*) from JEB_VK_DB_INFO_EX where CNIX_CODE = :CNIX_CODE"));
        query.SetParam(QStringLiteral("CNIX_CODE"), kVersion);
        query.Open();
        exists = query.Field(0).toInt() > 0;
    }
    // An update of a code that the active mirror lacks would raise in WriteMirrored, so an empty
    // entry is added for the write to fill.
    if (exists && dbInfoEx_.Active && !HasInfoEx(kVersion))
        dbInfoEx_.Rows.append({kVersion, QString()});
    // Not committed here: the caller has to commit. The pass key must be known by now, as it
    // enciphers the number.
    WriteInfoEx(!exists, kVersion, EncryptStoredText(QString::number(newVersion), passKey_), false);
}

void TdmTavrickDB::CloseDatabase() {
    databasePath_.clear();
    database_->Close();
    // With the mirrors emptied, HasInfo and HasInfoEx answer false and the read methods raise
    // until metadata is loaded again.
    dbInfo_ = {};
    dbInfoEx_ = {};
}

void TdmTavrickDB::AddDefaultArticleTags() {
    // On this connection: the upgrade goes on changing the tag tables, which
    // an attachment of the task layer would hold in use.
    for (const char* tag :
         {QT_TRANSLATE_NOOP("Tarnwick", "Family"), QT_TRANSLATE_NOOP("Tarnwick", "Personal"),
          QT_TRANSLATE_NOOP("Tarnwick", "Work")}) {
        // Tags are written and committed one at a time, so a failed one does not take the others
        // with it. The matching clause makes a repeated run update the existing tag of that name
        // instead of adding a second.
        try {
            TFbQuery query(*database_);
            query.SetSQL(
                QStringLiteral("update or insert into JEB_VKD_TAG_LOOKUP (CVKDTL_NAME) "
                               "values (:CVKDTL_NAME) matching (CVKDTL_NAME)"));
            query.SetParam(QStringLiteral("CVKDTL_NAME"),
                           QCoreApplication::translate("Tarnwick", tag));
            query.Execute();
            database_->Transaction().CommitRetaining();
        } catch (const EFbError& e) {
            // The tags are a convenience; the step goes on.
            qCWarning(lcCore) << "default tag not added:" << e.what();
            RollbackKeepingOpen();
        }
    }
}

namespace {

std::vector<TKibUpgradeStepHook>& UpgradeStepHooks() {
    // Created on first use, so a hook may be added while other static objects are still being set
    // up.
    static std::vector<TKibUpgradeStepHook> hooks;
    return hooks;
}

}  // namespace

void AddKibUpgradeStepHook(TKibUpgradeStepHook hook) {
    // An empty function is dropped here, because calling it in RunUpgradeStep would throw.
    if (hook)
        UpgradeStepHooks().push_back(std::move(hook));
}

void ClearKibUpgradeStepHooks() {
    UpgradeStepHooks().clear();
}

void TdmTavrickDB::RunUpgradeStep(int version) {
    // Data modules that are not there are passed over quietly, while a missing task-layer domain
    // raises. A version without a case does nothing here, yet its hooks still run; an exception
    // from a step skips them.
    switch (version) {
        case 1:
            if (dmArticle())
                dmArticle()->AddDefaultGroups();
            if (dmPhotoAlbum())
                dmPhotoAlbum()->AddDefaultAlbums();
            if (dmToDoTask())
                dmToDoTask()->CreateDefaultCategories();
            break;
        case 9:
            if (dmArticle())
                dmArticle()->AddUnclassifiedAndNotesGroups();
            if (dmPhotoAlbum())
                dmPhotoAlbum()->AddUnclassifiedAlbum();
            break;
        case 14:
            if (dmArticle())
                dmArticle()->AddMyDraftsGroup();
            break;
        case 15:
            if (dmBloggingDB())
                dmBloggingDB()->AssignBlogPostGuids();
            break;
        case 17:
            if (dmArticle())
                dmArticle()->AssignArticleGuids();
            break;
        case 18:
            if (dmOptions())
                dmOptions()->EnsureDefaults();
            if (dmBloggingDB())
                dmBloggingDB()->RewriteBloggerListIds();
            if (dmPhotoAlbum())
                dmPhotoAlbum()->RegenerateThumbnails();
            if (dmArticle())
                dmArticle()->MigrateArticleData();
            AddDefaultArticleTags();
            break;
        case 105:
            RunDomainStep(&ILannix::GetBlogAccount, "blog-account",
                          [](ILannixBlogAccount& accounts, TJovExecResultRec& result) {
                              accounts.Upgrade105(1, 1, result);
                          });
            break;
        case 4300:
            // LoadMetadata looks at the plain row first, so a leftover 105 would hide the
            // enciphered version that WriteVersion stores.
            DeletePlainVersion();
            RunDomainStep(&ILannix::GetBlogAccount, "blog-account",
                          [](ILannixBlogAccount& accounts, TJovExecResultRec& result) {
                              accounts.Upgrade4300(result);
                          });
            RunDomainStep(&ILannix::GetBlogPost, "blog-post",
                          [](ILannixBlogPost& posts, TJovExecResultRec& result) {
                              posts.Upgrade4300(result);
                          });
            break;
        case 4301:
            // Key and password stay the same and only the stored text is renewed. This also puts a
            // pass key that could be read only without a password under the current one.
            WriteInfoEx(false, kPassKey, EncryptStoredText(passKey_, password_), true);
            break;
        case 4302:
            RunDomainStep(&ILannix::GetBlogAccount, "blog-account",
                          [](ILannixBlogAccount& accounts, TJovExecResultRec& result) {
                              accounts.Upgrade4302(result);
                          });
            break;
        case 4400:
            RunDomainStep(&ILannix::GetBlogAccount, "blog-account",
                          [](ILannixBlogAccount& accounts, TJovExecResultRec& result) {
                              accounts.Upgrade4400(result);
                          });
            break;
        case 4901:
            RunDomainStep(&ILannix::GetBlogList, "blog-list",
                          [](ILannixBlogList& lists, TJovExecResultRec& result) {
                              lists.Upgrade4901(result);
                          });
            if (dmOptions())
                dmOptions()->EnsureArticleDefaults();
            break;
        default:
            break;
    }
    // Hooks run in the order they were added. A hook must not add or clear hooks, as that would
    // invalidate this loop over the vector.
    for (const TKibUpgradeStepHook& hook : UpgradeStepHooks())
        hook(version);
}

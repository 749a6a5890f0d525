/*
 * Carries out opening, probing, creating and upgrading a journal, with no widgets of its own:
 * questions, messages and progress go through TKibLoadDatabaseUi, database work through the store,
 * and recent paths and sign-in choices through the login file. OpenDatabase signs in, checks the
 * schema version, upgrades through CreateOrUpgradeDatabase if needed, remembers the choice and
 * then runs the post-open callback. CreateDatabase uses the same schema step with version 0 and
 * ends in the same bookkeeping. Outcomes travel as a KibOpenCode in TJovDBOpenResultRec, which
 * KibLoadDatabaseText::ForResult turns into text. The password hooks are shared by the whole
 * process, so they must be set before the first journal is opened or created.
 */
#include "KibLoadDatabaseFlow.h"

#include "CoreLog.h"
#include "FbDatabase.h"
#include "HolvaneIntf.h"
#include "IniFile.h"
#include "JebGlimmora.h"
#include "JovFileDataUtils.h"
#include "KibLibraryGetters.h"
#include "KibLoadDatabaseStore.h"
#include "KibSystemService.h"
#include "KibSystemUtils.h"
#include "KibWaitCursor.h"
#include "SchemaRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <algorithm>

#include <cstdio>

namespace {

const QString kTitle = QStringLiteral("Tesmar Pennolo");
// Also forms the file name in DefaultDatabasePath, so changing it moves the default journal as
// well as altering the messages.
const QString kProduct = QStringLiteral("Pennolo");
// Must stay in upper case: the path functions compare it with text passed through toUpper().
const QString kExtension = QStringLiteral(".JOV");

constexpr long kFbNotADatabase = 335544323;
constexpr long kFbNetworkFile = 335544721;
// With kLastPreAlpha this splits the old versions in OpenDatabase: 17 gives TooOld, 18 to 104 give
// AlphaEdition, and 105 is the first that can go on to the upgrade question.
constexpr int kOldestUpgradable = 105;
constexpr int kLastPreAlpha = 17;

// The fixed key under which remembered passwords are kept in "DBLogin.ini".
QString RememberedPasswordKey() {
    const QByteArray override = qgetenv("TARNWICK_REMEMBERED_PASSWORD_KEY");
    return override.isEmpty() ? QStringLiteral("Pennolo$Login!") : QString::fromUtf8(override);
}

// A function-local static, built on first use, so setting the hooks does not depend on the order
// in which globals are initialised. Until they are set, all three members are empty and the login
// file is used directly.
TKibRememberedPasswordHooks& RememberedHooks() {
    static TKibRememberedPasswordHooks hooks;
    return hooks;
}

// Does nothing while there is no controller, so the flow can run without one.
void SetDatabaseOpenFlag(bool open) {
    if (TJebGlimmora* controller = JebGlimmora())
        controller->DatabaseOpen = open;
}

// The engine's texts of a file that another program holds, and of a file
// cut short, on Windows and here.
bool IsLockedText(const QString& text) {
    // Matched by wording, because the lock is told apart from other I/O errors only by its
    // message. The match is case-sensitive and in English, so a reworded or translated text falls
    // through to the general error paths.
    return text.contains(QStringLiteral("being used by another process")) ||
           text.contains(QStringLiteral("Resource temporarily unavailable")) ||
           text.contains(QStringLiteral("Device or resource busy"));
}
bool IsCorruptText(const QString& text) {
    // Both tests are needed: "Reached the end of the file" does not contain "end of file", because
    // of the "the" in between.
    return text.contains(QStringLiteral("Reached the end of the file")) ||
           text.contains(QStringLiteral("end of file"), Qt::CaseInsensitive);
}

QString LocalPathOf(const QString& displayName) {
    const QUrl url(displayName);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// Start parameters

TStartupParamRec ReadStartupParams(const QStringList& arguments) {
    TStartupParamRec params;
    // Entry 0 is the program itself, so a list of size 2 carries a file and no password.
    if (arguments.size() > 1)
        params.DatabaseFile = arguments.at(1);
    if (arguments.size() > 2) {
        params.Password = arguments.at(2);
        // Kept apart from the text so that an empty password that was given differs from none
        // given: a third entry of "" still sets it.
        params.HasPassword = true;
    } else if (qEnvironmentVariableIsSet("TARNWICK_DB_PASSWORD")) {
        params.Password = qEnvironmentVariable("TARNWICK_DB_PASSWORD");
        params.HasPassword = true;
        // Has to follow the read above. A second call with the same arguments finds no password
        // here any more, so the caller must keep the first result.
        qunsetenv("TARNWICK_DB_PASSWORD");
    }
    return params;
}

QString NormaliseStartupDatabase(const QString& file) {
    if (file.isEmpty())
        return {};
    // A relative name is resolved against the current folder, so this gives another path if the
    // working folder has changed in between.
    QString path = QFileInfo(file).absoluteFilePath();
    const QString fromDisplayName = LocalPathOf(file);
    if (!fromDisplayName.isEmpty())
        path = QFileInfo(fromDisplayName).absoluteFilePath();
    const QString suffix = QFileInfo(path).suffix();
    // "a.jov" stays as it is, "a" becomes "a.JOV", and "a.txt" becomes "a.txt.JOV": a foreign
    // suffix is kept and extended, not replaced.
    if (suffix.isEmpty() || u'.' + suffix.toUpper() != kExtension)
        path += kExtension;
    return path;
}

QString DefaultDatabasePath(const QString& databaseFolder) {
    QString folder = databaseFolder;
    // "/data" and "/data/" give the same path. An empty folder also gains the slash and so yields
    // a path in the root folder.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + kProduct + kExtension;
}

QString JournalDisplayName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype at = name.toUpper().lastIndexOf(kExtension);
    // Cuts only at the very end of the name. "Diary.jov" has the extension at 5, which is 9 - 4,
    // and becomes "Diary"; "A.JOV.bak" has it at 1, not 5, and stays whole.
    if (at >= 0 && at == name.size() - kExtension.size())
        name.truncate(at);
    return name;
}

// Name checks

bool IsValidJournalFileName(const QString& name) {
    return TKibSystemUtils::IsValidFileName(name);
}

// Folders here are separated by "/", which is therefore allowed.
bool IsValidJournalPath(const QString& path) {
    // Each part is checked as a file name by itself, including empty ones: "/data/a" splits into
    // "", "data" and "a". The check stops at the first part that is refused.
    const QStringList parts = path.split(u'/');
    return std::all_of(parts.cbegin(), parts.cend(), IsValidJournalFileName);
}

QString InvalidJournalNameCharsText() {
    QString text;
    TKibSystemUtils::GetInvalidFileNameCharsText(text);
    return text;
}

// Texts

namespace KibLoadDatabaseText {

QString Locked(const QString& title, const QString& path) {
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a path that itself contains "%2" would be altered by the second.
    return QStringLiteral(
               "%1 is unable to access \"%2\" because it is currently being locked by other "
               "application. Please try again later after quitting the application which is "
               "currently accessing the selected journal.")
        .arg(title, path);
}

QString Corrupted(const QString& path) {
    return QStringLiteral("%1 is unable to access \"%2\" because it is corrupted.")
        .arg(kTitle, path);
}

QString ForResult(const TJovDBOpenResultRec& result) {
    using namespace KibOpenCode;
    // The codes without a case yield an empty text: NoPath, NoPassword, SchemaFailed, None and the
    // three answers that stop an upgrade. A caller has to treat empty as nothing to show.
    switch (result.ResultCode) {
        case ClientError:
            return QStringLiteral("Error opening journal: \r\n\"%1\"").arg(result.Message);
        case Missing:
            // Without a path there is no name to quote, so the question also offers to browse; the
            // wording explains what "Yes" and "No" mean, and the caller has to act on them
            // accordingly.
            if (result.DatabasePath.isEmpty())
                return QStringLiteral(
                    "You have not selected a journal yet. Do you want to create a new "
                    "journal?\r\n\r\nClick \"Yes\" to create new journal, \"No\" to browse for a "
                    "journal.");
            return QStringLiteral(
                       "Journal '%1' does not exist. Do you want to create a new journal?")
                .arg(result.DatabasePath);
        case InUse:
            return Locked(kProduct, result.DatabasePath);
        case Newer:
            return QStringLiteral(
                       "The version number of %1 is older than the version number of the selected "
                       "journal, hence for data security reason, it could not be opened for "
                       "access. Please use the latest version of %1 in order to access the "
                       "selected journal.")
                .arg(kProduct);
        case WrongPassword:
            return QStringLiteral("Please enter a valid password.");
        case AlphaEdition:
            return QStringLiteral(
                       "%1 is unable to upgrade journal created by Alpha editions. Please create "
                       "a new journal.")
                .arg(kProduct);
        case TooOld:
            return QStringLiteral(
                       "%1 is unable to upgrade current journal directly. You may try to import "
                       "your existing data after creating a new journal.")
                .arg(kProduct);
        case Network:
            return QStringLiteral("Unable to access journal from a networked resource.");
        case OutdatedFormat:
            return QStringLiteral(
                "Pennolo is unable to access the selected journal directly because it was "
                "created with an outdated version of journal technology.");
        case UndecipherablePassword:
            return QStringLiteral(
                "Unable to decrypt saved password, please confirm your password again.");
        case NotADatabase:
            return QStringLiteral(" \"%1\" is not a valid %2 database.")
                .arg(result.DatabasePath, kProduct);
        default:
            return {};
    }
}

}  // namespace KibLoadDatabaseText

void SetKibRememberedPasswordHooks(TKibRememberedPasswordHooks hooks) {
    // Replaces the whole set: a member left empty in the new one goes back to the login file even
    // if it was set before.
    RememberedHooks() = std::move(hooks);
}

// TKibLoadDatabaseFlow

TKibLoadDatabaseFlow::TKibLoadDatabaseFlow(TKibLoadDatabaseStore& store,
                                           TJovFileDataUtilsLogin& login, TKibLoadDatabaseUi& ui)
    : store_(store), login_(login), ui_(ui) {}

void TKibLoadDatabaseFlow::RunPostOpenCallback() {
    // An unset callback is skipped, since calling an empty std::function would throw.
    if (postOpen_)
        postOpen_();
}

QString TKibLoadDatabaseFlow::EncipherRemembered(const QString& password) {
    QString cipher;
    // A failure is raised rather than returned, so that an empty or partial cipher is never
    // written as the remembered password.
    if (!RequireSystemService()->EncryptTextWithKey(password, RememberedPasswordKey(), cipher))
        throw Exception(QStringLiteral("The text could not be encrypted."));
    return cipher;
}

bool TKibLoadDatabaseFlow::DecipherRemembered(const QString& cipher, QString& password) {
    // Cleared first, so that an exception raised before anything is written does not leave the
    // caller's old text looking like a result.
    password.clear();
    try {
        if (!RequireSystemService()->DecryptTextWithKey(cipher, RememberedPasswordKey(), password))
            return false;
    } catch (const std::exception& e) {
        // An unreadable remembered password is an ordinary outcome: OpenDatabase turns the false
        // into UndecipherablePassword and the user is asked to type it again.
        qCDebug(lcCore) << "remembered password not deciphered:" << ExceptionMessage(e);
        return false;
    }
    return true;
}

void TKibLoadDatabaseFlow::RememberChoice(const QString& path, const QString& password,
                                          bool remember, bool autoSignIn) {
    const TKibRememberedPasswordHooks& hooks = RememberedHooks();
    // An empty password is never kept: with remember set but no text, control goes on to the
    // forgetting branches, which drop what was stored for the path earlier.
    if (remember && !password.isEmpty()) {
        if (hooks.Remember)
            (void)hooks.Remember(login_, path, password);
        else
            login_.WriteRememberedPassword(path, EncipherRemembered(password));
    } else if (hooks.Forget) {
        hooks.Forget(login_, path);
    } else {
        login_.ForgetPassword(path);
    }
    // Written whichever branch ran, so turning the option off replaces an earlier 1 with 0.
    login_.SetAutoSignIn(path, autoSignIn ? 1 : 0);
}

// Keeping a password again costs a key derivation or a trip to the desktop's
// secret store, on every start.
bool TKibLoadDatabaseFlow::HasRemembered(const QString& path) const {
    QString stored;
    // Looks only at whether something is stored, without deciphering it; true does not promise
    // that the password can be recovered.
    login_.ReadRememberedPassword(path, stored);
    return !stored.isEmpty();
}

TJovDBOpenResultRec TKibLoadDatabaseFlow::ProbeDatabase(const QString& path) {
    TJovDBOpenResultRec result;
    result.DatabasePath = path;
    if (path.isEmpty()) {
        result.ResultCode = KibOpenCode::NoPath;
        // Set although nothing was read, so a caller must look at the code before relying on this
        // flag.
        result.Protected = true;
        return result;
    }
    // A folder of that name counts as missing too, as isFile() is true for files only.
    if (!QFileInfo(path).isFile()) {
        result.ResultCode = KibOpenCode::Missing;
        return result;
    }
    try {
        result.Protected = store_.IsPasswordProtected(path);
        // ResultCode stays None on success, so Ok is what tells a good probe from a bad one.
        result.Ok = true;
    } catch (const EFbError& e) {
        result.Message = e.Message();
        // The order decides when an error fits several tests: the code for a foreign file comes
        // first, then the lock wording, then the network code. Exceptions other than EFbError
        // leave this method.
        if (e.HasStatusCode(kFbNotADatabase))
            result.ResultCode = KibOpenCode::NotADatabase;
        else if (IsLockedText(e.Message()))
            result.ResultCode = KibOpenCode::InUse;
        else if (e.HasStatusCode(kFbNetworkFile))
            result.ResultCode = KibOpenCode::Network;
        else
            result.ResultCode = KibOpenCode::ClientError;
    }
    return result;
}

TJovDBOpenResultRec TKibLoadDatabaseFlow::OpenDatabase(const QString& path, const QString& password,
                                                       const TOpenOptions& options) {
    TJovDBOpenResultRec result;
    result.DatabasePath = path;
    const TKibWaitCursor cursor;
    // Closes the store on every way out that has not set Ok, early returns and exceptions alike.
    // It refers to result, which is declared earlier and so outlives it. Its destructor lets
    // nothing escape, because an exception thrown while another is unwinding would end the
    // program.
    struct TCleanUp {
        TKibLoadDatabaseFlow& flow;
        TJovDBOpenResultRec& result;
        ~TCleanUp() {
            if (result.Ok)
                return;
            SetDatabaseOpenFlag(false);
            try {
                flow.store_.CloseDatabase();
            } catch (const std::exception& e) {
                qCWarning(lcCore) << "closing after a failed sign-in:" << ExceptionMessage(e);
            } catch (...) {
                qCWarning(lcCore) << "closing after a failed sign-in failed";
            }
        }
    } cleanUp{*this, result};

    if (!QFileInfo(path).isFile()) {
        result.ResultCode = KibOpenCode::Missing;
        return result;
    }
    QString plain = password;
    const auto& recall = RememberedHooks().Recall;
    // Only a stored password is translated, by the Recall hook if there is one; a typed password
    // is used as it stands.
    if (options.PasswordEnciphered &&
        !(recall ? recall(path, password, plain) : DecipherRemembered(password, plain))) {
        result.ResultCode = KibOpenCode::UndecipherablePassword;
        return result;
    }
    // True until the store has accepted the password and the token is applied. The handlers below
    // use it to tell a file that cannot be opened, which becomes a result, from a later failure,
    // which is passed on to the caller.
    bool signingIn = true;
    try {
        // 0 is success and 4 an outdated file format; any other value is reported as a wrong
        // password.
        switch (store_.Login(path, plain)) {
            case 0:
                store_.ApplyDatabaseToken();
                break;
            case 4:
                result.ResultCode = KibOpenCode::OutdatedFormat;
                return result;
            default:
                result.ResultCode = KibOpenCode::WrongPassword;
                return result;
        }
        signingIn = false;
        const int version = store_.Version();
        // A journal from a newer schema is refused before anything is written to it.
        if (version > kSchemaVersion) {
            result.ResultCode = KibOpenCode::Newer;
            return result;
        }
        // Must come before the next test, which would also catch these versions and report them as
        // AlphaEdition.
        if (version <= kLastPreAlpha) {
            result.ResultCode = KibOpenCode::TooOld;
            return result;
        }
        if (version < kOldestUpgradable) {
            result.ResultCode = KibOpenCode::AlphaEdition;
            return result;
        }
        if (version < kSchemaVersion) {
            // Consent given beforehand wins. Otherwise the user is asked, but only if the window
            // is visible; a hidden start counts as "not now", so no journal is upgraded unasked.
            const uint8_t choice = options.UpgradeWithoutAsking ? kUpgradeNow
                                   : ui_.IsShown()              ? ui_.AskUpgrade(path)
                                                                : kUpgradeNotNow;
            if (choice == kUpgradeCancelled) {
                result.ResultCode = KibOpenCode::UpgradeCancelled;
                return result;
            }
            if (choice == kUpgradeBackupFirst) {
                result.ResultCode = KibOpenCode::BackupFirst;
                return result;
            }
            // Any answer other than the three named ones also ends here, so an unexpected value
            // never starts an upgrade.
            if (choice != kUpgradeNow) {
                result.ResultCode = KibOpenCode::UpgradeNotNow;
                return result;
            }
        }
        if (!CreateOrUpgradeDatabase(path, version)) {
            result.ResultCode = KibOpenCode::SchemaFailed;
            return result;
        }
        if (signedIn_)
            signedIn_();
        login_.AddRecentDatabase(path);
        // Needs all three: with KeepRemembered set but nothing stored, the password is still kept
        // through RememberChoice.
        if (options.KeepRemembered && options.RememberPassword && HasRemembered(path))
            login_.SetAutoSignIn(path, options.AutoSignIn ? 1 : 0);
        else
            RememberChoice(path, plain, options.RememberPassword, options.AutoSignIn);
        SetDatabaseOpenFlag(true);
        // Set last, since from here on the clean-up leaves the store open. An exception in any
        // step above still closes it.
        result.Ok = true;
        result.ResultCode = KibOpenCode::None;
    } catch (const EFbError& e) {
        result.Message = e.Message();
        // The code stays None in this case and the next, because the user has already been told;
        // ForResult then has no text and the message is not shown twice.
        if (e.HasStatusCode(kFbIoError) && IsLockedText(e.Message())) {
            ui_.ShowWarning(KibLoadDatabaseText::Locked(kTitle, path));
            return result;
        }
        if (e.HasStatusCode(kFbIoError) && IsCorruptText(e.Message())) {
            ui_.ShowError(KibLoadDatabaseText::Corrupted(path));
            return result;
        }
        if (e.HasStatusCode(kFbNetworkFile)) {
            result.ResultCode = KibOpenCode::Network;
            return result;
        }
        if (signingIn && e.HasStatusCode(kFbNotADatabase)) {
            result.ResultCode = KibOpenCode::NotADatabase;
            return result;
        }
        throw;
    } catch (const std::exception& e) {
        if (!signingIn)
            throw;
        // The task layer gives up on a file that the engine cannot read: the
        // probe says why, as it does for a file chosen with Browse.
        qCDebug(lcCore) << "sign-in refused:" << ExceptionMessage(e);
        TJovDBOpenResultRec probed = ProbeDatabase(path);
        if (probed.Ok) {
            // The probe can succeed where the sign-in failed. Left true, Ok would report an open
            // journal and keep the clean-up from closing the store, so it is turned into
            // ClientError with the original message.
            probed.Ok = false;
            probed.ResultCode = KibOpenCode::ClientError;
            probed.Message = ExceptionMessage(e);
        }
        result = probed;
        return result;
    }
    // Outside the try block, so that an exception from the callback is not mistaken for an error
    // of opening. The store stays open in that case, as Ok is already set.
    RunPostOpenCallback();
    return result;
}

bool TKibLoadDatabaseFlow::CreateOrUpgradeDatabase(const QString& path, int currentVersion) {
    // Lets OpenDatabase call this for every accepted version: a current journal passes without
    // progress or busy state.
    if (currentVersion == kSchemaVersion)
        return true;
    const TKibWaitCursor cursor;
    ui_.SetBusy(true);
    // Ends the busy state on success, failure and exception alike. It lasts until the method
    // returns, so the error message below is still shown while busy.
    struct TNotBusy {
        TKibLoadDatabaseUi& ui;
        ~TNotBusy() { ui.SetBusy(false); }
    } notBusy{ui_};
    // Version 0 stands for a journal that does not exist yet; a positive version upgrades the one
    // the store has open.
    if (currentVersion == 0)
        store_.SetCreating(true);
    TSchemaRunner runner(store_.Connection(), store_.SchemaHost());
    runner.SetConnectParams(store_.ConnectParams());
    runner.SetApplicationTitle(kTitle);
    runner.SetOnProgress([this](int position, int maximum, const QString& text) {
        ui_.ShowProgress(position, maximum, text);
    });
    if (runner.CreateOrUpgradeDatabase(QString(), path, currentVersion))
        return true;
    ui_.ShowError(runner.ErrorText());
    return false;
}

TKibLoadDatabaseFlow::TCreateResult TKibLoadDatabaseFlow::CreateDatabase(const QString& path,
                                                                         const QString& password,
                                                                         bool rememberPassword,
                                                                         bool autoSignIn) {
    // Done before any check, so a journal that was open is closed even when the creation then
    // fails.
    store_.CloseDatabase();
    const QFileInfo target(path);
    // Folders made for the journal are the user's alone.
    QString reason;
    if (!MakeOwnerOnlyPath(target.absolutePath(), &reason)) {
        qCDebug(lcCore) << "journal folder not created:" << reason;
        // Stands for any folder that could not be made, whatever the reason; the reason itself
        // goes only to the log.
        return TCreateResult::BadName;
    }
    // An existing journal stays untouched until the new one is complete.
    const bool replacing = target.exists();
    // For an existing "/data/a.JOV" this is "/data/.a.JOV.new-" and 32 hex digits. The same folder
    // keeps the later rename within one file system, and the random part avoids a clash with a
    // file left from an earlier attempt.
    const QString building = replacing ? target.absolutePath() + QStringLiteral("/.") +
                                             target.fileName() + QStringLiteral(".new-") +
                                             QUuid::createUuid().toString(QUuid::Id128)
                                       : path;
    if (!CreateOrUpgradeDatabase(building, 0)) {
        store_.CloseDatabase();
        // Never the user's old journal: it is either the temporary file or a path where nothing
        // existed at the start.
        QFile::remove(building);
        return TCreateResult::Failed;
    }
    try {
        if (!password.isEmpty())
            store_.ProtectWithPassword(password);
        if (replacing) {
            // The store still has the file open under its temporary name, so it is closed before
            // the rename and signed in again below under the final path.
            store_.CloseDatabase();
            // rename() replaces the old file in one step.
            if (std::rename(QFile::encodeName(building).constData(),
                            QFile::encodeName(path).constData()) != 0) {
                QFile::remove(building);
                return TCreateResult::DeleteFailed;
            }
            // An unprotected journal is still signed in to with a password, the store's default
            // one.
            const QString signIn = password.isEmpty() ? store_.DefaultPassword() : password;
            if (store_.Login(path, signIn) != 0)
                throw Exception(QStringLiteral("The new journal cannot be signed in."));
        }
    } catch (...) {
        store_.CloseDatabase();
        // After the rename the temporary name is gone and this removes nothing.
        if (replacing)
            QFile::remove(building);
        throw;
    }
    store_.ApplyDatabaseToken();
    login_.AddRecentDatabase(path);
    RememberChoice(path, password, rememberPassword, autoSignIn);
    SetDatabaseOpenFlag(true);
    // Neither callback has run at this point, unlike in OpenDatabase; RunPostOpenCallback is
    // public so that a caller can run the post-open one.
    return TCreateResult::Created;
}

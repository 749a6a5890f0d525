/*
 * Drives the set-up of an FTP storage account: it checks the entries, lists the server's folders,
 * verifies the web URL and stores the account. Requests go to a task object; its listing,
 * connection and TLS answers are sent to a message window and so handled on that window's thread,
 * while the verification answers call the wizard directly. The steps share Account, the values
 * being edited, and BusyState, which is 0 when idle, 1 while listing and 2 while verifying.
 * Listing messages count only while listing_ is set. Results go out through optional callbacks.
 */
#include "KibDataOnlineStorageWizard.h"

#include "CoreLog.h"
#include "JebFTPWorkIntf.h"
#include "JebLibTypes.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibMainMessageWindow.h"
#include "KibMainMessages.h"
#include "KibRoTaskError.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskNoteRecords.h"
#include "LannixOnlineStorageIntf.h"

#include <utility>

namespace {

const QString kDefaultFolderDisplay = QStringLiteral(":: Default ::");
// The storage node of an FTP folder.
constexpr uint8_t kFTPFolderNode = 9;

// The module's own messages: the connection state of a listing, and the
// answer of a TLS probe (LParam: its key).
constexpr UINT kConnectStateMessage = WM_KIB_FTPDIR_RESULT + 0x1000;
constexpr UINT kTLSProbedMessage = WM_KIB_FTPDIR_RESULT + 0x1001;

// Task error codes of a failed listing.
constexpr uint8_t kTaskLoginFailed = 43;
constexpr uint8_t kTaskConnectionFailed = 50;
constexpr uint8_t kTaskHostNotReached = 90;

const QString kSchemeMark = QStringLiteral("://");

const QString kHostNotReachedText = QStringLiteral(
    "The FTP server specified could not be reached. Please check the FTP server host name.");
const QString kConnectionFailedText =
    QStringLiteral("Connection to the FTP server failed. This may be due to no Internet "
                   "connection, wrong FTP server host name or FTP port number.");

QString Enter(const char* what) {
    return QStringLiteral("Please enter your %1.").arg(QString::fromLatin1(what));
}

QString EnterValid(const char* what) {
    return QStringLiteral("Please enter a valid %1.").arg(QString::fromLatin1(what));
}

bool StartsWithAny(const QString& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes)
        if (text.startsWith(QString::fromLatin1(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

// With a scheme, something must follow it.
bool HasTextAfterScheme(const QString& text) {
    return text.indexOf(kSchemeMark) + kSchemeMark.size() < text.size();
}

}  // namespace

QString KibFTPHostWithScheme(const QString& hostName, bool tls) {
    QString host = hostName.trimmed();
    if (const qsizetype scheme = host.indexOf(kSchemeMark); scheme >= 0)
        host = host.mid(scheme + kSchemeMark.size());
    return (tls ? QStringLiteral("ftps://") : QStringLiteral("ftp://")) + host;
}

bool KibFTPHostUsesTLS(const QString& hostName) {
    return hostName.trimmed().startsWith(QStringLiteral("ftps://"), Qt::CaseInsensitive);
}

// Trailing slashes go first, so "/a/b/" and "/a/b" both give "/a". "/a", "/" and a name without a
// slash give "/". Apart from the root, the result has no slash at the end.
QString TdmOnlineStorageWizard::ParentPath(const QString& folder) {
    QString path = folder.trimmed();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool TdmOnlineStorageWizard::ValidateHost(QString& host, bool& secure, QString& message) {
    secure = false;
    host = host.trimmed();
    if (host.isEmpty()) {
        message = Enter("FTP Server Host Name");
        return false;
    }
    if (host.contains(kSchemeMark)) {
        if (!HasTextAfterScheme(host) || !StartsWithAny(host, {"ftp://", "ftps://"})) {
            message = EnterValid("FTP Server Host Name");
            return false;
        }
    } else {
        host.prepend(QStringLiteral("ftp://"));
    }
    secure = StartsWithAny(host, {"ftps://", "https://"});
    message.clear();
    return true;
}

bool TdmOnlineStorageWizard::ValidateWebURL(QString& url, QString& message) {
    url = url.trimmed();
    if (url.isEmpty()) {
        message = Enter("Web URL");
        return false;
    }
    if (!url.contains(kSchemeMark)) {
        url.prepend(QStringLiteral("http://"));
    } else if (!HasTextAfterScheme(url) || !StartsWithAny(url, {"http://", "https://"})) {
        message = EnterValid("Web URL");
        return false;
    }
    message.clear();
    return true;
}

// The caller must leave the edited account's own name out of otherNames, or keeping that name
// would be refused. Case and outer blanks of the new name don't make it different.
bool TdmOnlineStorageWizard::ValidateAccountName(const QString& name, const QStringList& otherNames,
                                                 QString& message) {
    if (name.trimmed().isEmpty()) {
        message = EnterValid("FTP Account Name");
        return false;
    }
    if (otherNames.contains(name.trimmed(), Qt::CaseInsensitive)) {
        message = QStringLiteral(
            "This FTP Account Name has already existed. Please enter a different name.");
        return false;
    }
    message.clear();
    return true;
}

// Only an empty text fails. The text is not trimmed, so blanks count as characters here and in
// ValidatePassword.
bool TdmOnlineStorageWizard::ValidateUsername(const QString& text, QString& message) {
    message = text.isEmpty() ? EnterValid("Username") : QString();
    return !text.isEmpty();
}

bool TdmOnlineStorageWizard::ValidatePassword(const QString& text, QString& message) {
    message = text.isEmpty() ? EnterValid("Password") : QString();
    return !text.isEmpty();
}

// The row of the current folder leads up and the others lead down: from "/a/b/" it gives "/a",
// while the row "c" gives "/a/b/c". The separator is added only if the path lacks it.
QString TdmOnlineStorageWizard::FolderTarget(const QString& remotePath, const QString& dirName,
                                             bool currentFolderRow) {
    if (currentFolderRow)
        return ParentPath(remotePath);
    return remotePath.endsWith(u'/') ? remotePath + dirName : remotePath + u'/' + dirName;
}

QString TdmOnlineStorageWizard::FullFTPPath(const QString& hostName, const QString& remotePath) {
    QString host = hostName;
    if (host.endsWith(u'/'))
        host.chop(1);
    QString path = remotePath;
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return host + u'/' + path;
}

namespace {

// A plain pointer that is not owned: whoever sets it must keep the object alive, and setting null
// brings back the task manager's object.
IKibOnlineStorageTasks*& OverridingTasks() {
    static IKibOnlineStorageTasks* tasks = nullptr;
    return tasks;
}

}  // namespace

void SetKibOnlineStorageTasks(IKibOnlineStorageTasks* tasks) {
    OverridingTasks() = tasks;
}

IKibOnlineStorageTasks* KibOnlineStorageTasks() {
    // The override wins over the task manager. The result is null when there is neither, which the
    // wizard's requests check for.
    if (OverridingTasks())
        return OverridingTasks();
    TdmRoTaskManager* manager = dmRoTaskManager();
    return manager ? manager->OnlineStorageTasks() : nullptr;
}

// TdmOnlineStorageWizard

TdmOnlineStorageWizard::TdmOnlineStorageWizard(IKibOnlineStorageTasks* tasks) : tasks_(tasks) {
    // A task object given by the caller takes precedence over the shared one. If tasks_ is still
    // null after this, the datasets are set up as usual but no callbacks are connected.
    if (!tasks_)
        tasks_ = KibOnlineStorageTasks();
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); });

    cdsFTPAccountList.AddField(QStringLiteral("Id"), TFieldType::Integer);
    cdsFTPAccountList.AddField(QStringLiteral("Name"), TFieldType::String, 50);
    cdsFTPAccountList.AddField(QStringLiteral("Username"), TFieldType::String, 100);
    cdsFTPAccountList.AddField(QStringLiteral("Password"), TFieldType::String, 50);
    cdsFTPAccountList.AddField(QStringLiteral("HostName"), TFieldType::String, 255);
    cdsFTPAccountList.AddField(QStringLiteral("Port"), TFieldType::Integer);
    cdsFTPAccountList.AddField(QStringLiteral("RemotePath"), TFieldType::String, 255);
    cdsFTPAccountList.AddField(QStringLiteral("URL"), TFieldType::String, 255);
    cdsFTPAccountList.AddField(QStringLiteral("UsePassive"), TFieldType::Boolean);
    cdsFTPAccountList.CreateDataSet();
    // The clone shows the same rows with a position of its own, so searches on the main cursor
    // don't move the user's focus. The folder and server lists are paired in the same way.
    cdsFTPAccountListDisplay.CloneCursor(cdsFTPAccountList, true);

    cdsFTPDirList.AddField(QStringLiteral("DirName"), TFieldType::String, 150);
    // Numbered by the dataset; subfolder rows refer to the current folder's number in Pid.
    cdsFTPDirList.AddField(QStringLiteral("Id"), TFieldType::AutoInc);
    cdsFTPDirList.AddField(QStringLiteral("Type"), TFieldType::Integer);
    cdsFTPDirList.AddField(QStringLiteral("DisplayName"), TFieldType::String, 150);
    cdsFTPDirList.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    cdsFTPDirList.CreateDataSet();
    cdsFTPDirListDisplay.CloneCursor(cdsFTPDirList, true);

    cdsBlogServerList.AddField(QStringLiteral("Id"), TFieldType::Integer);
    cdsBlogServerList.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    cdsBlogServerList.AddField(QStringLiteral("Name"), TFieldType::String, 255);
    cdsBlogServerList.AddField(QStringLiteral("Type"), TFieldType::Integer);
    cdsBlogServerList.AddField(QStringLiteral("IsShow"), TFieldType::Boolean);
    cdsBlogServerList.AddField(QStringLiteral("SupportNewMedia"), TFieldType::Boolean);
    cdsBlogServerList.CreateDataSet();
    cdsBlogServerListDisplay.CloneCursor(cdsBlogServerList, true);

    if (!tasks_)
        return;
    // The listing callbacks capture only the window handle, so the window must be created before
    // them and must outlive them.
    const HWND handle = window_->Handle();
    tasks_->OnFTPDirectoriesComplete.Set([handle](const TVeyRoTaskGetFTPDirCompeleteRec* r) {
        // The record lives as long as this call: the send waits for it.
        (void)SendMessage(handle, WM_KIB_FTPDIR_RESULT, 0, reinterpret_cast<LPARAM>(r));
    });
    tasks_->OnFTPConnectState.Set([handle](bool connected) {
        (void)SendMessage(handle, kConnectStateMessage, connected ? 1 : 0, 0);
    });
    // The key is passed by address, which works because SendMessage returns only after WindowProc
    // has compared it.
    tasks_->OnFTPTLSProbed.Set([handle](const QString& key, uint8_t code, const QString&) {
        (void)SendMessage(handle, kTLSProbedMessage, code, reinterpret_cast<LPARAM>(&key));
    });
    tasks_->OnWebURLVerifyOK.Set([this] {
        // A check may still succeed after the user cancelled it; the cancellation then wins, and
        // OnWebURLVerified is not called.
        BusyState = 0;
        if (VerifyCancelled)
            Error(KibOnlineStorageError::VerifyCancelled, QString());
        else if (OnWebURLVerified)
            OnWebURLVerified();
    });
    tasks_->OnWebURLVerifyFailed.Set(
        [this](uint8_t kind, const QString& text) { VerifyFailed(kind, text); });
}

TdmOnlineStorageWizard::~TdmOnlineStorageWizard() {
    // Set before the callbacks are cleared, so that a message arriving meanwhile is answered with
    // 0 and doesn't touch the datasets.
    closing_ = true;
    if (tasks_) {
        // Later completions reach nobody; those inside are waited for.
        tasks_->OnFTPDirectoriesComplete.Clear();
        tasks_->OnFTPConnectState.Clear();
        tasks_->OnFTPTLSProbed.Clear();
        tasks_->OnWebURLVerifyOK.Clear();
        tasks_->OnWebURLVerifyFailed.Clear();
    }
    // The window can go only now, since the callbacks cleared above send to its handle.
    window_.reset();
    cdsFTPAccountList.EmptyDataSet();
}

LRESULT TdmOnlineStorageWizard::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (closing_)
        return 0;
    // A cancelled listing's late reports reach nobody.
    if (!listing_)
        return 0;
    if (msg == WM_KIB_FTPDIR_RESULT && lParam) {
        // Cleared before the result is handled, because a callback may start a new listing from
        // there. Clearing it afterwards would make WindowProc drop that listing's answers.
        listing_ = false;
        BusyState = 0;
        DirectoriesComplete(*reinterpret_cast<const TVeyRoTaskGetFTPDirCompeleteRec*>(lParam));
    } else if (msg == kConnectStateMessage) {
        ConnectState(wParam != 0);
    } else if (msg == kTLSProbedMessage && lParam && !probeKey_.isEmpty() &&
               *reinterpret_cast<const QString*>(lParam) == probeKey_) {
        // An answer counts only if it carries the pending key, so a late answer to an earlier
        // probe is ignored. The key is emptied first, which leaves CancelFolderList no finished
        // probe to cancel.
        probeKey_.clear();
        TLSProbed(static_cast<uint8_t>(wParam));
    }
    return 0;
}

// Plain FTP only where the server offers nothing else. A server that
// answered otherwise speaks TLS (its certificate may not be trusted yet):
// the listing tells what went wrong. No answer at all leaves the choice open.
void TdmOnlineStorageWizard::TLSProbed(uint8_t code) {
    switch (code) {
        case kJebFTPCancelled:
            return;
        case kJebFTPHostNotFound:
        case kJebFTPNoConnection:
        case kJebFTPTimedOut:
            // No listing follows these three failures, so the waiting state has to end here.
            listing_ = false;
            BusyState = 0;
            if (code == kJebFTPHostNotFound)
                Error(KibOnlineStorageError::HostNotReached, kHostNotReachedText);
            else
                Error(KibOnlineStorageError::ConnectionFailed, kConnectionFailedText);
            return;
        default:
            break;
    }
    Account.HostName = KibFTPHostWithScheme(Account.HostName, code != kJebFTPTLSNotOffered);
    if (OnHostNameChanged)
        OnHostNameChanged(Account.HostName);
    RequestFolderList();
}

void TdmOnlineStorageWizard::Error(uint8_t kind, const QString& text) {
    if (OnError)
        OnError(kind, text);
}

void TdmOnlineStorageWizard::Progress(const QString& text) {
    if (OnProgress)
        OnProgress(text);
}

// Reports progress only. A failed connection leaves listing_ set, so that the listing result with
// the actual error still gets through WindowProc.
void TdmOnlineStorageWizard::ConnectState(bool connected) {
    if (connected) {
        BusyState = 1;
        Progress(QStringLiteral("FTP server connected."));
        Progress(QStringLiteral("Retrieving FTP storage folders..."));
    } else {
        BusyState = 0;
        Progress(QStringLiteral("Connection to the FTP server failed."));
    }
}

void TdmOnlineStorageWizard::DirectoriesComplete(const TVeyRoTaskGetFTPDirCompeleteRec& result) {
    // A cancelled listing ends without a message and leaves the folder rows and the path as they
    // were.
    if (result.Status.Result == kKibTaskCancelled)
        return;
    if (result.Status.Result != kKibTaskSucceeded) {
        // The error code picks a fixed text for the cases the user can act on. Without an error
        // object the record keeps its initial values.
        TKibErrorInfoRec info;
        if (result.Status.Error)
            result.Status.Error->GetErrorInfo(info);
        switch (info.ErrorType) {
            case kTaskHostNotReached:
                Error(KibOnlineStorageError::HostNotReached, kHostNotReachedText);
                break;
            case kTaskLoginFailed:
                Error(KibOnlineStorageError::LoginFailed,
                      QStringLiteral("Login failed. Please check your username and password."));
                break;
            case kTaskConnectionFailed:
                Error(KibOnlineStorageError::ConnectionFailed, kConnectionFailedText);
                break;
            default:
                // Other failures are explained by the error object itself, through the callback if
                // one is set, so OnError gets only the kind and an empty text.
                if (result.Status.Error) {
                    if (ShowErrorDetails)
                        ShowErrorDetails(*result.Status.Error);
                    else
                        result.Status.Error->Show();
                }
                Error(KibOnlineStorageError::ListingFailed, QString());
                break;
        }
        return;
    }
    const TKibControlsOff off(cdsFTPDirListDisplay);
    // The old rows go only once the new listing has succeeded; after a failure the previous
    // folders are still there.
    cdsFTPDirList.EmptyDataSet();
    QString folder = result.FolderPath.isEmpty() ? QStringLiteral("/") : result.FolderPath;
    // The leading slash is dropped for the row's name: "/a/b" becomes "a/b", while "/" and a path
    // without a leading slash stay as they are.
    const QString current =
        folder == QStringLiteral("/") || !folder.startsWith(u'/') ? folder : folder.mid(1);
    cdsFTPDirList.Append();
    cdsFTPDirList.SetFieldValue(QStringLiteral("DirName"), current);
    cdsFTPDirList.SetFieldValue(QStringLiteral("Type"), 0);
    cdsFTPDirList.SetFieldValue(QStringLiteral("DisplayName"), kDefaultFolderDisplay);
    cdsFTPDirList.Post();
    // Must be read while the current-folder row is still the active record; the next Append moves
    // away from it.
    const QVariant parent = cdsFTPDirList.FieldValue(QStringLiteral("Id"));
    for (const QString& name : result.Folders) {
        cdsFTPDirList.Append();
        cdsFTPDirList.SetFieldValue(QStringLiteral("DirName"), name);
        cdsFTPDirList.SetFieldValue(QStringLiteral("Type"), 1);
        cdsFTPDirList.SetFieldValue(QStringLiteral("DisplayName"), name);
        cdsFTPDirList.SetFieldValue(QStringLiteral("Pid"), parent);
        cdsFTPDirList.Post();
    }
    cdsFTPDirListDisplay.First();
    // The path is taken from the answer and not from the request, so Account matches the folder
    // whose rows are shown.
    SetRemotePath(folder);
}

void TdmOnlineStorageWizard::SetRemotePath(const QString& path) {
    // Keeps the stored path ending in a slash: "/a" becomes "/a/" and "/" stays. FolderTarget and
    // FullFTPPath cope with either form.
    Account.RemotePath = path.endsWith(u'/') ? path : path + u'/';
    if (OnRemotePathChanged)
        OnRemotePathChanged(FullFTPPath());
}

void TdmOnlineStorageWizard::RequestFolderList() {
    // State is set before the request goes out, because WindowProc drops answers that arrive while
    // listing_ is false.
    BusyState = 1;
    listing_ = true;
    Progress(QStringLiteral("Connecting to FTP server..."));
    if (!tasks_)
        return;
    TVeyRoTaskFTPDirectoryRequestRec request;
    request.HostName = Account.HostName;
    request.Port = Account.Port;
    request.Username = Account.Username;
    request.Password = Account.Password;
    request.RemotePath = Account.RemotePath;
    request.UsePassive = Account.UsePassive;
    // Kept so that CancelFolderList can name the task to stop.
    FolderTaskKey = tasks_->GetFTPDirectories(request);
}

void TdmOnlineStorageWizard::RequestTLSProbeAndFolderList() {
    if (!tasks_) {
        RequestFolderList();
        return;
    }
    // The probe gets host, port and passive mode only; the username and password go out with the
    // listing, after the scheme has been settled.
    TVeyRoTaskFTPDirectoryRequestRec request;
    request.HostName = Account.HostName;
    request.Port = Account.Port;
    request.UsePassive = Account.UsePassive;
    BusyState = 1;
    listing_ = true;
    Progress(QStringLiteral("Connecting to FTP server..."));
    probeKey_ = tasks_->ProbeFTPTLS(request);
    // An empty key means that no probe is under way, so no answer would come to start the listing;
    // it is requested at once with the host name as entered.
    if (probeKey_.isEmpty())
        RequestFolderList();
}

void TdmOnlineStorageWizard::CancelFolderList() {
    BusyState = 0;
    // From here on WindowProc ignores reports of this listing, even if the task finishes before
    // the cancel request takes effect.
    listing_ = false;
    // exchange empties the member before the cancel call runs, so an answer that arrives during
    // the call finds no pending key.
    if (tasks_ && !probeKey_.isEmpty())
        tasks_->CancelFTPTLSProbe(std::exchange(probeKey_, QString()));
    if (tasks_)
        tasks_->CancelPhotoServiceTask(FolderTaskKey);
}

// True means that a listing was requested, not that it succeeded. At the root GoUp yields "/"
// again, which equals the current path, so nothing is sent. The new path is stored before the
// answer arrives, because the request reads it from Account.
bool TdmOnlineStorageWizard::MoveTo(const QString& target) {
    if (target == Account.RemotePath)
        return false;
    Account.RemotePath = target;
    RequestFolderList();
    return true;
}

bool TdmOnlineStorageWizard::OpenFolder() {
    if (cdsFTPDirListDisplay.IsEmpty())
        return false;
    // Type 0 marks the row of the listed folder itself, which opens its parent; rows of type 1 are
    // subfolders.
    const bool currentRow = cdsFTPDirListDisplay.FieldValue(QStringLiteral("Type")).toInt() == 0;
    const QString name = cdsFTPDirListDisplay.FieldValue(QStringLiteral("DirName")).toString();
    return MoveTo(FolderTarget(Account.RemotePath, name, currentRow));
}

bool TdmOnlineStorageWizard::GoUp() {
    return MoveTo(ParentPath(Account.RemotePath));
}

void TdmOnlineStorageWizard::VerifyWebURL() {
    BusyState = 2;
    // Must be reset for each run, or a cancellation of an earlier check would turn this one's
    // success into a cancelled result.
    VerifyCancelled = false;
    Progress(QStringLiteral("Verifying web URL..."));
    if (!tasks_)
        return;
    TKibWebURLTestRec test;
    test.HostName = Account.HostName;
    test.Port = Account.Port;
    test.URL = Account.URL;
    test.RemotePath = Account.RemotePath;
    test.Username = Account.Username;
    test.Password = Account.Password;
    test.UsePassive = Account.UsePassive;
    tasks_->TestFTPConnection(test);
}

void TdmOnlineStorageWizard::CancelVerification() {
    BusyState = 0;
    // Set before the task is told to stop, so that an answer arriving during the call is already
    // treated as cancelled.
    VerifyCancelled = true;
    if (tasks_)
        (void)tasks_->CancelFTPTask();
}

// The user's cancellation outranks the reported kind. Kinds 3 and 7 share a text but keep separate
// error codes, 8 is a cancellation reported by the task, and the rest pass on the task's own text.
void TdmOnlineStorageWizard::VerifyFailed(uint8_t kind, const QString& text) {
    BusyState = 0;
    if (VerifyCancelled) {
        Error(KibOnlineStorageError::VerifyCancelled, QString());
        return;
    }
    const QString refused = QStringLiteral("Verification failed. Please check your web URL.");
    switch (kind) {
        case 3:
            Error(KibOnlineStorageError::VerifyRefused, refused);
            break;
        case 7:
            Error(KibOnlineStorageError::VerifyRefusedOther, refused);
            break;
        case 8:
            Error(KibOnlineStorageError::VerifyCancelled,
                  QStringLiteral("Canceling Web URL verification..."));
            break;
        default:
            Error(KibOnlineStorageError::VerifyFailed, text);
            break;
    }
}

// Stored accounts

namespace {

// Gives an empty pointer when there is no root object; callers must test it before use.
IPtr<ILannixOnlineStorage> OnlineStorage() {
    IPtr<ILannixOnlineStorage> storage;
    if (LannixRoot())
        LannixRoot()->GetOnlineStorage(storage.put());
    return storage;
}

// Loading and saving both add rows here, so a new account column has to be added in this function
// as well as in the constructor.
void AppendAccount(TClientDataSet& list, const TVeyFTPInfoRec& a) {
    list.Append();
    list.SetFieldValue(QStringLiteral("Id"), a.Id);
    list.SetFieldValue(QStringLiteral("Name"), a.Name);
    list.SetFieldValue(QStringLiteral("Username"), a.Username);
    list.SetFieldValue(QStringLiteral("Password"), a.Password);
    list.SetFieldValue(QStringLiteral("HostName"), a.HostName);
    list.SetFieldValue(QStringLiteral("Port"), a.Port);
    list.SetFieldValue(QStringLiteral("RemotePath"), a.RemotePath);
    list.SetFieldValue(QStringLiteral("URL"), a.URL);
    list.SetFieldValue(QStringLiteral("UsePassive"), a.UsePassive);
    list.Post();
}

}  // namespace

void TdmOnlineStorageWizard::LoadFTPAccounts() {
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return;
    TVeyFTPInfoArray accounts;
    TJovExecResultRec result;
    storage->GetFTPAccounts(accounts, result);
    // Checked before the list is emptied, so a failed read keeps the rows that were there.
    if (result.Result != 0) {
        qCWarning(lcCore) << "FTP accounts not read:" << result.Error.ErrorMessage;
        return;
    }
    const TKibControlsOff off(cdsFTPAccountListDisplay);
    cdsFTPAccountList.EmptyDataSet();
    for (const TVeyFTPInfoRec& account : accounts)
        AppendAccount(cdsFTPAccountList, account);
    cdsFTPAccountListDisplay.First();
}

// Returns 0 for an empty list, the same value that stands for an account not yet stored.
int32_t TdmOnlineStorageWizard::GetFocusedAccountId() {
    return cdsFTPAccountListDisplay.IsEmpty()
               ? 0
               : cdsFTPAccountListDisplay.FieldValue(QStringLiteral("Id")).toInt();
}

QString TdmOnlineStorageWizard::GetFocusedAccountName() {
    return cdsFTPAccountListDisplay.IsEmpty()
               ? QString()
               : cdsFTPAccountListDisplay.FieldValue(QStringLiteral("Name")).toString();
}

// Besides returning the focused account it overwrites Account, so unsaved edits there are lost.
// With an empty list Account stays unchanged and is returned as it is.
TVeyUIFTPInfoRec TdmOnlineStorageWizard::GetFocusedFTPAccount() {
    if (!cdsFTPAccountListDisplay.IsEmpty()) {
        TClientDataSet& d = cdsFTPAccountListDisplay;
        Account.Id = d.FieldValue(QStringLiteral("Id")).toInt();
        Account.Name = d.FieldValue(QStringLiteral("Name")).toString();
        Account.Username = d.FieldValue(QStringLiteral("Username")).toString();
        Account.Password = d.FieldValue(QStringLiteral("Password")).toString();
        Account.HostName = d.FieldValue(QStringLiteral("HostName")).toString();
        Account.Port = d.FieldValue(QStringLiteral("Port")).toInt();
        Account.RemotePath = d.FieldValue(QStringLiteral("RemotePath")).toString();
        Account.URL = d.FieldValue(QStringLiteral("URL")).toString();
        Account.UsePassive = d.FieldValue(QStringLiteral("UsePassive")).toBool();
    }
    return Account;
}

bool TdmOnlineStorageWizard::FocusFTPAccount(int32_t id) {
    // Account.Id changes even if no such row is found; the name check and the save go by it
    // afterwards.
    Account.Id = id;
    const TKibControlsOff off(cdsFTPAccountListDisplay);
    return cdsFTPAccountListDisplay.Locate(QStringLiteral("Id"), id);
}

bool TdmOnlineStorageWizard::ValidateAccountName(const QString& name, QString& message) {
    QStringList others;
    // Reads the rows by number, which leaves the cursor alone. The edited account is skipped: with
    // Id 5 named "Work", "work" is accepted while Account.Id is 5. With Id 0, a new account, no
    // row is skipped and the same name is refused.
    for (int row = 0; row < cdsFTPAccountList.RecordCount(); ++row) {
        if (cdsFTPAccountList.ValueAt(row, cdsFTPAccountList.FieldIndex(QStringLiteral("Id")))
                    .toInt() == Account.Id &&
            Account.Id != 0)
            continue;
        others.append(
            cdsFTPAccountList.ValueAt(row, cdsFTPAccountList.FieldIndex(QStringLiteral("Name")))
                .toString());
    }
    return ValidateAccountName(name, others, message);
}

bool TdmOnlineStorageWizard::DeleteFocusedFTPAccount() {
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage || cdsFTPAccountListDisplay.IsEmpty())
        return false;
    TJovExecResultRec result;
    // The store comes first; the row is removed only when the store reports success, so the list
    // doesn't lose an account that still exists.
    storage->DeleteFTPAccount(GetFocusedAccountId(), result);
    if (result.Result != 0) {
        qCWarning(lcCore) << "FTP account not deleted:" << result.Error.ErrorMessage;
        return false;
    }
    // Read before Delete, after which the cursor stands on another row or on none; the refresh
    // message below needs the deleted Id.
    const int32_t id = GetFocusedAccountId();
    cdsFTPAccountListDisplay.Delete();
    if (const HWND main = KibMainMessageWindow())
        (void)SendMessage(main, WM_KIB_MAIN_WEBALBUM_REFRESH, static_cast<WPARAM>(id), 0);
    return true;
}

// Until web albums have a set-up of their own, a new FTP storage serves as
// one: its folders are what photos are shared to.
void TdmOnlineStorageWizard::ServeAsWebAlbum(ILannixOnlineStorage& storage, int32_t accountId) {
    TVeyOnlineAlbumDataArray nodes;
    TJovExecResultRec result;
    storage.GetOnlineAlbumTree(nodes, result);
    for (const TVeyOnlineAlbumDataRec& node : nodes) {
        // Takes only the folder nodes directly under this account.
        if (node.AlbumType != kFTPFolderNode || node.Pid != accountId)
            continue;
        TJovExecResultRec flagged;
        storage.SetWebAlbumFlag(node.Id, node.AlbumType, true, flagged);
        // A folder that can't be flagged is logged and the loop goes on; the account itself is
        // already saved, so SaveFTPAccount still returns true.
        if (flagged.Result != 0)
            qCWarning(lcCore) << "FTP folder not made a web album:" << flagged.Error.ErrorMessage;
    }
}

bool TdmOnlineStorageWizard::SaveFTPAccount() {
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage)
        return false;
    TVeySaveFTPAccountRec record;
    record.Account = {Account.Id,         Account.Name,     Account.Username,
                      Account.Password,   Account.HostName, Account.Port,
                      Account.RemotePath, Account.URL,      Account.UsePassive};
    // The folders come from the rows of the last successful listing. The current folder is stored
    // under the fixed default name and flagged, and its real path travels in Account.RemotePath;
    // the others keep their names.
    for (int row = 0; row < cdsFTPDirList.RecordCount(); ++row) {
        const bool current =
            cdsFTPDirList.ValueAt(row, cdsFTPDirList.FieldIndex(QStringLiteral("Type"))).toInt() ==
            0;
        const QString name =
            cdsFTPDirList.ValueAt(row, cdsFTPDirList.FieldIndex(QStringLiteral("DirName")))
                .toString();
        record.Folders.append(
            {current ? QString::fromLatin1(kVeyDefaultFTPFolder) : name, current});
    }
    if (cdsFTPDirList.Locate(QStringLiteral("Type"), 0)) {
        cdsFTPDirList.Edit();
        cdsFTPDirList.SetFieldValue(QStringLiteral("DisplayName"), kDefaultFolderDisplay);
        cdsFTPDirList.Post();
    }
    TJovExecResultRec result;
    storage->SaveFTPAccount(record, result);
    // On failure the method leaves before Account.Id and the account list are touched, so the user
    // can try again with the same entries.
    if (result.Result != 0) {
        qCWarning(lcCore) << "FTP account not saved:" << result.Error.ErrorMessage;
        return false;
    }
    // Worked out before Account.Id takes the value from the saved record. Locate also puts the
    // cursor on the old row, which the Delete below relies on, so nothing in between may move this
    // cursor.
    const bool existed =
        Account.Id != 0 && cdsFTPAccountList.Locate(QStringLiteral("Id"), Account.Id);
    Account.Id = record.Account.Id;
    record.Account.Id = Account.Id;
    // Applies only to accounts that were not in the list, so saving an existing one again doesn't
    // change its web album flags.
    if (!existed)
        ServeAsWebAlbum(*storage, Account.Id);
    // An edited account is replaced, not updated in place: the old row goes and a fresh one is
    // appended, which keeps a single row for each Id.
    if (existed)
        cdsFTPAccountList.Delete();
    AppendAccount(cdsFTPAccountList, record.Account);
    return true;
}

// Pages

TJovPageInfoRec TdmOnlineStorageWizard::Page(int index, const char* title,
                                             const char* description) const {
    // Starts with Back, Next and Cancel enabled; the page methods then change only what differs,
    // so a change here reaches every page.
    TJovPageInfoRec info;
    info.PageIndex = index;
    info.Title = QString::fromLatin1(title);
    info.Description = QString::fromLatin1(description);
    info.Back = {true, 1, QString(), true};
    info.Next = {true, 1, QString(), true};
    info.Cancel = {true, 2, QString(), true};
    return info;
}

TJovPageInfoRec TdmOnlineStorageWizard::GetStartPageInfo() const {
    TJovPageInfoRec info =
        Page(0, "Online Storage Setup", "Configure storage for various media files to be uploaded");
    info.Back.Enabled = false;
    info.Cancel.CaptionKind = 1;
    return info;
}

TJovPageInfoRec TdmOnlineStorageWizard::GetRequestingServicePageInfo() const {
    TJovPageInfoRec info = Page(1, "Requesting Service", "Connecting to server...");
    // Neither direction is open while a request runs; Cancel stays enabled as the way to stop it.
    info.Back.Enabled = false;
    info.Next.Enabled = false;
    return info;
}

TJovPageInfoRec TdmOnlineStorageWizard::GetFTPAccountSetupPageInfo() const {
    TJovPageInfoRec info = Page(2, "FTP Account Setup", "Add, configure or remove FTP account");
    // Back is off here in mode 1, and on the server settings page in modes 2 and 3.
    info.Back.Enabled = WizardMode != 1;
    return info;
}

TJovPageInfoRec TdmOnlineStorageWizard::GetFTPServerSettingsPageInfo() const {
    TJovPageInfoRec info = Page(3, "FTP Server Settings", "Specify FTP server information");
    info.Back.Enabled = WizardMode != 2 && WizardMode != 3;
    return info;
}

TJovPageInfoRec TdmOnlineStorageWizard::GetFTPAccountPropertiesPageInfo() const {
    return Page(4, "FTP Account Properties",
                "Specify FTP account details such as login credentials");
}

TJovPageInfoRec TdmOnlineStorageWizard::GetExistingFTPAccountsPageInfo() const {
    return Page(5, "Existing FTP Accounts", "Choose an account for configuration");
}

TJovPageInfoRec TdmOnlineStorageWizard::GetRemoveFTPAccountsPageInfo() const {
    // Has the same index as the page of existing accounts, so the index alone doesn't tell the two
    // apart; the title and the buttons do.
    TJovPageInfoRec info = Page(5, "Remove FTP Accounts", "Only local accounts will be removed");
    info.Next.Enabled = false;
    info.Cancel.CaptionKind = 1;
    return info;
}

TJovPageInfoRec TdmOnlineStorageWizard::GetFTPStorageFoldersPageInfo() const {
    return Page(6, "FTP Storage Folders", "Specify the default folder for storage of files");
}

TJovPageInfoRec TdmOnlineStorageWizard::GetWebURLPageInfo() const {
    return Page(7, "Web URL", "Map the web URL to the default FTP storage folder");
}

TJovPageInfoRec TdmOnlineStorageWizard::GetSetupCompletePageInfo() const {
    TJovPageInfoRec info =
        Page(8, "Setup Complete", "Your FTP account has been successfully set up");
    // With Back and Cancel off, Next is the only way on from this page, and it gets a caption kind
    // of its own.
    info.Back.Enabled = false;
    info.Next.CaptionKind = 2;
    info.Cancel.Enabled = false;
    return info;
}

TJovPageInfoRec TdmOnlineStorageWizard::GetBlogServerStoragePageInfo() const {
    TJovPageInfoRec info =
        Page(9, "Blog Server Storage", "Find out which blog accounts support blog server storage.");
    // Nothing follows this page, so it is left through Back or Cancel.
    info.Next.Enabled = false;
    info.Cancel.CaptionKind = 1;
    return info;
}

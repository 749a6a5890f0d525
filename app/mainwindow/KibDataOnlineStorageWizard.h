#pragma once

#include "DataSet.h"
#include "JovForms.h"
#include "KibRoTaskPhotoServices.h"
#include "MessageWindow.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

struct IKibRoTaskError;
struct ILannixOnlineStorage;
struct TVeyRoTaskGetFTPDirCompeleteRec;

// The listing result that the module's window takes from the worker.
constexpr UINT WM_KIB_FTPDIR_RESULT = 3338;

// The FTP account that the online-storage wizard edits.
struct TVeyUIFTPInfoRec {
    int32_t Id = 0;
    QString Name;
    QString HostName;
    int32_t Port = 21;
    QString Username;
    QString Password;
    QString RemotePath = QStringLiteral("/");
    QString URL;
    bool UsePassive = true;
};

// The program's FTP requests: the network task manager's, unless a test
// set others. Nil while neither exists.
void SetKibOnlineStorageTasks(IKibOnlineStorageTasks* tasks);
[[nodiscard]] IKibOnlineStorageTasks* KibOnlineStorageTasks();

// Error kinds of OnError.
namespace KibOnlineStorageError {
inline constexpr uint8_t ListingFailed = 0;
inline constexpr uint8_t HostNotReached = 1;
inline constexpr uint8_t LoginFailed = 2;
inline constexpr uint8_t ConnectionFailed = 3;
inline constexpr uint8_t VerifyFailed = 4;
inline constexpr uint8_t VerifyRefused = 5;
inline constexpr uint8_t VerifyRefusedOther = 6;
inline constexpr uint8_t VerifyCancelled = 8;
}  // namespace KibOnlineStorageError

// The online-storage wizard's data: the account being edited, the stored
// accounts, the FTP folder listing, the page records and the checks.
class TdmOnlineStorageWizard {
public:
    // tasks: nil takes the program's.
    explicit TdmOnlineStorageWizard(IKibOnlineStorageTasks* tasks = nullptr);
    ~TdmOnlineStorageWizard();
    TdmOnlineStorageWizard(const TdmOnlineStorageWizard&) = delete;
    TdmOnlineStorageWizard& operator=(const TdmOnlineStorageWizard&) = delete;

    // Trims host; without a scheme it becomes "ftp://" + host.
    [[nodiscard]] static bool ValidateHost(QString& host, bool& secure, QString& message);
    [[nodiscard]] static bool ValidateWebURL(QString& url, QString& message);
    // otherNames: the names of the other stored accounts.
    [[nodiscard]] static bool ValidateAccountName(const QString& name,
                                                  const QStringList& otherNames, QString& message);
    // Against the stored accounts; the edited one may keep its own name.
    [[nodiscard]] bool ValidateAccountName(const QString& name, QString& message);
    [[nodiscard]] static bool ValidateUsername(const QString& text, QString& message);
    [[nodiscard]] static bool ValidatePassword(const QString& text, QString& message);

    // The folder above folder; "/" stays "/".
    [[nodiscard]] static QString ParentPath(const QString& folder);
    // The folder a double click on a row opens: a sub-folder's name below
    // the current folder, or the current folder's parent.
    [[nodiscard]] static QString FolderTarget(const QString& remotePath, const QString& dirName,
                                              bool currentFolderRow);
    [[nodiscard]] static QString FullFTPPath(const QString& hostName, const QString& remotePath);
    [[nodiscard]] QString FullFTPPath() const {
        return FullFTPPath(Account.HostName, Account.RemotePath);
    }

    static void GetDefaultAccount(TVeyUIFTPInfoRec& account) { account = TVeyUIFTPInfoRec(); }
    void SetName(const QString& value) { Account.Name = value; }
    void SetHostName(const QString& value) { Account.HostName = value; }
    void SetPort(int32_t value) { Account.Port = value; }
    void SetUsername(const QString& value) { Account.Username = value; }
    void SetPassword(const QString& value) { Account.Password = value; }
    void SetURL(const QString& value) { Account.URL = value; }
    void SetUsePassive(bool value) { Account.UsePassive = value; }
    [[nodiscard]] int32_t GetFTPAccountId() const { return Account.Id; }
    [[nodiscard]] bool IsEditingAccount() const { return Account.Id != 0; }
    [[nodiscard]] bool IsNewAccountSaved() const { return AddingAccount && Account.Id != 0; }
    [[nodiscard]] bool IsAccountSaved() const { return IsNewAccountSaved(); }

    // Stored accounts.
    void LoadFTPAccounts();
    void LoadAll() { LoadFTPAccounts(); }
    [[nodiscard]] int32_t GetFocusedAccountId();
    [[nodiscard]] QString GetFocusedAccountName();
    TVeyUIFTPInfoRec GetFocusedFTPAccount();
    bool FocusFTPAccount(int32_t id);
    [[nodiscard]] bool HasFTPAccounts() const { return !cdsFTPAccountList.IsEmpty(); }
    bool DeleteFocusedFTPAccount();
    bool SaveFTPAccount();

    // FTP folders.
    void RequestFolderList();
    // Asks the server whether it offers TLS first: HostName becomes "ftps://"
    // or "ftp://" by the answer (OnHostNameChanged), then the folders are
    // listed. Without a way to ask, lists at once.
    void RequestTLSProbeAndFolderList();
    void CancelFolderList();
    void ResetRemotePath() { Account.RemotePath = QStringLiteral("/"); }
    // The display's current row.
    bool OpenFolder();
    bool GoUp();
    [[nodiscard]] bool IsAtRoot() const { return Account.RemotePath == QStringLiteral("/"); }

    // Web URL.
    void VerifyWebURL();
    void CancelVerification();

    [[nodiscard]] static bool ShowUnavailableBlogAccounts() { return true; }

    // Pages.
    [[nodiscard]] TJovPageInfoRec GetStartPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetRequestingServicePageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetFTPAccountSetupPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetFTPServerSettingsPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetFTPAccountPropertiesPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetExistingFTPAccountsPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetRemoveFTPAccountsPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetFTPStorageFoldersPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetWebURLPageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetSetupCompletePageInfo() const;
    [[nodiscard]] TJovPageInfoRec GetBlogServerStoragePageInfo() const;

    [[nodiscard]] HWND Handle() const { return window_->Handle(); }

    std::function<void(uint8_t kind, const QString& text)> OnError;
    std::function<void(const QString& text)> OnProgress;
    std::function<void(const QString& fullPath)> OnRemotePathChanged;
    std::function<void()> OnWebURLVerified;
    std::function<void(const TJovPageInfoRec& info)> OnShowPage;
    std::function<void(const QString& hostName)> OnHostNameChanged;
    // Shows a listing error that has no kind of its own; the details window
    // unless set.
    std::function<void(IKibRoTaskError& error)> ShowErrorDetails;

    TVeyUIFTPInfoRec Account;
    uint8_t WizardMode = 0;
    bool AddingAccount = false;
    bool VerifyCancelled = false;
    uint8_t BusyState = 0;
    QString FolderTaskKey;

    TClientDataSet cdsFTPAccountList{QStringLiteral("cdsFTPAccountList")};
    TClientDataSet cdsFTPAccountListDisplay{QStringLiteral("cdsFTPAccountListDisplay")};
    TClientDataSet cdsFTPDirList{QStringLiteral("cdsFTPDirList")};
    TClientDataSet cdsFTPDirListDisplay{QStringLiteral("cdsFTPDirListDisplay")};
    TClientDataSet cdsBlogServerList{QStringLiteral("cdsBlogServerList")};
    TClientDataSet cdsBlogServerListDisplay{QStringLiteral("cdsBlogServerListDisplay")};

private:
    static void ServeAsWebAlbum(ILannixOnlineStorage& storage, int32_t accountId);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void DirectoriesComplete(const TVeyRoTaskGetFTPDirCompeleteRec& result);
    void TLSProbed(uint8_t code);
    void SetRemotePath(const QString& path);
    void ConnectState(bool connected);
    void VerifyFailed(uint8_t kind, const QString& text);
    void Error(uint8_t kind, const QString& text);
    void Progress(const QString& text);
    bool MoveTo(const QString& target);
    [[nodiscard]] TJovPageInfoRec Page(int index, const char* title, const char* description) const;

    IKibOnlineStorageTasks* tasks_;
    std::unique_ptr<TMessageWindow> window_;
    bool closing_ = false;
    bool listing_ = false;
    QString probeKey_;  // of the TLS probe that runs, else empty
};

// The host without its scheme, as "ftps://" (TLS) or "ftp://" gives it.
[[nodiscard]] QString KibFTPHostWithScheme(const QString& hostName, bool tls);
[[nodiscard]] bool KibFTPHostUsesTLS(const QString& hostName);

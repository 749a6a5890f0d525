#pragma once

#include "JovForms.h"
#include "LannixOnlineStorageIntf.h"
#include "VeyBlogManagerRecords.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TKibRoTaskPhotoAccounts;
class TKibRoTaskPhotoBackup;
struct TKibRoTaskStartAuthorizeResultRec;
struct TVeyRoTaskAccountAuthorizeCompleteRec;
struct TVeyRoTaskGetAlbumCompleteRec;

// "Web Album Account Setup": accounts on photo services, their albums and
// groups, and the backup of the photos already shared in them.
class TfrmKibWizardFTPAccountSetup : public TfrmJovWizard {
public:
    explicit TfrmKibWizardFTPAccountSetup(QWidget* parent = nullptr);
    ~TfrmKibWizardFTPAccountSetup() override;

    // Mode 0 adds an account, 1 starts at the choice of add, configure or
    // remove, 2 configures and 3 refreshes the account id (kind 3). The
    // modal result: 1 OK.
    int Execute(uint8_t mode, int32_t id = 0, uint8_t kind = 0);
    // The first page of the mode, without waiting.
    void Start(uint8_t mode, int32_t id = 0, uint8_t kind = 0);
    // A new account was stored.
    [[nodiscard]] bool GetAccountSaved() const;
    void CancelCurrentTask();
    void acCancelExecute();

    // How the browser authorization page is opened; the default shell-opens it.
    static void SetAddressOpener(std::function<void(const QString& address)> opener);

    [[nodiscard]] int32_t AccountId() const { return accountId_; }
    [[nodiscard]] QString TaskKey() const { return taskKey_; }

    QRadioButton* rbAddAccount = nullptr;
    QRadioButton* rbConfigureAccount = nullptr;
    QRadioButton* rbRemoveAccount = nullptr;
    QTreeWidget* lstAccounts = nullptr;
    QTreeWidget* lstProviders = nullptr;
    QLineEdit* edtAccountName = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QWidget* pnlCredentials = nullptr;
    QPushButton* btnProxySettings = nullptr;
    QLabel* lblAuthorization = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* pbProgress = nullptr;
    QProgressBar* aniProgress = nullptr;
    QTreeWidget* lstAlbums = nullptr;
    QPushButton* btnRefresh = nullptr;
    QRadioButton* rbConfigureProperties = nullptr;
    QRadioButton* rbRefreshAccount = nullptr;

    enum : int {
        cxtsSelectPhotoSharingSetup,
        cxtsSelectPhotoShareAccount,
        cxtsPhotoServiceType,
        cxtsPhotoServiceInfo,
        cxtsAuthorization,
        cxtsCompleteAuthorize,
        cxtsProcessing,
        cxtsPhotoAlbumList,
        cxtsPhotoServiceConfigureType,
        cxtsVerifySuccess,
        cxtsBackupPhotoSkipOrNext
    };

protected:
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void BuildPages();
    void AttachEvents();
    void FillProviders();
    void FillAccounts();
    void FillAlbums();
    void ShowPage(int page);
    void ShowStart();
    void ShowAccounts(bool removing);
    void ShowProviders();
    void ShowInfo(QWidget* focus = nullptr);
    void ShowProcessing(const QString& status);
    void ShowAlbumList();
    [[nodiscard]] bool Validate();
    void AfterValidation();
    void RequestToken();
    void RequestAlbums(uint8_t method, const QString& token, const QString& userName,
                       const QString& password, const QString& userId);
    void Refresh();
    void StartBackup();
    void ReportBackupFailures();
    void LoadAccount(int32_t id);
    [[nodiscard]] int32_t FocusedProviderId() const;
    [[nodiscard]] uint8_t FocusedProviderMethod() const;
    [[nodiscard]] TVeyPhotoServiceAccountRec AccountFromForm() const;
    [[nodiscard]] bool StoreAccount(bool updateOnly, TVeyPhotoServiceAccountRec& account);
    void RemoveFocusedAccount();
    void TaskEvent(int code, LPARAM record);
    void StartAuthorized(const TKibRoTaskStartAuthorizeResultRec& result);
    void Authorized(const TVeyRoTaskAccountAuthorizeCompleteRec& result);
    void Verified(bool verified);
    void AlbumsArrived(const TVeyRoTaskGetAlbumCompleteRec& result);
    void SetCancelKind(uint8_t kind);
    static void Pause(int ms);

    std::unique_ptr<TKibRoTaskPhotoAccounts> tasks_;
    std::unique_ptr<TKibRoTaskPhotoBackup> backup_;
    std::recursive_mutex eventLock_;  // the task-event handler's critical section
    uint8_t mode_ = 0;
    bool newAccount_ = false;
    bool removing_ = false;
    bool refreshing_ = false;
    int32_t accountId_ = 0;
    uint8_t method_ = 0;
    QString token_;
    QString userId_;
    QString taskKey_;
    uint8_t cancelKind_ = 2;
    int albumCounter_ = 0;
    QString albumHeading_;
    // What the account's backup could not download: "name: reason" lines.
    QStringList backupFailures_;
    QList<TVeySelectedAlbumRec> selectedAlbums_;
};

// The main functions' web album account command and its question.
void InstallKibWebAlbumAccountWizard();

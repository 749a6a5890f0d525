#pragma once

#include "JovForms.h"

#include <memory>

class IKibOnlineStorageTasks;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TdmOnlineStorageWizard;

// "Online Storage Setup": an FTP account whose default folder the web
// reaches through a mapped URL, or the blog accounts' own media storage.
class TfrmKibWizardOnlineStorage : public TfrmJovWizard {
public:
    // tasks: the FTP requests; nil takes the program's.
    explicit TfrmKibWizardOnlineStorage(IKibOnlineStorageTasks* tasks = nullptr,
                                        QWidget* parent = nullptr);
    ~TfrmKibWizardOnlineStorage() override;

    // From the first page; true when an account was set up.
    bool ExecuteNew();
    // On the FTP-account page.
    bool ExecuteFtp();
    // Shows the first page (or the FTP-account page) without waiting.
    void Start(bool ftpPage);

    [[nodiscard]] TdmOnlineStorageWizard& Data() const { return *data_; }

    void acCancelExecute();

    QRadioButton* rbFTPStorage = nullptr;
    QRadioButton* rbBlogStorage = nullptr;
    QLabel* lblProgress = nullptr;
    QRadioButton* rbAddAccount = nullptr;
    QRadioButton* rbConfigureAccount = nullptr;
    QRadioButton* rbRemoveAccount = nullptr;
    QLineEdit* edtHostName = nullptr;
    QSpinBox* edtPort = nullptr;
    QCheckBox* chkPassive = nullptr;
    QLineEdit* edtAccountName = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLineEdit* edtPassword = nullptr;
    QListWidget* lstAccounts = nullptr;
    QPushButton* btnRemove = nullptr;
    QLabel* lblRemotePath = nullptr;
    QListWidget* lstFolders = nullptr;
    QPushButton* btnGoUp = nullptr;
    QLineEdit* edtWebURL = nullptr;
    QLabel* lblComplete = nullptr;
    QCheckBox* chkShowUnavailable = nullptr;

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    enum : int {
        kStart,
        kRequesting,
        kAccountSetup,
        kServerSettings,
        kAccountProperties,
        kExistingAccounts,
        kStorageFolders,
        kWebURL,
        kComplete,
        kBlogStorage
    };

    void Show(const TJovPageInfoRec& info);
    void ShowAccountSetup();
    void ShowExistingAccounts(bool removing);
    void ShowRequesting(const QString& progress);
    void ShowFolders();
    void FillAccounts();
    void FillFolders();
    void LoadAccountPages();
    void OpenFolderRow(int row);
    void RemoveFocusedAccount();
    void Error(uint8_t kind, const QString& text);
    void Verified();
    [[nodiscard]] bool FocusAccountRow();

    std::unique_ptr<TdmOnlineStorageWizard> data_;
    bool removing_ = false;
    bool listed_ = false;
    int pageBeforeRequest_ = kAccountProperties;
};

// The online-storage command of the main functions.
void InstallKibOnlineStorageWizard();

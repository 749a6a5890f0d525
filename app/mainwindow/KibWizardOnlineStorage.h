#pragma once

#include "JovForms.h"

#include <memory>

class IKibOnlineStorageTasks;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TClientDataSet;
class TdmOnlineStorageWizard;
class TframSelectBlogListTree;

// "Online Storage Setup": an FTP account whose default folder the web
// reaches through a mapped URL, or the blog accounts' own media storage.
class TfrmKibWizardOnlineStorage : public TfrmJovWizard {
public:
    // tasks: the FTP requests; nil takes the program's.
    explicit TfrmKibWizardOnlineStorage(IKibOnlineStorageTasks* tasks = nullptr,
                                        QWidget* parent = nullptr);
    ~TfrmKibWizardOnlineStorage() override;

    // From the first page; true when the wizard closed with OK.
    bool Execute();
    // The photo module's older name for Execute.
    bool ExecuteNew() { return Execute(); }
    // The stored account id from its server page on.
    bool EditFTPAccount(int32_t id);
    // A new account from its server page on.
    bool NewFTPAccount();
    // After the wizard closed too: a new account was stored.
    [[nodiscard]] bool GetAccountSaved() const;

    // The entry points' first pages, without waiting.
    void StartExecute();
    void StartEditFTPAccount(int32_t id);
    void StartNewFTPAccount();

    [[nodiscard]] TdmOnlineStorageWizard& Data() const { return *data_; }

    void acCancelExecute();

    QRadioButton* rbFTPStorage = nullptr;
    QRadioButton* rbBlogStorage = nullptr;
    QProgressBar* aniProgress = nullptr;
    QLabel* lblProgress = nullptr;
    QRadioButton* rbAddAccount = nullptr;
    QRadioButton* rbConfigureAccount = nullptr;
    QRadioButton* rbRemoveAccount = nullptr;
    QLineEdit* edtHostName = nullptr;
    QSpinBox* edtPort = nullptr;
    QCheckBox* chkPassive = nullptr;
    // Items: kSecurityAuto (a new storage: TLS when the server offers it),
    // kSecurityTLS, kSecurityPlain.
    QComboBox* cbSecurity = nullptr;
    QLabel* lblPlainWarning = nullptr;
    QLineEdit* edtCertificate = nullptr;
    QPushButton* btnCertificate = nullptr;
    enum : int { kSecurityAuto, kSecurityTLS, kSecurityPlain };
    QLineEdit* edtAccountName = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLineEdit* edtPassword = nullptr;
    QTreeWidget* lstAccounts = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnProxySettings = nullptr;
    QLineEdit* edtCurrentFolder = nullptr;
    QTreeWidget* lstFolders = nullptr;
    QPushButton* btnGoUp = nullptr;
    QLineEdit* edtWebURL = nullptr;
    QLineEdit* edtFTPPath = nullptr;
    QPushButton* btnVerifyWebURL = nullptr;
    QTreeWidget* lstResultFolders = nullptr;
    QLabel* lblNoBlogAccount = nullptr;
    TframSelectBlogListTree* fraBlogTree = nullptr;
    QCheckBox* chkShowUnavailable = nullptr;

protected:
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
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
    void ShowServerSettings();
    void SecurityChanged(int index);
    [[nodiscard]] bool TakeServerSettings();
    [[nodiscard]] bool StoreCertificate(const QString& host, int32_t port);
    [[nodiscard]] bool OpenHighlightedFolder();
    void GoToWebURL();
    void ShowAccountProperties();
    void ShowWebURL();
    void ShowResult();
    void ShowBlogStorage();
    void UpdateBlogPanel();
    void SetupBlogAccount();
    void StartFolderListing();
    [[nodiscard]] bool CheckWebURL();
    void StartVerification();
    void SaveAccount();
    void ConfigureFocusedAccount();
    void ShowAccountSetup();
    void ShowExistingAccounts(bool removing);
    void ShowRequesting(const QString& progress);
    void ShowFolders();
    void FillAccounts();
    static void FillFolders(QTreeWidget& tree, TClientDataSet& folders);
    void LoadAccountPages();
    void OpenFolderRow(int row);
    void RemoveFocusedAccount();
    void Error(uint8_t kind, const QString& text);
    void Verified();
    [[nodiscard]] bool FocusAccountRow();

    std::unique_ptr<TdmOnlineStorageWizard> data_;
    bool removing_ = false;
    // A folder chosen with one click is listed first; then the wizard goes on.
    bool advanceAfterListing_ = false;
    // The host as the account was loaded: a change to plain FTP is told.
    QString loadedHost_;
};

// The online-storage command of the main functions.
void InstallKibOnlineStorageWizard();

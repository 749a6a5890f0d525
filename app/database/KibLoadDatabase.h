#pragma once

#include "JovForms.h"
#include "KibDatabaseBackup.h"
#include "KibLoadDatabaseFlow.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMovie;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class IKibWebDiaryTasks;
class TJovFileDataUtilsLogin;
class TKibLoadDatabaseStore;
class TKibWebDiaryPages;
struct TJovBlogAccountInfoRec;

// The window between the splash and the main window: opens, creates, backs
// up and restores journals.
class TfrmLoadDatabase : public TfrmJovDialog, public TKibLoadDatabaseUi {
public:
    enum class TAutoAction { None, CreateDefault, Open, ShowResult };
    enum class TMode { Normal, BackingUp, Aborting };
    enum TPage {
        pgOpen,
        pgCreate,
        pgProgress,
        pgPasswordOption,
        pgImport,
        pgBackup,
        pgRestore,
        pgRestoreDone
    };

    explicit TfrmLoadDatabase(TKibLoadDatabaseStore& store, QWidget* parent = nullptr);
    ~TfrmLoadDatabase() override;

    void SetPostOpenCallback(std::function<void()> callback);
    void SetSignedInCallback(std::function<void()> callback);
    // 1 signed in without showing the window; otherwise the modal result.
    int Execute(const QStringList& arguments);
    // The web-diary sign-in mode on the account: its sign-in page, or the
    // choice of a new or an existing one when it has no id. 1 when signed
    // in, the account then as the service confirmed it.
    int ExecuteWebDiarySignIn(TJovBlogAccountInfoRec& account, IKibWebDiaryTasks& tasks);

    // The UI of the flow.
    [[nodiscard]] bool IsShown() const override { return isVisible(); }
    void ShowError(const QString& text) override;
    void ShowWarning(const QString& text) override;
    void ShowInfo(const QString& text) override;
    [[nodiscard]] bool AskYesNo(const QString& text) override;
    [[nodiscard]] uint8_t AskUpgrade(const QString& path) override;
    void ShowProgress(int position, int maximum, const QString& text) override;
    void SetBusy(bool busy) override { busy_ = busy; }

    // Pages and navigation.
    void ShowOpenPage();
    void ShowCreatePage(const QString& path);
    void ShowPasswordPage(bool selectNoPassword);
    void ShowImportPage();
    void ShowBackupPage(bool rememberPage);
    void ShowRestorePage(bool rememberPage);
    void ShowProgressPage(bool withBar);
    void NextStep();
    void PreviousStep();
    void EnableInput(bool enabled, bool closeEnabled);
    void ListDatabase(const QString& path, bool alsoForBackup);
    void ListBackupFile(const QString& file, bool remember);
    void ProbeDatabase(const QString& path, TJovDBOpenResultRec& result);
    void SignIn(bool upgradeWithoutAsking);
    void ShowOpenResult(const TJovDBOpenResultRec& result);
    void StartBackup(const TKibBackupDatabaseSettingRec& request);
    void BackupBeforeUpgrade(const QString& path);
    void CreateDatabase();
    void FinishLoading();
    void ResetCreatePages();

    [[nodiscard]] TPage ActivePage() const;
    [[nodiscard]] QString SelectedDatabase() const;
    [[nodiscard]] const TJovDBOpenResultRec& LastOpenResult() const { return lastResult_; }
    [[nodiscard]] TKibLoadDatabaseFlow& Flow() { return *flow_; }
    [[nodiscard]] QStackedWidget* Pages() const { return pages_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TRecentRow {
        QString Name;
        QString Path;
    };

    void BuildOpenPage(QWidget* page);
    void BuildCreatePage(QWidget* page);
    void BuildProgressPage(QWidget* page);
    void BuildHeader();
    [[nodiscard]] QMovie* Movie();
    void BuildPasswordPage(QWidget* page);
    void BuildImportPage(QWidget* page);
    void BuildBackupPage(QWidget* page);
    void BuildRestorePage(QWidget* page);
    void BuildRestoreDonePage(QWidget* page);
    void BuildButtons();
    void FormCreate();

    void SetNextKind(int kind);
    void SetCloseKind(int kind);
    void SetEntryButtons(bool shown, bool forExisting);
    void SetPage(TPage page);
    void FocusForActivePage();
    void LayOutOpenPage(bool isProtected, bool exists, const QString& path);
    void FillRecentCombo();
    void FillBackupSources();
    void FillRecentBackups();
    void FillRecentBackupCombo();
    [[nodiscard]] QString SelectedBackup() const;
    void ListBackupSource(const QString& path);
    void SelectDatabase(const QString& path);
    void ReturnFromBackupPages();
    void RevealRestored();
    void FitToScreen();
    // False when a box of the window is up already (then nothing is shown).
    [[nodiscard]] bool BeginMessage(const QString& text);
    struct TMessageShown {
        TfrmLoadDatabase& Window;
        ~TMessageShown() { Window.messageShown_ = false; }
    };
    void ProposeBackupFile();

    void tmAutoCreateDBTimer();
    void btnBrowseDBClick();
    void cxextlcbRecentDatabasePropertiesChange();
    void cxchkRememberPasswordPropertiesChange();
    void cxchkSignInPageAutoSignInPropertiesChange();
    void acCloseExecute();
    void acNewExecute();
    void btnOpenExistingClick();
    void RemoveSelectedRecent();
    void cxbtnBrowseDBLocationClick();
    void BackupFinished(TKibBackupOutcome outcome, const QString& result, const QString& error);
    void RestoreNext();
    void RestoreDoneNext();
    QString BrowseJournal();

    class TWebDiaryHost;
    // Next, Back and Close of the web-diary pages while they are shown.
    [[nodiscard]] bool WebDiaryStep(int step);

    TKibLoadDatabaseStore& store_;
    std::unique_ptr<TWebDiaryHost> webDiaryHost_;
    std::unique_ptr<TKibWebDiaryPages> webDiary_;
    std::unique_ptr<TJovFileDataUtilsLogin> login_;
    std::unique_ptr<TKibLoadDatabaseFlow> flow_;
    std::unique_ptr<TKibDatabaseBackup> backup_;
    std::function<void()> postOpen_;
    TJovDBOpenResultRec lastResult_;
    TStartupParamRec startup_;
    TAutoAction autoAction_ = TAutoAction::None;
    TMode mode_ = TMode::Normal;
    TPage returnPage_ = pgOpen;
    QString returnDatabase_;
    TJovDBOpenResultRec pendingResult_;
    bool upgradeAfterBackup_ = false;
    bool messageShown_ = false;
    QString pathToCreate_;
    QString defaultPathToCreate_;
    bool cameThroughCreate_ = false;
    bool automaticCreation_ = false;
    bool busy_ = false;
    bool restoring_ = false;
    bool probing_ = false;
    int nextKind_ = 0;
    int closeKind_ = 0;
    int passwordTag_ = 1;  // 1 typed, 0 remembered (enciphered), 2 command line
    std::vector<TRecentRow> recent_;
    std::vector<TRecentRow> backupSources_;
    QStringList recentBackups_;

    QStackedWidget* pages_ = nullptr;
    QTimer* tmAutoCreateDB_ = nullptr;
    // open page
    QComboBox* recentDatabase_ = nullptr;
    QPushButton* browseDB_ = nullptr;
    QPushButton* removeRecent_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* rememberPassword_ = nullptr;
    QCheckBox* autoSignIn_ = nullptr;
    QLabel* warningIcon_ = nullptr;
    QLabel* notExist_ = nullptr;
    QLabel* notProtectedIcon_ = nullptr;
    QLabel* notProtected_ = nullptr;
    QComboBox* startupMode_ = nullptr;
    // create page
    QLineEdit* location_ = nullptr;
    QLineEdit* name_ = nullptr;
    // password page
    QRadioButton* noPassword_ = nullptr;
    QRadioButton* passwordProtect_ = nullptr;
    QLabel* newPasswordLabel_ = nullptr;
    QLabel* confirmLabel_ = nullptr;
    QLineEdit* newPassword_ = nullptr;
    QLineEdit* confirmPassword_ = nullptr;
    QCheckBox* createRemember_ = nullptr;
    QCheckBox* createAutoSignIn_ = nullptr;
    // import page
    QRadioButton* wantImport_ = nullptr;
    QRadioButton* notNow_ = nullptr;
    // progress page
    QLabel* animation_ = nullptr;
    QMovie* movie_ = nullptr;  // Movie() reads it
    QWidget* header_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* status_ = nullptr;
    // backup and restore pages
    QComboBox* backupDatabase_ = nullptr;
    QLineEdit* backupFile_ = nullptr;
    QComboBox* recentBackup_ = nullptr;
    QLineEdit* restoreFolder_ = nullptr;
    QLabel* restoredPath_ = nullptr;
    QCheckBox* signInRestored_ = nullptr;
    QString restoredFile_;
    // buttons
    QPushButton* createNew_ = nullptr;
    QPushButton* entryMenuButton_ = nullptr;
    QPushButton* openExisting_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Runs the window at start-up with the post-open callback; 1 when a journal
// is open and signed in.
int ShowLoadDatabase(std::function<void()> callback, std::function<void()> signedIn = {});
// The window in its web-diary sign-in mode over the active form, freed
// afterwards; 1 when the user signed in.
int ShowWebDiarySignIn(TJovBlogAccountInfoRec& account, IKibWebDiaryTasks& tasks);
// The window while it runs, nil otherwise.
[[nodiscard]] TfrmLoadDatabase* frmLoadDatabase();

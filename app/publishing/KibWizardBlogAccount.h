#pragma once

// The modal wizard through which the user adds a blog account. Every
// request goes through the network task manager (IKibAccountWizardTasks);
// every answer comes back as a task event (message 3343), handled on the UI
// thread under the wizard's lock, one at a time: an event that arrives
// while one is handled (the handler waits in a message box) or while a
// progress text pauses is queued and handled after it, in order.

#include "JovForms.h"
#include "KibDataCreateBlogAccount.h"
#include "KibWizardBlogAccountTasks.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class TDataSetModel;
class QTimer;
class TframCustomBlogServer;
class TframCustomBSP;
class TframSelectBlogListTree;
class TVeyBlogListDataController;
class IKibWebDiaryTasks;
struct TKibWebDiarySignUpCompleteRec;
struct TKibWebDiaryUserInfoCompleteRec;
struct TKibWebDiaryCreateBlogCompleteRec;
struct TKibWebDiaryBlogListCompleteRec;

class TfrmKibWizardBlogAccount : public TfrmJovWizard {
public:
    explicit TfrmKibWizardBlogAccount(IKibAccountWizardTasks& tasks, QWidget* parent = nullptr);
    ~TfrmKibWizardBlogAccount() override;

    // Mode 0 add, 1 manage, 2 configure, 3 refresh, 5 refresh one blog's
    // template; the modal result (1 OK, 2 cancel, 0 refused).
    int Execute(uint8_t mode, int32_t accountId = 0, int32_t blogId = 0);
    // The preparation of Execute without the modal run: the first page of
    // the mode shows, or 0 when the mode is refused.
    int Prepare(uint8_t mode, int32_t accountId = 0, int32_t blogId = 0);

    [[nodiscard]] bool AccountAdded() const { return accountAdded_; }
    [[nodiscard]] int32_t AccountId() const { return accountId_; }
    std::function<void()> OnAccountSaved;

    // Replaces the authorization window (TfrmKibOAuthWebLogin): true with
    // the verifier when the user authorized. When the window cannot be made
    // the address opens in the web browser and the wizard waits on page 21.
    using TAuthorizationWindow = std::function<bool(QWidget* owner, int32_t hostId,
                                                    const QString& address, QString& verifier)>;
    static void SetAuthorizationWindow(TAuthorizationWindow window);

    // The hosted web-diary service's requests (modes 6 and 7, pages 24 to
    // 30); their answers arrive on the UI thread. Without them, or without
    // the service's address, the web-diary modes are refused.
    void SetWebDiaryTasks(IKibWebDiaryTasks* tasks);
    // Where the blog list is told to refresh (the main window's message
    // window); without it nothing is sent.
    void SetMainMessageWindow(std::function<HWND()> source) {
        mainMessageWindow_ = std::move(source);
    }

    // The wait after a progress text marked as pausing (1000 ms).
    static void SetPauseInterval(int ms);
    // The hosted web-diary service's address; empty: no web-diary account
    // is asked for.
    [[nodiscard]] static QString WebDiaryServiceAddress();

    // Task states: 0 none, 1 succeeded, 2 running, 3 failed, 4 cancelled.
    [[nodiscard]] uint8_t TaskState() const { return taskState_; }
    [[nodiscard]] uint8_t TaskKind() const { return taskKind_; }
    [[nodiscard]] bool Paused() const { return paused_; }
    // Mode 5: the last template download failed.
    [[nodiscard]] bool TemplateFailed() const { return templateFailed_; }
    // Shows the page as message 3337 does.
    void ShowPage(int index);
    void PressCancel();

    // Controls, as the form names them.
    [[nodiscard]] QRadioButton* rbAddNewBlogAccount() const { return rbAdd_; }
    [[nodiscard]] QRadioButton* rbConfigureAccount() const { return rbConfigure_; }
    [[nodiscard]] QRadioButton* rbRemoveAccount() const { return rbRemove_; }
    [[nodiscard]] QRadioButton* cxrb3rdPartyAccount() const { return rbThirdParty_; }
    [[nodiscard]] QRadioButton* cxrbSystemAccount() const { return rbSystem_; }
    [[nodiscard]] QLineEdit* edBlogURL() const { return edBlogURL_; }
    [[nodiscard]] QLineEdit* cxedAccountName() const { return edName_; }
    [[nodiscard]] QLineEdit* cxedUsername() const { return edUser_; }
    [[nodiscard]] QLineEdit* cxedPassword() const { return edPassword_; }
    [[nodiscard]] QCheckBox* cxchkRememberCredentialForNextCreation() const { return remember_; }
    [[nodiscard]] QLineEdit* edEndPoint() const { return edEndPoint_; }
    [[nodiscard]] QSpinBox* cxsedPortNo() const { return edPort_; }
    [[nodiscard]] QLabel* lblAPILinkSampleURL() const { return lblExplanation_; }
    [[nodiscard]] QRadioButton* rbAutoDiscovery() const { return rbAutoDiscovery_; }
    [[nodiscard]] QRadioButton* rbCustom() const { return rbCustom_; }
    [[nodiscard]] QRadioButton* rbCustomServer() const { return rbCustomServer_; }
    [[nodiscard]] QRadioButton* rbCustomBSP() const { return rbCustomBSP_; }
    [[nodiscard]] QLabel* lblProgressDescription() const { return lblProgress_; }
    [[nodiscard]] QLabel* jvllblSpecialHint() const { return lblSpecialHint_; }
    [[nodiscard]] TframCustomBlogServer* ServerFrame() const { return serverFrame_; }
    [[nodiscard]] TframCustomBSP* ProviderFrame() const { return providerFrame_; }
    [[nodiscard]] TframSelectBlogListTree* BlogTree() const { return blogTree_; }
    [[nodiscard]] QTableView* cxgBlogAccount() const { return accountGrid_; }
    [[nodiscard]] QPushButton* btnDeleteAccount() const { return btnDelete_; }
    [[nodiscard]] QPushButton* btnVerifyAccount() const { return btnVerify_; }
    [[nodiscard]] QPushButton* btnProxySettings() const { return btnProxy_; }
    [[nodiscard]] QAction* acGoSetProxy() const { return acGoSetProxy_; }
    [[nodiscard]] QAction* acNewFTPAccount() const { return acNewFTPAccount_; }
    [[nodiscard]] QRadioButton* rbConfigureAccountInfo() const { return rbConfigureInfo_; }
    [[nodiscard]] QRadioButton* rbAssignOnlineStorage() const { return rbAssignStorage_; }
    [[nodiscard]] QRadioButton* rbConfigureBlogList() const { return rbConfigureBlogList_; }
    [[nodiscard]] QRadioButton* rbRefreshBasicInfo() const { return rbRefreshBasic_; }
    [[nodiscard]] QRadioButton* rbRefreshTemplate() const { return rbRefreshTemplate_; }
    [[nodiscard]] QRadioButton* rbBackupBlogs() const { return rbBackupBlogs_; }
    [[nodiscard]] QWidget* cxgbOptions() const { return cxgbOptions_; }
    [[nodiscard]] QCheckBox* cxchkBackupCommentOption() const { return backupComments_; }
    [[nodiscard]] QCheckBox* cxchkBackupAllPage() const { return backupPages_; }
    [[nodiscard]] QProgressBar* ProgressBar() const { return progress_; }
    [[nodiscard]] QRadioButton* cxrbConfigUserAccount() const { return rbConfigUser_; }
    [[nodiscard]] QRadioButton* cxrbConfigWebDiary() const { return rbConfigWebDiary_; }
    [[nodiscard]] QRadioButton* cxrbNewWebDairyAccount() const { return rbNewWebDiaryAccount_; }
    [[nodiscard]] QRadioButton* cxrbUseExistingWebDiaryAccount() const { return rbUseExisting_; }
    [[nodiscard]] QRadioButton* cxrbAddBlog() const { return rbAddBlog_; }
    [[nodiscard]] QRadioButton* cxrbManageBlog() const { return rbManageBlog_; }
    [[nodiscard]] QRadioButton* cxrbRefreshBlog() const { return rbRefreshBlog_; }
    [[nodiscard]] QRadioButton* cxrbPublicBlog() const { return rbPublicBlog_; }
    [[nodiscard]] QRadioButton* cxrbPrivateBlog() const { return rbPrivateBlog_; }
    [[nodiscard]] QLineEdit* cxtedSNSUsername() const { return edSNSUser_; }
    [[nodiscard]] QLineEdit* cxtedSNSPassword() const { return edSNSPassword_; }
    [[nodiscard]] QLineEdit* cxtedSignupUsername() const { return edSignupUser_; }
    [[nodiscard]] QLineEdit* cxtedSignupPassword() const { return edSignupPassword_; }
    [[nodiscard]] QLineEdit* cxtedSignupConfirmPassword() const { return edSignupConfirm_; }
    [[nodiscard]] QLineEdit* cxtedSignupEmail() const { return edSignupEmail_; }
    [[nodiscard]] QLineEdit* cxtedSignupActualName() const { return edSignupActualName_; }
    [[nodiscard]] QLineEdit* cxtedBlogName() const { return edBlogName_; }
    [[nodiscard]] QLineEdit* cxtedBlogTitle() const { return edBlogTitle_; }
    // The form of the result page last shown (0 to 4).
    [[nodiscard]] int ResultForm() const { return resultForm_; }

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildPages();
    void NextOnDoubleClick(std::initializer_list<QRadioButton*> choices);
    QObject* doubleClickNext_ = nullptr;
    QWidget* NewPage(int index, const char* name);
    void ResetToStart();
    void ApplyPage(int index);
    void SetButtons(bool back, bool next, bool cancel, uint8_t nextKind, uint8_t cancelKind,
                    const QString& nextCaption = {});

    // Pages with their own showing.
    void ShowProgress(uint8_t cancelKind);
    void ShowDetailsPage(bool focusCredentials);
    void ShowEndPointPage();
    void PrepareEndPointPage();
    void ShowResultPage(int form);
    void SetProgressText(const QString& text);
    void SetProgressBarShown(bool shown);

    // Checks; false shows the message and keeps the page.
    bool CheckHomepage();
    bool CheckDetails();
    bool CheckEndPoint();
    bool IsDuplicateAccount(int32_t hostId, const QString& userName);
    void Inform(const QString& text, QWidget* focus);

    // Requests.
    void StartTask(uint8_t kind, const std::function<int32_t()>& start);
    void FetchBlogs(uint8_t purpose);
    void GetBlogListsFor(int32_t hostId, uint8_t kind);
    void StartEndPointTest();
    void SaveCustomHost();
    void CancelRunningTask();
    void FailureRoute(bool credentialFocus);
    void DetailsNext();

    // Existing accounts: the grid of page 9, loading one, storing its name
    // and credentials.
    void ShowEditAccount(bool removal);
    [[nodiscard]] int32_t FocusedGridAccount() const;
    void LoadAccount(int32_t accountId);
    void RefreshAccountBlogs();
    void StoreBasicInfo();
    void ResultPageNext();
    // Page 14: the upload storage of each of the account's blogs.
    void ShowStoragePage();
    void StoragePageNext();
    void LeaveStoragePage();

    // The web-diary pages (KibWizardBlogAccountWebDiary.cpp).
    [[nodiscard]] bool WebDiaryAvailable() const;
    void BuildWebDiaryPages(QWidget* const* pages);
    void ApplyWebDiaryPage(int index);
    bool WebDiaryNext(int index);
    bool WebDiaryBack(int index);
    void ShowWebDiarySignIn(bool passwordForm);
    bool CheckSignUp();
    bool CheckWebDiaryName();
    void Warn(const QString& text, QLineEdit* field);
    void StartWebDiaryTask(uint8_t kind, const std::function<QString()>& start);
    void SignInWebDiary(uint8_t purpose);
    void WebDiaryRoute(uint8_t kind, bool afterError);
    void HandleSignUp(const TKibWebDiarySignUpCompleteRec& rec);
    void HandleUserInfo(const TKibWebDiaryUserInfoCompleteRec& rec);
    void HandleCreateBlog(const TKibWebDiaryCreateBlogCompleteRec& rec);
    void HandleWebDiaryBlogList(const TKibWebDiaryBlogListCompleteRec& rec);
    bool StoreWebDiaryAccount(const TKibWebDiaryBlogListCompleteRec& rec);
    void DockBlogTree(QWidget* panel);
    class QHBoxLayout* TreeBar(QWidget* page, bool storage);
    void SaveWebDiaryVisibility();

    // Task events, one at a time.
    void Deliver(const TKibAccountTaskEventRec& event);
    void DrainEvents();
    void HandleTaskEvent(const TKibAccountTaskEventRec& event);
    void HandleDiscovery(const TKibAccountTaskEventRec& event);
    void HandleBlogList();
    void HandleCustomHostSaved(const TKibAccountTaskEventRec& event);
    // Shows the text, waits the pause without blocking, then goes on.
    void PauseThen(const QString& text, std::function<void()> then);
    void StoreAccount();
    void StartAuthorization();
    void FetchToken();
    void HandleAuthorization(const TKibAccountTaskEventRec& event);
    QString verifier_;
    QLabel* lblAuthNeeded_ = nullptr;

    // The post backup of the given blogs.
    void StartBackup(const QList<int32_t>& blogIds);
    void HandleBackup(const TKibAccountTaskEventRec& event);
    void SetBackupText(const QString& line);
    int backupBlog_ = 0;
    int backupBlogs_ = 0;
    uint8_t backupPhase_ = 0;
    QString backupCaption_;
    QWidget* cxgbOptions_ = nullptr;
    QCheckBox* backupComments_ = nullptr;
    QCheckBox* backupPages_ = nullptr;

    // The template step over the queued blogs.
    void StartTemplateStep(uint8_t cancelKind);
    void NextTemplate();
    void HandleTemplate(const TKibAccountTaskEventRec& event);
    void FinishTemplates(bool succeeded);
    struct TQueuedBlog {
        int32_t BlogId = 0;
        QString Name;
    };
    QList<TQueuedBlog> accountBlogs_;
    QList<TQueuedBlog> templateQueue_;
    int templateIndex_ = 0;
    bool templateFailed_ = false;

    IKibAccountWizardTasks& tasks_;
    std::unique_ptr<TdmCreateBlogAccount> data_;
    TVeyBlogListDataController* blogList_ = nullptr;

    uint8_t mode_ = 1;
    bool addingAccount_ = true;
    int32_t accountId_ = 0;
    int32_t hostId_ = 0;
    bool webAuthorization_ = false;
    uint8_t taskKind_ = 0;
    uint8_t taskState_ = 0;
    int32_t taskKey_ = 0;
    uint8_t flow_ = 5;
    uint8_t purpose_ = 0;
    QString token_;
    QString tokenSecret_;
    bool credentialsRejected_ = false;
    bool manualTestStarted_ = false;
    bool specialHintShown_ = false;
    bool loading_ = false;
    bool accountAdded_ = false;
    bool storageStepTaken_ = false;
    bool previewBackEnabled_ = false;
    // Where the endpoint page came from: 0 test, 1 common server, 2 provider.
    uint8_t endPointSource_ = 0;
    bool endPointDetected_ = false;
    QString explanation_;
    TVeySupportedBlogEngineRec engine_;
    TKibAccountTaskEventRec discovery_;
    TVeyTaskGetBlogListCompleteRec blogListResult_;
    TJovBlogAccountInfoRec account_;

    std::deque<TKibAccountTaskEventRec> pending_;
    bool handling_ = false;
    bool paused_ = false;
    QTimer* pauseTimer_ = nullptr;
    std::function<void()> afterPause_;

    QRadioButton* rbAdd_ = nullptr;
    QRadioButton* rbConfigure_ = nullptr;
    QRadioButton* rbRemove_ = nullptr;
    QRadioButton* rbThirdParty_ = nullptr;
    QRadioButton* rbSystem_ = nullptr;
    QLineEdit* edBlogURL_ = nullptr;
    QLineEdit* edName_ = nullptr;
    QLineEdit* edUser_ = nullptr;
    QLineEdit* edPassword_ = nullptr;
    QLabel* lblUser_ = nullptr;
    QLabel* lblPassword_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QPushButton* btnVerify_ = nullptr;
    QPushButton* btnProxy_ = nullptr;
    QAction* acGoSetProxy_ = nullptr;
    QAction* acNewFTPAccount_ = nullptr;
    QLineEdit* edEndPoint_ = nullptr;
    QSpinBox* edPort_ = nullptr;
    QLabel* lblExplanation_ = nullptr;
    QRadioButton* rbAutoDiscovery_ = nullptr;
    QRadioButton* rbCustom_ = nullptr;
    QRadioButton* rbCustomServer_ = nullptr;
    QRadioButton* rbCustomBSP_ = nullptr;
    QLabel* lblProgress_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* lblSpecialHint_ = nullptr;
    QWidget* pnBlogList_ = nullptr;
    TframCustomBlogServer* serverFrame_ = nullptr;
    TframCustomBSP* providerFrame_ = nullptr;
    TframSelectBlogListTree* blogTree_ = nullptr;

    IKibWebDiaryTasks* webDiaryTasks_ = nullptr;
    std::function<HWND()> mainMessageWindow_;
    QString webDiaryTaskKey_;
    QString newWebDiaryKey_;
    bool passwordForm_ = false;
    bool configFrom24_ = false;
    bool showHideFrom28_ = false;
    bool newBlogFromTree_ = false;
    QWidget* pnTargetAlbum_ = nullptr;
    QRadioButton* rbConfigUser_ = nullptr;
    QRadioButton* rbConfigWebDiary_ = nullptr;
    QRadioButton* rbNewWebDiaryAccount_ = nullptr;
    QRadioButton* rbUseExisting_ = nullptr;
    QRadioButton* rbAddBlog_ = nullptr;
    QRadioButton* rbManageBlog_ = nullptr;
    QRadioButton* rbRefreshBlog_ = nullptr;
    QRadioButton* rbPublicBlog_ = nullptr;
    QRadioButton* rbPrivateBlog_ = nullptr;
    QLineEdit* edSNSUser_ = nullptr;
    QLineEdit* edSNSPassword_ = nullptr;
    QLineEdit* edSignupUser_ = nullptr;
    QLineEdit* edSignupPassword_ = nullptr;
    QLineEdit* edSignupConfirm_ = nullptr;
    QLineEdit* edSignupEmail_ = nullptr;
    QLineEdit* edSignupActualName_ = nullptr;
    QLineEdit* edBlogName_ = nullptr;
    QLineEdit* edBlogTitle_ = nullptr;
    QWidget* pnBlogShowHide_ = nullptr;

    bool removal_ = false;
    int resultForm_ = 0;
    QTableView* accountGrid_ = nullptr;
    TDataSetModel* accountModel_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QRadioButton* rbConfigureInfo_ = nullptr;
    QRadioButton* rbAssignStorage_ = nullptr;
    QRadioButton* rbConfigureBlogList_ = nullptr;
    QRadioButton* rbRefreshBasic_ = nullptr;
    QRadioButton* rbRefreshTemplate_ = nullptr;
    QRadioButton* rbBackupBlogs_ = nullptr;
};

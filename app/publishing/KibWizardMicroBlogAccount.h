/*
 * Declares a modal wizard that turns each remote step into an asynchronous request, paired with a
 * handler for its answer. The Start methods send work through the tasks interface and return. The
 * matching On handlers pick the flow up again later, so whatever must survive between the two is
 * kept in members. Page methods lay out what the user sees, and the step methods read the edits
 * and carry the account record forward through sign-in, storing and the follow-up downloads. Two
 * free functions at the end let the rest of the program open the wizard and supply its task
 * binding.
 */
#pragma once

// The modal wizard through which the user adds, configures and removes
// micro-blog accounts. Every remote step is a request through
// IKibMicroBlogWizardTasks; every answer arrives on the UI thread and is
// handled one at a time: an answer that comes while another is handled
// (its handler waits in a message box) is queued and handled after it.

#include "JovForms.h"
#include "KibDataMicroBlogAccount.h"
#include "KibWizardMicroBlogAccountTasks.h"

#include <deque>
#include <functional>

// These classes appear below only as pointers, so forward declarations are enough here. Code that
// calls through one of the control accessors has to include the Qt header for that control itself.
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class TDataSetModel;

// Control moves between user actions, which send requests, and answers, which enter through
// Deliver(). The class has no Q_OBJECT macro, so a signal or slot added here would need it, and
// meta-object lookups report the base class.
class TfrmKibWizardMicroBlogAccount : public TfrmJovWizard {
public:
    // Both references are kept for the life of the wizard, so the task binding and the data module
    // must outlive it.
    TfrmKibWizardMicroBlogAccount(IKibMicroBlogWizardTasks& tasks, TdmMicroBlogAccount& data,
                                  QWidget* parent = nullptr);
    ~TfrmKibWizardMicroBlogAccount() override;

    // Start kind 0 the start page, 1 add, 2 configure AccountId; the modal
    // result (0 when nothing was shown).
    int Execute(uint8_t startKind, int32_t accountId = 0);

    // The authorization window of sign-in kind 3: true with the verifier
    // when the page gave one. Empty: the web-login window.
    using TWebLogin = std::function<bool(QWidget* owner, int32_t providerId, const QString& address,
                                         QString& verifier)>;
    // Static, so one callback serves every wizard in the process. Anything the callable captures
    // by reference must stay alive for as long as a wizard may call it.
    static void SetWebLogin(TWebLogin login);

    // Shows the page as message 3337 does.
    void ShowPage(int index);
    void PressCancel();

    [[nodiscard]] uint8_t Mode() const { return mode_; }
    [[nodiscard]] int32_t CurrentTaskId() const { return currentTaskId_; }
    // Refers to the live member, not a snapshot: its contents can change as the wizard moves on,
    // and the reference dies with the wizard. Copy the record to keep it.
    [[nodiscard]] const TVeyMicroBlogAccountRec& Account() const { return account_; }
    [[nodiscard]] uint8_t BackupStep() const { return backupStep_; }
    [[nodiscard]] int32_t FriendLimit() const { return friendLimit_; }
    [[nodiscard]] int32_t FollowerLimit() const { return followerLimit_; }
    [[nodiscard]] int32_t PicturesPending() const { return picturesPending_; }
    [[nodiscard]] bool Finished() const { return finished_; }
    // App Key edit state: 1 hint shown, 3 typing, 2 confirmed, 0 a value.
    [[nodiscard]] int AppKeyState() const;

    // Controls, as the form names them.
    [[nodiscard]] QRadioButton* cxrbNewAccount() const { return rbNew_; }
    // These accessors return the stored pointers, which start as null. Const covers only the
    // wizard's pointer, so a caller can still change the control's text or state. Callers must not
    // delete the controls.
    [[nodiscard]] QRadioButton* cxrbConfigureAccount() const { return rbConfigure_; }
    [[nodiscard]] QRadioButton* cxrbRemoveAccount() const { return rbRemove_; }
    [[nodiscard]] QTableView* cxgdbtvMicroBlogServiceProvider() const { return providerGrid_; }
    [[nodiscard]] QTableView* cxgdbtvMicroBlogAccount() const { return accountGrid_; }
    [[nodiscard]] QLineEdit* cxedAccountName() const { return edName_; }
    [[nodiscard]] QLineEdit* cxedUsername() const { return edUser_; }
    [[nodiscard]] QLineEdit* cxedPassword() const { return edPassword_; }
    [[nodiscard]] QPushButton* btnVerifyAccount() const { return btnVerify_; }
    [[nodiscard]] QLabel* lblProgressDescription() const { return lblProgress_; }
    [[nodiscard]] QProgressBar* pbStatus() const { return progress_; }
    [[nodiscard]] QCheckBox* cxchkShareWithFans() const { return shareWithFans_; }
    [[nodiscard]] QPlainTextEdit* cxmmNormalTweetMessage() const { return tweet_; }
    [[nodiscard]] QCheckBox* cxchkDownloadFriend() const { return downloadFriend_; }
    [[nodiscard]] QCheckBox* cxchkOnlyDownloadSpecificFriend() const { return onlyFriend_; }
    [[nodiscard]] QSpinBox* cxsedFriendCount() const { return friendCount_; }
    [[nodiscard]] QCheckBox* cxchkDownloadFollower() const { return downloadFollower_; }
    [[nodiscard]] QCheckBox* cxchkOnlyDownloadSpecificFollower() const { return onlyFollower_; }
    [[nodiscard]] QSpinBox* cxsedFollowerCount() const { return followerCount_; }
    [[nodiscard]] QLabel* lblFollowUs() const { return lblFollowUs_; }
    [[nodiscard]] QLabel* jvllblAuthorizeInfo() const { return lblAuthorize_; }
    [[nodiscard]] QLineEdit* cxtedAuthVerifier() const { return edVerifier_; }
    [[nodiscard]] QLabel* lblAuthVerifierInfo() const { return lblVerifierInfo_; }
    [[nodiscard]] QRadioButton* cxrbUseSystemAppKey() const { return rbSystemKey_; }
    [[nodiscard]] QRadioButton* cxrbUseOwnAppKey() const { return rbOwnKey_; }
    // While AppKeyState() is 1 this edit shows the hint, so its text must not be taken for a key.
    [[nodiscard]] QLineEdit* cxbedAppKey() const { return edAppKey_; }
    [[nodiscard]] QLineEdit* cxtedPrivateKey() const { return edAppSecret_; }

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;
    void PreviousPage(int currentIndex, TJovPageInfoRec& info) override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // In Qt dialogs the window's close button arrives as a close event, while Escape calls
    // reject() directly, so both are overridden. QDialog's own closeEvent() calls reject() on a
    // visible dialog, so a question asked in both could appear twice.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Sees events only of objects on which this filter was installed. Returning true swallows the
    // event; other events should go on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void ApplyPage(int index);
    void SetButtons(bool back, bool next, bool cancel, uint8_t nextKind, uint8_t cancelKind);
    void SetTitle(const char* title, const char* description);
    void SetProgressText(const QString& text);
    void ShowProgressPage();

    // Pages.
    void ShowStartPage();
    void ShowProviderPage(bool focusGrid);
    void ShowAccountPage();
    void ShowMessageSourcePage();
    void ShowAuthorizePage();
    void ShowVerifierPage();
    void ShowAccountListPage();
    void ShowUpdatedPage();
    void ShowBackupPage();
    void ShowFollowPage(uint8_t backKind);
    void ShowSummaryPage();

    // Steps.
    bool WebDiaryCheck();
    void StartAdd();
    void ClearAccountPage();
    // False means the input was not accepted, so the caller must not go on to send a request.
    bool ValidateAccountPage();
    bool ValidateMessageSource();
    void Inform(const QString& text, QWidget* focus);
    void ConfigureAccount(int32_t accountId);
    void ConfirmRemoveAccount();
    void RemoveFocusedAccount();
    void StartPrepareLogin();
    void WebLogin();
    void StartLogin();
    void StartVerify();
    // Returns nothing, so the built record stays in the wizard. StoreAccount() takes no record
    // either and therefore has to come after it.
    void BuildAccountRecord(const TKibRoTaskMicroBlogUserRec& verified);
    void StoreAccount(bool followUp);
    // Returned by value: edits made after the call do not alter credentials already taken.
    [[nodiscard]] TKibMicroblogAccountInfoRec Credentials() const;
    [[nodiscard]] QString OwnAppKey() const;
    [[nodiscard]] QString OwnAppSecret() const;
    void SetAppKeyHint(bool shown);
    void UpdateKeyEdits();

    // Follow-ups.
    void NextBackupStep();
    // One method serves both lists: true asks for the friends, false for the followers, each with
    // its own limit.
    void StartUserList(bool friends);
    void StartMessages(uint8_t group, uint8_t step);
    void FinishBackup(uint8_t backKind);
    void StartFollow();
    void FinishWizard();
    void PublishShareMessage();
    void UpdateBackupOptions();

    // Answers, one at a time.
    void Deliver(const TKibMicroBlogWizardEventRec& event);
    // Handles a single event. New answers should go in through Deliver(), because a direct call
    // here would bypass the queue and could run inside another handler.
    void HandleEvent(const TKibMicroBlogWizardEventRec& event);
    void OnAccountVerified(const TKibMicroBlogWizardEventRec& event);
    void OnPrepareLoginComplete(const TKibMicroBlogWizardEventRec& event);
    void OnLoginComplete(const TKibMicroBlogWizardEventRec& event);
    void OnFriendListComplete(const TKibMicroBlogWizardEventRec& event);
    // Receives no event, so it cannot tell which picture ended; the count in picturesPending_ is
    // what there is to go by.
    void OnPictureDownloaded();
    void OnMessageBackupComplete(const TKibMicroBlogWizardEventRec& event);
    void OnFollowComplete(const TKibMicroBlogWizardEventRec& event);
    // Reads the flag, not currentTaskId_, so a nonzero task id alone does not show that a task is
    // running.
    [[nodiscard]] bool Running() const { return running_; }

    IKibMicroBlogWizardTasks& tasks_;
    TdmMicroBlogAccount& data_;

    // Execute() numbers the start page 0, whereas ShowMicroBlogAccountWizard() numbers it 3, so a
    // kind cannot pass from one to the other unchanged: 3 there corresponds to 0 here.
    uint8_t startKind_ = 0;
    uint8_t mode_ = 0;
    TVeyMicroBlogServerInfoRec provider_;
    TVeyMicroBlogAccountRec account_;
    QString verifier_;
    QString authorizeURL_;
    int32_t currentTaskId_ = 0;
    bool running_ = false;
    bool verifyOnly_ = false;
    bool loading_ = false;
    uint8_t backupStep_ = 0;
    // Starts at -1, so a limit not yet set differs from a limit of 0.
    int32_t friendLimit_ = -1;
    int32_t followerLimit_ = -1;
    int32_t picturesPending_ = 0;
    bool officialFollowed_ = false;
    TKibMicroblogUserNameInfoRec officialFriend_;
    bool officialMessagesInChain_ = false;
    bool finished_ = false;
    uint8_t followBackKind_ = 0;
    int appKeyState_ = 0;
    QString retweetComment_;

    // Holds copies, since the reference given to Deliver() may not outlive the call. Example:
    // while the handler of A waits in a message box, B and C arrive; they wait here and are
    // handled as B, then C. Appending to a deque leaves references to its elements valid, but
    // removing an element ends references to it.
    std::deque<TKibMicroBlogWizardEventRec> pending_;
    // Needed because a message box runs its own event loop, which can deliver another answer in
    // the middle of a handler. It must be cleared on every way out, or later answers would stay
    // queued.
    bool handling_ = false;

    // The control pointers below are null until the controls are created, so nothing may use them
    // before that.
    QRadioButton* rbNew_ = nullptr;
    QRadioButton* rbConfigure_ = nullptr;
    QRadioButton* rbRemove_ = nullptr;
    QLabel* lblConfigure_ = nullptr;
    QLabel* lblRemove_ = nullptr;
    QTableView* providerGrid_ = nullptr;
    TDataSetModel* providerModel_ = nullptr;
    QTableView* accountGrid_ = nullptr;
    TDataSetModel* accountModel_ = nullptr;
    QLineEdit* edName_ = nullptr;
    QLineEdit* edUser_ = nullptr;
    QLineEdit* edPassword_ = nullptr;
    QWidget* credentials_ = nullptr;
    QPushButton* btnVerify_ = nullptr;
    QLabel* lblProgress_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QCheckBox* shareWithFans_ = nullptr;
    QPlainTextEdit* tweet_ = nullptr;
    QCheckBox* downloadFriend_ = nullptr;
    QCheckBox* onlyFriend_ = nullptr;
    QSpinBox* friendCount_ = nullptr;
    QLabel* lblFriends_ = nullptr;
    QCheckBox* downloadFollower_ = nullptr;
    QCheckBox* onlyFollower_ = nullptr;
    QSpinBox* followerCount_ = nullptr;
    QLabel* lblFollowers_ = nullptr;
    QLabel* lblFollowUs_ = nullptr;
    QLabel* lblAuthorize_ = nullptr;
    QLineEdit* edVerifier_ = nullptr;
    QLabel* lblVerifier_ = nullptr;
    QLabel* lblVerifierInfo_ = nullptr;
    QRadioButton* rbSystemKey_ = nullptr;
    QRadioButton* rbOwnKey_ = nullptr;
    QLineEdit* edAppKey_ = nullptr;
    QLineEdit* edAppSecret_ = nullptr;
};

// Creates the wizard over the program's task manager and account module,
// runs it and frees it. Start kind 1 add, 2 configure the account, 3 the
// start page.
int ShowMicroBlogAccountWizard(uint8_t startKind, int32_t accountId = 0);
// How the program makes the wizard's task binding; without one the wizard
// is not offered.
void SetKibMicroBlogWizardTasksFactory(
    std::function<std::unique_ptr<IKibMicroBlogWizardTasks>()> factory);

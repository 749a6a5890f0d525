#include "KibMicroBlogWizardBinding.h"

#include "KibDataMainFunction.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMyArticle.h"
#include "KibFormMain.h"
#include "KibMainMessages.h"
#include "KibRoTaskError.h"
#include "KibRoTaskManager.h"
#include "KibWizardMicroBlogAccount.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

// The task manager's side of the wizard. Requests that the task manager
// does not serve yet, or could not start, answer at once as failed, so the
// wizard never waits for an answer that cannot come.
class TKibRoTaskMicroBlogWizardTasks final : public IKibMicroBlogWizardTasks {
public:
    explicit TKibRoTaskMicroBlogWizardTasks(TdmRoTaskManager& manager) : manager_(manager) {
        // The sign-in answers are the wizard's while it is open; others'
        // answers pass on to whoever listened before.
        prepared_ = manager_.OnMicroBlogPrepareLoginComplete;
        loggedIn_ = manager_.OnMicroBlogLoginComplete;
        verified_ = manager_.OnMicroBlogAccountVerified;
        manager_.OnMicroBlogPrepareLoginComplete = [this](WPARAM w, LPARAM l) {
            if (!LoginAnswer(KibMicroBlogEvent::PrepareLoginComplete, w) && prepared_)
                prepared_(w, l);
        };
        manager_.OnMicroBlogLoginComplete = [this](WPARAM w, LPARAM l) {
            if (!LoginAnswer(KibMicroBlogEvent::LoginComplete, w) && loggedIn_)
                loggedIn_(w, l);
        };
        manager_.OnMicroBlogAccountVerified = [this](WPARAM w, LPARAM l) {
            if (!VerifyAnswer(w) && verified_)
                verified_(w, l);
        };
    }
    ~TKibRoTaskMicroBlogWizardTasks() override {
        *alive_ = false;
        manager_.OnMicroBlogPrepareLoginComplete = prepared_;
        manager_.OnMicroBlogLoginComplete = loggedIn_;
        manager_.OnMicroBlogAccountVerified = verified_;
    }

    void SetEventSink(std::function<void(const TKibMicroBlogWizardEventRec&)> sink) override {
        sink_ = std::move(sink);
    }
    int32_t PrepareMicroBlogLogin(int32_t providerId, const QString& appKey,
                                  const QString& appSecret) override {
        TKibMicroblogAccountInfoRec account;
        account.AppKey = appKey;
        account.PrivateKey = appSecret;
        return Started(manager_.PrepareMicroBlogLogin(providerId, account),
                       KibMicroBlogEvent::PrepareLoginComplete);
    }
    int32_t MicroBlogLogin(int32_t providerId, const QString& requestToken,
                           const QString& appSecret, const QString& appKey, const QString& verifier,
                           const QString& tokenSecret) override {
        TKibMicroblogAccountInfoRec account;
        account.AppKey = appKey;
        account.PrivateKey = appSecret;
        return Started(
            manager_.MicroBlogLogin(providerId, account, requestToken, tokenSecret, verifier),
            KibMicroBlogEvent::LoginComplete);
    }
    int32_t VerifyMicroBlogAccount(int32_t providerId, const QString& userName,
                                   const QString& appSecret, const QString& appKey,
                                   const QString& tokenSecret, const QString& token,
                                   const QString& password) override {
        TKibMicroblogAccountInfoRec account;
        account.UserName.ScreenName = userName;
        account.Password = password;
        account.Token = token;
        account.TokenSecret = tokenSecret;
        account.AppKey = appKey;
        account.PrivateKey = appSecret;
        return Started(manager_.VerifyMicroBlogAccount(providerId, account),
                       KibMicroBlogEvent::AccountVerified);
    }
    int32_t GetMicroBlogStatusGroupLatestIds(int32_t, const TKibMicroblogAccountInfoRec&) override {
        return Refuse(KibMicroBlogEvent::LatestIdComplete);
    }
    int32_t BackupMicroBlogFriends(int32_t, const TKibMicroblogAccountInfoRec&, int32_t) override {
        return Refuse(KibMicroBlogEvent::FriendListComplete);
    }
    int32_t BackupMicroBlogFollowers(int32_t, const TKibMicroblogAccountInfoRec&,
                                     int32_t) override {
        return Refuse(KibMicroBlogEvent::FriendListComplete);
    }
    int32_t BackupMicroBlogMessages(int32_t, const TKibMicroblogAccountInfoRec&, uint8_t) override {
        return Refuse(KibMicroBlogEvent::MessageBackupComplete);
    }
    int32_t BackupMicroBlogStatuses(int32_t, const TKibMicroblogAccountInfoRec&,
                                    const TKibMicroblogUserNameInfoRec&) override {
        return Refuse(KibMicroBlogEvent::MessageBackupComplete);
    }
    int32_t FollowMicroBlogOfficialAccount(int32_t, const TKibMicroblogAccountInfoRec&,
                                           const TKibMicroblogUserNameInfoRec&) override {
        return Refuse(KibMicroBlogEvent::FollowComplete);
    }
    void CancelMicroBlogTask(int32_t) override {}
    void CancelUserDetailDownload(int32_t accountId) override {
        manager_.CancelUserDetailDownload(accountId);
    }
    void AddMicroBlogAutoUpdate(int32_t hostId,
                                const TKibMicroblogAccountInfoRec& account) override {
        manager_.AddMicroBlogAutoUpdate(hostId, account);
    }
    QString GetMicroBlogUserHomepage(int32_t, const QString&, const QString&,
                                     const QString&) override {
        return {};
    }
    bool HasWebDiaryAccount() override {
        return dmMyArticle() && dmMyArticle()->HasWebDiaryAccount();
    }
    bool SignUpWebDiary() override {
        TdmMainFunction* commands = dmMainFunction();
        return commands && commands->RunWebDiarySignUp();
    }
    QString GetInviteLink() override { return {}; }
    bool SaveNote(TKibMicroBlogShareStatusRec&, QString& error) override {
        error = QStringLiteral("Error saving note.");
        return false;
    }
    void PublishMicroBlogStatuses(const QList<TKibMicroBlogShareStatusRec>&, int32_t, uint8_t,
                                  uint8_t) override {}

private:
    // A request the manager took waits for its answer; one it could not
    // start answers at once.
    int32_t Started(int32_t taskId, uint8_t code) {
        if (taskId == 0)
            return Refuse(code);
        pending_.insert(taskId);
        return taskId;
    }
    bool LoginAnswer(uint8_t code, WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogLoginInfoRec*>(w);
        if (!r || !pending_.remove(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = code;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Token = r->Token;
        event.TokenSecret = r->TokenSecret;
        event.AuthorizeURL = r->AuthorizeURL;
        if (sink_)
            sink_(event);
        return true;
    }
    bool VerifyAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TVeyRoTaskMicroBlogAccountVerifiedInfoRec*>(w);
        if (!r || !pending_.remove(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::AccountVerified;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Verified = r->Verified != 0;
        event.User = r->Account;
        if (sink_)
            sink_(event);
        return true;
    }
    int32_t Refuse(uint8_t code) {
        const int32_t id = ++lastId_;
        // Answered after the request returns, as the task manager answers.
        QTimer::singleShot(0, qApp, [this, alive = alive_, code, id] {
            if (!*alive || !sink_)
                return;
            TKibMicroBlogWizardEventRec event;
            event.Code = code;
            event.TaskId = id;
            event.Status.Result = kKibTaskFailed;
            const QString text = QStringLiteral("Microblog services are not available yet.");
            event.Status.Error = CreateTaskErrorFromText(text, text);
            sink_(event);
        });
        return id;
    }

    TdmRoTaskManager& manager_;
    TKibRoTaskMessageEvent prepared_;
    TKibRoTaskMessageEvent loggedIn_;
    TKibRoTaskMessageEvent verified_;
    QSet<int32_t> pending_;
    std::function<void(const TKibMicroBlogWizardEventRec&)> sink_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int32_t lastId_ = 0;
};

}  // namespace

std::unique_ptr<IKibMicroBlogWizardTasks> MakeMicroBlogWizardTasks(TdmRoTaskManager& manager) {
    return std::make_unique<TKibRoTaskMicroBlogWizardTasks>(manager);
}

void HookMicroBlogAccountWizard() {
    SetKibMicroBlogWizardTasksFactory([]() -> std::unique_ptr<IKibMicroBlogWizardTasks> {
        TdmRoTaskManager* manager = dmRoTaskManager();
        if (!manager)
            return nullptr;
        return MakeMicroBlogWizardTasks(*manager);
    });
    if (TdmMainFunction* commands = dmMainFunction()) {
        commands->Hooks.RunMicroBlogAccountWizard = [](int mode) {
            return ShowMicroBlogAccountWizard(static_cast<uint8_t>(mode == 0 ? 1 : mode));
        };
    }
    // A stored account is shown in the main window's micro-blog list.
    if (TdmMicroBlogAccount* accounts = dmMicroBlogAccount()) {
        accounts->OnAccountSaved = [](int32_t accountId) {
            if (const HWND main = KibMainMessageWindow())
                (void)SendMessage(main, WM_KIB_MAIN_MICROBLOG_SHOW,
                                  static_cast<WPARAM>(static_cast<uint32_t>(accountId)), 2);
        };
    }
}

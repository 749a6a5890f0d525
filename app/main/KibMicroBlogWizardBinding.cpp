#include "KibMicroBlogWizardBinding.h"

#include "JebGlimmora.h"
#include "JovMyNotes.h"
#include "KibDataMainFunction.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMyArticle.h"
#include "KibFormMain.h"
#include "KibMainMessages.h"
#include "KibRoTaskError.h"
#include "KibRoTaskManager.h"
#include "KibWizardMicroBlogAccount.h"

#include <QHash>
#include <QTimer>

namespace {

const QString kNotAvailable = QStringLiteral("Microblog services are not available yet.");

// The task manager's side of the wizard. Every request goes to the task
// manager and its answer comes back as the wizard's event; answers of tasks
// that are not the wizard's pass on to whoever listened before, and each
// task is answered once. A request the manager could not start answers at
// once as failed, with the reason.
class TKibRoTaskMicroBlogWizardTasks final : public IKibMicroBlogWizardTasks {
public:
    explicit TKibRoTaskMicroBlogWizardTasks(TdmRoTaskManager& manager) : manager_(manager) {
        Take(manager_.OnMicroBlogPrepareLoginComplete, prepared_,
             [this](WPARAM w) { return LoginAnswer(KibMicroBlogEvent::PrepareLoginComplete, w); });
        Take(manager_.OnMicroBlogLoginComplete, loggedIn_,
             [this](WPARAM w) { return LoginAnswer(KibMicroBlogEvent::LoginComplete, w); });
        Take(manager_.OnMicroBlogAccountVerified, verified_,
             [this](WPARAM w) { return VerifyAnswer(w); });
        Take(manager_.OnMicroBlogLatestIdComplete, latestIds_,
             [this](WPARAM w) { return LatestIdAnswer(w); });
        Take(manager_.OnBackupUserGroupComplete, friendList_,
             [this](WPARAM w) { return FriendListAnswer(w); });
        Take(manager_.OnFriendShipMaintainanceComplete, followed_,
             [this](WPARAM w) { return FollowAnswer(w); });
        // Progress: WParam the position, LParam the task.
        manager_.OnBackupUserGroupProgress = [this](WPARAM w, LPARAM l) {
            if (!Progress(KibMicroBlogEvent::FriendListProgress, w, l) && friendProgress_)
                friendProgress_(w, l);
        };
        manager_.OnBackupStatusGroupProgress = [this](WPARAM w, LPARAM l) {
            if (!Progress(KibMicroBlogEvent::MessageBackupProgress, w, l) && messageProgress_)
                messageProgress_(w, l);
        };
        manager_.OnBackupStatusGroupComplete =
            [this](const TVeyMicroBlogBackupMessageResultRec* r) {
                if (!MessageBackupAnswer(r) && messageBackup_)
                    messageBackup_(r);
            };
        manager_.OnUserDetailComplete = [this] {
            if (!PictureAnswer() && pictures_)
                pictures_();
        };
    }
    ~TKibRoTaskMicroBlogWizardTasks() override {
        *alive_ = false;
        manager_.OnMicroBlogPrepareLoginComplete = prepared_;
        manager_.OnMicroBlogLoginComplete = loggedIn_;
        manager_.OnMicroBlogAccountVerified = verified_;
        manager_.OnMicroBlogLatestIdComplete = latestIds_;
        manager_.OnBackupUserGroupComplete = friendList_;
        manager_.OnFriendShipMaintainanceComplete = followed_;
        manager_.OnBackupUserGroupProgress = friendProgress_;
        manager_.OnBackupStatusGroupProgress = messageProgress_;
        manager_.OnBackupStatusGroupComplete = messageBackup_;
        manager_.OnUserDetailComplete = pictures_;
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
    int32_t GetMicroBlogStatusGroupLatestIds(int32_t hostId,
                                             const TKibMicroblogAccountInfoRec& account) override {
        return Started(manager_.GetMicroBlogStatusGroupLatestIds(hostId, account),
                       KibMicroBlogEvent::LatestIdComplete);
    }
    int32_t BackupMicroBlogFriends(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                   int32_t limit) override {
        return Started(manager_.BackupMicroBlogFriends(hostId, account, limit),
                       KibMicroBlogEvent::FriendListComplete);
    }
    int32_t BackupMicroBlogFollowers(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                     int32_t limit) override {
        return Started(manager_.BackupMicroBlogFollowers(hostId, account, limit),
                       KibMicroBlogEvent::FriendListComplete);
    }
    int32_t BackupMicroBlogMessages(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                    uint8_t group) override {
        return Started(manager_.BackupMicroBlogStatusKind(hostId, account, group),
                       KibMicroBlogEvent::MessageBackupComplete);
    }
    int32_t BackupMicroBlogStatuses(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                    const TKibMicroblogUserNameInfoRec& user) override {
        return Started(manager_.BackupMicroBlogStatuses(hostId, account, user),
                       KibMicroBlogEvent::MessageBackupComplete);
    }
    int32_t FollowMicroBlogOfficialAccount(int32_t hostId,
                                           const TKibMicroblogAccountInfoRec& account,
                                           const TKibMicroblogUserNameInfoRec& official) override {
        TKibMicroblogUserNameInfoRec followed = official;
        const int32_t taskId = manager_.FollowMicroBlogOfficialAccount(hostId, account, followed);
        if (taskId == 0 && manager_.HasMicroBlogManager() && followed.UserId.isEmpty() &&
            followed.ScreenName.isEmpty())
            return Refuse(KibMicroBlogEvent::FollowComplete,
                          QStringLiteral("The official account on this service is not known."));
        return Started(taskId, KibMicroBlogEvent::FollowComplete);
    }
    void CancelMicroBlogTask(int32_t taskId) override {
        const auto it = pending_.constFind(taskId);
        if (it == pending_.cend())
            return;
        // A task the manager stops completes as cancelled; one it no longer
        // holds is answered here.
        if (manager_.CancelMicroBlogTask(taskId))
            return;
        const uint8_t code = it.value();
        pending_.remove(taskId);
        Answer(code, taskId, kKibTaskCancelled, {});
    }
    void CancelUserDetailDownload(int32_t accountId) override {
        // The dropped downloads answer nothing any more.
        picturesPending_ = 0;
        manager_.CancelUserDetailDownload(accountId);
    }
    void AddMicroBlogAutoUpdate(int32_t hostId,
                                const TKibMicroblogAccountInfoRec& account) override {
        manager_.AddMicroBlogAutoUpdate(hostId, account);
    }
    QString GetMicroBlogUserHomepage(int32_t hostId, const QString& userId,
                                     const QString& displayName, const QString& userName) override {
        return manager_.GetMicroBlogUserHomepage(hostId, userId, displayName, userName);
    }
    bool HasWebDiaryAccount() override {
        return dmMyArticle() && dmMyArticle()->HasWebDiaryAccount();
    }
    bool SignUpWebDiary() override {
        TdmMainFunction* commands = dmMainFunction();
        return commands && commands->RunWebDiarySignUp();
    }
    QString GetInviteLink() override {
        QString link;
        if (TJebGlimmora* controller = JebGlimmora())
            controller->SNSAccountManager().GetInviteLink(link);
        return link;
    }
    bool SaveNote(TKibMicroBlogShareStatusRec& status, QString& error) override {
        TJovMyNotes* notes = JovMyNotes();
        if (!notes) {
            error = QStringLiteral("Error saving note.");
            return false;
        }
        TJovNoteInfoRec note;
        note.NoteId = status.NoteId;
        note.Content = status.Text;
        if (!notes->SaveNote(note, error))
            return false;
        status.NoteId = note.NoteId;
        return true;
    }
    void PublishMicroBlogStatuses(const QList<TKibMicroBlogShareStatusRec>& statuses,
                                  int32_t interval, uint8_t flag1, uint8_t flag2) override {
        QList<TVeyRoTaskPublisMicroBlogStatusRec> records;
        for (const TKibMicroBlogShareStatusRec& s : statuses) {
            TVeyRoTaskPublisMicroBlogStatusRec r;
            r.Kind = s.Kind;
            r.StatusId = s.StatusId;
            r.Note.NoteId = s.NoteId;
            r.Note.Content = s.Text;
            r.ScheduleTime = s.ScheduleTime;
            r.AccountId = s.AccountId;
            records.append(r);
        }
        try {
            (void)manager_.PublishMicroBlogStatuses(records, interval, flag1, flag2);
        } catch (...) {
            // The wizard is closing: the program's error display tells why.
            TdmRoTaskManager::ReportError(std::current_exception());
        }
    }

private:
    // Takes a single-listener event over; Mine answers whether the record
    // was the wizard's.
    template <class Mine>
    void Take(TKibRoTaskMessageEvent& event, TKibRoTaskMessageEvent& earlier, Mine mine) {
        earlier = event;
        event = [&earlier, mine](WPARAM w, LPARAM l) {
            if (!mine(w) && earlier)
                earlier(w, l);
        };
    }
    // A request the manager took waits for its answer; one it could not
    // start answers at once.
    int32_t Started(int32_t taskId, uint8_t code) {
        if (taskId == 0)
            return Refuse(code, manager_.HasMicroBlogManager()
                                    ? QStringLiteral("The microblog service did not take the "
                                                     "request.")
                                    : kNotAvailable);
        pending_.insert(taskId, code);
        return taskId;
    }
    // Whether the task is the wizard's and still waits; it then waits no more.
    bool Settle(int32_t taskId) { return pending_.remove(taskId) > 0; }
    void Deliver(const TKibMicroBlogWizardEventRec& event) {
        if (sink_)
            sink_(event);
    }
    bool LoginAnswer(uint8_t code, WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogLoginInfoRec*>(w);
        if (!r || !Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = code;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Token = r->Token;
        event.TokenSecret = r->TokenSecret;
        event.AuthorizeURL = r->AuthorizeURL;
        Deliver(event);
        return true;
    }
    bool VerifyAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TVeyRoTaskMicroBlogAccountVerifiedInfoRec*>(w);
        if (!r || !Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::AccountVerified;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Verified = r->Verified != 0;
        event.User = r->Account;
        Deliver(event);
        return true;
    }
    bool LatestIdAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogLatestIdCompleteInfoRec*>(w);
        if (!r || !Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::LatestIdComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        Deliver(event);
        return true;
    }
    bool FriendListAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TVeyMicroBlogRetriveFriendListCompleteRec*>(w);
        if (!r || !Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::FriendListComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.ListKind = r->ListKind;
        event.PictureCount = r->PictureCount;
        event.OfficialFriend = {r->OfficialFriend.UserId, r->OfficialFriend.ScreenName,
                                r->OfficialFriend.DisplayName};
        // The list's pictures answer as they arrive.
        if (r->Status.Result == kKibTaskSucceeded && r->PictureCount > 0)
            picturesPending_ += r->PictureCount;
        Deliver(event);
        return true;
    }
    bool FollowAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogFollowFriendCompleteInfoRec*>(w);
        if (!r || !Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::FollowComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.User = r->Friend;
        Deliver(event);
        return true;
    }
    bool MessageBackupAnswer(const TVeyMicroBlogBackupMessageResultRec* r) {
        if (!r || !Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::MessageBackupComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Backup = *r;
        Deliver(event);
        return true;
    }
    bool Progress(uint8_t code, WPARAM w, LPARAM l) {
        const auto taskId = static_cast<int32_t>(l);
        if (!pending_.contains(taskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = code;
        event.TaskId = taskId;
        event.Position = static_cast<int32_t>(w);
        Deliver(event);
        return true;
    }
    bool PictureAnswer() {
        if (picturesPending_ <= 0)
            return false;
        --picturesPending_;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::PictureDownloaded;
        Deliver(event);
        return true;
    }
    int32_t Refuse(uint8_t code, const QString& text) {
        const int32_t id = --lastRefusedId_;
        Answer(code, id, kKibTaskFailed, text);
        return id;
    }
    // Answered after the request returns, as the task manager answers.
    void Answer(uint8_t code, int32_t taskId, uint8_t result, const QString& text) {
        QTimer::singleShot(0, qApp, [this, alive = alive_, code, taskId, result, text] {
            if (!*alive)
                return;
            TKibMicroBlogWizardEventRec event;
            event.Code = code;
            event.TaskId = taskId;
            event.Status.Result = result;
            if (!text.isEmpty())
                event.Status.Error = CreateTaskErrorFromText(text, text);
            Deliver(event);
        });
    }

    TdmRoTaskManager& manager_;
    TKibRoTaskMessageEvent prepared_;
    TKibRoTaskMessageEvent loggedIn_;
    TKibRoTaskMessageEvent verified_;
    TKibRoTaskMessageEvent latestIds_;
    TKibRoTaskMessageEvent friendList_;
    TKibRoTaskMessageEvent followed_;
    TKibRoTaskMessageEvent friendProgress_ = manager_.OnBackupUserGroupProgress;
    TKibRoTaskMessageEvent messageProgress_ = manager_.OnBackupStatusGroupProgress;
    std::function<void(const TVeyMicroBlogBackupMessageResultRec*)> messageBackup_ =
        manager_.OnBackupStatusGroupComplete;
    TKibRoTaskNotifyEvent pictures_ = manager_.OnUserDetailComplete;
    // The wizard's tasks still waiting, with the event that answers each.
    QHash<int32_t, uint8_t> pending_;
    int32_t picturesPending_ = 0;
    std::function<void(const TKibMicroBlogWizardEventRec&)> sink_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Refused requests get ids of their own, below every task id.
    int32_t lastRefusedId_ = 0;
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
    // The wizard's service page lists what the micro-blog library offers;
    // without the library no account can be verified, so the command stays
    // disabled.
    TdmRoTaskManager* manager = dmRoTaskManager();
    const bool services = manager && manager->HasMicroBlogManager();
    if (services && dmMicroBlogAccount()) {
        TVeyMicroBlogServerInfoArray offered;
        manager->GetSupportedServices(offered);
        dmMicroBlogAccount()->SetServiceProviders(offered);
    }
    if (TdmMainFunction* commands = dmMainFunction()) {
        if (services)
            // Mode 0 is the wizard's start page: a new account (chosen at
            // first), or configuring and removing the stored ones.
            commands->Hooks.RunMicroBlogAccountWizard = [](int mode) {
                return ShowMicroBlogAccountWizard(static_cast<uint8_t>(mode));
            };
        else
            commands->Hooks.RunMicroBlogAccountWizard = nullptr;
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

/*
 * Lets the micro-blog account wizard run its network work through the task manager, and hooks the
 * wizard into the program's commands. A request starts a manager task and registers its id with
 * the link under the event code that will answer it. When the manager calls back, the handler
 * settles that id, copies the result into a wizard event and delivers it to the sink.
 * HookMicroBlogAccountWizard installs the factory for this adapter, the service list, the command
 * and the callback for saved accounts. It reads the state of the task manager while it runs, so
 * the manager and its micro-blog library must be in place before it is called.
 */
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
#include "KibRoTaskWizardLink.h"
#include "KibWizardMicroBlogAccount.h"

namespace {

// The task manager's side of the wizard: every request goes to the task
// manager and its answer comes back as the wizard's event.
class TKibRoTaskMicroBlogWizardTasks final : public IKibMicroBlogWizardTasks {
public:
    // The manager is kept by reference and must outlive this object. The handlers capture this, so
    // the object must also stay at its address while they are installed.
    explicit TKibRoTaskMicroBlogWizardTasks(TdmRoTaskManager& manager)
        : manager_(manager), link_(manager) {
        // Preparing and completing a login return the same kind of record, so both go through
        // LoginAnswer; the event code tells the wizard which step has ended.
        link_.Take(manager_.OnMicroBlogPrepareLoginComplete, [this](WPARAM w, LPARAM) {
            return LoginAnswer(KibMicroBlogEvent::PrepareLoginComplete, w);
        });
        link_.Take(manager_.OnMicroBlogLoginComplete, [this](WPARAM w, LPARAM) {
            return LoginAnswer(KibMicroBlogEvent::LoginComplete, w);
        });
        link_.Take(manager_.OnMicroBlogAccountVerified,
                   [this](WPARAM w, LPARAM) { return VerifyAnswer(w); });
        link_.Take(manager_.OnMicroBlogLatestIdComplete,
                   [this](WPARAM w, LPARAM) { return LatestIdAnswer(w); });
        link_.Take(manager_.OnBackupUserGroupComplete,
                   [this](WPARAM w, LPARAM) { return FriendListAnswer(w); });
        link_.Take(manager_.OnFriendShipMaintainanceComplete,
                   [this](WPARAM w, LPARAM) { return FollowAnswer(w); });
        // Progress: WParam the position, LParam the task.
        link_.Take(manager_.OnBackupUserGroupProgress, [this](WPARAM w, LPARAM l) {
            // Progress does not go through Settle as the completions do, because the task is still
            // running and its final answer is yet to come.
            return link_.DeliverProgress(KibMicroBlogEvent::FriendListProgress, w, l);
        });
        link_.Take(manager_.OnBackupStatusGroupProgress, [this](WPARAM w, LPARAM l) {
            return link_.DeliverProgress(KibMicroBlogEvent::MessageBackupProgress, w, l);
        });
        // This callback passes a typed record, so MessageBackupAnswer needs no cast from WPARAM.
        link_.Take(manager_.OnBackupStatusGroupComplete,
                   [this](const TVeyMicroBlogBackupMessageResultRec* r) {
                       return MessageBackupAnswer(r);
                   });
        // No task id or record comes with this callback, so the link gets only the event code.
        link_.Take(manager_.OnUserDetailComplete,
                   [this] { return link_.AnswerPicture(KibMicroBlogEvent::PictureDownloaded); });
    }

    void SetEventSink(std::function<void(const TKibMicroBlogWizardEventRec&)> sink) override {
        link_.SetSink(std::move(sink));
    }
    int32_t PrepareMicroBlogLogin(int32_t providerId, const QString& appKey,
                                  const QString& appSecret) override {
        // Only the application's key and secret are known at this step; the other account fields
        // keep their defaults. The secret travels in PrivateKey.
        TKibMicroblogAccountInfoRec account;
        account.AppKey = appKey;
        account.PrivateKey = appSecret;
        return link_.Started(manager_.PrepareMicroBlogLogin(providerId, account),
                             KibMicroBlogEvent::PrepareLoginComplete);
    }
    // The manager takes these strings in another order: request token, token secret, verifier. As
    // all of them are QString, a swapped pair would compile without a word, so check both
    // signatures when changing either.
    int32_t MicroBlogLogin(int32_t providerId, const QString& requestToken,
                           const QString& appSecret, const QString& appKey, const QString& verifier,
                           const QString& tokenSecret) override {
        TKibMicroblogAccountInfoRec account;
        account.AppKey = appKey;
        account.PrivateKey = appSecret;
        return link_.Started(
            manager_.MicroBlogLogin(providerId, account, requestToken, tokenSecret, verifier),
            KibMicroBlogEvent::LoginComplete);
    }
    int32_t VerifyMicroBlogAccount(int32_t providerId, const QString& userName,
                                   const QString& appSecret, const QString& appKey,
                                   const QString& tokenSecret, const QString& token,
                                   const QString& password) override {
        // The fields are set by name because the parameters are six QStrings in a row, with the
        // secret ahead of the key and the token secret ahead of the token.
        TKibMicroblogAccountInfoRec account;
        account.UserName.ScreenName = userName;
        account.Password = password;
        account.Token = token;
        account.TokenSecret = tokenSecret;
        account.AppKey = appKey;
        account.PrivateKey = appSecret;
        return link_.Started(manager_.VerifyMicroBlogAccount(providerId, account),
                             KibMicroBlogEvent::AccountVerified);
    }
    int32_t GetMicroBlogStatusGroupLatestIds(int32_t hostId,
                                             const TKibMicroblogAccountInfoRec& account) override {
        return link_.Started(manager_.GetMicroBlogStatusGroupLatestIds(hostId, account),
                             KibMicroBlogEvent::LatestIdComplete);
    }
    int32_t BackupMicroBlogFriends(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                   int32_t limit) override {
        // A friend list is started as a group, since its completion may be followed by picture
        // events; FriendListAnswer delivers it with DeliverGroup to match. Followers use the same
        // completion event, and ListKind in the answer is passed on with it.
        return link_.StartedGroup(manager_.BackupMicroBlogFriends(hostId, account, limit),
                                  KibMicroBlogEvent::FriendListComplete);
    }
    int32_t BackupMicroBlogFollowers(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                     int32_t limit) override {
        return link_.StartedGroup(manager_.BackupMicroBlogFollowers(hostId, account, limit),
                                  KibMicroBlogEvent::FriendListComplete);
    }
    int32_t BackupMicroBlogMessages(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                    uint8_t group) override {
        // Both message backups, by group and by user, are answered by the one
        // MessageBackupComplete event, so the task id is what tells them apart.
        return link_.Started(manager_.BackupMicroBlogStatusKind(hostId, account, group),
                             KibMicroBlogEvent::MessageBackupComplete);
    }
    int32_t BackupMicroBlogStatuses(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                    const TKibMicroblogUserNameInfoRec& user) override {
        return link_.Started(manager_.BackupMicroBlogStatuses(hostId, account, user),
                             KibMicroBlogEvent::MessageBackupComplete);
    }
    int32_t FollowMicroBlogOfficialAccount(int32_t hostId,
                                           const TKibMicroblogAccountInfoRec& account,
                                           const TKibMicroblogUserNameInfoRec& official) override {
        // The manager gets a copy it can change, and the copy is read again after the call. Id 0
        // with the library present and both names still empty means that the official account is
        // unknown, so the request is refused with a text. Id 0 in any other case, for instance
        // without the library, goes to Started like a normal id.
        TKibMicroblogUserNameInfoRec followed = official;
        const int32_t taskId = manager_.FollowMicroBlogOfficialAccount(hostId, account, followed);
        if (taskId == 0 && manager_.HasMicroBlogManager() && followed.UserId.isEmpty() &&
            followed.ScreenName.isEmpty())
            return link_.Refuse(
                KibMicroBlogEvent::FollowComplete,
                QStringLiteral("The official account on this service is not known."));
        return link_.Started(taskId, KibMicroBlogEvent::FollowComplete);
    }
    void CancelMicroBlogTask(int32_t taskId) override { link_.Cancel(taskId); }
    void CancelUserDetailDownload(int32_t accountId) override {
        // The link drops its pictures before the manager cancels, so a picture callback raised
        // during the cancel already finds them dropped.
        link_.DropPictures();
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
        // Stays empty when there is no controller.
        QString link;
        if (TJebGlimmora* controller = JebGlimmora())
            controller->SNSAccountManager().GetInviteLink(link);
        return link;
    }
    // The note id travels both ways: the status's id goes in with the text, and the id of the
    // saved note is written back. PublishMicroBlogStatuses copies that id into its record, so a
    // status saved first is published with its note. On failure the status is left unchanged.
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
        // The task ids are dropped and no event is registered with the link, so the wizard hears
        // nothing more of these jobs. An exception stops here and is not passed on to the wizard.
        try {
            (void)manager_.PublishMicroBlogStatuses(records, interval, flag1, flag2);
        } catch (...) {
            // The wizard is closing: the program's error display tells why.
            TdmRoTaskManager::ReportError(std::current_exception());
        }
    }

private:
    // The pattern of all the answer handlers: a null record, or a task id that Settle turns down,
    // gives false and no event. Settling comes before Deliver, so the task is no longer open when
    // the event goes out. The event holds copies of the fields and does not depend on the
    // manager's record after the handler returns.
    bool LoginAnswer(uint8_t code, WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogLoginInfoRec*>(w);
        if (!r || !link_.Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = code;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Token = r->Token;
        event.TokenSecret = r->TokenSecret;
        event.AuthorizeURL = r->AuthorizeURL;
        link_.Deliver(event);
        return true;
    }
    bool VerifyAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TVeyRoTaskMicroBlogAccountVerifiedInfoRec*>(w);
        if (!r || !link_.Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::AccountVerified;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        // Kept apart from Status, so the wizard gets both how the task ended and whether the
        // account was verified.
        event.Verified = r->Verified != 0;
        event.User = r->Account;
        link_.Deliver(event);
        return true;
    }
    bool LatestIdAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogLatestIdCompleteInfoRec*>(w);
        if (!r || !link_.Settle(r->TaskId))
            return false;
        // Only the outcome is passed on; the event carries no ids from this answer.
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::LatestIdComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        link_.Deliver(event);
        return true;
    }
    bool FriendListAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TVeyMicroBlogRetriveFriendListCompleteRec*>(w);
        if (!r || !link_.Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::FriendListComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.ListKind = r->ListKind;
        event.PictureCount = r->PictureCount;
        // The braces fill the user by position, so the order must stay user id, screen name,
        // display name.
        event.OfficialFriend = {r->OfficialFriend.UserId, r->OfficialFriend.ScreenName,
                                r->OfficialFriend.DisplayName};
        // The link also gets the code under which the pictures that belong to this list are
        // reported.
        link_.DeliverGroup(event, KibMicroBlogEvent::PictureDownloaded);
        return true;
    }
    bool FollowAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogFollowFriendCompleteInfoRec*>(w);
        if (!r || !link_.Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::FollowComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        // The followed account is reported in User, the field that VerifyAnswer uses for the
        // verified account.
        event.User = r->Friend;
        link_.Deliver(event);
        return true;
    }
    bool MessageBackupAnswer(const TVeyMicroBlogBackupMessageResultRec* r) {
        if (!r || !link_.Settle(r->TaskId))
            return false;
        TKibMicroBlogWizardEventRec event;
        event.Code = KibMicroBlogEvent::MessageBackupComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        // The whole result record is copied, so the wizard can read its details after the callback
        // has ended.
        event.Backup = *r;
        link_.Deliver(event);
        return true;
    }
    TdmRoTaskManager& manager_;
    TKibRoTaskWizardLink<TKibMicroBlogWizardEventRec> link_;
};

}  // namespace

std::unique_ptr<IKibMicroBlogWizardTasks> MakeMicroBlogWizardTasks(TdmRoTaskManager& manager) {
    return std::make_unique<TKibRoTaskMicroBlogWizardTasks>(manager);
}

void HookMicroBlogAccountWizard() {
    // The manager is looked up when the factory is called, not when it is installed; without one
    // the wizard gets null instead of a task object.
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
    // Tested once, here: a library that appears later does not enable the command unless this
    // function runs again.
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
                // The mode is narrowed to one byte, so it must lie within 0 to 255; 256 would
                // arrive as 0, the start page.
                return ShowMicroBlogAccountWizard(static_cast<uint8_t>(mode));
            };
        else
            commands->Hooks.RunMicroBlogAccountWizard = nullptr;
    }
    // A stored account is shown in the main window's micro-blog list.
    if (TdmMicroBlogAccount* accounts = dmMicroBlogAccount()) {
        // The id passes through uint32_t so that a negative one is not sign-extended in a 64-bit
        // WPARAM: -1 is sent as 0xFFFFFFFF.
        accounts->OnAccountSaved = [](int32_t accountId) {
            if (const HWND main = KibMainMessageWindow())
                (void)SendMessage(main, WM_KIB_MAIN_MICROBLOG_SHOW,
                                  static_cast<WPARAM>(static_cast<uint32_t>(accountId)), 2);
        };
    }
}

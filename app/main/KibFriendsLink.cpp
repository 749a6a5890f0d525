// The friends' wizards and views over the network task manager and the main
// window: follow, unfollow and list refreshes through the task manager, the
// window's list messages, and the purge of a micro-blog archive.

#include "KibComposition.h"
#include "KibDataMicroBlogAccount.h"
#include "KibFormMain.h"
#include "KibFriendTasks.h"
#include "KibNoteFriendViews.h"
#include "KibRoTaskError.h"
#include "KibRoTaskFriendShips.h"
#include "KibRoTaskManager.h"
#include "KibWizardAddFriend.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

namespace {

TKibMicroblogAccountInfoRec AccountInfo(const TVeyFollowFriendInfoRec& r) {
    TKibMicroblogAccountInfoRec info;
    info.AccountId = r.AccountId;
    info.UserName = {r.AccountUserId, r.Username, r.DisplayName};
    info.Password = r.Password;
    info.Token = r.Token;
    info.TokenSecret = r.TokenSecret;
    info.AppKey = r.AppKey;
    info.PrivateKey = r.PrivateKey;
    return info;
}

int32_t HostOf(int32_t accountId) {
    return dmMicroBlogAccount() ? dmMicroBlogAccount()->GetHostId(accountId) : 0;
}

// The task manager's side of one friends' wizard: its own tasks answer the
// wizard, every other answer passes on to whoever listened before, who
// listens again when the wizard goes.
class TKibRoTaskFriendTasks final : public IKibFriendTasks {
public:
    explicit TKibRoTaskFriendTasks(TdmRoTaskManager& manager) : manager_(manager) {
        Take(manager_.OnFriendShipMaintainanceComplete, followed_,
             [this](WPARAM w) { return FollowAnswer(w); });
        Take(manager_.OnBackupUserGroupComplete, groups_,
             [this](WPARAM w) { return GroupAnswer(w); });
        manager_.OnBackupUserGroupProgress = [this](WPARAM w, LPARAM l) {
            if (!Progress(w, l) && progress_)
                progress_(w, l);
        };
        manager_.OnUserDetailComplete = [this] {
            if (!PictureAnswer() && pictures_)
                pictures_();
        };
    }
    ~TKibRoTaskFriendTasks() override {
        *alive_ = false;
        manager_.OnFriendShipMaintainanceComplete = followed_;
        manager_.OnBackupUserGroupComplete = groups_;
        manager_.OnBackupUserGroupProgress = progress_;
        manager_.OnUserDetailComplete = pictures_;
    }

    void SetEventSink(std::function<void(const TKibFriendTaskEventRec&)> sink) override {
        sink_ = std::move(sink);
    }
    int32_t FollowFriend(const TVeyFollowFriendInfoRec& r) override {
        // A typed name goes by the name: the service has no id for it yet.
        const uint8_t byName = r.FriendUserId.isEmpty() ? 1 : 0;
        return Started(
            ::FollowFriend(manager_, r.HostId, AccountInfo(r),
                           {r.FriendUserId, r.FriendUsername, r.FriendDisplayName}, byName),
            KibFriendEvent::FriendShipComplete, r.AccountId);
    }
    int32_t UnfollowFriend(const TVeyFollowFriendInfoRec& r) override {
        return Started(::UnfollowFriend(manager_, r.HostId, AccountInfo(r),
                                        {r.FriendUserId, r.FriendUsername, r.FriendDisplayName}),
                       KibFriendEvent::FriendShipComplete, r.AccountId);
    }
    int32_t BackupFriendGroup(const TVeyMicroBlogAccountRec& a) override {
        return Started(
            manager_.BackupMicroBlogFriends(HostOf(a.AccountId), MicroBlogCredentialsOf(a), 0),
            KibFriendEvent::UserGroupComplete, a.AccountId);
    }
    int32_t BackupProfileGroup(const TVeyMicroBlogAccountRec& a) override {
        return Started(
            manager_.BackupMicroBlogOwnProfile(HostOf(a.AccountId), MicroBlogCredentialsOf(a)),
            KibFriendEvent::UserGroupComplete, a.AccountId);
    }
    int32_t BackupFollowerGroup(const TVeyMicroBlogAccountRec& a) override {
        return Started(
            manager_.BackupMicroBlogFollowers(HostOf(a.AccountId), MicroBlogCredentialsOf(a), 0),
            KibFriendEvent::UserGroupComplete, a.AccountId);
    }
    void CancelMicroBlogTask(int32_t taskId) override {
        const auto it = pending_.constFind(taskId);
        if (it == pending_.cend())
            return;
        if (manager_.CancelMicroBlogTask(taskId))
            return;
        // Nothing of it was left to stop: answered here.
        const uint8_t code = it.value();
        pending_.remove(taskId);
        Answer(code, taskId, kKibTaskCancelled, {});
    }
    void CancelUserDetailDownload(int32_t accountId) override {
        picturesPending_ = 0;
        manager_.CancelUserDetailDownload(accountId);
    }

private:
    template <class Mine>
    void Take(TKibRoTaskMessageEvent& event, TKibRoTaskMessageEvent& earlier, Mine mine) {
        earlier = event;
        event = [&earlier, mine](WPARAM w, LPARAM l) {
            if (!mine(w) && earlier)
                earlier(w, l);
        };
    }
    int32_t Started(int32_t taskId, uint8_t code, int32_t accountId) {
        (void)accountId;
        if (taskId == 0) {
            const int32_t id = --lastRefusedId_;
            Answer(code, id, kKibTaskFailed,
                   manager_.HasMicroBlogManager()
                       ? QStringLiteral("The microblog service did not take the request.")
                       : QStringLiteral("Microblog services are not available yet."));
            return id;
        }
        pending_.insert(taskId, code);
        return taskId;
    }
    bool Settle(int32_t taskId) { return pending_.remove(taskId) > 0; }
    void Deliver(const TKibFriendTaskEventRec& event) {
        if (sink_)
            sink_(event);
    }
    bool FollowAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogFollowFriendCompleteInfoRec*>(w);
        if (!r || !Settle(r->TaskId))
            return false;
        TKibFriendTaskEventRec event;
        event.Code = KibFriendEvent::FriendShipComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.FriendName = r->Friend.ScreenName;
        Deliver(event);
        return true;
    }
    bool GroupAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TVeyMicroBlogRetriveFriendListCompleteRec*>(w);
        if (!r || !Settle(r->TaskId))
            return false;
        TKibFriendTaskEventRec event;
        event.Code = KibFriendEvent::UserGroupComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Group = r->ListKind;
        event.PictureCount = r->PictureCount;
        if (r->Status.Result == kKibTaskSucceeded && r->PictureCount > 0)
            picturesPending_ += r->PictureCount;
        Deliver(event);
        return true;
    }
    bool Progress(WPARAM w, LPARAM l) {
        const auto taskId = static_cast<int32_t>(l);
        if (!pending_.contains(taskId))
            return false;
        TKibFriendTaskEventRec event;
        event.Code = KibFriendEvent::UserGroupProgress;
        event.TaskId = taskId;
        event.Position = static_cast<int32_t>(w);
        Deliver(event);
        return true;
    }
    bool PictureAnswer() {
        if (picturesPending_ <= 0)
            return false;
        --picturesPending_;
        TKibFriendTaskEventRec event;
        event.Code = KibFriendEvent::PictureDownloaded;
        Deliver(event);
        return true;
    }
    // Answered after the request returns, as the task manager answers.
    void Answer(uint8_t code, int32_t taskId, uint8_t result, const QString& text) {
        QTimer::singleShot(0, qApp, [this, alive = alive_, code, taskId, result, text] {
            if (!*alive)
                return;
            TKibFriendTaskEventRec event;
            event.Code = code;
            event.TaskId = taskId;
            event.Status.Result = result;
            if (!text.isEmpty())
                event.Status.Error = CreateTaskErrorFromText(text, text);
            Deliver(event);
        });
    }

    TdmRoTaskManager& manager_;
    TKibRoTaskMessageEvent followed_;
    TKibRoTaskMessageEvent groups_;
    TKibRoTaskMessageEvent progress_ = manager_.OnBackupUserGroupProgress;
    TKibRoTaskNotifyEvent pictures_ = manager_.OnUserDetailComplete;
    QHash<int32_t, uint8_t> pending_;
    int32_t picturesPending_ = 0;
    std::function<void(const TKibFriendTaskEventRec&)> sink_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int32_t lastRefusedId_ = 0;
};

}  // namespace

void LinkKibFriendViews() {
    SetKibFriendTasksFactory([]() -> std::unique_ptr<IKibFriendTasks> {
        TdmRoTaskManager* manager = dmRoTaskManager();
        if (!manager)
            return nullptr;
        return std::make_unique<TKibRoTaskFriendTasks>(*manager);
    });
    // After a follow the shown list is read again, after an unfollow the
    // person's row goes: what the main window does on 3389 and 3388.
    SetKibFollowedNotice([](bool follow, int32_t accountId, const QString& username) {
        TKibMainWindowHooks& window = KibMainWindowHooks();
        if (follow && window.MicroBlogListReload)
            window.MicroBlogListReload();
        else if (!follow && window.MicroBlogListUpdate)
            window.MicroBlogListUpdate(accountId, username);
    });
    TKibMainWindowHooks& window = KibMainWindowHooks();
    window.MicroBlogListUpdate = [](int32_t accountId, const QString& username) {
        for (TKibFriendViews* views : TKibFriendViews::All())
            views->RemoveFriendRow(accountId, username);
    };
    window.PurgingMicroBlogArchive = [] {
        for (TKibFriendViews* views : TKibFriendViews::All())
            if (views->IsArchiveBusy())
                return true;
        return false;
    };
    TKibFriendViews::SetPurgeAlert([](int32_t accountId) {
        if (TdmRoTaskManager* manager = dmRoTaskManager())
            manager->AlertPurgeArchive(accountId);
    });
}

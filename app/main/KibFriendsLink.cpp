// The friends' wizards and views over the network task manager and the main
// window: follow, unfollow and list refreshes through the task manager, the
// window's list messages, and the purge of a micro-blog archive.

#include "JovMyNotes.h"
#include "KibComposition.h"
#include "KibDataMicroBlogAccount.h"
#include "KibFormMain.h"
#include "KibFrameNoteList.h"
#include "KibFriendTasks.h"
#include "KibMainWindowHost.h"
#include "KibNoteViewHost.h"
#include "KibNoteFriendViews.h"
#include "KibRoTaskError.h"
#include "KibRoTaskFriendShips.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskWizardLink.h"
#include "KibWizardAddFriend.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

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

// The task manager's side of one friends' wizard.
class TKibRoTaskFriendTasks final : public IKibFriendTasks {
public:
    explicit TKibRoTaskFriendTasks(TdmRoTaskManager& manager) : link_(manager) {
        link_.Take(manager.OnFriendShipMaintainanceComplete,
                   [this](WPARAM w, LPARAM) { return FollowAnswer(w); });
        link_.Take(manager.OnBackupUserGroupComplete,
                   [this](WPARAM w, LPARAM) { return GroupAnswer(w); });
        // Progress: WParam the position, LParam the task.
        link_.Take(manager.OnBackupUserGroupProgress, [this](WPARAM w, LPARAM l) {
            return link_.DeliverProgress(KibFriendEvent::UserGroupProgress, w, l);
        });
        link_.Take(manager.OnUserDetailComplete,
                   [this] { return link_.AnswerPicture(KibFriendEvent::PictureDownloaded); });
    }

    void SetEventSink(std::function<void(const TKibFriendTaskEventRec&)> sink) override {
        link_.SetSink(std::move(sink));
    }
    int32_t FollowFriend(const TVeyFollowFriendInfoRec& r) override {
        // A typed name goes by the name: the service has no id for it yet.
        // The display name is no key of the service's: it is not sent.
        const uint8_t byName = r.FriendUserId.isEmpty() ? 1 : 0;
        return link_.Started(
            ::FollowFriend(link_.Manager(), r.HostId, AccountInfo(r),
                           {r.FriendUserId, r.FriendUsername, QString()}, byName),
            KibFriendEvent::FriendShipComplete);
    }
    int32_t UnfollowFriend(const TVeyFollowFriendInfoRec& r) override {
        return link_.Started(
            ::UnfollowFriend(link_.Manager(), r.HostId, AccountInfo(r),
                             {r.FriendUserId, r.FriendUsername, r.FriendDisplayName}),
            KibFriendEvent::FriendShipComplete);
    }
    int32_t BackupFriendGroup(const TVeyMicroBlogAccountRec& a) override {
        return link_.StartedGroup(link_.Manager().BackupMicroBlogFriends(
                                      HostOf(a.AccountId), MicroBlogCredentialsOf(a), 0),
                                  KibFriendEvent::UserGroupComplete);
    }
    int32_t BackupProfileGroup(const TVeyMicroBlogAccountRec& a) override {
        return link_.Started(link_.Manager().BackupMicroBlogOwnProfile(HostOf(a.AccountId),
                                                                       MicroBlogCredentialsOf(a)),
                             KibFriendEvent::UserGroupComplete);
    }
    int32_t BackupFollowerGroup(const TVeyMicroBlogAccountRec& a) override {
        return link_.StartedGroup(link_.Manager().BackupMicroBlogFollowers(
                                      HostOf(a.AccountId), MicroBlogCredentialsOf(a), 0),
                                  KibFriendEvent::UserGroupComplete);
    }
    void CancelMicroBlogTask(int32_t taskId) override { link_.Cancel(taskId); }
    void CancelUserDetailDownload(int32_t accountId) override {
        link_.DropPictures();
        link_.Manager().CancelUserDetailDownload(accountId);
    }

private:
    bool FollowAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TKibRoTaskMicroBlogFollowFriendCompleteInfoRec*>(w);
        if (!r || !link_.Settle(r->TaskId))
            return false;
        TKibFriendTaskEventRec event;
        event.Code = KibFriendEvent::FriendShipComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.FriendName = r->Friend.ScreenName;
        link_.Deliver(event);
        return true;
    }
    bool GroupAnswer(WPARAM w) {
        const auto* r = reinterpret_cast<const TVeyMicroBlogRetriveFriendListCompleteRec*>(w);
        if (!r || !link_.Settle(r->TaskId))
            return false;
        TKibFriendTaskEventRec event;
        event.Code = KibFriendEvent::UserGroupComplete;
        event.TaskId = r->TaskId;
        event.Status = r->Status;
        event.Group = r->ListKind;
        event.PictureCount = r->PictureCount;
        link_.DeliverGroup(event, KibFriendEvent::PictureDownloaded);
        return true;
    }
    TKibRoTaskWizardLink<TKibFriendTaskEventRec> link_;
};

// The list view's commands on a person of the shown connections, by Tag.
enum class TPersonCommand { Reply, Message, Focus, Follow, Unfollow };
struct TPersonCommandDef {
    int Tag;
    int Side;  // 1 friends, 2 followers
    TPersonCommand Command;
};
constexpr TPersonCommandDef kPersonCommands[] = {
    {8, 2, TPersonCommand::Reply},     {10, 1, TPersonCommand::Reply},
    {11, 1, TPersonCommand::Message},  {12, 2, TPersonCommand::Message},
    {13, 1, TPersonCommand::Focus},    {14, 2, TPersonCommand::Focus},
    {15, 1, TPersonCommand::Unfollow}, {16, 2, TPersonCommand::Follow},
};
constexpr int kAddFollowingTag = 7;

const TPersonCommandDef* PersonCommandOf(int tag) {
    for (const TPersonCommandDef& def : kPersonCommands)
        if (def.Tag == tag)
            return &def;
    return nullptr;
}

TKibFriendViews* ShownFriendViews() {
    TframNoteList* list = KibProgramNoteViewHost().NoteListFrame();
    return list ? TKibFriendViews::Of(*list) : nullptr;
}

bool CanFollow() {
    return dmMicroBlogAccount() && dmMicroBlogAccount()->Hooks.RunFollowWizard;
}

bool FriendCommandEnabled(int tag, const TJovMicroBlogListViewController& view) {
    if (tag == kAddFollowingTag) {
        const TVeyNoteMicroBlogListInfoRec focused = view.GetFocusedList();
        return focused.ListType != 0 && focused.AccountId != 0 && CanFollow();
    }
    // Tag 2 (both lists at once) has no command of its own: the two
    // refreshes stand beside it.
    const TPersonCommandDef* def = PersonCommandOf(tag);
    const TKibFriendViews* views = ShownFriendViews();
    if (!def || !views || views->FocusedPerson(def->Side) == 0)
        return false;
    switch (def->Command) {
        case TPersonCommand::Message:
            return def->Side != 1 || !views->DirectMessageHidden();
        case TPersonCommand::Follow:
        case TPersonCommand::Unfollow:
            return CanFollow();
        default:
            return true;
    }
}

void RunFriendCommand(int tag, TJovMicroBlogListViewController& view) {
    if (!FriendCommandEnabled(tag, view))
        return;
    if (tag == kAddFollowingTag) {
        (void)dmMicroBlogAccount()->FollowFriend(view.GetFocusedList().AccountId, true);
        return;
    }
    const TPersonCommandDef& def = *PersonCommandOf(tag);
    TKibFriendViews& views = *ShownFriendViews();
    const int32_t id = views.FocusedPerson(def.Side);
    switch (def.Command) {
        case TPersonCommand::Reply:
            views.ReplyTo(def.Side, id);
            break;
        case TPersonCommand::Message:
            views.MessageTo(def.Side, id);
            break;
        case TPersonCommand::Focus:
            views.FocusOn(def.Side, id);
            break;
        case TPersonCommand::Follow:
        case TPersonCommand::Unfollow:
            views.Follow(def.Side, id, def.Command == TPersonCommand::Follow);
            view.DoFocusChanged();
            break;
    }
}

// A card's right click: the person's commands of its side, then the side's
// own; what cannot run now is disabled.
void ShowCardMenu(int side, const QPoint& at) {
    TJovMicroBlogListViewController* view = JovMicroBlogListView();
    if (!view)
        return;
    view->UpdateActions();
    QMenu menu;
    menu.setObjectName(side == 1 ? QStringLiteral("pmFriendCard")
                                 : QStringLiteral("pmFollowerCard"));
    for (const TPersonCommandDef& def : kPersonCommands)
        if (def.Side == side)
            if (QAction* action = view->ListAction(def.Tag))
                menu.addAction(action);
    menu.addSeparator();
    for (int tag : {kAddFollowingTag, side == 1 ? 17 : 18})
        if (QAction* action = view->ListAction(tag))
            menu.addAction(action);
    (void)menu.exec(at);
}

}  // namespace

bool TKibNoteViewHost::FriendCommandEnabled(int tag, TJovMicroBlogListViewController& view) {
    return ::FriendCommandEnabled(tag, view);
}

void TKibNoteViewHost::RunFriendCommand(int tag, TJovMicroBlogListViewController& view) {
    ::RunFriendCommand(tag, view);
}

bool TKibNoteViewHost::ShowCardMenu(TKibFriendViews&, int side, const QPoint& at) {
    ::ShowCardMenu(side, at);
    return true;
}

void TKibNoteViewHost::ArchivePurged(int32_t accountId) {
    if (TdmRoTaskManager* manager = dmRoTaskManager())
        manager->AlertPurgeArchive(accountId);
}

void TKibMainWindowHost::MicroBlogListUpdate(int32_t accountId, const QString* username) {
    const QString name = username ? *username : QString();
    for (TKibFriendViews* views : TKibFriendViews::All())
        views->RemoveFriendRow(accountId, name);
}

bool TKibMainWindowHost::PurgingMicroBlogArchive() {
    for (TKibFriendViews* views : TKibFriendViews::All())
        if (views->IsArchiveBusy())
            return true;
    return false;
}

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
        if (follow)
            KibProgramMainWindowHost().MicroBlogListReload();
        else
            KibProgramMainWindowHost().MicroBlogListUpdate(accountId, &username);
    });
}

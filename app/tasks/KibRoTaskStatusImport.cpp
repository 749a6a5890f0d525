// Micro-blog backups and the import of finished status backups into the
// notes store, with the new-message alerts.

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include "Exception.h"
#include "JebGlimmora.h"
#include "JovDesktopAlert.h"
#include "JovFileDataUtils.h"
#include "KibDataTavrickDB.h"
#include "LannixMicroBlogAccountIntf.h"
#include "LannixNoteIntf.h"
#include "LannixOptionsIntf.h"

#include <mutex>

namespace {

constexpr UINT WM_KIB_MAIN_MICROBLOG_NEW_MESSAGES = 3381;
constexpr uint8_t kAlertNewMessages = 9;
constexpr uint8_t kAlertNewMessage = 10;
constexpr uint8_t kAlertFriendGroup = 11;
constexpr uint8_t kAlertGroupOwn = 4;
constexpr uint8_t kCategoryFavourite = 5;

// One import at a time, whatever the account.
std::mutex gStatusImportLock;

const QString kUnknownUserId = QStringLiteral("{JEB_UNKNOWN_UID}");
const QString kUnknownUserName = QStringLiteral("{JEB_UNKNOWN_USERNAME}");
const QString kUnknownDisplayName = QStringLiteral("{JEB_UNKNOWN_DISPLAYNAME}");

bool ShuttingDown() {
    const TJebGlimmora* controller = JebGlimmora();
    return controller && controller->IsShuttingDown();
}

bool HasAnyName(const TVeyMicroBlogUserRec& user) {
    return !user.UserId.isEmpty() || !user.ScreenName.isEmpty() || !user.DisplayName.isEmpty();
}

bool IsAccount(const TVeyMicroBlogUserRec& user, const TVeyMicroBlogAccountRec& account) {
    if (!user.UserId.trimmed().isEmpty())
        return user.UserId == account.AccountUserId;
    if (!user.ScreenName.trimmed().isEmpty())
        return user.ScreenName.compare(account.Username, Qt::CaseInsensitive) == 0;
    return !user.DisplayName.trimmed().isEmpty() &&
           user.DisplayName.compare(account.DisplayName, Qt::CaseInsensitive) == 0;
}

uint8_t PostCategory(uint8_t start, const TVeyMicroBlogStatusInfoRec& status,
                     const TVeyMicroBlogAccountRec& account) {
    const bool second = HasAnyName(status.OtherUser);
    const bool secondIsAccount = second && IsAccount(status.OtherUser, account);
    switch (start) {
        case 2:
            return second ? 3 : 2;
        case 6:
            return second ? (secondIsAccount ? 3 : 7) : 6;
        case 1:
            if (IsAccount(status.User, account))
                return second ? 3 : 2;
            if (second)
                return secondIsAccount ? 3 : 7;
            return 6;
        default:
            return start;
    }
}

uint8_t AlertGroupOf(uint8_t category) {
    switch (category) {
        case 2:
            return 4;
        case 3:
            return 2;
        case 4:
            return 3;
        case 6:
        case 7:
        case 8:
            return 1;
        default:
            throw Exception(QStringLiteral("Unhandled post type(%1)").arg(category));
    }
}

TVeyMicroBlogPostUserRec PostUser(const TVeyMicroBlogUserRec& user, int32_t accountId,
                                  int32_t hostId) {
    TVeyMicroBlogPostUserRec part;
    part.UserId = user.UserId;
    part.UserName = user.ScreenName;
    part.DisplayName = user.DisplayName;
    part.PictureURL = user.PictureURL;
    part.Picture = user.Picture;
    part.AccountId = accountId;
    part.ServiceProvider = hostId;
    return part;
}

// Names too long for the store stand for an unknown user.
TVeyMicroBlogUserRec SecondUserOf(const TVeyMicroBlogUserRec& user) {
    TVeyMicroBlogUserRec second = user;
    if (second.ScreenName.size() > 100 || second.DisplayName.size() > 50) {
        second.UserId = kUnknownUserId;
        second.ScreenName = kUnknownUserName;
        second.DisplayName = kUnknownDisplayName;
    }
    return second;
}

TJovNoteInfoRec BuildNote(const TVeyMicroBlogStatusInfoRec& status, uint8_t start,
                          const TVeyMicroBlogAccountRec& account) {
    const TVeyMicroBlogStatusRec& s = status.Status;
    TJovNoteInfoRec note;
    note.Title = s.Text;
    note.Content = s.Text;
    note.OwnNote = status.User.ScreenName == account.Username;
    TVeyMicroBlogPostRec post;
    post.ServerId = s.StatusId;
    post.AccountId = account.AccountId;
    post.ServiceProvider = account.ServiceProvider;
    post.Text = s.Text;
    post.Html = s.Html;
    post.PostTime = s.CreatedAt;
    post.User = PostUser(status.User, account.AccountId, account.ServiceProvider);
    TVeyMicroBlogStatusInfoRec checked = status;
    checked.OtherUser = SecondUserOf(status.OtherUser);
    post.SecondUser = PostUser(checked.OtherUser, account.AccountId, account.ServiceProvider);
    post.ReplyToUserId = s.InReplyToUserId;
    post.ReplyToStatusId = s.InReplyToStatusId;
    post.Favourite = s.Favorited;
    post.SourceName = s.SourceName;
    post.SourceLink = s.SourceLink;
    post.Category = PostCategory(start, checked, account);
    if (!s.Retweet.StatusId.isEmpty()) {
        post.HasRetweet = true;
        post.Retweet.ServerId = s.Retweet.StatusId;
        post.Retweet.Text = s.Retweet.Text;
        post.Retweet.Html = s.Retweet.Html;
        post.Retweet.PostTime = s.Retweet.CreatedAt;
        post.Retweet.Favourite = s.Retweet.Favorited;
        post.Retweet.SourceName = s.Retweet.SourceName;
        post.Retweet.SourceLink = s.Retweet.SourceLink;
        post.Retweet.User = PostUser(s.Retweet.User, account.AccountId, account.ServiceProvider);
    }
    note.Posts.append(post);
    return note;
}

QString EntryText(const TJovNoteInfoRec& note, const TVeyMicroBlogPostRec& post,
                  int32_t displayOptions) {
    if (!post.HasRetweet)
        return note.Content;
    QString text = (displayOptions & 0x20) ? note.Content
                                           : QStringLiteral("%1:  %2").arg(
                                                 post.Retweet.User.DisplayName, post.Retweet.Text);
    if (displayOptions & 0x02)
        text =
            QStringLiteral("%1\r\n\r\n# # Retweet Message # #\r\n\r\n%2").arg(note.Content, text);
    return text;
}

}  // namespace

uint8_t StatusGroupCategory(uint8_t group) {
    switch (group) {
        case kVeyStatusGroupOwn:
            return 2;
        case kVeyStatusGroupFriends:
            return 1;
        case kVeyStatusGroupReplies:
            return 3;
        case kVeyStatusGroupDirect:
            return 4;
        case kVeyStatusGroupUser:
            return 6;
        case kVeyStatusGroupFavourites:
            return 5;
        default:
            return 0;
    }
}

bool KeepsLatestStatus(uint8_t category) {
    return category >= 1 && category <= 4;
}

void TdmRoTaskManager::CountMicroBlogPost(TKibMicroblogAccountPostStatisticArray& statistics,
                                          const QString& key, uint8_t keyKind, uint8_t category) {
    auto it = std::find_if(statistics.begin(), statistics.end(),
                           [&](const auto& e) { return e.Key == key && e.KeyKind == keyKind; });
    if (it == statistics.end()) {
        TKibMicroblogAccountPostStatisticRec entry;
        entry.Key = key;
        entry.KeyKind = keyKind;
        statistics.append(entry);
        it = statistics.end() - 1;
    }
    switch (category) {
        case 2:
            ++it->Own;
            break;
        case 3:
        case 9:
            ++it->Replies;
            break;
        case 4:
            ++it->Direct;
            break;
        case 6:
        case 7:
        case 8:
            ++it->Updates;
            break;
        case 10:
            ++it->Comments;
            break;
        default:
            throw Exception(QStringLiteral("Unhandled post type(%1)").arg(category));
    }
    ++it->Total;
}

// Backups

int32_t TdmRoTaskManager::BackupMicroBlogFollowers(int32_t hostId,
                                                   const TKibMicroblogAccountInfoRec& account,
                                                   int32_t value) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogBackupUserGroupRec request;
    request.Groups = 1u << kVeyUserGroupFollowers;
    request.HostId = hostId;
    request.Account = account;
    request.FollowersCount = value;
    const int32_t taskId = state_->MicroBlogManager->BackupUserGroup(request);
    if (taskId != 0)
        state_->FriendListHosts[taskId] = hostId;
    return taskId;
}

int32_t TdmRoTaskManager::BackupMicroBlogFriends(int32_t hostId,
                                                 const TKibMicroblogAccountInfoRec& account,
                                                 int32_t value) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogBackupUserGroupRec request;
    request.Groups = 1u << kVeyUserGroupFriends;
    request.HostId = hostId;
    request.Account = account;
    request.FriendsCount = value;
    const int32_t taskId = state_->MicroBlogManager->BackupUserGroup(request);
    if (taskId != 0)
        state_->FriendListHosts[taskId] = hostId;
    return taskId;
}

int32_t TdmRoTaskManager::BackupMicroBlogOwnProfile(int32_t hostId,
                                                    const TKibMicroblogAccountInfoRec& account) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogBackupUserGroupRec request;
    request.Groups = 1u << kVeyUserGroupProfile;
    request.HostId = hostId;
    request.Account = account;
    return state_->MicroBlogManager->BackupUserGroup(request);
}

int32_t TdmRoTaskManager::BackupMicroBlogStatusKind(int32_t hostId,
                                                    const TKibMicroblogAccountInfoRec& account,
                                                    uint8_t kind) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogBackuStatusGroupRec request;
    if (kind == 2)
        request.Groups = 1u << kVeyStatusGroupOwn;
    else if (kind == 3)
        request.Groups = 1u << kVeyStatusGroupReplies;
    else if (kind == 4)
        request.Groups = 1u << kVeyStatusGroupDirect;
    request.HostId = hostId;
    request.Account = account;
    return state_->MicroBlogManager->BackupStatusGroup(request);
}

int32_t TdmRoTaskManager::BackupMicroBlogStatuses(int32_t hostId,
                                                  const TKibMicroblogAccountInfoRec& account,
                                                  const TKibMicroblogUserNameInfoRec& user) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogBackuStatusGroupRec request;
    request.Groups = 1u << kVeyStatusGroupUser;
    request.HostId = hostId;
    request.Account = account;
    request.TargetUser = user;
    request.Count = 60;
    return state_->MicroBlogManager->BackupStatusGroup(request);
}

void TdmRoTaskManager::AddMicroBlogAutoUpdate(int32_t hostId,
                                              const TKibMicroblogAccountInfoRec& account) {
    if (!state_->MicroBlogManager)
        return;
    TVeyMicroBlogAutoUpdateInfoRec update;
    update.HostId = hostId;
    update.Account = account;
    update.Tasks = {{4, 2}, {5, 3}, {6, 3}, {3, 15}, {0, 30}};
    state_->MicroBlogManager->AddAutoUpdate(update);
}

void TdmRoTaskManager::RemoveMicroBlogAutoUpdate(int32_t accountId) {
    if (!state_->MicroBlogManager)
        return;
    TVeyMicroBlogAutoUpdateInfoRec update;
    update.Account.AccountId = accountId;
    state_->MicroBlogManager->RemoveAutoUpdate(update);
}

// The import

namespace {

struct TImportRun {
    TdmRoTaskManager& Module;
    const TVeyMicroBlogBackupStatusGroupCompleteRec& Complete;
    TVeyMicroBlogBackupMessageResultRec& Result;
    TVeyMicroBlogAccountRec Account;
    IPtr<ILannixNote> Notes;
    IPtr<ILannixMicroBlogAccount> Accounts;
    TKibMicroblogAccountPostStatisticArray Statistics;
    QList<TVeyMicroBlogUserRec> Targets;
    const TVeyMicroBlogStatusInfoRec* Newest = nullptr;
    uint8_t Start = 0;
    bool Merge = true;
};

bool ReadMergeOption() {
    bool merge = true;
    if (!LannixRoot())
        return merge;
    IPtr<ILannixOptions> options;
    LannixRoot()->GetOptions(options.put());
    if (!options)
        return merge;
    TJovExecResultRec result;
    options->ReadBoolean(QStringLiteral("NOTE_MERGE"), merge, result, false);
    if (result.Result != 0) {
        qCWarning(lcTasks, "The note merge option could not be read: %s",
                  qPrintable(result.Error.ErrorMessage));
        return true;
    }
    return merge;
}

void AddNewMessage(TImportRun& run, const TJovNoteInfoRec& note,
                   const TJovNoteInsertResultRec& inserted) {
    if (note.Posts.isEmpty())
        throw Exception(QStringLiteral("AddNewMessage: No Post is found!"));
    const TVeyMicroBlogPostRec& post = note.Posts.first();
    const uint8_t group = AlertGroupOf(post.Category);
    TVeyMicroBlogNewMessageRec entry;
    entry.NoteId = inserted.NoteId;
    entry.PostId = inserted.PostId;
    entry.ServerId = post.ServerId;
    entry.Text = EntryText(note, post, run.Account.DisplayOptions);
    entry.AuthorId = post.User.UserId;
    entry.UserName = post.User.UserName;
    entry.DisplayName = post.User.DisplayName;
    entry.Own = !post.User.UserId.isEmpty() && post.User.UserId == run.Account.AccountUserId;
    auto it = std::find_if(run.Result.Groups.begin(), run.Result.Groups.end(),
                           [&](const auto& g) { return g.Group == group; });
    if (it == run.Result.Groups.end()) {
        TVeyMicroBlogNewMessageGroupRec added;
        added.Group = group;
        run.Result.Groups.append(added);
        it = run.Result.Groups.end() - 1;
    }
    it->Messages.append(entry);
    ++run.Result.NewMessages;
}

void StoreLatest(TImportRun& run) {
    if (!run.Newest || !run.Accounts || !KeepsLatestStatus(run.Start))
        return;
    TJovExecResultRec result;
    run.Accounts->SetLatestStatus(run.Account.AccountId, run.Start, run.Newest->Status.StatusId,
                                  run.Newest->Status.CreatedAt, result);
    if (result.Result != 0)
        qCWarning(lcTasks, "The newest status of account %d was not stored: %s",
                  run.Account.AccountId, qPrintable(result.Error.ErrorMessage));
}

// One status; false when it was not imported (counted as skipped).
void ImportOne(TImportRun& run, const TVeyMicroBlogStatusInfoRec& status) {
    if (status.Status.StatusId.trimmed().isEmpty())
        throw Exception(
            QStringLiteral("Error occured during backup microblog statuses. Status Category: %1  "
                           "Status Count: %2  Service Provider: %3  Account: %4")
                .arg(run.Complete.Group)
                .arg(run.Complete.Statuses.size())
                .arg(run.Account.ServiceProvider)
                .arg(run.Account.AccountName));
    const TJovNoteInfoRec note = BuildNote(status, run.Start, run.Account);
    const TVeyMicroBlogPostRec& post = note.Posts.first();
    // Favourites are kept, but they are no new messages: neither counted
    // nor alerted.
    const bool counts = post.Category != kCategoryFavourite;
    // Counted before the store is touched, so that a kind outside the
    // tables stores nothing.
    TKibMicroblogAccountPostStatisticArray counted = run.Statistics;
    if (counts) {
        TdmRoTaskManager::CountMicroBlogPost(counted, QString::number(post.AccountId), 0,
                                             post.Category);
        TdmRoTaskManager::CountMicroBlogPost(counted, post.User.UserId, 1, post.Category);
        if (!post.SecondUser.UserId.isEmpty())
            TdmRoTaskManager::CountMicroBlogPost(counted, post.SecondUser.UserId, 1, post.Category);
        (void)AlertGroupOf(post.Category);
    }
    TJovNoteInsertResultRec inserted;
    TJovExecResultRec result;
    run.Notes->InsertMicroBlogNote(note, run.Merge, inserted, result);
    if (result.Result != 0)
        throw Exception(result.Error.ErrorMessage);
    if (!run.Newest || status.Status.CreatedAt > run.Newest->Status.CreatedAt)
        run.Newest = &status;
    if (!inserted.Added)
        return;
    if (counts) {
        run.Statistics = counted;
        AddNewMessage(run, note, inserted);
    }
    if (inserted.NewPostTarget &&
        std::none_of(run.Targets.begin(), run.Targets.end(),
                     [&](const auto& t) { return t.ScreenName == status.User.ScreenName; }))
        run.Targets.append(status.User);
}

// False when the import stopped before its end.
bool RunImport(TImportRun& run, LRESULT (*send)(const TdmRoTaskManager&, UINT, WPARAM, LPARAM)) {
    const auto& c = run.Complete;
    run.Start = StatusGroupCategory(c.Group);
    if (run.Start == 0)
        throw Exception(QStringLiteral("Unhandled backup status type."));
    run.Result.Category = run.Start;
    if (!c.Header.Status.Success) {
        // Nothing new on the service.
        if (c.Header.Status.ErrorCode == 128) {
            run.Result.Status.Result = kKibTaskSucceeded;
            return true;
        }
        // A cancelled backup answers as cancelled, with nothing to show.
        run.Result.Status = TaskStatusFrom(c.Header.Status, TKibErrorLibrary::MicroBlogManager);
        return true;
    }
    (void)send(run.Module, WM_KIB_GET_MICROBLOG_ACCOUNT, static_cast<WPARAM>(c.AccountId),
               reinterpret_cast<LPARAM>(&run.Account));
    if (run.Account.AccountName.isEmpty())
        return true;
    run.Result.AccountName = run.Account.AccountName;
    (void)send(run.Module, WM_KIB_MICROBLOG_STATUS_IMPORT_BEGIN,
               static_cast<WPARAM>(c.Statuses.size()), 0);
    run.Merge = ReadMergeOption();
    if (LannixRoot()) {
        LannixRoot()->GetNote(run.Notes.put());
        LannixRoot()->GetMicroBlogAccount(run.Accounts.put());
    }
    if (!run.Notes)
        throw Exception(QStringLiteral("The notes store is not available."));
    for (const TVeyMicroBlogStatusInfoRec& status : c.Statuses) {
        if (ShuttingDown()) {
            StoreLatest(run);
            return false;
        }
        try {
            ImportOne(run, status);
        } catch (const std::exception& e) {
            // One bad status does not cost the batch.
            ++run.Result.Skipped;
            qCWarning(lcTasks, "A status of account %d was skipped: %s", c.AccountId, e.what());
        }
        (void)send(run.Module, WM_KIB_MICROBLOG_STATUS_IMPORTED, 0, 0);
    }
    (void)send(run.Module, WM_KIB_MICROBLOG_NOTES_UPDATE, reinterpret_cast<WPARAM>(&run.Statistics),
               0);
    for (const TVeyMicroBlogUserRec& target : run.Targets)
        (void)run.Module.QueueUserDetail(c.AccountId, run.Account.ServiceProvider, target, 0);
    StoreLatest(run);
    return true;
}

}  // namespace

void TdmRoTaskManager::ImportStatusGroup(
    const TVeyMicroBlogBackupStatusGroupCompleteRec& complete) {
    std::lock_guard guard(gStatusImportLock);
    TVeyMicroBlogBackupMessageResultRec result;
    result.Status.Result = complete.Header.Status.Success ? kKibTaskSucceeded : kKibTaskFailed;
    result.AccountId = complete.AccountId;
    result.Scheduled = complete.Header.TaskType == kVeyMicroBlogTaskAutoStatusGroup;
    result.TaskId = complete.Header.TaskID;
    TImportRun run{*this, complete, result, {}, {}, {}, {}, {}, nullptr, 0, true};
    const auto send = [](const TdmRoTaskManager& m, UINT msg, WPARAM w, LPARAM l) {
        return m.Send(msg, w, l);
    };
    try {
        if (!RunImport(run, send)) {
            result.Status.Result = kKibTaskFailed;
            result.Status.Error = CreateTaskErrorFromText(
                QStringLiteral("The import stopped because the program is closing."), {});
        }
    } catch (const std::exception& e) {
        result.Status.Result = kKibTaskFailed;
        result.Status.Error = CreateTaskErrorFromText(ExceptionMessage(e), ExceptionClassName(e));
    }
    (void)Send(WM_KIB_MICROBLOG_STATUS_GROUP_COMPLETE, reinterpret_cast<WPARAM>(&result), 0);
}

// The window's side

void TdmRoTaskManager::HandleStatusGroupComplete(WPARAM wParam, LPARAM lParam) {
    if (wParam)
        DoMicroBlogBackupStatusComplete(
            *reinterpret_cast<const TVeyMicroBlogBackupMessageResultRec*>(wParam), lParam != 0);
}

void TdmRoTaskManager::HandleStatusImportBegin(WPARAM wParam, LPARAM lParam) {
    Raise(OnBackupStatusImportBegin, wParam, lParam);
}

void TdmRoTaskManager::HandleGetMicroBlogAccount(WPARAM accountId, LPARAM account) {
    if (!account)
        return;
    auto& out = *reinterpret_cast<TVeyMicroBlogAccountRec*>(account);
    out = TVeyMicroBlogAccountRec{};
    if (MicroBlogAccountReader)
        (void)MicroBlogAccountReader(static_cast<int32_t>(accountId), out);
}

void TdmRoTaskManager::HandleNotesUpdate(WPARAM records) {
    if (records && ApplyNoteUpdate)
        ApplyNoteUpdate(*reinterpret_cast<const TKibMicroblogAccountPostStatisticArray*>(records));
}

void TdmRoTaskManager::HandleNoteUpdate(WPARAM record) {
    if (record && ShowNewNote)
        ShowNewNote(*reinterpret_cast<const TJovNoteInfoRec*>(record));
}

void TdmRoTaskManager::HandleFriendAlert(WPARAM record) {
    if (record)
        HandleFriendGroupResult(
            *reinterpret_cast<const TJovAlertMicorBlogFriendGroupInfoRec*>(record));
}

void TdmRoTaskManager::HandleFriendGroupResult(const TJovAlertMicorBlogFriendGroupInfoRec& info) {
    if (SetFriendGroupCount)
        SetFriendGroupCount(info.AccountId, info.FriendKind, info.Count);
    if (!info.Alert || info.Count <= 0 || !alerts_)
        return;
    TJovAlertInfoRec alert;
    alert.AlertKind = kAlertFriendGroup;
    alert.Friends = {info.AccountId, info.AccountName, 0, info.Count, info.FriendKind};
    (void)alerts_->ShowAlert(alert);
}

namespace {

int32_t ReadAlertMode(const TdmRoTaskManager& m, int32_t& maximum) {
    maximum = 3;
    if (m.MicroBlogAlertOptions)
        return m.MicroBlogAlertOptions(maximum);
    const TJebGlimmora* controller = JebGlimmora();
    if (controller && controller->AppOptions())
        return controller->AppOptions()->GetIncomingMicroblogMessageAlert(maximum);
    return 2;
}

}  // namespace

void TdmRoTaskManager::DoMicroBlogBackupStatusComplete(
    const TVeyMicroBlogBackupMessageResultRec& result, bool reloadTags) {
    if (result.Scheduled && result.Status.Result == kKibTaskSucceeded && alerts_) {
        int32_t maximum = 3;
        const int32_t mode = ReadAlertMode(*this, maximum);
        for (const TVeyMicroBlogNewMessageGroupRec& group : result.Groups) {
            if (mode == 0 || group.Messages.isEmpty())
                continue;
            if (mode != 1 && group.Messages.size() <= maximum) {
                for (auto it = group.Messages.crbegin(); it != group.Messages.crend(); ++it) {
                    if (it->Own)
                        continue;
                    TJovAlertInfoRec alert;
                    alert.AlertKind = kAlertNewMessage;
                    TJovAlertMicroBlogUpdateRec& u = alert.MicroBlogUpdate;
                    u.Value1 = result.AccountId;
                    u.Value2 = group.Group;
                    u.NoteKey = it->ServerId;
                    u.NoteId = it->NoteId;
                    u.Text = it->Text;
                    u.Message = it->Text;
                    u.Header = it->DisplayName;
                    u.AlternativeHeader = it->UserName;
                    if (UserPicture)
                        u.Picture = UserPicture(result.AccountId, it->AuthorId);
                    (void)alerts_->ShowAlert(alert);
                }
            } else if (group.Group != kAlertGroupOwn) {
                TJovAlertInfoRec alert;
                alert.AlertKind = kAlertNewMessages;
                alert.MicroBlogUpdates = {result.AccountId, result.AccountName,
                                          static_cast<int32_t>(group.Messages.size()), group.Group};
                (void)alerts_->ShowAlert(alert);
            }
        }
    }
    if (!result.Scheduled && OnBackupStatusGroupComplete)
        OnBackupStatusGroupComplete(&result);
    if (reloadTags && ReloadNoteTags)
        ReloadNoteTags();
    if (result.NewMessages > 0)
        SendToMain(WM_KIB_MAIN_MICROBLOG_NEW_MESSAGES, static_cast<WPARAM>(result.AccountId), 0);
}

bool TdmRoTaskManager::ReadStoredMicroBlogAccount(int32_t accountId,
                                                  TVeyMicroBlogAccountRec& account) {
    account = TVeyMicroBlogAccountRec{};
    if (!LannixRoot())
        return false;
    IPtr<ILannixMicroBlogAccount> accounts;
    LannixRoot()->GetMicroBlogAccount(accounts.put());
    if (!accounts)
        return false;
    TJovExecResultRec result;
    accounts->ReadAccount(accountId, account, result);
    if (result.Result != 0)
        qCWarning(lcTasks, "The micro-blog account %d could not be read: %s", accountId,
                  qPrintable(result.Error.ErrorMessage));
    return result.Result == 0 && account.AccountId != 0;
}

void TdmRoTaskManager::FillAutoUpdateNeedInfo(TVeyMicroBlogAutoUpdateNeedInfoRec& request) {
    if (!LannixRoot())
        return;
    IPtr<ILannixMicroBlogAccount> accounts;
    LannixRoot()->GetMicroBlogAccount(accounts.put());
    if (!accounts)
        return;
    uint8_t category = 4;
    if (request.Group == kVeyStatusGroupOwn)
        category = 2;
    else if (request.Group == kVeyStatusGroupFriends)
        category = 1;
    else if (request.Group == kVeyStatusGroupReplies)
        category = 3;
    accounts->GetLatestStatus(request.Account.AccountId, category, request.SinceId,
                              request.SinceTime);
}

void TdmRoTaskManager::FillFriendInfo(TVeyMicroBlogUserRec& user) {
    if (!LannixRoot())
        return;
    IPtr<ILannixMicroBlogAccount> accounts;
    LannixRoot()->GetMicroBlogAccount(accounts.put());
    if (!accounts)
        return;
    uint8_t kind = 0;
    QString key = user.UserId;
    if (key.isEmpty()) {
        kind = 1;
        key = user.ScreenName;
    }
    if (key.isEmpty()) {
        kind = 2;
        key = user.DisplayName;
    }
    TVeyMicroBlogFriendInfoRec found;
    accounts->FindFriend(0, key, found, kind);
    if (!found.Found)
        return;
    user.UserId = found.UserId;
    user.ScreenName = found.UserName;
    user.DisplayName = found.DisplayName;
    user.Location = found.Location;
    user.Description = found.AboutMe;
    user.Homepage = found.Homepage;
    user.PictureURL = found.PictureURL;
    user.FollowersCount = 0;
    user.Picture.clear();
}

// The micro-blog manager's events of this unit. The import runs on the
// manager's thread; the publication goes to the window.
void TdmRoTaskManager::BindMicroBlogImport(IVeyMicroBlogManager& manager,
                                           const std::shared_ptr<TKibRoTaskGate>& gate) {
    manager.SetOnBackupStatusGroupComplete(
        [gate](const TVeyMicroBlogBackupStatusGroupCompleteRec& r) {
            gate->Run([&](TdmRoTaskManager& m) { m.ImportStatusGroup(r); });
        });
    manager.SetOnBackupStatusGroupProgress([gate](
                                               const TVeyMicroBlogBackupStatusGroupProgressRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            if (r.Header.TaskType != kVeyMicroBlogTaskAutoStatusGroup)
                (void)m.Send(WM_KIB_MICROBLOG_STATUS_GROUP_PROGRESS, static_cast<WPARAM>(r.Count),
                             static_cast<LPARAM>(r.Header.TaskID));
        });
    });
    manager.SetOnPublishStatusComplete([gate](const TVeyMicroBlogPublishStatusCompleteRec& r) {
        gate->Run([&](TdmRoTaskManager& m) {
            (void)m.Send(WM_KIB_MICROBLOG_PUBLISH_STATUS_COMPLETE, reinterpret_cast<WPARAM>(&r), 0);
        });
    });
    manager.SetOnAutoUpdateNeedInfo([gate](TVeyMicroBlogAutoUpdateNeedInfoRec& r) {
        gate->Run([&](TdmRoTaskManager&) { FillAutoUpdateNeedInfo(r); });
    });
    manager.SetOnGetFriendInfo([gate](int32_t, TVeyMicroBlogUserRec& user) {
        gate->Run([&](TdmRoTaskManager&) { FillFriendInfo(user); });
    });
}

void TdmRoTaskManager::ClearMicroBlogImport(IVeyMicroBlogManager& manager) {
    manager.SetOnBackupStatusGroupComplete({});
    manager.SetOnBackupStatusGroupProgress({});
    manager.SetOnPublishStatusComplete({});
    manager.SetOnAutoUpdateNeedInfo({});
    manager.SetOnGetFriendInfo({});
}

TdmRoTaskManager::TGateRunner TdmRoTaskManager::GateRunner() const {
    return [gate = state_->Gate](const std::function<void(TdmRoTaskManager&)>& work) {
        gate->Run(work);
    };
}

IInterface* TdmRoTaskManager::PhotoManagerObject() const {
    return state_ ? state_->PhotoManager.get() : nullptr;
}

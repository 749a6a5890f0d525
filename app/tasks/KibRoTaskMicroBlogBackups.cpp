// The follow-ups of a new micro-blog account: the latest status ids, the
// friend and follower lists with their pictures, the makers' official
// account, a user's homepage and the cancel of a request.

#include "KibRoTaskError.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include "KibDataTavrickDB.h"
#include "LannixIntf.h"
#include "LannixMicroBlogAccountIntf.h"

#include <QBuffer>
#include <QSet>

namespace {

// The status groups whose newest ids a new account starts from: friends,
// replies and direct messages.
constexpr uint8_t kLatestIdGroups =
    (1u << kVeyStatusGroupFriends) | (1u << kVeyStatusGroupReplies) | (1u << kVeyStatusGroupDirect);

// The store's category of a status group's newest status; 0 for none kept.
uint8_t LatestCategoryOf(uint8_t group) {
    const uint8_t category = StatusGroupCategory(group);
    return KeepsLatestStatus(category) ? category : 0;
}

void StoreLatestIds(const TVeyMicroBlogGetStatusGroupLatestIDCompleteRec& r) {
    if (!LannixRoot() || r.AccountId == 0)
        return;
    IPtr<ILannixMicroBlogAccount> accounts;
    LannixRoot()->GetMicroBlogAccount(accounts.put());
    if (!accounts)
        return;
    for (const TVeyMicroBlogStatusGroupInfoRec& group : r.Groups) {
        const uint8_t category = LatestCategoryOf(group.Group);
        if (category == 0 || group.Status.StatusId.isEmpty())
            continue;
        TJovExecResultRec result;
        accounts->SetLatestStatus(r.AccountId, category, group.Status.StatusId,
                                  group.Status.CreatedAt, result);
        if (result.Result != 0)
            qCWarning(lcTasks, "The newest status of group %d of account %d was not stored: %s",
                      group.Group, r.AccountId, qPrintable(result.Error.ErrorMessage));
    }
}

bool IsOfficial(const TVeyMicroBlogUserRec& user, const TKibMicroblogUserNameInfoRec& official) {
    if (!official.UserId.isEmpty() && user.UserId == official.UserId)
        return true;
    return !official.ScreenName.isEmpty() &&
           user.ScreenName.compare(official.ScreenName, Qt::CaseInsensitive) == 0;
}

// A person of a backed-up friend or follower list is stored as such: the
// connections list reads the relation from the store.
void StoreRelation(TdmRoTaskManager& m, int32_t accountId, int32_t hostId, uint8_t group,
                   const TVeyMicroBlogUserRec& user) {
    if (!m.SaveFriend || (group != kVeyUserGroupFriends && group != kVeyUserGroupFollowers))
        return;
    TKibRoTaskMicroBlogUserRec person;
    person.AccountId = accountId;
    person.ServiceType = hostId;
    person.UserId = user.UserId;
    person.ScreenName = user.ScreenName;
    person.DisplayName = user.DisplayName;
    person.Location = user.Location;
    person.Description = user.Description;
    person.Homepage = user.Homepage;
    person.Relation = group == kVeyUserGroupFriends ? 4 : 8;
    if (!m.SaveFriend(person))
        qCWarning(lcTasks, "Person %s of account %d was not stored", qPrintable(user.ScreenName),
                  accountId);
}

}  // namespace

int32_t TdmRoTaskManager::GetMicroBlogStatusGroupLatestIds(
    int32_t hostId, const TKibMicroblogAccountInfoRec& account) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogGetStatusGroupLatestIDRec request;
    request.HostId = hostId;
    request.Account = account;
    request.Groups = kLatestIdGroups;
    return state_->MicroBlogManager->GetStatusGroupLatestID(request);
}

void LibStatusGroupLatestIDComplete(TdmRoTaskManager& m,
                                    const TVeyMicroBlogGetStatusGroupLatestIDCompleteRec& r) {
    TKibRoTaskMicroBlogLatestIdCompleteInfoRec result;
    SetAccountCompletion(result, r);
    if (r.Header.Status.Success)
        StoreLatestIds(r);
    (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_LATEST_ID_COMPLETE,
                      reinterpret_cast<WPARAM>(&result), 0);
}

// The users of a list the wizard asked for are queued for their pictures,
// each watched, once per screen name.
void TdmRoTaskManager::HandleUserGroupComplete(WPARAM record) {
    if (!record)
        return;
    const auto& r = *reinterpret_cast<const TVeyMicroBlogBackupUserGroupCompleteRec*>(record);
    TVeyMicroBlogRetriveFriendListCompleteRec result;
    SetAccountCompletion(result, r);
    result.ListKind = r.UserInfo.Group;
    const auto asked = state_->FriendListHosts.find(r.Header.TaskID);
    if (asked != state_->FriendListHosts.end()) {
        const int32_t hostId = asked->second;
        state_->FriendListHosts.erase(asked);
        if (r.Header.Status.Success) {
            TKibMicroblogUserNameInfoRec official;
            if (r.UserInfo.Group == kVeyUserGroupFriends)
                GetMicroBlogOfficialAccount(hostId, official);
            QSet<QString> queued;
            for (const TVeyMicroBlogUserRec& user : r.UserInfo.Users) {
                if (result.OfficialFriend.ScreenName.isEmpty() && IsOfficial(user, official)) {
                    result.OfficialFriend.AccountId = r.AccountId;
                    result.OfficialFriend.ServiceType = hostId;
                    result.OfficialFriend.UserId = user.UserId;
                    result.OfficialFriend.ScreenName = user.ScreenName;
                    result.OfficialFriend.DisplayName = user.DisplayName;
                    result.OfficialFriend.Relation = 4;
                }
                StoreRelation(*this, r.AccountId, hostId, r.UserInfo.Group, user);
                if (user.ScreenName.isEmpty() || queued.contains(user.ScreenName))
                    continue;
                if (QueueUserDetail(r.AccountId, hostId, user, 1) != 0) {
                    queued.insert(user.ScreenName);
                    ++result.PictureCount;
                }
            }
        }
    }
    Raise(OnBackupUserGroupComplete, reinterpret_cast<WPARAM>(&result), 0);
}

void TdmRoTaskManager::GetMicroBlogOfficialAccount(int32_t hostId,
                                                   TKibMicroblogUserNameInfoRec& official) const {
    official = TKibMicroblogUserNameInfoRec{};
    if (state_->MicroBlogManager)
        state_->MicroBlogManager->GetOfficialAccount(hostId, official);
}

int32_t TdmRoTaskManager::FollowMicroBlogOfficialAccount(int32_t hostId,
                                                         const TKibMicroblogAccountInfoRec& account,
                                                         TKibMicroblogUserNameInfoRec& official) {
    if (!state_->MicroBlogManager)
        return 0;
    TKibMicroblogUserNameInfoRec named;
    GetMicroBlogOfficialAccount(hostId, named);
    if (!named.UserId.isEmpty() || !named.ScreenName.isEmpty())
        official = named;
    if (official.UserId.isEmpty() && official.ScreenName.isEmpty())
        return 0;
    TVeyMicroBlogFriendShipMaintainanceRec request;
    request.Kind = 1;
    request.HostId = hostId;
    request.Account = account;
    request.TargetUser = official;
    return state_->MicroBlogManager->FriendShipMaintainance(request);
}

QString TdmRoTaskManager::GetMicroBlogUserHomepage(int32_t hostId, const QString& userId,
                                                   const QString& displayName,
                                                   const QString& userName) const {
    QString address;
    if (!state_->MicroBlogManager)
        return address;
    TVeyMicroBlogGetUserHomepageRec request;
    request.ServiceType = hostId;
    request.User = {userId, userName, displayName};
    state_->MicroBlogManager->GetUserHomepage(request, address);
    return address;
}

bool TdmRoTaskManager::CancelMicroBlogTask(int32_t taskId) {
    // By task id: a request still queued is taken out too, which cancelling
    // the running sub-task alone would leave to run.
    return taskId != 0 && state_->MicroBlogManager &&
           state_->MicroBlogManager->CancelAccountTasks(taskId, false);
}

bool TdmRoTaskManager::HasMicroBlogManager() const {
    return static_cast<bool>(state_->MicroBlogManager);
}

void TdmRoTaskManager::GetSupportedServices(TVeyMicroBlogServerInfoArray& Services) const {
    Services.clear();
    if (!state_->MicroBlogManager)
        return;
    TVeyMicroBlogProviderInfoArray offered;
    state_->MicroBlogManager->GetSupportedServices(offered);
    for (const TVeyMicroBlogProviderInfoRec& p : offered) {
        TVeyMicroBlogServerInfoRec service;
        service.ProviderId = p.ProviderId;
        service.Name = p.ProviderName;
        service.ProviderURL = p.ProviderURL;
        service.ProviderRegisterURL = p.ProviderRegisterURL;
        service.ProviderURLPattern = p.ProviderURLPattern;
        service.AdditionalInfo = p.AdditionalInfo;
        // How the wizard signs in: by password, by verifier or in the browser.
        service.AutheticationType = p.AdditionalInfo.AutheticationType;
        if (!p.ProviderIcon.isEmpty()) {
            service.Icon = std::make_shared<QBuffer>();
            service.Icon->setData(p.ProviderIcon);
        }
        Services.append(service);
    }
}

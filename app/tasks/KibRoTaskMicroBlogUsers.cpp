// User-detail downloads of micro-blog users and their completions.

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

TVeyMicroBlogDownloadUserDetailTaskList& TdmRoTaskManager::UserDetailList() const {
    return state_->UserDetails;
}

std::mutex& TdmRoTaskManager::UserDetailCompletionLock() const {
    return state_->UserDetailCompletion;
}

int32_t TdmRoTaskManager::QueueUserDetail(int32_t accountId, int32_t hostId,
                                          const TVeyMicroBlogUserRec& user, uint8_t notify) {
    TVeyMicroBlogDownloadUserDetailTaskList& list = state_->UserDetails;
    int index = -1;
    if (list.Find(user.ScreenName, accountId, index) != 0) {
        // Pending and watched already: the same download serves this asker.
        if (notify != 0)
            list.SetNotify(user.ScreenName, accountId, notify);
        return list.GetItem(index).TaskId;
    }
    if (!state_->MicroBlogManager || !state_->SystemService)
        return 0;
    TVeyMicroBlogGetUserDetailRec request;
    request.HostId = hostId;
    request.Tag = notify;
    request.User = user;
    request.Account.AccountId = accountId;
    if (MicroBlogAccountCredentials && !MicroBlogAccountCredentials(accountId, request.Account))
        qCDebug(lcTasks, "User detail for account %d without its credentials", accountId);
    request.Account.AccountId = accountId;
    const int32_t taskId = state_->SystemService->CreateUniqueID();
    (void)list.Add(taskId, user.ScreenName, notify, accountId);
    request.Header.TaskID = taskId;
    (void)state_->MicroBlogManager->GetUserDetail(request);
    return taskId;
}

void TdmRoTaskManager::CancelUserDetailDownload(int32_t accountId) {
    state_->UserDetails.ClearNotifyForAccount(accountId);
}

void LibGetUserDetailComplete(TdmRoTaskManager& m, const TVeyMicroBlogGetUserDetailCompleteRec& r) {
    std::lock_guard lock(m.UserDetailCompletionLock());
    (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_USER_DETAIL_COMPLETE,
                      r.Header.Status.Success ? 1 : 0, reinterpret_cast<LPARAM>(&r));
}

void TdmRoTaskManager::HandleUserDetailComplete(WPARAM succeeded, LPARAM record) {
    if (!record)
        return;
    const auto& detail = *reinterpret_cast<const TVeyMicroBlogGetUserDetailCompleteRec*>(record);
    if (succeeded && SaveUserDetail)
        SaveUserDetail(detail);
    TVeyMicroBlogDownloadUserDetailTaskList& list = state_->UserDetails;
    int index = -1;
    if (list.Find(detail.User.ScreenName, detail.AccountId, index) != 0 && OnUserDetailComplete)
        OnUserDetailComplete();
    (void)list.Remove(detail.User.ScreenName, detail.AccountId);
}

// User-detail downloads of micro-blog users and their completions.

#include "JebLibTypes.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include <QCoreApplication>
#include <QThread>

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
    const auto send = [&] {
        (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_USER_DETAIL_COMPLETE,
                          r.Header.Status.Success ? 1 : 0, reinterpret_cast<LPARAM>(&r));
    };
    // A user without a picture address completes on the UI thread while it
    // queues the user. A download thread may hold the lock then, waiting
    // for this very thread to take its send: the UI thread does not wait.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        send();
        return;
    }
    std::lock_guard lock(m.UserDetailCompletionLock());
    send();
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

namespace {

// Both thumbnails of a user's picture, each reduced from the original.
void Thumbnails(const TdmRoTaskManager& m, const QByteArray& picture,
                TKibRoTaskMicroBlogUserRec& u) {
    IVeyGraphics* graphics = m.Graphics();
    if (picture.isEmpty() || !graphics)
        return;
    u.Picture50 = picture;
    graphics->MakeThumbnail(50, 50, 0, 2, u.Picture50);
    u.Picture16 = picture;
    graphics->MakeThumbnail(16, 16, 0, 2, u.Picture16);
}

TKibRoTaskMicroBlogUserRec UserOf(const TdmRoTaskManager& m, int32_t accountId, int32_t serviceType,
                                  const TVeyMicroBlogUserRec& user, uint8_t relation) {
    TKibRoTaskMicroBlogUserRec u;
    u.AccountId = accountId;
    u.ServiceType = serviceType;
    u.UserId = user.UserId;
    u.ScreenName = user.ScreenName;
    u.DisplayName = user.DisplayName;
    u.Location = user.Location;
    u.Description = user.Description;
    u.Homepage = user.Homepage;
    u.Protected = user.Protected;
    u.FollowersCount = user.FollowersCount;
    u.FriendsCount = user.FriendsCount;
    u.StatusesCount = user.StatusesCount;
    u.Relation = relation;
    Thumbnails(m, user.Picture, u);
    return u;
}

QString FollowRefusal(uint8_t result) {
    switch (result) {
        case 1:
            return QStringLiteral("You have been blacklisted by the person.");
        case 2:
            return QStringLiteral("Failed to follow your friend.");
        case 3:
            return QStringLiteral(
                "The person you are trying to follow has already exceeded his/ her friend limit.");
        case 5:
            return QStringLiteral("You have already followed this person.");
        case 6:
            return QStringLiteral(
                "The person you are trying to follow requires that your follow request to be "
                "approved first. Request has been submitted.");
        case 7:
            return QStringLiteral(
                "The person you are trying to follow requires that your follow request to be "
                "approved first. Failed to submit the follow request.");
        default:
            return QStringLiteral("An unhandled error has occurred.");
    }
}

}  // namespace

void LibFriendShipMaintainanceComplete(TdmRoTaskManager& m,
                                       const TVeyMicroBlogFriendShipMaintainanceCompleteRec& r) {
    TKibRoTaskMicroBlogFollowFriendCompleteInfoRec result;
    result.TaskId = r.Header.TaskID;
    QString message;
    if (!r.Header.Status.Success) {
        result.Status = {
            r.Header.Status.ErrorCode == VeyErrorCodeAborted ? kKibTaskCancelled : kKibTaskFailed,
            TdmRoTaskManager::CreateTaskError(r.Header.Status, TKibErrorLibrary::MicroBlogManager)};
    } else if (r.Kind == 1) {
        result.Follow = 1;
        if (r.Result == 4) {
            result.Friend = UserOf(m, r.AccountId, r.ServiceType, r.User, 4);
            if (!m.SaveFriend || !m.SaveFriend(result.Friend))
                message = QStringLiteral("Unable to save friend.");
        } else {
            message = FollowRefusal(r.Result);
        }
    } else {
        result.Friend.ScreenName = r.User.ScreenName;
        if (!m.DeleteFriend || !m.DeleteFriend(r.AccountId, r.User.UserId))
            message = QStringLiteral("Unable to delete friend from database.");
    }
    if (r.Header.Status.Success && !message.isEmpty())
        result.Status = {kKibTaskFailed,
                         TdmRoTaskManager::CreateTaskErrorFromText(message, message)};
    (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_FRIENDSHIP_COMPLETE,
                      reinterpret_cast<WPARAM>(&result), 0);
}

void LibMicroBlogVerifyAccountComplete(TdmRoTaskManager& m,
                                       const TVeyMicroBlogVerifyAccountCompleteRec& r) {
    TVeyRoTaskMicroBlogAccountVerifiedInfoRec result;
    result.TaskId = r.Header.TaskID;
    if (!r.Header.Status.Success) {
        // A cancelled check counts as failed: the account stays unverified.
        result.Status = {kKibTaskFailed, TdmRoTaskManager::CreateTaskError(
                                             r.Header.Status, TKibErrorLibrary::MicroBlogManager)};
    } else {
        result.Verified = r.Verified ? 1 : 0;
        if (r.Verified) {
            result.Account = UserOf(m, r.AccountId, 0, r.User, 0);
        } else {
            const QString text = QStringLiteral(
                "Acccount verification failed. Please verify your username and password.");
            result.Status.Error = TdmRoTaskManager::CreateTaskErrorFromText(text, text);
        }
    }
    (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_ACCOUNT_VERIFIED,
                      reinterpret_cast<WPARAM>(&result), 0);
}

#include "VeyMicroBlogMapperClass.h"

#include "QuissetLog.h"
#include "VeyMBServiceURLTable.h"

bool TVeyMicroBlogMapperClass::HasError() {
    TVeyExecutionStatusRec status;
    converter_.GetExecutionStatus(status);
    return !status.Success;
}

void TVeyMicroBlogMapperClass::GetExecutionStatus(TVeyExecutionStatusRec& status) {
    if (status_.Success)
        converter_.GetExecutionStatus(status);
    else
        status = status_;
}

void TVeyMicroBlogMapperClass::GetOnProgress(TVeyProgressEvent& handler) {
    handler = onProgress_;
}

void TVeyMicroBlogMapperClass::SetMicroBlogInfo(const TVeyMBMMicroBlogInfoRec& info) {
    account_ = info;
}

void TVeyMicroBlogMapperClass::SetOnProgress(TVeyProgressEvent handler) {
    onProgress_ = handler;
    converter_.SetOnProgress(std::move(handler));
}

bool TVeyMicroBlogMapperClass::IsActive() {
    return converter_.IsActive();
}

void TVeyMicroBlogMapperClass::Cancel() {
    converter_.Cancel();
}

void TVeyMicroBlogMapperClass::DownloadFile(const QString& url, const QString& fileName,
                                            TVeyExecutionStatusRec& status) {
    converter_.DownloadFile(url, fileName, status);
}

bool TVeyMicroBlogMapperClass::CanUploadPicture() {
    return TVeyMBServiceURLTable::IsSupported(account_.ServiceType, 36);
}

void TVeyMicroBlogMapperClass::PrepareLogin(TVeyMBMPrepareLoginResultRec& result) {
    converter_.PrepareLogin(account_, result);
}

void TVeyMicroBlogMapperClass::Login(const TVeyMBMLoginRec& request,
                                     TVeyMBMLoginResultRec& result) {
    converter_.Login(account_, request, result);
}

bool TVeyMicroBlogMapperClass::IsOperationSupported(int32_t operation) {
    if (TVeyMBServiceURLTable::IsSupported(account_.ServiceType, operation))
        return true;
    // Stays for the life of the mapper: one mapper serves one task.
    status_ = {false, 128, {}, {}};
    qCDebug(lcQuisset) << "micro-blog service" << account_.ServiceType << "lacks operation"
                       << operation;
    return false;
}

#define VEY_MBM_FORWARD(name, number, Request, Result)                            \
    void TVeyMicroBlogMapperClass::name(const Request& request, Result& result) { \
        const Request copy = request;                                             \
        if (IsOperationSupported(number))                                         \
            converter_.name(account_, copy, result);                              \
    }

VEY_MBM_FORWARD(GetPublicStatus, 1, TVeyMBMGetPublicStatusRec, TVeyMBMGetPublicStatusResultRec)
VEY_MBM_FORWARD(GetUserStatus, 2, TVeyMBMGetUserStatusRec, TVeyMBMGetUserStatusResultRec)
VEY_MBM_FORWARD(UpdateStatus, 3, TVeyMBMUpdateStatusRec, TVeyMBMUpdateStatusResultRec)
VEY_MBM_FORWARD(VerifyCredentials, 4, TVeyMBMVerifyCredentialsRec,
                TVeyMBMVerifyCredentialsResultRec)
VEY_MBM_FORWARD(GetFriendsStatus, 5, TVeyMBMGetFriendsStatusRec, TVeyMBMGetFriendsStatusResultRec)
VEY_MBM_FORWARD(ShowStatus, 6, TVeyMBMShowStatusRec, TVeyMBMShowStatusResultRec)
VEY_MBM_FORWARD(DestroyStatus, 7, TVeyMBMDestroyStatusRec, TVeyMBMDestroyStatusResultRec)
VEY_MBM_FORWARD(ShowUser, 8, TVeyMBMShowUserRec, TVeyMBMShowUserResultRec)
VEY_MBM_FORWARD(UpdateReplierStatus, 9, TVeyMBMUpdateReplierStatusRec,
                TVeyMBMUpdateReplierStatusResultRec)
VEY_MBM_FORWARD(UpdateRetweetStatus, 10, TVeyMBMUpdateRetweetStatusRec,
                TVeyMBMUpdateRetweetStatusResultRec)
VEY_MBM_FORWARD(SendDirectMessage, 11, TVeyMBMSendDirectMessageRec,
                TVeyMBMSendDirectMessageResultRec)
VEY_MBM_FORWARD(GetFriends, 12, TVeyMBMGetFriendsRec, TVeyMBMGetFriendsResultRec)
VEY_MBM_FORWARD(GetFollowers, 13, TVeyMBMGetFollowersRec, TVeyMBMGetFollowersResultRec)
VEY_MBM_FORWARD(GetFavoritesStatus, 14, TVeyMBMGetFavoritesStatusRec,
                TVeyMBMGetFavoritesStatusResultRec)
VEY_MBM_FORWARD(GetRepliesStatus, 15, TVeyMBMGetRepliesStatusRec, TVeyMBMGetRepliesStatusResultRec)
VEY_MBM_FORWARD(GetSpecUserStatus, 16, TVeyMBMGetSpecUserStatusRec,
                TVeyMBMGetSpecUserStatusResultRec)
VEY_MBM_FORWARD(GetDirectMessages, 17, TVeyMBMGetDirectMessagesRec,
                TVeyMBMGetDirectMessagesResultRec)
VEY_MBM_FORWARD(DestroyDirectMessage, 19, TVeyMBMDestroyDirectMessasgeRec,
                TVeyMBMDestroyDirectMessasgeResultRec)
VEY_MBM_FORWARD(FriendShipCreate, 20, TVeyMBMFriendShipCreateRec, TVeyMBMFriendShipCreateResultRec)
VEY_MBM_FORWARD(FriendShipDestroy, 21, TVeyMBMFriendShipDestroyRec,
                TVeyMBMFriendShipDestroyResultRec)
VEY_MBM_FORWARD(FriendShipExists, 22, TVeyMBMFriendShipExistsRec, TVeyMBMFriendShipExistsResultRec)
VEY_MBM_FORWARD(FavoritesCreate, 23, TVeyMBMFavoritesCreateRec, TVeyMBMFavoritesCreateResultRec)
VEY_MBM_FORWARD(FavoritesDestroy, 24, TVeyMBMFavoritesDestroyRec, TVeyMBMFavoritesDestroyResultRec)
VEY_MBM_FORWARD(BlocksCreate, 25, TVeyMBMBlocksCreateRec, TVeyMBMBlocksCreateResultRec)
VEY_MBM_FORWARD(BlocksDestroy, 26, TVeyMBMBlocksDestroyRec, TVeyMBMBlocksDestroyResultRec)
VEY_MBM_FORWARD(GetComments, 27, TVeyMBMGetCommentsRec, TVeyMBMGetCommentsResultRec)
VEY_MBM_FORWARD(ReplyComment, 28, TVeyMBMReplyCommentRec, TVeyMBMReplyCommentResultRec)
VEY_MBM_FORWARD(DeleteComment, 29, TVeyMBMDeleteCommentRec, TVeyMBMDeleteCommentResultRec)
VEY_MBM_FORWARD(GetRetweetedStatus, 32, TVeyMBMGetRetweetedStatusRec,
                TVeyMBMGetRetweetedStatusResultRec)
VEY_MBM_FORWARD(GetSpecUserRetweetedStatus, 34, TVeyMBMGetSpecUserRetweetedStatusRec,
                TVeyMBMGetSpecUserRetweetedStatusResultRec)
VEY_MBM_FORWARD(UpdateStatusWithPic, 36, TVeyMBMUpdateStatusWithPicRec,
                TVeyMBMUpdateStatusWithPicResultRec)

#undef VEY_MBM_FORWARD

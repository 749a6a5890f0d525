#pragma once

// The one door from a task thread to a micro-blog service: the capability
// test against the service table, then the converter.

#include "VeyCovertMicroBlogApi.h"
#include "VeyMicroBlogMapperIntf.h"

#define VEY_MBM_IMPL(name, Request, Result) \
    void name(const Request& request, Result& result) override

class TVeyMicroBlogMapperClass : public TInterfacedObjectOf<IVeyMicroBlogMapper> {
public:
    TVeyMicroBlogMapperClass() = default;

    bool HasError() override;
    void GetExecutionStatus(TVeyExecutionStatusRec& status) override;
    void GetOnProgress(TVeyProgressEvent& handler) override;
    void SetMicroBlogInfo(const TVeyMBMMicroBlogInfoRec& info) override;
    void SetOnProgress(TVeyProgressEvent handler) override;
    bool IsActive() override;
    void Cancel() override;
    void DownloadFile(const QString& url, const QString& fileName,
                      TVeyExecutionStatusRec& status) override;
    bool CanUploadPicture() override;
    void PrepareLogin(TVeyMBMPrepareLoginResultRec& result) override;
    void Login(const TVeyMBMLoginRec& request, TVeyMBMLoginResultRec& result) override;

    VEY_MBM_IMPL(GetPublicStatus, TVeyMBMGetPublicStatusRec, TVeyMBMGetPublicStatusResultRec);
    VEY_MBM_IMPL(GetUserStatus, TVeyMBMGetUserStatusRec, TVeyMBMGetUserStatusResultRec);
    VEY_MBM_IMPL(UpdateStatus, TVeyMBMUpdateStatusRec, TVeyMBMUpdateStatusResultRec);
    VEY_MBM_IMPL(VerifyCredentials, TVeyMBMVerifyCredentialsRec, TVeyMBMVerifyCredentialsResultRec);
    VEY_MBM_IMPL(GetFriendsStatus, TVeyMBMGetFriendsStatusRec, TVeyMBMGetFriendsStatusResultRec);
    VEY_MBM_IMPL(ShowStatus, TVeyMBMShowStatusRec, TVeyMBMShowStatusResultRec);
    VEY_MBM_IMPL(DestroyStatus, TVeyMBMDestroyStatusRec, TVeyMBMDestroyStatusResultRec);
    VEY_MBM_IMPL(ShowUser, TVeyMBMShowUserRec, TVeyMBMShowUserResultRec);
    VEY_MBM_IMPL(UpdateReplierStatus, TVeyMBMUpdateReplierStatusRec,
                 TVeyMBMUpdateReplierStatusResultRec);
    VEY_MBM_IMPL(UpdateRetweetStatus, TVeyMBMUpdateRetweetStatusRec,
                 TVeyMBMUpdateRetweetStatusResultRec);
    VEY_MBM_IMPL(SendDirectMessage, TVeyMBMSendDirectMessageRec, TVeyMBMSendDirectMessageResultRec);
    VEY_MBM_IMPL(GetFriends, TVeyMBMGetFriendsRec, TVeyMBMGetFriendsResultRec);
    VEY_MBM_IMPL(GetFollowers, TVeyMBMGetFollowersRec, TVeyMBMGetFollowersResultRec);
    VEY_MBM_IMPL(GetFavoritesStatus, TVeyMBMGetFavoritesStatusRec,
                 TVeyMBMGetFavoritesStatusResultRec);
    VEY_MBM_IMPL(GetRepliesStatus, TVeyMBMGetRepliesStatusRec, TVeyMBMGetRepliesStatusResultRec);
    VEY_MBM_IMPL(GetSpecUserStatus, TVeyMBMGetSpecUserStatusRec, TVeyMBMGetSpecUserStatusResultRec);
    VEY_MBM_IMPL(GetDirectMessages, TVeyMBMGetDirectMessagesRec, TVeyMBMGetDirectMessagesResultRec);
    VEY_MBM_IMPL(DestroyDirectMessage, TVeyMBMDestroyDirectMessasgeRec,
                 TVeyMBMDestroyDirectMessasgeResultRec);
    VEY_MBM_IMPL(FriendShipCreate, TVeyMBMFriendShipCreateRec, TVeyMBMFriendShipCreateResultRec);
    VEY_MBM_IMPL(FriendShipDestroy, TVeyMBMFriendShipDestroyRec, TVeyMBMFriendShipDestroyResultRec);
    VEY_MBM_IMPL(FriendShipExists, TVeyMBMFriendShipExistsRec, TVeyMBMFriendShipExistsResultRec);
    VEY_MBM_IMPL(FavoritesCreate, TVeyMBMFavoritesCreateRec, TVeyMBMFavoritesCreateResultRec);
    VEY_MBM_IMPL(FavoritesDestroy, TVeyMBMFavoritesDestroyRec, TVeyMBMFavoritesDestroyResultRec);
    VEY_MBM_IMPL(BlocksCreate, TVeyMBMBlocksCreateRec, TVeyMBMBlocksCreateResultRec);
    VEY_MBM_IMPL(BlocksDestroy, TVeyMBMBlocksDestroyRec, TVeyMBMBlocksDestroyResultRec);
    VEY_MBM_IMPL(GetComments, TVeyMBMGetCommentsRec, TVeyMBMGetCommentsResultRec);
    VEY_MBM_IMPL(ReplyComment, TVeyMBMReplyCommentRec, TVeyMBMReplyCommentResultRec);
    VEY_MBM_IMPL(DeleteComment, TVeyMBMDeleteCommentRec, TVeyMBMDeleteCommentResultRec);
    VEY_MBM_IMPL(GetRetweetedStatus, TVeyMBMGetRetweetedStatusRec,
                 TVeyMBMGetRetweetedStatusResultRec);
    VEY_MBM_IMPL(GetSpecUserRetweetedStatus, TVeyMBMGetSpecUserRetweetedStatusRec,
                 TVeyMBMGetSpecUserRetweetedStatusResultRec);
    VEY_MBM_IMPL(UpdateStatusWithPic, TVeyMBMUpdateStatusWithPicRec,
                 TVeyMBMUpdateStatusWithPicResultRec);

    [[nodiscard]] TVeyCovertMicroBlogApi& Converter() { return converter_; }

private:
    // False (and the mapper's own status set to 128) when the account's
    // service lacks the operation.
    bool IsOperationSupported(int32_t operation);

    TVeyCovertMicroBlogApi converter_;
    TVeyMBMMicroBlogInfoRec account_;
    TVeyExecutionStatusRec status_;
    TVeyProgressEvent onProgress_;
};

#undef VEY_MBM_IMPL

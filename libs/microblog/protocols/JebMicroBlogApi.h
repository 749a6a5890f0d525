#pragma once

// The facade of Quisset's protocols: it picks the implementation for the
// service type, hands it the proxy and progress before each operation and
// copies its status. One facade serves one task thread; Cancel may come
// from another and reaches the running request.

#include "JebMicroBlogApiIntf.h"
#include "VeyGeneral.h"

class TJebMicroBlogApi : public TVeyGeneralOf<IJebMicroBlogApi> {
public:
    TJebMicroBlogApi() = default;
    ~TJebMicroBlogApi() override;

    bool IsCancelled() override;
    bool Cancel() override;

    void DownloadFile(const QString& url, const QString& fileName) override;
    void SetServiceType(int32_t serviceType) override;
    void SetUserInfo(const TKibMicroBlogUserInfoRec& info) override;
    void SetOAuthInfo(const TKibMicroBlogOAuthInfoRec& info) override;
    void SetCustomUserInfo(const TKibMicroBlogCustomUserInfoRec& info) override;
    void PrepareLogin(TKibMicroBlogPrepareLoginResultRec& result) override;
    void Login(const TKibMicroBlogLoginInfoRec& info, TKibMicroBlogLoginResultRec& result) override;
    void GetPublicStatus(const TJebMBMicroBlogGetPublicStatusRec& request,
                         TJebMBMicroBlogGetPublicStatusResultRec& result) override;
    void GetUserStatus(const TJebMBMicroBlogGetUserStatusRec& request,
                       TJebMBMicroBlogGetUserStatusResultRec& result) override;
    void UpdateStatus(const TJebMBMicroBlogUpdateStatusRec& request,
                      TJebMBMicroBlogUpdateStatusResultRec& result) override;
    void VerifyCredentials(const TJebMBMicroBlogVerifyCredentialsRec& request,
                           TJebMBMicroBlogVerifyCredentialsResultRec& result) override;
    void GetFriendsStatus(const TJebMBMicroBlogGetFriendsStatusRec& request,
                          TJebMBMicroBlogGetFriendsStatusResultRec& result) override;
    void ShowStatus(const TJebMBMicroBlogShowStatusRec& request,
                    TJebMBMicroBlogShowStatusResultRec& result) override;
    void DestroyStatus(const TJebMBMicroBlogDestroyStatusRec& request,
                       TJebMBMicroBlogDestroyStatusResultRec& result) override;
    void ShowUser(const TJebMBMicroBlogShowUserRec& request,
                  TJebMBMicroBlogShowUserResultRec& result) override;
    void GetFriends(const TJebMBMicroBlogGetFriendsRec& request,
                    TJebMBMicroBlogGetFriendsResultRec& result) override;
    void GetFollowers(const TJebMBMicroBlogGetFollowersRec& request,
                      TJebMBMicroBlogGetFollowersResultRec& result) override;
    void GetFavorites(const TJebMBMicroBlogGetFavoritesRec& request,
                      TJebMBMicroBlogGetFavoritesResultRec& result) override;
    void GetReplies(const TJebMBMicroBlogGetRepliesRec& request,
                    TJebMBMicroBlogGetRepliesResultRec& result) override;
    void SendDirectMessage(const TJebMBMicroBlogDirectMessagessRec& request,
                           TJebMBMicroBlogDirectMessagesResultRec& result) override;
    void Search(const TJebMBMicroBlogSearchRec& request, QByteArray& answer) override;
    void GetSpecUserStatus(const TJebMBMicroBlogGetSpecUserStatusRec& request,
                           TJebMBMicroBlogGetSpecUserStatusResultRec& result) override;
    void GetDirectMessages(const TJebMBMicroBlogGetDirectMessagesRec& request,
                           TJebMBMicroBlogGetDirectMessagesResultRec& result) override;
    void DestroyDirectMessage(const TJebMBMicroBlogDestroyDirectMessasgeRec& request,
                              TJebMBMicroBlogDestroyDirectMessasgeResultRec& result) override;
    void FriendShipCreate(const TJebMBMicroBlogFriendShipCreateRec& request,
                          TJebMBMicroBlogFriendShipCreateResultRec& result) override;
    void FriendShipDestroy(const TJebMBMicroBlogFriendShipDestroyRec& request,
                           TJebMBMicroBlogFriendShipDestroyResultRec& result) override;
    void FriendShipExists(const TJebMBMicroBlogFriendShipExistsRec& request,
                          TJebMBMicroBlogFriendShipExistsResultRec& result) override;
    void FavoritesCreate(const TJebMBMicroBlogFavoritesCreateRec& request,
                         TJebMBMicroBlogFavoritesCreateResultRec& result) override;
    void FavoritesDestroy(const TJebMBMicroBlogFavoritesDestroyRec& request,
                          TJebMBMicroBlogFavoritesDestroyResultRec& result) override;
    void BlocksCreate(const TJebMBMicroBlogBlocksCreateRec& request,
                      TJebMBMicroBlogBlocksCreateResultRec& result) override;
    void BlocksDestroy(const TJebMBMicroBlogBlocksDestroyRec& request,
                       TJebMBMicroBlogBlocksDestroyResultRec& result) override;
    void GetComments(const TJebMBMicroBlogGetCommentsRec& request,
                     TJebMBMicroBlogGetCommentsResultRec& result) override;
    void ReplyComment(const TJebMBMicroBlogReplyCommentRec& request,
                      TJebMBMicroBlogReplyCommentResultRec& result) override;
    void DeleteComment(const TJebMBMicroBlogDeleteCommentRec& request,
                       TJebMBMicroBlogDeleteCommentResultRec& result) override;
    void GetRetweetedStatus(const TJebMBMicroBlogGetRetweetedStatusRec& request,
                            TJebMBMicroBlogGetRetweetedStatusResultRec& result) override;
    void GetSpecUserRetweetedStatus(
        const TJebMBMicroBlogGetSpecUserRetweetedStatusRec& request,
        TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec& result) override;
    void UpdateStatusWithPic(const TJebMBMicroBlogUpdateStatusWithPicRec& request,
                             TJebMBMicroBlogUpdateStatusWithPicResultRec& result) override;

    // The implementation in use; nil before SetServiceType.
    [[nodiscard]] IKibMicroBlogCommonApi* Implementation() const { return implementation_.get(); }

private:
    // Clean status, then the proxy choice and progress handed down; false
    // (with the status set) when there is no implementation yet.
    bool BeginForward();
    void EndForward();

    IPtr<IKibMicroBlogCommonApi> implementation_;
};

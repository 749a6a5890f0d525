#pragma once

// Quisset's single entry to the micro-blog protocols: set the service type,
// hand down the account and settings, run one operation, then read the
// status. A caller creates one facade per operation (GetMicroBlogApi gives a
// new one per call) and runs it on one task thread; Cancel and IsCancelled
// may come from any other thread. Before SetServiceType every operation
// fails with code 128. Nothing raises: failures are the status.

#include "KibMicroBlogCommonApiIntf.h"

struct IJebMicroBlogApi : IVeyGeneral {
    static constexpr TGUID IID = TGUID::Literal("{B253AE56-2791-4951-A9A3-79F3CB5631DC}");

    // Downloads the URL into the file; the outcome is the status (the file
    // exists only after a success).
    virtual void DownloadFile(const QString& url, const QString& fileName) = 0;
    // Chooses the protocol; replaces everything handed down before.
    virtual void SetServiceType(int32_t serviceType) = 0;
    virtual void SetUserInfo(const TKibMicroBlogUserInfoRec& info) = 0;
    virtual void SetOAuthInfo(const TKibMicroBlogOAuthInfoRec& info) = 0;
    virtual void SetCustomUserInfo(const TKibMicroBlogCustomUserInfoRec& info) = 0;

    // Operations: request by value, result filled in place.
    virtual void PrepareLogin(TKibMicroBlogPrepareLoginResultRec& result) = 0;
    virtual void Login(const TKibMicroBlogLoginInfoRec& info,
                       TKibMicroBlogLoginResultRec& result) = 0;
    virtual void GetPublicStatus(const TJebMBMicroBlogGetPublicStatusRec& request,
                                 TJebMBMicroBlogGetPublicStatusResultRec& result) = 0;
    virtual void GetUserStatus(const TJebMBMicroBlogGetUserStatusRec& request,
                               TJebMBMicroBlogGetUserStatusResultRec& result) = 0;
    virtual void UpdateStatus(const TJebMBMicroBlogUpdateStatusRec& request,
                              TJebMBMicroBlogUpdateStatusResultRec& result) = 0;
    virtual void VerifyCredentials(const TJebMBMicroBlogVerifyCredentialsRec& request,
                                   TJebMBMicroBlogVerifyCredentialsResultRec& result) = 0;
    virtual void GetFriendsStatus(const TJebMBMicroBlogGetFriendsStatusRec& request,
                                  TJebMBMicroBlogGetFriendsStatusResultRec& result) = 0;
    virtual void ShowStatus(const TJebMBMicroBlogShowStatusRec& request,
                            TJebMBMicroBlogShowStatusResultRec& result) = 0;
    virtual void DestroyStatus(const TJebMBMicroBlogDestroyStatusRec& request,
                               TJebMBMicroBlogDestroyStatusResultRec& result) = 0;
    virtual void ShowUser(const TJebMBMicroBlogShowUserRec& request,
                          TJebMBMicroBlogShowUserResultRec& result) = 0;
    virtual void GetFriends(const TJebMBMicroBlogGetFriendsRec& request,
                            TJebMBMicroBlogGetFriendsResultRec& result) = 0;
    virtual void GetFollowers(const TJebMBMicroBlogGetFollowersRec& request,
                              TJebMBMicroBlogGetFollowersResultRec& result) = 0;
    virtual void GetFavorites(const TJebMBMicroBlogGetFavoritesRec& request,
                              TJebMBMicroBlogGetFavoritesResultRec& result) = 0;
    virtual void GetReplies(const TJebMBMicroBlogGetRepliesRec& request,
                            TJebMBMicroBlogGetRepliesResultRec& result) = 0;
    virtual void SendDirectMessage(const TJebMBMicroBlogDirectMessagessRec& request,
                                   TJebMBMicroBlogDirectMessagesResultRec& result) = 0;
    // answer: the raw answer of the last page read.
    virtual void Search(const TJebMBMicroBlogSearchRec& request, QByteArray& answer) = 0;
    virtual void GetSpecUserStatus(const TJebMBMicroBlogGetSpecUserStatusRec& request,
                                   TJebMBMicroBlogGetSpecUserStatusResultRec& result) = 0;
    virtual void GetDirectMessages(const TJebMBMicroBlogGetDirectMessagesRec& request,
                                   TJebMBMicroBlogGetDirectMessagesResultRec& result) = 0;
    virtual void DestroyDirectMessage(const TJebMBMicroBlogDestroyDirectMessasgeRec& request,
                                      TJebMBMicroBlogDestroyDirectMessasgeResultRec& result) = 0;
    virtual void FriendShipCreate(const TJebMBMicroBlogFriendShipCreateRec& request,
                                  TJebMBMicroBlogFriendShipCreateResultRec& result) = 0;
    virtual void FriendShipDestroy(const TJebMBMicroBlogFriendShipDestroyRec& request,
                                   TJebMBMicroBlogFriendShipDestroyResultRec& result) = 0;
    virtual void FriendShipExists(const TJebMBMicroBlogFriendShipExistsRec& request,
                                  TJebMBMicroBlogFriendShipExistsResultRec& result) = 0;
    virtual void FavoritesCreate(const TJebMBMicroBlogFavoritesCreateRec& request,
                                 TJebMBMicroBlogFavoritesCreateResultRec& result) = 0;
    virtual void FavoritesDestroy(const TJebMBMicroBlogFavoritesDestroyRec& request,
                                  TJebMBMicroBlogFavoritesDestroyResultRec& result) = 0;
    virtual void BlocksCreate(const TJebMBMicroBlogBlocksCreateRec& request,
                              TJebMBMicroBlogBlocksCreateResultRec& result) = 0;
    virtual void BlocksDestroy(const TJebMBMicroBlogBlocksDestroyRec& request,
                               TJebMBMicroBlogBlocksDestroyResultRec& result) = 0;
    virtual void GetComments(const TJebMBMicroBlogGetCommentsRec& request,
                             TJebMBMicroBlogGetCommentsResultRec& result) = 0;
    virtual void ReplyComment(const TJebMBMicroBlogReplyCommentRec& request,
                              TJebMBMicroBlogReplyCommentResultRec& result) = 0;
    virtual void DeleteComment(const TJebMBMicroBlogDeleteCommentRec& request,
                               TJebMBMicroBlogDeleteCommentResultRec& result) = 0;
    virtual void GetRetweetedStatus(const TJebMBMicroBlogGetRetweetedStatusRec& request,
                                    TJebMBMicroBlogGetRetweetedStatusResultRec& result) = 0;
    virtual void GetSpecUserRetweetedStatus(
        const TJebMBMicroBlogGetSpecUserRetweetedStatusRec& request,
        TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec& result) = 0;
    virtual void UpdateStatusWithPic(const TJebMBMicroBlogUpdateStatusWithPicRec& request,
                                     TJebMBMicroBlogUpdateStatusWithPicResultRec& result) = 0;

protected:
    ~IJebMicroBlogApi() = default;
};

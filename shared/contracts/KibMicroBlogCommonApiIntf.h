#pragma once

// One operation for one account of one micro-blog service. The facade that
// the manager's converter creates per operation runs it on one task thread;
// Cancel and IsCancelled may come from any other thread. Nothing raises:
// the outcome is the execution status, read with GetExecutionStatus after
// the call. Slot order is the binary contract between the libraries.

#include "JebGeneralIntf.h"
#include "KibMicroBlogApiRecords.h"

// Service types: the row of the service table plus 1.
inline constexpr int32_t kKibMBTwitter = 1;
inline constexpr int32_t kKibMBJiwai = 2;
inline constexpr int32_t kKibMBFanfou = 3;
inline constexpr int32_t kKibMBZuosa = 4;
inline constexpr int32_t kKibMBMinicloud = 5;
inline constexpr int32_t kKibMBMinicloud2 = 6;
inline constexpr int32_t kKibMBFollow5 = 7;
inline constexpr int32_t kKibMBSina = 8;
inline constexpr int32_t kKibMBSina2 = 9;
inline constexpr int32_t kKibMBQQ = 10;
inline constexpr int32_t kKibMB163 = 11;
inline constexpr int32_t kKibMBSohu = 12;
inline constexpr int32_t kKibMBPlurk = 13;
inline constexpr int32_t kKibMBEmoticonsOnly = 14;
inline constexpr int32_t kKibMBRenren = 15;

// The account hand-down and the operations: the same slots, in the same
// order, at the end of both of Quisset's entries. Head holds the slots each
// entry puts before them.
template <class Head>
struct IKibMicroBlogOperationsOf : Head {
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
    ~IKibMicroBlogOperationsOf() = default;
};

struct IKibMicroBlogCommonApiSetup : IVeyGeneral {
    // Set before any operation runs.
    virtual void SetUseProxy(const TVeyUseProxyRec& proxy) = 0;
    virtual void SetServiceType(int32_t serviceType) = 0;
    virtual void SetAuxiliaryText(const QString& text) = 0;

protected:
    ~IKibMicroBlogCommonApiSetup() = default;
};

struct IKibMicroBlogCommonApi : IKibMicroBlogOperationsOf<IKibMicroBlogCommonApiSetup> {
    static constexpr TGUID IID = TGUID::Literal("{92A3A725-1409-47C6-A928-716A615884B8}");

protected:
    ~IKibMicroBlogCommonApi() = default;
};

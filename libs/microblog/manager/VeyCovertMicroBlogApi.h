#pragma once

// Between the mapper and the protocol layer: per operation a fresh protocol
// facade bound to the account, the request built, the call made, the status
// copied and the answer turned into mapper records; a few operations merge
// two or three requests. Owned by one mapper on one task thread; Cancel and
// IsActive may come from another thread.

#include "JebMicroBlogApiIntf.h"
#include "VeyMicroBlogMapperIntf.h"

#include <atomic>
#include <functional>
#include <mutex>

// Where the converter takes its protocol facades from; tests replace it.
using TVeyMicroBlogApiFactory = std::function<IPtr<IJebMicroBlogApi>()>;
// nullptr: the real facade again.
void SetMicroBlogApiFactoryForTesting(TVeyMicroBlogApiFactory factory);

class TVeyCovertMicroBlogApi {
public:
    using Account = TVeyMBMMicroBlogInfoRec;

    TVeyCovertMicroBlogApi();
    ~TVeyCovertMicroBlogApi();
    TVeyCovertMicroBlogApi(const TVeyCovertMicroBlogApi&) = delete;
    TVeyCovertMicroBlogApi& operator=(const TVeyCovertMicroBlogApi&) = delete;

    [[nodiscard]] bool IsActive();
    void Cancel();
    void SetOnProgress(TVeyProgressEvent handler);
    void GetExecutionStatus(TVeyExecutionStatusRec& status);
    [[nodiscard]] int32_t ProgressMode() const { return progressMode_; }

    void DownloadFile(const QString& url, const QString& fileName, TVeyExecutionStatusRec& status);
    void PrepareLogin(const Account& a, TVeyMBMPrepareLoginResultRec& result);
    void Login(const Account& a, const TVeyMBMLoginRec& r, TVeyMBMLoginResultRec& result);
    void GetPublicStatus(const Account& a, const TVeyMBMGetPublicStatusRec& r,
                         TVeyMBMGetPublicStatusResultRec& result);
    void GetUserStatus(const Account& a, const TVeyMBMGetUserStatusRec& r,
                       TVeyMBMGetUserStatusResultRec& result);
    void UpdateStatus(const Account& a, const TVeyMBMUpdateStatusRec& r,
                      TVeyMBMUpdateStatusResultRec& result);
    void VerifyCredentials(const Account& a, const TVeyMBMVerifyCredentialsRec& r,
                           TVeyMBMVerifyCredentialsResultRec& result);
    void GetFriendsStatus(const Account& a, const TVeyMBMGetFriendsStatusRec& r,
                          TVeyMBMGetFriendsStatusResultRec& result);
    void ShowStatus(const Account& a, const TVeyMBMShowStatusRec& r,
                    TVeyMBMShowStatusResultRec& result);
    void DestroyStatus(const Account& a, const TVeyMBMDestroyStatusRec& r,
                       TVeyMBMDestroyStatusResultRec& result);
    void ShowUser(const Account& a, const TVeyMBMShowUserRec& r, TVeyMBMShowUserResultRec& result);
    void UpdateReplierStatus(const Account& a, const TVeyMBMUpdateReplierStatusRec& r,
                             TVeyMBMUpdateReplierStatusResultRec& result);
    void UpdateRetweetStatus(const Account& a, const TVeyMBMUpdateRetweetStatusRec& r,
                             TVeyMBMUpdateRetweetStatusResultRec& result);
    void SendDirectMessage(const Account& a, const TVeyMBMSendDirectMessageRec& r,
                           TVeyMBMSendDirectMessageResultRec& result);
    void GetFriends(const Account& a, const TVeyMBMGetFriendsRec& r,
                    TVeyMBMGetFriendsResultRec& result);
    void GetFollowers(const Account& a, const TVeyMBMGetFollowersRec& r,
                      TVeyMBMGetFollowersResultRec& result);
    void GetFavoritesStatus(const Account& a, const TVeyMBMGetFavoritesStatusRec& r,
                            TVeyMBMGetFavoritesStatusResultRec& result);
    void GetRepliesStatus(const Account& a, const TVeyMBMGetRepliesStatusRec& r,
                          TVeyMBMGetRepliesStatusResultRec& result);
    void GetSpecUserStatus(const Account& a, const TVeyMBMGetSpecUserStatusRec& r,
                           TVeyMBMGetSpecUserStatusResultRec& result);
    void GetDirectMessages(const Account& a, const TVeyMBMGetDirectMessagesRec& r,
                           TVeyMBMGetDirectMessagesResultRec& result);
    void DestroyDirectMessage(const Account& a, const TVeyMBMDestroyDirectMessasgeRec& r,
                              TVeyMBMDestroyDirectMessasgeResultRec& result);
    void FriendShipCreate(const Account& a, const TVeyMBMFriendShipCreateRec& r,
                          TVeyMBMFriendShipCreateResultRec& result);
    void FriendShipDestroy(const Account& a, const TVeyMBMFriendShipDestroyRec& r,
                           TVeyMBMFriendShipDestroyResultRec& result);
    void FriendShipExists(const Account& a, const TVeyMBMFriendShipExistsRec& r,
                          TVeyMBMFriendShipExistsResultRec& result);
    void FavoritesCreate(const Account& a, const TVeyMBMFavoritesCreateRec& r,
                         TVeyMBMFavoritesCreateResultRec& result);
    void FavoritesDestroy(const Account& a, const TVeyMBMFavoritesDestroyRec& r,
                          TVeyMBMFavoritesDestroyResultRec& result);
    void BlocksCreate(const Account& a, const TVeyMBMBlocksCreateRec& r,
                      TVeyMBMBlocksCreateResultRec& result);
    void BlocksDestroy(const Account& a, const TVeyMBMBlocksDestroyRec& r,
                       TVeyMBMBlocksDestroyResultRec& result);
    void GetComments(const Account& a, const TVeyMBMGetCommentsRec& r,
                     TVeyMBMGetCommentsResultRec& result);
    void ReplyComment(const Account& a, const TVeyMBMReplyCommentRec& r,
                      TVeyMBMReplyCommentResultRec& result);
    void DeleteComment(const Account& a, const TVeyMBMDeleteCommentRec& r,
                       TVeyMBMDeleteCommentResultRec& result);
    void GetRetweetedStatus(const Account& a, const TVeyMBMGetRetweetedStatusRec& r,
                            TVeyMBMGetRetweetedStatusResultRec& result);
    void GetSpecUserRetweetedStatus(const Account& a, const TVeyMBMGetSpecUserRetweetedStatusRec& r,
                                    TVeyMBMGetSpecUserRetweetedStatusResultRec& result);
    void UpdateStatusWithPic(const Account& a, const TVeyMBMUpdateStatusWithPicRec& r,
                             TVeyMBMUpdateStatusWithPicResultRec& result);

private:
    // A new facade, bound to the account; the previous one is released.
    IPtr<IJebMicroBlogApi> Bind(const Account& a);
    // Copies the facade's status; true on success.
    bool ReadStatus(IJebMicroBlogApi& api);
    // The list rule: a non-empty list is a success, its error texts kept.
    bool ListStatus(IJebMicroBlogApi& api, bool listEmpty);
    // One request on a fresh facade, built once the facade is bound (binding
    // reads the hosts the request goes to); take reads a successful answer.
    // Api: the facade or the base that declares the operation.
    template <class Api, class Request, class Answer, class Build, class Take>
    void Single(const Account& a, void (Api::*op)(const Request&, Answer&),
                const Build& build, const Take& take);
    // One status list under the list rule, its newest entry taken.
    template <class Api, class Request, class Answer, class Build, class Result>
    void StatusList(const Account& a, void (Api::*op)(const Request&, Answer&),
                    const Build& build, Result& result, bool newestLast);
    void SetStatus(const TVeyExecutionStatusRec& status);
    [[nodiscard]] bool Succeeded();
    void OnApiProgress(int32_t& percent);
    void FetchProfileInto(const Account& a, const TKibMBMUserNameInfoRec& user,
                          TVeyMBMBasicUserRec& into);

    std::mutex lock_;  // api_ and status_: Cancel comes from another thread
    IPtr<IJebMicroBlogApi> api_;
    TVeyExecutionStatusRec status_{false, 128, {}, {}};
    int32_t serviceType_ = 0;
    TVeyProgressEvent onProgress_;
    std::atomic<int32_t> progressMode_{0};
    uint8_t encoding_ = 0;
    std::atomic<bool> cancelled_{false};
};

#pragma once

// A mapper whose every call is counted and may be held until the test lets
// it go; a cancel ends a held call as the real mapper ends one (code 4).

#include "Interfaces.h"
#include "VeyMicroBlogMapperIntf.h"

#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

struct TMapperScript {
    std::mutex Lock;
    std::condition_variable Changed;
    QStringList Calls;
    int Running = 0;
    int MaxRunning = 0;
    bool Hold = false;
    int Released = 0;                // held calls allowed to go on
    TVeyExecutionStatusRec Outcome;  // what every call ends with
    TVeyMBMStatusArray Statuses;     // the lists' answer
    TVeyMBMUserRec Profile;          // verify, show user
    bool ThrowOnCreate = false;

    void Release(int count = 1) {
        std::lock_guard guard(Lock);
        Released += count;
        Changed.notify_all();
    }
    void ReleaseAll() {
        std::lock_guard guard(Lock);
        Hold = false;
        Changed.notify_all();
    }
    [[nodiscard]] int RunningNow() {
        std::lock_guard guard(Lock);
        return Running;
    }
    [[nodiscard]] int CallCount(const QString& op) {
        std::lock_guard guard(Lock);
        return static_cast<int>(Calls.count(op));
    }
    [[nodiscard]] QStringList CallList() {
        std::lock_guard guard(Lock);
        return Calls;
    }
};

class TScriptedMapper final : public TInterfacedObjectOf<IVeyMicroBlogMapper> {
public:
    explicit TScriptedMapper(std::shared_ptr<TMapperScript> script) : script_(std::move(script)) {}

    bool HasError() override { return !status_.Success; }
    void GetExecutionStatus(TVeyExecutionStatusRec& status) override {
        std::lock_guard guard(script_->Lock);
        status = status_;
    }
    void GetOnProgress(TVeyProgressEvent& handler) override { handler = progress_; }
    void SetMicroBlogInfo(const TVeyMBMMicroBlogInfoRec& info) override { info_ = info; }
    void SetOnProgress(TVeyProgressEvent handler) override { progress_ = std::move(handler); }
    bool IsActive() override { return false; }
    void Cancel() override {
        std::lock_guard guard(script_->Lock);
        cancelled_ = true;
        script_->Changed.notify_all();
    }
    void DownloadFile(const QString&, const QString&, TVeyExecutionStatusRec& status) override {
        Enter("DownloadFile");
        status = status_;
    }
    bool CanUploadPicture() override { return true; }
    void PrepareLogin(TVeyMBMPrepareLoginResultRec& result) override {
        Enter("PrepareLogin");
        result.RequestToken = QStringLiteral("rt");
        result.AuthorizeUrl = QStringLiteral("http://127.0.0.1/authorize");
    }
    void Login(const TVeyMBMLoginRec&, TVeyMBMLoginResultRec& result) override {
        Enter("Login");
        result.AccessToken = QStringLiteral("at");
    }
    void VerifyCredentials(const TVeyMBMVerifyCredentialsRec&,
                           TVeyMBMVerifyCredentialsResultRec& result) override {
        Enter("VerifyCredentials");
        result.Valid = status_.Success;
        result.Profile.User = Profile();
    }
    void ShowUser(const TVeyMBMShowUserRec& request, TVeyMBMShowUserResultRec& result) override {
        Enter("ShowUser");
        result.Profile.User = Profile();
        result.Profile.User.Name = request.User.Name;
    }
    void UpdateStatus(const TVeyMBMUpdateStatusRec&, TVeyMBMUpdateStatusResultRec& r) override {
        Enter("UpdateStatus");
        r.Status.Id = QStringLiteral("101");
    }
    void UpdateStatusWithPic(const TVeyMBMUpdateStatusWithPicRec&,
                             TVeyMBMUpdateStatusWithPicResultRec& r) override {
        Enter("UpdateStatusWithPic");
        r.Status.Id = QStringLiteral("102");
    }
    void UpdateReplierStatus(const TVeyMBMUpdateReplierStatusRec&,
                             TVeyMBMUpdateReplierStatusResultRec& r) override {
        Enter("UpdateReplierStatus");
        r.Status.Id = QStringLiteral("103");
    }
    void UpdateRetweetStatus(const TVeyMBMUpdateRetweetStatusRec&,
                             TVeyMBMUpdateRetweetStatusResultRec& r) override {
        Enter("UpdateRetweetStatus");
        r.Status.Id = QStringLiteral("104");
    }
    void SendDirectMessage(const TVeyMBMSendDirectMessageRec&,
                           TVeyMBMSendDirectMessageResultRec& r) override {
        Enter("SendDirectMessage");
        r.Status.Id = QStringLiteral("105");
    }
    void FriendShipCreate(const TVeyMBMFriendShipCreateRec&,
                          TVeyMBMFriendShipCreateResultRec& r) override {
        Enter("FriendShipCreate");
        r.RelationCode = 4;
        r.User.User = Profile();
    }

#define SCRIPTED_LIST(name, Req, Res)             \
    void name(const Req&, Res& result) override { \
        Enter(#name);                             \
        if (status_.Success)                      \
            result.Statuses = Statuses();         \
    }
    SCRIPTED_LIST(GetUserStatus, TVeyMBMGetUserStatusRec, TVeyMBMGetUserStatusResultRec)
    SCRIPTED_LIST(GetFriendsStatus, TVeyMBMGetFriendsStatusRec, TVeyMBMGetFriendsStatusResultRec)
    SCRIPTED_LIST(GetRepliesStatus, TVeyMBMGetRepliesStatusRec, TVeyMBMGetRepliesStatusResultRec)
    SCRIPTED_LIST(GetSpecUserStatus, TVeyMBMGetSpecUserStatusRec, TVeyMBMGetSpecUserStatusResultRec)
    SCRIPTED_LIST(GetFavoritesStatus, TVeyMBMGetFavoritesStatusRec,
                  TVeyMBMGetFavoritesStatusResultRec)
    SCRIPTED_LIST(GetPublicStatus, TVeyMBMGetPublicStatusRec, TVeyMBMGetPublicStatusResultRec)
    SCRIPTED_LIST(GetRetweetedStatus, TVeyMBMGetRetweetedStatusRec,
                  TVeyMBMGetRetweetedStatusResultRec)
    SCRIPTED_LIST(GetSpecUserRetweetedStatus, TVeyMBMGetSpecUserRetweetedStatusRec,
                  TVeyMBMGetSpecUserRetweetedStatusResultRec)
#undef SCRIPTED_LIST

#define SCRIPTED_CALL(name, Req, Res)      \
    void name(const Req&, Res&) override { \
        Enter(#name);                      \
    }
    SCRIPTED_CALL(ShowStatus, TVeyMBMShowStatusRec, TVeyMBMShowStatusResultRec)
    SCRIPTED_CALL(DestroyStatus, TVeyMBMDestroyStatusRec, TVeyMBMDestroyStatusResultRec)
    SCRIPTED_CALL(GetFriends, TVeyMBMGetFriendsRec, TVeyMBMGetFriendsResultRec)
    SCRIPTED_CALL(GetFollowers, TVeyMBMGetFollowersRec, TVeyMBMGetFollowersResultRec)
    SCRIPTED_CALL(GetDirectMessages, TVeyMBMGetDirectMessagesRec, TVeyMBMGetDirectMessagesResultRec)
    SCRIPTED_CALL(DestroyDirectMessage, TVeyMBMDestroyDirectMessasgeRec,
                  TVeyMBMDestroyDirectMessasgeResultRec)
    SCRIPTED_CALL(FriendShipDestroy, TVeyMBMFriendShipDestroyRec, TVeyMBMFriendShipDestroyResultRec)
    SCRIPTED_CALL(FriendShipExists, TVeyMBMFriendShipExistsRec, TVeyMBMFriendShipExistsResultRec)
    SCRIPTED_CALL(FavoritesCreate, TVeyMBMFavoritesCreateRec, TVeyMBMFavoritesCreateResultRec)
    SCRIPTED_CALL(FavoritesDestroy, TVeyMBMFavoritesDestroyRec, TVeyMBMFavoritesDestroyResultRec)
    SCRIPTED_CALL(BlocksCreate, TVeyMBMBlocksCreateRec, TVeyMBMBlocksCreateResultRec)
    SCRIPTED_CALL(BlocksDestroy, TVeyMBMBlocksDestroyRec, TVeyMBMBlocksDestroyResultRec)
    SCRIPTED_CALL(GetComments, TVeyMBMGetCommentsRec, TVeyMBMGetCommentsResultRec)
    SCRIPTED_CALL(ReplyComment, TVeyMBMReplyCommentRec, TVeyMBMReplyCommentResultRec)
    SCRIPTED_CALL(DeleteComment, TVeyMBMDeleteCommentRec, TVeyMBMDeleteCommentResultRec)
#undef SCRIPTED_CALL

    [[nodiscard]] const TVeyMBMMicroBlogInfoRec& Info() const {
        return info_;
    }

private:
    TVeyMBMUserRec Profile() {
        std::lock_guard guard(script_->Lock);
        return script_->Profile;
    }
    TVeyMBMStatusArray Statuses() {
        std::lock_guard guard(script_->Lock);
        return script_->Statuses;
    }
    void Enter(const char* op) {
        std::unique_lock held(script_->Lock);
        script_->Calls.append(QLatin1String(op));
        ++script_->Running;
        script_->MaxRunning = std::max(script_->MaxRunning, script_->Running);
        script_->Changed.notify_all();
        script_->Changed.wait(
            held, [this] { return !script_->Hold || script_->Released > 0 || cancelled_; });
        if (!cancelled_ && script_->Hold)
            --script_->Released;
        --script_->Running;
        script_->Changed.notify_all();
        status_ = script_->Outcome;
        if (cancelled_) {
            status_ = {false, 4, QStringLiteral("EJebAbortException"), {}};
        }
    }

    std::shared_ptr<TMapperScript> script_;
    TVeyExecutionStatusRec status_;
    TVeyMBMMicroBlogInfoRec info_;
    TVeyProgressEvent progress_;
    bool cancelled_ = false;
};

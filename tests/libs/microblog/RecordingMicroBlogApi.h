#pragma once

// A protocol facade that records every call in order and answers from a
// script, for the converter's binding, merging and cancel rules.

#include "JebMicroBlogApiIntf.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct TScriptedAnswer {
    TVeyExecutionStatusRec Status;
    TJebMBMicroBlogStatusArray Statuses;
    uint8_t Relation = 0;
    bool Found = true;
    TJebMBMicroBlogExtendedUserProfileRec Profile;
    QList<int32_t> Progress;       // percentages reported during the call
    std::function<void()> During;  // run inside the call, before it ends
};

// Shared by every facade one test hands out.
struct TApiScript {
    std::mutex Lock;
    std::vector<std::string> Calls;
    std::deque<TScriptedAnswer> Answers;
    int Created = 0;
    QList<int32_t> ProgressSeen;  // after the converter's scaling

    void Record(const std::string& call) {
        const std::lock_guard guard(Lock);
        Calls.push_back(call);
    }
    TScriptedAnswer Next() {
        const std::lock_guard guard(Lock);
        if (Answers.empty())
            return {};
        TScriptedAnswer a = std::move(Answers.front());
        Answers.pop_front();
        return a;
    }
    [[nodiscard]] std::vector<std::string> Operations() {
        const std::lock_guard guard(Lock);
        std::vector<std::string> out;
        for (const std::string& c : Calls)
            if (c.rfind("Set", 0) != 0 && c != "GetExecutionStatus")
                out.push_back(c);
        return out;
    }
};

class TRecordingMicroBlogApi : public TInterfacedObjectOf<IJebMicroBlogApi> {
public:
    explicit TRecordingMicroBlogApi(std::shared_ptr<TApiScript> script)
        : script_(std::move(script)) {}

    void SetOnProgress(TVeyProgressEvent handler) override {
        script_->Record("SetOnProgress");
        progress_ = std::move(handler);
    }
    void SetEncoding(uint8_t encoding) override {
        script_->Record("SetEncoding(" + std::to_string(encoding) + ")");
    }
    void GetExecutionStatus(TVeyExecutionStatusRec& status) override {
        script_->Record("GetExecutionStatus");
        const std::lock_guard guard(lock_);
        status = status_;
    }
    TVeyProgressEvent GetOnProgress() override { return progress_; }
    uint8_t GetEncoding() override { return 0; }
    bool IsCancelled() override { return cancelled_; }
    bool Cancel() override {
        const std::lock_guard guard(lock_);
        cancelled_ = true;
        status_ = {false, 4, QStringLiteral("EJebAbortException"), {}};
        return true;
    }
    void SetProxy(bool useProxy, const TKibProxyRec&) override {
        script_->Record(std::string("SetProxy(") + (useProxy ? "1" : "0") + ")");
    }
    void SetProxyRec(const TVeyProxyRec&) override {}

    void DownloadFile(const QString& url, const QString&) override { Op("DownloadFile", url); }
    void SetServiceType(int32_t type) override {
        script_->Record("SetServiceType(" + std::to_string(type) + ")");
    }
    void SetUserInfo(const TKibMicroBlogUserInfoRec& info) override {
        script_->Record("SetUserInfo(" + info.UserName.toStdString() + ")");
    }
    void SetOAuthInfo(const TKibMicroBlogOAuthInfoRec& info) override {
        script_->Record("SetOAuthInfo(" + info.Token.toStdString() + ")");
    }
    void SetCustomUserInfo(const TKibMicroBlogCustomUserInfoRec& info) override {
        script_->Record("SetCustomUserInfo(" + info.ConsumerKey.toStdString() + ")");
    }
    void PrepareLogin(TKibMicroBlogPrepareLoginResultRec&) override { Op("PrepareLogin", {}); }
    void Login(const TKibMicroBlogLoginInfoRec&, TKibMicroBlogLoginResultRec&) override {
        Op("Login", {});
    }

#define TARNWICK_LIST_OP(name, Req, Res)                         \
    void name(const Req& request, Res& result) override {        \
        result.Statuses.append(Op(#name, request.Url).Statuses); \
    }
    TARNWICK_LIST_OP(GetPublicStatus, TJebMBMicroBlogGetPublicStatusRec,
                     TJebMBMicroBlogGetPublicStatusResultRec)
    TARNWICK_LIST_OP(GetUserStatus, TJebMBMicroBlogGetUserStatusRec,
                     TJebMBMicroBlogGetUserStatusResultRec)
    TARNWICK_LIST_OP(GetFriendsStatus, TJebMBMicroBlogGetFriendsStatusRec,
                     TJebMBMicroBlogGetFriendsStatusResultRec)
    TARNWICK_LIST_OP(GetFavorites, TJebMBMicroBlogGetFavoritesRec,
                     TJebMBMicroBlogGetFavoritesResultRec)
    TARNWICK_LIST_OP(GetReplies, TJebMBMicroBlogGetRepliesRec, TJebMBMicroBlogGetRepliesResultRec)
    TARNWICK_LIST_OP(GetSpecUserStatus, TJebMBMicroBlogGetSpecUserStatusRec,
                     TJebMBMicroBlogGetSpecUserStatusResultRec)
    TARNWICK_LIST_OP(GetRetweetedStatus, TJebMBMicroBlogGetRetweetedStatusRec,
                     TJebMBMicroBlogGetRetweetedStatusResultRec)
    TARNWICK_LIST_OP(GetSpecUserRetweetedStatus, TJebMBMicroBlogGetSpecUserRetweetedStatusRec,
                     TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec)
#undef TARNWICK_LIST_OP

#define TARNWICK_STATUS_OP(name, Req, Res)                \
    void name(const Req& request, Res& result) override { \
        const TScriptedAnswer a = Op(#name, request.Url); \
        if (!a.Statuses.isEmpty())                        \
            result.Status = a.Statuses.front();           \
    }
    TARNWICK_STATUS_OP(UpdateStatus, TJebMBMicroBlogUpdateStatusRec,
                       TJebMBMicroBlogUpdateStatusResultRec)
    TARNWICK_STATUS_OP(ShowStatus, TJebMBMicroBlogShowStatusRec, TJebMBMicroBlogShowStatusResultRec)
    TARNWICK_STATUS_OP(DestroyStatus, TJebMBMicroBlogDestroyStatusRec,
                       TJebMBMicroBlogDestroyStatusResultRec)
    TARNWICK_STATUS_OP(FavoritesCreate, TJebMBMicroBlogFavoritesCreateRec,
                       TJebMBMicroBlogFavoritesCreateResultRec)
    TARNWICK_STATUS_OP(FavoritesDestroy, TJebMBMicroBlogFavoritesDestroyRec,
                       TJebMBMicroBlogFavoritesDestroyResultRec)
    TARNWICK_STATUS_OP(UpdateStatusWithPic, TJebMBMicroBlogUpdateStatusWithPicRec,
                       TJebMBMicroBlogUpdateStatusWithPicResultRec)
#undef TARNWICK_STATUS_OP

    void VerifyCredentials(const TJebMBMicroBlogVerifyCredentialsRec& request,
                           TJebMBMicroBlogVerifyCredentialsResultRec& result) override {
        const TScriptedAnswer a = Op("VerifyCredentials", request.Url);
        result.Profile = a.Profile;
        result.Verified = a.Found;
        result.RawResponse = "<user/>";
    }
    void ShowUser(const TJebMBMicroBlogShowUserRec& request,
                  TJebMBMicroBlogShowUserResultRec& result) override {
        const TScriptedAnswer a = Op("ShowUser", request.Url);
        result.Found = a.Found;
        result.Profile = a.Profile;
    }
    void GetFriends(const TJebMBMicroBlogGetFriendsRec& request,
                    TJebMBMicroBlogGetFriendsResultRec&) override {
        Op("GetFriends", request.Url);
    }
    void GetFollowers(const TJebMBMicroBlogGetFollowersRec& request,
                      TJebMBMicroBlogGetFollowersResultRec&) override {
        Op("GetFollowers", request.Url);
    }
    void SendDirectMessage(const TJebMBMicroBlogDirectMessagessRec& request,
                           TJebMBMicroBlogDirectMessagesResultRec&) override {
        Op("SendDirectMessage", request.Url);
    }
    void Search(const TJebMBMicroBlogSearchRec& request, QByteArray&) override {
        Op("Search", request.Url);
    }
    void GetDirectMessages(const TJebMBMicroBlogGetDirectMessagesRec& request,
                           TJebMBMicroBlogGetDirectMessagesResultRec& result) override {
        for (const TJebMBMicroBlogStatusRec& s : Op("GetDirectMessages", request.Url).Statuses) {
            TJebMBMicroBlogDirectMessageInfoRec m;
            m.Id = s.Id;
            m.CreatedAt = s.CreatedAt;
            m.Text = s.Text;
            result.Messages.append(m);
        }
    }
    void DestroyDirectMessage(const TJebMBMicroBlogDestroyDirectMessasgeRec& request,
                              TJebMBMicroBlogDestroyDirectMessasgeResultRec&) override {
        Op("DestroyDirectMessage", request.Url);
    }
    void FriendShipCreate(const TJebMBMicroBlogFriendShipCreateRec& request,
                          TJebMBMicroBlogFriendShipCreateResultRec& result) override {
        const TScriptedAnswer a = Op("FriendShipCreate", request.Url);
        result.Relation = a.Relation;
        result.Profile.User = a.Profile.User;
    }
    void FriendShipDestroy(const TJebMBMicroBlogFriendShipDestroyRec& request,
                           TJebMBMicroBlogFriendShipDestroyResultRec&) override {
        Op("FriendShipDestroy", request.Url);
    }
    void FriendShipExists(const TJebMBMicroBlogFriendShipExistsRec& request,
                          TJebMBMicroBlogFriendShipExistsResultRec& result) override {
        result.Exists = Op("FriendShipExists", request.Url).Found;
    }
    void BlocksCreate(const TJebMBMicroBlogBlocksCreateRec& request,
                      TJebMBMicroBlogBlocksCreateResultRec&) override {
        Op("BlocksCreate", request.Url);
    }
    void BlocksDestroy(const TJebMBMicroBlogBlocksDestroyRec& request,
                       TJebMBMicroBlogBlocksDestroyResultRec&) override {
        Op("BlocksDestroy", request.Url);
    }
    void GetComments(const TJebMBMicroBlogGetCommentsRec& request,
                     TJebMBMicroBlogGetCommentsResultRec&) override {
        Op("GetComments", request.Url);
    }
    void ReplyComment(const TJebMBMicroBlogReplyCommentRec& request,
                      TJebMBMicroBlogReplyCommentResultRec&) override {
        Op("ReplyComment", request.Url);
    }
    void DeleteComment(const TJebMBMicroBlogDeleteCommentRec& request,
                       TJebMBMicroBlogDeleteCommentResultRec&) override {
        Op("DeleteComment", request.Url);
    }

private:
    TScriptedAnswer Op(const char* name, const QString& url) {
        script_->Record(std::string(name) + " " + url.toStdString());
        TScriptedAnswer a = script_->Next();
        for (int32_t p : a.Progress) {
            int32_t percent = p;
            if (progress_)
                progress_(percent);
            const std::lock_guard guard(script_->Lock);
            script_->ProgressSeen.append(percent);
        }
        if (a.During)
            a.During();
        const std::lock_guard guard(lock_);
        if (!cancelled_)
            status_ = a.Status;
        return a;
    }

    std::shared_ptr<TApiScript> script_;
    TVeyProgressEvent progress_;
    std::mutex lock_;
    TVeyExecutionStatusRec status_;
    std::atomic<bool> cancelled_{false};
};

#pragma once

// The Basic-auth form of the Twitter-like family: the account's login and
// password on every request, friendships asked by screen names. Jiwai,
// Zuosa, Minicloud (both of its types) and Follow5.

#include "KibMBTwitterLikeServices.h"

class TKibMBBasicAuthService : public TKibMBTwitterLikeService {
public:
    using TKibMBTwitterLikeService::TKibMBTwitterLikeService;

    void FillRules(TVeyMicroBlogServerAdditionalInfoRec& rules) const override;
    void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                         const TVeyMBMFriendShipExistsRec& r) const override;
    // The family names a user by the screen name in the address.
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
};

class TKibMBJiwaiService final : public TKibMBBasicAuthService {
public:
    TKibMBJiwaiService();

    KIB_MB_SERVICE_QUERIES
    QString UserHomepagePath(const TKibMicroblogUserNameInfoRec& user) const override;
    bool ReadsOwnStatusesApart() const override { return true; }
    bool VerifyAnswerIsThin() const override { return true; }
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    bool FollowsByScreenName() const override { return true; }
    QString FollowId(const TKibMBMUserNameInfoRec& user, int kind) const override;
    void FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec, const TKibMBMUserNameInfoRec& user,
                      const QString& id) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
};

class TKibMBZuosaService final : public TKibMBBasicAuthService {
public:
    TKibMBZuosaService();

    KIB_MB_SERVICE_QUERIES
    QString Normalised(const QString& text) const override;
    bool VerifyAnswerIsThin() const override { return true; }
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    bool SourceInBody() const override { return true; }
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
};

// Both Minicloud types share one row and one behaviour.
class TKibMBMinicloudService final : public TKibMBBasicAuthService {
public:
    explicit TKibMBMinicloudService(int32_t type);

    KIB_MB_SERVICE_QUERIES
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    bool SourceInBody() const override { return true; }
    void UserStatusQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                         const TVeyMBMGetUserStatusRec& r) const override;
    void SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                        const TVeyMBMGetSpecUserStatusRec& r) const override;
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
};

class TKibMBFollow5Service final : public TKibMBBasicAuthService {
public:
    TKibMBFollow5Service();

    KIB_MB_SERVICE_QUERIES
    QString UserHomepagePath(const TKibMicroblogUserNameInfoRec& user) const override;
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    bool FollowsByScreenName() const override { return true; }
    QString FollowId(const TKibMBMUserNameInfoRec& user, int kind) const override;
    void FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec, const TKibMBMUserNameInfoRec& user,
                      const QString& id) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
};

#pragma once

// The Twitter-like family: statuses, users and friendships over the
// Twitter-shaped API, a program account on each, names mentioned with "@".
// Twitter itself, Fanfou and NetEase are its direct members; the Basic-auth,
// Sina, QQ and Sohu forms build on it.

#include "KibMBService.h"

class TKibMBTwitterLikeService : public TKibMBService {
public:
    using TKibMBService::TKibMBService;

    QString UserHomepagePath(const TKibMicroblogUserNameInfoRec& user) const override;
    TKibMBOfficialAccount OfficialAccount() const override { return TKibMBOfficialAccount::Stored; }
    bool NamesMentions() const override { return true; }
    QString FaviconPath() const override { return QStringLiteral("/favicon.ico"); }
    bool SplitsSource() const override { return true; }

protected:
    // A follow that already stands reads the profile apart.
    static void JudgeStandingFollow(TKibMBFollowOutcomeRec& outcome);
    static void FriendshipByScreenNames(TJebMBMicroBlogFriendShipExistsRec& rec,
                                        const TVeyMBMFriendShipExistsRec& r);
    static void FriendshipByUserIds(TJebMBMicroBlogFriendShipExistsRec& rec,
                                    const TVeyMBMFriendShipExistsRec& r);
    static void FriendshipBySourceAndTarget(TJebMBMicroBlogFriendShipExistsRec& rec,
                                            const TVeyMBMFriendShipExistsRec& r);
};

class TKibMBTwitterService final : public TKibMBTwitterLikeService {
public:
    TKibMBTwitterService();

    KIB_MB_SERVICE_QUERIES
    bool OfferedByEveryHost() const override { return true; }
    TKibMicroBlogHostRec CellHost(int32_t operation,
                                  const TKibMicroBlogServiceSettings& settings) const override;
    QString Normalised(const QString& text) const override;
    bool LinksStatuses() const override { return true; }
    bool ReadsOwnRetweetsApart() const override { return true; }
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    void SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                        const TVeyMBMGetSpecUserStatusRec& r) const override;
    void DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec, const TVeyMBMGetDirectMessagesRec& r,
                             int32_t cell) const override;
    void RetweetedQuery(TJebMBMicroBlogTimelineRec& rec, const TVeyMBMGetRetweetedStatusRec& r,
                        int32_t cell) const override;
    void SpecUserRetweetedQuery(TJebMBMicroBlogGetSpecUserRetweetedStatusRec& rec,
                                const TVeyMBMGetSpecUserRetweetedStatusRec& r) const override;
    bool RetweetIdInPath() const override { return true; }
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
    void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                         const TVeyMBMFriendShipExistsRec& r) const override;
};

class TKibMBFanfouService final : public TKibMBTwitterLikeService {
public:
    TKibMBFanfouService();

    KIB_MB_SERVICE_QUERIES
    QString Normalised(const QString& text) const override;
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    void SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                        const TVeyMBMGetSpecUserStatusRec& r) const override;
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    QString FollowId(const TKibMBMUserNameInfoRec& user, int kind) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
    void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                         const TVeyMBMFriendShipExistsRec& r) const override;
};

// JSON over the Twitter shape, its since-id paging by max_id.
class TKibMBNetEaseService final : public TKibMBTwitterLikeService {
public:
    TKibMBNetEaseService();

    KIB_MB_SERVICE_QUERIES
    void UserStatusQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                         const TVeyMBMGetUserStatusRec& r) const override;
    void SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                        const TVeyMBMGetSpecUserStatusRec& r) const override;
    void DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec, const TVeyMBMGetDirectMessagesRec& r,
                             int32_t cell) const override;
    void RetweetedQuery(TJebMBMicroBlogTimelineRec& rec, const TVeyMBMGetRetweetedStatusRec& r,
                        int32_t cell) const override;
    bool PostsReplyToNoStatus() const override { return true; }
    bool RetweetIdInPath() const override { return true; }
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
    TKibMBIdPlace IdPlace(int32_t operation) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    QString FollowId(const TKibMBMUserNameInfoRec& user, int kind) const override;
    void FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec, const TKibMBMUserNameInfoRec& user,
                      const QString& id) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
    void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                         const TVeyMBMFriendShipExistsRec& r) const override;
};

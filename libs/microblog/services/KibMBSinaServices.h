#pragma once

// The Sina form of the Twitter-like family: the application key as "source"
// in every query, replies as comments, users by id or by name. Both Sina
// types share one row and one behaviour.

#include "KibMBTwitterLikeServices.h"

class TKibMBSinaService final : public TKibMBTwitterLikeService {
public:
    explicit TKibMBSinaService(int32_t type);

    KIB_MB_SERVICE_QUERIES
    QString UserHomepagePath(const TKibMicroblogUserNameInfoRec& user) const override;
    bool LinksForwardToOriginal() const override { return false; }
    bool RepliesAsComments() const override { return true; }
    bool ReplyTargetIsComment() const override { return true; }
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    void CommentsQuery(TJebMBMicroBlogTimelineRec& rec,
                       const TVeyMBMGetCommentsRec& r) const override;
    void RetweetedQuery(TJebMBMicroBlogTimelineRec& rec, const TVeyMBMGetRetweetedStatusRec& r,
                        int32_t cell) const override;
    void SpecUserRetweetedQuery(TJebMBMicroBlogGetSpecUserRetweetedStatusRec& rec,
                                const TVeyMBMGetSpecUserRetweetedStatusRec& r) const override;
    bool PostsReplyToNoStatus() const override { return true; }
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    void FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec, const TKibMBMUserNameInfoRec& user,
                      const QString& id) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
    void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                         const TVeyMBMFriendShipExistsRec& r) const override;
};

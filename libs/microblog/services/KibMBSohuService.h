#pragma once

// The Sohu form: JSON over the Twitter shape, the user in the path by id or
// by login name, replies as comments whose answer does not name their target.

#include "KibMBTwitterLikeServices.h"

class TKibMBSohuService final : public TKibMBTwitterLikeService {
public:
    TKibMBSohuService();

    KIB_MB_SERVICE_QUERIES
    QString UserHomepagePath(const TKibMicroblogUserNameInfoRec& user) const override;
    bool LinksForwardToOriginal() const override { return false; }
    bool RepliesAsComments() const override { return true; }
    bool ReplyTargetIsComment() const override { return true; }
    bool BackupNamesUsersByDisplayName() const override { return true; }
    bool ReplyAnswerLacksTarget() const override { return true; }
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    void CommentsQuery(TJebMBMicroBlogTimelineRec& rec,
                       const TVeyMBMGetCommentsRec& r) const override;
    bool PostsReplyToNoStatus() const override { return true; }
    QString ReplyText(const TVeyMBMUpdateReplierStatusRec& r) const override;
    bool RetweetIdInPath() const override { return true; }
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
    void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                         const TVeyMBMFriendShipExistsRec& r) const override;
};

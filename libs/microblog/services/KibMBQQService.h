#pragma once

// The QQ form: the open platform's flags and page times in the query,
// the identifiers of most writes in the body, lists newest last.

#include "KibMBTwitterLikeServices.h"

class TKibMBQQService final : public TKibMBTwitterLikeService {
public:
    TKibMBQQService();

    KIB_MB_SERVICE_QUERIES
    QString FaviconPath() const override { return QStringLiteral("/www/mb/favicon.ico"); }
    QString Normalised(const QString& text) const override;
    bool NewestLast() const override { return true; }
    void JudgeFollow(TKibMBFollowOutcomeRec& outcome) const override;
    void DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec, const TVeyMBMGetDirectMessagesRec& r,
                             int32_t cell) const override;
    void CommentsQuery(TJebMBMicroBlogTimelineRec& rec,
                       const TVeyMBMGetCommentsRec& r) const override;
    bool PostsReplyToNoStatus() const override { return true; }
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

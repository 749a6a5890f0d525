#pragma once

// Plurk: its own paths, limits and offsets in place of pages, the
// identifiers of favourites and blocks in the body.

#include "KibMBService.h"

class TKibMBPlurkService final : public TKibMBService {
public:
    TKibMBPlurkService();

    std::span<const TKibMBURLCellRec> Cells() const override;
    QString UserHomepagePath(const TKibMicroblogUserNameInfoRec& user) const override;
    QString FaviconPath() const override { return QStringLiteral("/favicon.ico"); }
    bool SplitsSource() const override { return true; }
    void AppendTimeline(TKibMBTimeline list, const QString& sinceId, int32_t count, QString& url,
                        QString& sinceField) const override;
    void FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                        const TVeyMBMGetFavoritesStatusRec& r) const override;
    void SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
    void DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec, const TVeyMBMGetDirectMessagesRec& r,
                             int32_t cell) const override;
    void FriendsQuery(TJebMBMicroBlogUserListRec& rec, const TVeyMBMUserListRequestRec& r,
                      bool followers) const override;
    QString MessageRecipient(const TKibMBMUserNameInfoRec& to) const override;
    TKibMBIdPlace IdPlace(int32_t operation) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    QString FollowId(const TKibMBMUserNameInfoRec& user, int kind) const override;
    void FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec, const TKibMBMUserNameInfoRec& user,
                      const QString& id) const override;
    void UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
};

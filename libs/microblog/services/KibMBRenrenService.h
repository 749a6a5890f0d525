#pragma once

// RenRen: one REST address for every operation, the method and user ids in
// the body; no program account and no web links.

#include "KibMBService.h"

class TKibMBRenrenService final : public TKibMBService {
public:
    TKibMBRenrenService();

    std::span<const TKibMBURLCellRec> Cells() const override;
    void FillRules(TVeyMicroBlogServerAdditionalInfoRec& rules) const override;
    TKibMBOfficialAccount OfficialAccount() const override { return TKibMBOfficialAccount::Empty; }
    bool NamesMentions() const override { return true; }
    bool RepliesAsComments() const override { return true; }
    void UserStatusQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                         const TVeyMBMGetUserStatusRec& r) const override;
    void SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                        const TKibMBMUserNameInfoRec& user) const override;
    void SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                        const TVeyMBMGetSpecUserStatusRec& r) const override;
    TKibMBIdPlace IdPlace(int32_t operation) const override;
    void ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                       const TKibMBMUserNameInfoRec& user) const override;
    void FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                         const TVeyMBMFriendShipExistsRec& r) const override;
};

// Emoticons only: a type for the emoticon table, no requests.
class TKibMBEmoticonsOnlyService final : public TKibMBService {
public:
    TKibMBEmoticonsOnlyService();

    std::span<const TKibMBURLCellRec> Cells() const override { return {}; }
};

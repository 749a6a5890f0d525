#pragma once

#include "LannixDomain.h"
#include "LannixMicroBlogAccountIntf.h"

class TLannixMicroBlogAccount : public TInterfacedObjectOf<ILannixMicroBlogAccount>,
                                private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void ReadAccount(int32_t AccountId, TVeyMicroBlogAccountRec& Account,
                     TJovExecResultRec& Result) override;
    void AddPost(TVeyMicroBlogPostRec& Post, bool Quiet, uint8_t Flag,
                 TJovExecResultRec& Result) override;
    void FindFriend(int32_t AccountId, const QString& Key, TVeyMicroBlogFriendInfoRec& Friend,
                    uint8_t KeyKind) override;
    void GetLatestStatus(int32_t AccountId, uint8_t Category, QString& LatestId,
                         TDateTime& LatestTime) override;
    void SetLatestStatus(int32_t AccountId, uint8_t Category, const QString& LatestId,
                         TDateTime LatestTime, TJovExecResultRec& Result) override;
    void OperationA(int32_t AccountId, int32_t Reserved, TJovExecResultRec& Result,
                    int32_t Category, void* Data) override;
    void ReadAccounts(TVeyMicroBlogAccountArray& Accounts, TJovExecResultRec& Result) override;
    void SaveAccount(TVeyMicroBlogAccountRec& Account, TJovExecResultRec& Result) override;
    void DeleteAccount(int32_t AccountId, TJovExecResultRec& Result) override;
    int32_t AddFocusFriend(int32_t AccountId, TVeyMicroBlogPostUserRec& Friend, uint8_t Kinds,
                           TJovExecResultRec& Result) override;
    void GetFocusFriends(TVeyMicroBlogFriendInfoArray& Friends, TJovExecResultRec& Result) override;
    bool RemoveFocusFriend(int32_t AccountId, int32_t FriendId) override;
    int32_t SaveFriend(int32_t AccountId, TVeyMicroBlogPostUserRec& Friend, uint8_t Kind) override;
    int32_t SaveUser(int32_t AccountId, TVeyMicroBlogPostUserRec& User) override;
    bool DeleteFriend(int32_t AccountId, const QString& UserId) override;
    void LoadFriends(int32_t AccountId, uint8_t Kind, int32_t Offset, int32_t Count,
                     TVeyMicroBlogFriendInfoArray& Friends, TJovExecResultRec& Result) override;
    void SearchFriends(int32_t AccountId, const QString& Text, bool Wide,
                       TVeyMicroBlogFriendInfoArray& Friends, TJovExecResultRec& Result) override;
    int32_t GetUserGroupCount(int32_t AccountId, uint8_t Kind) override;
    bool GetUserPicture(int32_t FriendId, QByteArray& Picture) override;
    bool SetFollowerCount(int32_t AccountId, int32_t Count) override;
    void PurgeStatuses(int32_t AccountId, TJovExecResultRec& Result) override;
};

class TFbConnection;

// Writes a post and its users in the caller's transaction; the author's
// known-user row is made when missing (NewAuthor then true).
void WriteMicroBlogPost(TFbConnection& c, TVeyMicroBlogPostRec& post, bool& newAuthor);
// Whether the account already stores a post of this server id.
[[nodiscard]] bool MicroBlogPostExists(TFbConnection& c, int32_t accountId,
                                       const QString& serverId);

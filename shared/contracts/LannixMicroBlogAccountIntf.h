#pragma once

// The micro-blog account domain of the database task layer: accounts, the
// users they meet, their posts and the newest status of each timeline.

#include "JovNoteRecords.h"
#include "LannixIntf.h"

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixMicroBlogAccount : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{DD766B3B-B46C-4299-8362-D6DC10531ED3}");

    // Fills Account from the stored account; an unknown id leaves it empty
    // and succeeds.
    virtual void ReadAccount(int32_t AccountId, TVeyMicroBlogAccountRec& Account,
                             TJovExecResultRec& Result) = 0;
    // Stores a post of an existing note; its users are added to the known
    // users when they are new. A post already stored for the account fails
    // the result. Quiet and Flag are the caller's and change nothing here.
    virtual void AddPost(TVeyMicroBlogPostRec& Post, bool Quiet, uint8_t Flag,
                         TJovExecResultRec& Result) = 0;
    virtual void FindFriend(int32_t AccountId, const QString& Key,
                            TVeyMicroBlogFriendInfoRec& Friend, uint8_t KeyKind) = 0;
    // The newest status of a timeline: category 1 friends, 2 own, 3 replies,
    // 4 direct messages; empty for any other.
    virtual void GetLatestStatus(int32_t AccountId, uint8_t Category, QString& LatestId,
                                 TDateTime& LatestTime) = 0;
    virtual void SetLatestStatus(int32_t AccountId, uint8_t Category, const QString& LatestId,
                                 TDateTime LatestTime, TJovExecResultRec& Result) = 0;

    // Forgets the newest status of a timeline (Category as above), so that
    // the next backup of it starts from the beginning. Reserved is 0 and Data
    // nil: both are kept for callers that pass them.
    virtual void OperationA(int32_t AccountId, int32_t Reserved, TJovExecResultRec& Result,
                            int32_t Category, void* Data) {
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("The micro-blog accounts are not available.");
    }

    // Every stored account in id order, with its secrets deciphered and
    // without its pictures.
    virtual void ReadAccounts(TVeyMicroBlogAccountArray& Accounts, TJovExecResultRec& Result) = 0;
    // Inserts an account of id 0 (its new id is written back) or updates
    // the stored one. Password, tokens and the own app secret are stored
    // enciphered with the pass key only.
    virtual void SaveAccount(TVeyMicroBlogAccountRec& Account, TJovExecResultRec& Result) = 0;
    // Deletes the account with its friends and posts; an unknown id fails.
    virtual void DeleteAccount(int32_t AccountId, TJovExecResultRec& Result) = 0;

    // Focuses the account on a user for the kinds whose bits Kinds sets
    // (bits 1 to 3, one a kind; 14 all three), added to the kinds already
    // focused; a set without any of them fails. The user is found by UserId on
    // the account's service and becomes a known user when new, with its
    // picture; a known user without a picture takes the one given. Answers
    // the known user's id (0 and Result filled on failure) and, when Friend
    // carries no picture, writes the stored one into it.
    virtual int32_t AddFocusFriend(int32_t AccountId, TVeyMicroBlogPostUserRec& Friend,
                                   uint8_t Kinds, TJovExecResultRec& Result) = 0;

    // Every focus of every account, with the user's picture; FocusKinds has
    // the bits of AddFocusFriend.
    virtual void GetFocusFriends(TVeyMicroBlogFriendInfoArray& Friends,
                                 TJovExecResultRec& Result) = 0;
    // Removes the focus of the account on a known user; false when there was
    // none.
    virtual bool RemoveFocusFriend(int32_t AccountId, int32_t FriendId) = 0;
    // Stores the user as a friend (Kind 1: followed by the account) or a
    // follower (2) of the account, with its profile; answers the known
    // user's id, 0 on failure.
    virtual int32_t SaveFriend(int32_t AccountId, TVeyMicroBlogPostUserRec& Friend,
                               uint8_t Kind) = 0;
    // Stores the user of the account's service as a known user with its
    // profile and picture, whatever its relation; its id, 0 on failure.
    virtual int32_t SaveUser(int32_t AccountId, TVeyMicroBlogPostUserRec& User) = 0;
    // False when the account has no such friend or follower.
    virtual bool DeleteFriend(int32_t AccountId, const QString& UserId) = 0;
    // Count friends (Kind 1) or followers (2) of the account from Offset on,
    // by name; Count 0 is 20.
    virtual void LoadFriends(int32_t AccountId, uint8_t Kind, int32_t Offset, int32_t Count,
                             TVeyMicroBlogFriendInfoArray& Friends, TJovExecResultRec& Result) = 0;
    // The account's friends and followers whose user name or display name
    // contains the text, case ignored; Wide looks in their location and
    // self-description too.
    virtual void SearchFriends(int32_t AccountId, const QString& Text, bool Wide,
                               TVeyMicroBlogFriendInfoArray& Friends,
                               TJovExecResultRec& Result) = 0;
    [[nodiscard]] virtual int32_t GetUserGroupCount(int32_t AccountId, uint8_t Kind) = 0;
    // The stored picture of a known user; false when it has none.
    virtual bool GetUserPicture(int32_t FriendId, QByteArray& Picture) = 0;
    virtual bool SetFollowerCount(int32_t AccountId, int32_t Count) = 0;
    // Deletes every stored message of the account with its note; the other
    // accounts' messages stay.
    virtual void PurgeStatuses(int32_t AccountId, TJovExecResultRec& Result) = 0;

protected:
    ~ILannixMicroBlogAccount() = default;
};

#pragma once

// The user's micro-blog accounts and the services they live on, as data
// sets for the account windows. Accounts are read and written through the
// database task layer; the services come from whoever knows them (the
// network task manager), so the list is empty until they are given.

#include "DataSet.h"
#include "JovNoteRecords.h"
#include "KibDataType.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

// A status to delete as the task manager takes it: the caller's four bytes
// and the account with its credentials.
struct TKibMicroBlogStatusDeletionRec {
    QString StatusId;
    uint8_t PostType = 0;
    uint8_t OwnMessage = 0;
    uint8_t FromMessageList = 0;
    uint8_t ArchiveOnly = 0;
    TVeyMicroBlogAccountRec Account;
};

class TdmMicroBlogAccount {
public:
    TdmMicroBlogAccount();
    ~TdmMicroBlogAccount();
    TdmMicroBlogAccount(const TdmMicroBlogAccount&) = delete;
    TdmMicroBlogAccount& operator=(const TdmMicroBlogAccount&) = delete;

    // What the module asks of the areas above it, set by the program.
    struct THooks {
        std::function<void(TVeyMicroBlogServerInfoArray&)> GetSupportedServices;
        std::function<void(int32_t accountId)> RemoveAutoUpdate;
        // The friends' wizards: false while they are not there.
        std::function<bool(bool follow, int32_t accountId, const QString& userId)> RunFollowWizard;
        std::function<bool(int32_t accountId, bool flag)> RunBackupWizard;
        std::function<void(const QList<TKibMicroBlogStatusDeletionRec>&)> DeleteStatuses;
    } Hooks;

    // Once after the store opened: the services (only while none are known)
    // and the stored accounts.
    void Initialise();
    // Reads the accounts again; false (and the text) when the layer failed.
    bool Reload(QString* error = nullptr);
    // Replaces the services by these, each through AddServiceProvider.
    void SetServiceProviders(const TVeyMicroBlogServerInfoArray& providers);
    void AddServiceProvider(const TVeyMicroBlogServerInfoRec& provider);

    [[nodiscard]] TClientDataSet& cdsMicroBlogAccount() { return accounts_; }
    [[nodiscard]] TClientDataSet& cdsServiceProvider() { return providers_; }

    bool FindAccountByName(const QString& name, int32_t& id);
    bool FindAccountByUserName(const QString& userName, int32_t hostId);
    // False for an unknown id. With the flag the service record is filled.
    bool GetAccount(int32_t accountId, bool withProvider, TVeyMicroBlogAccountRec& account,
                    TVeyMicroBlogServerInfoRec* provider = nullptr);

    // Look-ups; a miss gives the empty value (icon: 13, the generic one).
    bool GetAccountCredentials(int32_t accountId, QString& accountUserId, QString& username,
                               QString& displayName, QString& password);
    [[nodiscard]] QString GetAccountName(int32_t accountId);
    [[nodiscard]] int32_t GetFollowerCount(int32_t accountId);
    [[nodiscard]] int32_t GetHostId(int32_t accountId);
    [[nodiscard]] bool HasAccounts();
    bool GetAccountServiceProvider(int32_t accountId, TVeyMicroBlogServerInfoRec& provider);
    [[nodiscard]] uint8_t GetReplyNameType(int32_t providerId);
    [[nodiscard]] uint8_t GetAccountReplyNameType(int32_t accountId);
    // SupportRetweetAPI, SupportCommentOnRetweet (twice), SenderInOriginalRetweet,
    // SupportRetweetOwnMessage.
    struct TRetweetSupport {
        bool Flags[5] = {false, false, false, false, false};
    };
    [[nodiscard]] TRetweetSupport GetRetweetSupport(int32_t providerId);
    [[nodiscard]] TRetweetSupport GetAccountRetweetSupport(int32_t accountId);
    [[nodiscard]] int32_t GetProviderIconIndex(int32_t providerId);
    static constexpr int32_t kGenericServiceIcon = 13;

    [[nodiscard]] int32_t GetFocusedAccountId();
    [[nodiscard]] QString GetFocusedAccountName();
    [[nodiscard]] int32_t GetFocusedProviderId();
    [[nodiscard]] QString GetFocusedProviderName();
    bool GetFocusedServiceProvider(TVeyMicroBlogServerInfoRec& provider);
    void FirstServiceProvider();
    bool LocateServiceProvider(int32_t providerId);
    bool GetServiceProvider(int32_t providerId, TVeyMicroBlogServerInfoRec& provider);
    void GetOfficialAccountName(int32_t hostId, QString& name);

    // Stores the account (a new one receives its id) and updates the data
    // sets and the micro-blog lists; false with the layer's text, or when
    // another account holds the name (the store's key).
    bool SaveAccount(TVeyMicroBlogAccountRec& account, QString& error);
    bool RemoveFocusedAccount(QString& error);
    // Deletes the account in the store; a refusal changes nothing here.
    bool DeleteAccount(int32_t accountId, QString& error);
    // Whether an account other than the given one is stored under the name.
    [[nodiscard]] bool NameHeldByAnother(const QString& name, int32_t accountId);
    // Inserts or updates the row; an existing account keeps its HostId and
    // AccountUserId.
    void UpdateAccountRow(const TVeyMicroBlogAccountRec& account);
    void RemoveAccountRow(int32_t accountId);
    bool SetFollowerCount(int32_t accountId, int32_t count);
    std::function<void(int32_t accountId, int32_t count)> OnFollowerCountChanged;
    // Hands the status of a stored account on to be deleted; false for an
    // unknown account or without the task manager.
    bool DeleteStatuses(const QString& statusId, uint8_t postType, int32_t accountId,
                        uint8_t ownMessage, uint8_t fromMessageList, uint8_t archiveOnly);
    bool FollowFriend(int32_t accountId, bool follow);
    bool RunBackupWizard(int32_t accountId, bool flag);
    // Stores the user as a friend or follower (kind 1 or 2); a picture it
    // carries reaches the list module's icons through the picture queue.
    int32_t SaveFriend(int32_t accountId, TVeyMicroBlogPostUserRec& user, uint8_t kind);
    // Stores a user met through the account, its picture queued likewise.
    int32_t SaveUser(int32_t accountId, TVeyMicroBlogPostUserRec& user);
    bool DeleteFriend(int32_t accountId, const QString& userId);
    // The stored picture of a user of the account's service; empty when none.
    [[nodiscard]] QByteArray GetUserPicture(int32_t accountId, const QString& userId);
    bool SetFocusFriend(int32_t accountId, int32_t friendId);
    [[nodiscard]] bool UserGroupCountChanged(int32_t accountId, uint8_t kind, int32_t count);
    // Registers each friend of the controller as a focused friend of its
    // account for every kind of message and adds the stored ones to the
    // focused-friend list, with the stored picture where the item has none.
    // With the flag the kinds are registered one by one. A friend the store
    // refuses is left out. An item's fields: Value1 the stored friend's id
    // (written on success), Value2 the account id, Text1 the user id on the
    // service, Text2 the screen name, Text3 the display name, Text4 the
    // permalink, Value3 the image index, Flag1 the friend flag (friend type
    // 1, else 2), Flag2 the kind bits (kAllFocusKinds).
    // The store's ids of the people stored (none when nothing was).
    QList<int32_t> AddFocusFriends(const TVeyMicroBlogFocusFriendDataController& friends,
                                   bool flag);
    static constexpr uint8_t kAllFocusKinds = 14;  // kinds 1, 2 and 3

    // After a stored account (message 3365 of the main window).
    std::function<void(int32_t accountId)> OnAccountSaved;

private:
    void WriteRow(const TVeyMicroBlogAccountRec& account);
    template <typename T, typename F>
    T WithAccount(int32_t accountId, T miss, F&& read);
    void ReadProvider(TVeyMicroBlogServerInfoRec& provider);

    std::recursive_mutex accountLock_;
    std::recursive_mutex providerLock_;
    TClientDataSet accounts_;
    TClientDataSet providers_;
    TClientDataSet lookup_;  // searches without moving the grids' cursor
    TVeyMicroBlogServerInfoArray providerList_;
    TVeyMicroBlogAccountArray stored_;
};

[[nodiscard]] TdmMicroBlogAccount* dmMicroBlogAccount();
void SetdmMicroBlogAccount(std::unique_ptr<TdmMicroBlogAccount> module);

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

class TdmMicroBlogAccount {
public:
    TdmMicroBlogAccount();
    ~TdmMicroBlogAccount();
    TdmMicroBlogAccount(const TdmMicroBlogAccount&) = delete;
    TdmMicroBlogAccount& operator=(const TdmMicroBlogAccount&) = delete;

    // Reads the accounts again; false (and the text) when the layer failed.
    bool Reload(QString* error = nullptr);
    void SetServiceProviders(const TVeyMicroBlogServerInfoArray& providers);

    [[nodiscard]] TClientDataSet& cdsMicroBlogAccount() { return accounts_; }
    [[nodiscard]] TClientDataSet& cdsServiceProvider() { return providers_; }

    bool FindAccountByName(const QString& name, int32_t& id);
    bool FindAccountByUserName(const QString& userName, int32_t hostId);
    // False for an unknown id. With the flag the service record is filled.
    bool GetAccount(int32_t accountId, bool withProvider, TVeyMicroBlogAccountRec& account,
                    TVeyMicroBlogServerInfoRec* provider = nullptr);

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
    // sets and the micro-blog lists; false with the layer's text.
    bool SaveAccount(TVeyMicroBlogAccountRec& account, QString& error);
    bool RemoveFocusedAccount(QString& error);
    // Registers each friend of the controller as a focused friend of its
    // account for every kind of message and adds the stored ones to the
    // focused-friend list, with the stored picture where the item has none.
    // With the flag the kinds are registered one by one. A friend the store
    // refuses is left out. An item's fields: Value1 the stored friend's id
    // (written on success), Value2 the account id, Text1 the user id on the
    // service, Text2 the screen name, Text3 the display name, Text4 the
    // permalink, Value3 the image index, Flag1 the friend flag (friend type
    // 1, else 2), Flag2 the kind bits (kAllFocusKinds).
    void AddFocusFriends(const TVeyMicroBlogFocusFriendDataController& friends, bool flag);
    static constexpr uint8_t kAllFocusKinds = 14;  // kinds 1, 2 and 3

    // After a stored account (message 3365 of the main window).
    std::function<void(int32_t accountId)> OnAccountSaved;

private:
    void WriteRow(const TVeyMicroBlogAccountRec& account);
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

#include "KibDataMicroBlogAccount.h"

#include "KibDataMicroBlogList.h"
#include "LannixMicroBlogAccountIntf.h"

#include "CoreLog.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QBuffer>
#include <algorithm>

namespace {

std::unique_ptr<TdmMicroBlogAccount>& Instance() {
    static std::unique_ptr<TdmMicroBlogAccount> module;
    return module;
}

IPtr<ILannixMicroBlogAccount> AccountDomain() {
    IPtr<ILannixMicroBlogAccount> domain;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetMicroBlogAccount(domain.put());
    return domain;
}

QString ResultText(const TJovExecResultRec& result, const QString& fallback) {
    return result.Error.ErrorMessage.isEmpty() ? fallback : result.Error.ErrorMessage;
}

void Set(TClientDataSet& ds, const char* field, const QVariant& value) {
    ds.SetFieldValue(QString::fromLatin1(field), value);
}

QVariant Get(TClientDataSet& ds, const char* field) {
    return ds.FieldValue(QString::fromLatin1(field));
}

}  // namespace

TdmMicroBlogAccount* dmMicroBlogAccount() {
    return Instance().get();
}

void SetdmMicroBlogAccount(std::unique_ptr<TdmMicroBlogAccount> module) {
    Instance() = std::move(module);
}

TdmMicroBlogAccount::TdmMicroBlogAccount()
    : accounts_(QStringLiteral("cdsMicroBlogAccount")),
      providers_(QStringLiteral("cdsServiceProvider")) {
    accounts_.AddField(QStringLiteral("AccountId"), TFieldType::Integer);
    accounts_.AddField(QStringLiteral("AccountName"), TFieldType::String, 50);
    accounts_.AddField(QStringLiteral("HostId"), TFieldType::Integer);
    accounts_.AddField(QStringLiteral("Username"), TFieldType::String, 100);
    accounts_.AddField(QStringLiteral("DisplayName"), TFieldType::String, 50);
    accounts_.AddField(QStringLiteral("Homepage"), TFieldType::String);
    accounts_.CreateDataSet();
    lookup_.CloneCursor(accounts_, true);
    providers_.AddField(QStringLiteral("ProviderId"), TFieldType::Integer);
    providers_.AddField(QStringLiteral("ProviderName"), TFieldType::String, 100);
    providers_.AddField(QStringLiteral("ProviderURL"), TFieldType::String);
    providers_.AddField(QStringLiteral("ProviderRegisterURL"), TFieldType::String);
    providers_.AddField(QStringLiteral("Register"), TFieldType::String, 20);
    providers_.CreateDataSet();
}

TdmMicroBlogAccount::~TdmMicroBlogAccount() = default;

bool TdmMicroBlogAccount::Reload(QString* error) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    TVeyMicroBlogAccountArray read;
    TJovExecResultRec result;
    if (domain)
        domain->ReadAccounts(read, result);
    if (!domain || result.Result != 0) {
        if (error)
            *error = ResultText(result, QStringLiteral("The micro-blog accounts cannot be read."));
        return false;
    }
    {
        const std::lock_guard lock(accountLock_);
        stored_ = read;
        const TKibControlsOff off(accounts_);
        accounts_.EmptyDataSet();
        for (const TVeyMicroBlogAccountRec& account : stored_)
            WriteRow(account);
        accounts_.First();
    }
    if (dmMicroBlogList())
        dmMicroBlogList()->LoadAccounts(read);
    return true;
}

void TdmMicroBlogAccount::WriteRow(const TVeyMicroBlogAccountRec& account) {
    if (lookup_.Locate(QStringLiteral("AccountId"), account.AccountId))
        lookup_.Edit();
    else
        lookup_.Append();
    Set(lookup_, "AccountId", account.AccountId);
    Set(lookup_, "AccountName", account.AccountName);
    Set(lookup_, "HostId", account.ServiceProvider);
    Set(lookup_, "Username", account.Username);
    Set(lookup_, "DisplayName", account.DisplayName);
    Set(lookup_, "Homepage", account.Homepage);
    lookup_.Post();
}

void TdmMicroBlogAccount::SetServiceProviders(const TVeyMicroBlogServerInfoArray& providers) {
    const std::lock_guard lock(providerLock_);
    providerList_ = providers;
    const TKibControlsOff off(providers_);
    providers_.EmptyDataSet();
    for (const TVeyMicroBlogServerInfoRec& p : providers) {
        providers_.Append();
        Set(providers_, "ProviderId", p.ProviderId);
        Set(providers_, "ProviderName", p.Name);
        Set(providers_, "ProviderURL", p.ProviderURL);
        Set(providers_, "ProviderRegisterURL", p.ProviderRegisterURL);
        Set(providers_, "Register",
            p.ProviderRegisterURL.isEmpty() ? QString() : QStringLiteral("Register"));
        providers_.Post();
    }
    providers_.First();
}

bool TdmMicroBlogAccount::FindAccountByName(const QString& name, int32_t& id) {
    const std::lock_guard lock(accountLock_);
    id = 0;
    if (!lookup_.Locate(QStringLiteral("AccountName"), name, {true, false}))
        return false;
    id = Get(lookup_, "AccountId").toInt();
    return true;
}

bool TdmMicroBlogAccount::FindAccountByUserName(const QString& userName, int32_t hostId) {
    const std::lock_guard lock(accountLock_);
    return lookup_.Locate(QStringLiteral("Username;HostId"), QVariantList{userName, hostId},
                          {true, false});
}

bool TdmMicroBlogAccount::GetAccount(int32_t accountId, bool withProvider,
                                     TVeyMicroBlogAccountRec& account,
                                     TVeyMicroBlogServerInfoRec* provider) {
    {
        const std::lock_guard lock(accountLock_);
        const auto found = std::find_if(
            stored_.cbegin(), stored_.cend(),
            [accountId](const TVeyMicroBlogAccountRec& a) { return a.AccountId == accountId; });
        if (found == stored_.cend())
            return false;
        account = *found;
    }
    // The pictures are read only where they are shown.
    if (withProvider && provider)
        (void)GetServiceProvider(account.ServiceProvider, *provider);
    return true;
}

int32_t TdmMicroBlogAccount::GetFocusedAccountId() {
    const std::lock_guard lock(accountLock_);
    return accounts_.IsEmpty() ? 0 : Get(accounts_, "AccountId").toInt();
}

QString TdmMicroBlogAccount::GetFocusedAccountName() {
    const std::lock_guard lock(accountLock_);
    return accounts_.IsEmpty() ? QString() : Get(accounts_, "AccountName").toString();
}

int32_t TdmMicroBlogAccount::GetFocusedProviderId() {
    const std::lock_guard lock(providerLock_);
    return providers_.IsEmpty() ? 0 : Get(providers_, "ProviderId").toInt();
}

QString TdmMicroBlogAccount::GetFocusedProviderName() {
    const std::lock_guard lock(providerLock_);
    return providers_.IsEmpty() ? QString() : Get(providers_, "ProviderName").toString();
}

bool TdmMicroBlogAccount::GetFocusedServiceProvider(TVeyMicroBlogServerInfoRec& provider) {
    const int32_t id = GetFocusedProviderId();
    return id != 0 && GetServiceProvider(id, provider);
}

void TdmMicroBlogAccount::FirstServiceProvider() {
    const std::lock_guard lock(providerLock_);
    providers_.First();
}

bool TdmMicroBlogAccount::LocateServiceProvider(int32_t providerId) {
    const std::lock_guard lock(providerLock_);
    return providers_.Locate(QStringLiteral("ProviderId"), providerId);
}

bool TdmMicroBlogAccount::GetServiceProvider(int32_t providerId,
                                             TVeyMicroBlogServerInfoRec& provider) {
    const std::lock_guard lock(providerLock_);
    for (const TVeyMicroBlogServerInfoRec& p : providerList_) {
        if (p.ProviderId == providerId) {
            provider = p;
            return true;
        }
    }
    provider = TVeyMicroBlogServerInfoRec{};
    return false;
}

void TdmMicroBlogAccount::GetOfficialAccountName(int32_t hostId, QString& name) {
    TVeyMicroBlogServerInfoRec provider;
    name = GetServiceProvider(hostId, provider) ? provider.OfficialScreenName : QString();
}

bool TdmMicroBlogAccount::SaveAccount(TVeyMicroBlogAccountRec& account, QString& error) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    if (!domain) {
        error = QStringLiteral("The micro-blog accounts cannot be stored.");
        return false;
    }
    TJovExecResultRec result;
    TVeyMicroBlogAccountRec saved = account;
    domain->SaveAccount(saved, result);
    if (result.Result != 0) {
        error = ResultText(result, QStringLiteral("The micro-blog account cannot be stored."));
        return false;
    }
    account.AccountId = saved.AccountId;
    {
        const std::lock_guard lock(accountLock_);
        TVeyMicroBlogAccountRec kept = saved;
        kept.Picture.clear();
        kept.Picture16.clear();
        auto found = std::find_if(
            stored_.begin(), stored_.end(),
            [&](const TVeyMicroBlogAccountRec& a) { return a.AccountId == saved.AccountId; });
        if (found == stored_.end())
            stored_.append(kept);
        else
            *found = kept;
        WriteRow(saved);
    }
    if (dmMicroBlogList())
        dmMicroBlogList()->AddOrUpdateAccount(saved);
    if (OnAccountSaved)
        OnAccountSaved(saved.AccountId);
    return true;
}

bool TdmMicroBlogAccount::RemoveFocusedAccount(QString& error) {
    const int32_t id = GetFocusedAccountId();
    if (id == 0)
        return false;
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    TJovExecResultRec result;
    if (domain)
        domain->DeleteAccount(id, result);
    if (!domain || result.Result != 0) {
        error = ResultText(result, QStringLiteral("The micro-blog account cannot be removed."));
        return false;
    }
    {
        const std::lock_guard lock(accountLock_);
        stored_.removeIf([id](const TVeyMicroBlogAccountRec& a) { return a.AccountId == id; });
        if (accounts_.Locate(QStringLiteral("AccountId"), id))
            accounts_.Delete();
    }
    if (dmMicroBlogList())
        dmMicroBlogList()->RemoveAccount(id);
    return true;
}

void TdmMicroBlogAccount::AddFocusFriends(const TVeyMicroBlogFocusFriendDataController& friends,
                                          bool flag) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    if (!domain)
        return;
    TVeyMicroBlogFocusFriendInfoArray stored;
    for (TVeyMicroBlogFocusFriendInfoRec item : friends.FocusFriends) {
        item.Value3 = -1;
        item.Flag2 = kAllFocusKinds;
        TVeyMicroBlogPostUserRec user;
        user.UserId = item.Text1;
        user.UserName = item.Text2;
        user.DisplayName = item.Text3;
        if (item.Avatar && item.Avatar->GetStream())
            user.Picture = item.Avatar->GetStream()->data();
        TJovExecResultRec result;
        int32_t id = 0;
        if (flag) {
            for (uint8_t kind = 1; kind <= 3 && result.Result == 0; ++kind)
                id = domain->AddFocusFriend(item.Value2, user, static_cast<uint8_t>(1u << kind),
                                            result);
        } else {
            id = domain->AddFocusFriend(item.Value2, user, kAllFocusKinds, result);
        }
        if (result.Result != 0 || id <= 0) {
            qCWarning(lcCore) << "focus friend" << item.Text1 << "of account" << item.Value2
                              << "not stored:" << result.Error.ErrorMessage;
            continue;
        }
        item.Value1 = id;
        if (!item.Avatar && !user.Picture.isEmpty()) {
            QBuffer picture(&user.Picture);
            picture.open(QIODevice::ReadOnly);
            item.Avatar = TKibMemoryStream::CopyOf(picture);
        }
        stored.append(std::move(item));
    }
    if (dmMicroBlogList())
        dmMicroBlogList()->MergeFocusFriends(stored);
}

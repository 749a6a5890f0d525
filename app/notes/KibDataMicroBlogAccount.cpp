#include "KibDataMicroBlogAccount.h"

#include "KibDataMicroBlogList.h"
#include "LannixMicroBlogAccountIntf.h"

#include "CoreLog.h"
#include "KibDataImages.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibWaitCursor.h"
#include "dmApplicationMain.h"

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

// The retweet set's members that have a column, with their bit.
const char* const kRetweetColumns[] = {"SupportRetweetAPI", "SupportCommentOnRetweet",
                                       "SenderInOriginalRetweet", "SupportRetweetOwnMessage"};
constexpr uint8_t kRetweetBits[] = {0, 1, 5, 6};
const char* const kParamColumns[] = {"FormatParamUsername", "FormatParamDisplayname",
                                     "FormatParamMessage", "FormatParamComment"};

bool Has(uint8_t set, int member) {
    return (set & (1u << member)) != 0;
}

// Default content 0, 1 or 2 is member 2, 3 or 4 of the retweet set.
int DefaultRetweetContent(uint8_t set) {
    for (int n = 0; n < 3; ++n)
        if (Has(set, 2 + n))
            return n;
    return 2;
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
    accounts_.AddField(QStringLiteral("Password"), TFieldType::String);
    accounts_.AddField(QStringLiteral("Token"), TFieldType::String);
    accounts_.AddField(QStringLiteral("TokenSecret"), TFieldType::String);
    accounts_.AddField(QStringLiteral("AccountUserId"), TFieldType::String);
    accounts_.AddField(QStringLiteral("FollowerCount"), TFieldType::Integer);
    accounts_.AddField(QStringLiteral("AppKey"), TFieldType::String);
    accounts_.AddField(QStringLiteral("PrivateKey"), TFieldType::String);
    accounts_.CreateDataSet();
    accounts_.SetIndexFieldNames(QStringLiteral("AccountName"));
    lookup_.CloneCursor(accounts_, true);
    providers_.AddField(QStringLiteral("ProviderId"), TFieldType::Integer);
    providers_.AddField(QStringLiteral("ProviderName"), TFieldType::String, 100);
    providers_.AddField(QStringLiteral("ProviderURL"), TFieldType::String);
    providers_.AddField(QStringLiteral("ProviderRegisterURL"), TFieldType::String);
    providers_.AddField(QStringLiteral("Register"), TFieldType::String, 20);
    providers_.AddField(QStringLiteral("ProviderURLPattern"), TFieldType::String);
    for (const char* name : {"ReplyNameType", "ProviderIconIndex", "AutheticationType"})
        providers_.AddField(QString::fromLatin1(name), TFieldType::Integer);
    for (const char* name : kRetweetColumns)
        providers_.AddField(QString::fromLatin1(name), TFieldType::Boolean);
    providers_.AddField(QStringLiteral("PMRecipient"), TFieldType::Integer);
    providers_.AddField(QStringLiteral("DefaultRetweetContent"), TFieldType::Integer);
    providers_.AddField(QStringLiteral("DefaultRetweetContentFormat"), TFieldType::String);
    for (const char* name : kParamColumns)
        providers_.AddField(QStringLiteral("Retweet") + QLatin1String(name), TFieldType::Boolean);
    providers_.AddField(QStringLiteral("SupportReplyToUser"), TFieldType::Boolean);
    providers_.AddField(QStringLiteral("SupportReplyToStatus"), TFieldType::Boolean);
    providers_.AddField(QStringLiteral("DefaultReplyContentFormat"), TFieldType::String);
    for (const char* name : kParamColumns)
        providers_.AddField(QStringLiteral("Reply") + QLatin1String(name), TFieldType::Boolean);
    providers_.AddField(QStringLiteral("SupportImage"), TFieldType::Boolean);
    providers_.AddField(QStringLiteral("ContentMaxLength"), TFieldType::Integer);
    providers_.AddField(QStringLiteral("LengthCountType"), TFieldType::Integer);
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
    const TKibControlsOff off(lookup_);
    if (lookup_.Locate(QStringLiteral("AccountId"), account.AccountId)) {
        lookup_.Edit();
    } else {
        lookup_.Append();
        Set(lookup_, "AccountId", account.AccountId);
        Set(lookup_, "HostId", account.ServiceProvider);
        Set(lookup_, "AccountUserId", account.AccountUserId);
    }
    Set(lookup_, "AccountName", account.AccountName);
    Set(lookup_, "Username", account.Username);
    Set(lookup_, "DisplayName", account.DisplayName);
    Set(lookup_, "Password", account.Password);
    Set(lookup_, "Token", account.Token);
    Set(lookup_, "TokenSecret", account.TokenSecret);
    Set(lookup_, "Homepage", account.Homepage);
    Set(lookup_, "FollowerCount", account.FollowerCount);
    Set(lookup_, "AppKey", account.AppKey);
    Set(lookup_, "PrivateKey", account.PrivateKey);
    lookup_.Post();
}

void TdmMicroBlogAccount::UpdateAccountRow(const TVeyMicroBlogAccountRec& account) {
    const std::lock_guard lock(accountLock_);
    TVeyMicroBlogAccountRec kept = account;
    kept.Picture.clear();
    kept.Picture16.clear();
    auto found = std::find_if(
        stored_.begin(), stored_.end(),
        [&](const TVeyMicroBlogAccountRec& a) { return a.AccountId == account.AccountId; });
    if (found == stored_.end()) {
        stored_.append(kept);
    } else {
        kept.ServiceProvider = found->ServiceProvider;
        kept.AccountUserId = found->AccountUserId;
        *found = kept;
    }
    WriteRow(kept);
}

void TdmMicroBlogAccount::RemoveAccountRow(int32_t accountId) {
    const std::lock_guard lock(accountLock_);
    stored_.removeIf(
        [accountId](const TVeyMicroBlogAccountRec& a) { return a.AccountId == accountId; });
    const TKibControlsOff off(lookup_);
    if (lookup_.Locate(QStringLiteral("AccountId"), accountId))
        lookup_.Delete();
}

void TdmMicroBlogAccount::SetServiceProviders(const TVeyMicroBlogServerInfoArray& providers) {
    {
        const std::lock_guard lock(providerLock_);
        providerList_.clear();
        const TKibControlsOff off(providers_);
        providers_.EmptyDataSet();
    }
    for (const TVeyMicroBlogServerInfoRec& p : providers)
        AddServiceProvider(p);
    const std::lock_guard lock(providerLock_);
    providers_.First();
}

void TdmMicroBlogAccount::AddServiceProvider(const TVeyMicroBlogServerInfoRec& p) {
    int32_t icon = kGenericServiceIcon;
    if (p.Icon && dmImages()) {
        QBuffer copy;
        copy.setData(p.Icon->data());
        copy.open(QIODevice::ReadOnly);
        const int added = dmImages()->AddPngStreamTo16(&copy, -1);
        if (added >= 0)
            icon = added;
    }
    const TVeyMicroBlogServerAdditionalInfoRec& info = p.AdditionalInfo;
    {
        const std::lock_guard lock(providerLock_);
        TVeyMicroBlogServerInfoRec kept = p;
        kept.IconIndex = icon;
        providerList_.append(kept);
        const TKibControlsOff off(providers_);
        providers_.Append();
        Set(providers_, "ProviderId", p.ProviderId);
        Set(providers_, "ProviderName", p.Name);
        Set(providers_, "ProviderURL", p.ProviderURL);
        Set(providers_, "ProviderURLPattern", p.ProviderURLPattern);
        Set(providers_, "ProviderRegisterURL", p.ProviderRegisterURL);
        Set(providers_, "Register", QStringLiteral("Sign Up"));
        Set(providers_, "ReplyNameType", info.ReplyNameType);
        Set(providers_, "AutheticationType", info.AutheticationType);
        Set(providers_, "PMRecipient", info.PMRecipient);
        Set(providers_, "ProviderIconIndex", icon);
        for (int i = 0; i < 4; ++i)
            Set(providers_, kRetweetColumns[i], Has(info.RetweetRule.Flags, kRetweetBits[i]));
        Set(providers_, "DefaultRetweetContent", DefaultRetweetContent(info.RetweetRule.Flags));
        Set(providers_, "DefaultRetweetContentFormat",
            info.RetweetRule.DefaultRetweetContentFormat);
        for (int i = 0; i < 4; ++i) {
            providers_.SetFieldValue(QStringLiteral("Retweet") + QLatin1String(kParamColumns[i]),
                                     Has(info.RetweetRule.Params, i));
            providers_.SetFieldValue(QStringLiteral("Reply") + QLatin1String(kParamColumns[i]),
                                     Has(info.ReplyRule.Params, i));
        }
        Set(providers_, "SupportReplyToUser", Has(info.ReplyRule.Flags, 0));
        Set(providers_, "SupportReplyToStatus", Has(info.ReplyRule.Flags, 1));
        Set(providers_, "DefaultReplyContentFormat", info.ReplyRule.DefaultReplyContentFormat);
        Set(providers_, "SupportImage", info.SupportImage);
        Set(providers_, "ContentMaxLength", info.ContentMaxLength);
        Set(providers_, "LengthCountType", info.LengthCountType);
        providers_.Post();
    }
    if (dmApplicationMain())
        dmApplicationMain()->AddMicroBlogProviderImage(p.ProviderId, icon);
}

void TdmMicroBlogAccount::Initialise() {
    bool empty = false;
    {
        const std::lock_guard lock(providerLock_);
        empty = providerList_.isEmpty();
    }
    if (empty && Hooks.GetSupportedServices) {
        TKibMicroBlogServiceProviderController services;
        Hooks.GetSupportedServices(services.Providers);
        for (const TVeyMicroBlogServerInfoRec& p : services.Providers)
            AddServiceProvider(p);
    }
    QString error;
    if (!Reload(&error))
        qCWarning(lcCore) << "micro-blog accounts not read:" << error;
}

template <typename T, typename F>
T TdmMicroBlogAccount::WithAccount(int32_t accountId, T miss, F&& read) {
    const std::lock_guard lock(accountLock_);
    for (const TVeyMicroBlogAccountRec& a : stored_)
        if (a.AccountId == accountId)
            return read(a);
    return miss;
}

bool TdmMicroBlogAccount::GetAccountCredentials(int32_t accountId, QString& accountUserId,
                                                QString& username, QString& displayName,
                                                QString& password) {
    return WithAccount(accountId, false, [&](const TVeyMicroBlogAccountRec& a) {
        accountUserId = a.AccountUserId;
        username = a.Username;
        displayName = a.DisplayName;
        password = a.Password;
        return true;
    });
}

QString TdmMicroBlogAccount::GetAccountName(int32_t accountId) {
    return WithAccount(accountId, QString(),
                       [](const TVeyMicroBlogAccountRec& a) { return a.AccountName; });
}

int32_t TdmMicroBlogAccount::GetFollowerCount(int32_t accountId) {
    return WithAccount(accountId, 0,
                       [](const TVeyMicroBlogAccountRec& a) { return a.FollowerCount; });
}

int32_t TdmMicroBlogAccount::GetHostId(int32_t accountId) {
    return WithAccount(accountId, 0,
                       [](const TVeyMicroBlogAccountRec& a) { return a.ServiceProvider; });
}

bool TdmMicroBlogAccount::HasAccounts() {
    const std::lock_guard lock(accountLock_);
    return !stored_.isEmpty();
}

bool TdmMicroBlogAccount::GetAccountServiceProvider(int32_t accountId,
                                                    TVeyMicroBlogServerInfoRec& provider) {
    const int32_t host = GetHostId(accountId);
    TVeyMicroBlogServerInfoRec found;
    if (!GetServiceProvider(host, found))
        return false;
    provider = found;
    return true;
}

uint8_t TdmMicroBlogAccount::GetReplyNameType(int32_t providerId) {
    TVeyMicroBlogServerInfoRec p;
    return GetServiceProvider(providerId, p) ? p.AdditionalInfo.ReplyNameType : 0;
}

uint8_t TdmMicroBlogAccount::GetAccountReplyNameType(int32_t accountId) {
    return GetReplyNameType(GetHostId(accountId));
}

TdmMicroBlogAccount::TRetweetSupport TdmMicroBlogAccount::GetRetweetSupport(int32_t providerId) {
    TRetweetSupport support;
    TVeyMicroBlogServerInfoRec p;
    if (!GetServiceProvider(providerId, p))
        return support;
    const uint8_t set = p.AdditionalInfo.RetweetRule.Flags;
    support.Flags[0] = Has(set, 0);
    support.Flags[1] = support.Flags[2] = Has(set, 1);
    support.Flags[3] = Has(set, 5);
    support.Flags[4] = Has(set, 6);
    return support;
}

TdmMicroBlogAccount::TRetweetSupport TdmMicroBlogAccount::GetAccountRetweetSupport(
    int32_t accountId) {
    return GetRetweetSupport(GetHostId(accountId));
}

int32_t TdmMicroBlogAccount::GetProviderIconIndex(int32_t providerId) {
    TVeyMicroBlogServerInfoRec p;
    return GetServiceProvider(providerId, p) ? p.IconIndex : kGenericServiceIcon;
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
    return false;
}

void TdmMicroBlogAccount::GetOfficialAccountName(int32_t hostId, QString& name) {
    TVeyMicroBlogServerInfoRec provider;
    name = GetServiceProvider(hostId, provider) ? provider.OfficialScreenName : QString();
}

bool TdmMicroBlogAccount::NameHeldByAnother(const QString& name, int32_t accountId) {
    // The store keys accounts by name and, as its text columns do, ignores
    // trailing blanks when it compares them.
    const auto key = [](QString text) {
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    };
    const std::lock_guard lock(accountLock_);
    return std::any_of(stored_.cbegin(), stored_.cend(), [&](const TVeyMicroBlogAccountRec& a) {
        return a.AccountId != accountId && key(a.AccountName) == key(name);
    });
}

bool TdmMicroBlogAccount::SaveAccount(TVeyMicroBlogAccountRec& account, QString& error) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    if (!domain) {
        error = QStringLiteral("The micro-blog accounts cannot be stored.");
        return false;
    }
    if (NameHeldByAnother(account.AccountName, account.AccountId)) {
        error = QStringLiteral("This %1 has already existed. Please enter a different name.")
                    .arg(QStringLiteral("Microblog Account Name"));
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
    UpdateAccountRow(saved);
    if (dmMicroBlogList())
        dmMicroBlogList()->AddOrUpdateAccount(saved);
    if (OnAccountSaved)
        OnAccountSaved(saved.AccountId);
    return true;
}

bool TdmMicroBlogAccount::RemoveFocusedAccount(QString& error) {
    const int32_t id = GetFocusedAccountId();
    return id != 0 && DeleteAccount(id, error);
}

bool TdmMicroBlogAccount::DeleteAccount(int32_t accountId, QString& error) {
    const TKibWaitCursor wait;
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    TJovExecResultRec result;
    if (domain)
        domain->DeleteAccount(accountId, result);
    if (!domain || result.Result != 0) {
        error = ResultText(result, QStringLiteral("The micro-blog account cannot be removed."));
        return false;
    }
    RemoveAccountRow(accountId);
    if (dmMicroBlogList())
        dmMicroBlogList()->RemoveAccountLists(accountId);
    if (Hooks.RemoveAutoUpdate)
        Hooks.RemoveAutoUpdate(accountId);
    return true;
}

bool TdmMicroBlogAccount::SetFollowerCount(int32_t accountId, int32_t count) {
    {
        const std::lock_guard lock(accountLock_);
        const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
        if (!domain || !domain->SetFollowerCount(accountId, count))
            return false;
        for (TVeyMicroBlogAccountRec& a : stored_)
            if (a.AccountId == accountId)
                a.FollowerCount = count;
        const TKibControlsOff off(lookup_);
        if (lookup_.Locate(QStringLiteral("AccountId"), accountId)) {
            lookup_.Edit();
            Set(lookup_, "FollowerCount", count);
            lookup_.Post();
        }
    }
    if (OnFollowerCountChanged)
        OnFollowerCountChanged(accountId, count);
    return true;
}

bool TdmMicroBlogAccount::FollowFriend(int32_t accountId, bool follow) {
    return Hooks.RunFollowWizard && Hooks.RunFollowWizard(follow, accountId, QString());
}

bool TdmMicroBlogAccount::DeleteStatuses(const QString& statusId, uint8_t postType,
                                         int32_t accountId, uint8_t ownMessage,
                                         uint8_t fromMessageList, uint8_t archiveOnly) {
    TKibMicroBlogStatusDeletionRec item;
    // An unknown account would send the request without credentials.
    if (!Hooks.DeleteStatuses || !GetAccount(accountId, false, item.Account))
        return false;
    item.StatusId = statusId;
    item.PostType = postType;
    item.OwnMessage = ownMessage;
    item.FromMessageList = fromMessageList;
    item.ArchiveOnly = archiveOnly;
    Hooks.DeleteStatuses({item});
    return true;
}

bool TdmMicroBlogAccount::RunBackupWizard(int32_t accountId, bool flag) {
    return Hooks.RunBackupWizard && Hooks.RunBackupWizard(accountId, flag);
}

int32_t TdmMicroBlogAccount::SaveFriend(int32_t accountId, TVeyMicroBlogPostUserRec& user,
                                        uint8_t kind) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    const int32_t id = domain ? domain->SaveFriend(accountId, user, kind) : 0;
    if (id > 0 && !user.Picture.isEmpty() && dmMicroBlogList())
        dmMicroBlogList()->QueuePictureUpdate(id, accountId, user.Picture);
    return id;
}

int32_t TdmMicroBlogAccount::SaveUser(int32_t accountId, TVeyMicroBlogPostUserRec& user) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    const int32_t id = domain ? domain->SaveUser(accountId, user) : 0;
    if (id > 0 && !user.Picture.isEmpty() && dmMicroBlogList())
        dmMicroBlogList()->QueuePictureUpdate(id, accountId, user.Picture);
    return id;
}

QByteArray TdmMicroBlogAccount::GetUserPicture(int32_t accountId, const QString& userId) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    if (!domain)
        return {};
    TVeyMicroBlogFriendInfoRec known;
    domain->FindFriend(accountId, userId, known, 0);
    QByteArray picture;
    if (known.Found && known.ServiceProvider == GetHostId(accountId))
        (void)domain->GetUserPicture(known.FriendId, picture);
    return picture;
}

bool TdmMicroBlogAccount::DeleteFriend(int32_t accountId, const QString& userId) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    return domain && domain->DeleteFriend(accountId, userId);
}

bool TdmMicroBlogAccount::SetFocusFriend(int32_t accountId, int32_t friendId) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    return domain && domain->RemoveFocusFriend(accountId, friendId);
}

bool TdmMicroBlogAccount::UserGroupCountChanged(int32_t accountId, uint8_t kind, int32_t count) {
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    return domain && domain->GetUserGroupCount(accountId, kind) != count;
}

QList<int32_t> TdmMicroBlogAccount::AddFocusFriends(
    const TVeyMicroBlogFocusFriendDataController& friends, bool flag) {
    QList<int32_t> ids;
    const IPtr<ILannixMicroBlogAccount> domain = AccountDomain();
    if (!domain)
        return ids;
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
        ids.append(id);
        if (!item.Avatar && !user.Picture.isEmpty()) {
            QBuffer picture(&user.Picture);
            picture.open(QIODevice::ReadOnly);
            item.Avatar = TKibMemoryStream::CopyOf(picture);
        }
        stored.append(std::move(item));
    }
    if (dmMicroBlogList())
        dmMicroBlogList()->MergeFocusFriends(stored);
    return ids;
}

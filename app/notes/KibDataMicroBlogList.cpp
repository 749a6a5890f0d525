#include "KibDataMicroBlogList.h"

#include "JovNoteRecords.h"
#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibDataType.h"
#include "LannixMicroBlogAccountIntf.h"
#include "MessageWindow.h"
#include "dmApplicationMain.h"

#include <QBuffer>

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace {

const QString kPublishNow = QStringLiteral("Publish Now");

std::unique_ptr<TdmMicroBlogList>& Instance() {
    static std::unique_ptr<TdmMicroBlogList> module;
    return module;
}

void Set(TClientDataSet& ds, const char* field, const QVariant& value) {
    ds.SetFieldValue(QString::fromLatin1(field), value);
}

QVariant Get(TClientDataSet& ds, const char* field) {
    return ds.FieldValue(QString::fromLatin1(field));
}

int Int(TClientDataSet& ds, const char* field) {
    return Get(ds, field).toInt();
}

bool IsAccountRow(TClientDataSet& ds) {
    return Int(ds, "MicroBlogListType") == kMicroBlogAccountListType;
}

}  // namespace

QString MicroBlogScheduleText(TDateTime time) {
    if (IsNoDateTime(time))
        return kPublishNow;
    const QLocale locale;
    const QDateTime dt = QDateTimeFromDateTime(time);
    return locale.toString(dt.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(dt.time(), QLocale::LongFormat);
}

TdmMicroBlogList* dmMicroBlogList() {
    return Instance().get();
}

void SetdmMicroBlogList(std::unique_ptr<TdmMicroBlogList> module) {
    Instance() = std::move(module);
}

// The module

TdmMicroBlogList::TdmMicroBlogList()
    : lists_(QStringLiteral("cdsMicroBlogList")), focused_(QStringLiteral("cdsFocusedFriend")) {
    lists_.AddField(QStringLiteral("Id"), TFieldType::Integer);
    lists_.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    lists_.AddField(QStringLiteral("MicroBlogListType"), TFieldType::Integer);
    lists_.AddField(QStringLiteral("MicroBlogListName"), TFieldType::String, 100);
    lists_.AddField(QStringLiteral("DisplayTitle"), TFieldType::String, 200);
    lists_.AddField(QStringLiteral("UserAtAccount"), TFieldType::String, 200);
    lists_.AddField(QStringLiteral("Selection"), TFieldType::Boolean);
    lists_.AddField(QStringLiteral("ScheduleTime"), TFieldType::DateTime);
    lists_.AddField(QStringLiteral("DisplayScheduleInfo"), TFieldType::String, 50);
    lists_.AddField(QStringLiteral("Permalink"), TFieldType::String);
    lists_.AddField(QStringLiteral("UserId"), TFieldType::String, 50);
    lists_.AddField(QStringLiteral("AccountId"), TFieldType::Integer);
    lists_.AddField(QStringLiteral("HostId"), TFieldType::Integer);
    for (const char* name : {"DBUserId", "ImageIndex", "FollowerCount", "NewUpdateUnReadCount",
                             "NewUpdateCount", "FinalNewUpdateCount", "MessageFilterId"})
        lists_.AddField(QString::fromLatin1(name), TFieldType::Integer);
    lists_.AddField(QStringLiteral("WantBold"), TFieldType::Boolean);
    // The texts of the two button columns of the account grids.
    lists_.AddField(QStringLiteral("ClearScheduleButton"), TFieldType::String, 10);
    lists_.AddField(QStringLiteral("SetScheduleButton"), TFieldType::String, 10);
    lists_.CreateDataSet();
    focused_.AddField(QStringLiteral("Id"), TFieldType::Integer);
    focused_.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    focused_.AddField(QStringLiteral("FriendName"), TFieldType::String, 100);
    focused_.AddField(QStringLiteral("FriendType"), TFieldType::Integer);
    focused_.AddField(QStringLiteral("Permalink"), TFieldType::String);
    focused_.AddField(QStringLiteral("AccountId"), TFieldType::Integer);
    focused_.AddField(QStringLiteral("ImageIndex"), TFieldType::Integer);
    focused_.CreateDataSet();
    UpdateFocusedFriendRow(-1, 0, QStringLiteral("All"), 0, QString(), 0, kAllFriendsIcon);
    window_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_KIB_MICROBLOG_LIST_PICTURE)
            ApplyPendingPicture();
        return 0;
    });
}

TdmMicroBlogList::~TdmMicroBlogList() = default;

TVeyNoteMicroBlogListDataController* TdmMicroBlogList::CreateListController(int kind) {
    controllers_.push_back(std::make_unique<TVeyNoteMicroBlogListDataController>(*this, kind));
    return controllers_.back().get();
}

void TdmMicroBlogList::RemoveListController(TVeyNoteMicroBlogListDataController* controller) {
    std::erase_if(controllers_, [controller](const auto& c) { return c.get() == controller; });
}

TVeyMicroBlogFocusedFriendDataController* TdmMicroBlogList::CreateFocusedFriendController() {
    friendControllers_.push_back(std::make_unique<TVeyMicroBlogFocusedFriendDataController>(*this));
    return friendControllers_.back().get();
}

void TdmMicroBlogList::ReleaseFocusedFriendController(
    TVeyMicroBlogFocusedFriendDataController* controller) {
    std::erase_if(friendControllers_,
                  [controller](const auto& c) { return c.get() == controller; });
}

void TdmMicroBlogList::AppendRow(int32_t id, int32_t pid, const QString& name, int kind,
                                 const QString& permalink, int32_t dbUserId, int32_t accountId,
                                 int32_t hostId, int32_t imageIndex) {
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    row.Append();
    Set(row, "Id", id);
    Set(row, "Pid", pid);
    Set(row, "MicroBlogListName", name);
    Set(row, "MicroBlogListType", kind);
    Set(row, "Permalink", permalink);
    Set(row, "DBUserId", dbUserId);
    Set(row, "AccountId", accountId);
    Set(row, "HostId", hostId);
    Set(row, "ImageIndex", imageIndex);
    Set(row, "FollowerCount", 0);
    Set(row, "MessageFilterId", -1);
    Set(row, "NewUpdateUnReadCount", 0);
    Set(row, "NewUpdateCount", 0);
    Set(row, "FinalNewUpdateCount", 0);
    Set(row, "WantBold", false);
    Set(row, "DisplayTitle", name);
    Set(row, "Selection", false);
    Set(row, "DisplayScheduleInfo", kPublishNow);
    Set(row, "ClearScheduleButton", QStringLiteral("\u2715"));
    Set(row, "SetScheduleButton", QStringLiteral("\u2026"));
    row.Post();
    if (TdmApplicationMain* app = dmApplicationMain())
        app->AddMicroBlogAccountImage(id, imageIndex);
}

void TdmMicroBlogList::LoadAccounts(const QList<TVeyMicroBlogAccountRec>& accounts) {
    {
        const TKibControlsOff off(lists_);
        lists_.EmptyDataSet();
        AppendRow(-1, 0, QStringLiteral("Pennolo"), 0, QString(), 0, 0, 0, 52);
        AppendRow(-2, -1, QStringLiteral("Time Machine"), 1, QString(), 0, 0, 0, 98);
        for (const TVeyMicroBlogAccountRec& account : accounts)
            AddOrUpdateAccount(account);
    }
    lists_.First();
    if (accounts.isEmpty() || !LannixRoot())
        return;
    IPtr<ILannixMicroBlogAccount> domain;
    LannixRoot()->GetMicroBlogAccount(domain.put());
    if (!domain)
        return;
    TVeyMicroBlogFriendInfoArray stored;
    TJovExecResultRec result;
    domain->GetFocusFriends(stored, result);
    QList<TVeyMicroBlogFocusFriendInfoRec> friends;
    for (const TVeyMicroBlogFriendInfoRec& f : stored) {
        TVeyMicroBlogFocusFriendInfoRec item;
        item.Value1 = f.FriendId;
        item.Value2 = f.AccountId;
        item.Text1 = f.UserId;
        item.Text2 = f.UserName;
        item.Text3 = f.DisplayName;
        item.Text4 = f.Homepage;
        item.Value3 = RegisterUserPicture(f.FriendId, f.AccountId, f.Picture);
        item.Flag1 = 1;
        item.Flag2 = f.FocusKinds;
        friends.append(item);
    }
    MergeFocusFriends(friends);
}

// An account's row carries the account id as its list id.
void TdmMicroBlogList::AddOrUpdateAccount(const TVeyMicroBlogAccountRec& account) {
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    if (row.Locate(QStringLiteral("Id"), account.AccountId)) {
        row.Edit();
        Set(row, "MicroBlogListName", account.AccountName);
        Set(row, "DisplayTitle", account.AccountName);
        row.Post();
        return;
    }
    const TKibControlsOff off(lists_);
    const int32_t icon = dmMicroBlogAccount()
                             ? dmMicroBlogAccount()->GetProviderIconIndex(account.ServiceProvider)
                             : TdmMicroBlogAccount::kGenericServiceIcon;
    AppendRow(account.AccountId, -1, account.AccountName, kMicroBlogAccountListType,
              account.Homepage, account.AccountId, account.AccountId, account.ServiceProvider,
              icon);
    // The user id on the service, for the publish views.
    if (row.Locate(QStringLiteral("Id"), account.AccountId)) {
        row.Edit();
        Set(row, "UserId", account.AccountUserId);
        row.Post();
    }
    AppendRow(NextListId(), account.AccountId, QStringLiteral("Latest"), kMicroBlogLatestListType,
              QString(), 0, account.AccountId, account.ServiceProvider, 66);
    AppendRow(NextListId(), account.AccountId, QStringLiteral("Archive"), kMicroBlogArchiveListType,
              QString(), 0, account.AccountId, account.ServiceProvider, 47);
    AppendRow(NextListId(), account.AccountId, QStringLiteral("Connections"),
              kMicroBlogConnectionsListType, QString(), 0, account.AccountId,
              account.ServiceProvider, 54);
    UpdateFocusedFriendRow(account.AccountId, -1, account.DisplayName, 1, account.Homepage,
                           account.AccountId, kFriendIcon);
}

void TdmMicroBlogList::RemoveAccountLists(int32_t accountId) {
    const TKibControlsOff off(lists_);
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    while (row.Locate(QStringLiteral("AccountId"), accountId))
        row.Delete();
}

int32_t TdmMicroBlogList::RegisterUserPicture(int32_t userId, int32_t accountId,
                                              const QByteArray& png) {
    int32_t index = -1;
    if (FindUserPicture(userId, accountId, index))
        return index;
    if (png.isEmpty())
        return kNoPictureIcon;
    QBuffer stream;
    stream.setData(png);
    stream.open(QIODevice::ReadOnly);
    index = dmImages() ? dmImages()->AddPngStreamTo16(&stream, -1) : -1;
    if (index >= 0)
        pictures_.append({userId, accountId, index});
    return index;
}

bool TdmMicroBlogList::FindUserPicture(int32_t userId, int32_t accountId,
                                       int32_t& imageIndex) const {
    for (const TPicture& p : pictures_)
        if (p.UserId == userId && p.AccountId == accountId) {
            imageIndex = p.ImageIndex;
            return true;
        }
    return false;
}

void TdmMicroBlogList::QueuePictureUpdate(int32_t userId, int32_t accountId,
                                          const QByteArray& png) {
    pending_.append({userId, accountId, png});
    (void)PostMessage(window_->Handle(), WM_KIB_MICROBLOG_LIST_PICTURE);
}

void TdmMicroBlogList::ApplyPendingPicture() {
    if (pending_.isEmpty())
        return;
    const TPending p = pending_.takeFirst();
    const int32_t index = RegisterUserPicture(p.UserId, p.AccountId, p.Png);
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    for (row.First(); !row.Eof(); row.Next()) {
        if (Int(row, "DBUserId") != p.UserId || Int(row, "AccountId") != p.AccountId)
            continue;
        row.Edit();
        Set(row, "ImageIndex", index);
        row.Post();
    }
}

int32_t TdmMicroBlogList::GetMessageFilter(int32_t accountId) {
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    return row.Locate(QStringLiteral("Id"), accountId) ? Int(row, "MessageFilterId") : -1;
}

void TdmMicroBlogList::SetMessageFilter(int32_t accountId, int32_t filterId) {
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    if (!row.Locate(QStringLiteral("Id"), accountId))
        return;
    row.Edit();
    Set(row, "MessageFilterId", filterId);
    row.Post();
}

// Field use of a focus-friend item: see TdmMicroBlogAccount::AddFocusFriends.
void TdmMicroBlogList::MergeFocusFriends(QList<TVeyMicroBlogFocusFriendInfoRec>& friends) {
    const TKibControlsOff off(focused_);
    for (TVeyMicroBlogFocusFriendInfoRec& item : friends) {
        if (item.Value1 <= 0)
            continue;
        if (item.Value3 == -1)
            item.Value3 = kFriendIcon;
        const QString name = item.Text3.isEmpty() ? item.Text2 : item.Text3;
        UpdateFocusedFriendRow(item.Value1, -1, name, item.Flag1 != 0 ? 1 : 2, item.Text4,
                               item.Value2, item.Value3);
    }
}

void TdmMicroBlogList::UpdateFocusedFriendRow(int32_t id, int32_t pid, const QString& name,
                                              int friendType, const QString& permalink,
                                              int32_t accountId, int32_t imageIndex) {
    TClientDataSet row;
    row.CloneCursor(focused_, true);
    if (row.Locate(QStringLiteral("Id"), id))
        row.Edit();
    else
        row.Append();
    Set(row, "Id", id);
    Set(row, "Pid", pid);
    Set(row, "FriendName", name);
    Set(row, "FriendType", friendType);
    Set(row, "Permalink", permalink);
    Set(row, "AccountId", accountId);
    Set(row, "ImageIndex", imageIndex == -1 ? kFriendIcon : imageIndex);
    row.Post();
}

// Controllers

TVeyMicroBlogFocusedFriendDataController::TVeyMicroBlogFocusedFriendDataController(
    TdmMicroBlogList& module)
    : view_(QStringLiteral("cdsFocusedFriendView")) {
    view_.CloneCursor(module.cdsFocusedFriend(), true);
    view_.SetIndexFieldNames(QStringLiteral("FriendType;FriendName"));
}

void TVeyMicroBlogFocusedFriendDataController::ShowAccount(int32_t accountId) {
    accountId_ = accountId;
    const TKibControlsOff off(view_);
    view_.SetFilter(QStringLiteral("(FriendType = %1) or (AccountId = %2)").arg(0).arg(accountId));
    view_.SetFiltered(true);
}

bool TVeyMicroBlogFocusedFriendDataController::LocateFriend(int32_t id) {
    const TKibControlsOff off(view_);
    return view_.Locate(QStringLiteral("Id"), id) || view_.Locate(QStringLiteral("Id"), -1);
}

bool TVeyMicroBlogFocusedFriendDataController::GetFocusFriendFilter(
    int32_t id, TVeyMicroBlogFocusFriendFilterInfoRec& filter) {
    const bool found = LocateFriend(id);
    if (found)
        filter = GetFocusedFilter();
    return found;
}

TVeyMicroBlogFocusFriendFilterInfoRec TVeyMicroBlogFocusedFriendDataController::GetFocusedFilter() {
    TVeyMicroBlogFocusFriendFilterInfoRec filter;
    if (view_.IsEmpty())
        return filter;
    filter.Id = Int(view_, "Id");
    filter.FriendType = static_cast<uint8_t>(Int(view_, "FriendType"));
    filter.FriendName = view_.FieldValue(QStringLiteral("FriendName")).toString();
    filter.Permalink = view_.FieldValue(QStringLiteral("Permalink")).toString();
    filter.AccountId = filter.FriendType != 0 ? Int(view_, "AccountId") : accountId_;
    filter.ImageIndex = Int(view_, "ImageIndex");
    return filter;
}

bool TVeyMicroBlogFocusedFriendDataController::RemoveFocusedFriend() {
    if (view_.IsEmpty() || Int(view_, "FriendType") == 0)
        return false;
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (!accounts || !accounts->SetFocusFriend(Int(view_, "AccountId"), Int(view_, "Id")))
        return false;
    const TKibControlsOff off(view_);
    view_.Delete();
    return true;
}

TVeyNoteMicroBlogListDataController::TVeyNoteMicroBlogListDataController(TdmMicroBlogList& module,
                                                                         int kind)
    : module_(module), kind_(kind), view_(QStringLiteral("cdsMicroBlogListView")) {
    view_.CloneCursor(module.cdsMicroBlogList(), true);
}

void TVeyNoteMicroBlogListDataController::FilterAccountLists() {
    SetFilterText(QStringLiteral("MicroBlogListType = %1").arg(kMicroBlogAccountListType));
}

void TVeyNoteMicroBlogListDataController::SetFilterText(const QString& filter) {
    view_.SetFilter(filter);
    view_.SetFiltered(!filter.isEmpty());
    view_.First();
}

void TVeyNoteMicroBlogListDataController::ClearFilter() {
    view_.SetFilter(QString());
    view_.SetFiltered(false);
}

void TVeyNoteMicroBlogListDataController::ShowNothing() {
    SetFilterText(QStringLiteral("Id = 0"));
}

void TVeyNoteMicroBlogListDataController::FilterChildren(int32_t parentId) {
    SetFilterText(QStringLiteral("Pid = %1").arg(parentId));
}

void TVeyNoteMicroBlogListDataController::ShowSelectedAccounts() {
    SetFilterText(QStringLiteral("MicroBlogListType = %1 and Selection = True")
                      .arg(kMicroBlogAccountListType));
}

void TVeyNoteMicroBlogListDataController::ShowSingleAccount(int32_t accountId) {
    SetFilterText(QStringLiteral("Id = %1 and MicroBlogListType = %2")
                      .arg(accountId)
                      .arg(kMicroBlogAccountListType));
}

void TVeyNoteMicroBlogListDataController::ExcludeKinds(uint16_t mask) {
    QStringList conditions;
    for (int n = 0; n < 16; ++n)
        if (mask & (1u << n))
            conditions << QStringLiteral("MicroBlogListType <> %1").arg(n);
    const QString condition = conditions.join(QStringLiteral(" and "));
    if (!condition.isEmpty()) {
        const QString old = view_.Filtered() ? view_.Filter() : QString();
        view_.SetFilter(old.isEmpty() ? condition
                                      : QStringLiteral("(%1) and (%2)").arg(old, condition));
    }
    view_.SetFiltered(true);
    view_.First();
}

void TVeyNoteMicroBlogListDataController::ShowTopLevel() {
    ClearFilter();
    ExcludeKinds(static_cast<uint16_t>(0xFFFF & ~((1u << 1) | (1u << 2) | (1u << 3))));
}

bool TVeyNoteMicroBlogListDataController::LocateKind(int32_t accountId, int kind) {
    if (kind <= 2)
        return view_.Locate(QStringLiteral("MicroBlogListType"), kind);
    return view_.Locate(QStringLiteral("AccountId;MicroBlogListType"),
                        QVariantList{accountId, kind});
}

int32_t TVeyNoteMicroBlogListDataController::GetFocusedId() {
    return view_.IsEmpty() ? 0 : Int(view_, "Id");
}

int TVeyNoteMicroBlogListDataController::GetFocusedKind() {
    return view_.IsEmpty() ? 0 : Int(view_, "MicroBlogListType");
}

bool TVeyNoteMicroBlogListDataController::GetFocusedSelection() {
    return !view_.IsEmpty() && Get(view_, "Selection").toBool();
}

int32_t TVeyNoteMicroBlogListDataController::GetFocusedAccountId() {
    const int kind = GetFocusedKind();
    return view_.IsEmpty() || kind == 0 || kind == 1 ? -1 : Int(view_, "AccountId");
}

bool TVeyNoteMicroBlogListDataController::HasSchedule() {
    return !view_.IsEmpty() && !Get(view_, "ScheduleTime").isNull();
}

bool TVeyNoteMicroBlogListDataController::HasAccountLists() {
    TClientDataSet all;
    all.CloneCursor(module_.cdsMicroBlogList(), true);
    return all.Locate(QStringLiteral("MicroBlogListType"), kMicroBlogAccountListType);
}

TVeyNoteMicroBlogListInfoRec TVeyNoteMicroBlogListDataController::GetFocusedList() {
    TVeyNoteMicroBlogListInfoRec info;
    if (view_.IsEmpty() || !IsAccountRow(view_))
        return info;
    info.Id = Int(view_, "Id");
    info.Pid = Int(view_, "Pid");
    info.Name = Get(view_, "MicroBlogListName").toString();
    info.ListType = Int(view_, "MicroBlogListType");
    info.Permalink = Get(view_, "Permalink").toString();
    info.UserId = Get(view_, "UserId").toString();
    info.AccountId = Int(view_, "AccountId");
    info.HostId = Int(view_, "HostId");
    info.ScheduleTime = GetScheduleTime();
    return info;
}

TDateTime TVeyNoteMicroBlogListDataController::GetScheduleTime() {
    if (view_.IsEmpty())
        return NoDateTime;
    const QVariant time = Get(view_, "ScheduleTime");
    return time.isNull() ? NoDateTime : time.toDouble();
}

void TVeyNoteMicroBlogListDataController::StoreSchedule(TDateTime time) {
    view_.Edit();
    Set(view_, "ScheduleTime", IsNoDateTime(time) ? QVariant() : QVariant(time));
    Set(view_, "DisplayScheduleInfo", MicroBlogScheduleText(time));
    view_.Post();
}

void TVeyNoteMicroBlogListDataController::ClearSchedule() {
    if (!view_.IsEmpty())
        StoreSchedule(NoDateTime);
}

void TVeyNoteMicroBlogListDataController::Refocus(int32_t id) {
    if (!view_.Locate(QStringLiteral("Id"), id))
        view_.First();
}

void TVeyNoteMicroBlogListDataController::ApplySchedule(int kind, TDateTime time, int interval) {
    if (view_.IsEmpty())
        return;
    if (kind == 0) {
        StoreSchedule(time);
        return;
    }
    if (kind != 1 && kind != 2)
        return;
    const int32_t focused = Int(view_, "Id");
    const TKibControlsOff off(view_);
    bool first = true;
    TDateTime next = time;
    for (view_.First(); !view_.Eof(); view_.Next()) {
        if (!IsAccountRow(view_))
            continue;
        if (kind == 1 && Int(view_, "Id") != focused && !Get(view_, "ScheduleTime").isNull())
            continue;
        if (!first)
            next = interval >= 1 ? next + interval / 1440.0 : time;
        first = false;
        StoreSchedule(next);
    }
    Refocus(focused);
}

void TVeyNoteMicroBlogListDataController::ResetSelections() {
    TClientDataSet all;
    all.CloneCursor(module_.cdsMicroBlogList(), true);
    for (all.First(); !all.Eof(); all.Next()) {
        all.Edit();
        Set(all, "Selection", false);
        Set(all, "ScheduleTime", QVariant());
        Set(all, "DisplayScheduleInfo", IsAccountRow(all) ? QVariant(kPublishNow) : QVariant());
        all.Post();
    }
}

void TVeyNoteMicroBlogListDataController::SelectAccounts(
    const TKibAccountWithScheduleInfoArray& rows) {
    ResetSelections();
    TClientDataSet all;
    all.CloneCursor(module_.cdsMicroBlogList(), true);
    for (const TKibAccountWithScheduleInfoRec& row : rows) {
        if (!all.Locate(QStringLiteral("Id"), row.ListId))
            continue;
        all.Edit();
        Set(all, "Selection", true);
        Set(all, "ScheduleTime",
            IsNoDateTime(row.ScheduleTime) ? QVariant() : QVariant(row.ScheduleTime));
        Set(all, "DisplayScheduleInfo", MicroBlogScheduleText(row.ScheduleTime));
        all.Post();
    }
}

void TVeyNoteMicroBlogListDataController::ToggleSelection() {
    if (view_.IsEmpty())
        return;
    view_.Edit();
    Set(view_, "Selection", !Get(view_, "Selection").toBool());
    view_.Post();
}

void TVeyNoteMicroBlogListDataController::SetAllSelections(bool selected) {
    if (view_.IsEmpty())
        return;
    const int32_t focused = Int(view_, "Id");
    const TKibControlsOff off(view_);
    for (view_.First(); !view_.Eof(); view_.Next()) {
        view_.Edit();
        Set(view_, "Selection", selected);
        view_.Post();
    }
    Refocus(focused);
}

void TVeyNoteMicroBlogListDataController::SetNewUpdateCount(int32_t accountId, int32_t count) {
    TClientDataSet row;
    row.CloneCursor(module_.cdsMicroBlogList(), true);
    if (!row.Locate(QStringLiteral("AccountId;MicroBlogListType"),
                    QVariantList{accountId, kMicroBlogLatestListType}))
        return;
    const int32_t read = Int(row, "FinalNewUpdateCount");
    const int32_t total = read + (count != 0 ? count : Int(row, "NewUpdateUnReadCount"));
    row.Edit();
    if (count == 0)
        Set(row, "FinalNewUpdateCount", total);
    Set(row, "NewUpdateCount", total);
    Set(row, "NewUpdateUnReadCount", count);
    Set(row, "WantBold", count > 0);
    const QString name = Get(row, "MicroBlogListName").toString();
    Set(row, "DisplayTitle",
        total < 1 ? name : QStringLiteral("%1 (%2/%3)").arg(name).arg(count).arg(total));
    row.Post();
}

bool TVeyNoteMicroBlogListDataController::FocusRow(int32_t id) {
    return view_.Locate(QStringLiteral("Id"), id);
}

void TVeyNoteMicroBlogListDataController::SetFocusedUserAtAccount(const QString& text) {
    if (view_.IsEmpty())
        return;
    view_.Edit();
    Set(view_, "UserAtAccount", text);
    view_.Post();
}

#include "KibDataMicroBlogList.h"

#include "JovNoteRecords.h"
#include "KibDataSupport.h"
#include "KibDataType.h"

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
}

TdmMicroBlogList::~TdmMicroBlogList() = default;

TVeyNoteMicroBlogListDataController* TdmMicroBlogList::CreateListController(int kind) {
    controllers_.push_back(std::make_unique<TVeyNoteMicroBlogListDataController>(*this, kind));
    return controllers_.back().get();
}

void TdmMicroBlogList::RemoveListController(TVeyNoteMicroBlogListDataController* controller) {
    std::erase_if(controllers_, [controller](const auto& c) { return c.get() == controller; });
}

void TdmMicroBlogList::LoadAccounts(const QList<TVeyMicroBlogAccountRec>& accounts) {
    const TKibControlsOff off(lists_);
    lists_.EmptyDataSet();
    for (const TVeyMicroBlogAccountRec& account : accounts)
        AddOrUpdateAccount(account);
    lists_.First();
}

// An account's row carries the account id as its list id.
void TdmMicroBlogList::AddOrUpdateAccount(const TVeyMicroBlogAccountRec& account) {
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    const bool found = row.Locate(QStringLiteral("Id"), account.AccountId);
    if (found) {
        row.Edit();
    } else {
        row.Append();
        Set(row, "Id", account.AccountId);
        Set(row, "Pid", 0);
        Set(row, "MicroBlogListType", kMicroBlogAccountListType);
        Set(row, "Selection", false);
        Set(row, "DisplayScheduleInfo", kPublishNow);
        Set(row, "ClearScheduleButton", QStringLiteral("\u2715"));
        Set(row, "SetScheduleButton", QStringLiteral("\u2026"));
    }
    Set(row, "MicroBlogListName", account.AccountName);
    Set(row, "DisplayTitle", account.AccountName);
    Set(row, "Permalink", account.Homepage);
    Set(row, "UserId", account.AccountUserId);
    Set(row, "AccountId", account.AccountId);
    Set(row, "HostId", account.ServiceProvider);
    row.Post();
}

void TdmMicroBlogList::RemoveAccount(int32_t accountId) {
    TClientDataSet row;
    row.CloneCursor(lists_, true);
    while (row.Locate(QStringLiteral("AccountId"), accountId))
        row.Delete();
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

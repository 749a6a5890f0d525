#include "KibDataMyArticle.h"

#include "DataSet.h"
#include "KibDataBloggingDB.h"
#include "KibDataCipher.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibWaitCursor.h"
#include "LannixBlogPostIntf.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>

namespace {

const QString kPublishNow = QStringLiteral("Publish Now");
const QString kDefaultAlbumMarker = QStringLiteral("VEY_DEFAULT_ALBUM");
const QString kDefaultAlbumName = QStringLiteral(":: Default ::");
constexpr int kDefaultAccountIcon = 149;
constexpr int kBlogIcon = 151;
const QString kIndex = QStringLiteral("SortIndex;Name");

// Pages and comment nodes get ids above every stored id; the counter is
// never reset while the program runs.
int32_t gSyntheticId = 10000000;

struct TStorageFields {
    const char* Id;
    const char* Name;
    const char* Type;
};
const TStorageFields kStorageFields[] = {
    {"PhotoStorageId", "PhotoStorageName", "PhotoStorageType"},
    {"MusicStorageId", "MusicStorageName", "MusicStorageType"},
    {"VideoStorageId", "VideoStorageName", "VideoStorageType"},
    {"MiscStorageId", "MiscStorageName", "MiscStorageType"},
};

QString F(const char* name) {
    return QString::fromLatin1(name);
}

QString TypeList(std::initializer_list<int> types) {
    QStringList parts;
    for (int t : types)
        parts << QString::number(t);
    return QStringLiteral("BlogListType in (%1)").arg(parts.join(QStringLiteral(", ")));
}

const std::initializer_list<int> kAccountAndBlogTypes = {9, 14, 6, 7, 8, 10, 15, 11, 12, 13};

int FixedIcon(int type) {
    switch (type) {
        case 1:
            return 102;
        case 2:
            return 78;
        case 3:
            return 48;
        case 4:
            return 151;
        case 5:
            return 83;
        case 16:
            return 91;
        case 17:
            return 97;
        case 18:
            return 88;
        case 19:
            return 79;
        case 20:
            return 82;
        case 22:
            return 123;
        case 23:
            return 32;
        case 24:
            return 153;
        default:
            return kBlogIcon;
    }
}

struct TFixedNode {
    int32_t Id;
    int Type;
    const char* Name;
};
// In the order a reload adds them.
const TFixedNode kFixedNodes[] = {
    {-1, 1, "Web Diary"},
    {-2, 2, "Task List"},
    {-9, 22, "To be Synchronized"},
    {-10, 23, "Private"},
    {-11, 24, "Shared"},
    {-3, 3, "Default Categories"},
    {-4, 4, "By Blog"},
    {-5, 5, "Select Blog Template"},
    {-6, 6, "Public Web Diary"},
    {-7, 7, "Private Web Diary"},
    {-8, 8, "Shared Web Diary"},
};

int CommentNodeType(int kind) {
    switch (kind) {
        case 0:
            return BlogListType::Comments;
        case 1:
            return BlogListType::ApprovedComments;
        case 2:
            return BlogListType::PendingComments;
        case 3:
            return BlogListType::SpamComments;
        default:
            return -1;
    }
}

void DefineBlogListFields(TClientDataSet& ds) {
    using T = TFieldType;
    const auto add = [&](const char* name, T type, int size = 0,
                         TFieldKind kind = TFieldKind::Data) {
        ds.AddField(QString::fromLatin1(name), type, size, kind);
    };
    add("Id", T::Integer);
    add("Pid", T::Integer);
    add("Name", T::String, 100);
    add("NameWithCount", T::String, 150);
    add("BlogListType", T::Integer);
    add("ServerBlogListId", T::String, 500);
    add("Username", T::String, 100);
    // Deciphered secrets stay whole: the store keeps tokens far longer than 100.
    add("Password", T::String);
    add("Token", T::String);
    add("TokenSecret", T::String);
    add("SupportNewMedia", T::Boolean);
    add("SupportAlert", T::Boolean);
    add("SupportPage", T::Boolean);
    add("SupportComment", T::Boolean);
    add("SimpleHTML", T::Boolean);
    add("Permalink", T::String, 500);
    add("APILink", T::String, 500);
    add("HostId", T::Integer);
    for (const TStorageFields& s : kStorageFields) {
        add(s.Id, T::Integer);
        add(s.Name, T::String, 254);
        add(s.Type, T::Integer);
    }
    add("Selected", T::Boolean);
    add("BlogListSelectionVisible", T::Boolean);
    add("GetTemplateSelection", T::Boolean);
    add("TemplateSelectionVisible", T::Boolean);
    add("TemplateExist", T::Boolean);
    add("BlogListIconIndex", T::Integer);
    add("AlertIconIndex", T::Integer);
    add("PrimarySortIndex", T::Integer);
    add("MediaUploadRequirement", T::Integer);
    add("SuppportSchedule", T::Boolean);
    add("VisibleInProfile", T::Boolean);
    add("PostCount", T::Integer);
    add("PageCount", T::Integer);
    add("TaskCount", T::Integer);
    add("CommentCount", T::Integer);
    add("Extra", T::Integer);
    add("WantBold", T::Boolean, 0, TFieldKind::InternalCalc);
    add("DisplayPostCount", T::String, 20, TFieldKind::InternalCalc);
    add("DisplayPageCount", T::String, 20, TFieldKind::InternalCalc);
    add("DisplayTaskCount", T::String, 20, TFieldKind::InternalCalc);
    add("ScheduleTime", T::DateTime);
    add("DisplayScheduleInfo", T::String, 100, TFieldKind::InternalCalc);
    add("SubNodeExists", T::Boolean);
    add("BlogListStatus", T::Integer);
    add("SortIndex", T::Integer);
}

void BlogListCalcFields(TClientDataSet& ds) {
    const bool page = ds.FieldValue(QStringLiteral("SupportPage")).toBool();
    ds.SetFieldValue(QStringLiteral("DisplayPageCount"),
                     page ? QString::number(ds.FieldValue(QStringLiteral("PageCount")).toInt())
                          : QStringLiteral("-"));
    if (ds.FieldValue(QStringLiteral("BlogListType")).toInt() == BlogListType::TaskList) {
        ds.SetFieldValue(QStringLiteral("DisplayTaskCount"),
                         QString::number(ds.FieldValue(QStringLiteral("TaskCount")).toInt()));
        ds.SetFieldValue(QStringLiteral("DisplayPostCount"), QStringLiteral("-"));
    } else {
        ds.SetFieldValue(QStringLiteral("DisplayTaskCount"), QStringLiteral("-"));
        ds.SetFieldValue(QStringLiteral("DisplayPostCount"),
                         QString::number(ds.FieldValue(QStringLiteral("PostCount")).toInt()));
    }
}

int Int(TClientDataSet& ds, const char* field) {
    return ds.FieldValue(QString::fromLatin1(field)).toInt();
}
bool Bool(TClientDataSet& ds, const char* field) {
    return ds.FieldValue(QString::fromLatin1(field)).toBool();
}
QString Text(TClientDataSet& ds, const char* field) {
    return ds.FieldValue(QString::fromLatin1(field)).toString();
}
void Set(TClientDataSet& ds, const char* field, const QVariant& value) {
    ds.SetFieldValue(QString::fromLatin1(field), value);
}

TVeySelectedAlbumRec StorageOfRow(TClientDataSet& ds, int kind) {
    TVeySelectedAlbumRec album;
    const TStorageFields& s = kStorageFields[kind];
    album.Id = Int(ds, s.Id);
    album.Name = Text(ds, s.Name);
    album.AlbumType = static_cast<uint8_t>(Int(ds, s.Type));
    return album;
}

const TVeySelectedAlbumRec& StorageOfRec(const TVeyTargetStorageRec& storage, int kind) {
    switch (kind) {
        case 0:
            return storage.Photo;
        case 1:
            return storage.Music;
        case 2:
            return storage.Video;
        default:
            return storage.Misc;
    }
}

QString FormatDateTime(TDateTime value) {
    const QLocale locale;
    const QDateTime dt = QDateTimeFromDateTime(value);
    return locale.toString(dt.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(dt.time(), QLocale::LongFormat);
}

template <class I>
IPtr<I> LannixDomain(void (ILannix::*getter)(I**)) {
    IPtr<I> domain;
    IPtr<ILannix>& root = LannixRoot();
    if (root)
        ((*root).*getter)(domain.put());
    return domain;
}

std::unique_ptr<TdmMyArticle> gMyArticle;

}  // namespace

bool IsAccountType(int type) {
    return type == 6 || type == 7 || type == 8 || type == 9 || type == 14;
}

bool IsBlogType(int type) {
    return type == 10 || type == 11 || type == 12 || type == 13 || type == 15;
}

int BlogListSortIndex(int type) {
    switch (type) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        case 22:
            return 5;
        case 23:
            return 3;
        case 24:
            return 4;
        default:
            break;
    }
    if (type >= 3 && type <= 21)
        return type + 3;
    return 0;
}

TdmMyArticle* dmMyArticle() {
    return gMyArticle.get();
}

void SetdmMyArticle(std::unique_ptr<TdmMyArticle> module) {
    gMyArticle = std::move(module);
}

// TVeyBlogListDataController

TVeyBlogListDataController::TVeyBlogListDataController(TdmMyArticle& module, TClientDataSet& table)
    : module_(module),
      view_(std::make_unique<TClientDataSet>(QStringLiteral("cdsView"))),
      lookup_(std::make_unique<TClientDataSet>(QStringLiteral("cdsLookup"))) {
    view_->CloneCursor(table, true);
    view_->SetIndexFieldNames(kIndex);
    lookup_->CloneCursor(*view_, true);
    savePoint_ = view_->SavePoint();
}

TVeyBlogListDataController::~TVeyBlogListDataController() = default;

void TVeyBlogListDataController::DisableControls() {
    view_->DisableControls();
}

void TVeyBlogListDataController::EnableControls() {
    view_->EnableControls();
}

void TVeyBlogListDataController::First() {
    TKibControlsOff off(*view_);
    view_->First();
}

bool TVeyBlogListDataController::IsEmpty() const {
    return view_->IsEmpty();
}

bool TVeyBlogListDataController::FocusNode(int32_t id) {
    return view_->Locate(QStringLiteral("Id"), id);
}

void TVeyBlogListDataController::FocusFirstChild(int32_t id) {
    (void)view_->Locate(QStringLiteral("Pid"), id);
}

bool TVeyBlogListDataController::LocateCommentNode(int32_t blogId, int kind) {
    const int type = kind >= 1 && kind <= 3 ? CommentNodeType(kind) : 0;
    return view_->Locate(QStringLiteral("Extra;BlogListType"), QVariantList{blogId, type});
}

void TVeyBlogListDataController::SetSortByStatus(bool value) {
    view_->SetIndexFieldNames(value ? QStringLiteral("BlogListStatus;SortIndex;Name") : kIndex);
}

void TVeyBlogListDataController::SaveSavePoint() {
    savePoint_ = view_->SavePoint();
}

void TVeyBlogListDataController::RestoreSavePoint() {
    view_->SetSavePoint(savePoint_);
}

void TVeyBlogListDataController::EmptyData() {
    view_->EmptyDataSet();
}

bool TVeyBlogListDataController::LocateLookup(int32_t id) {
    return lookup_->Locate(QStringLiteral("Id"), id);
}

void TVeyBlogListDataController::RefindFocused(int32_t id) {
    if (!view_->Locate(QStringLiteral("Id"), id))
        view_->First();
}

// Filters

void TVeyBlogListDataController::GetAccountAndBlogFilter(QString& text) const {
    text = TypeList(kAccountAndBlogTypes);
}

void TVeyBlogListDataController::BuildViewFilter(int kind, QString& text) const {
    QString a;
    GetAccountAndBlogFilter(a);
    switch (kind) {
        case 0:
            text.clear();
            break;
        case 1:
            text = QStringLiteral(
                "(BlogListType <> 3) and (BlogListType <> 4) and (BlogListType <> 5)");
            break;
        case 2:
            // The user's own blog accounts with their blogs and pages too:
            // the main window reaches their posts and outbox here.
            text = TypeList({1, 2, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24});
            break;
        case 3:
            text = QStringLiteral("BlogListType not in (3, 4, 5)");
            break;
        case 4:
            text = TypeList({2, 9, 14, 6, 7, 8, 22, 24});
            break;
        case 5:
            text = TypeList({2, 9, 14, 6, 7, 8, 22, 23});
            break;
        case 6:
            text = TypeList({9, 14, 6, 7, 8});
            break;
        case 7:
            text = TypeList({10, 15, 11, 12, 13});
            break;
        case 8:
        case 10:
            text = a;
            break;
        case 9:
            text = TypeList({9, 14, 6, 7, 8, 10, 15, 11, 12, 13, 16});
            break;
        case 11:
            text = QStringLiteral("(%1) and (SupportPage = True)").arg(a);
            break;
        case 12:
            text = QStringLiteral("(%1) and (BlogListSelectionVisible = True)").arg(a);
            break;
        case 13:
            text = QStringLiteral("(%1) and (TemplateSelectionVisible = True)").arg(a);
            break;
        case 14:
            text = QStringLiteral(
                       "(%1) and (BlogListSelectionVisible = True) and "
                       "(MediaUploadRequirement >= 1)")
                       .arg(a);
            break;
        case 15:
            text = TypeList({3, 4, 9, 14, 6, 7, 8, 10, 15, 11, 12, 13});
            break;
        case 16:
            text = TypeList({5, 9, 14, 6, 7, 8, 10, 15, 11, 12, 13});
            break;
        case kOwnAccountsView:
            // The accounts the user set up, without the tree's fixed web-diary groups.
            text = QStringLiteral("(%1) and (Id > 0)").arg(TypeList({9, 14}));
            break;
        default:
            break;
    }
}

void TVeyBlogListDataController::ApplyViewFilter(int kind) {
    viewKind_ = kind;
    TKibControlsOff off(*view_);
    if (kind >= 12 && kind <= 14) {
        const int selectionKind = kind == 13 ? 1 : 0;
        const bool storageTest = kind == 14;
        const int32_t focused = view_->IsEmpty() ? 0 : GetFocusedId();
        const char* visibleField =
            selectionKind == 0 ? "BlogListSelectionVisible" : "TemplateSelectionVisible";
        const char* selectionField = selectionKind == 0 ? "Selected" : "GetTemplateSelection";
        for (view_->First(); !view_->Eof(); view_->Next()) {
            const int type = Int(*view_, "BlogListType");
            bool visible = false;
            if (IsAccountType(type)) {
                const int32_t id = Int(*view_, "Id");
                visible = AccountHasSelection(id, selectionKind);
                if (visible && storageTest) {
                    lookup_->SetFilter(QStringLiteral("Pid = %1").arg(id));
                    lookup_->SetFiltered(true);
                    bool lacking = false;
                    for (lookup_->First(); !lookup_->Eof() && !lacking; lookup_->Next())
                        lacking = Int(*lookup_, "PhotoStorageId") == 0 &&
                                  Int(*lookup_, "MiscStorageId") == 0;
                    lookup_->SetFiltered(false);
                    lookup_->SetFilter(QString());
                    visible = lacking;
                }
            } else if (IsBlogType(type)) {
                visible = Bool(*view_, selectionField);
            } else {
                continue;
            }
            view_->Edit();
            Set(*view_, visibleField, visible);
            view_->Post();
        }
        RefindFocused(focused);
    }
    QString text;
    BuildViewFilter(kind, text);
    view_->SetFilter(text);
    if (text.isEmpty()) {
        view_->SetFiltered(false);
        return;
    }
    if (kind == 4 || kind == 5) {
        view_->SetFilter(QStringLiteral("(%1) and SubNodeExists = True").arg(text));
        view_->SetFiltered(true);
        return;
    }
    view_->SetFiltered(true);
    if (kind == 2 || kind == 8 || kind == 9)
        UpdateSubNodeExists({6, 7, 8, 9, 14}, true);
}

void TVeyBlogListDataController::UpdateSubNodeExists(const QList<int>& types, bool extendFilter) {
    const QString filter = view_->Filtered() ? view_->Filter() : QString();
    lookup_->SetFilter(filter);
    lookup_->SetFiltered(!filter.isEmpty());
    {
        TKibControlsOff off(*view_);
        const TBookmark mark = view_->IsEmpty() ? 0 : view_->GetBookmark();
        for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
            bool exists = true;
            if (types.contains(Int(*lookup_, "BlogListType")))
                exists = view_->Locate(QStringLiteral("Pid"), Int(*lookup_, "Id"));
            lookup_->Edit();
            Set(*lookup_, "SubNodeExists", exists);
            lookup_->Post();
        }
        if (mark != 0 && view_->BookmarkValid(mark))
            view_->GotoBookmark(mark);
    }
    lookup_->SetFiltered(false);
    lookup_->SetFilter(QString());
    if (extendFilter) {
        view_->SetFilter(filter.isEmpty()
                             ? QStringLiteral("SubNodeExists = True")
                             : QStringLiteral("(%1) and SubNodeExists = True").arg(filter));
        view_->SetFiltered(true);
    }
}

void TVeyBlogListDataController::ShowProfileOnly(bool value) {
    QString text;
    BuildViewFilter(viewKind_, text);
    if (value) {
        view_->SetFilter(text.isEmpty()
                             ? QStringLiteral("VisibleInProfile = True")
                             : QStringLiteral("(%1) and (VisibleInProfile = True)").arg(text));
        view_->SetFiltered(true);
        return;
    }
    view_->SetFilter(text);
    view_->SetFiltered(!text.isEmpty());
}

void TVeyBlogListDataController::ApplyProfile(const TVeyBlogListIdArray& ids, bool visible) {
    QString text;
    BuildViewFilter(viewKind_, text);
    view_->DisableControls();
    struct TFinally {
        TVeyBlogListDataController& c;
        ~TFinally() {
            c.view_->SetIndexFieldNames(kIndex);
            c.view_->EnableControls();
        }
    } finallyStep{*this};
    view_->SetFiltered(false);
    for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
        const int type = Int(*lookup_, "BlogListType");
        lookup_->Edit();
        Set(*lookup_, "VisibleInProfile", type < 6 || type > 20 ? true : !visible);
        lookup_->Post();
    }
    const auto mark = [&](int32_t id) {
        if (!LocateLookup(id))
            return;
        lookup_->Edit();
        Set(*lookup_, "VisibleInProfile", visible);
        lookup_->Post();
    };
    for (int32_t id : ids) {
        if (!LocateLookup(id))
            continue;
        const int32_t parent = Int(*lookup_, "Pid");
        mark(id);
        mark(parent);
        QList<int32_t> children;
        QList<int32_t> commentNodes;
        for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
            const int type = Int(*lookup_, "BlogListType");
            if (Int(*lookup_, "Pid") == id && (type == 16 || type == 17)) {
                children << Int(*lookup_, "Id");
                if (type == 17)
                    commentNodes << Int(*lookup_, "Id");
            }
        }
        for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
            const int type = Int(*lookup_, "BlogListType");
            if (type >= 18 && type <= 20 && commentNodes.contains(Int(*lookup_, "Pid")))
                children << Int(*lookup_, "Id");
        }
        for (int32_t child : children)
            mark(child);
    }
    view_->SetFilter(text.isEmpty()
                         ? QStringLiteral("VisibleInProfile = True")
                         : QStringLiteral("(%1) and (VisibleInProfile = True)").arg(text));
    view_->SetFiltered(true);
}

void TVeyBlogListDataController::ShowAccountChildren(int32_t accountId, bool profileOnly) {
    view_->SetFilter(profileOnly
                         ? QStringLiteral("Pid = %1 and VisibleInProfile = True").arg(accountId)
                         : QStringLiteral("Pid = %1").arg(accountId));
    view_->SetFiltered(true);
}

void TVeyBlogListDataController::ShowChildren(int32_t id) {
    view_->SetFilter(QStringLiteral("(Pid = %1)").arg(id));
    view_->SetFiltered(true);
}

void TVeyBlogListDataController::ShowWebDiaryBlogs() {
    view_->SetFilter(QStringLiteral("Id in (-6, -7, -8) or PID in (-6, -7, -8)"));
    view_->SetFiltered(true);
    UpdateSubNodeExists({6, 7, 8}, true);
}

// Focused row

int32_t TVeyBlogListDataController::GetFocusedId() {
    return view_->IsEmpty() ? 0 : Int(*view_, "Id");
}

int32_t TVeyBlogListDataController::GetFocusedAccountId() {
    if (view_->IsEmpty())
        return 0;
    return IsAccountType(Int(*view_, "BlogListType")) ? Int(*view_, "Id") : Int(*view_, "Pid");
}

bool TVeyBlogListDataController::IsFocusedAccount() {
    return !view_->IsEmpty() && IsAccountType(Int(*view_, "BlogListType"));
}

bool TVeyBlogListDataController::IsFocusedBlog() {
    return !view_->IsEmpty() && IsBlogType(Int(*view_, "BlogListType"));
}

bool TVeyBlogListDataController::GetFocusedSelection(int kind) {
    if (view_->IsEmpty())
        return false;
    return Bool(*view_, kind == 0 ? "Selected" : "GetTemplateSelection");
}

TDateTime TVeyBlogListDataController::GetFocusedScheduleTime() {
    if (view_->IsEmpty())
        return NoDateTime;
    const QVariant v = view_->FieldValue(QStringLiteral("ScheduleTime"));
    return v.isNull() ? NoDateTime : v.toDouble();
}

bool TVeyBlogListDataController::HasFocusedScheduleTime() {
    return !IsNoDateTime(GetFocusedScheduleTime());
}

void TVeyBlogListDataController::GetFocusedStorage(int kind, TVeySelectedAlbumRec& album) {
    if (!view_->IsEmpty() && kind >= 0 && kind <= 3)
        album = StorageOfRow(*view_, kind);
}

// Nodes by id

void TVeyBlogListDataController::GetNodeNameById(int32_t id, QString& name) {
    name = LocateLookup(id) ? Text(*lookup_, "Name") : QString();
}

uint8_t TVeyBlogListDataController::GetBlogCapabilities(int32_t id) {
    if (!LocateLookup(id))
        return 0;
    return static_cast<uint8_t>((Bool(*lookup_, "SupportNewMedia") ? kBlogCapNewMedia : 0) |
                                (Bool(*lookup_, "SupportAlert") ? kBlogCapAlert : 0) |
                                (Bool(*lookup_, "SupportPage") ? kBlogCapPage : 0) |
                                (Bool(*lookup_, "SupportComment") ? kBlogCapComment : 0));
}

int32_t TVeyBlogListDataController::GetAccountIdOfNode(int32_t id) {
    if (!LocateLookup(id))
        return 0;
    const int type = Int(*lookup_, "BlogListType");
    if (type == 10 || type == 15)
        return Int(*lookup_, "Pid");
    if (type >= 11 && type <= 13)
        return 1;
    return 0;
}

bool TVeyBlogListDataController::GetAccountInfo(int32_t accountId, TJovBlogAccountInfoRec& info) {
    if (!LocateLookup(accountId)) {
        info.Id = 0;
        return false;
    }
    info.Id = Int(*lookup_, "Id");
    info.Name = Text(*lookup_, "Name");
    info.Token = Text(*lookup_, "Token");
    info.TokenSecret = Text(*lookup_, "TokenSecret");
    info.Password = Text(*lookup_, "Password");
    info.HostId = Int(*lookup_, "HostId");
    info.CapabilityFlags = GetBlogCapabilities(accountId);
    info.SimpleHTML = Bool(*lookup_, "SimpleHTML") ? 1 : 0;
    info.Permalink = Text(*lookup_, "Permalink");
    info.BlogListIconIndex = Int(*lookup_, "BlogListIconIndex");
    info.AlertIconIndex = Int(*lookup_, "AlertIconIndex");
    return true;
}

void TVeyBlogListDataController::GetAccountInfoOfNode(int32_t id, TJovBlogAccountInfoRec& info) {
    (void)GetAccountInfo(GetAccountIdOfNode(id), info);
}

bool TVeyBlogListDataController::GetBlogTreeRec(int32_t id, TVeyAccountBlogListTreeRec& rec) {
    if (!LocateLookup(id))
        return false;
    rec.Id = id;
    rec.Pid = Int(*lookup_, "Pid");
    rec.BlogListType = static_cast<uint8_t>(Int(*lookup_, "BlogListType"));
    rec.Name = Text(*lookup_, "Name");
    rec.Permalink = Text(*lookup_, "Permalink");
    rec.HostId = Int(*lookup_, "HostId");
    rec.Password = Text(*lookup_, "Password");
    rec.APILink = Text(*lookup_, "APILink");
    rec.CapabilityFlags = GetBlogCapabilities(id);
    rec.SimpleHTML = Bool(*lookup_, "SimpleHTML");
    rec.TemplateExist = Bool(*lookup_, "TemplateExist");
    rec.Storage.Photo = StorageOfRow(*lookup_, 0);
    rec.Storage.Music = StorageOfRow(*lookup_, 1);
    rec.Storage.Video = StorageOfRow(*lookup_, 2);
    rec.Storage.Misc = StorageOfRow(*lookup_, 3);
    rec.AccountIconIndex = Int(*lookup_, "BlogListIconIndex");
    rec.AlertImageIndex = Int(*lookup_, "AlertIconIndex");
    return true;
}

void TVeyBlogListDataController::GetBlogRec(int32_t id, TVeySelectedBlogListInfoRec& rec) {
    if (!LocateLookup(id))
        return;
    rec.Id = id;
    rec.ServerBlogListId = Text(*lookup_, "ServerBlogListId");
    rec.Name = Text(*lookup_, "Name");
    rec.BlogListType = static_cast<uint8_t>(Int(*lookup_, "BlogListType"));
    rec.Permalink = Text(*lookup_, "Permalink");
    rec.Pid = Int(*lookup_, "Pid");
    rec.HostId = Int(*lookup_, "HostId");
    const QVariant time = lookup_->FieldValue(QStringLiteral("ScheduleTime"));
    rec.ScheduleTime = time.isNull() ? NoDateTime : time.toDouble();
    GetUploadStorage(id, rec.UploadStorage);
}

void TVeyBlogListDataController::GetUploadStorage(int32_t id, TVeySelectedAlbumRec& album) {
    if (!LocateLookup(id)) {
        album.Id = 0;
        album.Name.clear();
        album.AlbumType = 0;
        return;
    }
    const TVeySelectedAlbumRec photo = StorageOfRow(*lookup_, 0);
    const TVeySelectedAlbumRec chosen = photo.Id != 0 ? photo : StorageOfRow(*lookup_, 3);
    album.Id = chosen.Id;
    album.Name = chosen.Name;
    album.AlbumType = chosen.AlbumType;
}

bool TVeyBlogListDataController::IsWebDiaryBlog(int32_t id) {
    if (!LocateLookup(id))
        return false;
    const int type = Int(*lookup_, "BlogListType");
    return type >= 10 && type <= 13;
}

void TVeyBlogListDataController::GetAccountBlogs(int32_t accountId,
                                                 TVeyAccountBlogListInfoArray& blogs) {
    for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
        if (Int(*lookup_, "Pid") == accountId && IsBlogType(Int(*lookup_, "BlogListType")))
            blogs.append({Int(*lookup_, "Id"), accountId, Text(*lookup_, "Name")});
    }
}

bool TVeyBlogListDataController::AccountHasSelection(int32_t accountId, int kind) {
    if (kind != 0 && kind != 1)
        return false;
    const char* field = kind == 0 ? "Selected" : "GetTemplateSelection";
    for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
        if (Int(*lookup_, "Pid") == accountId && Bool(*lookup_, field))
            return true;
    }
    return false;
}

// View queries and selection

int32_t TVeyBlogListDataController::GetTemplateBlogId() {
    for (int row = 0; row < view_->RecordCount(); ++row) {
        const int type =
            view_->ValueAt(row, view_->FieldIndex(QStringLiteral("BlogListType"))).toInt();
        if (IsBlogType(type) &&
            view_->ValueAt(row, view_->FieldIndex(QStringLiteral("TemplateExist"))).toBool())
            return view_->ValueAt(row, view_->FieldIndex(QStringLiteral("Id"))).toInt();
    }
    return -1;
}

bool TVeyBlogListDataController::HasAnyAccount() {
    for (view_->First(); !view_->Eof(); view_->Next()) {
        if (IsAccountType(Int(*view_, "BlogListType")))
            return true;
    }
    return false;
}

void TVeyBlogListDataController::GetSelectedBlogs(int kind, TVeySelectedBlogListInfoArray& blogs) {
    const char* field = kind == 0 ? "Selected" : "GetTemplateSelection";
    QList<int32_t> ids;
    for (int row = 0; row < view_->RecordCount(); ++row) {
        const int type =
            view_->ValueAt(row, view_->FieldIndex(QStringLiteral("BlogListType"))).toInt();
        if (IsBlogType(type) && view_->ValueAt(row, view_->FieldIndex(F(field))).toBool())
            ids << view_->ValueAt(row, view_->FieldIndex(QStringLiteral("Id"))).toInt();
    }
    for (int32_t id : ids) {
        TVeySelectedBlogListInfoRec rec;
        GetBlogRec(id, rec);
        blogs.append(rec);
    }
}

int TVeyBlogListDataController::CountSelectedBlogs(int kind) {
    TVeySelectedBlogListInfoArray blogs;
    GetSelectedBlogs(kind, blogs);
    return static_cast<int>(blogs.size());
}

bool TVeyBlogListDataController::HasSelectedBlog() {
    for (int row = 0; row < view_->RecordCount(); ++row) {
        const int type =
            view_->ValueAt(row, view_->FieldIndex(QStringLiteral("BlogListType"))).toInt();
        if (IsBlogType(type) &&
            view_->ValueAt(row, view_->FieldIndex(QStringLiteral("Selected"))).toBool())
            return true;
    }
    return false;
}

bool TVeyBlogListDataController::AllSelectedHaveStorage() {
    for (int row = 0; row < view_->RecordCount(); ++row) {
        const auto value = [&](const char* f) {
            return view_->ValueAt(row, view_->FieldIndex(F(f)));
        };
        if (value("Selected").toBool() && value("PhotoStorageId").toInt() == 0 &&
            value("MiscStorageId").toInt() == 0)
            return false;
    }
    return true;
}

void TVeyBlogListDataController::SelectOnlyBlog() {
    const int32_t focused = GetFocusedId();
    int blogs = 0;
    int32_t only = 0;
    for (int row = 0; row < view_->RecordCount(); ++row) {
        const int type =
            view_->ValueAt(row, view_->FieldIndex(QStringLiteral("BlogListType"))).toInt();
        if (IsBlogType(type)) {
            ++blogs;
            only = view_->ValueAt(row, view_->FieldIndex(QStringLiteral("Id"))).toInt();
        }
    }
    if (blogs != 1)
        return;
    if (LocateLookup(only)) {
        lookup_->Edit();
        Set(*lookup_, "Selected", true);
        lookup_->Post();
    }
    RefindFocused(focused);
}

void TVeyBlogListDataController::ToggleFocusedSelection() {
    if (!IsFocusedBlog())
        return;
    view_->Edit();
    Set(*view_, "Selected", !Bool(*view_, "Selected"));
    view_->Post();
}

void TVeyBlogListDataController::SetAllBlogsSelection(bool value, int kind) {
    TKibWaitCursor busy;
    const char* field = kind == 0 ? "Selected" : "GetTemplateSelection";
    for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
        if (!IsBlogType(Int(*lookup_, "BlogListType")))
            continue;
        lookup_->Edit();
        Set(*lookup_, field, value);
        lookup_->Post();
    }
}

void TVeyBlogListDataController::ClearSelection(int kind) {
    const char* field = kind == 0 ? "Selected" : "GetTemplateSelection";
    for (view_->First(); !view_->Eof(); view_->Next()) {
        view_->Edit();
        Set(*view_, field, false);
        view_->Post();
    }
}

void TVeyBlogListDataController::SetSelection(const TVeySelectedBlogListInfoArray& blogs,
                                              int kind) {
    const int32_t focused = GetFocusedId();
    ClearSelection(kind);
    const char* field = kind == 0 ? "Selected" : "GetTemplateSelection";
    for (const TVeySelectedBlogListInfoRec& blog : blogs) {
        if (!view_->Locate(QStringLiteral("Id"), blog.Id))
            continue;
        view_->Edit();
        Set(*view_, field, true);
        view_->Post();
    }
    RefindFocused(focused);
}

void TVeyBlogListDataController::ResetSelections() {
    module_.BeginUpdate();
    for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
        lookup_->Edit();
        Set(*lookup_, "Selected", false);
        Set(*lookup_, "GetTemplateSelection", false);
        Set(*lookup_, "BlogListSelectionVisible", false);
        Set(*lookup_, "TemplateSelectionVisible", false);
        Set(*lookup_, "ScheduleTime", QVariant());
        Set(*lookup_, "DisplayScheduleInfo",
            IsBlogType(Int(*lookup_, "BlogListType")) ? QVariant(kPublishNow) : QVariant());
        lookup_->Post();
    }
    module_.EndUpdate(false);
}

// Schedule times

void TVeyBlogListDataController::StoreSchedule(TDateTime time) {
    view_->Edit();
    if (IsNoDateTime(time)) {
        Set(*view_, "ScheduleTime", QVariant());
        Set(*view_, "DisplayScheduleInfo", kPublishNow);
    } else {
        Set(*view_, "ScheduleTime", time);
        Set(*view_, "DisplayScheduleInfo", FormatDateTime(time));
    }
    view_->Post();
}

void TVeyBlogListDataController::SetFocusedScheduleTime(TDateTime time) {
    if (!view_->IsEmpty())
        StoreSchedule(time);
}

void TVeyBlogListDataController::ClearFocusedScheduleTime() {
    SetFocusedScheduleTime(NoDateTime);
}

void TVeyBlogListDataController::ApplyScheduleTime(int mode, int interval, TDateTime time) {
    TKibWaitCursor busy;
    if (mode == 0) {
        SetFocusedScheduleTime(time);
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    const int32_t focused = GetFocusedId();
    StoreSchedulesWhere(interval, time, [this, mode, focused] {
        return mode != 1 || Int(*view_, "Id") == focused ||
               view_->FieldValue(QStringLiteral("ScheduleTime")).isNull();
    });
}

void TVeyBlogListDataController::ApplyScheduleTimeToSelected(int interval, TDateTime time) {
    TKibWaitCursor busy;
    StoreSchedulesWhere(interval, time, [this] {
        return view_->FieldValue(QStringLiteral("Selected")).toBool();
    });
}

void TVeyBlogListDataController::StoreSchedulesWhere(int interval, TDateTime time,
                                                     const std::function<bool()>& takes) {
    const int32_t focused = GetFocusedId();
    bool first = true;
    TDateTime next = time;
    for (view_->First(); !view_->Eof(); view_->Next()) {
        if (!IsBlogType(Int(*view_, "BlogListType")) || !takes())
            continue;
        if (!first)
            next = interval >= 1 ? next + interval / 1440.0 : time;
        first = false;
        StoreSchedule(next);
    }
    RefindFocused(focused);
}

// Storages

void TVeyBlogListDataController::SetFocusedStorage(int kind, const TVeySelectedAlbumRec& album) {
    if (view_->IsEmpty() || kind < 0 || kind > 3)
        return;
    const TStorageFields& s = kStorageFields[kind];
    view_->Edit();
    Set(*view_, s.Id, album.Id);
    Set(*view_, s.Name, album.Name);
    Set(*view_, s.Type, static_cast<int>(album.AlbumType));
    view_->Post();
}

void TVeyBlogListDataController::ClearFocusedStorage(int kind) {
    if (view_->IsEmpty() || kind < 0 || kind > 3)
        return;
    const TStorageFields& s = kStorageFields[kind];
    view_->Edit();
    Set(*view_, s.Id, QVariant());
    Set(*view_, s.Name, QVariant());
    Set(*view_, s.Type, QVariant());
    view_->Post();
}

bool TVeyBlogListDataController::SaveAllStorages() {
    const IPtr<ILannixBlogList> blogList = LannixDomain(&ILannix::GetBlogList);
    if (!blogList)
        return false;
    lastError_.clear();
    const int32_t focused = GetFocusedId();
    bool allStored = true;
    for (view_->First(); !view_->Eof(); view_->Next()) {
        const int32_t id = Int(*view_, "Id");
        for (uint8_t kind = 0; kind <= 3; ++kind) {
            TJovExecResultRec result;
            blogList->SetBlogStorage(id, kind, StorageOfRow(*view_, kind), result);
            if (result.Result != 0) {
                allStored = false;
                lastError_ = result.Error.ErrorMessage;
            }
        }
    }
    RefindFocused(focused);
    return allStored;
}

// Counts

void TVeyBlogListDataController::LoadAccountPostCounts(int32_t taskCount) {
    const IPtr<ILannixBlogAccount> accounts = LannixDomain(&ILannix::GetBlogAccount);
    if (!accounts)
        return;
    TJovBlogAccountPostCountArray counts;
    accounts->GetAccountPostCounts(counts);
    for (const TJovBlogAccountPostCountRec& count : counts) {
        if (!LocateLookup(count.Id))
            continue;
        lookup_->Edit();
        Set(*lookup_, "PostCount", count.PostCount);
        Set(*lookup_, "PageCount", count.PageCount);
        Set(*lookup_, "TaskCount", 0);
        lookup_->Post();
    }
    if (LocateLookup(-2)) {
        lookup_->Edit();
        Set(*lookup_, "PostCount", 0);
        Set(*lookup_, "PageCount", 0);
        Set(*lookup_, "TaskCount", taskCount);
        lookup_->Post();
    }
}

void TVeyBlogListDataController::LoadBlogPostCounts(int32_t accountId) {
    const IPtr<ILannixBlogAccount> accounts = LannixDomain(&ILannix::GetBlogAccount);
    if (!accounts)
        return;
    TJovBlogListPostCountArray counts;
    accounts->GetBlogPostCounts(accountId, counts);
    for (const TJovBlogListPostCountRec& count : counts) {
        if (!LocateLookup(count.Id))
            continue;
        lookup_->Edit();
        Set(*lookup_, "PostCount", count.PostCount);
        Set(*lookup_, "PageCount", count.PageCount);
        lookup_->Post();
    }
}

// Tree changes

void TVeyBlogListDataController::Reload() {
    const IPtr<ILannixBlogList> blogList = LannixDomain(&ILannix::GetBlogList);
    if (!blogList)
        return;
    const TKibBlogListNeighbours& hooks = module_.Neighbours();
    TVeyAccountBlogListTreeArray nodes;
    TJovExecResultRec result;
    blogList->GetAccountBlogListTree(
        hooks.WebDiaryAccountKey ? hooks.WebDiaryAccountKey() : QString(), 9105, nodes, result);
    if (result.Result != 0)
        return;
    view_->EmptyDataSet();
    for (const TFixedNode& fixed : kFixedNodes) {
        TVeyAccountBlogListTreeRec node;
        node.Id = fixed.Id;
        node.Pid = fixed.Id == -1 ? 0 : -1;
        node.Name = QString::fromLatin1(fixed.Name);
        node.BlogListType = static_cast<uint8_t>(fixed.Type);
        AddOrUpdateNode(node);
    }
    QHash<int32_t, uint8_t> accountFlags;
    for (TVeyAccountBlogListTreeRec node : nodes) {
        if (node.BlogListType == 9 || node.BlogListType == 14) {
            if (hooks.HostCapabilities)
                node.CapabilityFlags = hooks.HostCapabilities(node.HostId, node.CapabilityFlags);
            accountFlags.insert(node.Id, node.CapabilityFlags);
        } else if (IsBlogType(node.BlogListType)) {
            node.CapabilityFlags = accountFlags.value(node.Pid, 0);
        }
        AddOrUpdateNode(node);
    }
    UpdateSubNodeExists({6, 7, 8, 9, 14}, false);
    module_.NotifyBlogListChanged(0);
}

QString StoredBlogUserName(int32_t accountId) {
    const IPtr<ILannixBlogAccount> accounts = LannixDomain(&ILannix::GetBlogAccount);
    if (!accounts)
        return {};
    QString stored;
    accounts->GetEncipheredUserName(accountId, stored);
    QString name = DecryptStoredText(stored, QString::number(accountId));
    name.remove(QString::fromLatin1(kBlogUserNameMarker));
    return name;
}

void TVeyBlogListDataController::AddOrUpdateNode(const TVeyAccountBlogListTreeRec& node) {
    const int type = node.BlogListType;
    const bool accountType = type == 9 || type == 14;
    const bool found = LocateLookup(node.Id);
    int icon = -1;
    int alert = -1;
    if (found) {
        icon = Int(*lookup_, "BlogListIconIndex");
        alert = Int(*lookup_, "AlertIconIndex");
        lookup_->Edit();
    } else {
        lookup_->Append();
        Set(*lookup_, "Id", node.Id);
        int32_t pid = node.Pid;
        if ((type >= 6 && type <= 9) || type == 14)
            pid = -1;
        else if (type >= 11 && type <= 13)
            pid = -(type - 5);
        Set(*lookup_, "Pid", pid);
        Set(*lookup_, "BlogListType", type);
        Set(*lookup_, "SortIndex", BlogListSortIndex(type));
        Set(*lookup_, "VisibleInProfile", true);
        Set(*lookup_, "SubNodeExists", true);
        for (const char* f : {"PostCount", "PageCount", "TaskCount", "CommentCount"})
            Set(*lookup_, f, 0);
    }
    Q_UNUSED(accountType);
    Set(*lookup_, "Name", node.Name);
    Set(*lookup_, "NameWithCount", node.Name);
    Set(*lookup_, "ServerBlogListId", node.ServerBlogListId);
    Set(*lookup_, "Permalink", node.Permalink);
    Set(*lookup_, "HostId", node.HostId);
    Set(*lookup_, "Password", node.Password);
    Set(*lookup_, "Token", node.Token.Token);
    Set(*lookup_, "TokenSecret", node.Token.TokenSecret);
    Set(*lookup_, "APILink", node.APILink);
    Set(*lookup_, "SupportNewMedia", (node.CapabilityFlags & kBlogCapNewMedia) != 0);
    Set(*lookup_, "SupportAlert", (node.CapabilityFlags & kBlogCapAlert) != 0);
    Set(*lookup_, "SupportPage", (node.CapabilityFlags & kBlogCapPage) != 0);
    Set(*lookup_, "SupportComment", (node.CapabilityFlags & kBlogCapComment) != 0);
    Set(*lookup_, "SimpleHTML", node.SimpleHTML);
    if (IsAccountType(type)) {
        if (icon == -1)
            icon = kDefaultAccountIcon;
    } else if (type != 0 && type != 21) {
        icon = FixedIcon(type);
    }
    if (IsBlogType(type))
        Set(*lookup_, "DisplayScheduleInfo", kPublishNow);
    Set(*lookup_, "BlogListIconIndex", icon);
    Set(*lookup_, "AlertIconIndex", found && !(type == 9 || type == 14) ? 0 : alert);
    for (int kind = 0; kind < 4; ++kind) {
        const TVeySelectedAlbumRec& album = StorageOfRec(node.Storage, kind);
        const TStorageFields& s = kStorageFields[kind];
        Set(*lookup_, s.Id, album.Id);
        Set(*lookup_, s.Type, static_cast<int>(album.AlbumType));
        const bool mapsDefault = kind == 0 || kind == 3;
        Set(*lookup_, s.Name,
            mapsDefault && album.Name == kDefaultAlbumMarker ? kDefaultAlbumName : album.Name);
    }
    for (const char* f : {"Selected", "BlogListSelectionVisible", "GetTemplateSelection",
                          "TemplateSelectionVisible", "WantBold"})
        Set(*lookup_, f, false);
    Set(*lookup_, "TemplateExist", node.TemplateExist);
    Set(*lookup_, "Extra", node.Extra);
    Set(*lookup_, "DisplayPostCount", QStringLiteral("0"));
    lookup_->Post();

    if (IsBlogType(type)) {
        AddSubNodes(node.Id, node.Pid);
    } else if (!found && type == 14 && (node.CapabilityFlags & kBlogCapAlert) &&
               module_.Neighbours().AddPlanningTask) {
        module_.Neighbours().AddPlanningTask(node.Id, node.HostId, StoredBlogUserName(node.Id),
                                             node.Password);
    }
}

void TVeyBlogListDataController::AddSubNodes(int32_t blogId, int32_t accountId) {
    TJovBlogAccountInfoRec account;
    (void)GetAccountInfo(accountId, account);
    const auto subNode = [&](int type, const QString& name) {
        TVeyAccountBlogListTreeRec node;
        node.Id = 0;
        for (lookup_->First(); !lookup_->Eof(); lookup_->Next()) {
            if (Int(*lookup_, "Pid") == blogId && Int(*lookup_, "BlogListType") == type) {
                node.Id = Int(*lookup_, "Id");
                break;
            }
        }
        if (node.Id == 0)
            node.Id = ++gSyntheticId;
        node.Pid = blogId;
        node.Extra = blogId;
        node.Name = name;
        node.HostId = account.HostId;
        node.BlogListType = static_cast<uint8_t>(type);
        AddOrUpdateNode(node);
    };
    if (account.CapabilityFlags & kBlogCapPage)
        subNode(BlogListType::Pages, QStringLiteral("Pages"));
    if (account.CapabilityFlags & kBlogCapComment) {
        subNode(BlogListType::Comments, QStringLiteral("Comments"));
        if (module_.Neighbours().AddBlogPlanningTask)
            module_.Neighbours().AddBlogPlanningTask(account.Id, blogId, account.HostId,
                                                     StoredBlogUserName(account.Id),
                                                     account.Password);
    }
}

void TVeyBlogListDataController::DeleteDescendants(int32_t id) {
    for (;;) {
        if (!lookup_->Locate(QStringLiteral("Pid"), id))
            return;
        const int32_t child = Int(*lookup_, "Id");
        lookup_->Delete();
        DeleteDescendants(child);
    }
}

void TVeyBlogListDataController::AddAccountWithBlogs(const TVeyBlogAccountCompleteInfoRec& info) {
    const TJovBlogAccountInfoRec& account = info.Account;
    TVeyAccountBlogListTreeRec accountNode;
    accountNode.Id = account.Id;
    accountNode.Name = account.Name;
    accountNode.Password = account.Password;
    accountNode.Token.Token = account.Token;
    accountNode.Token.TokenSecret = account.TokenSecret;
    accountNode.CapabilityFlags = account.CapabilityFlags;
    accountNode.SimpleHTML = account.SimpleHTML != 0;
    accountNode.AccountIcon = account.AccountIcon;
    accountNode.AlertImage = account.AlertImage;
    accountNode.HostId = account.HostId;
    accountNode.BlogListType = account.Id == 1 ? 9 : 14;
    accountNode.Permalink = account.Permalink;
    AddOrUpdateNode(accountNode);
    if (account.Id == 1) {
        for (int32_t group : {-6, -7, -8})
            DeleteDescendants(group);
    } else {
        DeleteDescendants(account.Id);
    }
    for (const TVeyBlogListInfoRec& blog : info.Blogs) {
        TVeyAccountBlogListTreeRec node;
        node.Id = blog.Id;
        node.Pid = account.Id;
        node.Name = blog.Name;
        node.ServerBlogListId = blog.ServerBlogListId;
        node.Token = accountNode.Token;
        node.CapabilityFlags = account.CapabilityFlags;
        node.HostId = account.HostId;
        if (account.Id == 1)
            node.BlogListType = blog.WebDiaryKind >= 1 && blog.WebDiaryKind <= 3
                                    ? static_cast<uint8_t>(10 + blog.WebDiaryKind)
                                    : 10;
        else
            node.BlogListType = 15;
        node.Permalink = blog.HomePage;
        node.Storage = blog.Storage;
        AddOrUpdateNode(node);
    }
    const bool categorised =
        std::any_of(info.Categories.begin(), info.Categories.end(),
                    [](const TVeySaveBlogListCategoryRec& c) { return !c.Categories.isEmpty(); }) ||
        std::any_of(info.Labels.begin(), info.Labels.end(),
                    [](const TVeySaveBlogListLabelRec& l) { return !l.Labels.isEmpty(); });
    if (categorised && module_.Neighbours().ReloadBlogCategories)
        module_.Neighbours().ReloadBlogCategories();
    module_.NotifyBlogListChanged(account.Id);
}

int TVeyBlogListDataController::RemoveAccount(int32_t accountId) {
    TKibWaitCursor busy;
    lastError_.clear();
    module_.BeginUpdate();
    const int savePoint = lookup_->SavePoint();
    int result = 0;
    try {
        if (accountId == 1) {
            ShowInfoMessage(QStringLiteral(
                "You are not allowed to remove this account now, because Pennolo requires the "
                "presence of My Mirrowen account in order to function properly."));
        } else if (LocateLookup(accountId)) {
            const QString name = Text(*lookup_, "Name");
            const IPtr<ILannixBlogAccount> accounts = LannixDomain(&ILannix::GetBlogAccount);
            if (AskYesNo(QStringLiteral("Are you sure you want to remove \"%1\" ?").arg(name)) ==
                IDYES) {
                if (!accounts)
                    throw Exception(QStringLiteral("The database task layer is not available."));
                if (!accounts->DeleteAccount(accountId))
                    throw Exception(
                        QStringLiteral("The account \"%1\" could not be removed.").arg(name));
                if (LocateLookup(accountId))
                    lookup_->Delete();
                while (lookup_->Locate(QStringLiteral("Pid"), accountId)) {
                    const int32_t blog = Int(*lookup_, "Id");
                    lookup_->Delete();
                    DeleteDescendants(blog);
                    if (module_.Neighbours().RemoveTasksOfTarget)
                        module_.Neighbours().RemoveTasksOfTarget(blog);
                }
                if (dmBloggingDB())
                    dmBloggingDB()->RefreshAfterAccountChange(accountId);
                if (module_.Neighbours().RefreshAfterAccountChange)
                    module_.Neighbours().RefreshAfterAccountChange(accountId);
                result = 1;
            }
        }
    } catch (const std::exception& e) {
        lookup_->SetSavePoint(savePoint);
        lastError_ = ExceptionMessage(e);
        ShowErrorMessage(lastError_);
        result = 0;
    }
    module_.EndUpdate(true);
    return result;
}

int TVeyBlogListDataController::RemoveFocusedAccount() {
    return RemoveAccount(GetFocusedId());
}

void TVeyBlogListDataController::UpdateBlogAccountBasicInfo(int32_t accountId, const QString& name,
                                                            const QString& userName,
                                                            const QString& password,
                                                            const QString& token,
                                                            const QString& tokenSecret) {
    const IPtr<ILannixBlogAccount> accounts = LannixDomain(&ILannix::GetBlogAccount);
    if (!accounts)
        return;
    if (!accounts->UpdateAccountBasicInfo(accountId, name, userName, password, token, tokenSecret))
        throw Exception(QStringLiteral("The blog account %1 could not be updated.").arg(accountId));
    if (!LocateLookup(accountId))
        throw Exception(QStringLiteral(
            "TVeyBlogListDataController.UpdateBlogAccountBasicInfo: Updating a non-existence blog "
            "account."));
    lookup_->Edit();
    Set(*lookup_, "Name", name);
    Set(*lookup_, "NameWithCount", name);
    Set(*lookup_, "Username", userName);
    Set(*lookup_, "Password", password);
    if (!token.trimmed().isEmpty()) {
        Set(*lookup_, "Token", token);
        Set(*lookup_, "TokenSecret", tokenSecret);
    }
    lookup_->Post();
    module_.NotifyAccountRenamed(accountId, name);
}

// TdmMyArticle

TdmMyArticle::TdmMyArticle()
    : cdsCompleteBlogList_(std::make_unique<TClientDataSet>(QStringLiteral("cdsCompleteBlogList"))),
      cdsCompleteBlogListLookup_(
          std::make_unique<TClientDataSet>(QStringLiteral("cdsCompleteBlogListLookup"))),
      cdsPostCommentStatistic_(
          std::make_unique<TClientDataSet>(QStringLiteral("cdsPostCommentStatistic"))) {
    DefineBlogListFields(*cdsCompleteBlogList_);
    cdsCompleteBlogList_->CreateDataSet();
    cdsCompleteBlogList_->SetTableOnCalcFields(BlogListCalcFields);
    cdsCompleteBlogList_->SetIndexFieldNames(kIndex);
    cdsCompleteBlogListLookup_->CloneCursor(*cdsCompleteBlogList_, true);
    for (const char* f :
         {"DBBlogListId", "UnreadPendingComment", "ReadPendingComment", "UnreadSpamComment",
          "ReadSpamComment", "UnreadApprovedComment", "ReadApprovedComment"})
        cdsPostCommentStatistic_->AddField(F(f), TFieldType::Integer);
    cdsPostCommentStatistic_->CreateDataSet();
    master_ = std::make_unique<TVeyMasterBlogListDataController>(*this, *cdsCompleteBlogList_);
}

TdmMyArticle::~TdmMyArticle() {
    master_.reset();
    controllers_.clear();
}

TVeyBlogListDataController* TdmMyArticle::CreateBlogListController() {
    auto controller = std::make_unique<TVeyBlogListDataController>(*this, *cdsCompleteBlogList_);
    TVeyBlogListDataController* raw = controller.get();
    RegisterController(std::move(controller));
    return raw;
}

void TdmMyArticle::RemoveBlogListController(TVeyBlogListDataController* controller) {
    const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                                 [&](const auto& c) { return c.get() == controller; });
    if (it != controllers_.end())
        controllers_.erase(it);
}

void TdmMyArticle::RegisterController(std::unique_ptr<TVeyBlogListDataController> controller) {
    controllers_.push_back(std::move(controller));
}

void TdmMyArticle::NotifyBlogListChanged(int32_t accountId) {
    for (const auto& c : controllers_) {
        if (c->OnBlogListChanged)
            c->OnBlogListChanged(accountId);
    }
}

void TdmMyArticle::NotifyAccountRenamed(int32_t accountId, const QString& name) {
    for (const auto& c : controllers_) {
        if (c->OnAccountRenamed)
            c->OnAccountRenamed(accountId, name);
    }
}

void TdmMyArticle::BeginUpdate() {
    cdsCompleteBlogList_->DisableControls();
    for (const auto& c : controllers_)
        c->DisableControls();
}

void TdmMyArticle::EndUpdate(bool afterEndUpdate) {
    cdsCompleteBlogList_->EnableControls();
    for (const auto& c : controllers_) {
        c->EnableControls();
        if (afterEndUpdate)
            c->AfterEndUpdate();
    }
}

void TdmMyArticle::Reload() {
    master_->Reload();
    LoadCommentStatistics();
}

void TdmMyArticle::LoadCommentStatistics() {
    IPtr<ILannixBlogPost> posts;
    if (LannixRoot())
        LannixRoot()->GetBlogPost(posts.put());
    if (!posts)
        return;
    TKibBlogListPostCommentStatisticArray statistics;
    posts->GetCommentStatistics(statistics);
    cdsPostCommentStatistic_->EmptyDataSet();
    for (const TKibBlogListPostCommentStatisticRec& s : statistics)
        AddCommentStatistic(s.BlogId, 0, s.Pending, 0, s.Spam, 0, s.Approved);
}

template <class F>
void TdmMyArticle::ForLookupRow(int32_t id, F&& f) {
    TClientDataSet& ds = *cdsCompleteBlogListLookup_;
    ds.SetFiltered(false);
    if (ds.Locate(QStringLiteral("Id"), id))
        f(ds);
}

void TdmMyArticle::GetPublishableBlogIds(TVeyBlogListIdArray& ids) {
    TClientDataSet& ds = *cdsCompleteBlogListLookup_;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (IsBlogType(Int(ds, "BlogListType")))
            ids << Int(ds, "Id");
    }
}

int32_t TdmMyArticle::GetBlogIconIndex(int32_t id) {
    int32_t index = -1;
    ForLookupRow(id, [&](TClientDataSet& ds) { index = Int(ds, "BlogListIconIndex"); });
    return index;
}

void TdmMyArticle::GetNodeName(int32_t id, QString& name) {
    name.clear();
    ForLookupRow(id, [&](TClientDataSet& ds) { name = Text(ds, "Name"); });
}

void TdmMyArticle::GetNodePermalink(int32_t id, QString& text) {
    text.clear();
    ForLookupRow(id, [&](TClientDataSet& ds) { text = Text(ds, "Permalink"); });
}

int32_t TdmMyArticle::GetAccountHostId(int32_t id) {
    int32_t parent = 0;
    bool found = false;
    ForLookupRow(id, [&](TClientDataSet& ds) {
        parent = Int(ds, "Pid");
        found = true;
    });
    if (!found)
        return 0;
    int32_t host = 0;
    ForLookupRow(parent, [&](TClientDataSet& ds) { host = Int(ds, "HostId"); });
    return host;
}

bool TdmMyArticle::HasWebDiaryAccount() {
    TClientDataSet& ds = *cdsCompleteBlogListLookup_;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (Int(ds, "BlogListType") == BlogListType::Account)
            return true;
    }
    return neighbours_.WebDiaryHasAccount ? neighbours_.WebDiaryHasAccount() : false;
}

bool TdmMyArticle::FindAccountByName(const QString& name, int32_t& id) {
    TClientDataSet& ds = *cdsCompleteBlogListLookup_;
    ds.SetIndexFieldNames(QString());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (IsAccountType(Int(ds, "BlogListType")) &&
            Text(ds, "Name").toLower() == name.toLower()) {
            id = Int(ds, "Id");
            return true;
        }
    }
    id = 0;
    return false;
}

void TdmMyArticle::SetTemplateExists(int32_t blogId, bool value) {
    TClientDataSet& ds = *cdsCompleteBlogListLookup_;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (Int(ds, "Id") == blogId && IsBlogType(Int(ds, "BlogListType"))) {
            ds.Edit();
            Set(ds, "TemplateExist", value);
            ds.Post();
            return;
        }
    }
}

int32_t TdmMyArticle::GetCommentCount(int32_t blogId, int kind) {
    TClientDataSet& ds = *cdsPostCommentStatistic_;
    if (!ds.Locate(QStringLiteral("DBBlogListId"), blogId))
        return 0;
    switch (kind) {
        case 1:
            return Int(ds, "UnreadApprovedComment") + Int(ds, "ReadApprovedComment");
        case 2:
            return Int(ds, "UnreadPendingComment") + Int(ds, "ReadPendingComment");
        case 3:
            return Int(ds, "UnreadSpamComment") + Int(ds, "ReadSpamComment");
        default:
            return 0;
    }
}

namespace {

int UnreadSum(TClientDataSet& ds) {
    return Int(ds, "UnreadPendingComment") + Int(ds, "UnreadSpamComment") +
           Int(ds, "UnreadApprovedComment");
}

int ReadSum(TClientDataSet& ds) {
    return Int(ds, "ReadPendingComment") + Int(ds, "ReadSpamComment") +
           Int(ds, "ReadApprovedComment");
}

void MoveToRead(TClientDataSet& ds, const char* unread, const char* read) {
    Set(ds, read, Int(ds, read) + Int(ds, unread));
    Set(ds, unread, 0);
}

}  // namespace

void TdmMyArticle::MarkCommentsRead(int32_t blogId, int kind) {
    TClientDataSet& ds = *cdsPostCommentStatistic_;
    if (!ds.Locate(QStringLiteral("DBBlogListId"), blogId))
        return;
    ds.Edit();
    if (kind == 0 || kind == 1)
        MoveToRead(ds, "UnreadApprovedComment", "ReadApprovedComment");
    if (kind == 0 || kind == 2)
        MoveToRead(ds, "UnreadPendingComment", "ReadPendingComment");
    if (kind == 0 || kind == 3)
        MoveToRead(ds, "UnreadSpamComment", "ReadSpamComment");
    ds.Post();
    switch (kind) {
        case 0:
            UpdateCommentNode(blogId, 0, UnreadSum(ds), ReadSum(ds));
            break;
        case 1:
            UpdateCommentNode(blogId, 1, 0, Int(ds, "ReadApprovedComment"));
            break;
        case 2:
            UpdateCommentNode(blogId, 2, 0, Int(ds, "ReadPendingComment"));
            break;
        case 3:
            UpdateCommentNode(blogId, 3, 0, Int(ds, "ReadSpamComment"));
            break;
        default:
            break;
    }
}

void TdmMyArticle::AddCommentStatistic(int32_t blogId, int32_t unreadPending, int32_t readPending,
                                       int32_t unreadSpam, int32_t readSpam, int32_t unreadApproved,
                                       int32_t readApproved) {
    TClientDataSet& ds = *cdsPostCommentStatistic_;
    ds.Append();
    Set(ds, "DBBlogListId", blogId);
    Set(ds, "UnreadPendingComment", unreadPending);
    Set(ds, "ReadPendingComment", readPending);
    Set(ds, "UnreadSpamComment", unreadSpam);
    Set(ds, "ReadSpamComment", readSpam);
    Set(ds, "UnreadApprovedComment", unreadApproved);
    Set(ds, "ReadApprovedComment", readApproved);
    ds.Post();
    UpdateCommentNode(blogId, 0, unreadPending + unreadSpam + unreadApproved,
                      readPending + readSpam + readApproved);
}

void TdmMyArticle::AddNewComments(int32_t blogId, int32_t pending, int32_t spam, int32_t approved) {
    if (cdsCompleteBlogList_->IsEmpty())
        return;
    TClientDataSet& ds = *cdsPostCommentStatistic_;
    if (!ds.Locate(QStringLiteral("DBBlogListId"), blogId)) {
        AddCommentStatistic(blogId, pending, 0, spam, 0, approved, 0);
        return;
    }
    ds.Edit();
    Set(ds, "UnreadPendingComment", Int(ds, "UnreadPendingComment") + pending);
    Set(ds, "UnreadSpamComment", Int(ds, "UnreadSpamComment") + spam);
    Set(ds, "UnreadApprovedComment", Int(ds, "UnreadApprovedComment") + approved);
    ds.Post();
    UpdateCommentNode(blogId, 0, UnreadSum(ds), ReadSum(ds));
}

void TdmMyArticle::UpdateCommentTotals(int32_t blogId, int32_t pending, int32_t spam,
                                       int32_t approved) {
    if (cdsCompleteBlogList_->IsEmpty())
        return;
    TClientDataSet& ds = *cdsPostCommentStatistic_;
    if (!ds.Locate(QStringLiteral("DBBlogListId"), blogId)) {
        AddCommentStatistic(blogId, pending, 0, spam, 0, approved, 0);
        return;
    }
    const auto apply = [&](int32_t total, const char* unread, const char* read) {
        const int32_t r = Int(ds, read);
        if (total < r) {
            Set(ds, read, total);
            Set(ds, unread, 0);
        } else {
            Set(ds, unread, total - r);
        }
    };
    ds.Edit();
    apply(pending, "UnreadPendingComment", "ReadPendingComment");
    apply(spam, "UnreadSpamComment", "ReadSpamComment");
    apply(approved, "UnreadApprovedComment", "ReadApprovedComment");
    ds.Post();
    UpdateCommentNode(blogId, 0, UnreadSum(ds), ReadSum(ds));
}

void TdmMyArticle::UpdateCommentNode(int32_t blogId, int kind, int32_t unread, int32_t read) {
    Q_UNUSED(read);
    const int type = CommentNodeType(kind);
    if (type < 0)
        return;
    TClientDataSet& ds = *cdsCompleteBlogListLookup_;
    TKibControlsOff off(*cdsCompleteBlogList_);
    ds.SetFiltered(false);
    if (!ds.Locate(QStringLiteral("Extra;BlogListType"), QVariantList{blogId, type}))
        return;
    ds.Edit();
    Set(ds, "CommentCount", unread);
    const QString name = Text(ds, "Name");
    Set(ds, "NameWithCount", unread != 0 ? QStringLiteral("%1 (%2)").arg(name).arg(unread) : name);
    Set(ds, "WantBold", unread > 0);
    ds.Post();
}

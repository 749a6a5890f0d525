/*
 * Keeps the trees of places where images can be stored: photo accounts, FTP folders and blogs,
 * with a flag on those used as web albums. The complete tree is filled from the online storage
 * interface and shared with data controllers, which look at the same rows through cursors of their
 * own. The web-album tree and the new-media list are read straight from the database with union
 * statements and then adjusted row by row. Flags are written through the store interfaces, and
 * SaveNewMediaSupport also carries its changes into the web-album tree. One module instance is
 * held here for the program, and it owns its controllers.
 */
#include "KibDataImageUploadMethod.h"

#include "DataSet.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataMyArticle.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "LannixBlogListIntf.h"

#include <QCoreApplication>
#include <QSet>

namespace {

const QString kId = QStringLiteral("Id");
const QString kPid = QStringLiteral("Pid");
const QString kName = QStringLiteral("Name");
const QString kPermalink = QStringLiteral("Permalink");
const QString kType = QStringLiteral("AlbumType");
const QString kWebAlbum = QStringLiteral("ConfigAsWebAlbum");
const QString kSelection = QStringLiteral("Selection");
const QString kServerId = QStringLiteral("ServerAlbumId");
const QString kImage = QStringLiteral("ImageIndex");
const QString kHost = QStringLiteral("HostId");
const QString kDefaultName = QStringLiteral("VEY_DEFAULT_ALBUM");
// Ids from -10000 to 0 are shut out, which removes the fixed nodes -1 and -2. Null counts as
// configured because LoadCompleteTree sets it on an account that holds a web album, while an
// account without one stays False and is filtered out.
const QString kConfiguredFilter = QStringLiteral(
    "(((Id < -10000) or (Id > 0)) and ((ConfigAsWebAlbum is Null) or (ConfigAsWebAlbum = True)))");

// When no translation is installed, Qt hands back the text itself, so the English wording is what
// the user then sees.
QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

std::unique_ptr<TdmImageUploadMethod>& Slot() {
    static std::unique_ptr<TdmImageUploadMethod> module;
    return module;
}

// The result is empty when there is no program root, so callers test it before use.
IPtr<ILannixOnlineStorage> OnlineStorage() {
    IPtr<ILannixOnlineStorage> storage;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetOnlineStorage(storage.put());
    return storage;
}

int32_t PhotoHostIcon(int32_t hostId) {
    switch (hostId) {
        case 1:
            return 140;
        case 2:
            return 141;
        case 3:
            return 139;
        case 4:
            return 138;
        default:
            return 86;
    }
}

// The web-album tree's statement: every account with -1 as its parent.
const QString kWebAlbumUnion = QStringLiteral(
    "select cast(CVKDWPA_ID as integer) as ID, cast(-1 as integer) as PID, cast(null as "
    "varchar(50)) as SERVERID, cast(3 as smallint) as METHODTYPE, cast(-1 as smallint) as "
    "IMAGEINDEX, cast(CVKDWPA_NAME as varchar(254)) as NAME, cast(CVKDWPA_HOMEPAGE as blob "
    "sub_type "
    "text segment size 512) as PERMALINK, cast('Y' as char(1)) as NODEVISIBLE, cast(null as "
    "char(1)) as SELECTED from JEB_VKD_WEB_PHOTO_ACC "
    "union all select cast(CVKDWPAB_ID as integer), cast(CVKDWPAB_CVKDWPA_ID as integer), "
    "cast(CVKDWPAB_ALBUM_ID as varchar(50)), cast(5 as smallint), cast(-1 as smallint), "
    "cast(CVKDWPAB_NAME as varchar(254)), cast(CVKDWPAB_PERMALINK as blob sub_type text segment "
    "size 512), cast('Y' as char(1)), cast('N' as char(1)) from JEB_VKD_WEB_PHOTO_ALBUM "
    "union all select cast(CVKDF_ID as integer), cast(-1 as integer), cast(null as varchar(50)), "
    "cast(7 as smallint), cast(-1 as smallint), cast(CVKDF_NAME as varchar(254)), cast(null as "
    "blob sub_type text segment size 512), cast('Y' as char(1)), cast(null as char(1)) from "
    "JEB_VKD_FTP "
    "union all select cast(CVKDFD_ID as integer), cast(CVKDFD_CVKDF_ID as integer), cast(null as "
    "varchar(50)), cast(9 as smallint), cast(-1 as smallint), cast(CVKDFD_NAME as varchar(254)), "
    "cast(null as blob sub_type text segment size 512), cast(CVKDFD_AS_WEB_ALBUM as char(1)), "
    "cast('N' as char(1)) from JEB_VKD_FTP_DIR "
    "union all select cast(CVKDBA_ID as integer), cast(-1 as integer), cast(null as varchar(50)), "
    "cast(10 as smallint), cast(-1 as smallint), cast(CVKDBA_NAME as varchar(254)), "
    "cast(CVKDBA_BLOG_URL as blob sub_type text segment size 512), cast('Y' as char(1)), "
    "cast(null as char(1)) from JEB_VKD_BLOG_ACCOUNT "
    "union all select cast(CVKDBL_ID as integer), cast(CVKDBL_CVKDBA_ID as integer), cast(null as "
    "varchar(50)), cast(11 as smallint), cast(-1 as smallint), cast(CVKDBL_NAME as varchar(254)), "
    "cast(CVKDBL_URL as blob sub_type text segment size 512), cast(CVKDBL_AS_WEB_ALBUM as "
    "char(1)), cast('N' as char(1)) from JEB_VKD_BLOG_LIST join JEB_VKD_BLOG_ACCOUNT on "
    "CVKDBL_CVKDBA_ID = CVKDBA_ID");

// Every blog account, and the blogs of those that take new media.
const QString kNewMediaUnion = QStringLiteral(
    "select cast(CVKDBA_ID as integer) as ID, cast(0 as integer) as PID, cast(CVKDBA_NAME as "
    "varchar(254)) as NAME, cast(0 as smallint) as NODETYPE, cast(null as char(1)) as SHOWIT "
    "from JEB_VKD_BLOG_ACCOUNT "
    "union all select cast(CVKDBL_ID as integer), cast(CVKDBL_CVKDBA_ID as integer), "
    "cast(CVKDBL_NAME as varchar(254)), cast(1 as smallint), cast(CVKDBL_AS_WEB_ALBUM as "
    "char(1)) from JEB_VKD_BLOG_LIST join JEB_VKD_BLOG_ACCOUNT on CVKDBL_CVKDBA_ID = CVKDBA_ID "
    "where CVKDBA_NEW_MEDIA = 'Y'");

}  // namespace

// These types get a Selection value in the complete tree, False at first; for other types the
// field is null. RestoreWebAlbumFlags uses the same test to decide which rows it may clear.
bool IsCheckableStorageType(int type) {
    switch (type) {
        case StorageNodeType::DefaultAlbum:
        case StorageNodeType::Album:
        case StorageNodeType::PhotoGroup:
        case StorageNodeType::DefaultFolder:
        case StorageNodeType::FTPFolder:
        case StorageNodeType::Blog:
            return true;
        default:
            return false;
    }
}

// Answers true only for result 0. The error text is set on every path, so a caller can show it as
// it stands after a false answer.
bool WriteWebAlbumFlag(int32_t id, int albumType, bool flag, QString& error) {
    TJovExecResultRec result;
    const IPtr<ILannixOnlineStorage> storage = OnlineStorage();
    if (!storage) {
        error = QStringLiteral("The storage nodes are not available.");
        return false;
    }
    storage->SetWebAlbumFlag(id, static_cast<uint8_t>(albumType), flag, result);
    error = result.Error.ErrorMessage;
    return result.Result == 0;
}

// ---- TVeyOnlineAlbumDataController ----

TVeyOnlineAlbumDataController::TVeyOnlineAlbumDataController(TClientDataSet& completeTree)
    : view_(std::make_unique<TClientDataSet>(QStringLiteral("cdsOnlineAlbumView"))),
      accounts_(std::make_unique<TClientDataSet>(QStringLiteral("cdsOnlineAlbumAccounts"))) {
    // Both cursors are clones over the rows of the complete tree. An edit through one shows in the
    // others, while position, order and filter belong to each cursor.
    view_->CloneCursor(completeTree, true);
    view_->SetIndexFieldNames(QStringLiteral("AlbumType;Name"));
    accounts_->CloneCursor(completeTree, true);
    // Accounts start with the flag False and become Null once a child is a web album. An FTP
    // account with no flagged folder is therefore neither counted by GetAccountCount nor chosen by
    // FocusFirstAccount.
    accounts_->SetFilter(QStringLiteral("AlbumType in (%1, %2, %3) and ((ConfigAsWebAlbum is "
                                        "Null) or (ConfigAsWebAlbum = True))")
                             .arg(StorageNodeType::PhotoAccount)
                             .arg(StorageNodeType::FTPAccount)
                             .arg(StorageNodeType::BlogAccount));
    accounts_->SetFiltered(true);
    accounts_->SetIndexFieldNames(QStringLiteral("AlbumType;Name"));
}

TVeyOnlineAlbumDataController::~TVeyOnlineAlbumDataController() = default;

void TVeyOnlineAlbumDataController::FocusId(int32_t id) {
    TKibControlsOff off(*view_);
    const TBookmark at = view_->GetBookmark();
    // An id that is not in the view leaves the cursor where it was, provided the old bookmark
    // still holds.
    if (!view_->Locate(kId, id) && at != 0 && view_->BookmarkValid(at))
        view_->GotoBookmark(at);
}

int TVeyOnlineAlbumDataController::GetAccountCount() const {
    return accounts_->RecordCount();
}

// The filtered cursor finds the account, and its id then moves the view, because the two cursors
// keep separate positions. With no account the view is not moved.
void TVeyOnlineAlbumDataController::FocusFirstAccount() {
    accounts_->First();
    if (!accounts_->IsEmpty())
        FocusId(accounts_->FieldByName(kId).AsInteger());
}

// Id 0 stands for "there was no row", as both flag methods pass it for an empty view. That case
// and an id that has gone both end at the first row.
void TVeyOnlineAlbumDataController::ReturnTo(int32_t id) {
    if (id == 0 || !view_->Locate(kId, id))
        view_->First();
}

// Only ids are kept, in memory, and each call replaces the earlier list. RestoreWebAlbumFlags can
// be called more than once on the same list, since it does not empty it.
void TVeyOnlineAlbumDataController::RememberWebAlbumFlags() {
    TKibControlsOff off(*view_);
    const int32_t at = view_->IsEmpty() ? 0 : view_->FieldByName(kId).AsInteger();
    remembered_.clear();
    for (view_->First(); !view_->Eof(); view_->Next())
        if (view_->FieldByName(kWebAlbum).AsBoolean())
            remembered_.append(view_->FieldByName(kId).AsInteger());
    ReturnTo(at);
}

void TVeyOnlineAlbumDataController::RestoreWebAlbumFlags() {
    TKibControlsOff off(*view_);
    const int32_t at = view_->IsEmpty() ? 0 : view_->FieldByName(kId).AsInteger();
    // Clears first and sets afterwards, so a flag turned on since RememberWebAlbumFlags is taken
    // back as well. Account rows are passed over so that their Null survives. The view is ordered
    // by type and name, neither of which is edited, so rows do not move during the walk.
    for (view_->First(); !view_->Eof(); view_->Next()) {
        const int type = view_->FieldByName(kType).AsInteger();
        if (!IsCheckableStorageType(type) && type != 12)
            continue;
        view_->Edit();
        view_->SetFieldValue(kWebAlbum, false);
        view_->Post();
    }
    for (const int32_t id : remembered_) {
        // An id whose node has left the tree since it was remembered is skipped.
        if (!view_->Locate(kId, id))
            continue;
        view_->Edit();
        view_->SetFieldValue(kWebAlbum, true);
        view_->Post();
    }
    ReturnTo(at);
}

// ---- TdmImageUploadMethod ----

TdmImageUploadMethod::TdmImageUploadMethod()
    : complete_(std::make_unique<TClientDataSet>(QStringLiteral("cdsOnlineAlbumCompleteTree"))),
      parents_(std::make_unique<TClientDataSet>(QStringLiteral("cdsOnlineAlbumParents"))),
      configured_(std::make_unique<TClientDataSet>(QStringLiteral("cdsOnlineAlbumConfigured"))),
      webAlbums_(std::make_unique<TClientDataSet>(QStringLiteral("cdsWebAlbumTree"))),
      webAlbumsClone_(std::make_unique<TClientDataSet>(QStringLiteral("cdsWebAlbumTreeClone"))),
      newMedia_(std::make_unique<TClientDataSet>(QStringLiteral("cdsNewMediaSupport"))),
      newMediaClone_(std::make_unique<TClientDataSet>(QStringLiteral("cdsNewMediaSupportClone"))) {
    // The order matters: fields first, then the data set, then the clones, which need an existing
    // data set to attach to. Only the configured_ clone is filtered; parents_ sees each row, so
    // that a parent can be looked up while the tree is being filled.
    complete_->AddField(kId, TFieldType::Integer);
    complete_->AddField(kPid, TFieldType::Integer);
    complete_->AddField(kName, TFieldType::String, 254);
    complete_->AddField(kPermalink, TFieldType::String, 500);
    complete_->AddField(kType, TFieldType::Integer);
    complete_->AddField(kWebAlbum, TFieldType::Boolean);
    complete_->AddField(kSelection, TFieldType::Boolean);
    complete_->AddField(kServerId, TFieldType::String, 50);
    complete_->AddField(kImage, TFieldType::Integer);
    complete_->AddField(kHost, TFieldType::Integer);
    complete_->CreateDataSet();
    complete_->SetIndexFieldNames(QStringLiteral("AlbumType;Name"));
    parents_->CloneCursor(*complete_, true);
    configured_->CloneCursor(*complete_, true);
    configured_->SetFilter(kConfiguredFilter);
    configured_->SetFiltered(true);
}

TdmImageUploadMethod::~TdmImageUploadMethod() = default;

// A supplied neighbour function takes precedence over the article module. With neither present the
// answer is 0, which lacks the new-media bit, so both trees then leave out the blog accounts and
// their blogs.
uint8_t TdmImageUploadMethod::Capabilities(int32_t id) const {
    if (neighbours_.BlogCapabilities)
        return neighbours_.BlogCapabilities(id);
    return dmMyArticle() ? dmMyArticle()->Master().GetBlogCapabilities(id) : 0;
}

int32_t TdmImageUploadMethod::IconOf(int type, int32_t id, int32_t hostId) const {
    switch (type) {
        case StorageNodeType::Root:
            return 20;
        case StorageNodeType::TaskList:
            return 78;
        case StorageNodeType::PhotoAccount:
            return PhotoHostIcon(hostId);
        case StorageNodeType::DefaultAlbum:
        case StorageNodeType::Album:
            return 93;
        case StorageNodeType::PhotoGroup:
            return 156;
        case StorageNodeType::FTPAccount:
            return 85;
        case StorageNodeType::DefaultFolder:
        case StorageNodeType::FTPFolder:
            return 92;
        // The icon comes from the neighbour function, or else from the article module. A negative
        // index, including the -1 used when neither is there, becomes the general blog icon 149.
        case StorageNodeType::BlogAccount: {
            const int32_t icon = neighbours_.BlogIconIndex ? neighbours_.BlogIconIndex(id)
                                 : dmMyArticle()           ? dmMyArticle()->GetBlogIconIndex(id)
                                                           : -1;
            return icon < 0 ? 149 : icon;
        }
        case StorageNodeType::Blog:
            return 151;
        default:
            return -1;
    }
}

// LoadWebAlbumTree throws when the database cannot be read, and in this order the complete tree is
// then not loaded either. Reload runs the two the other way round, so there the complete tree is
// refreshed before such a failure.
void TdmImageUploadMethod::LoadAll() {
    LoadWebAlbumTree();
    LoadCompleteTree();
}

void TdmImageUploadMethod::Reload() {
    LoadCompleteTree();
    LoadWebAlbumTree();
}

// Refills the shared tree with display updates held back on it and on the controllers' views. When
// the storage is absent or refuses, the old rows stay and no error is raised, yet the controllers
// are still told of a change. After an exception they are not told.
void TdmImageUploadMethod::LoadCompleteTree() {
    bool raised = true;
    {
        complete_->DisableControls();
        for (const auto& controller : controllers_)
            controller->View().DisableControls();
        const auto enable = [this] {
            complete_->EnableControls();
            for (const auto& controller : controllers_)
                controller->View().EnableControls();
        };
        try {
            TVeyOnlineAlbumDataArray nodes;
            TJovExecResultRec result;
            if (const IPtr<ILannixOnlineStorage> storage = OnlineStorage())
                storage->GetOnlineAlbumTree(nodes, result);
            else
                result.Result = 1;
            // The rows are emptied only once the new nodes have arrived, so a refused read does
            // not leave a blank tree.
            if (result.Result == 0) {
                complete_->EmptyDataSet();
                const auto append = [this](const TVeyOnlineAlbumDataRec& node, int type,
                                           const QString& name, const QVariant& webAlbum) {
                    complete_->Append();
                    complete_->SetFieldValue(kId, node.Id);
                    complete_->SetFieldValue(kPid, node.Pid);
                    complete_->SetFieldValue(kName, name);
                    complete_->SetFieldValue(kHost, node.HostId);
                    complete_->SetFieldValue(kPermalink, node.Permalink);
                    complete_->SetFieldValue(kServerId, node.ServerAlbumId);
                    complete_->SetFieldValue(kType, type);
                    complete_->SetFieldValue(kWebAlbum, webAlbum);
                    complete_->SetFieldValue(
                        kSelection, IsCheckableStorageType(type) ? QVariant(false) : QVariant());
                    complete_->SetFieldValue(kImage, IconOf(type, node.Id, node.HostId));
                    complete_->Post();
                };
                TVeyOnlineAlbumDataRec root;
                root.Id = -1;
                append(root, StorageNodeType::Root, QStringLiteral("Pennolo"), QVariant());
                TVeyOnlineAlbumDataRec tasks;
                tasks.Id = -2;
                tasks.Pid = -1;
                append(tasks, StorageNodeType::TaskList, ResourceText("Task List"), QVariant());
                for (const TVeyOnlineAlbumDataRec& node : nodes) {
                    int type = node.AlbumType;
                    // Blog accounts that cannot take new media are left out. Their blogs are
                    // judged by the parent account's id in the next test, so both go together.
                    if (type == StorageNodeType::BlogAccount &&
                        (Capabilities(node.Id) & kBlogCapNewMedia) == 0)
                        continue;
                    if (type == StorageNodeType::Blog &&
                        (Capabilities(node.Pid) & kBlogCapNewMedia) == 0)
                        continue;
                    // Suppose FTP account 5 holds folders 8 and 9 and only 9 is a web album. The
                    // account is appended with False, folder 8 gets False, and folder 9 gets True
                    // and turns account 5 to Null. The account then passes the configured filter
                    // together with folder 9, while folder 8 does not.
                    QVariant webAlbum = false;
                    if (type != StorageNodeType::PhotoAccount &&
                        type != StorageNodeType::FTPAccount &&
                        type != StorageNodeType::BlogAccount && node.ConfigAsWebAlbum) {
                        webAlbum = true;
                        // Parents come first; an account holding a web album is null.
                        if (parents_->Locate(kId, node.Pid)) {
                            // The edit goes through the parents_ clone so that the search for the
                            // parent does not move the cursor that is appending rows.
                            parents_->Edit();
                            parents_->SetFieldValue(kWebAlbum, QVariant());
                            parents_->Post();
                        }
                    }
                    QString name = node.Name;
                    // The stored marker name is swapped for readable text and the type for its
                    // default variant. This happens before the append, so icon, sort order and
                    // later searches by type follow the new type.
                    if (name == kDefaultName &&
                        (type == StorageNodeType::Album || type == StorageNodeType::FTPFolder)) {
                        type = type == StorageNodeType::Album ? StorageNodeType::DefaultAlbum
                                                              : StorageNodeType::DefaultFolder;
                        name = ResourceText(":: Default ::");
                    }
                    append(node, type, name, webAlbum);
                }
            }
            raised = false;
        } catch (...) {
            // Updates are switched on again before the exception goes on, otherwise the bound
            // views would stay frozen.
            enable();
            throw;
        }
        enable();
    }
    // Called after updates are enabled, so a handler sees the finished tree.
    if (!raised)
        for (const auto& controller : controllers_)
            if (controller->OnChange)
                controller->OnChange();
}

void TdmImageUploadMethod::LoadWebAlbumTree() {
    // The position is kept as an id, because the rows are replaced and a bookmark would not
    // outlive them.
    const int32_t at = webAlbums_->Active() && !webAlbums_->IsEmpty()
                           ? webAlbums_->FieldByName(QStringLiteral("ID")).AsInteger()
                           : 0;
    TKibControlsOff off(*webAlbums_);
    webAlbums_->Close();
    // Filter and order are lifted for the refill. A leftover filter would hide the rows marked N
    // that the passes below must examine, and a leftover order on METHODTYPE and NAME would move
    // rows while those fields are being edited.
    webAlbums_->SetFiltered(false);
    webAlbums_->SetIndexFieldNames(QString());
    // The fields are defined on the first load only; a reload finds them in place and adds none
    // twice.
    if (webAlbums_->FieldCount() == 0) {
        for (const char* name : {"ID", "PID"})
            webAlbums_->AddField(QString::fromLatin1(name), TFieldType::Integer);
        webAlbums_->AddField(QStringLiteral("SERVERID"), TFieldType::String, 50);
        webAlbums_->AddField(QStringLiteral("METHODTYPE"), TFieldType::Integer);
        webAlbums_->AddField(QStringLiteral("IMAGEINDEX"), TFieldType::Integer);
        webAlbums_->AddField(QStringLiteral("NAME"), TFieldType::String, 254);
        webAlbums_->AddField(QStringLiteral("PERMALINK"), TFieldType::String);
        webAlbums_->AddField(QStringLiteral("NODEVISIBLE"), TFieldType::String, 1);
        webAlbums_->AddField(QStringLiteral("SELECTED"), TFieldType::String, 1);
    }
    if (!dmTavrickDB())
        throw Exception(QStringLiteral("The database is not open."));
    TFbQuery query(dmTavrickDB()->Connection());
    if (OpenSQLQuery(query, kWebAlbumUnion) != kOpenSQLOpened)
        throw Exception(QStringLiteral("The web albums could not be read."));
    OpenDataSetFromQuery(*webAlbums_, query);
    TClientDataSet& d = *webAlbums_;
    const auto field = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)); };
    // Blog accounts without new media go with their blogs.
    for (d.Last(); !d.Bof() && !d.IsEmpty();) {
        const bool account = field("METHODTYPE").AsInteger() == StorageNodeType::BlogAccount;
        const int32_t id = field("ID").AsInteger();
        if (!account || (Capabilities(id) & kBlogCapNewMedia) != 0) {
            d.Prior();
            // Stepping back from the first row sets Bof, which ends the walk.
            if (d.Bof())
                break;
            continue;
        }
        d.Delete();
        while (d.Locate(QStringLiteral("PID"), id))
            d.Delete();
        d.Last();
    }
    // The first pass gathers the parents of visible folders and blogs, and the second uses them to
    // decide on the accounts. Two passes are needed because an account row may come before its
    // children. The statement marks accounts Y, so with folders N and Y the FTP account stays Y,
    // and with N and N it becomes N and is filtered out. Photo accounts are not touched and stay
    // visible.
    QList<int32_t> shownFTP;
    QList<int32_t> shownBlogAccounts;
    for (d.First(); !d.Eof(); d.Next()) {
        const int type = field("METHODTYPE").AsInteger();
        const bool visible = field("NODEVISIBLE").AsString() == QLatin1String("Y");
        if (visible &&
            (type == StorageNodeType::FTPFolder || type == StorageNodeType::DefaultFolder))
            shownFTP.append(field("PID").AsInteger());
        if (visible && type == StorageNodeType::Blog)
            shownBlogAccounts.append(field("PID").AsInteger());
    }
    for (d.First(); !d.Eof(); d.Next()) {
        int type = field("METHODTYPE").AsInteger();
        const int32_t id = field("ID").AsInteger();
        d.Edit();
        if (type == StorageNodeType::FTPAccount)
            field("NODEVISIBLE")
                .SetAsString(shownFTP.contains(id) ? QStringLiteral("Y") : QStringLiteral("N"));
        if (type == StorageNodeType::BlogAccount)
            field("NODEVISIBLE")
                .SetAsString(shownBlogAccounts.contains(id) ? QStringLiteral("Y")
                                                            : QStringLiteral("N"));
        if (field("NAME").AsString() == kDefaultName &&
            (type == StorageNodeType::Album || type == StorageNodeType::FTPFolder)) {
            type = type == StorageNodeType::Album ? StorageNodeType::DefaultAlbum
                                                  : StorageNodeType::DefaultFolder;
            field("METHODTYPE").SetAsInteger(type);
            field("NAME").SetAsString(ResourceText(":: Default ::"));
        }
        // The statement brings no host id, so photo accounts get the general icon 86 here instead
        // of one chosen by host.
        field("IMAGEINDEX")
            .SetAsInteger(type == StorageNodeType::PhotoAccount ? 86 : IconOf(type, id, 0));
        d.Post();
    }
    // Set only after the passes above, since hiding or reordering rows during them would make the
    // walk miss some.
    d.SetFilter(QStringLiteral("NODEVISIBLE = 'Y'"));
    d.SetFiltered(true);
    d.SetIndexFieldNames(QStringLiteral("METHODTYPE;NAME"));
    const struct {
        int32_t Id, Pid;
        int Type, Icon;
        QString Name;
    } fixed[] = {{-1, 0, StorageNodeType::Root, 20, QStringLiteral("Pennolo")},
                 {-2, -1, StorageNodeType::TaskList, 78, ResourceText("Task List")}};
    // The two fixed nodes are not in the database. Accounts from the statement have PID -1 and so
    // hang under the first of them. Both need NODEVISIBLE set to Y, or the filter just switched on
    // would hide them.
    for (const auto& node : fixed) {
        d.Append();
        field("ID").SetAsInteger(node.Id);
        field("PID").SetAsInteger(node.Pid);
        field("METHODTYPE").SetAsInteger(node.Type);
        field("IMAGEINDEX").SetAsInteger(node.Icon);
        field("NAME").SetAsString(node.Name);
        field("NODEVISIBLE").SetAsString(QStringLiteral("Y"));
        d.Post();
    }
    // This clone leaves out the fixed nodes, whose ids are negative, and gives GetStorageName a
    // cursor that can be searched without disturbing the tree's position.
    webAlbumsClone_->CloneCursor(d, true);
    webAlbumsClone_->SetFilter(QStringLiteral("NODEVISIBLE = 'Y' and ID > 0"));
    webAlbumsClone_->SetFiltered(true);
    if (at == 0 || !d.Locate(QStringLiteral("ID"), at))
        d.First();
}

// Lists the blog accounts with the blogs whose web-album flag can be switched. NodeType is 0 for
// an account, 1 for a blog and 2 for a placeholder row, and SaveNewMediaSupport relies on these
// numbers.
void TdmImageUploadMethod::LoadNewMediaSupport() {
    TClientDataSet& d = *newMedia_;
    TKibControlsOff off(d);
    d.Close();
    if (d.FieldCount() == 0) {
        d.AddField(QStringLiteral("Id"), TFieldType::Integer);
        d.AddField(QStringLiteral("PID"), TFieldType::Integer);
        d.AddField(QStringLiteral("Name"), TFieldType::String, 254);
        d.AddField(QStringLiteral("NodeType"), TFieldType::Integer);
        d.AddField(QStringLiteral("ShowIt"), TFieldType::String, 1);
    }
    if (!dmTavrickDB())
        throw Exception(QStringLiteral("The database is not open."));
    TFbQuery query(dmTavrickDB()->Connection());
    if (OpenSQLQuery(query, kNewMediaUnion) != kOpenSQLOpened)
        throw Exception(QStringLiteral("The blogs for new media could not be read."));
    OpenDataSetFromQuery(d, query);
    const int id = d.FieldIndex(QStringLiteral("Id"));
    const int pid = d.FieldIndex(QStringLiteral("PID"));
    const int type = d.FieldIndex(QStringLiteral("NodeType"));
    QList<int32_t> accounts;
    QSet<int32_t> withBlogs;
    // Sorts the rows into accounts and the parents of blogs before anything is added, so the
    // loop's row count does not change under it.
    for (int row = 0; row < d.RecordCount(); ++row) {
        if (d.ValueAt(row, type).toInt() == 0)
            accounts.append(d.ValueAt(row, id).toInt());
        else
            withBlogs.insert(d.ValueAt(row, pid).toInt());
    }
    int32_t placeholder = -100001;
    for (const int32_t account : accounts) {
        if (withBlogs.contains(account))
            continue;
        d.Append();
        d.SetFieldValue(id, placeholder--);
        d.SetFieldValue(pid, account);
        d.SetFieldValue(QStringLiteral("Name"), QStringLiteral("::Not Supported::"));
        d.SetFieldValue(type, 2);
        d.Post();
    }
    d.First();
    newMediaClone_->CloneCursor(d, true);
}

// Writes the flag of each listed blog, changed or not, and mirrors each accepted write in the
// web-album tree. Answers true when nothing was loaded or all writes were accepted. A refusal is
// shown and the remaining blogs are still written, so false can mean partly saved.
bool TdmImageUploadMethod::SaveNewMediaSupport(QWidget* owner) {
    if (!newMedia_->Active())
        return true;
    IPtr<ILannixBlogList> blogs;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogList(blogs.put());
    if (!blogs) {
        ShowErrorMessage(QStringLiteral("The blog list is not available."), owner);
        return false;
    }
    // The tree's rows are found hidden or not, without moving its cursor.
    TClientDataSet tree(QStringLiteral("cdsWebAlbumTreeAll"));
    // When the web-album tree has not been loaded, the clone stays inactive. The flags are then
    // stored all the same and only the mirroring is skipped.
    if (webAlbums_->Active())
        tree.CloneCursor(*webAlbums_, true);
    const auto setVisible = [&tree](int type, int32_t id, bool visible) {
        // The search uses type and id together because the tree joins rows from several tables,
        // where the same id may occur more than once.
        if (!tree.Active() || !tree.Locate(QStringLiteral("METHODTYPE;ID"), QVariantList{type, id}))
            return;
        tree.Edit();
        tree.SetFieldValue(QStringLiteral("NODEVISIBLE"),
                           visible ? QStringLiteral("Y") : QStringLiteral("N"));
        tree.Post();
    };
    bool all = true;
    TClientDataSet& list = *newMediaClone_;
    const int id = list.FieldIndex(QStringLiteral("Id"));
    const int pid = list.FieldIndex(QStringLiteral("PID"));
    const int type = list.FieldIndex(QStringLiteral("NodeType"));
    const int show = list.FieldIndex(QStringLiteral("ShowIt"));
    TKibControlsOff off(*webAlbums_);
    for (int row = 0; row < list.RecordCount(); ++row) {
        // Account rows and placeholders are passed over; only real blogs are stored.
        if (list.ValueAt(row, type).toInt() != 1)
            continue;
        const int32_t blog = list.ValueAt(row, id).toInt();
        const bool flag = list.ValueAt(row, show).toString() == QLatin1String("Y");
        TJovExecResultRec result;
        blogs->SetAsWebAlbum(blog, flag, result);
        // The tree row is left alone after a refusal, so it goes on showing the flag it had.
        if (result.Result != 0) {
            ShowErrorMessage(result.Error.ErrorMessage, owner);
            all = false;
            continue;
        }
        setVisible(StorageNodeType::Blog, blog, flag);
        if (!tree.Active())
            continue;
        const int32_t account = list.ValueAt(row, pid).toInt();
        // The account stays visible as long as one of its blogs is. With blogs 11 and 12 both
        // shown, switching 12 off still finds 11 and keeps Y; switching 11 off as well gives N.
        // The check runs after each blog, so the last accepted one settles the account's state.
        bool shown = false;
        for (int r = 0; r < tree.RecordCount() && !shown; ++r) {
            const auto value = [&](const char* f) {
                return tree.ValueAt(r, tree.FieldIndex(QString::fromLatin1(f)));
            };
            shown = value("METHODTYPE").toInt() == StorageNodeType::Blog &&
                    value("PID").toInt() == account &&
                    value("NODEVISIBLE").toString() == QLatin1String("Y");
        }
        setVisible(StorageNodeType::BlogAccount, account, shown);
    }
    return all;
}

// The module keeps ownership. The returned pointer is good until UnregisterDataController is
// called with it or the module is destroyed.
TVeyOnlineAlbumDataController* TdmImageUploadMethod::CreateDataController() {
    controllers_.push_back(std::make_unique<TVeyOnlineAlbumDataController>(*complete_));
    return controllers_.back().get();
}

void TdmImageUploadMethod::UnregisterDataController(TVeyOnlineAlbumDataController* controller) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->get() == controller) {
            // Erasing destroys the controller along with its cursors, so the caller must not use
            // the pointer afterwards. The loop is left at once because the iterator is no longer
            // valid. An unknown pointer changes nothing.
            controllers_.erase(it);
            return;
        }
    }
}

// Needs no scan, because configured_ carries the filter permanently and follows the shared rows.
bool TdmImageUploadMethod::HasConfiguredWebAlbum() {
    return !configured_->IsEmpty();
}

bool TdmImageUploadMethod::HasPhotoServiceAccount() {
    for (int row = 0; row < complete_->RecordCount(); ++row)
        if (complete_->ValueAt(row, complete_->FieldIndex(kType)).toInt() ==
            StorageNodeType::PhotoAccount)
            return true;
    return false;
}

// The name is compared without regard to case and the first match wins. When there is none, id
// keeps the value the caller gave it.
bool TdmImageUploadMethod::FindPhotoServiceAccount(const QString& name, int32_t& id) {
    for (int row = 0; row < complete_->RecordCount(); ++row) {
        if (complete_->ValueAt(row, complete_->FieldIndex(kType)).toInt() !=
                StorageNodeType::PhotoAccount ||
            complete_->ValueAt(row, complete_->FieldIndex(kName))
                    .toString()
                    .compare(name, Qt::CaseInsensitive) != 0)
            continue;
        id = complete_->ValueAt(row, complete_->FieldIndex(kId)).toInt();
        return true;
    }
    return false;
}

// The name ends up empty when the tree is not loaded or no visible row matches. Default albums and
// folders were given their own type during loading, so they are found under that type and not
// under the plain one.
void TdmImageUploadMethod::GetStorageName(int32_t id, int methodType, QString& name) {
    name.clear();
    if (!webAlbumsClone_->Active())
        return;
    const QVariant found = webAlbumsClone_->Lookup(
        QStringLiteral("ID;METHODTYPE"), QVariantList{id, methodType}, QStringLiteral("NAME"));
    name = found.toString();
}

// Adds to the caller's array without clearing it. Only direct children whose flag is True count; a
// Null flag reads as false here.
void TdmImageUploadMethod::GetWebAlbumChildren(int32_t parentId, TKibWebAlbumsArray& children) {
    for (int row = 0; row < complete_->RecordCount(); ++row) {
        const auto value = [&](const QString& f) {
            return complete_->ValueAt(row, complete_->FieldIndex(f));
        };
        if (value(kPid).toInt() == parentId && value(kWebAlbum).toBool())
            children.append({value(kId).toInt(), value(kType).toInt()});
    }
}

// Asks the user first, and answers false when the user declines or the type is not handled. The
// flags are changed in the store only, and the rows in memory keep their old values until the
// trees are loaded again.
bool TdmImageUploadMethod::StopUsingAsWebAlbum(int32_t id, const QString& name, int albumType,
                                               QWidget* owner) {
    const QString stop =
        ResourceText("Are you sure that you want to stop using \"%1\" as web album?").arg(name);
    switch (albumType) {
        case StorageNodeType::PhotoAccount:
            if (AskYesNo(ResourceText("Are you sure you want to remove \"%1\" ?").arg(name),
                         owner) != IDYES)
                return false;
            if (neighbours_.DeleteWebPhotoAccount)
                neighbours_.DeleteWebPhotoAccount(id);
            return true;
        case StorageNodeType::FTPAccount:
        case StorageNodeType::BlogAccount:
        case StorageNodeType::DefaultFolder:
        case StorageNodeType::FTPFolder:
        case StorageNodeType::Blog: {
            if (AskYesNo(stop, owner) != IDYES)
                return false;
            TKibWebAlbumsArray nodes;
            // An account has no flag of its own to write, so its flagged children from the
            // complete tree are written instead. With none flagged, the loop has nothing to do and
            // the answer is true. A folder or blog stands for itself.
            if (albumType == StorageNodeType::FTPAccount ||
                albumType == StorageNodeType::BlogAccount)
                GetWebAlbumChildren(id, nodes);
            else
                nodes.append({id, albumType});
            // Every write is checked: a refused one is shown and answers false.
            bool all = true;
            for (const TKibWebAlbumRec& node : nodes) {
                QString error;
                if (!WriteWebAlbumFlag(node.Id, node.AlbumType, false, error)) {
                    ShowErrorMessage(error, owner);
                    all = false;
                }
            }
            return all;
        }
        default:
            return false;
    }
}

// Null until a module has been set, so callers have to check.
TdmImageUploadMethod* dmImageUploadMethod() {
    return Slot().get();
}

// Takes ownership and destroys the module held before, together with its controllers, so pointers
// to either become invalid. An empty pointer just clears the slot.
void SetdmImageUploadMethod(std::unique_ptr<TdmImageUploadMethod> module) {
    Slot() = std::move(module);
}

/*
 * Gives one album picker its filtered view of the shared storage tree and manages the ticks and
 * web-album flags in it. The constructor gets a controller from the module, and the other methods
 * work through that controller's view, so they see only the rows that the filter last set by
 * SetListKind or FilterByParent lets through. Methods that visit and perhaps edit many rows go
 * through ForEachRow, which puts the cursor back afterwards. The destructor clears the ticks
 * before it gives the controller back.
 */
#include "KibDataOnlineAlbum.h"

#include "DataSet.h"
#include "KibLibDlg.h"

namespace {

const QString kId = QStringLiteral("Id");
const QString kPid = QStringLiteral("Pid");
const QString kType = QStringLiteral("AlbumType");
const QString kWebAlbum = QStringLiteral("ConfigAsWebAlbum");
const QString kSelection = QStringLiteral("Selection");
// Null passes as well as True, which keeps parent rows that carry no flag of their own. The outer
// parentheses hold the "or" together when more conditions are joined with "and".
const QString kWebAlbumsOrParents =
    QStringLiteral("((ConfigAsWebAlbum is Null) or (ConfigAsWebAlbum = True))");
// Drops ids from -10000 to 0, among them -1, the row FocusRoot goes to; -10001 and 1 both pass.
const QString kRealNodes = QStringLiteral("((Id < -10000) or (Id > 0))");

// Returns a reference so that the check can run inside the constructor's initializer list, before
// module_ is used.
TdmImageUploadMethod& ModuleOrRaise(TdmImageUploadMethod* module) {
    if (!module)
        throw Exception(QStringLiteral("The upload storage module does not exist."));
    return *module;
}

}  // namespace

// A module passed in wins over the global one; if both are null, construction raises. The module
// must outlive this object, because the destructor calls it.
TdmOnlineAlbum::TdmOnlineAlbum(TdmImageUploadMethod* module)
    : module_(&ModuleOrRaise(module ? module : dmImageUploadMethod())) {
    controller_ = module_->CreateDataController();
    // OnChange is read when the tree changes, not now, so the owner can set or replace it after
    // construction.
    controller_->OnChange = [this] {
        if (OnChange)
            OnChange();
    };
}

TdmOnlineAlbum::~TdmOnlineAlbum() {
    // An exception leaving a destructor would end the program, so a failure to clear the ticks is
    // swallowed here.
    try {
        SetAllSelections(false);
    } catch (const std::exception&) {
        // The shared tree may already be closing; its ticks go with it.
    }
    // Comes after the clearing, which still needs the controller's view, and outside the try block
    // so that it also runs when the clearing failed.
    module_->UnregisterDataController(controller_);
}

TClientDataSet& TdmOnlineAlbum::View() {
    return controller_->View();
}

// Visits the rows from first to last with the controls off. The callback may edit and post the
// current row but must not move the cursor, as Next goes on from there. An exception is passed on
// once the cursor and the controls are restored.
template <class F>
void TdmOnlineAlbum::ForEachRow(F&& f) {
    TClientDataSet& view = View();
    view.DisableControls();
    const TBookmark at = view.GetBookmark();
    try {
        for (view.First(); !view.Eof(); view.Next())
            f(view);
    } catch (...) {
        // With a zero or no longer valid bookmark, the cursor stays where the walk stopped.
        if (at != 0 && view.BookmarkValid(at))
            view.GotoBookmark(at);
        view.EnableControls();
        throw;
    }
    if (at != 0 && view.BookmarkValid(at))
        view.GotoBookmark(at);
    view.EnableControls();
}

// Each kind replaces the whole filter, including one set by FilterByParent; kind 0 removes it.
void TdmOnlineAlbum::SetListKind(uint8_t kind) {
    QString filter;
    switch (kind) {
        case 0:
            break;
        case 1:
            // With the task list shown, types 1 and 2 pass whatever their flag; without it, type 2
            // is dropped even if its flag would let it through.
            filter = ShowTaskListNode
                         ? QStringLiteral("(AlbumType in (1, 2)) or ") + kWebAlbumsOrParents
                         : kWebAlbumsOrParents + QStringLiteral(" and (AlbumType <> 2)");
            break;
        case 2:
            filter = QStringLiteral("(%1 and %2)").arg(kRealNodes, kWebAlbumsOrParents);
            break;
        case 3:
            filter = QStringLiteral("(Id < -10000) or (Id > 0)");
            break;
        case 4:
            // Hides node 1 and its direct children: a row with Id 5 and PID 1 goes, one with Id 5
            // and PID 3 stays.
            filter = kRealNodes + QStringLiteral(" and ((Id <> 1) and (PID <> 1))");
            break;
        case 6:
            filter = kRealNodes + QStringLiteral(" and AlbumType in (3, 4, 5, 6)");
            break;
        case 7:
            // As kind 4, but also without the photo types 3 to 6.
            filter =
                kRealNodes + QStringLiteral(
                                 " and ((Id <> 1) and (PID <> 1)) and ((AlbumType <> 3) and "
                                 "(AlbumType <> 4) and (AlbumType <> 5) and (AlbumType <> 6))");
            break;
        default:
            return;  // 5 and others keep the filter
    }
    View().SetFilter(filter);
    View().SetFiltered(!filter.isEmpty());
}

// Shows direct children only. For parent 12, web albums only and no task list, the filter is "(PID
// = 12)", the null-or-True flag test and "(AlbumType <> 2)", joined by "and".
void TdmOnlineAlbum::FilterByParent(int32_t parentId, bool webAlbumsOnly) {
    QString filter = QStringLiteral("(PID = %1)").arg(parentId);
    if (webAlbumsOnly)
        filter += QStringLiteral(" and ") + kWebAlbumsOrParents;
    if (!ShowTaskListNode)
        filter += QStringLiteral(" and (AlbumType <> 2)");
    View().SetFilter(filter);
    View().SetFiltered(true);
}

// An empty view leaves album as the caller passed it.
void TdmOnlineAlbum::GetFocusedAlbum(TVeySelectedAlbumRec& album) {
    TClientDataSet& view = View();
    if (view.IsEmpty())
        return;
    album.Id = view.FieldByName(kId).AsInteger();
    album.Pid = view.FieldByName(kPid).AsInteger();
    album.ServerAlbumId = view.FieldByName(QStringLiteral("ServerAlbumId")).AsString();
    album.Name = view.FieldByName(QStringLiteral("Name")).AsString();
    album.AlbumType = static_cast<uint8_t>(view.FieldByName(kType).AsInteger());
    album.Permalink = view.FieldByName(QStringLiteral("Permalink")).AsString();
}

// 0 stands for an empty view; the node types start at 1.
uint8_t TdmOnlineAlbum::GetFocusedAlbumType() {
    return View().IsEmpty() ? 0 : static_cast<uint8_t>(View().FieldByName(kType).AsInteger());
}

// Only the Id is compared; if it is not in the view, the first row gets the focus.
void TdmOnlineAlbum::FocusAlbum(const TVeySelectedAlbumRec& album) {
    if (!View().Locate(kId, album.Id))
        View().First();
}

void TdmOnlineAlbum::SelectAlbumById(int32_t id) {
    controller_->FocusId(id);
}

void TdmOnlineAlbum::GetAlbumName(int32_t id, QString& name) {
    const QVariant found = View().Lookup(kId, id, QStringLiteral("Name"));
    name = found.toString();
}

// Reads by row number instead of moving the cursor, so the focused row stays put.
bool TdmOnlineAlbum::HasSelection() {
    TClientDataSet& view = View();
    for (int row = 0; row < view.RecordCount(); ++row)
        if (view.ValueAt(row, view.FieldIndex(kSelection)).toBool())
            return true;
    return false;
}

bool TdmOnlineAlbum::HasPhotoAlbum() {
    TClientDataSet& view = View();
    for (int row = 0; row < view.RecordCount(); ++row) {
        const int type = view.ValueAt(row, view.FieldIndex(kType)).toInt();
        // Relies on types 4, 5 and 6 being consecutive; a photo account (3) without albums does
        // not count.
        if (type >= StorageNodeType::DefaultAlbum && type <= StorageNodeType::PhotoGroup)
            return true;
    }
    return false;
}

// A hit leaves the cursor on the account found, whereas HasPhotoAlbum does not move it.
bool TdmOnlineAlbum::HasAccount() {
    for (const int type :
         {StorageNodeType::PhotoAccount, StorageNodeType::FTPAccount, StorageNodeType::BlogAccount})
        if (View().Locate(kType, type))
            return true;
    return false;
}

// Adds to albums without clearing it first, and fills just the id, name and type.
void TdmOnlineAlbum::GetSelectedAlbums(TVeySelectedAlbumArray& albums) {
    ForEachRow([&](TClientDataSet& view) {
        if (!view.FieldByName(kSelection).AsBoolean())
            return;
        TVeySelectedAlbumRec album;
        album.Id = view.FieldByName(kId).AsInteger();
        album.Name = view.FieldByName(QStringLiteral("Name")).AsString();
        album.AlbumType = static_cast<uint8_t>(view.FieldByName(kType).AsInteger());
        albums.append(album);
    });
}

// Groups the ticked rows by parent id: ticks under parents 3, 3 and 8 give two entries, with two
// albums and one. An entry already in accounts for the same parent is extended.
void TdmOnlineAlbum::GetSelectedAlbumsByAccount(TVeyPhotoAccountAlbumArray& accounts) {
    ForEachRow([&](TClientDataSet& view) {
        if (!view.FieldByName(kSelection).AsBoolean())
            return;
        const int32_t account = view.FieldByName(kPid).AsInteger();
        auto entry =
            std::find_if(accounts.begin(), accounts.end(),
                         [&](const TVeyPhotoAccountAlbumRec& a) { return a.AccountId == account; });
        if (entry == accounts.end()) {
            TVeyPhotoAccountAlbumRec added;
            added.AccountId = account;
            accounts.append(added);
            // Appending can move the list's storage, so the iterator is taken anew.
            entry = accounts.end() - 1;
        }
        TVeySelectedAlbumRec album;
        album.Id = view.FieldByName(kId).AsInteger();
        album.ServerAlbumId = view.FieldByName(QStringLiteral("ServerAlbumId")).AsString();
        album.Name = view.FieldByName(QStringLiteral("Name")).AsString();
        album.AlbumType = static_cast<uint8_t>(view.FieldByName(kType).AsInteger());
        entry->Albums.append(album);
    });
}

void TdmOnlineAlbum::SetAllSelections(bool value) {
    ForEachRow([&](TClientDataSet& view) {
        // A null Selection is left null, and rows that already hold the value are not posted
        // again.
        if (view.FieldByName(kSelection).IsNull() ||
            view.FieldByName(kSelection).AsBoolean() == value)
            return;
        view.Edit();
        view.SetFieldValue(kSelection, value);
        view.Post();
    });
}

// Acts only on a view of exactly two rows and ticks the last one, so with one row or three nothing
// changes.
void TdmOnlineAlbum::SelectSingleAlbum() {
    TClientDataSet& view = View();
    if (view.RecordCount() != 2)
        return;
    const TBookmark at = view.GetBookmark();
    view.Last();
    view.Edit();
    view.SetFieldValue(kSelection, true);
    view.Post();
    view.GotoBookmark(at);
}

// Same two-row condition as SelectSingleAlbum, but both rows are ticked.
void TdmOnlineAlbum::SelectAllIfSingle() {
    if (View().RecordCount() != 2)
        return;
    ForEachRow([](TClientDataSet& view) {
        view.Edit();
        view.SetFieldValue(kSelection, true);
        view.Post();
    });
}

// Flips whichever boolean field is named, provided the focused row has a checkable type.
void TdmOnlineAlbum::ToggleFocused(const QString& field) {
    TClientDataSet& view = View();
    if (view.IsEmpty() || !IsCheckableStorageType(view.FieldByName(kType).AsInteger()))
        return;
    view.DisableControls();
    const bool value = view.FieldByName(field).AsBoolean();
    view.Edit();
    view.SetFieldValue(field, !value);
    view.Post();
    view.EnableControls();
}

bool TdmOnlineAlbum::SaveWebAlbumFlags() {
    bool all = true;
    ForEachRow([&](TClientDataSet& view) {
        const int type = view.FieldByName(kType).AsInteger();
        // Only types 8, 9 and 11 are written; other rows are passed over and do not affect the
        // result.
        if (type != StorageNodeType::DefaultFolder && type != StorageNodeType::FTPFolder &&
            type != StorageNodeType::Blog)
            return;
        const bool flag = view.FieldByName(kWebAlbum).AsBoolean();
        QString error;
        if (WriteWebAlbumFlag(view.FieldByName(kId).AsInteger(), type, flag, error))
            return;
        // One refusal makes the result false, but the walk goes on to the remaining rows.
        all = false;
        ShowErrorMessage(error);
        // The store still holds the other value; the row shows it again.
        view.Edit();
        view.SetFieldValue(kWebAlbum, !flag);
        view.Post();
    });
    return all;
}

/*
 * Shows either a table of photo cards or a one-column list of tags or web albums, and runs the
 * photo commands on the selected cards. ShowLocalAlbum, ShowWebAlbum and ShowTag record what is
 * viewed and pick the page; the cards are built from the rows the photo module's data set holds at
 * that moment, so after a later load ReloadCards has to run again. A new current row moves the
 * data set's record, while a changed selection updates an ordered list of photo ids. Opening and
 * browsing read that record; copying, sharing, deleting and dragging work on the list.
 */
#include "KibFrameMyPhoto.h"

#include "DataSet.h"
#include "KibDataPhotoAlbum.h"
#include "KibFormPhotoEditor.h"
#include "KibLibDlg.h"
#include "KibLibGraphics.h"
#include "KibPhotoCardModel.h"
#include "KibPhotoCards.h"
#include "IKibPhotoHost.h"
#include "KibWaitCursor.h"
#include "KibWebAlbumAccount.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Fs(const char* text) {
    return QString::fromLatin1(text);
}

// Role under which ShowRoots keeps a row's key, a tag type or a web album id, for
// RootDoubleClicked to read back.
constexpr int kIdRole = Qt::UserRole + 1;
// Values of rootKind_. They start at 1 because ShownView returns 0 for the card page.
constexpr int kRootTags = 1;
constexpr int kRootWebAlbums = 2;

// The types whose node shows its albums, and whose photo commands are off.
bool IsAccountNode(uint8_t type) {
    // Type 0 is the difference from IsContainerAlbum: ShowWebAlbum shows cards for it, yet its
    // edit, delete and share actions stay off.
    return type == 0 || type == 1 || type == 3 || type == 7 || type == 10;
}

}  // namespace

TframMyPhoto::TframMyPhoto(IKibPhotoHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
    setObjectName(Fs("framMyPhoto"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);

    // model_ is still null here and the connects below use it, so this call has to set it as well
    // as return the table.
    cards_ = NewPhotoCardTable(pages_, Fs("cxgrdPhotoCards"), QAbstractItemView::ExtendedSelection,
                               model_);
    cards_->setShowGrid(false);
    // Both filters are needed: key presses reach the table itself, mouse events reach its
    // viewport.
    cards_->installEventFilter(this);
    cards_->viewport()->installEventFilter(this);
    connect(cards_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { CurrentRowChanged(current.row()); });
    connect(cards_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
    // Rows that came or went (a delete, a new load) drop the selection and
    // change the count shown.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        SelectionChanged();
        if (OnRowsChanged)
            OnRowsChanged(model_->rowCount());
    });
    pages_->addWidget(cards_);

    roots_ = new QTreeWidget(pages_);
    roots_->setObjectName(Fs("cxgrdRoots"));
    roots_->setRootIsDecorated(false);
    roots_->setColumnCount(1);
    roots_->viewport()->installEventFilter(this);
    connect(roots_, &QTreeWidget::itemDoubleClicked, this, [this] { RootDoubleClicked(); });
    pages_->addWidget(roots_);

    // The actions must exist before UpdateActions runs, since it reads and sets them without a
    // null check.
    MakeActions();
    UpdateActions();
}

TframMyPhoto::~TframMyPhoto() = default;

void TframMyPhoto::MakeActions() {
    // The action pointer is taken by reference so that the member itself is filled. An empty hint
    // falls back to the caption.
    const auto make = [this](QAction*& action, const char* name, const QString& caption,
                             const QString& hint, std::function<void()> run) {
        action = new QAction(caption, this);
        action->setObjectName(Fs(name));
        action->setToolTip(hint.isEmpty() ? caption : hint);
        // The connected lambda owns its copy of run, because the parameter is gone once make
        // returns.
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    };
    make(acNewPhoto, "acNewPhoto", Fs("Add"), Fs("Add Photo"), [this] { host_.AddPhoto(); });
    make(acEditPhoto, "acEditPhoto", Fs("Edit"), Fs("Edit Photo"), [this] { OpenCurrent(); });
    make(acDeletePhoto, "acDeletePhoto", Fs("Delete"), Fs("Delete Photo"),
         [this] { DeletePhotos(); });
    make(acViewPhoto, "acViewPhoto", Fs("Browse"), Fs("Browse Photo"), [this] { OpenCurrent(); });
    make(acDeleteServerPhoto, "acDeleteServerPhoto", Fs("Delete Web Photo"), Fs("Delete Photo"),
         [this] { DeleteOnlinePhotos(); });
    make(acBrowseOnlinePhoto, "acBrowseOnlinePhoto", Fs("Browse Web Photo"), Fs("Browse Photo"),
         [this] { BrowseOnlinePhoto(); });
    make(acUploadPhotoToCustom, "acUploadPhotoToCustom", Fs("&Custom Album..."), QString(),
         [this] { SharePhotos(); });
    make(acUploadPhoto, "acUploadPhoto", Fs("Share Web Photo"), Fs("Share A Photo"),
         [this] { acUploadPhotoToCustom->trigger(); });
    make(acCopyLink, "acCopyLink", Fs("&Copy URL to clipboard"), Fs("Copy URL to clipboard"),
         [this] { CopyPhotoLinks(); });
    acViewPhoto->setEnabled(false);
}

// Fetched from the host on each call. The data set belongs to the module, so moving its record
// here is seen by its other users too.
TClientDataSet& TframMyPhoto::Photos() const {
    return host_.Modules().PhotoAlbum()->PhotoAlbum();
}

int TframMyPhoto::ShownView() const {
    // The page is tested first because rootKind_ keeps its last value: after a tag root and then
    // an album it is still 1, but the answer is 0.
    return pages_->currentWidget() == cards_ ? 0 : rootKind_;
}

// No load is started here; the id is just recorded. albumType_ and tagType_ keep the values of
// earlier views, so they mean something only together with viewKind_.
void TframMyPhoto::ShowLocalAlbum(int32_t albumId) {
    viewKind_ = 0;
    albumId_ = albumId;
    ShowCards();
}

namespace {

// Accounts and storages: they hold web albums, not photos.
bool IsContainerAlbum(uint8_t albumType) {
    return albumType == 1 || albumType == 3 || albumType == 7 || albumType == 10;
}

}  // namespace

void TframMyPhoto::ShowWebAlbum(int32_t albumId, uint8_t albumType) {
    // The view fields are set before a page is shown, because ShowCards ends in UpdateActions,
    // which reads them.
    viewKind_ = 1;
    albumId_ = albumId;
    albumType_ = albumType;
    if (IsContainerAlbum(albumType)) {
        QList<QPair<QString, QVariant>> rows;
        for (const auto& [id, name] : host_.WebAlbumsOf(albumId))
                rows.append({name, id});
        ShowRoots(kRootWebAlbums, rows);
    } else {
        ShowCards();
    }
    // Needed for the list branch, as ShowRoots does not update the actions itself; with the list
    // in front the card commands go off.
    UpdateActions();
}

void TframMyPhoto::ShowTag(uint8_t tagType, const QString& tagName) {
    viewKind_ = 2;
    tagType_ = tagType;
    tagName_ = tagName;
    // Tag types 0 and 14 are roots that list their tags; any other type shows cards. UpdateActions
    // tests the same two values, so they have to change together.
    if (tagType == 0 || tagType == 14) {
        QList<QPair<QString, QVariant>> rows;
        for (const auto& [name, type] : host_.TagsOf(tagType))
                rows.append({name, type});
        ShowRoots(kRootTags, rows);
    } else {
        ShowCards();
    }
    UpdateActions();
}

void TframMyPhoto::ShowRoots(int kind, const QList<QPair<QString, QVariant>>& rows) {
    rootKind_ = kind;
    // Deletes the old items too, so no pointer to a row may be kept across a call.
    roots_->clear();
    roots_->setHeaderLabels({kind == kRootTags ? Fs("Tag") : Fs("Web Album")});
    for (const auto& [name, key] : rows) {
        // Passing the tree as parent appends the item and hands over its ownership.
        auto* item = new QTreeWidgetItem(roots_, {name});
        item->setData(0, kIdRole, key);
    }
    pages_->setCurrentWidget(roots_);
}

void TframMyPhoto::ShowCards() {
    ReloadCards();
    pages_->setCurrentWidget(cards_);
    // ReloadCards already updated the actions, but perhaps while the list was still in front. They
    // depend on the visible page, so they are worked out again after the switch.
    UpdateActions();
}

void TframMyPhoto::ReloadCards() {
    // Keeps the reload from reaching CurrentRowChanged, which would move the data set's record
    // while its rows are being read.
    const QSignalBlocker block(cards_->selectionModel());
    // Cleared by hand because SelectionChanged is not reached through the blocked selection model.
    selectionOrder_.clear();
    model_->SetSource(Photos(), {Fs("CVKDP_ID"), Fs("CVKDP_DESCRIPTION"), Fs("CVKDP_NAME"),
                                 Fs("CVKDP_THUMBNAIL"), Fs("ThumbnailExt")});
    UpdateActions();
}

void TframMyPhoto::SelectFirstIfNone() {
    if (HasSelection() || model_->rowCount() == 0)
        return;
    // Prefers the current row, which can exist without being selected, and otherwise takes the
    // first. The signals are not blocked, so the id list and the actions follow.
    const int row = cards_->currentIndex().isValid() ? cards_->currentIndex().row() : 0;
    cards_->selectionModel()->setCurrentIndex(
        model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Row in whichever page is visible, counted from 0, or -1 when that page has no current row.
int TframMyPhoto::GetFocusedRecordIndex() const {
    if (pages_->currentWidget() != cards_)
        return roots_->currentIndex().isValid() ? roots_->currentIndex().row() : -1;
    return cards_->currentIndex().isValid() ? cards_->currentIndex().row() : -1;
}

// Makes the photo's card the one selected card, which also moves the data set's record through
// CurrentRowChanged. An id without a card leaves the selection as it was.
void TframMyPhoto::LocatePhoto(int32_t photoId) {
    if (!Photos().Active())
        return;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->Id(row) == photoId) {
            cards_->selectionModel()->setCurrentIndex(
                model_->index(row, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
}

void TframMyPhoto::OpenPhoto(int32_t photoId, int32_t flag) {
    // The window steps through the cards shown here.
    QList<int32_t> shown;
    for (int row = 0; row < model_->rowCount(); ++row)
        shown.append(model_->Id(row));
    (void)TfrmKibPhotoEditor::Open(host_, photoId, flag, shown);
}

QList<int32_t> TframMyPhoto::SelectedPhotoIds() const {
    return selectionOrder_;
}

void TframMyPhoto::SelectPhotos(const QList<int32_t>& photoIds) {
    cards_->selectionModel()->clearSelection();
    // Ids are selected one at a time so that SelectionChanged records them in the given order: for
    // 7, 3 the list becomes 7, 3 even if photo 3 has the higher row. Ids without a card are passed
    // over.
    for (const int32_t id : photoIds)
        for (int row = 0; row < model_->rowCount(); ++row)
            if (model_->Id(row) == id)
                cards_->selectionModel()->setCurrentIndex(
                    model_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TframMyPhoto::CurrentRowChanged(int row) {
    TClientDataSet& photos = Photos();
    // Rows count from 0 and records from 1, so row 0 is record 1. This relies on the cards being
    // in the data set's record order. Row -1, no current card, leaves the record alone.
    if (row >= 0 && photos.Active() && row < photos.RecordCount())
        photos.SetRecNo(row + 1);
    UpdateActions();
    if (OnSelectionChanged)
        OnSelectionChanged(GetFocusedRecordIndex());
}

void TframMyPhoto::SelectionChanged() {
    // Qt keeps no order of selection: the rows kept stay in their order and
    // new ones go at the end.
    QList<int32_t> now;
    for (const QModelIndex& index : cards_->selectionModel()->selectedRows())
        now.append(model_->Id(index.row()));
    // With 5, 2 remembered and photos 2 and 8 now selected, 5 drops out, 2 keeps its place and 8
    // is added, giving 2, 8. Ids are compared rather than rows.
    QList<int32_t> order;
    for (const int32_t id : selectionOrder_)
        if (now.contains(id))
            order.append(id);
    QList<int32_t> added;
    for (const QModelIndex& index : cards_->selectionModel()->selectedRows())
        if (const int32_t id = model_->Id(index.row());
            !order.contains(id))
            added.append(id);
    // Rows selected at once go in their row order.
    order.append(added);
    selectionOrder_ = order;
    UpdateActions();
}

QString TframMyPhoto::PhotoLabel(int32_t photoId) const {
    // As its card shows it: the description, else the file's name.
    const QString description = ValueOfPhoto(photoId, Fs("CVKDP_DESCRIPTION")).toString().trimmed();
    return description.isEmpty() ? ValueOfPhoto(photoId, Fs("CVKDP_NAME")).toString().trimmed()
                                 : description;
}

bool TframMyPhoto::HasSelection() const {
    return !selectionOrder_.isEmpty();
}

// Reads the data set's current record, not the selection. Without a record the result is 0, which
// OpenCurrent takes as nothing to open.
int32_t TframMyPhoto::CurrentPhotoId() const {
    return CurrentValue(Fs("CVKDP_ID")).toInt();
}

QVariant TframMyPhoto::CurrentValue(const QString& field) const {
    TClientDataSet& photos = Photos();
    // The invalid value returned here is null and converts to 0 or an empty string, so callers can
    // convert it without a check of their own.
    if (!photos.Active() || photos.IsEmpty() || photos.FieldIndex(field) < 0)
        return {};
    return photos.FieldValue(field);
}

// Finds the photo by a linear search and reads by row index from 0, without calling SetRecNo, so
// the loops over selected photos do not disturb the current card. An unknown id or field gives an
// invalid value.
QVariant TframMyPhoto::ValueOfPhoto(int32_t photoId, const QString& field) const {
    TClientDataSet& photos = Photos();
    const int id = photos.FieldIndex(Fs("CVKDP_ID"));
    const int column = photos.FieldIndex(field);
    if (!photos.Active() || column < 0)
        return {};
    for (int row = 0; row < photos.RecordCount(); ++row)
        if (photos.ValueAt(row, id).toInt() == photoId)
            return photos.ValueAt(row, column);
    return {};
}

void TframMyPhoto::UpdateActions() {
    TClientDataSet& photos = Photos();
    // Rows and a selection are both required; a current card that is not selected does not count.
    const bool any = photos.Active() && !photos.IsEmpty() && HasSelection();
    const bool cardsShown = pages_->currentWidget() == cards_;
    bool shared = acEditPhoto->isEnabled();
    // For example, a web view of type 3 turns these commands off whatever is selected, while type
    // 2 turns them on once a card is selected and the card page is in front.
    if (viewKind_ == 1)
        shared = !IsAccountNode(albumType_) && any && cardsShown;
    else if (viewKind_ == 2)
        shared = tagType_ != 0 && tagType_ != 14 && any && cardsShown;
    for (QAction* action : {acUploadPhoto, acEditPhoto, acDeletePhoto})
        action->setEnabled(shared);
    // Judged by the current record's album id. A data set without that field gives a null value,
    // so both web commands go off.
    const bool web = any && cardsShown && !CurrentValue(Fs("CVKDWP_ALBUM_ID")).isNull();
    acDeleteServerPhoto->setEnabled(web);
    acBrowseOnlinePhoto->setEnabled(web);
    acCopyLink->setEnabled(any && cardsShown);
    acViewPhoto->setEnabled(false);
}

void TframMyPhoto::OpenCurrent() {
    if (const int32_t id = CurrentPhotoId(); id != 0)
        OpenPhoto(id, 0);
}

void TframMyPhoto::CopyPhotoLinks() {
    QString text;
    for (const int32_t id : SelectedPhotoIds()) {
        // Puts a blank line between links and none before the first, so two links A and B become
        // A, an empty line, then B.
        if (!text.isEmpty())
            text += Fs("\r\n\r\n");
        // Each card's own row names the album its copy went to.
        text += host_.Modules().PhotoAlbum()->GetPhotoLink(id, ValueOfPhoto(id, Fs("CVKDWP_ALBUM_ID")));
    }
    // The application module may be absent; the text is then dropped.
    if (host_.Modules().ApplicationMain())
        host_.Modules().ApplicationMain()->CopyToClipboard(text);
}

void TframMyPhoto::BrowseOnlinePhoto() {
    if (viewKind_ != 1)
        return;
    const int32_t id = CurrentPhotoId();
    QString url;
    // Types 3, 7 and 10 build the address from the id of the node being viewed. The other types
    // take the album from the current record instead.
    switch (albumType_) {
        case 3:
            url = host_.Modules().PhotoAlbum()->GetAccountPhotoUrl(id, albumId_);
            break;
        case 7:
            url = host_.Modules().PhotoAlbum()->GetFtpPhotoUrl(id, albumId_);
            break;
        case 10:
            url = host_.Modules().PhotoAlbum()->GetBlogPhotoUrl(id, albumId_);
            break;
        default:
            url = host_.Modules().PhotoAlbum()->GetPhotoLink(id, CurrentValue(Fs("CVKDWP_ALBUM_ID")));
            break;
    }
    if (host_.Modules().ApplicationMain())
        host_.Modules().ApplicationMain()->ShellOpen(url, false);
}

void TframMyPhoto::SharePhotos() {
    // Comes first, so nothing is counted or asked when there is no account to share to.
    if (!EnsureWebAlbumAccount(host_, this))
        return;
    TKibWaitCursor wait;
    QList<int32_t> photos;
    int skipped = 0;
    for (const int32_t id : SelectedPhotoIds()) {
        // A nonzero ShortCut marks a photo not downloaded yet, as the messages below put it. With
        // five selected and two marked, skipped is 2 and three photos go on.
        if (ValueOfPhoto(id, Fs("ShortCut")).toInt() != 0)
            ++skipped;
        else
            photos.append(id);
    }
    // Both counts at zero mean that nothing was selected. This test must precede the next one,
    // which would otherwise blame missing downloads for an empty selection.
    if (skipped == 0 && photos.isEmpty()) {
        ShowInfoMessage(Fs("Please select a photo to be shared."), this);
        return;
    }
    if (photos.isEmpty()) {
        ShowInfoMessage(Fs("You can't share these photos because they are not downloaded yet."),
                        this);
        return;
    }
    // Asked when some photos can go and some cannot. Only the answer 6 continues; any other leaves
    // everything unshared.
    if (skipped > 0 &&
        AskYesNo(Fs("You can't share %1 of the selected photos because they are not downloaded "
                    "yet.\r\nDo you want to share the remaining %2 photos?")
                     .arg(skipped)
                     .arg(photos.size()),
                 this) != 6)
        return;
    host_.SharePhotos(photos, this);
}

void TframMyPhoto::DeletePhotos() {
    TKibWaitCursor wait;
    // The ids are copied before the question and the removal, so the loop does not depend on the
    // live selection. The member keeps them afterwards for SelectedPhotos().
    selectedPhotos_ = SelectedPhotoIds();
    if (selectedPhotos_.isEmpty())
        return;
    const QString label = selectedPhotos_.size() == 1 ? PhotoLabel(selectedPhotos_.first()) : QString();
    const QString text =
        selectedPhotos_.size() > 1
            ? Fs("%1 photos have been selected. Are you sure you want to delete all?")
                  .arg(selectedPhotos_.size())
        : label.isEmpty() ? Fs("Do you want to delete the selected photo?")
                          : Fs("Do you want to delete \"%1\"?").arg(label);
    // Passed by reference: the dialog may change it, and its value then picks between removal
    // through the photo module and the host's own deletion.
    bool localOnly = true;
    if (host_.AskDeletePhotos(text, localOnly, this) != 6)
        return;
    if (localOnly) {
        for (const int32_t id : selectedPhotos_)
            host_.Modules().PhotoAlbum()->RemovePhoto(Photos(), id, true);
        // One reload after the whole loop; it also empties the selection list, which
        // selectedPhotos_ is independent of.
        ReloadCards();
    } else {
        host_.DeleteLocalPhotos(selectedPhotos_, 1);
    }
}

void TframMyPhoto::DeleteOnlinePhotos() {
    TKibWaitCursor wait;
    const QList<int32_t> ids = SelectedPhotoIds();
    if (ids.isEmpty())
        return;
    QString albumName;
    TKibWebPhotoRec album = host_.FocusedWebAlbum(albumName);
    // The album this frame shows is where its cards' copies are.
    if (viewKind_ == 1 && !IsContainerAlbum(albumType_)) {
        album.AlbumId = albumId_;
        album.MethodType = albumType_;
    }
    // One record per photo, all with the same album and method: photos 4 and 9 in album 12 give
    // two records that differ just in the photo id.
    QList<TKibWebPhotoRec> records;
    for (const int32_t id : ids)
        records.append({id, album.AlbumId, album.MethodType});
    // The label and album name go in through one arg call, which replaces both places in a single
    // pass. With two chained calls, a label containing %2 would swallow the album name.
    const QString text =
        ids.size() == 1
            ? Fs("Are you sure that you want to delete \"%1\" from \"%2\"?")
                  .arg(PhotoLabel(ids.first()), albumName)
            : Fs("%1 photos have been selected. \r\n\r\nAre you sure you want to delete all "
                 "from server?")
                  .arg(ids.size());
    bool thumbnailOnly = true;
    if (host_.AskDeleteWebPhotos(text, thumbnailOnly, this) != 6)
        return;
    if (thumbnailOnly) {
        for (const TKibWebPhotoRec& record : records)
            host_.Modules().PhotoAlbum()->DeleteWebPhoto(Photos(), record.PhotoId, record.AlbumId);
        ReloadCards();
    } else {
        host_.DeleteOnlinePhotos(records);
    }
}

void TframMyPhoto::CardDoubleClicked(const QModelIndex& index) {
    TKibWaitCursor wait;
    // A double click on empty space adds a photo. For a card, the index is not used further: the
    // press before it has already made that card current, and the calls below read the current
    // record.
    if (!index.isValid()) {
        acNewPhoto->trigger();
        return;
    }
    if (viewKind_ == 1)
        BrowseOnlinePhoto();
    else
        OpenCurrent();
}

void TframMyPhoto::RootDoubleClicked() {
    QTreeWidgetItem* item = roots_->currentItem();
    if (!item)
        return;
    // rootKind_ tells how to read the stored key: as a tag type or as a web album id. A callback
    // that is not set makes the double click do nothing.
    if (rootKind_ == kRootTags && OnTagOpen)
        OnTagOpen(item->text(0), item->data(0, kIdRole).toInt());
    else if (rootKind_ == kRootWebAlbums && OnWebAlbumOpen)
        OnWebAlbumOpen(item->data(0, kIdRole).toInt());
}

void TframMyPhoto::StartDrag() {
    if (selectionOrder_.isEmpty())
        return;
    // Qt takes care of deleting the drag object, so it is not deleted here. The photos travel in
    // the order they were selected.
    auto* drag = new QDrag(cards_);
    drag->setMimeData(host_.MakeTagDrag(tagName_, selectionOrder_));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

bool TframMyPhoto::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cards_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad arrives with the keypad modifier; without removing it, the test
        // for no modifiers below would turn that key away.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_C) {
            if (WebMode) {
                CopyPhotoLinks();
                return true;
            }
            // Outside web mode the key goes on to the table, which handles copying in its own way.
            return false;
        }
        if (mods != Qt::NoModifier)
            return false;
        const bool any = Photos().Active() && !Photos().IsEmpty() && HasSelection();
        switch (key->key()) {
            case Qt::Key_Insert:
                acNewPhoto->trigger();
                return true;
            case Qt::Key_Delete:
                // Delete and Enter are consumed even with nothing selected, so the table never
                // acts on them itself.
                if (any)
                    WebMode ? DeleteOnlinePhotos() : DeletePhotos();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (any)
                    OpenCurrent();
                return true;
            default:
                return false;
        }
    }
    if (watched == cards_->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            CardDoubleClicked(cards_->indexAt(mouse->position().toPoint()));
            return true;
        }
        // The press is only noted and then passed on, since the table still needs it to select the
        // card.
        if (event->type() == QEvent::MouseButtonPress)
            dragStart_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A drag starts once the horizontal and vertical moves add up to the platform's distance:
        // from 10,10 to 16,15 is 11, enough for a distance of 10. Shorter moves go to the table.
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if ((mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - dragStart_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                StartDrag();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

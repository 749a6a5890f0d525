/*
 * Copies the rows of an album dataset into a tree widget and writes changed check marks back to
 * it. TdmShareAlbumTree holds the rows and a clone of them, cdsView, which the list kind filters;
 * the frame reads and edits through that view. Rebuild makes the items anew, and an item remembers
 * its row number in the view, so a change of rows or filter must be followed by a Rebuild. The
 * frame's own SetListKind does this; Load or SetListKind called through Data() does not.
 */
#include "KibFrameShareAlbumTree.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One source shared by all frames. As a function-local static it is constructed on first use, so
// it can be set during start-up in any order. Setting it does not refill existing frames; Load
// reads it.
std::function<void(TClientDataSet&)>& Source() {
    static std::function<void(TClientDataSet&)> source;
    return source;
}

// The storage accounts that hold web albums.
bool IsAccountType(int type) {
    return type == 3 || type == 7 || type == 10;
}

constexpr int kIdRole = Qt::UserRole;
// Zero-based row in cdsView, while SetRecNo counts from 1.
constexpr int kRowRole = Qt::UserRole + 1;

}  // namespace

void SetKibOnlineAlbumSource(std::function<void(TClientDataSet& rows)> source) {
    Source() = std::move(source);
}

TdmShareAlbumTree::TdmShareAlbumTree() {
    cdsOnlineAlbum.AddField(QStringLiteral("Id"), TFieldType::Integer);
    cdsOnlineAlbum.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    cdsOnlineAlbum.AddField(QStringLiteral("ImageIndex"), TFieldType::Integer);
    cdsOnlineAlbum.AddField(QStringLiteral("Name"), TFieldType::String, 254);
    cdsOnlineAlbum.AddField(QStringLiteral("AlbumType"), TFieldType::Integer);
    cdsOnlineAlbum.AddField(QStringLiteral("ConfigAsWebAlbum"), TFieldType::Boolean);
    cdsOnlineAlbum.AddField(QStringLiteral("Selection"), TFieldType::Boolean);
    cdsOnlineAlbum.CreateDataSet();
    cdsView.CloneCursor(cdsOnlineAlbum, true);
}

void TdmShareAlbumTree::Load() {
    cdsOnlineAlbum.EmptyDataSet();
    if (Source())
        Source()(cdsOnlineAlbum);
    cdsView.First();
}

// Kind 2 drops the ids from -10000 to 0 and the rows whose ConfigAsWebAlbum is False: -10001 and 1
// stay, -10000 and 0 go. Another kind lifts the filter.
void TdmShareAlbumTree::SetListKind(int kind) {
    if (kind == 2) {
        cdsView.SetFilter(QStringLiteral(
            "(((Id < -10000) or (Id > 0)) and ((ConfigAsWebAlbum is Null) or (ConfigAsWebAlbum "
            "= True)))"));
        cdsView.SetFiltered(true);
    } else {
        cdsView.SetFiltered(false);
    }
    cdsView.First();
}

TframShareAlbumTree::TframShareAlbumTree(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framOnlineAlbum"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("cxdbtlOnlineAlbum"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    noAlbum_ = new QLabel(QStringLiteral("No web album is set up yet."), this);
    noAlbum_->setObjectName(QStringLiteral("lmdpnfNoWebAlbum"));
    noAlbum_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_, 1);
    layout->addWidget(noAlbum_, 1);
    data_.Load();
    Rebuild();

    // Filling an item emits itemChanged too, so rebuilding_ keeps Rebuild from writing its own
    // values back. Toggles made by the click handler below also arrive here, which makes this the
    // place where a tick in the tree reaches the dataset.
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (rebuilding_ || !selectionVisible_)
            return;
        const int row = item->data(0, kRowRole).toInt();
        TClientDataSet& v = data_.cdsView;
        v.SetRecNo(row + 1);
        if (v.FieldValue(QStringLiteral("Selection")).isNull())
            return;
        v.Edit();
        v.SetFieldValue(QStringLiteral("Selection"), item->checkState(0) == Qt::Checked);
        v.Post();
    });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (ClickToggles && selectionVisible_ && (item->flags() & Qt::ItemIsUserCheckable))
            item->setCheckState(0,
                                item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (OnDoubleClick)
            OnDoubleClick(AlbumOfRow(item->data(0, kRowRole).toInt()));
    });
}

void TframShareAlbumTree::SetBorderVisible(bool visible) {
    tree_->setFrameShape(visible ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TframShareAlbumTree::SetListKind(int kind) {
    data_.SetListKind(kind);
    Rebuild();
}

void TframShareAlbumTree::SetSelectionColumnVisible(bool visible) {
    selectionVisible_ = visible;
    Rebuild();
}

QTreeWidgetItem* TframShareAlbumTree::ItemOfId(int32_t id) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, kIdRole).toInt() == id)
            return *it;
    return nullptr;
}

void TframShareAlbumTree::Rebuild() {
    rebuilding_ = true;
    tree_->clear();
    TClientDataSet& v = data_.cdsView;
    const int idField = v.FieldIndex(QStringLiteral("Id"));
    const int pidField = v.FieldIndex(QStringLiteral("Pid"));
    const int nameField = v.FieldIndex(QStringLiteral("Name"));
    const int typeField = v.FieldIndex(QStringLiteral("AlbumType"));
    const int selectionField = v.FieldIndex(QStringLiteral("Selection"));
    bool anyAccount = false;
    // ItemOfId finds just the items made so far, so a parent row must come before its children. A
    // row whose Pid has no item yet, or whose parent the filter removed, lands at the top level.
    for (int row = 0; row < v.RecordCount(); ++row) {
        const int32_t id = v.ValueAt(row, idField).toInt();
        QTreeWidgetItem* parent = ItemOfId(v.ValueAt(row, pidField).toInt());
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, v.ValueAt(row, nameField).toString());
        item->setData(0, kIdRole, id);
        item->setData(0, kRowRole, row);
        const QVariant selection = v.ValueAt(row, selectionField);
        if (selectionVisible_ && !selection.isNull()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, selection.toBool() ? Qt::Checked : Qt::Unchecked);
        }
        anyAccount = anyAccount || IsAccountType(v.ValueAt(row, typeField).toInt());
    }
    tree_->expandAll();
    // One account row (type 3, 7 or 10) in the view is enough to show the tree; rows of other
    // types alone leave the notice visible.
    tree_->setVisible(anyAccount);
    noAlbum_->setVisible(!anyAccount);
    rebuilding_ = false;
}

// Acts when the view holds exactly two rows, such as an account followed by its one album, and
// ticks the last of them. Any other count changes nothing.
void TframShareAlbumTree::SelectSingleAlbum() {
    TClientDataSet& v = data_.cdsView;
    if (v.RecordCount() != 2)
        return;
    v.Last();
    v.Edit();
    v.SetFieldValue(QStringLiteral("Selection"), true);
    v.Post();
    Rebuild();
}

// Moves the cursor through the view to edit it, then puts it back. Rows with a null Selection have
// no check box and stay null. The tree is rebuilt once at the end, not per row.
void TframShareAlbumTree::SetAllSelections(bool selected) {
    TClientDataSet& v = data_.cdsView;
    const int current = v.RecNo();
    for (int row = 0; row < v.RecordCount(); ++row) {
        v.SetRecNo(row + 1);
        if (v.FieldValue(QStringLiteral("Selection")).isNull())
            continue;
        v.Edit();
        v.SetFieldValue(QStringLiteral("Selection"), selected);
        v.Post();
    }
    if (current > 0)
        v.SetRecNo(current);
    Rebuild();
}

void TframShareAlbumTree::SelectAllRows() {
    SetAllSelections(true);
}

void TframShareAlbumTree::UnselectAllRows() {
    SetAllSelections(false);
}

bool TframShareAlbumTree::HasSelectedAlbum() {
    TVeySelectedAlbumArray albums;
    GetSelectedAlbums(albums);
    return !albums.isEmpty();
}

// Looks for types 4, 5 and 6 among the rows that pass the current filter, ticked or not.
bool TframShareAlbumTree::HasAlbumNodes() {
    TClientDataSet& v = data_.cdsView;
    const int typeField = v.FieldIndex(QStringLiteral("AlbumType"));
    for (int row = 0; row < v.RecordCount(); ++row) {
        const int type = v.ValueAt(row, typeField).toInt();
        if (type == 4 || type == 5 || type == 6)
            return true;
    }
    return false;
}

TVeySelectedAlbumRec TframShareAlbumTree::AlbumOfRow(int row) {
    TClientDataSet& v = data_.cdsView;
    TVeySelectedAlbumRec album;
    album.Id = v.ValueAt(row, v.FieldIndex(QStringLiteral("Id"))).toInt();
    album.Pid = v.ValueAt(row, v.FieldIndex(QStringLiteral("Pid"))).toInt();
    album.Name = v.ValueAt(row, v.FieldIndex(QStringLiteral("Name"))).toString();
    album.AlbumType =
        static_cast<uint8_t>(v.ValueAt(row, v.FieldIndex(QStringLiteral("AlbumType"))).toInt());
    return album;
}

// Appends to the caller's array without clearing it. A null Selection reads as false, so rows
// without a check box are left out.
void TframShareAlbumTree::GetSelectedAlbums(TVeySelectedAlbumArray& albums) {
    TClientDataSet& v = data_.cdsView;
    const int selectionField = v.FieldIndex(QStringLiteral("Selection"));
    for (int row = 0; row < v.RecordCount(); ++row)
        if (v.ValueAt(row, selectionField).toBool())
            albums.append(AlbumOfRow(row));
}

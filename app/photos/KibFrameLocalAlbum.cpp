#include "KibFrameLocalAlbum.h"

#include "DataSet.h"
#include "DateTime.h"
#include "FbDatabase.h"
#include "IKibPhotoModules.h"
#include "JebLibUIControls.h"
#include "KibDataPhotoAlbum.h"
#include "KibLibDlg.h"
#include "KibTreeNodes.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kAlbumIdRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kMaxAlbumName = 50;

QString S(const char* text) {
    return QString::fromLatin1(text);
}

// The tree icon of an album kind; other kinds keep the tree's default.
int AlbumImage(int kind) {
    switch (kind) {
        case 0:
            return 38;
        case 1:
            return 4;
        case 2:
            return 26;
        case 3:
            return 79;
        case 4:
        case 5:
            return 76;
        default:
            return -1;
    }
}

}  // namespace

const char* const TframLocalAlbum::kAlbumDragFormat = "application/x-tarnwick-local-album";

// The tree's mouse and drag events, handed to the frame's steps: an album
// drag of its own, photos dragged from the photo list, and the right button
// released over a node.
class TLocalAlbumTree final : public QTreeWidget {
public:
    TLocalAlbumTree(TframLocalAlbum& frame, QWidget* parent) : QTreeWidget(parent), frame_(frame) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    void startDrag(Qt::DropActions) override { frame_.BeginAlbumDrag(); }

    void dragEnterEvent(QDragEnterEvent* event) override { Judge(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { Judge(event); }

    void dropEvent(QDropEvent* event) override {
        const int32_t target = TargetOf(event);
        if (target == 0 || !Accepted(event, target)) {
            event->ignore();
            return;
        }
        // The frame moves the album in the store and rebuilds the tree; the
        // view must not move the item itself. That (and its question) runs
        // once the drag has ended.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        TframLocalAlbum* frame = &frame_;
        if (frame_.DraggedAlbumOf(event->mimeData()) != 0) {
            QMetaObject::invokeMethod(
                this, [frame, target] { (void)frame->DropAlbumOn(target); }, Qt::QueuedConnection);
        } else if (const auto* photos =
                       dynamic_cast<const TJovDragRecordControlObject*>(event->mimeData())) {
            QMetaObject::invokeMethod(
                this, [frame, target, ids = photos->Ids] { frame->DropPhotosOn(target, ids); },
                Qt::QueuedConnection);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        QTreeWidget::mouseReleaseEvent(event);
        if (event->button() != Qt::RightButton || !frame_.OnAlbumContextMenu)
            return;
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        if (!item)
            return;
        setCurrentItem(item);
        const QPoint at = event->globalPosition().toPoint();
        frame_.OnAlbumContextMenu(frame_.FocusedAlbumType, at.x(), at.y());
    }

private:
    [[nodiscard]] int32_t TargetOf(const QDropEvent* event) const {
        const QTreeWidgetItem* item = itemAt(event->position().toPoint());
        return item ? item->data(0, kAlbumIdRole).toInt() : 0;
    }

    [[nodiscard]] bool Accepted(const QDropEvent* event, int32_t target) const {
        if (frame_.DraggedAlbumOf(event->mimeData()) != 0)
            return frame_.CanDropAlbumOn(target);
        if (dynamic_cast<const TJovDragRecordControlObject*>(event->mimeData()))
            return frame_.CanDropPhotosOn(target);
        return false;
    }

    void Judge(QDragMoveEvent* event) {
        const int32_t target = TargetOf(event);
        if (target != 0 && Accepted(event, target))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    TframLocalAlbum& frame_;
};

TframLocalAlbum::TframLocalAlbum(IKibPhotoModules& modules, QWidget* parent)
    : QWidget(parent), modules_(modules) {
    setObjectName(QStringLiteral("framLocalAlbum"));
    tree_ = new TLocalAlbumTree(*this, this);
    tree_->setObjectName(QStringLiteral("cxdbtlMyPhotoTree"));
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_ || !item)
            return;
        if (TClientDataSet* albums = Albums())
            (void)albums->Locate(S("CVKDPG_ID"), item->data(0, kAlbumIdRole).toInt());
        NotifyAlbumFocused();
    });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (renaming_ && !filling_)
            Edited(item->text(0));
    });
}

TClientDataSet* TframLocalAlbum::Albums() const {
    return modules_.PhotoAlbum() ? &modules_.PhotoAlbum()->PhotoGroup() : nullptr;
}

void TframLocalAlbum::BindToDataModule() {
    Rebuild();
}

void TframLocalAlbum::BeginGridUpdate() {
    ++updates_;
}

void TframLocalAlbum::EndGridUpdate() {
    if (updates_ > 0 && --updates_ == 0)
        Rebuild();
}

void TframLocalAlbum::ExpandAll() {
    tree_->expandAll();
}

void TframLocalAlbum::CollapseAll() {
    tree_->collapseAll();
}

QTreeWidgetItem* TframLocalAlbum::ItemOf(int32_t id) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, kAlbumIdRole).toInt() == id)
            return *it;
    return nullptr;
}

void TframLocalAlbum::Rebuild() {
    if (updates_ > 0)
        return;
    TClientDataSet* albums = Albums();
    filling_ = true;
    tree_->clear();
    if (albums) {
        // Parents may follow their children in the rows: place in rounds.
        struct TRow {
            int32_t Id, Pid;
            QString Name;
            int Type;
        };
        QList<TRow> rows;
        const int id = albums->FieldIndex(S("CVKDPG_ID"));
        const int pid = albums->FieldIndex(S("CVKDPG_PID"));
        const int name = albums->FieldIndex(S("CVKDPG_NAME"));
        const int type = albums->FieldIndex(S("CVKDPG_TYPE"));
        for (int row = 0; row < albums->RecordCount(); ++row)
            rows.append({albums->ValueAt(row, id).toInt(), albums->ValueAt(row, pid).toInt(),
                         albums->ValueAt(row, name).toString(),
                         albums->ValueAt(row, type).toInt()});
        QSet<int32_t> ids;
        for (const TRow& r : rows)
            ids.insert(r.Id);
        while (!rows.isEmpty()) {
            const qsizetype before = rows.size();
            for (qsizetype i = 0; i < rows.size();) {
                const TRow& r = rows[i];
                QTreeWidgetItem* parent = ids.contains(r.Pid) ? ItemOf(r.Pid) : nullptr;
                if (ids.contains(r.Pid) && !parent && r.Pid != r.Id) {
                    ++i;
                    continue;
                }
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
                item->setText(0, r.Name);
                item->setData(0, kAlbumIdRole, r.Id);
                item->setData(0, kTypeRole, r.Type);
                if (const int image = AlbumImage(r.Type); image >= 0) {
                    item->setData(0, kImageRole, image);
                    item->setData(0, Qt::DecorationRole, TreeNodeIcon(image));
                }
                rows.removeAt(i);
            }
            if (rows.size() == before)
                break;  // a cycle: the rest stays out
        }
    }
    tree_->expandAll();
    if (albums && !albums->IsEmpty())
        if (QTreeWidgetItem* current = ItemOf(albums->FieldValue(S("CVKDPG_ID")).toInt()))
            tree_->setCurrentItem(current);
    filling_ = false;
}

void TframLocalAlbum::FocusAlbum(int32_t id) {
    if (modules_.PhotoAlbum())
        modules_.PhotoAlbum()->FocusAlbum(id);
    if (QTreeWidgetItem* item = ItemOf(id))
        tree_->setCurrentItem(item);
    NotifyAlbumFocused();
}

void TframLocalAlbum::NotifyAlbumFocused() {
    TClientDataSet* albums = Albums();
    if (!albums || albums->IsEmpty())
        return;
    FocusedAlbumId = albums->FieldValue(S("CVKDPG_ID")).toInt();
    FocusedAlbumName = albums->FieldValue(S("CVKDPG_NAME")).toString();
    FocusedAlbumType = albums->FieldValue(S("CVKDPG_TYPE")).toInt();
    if (OnAlbumFocused)
        OnAlbumFocused(FocusedAlbumId);
}

void TframLocalAlbum::StartRename() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return;
    tree_->setFocus();
    NameBeforeEdit = item->text(0);
    renaming_ = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    tree_->editItem(item, 0);
}

int32_t TframLocalAlbum::ParentOf(int32_t id) {
    TClientDataSet* albums = Albums();
    return albums ? albums->Lookup(S("CVKDPG_ID"), id, S("CVKDPG_PID")).toInt() : 0;
}

bool TframLocalAlbum::IsBelow(int32_t id, int32_t ancestor) {
    for (int guard = 0; guard < 1000 && id != 0; ++guard) {
        if (id == ancestor)
            return true;
        const int32_t parent = ParentOf(id);
        if (parent == id)
            return false;
        id = parent;
    }
    return false;
}

void TframLocalAlbum::StartDrag() {
    NotifyAlbumFocused();
    DragAllowed = FocusedAlbumId != 1 && FocusedAlbumId != -1;
    DraggedName = FocusedAlbumName;
    DraggedAlbumId = FocusedAlbumId;
    DraggedParentId = ParentOf(FocusedAlbumId);
}

QMimeData* TframLocalAlbum::NewAlbumDragData() const {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kAlbumDragFormat), QByteArray::number(DraggedAlbumId));
    return data;
}

int32_t TframLocalAlbum::DraggedAlbumOf(const QMimeData* data) const {
    if (!data || !DragAllowed || !data->hasFormat(QString::fromLatin1(kAlbumDragFormat)))
        return 0;
    const int32_t id = data->data(QString::fromLatin1(kAlbumDragFormat)).toInt();
    return id == DraggedAlbumId ? id : 0;
}

void TframLocalAlbum::BeginAlbumDrag() {
    StartDrag();
    if (!DragAllowed)
        return;
    auto* drag = new QDrag(tree_);
    drag->setMimeData(NewAlbumDragData());
    (void)drag->exec(Qt::MoveAction);
}

bool TframLocalAlbum::CanDropAlbumOn(int32_t targetId) {
    return DragAllowed && !IsBelow(targetId, DraggedAlbumId) && targetId != DraggedParentId &&
           targetId != -1;
}

bool TframLocalAlbum::SaveRow(const QString& name, int32_t id, int32_t parentId) {
    TClientDataSet* albums = Albums();
    if (!albums || !albums->Locate(S("CVKDPG_ID"), id))
        return false;
    const bool favourite = albums->FieldValue(S("CVKDPG_FAVOURITE")).toString() == S("Y");
    const TDateTime now = Now();
    (void)modules_.PhotoAlbum()->SaveAlbum(*albums, name, id, parentId, favourite, now, now);
    return true;
}

bool TframLocalAlbum::DropAlbumOn(int32_t targetId) {
    if (!CanDropAlbumOn(targetId) || !modules_.PhotoAlbum())
        return false;
    BeginGridUpdate();
    bool moved = false;
    if (modules_.PhotoAlbum()->FindAlbumId(targetId, DraggedName) == 0 ||
        AskYesNo(QStringLiteral("This album already contains a sub album named \"%1\".\r\n\r\nAre "
                                "you sure you want to overwrite the existing album?")
                     .arg(DraggedName)) == IDYES)
        moved = SaveRow(DraggedName, DraggedAlbumId, targetId);
    EndGridUpdate();
    FocusAlbum(DraggedAlbumId);
    return moved;
}

bool TframLocalAlbum::CanDropPhotosOn(int32_t targetId) {
    TClientDataSet* albums = Albums();
    if (!albums)
        return false;
    const QVariant kind = albums->Lookup(S("CVKDPG_ID"), targetId, S("CVKDPG_TYPE"));
    return !kind.isNull() && kind.toInt() != 3 && kind.toInt() != 4 && kind.toInt() != 5;
}

void TframLocalAlbum::DropPhotosOn(int32_t targetId, const QList<int32_t>&) {
    // Photos are not filed by album in the store: the drop only refocuses.
    if (CanDropPhotosOn(targetId))
        NotifyAlbumFocused();
}

void TframLocalAlbum::Edited(const QString& text) {
    renaming_ = false;
    const int32_t id = FocusedAlbumId;
    const auto restore = [&](const QString& message) {
        ShowErrorMessage(message, this);
        filling_ = true;
        if (QTreeWidgetItem* item = ItemOf(id))
            item->setText(0, NameBeforeEdit);
        filling_ = false;
    };
    if (text.trimmed().isEmpty()) {
        restore(QStringLiteral("Please enter an album name."));
    } else if (text.size() > kMaxAlbumName) {
        restore(QStringLiteral("Album names cannot exceed 50 characters."));
    } else if (text != NameBeforeEdit) {
        const int32_t parent = ParentOf(id);
        const int32_t existing = modules_.PhotoAlbum() ? modules_.PhotoAlbum()->FindAlbumId(parent, text) : 0;
        if (existing != 0)
            restore(QStringLiteral("The album name already exist. Please use another name"));
        else if (SaveRow(text, id, parent))
            if (QTreeWidgetItem* item = ItemOf(id)) {
                filling_ = true;
                item->setText(0, text);
                filling_ = false;
            }
    }
    if (QTreeWidgetItem* item = ItemOf(id))
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    NotifyAlbumFocused();
}

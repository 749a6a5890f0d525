/*
 * Shows the note tags as a tree and keeps two focuses in step: the tree's current index and the
 * cursor of the controller's table. A move in the tree goes to the table first and is then
 * reported to the owner; a move of the table cursor is copied to the tree without a report. The
 * flag syncing_ tells the two directions apart and also mutes tick reports while code here sets
 * ticks. Name and type of the focused tag are read from the controller, so the table must be moved
 * before they are asked for. Without a controller the tree stays empty and the methods do nothing
 * or return empty values.
 */
#include "KibFrameNoteTag.h"

#include "DataSetTreeModel.h"
#include "KibDataNoteTag.h"
#include "KibLibDlg.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// These numbers are positions in the field list given to the model in Bind; the two must change
// together.
constexpr int kNameColumn = 0;
constexpr int kSelectionColumn = 1;
constexpr int kTypeColumn = 2;

}  // namespace

TframNoteTag::TframNoteTag(QWidget* owner, bool sharesMaster) : QWidget(owner) {
    setObjectName(QStringLiteral("framNoteTag"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("cxdbtlTagView"));
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->installEventFilter(this);
    tree_->setAcceptDrops(true);
    tree_->viewport()->setAcceptDrops(true);
    tree_->viewport()->installEventFilter(this);
    layout->addWidget(tree_);
    if (dmNoteTag()) {
        controller_ = dmNoteTag()->NewController(sharesMaster);
        controller_->OnChanged = [this] { ExpandAll(); };
    }
    Bind();
    SetShowHeaders(false);
    SetSelectionMode(false);
    connect(tree_, &QTreeView::clicked, this, [this] { Clicked(); });
}

// The model goes first because it works on the table of the controller, which is handed back next.
TframNoteTag::~TframNoteTag() {
    delete model_;
    model_ = nullptr;
    if (controller_ && dmNoteTag())
        dmNoteTag()->RemoveController(controller_);
}

void TframNoteTag::Bind() {
    if (!controller_)
        return;
    delete model_;
    model_ = new TDataSetTreeModel(
        controller_->Table(), QStringLiteral("Id"), QStringLiteral("Pid"),
        {QStringLiteral("TagName"), QStringLiteral("Selection"), QStringLiteral("TagType")});
    model_->SetRootValue(showRoot_ ? 0 : -1);
    model_->SetHeaderCaption(kNameColumn, QStringLiteral("Tag Name"));
    model_->SetHeaderCaption(kSelectionColumn, QStringLiteral(" "));
    model_->SetOnCursorMoved([this](TBookmark) { FocusToTree(); });
    tree_->setModel(model_);
    tree_->setColumnHidden(kTypeColumn, true);
    tree_->setColumnHidden(kSelectionColumn, !selectionMode_);
    // setModel gives the tree a new selection model, so this connection has to be made again on
    // each Bind, after setModel.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FocusFromTree(); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Passes a change only if its column range includes the tick column 1: 0 to 2
                // passes, while 0 to 0 and 2 to 2 are dropped.
                if (syncing_ || from.column() > kSelectionColumn || to.column() < kSelectionColumn)
                    return;
                if (OnSelectionChanged)
                    OnSelectionChanged(controller_->GetFocusedSelection());
            });
    ExpandAll();
    FocusToTree();
}

void TframNoteTag::FocusFromTree() {
    if (syncing_ || !controller_ || !model_)
        return;
    const TBookmark row = model_->BookmarkOf(tree_->currentIndex());
    if (row == 0 || !controller_->Table().BookmarkValid(row))
        return;
    // The cursor moves before the event, since the name and type passed on are those of the
    // table's current row.
    controller_->Table().GotoBookmark(row);
    if (OnTagChanged)
        OnTagChanged(GetFocusedTagName(), GetFocusedTagType());
}

void TframNoteTag::FocusToTree() {
    if (!controller_ || !model_ || controller_->Table().IsEmpty())
        return;
    const QModelIndex at = model_->IndexOf(controller_->Table().GetBookmark());
    if (!at.isValid() || at == tree_->currentIndex())
        return;
    // setCurrentIndex raises currentChanged at once; with the flag set, FocusFromTree returns
    // early, so no OnTagChanged comes from a move that began in the table.
    syncing_ = true;
    tree_->setCurrentIndex(at);
    syncing_ = false;
}

// In selection mode a click on a node's name ticks a user tag; the event
// fires for fixed nodes too.
void TframNoteTag::Clicked() {
    if (OnClick)
        OnClick();
    if (!selectionMode_ || !controller_)
        return;
    if (tree_->currentIndex().column() == kSelectionColumn)
        return;
    // The toggle would otherwise be reported by the dataChanged handler as well; muted, it is
    // reported once, below.
    syncing_ = true;
    controller_->ToggleFocusedTag();
    syncing_ = false;
    if (OnSelectionChanged)
        OnSelectionChanged(controller_->GetFocusedSelection());
}

// Testing a position also moves the focus: the current index change runs FocusFromTree, which
// moves the table cursor and raises OnTagChanged. Only then does the focused type belong to the
// node under the pointer. A drag whose data is not the note list's own class is refused before the
// focus moves.
bool TframNoteTag::DragOver(const QMimeData* data, const QPoint& at) {
    const QModelIndex node = tree_->indexAt(at);
    if (!node.isValid() || !dynamic_cast<const TJovNoteTagDragRecordControlObject*>(data))
        return false;
    tree_->setCurrentIndex(node.siblingAtColumn(kNameColumn));
    return GetFocusedTagType() == kNoteUserTagType;
}

void TframNoteTag::DragDrop(const QMimeData* data, const QPoint& at) {
    const auto* drag = dynamic_cast<const TJovNoteTagDragRecordControlObject*>(data);
    if (!drag || !tree_->indexAt(at).isValid() || !OnNotesDropped)
        return;
    // Relies on the DragOver call just before it having focused the target. The source tag has to
    // come from the drag itself, as the focus has left it by now.
    const QString name = GetFocusedTagName();
    // Notes dropped on the tag they came from stay as they are.
    if (name.compare(drag->TagName, Qt::CaseInsensitive) == 0)
        return;
    for (const int32_t id : drag->Ids)
        OnNotesDropped(id, name, drag->SpecialDrop);
}

bool TframNoteTag::eventFilter(QObject* watched, QEvent* event) {
    // Drag events arrive at the viewport and key events at the tree, hence the filter on both.
    // Returning true keeps the tree's own drag handling out.
    if (watched == tree_->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                drag->setAccepted(DragOver(drag->mimeData(), drag->position().toPoint()));
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                if (DragOver(drop->mimeData(), drop->position().toPoint())) {
                    drop->acceptProposedAction();
                    DragDrop(drop->mimeData(), drop->position().toPoint());
                } else {
                    drop->ignore();
                }
                return true;
            }
            default:
                break;
        }
    }
    if (watched == tree_ && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        GetFocusedTagType() == kNoteUserTagType) {
        AskAndDeleteFocusedTag();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int32_t TframNoteTag::AddTag(const QString& name) {
    if (!controller_)
        return 0;
    const int32_t id = controller_->AddTag(name, selectionMode_);
    if (id > 0) {
        // The tag was added with selectionMode_ as its tick, so in selection mode at least this
        // one is selected and true can be reported directly.
        if (selectionMode_ && OnSelectionChanged)
            OnSelectionChanged(true);
        ExpandAll();
        FocusToTree();
        // The added tag has the focus now: the tag view shows its notes.
        if (!selectionMode_ && OnTagChanged)
            OnTagChanged(GetFocusedTagName(), GetFocusedTagType());
    }
    return id;
}

void TframNoteTag::AskAndDeleteFocusedTag() {
    if (!controller_)
        return;
    if (AskYesNo(
            QStringLiteral("Are you sure you want to remove \"%1\" ?").arg(GetFocusedTagName()),
            this) == IDYES)
        controller_->DeleteFocusedTag();
}

void TframNoteTag::SetShowRoot(bool show) {
    // Kept as well as applied, so that a later Bind gives the new model the same root.
    showRoot_ = show;
    if (model_)
        model_->SetRootValue(show ? 0 : -1);
    ExpandAll();
}

void TframNoteTag::SetShowHeaders(bool show) {
    tree_->setHeaderHidden(!show);
}

void TframNoteTag::SetSelectionMode(bool on) {
    selectionMode_ = on;
    tree_->setColumnHidden(kSelectionColumn, !on);
}

// Not counted: after nested calls the first EndUpdate already turns painting on again.
void TframNoteTag::BeginUpdate() {
    tree_->setUpdatesEnabled(false);
}

void TframNoteTag::EndUpdate() {
    tree_->setUpdatesEnabled(true);
}

void TframNoteTag::CollapseAll() {
    tree_->collapseAll();
}

void TframNoteTag::ExpandAll() {
    tree_->expandAll();
}

bool TframNoteTag::LocateTag(int type, const QString& name) {
    const bool found = controller_ && controller_->LocateTag(type, name);
    // Runs whether or not the tag was found, and raises no OnTagChanged itself.
    FocusToTree();
    return found;
}

QString TframNoteTag::GetFocusedTagName() {
    return controller_ ? controller_->GetFocusedTagName() : QString();
}

int TframNoteTag::GetFocusedTagType() {
    return controller_ ? controller_->GetFocusedTagType() : 0;
}

void TframNoteTag::GetSelectedTags(TVeyTagInfoArray& tags) {
    if (controller_)
        controller_->GetSelectedTags(tags);
}

void TframNoteTag::SetSelectedTags(const TVeyTagInfoArray& tags) {
    if (!controller_)
        return;
    // Ticks set by the owner are not reported back to it as a change of selection.
    syncing_ = true;
    controller_->SetSelectedTags(tags);
    syncing_ = false;
}

void TframNoteTag::SetSearchText(const QString& text) {
    if (controller_)
        controller_->SetSearchText(text);
    // Expanded again so that tags left by the search do not stay hidden under a closed parent.
    ExpandAll();
}

void TframNoteTag::SetHiddenTypes(uint16_t mask) {
    if (controller_)
        controller_->SetHiddenTypes(mask);
}

bool TframNoteTag::HasMicroBlogTags() {
    return controller_ && controller_->HasMicroBlogTags();
}

void TframNoteTag::ShowUserTagsOnly() {
    if (controller_)
        controller_->SetShowAll(false);
    ExpandAll();
}

bool TframNoteTag::IsNotUserTag() {
    return GetFocusedTagType() != kNoteUserTagType;
}

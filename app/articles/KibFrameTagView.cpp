/*
 * Shows the rows of a tag controller in a tree list and turns clicks, keys and drags into
 * controller calls and callbacks to the host. The constructor builds the widgets, BindFields then
 * attaches the tree to the controller's view, and ReleaseTree detaches it before the controller
 * goes. Most operations work on the focused row rather than on an index passed along, so the focus
 * has to be right before they run. The display switches are kept in fields and pushed to the tree
 * together by ApplySwitches.
 */
#include "KibFrameTagView.h"

#include "CoreLog.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "JebSkinManager.h"
#include "JovTagDragObjects.h"
#include "KibDlgRename.h"
#include "KibLibDlg.h"
#include "KibObjThemeManager.h"
#include "KibTagDataController.h"
#include "KibTreeNodes.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The look carries plain untranslated strings; they are translated here at the moment of use.
QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

}  // namespace

// Leaves the tree unbound: captions, the check column and the delete buttons wait for BindFields.
// The controller is kept as a plain pointer, and its OnRefresh is taken over by this frame.
TKibFrameTagView::TKibFrameTagView(QWidget* owner, TKibTagDataController* controller,
                                   const TKibTagFrameLook& look)
    : QWidget(owner), controller_(controller), look_(look) {
    setObjectName(look_.ObjectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlTagView"));
    // The names follow the order of the column enum, colName to colType.
    tree_->setProperty(
        "ColumnNames",
        QStringList{"cxdbtlcolTagViewName", "cxdbtlcolTagViewSelection", "cxdbtlcolTagViewDelete",
                    "cxdbtlcolTagViewDeleteHidden", "cxdbtlcolTagViewType"});
    layout->addWidget(tree_);

    // The panel is a child outside the layout, so it floats over the tree. resizeEvent centres it
    // and UpdateEmptyPanel shows and raises it.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("lmdpnfNoTag"));
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setFixedSize(150, 70);
    auto* panelLayout = new QVBoxLayout(panel_);
    label_ = new QLabel(ResourceText("No tag yet."), panel_);
    label_->setObjectName(QStringLiteral("lblNoTag"));
    label_->setAlignment(Qt::AlignCenter);
    addNow_ = new QPushButton(ResourceText("&Add"), panel_);
    addNow_->setObjectName(QStringLiteral("btnAddTagNow"));
    panelLayout->addWidget(label_);
    panelLayout->addWidget(addNow_, 0, Qt::AlignHCenter);
    panel_->hide();
    connect(addNow_, &QPushButton::clicked, this, [this] { AskAndAddTag(); });

    controller_->OnRefresh = [this] { Refresh(); };
    tree_->OnFocusedNodeChanged = [this] {
        if (OnFocusedChanged)
            OnFocusedChanged(GetFocusedName(), GetFocusedType());
    };
    tree_->OnNodeClick = [this](const QModelIndex& index) { NodeClicked(index); };
    tree_->OnKeyUp = [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Delete && GetFocusedType() == 15)
            DeleteFocusedTag();
    };
    tree_->OnDragOver = [this](QObject* source, const QMimeData* data, const QPoint& at) {
        return cxdbtlTagViewDragOver(source, data, at);
    };
    tree_->OnDragDrop = [this](QObject* source, const QMimeData* data, const QPoint& at) {
        cxdbtlTagViewDragDrop(source, data, at);
    };
    theme_ = std::make_unique<TJovThemeClient>();
    theme_->SetOnThemeChanged([this](const TJovThemeInfoRec& theme) {
        if (look_.SkinFollowsTheme)
            tree_->setProperty("SkinName", theme.SkinName);
        panel_->setStyleSheet(QStringLiteral("#lmdpnfNoTag { border: 1px solid %1; }")
                                  .arg(ColorToQColor(theme.ThemeBorder).name()));
    });
    // Comes after the callback is set, so that applying the theme can reach it.
    theme_->ApplyCurrentTheme();
    ApplySwitches();
}

// Defaulted here and not in the header, because unique_ptr needs the complete TJovThemeClient to
// destroy it.
TKibFrameTagView::~TKibFrameTagView() = default;

// The focus callback is cleared first: a focus change during unbinding would otherwise ask the
// controller for its focused name and type.
void TKibFrameTagView::ReleaseTree() {
    tree_->OnFocusedNodeChanged = nullptr;
    tree_->Bind(nullptr, {}, {}, {});
}

void TKibFrameTagView::BindFields() {
    // One field for each column in enum order; both delete columns read Id. The tree gets a
    // pointer to the controller's view, so the view must outlive the binding.
    tree_->Bind(&controller_->View(), QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("TagName"), QStringLiteral("Selection"), QStringLiteral("Id"),
                 QStringLiteral("Id"), QStringLiteral("TagType")});
    tree_->SetColumnCaption(colName, ResourceText("Tag Name"));
    tree_->SetColumnCaption(colSelection, QStringLiteral(" "));
    tree_->SetColumnCaption(colDelete, QString());
    tree_->SetImages(look_.NodeImage, QStringLiteral("TagType"));
    // The SelectionEdited hook of a derived class runs before the host hears of the change, and
    // the host gets the controller's focused value, not one read from the index.
    tree_->MakeCheckColumn(colSelection)->OnValueChanged = [this](const QModelIndex&) {
        SelectionEdited();
        if (OnSelectionChanged)
            OnSelectionChanged(controller_->GetFocusedSelection());
    };
    const QString hint = look_.DeleteHint ? ResourceText(look_.DeleteHint) : QString();
    tree_->MakeButtonColumn(colDelete, DeleteGlyph(), hint)->OnClick =
        [this](const QModelIndex& index) {
            // DeleteButtonClick takes no index, so the row of the clicked button has to become the
            // focused one first.
            tree_->setCurrentIndex(index.siblingAtColumn(colName));
            DeleteButtonClick();
        };
    // The constructor's call came before the binding; the column switches are applied now that
    // there are columns to hide.
    ApplySwitches();
    UpdateEmptyPanel();
}

// Can be called at any time after the tree exists. Without a model only the root, header and
// border switches take effect, and BindFields applies the rest later from the same fields.
void TKibFrameTagView::ApplySwitches() {
    tree_->SetShowRoot(showRoot_);
    tree_->SetShowHeaders(showHeaders_);
    tree_->setFrameShape(border_ ? QFrame::StyledPanel : QFrame::NoFrame);
    if (!tree_->Model())
        return;
    tree_->setColumnHidden(colSelection, !showSelection_);
    tree_->setColumnHidden(colDelete, !showDelete_);
    // These two columns only carry data and stay hidden whatever the switches say.
    tree_->setColumnHidden(colDeleteHidden, true);
    tree_->setColumnHidden(colType, true);
}

// Returns the controller's id. An id of 0 or less is passed back at once, with no callback,
// repaint or change of the empty panel.
int TKibFrameTagView::AddTag(const QString& name) {
    const int id = controller_->AddItem(name, showSelection_);
    if (id <= 0)
        return id;
    if (showSelection_ && OnSelectionChanged)
        OnSelectionChanged(controller_->GetFocusedSelection());
    Refresh();
    UpdateEmptyPanel();
    return id;
}

// The length limit must be set before Execute, which runs the dialog. Only a result of 1 adds the
// tag.
void TKibFrameTagView::AskAndAddTag() {
    TfrmKibDlgRename dialog(this);
    dialog.cxedNewName()->setMaxLength(50);
    if (dialog.Execute(ResourceText(look_.NameDialogTitle), ResourceText("Tag Name:"), QString(),
                       ResourceText("Tag Name"), look_.NameDialogKind, 0) == 1)
        (void)AddTag(dialog.NewName());
}

bool TKibFrameTagView::AskRemove() {
    // The text is translated before the name goes in, so the lookup key stays the same for every
    // tag.
    const QString text =
        ResourceText("Are you sure you want to remove \"%1\" ?").arg(GetFocusedName());
    return AskYesNo(text, this) == IDYES;
}

void TKibFrameTagView::AskAndDeleteFocused() {
    if (AskRemove())
        controller_->DeleteFocused();
}

void TKibFrameTagView::FocusTag(int type, const QString& name) {
    controller_->FocusItem(type, name);
}

QString TKibFrameTagView::GetFocusedName() {
    return controller_->GetFocusedName();
}

int TKibFrameTagView::GetFocusedType() {
    return controller_->GetFocusedType();
}

bool TKibFrameTagView::IsFocusedFixedNode() {
    // Every type but 15 counts as fixed. The Delete key and the drag of records test the same
    // number, so a change here has to be made there too.
    return GetFocusedType() != 15;
}

void TKibFrameTagView::GetSelectedTags(TVeyTagInfoArray& tags) {
    controller_->GetSelectedItems(tags);
}

void TKibFrameTagView::SetSelectedTags(const TVeyTagInfoArray& tags) {
    controller_->SetSelectedItems(tags);
}

// Goes one way: this class has no call that turns the other types on again.
void TKibFrameTagView::ShowUserTagsOnly() {
    controller_->SetShowAllTypes(false);
}

void TKibFrameTagView::SetNameFilter(const QString& text) {
    controller_->SetNameFilter(text);
}

QModelIndex TKibFrameTagView::GetFocusedNode() const {
    return tree_->currentIndex();
}

// The row counts among siblings, so nodes under different parents can give the same number; it is
// -1 when no node is current.
int TKibFrameTagView::GetFocusedIndex() const {
    return tree_->currentIndex().row();
}

void TKibFrameTagView::FullExpand() {
    tree_->expandAll();
}

// Only schedules a repaint. The empty panel is not touched, which is why AddTag updates it
// separately.
void TKibFrameTagView::Refresh() {
    tree_->viewport()->update();
}

void TKibFrameTagView::SetShowRoot(bool value) {
    showRoot_ = value;
    ApplySwitches();
}

void TKibFrameTagView::SetShowHeaders(bool value) {
    showHeaders_ = value;
    ApplySwitches();
}

void TKibFrameTagView::SetBorder(bool value) {
    border_ = value;
    ApplySwitches();
}

void TKibFrameTagView::SetShowSelection(bool value) {
    showSelection_ = value;
    ApplySwitches();
}

void TKibFrameTagView::SetShowDeleteColumn(bool value) {
    showDelete_ = value;
    ApplySwitches();
}

void TKibFrameTagView::UpdateEmptyPanel() {
    // ShowEmptyPanel is a plain field, so setting it shows nothing until this method runs again.
    panel_->setVisible(ShowEmptyPanel && controller_->IsEmpty());
    // isVisibleTo also holds while the frame itself is not yet on screen, where isVisible would be
    // false.
    if (panel_->isVisibleTo(this))
        panel_->raise();
}

void TKibFrameTagView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centres the panel, with halves rounded away from zero: at a width of 400 the 150 wide panel
    // goes to 125, at 301 to 76. In a frame narrower than the panel the position is negative.
    panel_->move(static_cast<int>(std::lround((width() - panel_->width()) / 2.0)),
                 static_cast<int>(std::lround((height() - panel_->height()) / 2.0)));
}

// A click on the delete column is left to the button's own OnClick. Elsewhere the hook runs first,
// even when the selection column is hidden.
void TKibFrameTagView::NodeClicked(const QModelIndex& index) {
    if (index.column() == colDelete)
        return;
    NodeClickedOutsideDelete();
    // The check column edits its own value.
    if (!showSelection_ || index.column() == colSelection)
        return;
    // Toggles the focused row and not index, so it relies on the click having moved the focus
    // already.
    controller_->ToggleFocusedSelection();
    if (OnSelectionChanged)
        OnSelectionChanged(controller_->GetFocusedSelection());
}

bool TKibFrameTagView::cxdbtlTagViewDragOver(QObject* source, const QMimeData*, const QPoint& at) {
    if (!tree_->IsOverNode(at))
        return false;
    // A source that is not a table view is accepted over any node, without moving the focus.
    if (!qobject_cast<QTableView*>(source))
        return true;
    // The node under the pointer takes the focus while records are dragged.
    tree_->setCurrentIndex(tree_->indexAt(at).siblingAtColumn(colName));
    return GetFocusedType() == 15;
}

void TKibFrameTagView::cxdbtlTagViewDragDrop(QObject* source, const QMimeData* data,
                                             const QPoint& at) {
    const TJovTagDragRecordControlObject* drag = OwnDrag(data);
    if (!tree_->IsOverNode(at) || !drag || !qobject_cast<QTableView*>(source))
        return;
    // The target is the focused tag, which the drag-over handler moved under the pointer. The name
    // is copied before the loop, so a callback that shifts the focus cannot redirect the remaining
    // records.
    const QString name = GetFocusedName();
    // Records dragged from a tag are not dropped on that same tag, whatever the case: from
    // \"Work\" onto \"work\" nothing happens.
    if (name.compare(drag->TagName, Qt::CaseInsensitive) == 0 || !OnRecordsDropped)
        return;
    // The host is called once for each record, in the order of the drag's ids.
    for (const int32_t id : drag->Ids)
        OnRecordsDropped(id, name, drag->SpecialDrop);
}

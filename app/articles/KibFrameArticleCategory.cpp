/*
 * Shows the categories of one data controller in a tree with a check column and a delete button
 * column, and turns mouse and key input into controller calls and callbacks. The constructor
 * obtains the controller from the module, hooks the tree and sets the display switches. It does
 * not bind data: the owner calls BindFields for that, and the column switches take effect only
 * then. Questions about the focused category go to the controller, while the node and its row
 * number come from the tree.
 */
#include "KibFrameArticleCategory.h"

#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "JebSkinManager.h"
#include "KibLibDlg.h"
#include "KibObjThemeManager.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// When no translation is installed for the text, Qt hands back the source text itself.
QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// "Uncategorized" has a picture of its own; the root and the categories share one.
QVariant CategoryNodeImage(const QVariant& type) {
    // Tested before toInt(), which turns a null variant into 0 and would give an untyped row
    // picture 87.
    if (type.isNull())
        return {};
    switch (type.toInt()) {
        case 1:
            return TreeNodeIcon(102);
        case 0:
        case 2:
        case 3:
            return TreeNodeIcon(87);
        default:
            return {};
    }
}

}  // namespace

TframArticleCategory::TframArticleCategory(QWidget* owner, bool bound, TdmArticleCategory* module)
    : QWidget(owner), module_(module ? module : dmArticleCategory()) {
    // Thrown before any child or controller exists. The destructor does not run for a half-built
    // object, so nothing here needs undoing.
    if (!module_)
        throw Exception(QStringLiteral("The article category module does not exist."));
    setObjectName(QStringLiteral("framArticleCategory"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlCategoryView"));
    // Listed in the order of the column enum in the header, so that a name's position is its
    // column number.
    tree_->setProperty(
        "ColumnNames",
        QStringList{"cxdbtlcolCategoryViewName", "cxdbtlcolCategoryViewSelection",
                    "cxdbtlcolCategoryViewDelete", "cxdbtlcolCategoryViewDeleteHidden",
                    "cxdbtlcolCategoryViewType", "cxdbtlcolCategoryViewId"});
    layout->addWidget(tree_);

    // The module keeps the controller; this frame hands it back with RemoveController instead of
    // deleting it.
    controller_ = module_->CreateController(bound);
    controller_->OnRefresh = [this] { Refresh(); };
    tree_->OnFocusedNodeChanged = [this] {
        if (OnFocusedChanged)
            OnFocusedChanged(GetFocusedId(), GetFocusedName());
    };
    tree_->OnNodeClick = [this](const QModelIndex& index) { NodeClicked(index); };
    tree_->OnKeyUp = [this](QKeyEvent* event) {
        // Nodes whose type is not kItemType are fixed, so the key does nothing while one of them
        // has the focus.
        if (event->key() == Qt::Key_Delete && !IsFocusedFixedNode())
            DeleteFocusedCategory();
    };
    tree_->OnMouseUp = [this](QMouseEvent* event) { MouseUp(event); };
    // Has to come before SetShowRoot, which returns at once while showAll_ is false and would
    // leave the root hidden.
    SetShowAllNodes(true);
    SetShowSelection(true);
    SetShowRoot(true);
    SetShowHeaders(true);
    SetShowDeleteColumn(true);
    theme_ = std::make_unique<TJovThemeClient>();
    theme_->SetOnThemeChanged(
        [this](const TJovThemeInfoRec& theme) { tree_->setProperty("SkinName", theme.SkinName); });
    // Called after the callback is set, so that the tree gets its first skin name now and not at
    // the next theme change.
    theme_->ApplyCurrentTheme();
}

TframArticleCategory::~TframArticleCategory() {
    // The focus callback goes first, so that unbinding the tree cannot call out of a frame that is
    // being destroyed. The tree then lets go of the controller's view before the controller is
    // removed, because the widget itself lives on until the QWidget base deletes its children.
    tree_->OnFocusedNodeChanged = nullptr;
    tree_->Bind(nullptr, {}, {}, {});
    module_->RemoveController(controller_);
}

void TframArticleCategory::BindFields() {
    // One field per column, in enum order. The delete, hidden delete and id columns all read Id.
    tree_->Bind(&controller_->View(), QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("CategoryName"), QStringLiteral("Selection"), QStringLiteral("Id"),
                 QStringLiteral("Id"), QStringLiteral("CategoryType"), QStringLiteral("Id")});
    tree_->SetColumnCaption(colName, ResourceText("Status Name"));
    tree_->SetColumnCaption(colSelection, QStringLiteral(" "));
    tree_->SetColumnCaption(colDelete, QString());
    tree_->SetImages(CategoryNodeImage, QStringLiteral("CategoryType"));
    tree_->MakeCheckColumn(colSelection)->OnValueChanged = [this](const QModelIndex&) {
        RaiseSelectionChanged();
    };
    tree_->MakeButtonColumn(colDelete, DeleteGlyph(), ResourceText("Delete Category"))->OnClick =
        [this](const QModelIndex& index) {
            // DeleteFocusedCategory works on the focused row, so the row of the pressed button has
            // to get the focus first.
            tree_->setCurrentIndex(index.siblingAtColumn(colName));
            DeleteFocusedCategory();
        };
    // The setters may have run before there was a model, when column hiding is skipped; this
    // applies the stored flags to the new columns.
    ApplySwitches();
}

void TframArticleCategory::ApplySwitches() {
    tree_->SetShowRoot(showRoot_);
    tree_->SetShowHeaders(showHeaders_);
    // Without a model there are no columns to hide. The flags stay stored until BindFields comes
    // back here.
    if (!tree_->Model())
        return;
    tree_->setColumnHidden(colSelection, !showSelection_);
    tree_->setColumnHidden(colDelete, !showDelete_);
    for (const int hidden : {int(colDeleteHidden), int(colType), int(colId)})
        tree_->setColumnHidden(hidden, true);
}

int TframArticleCategory::AddCategory(const QString& name) {
    const int id = controller_->AddItem(name, true);
    // An id of 0 or less repaints nothing, but the caller still receives it.
    if (id > 0)
        Refresh();
    return id;
}

void TframArticleCategory::DeleteFocusedCategory() {
    const QString text =
        ResourceText("Are you sure you want to remove \"%1\" ?").arg(GetFocusedName());
    if (AskYesNo(text, this) == IDYES)
        controller_->DeleteFocused();
}

void TframArticleCategory::FocusCategory(int id) {
    controller_->FocusId(id);
}

int TframArticleCategory::GetFocusedId() {
    return controller_->GetFocusedId();
}

QString TframArticleCategory::GetFocusedName() {
    return controller_->GetFocusedName();
}

int TframArticleCategory::GetFocusedType() {
    return controller_->GetFocusedType();
}

bool TframArticleCategory::IsFocusedFixedNode() {
    return GetFocusedType() != TVeyCategoryDataController::kItemType;
}

void TframArticleCategory::GetSelectedCategories(TJovArticleCategoryInfoArray& categories) {
    controller_->GetSelectedItems(categories);
}

void TframArticleCategory::SetSelectedCategories(const TJovArticleCategoryInfoArray& categories) {
    controller_->SetSelectedItems(categories);
}

QModelIndex TframArticleCategory::GetFocusedNode() const {
    return tree_->currentIndex();
}

int TframArticleCategory::GetFocusedIndex() const {
    return tree_->currentIndex().row();
}

void TframArticleCategory::FullExpand() {
    tree_->expandAll();
}

void TframArticleCategory::Refresh() {
    // Repaints what the tree already holds; it reloads no data.
    tree_->viewport()->update();
}

void TframArticleCategory::SetShowAllNodes(bool value) {
    showAll_ = value;
    controller_->SetShowAllTypes(value);
}

void TframArticleCategory::SetShowRoot(bool value) {
    // Ignored while not all nodes are shown: showRoot_, the tree and the controller keep their
    // earlier state.
    if (!showAll_)
        return;
    showRoot_ = value;
    ApplySwitches();
    controller_->SetShowRoot(value);
}

void TframArticleCategory::SetShowSelection(bool value) {
    showSelection_ = value;
    ApplySwitches();
}

void TframArticleCategory::SetShowDeleteColumn(bool value) {
    showDelete_ = value;
    ApplySwitches();
}

void TframArticleCategory::SetShowHeaders(bool value) {
    showHeaders_ = value;
    ApplySwitches();
}

void TframArticleCategory::RaiseSelectionChanged() {
    if (!OnSelectionChanged)
        return;
    TJovArticleCategoryInfoRec info;
    // Read back from the controller, so that the callback gets the state after the change. It
    // describes the focused node, and nothing is raised when that node has no info.
    if (controller_->GetNodeInfo(GetFocusedId(), info))
        OnSelectionChanged(info.Id, info.Name, info.Selection);
}

void TframArticleCategory::NodeClicked(const QModelIndex& index) {
    // The check and delete columns have handlers of their own. Toggling here as well would undo a
    // click on the check box: off to on by the column, then back to off by this method.
    if (!showSelection_ || index.column() == colSelection || index.column() == colDelete)
        return;
    controller_->ToggleFocusedSelection();
    RaiseSelectionChanged();
}

void TframArticleCategory::MouseUp(QMouseEvent* event) {
    if (event->button() != Qt::RightButton || !OnContextPopup)
        return;
    const QPoint at = event->position().toPoint();
    const QModelIndex node = tree_->indexAt(at);
    // A right click on empty space leaves the focus alone and reports no type, only the position
    // within the tree.
    if (!node.isValid()) {
        OnContextPopup(std::nullopt, at.x(), at.y());
        return;
    }
    // Focus moves to the clicked row first, so that GetFocusedType below describes that row and
    // not the one focused before.
    tree_->setCurrentIndex(node.siblingAtColumn(colName));
    OnContextPopup(GetFocusedType(), at.x(), at.y());
}

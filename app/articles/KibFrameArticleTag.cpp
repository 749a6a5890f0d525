#include "KibFrameArticleTag.h"

#include "CoreLog.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "JebSkinManager.h"
#include "JovTagDragObjects.h"
#include "KibDataArticleTag.h"
#include "KibDlgRename.h"
#include "KibLibDlg.h"
#include "KibObjThemeManager.h"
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

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// Types 0, 5, 14 and 15 share a picture; 2, 3, 4, 6, 9 and 12 have their own.
QVariant TagNodeImage(const QVariant& type) {
    if (type.isNull())
        return {};
    switch (type.toInt()) {
        case 0:
        case 5:
        case 14:
        case 15:
            return TreeNodeIcon(30);
        case 2:
            return TreeNodeIcon(83);
        case 3:
            return TreeNodeIcon(87);
        case 4:
            return TreeNodeIcon(102);
        case 6:
            return TreeNodeIcon(117);
        case 9:
            return TreeNodeIcon(132);
        case 12:
            return TreeNodeIcon(31);
        default:
            return {};
    }
}

}  // namespace

TframArticleTagView::TframArticleTagView(QWidget* owner, bool bound, TdmArticleTag* module)
    : QWidget(owner), module_(module ? module : dmArticleTag()) {
    if (!module_)
        throw Exception(QStringLiteral("The article tag module does not exist."));
    setObjectName(QStringLiteral("framArticleTagView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlTagView"));
    tree_->setProperty(
        "ColumnNames",
        QStringList{"cxdbtlcolTagViewName", "cxdbtlcolTagViewSelection", "cxdbtlcolTagViewDelete",
                    "cxdbtlcolTagViewDeleteHidden", "cxdbtlcolTagViewType"});
    layout->addWidget(tree_);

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

    controller_ = module_->CreateController(bound);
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
        tree_->setProperty("SkinName", theme.SkinName);
        panel_->setStyleSheet(QStringLiteral("#lmdpnfNoTag { border: 1px solid %1; }")
                                  .arg(ColorToQColor(theme.ThemeBorder).name()));
    });
    theme_->ApplyCurrentTheme();
    ApplySwitches();
}

TframArticleTagView::~TframArticleTagView() {
    tree_->OnFocusedNodeChanged = nullptr;
    tree_->Bind(nullptr, {}, {}, {});
    module_->RemoveController(controller_);
}

void TframArticleTagView::BindFields() {
    if (!module_->Loaded())
        module_->Reload();
    tree_->Bind(&controller_->View(), QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("TagName"), QStringLiteral("Selection"), QStringLiteral("Id"),
                 QStringLiteral("Id"), QStringLiteral("TagType")});
    tree_->SetColumnCaption(colName, ResourceText("Tag Name"));
    tree_->SetColumnCaption(colSelection, QStringLiteral(" "));
    tree_->SetColumnCaption(colDelete, QString());
    tree_->SetImages(TagNodeImage, QStringLiteral("TagType"));
    tree_->MakeCheckColumn(colSelection)->OnValueChanged = [this](const QModelIndex&) {
        controller_->CommitEdit();
        if (OnSelectionChanged)
            OnSelectionChanged(controller_->GetFocusedSelection());
    };
    tree_->MakeButtonColumn(colDelete, DeleteGlyph(), ResourceText("Delete tag"))->OnClick =
        [this](const QModelIndex& index) {
            tree_->setCurrentIndex(index.siblingAtColumn(colName));
            DeleteButtonClick();
        };
    ApplySwitches();
    UpdateEmptyPanel();
}

void TframArticleTagView::ApplySwitches() {
    tree_->SetShowRoot(showRoot_);
    tree_->SetShowHeaders(showHeaders_);
    tree_->setFrameShape(border_ ? QFrame::StyledPanel : QFrame::NoFrame);
    if (!tree_->Model())
        return;
    tree_->setColumnHidden(colSelection, !showSelection_);
    tree_->setColumnHidden(colDelete, !showDelete_);
    tree_->setColumnHidden(colDeleteHidden, true);
    tree_->setColumnHidden(colType, true);
}

int TframArticleTagView::AddTag(const QString& name) {
    const int id = controller_->AddItem(name, showSelection_);
    if (id <= 0)
        return id;
    if (showSelection_ && OnSelectionChanged)
        OnSelectionChanged(controller_->GetFocusedSelection());
    Refresh();
    UpdateEmptyPanel();
    return id;
}

void TframArticleTagView::AskAndAddTag() {
    TfrmKibDlgRename dialog(this);
    dialog.cxedNewName()->setMaxLength(50);
    if (dialog.Execute(ResourceText("Pennolo Tag Name"), ResourceText("Tag Name:"), QString(),
                       ResourceText("Tag Name"), KibRenameTag, 0) == 1)
        (void)AddTag(dialog.NewName());
}

bool TframArticleTagView::AskRemove() {
    const QString text =
        ResourceText("Are you sure you want to remove \"%1\" ?").arg(GetFocusedName());
    return AskYesNo(text, this) == IDYES;
}

void TframArticleTagView::DeleteFocusedTag() {
    if (AskRemove())
        controller_->DeleteFocused();
}

void TframArticleTagView::DeleteButtonClick() {
    DeleteFocusedTag();
    UpdateEmptyPanel();
}

void TframArticleTagView::FocusTag(int type, const QString& name) {
    controller_->FocusItem(type, name);
}

void TframArticleTagView::FocusTagId(int id) {
    controller_->FocusId(id);
}

QString TframArticleTagView::GetFocusedName() {
    return controller_->GetFocusedName();
}

int TframArticleTagView::GetFocusedType() {
    return controller_->GetFocusedType();
}

bool TframArticleTagView::IsFocusedFixedNode() {
    return GetFocusedType() != 15;
}

void TframArticleTagView::GetSelectedTags(TVeyTagInfoArray& tags) {
    controller_->GetSelectedItems(tags);
}

void TframArticleTagView::SetSelectedTags(const TVeyTagInfoArray& tags) {
    controller_->SetSelectedItems(tags);
}

void TframArticleTagView::ShowUserTagsOnly() {
    controller_->SetShowAllTypes(false);
}

void TframArticleTagView::HideUserTags() {
    controller_->SetTypeMask(0xC000);
}

void TframArticleTagView::SetNameFilter(const QString& text) {
    controller_->SetNameFilter(text);
}

QModelIndex TframArticleTagView::GetFocusedNode() const {
    return tree_->currentIndex();
}

int TframArticleTagView::GetFocusedIndex() const {
    return tree_->currentIndex().row();
}

void TframArticleTagView::FullExpand() {
    tree_->expandAll();
}

void TframArticleTagView::Refresh() {
    tree_->viewport()->update();
}

void TframArticleTagView::SetShowRoot(bool value) {
    showRoot_ = value;
    ApplySwitches();
}

void TframArticleTagView::SetShowHeaders(bool value) {
    showHeaders_ = value;
    ApplySwitches();
}

void TframArticleTagView::SetBorder(bool value) {
    border_ = value;
    ApplySwitches();
}

void TframArticleTagView::SetShowSelection(bool value) {
    showSelection_ = value;
    ApplySwitches();
}

void TframArticleTagView::SetShowDeleteColumn(bool value) {
    showDelete_ = value;
    ApplySwitches();
}

void TframArticleTagView::UpdateEmptyPanel() {
    panel_->setVisible(ShowEmptyPanel && controller_->IsEmpty());
    if (panel_->isVisibleTo(this))
        panel_->raise();
}

void TframArticleTagView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panel_->move(static_cast<int>(std::lround((width() - panel_->width()) / 2.0)),
                 static_cast<int>(std::lround((height() - panel_->height()) / 2.0)));
}

void TframArticleTagView::NodeClicked(const QModelIndex& index) {
    // The check column edits its own value.
    if (!showSelection_ || index.column() == colSelection || index.column() == colDelete)
        return;
    controller_->ToggleFocusedSelection();
    if (OnSelectionChanged)
        OnSelectionChanged(controller_->GetFocusedSelection());
}

bool TframArticleTagView::cxdbtlTagViewDragOver(QObject* source, const QMimeData*,
                                                const QPoint& at) {
    if (!tree_->IsOverNode(at))
        return false;
    if (!qobject_cast<QTableView*>(source))
        return true;
    // The node under the pointer takes the focus while records are dragged.
    tree_->setCurrentIndex(tree_->indexAt(at).siblingAtColumn(colName));
    return GetFocusedType() == 15;
}

void TframArticleTagView::cxdbtlTagViewDragDrop(QObject* source, const QMimeData* data,
                                                const QPoint& at) {
    const auto* drag = dynamic_cast<const TJovArticleTagDragRecordControlObject*>(data);
    if (!tree_->IsOverNode(at) || !drag || !qobject_cast<QTableView*>(source))
        return;
    const QString name = GetFocusedName();
    if (name.compare(drag->TagName, Qt::CaseInsensitive) == 0 || !OnRecordsDropped)
        return;
    for (const int32_t id : drag->Ids)
        OnRecordsDropped(id, name, drag->SpecialDrop);
}

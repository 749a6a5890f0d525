#include "KibFramePhotoTag.h"

#include "CoreLog.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "JebSkinManager.h"
#include "JovTagDragObjects.h"
#include "KibDataPhotoTag.h"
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

// Types 0, 5, 13, 14 and 15 share a picture; 1, 8, 11 and 12 have their own.
QVariant TagNodeImage(const QVariant& type) {
    if (type.isNull())
        return {};
    switch (type.toInt()) {
        case 0:
        case 5:
        case 13:
        case 14:
        case 15:
            return TreeNodeIcon(30);
        case 1:
            return TreeNodeIcon(83);
        case 8:
            return TreeNodeIcon(117);
        case 11:
            return TreeNodeIcon(87);
        case 12:
            return TreeNodeIcon(31);
        default:
            return {};
    }
}

}  // namespace

TframPhotoTag::TframPhotoTag(QWidget* owner, bool bound, TdmPhotoTag* module)
    : QWidget(owner), module_(module ? module : dmPhotoTag()) {
    if (!module_)
        throw Exception(QStringLiteral("The photo tag module does not exist."));
    setObjectName(QStringLiteral("framPhotoTag"));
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
        panel_->setStyleSheet(QStringLiteral("#lmdpnfNoTag { border: 1px solid %1; }")
                                  .arg(ColorToQColor(theme.ThemeBorder).name()));
    });
    theme_->ApplyCurrentTheme();
    ApplySwitches();
}

TframPhotoTag::~TframPhotoTag() {
    tree_->OnFocusedNodeChanged = nullptr;
    tree_->Bind(nullptr, {}, {}, {});
    module_->RemoveController(controller_);
}

void TframPhotoTag::BindFields() {
    tree_->Bind(&controller_->View(), QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("TagName"), QStringLiteral("Selection"), QStringLiteral("Id"),
                 QStringLiteral("Id"), QStringLiteral("TagType")});
    tree_->SetColumnCaption(colName, ResourceText("Tag Name"));
    tree_->SetColumnCaption(colSelection, QStringLiteral(" "));
    tree_->SetColumnCaption(colDelete, QString());
    tree_->SetImages(TagNodeImage, QStringLiteral("TagType"));
    tree_->MakeCheckColumn(colSelection)->OnValueChanged = [this](const QModelIndex&) {
        if (OnSelectionChanged)
            OnSelectionChanged(controller_->GetFocusedSelection());
    };
    tree_->MakeButtonColumn(colDelete, DeleteGlyph(), QString())->OnClick =
        [this](const QModelIndex& index) {
            tree_->setCurrentIndex(index.siblingAtColumn(colName));
            DeleteButtonClick();
        };
    ApplySwitches();
    UpdateEmptyPanel();
}

void TframPhotoTag::ApplySwitches() {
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

int TframPhotoTag::AddTag(const QString& name) {
    const int id = controller_->AddItem(name, showSelection_);
    if (id <= 0)
        return id;
    if (showSelection_ && OnSelectionChanged)
        OnSelectionChanged(controller_->GetFocusedSelection());
    Refresh();
    UpdateEmptyPanel();
    return id;
}

void TframPhotoTag::AskAndAddTag() {
    TfrmKibDlgRename dialog(this);
    dialog.cxedNewName()->setMaxLength(50);
    // Kind 0 refuses only an empty name: photo tags differ by letter case.
    if (dialog.Execute(ResourceText("Photo Tag Name"), ResourceText("Tag Name:"), QString(),
                       ResourceText("Tag Name"), 0, 0) == 1)
        (void)AddTag(dialog.NewName());
}

bool TframPhotoTag::AskRemove() {
    const QString text =
        ResourceText("Are you sure you want to remove \"%1\" ?").arg(GetFocusedName());
    return AskYesNo(text, this) == IDYES;
}

void TframPhotoTag::DeleteButtonClick() {
    if (AskRemove())
        controller_->DeleteFocused();
}

void TframPhotoTag::DeleteFocusedTag() {
    DeleteButtonClick();
    UpdateEmptyPanel();
}

void TframPhotoTag::FocusTag(int type, const QString& name) {
    controller_->FocusItem(type, name);
}

void TframPhotoTag::FocusRoot() {
    controller_->FocusItem(0, QString());
}

QString TframPhotoTag::GetFocusedName() {
    return controller_->GetFocusedName();
}

int TframPhotoTag::GetFocusedType() {
    return controller_->GetFocusedType();
}

bool TframPhotoTag::IsFocusedFixedNode() {
    return GetFocusedType() != 15;
}

void TframPhotoTag::GetSelectedTags(TVeyTagInfoArray& tags) {
    controller_->GetSelectedItems(tags);
}

void TframPhotoTag::SetSelectedTags(const TVeyTagInfoArray& tags) {
    controller_->SetSelectedItems(tags);
}

void TframPhotoTag::ShowUserTagsOnly() {
    controller_->SetShowAllTypes(false);
}

void TframPhotoTag::SetTypeMask(uint16_t mask) {
    controller_->SetTypeMask(mask);
}

void TframPhotoTag::SetNameFilter(const QString& text) {
    controller_->SetNameFilter(text);
}

QModelIndex TframPhotoTag::GetFocusedNode() const {
    return tree_->currentIndex();
}

int TframPhotoTag::GetFocusedIndex() const {
    return tree_->currentIndex().row();
}

void TframPhotoTag::FullExpand() {
    tree_->expandAll();
}

void TframPhotoTag::Refresh() {
    tree_->viewport()->update();
}

void TframPhotoTag::SetShowRoot(bool value) {
    showRoot_ = value;
    ApplySwitches();
}

void TframPhotoTag::SetShowHeaders(bool value) {
    showHeaders_ = value;
    ApplySwitches();
}

void TframPhotoTag::SetBorder(bool value) {
    border_ = value;
    ApplySwitches();
}

void TframPhotoTag::SetShowSelection(bool value) {
    showSelection_ = value;
    ApplySwitches();
}

void TframPhotoTag::SetShowDeleteColumn(bool value) {
    showDelete_ = value;
    ApplySwitches();
}

void TframPhotoTag::UpdateEmptyPanel() {
    panel_->setVisible(ShowEmptyPanel && controller_->IsEmpty());
    if (panel_->isVisibleTo(this))
        panel_->raise();
}

void TframPhotoTag::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panel_->move(static_cast<int>(std::lround((width() - panel_->width()) / 2.0)),
                 static_cast<int>(std::lround((height() - panel_->height()) / 2.0)));
}

void TframPhotoTag::NodeClicked(const QModelIndex& index) {
    if (index.column() == colDelete)
        return;
    if (OnNodeClick)
        OnNodeClick();
    // The check column edits its own value.
    if (!showSelection_ || index.column() == colSelection)
        return;
    controller_->ToggleFocusedSelection();
    if (OnSelectionChanged)
        OnSelectionChanged(controller_->GetFocusedSelection());
}

bool TframPhotoTag::cxdbtlTagViewDragOver(QObject* source, const QMimeData*, const QPoint& at) {
    if (!tree_->IsOverNode(at))
        return false;
    if (!qobject_cast<QTableView*>(source))
        return true;
    // The node under the pointer takes the focus while records are dragged.
    tree_->setCurrentIndex(tree_->indexAt(at).siblingAtColumn(colName));
    return GetFocusedType() == 15;
}

void TframPhotoTag::cxdbtlTagViewDragDrop(QObject* source, const QMimeData* data,
                                          const QPoint& at) {
    const auto* drag = dynamic_cast<const TJovPhotoTagDragRecordControlObject*>(data);
    if (!tree_->IsOverNode(at) || !drag || !qobject_cast<QTableView*>(source))
        return;
    const QString name = GetFocusedName();
    if (name.compare(drag->TagName, Qt::CaseInsensitive) == 0 || !OnRecordsDropped)
        return;
    for (const int32_t id : drag->Ids)
        OnRecordsDropped(id, name, drag->SpecialDrop);
}

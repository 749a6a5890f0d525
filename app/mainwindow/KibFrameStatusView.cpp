/*
 * Binds a tree to the article status rows of a module the frame does not own and reports the
 * focused state through OnStatusChanged. Construction sets up the tree and theme but shows no rows
 * until BindToDataModule is called. The state is read from the module, never from the tree's
 * cells.
 */
#include "KibFrameStatusView.h"

#include "DataSetTreeModel.h"
#include "Exception.h"
#include "JebDBTreeList.h"
#include "JebSkinManager.h"
#include "KibDataArticleStatusView.h"
#include "KibObjThemeManager.h"
#include "KibTreeNodes.h"

#include <QVBoxLayout>

TframArticleStatus::TframArticleStatus(QWidget* owner, TdmArticleStatusView* module)
    : QWidget(owner), module_(module ? module : dmArticleStatusView()) {
    // Without an argument the shared module is used, so it must exist before the frame does.
    if (!module_)
        throw Exception(QStringLiteral("The article status module does not exist."));
    setObjectName(QStringLiteral("framArticleStatus"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlStatusView"));
    tree_->setProperty("ColumnNames",
                       QStringList{"cxdbtlcolStatusViewTypeName", "cxdbtlcolStatusViewType",
                                   "cxdbtlcolStatusViewSequence"});
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->SetShowHeaders(false);
    layout->addWidget(tree_);
    tree_->OnFocusedNodeChanged = [this] {
        if (OnStatusChanged)
            OnStatusChanged(module_->GetFocusedStatusType());
    };
    theme_ = std::make_unique<TJovThemeClient>();
    theme_->SetOnThemeChanged(
        [this](const TJovThemeInfoRec& theme) { tree_->setProperty("SkinName", theme.SkinName); });
    // Comes after the handler is set, so that the current theme can reach the tree.
    theme_->ApplyCurrentTheme();
}

TframArticleStatus::~TframArticleStatus() {
    // Cleared before the unbinding, so that a focus change during it is not reported. The tree
    // itself is deleted later, by the QWidget base, when this class's members are gone.
    tree_->OnFocusedNodeChanged = nullptr;
    tree_->Bind(nullptr, {}, {}, {});
}

int TframArticleStatus::NodeImageIndex(int statusType) {
    // Indexed by state type: 2 and 3 share picture 33, and 8 gives -1.
    static const int images[] = {52, 59, 33, 33, 66, 65, 0, 39};
    return statusType >= 0 && statusType <= 7 ? images[statusType] : -1;
}

void TframArticleStatus::BindToDataModule() {
    tree_->Bind(&module_->cdsArticleStatus, QStringLiteral("ID"), QStringLiteral("PID"),
                {QStringLiteral("StatusName"), QStringLiteral("StatusType"),
                 QStringLiteral("SequenceIndex")});
    tree_->Model()->SetRootValue(-1);
    tree_->SetImages(
        [](const QVariant& type) {
            return type.isNull() ? QVariant() : TreeNodeIcon(NodeImageIndex(type.toInt()));
        },
        QStringLiteral("StatusType"));
    // Hidden but still bound: the type column supplies the pictures.
    tree_->setColumnHidden(1, true);
    tree_->setColumnHidden(2, true);
}

void TframArticleStatus::BeginTreeUpdate() {
    tree_->BeginUpdate();
}

void TframArticleStatus::EndTreeUpdate() {
    tree_->EndUpdate();
}

void TframArticleStatus::ExpandAll() {
    BeginTreeUpdate();
    tree_->expandAll();
    EndTreeUpdate();
}

void TframArticleStatus::CollapseAll() {
    BeginTreeUpdate();
    tree_->collapseAll();
    EndTreeUpdate();
}

void TframArticleStatus::SelectStatus(int type) {
    module_->LocateStatusType(type);
}

int TframArticleStatus::GetFocusedStatusType() {
    return module_->GetFocusedStatusType();
}

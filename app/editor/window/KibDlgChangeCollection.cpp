/*
 * Shows a data set of collections as a sorted tree and remembers the id, name and type of the node
 * in focus. The data set's cursor is the shared state: Execute places it and moves the tree to it,
 * and afterwards FocusChanged moves it along with the tree. The chosen values are read from the
 * cursor's row, so they follow the focus before OK is pressed. A sorting proxy sits between tree
 * and model, so indexes must be mapped whenever they cross it.
 */
#include "KibDlgChangeCollection.h"

#include "DataSet.h"
#include "DataSetTreeModel.h"
#include "KibTreeNodes.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
const QString kId = QStringLiteral("CVKDAG_ID");
const QString kName = QStringLiteral("CVKDAG_NAME");
const QString kType = QStringLiteral("CVKDAG_TYPE");
const QString kSort = QStringLiteral("SortField");
}  // namespace

TfrmKibDlgChangeCollection::TfrmKibDlgChangeCollection(TClientDataSet& collections, QWidget* parent)
    : TfrmJovDialog(parent), collections_(collections) {
    setObjectName(QStringLiteral("frmKibDlgChangeCollection"));
    setWindowTitle(QStringLiteral("Change Collection"));
    resize(360, 420);
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(QStringLiteral("Select Article Collection"), this);
    SetHeadingFont(title_);
    layout->addWidget(title_);
    layout->addWidget(new QLabel(
        QStringLiteral("Select the collection where the article will be placed:"), this));

    // The order of these fields fixes the column numbers used below: 0 is the name, 1 the type and
    // 2 the sort field.
    model_ = new TDataSetTreeModel(collections_, kId, QStringLiteral("CVKDAG_PID"),
                                   {kName, kType, kSort}, this);
    // Rows whose parent id is -1 form the top level.
    model_->SetRootValue(-1);
    model_->SetHeaderCaption(0, QStringLiteral("Collection"));
    model_->SetImageIndexField(kType, [](const QVariant& type) -> QVariant {
        if (type.isNull())
            return {};
        return TreeNodeIcon(NodeImageIndex(type.toInt()));
    });
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(model_);
    // Rows are ordered by the sort field, although that column is hidden in the tree.
    sorted->sort(2, Qt::AscendingOrder);
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("tlCollection"));
    tree_->setModel(sorted);
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setColumnHidden(1, true);
    tree_->setColumnHidden(2, true);
    tree_->expandAll();
    layout->addWidget(tree_, 1);
    // Must come after setModel, which gives the tree a new selection model; a connection to the
    // earlier one would not report focus changes.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FocusChanged(); });
    // Only a double click on a node closes the dialog.
    connect(tree_, &QTreeView::doubleClicked, this, [this] { SetModalResult(mrOk); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(acOk()->text(), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(acCancel()->text(), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, acOk(), &QAction::trigger);
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    layout->addWidget(buttons);
}

// A type outside 0 to 5 gets picture 0.
int TfrmKibDlgChangeCollection::NodeImageIndex(int type) {
    switch (type) {
        case 0:
            return 52;
        case 1:
            return 26;
        case 2:
            return 59;
        case 3:
            return 25;
        case 4:
            return 29;
        case 5:
            return 2;
        default:
            return 0;
    }
}

// The focus is set before the dialog is shown, so the chosen values are filled in even if the user
// presses OK without touching the tree.
int TfrmKibDlgChangeCollection::Execute(int32_t collectionId) {
    startId_ = collectionId;
    // A missing id leaves the list where it was.
    (void)collections_.Locate(kId, collectionId);
    tree_->expandAll();
    FocusCursorRow();
    return ShowModal();
}

void TfrmKibDlgChangeCollection::FocusCursorRow() {
    auto* sorted = static_cast<QSortFilterProxyModel*>(tree_->model());
    const QModelIndex row = sorted->mapFromSource(model_->IndexOf(collections_.GetBookmark()));
    if (row.isValid())
        tree_->setCurrentIndex(row);
    // Called directly because currentChanged is not emitted when the row was current already or no
    // row was found.
    FocusChanged();
}

// Without a current node the cursor's own row supplies the values. In an empty data set the
// earlier values stay.
void TfrmKibDlgChangeCollection::FocusChanged() {
    auto* sorted = static_cast<QSortFilterProxyModel*>(tree_->model());
    const QModelIndex current = sorted->mapToSource(tree_->currentIndex());
    if (current.isValid()) {
        const TBookmark row = model_->BookmarkOf(current);
        // Skips the move when the cursor is already there, as it is after FocusCursorRow.
        if (row != collections_.GetBookmark())
            collections_.GotoBookmark(row);
    }
    if (collections_.IsEmpty())
        return;
    chosenId_ = collections_.FieldByName(kId).AsInteger();
    chosenName_ = collections_.FieldByName(kName).AsString();
    chosenType_ = collections_.FieldByName(kType).AsInteger();
}

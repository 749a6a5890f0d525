/*
 * Shows the controller's rows as a two-column tree and turns clicks into filter choices or
 * removals. Rebuild reads the controller's view into tree items that carry id and type as item
 * data, and rows_ lists the name items in reading order so that a plain row number can address
 * them. Tree clicks are turned into such a number and go through ClickRow. Without a controller
 * the tree stays empty and clicks do nothing. The items in rows_ belong to model_, so both are
 * refilled together.
 */
#include "KibFrameMicroblogFriendList.h"

#include <QHash>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kFocusIdRole = Qt::UserRole + 1;
constexpr int kFocusTypeRole = Qt::UserRole + 2;
constexpr int kPinnedFriendType = 2;

}  // namespace

TframMicroblogFriendList::TframMicroblogFriendList(QWidget* parent)
    : QWidget(parent), tree_(new QTreeView(this)), model_(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("framMicroblogFriendList"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(tree_);
    tree_->setObjectName(QStringLiteral("cxdbtlFriendList"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setModel(model_);
    // rows_ holds only items of column 0, so a click on the remove column is first moved to its
    // row's name item. An item missing from rows_ gives -1, which ClickRow ignores.
    connect(tree_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        // Rows count over the whole tree: a friend's row under "All"
        // is not its row among its siblings.
        const QStandardItem* name = model_->itemFromIndex(index.siblingAtColumn(0));
        ClickRow(static_cast<int>(rows_.indexOf(name)), index.column());
    });
    if (TdmMicroBlogList* lists = dmMicroBlogList())
        controller_ = lists->CreateFocusedFriendController();
    Rebuild();
}

TframMicroblogFriendList::~TframMicroblogFriendList() {
    // The module is looked up afresh rather than remembered; if it is gone by now, the release is
    // skipped.
    if (controller_ && dmMicroBlogList())
        dmMicroBlogList()->ReleaseFocusedFriendController(controller_);
}

void TframMicroblogFriendList::ShowAccount(int32_t accountId) {
    account_ = accountId;
    if (controller_)
        controller_->ShowAccount(accountId);
    Rebuild();
}

void TframMicroblogFriendList::Rebuild() {
    // clear() deletes the items rows_ points to, so rows_ must be emptied before anything reads
    // it. It also drops the columns, which is why their count is set again here and the header
    // modes at the end.
    model_->clear();
    model_->setColumnCount(2);
    rows_.clear();
    if (!controller_)
        return;
    TClientDataSet& rows = controller_->View();
    // The walk below moves the view's cursor, so its place is kept and restored; 0 stands for no
    // place.
    const TBookmark kept = rows.IsEmpty() ? 0 : rows.GetBookmark();
    QHash<int32_t, QStandardItem*> byId;
    // Rows are hung into the tree in a second pass, once byId knows the ids, so a child may come
    // before its parent.
    QList<std::pair<int32_t, QList<QStandardItem*>>> pending;  // parent id, the row
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int32_t id = rows.FieldValue(QStringLiteral("Id")).toInt();
        const int type = rows.FieldValue(QStringLiteral("FriendType")).toInt();
        auto* name = new QStandardItem(rows.FieldValue(QStringLiteral("FriendName")).toString());
        name->setData(id, kFocusIdRole);
        name->setData(type, kFocusTypeRole);
        auto* remove =
            new QStandardItem(type == kPinnedFriendType ? QStringLiteral("Remove") : QString());
        byId.insert(id, name);
        rows_.append(name);
        pending.append({rows.FieldValue(QStringLiteral("Pid")).toInt(), {name, remove}});
    }
    // "All" holds the accounts and their friends.
    for (const auto& [pid, row] : pending) {
        // A parent id that matches no row gives null, and a row naming itself as parent would form
        // a loop; both go to the top level.
        QStandardItem* parent = byId.value(pid);
        (parent && parent != row.first() ? parent : model_->invisibleRootItem())->appendRow(row);
    }
    if (kept != 0 && rows.BookmarkValid(kept))
        rows.GotoBookmark(kept);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(kRemoveColumn, QHeaderView::ResizeToContents);
    tree_->expandAll();
}

int TframMicroblogFriendList::RowCount() const {
    return static_cast<int>(rows_.size());
}

int32_t TframMicroblogFriendList::IdAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row]->data(kFocusIdRole).toInt() : 0;
}

int TframMicroblogFriendList::RowOf(int32_t id) const {
    for (int row = 0; row < rows_.size(); ++row)
        if (IdAt(row) == id)
            return row;
    return -1;
}

bool TframMicroblogFriendList::HasFriend(int32_t id) const {
    return RowOf(id) >= 0;
}

bool TframMicroblogFriendList::LocateFriend(int32_t id) {
    const int row = RowOf(id);
    if (row >= 0)
        tree_->setCurrentIndex(rows_[row]->index());
    // The controller is asked even when the tree has no such row, so its cursor can move while the
    // answer is false. Setting the current index is not a click, so OnFriendSelected is not
    // called.
    return controller_ && controller_->LocateFriend(id) && row >= 0;
}

void TframMicroblogFriendList::GetFocusFriendFilter(int32_t id,
                                                    TVeyMicroBlogFocusFriendFilterInfoRec& filter) {
    if (!controller_)
        return;
    if (!controller_->GetFocusFriendFilter(id, filter))
        (void)controller_->GetFocusFriendFilter(-1, filter);
}

void TframMicroblogFriendList::FullExpand() {
    tree_->expandAll();
}

void TframMicroblogFriendList::ClickRow(int row, int column) {
    if (row < 0 || row >= rows_.size() || !controller_)
        return;
    const QStandardItem* item = rows_[row];
    const int32_t id = item->data(kFocusIdRole).toInt();
    if (column == kRemoveColumn) {
        // RemoveFocusedFriend takes no id, so the friend has to be located first. Rebuild deletes
        // item, so nothing may use it afterwards.
        if (item->data(kFocusTypeRole).toInt() == kPinnedFriendType &&
            controller_->LocateFriend(id) && controller_->RemoveFocusedFriend())
            Rebuild();
        return;
    }
    TVeyMicroBlogFocusFriendFilterInfoRec filter;
    GetFocusFriendFilter(id, filter);
    if (OnFriendSelected)
        OnFriendSelected(filter);
}

/*
 * Shows the rows of the micro-blog list module as a tree, or a setup panel in its place while
 * there are no account lists. A flat model watches the module's dataset, and its change signals
 * lead to Rebuild, which creates the tree items anew and refills the two hashes that the lookups
 * by id use. Selection, context menu, Delete key and setup button reach the owner through
 * callbacks that may be left unset. The flag rebuilding_ keeps Rebuild from nesting and silences
 * the selection callback while the tree is half built.
 */
#include "KibFrameMicroBlogList.h"

#include "DataSetModel.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The item data role that holds the row's Id; GetFocusedId reads it back from the current index.
constexpr int kIdRole = Qt::UserRole + 1;

}  // namespace

TframMicroBlogList::TframMicroBlogList(QWidget* parent)
    : QWidget(parent), tree_(new QTreeView(this)), model_(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("framMicroBlogList"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(tree_);
    BuildNoAccountPanel();
    tree_->installEventFilter(this);
    tree_->setObjectName(QStringLiteral("cxdbtlMicroBlogList"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setModel(model_);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree gets its selection model from setModel, so this connection has to come after that
    // call. Rebuild clears the model's contents but keeps the model object, and with it this
    // connection.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Focused(); });
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (OnContextMenu)
            OnContextMenu(GetFocusedList().ListType, at.x(), at.y());
    });
    // Without the module the frame stays an empty tree: counts_ and source_ remain null, and the
    // code that uses counts_ checks for that.
    TdmMicroBlogList* module = dmMicroBlogList();
    if (!module)
        return;
    // The controller is handed back to the module in the destructor.
    counts_ = module->CreateListController(0);
    // Any change to the rows reaches the tree through the flat model.
    source_ = new TDataSetModel(module->cdsMicroBlogList(), {QStringLiteral("Id")}, this);
    connect(source_, &QAbstractItemModel::modelReset, this, [this] { Rebuild(); });
    connect(source_, &QAbstractItemModel::layoutChanged, this, [this] { Rebuild(); });
    connect(source_, &QAbstractItemModel::dataChanged, this, [this] { Rebuild(); });
    connect(source_, &QAbstractItemModel::rowsInserted, this, [this] { Rebuild(); });
    connect(source_, &QAbstractItemModel::rowsRemoved, this, [this] { Rebuild(); });
    Rebuild();
}

void TframMicroBlogList::BuildNoAccountPanel() {
    cover_ = new QWidget(this);
    cover_->setObjectName(QStringLiteral("lmdpnfNoMicroblogAccountCover"));
    noAccount_ = new QFrame(cover_);
    noAccount_->setObjectName(QStringLiteral("lmdpnfNoMicroblogAccount"));
    auto* label = new QLabel(QStringLiteral("Set up Microblog."), noAccount_);
    label->setObjectName(QStringLiteral("lblNoMicroblogAccount"));
    label->setAlignment(Qt::AlignCenter);
    setup_ = new QPushButton(QStringLiteral("&Setup"), noAccount_);
    setup_->setObjectName(QStringLiteral("btnSetupMicroblogAccount"));
    auto* panel = new QVBoxLayout(noAccount_);
    panel->addWidget(label);
    panel->addWidget(setup_, 0, Qt::AlignHCenter);
    // The panel keeps the middle of the cover at every size.
    auto* rows = new QVBoxLayout(cover_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(noAccount_);
    row->addStretch(1);
    rows->addStretch(1);
    rows->addLayout(row);
    rows->addStretch(1);
    stack_->addWidget(cover_);
    connect(setup_, &QPushButton::clicked, this, [this] {
        if (OnSetupAccount)
            OnSetupAccount();
    });
}

// The cover and the tree are pages of one stacked layout, so showing one hides the other. Rebuild
// calls this too and overrides a state set from outside.
void TframMicroBlogList::ShowNoAccount(bool show) {
    stack_->setCurrentWidget(show ? cover_ : static_cast<QWidget*>(tree_));
}

bool TframMicroBlogList::NoAccountShown() const {
    return stack_->currentWidget() == cover_;
}

// Sees the tree's keys before the tree does, but passes them on in any case. The keypad modifier
// is not in the mask, so Delete on the numeric keypad counts as well. With no row focused the id
// is 0 and nothing is reported.
bool TframMicroBlogList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_Delete && held == Qt::NoModifier && OnDeleteKey &&
            GetFocusedId() != 0)
            OnDeleteKey(GetFocusedList());
    }
    return QWidget::eventFilter(watched, event);
}

TframMicroBlogList::~TframMicroBlogList() {
    // The module is asked for again instead of being remembered, so with no module left nothing is
    // called.
    if (counts_ && dmMicroBlogList())
        dmMicroBlogList()->RemoveListController(counts_);
}

void TframMicroBlogList::Reload() {
    Rebuild();
}

// Builds the tree in two passes: the first makes an item per row, the second hangs it under its
// parent. The focused id is saved before the old items go and is focused again at the end if its
// row still exists.
void TframMicroBlogList::Rebuild() {
    TdmMicroBlogList* module = dmMicroBlogList();
    if (!module || rebuilding_)
        return;
    rebuilding_ = true;
    const int32_t focused = GetFocusedId();
    model_->clear();
    lists_.clear();
    items_.clear();
    TClientDataSet rows;
    // A cloned cursor walks the rows, so the module's own cursor keeps its position.
    rows.CloneCursor(module->cdsMicroBlogList(), true);
    // A child row may come before its parent, so linking waits until the items are known.
    QList<std::pair<int32_t, QStandardItem*>> pending;  // parent id, item
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TVeyNoteMicroBlogListInfoRec list;
        list.Id = rows.FieldValue(QStringLiteral("Id")).toInt();
        list.Pid = rows.FieldValue(QStringLiteral("Pid")).toInt();
        list.Name = rows.FieldValue(QStringLiteral("MicroBlogListName")).toString();
        list.ListType = rows.FieldValue(QStringLiteral("MicroBlogListType")).toInt();
        list.Permalink = rows.FieldValue(QStringLiteral("Permalink")).toString();
        list.UserId = rows.FieldValue(QStringLiteral("UserId")).toString();
        list.AccountId = rows.FieldValue(QStringLiteral("AccountId")).toInt();
        list.HostId = rows.FieldValue(QStringLiteral("HostId")).toInt();
        // Bit n of the mask hides kind n: a mask of 12 (binary 1100) hides kinds 2 and 3. Kinds
        // outside 0 to 15 have no bit and stay. A hidden row enters neither hash, so LocateId
        // cannot find it.
        if (list.ListType >= 0 && list.ListType < 16 && (excluded_ & (1u << list.ListType)))
            continue;
        QString title = rows.FieldValue(QStringLiteral("DisplayTitle")).toString();
        if (title.isEmpty())
            title = list.Name;
        auto* item = new QStandardItem(title);
        item->setData(list.Id, kIdRole);
        item->setEditable(false);
        if (rows.FieldValue(QStringLiteral("WantBold")).toBool()) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        lists_.insert(list.Id, list);
        items_.insert(list.Id, item);
        pending.append({list.Pid, item});
    }
    // A row whose parent is unknown or hidden, or that names itself as parent, goes to the top
    // level instead of getting lost.
    for (const auto& [pid, item] : pending) {
        QStandardItem* parent = items_.value(pid);
        (parent && parent != item ? parent : model_->invisibleRootItem())->appendRow(item);
    }
    tree_->expandAll();
    ShowNoAccount(!counts_ || !counts_->HasAccountLists());
    rebuilding_ = false;
    if (QStandardItem* item = ItemOf(focused)) {
        // rebuilding_ is already false here, so the blocker is what stops this restored focus from
        // being reported as a new selection.
        const QSignalBlocker quiet(tree_->selectionModel());
        tree_->setCurrentIndex(item->index());
    }
}

QStandardItem* TframMicroBlogList::ItemOf(int32_t id) const {
    return id == 0 ? nullptr : items_.value(id);
}

// Gives 0 when no row is current; ItemOf treats 0 as no row.
int32_t TframMicroBlogList::GetFocusedId() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? current.data(kIdRole).toInt() : 0;
}

TVeyNoteMicroBlogListInfoRec TframMicroBlogList::GetFocusedList() const {
    return lists_.value(GetFocusedId());
}

int32_t TframMicroBlogList::GetFocusedAccountId() const {
    const TVeyNoteMicroBlogListInfoRec list = GetFocusedList();
    return list.ListType <= 1 ? -1 : list.AccountId;
}

void TframMicroBlogList::Focused() {
    if (!rebuilding_ && OnListSelected)
        OnListSelected(GetFocusedList());
}

// Moving to another row fires OnListSelected through the selection model; locating the row that is
// already current does not.
bool TframMicroBlogList::LocateId(int32_t id) {
    QStandardItem* item = ItemOf(id);
    if (!item)
        return false;
    tree_->setCurrentIndex(item->index());
    return true;
}

// Kinds up to 2 match whatever the account: IdOfKind(7, 2) takes a row of kind 2 of any account,
// while IdOfKind(7, 3) needs a row with AccountId 7.
int32_t TframMicroBlogList::IdOfKind(int32_t accountId, int kind) const {
    for (auto it = lists_.cbegin(); it != lists_.cend(); ++it)
        if (it->ListType == kind && (kind <= 2 || it->AccountId == accountId))
            return it.key();
    return 0;
}

bool TframMicroBlogList::LocateKind(int32_t accountId, int kind) {
    const int32_t id = IdOfKind(accountId, kind);
    return id != 0 && LocateId(id);
}

// The tree is rebuilt after the controller has the count, so that titles and bold marks are read
// again.
void TframMicroBlogList::SetNewUpdateCount(int32_t accountId, int32_t count) {
    if (counts_)
        counts_->SetNewUpdateCount(accountId, count);
    Rebuild();
}

// The mask replaces the former one; 0 shows the hidden kinds again.
void TframMicroBlogList::ExcludeKinds(uint16_t mask) {
    excluded_ = mask;
    Rebuild();
}

QString TframMicroBlogList::TitleOf(int32_t id) const {
    const QStandardItem* item = ItemOf(id);
    return item ? item->text() : QString();
}

bool TframMicroBlogList::IsBold(int32_t id) const {
    const QStandardItem* item = ItemOf(id);
    return item && item->font().bold();
}

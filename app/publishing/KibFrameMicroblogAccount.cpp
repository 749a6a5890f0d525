/*
 * Puts a grid over the list controller's view of micro-blog accounts, where the user ticks
 * accounts and gives them publish times. The controller's view holds the focused record, the ticks
 * and the times; the grid moves that record through FocusRow and follows it through SyncFocus.
 * ticked_ remembers the last known tick of each account, so that FollowTicks can tell a real
 * change from other notices and clear the time of an account that lost its tick. Bulk changes made
 * by the program end in Retick, which rebuilds that memory. Without the list module controller_
 * stays null, and the methods that need it return early or give empty results.
 */
#include "KibFrameMicroblogAccount.h"

#include "DataSetModel.h"
#include "KibDlgSetScheduleTime.h"
#include "KibLibDlg.h"
#include "KibMicroBlogServiceIcon.h"
#include "KibWizardMicroBlogAccount.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order must match the column enum in the header, and so must the captions: entry 4,
// Selection, is colSelection.
const QStringList kFields = {QStringLiteral("HostId"),
                             QStringLiteral("DisplayTitle"),
                             QStringLiteral("UserAtAccount"),
                             QStringLiteral("Permalink"),
                             QStringLiteral("Selection"),
                             QStringLiteral("DisplayScheduleInfo"),
                             QStringLiteral("ClearScheduleButton"),
                             QStringLiteral("SetScheduleButton")};

// Drops an odd last unit towards zero: 7 gives 6 and -7 gives -6.
int Even(int value) {
    return value - value % 2;
}

}  // namespace

TframMicroblogAccount::TframMicroblogAccount(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("framMicroblogAccount"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TdmMicroBlogList* lists = dmMicroBlogList();
    if (lists) {
        controller_ = lists->CreateListController(1);
        controller_->FilterAccountLists();
    }
    // Without the list module the grid shows an empty table of its fields.
    static TClientDataSet empty;
    // The table is static and shared by the frames, so its fields are added only by the first
    // frame that needs it.
    if (!controller_ && !empty.Active()) {
        for (const QString& field : kFields)
            empty.AddField(field, field == QLatin1String("Selection") ? TFieldType::Boolean
                                                                      : TFieldType::String);
        empty.CreateDataSet();
    }
    model_ = new TDataSetModel(controller_ ? controller_->View() : empty, kFields, this);
    model_->SetCaptions({QString(), QStringLiteral("Microblog"), QStringLiteral("Microblog"),
                         QString(), QString(), QStringLiteral("Schedule Date"), QString(),
                         QString()});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("cxgdbtvMicroBlogAccount"));
    grid_->setModel(model_);
    // The service column shows the service's icon, never its number.
    grid_->setItemDelegateForColumn(colIcon, new TKibMicroBlogServiceIconDelegate({}, grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(colName, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(colUserAtAccount, QHeaderView::Stretch);
    for (int column : {colIcon, colSelection, colClearSchedule, colSetSchedule})
        grid_->setColumnWidth(column, 26);
    grid_->setColumnHidden(colHomepage, true);
    grid_->setColumnHidden(colUserAtAccount, true);
    layout->addWidget(grid_);
    // The schedule columns stay hidden until ShowSelectedOnly or ShowSingleAccount asks for them.
    SetScheduleColumnsVisible(false);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("lmdpnfNoMicroblogAccount"));
    auto* inner = new QVBoxLayout(panel_);
    lblNoAccount_ = new QLabel(QStringLiteral("Set up Microblog."), panel_);
    lblNoAccount_->setObjectName(QStringLiteral("lblNoMicroblogAccount"));
    lblNoAccount_->setAlignment(Qt::AlignCenter);
    setup_ = new QPushButton(QStringLiteral("&Setup"), panel_);
    setup_->setObjectName(QStringLiteral("btnSetup"));
    inner->addWidget(lblNoAccount_);
    inner->addWidget(setup_, 0, Qt::AlignCenter);
    panel_->adjustSize();
    panel_->hide();
    connect(setup_, &QPushButton::clicked, this, [this] {
        if (OnSetup)
            OnSetup();
        else
            (void)ShowMicroBlogAccountWizard(1);
    });

    // The grid's current row and the view's record are separate positions. Each move in the grid,
    // by key or mouse, is carried over as a bookmark, so that the controller acts on the row the
    // user sees.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && controller_)
                    controller_->View().GotoBookmark(model_->BookmarkOfRow(current.row()));
            });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // The schedule and toggle calls below work on the focused record, so it has to be the
        // clicked one first. In selection mode a click on any other cell of the row toggles the
        // tick too; the tick column is left out, because a second toggle would undo the first.
        FocusRow(index.row());
        if (index.column() == colSetSchedule)
            SetScheduleTime();
        else if (index.column() == colClearSchedule)
            ClearScheduleTime();
        else if (index.column() == colSelection)
            return;  // the check box itself toggles
        else if (selectionMode_ && controller_)
            controller_->ToggleSelection();
    });
    // Not in selection mode, where the clicks already toggle the tick.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && !selectionMode_ && OnAccountDblClick)
            OnAccountDblClick(GetFocusedId());
    });
    // The check box: an account that loses its tick loses its time.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // toggling_ is set while FollowTicks itself changes the view, which keeps its own
                // notices from starting it again.
                if (!toggling_)
                    FollowTicks(from.row(), to.row());
            });
    // A reset names no rows, so all of them are compared with ticked_. With an empty model the
    // last row is -1 and nothing is done.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (!toggling_)
            FollowTicks(0, model_->rowCount() - 1);
    });
    if (controller_) {
        // The whole list is watched, not the filtered view, since the panel depends on whether
        // there are accounts at all and not on what the filter lets through.
        TClientDataSet& all = dmMicroBlogList()->cdsMicroBlogList();
        observer_ = all.AddObserver([this](const TDataSetNotice&) { UpdatePanel(); });
    }
    UpdatePanel();
}

TframMicroblogAccount::~TframMicroblogAccount() {
    if (controller_ && dmMicroBlogList()) {
        // The observer captures this and the list module stays after the frame, so the observer
        // has to be removed here. Going first, it also no longer runs for the reset below.
        dmMicroBlogList()->cdsMicroBlogList().RemoveObserver(observer_);
        // The next user starts with no ticks and no times.
        controller_->ResetSelections();
        // The model reads the controller's view and must go before the controller does. Left to
        // its parent, it would be deleted only in QWidget's destructor, after
        // RemoveListController.
        delete model_;
        model_ = nullptr;
        dmMicroBlogList()->RemoveListController(controller_);
    }
}

// Compares the ticks of rows first to last with ticked_ and acts on those that differ. An id not
// yet in ticked_ counts as unticked, so a new account that arrives ticked is a change and one that
// arrives unticked is not. If ticked_ holds true for id 5 and its row now reads false, the
// account's time is cleared. OnSelectionChanged fires once at the end, however many rows changed.
void TframMicroblogAccount::FollowTicks(int first, int last) {
    if (!controller_)
        return;
    TClientDataSet& view = controller_->View();
    const int idField = view.FieldIndex(QStringLiteral("Id"));
    const int selectionField = view.FieldIndex(QStringLiteral("Selection"));
    bool changed = false;
    toggling_ = true;
    // The row count is asked for on each pass, because clearing a schedule changes the view and
    // may change its rows.
    for (int row = std::max(first, 0); row <= last && row < model_->rowCount(); ++row) {
        const TBookmark bookmark = model_->BookmarkOfRow(row);
        const int32_t id = view.ValueByBookmark(bookmark, idField).toInt();
        const bool selected = view.ValueByBookmark(bookmark, selectionField).toBool();
        const bool was = ticked_.value(id, false);
        if (was == selected)
            continue;
        ticked_[id] = selected;
        changed = true;
        if (!selected) {
            // GetScheduleTime and ClearSchedule work on the focused record, so the focus visits
            // this row and is then put back.
            const TBookmark focused = view.GetBookmark();
            view.GotoBookmark(bookmark);
            if (!IsNoDateTime(controller_->GetScheduleTime()))
                controller_->ClearSchedule();
            view.GotoBookmark(focused);
        }
    }
    toggling_ = false;
    if (changed)
        NotifySelectionChanged();
}

void TframMicroblogAccount::FocusRow(int row) {
    if (controller_ && row >= 0 && row < model_->rowCount())
        controller_->View().GotoBookmark(model_->BookmarkOfRow(row));
}

// The grid's current row follows the controller's focused row.
void TframMicroblogAccount::SyncFocus() {
    // The model has to catch up with the view first, or RowOfBookmark would search rows from
    // before a filter change. A record that has no row leaves the grid's current cell as it is.
    model_->Synchronize();
    if (!controller_ || controller_->View().IsEmpty())
        return;
    const int row = model_->RowOfBookmark(controller_->View().GetBookmark());
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, colName));
}

void TframMicroblogAccount::NotifySelectionChanged() {
    if (OnSelectionChanged)
        OnSelectionChanged(GetSelectedCount());
}

// Runs at the start and again on each notice from the list, so the invitation goes away once the
// first account is there. A missing controller counts as having no accounts.
void TframMicroblogAccount::UpdatePanel() {
    const bool none = !controller_ || !controller_->HasAccountLists();
    panel_->setVisible(none);
    if (none) {
        panel_->raise();
        PlacePanel();
    }
}

void TframMicroblogAccount::PlacePanel() {
    const QSize size = panel_->sizeHint();
    panel_->resize(size);
    // In a frame 503 wide, a panel 120 wide leaves 383, half of which is 191, and so it goes to
    // 190.
    panel_->move(Even((width() - size.width()) / 2), Even((height() - size.height()) / 2));
}

void TframMicroblogAccount::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePanel();
}

void TframMicroblogAccount::SetScheduleColumnsVisible(bool visible) {
    for (int column : {colScheduleDateTime, colClearSchedule, colSetSchedule})
        grid_->setColumnHidden(column, !visible);
}

void TframMicroblogAccount::First() {
    if (controller_)
        controller_->View().First();
    SyncFocus();
}

void TframMicroblogAccount::FocusAccount(int32_t id) {
    // When the controller does not find the id, the grid stays where it was.
    if (controller_ && controller_->FocusRow(id))
        SyncFocus();
}

// Gives 0 when there is no controller.
int32_t TframMicroblogAccount::GetFocusedId() {
    return controller_ ? controller_->GetFocusedList().Id : 0;
}

void TframMicroblogAccount::GetFocusedAccount(TVeyMicroBlogAccountSimpleInfoRec& account) {
    // Emptied first, so that a caller who reuses a record does not keep the values of an earlier
    // account.
    account = {};
    if (!controller_)
        return;
    const TVeyNoteMicroBlogListInfoRec list = controller_->GetFocusedList();
    account.ListId = list.Id;
    account.HostId = list.HostId;
    account.Name = list.Name;
    account.ScheduleTime = list.ScheduleTime;
}

void TframMicroblogAccount::GetFocusedAccountHostInfo(TVeyMicroBlogAccountHostInfoInfoRec& info) {
    info = {};
    if (!controller_)
        return;
    const TVeyNoteMicroBlogListInfoRec list = controller_->GetFocusedList();
    info.ListId = list.Id;
    info.Name = list.Name;
    // Without the account module Service keeps its default values, while the id and name are still
    // filled in.
    if (dmMicroBlogAccount())
        (void)dmMicroBlogAccount()->GetServiceProvider(list.HostId, info.Service);
}

// Appends to accounts without emptying it, so a caller who wants only the present ticks passes an
// empty array. The rows are those of the view under its current filter: after ShowSingleAccount at
// most that account's row can be found. Values are read by row number, which leaves the focused
// record alone.
void TframMicroblogAccount::GetSelectedAccounts(TVeyMicroBlogAccountSimpleInfoArray& accounts) {
    if (!controller_)
        return;
    TClientDataSet& view = controller_->View();
    const int selection = view.FieldIndex(QStringLiteral("Selection"));
    for (int row = 0; row < view.RecordCount(); ++row) {
        if (!view.ValueAt(row, selection).toBool())
            continue;
        TVeyMicroBlogAccountSimpleInfoRec a;
        a.ListId = view.ValueAt(row, view.FieldIndex(QStringLiteral("Id"))).toInt();
        a.HostId = view.ValueAt(row, view.FieldIndex(QStringLiteral("HostId"))).toInt();
        a.Name = view.ValueAt(row, view.FieldIndex(QStringLiteral("MicroBlogListName"))).toString();
        const QVariant time = view.ValueAt(row, view.FieldIndex(QStringLiteral("ScheduleTime")));
        a.ScheduleTime = time.isNull() ? NoDateTime : time.toDouble();
        accounts.append(a);
    }
}

// Counts through GetSelectedAccounts, so a ticked account that the filter hides is not counted.
int TframMicroblogAccount::GetSelectedCount() {
    TVeyMicroBlogAccountSimpleInfoArray selected;
    GetSelectedAccounts(selected);
    return static_cast<int>(selected.size());
}

void TframMicroblogAccount::SelectAccounts(const TKibAccountWithScheduleInfoArray& accounts) {
    if (controller_)
        controller_->SelectAccounts(accounts);
    Retick();
}

void TframMicroblogAccount::SelectAll() {
    if (controller_)
        controller_->SetAllSelections(true);
    Retick();
}

void TframMicroblogAccount::ClearSelection() {
    if (controller_)
        controller_->SetAllSelections(false);
    Retick();
}

// Ticks set by the program keep their times; the count is told once.
void TframMicroblogAccount::Retick() {
    model_->Synchronize();
    // Rebuilt from nothing rather than updated, so that accounts no longer listed leave no entry
    // behind.
    ticked_.clear();
    if (controller_) {
        TClientDataSet all;
        // The walk moves the clone's own cursor, and the view's focused record stays put.
        all.CloneCursor(controller_->View(), true);
        for (all.First(); !all.Eof(); all.Next())
            ticked_[all.FieldValue(QStringLiteral("Id")).toInt()] =
                all.FieldValue(QStringLiteral("Selection")).toBool();
    }
    NotifySelectionChanged();
}

void TframMicroblogAccount::FocusGrid() {
    grid_->setFocus();
}

void TframMicroblogAccount::SetSelectionColumnVisible(bool visible) {
    // The flag also changes what the mouse does: with the column hidden, a click on a name only
    // focuses the row, and a double click reports the account.
    selectionMode_ = visible;
    grid_->setColumnHidden(colSelection, !visible);
}

// Undoes the filter and the column changes of the other two views. SyncFocus comes last, as the
// new filter changes which rows there are.
void TframMicroblogAccount::ShowAllAccounts() {
    if (controller_)
        controller_->FilterAccountLists();
    grid_->setColumnHidden(colName, false);
    grid_->setColumnHidden(colUserAtAccount, true);
    SetScheduleColumnsVisible(false);
    SyncFocus();
}

void TframMicroblogAccount::ShowSelectedOnly() {
    singleAccountView_ = false;
    // ShowSingleAccount swaps the name column for the user column, so both are put back here.
    grid_->setColumnHidden(colName, false);
    grid_->setColumnHidden(colUserAtAccount, true);
    if (controller_)
        controller_->SetFilterText(QStringLiteral("MicroBlogListType = %1 and Selection = True")
                                       .arg(kMicroBlogAccountListType));
    SetScheduleColumnsVisible(true);
    SyncFocus();
}

void TframMicroblogAccount::ShowSingleAccount(int32_t id, const QString& userName) {
    singleAccountView_ = true;
    grid_->setColumnHidden(colName, true);
    grid_->setColumnHidden(colUserAtAccount, false);
    if (controller_) {
        // The list's name is read from the focused record, so the text is set only if the id was
        // found. User "user1" on the list "News" shows as "user1@News".
        if (controller_->FocusRow(id))
            controller_->SetFocusedUserAtAccount(QStringLiteral("%1@%2").arg(
                userName,
                controller_->View().FieldValue(QStringLiteral("MicroBlogListName")).toString()));
        // For id 7 the filter begins "Id = 7 and", so one account's row remains.
        controller_->SetFilterText(QStringLiteral("Id = %1 and MicroBlogListType = %2")
                                       .arg(id)
                                       .arg(kMicroBlogAccountListType));
    }
    SetScheduleColumnsVisible(true);
    SyncFocus();
}

void TframMicroblogAccount::ClearScheduleTime() {
    if (!controller_ || controller_->View().IsEmpty())
        return;
    // Without a time there is nothing to clear; the user is told so instead of seeing a click
    // without effect.
    if (IsNoDateTime(controller_->GetScheduleTime())) {
        ShowInfoMessage(QStringLiteral("Schedule for this blog has already been cancelled."), this);
        return;
    }
    controller_->ClearSchedule();
}

void TframMicroblogAccount::SetScheduleTime() {
    if (!controller_ || controller_->View().IsEmpty())
        return;
    QWidget* parent = OwnerWindow ? OwnerWindow : QApplication::activeWindow();
    TfrmKibDlgSetScheduleTime dialog(parent);
    // The dialog lives on the stack, so it must not delete itself when it closes.
    dialog.SetFreeOnClose(false);
    // The dialog starts from the account's present time and gives its answer back in the same
    // variables. If it is cancelled, the schedule stays as it was.
    TDateTime time = controller_->GetScheduleTime();
    int interval = 0;
    int kind = 0;
    if (!dialog.Execute(1, time, interval, kind))
        return;
    controller_->ApplySchedule(kind, time, interval);
    SyncFocus();
}

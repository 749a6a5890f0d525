/*
 * Shows the blog accounts and blogs of a controller's data set as a tree, with optional columns
 * for check marks, publish times and upload storage. The controller comes from the current
 * TdmMyArticle module, and TakeController fetches it, binds it to the tree and replaces it when
 * the module changes. User actions go to the controller, which holds the selection, schedules and
 * storages, and the results reach the owner through callbacks. Focus is the view's current record,
 * so handlers move that record first and read it afterwards. When there is no account to show, a
 * set-up panel takes the place of the tree.
 */
#include "KibFrameSelectBlogListTree.h"

#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibBlogTaskController.h"
#include "KibDlgSetScheduleTime.h"
#include "KibLibDlg.h"
#include "KibPublishRecords.h"
#include "KibTreeNodes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These indexes must match the order of the field list that Bind passes to the tree; a field moved
// there without its constant would put captions, hiding and the check delegate on the wrong
// column.
constexpr int kNameColumn = 0;
constexpr int kSelectedColumn = 1;
constexpr int kScheduleColumn = 2;
constexpr int kStorageColumn = 3;

// A function-local static is built on first use and shared by all frames. The reference lets the
// setter further down replace the asker in place.
TframSelectBlogListTree::TScheduleAsker& ScheduleAsker() {
    static TframSelectBlogListTree::TScheduleAsker asker;
    return asker;
}

TframSelectBlogListTree::TStorageAsker& StorageAsker() {
    static TframSelectBlogListTree::TStorageAsker asker;
    return asker;
}

// The time, interval and mode go in as starting values and come back as the answer. Callers treat
// false as a cancel and change nothing.
bool AskScheduleTime(QWidget* owner, TDateTime& time, int& interval, int& mode) {
    if (ScheduleAsker())
        return ScheduleAsker()(owner, time, interval, mode);
    TfrmKibDlgSetScheduleTime dialog(owner ? owner->window() : nullptr);
    // The dialog is a local object, so it must not delete itself when it closes.
    dialog.SetFreeOnClose(false);
    return dialog.Execute(0, time, interval, mode);
}

// The data controller's view kind of each list kind; -1 leaves the view.
int ViewKindOf(uint8_t listKind) {
    // The numbers do not run in parallel: list kind 2 gives view 3 and 3 gives 2, 11 gives 14,
    // while 12 and 13 stay as they are. Kinds 0, 4, 5, 6 and those above 15 give -1, which
    // SetListKind takes as a reason to ignore the call.
    switch (listKind) {
        case 1:
            return 1;
        case 2:
            return 3;
        case 3:
            return 2;
        case 7:
            return 8;
        case 8:
            return 9;
        case 9:
            return 10;
        case 10:
            return 11;
        case 11:
            return 14;
        case 12:
            return 12;
        case 13:
            return 13;
        case 14:
            return 15;
        case 15:
            return 16;
        default:
            return -1;
    }
}

// Check boxes on blog rows only: accounts and groups are never checked.
class TBlogCheckDelegate final : public TJebCheckColumnDelegate {
public:
    explicit TBlogCheckDelegate(TJebDBTreeList* tree)
        : TJebCheckColumnDelegate(tree), tree_(tree) {}

protected:
    // The base class runs first because it fills in the option from the model; clearing the check
    // feature before that call could be undone by it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        TJebCheckColumnDelegate::initStyleOption(option, index);
        if (!IsBlogRow(index))
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
    // Hiding the box is not enough, as a click or key on the cell would still reach the toggle
    // code. Returning false leaves the event unhandled by the delegate.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!IsBlogRow(index))
            return false;
        return TJebCheckColumnDelegate::editorEvent(event, model, option, index);
    }

private:
    // Goes from the index to its record by bookmark, since a position within a tree branch is not
    // a row number in the data set. With no model bound, no row counts as a blog.
    [[nodiscard]] bool IsBlogRow(const QModelIndex& index) const {
        TDataSetTreeModel* model = tree_->Model();
        if (!model)
            return false;
        TClientDataSet& data = model->DataSet();
        return IsBlogType(data.ValueByBookmark(model->BookmarkOf(index),
                                               data.FieldIndex(QStringLiteral("BlogListType")))
                              .toInt());
    }

    TJebDBTreeList* tree_;
};

// Kinds outside 0 to 3 are pulled to the nearest end: -1 gives PhotoStorageName and 7 gives
// MiscStorageName, so the array is never read out of bounds.
QString StorageNameField(int kind) {
    static const char* const names[] = {"PhotoStorageName", "MusicStorageName", "VideoStorageName",
                                        "MiscStorageName"};
    return QString::fromLatin1(names[std::clamp(kind, 0, 3)]);
}

}  // namespace

TframSelectBlogListTree::TframSelectBlogListTree(QWidget* owner, int storageKind)
    : QWidget(owner), storageKind_(storageKind), storageField_(StorageNameField(storageKind)) {
    setObjectName(QStringLiteral("framSelectBlogListTree"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlBlogList"));
    layout->addWidget(tree_);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("pnNoWebDiary"));
    auto* panelLayout = new QVBoxLayout(panel_);
    panelText_ = new QLabel(QStringLiteral("Set up Web Diary."), panel_);
    panelText_->setAlignment(Qt::AlignCenter);
    setup_ = new QPushButton(QStringLiteral("&Setup"), panel_);
    setup_->setObjectName(QStringLiteral("btnSetup"));
    panelLayout->addStretch();
    panelLayout->addWidget(panelText_);
    panelLayout->addWidget(setup_, 0, Qt::AlignCenter);
    panelLayout->addStretch();
    layout->addWidget(panel_);

    scheduleBar_ = new QWidget(this);
    auto* bar = new QHBoxLayout(scheduleBar_);
    bar->setContentsMargins(0, 2, 0, 0);
    auto* setTime = new QPushButton(QStringLiteral("Set time to publish"), scheduleBar_);
    setTime->setObjectName(QStringLiteral("btnSetSchedule"));
    auto* clearTime = new QPushButton(QStringLiteral("Clear time to publish"), scheduleBar_);
    clearTime->setObjectName(QStringLiteral("btnClearSchedule"));
    bar->addWidget(setTime);
    bar->addWidget(clearTime);
    bar->addStretch();
    layout->addWidget(scheduleBar_);
    scheduleBar_->hide();
    connect(setTime, &QPushButton::clicked, this, [this] { SetScheduleTime(); });
    connect(clearTime, &QPushButton::clicked, this, [this] { ClearScheduleTime(); });

    storageBar_ = new QWidget(this);
    auto* storageBar = new QHBoxLayout(storageBar_);
    storageBar->setContentsMargins(0, 2, 0, 0);
    auto* assign = new QPushButton(QStringLiteral("&Assign Storage..."), storageBar_);
    assign->setObjectName(QStringLiteral("btnAssignStorage"));
    auto* remove = new QPushButton(QStringLiteral("&Remove Storage"), storageBar_);
    remove->setObjectName(QStringLiteral("btnRemoveStorage"));
    storageBar->addWidget(assign);
    storageBar->addWidget(remove);
    storageBar->addStretch();
    layout->addWidget(storageBar_);
    storageBar_->hide();
    connect(assign, &QPushButton::clicked, this, [this] { AssignStorage(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveStorage(); });

    // With both columns shown, storage wins over the schedule. The other doubleClicked connection,
    // made further down, also runs, and after this one, so the owner hears of the double click
    // once the dialog here has closed.
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex&) {
        if (storageVisible_)
            AssignStorage();
        else if (scheduleVisible_)
            SetScheduleTime();
    });
    connect(setup_, &QPushButton::clicked, this, [this] { Setup(); });

    (void)TakeController();

    // The owner gets the record as it stands after the move. While the set-up panel is shown or
    // the view is empty, that is a default record and not the last blog.
    tree_->OnFocusedNodeChanged = [this] {
        if (!OnFocusedBlogChanged)
            return;
        TVeyFocusedBlogList focused;
        GetFocusedBlog(focused);
        OnFocusedBlogChanged(focused);
    };
    // Clicks in the check column are left out of the toggle because the delegate handles them
    // itself; doing both would flip the mark twice and leave it as it was. The toggle comes before
    // the owner's click callback, which therefore sees the new selection.
    tree_->OnNodeClick = [this](const QModelIndex& index) {
        if (selectionVisible_ && options_.ClickToggles && controller_ &&
            index.column() != kSelectedColumn && controller_->IsFocusedBlog()) {
            controller_->ToggleFocusedSelection();
            ReportChecked();
        }
        if (!OnBlogClick)
            return;
        TVeyFocusedBlogList focused;
        GetFocusedBlog(focused);
        // The account's Id is needed to find its first child, so the record is read once before
        // the move and again after it; the owner then receives the blog and not the account.
        if (options_.AccountClickFocusesBlog && controller_ && controller_->IsFocusedAccount()) {
            controller_->FocusFirstChild(focused.Id);
            GetFocusedBlog(focused);
        }
        OnBlogClick(focused);
    };
    tree_->OnKeyUp = [this](QKeyEvent* event) {
        if (OnTreeKeyUp)
            OnTreeKeyUp(event->key(), event->modifiers());
    };
    tree_->OnMouseUp = [this](QMouseEvent* event) {
        // The row under the pointer is made current first, so the menu applies to the row that was
        // clicked. A click below the last row leaves the current row alone, and the menu is
        // reported for that one.
        if (event->button() != Qt::RightButton || !OnContextMenu)
            return;
        const QModelIndex index = tree_->indexAt(event->position().toPoint());
        if (index.isValid())
            tree_->setCurrentIndex(index);
        TVeyFocusedBlogList focused;
        GetFocusedBlog(focused);
        const QPoint global = event->globalPosition().toPoint();
        OnContextMenu(focused, global.x(), global.y());
    };
    // The name is the text shown in the name column, so with counts switched on it is the
    // NameWithCount value. Id and type come from the focused record.
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!OnBlogDblClick)
            return;
        TVeyFocusedBlogList focused;
        GetFocusedBlog(focused);
        OnBlogDblClick(focused.Id, index.siblingAtColumn(kNameColumn).data().toString(),
                       focused.NodeType);
    });
    UpdatePanel();
}

TframSelectBlogListTree::~TframSelectBlogListTree() {
    // Unbinding moves the view's focus: no owner hears of it any more.
    tree_->OnFocusedNodeChanged = nullptr;
    tree_->OnNodeClick = nullptr;
    tree_->OnKeyUp = nullptr;
    tree_->OnMouseUp = nullptr;
    OnFocusedBlogChanged = nullptr;
    // The view goes before the cursor it shows.
    tree_->Bind(nullptr, {}, {}, {});
    // module_ is only a remembered pointer, so it is compared with the current module before it is
    // used. If the module has been replaced or is gone, the pointer is not followed and nothing is
    // handed back.
    if (controller_ && module_ && dmMyArticle() == module_)
        module_->RemoveBlogListController(controller_);
}

// The store's module may come after the frame (a pane made before the sign-in)
// or be made again (a second sign-in): the controller follows the module.
bool TframSelectBlogListTree::TakeController() {
    // Cheap when nothing has changed, so methods call it freely before they touch the controller.
    // A new module means a new controller, a fresh Bind and the remembered list kind applied
    // again; a null module leaves the frame without a controller and returns false.
    TdmMyArticle* module = dmMyArticle();
    if (controller_ && module == module_)
        return true;
    if (controller_) {
        // The tree is unbound while the old controller's view is still known, before the pointer
        // is dropped. The old controller is not handed back to its module here.
        tree_->Bind(nullptr, {}, {}, {});
        controller_ = nullptr;
    }
    module_ = module;
    if (!module)
        return false;
    controller_ = module->CreateBlogListController();
    if (!controller_)
        return false;
    // The shared list changed (an account added or removed): the filter and
    // the set-up panel follow. Reloading here would notify again.
    controller_->OnBlogListChanged = [this](int32_t) {
        // The zero timer puts the work off until control is back in the event loop, so the view is
        // not filtered from inside the controller's own notification. With this as the context
        // object, the call is cancelled if the frame is destroyed first, and the controller is
        // tested again because it may have been dropped meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (!controller_)
                return;
            if (listKind_ >= 0)
                controller_->ApplyViewFilter(ViewKindOf(static_cast<uint8_t>(listKind_)));
            UpdatePanel();
            if (OnBlogListChanged)
                OnBlogListChanged();
        });
    };
    Bind();
    // A list kind asked for while there was no module was only stored, and takes effect here. A
    // negative value means that none has been chosen yet.
    if (listKind_ >= 0)
        controller_->ApplyViewFilter(ViewKindOf(static_cast<uint8_t>(listKind_)));
    return true;
}

// Without a handler of the owner's, the button opens the blog-account wizard.
void TframSelectBlogListTree::Setup() {
    // The owner's handler takes over completely, including any reload. It gets the panel kind, so
    // it can tell set-up (0) from sign-up (1).
    if (OnSetupWebDiary) {
        OnSetupWebDiary(panelKind_);
        return;
    }
    if (!publishing_ || !publishing_->HasAccountWizard())
        return;
    (void)publishing_->RunAccountWizard(window(), 0, 0);
    // The wizard's result is not looked at, so the list is loaded again even after a cancel.
    Reload();
}

void TframSelectBlogListTree::Bind() {
    // Runs again whenever a field behind a column changes, as from SetShowCounts or
    // SetStorageKind. Captions, hidden columns, delegate and header settings are therefore all set
    // again from the stored flags, and a new column setting belongs here as well as in its setter.
    if (!controller_)
        return;
    tree_->Bind(&controller_->View(), QStringLiteral("Id"), QStringLiteral("Pid"),
                {showCounts_ ? QStringLiteral("NameWithCount") : QStringLiteral("Name"),
                 QStringLiteral("Selected"), QStringLiteral("DisplayScheduleInfo"), storageField_});
    tree_->SetImages(
        [](const QVariant& image) {
            // A null value has to be caught before toInt, which would turn it into 0 and show icon
            // 0 on a row that has none.
            return image.isNull() ? QVariant() : TreeNodeIcon(image.toInt());
        },
        QStringLiteral("BlogListIconIndex"));
    tree_->SetColumnCaption(kScheduleColumn, QStringLiteral("Schedule Date"));
    tree_->setColumnHidden(kScheduleColumn, !scheduleVisible_);
    tree_->SetColumnCaption(kStorageColumn, QStringLiteral("File Upload Storage"));
    tree_->setColumnHidden(kStorageColumn, !storageVisible_);
    tree_->SetColumnCaption(kNameColumn, QStringLiteral("Web Diary"));
    tree_->SetColumnCaption(kSelectedColumn, QString());
    auto* check = new TBlogCheckDelegate(tree_);
    tree_->setItemDelegateForColumn(kSelectedColumn, check);
    check->OnValueChanged = [this](const QModelIndex&) { ReportChecked(); };
    tree_->setColumnHidden(kSelectedColumn, !selectionVisible_);
    // The name column is the one that stretches; with the last section stretching as well, the two
    // would share the spare width.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    tree_->header()->setVisible(options_.ColumnHeaders);
    tree_->setRootIsDecorated(options_.RootLines);
    tree_->setFrameShape(options_.Border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TframSelectBlogListTree::SetViewOptions(const TKibBlogListTreeViewOptions& options) {
    // Just the header, root lines and border are applied at once. The other options, such as
    // ClickToggles and ExpandOnRefresh, are read when a click or refresh happens, so they need no
    // work here.
    options_ = options;
    tree_->header()->setVisible(options_.ColumnHeaders);
    tree_->setRootIsDecorated(options_.RootLines);
    tree_->setFrameShape(options_.Border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TframSelectBlogListTree::SetListKind(uint8_t kind) {
    const int viewKind = ViewKindOf(kind);
    if (viewKind < 0)
        return;
    // Stored before the controller is asked for, so that a kind set too early is not lost:
    // TakeController applies it once a module exists. An unknown kind has already returned above
    // and keeps the former list.
    listKind_ = kind;
    if (!TakeController())
        return;
    BeginUpdate();
    controller_->ApplyViewFilter(viewKind);
    if (options_.SelectOnlyBlog)
        controller_->SelectOnlyBlog();
    EndUpdate();
    if (options_.ExpandOnRefresh)
        FullExpand();
    UpdatePanel();
}

void TframSelectBlogListTree::SetSelectionColumnVisible(bool visible) {
    // The flag is kept as well as applied, because Bind hides or shows the column from it and
    // OnNodeClick tests it.
    selectionVisible_ = visible;
    tree_->setColumnHidden(kSelectedColumn, !visible);
}

void TframSelectBlogListTree::SetNewMediaColumnVisible(bool) {
    // The tree shows no new-media column of its own.
}

void TframSelectBlogListTree::SetShowCounts(bool show) {
    // Binding again is the costly part, so an unchanged value stops here.
    if (showCounts_ == show)
        return;
    showCounts_ = show;
    Bind();
}

void TframSelectBlogListTree::GetFocusedBlog(TVeyFocusedBlogList& focused) const {
    focused = {};
    // isVisibleTo asks whether the panel is hidden within this frame, so the answer holds even
    // while the frame itself is not on screen; isVisible would say no then. In these cases the
    // caller gets a default record.
    if (!controller_ || controller_->View().IsEmpty() || panel_->isVisibleTo(this))
        return;
    TClientDataSet& view = controller_->View();
    focused.Id = view.FieldValue(QStringLiteral("Id")).toInt();
    focused.Pid = view.FieldValue(QStringLiteral("Pid")).toInt();
    focused.Name = view.FieldValue(QStringLiteral("Name")).toString();
    focused.NodeType =
        static_cast<uint8_t>(view.FieldValue(QStringLiteral("BlogListType")).toInt());
    focused.SupportNewMedia = view.FieldValue(QStringLiteral("SupportNewMedia")).toBool() ? 1 : 0;
    focused.Extra = view.FieldValue(QStringLiteral("Extra")).toInt();
}

void TframSelectBlogListTree::FocusBlogByKey(int32_t id) {
    if (controller_)
        (void)controller_->FocusNode(id);
}

void TframSelectBlogListTree::SetFocusedRow(int row) {
    if (!controller_ || controller_->View().IsEmpty())
        return;
    // Rows count from 0 and record numbers from 1, so row 0 becomes record 1.
    controller_->View().SetRecNo(row + 1);
}

void TframSelectBlogListTree::GetSelectedBlogs(TVeySelectedBlogListInfoArray& blogs) const {
    blogs.clear();
    if (controller_)
        controller_->GetSelectedBlogs(0, blogs);
}

void TframSelectBlogListTree::SelectBlogs(const TVeySelectedBlogListInfoArray& blogs) {
    // An empty list changes nothing and is not a way to untick everything; ClearSelection does
    // that.
    if (blogs.isEmpty() || !controller_)
        return;
    controller_->SetSelection(blogs, 0);
    ReportChecked();
}

// Overloaded with CheckAll(int), which does something else: CheckAll(true) comes here, but
// CheckAll(1) goes to the other one. This one ticks the blogs among the rows now in the view and
// does nothing while the tree is hidden.
void TframSelectBlogListTree::CheckAll(bool on) {
    if (!controller_ || !tree_->isVisibleTo(this))
        return;
    if (!on) {
        controller_->ClearSelection(0);
        ReportChecked();
        return;
    }
    TClientDataSet& view = controller_->View();
    const int id = view.FieldIndex(QStringLiteral("Id"));
    const int type = view.FieldIndex(QStringLiteral("BlogListType"));
    TVeySelectedBlogListInfoArray blogs;
    // Account and group rows are passed over, and only the Id of each record is filled in.
    for (int row = 0; row < view.RecordCount(); ++row)
        if (IsBlogType(view.ValueAt(row, type).toInt())) {
            TVeySelectedBlogListInfoRec blog;
            blog.Id = view.ValueAt(row, id).toInt();
            blogs.append(blog);
        }
    controller_->SetSelection(blogs, 0);
    ReportChecked();
}

void TframSelectBlogListTree::SetStorageKind(int kind) {
    // Clamped before it is stored, so 9 is kept as 3. The new field reaches the column only
    // through Bind.
    storageKind_ = std::clamp(kind, 0, 3);
    storageField_ = StorageNameField(storageKind_);
    Bind();
}

void TframSelectBlogListTree::ClearSelection() {
    // Unlike CheckAll(false), this does not report the new count to the owner.
    if (controller_)
        controller_->ClearSelection(0);
}

int TframSelectBlogListTree::CountChecked() const {
    return controller_ ? controller_->CountSelectedBlogs(0) : 0;
}

void TframSelectBlogListTree::ApplyVisibleBlogs(const TJovIntArray& ids, bool on) {
    if (!TakeController()) {
        UpdatePanel();
        return;
    }
    BeginUpdate();
    // The ids matter only when the profile is switched on; with on false they are ignored.
    if (on)
        controller_->ApplyProfile(ids, true);
    else
        controller_->ShowProfileOnly(false);
    EndUpdate();
    if (options_.ExpandOnRefresh)
        FullExpand();
    UpdatePanel();
}

void TframSelectBlogListTree::Reload() {
    if (!TakeController()) {
        UpdatePanel();
        return;
    }
    BeginUpdate();
    controller_->Reload();
    // The filter is set again after the load, inside the same update block, so the tree does not
    // show the rows in between. The expansion that follows does not depend on ExpandOnRefresh.
    if (listKind_ >= 0)
        controller_->ApplyViewFilter(ViewKindOf(static_cast<uint8_t>(listKind_)));
    EndUpdate();
    FullExpand();
    UpdatePanel();
}

void TframSelectBlogListTree::BeginUpdate() {
    // Each call needs its EndUpdate, so methods here make their early returns before it.
    tree_->BeginUpdate();
}

void TframSelectBlogListTree::EndUpdate() {
    tree_->EndUpdate();
}

void TframSelectBlogListTree::FullExpand() {
    tree_->expandAll();
}

void TframSelectBlogListTree::FullCollapse() {
    tree_->collapseAll();
}

int TframSelectBlogListTree::GetBlogCount() const {
    if (!controller_)
        return 0;
    TClientDataSet& view = controller_->View();
    const int type = view.FieldIndex(QStringLiteral("BlogListType"));
    int count = 0;
    // Counts the rows in the controller's view, not the ticked ones.
    for (int row = 0; row < view.RecordCount(); ++row)
        count += IsBlogType(view.ValueAt(row, type).toInt()) ? 1 : 0;
    return count;
}

bool TframSelectBlogListTree::FindBlog(const TVeyFocusedBlogList& blog, bool focus) {
    if (!controller_)
        return false;
    TClientDataSet& view = controller_->View();
    const int id = view.FieldIndex(QStringLiteral("Id"));
    for (int row = 0; row < view.RecordCount(); ++row) {
        // Only the Id is compared; the other fields of the record play no part. The current record
        // moves only when focus is set, so the method can also serve as a plain test.
        if (view.ValueAt(row, id).toInt() != blog.Id)
            continue;
        if (focus)
            view.GotoBookmark(view.BookmarkAt(row));
        return true;
    }
    return false;
}

int32_t TframSelectBlogListTree::KeyAt(int offset) const {
    if (!controller_ || controller_->View().IsEmpty())
        return 0;
    TClientDataSet& view = controller_->View();
    // RecNo counts from 1 and ValueAt from 0. At record 3 an offset of 1 gives 3 - 1 + 1 = 3, the
    // fourth record; with just three records that is out of range and the result is 0. The
    // neighbour is the next record in view order, which need not be a sibling in the tree.
    const int row = view.RecNo() - 1 + offset;
    if (row < 0 || row >= view.RecordCount())
        return 0;
    return view.ValueAt(row, view.FieldIndex(QStringLiteral("Id"))).toInt();
}

int32_t TframSelectBlogListTree::GetNextKey() const {
    return KeyAt(1);
}

int32_t TframSelectBlogListTree::GetPreviousKey() const {
    return KeyAt(-1);
}

void TframSelectBlogListTree::ReportChecked() {
    // Called after the changes to the check marks that should reach the owner; the count is
    // fetched afresh and only when somebody listens.
    if (OnCheckedCountChanged)
        OnCheckedCountChanged(CountChecked());
}

void TframSelectBlogListTree::UpdatePanel() {
    bool hasAccount = false;
    // May create and bind the controller, so a frame made before its module gets its tree the next
    // time this runs. The loop ends at the first account row, as one is enough to show the tree.
    if (TakeController()) {
        TClientDataSet& view = controller_->View();
        const int type = view.FieldIndex(QStringLiteral("BlogListType"));
        for (int row = 0; row < view.RecordCount() && !hasAccount; ++row)
            hasAccount = IsAccountType(view.ValueAt(row, type).toInt());
    }
    // Also takes back the sign-up text that FilterByAccount may have set.
    SetPanelKind(0);
    tree_->setVisible(hasAccount);
    panel_->setVisible(!hasAccount);
}

// 0 set up a web diary, 1 sign up a new one.
void TframSelectBlogListTree::SetPanelKind(uint8_t kind) {
    panelKind_ = kind;
    // Any kind other than 1 gives the set-up texts, but the number itself is kept and passed to
    // OnSetupWebDiary.
    panelText_->setText(kind == 1 ? QStringLiteral("Sign up new web diary.")
                                  : QStringLiteral("Set up Web Diary."));
    setup_->setText(kind == 1 ? QStringLiteral("&Sign Up") : QStringLiteral("&Setup"));
}

void TframSelectBlogListTree::SetScheduleAsker(TScheduleAsker asker) {
    // Applies to all frames, not just one. An empty asker brings the built-in dialog back.
    ScheduleAsker() = std::move(asker);
}

void TframSelectBlogListTree::SetScheduleColumnsVisible(bool visible) {
    // The flag also decides what a double click does, so showing the column turns that gesture on.
    scheduleVisible_ = visible;
    tree_->setColumnHidden(kScheduleColumn, !visible);
    scheduleBar_->setVisible(visible);
}

void TframSelectBlogListTree::SetStorageAsker(TStorageAsker asker) {
    // There is no built-in dialog to fall back on: with an empty asker, AssignStorage only shows a
    // message.
    StorageAsker() = std::move(asker);
}

void TframSelectBlogListTree::SetStorageColumnsVisible(bool visible) {
    storageVisible_ = visible;
    tree_->setColumnHidden(kStorageColumn, !visible);
    storageBar_->setVisible(visible);
}

void TframSelectBlogListTree::AssignStorage() {
    if (!controller_ || !controller_->IsFocusedBlog())
        return;
    if (!StorageAsker()) {
        ShowInfoMessage(QStringLiteral("No online storage can be chosen here."), this);
        return;
    }
    TVeyFocusedBlogList blog;
    GetFocusedBlog(blog);
    const int kind = std::clamp(storageKind_, 0, 3);
    TVeySelectedAlbumRec album;
    // The present storage is read first, so the asker can start from it. It is written back only
    // when the asker returns true.
    controller_->GetFocusedStorage(kind, album);
    if (!StorageAsker()(this, blog, storageKind_, album))
        return;
    controller_->SetFocusedStorage(kind, album);
}

void TframSelectBlogListTree::RemoveStorage() {
    if (controller_ && controller_->IsFocusedBlog())
        controller_->ClearFocusedStorage(std::clamp(storageKind_, 0, 3));
}

void TframSelectBlogListTree::SaveSavePoint() {
    if (controller_)
        controller_->SaveSavePoint();
}

void TframSelectBlogListTree::RestoreSavePoint() {
    if (!controller_)
        return;
    // The restore runs as one update of the tree. Neither the checked count nor the panel is
    // refreshed here.
    BeginUpdate();
    controller_->RestoreSavePoint();
    EndUpdate();
}

bool TframSelectBlogListTree::SaveStorages(QString& error) {
    error.clear();
    // False with an empty error means there is no controller; when a save fails, the text is the
    // controller's last error.
    if (!controller_)
        return false;
    const bool stored = controller_->SaveAllStorages();
    if (!stored)
        error = controller_->LastError();
    return stored;
}

void TframSelectBlogListTree::FilterByAccount(int32_t accountId) {
    if (!controller_)
        return;
    BeginUpdate();
    controller_->ShowAccountChildren(accountId, false);
    EndUpdate();
    FullExpand();
    // The panel is set directly and not through UpdatePanel, which looks for account rows and
    // would go back to kind 0. Here an account without rows offers sign-up. The account id is not
    // stored, so a later Reload does not apply it again.
    const bool empty = controller_->View().IsEmpty();
    SetPanelKind(empty ? 1 : 0);
    tree_->setVisible(!empty);
    panel_->setVisible(empty);
}

void TframSelectBlogListTree::SetScheduleTime() {
    if (!controller_)
        return;
    // A focused blog is scheduled by itself, even if others are ticked; the ticked ones count only
    // when the focus is elsewhere.
    if (!controller_->IsFocusedBlog()) {
        SetScheduleTimeOfChecked();
        return;
    }
    // The dialog opens with the blog's own time. The update block starts after it closes, so the
    // tree is not held back while the user decides.
    TDateTime time = controller_->GetFocusedScheduleTime();
    int interval = 0;
    int mode = 0;
    if (!AskScheduleTime(this, time, interval, mode))
        return;
    BeginUpdate();
    controller_->ApplyScheduleTime(mode, interval, time);
    EndUpdate();
}

// With an account or group row focused the time goes to the ticked blogs.
void TframSelectBlogListTree::SetScheduleTimeOfChecked() {
    if (CountChecked() == 0) {
        ShowInfoMessage(QStringLiteral("Please select or tick a web diary to set its time to "
                                       "publish."),
                        this);
        return;
    }
    // Several blogs may be ticked, so the dialog starts without a time and not with that of one of
    // them.
    TDateTime time = NoDateTime;
    int interval = 0;
    int mode = 0;
    if (!AskScheduleTime(this, time, interval, mode))
        return;
    BeginUpdate();
    // Mode 0 gives the ticked blogs the one time. The other modes need the interval and go through
    // the same call as for a focused blog.
    if (mode == 0)
        controller_->ApplyScheduleTimeToSelected(0, time);
    else
        controller_->ApplyScheduleTime(mode, interval, time);
    EndUpdate();
}

void TframSelectBlogListTree::ClearScheduleTime() {
    // Works on the focused blog alone: on an account or group row nothing happens, and ticked
    // blogs keep their times, unlike in SetScheduleTime.
    if (!controller_ || !controller_->IsFocusedBlog())
        return;
    if (!controller_->HasFocusedScheduleTime()) {
        ShowInfoMessage(QStringLiteral("Schedule for this blog has already been cancelled."), this);
        return;
    }
    controller_->ClearFocusedScheduleTime();
}

void TframSelectBlogListTree::CheckAll(int kind) {
    if (!controller_)
        return;
    BeginUpdate();
    // The kind goes to the controller as it is, which does the choosing; the view's rows are not
    // walked and a hidden tree does not stop it, as it would in CheckAll(bool).
    controller_->SetAllBlogsSelection(true, kind);
    EndUpdate();
    ReportChecked();
}

void TframSelectBlogListTree::UncheckAll(int kind) {
    if (!controller_)
        return;
    BeginUpdate();
    controller_->SetAllBlogsSelection(false, kind);
    EndUpdate();
    ReportChecked();
}

bool TframSelectBlogListTree::IsPublishableBlog(int32_t id) const {
    if (!controller_)
        return false;
    TVeySelectedBlogListInfoRec rec;
    controller_->GetBlogRec(id, rec);
    // The Id test catches a lookup that did not fill in the wanted record. The type range includes
    // both ends: 10 and 13 pass, 9 and 14 do not.
    return rec.Id == id && rec.BlogListType >= 10 && rec.BlogListType <= 13;
}

void TframSelectBlogListTree::GetBlogName(int32_t id, QString& name) const {
    // Cleared first, so without a controller the caller gets an empty name and not the text it
    // passed in.
    name.clear();
    if (controller_)
        controller_->GetNodeNameById(id, name);
}

void TframSelectBlogListTree::GetBlogInfo(int32_t id, TVeySelectedBlogListInfoRec& info) const {
    // Reset for the same reason: no old field values of the caller's survive when there is no
    // controller.
    info = {};
    if (controller_)
        controller_->GetBlogRec(id, info);
}

/*
 * Shows blog comments in a tree, a post list, a comment grid and an HTML pane, all fed by one
 * TdmBlogCommentBrowser module. The module's data sets hold the cursors: a selection in a view
 * moves the matching cursor, then reloads what hangs below it, from tree to posts to comments to
 * page. While the form itself fills or moves the views, loading_ keeps their signals from starting
 * further loads. viewMode_ selects between a page with all comments (0) and the grid with a page
 * for the focused one (1).
 */
#include "KibFormBlogCommentBrowser.h"

#include "CoreLog.h"
#include "DataSetModel.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataBlogCommentBrowser.h"
#include "KibDataImages.h"
#include "KibLibraryGetters.h"
#include "KibTreeNodes.h"
#include "VeyHTMLBrowserIntf.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <mutex>

namespace {

// Guards paneFactory, which SetPaneFactory can replace while MakePane reads it.
std::mutex factoryMutex;
TfrmBlogCommentBrowser::TPaneFactory paneFactory;

// The factory is copied under the lock but called after its release. The mutex is not recursive,
// so a factory that called SetPaneFactory under the lock would block itself.
IPtr<IVeyHTMLBrowser> MakePane() {
    TfrmBlogCommentBrowser::TPaneFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = paneFactory;
    }
    // An installed factory has the last word: if it returns an empty pointer, the normal browser
    // is not tried.
    if (factory)
        return factory();
    IPtr<IVeyHTMLBrowser> browser;
    // A failure here costs only the page. It is logged and an empty pointer returned, and the form
    // tests browser_ before each use.
    try {
        GetHTMLBrowser(browser);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "No browser pane for the comment browser:" << e.what();
    }
    return browser;
}

// Re-attaches a handler on every path out of a load.
class TDetached {
public:
    // Restores the value found on entry, not plain false. If an outer load has already set the
    // flag, an inner guard therefore leaves it set when it ends.
    explicit TDetached(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~TDetached() { flag_ = was_; }
    TDetached(const TDetached&) = delete;
    TDetached& operator=(const TDetached&) = delete;

private:
    bool& flag_;
    bool was_;
};

QTableView* FlatList(QWidget* parent, const char* name) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    return view;
}

// The comment grid: the read state as its picture, not as a check box.
class TCommentListModel final : public TDataSetModel {
public:
    using TDataSetModel::TDataSetModel;

    // Column 0 answers the decoration role only, so neither the field's text nor a check box is
    // drawn there. The read state itself is fetched from the base model: picture 6 stands for read
    // and 7 for unread.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() != 0)
            return TDataSetModel::data(index, role);
        if (role != Qt::DecorationRole)
            return {};
        const bool read = TDataSetModel::data(index, Qt::EditRole).toBool();
        // Without the image module, or with an empty picture below, the cell stays blank.
        if (!dmImages())
            return {};
        const QImage image = dmImages()->cximgl12x12.Image(read ? 6 : 7);
        return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
    }
    // With the checkable flag removed, a click on the picture cannot toggle the read state.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return TDataSetModel::flags(index) & ~Qt::ItemIsUserCheckable;
    }
};

// Tree rows with commented posts stand out in bold.
class TRowsWithPostsBold final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Column 2 of the tree model is PostCount; it is hidden in the view but still readable through
    // the model. A count of 3 makes the row bold, while 0 or no value leaves it normal.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.sibling(index.row(), 2).data(Qt::EditRole).toInt() != 0)
            option->font.setBold(true);
    }
};

}  // namespace

// Returns the previous factory so that the caller can put it back later. A form makes its pane
// once, in the constructor, so a change affects only forms created afterwards.
TfrmBlogCommentBrowser::TPaneFactory TfrmBlogCommentBrowser::SetPaneFactory(TPaneFactory factory) {
    std::lock_guard lock(factoryMutex);
    return std::exchange(paneFactory, std::move(factory));
}

// The form owns the module, whether it was passed in or created here for a null argument.
TfrmBlogCommentBrowser::TfrmBlogCommentBrowser(QWidget* owner,
                                               std::unique_ptr<TdmBlogCommentBrowser> module)
    : module_(module ? std::move(module) : std::make_unique<TdmBlogCommentBrowser>()) {
    // Setting the parent together with the Window flag keeps this a window of its own; a plain
    // child would be drawn inside the owner.
    if (owner)
        setParent(owner, windowFlags() | Qt::Window);
    setObjectName(QStringLiteral("frmBlogCommentBrowser"));
    setWindowTitle(QStringLiteral("Post Comment Browser"));
    resize(1000, 640);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* ribbon = new QToolBar(this);
    ribbon->setObjectName(QStringLiteral("dxribBlogCommentBrowser"));
    ribbon->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto group = [ribbon](const QString& caption) {
        auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(caption), ribbon);
        ribbon->addSeparator();
        ribbon->addWidget(label);
    };
    // The pointer is taken by reference, so the same helper fills the form's members and the local
    // actions below.
    auto action = [this, ribbon](QAction*& field, const char* name, const QString& caption) {
        field = ribbon->addAction(caption);
        field->setObjectName(QString::fromLatin1(name));
    };
    QAction* previous = nullptr;
    QAction* next = nullptr;
    QAction* commentPrevious = nullptr;
    QAction* commentNext = nullptr;
    group(QStringLiteral("View Mode"));
    action(dxblbExpandedView, "dxblbExpandedView", QStringLiteral("Expanded"));
    action(dxblbListView, "dxblbListView", QStringLiteral("List"));
    group(QStringLiteral("Blog Navigation"));
    action(previous, "dxblbPrevious", QStringLiteral("Previous"));
    action(next, "dxblbNext", QStringLiteral("Next"));
    group(QStringLiteral("Comment Navigation"));
    action(commentPrevious, "dxblbCommentPrevious", QStringLiteral("Previous"));
    action(commentNext, "dxblbCommentNext", QStringLiteral("Next"));
    // An action group is exclusive by default, so checking one view mode unchecks the other.
    auto* modes = new QActionGroup(this);
    for (QAction* a : {dxblbExpandedView, dxblbListView}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    dxblbExpandedView->setChecked(true);
    layout->addWidget(ribbon);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLabel(QStringLiteral("<b>Post Comment</b>"), left));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("View:"), left));
    cxcbCommentFilter = new QComboBox(left);
    cxcbCommentFilter->setObjectName(QStringLiteral("cxcbCommentFilter"));
    cxcbCommentFilter->addItems({QStringLiteral("All"), QStringLiteral("Last Updated")});
    filterRow->addWidget(cxcbCommentFilter, 1);
    leftLayout->addLayout(filterRow);
    tree_ = new TJebDBTreeList(left);
    tree_->setObjectName(QStringLiteral("cxdbtlBlogListView"));
    // The order of these columns is relied on below: 1 and 2 are hidden, and the bold delegate
    // reads the count from 2.
    tree_->Bind(&module_->cdsAllComments, QStringLiteral("ID"), QStringLiteral("PID"),
                {QStringLiteral("NameWithCount"), QStringLiteral("TABLETYPE"),
                 QStringLiteral("PostCount")});
    // A PID of -1 marks a row of the top level.
    tree_->Model()->SetRootValue(-1);
    // Type 2 gets picture 21 and every other type 39; a row without a type has no picture.
    tree_->SetImages(
        [](const QVariant& type) {
            return type.isNull() ? QVariant() : TreeNodeIcon(type.toInt() == 2 ? 21 : 39);
        },
        QStringLiteral("TABLETYPE"));
    tree_->setColumnHidden(1, true);
    tree_->setColumnHidden(2, true);
    tree_->SetShowHeaders(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setItemDelegate(new TRowsWithPostsBold(tree_));
    leftLayout->addWidget(tree_, 2);
    leftLayout->addWidget(new QLabel(QStringLiteral("<b>Blog</b>"), left));
    posts_ = FlatList(left, "cxdbtlPostList");
    // The model has no Qt parent and belongs to the form, so the destructor has to detach the view
    // from it.
    postModel_ = std::make_unique<TDataSetModel>(module_->cdsPostList,
                                                 QStringList{QStringLiteral("TitleWithCount")});
    posts_->setModel(postModel_.get());
    posts_->horizontalHeader()->hide();
    leftLayout->addWidget(posts_, 3);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightSplitter_ = new QSplitter(Qt::Vertical, right);
    gridPane_ = new QWidget(rightSplitter_);
    auto* gridLayout = new QVBoxLayout(gridPane_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    grid_ = FlatList(gridPane_, "cxgdbbtvBlogComment");
    // The column numbers are used elsewhere: 0 is drawn as a picture by the model's data method,
    // and 1, the title, is the cell that FollowCommentCursor makes current.
    commentModel_ = std::make_unique<TCommentListModel>(
        module_->cdsCommentList,
        QStringList{QStringLiteral("IsRead"), QStringLiteral("Title"),
                    QStringLiteral("CommentDate"), QStringLiteral("Author")});
    commentModel_->SetCaptions(
        {QString(), QStringLiteral("Title"), QStringLiteral("Date"), QStringLiteral("Author")});
    grid_->setModel(commentModel_.get());
    grid_->setColumnWidth(0, 25);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridLayout->addWidget(grid_);
    auto* viewer = new QWidget(rightSplitter_);
    auto* viewerLayout = new QVBoxLayout(viewer);
    viewerLayout->setContentsMargins(0, 0, 0, 0);
    header_ = new QLabel(viewer);
    header_->setObjectName(QStringLiteral("lblViewerPaneHeader"));
    viewerLayout->addWidget(header_);
    pnWebBrowser = new QWidget(viewer);
    pnWebBrowser->setObjectName(QStringLiteral("pnWebBrowser"));
    auto* paneLayout = new QVBoxLayout(pnWebBrowser);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    viewerLayout->addWidget(pnWebBrowser, 1);
    rightLayout->addWidget(rightSplitter_);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("dxribsbStatus"));
    total_ = new QLabel(status);
    browserStatus_ = new QLabel(status);
    progress_ = new QProgressBar(status);
    progress_->setObjectName(QStringLiteral("dxbpiLoadProgress"));
    progress_->setMaximumWidth(160);
    progress_->hide();
    status->addWidget(total_);
    status->addWidget(progress_);
    status->addWidget(browserStatus_, 1);
    layout->addWidget(status);

    // The pane comes after its container and the status bar, since its callbacks write to the
    // progress bar and the status label.
    browser_ = MakePane();
    if (browser_) {
        // The bar shows only while a page loads: 60 displays it, 100 hides it again.
        browser_->SetOnProgress([this](int32_t& percent) {
            progress_->setValue(percent);
            progress_->setVisible(percent < 100);
        });
        browser_->SetOnStatusText([this](QString& text) { browserStatus_->setText(text); });
        uintptr_t handle = 0;
        browser_->ShowInContainer(pnWebBrowser, handle);
    }

    // The triggered signal follows a user's click but not setChecked, so SetViewMode can check
    // these actions without calling itself again.
    connect(dxblbExpandedView, &QAction::triggered, this, [this] { SetViewMode(0); });
    connect(dxblbListView, &QAction::triggered, this, [this] { SetViewMode(1); });
    connect(previous, &QAction::triggered, this, [this] { PreviousPost(); });
    connect(next, &QAction::triggered, this, [this] { NextPost(); });
    connect(commentPrevious, &QAction::triggered, this, [this] { PreviousComment(); });
    connect(commentNext, &QAction::triggered, this, [this] { NextComment(); });
    // Connected only now because this signal also fires for changes made by code. Filling the box
    // earlier would otherwise have run FilterChanged on a half-built form.
    connect(cxcbCommentFilter, &QComboBox::currentIndexChanged, this,
            [this](int index) { FilterChanged(index); });
    tree_->OnFocusedNodeChanged = [this] { TreeFocusChanged(); };
    // The selection models exist only since setModel, so these connections cannot be made earlier.
    // Both handlers skip changes made during a load, then move the data set's cursor before the
    // code that reads it runs.
    connect(posts_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (loading_ || !current.isValid())
                    return;
                module_->cdsPostList.GotoBookmark(postModel_->BookmarkOfRow(current.row()));
                PostFocusChanged();
            });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (loading_ || !current.isValid())
                    return;
                module_->cdsCommentList.GotoBookmark(commentModel_->BookmarkOfRow(current.row()));
                CommentFocusChanged();
            });

    // The rows come from the store; the module itself only recounts them.
    module_->LoadRows();
    // The order follows the dependence: the focused tree row decides the posts, the focused post
    // decides the comments, and the page is built from those.
    LoadTree();
    LoadPosts();
    LoadComments();
    SetViewMode(0);
}

// The views are child widgets and are destroyed only after the members, so they let go of the
// models and the module's data sets here. The flag goes up first, so that detaching does not start
// the focus handlers. The pane is released while its container and the labels its callbacks use
// still exist.
TfrmBlogCommentBrowser::~TfrmBlogCommentBrowser() {
    loading_ = true;
    tree_->Bind(nullptr, {}, {}, {});
    grid_->setModel(nullptr);
    posts_->setModel(nullptr);
    browser_.reset();
}

void TfrmBlogCommentBrowser::GetStorageName(QString& name) const {
    name = QStringLiteral("Blog Comment Browser");
}

// The guard spans the whole method, as reloading and moving the focus both change the tree's
// current row. Posts and comments are not refreshed by this; the caller loads them next.
void TfrmBlogCommentBrowser::LoadTree() {
    TDetached detached(loading_);
    module_->Reload();
    tree_->expandAll();
    module_->FocusFirstOfType();
}

// Puts both the cursor and the list on the first post. The guard keeps the list's signal quiet, so
// a caller must follow up with LoadComments. An empty list gets no current row.
void TfrmBlogCommentBrowser::LoadPosts() {
    TDetached detached(loading_);
    module_->LoadNodePosts();
    module_->FirstPost();
    if (!module_->cdsPostList.IsEmpty())
        posts_->setCurrentIndex(postModel_->index(0, 0));
}

// An empty post leaves the cursor and the grid alone but still updates the total, to "Total: 0".
void TfrmBlogCommentBrowser::LoadComments() {
    TDetached detached(loading_);
    const int count = module_->LoadPostComments();
    if (count > 0) {
        module_->FirstComment();
        FollowCommentCursor();
    }
    total_->setText(QStringLiteral("Total: %1").arg(count));
}

// Brings the grid to the row on which the data set's cursor already stands. A bookmark that is not
// in the grid gives a negative row and changes nothing.
void TfrmBlogCommentBrowser::FollowCommentCursor() {
    const int row = commentModel_->RowOfBookmark(module_->cdsCommentList.GetBookmark());
    if (row < 0)
        return;
    const QModelIndex index = commentModel_->index(row, 1);
    // The old value is kept because the flag may be set, as when LoadComments calls this, or
    // clear, as in NextComment. As the signal is muted, a caller that needs a new page must ask
    // for it.
    const bool was = loading_;
    loading_ = true;
    grid_->setCurrentIndex(index);
    grid_->selectRow(row);
    grid_->scrollTo(index);
    loading_ = was;
}

// Without a pane this is false and Result stays as it was, so callers can use it as a test for an
// answer from the page.
bool TfrmBlogCommentBrowser::Run(const QString& Script, QString& Result) {
    return browser_ && browser_->ExecScript(Script, Result);
}

void TfrmBlogCommentBrowser::LoadPage(const QString& Path) {
    if (browser_)
        browser_->LoadFromFile(Path);
}

// Changes the mode and also serves as a refresh: the loading methods call it with the mode already
// in force to rebuild the page.
void TfrmBlogCommentBrowser::SetViewMode(int Mode) {
    viewMode_ = Mode;
    QString result;
    if (Mode == 0) {
        const QString script = module_->GetShowCommentScript();
        if (!script.isEmpty())
            (void)Run(script, result);
    } else if (Run(module_->GetEmptyScript(), result)) {
        // The answer of the page's script names the comment to focus, so the grid continues from
        // there. This must happen before LoadPage below replaces that page. Without a pane the
        // cursor keeps its row.
        module_->FocusComment(result);
        FollowCommentCursor();
    }
    header_->setText(Mode == 0 ? QStringLiteral("Expanded View") : QStringLiteral("List View"));
    gridPane_->setVisible(Mode == 1);
    if (Mode == 1) {
        // Before the first layout the splitter may report a very small height, so at least 300 is
        // assumed. The grid gets a third and the page the rest: 300 splits into 100 and 200, and
        // 900 into 300 and 600.
        const int height = std::max(rightSplitter_->height(), 300);
        rightSplitter_->setSizes({height / 3, height - height / 3});
    }
    (Mode == 0 ? dxblbExpandedView : dxblbListView)->setChecked(true);
    LoadPage(Mode == 0 ? module_->BuildAllCommentsPage() : module_->BuildFocusedCommentPage());
}

// Reacts to a tree row chosen by the user, then refreshes everything below it. With an empty data
// set there is no row to read, so the method stops early.
void TfrmBlogCommentBrowser::TreeFocusChanged() {
    if (loading_)
        return;
    TClientDataSet& t = module_->cdsAllComments;
    if (t.IsEmpty())
        return;
    const int type = t.FieldByName(QStringLiteral("TABLETYPE")).AsInteger();
    const int32_t id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    // The guard lives only in this block: moving the tree from a group to its first row must not
    // call this method again. The loads that follow set guards of their own.
    if ((type == 2 || type == 4) && id > 0) {
        // A group shows the posts of its first row; the tree follows.
        TDetached detached(loading_);
        module_->FocusNode(id);
    }
    LoadPosts();
    LoadComments();
    SetViewMode(viewMode_);
}

// The handler has already moved the post cursor, so only the comments and the page need to follow;
// tree and list stay as they are.
void TfrmBlogCommentBrowser::PostFocusChanged() {
    LoadComments();
    SetViewMode(viewMode_);
}

// The expanded page already holds all comments, so a script in it is enough to show the new one.
// In list mode the page contains a single comment and is built anew. An empty script is not run.
void TfrmBlogCommentBrowser::CommentFocusChanged() {
    QString result;
    if (viewMode_ == 0) {
        const QString script = module_->GetShowCommentScript();
        if (!script.isEmpty())
            (void)Run(script, result);
    } else {
        LoadPage(module_->BuildFocusedCommentPage());
    }
}

// The filter must be set before Reload, which reads the rows again under it. Posts, comments and
// page then follow in the same order as after a tree change.
void TfrmBlogCommentBrowser::FilterChanged(int Index) {
    module_->SetFilter(Index);
    module_->Reload();
    LoadPosts();
    LoadComments();
    SetViewMode(viewMode_);
}

void TfrmBlogCommentBrowser::PreviousPost() {
    if (module_->PriorPost(false))
        return;
    // Making the row current is enough: the list's handler reloads the comments and the page. If
    // the bookmark has no row, the index is invalid and the handler ignores it.
    posts_->setCurrentIndex(
        postModel_->index(postModel_->RowOfBookmark(module_->cdsPostList.GetBookmark()), 0));
}

void TfrmBlogCommentBrowser::NextPost() {
    if (module_->NextPost(false))
        return;
    // As in PreviousPost, the list's own signal does the loading, so nothing is reloaded here.
    posts_->setCurrentIndex(
        postModel_->index(postModel_->RowOfBookmark(module_->cdsPostList.GetBookmark()), 0));
}

// In the expanded view the page itself steps to the previous comment, and the hidden grid is not
// moved. In list mode the cursor moves first and the grid follows.
void TfrmBlogCommentBrowser::PreviousComment() {
    QString result;
    if (viewMode_ == 0) {
        (void)Run(module_->GetPreviousScript(), result);
        return;
    }
    (void)module_->PriorComment(false);
    FollowCommentCursor();
    // Called explicitly because FollowCommentCursor mutes the grid's signal, so the page would
    // otherwise keep showing the old comment.
    CommentFocusChanged();
}

// The counterpart of PreviousComment: a script for the expanded page; cursor, grid and page in
// that order for the list.
void TfrmBlogCommentBrowser::NextComment() {
    QString result;
    if (viewMode_ == 0) {
        (void)Run(module_->GetNextScript(), result);
        return;
    }
    (void)module_->NextComment(false);
    FollowCommentCursor();
    CommentFocusChanged();
}

/*
 * Shows one list at a time (articles, posts, pages, comments or outbox jobs) and answers questions
 * about its rows and selection. ShowView is the way in: it records the request in active_,
 * detaches the grids, and a branch then loads a data set, binds it to a grid and sets
 * displayKind_. The later queries read the page in front and displayKind_ to decide which field
 * holds which id. Row changes come back through RowsChanged, which reports the count and refreshes
 * the commands. The two article grids share one data set, so at most one of them should be bound,
 * and the order detach, load, bind, hint matters.
 */
#include "KibFrameMyArticle.h"
#include "KibFrameMyArticle_p.h"

#include "CoreLog.h"
#include "DataSetModel.h"
#include "DataSetTreeModel.h"
#include "JebLibUIcxGrid.h"
#include "JovDragObjects.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "JovTagDragObjects.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataArticleMonthView.h"
#include "KibDataArticleStatusView.h"
#include "KibDataArticleTag.h"
#include "KibDataBlogPost.h"
#include "KibDataBloggingDB.h"
#include "KibDataMyArticle.h"
#include "KibDataSupport.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDlgDeleteArticleConfirmation.h"
#include "KibDlgDeleteBlogConfirmation.h"
#include "KibFrameDataFilterPanel.h"
#include "KibFramePostComment.h"
#include "KibLibDlg.h"
#include "KibPublishRecords.h"
#include "KibWaitCursor.h"
#include "MessageWindow.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These names are both the widgets' object names and the keys of views_: the code goes from a
// shown widget back to its record with View(objectName()). DecorateColumns compares against the
// summary grid's name as a literal, so a rename has to be made there too.
const QString kDateView = QStringLiteral("cxgdbbtblArticleDateView");
const QString kCollectionView = QStringLiteral("cxgdbbtblArticleDateCollectionView");
const QString kPostView = QStringLiteral("cxgdbbtblArticleBlogPost");
const QString kSummaryView = QStringLiteral("cxgdbbtblArticleBlogSummary");
const QString kStatusRoot = QStringLiteral("cxgdbbtvArticleStatusRootView");
const QString kCategoryRoot = QStringLiteral("cxgdbtvArticleCategoryRootView");
const QString kTagRoot = QStringLiteral("cxgdbtvArticleTagRootView");
const QString kMonthRoot = QStringLiteral("cxgdbtvMonthViewRoot");

// "MyArticlesGrid.ini" among the program's settings files.
constexpr int kMyArticlesGridFile = 8;

const QString kShare = QStringLiteral("Share");
const QString kShareHint = QStringLiteral("Share A Pennolo Entry");

bool OneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Sub kind 14 is left out because it counts as an account below. Both tests hold for view kind 3
// only; the tag view gives 14 and 15 a meaning of its own.
bool IsBlogSubKind(int subKind) {
    return (subKind >= 10 && subKind <= 13) || subKind == 15;
}

bool IsAccountSubKind(int subKind) {
    return (subKind >= 6 && subKind <= 9) || subKind == 14;
}

// Tag subkinds that are article states.
int StatusOfTagSubKind(int subKind) {
    // Sub kind 2 becomes state 3, and 9 becomes state 1. The 0 for everything else means "an
    // ordinary tag list": callers test the result directly in an if, so no state may be numbered
    // 0.
    switch (subKind) {
        case 2:
            return 3;
        case 3:
            return 4;
        case 4:
            return 5;
        case 5:
            return 6;
        case 6:
            return 7;
        case 9:
            return 1;
        default:
            return 0;
    }
}

// Painting and updates stay off while a view is switched; the last step
// runs on every exit.
class TViewSwitch {
public:
    TViewSwitch(QWidget& frame, std::function<void()> last)
        : frame_(frame), last_(std::move(last)) {
        frame_.setUpdatesEnabled(false);
    }
    // Painting comes back before last_ runs. The callable must not let an exception out, since
    // destructors are noexcept by default and the program would end. The flag is not counted, so a
    // nested bracket would turn painting on before the outer one is done.
    ~TViewSwitch() {
        frame_.setUpdatesEnabled(true);
        if (last_)
            last_();
    }
    TViewSwitch(const TViewSwitch&) = delete;
    TViewSwitch& operator=(const TViewSwitch&) = delete;

private:
    QWidget& frame_;
    std::function<void()> last_;
};

// Cells whose grids showed pictures: the publish state as its text, the
// other picture columns empty; dates of calculated fields as dates.
class TCellTexts final : public QStyledItemDelegate {
public:
    // Bind also uses this class as a marker: it finds the narrow picture columns by looking for
    // this delegate, then leaves out the state and date columns by field name.
    enum class TKind { Publish, Picture, Date };
    TCellTexts(TKind kind, QObject* parent) : QStyledItemDelegate(parent), kind_(kind) {}

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        switch (kind_) {
            case TKind::Publish:
                return PublishText(value.toInt());
            case TKind::Picture:
                return QString();
            case TKind::Date:
                if (value.isNull())
                    return QString();
                // The field can arrive as a QDateTime or as a day count in a double; both end up
                // in the same short format.
                if (value.typeId() == QMetaType::QDateTime)
                    return locale.toString(value.toDateTime(), QLocale::ShortFormat);
                return locale.toString(QDateTimeFromDateTime(value.toDouble()),
                                       QLocale::ShortFormat);
        }
        return QString();
    }

    // State 0 and unknown numbers give an empty cell. The texts are looked up through
    // TframMyArticle::tr, so they belong to the pane's translation context although the delegate
    // is a class of its own.
    static QString PublishText(int status) {
        switch (status) {
            case 1:
                return TframMyArticle::tr("Publishing...");
            case 2:
                return TframMyArticle::tr("Published");
            case 3:
                return TframMyArticle::tr("Error");
            case 4:
                return TframMyArticle::tr("Not Sync");
            default:
                return QString();
        }
    }

private:
    TKind kind_;
};

// A field's position in the list is taken as its column number, so the list must match the one the
// model is built from. "Id" is a picture in the summary grid alone, which is recognised by object
// name; the name therefore has to be set before this call. The view is made the parent of each
// delegate because setItemDelegateForColumn does not take ownership.
void DecorateColumns(QAbstractItemView& view, const QStringList& fields) {
    for (int column = 0; column < fields.size(); ++column) {
        const QString& field = fields[column];
        if (field == u"ProcessedPublishStatus")
            view.setItemDelegateForColumn(column,
                                          new TCellTexts(TCellTexts::TKind::Publish, &view));
        else if (field == u"ImageIndex" || field == u"BlogListType" || field == u"CategoryType" ||
                 field == u"TagType" || field == u"DraftIconIndex" || field == u"LockIconIndex" ||
                 (field == u"Id" && view.objectName() == u"cxgdbbtblArticleBlogSummary"))
            view.setItemDelegateForColumn(column,
                                          new TCellTexts(TCellTexts::TKind::Picture, &view));
        else if (field == u"PostDateTime")
            view.setItemDelegateForColumn(column, new TCellTexts(TCellTexts::TKind::Date, &view));
    }
}

}  // namespace

// The factory may arrive after the pane was built, and the job list is then made at once. If a job
// list already exists, the new factory is stored but does not replace it.
void TframMyArticle::SetOutboxFrameFactory(TOutboxFrameFactory Factory) {
    outboxFactory_ = std::move(Factory);
    MakeOutboxJobs();
}

TframMyArticle::TframMyArticle(QWidget* parent, const IKibPublishing* Publishing,
                               IKibEditorWindows* Windows)
    : QWidget(parent), publishing_(Publishing), editorWindows_(Windows) {
    setObjectName(QStringLiteral("framMyArticle"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    filter_ = new TframDataFilterPanel(this);
    filter_->setObjectName(QStringLiteral("framDataFilterPanel"));
    // The stored index is set before OnLayoutChanged is assigned. The handler calls ShowView,
    // which needs the pages, grids and actions that are created further down.
    filter_->SetLayoutIndex(TJovFileDataUtilsAppOptions().GetMyArticleDataFilter());
    filter_->OnLayoutChanged = [this](int index) {
        TJovFileDataUtilsAppOptions options;
        // Display kind 14 is the comment list, which keeps a range of its own; all other lists
        // share one stored range.
        if (displayKind_ == 14)
            (void)options.SetPostCommentDataFilter(uint16_t(index));
        else
            (void)options.SetMyArticleDataFilter(uint16_t(index));
        // ShowView takes the name by reference and overwrites active_, so it is given a copy
        // instead of references into the record it is about to replace.
        const TKibMyArticleActiveViewInfoRec view = active_;
        ShowView(view.ViewKind, view.Name, view.Date, view.SubKind, view.Id);
    };
    // Only the day hint of the month view (view kind 9, hint kind 10) is dealt with here. The
    // day's rows are selected again first, since the user may have changed the selection after the
    // hint appeared, and Browse runs only if at least one row was found.
    filter_->OnHintClosing = [this](bool& handled) {
        handled = false;
        if (active_.ViewKind != 9 || hintKind_ != 10)
            return;
        handled = true;
        if (FocusDate(focusedDate_) > 0)
            Browse(2);
    };
    filter_->OnCommentStatusChanged = [this](int status) { ShowCommentsWithStatus(status); };
    filter_->OnCommentStatusMenu = [this](const QPoint& point, uint16_t statuses) {
        if (OnFilterPanelNotify)
            OnFilterPanelNotify(point, statuses);
    };
    layout->addWidget(filter_);

    // The order of the addWidget calls fixes the page numbers used as literals in the rest of the
    // code: 0 the grids, 1 the page tree, 2 the comments, 3 the outbox. A new page has to go at
    // the end or those numbers shift.
    pageControl_ = new QStackedWidget(this);
    pageControl_->setObjectName(QStringLiteral("cxpcMyArticle"));
    layout->addWidget(pageControl_, 1);

    grid_ = new QStackedWidget(pageControl_);
    grid_->setObjectName(QStringLiteral("cxgArticleList"));
    pageControl_->addWidget(grid_);

    pages_ = new QTreeView(pageControl_);
    pages_->setObjectName(QStringLiteral("cxdbtlPages"));
    pages_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pages_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pages_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pageControl_->addWidget(pages_);

    comments_ = new TframPostComment(pageControl_);
    comments_->setObjectName(QStringLiteral("framPostComment"));
    comments_->OnCountChanged = [this](int) { RowsChanged(2); };
    comments_->OnContext = [this](uint8_t kind, bool authorSite) {
        if (OnCommentNotify)
            OnCommentNotify(kind, commentStatuses_, authorSite);
    };
    pageControl_->addWidget(comments_);

    // The job list of the outbox is its own frame, made by its owner.
    outbox_ = new QWidget(pageControl_);
    outbox_->setObjectName(QStringLiteral("framTaskManager"));
    pageControl_->addWidget(outbox_);
    MakeOutboxJobs();

    blogPost_ = std::make_unique<TdmBlogPost>();
    pagesModel_ = std::make_unique<TDataSetTreeModel>(
        blogPost_->cdsBlogPost, QStringLiteral("CVKDPP_ID"), QStringLiteral("CVKDPP_PID"),
        QStringList{QStringLiteral("CVKDAR_ARTICLE_TITLE"), QStringLiteral("PostDateTime"),
                    QStringLiteral("BlogName"), QStringLiteral("CVKDPP_ORDER")});
    // Posts are linked by CVKDPP_PID pointing at another post's CVKDPP_ID. A parent value of 0
    // stands for the top level.
    pagesModel_->SetRootValue(0);
    const QStringList treeCaptions = {tr("Title"), tr("Last Shared"), tr("Web Diary"),
                                      tr("Page Order")};
    for (int i = 0; i < treeCaptions.size(); ++i)
        pagesModel_->SetHeaderCaption(i, treeCaptions[i]);
    // The same fields in the same order as in pagesModel_ above, because the delegates are set by
    // position.
    DecorateColumns(*pages_,
                    {QStringLiteral("CVKDAR_ARTICLE_TITLE"), QStringLiteral("PostDateTime"),
                     QStringLiteral("BlogName"), QStringLiteral("CVKDPP_ORDER")});
    pages_->header()->setDefaultSectionSize(160);

    BuildGridViews();
    BuildActions();
    InstallGestures();

    // Each data module may be absent. Its controller then stays null, and the views that need it
    // show their grid without a model instead of failing.
    if (TdmArticleMonthViewMode* months = dmArticleMonthViewMode())
        months_ = months->SetFilter(QString())->CreateController();
    if (TdmMyArticle* blogs = dmMyArticle()) {
        blogList_ = blogs->CreateBlogListController();
        blogList_->ApplyViewFilter(4);
    }
    if (TdmArticleCategory* categories = dmArticleCategory()) {
        categories_ = categories->CreateController(true);
        categories_->SetTypeMask(1);
    }
    if (TdmArticleTag* tags = dmArticleTag()) {
        tags_ = tags->CreateController(true);
        tags_->SetShowAllTypes(false);
    }
    // These calls come last because they reach into the panel, the stacked pages and the action
    // map, which all have to exist by now.
    SetFilter(TFilter::Hidden, QString());
    SetPage(0);
    UpdateActions();
}

// The flag goes up first so that signals sent during teardown no longer reach RowsChanged. The
// grids and the tree let go of their models before the controllers are given back, because the
// models refer to the controllers' data sets. A controller is returned only if its data module
// still exists.
TframMyArticle::~TframMyArticle() {
    destroying_ = true;
    DetachAll();
    pages_->setModel(nullptr);
    pagesModel_.reset();
    if (months_ && dmArticleMonthViewMode())
        dmArticleMonthViewMode()->RemoveController(months_);
    if (blogList_ && dmMyArticle())
        dmMyArticle()->RemoveBlogListController(blogList_);
    if (categories_ && dmArticleCategory())
        dmArticleCategory()->RemoveController(categories_);
    if (tags_ && dmArticleTag())
        dmArticleTag()->RemoveController(tags_);
}

// Builds one grid per table entry and leaves it without a model; Bind connects it to data when a
// view needs it. The grids live as long as the pane, so object names, delegates and drag handlers
// are set up a single time.
void TframMyArticle::BuildGridViews() {
    const QStringList articleFields = {QStringLiteral("ProcessedPublishStatus"),
                                       QStringLiteral("CVKDAR_ARTICLE_TITLE"),
                                       QStringLiteral("ArticleDateTime"),
                                       QStringLiteral("LastModified"),
                                       QStringLiteral("CVKDAR_LAST_PUB_DATETIME"),
                                       QStringLiteral("DraftIconIndex"),
                                       QStringLiteral("LockIconIndex"),
                                       QStringLiteral("ArticlePreview")};
    const QStringList articleCaptions = {tr("Published"),     tr("Title"),       tr("Entry Date"),
                                         tr("Date Modified"), tr("Last Shared"), tr("Draft"),
                                         tr("Lock"),          tr("Preview")};
    // Fields and Captions pair up by position and need equal length. Key names the field that
    // identifies a row; it has to be in the data set but need not be a column, as with CVKDAR_ID
    // in the article grids.
    struct TDef {
        QString Name;
        QStringList Fields;
        QStringList Captions;
        QString Key;
    };
    const TDef defs[] = {
        {kDateView, articleFields, articleCaptions, QStringLiteral("CVKDAR_ID")},
        {kCollectionView, articleFields + QStringList{QStringLiteral("CollectionName")},
         articleCaptions + QStringList{tr("Collection")}, QStringLiteral("CVKDAR_ID")},
        {kPostView,
         {QStringLiteral("CVKDAR_ARTICLE_TITLE"), QStringLiteral("BlogName"),
          QStringLiteral("PostDateTime"), QStringLiteral("DraftIconIndex"),
          QStringLiteral("LockIconIndex")},
         {tr("Title"), tr("Web Diary"), tr("Last Shared"), tr("Draft"), tr("Lock")},
         QStringLiteral("CVKDPP_ID")},
        {kSummaryView,
         {QStringLiteral("Id"), QStringLiteral("BlogListType"), QStringLiteral("Name"),
          QStringLiteral("DisplayPostCount"), QStringLiteral("DisplayPageCount"),
          QStringLiteral("DisplayTaskCount")},
         {QString(), QString(), tr("Web Diary"), tr("Posts"), tr("Pages"), tr("Tasks")},
         QStringLiteral("Id")},
        {kStatusRoot, {QStringLiteral("StatusName")}, {tr("Status")}, QStringLiteral("StatusType")},
        {kCategoryRoot,
         {QStringLiteral("CategoryType"), QStringLiteral("CategoryName")},
         {tr("Type"), tr("Category")},
         QStringLiteral("Id")},
        {kTagRoot,
         {QStringLiteral("TagType"), QStringLiteral("TagName")},
         {tr("Type"), tr("Tag")},
         QStringLiteral("Id")},
        {kMonthRoot,
         {QStringLiteral("ImageIndex"), QStringLiteral("MonthName"),
          QStringLiteral("ArticleCount")},
         {QString(), tr("Month"), tr("Total Entry")},
         QStringLiteral("Month")},
    };
    for (const TDef& def : defs) {
        auto view = std::make_unique<TGridView>();
        auto* widget = new TKibDragGridView(grid_);
        view->Widget = widget;
        view->Widget->setObjectName(def.Name);
        view->Widget->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->Widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->Widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->Widget->verticalHeader()->hide();
        view->Widget->setWordWrap(false);
        view->Widget->verticalHeader()->setDefaultSectionSize(22);
        view->Widget->horizontalHeader()->setDefaultSectionSize(150);
        DecorateColumns(*view->Widget, def.Fields);
        view->Widget->horizontalHeader()->setStretchLastSection(true);
        view->Fields = def.Fields;
        view->Captions = def.Captions;
        view->Key = def.Key;
        grid_->addWidget(view->Widget);
        // Only the two article grids can be dragged from. The handler captures the name by value,
        // since the table it comes from ends with this method, and release() passes ownership of
        // the data to whoever asked for it.
        if (def.Name == kDateView || def.Name == kCollectionView) {
            widget->setDragEnabled(true);
            widget->setDragDropMode(QAbstractItemView::DragOnly);
            widget->DragData = [this, name = def.Name] { return DragData(name).release(); };
        }
        views_[def.Name] = std::move(view);
    }
}

// For names known to exist: at() throws std::out_of_range on an unknown one, while GridView below
// answers null.
TframMyArticle::TGridView& TframMyArticle::View(const QString& name) const {
    return *views_.at(name);
}

QTableView* TframMyArticle::GridView(const QString& name) const {
    const auto it = views_.find(name);
    return it == views_.end() ? nullptr : it->second->Widget;
}

// Connects a grid to a data set, or leaves it empty when dataSet is null. DataSet and Model are
// set and cleared together, so code that finds one may use the other. The widget drops the old
// model before that model is destroyed. Binding the same data set again does nothing while its
// model is alive, which keeps the selection and avoids connecting the signals twice.
void TframMyArticle::Bind(TGridView& view, TClientDataSet* dataSet) {
    if (view.DataSet == dataSet && view.Model)
        return;
    view.Widget->setModel(nullptr);
    view.Model.reset();
    view.DataSet = dataSet;
    if (!dataSet)
        return;
    view.Model = std::make_unique<TDataSetModel>(*dataSet, view.Fields);
    view.Model->SetCaptions(view.Captions);
    view.Widget->setModel(view.Model.get());
    QTableView* widget = view.Widget;
    // Only the grid in front may report rows. The page number alone would not be enough, because
    // all grids share page 0.
    const auto changed = [this, widget] {
        if (!destroying_ && pageControl_->currentIndex() == 0 && grid_->currentWidget() == widget)
            RowsChanged(0);
    };
    connect(view.Model.get(), &QAbstractItemModel::modelReset, this, changed);
    connect(view.Model.get(), &QAbstractItemModel::rowsInserted, this, changed);
    connect(view.Model.get(), &QAbstractItemModel::rowsRemoved, this, changed);
    // setModel gives the widget a new selection model, so this connection can be made only after
    // it and has to be made again for each new binding.
    connect(widget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateActions(); });
    // Columns hidden at creation: modification dates, draft and lock icons,
    // the preview unless it is asked for, the page count of the summary.
    const auto hide = [&](const QString& field, bool hidden) {
        const int column = view.Fields.indexOf(field);
        // Grids without the field are skipped, so one list of calls serves grids with different
        // columns.
        if (column >= 0)
            widget->setColumnHidden(column, hidden);
    };
    // Hiding and sizing follow setModel because the header has no sections before that, and calls
    // for missing sections are ignored.
    hide(QStringLiteral("LastModified"), true);
    hide(QStringLiteral("DraftIconIndex"), true);
    hide(QStringLiteral("LockIconIndex"), true);
    hide(QStringLiteral("ArticlePreview"), !previewShown_);
    hide(QStringLiteral("DisplayPageCount"), true);
    // The picture columns stay narrow, the title takes the room.
    for (int column = 0; column < view.Fields.size(); ++column)
        if (dynamic_cast<TCellTexts*>(widget->itemDelegateForColumn(column)) &&
            view.Fields[column] != u"ProcessedPublishStatus" &&
            view.Fields[column] != u"PostDateTime")
            widget->setColumnWidth(column, 28);
    if (const int column = view.Fields.indexOf(QStringLiteral("ProcessedPublishStatus"));
        column >= 0)
        widget->setColumnWidth(column, 90);
    // Which of the summary's two kind columns shows depends on displayKind_, so the blog view has
    // to set displayKind_ before it binds this grid.
    if (widget->objectName() == kSummaryView)
        SetSummaryColumns(displayKind_ == 16);
}

// Run at the start of each view switch, so that a grid about to be left does not follow the
// loading of a data set it shares with the next one. Clearing DataSet makes the next Bind build a
// fresh model. The page tree keeps its model; only the destructor takes that away.
void TframMyArticle::DetachAll() {
    for (auto& [name, view] : views_) {
        view->Widget->setModel(nullptr);
        view->Model.reset();
        view->DataSet = nullptr;
    }
}

void TframMyArticle::ShowGridView(TGridView& view) {
    grid_->setCurrentWidget(view.Widget);
}

int TframMyArticle::PageIndex() const {
    return pageControl_->currentIndex();
}

// Null while the tree, the comments or the outbox are in front. A grid returned here may still
// have no model, so callers test for both.
QTableView* TframMyArticle::ShownGridView() const {
    if (pageControl_->currentIndex() != 0)
        return nullptr;
    return qobject_cast<QTableView*>(grid_->currentWidget());
}

// The job list's owner may come after the pane (the network tasks start
// after the sign-in): the outbox page takes its grid when it is first there.
void TframMyArticle::MakeOutboxJobs() {
    // May be called at any time and as often as needed: it does nothing without a factory or once
    // the job list exists. The factory setter, the constructor and the outbox view all call it,
    // and whichever comes first with a factory present does the work.
    if (outboxJobs_ || !outboxFactory_)
        return;
    outboxJobs_ = outboxFactory_(outbox_);
    // The factory may return nothing, and a job list may lack a frame or a grid, so each part is
    // tested before it is used.
    if (QWidget* jobs = outboxJobs_ ? outboxJobs_->Frame() : nullptr) {
        auto* outboxLayout = new QVBoxLayout(outbox_);
        outboxLayout->setContentsMargins(0, 0, 0, 0);
        outboxLayout->addWidget(jobs);
        // The outbox's total is the rows of its job grid; its commands
        // follow the grid's rows and selection.
        outboxGrid_ = outboxJobs_->Grid();
        if (outboxGrid_) {
            // Key events go to the table itself but mouse events to its viewport, so the filter
            // has to sit on both.
            outboxGrid_->installEventFilter(this);
            outboxGrid_->viewport()->installEventFilter(this);
            // The user's column widths and order outlast the session.
            if (TJovFileStorage* files = JovFileStorage())
                outboxLayout_ = std::make_unique<TJebLibUIcxGrid>(
                    outboxGrid_, nullptr, QString(), files->GetFilePath(kMyArticlesGridFile),
                    TJebLibUIcxGrid::kStorageIni, 1, false);
        }
        // The signals are connected here and nowhere else, so the job list has to deliver its grid
        // with the model already set.
        if (QAbstractItemModel* rows = outboxGrid_ ? outboxGrid_->model() : nullptr) {
            const auto changed = [this] {
                RowsChanged(3);
                // RowsChanged returns early unless the outbox is in front; this call refreshes the
                // commands in the other case too.
                UpdateActions();
            };
            connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
            connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
            connect(rows, &QAbstractItemModel::modelReset, this, changed);
            connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
        }
        outboxJobs_->SetOnContextMenu([this](int x, int y) {
            if (OnTaskNotify)
                OnTaskNotify(x, y);
        });
        if (QItemSelectionModel* selection = outboxGrid_ ? outboxGrid_->selectionModel() : nullptr)
            connect(selection, &QItemSelectionModel::selectionChanged, this,
                    [this] { UpdateActions(); });
    }
}

void TframMyArticle::SetPage(int index) {
    pageControl_->setCurrentIndex(index);
}

int16_t TframMyArticle::Range() const {
    return int16_t(filter_->GetLayoutIndex());
}

// Prepares the panel for a view and puts the stored range into it. It has to run before the rows
// are loaded, because the loaders take Range() from the panel. Comments read a range of their own,
// the other lists the shared one. Hidden leaves the range index alone and only takes the strip
// away.
void TframMyArticle::SetFilter(TFilter kind, const QString& caption) {
    if (kind == TFilter::Hidden) {
        filter_->SetFilterBarVisible(false);
        filter_->UpdateHintArea(true);
        filter_->hide();
        return;
    }
    TJovFileDataUtilsAppOptions options;
    // Setting the stored range is no change of the user's.
    auto changed = std::move(filter_->OnLayoutChanged);
    // A moved-from std::function is in an unspecified state, so it is cleared by hand. If
    // SetLayoutIndex still found the handler, it could start ShowView again in the middle of a
    // switch.
    filter_->OnLayoutChanged = nullptr;
    filter_->SetLayoutIndex(kind == TFilter::Comment ? options.GetPostCommentDataFilter()
                                                     : options.GetMyArticleDataFilter());
    filter_->OnLayoutChanged = std::move(changed);
    filter_->SetFilterCaption(caption);
    filter_->SetFilterBarVisible(true);
    filter_->show();
}

// The first flag governs the outbox commands, the second those for blogs. ShowView turns both off
// at the start, so a branch only has to turn on what it needs. The names must be keys of actions_,
// or at() throws.
void TframMyArticle::SetCommandsShown(bool cancel, bool post) {
    for (const char* name : {"acCancelAllTask", "acCancelTask", "acCancelRunningTask"})
        actions_.at(QString::fromLatin1(name))->setVisible(cancel);
    for (const char* name : {"acDeleteBlog", "acBrowseBlog"})
        actions_.at(QString::fromLatin1(name))->setVisible(post);
}

// Numbers are positions in the summary's field list: 0 Id, 1 BlogListType, 3 DisplayPostCount, 4
// DisplayPageCount. Columns 0 and 1 take turns as the kind column, one for the accounts and one
// for the blogs of an account.
void TframMyArticle::SetSummaryColumns(bool account) {
    QTableView* widget = View(kSummaryView).Widget;
    QHeaderView* header = widget->horizontalHeader();
    // The shown kind column goes first.
    widget->setColumnHidden(0, account);
    widget->setColumnHidden(1, !account);
    widget->setColumnHidden(3, false);
    widget->setColumnHidden(4, true);
    // moveSection expects visual positions, and an earlier call may have moved the columns, so the
    // current place is asked for each time. After an account view the order is 1, 0, 2 and so on;
    // going back, column 0 is found at visual place 1 and moved to 0.
    if (account)
        header->moveSection(header->visualIndex(1), 0);
    else
        header->moveSection(header->visualIndex(0), 0);
}

// Hint kinds 1 to 3 speak of entries, 4 and 5 of posts, 6 of comments, and 10 of the entries of
// one day. For all but 10, total is the number without a range and is compared with GetCount(), so
// the rows must be loaded and bound before the call. With 40 entries of which 12 are shown, the
// hint offers all 40; with all 40 shown it stays empty.
void TframMyArticle::SetCountHint(int kind, int total, TDateTime date) {
    QString text;
    if (kind == 10) {
        // No entries, or no date, leaves the text empty, which also clears the hint of a
        // previously focused day.
        if (total > 0 && !IsNoDateTime(date))
            text = tr("%d entries found on %s, click here to edit these entries")
                       .replace(QStringLiteral("%d"), QString::number(total))
                       .replace(QStringLiteral("%s"),
                                QLocale().toString(QDateTimeFromDateTime(date).date(),
                                                   QLocale::ShortFormat));
    } else if (total > 0 && total != GetCount()) {
        const QString what = kind <= 3 ? tr("entries") : kind <= 5 ? tr("posts") : tr("comments");
        text = tr("Please click here to display all %d %s.")
                   .replace(QStringLiteral("%d"), QString::number(total))
                   .replace(QStringLiteral("%s"), what);
    }
    // The text is kept because AddArticleRow asks whether a hint is showing, and the kind because
    // the click handler decides by it.
    hintText_ = text;
    hintKind_ = kind;
    filter_->SetHintText(text);
    filter_->setProperty("Tag", kind);
    filter_->SetHintKind(false);
    // The strip disappears only when it has neither a bar nor a hint to show. The month view hides
    // the bar, so there the hint alone brings the strip back.
    if (!filter_->FilterBarVisible() && text.trimmed().isEmpty())
        filter_->hide();
    else
        filter_->show();
}

// Serves the state, category and tag lists, which differ only in loadKind and in what id and name
// stand for. If loading fails, the grid is still bound, since ShowView has detached it and it
// would otherwise be left without a model; the exception then goes on to the caller and the grid
// is not brought to the front.
void TframMyArticle::LoadArticles(uint8_t loadKind, int32_t id, const QString& name) {
    TGridView& view = View(kCollectionView);
    try {
        dmArticle()->LoadArticles(loadKind, id, Range(), name, NoDateTime);
    } catch (...) {
        Bind(view, &dmArticle()->cdsArticleClone);
        throw;
    }
    Bind(view, &dmArticle()->cdsArticleClone);
    ShowGridView(view);
}

// Switches the pane to another list. active_ is filled first because the branches take their
// arguments from it, and it is also what a range change uses to open the same view again. The
// commands are reset before the branch turns its own on. The bracket ends after FocusFirstRow, so
// the final UpdateActions sees the new selection, and it runs as well when a branch throws.
void TframMyArticle::ShowView(uint8_t ViewKind, const QString& Name, TDateTime Date,
                              int32_t SubKind, int32_t Id) {
    // The record's order is kind, id, sub kind, date, name, unlike the parameters. Id and SubKind
    // are both int32_t, so the compiler would not notice a swap.
    active_ = {ViewKind, Id, SubKind, Date, Name};
    TViewSwitch bracket(*this, [this, ViewKind, SubKind] {
        // Expanding waits for the end because the branch has to load the posts and give the tree
        // its model first.
        if (ViewKind == 3 && SubKind == 16)
            pages_->expandAll();
        UpdateActions();
    });
    DetachAll();
    SetCommandsShown(false, false);
    actions_.at(QStringLiteral("acShowHideBlogCalendar"))->setVisible(false);
    hintText_.clear();
    filter_->SetHintText(QString());
    switch (ViewKind) {
        case 0: {
            displayKind_ = 0;
            SetFilter(TFilter::Hidden, QString());
            SetPage(0);
            TGridView& view = View(kDateView);
            // No stored range applies to a single day: 0 goes where the helper above passes
            // Range(), and the date goes where it passes NoDateTime.
            dmArticle()->LoadArticles(0, 0, 0, QString(), Date);
            Bind(view, &dmArticle()->cdsArticleClone);
            ShowGridView(view);
            break;
        }
        case 3:
            ShowBlogView();
            break;
        case 5:
            ShowStatusView();
            break;
        case 6:
            ShowCategoryView();
            break;
        case 7:
            ShowTagView();
            break;
        case 9:
            ShowMonthView();
            break;
        default:
            break;
    }
    FocusFirstRow();
}

// The sub kind picks the list: 0 and 1 the summary of accounts, 2 the outbox, 6 to 9 and 14 the
// blogs of an account, 10 to 13 and 15 the posts of a blog, 16 its page tree, 17 to 20 its
// comments. In each branch displayKind_ is set before Bind or GetCount can read it.
void TframMyArticle::ShowBlogView() {
    const int subKind = active_.SubKind;
    const int32_t id = active_.Id;
    if (subKind == 0 || subKind == 1) {
        displayKind_ = 9;
        SetFilter(TFilter::Hidden, QString());
        SetCommandsShown(false, true);
        SetPage(0);
        TGridView& view = View(kSummaryView);
        // Sub kind 0 shows the same grid but binds nothing, so it stays empty.
        if (subKind == 1 && blogList_) {
            blogList_->ApplyViewFilter(4);
            blogList_->ShowProfileOnly(!checkedIds_.isEmpty());
            int32_t tasks = 0;
            // A failing outbox must not cost the user the whole summary: the error is logged and
            // the task count stays 0.
            try {
                tasks = Publishing().GetTaskCount();
            } catch (const std::exception& e) {
                qCDebug(lcCore) << "no outbox count:" << e.what();
            }
            blogList_->LoadAccountPostCounts(tasks);
            Bind(view, &blogList_->View());
        }
        SetSummaryColumns(false);
        ShowGridView(view);
        return;
    }
    if (subKind == 2) {
        MakeOutboxJobs();
        displayKind_ = 10;
        SetFilter(TFilter::Hidden, QString());
        SetCommandsShown(true, false);
        SetPage(3);
        return;
    }
    if (IsAccountSubKind(subKind)) {
        displayKind_ = 16;
        SetCommandsShown(false, true);
        SetFilter(TFilter::Hidden, QString());
        SetPage(0);
        TGridView& view = View(kSummaryView);
        if (blogList_) {
            blogList_->ShowAccountChildren(id, true);
            blogList_->LoadBlogPostCounts(id);
            Bind(view, &blogList_->View());
        }
        SetSummaryColumns(true);
        ShowGridView(view);
        return;
    }
    if (IsBlogSubKind(subKind)) {
        displayKind_ = 11;
        SetCommandsShown(false, true);
        SetFilter(TFilter::MyArticle, tr("Last Shared:"));
        SetPage(0);
        TGridView& view = View(kPostView);
        blogPost_->LoadForBlog(id, kBlogPostTypePosts, Range());
        Bind(view, &blogPost_->cdsBlogPost);
        ShowGridView(view);
        // Comes after Bind because the total of the blog is compared with the rows now in the
        // grid.
        SetCountHint(5, blogPost_->GetBlogPostCount(id), NoDateTime);
        return;
    }
    if (subKind == 16) {
        displayKind_ = 12;
        SetCommandsShown(false, true);
        SetFilter(TFilter::Hidden, QString());
        SetPage(1);
        // 7 is the panel's kRangeAll. The bar is hidden here, so no range is offered and pages of
        // any date belong in the tree.
        blogPost_->LoadForBlog(id, kBlogPostTypePages, 7);
        // The tree gets its model on the first visit and keeps it. The connections sit inside the
        // test because making them again on each visit would run the handlers several times per
        // signal.
        if (pages_->model() != pagesModel_.get()) {
            pages_->setModel(pagesModel_.get());
            connect(pagesModel_.get(), &QAbstractItemModel::modelReset, this,
                    [this] { RowsChanged(1); });
            connect(pages_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { UpdateActions(); });
        }
        return;
    }
    if (subKind >= 17 && subKind <= 20) {
        displayKind_ = 14;
        SetCommandsShown(false, true);
        SetFilter(TFilter::Comment, tr("Time of Comment:"));
        SetPage(2);
        // Sub kind 18 means status 2, 19 means 1 and 20 means 3. Sub kind 17 has no status of its
        // own and gets one below.
        int status = subKind == 18 ? 2 : subKind == 19 ? 1 : 3;
        if (subKind == 17) {
            uint16_t statuses = 0;
            for (int s = 1; s <= 3; ++s)
                if (dmMyArticle() && dmMyArticle()->GetCommentCount(id, s) > 0)
                    statuses |= uint16_t(1u << s);
            filter_->SetAvailableCommentStatuses(statuses);
            commentStatuses_ = statuses;
            // Status 2 is preferred if it has comments. Comments with statuses 1 and 3 give the
            // mask 2 + 8 = 10; bit 2 (value 4) is missing, so status 1 is chosen. An empty mask
            // ends at status 1 as well and shows an empty list.
            status = (statuses & (1u << 2)) ? 2 : 1;
        }
        ShowCommentsWithStatus(status);
    }
}

// The state comes from the status module's focus and not from active_, so that focus has to be set
// before view kind 5 is opened. State 0, or no module, shows the list of states instead of
// articles.
void TframMyArticle::ShowStatusView() {
    SetPage(0);
    const int status = dmArticleStatusView() ? dmArticleStatusView()->GetFocusedStatusType() : 0;
    if (status == 0) {
        displayKind_ = 5;
        SetFilter(TFilter::Hidden, QString());
        TGridView& view = View(kStatusRoot);
        if (dmArticleStatusView())
            Bind(view, &dmArticleStatusView()->cdsStatusSummaryView);
        ShowGridView(view);
        return;
    }
    displayKind_ = 4;
    shownStatus_ = status;
    SetFilter(TFilter::MyArticle, tr("Date Modified:"));
    LoadArticles(5, status, QString());
    SetCountHint(1, dmArticle()->CountArticles(status), NoDateTime);
}

// Ids -1 and -3 are headings and list categories; any other id lists the articles of that
// category. The count at the end asks for the same id and name as the load, but without a range,
// which is what lets the hint compare the two.
void TframMyArticle::ShowCategoryView() {
    SetPage(0);
    const int32_t id = active_.Id;
    if (id == -1 || id == -3) {
        displayKind_ = 3;
        SetFilter(TFilter::Hidden, QString());
        TGridView& view = View(kCategoryRoot);
        if (categories_) {
            // -1 lists the fixed groups, -3 the user's categories.
            categories_->SetTypeMask(id == -1 ? 9 : 7);
            Bind(view, &categories_->View());
        }
        ShowGridView(view);
        return;
    }
    displayKind_ = 2;
    SetFilter(TFilter::MyArticle, tr("Date Modified:"));
    LoadArticles(6, id, active_.Name);
    SetCountHint(2, dmArticle()->CountInCategory(id, active_.Name), NoDateTime);
}

// Sub kinds 0 and 14 list tags. Those that StatusOfTagSubKind knows are loaded as states with load
// kind 5, like the status view: sub kind 4 loads state 5 and sets displayKind_ 4. What remains is
// loaded by tag with load kind 7, the sub kind going in as the id.
void TframMyArticle::ShowTagView() {
    SetPage(0);
    const int subKind = active_.SubKind;
    if (subKind == 0 || subKind == 14) {
        displayKind_ = 7;
        SetFilter(TFilter::Hidden, QString());
        TGridView& view = View(kTagRoot);
        if (tags_) {
            tags_->SetTypeMask(subKind == 0 ? 49153 : 21117);
            Bind(view, &tags_->View());
        }
        ShowGridView(view);
        return;
    }
    SetFilter(TFilter::MyArticle, tr("Date:"));
    if (const int status = StatusOfTagSubKind(subKind)) {
        displayKind_ = 4;
        shownStatus_ = status;
        LoadArticles(5, status, QString());
        SetCountHint(1, dmArticle()->CountArticles(status), NoDateTime);
        return;
    }
    displayKind_ = 6;
    LoadArticles(7, subKind, active_.Name);
    SetCountHint(3, dmArticle()->CountWithTag(subKind == 12 ? QString() : active_.Name),
                 NoDateTime);
}

// Sub kind -1 lists the months; any other value, together with the id, picks the entries to load.
// They go into the collection grid because FocusDate looks for its day there. No count hint is set
// here, as the strip is hidden until FocusDate has something to say.
void TframMyArticle::ShowMonthView() {
    SetPage(0);
    SetFilter(TFilter::Hidden, QString());
    if (active_.SubKind == -1) {
        displayKind_ = 15;
        TGridView& view = View(kMonthRoot);
        if (months_)
            Bind(view, &months_->View());
        ShowGridView(view);
        return;
    }
    displayKind_ = 1;
    TGridView& view = View(kCollectionView);
    dmArticle()->LoadMonthArticles(active_.SubKind, active_.Id);
    Bind(view, &dmArticle()->cdsArticleClone);
    ShowGridView(view);
}

// Does nothing on the tree, comment and outbox pages, which have no shown grid. An empty list ends
// up with no selection.
void TframMyArticle::FocusFirstRow() {
    QTableView* view = ShownGridView();
    if (!view || !view->model())
        return;
    view->clearSelection();
    if (view->model()->rowCount() == 0)
        return;
    SelectOnlyRow(*view, 0);
}

// Used when a comment view opens and when the user picks another status in the panel. The comments
// are loaded before the hint is set, because on this page GetCount() returns their record count.
void TframMyArticle::ShowCommentsWithStatus(int Status) {
    filter_->SelectCommentStatus(Status);
    comments_->LoadComments(active_.Id, uint8_t(Status), Range());
    SetCountHint(6, comments_->GetCommentCount(active_.Id, uint8_t(Status)), NoDateTime);
}

// Refreshes the hint after a row was added or removed, without loading the list again. It works
// from active_ alone. Status matters for comment views of sub kind 17 only, so the article methods
// pass 0. Sub kinds that match no case keep the hint they have.
void TframMyArticle::UpdateCountHint(int Status) {
    const int subKind = active_.SubKind;
    switch (active_.ViewKind) {
        case 3:
            if (IsAccountSubKind(subKind))
                SetCountHint(4, blogPost_->GetAccountPostCount(active_.Id), NoDateTime);
            else if (IsBlogSubKind(subKind))
                SetCountHint(5, blogPost_->GetBlogPostCount(active_.Id), NoDateTime);
            else if (subKind == 17 && dmMyArticle())
                SetCountHint(6, dmMyArticle()->GetCommentCount(active_.Id, Status), NoDateTime);
            break;
        case 5:
            if (dmArticleStatusView())
                SetCountHint(
                    1, dmArticle()->CountArticles(dmArticleStatusView()->GetFocusedStatusType()),
                    NoDateTime);
            break;
        case 6:
            SetCountHint(2, dmArticle()->CountInCategory(active_.Id, active_.Name), NoDateTime);
            break;
        case 7:
            if (const int status = StatusOfTagSubKind(subKind))
                SetCountHint(1, dmArticle()->CountArticles(status), NoDateTime);
            else if (subKind == 15)
                SetCountHint(3, dmArticle()->CountWithTag(active_.Name), NoDateTime);
            break;
        default:
            break;
    }
}

// Selection and counts

QList<int> TframMyArticle::SelectedRows() const {
    QList<int> rows;
    if (pageControl_->currentIndex() == 0) {
        if (QTableView* view = ShownGridView(); view && view->selectionModel())
            for (const QModelIndex& index : view->selectionModel()->selectedRows())
                rows.append(index.row());
    } else if (pageControl_->currentIndex() == 1 && pages_->selectionModel()) {
        for (const QModelIndex& index : pages_->selectionModel()->selectedRows()) {
            // The tree's indexes are nested, so a selected page is traced through its bookmark to
            // its record number. A bookmark that is no longer in the data set gives a negative
            // number and is skipped.
            const int row = blogPost_->cdsBlogPost.RowOfBookmark(pagesModel_->BookmarkOf(index));
            if (row >= 0)
                rows.append(row);
        }
    }
    // Qt returns the selection in no promised order. Sorting gives "the i-th selected row" one
    // meaning across the methods that take an i, as long as the selection does not change between
    // calls.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The counterpart of SelectedRows, taking the same numbers: record positions for the page tree,
// grid rows for the grids. The old selection is replaced, and a grid without a model is left as it
// is.
void TframMyArticle::SelectRows(const QList<int>& rows) {
    if (pageControl_->currentIndex() == 1) {
        pages_->clearSelection();
        for (const int row : rows) {
            const QModelIndex index = pagesModel_->IndexOf(blogPost_->cdsBlogPost.BookmarkAt(row));
            pages_->selectionModel()->select(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        return;
    }
    QTableView* view = ShownGridView();
    if (!view || !view->model())
        return;
    view->clearSelection();
    for (const int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Null for the comment and outbox pages and for a grid that is not bound. ShownValue turns that
// into an empty value, so its callers need no test of their own.
TClientDataSet* TframMyArticle::ShownDataSet() const {
    if (pageControl_->currentIndex() == 1)
        return &blogPost_->cdsBlogPost;
    if (QTableView* view = ShownGridView())
        return View(view->objectName()).DataSet;
    return nullptr;
}

// Reads a field of a row on page 0 or 1. A missing data set or field gives an invalid QVariant,
// which converts to 0 or an empty string; TitleInfoOfRow counts on this when it asks for fields
// that some lists lack.
QVariant TframMyArticle::ShownValue(int row, const QString& field) const {
    TClientDataSet* ds = ShownDataSet();
    if (!ds)
        return {};
    const int index = ds->FieldIndex(field);
    if (index < 0)
        return {};
    if (pageControl_->currentIndex() == 0) {
        // A grid row need not be the record at the same position, so it is looked up by bookmark.
        // The model exists here, because Bind and DetachAll keep it in step with the data set
        // tested above. On the tree page the row already is a record position.
        const TGridView& view = View(ShownGridView()->objectName());
        return ds->ValueByBookmark(view.Model->BookmarkOfRow(row), index);
    }
    return ds->ValueAt(row, index);
}

int TframMyArticle::GetCount() const {
    switch (pageControl_->currentIndex()) {
        case 0:
            if (QTableView* view = ShownGridView(); view && view->model())
                return view->model()->rowCount();
            return 0;
        case 1:
            // Counts records, so pages under a collapsed parent are included.
            return blogPost_->cdsBlogPost.RecordCount();
        case 2:
            return comments_->GetRecordCount();
        case 3:
            return outboxGrid_ && outboxGrid_->model() ? outboxGrid_->model()->rowCount() : 0;
        default:
            return 0;
    }
}

int TframMyArticle::GetSelectedCount() const {
    switch (pageControl_->currentIndex()) {
        case 0:
        case 1:
            return int(SelectedRows().size());
        case 2:
            return comments_->GetSelectedCount();
        case 3:
            return outboxJobs_ ? outboxJobs_->SelectedCount() : 0;
        default:
            return 0;
    }
}

// What the key means depends on the list: an article id in the article lists, a post id among
// posts and pages, a job's reference in the outbox, and the Key field of the grid elsewhere. An
// index out of range gives 0, and so does the comment page, where SelectedRows is empty.
int32_t TframMyArticle::GetSelectedKey(int i) const {
    if (pageControl_->currentIndex() == 3)
        return outboxJobs_ ? outboxJobs_->SelectedReferenceId(i) : 0;
    const QList<int> rows = SelectedRows();
    if (i < 0 || i >= rows.size())
        return 0;
    if (pageControl_->currentIndex() == 1)
        return ShownValue(rows[i], QStringLiteral("CVKDPP_ID")).toInt();
    if (pageControl_->currentIndex() != 0)
        return 0;
    return ShownValue(rows[i], View(ShownGridView()->objectName()).Key).toInt();
}

// Differs from GetSelectedKey where rows are posts. For post 7 of article 42 the key is 7 and this
// returns 42. Elsewhere the key is passed on unchanged, so in a list of tags or months the result
// is not an article id; check the display kind first.
int32_t TframMyArticle::GetSelectedArticleId(int i) const {
    const QList<int> rows = SelectedRows();
    if (i < 0 || i >= rows.size())
        return 0;
    if (pageControl_->currentIndex() == 1)
        return ShownValue(rows[i], QStringLiteral("CVKDPP_CVKDAR_ID")).toInt();
    if (displayKind_ == 11)
        return ShownValue(rows[i], QStringLiteral("CVKDAR_ID")).toInt();
    return GetSelectedKey(i);
}

// These are the day, month, category, state and tag lists, whose key is the article's id. The post
// list (11) and the page tree (12) stay out because their rows are posts.
bool TframMyArticle::IsArticleList() const {
    return OneOf(displayKind_, {0, 1, 2, 4, 6});
}

bool TframMyArticle::HasArticleRows() const {
    return OneOf(displayKind_, {0, 1, 4, 6, 11, 12}) && GetSelectedCount() > 0;
}

void TframMyArticle::GetSelectedTitleInfos(TKibArticleTitleInfoArray& Infos) const {
    Infos.clear();
    if (pageControl_->currentIndex() == 3) {
        // A job is known by its reference and described by its title.
        for (int i = 0; outboxJobs_ && i < outboxJobs_->SelectedCount(); ++i) {
            TKibArticleTitleInfoRec info;
            info.Id = outboxJobs_->SelectedReferenceId(i);
            info.Title = outboxJobs_->SelectedDescription(i);
            info.PublishStatus = 2;
            Infos.append(info);
        }
        return;
    }
    if (pageControl_->currentIndex() > 1)
        return;
    const QList<int> rows = SelectedRows();
    // The rows and GetSelectedArticleId(i) both come from the sorted selection, so index i means
    // the same row in each.
    for (int i = 0; i < rows.size(); ++i)
        Infos.append(TitleInfoOfRow(rows[i], GetSelectedArticleId(i)));
}

void TframMyArticle::GetAllTitleInfos(TKibArticleTitleInfoArray& Infos) const {
    Infos.clear();
    if (pageControl_->currentIndex() > 1)
        return;
    // The page tree's rows are post records; every other list has the
    // article's id as it is.
    const QString idField = pageControl_->currentIndex() == 1 ? QStringLiteral("CVKDPP_CVKDAR_ID")
                                                              : QStringLiteral("CVKDAR_ID");
    const int count =
        pageControl_->currentIndex() == 1
            ? blogPost_->cdsBlogPost.RecordCount()
            : (ShownGridView() && ShownGridView()->model() ? ShownGridView()->model()->rowCount()
                                                           : 0);
    // Lists of tags, categories, states or months have no title field and give an empty array.
    if (!ShownDataSet() || ShownDataSet()->FieldIndex(QStringLiteral("CVKDAR_ARTICLE_TITLE")) < 0)
        return;
    for (int row = 0; row < count; ++row)
        Infos.append(TitleInfoOfRow(row, ShownValue(row, idField).toInt()));
}

namespace {

TDateTime DateOrNone(const QVariant& value) {
    return value.isNull() || !value.isValid() ? NoDateTime : value.toDouble();
}

}  // namespace

// Describes one row, numbered as in ShownValue. The format is the article type modulo 50: types 1
// and 51 give 1, types 0 and 50 give 0, and a remainder other than 1 also counts as 0. Page rows
// return early with ids, title and format, leaving the state and date fields at their defaults.
TKibArticleTitleInfoRec TframMyArticle::TitleInfoOfRow(int row, int32_t articleId) const {
    TKibArticleTitleInfoRec info;
    info.Id = articleId;
    info.Title = ShownValue(row, QStringLiteral("CVKDAR_ARTICLE_TITLE")).toString();
    // Documents made on the blog side (50, 51) have the formats of 0 and 1.
    info.Format = ShownValue(row, QStringLiteral("CVKDAR_ARTICLE_TYPE")).toInt() % 50 == 1 ? 1 : 0;
    if (pageControl_->currentIndex() == 1) {
        info.PostId = ShownValue(row, QStringLiteral("CVKDPP_ID")).toInt();
        // The tree links posts to posts, but ParentId is an article id, so the parent's record is
        // searched for. If post 9 has parent post 4 and post 4 belongs to article 120, ParentId
        // becomes 120. A top-level page, or one whose parent is not loaded, keeps the default.
        const int32_t parentPost = ShownValue(row, QStringLiteral("CVKDPP_PID")).toInt();
        for (int other = 0; parentPost > 0 && other < blogPost_->cdsBlogPost.RecordCount(); ++other)
            if (ShownValue(other, QStringLiteral("CVKDPP_ID")).toInt() == parentPost) {
                info.ParentId = ShownValue(other, QStringLiteral("CVKDPP_CVKDAR_ID")).toInt();
                break;
            }
        return info;
    }
    // Rows that stand for posts carry no publish state of their own and are given 2, the value
    // shown as "Published". Their last shared time is that of the post, not the article's.
    const bool blogRows = OneOf(displayKind_, {10, 11, 12});
    if (displayKind_ == 11)
        info.PostId = ShownValue(row, QStringLiteral("CVKDPP_ID")).toInt();
    info.PublishStatus =
        blogRows ? 2 : uint8_t(ShownValue(row, QStringLiteral("ProcessedPublishStatus")).toInt());
    if (displayKind_ != 10) {
        info.Draft = ShownValue(row, QStringLiteral("CVKDAR_DRAFT")).toString() == u"Y";
        info.Locked = ShownValue(row, QStringLiteral("CVKDAR_LOCK")).toString() == u"Y";
    }
    info.ArticleDate = DateOrNone(ShownValue(row, QStringLiteral("ArticleDateTime")));
    info.LastModified = DateOrNone(ShownValue(row, QStringLiteral("LastModified")));
    info.LastPublished =
        DateOrNone(ShownValue(row, blogRows ? QStringLiteral("PostDateTime")
                                            : QStringLiteral("CVKDAR_LAST_PUB_DATETIME")));
    return info;
}

// Stores a new or changed article in the shown list and selects it. The result tells whether the
// row was there before; false can also mean that the date lies outside the chosen range, in which
// case nothing is stored and only the hint is refreshed.
bool TframMyArticle::AddArticleRow(const TJovArticleInfoRec& Info) {
    const bool panelShown = filter_->FilterBarVisible() || !hintText_.trimmed().isEmpty();
    if (panelShown && !filter_->IsDateInLayout(Info.ModifiedDate)) {
        UpdateCountHint(0);
        return false;
    }
    bool existed = false;
    {
        // The inner block ends the TKibControlsOff scope before the search below, which goes
        // through the rows of the view.
        TKibControlsOff off(dmArticle()->cdsArticleClone);
        existed = dmArticle()->StoreArticleRow(Info);
    }
    if (QTableView* view = ShownGridView(); view && view->model()) {
        view->clearSelection();
        const TGridView& grid = View(view->objectName());
        // The grid is searched by key, because the place of the stored record in the data set does
        // not tell its row in the view.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (ShownValue(row, grid.Key).toInt() == Info.ArticleId) {
                SelectOnlyRow(*view, row);
                break;
            }
    }
    return existed;
}

bool TframMyArticle::RemoveArticleRow(int32_t ArticleId) {
    const bool removed = dmArticle()->RemoveArticleRow(ArticleId);
    UpdateCountHint(0);
    return removed;
}

void TframMyArticle::ForwardArticleUpdate(int32_t ArticleId, const QString& TagName,
                                          TJovArticleInfoRec& Info, uint8_t SpecialDrop) {
    dmArticle()->SetArticleTag(ArticleId, TagName, Info, SpecialDrop);
}

// Selects the month list's entries of one day and returns how many there are. The date is
// remembered so that a click on the hint can repeat the selection. Without a model or a date the
// count is 0, which empties the hint.
int TframMyArticle::FocusDate(TDateTime Date) {
    focusedDate_ = Date;
    QTableView* view = GridView(kCollectionView);
    view->clearSelection();
    int count = 0;
    if (view->model() && !IsNoDateTime(Date)) {
        const TGridView& grid = View(kCollectionView);
        const int field = grid.DataSet->FieldIndex(QStringLiteral("CVKDAR_ARTICLE_DATE"));
        const QDate day = QDateTimeFromDateTime(Date).date();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QVariant value =
                grid.DataSet->ValueByBookmark(grid.Model->BookmarkOfRow(row), field);
            // Only the calendar day is compared: 45000.25 and 45000.75 are 06:00 and 18:00 of the
            // same day and both match.
            if (value.isNull() || QDateTimeFromDateTime(value.toDouble()).date() != day)
                continue;
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ++count;
        }
    }
    SetCountHint(10, count, Date);
    return count;
}

void TframMyArticle::ApplyTheme(const TJovThemeInfoRec& Theme) {
    filter_->ApplyTheme(Theme);
}

// The argument names the page that reports. A list in the background may change its rows without
// the host being given a count that does not belong to what the user sees.
void TframMyArticle::RowsChanged(int page) {
    if (destroying_ || pageControl_->currentIndex() != page)
        return;
    if (OnRowsChanged)
        OnRowsChanged(GetCount());
    UpdateActions();
}

// SendMessage returns after the window has handled the message, so data behind lParam has to live
// only for the length of the call. Without a main window the message is dropped.
void TframMyArticle::SendToMain(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!MainMessageWindow)
        return;
    if (const HWND window = MainMessageWindow())
        (void)SendMessage(window, message, wParam, lParam);
}

bool TframMyArticle::EditorsAvailable() const {
    return dmArticleManagerUtils() && dmArticleManagerUtils()->CanOpenEditors();
}

// Null means there is nothing to drag: the selection is empty, or the asking grid is not the one
// in front, whose selection would otherwise be taken by mistake. Both grids that call this have
// the article id as their key.
std::unique_ptr<QMimeData> TframMyArticle::DragData(const QString& viewName) const {
    QList<int32_t> ids;
    if (ShownGridView() && ShownGridView()->objectName() == viewName)
        for (int i = 0; i < GetSelectedCount(); ++i)
            ids.append(GetSelectedKey(i));
    if (ids.isEmpty())
        return nullptr;
    if (viewName == kDateView) {
        auto data = std::make_unique<TJovDragRecordControlObject>();
        data->Ids = ids;
        return data;
    }
    // Dropped on a tag, the rows say which tag list they came from.
    auto data = std::make_unique<TJovArticleTagDragRecordControlObject>();
    data->Ids = ids;
    data->TagName = active_.Name;
    return data;
}

// Gives callers a reference in either case, so they need no null test: without a publisher from
// the constructor, KibNoPublishing() stands in.
const IKibPublishing& TframMyArticle::Publishing() const {
    return publishing_ ? *publishing_ : KibNoPublishing();
}

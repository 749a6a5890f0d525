/*
 * Lists the posts of a chosen blog, newest first, and lets the user open one, copy its address or
 * hand it to the owner. The drop-down tree names the node, LoadArchive turns the node into a query
 * that fills the data set, and a model shows that set in the grid. Grid and data set each have a
 * current row, so SyncCursor brings the set to the grid's row before a field is read. Without a
 * web diary account a notice with a set-up button covers the grid, and after the set-up the first
 * selection and the load run again.
 */
#include "KibFrameBlogArchiveBrowser.h"

#include "DataSetModel.h"
#include "KibBlogTaskController.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibPublishRecords.h"
#include "KibWaitCursor.h"
#include "LannixBlogPostIntf.h"
#include "LannixIntf.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcArchive, "tarnwick.publishing.archive")

constexpr uint8_t kBlogListKind = 7;
const QString kSortIndex = QStringLiteral("PostDateTimeTitleSort");

QWidget* Margin(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

}  // namespace

// Builds the data set with its sort index first, then the widgets that depend on it, and ends with
// the first load, which needs both the tree and the grid.
TframBlogArchiveBrowser::TframBlogArchiveBrowser(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("framBlogArchiveBrowser"));

    cdsBlogArchive.AddRequiredField(QStringLiteral("CVKDPP_ID"), TFieldType::LargeInt);
    cdsBlogArchive.AddRequiredField(QStringLiteral("CVKDAR_ID"), TFieldType::LargeInt);
    cdsBlogArchive.AddRequiredField(QStringLiteral("CVKDAR_ARTICLE_TITLE"), TFieldType::String,
                                    254);
    cdsBlogArchive.AddRequiredField(QStringLiteral("CVKDPP_POST_DATE"), TFieldType::DateTime);
    cdsBlogArchive.AddRequiredField(QStringLiteral("CVKDPP_POST_TIME"), TFieldType::DateTime);
    cdsBlogArchive.AddField(QStringLiteral("CVKDPP_PERMALINK"), TFieldType::String);
    // Filled by the handler below and used both as the second grid column and as the leading sort
    // key.
    cdsBlogArchive.AddField(QStringLiteral("PublishDateTime"), TFieldType::DateTime, 0,
                            TFieldKind::InternalCalc);
    // The day and the time of day are stored apart; the list sorts on both.
    cdsBlogArchive.SetOnCalcFields([](TClientDataSet& data) {
        // The whole part of a date-time value is the day and the fraction is the time of day. A
        // post date of 45000.0 and a post time of 2.75 give 45000 + 0.75 = 45000.75, which is
        // 18:00 on that day; whatever day the time field carries is dropped.
        const double day =
            std::floor(data.FieldByName(QStringLiteral("CVKDPP_POST_DATE")).AsFloat());
        const double time =
            data.FieldByName(QStringLiteral("CVKDPP_POST_TIME")).AsFloat() -
            std::floor(data.FieldByName(QStringLiteral("CVKDPP_POST_TIME")).AsFloat());
        data.FieldByName(QStringLiteral("PublishDateTime")).SetAsFloat(day + time);
    });
    cdsBlogArchive.CreateDataSet();
    // The latest posts come first, and the title settles the order of posts with the same time,
    // without regard to case.
    TIndexOptions order;
    order.Descending = true;
    order.CaseInsensitive = true;
    cdsBlogArchive.AddIndex(kSortIndex, QStringLiteral("PublishDateTime;CVKDAR_ARTICLE_TITLE"),
                            order, QStringLiteral("PublishDateTime"));
    cdsBlogArchive.SetIndexName(kSortIndex);

    top_ = Margin(this, "pnlTopMargin");
    bottom_ = Margin(this, "pnlBottomMargin");
    left_ = Margin(this, "pnlLeftMargin");
    right_ = Margin(this, "pnlRightMargin");
    gridPanel_ = Margin(this, "pnlGrid");

    lblBlog_ = new QLabel(QCoreApplication::translate("Tarnwick", "Web Diary:"), top_);
    lblBlog_->setObjectName(QStringLiteral("lblBlog"));
    chooser_ = new QToolButton(top_);
    chooser_->setObjectName(QStringLiteral("cxpceBlogList"));
    chooser_->setPopupMode(QToolButton::InstantPopup);
    chooser_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    chooser_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chooser_->setFocusPolicy(Qt::StrongFocus);
    auto* topRow = new QHBoxLayout(top_);
    topRow->setContentsMargins(0, 0, 12, 0);
    topRow->setSpacing(8);
    topRow->addWidget(lblBlog_);
    topRow->addWidget(chooser_, 1);

    // Created without a parent because the widget action below takes it over as its default
    // widget.
    tree_ = new TframSelectBlogListTree(nullptr);
    TKibBlogListTreeViewOptions options;
    options.ColumnHeaders = false;
    options.Border = false;
    options.RootLines = true;
    tree_->SetViewOptions(options);
    tree_->SetSelectionColumnVisible(false);
    tree_->SetListKind(kBlogListKind);
    tree_->setFixedWidth(200);
    tree_->setMinimumHeight(220);
    popup_ = new QMenu(chooser_);
    auto* holder = new QWidgetAction(popup_);
    holder->setDefaultWidget(tree_);
    popup_->addAction(holder);
    chooser_->setMenu(popup_);
    // A click inside a widget embedded in a menu does not close the menu, so it is closed here
    // before the archive of the node is loaded.
    tree_->OnBlogClick = [this](const TVeyFocusedBlogList& node) {
        popup_->close();
        ChooseNode(node);
    };

    grid_ = new QTableView(gridPanel_);
    grid_->setObjectName(QStringLiteral("cxgArchive"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(false);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The notice over the grid lies in no layout, so the panel's size is watched to keep it
    // centred.
    gridPanel_->installEventFilter(this);
    model_ = std::make_unique<TDataSetModel>(
        cdsBlogArchive,
        QStringList{QStringLiteral("CVKDAR_ARTICLE_TITLE"), QStringLiteral("PublishDateTime")});
    model_->SetCaptions({QCoreApplication::translate("Tarnwick", "Title"),
                         QCoreApplication::translate("Tarnwick", "Last Shared")});
    grid_->setModel(model_.get());
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->setColumnWidth(1, 130);
    auto* gridLayout = new QVBoxLayout(gridPanel_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(grid_);
    // The selection model comes with setModel, so this connection has to be made after the model
    // is set.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { SyncCursor(); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid() || !OnPostChosen)
            return;
        // The permalink handed on may be empty, as that field is not a required one.
        SyncCursor();
        QString permalink;
        GetPermalink(permalink);
        OnPostChosen(permalink);
    });

    noAccount_ = new QFrame(gridPanel_);
    noAccount_->setObjectName(QStringLiteral("lmdpnfNoBlogAccount"));
    static_cast<QFrame*>(noAccount_)->setFrameShape(QFrame::StyledPanel);
    noAccountText_ =
        new QLabel(QCoreApplication::translate("Tarnwick", "Set up Web Diary."), noAccount_);
    noAccountText_->setObjectName(QStringLiteral("lblNoBlogAccount"));
    setup_ = new QPushButton(QCoreApplication::translate("Tarnwick", "Setup"), noAccount_);
    setup_->setObjectName(QStringLiteral("btnSetup"));
    auto* panelRow = new QHBoxLayout(noAccount_);
    panelRow->addWidget(noAccountText_);
    panelRow->addWidget(setup_);
    noAccount_->adjustSize();
    noAccount_->hide();
    connect(setup_, &QPushButton::clicked, this, [this] { RunSetup(); });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("pmArchive"));
    QAction* view = menu_->addAction(QCoreApplication::translate("Tarnwick", "&View Post Page"));
    view->setObjectName(QStringLiteral("miViewPostPage"));
    menu_->addSeparator();
    QAction* copy =
        menu_->addAction(QCoreApplication::translate("Tarnwick", "&Copy URL to clipboard"));
    copy->setObjectName(QStringLiteral("miCopyURL"));
    // Both menu actions read the post at the grid's current row, which the context menu handler
    // has set to the row that was clicked.
    connect(view, &QAction::triggered, this, [this] {
        QString permalink;
        GetPermalink(permalink);
        if (permalink.isEmpty())
            return;
        if (TdmApplicationMain* app = dmApplicationMain())
            app->ShellOpen(permalink, false);
    });
    connect(copy, &QAction::triggered, this, [this] {
        QString permalink;
        GetPermalink(permalink);
        if (TdmApplicationMain* app = dmApplicationMain())
            app->CopyToClipboard(permalink);
        else
            QApplication::clipboard()->setText(permalink);
    });
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = grid_->indexAt(at);
        if (!index.isValid())
            return;
        // A right click need not have moved the current row, so it is moved here; otherwise the
        // menu could act on another post. A click below the last row opens no menu.
        grid_->setCurrentIndex(index);
        menu_->popup(grid_->viewport()->mapToGlobal(at));
    });

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top_, 0, 0, 1, 3);
    layout->addWidget(left_, 1, 0);
    layout->addWidget(gridPanel_, 1, 1);
    layout->addWidget(right_, 1, 2);
    layout->addWidget(bottom_, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    SetMargins(35, 5, 12, 6);

    // The selection comes first, because Refresh loads whatever node the tree has in focus.
    SelectInitialBlog();
    Refresh();
}

TframBlogArchiveBrowser::~TframBlogArchiveBrowser() {
    // The model is a member and is gone before the base class deletes the grid, so the grid lets
    // go of it here.
    grid_->setModel(nullptr);
    // The tree leaves the chooser's drop-down before either goes.
    if (popup_ && !popup_->actions().isEmpty()) {
        auto* holder = static_cast<QWidgetAction*>(popup_->actions().first());
        holder->releaseWidget(tree_);
    }
    delete tree_;
    tree_ = nullptr;
}

// Puts the focus on the first row of the tree, or on its first child when that row is an account,
// so that the list starts with one blog and not with the posts of the whole account.
void TframBlogArchiveBrowser::SelectInitialBlog() {
    tree_->FullExpand();
    tree_->SetFocusedRow(0);
    TVeyFocusedBlogList focused;
    tree_->GetFocusedBlog(focused);
    if (IsAccountType(focused.NodeType) && tree_->Controller())
        tree_->Controller()->FocusFirstChild(focused.Id);
}

// Brings the frame in line with the account state: with an account the focused node is loaded and
// the chooser can be used; without one, or without the article module, the chooser is disabled and
// the notice is shown.
void TframBlogArchiveBrowser::Refresh() {
    const bool enabled = dmMyArticle() && dmMyArticle()->HasWebDiaryAccount();
    chooser_->setEnabled(enabled);
    if (enabled) {
        TVeyFocusedBlogList focused;
        tree_->GetFocusedBlog(focused);
        chooser_->setText(focused.Name);
        LoadArchive(focused.Id, focused.Pid, focused.NodeType);
        grid_->setBackgroundRole(QPalette::Base);
    } else {
        chooser_->setText(QCoreApplication::translate("Tarnwick", "(No Web Diary Account)"));
        grid_->setBackgroundRole(QPalette::Window);
    }
    SetNoAccountPanelVisible(!enabled);
}

void TframBlogArchiveBrowser::ChooseNode(const TVeyFocusedBlogList& node) {
    chooser_->setText(node.Name);
    LoadArchive(node.Id, node.Pid, node.NodeType);
}

// Translates a tree node into the kind, key and flag that the blog-post domain expects, and fills
// the data set with the answer.
void TframBlogArchiveBrowser::LoadArchive(int32_t id, int32_t pid, uint8_t nodeType) {
    uint8_t kind = 0;
    uint8_t flag = 0;
    int32_t key = id;
    switch (nodeType) {
        // An account is asked for by its own id with kind 1, a blog by its own id with kind 0.
        case BlogListType::WebDiaryAccount:
        case BlogListType::Account:
            kind = 1;
            break;
        case BlogListType::WebDiaryBlog:
        case BlogListType::PublicBlog:
        case BlogListType::PrivateBlog:
        case BlogListType::SharedBlog:
        case BlogListType::Blog:
            break;
        case BlogListType::Pages:
            // A pages node is read through its parent: with id 40 and parent 12 the call gets kind
            // 0, key 12 and flag 1.
            key = pid;
            flag = 1;
            break;
        default:
            return;  // the list keeps its rows
    }
    const TKibWaitCursor hourglass;
    IPtr<ILannixBlogPost> posts;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogPost(posts.put());
    // Without the domain nothing is loaded; the rows stay as they were and a log entry is the only
    // sign.
    if (!posts) {
        qCWarning(lcArchive) << "No blog-post domain to read the archive from";
        return;
    }
    TJovExecResultRec result;
    posts->LoadBlogArchive(kind, key, flag, cdsBlogArchive, result);
    // A failed read is logged and shown but does not end the method, so the steps below also run
    // on whatever rows the set then holds.
    if (result.Result != 0) {
        qCWarning(lcArchive) << "The archive could not be read:" << result.Error.ErrorMessage;
        ShowErrorMessage(result.Error.ErrorMessage, this);
    }
    // The sort index is named again after the load, so the order does not depend on what the load
    // did to the set.
    cdsBlogArchive.SetIndexName(kSortIndex);
    cdsBlogArchive.First();
    // Making the first row current also moves the cursor through SyncCursor; an empty list has no
    // row to select.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
}

// Moves the data set to the record shown in the grid's current row. It goes by bookmark, and it
// does nothing when there is no current row, the set is empty or the bookmark no longer holds.
void TframBlogArchiveBrowser::SyncCursor() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || cdsBlogArchive.IsEmpty())
        return;
    const TBookmark row = model_->BookmarkOfRow(current.row());
    if (row != 0 && cdsBlogArchive.BookmarkValid(row))
        cdsBlogArchive.GotoBookmark(row);
}

// Gives the address of the post at the grid's current row. The text is cleared first, so a closed
// or empty set yields an empty string and not the caller's old value.
void TframBlogArchiveBrowser::GetPermalink(QString& text) {
    text.clear();
    if (!cdsBlogArchive.Active() || cdsBlogArchive.IsEmpty())
        return;
    SyncCursor();
    text = cdsBlogArchive.FieldValue(QStringLiteral("CVKDPP_PERMALINK")).toString();
}

// Works like GetPermalink, for the title of the same row.
void TframBlogArchiveBrowser::GetTitle(QString& text) {
    text.clear();
    if (!cdsBlogArchive.Active() || cdsBlogArchive.IsEmpty())
        return;
    SyncCursor();
    text = cdsBlogArchive.FieldValue(QStringLiteral("CVKDAR_ARTICLE_TITLE")).toString();
}

// The right width comes before the left one: the constructor's 35, 5, 12, 6 means 12 on the right
// and 6 on the left.
void TframBlogArchiveBrowser::SetMargins(int top, int bottom, int right, int left) {
    top_->setFixedHeight(top);
    bottom_->setFixedHeight(bottom);
    right_->setFixedWidth(right);
    left_->setFixedWidth(left);
}

void TframBlogArchiveBrowser::SetNoAccountPanelVisible(bool visible) {
    if (visible) {
        // The notice is placed before it is shown, so it does not appear at its old position, and
        // is then raised above the grid, its sibling in the panel.
        CentreNoAccountPanel();
        noAccount_->show();
        noAccount_->raise();
    } else {
        noAccount_->hide();
    }
}

// Stores the name as a dynamic property of the button and changes nothing else here.
void TframBlogArchiveBrowser::SetChooserSkin(const QString& skinName) {
    chooser_->setProperty("SkinName", skinName);
}

void TframBlogArchiveBrowser::CentreNoAccountPanel() {
    // The size is brought up to date first because the position depends on it. In a panel of 400
    // by 300 a notice of 200 by 40 goes to left 100 and top 130.
    noAccount_->adjustSize();
    const int top = qRound((gridPanel_->height() - noAccount_->height()) / 2.0);
    const int left = qRound((gridPanel_->width() - noAccount_->width()) / 2.0);
    noAccount_->move(left, top);
}

void TframBlogArchiveBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CentreNoAccountPanel();
}

// The panel can change its size without the frame doing so, for example when SetMargins alters the
// borders. The event is only observed and goes on to the base class.
bool TframBlogArchiveBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridPanel_ && event->type() == QEvent::Resize)
        CentreNoAccountPanel();
    return QWidget::eventFilter(watched, event);
}

// The pointer is kept for RunSetup and also given to the tree, so the object has to live as long
// as it is set here. While it is null, RunSetup reports that the set-up is not available.
void TframBlogArchiveBrowser::SetPublishing(const IKibPublishing* Publishing) {
    publishing_ = Publishing;
    tree_->SetPublishing(Publishing);
}

void TframBlogArchiveBrowser::RunSetup() {
    if (!publishing_ || !publishing_->HasAccountWizard()) {
        ShowErrorMessage(QStringLiteral("The blog account set-up is not available."), this);
        return;
    }
    constexpr int kWebDiaryMode = 6;
    (void)publishing_->RunAccountWizard(this, kWebDiaryMode, 0);
    // The wizard's result is not looked at: the selection and the list are built again even after
    // a cancel, in the same order as in the constructor.
    SelectInitialBlog();
    Refresh();
}

/*
 * Tests the article library pane, together with the article list, the browser, the delete dialog
 * and the print wizard, on real widgets. LibraryPane fills the global data modules from a small
 * store and builds the pane over them; a test shows a view, selects rows, triggers actions and
 * then checks the rows, the action states, the tables and what the hooks recorded. Since the
 * modules are shared globals, the fixture makes them before the pane and drops them after it.
 * Modal dialogs block their caller, so a TModalAnswer has to exist before the call that opens one.
 * The outbox tests build panes of their own over a job grid that logs its commands.
 */
#include "BlogSideStore.h"
#include "JovDragObjects.h"
#include "JovEditorIntf.h"
#include "JovFileDataUtils.h"
#include "JovPrintPreview.h"
#include "JovTagDragObjects.h"
#include "KibApplication.h"
#include "KibBlogTaskController.h"
#include "KibDataArticle.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleList.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataArticleMonthView.h"
#include "KibDataArticleStatusView.h"
#include "KibDataArticleTag.h"
#include "KibDataBloggingDB.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDlgDeleteArticleConfirmation.h"
#include "KibDlgDeleteBlogConfirmation.h"
#include "KibFrameArticleList.h"
#include "KibFrameDataFilterPanel.h"
#include "KibFrameMyArticle.h"
#include "KibFrmArticleBrowser.h"
#include "KibLibDlg.h"
#include "KibWizardPrintSetup.h"
#include "LannixArticleIntf.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <tuple>

namespace {

// The program's own application object, so that an exception of an event
// handler is caught as in the program; made before the other files' one.
class TPaneAppEnvironment final : public ::testing::Environment {
public:
    // Leaves an existing application object alone, since Qt allows one at a time.
    void SetUp() override {
        if (QCoreApplication::instance())
            return;
        // Qt keeps a reference to argc and uses argv for as long as the application object lives,
        // so both are static.
        static int argc = 1;
        static char name[] = "test_mainwindow";
        static char* argv[] = {name, nullptr};
        new TKibApplication(argc, argv);
    }
};
// The initializer registers the environment during static initialization, before the tests run.
// googletest takes ownership of the object; the pointer is kept just to have something to
// initialize.
[[maybe_unused]] auto* const gPaneApp =
    ::testing::AddGlobalTestEnvironment(new TPaneAppEnvironment);

// Answers the next modal window of type T once it is up, while it lives; a
// window of another type is left alone.
template <class T>
class TModalAnswer {
public:
    // Polls every 10 ms for a modal window of type T. Timer events are also delivered inside a
    // dialog's own event loop, so the answer runs while the test is still waiting in the call that
    // opened the dialog.
    explicit TModalAnswer(std::function<void(T&)> answer) {
        // The timer is both sender and context, so the connection ends with it and the captured
        // this is not used after the object is gone.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, answer = std::move(answer)] {
            auto* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            // Stopped before the answer runs: an answer that turns the event loop would otherwise
            // let the timer fire again and answer the same dialog twice.
            timer_.stop();
            answered_ = true;
            answer(*modal);
        });
        timer_.start(10);
    }
    // Tells a test whether the dialog came up at all; without this check a dialog that was
    // silently skipped could pass unnoticed.
    [[nodiscard]] bool Answered() const { return answered_; }

private:
    QTimer timer_;
    bool answered_ = false;
};

QStringList Titles(const TKibArticleTitleInfoArray& infos) {
    QStringList titles;
    for (const TKibArticleTitleInfoRec& info : infos)
        titles.append(info.Title);
    return titles;
}

// The pane over the blog-side store with every module it binds: six
// articles of 1 March 2024 ("Alpha" locked, "Charlie" a draft), blog 11
// with three posts and two pages, comments of blog 11.
class LibraryPane : public BlogSideStore {
protected:
    // Builds the world from the bottom up: store, settings, data modules, then the pane that binds
    // to them. A module made after the pane would not be there when the pane is constructed.
    void SetUp() override {
        BlogSideStore::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // checked here before the store is used.
        if (HasFatalFailure())
            return;
        // The settings root goes into the temporary folder before the first option is written.
        // Filter 7 is the whole range, so the articles of 2024 are listed whatever today's date
        // is.
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.path() + QStringLiteral("/settings"));
        (void)TJovFileDataUtilsAppOptions().SetMyArticleDataFilter(7);
        // Each Set call hands the module over to a global slot, which is read back through the
        // function of the same name without Set. TearDown empties the slots again.
        SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
        // The drafts collection the module would otherwise add.
        Execute(
            "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values "
            "(2, 'Draft', 5)");
        SetdmArticle(std::make_unique<TdmArticle>());
        dmArticle()->Initialize();
        SetdmArticleStatusView(std::make_unique<TdmArticleStatusView>());
        SetdmArticleCategory(std::make_unique<TdmArticleCategory>());
        dmArticleCategory()->Reload();
        SetdmArticleTag(std::make_unique<TdmArticleTag>());
        dmArticleTag()->Reload();
        SetdmArticleMonthViewMode(std::make_unique<TdmArticleMonthViewMode>());
        dmArticleMonthViewMode()->LoadYear(2024);
        pane = std::make_unique<TframMyArticle>();
        pane->resize(900, 500);
        // Stands in for the host's answer on deleting posts. Blog 11 is supported by default; a
        // test that sets deletingBlog to 0 makes the same blog unsupported.
        pane->HostSupportsDeletePost = [this](int32_t blog) { return blog == deletingBlog; };
        pane->SetPublishing(&publishing);
        // Takes the place of the publishing wizard: it records the articles, targets, mode and
        // draft mode it was given and reports success, so tests can check what a share command
        // would send.
        publishing.Hooks.PrepareAndPublish =
            [this](QWidget*, const TVeyArticleToPostArray& articles, int mode,
                   TKibPublishBlogListInfoArray&, TKibPublishTargetInfoArray& targets, int&,
                   uint8_t draftMode) {
                published.push_back({articles, targets, mode, draftMode});
                return true;
            };
    }

    // Undoes SetUp in reverse. The pane goes first because it is bound to the modules, then the
    // modules, the settings and the store. googletest also calls this after a failed SetUp, when
    // the pointers may still be empty; resetting an empty one does nothing.
    void TearDown() override {
        pane.reset();
        SetdmArticleMonthViewMode(nullptr);
        SetdmArticleTag(nullptr);
        SetdmArticleCategory(nullptr);
        SetdmArticleStatusView(nullptr);
        SetdmArticle(nullptr);
        SetdmBloggingDB(nullptr);
        settings_.reset();
        BlogSideStore::TearDown();
    }

    void ShowDate() { pane->ShowView(0, QString(), EncodeDateTime(2024, 3, 1), 0, 0); }
    // The status is not an argument of ShowView: view kind 5 takes it from the row focused in the
    // status module, so that row has to be located first.
    void ShowStatus(int status) {
        dmArticleStatusView()->LocateStatusType(status);
        pane->ShowView(5, QString(), NoDateTime, 0, 0);
    }
    // Shows one of the lists under blog 11; the tests use 15 for posts, 16 for pages, 17 for
    // comments and 2 for the outbox.
    void ShowBlog(int subKind) { pane->ShowView(3, QString(), NoDateTime, subKind, 11); }
    QString ShownView() const {
        return pane->ShownGridView() ? pane->ShownGridView()->objectName() : QString();
    }
    // The shown rows' titles, in order.
    QStringList Rows() const {
        // Finds the column by its header text, since the grids of different views need not have it
        // in the same place. An empty list comes back when the page shows no grid.
        QStringList titles;
        QTableView* view = pane->ShownGridView();
        if (!view)
            return titles;
        QAbstractItemModel& model = *view->model();
        int title = 0;
        while (title < model.columnCount() && model.headerData(title, Qt::Horizontal) != "Title")
            ++title;
        for (int row = 0; row < model.rowCount(); ++row)
            titles.append(model.index(row, title).data().toString());
        return titles;
    }
    // Selects the rows whose titles are given.
    void Select(const QStringList& titles) {
        // Turns titles into row numbers, taking the first row when a title occurs twice. An empty
        // list clears the selection, which several tests rely on. The actions are refreshed at
        // once, so their states can be read right after the call.
        QList<int> rows;
        const QStringList shown = Rows();
        for (const QString& title : titles) {
            EXPECT_TRUE(shown.contains(title)) << title.toStdString();
            rows.append(int(shown.indexOf(title)));
        }
        pane->SelectRows(rows);
        pane->UpdateActions();
    }
    bool Enabled(const char* name) const {
        return pane->Action(QString::fromLatin1(name))->isEnabled();
    }

    struct TPublished {
        TVeyArticleToPostArray Articles;
        TKibPublishTargetInfoArray Targets;
        int Mode = 0;
        uint8_t DraftMode = 0;
    };
    std::vector<TPublished> published;
    std::unique_ptr<TframMyArticle> pane;
    // Compared with the blog id in the HostSupportsDeletePost hook above.
    int32_t deletingBlog = 11;
    TKibPublishRequests publishing;

private:
    std::unique_ptr<TTestSettingsRoot> settings_;
};

// Shows every row of the table on one and the same pane, one after the other, so a filter row or
// command left over from the view before would fail the next check. The outbox, for example, must
// give display kind 10 and page 3 with no grid view and no filter row, hide the post commands and
// show the cancel commands.
TEST_F(LibraryPane, EveryViewKindShowsItsPageViewFilterAndCommands) {
    struct TRow {
        const char* name;
        uint8_t viewKind;
        int32_t subKind;
        int32_t id;
        int status;  // the status view's focused status
        int displayKind;
        int page;
        // Empty where the page has no library grid: pages, comments and the outbox lie on page 1,
        // 2 and 3, while the named grids are all on page 0.
        const char* view;
        const char* filter;  // null: the filter row is hidden
        bool postCommands;
        bool cancelCommands;
    };
    const TRow rows[] = {
        {"one date", 0, 0, 0, 0, 0, 0, "cxgdbbtblArticleDateView", nullptr, false, false},
        {"blog root", 3, 0, 0, 0, 9, 0, "cxgdbbtblArticleBlogSummary", nullptr, true, false},
        {"all accounts", 3, 1, 0, 0, 9, 0, "cxgdbbtblArticleBlogSummary", nullptr, true, false},
        {"outbox", 3, 2, 0, 0, 10, 3, "", nullptr, false, true},
        {"an account", 3, 14, 1, 0, 16, 0, "cxgdbbtblArticleBlogSummary", nullptr, true, false},
        {"a blog", 3, 15, 11, 0, 11, 0, "cxgdbbtblArticleBlogPost", "Last Shared:", true, false},
        {"pages", 3, 16, 11, 0, 12, 1, "", nullptr, true, false},
        {"comments", 3, 17, 11, 0, 14, 2, "", "Time of Comment:", true, false},
        {"spam comments", 3, 20, 11, 0, 14, 2, "", "Time of Comment:", true, false},
        {"status list", 5, 0, 0, 0, 5, 0, "cxgdbbtvArticleStatusRootView", nullptr, false, false},
        {"locked", 5, 0, 0, 5, 4, 0, "cxgdbbtblArticleDateCollectionView", "Date Modified:", false,
         false},
        {"category groups", 6, 0, -1, 0, 3, 0, "cxgdbtvArticleCategoryRootView", nullptr, false,
         false},
        {"all categories", 6, 0, -3, 0, 3, 0, "cxgdbtvArticleCategoryRootView", nullptr, false,
         false},
        {"uncategorized", 6, 0, -2, 0, 2, 0, "cxgdbbtblArticleDateCollectionView",
         "Date Modified:", false, false},
        {"tag root", 7, 0, 0, 0, 7, 0, "cxgdbtvArticleTagRootView", nullptr, false, false},
        {"my tags", 7, 14, 0, 0, 7, 0, "cxgdbtvArticleTagRootView", nullptr, false, false},
        {"drafts by tag", 7, 3, 0, 0, 4, 0, "cxgdbbtblArticleDateCollectionView", "Date:", false,
         false},
        {"without tags", 7, 12, 0, 0, 6, 0, "cxgdbbtblArticleDateCollectionView", "Date:", false,
         false},
        {"months", 9, -1, 2024, 0, 15, 0, "cxgdbtvMonthViewRoot", nullptr, false, false},
        {"March", 9, 3, 2024, 0, 1, 0, "cxgdbbtblArticleDateCollectionView", nullptr, false, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the status views depend on the focused status; for the other kinds the row's status
        // value is unused.
        if (row.viewKind == 5)
            dmArticleStatusView()->LocateStatusType(row.status);
        pane->ShowView(row.viewKind, QString(), NoDateTime, row.subKind, row.id);
        EXPECT_EQ(pane->DisplayKind(), row.displayKind);
        EXPECT_EQ(pane->PageIndex(), row.page);
        EXPECT_EQ(ShownView(), QString::fromLatin1(row.view));
        EXPECT_EQ(pane->FilterPanel()->FilterBarVisible(), row.filter != nullptr);
        if (row.filter) {
            EXPECT_EQ(pane->FilterPanel()->lblFilter()->text(), QString::fromLatin1(row.filter));
        }
        // One action stands for each group here: acDeleteBlog for the post commands and
        // acCancelAllTask for the cancel commands.
        EXPECT_EQ(pane->Action("acDeleteBlog")->isVisible(), row.postCommands);
        EXPECT_EQ(pane->Action("acCancelAllTask")->isVisible(), row.cancelCommands);
    }
}

TEST_F(LibraryPane, ListsShowTheirRowsWithTheFirstOneFocused) {
    ShowDate();
    EXPECT_EQ(Rows(), QStringList({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}));
    EXPECT_EQ(pane->GetSelectedCount(), 1);
    // Row 0 is Alpha with article id 1, so the first row is the one that got the focus without a
    // Select call.
    EXPECT_EQ(pane->GetSelectedKey(0), 1);

    ShowBlog(15);
    EXPECT_EQ(pane->GetCount(), 2);  // 103 never reached the blog
    EXPECT_EQ(pane->GetSelectedCount(), 1);
    // The post view's key is the post record, its article the article.
    const int32_t post = pane->GetSelectedKey(0);
    EXPECT_EQ(dmBloggingDB()->GetArticleIdOfPost(post), pane->GetSelectedArticleId(0));

    ShowBlog(16);
    EXPECT_EQ(pane->GetCount(), 2);
    ShowStatus(5);
    EXPECT_EQ(Rows(), QStringList({"Alpha"}));
}

TEST_F(LibraryPane, CountHintsSayWhenTheRangeHidesPartOfTheList) {
    // All six of 2024 lie outside "this year".
    (void)TJovFileDataUtilsAppOptions().SetMyArticleDataFilter(5);
    // Status 1 lists all six articles when the range allows it. With range 5 the rows drop to 0,
    // and the hint names the 6 that the store still holds.
    ShowStatus(1);
    EXPECT_EQ(pane->GetCount(), 0);
    EXPECT_EQ(pane->HintText(), "Please click here to display all 6 entries.");
    // The filter panel has to show the same range as the option, here 5.
    EXPECT_EQ(pane->FilterPanel()->GetLayoutIndex(), 5);

    // The whole range shows all of them: no hint.
    (void)TJovFileDataUtilsAppOptions().SetMyArticleDataFilter(7);
    ShowStatus(1);
    EXPECT_EQ(pane->GetCount(), 6);
    EXPECT_EQ(pane->HintText(), "");

    // The tag root hides the filter row and leaves the hint alone.
    pane->ShowView(7, QString(), NoDateTime, 0, 0);
    EXPECT_FALSE(pane->FilterPanel()->FilterBarVisible());
    EXPECT_EQ(pane->HintText(), "");
}

TEST_F(LibraryPane, AListShownWhileCtrlIsHeldStillFocusesItsFirstRow) {
    // A view chosen with Ctrl held (a Ctrl+click in the navigation pane).
    HoldTestKeys(*pane, Qt::ControlModifier);
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::ControlModifier);
    ShowDate();
    // The results are kept in locals and compared after the keys are released. The modifier state
    // belongs to the whole application, so a key left held would reach later tests.
    const int selected = pane->GetSelectedCount();
    ShowBlog(15);
    const int posts = pane->GetSelectedCount();
    const bool browse = Enabled("acBrowseBlog");
    HoldTestKeys(*pane, Qt::NoModifier);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(browse);
}

TEST_F(LibraryPane, FocusDateSelectsTheRowsOfTheDay) {
    // For the month view the sub kind is the month and the id the year, so 3 and 2024 mean March
    // 2024.
    pane->ShowView(9, QString(), NoDateTime, 3, 2024);
    // FocusDate returns the number of rows it selected. All six articles are dated 1 March, so the
    // result is 6; the next day matches none, which clears both the selection and the hint.
    EXPECT_EQ(pane->FocusDate(EncodeDateTime(2024, 3, 1)), 6);
    EXPECT_EQ(pane->GetSelectedCount(), 6);
    // The start and the end of the hint are compared separately, which leaves the wording of the
    // date between them open.
    EXPECT_TRUE(pane->HintText().startsWith("6 entries found on "));
    EXPECT_TRUE(pane->HintText().endsWith(", click here to edit these entries"));

    EXPECT_EQ(pane->FocusDate(EncodeDateTime(2024, 3, 2)), 0);
    EXPECT_EQ(pane->GetSelectedCount(), 0);
    EXPECT_EQ(pane->HintText(), "");
}

// Each row shows a view, may change the selection and then lists the actions it cares about.
// Commands not named in a row are not checked for it, apart from the three tested for all rows.
TEST_F(LibraryPane, CommandsAreOfferedByViewAndSelection) {
    struct TRow {
        const char* name;
        std::function<void()> show;
        QStringList select;
        std::vector<std::pair<const char*, bool>> enabled;
    };
    const std::vector<TRow> rows = {
        {"articles of a date",
         [this] { ShowDate(); },
         {"Bravo"},
         {{"acBrowseArticle", true},
          {"acDeleteArticle", true},
          {"acPublishBlog", true},
          {"acLockArticle", true},
          {"acBrowseBlog", false},
          {"acDeleteBlog", false}}},
        {"articles, nothing selected",
         [this] { ShowDate(); },
         {},
         {{"acBrowseArticle", false},
          {"acDeleteArticle", false},
          {"acPublishBlog", false},
          {"acLockArticle", false},
          {"acUnDraftArticle", false}}},
        {"posts of a blog",
         [this] { ShowBlog(15); },
         {},
         {{"acBrowseArticle", true},
          {"acDeleteArticle", false},
          {"acPublishBlog", true},
          {"acBrowseBlog", true},
          {"acCopyPostPermalink", true},
          {"acDeleteBlog", true}}},
        {"the status list",
         [this] { ShowStatus(0); },
         {},
         {{"acBrowseArticle", false},
          {"acDeleteArticle", false},
          {"acPublishBlog", false},
          {"acLockArticle", true}}},
        {"the outbox",
         [this] { ShowBlog(2); },
         {},
         {{"acPublishBlog", false}, {"acCancelAllTask", false}, {"acOpenArticles", false}}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.show();
        // An empty selection list normally means that the view's own first-row focus is kept, so
        // "posts of a blog" still has one post selected and can browse it. The one row about
        // having nothing selected must clear it, and is recognized by its name.
        if (!row.select.isEmpty() || row.name == std::string("articles, nothing selected"))
            Select(row.select);
        for (const auto& [name, enabled] : row.enabled)
            EXPECT_EQ(Enabled(name), enabled) << name;
        // Without the editor's window nothing offers to open one.
        EXPECT_FALSE(Enabled("acNewArticle"));
        EXPECT_FALSE(Enabled("acOpenArticles"));
        // Re-sending has nothing to send through.
        EXPECT_FALSE(Enabled("acRetryAllPost"));
    }
    // One action serves two purposes: in the outbox it resumes the jobs, elsewhere it shares
    // entries, and its text has to follow each change of view.
    ShowBlog(2);
    EXPECT_EQ(pane->Action("acPublishBlog")->text(), "Resume All");
    ShowDate();
    EXPECT_EQ(pane->Action("acPublishBlog")->text(), "Share");
    EXPECT_EQ(pane->Action("acPublishBlog")->toolTip(), "Share A Pennolo Entry");
}

TEST_F(LibraryPane, ShareComputesTheDraftModeOverTheArticles) {
    // Makes Bravo a second draft beside Charlie, so that a selection of several drafts is
    // possible.
    Execute("update JEB_VKD_ARTICLE set CVKDAR_DRAFT = 'Y' where CVKDAR_ID = 2");
    struct TRow {
        const char* name;
        QStringList select;
        uint8_t draftMode;
    };
    // The expected mode is 0 when all selected articles are drafts, 1 when none is and 2 when they
    // are mixed. Bravo and Charlie give 0; adding Delta gives 2.
    const TRow rows[] = {
        {"two drafts and one not", {"Bravo", "Charlie", "Delta"}, 2},
        {"all drafts", {"Bravo", "Charlie"}, 0},
        {"no draft", {"Delta", "Echo"}, 1},
        {"one draft", {"Charlie"}, 0},
        {"one not a draft", {"Delta"}, 1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so that the size check proves a single call per trigger.
        published.clear();
        ShowDate();
        Select(row.select);
        pane->Action("acPublishBlog")->trigger();
        ASSERT_EQ(published.size(), 1u);
        EXPECT_EQ(published[0].DraftMode, row.draftMode);
        EXPECT_EQ(published[0].Mode, 1);
        EXPECT_EQ(int(published[0].Articles.size()), int(row.select.size()));
    }
}

TEST_F(LibraryPane, ShareTargetsTheBlogOrTheOneArticlesPostList) {
    // Alpha went to blog 11 (101) and is meant for blog 21 (107).
    Execute("update JEB_VKD_POST_PROPERTY set CVKDPP_WANT_PUBLISH = 'Y' where CVKDPP_ID = 107");
    // Puts Bravo's post to blog 11 into a state that makes the blog a target, so that the second
    // share has an expected result of its own.
    Execute("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_STATUS = 160 where CVKDPP_ID = 102");
    // Alpha is locked in the store, and a locked article would bring up the unlock dialog, which
    // nobody answers in this test.
    Execute("update JEB_VKD_ARTICLE set CVKDAR_LOCK = 'N'");
    const auto blogs = [](const TKibPublishTargetInfoArray& targets) {
        std::vector<int32_t> ids;
        for (const TKibPublishTargetInfoRec& t : targets)
            ids.push_back(t.BlogId);
        return ids;
    };
    ShowDate();
    Select({"Alpha"});
    pane->Action("acPublishBlog")->trigger();
    Select({"Bravo"});
    pane->Action("acPublishBlog")->trigger();
    Select({"Alpha", "Bravo"});
    pane->Action("acPublishBlog")->trigger();
    // In a blog's list the blog is the target, whatever the post lists say.
    ShowBlog(15);
    pane->Action("acPublishBlog")->trigger();
    // Alpha alone goes to 21, the blog it is still meant for, and not to 11, where it already is.
    // Bravo alone goes to 11. Two articles together have no common post list, so the targets stay
    // empty. In the blog's own list the target is 11.
    ASSERT_EQ(published.size(), 4u);
    EXPECT_EQ(blogs(published[0].Targets), std::vector<int32_t>({21}));
    EXPECT_EQ(blogs(published[1].Targets), std::vector<int32_t>({11}));
    EXPECT_TRUE(published[2].Targets.isEmpty());
    EXPECT_EQ(blogs(published[3].Targets), std::vector<int32_t>({11}));
    // The selected key is a post id here, while the publisher must be given the article id behind
    // it.
    EXPECT_EQ(published[3].Articles.first().ArticleId,
              dmBloggingDB()->GetArticleIdOfPost(pane->GetSelectedKey(0)));

    published.clear();
    // Publish is called directly because the action is disabled without a selection. The method
    // has to guard itself, with a message and no publishing.
    Select({});
    pane->Publish();
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(Shown.last(), "Please select at least one entry to post.");
}

TEST_F(LibraryPane, ALockedArticleIsSharedOnlyOnceTheDialogUnlocksIt) {
    ShowDate();
    Select({"Alpha", "Bravo"});
    {
        // The block limits the answer's life, so the cancelling and the confirming answer never
        // wait for the same dialog together.
        TModalAnswer<TfrmKibDlgArticleModeNotForPost> cancel(
            [](TfrmKibDlgArticleModeNotForPost& dialog) { dialog.acCancelExecute(); });
        pane->Publish();
        EXPECT_TRUE(cancel.Answered());
    }
    // Cancelling stops the whole share, the unlocked Bravo included, and leaves the lock in the
    // table.
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(Scalar("select CVKDAR_LOCK from JEB_VKD_ARTICLE where CVKDAR_ID = 1").toString(),
              "Y");

    {
        TModalAnswer<TfrmKibDlgArticleModeNotForPost> ok(
            [](TfrmKibDlgArticleModeNotForPost& dialog) { dialog.SetModalResult(mrOk); });
        pane->Publish();
        EXPECT_TRUE(ok.Answered());
    }
    // Accepting clears Alpha's lock in the store and publishes both articles in one call.
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].Articles.size(), 2);
    EXPECT_EQ(Scalar("select CVKDAR_LOCK from JEB_VKD_ARTICLE where CVKDAR_ID = 1").toString(),
              "N");
}

TEST_F(LibraryPane, UnlockAndUndraftDropRowsOnlyFromTheirOwnLists) {
    // Status 5 lists the locked articles, so Alpha no longer belongs here once it is unlocked, and
    // the list becomes empty.
    ShowStatus(5);
    Select({"Alpha"});
    pane->Action("acUnlockArticle")->trigger();
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(Scalar("select CVKDAR_LOCK from JEB_VKD_ARTICLE where CVKDAR_ID = 1").toString(),
              "N");

    // "All Entries" keeps its rows and shows the new state.
    pane->ShowView(7, QString(), NoDateTime, 9, 0);
    Select({"Delta"});
    // Delta starts unlocked, so the toggle locks it. The list is not about locks or drafts, so all
    // six rows have to stay.
    pane->Action("acToggleLockArticle")->trigger();
    pane->Action("acUnDraftArticle")->trigger();
    EXPECT_EQ(Rows().size(), 6);
    EXPECT_EQ(Scalar("select CVKDAR_LOCK from JEB_VKD_ARTICLE where CVKDAR_ID = 4").toString(),
              "Y");

    // Drafts by tag type: undrafting drops the row.
    pane->ShowView(7, QString(), NoDateTime, 3, 0);
    EXPECT_EQ(Rows(), QStringList({"Charlie"}));
    Select({"Charlie"});
    pane->Action("acUnDraftArticle")->trigger();
    EXPECT_EQ(Rows(), QStringList());

    // Lists of other kinds are not touched.
    ShowBlog(15);
    pane->Action("acLockArticle")->trigger();
    // Alpha was unlocked and Delta locked above, which leaves one locked article. A count of 2
    // would mean that the lock command had acted on a post in the blog's list.
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_ARTICLE where CVKDAR_LOCK = 'Y'").toInt(), 1);
}

TEST_F(LibraryPane, DeleteAsksOnceAndRemovesOnlyInArticleLists) {
    ShowDate();
    Select({"Bravo", "Charlie"});
    // Set up before DeleteArticles, which blocks in the dialog. The text is checked while the
    // dialog is open, and the click on Yes lets the call return.
    TModalAnswer<TfrmKibDlgDeleteArticleConfirmation> yes(
        [](TfrmKibDlgDeleteArticleConfirmation& dialog) {
            EXPECT_EQ(dialog.lblMessage()->text(),
                      "Are you sure you want to delete these 2 entries?");
            dialog.btnYes()->click();
        });
    pane->DeleteArticles();
    EXPECT_TRUE(yes.Answered());
    EXPECT_EQ(Titles(pane->LastDeleteList()), QStringList({"Bravo", "Charlie"}));
    // Two of the six articles are gone from the table, and the grid agrees without being shown
    // again.
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_ARTICLE").toInt(), 4);
    EXPECT_EQ(Rows(), QStringList({"Alpha", "Delta", "Echo", "Foxtrot"}));

    // Posts of a blog are not articles to delete here.
    ShowBlog(15);
    // The answer above has been used and its timer is stopped, so this call has to return without
    // opening a dialog.
    pane->DeleteArticles();
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_ARTICLE").toInt(), 4);
}

TEST(DeleteArticleDialog, ShowsAmpersandsAndDefaultsToNoAndLocalOnly) {
    (void)EnsureWidgetTestApp();
    TfrmKibDlgDeleteArticleConfirmation dialog;
    EXPECT_TRUE(dialog.btnNo()->isDefault());
    EXPECT_TRUE(dialog.GetDeletePostArchives());
    // In a Qt button text a doubled ampersand shows as one; a single one would be taken as the
    // mark of a shortcut key.
    EXPECT_EQ(dialog.rbLocalOnly()->text(), "Delete entry && associated web diary archives");
    dialog.SetMessage("Do you want to delete \"Salt & Pepper\"?");
    // With plain text the label does not read markup characters in an entry's title as rich text.
    EXPECT_EQ(dialog.lblMessage()->textFormat(), Qt::PlainText);

    TModalAnswer<TfrmKibDlgDeleteArticleConfirmation> escape(
        [](TfrmKibDlgDeleteArticleConfirmation& modal) {
            // sendEvent delivers the key straight to the dialog, with no need for keyboard focus.
            // Escape has to end in mrCancel, which is a different result from pressing No.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&modal, &key);
        });
    EXPECT_EQ(dialog.Execute("Do you want to delete \"x\"?"), mrCancel);
}

TEST(PrintSetupWizard, DefaultsChoicesAndTheRangeCheck) {
    (void)EnsureWidgetTestApp();
    QStringList shown;
    // Records the text of each message box and answers it with OK, so none can block the run. The
    // hook refers to the local list and therefore has to be removed before the test ends.
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        shown.append(request.Text);
        return TKibMessageAnswer{IDOK, false};
    });
    // The chooser below captures this variable by reference, so clearing it later makes the same
    // chooser act like a dialog that was dismissed.
    QString pdf = QStringLiteral("/tmp/chosen.pdf");
    const auto savedChooser =
        TfrmKibWizardPrintSetup::SetPdfFileChooser([&](QWidget*) { return pdf; });
    // The chooser and the print file are shared by all wizards, so their old values are kept here
    // and put back at the end.
    const QString savedFile = TfrmJovPrintPreview::PrintToFile();
    {
        TfrmKibWizardPrintSetup wizard;
        // The PDF entry comes after the real printers, so its index is computed and does not
        // depend on how many the machine has.
        const int pdfPrinter = wizard.cxcbPrinters()->count() - 1;
        EXPECT_EQ(wizard.cxcbPrinters()->itemText(pdfPrinter), "PDF file");
        wizard.cxcbPrinters()->setCurrentIndex(pdfPrinter);
        TKibPrintOptionRec options;
        // A value that differs from the default. Reading 5 afterwards shows that Execute wrote the
        // field and did not leave what the caller had put there.
        options.PageNumberPosition = 9;
        {
            TModalAnswer<TfrmKibWizardPrintSetup> print(
                [](TfrmKibWizardPrintSetup& shown) { shown.acNext()->trigger(); });
            ASSERT_TRUE(wizard.Execute(options));
        }
        EXPECT_FALSE(options.IncludePageNumber);
        EXPECT_EQ(options.StartFromPage, 0);
        EXPECT_EQ(options.Continuity, 0);
        EXPECT_EQ(options.PageNumberPosition, 5);
        EXPECT_EQ(options.PageNumberFormat, 0);
        EXPECT_EQ(options.PrinterIndex, TfrmKibWizardPrintSetup::CurrentPrinterIndex());
        EXPECT_FALSE(options.PrintRange);
        EXPECT_EQ(options.NumberOfCopies, 1);
        EXPECT_TRUE(options.Collate);
        // The path from the chooser has been handed on to the preview as the file to print to.
        EXPECT_EQ(TfrmJovPrintPreview::PrintToFile(), pdf);

        // No file chosen for the PDF printer: nothing is printed.
        pdf.clear();
        TModalAnswer<TfrmKibWizardPrintSetup> print(
            [](TfrmKibWizardPrintSetup& shown) { shown.acNext()->trigger(); });
        EXPECT_FALSE(wizard.Execute(options));
    }
    {
        // An inverted range keeps the dialog open, even with "All pages".
        TfrmKibWizardPrintSetup wizard;
        // From 5 to 3 is reported as soon as the boxes hold it, before the wizard is executed.
        // Pressing Next reports it a second time, which makes the 2 messages counted at the end of
        // the block.
        wizard.cxsedFromPage()->setValue(5);
        wizard.cxsedToPage()->setValue(3);
        EXPECT_EQ(shown, QStringList({"Please specify a reasonable Print Range."}));
        TKibPrintOptionRec options;
        // A marker value: a cancelled wizard must leave the caller's options untouched, so 42 has
        // to be there afterwards.
        options.NumberOfCopies = 42;
        TModalAnswer<TfrmKibWizardPrintSetup> tryPrint([](TfrmKibWizardPrintSetup& shown) {
            shown.acNext()->trigger();
            // The failed check keeps the wizard open. The cancel that follows is what lets Execute
            // return.
            EXPECT_TRUE(shown.IsShownModal());
            shown.acCancel()->trigger();
        });
        EXPECT_FALSE(wizard.Execute(options));
        EXPECT_EQ(options.NumberOfCopies, 42);
        EXPECT_EQ(shown.size(), 2);
    }
    {
        TfrmKibWizardPrintSetup wizard;
        // Collating has a meaning for two copies or more, so the box is enabled at 2 and disabled
        // again at 1.
        wizard.cxsedNumberOfPage()->setValue(2);
        EXPECT_TRUE(wizard.cxchkCollate()->isEnabled());
        wizard.cxsedNumberOfPage()->setValue(1);
        EXPECT_FALSE(wizard.cxchkCollate()->isEnabled());
        // Letters do not reach a number box.
        wizard.cxsedStartPage()->setFocus();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(wizard.cxsedStartPage(), &letter);
        EXPECT_EQ(wizard.cxsedStartPage()->value(), 1);
    }
    // The hook refers to locals of this test, and the chooser, print file and chosen printer
    // outlive each wizard, so all four are reset for the tests that follow.
    SetKibMessageAnswerHook({});
    (void)TfrmKibWizardPrintSetup::SetPdfFileChooser(savedChooser);
    TfrmJovPrintPreview::SetPrintToFile(savedFile);
    TfrmKibWizardPrintSetup::ChosenPrinter() = -1;
}

TEST_F(LibraryPane, AnExceptionOfACommandIsShownAndTheProgramGoesOn) {
    // The test depends on the program's own application class, which catches what an event handler
    // throws; a plain QApplication would not do that.
    ASSERT_NE(dynamic_cast<TKibApplication*>(QCoreApplication::instance()), nullptr);
    // Replaces the recording hook of the fixture with one that fails in the middle of the command.
    publishing.Hooks.PrepareAndPublish = [](QWidget*, const TVeyArticleToPostArray&, int,
                                            TKibPublishBlogListInfoArray&,
                                            TKibPublishTargetInfoArray&, int&, uint8_t) -> bool {
        throw Exception(QStringLiteral("The wizard broke."));
    };
    ShowDate();
    Select({"Bravo"});
    // The next event after the failing one still runs.
    bool later = false;
    QEventLoop loop;
    // The action is triggered from a timer, so the exception travels through event delivery as it
    // would after a real click. Called directly, it would reach the test body.
    QTimer::singleShot(0, pane.get(), [this] { pane->Action("acPublishBlog")->trigger(); });
    QTimer::singleShot(0, &loop, [&] {
        later = true;
        loop.quit();
    });
    // The loop ends through the second timer, so getting past this line already shows that events
    // went on after the failure.
    loop.exec();
    EXPECT_TRUE(later);
    EXPECT_TRUE(Shown.contains("The wizard broke.")) << Shown.join("|").toStdString();
}

TEST_F(LibraryPane, ArticlesAnswerTheirPublishRecordsAndBlogKey) {
    Execute(
        "update JEB_VKD_POST_PROPERTY set CVKDPP_WANT_PUBLISH = 'Y', CVKDPP_POST_STATUS = 61 "
        "where CVKDPP_ID = 107");
    // Gives article 1 a blog of its own, which the GetPrimaryBlog checks below read back as 21.
    Execute("update JEB_VKD_ARTICLE set CVKDAR_PING_BLOG_LIST = 21 where CVKDAR_ID = 1");
    IPtr<ILannixArticle> articles;
    LannixRoot()->GetArticle(articles.put());
    ASSERT_TRUE(articles);
    TJovArticlePostListInfoArray posts;
    // The first argument picks the kind of list: 0 gives all records of the article, 1 those that
    // reached a blog. Article 1 has two, 101 on blog 11 and the waiting one for blog 21.
    articles->GetArticlePostList(0, 1, posts);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].PostId, 101);
    EXPECT_EQ(posts[0].BlogListId, 11);
    EXPECT_EQ(posts[0].ServerPostId, "p1");
    EXPECT_EQ(posts[0].WantPublish, 0);
    EXPECT_EQ(posts[1].BlogListId, 21);
    EXPECT_EQ(posts[1].WantPublish, 1);
    EXPECT_EQ(posts[1].PostStatus, 61);
    // Kind 1 counts what reached a blog: 103 never did.
    articles->GetArticlePostList(1, 3, posts);
    EXPECT_TRUE(posts.isEmpty());
    articles->GetArticlePostList(0, 3, posts);
    EXPECT_EQ(posts.size(), 1);

    EXPECT_EQ(articles->GetPrimaryBlog(1), 21);
    // 0 stands for no blog, and an unknown article id gets the same answer without an error.
    EXPECT_EQ(articles->GetPrimaryBlog(2), 0);
    EXPECT_EQ(articles->GetPrimaryBlog(999), 0);
    EXPECT_EQ(dmBloggingDB()->GetArticleBlogKey(1), 21);
}

// A folder row and three articles, the second of the second kind.
class ArticleListFrame : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // The fields have to be defined before CreateDataSet builds the table from them.
        TdmArticleList::DefineFields(table);
        table.CreateDataSet();
        // The folder row has id -1 and no parent. The articles name -1 as their parent, which
        // makes them its children in the tree.
        Add(-1, QVariant(), "Entries", 0);
        Add(1, -1, "One", 1);
        Add(2, -1, "Two", 2);
        Add(3, -1, "Three", 1);
        // Reports are stored in order, so tests can check the last one as well as how many there
        // were.
        frame.OnArticleFocused = [this](int32_t id, uint8_t kind) {
            focused.push_back({id, kind});
        };
        frame.OnArticleOpen = [this](int32_t id, uint8_t kind) { opened.push_back({id, kind}); };
    }
    // Append opens a new row, the fields are set on it, and Post puts it into the table.
    void Add(int id, const QVariant& parent, const char* title, int type) {
        table.Append();
        table.SetFieldValue("ArticleId", id);
        table.SetFieldValue("ArticlePID", parent);
        table.SetFieldValue("ArticleTitle", QString::fromLatin1(title));
        table.SetFieldValue("ArticleType", type);
        table.Post();
    }
    // Counts the top-level nodes. With the folder shown that is 1, however many articles lie under
    // it; in flat mode it is the number of articles.
    int Rows() const { return frame.cxdbtlArticleList()->model()->rowCount(); }

    TClientDataSet table;
    // Members are constructed before SetUp runs, so the application object has to exist already;
    // the global environment takes care of that.
    TframArticleList frame;
    std::vector<std::pair<int32_t, uint8_t>> focused;
    std::vector<std::pair<int32_t, uint8_t>> opened;
};

TEST_F(ArticleListFrame, FocusMovesReportOnceAndTellThePosition) {
    frame.LoadFrom(table);
    // The codes move to the first article (0), the previous row (1), the next (2) and the last
    // (3). The reported position is 1 on the first article, 2 in between and 3 on the last, and 0
    // on the folder row.
    frame.MoveFocus(0);
    // Loading and moving to the first article together give exactly one report, with the id and
    // the kind of the article.
    EXPECT_EQ(focused, (std::vector<std::pair<int32_t, uint8_t>>{{1, 1}}));
    EXPECT_EQ(frame.FocusPosition(), 1);
    frame.MoveFocus(2);
    EXPECT_EQ(focused.back(), (std::pair<int32_t, uint8_t>{2, 2}));
    EXPECT_EQ(frame.FocusPosition(), 2);
    frame.MoveFocus(3);
    EXPECT_EQ(frame.FocusPosition(), 3);

    // An unknown id moves nothing and still reports the focused row once.
    focused.clear();
    frame.FocusArticleById(42);
    EXPECT_EQ(focused, (std::vector<std::pair<int32_t, uint8_t>>{{3, 1}}));
    // Back over the first article reaches the folder row, which reports (0, 0).
    frame.FocusArticleById(1);
    frame.MoveFocus(1);
    EXPECT_EQ(focused.back(), (std::pair<int32_t, uint8_t>{0, 0}));
    EXPECT_EQ(frame.FocusPosition(), 0);
    // There is nothing above the folder row, so the focus stays there and the row is reported
    // again.
    frame.MoveFocus(1);
    EXPECT_EQ(focused.back(), (std::pair<int32_t, uint8_t>{0, 0}));
}

TEST_F(ArticleListFrame, FlatModeHidesTheFolderRowAcrossReloads) {
    frame.SetViewMode(1);
    frame.LoadFrom(table);
    EXPECT_EQ(Rows(), 3);
    // The second load shows that the mode belongs to the frame and is applied again to new data.
    frame.LoadFrom(table);
    EXPECT_EQ(Rows(), 3);
    frame.SetViewMode(0);
    EXPECT_EQ(Rows(), 1);  // the folder row, with the articles under it

    // With one article it is both first and last node.
    TClientDataSet one;
    TdmArticleList::DefineFields(one);
    one.CreateDataSet();
    one.Append();
    one.SetFieldValue("ArticleId", 7);
    one.SetFieldValue("ArticleType", 1);
    one.Post();
    frame.LoadFrom(one);
    frame.FocusArticleById(7);
    // A single article has no neighbour on either side and gives 0, the same value as the folder
    // row.
    EXPECT_EQ(frame.FocusPosition(), 0);
}

TEST_F(ArticleListFrame, EnterOpensOnlyWithoutModifiers) {
    frame.LoadFrom(table);
    frame.FocusArticleById(3);
    // The list acts on the release of the key, so the test sends releases. With Shift held nothing
    // may be opened.
    QKeyEvent shifted(QEvent::KeyRelease, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(frame.cxdbtlArticleList(), &shifted);
    EXPECT_TRUE(opened.empty());
    QKeyEvent plain(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(frame.cxdbtlArticleList(), &plain);
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, uint8_t>>{{3, 1}}));
}

TEST(ArticleBrowserCaption, CutsTitlesFrom31Characters) {
    // The limit lies between 30 and 31: a title of 31 characters is shown as its first 30 followed
    // by three dots, and one of 30 gets no dots.
    const struct {
        const char* name;
        QString title;
        QString shown;
    } rows[] = {
        {"30 characters stay whole", QString(30, u'a'), QString(30, u'a')},
        {"31 are cut to 30", QString(31, u'b'), QString(30, u'b') + "..."},
        {"short", "Harbour", "Harbour"},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(TfrmKibArticleBrowser::EntryCaption(row.title).startsWith(row.shown + " - "))
            << row.name;
}

TEST_F(LibraryPane, TheBrowserListsRichTextEntriesAndMovesThroughThem) {
    // Made on the heap because the window may delete itself when it closes; the guarded pointer
    // further down turns null when that happens.
    auto* browser = new TfrmKibArticleBrowser;
    const QPointer<TfrmKibArticleBrowser> alive(browser);
    // Bravo is an HTML document: it is not read here.
    ASSERT_TRUE(browser->ShowArticles({{1, "Alpha"}, {2, "Bravo"}, {3, "Charlie"}}, 0, QString()));
    // Three articles are passed in, but the HTML one is left out, so the total is 2 and moving to
    // the last one leads to Charlie.
    EXPECT_EQ(browser->StatusText(), "Total: 2");
    EXPECT_TRUE(browser->windowTitle().startsWith("Alpha - "));
    const auto enabled = [&](const char* name) {
        return browser->Action(QString::fromLatin1(name))->isEnabled();
    };
    EXPECT_FALSE(enabled("acFirstArticle"));
    EXPECT_FALSE(enabled("acPreviousArticle"));
    EXPECT_TRUE(enabled("acNextArticle"));
    EXPECT_TRUE(enabled("acLastArticle"));
    browser->Action("acLastArticle")->trigger();
    EXPECT_TRUE(browser->windowTitle().startsWith("Charlie - "));
    EXPECT_TRUE(enabled("acFirstArticle"));
    EXPECT_FALSE(enabled("acNextArticle"));
    EXPECT_FALSE(enabled("acLastArticle"));
    // The folder row shows the whole list.
    browser->TreeList()->MoveFocus(1);
    browser->TreeList()->MoveFocus(1);
    EXPECT_EQ(browser->cxpcArticleEditor()->currentIndex(), 0);
    delete browser;

    // Nothing to read: the window closes itself.
    auto* empty = new TfrmKibArticleBrowser;
    const QPointer<TfrmKibArticleBrowser> gone(empty);
    EXPECT_FALSE(empty->ShowArticles({{2, "Bravo"}}, 0, QString()));
    // A deferred deletion waits for an event loop, and none runs here, so the pending deletions
    // are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(LibraryPane, DraggedRowsCarryTheirIdsAndTheShownTag) {
    ShowDate();
    Select({"Bravo", "Charlie"});
    // The drag data belongs to the caller. The grid is given by its object name, and the ids
    // follow the selected rows: Bravo is 2 and Charlie 3.
    const std::unique_ptr<QMimeData> dated = pane->DragData("cxgdbbtblArticleDateView");
    const auto* records = dynamic_cast<const TJovDragRecordControlObject*>(dated.get());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->Ids, QList<int32_t>({2, 3}));

    Execute(
        "insert into JEB_VKD_ARTICLE_TAG (CVKDAT_ID, CVKDAT_CVKDAR_ID, CVKDAT_TAG_NAME) "
        "values (1, 4, 'Alps')");
    pane->ShowView(7, QStringLiteral("Alps"), NoDateTime, 15, 0);
    EXPECT_EQ(Rows(), QStringList({"Delta"}));
    const std::unique_ptr<QMimeData> tagged = pane->DragData("cxgdbbtblArticleDateCollectionView");
    // A list shown for a tag carries the tag's name along with the ids, in a class of its own.
    const auto* tag = dynamic_cast<const TJovArticleTagDragRecordControlObject*>(tagged.get());
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Ids, QList<int32_t>({4}));
    EXPECT_EQ(tag->TagName, "Alps");
    Select({});
    // Without selected rows there is nothing to drag, and the result is null and not an empty
    // object.
    EXPECT_EQ(pane->DragData("cxgdbbtblArticleDateCollectionView"), nullptr);
}

TEST_F(LibraryPane, ArticlesOutsideTheRangeAreNotAddedWhileTheFilterShows) {
    (void)TJovFileDataUtilsAppOptions().SetMyArticleDataFilter(5);
    ShowStatus(1);
    TJovArticleInfoRec info;
    info.ArticleId = 4;
    info.Title = QStringLiteral("Delta");
    info.EntryDate = EncodeDateTime(2024, 3, 1);
    // The entry date stays the same in both attempts; it is the modified date that decides. 2020
    // lies outside the range, so the row is refused and the hint stays.
    info.ModifiedDate = EncodeDateTime(2020, 5, 5);
    EXPECT_FALSE(pane->AddArticleRow(info));
    EXPECT_EQ(pane->GetCount(), 0);
    EXPECT_EQ(pane->HintText(), "Please click here to display all 6 entries.");

    // A date of today lies in the range, so the row is added and selected. The return value tells
    // whether the article was listed before, not whether it was added, hence false first and true
    // the second time.
    info.ModifiedDate = Date();
    EXPECT_FALSE(pane->AddArticleRow(info));  // it was not listed before
    EXPECT_EQ(Rows(), QStringList({"Delta"}));
    EXPECT_EQ(pane->GetSelectedKey(0), 4);
    EXPECT_TRUE(pane->AddArticleRow(info));

    // Without a filter row every article is added.
    ShowDate();
    info.ArticleId = 9;
    info.Title = QStringLiteral("Golf");
    info.ModifiedDate = EncodeDateTime(2020, 5, 5);
    // The range option is still 5 and the article dates from 2020, yet it is added, because the
    // list of a date has no filter row.
    EXPECT_FALSE(pane->AddArticleRow(info));
    EXPECT_TRUE(Rows().contains("Golf"));
    EXPECT_TRUE(pane->RemoveArticleRow(9));
    EXPECT_FALSE(Rows().contains("Golf"));
}

TEST_F(LibraryPane, DeletePostAsksTheHostAndCanKeepThePostOnTheBlog) {
    ShowBlog(15);
    Select({"Alpha"});
    const int32_t post = pane->GetSelectedKey(0);
    {
        TModalAnswer<TfrmKibDlgDeleteBlogConfirmation> archiveOnly(
            [](TfrmKibDlgDeleteBlogConfirmation& dialog) {
                EXPECT_EQ(dialog.lblMessage()->text(), "Do you want to delete \"Alpha\"?");
                // Chooses to give up the local record and leave the post on the blog. The query
                // after the block finds no server post id for the record any more.
                dialog.rbLocalOnly()->setChecked(true);
                dialog.btnYes()->click();
            });
        pane->DeletePosts();
        EXPECT_TRUE(archiveOnly.Answered());
    }
    EXPECT_TRUE(Scalar(QStringLiteral(
                           "select CVKDPP_POST_ID from JEB_VKD_POST_PROPERTY where CVKDPP_ID = %1")
                           .arg(post))
                    .isNull());

    // The hook now refuses blog 11, so DeletePosts ends with a message and opens no dialog, which
    // nobody would answer here.
    deletingBlog = 0;
    ShowBlog(15);
    ASSERT_GT(pane->GetSelectedCount(), 0);
    pane->DeletePosts();
    // The whole list is compared, which also shows that the first deletion brought up no message.
    EXPECT_EQ(Shown, QStringList({"Delete post is not supported by the server."}));
}

TEST_F(LibraryPane, RetryAllResendsTheOutboxOnceSomethingSendsIt) {
    Execute(
        "update JEB_VKD_POST_PROPERTY set CVKDPP_POST_STATUS = 160, CVKDPP_USE_FOR_PING = 'Y' "
        "where CVKDPP_ID = 102");
    Execute("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_STATUS = 61 where CVKDPP_ID = 106");
    // The records were changed by SQL, so the module has to load its outbox again before the pane
    // can act on it.
    dmBloggingDB()->LoadOutboxPosts();
    std::vector<std::tuple<int32_t, int32_t, bool>> sent;
    // As long as this callback is not set, the action is disabled, since nothing could send the
    // posts. It is told the article, the blog and the ping flag.
    dmBloggingDB()->ResendPost = [&](int32_t article, int32_t blog, bool ping) {
        sent.emplace_back(article, blog, ping);
    };
    pane->UpdateActions();
    ASSERT_TRUE(Enabled("acRetryAllPost"));
    pane->Action("acRetryAllPost")->trigger();
    // Both records are sent in order. Record 102 was marked for a ping above and gives true;
    // record 106 was not and gives false.
    EXPECT_EQ(sent,
              (std::vector<std::tuple<int32_t, int32_t, bool>>{{2, 11, true}, {6, 12, false}}));
}

// A job grid over a plain model: the second column holds a job's reference
// id, the third its type; what the pane asks of it is logged.
class TGridOutboxJobs : public TframMyArticle::IOutboxJobs {
public:
    // The page is the grid's parent and deletes it, so this object keeps a plain pointer. The
    // model and the log belong to the test and have to outlive it.
    TGridOutboxJobs(QWidget* page, QStandardItemModel& jobs, QStringList& log)
        : grid_(new QTableView(page)), log_(log) {
        grid_->setModel(&jobs);
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    QWidget* Frame() const override { return grid_; }
    int SelectedCount() const override { return int(Rows().size()); }
    int32_t SelectedReferenceId(int n) const override { return Cell(n, 1).toInt(); }
    bool IsEmpty() const override { return grid_->model()->rowCount() == 0; }
    // Types 106 to 110 count as comment jobs: a selection with type 107 gives false, one with
    // types 1 and 100 gives true. An empty selection also gives true.
    bool SelectionHasNoCommentTasks() const override {
        for (int n = 0; n < SelectedCount(); ++n)
            if (Cell(n, 2).toInt() >= 106 && Cell(n, 2).toInt() <= 110)
                return false;
        return true;
    }
    // Nothing is really stopped; the number of the chosen cancel kind goes into the log, where the
    // tests compare it.
    void Cancel(TCancel which) override { log_ << QStringLiteral("cancel %1").arg(int(which)); }
    void Resume(bool selectedOnly) override {
        log_ << (selectedOnly ? QStringLiteral("resume selected") : QStringLiteral("resume all"));
    }
    // The handler is kept in a public member, so a test can call it in place of a real right
    // click.
    void SetOnContextMenu(std::function<void(int X, int Y)> handler) override {
        ContextMenu = std::move(handler);
    }
    QTableView* Grid() const override { return grid_; }
    std::function<void(int X, int Y)> ContextMenu;

private:
    [[nodiscard]] QModelIndexList Rows() const { return grid_->selectionModel()->selectedRows(); }
    [[nodiscard]] QVariant Cell(int n, int column) const {
        // A number beyond the selection gives an invalid index, whose data is an empty value, so
        // SelectedReferenceId then returns 0.
        return grid_->model()->index(Rows().value(n).row(), column).data();
    }
    QTableView* grid_;
    QStringList& log_;
};

// The same grid that also names its selected jobs.
class TNamedOutboxJobs final : public TGridOutboxJobs {
public:
    using TGridOutboxJobs::TGridOutboxJobs;
    // The description is the text in the first column, where JobRow puts the job's name; a number
    // past the selection gives an empty string.
    QString SelectedDescription(int n) const override {
        const QModelIndexList rows = Grid()->selectionModel()->selectedRows();
        return n < rows.size() ? rows[n].data().toString() : QString();
    }
};

// The columns are in the order TGridOutboxJobs reads them: name, reference id, type. The model
// takes ownership of the items when the row is appended.
QList<QStandardItem*> JobRow(const QString& name, int reference, int type) {
    return {new QStandardItem(name), new QStandardItem(QString::number(reference)),
            new QStandardItem(QString::number(type))};
}

// The outbox's total is the rows of its job grid, kept as jobs come and go.
TEST_F(LibraryPane, TheOutboxCountsTheJobsItLists) {
    // The model and the log are declared before the pane, because the grid inside the pane refers
    // to both until it is destroyed.
    QStandardItemModel jobs;
    QStringList log;
    jobs.appendRow(new QStandardItem(QStringLiteral("first job")));
    auto outboxPane = std::make_unique<TframMyArticle>();
    outboxPane->SetOutboxFrameFactory(
        [&](QWidget* page) { return std::make_unique<TGridOutboxJobs>(page, jobs, log); });
    QList<int> totals;
    outboxPane->OnRowsChanged = [&totals](int count) { totals.append(count); };
    outboxPane->ShowView(3, QString(), NoDateTime, 2, -2);
    EXPECT_EQ(outboxPane->GetCount(), 1);
    jobs.appendRow(new QStandardItem(QStringLiteral("second job")));
    EXPECT_EQ(outboxPane->GetCount(), 2);
    jobs.removeRow(0);
    // Clearing resets the model and does not remove its rows one by one, so the pane has to follow
    // resets as well.
    jobs.clear();
    EXPECT_EQ(outboxPane->GetCount(), 0);
    // Adding the second job gives 2, removing a row 1 and clearing 0. The 1 from the first showing
    // is missing, so showing the view does not report a total.
    EXPECT_EQ(totals, QList<int>({2, 1, 0}));
    // Jobs that come while another page shows do not touch that page's total.
    outboxPane->ShowView(0, QString(), EncodeDateTime(2024, 3, 1), 0, 0);
    totals.clear();
    jobs.appendRow(new QStandardItem(QStringLiteral("third job")));
    EXPECT_TRUE(totals.isEmpty());
    outboxPane.reset();
}

// The outbox's commands act on its job grid: cancels and Resume All while it
// lists jobs, Resume and Edit on a selection (Edit never on a comment job),
// the selected jobs' keys are their reference ids.
TEST_F(LibraryPane, TheOutboxCommandsActOnItsJobGrid) {
    QStandardItemModel jobs;
    QStringList log;
    TGridOutboxJobs* grid = nullptr;
    auto outbox = std::make_unique<TframMyArticle>();
    outbox->SetOutboxFrameFactory([&](QWidget* page) {
        auto made = std::make_unique<TGridOutboxJobs>(page, jobs, log);
        grid = made.get();
        return made;
    });
    // The factory is called as soon as it is set, before the outbox is shown for the first time.
    ASSERT_NE(grid, nullptr);
    outbox->ShowView(3, QString(), NoDateTime, 2, -2);
    const auto enabled = [&](const char* name) {
        return outbox->Action(QString::fromLatin1(name))->isEnabled();
    };
    const char* const listCommands[] = {"acCancelAllTask",       "acCancelRunningTask",
                                        "acCancelScheduledTask", "acCancelSelectedTask",
                                        "acCancelTask",          "acPublishBlog"};
    // The names include acPublishBlog, which is the Resume All command in this view.
    for (const char* name : listCommands)
        EXPECT_FALSE(enabled(name)) << name << " with no job";

    jobs.appendRow(JobRow(QStringLiteral("post"), 102, 1));
    jobs.appendRow(JobRow(QStringLiteral("comment"), 7, 107));
    // No UpdateActions call is made in between: the states have to follow the model when jobs
    // arrive.
    for (const char* name : listCommands)
        EXPECT_TRUE(enabled(name)) << name << " with jobs";
    EXPECT_FALSE(enabled("acResumeSelectedTask"));
    EXPECT_EQ(outbox->GetSelectedCount(), 0);

    grid->Grid()->selectRow(0);
    EXPECT_EQ(outbox->GetSelectedCount(), 1);
    // The key comes from the second column, which holds the reference id 102 of the first job.
    EXPECT_EQ(outbox->GetSelectedKey(0), 102);
    EXPECT_TRUE(enabled("acResumeSelectedTask"));
    // Whether editors can be opened depends on the program state around the test, so the expected
    // value is computed and not fixed.
    EXPECT_EQ(enabled("acOpenArticles"),
              bool(dmArticleManagerUtils() && dmArticleManagerUtils()->CanOpenEditors()));
    grid->Grid()->selectAll();
    EXPECT_EQ(outbox->GetSelectedCount(), 2);
    EXPECT_FALSE(enabled("acOpenArticles")) << "a comment job is selected";

    for (const char* name : {"acCancelAllTask", "acCancelRunningTask", "acCancelScheduledTask",
                             "acCancelSelectedTask", "acResumeSelectedTask", "acPublishBlog"})
        outbox->Action(QString::fromLatin1(name))->trigger();
    // The cancel commands map to 0 for all, 1 for running, 2 for scheduled and 3 for selected
    // jobs. The two resume commands follow in the order they were triggered.
    EXPECT_EQ(log, QStringList({"cancel 0", "cancel 1", "cancel 2", "cancel 3", "resume selected",
                                "resume all"}));
    outbox->Action("acCancelTask")->trigger();
    EXPECT_TRUE(enabled("acCancelTask"));

    // A right click on the grid asks the pane's owner for the grid's menu.
    QPoint asked;
    outbox->OnTaskNotify = [&asked](int x, int y) { asked = QPoint(x, y); };
    ASSERT_TRUE(grid->ContextMenu);
    // Calls the stored handler as the grid would; the coordinates have to reach the owner
    // unchanged.
    grid->ContextMenu(12, 34);
    EXPECT_EQ(asked, QPoint(12, 34));
    outbox.reset();
}

// The job list's owner may come after the pane: the outbox takes its grid
// when it is shown. Delete on the grid asks and stops the selected jobs, whose
// titles are their descriptions; a double click on the empty grid makes a
// new entry and never a job action.
TEST_F(LibraryPane, TheOutboxTakesALateJobGridAndDeleteStopsItsJobs) {
    QStandardItemModel jobs;
    QStringList log;
    auto outbox = std::make_unique<TframMyArticle>();
    TGridOutboxJobs* grid = nullptr;
    bool listExists = false;
    // Returns null as long as the job list is missing. The pane must accept that and ask again
    // when the outbox is shown.
    outbox->SetOutboxFrameFactory(
        [&](QWidget* page) -> std::unique_ptr<TframMyArticle::IOutboxJobs> {
            if (!listExists)
                return nullptr;
            auto made = std::make_unique<TNamedOutboxJobs>(page, jobs, log);
            grid = made.get();
            return made;
        });
    listExists = true;
    outbox->ShowView(3, QString(), NoDateTime, 2, -2);
    ASSERT_NE(grid, nullptr) << "the outbox made no job grid when shown";
    jobs.appendRow(JobRow(QStringLiteral("Spring & Summer"), 102, 100));
    jobs.appendRow(JobRow(QStringLiteral("Autumn"), 103, 100));
    EXPECT_TRUE(outbox->Action("acCancelTask")->isEnabled());

    QStringList asked;
    // Captured by reference, so the same hook says No first and Yes later.
    int answer = IDNO;
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        asked.append(request.Text);
        return TKibMessageAnswer{answer, false};
    });
    // The key goes to the grid itself, so the pane has to catch it there.
    const auto pressDelete = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(grid->Grid(), &key);
    };
    grid->Grid()->selectRow(0);
    TKibArticleTitleInfoArray titles;
    outbox->GetSelectedTitleInfos(titles);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0].Id, 102);
    EXPECT_EQ(titles[0].Title, "Spring & Summer");
    pressDelete();
    // The title keeps its single ampersand, while the question doubles it, so that a message box
    // does not read it as a shortcut mark.
    EXPECT_EQ(asked, QStringList{"Do you want to stop processing \"Spring && Summer\"?"});
    EXPECT_TRUE(log.isEmpty()) << "No stops nothing";
    answer = IDYES;
    grid->Grid()->selectAll();
    asked.clear();
    pressDelete();
    // With several jobs the question gives their number instead of a title. After Yes the log
    // holds one cancel of kind 3, the selected jobs.
    EXPECT_EQ(asked, QStringList{"Do you want to stop processing these 2 posts?"});
    EXPECT_EQ(log, QStringList{"cancel 3"});
    // The hook refers to locals of this test, so it is removed before they go.
    SetKibMessageAnswerHook({});
    outbox.reset();
}

// A double click reaches a grid through its viewport: on a month's row it
// opens that month.
TEST_F(LibraryPane, ADoubleClickOnARowOpensIt) {
    // Sub kind -1 lists the months of the year that is passed as the id.
    pane->ShowView(9, QString(), NoDateTime, -1, 2024);
    // The grid needs a layout before visualRect can give a cell's real place for the click.
    pane->show();
    QTableView* months = pane->ShownGridView();
    ASSERT_NE(months, nullptr);
    ASSERT_GT(months->model()->rowCount(), 0);
    QList<int> opened;
    pane->OnMonthOpen = [&opened](int month) { opened.append(month); };
    months->selectRow(0);
    const QPoint at = months->visualRect(months->model()->index(0, 1)).center();
    // The viewport receives the mouse events of an item view, and the position is in its
    // coordinates; the event also wants the matching screen position.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, months->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(months->viewport(), &twice);
    ASSERT_EQ(opened.size(), 1);
    // In this view a row's key is the month, and the double click has to report the same number,
    // once.
    EXPECT_EQ(opened[0], pane->GetSelectedKey(0));
    pane->hide();
}

// The pane in several views, the browser and the print set-up, as PNGs.
TEST_F(LibraryPane, Screenshots) {
    // Without the variable the test is skipped, so an ordinary run writes no pictures.
    const QByteArray folder = qgetenv("TARNWICK_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOTS not set";
    const auto save = [&](QWidget& widget, const char* name) {
        widget.show();
        QCoreApplication::processEvents();
        // An assertion inside a lambda leaves the lambda alone, so a picture that can't be written
        // is a failure but the remaining ones are still made.
        ASSERT_TRUE(widget.grab().save(QString::fromLocal8Bit(folder) + "/" +
                                       QString::fromLatin1(name) + ".png"));
    };
    pane->resize(900, 420);
    ShowDate();
    save(*pane, "pane_date");
    (void)TJovFileDataUtilsAppOptions().SetMyArticleDataFilter(5);
    ShowStatus(1);
    save(*pane, "pane_status_hint");
    (void)TJovFileDataUtilsAppOptions().SetMyArticleDataFilter(7);
    ShowBlog(15);
    save(*pane, "pane_posts");
    ShowBlog(16);
    save(*pane, "pane_pages");
    ShowBlog(17);
    save(*pane, "pane_comments");
    pane->ShowView(3, QString(), NoDateTime, 1, 0);
    save(*pane, "pane_accounts");
    TfrmKibArticleBrowser browser;
    // The browser is on the stack here, so deleting itself on close has to be switched off.
    browser.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(browser.ShowArticles({{1, "Alpha"}, {3, "Charlie"}, {4, "Delta"}}, 3, QString()));
    save(browser, "browser");
    TfrmKibWizardPrintSetup wizard;
    save(wizard, "print_setup");
}

}  // namespace

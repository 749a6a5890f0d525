/*
 * Exercises the article pane, article browser, import wizard and recent-entries pane against one
 * temporary blog database. The fixture installs the program-wide data modules over that store and
 * then builds the article pane, so each test starts with loaded modules. The tests either pick
 * rows in the pane and read them back as title records, or change the store through SQL and check
 * what a widget then shows. Modules keep what they have loaded, so a test that adds rows behind
 * them reloads the one concerned.
 */
#include "BlogSideStore.h"
#include "JovFileDataUtils.h"
#include "KibDataArticle.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleList.h"
#include "KibDataArticleMonthView.h"
#include "KibDataArticleStatusView.h"
#include "KibDataArticleTag.h"
#include "KibDataBloggingDB.h"
#include "KibFrameArticleList.h"
#include "KibFrameMyArticle.h"
#include "KibFrmArticleBrowser.h"
#include "KibMainRecentEntries.h"
#include "KibMainWindowModules.h"
#include "KibWizardImportFile.h"
#include "TestProgramState.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QTableView>
#include <QTreeView>
#include <functional>

namespace {

// The library pane over the blog-side store: six articles of 1 March 2024
// ("Alpha" locked, "Charlie" a draft), blog 11 with its posts.
class ArticleTitleInfo : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the check keeps
        // the modules from being built over a store that failed to open.
        if (HasFatalFailure())
            return;
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.path() + QStringLiteral("/settings"));
        (void)TJovFileDataUtilsAppOptions().SetMyArticleDataFilter(7);
        // The database module goes in first; the article, category, tag and month modules set up
        // below are loaded from the store.
        SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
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
        // Built last, once the modules are installed and filled.
        pane = std::make_unique<TframMyArticle>();
        pane->resize(900, 500);
    }

    void TearDown() override {
        // Teardown runs in reverse: the pane goes before the modules it shows, the database module
        // after the other modules, and the settings root before the base class cleans up.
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

    // Selects the rows whose titles are given, in the date view of 1 March.
    void SelectByDate(const QStringList& titles) {
        // View 0 is the date view here; view 3, used further down, lists the posts of a blog.
        pane->ShowView(0, QString(), EncodeDateTime(2024, 3, 1), 0, 0);
        QAbstractItemModel& model = *pane->ShownGridView()->model();
        int column = 0;
        // Finds the column by its header text, so the helper does not depend on column order.
        while (column < model.columnCount() && model.headerData(column, Qt::Horizontal) != "Title")
            ++column;
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            if (titles.contains(model.index(row, column).data().toString()))
                rows.append(row);
        // Rows are gathered top to bottom, so the selection follows the grid's order and not the
        // order of the titles passed in. Titles that match no row are skipped silently, which is
        // why callers check the resulting count.
        pane->SelectRows(rows);
    }

    std::unique_ptr<TframMyArticle> pane;

private:
    std::unique_ptr<TTestSettingsRoot> settings_;
};

TEST_F(ArticleTitleInfo, RecordsCarryTheRowsStateIntoTheBrowser) {
    SelectByDate({"Alpha", "Bravo", "Charlie"});
    TKibArticleTitleInfoArray infos;
    pane->GetSelectedTitleInfos(infos);
    ASSERT_EQ(infos.size(), 3);
    EXPECT_EQ(infos[0].Id, 1);
    EXPECT_TRUE(infos[0].Locked);
    EXPECT_FALSE(infos[0].Draft);
    // Date-times are day numbers with the time as a fraction, so the cast to int compares the day
    // alone.
    EXPECT_EQ(int(infos[0].ArticleDate), int(EncodeDateTime(2024, 3, 1)));
    EXPECT_FALSE(IsNoDateTime(infos[0].LastModified));
    EXPECT_EQ(infos[1].Format, 1);
    EXPECT_EQ(infos[2].Format, 0);
    EXPECT_TRUE(infos[2].Draft);
    EXPECT_FALSE(infos[2].Locked);

    // Post rows: the article and its post record, always published.
    pane->ShowView(3, QString(), NoDateTime, 15, 11);
    // The same array is reused: a size of 2 also shows that the three earlier records were
    // replaced, not appended to.
    pane->GetAllTitleInfos(infos);
    ASSERT_EQ(infos.size(), 2);
    for (const TKibArticleTitleInfoRec& info : infos) {
        EXPECT_EQ(info.PublishStatus, 2);
        // Looks the post up in the database and expects to land on the same article, which ties
        // both ids in the record together.
        EXPECT_EQ(dmBloggingDB()->GetArticleIdOfPost(info.PostId), info.Id);
    }

    // The browser's list shows what the records say.
    TfrmKibArticleBrowser browser;
    TKibArticleTitleInfoRec charlie{3, "Charlie"};
    charlie.Draft = true;
    charlie.PublishStatus = 1;
    charlie.LastPublished = EncodeDateTime(2024, 3, 2);
    // The 3 asks for Charlie to be the current entry, though it is second in the list; the field
    // checks below read that current record.
    ASSERT_TRUE(browser.ShowArticles({{1, "Alpha"}, charlie}, 3, QString()));
    TClientDataSet& shown = browser.TreeList()->DataModule().GetDisplaySource();
    EXPECT_EQ(shown.FieldValue(QStringLiteral("ArticleId")).toInt(), 3);
    EXPECT_TRUE(shown.FieldValue(QStringLiteral("DraftStatus")).toBool());
    EXPECT_FALSE(shown.FieldValue(QStringLiteral("LockStatus")).toBool());
    EXPECT_EQ(shown.FieldValue(QStringLiteral("PublishStatus")).toInt(), 1);
    EXPECT_EQ(int(shown.FieldValue(QStringLiteral("LastPublished")).toDouble()),
              int(EncodeDateTime(2024, 3, 2)));
    // No article date was set on the record, so the field must be null and not a zero date.
    EXPECT_TRUE(shown.FieldValue(QStringLiteral("ArticleDateTime")).isNull());
}

// The import wizard's Tag page offers the store's tags to tick.
TEST_F(ArticleTitleInfo, TheImportWizardsTagPageListsTheStoresTags) {
    Execute("insert into JEB_VKD_TAG_LOOKUP (CVKDTL_NAME) values ('harbour')");
    // The fixture loaded the tags before this insert, so without the reload the new tag would not
    // be known to the module.
    dmArticleTag()->Reload();
    TfrmKibWizardImportFile wizard(TKibImportSteps{}, nullptr);
    // The wizard lives on the stack and must not delete itself when closed.
    wizard.SetFreeOnClose(false);
    wizard.Prepare(false);
    wizard.show();
    QApplication::processEvents();
    QStringList shown;
    for (QTreeView* tree : wizard.findChildren<QTreeView*>()) {
        QAbstractItemModel* model = tree->model();
        // A std::function lets the lambda call itself. It visits every cell of a level and
        // descends through column 0, where children conventionally hang; a tree without a model
        // ends the loop at once.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; model && row < model->rowCount(parent); ++row) {
                for (int column = 0; column < model->columnCount(parent); ++column)
                    shown << model->index(row, column, parent).data().toString();
                walk(model->index(row, 0, parent));
            }
        };
        walk({});
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("harbour")))
        << wizard.findChildren<QTreeView*>().size()
        << " trees: " << shown.join(QLatin1Char('|')).toStdString();
}

// The recent entries read the same store.
using RecentEntries = ArticleTitleInfo;

TEST_F(RecentEntries, ListTheLastChangedFirstAndOpenTheClickedOne) {
    // Each article gets its own day at the same time: id 1 becomes 2 March and id 6 becomes 7
    // March, so newest first means descending ids.
    Execute(
        "update JEB_VKD_ARTICLE set CVKDAR_TIME_MODIFIED = '10:00:00', "
        "CVKDAR_DATE_MODIFIED = dateadd(CVKDAR_ID day to date '2024-03-01')");
    TKibRecentEntriesPane recent(KibProgramMainWindowModules());
    std::vector<int32_t> opened;
    int closed = 0;
    recent.OpenEntry = [&](int32_t id) { opened.push_back(id); };
    recent.OnOpened = [&] { ++closed; };
    const auto shown = [&] {
        QStringList titles;
        for (int row = 0; row < recent.List()->count(); ++row)
            titles.append(recent.List()->item(row)->text());
        return titles;
    };
    recent.show();
    EXPECT_EQ(shown(), QStringList({"Foxtrot", "Echo", "Delta", "Charlie", "Bravo", "Alpha"}));
    // Emits the signal directly in place of a mouse click. Row 2 is the third entry, Delta, hence
    // id 4 below.
    emit recent.List()->itemClicked(recent.List()->item(2));
    EXPECT_EQ(opened, std::vector<int32_t>{4});
    EXPECT_EQ(closed, 1);

    // Shown again, the list follows the store.
    recent.hide();
    // Later than 7 March 2024, the newest date so far, so Bravo must move to the top once the pane
    // is shown again.
    Execute("update JEB_VKD_ARTICLE set CVKDAR_DATE_MODIFIED = '2025-01-01' where CVKDAR_ID = 2");
    recent.show();
    EXPECT_EQ(shown().first(), "Bravo");
    emit recent.List()->itemClicked(recent.List()->item(0));
    // The vector keeps the earlier click, so 2 is added after 4.
    EXPECT_EQ(opened, (std::vector<int32_t>{4, 2}));
}

TEST_F(RecentEntries, Screenshot) {
    const QByteArray folder = qgetenv("TARNWICK_SCREENSHOTS");
    // An unset and an empty variable both skip the test, so ordinary runs write no image.
    if (folder.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOTS not set";
    TKibRecentEntriesPane recent(KibProgramMainWindowModules());
    recent.resize(360, 300);
    recent.show();
    QCoreApplication::processEvents();
    // Saving does not create directories, so the folder must already exist or the assertion fails.
    ASSERT_TRUE(recent.grab().save(QString::fromLocal8Bit(folder) + "/recent_entries.png"));
}

}  // namespace

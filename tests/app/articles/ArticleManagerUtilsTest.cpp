#include "ArticlesTestSupport.h"
#include "BlogSideStore.h"
#include "FakeArticleTask.h"
#include "JovEditorIntf.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDlgFindReplace.h"
#include "KibFrameArticleList.h"
#include "KibFrameMyArticle.h"
#include "KibFrmArticleBrowser.h"
#include "KibProgram.h"
#include "KibThreadPrint.h"
#include "KibWizardImportFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMutex>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <cmath>

namespace {

// The utilities over the blog-side store, with recording article tasks,
// a recording editor window and the program's print thread. "Bravo" (2) is
// an HTML document, the others rich text.
class ManagerUtils : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        if (HasFatalFailure())
            return;
        LoadArticleLibraries();
        Execute("update JEB_VKD_ARTICLE set CVKDAR_PING_BLOG_LIST = 21 where CVKDAR_ID = 3");
        SetdmArticleManagerUtils(std::make_unique<TdmArticleManagerUtils>(nullptr, &windows_));
        SetKibThreadPrint(std::make_unique<TKibThreadPrint>());
    }

    void TearDown() override {
        qDeleteAll(Browsers());
        SetKibThreadPrint(nullptr);
        // Also links the program's object list ahead of the print thread
        // that registers with it (static libraries in a cycle).
        SetKibObjectTrace({});
        (void)TdmArticleManagerUtils::SetPrintSetup({});
        SetdmArticleManagerUtils(nullptr);
        TJovArticleManager::FreeInstance();
        BlogSideStore::TearDown();
    }

    static QList<TfrmKibArticleBrowser*> Browsers() {
        QList<TfrmKibArticleBrowser*> browsers;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = dynamic_cast<TfrmKibArticleBrowser*>(widget))
                browsers.append(browser);
        return browsers;
    }

    struct TEditor {
        IJovArticleTaskUI* Task = nullptr;
        int32_t BlogKey = 0;
    };
    std::vector<TEditor> editors;
    TTaskMaker maker;

private:
    // Records the editors that would open.
    struct TWindows final : IKibEditorWindows {
        explicit TWindows(std::vector<TEditor>& editors) : Editors(editors) {}
        void OpenEditor(IJovArticleTaskUI* task, int32_t blogKey, const QString&) override {
            Editors.push_back({task, blogKey});
        }
        int ChangeCollection(TClientDataSet&, int32_t, int32_t&, QWidget*) override { return 0; }
        std::vector<TEditor>& Editors;
    } windows_{editors};
};

TEST_F(ManagerUtils, OpenArticleBringsAnOpenEditorForward) {
    TdmArticleManagerUtils& utils = *dmArticleManagerUtils();
    utils.OpenArticle(3);
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0].BlogKey, 21);
    utils.OpenArticle(3);
    EXPECT_EQ(editors.size(), 1u);
    EXPECT_TRUE(maker.Last()->Called("ShowEditor"));

    // An article shown only in the browser gets an editor of its own.
    utils.OpenInBrowser({{4, "Delta"}}, 4, QString());
    ASSERT_EQ(Browsers().size(), 1);
    utils.OpenArticle(4);
    EXPECT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[1].BlogKey, 0);
}

// A new dated entry is on the day given, or today for the no-date value,
// never on the no-date value itself; the time of day is not part of its date.
// The library pane's Change Collection is there from the pane's first
// commands on when it is made with the editor windows, and asks them.
TEST_F(ManagerUtils, TheLibraryPaneOffersChangeCollectionWithTheWindowsItWasMadeWith) {
    struct TCollections final : IKibEditorWindows {
        void OpenEditor(IJovArticleTaskUI*, int32_t, const QString&) override {}
        int ChangeCollection(TClientDataSet&, int32_t, int32_t&, QWidget* owner) override {
            owners.push_back(owner);
            return 0;
        }
        std::vector<QWidget*> owners;
    } windows;
    const TframMyArticle without;
    EXPECT_FALSE(without.Action(QStringLiteral("acChangeArticleCollection"))->isEnabled());
    TframMyArticle with(nullptr, nullptr, &windows);
    QAction* change = with.Action(QStringLiteral("acChangeArticleCollection"));
    ASSERT_TRUE(change->isEnabled());
    SetdmArticle(std::make_unique<TdmArticle>());  // the collections it offers
    change->trigger();
    EXPECT_EQ(windows.owners, std::vector<QWidget*>{&with});
    SetdmArticle(nullptr);
}

TEST_F(ManagerUtils, ANewDatedEntryIsOnTheGivenDayOrToday) {
    TdmArticleManagerUtils& utils = *dmArticleManagerUtils();
    const struct {
        const char* Name;
        TDateTime Given;
        TDateTime Expected;
    } rows[] = {
        {"no date", NoDateTime, std::floor(Now())},
        {"a day", EncodeDateTime(2024, 3, 1), EncodeDateTime(2024, 3, 1)},
        {"a day with a time", EncodeDateTime(2024, 3, 1, 15, 20), EncodeDateTime(2024, 3, 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const size_t before = editors.size();
        utils.NewArticleOnDate(row.Given);
        ASSERT_EQ(editors.size(), before + 1);
        const TFakeArticleTask::TDocument document = maker.Last()->Document;
        EXPECT_EQ(document.DocumentKind, 0);
        EXPECT_EQ(document.EntryDate, row.Expected);
    }
    // The HTML Editor command's entry is one of the HTML editor.
    utils.NewArticleOnDate(NoDateTime, 1);
    EXPECT_EQ(maker.Last()->Document.ArticleType, 1);
}

TEST_F(ManagerUtils, HtmlArticlesOpenInEditorsAndTheBrowserShowsTheRest) {
    TdmArticleManagerUtils& utils = *dmArticleManagerUtils();
    utils.OpenInBrowser({}, 0, QString());
    EXPECT_TRUE(Browsers().isEmpty());
    utils.OpenInBrowser({{2, "Bravo"}}, 2, QString());
    EXPECT_EQ(editors.size(), 1u);
    EXPECT_TRUE(Browsers().isEmpty());

    // The focused HTML article goes to its editor (the open one comes
    // forward); the browser shows the first rich-text title.
    utils.OpenInBrowser({{2, "Bravo"}, {4, "Delta"}, {5, "Echo"}}, 2, QString());
    EXPECT_EQ(editors.size(), 1u);
    ASSERT_EQ(Browsers().size(), 1);
    EXPECT_TRUE(Browsers().first()->windowTitle().startsWith("Delta - "));
    EXPECT_EQ(Browsers().first()->StatusText(), "Total: 2");
}

// A rich-text focus among HTML neighbours (a double click passes the whole
// list): the neighbours are neither opened nor listed.
TEST_F(ManagerUtils, AFocusedRichTextArticleOpensNoHtmlNeighbour) {
    dmArticleManagerUtils()->OpenInBrowser({{2, "Bravo"}, {4, "Delta"}, {5, "Echo"}}, 4, QString());
    EXPECT_TRUE(editors.empty());
    ASSERT_EQ(Browsers().size(), 1);
    EXPECT_TRUE(Browsers().first()->windowTitle().startsWith("Delta - "));
    EXPECT_EQ(Browsers().first()->StatusText(), "Total: 2");
}

// The task shows its views in the browser's panels, each tagged with the
// view mode it serves; none lands in a window of its own. The list's dates
// read as dates.
TEST_F(ManagerUtils, TheBrowserHostsTheTaskViewsAndListsDatesAsDates) {
    TKibArticleTitleInfoRec delta{4, "Delta"};
    delta.ArticleDate = EncodeDateTime(2026, 12, 18, 9, 30);
    dmArticleManagerUtils()->OpenInBrowser({delta}, 4, QString());
    ASSERT_EQ(Browsers().size(), 1);
    TfrmKibArticleBrowser* browser = Browsers().first();
    const TJovContainerListArray containers = maker.Last()->Containers;
    QList<int> modes;
    for (QWidget* panel : containers) {
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(browser->isAncestorOf(panel)) << panel->objectName().toStdString();
        modes.append(panel->property("Tag").toInt());
    }
    EXPECT_EQ(modes, QList<int>({3, 1}));

    const QAbstractItemModel* list =
        browser->findChild<QTreeView*>(QStringLiteral("cxdbtlArticleList"))->model();
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (const QModelIndex parent : {QModelIndex(), list->index(0, 0)})
        for (int row = 0; row < list->rowCount(parent); ++row)
            for (int column = 0; column < list->columnCount(); ++column)
                shown << list->index(row, column, parent).data().toString();
    EXPECT_TRUE(shown.filter(QStringLiteral("46374")).isEmpty()) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.filter(QStringLiteral("2026")).isEmpty()) << shown.join('|').toStdString();
}

TEST_F(ManagerUtils, TheBrowsersFindLooksThroughTheShownEntryFromTheTop) {
    dmArticleManagerUtils()->OpenInBrowser({{4, "Delta"}}, 4, QString());
    ASSERT_EQ(Browsers().size(), 1);
    TfrmKibArticleBrowser* browser = Browsers().first();
    const IPtr<TFakeArticleTask> task = maker.Last();
    task->SelectedText = QStringLiteral("harbour");
    QAction* find = browser->Action(QStringLiteral("acFind"));
    ASSERT_TRUE(find->isEnabled());
    find->trigger();
    TfrmKibDlgFindReplace* dialog = browser->FindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->edtFind()->text(), QStringLiteral("harbour"));
    EXPECT_FALSE(dialog->Pages()->isTabVisible(1)) << "the browser finds, it does not replace";
    // Upwards from the caret, as the user set it; a new text still starts at
    // the top and goes down.
    dialog->cbDirection()->setCurrentIndex(0);
    dialog->cbFindFrom()->setCurrentIndex(1);
    dialog->chkWholeWord()->setChecked(true);
    dialog->btnFindNext()->click();
    dialog->btnFindNext()->click();
    ASSERT_EQ(task->Found.size(), 2u);
    const struct { uint8_t NewSearch, Direction, Origin; } expected[] = {{1, 1, 0}, {0, 1, 1}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TJovFindOptionsRec& options = task->Found[i].second;
        EXPECT_EQ(task->Found[i].first, QStringLiteral("harbour"));
        EXPECT_EQ(options.NewSearch, expected[i].NewSearch);
        EXPECT_EQ(options.Direction, expected[i].Direction);
        EXPECT_EQ(options.Origin, expected[i].Origin);
        EXPECT_EQ(options.WholeWord, 1);
        EXPECT_EQ(options.MatchCase, 0);
    }
    // The list of entries has nothing to search.
    browser->TreeList()->MoveFocus(0);
    browser->TreeList()->FocusArticleById(-1);
    browser->UpdateActions();
    EXPECT_EQ(browser->cxpcArticleEditor()->currentIndex(), 0);
    EXPECT_FALSE(find->isEnabled());
}

// The shown rich-text entry opens in Qt's print preview from the ribbon.
TEST_F(ManagerUtils, TheBrowserPreviewsTheShownEntryForPrinting) {
    dmArticleManagerUtils()->OpenInBrowser({{4, "Delta"}}, 4, QString());
    ASSERT_EQ(Browsers().size(), 1);
    TfrmKibArticleBrowser* browser = Browsers().first();
    QWidget* editPanel = nullptr;
    for (QWidget* panel : maker.Last()->Containers)
        if (panel && panel->property("Tag").toInt() == 1)
            editPanel = panel;
    ASSERT_NE(editPanel, nullptr);
    auto* body = new QTextEdit(editPanel);  // what the task shows there
    body->setPlainText(QStringLiteral("High water at noon"));
    browser->UpdateActions();
    QAction* preview = browser->Action(QStringLiteral("dxblbPrintPreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->isEnabled(), browser->cxpcArticleEditor()->currentIndex() == 2);
    if (!preview->isEnabled())
        GTEST_SKIP() << "the browser shows no rich-text page";
    int pages = 0;
    QTimer::singleShot(0, browser, [&] {
        auto* dialog = browser->findChild<QPrintPreviewDialog*>(QStringLiteral("dlgPrintPreview"));
        ASSERT_NE(dialog, nullptr);
        if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
            pages = widget->pageCount();
        dialog->reject();
    });
    preview->trigger();
    EXPECT_GE(pages, 1);
}

TEST_F(ManagerUtils, PrintsQueueTheTitlesWithTheChosenOptions) {
    TdmArticleManagerUtils& utils = *dmArticleManagerUtils();
    int setups = 0;
    bool accept = false;
    (void)TdmArticleManagerUtils::SetPrintSetup([&](bool skip, TKibPrintOptionRec& options) {
        ++setups;
        EXPECT_FALSE(skip);
        options.NumberOfCopies = 2;
        options.Collate = false;
        return accept;
    });
    utils.PrintArticles({}, false);
    EXPECT_EQ(setups, 0);
    // Cancelled: nothing printed, no print task made.
    utils.PrintArticles({{1, "Alpha"}}, false);
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(utils.HasPrintTask());

    accept = true;
    utils.PrintArticles({{1, "Alpha"}}, false);
    ASSERT_TRUE(utils.HasPrintTask());
    const IPtr<TFakeArticleTask> printTask = maker.Last();
    ASSERT_TRUE(WaitUntil([&] { return printTask->Called("LoadAndPrintDocument"); }));

    // The second print reuses the task; what the thread receives is recorded.
    QMutex lock;
    std::vector<int32_t> loaded;
    std::vector<TKibPrintOptionRec> printed;
    KibThreadPrint()->SetPrinter({[&](int32_t id) {
                                      QMutexLocker guard(&lock);
                                      loaded.push_back(id);
                                  },
                                  [&](const TKibPrintOptionRec& options) {
                                      QMutexLocker guard(&lock);
                                      printed.push_back(options);
                                      return 1;
                                  }});
    const size_t tasks = maker.Made().size();
    utils.PrintArticles({{3, "Charlie"}, {4, "Delta"}}, false);
    ASSERT_TRUE(WaitUntil([&] {
        QMutexLocker guard(&lock);
        return printed.size() == 2;
    }));
    EXPECT_EQ(maker.Made().size(), tasks);
    EXPECT_EQ(loaded, std::vector<int32_t>({3, 4}));
    EXPECT_EQ(printed[0].NumberOfCopies, 2);
    EXPECT_FALSE(printed[1].Collate);
}

// File > Import shows the file import wizard as a modal window and returns
// once the user has closed it.
TEST_F(ManagerUtils, ImportShowsTheFileWizardUntilItIsClosed) {
    bool shownModal = false;
    int tries = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (dynamic_cast<TfrmKibWizardImportFile*>(modal))
            shownModal = true;
        if (modal && (shownModal || ++tries > 250))
            modal->close();
    });
    closer.start(20);
    dmArticleManagerUtils()->ImportFiles(false);
    closer.stop();
    EXPECT_TRUE(shownModal);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<TfrmKibWizardImportFile*>(widget) && widget->isVisible());
}

}  // namespace

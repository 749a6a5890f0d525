// The program's own frames in the editor window, as the composition layer
// gives them: the tag view of the information pane and the title's web
// search box.

#include "BlogSideStore.h"
#include "EditorWindowFixture.h"
#include "HarrowinIntf.h"
#include "JebEmoticonUtils.h"
#include "KibDataArticleTag.h"
#include "KibEditorWindowLink.h"
#include "KibFrameSearchBrowser.h"
#include "KibPostArchiveJobs.h"
#include "KibSearchTypes.h"
#include "VeyHTMLBrowserIntf.h"

#include <QDir>

namespace {

// Adds the tag module and the program's own frame factory to the editor window, while search tabs
// get no browser pane.
class EditorProgramFrames : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        if (HasFatalFailure())
            return;
        // LannixRoot() returns a reference to shared state, so the old root is kept for TearDown.
        // The new one must be in place before the tag module is created and reloaded.
        savedRoot_ = LannixRoot();
        LannixRoot() = root_;  // the tag module reads and writes through it
        SetdmArticleTag(std::make_unique<TdmArticleTag>());
        dmArticleTag()->Reload();
        // Setting the hooks returns the ones set before. Passing an empty set takes out the
        // fixture's hooks, so that MakeFrame alone can be replaced and the rest put back
        // unchanged.
        TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
        hooks.MakeFrame = MakeKibEditorPaneFrame;
        (void)SetKibEditorWindowHooks(std::move(hooks));
        // The factory hands back a null browser, so a search tab can be opened and examined
        // without a web view behind it.
        previous_ = TframSearchBrowser::SetPaneFactory([] { return IPtr<IVeyHTMLBrowser>(); });
    }
    void TearDown() override {
        // The base is torn down while the tag module and the root still stand; after that the
        // settings are undone in the reverse order of SetUp.
        EditorWindow::TearDown();
        TframSearchBrowser::SetPaneFactory(std::move(previous_));
        SetdmArticleTag(nullptr);
        LannixRoot() = savedRoot_;
    }

    static QStringList TagNames(const TVeyTagInfoArray& tags) {
        QStringList names;
        for (const TVeyTagInfoRec& tag : tags)
            names << tag.Name;
        return names;
    }

    TframSearchBrowser::TPaneFactory previous_;
    IPtr<ILannix> savedRoot_;
};

TEST_F(EditorProgramFrames, ATagFromTheBoxIsTickedAndStoredWithTheArticle) {
    TfrmKibRichTextEditor& window = OpenNew();
    EXPECT_TRUE(window.NavBar()->IsGroupVisible(window.NavBar()->GroupIndexByTag(1)));
    TypeTitle(QStringLiteral("Tagged"));
    // The article is saved before the tag is added, so that the modified flag seen later can come
    // only from the tag.
    ASSERT_TRUE(window.SaveArticle());
    EXPECT_FALSE(window.IsModified());
    // The spaces around the name are there to be trimmed: the stored tag is compared with plain
    // "Harbour" below.
    window.TagBox()->setText(QStringLiteral("  Harbour "));
    window.AddTagFromBox();
    EXPECT_TRUE(window.IsModified());
    ASSERT_TRUE(window.SaveArticle());
    IPtr<IJovArticleTaskProperties> properties;
    task_->GetProperties(properties);
    // The id is read while the task still holds the article, as task_ is replaced after the window
    // closes.
    const int32_t id = properties->GetArticleId();
    CloseWindow();

    // A fresh task loads the article from the store, so the tags checked are the stored ones and
    // not those left in memory.
    task_ = MakeTask();
    task_->LoadArticle(id);
    IPtr<IJovArticleTaskProperties> stored;
    task_->GetProperties(stored);
    EXPECT_EQ(TagNames(stored->GetTags()), QStringList{QStringLiteral("Harbour")});
    // Opened again, the pane ticks it and saving keeps it.
    TfrmKibRichTextEditor& again = Open(task_);
    // Only the title is changed. Saving collects the tags from the pane again, so a pane that had
    // not ticked "Harbour" on opening would lose it here.
    TypeTitle(QStringLiteral(" again"));
    ASSERT_TRUE(again.SaveArticle());
    task_->GetProperties(stored);
    EXPECT_EQ(TagNames(stored->GetTags()), QStringList{QStringLiteral("Harbour")});
}

TEST_F(EditorProgramFrames, EnterInTheTitleSearchBoxOpensASearchTabOnItsService) {
    TfrmKibRichTextEditor& window = OpenNew();
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("edtSearch"));
    ASSERT_NE(box, nullptr);
    auto* engine = window.findChild<QToolButton*>(QStringLiteral("imgSearchEngineIcon"));
    ASSERT_NE(engine, nullptr);
    window.EngineMenu()->actions().at(1)->trigger();  // "Wikipedia"
    EXPECT_EQ(engine->text(), QStringLiteral("Wikipedia"));
    box->setText(QStringLiteral("tides"));
    QTest::keyClick(box, Qt::Key_Return);
    QTabWidget* tabs = window.OuterTabs();
    // The article's own tab is at index 0, and the search adds one at index 1 with the searched
    // words as its caption.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("tides"));
    auto* browser = dynamic_cast<TframSearchBrowser*>(tabs->widget(1));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->Engine(), kSearchEngineWikipedia);
}

TEST_F(EditorProgramFrames, Screenshots) {
    // Runs only when the variable names a folder for the pictures; otherwise the test is reported
    // as skipped.
    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no TARNWICK_SCREENSHOT_DIR";
    TfrmKibRichTextEditor& window = OpenNew();
    TypeTitle(QStringLiteral("Tagged"));
    window.TagBox()->setText(QStringLiteral("Harbour"));
    window.AddTagFromBox();
    window.ShowInfoPane();
    window.ActivateGroupByTag(1);
    // Gives the event loop 50 ms to lay out and paint the pane before it is grabbed.
    QTest::qWait(50);
    window.grab().save(folder + QStringLiteral("/editor-tag-view.png"));
}

TEST_F(EditorProgramFrames, KindsWithoutAFrameGiveNone) {
    for (const TKibEditorFrameKind kind :
         {TKibEditorFrameKind::Attachment, TKibEditorFrameKind::RecentArticles}) {
        QWidget parent;
        EXPECT_EQ(MakeKibEditorPaneFrame(kind, &parent), nullptr);
    }
    // The tag view depends on the tag module, so without it the factory gives null for this kind
    // as well. TearDown clears the module again, which changes nothing.
    SetdmArticleTag(nullptr);
    QWidget parent;
    EXPECT_EQ(MakeKibEditorPaneFrame(TKibEditorFrameKind::TagView, &parent), nullptr);
}

// The category page is linked with the data modules, before the window's own
// frames; linking the window must keep it and still give its own frames.
TEST_F(EditorProgramFrames, LinkingTheWindowKeepsTheCategoryPageLinkedBeforeIt) {
    struct TEarlierFrame final : IKibEditorPaneFrame {
        explicit TEarlierFrame(QWidget* parent) : page(new QWidget(parent)) {
            page->setObjectName(QStringLiteral("earlierCategories"));
        }
        QWidget* Widget() override { return page; }
        void AttachTask(IJovArticleTaskUI&) override {}
        void LoadProperties(IJovArticleTaskProperties&) override {}
        void SaveProperties(IJovArticleTaskProperties&) override {}
        QWidget* page;
    };
    // The fixture's hooks are set aside first, so that linking finds just the earlier factory in
    // place and nothing of the fixture's.
    TKibEditorWindowHooks mine = SetKibEditorWindowHooks({});
    TKibEditorWindowHooks earlier;
    earlier.MakeFrame = [](TKibEditorFrameKind kind,
                           QWidget* parent) -> std::unique_ptr<IKibEditorPaneFrame> {
        // Answers for one kind only; null for the others leaves them to the factory linked later.
        if (kind == TKibEditorFrameKind::Categories)
            return std::make_unique<TEarlierFrame>(parent);
        return nullptr;
    };
    (void)SetKibEditorWindowHooks(std::move(earlier));
    LinkKibEditorWindow();
    // Takes out the linked hooks and puts the fixture's back in one step, before the first
    // assertion that could end the test early.
    const TKibEditorWindowHooks linked = SetKibEditorWindowHooks(std::move(mine));
    // Cleared here because this fixture's own TearDown does not do it.
    SetKibPostArchiveJobs(nullptr);
    ASSERT_TRUE(linked.MakeFrame);

    // The three kinds take the three possible ways: Categories comes from the earlier factory,
    // TagView from the window's own, and Attachment from neither. The parent is declared first so
    // that it is destroyed after the frame pointing into it.
    QWidget parent;
    const std::unique_ptr<IKibEditorPaneFrame> categories =
        linked.MakeFrame(TKibEditorFrameKind::Categories, &parent);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->Widget()->objectName(), QStringLiteral("earlierCategories"));
    EXPECT_NE(linked.MakeFrame(TKibEditorFrameKind::TagView, &parent), nullptr);
    EXPECT_EQ(linked.MakeFrame(TKibEditorFrameKind::Attachment, &parent), nullptr);
}

}  // namespace

namespace {

// The hooks as the program links them, over the window's store.
class LinkedEditorHooks : public EditorWithArchive {
protected:
    void SetUp() override {
        EditorWithArchive::SetUp();
        if (HasFatalFailure())
            return;
        // A failed load leaves SetUp here, before the hooks are touched.
        ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Harrowin.dll")));
        // Linking runs on an empty set, so linked_ ends up with purely what the program links.
        // Only the two grid makers are then carried into the fixture's hooks; the others stay as
        // the fixture had them.
        TKibEditorWindowHooks mine = SetKibEditorWindowHooks({});
        LinkKibEditorWindow();
        linked_ = SetKibEditorWindowHooks({});
        mine.EmoticonGrid = linked_.EmoticonGrid;
        mine.SymbolGrid = linked_.SymbolGrid;
        (void)SetKibEditorWindowHooks(std::move(mine));
    }
    void TearDown() override {
        SetKibPostArchiveJobs(nullptr);
        EditorWithArchive::TearDown();
    }

    // Gives the first field of the first row. With no row the result is an invalid QVariant, whose
    // toInt() is 0, so a missing row cannot pass for type 1 or 2.
    static QVariant Scalar(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    TKibEditorWindowHooks linked_;
};

TEST_F(LinkedEditorHooks, EveryMoodAndWeatherOfTheGridsHasItsRowSoAPickIsStored) {
    // An empty std::function throws when called, so both makers are checked before use.
    ASSERT_TRUE(linked_.EmoticonGrid && linked_.SymbolGrid);
    TframEmoticonGrid* moods = linked_.EmoticonGrid(false);
    TframEmoticonGrid* weather = linked_.EmoticonGrid(true);
    ASSERT_TRUE(moods && weather);
    EXPECT_EQ(linked_.EmoticonGrid(false), moods) << "one grid for every window";
    EXPECT_EQ(linked_.SymbolGrid(), linked_.SymbolGrid());
    const QList<TJebIGVImageInfoRec>& moodCells = moods->Grid()->Infos();
    const QList<TJebIGVImageInfoRec>& weatherCells = weather->Grid()->Infos();
    ASSERT_GE(moodCells.size(), 6);
    ASSERT_GE(weatherCells.size(), 4);
    // Mood rows carry type 1 and weather rows type 2. Each cell's id is looked up on its own, so a
    // cell without a row fails with its caption in the message.
    for (const auto& [cells, type] : {std::pair{&moodCells, 1}, std::pair{&weatherCells, 2}})
        for (const TJebIGVImageInfoRec& cell : *cells)
            EXPECT_EQ(Scalar(QStringLiteral("select CVKDEI_TYPE from JEB_VKD_EMOTION_ICON "
                                            "where CVKDEI_ID = %1")
                                 .arg(cell.Id))
                          .toInt(),
                      type)
                << cell.Caption.toStdString();
    // Asked again, nothing is added twice.
    const int rows = Scalar(QStringLiteral("select count(*) from JEB_VKD_EMOTION_ICON")).toInt();
    (void)linked_.EmoticonGrid(false);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_EMOTION_ICON")).toInt(), rows);

    // The last mood and weather, picked and saved, come back with the entry.
    const int32_t mood = moodCells.last().Id;
    const int32_t sky = weatherCells.last().Id;
    TfrmKibRichTextEditor& window = OpenStored();
    // The mood and the weather go through the same steps, each with its own button, grid and
    // expected code.
    for (const auto& [isWeather, code] : {std::pair{false, mood}, std::pair{true, sky}}) {
        auto* button = window.findChild<QToolButton*>(isWeather ? QStringLiteral("btnWeather")
                                                                : QStringLiteral("btnMood"));
        QTest::mouseClick(button, Qt::LeftButton);
        TJebImageGridView* view = linked_.EmoticonGrid(isWeather)->Grid();
        ASSERT_TRUE(window.GridMenu(isWeather) && window.GridMenu(isWeather)->isVisible());
        // The last rectangle belongs to the last cell, whose id was taken from the end of Infos()
        // above.
        const QPoint at = view->CellRects().last().center();
        // mouseClick sends a press and a release but no move, so the hovered cell is set by hand
        // first.
        view->HoverAt(at);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        // Lets the menu finish closing, then makes the editor window active again so that the next
        // round or the save starts from it.
        QApplication::processEvents();
        QApplication::setActiveWindow(window_);
        EXPECT_EQ(button->property("Tag").toInt(), code);
        EXPECT_FALSE(button->icon().isNull());
    }
    ASSERT_TRUE(window.SaveArticle()) << answers_.Texts().join(u'\n').toStdString();
    // Read before the window closes, so that a new task can load the same article from the store.
    const int32_t id = ArticleId();
    CloseWindow();
    task_ = MakeTask();
    task_->LoadArticle(id);
    IPtr<IJovArticleTaskProperties> stored;
    task_->GetProperties(stored);
    EXPECT_EQ(stored->GetMood(), mood);
    EXPECT_EQ(stored->GetWeather(), sky);
}

TEST_F(LinkedEditorHooks, TheEmoticonMenuHoldsBothGridsAndAPickGoesIntoTheText) {
    // The task finds the emoticon of a code as the article library's lists do.
    auto emoticons =
        MakeInterfaced<TJebEmoticonUtils>(dir_.path(), dir_.filePath(QStringLiteral("emoticons")));
    task_ = MakeTask();
    // The lookup object is captured by value, so the handler holds its own reference for as long
    // as the task keeps it. It is set before the document is created and opened.
    task_->SetOnGetEmoticon([emoticons](int32_t id, IPtr<IJovEmoticonInfo>& emoticon) {
        (void)emoticons->FindEmoticonById(id, emoticon);
    });
    task_->NewDocument(1, 0, -2, EncodeDateTime(2026, 3, 14));
    TfrmKibRichTextEditor& window = Open(task_);
    QAction* emoticon = window.Action(QStringLiteral("acEmoticon"));
    ASSERT_TRUE(emoticon && emoticon->menu());
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open. The
    // events processed next let both grids become visible.
    emoticon->menu()->popup(QPoint(10, 10));
    QApplication::processEvents();
    TframEmoticonGrid* moods = linked_.EmoticonGrid(false);
    EXPECT_TRUE(moods->isVisible());
    EXPECT_TRUE(linked_.EmoticonGrid(true)->isVisible());
    FocusEditor();
    const int32_t code = moods->Grid()->Infos().first().Id;
    // Guards the direct call below, which would throw on an empty handler.
    ASSERT_TRUE(moods->OnEmoticonClick);
    // The handler is called as a click on the first cell would call it, with index 0 and that
    // cell's id, so no mouse position is needed. The pick should close the menu and change the
    // entry without a message.
    moods->OnEmoticonClick(moods, 0, code);
    EXPECT_FALSE(emoticon->menu()->isVisible());
    EXPECT_TRUE(answers_.Shown.empty()) << answers_.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(window.IsModified()) << "the emoticon went into the entry";
}

// The preview page's blog list over the blog-side store's blogs.
class TemplateBlogTree : public BlogSideStore {};

TEST_F(TemplateBlogTree, ABlogsTemplateIsItsDownloadedIndexPage) {
    QWidget parent;
    const QString root = dir_.filePath(QStringLiteral("templates"));
    std::unique_ptr<IKibTemplateBlogTree> tree = MakeKibTemplateBlogTree(&parent, root);
    ASSERT_NE(tree, nullptr);
    // The store's blog 21 is called "Other" and belongs to account 2, so the three getters below
    // have to follow the focused blog.
    tree->FocusBlog(21);
    EXPECT_EQ(tree->FocusedBlogId(), 21);
    EXPECT_EQ(tree->FocusedBlogName(), QStringLiteral("Other"));
    EXPECT_EQ(tree->FocusedAccountId(), 2);
    // Both start with values that a failed lookup must overwrite: the path has to come back empty
    // and the flag false.
    QString file = QStringLiteral("stale");
    bool builtIn = true;
    EXPECT_FALSE(tree->LocalTemplate(file, builtIn)) << "nothing downloaded";
    EXPECT_TRUE(file.isEmpty());
    EXPECT_FALSE(builtIn);

    // Marked in the store but its page is gone: still missing.
    Execute(
        QStringLiteral("update JEB_VKD_BLOG_LIST set CVKDBL_BLOG_TEMPLATE = 'x' where "
                       "CVKDBL_ID = 21"));
    EXPECT_FALSE(tree->LocalTemplate(file, builtIn));
    // The page is looked for under the root in a folder named after the blog's id, so for blog 21
    // it is templates/21/index.htm.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/21")));
    QFile page(root + QStringLiteral("/21/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>{body}</body></html>");
    // Closing writes the buffered text out before the tree looks for the file.
    page.close();
    ASSERT_TRUE(tree->LocalTemplate(file, builtIn));
    // Canonical paths are compared, so a different spelling of the same path does not matter. They
    // are empty for a file that does not exist, but this page was just written.
    EXPECT_EQ(QFileInfo(file).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
    EXPECT_FALSE(builtIn);

    // Only the focus changes. There is no folder for blog 11 under the root, so the page of blog
    // 21 must not be offered for it.
    tree->FocusBlog(11);
    EXPECT_FALSE(tree->LocalTemplate(file, builtIn)) << "another blog's template is not this one's";
}

}  // namespace

// The program's own frames in the editor window, as the composition layer
// gives them: the tag view of the information pane and the title's web
// search box.

#include "BlogSideStore.h"
#include "EditorWindowFixture.h"
#include "KibDataArticleTag.h"
#include "KibEditorWindowLink.h"
#include "KibFrameSearchBrowser.h"
#include "KibSearchTypes.h"
#include "VeyHTMLBrowserIntf.h"

#include <QDir>

namespace {

class EditorProgramFrames : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        if (HasFatalFailure())
            return;
        savedRoot_ = LannixRoot();
        LannixRoot() = root_;  // the tag module reads and writes through it
        SetdmArticleTag(std::make_unique<TdmArticleTag>());
        dmArticleTag()->Reload();
        TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
        hooks.MakeFrame = MakeKibEditorPaneFrame;
        (void)SetKibEditorWindowHooks(std::move(hooks));
        previous_ = TframSearchBrowser::SetPaneFactory([] { return IPtr<IVeyHTMLBrowser>(); });
    }
    void TearDown() override {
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
    ASSERT_TRUE(window.SaveArticle());
    EXPECT_FALSE(window.IsModified());
    window.TagBox()->setText(QStringLiteral("  Harbour "));
    window.AddTagFromBox();
    EXPECT_TRUE(window.IsModified());
    ASSERT_TRUE(window.SaveArticle());
    IPtr<IJovArticleTaskProperties> properties;
    task_->GetProperties(properties);
    const int32_t id = properties->GetArticleId();
    CloseWindow();

    task_ = MakeTask();
    task_->LoadArticle(id);
    IPtr<IJovArticleTaskProperties> stored;
    task_->GetProperties(stored);
    EXPECT_EQ(TagNames(stored->GetTags()), QStringList{QStringLiteral("Harbour")});
    // Opened again, the pane ticks it and saving keeps it.
    TfrmKibRichTextEditor& again = Open(task_);
    TypeTitle(QStringLiteral(" again"));
    ASSERT_TRUE(again.SaveArticle());
    task_->GetProperties(stored);
    EXPECT_EQ(TagNames(stored->GetTags()), QStringList{QStringLiteral("Harbour")});
}

TEST_F(EditorProgramFrames, EnterInTheTitleSearchBoxOpensASearchTabOnItsService) {
    TfrmKibRichTextEditor& window = OpenNew();
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("edtSearch"));
    ASSERT_NE(box, nullptr);
    auto* engine = window.findChild<QToolButton*>(QStringLiteral("btnEngine"));
    ASSERT_NE(engine, nullptr);
    window.EngineMenu()->actions().at(1)->trigger();  // "Wikipedia"
    EXPECT_EQ(engine->text(), QStringLiteral("Wikipedia"));
    box->setText(QStringLiteral("tides"));
    QTest::keyClick(box, Qt::Key_Return);
    QTabWidget* tabs = window.OuterTabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("tides"));
    auto* browser = dynamic_cast<TframSearchBrowser*>(tabs->widget(1));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->Engine(), kSearchEngineWikipedia);
}

TEST_F(EditorProgramFrames, Screenshots) {
    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no TARNWICK_SCREENSHOT_DIR";
    TfrmKibRichTextEditor& window = OpenNew();
    TypeTitle(QStringLiteral("Tagged"));
    window.TagBox()->setText(QStringLiteral("Harbour"));
    window.AddTagFromBox();
    window.ShowInfoPane();
    window.ActivateGroupByTag(1);
    QTest::qWait(50);
    window.grab().save(folder + QStringLiteral("/editor-tag-view.png"));
}

TEST_F(EditorProgramFrames, KindsWithoutAFrameGiveNone) {
    for (const TKibEditorFrameKind kind :
         {TKibEditorFrameKind::Attachment, TKibEditorFrameKind::RecentArticles}) {
        QWidget parent;
        EXPECT_EQ(MakeKibEditorPaneFrame(kind, &parent), nullptr);
    }
    SetdmArticleTag(nullptr);
    QWidget parent;
    EXPECT_EQ(MakeKibEditorPaneFrame(TKibEditorFrameKind::TagView, &parent), nullptr);
}

}  // namespace

namespace {

// The preview page's blog list over the blog-side store's blogs.
class TemplateBlogTree : public BlogSideStore {};

TEST_F(TemplateBlogTree, ABlogsTemplateIsItsDownloadedIndexPage) {
    QWidget parent;
    const QString root = dir_.filePath(QStringLiteral("templates"));
    std::unique_ptr<IKibTemplateBlogTree> tree = MakeKibTemplateBlogTree(&parent, root);
    ASSERT_NE(tree, nullptr);
    tree->FocusBlog(21);
    EXPECT_EQ(tree->FocusedBlogId(), 21);
    EXPECT_EQ(tree->FocusedBlogName(), QStringLiteral("Other"));
    EXPECT_EQ(tree->FocusedAccountId(), 2);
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
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/21")));
    QFile page(root + QStringLiteral("/21/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>{body}</body></html>");
    page.close();
    ASSERT_TRUE(tree->LocalTemplate(file, builtIn));
    EXPECT_EQ(QFileInfo(file).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
    EXPECT_FALSE(builtIn);

    tree->FocusBlog(11);
    EXPECT_FALSE(tree->LocalTemplate(file, builtIn)) << "another blog's template is not this one's";
}

}  // namespace

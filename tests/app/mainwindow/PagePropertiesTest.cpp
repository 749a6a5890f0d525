/*
 * Checks how an article's page properties travel from its blog records into the frame's tree and
 * back through ApplyToArticle(). The fixture loads an article into a task, shows it in the frame
 * and replaces the wizard with a stub that logs each run and hands back nextAnswer. Tree() reads
 * what the user would see and Record() what the article holds, so a test can compare both ends.
 * Two further tests cover the template list and the real wizard.
 */
#include <QAction>
#include <QComboBox>
#include "../../support/TestWait.h"
#include "BlogSideStore.h"
#include "JovArticleTask.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibDataArticleWPPage.h"
#include "KibDataBlogListPageTemplate.h"
#include "KibDataTavrickDB.h"
#include "KibFrameArticleWPPageProperties.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibWizardWPPageProperties.h"

// gtest finds PrintTo by argument lookup in the namespace of the type, for QString the global one,
// so this has to stay outside the unnamed namespace.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

class PageProperties : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        for (const char* library : {"Dunmere.dll", "Eskrow.dll"})
            ASSERT_TRUE(LoadServiceLibrary(QString::fromLatin1(library))) << library;
    }
    // The frame was given a plain pointer to the task, so it goes before the task, and both go
    // before the base class closes down.
    void TearDown() override {
        frame.reset();
        task_.reset();
        BlogSideStore::TearDown();
    }

    // The article is loaded before the frame sees the task, so changes made to the store by SQL
    // must come before this call. The stub reads nextAnswer when it runs: set it before AddPage()
    // or EditFocused().
    void Open(int32_t articleId) {
        task_ = MakeInterfaced<TJovArticleTask>();
        task_->Initialize(DatabaseToken(), 0);
        Properties()->LoadArticle(articleId);
        frame = std::make_unique<TframArticleWPPageProperties>();
        frame->RunWizard = [this](TKibBlogListPagePropertiesRec& p, int32_t blog, int focus) {
            wizardRuns << QStringLiteral("blog %1 focus %2").arg(blog).arg(focus);
            p = nextAnswer;
            return true;
        };
        frame->ShowArticleTask(task_.get());
    }
    IPtr<IJovArticleTaskProperties> Properties() {
        IPtr<IJovArticleTaskProperties> p;
        task_->GetProperties(p);
        return p;
    }
    QStringList Tree() { return ColumnOf(frame->Module().cdsArticleWPPage, "DisplayTitle"); }
    // Kind, order, parent and template of the article's record for the blog.
    QString Record(int32_t blogId) {
        IPtr<IVeyBlogPostInfo> r = Properties()->GetBlogPostList()->FindByBlogId(blogId);
        if (!r)
            return QStringLiteral("none");
        return QStringLiteral("kind %1 order %2 parent %3 template %4")
            .arg(r->GetPostType())
            .arg(r->GetOrder())
            .arg(r->GetPageInfo().ParentId)
            .arg(r->GetPageTemplate().ServerTemplateId);
    }
    // Parent 0 leaves ParentPage at its default, meaning no parent. Parent 105 gives the texts
    // s105 and P105, and the latter is what the tree shows.
    static TKibBlogListPagePropertiesRec Page(int32_t blog, int32_t parent, const QString& server,
                                              int32_t order) {
        TKibBlogListPagePropertiesRec p;
        p.BlogId = blog;
        if (parent != 0)
            p.ParentPage = {parent, QStringLiteral("s%1").arg(parent),
                            QStringLiteral("P%1").arg(parent)};
        p.Template = {7, server, server.toUpper(), 1};
        p.PageOrder = order;
        return p;
    }

    std::unique_ptr<TframArticleWPPageProperties> frame;
    IPtr<TJovArticleTask> task_;
    QStringList wizardRuns;
    TKibBlogListPagePropertiesRec nextAnswer;
};

TEST_F(PageProperties, LoadsTheArticlesPagesWithTheirTexts) {
    Execute(
        QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_PID = 105, CVKDPP_TEMPLATE_ID "
                       "= 'tpl-a' where CVKDPP_ID = 104"));
    // The record says tpl-a and the template row TPL-A, yet the tree is expected to show Wide:
    // template ids match without regard to case.
    Execute(
        QStringLiteral("insert into JEB_VKD_BLOG_PAGE_TEMPLATE (CVKDBPT_TEMPLATE_ID, "
                       "CVKDBPT_DESCRIPTION, CVKDBPT_CVKDBL_ID) values ('TPL-A', 'Wide', 11)"));
    Open(4);
    // Blog 11 is a public web diary, which hangs under its group.
    EXPECT_EQ(Tree(), (QStringList{"Public Web Diary", "First", "Parent Page:  Echo",
                                   "Template:  Wide", "Page Order:  2"}));
    EXPECT_TRUE(frame->lmdpnfNoPageProperties()->isHidden());
}

TEST_F(PageProperties, ApplyTurnsChosenBlogsIntoPagesAndTheRestIntoPosts) {
    // Article 1 has ordinary records on blogs 11 and 21 and none on 12.
    Open(1);
    // Gives the record an order other than 0, so that the reset is visible when blog 21, which is
    // not chosen, is turned back into a post.
    Properties()->GetBlogPostList()->FindByBlogId(21)->SetOrder(9);
    nextAnswer = Page(11, 105, QStringLiteral("wide"), 3);
    frame->AddPage(0, 0);
    nextAnswer = Page(12, 0, QString(), 0);
    frame->AddPage(0, 0);
    frame->ApplyToArticle();
    EXPECT_EQ(Record(11), QStringLiteral("kind 1 order 3 parent 105 template wide"));
    EXPECT_EQ(Record(12), QStringLiteral("kind 1 order 0 parent 0 template "));
    EXPECT_EQ(Record(21), QStringLiteral("kind 0 order 0 parent 0 template "));
}

TEST_F(PageProperties, AFailedLoadIsShownAndLeavesTheRecords) {
    Execute(
        QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_ORDER = 2 where CVKDPP_ID = 104"));
    // Repeats the steps of Open() by hand, because the root has to vanish between loading the
    // article and showing it in the frame.
    task_ = MakeInterfaced<TJovArticleTask>();
    task_->Initialize(DatabaseToken(), 0);
    Properties()->LoadArticle(4);
    frame = std::make_unique<TframArticleWPPageProperties>();
    // The store is gone when the tab asks for the pages.
    const IPtr<ILannix> root = LannixRoot();
    LannixRoot() = nullptr;
    frame->ShowArticleTask(task_.get());
    LannixRoot() = root;
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(
        Shown[0].startsWith(QStringLiteral("The page properties of this article could "
                                           "not be read.")));
    // The frame holds no pages after the failed load. Applying that as an empty choice would turn
    // blog 11 into a post with order 0, as happens to blog 21 above, so the record must keep kind
    // 1 and order 2.
    frame->ApplyToArticle();
    EXPECT_EQ(Record(11), QStringLiteral("kind 1 order 2 parent 0 template "));
}

TEST_F(PageProperties, AddingAgainUpdatesAndRemovingTheLastBlogTakesTheAccount) {
    Open(1);
    nextAnswer = Page(11, 0, QString(), 1);
    frame->AddPage(0, 0);
    nextAnswer = Page(12, 0, QStringLiteral("DeFault"), 2);
    frame->AddPage(0, 0);
    // Blog 11 comes a second time and must replace its first answer: order 1 becomes 4 and the
    // parent becomes P105. The tree stays at two groups of five rows.
    nextAnswer = Page(11, 105, QString(), 4);
    frame->AddPage(0, 0);
    EXPECT_EQ(Tree(),
              (QStringList{"Public Web Diary", "First", "Parent Page:  P105",
                           "Template:  Default Template", "Page Order:  4", "Private Web Diary",
                           "Second", "Parent Page:  Main Page (no parent)",
                           "Template:  Default Template", "Page Order:  2"}));
    // Each blog is the last under its group, which goes with it.
    frame->Module().RemovePageProperties(11);
    EXPECT_EQ(Tree().first(), QStringLiteral("Private Web Diary"));
    EXPECT_EQ(Tree().size(), 5);
    frame->Module().RemovePageProperties(12);
    EXPECT_TRUE(Tree().isEmpty());
}

TEST_F(PageProperties, ConfigureFocusesTheRowsControlAndPublishedPagesStay) {
    Open(5);  // page 105 on blog 11 is on the blog
    TClientDataSet& t = frame->Module().cdsArticleWPPage;
    const struct {
        int kind;
        const char* run;
    } cases[] = {{WPPageRow::Blog, "blog 11 focus 1"},
                 {WPPageRow::ParentPage, "blog 11 focus 1"},
                 {WPPageRow::Template, "blog 11 focus 2"},
                 {WPPageRow::PageOrder, "blog 11 focus 3"}};
    nextAnswer = Page(11, 0, QString(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Locate() moves the cursor, and EditFocused() works on the row under it. Blog and parent
        // rows both open the wizard at focus 1.
        ASSERT_TRUE(t.Locate(QStringLiteral("PageType"), c.kind));
        wizardRuns.clear();
        frame->EditFocused();
        EXPECT_EQ(wizardRuns, QStringList{QString::fromLatin1(c.run)});
    }
    ASSERT_TRUE(t.Locate(QStringLiteral("PageType"), WPPageRow::Blog));
    frame->RemoveFocused();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("This page has already been published.")));
    EXPECT_FALSE(frame->Module().IsEmpty());
}

TEST_F(PageProperties, TheBlogsOwnDefaultTemplateIsOfferedOnce) {
    for (const char* id : {"DEFAULT", "narrow"}) {
        // QString::arg fills both places of %1, so narrow also yields the description T narrow.
        // The row DEFAULT must not add a second entry beside the built-in Default Template.
        Execute(QStringLiteral("insert into JEB_VKD_BLOG_PAGE_TEMPLATE (CVKDBPT_TEMPLATE_ID, "
                               "CVKDBPT_DESCRIPTION, CVKDBPT_CVKDBL_ID) values ('%1', 'T %1', 11)")
                    .arg(QString::fromLatin1(id)));
    }
    TdmBlogListPageTemplate templates;
    templates.Load(11);
    EXPECT_EQ(ColumnOf(templates.cdsPageTemplate, "Description"),
              (QStringList{"Default Template", "T narrow"}));
    EXPECT_EQ(templates.GetDefaultId(), -1);
    int32_t id = 0;
    ASSERT_TRUE(templates.FindByServerId(QStringLiteral("NARROW"), id));
    EXPECT_GT(id, 0);
}

}  // namespace

namespace {

TEST_F(PageProperties, TheWizardOpensDetailsOnlyForABlog) {
    // The account is allowed pages in the store first, and Reload() then brings that change to the
    // blog data before the wizard is built.
    Execute(
        QStringLiteral("update JEB_VKD_BLOG_ACCOUNT set CVKDBA_SUPPORT_PAGE = 'Y' where "
                       "CVKDBA_ID = 2"));
    dmMyArticle()->Reload();
    TfrmKibWizardWPPageProperties wizard;
    wizard.OpenBlogPage();
    wizard.BlogTree()->FocusBlogByKey(2);  // the account
    wizard.acNext()->trigger();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Please select a blog.")});
    EXPECT_EQ(wizard.GetPageIndex(), 0);
    wizard.BlogTree()->FocusBlogByKey(21);
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.GetPageIndex(), 1);
    EXPECT_TRUE(wizard.acBack()->isEnabled());
    EXPECT_EQ(wizard.cxlcbPageTemplate->currentText(), QStringLiteral("Default Template"));
    TKibBlogListPagePropertiesRec result;
    // Nothing was picked on the details page, so the result carries parent 0 and template -1, the
    // same id that GetDefaultId() gives for the default template.
    wizard.FillResult(result);
    EXPECT_EQ(result.BlogId, 21);
    EXPECT_EQ(result.ParentPage.ParentId, 0);
    EXPECT_EQ(result.Template.Id, -1);
}

}  // namespace

/*
 * Checks the archive browser for shared posts, and the link wizard built around it, against a real
 * test database. The fixture gives six posts a date, time and link and reloads the data module;
 * each test then builds its own browser or wizard, picks a node with ChooseNode() and reads back
 * rows, title and link. The ids in those nodes have to match the accounts and blogs of the base
 * fixture. ShowModal() blocks until the wizard closes, so a test queues its clicks with
 * WhenModal() beforehand.
 */
#include "BlogSideStore.h"
#include "KibDataImages.h"
#include "KibFrameBlogArchiveBrowser.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibraryLoader.h"
#include "KibWizardLinkArchive.h"
#include "WidgetShot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Call this before ShowModal(): the timer fires in the dialog's own event loop and tries again
// every 10 ms until the window is the active modal one. The window is also the timer's context, so
// a destroyed window cancels it. The steps may capture locals by reference as long as those
// outlive ShowModal().
void WhenModal(QWidget* window, std::function<void()> steps) {
    QTimer::singleShot(10, window, [window, steps] {
        if (QApplication::activeModalWidget() != window) {
            WhenModal(window, steps);
            return;
        }
        steps();
    });
}

// Account 1's blogs 11 and 12 and account 2's blog 21, with the posts
// shared on them: on 2026-01-05 "Alpha" at 09:00 and "Bravo" at 18:00 (blog
// 11), on 2026-01-06 "Foxtrot" at 08:00 (blog 12); the page "Echo" of blog
// 11 and "Alpha" on blog 21 of the other account. "Charlie" never left the
// store.
class BlogArchive : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // A failed ASSERT in the base only leaves the base's SetUp(). Without this check the
        // updates would run on a store that may not be there.
        if (HasFatalFailure())
            return;
        struct Shared {
            int post;
            const char* date;
            const char* time;
            const char* link;
        };
        // Post 103 gets a date and link like the others, and the latest date of all. It would top
        // any list it slipped into, so date and link alone must not make a post part of the
        // archive.
        const Shared shared[] = {
            {101, "2026-01-05", "09:00:00", "http://127.0.0.1/alpha"},
            {102, "2026-01-05", "18:00:00", "http://127.0.0.1/bravo"},
            {106, "2026-01-06", "08:00:00", "http://127.0.0.1/foxtrot"},
            {105, "2026-01-07", "10:00:00", "http://127.0.0.1/echo"},
            {107, "2026-01-08", "10:00:00", "http://127.0.0.1/other"},
            {103, "2026-01-09", "10:00:00", "http://127.0.0.1/never"},
        };
        for (const Shared& s : shared)
            Execute(QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_DATE = '%1', "
                                   "CVKDPP_POST_TIME = '%2', CVKDPP_PERMALINK = '%3' where "
                                   "CVKDPP_ID = %4")
                        .arg(QString::fromLatin1(s.date), QString::fromLatin1(s.time),
                             QString::fromLatin1(s.link))
                        .arg(s.post));
        dmMyArticle()->Reload();
    }

    // Titles in the order of the dataset, so comparing them checks the sorting as well.
    static QStringList Titles(TframBlogArchiveBrowser& browser) {
        return ColumnOf(browser.cdsBlogArchive, QStringLiteral("CVKDAR_ARTICLE_TITLE"));
    }
    // Builds a node by hand instead of searching the tree. For a pages node the parent id names
    // the blog: Node(16, 11, ...) means the pages of blog 11.
    static TVeyFocusedBlogList Node(int32_t id, int32_t pid, int type, const char* name) {
        TVeyFocusedBlogList node;
        node.Id = id;
        node.Pid = pid;
        node.NodeType = uint8_t(type);
        node.Name = QString::fromLatin1(name);
        return node;
    }
};

TEST_F(BlogArchive, NewestFirstByDateAndTimeAndTheAccountListsBothBlogs) {
    TframBlogArchiveBrowser browser;
    browser.resize(480, 320);
    EXPECT_TRUE(browser.cxpceBlogList()->isEnabled());
    EXPECT_FALSE(browser.lmdpnfNoBlogAccount()->isVisibleTo(&browser));

    browser.ChooseNode(Node(1, 0, BlogListType::Account, "Account One"));
    EXPECT_EQ(browser.cxpceBlogList()->text(), QStringLiteral("Account One"));
    // The date goes before the time: Foxtrot at 08:00 on the 6th precedes Bravo at 18:00 on the
    // 5th. Echo is later than both but is a page, so the account's list leaves it out.
    EXPECT_EQ(Titles(browser), QStringList({"Foxtrot", "Bravo", "Alpha"}));
    QString text;
    // No row has been picked yet; the first one is current as soon as the list is filled.
    browser.GetPermalink(text);
    EXPECT_EQ(text, QStringLiteral("http://127.0.0.1/foxtrot"));
    browser.cxgArchive()->setCurrentIndex(browser.cxgArchive()->model()->index(1, 0));
    browser.GetTitle(text);
    EXPECT_EQ(text, QStringLiteral("Bravo"));
    browser.GetPermalink(text);
    EXPECT_EQ(text, QStringLiteral("http://127.0.0.1/bravo"));
    SaveWidgetShot(browser, "blog-archive-browser");
    auto* copy = browser.pmArchive()->findChild<QAction*>(QStringLiteral("miCopyURL"));
    ASSERT_TRUE(copy);
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1/bravo"));

    // A later time of the same day comes first.
    browser.ChooseNode(Node(11, 1, BlogListType::PublicBlog, "First"));
    EXPECT_EQ(Titles(browser), QStringList({"Bravo", "Alpha"}));
    browser.ChooseNode(Node(16, 11, BlogListType::Pages, "Pages"));
    EXPECT_EQ(Titles(browser), QStringList{"Echo"});
    // A node of no archive leaves the rows.
    browser.ChooseNode(Node(5, 11, BlogListType::Comments, "Comments"));
    EXPECT_EQ(Titles(browser), QStringList{"Echo"});
    browser.ChooseNode(Node(2, 0, BlogListType::WebDiaryAccount, "Account Two"));
    EXPECT_EQ(Titles(browser), QStringList{"Alpha"});
    // Both accounts have a post called "Alpha", so only the link proves that the rows are those of
    // account 2.
    browser.GetPermalink(text);
    EXPECT_EQ(text, QStringLiteral("http://127.0.0.1/other"));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(BlogArchive, TheInitialBlogIsTheFirstBlogOfTheFirstAccount) {
    TframBlogArchiveBrowser browser;
    TVeyFocusedBlogList focused;
    browser.BlogTree()->GetFocusedBlog(focused);
    // Printed as a number, since a uint8_t would be written as a character.
    EXPECT_TRUE(IsBlogType(focused.NodeType)) << int(focused.NodeType);
    EXPECT_EQ(browser.cxpceBlogList()->text(), focused.Name);
    EXPECT_FALSE(focused.Name.isEmpty());
}

TEST_F(BlogArchive, TheLinkWizardGivesTheChosenPostAndEmptyTextsOnAnEmptyList) {
    {
        TfrmKibWizardLinkArchive wizard;
        wizard.SetFreeOnClose(false);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Link Library"));
        EXPECT_EQ(wizard.lblPageMainTitle()->text(), QStringLiteral("Web Diary Archive"));
        EXPECT_EQ(wizard.lblPageDescription()->text(),
                  QStringLiteral("Hyperlink to shared diary posts"));
        wizard.Browser()->ChooseNode(Node(1, 0, BlogListType::Account, "Account One"));
        WhenModal(&wizard, [&] {
            SaveWidgetShot(wizard, "link-library");
            QTableView* grid = wizard.Browser()->cxgArchive();
            // Row index 2 of Foxtrot, Bravo, Alpha is Alpha. The double click on it closes the
            // wizard with mrOk.
            const QModelIndex second = grid->model()->index(2, 0);
            grid->setCurrentIndex(second);
            emit grid->doubleClicked(second);
        });
        EXPECT_EQ(wizard.ShowModal(), mrOk);
        QString permalink;
        QString title;
        wizard.GetPermalink(permalink);
        wizard.GetTitle(title);
        EXPECT_EQ(permalink, QStringLiteral("http://127.0.0.1/alpha"));
        EXPECT_EQ(title, QStringLiteral("Alpha"));
    }
    {
        TfrmKibWizardLinkArchive wizard;
        // The wizard lives on the stack and is read after it closes, so closing must not free it.
        wizard.SetFreeOnClose(false);
        // Blog 12 has no pages on its server.
        wizard.Browser()->ChooseNode(Node(16, 12, BlogListType::Pages, "Pages"));
        WhenModal(&wizard, [&] { wizard.acOk()->trigger(); });
        EXPECT_EQ(wizard.ShowModal(), mrOk);
        // Filled beforehand to prove that the getters clear the text when there is no row, and
        // don't just leave it alone.
        QString permalink = QStringLiteral("stale");
        QString title = QStringLiteral("stale");
        wizard.GetPermalink(permalink);
        wizard.GetTitle(title);
        EXPECT_TRUE(permalink.isEmpty());
        EXPECT_TRUE(title.isEmpty());
    }
    {
        TfrmKibWizardLinkArchive wizard;
        wizard.SetFreeOnClose(false);
        WhenModal(&wizard, [&] { wizard.acCancel()->trigger(); });
        EXPECT_EQ(wizard.ShowModal(), mrCancel);
    }
}

TEST_F(BlogArchive, TheLinkWizardShowsTheArchivePictureOfTheLargeList) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    // Must be in place before the wizard is built, since its pictures are checked before it is
    // ever shown.
    SetdmImages(std::make_unique<TdmImages>());
    // Images of different formats don't compare equal, so all of them are brought to the same one.
    const QImage archive = dmImages()->cximgl32x32.Image(83).convertToFormat(QImage::Format_ARGB32);
    // Two null images would compare equal and let the checks below pass without a picture.
    ASSERT_FALSE(archive.isNull());
    {
        TfrmKibWizardLinkArchive wizard;
        wizard.SetFreeOnClose(false);
        EXPECT_EQ(wizard.imgNewPost()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  archive);
        auto* side = wizard.findChild<QListWidget*>(QStringLiteral("nbLink"));
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(
            side->item(0)->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
            archive);
        WhenModal(&wizard, [&] {
            SaveWidgetShot(wizard, "link-library-header");
            wizard.acCancel()->trigger();
        });
        (void)wizard.ShowModal();
    }
    // Done after the block, when the wizard is gone, so later tests start without the pictures.
    SetdmImages(nullptr);
}

TEST_F(BlogArchive, WithoutAnAccountTheChooserIsOffAndTheSetUpPanelShows) {
    Execute(QStringLiteral("delete from JEB_VKD_BLOG_LIST"));
    Execute(QStringLiteral("delete from JEB_VKD_BLOG_ACCOUNT"));
    dmMyArticle()->Reload();
    TframBlogArchiveBrowser browser;
    browser.resize(480, 320);
    browser.show();
    // Lets the pending show and layout events run, so that the positions measured below are final.
    QCoreApplication::processEvents();
    EXPECT_FALSE(browser.cxpceBlogList()->isEnabled());
    EXPECT_EQ(browser.cxpceBlogList()->text(), QStringLiteral("(No Web Diary Account)"));
    EXPECT_TRUE(browser.lmdpnfNoBlogAccount()->isVisible());
    EXPECT_EQ(browser.btnSetup()->text(), QStringLiteral("Setup"));
    // Centred in the list's panel.
    const QWidget* panel = browser.lmdpnfNoBlogAccount();
    const QWidget* area = panel->parentWidget();
    // One pixel of tolerance covers the halving of an odd difference: 279 / 2 gives 139, not
    // 139.5.
    EXPECT_NEAR(panel->x(), (area->width() - panel->width()) / 2, 1);
    EXPECT_NEAR(panel->y(), (area->height() - panel->height()) / 2, 1);
    QString text = QStringLiteral("stale");
    browser.GetPermalink(text);
    EXPECT_TRUE(text.isEmpty());
    SaveWidgetShot(browser, "blog-archive-no-account");
}

}  // namespace

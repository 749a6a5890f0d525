// Blogs on sites with no publishing interface of their own, replayed on
// 127.0.0.1: a user adds the account in the blog-account wizard and backs up
// its posts, which the library then lists.

#include "JourneyHarness.h"
#include "KibFrameDataFilterPanel.h"
#include "KibFrameMyArticle.h"
#include "KibFrames.h"
#include "KibWizardBlogAccount.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace journey;

namespace {

const std::string kCsdn = "http://blog.csdn.net";

std::string CsdnListPage(const std::vector<std::pair<std::string, std::string>>& posts) {
    std::string page = "<html><head><title>Jane 的博客</title></head><body>";
    for (const auto& [id, title] : posts)
        page += "<div class=\"user_article\"><h3><a href=\"/jane/archive/2009/03/0" + id.substr(3) +
                "/" + id + ".aspx\">" + title + "</a></h3></div>";
    return page + "</body></html>";
}

std::string CsdnPostPage(const std::string& title, const std::string& body,
                         const std::string& date) {
    return "<html><body><div class=\"user_article\"><h1><img src=\"/i.gif\"/>" + title +
           "</h1><div class=\"blogstory\"><script>var v=1;</script>" + body +
           "<div class=\"share\">1234</div></div><p class=\"articalinfo\">" + date +
           "</p></div></body></html>";
}

// blogger.getUsersBlogs as the site's MetaWeblog interface answers it.
std::string CsdnBlogList() {
    return "<array><data><value><struct>"
           "<member><name>blogid</name><value><string>jane</string></value></member>"
           "<member><name>blogName</name><value><string>Jane 的博客</string></value></member>"
           "<member><name>url</name><value><string>" +
           kCsdn +
           "/jane/</string></value></member>"
           "</struct></value></data></array>";
}

std::string CsdnCategories() {
    std::string list = "<array><data>";
    for (const char* name : {"随笔", "Travel"})
        list += std::string("<value><struct><member><name>title</name><value><string>") + name +
                "</string></value></member><member><name>description</name><value><string>" + name +
                "</string></value></member></struct></value>";
    return list + "</data></array>";
}

TReplayExchange Icon(const std::string& role, const std::string& target) {
    TReplayExchange e = Page(role, target, TinyPng());
    e.ContentType = "image/png";
    return e;
}

TEST(SiteJourney, ACsdnBlogAddedInTheWizardIsBackedUpIntoTheLibrary) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TProgramSiteBench bench({{"csdn", kCsdn}});
    const std::string first = "春天来了 " + UniqueTitle(QString()).trimmed().toStdString();
    const std::string second = "Second thoughts " + UniqueTitle(QString()).trimmed().toStdString();
    bench.Replay().Expect({
        XmlRpcAnswer("csdn", "/jane/services/MetaBlogApi.aspx", CsdnBlogList()),
        XmlRpcAnswer("csdn", "/jane/services/MetaBlogApi.aspx", CsdnCategories()),
        Icon("csdn", "/favicon.ico"),
        XmlRpcAnswer("csdn", "/jane/services/MetaBlogApi.aspx", CsdnCategories()),
        Page("csdn", "/jane/", CsdnListPage({{"4001", first}, {"4002", second}}), "GBK"),
    });
    // The back-up reads the posts side by side.
    for (TReplayExchange post :
         {Page("csdn", "/jane/archive/2009/03/01/4001.aspx",
               CsdnPostPage(first, "<p>花开了，<b>真好</b>。</p>", "2009-03-01 08:15:00"), "GBK"),
          Page("csdn", "/jane/archive/2009/03/02/4002.aspx",
               CsdnPostPage(second, "<p>Plain text.</p>", "2009-03-02 21:40:10"), "GBK")}) {
        post.AnyOrder = true;
        bench.Replay().Expect(post);
    }
    ClearMessages();
    SetMessageAnswers({});
    const TErrorWindows errors;

    bool backedUp = false;
    TModalAnswer account(Named(QStringLiteral("frmKibWizardBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardBlogAccount&>(w);
        const auto page = [&wizard] { return wizard.cxpcWizardPage()->currentIndex(); };
        const auto settled = [&] {
            return WaitFor(
                [&] { return page() != 1 && !wizard.Paused() && wizard.TaskState() != 2; });
        };
        wizard.ShowPage(0);
        wizard.acNext()->trigger();
        wizard.acNext()->trigger();
        Type(wizard.edBlogURL(), QString::fromStdString(kCsdn + "/jane/"));
        Shot(QStringLiteral("csdn-homepage"), &w);
        wizard.acNext()->trigger();
        if (page() == 12) {
            Shot(QStringLiteral("csdn-special-hint"), &w);
            wizard.acNext()->trigger();
        }
        if (!WaitFor([&] { return page() == 3; }, std::chrono::seconds(20))) {
            ADD_FAILURE() << "no account page (page " << page()
                          << "): " << MessagesShown().join(QLatin1Char('|')).toStdString();
            w.close();
            return;
        }
        Type(wizard.cxedAccountName(), QStringLiteral("Jane on CSDN"));
        Type(wizard.cxedUsername(), QStringLiteral("jane"));
        Type(wizard.cxedPassword(), QStringLiteral("s3cret&+"));
        Shot(QStringLiteral("csdn-account"), &w);
        wizard.acNext()->trigger();
        (void)settled();
        if (page() == 13)
            wizard.PressCancel();
        (void)settled();
        if (page() == 17)
            wizard.PressCancel();
        EXPECT_EQ(page(), 18) << "no backup page: "
                              << MessagesShown().join(QLatin1Char('|')).toStdString();
        Shot(QStringLiteral("csdn-backup-page"), &w);
        if (page() == 18) {
            wizard.acNext()->trigger();
            backedUp = settled() && page() == 4;
        }
        Shot(QStringLiteral("csdn-backup-done"), &w);
        if (page() == 4)
            wizard.acNext()->trigger();
        if (w.isVisible())
            w.close();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acNewBlogAccount"))) << "no Blog Account command";
    ASSERT_TRUE(WaitFor([&] { return account.Answered(); }, std::chrono::seconds(20)))
        << "no account wizard";
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    ASSERT_TRUE(backedUp) << errors.Shown().toStdString() << "\n"
                          << MessagesShown().join(QLatin1Char('|')).toStdString() << "\n"
                          << bench.Transcript();
    EXPECT_TRUE(errors.Shown().isEmpty()) << errors.Shown().toStdString();
    // The account signed in with what the user typed.
    const std::vector<TReplayRequest> requests = bench.Replay().Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.front().Body.find("<string>jane</string>"), std::string::npos);
    EXPECT_NE(requests.front().Body.find("s3cret&amp;+"), std::string::npos)
        << requests.front().Body;

    // Both posts are entries of the store, published on the blog.
    const QString blog = StoreScalar(QStringLiteral(
        "select first 1 l.CVKDBL_ID from JEB_VKD_BLOG_LIST l join JEB_VKD_BLOG_ACCOUNT a on "
        "a.CVKDBA_ID = l.CVKDBL_CVKDBA_ID where a.CVKDBA_NAME = 'Jane on CSDN'"));
    ASSERT_FALSE(blog.isEmpty()) << "the account's blog is not stored";
    for (const std::string& title : {first, second}) {
        const QString where =
            QStringLiteral(" from JEB_VKD_ARTICLE where CVKDAR_ARTICLE_TITLE = '%1'")
                .arg(QString::fromStdString(title));
        EXPECT_EQ(StoreScalar(QStringLiteral("select count(*)") + where), QStringLiteral("1"))
            << title;
        EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDAR_PUBLISH_STATUS") + where),
                  QStringLiteral("2"))
            << title;
    }
    // The body as the page has it, without the page's script.
    const QString text =
        StoreScalar(QStringLiteral("select CVKDAR_ARTICLE_TEXT from JEB_VKD_ARTICLE where "
                                   "CVKDAR_ARTICLE_TITLE = '%1'")
                        .arg(QString::fromStdString(first)));
    EXPECT_TRUE(text.contains(QStringLiteral("花开了"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("var v"))) << text.toStdString();

    // The blog's node in the Web Diary tree lists them.
    ASSERT_TRUE(ShowWebDiaryNode(blog.toInt())) << "the blog is not in the Web Diary tree";
    // Posts of earlier years wait behind the hint above the list, which
    // the user clicks.
    auto* filter = Find<TframDataFilterPanel>(QStringLiteral("framDataFilterPanel"));
    ASSERT_NE(filter, nullptr) << "no filter panel over the list";
    ASSERT_TRUE(
        WaitFor([&] { return filter->SpecialHint()->isVisible(); }, std::chrono::seconds(10)))
        << "no hint over the list";
    Shot(QStringLiteral("csdn-blog-node"), MainWindow());
    EXPECT_TRUE(Library()->HintText().contains(QStringLiteral("2 posts")))
        << Library()->HintText().toStdString();
    const int range = filter->cxcbLayout()->currentIndex();
    QTest::mouseClick(ChildOf<TJovGradientPanel>(filter->SpecialHint()), Qt::LeftButton);
    int row = -1;
    ASSERT_TRUE(
        WaitFor([&] { return (row = FindRow(LibraryGrid(), QString::fromStdString(first))) >= 0; },
                std::chrono::seconds(10)))
        << "the blog's posts do not list the backed-up post";
    EXPECT_GE(FindRow(LibraryGrid(), QString::fromStdString(second)), 0);
    const QStringList cells = RowTexts(LibraryGrid(), row);
    EXPECT_TRUE(cells.join(QLatin1Char('|')).contains(QStringLiteral("2009")))
        << cells.join(QLatin1Char('|')).toStdString();
    SelectRow(LibraryGrid(), row);
    Shot(QStringLiteral("csdn-posts-listed"), MainWindow());
    // The range is an option the other journeys read: back as it was.
    filter->cxcbLayout()->setCurrentIndex(range);
}

}  // namespace

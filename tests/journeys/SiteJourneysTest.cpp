// Blogs on sites with no publishing interface of their own, replayed on
// 127.0.0.1: a user adds the account in the blog-account wizard and backs up
// its posts, which the library then lists.

#include "JourneyHarness.h"
#include "KibDlgCaptchaAuthentication.h"
#include "KibFrameCustomBlogServer.h"
#include "KibFrameDataFilterPanel.h"
#include "KibFrameMyArticle.h"
#include "KibFrames.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "KibWizardBlogAccount.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace journey;

namespace {

// Scheme and host without a trailing slash: paths such as "/jane/" are appended to it, and the
// same value is the address of the "csdn" role.
const std::string kCsdn = "http://blog.csdn.net";

// The blog's front page with one link for each post, in the order given. Ids need at least three
// characters, or substr(3) throws.
std::string CsdnListPage(const std::vector<std::pair<std::string, std::string>>& posts) {
    std::string page = "<html><head><title>Jane 的博客</title></head><body>";
    // The path is built from the id: "4001" leaves "1" after three characters, so the link ends in
    // "/01/4001.aspx", the target under which the test scripts that post. A longer id would put
    // more than one digit after the zero and miss its exchange.
    for (const auto& [id, title] : posts)
        page += "<div class=\"user_article\"><h3><a href=\"/jane/archive/2009/03/0" + id.substr(3) +
                "/" + id + ".aspx\">" + title + "</a></h3></div>";
    return page + "</body></html>";
}

// One post's page. Around the body it puts things that are not part of the post: an image inside
// the heading, a script before the text and a share counter after it. The test looks for the
// script's "var v" in the stored text.
std::string CsdnPostPage(const std::string& title, const std::string& body,
                         const std::string& date) {
    return "<html><body><div class=\"user_article\"><h1><img src=\"/i.gif\"/>" + title +
           "</h1><div class=\"blogstory\"><script>var v=1;</script>" + body +
           "<div class=\"share\">1234</div></div><p class=\"articalinfo\">" + date +
           "</p></div></body></html>";
}

// blogger.getUsersBlogs as the site's MetaWeblog interface answers it.
std::string CsdnBlogList() {
    // The url member is kCsdn plus "/jane/", the same address the test types into the wizard and
    // the path it scripts for the list page.
    return "<array><data><value><struct>"
           "<member><name>blogid</name><value><string>jane</string></value></member>"
           "<member><name>blogName</name><value><string>Jane 的博客</string></value></member>"
           "<member><name>url</name><value><string>" +
           kCsdn +
           "/jane/</string></value></member>"
           "</struct></value></data></array>";
}

// Each category carries its name twice, as title and as description, so a reader of either member
// gets the same text.
std::string CsdnCategories() {
    std::string list = "<array><data>";
    for (const char* name : {"随笔", "Travel"})
        list += std::string("<value><struct><member><name>title</name><value><string>") + name +
                "</string></value></member><member><name>description</name><value><string>" + name +
                "</string></value></member></struct></value>";
    return list + "</data></array>";
}

// Page sets up the exchange with the PNG bytes as its body; the content type is then replaced so
// that the answer goes out as a picture.
TReplayExchange Icon(const std::string& role, const std::string& target) {
    TReplayExchange e = Page(role, target, TinyPng());
    e.ContentType = "image/png";
    return e;
}

// The script and the window handler are both set up before the command that opens the wizard. The
// handler walks the pages and leaves its outcome in backedUp; the requests, the store and the Web
// Diary list are checked once the command has run.
TEST(SiteJourney, ACsdnBlogAddedInTheWizardIsBackedUpIntoTheLibrary) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TProgramSiteBench bench({{"csdn", kCsdn}});
    // The unique ending lets the store queries below find these posts by title alone. The titles
    // go unescaped into the HTML and into quoted SQL text, so they must hold no quotes or angle
    // brackets.
    const std::string first = "春天来了 " + UniqueTitle(QString()).trimmed().toStdString();
    const std::string second = "Second thoughts " + UniqueTitle(QString()).trimmed().toStdString();
    // These five exchanges keep their order. The category list is asked for twice, on either side
    // of the icon, so its answer is scripted twice.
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
        // Either post may be asked for first. The loop takes each exchange by value because the
        // elements of a braced list are const, and the flag has to be set before Expect takes the
        // exchange.
        post.AnyOrder = true;
        bench.Replay().Expect(post);
    }
    // Cleared first, so that the messages quoted in the failures below are from this test alone.
    ClearMessages();
    SetMessageAnswers({});
    // Must exist before the wizard opens and outlive the checks that read Shown().
    const TErrorWindows errors;

    // Stays false on each path that does not get from page 18 to page 4, so the one ASSERT after
    // the run covers all early ends of the handler.
    bool backedUp = false;
    // Declared before RunCommand because the wizard opens inside that command. The handler
    // captures local variables by reference, so they are declared ahead of it and outlive it.
    TModalAnswer account(Named(QStringLiteral("frmKibWizardBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardBlogAccount&>(w);
        // Reads the current page anew at each call; a stored number would be stale after the next
        // trigger.
        const auto page = [&wizard] { return WizardPage(wizard); };
        const auto settled = [&] { return WizardSettled(wizard); };
        TypeBlogAddress(wizard, QString::fromStdString(kCsdn + "/jane/"));
        Shot(QStringLiteral("csdn-homepage"), &w);
        wizard.acNext()->trigger();
        // Page 12 is optional here: when it shows, one more Next passes it, and otherwise the wait
        // for page 3 starts at once.
        if (page() == 12) {
            Shot(QStringLiteral("csdn-special-hint"), &w);
            wizard.acNext()->trigger();
        }
        // ADD_FAILURE records the failure but does not leave the handler, so the wizard is closed
        // and the return made by hand. Without the close the modal wizard would stay open.
        if (!WaitFor([&] { return page() == 3; }, std::chrono::seconds(20))) {
            ADD_FAILURE() << "no account page (page " << page()
                          << "): " << MessagesShown().join(QLatin1Char('|')).toStdString();
            w.close();
            return;
        }
        // The password holds "&" and "+" on purpose for the check of the request body: "&" has to
        // be escaped in XML, while "+" has to arrive unchanged.
        TypeAccount(wizard, QStringLiteral("Jane on CSDN"), QStringLiteral("jane"),
                    QStringLiteral("s3cret&+"));
        Shot(QStringLiteral("csdn-account"), &w);
        wizard.acNext()->trigger();
        (void)settled();
        // Pages 13 and 17 are passed over when they show. Cancel there skips the step, not the
        // whole wizard: page 18 is still expected afterwards. The wait between the two checks lets
        // the wizard reach its next page before the number is read again.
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
            // The order matters: settled() waits for the back-up to end, and only then does the
            // page number tell whether it reached page 4.
            backedUp = settled() && page() == 4;
        }
        Shot(QStringLiteral("csdn-backup-done"), &w);
        if (page() == 4)
            wizard.acNext()->trigger();
        // Covers the runs that stopped on some other page; after a full run Next on page 4 may
        // already have closed the wizard.
        if (w.isVisible())
            w.close();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acNewBlogAccount"))) << "no Blog Account command";
    ASSERT_TRUE(WaitFor([&] { return account.Answered(); }, std::chrono::seconds(20)))
        << "no account wizard";
    // EXPECT rather than ASSERT, so that a wrong script does not hide the messages which the next
    // check prints.
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    ASSERT_TRUE(backedUp) << errors.Shown().toStdString() << "\n"
                          << MessagesShown().join(QLatin1Char('|')).toStdString() << "\n"
                          << bench.Transcript();
    EXPECT_TRUE(errors.Shown().isEmpty()) << errors.Shown().toStdString();
    // The account signed in with what the user typed.
    const std::vector<TReplayRequest> requests = bench.Replay().Requests();
    // front() on an empty vector is undefined, so the test has to stop here when nothing was sent.
    ASSERT_FALSE(requests.empty());
    // The first request is the one answered with the blog list, and it already carries the user
    // name and password. The typed "s3cret&+" must read "s3cret&amp;+" in the XML.
    EXPECT_NE(requests.front().Body.find("<string>jane</string>"), std::string::npos);
    EXPECT_NE(requests.front().Body.find("s3cret&amp;+"), std::string::npos)
        << requests.front().Body;

    // Both posts are entries of the store, published on the blog.
    const QString blog = StoreScalar(QStringLiteral(
        "select first 1 l.CVKDBL_ID from JEB_VKD_BLOG_LIST l join JEB_VKD_BLOG_ACCOUNT a on "
        "a.CVKDBA_ID = l.CVKDBL_CVKDBA_ID where a.CVKDBA_NAME = 'Jane on CSDN'"));
    // An empty text means that the join found no row. The id is needed as a number further down,
    // so the test cannot go on without it.
    ASSERT_FALSE(blog.isEmpty()) << "the account's blog is not stored";
    for (const std::string& title : {first, second}) {
        // Shared tail of both queries, so that the count and the status are about the same title.
        const QString where =
            QStringLiteral(" from JEB_VKD_ARTICLE where CVKDAR_ARTICLE_TITLE = '%1'")
                .arg(QString::fromStdString(title));
        // Exactly one row: "0" would mean that the post was not stored, "2" that it was stored
        // twice. StoreScalar gives text, hence the comparison with strings.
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
    // The panel is dereferenced from here on, so a missing one ends the test.
    ASSERT_NE(filter, nullptr) << "no filter panel over the list";
    ASSERT_TRUE(
        WaitFor([&] { return filter->SpecialHint()->isVisible(); }, std::chrono::seconds(10)))
        << "no hint over the list";
    Shot(QStringLiteral("csdn-blog-node"), MainWindow());
    // Two is the number of posts on the scripted list page.
    EXPECT_TRUE(Library()->HintText().contains(QStringLiteral("2 posts")))
        << Library()->HintText().toStdString();
    // Read before the click, which may change the layout choice; the value is put back at the end.
    const int range = filter->cxcbLayout()->currentIndex();
    QTest::mouseClick(ChildOf<TJovGradientPanel>(filter->SpecialHint()), Qt::LeftButton);
    int row = -1;
    // The condition assigns row at each try, so after the wait it holds the place of the first
    // post. FindRow gives a negative number while the post is not listed.
    ASSERT_TRUE(
        WaitFor([&] { return (row = FindRow(LibraryGrid(), QString::fromStdString(first))) >= 0; },
                std::chrono::seconds(10)))
        << "the blog's posts do not list the backed-up post";
    EXPECT_GE(FindRow(LibraryGrid(), QString::fromStdString(second)), 0);
    // The year comes from the post pages' own dates, so a row dated by the time of the back-up
    // would not pass.
    const QStringList cells = RowTexts(LibraryGrid(), row);
    EXPECT_TRUE(cells.join(QLatin1Char('|')).contains(QStringLiteral("2009")))
        << cells.join(QLatin1Char('|')).toStdString();
    SelectRow(LibraryGrid(), row);
    Shot(QStringLiteral("csdn-posts-listed"), MainWindow());
    // The range is an option the other journeys read: back as it was.
    filter->cxcbLayout()->setCurrentIndex(range);
}

// ------------------------------------------------------------- DedeCMS

const std::string kCms = "http://cms.sites.test";

std::string Std(const QString& text) {
    return text.toStdString();
}

// The wizard gets nowhere by discovery, so the handler picks the engine by hand. The script comes
// in two parts: the sign-in, queued before the wizard opens, and the article, queued once the
// account is stored.
TEST(SiteJourney, ADedeCmsSiteAtTheUsersAddressIsAddedAsACommonBlogServer) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TProgramSiteBench bench({{"site", kCms}});
    const QString user = QStringLiteral("editor") + UniqueTitle(QString()).trimmed();
    // Path of the administration scripts, without host or trailing slash. The wizard is expected
    // to come to the same folder from the homepage "/cms/" by adding "dede/".
    const std::string admin = "/cms/dede";
    // The homepage has no discovery link: the user names the engine.
    for (int look = 0; look < 2; ++look)
        bench.Replay().Expect(
            Page("site", "/cms/", "<html><head><title>春天的站</title></head></html>"));
    ClearMessages();
    // Answering No to this question leads on to the manual set-up, page 11, which the handler
    // expects after the account page.
    SetMessageAnswers({{QStringLiteral("does not support Auto-Discovery"), IDNO}});
    const TErrorWindows errors;
    bool captchaShown = false;
    // A handler of its own, because the captcha window opens while the wizard's handler is still
    // at work. The code typed is arbitrary: the scripted sign-in names no form fields to compare
    // it with.
    TModalAnswer captcha(Named(QStringLiteral("frmKibDlgCaptchaAuthentication")), [&](QWidget& w) {
        auto& dialog = static_cast<TfrmKibDlgCaptchaAuthentication&>(w);
        captchaShown = true;
        Shot(QStringLiteral("dede-captcha"), &w);
        Type(dialog.cxedPictureCharacters(), QStringLiteral("k7x2"));
        Click(dialog.btnOk());
    });

    bool added = false;
    // Copied out while the wizard is open, since its edit field may be gone when the check runs.
    QString endPoint;
    TModalAnswer account(Named(QStringLiteral("frmKibWizardBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardBlogAccount&>(w);
        const auto page = [&wizard] { return WizardPage(wizard); };
        const auto settled = [&] { return WizardSettled(wizard); };
        TypeBlogAddress(wizard, QString::fromStdString(kCms + "/cms/"));
        wizard.acNext()->trigger();
        if (!WaitFor([&] { return page() == 3; }, std::chrono::seconds(20))) {
            ADD_FAILURE() << "no account page (page " << page() << ")";
            w.close();
            return;
        }
        TypeAccount(wizard, QStringLiteral("My DedeCMS site"), user, QStringLiteral("p&s+w"));
        wizard.acNext()->trigger();
        (void)settled();
        EXPECT_EQ(page(), 11) << "no manual set-up page: "
                              << MessagesShown().join(QLatin1Char('|')).toStdString();
        Shot(QStringLiteral("dede-manual-setup"), &w);
        // Two choices on two successive pages: each button is checked before Next, which moves on
        // according to the choice.
        wizard.rbCustom()->setChecked(true);
        wizard.acNext()->trigger();
        wizard.rbCustomServer()->setChecked(true);
        wizard.acNext()->trigger();
        EXPECT_EQ(page(), 2) << "no blog server list";
        // Puts the focus on the engine's row, which the following Next takes as the choice; false
        // means that the list has no such engine.
        EXPECT_TRUE(wizard.ServerFrame()->FocusEngine(QStringLiteral("DedeCMS")))
            << "DedeCMS is not among the blog servers";
        Shot(QStringLiteral("dede-servers"), &w);
        wizard.acNext()->trigger();
        EXPECT_EQ(page(), 8) << "no publishing interface page";
        endPoint = wizard.edEndPoint()->text();
        Shot(QStringLiteral("dede-endpoint"), &w);
        wizard.acNext()->trigger();
        (void)settled();
        if (page() == 13)
            wizard.PressCancel();
        (void)settled();
        if (page() == 17)
            wizard.PressCancel();
        // Here page 18 is cancelled as well, unlike in the CSDN test: the script holds no
        // exchanges for reading posts.
        if (page() == 18)
            wizard.PressCancel();
        // Both are needed: page 4 shows that the wizard came to its end, AccountAdded() that it
        // added the account on the way.
        added = page() == 4 && wizard.AccountAdded();
        Shot(QStringLiteral("dede-setup-complete"), &w);
        if (page() == 4)
            wizard.acNext()->trigger();
        if (w.isVisible())
            w.close();
    });
    // The sign-in with its code, the site's title, the columns.
    for (TReplayExchange e : std::vector<TReplayExchange>{
             Page("site", admin + "/login.php?gotopage=%2Fdede%2Findex.php",
                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
             Page("site", "/cms/include/vdimgck.php?", TinyPng()),
             Page("site", admin + "/login.php", "<p>成功登录，正在转向管理主页！</p>"),
             Page("site", "/cms/index.html", "<html><title>春天的站</title></html>"),
             Page("site", admin + "/article_add.php?channelid=1",
                  "<select name='typeid'><option value='0'>请选择栏目...</option>"
                  "<option value='3'>随笔</option><option value='5'>─旅行</option></select>"),
             Page("site", "/cms/favicon.ico", TinyPng())}) {
        // Compares the whole target, so only the second login exchange becomes a POST; the first
        // one has "?gotopage=" behind the same path and keeps its method.
        if (e.Target == admin + "/login.php")
            e.Method = "POST";
        if (e.Target == "/cms/include/vdimgck.php?" || e.Target == "/cms/favicon.ico")
            e.ContentType = "image/png";
        // Queued after the two homepage answers and before RunCommand. The handler above is only
        // registered so far, so no request has been made yet.
        bench.Replay().Expect(e);
    }
    ASSERT_TRUE(RunCommand(QStringLiteral("acNewBlogAccount"))) << "no Blog Account command";
    ASSERT_TRUE(WaitFor([&] { return account.Answered(); }, std::chrono::seconds(20)))
        << "no account wizard";
    EXPECT_EQ(endPoint, QStringLiteral("cms.sites.test/cms/dede/"));
    EXPECT_TRUE(captchaShown) << "no captcha window";
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    ASSERT_TRUE(added) << errors.Shown().toStdString() << "\n"
                       << MessagesShown().join(QLatin1Char('|')).toStdString() << "\n"
                       << bench.Transcript();
    // The engine's host, at the administration folder.
    EXPECT_EQ(StoreScalar(QStringLiteral("select first 1 CVKDBCA_END_POINT from "
                                         "JEB_VKD_BLOG_CUSTOM_APILINK where CVKDBCA_HOST_NAME = "
                                         "'cms.sites.test'")),
              QStringLiteral("/cms/dede/"));
    const QString blog = StoreScalar(QStringLiteral(
        "select first 1 l.CVKDBL_ID from JEB_VKD_BLOG_LIST l join JEB_VKD_BLOG_ACCOUNT a on "
        "a.CVKDBA_ID = l.CVKDBL_CVKDBA_ID where a.CVKDBA_NAME = 'My DedeCMS site'"));
    ASSERT_FALSE(blog.isEmpty());

    // An article filed under a column of the site goes out on the kept
    // sign-in: no second login, only the article.
    const QString title = UniqueTitle(QStringLiteral("Spring on the site"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Blossom everywhere."));
    ASSERT_NE(window, nullptr);
    // Requests() also holds those of the wizard, so this count is the index of the first request
    // that publishing adds.
    const size_t before = bench.Replay().Requests().size();
    // The links in the answer tie the next exchanges to this article: "aid=77" comes back in the
    // edit page's target, and "/a/lvxing/77.html" is then asked for below "/cms".
    TReplayExchange article = Page(
        "site", admin + "/article_add.php",
        "<p>成功发布文章：<a href='" + admin +
            "/article_add.php?cid=5'>继续发布文章</a> <a href='/a/lvxing/77.html'>"
            "查看文章</a> <a href='archives_do.php?aid=77&dopost=editArchives'>更改文章</a></p>");
    article.Method = "POST";
    bench.Replay().Expect(article);
    // The post read back as the site keeps it.
    bench.Replay().Expect(
        Page("site", admin + "/article_edit.php?aid=77",
             "<form><input name='title' value='" + Std(title) +
                 "'><select name='typeid'><option value='3'>随笔</option>"
                 "<option value='5' selected>旅行</option></select><textarea name='body'>"
                 "&lt;p&gt;Blossom everywhere.&lt;/p&gt;</textarea></form>"));
    bench.Replay().Expect(Page("site", "/cms/a/lvxing/77.html",
                               "<small>时间:</small>2026-05-04 09:30<small>来源:</small>"));
    // The site lists this column as "─旅行" with the value 5. It is ticked by its name without the
    // leading mark, and the request has to carry typeid "5". The tick comes before saving and
    // sharing so that the article goes out with it.
    const QString ticked = TickCategory(*window, QStringLiteral("旅行"));
    ASSERT_TRUE(ticked.isEmpty()) << ticked.toStdString();
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{blog.toInt()}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    const std::vector<TReplayRequest> sent = bench.Replay().Requests();
    // Three requests: the article, the edit page and the published page. ASSERT, because
    // sent[before] is indexed next.
    ASSERT_EQ(sent.size(), before + 3) << bench.Transcript();
    std::map<std::string, std::string> fields;
    // Keyed by part name, so a repeated name keeps its last content. A missing part reads as empty
    // text and fails its comparison.
    for (const TReplayPart& part : sent[before].Parts)
        fields[part.Name] = part.Content;
    EXPECT_EQ(fields["title"], Std(title));
    EXPECT_EQ(fields["typeid"], "5");
    // Text for the failure message only, with each part cut to 300 bytes to keep it readable.
    std::string all;
    for (const TReplayPart& part : sent[before].Parts)
        all += part.Name + "=" + part.Content.substr(0, 300) + "\n";
    EXPECT_NE(fields["body"].find("Blossom everywhere."), std::string::npos) << all;
    // The article is published: its job has left the outbox.
    EXPECT_TRUE(WaitFor([&] {
        // Asked again at each try, because the status may reach the store a little after the job
        // is done.
        return StoreScalar(QStringLiteral("select CVKDAR_PUBLISH_STATUS from JEB_VKD_ARTICLE "
                                          "where CVKDAR_ARTICLE_TITLE = '%1'")
                               .arg(title)) == QStringLiteral("2");
    })) << Jobs().toStdString();
    EXPECT_TRUE(JobField(title, QStringLiteral("CVKDNJ_STATUS")).isNull()) << Jobs().toStdString();
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QStringLiteral("dede-outbox"), MainWindow());
    // Closed last, since ticking, saving and sharing all work on this window.
    window->CloseByProgram();
}

}  // namespace

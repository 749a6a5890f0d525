// A new user's MySpace, StockStar and BanDao blogs, replayed on 127.0.0.1:
// each account added in the wizard, an article with a picture published,
// edited and deleted; on MySpace also one filed under a category of the
// site's own.

#include "JebDBTreeList.h"
#include "JourneyHarness.h"
#include "KibDialogs.h"
#include "KibFrameBlogCategories.h"
#include "KibRichTextEditor.h"
#include "SiteJourneySupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTextEdit>

using namespace journey;

namespace {

// Links and referers in the MySpace replies are built on this one origin, which is also the "blog"
// role in MySpaceRoles, so an address the program reads from a page leads back to a role of the
// replay.
const std::string kMsjBlog = "http://blog.myspace.cn";
// The password holds &, +, a space and %, which have a meaning of their own in a form body: sent
// unescaped, the & would end the field and the + would be read as a space. CheckAccount compares
// the decoded field with this string, so such a slip shows there.
const std::string kMsjPassword = "p&ss+w rd%";
// The editor's path for blog 4711, the id that MySpaceAccount uses by default. The category test
// runs with 4712 and builds its own path.
const std::string kMsjEditor = "/4711/Admin/PageV3/ManagerPublication.aspx";
// A hidden form field that the StockStar and BanDao pages reuse. The + in its value would arrive
// as a space if the program put it into a form without escaping it.
const std::string kMsjState =
    "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" value=\"/wE+Pw==\" />";

// Pairs a short role name with the site's real origin. An exchange names the role and gives the
// path alone, so the six names here have to stay in step with the ones used in the MySpace
// exchanges.
std::vector<std::pair<std::string, std::string>> MySpaceRoles() {
    return {{"blog", kMsjBlog},
            {"login", "http://passport.myspace.cn"},
            {"home", "http://home.myspace.cn"},
            {"photo", "http://photo.myspace.cn"},
            {"upload", "http://upload.myspace.cn"},
            {"icon", "http://static.myspace.cn"}};
}

// The replies for adding an account, in the order of the requests. The id stands in the home
// page's script and in the path of the category page after it, so a program that failed to read
// the id from the script could not ask for the right category page. A second account needs just
// another user and id.
std::vector<TReplayExchange> MySpaceAccount(const std::string& user = "jane@mail.test",
                                            const std::string& id = "4711") {
    TReplayExchange login = FormPost("login", "/Modules/CNLogin/Pages/Login.ashx", "",
                                     {{"emailAddr", user},
                                      {"registPW", kMsjPassword},
                                      {"login", ""},
                                      {"appkey", ""},
                                      {"appre", ""},
                                      {"autoSUNextTime", "on"}});
    // The login answers with a redirect; path and query of its address are the target of the home
    // page that comes next in the list.
    login.Status = 302;
    login.Location = "http://home.myspace.cn/index.cfm?fuseaction=user";
    return {
        login,
        Page("home", "/index.cfm?fuseaction=user",
             "<script>var u = {\"UserId\":" + id + ",\"DisplayName\":\"简\",\"x\":1};</script>"),
        Page("blog", "/" + id + "/Admin/PageV3/CategoryMgmt.aspx",
             "<a class=\"lstseccol\" href=\"" + kMsjBlog + "/" + id +
                 "/category/12.aspx\">旅行</a>"),
        Picture("icon", "/images/Favicon.ico", TinyPng(), "image/png")};
}

std::vector<TReplayExchange> MySpacePicture() {
    return {Page("photo", "/index.cfm?fuseaction=user.uploadPhotos",
                 "<script>var xAlbum = [{\"id\":\"9001\"}];</script>"),
            FormPost("upload",
                     "/imageupload/UploadImage.aspx?entity=UserID%3D0%3BAlbumID%3D9001%"
                     "3BEntityType%3DUser%3B",
                     "<r>dfs://12/34/abc</dfs></r>")};
}

// The editor page of a stored article, as the program reads it back. The body's paragraph tags are
// escaped because they stand inside a textarea. Title and body are pasted in as they are, so a
// title passed here must hold no double quote: it would end the value attribute.
std::string MySpaceEditorPage(const std::string& title, const std::string& body) {
    return "<input name=\"ctl00$Main$Editor$txbTitle\" value=\"" + title +
           "\"><textarea name=\"ctl00$Main$Editor$PostBody\">&lt;p&gt;" + body +
           "&lt;/p&gt;</textarea><select name=\"ctl00$Main$Editor$ddlCategories\">"
           "<option value=\"0\" selected=\"selected\">无</option></select>";
}

// The request that saves an article. Its JSON answer gives the address /e/88.htm, and the 88 in it
// is the article's id in the exchanges that follow: ?PostId=88 for reading back and editing,
// /e/88.htm for deleting. Changing the number here means changing it there too.
TReplayExchange MySpaceForm(const std::string& referer, const std::string& id = "4711") {
    TReplayExchange e =
        FormPost("blog", "/" + id + "/Admin/ManagerPublicationCS.aspx?postmethod=xhr",
                 "{\"Message\":\"保存成功\",\"Url\":\"" + kMsjBlog + "/" + id + "/e/88.htm\"}");
    // The save comes from the editor page, so the referer differs by case: the bare editor path
    // for a new article, the same path with ?PostId=88 for an edit.
    e.Headers = {{"Referer", kMsjBlog + referer}};
    e.ContentType = "application/json";
    return e;
}

// Finds the first POST to the blog host. The login and the picture upload are POSTs as well, but
// they go to other roles and are passed over. The result points into the caller's vector, which
// must therefore outlive it; without a match it is null, and the callers assert on that before
// they read fields.
const TReplayRequest* MySpaceFormSent(const std::vector<TReplayRequest>& sent) {
    for (const TReplayRequest& request : sent)
        if (request.Method == "POST" && request.Role == "blog")
            return &request;
    return nullptr;
}

// The names the editor's Category page lists.
QStringList MySpaceListedCategories(TfrmKibRichTextEditor& window) {
    QStringList names;
    // The frames are picked out by their C++ type with dynamic_cast, which works whether or not
    // the frame class has a Qt meta-object of its own.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        auto* frame = dynamic_cast<TframBlogCategories*>(widget);
        QAbstractItemView* tree = frame ? frame->cxdbtlBlogCategories() : nullptr;
        // A frame that is hidden or has no tree adds nothing, so the result holds what the user
        // can see.
        if (!tree || !frame->isVisible())
            continue;
        QAbstractItemModel* model = tree->model();
        // The walk keeps the nodes still to visit on a stack, starting with the invalid index,
        // which stands for a model's root. With A and B at the top, a1 under A and b1 under B, the
        // names come out as A, B, b1, a1. That is not the order on the screen, so callers should
        // test for presence and not for position.
        std::vector<QModelIndex> open{QModelIndex()};
        while (!open.empty()) {
            // Taken as a copy, because pop_back destroys the element that back() refers to.
            const QModelIndex parent = open.back();
            open.pop_back();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                names << index.data(Qt::DisplayRole).toString();
                open.push_back(index);
            }
        }
    }
    return names;
}

// Puts together what WalkSiteJourney needs for MySpace: the account, the replies for each stage
// and the checks on the requests sent. The replies are functions and not fixed lists because the
// article's title is handed in when the journey runs.
TSiteJourney MySpaceJourney() {
    TSiteJourney j;
    j.Roles = MySpaceRoles();
    j.Account = {QString::fromStdString(kMsjBlog + "/4711"), QStringLiteral("MySpace tea"),
                 QStringLiteral("jane@mail.test"), QString::fromStdString(kMsjPassword), QString()};
    j.WithPicture = true;
    j.AddAccount = [] { return MySpaceAccount(); };
    // The picture's exchanges stand before the form, since the form's body already holds the
    // uploaded picture's address. After the save the article is read back under id 88, which the
    // save's answer has just given.
    j.Publish = [](const std::string& title) {
        return Then(MySpacePicture(), {Page("blog", kMsjEditor, kMsjState), MySpaceForm(kMsjEditor),
                                       Page("blog", kMsjEditor + "?PostId=88",
                                            MySpaceEditorPage(title, kJourneyBody))});
    };
    // The picture is uploaded anew during an edit, so its two exchanges are listed again. The page
    // read back afterwards holds the old text followed by the added one, as the edited article
    // would.
    j.Edit = [](const std::string& title) {
        return Then(MySpacePicture(),
                    {Page("blog", kMsjEditor + "?PostId=88", kMsjState),
                     MySpaceForm(kMsjEditor + "?PostId=88"),
                     Page("blog", kMsjEditor + "?PostId=88",
                          MySpaceEditorPage(title, std::string(kJourneyBody) + kJourneyEdit))});
    };
    // The title is not needed here: the article is addressed by the 88 from the save's answer.
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{FormPost("blog", "/e/88.htm", "<p>删除成功！</p>")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        // A failed ASSERT leaves this lambda at once, which keeps sent[0] from being read in an
        // empty list. The first request is the login form, as MySpaceAccount begins with it.
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(FieldOf(sent[0], "registPW"), kMsjPassword);
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        const TReplayRequest* form = MySpaceFormSent(sent);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$txbTitle"), title);
        // A new article goes out with the id -1, an edited one with its real id, 88 in CheckEdit.
        // The two checks together tell a second publish from a true edit.
        EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$txtPostID"), "-1");
        const std::string body = FieldOf(*form, "ctl00$Main$Editor$PostBody");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://pic.myspace.cn/12/34/o_abc.png"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        const TReplayRequest* form = MySpaceFormSent(sent);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$txtPostID"), "88");
        EXPECT_NE(FieldOf(*form, "ctl00$Main$Editor$PostBody").find(kJourneyEdit),
                  std::string::npos);
    };
    return j;
}

TEST(MySpaceJourney, AnArticleWithAPictureIsPublishedEditedAndDeleted) {
    // GTEST_SKIP returns from the test body, so without a running program the journey is neither
    // walked nor counted as a failure. The other tests of the three sites begin the same way.
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(MySpaceJourney());
}

// Runs step by step what the journeys leave to WalkSiteJourney, because a category has to be
// ticked between writing and sharing. It adds an account of its own, mary with id 4712, so its
// blog is not the one of the journey above.
TEST(MySpaceJourney, AnArticleFiledUnderTheSitesOwnCategoryCarriesItsName) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TProgramSiteBench bench(MySpaceRoles());
    // Starts without recorded messages and without prepared answers, so that neither can stem from
    // an earlier test in the same process.
    ClearMessages();
    SetMessageAnswers({});
    // Created before the first step that can fail and read in the last line, so it spans the whole
    // test.
    const TErrorWindows errors;
    const std::string editor = "/4712/Admin/PageV3/ManagerPublication.aspx";
    bench.Replay().Expect(MySpaceAccount("mary@mail.test", "4712"));
    const TSiteAccountAdded added = AddSiteAccount(
        {QString::fromStdString(kMsjBlog + "/4712"), QStringLiteral("MySpace diary"),
         QStringLiteral("mary@mail.test"), QString::fromStdString(kMsjPassword), QString()});
    // The blog's id is needed for Share further down, so the test cannot go on without it. The
    // verdict after it is a plain EXPECT: an empty one means the replay had nothing to object to.
    ASSERT_GT(added.Blog, 0) << added.Why.toStdString() << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();

    // The title is also the key by which JobDone finds the publishing job, so it has to differ
    // from the titles of other entries.
    const QString title = UniqueTitle(QStringLiteral("Diary tea"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QString::fromLatin1(kJourneyBody));
    ASSERT_NE(window, nullptr);
    // A picture in the body, as a user puts one in through the Picture command.
    const QString picture = TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
    // The hook answers the file dialog in the user's place and has to be set before the command
    // that opens the dialog. The path is captured by value, so the hook does not depend on the
    // local variable.
    SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
        files = {picture};
        return true;
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window)) << "no Picture command";
    // An EXPECT and not an ASSERT, so that a picture which does not arrive still lets the next
    // line take the hook away.
    EXPECT_TRUE(WaitObjectInBody(*window, std::chrono::seconds(10))) << "no picture in the body";
    SetKibFileDialogHook({});
    // The helper returns the reason for a failure; an empty string means the category is ticked.
    const QString ticked = TickCategory(*window, QStringLiteral("日记"));
    ASSERT_TRUE(ticked.isEmpty()) << ticked.toStdString();
    // The user's category and the site's three are offered.
    const QStringList listed = MySpaceListedCategories(*window);
    // The first name comes from the link on the category page in MySpaceAccount. The other three
    // appear in no reply of this test, so the program has to offer them by itself.
    for (const char* name : {"旅行", "情感", "日记", "原创"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(name)))
            << name << " not in " << listed.join(u',').toStdString();
    Shot(QStringLiteral("myspace-category"), window);
    ASSERT_TRUE(Save(*window));
    // Remembers how many requests adding the account took, so that the checks below can leave them
    // out.
    const size_t from = bench.Replay().Requests().size();
    // The replies are prepared before Share, because sharing is what sends the requests: first the
    // picture's page and upload, then the editor page, the form and the read-back.
    bench.Replay().Expect(MySpacePicture());
    bench.Replay().Expect({Page("blog", editor, kMsjState), MySpaceForm(editor, "4712"),
                           Page("blog", editor + "?PostId=88",
                                MySpaceEditorPage(title.toStdString(), kJourneyBody))});
    ASSERT_TRUE(Share(*window, {{added.Blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n"
                                << errors.Shown().toStdString() << "\n"
                                << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    const std::vector<TReplayRequest> all = bench.Replay().Requests();
    // Copies the requests made since sharing began. The min keeps the start inside the list should
    // it be shorter than expected; the copy is then empty and the ASSERT below reports it. The
    // copy needs a name because form points into it.
    const std::vector<TReplayRequest> sent(all.begin() + std::min(from, all.size()), all.end());
    const TReplayRequest* form = MySpaceFormSent(sent);
    ASSERT_NE(form, nullptr) << bench.Transcript();
    // The ticked category travels as the id -2 together with its name, and the editor's own
    // drop-down field has to repeat the -2. The id alone would not tell which category was meant,
    // hence the check on the text as well.
    EXPECT_EQ(FieldOf(*form, "categoryID"), "-2");
    EXPECT_EQ(FieldOf(*form, "categoryText"), "日记");
    EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$ddlCategories"), "-2");
    EXPECT_NE(
        FieldOf(*form, "ctl00$Main$Editor$PostBody").find("http://pic.myspace.cn/12/34/o_abc.png"),
        std::string::npos);
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QStringLiteral("myspace-category-outbox"), MainWindow());
    window->CloseByProgram();
    // Read after the window has closed, so an error raised while closing counts too.
    EXPECT_TRUE(errors.Shown().isEmpty()) << errors.Shown().toStdString();
}

// -------------------------------------------------------------- StockStar

const std::string kSsjBlog = "http://blog.stockstar.com";
const std::string kSsjPassword = "p&ss+w rd%";

// A script method; its address carries a random number against caches.
TReplayExchange StockStarMethod(const std::string& endpoint, const std::string& answer) {
    // The same call is described twice: by a plain address and, through Varying, by a pattern that
    // also takes the changing number, such as a=0.52 or a=1.2e-05. In the pattern the dots and the
    // question mark are escaped to stand for themselves. The endpoint goes into it unescaped, so
    // it should consist of letters and digits, as both names used below do.
    TReplayExchange e = FormPost(
        "blog",
        "/ajaxpro/StockStar.Comm.Blog.Web.ajaxMethod,App_Code." + endpoint + ".ashx?UserName=jane",
        answer);
    return Varying(e, "/ajaxpro/StockStar\\.Comm\\.Blog\\.Web\\.ajaxMethod,App_Code\\." + endpoint +
                          "\\.ashx\\?UserName=jane&a=[0-9.e-]+");
}

// Both save forms answer with this redirect to the article list, and nothing in it says which
// article was saved. Publish therefore has to learn the new id from a later answer.
TReplayExchange StockStarRedirect(const std::string& target) {
    TReplayExchange e = FormPost("blog", target, "");
    e.Status = 302;
    e.Location = kSsjBlog + "/edit/blog/";
    return e;
}

// The upload answers with a script whose second argument is the picture's full address.
// CheckPublish expects that same address in the article's body.
std::vector<TReplayExchange> StockStarPicture() {
    return {FormPost("blog", "/FCKeditor/editor/filemanager/upload/aspx/upload.aspx?Type=Image",
                     "<script>window.parent.OnUploadCompleted(0,'" + kSsjBlog +
                         "/upload/p1.png','p1.png','');</script>")};
}

// Here the body sits in the value of an input, so its tags are escaped and neither title nor body
// may hold a double quote. The hidden state is appended because an edit form is sent from this
// page.
std::string StockStarEditPage(const std::string& title, const std::string& body) {
    return "<input name=\"tbxTitle\" value=\"" + title +
           "\"><select name=\"category\"><option selected value=\"-1\">无</option></select>"
           "<input name=\"fckContent\" value=\"&lt;p&gt;" +
           body + "&lt;/p&gt;\">" + kMsjState;
}

// Finds the first POST whose target contains the given part; BanDao's checks use it too. A partial
// match lets a path be found whatever query follows it, such as ?id=91. The comparison is
// case-sensitive. The pointer leads into the caller's vector and is null when nothing matches.
const TReplayRequest* StockStarSent(const std::vector<TReplayRequest>& sent,
                                    const std::string& part) {
    for (const TReplayRequest& request : sent)
        if (request.Method == "POST" && request.Target.find(part) != std::string::npos)
            return &request;
    return nullptr;
}

TSiteJourney StockStarJourney() {
    TSiteJourney j;
    j.Roles = {{"member", "http://members.stockstar.com"},
               {"blog", kSsjBlog},
               {"portal", "http://www.stockstar.com"}};
    j.Account = {QString::fromStdString(kSsjBlog + "/jane"), QStringLiteral("StockStar tea"),
                 QStringLiteral("jane"), QString::fromStdString(kSsjPassword), QString()};
    j.WithPicture = true;
    j.AddAccount = [] {
        // The login form goes to the same path its page came from, so the two exchanges differ by
        // method. The page has to come first, because the form returns the state it carries.
        TReplayExchange login = FormPost("member", "/login/log_in.aspx", "");
        login.Status = 302;
        login.Location = kSsjBlog + "/edit/";
        return std::vector<TReplayExchange>{
            Page("member", "/login/log_in.aspx", kMsjState),
            login,
            Page("blog", "/edit/", "<a href=\"/edit/blog/\">我的博客</a>"),
            Page("blog", "/blog/jump.aspx?via=",
                 "<a onclick=\"setAddFavorite('" + kSsjBlog +
                     "/jane','简的股博 - 证券之星博客')\">收藏</a><script>var b = {userid : "
                     "'321'};</script>"),
            StockStarMethod("lk8jncga", "[[[\"id\",\"name\"]],[[11,\"茶\"]]];/*"),
            Picture("portal", "/favicon.ico", TinyPng(), "image/png")};
    };
    j.Publish = [](const std::string& title) {
        // The id 91 first appears in the script method's answer, in the row with the new title;
        // the redirect before it names no article. The last exchange then reads the article back
        // under that id.
        return Then(
            StockStarPicture(),
            {Page("blog", "/edit/blog/write/", kMsjState),
             StockStarRedirect("/edit/blog/write/editDefault.aspx"),
             Page("blog", "/edit/blog/", ""),
             StockStarMethod("lk8jncga", "[[[\"id\"]],[[91,\"" + title +
                                             "\",\"s\",\"-1\",\"x\",\"2026-05-04 "
                                             "09:30:00\",5,0,0]]];/*"),
             Page("blog", "/edit/blog/post/?id=91", StockStarEditPage(title, kJourneyBody))});
    };
    // The id is known by now, so the list is not asked for again: the 91 stands in the form's own
    // address.
    j.Edit = [](const std::string& title) {
        return Then(StockStarPicture(),
                    {Page("blog", "/edit/blog/post/?id=91", kMsjState),
                     StockStarRedirect("/edit/blog/post/editDefault.aspx?id=91"),
                     Page("blog", "/edit/blog/post/?id=91",
                          StockStarEditPage(title, std::string(kJourneyBody) + kJourneyEdit))});
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{StockStarMethod("edqvz8dq", "0;/*")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        // The login page is request 0 and the form request 1, so two requests are needed before
        // sent[1] can be read. The fields are decoded as GBK, the charset that the StockStar
        // checks assume for typed text.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(FieldOf(sent[1], "txtPassword", "GBK"), kSsjPassword);
        EXPECT_EQ(FieldOf(sent[1], "__VIEWSTATE"), "/wE+Pw==");
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        // A new article goes to write/editDefault.aspx and an edited one to post/editDefault.aspx,
        // so the path alone tells the two checks which form they have found.
        const TReplayRequest* form = StockStarSent(sent, "/edit/blog/write/editDefault.aspx");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(FieldOf(*form, "tbxTitle", "GBK"), title);
        const std::string body = FieldOf(*form, "fckContent", "GBK");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find(kSsjBlog + "/upload/p1.png"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        const TReplayRequest* form = StockStarSent(sent, "/edit/blog/post/editDefault.aspx");
        ASSERT_NE(form, nullptr);
        EXPECT_NE(FieldOf(*form, "fckContent", "GBK").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(StockStarJourney, AnArticleWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(StockStarJourney());
}

// ----------------------------------------------------------------- BanDao

const std::string kBdjBlog = "http://blog.bandao.cn";
const std::string kBdjPassword = "p&ss+w rd%";
// The article's address: 123 is the blog's number, as in the account's address, and 55 the
// article's id. The list links to it, and deleting loads it and then posts to it.
const std::string kBdjLink = "/archive/123/Blogs-55.aspx";

// The answer gives the picture's path without a host. The program has to complete it, since
// CheckPublish looks for the path behind the blog's origin.
std::vector<TReplayExchange> BanDaoPicture() {
    return {FormPost(
        "blog", "/UserManage/fckeditor/editor/filemanager/connectors/aspx/upload.aspx?Type=Image",
        "<script>window.parent.OnUploadCompleted(0,'/upload/p1.png','p1.png','');</script>")};
}

// Serves both as the blank editor, with empty title and body, and as the page of a stored article.
// The one category offered has the value 7 and is not marked as selected, yet CheckPublish expects
// it as ClassID.
std::string BanDaoEditPage(const std::string& title, const std::string& body) {
    return "<input name=\"txtTitle\" value=\"" + title +
           "\"><select name=\"lstUserBlogCategory\"><option value=\"7\">默认</option>"
           "</select><script>var BlogSummerWay = 1;</script><input name=\"txtContent\" "
           "value=\"&lt;p&gt;" +
           body + "&lt;/p&gt;\"><input name=\"chkAllowReview\" checked>";
}

// Saving answers with a bare number that is not the article's id. The id comes from the list,
// where the row with the title links to Blogs-55; the edit page for 55 then gives the text.
std::vector<TReplayExchange> BanDaoListed(const std::string& title, const std::string& body) {
    return {Page("blog", "/UserManage/blog_list.aspx",
                 "<table><tr><td><a href=\"" + kBdjLink + "\">" + title +
                     "</a></td><td>2026-05-04 09:30:00</td></tr></table>"),
            Page("blog", "/UserManage/Blog_Edit.aspx?BlogID=55", BanDaoEditPage(title, body))};
}

TSiteJourney BanDaoJourney() {
    TSiteJourney j;
    j.Roles = {{"blog", kBdjBlog}};
    j.Account = {QString::fromStdString(kBdjBlog + "/archive/123"), QStringLiteral("BanDao tea"),
                 QStringLiteral("jane"), QString::fromStdString(kBdjPassword), QString()};
    j.WithPicture = true;
    // The login answers with a script that changes the address, not with a redirect status, so the
    // blog's number 123 has to be read out of the page's text. The front page and the login frame
    // come first, which makes the login form the third request.
    j.AddAccount = [] {
        return std::vector<TReplayExchange>{
            Page("blog", "/", ""),
            Page("blog", "/loginframe.aspx", kMsjState),
            FormPost("blog", "/loginframe.aspx",
                     "<script>top.location.href=\"/archive/123\";</script>"),
            Page("blog", "/UserManage/",
                 "<table><tr><td class=\"blue22\">简的半岛</td></tr></table>"),
            Page("blog", "/archive/123",
                 "<ul><li><a href=\"/archive/123/blogindex.aspx?classid=8\">茶</a></li></ul>"),
            Picture("blog", "/favicon.ico", TinyPng(), "image/png")};
    };
    // The inner Then puts the picture before the editor and its form, the outer one adds the list
    // and the read-back. The form is answered with 1 for a new article and with 3 in Edit.
    j.Publish = [](const std::string& title) {
        return Then(Then(BanDaoPicture(),
                         {Page("blog", "/usermanage/blog_edit.aspx", BanDaoEditPage("", "")),
                          FormPost("blog", "/usermanage/Blog_Edit_Post.aspx", "1")}),
                    BanDaoListed(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        return Then(
            Then(BanDaoPicture(), {Page("blog", "/UserManage/Blog_Edit.aspx?BlogID=55",
                                        BanDaoEditPage(title, kJourneyBody)),
                                   FormPost("blog", "/usermanage/Blog_Edit_Post.aspx", "3")}),
            BanDaoListed(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    // The article's page is loaded before the deleting POST because it carries the hidden state
    // and the control's fingerprint. Both requests go to the same address.
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Page("blog", kBdjLink,
                 std::string(kMsjState) +
                     "<script>AJAXCbo.SetFingerprints(\"__CONTROL_FINGERPRINTS_ctl00_AjaxEdit\","
                     "\"E-1\");</script>"),
            FormPost("blog", kBdjLink, "/*AJAX_LOADING_OK*/")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(FieldOf(sent[2], "LoginModule1$txtPassword"), kBdjPassword);
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        // The spelling has to match the request's letter for letter: the form's path begins with a
        // small usermanage, while the list and the stored article are asked for under UserManage.
        const TReplayRequest* form = StockStarSent(sent, "/usermanage/Blog_Edit_Post.aspx");
        ASSERT_NE(form, nullptr);
        // BlogID 0 marks a new article; CheckEdit expects 55, the id from the list.
        EXPECT_EQ(FieldOf(*form, "BlogID"), "0");
        EXPECT_EQ(FieldOf(*form, "BlogTitle"), title);
        EXPECT_EQ(FieldOf(*form, "ClassID"), "7");
        EXPECT_EQ(FieldOf(*form, "MainClassID"), "0");
        const std::string body = FieldOf(*form, "BlogContent");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find(kBdjBlog + "/upload/p1.png"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        const TReplayRequest* form = StockStarSent(sent, "/usermanage/Blog_Edit_Post.aspx");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(FieldOf(*form, "BlogID"), "55");
        EXPECT_NE(FieldOf(*form, "BlogContent").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(BanDaoJourney, AnArticleWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(BanDaoJourney());
}

}  // namespace

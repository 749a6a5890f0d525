// DedeCMS sites at a user-given address, against replays of their
// administration pages.

#include "KibDEDECMSClass.h"
#include "Support.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <thread>

using namespace providers_test;

namespace {

// The administration folder is dede and the site itself lives under /cms. Public pages, pictures
// and uploads are therefore expected below /cms, and administration pages below the whole path.
const std::string kDede = "http://cms.sites.test";
const std::string kAdmin = "/cms/dede";

// Every test signs in as a user of its own: the login cache is the process's.
QString NewUser() {
    // The counter goes up before it is used, so the names run editor1, editor2 and so on. Tests
    // that loop over rows ask for a name per row when each row has to sign in.
    static int n = 0;
    return QStringLiteral("editor%1").arg(++n);
}

// The default password contains an ampersand and a plus sign on purpose: unescaped in a form, the
// first would end the field and the second would be read as a space. The sign-in exchange has the
// same default, and the two must stay equal.
TVeyCBACustomHostInfoRec DedeHost(const QString& user, const QString& password = "p&s+w") {
    TVeyCBACustomHostInfoRec host;
    host.HostKind = 2033;
    host.HostName = QStringLiteral("cms.sites.test");
    host.Port = 80;
    host.Path = Q(kAdmin);
    host.UserName = user;
    host.Password = password;
    return host;
}

// The declared charset is what the provider goes by when it picks the encoding of everything it
// sends later.
std::string LoginPage(const std::string& charset) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\"></head><body><form></form></body></html>";
}

// The address ends in a bare question mark, which is part of what the provider requests. The
// content type and real image bytes make the answer pass as a picture; the outcome test shows what
// happens with HTML instead.
TReplayExchange Picture() {
    TReplayExchange e = Get("dede", "/cms/include/vdimgck.php?", TinyPng());
    e.ContentType = "image/png";
    return e;
}

// Answers the login form and checks every field of it. The code is the text typed for the picture,
// so a test of a wrong code passes the wrong text here as well as to the captcha script.
TReplayExchange SignIn(const QString& user, const std::string& code, std::string answer,
                       const std::string& password = "p&s+w") {
    TReplayExchange e = Get("dede", kAdmin + "/login.php", std::move(answer));
    e.Method = "POST";
    // The bench reads header values percent-decoded.
    e.Headers = {{"Referer", kDede + kAdmin + "/login.php?gotopage=/dede/index.php"},
                 {"Content-Type", "application/x-www-form-urlencoded"}};
    // Fields are compared after decoding, so the password stands here in plain form.
    e.CheckForm = true;
    e.Form = {{"gotopage", "/dede/index.php"},
              {"dopost", "login"},
              {"adminstyle", "newdedecms"},
              {"userid", Std(user)},
              {"pwd", password},
              {"validate", code},
              {"sm1", "登录"}};
    return e;
}

// The sign-in of a fresh object: login page, picture, form.
std::vector<TReplayExchange> FreshSignIn(const QString& user, const std::string& charset = "utf-8",
                                         const std::string& code = "k7x2") {
    // In the address the gotopage value is percent-encoded, while the Referer of the form that
    // follows is given decoded.
    TReplayExchange page =
        Get("dede", kAdmin + "/login.php?gotopage=%2Fdede%2Findex.php", LoginPage(charset));
    TReplayExchange in = SignIn(user, code, "<p>成功登录，正在转向管理管理主页！</p>");
    // The test is for the exact lower-case name. A page declaring GBK or gb2312 gets its answer in
    // UTF-8, because the provider stays with UTF-8 for these and would otherwise not recognise the
    // success phrase.
    in.Charset = charset == "gbk" ? "GBK" : "UTF-8";
    return {page, Picture(), in};
}

// A test scripts exchanges on the bench and takes a provider from NewDede, whose captcha callback
// leads to the scripted answers. A fresh sign-in uses up three exchanges and one captcha answer.
// Since a sign-in is remembered beyond the object that made it, the user name decides whether the
// next object has to sign in again.
class DedeCms : public ::testing::Test {
protected:
    IPtr<TKibDEDECMSClass> NewDede() {
        IPtr<TKibDEDECMSClass> dede = MakeInterfaced<TKibDEDECMSClass>();
        // The callback reaches the captcha through the fixture at the time of the call, so Script
        // may replace the answers after the object has been made. Provider objects are locals of
        // the test body and are gone before the fixture is.
        dede->SetOnVerifyCode([this](TVeyVerifyCodeInfoRec& r, TKibVerifyCodeReturnInfoRec& a) {
            captcha_.Answer(r, a);
        });
        return dede;
    }
    // Replaces the whole captcha object, so answers left over from an earlier row are dropped.
    void Script(std::vector<std::pair<int, std::string>> answers) {
        captcha_ = TScriptedCaptcha(std::move(answers));
    }

    // Has to stand before the bench, which is constructed on these settings and must not outlive
    // them.
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"dede", kDede}}};
    // Each pair is a reply and the typed code: 1 hands the code in, 0 declines. The code equals
    // the default of FreshSignIn. Three answers cover three sign-ins, which the category test with
    // its three rows uses up.
    TScriptedCaptcha captcha_{{{1, "k7x2"}, {1, "k7x2"}, {1, "k7x2"}}};
    QString user_ = NewUser();
};

// No bench is needed, as splitting the address sends nothing. Doubled and trailing slashes are
// dropped, then the last segment is cut off: /site/a/dede/ gives the folder dede and a root ending
// in /site/a. The usual port of the scheme, 80 or 443, is left out of the root, whereas 8080 is
// written into it.
TEST(DedeCmsAddress, TheAdministrationFolderIsTheLastSegmentAndTheRootWhatStandsBefore) {
    const struct {
        const char* path;
        int port;
        uint8_t ssl;
        const char* root;
        const char* folder;
    } rows[] = {
        {"//dede//", 80, 0, "http://cms.sites.test", "dede"},
        {"/cms/dede", 80, 0, "http://cms.sites.test/cms", "dede"},
        {"dede", 80, 0, "http://cms.sites.test", "dede"},
        {"/admin9", 8080, 0, "http://cms.sites.test:8080", "admin9"},
        {"/site/a/dede/", 443, 1, "https://cms.sites.test/site/a", "dede"},
        {"", 80, 0, "", "cms.sites.test"},
    };
    for (const auto& row : rows) {
        const IPtr<TKibDEDECMSClass> dede = MakeInterfaced<TKibDEDECMSClass>();
        TVeyCBACustomHostInfoRec host = DedeHost(QStringLiteral("u"));
        host.Path = QString::fromLatin1(row.path);
        host.Port = row.port;
        host.SSL = row.ssl;
        dede->SplitSiteAddress(host);
        EXPECT_EQ(Std(dede->SiteRoot()), row.root) << row.path;
        EXPECT_EQ(Std(dede->AdminFolder()), row.folder) << row.path;
    }
}

// The site has no list of blogs to read, so the single entry is put together: its name from the
// title of the public start page, its id from the user name and its address from the
// administration folder with a closing slash.
TEST_F(DedeCms, AFreshSignInSendsTheFormInOrderAndNamesTheBlogAfterTheSite) {
    bench_.Expect(FreshSignIn(user_));
    bench_.Expect(Get("dede", "/cms/index.html", "<html><title>春天的站</title></html>"));
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    TVeyCBAGetUsersBlogsResultRec result;
    dede->GetUsersBlogs(DedeHost(user_), result);
    ASSERT_TRUE(StatusOf(*dede).Success) << Std(StatusOf(*dede).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "春天的站");
    EXPECT_EQ(result.Blogs[0].BlogId, user_);
    EXPECT_EQ(Std(result.Blogs[0].URL), kDede + kAdmin + "/");
    // The icon address is built from the site root; no request for it is scripted.
    EXPECT_EQ(Std(result.Text2), kDede + "/cms/favicon.ico");
    // One picture, one question: a good first answer must not lead to another.
    EXPECT_EQ(captcha_.Calls(), 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

// Three objects work for the same user. The second finds the sign-in left by the first and asks
// for its page at once; the third asks for the blog list, which goes through login page, picture
// and form again even though a sign-in is at hand.
TEST_F(DedeCms, ASecondObjectReusesTheSignInButTheBlogListSignsInAgain) {
    bench_.Expect(FreshSignIn(user_));
    bench_.Expect(Get("dede", "/cms/index.html", "<title>Site</title>"));
    // The list page only: no sign-in for the second object.
    bench_.Expect(Get("dede", kAdmin + "/content_list.php?pageno=1", "<html></html>"));
    bench_.Expect(FreshSignIn(user_));
    bench_.Expect(Get("dede", "/cms/index.html", "<title>Site</title>"));
    TVeyCBAGetUsersBlogsResultRec blogs;
    NewDede()->GetUsersBlogs(DedeHost(user_), blogs);
    const IPtr<TKibDEDECMSClass> second = NewDede();
    TVeyCBAGetRecentPostsResultRec recent;
    second->GetRecentPosts(DedeHost(user_), {user_, 10}, recent);
    EXPECT_TRUE(StatusOf(*second).Success) << Std(StatusOf(*second).ErrorMessage);
    NewDede()->GetUsersBlogs(DedeHost(user_), blogs);
    EXPECT_EQ(bench_.Verdict(), "");
}

// Runs the sign-in through a post list request and varies what picture, captcha and site answer. A
// refusal ends with 98 and the site's text, a declined captcha with 4, and a missing picture with
// 103 after a second try. A wrong code costs a new picture and a new form, but the login page
// isn't loaded again.
TEST_F(DedeCms, SignInOutcomes) {
    const std::string page = kAdmin + "/login.php?gotopage=%2Fdede%2Findex.php";
    // A name of this run: a right sign-in stays in the process's login cache.
    const QString run = NewUser();
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> script;
        std::vector<TReplayExchange> exchanges;
        uint8_t code;
        const char* message;
    } rows[] = {
        {"refused",
         {{1, "k7x2"}},
         {Get("dede", page, LoginPage("utf-8")), Picture(),
          SignIn(QStringLiteral("refused") + run, "k7x2", "<p>你的用户名不存在!</p>")},
         98,
         "<p>你的用户名不存在!</p>"},
        {"a wrong code, then a right one",
         {{1, "aaaa"}, {1, "k7x2"}},
         {Get("dede", page, LoginPage("utf-8")), Picture(),
          SignIn(QStringLiteral("a wrong code, then a right one") + run, "aaaa", "验证码不正确!"),
          Picture(),
          SignIn(QStringLiteral("a wrong code, then a right one") + run, "k7x2", "成功登录")},
         0,
         ""},
        {"captcha refused", {{0, ""}}, {Get("dede", page, LoginPage("utf-8")), Picture()}, 4, ""},
        {"no picture",
         {{1, "k7x2"}},
         {Get("dede", page, LoginPage("utf-8")),
          Get("dede", "/cms/include/vdimgck.php?", "<html>no</html>"),
          Get("dede", "/cms/include/vdimgck.php?", "<html>no</html>")},
         103,
         ""},
    };
    // The user name is the row's name followed by the run's name. The expected forms in the table
    // spell it out the same way, so renaming a row means changing its exchanges too.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A bench for each row keeps the verdict to that row's own exchanges.
        TSiteReplay bench(*settings_, {{"dede", kDede}});
        bench.Expect(row.exchanges);
        Script(row.script);
        const IPtr<TKibDEDECMSClass> dede = NewDede();
        TVeyCBAGetRecentPostsResultRec recent;
        // Only the row that gets through the sign-in goes on to the list page; the others must end
        // before it.
        if (row.code == 0)
            bench.Expect(Get("dede", kAdmin + "/content_list.php?pageno=1", "<html></html>"));
        dede->GetRecentPosts(DedeHost(QString::fromLatin1(row.name) + run), {QString(), 10},
                             recent);
        const TVeyExecutionStatusRec status = StatusOf(*dede);
        EXPECT_EQ(status.Success, row.code == 0);
        EXPECT_EQ(status.ErrorCode, row.code);
        // Rows without a message leave the text open and check the code alone.
        if (*row.message) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        EXPECT_EQ(bench.Verdict(), "");
    }
}

// The page gives a flat list in which the number of line marks before a name is its depth. The
// parent is the nearest earlier entry one level up: C with two marks belongs to B, and D with one
// mark goes back to A, not to C or B.
TEST_F(DedeCms, CategoriesFollowTheTreeOfTheColumnList) {
    bench_.Expect(FreshSignIn(user_));
    TReplayExchange add = Get("dede", kAdmin + "/article_add.php?channelid=1",
                              "<select name='typeid' id='typeid'>"
                              "<option value='0'>请选择栏目...</option>"
                              "<option value='3'>A</option>"
                              "<option value='5'>─B</option>"
                              "<option value='8'>──C</option>"
                              "<option value='9'>─D</option></select>");
    // The Referer is the page's own address. As a GET without a body the request must not carry a
    // content type.
    add.Headers = {{"Referer", kDede + kAdmin + "/article_add.php?channelid=1"},
                   {"Cache-Control", "no-cache"}};
    add.AbsentHeaders = {"Content-Type"};
    bench_.Expect(add);
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    TVeyCBAGetCategoriesResultRec result;
    dede->GetCategories(DedeHost(user_), {user_, QString()}, result);
    ASSERT_TRUE(StatusOf(*dede).Success) << Std(StatusOf(*dede).ErrorMessage);
    // Five options, four categories: the prompt with value 0 is left out.
    ASSERT_EQ(result.Categories.size(), 4);
    const char* const want[][4] = {
        {"3", "A", "0", "0"}, {"5", "B", "3", "1"}, {"8", "C", "5", "2"}, {"9", "D", "3", "1"}};
    for (int i = 0; i < 4; ++i) {
        const TVeyCBAGetCategoriesItemResultRec& c = result.Categories[i];
        EXPECT_EQ(Std(c.CategoryId), want[i][0]);
        EXPECT_EQ(Std(c.Name), want[i][1]);
        EXPECT_EQ(Std(c.ParentId), want[i][2]);
        // Number holds the depth, so A is 0, B and D are 1 and C is 2.
        EXPECT_EQ(QString::number(c.Number), QString::fromLatin1(want[i][3]));
    }
    // The description keeps the marks that are removed from the name.
    EXPECT_EQ(Std(result.Categories[1].Description), "─B");
    EXPECT_EQ(Std(result.Categories[0].URL),
              kDede + "/cms/catalog_do.php?cid=3&dopost=listArchives");
    EXPECT_EQ(Std(result.Text), kDede + kAdmin + "/");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The answer to the form confirms the category without giving its id, so the column list is read
// afterwards and searched by name. An answer without the success phrase ends with 98, the site's
// text as the message, and no list request.
TEST_F(DedeCms, NewCategoryCreatesUnderItsParentAndFindsItInTheList) {
    const auto create = [](const std::string& referer, const std::string& parent,
                           std::string answer) {
        TReplayExchange e = Get("dede", kAdmin + "/catalog_add.php", std::move(answer));
        e.Method = "POST";
        e.Headers = {{"Referer", kDede + kAdmin + referer}};
        e.CheckForm = true;
        // These fields come from the request or steer the save. The name contains an ampersand,
        // which shows that it is escaped in the form; left as it is, it would cut the name short.
        e.Form = {{"dopost", "save"},
                  {"reid", parent},
                  {"topid", "0"},
                  {"issend", "1"},
                  {"ishidden", "0"},
                  {"channeltype", "1"},
                  {"typename", "旅行 & 美食"}};
        // The remaining fields are the same for every row. The braces are placeholders that travel
        // to the site unchanged, so they are expected literally.
        for (const char* pair : {"sortrank=50",
                                 "corank=0",
                                 "nextdir={cmspath}/a",
                                 "typedir=",
                                 "referpath=parent",
                                 "isdefault=1",
                                 "defaultname=index.html",
                                 "ispart=0",
                                 "cross=0",
                                 "crossid=",
                                 "moresite=0",
                                 "siteurl=",
                                 "dfstyle={style}",
                                 "tempindex={style}/index_article.htm",
                                 "templist={style}/list_article.htm",
                                 "temparticle={style}/article_article.htm",
                                 "namerule={typedir}/{Y}/{M}{D}/{aid}.html",
                                 "namerule2={typedir}/list_{tid}_{page}.html",
                                 "seotitle=",
                                 "keywords=",
                                 "description=",
                                 "content=",
                                 "imageField.x=28",
                                 "imageField.y=8"}) {
            const std::string text(pair);
            // Cuts at the first equals sign, so a value may contain further ones.
            const size_t eq = text.find('=');
            e.Form.emplace_back(text.substr(0, eq), text.substr(eq + 1));
        }
        return e;
    };
    // The new category carries a depth mark, so the search has to compare names without the marks.
    // Both created rows get this list, and the one made at the top still finds 12 below A: the
    // name decides, not the parent.
    const std::string list =
        "<select name='typeid'><option value='3'>A</option>"
        "<option value='12'>─旅行 & 美食</option></select>";
    const struct {
        const char* name;
        std::string parent;
        std::string referer;
        std::string answer;
        bool listed;
        bool created;
    } rows[] = {
        {"under a parent", "3", "/catalog_add.php?id=3", "成功创建一个分类！", true, true},
        {"at the top", "", "/catalog_add.php?listtype=all", "成功创建一个分类！", true, true},
        {"not confirmed", "3", "/catalog_add.php?id=3", "<p>同名栏目已存在</p>", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TSiteReplay bench(*settings_, {{"dede", kDede}});
        const QString user = NewUser();
        bench.Expect(FreshSignIn(user));
        // A category without a parent is sent with reid 0, and its Referer is the page for all
        // categories instead of the parent's page.
        bench.Expect(create(row.referer, row.parent.empty() ? "0" : row.parent, row.answer));
        if (row.listed)
            bench.Expect(Get("dede", kAdmin + "/article_add.php?channelid=1", list));
        const IPtr<TKibDEDECMSClass> dede = NewDede();
        TVeyCBANewCategoryResultRec result;
        dede->NewCategory(DedeHost(user), {user, Q(row.parent), QStringLiteral("旅行 & 美食")},
                          result);
        EXPECT_EQ(result.Status.Success, row.created) << Std(result.Status.ErrorMessage);
        if (row.created) {
            EXPECT_EQ(Std(result.Category.CategoryId), "12");
        } else {
            EXPECT_EQ(result.Status.ErrorCode, 98);
            EXPECT_EQ(Std(result.Status.ErrorMessage), row.answer);
        }
        // The category form goes out as another browser.
        const std::vector<TReplayRequest> seen = bench.Requests();
        // Requests 0 to 2 are login page, picture and login form, which makes the category form
        // number 3. The size is checked first so that a row that stopped early shows up in the
        // verdict and not as a read past the end.
        if (seen.size() >= 4) {
            EXPECT_NE(seen[3].Headers.find("user-agent")->second.find("Maxthon 2.0"),
                      std::string::npos);
        }
        EXPECT_EQ(bench.Verdict(), "");
    }
}

// Builds one page of the post list. The visible link text is just x, so id and title have to come
// from the menu call, for example 100 and Post 100. The pager starts with page 2, so a list of one
// page has no pager links.
std::string ListPage(int first, int count, int pages) {
    std::string page = "<html><body><table>";
    for (int i = first; i < first + count; ++i)
        page += "<tr><td><span id='arc" + std::to_string(i) +
                "'><a href='archives_do.php' oncontextmenu=\"ShowMenu(event,this," +
                std::to_string(i) + ",'Post " + std::to_string(i) + "')\">x</a></span></td></tr>";
    page += "</table><div class='pagelistbox'>";
    for (int p = 2; p <= pages; ++p)
        page += "<a href='content_list.php?channelid=1&pageno=" + std::to_string(p) + "'>" +
                std::to_string(p) + "</a>";
    return page + "</div><form name='pagelist'></form></body></html>";
}

// Page p starts at id p times 100, giving 100 to 109, 200 to 209 and 300 to 309, so a page read
// twice or skipped would show. All 30 posts are below the limit of 100, so the provider must
// follow the pager to its end.
TEST_F(DedeCms, RecentPostsReadEveryPageOfTheListAndReportProgress) {
    bench_.Expect(FreshSignIn(user_));
    for (int p = 1; p <= 3; ++p)
        bench_.Expect(Get("dede", kAdmin + "/content_list.php?pageno=" + std::to_string(p),
                          ListPage(p * 100, 10, 3)));
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    std::vector<int> progress;
    // The callback gets the percentage by reference and merely stores it. The whole sequence is
    // compared later, so a changed, missing or extra step makes the test fail.
    dede->SetOnProgress([&progress](int32_t& percent) { progress.push_back(percent); });
    TVeyCBAGetRecentPostsResultRec result;
    dede->GetRecentPosts(DedeHost(user_), {user_, 100}, result);
    ASSERT_TRUE(StatusOf(*dede).Success) << Std(StatusOf(*dede).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 30);
    EXPECT_EQ(Std(result.Posts[0].PostId), "100");
    EXPECT_EQ(Std(result.Posts[0].Title), "Post 100");
    EXPECT_EQ(Std(result.Posts[0].Link),
              kDede + kAdmin + "/archives_do.php?aid=100&dopost=viewArchives");
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 66, 90, 100}));
    EXPECT_EQ(bench_.Verdict(), "");
}

// The first page is still requested, but none of its ten posts is returned and the pager's further
// pages are left alone.
TEST_F(DedeCms, RecentPostsWithCountZeroStopAfterTheFirstPage) {
    bench_.Expect(FreshSignIn(user_));
    bench_.Expect(Get("dede", kAdmin + "/content_list.php?pageno=1", ListPage(1, 10, 3)));
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    TVeyCBAGetRecentPostsResultRec result;
    dede->GetRecentPosts(DedeHost(user_), {user_, 0}, result);
    EXPECT_TRUE(result.Posts.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

// Lists every part of the article form in sending order. The parameters are the parts that vary
// between rows; the title is used twice, as title and as short title, and the keyword fills both
// tags and keywords.
std::vector<TReplayPart> ArticleParts(const std::string& title, const std::string& rank,
                                      const std::string& notPost, const std::string& pubdate) {
    std::vector<TReplayPart> parts;
    const auto text = [&parts](const char* name, std::string value) {
        parts.push_back({name, "", "", std::move(value), false});
    };
    text("channelid", "1");
    text("dopost", "save");
    text("title", title);
    text("shorttitle", title);
    text("redirecturl", "");
    text("tags", "spring");
    text("weight", "100");
    text("picname", "");
    // The picture field goes out as a file part with neither name nor content; it has to be there
    // even when the article has no picture.
    parts.push_back({"litpic", "", "application/octet-stream", "", true});
    text("source", "");
    text("writer", "");
    text("typeid", "5");
    text("typeid2", "");
    text("keywords", "spring");
    text("autokey", "1");
    text("description", "");
    text("dede_addonfields", "");
    text("remote", "1");
    text("autolitpic", "1");
    text("needwatermark", "1");
    text("sptype", "hand");
    text("spsize", "5");
    text("body", "<p>x</p>");
    text("voteid", "");
    text("notpost", notPost);
    text("click", "1");
    text("sortup", "0");
    text("color", "");
    text("arcrank", rank);
    text("money", "0");
    text("pubdate", pubdate);
    text("ishtml", "1");
    text("filename", "");
    text("templet", "");
    text("imageField.x", "15");
    text("imageField.y", "10");
    return parts;
}

// The two rows vary three things at once. The login page's charset sets the encoding of the form,
// draft status turns arcrank from 0 to -1, and closed comments turn notpost from 0 to 1.
TEST_F(DedeCms, NewPostSendsTheArticleFormInThePagesEncoding) {
    const struct {
        const char* name;
        const char* charset;
        uint8_t status;
        uint8_t comments;
        const char* rank;
        const char* notPost;
    } rows[] = {
        {"published, utf-8", "utf-8", 0, 1, "0", "0"},
        {"a draft with comments closed, gbk", "gbk", 1, 2, "-1", "1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TSiteReplay bench(*settings_, {{"dede", kDede}});
        const QString user = NewUser();
        bench.Expect(FreshSignIn(user, row.charset));
        const QString title = QStringLiteral("春天 & more");
        // Parts of a multipart form hold raw bytes with no percent codes, so the expected title
        // has to be converted to the row's encoding. The ampersand stays as it is.
        const std::string sent = std::string(row.charset) == "gbk"
                                     ? QByteArray(QStringEncoder("GBK").encode(title)).toStdString()
                                     : Std(title);
        // The answer supplies both results: the id comes from aid=77 in the edit link, and the
        // permalink from the view link. That link starts at the site, so the root with /cms is put
        // in front.
        TReplayExchange post = Get("dede", kAdmin + "/article_add.php",
                                   "<p>成功发布文章：<a href='" + kAdmin +
                                       "/article_add.php'>继续发布文章</a> <a href='/a/2026/0504/"
                                       "77.html'>查看文章</a> <a href='archives_do.php?aid=77&"
                                       "dopost=editArchives'>更改文章</a></p>");
        post.Method = "POST";
        post.Charset = row.charset == std::string("gbk") ? "GBK" : "UTF-8";
        post.Headers = {{"Referer", kDede + kAdmin + "/article_add.php?channelid=1&cid=1"}};
        post.CheckParts = true;
        post.Parts = ArticleParts(sent, row.rank, row.notPost, "2026-05-04 09:30:00");
        bench.Expect(post);
        // Fixes the time that ends up in the pubdate field, 2026-05-04 09:30:00. It has to exist
        // before NewPost runs.
        TFixedEnvironment clock;
        const IPtr<TKibDEDECMSClass> dede = NewDede();
        TVeyCBANewPostInfoRec request;
        request.BlogId = user;
        request.PostStatus = row.status;
        request.Post.Title = title;
        request.Post.Content = QStringLiteral("<p>x</p>");
        request.Post.Keywords = QStringLiteral("spring");
        request.Post.FirstCategoryId = QStringLiteral("5");
        request.Post.AllowComments = row.comments;
        TVeyCBANewPostResultRec result;
        dede->NewPost(DedeHost(user), request, result);
        EXPECT_TRUE(StatusOf(*dede).Success) << Std(StatusOf(*dede).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), "77");
        EXPECT_EQ(Std(result.Permalink), kDede + "/cms/a/2026/0504/77.html");
        // The value is 4 once the login page has declared gbk, and 3 for utf-8.
        EXPECT_EQ(dede->PageEncoding(), std::string(row.charset) == "gbk" ? 4 : 3);
        EXPECT_EQ(bench.Verdict(), "");
    }
}

// Two refusals share code 98 but arise in different places. A post without a category is stopped
// by the provider, so no article form is scripted for it; a column that doesn't fit is refused by
// the site.
TEST_F(DedeCms, NewPostWithoutACategorySendsNothingAndAWrongColumnSaysSo) {
    bench_.Expect(FreshSignIn(user_));
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    TVeyCBANewPostInfoRec request;
    request.Post.Title = QStringLiteral("t");
    TVeyCBANewPostResultRec result;
    dede->NewPost(DedeHost(user_), request, result);
    EXPECT_EQ(StatusOf(*dede).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*dede).ErrorMessage), "请选择档案的主类别！");

    TReplayExchange post = Get("dede", kAdmin + "/article_add.php",
                               "<p>你所选择的栏目与当前模型不相符，请选择白色的选项</p>");
    post.Method = "POST";
    bench_.Expect(post);
    // The request is the same one, now with a category, which is enough to get it sent.
    request.Post.FirstCategoryId = QStringLiteral("2");
    dede->NewPost(DedeHost(user_), request, result);
    EXPECT_EQ(StatusOf(*dede).ErrorCode, 98);
    // The message isn't the site's text: the provider recognises the answer about the column and
    // puts its own wording in its place.
    EXPECT_EQ(Std(StatusOf(*dede).ErrorMessage), "栏目本身不允许发布文档, 请选择其他栏目重新发布");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The edit form is fetched first, because the save sends the whole article and anything left out
// of the request has to be taken from the page. The request names no category, so the selected
// column 5 stays and not the first in the list. The page mixes single and double quotes around its
// attributes, and both must be read.
TEST_F(DedeCms, EditPostKeepsTheFormsValuesAndItsSelectedColumn) {
    bench_.Expect(FreshSignIn(user_));
    bench_.Expect(Get("dede", kAdmin + "/article_edit.php?aid=77",
                      "<form><input name=\"source\" value=\"Daily\"><input name=\"writer\" "
                      "value=\"Jane\"><select name='typeid'><option value='3'>A</option>"
                      "<option value='5' selected='selected'>─B</option></select>"
                      "<input name='typeid2' value='8'><input name=\"voteid\" value=\"\">"
                      "<input name='click' value='42'><input name=\"money\" value=\"3\"></form>"));
    TReplayExchange save = Get("dede", kAdmin + "/article_edit.php", "<p>成功更改文章</p>");
    save.Method = "POST";
    save.Headers = {{"Referer", kDede + kAdmin + "/article_edit.php?aid=77"}};
    bench_.Expect(save);
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("77");
    request.Post.Title = QStringLiteral("Edited");
    request.Post.Link = QStringLiteral("http://cms.sites.test/cms/a/77.html");
    TVeyCBAEditPostResultRec result;
    dede->EditPost(DedeHost(user_), request, result);
    EXPECT_TRUE(result.Done) << Std(StatusOf(*dede).ErrorMessage);
    // The link handed in with the request comes back unchanged.
    EXPECT_EQ(Std(result.Permalink), "http://cms.sites.test/cms/a/77.html");
    const std::vector<TReplayRequest> seen = bench_.Requests();
    // Three requests for the sign-in, one for the edit form and one for the save. The assertion
    // guards the access to the fifth below.
    ASSERT_EQ(seen.size(), 5u);
    // Collected by name, so these checks don't depend on the order of the parts; the order matters
    // just for the first part, checked at the end.
    std::map<std::string, std::string> fields;
    for (const TReplayPart& part : seen[4].Parts)
        fields[part.Name] = part.Content;
    EXPECT_EQ(fields["typeid"], "5");
    EXPECT_EQ(fields["typeid2"], "8");
    EXPECT_EQ(fields["source"], "Daily");
    EXPECT_EQ(fields["writer"], "Jane");
    EXPECT_EQ(fields["click"], "42");
    EXPECT_EQ(fields["money"], "3");
    // An edit starts with dopost, where a new article starts with channelid.
    EXPECT_EQ(seen[4].Parts.front().Name, "dopost");
    EXPECT_EQ(bench_.Verdict(), "");
}

// Most of the post comes from the edit form, and the date from the public page, which is why the
// request must bring the permalink. Entities are decoded in the title as well as in the text area,
// so the escaped tags of the body become HTML again.
TEST_F(DedeCms, GetPostReadsTheEditFormAndTheViewPagesDate) {
    bench_.Expect(FreshSignIn(user_));
    bench_.Expect(Get("dede", kAdmin + "/article_edit.php?aid=77",
                      "<form><input name='title' value='Spring &amp; rain'>"
                      "<input name='tags' value='a,b'><select name='typeid'>"
                      "<option value='3'>A</option><option value='5' selected>B</option></select>"
                      "<input name='notpost' value='1' checked>"
                      "<select name='arcrank'><option value='-1'>wait</option></select>"
                      "<textarea name='body'>&lt;p&gt;Hi&lt;/p&gt;</textarea></form>"));
    bench_.Expect(Get("dede", "/cms/a/77.html",
                      "<div><small>时间:</small>2026-05-01 10:20<small>来源:</small></div>"));
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("77");
    request.Permalink = Q(kDede + "/cms/a/77.html");
    TVeyCBAGetPostResultRec result;
    dede->GetPost(DedeHost(user_), request, result);
    EXPECT_TRUE(StatusOf(*dede).Success) << Std(StatusOf(*dede).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Title), "Spring & rain");
    EXPECT_EQ(Std(result.Post.Keywords), "a,b");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "5");
    EXPECT_EQ(Std(result.Post.FirstCategory), "B");
    // A checked notpost box means that comments are closed, which the result expresses as 2; this
    // mirrors what NewPost sends.
    EXPECT_EQ(result.Post.AllowComments, 2);
    // An arcrank of -1 stands for a draft, as it does when posting.
    EXPECT_EQ(result.Post.PostStatus, 1);
    EXPECT_EQ(Std(result.Post.Content), "<p>Hi</p>");
    // The view page gives the time without seconds, between its 时间 label and the next small
    // element, so the seconds are zero.
    EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
              QDateTime(QDate(2026, 5, 1), QTime(10, 20)));
    EXPECT_EQ(bench_.Verdict(), "");
}

// Deleting takes two steps, the confirmation page and then its form, and the Referer of the second
// is the address of the first. For an upload the proof is the address in the answer: without one
// the result is a failure with the URL left empty.
TEST_F(DedeCms, DeleteAndUploadNeedTheirConfirmations) {
    bench_.Expect(FreshSignIn(user_));
    TReplayExchange confirm =
        Get("dede", kAdmin + "/archives_do.php?qstr=77&aid=77&dopost=delArchives", "<form></form>");
    confirm.Headers = {{"Referer", kDede + kAdmin + "/content_list.php?channelid=1"}};
    TReplayExchange del = Get("dede", kAdmin + "/archives_do.php", "成功删除指定的文档！");
    del.Method = "POST";
    del.CheckForm = true;
    del.Form = {{"fmdo", "yes"}, {"dopost", "delArchives"}, {"qstr", "77"},
                {"aid", "77"},   {"imageField1.x", "41"},   {"imageField1.y", "12"}};
    del.Headers = {
        {"Referer", kDede + kAdmin + "/archives_do.php?qstr=77&aid=77&dopost=delArchives"}};
    // The stored file's address is the second argument of the editor callback. It starts at the
    // site, so /uploads/p.png becomes an address below /cms.
    TReplayExchange upload = Get(
        "dede",
        "/cms/include/dialog/select_images_post.php?CKEditor=body&CKEditorFuncNum=2&langCode=zh-cn",
        "<script>window.parent.CKEDITOR.tools.callFunction(2, '/uploads/p.png', '');</script>");
    upload.Method = "POST";
    upload.CheckParts = true;
    upload.Parts = {{"upload", "p.png", "image/png", TinyPng(), true}};
    // Copied once the method and the expected part are set, so the second upload is checked just
    // as strictly and differs in its answer alone.
    TReplayExchange noAddress = upload;
    noAddress.Body = "<script>alert('文件太大')</script>";
    bench_.Expect({confirm, del, upload, noAddress});

    const IPtr<TKibDEDECMSClass> dede = NewDede();
    TVeyCBADeletePostInfoRec gone;
    gone.BlogId = user_;
    gone.PostId = QStringLiteral("77");
    EXPECT_TRUE(dede->DeletePost(DedeHost(user_), gone));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(TinyPng()));
    // Closing writes the buffered bytes to disk; the upload opens the file by its name and would
    // otherwise find it incomplete.
    out.close();
    TVeyCBANewMediaObjectInfoRec media;
    media.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    dede->NewMediaObject(DedeHost(user_), media, result);
    EXPECT_EQ(Std(result.URL), kDede + "/cms/uploads/p.png");
    TVeyCBANewMediaObjectResultRec none;
    dede->NewMediaObject(DedeHost(user_), media, none);
    EXPECT_TRUE(none.URL.isEmpty());
    EXPECT_EQ(StatusOf(*dede).ErrorCode, 98);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace

namespace {

// The very first page of the sign-in is held, so the cancel arrives before a picture or a form has
// been asked for. The single request seen at the end shows that the sign-in didn't go on.
TEST_F(DedeCms, ACancelWhileAPageIsHeldEndsAs4AndSendsNothingMore) {
    TReplayExchange held =
        Get("dede", kAdmin + "/login.php?gotopage=%2Fdede%2Findex.php", LoginPage("utf-8"));
    held.HoldMs = 5000;
    bench_.Expect(held);
    const IPtr<TKibDEDECMSClass> dede = NewDede();
    // The main thread is busy inside the call, so another thread waits until the request has
    // arrived and then cancels. The join comes before the checks and before the captured objects
    // go out of scope.
    std::thread cancel([&] {
        while (bench_.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        (void)dede->Cancel();
    });
    TVeyCBAGetRecentPostsResultRec result;
    dede->GetRecentPosts(DedeHost(user_), {user_, 10}, result);
    cancel.join();
    EXPECT_EQ(StatusOf(*dede).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), 1u);
}

}  // namespace

namespace {

// All three declarations leave the encoding at 3, the value for UTF-8. The lower-case gbk of the
// article test does change it, to 4, so the comparison is exact and takes no account of case or of
// related charset names.
TEST_F(DedeCms, OnlyTheLowerCaseDeclarationsChangeThePagesEncoding) {
    for (const char* charset : {"gb2312", "GBK", "UTF-8"}) {
        SCOPED_TRACE(charset);
        TSiteReplay bench(*settings_, {{"dede", kDede}});
        const QString user = NewUser();
        bench.Expect(FreshSignIn(user, charset));
        bench.Expect(Get("dede", kAdmin + "/content_list.php?pageno=1", "<html></html>"));
        // Gives each row one answer of its own, independent of what the row before has used.
        Script({{1, "k7x2"}});
        const IPtr<TKibDEDECMSClass> dede = NewDede();
        TVeyCBAGetRecentPostsResultRec result;
        dede->GetRecentPosts(DedeHost(user), {user, 10}, result);
        EXPECT_EQ(dede->PageEncoding(), 3);
        EXPECT_EQ(bench.Verdict(), "");
    }
}

}  // namespace

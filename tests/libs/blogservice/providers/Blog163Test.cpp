// The 163 blog against a replay of its sign-in, pages and remote calls.

#include "JebBlog163Class.h"
#include "Support163BlogBusSohu.h"
#include "VeyHosts163BlogBusSohu.h"

#include <QCryptographicHash>

using namespace sites163_test;

namespace {

const std::string kOwn = "http://jane.blog.163.com";
const std::string kDwrRecent = "/dwr/call/plaincall/BlogBeanNew.getBlogs.dwr";

std::string Md5Lower(const QString& text) {
    return QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toStdString();
}

class Blog163 : public ::testing::Test {
protected:
    TVeyCBACustomHostInfoRec Account(int32_t type = 3005, const char* user = "jane",
                                     const std::string& blog = kOwn + "/") {
        TVeyCBACustomHostInfoRec host;
        host.HostId = type;
        host.UserName = QString::fromUtf8(user);
        host.Password = password_ = FreshPassword("s3cret&");
        host.BlogURL = Q(blog);
        return host;
    }

    // The sign-in form as the site must read it.
    TReplayExchange SignIn(const std::string& user, const std::string& password,
                           std::string answer = "<html>ok</html>") {
        TReplayExchange e = Post("account", "/logins.jsp", std::move(answer));
        e.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        e.CheckForm = true;
        e.Form = {{"password", password},
                  {"type", "1"},
                  {"url", Host(VeyRole163::Blog) + "/loginGate.do"},
                  {"product", "blog"},
                  {"savelogin", "0"},
                  {"username", user}};
        return e;
    }
    TReplayExchange SignIn() { return SignIn("jane@163.com", Std(password_)); }

    TCountedWaits waits_;
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"blog", Host(VeyRole163::Blog)},
                        {"account", Host(VeyRole163::Account)},
                        {"api", Host(VeyRole163::Api)},
                        {"own", kOwn}}};
    QString password_;
};

// ------------------------------------------------------------------ log-in

TEST_F(Blog163, EachAccountKindSendsItsNameAndPasswordSoTheSiteReadsThemAsTyped) {
    const struct {
        const char* name;
        int32_t type;
        const char* user;
        const char* typed;  // the password
        std::string sentUser;
        bool digest;  // the lower-case MD5 goes instead
        uint8_t kind;
    } rows[] = {
        {"a bare name of 3014 is a 126 account", 3014, "jane", "p&ss+w%rd 1", "jane@126.com", false,
         TJebBlog163Class::Kind126},
        {"a bare name of 3005, UTF-8 password", 3005, "jane", "密码&+% 1", "jane@163.com", false,
         TJebBlog163Class::Kind163},
        {"yeah", 3005, "Jane@Yeah.net", "a&b", "Jane@Yeah.net", false, TJebBlog163Class::KindYeah},
        {"188", 3005, "jane@188.com", "a+b", "jane@188.com", false, TJebBlog163Class::Kind188},
        {"popo sends the digest", 3005, "jane@popo.163.com", "Pw&1", "jane@popo.163.com", true,
         TJebBlog163Class::KindPopo},
        {"vip sends the digest", 3005, "jane@vip.163.com", "Pw&2", "jane@vip.163.com", true,
         TJebBlog163Class::KindVip},
        {"a bare name of 3017 is a popo account", 3017, "jane", "Pw&3", "jane@popo.163.com", true,
         TJebBlog163Class::KindPopo},
    };
    std::vector<QString> passwords;
    for (const auto& row : rows) {
        const QString password = QString::fromUtf8(row.typed) + FreshPassword("");
        passwords.push_back(password);
        bench_.Expect({SignIn(row.sentUser, row.digest ? Md5Lower(password) : Std(password)),
                       Get("own", "/blog/getBlog.do", "{id:'1',name:'A',x:0}")});
    }
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        TVeyCBACustomHostInfoRec host = Account(rows[i].type, rows[i].user);
        host.Password = passwords[i];
        const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
        TVeyCBAGetCategoriesResultRec result;
        blog->GetCategories(host, {}, result);
        EXPECT_TRUE(StatusOf(*blog).Success) << Std(StatusOf(*blog).ErrorMessage);
        EXPECT_EQ(blog->AccountKind(), rows[i].kind);
        EXPECT_EQ(result.Categories.size(), 1);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, ARefusedSignInIs109AndABannedBlogIs104) {
    const struct {
        const char* name;
        std::string answer;
        bool banned;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"wrong password", "<p>您的密码不正确，请重试</p>", false, 109, "对不起，您的密码不正确!"},
        {"wrong user", "<p>请输入正确的用户名和密码！</p>", false, 109,
         "请输入正确的用户名和密码！"},
        {"banned", "<title>跳转提示</title>", true, 104,
         "由于您的博客内含有违规内容，已违反互联网信息服务管理办法有关条例，目前账号已被封禁。请尽"
         "快删除相关内容，处理完毕后，可在网上申请解封。 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TVeyCBACustomHostInfoRec host = Account();
        bench_.Expect(SignIn("jane@163.com", Std(password_), row.answer));
        if (row.banned) {
            TReplayExchange blogPage = Get("own", "/", "forbidden", 403);
            blogPage.Headers = {{"Referer", kOwn + "/"}, {"Accept", "*/*"}};
            bench_.Expect(blogPage);
        }
        const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
        EXPECT_FALSE(blog->DeletePost(host, Deletion("7")));
        const TVeyExecutionStatusRec status = StatusOf(*blog);
        EXPECT_EQ(status.ErrorCode, row.code);
        EXPECT_EQ(Std(status.ErrorClass), "EJebServerError");
        EXPECT_EQ(Std(status.ErrorMessage), row.message);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, ASecondOperationOfTheAccountSendsNoSignIn) {
    const TVeyCBACustomHostInfoRec host = Account();
    const std::string deletion = "/blog/static/7/edit/dwr/call/plaincall/BlogBean.deleteBlog.dwr";
    bench_.Expect({SignIn(), Post("own", deletion, "ok"), Post("own", deletion, "ok")});
    for (int i = 0; i < 2; ++i) {
        const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
        EXPECT_TRUE(blog->DeletePost(host, Deletion("7"))) << i;
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------- operations

TEST_F(Blog163, TheUsersBlogComesFromTheLoginGateOrTheKindAndItsIdFromThePage) {
    const std::string udHost =
        "<div class=\"t\"><span class=\"ztag pre\"> Jane's days </span></div>"
        "<script>UD.host = {\r\n  userId:1234567 ,\r\n  userName:'jane'}</script>";
    const std::string oldLine =
        "<script>var u = {status:1, a:2, id:88, b:1, c:1, d:1, e:1, f:1, g:1, h:1, i:1, "
        "nickName:'Jane D', visitorUserType:0}</script>";
    const struct {
        const char* name;
        int32_t type;
        std::string gate;  // the redirect target, or none
        std::string role, path;
        std::string page;
        std::string url, id, blogName;
        uint8_t code;
    } rows[] = {
        {"the gate's target without /manage", 3005, kOwn + "/manage/", "own", "/blog/", udHost,
         kOwn + "/", "1234567", "Jane's days", 0},
        {"no redirect: the 163 sub-domain", 3005, "", "own", "/blog/", oldLine, kOwn + "/", "88",
         "JaneD", 0},
        {"no redirect: the 126 path", 3014, "", "blog", "/jane@126/blog/", udHost,
         Host(VeyRole163::Blog) + "/jane@126/", "1234567", "Jane's days", 0},
        {"a page without either", 3005, kOwn + "/manage/", "own", "/blog/", "<p>nothing</p>",
         kOwn + "/", "", "", 98},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TVeyCBACustomHostInfoRec host = Account(row.type, "jane", "");
        TReplayExchange gate = Get("blog", "/loginGate.do", "gate");
        if (!row.gate.empty())
            gate = Redirect(gate, row.gate);
        bench_.Expect({SignIn(row.type == 3014 ? "jane@126.com" : "jane@163.com", Std(password_)),
                       gate, Get(row.role, row.path, row.page)});
        const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
        TVeyCBAGetUsersBlogsResultRec result;
        blog->GetUsersBlogs(host, result);
        const TVeyExecutionStatusRec status = StatusOf(*blog);
        EXPECT_EQ(status.Success ? 0 : status.ErrorCode, row.code);
        ASSERT_EQ(result.Blogs.size(), 1);
        EXPECT_EQ(Std(result.Blogs[0].URL), row.url);
        EXPECT_EQ(Std(result.Blogs[0].BlogId), row.id);
        EXPECT_EQ(Std(result.Blogs[0].BlogName), row.blogName);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, CategoriesInBothQuoteFormsWithoutTheDefaultOne) {
    const TVeyCBACustomHostInfoRec host = Account();
    TReplayExchange page = Get("own", "/blog/getBlog.do",
                               "var c=[{id:'11',name:'旅行',n:2},{id:'12',name:'默认分类',n:0}];"
                               "var d=[{id:\"13\",name:\"Food & drink\",n:1}];");
    page.Charset = "GBK";
    bench_.Expect({SignIn(), page});
    const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
    TVeyCBAGetCategoriesResultRec result;
    blog->GetCategories(host, {}, result);
    ASSERT_EQ(result.Categories.size(), 2);
    EXPECT_EQ(Std(result.Categories[0].CategoryId), "11");
    EXPECT_EQ(Std(result.Categories[0].Name), "旅行");
    EXPECT_EQ(Std(result.Categories[1].CategoryId), "13");
    EXPECT_EQ(Std(result.Categories[1].Name), "Food & drink");
    EXPECT_EQ(bench_.Verdict(), "");
}

std::string DwrPost(int n, const std::string& allowView, const std::string& published,
                    const std::string& extra = std::string()) {
    const std::string s = "s" + std::to_string(n);
    return s + ".allowView=" + allowView + ";" + s + ".blogAbstract=\"\";" + s +
           ".classId=\"c1\";" + s + ".className=\"x\";" + s + ".content=\"\";" + s + ".id=\"p" +
           std::to_string(n) + "\";" + s + ".isPublished=" + published + ";" + s +
           ".permalink=\"blog/static/" + std::to_string(n) + "/\";" + s +
           ".publishTimeStr=\"10:00:00\";" + s + ".shortPublishDateStr=\"2012-08-01\";" + s +
           ".tag=null;" + s + ".title=\"t\";" + s + ".userId=7;" + extra;
}

TEST_F(Blog163, RecentPostsGiveEachFieldOfTheRemoteCall) {
    const TVeyCBACustomHostInfoRec host = Account();
    const std::string answer =
        "var s0={};s0.allowView=-100;s0.blogAbstract=\"Short \\\"one\\\"\";s0.classId=\"c1\";"
        "s0.className=\"\\u65C5\\u884C\";s0.content=\"<p class=\\\"x\\\">A\\u00E9\\\\</p>\\r\\n\";"
        "s0.id=\"fks_1\";s0.isPublished=1;s0.permalink=\"blog/static/111/\";"
        "s0.publishTimeStr=\"10:20:30\";s0.shortPublishDateStr=\"2012-08-01\";"
        "s0.tag=\"a,\\u4E2D\";s0.title=\"\\u6625\";s0.userId=77;" +
        DwrPost(1, "10000", "1") + DwrPost(2, "-100", "0") +
        "s3.allowView=-100;s3.className=\"\\u9ED8\\u8BA4\\u5206\\u7C7B\";s3.classId=\"c\";"
        "s3.id=\"p3\";s3.isPublished=1;s3.tag=null;";
    TReplayExchange slice = Post("own", kDwrRecent, answer);
    slice.Headers = {{"Content-Type", "text/plain"},
                     {"Referer", Host(VeyRole163::Api) + "/crossdomain.html?t=20100205"},
                     {"Pragma", "no-cache"},
                     {"Accept-Language", "zh-cn,zh;q=0.8,en-us;q=0.5,en;q=0.3"}};
    bench_.Expect({SignIn(), slice});
    const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
    TVeyCBAGetRecentPostsResultRec result;
    blog->GetRecentPosts(host, {QStringLiteral("42"), 10}, result);
    EXPECT_TRUE(StatusOf(*blog).Success);
    ASSERT_EQ(result.Posts.size(), 4);
    const TVeyCBAPostInfoRec& first = result.Posts[0];
    EXPECT_EQ(Std(first.Excerpt), "Short \"one\"");
    EXPECT_EQ(Std(first.FirstCategory), "旅行");
    EXPECT_EQ(Std(first.Content), "<p class=\"x\">Aé\\</p>");
    EXPECT_EQ(Std(first.PostId), "fks_1");
    EXPECT_EQ(Std(first.Link), kOwn + "/blog/static/111/");
    EXPECT_EQ(QDateTimeFromDateTime(first.DateCreated),
              QDateTime(QDate(2012, 8, 1), QTime(10, 20, 30)));
    EXPECT_EQ(Std(first.Keywords), "a,中");
    EXPECT_EQ(Std(first.Title), "春");
    EXPECT_EQ(Std(first.UserId), "77");
    // Published and visible to all, published for some, a draft.
    EXPECT_EQ(first.PostStatus, 0);
    EXPECT_EQ(result.Posts[1].PostStatus, 2);
    EXPECT_EQ(result.Posts[2].PostStatus, 1);
    EXPECT_EQ(Std(result.Posts[1].Keywords), "");
    EXPECT_EQ(Std(result.Posts[3].FirstCategory), "");
    // A post without its time is dated now.
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[3].DateCreated), kNow);
    ASSERT_EQ(bench_.Requests().size(), 2u);
    EXPECT_EQ(bench_.Requests()[1].Body,
              "callCount=1&scriptSessionId=${scriptSessionId}500&c0-scriptName=BlogBeanNew"
              "&c0-methodName=getBlogs&c0-id=0&c0-param0=number:42&c0-param1=number:0"
              "&c0-param2=number:10&batchId=499999");
    // A second's pause after the answer, a millisecond per post.
    EXPECT_EQ(waits_.Calls(), 5);
    EXPECT_EQ(waits_.TotalMs(), 1004);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, AllPostsWantedReadEightThousandInEightySlices) {
    const TVeyCBACustomHostInfoRec host = Account();
    bench_.Expect(SignIn());
    for (int slice = 0; slice < 80; ++slice) {
        std::string answer;
        for (int i = 0; i < 100; ++i)
            answer += DwrPost(slice * 100 + i, "-100", "1");
        bench_.Expect(Post("own", kDwrRecent, answer));
    }
    const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
    TVeyCBAGetRecentPostsResultRec result;
    blog->GetRecentPosts(host, {QStringLiteral("42"), 32767}, result);
    EXPECT_TRUE(StatusOf(*blog).Success);
    ASSERT_EQ(result.Posts.size(), 8000);
    EXPECT_EQ(Std(result.Posts[7999].PostId), "p7999");
    const std::vector<TReplayRequest> requests = bench_.Requests();
    ASSERT_EQ(requests.size(), 81u);
    for (int slice = 0; slice < 80; ++slice)
        EXPECT_NE(
            requests[size_t(slice) + 1].Body.find(
                "&c0-param1=number:" + std::to_string(slice * 100) + "&c0-param2=number:100&"),
            std::string::npos)
            << slice;
    EXPECT_EQ(waits_.Calls(), 80 + 8000);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, ACancelDuringTheWaitEndsTheReadingWith4) {
    const TVeyCBACustomHostInfoRec host = Account();
    bench_.Expect({SignIn(), Post("own", kDwrRecent, DwrPost(0, "-100", "1"))});
    const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
    waits_.OnWait = [&blog](int32_t) {
        blog->Cancel();
        return false;
    };
    TVeyCBAGetRecentPostsResultRec result;
    blog->GetRecentPosts(host, {QStringLiteral("42"), 300}, result);
    EXPECT_EQ(StatusOf(*blog).ErrorCode, 4);
    EXPECT_TRUE(result.Posts.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

// The form of the editor page with today's count and its token.
std::string EditorForm(int count) {
    return "<form><input type=\"hidden\" name=\"bid\" value=\"\"/>"
           "<input type=\"hidden\" name=\"todayPublishedCount\" value=\"" +
           std::to_string(count) +
           "\"/><input type=\"hidden\" name=\"NETEASE_BLOG_TOKEN_EDITBLOG\" value=\"tok-5\"/>"
           "</form>";
}

TEST_F(Blog163, TheTenthPostOfADayAsksForACodeBeforeItIsSent) {
    const std::string created = "{r:1,id:'fks_9',sfx:'blog/static/999/'}";
    for (const int count : {9, 10}) {
        SCOPED_TRACE(count);
        const TVeyCBACustomHostInfoRec host = Account();
        std::vector<TReplayExchange> script = {
            SignIn(), Get("own", "/blog/getBlog.do?fromTopBar2", EditorForm(count))};
        if (count == 10) {
            TReplayExchange picture =
                Get("api", "/cap/captcha.jpgx?parentId=42&r=499999", TinyPng());
            picture.ContentType = "image/png";
            picture.Headers = {{"Referer", kOwn + "/blog/getBlog.do"}};
            script.push_back(picture);
        }
        TReplayExchange post = Post("api", "/editBlogNew.do?p=1&n=1", created);
        post.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        if (count == 10)
            post.Headers.push_back(
                {"Referer", Host(VeyRole163::Api) + "/crossdomain.html?t=20100205"});
        post.CheckForm = true;
        post.Form = {{"cls", ""},
                     {"allowview", "-100"},
                     {"tag", "tea,cake"},
                     {"refurl", ""},
                     {"abstract", "Short"},
                     {"bid", ""},
                     {"origClassId", ""},
                     {"origPublishState", ""},
                     {"oldtitle", ""},
                     {"embedPhotoIds", ""},
                     {"todayPublishedCount", std::to_string(count)},
                     {"NETEASE_BLOG_TOKEN_EDITBLOG", "tok-5"},
                     {"title", "Tea & cake"},
                     {"HEContent", "<p>Intro</p><p>More</p>"}};
        if (count == 10)
            post.Form.push_back({"valcodeKey", "k7q2"});
        post.Form.push_back({"p", "1"});
        script.push_back(post);
        bench_.Expect(script);

        TScriptedCaptcha captcha({{1, "k7q2"}});
        const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
        blog->SetOnVerifyCode(
            [&captcha](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
                captcha.Answer(request, answer);
            });
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("42");
        request.Post.Title = QStringLiteral("Tea &amp; cake");
        request.Post.Content = QStringLiteral("<p>Intro</p>");
        request.Post.MoreText = QStringLiteral("<p>More</p>");
        request.Post.Excerpt = QStringLiteral("Short");
        request.Post.Keywords = QStringLiteral("tea,cake");
        TVeyCBANewPostResultRec result;
        blog->NewPost(host, request, result);
        EXPECT_TRUE(StatusOf(*blog).Success) << Std(StatusOf(*blog).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), "fks_9");
        EXPECT_EQ(Std(result.Permalink), kOwn + "/blog/static/999/");
        EXPECT_EQ(QDateTimeFromDateTime(result.DatePublished), kNow);
        EXPECT_EQ(captcha.Calls(), count == 10 ? 1 : 0);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, AnAnswerWithoutThePostAddressIs98WithTheAnswer) {
    const TVeyCBACustomHostInfoRec host = Account();
    bench_.Expect({SignIn(), Get("own", "/blog/getBlog.do?fromTopBar2", EditorForm(0)),
                   Post("api", "/editBlogNew.do?p=1&n=1", "{r:-2,msg:'busy'}")});
    const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("42");
    request.PostStatus = 1;
    request.Post.Title = QStringLiteral("T");
    TVeyCBANewPostResultRec result;
    blog->NewPost(host, request, result);
    const TVeyExecutionStatusRec status = StatusOf(*blog);
    EXPECT_EQ(status.ErrorCode, 98);
    EXPECT_EQ(Std(status.ErrorMessage), "{r:-2,msg:'busy'}");
    EXPECT_TRUE(result.PostId.isEmpty());
    EXPECT_NE(bench_.Requests().back().Body.find("allowview=10000"), std::string::npos);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, AnEditTakesTheFormsFieldsAndKeepsItsCategory) {
    const TVeyCBACustomHostInfoRec host = Account();
    const std::string form =
        "<form><input name=\"bid\" value=\"fks_3\"/><input name=\"origClassId\" value=\"c9\"/>"
        "<input name=\"origPublishState\" value=\"1\"/><input name=\"oldtitle\" value=\"Old "
        "one\"/><input name=\"embedPhotoIds\" value=\"\"/><input name=\"todayPublishedCount\" "
        "value=\"2\"/><input name=\"NETEASE_BLOG_TOKEN_EDITBLOG\" value=\"tok-6\"/></form>";
    TReplayExchange post = Post("own", "/editBlogNew.do?p=1&n=0", "ok blog/static/3/");
    post.CheckForm = true;
    post.Form = {{"cls", "c9"},
                 {"allowview", "-100"},
                 {"tag", ""},
                 {"refurl", ""},
                 {"abstract", ""},
                 {"bid", "fks_3"},
                 {"origClassId", "c9"},
                 {"origPublishState", "1"},
                 {"oldtitle", "Old one"},
                 {"embedPhotoIds", ""},
                 {"todayPublishedCount", "2"},
                 {"NETEASE_BLOG_TOKEN_EDITBLOG", "tok-6"},
                 {"title", "New one"},
                 {"HEContent", "<p>x</p><p>y</p>"},
                 {"p", "1"}};
    bench_.Expect({SignIn(), Get("own", "/blog/getBlog.do?bid=fks_3", form), post});
    const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("fks_3");
    request.Post.Title = QStringLiteral("New one");
    // Given whole, the body goes without its continuation a second time.
    request.Post.Content = QStringLiteral("<p>x</p><p>y</p>");
    request.Post.MoreText = QStringLiteral("<p>y</p>");
    request.Post.Link = QString::fromStdString(kOwn + "/blog/static/3/");
    TVeyCBAEditPostResultRec result;
    blog->EditPost(host, request, result);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.PostId), "fks_3");
    EXPECT_EQ(Std(result.Permalink), kOwn + "/blog/static/3/");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, ADeleteSendsTheClocksMillisecondsAndAnErrorAnswerIsAFailure) {
    const std::string deletion =
        "/blog/static/fks_5/edit/dwr/call/plaincall/BlogBean.deleteBlog.dwr";
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange remove =
            Post("own", deletion, refused ? "dwr.engine._remoteHandleException('Error')" : "ok");
        remove.Headers = {{"Content-Type", "text/plain"}};
        bench_.Expect({SignIn(), remove});
        const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
        EXPECT_EQ(blog->DeletePost(host, Deletion("fks_5")), !refused);
        EXPECT_EQ(StatusOf(*blog).ErrorCode, refused ? 98 : 0);
        EXPECT_EQ(bench_.Requests().back().Body,
                  "callCount=1&scriptSessionId=${scriptSessionId}500&c0-scriptName=BlogBean"
                  "&c0-methodName=deleteBlog&c0-id=0&c0-param0=string:fks_5"
                  "&c0-param1=boolean:true&c0-param2=number:" +
                      UnixMs(kNow) + "&c0-param3=number:-100&c0-param4=boolean:false&batchId=5");
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog163, PicturesAndCategoriesAreNotOfferedAndAPostIsReadWithoutARequest) {
    const IPtr<TJebBlog163Class> blog = MakeInterfaced<TJebBlog163Class>();
    TVeyCBANewMediaObjectResultRec media;
    blog->NewMediaObject(Account(), {}, media);
    EXPECT_EQ(StatusOf(*blog).ErrorCode, 128);
    TVeyCBANewCategoryResultRec category;
    blog->NewCategory(Account(), {QStringLiteral("42"), QString(), QStringLiteral("New")},
                      category);
    EXPECT_EQ(category.Status.ErrorCode, 128);
    blog->ResetStatus();
    TVeyCBAGetPostInfoRec request;
    request.Permalink = QString::fromStdString(kOwn + "/blog/static/5/");
    request.PostStatus = 2;
    TVeyCBAGetPostResultRec post;
    blog->GetPost(Account(), request, post);
    EXPECT_TRUE(StatusOf(*blog).Success);
    EXPECT_EQ(Std(post.Post.Link), kOwn + "/blog/static/5/");
    EXPECT_EQ(post.Post.PostStatus, 2);
    EXPECT_TRUE(bench_.Requests().empty());
}

}  // namespace

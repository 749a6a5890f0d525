// Blog39 against replays of its passport service, JSON services and pages.

#include "KibBlog39Class.h"
#include "SiteGroupSupport.h"
#include "VeyBlog51CNTVBlog39Hosts.h"

#include <QTemporaryDir>

#include <thread>

namespace blog39_test {

using namespace providers_test;
using namespace site_group_test;

std::string B39Blog() {
    return Host(VeyProviderRole::Blog39Blog);
}
std::string B39Passport() {
    return Host(VeyProviderRole::Blog39Passport);
}

TReplayExchange B39Json(const std::string& target, const std::string& body,
                        const std::string& answer) {
    TReplayExchange e;
    e.Role = "blog";
    e.Method = "POST";
    e.Target = target;
    e.Body = answer;
    e.ContentType = "application/json";
    e.Headers = {{"x-requested-with", "XMLHttpRequest"}};
    (void)body;
    return e;
}

class Blog39 : public ::testing::Test {
protected:
    TScript SignIn(const std::string& typeId = "3", const std::string& info = "<Info>ok</Info>") {
        TReplayExchange login =
            PostForm("passport", "/mywebservice/passport.asmx/Login",
                     {{"UserName", "jane"}, {"Pwd", Std(password_)}, {"AppID", "a9"}},
                     "<r><TypeID>" + typeId + "</TypeID>" + info + "</r>");
        login.Headers = {{"x-requested-with", "XMLHttpRequest"},
                         {"Referer", B39Passport() + "/passport/login.aspx"}};
        TScript script{Get("passport", "/passport/login.aspx", "<input id=\"appid\" value=\"a9\">"),
                       login};
        if (typeId != "0")
            script.push_back(Get("passport", "/UserCenter/default.aspx",
                                 "<script>var my_domain = \"jane39\";</script>"));
        return script;
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    // The body the site is sent for a new article, with its captcha.
    static std::string NewBody(const std::string& captcha) {
        return "{\"title\":\"say \\\"hi\\\" c:\\\\x\",\"text\":\"<p class=\\\"a\\\">x</p>\","
               "\"catid\":\"0\",\"sysid\":\"2852\",\"tag\":\"呼吸内科 b\",\"isPub\":true,"
               "\"isComm\":\"1\",\"isTop\":false,\"captcha\":\"" +
               captcha + "\",\"picIDs\":\"\"}";
    }
    TReplayExchange AddArticle(const std::string& captcha, const std::string& answer) {
        TReplayExchange e = B39Json("/AjaxService/Article.asmx/AddArticleEntity", "", answer);
        e.Headers.push_back({"Referer", B39Blog() + "/admin/NewArticle.aspx"});
        e.Headers.push_back({"Content-Type", "application/json;utf-8"});
        (void)captcha;
        return e;
    }
    TVeyCBAPostInfoRec Article() {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("say \"hi\" c:\\x");
        post.Content = QStringLiteral("<p class=\"a\">x</p>");
        post.Keywords = QStringLiteral("呼吸内科,b");
        return post;
    }
    IPtr<TKibBlog39Class> NewBlog39() {
        IPtr<TKibBlog39Class> b39 = MakeInterfaced<TKibBlog39Class>();
        Answering(*b39, captcha_);
        return b39;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"passport", B39Passport()}, {"blog", B39Blog()}}};
    TFixedEnvironment clock_;
    TScriptedCaptcha captcha_{{{1, "k7"}, {1, "k8"}}};
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(B39Blog() + "/jane39");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(Blog39, SignInFindsTheBlogOrSaysWhyNot) {
    bench_.Expect(Join(
        SignIn(),
        {Get("blog", "/jane39", "<script>blogInfo = {PID:'77',BlogTitle:'简的博客'};</script>")}));
    const IPtr<TKibBlog39Class> b39 = NewBlog39();
    TVeyCBAGetUsersBlogsResultRec result;
    b39->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*b39).Success) << Std(StatusOf(*b39).ErrorMessage);
    EXPECT_EQ(Std(result.Text1), "3");
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "77");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的博客");
    EXPECT_EQ(Std(result.Blogs[0].URL), B39Blog() + "/jane39");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 111);
    EXPECT_EQ(bench_.Verdict(), "");

    const struct {
        const char* info;
        const char* message;
    } refusals[] = {{"<Info>密码错误</Info>", "密码错误"}, {"", "<r><TypeID>0</TypeID></r>"}};
    for (const auto& row : refusals) {
        password_ = FreshPassword();
        host_.Password = password_;
        bench_.Expect(SignIn("0", row.info));
        const IPtr<TKibBlog39Class> refused = NewBlog39();
        TVeyCBAGetUsersBlogsResultRec none;
        refused->GetUsersBlogs(host_, none);
        EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
        EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Blog39, ANewArticleGoesOutEscapedAndTheCaptchaIsAskedWhenTheSiteWantsIt) {
    const std::string hidden = "<div id=\"divCaptcha\" style=\"display:none\">";
    const std::string shown = "<div id=\"divCaptcha\" style=\"\">";
    const std::string done =
        "{\"d\":{\"Success\":true,\"Info\":\"55\",\"Redirect\":\"a_55.html\"}}";
    const std::string wrong = "{\"d\":{\"Success\":false,\"Info\":\"验证码不正确\"}}";
    const TReplayExchange picture =
        Picture("blog", "/GetCaptchaImage.aspx?rd=0.5", TinyPng(), "image/png");
    const TReplayExchange newPage = Get("blog", "/admin/Article.aspx", hidden);
    const struct {
        const char* name;
        std::vector<TReplayExchange> script;
        std::vector<std::string> captchas;
        int code;
        const char* postId;
    } rows[] = {
        {"hidden: one post", {newPage, AddArticle("", done)}, {""}, 0, "55"},
        {"wrong: a code, a second post",
         {newPage, AddArticle("", wrong), picture, AddArticle("k7", done)},
         {"", "k7"},
         0,
         "55"},
        {"shown: the code first",
         {Get("blog", "/admin/Article.aspx", shown), picture, AddArticle("k7", done)},
         {"k7"},
         0,
         "55"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        captcha_ = TScriptedCaptcha({{1, "k7"}, {1, "k8"}});
        const size_t before = bench_.Requests().size();
        bench_.Expect(Join(SignedIn(), row.script));
        const IPtr<TKibBlog39Class> b39 = NewBlog39();
        TVeyCBANewPostInfoRec request;
        request.Post = Article();
        TVeyCBANewPostResultRec result;
        b39->NewPost(host_, request, result);
        EXPECT_EQ(StatusOf(*b39).ErrorCode, row.code) << Std(StatusOf(*b39).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.postId);
        EXPECT_EQ(Std(result.Permalink), B39Blog() + "/a_55.html");
        std::vector<std::string> sent;
        const std::vector<TReplayRequest> seen = bench_.Requests();
        for (size_t i = before; i < seen.size(); ++i)
            if (seen[i].Method == "POST" && seen[i].Role == "blog")
                sent.push_back(seen[i].Body);
        std::vector<std::string> expected;
        for (const std::string& code : row.captchas)
            expected.push_back(NewBody(code));
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Blog39, WrongTwiceSignsInAfreshAndARefusedCaptchaEndsWith4) {
    const std::string wrong = "{\"d\":{\"Success\":false,\"Info\":\"验证码不正确\"}}";
    const TReplayExchange picture =
        Picture("blog", "/GetCaptchaImage.aspx?rd=0.5", TinyPng(), "image/png");
    const TReplayExchange newPage =
        Get("blog", "/admin/Article.aspx", "<div id=\"divCaptcha\" style=\"display: none\">");
    captcha_ = TScriptedCaptcha({{1, "k7"}, {0, ""}});
    bench_.Expect(Join(SignedIn(),
                       {newPage, AddArticle("", wrong), picture, AddArticle("k7", wrong)},
                       Join(SignIn(), {picture})));
    const IPtr<TKibBlog39Class> b39 = NewBlog39();
    TVeyCBANewPostInfoRec request;
    request.Post = Article();
    TVeyCBANewPostResultRec result;
    b39->NewPost(host_, request, result);
    EXPECT_EQ(StatusOf(*b39).ErrorCode, 4) << Std(StatusOf(*b39).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog39, EditsAndDeletesAreTakenOnlyWhenTheSiteConfirms) {
    TVeyCBAPostInfoRec post = Article();
    post.ExtraText = QStringLiteral("1=true");
    post.FirstCategoryId = QStringLiteral("12");
    post.AllowComments = 2;
    TReplayExchange edit =
        B39Json("/AjaxService/Article.asmx/EditArticleEntity", "",
                "{\"d\":{\"Success\":true,\"Info\":\"55\",\"Redirect\":\"a_55.html\"}}");
    edit.Headers.push_back({"Referer", B39Blog() + "/admin/editArt.aspx?id=55"});
    TReplayExchange gone =
        B39Json("/AjaxService/Article.asmx/DeleteArticleEntity", "", "删除文章成功");
    TReplayExchange kept = B39Json("/AjaxService/Article.asmx/DeleteArticleEntity", "", "无权删除");
    bench_.Expect(Join(SignedIn(), {edit, gone, kept}));
    const IPtr<TKibBlog39Class> editor = NewBlog39();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("55");
    request.Post = post;
    request.PostStatus = 1;
    TVeyCBAEditPostResultRec result;
    editor->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.Permalink), B39Blog() + "/a_55.html");
    EXPECT_EQ(bench_.Requests().back().Body,
              "{\"articleID\":55,\"title\":\"say \\\"hi\\\" c:\\\\x\",\"text\":\"<p "
              "class=\\\"a\\\">x</p>\",\"catid\":\"12\",\"sysid\":\"2852\",\"tag\":\"呼吸内科 "
              "b\",\"isPub\":false,\"isComm\":\"0\",\"isTop\":true,\"picIDs\":\"\"}");
    for (const bool done : {true, false}) {
        const IPtr<TKibBlog39Class> b39 = NewBlog39();
        TVeyCBADeletePostInfoRec del;
        del.PostId = QStringLiteral("55");
        EXPECT_EQ(b39->DeletePost(host_, del), done);
        EXPECT_EQ(StatusOf(*b39).ErrorCode, done ? 0 : 98);
        EXPECT_EQ(bench_.Requests().back().Body, "{\"articleID\":55}");
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog39, ListsGoOnWithTheDraftsAndAnEditPageGivesTheArticleBack) {
    const auto row = [](const char* id, const char* title, const char* date) {
        return std::string("<table><tr><td class=\"asklist\"><a href=\"/jane39/a_") + id +
               ".html\">" + title + "</a><span class=\"counts\">" + date +
               "</span></td></tr></table>";
    };
    const std::string pager =
        "<span class=\"blogpage\"><a href=\"?page=2\">2</a></span><div></div>";
    bench_.Expect(
        Join(SignedIn(),
             {Get("blog", "/admin/Articles.aspx?page=1", row("1", "一", "2012-3-4 5:06") + pager),
              Get("blog", "/admin/Articles.aspx?page=2", row("2", "二", "x")),
              Get("blog", "/admin/DraftArticle.aspx?page=1", row("3", "三", "2012-3-5 6:07"))}));
    const IPtr<TKibBlog39Class> b39 = NewBlog39();
    TVeyCBAGetRecentPostsInfoRec request;
    request.Count = 5;
    TVeyCBAGetRecentPostsResultRec result;
    b39->GetRecentPosts(host_, request, result);
    ASSERT_TRUE(StatusOf(*b39).Success) << Std(StatusOf(*b39).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 3);
    EXPECT_EQ(Std(result.Posts[0].PostId), "1");
    EXPECT_EQ(Std(result.Posts[0].Link), B39Blog() + "/jane39/a_1.html");
    EXPECT_EQ(Std(QDateTimeFromDateTime(result.Posts[0].DateCreated).toString("yyyy-MM-dd hh:mm")),
              "2012-03-04 05:06");
    EXPECT_EQ(result.Posts[1].PostStatus, 0);
    EXPECT_EQ(Std(result.Posts[2].PostId), "3");
    EXPECT_EQ(result.Posts[2].PostStatus, 1);
    EXPECT_EQ(bench_.Verdict(), "");

    const std::string page =
        "<input id=\"txtTitle\" value=\"标题\"><textarea id=\"txtBody\">&lt;p&gt;正文 &amp;amp; "
        "&lt;b&gt;粗&lt;/b&gt;&lt;/p&gt;</textarea><script "
        "type=\"text/javascript\">initSysCategory(2880);</script>"
        "<select name=\"ddlCategory\"><option value=\"0\">无</option><option value=\"12\" "
        "selected>随笔</option></select><input id=\"txtTag\" value=\"a b\">"
        "<input id=\"chkTop\" checked><input id=\"rdComment2\" checked>";
    bench_.Expect({Get("blog", "/admin/editArt.aspx?id=55", page)});
    TVeyCBAGetPostInfoRec read;
    read.PostId = QStringLiteral("55");
    TVeyCBAGetPostResultRec got;
    b39->GetPost(host_, read, got);
    ASSERT_TRUE(StatusOf(*b39).Success) << Std(StatusOf(*b39).ErrorMessage);
    EXPECT_EQ(Std(got.Post.Title), "标题");
    EXPECT_EQ(Std(got.Post.Content), "<p>正文 &amp; <b>粗</b></p>");
    EXPECT_EQ(Std(got.Post.FirstCategoryId), "12");
    EXPECT_EQ(Std(got.Post.FirstCategory), "随笔");
    EXPECT_EQ(Std(got.Post.Keywords), "呼吸内科,a,b");
    EXPECT_EQ(got.Post.AllowComments, 1);
    EXPECT_EQ(Std(got.Post.ExtraText).find("1=true") != std::string::npos, true);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog39, ACategoryIsMadeThenFoundByItsName) {
    TReplayExchange add =
        B39Json("/AjaxService/Category.asmx/AddCategory", "", "{\"d\":\"添加分类成功\"}");
    add.Headers.push_back({"Referer", B39Blog() + "/admin/Category.aspx"});
    bench_.Expect(Join(SignIn(), {add, Get("blog", "/admin/Category.aspx",
                                           "<input id=\"txtName\" value=\"\"><input id=\"txt9\" "
                                           "value=\"游 &quot;记&quot;\">")}));
    const IPtr<TKibBlog39Class> b39 = NewBlog39();
    TVeyCBANewCategoryResultRec made;
    b39->NewCategory(host_, {QString(), QString(), QStringLiteral("游 \"记\"")}, made);
    ASSERT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "9");
    EXPECT_EQ(Std(made.Category.URL), B39Blog() + "/jane39/ArticleList_9_1.html");
    EXPECT_EQ(bench_.Requests()[3].Body, "{\"name\":\"游 \\\"记\\\"\",\"type\":1}");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog39, APictureGoesAsTheFlashUploaderSendsIt) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    TReplayExchange up =
        PostParts("blog", "/pic_upload.aspx?AddMark=1&ui=77",
                  {Field("Filename", "p.png"),
                   {"Filedata", "p.png", "application/octet-stream", TinyPng(), true},
                   Field("Upload", "Submit Query")},
                  "{\"Redirect\":\"http://pic.39.test/1.png\"}");
    up.Headers = {{"User-Agent", "Shockwave Flash"}};
    bench_.Expect(Join(SignedIn(), {up}));
    const IPtr<TKibBlog39Class> b39 = NewBlog39();
    TVeyCBANewMediaObjectInfoRec request;
    request.BlogId = QStringLiteral("77");
    request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    b39->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*b39).Success) << Std(StatusOf(*b39).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://pic.39.test/1.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(Blog39Channels, TheFirstNameOfTheTableWinsAndListDatesKeepTheirTime) {
    EXPECT_EQ(TKibBlog39Class::FindChannel(QStringLiteral("呼吸内科")).first, "2852");
    EXPECT_EQ(TKibBlog39Class::FindChannel(QStringLiteral("旅行")),
              std::make_pair(QStringLiteral("106"), QStringLiteral("医生博客")));
    EXPECT_EQ(TKibBlog39Class::ChannelNameById(QStringLiteral("5534")), "聊聊我家");
    EXPECT_EQ(TKibBlog39Class::ChannelNameById(QStringLiteral("1")), "医生博客");
    EXPECT_EQ(TKibBlog39Class::GetChannelNames().size(), 111);
}

}  // namespace blog39_test

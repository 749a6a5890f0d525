// IFeng against replays of its pages.

#include "SiteGroupSupport.h"
#include "VeyBlogIFengClass.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"

#include <QTemporaryDir>

#include <thread>

namespace ifeng_test {

using namespace providers_test;
using namespace site_group_test;

const std::string kPanel = "/usercp/index.php?op=bloglist";

std::string Site() {
    return Host(VeyProviderRole::IFengBlog);
}

std::string Row(int id, const std::string& mark, const std::string& date) {
    return "<tr><td><span class=\"lightblue03\">" + mark + "</span><a href=\"/article/" +
           std::to_string(id) + ".html\" title=\"Title " + std::to_string(id) +
           "\">t</a></td><td class=\"lightgrey03\"><span>分类</span><span>" + date +
           "</span></td><td class=\"lightblue03\">编辑</td></tr>";
}

std::string List(const std::string& rows, int pages = 0) {
    std::string page = "<html><body><table>" + rows + "</table>";
    if (pages > 1) {
        page += "<table><tr><td><span class=\"current\">1</span>";
        for (int p = 2; p <= pages; ++p)
            page += "<a href=\"?op=bloglist&page=" + std::to_string(p) + "\">" + std::to_string(p) +
                    "</a>";
        page += "</td></tr></table>";
    }
    return page + "</body></html>";
}

class IFeng : public ::testing::Test {
protected:
    TScript SignIn(bool fresh = true, const std::string& panel = std::string()) {
        const std::string arr = "<script>var arr = new Array(); arr[2] = \"1234\";</script>";
        TScript script;
        if (fresh) {
            TReplayExchange form = PostForm("blog", "/_login.php",
                                            {{"action", "login"},
                                             {"username", "jane"},
                                             {"password", Std(password_)},
                                             {"login_button.x", "41"},
                                             {"login_button.y", "21"}},
                                            arr);
            form.Headers = {{"Referer", Site() + "/"}, {"Accept-Language", "zh-cn"}};
            form.SetCookies = {"ifeng=1; path=/"};
            script.push_back(form);
        } else {
            script.push_back(Get("blog", "/_login.php", arr));
        }
        script.push_back(Get("blog", kPanel,
                             panel.empty() ? "<div class=\"blofIf_blue blofIf_pad\"><a href=\"" +
                                                 Site() + "/1234.html\">我的博客</a></div>"
                                           : panel));
        return script;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"blog", Site()}}};
    TFixedEnvironment clock_;
    TRecordedSleeper sleeper_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = Account(password_);
};

TEST_F(IFeng, SignInFreshCachedOrWithoutAControlPanel) {
    const TReplayExchange blog =
        Get("blog", "/1234.html",
            "<div id=\"title01\"><a href=\"/1234.html\">\r\n\t凤凰 博客\t</a></div>");
    bench_.Expect(Join(SignIn(), {blog}, Join(SignIn(false), {blog})));
    for (int round = 0; round < 2; ++round) {
        const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        ifeng->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*ifeng).Success) << Std(StatusOf(*ifeng).ErrorMessage);
        ASSERT_EQ(result.Blogs.size(), 1);
        EXPECT_EQ(Std(result.Text1), "jane");
        EXPECT_EQ(Std(result.Blogs[0].BlogId), "1234");
        EXPECT_EQ(Std(result.Blogs[0].URL), Site() + "/1234.html");
        EXPECT_EQ(Std(result.Blogs[0].BlogName), "凤凰 博客");
    }
    EXPECT_EQ(bench_.Verdict(), "");

    // No blog address on the panel: refused, and the kept login goes.
    bench_.Expect(Join(SignIn(false, "<p>请登录</p>"), SignIn()));
    for (const uint8_t code : {98, 0}) {
        const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
        EXPECT_EQ(ifeng->Login(host_), code == 0);
        EXPECT_EQ(StatusOf(*ifeng).ErrorCode, code);
        if (code) {
            EXPECT_EQ(Std(StatusOf(*ifeng).ErrorMessage), "<p>请登录</p>");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(IFeng, RecentPostsDropRowsInReviewAndMarkDrafts) {
    const std::string first = Row(11, "[草稿]", "2009-01-02 03:04:05") +
                              Row(12, "[待审核]", "2009-01-03 03:04:05") +
                              Row(13, "[公开]", "2009-01-04 03:04:05");
    bench_.Expect(
        Join(SignIn(),
             {Get("blog", kPanel + "&page=1", List(first, 3)),
              Get("blog", kPanel + "&page=2", List(Row(14, "[公开]", "2009-01-05 06:07:08"), 3)),
              Get("blog", kPanel + "&page=3",
                  List(Row(15, "[公开]", "2009-13-40 10:00:00") + Row(16, "[公开]", "x")))}));
    const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
    TVeyCBAGetRecentPostsResultRec result;
    ifeng->GetRecentPosts(host_, {QStringLiteral("1234"), 4}, result);
    ASSERT_EQ(result.Posts.size(), 4);
    EXPECT_EQ(Std(result.Posts[0].PostId), "11");
    EXPECT_EQ(result.Posts[0].PostStatus, 1);
    EXPECT_EQ(Std(result.Posts[0].Title), "Title 11");
    EXPECT_EQ(Std(result.Posts[0].Link), Site() + "/article/11.html");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(Std(result.Posts[1].PostId), "13");
    EXPECT_EQ(result.Posts[1].PostStatus, 0);
    EXPECT_EQ(Std(result.Posts[2].PostId), "14");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[2].DateCreated),
              QDateTime(QDate(2009, 1, 5), QTime(6, 7, 8)));
    EXPECT_EQ(Std(result.Posts[3].PostId), "15");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[3].DateCreated),
              QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(IFeng, APostIsReadFromItsEditPageAndDatedFromTheList) {
    const struct {
        const char* name;
        const char* selected;
        const char* id;
        const char* category;
    } rows[] = {{"a category", "7", "7", "游记"}, {"value 0 is none", "0", "", ""}};
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string edit =
            "<input name=\"subject\" value=\"春游\"><select name=\"itemtypeid\"><option "
            "value=\"0\">无</option><option value=\"" +
            std::string(row.selected) + "\" selected>" + (*row.id ? "游记" : "无") +
            "</option></select><script>var mess = '<p>正文</p>';</script>"
            "<input name=\"allowreply\" value=\"1\" checked><input name=\"subject\" value=\"x\">";
        bench_.Expect(
            Join(SignIn(fresh), {Get("blog", "/usercp/index.php?op=blogedit&itemid=13", edit)},
                 Join(SignIn(false), {Get("blog", kPanel + "&page=1",
                                          List(Row(13, "[公开]", "2009-01-04 03:04:05")))})));
        fresh = false;
        const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
        TVeyCBAGetPostInfoRec request;
        request.BlogId = QStringLiteral("1234");
        request.PostId = QStringLiteral("13");
        TVeyCBAGetPostResultRec result;
        ifeng->GetPost(host_, request, result);
        EXPECT_TRUE(StatusOf(*ifeng).Success);
        EXPECT_EQ(Std(result.Post.Title), "春游");
        EXPECT_EQ(Std(result.Post.Content), "<p>正文</p>");
        EXPECT_EQ(Std(result.Post.FirstCategoryId), row.id);
        EXPECT_EQ(Std(result.Post.FirstCategory), row.category);
        EXPECT_EQ(result.Post.AllowComments, 1);
        EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
                  QDateTime(QDate(2009, 1, 4), QTime(3, 4, 5)));
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

std::vector<TReplayPart> NewPostParts(const std::string& save, const std::string& captcha) {
    std::vector<TReplayPart> parts = {
        Field("clienthash", ""),   Field("itemid", ""),          Field("isajax", "0"),
        Field("savesubmit", save), Field("op", "blogpost"),      Field("chash", "c0ffee"),
        Field("addsubmit", ""),    Field("postfrom", "post"),    Field("subject", "Spring Walk"),
        Field("itemtypeid", "0"),  Field("rte1", "<p>正文</p>"), Field("isautosave", "1"),
        Field("allowreply", "1")};
    if (!captcha.empty())
        parts.push_back(Field("captcha", captcha));
    parts.push_back(Field("_do", "add"));
    return parts;
}

TEST_F(IFeng, NewPostsTable) {
    const std::string form = "<form><input name=\"chash\" value=\"c0ffee\"></form>";
    const std::string captchaForm = form + "<img src=\"/captcha.php?action=blog&r=1\">请输入验证码";
    const std::string message =
        "<html><head><title>信息提示</title></head><body><script>messagebox(\"标题不能为空\")"
        "</script></body></html>";
    const std::string published = "<script>top.location.replace('/article/99.html');</script>";
    const std::string elsewhere =
        "<script>top.location.replace('/usercp/index.php?op=bloglist');</script>";
    const std::string drafts =
        List(Row(97, "[草稿]", "2009-01-02 03:04:05") +
             "<tr><td><span class=\"lightblue03\">[草稿]</span><a href=\"/article/98.html\" "
             "title=\"SPRING walk\">t</a></td></tr>");
    const struct {
        const char* name;
        uint8_t state;
        std::string form;
        std::string captcha;
        std::string answer;
        std::string list;
        std::string id;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"published through a captcha", 0, captchaForm, "k9", published, "", "99", 0, ""},
        {"the message page", 0, form, "", message, "", "", 98, "标题不能为空"},
        {"a draft found by its title", 1, form, "", elsewhere, drafts, "98", 0, ""},
        {"a draft not found", 1, form, "", elsewhere, List(Row(97, "[草稿]", "x")), "", 98,
         "/usercp/index.php?op=bloglist"},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange page = Get("blog", "/usercp/index.php?op=blogpost", row.form);
        page.Headers = {{"Referer", Site() + "/usercp/index.php?op=blogpost"}};
        TScript script = Join(SignIn(fresh), {page});
        fresh = false;
        if (!row.captcha.empty())
            script.push_back(
                Picture("blog", "/captcha.php?action=blog&r=0.5", TinyPng(), "image/png"));
        TReplayExchange post =
            PostParts("blog", "/usercp/index.php", NewPostParts(row.state ? "1" : "0", row.captcha),
                      row.answer);
        post.Headers = {{"Referer", Site() + "/usercp/index.php?op=blogpost"}};
        script.push_back(post);
        if (!row.list.empty()) {
            TReplayExchange list = Get("blog", kPanel, row.list);
            list.AbsentHeaders = {"Content-Type"};
            script.push_back(list);
        }
        if (!row.id.empty())
            script.push_back(Get("blog", "/article/" + row.id + ".html", "<p>文章</p>"));
        bench_.Expect(script);
        const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
        TScriptedCaptcha captcha({{1, row.captcha}});
        Answering(*ifeng, captcha);
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("1234");
        request.Post.Title = QStringLiteral("Spring Walk");
        request.Post.Content = QStringLiteral("<p>正文</p>");
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        ifeng->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*ifeng);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        if (!row.id.empty()) {
            EXPECT_EQ(Std(result.Permalink), Site() + "/article/" + row.id + ".html");
        }
        if (row.code) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        EXPECT_EQ(QDateTimeFromDateTime(result.DatePublished),
                  QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(IFeng, AnEditSendsTheEditFormsParts) {
    TReplayExchange page = Get("blog", "/usercp/index.php?op=blogedit&itemid=99",
                               "<input name=\"chash\" value=\"c1\">");
    TReplayExchange post =
        PostParts("blog", "/usercp/index.php",
                  {Field("itemid", "99"), Field("isajax", "0"), Field("savesubmit", "0"),
                   Field("op", "blogedit"), Field("chash", "c1"), Field("postfrom", "edit"),
                   Field("subject", "Spring Walk"), Field("itemtypeid", "7"),
                   Field("rte1", "<p>新</p>"), Field("allowreply", "1"), Field("_do", "edit")},
                  "<script>top.location.replace('/article/99.html');</script>");
    post.Headers = {{"Referer", Site() + "/usercp/index.php?op=blogedit&itemid=99"}};
    bench_.Expect(Join(SignIn(), {page, post, Get("blog", "/article/99.html", "<p>ok</p>")}));
    const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
    TVeyCBAEditPostInfoRec request;
    request.BlogId = QStringLiteral("1234");
    request.PostId = QStringLiteral("99");
    request.Post.Title = QStringLiteral("Spring Walk");
    request.Post.Content = QStringLiteral("<p>新</p>");
    request.Post.FirstCategoryId = QStringLiteral("7");
    TVeyCBAEditPostResultRec result;
    ifeng->EditPost(host_, request, result);
    EXPECT_TRUE(result.Done) << Std(StatusOf(*ifeng).ErrorMessage);
    EXPECT_EQ(Std(result.Permalink), Site() + "/article/99.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(IFeng, ADeleteIsDoneOnlyWhenThePostLeavesTheList) {
    const std::string message = "<title>信息提示</title><script>messagebox(\"没有权限\")</script>";
    const struct {
        const char* name;
        std::string answer;
        std::string list;
        uint8_t code;
    } rows[] = {{"gone", "<p>ok</p>", List(Row(14, "[公开]", "x")), 0},
                {"still listed", "<p>ok</p>", List(Row(13, "[公开]", "x")), 98},
                {"the message page", message, "", 98}};
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TScript script =
            Join(SignIn(fresh),
                 {Get("blog", "/usercp/index.php?op=blogdel&itemid=13&_t=1", row.answer)});
        fresh = false;
        if (!row.list.empty())
            script.push_back(Get("blog", kPanel + "&page=1", row.list));
        bench_.Expect(script);
        const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("13");
        EXPECT_EQ(ifeng->DeletePost(host_, request), row.code == 0);
        EXPECT_EQ(StatusOf(*ifeng).ErrorCode, row.code);
        if (row.list.empty()) {
            EXPECT_EQ(Std(StatusOf(*ifeng).ErrorMessage), "没有权限");
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(IFeng, PicturesGoToTheAjaxHandler) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const struct {
        const char* name;
        std::string answer;
        std::string url;
        std::string message;
    } rows[] = {
        {"an address", "{\"url\":\"http:\\/\\/img.ifeng.test\\/1.png\"}",
         "http://img.ifeng.test/1.png", ""},
        {"refused", "parent.fail([\"\\u56fe\\u7247\\u592a\\u5927\"]);", "", "图片太大"},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange form =
            Get("blog", "/usercp/index.php?op=blogpost", "<input name=\"chash\" value=\"h1\">");
        form.Headers = {{"Referer", Site()}};
        TReplayExchange upload = PostParts(
            "blog", "/blog/blog_ajax.php",
            {Field("picuploadfocus", ""),
             Field("chash", "h1"),
             Field("bhash",
                   std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toSecsSinceEpoch()) +
                       "499"),
             {"up_file[]", "p.png", "image/png", TinyPng(), true}},
            row.answer);
        upload.Headers = {{"Referer", Site() + "/usercp/index.php?op=blogpost#upload_file_url"}};
        bench_.Expect(Join(SignIn(fresh), {form, upload}));
        fresh = false;
        const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        ifeng->NewMediaObject(host_, request, result);
        EXPECT_EQ(Std(result.URL), row.url);
        EXPECT_EQ(Std(StatusOf(*ifeng).ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(IFeng, ANewCategoryIsFoundAfterASecondsWait) {
    const std::string types = "/usercp/index.php?op=blogtype";
    const std::string listed =
        "<span id=\"showtypename_5\">游记</span><span id=\"showtypename_6\">美食</span>";
    TReplayExchange add =
        PostForm("blog", types, {{"typename", "美食"}, {"_do", "add"}, {"btn_add_submit", "添 加"}},
                 "<p>ok</p>");
    add.Headers = {{"Referer", Site() + types}};
    bench_.Expect(Join(SignIn(), {add, Get("blog", types, listed)}));
    const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
    TVeyCBANewCategoryResultRec result;
    ifeng->NewCategory(host_, {QStringLiteral("1234"), QString(), QStringLiteral("美食")}, result);
    EXPECT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    EXPECT_EQ(Std(result.Category.CategoryId), "6");
    EXPECT_EQ(Std(result.Category.URL), Site() + "/category/1234_6.html");
    EXPECT_EQ(sleeper_.Waits(), std::vector<int32_t>{1000});
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(IFeng, ACancelEndsTheOperationWith4AndNothingIsSentAfter) {
    // While the wait after a new category runs.
    {
        TVeyBlogIFengClass* target = nullptr;
        TRecordedSleeper cancelling([&target](int32_t) {
            target->Cancel();
            return false;
        });
        const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
        target = ifeng.get();
        bench_.Expect(
            Join(SignIn(),
                 {PostForm("blog", "/usercp/index.php?op=blogtype",
                           {{"typename", "美食"}, {"_do", "add"}, {"btn_add_submit", "添 加"}})}));
        TVeyCBANewCategoryResultRec result;
        ifeng->NewCategory(host_, {QStringLiteral("1234"), QString(), QStringLiteral("美食")},
                           result);
        EXPECT_EQ(result.Status.ErrorCode, 4);
        EXPECT_EQ(bench_.Verdict(), "");
    }
    // While a page is held.
    TReplayExchange held = Get("blog", "/usercp/index.php?op=blogedit&itemid=13", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignIn(false), {held}));
    const IPtr<TVeyBlogIFengClass> ifeng = MakeInterfaced<TVeyBlogIFengClass>();
    const size_t until = bench_.Used() + 3;
    std::thread canceller([this, &ifeng, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ifeng->Cancel();
    });
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("13");
    TVeyCBAGetPostResultRec result;
    ifeng->GetPost(host_, request, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*ifeng).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace ifeng_test

// JRJ against replays of its pages, in GBK.

#include "SiteGroupSupport.h"
#include "VeyBlogJRJClass.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"

#include <QTemporaryDir>

namespace jrj_test {

using namespace providers_test;
using namespace site_group_test;

std::string JrjMember() {
    return Host(VeyProviderRole::JRJMember);
}
std::string JrjBlog() {
    return Host(VeyProviderRole::JRJBlog);
}

const std::string kJrjProxy = "/app/blog/proxyLogin.html";

TReplayExchange JrjPage(const std::string& target, const std::string& body, int status = 200) {
    TReplayExchange e = Get("member", target, body, status);
    e.Charset = "GBK";
    return e;
}

TReplayExchange JrjPost(const std::string& target, TFields form, const std::string& answer) {
    TReplayExchange e = PostForm("member", target, std::move(form), answer);
    e.Charset = "GBK";
    return e;
}

std::string JrjList(const std::vector<std::pair<std::string, std::string>> rows, int pages = 0,
                    const std::string& list = "mybloglist") {
    std::string page = "<html><head><title>博客</title></head><body>";
    for (const auto& [id, title] : rows)
        page += "<input name=\"articleid\" value=\"" + id + "\"><a href=\"#\">" + title +
                "</a><em>2009-03-04 05:06</em><span class=\"x\">操作</span>";
    if (pages > 0) {
        page += "<p class=\"pn\">";
        for (int p = 2; p <= pages; ++p)
            page += "<a href=\"/app/blog/" + list + ".jspa?_pn=" + std::to_string(p) + "\">" +
                    std::to_string(p) + "</a>";
        page += "</p><div></div>";
    }
    return page + "</body></html>";
}

class JRJ : public ::testing::Test {
protected:
    TReplayExchange SignOnPost(int status = 302) {
        TReplayExchange post = PostForm("signon", "/sso/ssologin",
                                        {{"isVerifyCode", "false"},
                                         {"SPID", "blog"},
                                         {"LoginID", "jane"},
                                         {"Passwd", Std(password_)},
                                         {"ReturnURL", JrjBlog()}},
                                        status == 302 ? "" : "<p>密码错误</p>");
        post.Status = status;
        post.Charset = "GBK";
        if (status == 302)
            post.Location = JrjMember() + kJrjProxy;
        post.Headers = {{"Referer", JrjMember() + kJrjProxy}};
        post.SetCookies = {"myjrj_userid=55; path=/"};
        return post;
    }
    TScript SignOn(const std::string& proxy = "<a>进入我的博客</a>") {
        return {SignOnPost(), JrjPage(kJrjProxy, proxy)};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignOn();
    }
    TVeyCBAPostInfoRec Article(const QString& tags = QString()) {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("早盘");
        post.Content = QStringLiteral("<p>a&b</p>");
        post.Keywords = tags;
        return post;
    }
    TFields NewFields(const std::string& channel, const std::string& privacy,
                      const std::string& keywords = "") {
        return {{"source", "myjrj"},
                {"Title", Gbk("早盘")},
                {"articleClassId", "0"},
                {"classTitle", ""},
                {"Summary", ""},
                {"Content", "<p>a&b</p>"},
                {"KeyWord", Gbk(keywords)},
                {"IKeyWord1", Gbk("代码/简称/拼音")},
                {"IKeyWord", ""},
                {"IKeyWordType", ""},
                {"stockCode", ""},
                {"SysClassID", channel},
                {"Privacy", privacy},
                {"IsComment", "0"},
                {"sendMsgTag", "0"}};
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"signon", Host(VeyProviderRole::JRJSignOn)},
                        {"member", JrjMember()},
                        {"blog", JrjBlog()},
                        {"upload", Host(VeyProviderRole::JRJUpload)}}};
    TFixedEnvironment clock_;
    TRecordedSleeper sleeper_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(JrjBlog() + "/jane");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(JRJ, SignOnFreshCachedOrRefused) {
    const TReplayExchange settings =
        JrjPage("/app/blog/myblogset.jspa", "<div class=\"bgf\"><a href=\"" + JrjBlog() +
                                                "/jane\">我的</a></div><input name=\"title\" "
                                                "value=\"简的博客\">");
    bench_.Expect(Join(SignOn(), {settings, settings}));
    for (int round = 0; round < 2; ++round) {
        const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        jrj->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*jrj).Success) << Std(StatusOf(*jrj).ErrorMessage);
        EXPECT_EQ(Std(result.Text1), "jane");
        ASSERT_EQ(result.Blogs.size(), 1);
        EXPECT_EQ(Std(result.Blogs[0].BlogId), "jane");
        EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的博客");
        EXPECT_EQ(result.Blogs[0].Tags.size(), 8);
    }
    EXPECT_EQ(bench_.Verdict(), "");

    const struct {
        const char* name;
        TScript script;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"no way into the blog",
         {SignOnPost(), JrjPage(kJrjProxy, "<p>请登录</p>")},
         98,
         "<p>请登录</p>"},
        {"answered in place", {SignOnPost(200)}, 109, "<p>密码错误</p>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshPassword();
        host_.Password = password_;
        TScript script = row.script;
        script[0].Form[3].second = Std(password_);
        bench_.Expect(script);
        const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
        EXPECT_FALSE(jrj->Login(host_));
        EXPECT_EQ(StatusOf(*jrj).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*jrj).ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(JRJ, RecentPostsPageByNumberThenDrafts) {
    bench_.Expect(Join(
        SignedIn(),
        {JrjPage("/app/blog/mybloglist.jspa?_pn=1", JrjList({{"11", "一"}, {"12", "二"}}, 2)),
         JrjPage("/app/blog/mybloglist.jspa?_pn=2", JrjList({{"13", "三"}})),
         JrjPage("/app/blog/myblogdraft.jspa?_pn=1", JrjList({{"51", "稿"}}, 0, "myblogdraft"))}));
    const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
    TVeyCBAGetRecentPostsResultRec result;
    jrj->GetRecentPosts(host_, {QStringLiteral("jane"), 10}, result);
    ASSERT_EQ(result.Posts.size(), 4);
    EXPECT_EQ(Std(result.Posts[0].PostId), "11");
    EXPECT_EQ(Std(result.Posts[0].Title), "一");
    EXPECT_EQ(Std(result.Posts[0].Link), JrjBlog() + "/jane,11a.html");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2009, 3, 4), QTime(5, 6)));
    EXPECT_EQ(Std(result.Posts[2].PostId), "13");
    EXPECT_EQ(Std(result.Posts[3].PostId), "51");
    EXPECT_EQ(result.Posts[3].PostStatus, 1);
    EXPECT_EQ(Std(result.Posts[3].Link),
              JrjMember() + "/app/blog/articleDoView.jspa?ArticleId=51&source=myjrj");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(JRJ, APostIsReadFromItsViewPage) {
    const std::string view =
        "<html><body><input name=\"title\" value=\"早盘\"><textarea name=\"summary\">摘要"
        "</textarea><input name=\"keyword\" value=\"a b\"><select name=\"articleclassid\">"
        "<option value=\"0\">无</option><option value=\"7\" selected>股评</option></select>"
        "<input name=\"ikeyword1\" value=\"600000\"><input name=\"sysclassid\" value=\"2\" "
        "checked><select name=\"privacy\"><option value=\"3\" selected>私</option></select>"
        "<select name=\"iscomment\"><option value=\"3\" selected>x</option></select>"
        "<input name=\"sendmsgtag\" value=\"1\" checked><textarea name=\"srccontenthtml\">"
        "<p>正文</p></textarea><form id=\"articledoupdateform\"></form></body></html>";
    bench_.Expect(Join(SignedIn(),
                       {JrjPage("/app/blog/articleDoView.jspa?ArticleId=11&source=myjrj", view)}));
    const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
    TVeyCBAGetPostInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.PostId = QStringLiteral("11");
    request.Permalink = Q(JrjBlog() + "/jane,11a.html");
    TVeyCBAGetPostResultRec result;
    jrj->GetPost(host_, request, result);
    EXPECT_TRUE(StatusOf(*jrj).Success) << Std(StatusOf(*jrj).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Title), "早盘");
    EXPECT_EQ(Std(result.Post.Excerpt), "摘要");
    EXPECT_EQ(Std(result.Post.Keywords), "股票,a,b");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "7");
    EXPECT_EQ(Std(result.Post.FirstCategory), "股评");
    EXPECT_EQ(Std(result.Post.Content), "<p>正文</p>");
    EXPECT_EQ(result.Post.PostStatus, 2);
    EXPECT_EQ(result.Post.AllowComments, 2);
    EXPECT_EQ(Std(result.Post.ExtraText), "1=3\r\n2=600000\r\n3=3\r\n4=1");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(JRJ, NewPostsTable) {
    const std::string draftList = JrjList({{"61", "早盘"}}, 0, "myblogdraft");
    const struct {
        const char* name;
        QString tags;
        uint8_t state;
        std::string target;
        TFields form;
        std::string answer;
        std::string drafts;
        std::vector<int32_t> waits;
        std::string id, link;
        uint8_t code;
    } rows[] = {
        {"a stock post published",
         QStringLiteral("股票,早盘"),
         0,
         "/app/blog/articleDoAdd.jspa",
         NewFields("2", "0", "早盘"),
         "<script>alert('发表成功');parent.location = \"" + JrjBlog() +
             "/jane,71a.html\";</script>",
         "",
         {},
         "71",
         JrjBlog() + "/jane,71a.html",
         0},
        {"private, held for review",
         QString(),
         2,
         "/app/blog/articleDoAdd.jspa",
         NewFields("0", "3"),
         "<p>已放入草稿箱</p>",
         draftList,
         {1000, 5000},
         "61",
         JrjBlog() + "/jane,61a.html",
         0},
        {"a draft",
         QString(),
         1,
         "/app/blog/articleDraftDoAdd.jspa",
         NewFields("0", "0"),
         "<p>文章已保存成功</p>",
         draftList,
         {1000},
         "61",
         JrjMember() + "/app/blog/articleDoView.jspa?ArticleId=61&source=myjrj",
         0},
        {"a draft titled twice",
         QString(),
         1,
         "/app/blog/articleDraftDoAdd.jspa",
         NewFields("0", "0"),
         "<p>文章已保存成功</p>",
         JrjList({{"61", "早盘"}, {"62", "早盘"}}, 0, "myblogdraft"),
         {1000},
         "",
         "",
         0},
        {"refused",
         QString(),
         0,
         "/app/blog/articleDoAdd.jspa",
         NewFields("0", "0"),
         "<p>标题重复</p>",
         "",
         {},
         "",
         "",
         98},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<int32_t> before = sleeper_.Waits();
        TReplayExchange write = JrjPage("/app/blog/myblogwrite.jspa?source=blog", "form");
        write.Headers = {{"Referer", JrjBlog()}};
        TReplayExchange post = JrjPost(row.target, row.form, row.answer);
        post.Headers = {{"Referer", JrjMember() + "/app/blog/myblogwrite.jspa?source=blog"}};
        TScript script = Join(SignedIn(), {write, post});
        if (!row.drafts.empty())
            script.push_back(JrjPage("/app/blog/myblogdraft.jspa?_pn=1", row.drafts));
        bench_.Expect(script);
        const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("jane");
        request.Post = Article(row.tags);
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        jrj->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*jrj);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(Std(result.Permalink), row.link);
        if (row.code == 0 && row.id.empty()) {
            EXPECT_TRUE(status.ErrorMessage.contains(QLatin1String("id is unknown")));
        }
        EXPECT_EQ(std::vector<int32_t>(sleeper_.Waits().begin() + long(before.size()),
                                       sleeper_.Waits().end()),
                  row.waits);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(JRJ, AnEditKeepsTheViewPagesValues) {
    const std::string view = "/app/blog/articleDoView.jspa?ArticleId=11&source=myjrj";
    TReplayExchange page = JrjPage(view, "form");
    page.Headers = {{"Referer", JrjBlog() + "/jane"}};
    TFields fields = {{"source", "myjrj"},       {"articleID", "11"}, {"Title", Gbk("早盘")},
                      {"articleClassId", "0"},   {"classTitle", ""},  {"Summary", ""},
                      {"Content", "<p>a&b</p>"}, {"KeyWord", ""},     {"IKeyWord", "600000"},
                      {"IKeyWordType", ""},      {"stockCode", ""},   {"SysClassID", "0"},
                      {"Privacy", "1"},          {"IsComment", "0"},  {"sendMsgTag", "1"}};
    TReplayExchange post = JrjPost("/app/blog/articleDoUpdate.jspa", fields, "<p>发表成功</p>");
    post.Headers = {{"Referer", JrjMember() + view}};
    bench_.Expect(Join(SignedIn(), {page, post}));
    const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
    TVeyCBAEditPostInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.PostId = QStringLiteral("11");
    request.Post = Article();
    request.Post.AllowComments = 1;
    request.Post.ExtraText = QStringLiteral("1=1\r\n2=600000\r\n3=3\r\n4=1");
    TVeyCBAEditPostResultRec result;
    jrj->EditPost(host_, request, result);
    EXPECT_TRUE(result.Done) << Std(StatusOf(*jrj).ErrorMessage);
    EXPECT_EQ(Std(result.Permalink), JrjBlog() + "/jane,11a.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(JRJ, ADeleteIsDoneOnlyWhenConfirmed) {
    const struct {
        const char* name;
        std::string link, target, referer, answer;
        bool done;
    } rows[] = {
        {"published", JrjBlog() + "/jane,11a.html",
         "/app/blog/articleDeleted.jspa?ArticleID=11&deleted=2", "/app/blog/mybloglist.jspa",
         "<p>操作已完成！</p>", true},
        {"a draft, unconfirmed", "x", "/app/blog/articleDeleted.jspa?ArticleID=11&deleted=3",
         "/app/blog/myblogdraft.jspa", "<p>出错</p>", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange remove = JrjPage(row.target, row.answer);
        remove.Headers = {{"Referer", JrjMember() + row.referer}};
        remove.AbsentHeaders = {"Content-Type"};
        bench_.Expect(Join(SignedIn(), {remove}));
        const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
        TVeyCBADeletePostInfoRec request;
        request.BlogId = QStringLiteral("jane");
        request.PostId = QStringLiteral("11");
        request.ExtraText = Q(row.link);
        EXPECT_EQ(jrj->DeletePost(host_, request), row.done);
        EXPECT_EQ(StatusOf(*jrj).ErrorCode, row.done ? 0 : 98);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(JRJ, APictureGoesUpThroughARedirect) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const struct {
        const char* name;
        std::string location;
        std::string url;
        uint8_t code;
    } rows[] = {
        {"a path", JrjMember() + "/app/blog/uploadPic.jsp?filename=/2009/p.png",
         Host(VeyProviderRole::JRJPicture) + "/2009/p.png", 0},
        {"no path", JrjMember() + "/app/blog/uploadPic.jsp?filename=", "", 98},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<TReplayPart> parts = {
            Field("channel", "blog_attach"),
            Field("returnUrl", JrjMember() + "/app/blog/uploadPic.jsp"),
            Field("sizeMax", "1024000"),
            Field("userId", "55"),
            Field("userName", "jane"),
            {"file1", "p.png", "image/png", TinyPng(), true},
            Field("browseRight1", "0"),
            Field("albumId1", "0")};
        for (int n = 2; n <= 6; ++n) {
            parts.push_back({"file" + std::to_string(n), "", "application/octet-stream", "", true});
            parts.push_back(Field("browseRight" + std::to_string(n), "0"));
            parts.push_back(Field("albumId" + std::to_string(n), "0"));
        }
        TReplayExchange up = PostParts("upload", "/upload", parts);
        up.Status = 302;
        up.Location = row.location;
        up.AbsentHeaders = {"Referer"};
        bench_.Expect(Join(SignedIn(), {JrjPage("/app/blog/mypicmange.jspa", "m"),
                                        JrjPage("/app/blog/tomypicadd.jspa", "a"), up}));
        const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        jrj->NewMediaObject(host_, request, result);
        EXPECT_EQ(StatusOf(*jrj).ErrorCode, row.code);
        EXPECT_EQ(Std(result.URL), row.url);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(JRJ, ANewCategoryNameIsEscapedWhole) {
    const std::string classes =
        "<input class=\"text text_noframe\" id=\"classID3\" value=\"默认\">"
        "<input class=\"text text_noframe\" id=\"classID9\" value=\"A&amp;B 股\">";
    TReplayExchange add =
        JrjPage("/app/blog/articleClassInsert.jspa?Title=A%26B+%B9%C9", "操作已完成！");
    add.Headers = {{"Referer", JrjMember() + "/app/blog/myblogclass.jspa"}};
    bench_.Expect(Join(SignOn(), {add, JrjPage("/app/blog/myblogclass.jspa", classes)}));
    const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
    TVeyCBANewCategoryResultRec made;
    jrj->NewCategory(host_, {QStringLiteral("jane"), QString(), QStringLiteral("A&B 股")}, made);
    EXPECT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "9");
    EXPECT_EQ(Std(made.Category.URL), JrjBlog() + "/jane,class9_p_1.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(JRJ, ACancelDuringTheWaitSendsNothingMore) {
    TKibBlogJRJClass* target = nullptr;
    TRecordedSleeper cancelling([&target](int32_t) {
        target->Cancel();
        return false;
    });
    const IPtr<TKibBlogJRJClass> jrj = MakeInterfaced<TKibBlogJRJClass>();
    target = jrj.get();
    bench_.Expect(Join(SignedIn(), {JrjPage("/app/blog/myblogwrite.jspa?source=blog", "form"),
                                    JrjPost("/app/blog/articleDraftDoAdd.jspa", NewFields("0", "0"),
                                            "<p>文章已保存成功</p>")}));
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.Post = Article();
    request.PostStatus = 1;
    TVeyCBANewPostResultRec result;
    jrj->NewPost(host_, request, result);
    EXPECT_EQ(StatusOf(*jrj).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace jrj_test

// DianDian against replays of its pages and AJAX forms.

#include "KibDianDianClass.h"
#include "SiteGroupSupport.h"
#include "VeyDianDianQingWeiBoHosts.h"

#include <QTemporaryDir>

namespace diandian_test {

using namespace providers_test;
using namespace site_group_test;

std::string DdMain() {
    return Host(VeyProviderRole::DianDianMain);
}
const std::string kDdBlog = "http://jane.diandian.com";

const std::string kDdEditor =
    "<script>window.DDformKey = 'fk9';</script><script>ENV.blogUrl = 'jane'; ENV.weibo = "
    "{\"jane\":1,\"bob\":0}; ENV.qqWeibo = {\"bob\":1}; ENV.douban = {\"jane\":0};</script>";
const std::string kDdSync =
    "&syncToWeibo=1&syncToQqWeibo=&syncToDouban=0&syncToQzone=&syncToRenren=&syncToFacebook=&"
    "syncToTwitter=&syncToFlickr=";

class DianDian : public ::testing::Test {
protected:
    TScript SignIn(const std::string& landing = "<p>home</p>") {
        TReplayExchange login = PostForm("main", "/login",
                                         {{"account", "jane"},
                                          {"password", Std(password_)},
                                          {"nextUrl", ""},
                                          {"lcallback", ""},
                                          {"persistent", "1"}},
                                         "");
        login.Status = 302;
        login.Location = DdMain() + "/home";
        login.Headers = {{"Origin", DdMain()}, {"Referer", DdMain() + "/login"}};
        return {login, Get("main", "/home", landing)};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    TReplayExchange Ajax(const std::string& role, const std::string& target,
                         const std::string& referer, const std::string& answer) {
        TReplayExchange e;
        e.Role = role;
        e.Method = "POST";
        e.Target = target;
        e.Body = answer;
        e.Headers = {
            {"Referer", referer}, {"Origin", DdMain()}, {"X-Requested-With", "XMLHttpRequest"}};
        return e;
    }
    std::string Form(const std::string& privacy, const std::string& extra) const {
        return "formKey=fk9&title=%e8%8c%b6%20%22a%22&content=%3cp%3ex%3c%2fp%3e&uri=&tags=a%2cb&"
               "privacy=" +
               privacy + "&setTop=false&creativeCommonsEnable=false&creativeCommonsType=by_nc_nd" +
               extra + kDdSync;
    }
    TVeyCBAPostInfoRec Post(const std::string& link = "") const {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("茶 \"a\"");
        post.Content = QStringLiteral("<p>x</p>");
        post.Keywords = QStringLiteral("a,b");
        post.Link = Q(link);
        return post;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"main", DdMain()}, {"blog", kDdBlog}, {"blogport", kDdBlog + ":8080"}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(kDdBlog);
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(DianDian, EverySignInForTheBlogListIsFreshAndEndsAtHome) {
    const std::string landing =
        "<ul id=\"pop-blog-list\"><li id=\"pop-blog-11\"><a href=\"" + kDdBlog +
        "\"><span class=\"nav-blog-name\">简的茶</span></a></li><li id=\"pop-blog-12\"><a "
        "href=\"http://tea.diandian.com\"><span class=\"nav-blog-name\">茶二</span></a></li>"
        "<li class=\"new\">new</li></ul>";
    bench_.Expect(Join(SignIn(landing), SignIn(landing)));
    for (int round = 0; round < 2; ++round) {
        const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        dd->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*dd).Success) << Std(StatusOf(*dd).ErrorMessage);
        ASSERT_EQ(result.Blogs.size(), 2);
        EXPECT_EQ(Std(result.Blogs[1].BlogId), "12");
        EXPECT_EQ(Std(result.Blogs[1].URL), "http://tea.diandian.com");
        EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的茶");
    }
    EXPECT_EQ(bench_.Verdict(), "");

    const struct {
        const char* answer;
        int code;
        const char* message;
    } refusals[] = {{"{\"result\":\"密码错误\"}", 99, "密码错误"}, {"<p>no</p>", 98, "<p>no</p>"}};
    for (const auto& row : refusals) {
        password_ = FreshPassword();
        host_.Password = password_;
        TScript script = SignIn();
        script[0].Location = DdMain() + "/login?error=1";
        script[1] = Get("main", "/login?error=1", row.answer);
        bench_.Expect(script);
        const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        dd->GetUsersBlogs(host_, result);
        EXPECT_EQ(StatusOf(*dd).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*dd).ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(DianDian, ListsReadTheDraftsOnlyWhenTheBlogPageHasTooFew) {
    const std::string page =
        "<div class=\"feed  feed-text user-repeat\"><div id=\"feed-31\"><a href=\"" + kDdBlog +
        "/post/2012-03-04/31\" title=\"茶 - 05:06\">a</a></div></div>"
        "<div class=\"feed  feed-text user-repeat\"><div id=\"feed-32\"><a href=\"/x\">x</a><a "
        "href=\"" +
        kDdBlog + "/post/2012-03-05/32\" title=\"茶, 06:07\">b</a></div></div>";
    const std::string drafts =
        "<div class=\"feed feed-text first-feed\"><div id=\"feed-41\"><a "
        "href=\"" +
        DdMain() + "/draft/edit/41?blogId=11\">d</a></div></div>";
    bench_.Expect(Join(SignedIn(), {Get("blog", "/", page), Get("blog", "/", page),
                                    Get("main", "/draft/jane/", drafts)}));
    for (const int count : {1, 2}) {
        const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
        TVeyCBAGetRecentPostsInfoRec request;
        request.Count = count;
        TVeyCBAGetRecentPostsResultRec result;
        dd->GetRecentPosts(host_, request, result);
        ASSERT_TRUE(StatusOf(*dd).Success) << Std(StatusOf(*dd).ErrorMessage);
        ASSERT_EQ(result.Posts.size(), count);
        EXPECT_EQ(
            Std(QDateTimeFromDateTime(result.Posts[0].DateCreated).toString("yyyy-MM-dd hh:mm")),
            "2012-03-04 05:06");
        if (count == 2) {
            EXPECT_EQ(Std(result.Posts[1].Link), kDdBlog + "/post/2012-03-05/32");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(DianDian, APostIsReadBackFromTheEditorsScriptUnescaped) {
    const std::string page =
        "<script>var editPostData = {\"createTime\":1330837560000,\"privacy\":2,\"tags\":[\"a\","
        "\"b\"],\"contents\":[{\"title\":\"\\\"t\\\" \\u8336\",\"text\":\"<p>a<\\/p>\\nb\"}]};"
        "editPostData.authorDomain = 'x';</script>";
    bench_.Expect(Join(SignedIn(), {Get("main", "/edit/31", page),
                                    Get("main", "/draft/edit/41?blogId=11", page)}));
    const struct {
        const char* id;
        std::string link;
        uint8_t state;
        uint8_t read;
    } rows[] = {{"31", kDdBlog + "/post/2012-03-04/x", 0, 2},
                {"41", DdMain() + "/draft/edit/41?blogId=11", 1, 1}};
    for (const auto& row : rows) {
        const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
        TVeyCBAGetPostInfoRec request;
        request.PostId = Q(row.id);
        request.Permalink = Q(row.link);
        request.PostStatus = row.state;
        TVeyCBAGetPostResultRec result;
        dd->GetPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*dd).Success) << Std(StatusOf(*dd).ErrorMessage);
        EXPECT_EQ(Std(result.Post.Title), "\"t\" 茶");
        EXPECT_EQ(Std(result.Post.Content), "<p>a</p>\nb");
        EXPECT_EQ(Std(result.Post.Keywords), "a,b");
        EXPECT_EQ(result.Post.PostStatus, row.read);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(DianDian, NewPostsGoAsTheFormAndAreFoundOnHomeOrInTheDrafts) {
    TReplayExchange published = Ajax("blog", "/new/text", kDdBlog + "/new/text",
                                     "{\"msg\":\"发布成功\",\"publisherAfterTipsPortlet\":\"31\"}");
    const std::string home =
        "<div id=\"31\"><div class=\"link-to-post-inner\"><a href=\"" + kDdBlog +
        "/post/2012-03-04/31\"><span title=\"茶 - 05:06\"></span></div></div><div "
        "class=\"pop-content clearfix\">";
    TReplayExchange draft = Ajax("main", "/draft/create", kDdBlog + "/new/text", "发布成功");
    bench_.Expect(Join(
        SignedIn(),
        {Get("blog", "/new/text", kDdEditor), published, Get("main", "/home", home),
         Get("blog", "/new/text", kDdEditor), draft,
         Get("main", "/draft/jane", "<div class=\"feed feed-text first-feed\" id=\"feed-41\">")}));
    const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("11");
    request.Post = Post();
    TVeyCBANewPostResultRec result;
    dd->NewPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*dd).Success) << Std(StatusOf(*dd).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "31");
    EXPECT_EQ(Std(result.Permalink), kDdBlog + "/post/2012-03-04/31");
    EXPECT_EQ(Std(QDateTimeFromDateTime(result.DatePublished).toString("yyyy-MM-dd hh:mm")),
              "2012-03-04 05:06");
    std::vector<TReplayRequest> seen = bench_.Requests();
    EXPECT_EQ(seen[3].Body, Form("0", ""));

    const IPtr<TKibDianDianClass> drafter = MakeInterfaced<TKibDianDianClass>();
    request.PostStatus = 1;
    TVeyCBANewPostResultRec saved;
    drafter->NewPost(host_, request, saved);
    ASSERT_TRUE(StatusOf(*drafter).Success) << Std(StatusOf(*drafter).ErrorMessage);
    EXPECT_EQ(Std(saved.PostId), "41");
    EXPECT_EQ(Std(saved.Permalink), DdMain() + "/draft/edit/41?blogId=11");
    seen = bench_.Requests();
    EXPECT_EQ(seen[6].Body, Form("0", "&type=text&blogUrl=jane"));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(DianDian, EditsTakeTheirPathAndAPublishedPostNeverBecomesADraft) {
    const std::string draftLink = DdMain() + "/draft/edit/41?blogId=11";
    const std::string edit = DdMain() + "/edit/";
    const std::string home =
        "<div class=\"feed  feed-text\" id=\"feed-51\"><div "
        "class=\"link-to-post-inner\"><a href=\"" +
        kDdBlog + "/post/2012-03-06/51\"><i title=\"茶 - 07:08\"></i></div>";
    bench_.Expect(Join(SignedIn(), {Get("main", "/draft/edit/41?blogId=11", kDdEditor),
                                    Ajax("main", "/draft/edit", edit + "41", "修改成功"),
                                    Get("main", "/draft/edit/41?blogId=11", kDdEditor),
                                    Ajax("main", "/draft/publish", edit + "41", "发布草稿成功"),
                                    Get("main", "/home", home), Get("blog", "/new/text", kDdEditor),
                                    Ajax("main", "/edit/31", edit + "31", "修改成功")}));
    const struct {
        const char* id;
        std::string link;
        uint8_t state;
        std::string extra;
        const char* postId;
    } rows[] = {
        {"41", draftLink, 1, "&type=text&draftId=41&newBlogUrl=jane&blogUrl=jane", "41"},
        {"41", draftLink, 0, "&type=text&direct=false&draftId=41&newBlogUrl=jane", "51"},
        {"31", kDdBlog + "/post/2012-03-04/x", 0, "&feed_id=31&post_type=text&blogUrl=jane", "31"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extra);
        const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = QStringLiteral("11");
        request.PostId = Q(row.id);
        request.Post = Post(row.link);
        request.PostStatus = row.state;
        TVeyCBAEditPostResultRec result;
        dd->EditPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*dd).Success) << Std(StatusOf(*dd).ErrorMessage);
        EXPECT_TRUE(result.Done);
        EXPECT_EQ(Std(result.PostId), row.postId);
        std::string body;
        for (const TReplayRequest& r : bench_.Requests())
            if (r.Method == "POST")
                body = r.Body;
        EXPECT_EQ(body, Form("0", row.extra));
    }
    EXPECT_EQ(bench_.Verdict(), "");

    const size_t before = bench_.Requests().size();
    const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("31");
    request.Post = Post(kDdBlog + "/post/2012-03-04/x");
    request.PostStatus = 1;
    TVeyCBAEditPostResultRec result;
    dd->EditPost(host_, request, result);
    EXPECT_EQ(StatusOf(*dd).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*dd).ErrorMessage), "点点博客不支持编辑文章为草稿");
    EXPECT_EQ(bench_.Requests().size(), before);
}

TEST_F(DianDian, DeletesAreConfirmedAndPicturesGoByToken) {
    bench_.Expect(Join(
        SignedIn(),
        {Get("blog", "/", kDdEditor), Ajax("main", "/delete", kDdBlog, "删除成功"),
         Get("main", "/draft/jane", kDdEditor),
         Ajax("main", "/draft/delete", DdMain() + "/draft/jane", "{\"result\":\"没有权限\"}")}));
    const struct {
        const char* id;
        std::string link;
        bool done;
        const char* body;
    } rows[] = {{"31", kDdBlog + "/post/2012-03-04/x", true, "formKey=fk9&feed_id=31"},
                {"41", DdMain() + "/draft/edit/41?blogId=11", false, "formKey=fk9&draftId=41"}};
    for (const auto& row : rows) {
        const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
        TVeyCBADeletePostInfoRec request;
        request.PostId = Q(row.id);
        request.ExtraText = Q(row.link);
        EXPECT_EQ(dd->DeletePost(host_, request), row.done);
        EXPECT_EQ(StatusOf(*dd).ErrorCode, row.done ? 0 : 99);
        EXPECT_EQ(bench_.Requests().back().Body, row.body);
    }
    EXPECT_EQ(bench_.Verdict(), "");

    // Without the blog's address the post's own names it, port and all.
    bench_.Expect(
        {Get("blogport", "/", kDdEditor), Ajax("main", "/delete", kDdBlog + ":8080", "删除成功")});
    {
        TVeyCBACustomHostInfoRec bare = host_;
        bare.BlogURL.clear();
        const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("33");
        request.ExtraText = Q(kDdBlog + ":8080/post/2012-03-04/x");
        EXPECT_TRUE(dd->DeletePost(bare, request)) << Std(StatusOf(*dd).ErrorMessage);
        EXPECT_EQ(bench_.Requests().back().Body, "formKey=fk9&feed_id=33");
        EXPECT_EQ(bench_.Verdict(), "");
    }

    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    TReplayExchange token = Ajax("main", "/image/token", kDdBlog + "/new/text", "tok7");
    TReplayExchange upload =
        PostParts("main", "/upload?imgsize=b57&callback=ENV.__frameuploadcallback__%5B%2283%22%5D",
                  {Field("tt", "tok7"), {"formdata", "p.png", "image/png", TinyPng(), true}},
                  "{\"url\":\"http://m.libdd.com/p.png\",\"id\":\"77\"}");
    upload.Headers = {{"Origin", DdMain()}};
    upload.AbsentHeaders = {"X-Requested-With"};
    bench_.Expect({Get("blog", "/new/text", kDdEditor), token, upload});
    const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    dd->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*dd).Success) << Std(StatusOf(*dd).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://m.libdd.com/p.png?77");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(DianDianText, PicturesDatesAndBlogNames) {
    const struct {
        const char* from;
        const char* to;
    } pictures[] = {
        {"a<img class=\"x\" src=\"p.jpg?123\" width=\"5\">b",
         "a<img src=\"p.jpg?123\" id=\"123\" />b"},
        {"<img src=\"p.jpg\">", "<img src=\"p.jpg\">"},
        {"<IMG src=\"p.jpg?1\">", "<IMG src=\"p.jpg?1\">"},
        {"x<img src=\"p.jpg?1\"", "x<img src=\"p.jpg?1\""},
    };
    for (const auto& row : pictures)
        EXPECT_EQ(Std(TKibDianDianClass::RewriteImages(QString::fromUtf8(row.from))), row.to);
    TFixedEnvironment clock;
    const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
    EXPECT_EQ(Std(QDateTimeFromDateTime(dd->ParseFeedDate("2012-03-04 05:06"))
                      .toString("yyyy-MM-dd hh:mm:ss")),
              "2012-03-04 05:06:00");
    EXPECT_EQ(
        Std(QDateTimeFromDateTime(dd->ParseFeedDate("2012-3-04 05:06")).toString("yyyy-MM-dd")),
        "2026-05-04");
    EXPECT_EQ(Std(dd->ExtractBlogUrlName(QStringLiteral("http://tea.diandian.com"))), "tea");
    EXPECT_EQ(Std(dd->ExtractBlogUrlName(Q(DdMain() + "/dianlog/mine"))), "mine");
}

}  // namespace diandian_test

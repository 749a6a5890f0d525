// StockStar against replays of its view-state forms and script methods.

#include "KibStockStarClass.h"
#include "SiteGroupSupport.h"
#include "VeyMySpaceStockStarBanDaoHosts.h"

#include <QTemporaryDir>

#include <thread>

namespace stockstar_test {

using namespace providers_test;
using namespace site_group_test;

std::string SsBlog() {
    return Host(VeyProviderRole::StockStarBlog);
}

const std::string kSsState =
    "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" "
    "value=\"/wE+Pw==\" /><input type=\"hidden\" "
    "name=\"__EVENTVALIDATION\" id=\"__EVENTVALIDATION\" value=\"ev/1+\" />";
// The user name 简 as the site's address takes it: GBK, percent-encoded.
const std::string kSsUser = "?UserName=%BC%F2&a=0.5";

// A script-method call with its answer.
TReplayExchange SsMethod(const std::string& method, const std::string& referer,
                         const std::string& answer, bool deletion = false) {
    TReplayExchange e;
    e.Role = "blog";
    e.Method = "POST";
    e.Target = std::string("/ajaxpro/StockStar.Comm.Blog.Web.ajaxMethod,App_Code.") +
               (deletion ? "edqvz8dq" : "lk8jncga") + ".ashx" + kSsUser;
    e.Headers = {{"x-ajaxpro-method", method},
                 {"Content-Type", "text/plain; charset=utf-8"},
                 {"Referer", SsBlog() + referer}};
    e.Body = answer;
    e.ContentType = "text/plain";
    return e;
}

// One record of a list answer: id, title, summary, category, a skipped
// value, date, a skipped number, the status and one more.
std::string SsRecord(int id, const std::string& title, const std::string& status = "0",
                     const std::string& category = "11") {
    return "[" + std::to_string(id) + ",\"" + title + "\",\"s\",\"" + category +
           "\",\"x\",\"2012-03-04 05:06:07\",5," + status + ",0]";
}

std::string SsList(int from, int count, const std::string& status = "0") {
    std::string records;
    for (int i = 0; i < count; ++i)
        records += (i ? "," : "") + SsRecord(from + i, "t" + std::to_string(from + i), status);
    return "[[[\"id\",\"title\"]],[" + records + "]];/*";
}

class StockStar : public ::testing::Test {
protected:
    TScript SignIn(const std::string& answer = "", const std::string& landing = "<a>我的博客</a>") {
        TReplayExchange login = PostForm("member", "/login/log_in.aspx",
                                         {{"__VIEWSTATE", "/wE+Pw=="},
                                          {"__EVENTVALIDATION", "ev/1+"},
                                          {"txtUserName", Gbk("简")},
                                          {"txtPassword", Std(password_)},
                                          {"checkSaveLoginId", "on"},
                                          {"checkSavePW", "on"},
                                          {"btnLogin.x", "43"},
                                          {"btnLogin.y", "12"}},
                                         answer);
        login.Headers = {
            {"Referer", Host(VeyProviderRole::StockStarMember) + "/login/log_in.aspx"}};
        TScript script{Get("member", "/login/log_in.aspx", kSsState), login};
        if (answer.empty()) {
            script[1].Status = 302;
            script[1].Location = SsBlog() + "/edit/";
            script.push_back(Get("blog", "/edit/", landing));
        }
        return script;
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibStockStarClass> NewStockStar() { return MakeInterfaced<TKibStockStarClass>(); }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"member", Host(VeyProviderRole::StockStarMember)}, {"blog", SsBlog()}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_, QStringLiteral("简"));
        host.BlogURL = Q(SsBlog() + "/jian");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(StockStar, SignInSendsTheNameInGbkAndTheStateFromUtf8ThenACachedOneSendsNothing) {
    bench_.Expect(Join(SignIn(), {Get("blog", "/blog/jump.aspx?via=",
                                      "<a onclick=\"setAddFavorite('" + SsBlog() +
                                          "/jian','简的博客 - 证券之星博客')\">收藏</a>"
                                          "<script>var blog = {userid : '321'};</script>")}));
    const IPtr<TKibStockStarClass> ss = NewStockStar();
    TVeyCBAGetUsersBlogsResultRec result;
    ss->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*ss).Success) << Std(StatusOf(*ss).ErrorMessage);
    EXPECT_EQ(Std(result.Text1), "简");
    EXPECT_EQ(Std(result.Text2), Host(VeyProviderRole::StockStarPortal) + "/favicon.ico");
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "321");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的博客");
    EXPECT_EQ(Std(result.Blogs[0].URL), SsBlog() + "/jian");
    EXPECT_EQ(bench_.Requests()[1].Body.rfind("__VIEWSTATE=%2fwE%2bPw%3d%3d&__EVENTVALIDATION="
                                              "ev%2f1%2b&txtUserName=%bc%f2&txtPassword=+pw%26",
                                              0),
              0u)
        << bench_.Requests()[1].Body;
    EXPECT_EQ(bench_.Verdict(), "");

    bench_.Expect(SsMethod("GetBlogArticleClassList", "/edit/blog/category/",
                           "[[[\"id\",\"name\"]],[[11,\"随笔\"],[12,\"茶 \\\"绿\\\"\"]]];/*"));
    const IPtr<TKibStockStarClass> cached = NewStockStar();
    TVeyCBAGetCategoriesResultRec categories;
    cached->GetCategories(host_, {QStringLiteral("321"), QString()}, categories);
    ASSERT_TRUE(StatusOf(*cached).Success) << Std(StatusOf(*cached).ErrorMessage);
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(Std(categories.Categories[0].CategoryId), "11");
    EXPECT_EQ(Std(categories.Categories[0].Name), "随笔");
    EXPECT_EQ(Std(categories.Text), SsBlog() + "/jian");
    EXPECT_EQ(bench_.Requests().back().Body, "{\"_blogid\":\"321\"}");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(StockStar, ARefusedSignInSaysWhy) {
    const struct {
        const char* name;
        const char* answer;
        const char* landing;
        const char* message;
    } rows[] = {
        {"wrong password: the site's words alone", "<script>alert('密码错误！请重试')</script>", "",
         "密码错误！"},
        {"no redirect: the answer", "<p>稍后再试</p>", "", "<p>稍后再试</p>"},
        {"a landing without the blog: the page", "", "<p>首页</p>", "<p>首页</p>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshPassword();
        host_.Password = password_;
        bench_.Expect(*row.landing ? SignIn("", row.landing) : SignIn(row.answer));
        const IPtr<TKibStockStarClass> ss = NewStockStar();
        TVeyCBAGetCategoriesResultRec result;
        ss->GetCategories(host_, {}, result);
        EXPECT_EQ(StatusOf(*ss).ErrorCode, 98);
        EXPECT_EQ(Std(StatusOf(*ss).ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(StockStar, FullPagesOfFifteenReadOnAndTheDraftsFillTheRest) {
    const std::string published =
        "{\"_blogid\":\"321\",\"_deleteds\":[0,9,3],\"index\":%d,\"count\":15}";
    const auto body = [](const std::string& form, int page) {
        std::string b = form;
        b.replace(b.find("%d"), 2, std::to_string(page));
        return b;
    };
    bench_.Expect(
        Join(SignedIn(), {Get("blog", "/edit/blog/", ""),
                          SsMethod("GetArticlesByManage", "/edit/blog/", SsList(1, 15, "3")),
                          SsMethod("GetArticlesByManage", "/edit/blog/", SsList(16, 14)),
                          Get("blog", "/edit/blog/draft/", ""),
                          SsMethod("GetArticlesByManage", "/edit/blog/draft/", SsList(40, 2))}));
    const IPtr<TKibStockStarClass> ss = NewStockStar();
    TVeyCBAGetRecentPostsResultRec result;
    ss->GetRecentPosts(host_, {QStringLiteral("321"), 30}, result);
    ASSERT_TRUE(StatusOf(*ss).Success) << Std(StatusOf(*ss).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 30);
    EXPECT_EQ(Std(result.Posts[0].Title), "t1");
    EXPECT_EQ(Std(result.Posts[0].Link), SsBlog() + "/jian/1.html");
    EXPECT_EQ(Std(result.Posts[0].FirstCategoryId), "11");
    EXPECT_EQ(result.Posts[0].PostStatus, 2);
    EXPECT_EQ(result.Posts[15].PostStatus, 0);
    EXPECT_EQ(
        Std(QDateTimeFromDateTime(result.Posts[15].DateCreated).toString("yyyy-MM-dd hh:mm:ss")),
        "2012-03-04 05:06:07");
    EXPECT_EQ(Std(result.Posts[29].PostId), "40");
    EXPECT_EQ(result.Posts[29].PostStatus, 1);
    const std::vector<TReplayRequest> sent = bench_.Requests();
    EXPECT_EQ(sent[sent.size() - 3].Body, body(published, 2));
    EXPECT_EQ(sent.back().Body,
              "{\"_blogid\":\"321\",\"_deleteds\":[\"1\"],\"index\":1,\"count\":15}");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(StockStar, APostIsReadBackAndItsPrivacyGoesOutAgainOnEdit) {
    bench_.Expect(Join(
        SignedIn(),
        {Get("blog", "/edit/blog/post/?id=55",
             "<input name=\"tbxTitle\" value=\"标题\"><select name=\"category\">"
             "<option value=\"11\">随笔</option><option selected value=\"-1\">无</option></select>"
             "<input value=\"&lt;p&gt;正文&lt;/p&gt;\" name=\"fckContent\">"
             "<input name=\"tbxTag\" value=\" a b \"><input name=\"cbxIsPrivate\" checked>"
             "<input type=\"checkbox\" name=\"cbxIsComment\" checked=\"checked\">")}));
    const IPtr<TKibStockStarClass> ss = NewStockStar();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("55");
    TVeyCBAGetPostResultRec read;
    ss->GetPost(host_, request, read);
    ASSERT_TRUE(StatusOf(*ss).Success) << Std(StatusOf(*ss).ErrorMessage);
    EXPECT_EQ(Std(read.Post.Title), "标题");
    EXPECT_EQ(Std(read.Post.Content), "<p>正文</p>");
    EXPECT_EQ(Std(read.Post.FirstCategoryId), "");
    EXPECT_EQ(Std(read.Post.FirstCategory), "");
    EXPECT_EQ(Std(read.Post.Keywords), "a,b");
    EXPECT_EQ(read.Post.AllowComments, 2);
    EXPECT_EQ(Std(read.Post.ExtraText), "1=&cbxIsPrivate=on");
    EXPECT_EQ(bench_.Verdict(), "");

    // The button by state; a private post read back stays private.
    const struct {
        const char* name;
        uint8_t state;
        QString extra;
        const char* tail;
    } rows[] = {
        {"published, read back private", 0, read.Post.ExtraText,
         "&rblSys=0&cbxIsPrivate=on&cbxIsComment=on&Button1=%D0%B4%BA%C3%C1%CB"},
        {"a draft", 1, QString(),
         "&rblSys=0&cbxIsComment=on&Button4=%B1%A3%B4%E6%B5%BD%B2%DD%B8%E5"},
        {"private", 2, QString(),
         "&rblSys=0&cbxIsPrivate=on&cbxIsComment=on&Button1=%D0%B4%BA%C3%C1%CB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange edit;
        edit.Role = "blog";
        edit.Method = "POST";
        edit.Target = "/edit/blog/post/editDefault.aspx?id=55";
        edit.Status = 302;
        edit.Location = SsBlog() + "/edit/blog/";
        edit.Headers = {{"Referer", SsBlog() + "/edit/blog/post/?id=55"}};
        bench_.Expect({Get("blog", "/edit/blog/post/?id=55", kSsState), edit});
        const IPtr<TKibStockStarClass> editor = NewStockStar();
        TVeyCBAEditPostInfoRec change;
        change.BlogId = QStringLiteral("321");
        change.PostId = QStringLiteral("55");
        change.PostStatus = row.state;
        change.Post = read.Post;
        change.Post.Link = Q(SsBlog() + "/jian/55.html");
        change.Post.ExtraText = row.extra;
        TVeyCBAEditPostResultRec result;
        editor->EditPost(host_, change, result);
        ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
        EXPECT_TRUE(result.Done);
        EXPECT_EQ(Std(result.PostId), "55");
        EXPECT_EQ(Std(result.Permalink), SsBlog() + "/jian/55.html");
        const std::string sent = bench_.Requests().back().Body;
        EXPECT_EQ(sent.rfind("_hidden_cat=-1&__VIEWSTATE=%2fwE%2bPw%3d%3d&tbxTitle=%b1%ea%cc%e2&"
                             "category=-1&fckContent=%3cp%3e%d5%fd%ce%c4%3c%2fp%3e&tbxTag=a+b",
                             0),
                  0u)
            << sent;
        EXPECT_EQ(sent.substr(sent.find("&rblSys")), row.tail);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(StockStar, ANewPostFindsItsIdByTheEscapedTitleOrSaysItIsUnknown) {
    const std::string title = "a & b <c>";
    const std::string list = "[[[\"id\",\"title\"]],[" + SsRecord(90, "a &amp; b") + "," +
                             SsRecord(91, "a &amp; b &lt;c&gt;") + "]];/*";
    TReplayExchange accepted;
    accepted.Role = "blog";
    accepted.Method = "POST";
    accepted.Target = "/edit/blog/write/editDefault.aspx";
    accepted.Status = 302;
    accepted.Location = SsBlog() + "/edit/blog/";
    TReplayExchange refused = accepted;
    refused.Status = 200;
    refused.Location.clear();
    refused.Body = "<script>alert('请在60秒后再发布！')</script>";
    const struct {
        const char* name;
        uint8_t state;
        TScript script;
        int code;
        const char* message;
        const char* postId;
        const char* button;
    } rows[] = {
        {"found",
         0,
         {Get("blog", "/edit/blog/write/", kSsState), accepted, Get("blog", "/edit/blog/", ""),
          SsMethod("GetArticlesByManage", "/edit/blog/", list)},
         0,
         "",
         "91",
         "&Button1=%D0%B4%BA%C3%C1%CB"},
        {"a draft not listed: done without its id",
         1,
         {Get("blog", "/edit/blog/write/", kSsState), accepted,
          Get("blog", "/edit/blog/draft/", ""),
          SsMethod("GetArticlesByManage", "/edit/blog/draft/", SsList(1, 2))},
         0,
         "",
         "",
         "&Button4=%C3%BB%D0%B4%CD%EA%A3%AC%CF%C8%B4%E6%B2%DD%B8%E5"},
        {"too soon",
         0,
         {Get("blog", "/edit/blog/write/", kSsState), refused},
         98,
         "请在60秒后再发布。",
         "",
         "&Button1=%D0%B4%BA%C3%C1%CB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = bench_.Requests().size();
        bench_.Expect(Join(SignedIn(), row.script));
        const IPtr<TKibStockStarClass> ss = NewStockStar();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("321");
        request.PostStatus = row.state;
        request.Post.Title = Q(title);
        request.Post.Content = QStringLiteral("x");
        request.Post.Keywords = QStringLiteral("a,b");
        TVeyCBANewPostResultRec result;
        ss->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*ss);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        if (row.code != 0) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        EXPECT_EQ(Std(result.PostId), row.postId);
        if (*row.postId) {
            EXPECT_EQ(Std(result.Permalink), SsBlog() + "/jian/" + row.postId + ".html");
        } else if (row.code == 0) {
            EXPECT_TRUE(status.Success);
            EXPECT_NE(Std(status.ErrorMessage).find("id is unknown"), std::string::npos);
        }
        const std::vector<TReplayRequest> all = bench_.Requests();
        for (size_t i = before; i < all.size(); ++i) {
            const TReplayRequest& sent = all[i];
            if (sent.Target == "/edit/blog/write/editDefault.aspx") {
                EXPECT_EQ(sent.Body.substr(sent.Body.find("&tbxTitle")),
                          std::string("&tbxTitle=a+%26+b+%3cc%3e&category=-1&fckContent=x&tbxTag=a+"
                                      "b&rblSys=0") +
                              row.button);
            }
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(StockStar, CategoriesAreMadeEscapedAndDeletesNeedTheExactAnswer) {
    bench_.Expect(Join(
        SignIn(), {SsMethod("AddBlogArticleClass", "/edit/blog/category/", "[33,\"茶 绿\"];/*")}));
    const IPtr<TKibStockStarClass> ss = NewStockStar();
    TVeyCBANewCategoryResultRec made;
    ss->NewCategory(host_, {QStringLiteral("321"), QString(), QStringLiteral("茶 绿")}, made);
    ASSERT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "33");
    bench_.Expect(Join(
        SignIn(), {SsMethod("AddBlogArticleClass", "/edit/blog/category/", "[0,\"error\"];/*")}));
    TVeyCBANewCategoryResultRec refused;
    NewStockStar()->NewCategory(host_, {QString(), QString(), QStringLiteral("say \"hi\"")},
                                refused);
    EXPECT_EQ(refused.Status.ErrorCode, 98);
    EXPECT_EQ(bench_.Requests().back().Body, "{\"content\":\"say \\\"hi\\\"\"}");
    EXPECT_EQ(bench_.Verdict(), "");
    fresh_ = false;

    for (const char* answer : {"0;/*", "0;/*\n", "1;/*"}) {
        SCOPED_TRACE(answer);
        const bool done = std::string(answer) == "0;/*";
        bench_.Expect(SsMethod("DelSingleArticle", "/edit/blog/", answer, true));
        const IPtr<TKibStockStarClass> del = NewStockStar();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("55");
        EXPECT_EQ(del->DeletePost(host_, request), done);
        EXPECT_EQ(StatusOf(*del).ErrorCode, done ? 0 : 98);
        EXPECT_EQ(bench_.Requests().back().Body, "{\"articleids\":[\"55\"],\"tag\":\"cycle\"}");
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(StockStar, APictureGoesToTheEditorsUploader) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    TReplayExchange up =
        PostParts("blog", "/FCKeditor/editor/filemanager/upload/aspx/upload.aspx?Type=Image",
                  {{"NewFile", "p.png", "image/png", TinyPng(), true}},
                  "<script>window.parent.OnUploadCompleted(0,'" + SsBlog() +
                      "/upload/p1.png','p1.png','');</script>");
    up.Headers = {{"Referer", SsBlog() + "/FCKeditor/editor/dialog/fck_image.aspx"}};
    bench_.Expect(Join(SignedIn(), {up}));
    const IPtr<TKibStockStarClass> ss = NewStockStar();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    ss->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*ss).Success) << Std(StatusOf(*ss).ErrorMessage);
    EXPECT_EQ(Std(result.URL), SsBlog() + "/upload/p1.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(StockStar, ACancelWhileTheListIsHeldEndsWith4) {
    TReplayExchange held = SsMethod("GetArticlesByManage", "/edit/blog/", SsList(1, 15));
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {Get("blog", "/edit/blog/", ""), held}));
    const IPtr<TKibStockStarClass> ss = NewStockStar();
    const size_t until = bench_.Used() + 5;
    std::thread canceller([this, &ss, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ss->Cancel();
    });
    TVeyCBAGetRecentPostsResultRec result;
    ss->GetRecentPosts(host_, {QStringLiteral("321"), 30}, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*ss).ErrorCode, 4);
    EXPECT_TRUE(result.Posts.isEmpty());
}

}  // namespace stockstar_test

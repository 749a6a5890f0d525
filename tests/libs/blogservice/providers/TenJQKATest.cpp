// 10JQKA against replays of its passport, management pages and post host, in GBK.

#include "Kib10JQKAClass.h"
#include "SiteGroupSupport.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"

#include <QTemporaryDir>
#include <QUrl>

#include <thread>

namespace tenjqka_test {

using namespace providers_test;
using namespace site_group_test;

std::string JqkBlog() {
    return Host(VeyProviderRole::TenJQKABlog);
}

TReplayExchange JqkPage(const std::string& target, const std::string& body) {
    TReplayExchange e = Get("blog", target, body);
    e.Charset = "GBK";
    return e;
}

// A text form-encoded from its GBK bytes, as the site's forms are.
std::string JqkForm(const std::string& utf8) {
    std::string out;
    for (const char c : Gbk(utf8)) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("!$'()*-.@_").find(c) != std::string::npos) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", unsigned(byte));
            out += hex;
        }
    }
    return out;
}

// A management list page: rows of id, title, date cell and shown cell.
std::string JqkList(const std::vector<std::array<std::string, 4>>& rows, int pages = 0) {
    std::string page = "<table>";
    for (const auto& [id, title, date, shown] : rows)
        page += "<tr><td align=\"left\"><a href=\"/posts/" + id + ".shtml\" title=\"" + title +
                "\">" + title + "</a></td><td align=\"center\">" + date +
                "</td><td align=\"center\">" + shown + "</td></tr>";
    page += "</table>";
    if (pages > 0) {
        page += "<div class=\"page mt10 mb10\">";
        for (int p = 2; p <= pages; ++p)
            page += "<a href=\"index.php?page=" + std::to_string(p) + "\">" + std::to_string(p) +
                    "</a>";
        page += "<a href=\"index.php?page=2\">下一页</a></div><div>end</div>";
    }
    return page;
}

class TenJQKA : public ::testing::Test {
protected:
    TScript SignIn(const std::string& landing = "<h2>博客管理</h2>") {
        TReplayExchange login = PostForm("passport", "/login",
                                         {{"act", "login_submit"},
                                          {"redir", JqkBlog() + "/"},
                                          {"uname", "jane"},
                                          {"passwd", Std(password_)},
                                          {"submit", Gbk("登　录")}});
        login.Status = 302;
        login.Location = JqkBlog() + "/zmanage/index.php";
        login.Headers = {{"Referer", Host(VeyProviderRole::TenJQKAPassport) + "/login"}};
        return {login, JqkPage("/zmanage/index.php", landing)};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKib10JQKAClass> NewJqk() { return MakeInterfaced<TKib10JQKAClass>(); }
    std::vector<std::string> Bodies(size_t from, const std::string& role) const {
        std::vector<std::string> bodies;
        const std::vector<TReplayRequest> seen = bench_.Requests();
        for (size_t i = from; i < seen.size(); ++i)
            if (seen[i].Role == role && seen[i].Method == "POST")
                bodies.push_back(seen[i].Body);
        return bodies;
    }
    TReplayExchange PostAnswer(const std::string& answer) const {
        TReplayExchange e = Get("post", "/", answer);
        e.Method = "POST";
        e.Charset = "GBK";
        e.Headers = {{"Referer", JqkBlog() + "/zmanage/index.php?op=add"}};
        return e;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"portal", Host(VeyProviderRole::TenJQKAPortal)},
                        {"passport", Host(VeyProviderRole::TenJQKAPassport)},
                        {"blog", JqkBlog()},
                        {"post", Host(VeyProviderRole::TenJQKAPost)},
                        {"home", "http://home.10jqka.test"}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = QStringLiteral("http://home.10jqka.test/jane");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(TenJQKA, SignInFindsTheBlogThenAListStartsWithTheSitesOwnCategory) {
    bench_.Expect(
        Join(SignIn(), {JqkPage("/zmy_blog/",
                                "<div id=\"header\"><h1>简的日志<em>x</em></h1><a "
                                "href=\"http://home.10jqka.test/jane\">首页</a></div><script>var "
                                "user_id = '271';</script>")}));
    const IPtr<TKib10JQKAClass> jqk = NewJqk();
    TVeyCBAGetUsersBlogsResultRec result;
    jqk->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*jqk).Success) << Std(StatusOf(*jqk).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "271");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的日志");
    EXPECT_EQ(Std(result.Blogs[0].URL), "http://home.10jqka.test/jane");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 22);
    EXPECT_EQ(Std(result.Text2), Host(VeyProviderRole::TenJQKAPortal) + "/favicon.ico");
    EXPECT_EQ(bench_.Verdict(), "");
    fresh_ = false;

    // Cached: no log-in; an empty page still lists "股市日志".
    for (const std::string& page :
         {std::string("<p>无</p>"),
          std::string(
              "<input id=\"pcate_input\" value=\"新\"><input id=\"cate_12\" value=\"茶\">")}) {
        bench_.Expect(JqkPage("/zmanage/pcate.php?", page));
        TVeyCBAGetCategoriesResultRec categories;
        NewJqk()->GetCategories(host_, {}, categories);
        ASSERT_GE(categories.Categories.size(), 1);
        EXPECT_EQ(Std(categories.Categories[0].Name), "股市日志");
        EXPECT_EQ(Std(categories.Categories[0].CategoryId), "-1");
        if (categories.Categories.size() > 1) {
            ASSERT_EQ(categories.Categories.size(), 2);
            EXPECT_EQ(Std(categories.Categories[1].CategoryId), "12");
            EXPECT_EQ(Std(categories.Categories[1].Name), "茶");
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }

    // NewCategory signs in again; the answer carries the new id.
    TReplayExchange add = PostForm("blog", "/zmanage/ajaxPcate.php",
                                   {{"op", "add"}, {"cate", "茶 & 酒"}}, "13##HEXIN##茶 & 酒");
    add.Headers = {{"Referer", JqkBlog() + "/zmanage/pcate.php?"}, {"Accept", "*/*"}};
    bench_.Expect(Join(SignIn(), {add}));
    TVeyCBANewCategoryResultRec made;
    NewJqk()->NewCategory(host_, {QString(), QString(), QStringLiteral("茶 & 酒")}, made);
    ASSERT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "13");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TenJQKA, ARefusedSignInStopsWithTheAnswer) {
    const struct {
        const char* name;
        bool redirected;
        const char* answer;
        int code;
    } rows[] = {{"no redirect, password", false, "密码错误", 109},
                {"no redirect", false, "<p>请登录</p>", 98},
                {"no management page", true, "<p>请登录</p>", 98}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TScript script = SignIn(row.answer);
        if (!row.redirected) {
            script.resize(1);
            script[0].Status = 200;
            script[0].Location.clear();
            script[0].Body = row.answer;
            script[0].Charset = "GBK";
        }
        bench_.Expect(script);
        const IPtr<TKib10JQKAClass> jqk = NewJqk();
        TVeyCBAGetRecentPostsResultRec result;
        jqk->GetRecentPosts(host_, {QString(), 10}, result);
        EXPECT_EQ(StatusOf(*jqk).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*jqk).ErrorMessage), row.answer);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(TenJQKA, RecentPostsReadPagesUntilTheCountAndKeepAZeroDateForACellWithoutOne) {
    const auto page = [](int from, int count, int pages) {
        std::vector<std::array<std::string, 4>> rows;
        for (int i = from; i < from + count; ++i)
            rows.push_back({std::to_string(i), "题" + std::to_string(i), "2026-04-03 10:11:12",
                            i % 2 ? "是" : "否"});
        return JqkList(rows, pages);
    };
    const std::string list = "/zmanage/index.php?page=";
    const struct {
        int wanted;
        int pages;
    } rows[] = {{35, 3}, {20, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wanted);
        TScript script{JqkPage(list + "1", page(1, 15, 3)), JqkPage(list + "2", page(16, 15, 3))};
        if (row.pages == 3)
            script.push_back(JqkPage(list + "3", page(31, 5, 3)));
        bench_.Expect(Join(SignedIn(), script));
        TVeyCBAGetRecentPostsResultRec result;
        const IPtr<TKib10JQKAClass> jqk = NewJqk();
        jqk->GetRecentPosts(host_, {QString(), row.wanted}, result);
        ASSERT_TRUE(StatusOf(*jqk).Success) << Std(StatusOf(*jqk).ErrorMessage);
        ASSERT_EQ(result.Posts.size(), row.wanted);
        EXPECT_EQ(Std(result.Posts[0].PostId), "1");
        EXPECT_EQ(Std(result.Posts[0].Title), "题1");
        EXPECT_EQ(Std(result.Posts[0].Link), JqkBlog() + "/posts/1.shtml");
        EXPECT_EQ(result.Posts[0].PostStatus, 0);
        EXPECT_EQ(result.Posts[1].PostStatus, 2);
        EXPECT_EQ(QDateTimeFromDateTime(result.Posts[1].DateCreated),
                  QDateTime(QDate(2026, 4, 3), QTime(10, 11, 12)));
        EXPECT_EQ(bench_.Verdict(), "");
    }

    // A date cell without "-": the zero date, and the next centred cell is the date.
    bench_.Expect(JqkPage(list + "1",
                          "<table><tr><td align=\"left\"><a href=\"/posts/9.shtml\" "
                          "title=\"九\">九</a></td><td align=\"center\">今天</td>"
                          "<td align=\"center\">是</td></tr></table>"));
    TVeyCBAGetRecentPostsResultRec odd;
    NewJqk()->GetRecentPosts(host_, {QString(), 5}, odd);
    ASSERT_EQ(odd.Posts.size(), 1) << bench_.Verdict();
    EXPECT_EQ(odd.Posts[0].DateCreated, 0.0);
    EXPECT_EQ(odd.Posts[0].PostStatus, 0);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TenJQKA, APostReadBackGivesItsOpenSettingChannelAndBody) {
    const auto editor = [](const std::string& open) {
        return "<input name=\"title\" value=\"春天\"><input name=\"tags\" value=\"a b\">"
               "<select name=\"pcate\"><option value=\"-1\">股市日志</option><option value=\"12\" "
               "selected>茶</option></select><textarea name=\"content\"><p>x</p></textarea>"
               "<iframe src=\"e.html\"></iframe><select name=\"open\"><option value=\"1\"" +
               std::string(open == "1" ? " selected" : "") + ">公开</option><option value=\"0\"" +
               (open == "0" ? " selected" : "") +
               ">私密</option></select><input type=\"checkbox\" name=\"reply\" value=\"1\">"
               "<input type=\"radio\" name=\"scate\" value=\"股票\" checked>";
    };
    const struct {
        const char* open;
        int state;
    } rows[] = {{"0", 2}, {"1", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.open);
        bench_.Expect(
            Join(SignedIn(), {JqkPage("/zmanage/index.php?op=edit&id=9", editor(row.open))}));
        TVeyCBAGetPostResultRec read;
        NewJqk()->GetPost(host_, {QString(), QStringLiteral("9"), QString()}, read);
        const TVeyCBAPostInfoRec& post = read.Post;
        EXPECT_EQ(Std(post.Title), "春天");
        EXPECT_EQ(Std(post.Keywords), "股票,a,b");
        EXPECT_EQ(Std(post.FirstCategoryId), "12");
        EXPECT_EQ(Std(post.FirstCategory), "茶");
        EXPECT_EQ(Std(post.Content), "<p>x</p>");
        EXPECT_EQ(post.PostStatus, row.state);
        EXPECT_EQ(post.AllowComments, 0);
        EXPECT_EQ(Std(post.ExtraText), std::string("1=") + row.open);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(TenJQKA, NewAndEditedPostsGoToThePostHostWithTheSitesButtons) {
    const std::string redir = "redir=http%3A%2F%2F" + Std(QUrl(Q(JqkBlog())).host()) +
                              "%2Fzmanage%2Findex.php&postscanid=1";
    const std::string rest =
        "&title=" + JqkForm("春 天") + "&tags=a+b&pcate=&stockcode=&content=" + JqkForm("<p>x</p>");
    const struct {
        const char* name;
        int publishState;
        std::string listTitle;
        const char* open;
        const char* postId;
        bool unknown;
    } rows[] = {{"published, listed", 0, "春 天", "1", "9", false},
                {"draft, not listed", 1, "旧", "0", "", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t from = bench_.Requests().size();
        bench_.Expect(Join(
            SignedIn(), {PostAnswer("<p>提交成功</p>"),
                         JqkPage("/zmanage/index.php",
                                 JqkList({{"9", row.listTitle, "2026-04-03 10:11:12", "是"}}))}));
        const IPtr<TKib10JQKAClass> jqk = NewJqk();
        TVeyCBANewPostInfoRec request;
        request.PostStatus = uint8_t(row.publishState);
        request.Post.Title = QStringLiteral("春 天");
        request.Post.Content = QStringLiteral("<p>x</p>");
        request.Post.Keywords = QStringLiteral("a,b");
        TVeyCBANewPostResultRec result;
        jqk->NewPost(host_, request, result);
        EXPECT_TRUE(StatusOf(*jqk).Success) << Std(StatusOf(*jqk).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.postId);
        EXPECT_EQ(Std(StatusOf(*jqk).ErrorMessage).find("id is unknown") != std::string::npos,
                  row.unknown);
        EXPECT_EQ(Bodies(from, "post"),
                  std::vector<std::string>{redir + rest + "&open=" + row.open + "&reply=1&scate=" +
                                           JqkForm("杂谈") + "&submit=%B7%A2%B1%ED"});
        EXPECT_EQ(bench_.Verdict(), "");
    }

    // A refusal; then an edit of a post in the channel its tags name.
    bench_.Expect(PostAnswer("<p>标题不能为空</p>"));
    const IPtr<TKib10JQKAClass> refused = NewJqk();
    TVeyCBANewPostInfoRec request;
    TVeyCBANewPostResultRec none;
    refused->NewPost(host_, request, none);
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "<p>标题不能为空</p>");

    const size_t from = bench_.Requests().size();
    bench_.Expect(PostAnswer("提交成功"));
    TVeyCBAEditPostInfoRec edit;
    edit.PostId = QStringLiteral("9");
    edit.Post.Title = QStringLiteral("春 天");
    edit.Post.Content = QStringLiteral("<p>x</p>");
    edit.Post.Keywords = QStringLiteral("a,股票");
    edit.Post.AllowComments = 2;
    edit.Post.FirstCategoryId = QStringLiteral("12");
    edit.Post.ExtraText = QStringLiteral("1=0");
    edit.Post.Link = Q(JqkBlog() + "/posts/9.shtml");
    TVeyCBAEditPostResultRec edited;
    const IPtr<TKib10JQKAClass> jqk = NewJqk();
    jqk->EditPost(host_, edit, edited);
    ASSERT_TRUE(StatusOf(*jqk).Success) << Std(StatusOf(*jqk).ErrorMessage);
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(Std(edited.Permalink), JqkBlog() + "/posts/9.shtml");
    EXPECT_EQ(Bodies(from, "post"),
              std::vector<std::string>{
                  "id=9&ismodify=1&" + redir + "&title=" + JqkForm("春 天") + "&tags=a+" +
                  JqkForm("股票") + "&pcate=12&stockcode=&content=" + JqkForm("<p>x</p>") +
                  "&open=0&scate=" + JqkForm("股票") + "&submit=%D0%DE%B8%C4"});
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TenJQKA, ADeleteTheSiteDidNotConfirmFailsWithItsAnswer) {
    const struct {
        const char* answer;
        bool deleted;
        int code;
    } rows[] = {{"删除成功", true, 0}, {"没有权限", false, 98}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        TReplayExchange e = JqkPage("/zmanage/index.php?op=del&id=9", row.answer);
        e.Headers = {{"Referer", JqkBlog() + "/zmanage/index.php"}};
        bench_.Expect(Join(SignedIn(), {e}));
        const IPtr<TKib10JQKAClass> jqk = NewJqk();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("9");
        EXPECT_EQ(jqk->DeletePost(host_, request), row.deleted);
        EXPECT_EQ(StatusOf(*jqk).ErrorCode, row.code);
        if (!row.deleted) {
            EXPECT_EQ(Std(StatusOf(*jqk).ErrorMessage), row.answer);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(TenJQKA, APictureOfTheLimitIsRefusedUnsentAndAnAnswerWithoutAddressNamesTheRedirect) {
    QTemporaryDir dir;
    const QString large =
        WriteFile(dir.filePath(QStringLiteral("big.png")), std::string(1024000, 'x'));
    const IPtr<TKib10JQKAClass> big = NewJqk();
    TVeyCBANewMediaObjectResultRec none;
    big->NewMediaObject(
        host_, {QString(), {QStringLiteral("big.png"), QStringLiteral("image/png"), large}}, none);
    EXPECT_EQ(StatusOf(*big).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*big).ErrorMessage), "图片文件大小超过1024KB");
    EXPECT_EQ(bench_.Requests().size(), 0u);

    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const auto upload = [&](const std::string& answer) {
        TReplayExchange e = PostParts(
            "blog", "/blog_upload.php",
            {Field("do", "up"), {"upfile", "p.png", "image/png", TinyPng(), true}}, answer);
        e.Headers = {{"Referer", JqkBlog() + "/blog_upload.php"}};
        return e;
    };
    TReplayExchange moved = upload("");
    moved.Status = 302;
    moved.Location = JqkBlog() + "/blog_upload.php?err=1";
    bench_.Expect(Join(SignedIn(), {upload("<script>uploaded_url=\"http://img.10jqka.test/1.png\";"
                                           "</script>"),
                                    moved, JqkPage("/blog_upload.php?err=1", "出错了")}));
    const IPtr<TKib10JQKAClass> jqk = NewJqk();
    TVeyCBANewMediaObjectResultRec result;
    jqk->NewMediaObject(
        host_, {QString(), {QStringLiteral("p.png"), QStringLiteral("image/png"), file}}, result);
    ASSERT_TRUE(StatusOf(*jqk).Success) << Std(StatusOf(*jqk).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://img.10jqka.test/1.png");
    const IPtr<TKib10JQKAClass> lost = NewJqk();
    lost->NewMediaObject(
        host_, {QString(), {QStringLiteral("p.png"), QStringLiteral("image/png"), file}}, none);
    EXPECT_EQ(StatusOf(*lost).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*lost).ErrorMessage), JqkBlog() + "/blog_upload.php?err=1");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TenJQKA, ACancelWhileAPageIsHeldEndsWith4AndNothingMoreIsSent) {
    TReplayExchange held = JqkPage("/zmanage/index.php?op=edit&id=13", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKib10JQKAClass> jqk = NewJqk();
    const size_t until = bench_.Used() + 3;
    std::thread canceller([this, &jqk, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        jqk->Cancel();
    });
    TVeyCBAGetPostResultRec result;
    jqk->GetPost(host_, {QString(), QStringLiteral("13"), QString()}, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*jqk).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), until);
}

TEST(TenJQKAChannels, TheFirstOfTheTableAndTheFallback) {
    EXPECT_EQ(Std(TKib10JQKAClass::FindChannel(QStringLiteral("股票,财经"))), "财经");
    EXPECT_EQ(Std(TKib10JQKAClass::FindChannel(QStringLiteral("无"))), "杂谈");
    EXPECT_EQ(Std(TKib10JQKAClass::ChannelNameOf(QStringLiteral("x"))), "杂谈");
}

}  // namespace tenjqka_test

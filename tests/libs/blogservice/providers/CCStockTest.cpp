// CCStock against replays of its passport, administration forms and pages.

#include "KibCCStockClass.h"
#include "SiteGroupSupport.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"

#include <QTemporaryDir>
#include <QUrl>

#include <thread>

namespace ccstock_test {

using namespace providers_test;
using namespace site_group_test;

std::string CcsBlog() {
    return Host(VeyProviderRole::CCStockBlog);
}

// The blog host's address as the log-in forms carry it.
std::string CcsBack() {
    return Std(QString::fromLatin1(QUrl::toPercentEncoding(Q(CcsBlog()))));
}

// Shared by the category, new-post and edit posts. Tests copy the list and append their own
// Referer, so a change here reaches those three requests together.
const std::vector<std::pair<std::string, std::string>> kCcsAjax = {
    {"x-requested-with", "XMLHttpRequest"},
    {"x-prototype-version", "1.6.0.2"},
    {"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"}};

// A list page: rows of id, title and time, a pager up to pages.
std::string CcsList(const std::vector<std::pair<std::string, std::string>>& rows, int pages,
                    bool drafts = false) {
    // The two link forms test the id's end differently: a draft's id stops at "&x=1", a published
    // one stands between "88-" and ".html". The time is the same in each row, and the date checks
    // below rely on it.
    std::string page;
    for (const auto& [id, title] : rows)
        page += "<div class=\"indexlog\"><h2><a href=\"" +
                (drafts ? "/admin/blog/edit?id=" + id + "&x=1" : "/blog/88-" + id + ".html") +
                "\">" + title +
                "</a></h2><span class=\"time normal\">(2011-03-05 09:30)</span>"
                "</div>";
    // Zero leaves the pager out altogether. Links start at 2 because the first page is the one
    // being shown: pages = 3 gives links to 2 and 3.
    if (pages > 0) {
        page += "<p class=\"pages\">";
        for (int p = 2; p <= pages; ++p)
            page += "<a href=\"?uid=88&p=" + std::to_string(p) + "\">" + std::to_string(p) + "</a>";
        page += "</p><div>end</div>";
    }
    return page;
}

// Fixture with one bench playing both the passport and the blog host. Members are initialised in
// the order they are declared, and the later ones use the earlier: bench_ needs settings_, and
// host_ needs password_.
class CCStock : public ::testing::Test {
protected:
    // Scripts the two exchanges of a sign-in: the form posted to the passport, then the panel page
    // on the blog host. The default panel carries both things the sign-in looks for, the words
    // 资料修改 and a link with uid=88; tests pass another panel to take one or both away. The password
    // is read at the time of the call, so change it first.
    TScript SignIn(const std::string& panel = "<a href=\"/album?uid=88\">相册</a>资料修改") {
        TReplayExchange login = PostForm("passport", "/login.php",
                                         {{"username", "jane"},
                                          {"charset", "UTF-8"},
                                          {"password", Std(password_)},
                                          {"ComeUrl", CcsBlog()}});
        login.Headers = {{"Referer", CcsBlog() + "/"}};
        return {login, Get("blog", "/create/panel?return=" + CcsBack(), panel)};
    }
    // Gives the sign-in exchanges on the first call in a test and an empty script afterwards,
    // since a later object is expected to reuse the session. Tests that call this in a loop
    // therefore depend on the first round having signed in.
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibCCStockClass> NewCcs() { return MakeInterfaced<TKibCCStockClass>(); }
    // Needs at least one request on the bench: back() on an empty list is undefined.
    std::string LastBody() const { return bench_.Requests().back().Body; }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"passport", Host(VeyProviderRole::CCStockPassport)}, {"blog", CcsBlog()}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    // The password is copied here once. A test that changes password_ later has to set
    // host_.Password too, or the scripted form and the one sent will differ.
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(CcsBlog() + "/u88");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(CCStock, SignInFindsTheUserAndTheBlogAndALaterObjectReusesIt) {
    // After the sign-in one more page is read, for the blog's name; the id 88 comes from the
    // panel's link.
    bench_.Expect(Join(SignIn(), {Get("blog", "/admin/setting/base",
                                      "<input name=\"spacename\" value=\"简的股海\" />")}));
    const IPtr<TKibCCStockClass> ccs = NewCcs();
    TVeyCBAGetUsersBlogsResultRec result;
    ccs->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*ccs).Success) << Std(StatusOf(*ccs).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "88");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的股海");
    EXPECT_EQ(Std(result.Blogs[0].URL), CcsBlog() + "/u88");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 6);
    EXPECT_EQ(bench_.Verdict(), "");
    fresh_ = false;

    // Cached: the category page alone.
    bench_.Expect(Get("blog", "/admin/category",
                      "<a href=\"javascript:editCategory(5, '茶', 1)\">x</a>"
                      "<a href=\"javascript:editCategory(6,'酒')\">y</a>"));
    TVeyCBAGetCategoriesResultRec categories;
    NewCcs()->GetCategories(host_, {QStringLiteral("88"), QString()}, categories);
    // The two links are written differently, (5, '茶', 1) with a space and a third argument and
    // (6,'酒') with neither, and both have to be read.
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(Std(categories.Categories[0].Name), "茶");
    EXPECT_EQ(Std(categories.Categories[1].CategoryId), "6");
    EXPECT_EQ(Std(categories.Categories[1].URL), CcsBlog() + "/space/blog?cid=6&uid=88");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CCStock, ARefusedSignInAndAPanelWithoutTheUserStop) {
    // The first panel lacks 资料修改, so the sign-in is refused with 98 and the panel itself as the
    // message. The second has the words but no uid link: the sign-in passes, and the missing user
    // is reported as 135.
    const struct {
        const char* panel;
        int code;
    } rows[] = {{"<p>请登录</p>", 98}, {"资料修改", 135}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.panel);
        // A new password for each row keeps an earlier sign-in from being reused, so the full
        // script is expected again.
        password_ = FreshPassword();
        host_.Password = password_;
        TScript script = SignIn(row.panel);
        // In this row the settings page is still requested before the missing user ends the call.
        if (row.code == 135)
            script.push_back(
                Get("blog", "/admin/setting/base", "<input name=\"spacename\" value=\"x\" />"));
        bench_.Expect(script);
        const IPtr<TKibCCStockClass> ccs = NewCcs();
        TVeyCBAGetUsersBlogsResultRec result;
        ccs->GetUsersBlogs(host_, result);
        EXPECT_EQ(StatusOf(*ccs).ErrorCode, row.code);
        if (row.code == 98) {
            EXPECT_EQ(Std(StatusOf(*ccs).ErrorMessage), row.panel);
        }
        EXPECT_TRUE(result.Blogs.isEmpty());
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CCStock, CategoriesAreMadeOrFoundWhenTheNameExists) {
    // "ok|7" carries the new id after the bar. "nameexist" carries none, so the category page is
    // read and the name looked up; it stands there twice, as 5 and as 9, and the later one is
    // expected.
    const struct {
        const char* answer;
        std::vector<TReplayExchange> then;
        const char* id;
    } rows[] = {{"ok|7", {}, "7"},
                {"nameexist",
                 {Get("blog", "/admin/category",
                      "<a href=\"javascript:editCategory(5,'茶')\">x</a><a "
                      "href=\"javascript:editCategory(9,'茶')\">y</a>")},
                 "9"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        TReplayExchange add = PostForm("blog", "/admin/category/add", {{"name", "茶"}}, row.answer);
        add.Headers = kCcsAjax;
        add.Headers.push_back({"Referer", CcsBlog() + "/admin/category"});
        // SignIn() rather than SignedIn(): both rows expect a complete sign-in, although the
        // password stays the same between them.
        bench_.Expect(Join(SignIn(), {add}, row.then));
        TVeyCBANewCategoryResultRec made;
        NewCcs()->NewCategory(host_, {QStringLiteral("88"), QString(), QStringLiteral("茶")}, made);
        ASSERT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
        EXPECT_EQ(Std(made.Category.CategoryId), row.id);
        EXPECT_EQ(Std(made.Category.URL), CcsBlog() + "/space/blog?cid=" + row.id + "&uid=88");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CCStock, RecentPostsReadPagesUntilTheCountThenTheDrafts) {
    // Titles and ids are numbered from the given start, and the pager names three pages on
    // whichever page is built.
    const auto page = [](int from, int count) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = from; i < from + count; ++i)
            rows.push_back({std::to_string(i), "题" + std::to_string(i)});
        return CcsList(rows, 3);
    };
    const std::string list = "/space/blog?uid=88&p=";
    // For 20, two pages of 15 are enough: 30 rows are cut to 20, with no third page and no drafts.
    // For 40, the pages give 15 + 15 + 5 = 35 and the draft makes 36, still short of 40, which is
    // not an error.
    const struct {
        int wanted;
        bool third;
        bool drafts;
        size_t got;
    } rows[] = {{20, false, false, 20}, {40, true, true, 36}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wanted);
        TScript script{Get("blog", list + "1", page(1, 15)), Get("blog", list + "2", page(16, 15))};
        if (row.third)
            script.push_back(Get("blog", list + "3", page(31, 5)));
        if (row.drafts)
            script.push_back(
                Get("blog", "/space/blog/draft?uid=88", CcsList({{"50", "草稿"}}, 0, true)));
        bench_.Expect(Join(SignedIn(), script));
        TVeyCBAGetRecentPostsResultRec result;
        const IPtr<TKibCCStockClass> ccs = NewCcs();
        ccs->GetRecentPosts(host_, {QStringLiteral("88"), row.wanted}, result);
        ASSERT_TRUE(StatusOf(*ccs).Success) << Std(StatusOf(*ccs).ErrorMessage);
        ASSERT_EQ(size_t(result.Posts.size()), row.got);
        EXPECT_EQ(Std(result.Posts[0].Title), "题1");
        EXPECT_EQ(Std(result.Posts[0].Link), CcsBlog() + "/blog/88-1.html");
        EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
                  QDateTime(QDate(2011, 3, 5), QTime(9, 30)));
        // Drafts come after the published posts, so the draft is the last item. Its link is built
        // anew from the id, without the "&x=1" of the list page.
        if (row.drafts) {
            EXPECT_EQ(Std(result.Posts.last().PostId), "50");
            EXPECT_EQ(Std(result.Posts.last().Link), CcsBlog() + "/admin/blog/edit?id=50");
            EXPECT_EQ(result.Posts.last().PostStatus, 1);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CCStock, APostReadBackGivesItsChannelTagsAndAnEmptyUserCategoryForZero) {
    // One editor page for both reads, differing just in the user category's value. The content is
    // escaped as it would be in a textarea, so it has to be unescaped to give <p>x</p>.
    const auto editor = [](const std::string& category) {
        return "<input name=\"title\" value=\"春天\"><select name=\"category_id\"><option "
               "value=\"13\">财经金融</option><option value=\"93\" selected>股海征战</option>"
               "</select><select name=\"userCategory_id\"><option value=\"" +
               category +
               "\" selected>我的</option></select><input name=\"cmtallow\" "
               "type=\"checkbox\" value=\"1\" checked><textarea name=\"content\">&lt;p&gt;x"
               "&lt;/p&gt;</textarea>";
    };
    bench_.Expect(
        Join(SignedIn(), {Get("blog", "/admin/blog/edit?id=5", editor("4")),
                          Get("blog", "/blog/88-5.html",
                              "<p class=\"status\"><a href=\"/index/tags?tag=茶\">茶</a><a "
                              "href=\"/index/tags?tag= \">x</a></p><div>end</div>")}));
    TVeyCBAGetPostResultRec read;
    NewCcs()->GetPost(host_, {QString(), QStringLiteral("5"), Q(CcsBlog() + "/blog/88-5.html")},
                      read);
    EXPECT_EQ(Std(read.Post.Title), "春天");
    // The selected channel's name leads the keywords and the public page's tags follow. The tag
    // link with a blank value adds nothing, not even a comma.
    EXPECT_EQ(Std(read.Post.Keywords), "股海征战,茶");
    EXPECT_EQ(Std(read.Post.FirstCategoryId), "4");
    EXPECT_EQ(Std(read.Post.FirstCategory), "我的");
    // A ticked cmtallow box reads as 2; the edit test below sends 2 back as cmtallow=1.
    EXPECT_EQ(read.Post.AllowComments, 2);
    EXPECT_EQ(Std(read.Post.Content), "<p>x</p>");
    EXPECT_EQ(bench_.Verdict(), "");

    // A draft (state 1) is not looked up publicly; category "0" is none.
    bench_.Expect(Get("blog", "/admin/blog/edit?id=6", editor("0")));
    TVeyCBAGetPostInfoRec draft{QString(), QStringLiteral("6"), QString(), 1, 0, 0};
    NewCcs()->GetPost(host_, draft, read);
    // The same result record is used again, and it still held "4" and "我的" from the first read.
    // Empty fields here show that nothing is left over, and that the option's label is dropped
    // along with its zero id.
    EXPECT_TRUE(read.Post.FirstCategoryId.isEmpty());
    EXPECT_TRUE(read.Post.FirstCategory.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CCStock, NewPostsTakeTheSitesMomentWhenLaterAndTheirStateGivesDraftAndLink) {
    // The site's own moment, written without leading zeros. When it is used it is sent back in
    // this very spelling, 2026-5-4 and 9:30.
    const std::string add =
        "<input id=\"sdv\" value=\"2026-5-4\"><input name=\"time\" value=\"9:30\" >";
    // The first row asks for 1 June, later than the site's 4 May, so the site's moment is sent and
    // returned. The second asks for 2 January, which is kept and sent padded. isdraft runs
    // opposite to the state: 0 sends 1, and 1 sends 0. Both "ok" and "check" count as success,
    // with the post's id as the third part.
    const struct {
        const char* name;
        int state;
        QDateTime date;
        const char* answer;
        std::string sent;
        std::string link;
        QDateTime published;
    } rows[] = {
        {"future, published", 0, QDateTime(QDate(2026, 6, 1), QTime(8, 0)), "ok|88|31",
         "isdraft=1&att=&title=%e6%98%a5&blog_tags=%e8%82%a1%e6%b5%b7%e5%be%81%e6%88%98+%e5%bf%83"
         "%e6%83%85%e9%9a%8f%e7%ac%94&date=2026-5-4&time=9%3a30&category_id=17&userCategory_id=0"
         "&cmtallow=0&content=%3cp%3ex%3c%2fp%3e&localfile=",
         CcsBlog() + "/blog/88-31.html", QDateTime(QDate(2026, 5, 4), QTime(9, 30))},
        {"past, draft", 1, QDateTime(QDate(2026, 1, 2), QTime(3, 4)), "check|88|32",
         "isdraft=0&att=&title=%e6%98%a5&blog_tags=%e8%82%a1%e6%b5%b7%e5%be%81%e6%88%98+%e5%bf%83"
         "%e6%83%85%e9%9a%8f%e7%ac%94&date=2026-01-02&time=03%3a04&category_id=17"
         "&userCategory_id=0&cmtallow=0&content=%3cp%3ex%3c%2fp%3e&localfile=",
         CcsBlog() + "/admin/blog/edit?id=32", QDateTime(QDate(2026, 1, 2), QTime(3, 4))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Built with Get and turned into a POST because the body is not scripted here. It is
        // compared afterwards as raw text, so field order and lower-case escapes count as well.
        TReplayExchange save = Get("blog", "/admin/blog/add?ac=add_result", row.answer);
        save.Method = "POST";
        save.Headers = kCcsAjax;
        save.Headers.push_back({"Referer", CcsBlog() + "/admin/blog/add"});
        bench_.Expect(Join(SignedIn(), {Get("blog", "/admin/blog/add", add), save}));
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("88");
        request.PostStatus = uint8_t(row.state);
        request.Post.Title = QStringLiteral("春");
        request.Post.Content = QStringLiteral("<p>x</p>");
        // Two tags that are both channel names: category_id 17 is chosen from them, while both
        // still go out in blog_tags.
        request.Post.Keywords = QStringLiteral("股海征战,心情随笔");
        request.Post.DateCreated = DateTimeFromQDateTime(row.date);
        TVeyCBANewPostResultRec result;
        const IPtr<TKibCCStockClass> ccs = NewCcs();
        ccs->NewPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*ccs).Success) << Std(StatusOf(*ccs).ErrorMessage);
        EXPECT_EQ(LastBody(), row.sent);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(QDateTimeFromDateTime(result.DatePublished), row.published);
        EXPECT_EQ(bench_.Verdict(), "");
    }

    // A page with the site's fatal error: nothing posted.
    bench_.Expect(Get("blog", "/admin/blog/add", "Fatal error: x"));
    // The loop has signed in already, so the add page is the one exchange scripted, and the call
    // has to end with 98 on reading it.
    const IPtr<TKibCCStockClass> broken = NewCcs();
    TVeyCBANewPostInfoRec request;
    TVeyCBANewPostResultRec result;
    broken->NewPost(host_, request, result);
    EXPECT_EQ(StatusOf(*broken).ErrorCode, 98);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CCStock, EditsFollowTheAnswerProtocolAndARefusedDeleteFailsWithItsAnswer) {
    // State 2 is sent as isdraft=0 and gets the editor's address, as state 1 does for a new post.
    // State 0 is sent as isdraft=1 and gets the public address.
    const struct {
        int state;
        const char* isdraft;
        std::string link;
    } rows[] = {{2, "0", CcsBlog() + "/admin/blog/edit?id=31"},
                {0, "1", CcsBlog() + "/blog/88-31.html"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        TReplayExchange save = Get("blog", "/admin/blog/edit", "ok|88|31");
        save.Method = "POST";
        save.Headers = kCcsAjax;
        save.Headers.push_back({"Referer", CcsBlog() + "/admin/blog/edit?id=31"});
        // The save follows the sign-in directly: an edit does not load the editor page first.
        bench_.Expect(Join(SignedIn(), {save}));
        TVeyCBAEditPostInfoRec request;
        request.BlogId = QStringLiteral("88");
        request.PostId = QStringLiteral("31");
        request.PostStatus = uint8_t(row.state);
        // No keywords are set, so the channel falls to 13, the first one, and the expected body
        // has no blog_tags field.
        request.Post.Title = QStringLiteral("春");
        request.Post.AllowComments = 2;
        request.Post.FirstCategoryId = QStringLiteral("4");
        TVeyCBAEditPostResultRec result;
        const IPtr<TKibCCStockClass> ccs = NewCcs();
        ccs->EditPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*ccs).Success) << Std(StatusOf(*ccs).ErrorMessage);
        EXPECT_TRUE(result.Done);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(LastBody(), std::string("isdraft=") + row.isdraft +
                                  "&id=31&att=&title=%e6%98%a5&category_id=13&userCategory_id=4"
                                  "&cmtallow=1&content=&localfile=&ac=edit_result");
        EXPECT_EQ(bench_.Verdict(), "");
    }

    // The answer "success" makes the delete succeed; the other answer gives false and 98, although
    // the HTTP exchange itself went through.
    const struct {
        const char* answer;
        bool deleted;
        int code;
    } deletes[] = {{"success", true, 0}, {"fail: 无权限", false, 98}};
    for (const auto& row : deletes) {
        SCOPED_TRACE(row.answer);
        TReplayExchange del = Get("blog", "/admin/blog/del?id=31", row.answer);
        del.Headers = {{"Referer", CcsBlog() + "/space/blog?cid=0&uid=88"}, {"Accept", "*/*"}};
        bench_.Expect(del);
        TVeyCBADeletePostInfoRec request;
        request.BlogId = QStringLiteral("88");
        request.PostId = QStringLiteral("31");
        const IPtr<TKibCCStockClass> ccs = NewCcs();
        EXPECT_EQ(ccs->DeletePost(host_, request), row.deleted);
        EXPECT_EQ(StatusOf(*ccs).ErrorCode, row.code);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CCStock, APictureGoesWithTheWholeFormAndComesBackAsTheInsertedPath) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    // The picture travels as the last part of a complete new-post form. The other fields hold
    // defaults the test does not supply, among them channel 13 and the date and time.
    TReplayExchange up = PostParts("blog", "/admin/blog/uploadfile?m=0.5",
                                   {Field("isdraft", "1"),
                                    Field("att", ""),
                                    Field("title", ""),
                                    Field("blog_tags", ""),
                                    Field("date", "2026-05-04"),
                                    Field("time", "09:30"),
                                    Field("category_id", "13"),
                                    Field("userCategory_id", "0"),
                                    Field("cmtallow", "0"),
                                    Field("content", ""),
                                    {"localfile", "p.png", "image/png", TinyPng(), true}},
                                   "<script>javascript:insertLocalImage('/upload/1.png')</script>");
    up.Headers = {{"Referer", CcsBlog() + "/admin/blog/add"}};
    bench_.Expect(Join(SignedIn(), {up}));
    TVeyCBANewMediaObjectResultRec result;
    const IPtr<TKibCCStockClass> ccs = NewCcs();
    ccs->NewMediaObject(
        host_, {QString(), {QStringLiteral("p.png"), QStringLiteral("image/png"), file}}, result);
    ASSERT_TRUE(StatusOf(*ccs).Success) << Std(StatusOf(*ccs).ErrorMessage);
    // The site answers with a path inside a script call, '/upload/1.png', and the blog's host is
    // put in front of it.
    EXPECT_EQ(Std(result.URL), CcsBlog() + "/upload/1.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CCStock, ACancelWhileAPageIsHeldEndsWith4AndNothingMoreIsSent) {
    TReplayExchange held = Get("blog", "/admin/blog/edit?id=13", "");
    // The answer is held for 30 seconds, long enough for the cancel to arrive while the call is
    // waiting.
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibCCStockClass> ccs = NewCcs();
    // Three exchanges: the log-in post, the panel and the held page. This is worked out before the
    // thread and the call start, because Used() moves on once they do.
    const size_t until = bench_.Used() + 3;
    // GetPost blocks this thread, so the cancel has to come from another one. It waits for the
    // third exchange to be taken, as an earlier cancel would stop the sign-in instead of the page.
    std::thread canceller([this, &ccs, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ccs->Cancel();
    });
    TVeyCBAGetPostResultRec result;
    ccs->GetPost(host_, {QString(), QStringLiteral("13"), QString()}, result);
    // The thread uses ccs by reference and has to end before ccs does; destroying a thread that is
    // still joinable would terminate the program.
    canceller.join();
    EXPECT_EQ(StatusOf(*ccs).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), until);
}

TEST(CCStockChannels, TheTableOrderDecidesAndUnknownsReadAsTheFirst) {
    // The tag that comes first in the text does not win. The editor page above gives 股海征战 the
    // value 93, yet 17 is expected, so the other tag's channel is the one taken.
    EXPECT_EQ(TKibCCStockClass::TakeChannelFromTags(QStringLiteral("股海征战,心情随笔")).first,
              "17");
    // An unknown tag gives the first channel's id, 13, and an unknown id gives that same channel's
    // name.
    EXPECT_EQ(TKibCCStockClass::TakeChannelFromTags(QStringLiteral("x")).first, "13");
    EXPECT_EQ(Std(TKibCCStockClass::ChannelNameOf(QStringLiteral("99"))), "财经金融");
}

}  // namespace ccstock_test

// HeXun against replays of its pages.

#include "SiteGroupSupport.h"
#include "VeyBlogHeXunClass.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"

#include <QTemporaryDir>

#include <thread>

namespace hexun_test {

using namespace providers_test;
using namespace site_group_test;

// Runs TVeyBlogHeXunClass operations against scripted replies and checks what each operation
// returns and which requests it made. A test builds a list of exchanges, usually SignIn() followed
// by the operation's own pages, hands it to the bench through Expect, runs the operation on a new
// object, and then compares the result, the status and the bench's verdict, which must be empty.
// The login outlives the object that made it, so later rounds in a test script SignIn(false),
// without the login form. Script order therefore matters, and a round that signs in differently
// from its script fails even if its result is right.
const std::string kBlog = "http://jane.blog.hexun.com";

// Marks the reply as GBK on top of what Get builds, so the Chinese titles, dates and messages the
// tests compare have gone through the class's handling of that charset. Status is a parameter
// because redirects and missing pages are scripted with the same helper.
TReplayExchange Page(const std::string& role, const std::string& target, std::string body,
                     int status = 200) {
    TReplayExchange e = Get(role, target, std::move(body), status);
    e.Charset = "GBK";
    return e;
}

class HeXun : public ::testing::Test {
protected:
    // Lists what one sign-in requests: the login form when no login is kept, then the home page,
    // then the blog's front page. With fresh false the form is left out but both pages stay, so a
    // reused login is still checked against the site. Pass true only for the first operation of a
    // test, or after a login has been dropped.
    std::vector<TReplayExchange> SignIn(bool fresh = true) {
        std::vector<TReplayExchange> script;
        if (fresh) {
            TReplayExchange form =
                PostForm("login", "/login.aspx",
                         {{"username", "jane"},
                          {"password", Std(password_)},
                          {"LoginStateName", "1"},
                          {"LoginStateAuto", "1"},
                          {"gourl", "http://" + Host(VeyProviderRole::HeXunBlogDomain) +
                                        "/manage/admin_index.aspx"}});
            form.SetCookies = {"hx=1; path=/"};
            script.push_back(form);
        }
        // The id in this link is the blog's name, jane, from which addresses such as
        // /jane/postarticle.aspx in later scripts are built.
        script.push_back(Page("home", "/myhome.html",
                              "<div class=\"login fri\"><a href=\"" +
                                  Host(VeyProviderRole::HeXunHome) +
                                  "/myhome.html?id=jane\">我的</a></div>"));
        // This page must stay last: the renaming test turns script.back() into a redirect.
        script.push_back(Page("blog", "/", "<html>博客</html>"));
        return script;
    }

    void Expect(std::vector<TReplayExchange> script) { bench_.Expect(std::move(script)); }

    // Members are built in declaration order, so settings_ has to precede bench_, which is
    // constructed from it, and password_ has to precede host_. Destruction runs backwards, so the
    // bench also goes before the settings it was given.
    IPtr<IJebHTTPSettings> settings_ = Settings();
    // The names on the left are the roles the exchange helpers take as their first argument. The
    // blog has two hosts here, because the renaming test is redirected from jane to jane2.
    TSiteReplay bench_{*settings_,
                       {{"login", Host(VeyProviderRole::HeXunLogin)},
                        {"home", Host(VeyProviderRole::HeXunHome)},
                        {"post", Host(VeyProviderRole::HeXunPost)},
                        {"photo", Host(VeyProviderRole::HeXunPhoto)},
                        {"blog", kBlog},
                        {"renamed", "http://jane2.blog.hexun.com"}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = Account(password_);
};

// The blog's front page is scripted twice per round: once as the end of the sign-in and once more
// for GetUsersBlogs, which takes the blog's name from the site_description block. The sign-in copy
// has no such block, so the name can only come from the second read.
TEST_F(HeXun, SignsInFindsTheBlogAndTheNextOperationReusesTheLogin) {
    const TReplayExchange home =
        Page("blog", "/", "<div class=\"site_description\">简单生活</div>");
    auto script = SignIn();
    script.push_back(home);
    // The second round has no login form in its script, so posting the password again would not
    // match.
    auto again = SignIn(false);
    again.push_back(home);
    Expect(Join(script, again));
    for (int round = 0; round < 2; ++round) {
        // A new object each round shows that the login is kept outside the object.
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        hexun->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*hexun).Success) << Std(StatusOf(*hexun).ErrorMessage);
        ASSERT_EQ(result.Blogs.size(), 1);
        EXPECT_EQ(Std(result.Blogs[0].BlogId), "jane");
        EXPECT_EQ(Std(result.Blogs[0].URL), kBlog);
        EXPECT_EQ(Std(result.Blogs[0].BlogName), "简单生活");
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

// The front page answers with a redirect to another host, and the class has to adopt that host's
// name. The id changes from jane to jane2 and the URL follows it, even though the home page still
// said jane.
TEST_F(HeXun, ABlogAddressThatRedirectsRenamesTheBlog) {
    auto script = SignIn();
    // Changes the last sign-in exchange, the front page, into the redirect. One page on the new
    // host follows it, so the new blog name must come from that page.
    script.back().Status = 302;
    script.back().Location = "http://jane2.blog.hexun.com/";
    script.push_back(Page("renamed", "/", "<div class=\"site_description\">新名</div>"));
    Expect(script);
    const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
    TVeyCBAGetUsersBlogsResultRec result;
    hexun->GetUsersBlogs(host_, result);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "jane2");
    EXPECT_EQ(Std(result.Blogs[0].URL), "http://jane2.blog.hexun.com");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "新名");
    EXPECT_EQ(bench_.Verdict(), "");
}

// Three logins run in a row. The first signs in with the form; the second starts from the kept
// login, is sent to /default.html and fails with 109; the third must post the form again, which
// its full SignIn() script demands. Had the failed login been kept, the third round would have
// gone straight to the home page.
TEST_F(HeXun, TheDefaultPageIs109AndDropsTheKeptLogin) {
    TReplayExchange refused = Page("home", "/myhome.html", "", 302);
    refused.Location = Host(VeyProviderRole::HeXunHome) + "/default.html";
    Expect(Join(SignIn(), {refused, Page("home", "/default.html", "请先登录")}, SignIn()));
    for (const uint8_t code : {0, 109, 0}) {
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        EXPECT_EQ(hexun->Login(host_), code == 0);
        const TVeyExecutionStatusRec status = StatusOf(*hexun);
        EXPECT_EQ(status.ErrorCode, code);
        if (code) {
            // The message is the text of the default page itself, passed on to the caller.
            EXPECT_EQ(Std(status.ErrorMessage), "请先登录");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

// Of the three options in the form, only 财经 with id 11 may come back. The default entry with value
// 0 is dropped, and so is 12, whose text is the site's prompt for adding a category and which
// could otherwise be taken for a real one.
TEST_F(HeXun, CategoriesComeFromThePostFormWithoutTheNewCategoryEntry) {
    Expect(Join(SignIn(),
                {Page("post", "/jane/postarticle.aspx",
                      "<select name=\"NewEditArticle2008_1:CategoryList\"><option value=\"0\">默认"
                      "</option><option value=\"11\">财经</option><option value=\"12\">"
                      "......添加新分类......</option></select><p>after</p>")}));
    const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
    TVeyCBAGetCategoriesResultRec result;
    hexun->GetCategories(host_, {QStringLiteral("jane"), QString()}, result);
    ASSERT_EQ(result.Categories.size(), 1);
    EXPECT_EQ(Std(result.Categories[0].Name), "财经");
    EXPECT_EQ(Std(result.Categories[0].CategoryId), "11");
    // Text carries the blog's address, not anything from the category list.
    EXPECT_EQ(Std(result.Text), kBlog);
    EXPECT_EQ(bench_.Verdict(), "");
}

// Builds a blog list page with count posts, numbered from first, whose ids are 100 plus the
// number. ListPage(3, 3, true) holds posts 103, 104 and 105. The ids let a test tell from a result
// which page a post came from.
std::string ListPage(int first, int count, bool pager) {
    std::string page = "<html><body>";
    for (int i = first; i < first + count; ++i)
        page += "<span class=\"ArticleTitleText\"><a href=\"" + kBlog + "/" +
                std::to_string(100 + i) + "_d.html\">第" + std::to_string(i) + "篇</a></span>";
    if (pager) {
        page += "<div class=\"pageskip\">";
        // The pager names pages 2 to 5, whichever page it stands on, so 5 is the last page a
        // reader can learn of.
        for (int p = 2; p <= 5; ++p)
            page += "<a href=\"" + kBlog + "/p" + std::to_string(p) + "/default.aspx\">" +
                    std::to_string(p) + "</a>";
        // This link has no page number, and no script contains its address, so following it would
        // be an unexpected request.
        page += "<a href=\"" + kBlog + "/pnext/default.aspx\">下页</a></div>";
        page += "<div class=\"pageskip_2\"></div>";
    }
    return page + "</body></html>";
}

// Reading stops at whichever comes first, the last page in the pager or the number of posts
// wanted. Wanting 40 reads all five pages and returns 5 × 3 = 15 posts. Wanting 5 reads two pages,
// which hold 6 posts, and returns 5 of them, so the surplus must be cut off.
TEST_F(HeXun, RecentPostsReadPagesUpToTheLastOrTheCountWanted) {
    const struct {
        const char* name;
        int count;
        int pages;
        int posts;
    } rows[] = {{"up to page 5", 40, 5, 15}, {"until the count", 5, 2, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The sign-in reads the blog's home, then the list reads it again.
        auto script = SignIn(row.count == 40);
        script.push_back(Page("blog", "/", ListPage(0, 3, true)));
        // Page p starts at post (p - 1) * 3, so ids run on without gap or repeat: page 2 begins at
        // 103 and page 5 ends at 114.
        for (int p = 2; p <= row.pages; ++p)
            script.push_back(Page("blog", "/p" + std::to_string(p) + "/default.aspx",
                                  ListPage((p - 1) * 3, 3, true)));
        Expect(script);
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        TVeyCBAGetRecentPostsResultRec result;
        hexun->GetRecentPosts(host_, {QStringLiteral("jane"), row.count}, result);
        ASSERT_EQ(result.Posts.size(), row.posts);
        EXPECT_EQ(Std(result.Posts[0].PostId), "100");
        EXPECT_EQ(Std(result.Posts[0].Link), kBlog + "/100_d.html");
        // The last id proves both order and cut: 114 for 15 posts, 104 for 5.
        EXPECT_EQ(Std(result.Posts.last().PostId), std::to_string(100 + row.posts - 1));
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// Two pages are combined. The public page supplies the date and the link, and the edit form
// supplies the rest. The public title is only 春天 while the form's is 春天 & 秋天, so the expected
// title shows that the form wins.
TEST_F(HeXun, APostIsReadFromItsPageAndItsEditForm) {
    const struct {
        const char* name;
        const char* hide;
        // The box is checked in both rows, and its value decides: 1 gives status 0 and another
        // value gives 2.
        uint8_t status;
    } rows[] = {{"hidden box checked with 1", "1", 0}, {"checked with another value", "2", 2}};
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Expect(Join(
            SignIn(fresh),
            {Page("blog", "/555_d.html",
                  "<span class=\"ArticleTitleText\">春天</span> <span>[2009-03-04 05:06:07]</span>"
                  "<a href=\"/x\">x</a>"),
             Page("post", "/i/articleedit.aspx?Blogname=jane&articleid=555",
                  "<input name=\"TitleTextbox\" value=\"春天 &amp; 秋天\">"
                  "<select name=\"NewEditArticle2008_1:CategoryList\"><option value=\"0\">默认"
                  "</option><option selected value=\"11\">财经</option></select>"
                  "<textarea name=\"ContentSpaw\">&lt;p&gt;正文&lt;/p&gt;</textarea>"
                  "<input name=\"TagTextbox\" value=\" 一 二 \">"
                  "<input name=\"HideCheckbox\" value=\"" +
                      std::string(row.hide) +
                      "\" checked>"
                      "<textarea name=\"BriefTextbox\">摘要</textarea>"
                      "<input name=\"AcceptCommentCheckbox\" value=\"1\" checked>")}));
        fresh = false;
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        TVeyCBAGetPostInfoRec request;
        request.PostId = QStringLiteral("555");
        // Differs from both expected statuses, so a result that merely echoed the request would
        // fail.
        request.PostStatus = 1;
        TVeyCBAGetPostResultRec result;
        hexun->GetPost(host_, request, result);
        EXPECT_TRUE(StatusOf(*hexun).Success);
        const TVeyCBAPostInfoRec& post = result.Post;
        EXPECT_EQ(Std(post.Title), "春天 & 秋天");
        EXPECT_EQ(QDateTimeFromDateTime(post.DateCreated),
                  QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7)));
        EXPECT_EQ(Std(post.FirstCategoryId), "11");
        EXPECT_EQ(Std(post.FirstCategory), "财经");
        // The form holds the content with its markup escaped, so it has to be unescaped once to
        // become HTML again.
        EXPECT_EQ(Std(post.Content), "<p>正文</p>");
        // The site separates tags with spaces and pads the value; the result is trimmed and joined
        // with commas.
        EXPECT_EQ(Std(post.Keywords), "一,二");
        EXPECT_EQ(Std(post.Excerpt), "摘要");
        EXPECT_EQ(post.AllowComments, 1);
        EXPECT_EQ(post.PostStatus, row.status);
        EXPECT_EQ(Std(post.Link), kBlog + "/555_d.html");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// Gives the fields of the article form in the order they are expected. Where postid stands depends
// on the post form: an id read from it goes third, right after action, while without one a postid
// of 0 follows VerificationInput. Both shapes have 25 fields, but the positions between those two
// places differ by one.
TFields PostFields(const std::string& tags, const std::string& verification,
                   const std::string& postId) {
    TFields fields = {{"blogname", "jane"}, {"action", "0"}};
    if (!postId.empty())
        fields.push_back({"postid", postId});
    TFields rest = {{"oldclass", "0"},
                    {"weibo", "0"},
                    {"newcategorytextbox", ""},
                    {"chkselected", ""},
                    {"categorylist", "0"},
                    {"ContentSpaw", Gbk("<p>正文</p>")},
                    {"TitleTextbox", Gbk("春天 & 秋天")},
                    {"articleid", "0"},
                    {"draftid", "0"},
                    {"SourceTextbox", ""},
                    {"SourceUrlTextbox", ""},
                    {"TagTextbox", Gbk(tags)},
                    {"TrackbackTextbox", ""},
                    {"BriefTextbox", ""},
                    {"VerificationInput", verification}};
    fields.insert(fields.end(), rest.begin(), rest.end());
    if (postId.empty())
        fields.push_back({"postid", "0"});
    // The word in posttype is expected in this source's own bytes, unlike the title, content and
    // tags, which go through Gbk.
    TFields tail = {{"HideCheckbox", "1"},
                    {"AcceptCommentCheckbox", "1"},
                    {"posttype", "原创"},
                    {"postclass", "0"},
                    {"StickOutCheckbox", "0"},
                    {"StickOutOrderNumberTextbox", "0"},
                    {"StickOutExpiredTimeTextbox", ""}};
    fields.insert(fields.end(), tail.begin(), tail.end());
    return fields;
}

// The title is given with an escaped ampersand while PostFields and Suggest expect a plain one, so
// the class has to unescape titles before sending. No keywords are set, which is what makes
// NewPost ask the site for tags.
TVeyCBANewPostInfoRec NewPostRequest() {
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.Post.Title = QStringLiteral("春天 &amp; 秋天");
    request.Post.Content = QStringLiteral("<p>正文</p>");
    return request;
}

// The request by which the site proposes tags for a post. It carries the unescaped title and the
// content in GBK, and the answer holds any proposals in keyword elements.
TReplayExchange Suggest(const std::string& answer) {
    TReplayExchange e = PostForm("post", "/ResponseClient.aspx",
                                 {{"title", Gbk("春天 & 秋天")},
                                  {"content", Gbk("<p>正文</p>")},
                                  {"checkTag", "1"},
                                  {"method", "hexun.photos.checkTag"}},
                                 answer);
    e.Charset = "GBK";
    return e;
}

// The first code is refused, so the picture is fetched again and a second code is asked for. Only
// the accepted code, b2, goes into the article form, together with the postid 77 from the post
// form. Tags are requested after the code is accepted, then the post is made and its page is read
// for the date.
TEST_F(HeXun, ACaptchaOnThePostFormIsAskedUntilTheSiteTakesTheCode) {
    const std::string form =
        "<input id=\"postid\" value=\"77\"><div id=\"verificationDiv\"><div "
        "style=\"display: block\"><img id=\"verificationPic\" src=\"/verify.aspx?k=1\"></div>"
        "</div>";
    // A code is checked on its own before the post; a result of 0 means refused and 1 means
    // accepted.
    auto check = [](const std::string& code, const std::string& answer) {
        return PostForm("post", "/ResponseClient.aspx",
                        {{"CheckPostV", "1"},
                         {"postid", "77"},
                         {"code", code},
                         {"method", "hexun.Blog.CheckPostV"}},
                        answer);
    };
    TReplayExchange post = PostForm("post", "/PostArticleHandler.ashx",
                                    PostFields("财经", "b2", "77"), "ok|" + kBlog + "/556_d.html|");
    post.Headers = {
        {"x-requested-with", "XMLHttpRequest"},
        {"x-prototype-version", "1.5.1.1"},
        {"Referer", Host(VeyProviderRole::HeXunPost) + "/i/articleedit.aspx?BlogName=jane"},
        {"Accept-Language", "zh-cn"}};
    const std::string picture = "/verify.aspx?k=1";
    Expect(
        Join(SignIn(),
             {Page("post", "/jane/postarticle.aspx", form),
              Picture("post", picture, TinyPng(), "image/png"), check("a1", "<result>0</result>"),
              Picture("post", picture, TinyPng(), "image/png"), check("b2", "<result>1</result>"),
              Suggest("<keyword>财经</keyword>"), post,
              Page("blog", "/556_d.html",
                   "<span class=\"ArticleTitleText\">春天</span>[2026-05-04 09:31:00]")}));
    const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
    // The first number of each reply tells whether a code was given: 1 with a code, 0 when the
    // user gives up.
    TScriptedCaptcha captcha({{1, "a1"}, {1, "b2"}});
    Answering(*hexun, captcha);
    TVeyCBANewPostResultRec result;
    hexun->NewPost(host_, NewPostRequest(), result);
    const TVeyExecutionStatusRec status = StatusOf(*hexun);
    EXPECT_TRUE(status.Success) << Std(status.ErrorMessage);
    EXPECT_EQ(captcha.Calls(), 2);
    // The id is taken from the address in the site's answer: ok|…/556_d.html| gives 556.
    EXPECT_EQ(Std(result.PostId), "556");
    EXPECT_EQ(Std(result.Permalink), kBlog + "/556_d.html");
    // The page says 09:31, a minute later than the fallback time expected by the test without a
    // captcha, so the two sources cannot be mistaken for each other.
    EXPECT_EQ(QDateTimeFromDateTime(result.DatePublished),
              QDateTime(QDate(2026, 5, 4), QTime(9, 31)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(HeXun, AnAbortedCaptchaIs4AndNothingIsPosted) {
    // The script ends with the picture, so checking a code, asking for tags or posting would each
    // be an unexpected request. Here the visible style sits on the outer block and has no space
    // after the colon; in the previous test it is on an inner block with a space, and both must
    // count as a captcha being shown.
    Expect(Join(SignIn(),
                {Page("post", "/jane/postarticle.aspx",
                      "<input id=\"postid\" value=\"77\"><div id=\"verificationDiv\" "
                      "style=\"display:block\"><img id=\"verificationPic\" src=\"/v.aspx\"></div>"),
                 Picture("post", "/v.aspx", TinyPng(), "image/png")}));
    const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
    TScriptedCaptcha captcha({{0, ""}});
    Answering(*hexun, captcha);
    TVeyCBANewPostResultRec result;
    hexun->NewPost(host_, NewPostRequest(), result);
    EXPECT_EQ(StatusOf(*hexun).ErrorCode, 4);
    EXPECT_TRUE(result.PostId.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

// Proposed tags are used when there are any; otherwise the unescaped title becomes the tag. An
// answer without a post address is reported as 98, carrying the site's own words. A post that was
// accepted stays a success even if its page is missing or shows no date.
TEST_F(HeXun, APostWithoutCaptchaTakesSuggestedTagsOrItsTitleAndReportsTheMinuteRule) {
    const std::string minute = "发表文章间隔时间不能少于1分钟，请稍后再发表。";
    const struct {
        const char* name;
        std::string suggested;
        std::string tags;
        std::string answer;
        uint8_t code;
        // Rows that leave this out get 200; only the last row makes the post's own page fail.
        int datePage = 200;
    } rows[] = {
        {"suggested", "<keyword>财经</keyword>", "财经", "ok|" + kBlog + "/557_d.html|", 0},
        {"none suggested", "<none/>", "春天 & 秋天", "ok|" + kBlog + "/557_d.html|", 0},
        {"within a minute", "<none/>", "春天 & 秋天", "<b>" + minute + "</b>", 98},
        {"no address", "<none/>", "春天 & 秋天", "出错了", 98},
        {"its page not found", "<none/>", "春天 & 秋天", "ok|" + kBlog + "/557_d.html|", 0, 404},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a captcha the form sends the literal word undefined as the code and 0 as the
        // postid.
        TReplayExchange post = PostForm("post", "/PostArticleHandler.ashx",
                                        PostFields(row.tags, "undefined", ""), row.answer);
        post.Charset = "GBK";
        auto script = Join(SignIn(fresh), {Page("post", "/jane/postarticle.aspx", "<p>表单</p>"),
                                           Suggest(row.suggested), post});
        fresh = false;
        // The post is made even when its page cannot tell its date.
        if (row.code == 0)
            script.push_back(Page("blog", "/557_d.html", "<p>无日期</p>", row.datePage));
        Expect(script);
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        TVeyCBANewPostResultRec result;
        hexun->NewPost(host_, NewPostRequest(), result);
        const TVeyExecutionStatusRec status = StatusOf(*hexun);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        if (row.code == 0) {
            EXPECT_EQ(Std(result.PostId), "557");
            // Neither the undated page nor the 404 yields a time, so the date falls back to the
            // fixed time of the test environment.
            EXPECT_EQ(QDateTimeFromDateTime(result.DatePublished),
                      QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        } else {
            EXPECT_TRUE(result.PostId.isEmpty());
            // The minute rule arrives inside a b element and is reported without it; any other
            // text is reported as it came.
            EXPECT_EQ(Std(status.ErrorMessage), row.answer == "出错了" ? row.answer : minute);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The site's answer to an edit is not enough. The blog's front page is read afterwards, and only
// the link text 进入我的家, shown to a signed-in owner, makes the edit count as done. Without it the
// result is 98, and an HTTP 500 on the post ends with 12 before the front page is read.
TEST_F(HeXun, AnEditIsDoneWhenTheBlogStillShowsItsOwner) {
    const struct {
        const char* name;
        int postStatus;
        std::string home;
        uint8_t code;
    } rows[] = {{"taken", 200, "<a>进入我的家</a>", 0},
                {"signed out", 200, "<p>欢迎</p>", 98},
                {"refused", 500, "", 12}};
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The request brings its own keywords, so the script has no tag request. The positions
        // changed below hold only for the list without a postid near the front: 3 is weibo, 6 is
        // categorylist, 9 is articleid, and size - 2, which is 23, is the sticky order number.
        // Adding a field to PostFields means counting these again.
        TFields fields = PostFields("旧", "undefined", "");
        fields[3] = {"weibo", ""};
        fields[9] = {"articleid", "555"};
        fields[fields.size() - 2] = {"StickOutOrderNumberTextbox", ""};
        fields[6] = {"categorylist", "11"};
        TReplayExchange post = PostForm("post", "/PostArticleHandler.ashx", fields, "ok");
        post.Status = row.postStatus;
        post.Headers = {
            {"Referer", Host(VeyProviderRole::HeXunPost) + "/jane/postarticle.aspx?articleid=555"}};
        auto script = Join(SignIn(fresh), {post});
        fresh = false;
        if (row.postStatus == 200)
            script.push_back(Page("blog", "/", row.home));
        // Only an edit that succeeded goes on to read the post's page, for its date.
        if (row.code == 0)
            script.push_back(
                Page("blog", "/555_d.html",
                     "<span class=\"ArticleTitleText\">春天</span>[2009-03-04 05:06:07]"));
        Expect(script);
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = QStringLiteral("jane");
        request.PostId = QStringLiteral("555");
        request.Post = NewPostRequest().Post;
        request.Post.Keywords = QStringLiteral("旧");
        request.Post.FirstCategoryId = QStringLiteral("11");
        TVeyCBAEditPostResultRec result;
        hexun->EditPost(host_, request, result);
        EXPECT_EQ(StatusOf(*hexun).ErrorCode, row.code);
        EXPECT_EQ(result.Done, row.code == 0);
        if (row.code == 0) {
            EXPECT_EQ(Std(result.Permalink), kBlog + "/555_d.html");
            EXPECT_EQ(QDateTimeFromDateTime(result.DatePublished),
                      QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7)));
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The site answers the delete with the same page in both rounds, so that answer decides nothing.
// The front page is read afterwards, and the post must be missing from it.
TEST_F(HeXun, ADeleteIsDoneOnlyWhenThePostLeavesTheList) {
    bool fresh = true;
    for (const bool stillListed : {false, true}) {
        SCOPED_TRACE(stillListed ? "still listed" : "gone");
        // The selected id is sent with a trailing comma, as a list of one. No page is fetched
        // before this request, so the class must supply the view state value itself.
        TReplayExchange remove =
            PostForm("post", "/inc/adminarticle.aspx?blogname=jane&deltype=1&page=1",
                     {{"__VIEWSTATE", "/wEPDwUKMTI4MTI2NzYwMGRk/Is9BJW08Mrl46J8MFHsHTy66KE="},
                      {"chkSelected", "101,"},
                      {"select", "0"},
                      {"ArticleID", "101"},
                      {"select2", "0"}},
                     "<p>ok</p>");
        remove.Headers = {
            {"Referer", Host(VeyProviderRole::HeXunPost) + "/inc/adminarticle.aspx?blogname=jane"}};
        // ListPage(0, 2) shows 100 and 101, so post 101 is still there; ListPage(2, 2) shows 102
        // and 103, so it is gone.
        Expect(Join(SignIn(fresh),
                    {remove, Page("blog", "/", ListPage(stillListed ? 0 : 2, 2, true))}));
        fresh = false;
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        TVeyCBADeletePostInfoRec request;
        request.BlogId = QStringLiteral("jane");
        request.PostId = QStringLiteral("101");
        EXPECT_EQ(hexun->DeletePost(host_, request), !stillListed);
        EXPECT_EQ(StatusOf(*hexun).ErrorCode, stillListed ? 98 : 0);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// A file must be smaller than MaxPictureBytes, 5242880, so exactly that size is refused with 104
// and one byte less is uploaded. The BMP row uses the small file, which leaves its type as the
// only ground for 145.
TEST_F(HeXun, PicturesUnderFiveMegabytesAndNotBmpAreUploaded) {
    QTemporaryDir dir;
    const QString small = WriteFile(dir.filePath(QStringLiteral("a.png")),
                                    std::string(TVeyBlogHeXunClass::MaxPictureBytes - 1, 'x'));
    const QString large = WriteFile(dir.filePath(QStringLiteral("b.png")),
                                    std::string(TVeyBlogHeXunClass::MaxPictureBytes, 'x'));
    const struct {
        const char* name;
        QString file;
        const char* type;
        uint8_t code;
    } rows[] = {{"5242880 bytes", large, "image/png", 104},
                {"a BMP picture", small, "image/bmp", 145},
                {"one byte less", small, "image/png", 0}};
    const std::string photo = Host(VeyProviderRole::HeXunPhoto);
    // One script serves all three rows and holds a single sign-in and upload. The refused rows
    // therefore have to stop before sending anything, even before signing in.
    Expect(
        Join(SignIn(),
             {Page("photo", "/upload/upload.aspx?isbbs=true",
                   "<input id=\"__VIEWSTATE\" value=\"vs1\"><input id=\"__EVENTVALIDATION\" "
                   "value=\"ev2\">"),
              PostParts("photo", "/upload/upload.aspx?isbbs=true",
                        {Field("__VIEWSTATE", "vs1"),
                         {"MyFile", "a.png", "image/png", std::string(5242879, 'x'), true},
                         Field("__EVENTVALIDATION", "ev2"),
                         Field("ImageButton1.x", "52"),
                         Field("ImageButton1.y", "10")},
                        "<script language='javascript'>parent.done('<img src=http://p.hexun.com/s_"
                        "9.jpg />')</script>")}));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        TVeyCBANewMediaObjectInfoRec request;
        request.BlogId = QStringLiteral("jane");
        request.Media = {QFileInfo(row.file).fileName(), QString::fromLatin1(row.type), row.file};
        TVeyCBANewMediaObjectResultRec result;
        hexun->NewMediaObject(host_, request, result);
        EXPECT_EQ(StatusOf(*hexun).ErrorCode, row.code);
        // The site answers with the address of the small picture, s_9.jpg, and the result must
        // name the big one, b_9.jpg. A refused file leaves the URL empty.
        EXPECT_EQ(Std(result.URL), row.code ? "" : "http://p.hexun.com/b_9.jpg");
    }
    EXPECT_EQ(bench_.Verdict(), "");
    (void)photo;
}

// CategoryNameText escapes each character that would break a form value: & becomes %26, + becomes
// %2B and a space becomes %20. Characters beyond one byte take the %u form, so 中, which is U+4E2D,
// becomes %u4E2D.
TEST_F(HeXun, ANewCategoryNameKeepsItsReservedCharacters) {
    EXPECT_EQ(Std(TVeyBlogHeXunClass::CategoryNameText(QStringLiteral("A&B+C=5% 中"))),
              "A%26B%2BC%3D5%25%20%u4E2D");
    TReplayExchange add =
        PostForm("post", "/ajaxresponseclient.ashx",
                 {{"blogId", "321"},
                  {"blogname", "jane"},
                  {"name", "A&B+C=5% x"},
                  {"AssembleName",
                   "App_Web_domeckxm, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"},
                  {"ServerTypeName", "ASP.i_categoryadmin_aspx"},
                  {"ServerMethodName", "AddCategory"}},
                 "42");
    add.Headers = {{"x-prototype-version", "1.6.0.2"}};
    // The numeric blog id, 321, is found in the AddCategory call on the admin page and sent back
    // as blogId; the answer's 42 becomes the new category's id.
    Expect(Join(SignIn(), {Page("post", "/i/categoryadmin.aspx?blogname=jane",
                                "<a onclick=\"AddCategory(321, 'x')\">add</a>"),
                           add}));
    const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
    TVeyCBANewCategoryResultRec result;
    hexun->NewCategory(host_, {QStringLiteral("jane"), QString(), QStringLiteral("A&B+C=5% x")},
                       result);
    EXPECT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    EXPECT_EQ(Std(result.Category.CategoryId), "42");
    EXPECT_EQ(Std(result.Category.Name), "A&B+C=5% x");
    EXPECT_EQ(bench_.Verdict(), "");
}

// Cancel is tried at two moments, from another thread while a reply is outstanding and from inside
// the captcha callback. Both must end in code 4, and the scripts stop at the point of cancelling,
// so a later request would show up in the verdict.
TEST_F(HeXun, ACancelEndsTheOperationWith4AndNothingIsSentAfter) {
    const struct {
        const char* name;
        bool whileHeld;
    } rows[] = {{"while a page is held", true}, {"while a code is awaited", false}};
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange form =
            Page("post", "/jane/postarticle.aspx",
                 "<input id=\"postid\" value=\"77\"><div id=\"verificationDiv\" "
                 "style=\"display:block\"><img id=\"verificationPic\" src=\"/v.aspx\"></div>");
        auto script = SignIn(fresh);
        fresh = false;
        if (row.whileHeld) {
            // Held long enough for the cancel to arrive while NewPost is still waiting for the
            // form.
            form.HoldMs = 30000;
            script.push_back(form);
        } else {
            script.push_back(form);
            script.push_back(Picture("post", "/v.aspx", TinyPng(), "image/png"));
        }
        Expect(script);
        // Used is taken as a starting point, so the wait below counts only this row's requests.
        const size_t before = bench_.Used();
        const IPtr<TVeyBlogHeXunClass> hexun = MakeInterfaced<TVeyBlogHeXunClass>();
        hexun->SetOnVerifyCode(
            [&hexun](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
                // A valid-looking code is still returned after the cancel, to show that the cancel
                // wins and the code is never sent for checking.
                hexun->Cancel();
                request.VerifyCode = QStringLiteral("c3");
                answer.Answer = 1;
            });
        std::thread canceller;
        if (row.whileHeld)
            canceller = std::thread([this, &hexun, before, &script] {
                while (bench_.Used() < before + script.size())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                hexun->Cancel();
            });
        TVeyCBANewPostResultRec result;
        hexun->NewPost(host_, NewPostRequest(), result);
        // The thread runs only in the held row. It uses hexun and script by reference and must be
        // joined before they go out of scope; destroying a joinable std::thread would also end the
        // program.
        if (canceller.joinable())
            canceller.join();
        EXPECT_EQ(StatusOf(*hexun).ErrorCode, 4);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

}  // namespace hexun_test

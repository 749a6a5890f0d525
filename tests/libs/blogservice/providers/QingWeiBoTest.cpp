// QingWeiBo against replays of the sign-in service, the site's AJAX
// endpoints and its edit pages.

#include "JebLibUtils.h"
#include "KibDianDianClass.h"
#include "KibQingWeiBoClass.h"
#include "SiteGroupSupport.h"
#include "VeyDianDianQingWeiBoHosts.h"
#include "VeySitePages.h"

#include <QTemporaryDir>
#include <QUrl>

#include <thread>

namespace qingweibo_test {

using namespace providers_test;
using namespace site_group_test;
namespace Role = VeyProviderRole;

const std::string kQwUid = "1234567";

std::string QwQing() {
    return Host(Role::QingWeiBoQing);
}
std::string QwSso() {
    return Host(Role::QingWeiBoSso);
}

// The browser text of the forms, with the address setting's default.
std::string QwAgent() {
    return "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: "
           "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; "
           "http://www.tesmar-pennolo.example) ; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; "
           ".NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; Maxthon 2.0)";
}

std::string QwCallback(const std::string& json) {
    return "<script>parent.sinaSSOController.loginCallBack(" + json + ");</script>";
}

// Both lists of a blog with nothing in them.
TScript QwEmptyLists() {
    return {Get("qing",
                "/blog/api/getartlist.php?ouid=" + kQwUid + "&page=1&varname=requestId_49999999",
                "{\"code\":\"A00006\",\"data\":{\"total\":\"0\",\"html\":\"\"}}"),
            Get("qing",
                "/blog/api/getdraftlist.php?uid=" + kQwUid + "&page=1&varname=requestId_49999999",
                "{\"code\":\"A00006\",\"data\":{\"total\":\"0\",\"html\":\"\"}}")};
}

std::string QwFragment(const std::string& html) {
    return QUrl::toPercentEncoding(Q(html)).toStdString();
}

std::string QwListAnswer(const std::string& total, const std::string& html) {
    return "{\"code\":\"A00006\",\"data\":{\"total\":\"" + total + "\",\"html\":\"" +
           QwFragment(html) + "\"}}";
}

// Unix seconds and milliseconds of the fixed clock.
std::string QwNowSeconds() {
    return std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toSecsSinceEpoch());
}
std::string QwNowMs() {
    return QwNowSeconds() + "000";
}

class QingWeiBo : public ::testing::Test {
protected:
    TFields LoginForm(const std::string& door = std::string()) const {
        TFields form = {{"entry", "blog"},
                        {"gateway", "1"},
                        {"from", ""},
                        {"savestate", "30"},
                        {"useticket", "0"}};
        if (!door.empty())
            form.push_back({"door", door});
        const TFields tail = {{"su", "amFuZQ=="},
                              {"service", "blog"},
                              {"sp", Std(password_)},
                              {"encoding", "UTF-8"},
                              {"crossdomain", "0"},
                              {"prelt", "0"},
                              {"callback", "parent.sinaSSOController.loginCallBack"},
                              {"returntype", "IFRAME"},
                              {"setdomain", "1"}};
        form.insert(form.end(), tail.begin(), tail.end());
        return form;
    }
    TReplayExchange LoginCall(const std::string& json, const std::string& door = std::string()) {
        TReplayExchange call = PostForm("sso", "/sso/login.php?client=ssologin.js(v1.4.2)",
                                        LoginForm(door), QwCallback(json));
        call.Headers = {{"Origin", QwSso()},
                        {"Referer", QwSso() + "/signup/signin.php?entry=blog"},
                        {"User-Agent", QwAgent()},
                        {"Content-Type", "application/x-www-form-urlencoded"},
                        {"Cache-Control", "no-cache"}};
        return call;
    }
    static TScript HandOver(const std::string& blogPage) {
        return {Get("ssohttp",
                    "/sso/login.php?url=http%3A%2F%2Fqing.weibo.com%2Fhome&gateway=1&service=qing&"
                    "useticket=0&returntype=META&_version_=PHP5-1.4",
                    "<html><script>location.replace(\"" + QwQing() +
                        "/crossdomain?ticket=t1\");</script></html>"),
                Get("qing", "/crossdomain?ticket=t1", "ok"), Get("qing", "/" + kQwUid, blogPage)};
    }
    static std::string BlogPage() {
        return "<html><head><title>简的茶_新浪轻博客</title></head><body><a href=\"/" + kQwUid +
               "\">me</a></body></html>";
    }
    TScript SignIn(const std::string& answer = "{\"retcode\":0,\"uid\":\"" + kQwUid + "\"}") {
        return Join({Get("sso", "/signup/signin.php?entry=blog", "<form>sign in</form>"),
                     LoginCall(answer)},
                    HandOver(BlogPage()));
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibQingWeiBoClass> New() {
        const IPtr<TKibQingWeiBoClass> qw = MakeInterfaced<TKibQingWeiBoClass>();
        Answering(*qw, captcha_);
        return qw;
    }
    TReplayExchange Ajax(const std::string& target, const std::string& referer,
                         const std::string& answer, const std::string& accept = "") const {
        TReplayExchange e;
        e.Role = "qing";
        e.Method = "POST";
        e.Target = target;
        e.Body = answer;
        e.Headers = {{"Referer", referer},
                     {"Origin", QwQing()},
                     {"Accept", accept.empty() ? Std(vey_site_pages::kBrowserAccept) : accept},
                     {"User-Agent", QwAgent()}};
        e.AbsentHeaders = {"X-Requested-With"};
        return e;
    }
    static TVeyCBAPostInfoRec Post(const std::string& link = "") {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("茶 & 水");
        post.Content = QStringLiteral("<p>a+b%</p>");
        post.Keywords = QStringLiteral("a,b");
        post.Link = Q(link);
        return post;
    }
    // The encoded fields of Post().
    static std::string Fields(const std::string& title = "%e8%8c%b6%20%26%20%e6%b0%b4") {
        return "body=%3cp%3ea%2bb%25%3c%2fp%3e&cover=&title=" + title;
    }
    static std::string PostLink(const std::string& id) {
        return QwQing() + "/" + kQwUid + "/" + id + ".html";
    }
    static std::string DraftLink(const std::string& id) {
        return QwQing() + "/draft/" + id + "/3?isdraft=1&time=" + QwNowSeconds() + "&from_page_6";
    }
    std::string LastPostBody() const {
        std::string body;
        for (const TReplayRequest& r : bench_.Requests())
            if (r.Method == "POST")
                body = r.Body;
        return body;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"qing", QwQing()},
                        {"sso", QwSso()},
                        {"ssohttp", Host(Role::QingWeiBoSsoHttp)},
                        {"api", Host(Role::QingWeiBoApi)},
                        {"sinablog", Host(Role::QingWeiBoSinaBlog)},
                        {"diandian", Host(Role::DianDianMain)}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(QwQing() + "/" + kQwUid);
        return host;
    }();
    TScriptedCaptcha captcha_{{}};
    bool fresh_ = true;
};

// ---------------------------------------------------------------- sign-in

TEST_F(QingWeiBo, TheBlogListAlwaysSignsInAfreshAndAKeptLoginKnowsItsUid) {
    bench_.Expect(Join(SignIn(), SignIn()));
    for (int round = 0; round < 2; ++round) {
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBAGetUsersBlogsResultRec result;
        qw->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*qw).Success) << Std(StatusOf(*qw).ErrorMessage);
        ASSERT_EQ(result.Blogs.size(), 1);
        EXPECT_EQ(Std(result.Blogs[0].BlogId), kQwUid);
        EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的茶");
        EXPECT_EQ(Std(result.Blogs[0].URL), QwQing() + "/" + kQwUid);
        EXPECT_EQ(Std(result.Text1), kQwUid);
        EXPECT_EQ(Std(result.Text2), Host(Role::QingWeiBoIcon));
    }
    EXPECT_EQ(bench_.Verdict(), "");

    // A new object on the kept login sends no sign-in, yet lists the uid's blog.
    bench_.Expect(QwEmptyLists());
    const IPtr<TKibQingWeiBoClass> qw = New();
    TVeyCBAGetRecentPostsInfoRec request;
    request.Count = 1;
    TVeyCBAGetRecentPostsResultRec result;
    qw->GetRecentPosts(host_, request, result);
    EXPECT_EQ(Std(qw->BlogId()), kQwUid);
    EXPECT_EQ(bench_.Verdict(), "");
}

// The hand-over page names where to go next: another site is not asked.
TEST_F(QingWeiBo, AHandOverToAnotherSiteIsNotFollowed) {
    bench_.Expect(
        {Get("sso", "/signup/signin.php?entry=blog", "<form>sign in</form>"),
         LoginCall("{\"retcode\":0,\"uid\":\"" + kQwUid + "\"}"),
         Get("ssohttp",
             "/sso/login.php?url=http%3A%2F%2Fqing.weibo.com%2Fhome&gateway=1&service=qing&"
             "useticket=0&returntype=META&_version_=PHP5-1.4",
             "<html><script>location.replace(\"http://elsewhere.test/crossdomain?ticket=t1\");"
             "</script></html>"),
         Get("qing", "/" + kQwUid, BlogPage())});
    const IPtr<TKibQingWeiBoClass> qw = New();
    TVeyCBAGetUsersBlogsResultRec result;
    qw->GetUsersBlogs(host_, result);
    EXPECT_TRUE(StatusOf(*qw).Success) << Std(StatusOf(*qw).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QingWeiBo, RefusedSignInsSayWhy) {
    const struct {
        const char* name;
        std::string answer;
        std::string blogPage;
        uint8_t code;
    } rows[] = {
        {"retcode 5", "{\"retcode\":5}", "", 109},
        {"retcode \"5\"", "{\"retcode\":\"5\"}", "", 109},
        {"retcode 101", "{\"retcode\":101,\"reason\":\"x\"}", "", 109},
        {"retcode \"101\"", "{\"retcode\":\"101\"}", "", 109},
        {"anything else", "{\"retcode\":\"2070\"}", "", 96},
        {"a blog page without the uid", "{\"retcode\":0,\"uid\":\"" + kQwUid + "\"}",
         "<title>x_新浪轻博客</title>", 104},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshPassword();
        host_.Password = password_;
        TScript script = {Get("sso", "/signup/signin.php?entry=blog"), LoginCall(row.answer)};
        if (!row.blogPage.empty())
            script = Join(script, HandOver(row.blogPage));
        bench_.Expect(script);
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBAGetUsersBlogsResultRec result;
        qw->GetUsersBlogs(host_, result);
        EXPECT_EQ(StatusOf(*qw).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*qw).ErrorClass), "EJebServerError");
        EXPECT_TRUE(result.Blogs.isEmpty());
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(QingWeiBo, ASignInAskingACodeGoesOnUntilTheCodeIsTaken) {
    const std::string crossdomain =
        "/crossdomain2.php?action=logincallback&retcode=4049&reason=%D3%C9%D3%DA%C4%FA%B5%C7%C2"
        "%BC%D2%EC%B3%A3%A3%AC%C7%EB%CC%EE%D0%B4%D1%E9%D6%A4%C2%EB&callback=parent."
        "sinaSSOController.loginCallBack&setdomain=1";
    const std::string asked =
        "{\"retcode\":\"4049\",\"reason\":\"\\u8bf7\\u8f93\\u5165\\u9a8c"
        "\\u8bc1\\u7801\"}";
    const auto pin = [] {
        TReplayExchange e =
            Picture("ssohttp", "/cgi/pin.php?r=48891331000000000&s=0", TinyPng(), "image/png");
        e.Headers = {{"Referer", Host(Role::QingWeiBoSinaBlog) + "/"}};
        return e;
    };
    const std::string accepted = "{\"retcode\":0,\"uid\":\"" + kQwUid + "\"}";
    TScript script = {Get("sso", "/signup/signin.php?entry=blog"),
                      LoginCall(asked),
                      Get("ssohttp", crossdomain),
                      pin(),
                      LoginCall(asked, "bad1"),
                      pin(),
                      LoginCall(accepted, "k7x2")};
    bench_.Expect(Join(script, HandOver(BlogPage())));
    captcha_ = TScriptedCaptcha({{1, "bad1"}, {1, "k7x2"}});
    const IPtr<TKibQingWeiBoClass> qw = New();
    TVeyCBAGetUsersBlogsResultRec result;
    qw->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*qw).Success) << Std(StatusOf(*qw).ErrorMessage);
    EXPECT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(captcha_.Calls(), 2);
    EXPECT_EQ(captcha_.ImagesThatExisted(), 2);
    EXPECT_EQ(bench_.Verdict(), "");

    // Given up at the window: 4, and no further sign-in is posted.
    password_ = FreshPassword();
    host_.Password = password_;
    bench_.Expect({Get("sso", "/signup/signin.php?entry=blog"), LoginCall(asked),
                   Get("ssohttp", crossdomain), pin()});
    captcha_ = TScriptedCaptcha({{0, ""}});
    const IPtr<TKibQingWeiBoClass> stopped = New();
    stopped->GetUsersBlogs(host_, result);
    EXPECT_EQ(StatusOf(*stopped).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------------ lists

TEST_F(QingWeiBo, ListsReadPagesUpToTheCountAndTheDraftsAfter) {
    const std::string first =
        "/blog/api/getartlist.php?ouid=" + kQwUid + "&page=1&varname=requestId_49999999";
    const std::string second =
        "/blog/api/getartlist.php?ouid=" + kQwUid + "&page=2&varname=requestId_49999999";
    const std::string drafts =
        "/blog/api/getdraftlist.php?uid=" + kQwUid + "&page=1&varname=requestId_49999999";
    TReplayExchange page1 =
        Get("qing", first,
            QwListAnswer("5", "<div id=\"author_2_901_a\"></div><div id=\"author_2_902_a\">"));
    page1.Headers = {{"Referer", QwQing() + "/home#post"}};
    TReplayExchange page2 =
        Get("qing", second,
            QwListAnswer("5", "<div id=\"author_2_903_a\"></div><div id=\"author_2_904_a\">"));
    page2.Headers = {{"Referer", QwQing() + first}};
    TReplayExchange none = Get("qing", first, "{\"code\":\"A00006\",\"data\":{\"total\":null}}");
    TReplayExchange draftPage =
        Get("qing", drafts,
            QwListAnswer("4", "<a href=\"" + QwQing() + "/draft/77/3?isdraft=1\">d</a><a href=\"" +
                                  QwQing() + "/draft/78\">e</a>"));
    draftPage.Headers = {{"Referer", QwQing() + "/home#drafts"}};
    bench_.Expect(Join(SignedIn(), {page1, page2, none, draftPage}));

    const struct {
        int count;
        std::vector<std::string> ids;
        std::vector<uint8_t> states;
    } rows[] = {{3, {"901", "902", "903"}, {0, 0, 0}}, {2, {"77", ""}, {1, 1}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBAGetRecentPostsInfoRec request;
        request.Count = row.count;
        TVeyCBAGetRecentPostsResultRec result;
        qw->GetRecentPosts(host_, request, result);
        ASSERT_TRUE(StatusOf(*qw).Success) << Std(StatusOf(*qw).ErrorMessage);
        ASSERT_EQ(size_t(result.Posts.size()), row.ids.size());
        for (size_t i = 0; i < row.ids.size(); ++i) {
            EXPECT_EQ(Std(result.Posts[i].PostId), row.ids[i]);
            EXPECT_EQ(result.Posts[i].PostStatus, row.states[i]);
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");

    // Nothing asked for is nothing sent; a total that is no number is 96.
    const IPtr<TKibQingWeiBoClass> empty = New();
    TVeyCBAGetRecentPostsResultRec result;
    empty->GetRecentPosts(host_, {QString(), 0}, result);
    EXPECT_TRUE(StatusOf(*empty).Success);
    EXPECT_TRUE(result.Posts.isEmpty());
    const std::string odd = "{\"code\":\"A00006\",\"data\":{\"total\":\"many\",\"html\":\"\"}}";
    bench_.Expect(Get("qing", first, odd));
    const IPtr<TKibQingWeiBoClass> qw = New();
    qw->GetRecentPosts(host_, {QString(), 2}, result);
    EXPECT_EQ(StatusOf(*qw).ErrorCode, 96);
    EXPECT_EQ(Std(StatusOf(*qw).ErrorMessage), odd);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QingWeiBo, AListEndsAtAPageThatAddsNothing) {
    const std::string page =
        "/blog/api/getartlist.php?ouid=" + kQwUid + "&page=%1&varname=requestId_49999999";
    bench_.Expect(
        Join(SignedIn(),
             {Get("qing", Std(Q(page).arg(1)), QwListAnswer("9", "<i id=\"author_2_5_\">")),
              Get("qing", Std(Q(page).arg(2)), QwListAnswer("9", "<p>none</p>")),
              Get("qing",
                  "/blog/api/getdraftlist.php?uid=" + kQwUid + "&page=1&varname=requestId_49999999",
                  QwListAnswer("0", ""))}));
    const IPtr<TKibQingWeiBoClass> qw = New();
    TVeyCBAGetRecentPostsResultRec result;
    qw->GetRecentPosts(host_, {QString(), 9}, result);
    ASSERT_EQ(result.Posts.size(), 1);
    EXPECT_EQ(Std(result.Posts[0].Link), PostLink("5"));
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------------ posts

TEST_F(QingWeiBo, APostIsReadFromItsEditPage) {
    const auto page = [](const std::string& title) {
        return "<html><head><meta charset=\"utf-8\"></head><body><input id=\"inputTitle\" "
               "value=\" " +
               title +
               " \"><input class=\"inputTag\" value=\"茶,水\"><select id=\"limitSettingBlog\">"
               "<option value=\"0\">all</option><option value=\"1\" selected>me</option></select>"
               "<input id=\"timeInput\" value=\"1330837560\"><textarea id=\"textAreaBox\" "
               "style=\"display:none;\">&lt;p&gt;a &amp; b&#33;&nbsp;&lt;/p&gt;</textarea></body>"
               "</html>";
    };
    TReplayExchange published = Get("qing", "/edit/901/?from_page_3", page("茶 &amp; 水"));
    published.Headers = {
        {"Referer", QwQing() + "/home#post"},
        {"User-Agent", Std(QStringLiteral("Mozilla/5.0 (Windows NT 5.1) AppleWebKit/535.12 "
                                          "(KHTML, like Gecko) Maxthon/3.4.2.3000 "
                                          "Chrome/18.0.966.0 Safari/535.12"))}};
    TReplayExchange draft =
        Get("qing", "/draft/77/3?isdraft=1&time=" + QwNowSeconds() + "&from_page_6", page(""));
    draft.Headers = {{"Referer", QwQing() + "/home#drafts"}};
    bench_.Expect(Join(SignedIn(), {published, draft}));
    const struct {
        const char* id;
        std::string link;
        uint8_t state;
        const char* title;
        uint8_t read;
    } rows[] = {{"901", PostLink("901"), 0, "茶 & 水", 2},
                {"77", QwQing() + "/draft/77/3?isdraft=1", 1, "标题选填", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBAGetPostInfoRec request;
        request.PostId = Q(row.id);
        request.Permalink = Q(row.link);
        request.PostStatus = row.state;
        TVeyCBAGetPostResultRec result;
        qw->GetPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*qw).Success) << Std(StatusOf(*qw).ErrorMessage);
        EXPECT_EQ(Std(result.Post.Title), row.title);
        EXPECT_EQ(Std(result.Post.Keywords), "茶,水");
        EXPECT_EQ(result.Post.PostStatus, row.read);
        EXPECT_EQ(Std(result.Post.Link), row.link);
        // As the browser's editor shows it, so an edit sends no escapes back.
        EXPECT_EQ(Std(result.Post.Content), "<p>a & b!\u00a0</p>");
        EXPECT_EQ(TJebLibUtils::DateTimeToUnix(result.Post.DateCreated), 1330837560);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(QingWeiBo, NewPostsGoAsTheFormAndRefusalsCarryTheSitesText) {
    const std::string referer = QwQing() + "/blog/controllers/post.php?type=text";
    const std::string tail = "&isDay=0&picid=&sync_weibo=0&weiboEventId=0";
    const struct {
        const char* name;
        uint8_t state;
        const char* title;
        const char* target;
        std::string answer;
        std::string body;
        uint8_t code;
        std::string message;
        std::string link;
    } rows[] = {
        {"published, the empty title's placeholder sent empty", 0, "标题选填",
         "/blog/api/artpost.php", "{\"code\":\"A00006\",\"data\":\"901\"}",
         Fields("") + "&privacy=0&tag=a%2cb&type=text&pub=null&time=" + QwNowMs() + tail, 0, "",
         PostLink("901")},
        {"private", 2, nullptr, "/blog/api/artpost.php", "{\"code\":\"A00006\",\"data\":\"902\"}",
         Fields() + "&privacy=1&tag=a%2cb&type=text&pub=null&time=" + QwNowMs() + tail, 0, "",
         PostLink("902")},
        {"draft", 1, nullptr, "/blog/api/draftpost.php", "{\"code\":\"A00006\",\"data\":\"77\"}",
         Fields() + "&privacy=0&tag=a%2cb&type=text&pub=draft&time=" + QwNowMs() + tail, 0, "",
         DraftLink("77")},
        {"refused with a message", 0, nullptr, "/blog/api/artpost.php",
         "{\"code\":\"A00001\",\"message\":\"\\u6ca1\\u6709\\u6743\\u9650\"}",
         Fields() + "&privacy=0&tag=a%2cb&type=text&pub=null&time=" + QwNowMs() + tail, 99,
         "没有权限", ""},
        {"refused without", 0, nullptr, "/blog/api/artpost.php", "{\"code\":\"A00001\"}",
         Fields() + "&privacy=0&tag=a%2cb&type=text&pub=null&time=" + QwNowMs() + tail, 98,
         "{\"code\":\"A00001\"}", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(Join(SignedIn(), {Ajax(row.target, referer, row.answer)}));
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBANewPostInfoRec request;
        request.BlogId = Q(kQwUid);
        request.Post = Post();
        if (row.title)
            request.Post.Title = QString::fromUtf8(row.title);
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        qw->NewPost(host_, request, result);
        EXPECT_EQ(StatusOf(*qw).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*qw).ErrorMessage), row.message);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(LastPostBody(), row.body);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(QingWeiBo, EditsKeepThePagesPrivacyAndAPublishedPostNeverBecomesADraft) {
    const std::string editPage =
        "<div class=\"asideBox setLimit\"><a value=\"0\" selected=\"false\">all</a><a "
        "value=\"1\" selected=\"true\">me</a><a value=\"2\">x</a></div>";
    const std::string draftReferer = DraftLink("77");
    const std::string tail = "&time=" + QwNowMs();
    const struct {
        const char* name;
        const char* id;
        std::string link;
        uint8_t state;
        const char* target;
        std::string referer;
        std::string fields;
        std::string permalink;
    } rows[] = {
        {"published keeps the page's privacy", "901", PostLink("901"), 0, "/blog/api/artedit.php",
         QwQing() + "/edit/901/?from_page_3",
         "&privacy=1&tag=a%2cb&type=text&pub=null" + tail + "&blogid=901&release=0",
         PostLink("901")},
        {"a draft kept a draft", "77", draftReferer, 1, "/blog/api/edit.php", draftReferer,
         "&privacy=0&tag=a%2cb&type=text&pub=draft" + tail + "&blogid=77&release=1",
         DraftLink("77")},
        {"a draft published privately", "77", draftReferer, 2, "/blog/api/artedit.php",
         draftReferer, "&privacy=1&tag=a%2cb&type=text&pub=null" + tail + "&blogid=77&release=1",
         PostLink("77")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TScript script = SignedIn();
        if (row.state == 0)
            script.push_back(Get("qing", "/edit/901/?from_page_3", editPage));
        script.push_back(Ajax(row.target, row.referer,
                              "{\"code\":\"A00006\",\"data\":\"" + std::string(row.id) + "\"}"));
        bench_.Expect(script);
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = Q(kQwUid);
        request.PostId = Q(row.id);
        request.Post = Post(row.link);
        request.PostStatus = row.state;
        TVeyCBAEditPostResultRec result;
        qw->EditPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*qw).Success) << Std(StatusOf(*qw).ErrorMessage);
        EXPECT_TRUE(result.Done);
        EXPECT_EQ(Std(result.Permalink), row.permalink);
        EXPECT_EQ(LastPostBody(), "domain=0&" + Fields() + row.fields);
        EXPECT_EQ(bench_.Verdict(), "");
    }

    const size_t before = bench_.Requests().size();
    const IPtr<TKibQingWeiBoClass> qw = New();
    TVeyCBAEditPostInfoRec request;
    request.BlogId = Q(kQwUid);
    request.PostId = QStringLiteral("901");
    request.Post = Post(PostLink("901"));
    request.PostStatus = 1;
    TVeyCBAEditPostResultRec result;
    qw->EditPost(host_, request, result);
    EXPECT_EQ(StatusOf(*qw).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*qw).ErrorMessage), "新浪轻博客不支持编辑文章为草稿");
    EXPECT_FALSE(result.Done);
    EXPECT_EQ(bench_.Requests().size(), before);
}

TEST_F(QingWeiBo, DeletesAreConfirmedOrFail) {
    const struct {
        const char* id;
        std::string link;
        std::string body;
        std::string answer;
        bool done;
        uint8_t code;
    } rows[] = {
        {"901", PostLink("901"), "from_page=3&mid=0&blogid=901", "{\"code\":\"A00006\"}", true, 0},
        {"77", DraftLink("77"), "blogid=77", "{\"code\":\"A00006\"}", true, 0},
        {"78", DraftLink("78"), "blogid=78", "{\"code\":\"B00001\",\"message\":\"无权\"}", false,
         99},
        {"79", DraftLink("79"), "blogid=79", "<p>busy</p>", false, 98},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        bench_.Expect(Join(SignedIn(),
                           {Ajax("/blog/api/artdel.php", QwQing() + "/home", row.answer, "*/*")}));
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBADeletePostInfoRec request;
        request.BlogId = Q(kQwUid);
        request.PostId = Q(row.id);
        request.ExtraText = Q(row.link);
        EXPECT_EQ(qw->DeletePost(host_, request), row.done);
        EXPECT_EQ(StatusOf(*qw).ErrorCode, row.code);
        EXPECT_EQ(LastPostBody(), row.body);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(QingWeiBo, PicturesAreUploadedAfterAFreshSignIn) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const auto upload = [](const std::string& answer) {
        TReplayExchange e =
            PostParts("api", "/statuses/upload_pic.json?source=5820731649",
                      {Field("print_mark", "0"),
                       Field("Filename", "p.png"),
                       Field("status", "p.png"),
                       {"pic", "p.png", "application/octet-stream", TinyPng(), true},
                       Field("Upload", "Submit Query")},
                      answer);
        e.Headers = {{"Origin", QwQing()},
                     {"Referer", QwQing() + "/blog/static/swf/markBlogUp.swf?1"}};
        return e;
    };
    const std::string none = "{\"error\":\"bad\"}";
    // Each upload signs in, kept login or not.
    bench_.Expect(Join(SignIn(),
                       {upload("{\"original_pic\":\"http://ww1.sinaimg.cn/large/p.png\"}")},
                       Join(SignIn(), {upload(none)})));
    for (const std::string& url :
         {std::string("http://ww1.sinaimg.cn/large/p.png"), std::string()}) {
        const IPtr<TKibQingWeiBoClass> qw = New();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        qw->NewMediaObject(host_, request, result);
        EXPECT_EQ(Std(result.URL), url);
        EXPECT_EQ(StatusOf(*qw).ErrorCode, url.empty() ? 98 : 0);
        if (url.empty()) {
            EXPECT_EQ(Std(StatusOf(*qw).ErrorMessage), none);
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");

    // A picture that cannot be read fails before anything is sent.
    const size_t before = bench_.Requests().size();
    const IPtr<TKibQingWeiBoClass> qw = New();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("gone.png"), QStringLiteral("image/png"),
                     dir.filePath(QStringLiteral("gone.png"))};
    TVeyCBANewMediaObjectResultRec result;
    qw->NewMediaObject(host_, request, result);
    EXPECT_FALSE(StatusOf(*qw).Success);
    EXPECT_EQ(bench_.Requests().size(), before);
}

TEST_F(QingWeiBo, CategoriesAreNoneAndNewOnesUnsupported) {
    const IPtr<TKibQingWeiBoClass> qw = New();
    TVeyCBAGetCategoriesResultRec categories;
    qw->GetCategories(host_, {Q(kQwUid), QString()}, categories);
    EXPECT_TRUE(StatusOf(*qw).Success);
    EXPECT_TRUE(categories.Categories.isEmpty());
    TVeyCBANewCategoryResultRec made;
    qw->NewCategory(host_, {Q(kQwUid), QString(), QStringLiteral("茶")}, made);
    EXPECT_EQ(made.Status.ErrorCode, 128);
    EXPECT_EQ(bench_.Requests().size(), 0u);
}

TEST_F(QingWeiBo, ACancelWhileThePostIsHeldKeeps4) {
    TReplayExchange held =
        Ajax("/blog/api/artpost.php", QwQing() + "/blog/controllers/post.php?type=text", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibQingWeiBoClass> qw = New();
    // The sign-in's five requests, then the post.
    const size_t until = 6;
    std::thread canceller([this, &qw, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        qw->Cancel();
    });
    TVeyCBANewPostInfoRec request;
    request.BlogId = Q(kQwUid);
    request.Post = Post();
    TVeyCBANewPostResultRec result;
    qw->NewPost(host_, request, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*qw).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), until);
}

// One user name and password on both light blogs: each site has its own
// kept login, so each signs in, whichever comes first.
TEST_F(QingWeiBo, OneAccountOnBothLightBlogsSignsInOnEach) {
    for (const bool dianDianFirst : {true, false}) {
        SCOPED_TRACE(dianDianFirst);
        password_ = FreshPassword();
        host_.Password = password_;
        TReplayExchange login = PostForm("diandian", "/login",
                                         {{"account", "jane"},
                                          {"password", Std(password_)},
                                          {"nextUrl", ""},
                                          {"lcallback", ""},
                                          {"persistent", "1"}});
        login.Status = 302;
        login.Location = Host(Role::DianDianMain) + "/home";
        const TScript dianDian = {login, Get("diandian", "/home", "<p>home</p>")};
        const TScript qing = Join(SignIn(), QwEmptyLists());
        bench_.Expect(dianDianFirst ? Join(dianDian, qing) : Join(qing, dianDian));
        const auto signInDianDian = [this] {
            TVeyCBACustomHostInfoRec account = host_;
            account.BlogURL = QStringLiteral("http://jane.diandian.com");
            const IPtr<TKibDianDianClass> dd = MakeInterfaced<TKibDianDianClass>();
            EXPECT_TRUE(dd->Login(account)) << Std(StatusOf(*dd).ErrorMessage);
        };
        const auto listQingWeiBo = [this] {
            const IPtr<TKibQingWeiBoClass> qw = New();
            TVeyCBAGetRecentPostsResultRec result;
            qw->GetRecentPosts(host_, {QString(), 1}, result);
            EXPECT_TRUE(StatusOf(*qw).Success) << Std(StatusOf(*qw).ErrorMessage);
        };
        if (dianDianFirst) {
            signInDianDian();
            listQingWeiBo();
        } else {
            listQingWeiBo();
            signInDianDian();
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST(QingWeiBoText, TimesAndTextAreas) {
    EXPECT_EQ(TJebLibUtils::DateTimeToUnix(TKibQingWeiBoClass::ParseTimeInput(" 1330837560123 ")),
              1330837560);
    const struct {
        const char* source;
        const char* text;
    } rows[] = {{"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
                {"a &amp;amp; b", "a &amp; b"},
                {"&#x8336;&#33;", "茶!"},
                {"<p>raw</p>", "<p>raw</p>"},
                {"", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(Std(TKibQingWeiBoClass::TextAreaText(QString::fromUtf8(row.source))), row.text)
            << row.source;
}

}  // namespace qingweibo_test

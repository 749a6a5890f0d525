// The Sina blog against a replay of its sign-in and the owner's pages.

#include "SinaBaiduSupport.h"
#include "VeyCustomBlogAPI.h"
#include "VeySinaBaiduHosts.h"
#include "VeySinaBlogClass.h"
#include "VeySiteProviders.h"

#include <thread>

using namespace providers_test;
namespace Role = VeyProviderRole;

namespace {

const std::string kUid = "1234567";
const std::string kPostId = "4a5b6c7d0100abc1";
using TForm = std::vector<std::pair<std::string, std::string>>;

std::string SignInAnswer(const std::string& json) {
    return "<script>parent.sinaSSOController.loginCallBack(" + json + ");</script>";
}

class Sina : public ::testing::Test {
public:
    TForm LoginForm(const std::string& door = std::string()) const {
        TForm form = {{"entry", "blog"},
                      {"gateway", "1"},
                      {"from", ""},
                      {"savestate", "30"},
                      {"useticket", "0"}};
        if (!door.empty())
            form.push_back({"door", door});
        const TForm tail = {{"su", QByteArray("jane%40example.com").toBase64().toStdString()},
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

    TReplayExchange LoginCall(const std::string& answer, const std::string& door = std::string()) {
        TReplayExchange call = SiteFormPost("secure", "/sso/login.php?client=ssologin.js(v1.4.2)",
                                            LoginForm(door), SignInAnswer(answer));
        call.Headers = {{"Origin", Host(Role::SinaLoginSecure)},
                        {"User-Agent", Std(VeyBrowser::UserAgent)},
                        {"Referer", Host(Role::SinaLoginSecure) + "/signup/signin.php?entry=blog"},
                        {"Content-Type", "application/x-www-form-urlencoded"},
                        {"Accept-Language", "zh-cn"}};
        return call;
    }

    std::vector<TReplayExchange> SignIn(const std::string& home = HomePage()) {
        return {Get("secure", "/signup/signin.php?entry=blog", "<form>sign in</form>"),
                LoginCall("{\"retcode\":0,\"uid\":\"" + kUid + "\"}"),
                Get("blog", "/u/" + kUid, home)};
    }

    static std::string HomePage() {
        return "<html><head><title>Jane</title></head><body><script>var s={$uid : \"" + kUid +
               "\"};</script><div id=\"blogTitle\"><h1><a href=\"" + Host(Role::SinaBlog) +
               "/jane\">home</a></h1><span id=\"blognamespan\">Jane&nbsp;&amp; Tea</span></div>"
               "</body></html>";
    }

    TVeyCBACustomHostInfoRec Account() const {
        TVeyCBACustomHostInfoRec host;
        host.HostId = 3001;
        host.UserName = QStringLiteral("jane@example.com");
        host.Password = password_;
        host.BlogURL = Q(Host(Role::SinaBlog) + "/jane");
        return host;
    }

    IPtr<TVeySinaBlogClass> NewSina() {
        const IPtr<TVeySinaBlogClass> sina = MakeInterfaced<TVeySinaBlogClass>();
        sina->SetOnVerifyCode(
            [this](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
                captcha_.Answer(request, answer);
            });
        return sina;
    }

    static std::string PostLink(const std::string& id) {
        return Host(Role::SinaBlog) + "/s/blog_" + id + ".html";
    }
    static std::string EditLink(const std::string& id) {
        return Host(Role::SinaControl) + "/admin/article/article_edit.php?blog_id=" + id;
    }

    TRecordedWaits waits_;
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"login", Host(Role::SinaLogin)},
                        {"secure", Host(Role::SinaLoginSecure)},
                        {"blog", Host(Role::SinaBlog)},
                        {"control", Host(Role::SinaControl)},
                        {"category", Host(Role::SinaCategory)},
                        {"upload", Host(Role::SinaUpload)},
                        {"picture", Host(Role::SinaPicture)}}};
    QString password_ = FreshSinaBaiduPassword();
    TScriptedCaptcha captcha_{{}};
    QTemporaryDir dir_;
};

// ---------------------------------------------------------------- sign-in

TEST_F(Sina, SignsInWithThePasswordEncodedAndReadsTheBlogFromItsHomePage) {
    bench_.Expect(SignIn());
    const IPtr<TVeySinaBlogClass> sina = NewSina();
    TVeyCBAGetUsersBlogsResultRec result;
    sina->GetUsersBlogs(Account(), result);
    const TVeyExecutionStatusRec status = StatusOf(*sina);
    ASSERT_TRUE(status.Success) << Std(status.ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), kUid);
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "Jane & Tea");
    EXPECT_EQ(Std(result.Blogs[0].URL), Host(Role::SinaBlog) + "/jane");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 22);
    EXPECT_EQ(Std(result.Blogs[0].Tags.last()), "杂谈");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Sina, ASecondOperationReusesTheSignInAndCategoriesComeFromTheAddPage) {
    const std::string addPage =
        "<form><select id=\"c\" name=\"blog_class\"><option value=\"00\">默认</option>"
        "<option value=\"11\">Tea &amp; Cake</option><option value=\"12\">Notes</option>"
        "</select><select name=\"other\"><option value=\"9\">x</option></select></form>";
    const TReplayExchange page = Get("control", "/admin/article/article_add.php", addPage);
    bench_.Expect(SignIn() + std::vector<TReplayExchange>{page, page});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBAGetCategoriesResultRec result;
        sina->GetCategories(Account(), {Q(kUid), QString()}, result);
        EXPECT_TRUE(StatusOf(*sina).Success);
        ASSERT_EQ(result.Categories.size(), 2);
        EXPECT_EQ(Std(result.Categories[0].Name), "Tea & Cake");
        EXPECT_EQ(Std(result.Categories[0].CategoryId), "11");
        EXPECT_EQ(Std(result.Categories[1].URL),
                  Host(Role::SinaBlog) + "/s/articlelist_" + kUid + "_12_1.html");
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Sina, SignInOutcomes) {
    const std::string crossdomain =
        "/crossdomain2.php?action=logincallback&retcode=4049&reason=%D3%C9%D3%DA%C4%FA%B5%C7%C2"
        "%BC%D2%EC%B3%A3%A3%AC%C7%EB%CC%EE%D0%B4%D1%E9%D6%A4%C2%EB&callback=parent."
        "sinaSSOController.loginCallBack&setdomain=1";
    const std::string pin = "/cgi/pin.php?r=48891331000000000&s=0";
    const std::string asked =
        "{\"retcode\":\"4049\",\"reason\":\"\\u8bf7\\u8f93\\u5165\\u9a8c"
        "\\u8bc1\\u7801\"}";
    const struct {
        const char* name;
        std::function<std::vector<TReplayExchange>(Sina&)> script;
        std::vector<std::pair<int, std::string>> answers;
        uint8_t code;
        const char* message;
    } rows[] = {
        {"refused",
         [](Sina& t) {
             return std::vector<TReplayExchange>{
                 Get("secure", "/signup/signin.php?entry=blog"),
                 t.LoginCall("{\"retcode\":\"101\",\"reason\":\"wrong\"}")};
         },
         {},
         109,
         nullptr},
        {"a closed blog",
         [](Sina& t) {
             return t.SignIn("<a href=\"" + Host(Role::SinaControl) +
                             "/myblog/htmlsource/blog_notopen.php?uid=1\">open</a>");
         },
         {},
         104,
         "此博客还没有开通或已被关闭。"},
        {"anything else",
         [](Sina& t) {
             return std::vector<TReplayExchange>{Get("secure", "/signup/signin.php?entry=blog"),
                                                 t.LoginCall("{\"retcode\":\"2070\"}")};
         },
         {},
         96,
         nullptr},
        {"a captcha answered",
         [&](Sina& t) {
             std::vector<TReplayExchange> s{Get("secure", "/signup/signin.php?entry=blog"),
                                            t.LoginCall(asked), Get("login", crossdomain),
                                            SitePng("login", pin)};
             s[3].Headers = {{"Referer", Host(Role::SinaBlog) + "/"}};
             s.push_back(t.LoginCall("{\"retcode\":0,\"uid\":\"" + kUid + "\"}", "k7x2"));
             s.push_back(Get("blog", "/u/" + kUid, HomePage()));
             return s;
         },
         {{1, "k7x2"}},
         0,
         nullptr},
        {"a captcha given up on the second picture",
         [&](Sina& t) {
             return std::vector<TReplayExchange>{Get("secure", "/signup/signin.php?entry=blog"),
                                                 t.LoginCall(asked),
                                                 Get("login", crossdomain),
                                                 SitePng("login", pin),
                                                 t.LoginCall(asked, "k7x2"),
                                                 SitePng("login", pin)};
         },
         {{1, "k7x2"}, {0, ""}},
         4,
         nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshSinaBaiduPassword();
        captcha_ = TScriptedCaptcha(row.answers);
        TSiteReplay bench(*settings_, {{"login", Host(Role::SinaLogin)},
                                       {"secure", Host(Role::SinaLoginSecure)},
                                       {"blog", Host(Role::SinaBlog)}});
        bench.Expect(row.script(*this));
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBAGetUsersBlogsResultRec result;
        sina->GetUsersBlogs(Account(), result);
        const TVeyExecutionStatusRec status = StatusOf(*sina);
        EXPECT_EQ(status.ErrorCode, row.code);
        EXPECT_EQ(status.Success, row.code == 0) << Std(status.ErrorMessage);
        if (row.message) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        if (row.code == 109 || row.code == 96) {
            EXPECT_NE(Std(status.ErrorMessage).find("retcode"), std::string::npos);
        }
        EXPECT_EQ(captcha_.Calls(), int(row.answers.size()));
        EXPECT_EQ(bench.Verdict(), "");
    }
}

TEST_F(Sina, ACancelDuringTheCaptchaQuestionSendsNothingMore) {
    bench_.Expect({Get("secure", "/signup/signin.php?entry=blog"),
                   LoginCall("{\"retcode\":\"4049\"}"),
                   Get("login",
                       "/crossdomain2.php?action=logincallback&retcode=4049&reason=%D3%C9%D3%DA"
                       "%C4%FA%B5%C7%C2%BC%D2%EC%B3%A3%A3%AC%C7%EB%CC%EE%D0%B4%D1%E9%D6%A4%C2%EB"
                       "&callback=parent.sinaSSOController.loginCallBack&setdomain=1"),
                   SitePng("login", "/cgi/pin.php?r=48891331000000000&s=0")});
    const IPtr<TVeySinaBlogClass> sina = MakeInterfaced<TVeySinaBlogClass>();
    sina->SetOnVerifyCode([&sina](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& a) {
        sina->Cancel();
        a.Answer = 1;
        request.VerifyCode = QStringLiteral("k7x2");
    });
    TVeyCBAGetUsersBlogsResultRec result;
    sina->GetUsersBlogs(Account(), result);
    EXPECT_EQ(StatusOf(*sina).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------- operations

std::string ListPage(const std::string& counter, const std::vector<std::string>& links) {
    std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=utf-8\"></head><body><span comp_title=\"" +
        counter + "\">n</span><div class=\"articleList\">";
    for (const std::string& link : links)
        page += "<p><a href=\"" + link + "\">t</a></p>";
    return page + "</div></body></html>";
}

TEST_F(Sina, RecentPostsReadPagesToTheTotalThenPrivatePostsAndDrafts) {
    const std::string list = "/s/articlelist_" + kUid + "_0_";
    const std::string owner =
        "/blog_rebuild/blog/controllers/articlelist.php?uid=" + kUid + "&status=";
    const auto id = [](int n) { return "4a5b6c7d0100ab0" + std::to_string(n); };
    bench_.Expect(SignIn() +
                  std::vector<TReplayExchange>{
                      Get("blog", list + "1.html",
                          ListPage("全部博文(3)", {PostLink(id(1)), PostLink(id(2))})),
                      Get("blog", list + "2.html", ListPage("全部博文(3)", {PostLink(id(3))})),
                      Get("control", owner + "5", ListPage("私密博文(1)", {PostLink(id(4))})),
                      Get("control", owner + "3",
                          ListPage("草稿箱(3)", {EditLink(id(5)), EditLink(id(5)), EditLink(id(6)),
                                                 EditLink(id(7))}))});
    const IPtr<TVeySinaBlogClass> sina = NewSina();
    TVeyCBAGetRecentPostsResultRec result;
    sina->GetRecentPosts(Account(), {Q(kUid), 6}, result);
    EXPECT_TRUE(StatusOf(*sina).Success) << Std(StatusOf(*sina).ErrorMessage) << bench_.Verdict();
    ASSERT_EQ(result.Posts.size(), 6);
    const uint8_t states[] = {0, 0, 0, 2, 1, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Std(result.Posts[i].PostId), id(i + 1)) << i;
        EXPECT_EQ(result.Posts[i].PostStatus, states[i]) << i;
    }
    EXPECT_EQ(Std(result.Posts[4].Link), EditLink(id(5)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Sina, APostComesFromItsEditPageOrAfterTheErrorAddressFromThePublicPage) {
    const std::string editPage =
        "<html><body><form><input type=\"text\" id=\"date_pub\" value=\"2026-04-01\"/>"
        "<input id=\"articleTime\" name=\"time\" value=\"08:15:00\"/>"
        "<input id=\"articleTitle\" value=\" Tea and cake \"/>"
        "<textarea name=\"blog_body\" id=\"b\">&lt;p&gt;Body &amp;amp; more&lt;/p&gt;</textarea>"
        "<div id=\"sinaeditor_iframe\"></div><select name=\"blog_class\">"
        "<option value=\"00\">默认</option><option value=\"11\">Tea</option>"
        "<option value=\"12\" selected=\"selected\">Notes</option><option value=\"13\">x</option>"
        "</select><input id=\"articleTagInput\" value=\"tea cake\"/></form></body></html>";
    const std::string publicPage =
        "<html><body><h2 class=\"titName SG_txta\">Tea&nbsp;time</h2>"
        "<span class=\"time SG_txtc\">(2026-03-02 10:11:12)</span><table><tr>"
        "<td class=\"blog_tag\"><a href=\"http://search.sina.test/?q=tea&ts=bpost&stype=tag\">tea"
        "</a><a href=\"http://search.sina.test/?q=cake&ts=bpost&stype=tag\">cake</a></td>"
        "<td class=\"blog_class\"><a href=\"" +
        Host(Role::SinaBlog) + "/s/articlelist_" + kUid +
        "_12_1.html\">Notes</a></td></tr></table><div class=\"articalContent  \"><p>Body</p>"
        "</div><br/><br/><div class=\"shareUp\">share</div></body></html>";
    const std::string editTarget = "/admin/article/article_edit.php?blog_id=" + kPostId;
    TReplayExchange owner = Get("control", editTarget, editPage);
    owner.Headers = {{"Accept", "*/*"}};
    bench_.Expect(SignIn() + std::vector<TReplayExchange>{
                                 owner,
                                 Get("control", editTarget,
                                     "<script>location='" + Host(Role::SinaBlog) +
                                         "/main_v5/ria/error.html?ref=x'</script>"),
                                 Get("blog", "/s/blog_" + kPostId + ".html", publicPage)});
    for (const bool fromEditPage : {true, false}) {
        SCOPED_TRACE(fromEditPage);
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBAGetPostResultRec result;
        TVeyCBAGetPostInfoRec request;
        request.PostId = Q(kPostId);
        sina->GetPost(Account(), request, result);
        EXPECT_TRUE(StatusOf(*sina).Success);
        const TVeyCBAPostInfoRec& post = result.Post;
        EXPECT_EQ(Std(post.Link), PostLink(kPostId));
        EXPECT_EQ(Std(post.FirstCategoryId), "12");
        EXPECT_EQ(Std(post.FirstCategory), "Notes");
        if (fromEditPage) {
            EXPECT_EQ(Std(post.Title), "Tea and cake");
            EXPECT_EQ(Std(post.Content), "<p>Body &amp; more</p>");
            EXPECT_EQ(Std(post.Keywords), "tea,cake");
            EXPECT_EQ(QDateTimeFromDateTime(post.DateCreated),
                      QDateTime(QDate(2026, 4, 1), QTime(8, 15)));
        } else {
            EXPECT_EQ(Std(post.Title), "Tea time");
            EXPECT_EQ(Std(post.Content), "<p>Body</p>");
            EXPECT_EQ(Std(post.Keywords), "teacake");
            EXPECT_EQ(QDateTimeFromDateTime(post.DateCreated),
                      QDateTime(QDate(2026, 3, 2), QTime(10, 11, 12)));
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TForm NewPostForm(const std::string& conlen, const std::string& date, const std::string& time,
                  const std::string& title, const std::string& body, const std::string& tags) {
    return {{"ptype", ""},
            {"teams", ""},
            {"worldcuptags", ""},
            {"album", ""},
            {"album_cite", ""},
            {"blog_id", ""},
            {"is_album", "0"},
            {"stag", ""},
            {"sno", ""},
            {"book_worksid", ""},
            {"channel_id", ""},
            {"url", ""},
            {"channel", ""},
            {"newsid", ""},
            {"fromuid", ""},
            {"wid", ""},
            {"articletj", ""},
            {"vtoken", "vt-42"},
            {"is_media", "0"},
            {"is_stock", "0"},
            {"is_tpl", "0"},
            {"assoc_article", ""},
            {"assoc_style", "1"},
            {"assoc_article_data", ""},
            {"article_BGM", ""},
            {"xRankStatus", ""},
            {"commentGlobalSwitch", ""},
            {"commenthideGlobalSwitch", ""},
            {"articleStatus_preview", "1"},
            {"source", ""},
            {"topic_id", "0"},
            {"topic_channel", "0"},
            {"topic_more", ""},
            {"utf8", "1"},
            {"conlen", conlen},
            {"date_pub", date},
            {"blog_title", title},
            {"time", time},
            {"blog_body", body},
            {"blog_class", "00"},
            {"tag", tags},
            {"x_cms_flag", "0"},
            {"sina_sort_id", "117"},
            {"join_circle", "1"}};
}

TEST_F(Sina, NewPostsGoOutWithTodaysDateAndTheirAnswersDecide) {
    const TReplayExchange form =
        Get("control", "/admin/article/article_add.php",
            "<form><input type=\"hidden\" name=\"vtoken\" value=\"vt-42\"/></form>");
    const struct {
        const char* name;
        uint8_t state;
        const char* target;
        std::string answer;
        uint8_t code;
        const char* message;
        std::string link;
    } rows[] = {
        {"published", 0, "/admin/article/article_post.php",
         "{\"code\":\"A00006\",\"data\":\"" + kPostId + "\"}", 0, nullptr, PostLink(kPostId)},
        {"a draft", 1, "/admin/article/article_post.php?act=3",
         "{\"code\":\"A00006\",\"data\":\"" + kPostId + "\"}", 0, nullptr, EditLink(kPostId)},
        {"refused by its table code", 0, "/admin/article/article_post.php",
         "{\"code\":\"B07005\",\"data\":\"\"}", 104, "您短时间发表文章过多，请稍后再试", ""},
        {"an id that is not 16 long", 0, "/admin/article/article_post.php",
         "{\"code\":\"A00006\",\"data\":\"12345\"}", 96, nullptr, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshSinaBaiduPassword();
        TReplayExchange post = SiteFormPost(
            "control", row.target,
            NewPostForm("13", "2026-05-04", "09:30:00", "Tea & cake", "<p>5% 的折扣</p>", "a+b"),
            row.answer);
        post.Headers = {{"Referer", Host(Role::SinaControl) + "/admin/article/article_add.php"}};
        bench_.Expect(SignIn() + std::vector<TReplayExchange>{form, post});
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBANewPostInfoRec request;
        request.BlogId = Q(kUid);
        request.PostStatus = row.state;
        request.Post.Title = QStringLiteral("Tea & cake");
        request.Post.Content = QStringLiteral("<p>5% 的折扣</p>");
        request.Post.Keywords = QStringLiteral("a+b");
        request.Post.DateCreated =
            DateTimeFromQDateTime(QDateTime(QDate(2026, 5, 5), QTime(12, 0)));
        TVeyCBANewPostResultRec result;
        sina->NewPost(Account(), request, result);
        const TVeyExecutionStatusRec status = StatusOf(*sina);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        if (row.message) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(Std(result.PostId), row.code == 0 ? kPostId : "");
        EXPECT_EQ(QDateTimeFromDateTime(result.DatePublished),
                  QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
        EXPECT_EQ(bench_.Verdict(), "");
    }
    EXPECT_EQ(waits_.Waits(), std::vector<int32_t>(4, 500));
}

TEST_F(Sina, PostTimesAndChannels) {
    const IPtr<TVeySinaBlogClass> sina = NewSina();
    const auto at = [](int month, int day, int hour, int minute) {
        return DateTimeFromQDateTime(QDateTime(QDate(2026, month, day), QTime(hour, minute)));
    };
    const struct {
        const char* name;
        TDateTime date;
        const char* text;
        TDateTime after;
    } rows[] = {
        {"unset", NoDateTime, "09%3A30%3A00", at(5, 4, 9, 30)},
        {"tomorrow", at(5, 5, 12, 0), "09%3A30%3A00", at(5, 4, 9, 30)},
        {"last week at eight", at(4, 27, 8, 0), "08%3A00%3A00", at(5, 4, 8, 0)},
        {"last week, later in the day than now", at(4, 27, 22, 0), "09%3A30%3A00", at(5, 4, 9, 30)},
    };
    for (const auto& row : rows) {
        TDateTime date = row.date;
        EXPECT_EQ(Std(sina->TodayTimeText(date)), row.text) << row.name;
        EXPECT_DOUBLE_EQ(date, row.after) << row.name;
    }
    QString id, name;
    TVeySinaBlogClass::FindChannel(QStringLiteral("周末,美食,旅游"), id, name);
    EXPECT_EQ(Std(id), "108");
    TVeySinaBlogClass::FindChannel(QStringLiteral("nothing"), id, name);
    EXPECT_EQ(Std(id + name), "117杂谈");
    EXPECT_EQ(TVeySinaBlogClass::PostErrorCodes().size(), 32);
    EXPECT_EQ(TVeySinaBlogClass::Channels().size(), 22);
}

TEST_F(Sina, APublishedPostIsNotEditedIntoADraft) {
    const IPtr<TVeySinaBlogClass> sina = NewSina();
    TVeyCBAEditPostInfoRec request;
    request.PostId = Q(kPostId);
    request.PostStatus = 1;
    request.Post.Link = Q(PostLink(kPostId));
    TVeyCBAEditPostResultRec result;
    sina->EditPost(Account(), request, result);
    const TVeyExecutionStatusRec status = StatusOf(*sina);
    EXPECT_EQ(status.ErrorCode, 104);
    EXPECT_EQ(Std(status.ErrorMessage), "新浪博客不能编辑成草稿！");
    EXPECT_FALSE(result.Done);
    EXPECT_TRUE(bench_.Requests().empty());
}

TEST_F(Sina, AnEditKeepsThePagesDayAndTheTimeGivenAndARefusalSaysWhy) {
    const std::string target = "/admin/article/article_edit.php?blog_id=" + kPostId;
    TForm form = NewPostForm("3", "2026-04-01", "10:45:00", "New", "<b>", "");
    form[5].second = kPostId;
    form[39].second = "0";
    const struct {
        std::string answer;
        uint8_t code;
        const char* message;
    } rows[] = {{"{\"code\":\"A00006\",\"data\":\"" + kPostId + "\"}", 0, ""},
                {"{\"code\":\"B02001\",\"data\":\"" + kPostId + "\"}", 104, "请输入内容。"},
                {"{\"code\":\"X\"}", 96, "{\"code\":\"X\"}"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        password_ = FreshSinaBaiduPassword();
        TReplayExchange post =
            SiteFormPost("control", "/admin/article/article_edit_post.php", form, row.answer);
        post.Headers = {{"Referer", Host(Role::SinaControl) + target}};
        bench_.Expect(SignIn() +
                      std::vector<TReplayExchange>{
                          Get("control", target,
                              "<input name=\"vtoken\" value=\"vt-42\"/><input id=\"date_pub\" "
                              "value=\"2026-04-01\"/><input id=\"articleTime\" name=\"time\" "
                              "value=\"07:00:00\"/>"),
                          post});
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = Q(kUid);
        request.PostId = Q(kPostId);
        request.Post.Title = QStringLiteral("New");
        request.Post.Content = QStringLiteral("<b>");
        request.Post.DateCreated =
            DateTimeFromQDateTime(QDateTime(QDate(2020, 1, 1), QTime(10, 45)));
        TVeyCBAEditPostResultRec result;
        sina->EditPost(Account(), request, result);
        const TVeyExecutionStatusRec status = StatusOf(*sina);
        EXPECT_EQ(status.ErrorCode, row.code);
        EXPECT_EQ(Std(status.ErrorMessage), row.message);
        EXPECT_EQ(result.Done, row.code == 0);
        EXPECT_EQ(Std(result.Permalink), row.code == 0 ? PostLink(kPostId) : "");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Sina, DeletingNeedsTheFirstAnswerAndThenTheSecond) {
    const std::string recycle = "/admin/article/article_del_recycle.php?blog_id[]=" + kPostId +
                                "&uid=" + kUid + "&varname=requestId_49999999";
    const struct {
        const char* first;
        const char* second;
        bool deleted;
    } rows[] = {{"{\"code\":\"B00006\"}", "{\"code\":\"B00012\"}", true},
                {"{\"code\":\"B00006\"}", "{\"code\":\"B00001\"}", false},
                {"{\"code\":\"A00001\"}", nullptr, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        password_ = FreshSinaBaiduPassword();
        TReplayExchange first = Get("control", recycle, row.first);
        first.Headers = {{"Referer", PostLink(kPostId)}};
        std::vector<TReplayExchange> script =
            SignIn() +
            std::vector<TReplayExchange>{Get("blog", "/s/blog_" + kPostId + ".html"), first};
        if (row.second)
            script.push_back(Get("control", recycle, row.second));
        bench_.Expect(script);
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBADeletePostInfoRec request;
        request.BlogId = Q(kUid);
        request.PostId = Q(kPostId);
        EXPECT_EQ(sina->DeletePost(Account(), request), row.deleted);
        EXPECT_EQ(StatusOf(*sina).Success, row.deleted);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Sina, PicturesAreCheckedThenUploadedToTheRedirectedAddress) {
    const struct {
        const char* mime;
        qint64 size;
        uint8_t code;
    } refused[] = {{"image/png", 5242880, 104}, {"image/tiff", 0, 145}};
    for (const auto& row : refused) {
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("big.png"), QString::fromLatin1(row.mime),
                         FileOfSize(dir_, QStringLiteral("big.png"), row.size)};
        TVeyCBANewMediaObjectResultRec result;
        sina->NewMediaObject(Account(), request, result);
        EXPECT_EQ(StatusOf(*sina).ErrorCode, row.code) << row.mime;
    }
    EXPECT_TRUE(bench_.Requests().empty());

    TReplayExchange upload;
    upload.Role = "upload";
    upload.Method = "POST";
    upload.Target =
        "/interface/pic_upload.php?app=blog&s=json&pic_encrypt=enc9&date=499999"
        "&mime=image/png&ticket=tk-1";
    upload.Headers = {{"User-Agent", "Shockwave Flash"}, {"Accept", "text/*"}};
    upload.AbsentHeaders = {"Referer"};
    upload.CheckParts = true;
    upload.Parts = {{"Filename", "", "", "photo.png", false},
                    {"pic1", "photo.png", "application/octet-stream", TinyPng(), true},
                    {"Upload", "", "", "Submit Query", false}};
    upload.Body = "{\"ret\":1,\"pid\":\"abc123\"}";
    TReplayExchange original = Get("picture", "/orignal/abc123", "", 302);
    original.Location = "http://s7.sinaimg.test/orignal/abc123";
    bench_.Expect(
        SignIn() +
        std::vector<TReplayExchange>{
            Get("control", "/admin/ria/article_addM_image.php", "{$pic_encrypt:\"enc9\"}"),
            Get("login",
                "/sso/getst.php?entry=blog&service=tupian&cnt=20&varname=requestId_35281303",
                "{\"ticket\":[\"tk-1\"]}"),
            upload, original});
    const IPtr<TVeySinaBlogClass> sina = NewSina();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("photo.png"), QStringLiteral("image/png"),
                     FileOfSize(dir_, QStringLiteral("photo.png"), 0)};
    TVeyCBANewMediaObjectResultRec result;
    sina->NewMediaObject(Account(), request, result);
    EXPECT_TRUE(StatusOf(*sina).Success) << Std(StatusOf(*sina).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://s7.sinaimg.test/orignal/abc123");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Sina, CategoriesAreFoundOrCreatedWithTheirEscapedName) {
    const std::string list = "/acate?jv=x&" + kUid;
    const std::string cates =
        "var x={c:{\"cates\":[{\"id\":11,\"name\":\"\\u8336\"},{\"id\":12,\"name\":\"Notes\"}]}}";
    TReplayExchange save = SiteFormPost(
        "control", "/admin/article/article_class_save2.php?uid=" + kUid + "&r=0.5&domain=1",
        {{"typename", "茶|Notes|旅行"}, {"number", "11|12|-1"}});
    save.Headers = {{"User-Agent", Std(VeyBrowser::UserAgent)}};
    const struct {
        const char* name;
        std::vector<TReplayExchange> script;
        bool created;
        const char* id;
    } rows[] = {
        {"Notes", {Get("category", list, cates)}, true, "12"},
        {"旅行",
         {Get("category", list, cates),
          [&] {
              TReplayExchange e = save;
              e.Body = "{code: \"A00006\", data: [{\"label\":\"\\u65c5\\u884c\",\"value\":15}]}";
              return e;
          }()},
         true,
         "15"},
        {"旅行",
         {Get("category", list, cates),
          [&] {
              TReplayExchange e = save;
              e.Body = "{code: \"A00001\"}";
              return e;
          }()},
         false,
         ""},
        {"旅行", {Get("category", list, "<html>error</html>")}, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshSinaBaiduPassword();
        bench_.Expect(SignIn() + row.script);
        const IPtr<TVeySinaBlogClass> sina = NewSina();
        TVeyCBANewCategoryResultRec result;
        sina->NewCategory(Account(), {Q(kUid), QString(), QString::fromUtf8(row.name)}, result);
        EXPECT_EQ(result.Status.Success, row.created) << Std(result.Status.ErrorMessage);
        if (!row.created) {
            EXPECT_EQ(result.Status.ErrorCode, 98);
        }
        EXPECT_EQ(Std(result.Category.CategoryId), row.id);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Sina, ACancelWhileAPageIsHeldEndsWith4) {
    TReplayExchange held = Get("blog", "/s/articlelist_" + kUid + "_0_1.html", ListPage("x", {}));
    held.HoldMs = 30000;
    bench_.Expect(SignIn() + std::vector<TReplayExchange>{held});
    const IPtr<TVeySinaBlogClass> sina = NewSina();
    std::thread canceller([this, &sina] {
        while (bench_.Used() < 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sina->Cancel();
    });
    TVeyCBAGetRecentPostsResultRec result;
    sina->GetRecentPosts(Account(), {Q(kUid), 10}, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*sina).ErrorCode, 4);
    EXPECT_TRUE(result.Posts.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(SinaFront, TheFrontMakesTheSinaProviderForItsHost) {
    RegisterSiteProviders();
    const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(3001, 0);
    ASSERT_TRUE(provider);
    EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), 1);
}

}  // namespace

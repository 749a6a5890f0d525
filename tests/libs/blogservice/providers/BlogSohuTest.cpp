// The Sohu blog against a replay of its sign-on, management pages and upload;
// the template draft over the small client.

#include "Support163BlogBusSohu.h"
#include "VeyBlogSohuClass.h"
#include "VeyBlogTaskOps.h"
#include "VeyHosts163BlogBusSohu.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

using namespace sites163_test;

namespace {

const std::string kSohuBlog = "http://jane.blog.sohu.com";
const std::string kAddForm = "/manage/entry.do?m=add&t=shortcut";
const std::string kPublish = "save=%B7%A2%B2%BC%C8%D5%D6%BE";
const std::string kDraft = "draft=%D4%DD%B4%E6%CE%AA%B2%DD%B8%E5";

class BlogSohu : public ::testing::Test {
protected:
    TVeyCBACustomHostInfoRec Account(const char* user = "jane") {
        TVeyCBACustomHostInfoRec host;
        host.HostId = 3004;
        host.UserName = QString::fromUtf8(user);
        host.Password = password_ = FreshPassword("pw&");
        return host;
    }

    std::string Digest() const {
        return QCryptographicHash::hash(password_.toLatin1(), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    }

    TReplayExchange SignOn(const std::string& user, std::string answer = "success") {
        TReplayExchange e =
            Get("passport",
                "/sso/login.jsp?userid=" + user + "&password=" + Digest() +
                    "&appid=1019&persistentcookie=0&s=" + UnixMs(kNow) + "&b=1&w=1152&pwdtype=1",
                std::move(answer));
        return e;
    }

    std::vector<TReplayExchange> SignIn() {
        TReplayExchange sign = SignOn("jane%40sohu.com");
        sign.Headers = {{"Referer", Host(VeyRoleSohu::Blog) + "/"},
                        {"Accept-Language", "zh-cn"},
                        {"Connection", "keep-alive"},
                        {"Cache-Control", "no-cache"}};
        return {sign, Profile()};
    }

    TReplayExchange Profile() {
        return Get("blog", "/service/profile.jsp",
                   "{\"url\": \"" + kSohuBlog + "\", \"title\": \"Jane's corner\", \"n\": 1}");
    }

    void Expect(std::vector<TReplayExchange> first, std::vector<TReplayExchange> then) {
        first.insert(first.end(), then.begin(), then.end());
        bench_.Expect(first);
    }

    TCountedWaits waits_;
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"passport", Host(VeyRoleSohu::Passport)},
                        {"blog", Host(VeyRoleSohu::Blog)},
                        {"upload", Host(VeyRoleSohu::Upload)},
                        {"own", kSohuBlog}}};
    QString password_;
};

// ------------------------------------------------------------------ log-in

TEST_F(BlogSohu, ABareNameIsCompletedAndTheBlogComesFromTheProfile) {
    const TVeyCBACustomHostInfoRec host = Account();
    Expect(SignIn(), {Get("own", "/", "<script>var _ebi = 'e8f3a1';</script>")});
    const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
    TVeyCBAGetUsersBlogsResultRec result;
    sohu->GetUsersBlogs(host, result);
    EXPECT_TRUE(StatusOf(*sohu).Success) << Std(StatusOf(*sohu).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "e8f3a1");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "Jane's corner");
    EXPECT_EQ(Std(result.Blogs[0].URL), kSohuBlog);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, EverySignInLeavesTheFormTypeAndNoneShowsThePasswordDigest) {
    const int32_t deadline = settings_->GetRequestDeadline();
    const struct {
        const char* name;
        std::string answer;
        int holdMs;
        uint8_t code;
    } rows[] = {
        {"signed on", "success", 0, 0},
        {"refused", "fail", 0, 109},
        {"no answer in time", "success", 5000, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange sign = SignOn("jane%40sohu.com", row.answer);
        sign.HoldMs = row.holdMs;
        TReplayExchange probe = Post("blog", "/probe", "ok");
        probe.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        if (row.code == 0)
            bench_.Expect({sign, Profile(), probe});
        else
            bench_.Expect({sign, probe});
        settings_->SetRequestDeadline(row.holdMs ? 300 : deadline);
        const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
        EXPECT_EQ(sohu->Login(host), row.code == 0);
        settings_->SetRequestDeadline(deadline);
        const TVeyExecutionStatusRec status = StatusOf(*sohu);
        EXPECT_EQ(status.Success ? 0 : status.ErrorCode, row.code);
        EXPECT_EQ(Std(status.ErrorMessage).find(Digest()), std::string::npos)
            << Std(status.ErrorMessage);
        if (row.holdMs) {
            // The caller's text quotes the address, without its values.
            EXPECT_NE(Std(status.ErrorMessage).find("password=…"), std::string::npos)
                << Std(status.ErrorMessage);
        }
        QByteArray body("x=1");
        QBuffer in(&body);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(sohu->Caller().Post(Q(Host(VeyRoleSohu::Blog) + "/probe"), &in, &out));
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

// -------------------------------------------------------------- reading

TEST_F(BlogSohu, PagesAreReadUntilOneHasNoEntries) {
    const TVeyCBACustomHostInfoRec host = Account();
    std::string first = "<div class=\"itemOpr\"></div>";
    for (int i = 1; i <= 3; ++i)
        first += "<div class=\"item-title\"><h2><a href=\"" + kSohuBlog + "/P" + std::to_string(i) +
                 ".HTML\">Entry " + std::to_string(i) + "</a></h2></div>";
    Expect(SignIn(), {Get("blog", "/action/v_frag-ebi_e8f3a1-pg_1/entry/", first),
                      Get("blog", "/action/v_frag-ebi_e8f3a1-pg_2/entry/", "<p>no more</p>")});
    const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
    TVeyCBAGetRecentPostsResultRec result;
    sohu->GetRecentPosts(host, {QStringLiteral("e8f3a1"), 20}, result);
    EXPECT_TRUE(StatusOf(*sohu).Success);
    ASSERT_EQ(result.Posts.size(), 3);
    EXPECT_EQ(Std(result.Posts[0].Link), kSohuBlog + "/p1.html");
    EXPECT_EQ(Std(result.Posts[0].PostId), "p1");
    EXPECT_EQ(Std(result.Posts[2].Title), "Entry 3");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, APostIsReadFromItsPageAndItsEditForm) {
    const TVeyCBACustomHostInfoRec host = Account();
    Expect(SignIn(),
           {Get("own", "/555.html",
                "<div class=\"item-body\"><span class=\"revoright\">2012-05-06 10:20</span></div>"),
            Get("blog", "/manage/entry.do?m=edit&id=555&t=shortcut",
                "<input name=\"entrytitle\" value=\"Tea &amp; cake\"/>"
                "<input name=\"keywords\" value=\"tea cake\"/>"
                "<select name=\"categoryId\"><option value=\"3\">Work</option>"
                "<option value=\"7\" selected>Travel</option><option value=\"9\">X</option>"
                "</select><textarea id=\"entrydraft\">&lt;p&gt;Body&lt;/p&gt;</textarea>"
                "<textarea id=\"excerpt\">Short</textarea>"
                "<input name=\"perm\" value=\"0\"/><input name=\"entrytitle\" value=\"late\"/>")});
    const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("555");
    request.Permalink = Q(kSohuBlog + "/555.html");
    request.PostStatus = 1;
    TVeyCBAGetPostResultRec result;
    sohu->GetPost(host, request, result);
    EXPECT_TRUE(StatusOf(*sohu).Success);
    EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
              QDateTime(QDate(2012, 5, 6), QTime(10, 20)));
    EXPECT_EQ(Std(result.Post.Title), "Tea & cake");
    EXPECT_EQ(Std(result.Post.Keywords), "tea cake");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "7");
    EXPECT_EQ(Std(result.Post.FirstCategory), "Travel");
    EXPECT_EQ(Std(result.Post.Content), "<p>Body</p>");
    EXPECT_EQ(Std(result.Post.Excerpt), "Short");
    EXPECT_EQ(result.Post.PostStatus, 0);
    EXPECT_EQ(Std(result.Post.PostId), "555");
    EXPECT_EQ(bench_.Verdict(), "");
}

// -------------------------------------------------------------- writing

std::string AddForm(bool captcha) {
    return std::string("<form><input type=\"hidden\" name=\"aid\" value=\"AID9\"/>") +
           (captcha ? "<table><tr><td id=\"c_codetextbox\"></td></tr></table>" : "") + "</form>";
}

TReplayExchange WriteCheck(std::string answer = "{\"status\":1,\"msg\":\"\"}") {
    return Get("blog",
               "/service/write_check.jsp?vn=entryCheck" + UnixMs(kNow) + "&c=" + UnixMs(kNow),
               std::move(answer));
}

TReplayExchange EntryList() {
    return Get("blog", "/manage/entry.do",
               "<table><tr><td class=\"topic\"><a href=\"" + kSohuBlog +
                   "/555.html\">T</a></td></tr></table>");
}

TVeyCBANewPostInfoRec Entry(uint8_t state) {
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("e8f3a1");
    request.PostStatus = state;
    request.Post.Title = QStringLiteral("T");
    request.Post.Content = QStringLiteral("C");
    return request;
}

std::string SaveBody(const std::string& tail, const std::string& captcha = std::string()) {
    return "oper=art_ok&m=save&aid=aid9&shortcutFlag=true&contrChId=&contrCataId=&entrytitle=T"
           "&keywords=&categoryId=0&newGategory=&entrycontent=C" +
           captcha + "&excerpt=&allowComment=0" + tail;
}

TEST_F(BlogSohu, ANewPostSendsTheActionAndPermissionOfItsState) {
    const struct {
        uint8_t state;
        std::string tail;
    } rows[] = {{0, "&perm=0&" + kPublish}, {1, "&" + kDraft}, {2, "&" + kPublish}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.state));
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange save = Post("blog", "/manage/entry.do", "saved");
        save.Headers = {{"Referer", Host(VeyRoleSohu::Blog) + kAddForm},
                        {"Content-Type", "application/x-www-form-urlencoded"}};
        Expect(SignIn(), {Get("blog", kAddForm, AddForm(false)), WriteCheck(), save, EntryList()});
        const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
        TVeyCBANewPostResultRec result;
        sohu->NewPost(host, Entry(row.state), result);
        EXPECT_TRUE(StatusOf(*sohu).Success) << Std(StatusOf(*sohu).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), "555");
        EXPECT_EQ(Std(result.Permalink), kSohuBlog + "/555.html");
        EXPECT_EQ(bench_.Requests()[bench_.Requests().size() - 2].Body, SaveBody(row.tail));
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, ARefusedWriteCheckIs98WithTheSitesMessage) {
    const TVeyCBACustomHostInfoRec host = Account();
    Expect(SignIn(), {Get("blog", kAddForm, AddForm(false)),
                      WriteCheck("{\"status\":0,\"msg\":\"写得太快了\"}")});
    const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
    TVeyCBANewPostResultRec result;
    sohu->NewPost(host, Entry(0), result);
    const TVeyExecutionStatusRec status = StatusOf(*sohu);
    EXPECT_EQ(status.ErrorCode, 98);
    EXPECT_EQ(Std(status.ErrorMessage), "写得太快了");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, ACaptchaBoxAsksForACodeAndNoCodeIs102) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange key =
            Get("blog", "/service/vcode.jsp?nocache=" + UnixMs(kNow) + "&_=", "KEY77\r\n");
        key.Headers = {{"Referer", Host(VeyRoleSohu::Blog) + kAddForm}};
        TReplayExchange picture = Get("blog", "/rand?vcode=KEY77", TinyPng());
        picture.ContentType = "image/png";
        std::vector<TReplayExchange> then = {Get("blog", kAddForm, AddForm(true)), WriteCheck(),
                                             key, picture};
        if (answered) {
            then.push_back(Post("blog", "/manage/entry.do", "saved"));
            then.push_back(EntryList());
        }
        Expect(SignIn(), then);
        TScriptedCaptcha captcha(answered ? std::vector<std::pair<int, std::string>>{{1, "abcd"}}
                                          : std::vector<std::pair<int, std::string>>{});
        const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
        sohu->SetOnVerifyCode(
            [&captcha](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
                captcha.Answer(request, answer);
            });
        TVeyCBANewPostResultRec result;
        sohu->NewPost(host, Entry(2), result);
        const TVeyExecutionStatusRec status = StatusOf(*sohu);
        EXPECT_EQ(status.Success ? 0 : status.ErrorCode, answered ? 0 : 102);
        if (answered) {
            EXPECT_EQ(bench_.Requests()[bench_.Requests().size() - 2].Body,
                      SaveBody("&" + kPublish, "&vcode=abcd&vcodeEn=KEY77"));
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, AnEditIsDoneOnlyWhenTheAnswerCountsDown) {
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done);
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange update =
            Post("blog", "/manage/entry.do", done ? "<script>countDown(3)</script>" : "oops");
        update.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        Expect(SignIn(), {update});
        const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
        TVeyCBAEditPostInfoRec request;
        request.PostId = QStringLiteral("555");
        request.PostStatus = 1;
        request.Post.Title = QStringLiteral("T");
        request.Post.Content = QStringLiteral("C");
        request.Post.Link = Q(kSohuBlog + "/555.html");
        TVeyCBAEditPostResultRec result;
        sohu->EditPost(host, request, result);
        EXPECT_EQ(result.Done, done);
        EXPECT_EQ(StatusOf(*sohu).ErrorCode, done ? 0 : 98);
        EXPECT_EQ(Std(result.PostId), done ? "555" : "");
        EXPECT_EQ(bench_.Requests().back().Body,
                  "oper=art_ok&m=update&id=555&shortcutFlag=true&contrChId=&contrCataId="
                  "&entrytitle=T&keywords=&categoryId=0&newGategory=&entrycontent=C&excerpt="
                  "&allowComment=0&" +
                      kDraft);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, ADeleteAnsweredWithAnErrorIsAFailure) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        const TVeyCBACustomHostInfoRec host = Account();
        Expect(SignIn(), {Get("blog", "/manage/entry.do?m=delete&id=555",
                              refused ? "<p>操作错误</p>" : "<p>ok</p>")});
        const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
        EXPECT_EQ(sohu->DeletePost(host, Deletion("555")), !refused);
        EXPECT_EQ(StatusOf(*sohu).ErrorCode, refused ? 98 : 0);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, ACategoryNameGoesAsPercentUAndOnlyANumberAnswerMakesIt) {
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made);
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange create = Post("blog", "/manage/category.do", made ? "12345\n" : "exists");
        create.Headers = {{"Referer", Host(VeyRoleSohu::Blog) + "/manage/entry.do?m=add"},
                          {"x-requested-with", "XMLHttpRequest"},
                          {"x-prototype-version", "1.5.0_rc0"}};
        Expect(SignIn(), {create});
        const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
        TVeyCBANewCategoryResultRec result;
        sohu->NewCategory(host, {QStringLiteral("e8f3a1"), QString(), QStringLiteral("旅行")},
                          result);
        EXPECT_EQ(bench_.Requests().back().Body, "m=save&&name=%u65C5%u884C&_=");
        EXPECT_EQ(result.Status.Success ? 0 : result.Status.ErrorCode, made ? 0 : 98);
        EXPECT_EQ(Std(result.Category.CategoryId), made ? "12345" : "");
        if (!made) {
            EXPECT_EQ(Std(result.Status.ErrorMessage), "exists");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, AnUploadIsTheRedirectAndThePictureAddressOnItsTarget) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(TinyPng()));
    }
    const TVeyCBACustomHostInfoRec host = Account();
    const std::string insert = Host(VeyRoleSohu::Blog) + "/editor/support/insert_image.html";
    TReplayExchange page = Get("blog", "/editor/support/insert_image.html", "form");
    page.Headers = {{"Referer", Host(VeyRoleSohu::Blog) + kAddForm}};
    TReplayExchange upload =
        Redirect(Post("upload", "/blog.do"), Host(VeyRoleSohu::Blog) + "/editor/done.html?p=1");
    upload.Headers = {{"Referer", insert}, {"Accept", "*/*"}};
    upload.CheckParts = true;
    upload.Parts = {{"alt", "", "", "", false},
                    {"border", "", "", "0", false},
                    {"horiz", "", "", "", false},
                    {"vert", "", "", "", false},
                    {"file[0]", "photo.png", "image/png", TinyPng(), true},
                    {"lurl", "", "", "", false},
                    {"llink", "", "", "", false},
                    {"isImg2PP", "", "", "1", false},
                    {"watermark", "", "", "", false}};
    TReplayExchange done =
        Get("blog", "/editor/done.html?p=1",
            "<script>window.parent.document.picForm.lurl.value =\"http://pic.sohu.test/a.png\";"
            "</script>");
    done.Headers = {{"Referer", insert}};
    Expect(SignIn(), {page, upload, done});
    const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
    TVeyCBANewMediaObjectResultRec result;
    sohu->NewMediaObject(
        host, {QString(), {QStringLiteral("photo.png"), QStringLiteral("image/png"), picture}},
        result);
    EXPECT_TRUE(StatusOf(*sohu).Success) << Std(StatusOf(*sohu).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://pic.sohu.test/a.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

// ---------------------------------------------------------- template draft

TVeyCBANewPostInfoRec TemplateDraft() {
    const TVeyTemplateSettings settings = TemplateSettings();
    TVeyCBANewPostInfoRec request = Entry(0);
    request.Post.Title = settings.DraftTitle + QLatin1Char('{') + settings.TitleMarker + '}';
    request.Post.Content = settings.DraftNotice + QLatin1Char('{') + settings.ContentMarker + '}';
    return request;
}

TEST_F(BlogSohu, TheTemplateDraftGoesByTheSmallClientWithoutAWriteCheck) {
    const TVeyCBACustomHostInfoRec host = Account();
    TReplayExchange sign = SignOn("jane@sohu.com");
    sign.Headers = {{"User-Agent", "Tesmar Lumivo"}};
    TReplayExchange save = Post("blog", "/manage/entry.do", "saved");
    save.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    bench_.Expect({sign, Get("blog", kAddForm, AddForm(false)), save, EntryList()});
    const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
    TVeyCBANewPostResultRec result;
    sohu->NewPost(host, TemplateDraft(), result);
    EXPECT_TRUE(StatusOf(*sohu).Success) << Std(StatusOf(*sohu).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "555");
    EXPECT_NE(bench_.Requests()[2].Body.find("&entrytitle=Lumivo+Draft+for+Template%7b"),
              std::string::npos)
        << bench_.Requests()[2].Body;
    EXPECT_FALSE(sohu->IsCancelled());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogSohu, ACancelDuringTheTemplateDraftReachesTheSmallClient) {
    const TVeyCBACustomHostInfoRec host = Account();
    TReplayExchange save = Post("blog", "/manage/entry.do", "saved");
    save.HoldMs = 30000;
    bench_.Expect({SignOn("jane@sohu.com"), Get("blog", kAddForm, AddForm(false)), save});
    const IPtr<TVeyBlogSohuClass> sohu = MakeInterfaced<TVeyBlogSohuClass>();
    bool cancelledSeen = false;
    std::thread canceller([this, &sohu, &cancelledSeen] {
        while (bench_.Used() < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sohu->Cancel();
        cancelledSeen = sohu->IsCancelled();
    });
    TVeyCBANewPostResultRec result;
    sohu->NewPost(host, TemplateDraft(), result);
    canceller.join();
    EXPECT_TRUE(cancelledSeen);
    EXPECT_EQ(StatusOf(*sohu).ErrorCode, 4);
    EXPECT_TRUE(result.PostId.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace

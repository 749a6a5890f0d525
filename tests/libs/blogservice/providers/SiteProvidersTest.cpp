// CSDN, MSN Live and Blogger against replays of their pages.

#include "Support.h"
#include "VeyBloggerClass.h"
#include "VeyCSDNBlogClass.h"
#include "VeyCustomBlogAPI.h"
#include "VeyMSNLiveClass.h"
#include "VeySiteProviders.h"

#include <QFile>
#include <QTemporaryDir>

#include <thread>

using namespace providers_test;

namespace {

// ------------------------------------------------------------------ CSDN

std::string CsdnListPage(int first, int count, bool pageList) {
    std::string page = "<html><head><title>Jane's blog</title></head><body>";
    for (int i = first; i < first + count; ++i)
        page += "<div class=\"user_article\"><h3><a href=\"/jane/archive/2008/05/12/" +
                std::to_string(1000 + i) + ".aspx\">Post " + std::to_string(i) + "</a></h3></div>";
    if (pageList)
        page += "<div class=\"pagelist\"><span>共3页</span><a href=\"/jane/?p=2\">下一页</a></div>";
    return page + "</body></html>";
}

class Csdn : public ::testing::Test {
protected:
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"csdn", Host(VeyProviderRole::CSDNBlog)}}};
    TVeyCBACustomHostInfoRec host_ = [] {
        TVeyCBACustomHostInfoRec h;
        h.HostId = 78;
        h.UserName = QStringLiteral("jane");
        return h;
    }();
};

TEST_F(Csdn, ReadsPagesUntilItHoldsThePostsWanted) {
    TReplayExchange first = Get("csdn", "/jane/", CsdnListPage(0, 15, true));
    first.Charset = "GBK";
    TReplayExchange second =
        Get("csdn", "/jane/default.aspx?PageNumber=2", CsdnListPage(15, 15, true));
    second.Charset = "GBK";
    bench_.Expect({first, second});
    const IPtr<TVeyCSDNBlogClass> csdn = MakeInterfaced<TVeyCSDNBlogClass>();
    TVeyCBAGetRecentPostsResultRec result;
    csdn->GetRecentPosts(host_, {QString(), 20}, result);
    EXPECT_TRUE(StatusOf(*csdn).Success);
    ASSERT_EQ(result.Posts.size(), 20);
    EXPECT_EQ(Std(result.Posts[0].Link),
              Host(VeyProviderRole::CSDNBlog) + "/jane/archive/2008/05/12/1000.aspx");
    EXPECT_EQ(Std(result.Posts[0].PostId), "1000");
    EXPECT_EQ(Std(result.Posts[19].PostId), "1019");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Csdn, APageWithoutAPageListIsTheOnlyOneRead) {
    bench_.Expect(Get("csdn", "/jane/", CsdnListPage(0, 15, false)));
    const IPtr<TVeyCSDNBlogClass> csdn = MakeInterfaced<TVeyCSDNBlogClass>();
    TVeyCBAGetRecentPostsResultRec result;
    csdn->GetRecentPosts(host_, {QString(), 20}, result);
    EXPECT_EQ(result.Posts.size(), 15);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Csdn, APostPageGivesTitleDateAndTheBodyWithoutItsScriptAndTail) {
    // The 35 characters the page puts after every body.
    const std::string tail = "<div class=\"share\">1234</div></div>";
    ASSERT_EQ(tail.size(), 35u);
    const std::string link = "/jane/archive/2008/05/12/1003.aspx";
    const struct {
        const char* name;
        std::string story;
        const char* body;
    } rows[] = {
        {"with its script",
         "<div class=\"blogstory\"><script>var x=1;</script><p>你好 <b>世界</b></p>",
         "<p>你好 <b>世界</b></p>"},
        {"without a script", "<div class=\"blogstory\"><p>Plain</p>",
         "ss=\"blogstory\"><p>Plain</p>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange page =
            Get("csdn", link,
                "<html><body><div class=\"user_article\"><h1><img src=\"/i.gif\"/>"
                "春天的博客</h1>" +
                    row.story + tail +
                    "<p class=\"articalinfo\">2008-05-12 10:20:30</p></div></body></html>");
        page.Charset = "GBK";
        bench_.Expect(page);
        const IPtr<TVeyCSDNBlogClass> csdn = MakeInterfaced<TVeyCSDNBlogClass>();
        TVeyCBAGetPostResultRec result;
        TVeyCBAGetPostInfoRec request;
        request.Permalink = Q(Host(VeyProviderRole::CSDNBlog) + link);
        request.PostStatus = 0;
        csdn->GetPost(host_, request, result);
        EXPECT_TRUE(StatusOf(*csdn).Success);
        EXPECT_EQ(Std(result.Post.Title), "春天的博客");
        EXPECT_EQ(Std(result.Post.Content), row.body);
        EXPECT_EQ(Std(result.Post.PostId), "1003");
        EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
                  QDateTime(QDate(2008, 5, 12), QTime(10, 20, 30)));
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Csdn, UnreadableDatesGiveNowAndOtherOperationsAreUnsupported) {
    TFixedEnvironment clock;
    const IPtr<TVeyCSDNBlogClass> csdn = MakeInterfaced<TVeyCSDNBlogClass>();
    const TDateTime now = DateTimeFromQDateTime(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    for (const char* text : {"", "2008-05-12", "yesterday 10:00", "2008-13-40 10:00:00"})
        EXPECT_DOUBLE_EQ(csdn->ParseCSDNDate(QString::fromLatin1(text)), now) << text;
    TVeyCBANewPostResultRec result;
    csdn->NewPost(host_, {}, result);
    EXPECT_EQ(StatusOf(*csdn).ErrorCode, 128);
}

TEST(SiteProviders, TheFrontFindsEachProviderByItsHost) {
    RegisterSiteProviders();
    const struct {
        int32_t host;
        uint8_t id;
    } rows[] = {{78, 5}, {12, 6}, {10003, 6}, {1, 13}, {10001, 13}};
    for (const auto& row : rows) {
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(row.host, 0);
        ASSERT_TRUE(provider) << row.host;
        EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), row.id) << row.host;
    }
}

// --------------------------------------------------------------- MSN Live

const std::string kSpace = "http://jane.spaces.live.com";
const std::string kFirstPage =
    "/?_c11_BlogPart_pagedir=Next&_c11_BlogPart_BlogPart=summary&_c=BlogPart";

std::string SpacePage(int first, int count, bool nextVisible) {
    std::string page = "<html><body><table>";
    for (int i = first; i < first + count; ++i)
        page += "<tr><td class=\"sp_bmtitlelarge\"><a href=\"" + kSpace + "/blog/cns!ab12!" +
                std::to_string(100 + i) + ".entry?a=1&amp;b=2\">Entry " + std::to_string(i) +
                " &amp; more</a></td></tr>";
    page += "</table><a id=\"actionToolbarNext\" style=\"" +
            std::string(nextVisible ? "" : "display:none") + "\">next</a></body></html>";
    return page;
}

class MsnLive : public ::testing::Test {
protected:
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"space", kSpace}}};
    TVeyCBACustomHostInfoRec host_ = [] {
        TVeyCBACustomHostInfoRec h;
        h.HostId = 12;
        h.BlogURL = Q(kSpace);
        return h;
    }();
};

TEST_F(MsnLive, TwentyPostsAndAVisibleNextFetchTheNextPageByTheLastId) {
    bench_.Expect({Get("space", kFirstPage, SpacePage(0, 20, true)),
                   Get("space",
                       "/?_c11_BlogPart_pagedir=Next&_c11_BlogPart_handle=cns!AB12!119"
                       "&_c11_BlogPart_BlogPart=summary&_c=BlogPart",
                       SpacePage(20, 5, false))});
    const IPtr<TVeyMSNLiveClass> msn = MakeInterfaced<TVeyMSNLiveClass>();
    TVeyCBAGetRecentPostsResultRec result;
    msn->GetRecentPosts(host_, {QString(), 40}, result);
    EXPECT_TRUE(StatusOf(*msn).Success);
    ASSERT_EQ(result.Posts.size(), 25);
    EXPECT_EQ(Std(result.Posts[0].PostId), "AB12!100");
    EXPECT_EQ(Std(result.Posts[0].Title), "Entry 0 & more");
    EXPECT_EQ(Std(result.Posts[0].Link), kSpace + "/blog/cns!ab12!100.entry?a=1&b=2");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MsnLive, NineteenPostsNeverAskForASecondPage) {
    bench_.Expect(Get("space", kFirstPage, SpacePage(0, 19, true)));
    const IPtr<TVeyMSNLiveClass> msn = MakeInterfaced<TVeyMSNLiveClass>();
    TVeyCBAGetRecentPostsResultRec result;
    msn->GetRecentPosts(host_, {QString(), 40}, result);
    EXPECT_EQ(result.Posts.size(), 19);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MsnLive, APrivateSpaceIsRefusedWith104) {
    bench_.Expect(Get("space", kFirstPage,
                      "<div id=\"RequestAccess\"><script>function SignInClicked() {}</script>"
                      "You need to have permission to view this space. To see if you have "
                      "permission, sign in.</div>"));
    const IPtr<TVeyMSNLiveClass> msn = MakeInterfaced<TVeyMSNLiveClass>();
    TVeyCBAGetRecentPostsResultRec result;
    msn->GetRecentPosts(host_, {QString(), 20}, result);
    const TVeyExecutionStatusRec status = StatusOf(*msn);
    EXPECT_EQ(status.ErrorCode, 104);
    EXPECT_EQ(Std(status.ErrorMessage),
              "You need to have permission to access this space. "
              "Please allow public access to this space.");
    EXPECT_TRUE(result.Posts.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MsnLive, APostPageGivesItsParts) {
    const std::string link = "/blog/cns!AB12!105.entry";
    bench_.Expect(
        Get("space", link,
            "<html><body><div class=\"containerpadding\"><h4 id=\"subjcns!AB12!105\">Tea &amp; cake"
            "</h4><div class=\"bventry\"><div bv:cat=\"Food\">x</div></div><div class=\"bvmsg\">"
            "<p>Body</p></div><div class=\"footerlinks\">f</div>"
            "<nobr id=\"blogdt\">4/3/2008 10:15 PM</nobr></div></body></html>"));
    const IPtr<TVeyMSNLiveClass> msn = MakeInterfaced<TVeyMSNLiveClass>();
    TVeyCBAGetPostResultRec result;
    TVeyCBAGetPostInfoRec request;
    request.Permalink = Q(kSpace + link);
    msn->GetPost(host_, request, result);
    EXPECT_EQ(Std(result.Post.Title), "Tea & cake");
    EXPECT_EQ(Std(result.Post.FirstCategory), "Food");
    EXPECT_EQ(Std(result.Post.PostId), "cns!AB12!105");
    EXPECT_EQ(Std(result.Post.Content), "<p>Body</p>");
    EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
              QDateTime(QDate(2008, 4, 3), QTime(22, 15)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(MsnLiveDates, TheThreeFormsAndTheClock) {
    TFixedEnvironment clock;
    const IPtr<TVeyMSNLiveClass> msn = MakeInterfaced<TVeyMSNLiveClass>();
    const int year = QDate::currentDate().year();
    const struct {
        const char* text;
        QDateTime expected;
    } rows[] = {
        {"+April+3+10:15+PM", QDateTime(QDate(year, 4, 3), QTime(22, 15))},
        {"+April+3+12:30+PM", QDateTime(QDate(year, 4, 3), QTime(12, 30))},
        {"+May+9+12:05:07+AM", QDateTime(QDate(year, 5, 9), QTime(0, 5, 7))},
        {"+12/24/2007+9:00+AM", QDateTime(QDate(2007, 12, 24), QTime(9, 0))},
        {"+March+2007,+8:45+PM", QDateTime(QDate(2007, 3, 1), QTime(20, 45))},
        {"+Fooba+3+10:15+PM", QDateTime(QDate(2026, 5, 4), QTime(9, 30))},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QDateTimeFromDateTime(msn->ParseLiveDate(QString::fromLatin1(row.text))),
                  row.expected)
            << row.text;
}

// ---------------------------------------------------------------- Blogger

const char kSignInPage[] =
    "<form id=\"gaia_loginform\"><input type=\"hidden\" name=\"dsh\" id=\"dsh\"\n"
    "           value=\"-4321\" />\n<input type=\"hidden\"\n  name=\"GALX\"\n"
    "             value=\"galx42\" /></form>";

class Blogger : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = dir_.filePath(QStringLiteral("photo.png"));
        QFile file(picture_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(TinyPng()));
    }

    std::vector<TReplayExchange> SignIn(bool redirected = true) {
        const std::string accounts = Host(VeyProviderRole::BloggerAccounts);
        TReplayExchange home = Get("service", "/home", "", 302);
        home.Location = accounts + "/accounts/ServiceLogin?service=blogger";
        TReplayExchange page =
            Get("accounts", "/accounts/ServiceLogin?service=blogger", kSignInPage);
        TReplayExchange form;
        form.Role = "accounts";
        form.Method = "POST";
        form.Target = "/accounts/ServiceLoginAuth";
        form.Headers = {{"Referer", accounts + "/accounts/ServiceLogin?service=blogger"},
                        {"Content-Type", "application/x-www-form-urlencoded"},
                        {"Accept-Language", "zh-cn"},
                        {"Cache-Control", "no-cache"}};
        form.CheckForm = true;
        const std::string homeAddress = Host(VeyProviderRole::BloggerService) + "/home";
        form.Form = {{"ltmpl", "start"},
                     {"continue", homeAddress},
                     {"followup", homeAddress},
                     {"service", "blogger"},
                     {"dsh", "4321"},
                     {"ltmpl", "start"},
                     {"ltmpl", "start"},
                     {"timeStmp", ""},
                     {"secTok", ""},
                     {"GALX", "galx42"},
                     {"Email", "jane@example.com"},
                     {"Passwd", Std(password_)},
                     {"rmShown", "1"},
                     {"signIn", "登录"},
                     {"asts", ""}};
        if (!redirected) {
            form.Body = "<p>Wrong password</p>";
            return {home, page, form};
        }
        form.Status = 302;
        form.Location = accounts + "/accounts/CheckCookie?chtml=1";
        TReplayExchange check =
            Get("accounts", "/accounts/CheckCookie?chtml=1",
                "<meta http-equiv=\"refresh\" content=\"0; url=&#39;" +
                    Host(VeyProviderRole::BloggerService) + "/loginz?d=1&#39;\">");
        check.AbsentHeaders = {"Content-Type"};
        TReplayExchange done = Get("service", "/loginz?d=1", "signed in");
        done.SetCookies = {"blogger=yes; path=/"};
        return {home, page, form, check, done};
    }

    std::vector<TReplayExchange> Upload(const std::string& answer) {
        const std::string service = Host(VeyProviderRole::BloggerService);
        TReplayExchange form =
            Get("service", "/upload-image.g?blogID=777",
                "<form action=\"/upload-image.do\" method=\"post\"><input type=\"hidden\" "
                "name=\"security_token\" value=\"tok-9\">I accept the <a href=\"" +
                    Host(VeyProviderRole::BloggerTerms) +
                    "/intl/en_US/web/tos.html\">terms</a></form>");
        form.Headers = {{"Referer", service + "/post-create.g?blogID=777"}};
        TReplayExchange upload;
        upload.Role = "service";
        upload.Method = "POST";
        upload.Target = "/upload-image.do";
        upload.Headers = {{"Referer", service + "/upload-image.g?blogID=777"}};
        upload.CheckParts = true;
        upload.Parts = {{"security_token", "", "", "tok-9", false},
                        {"blogID", "", "", "777", false},
                        {"image-file0", "", "", "photo.png", false},
                        {"image-file0", "photo.png", "image/png", TinyPng(), true}};
        for (int i = 1; i <= 4; ++i)
            upload.Parts.push_back(
                {"image-file" + std::to_string(i), "", "application/octet-stream", "", true});
        for (int i = 0; i <= 4; ++i)
            upload.Parts.push_back({"image-web" + std::to_string(i), "", "", "", false});
        upload.Parts.push_back({"postImagesPosition", "", "", "LEFT", false});
        upload.Parts.push_back({"postImagesSize", "", "", "LARGE", false});
        upload.Parts.push_back({"keepThisLayout", "", "", "true", false});
        upload.Parts.push_back({"acceptTerms", "", "", "true", false});
        upload.Body = answer;
        upload.ContentType = "application/json";
        return {form, upload};
    }

    TVeyCBANewMediaObjectInfoRec Picture() const {
        TVeyCBANewMediaObjectInfoRec media;
        media.BlogId = QStringLiteral("http://www.blogger.com/feeds/777/posts/default");
        media.Media = {QStringLiteral("photo.png"), QStringLiteral("image/png"), picture_};
        return media;
    }

    TVeyCBACustomHostInfoRec Account() const {
        TVeyCBACustomHostInfoRec host;
        host.HostId = 1;
        host.UserName = QStringLiteral("jane@example.com");
        host.Password = password_;
        return host;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"service", Host(VeyProviderRole::BloggerService)},
                        {"accounts", Host(VeyProviderRole::BloggerAccounts)}}};
    QTemporaryDir dir_;
    QString picture_;
    // A password of its own per test: logins are kept per account.
    QString password_ = [] {
        static int counter = 0;
        return QStringLiteral("p&ss+w rd%1-%2")
            .arg(++counter)
            .arg(QDateTime::currentMSecsSinceEpoch());
    }();
    const std::string picked_ = "{\"mainSrc\":\"http://bp.blogspot.test/photo.png\",\"w\":1}";
};

TEST_F(Blogger, SignsInOnTheWebUploadsAndASecondUploadReusesTheLogin) {
    std::vector<TReplayExchange> script = SignIn();
    for (auto& e : Upload(picked_))
        script.push_back(e);
    for (auto& e : Upload(picked_))
        script.push_back(e);
    bench_.Expect(script);
    {
        const IPtr<TVeyBloggerClass> blogger = MakeInterfaced<TVeyBloggerClass>();
        TVeyCBANewMediaObjectResultRec result;
        blogger->NewMediaObject(Account(), Picture(), result);
        const TVeyExecutionStatusRec status = StatusOf(*blogger);
        EXPECT_TRUE(status.Success) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.URL), "http://bp.blogspot.test/photo.png");
    }
    const IPtr<TVeyBloggerClass> again = MakeInterfaced<TVeyBloggerClass>();
    TVeyCBANewMediaObjectResultRec result;
    again->NewMediaObject(Account(), Picture(), result);
    EXPECT_EQ(Std(result.URL), "http://bp.blogspot.test/photo.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blogger, AnUploadAnswerWithoutAddressIs113AndDropsALoginThatWasNotRedirected) {
    // Answered without a redirect: the sign-in seemed to work.
    std::vector<TReplayExchange> script = SignIn(false);
    for (auto& e : Upload("{\"error\":\"not signed in\"}"))
        script.push_back(e);
    // So the next upload signs in again.
    for (auto& e : SignIn(true))
        script.push_back(e);
    for (auto& e : Upload(picked_))
        script.push_back(e);
    bench_.Expect(script);
    {
        const IPtr<TVeyBloggerClass> blogger = MakeInterfaced<TVeyBloggerClass>();
        TVeyCBANewMediaObjectResultRec result;
        blogger->NewMediaObject(Account(), Picture(), result);
        const TVeyExecutionStatusRec status = StatusOf(*blogger);
        EXPECT_EQ(status.ErrorCode, 113);
        EXPECT_EQ(Std(status.ErrorMessage), "{\"error\":\"not signed in\"}");
        EXPECT_TRUE(result.URL.isEmpty());
    }
    const IPtr<TVeyBloggerClass> again = MakeInterfaced<TVeyBloggerClass>();
    TVeyCBANewMediaObjectResultRec result;
    again->NewMediaObject(Account(), Picture(), result);
    EXPECT_EQ(Std(result.URL), "http://bp.blogspot.test/photo.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blogger, ACancelDuringTheUploadEndsItWith4) {
    std::vector<TReplayExchange> script = SignIn();
    std::vector<TReplayExchange> upload = Upload(picked_);
    upload[1].HoldMs = 30000;
    script.insert(script.end(), upload.begin(), upload.end());
    bench_.Expect(script);
    const IPtr<TVeyBloggerClass> blogger = MakeInterfaced<TVeyBloggerClass>();
    std::thread canceller([this, &blogger] {
        while (bench_.Used() < 7)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        blogger->Cancel();
    });
    TVeyCBANewMediaObjectResultRec result;
    blogger->NewMediaObject(Account(), Picture(), result);
    canceller.join();
    EXPECT_EQ(StatusOf(*blogger).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(BloggerIds, AFeedAddressGivesItsBlogId) {
    EXPECT_EQ(Std(TVeyBloggerClass::BlogIdOf(
                  QStringLiteral("http://www.blogger.com/FEEDS/777/Posts/default"))),
              "777");
    EXPECT_EQ(Std(TVeyBloggerClass::BlogIdOf(QStringLiteral("777"))), "777");
}

}  // namespace

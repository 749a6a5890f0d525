// The BaiDu blog against a replay of its pass-port log-in and both spaces.

#include "SinaBaiduSupport.h"
#include "VeyBaiDuBlogClass.h"
#include "VeySinaBaiduHosts.h"

using namespace providers_test;
namespace Role = VeyProviderRole;

namespace {

using TForm = std::vector<std::pair<std::string, std::string>>;

std::string PassportAnswer(const std::string& query) {
    return "<script>var url = encodeURI('" + Host(Role::BaiDuBlog) +
           "/com/show/proxy?fun=callback.login.submited" + query + "');</script>";
}

std::string UnixMs(const QDateTime& when) {
    return std::to_string(when.toMSecsSinceEpoch());
}

const QDateTime kNow(QDate(2026, 5, 4), QTime(9, 30));

class BaiDu : public ::testing::Test {
public:
    TForm LoginForm(const std::string& codeString = "", const std::string& code = "") const {
        return {
            {"charset", "UTF-8"},
            {"codestring", codeString},
            {"token", "tok1"},
            {"isPhone", "false"},
            {"index", "0"},
            {"u", ""},
            {"safeflag", "0"},
            {"staticpage", Host(Role::BaiDuBlog) + "/com/show/proxy?fun=callback.login.submited"},
            {"loginType", "1"},
            {"tpl", "qing"},
            {"username", "jane@example.com"},
            {"password", Std(password_)},
            {"verifycode", code},
            {"mem_pass", "on"}};
    }

    TReplayExchange LoginCall(const std::string& query, const std::string& codeString = "",
                              const std::string& code = "") const {
        TReplayExchange call = SiteFormPost("passport", "/v2/api/?login",
                                            LoginForm(codeString, code), PassportAnswer(query));
        call.Headers = {{"Referer", Host(Role::BaiDuBlog) + "/go/login"},
                        {"User-Agent", Std(VeyBrowser::UserAgent)}};
        return call;
    }

    std::vector<TReplayExchange> Passport(const std::string& query = "&error=0&auth=AUTH1&") const {
        TReplayExchange token = Get("passport", "/v2/api/?getapi&class=login&tpl=qing",
                                    "bdPass.api.params.login_token='tok1';");
        token.Headers = {{"Referer", Host(Role::BaiDuBlog) + "/go/login"}};
        return {Get("blog", "/go/login", "<form>log in</form>"), token, LoginCall(query)};
    }

    // The landing page: redirected to target (none: answered in place).
    static std::vector<TReplayExchange> Landing(const std::string& target,
                                                const std::string& page = QingHome(),
                                                const std::string& auth = "AUTH1") {
        TReplayExchange land = Get("blog", "/go/login", target.empty() ? page : "", 302);
        land.Headers = {{"Cookie", "PSPTOKEN=" + auth}};
        if (target.empty()) {
            land.Status = 200;
            return {land};
        }
        land.Location = Host(Role::BaiDuBlog) + target;
        return {land, Get("blog", target, page)};
    }

    static std::string QingHome() {
        return "<script>window.qUserInfo={\"userName\":\"jane\",\"spaceName\":\"Jane's tea\","
               "\"qingUrl\":\"\\/jane\"};</script>";
    }

    std::vector<TReplayExchange> QingLogin() const { return Passport() + Landing("/home"); }
    std::vector<TReplayExchange> OldLogin() const {
        return Passport() + Landing("/go/show/move", "<p>moved</p>");
    }

    TVeyCBACustomHostInfoRec Account(bool qing = true) const {
        TVeyCBACustomHostInfoRec host;
        host.HostId = 3002;
        host.UserName = QStringLiteral("jane@example.com");
        host.Password = password_;
        host.BlogURL = Q(Host(Role::BaiDuBlog) + (qing ? "/new/jane" : "/jane"));
        return host;
    }

    IPtr<TVeyBaiDuBlogClass> NewBaiDu() {
        const IPtr<TVeyBaiDuBlogClass> baidu = MakeInterfaced<TVeyBaiDuBlogClass>();
        baidu->SetOnVerifyCode(
            [this](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
                captcha_.Answer(request, answer);
            });
        return baidu;
    }

    TRecordedWaits waits_{kNow};
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"blog", Host(Role::BaiDuBlog)},
                        {"passport", Host(Role::BaiDuPassport)},
                        {"upload", Host(Role::BaiDuUpload)},
                        {"photo", Host(Role::BaiDuPhoto)},
                        {"static", Host(Role::BaiDuStatic)}}};
    QString password_ = FreshSinaBaiduPassword();
    TScriptedCaptcha captcha_{{}};
    QTemporaryDir dir_;
};

// ------------------------------------------------------------------ log-in

TEST_F(BaiDu, TheLandingPageDecidesTheSpace) {
    const struct {
        const char* name;
        std::vector<TReplayExchange> landing;
        uint8_t code;
        uint8_t first, second;
        const char* address;
    } rows[] = {
        {"the newer space's home", Landing("/home"), 0, 0xFC, 0x05, "/new/jane"},
        {"no redirect", Landing(""), 0, 0xFC, 0x05, "/new/jane"},
        {"moved: the older space",
         Landing("/go/show/move", "<p>moved</p>") +
             std::vector<TReplayExchange>{
                 Get("blog", "/baidu/home", "<script>var p={visitorURL: \"/jane\", x:1}</script>"),
                 Get("blog", "/jane/home", "<div class=\"tit\">Jane's old space</div>")},
         0, 0, 0, "/jane"},
        {"a closed space", Landing("/com/forbid/self", "closed"), 104, 0, 0, ""},
        {"somewhere else", Landing("/go/else", "?"), 109, 0xFC, 0x05, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshSinaBaiduPassword();
        bench_.Expect(Passport() + row.landing);
        const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
        TVeyCBAGetUsersBlogsResultRec result;
        baidu->GetUsersBlogs(Account(), result);
        const TVeyExecutionStatusRec status = StatusOf(*baidu);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(baidu->Capabilities()[0], row.first);
        EXPECT_EQ(baidu->Capabilities()[1], row.second);
        if (row.code == 0) {
            ASSERT_EQ(result.Blogs.size(), 1);
            EXPECT_EQ(Std(result.Blogs[0].URL), Host(Role::BaiDuBlog) + row.address);
            EXPECT_EQ(Std(result.Blogs[0].BlogId), "jane@example.com");
            EXPECT_EQ(Std(result.Blogs[0].BlogName), row.first ? "Jane's tea" : "Jane's old space");
        }
        if (row.code == 104) {
            EXPECT_EQ(Std(status.ErrorMessage), "你的空间已被关闭");
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BaiDu, PassportErrorsAndCaptchaRounds) {
    const auto picture = [&](const std::string& codeString) {
        return SitePng("passport", "/cgi-bin/genimage?" + codeString + "&v=" + UnixMs(kNow));
    };
    TReplayExchange notAPicture = Get("passport", "/cgi-bin/genimage?C1&v=" + UnixMs(kNow), "x");
    notAPicture.ContentType = "text/plain";
    const struct {
        const char* name;
        std::function<std::vector<TReplayExchange>(BaiDu&)> script;
        std::vector<std::pair<int, std::string>> answers;
        uint8_t code;
        const char* message;
    } rows[] = {
        {"a wrong password",
         [](BaiDu& t) { return t.Passport("&error=4&"); },
         {},
         99,
         "登录密码错误，请重新输入"},
        {"257, 6, then 0: two rounds",
         [&](BaiDu& t) {
             return t.Passport("&error=257&codestring=C1&") +
                    std::vector<TReplayExchange>{
                        picture("C1"), t.LoginCall("&error=6&codestring=C2&", "C1", "abcd"),
                        picture("C2"), t.LoginCall("&error=0&auth=AUTH2&", "C2", "efgh")} +
                    Landing("/home", QingHome(), "AUTH2");
         },
         {{1, "abcd"}, {1, "efgh"}},
         0,
         nullptr},
        {"a question never shown",
         [&](BaiDu& t) {
             return t.Passport("&error=257&codestring=C1&") +
                    std::vector<TReplayExchange>{notAPicture, notAPicture};
         },
         {},
         103,
         nullptr},
        {"given up",
         [&](BaiDu& t) {
             return t.Passport("&error=257&codestring=C1&") +
                    std::vector<TReplayExchange>{picture("C1")};
         },
         {{0, ""}},
         4,
         nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshSinaBaiduPassword();
        captcha_ = TScriptedCaptcha(row.answers);
        bench_.Expect(row.script(*this));
        const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
        TVeyCBAGetUsersBlogsResultRec result;
        baidu->GetUsersBlogs(Account(), result);
        const TVeyExecutionStatusRec status = StatusOf(*baidu);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(status.Success, row.code == 0);
        if (row.message) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        EXPECT_EQ(result.Blogs.isEmpty(), row.code != 0);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BaiDu, AKeptSessionThatLandsElsewhereIsDroppedForTheNextOperation) {
    bench_.Expect(QingLogin() + Landing("/go/else", "?") + QingLogin());
    for (const uint8_t code : {0, 109, 0}) {
        const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
        TVeyCBAGetUsersBlogsResultRec result;
        baidu->GetUsersBlogs(Account(), result);
        EXPECT_EQ(StatusOf(*baidu).ErrorCode, code);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------ newer space

std::string QingList(int total, const std::vector<std::string>& ids) {
    std::string page =
        "<script>var PagerInfo = {allCount : '" + std::to_string(total) + "', size : 10};</script>";
    for (const std::string& id : ids)
        page += "<div class=\"mod-realcontent mod-cs-contentblock\"><a href=\"/jane/item/" + id +
                "\" class=\"a-incontent a-title cs-contentblock-hoverlink\">Post " + id +
                "</a></div>";
    return page;
}

TEST_F(BaiDu, ThreePostsOfTenWantedReadOnePageThenTheDraftBox) {
    bench_.Expect(QingLogin() +
                  std::vector<TReplayExchange>{
                      Get("blog", "/new/jane?page=1", QingList(3, {"a1", "a2", "a3"})),
                      Get("blog", "/pub/show/draftboxlist?page=1",
                          "<script>Pub.data.pager = {allCount : 2 , x:1};</script>"
                          "<li class=\"qpub-draft-element text\"><span>2012-03-05 14:20</span>"
                          "<a href=\"/pub/show/draft?qbid=d1\">d</a></li>"
                          "<li class=\"qpub-draft-element text\"><span>03-06 08:05</span>"
                          "<a href=\"/pub/show/draft?qbid=d2\">d</a></li>")});
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    TVeyCBAGetRecentPostsResultRec result;
    baidu->GetRecentPosts(Account(), {QString(), 10}, result);
    EXPECT_TRUE(StatusOf(*baidu).Success) << Std(StatusOf(*baidu).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 5);
    EXPECT_EQ(Std(result.Posts[0].Title), "Post a1");
    EXPECT_EQ(Std(result.Posts[0].Link), Host(Role::BaiDuBlog) + "/jane/item/a1");
    EXPECT_EQ(Std(result.Posts[2].PostId), "a3");
    EXPECT_EQ(Std(result.Posts[3].PostId), "d1");
    EXPECT_EQ(result.Posts[3].PostStatus, 1);
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[3].DateCreated),
              QDateTime(QDate(2012, 3, 5), QTime(14, 20)));
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[4].DateCreated),
              QDateTime(QDate(2026, 3, 6), QTime(8, 5)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TForm QingPostForm(const std::vector<std::string>& tags, const std::string& content,
                   const std::string& images) {
    TForm form = {{"title", "Same"}};
    for (const std::string& tag : tags)
        form.push_back({"tags[]", tag});
    const TForm rest = {
        {"content", content}, {"private", "0"},  {"imgnum", images},
        {"bdstoken", "bt7"},  {"qbid", ""},      {"refer", Host(Role::BaiDuBlog) + "/home"},
        {"multimedia[]", ""}, {"private1", "0"}, {"qing_request_source", ""}};
    form.insert(form.end(), rest.begin(), rest.end());
    return form;
}

TEST_F(BaiDu, NewPostsSendTenTagsTheImageCountAndTakeOnlyAnUnambiguousTitle) {
    TVeyCBANewPostInfoRec request;
    request.Post.Title = QStringLiteral("Same");
    request.Post.Content = QStringLiteral("<p><FONT size=5>a</FONT><img src=1><IMG src=2></p>");
    std::vector<std::string> tags;
    for (int i = 1; i <= 12; ++i) {
        request.Post.Categories << QStringLiteral("c%1").arg(i);
        if (i <= 10)
            tags.push_back("c" + std::to_string(i));
    }
    request.Post.ExtraCategoryNames << QStringLiteral("fresh");
    const std::string content =
        "<p><span style=\"font-size: 18px;\">a</span><img src=1><IMG "
        "src=2></p>";
    const TReplayExchange form =
        Get("blog", "/pub/show/createtext", "<script>window.qBdsToken=\"bt7\";</script>");
    const std::string one = "<a href=\"/jane/item/q1\">Same</a>";
    const std::string two = one + "<a href=\"/jane/item/q2\">Same</a>";
    const struct {
        const char* name;
        std::string page;
        const char* id;
    } rows[] = {{"one post of that title", "<div>" + one + "</div>", "q1"},
                {"two posts of that title", "<div>" + two + "</div>", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshSinaBaiduPassword();
        TReplayExchange post =
            SiteFormPost("blog", "/pub/submit/createtext", QingPostForm(tags, content, "2"),
                         "{\"errorNo\":\"0\"}");
        post.Headers = {{"X-Requested-With", "XMLHttpRequest"},
                        {"Pragma", "no-cache"},
                        {"Referer", Host(Role::BaiDuBlog) + "/pub/show/createtext"}};
        bench_.Expect(QingLogin() +
                      std::vector<TReplayExchange>{form, post, Get("blog", "/new/jane", row.page)});
        const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
        TVeyCBANewPostResultRec result;
        baidu->NewPost(Account(), request, result);
        const TVeyExecutionStatusRec status = StatusOf(*baidu);
        EXPECT_TRUE(status.Success) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_TRUE(result.Categories.isEmpty());
        if (*row.id) {
            EXPECT_EQ(Std(result.Permalink), Host(Role::BaiDuBlog) + "/jane/item/q1");
        } else {
            EXPECT_TRUE(result.Permalink.isEmpty());
            EXPECT_NE(Std(status.ErrorMessage).find("id is unknown"), std::string::npos);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
    EXPECT_EQ(waits_.Waits(), std::vector<int32_t>(2, 1000));
}

TEST_F(BaiDu, RefusedNewPosts) {
    const TReplayExchange form =
        Get("blog", "/pub/show/createtext", "<script>window.qBdsToken = \"bt7\";</script>");
    const std::string longText(35000, 'a');
    const struct {
        const char* name;
        std::string content;
        int status;
        std::string answer;
        uint8_t code;
        const char* message;
    } rows[] = {
        {"over-long", longText, 302, "", 104,
         "对不起，发表失败。上传内容最多40000字节，请确认后重写。"},
        {"with its own text", "x", 200, "{\"errorNo\":\"2\",\"errorMsg\":\"busy\"}", 99, "busy"},
        {"unsuitable", "x", 200, "{\"errorNo\":\"3\",\"m\":\"文章内容包含不合适内容\"}", 104,
         "对不起，您的文章发表失败。文章内容包含不合适内容，请检查。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshSinaBaiduPassword();
        TReplayExchange post;
        post.Role = "blog";
        post.Method = "POST";
        post.Target = "/pub/submit/createtext";
        post.Status = row.status;
        post.Body = row.answer;
        if (row.status == 302)
            post.Location = "about:blank";
        bench_.Expect(QingLogin() + std::vector<TReplayExchange>{form, post});
        const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
        TVeyCBANewPostInfoRec request;
        request.Post.Title = QStringLiteral("T");
        request.Post.Content = Q(row.content);
        TVeyCBANewPostResultRec result;
        baidu->NewPost(Account(), request, result);
        const TVeyExecutionStatusRec status = StatusOf(*baidu);
        EXPECT_EQ(status.ErrorCode, row.code);
        EXPECT_EQ(Std(status.ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
    EXPECT_TRUE(waits_.Waits().empty());
}

TEST_F(BaiDu, ACancelDuringTheWaitAfterAPostSendsNothingMore) {
    bench_.Expect(QingLogin() +
                  std::vector<TReplayExchange>{Get("blog", "/pub/show/createtext", ""), [] {
                                                   TReplayExchange post;
                                                   post.Role = "blog";
                                                   post.Method = "POST";
                                                   post.Target = "/pub/submit/createtext";
                                                   post.Body = "{\"errorNo\" : \"0\"}";
                                                   return post;
                                               }()});
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    waits_.During([&baidu] {
        baidu->Cancel();
        return false;
    });
    TVeyCBANewPostInfoRec request;
    request.Post.Title = QStringLiteral("T");
    TVeyCBANewPostResultRec result;
    baidu->NewPost(Account(), request, result);
    EXPECT_EQ(StatusOf(*baidu).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BaiDu, APublishedPostIsNotEditedIntoADraftAndUploadsAreChecked) {
    bench_.Expect(QingLogin());
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    TVeyCBAEditPostInfoRec edit;
    edit.PostId = QStringLiteral("q1");
    edit.PostStatus = 1;
    edit.Post.Link = Q(Host(Role::BaiDuBlog) + "/jane/item/q1");
    TVeyCBAEditPostResultRec edited;
    baidu->EditPost(Account(), edit, edited);
    EXPECT_EQ(StatusOf(*baidu).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*baidu).ErrorMessage), "该文章不能编辑为草稿！");
    EXPECT_EQ(bench_.Verdict(), "");

    const struct {
        const char* mime;
        qint64 size;
        uint8_t code;
    } refused[] = {
        {"image/png", 15728640, 104}, {"image/gif", 3145728, 104}, {"image/tiff", 0, 105}};
    for (const auto& row : refused) {
        TVeyCBANewMediaObjectInfoRec media;
        media.Media = {QStringLiteral("p"), QString::fromLatin1(row.mime),
                       FileOfSize(dir_, QStringLiteral("p.bin"), row.size)};
        TVeyCBANewMediaObjectResultRec result;
        const IPtr<TVeyBaiDuBlogClass> again = NewBaiDu();
        bench_.Expect(Landing("/home"));
        again->NewMediaObject(Account(), media, result);
        EXPECT_EQ(StatusOf(*again).ErrorCode, row.code) << row.mime;
        EXPECT_EQ(bench_.Verdict(), "");
    }

    TReplayExchange upload;
    upload.Role = "blog";
    upload.Method = "POST";
    upload.Target = "/pub/submit/uploadpic";
    upload.Headers = {
        {"x-flash-version", "11,3,300,257"},
        {"Referer",
         Host(Role::BaiDuStatic) + "/static/qpublish/swf/image_uploader_small.swf?v=50b52fdf.swf"}};
    upload.CheckParts = true;
    upload.Parts = {{"Filename", "", "", "photo.png", false},
                    {"f", "", "", "qing", false},
                    {"delay", "", "", "150", false},
                    {"compress_max_heigth", "", "", "0", false},
                    {"type", "", "", "nomal", false},
                    {"compress_max_width", "", "", "1600", false},
                    {"bdstoken", "", "", "bt7", false},
                    {"from", "", "", "flash", false},
                    {"qPhotoFile0", "photo.png", "application/octet-stream", TinyPng(), true},
                    {"Upload", "", "", "Submit Query", false}};
    upload.Body = "{\"errorNo\":\"1\",\"errorMsg\":\"too big\"}";
    const TReplayExchange form =
        Get("blog", "/pub/show/createtext", "<script>window.qBdsToken=\"bt7\";</script>");
    TReplayExchange taken = upload;
    taken.Body = "{\"id\":\"p9\",\"original\":\"http:\\/\\/img.test\\/p9.png\"}";
    bench_.Expect(Landing("/home") + std::vector<TReplayExchange>{form, upload} + Landing("/home") +
                  std::vector<TReplayExchange>{form, taken});
    TVeyCBANewMediaObjectInfoRec media;
    media.Media = {QStringLiteral("photo.png"), QStringLiteral("image/png"),
                   FileOfSize(dir_, QStringLiteral("photo.png"), 0)};
    for (const char* expected : {"", "http://img.test/p9.png"}) {
        const IPtr<TVeyBaiDuBlogClass> again = NewBaiDu();
        TVeyCBANewMediaObjectResultRec result;
        again->NewMediaObject(Account(), media, result);
        EXPECT_EQ(Std(result.URL), expected);
        if (!*expected) {
            EXPECT_EQ(StatusOf(*again).ErrorCode, 99);
            EXPECT_EQ(Std(StatusOf(*again).ErrorMessage), "too big");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BaiDu, NewerSpacePostsAndDraftsAreReadEditedAndDeleted) {
    const std::string draft = Host(Role::BaiDuBlog) + "/pub/show/draft?qbid=d1";
    const TReplayExchange token =
        Get("blog", "/pub/show/draft?qbid=d1", "<script>window.qBdsToken=\"bt7\";</script>");
    TReplayExchange publish =
        SiteFormPost("blog", "/pub/submit/publishdraft",
                     {{"title", "Draft"},
                      {"content", "<p>a</p>"},
                      {"private", "0"},
                      {"imgnum", "0"},
                      {"bdstoken", "bt7"},
                      {"qbid", "d1"},
                      {"refer", Host(Role::BaiDuBlog) + "/pub/show/draftboxlist?ref=text"},
                      {"multimedia[]", ""},
                      {"private1", "0"},
                      {"type", "text"},
                      {"qing_request_source", ""}},
                     "{\"errorNo\":\"0\"}");
    publish.Headers = {{"x-requested-with", "XMLHttpRequest"}, {"Referer", draft}};
    bench_.Expect(
        QingLogin() +
        std::vector<TReplayExchange>{
            Get("blog", "/jane/item/q1",
                "<div class=\"content-head clearfix\"><span>2012-03-05 14:20</span></div>"
                "<h2 class=\"title content-title\">Tea &amp;amp; time</h2><div id=content "
                "class=\"content mod-cs-content text-content clearfix\"><p>Body</p></div>"
                "<div class=\"mod-post-info clearfix\"></div><div class=\"tag-box clearfix\">"
                "<a class=\"tag\" href=\"/t\">#tea#</a><a class=\"tag\">cake</a></div>"
                "<div class=\"op-box mod-cs-opbox\"></div>")} +
        Landing("/home") +
        std::vector<TReplayExchange>{
            Get("blog", "/pub/show/draft?qbid=d1",
                "<script>Pub.data.text = {title:'Draft one',content:'<p>a<\\/p>',tags:'x, y',"
                "};</script>")} +
        Landing("/home") + std::vector<TReplayExchange>{token, publish} + Landing("/home") +
        std::vector<TReplayExchange>{
            Get("blog", "/pub/show/draftboxlist?ref=text", "window.qBdsToken = \"bt8\";"),
            SiteFormPost("blog", "/pub/submit/deletedraft",
                         {{"qbid", "d1"}, {"bdstoken", "bt8"}, {"qing_request_source", ""}},
                         "{\"errorNo\" : \"0\"}")});
    TVeyCBAGetPostInfoRec one;
    one.PostId = QStringLiteral("q1");
    one.Permalink = Q(Host(Role::BaiDuBlog) + "/jane/item/q1");
    TVeyCBAGetPostResultRec read;
    NewBaiDu()->GetPost(Account(), one, read);
    EXPECT_EQ(Std(read.Post.Title), "Tea & time");
    EXPECT_EQ(Std(read.Post.Content), "<p>Body</p>");
    EXPECT_EQ(read.Post.Categories, (QStringList{QStringLiteral("tea"), QStringLiteral("cake")}));
    EXPECT_EQ(QDateTimeFromDateTime(read.Post.DateCreated),
              QDateTime(QDate(2012, 3, 5), QTime(14, 20)));

    one.PostId = QStringLiteral("d1");
    one.Permalink = Q(draft);
    NewBaiDu()->GetPost(Account(), one, read);
    EXPECT_EQ(Std(read.Post.Title), "Draft one");
    EXPECT_EQ(Std(read.Post.Content), "<p>a</p>");
    EXPECT_EQ(read.Post.Categories, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));

    TVeyCBAEditPostInfoRec edit;
    edit.PostId = QStringLiteral("d1");
    edit.Post.Title = QStringLiteral("Draft");
    edit.Post.Content = QStringLiteral("<p>a</p>");
    edit.Post.Link = Q(draft);
    TVeyCBAEditPostResultRec edited;
    const IPtr<TVeyBaiDuBlogClass> editor = NewBaiDu();
    editor->EditPost(Account(), edit, edited);
    EXPECT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(Std(edited.Permalink), Host(Role::BaiDuBlog) + "/jane/item/d1");

    TVeyCBADeletePostInfoRec gone;
    gone.PostId = QStringLiteral("d1");
    gone.ExtraText = Q(draft);
    EXPECT_TRUE(NewBaiDu()->DeletePost(Account(), gone));
    EXPECT_EQ(bench_.Verdict(), "");
}

// The program's delete names no blog address: the landing page gives it.
TEST_F(BaiDu, APublishedPostIsDeletedWithTheAddressTheLandingPageNames) {
    TReplayExchange remove =
        SiteFormPost("blog", "/pub/submit/deleteblog",
                     {{"qbid", "q1"}, {"bdstoken", "bt7"}, {"qing_request_source", "new_request"}},
                     "{\"errorNo\":\"0\"}");
    remove.Headers = {{"Referer", Host(Role::BaiDuBlog) + "/new/jane"}};
    bench_.Expect(
        QingLogin() +
        std::vector<TReplayExchange>{
            Get("blog", "/new/jane", "<script>window.qBdsToken=\"bt7\";</script>"), remove});
    TVeyCBACustomHostInfoRec host = Account();
    host.BlogURL.clear();
    TVeyCBADeletePostInfoRec gone;
    gone.BlogId = QStringLiteral("jane");
    gone.PostId = QStringLiteral("q1");
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    EXPECT_TRUE(baidu->DeletePost(host, gone)) << Std(StatusOf(*baidu).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------------ older space

TEST_F(BaiDu, OlderSpacePicturesAreCheckedAndGoToTheAlbumMadeWhenMissing) {
    bench_.Expect(OldLogin());
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    TVeyCBANewMediaObjectInfoRec media;
    media.Media = {QStringLiteral("a.gif"), QStringLiteral("image/gif"),
                   FileOfSize(dir_, QStringLiteral("big.gif"), 3145728)};
    TVeyCBANewMediaObjectResultRec result;
    baidu->NewMediaObject(Account(false), media, result);
    EXPECT_EQ(StatusOf(*baidu).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*baidu).ErrorMessage), "Gif,BMP图片文件大小超过3M");
    EXPECT_EQ(bench_.Verdict(), "");

    TReplayExchange album =
        SiteFormPost("blog", "/jane/albumcommit/addalbum",
                     {{"ct", "3"},
                      {"spRefURL", Host(Role::BaiDuBlog) + "/jane/creat/picture/blog/"},
                      {"cm", "1"},
                      {"spAlbumName", "lumivo"},
                      {"spAlbumDescri", ""},
                      {"spAlbumPower", "0"},
                      {"callback", "editor"},
                      {"bdstoken", "tk9"}},
                     "<script>alert('添加相册成功!')</script>");
    album.Charset = "GBK";
    TReplayExchange upload;
    upload.Role = "upload";
    upload.Method = "POST";
    upload.Target = "/jane/flashupload";
    upload.Headers = {{"User-Agent", "Shockwave Flash"}};
    upload.Body = "{\"id\":\"abc\"}";
    bench_.Expect(Landing("/go/show/move", "<p>moved</p>") +
                  std::vector<TReplayExchange>{
                      Get("blog", "/jane/creat/blog/", "<a href=\"?x=1&bdstoken=tk9&y\">"),
                      Get("blog", "/jane/albumshow/list/album?callback=initAlbumSelector&asyn=2",
                          "initAlbumSelector([{album_name:\"other\",}])"),
                      album, upload});
    const IPtr<TVeyBaiDuBlogClass> again = NewBaiDu();
    media.Media.LocalFile = FileOfSize(dir_, QStringLiteral("small.gif"), 3145727);
    again->NewMediaObject(Account(false), media, result);
    EXPECT_TRUE(StatusOf(*again).Success) << Std(StatusOf(*again).ErrorMessage);
    EXPECT_EQ(Std(result.URL), Host(Role::BaiDuPhoto) + "/jane/pic/item/abc.jpg");
    const std::vector<TReplayRequest> requests = bench_.Requests();
    std::vector<std::string> names;
    for (const TReplayPart& part : requests.back().Parts)
        names.push_back(part.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Filename", "spAlbumName", "spIsBlogPicAdd",
                                               "BrowserType", "spIsCmtAllow", "spPhotoText0",
                                               "spCanzz", "from", "spQuality", "cookieByFlash",
                                               "spMaxSize", "spPhotoFile0", "Upload"}));
    EXPECT_NE(requests.back().Parts[9].Content.find("PSPTOKEN=AUTH1"), std::string::npos);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BaiDu, OlderSpaceCategoriesNeedTheirNameInTheAnswer) {
    const struct {
        const char* answer;
        bool created;
    } rows[] = {{"<p>Travel 添加分类成功!</p>", true}, {"<p>添加分类成功!</p>", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        password_ = FreshSinaBaiduPassword();
        TReplayExchange commit =
            SiteFormPost("blog", "/jane/commit",
                         {{"bdstoken", "tk9"},
                          {"ct", "2"},
                          {"cm", "1"},
                          {"spIsBlogCatAdd", "1"},
                          {"sprefurl", Host(Role::BaiDuBlog) + "/jane/creat/blog/"},
                          {"spBlogCatName", "Travel"}},
                         row.answer);
        commit.Charset = "GBK";
        bench_.Expect(OldLogin() +
                      std::vector<TReplayExchange>{Get("blog", "/jane/creat/category/",
                                                       "<input name=\"bdstoken\" value=\"tk9\">"),
                                                   commit});
        const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
        TVeyCBANewCategoryResultRec result;
        baidu->NewCategory(Account(false), {QString(), QString(), QStringLiteral("Travel")},
                           result);
        EXPECT_EQ(result.Status.Success, row.created);
        EXPECT_EQ(Std(result.Category.URL),
                  row.created ? Host(Role::BaiDuBlog) + "/jane/blog/category/Travel" : "");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BaiDu, AnOlderSpacePostLosesItsWrapperAndANewOneIsFoundByItsTitle) {
    const std::string item = "/jane/blog/item/0123456789abcdef01234567.html";
    TReplayExchange page =
        Get("blog", item,
            "<html><body><div id=\"m_blog\"><div class=\"tit\">Tea &amp;amp; cake</div>"
            "<div class=\"date\">2008-05-12 下午 03:05</div><table><tr><td>"
            "<div id=blog_text class=cnt><p>正文</p></div></td></tr></table>\n\n<br>\n\n"
            "<div class=\"opt\"><a href=\"/jane/blog/category/x\">类别：默认分类</a></div></div>"
            "<div id=\"in_comment\"></div></body></html>");
    page.Charset = "GBK";
    TReplayExchange created;
    created.Role = "blog";
    created.Method = "POST";
    created.Target = "/jane/blog/submit/createblog";
    created.Headers = {{"Referer", Host(Role::BaiDuBlog) + "/jane/creat/blog/"}};
    created.Body = "<script>恭喜,您的文章已经发表成功。gotourl_suc(\"\\/jane\\/blog\");</script>";
    created.Charset = "GBK";
    TReplayExchange list =
        Get("blog", "/jane/blog",
            "<div id=\"m_blog\"><div class=\"tit\"><a href=\"" + item + "\">Tea</a></div></div>");
    bench_.Expect(
        OldLogin() + std::vector<TReplayExchange>{page} + Landing("/go/show/move", "<p>moved</p>") +
        std::vector<TReplayExchange>{
            Get("blog", "/jane/creat/blog/", "<a href=\"?x=1&bdstoken=tk9&y\">"), created, list});
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("0123456789abcdef01234567");
    request.Permalink = Q(Host(Role::BaiDuBlog) + item);
    TVeyCBAGetPostResultRec result;
    baidu->GetPost(Account(false), request, result);
    EXPECT_TRUE(StatusOf(*baidu).Success) << Std(StatusOf(*baidu).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Content), "<p>正文</p>");
    EXPECT_EQ(Std(result.Post.Title), "Tea & cake");
    EXPECT_TRUE(result.Post.FirstCategory.isEmpty());
    EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
              QDateTime(QDate(2008, 5, 12), QTime(15, 5)));

    const IPtr<TVeyBaiDuBlogClass> poster = NewBaiDu();
    TVeyCBANewPostInfoRec post;
    post.Post.Title = QStringLiteral("Tea");
    post.Post.Content = QStringLiteral("<p>x</p>");
    TVeyCBANewPostResultRec made;
    poster->NewPost(Account(false), post, made);
    EXPECT_TRUE(StatusOf(*poster).Success) << Std(StatusOf(*poster).ErrorMessage);
    EXPECT_EQ(Std(made.PostId), "0123456789abcdef01234567");
    EXPECT_EQ(Std(made.Permalink), Host(Role::BaiDuBlog) + item);
    EXPECT_EQ(waits_.Waits(), std::vector<int32_t>{1000});
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BaiDu, OlderSpaceListsArePagedToTheLastPage) {
    const auto list = [](int first, const std::string& tail) {
        std::string page = "<div id=\"m_blog\">";
        for (int i = first; i < first + 2; ++i)
            page += "<div class=\"tit\"><a href=\"/jane/blog/item/0123456789abcdef0123456" +
                    std::to_string(i) + ".html\">t</a></div>";
        return page + "</div>" + tail;
    };
    TReplayExchange first =
        Get("blog", "/jane/blog/index/0", list(0, "<a href='/jane/blog/index/1'>[尾页]</a>"));
    first.Charset = "GBK";
    bench_.Expect(OldLogin() + std::vector<TReplayExchange>{
                                   first, Get("blog", "/jane/blog/index/1", list(2, ""))});
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    TVeyCBAGetRecentPostsResultRec result;
    baidu->GetRecentPosts(Account(false), {QString(), 3}, result);
    EXPECT_TRUE(StatusOf(*baidu).Success);
    ASSERT_EQ(result.Posts.size(), 3);
    EXPECT_EQ(Std(result.Posts[2].PostId), "0123456789abcdef01234562");
    EXPECT_EQ(Std(result.Posts[0].Link),
              Host(Role::BaiDuBlog) + "/jane/blog/item/0123456789abcdef01234560.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BaiDu, AnOlderSpacePostAnswersItsCaptchaWithTheKeyAndTheCode) {
    const auto form = [](const std::string& key, const std::string& code) {
        return TForm{{"bdstoken", "tk9"},
                     {"ct", "1"},
                     {"cm", "1"},
                     {"spBlogID", ""},
                     {"spBlogCatName_o", ""},
                     {"edithid", ""},
                     {"previewImg", ""},
                     {"spBlogTitle", "Tea"},
                     {"spBlogText", "<p>x</p>"},
                     {"spBlogCatName", "Notes"},
                     {"spBlogPower", "0"},
                     {"spIsCmtAllow", "1"},
                     {"spShareNotAllow", "0"},
                     {"spVcode", key},
                     {"spVerifyKey", code}};
    };
    TReplayExchange asked = SiteFormPost("blog", "/jane/blog/submit/createblog", form("", ""),
                                         "<p>请填写验证码后再提交</p>");
    asked.Charset = "GBK";
    TReplayExchange done =
        SiteFormPost("blog", "/jane/blog/submit/createblog", form("KEY9", "zz"),
                     "<script>恭喜,您的文章已经发表成功。gotourl_suc(\"" + Host(Role::BaiDuBlog) +
                         "/jane/blog/item/0123456789abcdef01234567.html\");</script>");
    done.Charset = "GBK";
    captcha_ = TScriptedCaptcha({{1, "zz"}});
    bench_.Expect(OldLogin() +
                  std::vector<TReplayExchange>{
                      Get("blog", "/jane/creat/blog/", "<a href=\"?x=1&bdstoken=tk9&y\">"), asked,
                      Get("blog", "/sys/file/getvcode?echoback=getVcodeDone&t=" + UnixMs(kNow),
                          "getVcodeDone(\"KEY9\")"),
                      SitePng("upload", "/cgi-bin/genimg?KEY9"), done});
    const IPtr<TVeyBaiDuBlogClass> baidu = NewBaiDu();
    TVeyCBANewPostInfoRec post;
    post.Post.Title = QStringLiteral("Tea");
    post.Post.Content = QStringLiteral("<p>x</p>");
    post.Post.FirstCategory = QStringLiteral("Notes");
    TVeyCBANewPostResultRec made;
    baidu->NewPost(Account(false), post, made);
    EXPECT_TRUE(StatusOf(*baidu).Success) << Std(StatusOf(*baidu).ErrorMessage);
    EXPECT_EQ(Std(made.PostId), "0123456789abcdef01234567");
    EXPECT_EQ(captcha_.Calls(), 1);
    EXPECT_TRUE(waits_.Waits().empty());
    EXPECT_EQ(bench_.Verdict(), "");
}

// ------------------------------------------------------- text converters

TEST(BaiDuText, FontTagsBecomeSpans) {
    const struct {
        const char* html;
        const char* expected;
    } rows[] = {
        {"<FONT size=5 face=\"Arial\">Hi</FONT>",
         "<span style=\"font-family: Arial; font-size: 18px;\">Hi</span>"},
        {"a<font color=red>b</font>c", "a<span style=\"color: #FF0000;\">b</span>c"},
        {"<font face='Sim Sun' color=\"#123456\" size=x>t</font>",
         "<span style=\"font-family: Sim Sun; font-size: 12px; color: #123456;\">t</span>"},
        {"<font>plain</font> and <p>none</p>", "plain</span> and <p>none</p>"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Std(TVeyBaiDuBlogClass::ConvertFontTags(QString::fromUtf8(row.html))),
                  row.expected)
            << row.html;
}

TEST(BaiDuText, DatesOfBothSpaces) {
    TRecordedWaits clock(kNow);
    const IPtr<TVeyBaiDuBlogClass> baidu = MakeInterfaced<TVeyBaiDuBlogClass>();
    const struct {
        const char* text;
        bool qing;
        QDateTime expected;
    } rows[] = {
        {"03-05 14:20", true, QDateTime(QDate(2026, 3, 5), QTime(14, 20))},
        {" 2012-03-05 14:20 ", true, QDateTime(QDate(2012, 3, 5), QTime(14, 20))},
        {"yesterday", true, kNow},
        {"2008-05-12 15:05", false, QDateTime(QDate(2008, 5, 12), QTime(15, 5))},
        {"2008年05月12日 下午 03:05", false, QDateTime(QDate(2008, 5, 12), QTime(15, 5))},
        {"2008年05月12日 上午 09:15", false, QDateTime(QDate(2008, 5, 12), QTime(9, 15))},
        {"2008/05/12 3:05 P.M.", false, QDateTime(QDate(2008, 5, 12), QTime(15, 5))},
        {"no date at all", false, kNow},
    };
    for (const auto& row : rows) {
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(QDateTimeFromDateTime(row.qing ? baidu->ParseQingDate(text)
                                                 : baidu->ParseBlogDate(text)),
                  row.expected)
            << row.text;
    }
}

}  // namespace

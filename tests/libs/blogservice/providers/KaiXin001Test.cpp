// KaiXin001 against replays of its pages.

#include "SiteGroupSupport.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"
#include "VeyKaiXin001Class.h"

#include <QTemporaryDir>

#include <thread>

namespace kaixin001_test {

using namespace providers_test;
using namespace site_group_test;

std::string KxMain() {
    return Host(VeyProviderRole::KaiXin001Main);
}
std::string KxDiary() {
    return KxMain() + "/diary/?uid=77";
}
// The captcha key: the fixed clock in milliseconds.
std::string KxKey() {
    return std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toMSecsSinceEpoch());
}

const std::string kKxHome = "{\\\"errno\\\":0,\\\"loc\\\":\\\"\\/home\\/\\\"}";
const std::string kKxSubmit = "/diary/write_submit.php";

std::string KxList(const std::string& entries, int highest = -1) {
    std::string page = "<html><head><title>日记</title></head><body>";
    if (highest >= 0)
        page += "<div class=\"fy_p x\"><a href=\"/diary/index.php?uid=77&classid=0&start=" +
                std::to_string(highest) + "\">末页</a></div><div class=\"type_list\"></div>";
    return page + entries + "</body></html>";
}

std::string KxEntry(int id, const std::string& title,
                    const std::string& date = "2009-03-04 05:06") {
    return "<div class=\"diarymodule_title\"><a href=\"/diary/view_77_" + std::to_string(id) +
           ".html\">" + title + "</a></div><span>" + date + "</span>";
}

std::string KxDraft(int id, const std::string& title) {
    return "<div class=\"diarymodule_title\"><a href=\"/diary/write.php?did=" + std::to_string(id) +
           "&start=0\">" + title + "</a></div>";
}

class KaiXin001 : public ::testing::Test {
protected:
    TFields Account(const std::string& code = std::string()) {
        TFields fields = {{"url", "/home/"}, {"email", "jane"}, {"password", Std(password_)}};
        if (!code.empty()) {
            fields.push_back({"code", code});
            fields.push_back({"rcode", KxKey()});
        } else {
            fields.push_back({"rcode", ""});
        }
        return fields;
    }
    TReplayExchange LogInPost(const std::string& answer, const std::string& code = std::string()) {
        TReplayExchange post = PostForm("security", "/login/login_auth.php", Account(code), answer);
        post.Headers = {{"Referer", KxMain() + "/"},
                        {"Accept", "text/javascript, text/html, application/xml, text/xml, */*"}};
        post.SetCookies = {"kx=1; path=/"};
        return post;
    }
    TScript LogIn(const std::string& answer = kKxHome) {
        return {Get("main", "/", "home"), LogInPost(answer)};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return LogIn();
    }
    TVeyCBAPostInfoRec Entry(const QString& extra = QString()) {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("春天");
        post.Content = QStringLiteral("<p>a&b</p>");
        post.FirstCategoryId = QStringLiteral("5");
        post.ExtraText = extra;
        return post;
    }
    TFields Form(const std::string& did, const std::string& start, const std::string& tags,
                 const std::string& draft, const std::string& ctime, const std::string& privacy,
                 const std::string& password, bool repaste, const std::string& type, bool send) {
        TFields fields = {{"did", did},
                          {"start", start},
                          {"content", "<p>a&b</p>"},
                          {"texttype", "html"},
                          {"uploadfile", "undefined"},
                          {"tags", tags},
                          {"draft", draft},
                          {"title", "春天"},
                          {"ctimeupdate", ctime},
                          {"title2", "春天"},
                          {"classid", "5"},
                          {"privacy", privacy},
                          {"passwd", password}};
        if (repaste)
            fields.push_back({"repaste", "1"});
        fields.push_back({"type", type});
        if (send)
            fields.push_back({"sendpasswd", "1"});
        return fields;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{
        *settings_, {{"main", KxMain()}, {"security", Host(VeyProviderRole::KaiXin001Security)}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = site_group_test::Account(password_);
        host.BlogURL = Q(KxDiary());
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(KaiXin001, LogInWithACodeWhenAskedThenCached) {
    const std::string wanted = "{\\\"errno\\\":10}";
    const std::string wrong = "{\\\"errno\\\":11}";
    const TReplayExchange picture =
        Picture("main", "/interface/getcaptcha.php?key=" + KxKey() + "&keytype=login", TinyPng(),
                "image/png");
    TScript script = LogIn(wanted);
    script.insert(script.end(), {picture, LogInPost(wrong, "k1"), picture, LogInPost(kKxHome, "k2"),
                                 Get("main", "/home/", "<a href=\"/home/?uid=77\">我</a>"),
                                 Get("main", "/home/", "unused by the cached login")});
    script.pop_back();
    bench_.Expect(script);
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    TScriptedCaptcha captcha({{1, "k1"}, {1, "k2"}});
    Answering(*kx, captcha);
    TVeyCBAGetUsersBlogsResultRec result;
    kx->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*kx).Success) << Std(StatusOf(*kx).ErrorMessage);
    EXPECT_EQ(captcha.Calls(), 2);
    EXPECT_EQ(Std(result.Text1), "77");
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "日记");
    EXPECT_EQ(Std(result.Blogs[0].URL), KxDiary());
    EXPECT_EQ(bench_.Verdict(), "");

    // Cached: no request at all for the log-in.
    const IPtr<TKibKaiXin001Class> again = MakeInterfaced<TKibKaiXin001Class>();
    EXPECT_TRUE(again->Login(host_));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(KaiXin001, ARefusedOrCancelledLogInHoldsNothing) {
    // An answer without a home is a refusal, and is not kept.
    for (int round = 0; round < 2; ++round) {
        bench_.Expect(LogIn("{\\\"errno\\\":3}"));
        const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
        EXPECT_FALSE(kx->Login(host_));
        EXPECT_EQ(StatusOf(*kx).ErrorCode, 109);
        EXPECT_EQ(Std(StatusOf(*kx).ErrorMessage), "{\\\"errno\\\":3}");
        EXPECT_EQ(bench_.Verdict(), "");
    }
    // A cancelled code ends with 4 and sends nothing more.
    TScript script = LogIn("{\\\"errno\\\":10}");
    script.push_back(Picture("main", "/interface/getcaptcha.php?key=" + KxKey() + "&keytype=login",
                             TinyPng(), "image/png"));
    bench_.Expect(script);
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    TScriptedCaptcha captcha({{0, ""}});
    Answering(*kx, captcha);
    EXPECT_FALSE(kx->Login(host_));
    EXPECT_EQ(StatusOf(*kx).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(KaiXin001, TheDiaryListPagesByOffset) {
    bench_.Expect(Join(
        SignedIn(),
        {Get("main", "/diary/index.php?uid=77&classid=0&start=0",
             KxList(KxEntry(1, "一") + KxDraft(2, "二"), 10)),
         Get("main", "/diary/index.php?uid=77&classid=0&start=2", KxList(KxEntry(3, "三", "x"))),
         Get("main", "/diary/index.php?uid=77&classid=0&start=3", KxList(""))}));
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    TVeyCBAGetRecentPostsResultRec result;
    kx->GetRecentPosts(host_, {QStringLiteral("77"), 10}, result);
    ASSERT_EQ(result.Posts.size(), 3);
    EXPECT_EQ(Std(result.Posts[0].PostId), "1");
    EXPECT_EQ(Std(result.Posts[0].Title), "一");
    EXPECT_EQ(Std(result.Posts[0].Link), KxMain() + "/diary/view_77_1.html");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2009, 3, 4), QTime(5, 6)));
    EXPECT_EQ(Std(result.Posts[1].PostId), "2");
    EXPECT_EQ(result.Posts[1].PostStatus, 1);
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[1].DateCreated),
              QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    EXPECT_EQ(Std(result.Posts[2].PostId), "3");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[2].DateCreated),
              QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(KaiXin001, AnEntryIsReadFromItsWriteForm) {
    const std::string form =
        "<html><head><title>写日记</title></head><body><input name=\"title2\" value=\"春天\">"
        "<select name=\"classid\"><option value=\"1\">默认</option><option value=\"5\" "
        "selected>游记</option></select><select name=\"privacy\"><option value=\"3\" "
        "selected>私密</option></select><input name=\"passwd\" value=\"\"><input "
        "name=\"repaste\" value=\"1\" checked><input name=\"type\" value=\"4\" checked>"
        "<script>var fs_data = [{\"uid\":\"8\",\"real_name\":\"\\u5f20\\u4e09\"},{\"uid\":\"9\","
        "\"real_name\":\"Li\"}];content_editor.setHtml( \"<p>a</p>\\n<p>b</p>\",true );"
        "</script></body></html>";
    TReplayExchange page = Get("main", "/diary/write.php?did=13&start=0", form);
    page.AbsentHeaders = {"Referer"};
    bench_.Expect(Join(SignedIn(), {page}));
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    TVeyCBAGetPostInfoRec request;
    request.BlogId = QStringLiteral("77");
    request.PostId = QStringLiteral("13");
    TVeyCBAGetPostResultRec result;
    kx->GetPost(host_, request, result);
    EXPECT_TRUE(StatusOf(*kx).Success) << Std(StatusOf(*kx).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Title), "春天");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "5");
    EXPECT_EQ(Std(result.Post.FirstCategory), "游记");
    EXPECT_EQ(result.Post.PostStatus, 2);
    EXPECT_EQ(Std(result.Post.Content), "<p>a</p><br /><p>b</p>");
    EXPECT_EQ(Std(result.Post.ExtraText),
              "1=3\r\n2=1\r\n3=8%3a%e5%bc%a0%e4%b8%89%239%3aLi%23\r\n4=4");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(KaiXin001, NewEntriesFollowThePrivacyRules) {
    const std::string published = "<script>location.href='/diary/index.php?uid=77';</script>";
    const struct {
        const char* name;
        uint8_t state;
        QString extra;
        QString password;
        std::string answer;
        TFields form;
        std::string list;
        std::string id;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"a private entry", 2, QStringLiteral("1=1\r\n2=1\r\n5=1"), QString(), published,
         Form("", "", "", "0", "1", "3", "", false, "1", true), KxList(KxEntry(31, "春天")), "31",
         0, ""},
        {"with a password", 0, QStringLiteral("1=1\r\n2=1\r\n5=1"), QStringLiteral("a&b=c"),
         published, Form("", "", "", "0", "1", "2", "a&b=c", false, "1", false),
         KxList(KxEntry(31, "春天") + KxEntry(32, "夏天")), "31", 0, ""},
        {"privacy 0 drops the parts", 0, QStringLiteral("1=0\r\n2=1\r\n5=1"), QString(), published,
         Form("", "", "", "0", "1", "0", "", false, "1", false),
         KxList(KxEntry(31, "春天") + KxEntry(32, "春天")), "", 0,
         "The entry was published, but its id is unknown: 2 entries are titled \"春天\"."},
        {"a draft", 1, QStringLiteral("1=1\r\n2=1"), QString(),
         "<script>parent.saveDraftReq('41');</script>",
         Form("", "", "", "1", "", "1", "", true, "1", false), "", "41", 0, ""},
        {"too often", 0, QString(), QString(),
         "<script>location.href='/diary/index.php?flag=2';</script>",
         Form("", "", "", "0", "1", "0", "", false, "1", false), "", "", 98, "发表日记频率过快!"},
        {"not listed", 0, QString(), QString(), published,
         Form("", "", "", "0", "1", "0", "", false, "1", false), KxList(KxEntry(32, "夏天")), "", 0,
         "The entry was published, but its id is unknown: 0 entries are titled \"春天\"."},
        {"refused", 0, QString(), QString(), "<script>/diary/index.php?flag=2</script>",
         Form("", "", "", "0", "1", "0", "", false, "1", false), "", "", 98, "发表日记频率过快!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange post = PostForm("main", kKxSubmit, row.form, row.answer);
        post.Headers = {{"Referer", KxMain() + "/diary/write.php?classid="}};
        TScript script = Join(SignedIn(), {post});
        if (!row.list.empty())
            script.push_back(Get("main",
                                 row.answer.find("flag=2") != std::string::npos
                                     ? "/diary/index.php?flag=2"
                                     : "/diary/index.php?uid=77",
                                 row.list));
        bench_.Expect(script);
        const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("77");
        request.Post = Entry(row.extra);
        request.Post.PostPassword = row.password;
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        kx->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*kx);
        EXPECT_EQ(status.ErrorCode, row.code);
        EXPECT_EQ(Std(status.ErrorMessage), row.message);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(KaiXin001, ATitleWithAnAmpersandIsFoundInTheList) {
    TReplayExchange post =
        Get("main", kKxSubmit, "<script>location.href='/diary/index.php?uid=77';</script>");
    post.Method = "POST";
    bench_.Expect(Join(SignedIn(), {post, Get("main", "/diary/index.php?uid=77",
                                              KxList(KxEntry(32, "Tea and cake") +
                                                     KxEntry(31, "Tea &amp; cake")))}));
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("77");
    request.Post = Entry();
    request.Post.Title = QStringLiteral("Tea & cake");
    TVeyCBANewPostResultRec result;
    kx->NewPost(host_, request, result);
    EXPECT_EQ(Std(result.PostId), "31") << Std(StatusOf(*kx).ErrorMessage);
    EXPECT_EQ(Std(result.Permalink), KxMain() + "/diary/view_77_31.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(KaiXin001, AnEntryWithoutACategoryGoesToTheFirst) {
    TReplayExchange list = Get("main", "/diary/clist.php",
                               "<input name=id_0 value=\"5\"><input name=id_1 value=\"6\">");
    list.Headers = {{"Referer", KxMain() + "/diary/"}};
    list.AbsentHeaders = {"Content-Type"};
    bench_.Expect(Join(
        SignedIn(),
        {list, PostForm("main", kKxSubmit, Form("", "", "", "1", "", "0", "", false, "1", false),
                        "<script>parent.saveDraftReq('41');</script>")}));
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("77");
    request.Post = Entry();
    request.Post.FirstCategoryId.clear();
    request.PostStatus = 1;
    TVeyCBANewPostResultRec result;
    kx->NewPost(host_, request, result);
    EXPECT_EQ(Std(result.PostId), "41");
    EXPECT_EQ(Std(result.Permalink), KxMain() + "/diary/write.php?did=41&start=0");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(KaiXin001, EditsSendTheFriendsAndTheType) {
    const struct {
        const char* name;
        uint8_t state;
        std::string answer;
        TFields form;
        bool done;
        std::string link;
    } rows[] = {
        {"an entry", 0, "<p>ok</p>", Form("13", "0", "8:Li#", "0", "1", "1", "", true, "1", true),
         true, KxMain() + "/diary/view_77_13.html"},
        {"a draft", 1, "<p>ok</p>", Form("13", "0", "8:Li#", "1", "", "1", "", true, "1", true),
         true, KxMain() + "/diary/write.php?did=13&start=0"},
        {"refused", 0, "<script>alert('no')</script>",
         Form("13", "0", "8:Li#", "0", "1", "1", "", true, "1", true), false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange post = PostForm("main", kKxSubmit, row.form, row.answer);
        post.Headers = {{"Referer", KxMain() + "/diary/write.php?did=13&start=0"}};
        bench_.Expect(Join(SignedIn(), {post}));
        const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = QStringLiteral("77");
        request.PostId = QStringLiteral("13");
        request.Post = Entry(QStringLiteral("2=1\r\n3=8%3aLi%23\r\n4="));
        request.PostStatus = row.state;
        TVeyCBAEditPostResultRec result;
        kx->EditPost(host_, request, result);
        EXPECT_EQ(result.Done, row.done);
        EXPECT_EQ(StatusOf(*kx).ErrorCode, row.done ? 0 : 98);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(KaiXin001, ADeleteIsDoneOnlyWhenRedirectedToTheList) {
    const struct {
        const char* name;
        int status;
        std::string location;
        bool done;
        std::string message;
    } rows[] = {
        {"to the list", 302, KxMain() + "/diary/index.php?start=0", true, ""},
        {"elsewhere", 302, KxMain() + "/error.php", false, KxMain() + "/error.php"},
        {"answered in place", 200, "", false, "未删除"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange post =
            PostForm("main", "/diary/del.php",
                     {{"did", "13"}, {"from", "/diary/index.php?start=0&classid=0"}}, "未删除");
        post.Status = row.status;
        post.Location = row.location;
        post.Headers = {{"Referer", KxMain() + "/diary/index.php?start=0&classid=0&flag=5"}};
        bench_.Expect(Join(SignedIn(), {post}));
        const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
        TVeyCBADeletePostInfoRec request;
        request.BlogId = QStringLiteral("77");
        request.PostId = QStringLiteral("13");
        EXPECT_EQ(kx->DeletePost(host_, request), row.done);
        EXPECT_EQ(StatusOf(*kx).ErrorCode, row.done ? 0 : 98);
        EXPECT_EQ(Std(StatusOf(*kx).ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(KaiXin001, PicturesAndCategories) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        TReplayExchange up = PostParts(
            "main", "/interface/getimg.php",
            {{"img", "p.png", "image/png", TinyPng(), true}, Field("instance", "content_editor")},
            taken ? "<script>uploadComplete(\"http://p/1.png\");</script>"
                  : "<script>showerror(\"太大\", 1);</script>");
        up.Headers = {{"Referer", KxMain() + "/diary/"}};
        bench_.Expect(Join(SignedIn(), {Get("main", "/diary/write.php?classid=0", "form"), up}));
        const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        kx->NewMediaObject(host_, request, result);
        EXPECT_EQ(Std(result.URL), taken ? "http://p/1.png" : "");
        EXPECT_EQ(Std(StatusOf(*kx).ErrorMessage), taken ? "" : "太大");
        EXPECT_EQ(bench_.Verdict(), "");
    }

    const std::string classes =
        "<input name=id_0 value=\"5\"><input id=title_0 value=\"默认\">"
        "<input name=id_1 value=\"6\"><input id=title_1 value=\"游 记\">";
    TReplayExchange add = PostForm("main", "/diary/addclass.php", {{"title", "游 记"}}, "");
    add.Status = 302;
    add.Location = KxMain() + "/diary/clist.php";
    bench_.Expect({add, Get("main", "/diary/clist.php", classes)});
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    TVeyCBANewCategoryResultRec made;
    kx->NewCategory(host_, {QStringLiteral("77"), QString(), QStringLiteral("游 记")}, made);
    EXPECT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "6");
    EXPECT_EQ(Std(made.Category.URL), KxMain() + "/diary/?uid=77&classid=6");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(KaiXin001, ACancelWhileAPageIsHeldEndsWith4) {
    TReplayExchange held = Get("main", "/diary/write.php?did=13&start=0", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibKaiXin001Class> kx = MakeInterfaced<TKibKaiXin001Class>();
    const size_t until = bench_.Used() + 3;
    std::thread canceller([this, &kx, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kx->Cancel();
    });
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("13");
    TVeyCBAGetPostResultRec result;
    kx->GetPost(host_, request, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*kx).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace kaixin001_test

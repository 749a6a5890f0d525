// RenRen against replays of its pages and AJAX answers.

#include "KibRenRenClass.h"
#include "SiteGroupSupport.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"

#include <QTemporaryDir>
#include <QUrl>

#include <thread>

namespace renren_test {

using namespace providers_test;
using namespace site_group_test;

std::string RrBlog() {
    return Host(VeyProviderRole::RenRenBlog);
}
std::string RrMain() {
    return Host(VeyProviderRole::RenRenMain);
}
const std::string kRrGuidePage = "<script>XN.user.id = '4321'; var x = {get_check:'gc1'};</script>";

class RenRen : public ::testing::Test {
protected:
    TFields Tail() const {
        return {{"origURL", RrMain() + "/home"},
                {"domain", Std(DefaultProviderHost(VeyProviderRole::RenRenDomain))},
                {"key_id", "1"}};
    }

    TReplayExchange ShowCaptcha(std::string answer) {
        TFields fields = {{"email", Std(host_.UserName)}, {"password", ""}, {"icode", ""}};
        for (const auto& f : Tail())
            fields.push_back(f);
        TReplayExchange e = PostForm("main", "/ajax/ShowCaptcha", fields, std::move(answer));
        e.Headers = {{"Referer", RrMain() + "/SysHome.do"}, {"Accept", "*/*"}};
        return e;
    }

    TReplayExchange LoginPost(std::string answer, const std::string& code = "-") {
        TFields fields = {{"email", Std(host_.UserName)}, {"password", Std(password_)}};
        if (code != "-")
            fields.push_back({"icode", code});
        for (const auto& f : Tail())
            fields.push_back(f);
        return PostForm("main", "/ajaxLogin/login", fields, std::move(answer));
    }

    TScript FreshLogin() {
        return {ShowCaptcha("0"), LoginPost("{\"code\":true}"),
                Get("guide", "/guide", kRrGuidePage)};
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"main", RrMain()},
                        {"guide", Host(VeyProviderRole::RenRenGuide)},
                        {"blog", RrBlog()},
                        {"code", Host(VeyProviderRole::RenRenCaptcha)},
                        {"upload", Host(VeyProviderRole::RenRenUpload)}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = Account(password_, QStringLiteral("jane+1@mail.test"));
};

TEST_F(RenRen, SignInChecksForACodeBeforeAnyPassword) {
    bench_.Expect(Join(FreshLogin(), {Get("guide", "/guide", kRrGuidePage)}));
    for (int round = 0; round < 2; ++round) {
        const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
        EXPECT_TRUE(rr->Login(host_)) << round << Std(StatusOf(*rr).ErrorMessage);
    }
    EXPECT_EQ(bench_.Verdict(), "");
    ASSERT_GE(bench_.Requests().size(), 2u);
    EXPECT_NE(bench_.Requests()[1].Body.find("email=jane%2b1@mail.test&password=+pw%26"),
              std::string::npos)
        << bench_.Requests()[1].Body;

    const TReplayExchange picture =
        Picture("code", "/getcode.do?t=login&rnd=0.5", TinyJpeg(), "image/jpeg");
    const struct {
        const char* name;
        std::function<TScript()> script;
        std::vector<std::pair<int, std::string>> codes;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"a code first, asked again",
         [&] {
             return TScript{ShowCaptcha("1"),
                            picture,
                            LoginPost("您需要输入验证码", "a1"),
                            picture,
                            LoginPost("{\"code\":true}", "b2"),
                            Get("guide", "/guide", kRrGuidePage)};
         },
         {{1, "a1"}, {1, "b2"}},
         0,
         ""},
        {"a frozen account",
         [&] {
             return TScript{ShowCaptcha("0"), LoginPost("{\"code\":false,\"msg\":\"请解除冻结\"}")};
         },
         {},
         98,
         "您的账户现在被冻结或者需要解锁，请先在网上解除冻结或者解锁！"},
        {"the code withheld",
         [&] {
             return TScript{ShowCaptcha("1"), picture};
         },
         {{0, ""}},
         4,
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = host_.Password = FreshPassword();
        bench_.Expect(row.script());
        const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
        TScriptedCaptcha captcha(row.codes);
        Answering(*rr, captcha);
        EXPECT_EQ(rr->Login(host_), row.code == 0);
        EXPECT_EQ(StatusOf(*rr).ErrorCode, row.code) << Std(StatusOf(*rr).ErrorMessage);
        if (!row.message.empty()) {
            EXPECT_EQ(Std(StatusOf(*rr).ErrorMessage), row.message);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(RenRen, RecentPostsReadTheTotalTheAsyncPagesThenTheDrafts) {
    const std::string blogHost = Std(QUrl(Q(RrBlog())).host());
    const auto page = [&](int first, int count, bool pager) {
        std::string text;
        if (pager)
            text +=
                "<div class=\"pager-top x\"><span>当前显示1-2篇/共3篇</span><ol "
                "class=\"pagerpro\"></ol></div>";
        for (int i = first; i < first + count; ++i)
            text += "<div class=\"list-blog\"><a href=\"http://" + blogHost + "/blog/4321/" +
                    std::to_string(700 + i) +
                    "?frommyblog\">t</a><span "
                    "class=\"timestamp\">2012-05-06 10:2" +
                    std::to_string(i) + "</span></div>";
        return text;
    };
    const auto async = [&](int n, std::string body) {
        TReplayExchange e =
            Get("blog", "/blog/0?curpage=" + std::to_string(n) + "&__view=async-html", body);
        e.Headers = {{"Referer", RrBlog() + "/ajaxproxy.htm"}};
        return e;
    };
    const std::string drafts = "<table><tr><td class=\"title\"><a href=\"http://" + blogHost +
                               "/blog/0/801/editDraft\">草稿一</a></td><td "
                               "class=\"edit-time\">2012-05-07 08:09</td></tr></table>";
    bench_.Expect(Join(FreshLogin(), {Get("guide", "/guide", kRrGuidePage),
                                      async(0, page(0, 2, true)), async(1, page(2, 1, false)),
                                      Get("blog", "/blog/0/drafts?__view=async-html", drafts)}));
    const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
    TVeyCBAGetRecentPostsResultRec result;
    rr->GetRecentPosts(host_, {QStringLiteral("4321"), 10}, result);
    ASSERT_EQ(result.Posts.size(), 4) << Std(StatusOf(*rr).ErrorMessage);
    EXPECT_EQ(Std(result.Posts[2].PostId), "702");
    EXPECT_TRUE(result.Posts[0].Title.isEmpty());
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[1].DateCreated),
              QDateTime(QDate(2012, 5, 6), QTime(10, 21)));
    EXPECT_EQ(Std(result.Posts[3].PostId), "801");
    EXPECT_EQ(Std(result.Posts[3].Title), "草稿一");
    EXPECT_EQ(result.Posts[3].PostStatus, 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

std::string RrForm(const std::string& idMarker) {
    return "<script>get_check:'t1', get_check_x:'t2'</script><input id=\"postFormId\" "
           "value=\"pf1\"><input " +
           idMarker +
           "\"id9\"><input id=\"isVip\" value=\"0\"><input id=\"jf_vip_em\" value=\"e\">";
}

TFields RrTokens() {
    return {{"requestToken", "t1"}, {"_rtk", "t2"}, {"requestToken", "t1"}, {"_rtk", "t2"}};
}

TEST_F(RenRen, NewPostsDraftsAndPrivatePostsSendTheirBodies) {
    const std::string blogHost = Std(QUrl(Q(RrBlog())).host());
    TReplayExchange add = Get("blog", "/blog/0/addBlog", RrForm("id=\"id\" value="));
    add.Headers = {{"Referer", RrBlog() + "/blog/0/addBlog"}};
    const auto body = [](const std::string& control, const std::string& protect,
                         const std::string& password, const std::string& edit,
                         const std::string& optype) {
        TFields f = {{"title", "春 天&="},
                     {"body", "<p>正文+</p>"},
                     {"categoryId", "0"},
                     {"blogControl", control},
                     {"passwordProtedted", protect},
                     {"passWord", password},
                     {"editBlogControl", edit},
                     {"postFormId", "pf1"},
                     {"newLetterId", "0"},
                     {"blog_pic_id", ""},
                     {"pic_path", ""},
                     {"activity", ""},
                     {"id", "id9"},
                     {"relative_optype", optype},
                     {"isVip", "0"},
                     {"jf_vip_em", "e"},
                     {"blackListChang", "false"},
                     {"relativeListChange", "false"}};
        for (const auto& t : RrTokens())
            f.push_back(t);
        return f;
    };
    const std::string done = "{\"code\":0,\"url\":\"\\/blog\\/4321\\/905?from=x\"}";
    const struct {
        const char* name;
        uint8_t state;
        std::string password;
        TScript script;
        std::string id;
    } rows[] = {
        {"published",
         0,
         "",
         {add, PostForm("blog", "/NewEntry.do", body("99", "", "", "99", ""), done)},
         "905"},
        {"private with a password",
         2,
         "a&b",
         {add, PostForm("blog", "/NewEntry.do", body("4", "1", "a&b", "", ""), done)},
         "905"},
        {"a draft",
         1,
         "",
         {add, PostForm("blog", "/NewDraft.do", body("", "0", "", "", "saveDraft"), "go to drafts"),
          Get("blog", "/blog/0/drafts?__view=async-html",
              "<table><tr><td class=\"title\"><a href=\"http://" + blogHost +
                  "/blog/0/806/editDraft\">春 天&amp;=</a></td></tr></table>")},
         "806"},
        {"refused",
         0,
         "",
         {add, PostForm("blog", "/NewEntry.do", body("99", "", "", "99", ""), "{\"code\":3}")},
         ""},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(fresh ? FreshLogin() : TScript{Get("guide", "/guide", kRrGuidePage)});
        fresh = false;
        bench_.Expect(row.script);
        const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
        TVeyCBANewPostInfoRec request;
        request.Post.Title = QStringLiteral("春 天&=");
        request.Post.Content = QStringLiteral("<p>正文+</p>");
        request.Post.PostPassword = Q(row.password);
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        rr->NewPost(host_, request, result);
        EXPECT_EQ(Std(result.PostId), row.id) << Std(StatusOf(*rr).ErrorMessage);
        EXPECT_EQ(StatusOf(*rr).ErrorCode, row.id.empty() ? 98 : 0);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(RenRen, APublishedPostIsEditedWithACodeAndNeverTurnedIntoADraft) {
    const std::string link = RrBlog() + "/blog/4321/905";
    bench_.Expect(FreshLogin());
    {
        const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
        TVeyCBAEditPostInfoRec request;
        request.PostId = QStringLiteral("905");
        request.PostStatus = 1;
        request.Post.Link = Q(link);
        TVeyCBAEditPostResultRec result;
        rr->EditPost(host_, request, result);
        EXPECT_FALSE(result.Done);
        EXPECT_EQ(StatusOf(*rr).ErrorCode, 104);
        EXPECT_EQ(bench_.Verdict(), "");
    }
    const std::string page = "/blog/0/905/editBlog";
    const std::string picture =
        "/getcode.do?t=blogInfoid9&rnd=" +
        std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toSecsSinceEpoch()) + "499";
    const auto save = [&](const std::string& code, std::string answer) {
        TFields f = {{"title", "春"},
                     {"body", "<p>新</p>"},
                     {"categoryId", "0"},
                     {"blogControl", "99"},
                     {"passwordProtedted", "0"},
                     {"passWord", ""},
                     {"editBlogControl", "99"},
                     {"postFormId", "pf1"},
                     {"blogInfoCode", code},
                     {"blog_pic_id", "0"},
                     {"pic_path", ""},
                     {"owner", "4321"},
                     {"relative_optype", ""},
                     {"id", "id9"},
                     {"isVip", "0"},
                     {"jf_vip_em", "e"},
                     {"blackListChang", "false"},
                     {"relativeListChange", "false"},
                     {"blogId", "905"}};
        for (const auto& t : RrTokens())
            f.push_back(t);
        TReplayExchange e = PostForm("blog", page, f, std::move(answer));
        e.Headers = {{"Referer", RrBlog() + page}};
        return e;
    };
    bench_.Expect(
        {Get("guide", "/guide", kRrGuidePage), Get("blog", page, RrForm("name=\"id\" value=")),
         Picture("code", picture, TinyJpeg(), "image/jpeg"), save("a1", "你输入的验证码错误"),
         Picture("code", picture, TinyJpeg(), "image/jpeg"),
         save("b2", "{\"code\":0,\"url\":\"\\/blog\\/4321\\/905?ref=1\"}")});
    const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
    TScriptedCaptcha captcha({{1, "a1"}, {1, "b2"}});
    Answering(*rr, captcha);
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("905");
    request.Post.Link = Q(link);
    request.Post.Title = QStringLiteral("春");
    request.Post.Content = QStringLiteral("<p>新</p>");
    request.Post.ExtraText = QStringLiteral("1=99");
    TVeyCBAEditPostResultRec result;
    rr->EditPost(host_, request, result);
    EXPECT_TRUE(result.Done) << Std(StatusOf(*rr).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "905");
    EXPECT_EQ(Std(result.Permalink), RrBlog() + "/blog/4321/905?ref=1");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(RenRen, DeletesAskACodeForAPostAndNeedTheRedirectForADraft) {
    const std::string picture =
        "/getcode.do?t=blogDelInfo905&rnd=" +
        std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toSecsSinceEpoch()) + "499";
    const auto remove = [](const std::string& code, std::string answer) {
        return PostForm("blog", "/blog/0/905/delete?basicInfoValidateCode=" + code,
                        {{"requestToken", "t1"}, {"_rtk", "t2"}}, std::move(answer));
    };
    const TReplayExchange guide = Get("guide", "/guide", kRrGuidePage);
    const TReplayExchange code = Picture("code", picture, TinyJpeg(), "image/jpeg");
    const TReplayExchange form = Get("blog", "/blog/0/905/editBlog", RrForm("x="));
    const TReplayExchange draftPage = Get("blog", "/blog/0/806/editDraft", RrForm("x="));
    TReplayExchange drafts =
        PostForm("blog", "/blog/0/deleteDrafts", {{"delDraft", "806"}, {"_rtk", "t2"}}, "");
    drafts.Status = 302;
    drafts.Location = RrBlog() + "/blog/0/drafts";
    TReplayExchange plain = drafts;
    plain.Status = 200;
    plain.Location.clear();
    plain.Body = "<p>稍后</p>";
    bench_.Expect(Join(FreshLogin(),
                       {form, code, remove("a1", "false"), code, remove("b2", "true")},
                       {guide, form, code, remove("c3", "busy"), guide, draftPage, drafts, guide,
                        draftPage, plain}));
    // As the program deletes: not marked published, the stored address tells.
    bench_.Expect({guide, form, code, remove("d4", "true"), guide, draftPage, drafts});
    const struct {
        const char* name;
        uint8_t publish;
        const char* id;
        std::vector<std::pair<int, std::string>> codes;
        bool done;
        uint8_t code;
        std::string link = {};
    } rows[] = {
        {"a wrong code, then a right one", 1, "905", {{1, "a1"}, {1, "b2"}}, true, 0},
        {"neither yes nor no", 1, "905", {{1, "c3"}}, false, 98},
        {"a draft redirected", 0, "806", {}, true, 0},
        {"a draft answered", 0, "806", {}, false, 98},
        {"a post by its address",
         0,
         "905",
         {{1, "d4"}},
         true,
         0,
         RrBlog() + "/blog/4321/905?from=x"},
        {"a draft by its address", 1, "806", {}, true, 0, RrBlog() + "/blog/0/806/editDraft"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
        TScriptedCaptcha captcha(row.codes);
        Answering(*rr, captcha);
        TVeyCBADeletePostInfoRec request;
        request.PostId = QString::fromLatin1(row.id);
        request.Publish = row.publish;
        request.ExtraText = Q(row.link);
        EXPECT_EQ(rr->DeletePost(host_, request), row.done);
        EXPECT_EQ(StatusOf(*rr).ErrorCode, row.code) << Std(StatusOf(*rr).ErrorMessage);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

const std::string kRrEditForm =
    "<script>get_check:'t1', get_check_x:'t2'</script><form><input id=\"postFormId\" "
    "value=\"pf1\"><input name=\"id\" value=\"id9\"><input id=\"isVip\" value=\"0\"><input "
    "id=\"jf_vip_em\" value=\"e\"><input name=\"title\" value=\"春天\"><textarea "
    "name=\"body\">&lt;p&gt;正文&lt;/p&gt;</textarea><select name=\"categoryid\"><option "
    "value=\"11\">随笔</option><option selected value=\"12\">游记</option></select><input "
    "type=\"radio\" name=\"blogcontrol\" value=\"99\"><input type=\"radio\" name=\"blogcontrol\" "
    "value=\"-1\" checked><input name=\"password\" value=\"\"><div id=\"blacklist\"><input "
    "name=\"black1\" value=\"王 五\"><input name=\"black2\" value=\"a&b\"><input "
    "id=\"blacklist_input\" name=\"q\" value=\"\"></div></form>";

TEST_F(RenRen, APostIsReadFromItsEditFormAndADraftEditSendsTheBlacklist) {
    const std::string link = RrBlog() + "/blog/4321/905";
    bench_.Expect(Join(FreshLogin(), {Get("blog", "/blog/0/905/editBlog", kRrEditForm)}));
    const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("905");
    request.Permalink = Q(link);
    TVeyCBAGetPostResultRec result;
    rr->GetPost(host_, request, result);
    EXPECT_EQ(Std(result.Post.Title), "春天") << Std(StatusOf(*rr).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Content), "<p>正文</p>");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "12");
    EXPECT_EQ(Std(result.Post.FirstCategory), "游记");
    EXPECT_EQ(Std(result.Post.ExtraText), "1=-1");
    EXPECT_EQ(result.Post.PostStatus, 2);
    EXPECT_EQ(bench_.Verdict(), "");

    const std::string draft = "/blog/0/806/editDraft";
    TFields f = {{"title", "春"},
                 {"body", "<p>新</p>"},
                 {"categoryId", "0"},
                 {"blogControl", "2"},
                 {"black1", "王 五"},
                 {"black2", "a&b"},
                 {"passwordProtedted", "0"},
                 {"passWord", ""},
                 {"editBlogControl", "0"},
                 {"postFormId", "pf1"},
                 {"blog_pic_id", "0"},
                 {"pic_path", ""},
                 {"owner", "4321"},
                 {"relative_optype", ""},
                 {"id", "id9"},
                 {"isVip", "0"},
                 {"jf_vip_em", "e"},
                 {"blackListChang", "false"},
                 {"relativeListChange", "false"},
                 {"blogId", "806"}};
    for (const auto& t : RrTokens())
        f.push_back(t);
    TReplayExchange save =
        PostForm("blog", "/blog/0/addBlog", f, "{\"code\":0,\"url\":\"\\/blog\\/4321\\/806?x=1\"}");
    save.Headers = {{"Referer", RrBlog() + draft}};
    bench_.Expect({Get("guide", "/guide", kRrGuidePage), Get("blog", draft, kRrEditForm), save});
    const IPtr<TKibRenRenClass> editor = MakeInterfaced<TKibRenRenClass>();
    TVeyCBAEditPostInfoRec edit;
    edit.PostId = QStringLiteral("806");
    edit.Post.Link = Q(RrBlog() + draft);
    edit.Post.Title = QStringLiteral("春");
    edit.Post.Content = QStringLiteral("<p>新</p>");
    edit.Post.ExtraText = QStringLiteral("1=2");
    TVeyCBAEditPostResultRec done;
    editor->EditPost(host_, edit, done);
    EXPECT_TRUE(done.Done) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_EQ(Std(done.PostId), "806");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(RenRen, APictureIsTheAnswersAddressOrItsMessage) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const auto upload = [](std::string answer) {
        return PostParts("upload", "/uploadblog.do",
                         {Field("blog_pic_id", "0"),
                          Field("pic_path", ""),
                          Field("tsc", ""),
                          {"theFile", "p.png", "image/png", TinyPng(), true}},
                         std::move(answer));
    };
    const TReplayExchange add = Get("blog", "/blog/0/addBlog", "form");
    bench_.Expect(Join(FreshLogin(), {add, upload("{\"url\":\"http:\\/\\/img.rr.test\\/1.png\"}"),
                                      Get("guide", "/guide", kRrGuidePage), add,
                                      upload("{\"msg\":\"\\u592a\\u5927\"}")}));
    const std::pair<std::string, uint8_t> rows[] = {{"http://img.rr.test/1.png", 0}, {"", 98}};
    for (const auto& [url, code] : rows) {
        const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        rr->NewMediaObject(host_, request, result);
        EXPECT_EQ(Std(result.URL), url);
        EXPECT_EQ(StatusOf(*rr).ErrorCode, code);
        if (code != 0) {
            EXPECT_EQ(Std(StatusOf(*rr).ErrorMessage), "太大");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(RenRen, CategoriesStopAtTheFirstIdZero) {
    const std::string list =
        "<a href=\"" + RrBlog() + "/blog/0?categoryId=11\">随笔</a><a href=\"" + RrBlog() +
        "/blog/0?categoryId=0\">全部</a><a href=\"" + RrBlog() + "/blog/0?categoryId=12\">后</a>";
    bench_.Expect(Join(FreshLogin(), {Get("blog", "/blog/0/categoryList", list)}));
    const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
    TVeyCBAGetCategoriesResultRec result;
    rr->GetCategories(host_, {QStringLiteral("4321"), QString()}, result);
    ASSERT_EQ(result.Categories.size(), 1) << Std(StatusOf(*rr).ErrorMessage);
    EXPECT_EQ(Std(result.Categories[0].Name), "随笔");
    EXPECT_EQ(Std(result.Categories[0].URL), RrBlog() + "/blog/0?categoryId=11");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(RenRen, ACancelWhileTheCodeCheckIsHeldIs4AndNothingFollows) {
    TReplayExchange held = ShowCaptcha("0");
    held.HoldMs = 30000;
    bench_.Expect(held);
    const IPtr<TKibRenRenClass> rr = MakeInterfaced<TKibRenRenClass>();
    std::thread canceller([this, &rr] {
        while (bench_.Used() < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rr->Cancel();
    });
    TVeyCBANewPostResultRec result;
    rr->NewPost(host_, {}, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*rr).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace renren_test

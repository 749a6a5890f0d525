// Alibaba against replays of its pages, the sign-in over TLS.

#include "JebBlogAlibabaClass.h"
#include "SiteGroupSupport.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"

#include <QTemporaryDir>

#include <thread>

namespace alibaba_test {

using namespace providers_test;
using namespace site_group_test;

std::string AliBlog() {
    return Host(VeyProviderRole::AlibabaBlog);
}
std::string AliLoginHost() {
    return Host(VeyProviderRole::AlibabaLogin);
}
const std::string kAliMember =
    "http://jane." + Std(DefaultProviderHost(VeyProviderRole::AlibabaBlogDomain));

// The site's pages are GBK, as the parser reads them.
TReplayExchange AliPage(const std::string& role, const std::string& target, std::string body) {
    TReplayExchange e = Get(role, target, std::move(body));
    e.Charset = "GBK";
    return e;
}

class Alibaba : public ::testing::Test {
protected:
    std::string LoginPageAddress() const {
        return AliLoginHost() + "/member/signin.htm?tracelog=account_verify";
    }

    TReplayExchange LoginPage(const std::string& need, bool image = true) {
        std::string page =
            "<form><input name=\"formSubmit\" value=\"fs1\"><input "
            "name=\"checkCodeNeed\" value=\"" +
            need + "\">";
        if (image)
            page += "<img src=\"" + AliLoginHost() + "/code.jpg?a=1&amp;b=2\">";
        return Get("login", "/member/signin.htm?tracelog=account_verify", page + "</form>");
    }

    TReplayExchange SignIn(const std::string& need, const std::string& code,
                           std::string answer = "ok") {
        TReplayExchange e = PostForm("login", "/member/signin.htm",
                                     {{"action", "Signin"},
                                      {"eventSubmitDoPost", "any"},
                                      {"Done", ""},
                                      {"urlType", ""},
                                      {"formSubmit", "fs1"},
                                      {"LoginId", "jane"},
                                      {"Password", Std(password_)},
                                      {"checkCodeNeed", need},
                                      {"userCode", code}},
                                     std::move(answer));
        e.Headers = {{"Referer", LoginPageAddress()}};
        return e;
    }

    TScript Pages(std::string index = "<p>欢迎 jane</p>") {
        return {Get("work",
                    // The fragment stays in the browser.
                    "/home/page/index.htm?app=aliblog&menu=myBlogManage", "work"),
                Get("blog", "/bizblog/index.html", std::move(index))};
    }

    TScript FreshLogin() { return Join({LoginPage("")}, {SignIn("", "")}, Pages()); }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"login", AliLoginHost()},
                        {"work", Host(VeyProviderRole::AlibabaWorkbench)},
                        {"blog", AliBlog()},
                        {"picture", Host(VeyProviderRole::AlibabaPicture)},
                        {"member", kAliMember}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec h = Account(password_);
        h.BlogURL = Q(kAliMember + "/");
        return h;
    }();
};

TEST_F(Alibaba, SignInOverTlsFreshCachedAndWithCodes) {
    bench_.Expect(Join(FreshLogin(), {Get("blog", "/bizblog/index.html", "jane")}));
    for (int round = 0; round < 2; ++round) {
        const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
        EXPECT_TRUE(ali->Login(host_)) << round << Std(StatusOf(*ali).ErrorMessage);
    }
    EXPECT_EQ(bench_.Verdict(), "");

    // One account: the refusals keep no sign-in, so the last row signs in afresh.
    password_ = host_.Password = FreshPassword();
    const TReplayExchange picture = Picture("login", "/code.jpg?a=1&b=2", TinyJpeg(), "image/jpeg");
    const struct {
        const char* name;
        TScript script;
        std::vector<std::pair<int, std::string>> codes;
        uint8_t code;
    } rows[] = {
        {"a code asked without a picture", {LoginPage("Need", false)}, {}, 98},
        {"the code withheld", {LoginPage("Need"), picture}, {{0, ""}}, 4},
        {"the last page without the user",
         Join({LoginPage("")}, {SignIn("", "")}, Pages("<p>登录</p>")),
         {},
         98},
        {"a wrong code asks again",
         Join({LoginPage("Need"), picture,
               SignIn("Need", "a1", "您输入的验证码不正确，请重新输入！"), picture},
              {SignIn("Need", "b2")}, Pages()),
         {{1, "a1"}, {1, "b2"}},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(row.script);
        const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
        TScriptedCaptcha captcha(row.codes);
        Answering(*ali, captcha);
        EXPECT_EQ(ali->Login(host_), row.code == 0);
        EXPECT_EQ(StatusOf(*ali).ErrorCode, row.code) << Std(StatusOf(*ali).ErrorMessage);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Alibaba, TheBlogIsFoundOnTheIndexAndNamedByItsHome) {
    TScript script = {LoginPage(""), SignIn("", "")};
    script.push_back(Pages().front());
    script.push_back(Get("blog", "/bizblog/index.html",
                         "jane<ul class=\"bl_lk left mgt_10\"><li><a href=\"/x\">x</a><a href=\"" +
                             kAliMember + "/\">my</a></li></ul>"));
    script.push_back(AliPage(
        "member", "/", "<link rel=\"alternate\" title=\"简单生意-阿里巴巴博客\" href=\"/rss\">"));
    bench_.Expect(script);
    const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
    TVeyCBAGetUsersBlogsResultRec result;
    host_.BlogURL.clear();
    ali->GetUsersBlogs(host_, result);
    ASSERT_EQ(result.Blogs.size(), 1) << Std(StatusOf(*ali).ErrorMessage);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "jane");
    EXPECT_EQ(Std(result.Blogs[0].URL), kAliMember + "/");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简单生意");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 8);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(AlibabaChannels, TagsPickTheChannelAndAreSentAsTheSiteTakesThem) {
    const struct {
        const char* tags;
        const char* code;
        const char* sent;
    } rows[] = {{"山,水", "1", "山 水"},
                {"外贸,贸易,贸易", "4", "外贸 行业 贸易"},
                {"淘宝", "6", "财经"},
                {"管理,创业", "2", "管理 创业"}};
    for (const auto& row : rows) {
        QString tags = QString::fromUtf8(row.tags);
        QString code, name;
        TJebBlogAlibabaClass::PickChannel(tags, code, name);
        EXPECT_EQ(Std(code), row.code) << row.tags;
        EXPECT_EQ(Std(tags), row.sent) << row.tags;
    }
}

std::vector<TReplayPart> AliArticleParts(const std::string& state, const std::string& button) {
    std::vector<TReplayPart> parts = {Field("action", "EBookArticle"),
                                      Field("whatNew", "yes"),
                                      Field("_fmbi.n._0.d", state),
                                      Field("_fmbi.n._0.p", ""),
                                      Field("_fmbi.n._0.s", Gbk("春天 & 秋天")),
                                      Field("_fmbi.n._0.o", "1"),
                                      Field("atype", "6"),
                                      Field("_fmbi.n._0.z", ""),
                                      Field("_fmbi.n._0.bo", Gbk("<p>正文</p>")),
                                      Field("_fmbi.n._0.a", "1"),
                                      Field("_fmbi.n._0.t", Gbk("山 财经")),
                                      Field("_fmbi.n._0.c", "1")};
    for (const char* pic : {"picPath", "picPath2", "picPath3", "picPath4", "picPath5", "picPath6"})
        parts.push_back(Field(pic, ""));
    parts.push_back(Field("event_submit_do_new", Gbk(button)));
    parts.push_back(Field("_csrf_token", "tk1"));
    return parts;
}

TEST_F(Alibaba, NewPostsAndDraftsAndTheDraftsIdOnlyWhenItsTitleIsOnce) {
    TReplayExchange form =
        Get("blog", "/bizblog/article/new.html", "<input name='_csrf_token' value='tk1'>");
    form.Headers = {{"Referer", kAliMember + "/"}};
    const auto save = [](const std::string& state, const std::string& button, std::string answer) {
        TReplayExchange e = PostParts("blog", "/bizblog/article/new.html",
                                      AliArticleParts(state, button), std::move(answer));
        e.Headers = {{"Referer", AliBlog() + "/bizblog/article/new.html"}};
        return e;
    };
    const std::string entry =
        "<tr><td class=\"x m_07\"><a href=\"" + AliBlog() +
        "/bizblog/article/modify.html?id=%ID%\">春天 &amp; 秋天</a></td></tr>";
    const auto drafts = [&](std::vector<std::string> ids) {
        std::string page = "<table>";
        for (const std::string& id : ids)
            page += QString::fromStdString(entry).replace("%ID%", Q(id)).toStdString();
        return AliPage("blog", "/bizblog/article/draft_manager.html", page + "</table>");
    };
    const struct {
        const char* name;
        uint8_t state;
        TScript script;
        uint8_t code;
        std::string id;
        std::string message;
    } rows[] = {
        {"published",
         0,
         {form, save("0", "发表文章",
                     "发表文章成功！<a href=\"" + AliBlog() +
                         "/blog/jane/article/b0-i901.html\">看</a>")},
         0,
         "901",
         ""},
        {"a draft found once",
         1,
         {form, save("1", "存为草稿", "保存草稿箱成功！"), drafts({"902"})},
         0,
         "902",
         ""},
        {"a draft found twice",
         1,
         {form, save("1", "存为草稿", "保存草稿箱成功！"), drafts({"903", "902"})},
         0,
         "",
         "The draft was saved; its id on the site is unknown."},
        {"refused", 0, {form, save("0", "发表文章", "<p>请稍后</p>")}, 98, "", "<p>请稍后</p>"},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(fresh ? FreshLogin() : TScript{Get("blog", "/bizblog/index.html", "jane")});
        fresh = false;
        bench_.Expect(row.script);
        const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
        TVeyCBANewPostInfoRec request;
        request.Post.Title = QStringLiteral("春天 & 秋天");
        request.Post.Content = QStringLiteral("<p>正文</p>");
        request.Post.Keywords = QStringLiteral("山,淘宝");
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        ali->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*ali);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(Std(status.ErrorMessage), row.message);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Alibaba, AnEditSendsTheModifyFormAndNamesThePostsAddress) {
    const std::string address = AliBlog() + "/bizblog/article/modify.html?id=901";
    TReplayExchange form = Get("blog", "/bizblog/article/modify.html?id=901",
                               "<input name='_csrf_token' value='tk4'><input name=\"oldTag\" "
                               "value=\"旧\">");
    form.Headers = {{"Referer", kAliMember + "/"}};
    const auto save = [&](const std::string& state, const std::string& button, std::string answer) {
        std::vector<TReplayPart> parts = {Field("action", "EBookArticle"),
                                          Field("_fmbi.n._0.zh", "0"),
                                          Field("id", "901"),
                                          Field("_fmbi.n._0.d", state),
                                          Field("oldTag", Gbk("旧")),
                                          Field("_fmbi.n._0.s", Gbk("春天")),
                                          Field("_fmbi.n._0.o", "2"),
                                          Field("atype", "4"),
                                          Field("_fmbi.n._0.z", Gbk("摘要")),
                                          Field("_fmbi.n._0.bo", Gbk("<p>新</p>")),
                                          Field("_fmbi.n._0.a", "1"),
                                          Field("_fmbi.n._0.t", Gbk("行业")),
                                          Field("_fmbi.n._0.c", "31")};
        for (const char* pic :
             {"picPath", "picPath2", "picPath3", "picPath4", "picPath5", "picPath6"})
            parts.push_back(Field(pic, ""));
        parts.push_back(Field("domainid", "$domainid"));
        parts.push_back(Field("event_submit_do_modify", Gbk(button)));
        parts.push_back(Field("_csrf_token", "tk4"));
        TReplayExchange e =
            PostParts("blog", "/bizblog/article/modify.html?id=901", parts, std::move(answer));
        e.Headers = {{"Referer", address}};
        return e;
    };
    const TReplayExchange index = Get("blog", "/bizblog/index.html", "jane");
    bench_.Expect(Join(FreshLogin(), {form, save("0", "提交修改", "修改文章成功！"), index},
                       {form, save("1", "存为草稿", "保存草稿箱成功！"), index, form,
                        save("0", "提交修改", "<p>失败</p>")}));
    const struct {
        uint8_t state;
        std::string link;
        uint8_t code;
    } rows[] = {
        {0, AliBlog() + "/blog/jane/article/b0-i901.html", 0}, {1, address, 0}, {0, "", 98}};
    for (const auto& row : rows) {
        const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
        TVeyCBAEditPostInfoRec request;
        request.PostId = QStringLiteral("901");
        request.PostStatus = row.state;
        request.Post.Title = QStringLiteral("春天");
        request.Post.Content = QStringLiteral("<p>新</p>");
        request.Post.Keywords = QStringLiteral("贸易");
        request.Post.FirstCategoryId = QStringLiteral("31");
        request.Post.ExtraText = QStringLiteral("1=摘要");
        TVeyCBAEditPostResultRec result;
        ali->EditPost(host_, request, result);
        EXPECT_EQ(result.Done, row.code == 0);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(StatusOf(*ali).ErrorCode, row.code) << Std(StatusOf(*ali).ErrorMessage);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Alibaba, ADraftIsDeletedByGetAndAPostByPostWithTheToken) {
    TReplayExchange draft = Get("blog",
                                "/bizblog/article/draft_manager.html?action=draft_manager&event_"
                                "submit_do_delete_draft=true&article_id=902",
                                "删除草稿箱文章成功！");
    draft.Headers = {
        {"Referer", AliBlog() + "/bizblog/article/draft_manager.html?tracelog=work_5_m_blogdraft"}};
    TReplayExchange list = Get("blog", "/bizblog/article/manage.html?page=1",
                               "<input type='hidden' name='_csrf_token' value='tk2'>");
    list.Headers = {{"Referer", kAliMember + "/"}};
    TReplayExchange remove = PostForm("blog", "/bizblog/article/manager.html",
                                      {{"action", "EBookArticle"},
                                       {"event_submit_do_delete", "delete"},
                                       {"id", "901"},
                                       {"_csrf_token", "tk2"}},
                                      "删除文章成功！");
    remove.Headers = {{"Referer", AliBlog() + "/bizblog/article/manage.html?page=1"}};
    TReplayExchange refused = remove;
    refused.Body = "<p>无权</p>";
    const TReplayExchange index = Get("blog", "/bizblog/index.html", "jane");
    bench_.Expect(Join(FreshLogin(), {draft, index, list, remove}, {index, list, refused}));
    bench_.Expect({index, list, remove, index, draft});
    // The program's deletes name the stored address, which tells the two apart.
    const std::string post = AliBlog() + "/blog/jane/article/b0-i901.html";
    const std::string draftLink = AliBlog() + "/bizblog/article/modify.html?id=902";
    const struct {
        uint8_t publish;
        const char* id;
        std::string link;
        bool done;
    } rows[] = {{0, "902", "", true},
                {1, "901", "", true},
                {1, "901", "", false},
                {0, "901", post, true},
                {1, "902", draftLink, true}};
    for (const auto& row : rows) {
        const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QString::fromLatin1(row.id);
        request.Publish = row.publish;
        request.ExtraText = Q(row.link);
        EXPECT_EQ(ali->DeletePost(host_, request), row.done) << row.id;
        EXPECT_EQ(StatusOf(*ali).ErrorCode, row.done ? 0 : 98);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Alibaba, RecentPostsReadThePagesThenTheDrafts) {
    const auto page = [](int first, int count, bool pager) {
        std::string text = "<table>";
        for (int i = first; i < first + count; ++i)
            text += "<tr><td class=\"t m_06\"><a href=\"" + AliBlog() + "/blog/jane/article/b0-i" +
                    std::to_string(i) + ".html\">x</a></td><td class=\"bk_1\">2012-05-0" +
                    std::to_string(i % 9 + 1) + " 10:20:30</td></tr>";
        if (pager)
            text +=
                "</table><span class=\"black sm\"><a "
                "href=\"/bizblog/article/manage.html?page=2\">2</a><a "
                "href=\"/bizblog/article/manage.html?page=1\">1</a></span>";
        return text;
    };
    const std::string drafts = "<table><tr><td class=\"d m_07\"><a href=\"" + AliBlog() +
                               "/bizblog/article/modify.html?id=77\">草稿</a></td><td "
                               "class=\"bk_2\">20x2-05-01 10:20:30</td></tr></table>";
    bench_.Expect(Join(
        FreshLogin(),
        {Get("blog", "/bizblog/article/manage.html?page=1", page(1, 2, true)),
         Get("blog", "/bizblog/article/manage.html?page=2", page(3, 1, false)),
         Get("blog", "/bizblog/article/draft_manager.html?tracelog=work_5_m_blogdraft", drafts)}));
    const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
    TVeyCBAGetRecentPostsResultRec result;
    ali->GetRecentPosts(host_, {QStringLiteral("jane"), 5}, result);
    ASSERT_EQ(result.Posts.size(), 4) << Std(StatusOf(*ali).ErrorMessage);
    EXPECT_EQ(Std(result.Posts[2].PostId), "3");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2012, 5, 2), QTime(10, 20, 30)));
    EXPECT_EQ(Std(result.Posts[3].PostId), "77");
    EXPECT_EQ(result.Posts[3].PostStatus, 1);
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[3].DateCreated),
              QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    EXPECT_EQ(bench_.Verdict(), "");

    // A count met on the first page reads nothing more.
    bench_.Expect({Get("blog", "/bizblog/index.html", "jane"),
                   Get("blog", "/bizblog/article/manage.html?page=1", page(1, 2, true))});
    const IPtr<TJebBlogAlibabaClass> again = MakeInterfaced<TJebBlogAlibabaClass>();
    again->GetRecentPosts(host_, {QStringLiteral("jane"), 2}, result);
    EXPECT_EQ(result.Posts.size(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Alibaba, APostIsReadFromItsModifyForm) {
    bench_.Expect(Join(
        FreshLogin(),
        {AliPage(
            "blog", "/bizblog/article/modify.html?id=901",
            "<input name=\"_fmbi.n._0.s\" value=\"春天\"><input name=\"_fmbi.n._0.z\" "
            "value=\"摘要\"><textarea "
            "name=\"_fmbi.n._0.bo\">&lt;p&gt;正文&lt;/p&gt;</textarea><input "
            "name=\"_fmbi.n._0.t\" value=\"山 水\"><select name=\"_fmbi.n._0.c\"><option "
            "value=\"1\">默认</option><option value=\"31\" selected>随笔</option></select>")}));
    const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("901");
    TVeyCBAGetPostResultRec result;
    ali->GetPost(host_, request, result);
    EXPECT_EQ(Std(result.Post.Title), "春天") << Std(StatusOf(*ali).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Content), "<p>正文</p>");
    EXPECT_EQ(Std(result.Post.Keywords), "山,水");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "31");
    EXPECT_EQ(Std(result.Post.FirstCategory), "随笔");
    EXPECT_EQ(Std(result.Post.ExtraText), "1=摘要");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Alibaba, ACategoryIsMadeAndReadAgain) {
    TReplayExchange add = PostForm("blog", "/bizblog/chapter/manager.html",
                                   {{"action", "chapterManager"},
                                    {"event_submit_do_save_chapter", "true"},
                                    {"_fmbi.s._0.n", Gbk("随笔")},
                                    {"Submit", Gbk("添 加")}},
                                   "随笔");
    add.Headers = {
        {"Referer",
         AliBlog() +
             "/bizblog/chapter/manager.html?tracelog=work_5_m_"
             "bizblogchapter&t=" +
             std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toMSecsSinceEpoch())}};
    const std::string chapters =
        "<div class=\"middle_wz middle_xu\"><a href=\"" + kAliMember +
        "/chapter/i30-p1.html\">默认</a></div><div class=\"middle_wz middle_xu\"><a href=\"" +
        kAliMember + "/chapter/i31-p1.html\">随笔</a></div><div class=\"middle_bag\"></div>";
    bench_.Expect(Join(FreshLogin(), {add, AliPage("member", "/", chapters)}));
    const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
    TVeyCBANewCategoryResultRec result;
    ali->NewCategory(host_, {QStringLiteral("jane"), QString(), QStringLiteral("随笔")}, result);
    EXPECT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    EXPECT_EQ(Std(result.Category.CategoryId), "31");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Alibaba, APictureGoesToTheAlbum) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const TReplayExchange form =
        Get("blog", "/bizblog/article/new.html", "<input name='_csrf_token' value='tk3'>");
    const auto upload = [](std::string answer) {
        TReplayExchange e =
            PostParts("picture", "/album/ajax/image_upload_ajax.json?_input_charset=UTF-8",
                      {Field("Filename", "p.png"),
                       Field("_csrf_token", "tk3"),
                       Field("albumId", "-1"),
                       Field("drawTxt", "false"),
                       Field("source", "gonglue"),
                       {"imgFile", "p.png", "application/octet-stream", TinyPng(), true},
                       Field("Upload", "Submit Query")},
                      std::move(answer));
        e.Headers = {{"User-Agent", "Shockwave Flash"}, {"Accept", "text/*"}};
        return e;
    };
    const TReplayExchange index = Get("blog", "/bizblog/index.html", "jane");
    bench_.Expect(Join(FreshLogin(), {form, upload("{\"imgUrls\":[\"http://img.ali.test/1.png\"]}"),
                                      index, form, upload("{\"errMsg\":[\"太大\"]}")}));
    const std::pair<std::string, uint8_t> rows[] = {{"http://img.ali.test/1.png", 0}, {"", 98}};
    for (const auto& [url, code] : rows) {
        const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        ali->NewMediaObject(host_, request, result);
        EXPECT_EQ(Std(result.URL), url);
        EXPECT_EQ(StatusOf(*ali).ErrorCode, code);
        if (code != 0) {
            EXPECT_EQ(Std(StatusOf(*ali).ErrorMessage), "太大");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Alibaba, ACancelWhileTheSignInPageIsHeldIs4) {
    TReplayExchange held = LoginPage("");
    held.HoldMs = 30000;
    bench_.Expect(held);
    const IPtr<TJebBlogAlibabaClass> ali = MakeInterfaced<TJebBlogAlibabaClass>();
    std::thread canceller([this, &ali] {
        while (bench_.Used() < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ali->Cancel();
    });
    TVeyCBANewPostResultRec result;
    ali->NewPost(host_, {}, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*ali).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace alibaba_test

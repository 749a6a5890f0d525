// CNStock against replays of its passport, its ASP pages and its save handler.

#include "GistrelTables.h"
#include "KibCNStockClass.h"
#include "SiteGroupSupport.h"
#include "VeyBlogApiMapper.h"
#include "VeyCNStockChinaCom10JQKACCStockHosts.h"
#include "VeyCustomBlogAPI.h"
#include "VeySiteProviders.h"

#include <QTemporaryDir>

#include <thread>

namespace cnstock_test {

using namespace providers_test;
using namespace site_group_test;

const std::string kCnsUser = "http://jane.blog.cnstock.com";

std::string CnsBlog() {
    return Host(VeyProviderRole::CNStockBlog);
}

TReplayExchange CnsGbk(const std::string& target, const std::string& body) {
    TReplayExchange e = Get("blog", target, body);
    e.Charset = "GBK";
    return e;
}

// The save handler's answer: three CDATA sections, the id last.
std::string CnsAnswer(const std::string& message, const std::string& id = "") {
    return "<r><m><![CDATA[" + message + "]]></m><a><![CDATA[x]]></a><i><![CDATA[" + id +
           "]]></i></r>";
}

// A management page: rows of id, link and title.
std::string CnsList(const std::vector<std::array<std::string, 3>>& rows, int pages = 0) {
    std::string page = "<form>";
    for (const auto& [id, href, title] : rows)
        page += "<input name=\"id\" type=\"checkbox\" value=\"" + id + "\"><a href=\"" + href +
                "\" title=\"标题：" + title + " 日期：2026-04-03 10:11:12 分类：x\">" + title +
                "</a>";
    if (pages > 0) {
        page += "<select name=\"currentpage\">";
        for (int p = 1; p <= pages; ++p)
            page +=
                "<option value=\"" + std::to_string(p) + "\">" + std::to_string(p) + "</option>";
        page += "</select>";
    }
    return page + "</form>";
}

class CNStock : public ::testing::Test {
protected:
    TScript SignIn() {
        TReplayExchange login = PostForm("passport", "/http/formlogin.aspx",
                                         {{"name", "jane"},
                                          {"password", Std(password_)},
                                          {"url", CnsBlog()},
                                          {"x", "6"},
                                          {"y", "12"}});
        login.Status = 302;
        login.Location = CnsBlog() + "/user_index.asp";
        login.Headers = {{"Referer", Host(VeyProviderRole::CNStockPortal) + "/"}};
        return {login, Get("blog", "/user_index.asp",
                           "<p>jane</p><a href=\"http://jane.blog.cnstock.com\">我的博客</a>")};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibCNStockClass> NewCNStock() {
        IPtr<TKibCNStockClass> cns = MakeInterfaced<TKibCNStockClass>();
        Answering(*cns, captcha_);
        return cns;
    }
    TVeyCBAPostInfoRec Article(const QString& tags = QString()) {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("春 天!");
        post.Content = QStringLiteral("<p>x</p>");
        post.Keywords = tags;
        post.DateCreated = EncodeDateTime(2026, 5, 1, 8, 9);
        return post;
    }
    // The bodies the save handler was sent since the given request.
    std::vector<std::string> Saves(size_t from) const {
        std::vector<std::string> bodies;
        const std::vector<TReplayRequest> seen = bench_.Requests();
        for (size_t i = from; i < seen.size(); ++i)
            if (seen[i].Target == "/ajaxServer.asp?action=savelog")
                bodies.push_back(seen[i].Body);
        return bodies;
    }
    TReplayExchange Code() const {
        return Picture("blog", "/inc/code.asp?s=cn7&t=0.5", TinyPng(), "image/png");
    }
    TReplayExchange Save(const std::string& answer) const {
        TReplayExchange save = Get("blog", "/ajaxServer.asp?action=savelog", answer);
        save.Method = "POST";
        save.Charset = "GBK";
        save.Headers = {{"Referer", CnsBlog() + "/user_post.asp"}};
        return save;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"portal", Host(VeyProviderRole::CNStockPortal)},
                        {"passport", Host(VeyProviderRole::CNStockPassport)},
                        {"blog", CnsBlog()},
                        {"user", kCnsUser}}};
    TFixedEnvironment clock_;
    TScriptedCaptcha captcha_{{}};
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(kCnsUser);
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(CNStock, SignInFindsTheBlogAndItsChannelsAndALaterObjectReusesIt) {
    bench_.Expect(Join(SignIn(), {Get("user", "/",
                                      "<title>简的博客</title><a href=\"http://jane.blog."
                                      "cnstock.com/cmd.html?uid=314&a=1\">x</a>")}));
    const IPtr<TKibCNStockClass> cns = NewCNStock();
    TVeyCBAGetUsersBlogsResultRec result;
    cns->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*cns).Success) << Std(StatusOf(*cns).ErrorMessage);
    EXPECT_EQ(Std(result.Text1), "jane");
    EXPECT_EQ(Std(result.Text2), Host(VeyProviderRole::CNStockPortal) + "/favicon.ico");
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "314");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的博客");
    EXPECT_EQ(Std(result.Blogs[0].URL), kCnsUser);
    ASSERT_EQ(result.Blogs[0].Tags.size(), 14);
    EXPECT_EQ(Std(result.Blogs[0].Tags.first()), "股市•操作策略");
    EXPECT_EQ(bench_.Verdict(), "");

    // Cached: no log-in; the category page lists ids, links and names.
    bench_.Expect(Get("blog", "/user_subject.asp",
                      "<input name=\"subjectid\" value=\"5\"><a href=\"/userdata/5.html\">茶</a>"
                      "<input name=\"subjectid\" value=\"6\"><a href=\"/userdata/6.html\">酒</a>"));
    TVeyCBAGetCategoriesResultRec categories;
    NewCNStock()->GetCategories(host_, {QStringLiteral("314"), QString()}, categories);
    ASSERT_EQ(categories.Categories.size(), 2) << bench_.Verdict();
    EXPECT_EQ(Std(categories.Categories[1].CategoryId), "6");
    EXPECT_EQ(Std(categories.Categories[1].Name), "酒");
    EXPECT_EQ(Std(categories.Categories[1].URL), CnsBlog() + "/userdata/6.html");
    EXPECT_EQ(bench_.Verdict(), "");

    // NewCategory signs in again, then finds the new one from the last.
    TReplayExchange add = PostForm("blog", "/user_subject.asp?action=addclass&t=0",
                                   {{"subjectname", Gbk("酒 & 茶")}}, "添加分类成功!");
    add.Charset = "GBK";
    add.Headers = {{"Referer", CnsBlog() + "/user_subject.asp"}};
    bench_.Expect(Join(SignIn(), {add, Get("blog", "/user_subject.asp",
                                           "<input name=\"subjectid\" value=\"7\"><a "
                                           "href=\"/userdata/7.html\">酒 &amp; 茶</a><input "
                                           "name=\"subjectid\" value=\"8\"><a "
                                           "href=\"/userdata/8.html\">酒 &amp; 茶</a>")}));
    TVeyCBANewCategoryResultRec made;
    NewCNStock()->NewCategory(host_, {QString(), QString(), QStringLiteral("酒 & 茶")}, made);
    ASSERT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "8");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNStock, ALogInAnsweredWithoutRedirectStopsWithTheAnswer) {
    const struct {
        const char* answer;
        int code;
    } rows[] = {{"用户名或密码错误", 109}, {"<html>请稍后再试</html>", 98}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        TScript script = SignIn();
        script.resize(1);
        script[0].Status = 200;
        script[0].Location.clear();
        script[0].Body = row.answer;
        bench_.Expect(script);
        const IPtr<TKibCNStockClass> cns = NewCNStock();
        TVeyCBAGetRecentPostsResultRec result;
        cns->GetRecentPosts(host_, {QString(), 10}, result);
        EXPECT_EQ(StatusOf(*cns).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*cns).ErrorMessage), row.answer);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST(CNStockText, EscapesAndChannels) {
    EXPECT_EQ(Std(TKibCNStockClass::EscapeOnce(QStringLiteral("中 !"))), "%u4E2D+%21");
    EXPECT_EQ(Std(TKibCNStockClass::EscapeTwice(QStringLiteral("中 !"))), "%25u4E2D%2b%2521");
    EXPECT_EQ(Std(TKibCNStockClass::EscapeOnce(QStringLiteral("a($')"))), "a%28%24%27%29");
    EXPECT_EQ(TKibCNStockClass::FindChannel(QStringLiteral("基金天地,其他")).first, "29");
    EXPECT_EQ(TKibCNStockClass::FindChannel(QStringLiteral("旅行")),
              std::make_pair(QStringLiteral("0"), QStringLiteral("请选择类别")));
}

TEST_F(CNStock, APublishedSaveAsksACodeEachTimeUntilTheSiteTakesIt) {
    const TReplayExchange form =
        Get("blog", "/user_post.asp", "<input name=\"ob_codename\" value=\"cn7\">");
    const std::string rejected = CnsAnswer("验证码错误");
    const std::string done = CnsAnswer("发布日志成功!");
    const TReplayExchange list =
        CnsGbk("/user_blogmanage.asp",
               CnsList({{"40", kCnsUser + "/40.html", "春 天!"}, {"41", "x.asp", "旧"}}));
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> answers;
        TScript script;
        int code;
        int saves;
    } rows[] = {
        {"rejected, then taken",
         {{1, "k7"}, {1, "k8"}},
         {form, Code(), Save(rejected), Code(), Save(done), list},
         0,
         2},
        {"aborted", {{0, ""}}, {form, Code()}, 4, 0},
        {"failed", {{3, ""}}, {form, Code()}, 103, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        captcha_ = TScriptedCaptcha(row.answers);
        const size_t from = bench_.Requests().size();
        bench_.Expect(Join(SignedIn(), row.script));
        const IPtr<TKibCNStockClass> cns = NewCNStock();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("314");
        request.Post = Article();
        TVeyCBANewPostResultRec result;
        cns->NewPost(host_, request, result);
        EXPECT_EQ(StatusOf(*cns).ErrorCode, row.code) << Std(StatusOf(*cns).ErrorMessage);
        const std::vector<std::string> saves = Saves(from);
        ASSERT_EQ(saves.size(), size_t(row.saves));
        EXPECT_EQ(bench_.Verdict(), "");
        if (row.saves == 0)
            continue;
        EXPECT_EQ(Std(result.PostId), "40");
        EXPECT_EQ(Std(result.Permalink), kCnsUser + "/40.html");
        // No channel: "其他" once published; the codes typed, in order.
        const std::string whole =
            "topic=%25u6625%2b%25u5929%2521&classid=29&logtags=&edit=%253cp%253ex%253c%252fp%253e"
            "&codestr=k8&ob_codename=cn7&teamid=&isencomment=1&ishide=0&istop=0&ispassword="
            "&filename=%u81EA%u52A8%u7F16%u53F7&selecty=2026&selectm=5&selectd=1&selecth=8"
            "&selectmi=9&tb=&abstract=&logid=&oldisdraft=0&isdraft=0&blogteam=314"
            "&blogteamsubject=0&showword=1500&isneedlogin=0&viewscores=0&viewgroupid=0"
            "&subjectid=0&log_files=";
        EXPECT_EQ(saves[1], whole);
        EXPECT_NE(saves[0].find("&codestr=k7&"), std::string::npos) << saves[0];
    }
}

TEST_F(CNStock, ADraftGoesWithoutACodeAndTakesTheThirdSectionsId) {
    bench_.Expect(Join(SignedIn(), {Get("blog", "/user_post.asp", "<p>no code name</p>"),
                                    Save(CnsAnswer("保存到草稿箱。", "57"))}));
    const IPtr<TKibCNStockClass> cns = NewCNStock();
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("314");
    request.PostStatus = 1;
    request.Post = Article();
    request.Post.Excerpt = QStringLiteral("中 !");
    TVeyCBANewPostResultRec result;
    cns->NewPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*cns).Success) << Std(StatusOf(*cns).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "57");
    EXPECT_EQ(Std(result.Permalink), CnsBlog() + "/user_post.asp?logid=57");
    EXPECT_EQ(captcha_.Calls(), 0);
    const std::vector<std::string> saves = Saves(0);
    ASSERT_EQ(saves.size(), 1u);
    for (const char* part : {"&classid=0&", "&codestr=&", "&ob_codename=499999&",
                             "&abstract=%u4E2D+%21&", "&isdraft=1&"})
        EXPECT_NE(saves[0].find(part), std::string::npos) << part << " in " << saves[0];
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNStock, ASaveTheSiteConfirmedIsASuccessEvenWhenItsIdIsNotListed) {
    captcha_ = TScriptedCaptcha({{1, "k7"}});
    bench_.Expect(Join(SignedIn(),
                       {Get("blog", "/user_post.asp", "<input name=\"ob_codename\" value=\"cn7\">"),
                        Code(), Save(CnsAnswer("发布日志成功!")),
                        CnsGbk("/user_blogmanage.asp", CnsList({{"41", "x.asp", "旧"}}))}));
    const IPtr<TKibCNStockClass> cns = NewCNStock();
    TVeyCBANewPostInfoRec request;
    request.Post = Article();
    TVeyCBANewPostResultRec result;
    cns->NewPost(host_, request, result);
    const TVeyExecutionStatusRec status = StatusOf(*cns);
    EXPECT_TRUE(status.Success);
    EXPECT_TRUE(result.PostId.isEmpty());
    EXPECT_NE(Std(status.ErrorMessage).find("id is unknown"), std::string::npos);
    EXPECT_EQ(bench_.Verdict(), "");

    // A refusal is a failure with the first section.
    captcha_ = TScriptedCaptcha({{1, "k7"}});
    bench_.Expect({Get("blog", "/user_post.asp", "<input name=\"ob_codename\" value=\"cn7\">"),
                   Code(), Save(CnsAnswer("标题不能为空"))});
    const IPtr<TKibCNStockClass> refused = NewCNStock();
    refused->NewPost(host_, request, result);
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "标题不能为空");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNStock, RecentPostsReadPagesUntilTheCountAndTellDraftsByTheirLink) {
    const auto page = [](int from, int count, int pages) {
        std::vector<std::array<std::string, 3>> rows;
        for (int i = from; i < from + count; ++i)
            rows.push_back({std::to_string(i),
                            i % 2 ? kCnsUser + "/" + std::to_string(i) + ".html"
                                  : "user_post.asp?logid=" + std::to_string(i),
                            "t&#20013;" + std::to_string(i)});
        return CnsList(rows, pages);
    };
    const std::string list = "/user_blogmanage.asp?t=0&page=";
    const struct {
        int wanted;
        int pages;
        int got;
    } rows[] = {{35, 3, 35}, {20, 2, 20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wanted);
        TScript script{CnsGbk(list + "1", page(1, 15, 3)), CnsGbk(list + "2", page(16, 15, 3))};
        if (row.pages == 3)
            script.push_back(CnsGbk(list + "3", page(31, 5, 3)));
        bench_.Expect(Join(SignedIn(), script));
        TVeyCBAGetRecentPostsResultRec result;
        const IPtr<TKibCNStockClass> cns = NewCNStock();
        cns->GetRecentPosts(host_, {QStringLiteral("314"), row.wanted}, result);
        ASSERT_TRUE(StatusOf(*cns).Success) << Std(StatusOf(*cns).ErrorMessage);
        ASSERT_EQ(result.Posts.size(), row.got);
        EXPECT_EQ(Std(result.Posts[0].Title), "t中1");
        EXPECT_EQ(result.Posts[0].PostStatus, 0);
        EXPECT_EQ(Std(result.Posts[1].Link), CnsBlog() + "/user_post.asp?logid=2");
        EXPECT_EQ(result.Posts[1].PostStatus, 1);
        EXPECT_EQ(QDateTimeFromDateTime(result.Posts[1].DateCreated),
                  QDateTime(QDate(2026, 4, 3), QTime(10, 11, 12)));
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CNStock, APostReadBackKeepsItsChannelTagsOptionsAndAnEditSendsThem) {
    const std::string editor =
        "<input name=\"topic\" value=\"春&#22825;&nbsp;x\"><select name=\"classid\"><option "
        "value=\"0\">请选择类别</option><option value=\"30\" selected>基金天地</option></select>"
        "<select name=\"subjectid\"><option value=\"5\">茶</option><option value=\"6\" "
        "selected>酒</option></select><input name=\"logtags\" value=\"a b\">"
        "<input name=\"edit\" value=\"&lt;p&gt;x&lt;/p&gt;\"><input name=\"isencomment\" "
        "type=\"radio\" value=\"1\"><input name=\"isencomment\" type=\"radio\" checked "
        "value=\"0\"><input type=\"checkbox\" name=\"istop\" value=\"1\" checked>"
        "<input name=\"showword\" value=\"900\"><input name=\"ispassword\" value=\"pw\">"
        "<select name=\"viewgroupid\"><option value=\"0\">x</option><option value=\"3\" "
        "selected>y</option></select><textarea name=\"abstract\">摘要</textarea>"
        "<textarea name=\"tb\">http://t.test/</textarea>";
    bench_.Expect(Join(SignedIn(), {CnsGbk("/user_post.asp?logid=40", editor)}));
    TVeyCBAGetPostResultRec read;
    NewCNStock()->GetPost(host_, {QString(), QStringLiteral("40"), Q(kCnsUser + "/40.html")}, read);
    const TVeyCBAPostInfoRec& post = read.Post;
    EXPECT_EQ(Std(post.Title), "春天 x");
    EXPECT_EQ(Std(post.Keywords), "基金天地,a,b");
    EXPECT_EQ(Std(post.FirstCategoryId), "6");
    EXPECT_EQ(Std(post.FirstCategory), "酒");
    EXPECT_EQ(Std(post.Content), "<p>x</p>");
    EXPECT_EQ(post.AllowComments, 2);
    EXPECT_EQ(Std(post.PostPassword), "pw");
    EXPECT_EQ(Std(post.Excerpt), "摘要");
    EXPECT_EQ(Std(post.ExtraText), "3=1\r\n6=3\r\n7=900\r\n12=http://t.test/");
    EXPECT_EQ(bench_.Verdict(), "");

    // The edit of a former draft: its options, the code, the same id.
    captcha_ = TScriptedCaptcha({{1, "k9"}});
    TReplayExchange save = Save(CnsAnswer("发布日志成功!"));
    save.Headers = {{"Referer", CnsBlog() + "/user_index.asp?url=user_post.asp?logid=40"}};
    bench_.Expect({Get("blog", "/user_index.asp?url=user_post.asp%3Flogid=40",
                       "<input name=\"ob_codename\" value=\"cn8\">"),
                   Picture("blog", "/inc/code.asp?s=cn8&t=0.5", TinyPng(), "image/png"), save});
    TVeyCBAEditPostInfoRec edit;
    edit.BlogId = QStringLiteral("314");
    edit.PostId = QStringLiteral("40");
    edit.Post = post;
    edit.Post.Link = Q(CnsBlog() + "/user_post.asp?logid=40");
    TVeyCBAEditPostResultRec edited;
    const IPtr<TKibCNStockClass> cns = NewCNStock();
    cns->EditPost(host_, edit, edited);
    ASSERT_TRUE(StatusOf(*cns).Success) << Std(StatusOf(*cns).ErrorMessage) << bench_.Verdict();
    EXPECT_TRUE(edited.Done);
    EXPECT_EQ(Std(edited.PostId), "40");
    EXPECT_EQ(Std(edited.Permalink), kCnsUser + "/40.html");
    const std::vector<std::string> saves = Saves(0);
    ASSERT_EQ(saves.size(), 1u);
    for (const char* part :
         {"&classid=30&", "&codestr=k9&", "&ob_codename=cn8&", "&isencomment=0&", "&istop=1&",
          "&ispassword=pw&", "&tb=http://t.test/&", "&logid=40&oldisdraft=1&isdraft=0&",
          "&showword=900&", "&viewgroupid=3&subjectid=6&"})
        EXPECT_NE(saves[0].find(part), std::string::npos) << part << " in " << saves[0];
    EXPECT_EQ(bench_.Verdict(), "");

    // No selected category: none read.
    bench_.Expect(CnsGbk("/user_post.asp?logid=41",
                         "<select name=\"subjectid\"><option value=\"5\">茶</option></select>"));
    TVeyCBAGetPostResultRec bare;
    NewCNStock()->GetPost(host_, {QString(), QStringLiteral("41"), QString()}, bare);
    EXPECT_TRUE(bare.Post.FirstCategoryId.isEmpty());
    EXPECT_TRUE(bare.Post.FirstCategory.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNStock, DeletesAreConfirmedByTheManagementPagesAddress) {
    const std::string del = "/user_blogmanage.asp?action=del&id=40&truedel=False";
    const struct {
        std::string answer;
        bool deleted;
        int code;
    } rows[] = {{"<script>location='" + CnsBlog() + "/user_blogmanage.asp';</script>", true, 0},
                {"没有权限", false, 98}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        TReplayExchange e = CnsGbk(del, row.answer);
        e.Headers = {{"Referer", CnsBlog() + "/user_blogmanage.asp"}};
        bench_.Expect(Join(SignedIn(), {e}));
        const IPtr<TKibCNStockClass> cns = NewCNStock();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("40");
        EXPECT_EQ(cns->DeletePost(host_, request), row.deleted);
        EXPECT_EQ(StatusOf(*cns).ErrorCode, row.code);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CNStock, APictureIsFoundInThePhotoListByItsCaptionCutTo30) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const QString name =
        QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十abcdefghij");
    ASSERT_EQ(name.size(), 40);
    const std::string cut = Std(name.left(30));

    const IPtr<TKibCNStockClass> bmp = NewCNStock();
    TVeyCBANewMediaObjectResultRec none;
    bmp->NewMediaObject(host_, {QString(), {name, QStringLiteral("image/bmp"), file}}, none);
    EXPECT_EQ(StatusOf(*bmp).ErrorCode, 145);
    EXPECT_EQ(bench_.Requests().size(), 0u);

    std::string escaped;
    for (const char c : Gbk(Std(name))) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
        escaped += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : hex;
    }
    TReplayExchange up =
        PostParts("blog",
                  "/upload.asp?t=1&tMode=2&re=no&isphoto=1&TeamID=0&ShowName=" + escaped +
                      "&sysclass=21&photo_readme=&photo_title=" + escaped +
                      "&isencomment=1&ishide=0&subject=0",
                  {Field("UploadCode", "uc1"),
                   Field("act", "upload"),
                   Field("photo_title", Std(name)),
                   Field("Filename", Std(name)),
                   Field("photoclass", "21"),
                   Field("subjectid", "0"),
                   {"uploadfile", Std(name), "image/png", TinyPng(), true},
                   Field("fname", ""),
                   Field("photo_readme", "")},
                  "上传图片成功");
    up.Charset = "GBK";
    up.Headers = {{"User-Agent", "Shockwave Flash"},
                  {"Referer", CnsBlog() + "/upload.asp?re=no&isphoto=1&tMode=2"}};
    bench_.Expect(Join(
        SignedIn(),
        {Get("blog", "/upload.asp?re=no&isphoto=1&tMode=2",
             "<input name=\"UploadCode\" value=\"uc1\"><select><option value='0'>x</option>"
             "<option value='21'>y</option></select>"),
         up,
         CnsGbk("/user_photo.asp",
                "<img src='UploadFiles/a/1.png'><a href=\"x[1]\">" + cut.substr(0, cut.size() - 3) +
                    "</a><img src='UploadFiles/a/2.png'><a href=\"x[2]\">" + cut + "</a>")}));
    const IPtr<TKibCNStockClass> cns = NewCNStock();
    TVeyCBANewMediaObjectResultRec result;
    cns->NewMediaObject(host_, {QString(), {name, QStringLiteral("image/png"), file}}, result);
    ASSERT_TRUE(StatusOf(*cns).Success) << Std(StatusOf(*cns).ErrorMessage) << bench_.Verdict();
    EXPECT_EQ(Std(result.URL), CnsBlog() + "/UploadFiles/a/2.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNStock, ACancelWhileAPageIsHeldEndsWith4AndNothingMoreIsSent) {
    TReplayExchange held = Get("blog", "/user_post.asp?logid=13", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibCNStockClass> cns = NewCNStock();
    const size_t until = bench_.Used() + 3;
    std::thread canceller([this, &cns, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cns->Cancel();
    });
    TVeyCBAGetPostResultRec result;
    cns->GetPost(host_, {QString(), QStringLiteral("13"), QString()}, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*cns).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), until);
}

// The group: each host's provider, its site conversions and the host settings.
TEST(CNStockGroup, EachHostHasItsProviderItsConversionsAndItsHostSettings) {
    RegisterSiteProviders();
    const struct {
        int32_t host;
        uint8_t id;
    } providers[] = {{8009, 26}, {3024, 27}, {8010, 28}, {8011, 29}};
    for (const auto& p : providers) {
        SCOPED_TRACE(p.host);
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(p.host, 0);
        ASSERT_TRUE(provider);
        EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), p.id);
        TGistrel tables;
        TVeySupportedHostInfoArray hosts;
        QString error;
        ASSERT_TRUE(tables.GetHostById(p.host, hosts, error)) << Std(error);
        TVeyResRuleArray rules;
        ASSERT_TRUE(tables.GetHostRules(hosts.first().HostKind, rules, error)) << Std(error);
        std::map<int, int32_t> byOperation;
        for (const TVeyResRuleRec& rule : rules)
            byOperation[rule.Operation] = rule.Code;
        EXPECT_EQ(byOperation,
                  (std::map<int, int32_t>{{VeyOp::GetBlogLists, VeyApi::CBAGetUsersBlogs},
                                          {VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
                                          {VeyOp::NewPost, VeyApi::CBANewPost},
                                          {VeyOp::EditPost, VeyApi::CBAEditPost},
                                          {VeyOp::DeletePost, VeyApi::CBADeletePost},
                                          {VeyOp::GetPost, VeyApi::CBAGetPost},
                                          {VeyOp::GetBlogListCategories, VeyApi::CBAGetCategories},
                                          {VeyOp::UploadMedia, VeyApi::CBANewMediaObject},
                                          {VeyOp::NewCategory, VeyApi::CBANewCategory}}));
    }
    const std::pair<const char*, const char*> roles[] = {
        {VeyProviderRole::CNStockPortal, "http://www.cnstock.com"},
        {VeyProviderRole::CNStockPassport, "http://passport.cnstock.com"},
        {VeyProviderRole::CNStockBlog, "http://blog.cnstock.com"},
        {VeyProviderRole::ChinaComBlog, "http://blog.china.com"},
        {VeyProviderRole::TenJQKAPassport, "http://upass.10jqka.com.cn"},
        {VeyProviderRole::TenJQKABlog, "http://blog.10jqka.com.cn"},
        {VeyProviderRole::TenJQKAPost, "http://post.blog.10jqka.com.cn"},
        {VeyProviderRole::TenJQKAPortal, "http://www.10jqka.com.cn"},
        {VeyProviderRole::CCStockPassport, "http://passport.ccstock.cn"},
        {VeyProviderRole::CCStockBlog, "http://blog.ccstock.cn"}};
    for (const auto& [role, host] : roles)
        EXPECT_EQ(Host(role), host) << role;
}

}  // namespace cnstock_test

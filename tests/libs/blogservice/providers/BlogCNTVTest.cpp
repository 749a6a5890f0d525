// CNTV against replays of its passport chain and control panel.

#include "KibBlogCNTVClass.h"
#include "SiteGroupSupport.h"
#include "VeyBlog51CNTVBlog39Hosts.h"

#include <QTemporaryDir>

namespace cntv_test {

using namespace providers_test;
using namespace site_group_test;

std::string TvBlog() {
    return Host(VeyProviderRole::CNTVBlog);
}
std::string TvPassport() {
    return Host(VeyProviderRole::CNTVPassport);
}
std::string TvMember() {
    return Host(VeyProviderRole::CNTVMember);
}

// The passwords the tests use ("&" and "+" in them) as an address carries them.
std::string TvEncoded(const QString& text) {
    std::string out;
    for (const char c : text.toStdString()) {
        if (c == '&')
            out += "%26";
        else if (c == '+')
            out += "%2B";
        else if (c == ' ')
            out += '+';
        else
            out += c;
    }
    return out;
}

TReplayExchange TvPage(const std::string& role, const std::string& target,
                       const std::string& body) {
    TReplayExchange e = Get(role, target, body);
    e.Charset = "GBK";
    return e;
}

const std::string kTvHash = "<input name=\"hash\" type=\"hidden\" value=\"h42\">";

class CNTV : public ::testing::Test {
protected:
    std::string LoginPage() const { return "/login.jsp?addons=" + TvBlog() + "&errtype=0"; }
    TFields CheckFields(const std::string& code = "") const {
        TFields fields{{"returl", TvPassport() + "/returnLogin.jsp"},
                       {"type", "1"},
                       {"addons", "a b"},
                       {"usrid", "jane"},
                       {"passwd", Std(password_)}};
        if (!code.empty())
            fields.push_back({"checkid", code});
        return fields;
    }
    TScript SignIn() {
        const std::string check = "/interface_check_usridpass_new.jsp";
        TReplayExchange probe = PostForm(
            "passport", "/interface_login_check.jsp?usrid=jane&passwd=" + TvEncoded(password_), {},
            "");
        TReplayExchange src = TvPage("passport", "/s.jsp", "shown");
        src.ReplyHeaders = {{"errtype", "0"}};
        src.Headers = {{"Referer", TvPassport() + check}};
        TReplayExchange back = PostForm("passport", "/returnLogin.jsp",
                                        {{"errtype", "0"},
                                         {"usrid", "u1"},
                                         {"nicknm", "简"},
                                         {"emailid", "j@x.test"},
                                         {"logintime", "t1"},
                                         {"addons", "a b"},
                                         {"userseqid", "s1"},
                                         {"vtcccode", "v1"},
                                         {"mailflg", "1"},
                                         {"mobile", "m1"},
                                         {"checkflag", "c1"}},
                                        "ok");
        TReplayExchange final = PostForm("passport", "/login.jsp", {{"errtype", "0"}},
                                         "<a href=\"" + TvMember() + "/jane\">我的</a>");
        final.Charset = "GBK";
        return {TvPage("passport", LoginPage(),
                       "<input id=type value=\"1\"><input id=addons value=\"a b\">"),
                probe,
                PostForm("passport", check, CheckFields(),
                         "<script src=\"" + TvPassport() +
                             "/s.jsp\"></script><input name=usrid value=\"u1\"><input "
                             "name=nicknm value=\"简\"><input name=emailid value=\"j@x.test\">"
                             "<input name=logintime value=\"t1\"><input name=addons value=\"a "
                             "b\"><input name=userseqid value=\"s1\"><input name=vtcccode "
                             "value=v1><input name=mailflg value=1><input name=mobile "
                             "value=m1><input name=checkflag value=c1>"),
                src,
                back,
                final};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibBlogCNTVClass> NewTv() {
        IPtr<TKibBlogCNTVClass> tv = MakeInterfaced<TKibBlogCNTVClass>();
        Answering(*tv, captcha_);
        return tv;
    }
    std::vector<TReplayPart> NewParts(const std::string& caption) const {
        const TReplayPart none{"", "", "application/octet-stream", "", true};
        TReplayPart local = none;
        local.Name = "localfile";
        TReplayPart batch = none;
        batch.Name = "batchfile[]";
        return {Field("subject", "春游"),
                Field("username", ""),
                Field("uid", ""),
                Field("dateline", "2026-05-01 08:09:00"),
                Field("catid", "192"),
                Field("itemtypeid", ""),
                Field("message", "<p>a</p>"),
                Field("tagname", "体育 新闻"),
                Field("source", "src1"),
                Field("showbbs", "on"),
                Field("forumid", ""),
                Field("addwater", "0"),
                local,
                Field("uploadsubject0", ""),
                Field("remotefile", "http://"),
                Field("uploadsubject1", ""),
                batch,
                Field("delall", "全部清空"),
                Field("uploadallowmax", "100"),
                Field("uploadallowtype", "jpg,jpeg,png,gif"),
                Field("thumbwidth", "500"),
                Field("thumbheight", "350"),
                Field("noinsert", "0"),
                Field("digest", "0"),
                Field("top", "0"),
                Field("allowreply", "1"),
                Field("savesubmit", caption),
                Field("folder", "1"),
                Field("actionname", "spaceblogs"),
                Field("itemid", "0"),
                Field("hash", "h42"),
                Field("tid", "0"),
                Field("subtype", "")};
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"passport", TvPassport()}, {"blog", TvBlog()}, {"member", TvMember()}}};
    TFixedEnvironment clock_;
    TScriptedCaptcha captcha_{{{1, "k7"}}};
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(TvBlog() + "/9");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(CNTV, SignInFollowsThePassportChainThenReadsTheBlogs) {
    bench_.Expect(Join(SignIn(), {TvPage("blog", "/spacecp.php?docp=me",
                                         "<div id=\"headertitle\"><a href=\"" + TvBlog() +
                                             "/9\">简的博客</a></div>")}));
    const IPtr<TKibBlogCNTVClass> tv = NewTv();
    TVeyCBAGetUsersBlogsResultRec result;
    tv->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*tv).Success) << Std(StatusOf(*tv).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "9");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的博客");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 16);
    EXPECT_EQ(captcha_.Calls(), 0);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNTV, ACaptchaCodeGoesWithTheCheckAndAWrongOneIsSaidAsTheSiteSaysIt) {
    const std::string page =
        "<input id=type value=\"1\"><input id=addons value=\"a b\">"
        "<img id=\"regcodeImg\" src=\"" +
        TvPassport() + "/code.jsp\">";
    TReplayExchange check =
        PostForm("passport", "/interface_check_usridpass_new.jsp", CheckFields("k7"),
                 "<input name=errtype value=\"2\"><input name=usrid "
                 "value=\"u1\"><input name=addons value=\"ad\">");
    TReplayExchange back = PostForm("passport", "/returnLogin.jsp",
                                    {{"errtype", "2"},
                                     {"usrid", "u1"},
                                     {"nicknm", ""},
                                     {"emailid", ""},
                                     {"logintime", ""},
                                     {"addons", "ad"},
                                     {"userseqid", ""},
                                     {"vtcccode", ""},
                                     {"mailflg", "0"},
                                     {"mobile", ""},
                                     {"checkflag", ""}},
                                    "<p>验证码错误，请重输</p><p>再来</p>");
    back.Charset = "GBK";
    bench_.Expect({TvPage("passport", LoginPage(), page),
                   Picture("passport", "/code.jsp", TinyPng(), "image/png"), check, back});
    const IPtr<TKibBlogCNTVClass> tv = NewTv();
    TVeyCBAGetUsersBlogsResultRec result;
    tv->GetUsersBlogs(host_, result);
    EXPECT_EQ(StatusOf(*tv).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*tv).ErrorMessage), "验证码错误，请重输");
    EXPECT_EQ(bench_.Verdict(), "");

    captcha_ = TScriptedCaptcha({{0, ""}});
    bench_.Expect({TvPage("passport", LoginPage(), page),
                   Picture("passport", "/code.jsp", TinyPng(), "image/png")});
    const IPtr<TKibBlogCNTVClass> refused = NewTv();
    refused->GetUsersBlogs(host_, result);
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNTV, ANewPostGoesAsTheFormAndIsFoundByItsLinkOrOnThePrivateList) {
    const std::string done =
        "恭喜您，操作成功<a href=\"" + TvBlog() + "/9-31.html\">看</a>点击进入博客查看";
    const std::string privateList =
        "<input name=\"item[]\" value=\"32\"><input name=\"subject[]\" value=\"别的\">"
        "<input name=\"item[]\" value=\"33\"><input name=\"subject[]\" value=\"春游\">";
    const struct {
        const char* name;
        uint8_t state;
        std::string answer;
        const char* list;
        int code;
        const char* id;
        const char* message;
    } rows[] = {
        {"public", 0, done, nullptr, 0, "31", ""},
        {"private, listed", 2, "恭喜您，操作成功", privateList.c_str(), 0, "33", ""},
        {"private, not listed", 1, "恭喜您，操作成功", "<p></p>", 0, "",
         "The post was saved, but its id is unknown: no listed post is titled \"春游\"."},
        {"public, no link", 0, "恭喜您，操作成功", nullptr, 0, "",
         "The post was saved, but its id is unknown: no listed post is titled \"春游\"."},
        {"refused", 0, "<p>标题太长</p>", nullptr, 98, "", "<p>标题太长</p>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const bool published = row.state == 0;
        TReplayExchange sent =
            PostParts("blog",
                      std::string("/spacecp.php?action=spaceblogs&savesubmit=") +
                          (published ? "public" : "private"),
                      NewParts(published ? "保存发布" : "保存到私人箱"), row.answer);
        sent.Headers = {{"Referer", TvBlog() + "/spacecp.php?action=spaceblogs&op=add"}};
        TScript script =
            Join(SignedIn(), {Get("blog", "/spacecp.php?action=spaceblogs&op=add", kTvHash), sent});
        if (row.list)
            script.push_back(TvPage("blog", "/spacecp.php?action=spaceblogs&folder=2", row.list));
        bench_.Expect(script);
        const IPtr<TKibBlogCNTVClass> tv = NewTv();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("9");
        request.PostStatus = row.state;
        request.Post.Title = QStringLiteral("春游");
        request.Post.Content = QStringLiteral("<p>a</p>");
        request.Post.Keywords = QStringLiteral("体育,新闻");
        request.Post.ExtraText = QStringLiteral("1=src1");
        request.Post.DateCreated = EncodeDateTime(2026, 5, 1, 8, 9);
        TVeyCBANewPostResultRec result;
        tv->NewPost(host_, request, result);
        EXPECT_EQ(StatusOf(*tv).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*tv).ErrorMessage), row.message);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CNTV, AnEditPageGivesThePostBackAndAnEditSendsItsValues) {
    const auto page = [](const std::string& tags) {
        return "<input name=\"subject\" value=\"春游\"><input name=\"dateline\" value=\"2011-02-03 "
               "04:05:06\"><select name=\"catid\"><option value=\"192\">新闻</option><option "
               "value=\"169\" selected>体育</option></select><select name=\"itemtypeid\"><option "
               "value=\"4\">甲</option><option value=\"5\" selected>游记</option><option "
               "value=\"6\">乙</option></select><input name=\"tagname\" value=\"" +
               tags +
               "\"><input name=\"source\" value=\"src1\"><input name=\"addwater\" value=\"1\" "
               "checked><select name=\"allowreply\"><option value=\"1\">是</option><option "
               "value=\"0\" selected>否</option></select>"
               "<script>et = new word(\"message\", \"<p>a<\\/p><a href=\\\"x\\\">l<\\/a>\", "
               "\"h\");</script>" +
               kTvHash;
    };
    bench_.Expect(
        Join(SignedIn(),
             {Get("blog", "/spacecp.php?action=spaceblogs&op=edit&itemid=31", page("a b")),
              Get("blog", "/spacecp.php?action=spaceblogs&op=edit&itemid=31", page("体育 x"))}));
    TVeyCBAGetPostInfoRec read;
    read.PostId = QStringLiteral("31");
    for (const char* tags : {"体育,a,b", "体育,x"}) {
        const IPtr<TKibBlogCNTVClass> tv = NewTv();
        TVeyCBAGetPostResultRec got;
        tv->GetPost(host_, read, got);
        ASSERT_TRUE(StatusOf(*tv).Success) << Std(StatusOf(*tv).ErrorMessage);
        EXPECT_EQ(Std(got.Post.Keywords), tags);
        EXPECT_EQ(Std(got.Post.Title), "春游");
        EXPECT_EQ(Std(got.Post.FirstCategoryId), "5");
        EXPECT_EQ(Std(got.Post.FirstCategory), "游记");
        EXPECT_EQ(got.Post.AllowComments, 2);
        EXPECT_EQ(Std(got.Post.Content), "<p>a</p><a href=\"x\">l</a>");
        EXPECT_EQ(Std(QDateTimeFromDateTime(got.Post.DateCreated).toString("yyyy-MM-dd hh:mm:ss")),
                  "2011-02-03 04:05:06");
        EXPECT_NE(Std(got.Post.ExtraText).find("3=1"), std::string::npos);
    }
    EXPECT_EQ(bench_.Verdict(), "");

    TReplayExchange sent = PostParts("blog", "/spacecp.php?action=spaceblogs&savesubmit=public", {},
                                     "恭喜您，操作成功");
    sent.CheckParts = false;
    bench_.Expect(
        {Get("blog", "/spacecp.php?action=spaceblogs&op=edit&itemid=31",
             "<input name=\"username\" value=\"jane\"><input name=\"uid\" value=\"9\">" + kTvHash),
         sent});
    const IPtr<TKibBlogCNTVClass> editor = NewTv();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("31");
    request.Post.Title = QStringLiteral("春游");
    request.Post.Link = Q(TvBlog() + "/9-31.html");
    request.Post.AllowComments = 2;
    request.Post.ExtraText = QStringLiteral("3=1");
    TVeyCBAEditPostResultRec result;
    editor->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.Permalink), TvBlog() + "/9-31.html");
    const std::vector<TReplayPart> parts = bench_.Requests().back().Parts;
    std::map<std::string, std::string> byName;
    for (const TReplayPart& part : parts)
        byName.insert({part.Name, part.Content});
    EXPECT_EQ(byName["username"], "jane");
    EXPECT_EQ(byName["uid"], "9");
    EXPECT_EQ(byName["itemid"], "31");
    EXPECT_EQ(byName["addwater"], "1");
    EXPECT_EQ(byName["allowreply"], "0");
    EXPECT_EQ(byName.count("showbbs"), 0u);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNTV, RecentPostsGoOnToThePrivatePagesUntilOneIsMissing) {
    bench_.Expect(Join(
        SignedIn(),
        {Get("blog", "/spacecp.php?action=spaceblogs&folder=1&page=1",
             "<input name=\"subject[]\" value=\"孤\"><input name=\"item[]\" value=\"1\">"
             "<input name=\"subject[]\" value=\"一\">"),
         Get("blog", "/spacecp.php?action=spaceblogs&folder=2&page=1",
             "<input name=\"item[]\" value=\"2\"><input name=\"subject[]\" value=\"二\">"),
         Get("blog", "/spacecp.php?action=spaceblogs&folder=2&page=2", "您要查看页数不存在")}));
    const IPtr<TKibBlogCNTVClass> tv = NewTv();
    TVeyCBAGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("9");
    request.Count = 10;
    TVeyCBAGetRecentPostsResultRec result;
    tv->GetRecentPosts(host_, request, result);
    ASSERT_TRUE(StatusOf(*tv).Success) << Std(StatusOf(*tv).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 2);
    EXPECT_EQ(Std(result.Posts[0].Title), "一");
    EXPECT_EQ(Std(result.Posts[0].Link), TvBlog() + "/9-1.html");
    EXPECT_EQ(result.Posts[1].PostStatus, 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNTV, DeletesPicturesAndCategoriesAreTakenAsTheSiteAnswers) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    TReplayExchange upload =
        PostParts("blog", "/batch.upload.php?mode=0", {},
                  "<script>x(\"<img src=\\\"http://p.test/a.THUMB.b.thumb.jpg\\\">\")</script>");
    upload.CheckParts = false;
    TReplayExchange made =
        PostParts("blog", "/spacecp.php?action=itemtypes&type=blog",
                  {Field("typename", "游记"), Field("displayorder", "0"), Field("typeid", "0"),
                   Field("type", "blog"), Field("valuesubmit", "提交保存")},
                  "操作完成，添加分类成功了{\"result\":77,\"x\":1}");
    TReplayExchange known = made;
    known.Body = "添加失败，确认是否已有此分类";
    bench_.Expect(
        Join(SignedIn(),
             {Get("blog", "/spacecp.php?action=spaceblogs&op=delete&itemid=31&uid=9", "操作完成"),
              Get("blog", "/spacecp.php?action=spaceblogs&op=delete&itemid=31&uid=9", "无权"),
              Get("blog", "/spacecp.php?action=spaceblogs&op=add", kTvHash), upload}));
    for (const bool done : {true, false}) {
        const IPtr<TKibBlogCNTVClass> tv = NewTv();
        TVeyCBADeletePostInfoRec del;
        del.BlogId = QStringLiteral("9");
        del.PostId = QStringLiteral("31");
        EXPECT_EQ(tv->DeletePost(host_, del), done);
        EXPECT_EQ(StatusOf(*tv).ErrorCode, done ? 0 : 98) << Std(StatusOf(*tv).ErrorMessage);
    }
    const IPtr<TKibBlogCNTVClass> tv = NewTv();
    TVeyCBANewMediaObjectInfoRec picture;
    picture.BlogId = QStringLiteral("9");
    picture.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec uploaded;
    tv->NewMediaObject(host_, picture, uploaded);
    ASSERT_TRUE(StatusOf(*tv).Success) << Std(StatusOf(*tv).ErrorMessage);
    EXPECT_EQ(Std(uploaded.URL), "http://p.test/a.b.thumb.jpg");
    const std::vector<TReplayPart> parts = bench_.Requests().back().Parts;
    ASSERT_GT(parts.size(), 12u);
    EXPECT_EQ(parts[12].Name, "localfile");
    EXPECT_EQ(parts[12].Content, TinyPng());
    EXPECT_EQ(bench_.Verdict(), "");

    bench_.Expect(Join(
        SignIn(), {made},
        Join(SignIn(),
             {known,
              TvPage("blog", "/spacecp.php?action=spaceblogs&op=add",
                     "<select name=\"itemtypeid\"><option value=\"77\">游记</option></select>")})));
    for (const char* url : {"/9/category/77.aspx", "/blog/-spacelist-itemtypeid-77.html"}) {
        const IPtr<TKibBlogCNTVClass> maker = NewTv();
        TVeyCBANewCategoryResultRec category;
        maker->NewCategory(host_, {QString(), QString(), QStringLiteral("游记")}, category);
        ASSERT_TRUE(category.Status.Success) << Std(category.Status.ErrorMessage);
        EXPECT_EQ(Std(category.Category.CategoryId), "77");
        EXPECT_EQ(Std(category.Category.URL), TvBlog() + url);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(CNTVChannels, TheFirstChannelOfTheTableWins) {
    EXPECT_EQ(TKibBlogCNTVClass::TakeChannelFromTags(QStringLiteral("体育,新闻")).first, "192");
    EXPECT_EQ(TKibBlogCNTVClass::TakeChannelFromTags(QStringLiteral("旅行")).first, "167");
    EXPECT_EQ(TKibBlogCNTVClass::ChannelNameOf(QStringLiteral("1")), "娱乐");
}

}  // namespace cntv_test

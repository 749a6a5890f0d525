// Bokee's personal and company blogs against replays of its pages, forms and
// remote calls.

#include "KibBokeeClass.h"
#include "SiteGroupSupport.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QTemporaryDir>

namespace bokee_test {

using namespace providers_test;
using namespace site_group_test;

std::string BkRoot() {
    return Host(VeyProviderRole::BokeeHost);
}
const std::string kBkPersonal = "http://jane.bokee.com";

TReplayExchange BkRedirect(TReplayExchange e, const std::string& location) {
    e.Status = 302;
    e.Location = location;
    return e;
}

// A post whose body the case does not look at.
TReplayExchange BkAnyPost(const std::string& target, const std::string& answer = std::string()) {
    TReplayExchange e = PostForm("bokee", target, {}, answer);
    e.CheckForm = false;
    return e;
}

class Bokee : public ::testing::Test {
protected:
    TReplayExchange LoginPost(const std::string& code, const std::string& to) {
        return BkRedirect(PostForm("bokee", "/usermodule/userManager_quickLogin.do",
                                   {{"username", "jane"},
                                    {"password", Std(password_)},
                                    {"loginRand", code},
                                    {"validdays", "none"},
                                    {"returnurl", "/companymodule/manager/index.jsp"}}),
                          to);
    }
    static TReplayExchange LoginCode(const std::string& target) {
        return Picture("bokee", target, TinyPng(), "image/png");
    }
    TScript SignIn() {
        return {Get("bokee", "/usermodule/choosePath.do?action=login", "<form></form>"),
                LoginCode("/includes/image.jsp?rand=loginRand"),
                LoginPost("k7", BkRoot() + "/companymodule/manager/index.jsp")};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibBokeeClass> NewBokee() {
        IPtr<TKibBokeeClass> bk = MakeInterfaced<TKibBokeeClass>();
        Answering(*bk, captcha_);
        return bk;
    }
    TVeyCBACustomHostInfoRec Company() const {
        TVeyCBACustomHostInfoRec host = host_;
        host.HostId = TKibBokeeClass::CompanyHost;
        return host;
    }
    static TVeyCBAPostInfoRec Article() {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("茶 & tea");
        post.Content = QStringLiteral("<p>a+b</p>");
        post.Excerpt = QStringLiteral("短");
        post.Keywords = QStringLiteral("茶");
        return post;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"bokee", BkRoot()}, {"jane", kBkPersonal}}};
    TFixedEnvironment clock_;
    TScriptedCaptcha captcha_{{{1, "k7"}, {1, "k8"}, {1, "k9"}}};
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.HostId = TKibBokeeClass::PersonalHost;
        host.BlogURL = Q(kBkPersonal);
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(Bokee, SignInAsksAgainAfterAWrongCodeWithTheCountedAddressThenIsKept) {
    const std::string manager = "<div id=\"menu\"><a href=\"" + kBkPersonal +
                                "\">博客</a></div><h3 class=\"f14\"><a "
                                "href=\"" +
                                BkRoot() + "/c/77\">简的茶社</a></h3><a href=\"" + BkRoot() +
                                "/companymodule/company_companyManager.do?id=c77\">管理</a>";
    bench_.Expect({Get("bokee", "/usermodule/choosePath.do?action=login", "<form></form>"),
                   LoginCode("/includes/image.jsp?rand=loginRand"),
                   LoginPost("k7", BkRoot() + "/usermodule/choosePath.do?action=login&e=1"),
                   LoginCode("/includes/image.jsp?rand=loginRand&x=0"),
                   LoginPost("k8", BkRoot() + "/companymodule/manager/index.jsp"),
                   Get("bokee", "/companymodule/manager/index.jsp", manager),
                   Get("jane", "/", "<html><title>简的博客-其他职业博客</title></html>")});
    const IPtr<TKibBokeeClass> bk = NewBokee();
    TVeyCBAGetUsersBlogsResultRec personal;
    bk->GetUsersBlogs(host_, personal);
    ASSERT_TRUE(StatusOf(*bk).Success) << Std(StatusOf(*bk).ErrorMessage);
    ASSERT_EQ(personal.Blogs.size(), 1);
    EXPECT_EQ(Std(personal.Blogs[0].BlogId), "jane");
    EXPECT_EQ(Std(personal.Blogs[0].BlogName), "简的博客");
    EXPECT_EQ(Std(personal.Text2), BkRoot() + "/favicon.ico");
    EXPECT_EQ(bench_.Verdict(), "");

    // The same account's company blog: the kept login, no sign-in.
    bench_.Expect({Get("bokee", "/companymodule/manager/index.jsp", manager),
                   Get("jane", "/", "<title>简的博客-其他职业博客</title>")});
    const IPtr<TKibBokeeClass> company = NewBokee();
    TVeyCBAGetUsersBlogsResultRec result;
    company->GetUsersBlogs(Company(), result);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "c77");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的茶社");
    EXPECT_EQ(Std(result.Blogs[0].URL), BkRoot() + "/c/77");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, ASignInEndingElsewhereOrOnAPageOrWithoutACodeFails) {
    const struct {
        const char* name;
        std::string location;
        std::string page;
        int code;
        std::string message;
    } rows[] = {{"elsewhere", BkRoot() + "/error.jsp", "", 98, BkRoot() + "/error.jsp"},
                {"a page", "", "<p>密码错误</p>", 98, "<p>密码错误</p>"}};
    for (const auto& row : rows) {
        password_ = FreshPassword();
        host_.Password = password_;
        TReplayExchange post = LoginPost("k7", row.location);
        if (row.location.empty()) {
            post.Status = 200;
            post.Body = row.page;
        }
        bench_.Expect({Get("bokee", "/usermodule/choosePath.do?action=login", ""),
                       LoginCode("/includes/image.jsp?rand=loginRand"), post});
        TScriptedCaptcha once{{{1, "k7"}}};
        const IPtr<TKibBokeeClass> bk = MakeInterfaced<TKibBokeeClass>();
        Answering(*bk, once);
        EXPECT_FALSE(bk->Login(host_)) << row.name;
        EXPECT_EQ(StatusOf(*bk).ErrorCode, row.code) << row.name;
        EXPECT_EQ(Std(StatusOf(*bk).ErrorMessage), row.message) << row.name;
        EXPECT_EQ(bench_.Verdict(), "") << row.name;
    }
    // The code window closed: aborted, nothing posted.
    password_ = FreshPassword();
    host_.Password = password_;
    bench_.Expect({Get("bokee", "/usermodule/choosePath.do?action=login", ""),
                   LoginCode("/includes/image.jsp?rand=loginRand")});
    TScriptedCaptcha refuse{{{0, ""}}};
    const IPtr<TKibBokeeClass> bk = MakeInterfaced<TKibBokeeClass>();
    Answering(*bk, refuse);
    EXPECT_FALSE(bk->Login(host_));
    EXPECT_EQ(StatusOf(*bk).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, SignInValuesReachTheSiteAsTyped) {
    password_ = QStringLiteral("p&ss+w rd%") + FreshPassword();
    host_.Password = password_;
    bench_.Expect(SignIn());
    const IPtr<TKibBokeeClass> bk = NewBokee();
    EXPECT_TRUE(bk->Login(host_)) << Std(StatusOf(*bk).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, APersonalPostPassesTheHumanCheckAfterAWrongCodeAndTakesItsIdFromTheRedirect) {
    const std::string add = BkRoot() + "/bloggermodule/blogadmin2_addblog.do";
    const TReplayExchange humanCode =
        Picture("bokee", "/includes/image_human.jsp?rand=human", TinyPng(), "image/png");
    TReplayExchange save =
        BkRedirect(PostForm("bokee", "/bloggermodule/blogadmin2_saveblog.do",
                            {{"bokeeName", "jane"},
                             {"id", ""},
                             {"action", "saveEntry"},
                             {"title", "茶 & tea"},
                             {"content", "<p>a+b</p>"},
                             {"columnName", ""},
                             {"addType", ""},
                             {"tags", "茶"},
                             {"brief", "短"},
                             {"visibility", "100"},
                             {"commentable", "1"},
                             {"displayControl", "2"},
                             {"stateNo", "1"}}),
                   BkRoot() + "/bloggermodule/blogadmin2_addrelations.do?id=901");
    save.Headers = {{"Referer", add}};
    bench_.Expect(Join(
        SignedIn(),
        {BkRedirect(Get("bokee", "/bloggermodule/blogadmin2_addblog.do"), BkRoot() + "/human.jsp"),
         Get("bokee", "/human.jsp", "<form>"), humanCode,
         PostForm("bokee", "/human.jsp", {{"code", "k8"}}, "<p>wrong</p>"), humanCode,
         BkRedirect(PostForm("bokee", "/human.jsp", {{"code", "k9"}}), add),
         Get("bokee", "/bloggermodule/blogadmin2_addblog.do", "<form>"), save}));
    const IPtr<TKibBokeeClass> bk = NewBokee();
    TVeyCBANewPostInfoRec request;
    request.Post = Article();
    TVeyCBANewPostResultRec result;
    bk->NewPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*bk).Success) << Std(StatusOf(*bk).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "901");
    EXPECT_EQ(Std(result.Permalink), kBkPersonal + "/bloggermodule/blog_viewblog.do?id=901");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, ARefusedHumanCheckStopsThePostWithItsStatus) {
    bench_.Expect(Join(
        SignedIn(),
        {BkRedirect(Get("bokee", "/bloggermodule/blogadmin2_addblog.do"), BkRoot() + "/human.jsp"),
         Get("bokee", "/human.jsp", "<form>"),
         Picture("bokee", "/includes/image_human.jsp?rand=human", TinyPng(), "image/png")}));
    TScriptedCaptcha refuse{{{1, "k7"}, {0, ""}}};
    const IPtr<TKibBokeeClass> bk = MakeInterfaced<TKibBokeeClass>();
    Answering(*bk, refuse);
    TVeyCBANewPostInfoRec request;
    request.Post = Article();
    TVeyCBANewPostResultRec result;
    bk->NewPost(host_, request, result);
    EXPECT_EQ(StatusOf(*bk).ErrorCode, 4);
    EXPECT_TRUE(result.PostId.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, APersonalDraftIsFoundByTheSearchAndTheLimitPageIsSaidPlainly) {
    const TReplayExchange save = BkRedirect(BkAnyPost("/bloggermodule/blogadmin2_saveblog.do"),
                                            BkRoot() + "/bloggermodule/blogadmin2_listblog.do");
    const std::string row =
        "<table><tr><td><input name=\"blog_ids\" value=\"901\"></td><td class=\"title\">"
        "<a href=\"/x/901\">other</a></td></tr><tr><td><input name=\"blog_ids\" "
        "value=\"902\"></td><td class=\"title\"><strong>[草稿]</strong><a "
        "href=\"/bloggermodule/blog_viewblog.do?id=902\">茶 &amp; tea</a></td></tr></table>";
    const TReplayExchange search = PostForm("bokee", "/bloggermodule/blogadmin_searchEntries.do",
                                            {{"title", "茶 & tea"},
                                             {"columnName", ""},
                                             {"visibility", ""},
                                             {"stateNo", "3"},
                                             {"startTime", ""},
                                             {"endTime", ""}},
                                            row);
    bench_.Expect(Join(SignedIn(), {Get("bokee", "/bloggermodule/blogadmin2_addblog.do", "<form>"),
                                    save, search}));
    const IPtr<TKibBokeeClass> bk = NewBokee();
    TVeyCBANewPostInfoRec request;
    request.Post = Article();
    request.PostStatus = 1;
    TVeyCBANewPostResultRec result;
    bk->NewPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*bk).Success) << Std(StatusOf(*bk).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "902");
    EXPECT_EQ(Std(result.Permalink), BkRoot() + "/bloggermodule/blog_viewblog.do?id=902");
    EXPECT_EQ(bench_.Verdict(), "");

    TReplayExchange limit =
        Get("bokee", "/bloggermodule/blogadmin2_addblog.do", "<p>发文数量超过限制</p>");
    limit.Charset = "GBK";
    bench_.Expect(limit);
    const IPtr<TKibBokeeClass> full = NewBokee();
    TVeyCBANewPostResultRec none;
    full->NewPost(host_, request, none);
    EXPECT_EQ(StatusOf(*full).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*full).ErrorMessage), "<p>发文数量超过限制</p>");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, CompanyPostsRefuseDraftsAndReadTheSitesAnswer) {
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("c77");
    request.Post = Article();
    request.PostStatus = 1;
    {
        const IPtr<TKibBokeeClass> bk = NewBokee();
        TVeyCBANewPostResultRec result;
        bk->NewPost(Company(), request, result);
        EXPECT_EQ(StatusOf(*bk).ErrorCode, 104);
        EXPECT_EQ(Std(StatusOf(*bk).ErrorMessage), "企业博客不支持发布文章为草稿");
        TVeyCBAEditPostInfoRec edit;
        edit.PostStatus = 1;
        TVeyCBAEditPostResultRec edited;
        bk->EditPost(Company(), edit, edited);
        EXPECT_EQ(Std(StatusOf(*bk).ErrorMessage), "企业博客不支持编辑文章为草稿");
        EXPECT_EQ(bench_.Requests().size(), 0u);
    }
    request.PostStatus = 0;
    const TReplayExchange page =
        Get("bokee", "/companymodule/oneuser/weblog_add.do?companyId=c77", "<form>");
    const TReplayExchange saved =
        PostForm("bokee", "/companymodule/oneuser/weblog_save.do",
                 {{"bokeeName", "jane"},
                  {"id", ""},
                  {"goOnPost", "9"},
                  {"stateNo", "1"},
                  {"action", "saveEntry"},
                  {"title", "茶 & tea"},
                  {"content", "<p>a+b</p>"},
                  {"brief", "短"},
                  {"companyId", "c77"},
                  {"relationCompanyId", "c77"},
                  {"typeId", "-999"},
                  {"tags", "茶"},
                  {"visibility", "100"},
                  {"commentable", "1"},
                  {"showblogable", "1"},
                  {"columnName", ""}},
                 "<p>文章成功发表</p><input id=\"entryId\" value=\"555\">");
    const TReplayExchange empty = BkAnyPost("/companymodule/oneuser/weblog_save.do");
    bench_.Expect(Join(SignedIn(), {page, saved, page, empty}));
    const IPtr<TKibBokeeClass> bk = NewBokee();
    TVeyCBANewPostResultRec result;
    bk->NewPost(Company(), request, result);
    ASSERT_TRUE(StatusOf(*bk).Success) << Std(StatusOf(*bk).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "555");
    EXPECT_EQ(Std(result.Permalink), BkRoot() + "/company/weblog_viewEntry/555.html");
    const IPtr<TKibBokeeClass> limited = NewBokee();
    TVeyCBANewPostResultRec none;
    limited->NewPost(Company(), request, none);
    EXPECT_EQ(StatusOf(*limited).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*limited).ErrorMessage), "发文数量超过限制");
    EXPECT_EQ(bench_.Verdict(), "");
}

std::string BkCompanyPage(int from, int count, int total) {
    std::string page = "<h2 class=\"h2002\">共有 " + std::to_string(total) +
                       " 篇文章</h2><table></table><div id=\"content_body\">";
    for (int i = from; i < from + count; ++i)
        page += "<a href=\"/companymodule/weblog_viewEntry.do?id=" + std::to_string(i) +
                "\">post " + std::to_string(i) + "</a>";
    return page + "<div class=\"hackbox\"></div></div>";
}

TEST_F(Bokee, ACompanyListEndsOnAPageOfFewerThanTwentyOrAtTheCountWanted) {
    const std::string list =
        "/companymodule/weblog_listComEntriesToRemove.do?id=c77&pagerow=20&pagenum=%d&"
        "companyId=c77&storeId=c77";
    const auto page = [&](int n, int from, int count) {
        std::string target = list;
        target.replace(target.find("%d"), 2, std::to_string(n));
        return Get("bokee", target, BkCompanyPage(from, count, 100));
    };
    bench_.Expect(Join(SignedIn(), {page(1, 1, 20), page(2, 21, 5)}));
    const IPtr<TKibBokeeClass> bk = NewBokee();
    TVeyCBAGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("c77");
    request.Count = 50;
    TVeyCBAGetRecentPostsResultRec result;
    bk->GetRecentPosts(Company(), request, result);
    ASSERT_TRUE(StatusOf(*bk).Success) << Std(StatusOf(*bk).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 25);
    EXPECT_EQ(Std(result.Posts[24].Title), "post 25");
    EXPECT_EQ(Std(result.Posts[0].Link), BkRoot() + "/companymodule/weblog_viewEntry.do?id=1");
    EXPECT_EQ(bench_.Verdict(), "");

    bench_.Expect(page(1, 1, 20));
    const IPtr<TKibBokeeClass> cut = NewBokee();
    request.Count = 3;
    TVeyCBAGetRecentPostsResultRec three;
    cut->GetRecentPosts(Company(), request, three);
    EXPECT_EQ(three.Posts.size(), 3);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, PersonalListRowsTellDraftsAndPrivatePosts) {
    const std::string rows =
        "<div id=\"content_body1\">共 3 篇文章<a href=\"#\">x</a></div><table>"
        "<tr><td><input name=\"blog_ids\" value=\"1\"></td><td class=\"title\"><strong>[草稿]"
        "</strong><a href=\"/d/1\">one</a><div class=\"date\">2026-03-02 08:15</div></td></tr>"
        "<tr><td><input name=\"blog_ids\" value=\"2\"></td><td class=\"title\"><strong>[私密]"
        "</strong><a href=\"/p/2\">two</a></td></tr>"
        "<tr><td><input name=\"blog_ids\" value=\"3\"></td><td class=\"title\"><a "
        "href=\"/p/3\">three</a></td></tr></table>";
    bench_.Expect(Join(SignedIn(), {BkAnyPost("/bloggermodule/blogadmin_searchEntries.do", rows)}));
    const IPtr<TKibBokeeClass> bk = NewBokee();
    TVeyCBAGetRecentPostsInfoRec request;
    request.Count = 10;
    TVeyCBAGetRecentPostsResultRec result;
    bk->GetRecentPosts(host_, request, result);
    ASSERT_TRUE(StatusOf(*bk).Success) << Std(StatusOf(*bk).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 3);
    EXPECT_EQ(result.Posts[0].PostStatus, 1);
    EXPECT_EQ(Std(result.Posts[0].Link), BkRoot() + "/d/1");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2026, 3, 2), QTime(8, 15)));
    EXPECT_EQ(result.Posts[1].PostStatus, 2);
    EXPECT_EQ(Std(result.Posts[1].Link), kBkPersonal + "/p/2");
    EXPECT_EQ(result.Posts[2].PostStatus, 0);
    EXPECT_EQ(Std(result.Posts[2].Title), "three");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, APersonalEditSendsTheKeptValuesAndAnEditPageIsReadBack) {
    const std::string edit =
        "<input name=\"title\" value=\"茶 &amp; tea\">"
        "<input name=\"content\" value=\"&lt;p&gt;x&lt;/p&gt;\">"
        "<textarea name=\"brief\">短</textarea><input name=\"tags\" "
        "value=\"a b\"><select name=\"columnName\"><option value=\"c1\">"
        "一</option><option value=\"c2\" selected>\t二\r\n</option></select>"
        "<select name=\"commentable\"><option value=\"0\" selected>否"
        "</option></select><select name=\"visibility\"><option "
        "value=\"100\" selected>x</option></select><select "
        "name=\"displayControl\"><option value=\"3\" selected>y</option>"
        "</select><input name=\"contributeble\" value=\"1\">";
    TReplayExchange update = BkRedirect(PostForm("bokee", "/bloggermodule/blogadmin2_updateblog.do",
                                                 {{"bokeeName", "jane"},
                                                  {"id", "901"},
                                                  {"entrystate", "1"},
                                                  {"companyId", ""},
                                                  {"typeId", ""},
                                                  {"redOrBlack", "0"},
                                                  {"title", "茶 & tea"},
                                                  {"content", "<p>a+b</p>"},
                                                  {"brief", "短"},
                                                  {"columnName", "二"},
                                                  {"addType", ""},
                                                  {"tags", "茶"},
                                                  {"visibility", "100"},
                                                  {"commentable", "2"},
                                                  {"displayControl", "3"},
                                                  {"contributeble", "1"},
                                                  {"typeCode", "topEntry"},
                                                  {"stateNo", "1"},
                                                  {"flag", ""}}),
                                        BkRoot() + "/bloggermodule/blogadmin2_listblog.do");
    bench_.Expect(Join(
        SignedIn(), {Get("bokee", "/bloggermodule/blogadmin2_editblog.do?id=901", edit),
                     Get("bokee", "/bloggermodule/blogadmin2_editblog.do?id=901", edit), update}));
    const IPtr<TKibBokeeClass> bk = NewBokee();
    TVeyCBAGetPostInfoRec get;
    get.PostId = QStringLiteral("901");
    TVeyCBAGetPostResultRec read;
    bk->GetPost(host_, get, read);
    ASSERT_TRUE(StatusOf(*bk).Success) << Std(StatusOf(*bk).ErrorMessage);
    EXPECT_EQ(Std(read.Post.Title), "茶 & tea");
    EXPECT_EQ(Std(read.Post.Content), "<p>x</p>");
    EXPECT_EQ(Std(read.Post.Excerpt), "短");
    EXPECT_EQ(Std(read.Post.Keywords), "a,b");
    EXPECT_EQ(Std(read.Post.FirstCategoryId), "c2");
    EXPECT_EQ(Std(read.Post.FirstCategory), "二");
    EXPECT_EQ(read.Post.AllowComments, 2);
    EXPECT_EQ(Std(read.Post.ExtraText), "1=100\r\n2=3");

    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("901");
    request.Post = Article();
    request.Post.FirstCategory = QStringLiteral("二");
    request.Post.AllowComments = 2;
    request.Post.ExtraText = read.Post.ExtraText;
    const IPtr<TKibBokeeClass> editor = NewBokee();
    TVeyCBAEditPostResultRec result;
    editor->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.Permalink), kBkPersonal + "/bloggermodule/blog_viewblog.do?id=901");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bokee, DeletesCategoriesAndPicturesGoByTheSitesCalls) {
    const TReplayExchange dwr =
        BkAnyPost("/dwr/exec/AJAXDELETE.deleteEntry.dwr", "DWREngine._handleResponse('1', true);");
    const TReplayExchange refused =
        BkAnyPost("/dwr/exec/AJAXDELETE.deleteEntry.dwr", "DWREngine._handleServerError('x');");
    const TReplayExchange types =
        Get("bokee", "/bloggermodule/blogtype_list.do",
            "<table><tr id=\"table_weblogtype_41\"><td>绿茶</td></tr><tr id=\"table_weblogtype_\">"
            "<td>none</td></tr><tr id=\"table_weblogtype_42\"><td>茶 &amp; 点心</td></tr></table>");
    TReplayExchange add = BkAnyPost("/dwr/exec/blogmoduleAjaxManager.quickAddBlogType.dwr",
                                    "DWREngine._handleResponse('2', true);");
    add.Headers = {{"Content-Type", "text/plain"}};
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const TReplayExchange up =
        PostParts("bokee", "/userfilemodule/upload.do?action=fckupload",
                  {{"uploadFile", "p.png", "image/png", TinyPng(), true}},
                  "<script>OnUploadCompleted(0,\"http://pic.bokee.test/1.png\");</script>");
    const TReplayExchange noAddress =
        PostParts("bokee", "/userfilemodule/upload.do?action=fckupload",
                  {{"uploadFile", "p.png", "image/png", TinyPng(), true}}, "<p>x</p>");
    bench_.Expect(Join(SignedIn(), {dwr, refused, types, add, types}, {up, noAddress}));
    TVeyCBADeletePostInfoRec request;
    request.PostId = QStringLiteral("901");
    EXPECT_TRUE(NewBokee()->DeletePost(host_, request));
    const IPtr<TKibBokeeClass> failed = NewBokee();
    EXPECT_FALSE(failed->DeletePost(host_, request));
    EXPECT_EQ(StatusOf(*failed).ErrorCode, 98);
    const std::vector<TReplayRequest> sent = bench_.Requests();
    const std::string body = sent.at(sent.size() - 2).Body;
    EXPECT_NE(body.find("c0-id=4999_"), std::string::npos) << body;
    EXPECT_NE(body.find("&c0-param0=boolean:false&c0-param1=number:901&xml=true"),
              std::string::npos)
        << body;

    const IPtr<TKibBokeeClass> reader = NewBokee();
    TVeyCBAGetCategoriesResultRec categories;
    reader->GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, categories);
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(Std(categories.Categories[0].URL),
              kBkPersonal + "/bloggermodule/blog_listcolumn.do?columnName=%e7%bb%bf%e8%8c%b6");
    const IPtr<TKibBokeeClass> adder = NewBokee();
    TVeyCBANewCategoryInfoRec category;
    category.Name = QStringLiteral("茶 & 点心");
    TVeyCBANewCategoryResultRec made;
    adder->NewCategory(host_, category, made);
    EXPECT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "42");

    TVeyCBANewMediaObjectInfoRec media;
    media.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec picture;
    const IPtr<TKibBokeeClass> uploader = NewBokee();
    uploader->NewMediaObject(host_, media, picture);
    EXPECT_EQ(Std(picture.URL), "http://pic.bokee.test/1.png");
    const IPtr<TKibBokeeClass> lost = NewBokee();
    lost->NewMediaObject(host_, media, picture);
    EXPECT_EQ(StatusOf(*lost).ErrorCode, 98);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace bokee_test

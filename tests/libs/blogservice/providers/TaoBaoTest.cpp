// TaoBao against replays of its HTTPS sign-in, the editor's forms and the
// list pages.

#include "SiteGroupSupport.h"
#include "VeyBlogTaoBaoClass.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QTemporaryDir>

#include <thread>

namespace taobao_test {

using namespace providers_test;
using namespace site_group_test;

std::string TbBlog() {
    return Host(VeyProviderRole::TaoBaoBlog);
}
std::string TbLogin() {
    return Host(VeyProviderRole::TaoBaoLogin);
}
std::string TbBlogUrl() {
    return TbBlog() + "/u/5501/blog/blog_list.htm";
}

const std::string kTbCookie =
    "_lang=zh_CN:GBK; _tb_token_=tok1; ck1=; ssllogin=1; t=T77; tg=0; tracknick=; v=0; "
    "x=c=1";

// The bench reads header values percent-decoded.

// A form the site accepts: it sends the browser elsewhere.
TReplayExchange TbRedirect(TReplayExchange e, const std::string& location) {
    e.Status = 302;
    e.Location = location;
    return e;
}

class TaoBao : public ::testing::Test {
protected:
    TScript SignIn(const std::string& listPage = std::string()) {
        TReplayExchange page =
            Get("login", "/member/login.jhtml?f=top&redirectURL=http%3A%2F%2Fwww.taobao.com",
                "<a href='x?a=1&tid=T77&b=2'></a><input name='_tb_token_' type='hidden' "
                "value='tok1'>");
        page.Headers = {{"Referer", Host(VeyProviderRole::TaoBaoHome)}};
        TReplayExchange form = PostForm("login", "/member/login.jhtml",
                                        {{"TPL_username", "jane"},
                                         {"TPL_password", Std(password_)},
                                         {"_tb_token_", "tok1"},
                                         {"action", "Authenticator"},
                                         {"event_submit_do_login", "anything"},
                                         {"TPL_redirect_url", "http://www.taobao.com"},
                                         {"from", "tbTop"},
                                         {"fc", "2"},
                                         {"style", "default"},
                                         {"css_style", ""},
                                         {"tid", ""},
                                         {"support", "000001"},
                                         {"CtrlVersion", "1,0,0,7"},
                                         {"loginType", "3"},
                                         {"minititle", ""},
                                         {"minipara", ""},
                                         {"pstrong", "3"},
                                         {"longLogin", "1"},
                                         {"llnick", ""},
                                         {"sign", ""},
                                         {"need_sign", ""},
                                         {"isIgnore", ""},
                                         {"popid", ""},
                                         {"callback", ""},
                                         {"guf", ""},
                                         {"not_duplite_str", ""},
                                         {"need_user_id", ""},
                                         {"poy", ""},
                                         {"gvfdcname", "10"},
                                         {"from_encoding", ""}},
                                        "<p>ok</p>");
        form.Headers = {
            {"Cookie", kTbCookie},
            {"Referer", TbLogin() + "/member/login.jhtml?f=top&redirectURL=http://www.taobao.com"}};
        TReplayExchange list = Get(
            "blog", "/article/artiList.htm?tracelog=jhleftmenu",
            listPage.empty()
                ? "<script>window.clipboardData.setData(\"Text\",\"" + TbBlogUrl() + "\")</script>"
                : listPage);
        list.Headers = {{"Referer", TbLogin() + "/member/login.jhtml"}};
        return {page, form, list};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    TReplayExchange EditorPage(const std::string& session = "S9") {
        std::string page = "<input name='_tb_token_' type='hidden' value='tok2'>";
        if (!session.empty())
            page += "<img src=\"" + Host(VeyProviderRole::TaoBaoCaptcha) +
                    "/auction/checkcode?sessionID=" + session + "\">";
        return Get("blog", "/article/editArticle.htm", page);
    }
    static TReplayExchange CheckLogin() {
        TReplayExchange e = PostForm("blog", "/json/check_login.htm",
                                     {{"fromType", "check"}, {"editDomain", "no"}}, "{}");
        e.Headers = {{"x-requested-with", "XMLHttpRequest"}, {"app", "jianghu"}};
        return e;
    }
    static TReplayExchange CodePicture() {
        TReplayExchange e = Picture("captcha", "", TinyPng(), "image/png");
        e.TargetPattern = "/auction/checkcode\\?sessionID=S9&t=[0-9]+499";
        return e;
    }
    static std::vector<TReplayPart> ArticleParts(const std::string& articleId,
                                                 const std::string& subStatus,
                                                 const std::string& privacy,
                                                 const std::string& code, bool withCode = true) {
        std::vector<TReplayPart> parts = {Field("bloeEdit", "1"), Field("_tb_token_", "tok2"),
                                          Field("event_submit_do_add_article", "1"),
                                          Field("action", "/article/EditArticleAction"),
                                          Field("articleId", articleId)};
        if (!subStatus.empty())
            parts.push_back(Field("subStatus", subStatus));
        const std::vector<TReplayPart> rest = {Field("relationFriend", ""),
                                               Field("_fmh.e._0.o", ""),
                                               Field("_fmh.e._0.a", Gbk("茶 & tea")),
                                               Field("_fmh.e._0.art", "0"),
                                               Field("_fmh.e._0.ar", Gbk("<p>绿茶</p>")),
                                               Field("_fmh.e._0.p", privacy),
                                               Field("_fmh.e._0.ac", "")};
        parts.insert(parts.end(), rest.begin(), rest.end());
        if (withCode)
            parts.push_back(Field("checkCode", code));
        return parts;
    }
    static TVeyCBANewPostInfoRec Article(uint8_t state = 0) {
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("5501");
        request.PostStatus = state;
        request.Post.Title = QStringLiteral("茶 & tea");
        request.Post.Content = QStringLiteral("<p>绿茶</p>");
        return request;
    }
    IPtr<TVeyBlogTaoBaoClass> NewTaoBao() {
        IPtr<TVeyBlogTaoBaoClass> tb = MakeInterfaced<TVeyBlogTaoBaoClass>();
        Answering(*tb, captcha_);
        return tb;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"login", TbLogin()},
                        {"blog", TbBlog()},
                        {"captcha", Host(VeyProviderRole::TaoBaoCaptcha)}}};
    TFixedEnvironment clock_;
    TScriptedCaptcha captcha_{{{1, "k7"}, {1, "k8"}}};
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(TbBlogUrl());
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(TaoBao, SignInOverTlsFindsTheBlogThenAKeptLoginSendsNothing) {
    TReplayExchange home = Get("blog", "/u/5501/blog/blog_list.htm",
                               "<html><head><title>简的茶馆 - 淘宝江湖</title></head>"
                               "<a href='x?a=1&userid=u42&b'>me</a></html>");
    bench_.Expect(Join(SignIn(), {home}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBAGetUsersBlogsResultRec result;
    tb->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    EXPECT_EQ(Std(result.Text1), "u42");
    EXPECT_EQ(Std(result.Text2), Host(VeyProviderRole::TaoBaoIcon) + "/favicon.ico");
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "5501");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的茶馆");
    EXPECT_EQ(Std(result.Blogs[0].URL), TbBlogUrl());
    EXPECT_EQ(bench_.Verdict(), "");

    // A second object of the same account: the kept token, no request.
    const size_t used = bench_.Used();
    const IPtr<TVeyBlogTaoBaoClass> again = NewTaoBao();
    EXPECT_TRUE(again->Login(host_));
    EXPECT_EQ(bench_.Used(), used);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, ASignInWithoutTheBlogsAddressOrTheSitesCertificateFails) {
    bench_.Expect(SignIn("<p>请登录</p>"));
    const IPtr<TVeyBlogTaoBaoClass> refused = NewTaoBao();
    EXPECT_FALSE(refused->Login(host_));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "<p>请登录</p>");
    EXPECT_EQ(bench_.Verdict(), "");

    // A sign-in host whose certificate is not trusted: nothing is sent.
    const QString ca = settings_->GetCAFile();
    settings_->SetCAFile(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    password_ = FreshPassword();
    host_.Password = password_;
    const IPtr<TVeyBlogTaoBaoClass> untrusted = NewTaoBao();
    EXPECT_FALSE(untrusted->Login(host_));
    settings_->SetCAFile(ca);
    EXPECT_FALSE(StatusOf(*untrusted).Success);
    EXPECT_EQ(bench_.Requests().size(), 3u);
}

TEST_F(TaoBao, SignInValuesAreEncodedAsTheSiteReadsThem) {
    const std::pair<const char*, const char*> rows[] = {
        {"a!b", "a%21b"},   {"a@b", "a%40b"},   {"$5", "%245"},
        {"(x)", "%28x%29"}, {"it's", "it%27s"}, {"a b", "a+b"},
        {"*-._", "*-._"},   {"茶", "%b2%e8"},   {"p&ss+w", "p%26ss%2bw"}};
    for (const auto& [text, encoded] : rows)
        EXPECT_EQ(Std(TVeyBlogTaoBaoClass::EncodeFormValue(QString::fromUtf8(text))), encoded)
            << text;
    EXPECT_EQ(Std(TVeyBlogTaoBaoClass::PasswordStrength(QString())), "0");
    EXPECT_EQ(Std(TVeyBlogTaoBaoClass::PasswordStrength(QStringLiteral("Ab1!xyz"))), "3");
}

TEST_F(TaoBao, ANewArticleAsksACodeAgainAfterAWrongOneAndTakesTheIdFromTheRedirect) {
    const TReplayExchange wrong =
        PostParts("blog", "/article/editArticle.htm", ArticleParts("", "edit", "0", "k7"),
                  "<p>验证码错误</p>");
    TReplayExchange right = TbRedirect(
        PostParts("blog", "/article/editArticle.htm", ArticleParts("", "edit", "0", "k8")),
        TbBlog() + "/article/show_article.htm?aid=8801&from=new");
    right.Headers = {{"Referer", TbBlog() + "/article/editArticle.htm"}};
    bench_.Expect(Join(SignedIn(), {EditorPage(), CodePicture(), CheckLogin(), wrong},
                       {CodePicture(), CheckLogin(), right}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBANewPostResultRec result;
    tb->NewPost(host_, Article(), result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "8801");
    EXPECT_EQ(Std(result.Permalink), TbBlog() + "/u/5501/blog/blog_detail.htm?aid=8801");
    EXPECT_EQ(captcha_.Calls(), 2);
    EXPECT_EQ(captcha_.ImagesThatExisted(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, ADraftIsFoundOnTheDraftsPageAndARefusedCodeStopsWithNothingSent) {
    const std::string drafts = TbBlog() + "/article/drafts.htm";
    TReplayExchange draft = TbRedirect(
        PostParts("blog", "/article/editArticle.htm", ArticleParts("", "draft", "0", "k7")),
        drafts);
    const TReplayExchange list =
        Get("blog", "/article/drafts.htm",
            "<div class=\"blog-main\"><ul class=\"row-1\"><li><a href=\"" + TbBlog() +
                "/article/edit_article.htm?aid=7001\">other</a></li></ul>"
                "<ul class=\"row-1\"><li><a href=\"" +
                TbBlog() + "/article/edit_article.htm?aid=7002\">茶 &amp; tea</a></li></ul></div>");
    bench_.Expect(Join(SignedIn(), {EditorPage(), CodePicture(), CheckLogin(), draft, list}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBANewPostResultRec result;
    tb->NewPost(host_, Article(1), result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "7002");
    EXPECT_EQ(Std(result.Permalink), TbBlog() + "/article/edit_article.htm?aid=7002");
    EXPECT_EQ(bench_.Verdict(), "");

    // The user closes the code window: aborted, the form never sent.
    TScriptedCaptcha refuse{{{0, ""}}};
    bench_.Expect({EditorPage(), CodePicture()});
    const IPtr<TVeyBlogTaoBaoClass> aborted = MakeInterfaced<TVeyBlogTaoBaoClass>();
    Answering(*aborted, refuse);
    TVeyCBANewPostResultRec none;
    aborted->NewPost(host_, Article(), none);
    EXPECT_EQ(StatusOf(*aborted).ErrorCode, 4);
    EXPECT_TRUE(none.PostId.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, AnEditorPageWithoutACodePostsOnceAndAPageInsteadOfARedirectFails) {
    // The page carries no code session: the form goes once without a code.
    TReplayExchange refused =
        PostParts("blog", "/article/editArticle.htm", ArticleParts("", "edit", "0", "", false),
                  "<p>标题不能为空</p>");
    bench_.Expect(Join(SignedIn(), {EditorPage(""), CheckLogin(), refused}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBANewPostResultRec result;
    tb->NewPost(host_, Article(), result);
    EXPECT_EQ(StatusOf(*tb).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*tb).ErrorMessage), "<p>标题不能为空</p>");
    EXPECT_EQ(captcha_.Calls(), 0);
    EXPECT_EQ(bench_.Verdict(), "");

    TReplayExchange done = TbRedirect(
        PostParts("blog", "/article/editArticle.htm", ArticleParts("", "edit", "0", "", false)),
        TbBlog() + "/article/show_article.htm?aid=8802");
    bench_.Expect({EditorPage(""), CheckLogin(), done});
    const IPtr<TVeyBlogTaoBaoClass> again = NewTaoBao();
    TVeyCBANewPostResultRec posted;
    again->NewPost(host_, Article(), posted);
    ASSERT_TRUE(StatusOf(*again).Success) << Std(StatusOf(*again).ErrorMessage);
    EXPECT_EQ(Std(posted.PostId), "8802");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, EditsKeepThePagesValuesAndAPublishedPostIsNeverMadeADraft) {
    TVeyCBAEditPostInfoRec request;
    request.BlogId = QStringLiteral("5501");
    request.PostId = QStringLiteral("8801");
    request.Post = Article().Post;
    request.Post.Link = Q(TbBlog() + "/u/5501/blog/blog_detail.htm?aid=8801");
    request.Post.ExtraText = QStringLiteral("1=3\r\n2=fr\r\n3=1");
    request.PostStatus = 1;
    {
        const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
        TVeyCBAEditPostResultRec result;
        tb->EditPost(host_, request, result);
        EXPECT_EQ(StatusOf(*tb).ErrorCode, 104);
        EXPECT_EQ(Std(StatusOf(*tb).ErrorMessage), "淘宝网不支持编辑文章为草稿");
        EXPECT_EQ(bench_.Requests().size(), 0u);
    }
    request.PostStatus = 2;
    std::vector<TReplayPart> parts = ArticleParts("8801", "", "3", "", false);
    parts[4] = Field("articleId", "8801");
    parts[5] = Field("relationFriend", "fr");
    parts.push_back(Field("_fmh.e._0.i", "1"));
    TReplayExchange edit =
        TbRedirect(PostParts("blog", "/article/edit_article.htm?aid=8801", parts),
                   TbBlog() + "/article/show_article.htm?aid=8801");
    edit.Headers = {{"Referer", TbBlog() + "/article/edit_article.htm?aid=8801"}};
    bench_.Expect(Join(SignedIn(), {Get("blog", "/article/edit_article.htm?aid=8801",
                                        "<input name='_tb_token_' type='hidden' value='tok2'>"),
                                    CheckLogin(), edit}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBAEditPostResultRec result;
    tb->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.Permalink), TbBlog() + "/u/5501/blog/blog_detail.htm?aid=8801");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, DeletesTellAPublishedPostFromADraftByItsAddress) {
    TReplayExchange published = TbRedirect(
        PostForm("blog", "/article/delete_article.htm", {{"_tb_token_", "tok1"}, {"aid", "8801"}}),
        TbBlog() + "/article/arti_list.htm");
    published.Headers = {{"Referer", TbBlog() + "/article/arti_list.htm"}};
    TReplayExchange draft = TbRedirect(PostForm("blog", "/article/delete_article.htm",
                                                {{"_tb_token_", "tok1"},
                                                 {"fromType", TbBlog() + "/article/drafts.htm"},
                                                 {"aid", "7002"}}),
                                       TbBlog() + "/article/drafts.htm");
    draft.Headers = {{"Referer", TbBlog() + "/article/drafts.htm"}};
    const TReplayExchange page = PostForm("blog", "/article/delete_article.htm",
                                          {{"_tb_token_", "tok1"}, {"aid", "8801"}}, "<p>失败</p>");
    bench_.Expect(Join(SignedIn(), {published, draft, page}));
    const struct {
        const char* id;
        std::string link;
        bool done;
    } rows[] = {{"8801", TbBlog() + "/u/5501/blog/blog_detail.htm?aid=8801", true},
                {"7002", TbBlog() + "/article/edit_article.htm?aid=7002", true},
                {"8801", TbBlog() + "/u/5501/blog/blog_detail.htm?aid=8801", false}};
    for (const auto& row : rows) {
        const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QString::fromUtf8(row.id);
        request.ExtraText = Q(row.link);
        EXPECT_EQ(tb->DeletePost(host_, request), row.done) << row.id;
        EXPECT_EQ(StatusOf(*tb).Success, row.done);
        if (!row.done) {
            EXPECT_EQ(StatusOf(*tb).ErrorCode, 98);
            EXPECT_EQ(Std(StatusOf(*tb).ErrorMessage), "<p>失败</p>");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

std::string TbListPage(const std::vector<std::pair<std::string, std::string>>& posts, int pages) {
    std::string page = "<div class=\"blog-main\">";
    for (const auto& [id, date] : posts)
        page += "<ul class=\"row-1\"><li><a href=\"" + TbBlog() +
                "/article/show_article.htm?aid=" + id + "\">\r\n\t\t\tpost " + id +
                "</a></li><li class=\"text-3\">" + date + "</li></ul>";
    page += "<div class=\"sns-pagination\">";
    for (int p = 1; p <= pages; ++p)
        page += "<a href=\"" + TbBlog() + "/article/arti_list.htm?page=" + std::to_string(p) +
                "\">" + std::to_string(p) + "</a>";
    return page + "</div></div>";
}

TEST_F(TaoBao, ListsReadTheArticlePagesThenTheDraftsUpToTheCountWanted) {
    const TReplayExchange first =
        Get("blog", "/article/arti_list.htm?page=1",
            TbListPage({{"11", "2026-03-02 08:15:30"}, {"12", "2026-03-01 08:15"}}, 2));
    const TReplayExchange second = Get("blog", "/article/arti_list.htm?page=2",
                                       TbListPage({{"13", "2026-02-01 10:00:00"}}, 2));
    const TReplayExchange drafts =
        Get("blog", "/article/drafts.htm",
            "<div class=\"blog-main\"><ul class=\"row-1\"><a href=\"" + TbBlog() +
                "/article/edit_article.htm?aid=71\">d1</a></ul><ul class=\"row-1\"><a href=\"" +
                TbBlog() + "/article/edit_article.htm?aid=72\">d2</a></ul></div>");
    bench_.Expect(Join(SignedIn(), {first, second, drafts}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBAGetRecentPostsInfoRec request;
    request.Count = 4;
    TVeyCBAGetRecentPostsResultRec result;
    tb->GetRecentPosts(host_, request, result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 4);
    EXPECT_EQ(Std(result.Posts[0].PostId), "11");
    EXPECT_EQ(Std(result.Posts[0].Title), "post 11");
    EXPECT_EQ(Std(result.Posts[0].Link), TbBlog() + "/u/5501/blog/blog_detail.htm?aid=11");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2026, 3, 2), QTime(8, 15, 30)));
    // Hours and minutes without seconds: the current time.
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[1].DateCreated),
              QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    EXPECT_EQ(Std(result.Posts[2].PostId), "13");
    EXPECT_EQ(Std(result.Posts[3].PostId), "71");
    EXPECT_EQ(result.Posts[3].PostStatus, 1);
    EXPECT_EQ(Std(result.Posts[3].Link), TbBlog() + "/article/edit_article.htm?aid=71");
    EXPECT_EQ(bench_.Verdict(), "");

    // A failed page keeps its status; the drafts are not read over it.
    bench_.Expect(Get("blog", "/article/arti_list.htm?page=1", "", 500));
    const IPtr<TVeyBlogTaoBaoClass> failed = NewTaoBao();
    TVeyCBAGetRecentPostsResultRec none;
    failed->GetRecentPosts(host_, request, none);
    EXPECT_FALSE(StatusOf(*failed).Success);
    EXPECT_EQ(bench_.Verdict(), "");

    // Two wanted: the first page is enough.
    bench_.Expect(first);
    const IPtr<TVeyBlogTaoBaoClass> cut = NewTaoBao();
    request.Count = 1;
    TVeyCBAGetRecentPostsResultRec one;
    cut->GetRecentPosts(host_, request, one);
    ASSERT_EQ(one.Posts.size(), 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, AnEditPageIsReadBackWithItsKeptValues) {
    const TReplayExchange page =
        Get("blog", "/article/edit_article.htm?aid=8801",
            "<input id=\"relationFriend\" type=\"hidden\" value=\"fr\">"
            "<input id=\"articleTitle\" value=\"茶 &amp; tea\">"
            "<span id=\"J_TypeSeletor\"><span group-id=\"31\">绿茶</span></span>"
            "<textarea id=\"blog_post\">&lt;p&gt;a &amp;amp; b&lt;/p&gt;</textarea>"
            "<select id=\"policy\"><option value=\"0\">公开</option>"
            "<option value=\"3\" selected>私密</option></select>"
            "<input id=\"accessPwd\" value=\"\"><input id=\"articleIsTop\" checked>");
    bench_.Expect(Join(SignedIn(), {page}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("8801");
    TVeyCBAGetPostResultRec result;
    tb->GetPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Title), "茶 & tea");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "31");
    EXPECT_EQ(Std(result.Post.FirstCategory), "绿茶");
    EXPECT_EQ(Std(result.Post.Content), "<p>a &amp; b</p>");
    EXPECT_EQ(result.Post.PostStatus, 2);
    EXPECT_EQ(Std(result.Post.ExtraText), "1=3\r\n2=fr\r\n3=1");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, CategoriesAreReadAndANameWithAnAmpersandMadeWhole) {
    const TReplayExchange list = Get(
        "blog", "/article/arti_list.htm",
        "<select onchange=\"go(articleTypeId)\"><option value=\"\">全部</option>"
        "<option value=\"31\">绿茶</option><option value=\"32\">红茶</option></select><div>x</div>"
        "<select><option value=\"99\">not a category</option></select>");
    TReplayExchange add;
    add.Role = "blog";
    add.Method = "POST";
    add.TargetPattern = "/json/addType\\.htm\\?_input_charset=utf-8&t=[0-9]+&_tb_token_=tok1";
    add.CheckForm = true;
    add.Form = {{"status", "1"}, {"groupName", "茶 & 点心"}};
    add.Headers = {{"x-requested-with", "XMLHttpRequest"}};
    add.Body = "{\"msg\":\"SUCCESS\",\"groupId\":\"40\"}";
    // NewCategory always signs in afresh.
    bench_.Expect(Join(SignedIn(), {list}, Join(SignIn(), {add})));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBAGetCategoriesResultRec result;
    tb->GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    ASSERT_EQ(result.Categories.size(), 2);
    EXPECT_EQ(Std(result.Categories[0].Name), "绿茶");
    EXPECT_EQ(Std(result.Categories[1].URL),
              TbBlog() + "/u/5501/blog/blog_list.htm?articleTypeId=32");
    const IPtr<TVeyBlogTaoBaoClass> adder = NewTaoBao();
    TVeyCBANewCategoryInfoRec category;
    category.Name = QStringLiteral("茶 & 点心");
    TVeyCBANewCategoryResultRec made;
    adder->NewCategory(host_, category, made);
    EXPECT_EQ(bench_.Verdict(), "");
    EXPECT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "40");
}

TEST_F(TaoBao, APictureGoesByTheEditorsUploadForm) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    TReplayExchange up =
        PostParts("blog", "/article/image_update.htm",
                  {{"imgFile", "p.png", "image/png", TinyPng(), true}, Field("ok", Gbk("确定"))},
                  "{\"imgUrl\":\"http://img.taobao.test/1.png\"}");
    up.Headers = {{"Referer", TbBlog() + "/article/editArticle.htm"}};
    bench_.Expect(Join(SignedIn(), {EditorPage(), up}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    tb->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*tb).Success) << Std(StatusOf(*tb).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://img.taobao.test/1.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TaoBao, ACancelWhileTheDeleteIsHeldKeepsTheAbortedStatus) {
    TReplayExchange held = PostForm("blog", "/article/delete_article.htm",
                                    {{"_tb_token_", "tok1"}, {"aid", "8801"}}, "<p>late</p>");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TVeyBlogTaoBaoClass> tb = NewTaoBao();
    const size_t until = bench_.Used() + 4;
    std::thread canceller([this, &tb, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        tb->Cancel();
    });
    TVeyCBADeletePostInfoRec request;
    request.PostId = QStringLiteral("8801");
    request.ExtraText = Q(TbBlog() + "/u/5501/blog/blog_detail.htm?aid=8801");
    EXPECT_FALSE(tb->DeletePost(host_, request));
    canceller.join();
    EXPECT_EQ(StatusOf(*tb).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), until);
}

}  // namespace taobao_test

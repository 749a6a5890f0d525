// HiMop against replays of its pages and forms accepted by redirects.

#include "KibHiMopClass.h"
#include "SiteGroupSupport.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QTemporaryDir>

namespace himop_test {

using namespace providers_test;
using namespace site_group_test;

std::string HmBlog() {
    return Host(VeyProviderRole::HiMopBlog);
}
std::string HmHi() {
    return Host(VeyProviderRole::HiMopHi);
}

TReplayExchange HmRedirect(TReplayExchange e, const std::string& location) {
    e.Status = 302;
    e.Location = location;
    return e;
}

// A post whose body the case reads from the transcript.
TReplayExchange HmAnyPost(const std::string& role, const std::string& target,
                          const std::string& answer = std::string()) {
    TReplayExchange e = PostForm(role, target, {}, answer);
    e.CheckForm = false;
    return e;
}

std::string HmSysHome() {
    return "<a href=\"" + HmBlog() + "/NewEntry.do\">写日志</a><a href=\"" + HmHi() +
           "/profile.do?id=u88\">me</a>";
}

class HiMop : public ::testing::Test {
protected:
    TScript SignIn(const std::string& landing = HmSysHome()) {
        TReplayExchange login = HmRedirect(PostForm("login", "/Login.do",
                                                    {{"nickname", "jane"},
                                                     {"password", Std(password_)},
                                                     {"autoLogin", "true"},
                                                     {"origURL", HmHi() + "/SysHome.do"},
                                                     {"loginregFrom", "index"},
                                                     {"ss", "s5"}}),
                                           HmHi() + "/SysHome.do");
        return {Get("login", "/Login.do", "<input name=\"ss\"  value=\"s5\">"), login,
                Get("hi", "/SysHome.do", landing), Get("home", "/Home.do", "")};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibHiMopClass> NewHiMop() { return MakeInterfaced<TKibHiMopClass>(); }
    static TVeyCBANewPostInfoRec Article(const QString& tags, uint8_t state = 0) {
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("u88");
        request.PostStatus = state;
        request.Post.Title = QStringLiteral("茶 & tea");
        request.Post.Content = QStringLiteral("<p>x</p>");
        request.Post.Keywords = tags;
        return request;
    }
    static TReplayExchange EditorPage() {
        return Get("blog", "/NewEntry.do", "<input id=\"tsc\" value=\"t9\">");
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"hi", HmHi()},
                        {"login", Host(VeyProviderRole::HiMopLogin)},
                        {"home", Host(VeyProviderRole::HiMopHome)},
                        {"blog", HmBlog()},
                        {"upload", Host(VeyProviderRole::HiMopUpload)}}};
    TFixedEnvironment clock_;
    TRecordedSleeper sleeper_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(HmBlog() + "/GetBlog.do?id=u88");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(HiMop, SignInLearnsTheBlogFromTheLandingPageAndAKeptLoginReadsItAgain) {
    bench_.Expect(SignIn());
    const IPtr<TKibHiMopClass> hm = NewHiMop();
    TVeyCBAGetUsersBlogsResultRec result;
    hm->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*hm).Success) << Std(StatusOf(*hm).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "u88");
    EXPECT_EQ(Std(result.Blogs[0].URL), HmBlog() + "/GetBlog.do?id=u88");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "日志");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 8);
    EXPECT_EQ(bench_.Verdict(), "");

    bench_.Expect(Get("hi", "/SysHome.do", HmSysHome()));
    const IPtr<TKibHiMopClass> again = NewHiMop();
    TVeyCBAGetUsersBlogsResultRec kept;
    again->GetUsersBlogs(host_, kept);
    ASSERT_EQ(kept.Blogs.size(), 1);
    EXPECT_EQ(bench_.Verdict(), "");

    password_ = FreshPassword();
    host_.Password = password_;
    bench_.Expect(SignIn("<p>请登录</p>"));
    const IPtr<TKibHiMopClass> refused = NewHiMop();
    EXPECT_FALSE(refused->Login(host_));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), HmHi() + "/SysHome.do");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(HiMop, APostGoesToItsChannelAfterAWaitAndTakesItsIdFromTheRedirect) {
    bench_.Expect(Join(
        SignedIn(),
        {EditorPage(),
         HmRedirect(HmAnyPost("blog", "/NewEntry.do"), HmBlog() + "/GetEntry.do?id=55&from=new"),
         EditorPage(),
         HmRedirect(HmAnyPost("blog", "/NewEntry.do"), HmBlog() + "/GetEntry.do?id=56")}));
    const IPtr<TKibHiMopClass> hm = NewHiMop();
    TVeyCBANewPostResultRec result;
    hm->NewPost(host_, Article(QStringLiteral("茶,贴图区,汽车烩")), result);
    ASSERT_TRUE(StatusOf(*hm).Success) << Std(StatusOf(*hm).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "55");
    EXPECT_EQ(Std(result.Permalink), HmBlog() + "/blog/u88/55.html");
    EXPECT_EQ(sleeper_.Waits(), std::vector<int32_t>{1000});
    const IPtr<TKibHiMopClass> plain = NewHiMop();
    TVeyCBANewPostResultRec other;
    plain->NewPost(host_, Article(QStringLiteral("茶")), other);
    EXPECT_EQ(Std(other.PostId), "56");
    EXPECT_EQ(bench_.Verdict(), "");

    const std::vector<TReplayRequest> sent = bench_.Requests();
    const std::string votes =
        "&voteTitle=&votingOptions=&votingOptions=&votingOptions=&"
        "votingOptions=&votingOptions=&votingOptions=&votingOptions=&"
        "votingOptions=&votingOptions=&votingOptions=";
    const std::string head =
        "title=%e8%8c%b6+%26+tea&body=%3cp%3ex%3c%2fp%3e&categoryId=0&blog_pic_id=&pic_path=&"
        "activity=&id=&tsc=t9&blogControl=99&passWord=&voteFlag=0&platformFlag=0&sendPlatform=";
    EXPECT_EQ(sent.at(sent.size() - 3).Body, head + "&ptop=6" + votes + "&relative_optype=");
    EXPECT_EQ(sent.back().Body, head + votes + "&relative_optype=");
}

TEST_F(HiMop, ADraftIsFoundByItsEscapedNameAfterTwoWaitsAndRefusalsSayTheSitesSentence) {
    const std::string drafts =
        "<table><tr><td><input name=\"delDraft\" value=\"71\"></td><td class=\"edit-time\">"
        "2026-03-02 08:15</td><td><script>document.getElementById(\"blog_draft_71\").innerHTML="
        "XiaoNeiBlog.getFixedBlogName(\"other\");</script></td></tr><tr><td><input "
        "name=\"delDraft\" value=\"72\"></td><td class=\"edit-time\">2026-03-02 08:16</td><td>"
        "<script>document.getElementById(\"blog_draft_72\").innerHTML=XiaoNeiBlog."
        "getFixedBlogName(\"茶&nbsp;&amp;amp;&nbsp;tea\");</script></td></tr></table>";
    bench_.Expect(Join(
        SignedIn(),
        {EditorPage(), HmRedirect(HmAnyPost("blog", "/NewDraft.do"), HmBlog() + "/MyBlogDraft.do"),
         Get("blog", "/MyBlogDraft.do", drafts)}));
    const IPtr<TKibHiMopClass> hm = NewHiMop();
    TVeyCBANewPostResultRec result;
    hm->NewPost(host_, Article(QString(), 1), result);
    ASSERT_TRUE(StatusOf(*hm).Success) << Std(StatusOf(*hm).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "72");
    EXPECT_EQ(Std(result.Permalink), HmBlog() + "/EditDraft.do?id=72");
    EXPECT_EQ(sleeper_.Waits(), (std::vector<int32_t>{1000, 1000}));
    EXPECT_EQ(bench_.Verdict(), "");

    const struct {
        const char* answer;
        const char* message;
    } refusals[] = {{"<p>对不起，你短时间内发表了太多的相同内容,请歇一会再试 。</p>",
                     "对不起，你短时间内发表了太多的相同内容,请歇一会再试 。"},
                    {"<p>日志保存失败,请重试</p>", "日志保存失败,请重试"},
                    {"<p>文章内容包含不合适内容，请检查</p>",
                     "对不起，您的文章发表失败。文章内容包含不合适内容，请检查。"},
                    {"<p>别的</p>", "<p>别的</p>"}};
    for (const auto& row : refusals) {
        bench_.Expect({EditorPage(), HmAnyPost("blog", "/NewEntry.do", row.answer)});
        const IPtr<TKibHiMopClass> refused = NewHiMop();
        TVeyCBANewPostResultRec none;
        refused->NewPost(host_, Article(QString()), none);
        EXPECT_EQ(StatusOf(*refused).ErrorCode, 98) << row.message;
        EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), row.message);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(HiMop, ACancelDuringTheWaitEndsTheDraftLookupAborted) {
    TKibHiMopClass* running = nullptr;
    TRecordedSleeper cancelling([&running](int32_t) {
        running->Cancel();
        return false;
    });
    bench_.Expect(Join(SignedIn(), {EditorPage(), HmRedirect(HmAnyPost("blog", "/NewDraft.do"),
                                                             HmBlog() + "/MyBlogDraft.do")}));
    const IPtr<TKibHiMopClass> hm = NewHiMop();
    running = hm.get();
    TVeyCBANewPostResultRec result;
    hm->NewPost(host_, Article(QString(), 1), result);
    EXPECT_EQ(StatusOf(*hm).ErrorCode, 4);
    EXPECT_TRUE(result.PostId.isEmpty());
    EXPECT_EQ(cancelling.Waits(), std::vector<int32_t>{1000});
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(HiMop, CategoriesStopAtIdZeroAndListsStopAtAPageThatAddsNothing) {
    const std::string manage = "<a href=\"" + HmBlog() +
                               "/MyBlog.do?categoryId=3\">绿茶</a><a href=\"" + HmBlog() +
                               "/MyBlog.do?categoryId=4\">红茶</a><a href=\"" + HmBlog() +
                               "/MyBlog.do?categoryId=0\">全部</a><a href=\"" + HmBlog() +
                               "/MyBlog.do?categoryId=5\">late</a>";
    const auto listPage = [](const std::vector<std::string>& ids) {
        std::string page = "<div class=\"pages_list_test\">共有 9 篇日志</div>";
        for (const std::string& id : ids)
            page += "<input name=\"link\" value=\"" + HmBlog() + "/GetEntry.do?id=" + id +
                    "&x=1\"><span class=\"timestamp\">2026-03-02 08:15</span>";
        return page;
    };
    bench_.Expect(
        Join(SignedIn(), {Get("blog", "/blogmanagehome.do", manage),
                          Get("blog", "/MyBlog.do?curpage=0", listPage({"1", "2"})),
                          Get("blog", "/MyBlog.do?curpage=1", listPage({"3"})),
                          Get("blog", "/MyBlog.do?curpage=2", listPage({})),
                          Get("blog", "/MyBlogDraft.do",
                              "<input name=\"delDraft\" value=\"71\"><input name=\"delDraft\" "
                              "value=\"\">")}));
    const IPtr<TKibHiMopClass> hm = NewHiMop();
    TVeyCBAGetCategoriesResultRec categories;
    hm->GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, categories);
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(Std(categories.Categories[1].Name), "红茶");
    EXPECT_EQ(Std(categories.Categories[1].URL), HmBlog() + "/MyBlog.do?categoryId=4");

    const IPtr<TKibHiMopClass> lister = NewHiMop();
    TVeyCBAGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("u88");
    request.Count = 10;
    TVeyCBAGetRecentPostsResultRec result;
    lister->GetRecentPosts(host_, request, result);
    ASSERT_TRUE(StatusOf(*lister).Success) << Std(StatusOf(*lister).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 4);
    EXPECT_EQ(Std(result.Posts[0].Link), HmBlog() + "/blog/u88/1.html");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2026, 3, 2), QTime(8, 15)));
    EXPECT_EQ(Std(result.Posts[3].PostId), "71");
    EXPECT_EQ(result.Posts[3].PostStatus, 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(HiMop, APrivatePostIsReadBackAndEditsAndDeletesAreJudgedByTheirRedirects) {
    const std::string edit =
        "<input name=\"title\" value=\"茶 &amp; tea\"><textarea name=\"body\">&lt;p&gt;a &amp;amp;"
        " b&lt;/p&gt;</textarea><select name=\"categoryId\"><option value=\"0\" selected>无"
        "</option></select><select name=\"blogControl\"><option value=\"99\">公开</option>"
        "<option value=\"-1\" selected>私密</option></select><input id=\"tsc\" value=\"t9\">";
    const std::string link = HmBlog() + "/blog/u88/55.html";
    bench_.Expect(
        Join(SignedIn(),
             {Get("blog", "/EditEntry.do?id=55", edit), Get("blog", "/EditEntry.do?id=55", edit),
              HmRedirect(PostForm("blog", "/EditEntry.do?id=55",
                                  {{"title", "茶 & tea"},
                                   {"body", "<p>x</p>"},
                                   {"categoryId", "0"},
                                   {"blog_pic_id", ""},
                                   {"pic_path", ""},
                                   {"tsc", "t9"},
                                   {"blogControl", "-1"},
                                   {"relative_optype", ""},
                                   {"id", "55"}}),
                         HmBlog() + "/GetBlog.do?id=u88"),
              Get("blog", "/DelEntry.do?id=55", "ok"),
              PostForm("blog", "/DelDraft.do", {{"delDraft", "71"}}, "<p>删除失败</p>"),
              HmRedirect(PostForm("blog", "/DelDraft.do", {{"delDraft", "71"}}),
                         HmBlog() + "/MyBlogDraft.do")}));
    const IPtr<TKibHiMopClass> hm = NewHiMop();
    TVeyCBAGetPostInfoRec get;
    get.BlogId = QStringLiteral("u88");
    get.PostId = QStringLiteral("55");
    get.Permalink = Q(link);
    TVeyCBAGetPostResultRec read;
    hm->GetPost(host_, get, read);
    ASSERT_TRUE(StatusOf(*hm).Success) << Std(StatusOf(*hm).ErrorMessage);
    EXPECT_EQ(Std(read.Post.Title), "茶 & tea");
    EXPECT_EQ(Std(read.Post.Content), "<p>a &amp; b</p>");
    EXPECT_TRUE(read.Post.FirstCategoryId.isEmpty());
    EXPECT_TRUE(read.Post.FirstCategory.isEmpty());
    EXPECT_EQ(read.Post.PostStatus, 2);
    EXPECT_EQ(Std(read.Post.ExtraText), "1=-1");

    TVeyCBAEditPostInfoRec request;
    request.BlogId = QStringLiteral("u88");
    request.PostId = QStringLiteral("55");
    request.Post = Article(QString()).Post;
    request.Post.Link = Q(link);
    request.PostStatus = 1;
    const IPtr<TKibHiMopClass> editor = NewHiMop();
    TVeyCBAEditPostResultRec result;
    editor->EditPost(host_, request, result);
    EXPECT_EQ(StatusOf(*editor).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*editor).ErrorMessage), "猫扑Hi不支持编辑文章为草稿");
    request.PostStatus = 2;
    editor->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.Permalink), link);

    TVeyCBADeletePostInfoRec published;
    published.BlogId = QStringLiteral("u88");
    published.PostId = QStringLiteral("55");
    published.ExtraText = Q(link);
    EXPECT_TRUE(NewHiMop()->DeletePost(host_, published));
    TVeyCBADeletePostInfoRec draft;
    draft.BlogId = QStringLiteral("u88");
    draft.PostId = QStringLiteral("71");
    draft.ExtraText = Q(HmBlog() + "/EditDraft.do?id=71");
    const IPtr<TKibHiMopClass> refused = NewHiMop();
    EXPECT_FALSE(refused->DeletePost(host_, draft));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "<p>删除失败</p>");
    EXPECT_TRUE(NewHiMop()->DeletePost(host_, draft));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(HiMop, APictureAndACategoryAreTakenFromTheRedirects) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const TReplayExchange up =
        HmRedirect(PostParts("upload", "/uploadblog.do",
                             {Field("blog_pic_id", ""),
                              Field("pic_path", ""),
                              Field("tsc", ""),
                              {"theFile", "p.png", "image/png", TinyPng(), true}}),
                   HmBlog() + "/NewEntry.do?url=http%3A%2F%2Fimg.mop.test%2F1.png&w=1");
    const TReplayExchange category =
        HmRedirect(PostForm("blog", "/newblogcategory.do", {{"name", "茶 & 点心"}}),
                   HmBlog() + "/blogmanagehome.do");
    // A kept login serves the new category too.
    bench_.Expect(Join(SignedIn(), {EditorPage(), up, category,
                                    Get("blog", "/blogmanagehome.do",
                                        "<a href=\"" + HmBlog() +
                                            "/MyBlog.do?categoryId=9\">茶 &amp; 点心</a>")}));
    const IPtr<TKibHiMopClass> hm = NewHiMop();
    TVeyCBANewMediaObjectInfoRec media;
    media.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec picture;
    hm->NewMediaObject(host_, media, picture);
    ASSERT_TRUE(StatusOf(*hm).Success) << Std(StatusOf(*hm).ErrorMessage);
    EXPECT_EQ(Std(picture.URL), "http://img.mop.test/1.png");

    const IPtr<TKibHiMopClass> adder = NewHiMop();
    TVeyCBANewCategoryInfoRec request;
    request.Name = QStringLiteral("茶 & 点心");
    TVeyCBANewCategoryResultRec made;
    adder->NewCategory(host_, request, made);
    EXPECT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "9");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(HiMopChannels, TheFirstChannelOfTheTableNamedInTheTagsIsTakenOut) {
    QString tags = QStringLiteral("茶,汽车烩,贴图区");
    const auto channel = TKibHiMopClass::FindChannel(tags);
    EXPECT_EQ(Std(channel.first), "6");
    EXPECT_EQ(Std(tags), "茶,汽车烩,");
    QString none = QStringLiteral("茶");
    EXPECT_TRUE(TKibHiMopClass::FindChannel(none).first.isEmpty());
}

}  // namespace himop_test

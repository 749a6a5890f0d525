// SouFun against replays of its pages and forms, Chinese text as "%uXXXX".

#include "KibSouFunClass.h"
#include "SiteGroupSupport.h"
#include "VeyTaoBaoBokeeHiMopSouFunHosts.h"

#include <QTemporaryDir>

namespace soufun_test {

using namespace providers_test;
using namespace site_group_test;

std::string SfBlog() {
    return Host(VeyProviderRole::SouFunBlog);
}

// A body sent as the page writes it, not form-decoded.
TReplayExchange SfPost(const std::string& target, const std::string& answer) {
    TReplayExchange e;
    e.Role = "blog";
    e.Method = "POST";
    e.Target = target;
    e.Body = answer;
    e.Charset = "GBK";
    return e;
}

TReplayExchange SfPage(const std::string& target, const std::string& page) {
    TReplayExchange e = Get("blog", target, page);
    e.Charset = "GBK";
    return e;
}

class SouFun : public ::testing::Test {
protected:
    TScript SignIn(const std::string& check = "<a href=\"/blog_77.htm\">jane</a>") {
        TReplayExchange login = PostForm("blog", "/blogweb/regist/regist_login.aspx",
                                         {{"username", "jane"},
                                          {"password", Std(password_)},
                                          {"IscheckCode", "1"},
                                          {"action", "iframelogin"}},
                                         "<script>ok</script>");
        login.Headers = {{"Referer", SfBlog() + "/blogdefault/userlogin_20090320.aspx"}};
        return {login, SfPage("/blogdefault/userlogin_20090320.aspx", check)};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    static TReplayExchange Code() {
        TReplayExchange e =
            Picture("blog", "/blogweb/getcodes.aspx?userid=77&code=4999", TinyPng(), "image/png");
        return e;
    }
    static TVeyCBANewPostInfoRec Article(uint8_t state = 0) {
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("77");
        request.PostStatus = state;
        request.Post.Title = QStringLiteral("茶 & tea");
        request.Post.Content = QStringLiteral("<p>绿</p>");
        request.Post.Keywords = QStringLiteral("茶,b");
        return request;
    }
    IPtr<TKibSouFunClass> NewSouFun() {
        IPtr<TKibSouFunClass> sf = MakeInterfaced<TKibSouFunClass>();
        Answering(*sf, captcha_);
        return sf;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"blog", SfBlog()}, {"upload", Host(VeyProviderRole::SouFunUpload)}}};
    TFixedEnvironment clock_;
    TScriptedCaptcha captcha_{{{1, "k7"}, {1, "k8"}}};
    QString password_ = QStringLiteral("p&ss w") + FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(SfBlog() + "/blog_77.htm");
        return host;
    }();
    bool fresh_ = true;
};

TEST(SouFunText, ChineseTravelsAsPercentUAndTheRestFormEncoded) {
    const std::pair<const char*, const char*> rows[] = {
        {"茶", "%u8336"}, {"a&b c", "a%26b+c"}, {"100%u", "100%u"}, {"ÿ茶", "%u00FF%u8336"},
        {"tea!", "tea!"}, {"  ", "++"},           {"Ωz", "%u03A9z"}};
    for (const auto& [text, encoded] : rows)
        EXPECT_EQ(Std(TKibSouFunClass::EncodeFormValue(QString::fromUtf8(text))), encoded) << text;
    EXPECT_EQ(Std(TKibSouFunClass::EscapeUnicode(QStringLiteral("a茶%"))), "a%u8336%");
}

TEST_F(SouFun, SignInFindsTheBlogIsKeptAndARefusalShowsThePage) {
    bench_.Expect(Join(
        SignIn(), {SfPage("/blog_77.htm", "<div class=\"username floatLeft\">简的家：</div>")}));
    const IPtr<TKibSouFunClass> sf = NewSouFun();
    TVeyCBAGetUsersBlogsResultRec result;
    sf->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*sf).Success) << Std(StatusOf(*sf).ErrorMessage);
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "77");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的家");
    EXPECT_EQ(Std(result.Blogs[0].URL), SfBlog() + "/blog_77.htm");
    EXPECT_EQ(Std(result.Text2), Host(VeyProviderRole::SouFunIcon) + "/favicon.ico");
    EXPECT_EQ(bench_.Verdict(), "");

    const size_t used = bench_.Used();
    EXPECT_TRUE(NewSouFun()->Login(host_));
    EXPECT_EQ(bench_.Used(), used);

    password_ = FreshPassword();
    host_.Password = password_;
    bench_.Expect(SignIn("<p>请登录</p>"));
    const IPtr<TKibSouFunClass> refused = NewSouFun();
    EXPECT_FALSE(refused->Login(host_));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "<p>请登录</p>");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(SouFun, ANewPostAsksAgainAfterAWrongCodeAndIsFoundByItsTitle) {
    const std::string saved = "/blogweb/post/frm_save.aspx?userid=77&0.5";
    const std::string list =
        "<table><tr><td><input name=\"cbid\"></td><td><a "
        "href=\"x.aspx?id=31\">other</a></td></tr><tr><td><input "
        "name=\"cbid\"></td><td><a href=\"x.aspx?id=32\">茶 &amp; tea</a>"
        "</td><td class=\"bs_td_date\">2026-3-2 8:15:30</td></tr></table>";
    bench_.Expect(Join(SignedIn(), {Code(), SfPost(saved, "<p>验证码错误！</p>"), Code(),
                                    SfPost(saved, "<p>您的文章已经成功发表！</p>"),
                                    SfPage("/blogweb/blog_manage/article_mgr.aspx", list)}));
    const IPtr<TKibSouFunClass> sf = NewSouFun();
    TVeyCBANewPostResultRec result;
    sf->NewPost(host_, Article(), result);
    ASSERT_TRUE(StatusOf(*sf).Success) << Std(StatusOf(*sf).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "32");
    EXPECT_EQ(Std(result.Permalink), SfBlog() + "/77/32/articledetail.htm");
    EXPECT_EQ(bench_.Verdict(), "");
    const std::vector<TReplayRequest> sent = bench_.Requests();
    const std::string body = sent.at(sent.size() - 2).Body;
    EXPECT_EQ(body,
              "topic=%u8336+%26+tea&0.5&content=%3cp%3e%u7EFF%3c%2fp%3e&videoids=&summary=&"
              "showarticleflag=1&allowcommentflag=1&allowpublicity=1&tag=%u8336%20b&classid=0&"
              "vcode=k8");
}

TEST_F(SouFun, ADraftIsFoundByItsEscapedTitleAndAnUnlistedPostHasNoId) {
    const std::string saved = "/blogweb/post/frm_save.aspx?userid=77&0.5";
    const std::string drafts =
        "<input name=\"cbid\"><a href=\"x.aspx?id=40\">茶 &amp; tea</a>"
        "<input name=\"cbid\"><a href=\"x.aspx?id=41\">茶 &amp;amp; tea</a>";
    bench_.Expect(
        Join(SignedIn(), {Code(), SfPost(saved, "<p>您的文章已经保存到草稿箱！</p>"),
                          SfPage("/blogweb/blog_manage/article_mgr.aspx?showtype=preview", drafts),
                          Code(), SfPost(saved, "<p>您的文章已经成功发表！</p>"),
                          SfPage("/blogweb/blog_manage/article_mgr.aspx", "<p>nothing</p>"), Code(),
                          SfPost(saved, "<Result>标题不能为空</Result>")}));
    const IPtr<TKibSouFunClass> sf = NewSouFun();
    TVeyCBANewPostResultRec draft;
    sf->NewPost(host_, Article(1), draft);
    ASSERT_TRUE(StatusOf(*sf).Success) << Std(StatusOf(*sf).ErrorMessage);
    EXPECT_EQ(Std(draft.PostId), "41");
    EXPECT_EQ(Std(draft.Permalink), SfBlog() + "/blogweb/post/frm_update.aspx?id=41");

    TScriptedCaptcha more{{{1, "k1"}, {1, "k2"}}};
    const IPtr<TKibSouFunClass> unlisted = MakeInterfaced<TKibSouFunClass>();
    Answering(*unlisted, more);
    TVeyCBANewPostResultRec none;
    unlisted->NewPost(host_, Article(), none);
    EXPECT_TRUE(StatusOf(*unlisted).Success);
    EXPECT_TRUE(none.PostId.isEmpty());
    const IPtr<TKibSouFunClass> refused = MakeInterfaced<TKibSouFunClass>();
    Answering(*refused, more);
    refused->NewPost(host_, Article(), none);
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "标题不能为空");
    EXPECT_EQ(bench_.Verdict(), "");

    // The code window closed: aborted, nothing sent.
    bench_.Expect(Code());
    TScriptedCaptcha refuse{{{0, ""}}};
    const IPtr<TKibSouFunClass> aborted = MakeInterfaced<TKibSouFunClass>();
    Answering(*aborted, refuse);
    aborted->NewPost(host_, Article(), none);
    EXPECT_EQ(StatusOf(*aborted).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(SouFun, PicturesOverTheLimitOrNotJpegOrGifAreRefusedBeforeAnyRequest) {
    QTemporaryDir dir;
    const QString big = WriteFile(dir.filePath(QStringLiteral("big.jpg")),
                                  std::string(TKibSouFunClass::PictureLimit, 'x'));
    const QString fits = WriteFile(dir.filePath(QStringLiteral("fits.jpg")),
                                   std::string(TKibSouFunClass::PictureLimit - 1, 'x'));
    TVeyCBANewMediaObjectInfoRec request;
    TVeyCBANewMediaObjectResultRec result;
    request.Media = {QStringLiteral("big.jpg"), QStringLiteral("image/jpeg"), big};
    const IPtr<TKibSouFunClass> sf = NewSouFun();
    sf->NewMediaObject(host_, request, result);
    EXPECT_EQ(StatusOf(*sf).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*sf).ErrorMessage), "图片文件大小超过800KB");
    request.Media = {QStringLiteral("fits.png"), QStringLiteral("image/png"), fits};
    sf->NewMediaObject(host_, request, result);
    EXPECT_EQ(StatusOf(*sf).ErrorCode, 145);
    EXPECT_EQ(bench_.Requests().size(), 0u);

    TReplayExchange up = PostParts(
        "upload", "/upload/album?channel=%E7%9B%B8%E5%86%8C&city=%E5%8C%97%E4%BA%AC&seal=no",
        {Field("Filename", "fits.jpg"),
         Field("fileext", "*.jpg;*.jpeg;*.gif"),
         Field("folder", "/Album/"),
         {"Filedata", "fits.jpg", "application/octet-stream",
          std::string(TKibSouFunClass::PictureLimit - 1, 'x'), true},
         Field("Upload", "Submit Query")},
        "{url:'http://img.soufun.test/1.jpg'}");
    up.Headers = {{"User-Agent", "Shockwave Flash"}};
    bench_.Expect(Join(SignedIn(), {up}));
    request.Media = {QStringLiteral("fits.jpg"), QStringLiteral("image/jpeg"), fits};
    const IPtr<TKibSouFunClass> uploader = NewSouFun();
    uploader->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*uploader).Success) << Std(StatusOf(*uploader).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://img.soufun.test/1.jpg");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(SouFun, AnEditPageIsReadBackAndTheEditSendsItsValues) {
    const std::string page =
        "<input name=\"topic\" value=\"茶 &amp; tea\"><select name=\"classid\"><option "
        "value=\"5\">一</option><option value=\"6\" selected=\"selected\">二</option><option "
        "value=\"7\">三</option></select><input name=\"tag\" value=\"a b\">"
        "<div id=\"showcontent\">дщpяпx</div><textarea name=\"summary\">短</textarea>"
        "<input type=\"radio\" name=\"allowcommentflag\" value=\"1\"><input type=\"radio\" "
        "name=\"allowcommentflag\" value=\"0\" checked><input type=\"checkbox\" "
        "name=\"allowpublicity\">";
    const std::string update = "/blogweb/post/frm_updatesave.aspx?userid=77&0.5";
    bench_.Expect(Join(SignedIn(), {SfPage("/blogweb/post/frm_update.aspx?id=32", page),
                                    SfPost(update, "<p>已成功修改！</p>"),
                                    SfPost(update, "<Result>不行</Result>")}));
    const IPtr<TKibSouFunClass> sf = NewSouFun();
    TVeyCBAGetPostInfoRec get;
    get.PostId = QStringLiteral("32");
    TVeyCBAGetPostResultRec read;
    sf->GetPost(host_, get, read);
    ASSERT_TRUE(StatusOf(*sf).Success) << Std(StatusOf(*sf).ErrorMessage);
    EXPECT_EQ(Std(read.Post.Title), "茶 & tea");
    EXPECT_EQ(Std(read.Post.FirstCategoryId), "6");
    EXPECT_EQ(Std(read.Post.FirstCategory), "二");
    EXPECT_EQ(Std(read.Post.Keywords), "a,b");
    EXPECT_EQ(Std(read.Post.Content), "<p>x");
    EXPECT_EQ(Std(read.Post.Excerpt), "短");
    EXPECT_EQ(read.Post.AllowComments, 2);
    EXPECT_EQ(read.Post.PostStatus, 2);  // the publicity box is not ticked
    EXPECT_EQ(Std(read.Post.ExtraText), "1=0");

    TVeyCBAEditPostInfoRec request;
    request.BlogId = QStringLiteral("77");
    request.PostId = QStringLiteral("32");
    request.Post = Article().Post;
    request.Post.ExtraText = read.Post.ExtraText;
    TVeyCBAEditPostResultRec result;
    const IPtr<TKibSouFunClass> editor = NewSouFun();
    editor->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.Permalink), SfBlog() + "/77/32/articledetail.htm");
    const std::vector<TReplayRequest> sent = bench_.Requests();
    EXPECT_EQ(sent.back().Body,
              "topic=%u8336+%26+tea&0.5&content=%3cp%3e%u7EFF%3c%2fp%3e&videoids=&summary=&"
              "showarticleflag=1&allowcommentflag=0&allowpublicity=1&tag=%u8336%20b&classid=0&"
              "id=32");
    const IPtr<TKibSouFunClass> refused = NewSouFun();
    refused->EditPost(host_, request, result);
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "不行");
    EXPECT_EQ(bench_.Verdict(), "");
}

std::string SfListPage(int from, int count, int pages) {
    std::string page = "<table>";
    for (int i = from; i < from + count; ++i)
        page += "<tr><td><input name=\"cbid\"></td><td><a href=\"v.aspx?id=" + std::to_string(i) +
                "\">p" + std::to_string(i) + "</a></td></tr>";
    page += "</table><div class=\"pagingcontent\">";
    for (int p = 1; p <= pages; ++p)
        page +=
            "<a href=\"m.aspx?x=1&page=" + std::to_string(p) + "\">" + std::to_string(p) + "</a>";
    return page + "</div>";
}

TEST_F(SouFun, ListsReadThePagesThenTheDraftsAndCategoriesAreReadAddedAndPostsDeleted) {
    const std::string list =
        "/blogweb/blog_manage/article_mgr.aspx?userid=77&classid=&showtype=0&page=";
    const TReplayExchange add =
        SfPost("/blogweb/blog_manage/articleclass.aspx",
               "<P id='showbox_9'>绿茶</P><a href=\"#\" onclick=\"edit('editbox_9')\">[编辑]</a>");
    bench_.Expect(
        Join(SignedIn(),
             {SfPage(list + "1", SfListPage(1, 2, 2)), SfPage(list + "2", SfListPage(3, 1, 2)),
              SfPage("/blogweb/blog_manage/article_mgr.aspx?showtype=preview",
                     "<input name=\"cbid\"><a href=\"d.aspx?id=90\">d</a>"),
              SfPage("/blogweb/blog_manage/articleclass.aspx",
                     "<p id=\"showbox_8\">红茶</p><p id=\"other\">x</p>")},
             Join(SignIn(), {add},
                  {SfPage("/77/32/articledetail.htm",
                          "<a href=\"javascript:delarticledetailbyid('"
                          "d32')\">删除</a>"),
                   SfPost("/blogweb/blog_manage/Comment_Manage.aspx",
                          "<script>parent.window.location.reload();</script>")})));
    const IPtr<TKibSouFunClass> sf = NewSouFun();
    TVeyCBAGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("77");
    request.Count = 4;
    TVeyCBAGetRecentPostsResultRec result;
    sf->GetRecentPosts(host_, request, result);
    ASSERT_TRUE(StatusOf(*sf).Success) << Std(StatusOf(*sf).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 4);
    EXPECT_EQ(Std(result.Posts[2].PostId), "3");
    EXPECT_EQ(Std(result.Posts[3].Link), SfBlog() + "/blogweb/post/frm_update.aspx?id=90");
    EXPECT_EQ(result.Posts[3].PostStatus, 1);

    const IPtr<TKibSouFunClass> reader = NewSouFun();
    TVeyCBAGetCategoriesResultRec categories;
    reader->GetCategories(host_, TVeyCBAGetCategoriesInfoRec{QStringLiteral("77"), {}}, categories);
    ASSERT_EQ(categories.Categories.size(), 1);
    EXPECT_EQ(Std(categories.Categories[0].Name), "红茶");
    EXPECT_EQ(Std(categories.Categories[0].URL), SfBlog() + "/77/8/articlelist.htm");
    const IPtr<TKibSouFunClass> adder = NewSouFun();
    TVeyCBANewCategoryInfoRec category;
    category.BlogId = QStringLiteral("77");
    category.Name = QStringLiteral("绿茶");
    TVeyCBANewCategoryResultRec made;
    adder->NewCategory(host_, category, made);
    EXPECT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "9");

    TVeyCBADeletePostInfoRec gone;
    gone.BlogId = QStringLiteral("77");
    gone.PostId = QStringLiteral("32");
    EXPECT_TRUE(NewSouFun()->DeletePost(host_, gone));
    const std::vector<TReplayRequest> sent = bench_.Requests();
    EXPECT_EQ(sent.back().Body, "id=d32&userid=77&articleid=32&controlType=delarticle&ontopnum=-1");
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace soufun_test

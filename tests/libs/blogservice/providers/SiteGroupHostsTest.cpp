// The HeXun, IFeng, TianYa and CNFOL hosts reach their providers: by the
// front's registry, and from the built-in tables through the mapper.

#include "GistrelTables.h"
#include "SiteGroupSupport.h"
#include "VeyBlogApiMapper.h"
#include "VeyCustomBlogAPI.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"
#include "VeySiteProviders.h"

#include <QTemporaryDir>

namespace site_group_hosts_test {

using namespace providers_test;
using namespace site_group_test;

TVeyHostRec GroupHost(int32_t hostId) {
    TGistrel tables;
    TVeySupportedHostInfoArray hosts;
    QString error;
    TVeyHostRec host;
    if (!tables.GetHostById(hostId, hosts, error) || hosts.isEmpty())
        return host;
    host.HostId = hostId;
    host.HostKind = hosts.first().HostKind;
    TVeyResRuleArray rules;
    if (tables.GetHostRules(host.HostKind, rules, error))
        for (const TVeyResRuleRec& rule : rules)
            host.SetRule(rule.Operation, rule.Code);
    return host;
}

TEST(SiteGroupHosts, EachHostHasItsProviderAndSendsEveryOperationToTheSiteConversions) {
    RegisterSiteProviders();
    const struct {
        int32_t host;
        uint8_t id;
    } providers[] = {{3015, 7}, {3018, 9}, {3007, 8}, {8001, 14}};
    const struct {
        int op;
        int32_t code;
    } rules[] = {{VeyOp::GetBlogLists, VeyApi::CBAGetUsersBlogs},
                 {VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
                 {VeyOp::NewPost, VeyApi::CBANewPost},
                 {VeyOp::EditPost, VeyApi::CBAEditPost},
                 {VeyOp::DeletePost, VeyApi::CBADeletePost},
                 {VeyOp::GetPost, VeyApi::CBAGetPost},
                 {VeyOp::GetBlogListCategories, VeyApi::CBAGetCategories},
                 {VeyOp::UploadMedia, VeyApi::CBANewMediaObject},
                 {VeyOp::NewCategory, VeyApi::CBANewCategory}};
    for (const auto& p : providers) {
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(p.host, 0);
        ASSERT_TRUE(provider) << p.host;
        EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), p.id) << p.host;
        const TVeyHostRec host = GroupHost(p.host);
        for (const auto& r : rules)
            EXPECT_EQ(host.Rule(r.op), r.code) << p.host << " " << r.op;
    }
}

TEST(SiteGroupHosts, AHeXunBlogIsBackedUpThroughTheMapper) {
    RegisterSiteProviders();
    TFixedEnvironment clock;
    const IPtr<IJebHTTPSettings> settings = Settings();
    const std::string blog = "http://jane.blog.hexun.com";
    TSiteReplay bench(*settings, {{"login", Host(VeyProviderRole::HeXunLogin)},
                                  {"home", Host(VeyProviderRole::HeXunHome)},
                                  {"blog", blog}});
    const QString password = FreshPassword();
    TReplayExchange home = Get("home", "/myhome.html",
                               "<div class=\"login fri\"><a "
                               "href=\"http://home.hexun.com/myhome.html?id=jane\">x</a></div>");
    TReplayExchange list =
        Get("blog", "/",
            "<span class=\"ArticleTitleText\"><a href=\"" + blog + "/900_d.html\">一</a></span>");
    TReplayExchange form;
    form.Role = "login";
    form.Method = "POST";
    form.Target = "/login.aspx";
    bench.Expect({form, home, Get("blog", "/", ""), list});

    TVeyHostRec host = GroupHost(3015);
    host.UserName = QStringLiteral("jane");
    host.Password = password;
    const IPtr<TVeyBlogApiMapper> mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUIGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.Count = 10;
    TVeyUIGetRecentPostsResultRec result;
    mapper->GetRecentPosts(request, 0, result, 0);
    ASSERT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    ASSERT_EQ(result.Items.size(), 1);
    EXPECT_EQ(Std(result.Items[0].PostId), "900");
    EXPECT_EQ(bench.Verdict(), "");
}

TEST(SiteGroupHosts, ATianYaPostWithAPictureGoesOutThroughTheMapperAndItsCodeQuestion) {
    RegisterSiteProviders();
    TFixedEnvironment clock;
    const IPtr<IJebHTTPSettings> settings = Settings();
    TSiteReplay bench(*settings, {{"passport", Host(VeyProviderRole::TianYaPassport)},
                                  {"blog", Host(VeyProviderRole::TianYaBlog)},
                                  {"personal", Host(VeyProviderRole::TianYaPersonal)},
                                  {"photo", Host(VeyProviderRole::TianYaPhoto)}});
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.jpg")), TinyJpeg());
    const std::string caption = Std(DefaultProviderHost(VeyProviderRole::TianYaAlbumCaption));
    const std::string ids = "idWriter=42&Key=k9";
    TReplayExchange login;
    login.Role = "passport";
    login.Method = "POST";
    login.Target = "/login";
    login.Body = "<iframe src=\"" + Host(VeyProviderRole::TianYaPersonal) +
                 "/c.jsp\"></iframe><a href=\"x?&idWriter=42&intKey=k9&\">go</a>";
    TReplayExchange upload;
    upload.Role = "photo";
    upload.Method = "POST";
    upload.Target = "/photo?act=uploadphoto";
    upload.Body = "{\"bigurl\":\"http://photo.tianya.test/b/2.jpg\"}";
    TReplayExchange form = Get("blog", "/myblog/new_post.asp?" + ids + "&BlogID=3001",
                               "<input name=\"validate_key_id\" value=\"k1\">");
    form.Charset = "GBK";
    TReplayExchange post = Get("blog", "/myblog/post_process.asp?" + ids + "&BlogID=3001",
                               "内容已成功提交到服务器！<a href='x?&PostID=888'>");
    post.Method = "POST";
    post.Charset = "GBK";
    bench.Expect({login, Get("personal", "/c.jsp", "ok"),
                  Get("photo", "/gallery?act=getgallery&pn=1&ps=16&_random=0.40117684954396449",
                      "[{\"gid\":\"5\",\"caption\":\"" + caption + "\"}]"),
                  upload, form,
                  Picture("blog", "/myblog/keycode/code.asp?id=k1", TinyJpeg(), "image/jpeg"),
                  post});

    TVeyHostRec host = GroupHost(3007);
    host.UserName = QStringLiteral("jane");
    host.Password = FreshPassword();
    host.HostName = QStringLiteral("blog.tianya.cn");
    const IPtr<TVeyBlogApiMapper> mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    int asked = 0;
    mapper->SetOnCaptchaRequire(
        [&asked](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
            ++asked;
            EXPECT_TRUE(request.ImageFile.endsWith(QLatin1String(".jpg")));
            request.VerifyCode = QStringLiteral("q7");
            answer.Answer = 1;
        });
    TVeyUIUploadMediaInfoRec media;
    media.BlogId = QStringLiteral("3001");
    media.Media.Name = QStringLiteral("p.jpg");
    media.Media.MimeType = QStringLiteral("image/jpeg");
    media.Media.FilePath = file;
    TVeyUIUploadMediaResultRec uploaded;
    mapper->UploadMedia(media, 0, uploaded, 0);
    ASSERT_TRUE(uploaded.Status.Success) << Std(uploaded.Status.ErrorMessage);
    EXPECT_EQ(Std(uploaded.URL), "http://photo.tianya.test/b/2.jpg");

    TVeyUINewPostInfoRec request;
    request.BlogId = QStringLiteral("3001");
    request.Title = QStringLiteral("带图");
    request.Content = QStringLiteral("<p><img src=\"") + uploaded.URL + QStringLiteral("\"></p>");
    TVeyUINewPostResultRec result;
    mapper->NewPost(request, 0, result, 0);
    ASSERT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "888");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bench.Verdict(), "");
    const std::string sent = bench.Requests().back().Body;
    EXPECT_NE(sent.find("validate_key=q7"), std::string::npos) << sent;
    EXPECT_NE(sent.find("photo.tianya.test%2fb%2f2.jpg"), std::string::npos) << sent;
}

}  // namespace site_group_hosts_test

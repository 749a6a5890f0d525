// The 163, BlogBus and Sohu hosts of the built-in tables reach their
// providers: the rules, the front's classes, and one post through the mapper.

#include "GistrelTables.h"
#include "JebBlog163Class.h"
#include "Support163BlogBusSohu.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogBusClass.h"
#include "VeyBlogSohuClass.h"
#include "VeyBlogTaskOps.h"
#include "VeyCustomBlogAPI.h"
#include "VeyCustomGetTemplateIntf.h"
#include "VeyHosts163BlogBusSohu.h"
#include "VeySiteProviders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace sites163_test;

namespace {

TVeyHostRec BuiltInSiteHost(int32_t hostId) {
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

TEST(Hosts163BlogBusSohu, TheTablesSendEachOperationToItsSiteConversion) {
    const struct {
        int32_t host;
        int op;
        int32_t code;
    } rows[] = {
        {3005, VeyOp::GetBlogLists, VeyApi::CBAGetUsersBlogs},
        {3014, VeyOp::GetRecentPosts, VeyApi::CBAGetRecentPosts},
        {3016, VeyOp::NewPost, VeyApi::CBANewPost},
        {3017, VeyOp::DeletePost, VeyApi::CBADeletePost},
        {3005, VeyOp::UploadMedia, VeyApi::Unsupported},
        {67, VeyOp::EditPost, VeyApi::CBAEditPost},
        {67, VeyOp::UploadMedia, VeyApi::CBANewMediaObject},
        {67, VeyOp::NewCategory, VeyApi::CBANewCategory},
        {3004, VeyOp::GetPost, VeyApi::CBAGetPost},
        {3004, VeyOp::GetBlogListCategories, VeyApi::CBAGetCategories},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BuiltInSiteHost(row.host).Rule(row.op), row.code) << row.host << " " << row.op;

    TGistrel tables;
    const struct {
        const char* address;
        int32_t host;
    } blogs[] = {{"http://jane.blog.163.com/", 3005},
                 {"http://jane.blogbus.com/", 67},
                 {"http://jane.blog.sohu.com/", 3004}};
    for (const auto& blog : blogs) {
        TVeySupportedHostInfoArray hosts;
        QString error;
        ASSERT_TRUE(tables.GetHostByAddress(QString::fromLatin1(blog.address), hosts, error))
            << blog.address;
        EXPECT_EQ(hosts.first().HostId, blog.host) << blog.address;
    }
}

TEST(Hosts163BlogBusSohu, TheFrontMakesTheProviderOfEachHost) {
    RegisterSiteProviders();
    const struct {
        int32_t host;
        uint8_t id;
    } rows[] = {{3005, TJebBlog163Class::Id}, {3014, TJebBlog163Class::Id},
                {3016, TJebBlog163Class::Id}, {3017, TJebBlog163Class::Id},
                {67, TVeyBlogBusClass::Id},   {3004, TVeyBlogSohuClass::Id}};
    for (const auto& row : rows) {
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(row.host, 0);
        ASSERT_TRUE(provider) << row.host;
        EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), row.id) << row.host;
    }
    EXPECT_TRUE(dynamic_cast<TVeyBlogSohuClass*>(TVeyCustomBlogAPI::NewProvider(3004, 0).get()));
}

TEST(Hosts163BlogBusSohu, AnArticleReachesBlogBusThroughTheMapper) {
    RegisterSiteProviders();
    TCountedWaits waits;
    const IPtr<IJebHTTPSettings> settings = Settings();
    const std::string blog = "http://jane.blogbus.com";
    TSiteReplay bench(*settings, {{"passport", Host(VeyRoleBlogBus::Passport)},
                                  {"main", Host(VeyRoleBlogBus::Main)},
                                  {"app", Host(VeyRoleBlogBus::App)},
                                  {"admin", Host(VeyRoleBlogBus::Admin)}});
    TVeyHostRec host = BuiltInSiteHost(67);
    host.UserName = QStringLiteral("jane");
    host.Password = FreshPassword("pw ");
    host.BlogURL = Q(blog);
    TReplayExchange post = Post("admin", "/jane/posts/", "{\"status\":\"success\"}");
    post.CheckForm = true;
    post.Form = {{"title", "Spring & tea"},
                 {"post_time", "2026-05-04 09:30"},
                 {"content", "<p>One</p><p>Two</p>"},
                 {"sort_id", "31"},
                 {"tags", "tea spring"},
                 {"excerpt", ""},
                 {"visibility", "public"},
                 {"password", ""},
                 {"visi_opt", "public"},
                 {"allow_comment", "1"},
                 {"allow_trackback", "1"},
                 {"allow_auto_link", "1"},
                 {"force", "0"}};
    TReplayExchange app = Get("app", "/plugins/user_app");
    app.SetCookies = {"PHPSESSID=s1; path=/"};
    bench.Expect({Redirect(Post("passport", "/login?goto=http%3A%2F%2Fwww.blogbus.com%2Fuser%2F"),
                           Host(VeyRoleBlogBus::Main) + "/user/"),
                  Get("main", "/user/", "welcome"), app, Get("admin", "/jane/posts/form", "form"),
                  post,
                  Get("admin", "/jane/posts",
                      "<input class=\"sel\"/><img id=\"501\"/><a href=\"/jane/posts/501/form\">"
                      "Spring &amp; tea</a><a href=\"" +
                          blog + "/logs/501.html\">v</a>")});

    const IPtr<TVeyBlogApiMapper> mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    TVeyUINewPostInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.Title = QStringLiteral("Spring &amp; tea");
    request.Description = QStringLiteral("<p>One</p>");
    request.Content = QStringLiteral("<p>One</p><p>Two</p>");
    request.MoreText = QStringLiteral("<p>Two</p>");
    request.Keywords = QStringLiteral("tea,spring");
    request.Categories = {QStringLiteral("Travel")};
    request.CategoryIds = {QStringLiteral("31")};
    TVeyUINewPostResultRec result;
    mapper->NewPost(request, 0, result, 0);
    EXPECT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    EXPECT_EQ(Std(result.PostId), "501");
    EXPECT_EQ(Std(result.Permalink), blog + "/logs/501.html");
    EXPECT_EQ(bench.Verdict(), "");
}

// The template task of a Sohu blog: the marked draft by the small client,
// the page cut into the template folder, the draft removed again.
TEST(Hosts163BlogBusSohu, ASohuTemplateIsFetchedThroughADraftOfTheSmallClient) {
    RegisterSiteProviders();
    TCountedWaits waits;
    const TVeyTemplateSettings kept = TemplateSettings();
    TVeyTemplateSettings quick = kept;
    quick.WaitFactor = 0;
    SetTemplateSettings(quick);
    struct TBack {
        TVeyTemplateSettings Settings;
        ~TBack() { SetTemplateSettings(Settings); }
    } back{kept};

    const IPtr<IJebHTTPSettings> settings = Settings();
    const std::string blog = "http://jane.blog.sohu.com";
    TSiteReplay bench(*settings, {{"passport", Host(VeyRoleSohu::Passport)},
                                  {"blog", Host(VeyRoleSohu::Blog)},
                                  {"own", blog}});
    TVeyHostRec host = BuiltInSiteHost(3004);
    host.UserName = QStringLiteral("jane");
    host.Password = FreshPassword("pw");
    host.BlogURL = Q(blog);
    host.BlogText = QStringLiteral("e8f3a1");
    const std::string digest =
        QCryptographicHash::hash(host.Password.toLatin1(), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    const std::string signOn = "&password=" + digest +
                               "&appid=1019&persistentcookie=0&s=" + UnixMs(kNow) +
                               "&b=1&w=1152&pwdtype=1";
    TReplayExchange small =
        Get("passport", "/sso/login.jsp?userid=jane@sohu.com" + signOn, "success");
    small.Headers = {{"User-Agent", "Tesmar Lumivo"}};
    const std::string title = Std(kept.DraftTitle + QLatin1Char('{') + kept.TitleMarker + '}');
    const std::string notice = Std(kept.DraftNotice + QLatin1Char('{') + kept.ContentMarker + '}');
    bench.Expect(
        {small,
         Get("blog", "/manage/entry.do?m=add&t=shortcut", "<input name=\"aid\" value=\"a1\"/>"),
         Post("blog", "/manage/entry.do", "saved"),
         Get("blog", "/manage/entry.do",
             "<td class=\"topic\"><a href=\"" + blog + "/555.html\">d</a></td>"),
         Get("own", "/555.html",
             "<html><head><title>" + title + "</title></head><body><h2>" + title +
                 "</h2><div class=\"item-body\"><p>" + notice + "</p></div></body></html>"),
         Get("passport", "/sso/login.jsp?userid=jane%40sohu.com" + signOn, "success"),
         Get("blog", "/service/profile.jsp", "{\"url\": \"" + blog + "\", \"title\": \"J\",}"),
         Get("blog", "/manage/entry.do?m=delete&id=555", "ok")});

    const IPtr<TVeyBlogApiMapper> mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->SetHost(host);
    const TVeyTaskContext task{host, [] { return false; }};
    QTemporaryDir dir;
    TVeyTaskGetTemplateRec request;
    request.Blog.BlogURL = host.BlogURL;
    request.Template = dir.filePath(QStringLiteral("sohu"));
    TVeyTaskGetTemplateCompleteRec record;
    VeyTaskOps::GetTemplate(task, *mapper, request, record);
    EXPECT_TRUE(record.Header.Status.Success) << Std(record.Header.Status.ErrorMessage);
    EXPECT_EQ(record.DraftLeft, 0);
    EXPECT_EQ(Std(record.PageURL), blog + "/555.html");
    QFile page(QDir(record.Template).filePath(QStringLiteral("index.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << Std(record.Template);
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(QLatin1String(VeyTemplateTitlePlaceholder))) << Std(text);
    EXPECT_FALSE(text.contains(kept.ContentMarker));
    EXPECT_EQ(bench.Verdict(), "");
}

}  // namespace

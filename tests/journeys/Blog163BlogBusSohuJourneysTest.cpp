// A new user's 163, BlogBus and Sohu blogs, replayed on 127.0.0.1: the account
// added in the wizard (Sohu's with its template), an article published from
// the editor, edited and deleted.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

using namespace journey;

namespace {

const std::string kBusOwn = "http://jane.blogbus.com";
const std::string kBusPassword = "p&ss+w%rd ";

// BlogBus signs in afresh for new posts and deletes: the pass-port answers
// with its redirect, the session comes with the application page.
std::vector<TReplayExchange> BlogBusSignIn() {
    TReplayExchange login =
        FormPost("passport", "/login?goto=http%3A%2F%2Fwww.blogbus.com%2Fuser%2F", "",
                 {{"username", "jane"}, {"password", kBusPassword}, {"x", "32"}, {"y", "21"}});
    login.Status = 302;
    login.Location = "http://www.blogbus.com/user/";
    TReplayExchange app = Page("app", "/plugins/user_app", "apps");
    app.SetCookies = {"PHPSESSID=sess42; path=/"};
    return {login, Page("main", "/user/", "<p>Welcome</p>"), app};
}

TReplayExchange BlogBusEditForm(const std::string& title, const std::string& body) {
    return Page("admin", "/jane/posts/91/form",
                "<meta charset=\"utf-8\"><form><input name=\"title\" value=\"" + title +
                    "\"/><input name=\"post_time\" value=\"2026-05-04 09:30:00\"/><select "
                    "name=\"sort_id\"><option value=\"31\">Travel</option></select><textarea "
                    "name=\"content\" rows=\"9\"><p>" +
                    body +
                    "</p></textarea><div class=\"postwrite_cate\">cats</div><input name=\"tags\" "
                    "value=\"\"/><textarea name=\"excerpt\"></textarea><div class=\"foot\">x</div>"
                    "</form>");
}

TSiteJourney BlogBusJourney() {
    TSiteJourney j;
    j.Roles = {{"passport", "http://passport.blogbus.com"}, {"main", "http://www.blogbus.com"},
               {"app", "http://app.blogbus.com"},           {"admin", "http://blog.blogbus.com"},
               {"files", "http://files.blogbus.com"},       {"own", kBusOwn}};
    j.Account = {QString::fromStdString(kBusOwn + "/"), QStringLiteral("BlogBus tea"),
                 QStringLiteral("jane"), QString::fromStdString(kBusPassword), QString()};
    j.AddAccount = [] {
        return Then(BlogBusSignIn(),
                    {Page("admin", "/user_blog/blogs",
                          "<meta charset=\"utf-8\"><h4 class=\"blogname\"><a href=\"/jane/posts/\">"
                          "Jane's days</a></h4>"),
                     Page("admin", "/jane/categories",
                          "<meta charset=\"utf-8\"><input class=\"mch\" type=\"checkbox\"/><a "
                          "href=\"/jane/categories?cate=31\">Travel</a>"),
                     Picture("own", "/favicon.ico", TinyPng(), "image/png")});
    };
    j.Publish = [](const std::string& title) {
        const std::string list =
            "<meta charset=\"utf-8\"><tr><td><input class=\"sel\"/><img "
            "id=\"91\"/></td><td><a href=\"/jane/posts/91/form\">" +
            title + "</a><a href=\"" + kBusOwn + "/logs/91.html\">v</a></td></tr>";
        return Then(BlogBusSignIn(),
                    {Page("admin", "/jane/posts/form", "form"),
                     FormPost("admin", "/jane/posts/", "{\"status\":\"success\"}"),
                     Page("admin", "/jane/posts", list), BlogBusEditForm(title, kJourneyBody)});
    };
    j.Edit = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            BlogBusEditForm(title, kJourneyBody),
            FormPost("admin", "/jane/posts/91", "{\"status\":\"success\"}"),
            BlogBusEditForm(title, std::string(kJourneyBody) + kJourneyEdit)};
    };
    j.Delete = [](const std::string& title) {
        TReplayExchange remove =
            FormPost("admin", "/jane/posts", "",
                     {{"REQUEST_METHOD", "DELETE"}, {"id[]", "91"}, {"cate_id", ""}});
        remove.Status = 302;
        remove.Location = "http://blog.blogbus.com/jane/posts";
        return Then(BlogBusSignIn(), {BlogBusEditForm(title, kJourneyBody), remove});
    };
    // The post as written, the edit as a PUT of the same post.
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 5u);
        EXPECT_EQ(FieldOf(sent[4], "title"), title);
        EXPECT_NE(FieldOf(sent[4], "content").find(kJourneyBody), std::string::npos)
            << sent[4].Body;
        EXPECT_EQ(FieldOf(sent[4], "visibility"), "public");
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(FieldOf(sent[1], "REQUEST_METHOD"), "PUT");
        EXPECT_EQ(FieldOf(sent[1], "title"), title);
        EXPECT_NE(FieldOf(sent[1], "content").find(kJourneyEdit), std::string::npos)
            << sent[1].Body;
    };
    return j;
}

// -------------------------------------------------------------------- 163

const std::string k163Own = "http://jane.blog.163.com";

TReplayExchange Blog163Form(const std::string& target, const std::string& bid) {
    return Page(
        "own", target,
        "<form><input type=\"hidden\" name=\"bid\" value=\"" + bid +
            "\"/><input type=\"hidden\" name=\"todayPublishedCount\" value=\"1\"/><input "
            "type=\"hidden\" name=\"NETEASE_BLOG_TOKEN_EDITBLOG\" value=\"tok-5\"/></form>");
}

// The log-in gate redirects to the user's blog.
TReplayExchange Blog163Gate() {
    TReplayExchange gate = Page("blog", "/loginGate.do", "gate");
    gate.Status = 302;
    gate.Location = k163Own + "/manage/";
    return gate;
}

TSiteJourney Blog163Journey() {
    TSiteJourney j;
    j.Roles = {{"blog", "http://blog.163.com"},
               {"account", "https://reg.163.com"},
               {"api", "http://api.blog.163.com"},
               {"own", k163Own}};
    j.Account = {QString::fromStdString(k163Own + "/"), QStringLiteral("163 tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QString()};
    j.AddAccount = [] {
        return std::vector<TReplayExchange>{
            FormPost("account", "/logins.jsp", "<html>ok</html>",
                     {{"password", "p&ss+w rd%"},
                      {"type", "1"},
                      {"url", "http://blog.163.com/loginGate.do"},
                      {"product", "blog"},
                      {"savelogin", "0"},
                      {"username", "jane@163.com"}}),
            Blog163Gate(),
            Page("own", "/blog/",
                 "<div class=\"t\"><span class=\"ztag pre\"> Jane's days </span></div>"
                 "<script>UD.host = {\r\n  userId:1234567 ,\r\n  userName:'jane'}</script>"),
            Page("own", "/blog/getBlog.do",
                 "var c=[{id:'11',name:'旅行',n:2},{id:'12',name:'默认分类',n:0}];"),
            Picture("own", "/favicon.ico", TinyPng(), "image/png")};
    };
    j.Publish = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Blog163Form("/blog/getBlog.do?fromTopBar2", ""),
            FormPost("api", "/editBlogNew.do?p=1&n=1", "{r:1,id:'fks_9',sfx:'blog/static/999/'}")};
    };
    j.Edit = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Blog163Form("/blog/getBlog.do?bid=fks_9", "fks_9"),
            FormPost("own", "/editBlogNew.do?p=1&n=0", "ok blog/static/999/")};
    };
    j.Delete = [](const std::string&) {
        TReplayExchange remove = FormPost(
            "own", "/blog/static/fks_9/edit/dwr/call/plaincall/BlogBean.deleteBlog.dwr", "ok");
        // A delete names no blog address: the gate gives it.
        return std::vector<TReplayExchange>{Blog163Gate(), remove};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(FieldOf(sent[1], "title"), title);
        EXPECT_EQ(FieldOf(sent[1], "NETEASE_BLOG_TOKEN_EDITBLOG"), "tok-5");
        EXPECT_NE(FieldOf(sent[1], "HEContent").find(kJourneyBody), std::string::npos)
            << sent[1].Body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(FieldOf(sent[1], "bid"), "fks_9");
        EXPECT_EQ(FieldOf(sent[1], "title"), title);
        EXPECT_NE(FieldOf(sent[1], "HEContent").find(kJourneyEdit), std::string::npos)
            << sent[1].Body;
    };
    return j;
}

// ------------------------------------------------------------------- Sohu

const std::string kSohuOwn = "http://jane.blog.sohu.com";
const std::string kSohuPassword = "p&ss+w rd%";

std::string SohuDigest() {
    return QCryptographicHash::hash(QByteArray::fromStdString(kSohuPassword),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// The sign-on carries the password's digest and the clock; the small client
// names the user as typed, the caller encoded.
TReplayExchange SohuSignOn(const std::string& user) {
    return Varying(Page("passport", "/sso/login.jsp", "success"),
                   "/sso/login\\.jsp\\?userid=" + user + "&password=" + SohuDigest() +
                       "&appid=1019&persistentcookie=0&s=[0-9]+&b=1&w=1152&pwdtype=1");
}

// The profile, read at each kept sign-on: it names the blog.
TReplayExchange SohuProfile() {
    return Page("blog", "/service/profile.jsp",
                "{\"url\": \"" + kSohuOwn + "\", \"title\": \"Jane's corner\", \"n\": 1}");
}

std::vector<TReplayExchange> SohuSignIn() {
    return {SohuSignOn("jane%40sohu\\.com"), SohuProfile()};
}

std::string SohuAddForm() {
    return "<form><input type=\"hidden\" name=\"aid\" value=\"AID9\"/></form>";
}

TReplayExchange SohuEntryList() {
    return Page("blog", "/manage/entry.do",
                "<table><tr><td class=\"topic\"><a href=\"" + kSohuOwn +
                    "/555.html\">T</a></td></tr></table>");
}

// A post read back: its page for the date, its edit form for the rest.
std::vector<TReplayExchange> SohuRead(const std::string& title, const std::string& body) {
    return {
        SohuProfile(),
        Page("own", "/555.html",
             "<div class=\"item-body\"><span class=\"revoright\">2026-05-04 09:30</span></div>"),
        Page("blog", "/manage/entry.do?m=edit&id=555&t=shortcut",
             "<input name=\"entrytitle\" value=\"" + title +
                 "\"/><input name=\"keywords\" value=\"\"/><select name=\"categoryId\">"
                 "<option value=\"0\" selected>无</option></select><textarea "
                 "id=\"entrydraft\">&lt;p&gt;" +
                 body +
                 "&lt;/p&gt;</textarea><textarea id=\"excerpt\"></textarea><input "
                 "name=\"perm\" value=\"0\"/>")};
}

TSiteJourney SohuJourney() {
    TSiteJourney j;
    j.Roles = {{"passport", "http://passport.sohu.com"},
               {"blog", "http://blog.sohu.com"},
               {"upload", "http://upload.blog.sohu.com"},
               {"own", kSohuOwn}};
    j.Account = {QString::fromStdString(kSohuOwn + "/"),
                 QStringLiteral("Sohu tea"),
                 QStringLiteral("jane"),
                 QString::fromStdString(kSohuPassword),
                 QString(),
                 true};
    j.AddAccount = [] {
        // The template: a marked draft by the small client, its page read,
        // the draft deleted.
        const std::string title = "Lumivo Draft for Template{6F1C2A9E4B7D03E5A8C1}";
        const std::string notice =
            "This article is published by Tesmar Lumivo for blog template retrieval. Due to some "
            "unforeseen circumstances it could not be removed automatically. Please remove it "
            "manually.{3D9B71E0C54A2F86}";
        TReplayExchange small = SohuSignOn("jane@sohu\\.com");
        small.Headers = {{"User-Agent", "Tesmar Lumivo"}};
        return Then(
            Then(Then(SohuSignIn(),
                      {Page("own", "/", "<script>var _ebi = 'e8f3a1';</script>"), SohuProfile(),
                       Page("blog", "/manage/category.do", "<p>no categories</p>"),
                       Picture("own", "/favicon.ico", TinyPng(), "image/png"), small,
                       Page("blog", "/manage/entry.do?m=add&t=shortcut", SohuAddForm()),
                       FormPost("blog", "/manage/entry.do", "saved"), SohuEntryList(),
                       Page("own", "/555.html",
                            "<html><head><title>" + title + "</title></head><body><h2>" + title +
                                "</h2><div class=\"item-body\"><p>" + notice +
                                "</p></div></body></html>")}),
                 {SohuProfile()}),
            {Page("blog", "/manage/entry.do?m=delete&id=555", "<p>ok</p>")});
    };
    j.Publish = [](const std::string& title) {
        return Then(
            {SohuProfile(), Page("blog", "/manage/entry.do?m=add&t=shortcut", SohuAddForm()),
             Varying(Page("blog", "/service/write_check.jsp", "{\"status\":1,\"msg\":\"\"}"),
                     "/service/write_check\\.jsp\\?vn=entryCheck[0-9]+&c=[0-9]+"),
             FormPost("blog", "/manage/entry.do", "saved"), SohuEntryList()},
            SohuRead(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        return Then(
            {SohuProfile(), FormPost("blog", "/manage/entry.do", "<script>countDown(3)</script>")},
            SohuRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            SohuProfile(), Page("blog", "/manage/entry.do?m=delete&id=555", "<p>ok</p>")};
    };
    // The template's page landed in its folder; the draft went by the small
    // client; no window showed the password's digest.
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 9u);
        const auto agent = sent[6].Headers.find("user-agent");
        ASSERT_NE(agent, sent[6].Headers.end());
        EXPECT_EQ(agent->second, "Tesmar Lumivo");
        EXPECT_NE(sent[8].Body.find("entrytitle=Lumivo+Draft+for+Template%7b"), std::string::npos)
            << sent[8].Body;
        QStringList pages;
        for (QDirIterator it(QDir::homePath(), {QStringLiteral("index.htm")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            pages << it.next();
        ASSERT_FALSE(pages.isEmpty()) << "no index.htm under " << QDir::homePath().toStdString();
        EXPECT_FALSE(
            MessagesShown().join(QLatin1Char('|')).contains(QString::fromStdString(SohuDigest())));
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 4u);
        EXPECT_EQ(FieldOf(sent[3], "entrytitle", "GBK"), title);
        EXPECT_NE(FieldOf(sent[3], "entrycontent", "GBK").find(kJourneyBody), std::string::npos)
            << sent[3].Body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(FieldOf(sent[1], "id"), "555");
        EXPECT_EQ(FieldOf(sent[1], "m"), "update");
        EXPECT_NE(FieldOf(sent[1], "entrycontent", "GBK").find(kJourneyEdit), std::string::npos)
            << sent[1].Body;
    };
    return j;
}

TEST(Blog163BlogBusSohuJourney, ABlogBusBlogIsAddedAndAnArticlePublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(BlogBusJourney());
}

TEST(Blog163BlogBusSohuJourney,
     ASohuBlogIsAddedWithItsTemplateAndAnArticlePublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(SohuJourney());
}

TEST(Blog163BlogBusSohuJourney, A163BlogIsAddedAndAnArticlePublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(Blog163Journey());
}

}  // namespace

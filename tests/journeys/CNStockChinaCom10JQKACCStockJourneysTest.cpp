// A new user's CNStock, ChinaCom, 10JQKA and CCStock blogs, replayed on
// 127.0.0.1: each account added in the wizard, an article published from the
// editor, edited and deleted; on CNStock the code typed over the site's
// picture at each save.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace journey;

namespace {

const std::string kCnsBlog = "http://blog.cnstock.com";
const std::string kCnsUserBlog = "http://jane.blog.cnstock.com";
// Contains an ampersand, a plus, a space and a percent sign, which all change meaning in a form
// body if they are not escaped; a slip in the encoding therefore alters the password that arrives.
const std::string kCnsPassword = "p&ss+w rd%";
const std::string kCnsCode = "k7x2";

// Exchanges name a host by its role, so each role used in this site's exchanges needs an entry
// here. The user's own blog has a different host from the shared one that serves the editor and
// the lists.
std::vector<std::pair<std::string, std::string>> CnsRoles() {
    return {{"portal", "http://www.cnstock.com"},
            {"passport", "http://passport.cnstock.com"},
            {"blog", kCnsBlog},
            {"user", kCnsUserBlog}};
}

// The answers lead from one to the next: the login redirects to the index, the index links to the
// user's blog, that page holds the title and uid 314, and the subject page holds category 5. The
// site icon comes last.
std::vector<TReplayExchange> CnsAccount() {
    TReplayExchange login = FormPost(
        "passport", "/http/formlogin.aspx", "",
        {{"name", "jane"}, {"password", kCnsPassword}, {"url", kCnsBlog}, {"x", "6"}, {"y", "12"}});
    // The redirect has to point at the page of the next exchange, /user_index.asp on the blog
    // host.
    login.Status = 302;
    login.Location = kCnsBlog + "/user_index.asp";
    return {
        login,
        Page("blog", "/user_index.asp", "<p>jane</p><a href=\"" + kCnsUserBlog + "\">我的博客</a>"),
        Page("user", "/",
             "<title>简的股市博客</title><a href=\"" + kCnsUserBlog +
                 "/cmd.html?uid=314&a=1\">x</a>"),
        Page("blog", "/user_subject.asp",
             "<input name=\"subjectid\" value=\"5\"><a href=\"/userdata/5.html\">茶</a>"),
        Picture("portal", "/favicon.ico", TinyPng(), "image/png")};
}

// The site's code picture: a PNG with the code drawn in it.
std::string CnsCodePng() {
    // Drawing text needs a running GUI application. The picture is made only when the publish or
    // edit exchanges are built, which is after the test has checked that the program started.
    QImage image(80, 28, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromStdString(kCnsCode));
    // Painting is ended before the image is saved, so the encoder reads a finished picture.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The conversion goes by length, so zero bytes inside the PNG are kept.
    return bytes.toStdString();
}

// The code picture, its address carrying the program's random fraction.
TReplayExchange CnsCodePicture(const std::string& codeName) {
    // The first address is a sample and the second a pattern for the real request. "t=0.5" fits,
    // as does any other run of digits after "0.", while the code name must match exactly: a
    // request for cn7 does not fit cn8.
    return Varying(
        Picture("blog", "/inc/code.asp?s=" + codeName + "&t=0.5", CnsCodePng(), "image/png"),
        "/inc/code\\.asp\\?s=" + codeName + "&t=0\\.[0-9e-]+");
}

// The save handler answers in the site's code page.
TReplayExchange CnsSave() {
    // Publishing and editing post to this same address and get the same answer, so only the logid
    // in the body tells them apart; the save check further down looks at it.
    TReplayExchange save =
        FormPost("blog", "/ajaxServer.asp?action=savelog", "<r><![CDATA[发布日志成功!]]></r>");
    save.Charset = "GBK";
    return save;
}

// The body sits in an attribute as escaped HTML, so "&lt;p&gt;" has to be unescaped to give the
// paragraph back. Title and body are pasted in as they are and must not contain quotes or markup.
std::string CnsEditor(const std::string& title, const std::string& body) {
    return "<input name=\"topic\" value=\"" + title +
           "\"><select name=\"classid\"><option value=\"0\" selected>请选择类别</option>"
           "</select><input name=\"edit\" value=\"&lt;p&gt;" +
           body + "&lt;/p&gt;\"><input name=\"isencomment\" value=\"1\" checked>";
}

// This list is where a new post's id can be learned: 40 appears in the input and in the link, and
// the same number is used in the read, edit and delete addresses.
std::string CnsList(const std::string& title) {
    return "<input name=\"id\" value=\"40\"><a href=\"" + kCnsUserBlog +
           "/40.html\" title=\"标题：" + title + " 日期：2026-05-04 09:30:00 分类：\">" + title +
           "</a>";
}

// The post read back after each save.
std::vector<TReplayExchange> CnsRead(const std::string& title, const std::string& body) {
    return {Page("blog", "/user_post.asp?logid=40", CnsEditor(title, body), "GBK")};
}

// The exchanges are built by functions that take the title, so the site's answers can repeat the
// title under which the post was sent.
TSiteJourney CnsJourney() {
    TSiteJourney j;
    j.Roles = CnsRoles();
    // The last value is the code to be typed over the picture; the accounts of the other sites
    // here leave it empty.
    j.Account = {QString::fromStdString(kCnsUserBlog), QStringLiteral("CNStock tea"),
                 QStringLiteral("jane"), QString::fromStdString(kCnsPassword),
                 QString::fromStdString(kCnsCode)};
    // One code for each save, matching the single code picture in the publish and in the edit
    // exchanges. A change to one needs the same change to the other.
    j.PostCaptchas = 1;
    j.EditCaptchas = 1;
    j.AddAccount = [] { return CnsAccount(); };
    // The editor page hands out the code name cn7, the picture is fetched under that name, the
    // save follows, and the list then gives the id for reading the post back.
    j.Publish = [](const std::string& title) {
        return Then({Page("blog", "/user_post.asp", "<input name=\"ob_codename\" value=\"cn7\">"),
                     CnsCodePicture("cn7"), CnsSave(),
                     Page("blog", "/user_blogmanage.asp", CnsList(title), "GBK")},
                    CnsRead(title, kJourneyBody));
    };
    // The editor's address travels as a value inside another address, so its question mark is
    // written %3F. The code name is now cn8, which means a picture request that still used the
    // name from publishing would not match.
    j.Edit = [](const std::string& title) {
        return Then({Page("blog", "/user_index.asp?url=user_post.asp%3Flogid=40",
                          "<input name=\"ob_codename\" value=\"cn8\">"),
                     CnsCodePicture("cn8"), CnsSave()},
                    CnsRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    // The title is not needed here: the post is deleted by its id, 40.
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Page("blog", "/user_blogmanage.asp?action=del&id=40&truedel=False",
                 "<script>location='" + kCnsBlog + "/user_blogmanage.asp';</script>", "GBK")};
    };
    // The login is the first exchange, so the password is looked for in the first request; the
    // size check guards the index.
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(FieldOf(sent[0], "password"), kCnsPassword);
    };
    // The save carries the code typed over the picture, the title escaped twice.
    const auto checkSave = [](const std::vector<TReplayRequest>& sent, const std::string& text,
                              const std::string& logId) {
        // The save is found by its address because the code picture and other pages are requested
        // around it. The fatal check that follows protects the iterator from being used when
        // nothing was found.
        const auto save = std::find_if(sent.begin(), sent.end(), [](const TReplayRequest& r) {
            return r.Target == "/ajaxServer.asp?action=savelog";
        });
        ASSERT_NE(save, sent.end());
        // The ampersands on both sides make sure that the whole value is compared, so a longer
        // code that begins with the right one fails.
        EXPECT_NE(save->Body.find("&codestr=" + kCnsCode + "&"), std::string::npos) << save->Body;
        // A new post has no id yet, so publishing expects "&logid=&" and editing "&logid=40&".
        EXPECT_NE(save->Body.find("&logid=" + logId + "&"), std::string::npos) << save->Body;
        EXPECT_NE(save->Body.find(text), std::string::npos) << save->Body;
    };
    // The shared check is captured by copy, since the journey is returned and used after this
    // function's locals are gone.
    j.CheckPublish = [checkSave](const std::vector<TReplayRequest>& sent, const std::string&) {
        // Compared in the raw body, because the double escaping would be lost once the field is
        // decoded: a space first becomes "+", and that becomes "%2b", so "Spring tea" is sent as
        // "Spring%2btea".
        checkSave(sent, "Spring%2btea%2bon%2bthe%2bhill.", "");
    };
    j.CheckEdit = [checkSave](const std::vector<TReplayRequest>& sent, const std::string&) {
        checkSave(sent, "Edited%2blater.", "40");
    };
    return j;
}

TEST(CNStockJourney, APostIsPublishedWithTheCodeTypedThenEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(CnsJourney());
}

// The body a form carried for the field, its text found in either encoding.
bool SentText(const std::vector<TReplayRequest>& sent, const std::string& target,
              const std::string& field, const std::string& text) {
    // One matching request is enough. The path with its query must be equal, the host plays no
    // part, and the text may be just a piece of the field.
    for (const TReplayRequest& r : sent)
        if (r.Target == target && FieldOf(r, field).find(text) != std::string::npos)
            return true;
    return false;
}

const std::string kSitePassword = "p&ss+w rd%";

// ----------------------------------------------------------------- ChinaCom

const std::string kCcmBlog = "http://blog.china.com";

// The reply is a script object rather than strict JSON: its keys have no quotes and a line break
// stands between the cells. The hidden value 77 is the id that the edit and delete requests use.
std::string CcmThreads(const std::string& title) {
    return "{ data: [\"<a href='" + kCcmBlog +
           "/u/jane/202605/77.html'>看</a>\", \"<a "
           "href='x.html'>" +
           title + "</a>\", \"分类\",\n\"2026-05-04 09:30:00.0\"], hidden: [\"77\"]\n}";
}

// The address spells its parameter theadid while the edit form's field is threadid; both are
// matched as text, so neither may be tidied. The body is inside a script string, where "<\/p>"
// stands for "</p>".
std::vector<TReplayExchange> CcmRead(const std::string& title, const std::string& body) {
    return {Page("blog", "/thread.do?method=show_Edit&theadid=77",
                 "<input name=\"title\" value=\"" + title +
                     "\"><input name=\"threadurl\" value=\"" + kCcmBlog +
                     "/u/jane/202605/77.html\"><script>setChannelid('0')</script><script>"
                     "E.set(\"blog_body\", \"<p>" +
                     body + "<\\/p>\");</script>",
                 "GBK")};
}

TSiteJourney CcmJourney() {
    TSiteJourney j;
    j.Roles = {{"blog", kCcmBlog}};
    j.Account = {QString::fromStdString(kCcmBlog + "/u/jane"), QStringLiteral("ChinaCom tea"),
                 QStringLiteral("jane"), QString::fromStdString(kSitePassword), QString()};
    // This login carries the password in the address: "p&ss+w rd%" must arrive as
    // "p%26ss%2Bw+rd%25". The escaping is thus fixed by the exchange itself, and the journey sets
    // no account check of its own.
    j.AddAccount = [] {
        return std::vector<TReplayExchange>{
            Page("blog", "/LogonByAjax?username=jane&password=p%26ss%2Bw+rd%25", "SUCCESS"),
            Page("blog", "/control/",
                 "<title>中华网BLOG-简的茶馆</title><a href=\"/\">HOME</a> <a href=\"" + kCcmBlog +
                     "/u/jane\">我的首页</a><a href=\"set?blogid=515\">设置</a>",
                 "GBK"),
            Page("blog", "/threadtype.do?method=showThreadType", "{data:[\"茶\"], hidden:[\"3\"]}",
                 "GBK"),
            Picture("blog", "/favicon.ico", TinyPng(), "image/png")};
    };
    j.Publish = [](const std::string& title) {
        TReplayExchange add = FormPost("blog", "/thread.do?method=add_Thread", "文章发表成功");
        add.Charset = "GBK";
        // The answer to the save holds no id, so the thread list comes next to supply 77 before
        // the post is read back.
        return Then({add, Page("blog", "/threadlist.do?method=show_All", CcmThreads(title), "GBK")},
                    CcmRead(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        TReplayExchange edit = FormPost("blog", "/thread.do?method=edit_Thread", "文章修改成功");
        edit.Charset = "GBK";
        // The post is read with its old body before the edit is sent, and once more afterwards
        // with the added text.
        return Then(Then(CcmRead(title, kJourneyBody), {edit}),
                    CcmRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            FormPost("blog", "/threadlist.do?method=put_Garbage", "", {{"threadid[]", "77"}})};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        EXPECT_TRUE(SentText(sent, "/thread.do?method=add_Thread", "title", title));
        EXPECT_TRUE(SentText(sent, "/thread.do?method=add_Thread", "blog_body", kJourneyBody));
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        // The id in the form proves that the existing post was changed and not a second one added.
        EXPECT_TRUE(SentText(sent, "/thread.do?method=edit_Thread", "threadid", "77"));
        EXPECT_TRUE(SentText(sent, "/thread.do?method=edit_Thread", "blog_body", kJourneyEdit));
    };
    return j;
}

// ------------------------------------------------------------------- 10JQKA

const std::string kJqkBlog = "http://blog.10jqka.com.cn";

std::vector<TReplayExchange> JqkSignIn() {
    // The submit value is given as raw bytes, so it stays the same whatever encoding this source
    // is read in.
    TReplayExchange login = FormPost("passport", "/login", "",
                                     {{"act", "login_submit"},
                                      {"redir", kJqkBlog + "/"},
                                      {"uname", "jane"},
                                      {"passwd", kSitePassword},
                                      {"submit", "\xB5\xC7\xA1\xA1\xC2\xBC"}});
    login.Status = 302;
    login.Location = kJqkBlog + "/zmanage/index.php";
    return {login, Page("blog", "/zmanage/index.php", "<h2>博客管理</h2>", "GBK")};
}

// Here the textarea holds the paragraph tags unescaped, unlike the CCStock editor below.
std::vector<TReplayExchange> JqkRead(const std::string& title, const std::string& body) {
    return {Page("blog", "/zmanage/index.php?op=edit&id=91",
                 "<input name=\"title\" value=\"" + title + "\"><textarea name=\"content\"><p>" +
                     body +
                     "</p></textarea><iframe src=\"e.html\"></iframe><select name=\"open\">"
                     "<option value=\"1\" selected>公开</option></select>",
                 "GBK")};
}

TSiteJourney JqkJourney() {
    TSiteJourney j;
    // Signing in, writing and reading use separate hosts: the form goes to the post role, while
    // the editor and the lists come from the blog role.
    j.Roles = {{"passport", "http://upass.10jqka.com.cn"},
               {"blog", kJqkBlog},
               {"post", "http://post.blog.10jqka.com.cn"},
               {"portal", "http://www.10jqka.com.cn"}};
    j.Account = {QString::fromStdString(kJqkBlog + "/jane/"), QStringLiteral("10JQKA tea"),
                 QStringLiteral("jane"), QString::fromStdString(kSitePassword), QString()};
    j.AddAccount = [] {
        // The blog's front page gives the name in its heading and the user id 271 in a script; the
        // category id 12 has to be taken from the input's own id. The question mark that ends the
        // category address belongs to the match.
        return Then(
            JqkSignIn(),
            {Page("blog", "/zmy_blog/",
                  "<div id=\"header\"><h1>简的股市日志<em>x</em></h1><a href=\"" + kJqkBlog +
                      "/jane/\">首页</a></div><script>var user_id = "
                      "'271';</script>",
                  "GBK"),
             Page("blog", "/zmanage/pcate.php?", "<input id=\"cate_12\" value=\"茶\">", "GBK"),
             Picture("portal", "/favicon.ico", TinyPng(), "image/png")});
    };
    j.Publish = [](const std::string& title) {
        TReplayExchange post = FormPost("post", "/", "<p>提交成功</p>");
        post.Charset = "GBK";
        // The save only reports success, so the id 91 has to come from the link in the management
        // list.
        return Then({post, Page("blog", "/zmanage/index.php",
                                "<table><tr><td align=\"left\"><a href=\"/posts/91.shtml\" "
                                "title=\"" +
                                    title + "\">x</a></td></tr></table>",
                                "GBK")},
                    JqkRead(title, kJourneyBody));
    };
    // Editing posts to the same address as publishing, so it is the id field, checked below, that
    // marks it as an edit.
    j.Edit = [](const std::string& title) {
        TReplayExchange post = FormPost("post", "/", "<p>提交成功</p>");
        post.Charset = "GBK";
        return Then({post}, JqkRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Page("blog", "/zmanage/index.php?op=del&id=91", "删除成功", "GBK")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(FieldOf(sent[0], "passwd"), kSitePassword);
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        EXPECT_TRUE(SentText(sent, "/", "title", title));
        EXPECT_TRUE(SentText(sent, "/", "content", kJourneyBody));
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        EXPECT_TRUE(SentText(sent, "/", "id", "91"));
        EXPECT_TRUE(SentText(sent, "/", "content", kJourneyEdit));
    };
    return j;
}

// ------------------------------------------------------------------ CCStock

const std::string kCcsBlog = "http://blog.ccstock.cn";

// Reading back takes two pages: the editor, with its body as escaped HTML, and the public page,
// whose name joins the user id 88 and the post id 31.
std::vector<TReplayExchange> CcsRead(const std::string& title, const std::string& body) {
    return {Page("blog", "/admin/blog/edit?id=31",
                 "<input name=\"title\" value=\"" + title +
                     "\"><textarea name=\"content\">&lt;p&gt;" + body + "&lt;/p&gt;</textarea>"),
            Page("blog", "/blog/88-31.html", "<p class=\"status\"></p><div>x</div>")};
}

TSiteJourney CcsJourney() {
    TSiteJourney j;
    j.Roles = {{"passport", "http://passport.ccstock.cn"}, {"blog", kCcsBlog}};
    j.Account = {QString::fromStdString(kCcsBlog + "/u88"), QStringLiteral("CCStock tea"),
                 QStringLiteral("jane"), QString::fromStdString(kSitePassword), QString()};
    // The login is followed by a page whose album link gives the user id 88. The blog's name and
    // the category id 5 come from two settings pages, the latter out of the arguments of a script
    // link.
    j.AddAccount = [] {
        return std::vector<TReplayExchange>{
            FormPost("passport", "/login.php", "",
                     {{"username", "jane"},
                      {"charset", "UTF-8"},
                      {"password", kSitePassword},
                      {"ComeUrl", kCcsBlog}}),
            Page("blog", "/create/panel?return=http%3A%2F%2Fblog.ccstock.cn",
                 "<a href=\"/album?uid=88\">相册</a>资料修改"),
            Page("blog", "/admin/setting/base", "<input name=\"spacename\" value=\"简的股海\" />"),
            Page("blog", "/admin/category", "<a href=\"javascript:editCategory(5,'茶')\">x</a>"),
            Picture("blog", "/favicon.ico", TinyPng(), "image/png")};
    };
    j.Publish = [](const std::string& title) {
        // The add page supplies a date and a time before the form is sent. The reply "ok|88|31"
        // then carries the user and post ids that the read-back addresses are made of.
        return Then(
            {Page("blog", "/admin/blog/add",
                  "<input id=\"sdv\" value=\"2099-1-1\"><input name=\"time\" value=\"8:00\">"),
             FormPost("blog", "/admin/blog/add?ac=add_result", "ok|88|31")},
            CcsRead(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        // The form goes to the edit address without a query, while reading uses "?id=31"; an exact
        // match on the address therefore finds the save and not the read.
        return Then({FormPost("blog", "/admin/blog/edit", "ok|88|31")},
                    CcsRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{Page("blog", "/admin/blog/del?id=31", "success")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(FieldOf(sent[0], "password"), kSitePassword);
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        EXPECT_TRUE(SentText(sent, "/admin/blog/add?ac=add_result", "title", title));
        EXPECT_TRUE(SentText(sent, "/admin/blog/add?ac=add_result", "content", kJourneyBody));
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        EXPECT_TRUE(SentText(sent, "/admin/blog/edit", "id", "31"));
        EXPECT_TRUE(SentText(sent, "/admin/blog/edit", "content", kJourneyEdit));
    };
    return j;
}

TEST(CNStockJourney, ChinaCom10JQKAAndCCStockPostsArePublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    // The journeys are built after the skip check above. A fatal assertion ends only the function
    // it stands in, so a failure in one site's walk still lets the next site run, and the trace
    // names the site.
    for (const auto& [name, journey] :
         {std::pair{"ChinaCom", CcmJourney()}, std::pair{"10JQKA", JqkJourney()},
          std::pair{"CCStock", CcsJourney()}}) {
        SCOPED_TRACE(name);
        WalkSiteJourney(journey);
    }
}

}  // namespace

// A new user's HeXun, IFeng, TianYa and CNFOL blogs, replayed on 127.0.0.1: the
// account added in the wizard, an article with a picture published, edited
// and deleted; the codes TianYa, IFeng and CNFOL ask typed in the captcha window.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

const std::string kTianYaIds = "idWriter=42&Key=k9";
const std::string kTianYaBlog = "3001";
const std::string kTianYaPost = "888";

TReplayExchange TianYaPage(const std::string& target, std::string body) {
    TReplayExchange e = Page("blog", target, std::move(body), "GBK");
    return e;
}

TReplayExchange TianYaLogin(std::string answer) {
    return FormPost("passport", "/login", std::move(answer));
}

std::string TianYaLoginAnswer() {
    const std::string d = "; path=/; domain=.tianya.cn";
    return "<html><iframe src=\"http://my.tianya.cn/cookie.jsp?u=jane\"></iframe><a href=\"go?a=1"
           "&idWriter=42&intKey=k9&z=1\">go</a><script>document.cookie='user=w=jane&id=42; "
           "expires=' + e + '" +
           d + "';document.cookie='a=1" + d + "';</script></html>";
}

TReplayExchange TianYaCode(const std::string& key) {
    return Picture("blog", "/myblog/keycode/code.asp?id=" + key, TinyJpeg(), "image/jpeg");
}

std::string TianYaForm(const std::string& key) {
    return "<input name=\"BlogTitle\" value=\"简单\"><input name=\"BlogName\" value=\"jane\">"
           "<input name=\"validate_key_id\" value=\"" +
           key + "\">";
}

// The post list, where a read-back post finds its date.
TReplayExchange TianYaList() {
    return TianYaPage("/myblog/List_Post.asp?" + kTianYaIds + "&BlogID=" + kTianYaBlog +
                          "&tabItem=2&blogflags=3&spaceFlag=0",
                      "<html><body><select name=\"pagesize\"><option selected>20</option></select>"
                      "<input type=\"checkbox\" name=\"PostID\" value=\"" +
                          kTianYaPost +
                          "\"><p align=\"center\"><span>无</span><span>2026-5-4 9:30</span></p>"
                          "<img alt=\"已发布\"></body></html>");
}

// The change form, which the program reads a post back from.
TReplayExchange TianYaChangeForm(const std::string& title, const std::string& body,
                                 const std::string& flags) {
    return TianYaPage("/myblog/post_change.asp?" + kTianYaIds + "&PostID=" + kTianYaPost +
                          "&BlogID=" + kTianYaBlog + "&theflags=" + flags,
                      "<input name=\"title\" value=\"" + title +
                          "\"><select name=\"bcat\"><option value=\"0\" selected>无</option>"
                          "</select><select name=\"ChannelCate\"><option value=\"9\" selected>"
                          "旅游</option></select><table><tr><td><textarea name=\"content\">" +
                          body +
                          "</textarea></td></tr></table><table id=\"editmodepage\"></table>"
                          "<span id=\"keywordextra\"></span>" +
                          TianYaForm("kc"));
}

// The album named by the setting is there; the picture goes into it.
std::vector<TReplayExchange> TianYaPicture() {
    return {Varying(Page("photo", "/gallery", "[{\"gid\":\"5\",\"caption\":\"Blog pictures\"}]"),
                    "/gallery\\?act=getgallery&pn=1&ps=16&_random=0\\.[0-9]+"),
            FormPost("photo", "/photo?act=uploadphoto",
                     "{\"bigurl\":\"http://photo.tianya.cn/b/2.jpg\"}")};
}

TSiteJourney TianYaJourney() {
    TSiteJourney j;
    j.Roles = {{"passport", "http://passport.tianya.cn"},
               {"blog", "http://blog.tianya.cn"},
               {"personal", "http://my.tianya.cn"},
               {"photo", "http://photo.tianya.cn"},
               {"code", "http://code.tianya.cn"}};
    j.Account = {QStringLiteral("http://blog.tianya.cn/jane"), QStringLiteral("TianYa tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QStringLiteral("k7x2")};
    j.Captchas = 1;
    j.PostCaptchas = 1;
    j.EditCaptchas = 1;
    j.WithPicture = true;
    j.AddAccount = [] {
        TReplayExchange cookies = Page("personal", "/cookie.jsp?u=jane", "ok");
        cookies.SetCookies = {"tyinfo=ct=555; path=/; domain=.tianya.cn"};
        return std::vector<TReplayExchange>{
            TianYaLogin("<p>请输入验证码</p>"),
            Varying(Picture("code", "/services/ImageCodeService", TinyJpeg(), "image/jpeg"),
                    "/services/ImageCodeService\\?_i=[0-9]+"),
            TianYaLogin(TianYaLoginAnswer()),
            cookies,
            TianYaPage("/myblog/enter.asp?" + kTianYaIds,
                       "<table><tr><td class=\"font14\"><a href=\"http://jane.blog.tianya.cn/?"
                       "idWriter=42\">简</a><a href=\"/myblog/manageblog.asp?x=1&BlogID=" +
                           kTianYaBlog + "\">管理</a></td></tr></table>"),
            TianYaPage("/myblog/categories.asp?" + kTianYaIds + "&BlogID=" + kTianYaBlog +
                           "&tabItem=2&blogflags=5&spaceFlag=0",
                       "<table><tr><td class=\"tdlineg\"><a href=\"javascript:modifySubscribe("
                       "'Travel Notes'," +
                           kTianYaBlog + ",17)\">x</a></td></tr></table>"),
            Picture("blog", "/images/favicon.ico", TinyPng(), "image/png"),
        };
    };
    const std::string ids = kTianYaIds + "&BlogID=" + kTianYaBlog;
    j.Publish = [ids](const std::string& title) {
        TReplayExchange post =
            FormPost("blog", "/myblog/post_process.asp?" + ids,
                     "内容已成功提交到服务器！<a href='x?&PostID=" + kTianYaPost + "'>");
        post.Charset = "GBK";
        return Then(TianYaPicture(),
                    {TianYaPage("/myblog/new_post.asp?" + ids, TianYaForm("k1")), TianYaCode("k1"),
                     post, TianYaChangeForm(title, kJourneyBody, "0"), TianYaList()});
    };
    j.Edit = [ids](const std::string& title) {
        TReplayExchange submit = FormPost(
            "blog", "/myblog/post_change_submit.asp?" + ids + "&theflags=1", "内容更改已完成！");
        submit.Charset = "GBK";
        return Then(
            TianYaPicture(),
            {TianYaChangeForm(title, kJourneyBody, "1"), TianYaCode("kc"), submit,
             TianYaChangeForm(title, std::string(kJourneyBody) + kJourneyEdit, "0"), TianYaList()});
    };
    j.Delete = [ids](const std::string&) {
        TReplayExchange remove = FormPost("blog", "/myblog/post_delete.asp?" + ids, "删除成功！");
        remove.Charset = "GBK";
        return std::vector<TReplayExchange>{remove};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(FieldOf(sent[0], "vpassword"), "p&ss+w rd%");
        EXPECT_EQ(FieldOf(sent[2], "vc"), "k7x2");
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 5u);
        EXPECT_EQ(FieldOf(sent[4], "title", "GBK"), title);
        EXPECT_EQ(FieldOf(sent[4], "validate_key", "GBK"), "k7x2");
        const std::string body = FieldOf(sent[4], "content", "GBK");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://photo.tianya.cn/b/2.jpg"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 5u);
        EXPECT_EQ(FieldOf(sent[4], "PostID"), kTianYaPost);
        EXPECT_NE(FieldOf(sent[4], "content", "GBK").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

// ------------------------------------------------------------------ IFeng

const std::string kIFeng = "http://blog.ifeng.com";
const std::string kIFengPanel = "/usercp/index.php?op=bloglist";

// A kept sign-in: the log-in page answers with the user's number, then the
// control panel names the blog.
std::vector<TReplayExchange> IFengPanel() {
    return {
        Page("blog", "/_login.php", "<script>var arr = new Array(); arr[2] = \"1234\";</script>"),
        Page("blog", kIFengPanel,
             "<div class=\"blofIf_blue blofIf_pad\"><a href=\"" + kIFeng +
                 "/1234.html\">我的博客</a></div>")};
}

std::string IFengList(const std::string& title) {
    std::string rows;
    if (!title.empty())
        rows =
            "<tr><td><span class=\"lightblue03\">[公开]</span><a href=\"/article/99.html\" "
            "title=\"" +
            title +
            "\">t</a></td><td class=\"lightgrey03\"><span>分类</span><span>2026-05-04 "
            "09:30:00</span></td><td class=\"lightblue03\">编辑</td></tr>";
    return "<html><body><table>" + rows + "</table></body></html>";
}

// The post read back: its edit page, then its date from the list.
std::vector<TReplayExchange> IFengRead(const std::string& title, const std::string& body) {
    return Then(
        Then(IFengPanel(), {Page("blog", "/usercp/index.php?op=blogedit&itemid=99",
                                 "<input name=\"subject\" value=\"" + title +
                                     "\"><select name=\"itemtypeid\"><option value=\"0\" "
                                     "selected>无</option></select><script>var mess = '<p>" +
                                     body +
                                     "</p>';</script><input name=\"allowreply\" value=\"1\" "
                                     "checked>")}),
        Then(IFengPanel(), {Page("blog", kIFengPanel + "&page=1", IFengList(title))}));
}

std::vector<TReplayExchange> IFengPicture() {
    return Then(IFengPanel(), {Page("blog", "/usercp/index.php?op=blogpost",
                                    "<input name=\"chash\" value=\"h1\">"),
                               FormPost("blog", "/blog/blog_ajax.php",
                                        "{\"url\":\"http:\\/\\/img.ifeng.com\\/1.png\"}")});
}

TSiteJourney IFengJourney() {
    TSiteJourney j;
    j.Roles = {{"blog", kIFeng}};
    j.Account = {QString::fromStdString(kIFeng + "/1234.html"), QStringLiteral("IFeng tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QStringLiteral("k7x2")};
    j.PostCaptchas = 1;
    j.WithPicture = true;
    j.AddAccount = [] {
        TReplayExchange login = FormPost(
            "blog", "/_login.php", "<script>var arr = new Array(); arr[2] = \"1234\";</script>");
        login.SetCookies = {"ifeng=1; path=/"};
        return Then(
            {login,
             Page("blog", kIFengPanel,
                  "<div class=\"blofIf_blue blofIf_pad\"><a href=\"" + kIFeng +
                      "/1234.html\">我的博客</a></div>"),
             Page("blog", "/1234.html",
                  "<meta charset=\"utf-8\"><div id=\"title01\"><a href=\"/1234.html\">"
                  "简单生活</a></div>")},
            Then(IFengPanel(), {Page("blog", "/usercp/index.php?op=blogtype",
                                     "<select name=\"itemtypeid\"><option value=\"0\">无</option>"
                                     "</select>"),
                                Picture("blog", "/favicon.ico", TinyPng(), "image/png")}));
    };
    j.Publish = [](const std::string& title) {
        return Then(Then(IFengPicture(),
                         Then(IFengPanel(),
                              {Page("blog", "/usercp/index.php?op=blogpost",
                                    "<form><input name=\"chash\" value=\"c0ffee\"></form><img "
                                    "src=\"/captcha.php?action=blog&r=1\">请输入验证码"),
                               Varying(Picture("blog", "/captcha.php", TinyJpeg(), "image/jpeg"),
                                       "/captcha\\.php\\?action=blog&r=0\\.[0-9]+"),
                               FormPost("blog", "/usercp/index.php",
                                        "<script>top.location.replace('/article/99.html');"
                                        "</script>"),
                               Page("blog", "/article/99.html", "<p>文章</p>")})),
                    IFengRead(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        return Then(
            Then(IFengPicture(),
                 Then(IFengPanel(), {Page("blog", "/usercp/index.php?op=blogedit&itemid=99",
                                          "<input name=\"chash\" value=\"c1\">"),
                                     FormPost("blog", "/usercp/index.php",
                                              "<script>top.location.replace('/article/99.html');"
                                              "</script>"),
                                     Page("blog", "/article/99.html", "<p>ok</p>")})),
            IFengRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return Then(IFengPanel(),
                    {Page("blog", "/usercp/index.php?op=blogdel&itemid=99&_t=1", "<p>ok</p>"),
                     Page("blog", kIFengPanel + "&page=1", IFengList(std::string()))});
    };
    // The post's parts: its code, body and picture; the edit its own form's.
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 9u);
        EXPECT_EQ(FieldOf(sent[8], "subject"), title);
        EXPECT_EQ(FieldOf(sent[8], "chash"), "c0ffee");
        EXPECT_EQ(FieldOf(sent[8], "captcha"), "k7x2");
        const std::string body = FieldOf(sent[8], "rte1");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://img.ifeng.com/1.png"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 8u);
        EXPECT_EQ(FieldOf(sent[7], "itemid"), "99");
        EXPECT_EQ(FieldOf(sent[7], "chash"), "c1");
        EXPECT_EQ(FieldOf(sent[7], "subject"), title);
        EXPECT_NE(FieldOf(sent[7], "rte1").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

// ------------------------------------------------------------------ CNFOL

const std::string kCnfol = "http://blog.cnfol.com";

// The owner's home, read at each sign-in: it lists the blog.
TReplayExchange CnfolWelcome() {
    return Page("blog", "/register/Home",
                "<table class=\"cen2-a-3\"><tr><td><a href=\"" + kCnfol +
                    "/jane\">简单理财</a><a href=\"" + kCnfol +
                    "/blogcnfol/x\">end</a></td></tr></table>");
}

TReplayExchange CnfolAction(std::string answer) {
    return FormPost("blog", "/jane/article/Action", std::move(answer));
}

// The post's edit answer and page, which the program reads it back from.
std::vector<TReplayExchange> CnfolRead(const std::string& title, const std::string& body) {
    return {CnfolWelcome(),
            FormPost("blog", "/jane/article/Edit",
                     "<select name=\"property\"><option value=\"1\" selected>原创</option>"
                     "</select><input name=\"title\" value=\"" +
                         title +
                         "\"><input name=\"tag\" value=\"\"><select name=\"tagid\"><option "
                         "value=\"1470\" selected>其他</option></select><textarea "
                         "name=\"summary\"></textarea><textarea name=\"content\"><p>" +
                         body +
                         "</p></textarea></td></tr></table><span id=\"x\"></span><select "
                         "name=\"sortid\"><option selected value=\"12,a\">默认</option></select>"
                         "<select name=\"readstatus\"><option value=\"0\" selected>公开</option>"
                         "</select>"),
            Page("blog", "/jane/article/1777880000-42.html",
                 "阅读对象：公开 栏目：<a href=\"/jane/sort/12\">默认</a>")};
}

std::vector<TReplayExchange> CnfolPicture() {
    const std::string upload = kCnfol + "/upload/form?urls=" + kCnfol + "/back";
    return {CnfolWelcome(),
            Page("blog", "/FCKeditor/editor/dialog/fck_image_.html",
                 "<script>window.location.href='" + upload + "';</script>"),
            Page("blog", "/upload/form?urls=" + kCnfol + "/back", "form"),
            FormPost("passport", "/comupload/action",
                     "附件上传成功!<script>location.href='http://upload.cnfol.com/done?id=5';"
                     "</script>"),
            Page("blog", "/done?id=5", "<img src=\"http://img.cnfol.com/5.png\">")};
}

TReplayExchange CnfolCode() {
    return Varying(Picture("blog", "/register/varify", TinyJpeg(), "image/jpeg"),
                   "/register/varify\\?t=1&[0-9]+");
}

const char* const kCnfolForm =
    "<input id=\"memid\" value=\"8801\"><input name=\"groupStr\" value=\"g1\"><input "
    "name=\"blogName\" value=\"简单\"><input id=\"flashCode\" value=\"f1\"><select "
    "name=\"sortId\" id=\"sortId\"><option value=\"12\">默认</option></select>";

TSiteJourney CnfolJourney() {
    TSiteJourney j;
    j.Roles = {{"passport", "http://passport.cnfol.com"},
               {"blog", kCnfol},
               {"upload", "http://upload.cnfol.com"}};
    j.Account = {QString::fromStdString(kCnfol + "/jane"), QStringLiteral("CNFOL tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QStringLiteral("k7x2")};
    j.PostCaptchas = 1;
    j.WithPicture = true;
    j.AddAccount = [] {
        TReplayExchange login = FormPost("passport", "/accounts/Login", "ok");
        login.SetCookies = {"cnfol=1; path=/"};
        return std::vector<TReplayExchange>{
            login,
            CnfolWelcome(),
            Page("blog", "/jane/article/Add", "<input id=\"memid\" value=\"8801\">"),
            CnfolWelcome(),
            Page("blog", "/jane/articlesort/List",
                 "<table class=\"bd_tab\"><tr><td><a href=\"" + kCnfol +
                     "/manage/article/sortlist/12\">默认&nbsp;</a></td></tr></table><form>"),
            Picture("blog", "/favicon.ico", TinyPng(), "image/png")};
    };
    j.Publish = [](const std::string& title) {
        return Then(
            Then(CnfolPicture(),
                 {CnfolWelcome(), Page("blog", "/jane/article/Add", kCnfolForm), CnfolCode(),
                  CnfolAction("{\"msg\":\"\\u6587\\u7ae0\\u53d1\\u8868\\u6210\\u529f\","
                              "\"appeartime\":\"1777880000\",\"articleid\":\"42\"}")}),
            CnfolRead(title, kJourneyBody));
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 9u);
        ASSERT_FALSE(sent[3].Parts.empty());
        EXPECT_EQ(FieldOf(sent[8], "title"), title);
        EXPECT_EQ(FieldOf(sent[8], "validate"), "k7x2");
        const std::string body = FieldOf(sent[8], "content");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://img.cnfol.com/5.png"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 8u);
        EXPECT_EQ(FieldOf(sent[7], "articleid"), "42");
        EXPECT_EQ(FieldOf(sent[7], "title"), title);
        EXPECT_NE(FieldOf(sent[7], "content").find(kJourneyEdit), std::string::npos);
    };
    j.Edit = [](const std::string& title) {
        return Then(Then(CnfolPicture(),
                         {CnfolWelcome(), FormPost("blog", "/jane/article/Edit", kCnfolForm),
                          CnfolAction("编辑修改成功")}),
                    CnfolRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            CnfolWelcome(),
            Page("blog", "/jane/manage/article/List",
                 "<script>var memberid = 8801 ; var flashCode = \"f3\";</script>"),
            CnfolAction("{\"msg\":\"文章删除成功\"}")};
    };
    return j;
}

// ------------------------------------------------------------------ HeXun

const std::string kHeXunBlog = "http://jane.blog.hexun.com";

TReplayExchange HeXunPage(const std::string& role, const std::string& target, std::string body) {
    return Page(role, target, std::move(body), "GBK");
}

// The owner's home and blog pages, read at each sign-in and kept one.
std::vector<TReplayExchange> HeXunHome() {
    return {HeXunPage("home", "/myhome.html",
                      "<div class=\"login fri\"><a href=\"http://home.hexun.com/myhome.html?id="
                      "jane\">我的</a></div>"),
            HeXunPage("blog", "/", "<div class=\"site_description\">简单生活</div>")};
}

TReplayExchange HeXunForm() {
    return HeXunPage("post", "/jane/postarticle.aspx",
                     "<select name=\"NewEditArticle2008_1:CategoryList\"><option value=\"0\">默认"
                     "</option><option value=\"11\">财经</option></select>");
}

// The site's suggested tags for the text.
TReplayExchange HeXunSuggest() {
    TReplayExchange suggest = FormPost("post", "/ResponseClient.aspx", "<keyword>财经</keyword>");
    suggest.Charset = "GBK";
    return suggest;
}

std::vector<TReplayExchange> HeXunPicture() {
    TReplayExchange upload = FormPost("photo", "/upload/upload.aspx?isbbs=true",
                                      "<script language='javascript'>parent.done('<img "
                                      "src=http://p.hexun.com/s_9.jpg />')</script>");
    return {HeXunPage("photo", "/upload/upload.aspx?isbbs=true",
                      "<input id=\"__VIEWSTATE\" value=\"vs1\"><input id=\"__EVENTVALIDATION\" "
                      "value=\"ev2\">"),
            upload};
}

// A post read back: its page for the date, its edit form for the rest.
std::vector<TReplayExchange> HeXunRead(const std::string& title, const std::string& body) {
    return Then(HeXunHome(),
                {HeXunPage("blog", "/557_d.html",
                           "<span class=\"ArticleTitleText\">" + title +
                               "</span> <span>[2026-05-04 09:30:00]</span><a href=\"/x\">x</a>"),
                 HeXunPage("post", "/i/articleedit.aspx?Blogname=jane&articleid=557",
                           "<input name=\"TitleTextbox\" value=\"" + title +
                               "\"><select name=\"NewEditArticle2008_1:CategoryList\"><option "
                               "selected value=\"0\">默认</option></select><textarea "
                               "name=\"ContentSpaw\">&lt;p&gt;" +
                               body +
                               "&lt;/p&gt;</textarea><input name=\"TagTextbox\" value=\"财经\">"
                               "<textarea name=\"BriefTextbox\"></textarea><input "
                               "name=\"AcceptCommentCheckbox\" value=\"1\" checked>")});
}

TSiteJourney HeXunJourney() {
    TSiteJourney j;
    j.Roles = {{"login", "http://reg.hexun.com"},
               {"home", "http://home.hexun.com"},
               {"post", "http://post.blog.hexun.com"},
               {"photo", "http://photo.hexun.com"},
               {"blog", kHeXunBlog}};
    j.Account = {QString::fromStdString(kHeXunBlog + "/"), QStringLiteral("HeXun tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QString()};
    j.WithPicture = true;
    j.AddAccount = [] {
        TReplayExchange login = FormPost("login", "/login.aspx", "");
        login.SetCookies = {"hx=1; path=/"};
        return Then(
            Then(Then(Then({login}, HeXunHome()),
                      {HeXunPage("blog", "/", "<div class=\"site_description\">简单生活</div>")}),
                 HeXunHome()),
            {HeXunForm(), Picture("blog", "/favicon.ico", TinyPng(), "image/png")});
    };
    j.Publish = [](const std::string& title) {
        TReplayExchange post =
            FormPost("post", "/PostArticleHandler.ashx", "ok|" + kHeXunBlog + "/557_d.html|");
        post.Charset = "GBK";
        return Then(Then(Then(Then(HeXunHome(), HeXunPicture()), HeXunHome()),
                         {HeXunForm(), HeXunSuggest(), post,
                          HeXunPage("blog", "/557_d.html", "<p>[2026-05-04 09:30:00]</p>")}),
                    HeXunRead(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        TReplayExchange post = FormPost("post", "/PostArticleHandler.ashx", "ok");
        post.Charset = "GBK";
        return Then(Then(Then(Then(HeXunHome(), HeXunPicture()), HeXunHome()),
                         {HeXunSuggest(), post, HeXunPage("blog", "/", "<a>进入我的家</a>"),
                          HeXunPage("blog", "/557_d.html",
                                    "<span class=\"ArticleTitleText\">" + title +
                                        "</span>[2026-05-04 09:30:00]")}),
                    HeXunRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return Then(
            HeXunHome(),
            {FormPost("post", "/inc/adminarticle.aspx?blogname=jane&deltype=1&page=1", "<p>ok</p>"),
             HeXunPage("blog", "/", "<html><body>无文章</body></html>")});
    };
    // The password as typed; the post with its tags, body and picture.
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(FieldOf(sent[0], "password", "GBK"), "p&ss+w rd%");
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 9u);
        ASSERT_FALSE(sent[3].Parts.empty());
        EXPECT_EQ(FieldOf(sent[8], "TitleTextbox", "GBK"), title);
        EXPECT_EQ(FieldOf(sent[8], "TagTextbox", "GBK"), "财经");
        const std::string body = FieldOf(sent[8], "ContentSpaw", "GBK");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://p.hexun.com/b_9.jpg"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 8u);
        EXPECT_EQ(FieldOf(sent[7], "articleid"), "557");
        EXPECT_EQ(FieldOf(sent[7], "TitleTextbox", "GBK"), title);
        EXPECT_NE(FieldOf(sent[7], "ContentSpaw", "GBK").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(HeXunIFengTianYaCnfolJourney,
     AHeXunBlogIsAddedAndAnArticleWithAPicturePublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(HeXunJourney());
}

TEST(HeXunIFengTianYaCnfolJourney, ATianYaBlogIsAddedAndAnArticleWithAPictureGoesOutWithItsCodes) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(TianYaJourney());
}

TEST(HeXunIFengTianYaCnfolJourney, ACnfolBlogIsAddedAndAnArticleWithAPictureGoesOutWithItsCodes) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(CnfolJourney());
}

TEST(HeXunIFengTianYaCnfolJourney, AnIFengBlogIsAddedAndAnArticleWithAPictureGoesOutWithItsCode) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(IFengJourney());
}

}  // namespace

// A new user's TaoBao, Bokee (personal and company), HiMop and SouFun blogs,
// replayed on 127.0.0.1: each account added in the wizard, an article
// published (with a picture where the site takes the editor's PNG), edited
// and deleted; TaoBao signs in over HTTPS and asks the code typed in the
// program's window on the post, Bokee at sign-in, SouFun on the post.

#include "JourneyHarness.h"
#include "KibRichTextEditor.h"
#include "SiteJourneyPortals.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace journey;

namespace {

// Serves as the address of the "blog" role and as the prefix of the blog URLs and redirect targets
// below, so those stay on the replayed host when it changes.
const std::string kTbBlog = "http://jianghu.taobao.com";
const std::string kTbBlogUrl = kTbBlog + "/u/5501/blog/blog_list.htm";
// The "&" and "+" both have a meaning in an encoded form. CheckAccount compares the decoded field
// with this exact text, so a password sent without encoding would be cut at the "&" or have its
// "+" read as a space.
const std::string kTbPassword = "p&ss+w";
// Goes out in the upload answer and is looked for again in the article's content, which shows that
// the program used the address the site gave it.
const std::string kTbPicture = "http://img.taobao.test/tea.png";

// Plants two values that later requests must carry. The token tok2 has to appear in the address
// that creates a category, and the session S9 in the address that fetches the code picture.
std::string TbEditorPage() {
    return "<input name='_tb_token_' type='hidden' value='tok2'><img "
           "src=\"http://comment.taobao.com/auction/checkcode?sessionID=S9\">";
}

// Publish and Edit both begin with these two exchanges, so the article's own requests start at
// index 2 there. The checks that read sent[5] and sent[4] count from this.
std::vector<TReplayExchange> TbPictureUpload() {
    return {Page("blog", "/article/editArticle.htm", TbEditorPage()),
            FormPost("blog", "/article/image_update.htm",
                     "{\"imgUrl\":\"" + kTbPicture + "\",\"ok\":1}")};
}

// Takes the exchange by value and changes the copy, so a FormPost result can be wrapped in place.
// When publishing, the redirect is where the new article's id appears: aid=8801 in the location,
// then the same aid in the edit page that is read back.
TReplayExchange TbRedirected(TReplayExchange e, const std::string& location) {
    e.Status = 302;
    e.Location = location;
    return e;
}

// The body stands in the textarea as escaped HTML, as a real edit page would hold it, so a body of
// "x" arrives as &lt;p&gt;x&lt;/p&gt; and has to be unescaped. Title and body are inserted as they
// are, so the title must not hold a double quote.
std::string TbEditPage(const std::string& title, const std::string& body) {
    return "<input name='_tb_token_' type='hidden' value='tok3'><input id=\"articleTitle\" "
           "value=\"" +
           title + "\"><textarea id=\"blog_post\">&lt;p&gt;" + body + "&lt;/p&gt;</textarea>";
}

// Returns the content of the first part with this name. A missing part gives a visible "<no part
// ...>" text instead of an empty string, which keeps "absent" apart from "present but empty" and
// makes a failed comparison readable. CheckEdit relies on that text for subStatus.
std::string TbPart(const TReplayRequest& request, const std::string& name) {
    for (const TReplayPart& part : request.Parts)
        if (part.Name == name)
            return part.Content;
    return "<no part " + name + ">";
}

// Three exchanges: the login page with tid T77 and token tok1, the login form, and a blog page
// that names the user's blog address inside a script. That address is a parameter because the two
// TaoBao tests use different blogs. The login form stays at index 1, where CheckAccount reads it.
std::vector<TReplayExchange> TbSignIn(const std::string& blogUrl) {
    return {Page("login", "/member/login.jhtml?f=top&redirectURL=http%3A%2F%2Fwww.taobao.com",
                 "<a href='x?a=1&tid=T77&b=2'></a><input name='_tb_token_' type='hidden' "
                 "value='tok1'>"),
            FormPost("login", "/member/login.jhtml", "<p>ok</p>"),
            Page("blog", "/article/artiList.htm?tracelog=jhleftmenu",
                 "<script>window.clipboardData.setData(\"Text\",\"" + blogUrl + "\")</script>")};
}

// The t parameter changes from one request to the next, so the address is matched by a pattern and
// the target given to Picture is left empty. S9 must agree with the session in TbEditorPage.
TReplayExchange TbCode() {
    return Varying(Picture("captcha", "", TinyJpeg(), "image/jpeg"),
                   "/auction/checkcode\\?sessionID=S9&t=[0-9]+");
}

// Builds the whole script for one site: the hosts by role name, the account, the exchanges for
// each stage, and the checks on what was sent. Each exchange names its host by a role, so a role
// used below must be listed here.
TSiteJourney TbJourney() {
    TSiteJourney j;
    j.Roles = {{"login", "https://login.taobao.com"},
               {"blog", kTbBlog},
               {"captcha", "http://comment.taobao.com"},
               {"home", "http://www.taobao.com"}};
    j.Account = {QString::fromStdString(kTbBlogUrl), QStringLiteral("TaoBao tea"),
                 QStringLiteral("jane"), QString::fromStdString(kTbPassword),
                 QStringLiteral("k7x2")};
    j.WithPicture = true;
    // The code is needed while publishing, not at sign-in, and the edit script has no code
    // picture. The expected answer is the account's last value, k7x2.
    j.PostCaptchas = 1;
    // After sign-in come the blog page with its title, the page with the category list (id 31) and
    // the icon. The two Chinese pages are served as GBK, so names come out right only if the
    // program decodes that charset.
    j.AddAccount = [] {
        return Then(
            TbSignIn(kTbBlogUrl),
            {Page("blog", "/u/5501/blog/blog_list.htm",
                  "<title>简的茶馆 - 淘宝江湖</title><a href='x?a=1&userid=u42&b'>me</a>", "GBK"),
             Page("blog", "/article/arti_list.htm",
                  "<select onchange=\"go(articleTypeId)\"><option value=\"31\">绿茶"
                  "</option></select><div></div>",
                  "GBK"),
             Picture("home", "/favicon.ico", TinyPng(), "image/png")});
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        // The size is asserted first because an index past the end would be undefined behaviour;
        // ASSERT leaves the lambda when the list is too short.
        ASSERT_GE(sent.size(), 2u);
        const auto form = FormOf(sent[1]);
        ASSERT_GE(form.size(), 2u);
        // Compares by position as well as by name, so user name and password must be the first two
        // fields of the form, in this order.
        EXPECT_EQ(form[0], std::make_pair(std::string("TPL_username"), std::string("jane")));
        EXPECT_EQ(form[1], std::make_pair(std::string("TPL_password"), kTbPassword));
    };
    // With the upload at 0 and 1, the order is editor page 2, code picture 3, login check 4,
    // article form 5 and the page read back 6. CheckPublish depends on that order, so an exchange
    // added before the form moves its index.
    j.Publish = [](const std::string& title) {
        TReplayExchange code = Picture("captcha", "", TinyJpeg(), "image/jpeg");
        code = Varying(code, "/auction/checkcode\\?sessionID=S9&t=[0-9]+");
        return Then(
            TbPictureUpload(),
            {Page("blog", "/article/editArticle.htm", TbEditorPage()), code,
             FormPost("blog", "/json/check_login.htm", "{}"),
             TbRedirected(FormPost("blog", "/article/editArticle.htm", ""),
                          kTbBlog + "/article/show_article.htm?aid=8801"),
             Page("blog", "/article/edit_article.htm?aid=8801", TbEditPage(title, kJourneyBody))});
    };
    // There is no code picture here, so the article form moves up to index 4: upload 0 and 1, edit
    // page 2, login check 3, form 4. The first edit page has an empty body, while the last one
    // holds the text with the edit added, as a saved article would.
    j.Edit = [](const std::string& title) {
        return Then(TbPictureUpload(),
                    {Page("blog", "/article/edit_article.htm?aid=8801", TbEditPage(title, "")),
                     FormPost("blog", "/json/check_login.htm", "{}"),
                     TbRedirected(FormPost("blog", "/article/edit_article.htm?aid=8801", ""),
                                  kTbBlog + "/article/show_article.htm?aid=8801"),
                     Page("blog", "/article/edit_article.htm?aid=8801",
                          TbEditPage(title, std::string(kJourneyBody) + kJourneyEdit))});
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            TbRedirected(FormPost("blog", "/article/delete_article.htm", "",
                                  {{"_tb_token_", "tok1"}, {"aid", "8801"}}),
                         kTbBlog + "/article/arti_list.htm")};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        // Six requests are enough because the highest index read below is 5; the page read back
        // afterwards is not inspected.
        ASSERT_GE(sent.size(), 6u);
        // The part count is tested first, so Parts[0] is not touched when there are no parts.
        // rfind with position 0 can match only at the very start, which makes it a prefix test for
        // the PNG signature. The \x89 escape ends at "P" because that is not a hex digit.
        EXPECT_TRUE(sent[1].Parts.size() == 2 && sent[1].Parts[0].Name == "imgFile" &&
                    sent[1].Parts[0].Content.rfind("\x89PNG", 0) == 0);
        const TReplayRequest& article = sent[5];
        EXPECT_EQ(TbPart(article, "_fmh.e._0.a"), title);
        const std::string content = TbPart(article, "_fmh.e._0.ar");
        // Both must be in the same content: the text typed in the editor, and the picture under
        // the address from the upload answer.
        EXPECT_NE(content.find(kJourneyBody), std::string::npos) << content;
        EXPECT_NE(content.find(kTbPicture), std::string::npos) << content;
        EXPECT_EQ(TbPart(article, "checkCode"), "k7x2");
        EXPECT_EQ(TbPart(article, "subStatus"), "edit");
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 5u);
        const TReplayRequest& article = sent[4];
        EXPECT_EQ(TbPart(article, "articleId"), "8801");
        EXPECT_EQ(TbPart(article, "_fmh.e._0.a"), title);
        EXPECT_NE(TbPart(article, "_fmh.e._0.ar").find(kJourneyEdit), std::string::npos);
        // An edit must leave this part out altogether. The expected value is the text TbPart
        // returns for a missing part, so the two wordings have to stay the same.
        EXPECT_EQ(TbPart(article, "subStatus"), "<no part subStatus>");
    };
    return j;
}

TEST(TaoBaoJourney, AnArticleWithAPictureIsPublishedWithACodeEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(TbJourney());
}

// A category made in the editor's Category page goes to the site whole, "&"
// and all, while the article that is filed under it is sent.
TEST(TaoBaoJourney, ACategoryMadeInTheEditorIsCreatedOnTheSiteAndCarriesTheArticle) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    // Another blog number than the 5501 of the journey above, so the account added here has an
    // address of its own.
    const std::string blogUrl = kTbBlog + "/u/6601/blog/blog_list.htm";
    // Borrows just the role table from the journey; the exchanges and checks of this test are
    // written out below.
    TProgramSiteBench bench(TbJourney().Roles);
    ClearMessages();
    SetMessageAnswers({});
    const TErrorWindows errors;
    // The category page offers no category at all, so the one made in the editor later has no
    // counterpart on the site and must be created there.
    bench.Replay().Expect(Then(
        TbSignIn(blogUrl),
        {Page("blog", "/u/6601/blog/blog_list.htm", "<title>吉姆的茶 - 淘宝江湖</title>", "GBK"),
         Page("blog", "/article/arti_list.htm", "<p>no categories</p>"),
         Picture("home", "/favicon.ico", TinyPng(), "image/png")}));
    const TSiteAccountAdded added =
        AddSiteAccount({QString::fromStdString(blogUrl), QStringLiteral("TaoBao garden"),
                        QStringLiteral("jim"), QString::fromStdString(kTbPassword), QString()});
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    // The later steps need a real blog id, so a failed setup ends the test here with the reason
    // and the transcript.
    ASSERT_GT(added.Blog, 0) << added.Why.toStdString() << "\n" << bench.Transcript();

    const QString title = UniqueTitle(QStringLiteral("Tea garden"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QString::fromLatin1(kJourneyBody));
    ASSERT_NE(window, nullptr);
    // The blog is picked by its title, the part of the site's page title before " - 淘宝江湖". An
    // empty result means success; otherwise the text tells why it failed.
    const QString made =
        AddBlogCategory(*window, QStringLiteral("吉姆的茶"), QStringLiteral("茶 & 点心"));
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    ASSERT_TRUE(Save(*window));
    const TCaptchaWindows captchas(QStringLiteral("k7x2"));
    // The address varies in t but must carry tok2, the token of the editor page fetched just
    // before. The "&" in the category name has to be encoded by the program, or the form would
    // split there and groupName would end at "茶 ". The answer gives the new category the id 40.
    TReplayExchange category =
        Varying(FormPost("blog", "/json/addType.htm", "{\"msg\":\"SUCCESS\",\"groupId\":\"40\"}",
                         {{"status", "1"}, {"groupName", "茶 & 点心"}}),
                "/json/addType\\.htm\\?_input_charset=utf-8&t=[0-9]+&_tb_token_=tok2");
    // The request log already holds the sign-in requests, so its length is noted before sharing
    // and later indices are counted from it. From there: editor page 0, category 1, code picture
    // 2, login check 3, article form 4.
    const size_t from = bench.Replay().Requests().size();
    bench.Replay().Expect(Then({Page("blog", "/article/editArticle.htm", TbEditorPage()), category},
                               {TbCode(), FormPost("blog", "/json/check_login.htm", "{}"),
                                TbRedirected(FormPost("blog", "/article/editArticle.htm", ""),
                                             kTbBlog + "/article/show_article.htm?aid=8802"),
                                Page("blog", "/article/edit_article.htm?aid=8802",
                                     TbEditPage(title.toStdString(), kJourneyBody))}));
    ASSERT_TRUE(Share(*window, {{added.Blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    // One code is asked for in the whole share; creating the category must not ask for another.
    EXPECT_EQ(captchas.Answered(), 1);
    const std::vector<TReplayRequest> sent = bench.Replay().Requests();
    // Strictly greater, because from + 4 is itself read as an index below.
    ASSERT_GT(sent.size(), from + 4) << bench.Transcript();
    // Ties the two requests together: the groupId from the addType answer must be the category
    // that the article is filed under.
    EXPECT_EQ(TbPart(sent[from + 4], "_fmh.e._0.art"), "40");
    EXPECT_EQ(TbPart(sent[from + 4], "_fmh.e._0.a"), title.toStdString());
    Shot(QStringLiteral("taobao-category-published"), MainWindow());
    // The watcher was created before the account was added, so this covers the setup as well as
    // the share.
    EXPECT_TRUE(errors.Shown().isEmpty()) << errors.Shown().toStdString();
    window->CloseByProgram();
}

// ------------------------------------------------------------------ Bokee

const std::string kBkRoot = "http://www.bokee.net";
const std::string kBkPicture = "http://pic.bokee.test/tea.png";

// The picture's address comes back as an argument of a script call and not as JSON, so it has to
// be read out of the script text.
TReplayExchange BkUpload() {
    return FormPost("bokee", "/userfilemodule/upload.do?action=fckupload",
                    "<script>OnUploadCompleted(0,\"" + kBkPicture + "\");</script>");
}

// The code picture comes before the login because its answer is one of the login fields
// (loginRand). The redirect leads to the same page that returnurl asks for, and both journeys
// serve that page as their next exchange.
std::vector<TReplayExchange> BkSignIn(const std::string& user) {
    TReplayExchange login = FormPost("bokee", "/usermodule/userManager_quickLogin.do", "",
                                     {{"username", user},
                                      {"password", "p&ss+w"},
                                      {"loginRand", "k7x2"},
                                      {"validdays", "none"},
                                      {"returnurl", "/companymodule/manager/index.jsp"}});
    login.Status = 302;
    login.Location = kBkRoot + "/companymodule/manager/index.jsp";
    return {Page("bokee", "/usermodule/choosePath.do?action=login", "<form></form>"),
            Picture("bokee", "/includes/image.jsp?rand=loginRand", TinyJpeg(), "image/jpeg"),
            login};
}

// One page serves both journeys. It holds the personal blog's link, the company blog /c/77 and, in
// the manage link, the company id c77. The personal journey goes on with the first link, while the
// company journey uses c77 in its later addresses.
std::string BkManager(const std::string& personal) {
    return "<div id=\"menu\"><a href=\"" + personal +
           "\">博客</a></div><h3 class=\"f14\"><a "
           "href=\"" +
           kBkRoot + "/c/77\">简的茶社</a></h3><a href=\"" + kBkRoot +
           "/companymodule/company_companyManager.do?id=c77\">管理</a>";
}

std::string BkPart(const TReplayRequest& request, const std::string& name) {
    return FieldOf(request, name);
}

TSiteJourney BokeeJourney() {
    TSiteJourney j;
    j.Roles = {{"bokee", kBkRoot}, {"personal", "http://jane.bokee.com"}};
    j.Account = {QStringLiteral("http://jane.bokee.com"), QStringLiteral("Bokee tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w"), QStringLiteral("k7x2")};
    // Captchas and not PostCaptchas: the code is used up in BkSignIn, and nothing in Publish or
    // Edit asks for one.
    j.Captchas = 1;
    j.WithPicture = true;
    // The personal blog's title is read from its own host, and the category id 41 appears only
    // inside the table row's id attribute.
    j.AddAccount = [] {
        return Then(
            BkSignIn("jane"),
            {Page("bokee", "/companymodule/manager/index.jsp", BkManager("http://jane.bokee.com")),
             Page("personal", "/", "<title>简的博客-其他职业博客</title>"),
             Page("bokee", "/bloggermodule/blogtype_list.do",
                  "<table><tr id=\"table_weblogtype_41\"><td>绿茶</td></tr></table>"),
             Picture("bokee", "/favicon.ico", TinyPng(), "image/png")});
    };
    // Publish and Edit capture this lambda by copy. They run after BokeeJourney has returned, so a
    // capture by reference would point to a local that no longer exists.
    const auto editPage = [](const std::string& title, const std::string& body) {
        return Page("bokee", "/bloggermodule/blogadmin2_editblog.do?id=901",
                    "<input name=\"title\" value=\"" + title +
                        "\"><input name=\"content\" "
                        "value=\"&lt;p&gt;" +
                        body +
                        "&lt;/p&gt;\"><input name=\"contributeble\" "
                        "value=\"1\">");
    };
    // The new article's id, 901, is found in the redirect after saving, and the edit page read
    // back uses it. The save form is request 2, after the upload and the empty editor page.
    j.Publish = [editPage](const std::string& title) {
        TReplayExchange save = FormPost("bokee", "/bloggermodule/blogadmin2_saveblog.do", "");
        save.Status = 302;
        save.Location = kBkRoot + "/bloggermodule/blogadmin2_addrelations.do?id=901";
        return std::vector<TReplayExchange>{
            BkUpload(), Page("bokee", "/bloggermodule/blogadmin2_addblog.do", "<form></form>"),
            save, editPage(title, kJourneyBody)};
    };
    // This redirect goes to the list and carries no id, so the id has to be the one kept from
    // publishing. The edit page is fetched before the update and again after it, the second time
    // with the added text.
    j.Edit = [editPage](const std::string& title) {
        TReplayExchange update = FormPost("bokee", "/bloggermodule/blogadmin2_updateblog.do", "");
        update.Status = 302;
        update.Location = kBkRoot + "/bloggermodule/blogadmin2_listblog.do";
        return std::vector<TReplayExchange>{
            BkUpload(), editPage(title, kJourneyBody), update,
            editPage(title, std::string(kJourneyBody) + kJourneyEdit)};
    };
    j.Delete = [](const std::string&) {
        // Success is told by the '1' passed to the script call in the answer, not by a redirect.
        return std::vector<TReplayExchange>{FormPost(
            "bokee", "/dwr/exec/AJAXDELETE.deleteEntry.dwr", "DWREngine._handleResponse('1');")};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 3u);
        // Bokee's upload form has the picture as its single part, where TaoBao's has two.
        EXPECT_EQ(sent[0].Parts.size(), 1u);
        EXPECT_EQ(BkPart(sent[2], "title"), title);
        const std::string content = BkPart(sent[2], "content");
        EXPECT_NE(content.find(kJourneyBody), std::string::npos) << content;
        EXPECT_NE(content.find(kBkPicture), std::string::npos) << content;
        EXPECT_EQ(BkPart(sent[2], "stateNo"), "1");
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(BkPart(sent[2], "id"), "901");
        EXPECT_NE(BkPart(sent[2], "content").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

// Same site and sign-in as the personal journey, but the blog is addressed as /c/77 and the later
// requests carry the company id c77 in the address or the form.
TSiteJourney BokeeCompanyJourney() {
    TSiteJourney j;
    j.Roles = {{"bokee", kBkRoot}, {"personal", "http://acme.bokee.com"}};
    j.Account = {QString::fromStdString(kBkRoot + "/c/77"), QStringLiteral("Bokee company"),
                 QStringLiteral("acme"), QStringLiteral("p&ss+w"), QStringLiteral("k7x2")};
    j.Captchas = 1;
    j.WithPicture = true;
    j.AddAccount = [] {
        return Then(
            BkSignIn("acme"),
            {Page("bokee", "/companymodule/manager/index.jsp", BkManager("http://acme.bokee.com")),
             Page("personal", "/", "<title>acme-其他职业博客</title>"),
             Page("bokee", "/companymodule/type_viewType.do?id=c77&companyId=c77&storeId=c77",
                  "<div id=\"content_body\"><table><tr><td>&nbsp;&nbsp;&nbsp;茶叶</td>"
                  "<td><a href=\"/companymodule/type_editType.do?id=5&companyId=c77\">"
                  "编辑</a></td></tr></table></div>"),
             Picture("bokee", "/favicon.ico", TinyPng(), "image/png")});
    };
    // Reading an article back takes two pages here: the public view, which gives the time of
    // posting, and the edit form, which gives title and body. Like editPage above, it is captured
    // by copy because the journey outlives this function.
    const auto readBack = [](const std::string& title, const std::string& body) {
        return std::vector<TReplayExchange>{
            Page("bokee", "/company/weblog_viewEntry/555.html",
                 "<div class=\"part2_content\">发表于 26-05-04 09:30&nbsp;</div>"),
            Page("bokee", "/companymodule/oneuser/weblog_edit.do?id=555&companyId=c77",
                 "<input name=\"title\" value=\"" + title +
                     "\"><input name=\"content\" "
                     "value=\"&lt;p&gt;" +
                     body + "&lt;/p&gt;\">")};
    };
    // No redirect follows the save. The new id, 555, is in the entryId input of the answer page,
    // next to the success text, and both pages of readBack use it.
    j.Publish = [readBack](const std::string& title) {
        return Then({BkUpload(),
                     Page("bokee", "/companymodule/oneuser/weblog_add.do?companyId=c77", "<form>"),
                     FormPost("bokee", "/companymodule/oneuser/weblog_save.do",
                              "<p>文章成功发表</p><input id=\"entryId\" value=\"555\">")},
                    readBack(title, kJourneyBody));
    };
    // The answer has the success text but no entryId, so 555 must be known from publishing. The
    // form is request 2 again, which is the index CheckEdit reads.
    j.Edit = [readBack](const std::string& title) {
        return Then(
            {BkUpload(),
             Page("bokee", "/companymodule/oneuser/weblog_edit.do?id=555&companyId=c77", "<form>"),
             FormPost("bokee", "/companymodule/oneuser/weblog_update.do", "<p>文章成功发表</p>")},
            readBack(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    // Removal is a plain page request with the article and company ids in the address; no form is
    // posted.
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Page("bokee", "/companymodule/weblog_removeEntryFromCom.do?id=555&companyId=c77",
                 "<p>您确定要移除该文章吗</p>")};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(BkPart(sent[2], "title"), title);
        EXPECT_EQ(BkPart(sent[2], "companyId"), "c77");
        EXPECT_NE(BkPart(sent[2], "content").find(kBkPicture), std::string::npos);
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(BkPart(sent[2], "id"), "555");
        // The form itself names the operation, so the id alone is not enough to tell an update.
        EXPECT_EQ(BkPart(sent[2], "action"), "updateEntry");
        EXPECT_NE(BkPart(sent[2], "content").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(BokeeJourney, APersonalArticleWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(BokeeJourney());
}

TEST(BokeeJourney, ACompanyArticleWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(BokeeCompanyJourney());
}

// ------------------------------------------------------------------ HiMop

const std::string kHmBlog = "http://blog.hi.mop.com";
const std::string kHmHi = "http://hi.mop.com";
// Must stay the decoded form of the url parameter in HmUpload, because CheckPublish looks for this
// text in the article.
const std::string kHmPicture = "http://img.mop.test/tea.png";

// The address of the uploaded picture comes back percent-encoded in the redirect's query:
// http%3A%2F%2Fimg.mop.test%2Ftea.png decodes to kHmPicture. The page before it supplies the tsc
// value t9.
std::vector<TReplayExchange> HmUpload() {
    TReplayExchange up = FormPost("upload", "/uploadblog.do", "");
    up.Status = 302;
    up.Location = kHmBlog + "/NewEntry.do?url=http%3A%2F%2Fimg.mop.test%2Ftea.png&w=1";
    return {Page("blog", "/NewEntry.do", "<input id=\"tsc\" value=\"t9\">"), up};
}

// Carries tsc as well as the article, so an edit can take the value from this page just as a new
// entry takes it from NewEntry.do.
std::string HmEditPage(const std::string& title, const std::string& body) {
    return "<input name=\"title\" value=\"" + title + "\"><textarea name=\"body\">&lt;p&gt;" +
           body + "&lt;/p&gt;</textarea><input id=\"tsc\" value=\"t9\">";
}

// The account has an empty code and neither captcha count is set, since no exchange of this site
// has a code picture.
TSiteJourney HiMopJourney() {
    TSiteJourney j;
    j.Roles = {{"hi", kHmHi},
               {"login", "http://passport.mop.com"},
               {"home", "http://home.hi.mop.com"},
               {"blog", kHmBlog},
               {"upload", "http://upload.hi.mop.com"}};
    j.Account = {QString::fromStdString(kHmBlog + "/GetBlog.do?id=u88"),
                 QStringLiteral("HiMop tea"), QStringLiteral("jane"), QStringLiteral("p&ss+w"),
                 QString()};
    j.WithPicture = true;
    // The login page's ss value, s5, must come back in the form, so the page has to be fetched
    // first. The user's id u88 is then found in the profile link and matches the account's
    // address, and the category id 3 is in a link of the manage page.
    j.AddAccount = [] {
        TReplayExchange login = FormPost("login", "/Login.do", "",
                                         {{"nickname", "jane"},
                                          {"password", "p&ss+w"},
                                          {"autoLogin", "true"},
                                          {"origURL", kHmHi + "/SysHome.do"},
                                          {"loginregFrom", "index"},
                                          {"ss", "s5"}});
        login.Status = 302;
        login.Location = kHmHi + "/SysHome.do";
        return std::vector<TReplayExchange>{
            Page("login", "/Login.do", "<input name=\"ss\"  value=\"s5\">"),
            login,
            Page("hi", "/SysHome.do",
                 "<a href=\"" + kHmBlog + "/NewEntry.do\">写</a><a href=\"" + kHmHi +
                     "/profile.do?id=u88\">me</a>"),
            Page("home", "/Home.do", ""),
            Page("blog", "/blogmanagehome.do",
                 "<a href=\"" + kHmBlog + "/MyBlog.do?categoryId=3\">绿茶</a>"),
            Picture("hi", "/favicon.ico", TinyPng(), "image/png")};
    };
    // The upload takes requests 0 and 1, the fresh editor page is 2 and the article form 3. The
    // redirect gives the id 55, which the edit page read back uses.
    j.Publish = [](const std::string& title) {
        TReplayExchange post = FormPost("blog", "/NewEntry.do", "");
        post.Status = 302;
        post.Location = kHmBlog + "/GetEntry.do?id=55&from=new";
        return Then(HmUpload(),
                    {Page("blog", "/NewEntry.do", "<input id=\"tsc\" value=\"t9\">"), post,
                     Page("blog", "/EditEntry.do?id=55", HmEditPage(title, kJourneyBody))});
    };
    // Has the same layout as publishing, so the form is again request 3. The redirect points to
    // the blog and not to the article, so 55 comes from the earlier publish.
    j.Edit = [](const std::string& title) {
        TReplayExchange post = FormPost("blog", "/EditEntry.do", "");
        post.Status = 302;
        post.Location = kHmBlog + "/GetBlog.do?id=u88";
        return Then(HmUpload(),
                    {Page("blog", "/EditEntry.do?id=55", HmEditPage(title, kJourneyBody)), post,
                     Page("blog", "/EditEntry.do?id=55",
                          HmEditPage(title, std::string(kJourneyBody) + kJourneyEdit))});
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{Page("blog", "/DelEntry.do?id=55", "ok")};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 4u);
        EXPECT_EQ(FieldOf(sent[3], "title"), title);
        const std::string body = FieldOf(sent[3], "body");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find(kHmPicture), std::string::npos) << body;
        // Shows that the hidden value of the editor page was sent back with the article.
        EXPECT_EQ(FieldOf(sent[3], "tsc"), "t9");
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 4u);
        EXPECT_EQ(FieldOf(sent[3], "id"), "55");
        EXPECT_NE(FieldOf(sent[3], "body").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(HiMopJourney, AnArticleWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(HiMopJourney());
}

// ----------------------------------------------------------------- SouFun

const std::string kSfBlog = "http://blog.soufun.com";

// A form post answered in the site's code page.
TReplayExchange SfPost(const std::string& target, const std::string& answer) {
    // The charset is set on the exchange afterwards, so the Chinese success messages used as
    // answers reach the program as GBK.
    TReplayExchange e = FormPost("blog", target, answer);
    e.Charset = "GBK";
    return e;
}

std::string SfEditPage(const std::string& title, const std::string& body) {
    return "<input name=\"topic\" value=\"" + title + "\"><div id=\"showcontent\">дщpяп" + body +
           "дщ/pяп</div><input type=\"checkbox\" name=\"allowpublicity\" checked>";
}

// WithPicture is not set, so there is no upload exchange in front and the indices in the checks
// start at the article's own requests.
TSiteJourney SouFunJourney() {
    TSiteJourney j;
    j.Roles = {{"blog", kSfBlog}, {"icon", "http://www.soufun.com"}};
    j.Account = {QString::fromStdString(kSfBlog + "/blog_77.htm"), QStringLiteral("SouFun tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w"), QStringLiteral("k7x2")};
    j.PostCaptchas = 1;
    // The sign-in form carries no code. The blog address is found through the link on the page
    // after it, and the category id 8 is part of the element id showbox_8.
    j.AddAccount = [] {
        return std::vector<TReplayExchange>{
            FormPost("blog", "/blogweb/regist/regist_login.aspx", "<script>ok</script>",
                     {{"username", "jane"},
                      {"password", "p&ss+w"},
                      {"IscheckCode", "1"},
                      {"action", "iframelogin"}}),
            Page("blog", "/blogdefault/userlogin_20090320.aspx",
                 "<a href=\"/blog_77.htm\">jane</a>", "GBK"),
            Page("blog", "/blog_77.htm", "<div class=\"username floatLeft\">简的家：</div>", "GBK"),
            Page("blog", "/blogweb/blog_manage/articleclass.aspx", "<p id=\"showbox_8\">红茶</p>",
                 "GBK"),
            Picture("icon", "/favicon.ico", TinyPng(), "image/png")};
    };
    // The save answer holds no article id. It is found in the list page, where the link with the
    // article's title has id=32, and that id opens the edit page. The title in the list must
    // therefore equal the one published.
    j.Publish = [](const std::string& title) {
        const std::string list =
            "<table><tr><td><input name=\"cbid\"></td><td><a "
            "href=\"v.aspx?id=32\">" +
            title + "</a></td></tr></table>";
        return std::vector<TReplayExchange>{
            Varying(Picture("blog", "/blogweb/getcodes.aspx?userid=77&code=N", TinyJpeg(),
                            "image/jpeg"),
                    "/blogweb/getcodes\\.aspx\\?userid=77&code=[0-9]+"),
            Varying(
                SfPost("/blogweb/post/frm_save.aspx?userid=77&R", "<p>您的文章已经成功发表！</p>"),
                "/blogweb/post/frm_save\\.aspx\\?userid=77&[0-9.e-]+"),
            Page("blog", "/blogweb/blog_manage/article_mgr.aspx", list, "GBK"),
            Page("blog", "/blogweb/post/frm_update.aspx?id=32", SfEditPage(title, kJourneyBody),
                 "GBK")};
    };
    // The update form goes out first, with no edit page fetched before it, so CheckEdit reads
    // sent[0].
    j.Edit = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            Varying(SfPost("/blogweb/post/frm_updatesave.aspx?userid=77&R", "<p>已成功修改！</p>"),
                    "/blogweb/post/frm_updatesave\\.aspx\\?userid=77&[0-9.e-]+"),
            Page("blog", "/blogweb/post/frm_update.aspx?id=32",
                 SfEditPage(title, std::string(kJourneyBody) + kJourneyEdit), "GBK")};
    };
    // The article page must be read first, since the id to post, d32, is found only in its delete
    // link. The form needs both forms of the id: d32 as id and plain 32 as articleid.
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Page("blog", "/77/32/articledetail.htm",
                 "<a href=\"javascript:delarticledetailbyid('d32')\">删除</a>", "GBK"),
            FormPost("blog", "/blogweb/blog_manage/Comment_Manage.aspx",
                     "<script>parent.window.location.reload();</script>",
                     {{"id", "d32"},
                      {"userid", "77"},
                      {"articleid", "32"},
                      {"controlType", "delarticle"},
                      {"ontopnum", "-1"}})};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 2u);
        const std::string& body = sent[1].Body;
        // Looks at the raw body, because the exact encoding matters. The title must be the first
        // field, and its spaces are sent as "+": "Tea garden" becomes "topic=Tea+garden".
        // toPercentEncoding works in UTF-8, which gives the same bytes as GBK for an ASCII title.
        EXPECT_EQ(body.rfind("topic=" + QUrl::toPercentEncoding(QString::fromStdString(title))
                                            .replace("%20", "+")
                                            .toStdString(),
                             0),
                  0u)
            << body;
        // Request 0 is the code picture, so its answer can already be part of this form.
        EXPECT_NE(body.find("&vcode=k7x2"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 1u);
        EXPECT_NE(sent[0].Body.find("&id=32"), std::string::npos) << sent[0].Body;
        // The added sentence is searched for in its encoded form, with "+" for spaces, so this
        // literal has to change together with kJourneyEdit.
        EXPECT_NE(sent[0].Body.find("+Edited+later."), std::string::npos) << sent[0].Body;
    };
    return j;
}

TEST(SouFunJourney, AnArticleIsPublishedWithACodeEditedAndDeleted) {
    // Without a running program there is nothing to drive, so the test is reported as skipped and
    // not as failed.
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(SouFunJourney());
}

}  // namespace

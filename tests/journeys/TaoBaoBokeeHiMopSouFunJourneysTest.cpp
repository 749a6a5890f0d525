// A new user's TaoBao blog, replayed on 127.0.0.1: the account added in the
// wizard with the sign-in over HTTPS, an article with a picture published
// with the code typed in the program's window, edited and deleted.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

const std::string kTbBlog = "http://jianghu.taobao.com";
const std::string kTbBlogUrl = kTbBlog + "/u/5501/blog/blog_list.htm";
const std::string kTbPassword = "p&ss+w";
const std::string kTbPicture = "http://img.taobao.test/tea.png";

std::string TbEditorPage() {
    return "<input name='_tb_token_' type='hidden' value='tok2'><img "
           "src=\"http://comment.taobao.com/auction/checkcode?sessionID=S9\">";
}

std::vector<TReplayExchange> TbPictureUpload() {
    return {Page("blog", "/article/editArticle.htm", TbEditorPage()),
            FormPost("blog", "/article/image_update.htm",
                     "{\"imgUrl\":\"" + kTbPicture + "\",\"ok\":1}")};
}

TReplayExchange TbRedirected(TReplayExchange e, const std::string& location) {
    e.Status = 302;
    e.Location = location;
    return e;
}

std::string TbEditPage(const std::string& title, const std::string& body) {
    return "<input name='_tb_token_' type='hidden' value='tok3'><input id=\"articleTitle\" "
           "value=\"" +
           title + "\"><textarea id=\"blog_post\">&lt;p&gt;" + body + "&lt;/p&gt;</textarea>";
}

std::string TbPart(const TReplayRequest& request, const std::string& name) {
    for (const TReplayPart& part : request.Parts)
        if (part.Name == name)
            return part.Content;
    return "<no part " + name + ">";
}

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
    j.PostCaptchas = 1;
    j.AddAccount = [] {
        return std::vector<TReplayExchange>{
            Page("login", "/member/login.jhtml?f=top&redirectURL=http%3A%2F%2Fwww.taobao.com",
                 "<a href='x?a=1&tid=T77&b=2'></a><input name='_tb_token_' type='hidden' "
                 "value='tok1'>"),
            FormPost("login", "/member/login.jhtml", "<p>ok</p>"),
            Page("blog", "/article/artiList.htm?tracelog=jhleftmenu",
                 "<script>window.clipboardData.setData(\"Text\",\"" + kTbBlogUrl + "\")</script>"),
            Page("blog", "/u/5501/blog/blog_list.htm",
                 "<title>简的茶馆 - 淘宝江湖</title><a href='x?a=1&userid=u42&b'>me</a>", "GBK"),
            Page("blog", "/article/arti_list.htm",
                 "<select onchange=\"go(articleTypeId)\"><option value=\"31\">绿茶</option>"
                 "</select><div></div>",
                 "GBK"),
            Picture("home", "/favicon.ico", TinyPng(), "image/png")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 2u);
        const auto form = FormOf(sent[1]);
        ASSERT_GE(form.size(), 2u);
        EXPECT_EQ(form[0], std::make_pair(std::string("TPL_username"), std::string("jane")));
        EXPECT_EQ(form[1], std::make_pair(std::string("TPL_password"), kTbPassword));
    };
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
        ASSERT_GE(sent.size(), 6u);
        EXPECT_TRUE(sent[1].Parts.size() == 2 && sent[1].Parts[0].Name == "imgFile" &&
                    sent[1].Parts[0].Content.rfind("\x89PNG", 0) == 0);
        const TReplayRequest& article = sent[5];
        EXPECT_EQ(TbPart(article, "_fmh.e._0.a"), title);
        const std::string content = TbPart(article, "_fmh.e._0.ar");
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
        EXPECT_EQ(TbPart(article, "subStatus"), "<no part subStatus>");
    };
    return j;
}

TEST(TaoBaoJourney, AnArticleWithAPictureIsPublishedWithACodeEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(TbJourney());
}

}  // namespace

// A new user's TianYa blog, replayed on 127.0.0.1: the account added in the
// wizard (a code at sign-in), an article with a picture published, edited
// and deleted, a code asked in the captcha window for every post.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

// The login answer carries these two values as idWriter=42 and intKey=k9, and the blog pages
// expect them back as idWriter and Key. Changing one place means changing the other.
const std::string kTianYaIds = "idWriter=42&Key=k9";
// The program learns this id from the "manageblog" link of the enter page, so the link and the
// later targets have to share it.
const std::string kTianYaBlog = "3001";
// Comes from the link in the answer to the publishing form; the change form, the post list and the
// check of the edit are tied to it.
const std::string kTianYaPost = "888";

// The blog host's pages go out as GBK, unlike those of the other hosts, so the Chinese texts in
// this source have to be encodable there.
TReplayExchange TianYaPage(const std::string& target, std::string body) {
    TReplayExchange e = Page("blog", target, std::move(body), "GBK");
    return e;
}

// Used twice in one sign-in: first with an answer that asks for the code, then with the one that
// lets the user in.
TReplayExchange TianYaLogin(std::string answer) {
    return FormPost("passport", "/login", std::move(answer));
}

// Holds what the next steps need: the frame's address for the cookie page, the writer's id and key
// in a link, and cookies that a script sets instead of a header.
std::string TianYaLoginAnswer() {
    const std::string d = "; path=/; domain=.tianya.cn";
    return "<html><iframe src=\"http://my.tianya.cn/cookie.jsp?u=jane\"></iframe><a href=\"go?a=1"
           "&idWriter=42&intKey=k9&z=1\">go</a><script>document.cookie='user=w=jane&id=42; "
           "expires=' + e + '" +
           d + "';document.cookie='a=1" + d + "';</script></html>";
}

// The key is part of the address, so this exchange fits only after a form that handed out the same
// key: "k1" for a new post, "kc" for a change.
TReplayExchange TianYaCode(const std::string& key) {
    return Picture("blog", "/myblog/keycode/code.asp?id=" + key, TinyJpeg(), "image/jpeg");
}

// The hidden validate_key_id is what links a form to its code picture: TianYaForm("k1") goes with
// code.asp?id=k1.
std::string TianYaForm(const std::string& key) {
    return "<input name=\"BlogTitle\" value=\"简单\"><input name=\"BlogName\" value=\"jane\">"
           "<input name=\"validate_key_id\" value=\"" +
           key + "\">";
}

// The post list, where a read-back post finds its date.
TReplayExchange TianYaList() {
    // The row carries kTianYaPost as its checkbox value, which ties the date in it to the post
    // just read back.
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
    // The flags are part of the target: "1" when the form is opened for editing, "0" when a post
    // is read back after publishing or editing. Title and body go into the HTML as they are given,
    // without escaping.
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
    // The gallery request ends in a random number, so it is matched by a pattern: any "0."
    // followed by digits will do. The address in the upload's answer is the one CheckPublish looks
    // for in the article.
    return {Varying(Page("photo", "/gallery", "[{\"gid\":\"5\",\"caption\":\"Blog pictures\"}]"),
                    "/gallery\\?act=getgallery&pn=1&ps=16&_random=0\\.[0-9]+"),
            FormPost("photo", "/photo?act=uploadphoto",
                     "{\"bigurl\":\"http://photo.tianya.cn/b/2.jpg\"}")};
}

// Each step returns its exchanges in the order the program is to ask for them. The checks pick
// requests by their position, so adding or moving an exchange means changing the indexes too.
TSiteJourney TianYaJourney() {
    TSiteJourney j;
    // Every role used by the exchanges in this file is listed here with the address it stands for.
    j.Roles = {{"passport", "http://passport.tianya.cn"},
               {"blog", "http://blog.tianya.cn"},
               {"personal", "http://my.tianya.cn"},
               {"photo", "http://photo.tianya.cn"},
               {"code", "http://code.tianya.cn"}};
    // The password holds &, +, a space and %, characters that break a form when they are not
    // encoded. CheckAccount expects it back unchanged. The last value is the code typed into the
    // captcha window.
    j.Account = {QStringLiteral("http://blog.tianya.cn/jane"), QStringLiteral("TianYa tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QStringLiteral("k7x2")};
    j.Captchas = 1;
    j.PostCaptchas = 1;
    j.WithPicture = true;
    j.AddAccount = [] {
        TReplayExchange cookies = Page("personal", "/cookie.jsp?u=jane", "ok");
        // This cookie arrives in a header of the cookie page, next to those the login page sets by
        // script.
        cookies.SetCookies = {"tyinfo=ct=555; path=/; domain=.tianya.cn"};
        // Positions count here: the first login is request 0, the code picture 1 and the second
        // login 2. The picture's address ends in a changing number and is therefore matched by a
        // pattern.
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
    // A local string, so the lambdas below capture it by value: they are called after this
    // function has returned.
    const std::string ids = kTianYaIds + "&BlogID=" + kTianYaBlog;
    j.Publish = [ids](const std::string& title) {
        TReplayExchange post =
            FormPost("blog", "/myblog/post_process.asp?" + ids,
                     "内容已成功提交到服务器！<a href='x?&PostID=" + kTianYaPost + "'>");
        post.Charset = "GBK";
        // The two picture exchanges come first, so the form is request 2, its code 3 and the
        // submitted article 4. The change form and the list after it serve to read the post back.
        return Then(TianYaPicture(),
                    {TianYaPage("/myblog/new_post.asp?" + ids, TianYaForm("k1")), TianYaCode("k1"),
                     post, TianYaChangeForm(title, kJourneyBody, "0"), TianYaList()});
    };
    j.Edit = [ids](const std::string& title) {
        TReplayExchange submit = FormPost(
            "blog", "/myblog/post_change_submit.asp?" + ids + "&theflags=1", "内容更改已完成！");
        submit.Charset = "GBK";
        // Same positions as when publishing: picture 0 and 1, form 2, code 3, submission 4. The
        // form read back last already carries the edited text, the one before it still the old.
        return Then(
            TianYaPicture(),
            {TianYaChangeForm(title, kJourneyBody, "1"), TianYaCode("kc"), submit,
             TianYaChangeForm(title, std::string(kJourneyBody) + kJourneyEdit, "0"), TianYaList()});
    };
    // A single request without a form or a code; the title is not needed.
    j.Delete = [ids](const std::string&) {
        TReplayExchange remove = FormPost("blog", "/myblog/post_delete.asp?" + ids, "删除成功！");
        remove.Charset = "GBK";
        return std::vector<TReplayExchange>{remove};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        // Guards the fixed indexes below: with fewer requests the ASSERT leaves the lambda before
        // they are used.
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(FieldOf(sent[0], "vpassword"), "p&ss+w rd%");
        // The second login has to bring the code that the answer to the first one asked for.
        EXPECT_EQ(FieldOf(sent[2], "vc"), "k7x2");
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 5u);
        // The field is decoded as GBK, since that is how the form is sent; otherwise a title
        // beyond ASCII would not compare equal.
        EXPECT_EQ(FieldOf(sent[4], "title", "GBK"), title);
        EXPECT_EQ(FieldOf(sent[4], "validate_key", "GBK"), "k7x2");
        const std::string body = FieldOf(sent[4], "content", "GBK");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        // The article has to name the picture by the address the upload returned, which shows that
        // the upload came before the submission.
        EXPECT_NE(body.find("http://photo.tianya.cn/b/2.jpg"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 5u);
        // The post's id shows that the existing article was changed and no second one made.
        EXPECT_EQ(FieldOf(sent[4], "PostID"), kTianYaPost);
        EXPECT_NE(FieldOf(sent[4], "content", "GBK").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

// The whole walk is done by the shared WalkSiteJourney; this file supplies only the site's answers
// and the checks.
TEST(HeXunIFengTianYaCnfolJourney, ATianYaBlogIsAddedAndAnArticleWithAPictureGoesOutWithItsCodes) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(TianYaJourney());
}

}  // namespace

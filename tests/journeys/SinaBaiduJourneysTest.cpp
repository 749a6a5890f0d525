// A new user's Sina and BaiDu blogs, replayed on 127.0.0.1: the account
// added in the wizard (Sina asks a code at sign-in), an article with a
// picture published, edited and deleted.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

const std::string kSinaUid = "1234567";
// Publish and edit both answer with this id, and the edit page, the post's page and the delete
// pattern are built from it. It enters a regular expression unescaped, so it has to stay free of
// special characters.
const std::string kSinaPost = "4a5b6c7d0100abc1";

std::string SinaCallback(const std::string& json) {
    return "<script>parent.sinaSSOController.loginCallBack(" + json + ");</script>";
}

std::string SinaHome() {
    return "<html><head><title>Jane</title></head><body><script>var s={$uid : \"" + kSinaUid +
           "\"};</script><div id=\"blogTitle\"><h1><a href=\"http://blog.sina.com.cn/jane\">"
           "home</a></h1><span id=\"blognamespan\">Jane&nbsp;&amp; Tea</span></div></body></html>";
}

// The token differs from the edit page's (vt-42 here, vt-43 there), so that a check on a posted
// token shows which page it was taken from.
TReplayExchange SinaAddPage() {
    return Page(
        "control", "/admin/article/article_add.php",
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        "</head><form><input type=\"hidden\" name=\"vtoken\" value=\"vt-42\"/><select "
        "name=\"blog_class\"><option value=\"00\">默认</option><option value=\"11\">"
        "茶</option></select></form>");
}

// The owner's edit page, which the program reads a new post back from and
// an edit starts at.
TReplayExchange SinaEditPage(const std::string& title, const std::string& body) {
    // Title and body go into the markup as they are: a quote in the title would end its value
    // attribute. The paragraph around the body is escaped, as the textarea holds HTML as text.
    return Page("control", "/admin/article/article_edit.php?blog_id=" + kSinaPost,
                "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                "charset=utf-8\"></head><body><form><input name=\"vtoken\" value=\"vt-43\"/>"
                "<input type=\"text\" id=\"date_pub\" value=\"2026-05-04\"/><input "
                "id=\"articleTime\" name=\"time\" value=\"09:30:00\"/><input id=\"articleTitle\" "
                "value=\"" +
                    title + "\"/><textarea name=\"blog_body\" id=\"b\">&lt;p&gt;" + body +
                    "&lt;/p&gt;</textarea><div id=\"sinaeditor_iframe\"></div><select "
                    "name=\"blog_class\"><option value=\"00\" selected=\"selected\">默认</option>"
                    "</select></form></body></html>");
}

// Four exchanges: the pic_encrypt value, the ticket, the upload itself and the picture's address.
// The checks count on that number: index 2 is the upload, and the article's form follows at index
// 5 after these four and one page.
std::vector<TReplayExchange> SinaPictureUpload() {
    TReplayExchange upload =
        FormPost("upload", "/interface/pic_upload.php", "{\"ret\":1,\"pid\":\"abc123\"}");
    // enc9 and tk-1 are what the two exchanges before it answer, so the pattern fits only when the
    // program carried both over. The date is not known beforehand and is left to digits; dot and
    // question mark are escaped to be taken literally.
    upload.TargetPattern =
        "/interface/pic_upload\\.php\\?app=blog&s=json&pic_encrypt=enc9&"
        "date=[0-9]+&mime=image/png&ticket=tk-1";
    // A redirect and no bytes: its Location is the address the published body must contain, and
    // that host has no role in this journey.
    TReplayExchange original = Page("picture", "/orignal/abc123", "");
    original.Status = 302;
    original.Location = "http://s7.sinaimg.cn/orignal/abc123";
    return {Page("control", "/admin/ria/article_addM_image.php", "{$pic_encrypt:\"enc9\"}"),
            Varying(Page("login", "/sso/getst.php", "{\"ticket\":[\"tk-1\"]}"),
                    "/sso/getst\\.php\\?entry=blog&service=tupian&cnt=20&varname=requestId_[0-9]+"),
            upload, original};
}

// Builds the plan WalkSiteJourney plays. For each step the walk calls the lambda that gives the
// expected exchanges, runs the step in the program, then calls the matching check, where there is
// one, on what was sent.
TSiteJourney SinaJourney() {
    TSiteJourney j;
    // login and secure are one host under two schemes. As separate roles they let an exchange say
    // which is expected: the password goes to secure, the code's picture comes from login.
    j.Roles = {{"login", "http://login.sina.com.cn"},
               {"secure", "https://login.sina.com.cn"},
               {"blog", "http://blog.sina.com.cn"},
               {"control", "http://control.blog.sina.com.cn"},
               {"category", "http://blogcnf.sinajs.cn"},
               {"upload", "http://upload.photo.sina.com.cn"},
               {"picture", "http://static.photo.sina.com.cn"}};
    // The password holds characters a form has to escape. Sent raw, the field would break at the
    // ampersand and read back as "p" alone, and a raw plus would come back as a space. The name's
    // first word, lower-cased, gives "sina" for the screenshots and the entry's title.
    j.Account = {QStringLiteral("http://blog.sina.com.cn/jane"), QStringLiteral("Sina tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QStringLiteral("k7x2")};
    j.Captchas = 1;
    j.WithPicture = true;
    const std::string login = "/sso/login.php?client=ssologin.js(v1.4.2)";
    // Captured by value, since the lambda is called after this function's locals are gone.
    j.AddAccount = [login] {
        // CheckAccount reads by index, so the order counts: 0 the sign-in page, 1 the first try,
        // answered with 4049, 2 the cross-domain callback, 3 the code's picture, 4 the second try
        // with the code. Home page, add page and icon follow.
        return std::vector<TReplayExchange>{
            Page("secure", "/signup/signin.php?entry=blog", "<form>sign in</form>"),
            FormPost("secure", login,
                     SinaCallback("{\"retcode\":\"4049\",\"reason\":\"\\u8bf7\\u8f93\\u5165\"}")),
            Page("login",
                 "/crossdomain2.php?action=logincallback&retcode=4049&reason=%D3%C9%D3%DA%C4%FA"
                 "%B5%C7%C2%BC%D2%EC%B3%A3%A3%AC%C7%EB%CC%EE%D0%B4%D1%E9%D6%A4%C2%EB&callback="
                 "parent.sinaSSOController.loginCallBack&setdomain=1",
                 ""),
            Varying(Picture("login", "/cgi/pin.php", TinyJpeg(), "image/jpeg"),
                    "/cgi/pin\\.php\\?r=[0-9]+&s=0"),
            FormPost("secure", login, SinaCallback("{\"retcode\":0,\"uid\":\"" + kSinaUid + "\"}")),
            Page("blog", "/u/" + kSinaUid, SinaHome()),
            SinaAddPage(),
            Picture("blog", "/favicon.ico", TinyPng(), "image/png"),
        };
    };
    j.Publish = [](const std::string& title) {
        return Then(SinaPictureUpload(),
                    {SinaAddPage(),
                     FormPost("control", "/admin/article/article_post.php",
                              "{\"code\":\"A00006\",\"data\":\"" + kSinaPost + "\"}"),
                     SinaEditPage(title, kJourneyBody)});
    };
    j.Edit = [](const std::string& title) {
        const std::string edited = std::string(kJourneyBody) + kJourneyEdit;
        // The picture is uploaded again for an edit. The edit page then comes twice: before the
        // post with the old text and the token to send, after it with the new text.
        return Then(SinaPictureUpload(),
                    {SinaEditPage(title, kJourneyBody),
                     FormPost("control", "/admin/article/article_edit_post.php",
                              "{\"code\":\"A00006\",\"data\":\"" + kSinaPost + "\"}"),
                     SinaEditPage(title, edited)});
    };
    j.Delete = [](const std::string&) {
        // A regular expression, so the brackets of blog_id[] are escaped; left bare they would be
        // read as a character class. Only the number after requestId_ may vary.
        const std::string recycle =
            "/admin/article/article_del_recycle\\.php\\?blog_id\\[\\]=" + kSinaPost +
            "&uid=" + kSinaUid + "&varname=requestId_[0-9]+";
        // The delete address is asked twice and answered differently, B00006 and then B00012. Both
        // share one pattern, so their order in the list tells them apart.
        return std::vector<TReplayExchange>{
            Page("blog", "/s/blog_" + kSinaPost + ".html", "<html>post</html>"),
            Varying(
                Page("control", "/admin/article/article_del_recycle.php", "{\"code\":\"B00006\"}"),
                recycle),
            Varying(
                Page("control", "/admin/article/article_del_recycle.php", "{\"code\":\"B00012\"}"),
                recycle)};
    };
    // The sign-in took the password as typed; the post its text and picture.
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        // Guards the indexes: sent[4] exists only from five requests on. A failed ASSERT leaves
        // this lambda alone, and the walk goes on.
        ASSERT_GE(sent.size(), 5u);
        EXPECT_EQ(FieldOf(sent[1], "sp"), "p&ss+w rd%");
        EXPECT_EQ(FieldOf(sent[4], "door"), "k7x2");
        EXPECT_EQ(FieldOf(sent[4], "sp"), "p&ss+w rd%");
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 6u);
        ASSERT_EQ(sent[2].Parts.size(), 3u);
        // The second of the three parts is the file. rfind from position 0 tests the beginning
        // only, and the hex escape of the PNG signature's first byte ends at the P.
        EXPECT_TRUE(sent[2].Parts[1].Content.rfind("\x89PNG", 0) == 0);
        EXPECT_EQ(FieldOf(sent[5], "blog_title"), title);
        const std::string body = FieldOf(sent[5], "blog_body");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://s7.sinaimg.cn/orignal/abc123"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 6u);
        EXPECT_EQ(FieldOf(sent[5], "blog_id"), kSinaPost);
        // The add page would have given vt-42, so this token came from the edit page.
        EXPECT_EQ(FieldOf(sent[5], "vtoken"), "vt-43");
        EXPECT_EQ(FieldOf(sent[5], "blog_title"), title);
        EXPECT_NE(FieldOf(sent[5], "blog_body").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

// ------------------------------------------------------------------ BaiDu

const std::string kBaiDu = "http://hi.baidu.com";

// Every operation first lands on the log-in address: the newer space's home.
std::vector<TReplayExchange> BaiDuLanding() {
    // Two exchanges, a redirect and the page it leads to, so each landing moves later indexes on
    // by two. The cookie's value is the one the sign-in answer gives as auth.
    TReplayExchange land = Page("blog", "/go/login", "");
    land.Status = 302;
    land.Location = kBaiDu + "/home";
    land.Headers = {{"Cookie", "PSPTOKEN=AUTH1"}};
    return {land, Page("blog", "/home",
                       "<script>window.qUserInfo={\"userName\":\"jane\",\"spaceName\":\"Jane's "
                       "tea\",\"qingUrl\":\"\\/jane\"};</script>")};
}

TReplayExchange BaiDuForm(const std::string& target) {
    return Page("blog", target, "<script>window.qBdsToken=\"bt7\";</script>");
}

// The post's own page, which the program reads it back from.
std::vector<TReplayExchange> BaiDuItem(const std::string& title, const std::string& body) {
    return Then(BaiDuLanding(),
                {Page("blog", "/jane/item/q1",
                      "<div class=\"content-head clearfix\"><span>2026-05-04 09:30</span></div>"
                      "<h2 class=\"title content-title\">" +
                          title +
                          "</h2><div id=content class=\"content mod-cs-content text-content "
                          "clearfix\"><p>" +
                          body + "</p></div><div class=\"mod-post-info clearfix\"></div>")});
}

std::vector<TReplayExchange> BaiDuPicture() {
    // The address comes with JSON-escaped slashes, while CheckPublish looks for it with plain
    // ones, so the answer has to be parsed and not copied.
    return {BaiDuForm("/pub/show/createtext"),
            FormPost("blog", "/pub/submit/uploadpic",
                     "{\"id\":\"p9\",\"original\":\"http:\\/\\/hiphotos.baidu.com\\/p9.png\"}")};
}

TSiteJourney BaiDuJourney() {
    TSiteJourney j;
    j.Roles = {{"blog", kBaiDu},
               {"passport", "https://passport.baidu.com"},
               {"upload", "http://upload.hi.baidu.com"},
               {"photo", "http://hiphotos.baidu.com"},
               {"static", "http://img.baidu.com"}};
    j.Account = {QString::fromStdString(kBaiDu + "/new/jane"), QStringLiteral("BaiDu tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w rd%"), QString()};
    j.WithPicture = true;
    j.AddAccount = [] {
        TReplayExchange token = Page("passport", "/v2/api/?getapi&class=login&tpl=qing",
                                     "bdPass.api.params.login_token='tok1';");
        // The log-in address answers with a form before the sign-in and with a redirect
        // afterwards, so its place in the list decides. Nine exchanges: three to sign in, two
        // landings of two, the tags page and the icon.
        return Then({Page("blog", "/go/login", "<form>log in</form>"), token,
                     FormPost("passport", "/v2/api/?login",
                              "<script>var url = encodeURI('" + kBaiDu +
                                  "/com/show/proxy?fun=callback.login.submited&error=0&auth="
                                  "AUTH1&');</script>")},
                    Then(Then(BaiDuLanding(), BaiDuLanding()),
                         {Page("blog", "/pub/show/createtext",
                               "<script>Pub.data.richtag = {tags : '茶,山'};</script>"),
                          Picture("static", "/static/qbase/img/mod/16_favicon.ico", TinyPng(),
                                  "image/png")}));
    };
    j.Publish = [](const std::string& title) {
        // The answer to the post carries no id, so q1 has to be found in this list, where the link
        // bears the new title.
        const std::string list = "<div><a href=\"/jane/item/q1\">" + title + "</a></div>";
        // Indexes for the check: 0-1 landing, 2-3 picture, 4-5 landing, 6 the form page, 7 the
        // post, 8 the blog's list, then 9-11 to read the post back.
        return Then(Then(Then(Then(BaiDuLanding(), BaiDuPicture()), BaiDuLanding()),
                         {BaiDuForm("/pub/show/createtext"),
                          FormPost("blog", "/pub/submit/createtext", "{\"errorNo\":\"0\"}"),
                          Page("blog", "/new/jane", list)}),
                    BaiDuItem(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        // Runs as in Publish up to index 7, where the changed post is sent. No list follows, as
        // the id is known already.
        return Then(Then(Then(Then(BaiDuLanding(), BaiDuPicture()), BaiDuLanding()),
                         {BaiDuForm("/pub/show/modifytext?qbid=q1"),
                          FormPost("blog", "/pub/submit/modifytext", "{\"errorNo\":\"0\"}")}),
                    BaiDuItem(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        // Giving the expected form turns on FormPost's field check: qbid names the post, and
        // bdstoken must be the token of the page just before it.
        return Then(
            BaiDuLanding(),
            {BaiDuForm("/new/jane"),
             FormPost(
                 "blog", "/pub/submit/deleteblog", "{\"errorNo\":\"0\"}",
                 {{"qbid", "q1"}, {"bdstoken", "bt7"}, {"qing_request_source", "new_request"}})});
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 9u);
        ASSERT_FALSE(sent[3].Parts.empty());
        EXPECT_EQ(FieldOf(sent[7], "title"), title);
        EXPECT_EQ(FieldOf(sent[7], "imgnum"), "1");
        const std::string body = FieldOf(sent[7], "content");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://hiphotos.baidu.com/p9.png"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 8u);
        EXPECT_EQ(FieldOf(sent[7], "qbid"), "q1");
        EXPECT_EQ(FieldOf(sent[7], "title"), title);
        EXPECT_NE(FieldOf(sent[7], "content").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(SinaBaiduJourney, ABaiDuSpaceIsAddedAndAnArticleWithAPicturePublishedEditedAndDeleted) {
    // GTEST_SKIP returns from the test, so without the program it counts as skipped and not as
    // failed.
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(BaiDuJourney());
}

TEST(SinaBaiduJourney,
     ASinaBlogIsAddedWithItsCodeAndAnArticleWithAPicturePublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(SinaJourney());
}

}  // namespace

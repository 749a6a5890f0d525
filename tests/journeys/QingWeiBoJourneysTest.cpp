// A new user's QingWeiBo light blog, replayed on 127.0.0.1: the account
// added in the wizard (the sign-in over HTTPS), an article with a picture
// published from the editor, edited and deleted.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

const std::string kQwJourneyQing = "http://qing.weibo.com";
// The same host is also listed with plain http under the role "ssohttp", as the sign-in uses both
// schemes.
const std::string kQwJourneySso = "https://login.sina.com.cn";
const std::string kQwJourneyUid = "1234567";
// &, + and % would be altered by missing or doubled form encoding; CheckAccount expects the
// password back unchanged.
const std::string kQwJourneyPassword = "p&ss+w%rd";
const std::string kQwJourneyPicture = "http://ww1.sinaimg.cn/large/tea.png";

// Exchanges name their host by these roles. The scheme is part of a role's address, hence two
// entries for login.sina.com.cn.
std::vector<std::pair<std::string, std::string>> QwJourneyRoles() {
    return {{"qing", kQwJourneyQing},
            {"sso", kQwJourneySso},
            {"ssohttp", "http://login.sina.com.cn"},
            {"api", "http://api.t.sina.com.cn"},
            {"sinablog", "http://blog.sina.com.cn"}};
}

// A fresh sign-in: the call over HTTPS, the hand-over, the blog's page.
std::vector<TReplayExchange> QwJourneySignIn() {
    TReplayExchange call =
        FormPost("sso", "/sso/login.php?client=ssologin.js(v1.4.2)",
                 "<script>parent.sinaSSOController.loginCallBack({\"retcode\":0,\"uid\":\"" +
                     kQwJourneyUid + "\"});</script>");
    // Origin consists of scheme and host without a path, which is the form kQwJourneySso already
    // has.
    call.Headers = {{"Origin", kQwJourneySso}};
    // The five exchanges form a chain: the ssohttp reply redirects to /crossdomain with ticket=t1,
    // and the next exchange expects exactly that ticket. The last page is the blog at /1234567,
    // with the uid that the sign-in call returned.
    return {Page("sso", "/signup/signin.php?entry=blog", "<form>sign in</form>"), call,
            Page("ssohttp",
                 "/sso/login.php?url=http%3A%2F%2Fqing.weibo.com%2Fhome&gateway=1&service=qing&"
                 "useticket=0&returntype=META&_version_=PHP5-1.4",
                 "<script>location.replace(\"" + kQwJourneyQing +
                     "/crossdomain?ticket=t1\");</script>"),
            Page("qing", "/crossdomain?ticket=t1", "ok"),
            Page("qing", "/" + kQwJourneyUid,
                 "<html><head><title>简的茶_新浪轻博客</title></head><body><a href=\"/" +
                     kQwJourneyUid + "\">home</a></body></html>")};
}

// Each picture goes after a sign-in of its own.
std::vector<TReplayExchange> QwJourneyPicture() {
    // Six exchanges in all, five for the sign-in and one for the upload. The original_pic address
    // in the reply is the one CheckPublish looks for in the article.
    return Then(QwJourneySignIn(), {FormPost("api", "/statuses/upload_pic.json?source=5820731649",
                                             "{\"original_pic\":\"" + kQwJourneyPicture + "\"}")});
}

// The body's paragraph tags are escaped, as text in a textarea is: a body of "tea" appears as
// &lt;p&gt;tea&lt;/p&gt; and has to be unescaped by the reader. Title and body are inserted as
// they are, so neither may contain characters that would end the attribute or the textarea.
std::string QwJourneyEditPage(const std::string& title, const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"></head><body><input id=\"inputTitle\" value=\"" +
           title +
           "\"><input class=\"inputTag\" value=\"\"><div class=\"asideBox setLimit\"><select "
           "id=\"limitSettingBlog\"><option value=\"0\" selected=\"true\">all</option></select>"
           "</div><input id=\"timeInput\" value=\"1777879800\"><textarea id=\"textAreaBox\" "
           "style=\"display:none;\">&lt;p&gt;" +
           body + "&lt;/p&gt;</textarea></body></html>";
}

// The form field of the request to that path.
std::string QwJourneyField(const std::vector<TReplayRequest>& sent, const std::string& path,
                           const std::string& name) {
    // The whole target is compared, query included, and the first match wins.
    for (const TReplayRequest& request : sent)
        if (request.Target == path)
            return FieldOf(request, name);
    // Returning a text instead of failing makes an equality check fail with the missing path in
    // its message. A check that something is absent would pass on this text, so it needs a
    // positive check beside it.
    return "<no request to " + path + ">";
}

TSiteJourney QingWeiBoJourney() {
    TSiteJourney j;
    j.Roles = QwJourneyRoles();
    j.Account = {QString::fromStdString(kQwJourneyQing + "/" + kQwJourneyUid),
                 QStringLiteral("QingWeiBo tea"), QStringLiteral("jane@example.com"),
                 QString::fromStdString(kQwJourneyPassword), QString()};
    j.WithPicture = true;
    j.AddAccount = [] {
        return Then(QwJourneySignIn(), {Picture("qing", "/favicon.ico", TinyPng(), "image/png")});
    };
    // The artpost reply gives the id 901, and the edit page of that id is then read to get the
    // stored post.
    j.Publish = [](const std::string& title) {
        return Then(
            QwJourneyPicture(),
            {FormPost("qing", "/blog/api/artpost.php", "{\"code\":\"A00006\",\"data\":\"901\"}"),
             Page("qing", "/edit/901/?from_page_3", QwJourneyEditPage(title, kJourneyBody))});
    };
    // The edit page is requested twice at the same address. The order decides which text is
    // served: the published body before artedit, the body with kJourneyEdit appended after it.
    j.Edit = [](const std::string& title) {
        return Then(
            QwJourneyPicture(),
            {Page("qing", "/edit/901/?from_page_3", QwJourneyEditPage(title, kJourneyBody)),
             FormPost("qing", "/blog/api/artedit.php", "{\"code\":\"A00006\",\"data\":\"901\"}"),
             Page("qing", "/edit/901/?from_page_3",
                  QwJourneyEditPage(title, std::string(kJourneyBody) + kJourneyEdit))});
    };
    j.Delete = [](const std::string&) {
        // A single exchange: the deletion is expected without a new sign-in or a look at the edit
        // page.
        return std::vector<TReplayExchange>{
            // The stored address names the blog's uid: a published post's body.
            FormPost("qing", "/blog/api/artdel.php", "{\"code\":\"A00006\"}",
                     {{"from_page", "3"}, {"mid", "0"}, {"blogid", "901"}})};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        // Guards the index below. sent[0] is the request for the sign-in page and sent[1] the
        // sign-in call itself.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(FieldOf(sent[1], "sp"), kQwJourneyPassword);
        // The user name is percent-encoded first, turning @ into %40, and Base64-encoded after
        // that. Encoding the raw name would give a different string.
        EXPECT_EQ(FieldOf(sent[1], "su"),
                  QByteArray("jane%40example.com").toBase64().toStdString());
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        const std::string path = "/statuses/upload_pic.json?source=5820731649";
        bool uploaded = false;
        // The part count is tested before Parts[3] is touched, so a shorter request is passed over
        // instead of being read out of bounds. The fourth part must be "pic" and start with the
        // first four bytes of the PNG signature; rfind with position 0 tests only the beginning.
        for (const TReplayRequest& request : sent)
            if (request.Target == path && request.Parts.size() == 5u)
                uploaded = request.Parts[3].Name == "pic" &&
                           request.Parts[3].Content.rfind("\x89PNG", 0) == 0;
        EXPECT_TRUE(uploaded);
        EXPECT_EQ(QwJourneyField(sent, "/blog/api/artpost.php", "title"), title);
        const std::string body = QwJourneyField(sent, "/blog/api/artpost.php", "body");
        // The picture must appear under the address from the upload reply, which shows that the
        // reply was used in the article.
        EXPECT_NE(body.find(kQwJourneyPicture), std::string::npos) << body;
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_EQ(QwJourneyField(sent, "/blog/api/artpost.php", "privacy"), "0");
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        // 901 is the id from the artpost reply, so the edit goes to the existing post.
        EXPECT_EQ(QwJourneyField(sent, "/blog/api/artedit.php", "blogid"), "901");
        EXPECT_EQ(QwJourneyField(sent, "/blog/api/artedit.php", "release"), "0");
        const std::string body = QwJourneyField(sent, "/blog/api/artedit.php", "body");
        EXPECT_NE(body.find(kJourneyEdit), std::string::npos) << body;
        // The edit page delivered the body escaped; a remaining &lt; would mean it was sent back
        // without being unescaped. If the request were absent, the check above would fail.
        EXPECT_EQ(body.find("&lt;"), std::string::npos) << body;
    };
    return j;
}

TEST(QingWeiBoJourney, APostWithAPictureIsPublishedEditedAndDeleted) {
    // GTEST_SKIP returns from the test body, so the journey is not walked and the test counts as
    // skipped, not failed.
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(QingWeiBoJourney());
}

}  // namespace

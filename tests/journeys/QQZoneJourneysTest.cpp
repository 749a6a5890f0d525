// A new user's QQ Zone, replayed on 127.0.0.1 with a stand-in sign-in script
// in the settings folder: the account added in the wizard with the code the
// site asks at sign-in, an article with a picture published from the editor,
// edited and deleted.

#include "JourneyHarness.h"
#include "Registry.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace journey;

namespace {

const std::string kQzNumber = "30001";
const std::string kQzZone = "http://" + kQzNumber + ".qzone.qq.com";
// The token of the skey "@k1".
const std::string kQzGtk = "193450273";
// Query tail shared by the add and modify addresses:
// secverifykey=qzblog730001_30001&g_tk=193450273. The delete address carries just the g_tk part
// and spells it out itself.
const std::string kQzGuard =
    "secverifykey=qzblog7" + kQzNumber + "_" + kQzNumber + "&g_tk=" + kQzGtk;
// The upload reply hands this address out, and CheckPublish then expects it in both the "content"
// and the "html" field of the article.
const std::string kQzPicture = "http://p.qzone.test/tea.png";

// Stands in for the site's hashing: what it got, so the sign-in shows it.
const char kQzLoginScript[] =
    "function preprocessExt(uin, password, verifycode) {"
    " return uin.length + '|' + password + '|' + verifycode; }\n";

// The stand-in script in the fresh user's settings folder while it lives.
class TQzLoginScript {
public:
    // The initializer of file_ runs before this body, so the path is ready here. The folder has to
    // be made first, since QFile does not create missing directories.
    TQzLoginScript() {
        QDir().mkpath(QFileInfo(file_).absolutePath());
        // The local QFile closes when the constructor returns, so the script's text is flushed to
        // disk before the journey starts.
        QFile out(file_);
        if (out.open(QIODevice::WriteOnly))
            out.write(kQzLoginScript);
    }
    // Removes the script alone; a folder made by the constructor stays.
    ~TQzLoginScript() { QFile::remove(file_); }
    // Copying is barred because the destructor of a copy would delete the file while the other
    // object still relies on it.
    TQzLoginScript(const TQzLoginScript&) = delete;
    TQzLoginScript& operator=(const TQzLoginScript&) = delete;

private:
    QString file_ =
        QFileInfo(TRegistry::StoreFileName()).absolutePath() + QStringLiteral("/login_div.js");
};

// Takes the exchange by value, so it can wrap a Page or FormPost result directly. It goes around
// the exchanges whose replies hold Chinese text in the site's encoding; the matching checks read
// the form fields as GBK too.
TReplayExchange QzGbk(TReplayExchange e) {
    e.Charset = "GBK";
    return e;
}

// The reply maps the number 30001 to "b11", which is the role name of the host that receives the
// add, modify and delete calls. Each of those writes is therefore preceded by this exchange.
std::vector<TReplayExchange> QzRoute() {
    return {Page("route", "/cgi-bin/blognew/blog_get_route?uinlist=" + kQzNumber,
                 "_Callback({\"" + kQzNumber + "\":\"b11\"});")};
}

// The post's page as the program reads it back after a write.
TReplayExchange QzReadBack(const std::string& title, const std::string& body) {
    const std::string page =
        "<html><div id=\"verytitle\"><span>" + title +
        "</span></div><div><p class=\"c_tx3 info\">2026年05月04日 09:30</p></div>"
        "<div id=\"blogDetailDiv\"><p>" +
        body + "</p>" + std::string(28, ' ') + "<img id=\"paperPicArea1\" src=\"x\"></html>";
    // The timestamp differs from run to run, so the pattern accepts digits, dots, "e" and minus
    // there, as in 0.52 or 1.2e-05. The rest is fixed text, which is why its dots and question
    // mark are escaped. The blogid 8801 has to equal the one in the blog_add reply.
    return Varying(QzGbk(Page("blogdata",
                              "/cgi-bin/blognew/blog_output_data?uin=" + kQzNumber +
                                  "&blogid=8801&imgdm=imgcache.qq.com&bdm=b1.qzone.qq.com&mode=2"
                                  "&numperpage=15&property=GoRE&timestamp=R",
                              page)),
                   "/cgi-bin/blognew/blog_output_data\\?uin=" + kQzNumber +
                       "&blogid=8801&imgdm=imgcache\\.qq\\.com&bdm=b1\\.qzone\\.qq\\.com&mode=2"
                       "&numperpage=15&property=GoRE&timestamp=[0-9.e-]+");
}

// Gives the first request sent to the "b11" host, or nullptr if there was none. The pointer refers
// into the caller's vector and is valid only as long as that vector is unchanged.
const TReplayRequest* QzWrite(const std::vector<TReplayRequest>& sent) {
    // Iterating by reference matters: the address of a loop copy would dangle after the return.
    for (const TReplayRequest& request : sent)
        if (request.Role == "b11")
            return &request;
    return nullptr;
}

// The step functions capture nothing and use only their arguments and constants with static
// lifetime, so they can still be called after this function has returned.
TSiteJourney QzJourney() {
    TSiteJourney j;
    // Every exchange below names its host by one of these roles, so a role used there must be
    // listed here.
    j.Roles = {{"check", "http://check.ptlogin2.qq.com"}, {"login", "http://ptlogin2.qq.com"},
               {"captcha", "http://captcha.qq.com"},      {"blogdata", "http://b1.qzone.qq.com"},
               {"route", "http://route.qzone.qq.com"},    {"static", "http://qzs.qq.com"},
               {"up1", "http://up.photo.qq.com"},         {"zone", kQzZone},
               {"b11", "http://b11.qzone.qq.com"}};
    // The password holds &, +, a space and %, characters that break a form value unless they are
    // encoded properly. The last entry is the sign-in code in lower case.
    j.Account = {QString::fromStdString(kQzZone + "/"), QStringLiteral("QQZone tea"),
                 QString::fromStdString(kQzNumber), QStringLiteral("p&ss+w rd%"),
                 QStringLiteral("k7x2")};
    // Matches the single /getimage exchange in AddAccount; the later steps list none.
    j.Captchas = 1;
    j.WithPicture = true;
    j.AddAccount = [] {
        // The p field shows what the script was called with. Decoded it reads 8|p&ss+w rd%|K7X2: 8
        // is the length of the uin from the check reply once its eight \x escapes have become
        // single characters, followed by the raw password and the upper-cased code.
        TReplayExchange login = Page(
            "login",
            "/login?u=" + kQzNumber +
                "&p=8%7Cp%26ss%2Bw+rd%25%7CK7X2&verifycode=K7X2"
                "&aid=15004501&u1=http%3A%2F%2Fqzs.qq.com%2Fac%2Fqzone%2Flogin%2Fsucc.html%3Fpara"
                "%3Dtoolbar&h=1&ptredirect=0&ptlang=2052&from_ui=1&dumy=&fp=loginerroralert&action="
                "4-8-56703&mibao_css=&t=1&g=1",
            "ptuiCB('0','0','http://qzs.qq.com/x','1','ok', 'jane');");
        // This cookie is the source of g_tk. Starting from 5381, each character gives h * 33 +
        // code: "@" makes 177637, "k" 5862128 and "1" 193450273, the value of kQzGtk.
        login.SetCookies = {"skey=@k1; path=/"};
        // Replies feed later requests: the 'vt9' of the check reply returns as vc_type in the
        // picture request, and the cookie set at login yields the g_tk of the category request.
        return std::vector<TReplayExchange>{
            Varying(Page("check", "/check?uin=" + kQzNumber + "&appid=15004501&r=R",
                         "ptui_checkVC('1','vt9','\\x00\\x00\\x00\\x00\\x00\\x00\\x75\\x31');"),
                    "/check\\?uin=" + kQzNumber + "&appid=15004501&r=[0-9.e-]+"),
            // The code the user types over the site's picture, sent upper-cased.
            Varying(
                Picture("captcha", "/getimage?aid=46000101&r=R&uin=" + kQzNumber + "&vc_type=vt9",
                        TinyJpeg(), "image/jpeg"),
                "/getimage\\?aid=46000101&r=[0-9.e-]+&uin=" + kQzNumber + "&vc_type=vt9"),
            login,
            Page("zone", "/",
                 "<html><head><title>简的空间 [" + kQzZone + "]</title></head></html>"),
            Varying(QzGbk(Page("blogdata",
                               "/cgi-bin/blognew/blog_get_category?uin=" + kQzNumber +
                                   "&r=R&g_tk=" + kQzGtk,
                               "_Callback({\"data\":[{\"category\":\"个人日记\",\"catehex\":"
                               "\"0\"},{\"category\":\"茶\",\"catehex\":\"a1\"}]});")),
                    "/cgi-bin/blognew/blog_get_category\\?uin=" + kQzNumber +
                        "&r=[0-9.e-]+&g_tk=" + kQzGtk),
            Picture("static", "/qzonestyle/qzone_client_v5/img/favicon.ico", TinyJpeg(),
                    "image/jpeg")};
    };
    // The picture is uploaded before the article is written, because the article must contain the
    // address from the upload reply. The id 8801 in the blog_add reply is what the read-back, the
    // edit and the deletion refer to.
    j.Publish = [](const std::string& title) {
        return Then({Page("static", "/qzone/client/photo/pages/qzone_v4/insert_photo.html", ""),
                     FormPost("up1", "/cgi-bin/upload/cgi_upload_image",
                              "{\"url\" : \"" + kQzPicture + "\"}")},
                    Then(QzRoute(),
                         {QzGbk(FormPost("b11", "/cgi-bin/blognew/blog_add?ref=qzone&" + kQzGuard,
                                         "发表成功! {\"blogid\":8801,\"x\":1}")),
                          QzReadBack(title, kJourneyBody)}));
    };
    // The picture is uploaded again on an edit. The blog_modify reply carries no id, so the
    // read-back depends on the 8801 known from publishing.
    j.Edit = [](const std::string& title) {
        return Then(
            {Page("static", "/qzone/client/photo/pages/qzone_v4/insert_photo.html", ""),
             FormPost("up1", "/cgi-bin/upload/cgi_upload_image",
                      "{\"url\" : \"" + kQzPicture + "\"}")},
            Then(QzRoute(),
                 {QzGbk(FormPost("b11", "/cgi-bin/blognew/blog_modify?ref=qzone&" + kQzGuard,
                                 "修改成功!")),
                  QzReadBack(title, std::string(kJourneyBody) + kJourneyEdit)}));
    };
    // The token is expected twice, in the address and among the form fields. No page is read back
    // afterwards.
    j.Delete = [](const std::string&) {
        return Then(QzRoute(),
                    {QzGbk(FormPost(
                        "b11", "/cgi-bin/blognew/blog_del_data?ref=qzone&g_tk=" + kQzGtk,
                        "删除成功", {{"uin", kQzNumber}, {"blogid", "8801"}, {"g_tk", kQzGtk}}))});
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        const TReplayRequest* write = QzWrite(sent);
        // A failed ASSERT leaves this function at once, so the lines below never dereference a
        // null pointer.
        ASSERT_NE(write, nullptr);
        EXPECT_EQ(FieldOf(*write, "uin", "GBK"), kQzNumber);
        EXPECT_EQ(FieldOf(*write, "title", "GBK"), title);
        const std::string content = FieldOf(*write, "content", "GBK");
        EXPECT_NE(content.find(kJourneyBody), std::string::npos) << content;
        EXPECT_NE(content.find("[img]" + kQzPicture + "[/img]"), std::string::npos) << content;
        // "content" must be free of HTML tags, with the picture in [img] form; the HTML version
        // travels separately in "html".
        EXPECT_EQ(content.find('<'), std::string::npos) << content;
        EXPECT_NE(FieldOf(*write, "html", "GBK").find(kQzPicture), std::string::npos);
        EXPECT_EQ(FieldOf(*write, "g_tk", "GBK"), kQzGtk);
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        const TReplayRequest* write = QzWrite(sent);
        ASSERT_NE(write, nullptr);
        // An edit has to name the existing post; 8801 is the id the site gave it at publishing.
        EXPECT_EQ(FieldOf(*write, "blogid", "GBK"), "8801");
        EXPECT_NE(FieldOf(*write, "content", "GBK").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(QQZoneJourney, AnArticleWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    // Must be a named object declared before the walk: it lives to the end of the test, whereas a
    // temporary would remove the script before the sign-in.
    const TQzLoginScript script;
    WalkSiteJourney(QzJourney());
}

}  // namespace

// A new user's CNStock blog, replayed on 127.0.0.1: the account added in the
// wizard, an article published from the editor with the code typed over the
// site's picture, edited (a code again) and deleted.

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
const std::string kCnsPassword = "p&ss+w rd%";
const std::string kCnsCode = "k7x2";

std::vector<std::pair<std::string, std::string>> CnsRoles() {
    return {{"portal", "http://www.cnstock.com"},
            {"passport", "http://passport.cnstock.com"},
            {"blog", kCnsBlog},
            {"user", kCnsUserBlog}};
}

std::vector<TReplayExchange> CnsAccount() {
    TReplayExchange login = FormPost(
        "passport", "/http/formlogin.aspx", "",
        {{"name", "jane"}, {"password", kCnsPassword}, {"url", kCnsBlog}, {"x", "6"}, {"y", "12"}});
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
    QImage image(80, 28, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromStdString(kCnsCode));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The code picture, its address carrying the program's random fraction.
TReplayExchange CnsCodePicture(const std::string& codeName) {
    return Varying(
        Picture("blog", "/inc/code.asp?s=" + codeName + "&t=0.5", CnsCodePng(), "image/png"),
        "/inc/code\\.asp\\?s=" + codeName + "&t=0\\.[0-9e-]+");
}

// The save handler answers in the site's code page.
TReplayExchange CnsSave() {
    TReplayExchange save =
        FormPost("blog", "/ajaxServer.asp?action=savelog", "<r><![CDATA[发布日志成功!]]></r>");
    save.Charset = "GBK";
    return save;
}

std::string CnsEditor(const std::string& title, const std::string& body) {
    return "<input name=\"topic\" value=\"" + title +
           "\"><select name=\"classid\"><option value=\"0\" selected>请选择类别</option>"
           "</select><input name=\"edit\" value=\"&lt;p&gt;" +
           body + "&lt;/p&gt;\"><input name=\"isencomment\" value=\"1\" checked>";
}

std::string CnsList(const std::string& title) {
    return "<input name=\"id\" value=\"40\"><a href=\"" + kCnsUserBlog +
           "/40.html\" title=\"标题：" + title + " 日期：2026-05-04 09:30:00 分类：\">" + title +
           "</a>";
}

// The post read back after each save.
std::vector<TReplayExchange> CnsRead(const std::string& title, const std::string& body) {
    return {Page("blog", "/user_post.asp?logid=40", CnsEditor(title, body), "GBK")};
}

TSiteJourney CnsJourney() {
    TSiteJourney j;
    j.Roles = CnsRoles();
    j.Account = {QString::fromStdString(kCnsUserBlog), QStringLiteral("CNStock tea"),
                 QStringLiteral("jane"), QString::fromStdString(kCnsPassword),
                 QString::fromStdString(kCnsCode)};
    j.PostCaptchas = 1;
    j.EditCaptchas = 1;
    j.AddAccount = [] { return CnsAccount(); };
    j.Publish = [](const std::string& title) {
        return Then({Page("blog", "/user_post.asp", "<input name=\"ob_codename\" value=\"cn7\">"),
                     CnsCodePicture("cn7"), CnsSave(),
                     Page("blog", "/user_blogmanage.asp", CnsList(title), "GBK")},
                    CnsRead(title, kJourneyBody));
    };
    j.Edit = [](const std::string& title) {
        return Then({Page("blog", "/user_index.asp?url=user_post.asp%3Flogid=40",
                          "<input name=\"ob_codename\" value=\"cn8\">"),
                     CnsCodePicture("cn8"), CnsSave()},
                    CnsRead(title, std::string(kJourneyBody) + kJourneyEdit));
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Page("blog", "/user_blogmanage.asp?action=del&id=40&truedel=False",
                 "<script>location='" + kCnsBlog + "/user_blogmanage.asp';</script>", "GBK")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(FieldOf(sent[0], "password"), kCnsPassword);
    };
    // The save carries the code typed over the picture, the title escaped twice.
    const auto checkSave = [](const std::vector<TReplayRequest>& sent, const std::string& text,
                              const std::string& logId) {
        const auto save = std::find_if(sent.begin(), sent.end(), [](const TReplayRequest& r) {
            return r.Target == "/ajaxServer.asp?action=savelog";
        });
        ASSERT_NE(save, sent.end());
        EXPECT_NE(save->Body.find("&codestr=" + kCnsCode + "&"), std::string::npos) << save->Body;
        EXPECT_NE(save->Body.find("&logid=" + logId + "&"), std::string::npos) << save->Body;
        EXPECT_NE(save->Body.find(text), std::string::npos) << save->Body;
    };
    j.CheckPublish = [checkSave](const std::vector<TReplayRequest>& sent, const std::string&) {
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

}  // namespace

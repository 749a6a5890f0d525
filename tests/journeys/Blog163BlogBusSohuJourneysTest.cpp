// A new user's BlogBus blog, replayed on 127.0.0.1: the account added in the
// wizard, an article published from the editor, edited and deleted.

#include "JourneyHarness.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

using namespace journey;

namespace {

// The own role, the account address and the article link in the post list are built from this
// value. It carries no trailing slash: the account adds one, and the list link appends
// "/logs/91.html".
const std::string kBusOwn = "http://jane.blogbus.com";
// The account and the sign-in form fields share this value. In URL-encoded form data an ampersand
// splits fields, a plus means a space and a percent sign starts an escape, so a password sent
// unencoded would not decode back to it. The trailing space is part of the password.
const std::string kBusPassword = "p&ss+w%rd ";

// BlogBus signs in afresh for new posts and deletes: the pass-port answers
// with its redirect, the session comes with the application page.
std::vector<TReplayExchange> BlogBusSignIn() {
    // The goto parameter is the percent-encoded form of the address set as Location below, which
    // is also the "/user/" page of the main role in the returned list. Change the three together.
    TReplayExchange login =
        FormPost("passport", "/login?goto=http%3A%2F%2Fwww.blogbus.com%2Fuser%2F", "",
                 {{"username", "jane"}, {"password", kBusPassword}, {"x", "32"}, {"y", "21"}});
    login.Status = 302;
    login.Location = "http://www.blogbus.com/user/";
    TReplayExchange app = Page("app", "/plugins/user_app", "apps");
    app.SetCookies = {"PHPSESSID=sess42; path=/"};
    return {login, Page("main", "/user/", "<p>Welcome</p>"), app};
}

// Title and body are pasted into the markup as they are, so a title with a double quote would end
// the value attribute early.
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

// Post id 91 ties the steps together: the publish list shows it, the form and edit addresses
// contain it, and the delete sends it as id[]. Category 31 links the categories page to the form's
// sort_id in the same way.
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
    // No sign-in is scripted here, unlike publish and delete. The first form holds the old body,
    // the last one the body with the edit appended.
    j.Edit = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            BlogBusEditForm(title, kJourneyBody),
            FormPost("admin", "/jane/posts/91", "{\"status\":\"success\"}"),
            BlogBusEditForm(title, std::string(kJourneyBody) + kJourneyEdit)};
    };
    // The delete is a form post to the list address, with the real method named in the
    // REQUEST_METHOD field and the post in id[].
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
        // Three sign-in requests and the empty form take indexes 0 to 3, so the article is request
        // 4. The assertion stops the check before a short list is indexed.
        ASSERT_GE(sent.size(), 5u);
        EXPECT_EQ(FieldOf(sent[4], "title"), title);
        EXPECT_NE(FieldOf(sent[4], "content").find(kJourneyBody), std::string::npos)
            << sent[4].Body;
        EXPECT_EQ(FieldOf(sent[4], "visibility"), "public");
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        // Without a sign-in the form is request 0 and the save is request 1.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(FieldOf(sent[1], "REQUEST_METHOD"), "PUT");
        EXPECT_EQ(FieldOf(sent[1], "title"), title);
        EXPECT_NE(FieldOf(sent[1], "content").find(kJourneyEdit), std::string::npos)
            << sent[1].Body;
    };
    return j;
}

TEST(Blog163BlogBusSohuJourney, ABlogBusBlogIsAddedAndAnArticlePublishedEditedAndDeleted) {
    // GTEST_SKIP returns from the test body, so without a running program the walk is not tried
    // and the test counts as skipped, not failed.
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(BlogBusJourney());
}

}  // namespace

// A new user's Blog51 diary, replayed on 127.0.0.1: the account added in the
// wizard, an article published from the editor, edited and deleted, and one
// with bold text and a link that reaches the site as BBCode.

#include "JourneyHarness.h"
#include "KibDlgHyperlinkEditor.h"
#include "KibRichTextEditor.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTextEdit>

using namespace journey;

namespace {

const std::string kB51Home = "http://home.51.com";
const std::string kB51Diary = "http://diary.51.com";
const std::string kB51Password = "p&ss+w%rd";

std::vector<std::pair<std::string, std::string>> Blog51Roles() {
    return {{"portal", "http://www.51.com"},
            {"passport", "http://passport.51.com"},
            {"member", "http://my.51.com"},
            {"home", kB51Home},
            {"diary", kB51Diary},
            {"photo", "http://photo.51.com"}};
}

std::vector<TReplayExchange> Blog51SignIn(const std::string& user) {
    TReplayExchange login = FormPost("passport", "/login.5p", "",
                                     {{"passport_51_user", user},
                                      {"passport_51_password", kB51Password},
                                      {"passport_51_ishidden", "1"},
                                      {"passport_auto_login", "1"},
                                      {"passport_cookie_login", "0"},
                                      {"gourl", "http://my.51.com/webim/index.php"}});
    login.Status = 302;
    login.Location = "http://my.51.com/?from=passport";
    return {login, Page("member", "/?from=passport",
                        "<ul class=\"right\"><a href=\"" + kB51Home + "/?u=" + user +
                            "&x=1\" title=\"我的主页\">主页</a></ul>",
                        "GBK")};
}

std::string Blog51Groups() {
    return "<a href=\"diary_list.php?groupid=135\">我的日记</a><a "
           "href=\"diary_list.php?groupid=136\">茶</a>";
}

std::vector<TReplayExchange> Blog51Account(const std::string& user) {
    return Then(Blog51SignIn(user),
                {Page("home", "/" + user + "/diary",
                      "<script>window['UD'] = {\"user\":\"" + user + "\",\"_user\":\"" + user +
                          "\",\"title\":\"\\u8336\",\"ch\":\"c7\"};</script>"),
                 Page("diary", "/diary/diary_group.php", Blog51Groups(), "GBK"),
                 Picture("portal", "/favicon.ico", TinyPng(), "image/png")});
}

const std::string kB51AddPage =
    "<input name=\"randVerify\" value=\"rv1\"><input name='id' value=\"0\">"
    "<input name='status' value=\"new\"><input name='draft_key' value=\"dk\">"
    "<input id=\"home_hidden\" value=\"hh\">"
    "<select name=\"f_Diary_Group\"><option value='135'>我的日记</option></select>"
    "<input Name=\"f_Diary_Order\" type=\"hidden\" value=\"77\">"
    "<input Name=\"f_Diary_IP\" type=\"hidden\" value=\"10.0.0.1\">";

std::string Blog51EditPage(const std::string& title, const std::string& memo) {
    return "<input name=\"randVerify\" value=\"rv2\"><input name=\"f_Diary_OldGroup\" "
           "value=\"135\"><input name=\"f_Diary_Title\" value=\"" +
           title +
           "\"><select name=\"f_Diary_Group\"><option value=\"135\" selected>我的日记</option>"
           "</select><textarea name=\"f_Diary_Memo\">" +
           memo +
           "</textarea><input name=\"draft_key\" value=\"d2\"><input name=\"status\" "
           "value=\"s2\"><a href=\"x.php?groupid=135\">x</a><script>window.onbeforeunload=x;"
           "onloadTime(\"2026-05-04 09:30:00\");initValue(\"0\");</script>";
}

std::vector<TReplayExchange> Blog51Publish(const std::string& user, const std::string& title,
                                           const std::string& memo) {
    TReplayExchange add = FormPost("diary", "/diary/diary_add.php?action=add",
                                   "<script>window.location='/diary/diary_list.php?groupid=135';"
                                   "</script>");
    return {Page("diary", "/diary/diary_add.php?editor_type=super&groupid=0", kB51AddPage, "GBK"),
            FormPost("diary", "/diary/diary_check_ajax.php", "ok"), add,
            Page("diary", "/diary/diary_list.php?groupid=135",
                 "<span class=\"wid1\"><a href=\"/diary/diary_edit.php?id=91&groupid=135\">" +
                     title + "</a></span><span class=\"wid4\"><a href=\"" + kB51Home + "/" + user +
                     "/diary/91.html\">看</a></span>",
                 "GBK"),
            Page("diary", "/diary/diary_edit.php?id=91", Blog51EditPage(title, memo), "GBK")};
}

// The f_Diary_Memo part of a diary form, in the page's code page.
std::string MemoOf(const std::vector<TReplayRequest>& sent) {
    for (const TReplayRequest& request : sent)
        for (const TReplayPart& part : request.Parts)
            if (part.Name == "f_Diary_Memo")
                return part.Content;
    return {};
}

TSiteJourney Blog51Journey() {
    TSiteJourney j;
    j.Roles = Blog51Roles();
    j.Account = {QString::fromStdString(kB51Home + "/jane/diary"), QStringLiteral("Blog51 tea"),
                 QStringLiteral("jane"), QString::fromStdString(kB51Password), QString()};
    j.AddAccount = [] { return Blog51Account("jane"); };
    j.Publish = [](const std::string& title) { return Blog51Publish("jane", title, kJourneyBody); };
    j.Edit = [](const std::string& title) {
        TReplayExchange edit = FormPost("diary", "/diary/diary_edit.php?action=edit", "ok");
        return std::vector<TReplayExchange>{
            Page("diary", "/diary/diary_edit.php?editor_type=super&id=91",
                 Blog51EditPage(title, kJourneyBody), "GBK"),
            FormPost("diary", "/diary/diary_check_ajax.php", "ok"), edit,
            Page("diary", "/diary/diary_edit.php?id=91",
                 Blog51EditPage(title, std::string(kJourneyBody) + kJourneyEdit), "GBK")};
    };
    j.Delete = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            Page("diary", "/diary/diary_edit.php?editor_type=super&id=91",
                 Blog51EditPage(title, kJourneyBody), "GBK"),
            Page("diary", "/diary/diary_edit.php?action=del&id=91&groupid=135", "日记删除成功!",
                 "GBK")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(FieldOf(sent[0], "passport_51_password"), kB51Password);
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        EXPECT_NE(MemoOf(sent).find(kJourneyBody), std::string::npos) << MemoOf(sent);
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        EXPECT_NE(MemoOf(sent).find(kJourneyEdit), std::string::npos) << MemoOf(sent);
    };
    return j;
}

TEST(Blog51Journey, ADiaryIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(Blog51Journey());
}

// The word selected in the body, as a user drags over it.
bool SelectWord(QTextEdit& body, const QString& word) {
    QTextCursor cursor = body.document()->find(word);
    if (cursor.isNull())
        return false;
    body.setTextCursor(cursor);
    return true;
}

TEST(Blog51Journey, BoldTextAndALinkReachTheSiteAsBBCode) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TProgramSiteBench bench(Blog51Roles());
    ClearMessages();
    SetMessageAnswers({});
    const TErrorWindows errors;
    bench.Replay().Expect(Blog51Account("mary"));
    const TSiteAccountAdded added = AddSiteAccount(
        {QString::fromStdString(kB51Home + "/mary/diary"), QStringLiteral("Blog51 links"),
         QStringLiteral("mary"), QString::fromStdString(kB51Password), QString()});
    ASSERT_GT(added.Blog, 0) << added.Why.toStdString() << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();

    const QString title = UniqueTitle(QStringLiteral("Tea links"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Strong tea, see the list."));
    ASSERT_NE(window, nullptr);
    QTextEdit* body = Body(*window);
    ASSERT_TRUE(SelectWord(*body, QStringLiteral("Strong")));
    ASSERT_TRUE(RunCommand(QStringLiteral("acBold"), window)) << "no Bold command";
    ASSERT_TRUE(SelectWord(*body, QStringLiteral("list")));
    TModalAnswer link(Named(QStringLiteral("frmKibDlgHyperlinkEditor")), [](QWidget& w) {
        auto& dialog = static_cast<TfrmKibDlgHyperlinkEditor&>(w);
        Shot(QStringLiteral("blog51-hyperlink"), &w);
        Type(dialog.URLBox(), QStringLiteral("http://tea.example.test/list"));
        dialog.acOk()->trigger();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acHyperlink"), window)) << "no Hyperlink command";
    ASSERT_TRUE(WaitFor([&] { return link.Answered(); })) << "no hyperlink window";
    Shot(QStringLiteral("blog51-editor-formatted"), window);
    ASSERT_TRUE(Save(*window));

    const size_t from = bench.Replay().Requests().size();
    bench.Replay().Expect(Blog51Publish("mary", title.toStdString(), "[b]Strong[/b] tea"));
    ASSERT_TRUE(Share(*window, {{added.Blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n"
                                << errors.Shown().toStdString() << "\n"
                                << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    std::vector<TReplayRequest> sent = bench.Replay().Requests();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(from));
    const std::string memo = MemoOf(sent);
    EXPECT_NE(memo.find("[b]Strong[/b]"), std::string::npos) << memo;
    EXPECT_NE(memo.find("[url=http://tea.example.test/list]list[/url]"), std::string::npos) << memo;
    EXPECT_EQ(memo.find('<'), std::string::npos) << memo;
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QStringLiteral("blog51-outbox"), MainWindow());
    window->CloseByProgram();
}

}  // namespace

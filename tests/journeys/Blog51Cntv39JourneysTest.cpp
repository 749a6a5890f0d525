// A new user's Blog51, CNTV, Blog39 and DianDian blogs, replayed on
// 127.0.0.1: each account added in the wizard, an article published from the
// editor, edited and deleted; on Blog51 one with bold text and a link that
// reaches the site as BBCode, on DianDian one with a picture.

#include "JourneyHarness.h"
#include "KibDlgHyperlinkEditor.h"
#include "KibRichTextEditor.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTextEdit>

using namespace journey;

namespace {

// The home role, the account addresses and the diary links in the replies are built from this
// value, so they stay in step when it changes.
const std::string kB51Home = "http://home.51.com";
const std::string kB51Diary = "http://diary.51.com";
const std::string kB51Password = "p&ss+w%rd";

// Both Blog51 tests take their roles from here, the plain journey and the BBCode one, so the
// exchanges they share find the same role names.
std::vector<std::pair<std::string, std::string>> Blog51Roles() {
    return {{"portal", "http://www.51.com"},
            {"passport", "http://passport.51.com"},
            {"member", "http://my.51.com"},
            {"home", kB51Home},
            {"diary", kB51Diary},
            {"photo", "http://photo.51.com"}};
}

// The login name is the user's e-mail address when given, else the user.
std::vector<TReplayExchange> Blog51SignIn(const std::string& user, const std::string& mail = "") {
    // The address replaces the user name in the login field alone. For "mary" with an address,
    // passport_51_user is the address, while the link in the member page still says u=mary.
    TReplayExchange login = FormPost("passport", "/login.5p", "",
                                     {{"passport_51_user", mail.empty() ? user : mail},
                                      {"passport_51_password", kB51Password},
                                      {"passport_51_ishidden", "1"},
                                      {"passport_auto_login", "1"},
                                      {"passport_cookie_login", "0"},
                                      {"gourl", "http://my.51.com/webim/index.php"}});
    login.Status = 302;
    // The path and query of this redirect must match the member page scripted next,
    // "/?from=passport". After a login by e-mail, that page is the first reply that contains the
    // user name.
    login.Location = "http://my.51.com/?from=passport";
    return {login, Page("member", "/?from=passport",
                        "<ul class=\"right\"><a href=\"" + kB51Home + "/?u=" + user +
                            "&x=1\" title=\"我的主页\">主页</a></ul>",
                        "GBK")};
}

// Group 135 is the one the add form, the edit form, the list address and the delete refer to.
// Group 136 gives the account a second group to read.
std::string Blog51Groups() {
    return "<a href=\"diary_list.php?groupid=135\">我的日记</a><a "
           "href=\"diary_list.php?groupid=136\">茶</a>";
}

// Five exchanges in all: two for the sign-in, then the diary page, the groups and the icon. The
// doubled backslash in the title keeps the escape as plain characters in the served script,
// leaving it to the reader of the script to decode.
std::vector<TReplayExchange> Blog51Account(const std::string& user, const std::string& mail = "") {
    return Then(Blog51SignIn(user, mail),
                {Page("home", "/" + user + "/diary",
                      "<script>window['UD'] = {\"user\":\"" + user + "\",\"_user\":\"" + user +
                          "\",\"title\":\"\\u8336\",\"ch\":\"c7\"};</script>"),
                 Page("diary", "/diary/diary_group.php", Blog51Groups(), "GBK"),
                 Picture("portal", "/favicon.ico", TinyPng(), "image/png")});
}

// The markup mixes single and double quotes, "name" and "Name", and puts a type attribute before
// some values. Tidying it would narrow what the program's form reading is tried against.
const std::string kB51AddPage =
    "<input name=\"randVerify\" value=\"rv1\"><input name='id' value=\"0\">"
    "<input name='status' value=\"new\"><input name='draft_key' value=\"dk\">"
    "<input id=\"home_hidden\" value=\"hh\">"
    "<select name=\"f_Diary_Group\"><option value='135'>我的日记</option></select>"
    "<input Name=\"f_Diary_Order\" type=\"hidden\" value=\"77\">"
    "<input Name=\"f_Diary_IP\" type=\"hidden\" value=\"10.0.0.1\">";

// The tokens here (rv2, d2, s2) differ from those of the add form (rv1, dk, new), so a value
// carried over from the wrong page can be told apart in a transcript. Title and memo are inserted
// unescaped.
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

// The memo shapes just the last reply, the edit form read back after saving. What the program
// submitted is judged from its requests, not from this text.
std::vector<TReplayExchange> Blog51Publish(const std::string& user, const std::string& title,
                                           const std::string& memo) {
    // The answer to the save is a script that moves to the list of group 135. That list is the
    // fourth exchange, and its link holds id 91, which the fifth one opens.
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
    // The first match in request order wins, so requests of earlier steps have to be cut off
    // before calling this when they might hold a memo too.
    for (const TReplayRequest& request : sent)
        for (const TReplayPart& part : request.Parts)
            if (part.Name == "f_Diary_Memo")
                return part.Content;
    // With no such part the result is empty, which makes a search for expected text fail rather
    // than crash.
    return {};
}

TSiteJourney Blog51Journey() {
    TSiteJourney j;
    j.Roles = Blog51Roles();
    j.Account = {QString::fromStdString(kB51Home + "/jane/diary"), QStringLiteral("Blog51 tea"),
                 QStringLiteral("jane"), QString::fromStdString(kB51Password), QString()};
    // No e-mail address is passed, so this account signs in with the user name "jane"; the BBCode
    // test covers the other case.
    j.AddAccount = [] { return Blog51Account("jane"); };
    j.Publish = [](const std::string& title) { return Blog51Publish("jane", title, kJourneyBody); };
    // The order is form, check, save, form again. The first form holds the old memo and the last
    // one the memo with the edit appended, so the two states differ in the replies as well.
    j.Edit = [](const std::string& title) {
        TReplayExchange edit = FormPost("diary", "/diary/diary_edit.php?action=edit", "ok");
        return std::vector<TReplayExchange>{
            Page("diary", "/diary/diary_edit.php?editor_type=super&id=91",
                 Blog51EditPage(title, kJourneyBody), "GBK"),
            FormPost("diary", "/diary/diary_check_ajax.php", "ok"), edit,
            Page("diary", "/diary/diary_edit.php?id=91",
                 Blog51EditPage(title, std::string(kJourneyBody) + kJourneyEdit), "GBK")};
    };
    // The delete address needs both the diary id and its group. The edit form scripted before it
    // contains the group, 135.
    j.Delete = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            Page("diary", "/diary/diary_edit.php?editor_type=super&id=91",
                 Blog51EditPage(title, kJourneyBody), "GBK"),
            Page("diary", "/diary/diary_edit.php?action=del&id=91&groupid=135", "日记删除成功!",
                 "GBK")};
    };
    // The login post is the first exchange of the account step, so its fields are in request 0.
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
    // QTextDocument::find starts at the beginning, ignores case by default and returns a cursor
    // with the match selected. It matches parts of words too, so the word must first occur where
    // it is meant: in "Strong tea, see the list." the first "list" is the last word.
    QTextCursor cursor = body.document()->find(word);
    // A null cursor means the text was not found. Returning false here lets the caller's assertion
    // stop the test before a command runs on the wrong selection.
    if (cursor.isNull())
        return false;
    body.setTextCursor(cursor);
    return true;
}

TEST(Blog51Journey, BoldTextAndALinkReachTheSiteAsBBCode) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    // The bench takes the roles first, and the message state is reset before anything is added, so
    // answers and messages left by an earlier test do not leak into this one.
    TProgramSiteBench bench(Blog51Roles());
    ClearMessages();
    SetMessageAnswers({});
    const TErrorWindows errors;
    // Signed in with an e-mail address, as most of these sites' users are.
    const std::string mail = "mary.tea@example-mail.test";
    // The exchanges are queued before the account is added, because adding it is what sends the
    // requests.
    bench.Replay().Expect(Blog51Account("mary", mail));
    const TSiteAccountAdded added = AddSiteAccount(
        {QString::fromStdString(kB51Home + "/mary/diary"), QStringLiteral("Blog51 links"),
         QString::fromStdString(mail), QString::fromStdString(kB51Password), QString()});
    ASSERT_GT(added.Blog, 0) << added.Why.toStdString() << "\n" << bench.Transcript();
    // An empty verdict is the passing result; on a failure the transcript is printed beside it.
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();

    const QString title = UniqueTitle(QStringLiteral("Tea links"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Strong tea, see the list."));
    ASSERT_NE(window, nullptr);
    QTextEdit* body = Body(*window);
    // Selecting sets the text cursor of the body, and the next command works on that selection.
    // Bold therefore has to run before "list" is selected, or it would land on the wrong word.
    ASSERT_TRUE(SelectWord(*body, QStringLiteral("Strong")));
    ASSERT_TRUE(RunCommand(QStringLiteral("acBold"), window)) << "no Bold command";
    ASSERT_TRUE(SelectWord(*body, QStringLiteral("list")));
    // The answer is set up before the command that opens the window, since a modal window would
    // otherwise wait with nobody to fill it in.
    TModalAnswer link(Named(QStringLiteral("frmKibDlgHyperlinkEditor")), [](QWidget& w) {
        // static_cast does no check at run time. The object name passed to Named above is what
        // ties the widget to this dialog type.
        auto& dialog = static_cast<TfrmKibDlgHyperlinkEditor&>(w);
        Shot(QStringLiteral("blog51-hyperlink"), &w);
        Type(dialog.URLBox(), QStringLiteral("http://tea.example.test/list"));
        dialog.acOk()->trigger();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acHyperlink"), window)) << "no Hyperlink command";
    // The answer is awaited before the entry is saved, so the link is in the text by then.
    ASSERT_TRUE(WaitFor([&] { return link.Answered(); })) << "no hyperlink window";
    Shot(QStringLiteral("blog51-editor-formatted"), window);
    ASSERT_TRUE(Save(*window));

    // Remembers how many requests the account step made, so that the publishing requests can be
    // separated below. That step scripts five exchanges, which puts the first publishing request
    // at index 5 when they all went through.
    const size_t from = bench.Replay().Requests().size();
    // This memo is what the site shows when the diary is read back. It leaves out the link on
    // purpose of the reply alone; the link is looked for in the submitted memo further down.
    bench.Replay().Expect(Blog51Publish("mary", title.toStdString(), "[b]Strong[/b] tea"));
    ASSERT_TRUE(Share(*window, {{added.Blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n"
                                << errors.Shown().toStdString() << "\n"
                                << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    // This is a separate vector, so erasing the account requests from it leaves the bench's own
    // record and transcript alone.
    std::vector<TReplayRequest> sent = bench.Replay().Requests();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(from));
    const std::string memo = MemoOf(sent);
    EXPECT_NE(memo.find("[b]Strong[/b]"), std::string::npos) << memo;
    EXPECT_NE(memo.find("[url=http://tea.example.test/list]list[/url]"), std::string::npos) << memo;
    // No angle bracket may remain, which shows that no HTML tag was sent beside the BBCode. An
    // empty memo would pass this line, but the two searches above have already failed in that
    // case.
    EXPECT_EQ(memo.find('<'), std::string::npos) << memo;
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QStringLiteral("blog51-outbox"), MainWindow());
    window->CloseByProgram();
}

// ------------------------------------------------------------------- CNTV

const std::string kTvBlog = "http://blog.cntv.cn";
// The sign-in repeats this password percent-encoded in an address: "p&ss+w" becomes "p%26ss%2Bw",
// as & is %26 and + is %2B. That literal must be changed along with this constant.
const std::string kTvPassword = "p&ss+w";

// Values pass from reply to request: the login page supplies addons "ad", which the check post
// sends back. The reply to the check names a script, and that script is the exchange that follows
// it.
std::vector<TReplayExchange> CntvSignIn() {
    const std::string check = "/interface_check_usridpass_new.jsp";
    TReplayExchange src = Page("passport", "/s.jsp", "shown");
    // The outcome of this exchange sits in a reply header, errtype 0, and not in the body.
    src.ReplyHeaders = {{"errtype", "0"}};
    return {Page("passport", "/login.jsp?addons=" + kTvBlog + "&errtype=0",
                 "<input id=type value=\"1\"><input id=addons value=\"ad\">", "GBK"),
            FormPost("passport", "/interface_login_check.jsp?usrid=jane&passwd=p%26ss%2Bw", ""),
            FormPost("passport", check,
                     "<script src=\"http://passport.cntv.cn/s.jsp\"></script><input name=usrid "
                     "value=\"u1\"><input name=nicknm value=\"jane\"><input name=addons "
                     "value=\"ad\"><input name=vtcccode value=v1>",
                     {{"returl", "http://passport.cntv.cn/returnLogin.jsp"},
                      {"type", "1"},
                      {"addons", "ad"},
                      {"usrid", "jane"},
                      {"passwd", kTvPassword}}),
            src,
            FormPost("passport", "/returnLogin.jsp", "ok"),
            FormPost("passport", "/login.jsp", "<a href=\"http://my.cntv.cn/jane\">my</a>")};
}

// The body sits inside a script string, so it must hold no double quote. The doubled backslash
// puts "<\/p>" into the page, which a script reads as "</p>".
std::string CntvEditPage(const std::string& title, const std::string& body) {
    return "<input name=\"username\" value=\"jane\"><input name=\"uid\" value=\"9\">"
           "<input name=\"hash\" type=\"hidden\" value=\"h42\"><input name=\"subject\" value=\"" +
           title +
           "\"><input name=\"dateline\" value=\"2026-05-04 09:30:00\"><select "
           "name=\"itemtypeid\"><option value=\"5\" selected>茶</option></select>"
           "<script>et = new word(\"message\", \"<p>" +
           body + "<\\/p>\", \"h\");</script>";
}

// Two numbers run through the steps: 9 is the uid, seen in the account address, the edit form and
// the delete, and 31 is the item, seen in the published link and in the edit and delete addresses.
TSiteJourney CntvJourney() {
    TSiteJourney j;
    j.Roles = {{"passport", "http://passport.cntv.cn"},
               {"blog", kTvBlog},
               {"member", "http://my.cntv.cn"}};
    j.Account = {QString::fromStdString(kTvBlog + "/9"), QStringLiteral("CNTV tea"),
                 QStringLiteral("jane"), QString::fromStdString(kTvPassword), QString()};
    j.AddAccount = [] {
        return Then(CntvSignIn(),
                    {Page("blog", "/spacecp.php?docp=me",
                          "<div id=\"headertitle\"><a href=\"" + kTvBlog + "/9\">简的茶</a></div>"),
                     Page("blog", "/spacecp.php?action=spaceblogs&op=add",
                          "<select name=\"itemtypeid\"><option value=\"5\">茶</option></select>"),
                     Picture("blog", "/favicon.ico", TinyPng(), "image/png")});
    };
    // The save's answer contains a link ending in "9-31.html"; the form opened next asks for
    // itemid=31, the second number of that link.
    j.Publish = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            Page("blog", "/spacecp.php?action=spaceblogs&op=add",
                 "<input name=\"hash\" type=\"hidden\" value=\"h42\">"),
            FormPost(
                "blog", "/spacecp.php?action=spaceblogs&savesubmit=public",
                "恭喜您，操作成功<a href=\"" + kTvBlog + "/9-31.html\">看</a>点击进入博客查看"),
            Page("blog", "/spacecp.php?action=spaceblogs&op=edit&itemid=31",
                 CntvEditPage(title, kJourneyBody))};
    };
    // Saving an edit goes to the same address as saving a new post. The target cannot tell them
    // apart, which is why CheckEdit looks for itemid and uid in the submitted parts.
    j.Edit = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            Page("blog", "/spacecp.php?action=spaceblogs&op=edit&itemid=31",
                 CntvEditPage(title, kJourneyBody)),
            FormPost("blog", "/spacecp.php?action=spaceblogs&savesubmit=public",
                     "恭喜您，操作成功"),
            Page("blog", "/spacecp.php?action=spaceblogs&op=edit&itemid=31",
                 CntvEditPage(title, std::string(kJourneyBody) + kJourneyEdit))};
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{
            Page("blog", "/spacecp.php?action=spaceblogs&op=delete&itemid=31&uid=9", "操作完成")};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        // No sign-in is scripted for publishing, so the form is request 0 and the save request 1.
        ASSERT_GE(sent.size(), 2u);
        std::map<std::string, std::string> parts;
        // The parts become a map for lookup by name. insert keeps the first value if a name occurs
        // twice, and reading a name that was not sent yields an empty string, so the comparison
        // fails cleanly.
        for (const TReplayPart& part : sent[1].Parts)
            parts.insert({part.Name, part.Content});
        EXPECT_EQ(parts["subject"], title);
        // The hash was served in the add form, so finding it here shows that the program read the
        // form before posting.
        EXPECT_EQ(parts["hash"], "h42");
        // None of the scripted pages contains this value, so it has to come from the program
        // itself.
        EXPECT_EQ(parts["catid"], "167");
        EXPECT_NE(parts["message"].find(kJourneyBody), std::string::npos) << parts["message"];
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 2u);
        std::map<std::string, std::string> parts;
        for (const TReplayPart& part : sent[1].Parts)
            parts.insert({part.Name, part.Content});
        EXPECT_EQ(parts["itemid"], "31");
        EXPECT_EQ(parts["uid"], "9");
        EXPECT_NE(parts["message"].find(kJourneyEdit), std::string::npos) << parts["message"];
    };
    return j;
}

TEST(CntvJourney, APostIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(CntvJourney());
}

// ----------------------------------------------------------------- Blog39

const std::string kB39Blog = "http://blog.39.net";
const std::string kB39Password = "p&ss+w";

// Starts from a FormPost exchange on the blog role and replaces its content type; the rest stays
// as FormPost set it.
TReplayExchange Blog39Json(const std::string& target, const std::string& answer) {
    TReplayExchange e = FormPost("blog", target, answer);
    e.ContentType = "application/json";
    return e;
}

// The paragraph tags are written as entities because the text sits in a textarea; decoded, they
// give "<p>" and "</p>" around the body.
std::string Blog39EditPage(const std::string& title, const std::string& body) {
    return "<input id=\"txtTitle\" value=\"" + title + "\"><textarea id=\"txtBody\">&lt;p&gt;" +
           body +
           "&lt;/p&gt;</textarea><script type=\"text/javascript\">initSysCategory(106);</script>";
}

TSiteJourney Blog39Journey() {
    TSiteJourney j;
    j.Roles = {{"passport", "http://passport.39.net"}, {"blog", kB39Blog}};
    j.Account = {QString::fromStdString(kB39Blog + "/jane39"), QStringLiteral("Blog39 tea"),
                 QStringLiteral("jane"), QString::fromStdString(kB39Password), QString()};
    // Early replies feed later requests: appid "a9" returns as AppID in the login post, and
    // my_domain "jane39" is the path of the blog page opened afterwards.
    j.AddAccount = [] {
        return std::vector<TReplayExchange>{
            Page("passport", "/passport/login.aspx", "<input id=\"appid\" value=\"a9\">"),
            FormPost("passport", "/mywebservice/passport.asmx/Login", "<r><TypeID>3</TypeID></r>",
                     {{"UserName", "jane"}, {"Pwd", kB39Password}, {"AppID", "a9"}}),
            Page("passport", "/UserCenter/default.aspx",
                 "<script>my_domain = \"jane39\";</script>"),
            Page("blog", "/jane39", "<script>blogInfo = {PID:'77',BlogTitle:'简的茶'};</script>"),
            Page("blog", "/admin/Category.aspx", "<input id=\"txt5\" value=\"茶\">"),
            Picture("blog", "/favicon.ico", TinyPng(), "image/png")};
    };
    // The answer to the save gives the new article's id as the string "55", and the edit page is
    // then opened with id=55. The captcha block in the first page is hidden by its style.
    j.Publish = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            Page("blog", "/admin/Article.aspx", "<div id=\"divCaptcha\" style=\"display:none\">"),
            Blog39Json(
                "/AjaxService/Article.asmx/AddArticleEntity",
                "{\"d\":{\"Success\":true,\"Info\":\"55\",\"Redirect\":\"jane39/a_55.html\"}}"),
            Page("blog", "/admin/editArt.aspx?id=55", Blog39EditPage(title, kJourneyBody))};
    };
    // The edit is posted straight away, with no form read before it, so the save is request 0 here
    // and not request 1 as in publishing.
    j.Edit = [](const std::string& title) {
        return std::vector<TReplayExchange>{
            Blog39Json(
                "/AjaxService/Article.asmx/EditArticleEntity",
                "{\"d\":{\"Success\":true,\"Info\":\"55\",\"Redirect\":\"jane39/a_55.html\"}}"),
            Page("blog", "/admin/editArt.aspx?id=55",
                 Blog39EditPage(title, std::string(kJourneyBody) + kJourneyEdit))};
    };
    // Here "d" is a plain string, while the add and edit answers hold an object in it. Both shapes
    // have to be understood by the program.
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{Blog39Json(
            "/AjaxService/Article.asmx/DeleteArticleEntity", "{\"d\":\"删除文章成功\"}")};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        ASSERT_GE(sent.size(), 2u);
        // The article travels as JSON, so the checks search the raw body instead of form fields.
        // The title is compared unescaped and must therefore contain nothing that JSON would
        // escape.
        const std::string& body = sent[1].Body;
        EXPECT_NE(body.find("\"title\":\"" + title + "\""), std::string::npos) << body;
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        // The edit page also contains 106, but it is served after this post, so the value cannot
        // have been read from there.
        EXPECT_NE(body.find("\"sysid\":\"106\""), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 1u);
        // The id is expected as a bare number, although the publish answer delivered it as the
        // string "55".
        EXPECT_NE(sent[0].Body.find("\"articleID\":55"), std::string::npos) << sent[0].Body;
        EXPECT_NE(sent[0].Body.find(kJourneyEdit), std::string::npos) << sent[0].Body;
    };
    return j;
}

TEST(Blog39Journey, AnArticleIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(Blog39Journey());
}

// --------------------------------------------------------------- DianDian

const std::string kDdMain = "http://www.diandian.com";
const std::string kDdBlog = "http://jane.diandian.com";
// Two values here come back in the publish check: the form key "fk9" is the whole body of the
// token request, and the 1 under weibo is expected as syncToWeibo.
const std::string kDdEditor =
    "<script>window.DDformKey = 'fk9';</script><script>ENV.blogUrl = 'jane'; ENV.weibo = "
    "{\"jane\":1};</script>";
const std::string kDdLink = kDdBlog + "/post/2026-05-04/tea";

// Three exchanges: the editor page for the form key, the token request, and the upload, whose
// answer names the picture's address and id 77. Publish and Edit both start with them, which
// places the post itself at index 4 in both.
std::vector<TReplayExchange> DianDianPicture() {
    return {
        Page("blog", "/new/text", kDdEditor), FormPost("main", "/image/token", "tok7"),
        FormPost("main", "/upload?imgsize=b57&callback=ENV.__frameuploadcallback__%5B%2283%22%5D",
                 "{\"url\":\"http://m.libdd.com/p.png\",\"id\":\"77\"}")};
}

// More script follows the object on the same line, so a reader has to stop at the object's closing
// brace. The title and body are inserted into JSON strings unescaped and must hold no double
// quotes.
std::string DianDianEditPage(const std::string& title, const std::string& body) {
    return "<script>var editPostData = {\"createTime\":1777879800000,\"privacy\":0,\"tags\":[],"
           "\"contents\":[{\"title\":\"" +
           title + "\",\"text\":\"<p>" + body +
           "<\\/p>\"}]};editPostData.authorDomain = 'x';</script>";
}

TSiteJourney DianDianJourney() {
    TSiteJourney j;
    j.Roles = {{"main", kDdMain}, {"blog", kDdBlog}, {"static", "http://s.libdd.com"}};
    j.Account = {QString::fromStdString(kDdBlog), QStringLiteral("DianDian tea"),
                 QStringLiteral("jane"), QStringLiteral("p&ss+w"), QString()};
    // Publish and Edit script a picture upload, so this flag and DianDianPicture belong together.
    j.WithPicture = true;
    j.AddAccount = [] {
        TReplayExchange login = FormPost("main", "/login", "",
                                         {{"account", "jane"},
                                          {"password", "p&ss+w"},
                                          {"nextUrl", ""},
                                          {"lcallback", ""},
                                          {"persistent", "1"}});
        login.Status = 302;
        login.Location = kDdMain + "/home";
        // The home page lists two blogs and one entry that is not a blog. The account's address
        // equals the link of the first blog, pop-blog-11, so the entry has to be chosen by
        // address.
        return std::vector<TReplayExchange>{
            login,
            Page("main", "/home",
                 "<ul id=\"pop-blog-list\"><li id=\"pop-blog-11\"><a href=\"" + kDdBlog +
                     "\"><span class=\"nav-blog-name\">简的茶</span></a></li><li "
                     "id=\"pop-blog-12\"><a href=\"http://tea.diandian.com\"><span "
                     "class=\"nav-blog-name\">茶二</span></a></li><li class=\"x\">x</li></ul>"),
            Picture("static", "/img/icon/favicon.$5106.ico", TinyPng(), "image/png")};
    };
    // The save answers with 31 in publisherAfterTipsPortlet. That is the id of the div on the home
    // page that holds the post's link, and also the number in the edit address.
    j.Publish = [](const std::string& title) {
        const std::string home = "<div id=\"31\"><div class=\"link-to-post-inner\"><a href=\"" +
                                 kDdLink +
                                 "\"><i title=\"茶 - 09:30\"></i></div></div><div "
                                 "class=\"pop-content clearfix\">";
        return Then(DianDianPicture(),
                    {Page("blog", "/new/text", kDdEditor),
                     FormPost("blog", "/new/text",
                              "{\"msg\":\"发布成功\",\"publisherAfterTipsPortlet\":\"31\"}"),
                     Page("main", "/home", home),
                     Page("main", "/edit/31", DianDianEditPage(title, kJourneyBody))});
    };
    // The picture is uploaded again for an edit. The save goes to the main role, whereas a new
    // post goes to the blog role.
    j.Edit = [](const std::string& title) {
        return Then(DianDianPicture(),
                    {Page("blog", "/new/text", kDdEditor), FormPost("main", "/edit/31", "修改成功"),
                     Page("main", "/edit/31",
                          DianDianEditPage(title, std::string(kJourneyBody) + kJourneyEdit))});
    };
    // The blog page comes first because it carries the form key; the delete post follows it.
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{Page("blog", "/", kDdEditor),
                                            FormPost("main", "/delete", "删除成功")};
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        // The picture takes requests 0 to 2 and the editor page is request 3, so the article is
        // request 4.
        ASSERT_GE(sent.size(), 5u);
        EXPECT_EQ(sent[1].Body, "formKey=fk9");
        // The upload has exactly two parts, the token from the previous answer and then the file.
        // This is an assertion because both are indexed below.
        ASSERT_EQ(sent[2].Parts.size(), 2u);
        EXPECT_EQ(sent[2].Parts[0].Content, "tok7");
        // rfind with position 0 tests for a prefix: the file must begin with byte 0x89 and "PNG",
        // the start of the PNG signature.
        EXPECT_TRUE(sent[2].Parts[1].Content.rfind("\x89PNG", 0) == 0);
        EXPECT_EQ(FieldOf(sent[4], "title"), title);
        const std::string content = FieldOf(sent[4], "content");
        // The tag is put together from the upload's answer: the address, a question mark and the
        // id, so "p.png" with id 77 becomes "p.png?77", and the id is repeated as an attribute.
        EXPECT_NE(content.find("<img src=\"http://m.libdd.com/p.png?77\" id=\"77\" />"),
                  std::string::npos)
            << content;
        EXPECT_NE(content.find(kJourneyBody), std::string::npos) << content;
        EXPECT_EQ(FieldOf(sent[4], "syncToWeibo"), "1");
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        ASSERT_GE(sent.size(), 5u);
        // The number given out at publishing must come back as feed_id, which shows that the
        // existing post is changed.
        EXPECT_EQ(FieldOf(sent[4], "feed_id"), "31");
        EXPECT_NE(FieldOf(sent[4], "content").find(kJourneyEdit), std::string::npos);
    };
    return j;
}

TEST(DianDianJourney, APostWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(DianDianJourney());
}

}  // namespace

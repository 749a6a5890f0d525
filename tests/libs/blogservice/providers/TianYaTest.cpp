// TianYa against replays of its pages.

#include "SiteGroupSupport.h"
#include "VeyBlogTianYaClass.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"

#include <QTemporaryDir>

namespace tianya_test {

using namespace providers_test;
using namespace site_group_test;

// The log-in answer's link spells the second value intKey=k9; the blog addresses expected below
// carry it as Key=k9. Both ids have to agree with LoginAnswer, since the requests are built from
// what the sign-in returned.
const std::string kIds = "idWriter=42&Key=k9";
const std::string kExpiry = "Thu, 31 Dec 2037 00:00:00 GMT";

// The page that ends a good sign-in. It brings the address of the cookie page in an iframe, the
// writer id and key in a link between unrelated parameters, and six cookies written by script. The
// cookie texts vary on purpose: some have an expires part joined from a script variable and some
// have none, temp takes its ct from a variable, and c is assigned to x instead of document.cookie.
std::string LoginAnswer() {
    const std::string d = "; path=/; domain=.tianya.cn";
    return "<html><iframe src=\"" + Host(VeyProviderRole::TianYaPersonal) +
           "/cookie.jsp?u=jane\"></iframe><a href=\"go?a=1&idWriter=42&intKey=k9&z=1\">go</a>"
           "<script>document.cookie='user=w=jane&id=42; expires=' + e + '" +
           d +
           "';document.cookie='temp=k=1&ct=' + ct + '; domain=.tianya.cn';document.cookie='a=1" +
           d + "';document.cookie='b=2" + d + "';x='c=3; expires=' + e + '" + d +
           "';document.cookie='d=4; expires=' + e + '" + d + "';</script></html>";
}

// Marks the reply as GBK, so the Chinese text in the blog pages goes through that charset. Replies
// made with PostForm don't pass here, and the tests set the charset on those themselves.
TReplayExchange Page(const std::string& target, std::string body) {
    TReplayExchange e = Get("blog", target, std::move(body));
    e.Charset = "GBK";
    return e;
}

// The same exchange as Page gives; the tests that use it add the Referer expected when an editing
// form is opened.
TReplayExchange Form(const std::string& target, std::string form) {
    return Page(target, std::move(form));
}

class TianYa : public ::testing::Test {
protected:
    // One expected log-in request. An empty code means that the vc field is left out altogether,
    // not sent empty, as on the first try before the site has asked for a code.
    TReplayExchange LoginPost(const std::string& code, std::string answer) {
        TFields fields = {{"vwriter", "jane"}, {"vpassword", Std(password_)}};
        if (!code.empty())
            fields.push_back({"vc", code});
        TFields tail = {{"fowardURL", Host(VeyProviderRole::TianYaPersonal)},
                        {"returnURL", ""},
                        {"from", ""},
                        {"Submit", "登录"}};
        // The fixed fields are appended last, so that vc, when there is one, stands directly after
        // the password.
        fields.insert(fields.end(), tail.begin(), tail.end());
        TReplayExchange e = PostForm("passport", "/login", fields, std::move(answer));
        e.Headers = {{"Referer", Host(VeyProviderRole::TianYaPassport) + "/login.jsp"}};
        return e;
    }

    // Builds the whole sign-in for a list of typed codes: n codes give n + 1 log-in posts, n code
    // pictures and one cookie page. For {"x1", "y2"} that is post without code, picture, post with
    // x1, picture, post with y2, cookie page: six exchanges. Without codes it is two. The first
    // refusal asks for a code, later ones say that the code was wrong.
    TScript SignIn(const std::vector<std::string>& codes = {}) {
        TScript script;
        std::string code;
        for (size_t i = 0; i <= codes.size(); ++i) {
            const bool last = i == codes.size();
            const std::string answer = last     ? LoginAnswer()
                                       : i == 0 ? "<p>请输入验证码</p>"
                                                : "<p>验证码错误，请输入验证码</p>";
            script.push_back(LoginPost(code, answer));
            // The accepted post is followed by no picture, and codes[i] below would be past the
            // end in this round.
            if (last)
                break;
            // The _i parameter is the current time in milliseconds, so the address can be foretold
            // only because the clock is fixed at 4 May 2026, 09:30.
            script.push_back(Picture(
                "code",
                "/services/ImageCodeService?_i=" +
                    std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toMSecsSinceEpoch()),
                TinyJpeg(), "image/jpeg"));
            code = codes[i];
        }
        TReplayExchange cookies = Get("personal", "/cookie.jsp?u=jane", "ok");
        // The temp cookie's ct comes from here: the script names only a variable, and the blog
        // host must later receive ct=555. The value sits between repeated expires parts, so it has
        // to be found by name within the cookie.
        cookies.SetCookies = {"tyinfo=expires=" + kExpiry + "&ct=555&expires=" + kExpiry +
                              "&expires=" + kExpiry + "; path=/; domain=.tianya.cn"};
        cookies.Headers = {{"Referer", Host(VeyProviderRole::TianYaPassport) + "/login"}};
        script.push_back(cookies);
        return script;
    }

    // Members are initialised in the order of declaration, and bench_ is built from *settings_, so
    // this one has to stay above it.
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"passport", Host(VeyProviderRole::TianYaPassport)},
                        {"blog", Host(VeyProviderRole::TianYaBlog)},
                        {"personal", Host(VeyProviderRole::TianYaPersonal)},
                        {"photo", Host(VeyProviderRole::TianYaPhoto)},
                        {"code", Host(VeyProviderRole::TianYaImageCode)}}};
    TFixedEnvironment clock_;
    // Declared before host_, which is made from it. LoginPost reads the same member, so the
    // expected form and the account agree on the password.
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = Account(password_);
};

// Two rounds with a new object each share one sign-in. The script holds the six exchanges of a
// sign-in with two codes and then two blog pages, so the second round has to go straight to its
// blog page, and the captcha count stays at 2 over both.
TEST_F(TianYa, SignsInThroughAWrongCodeSetsTheScriptsCookiesAndReusesTheLogin) {
    // The second font14 cell has a link but no manageblog address, hence no BlogID, and must not
    // become a blog. The first yields the id 3001 from its manage link.
    const TReplayExchange blogs = Page(
        "/myblog/enter.asp?" + kIds,
        "<table><tr><td class=\"font14\"><a href=\"http://jane.blog.tianya.cn/?idWriter=42\">简"
        "</a><a href=\"/myblog/manageblog.asp?x=1&BlogID=3001\">管理</a></td></tr></table><form>"
        "</form><td class=\"font14\"><a href=\"http://blog.tianya.cn/other\">x</a></td>");
    bench_.Expect(Join(SignIn({"x1", "y2"}), {blogs, blogs}));
    TScriptedCaptcha captcha({{1, "x1"}, {1, "y2"}});
    for (int round = 0; round < 2; ++round) {
        const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
        Answering(*tianya, captcha);
        TVeyCBAGetUsersBlogsResultRec result;
        tianya->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*tianya).Success) << Std(StatusOf(*tianya).ErrorMessage);
        EXPECT_EQ(Std(result.Text1), "42");
        ASSERT_EQ(result.Blogs.size(), 1);
        // The link in the page ends in ?idWriter=42; the blog's address is reported without that
        // query.
        EXPECT_EQ(Std(result.Blogs[0].URL), "http://jane.blog.tianya.cn/");
        EXPECT_EQ(Std(result.Blogs[0].BlogName), "简");
        EXPECT_EQ(Std(result.Blogs[0].BlogId), "3001");
        EXPECT_EQ(result.Blogs[0].Tags.size(), 9);
    }
    EXPECT_EQ(captcha.Calls(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
    // The cookie lines of the log-in page's script reach the blog host.
    for (const TReplayRequest& request : bench_.Requests())
        if (request.Role == "blog") {
            // A missing header becomes an empty string, so the checks below fail with a readable
            // message instead of dereferencing end().
            const std::string cookie = request.Headers.count("cookie")
                                           ? request.Headers.find("cookie")->second
                                           : std::string();
            // Substrings are searched, so the order of the cookies in the header doesn't matter.
            // c=3 is expected too, although the script assigns it to x: the cookie texts are
            // recognised wherever they stand in the script.
            for (const char* pair :
                 {"user=w=jane&id=42", "temp=k=1&ct=555", "a=1", "b=2", "c=3", "d=4"})
                EXPECT_NE(cookie.find(pair), std::string::npos) << pair << " in " << cookie;
        }
}

// The answer doesn't mention a code, so one post is the whole conversation: no picture, no second
// try and no cookie page. The reported message is the site's sentence up to its comma, without the
// request to try again.
TEST_F(TianYa, AWrongPasswordIsRefusedWithTheSitesText) {
    bench_.Expect(LoginPost("", "<p>用户名或密码错误，请重试</p>"));
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    EXPECT_FALSE(tianya->Login(host_));
    EXPECT_EQ(StatusOf(*tianya).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*tianya).ErrorMessage), "用户名或密码错误");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The two links differ in the case of "javascript" and "modifySubscribe" and both must be read,
// yet the name "Travel Notes" has to keep its capitals. Matching may therefore ignore case, but
// the text taken out may not be lowered.
TEST_F(TianYa, CategoriesKeepTheirCapitalsAndANewOneIsFoundByName) {
    const std::string list =
        "<table><tr><td class=\"tdlineg\"><a href=\"javascript:modifySubscribe('Travel Notes',"
        "3001,17)\">x</a></td></tr><tr><td class=\"tdlineg\"><a href=\"JavaScript:ModifySubscribe("
        "'新类',3001,18)\">y</a></td></tr></table>";
    const std::string categories =
        "/myblog/categories.asp?" + kIds + "&BlogID=3001&tabItem=2&blogflags=5&spaceFlag=0";
    // The reply to adding a category says only that it worked and gives no id, which is why a
    // second reading of the list follows. CateSubmit.x and .y are the click position that a
    // browser sends for an image button.
    TReplayExchange add = PostForm("blog", "/myblog/addCategory.asp?" + kIds,
                                   {{"BlogID", "3001"},
                                    {"CategoryID", ""},
                                    {"OrderBy", "1"},
                                    {"CategoryName", Gbk("新类")},
                                    {"CateSubmit.x", "35"},
                                    {"CateSubmit.y", "5"}},
                                   "<script>alert('添加成功')</script>");
    add.Charset = "GBK";
    // The same list serves before and after the addition. It already holds the new name, so
    // GetCategories returns two entries and NewCategory can find 18, the third argument of the
    // matching link, by name.
    bench_.Expect(Join(SignIn(), {Page(categories, list), add, Page(categories, list)}));
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    TVeyCBAGetCategoriesResultRec result;
    tianya->GetCategories(host_, {QStringLiteral("3001"), QString()}, result);
    ASSERT_EQ(result.Categories.size(), 2);
    EXPECT_EQ(Std(result.Categories[0].Name), "Travel Notes");
    EXPECT_EQ(Std(result.Categories[0].CategoryId), "17");
    TVeyCBANewCategoryResultRec made;
    tianya->NewCategory(host_, {QStringLiteral("3001"), QString(), QStringLiteral("新类")}, made);
    EXPECT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "18");
    EXPECT_EQ(bench_.Verdict(), "");
}

// Builds list rows numbered from first: row i has the id 500 + i and the date 2009-1-(i + 1), and
// row 1 is a draft. ListPage(2, 2, false) gives 502 of 3 January and 503 of 4 January. A count of
// 0 gives a page without rows, which ends the walk through the pages.
std::string ListPage(int first, int count, bool head) {
    std::string page = "<html><body>";
    // The head with the page size and the total is asked for on the opening page; the selected
    // option, 2, not the first one, 10, is the size that the following requests must repeat.
    if (head)
        page +=
            "<select name=\"pagesize\"><option>10</option><option selected>2</option>"
            "</select><span class=\"yel\">共</span><b>5</b>";
    for (int i = first; i < first + count; ++i)
        page += "<input type=\"checkbox\" name=\"PostID\" value=\"" + std::to_string(500 + i) +
                "\"><p align=\"center\"><span>无</span><span>2009-1-" + std::to_string(i + 1) +
                " 8:05</span></p><img alt=\"" + (i == 1 ? "草稿" : "已发布") + "\">";
    return page + "</body></html>";
}

// Ten posts are wanted and the head announces five, but the walk ends at four because the third
// page brings nothing new. Neither number may be relied on to stop it.
TEST_F(TianYa, RecentPostsFollowTheLastIdUntilAPageAddsNone) {
    // Later pages are asked for by the last id of the page before: after 500 and 501 comes
    // NextPostID=501 with PageNo=2, then 503 with PageNo=3.
    const auto next = [](int after, int page) {
        return "/myblog/List_Post.asp?blogID=3001&" + kIds +
               "&Pagesize=2&NextPostID=" + std::to_string(after) +
               "&theflags=0&PageNo=" + std::to_string(page);
    };
    bench_.Expect(Join(
        SignIn(),
        {Page("/myblog/List_Post.asp?" + kIds + "&BlogID=3001&tabItem=2&blogflags=3&spaceFlag=0",
              ListPage(0, 2, true)),
         Page(next(501, 2), ListPage(2, 2, false)), Page(next(503, 3), ListPage(0, 0, false))}));
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    TVeyCBAGetRecentPostsResultRec result;
    tianya->GetRecentPosts(host_, {QStringLiteral("3001"), 10}, result);
    ASSERT_EQ(result.Posts.size(), 4);
    EXPECT_EQ(Std(result.Posts[1].PostId), "501");
    // A row whose picture is labelled as a draft gives status 1; the published one after it gives
    // 0.
    EXPECT_EQ(result.Posts[1].PostStatus, 1);
    EXPECT_EQ(result.Posts[2].PostStatus, 0);
    // The rows hold no link, so the address is put together from the blog host, the blog id and
    // the post id.
    EXPECT_EQ(Std(result.Posts[3].Link),
              Host(VeyProviderRole::TianYaBlog) + "/blogger/post_show.asp?BlogID=3001&PostID=503");
    // Row 3 reads "2009-1-4 8:05"; month, day and hour without leading zeros have to be accepted.
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[3].DateCreated),
              QDateTime(QDate(2009, 1, 4), QTime(8, 5)));
    EXPECT_EQ(bench_.Verdict(), "");
}

// Reading a post takes two requests: the change form gives the text, and the list gives the date,
// which the form lacks. For 501 that is row 1 of the list, 2 January 2009, 8:05.
TEST_F(TianYa, APostIsReadFromItsChangeForm) {
    // Holds the awkward cases: two title inputs, of which the first counts; selects whose chosen
    // option isn't the first; a line break inside the text; and a blank keyword between two real
    // ones.
    const std::string form =
        "<input name=\"title\" value=\"春天\"><input name=\"title\" value=\"二\">"
        "<select name=\"bcat\"><option value=\"0\">无</option><option value=\"17\" selected>游记"
        "</option></select><select name=\"ChannelCate\"><option value=\"9\" selected>旅游</option>"
        "</select><table><tr><td><textarea name=\"content\">第一行\r\n第二行</textarea></td></tr>"
        "</table><table id=\"editmodepage\"></table><span id=\"keywordextra\"><input value=\"山\">"
        "<input value=\" \"><input value=\"水\"></span><p>end</p>";
    bench_.Expect(Join(
        SignIn(),
        {Page("/myblog/post_change.asp?" + kIds + "&PostID=501&BlogID=3001&theflags=0", form),
         Page("/myblog/List_Post.asp?" + kIds + "&BlogID=3001&tabItem=2&blogflags=3&spaceFlag=0",
              "<select name=\"pagesize\"><option selected>20</option></select>" +
                  ListPage(0, 2, false))}));
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    TVeyCBAGetPostInfoRec request;
    request.BlogId = QStringLiteral("3001");
    request.PostId = QStringLiteral("501");
    TVeyCBAGetPostResultRec result;
    tianya->GetPost(host_, request, result);
    EXPECT_TRUE(StatusOf(*tianya).Success) << Std(StatusOf(*tianya).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Title), "春天");
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "17");
    EXPECT_EQ(Std(result.Post.FirstCategory), "游记");
    // The chosen channel's name comes first and the keywords follow; the blank one is dropped.
    // NewPost takes the reverse way and turns a tag that names a channel back into the channel
    // field.
    EXPECT_EQ(Std(result.Post.Keywords), "旅游,山,水");
    EXPECT_EQ(Std(result.Post.Content), "第一行<Br />第二行");
    EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
              QDateTime(QDate(2009, 1, 2), QTime(8, 5)));
    EXPECT_EQ(bench_.Verdict(), "");
}

// The form expected for NewPostRequest. BlogTitle and BlogName are echoed from the page, and the
// title has its &amp; decoded. Of the tags, the one naming channel 9 moves to ChannelCate; of the
// five left, the four keyword fields take the first four in order and d is lost. The date is that
// of the fixed clock.
TFields SubmitFields(const std::string& code, const std::string& key) {
    return {{"SavePostMode", "1"},
            {"BlogTitle", Gbk("简单")},
            {"BlogName", "jane"},
            {"bHidden", ""},
            {"title", Gbk("春天 & 秋天")},
            {"bcat", "0"},
            {"txtCategoryName", ""},
            {"ChannelCate", "9"},
            {"content", Gbk("<p>正文</p>")},
            {"Body", ""},
            {"richtext", ""},
            {"searchKeyWords", Gbk("山")},
            {"searchKeyWords", "a, b"},
            {"searchKeyWords", Gbk("水")},
            {"searchKeyWords", "c"},
            {"publish_date", "2026-5-4"},
            {"postshowsize", "500"},
            {"indent", "1"},
            {"commentOpen", "1"},
            {"weather", "1"},
            {"breast", "2"},
            {"trackbackURL", ""},
            {"bPostAnonymity", "1"},
            {"bbs_item_name", ""},
            {"bbsType", ""},
            {"bbs_item_id", ""},
            {"validate_key", code},
            {"validate_key_id", key},
            {"Submit2", Gbk("正式发布")}};
}

// The tags cover a channel name with a trailing space, a quoted tag that contains a comma, and one
// tag more than the form has room for.
TVeyCBANewPostInfoRec NewPostRequest() {
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("3001");
    request.Post.Title = QStringLiteral("春天 &amp; 秋天");
    request.Post.Content = QStringLiteral("<p>正文</p>");
    request.Post.Keywords = QStringLiteral("山,旅游 ,\"a, b\",水,c,d");
    return request;
}

// Each submit needs a fresh key from the form, the picture for that key and a typed code. The
// table covers a submit that has to be repeated and three ways to end without a post id.
TEST_F(TianYa, NewPostsAskACodeEachTime) {
    const std::string newForm = "/myblog/new_post.asp?" + kIds + "&BlogID=3001";
    // An empty key leaves out the validate_key_id input, which stands for a page that offers no
    // code picture.
    const auto form = [&newForm](const std::string& key) {
        TReplayExchange e = Form(newForm,
                                 "<input name=\"BlogTitle\" value=\"简单\"><input "
                                 "name=\"BlogName\" value=\"jane\">" +
                                     (key.empty() ? std::string()
                                                  : "<input name=\"validate_key_id\" "
                                                    "value=\"" +
                                                        key + "\">"));
        e.Headers = {{"Referer", Host(VeyProviderRole::TianYaBlog) + "/myblog/enter.asp?" + kIds}};
        return e;
    };
    // The forms give the key as KA or KB, while the picture and the submit are expected with ka
    // and kb: the key is lowered before use.
    const auto picture = [](const std::string& key, bool jpeg = true) {
        return Picture("blog", "/myblog/keycode/code.asp?id=" + key, jpeg ? TinyJpeg() : TinyPng(),
                       jpeg ? "image/jpeg" : "image/png");
    };
    const auto submit = [](const std::string& code, const std::string& key, std::string answer) {
        TReplayExchange e = PostForm("blog", "/myblog/post_process.asp?" + kIds + "&BlogID=3001",
                                     SubmitFields(code, key), std::move(answer));
        e.Charset = "GBK";
        return e;
    };
    // The first submit is answered with a redirect to a page that lacks the words of success. A
    // new form, key and code must follow; repeating the post with the used code would not match
    // the script.
    TReplayExchange redirected = submit("c1", "ka", "");
    redirected.Status = 302;
    redirected.Location = Host(VeyProviderRole::TianYaBlog) + "/myblog/again.asp";
    // Each row gives the exchanges, the captcha's answers, how often it may be asked and the error
    // code. A missing or PNG picture is tried twice and then ends in 98 without asking anyone. A
    // refused code ends at once in 4, with no second form. The post id 777 is read from the
    // address in the success page's script.
    const struct {
        const char* name;
        TScript script;
        std::vector<std::pair<int, std::string>> answers;
        int asked;
        uint8_t code;
    } rows[] = {
        {"a redirect asks again",
         {form("KA"), picture("ka"), redirected, Page("/myblog/again.asp", "<p>请重新输入</p>"),
          form("KB"), picture("kb"),
          submit(
              "c2", "kb",
              "内容已成功提交到服务器！<script>location='publish_ok.asp?a=1&PostID=777'</script>")},
         {{1, "c1"}, {1, "c2"}},
         2,
         0},
        {"no code picture", {form(""), form("")}, {}, 0, 98},
        {"a PNG is never shown",
         {form("KA"), picture("ka", false), form("KA"), picture("ka", false)},
         {},
         0,
         98},
        {"the code refused", {form("KA"), picture("ka")}, {{0, ""}}, 1, 4},
    };
    // The sign-in is replayed for the first row alone; later rows use new objects that find the
    // login still there. Whichever row stands first has to carry it.
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(fresh ? Join(SignIn(), row.script) : row.script);
        fresh = false;
        const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
        TScriptedCaptcha captcha(row.answers);
        Answering(*tianya, captcha);
        TVeyCBANewPostResultRec result;
        tianya->NewPost(host_, NewPostRequest(), result);
        const TVeyExecutionStatusRec status = StatusOf(*tianya);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(captcha.Calls(), row.asked);
        EXPECT_EQ(Std(result.PostId), row.code ? "" : "777");
        if (row.code == 0) {
            EXPECT_EQ(Std(result.Permalink), Host(VeyProviderRole::TianYaBlog) +
                                                 "/blogger/post_show.asp?BlogID=3001&PostID=777");
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// An edit runs like a new post, with form, picture and submit, whereas a delete is a single post
// without a code. Both count as done only when the reply has the site's words for it.
TEST_F(TianYa, AnEditAndADeleteNeedTheSitesWords) {
    const std::string change =
        "/myblog/post_change.asp?" + kIds + "&PostID=777&BlogID=3001&theflags=1";
    TReplayExchange form = Form(change,
                                "<input name=\"BlogTitle\" value=\"简单\"><input name=\"BlogName\" "
                                "value=\"jane\"><input name=\"validate_key_id\" value=\"kc\">");
    form.Headers = {{"Referer", Host(VeyProviderRole::TianYaBlog) + "/myblog/list_post.asp?" +
                                    kIds + "&BlogID=3001&theflags=1"}};
    TFields fields = SubmitFields("c3", "kc");
    // An edit sends the new post's fields and two more. With PostID now at index 0, begin() + 5
    // below is the place after bHidden, so oldHot lands just before title; swapping the two
    // inserts would shift it by one.
    fields.insert(fields.begin(), {"PostID", "777"});
    fields.insert(fields.begin() + 5, {"oldHot", "0"});
    TReplayExchange submit =
        PostForm("blog", "/myblog/post_change_submit.asp?" + kIds + "&BlogID=3001&theflags=1",
                 fields, "内容更改已完成！");
    submit.Charset = "GBK";
    const auto remove = [](std::string answer) {
        TReplayExchange e = PostForm(
            "blog", "/myblog/post_delete.asp?" + kIds + "&BlogID=3001",
            {{"searchtext", ""}, {"bcat", ""}, {"checkedOperation", "0"}, {"PostID", "777"}},
            std::move(answer));
        e.Charset = "GBK";
        return e;
    };
    bench_.Expect(
        Join(SignIn(),
             {form, Picture("blog", "/myblog/keycode/code.asp?id=kc", TinyJpeg(), "image/jpeg"),
              submit, remove("删除成功！"), remove("没有这篇文章")}));
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    TScriptedCaptcha captcha({{1, "c3"}});
    Answering(*tianya, captcha);
    TVeyCBAEditPostInfoRec edit;
    edit.BlogId = QStringLiteral("3001");
    edit.PostId = QStringLiteral("777");
    edit.Post = NewPostRequest().Post;
    TVeyCBAEditPostResultRec edited;
    tianya->EditPost(host_, edit, edited);
    EXPECT_TRUE(edited.Done) << Std(StatusOf(*tianya).ErrorMessage);
    TVeyCBADeletePostInfoRec request;
    request.BlogId = QStringLiteral("3001");
    request.PostId = QStringLiteral("777");
    EXPECT_TRUE(tianya->DeletePost(host_, request));
    // The reply lacks the words of success, so the call returns false and the site's text becomes
    // the error message.
    EXPECT_FALSE(tianya->DeletePost(host_, request));
    EXPECT_EQ(StatusOf(*tianya).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*tianya).ErrorMessage), "没有这篇文章");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The first upload finds no album with the wanted caption, makes one and sends the picture there.
// The second starts from an empty list, and as the reply to addgallery still lacks the caption, it
// must stop before any upload.
TEST_F(TianYa, PicturesGoToTheAlbumMadeWhenMissing) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.jpg")), TinyJpeg());
    const std::string caption = Std(DefaultProviderHost(VeyProviderRole::TianYaAlbumCaption));
    const std::string gallery =
        "/gallery?act=getgallery&pn=1&ps=16&_random=0.401176849543964"
        "49";
    // The reply lists all albums, old ones too. The new one has to be picked by its caption: gid
    // 2, not the first entry's 1.
    TReplayExchange add = PostForm(
        "photo", "/gallery?act=addgallery",
        {{"caption", caption}, {"description", ""}, {"tag", "7"}, {"right", "0"}, {"pwd", ""}},
        "[{\"gid\":\"1\",\"caption\":\"Old\"},{\"gid\":\"2\",\"caption\":"
        "\"" +
            caption + "\"}]");
    add.Headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"},
                   {"x-requested-with", "XMLHttpRequest"}};
    std::vector<TReplayPart> parts = {Field("gid", "2"),
                                      {"file", "p.jpg", "image/jpeg", TinyJpeg(), true}};
    // Four more file parts, empty and unnamed, as a browser sends for file inputs left blank.
    for (int i = 0; i < 4; ++i)
        parts.push_back({"file", "", "application/octet-stream", "", true});
    TReplayExchange upload = PostParts("photo", "/photo?act=uploadphoto", parts,
                                       "{\"bigurl\":\"http://photo.tianya.test/b/1.jpg\"}");
    // The 42 in the Referer is the writer id from the sign-in.
    upload.Headers = {{"Referer", Host(VeyProviderRole::TianYaPersonal) + "/42"}};
    TReplayExchange none = add;
    none.Body = "[{\"gid\":\"1\",\"caption\":\"Old\"}]";
    bench_.Expect(Join(SignIn(), {Get("photo", gallery, "[{\"gid\":\"1\",\"caption\":\"Old\"}]"),
                                  add, upload, Get("photo", gallery, "[]"), none}));
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"), file};
    TVeyCBANewMediaObjectResultRec result;
    tianya->NewMediaObject(host_, request, result);
    EXPECT_EQ(Std(result.URL), "http://photo.tianya.test/b/1.jpg");
    // An album list that still lacks it ends the walk.
    TVeyCBANewMediaObjectResultRec again;
    tianya->NewMediaObject(host_, request, again);
    EXPECT_EQ(StatusOf(*tianya).ErrorCode, 98);
    EXPECT_TRUE(again.URL.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(TianYa, ACancelWhileTheSignInCodeIsAwaitedSendsNothingMore) {
    TScript script = SignIn({"x1"});
    // Keeps the first post and the picture. The post with the code x1 and the cookie page are cut
    // off, so sending either after the cancel would be unexpected traffic.
    script.resize(2);
    bench_.Expect(script);
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    // The handler cancels and still returns a good code with the answer 1. The cancel has to win:
    // the result is error 4, the same as for a refused code. Capturing by reference keeps the
    // stored handler from holding a count on its own object.
    tianya->SetOnVerifyCode(
        [&tianya](TVeyVerifyCodeInfoRec& request, TKibVerifyCodeReturnInfoRec& answer) {
            tianya->Cancel();
            request.VerifyCode = QStringLiteral("x1");
            answer.Answer = 1;
        });
    TVeyCBAGetUsersBlogsResultRec result;
    tianya->GetUsersBlogs(host_, result);
    EXPECT_EQ(StatusOf(*tianya).ErrorCode, 4);
    EXPECT_TRUE(result.Blogs.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

// Checks the value helpers without any traffic. The fixed clock has to live through the test,
// since both date fallbacks read it.
TEST(TianYaValues, ChannelsKeywordFieldsAndDates) {
    TFixedEnvironment clock;
    QString tags = QStringLiteral("山,旅游 ,水");
    QString id, name;
    // The tags are changed in place. The channel's name is cut out but its surroundings stay, so
    // "山,旅游 ,水" becomes "山, ,水"; the blank tag left behind is skipped when the keyword fields are
    // made.
    TVeyBlogTianYaClass::PickChannel(tags, id, name);
    EXPECT_EQ(Std(id), "9");
    EXPECT_EQ(Std(tags), "山, ,水");
    // With no tag naming a channel, the choice falls back to id 0 and its name.
    tags = QStringLiteral("无关");
    TVeyBlogTianYaClass::PickChannel(tags, id, name);
    EXPECT_EQ(Std(id), "0");
    EXPECT_EQ(Std(name), "大杂烩");
    // There are four fields for any input, empty ones included. In the second row the empty tag is
    // skipped, the quoted comma stays inside its tag as %2c with a plus for the space, and f, the
    // fifth tag, is dropped.
    const struct {
        const char* tags;
        const char* fields;
    } rows[] = {
        {"", "searchKeyWords=&searchKeyWords=&searchKeyWords=&searchKeyWords="},
        {"a,,\"b, c\" , d,e,f",
         "searchKeyWords=a&searchKeyWords=b%2c+c&searchKeyWords=d&"
         "searchKeyWords=e"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Std(TVeyBlogTianYaClass::KeywordFields(QString::fromUtf8(row.tags))), row.fields)
            << row.tags;
    const IPtr<TVeyBlogTianYaClass> tianya = MakeInterfaced<TVeyBlogTianYaClass>();
    // Without a date the clock's day is used. Month and day have no leading zeros.
    EXPECT_EQ(Std(tianya->PublishDateText(NoDateTime)), "2026-5-4");
    EXPECT_EQ(Std(tianya->PublishDateText(
                  DateTimeFromQDateTime(QDateTime(QDate(2009, 11, 3), QTime(1, 2))))),
              "2009-11-3");
    // Text that can't be read as a date gives the clock's current time, not an empty value.
    EXPECT_EQ(QDateTimeFromDateTime(tianya->ParseDateTime(QStringLiteral("x"))),
              QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
}

}  // namespace tianya_test

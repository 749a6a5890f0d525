// EastMoney against replays of its pages.

#include "GistrelTables.h"
#include "KibEastMoneyClass.h"
#include "SiteGroupSupport.h"
#include "VeyBlogApiMapper.h"
#include "VeyCustomBlogAPI.h"
#include "VeyEastMoneyAlibabaRenRenHosts.h"
#include "VeySiteProviders.h"

#include <QTemporaryDir>

#include <thread>

namespace eastmoney_test {

using namespace providers_test;
using namespace site_group_test;

// Plays the site's passport, blog, control and verify code pages to TKibEastMoneyClass and checks
// what it sends and returns. A test queues exchanges in the order they must be asked for, runs an
// operation on a new provider object, then wants an empty Verdict(). The sign-in is remembered
// outside the object for the same account, so tests that loop over rows expect the sign-in post in
// the first row alone, and a fresh password starts each test signed out. Through all of them a
// status of 98 means that the site's answer was not accepted and 4 that the user stopped. The last
// test needs no pages and checks how host ids lead to providers and rules.
std::string EmBlog() {
    return Host(VeyProviderRole::EastMoneyBlog);
}
std::string EmControl() {
    return Host(VeyProviderRole::EastMoneyControl);
}

// The fixed random numbers (each range / 2) as the code addresses join them.
const std::string kEmThreeRandoms = "499994999949999";

// Holds the account twice: password_ feeds the expected posts and host_ feeds the provider. A test
// that changes the password has to set both, or the script and the request would differ.
class EastMoney : public ::testing::Test {
protected:
    // The answer 1 means signed in. The user is a parameter and not read from host_, so a test
    // with another name must pass it here as well.
    TReplayExchange LoginPost(std::string answer = "1", const std::string& user = "jane") {
        return PostForm("passport", "/BlogLogin.EmUser",
                        {{"loginuname", user},
                         {"loginpass", Std(password_)},
                         {"backurl", EmBlog() + "/"},
                         {"cookvalue", "1"}},
                        std::move(answer));
    }

    // The second way to sign in, used once the first has asked for a code. It goes to another page
    // with other field names, and must be marked as a script's request.
    TReplayExchange CodeLogin(const std::string& code, std::string answer) {
        TReplayExchange e = PostForm("passport", "/ToLogin.EmUser",
                                     {{"hurlrefer", "blog"},
                                      {"optmode", "passportlogin"},
                                      {"input_txtname", "jane"},
                                      {"input_txtpwd", Std(password_)},
                                      {"loginstatus", ""},
                                      {"backurl", ""},
                                      {"savecookie", "1"},
                                      {"input_txtvcode", code}},
                                     std::move(answer));
        e.Headers = {{"x-requested-with", "XMLHttpRequest"}};
        return e;
    }

    // Takes the exchange by value, so the caller's copy stays as it was. The body is kept beside
    // the redirect, which lets a test show that the redirect decides and not the text.
    static TReplayExchange Redirect(TReplayExchange e, const std::string& location) {
        e.Status = 302;
        e.Location = location;
        return e;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    // Built from *settings_, so it has to stay below that field. The four keys are the site names
    // that the exchanges use in place of addresses.
    TSiteReplay bench_{*settings_,
                       {{"passport", Host(VeyProviderRole::EastMoneyPassport)},
                        {"blog", EmBlog()},
                        {"control", EmControl()},
                        {"code", Host(VeyProviderRole::EastMoneyVerifyCode)}}};
    // Without fixed random numbers the addresses of the verify code could not be written down in a
    // script.
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    // Made by a lambda that reads password_, so it must be declared after that field; otherwise it
    // would read a string that does not exist yet.
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec h = Account(password_);
        h.BlogURL = Q(EmBlog() + "/jane");
        return h;
    }();
};

// Four cases in a row: a first sign-in, a second one answered from memory, a refusal, and one that
// needs a verify code and gets it wrong once.
TEST_F(EastMoney, SignInFreshCachedRefusedAndWithCodes) {
    host_.UserName = QStringLiteral("jane@mail.test");
    // Queued once for two rounds. The second object must succeed without a request, since a
    // further sign-in post is not in the script.
    bench_.Expect(LoginPost("1", "jane@mail.test"));
    for (int round = 0; round < 2; ++round) {
        const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
        EXPECT_TRUE(em->Login(host_)) << round << Std(StatusOf(*em).ErrorMessage);
    }
    EXPECT_EQ(bench_.Verdict(), "");
    ASSERT_FALSE(bench_.Requests().empty());
    // Looks at the raw body, because the compared form fields do not show how the @ was written on
    // the wire; it has to be %40.
    EXPECT_NE(bench_.Requests()[0].Body.find("loginuname=jane%40mail.test&"), std::string::npos);

    host_.UserName = QStringLiteral("jane");
    // Sets the expected and the sent password together. A new one also keeps the remembered
    // sign-in from answering, so the refusal really comes from the page.
    password_ = host_.Password = FreshPassword();
    bench_.Expect(LoginPost("0"));
    const IPtr<TKibEastMoneyClass> refused = MakeInterfaced<TKibEastMoneyClass>();
    EXPECT_FALSE(refused->Login(host_));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    // The page's text becomes the error message as it is, here just 0.
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "0");
    EXPECT_EQ(bench_.Verdict(), "");

    password_ = host_.Password = FreshPassword();
    const TReplayExchange picture =
        Picture("code", "/VerifyCode.aspx?t=0.09" + kEmThreeRandoms, TinyJpeg(), "image/jpeg");
    // The first post is answered by a request for a code. Code a1 is turned down, which must fetch
    // a new picture and ask again; b2 then succeeds. Both pictures have the same address only
    // because the random numbers are fixed.
    bench_.Expect({LoginPost("请输入验证码"), picture, CodeLogin("a1", "验证码输入有误"), picture,
                   CodeLogin("b2", "ok")});
    const IPtr<TKibEastMoneyClass> coded = MakeInterfaced<TKibEastMoneyClass>();
    TScriptedCaptcha captcha({{1, "a1"}, {1, "b2"}});
    Answering(*coded, captcha);
    EXPECT_TRUE(coded->Login(host_)) << Std(StatusOf(*coded).ErrorMessage);
    EXPECT_EQ(captcha.Calls(), 2);
    EXPECT_EQ(bench_.Verdict(), "");
}

// The account's own address ends in /jane, but the check page says that the name is jane8. The
// blog must be looked up under jane8, while Text1 keeps the name used to sign in.
TEST_F(EastMoney, TheBlogComesFromTheSignedInName) {
    bench_.Expect({LoginPost(),
                   Get("blog", "/www/common_checklog_1.html?49", "{\"UserName\":\"jane8\"}"),
                   Get("blog", "/jane8",
                       "<title>简单理财——东方财富网博客</title><script>var b = {uid: "
                       "\"5501\"};</script>")});
    const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
    TVeyCBAGetUsersBlogsResultRec result;
    em->GetUsersBlogs(host_, result);
    ASSERT_EQ(result.Blogs.size(), 1) << Std(StatusOf(*em).ErrorMessage);
    EXPECT_EQ(Std(result.Text1), "jane");
    EXPECT_EQ(Std(result.Blogs[0].URL), EmBlog() + "/jane8");
    // The page title is cut before the long dash, so the site's name after it does not become part
    // of the blog's name.
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简单理财");
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "5501");
    EXPECT_EQ(bench_.Verdict(), "");
}

// Writes a list page with two traps: a closing bracket right behind the time, and a link to post
// 999 that lies outside the list and must not be counted.
std::string EmListPage(const std::vector<std::string>& links, bool pager) {
    std::string page = "<div class=\"list\"><ul>";
    for (const std::string& link : links)
        page +=
            "<li><a href=\"" + link + "\">x</a><span class=\"time\">2009-01-05 10:20)</span></li>";
    page += "</ul></div><div class=\"compontentbo\"><a href=\"" + EmBlog() +
            "/jane/blog_999.html\">outside</a></div>";
    // The pager names page 2 before page 1 and with relative addresses, so the reader can't take
    // the last link for the last page.
    if (pager)
        page +=
            "<div class=\"pagelist\"><a href=\"bloglist_0_2.html\">2</a><a "
            "href=\"bloglist_0_1.html\">1</a></div>";
    return page;
}

// Four posts are wanted. Page 1 gives 11 and 12, page 2 gives 13, and the published posts end
// there, so the list of drafts is read and its first entry, 31, fills the count.
TEST_F(EastMoney, RecentPostsReadTheListPagesThenTheDrafts) {
    const std::string blog = EmBlog() + "/jane";
    const std::string draft = EmControl() + "/control/blog_edit.aspx?id=31&o=tmp";
    bench_.Expect(
        {LoginPost(),
         Get("blog", "/jane/bloglist_0_1.html",
             EmListPage({blog + "/blog_11.html", blog + "/nolink.html", blog + "/blog_12.html"},
                        true)),
         Get("blog", "/jane/bloglist_0_2.html", EmListPage({blog + "/blog_13.html"}, false)),
         Get("blog", "/jane/blogtemp.html",
             EmListPage({draft, EmControl() + "/control/blog_edit.aspx?id=32&o=tmp"}, false))});
    const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
    TVeyCBAGetRecentPostsResultRec result;
    em->GetRecentPosts(host_, {QStringLiteral("5501"), 4}, result);
    ASSERT_EQ(result.Posts.size(), 4) << Std(StatusOf(*em).ErrorMessage);
    const char* ids[] = {"11", "12", "13", "31"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Std(result.Posts[i].PostId), ids[i]);
        // The first three come from the published list and get status 0; the last is from the
        // drafts and gets 1.
        EXPECT_EQ(result.Posts[i].PostStatus, i == 3 ? 1 : 0);
    }
    // A draft has no public page, so its link stays the address of its edit form.
    EXPECT_EQ(Std(result.Posts[3].Link), draft);
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[0].DateCreated),
              QDateTime(QDate(2009, 1, 5), QTime(10, 20)));
    EXPECT_EQ(bench_.Verdict(), "");
}

// One form is read by two routes. A draft's link is already the address of its edit page; for a
// published post that address has to be made from the id, without &o=tmp.
TEST_F(EastMoney, APostOrADraftIsReadFromItsEditForm) {
    // The value stands before the name in the title's tag, the content is escaped, and a second
    // select has a chosen option of its own. So the parser can't depend on the order of
    // attributes, must decode the text, and must take the category from blogtype alone.
    const std::string form =
        "<form><input type=\"text\" value=\"春天\" name=\"blogtitle\"><textarea "
        "name=\"blogcontent\">&lt;p&gt;正文&lt;/p&gt;</textarea><select name=\"blogtype\"><option "
        "value=\"0\">默认</option><option selected value=\"12\">理财</option></select><select "
        "name=\"other\"><option selected value=\"9\">x</option></select><input "
        "id=\"blogcomment1\" type=\"radio\"><input checked id=\"blogcomment2\" "
        "type=\"radio\"></form>";
    const std::string draft = EmControl() + "/control/blog_edit.aspx?id=31&o=tmp";
    const struct {
        std::string link;
        std::string target;
    } rows[] = {{draft, "/control/blog_edit.aspx?id=31&o=tmp"},
                {EmBlog() + "/jane/blog_31.html", "/control/blog_edit.aspx?id=31"}};
    // True for the first row only: the sign-in is then remembered, and expecting it again would
    // leave an exchange unused.
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        if (fresh)
            bench_.Expect(LoginPost());
        fresh = false;
        bench_.Expect(Get("control", row.target, form));
        const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
        TVeyCBAGetPostInfoRec request;
        request.PostId = QStringLiteral("31");
        request.Permalink = Q(row.link);
        request.PostStatus = row.link == draft ? 1 : 0;
        TVeyCBAGetPostResultRec result;
        em->GetPost(host_, request, result);
        const TVeyCBAPostInfoRec& post = result.Post;
        EXPECT_EQ(Std(post.Title), "春天") << Std(StatusOf(*em).ErrorMessage);
        EXPECT_EQ(Std(post.Content), "<p>正文</p>");
        EXPECT_EQ(Std(post.FirstCategoryId), "12");
        EXPECT_EQ(Std(post.FirstCategory), "理财");
        // The radio button that is checked is blogcomment2, and its number is the setting that
        // must come back.
        EXPECT_EQ(post.AllowComments, 2);
        EXPECT_EQ(post.PostStatus, request.PostStatus);
        EXPECT_EQ(Std(post.Link), row.link);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The space, the & and the + are characters that a form post has to escape. Without that the
// fields compared later would not come out the same.
TVeyCBAPostInfoRec EmPost() {
    TVeyCBAPostInfoRec post;
    post.Title = QStringLiteral("春 天&");
    post.Content = QStringLiteral("<p>正文+</p>");
    post.FirstCategoryId = QStringLiteral("12");
    return post;
}

// A new post needs a code that is checked on its own page before the save. The rows show a wrong
// code, a draft, a save without a redirect and a refusal by the user.
TEST_F(EastMoney, NewPostsCheckTheCodeAndTakeTheIdFromTheRedirect) {
    const TReplayExchange picture =
        Picture("code", "/VerifyCode.aspx?0.41" + kEmThreeRandoms, TinyJpeg(), "image/jpeg");
    // The answer 1 accepts the code and 0 turns it down. The address ends in a random number of
    // its own, different from the picture's.
    const auto check = [](const std::string& code, std::string answer) {
        TReplayExchange e =
            Get("control", "/control/VerifyCheck.aspx?code=" + code + "&0.42" + kEmThreeRandoms,
                std::move(answer));
        e.Headers = {{"Referer", EmControl() + "/control/blog_add.aspx"}};
        return e;
    };
    // Two settings are turned into form values here: PostStatus 1 becomes a bwtype of 1, and
    // AllowComments 2 becomes a comment_flag of 0, while 0 for both gives bwtype 0 and
    // comment_flag 1.
    const auto save = [](const std::string& code, const std::string& bwtype,
                         const std::string& comments) {
        TReplayExchange e = PostForm("control", "/control/blog_add_post.aspx",
                                     {{"blogtitle", "春 天&"},
                                      {"blogcontent", "<p>正文+</p>"},
                                      {"isToCM", "1"},
                                      {"blogtype", "12"},
                                      {"comment_flag", comments},
                                      {"yzm", code},
                                      {"bwtype", bwtype}});
        e.Headers = {{"Referer", EmControl() + "/control/blog_add.aspx"}};
        return e;
    };
    // The post's number is the m of this address. Another field follows it, so the number has to
    // end at the &: 77, not the rest of the line.
    const std::string done = EmControl() + "/control/tips.aspx?t=1&m=77&r=2";
    // codes and script are what the user and the site answer, state and comments go into the
    // request, and code, id and link are what must come out.
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> codes;
        TScript script;
        uint8_t state;
        uint8_t comments;
        uint8_t code;
        std::string id;
        std::string link;
    } rows[] = {
        {"a wrong code asks again, then the post",
         {{1, "a1"}, {1, "b2"}},
         {picture, check("a1", "0"), picture, check("b2", "1"),
          Redirect(save("b2", "0", "1"), done)},
         0,
         0,
         0,
         "77",
         EmBlog() + "/jane/blog_77.html"},
        {"a draft, comments closed",
         {{1, "c3"}},
         {picture, check("c3", "1"),
          Redirect(save("c3", "1", "0"), EmControl() + "/control/tips.aspx?t=1&m=78")},
         1,
         2,
         0,
         "78",
         EmControl() + "/control/blog_edit.aspx?id=78&o=tmp"},
        {"a plain answer is no post",
         {{1, "d4"}},
         {picture, check("d4", "1"),
          [&] {
              // The same save without a redirect. Its page text is set here so that it can be
              // looked for in the error message, and no id or link may be returned.
              TReplayExchange e = save("d4", "0", "1");
              e.Body = "<p>系统繁忙</p>";
              return e;
          }()},
         0,
         0,
         98,
         "",
         ""},
        {"the code refused", {{0, ""}}, {picture}, 0, 0, 4, "", ""},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (fresh)
            bench_.Expect(LoginPost());
        fresh = false;
        bench_.Expect(row.script);
        // A new object for each row, so what carries over from one row to the next is the
        // remembered sign-in and not the state of an earlier post.
        const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
        TScriptedCaptcha captcha(row.codes);
        Answering(*em, captcha);
        TVeyCBANewPostInfoRec request;
        request.Post = EmPost();
        request.Post.AllowComments = row.comments;
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        em->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*em);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(Std(result.Permalink), row.link);
        // Only the row with the plain answer ends with 98, so the page's text is checked for that
        // row alone.
        if (row.code == 98) {
            EXPECT_EQ(Std(status.ErrorMessage), "<p>系统繁忙</p>");
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The same save is sent for a draft and for a published post, and the answer has the same text in
// both. The draft's comes with a redirect and succeeds; the other comes without and must fail with
// that text.
TEST_F(EastMoney, AnEditPostsTheFormStateAndNeedsTheRedirect) {
    // The +, / and = in the value would be changed by a form post that did not escape them, and
    // the page would then get back another state than it gave.
    const std::string state = "/wEPDw+a/b=";
    const std::string form = "<input type=\"hidden\" id=\"__VIEWSTATE\" value=\"" + state +
                             "\"><input id=\"__EVENTVALIDATION\" value=\"ev1\">";
    // The draft comes first, which is why the sign-in is queued in its branch and not in the
    // other.
    for (const bool draft : {true, false}) {
        SCOPED_TRACE(draft);
        const std::string target =
            std::string("/control/blog_edit.aspx?id=41") + (draft ? "&o=tmp" : "");
        const std::string link = draft ? EmControl() + target : EmBlog() + "/jane/blog_41.html";
        TReplayExchange page = Get("control", target, form);
        // The referer depends on where the edit starts: the list of drafts for a draft, the post's
        // public page for a published one.
        page.Headers = {{"Referer", draft ? EmBlog() + "/jane/blogtemp.html" : link}};
        // The save goes to the address the form was read from. Unlike in a new post, the comment
        // setting is sent as the radio button's name, so 2 gives blogcomment2.
        TReplayExchange save = PostForm("control", target,
                                        {{"__VIEWSTATE", state},
                                         {"__EVENTVALIDATION", "ev1"},
                                         {"blogtitle", "春 天&"},
                                         {"blogcontent", "<p>正文+</p>"},
                                         {"blogtype", "12"},
                                         {"obt", "0"},
                                         {"comment_flag", "blogcomment2"},
                                         {"keyval", ""},
                                         {"Button1", "提交修改"}},
                                        "<p>出错</p>");
        save.Headers = {{"Referer", EmControl() + target}};
        if (draft)
            bench_.Expect({LoginPost(), page, Redirect(save, EmControl() + "/tips.aspx?t=2&m=41")});
        else
            bench_.Expect({page, save});
        const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
        TVeyCBAEditPostInfoRec request;
        request.PostId = QStringLiteral("41");
        request.Post = EmPost();
        request.Post.AllowComments = 2;
        request.Post.Link = Q(link);
        TVeyCBAEditPostResultRec result;
        em->EditPost(host_, request, result);
        EXPECT_EQ(result.Done, draft);
        EXPECT_EQ(StatusOf(*em).ErrorCode, draft ? 0 : 98);
        if (draft) {
            // Once saved, the draft is given the public address of post 41 and no longer that of
            // its edit form.
            EXPECT_EQ(Std(result.Permalink), EmBlog() + "/jane/blog_41.html");
        } else {
            EXPECT_EQ(Std(StatusOf(*em).ErrorMessage), "<p>出错</p>");
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The site has one address for deleting drafts, ending in 1, and one for posts, ending in 0, so
// the provider has to tell them apart from what the request holds.
TEST_F(EastMoney, DeletesTellDraftsApartAndNeedTheSitesCode) {
    // What decides, as the rows show: an ExtraText with o=tmp means a draft, even when publish is
    // 1. A stored address without it means a post, even when publish is 0. With no ExtraText it is
    // publish that decides.
    const struct {
        const char* name;
        uint8_t publish;
        std::string extra;
        std::string kind;
        std::string referer;
        std::string answer;
        bool done;
    } rows[] = {
        {"a draft", 0, "", "1", "/jane/blogtemp.html", "{\"code\":1}", true},
        {"a draft by its link", 1, "&o=tmp", "1", "/jane/blogtemp.html", "{\"code\":1}", true},
        {"a post", 1, "", "0", "/jane/bloglist_0_1.html", "{\"code\":1}", true},
        // As the program deletes: not marked published, its address stored.
        {"a post by its address", 0, "http://blog.eastmoney.com/jane/blog_51.html", "0",
         "/jane/bloglist_0_1.html", "{\"code\":1}", true},
        {"a draft by its address", 0,
         "http://control.blog.eastmoney.com/control/blog_edit.aspx?id=51&o=tmp", "1",
         "/jane/blogtemp.html", "{\"code\":1}", true},
        {"refused", 1, "", "0", "/jane/bloglist_0_1.html", "{\"code\":0}", false},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (fresh)
            bench_.Expect(LoginPost());
        fresh = false;
        TReplayExchange remove = PostForm("blog", "/jane/common_dblog_" + row.kind + ".html",
                                          {{"blogid", "51"}}, row.answer);
        // The referer goes with the kind as well: the list of drafts for a draft, the list of
        // posts for a post.
        remove.Headers = {{"Referer", EmBlog() + row.referer}};
        bench_.Expect(remove);
        const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("51");
        request.Publish = row.publish;
        request.ExtraText = Q(row.extra);
        EXPECT_EQ(em->DeletePost(host_, request), row.done);
        // A refusal arrives as an ordinary answer with code 0, so it must be read from the text
        // and turned into 98.
        EXPECT_EQ(StatusOf(*em).ErrorCode, row.done ? 0 : 98);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The blog's name is part of the address used for deleting. With no BlogURL in the account it has
// to be taken from the post's stored address, whose path begins with /jane.
TEST_F(EastMoney, ADeleteWithoutTheBlogsAddressFindsItInThePostsOwn) {
    TReplayExchange remove =
        PostForm("blog", "/jane/common_dblog_0.html", {{"blogid", "51"}}, "{\"code\":1}");
    remove.Headers = {{"Referer", EmBlog() + "/jane/bloglist_0_1.html"}};
    bench_.Expect({LoginPost(), remove});
    const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
    // Cleared after the fixture has filled it in, so that /jane can come from nowhere but
    // ExtraText.
    host_.BlogURL.clear();
    host_.HostName = Q(EmBlog());
    TVeyCBADeletePostInfoRec request;
    request.PostId = QStringLiteral("51");
    request.ExtraText = Q(EmBlog() + "/jane/blog_51.html");
    EXPECT_TRUE(em->DeletePost(host_, request)) << Std(StatusOf(*em).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

// The site answers with a list of categories and the new one has to be picked by its name. Only
// the full name counts: 旅游日记 contains 旅游 but is another category.
TEST_F(EastMoney, ANewCategoryIsTheAnswersEntryOfItsName) {
    // In the first row the wanted entry comes second and spells its keys as TypeID and TypeName,
    // so the case of the keys must not matter and the id has to be 8, not 7. In the second row
    // nothing matches, which is a failure.
    const struct {
        const char* name;
        std::string answer;
        bool made;
    } rows[] = {
        {"among others",
         "[{\"typeid\":7,\"typename\":\"旅游日记\"},{\"TypeID\":8,\"TypeName\":\"旅游\"}]", true},
        {"only inside another name", "[{\"typeid\":7,\"typename\":\"旅游日记\"}]", false},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (fresh)
            bench_.Expect(LoginPost());
        fresh = false;
        TReplayExchange add = PostForm("control", "/control/ControlCommon.aspx?a=1434",
                                       {{"typename", "旅游"}}, row.answer);
        add.Headers = {{"Referer", EmControl() + "/control/ManageType.aspx"},
                       {"x-requested-with", "XMLHttpRequest"},
                       {"Accept", "application/json, text/javascript, */*"}};
        // The management page is asked for before the category is added. Its body is a bare word,
        // so the provider can't depend on finding anything in it.
        bench_.Expect({Get("control", "/control/ManageType.aspx", "form"), add});
        const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
        TVeyCBANewCategoryResultRec result;
        em->NewCategory(host_, {QStringLiteral("5501"), QString(), QStringLiteral("旅游")}, result);
        EXPECT_EQ(result.Status.Success, row.made) << Std(result.Status.ErrorMessage);
        if (row.made) {
            EXPECT_EQ(Std(result.Category.CategoryId), "8");
            // The category's address is put together from the blog's address and the new id,
            // ending in page 1.
            EXPECT_EQ(Std(result.Category.URL), EmBlog() + "/jane/bloglist_8_1.html");
        } else {
            EXPECT_EQ(result.Status.ErrorCode, 98);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The categories are read from the blog's type list, and the default one with id 0 counts as a
// category like the other, which makes two.
TEST_F(EastMoney, CategoriesComeFromTheTypeList) {
    TReplayExchange list = Get("blog", "/jane/common_gettype_0.html?a=155499",
                               "[{\"TypeID\":0,\"TypeName\":\"默认\",\"n\":1},{\"TypeID\":12,"
                               "\"TypeName\":\"理财\",\"n\":2}]");
    list.Headers = {{"Referer", EmBlog() + "/jane/bloglist_0_1.html"}};
    bench_.Expect({LoginPost(), list});
    const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
    TVeyCBAGetCategoriesResultRec result;
    em->GetCategories(host_, {}, result);
    ASSERT_EQ(result.Categories.size(), 2) << Std(StatusOf(*em).ErrorMessage);
    // Text holds the blog's address, from which the addresses of the categories are formed.
    EXPECT_EQ(Std(result.Text), EmBlog() + "/jane");
    EXPECT_EQ(Std(result.Categories[1].CategoryId), "12");
    EXPECT_EQ(Std(result.Categories[1].Name), "理财");
    EXPECT_EQ(Std(result.Categories[1].URL), EmBlog() + "/jane/bloglist_12_1.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The upload page never gives the picture's address in its text. It stands in the p field of the
// redirect, so an answer without a redirect, or with one that lacks that field, is a failure.
TEST_F(EastMoney, APictureIsTheAddressItsRedirectNames) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    // These two values must be sent back with the file. The + in the first has to arrive
    // unchanged, since parts are not escaped the way form fields are.
    const std::string form =
        "<input id=\"__VIEWSTATE\" value=\"vs+1\"><input id=\"__EVENTVALIDATION\" value=\"ev\">";
    // Returns the upload with a chosen answer; what is sent is the same in all rows, so they
    // differ in the site's reply alone.
    const auto upload = [](std::string answer) {
        TReplayExchange e = PostParts("control", "/control/blog_upimg.aspx",
                                      {Field("__VIEWSTATE", "vs+1"),
                                       Field("__EVENTVALIDATION", "ev"),
                                       {"FileUpload1", "p.png", "image/png", TinyPng(), true},
                                       Field("upload_btn", "上 传")},
                                      std::move(answer));
        e.Headers = {{"Referer", EmControl() + "/control/blog_upimg.aspx"}};
        return e;
    };
    // Three replies: a redirect that names the picture, one that leads to an error page, and a
    // page with a message. The last two must give an empty address and 98.
    const struct {
        const char* name;
        TReplayExchange answer;
        std::string url;
        uint8_t code;
    } rows[] = {
        {"redirected", Redirect(upload(""), EmControl() + "/tips.aspx?p=http://img.em.test/1.png"),
         "http://img.em.test/1.png", 0},
        {"redirected elsewhere", Redirect(upload(""), EmControl() + "/error.aspx"), "", 98},
        {"a plain answer", upload("<p>太大</p>"), "", 98},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (fresh)
            bench_.Expect(LoginPost());
        fresh = false;
        TReplayExchange page = Get("control", "/control/blog_upimg.aspx", form);
        page.Headers = {{"Referer", EmControl() + "/control/blog_add.aspx"}};
        bench_.Expect({page, row.answer});
        const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        em->NewMediaObject(host_, request, result);
        EXPECT_EQ(Std(result.URL), row.url);
        EXPECT_EQ(StatusOf(*em).ErrorCode, row.code) << Std(StatusOf(*em).ErrorMessage);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

// The list page is held back for 30 seconds, so the provider is still waiting when the cancel
// comes from another thread. It must return with 4 and no posts, and must not go on to the list of
// drafts.
TEST_F(EastMoney, ACancelWhileAPageIsHeldIs4AndNothingFollows) {
    TReplayExchange held = Get("blog", "/jane/bloglist_0_1.html", "");
    held.HoldMs = 30000;
    bench_.Expect({LoginPost(), held});
    const IPtr<TKibEastMoneyClass> em = MakeInterfaced<TKibEastMoneyClass>();
    // Waits until the bench has used both exchanges, the sign-in and the held page. A cancel sent
    // earlier would stop the run at another point and leave the held page unasked.
    std::thread canceller([this, &em] {
        while (bench_.Used() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        em->Cancel();
    });
    TVeyCBAGetRecentPostsResultRec result;
    em->GetRecentPosts(host_, {QStringLiteral("5501"), 5}, result);
    // The thread refers to em and the bench, so it has to be finished before they are checked and
    // destroyed.
    canceller.join();
    EXPECT_EQ(StatusOf(*em).ErrorCode, 4);
    EXPECT_TRUE(result.Posts.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

// Goes from a host id to its provider object, and then through the host tables to the rule for
// each operation. Both must agree, as a provider is of no use if the rules send the operations
// elsewhere.
TEST(EastMoneyGroupHosts, EachHostReachesItsProviderAndTheSiteConversions) {
    // Has to come before NewProvider, which is asked for these site providers in the loop.
    RegisterSiteProviders();
    // Pairs of host id and the provider id it must lead to.
    const std::pair<int32_t, uint8_t> providers[] = {{8002, 15}, {8003, 12}, {3019, 16}};
    for (const auto& [hostId, id] : providers) {
        SCOPED_TRACE(hostId);
        const IPtr<IVeyCBACommon> provider = TVeyCustomBlogAPI::NewProvider(hostId, 0);
        ASSERT_TRUE(provider);
        // A cast to a reference throws when the type is wrong, so a provider of another family
        // fails the test here instead of giving a null pointer.
        EXPECT_EQ(dynamic_cast<TVeyCommonParser&>(*provider).ProviderId(), id);
        TGistrel tables;
        TVeySupportedHostInfoArray hosts;
        QString error;
        ASSERT_TRUE(tables.GetHostById(hostId, hosts, error)) << Std(error);
        // The first entry is read on the next lines, which an empty list would not allow.
        ASSERT_FALSE(hosts.isEmpty());
        TVeyResRuleArray rules;
        ASSERT_TRUE(tables.GetHostRules(hosts.first().HostKind, rules, error)) << Std(error);
        // Starts without the rules and takes them over one by one, the way a host record gets
        // filled from the tables. The five operations checked after that must all lead to the
        // custom calls that the providers implement.
        TVeyHostRec host;
        for (const TVeyResRuleRec& rule : rules)
            host.SetRule(rule.Operation, rule.Code);
        EXPECT_EQ(host.Rule(VeyOp::GetBlogLists), VeyApi::CBAGetUsersBlogs);
        EXPECT_EQ(host.Rule(VeyOp::NewPost), VeyApi::CBANewPost);
        EXPECT_EQ(host.Rule(VeyOp::DeletePost), VeyApi::CBADeletePost);
        EXPECT_EQ(host.Rule(VeyOp::UploadMedia), VeyApi::CBANewMediaObject);
        EXPECT_EQ(host.Rule(VeyOp::NewCategory), VeyApi::CBANewCategory);
    }
}

}  // namespace eastmoney_test

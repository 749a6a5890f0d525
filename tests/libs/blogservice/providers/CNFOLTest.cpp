// CNFOL against replays of its pages.

#include "SiteGroupSupport.h"
#include "VeyCNFOLClass.h"
#include "VeyHeXunIFengTianYaCNFOLHosts.h"

#include <QTemporaryDir>

#include <thread>

namespace cnfol_test {

using namespace providers_test;
using namespace site_group_test;

// The site shows this in an alert on the home page when the session was taken over. Reading it has
// to lead to a new log-in instead of an error.
const std::string kElsewhere = "您的帐号在别处登录，您已被迫退出。";

std::string Blog() {
    return Host(VeyProviderRole::CNFOLBlog);
}

// Fixture with one bench for the passport and the blog host. Unlike CCStock's, a reused session is
// not silent: a later object first asks for /register/Home, so tests script that page wherever a
// session already exists. The order of the members matters, as bench_ uses settings_ and host_
// uses password_.
class CNFOL : public ::testing::Test {
protected:
    // The plain answer "ok" means signed in; a test passes an alert script to have the log-in
    // refused. The password is read when this is called, so a script built before password_
    // changes keeps the old one.
    TReplayExchange LoginPost(std::string answer = "ok") {
        TReplayExchange e = PostForm("passport", "/accounts/Login",
                                     {{"username", "jane"},
                                      {"password", Std(password_)},
                                      {"x", "15"},
                                      {"y", "9"},
                                      {"act", "login"},
                                      {"usertype", "0"},
                                      {"return", Blog() + "/?a=1&flag=1"},
                                      {"force", ""}},
                                     std::move(answer));
        e.Headers = {{"Referer", Blog() + "/?a=1&flag=1"}};
        e.SetCookies = {"cnfol=1; path=/"};
        return e;
    }

    // The article posts for new, edited and deleted posts share this address and these headers;
    // the act field tells them apart. Tests add what differs, such as the Origin header of a new
    // post.
    TReplayExchange Action(TFields fields, std::string answer) {
        TReplayExchange e =
            PostForm("blog", "/jane/article/Action", std::move(fields), std::move(answer));
        e.Headers = {{"X-Requested-With", "XMLHttpRequest"},
                     {"Accept", "application/json, text/javascript, */*"},
                     {"Accept-Charset", "iso-8859-1,*,utf-8"}};
        return e;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"passport", Host(VeyProviderRole::CNFOLPassport)}, {"blog", Blog()}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    // Copies the password once. A test that changes password_ has to set host_.Password as well.
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec h = Account(password_);
        h.BlogURL = QString::fromStdString(Blog() + "/jane");
        return h;
    }();
};

TEST_F(CNFOL, SignInFreshCachedAndAgainWhenSignedInElsewhere) {
    // Four exchanges for three rounds. The first logs in, the second finds the home page in order
    // and sends nothing more, and the third reads the alert there and logs in again.
    bench_.Expect({LoginPost(), Get("blog", "/register/Home", "<p>欢迎</p>"),
                   Get("blog", "/register/Home", "<script>alert('" + kElsewhere + "')</script>"),
                   LoginPost()});
    for (int round = 0; round < 3; ++round) {
        // A new object in each round, so a session that is found again was not kept in the object.
        const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
        EXPECT_TRUE(cnfol->Login(host_)) << round << Std(StatusOf(*cnfol).ErrorMessage);
    }
    EXPECT_EQ(bench_.Verdict(), "");
    const IPtr<TVeyCNFOLClass> refused = MakeInterfaced<TVeyCNFOLClass>();
    // With another password the earlier session does not count: the log-in is expected at once,
    // without the home page being asked first.
    password_ = FreshPassword();
    host_.Password = password_;
    bench_.Expect(LoginPost("<script>alert('密码错误');</script>"));
    EXPECT_FALSE(refused->Login(host_));
    EXPECT_EQ(StatusOf(*refused).ErrorCode, 98);
    // The message is the text between the alert's quotes, not the whole script.
    EXPECT_EQ(Std(StatusOf(*refused).ErrorMessage), "密码错误");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNFOL, BlogsComeFromTheHomeAndTheirIdsFromTheAddForm) {
    // Of the four links one is a blog. The article's link lies below the blog's address and is
    // passed over, and the /blogcnfol/ link ends the list, so /late behind it is not taken. The id
    // is not on this page, hence the request for the add form.
    bench_.Expect({LoginPost(),
                   Get("blog", "/register/Home",
                       "<table class=\"cen2-a-3\"><tr><td><a href=\"" + Blog() +
                           "/jane\">简单理财</a><a href=\"" + Blog() +
                           "/jane/article/1.html\">a</a><a href=\"" + Blog() +
                           "/blogcnfol/x\">end</a><a href=\"" + Blog() +
                           "/late\">late</a></td></tr></table>"),
                   Get("blog", "/jane/article/Add", "<input id=\"memid\" value=\"8801\">")});
    const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
    TVeyCBAGetUsersBlogsResultRec result;
    cnfol->GetUsersBlogs(host_, result);
    ASSERT_EQ(result.Blogs.size(), 1) << Std(StatusOf(*cnfol).ErrorMessage);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "8801");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简单理财");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 16);
    EXPECT_EQ(bench_.Verdict(), "");
}

// Row i has the id 1700000000-(40 + i), the title 第i篇 and the day i + 1, so i = 2 gives
// 1700000000-42 on 2009-01-03. The day is written as "0" and a number, which keeps i at 8 or
// below.
std::string ListPage(int first, int count, bool pager) {
    std::string page = "<table class=\"bd_tab\">";
    for (int i = first; i < first + count; ++i)
        page += "<tr><td><a href=\"" + Blog() + "/jane/article/1700000000-" +
                std::to_string(40 + i) + ".html\">第" + std::to_string(i) +
                "篇</a></td><td>2009-01-0" + std::to_string(i + 1) + "&nbsp;10:20:30</td></tr>";
    // "1/2" tells the reader that a second page exists; without this row there is no page count to
    // read.
    if (pager)
        page += "<tr><td>(每页10条,当前页: 1/2)</td></tr>";
    return page + "</table><form></form>";
}

TEST_F(CNFOL, RecentPostsReadTheListPages) {
    // Three posts are wanted and a page holds two, so the second page is needed and its last row
    // is cut off.
    bench_.Expect({LoginPost(), Get("blog", "/jane/manage/article/List", ListPage(0, 2, true)),
                   Get("blog", "/jane/manage/article/List/2", ListPage(2, 2, false))});
    const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
    TVeyCBAGetRecentPostsResultRec result;
    cnfol->GetRecentPosts(host_, {QStringLiteral("8801"), 3}, result);
    ASSERT_EQ(result.Posts.size(), 3);
    EXPECT_EQ(Std(result.Posts[0].PostId), "1700000000-40");
    EXPECT_EQ(Std(result.Posts[0].Title), "第0篇");
    EXPECT_EQ(QDateTimeFromDateTime(result.Posts[2].DateCreated),
              QDateTime(QDate(2009, 1, 3), QTime(10, 20, 30)));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNFOL, APostIsReadFromItsEditAnswerAndItsPage) {
    // The edit page as the site answers it. The content stands unescaped in its textarea, so the
    // reader has to go on to the closing textarea tag and take the markup as it is.
    TReplayExchange edit = PostForm(
        "blog", "/jane/article/Edit", {{"act", "edit"}, {"articleid", "1700000000-41"}},
        "<select name=\"property\"><option value=\"1\">原创</option><option value=\"2\" "
        "selected>转载</option></select><input name=\"title\" value=\"春天\"><input name=\"tag\" "
        "value=\"山,水\"><select name=\"tagid\"><option value=\"1445\" selected>基金</option>"
        "</select><textarea name=\"summary\">摘要</textarea><textarea name=\"content\">"
        "<p>正文</p></textarea></td></tr></table><span id=\"x\"></span><select "
        "name=\"sortid\"><option selected value=\"12,a\">理财</option></select><select "
        "name=\"readstatus\"><option value=\"3\" selected>私有</option></select>");
    // The public page is read for the category. It gives 77 and 随笔 through the 栏目 link, and these
    // are expected instead of the editor's own "12,a" and 理财.
    bench_.Expect({LoginPost(), edit,
                   Get("blog", "/jane/article/1700000000-41.html",
                       "阅读对象：公开 栏目：<a href=\"/jane/sort/77\">随笔</a>")});
    const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("1700000000-41");
    TVeyCBAGetPostResultRec result;
    cnfol->GetPost(host_, request, result);
    const TVeyCBAPostInfoRec& post = result.Post;
    EXPECT_EQ(Std(post.Title), "春天");
    // The selected tagid option's name comes first, followed by the free tags.
    EXPECT_EQ(Std(post.Keywords), "基金,山,水");
    EXPECT_EQ(Std(post.Excerpt), "摘要");
    EXPECT_EQ(Std(post.Content), "<p>正文</p>");
    // Keeps the selected property, 2, for a later edit: the edit test passes "1=2" in this field
    // and expects property=2 to be sent.
    EXPECT_EQ(Std(post.ExtraText), "1=2");
    // The read status 3, 私有, is read as state 1.
    EXPECT_EQ(post.PostStatus, 1);
    EXPECT_EQ(Std(post.FirstCategoryId), "77");
    EXPECT_EQ(Std(post.FirstCategory), "随笔");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The expected fields of a new post. memid, groupStr, blogName, flashCode and sortId repeat the
// values of the add form, and validate is the code typed for the picture. The tag stays "山," in
// all rows, since a tag the site knows by number moves to tagId.
TFields NewFields(const std::string& tagId, const std::string& code) {
    return {
        {"memid", "8801"},   {"act", "add"},    {"groupStr", "g1"},         {"blogName", "简单"},
        {"flashCode", "f1"}, {"property", "1"}, {"title", "春天"},          {"tag", "山,"},
        {"tagId", tagId},    {"summary", ""},   {"content", "<p>正文</p>"}, {"sortId", "12"},
        {"readStatus", "0"}, {"joinLink", "0"}, {"memberRecommend", "0"},   {"trackback", ""},
        {"Aprivew", ""},     {"gAprivew", ""},  {"validate", code}};
}

TEST_F(CNFOL, NewPostsAskACodeAndReadTheIdFromTheAnswer) {
    // Some inputs carry an id and others a name, and the values have to be found either way.
    const std::string form =
        "<input id=\"memid\" value=\"8801\"><input name=\"groupStr\" value=\"g1\"><input "
        "name=\"blogName\" value=\"简单\"><input id=\"flashCode\" value=\"f1\"><select "
        "name=\"sortId\" id=\"sortId\"><option value=\"12\">默认</option></select>";
    // The picture's address ends in the milliseconds of 2026-05-04 09:30 local time. It is
    // computed because the number depends on the time zone of the machine running the test.
    const std::string picture =
        "/register/varify?t=1&" +
        std::to_string(QDateTime(QDate(2026, 5, 4), QTime(9, 30)).toMSecsSinceEpoch());
    // The post's id is put together from two fields of this answer, appeartime and articleid:
    // 1777880000 and 42 give "1777880000-42".
    const std::string done =
        "{\"msg\":\"\\u6587\\u7ae0\\u53d1\\u8868\\u6210\\u529f\",\"appeartime\":\"1777880000\","
        "\"articleid\":\"42\"}";
    // In codes, 1 with a text answers the picture and 0 withholds the code. A wrong code leads to
    // a second picture and a second post. The repeated article gets its own code, 104, and the
    // site's sentence with "！" added. Another refusal is 98 with the whole answer as the message,
    // and a withheld code ends with 4.
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> codes;
        std::vector<std::string> answers;
        std::string tags;
        std::string tagId;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"a wrong code, then a right one",
         {{1, "a1"}, {1, "b2"}},
         {"验证码信息错误", done},
         "山,基金",
         "1445",
         0,
         ""},
        {"the same article again",
         {{1, "a1"}},
         {"在30分钟内不可发表相同文章"},
         "山,",
         "1470",
         104,
         "在30分钟内不可发表相同文章！"},
        {"refused", {{1, "a1"}}, {"<p>失败</p>"}, "山,", "1470", 98, "<p>失败</p>"},
        {"the code withheld", {{0, ""}}, {}, "山,", "1470", 4, ""},
    };
    bool fresh = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TScript script;
        // The first row logs in; the following ones find that session and check it on the home
        // page.
        if (fresh)
            script.push_back(LoginPost());
        else
            script.push_back(Get("blog", "/register/Home", "<p>欢迎</p>"));
        fresh = false;
        script.push_back(Get("blog", "/jane/article/Add", form));
        for (size_t i = 0; i < row.codes.size(); ++i) {
            script.push_back(Picture("blog", picture, TinyJpeg(), "image/jpeg"));
            // The withheld row has a code entry but no answer, so its script ends with the
            // picture: nothing may be posted without a code.
            if (i < row.answers.size()) {
                TReplayExchange action =
                    Action(NewFields(row.tagId, row.codes[i].second), row.answers[i]);
                action.Headers.push_back({"Origin", Blog()});
                script.push_back(action);
            }
        }
        bench_.Expect(script);
        const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
        TScriptedCaptcha captcha(row.codes);
        // The captcha has to be attached before NewPost, which asks for the code in the middle of
        // the call.
        Answering(*cnfol, captcha);
        TVeyCBANewPostInfoRec request;
        request.Post.Title = QStringLiteral("春天");
        request.Post.Content = QStringLiteral("<p>正文</p>");
        // "山,基金" is split by the expected fields: 基金 is sent as tagId 1445 and "山," remains as the
        // tag. With "山," alone, tagId is 1470.
        request.Post.Keywords = QString::fromStdString(row.tags);
        TVeyCBANewPostResultRec result;
        cnfol->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*cnfol);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        if (row.code == 0) {
            EXPECT_EQ(Std(result.PostId), "1777880000-42");
            EXPECT_EQ(Std(result.Permalink), Blog() + "/jane/article/1777880000-42.html");
        } else if (!row.message.empty()) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CNFOL, AnEditSendsTheArticleIdAndItsTimeAndKeepsAFailedRequestsStatus) {
    // These values go back with the save. flashCode and groupStr differ from the ones in the
    // new-post test, so stale or fixed values would show.
    const std::string answer =
        "<select name=\"sortId\" id=\"sortId\"><option value=\"12\">默认</option></select><input "
        "name=\"flashCode\" value=\"f2\"><input name=\"memid\" value=\"8801\"><input "
        "name=\"groupStr\" value=\"g2\">";
    // The first half of the post's id is its time in seconds. It is sent as local time, so the
    // text is computed here rather than written out.
    const std::string when = Std(
        QDateTime::fromSecsSinceEpoch(1777880000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The id 1777880000-42 is taken apart: 42 becomes articleid and the rest appeartime. property
    // 2 comes from the ExtraText "1=2", readStatus 3 from state 2, and tagId 1470 is what a post
    // without keywords gets.
    const TFields fields = {{"articleid", "42"},      {"act", "edit"},     {"appeartime", when},
                            {"property", "2"},        {"title", "春天"},   {"tag", ""},
                            {"tagId", "1470"},        {"summary", ""},     {"content", "<p>新</p>"},
                            {"sortId", "12"},         {"readStatus", "3"}, {"joinLink", "0"},
                            {"memberRecommend", "0"}, {"trackback", ""},   {"flashCode", "f2"},
                            {"memid", "8801"},        {"groupStr", "g2"}};
    // The successful round has to run first, because the second expects its session and starts
    // with the home page.
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        TReplayExchange action = Action(fields, status == 200 ? "编辑修改成功" : "");
        action.Status = status;
        // The form is asked for with an empty act and the whole id, whereas reading a post sends
        // act=edit.
        bench_.Expect({status == 200 ? LoginPost() : Get("blog", "/register/Home", "<p>欢迎</p>"),
                       PostForm("blog", "/jane/article/Edit",
                                {{"act", ""}, {"articleid", "1777880000-42"}}, answer),
                       action});
        const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
        TVeyCBAEditPostInfoRec request;
        request.PostId = QStringLiteral("1777880000-42");
        request.PostStatus = 2;
        request.Post.Title = QStringLiteral("春天");
        request.Post.Content = QStringLiteral("<p>新</p>");
        request.Post.ExtraText = QStringLiteral("1=2");
        TVeyCBAEditPostResultRec result;
        cnfol->EditPost(host_, request, result);
        EXPECT_EQ(result.Done, status == 200);
        // The failed request's own status, 12, has to survive. It is not replaced by the 98 that a
        // refusal by the site gives.
        EXPECT_EQ(StatusOf(*cnfol).ErrorCode, status == 200 ? 0 : 12);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(CNFOL, ADeleteNeedsTheSitesWord) {
    // memid and flashCode are needed for the delete and stand in a script on the list page, one as
    // a bare number with spaces around it and the other in quotes.
    const TReplayExchange list =
        Get("blog", "/jane/manage/article/List",
            "<script>var memberid = 8801 ; var flashCode = \"f3\";</script>");
    const TFields fields = {
        {"id", "1777880000-42"}, {"memid", "8801"}, {"flashCode", "f3"}, {"act", "del"}};
    // One script for both rounds. The two deletes send the same fields and differ in the answer:
    // 文章删除成功 counts as done, while 无权 gives false and 98.
    bench_.Expect({LoginPost(), list, Action(fields, "{\"msg\":\"文章删除成功\"}"),
                   Get("blog", "/register/Home", "<p>欢迎</p>"), list,
                   Action(fields, "{\"msg\":\"无权\"}")});
    TVeyCBADeletePostInfoRec request;
    request.PostId = QStringLiteral("1777880000-42");
    for (const bool done : {true, false}) {
        const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
        EXPECT_EQ(cnfol->DeletePost(host_, request), done);
        EXPECT_EQ(StatusOf(*cnfol).ErrorCode, done ? 0 : 98);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

// The program's delete names only the site's host: the owner's home gives
// the blog's address.
TEST_F(CNFOL, ADeleteWithoutTheBlogsAddressFindsItOnTheOwnersHome) {
    const TFields fields = {
        {"id", "1777880000-42"}, {"memid", "8801"}, {"flashCode", "f3"}, {"act", "del"}};
    // The /blogcnfol/ link closes the list of blogs, as on the home page of the blogs test.
    const std::string home = "<table class=\"cen2-a-3\"><tr><td><a href=\"" + Blog() +
                             "/jane\">简单理财</a><a href=\"" + Blog() +
                             "/blogcnfol/x\">end</a></td></tr></table>";
    // The first four exchanges belong to the first delete, which reads the home page after the
    // log-in to learn /jane. The last belongs to the second delete.
    bench_.Expect({LoginPost(), Get("blog", "/register/Home", home),
                   Get("blog", "/jane/manage/article/List",
                       "<script>var memberid = 8801 ; var flashCode = \"f3\";</script>"),
                   Action(fields, "{\"msg\":\"文章删除成功\"}"),
                   Get("blog", "/register/Home", "<p>no blog here</p>")});
    TVeyCBACustomHostInfoRec host = host_;
    // With the blog's address cleared and the bare host given, the path /jane can come from the
    // home page alone.
    host.BlogURL.clear();
    host.HostName = QString::fromStdString(Blog());
    TVeyCBADeletePostInfoRec request;
    request.PostId = QStringLiteral("1777880000-42");
    const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
    EXPECT_TRUE(cnfol->DeletePost(host, request)) << Std(StatusOf(*cnfol).ErrorMessage);
    // A home without a blog sends nothing further.
    const IPtr<TVeyCNFOLClass> again = MakeInterfaced<TVeyCNFOLClass>();
    EXPECT_FALSE(again->DeletePost(host, request));
    EXPECT_EQ(StatusOf(*again).ErrorCode, 98);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNFOL, ACategoryThatExistsAlreadyCountsAsMade) {
    // The name is followed by a non-breaking space, which has to be dropped before it can match
    // 随笔. The id is the last part of the link, 31.
    const std::string sorts =
        "<table class=\"bd_tab\"><tr><td><a href=\"" + Blog() +
        "/manage/article/sortlist/31\">随笔&nbsp;</a></td></tr></table><form>";
    // The site's check says the name is free, and the save after it still answers that the name
    // exists; the save's answer is the one that counts.
    TReplayExchange check = PostForm("blog", "/register/Check",
                                     {{"act", "asort"}, {"memberid", "8801"}, {"name", "随笔"}},
                                     "{\"flag\":\"success\"}");
    check.Headers = {{"x-requested-with", "XMLHttpRequest"}};
    // The add form comes first for memid and flashCode, then the check and the save. The list is
    // read last, since the save's answer gives no id for the category.
    bench_.Expect(
        {LoginPost(),
         Get("blog", "/jane/articlesort/Add",
             "<input name=\"memid\" value=\"8801\"><input name=\"flashCode\" value=\"f4\">"),
         check,
         PostForm("blog", "/jane/articlesort/Action",
                  {{"act", "addsort"},
                   {"memid", "8801"},
                   {"sortid", ""},
                   {"flashCode", "f4"},
                   {"oldname", ""},
                   {"name", "随笔"},
                   {"subtitle", ""},
                   {"intro", ""},
                   {"rank", "0"}},
                  "分类名称已经存在"),
         Get("blog", "/jane/articlesort/List", sorts)});
    const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
    TVeyCBANewCategoryResultRec result;
    host_.BlogURL = QString::fromStdString(Blog() + "/jane");
    cnfol->NewCategory(host_, {QStringLiteral("8801"), QString(), QStringLiteral("随笔")}, result);
    EXPECT_TRUE(result.Status.Success) << Std(result.Status.ErrorMessage);
    EXPECT_EQ(Std(result.Category.CategoryId), "31");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNFOL, APictureGoesThroughThePassportAndIsReadOnTheBlogHost) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    // This address holds another one in its urls parameter. The post sends the inner address as
    // returnurl and the whole as backurl, so the two must not be mixed up.
    const std::string upload = Blog() + "/upload/form?urls=" + Blog() + "/back";
    TReplayExchange dialog = Get("blog", "/FCKeditor/editor/dialog/fck_image_.html",
                                 "<script>window.location.href='" + upload + "';</script>");
    dialog.Headers = {{"Referer", Blog() + "/FCKeditor/editor/fckdialog.html"}};
    // The answer sends the browser to the site's default result host, while the next request is
    // expected on the bench's blog host with the same path and query, /done?id=5.
    TReplayExchange post = PostParts(
        "passport", "/comupload/action",
        {Field("filename", "p.png"),
         {"uploadimage", "p.png", "image/png", TinyPng(), true},
         Field("remark", ""),
         Field("act", "blogupload"),
         Field("returnurl", Blog() + "/back"),
         Field("backurl", upload)},
        "附件上传成功!<script>location.href='http://" +
            Std(DefaultProviderHost(VeyProviderRole::CNFOLUploadResult)) + "/done?id=5';</script>");
    post.Headers = {{"Referer", upload}};
    // The picture's address is not in the upload's answer: it is the src of the image on this last
    // page, returned as it stands.
    TReplayExchange shown = Get("blog", "/done?id=5", "<img src=\"http://img.cnfol.test/5.png\">");
    shown.Headers = {{"Referer", Host(VeyProviderRole::CNFOLPassport) + "/comupload/action"}};
    bench_.Expect({LoginPost(), dialog,
                   Get("blog", "/upload/form?urls=" + Blog() + "/back", "form"), post, shown});
    const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    cnfol->NewMediaObject(host_, request, result);
    EXPECT_EQ(Std(result.URL), "http://img.cnfol.test/5.png") << Std(StatusOf(*cnfol).ErrorMessage);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(CNFOL, ACancelWhileThePostIsHeldIs4) {
    // The empty body does not matter, because the cancel comes before this answer is delivered.
    TReplayExchange held = Get("blog", "/jane/article/Add", "");
    held.HoldMs = 30000;
    bench_.Expect({LoginPost(), held});
    const IPtr<TVeyCNFOLClass> cnfol = MakeInterfaced<TVeyCNFOLClass>();
    // Waits until both exchanges, the log-in and the add form, have been taken, so that the cancel
    // meets the held page and not the log-in.
    std::thread canceller([this, &cnfol] {
        while (bench_.Used() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cnfol->Cancel();
    });
    TVeyCBANewPostResultRec result;
    // An empty request is enough here, as the call ends before a form could be filled in.
    cnfol->NewPost(host_, {}, result);
    // Joined before the checks, and before cnfol, which the thread holds by reference, goes out of
    // scope.
    canceller.join();
    EXPECT_EQ(StatusOf(*cnfol).ErrorCode, 4);
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace cnfol_test

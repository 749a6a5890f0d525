// Blog51 against replays of its pages, in GBK.

#include "KibBlog51Class.h"
#include "SiteGroupSupport.h"
#include "VeyBlog51CNTVBlog39Hosts.h"

#include <QTemporaryDir>

#include <thread>

namespace blog51_test {

using namespace providers_test;
using namespace site_group_test;

std::string B51(const char* role) {
    return Host(role);
}
std::string B51Diary() {
    return B51(VeyProviderRole::Blog51Diary);
}
std::string B51Home() {
    return B51(VeyProviderRole::Blog51Home);
}

TReplayExchange B51Page(const std::string& role, const std::string& target,
                        const std::string& body) {
    TReplayExchange e = Get(role, target, body);
    e.Charset = "GBK";
    return e;
}

// A diary list page: rows of id and title, a pager up to pages.
std::string B51List(const std::vector<std::pair<std::string, std::string>>& rows, int pages = 0,
                    int group = 5) {
    std::string page = "<html><body>";
    for (const auto& [id, title] : rows)
        page += "<span class=\"wid1 x\"><a href=\"/diary/diary_edit.php?id=" + id +
                "&groupid=" + std::to_string(group) + "\">" + title +
                "</a></span><span class=\"wid4\"><a href=\"" + B51Home() + "/jane/diary/" + id +
                ".html\">看</a></span>";
    if (pages > 0) {
        page += "<div class=\"g_page clear\">";
        for (int p = 2; p <= pages; ++p)
            page += "<a href=\"diary_list.php?groupid=" + std::to_string(group) +
                    "&page=" + std::to_string(p) + "\">" + std::to_string(p) + "</a>";
        page += "</div><div>end</div>";
    }
    return page + "</body></html>";
}

const std::string kB51AddPage =
    "<input name=\"randVerify\" value=\"rv1\"><input name='id' value=\"0\">"
    "<input name='status' value=\"new\"><input name='draft_key' value=\"dk\">"
    "<input id=\"home_hidden\" value=\"hh\">"
    "<select name=\"f_Diary_Group\"><option value='135'>我的日记</option></select>"
    "<input Name=\"f_Diary_Order\" type=\"hidden\" value=\"77\">"
    "<input Name=\"f_Diary_IP\" type=\"hidden\" value=\"10.0.0.1\">";

// The edit page of diary 13: mood, display mode, the form values.
std::string B51EditPage(const std::string& mood, const std::string& title = "旧题",
                        const std::string& memo = "[b]粗[/b]\r\n第二行") {
    return "<form><input name=\"randVerify\" value=\"rv2\"><input name=\"f_Diary_OldGroup\" "
           "value=\"5\"><input name=\"home_hidden\" value=\"h2\"><input name=\"content\" "
           "value=\"c2\"><input name=\"f_Diary_Title\" value=\"" +
           title +
           "\"><select name=\"f_Diary_Group\"><option value=\"4\">甲</option><option value=\"5\" "
           "selected>游记</option></select><input name=\"f_Diary_IP\" value=\"1.2.3.4\">"
           "<textarea name=\"f_Diary_Memo\">" +
           memo +
           "</textarea><select name=\"share_flag\"><option value=\"1\">公开</option><option "
           "value=\"2\" selected>好友</option></select><input name=\"send_feed\" value=\"0\">"
           "<input name=\"hide_comment\" type=\"checkbox\" value=\"1\" checked>"
           "<input name=\"old_share_flag\" value=\"2\"><input name=\"share_users\" value=\"\">"
           "<input name=\"draft_key\" value=\"d2\"><input name=\"status\" value=\"s2\"></form>"
           "<select name=\"f_Diary_Group\"><option value='5'>游记</option></select>"
           "<script>window.onbeforeunload=x;onloadTime(\"2011-02-03 04:05:06\");initValue(\"" +
           mood + "\");$(\"displaymode\").value=\"2\";</script>";
}

class Blog51 : public ::testing::Test {
protected:
    TScript SignIn(bool withLanding = true) {
        TReplayExchange post =
            PostForm("passport", "/login.5p",
                     {{"passport_51_user", "jane"},
                      {"passport_51_password", Std(password_)},
                      {"passport_51_ishidden", "1"},
                      {"passport_auto_login", "1"},
                      {"passport_cookie_login", "0"},
                      {"gourl", B51(VeyProviderRole::Blog51Member) + "/webim/index.php"}});
        post.Status = 302;
        post.Location = B51(VeyProviderRole::Blog51Member) + "/?from=passport";
        post.Headers = {{"Referer", B51(VeyProviderRole::Blog51Portal) + "/"}};
        TScript script{post};
        if (withLanding)
            script.push_back(B51Page("member", "/?from=passport",
                                     "<ul class=\"right\"><a href=\"" + B51Home() +
                                         "/?u=jane&x=1\" title=\"我的主页\">主页</a></ul>"));
        return script;
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    TReplayExchange Check(const std::string& referer, const std::string& title,
                          const std::string& content) {
        TReplayExchange check = PostForm("diary", "/diary/diary_check_ajax.php",
                                         {{"subject", title}, {"content", content}}, "ok");
        check.Headers = {{"Referer", referer}, {"x-requested-with", "XMLHttpRequest"}};
        return check;
    }
    TVeyCBAPostInfoRec Article(const QString& tags = QString()) {
        TVeyCBAPostInfoRec post;
        post.Title = QStringLiteral("春游");
        post.Content = QStringLiteral("<p><b>粗</b> <a href=\"http://x.test/\">链</a> it's</p>");
        post.Keywords = tags;
        post.DateCreated = EncodeDateTime(2026, 5, 1, 8, 9);
        return post;
    }
    std::vector<TReplayPart> NewParts(const std::string& group, const std::string& mood) {
        return {Field("randVerify", "rv1"),
                Field("f_Diary_OldGroup", ""),
                Field("home_hidden", "hh"),
                Field("f_Diary_Title", Gbk("春游")),
                Field("f_Diary_Group", group),
                Field("f_Diary_Order", "77"),
                Field("f_Diary_UnixTimestamp", "77"),
                Field("f_Diary_IP", "10.0.0.1"),
                Field("f_Diary_Heart", mood),
                Field("f_Diary_ShowTime", "2026-05-01 08:09"),
                Field("select_fontname", "1"),
                Field("select_fontsize", Gbk("大小")),
                Field("content", ""),
                Field("f_Diary_Memo", Gbk("[b]粗[/b] [url=http://x.test/]链[/url] it&#39;s")),
                Field("f_Diary_WeekDay", "1"),
                Field("share_flag", "1"),
                Field("send_feed", "1"),
                Field("hide_comment", "0"),
                Field("draft_key", "dk"),
                Field("id", "0"),
                Field("status", "new"),
                Field("old_share_flag", "1"),
                Field("share_users", ""),
                Field("active", "")};
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"portal", B51(VeyProviderRole::Blog51Portal)},
                        {"passport", B51(VeyProviderRole::Blog51Passport)},
                        {"member", B51(VeyProviderRole::Blog51Member)},
                        {"home", B51Home()},
                        {"diary", B51Diary()},
                        {"photo", B51(VeyProviderRole::Blog51Photo)}}};
    TFixedEnvironment clock_;
    TRecordedSleeper sleeper_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(B51Home() + "/jane/diary");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(Blog51, SignInFindsTheDiaryThenReusesTheSession) {
    const std::string ud =
        "<script>window['UD'] = {\"user\":\"jane\",\"_user\":\"jane51\",\"title\":\"\\u7b80"
        "\\u7684\\u65e5\\u8bb0\",\"ch\":\"c7\"};</script>";
    const std::string fallback =
        "<script>var d = {\"user\":\"jane\",\"_user\":\"j2\",\"title\":\"\\u65e5\\u8bb0\","
        "\"ch\":\"c8\"}</script>";
    bench_.Expect(Join(
        SignIn(), {B51Page("home", "/jane/diary", ud), B51Page("home", "/jane/diary", fallback)}));
    const struct {
        const char* blogId;
        const char* name;
        const char* url;
    } rows[] = {{"c7", "简的日记", "/jane51/diary"}, {"c8", "日记", "/j2/diary"}};
    for (const auto& row : rows) {
        const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
        TVeyCBAGetUsersBlogsResultRec result;
        b51->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*b51).Success) << Std(StatusOf(*b51).ErrorMessage);
        EXPECT_EQ(Std(result.Text1), "jane");
        EXPECT_EQ(Std(result.Text2), B51(VeyProviderRole::Blog51Portal) + "/favicon.ico");
        ASSERT_EQ(result.Blogs.size(), 1);
        EXPECT_EQ(Std(result.Blogs[0].BlogId), row.blogId);
        EXPECT_EQ(Std(result.Blogs[0].BlogName), row.name);
        EXPECT_EQ(Std(result.Blogs[0].URL), B51Home() + row.url);
        EXPECT_EQ(result.Blogs[0].Tags,
                  QStringList({"一般", "开心", "伤心", "郁闷", "茫然", "说不清"}));
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog51, ARefusedSignInEndsWith98AndTheAnswer) {
    TScript script = SignIn(false);
    script[0].Status = 200;
    script[0].Location.clear();
    script[0].Body = "密码错误";
    script[0].Charset = "GBK";
    bench_.Expect(script);
    const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
    TVeyCBAGetUsersBlogsResultRec result;
    b51->GetUsersBlogs(host_, result);
    EXPECT_EQ(StatusOf(*b51).ErrorCode, 98);
    EXPECT_EQ(Std(StatusOf(*b51).ErrorMessage), "密码错误");
    EXPECT_TRUE(result.Blogs.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog51, RecentPostsWalkEachGroupsPagesUpToTheCount) {
    const std::string groups =
        "<a href=\"diary_list.php?groupid=5\">游记</a><a href=\"diary_list.php?groupid=6\">杂</a>";
    TReplayExchange groupPage = B51Page("diary", "/diary/diary_group.php", groups);
    groupPage.Headers = {{"Referer", B51Diary() + "/diary/diary_list.php"}};
    bench_.Expect(Join(SignedIn(), {groupPage,
                                    B51Page("diary", "/diary/diary_list.php?groupid=5&page=1",
                                            B51List({{"11", "一"}, {"12", "二&#20108;"}}, 2)),
                                    B51Page("diary", "/diary/diary_list.php?groupid=5&page=2",
                                            B51List({{"13", "三"}}, 2)),
                                    B51Page("diary", "/diary/diary_list.php?groupid=6&page=1",
                                            B51List({{"21", "四"}, {"22", "五"}}, 2, 6))}));
    const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
    TVeyCBAGetRecentPostsInfoRec request;
    request.Count = 4;
    TVeyCBAGetRecentPostsResultRec result;
    b51->GetRecentPosts(host_, request, result);
    ASSERT_TRUE(StatusOf(*b51).Success) << Std(StatusOf(*b51).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 4);
    const char* ids[] = {"11", "12", "13", "21"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Std(result.Posts[i].PostId), ids[i]);
    EXPECT_EQ(Std(result.Posts[1].Title), "二二");
    EXPECT_EQ(Std(result.Posts[3].Link), B51Home() + "/jane/diary/21.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

// The count of pages is the site's word: a list ends at a page that adds no
// post, and at the bound of list pages whatever the pager names.
TEST_F(Blog51, AListEndsAtAnEmptyPageOrAtTheBoundOfPages) {
    const std::string groups = "<a href=\"diary_list.php?groupid=5\">游记</a>";
    const std::string huge = "<div class=\"g_page clear\"><a href=\"diary_list.php?groupid=5"
                             "&page=2147483647\">2147483647</a></div><div>end</div>";
    const auto list = [](int page) {
        return "/diary/diary_list.php?groupid=5&page=" + std::to_string(page);
    };
    struct TCase {
        const char* name;
        bool everyPageAddsOne;
        int lists;  // list pages read
    };
    for (const TCase& c : {TCase{"page 2 adds nothing", false, 2},
                           TCase{"every page adds a post", true, int(kMaxListPages)}}) {
        SCOPED_TRACE(c.name);
        std::vector<TReplayExchange> exchanges = {B51Page("diary", "/diary/diary_group.php", groups)};
        for (int p = 1; p <= c.lists; ++p) {
            const bool adds = p == 1 || c.everyPageAddsOne;
            const std::string rows =
                adds ? "<span class=\"wid1 x\"><a href=\"/diary/diary_edit.php?id=" +
                           std::to_string(p) + "&groupid=5\">t</a></span>"
                     : std::string();
            exchanges.push_back(B51Page("diary", list(p), "<html>" + rows + huge + "</html>"));
        }
        bench_.Expect(Join(SignedIn(), exchanges));
        const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
        TVeyCBAGetRecentPostsInfoRec request;
        request.Count = 1000000;
        TVeyCBAGetRecentPostsResultRec result;
        b51->GetRecentPosts(host_, request, result);
        ASSERT_TRUE(StatusOf(*b51).Success) << Std(StatusOf(*b51).ErrorMessage);
        EXPECT_EQ(result.Posts.size(), c.everyPageAddsOne ? c.lists : 1);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Blog51, AReadDiaryKeepsAnUnknownMoodAndItsLinesAndAnEditSendsThemBack) {
    bench_.Expect(Join(SignedIn(), {B51Page("diary", "/diary/diary_edit.php?id=13",
                                            B51EditPage("99", "可不填写"))}));
    const IPtr<TKibBlog51Class> reader = MakeInterfaced<TKibBlog51Class>();
    TVeyCBAGetPostInfoRec read;
    read.PostId = QStringLiteral("13");
    read.Permalink = Q(B51Home() + "/jane/diary/13.html");
    TVeyCBAGetPostResultRec got;
    reader->GetPost(host_, read, got);
    ASSERT_TRUE(StatusOf(*reader).Success) << Std(StatusOf(*reader).ErrorMessage);
    EXPECT_EQ(Std(got.Post.Title), "2011-02-03的日记");
    EXPECT_EQ(Std(got.Post.Content), "<b>粗</b><br />第二行");
    EXPECT_EQ(Std(got.Post.FirstCategoryId), "5");
    EXPECT_EQ(Std(got.Post.FirstCategory), "游记");
    EXPECT_EQ(Std(got.Post.Keywords), "");
    EXPECT_EQ(got.Post.AllowComments, 2);
    EXPECT_EQ(Std(QDateTimeFromDateTime(got.Post.DateCreated).toString("yyyy-MM-dd hh:mm:ss")),
              "2011-02-03 04:05:00");
    EXPECT_EQ(bench_.Verdict(), "");

    TVeyCBAPostInfoRec post = Article();
    post.ExtraText = got.Post.ExtraText;
    post.FirstCategoryId = QStringLiteral("5");
    post.Link = got.Post.Link;
    post.AllowComments = 2;
    const std::string edit = B51Diary() + "/diary/diary_edit.php?editor_type=super&id=13&groupid=5";
    std::vector<TReplayPart> parts = {
        Field("randVerify", "rv2"),
        Field("f_Diary_OldGroup", "5"),
        Field("id", "13"),
        Field("status", "s2"),
        Field("draft_key", "d2"),
        Field("home_hidden", "h2"),
        Field("f_Diary_Title", Gbk("春游")),
        Field("f_Diary_Group", "5"),
        Field("f_Diary_IP", "1.2.3.4"),
        Field("f_Diary_Heart", "99"),
        Field("f_Diary_ShowTime", "2026-05-01 08:09"),
        Field("select_fontname", "1"),
        Field("select_fontsize", Gbk("大小")),
        Field("content", "c2"),
        Field("f_Diary_Memo", Gbk("[b]粗[/b] [url=http://x.test/]链[/url] it&#39;s")),
        Field("f_Diary_WeekDay", "2"),
        Field("share_flag", "1"),
        Field("send_feed", "0"),
        Field("hide_comment", "1"),
        Field("draft_key", "d2"),
        Field("id", "13"),
        Field("status", "s2"),
        Field("old_share_flag", "2"),
        Field("share_users", ""),
        Field("active", "")};
    TReplayExchange sent = PostParts("diary", "/diary/diary_edit.php?action=edit", parts, "ok");
    sent.Headers = {{"Referer", edit}};
    bench_.Expect(
        {B51Page("diary", "/diary/diary_edit.php?editor_type=super&id=13", B51EditPage("99")),
         Check(edit, "春游", Std(post.Content)), sent});
    const IPtr<TKibBlog51Class> editor = MakeInterfaced<TKibBlog51Class>();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("13");
    request.Post = post;
    TVeyCBAEditPostResultRec result;
    editor->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.PostId), "13");
    EXPECT_EQ(Std(result.Permalink), B51Home() + "/jane/diary/13.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog51, ANewDiaryIsCheckedSentAndFoundByItsTitle) {
    const std::string referer = B51Diary() + "/diary/diary_add.php?editor_type=super&groupid=135";
    const std::string content = "<p><b>粗</b> <a href=\"http://x.test/\">链</a> it's</p>";
    const struct {
        const char* answer;
        const char* listed;
        int code;
        const char* id;
        const char* message;
    } rows[] = {
        {"<script>window.location='/diary/diary_list.php?groupid=135';</script>", "春游", 0, "31",
         ""},
        {"<script>window.location='/diary/diary_list.php?groupid=135';</script>", "别的", 0, "",
         "The diary was published, but its id is unknown: no listed diary is titled \"春游\"."},
        {"<script>alert('太快了')</script>", nullptr, 98, "", "<script>alert('太快了')</script>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        TReplayExchange sent =
            PostParts("diary", "/diary/diary_add.php?action=add", NewParts("135", "4"), row.answer);
        sent.Charset = "GBK";
        sent.Headers = {{"Referer", referer}};
        TScript script =
            Join(SignedIn(),
                 {B51Page("diary", "/diary/diary_add.php?editor_type=super&groupid=0", kB51AddPage),
                  Check(referer, "春游", content), sent});
        if (row.listed)
            script.push_back(B51Page("diary", "/diary/diary_list.php?groupid=135",
                                     B51List({{"31", row.listed}}, 0, 135)));
        bench_.Expect(script);
        const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
        TVeyCBANewPostInfoRec request;
        request.Post = Article(QStringLiteral("开心,郁闷"));
        TVeyCBANewPostResultRec result;
        b51->NewPost(host_, request, result);
        EXPECT_EQ(StatusOf(*b51).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*b51).ErrorMessage), row.message);
        EXPECT_EQ(Std(result.PostId), row.id);
        ASSERT_EQ(result.Categories.size(), 1);
        EXPECT_EQ(Std(result.Categories[0].Name), "我的日记");
        EXPECT_EQ(Std(result.Categories[0].CategoryId), "135");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Blog51, AnEditTheSiteLostGoesInAgainAsANewDiary) {
    TVeyCBAPostInfoRec post = Article();
    post.FirstCategoryId = QStringLiteral("5");
    const std::string edit = B51Diary() + "/diary/diary_edit.php?editor_type=super&id=13&groupid=5";
    TReplayExchange lost =
        PostParts("diary", "/diary/diary_edit.php?action=edit", {},
                  "<script>alert('可能是您超时断线!请到草稿箱中恢复日记')</script>");
    lost.Charset = "GBK";
    lost.CheckParts = false;
    TReplayExchange added = PostParts("diary", "/diary/diary_add.php?action=add", {},
                                      "<script>alert('发表成功');window.location='/diary/"
                                      "diary_list.php?groupid=5';</script>");
    added.Charset = "GBK";
    added.CheckParts = false;
    added.Headers = {{"Referer", edit}};
    bench_.Expect(
        Join(SignedIn(),
             {B51Page("diary", "/diary/diary_edit.php?editor_type=super&id=13", B51EditPage("4")),
              Check(edit, "春游", Std(post.Content)), lost, added,
              B51Page("diary", "/diary/diary_list.php?groupid=5", B51List({{"40", "春游"}}))}));
    const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("13");
    request.Post = post;
    TVeyCBAEditPostResultRec result;
    b51->EditPost(host_, request, result);
    ASSERT_TRUE(StatusOf(*b51).Success) << Std(StatusOf(*b51).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.PostId), "40");
    EXPECT_EQ(Std(result.Permalink), B51Home() + "/jane/diary/40.html");
    const std::vector<TReplayRequest> seen = bench_.Requests();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2].Body, seen[seen.size() - 3].Body);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog51, DeletesAreConfirmedByTheSite) {
    const struct {
        const char* category;
        const char* editPage;
        const char* group;
        const char* answer;
        bool done;
    } rows[] = {
        {"5", nullptr, "5", "日记删除成功!", true},
        {"", "<a href=\"x.php?groupid=7\">", "7", "日记删除成功!", true},
        {"", "<p>none</p>", "135401", "日记删除成功!", true},
        {"5", nullptr, "5", "没有权限", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.group);
        TScript script = SignedIn();
        if (row.editPage)
            script.push_back(
                B51Page("diary", "/diary/diary_edit.php?editor_type=super&id=13", row.editPage));
        TReplayExchange del = B51Page(
            "diary", std::string("/diary/diary_edit.php?action=del&id=13&groupid=") + row.group,
            row.answer);
        del.Headers = {{"Referer", B51Diary() + "/diary/diary_list.php"}};
        script.push_back(del);
        bench_.Expect(script);
        const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("13");
        request.FirstExtraCategoryId = QString::fromUtf8(row.category);
        EXPECT_EQ(b51->DeletePost(host_, request), row.done);
        EXPECT_EQ(StatusOf(*b51).ErrorCode, row.done ? 0 : 98) << Std(StatusOf(*b51).ErrorMessage);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(Blog51, APictureGoesByThePhotoHostAfterItsWait) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.jpg")), TinyJpeg());
    const std::string photo = B51(VeyProviderRole::Blog51Photo);
    TReplayExchange up = PostParts("photo", "/upload/do.php",
                                   {Field("groupid", "88"),
                                    {"upfile1", "p.jpg", "image/jpeg", TinyJpeg(), true},
                                    {"upfile2", "", "application/octet-stream", "", true},
                                    {"upfile3", "", "application/octet-stream", "", true},
                                    Field("localSubmit", "上传图片")},
                                   "<script>location.href='" + photo + "/done.php?id=5'</script>");
    up.Headers = {{"Referer", photo + "/upload/index.php?u=jane"}};
    bench_.Expect(Join(
        SignedIn(),
        {B51Page("diary", "/diary/diary_add.php",
                 "<a onclick=\"window.open('" + photo + "/upload/index.php?u=jane',1)\">"),
         B51Page("photo", "/upload/index.php?u=jane",
                 "<form action=\"/upload/do.php\"><select id=\"groupid_Local\" "
                 "name=\"groupid\"><option value='88'>相册</option></select>"),
         up, Get("photo", "/done.php?id=5", "<img src=\"x?u=http%3A//pic.51.test/p/1.jpg\">")}));
    const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"), file};
    TVeyCBANewMediaObjectResultRec result;
    b51->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*b51).Success) << Std(StatusOf(*b51).ErrorMessage);
    EXPECT_EQ(Std(result.URL), "http://pic.51.test/p/1.jpg");
    EXPECT_EQ(sleeper_.Waits(), std::vector<int32_t>({5000}));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog51, ACategoryIsMadeAndFoundAgainFromTheLast) {
    TReplayExchange add = PostForm("diary", "/diary/diary_group.php?action=addGroup",
                                   {{"gname", Gbk("游 记&")}}, "ok");
    add.Headers = {{"Referer", B51Diary() + "/diary/diary_group.php"}};
    bench_.Expect(
        Join(SignIn(), {add, B51Page("diary", "/diary/diary_group.php",
                                     "<a href=\"diary_list.php?groupid=5\">游 记&amp;</a>"
                                     "<a href=\"diary_list.php?groupid=9\">游 记&amp;</a>")}));
    const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
    TVeyCBANewCategoryResultRec made;
    b51->NewCategory(host_, {QString(), QString(), QStringLiteral("游 记&")}, made);
    ASSERT_TRUE(made.Status.Success) << Std(made.Status.ErrorMessage);
    EXPECT_EQ(Std(made.Category.CategoryId), "9");
    EXPECT_EQ(Std(made.Category.URL), B51Diary() + "/diary/diary_list.php?groupid=9");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Blog51, ACancelWhileAPageIsHeldEndsWith4) {
    TReplayExchange held = Get("diary", "/diary/diary_edit.php?id=13", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibBlog51Class> b51 = MakeInterfaced<TKibBlog51Class>();
    const size_t until = bench_.Used() + 3;
    std::thread canceller([this, &b51, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        b51->Cancel();
    });
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("13");
    TVeyCBAGetPostResultRec result;
    b51->GetPost(host_, request, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*b51).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), until);
}

TEST(Blog51Moods, TheFirstMoodOfTheTableWins) {
    EXPECT_EQ(TKibBlog51Class::TakeMoodFromTags(QStringLiteral("郁闷,开心")).first, "4");
    EXPECT_EQ(TKibBlog51Class::TakeMoodFromTags(QStringLiteral("旅行")),
              std::make_pair(QStringLiteral("18"), QStringLiteral("无")));
    EXPECT_EQ(TKibBlog51Class::MoodNameOf(QStringLiteral("19")), "伤心");
    EXPECT_EQ(TKibBlog51Class::MoodNameOf(QStringLiteral("99")), "99");
}

}  // namespace blog51_test

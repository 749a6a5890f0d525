// BanDao against replays of its ASP.NET forms and AJAX panels.

#include "KibBanDaoClass.h"
#include "SiteGroupSupport.h"
#include "VeyMySpaceStockStarBanDaoHosts.h"

#include <QTemporaryDir>

namespace bandao_test {

using namespace providers_test;
using namespace site_group_test;

std::string BdBlog() {
    return Host(VeyProviderRole::BanDaoBlog);
}

// A page's form state; each page of a list carries its own.
std::string BdState(const std::string& view, const std::string& panel = "AjaxPanel1") {
    return "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" value=\"" + view +
           "\" /><input type=\"hidden\" name=\"__EVENTVALIDATION\" id=\"__EVENTVALIDATION\" "
           "value=\"ev/1\" /><script>f[\"__MAGICAJAX_SCRIPT_FINGERPRINTS\"].value=\"S1;S2\";"
           "AJAXCbo.SetFingerprints(\"__CONTROL_FINGERPRINTS_" +
           panel + "\",\"C-" + view.substr(0, 3) + "\");</script>";
}

std::string BdRow(int id, const std::string& title, const std::string& status = "已发布") {
    return "<tr><td><a href=\"/archive/123/Blogs-" + std::to_string(id) + ".aspx\">" + title +
           "</a></td><td>2012-03-04 05:06:07</td><td><a "
           "href=\"javascript:__doPostBack('r$ctl01$btnStatus','')\">" +
           status + "</a></td></tr>";
}

std::string BdRows(int from, int count) {
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += BdRow(from + i, "t" + std::to_string(from + i));
    return "<table>" + rows + "</table>";
}

class BanDao : public ::testing::Test {
protected:
    TScript SignIn(
        const std::string& answer = "<script>top.location.href=\"/archive/123\";</script>") {
        TReplayExchange login = PostForm("blog", "/loginframe.aspx",
                                         {{"__VIEWSTATE", "/wE+Pw=="},
                                          {"__EVENTVALIDATION", "ev/1"},
                                          {"LoginModule1$txtUserName", "简"},
                                          {"LoginModule1$txtPassword", Std(password_)},
                                          {"LoginModule1$btnSubmit", ""}},
                                         answer);
        login.Headers = {{"Referer", BdBlog() + "/loginframe.aspx"}};
        TReplayExchange page = Get("blog", "/loginframe.aspx", BdState("/wE+Pw=="));
        page.Headers = {
            {"Referer", BdBlog() + "/"},
            {"User-Agent", "Mozilla/5.0 (Windows NT 5.1; rv:7.0.1) Gecko/20100101 Firefox/7.0.1"}};
        return {Get("blog", "/", ""), page, login};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibBanDaoClass> NewBanDao() { return MakeInterfaced<TKibBanDaoClass>(); }
    std::string SentSince(size_t from, const std::string& target) const {
        const std::vector<TReplayRequest> all = bench_.Requests();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].Method == "POST" && all[i].Target == target)
                return all[i].Body;
        return {};
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"blog", BdBlog()}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_, QStringLiteral("简"));
        host.BlogURL = Q(BdBlog() + "/archive/123/");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(BanDao, SignInFindsTheBlogNumberAndACachedOneTakesItFromTheAddress) {
    bench_.Expect(Join(SignIn(), {Get("blog", "/UserManage/",
                                      "<table><td class=\"blue22\"> 简的博客 </td></table>")}));
    const IPtr<TKibBanDaoClass> bd = NewBanDao();
    TVeyCBAGetUsersBlogsResultRec result;
    bd->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*bd).Success) << Std(StatusOf(*bd).ErrorMessage);
    EXPECT_EQ(Std(result.Text1), "简");
    EXPECT_EQ(Std(result.Text2), BdBlog() + "/favicon.ico");
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "123");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的博客");
    EXPECT_EQ(Std(result.Blogs[0].URL), BdBlog() + "/archive/123");
    EXPECT_EQ(result.Blogs[0].Tags.size(), 21);
    // The view state goes encoded, in the order the form has it.
    EXPECT_EQ(bench_.Requests()[2].Body.rfind(
                  "__VIEWSTATE=%2fwE%2bPw%3d%3d&__EVENTVALIDATION=ev%2f1&", 0),
              0u);
    EXPECT_EQ(bench_.Verdict(), "");

    for (const char* address : {"/archive/123/", "/archive/123"}) {
        SCOPED_TRACE(address);
        host_.BlogURL = Q(BdBlog() + address);
        bench_.Expect(Get("blog", "/UserManage/", "<td class=\"blue22\">简的博客</td>"));
        const IPtr<TKibBanDaoClass> cached = NewBanDao();
        TVeyCBAGetUsersBlogsResultRec again;
        cached->GetUsersBlogs(host_, again);
        ASSERT_EQ(again.Blogs.size(), 1);
        EXPECT_EQ(Std(again.Blogs[0].BlogId), "123");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BanDao, ARefusedSignInGivesTheSitesAlert) {
    const struct {
        const char* answer;
        const char* message;
    } rows[] = {{"<script>AJAXCbo.Alert(\"用户名或密码错误\");</script>", "用户名或密码错误"},
                {"<p>稍后</p>", "<p>稍后</p>"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        password_ = FreshPassword();
        host_.Password = password_;
        bench_.Expect(SignIn(row.answer));
        const IPtr<TKibBanDaoClass> bd = NewBanDao();
        TVeyCBAGetUsersBlogsResultRec result;
        bd->GetUsersBlogs(host_, result);
        EXPECT_EQ(StatusOf(*bd).ErrorCode, 98);
        EXPECT_EQ(Std(StatusOf(*bd).ErrorMessage), row.message);
        EXPECT_TRUE(result.Blogs.isEmpty());
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST(BanDaoChannels, TheChannelIsTheFirstOfTheTableAndFourTagFieldsGoOut) {
    const struct {
        const char* tags;
        const char* channel;
        const char* fields;
    } rows[] = {
        {"体育, a, b", "19", "&BlogTag1=%e4%bd%93%e8%82%b2&BlogTag2=a&BlogTag3=b&BlogTag4="},
        {"a,b,c,d,e", "0", "&BlogTag1=a&BlogTag2=b&BlogTag3=c&BlogTag4=d"},
        {"", "0", "&BlogTag1=&BlogTag2=&BlogTag3=&BlogTag4="},
        {"旅游,时政", "10",
         "&BlogTag1=%e6%97%85%e6%b8%b8&BlogTag2=%e6%97%b6%e6%94%bf&BlogTag3=&"
         "BlogTag4="},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tags);
        EXPECT_EQ(Std(TKibBanDaoClass::FindChannel(QString::fromUtf8(row.tags)).first),
                  row.channel);
        EXPECT_EQ(Std(TKibBanDaoClass::TagFields(QString::fromUtf8(row.tags))), row.fields);
    }
    EXPECT_EQ(Std(TKibBanDaoClass::ChannelNameById(QStringLiteral("21"))), "广告");
    EXPECT_EQ(Std(TKibBanDaoClass::ChannelNameById(QStringLiteral("99"))), "我的日志");
    EXPECT_EQ(TKibBanDaoClass::GetChannelNames().size(), 21);
}

TEST(BanDaoDates, AListDateNeedsItsSecondsElseItIsNow) {
    const TFixedEnvironment clock;
    const IPtr<TKibBanDaoClass> bd = MakeInterfaced<TKibBanDaoClass>();
    const struct {
        const char* text;
        const char* read;
    } rows[] = {{" 2012-03-04 05:06:07 ", "2012-03-04 05:06:07"},
                {"2012-03-04 05:06", "2026-05-04 09:30:00"},
                {"2012-13-04 05:06:07", "2026-05-04 09:30:00"},
                {"", "2026-05-04 09:30:00"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Std(QDateTimeFromDateTime(bd->ParseListDate(QString::fromUtf8(row.text)))
                          .toString("yyyy-MM-dd hh:mm:ss")),
                  row.read);
    }
}

TEST_F(BanDao, ANewPostTakesItsIdFromTheListAndEachAnswerCodeSaysWhatHappened) {
    const std::string editor =
        "<select name=\"lstUserBlogCategory\" id=\"x\"><option value=\"7\">默认</option>"
        "<option value=\"8\">茶</option></select><script>var BlogSummerWay = 1 ;</script>";
    const std::string title = "a & b";
    const std::string list = BdRows(1, 2) + "<table>" + BdRow(55, "a &amp; b", "草稿") + "</table>";
    const struct {
        const char* name;
        const char* answer;
        bool listed;
        int code;
        const char* message;
        const char* postId;
    } rows[] = {
        {"1, found", "1", true, 0, "", "55"},
        {"1, not found: done without its id", "1", false, 0, "id is unknown", ""},
        {"2: taken for review", "2", false, 0, "我们需要审核后发布", ""},
        {"-1: sensitive words", "-1", false, 98, "您提交的内容包含敏感关键词，请检查", ""},
        {"0: refused", "0", false, 98, "添加日志失败", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TRecordedSleeper sleeper;
        const size_t before = bench_.Requests().size();
        TReplayExchange post = PostForm("blog", "/usermanage/Blog_Edit_Post.aspx", {}, row.answer);
        post.CheckForm = false;
        post.Headers = {{"Referer", BdBlog() + "/usermanage/blog_edit.aspx"}};
        TScript script{Get("blog", "/usermanage/blog_edit.aspx", editor), post};
        if (std::string(row.answer) == "1")
            script.push_back(
                Get("blog", "/UserManage/blog_list.aspx", row.listed ? list : BdRows(1, 2)));
        bench_.Expect(Join(SignedIn(), script));
        const IPtr<TKibBanDaoClass> bd = NewBanDao();
        TVeyCBANewPostInfoRec request;
        request.Post.Title = Q(title);
        request.Post.Content = QStringLiteral("<p>x</p>");
        request.Post.Keywords = QStringLiteral("体育, a, b");
        request.Post.AllowComments = 2;
        TVeyCBANewPostResultRec result;
        bd->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*bd);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(status.Success, row.code == 0);
        EXPECT_NE(Std(status.ErrorMessage).find(row.message), std::string::npos)
            << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.postId);
        if (*row.postId) {
            EXPECT_EQ(Std(result.Permalink), BdBlog() + "/archive/123/Blogs-55.aspx");
        }
        EXPECT_EQ(sleeper.Waits(), std::string(row.answer) == "1" ? std::vector<int32_t>{1000}
                                                                  : std::vector<int32_t>{});
        EXPECT_EQ(SentSince(before, "/usermanage/Blog_Edit_Post.aspx"),
                  "BlogID=0&BlogTitle=a+%26+b&ClassID=7&MainClassID=19&BlogTag1=%e4%bd%93%e8%82%b2"
                  "&BlogTag2=a&BlogTag3=b&BlogTag4=&BlogContent=%3cp%3ex%3c%2fp%3e&BlogSummerWay=1&"
                  "BlogSummer=&AllowReview=false&IsTop=false&Media=&VideoID=&Publish=true&"
                  "ToMicroBlog=false");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BanDao, APostReadBackIsEditedWithItsOwnMediaFields) {
    bench_.Expect(Join(
        SignedIn(), {Get("blog", "/UserManage/Blog_Edit.aspx?BlogID=55",
                         "<input name=\"txtTitle\" value=\"标题 &amp; 副\">"
                         "<select name=\"lstUserBlogCategory\"><option value=\"7\">默认</option>"
                         "<option selected=\"selected\" value=\"8\">茶</option></select>"
                         "<select name=\"lstMainClass\"><option value=\"10\">时政</option>"
                         "<option selected=\"selected\" value=\"19\">体育</option></select>"
                         "<input name=\"txtTag1\" value=\"a\"><input name=\"txtTag2\" value=\"\">"
                         "<input name=\"txtTag3\" value=\"b\"><input name=\"txtContent\" "
                         "value=\"&lt;p&gt;x&lt;/p&gt;\">"
                         "<input type=\"checkbox\" name=\"chkAllowReview\" checked=\"checked\">"
                         "<input type=\"checkbox\" checked=\"checked\" name=\"chkIsTop\">")}));
    const IPtr<TKibBanDaoClass> bd = NewBanDao();
    TVeyCBAGetPostInfoRec request;
    request.PostId = QStringLiteral("55");
    TVeyCBAGetPostResultRec read;
    bd->GetPost(host_, request, read);
    ASSERT_TRUE(StatusOf(*bd).Success) << Std(StatusOf(*bd).ErrorMessage);
    EXPECT_EQ(Std(read.Post.Title), "标题 & 副");
    EXPECT_EQ(Std(read.Post.FirstCategoryId), "8");
    EXPECT_EQ(Std(read.Post.FirstCategory), "茶");
    EXPECT_EQ(Std(read.Post.Keywords), "体育,a,b");
    EXPECT_EQ(Std(read.Post.Content), "<p>x</p>");
    EXPECT_EQ(read.Post.AllowComments, 1);
    // No media fields: value 3 stays unset.
    EXPECT_EQ(Std(read.Post.ExtraText), "1=true");
    EXPECT_EQ(bench_.Verdict(), "");

    const TRecordedSleeper sleeper;
    const size_t before = bench_.Requests().size();
    TReplayExchange post = PostForm("blog", "/usermanage/Blog_Edit_Post.aspx", {}, "3");
    post.CheckForm = false;
    post.Headers = {{"Referer", BdBlog() + "/UserManage/Blog_Edit.aspx?BlogID=55"}};
    bench_.Expect({Get("blog", "/UserManage/Blog_Edit.aspx?BlogID=55",
                       "<select name=\"lstUserBlogCategory\"><option value=\"7\">默认</option>"
                       "</select><script>var BlogSummerWay = 0;</script>"),
                   post,
                   Get("blog", "/UserManage/blog_list.aspx",
                       "<table>" + BdRow(55, "标题 &amp; 副") + "</table>")});
    const IPtr<TKibBanDaoClass> editor = NewBanDao();
    TVeyCBAEditPostInfoRec change;
    change.PostId = QStringLiteral("55");
    change.PostStatus = 1;
    change.Post = read.Post;
    TVeyCBAEditPostResultRec result;
    editor->EditPost(host_, change, result);
    ASSERT_TRUE(StatusOf(*editor).Success) << Std(StatusOf(*editor).ErrorMessage);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(Std(result.PostId), "55");
    EXPECT_EQ(SentSince(before, "/usermanage/Blog_Edit_Post.aspx"),
              "BlogID=55&BlogTitle=%e6%a0%87%e9%a2%98+%26+%e5%89%af&ClassID=8&MainClassID=19&"
              "BlogTag1=%e4%bd%93%e8%82%b2&BlogTag2=a&BlogTag3=b&BlogTag4=&BlogContent=%3cp%3ex%"
              "3c%2fp%3e&BlogSummerWay=0&BlogSummer=&AllowReview=true&IsTop=true&Media=&VideoID=0&"
              "Publish=false&ToMicroBlog=false");
    EXPECT_EQ(bench_.Verdict(), "");
    // Taken but not in the list: done on the post it was, not an error to retry.
    bench_.Expect({Get("blog", "/UserManage/Blog_Edit.aspx?BlogID=55", ""), post,
                   Get("blog", "/UserManage/blog_list.aspx", BdRows(1, 2))});
    change.Post.Link = Q(BdBlog() + "/archive/123/Blogs-55.aspx");
    const IPtr<TKibBanDaoClass> again = NewBanDao();
    TVeyCBAEditPostResultRec kept;
    again->EditPost(host_, change, kept);
    EXPECT_TRUE(StatusOf(*again).Success) << Std(StatusOf(*again).ErrorMessage);
    EXPECT_NE(Std(StatusOf(*again).ErrorMessage).find("holds no post"), std::string::npos);
    EXPECT_TRUE(kept.Done);
    EXPECT_EQ(Std(kept.PostId), "55");
    EXPECT_EQ(Std(kept.Permalink), BdBlog() + "/archive/123/Blogs-55.aspx");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BanDao, PagerPostbacksCarryThePreviousAnswersStateUntilTheCount) {
    const std::string pager =
        "<div id=\"Pager1\"><a href=\"javascript:AJAXCbo.DoPostBack('Pager1','2')\">2</a>"
        "<a href=\"javascript:AJAXCbo.DoPostBack('Pager1','4')\">4</a>"
        "<a href=\"javascript:AJAXCbo.DoPostBack('Pager1','next')\">»</a></div>";
    TScript script{
        Get("blog", "/UserManage/blog_list.aspx", BdState("AAA+1") + BdRows(1, 2) + pager)};
    for (int page = 2; page <= 4; ++page) {
        const std::string previous = page == 2 ? "AAA+1" : "P" + std::to_string(page - 1) + "/=";
        TReplayExchange post =
            PostForm("blog", "/UserManage/blog_list.aspx",
                     {{"__EVENTTARGET", "Pager1"},
                      {"__EVENTARGUMENT", std::to_string(page)},
                      {"__AJAXCALL", "true"},
                      {"__CONTROL_FINGERPRINTS_AjaxPanel1", "C-" + previous.substr(0, 3)},
                      {"__LASTFOCUS", ""},
                      {"__MAGICAJAX_SCRIPT_FINGERPRINTS", "S1;S2"},
                      {"__VIEWSTATE", previous},
                      {"__EVENTVALIDATION", "ev/1"},
                      {"lstUserCategory", "0"}},
                     BdState("P" + std::to_string(page) + "/=") + BdRows(page * 10, 2));
        post.Headers = {{"Referer", BdBlog() + "/UserManage/blog_list.aspx"}};
        script.push_back(post);
    }
    bench_.Expect(Join(SignedIn(), script));
    const IPtr<TKibBanDaoClass> bd = NewBanDao();
    TVeyCBAGetRecentPostsResultRec result;
    bd->GetRecentPosts(host_, {QStringLiteral("123"), 100}, result);
    ASSERT_TRUE(StatusOf(*bd).Success) << Std(StatusOf(*bd).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 8);
    EXPECT_EQ(Std(result.Posts[0].Title), "t1");
    EXPECT_EQ(Std(result.Posts[0].PostId), "1");
    EXPECT_EQ(Std(result.Posts[0].Link), BdBlog() + "/archive/123/Blogs-1.aspx");
    EXPECT_EQ(
        Std(QDateTimeFromDateTime(result.Posts[0].DateCreated).toString("yyyy-MM-dd hh:mm:ss")),
        "2012-03-04 05:06:07");
    EXPECT_EQ(result.Posts[7].PostStatus, 0);
    EXPECT_EQ(bench_.Verdict(), "");

    // Count 0: the first page only, nothing handed out.
    bench_.Expect(
        Get("blog", "/UserManage/blog_list.aspx", BdState("AAA+1") + BdRows(1, 2) + pager));
    TVeyCBAGetRecentPostsResultRec none;
    NewBanDao()->GetRecentPosts(host_, {QStringLiteral("123"), 0}, none);
    EXPECT_TRUE(none.Posts.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BanDao, CategoriesAreReadAndAnExistingOneIsReadBack) {
    const std::string home =
        "<ul><li><a href=\"/archive/123/blogindex.aspx?classid=7\">默认</a></li>"
        "<li><a href=\"/archive/123/blogindex.aspx?classid=8\">茶</a></li></ul>";
    const auto add = [](const std::string& answer) {
        TReplayExchange e = PostForm("blog", "/UserManage/blog_class_list.aspx",
                                     {{"__EVENTTARGET", "btnAddClass"},
                                      {"__EVENTARGUMENT", ""},
                                      {"__AJAXCALL", "true"},
                                      {"__CONTROL_FINGERPRINTS_AjaxPanel2", "C-L1/"},
                                      {"__MAGICAJAX_SCRIPT_FINGERPRINTS", "S1;S2"},
                                      {"__VIEWSTATE", "L1/+"},
                                      {"__EVENTVALIDATION", "ev/1"},
                                      {"txtUserClass", "茶"},
                                      {"r$ctl00$txtMoveNum", "1"}},
                                     answer);
        return e;
    };
    const TReplayExchange listPage =
        Get("blog", "/UserManage/blog_class_list.aspx", BdState("L1/+", "AjaxPanel2"));
    bench_.Expect(Join(SignIn(), {listPage, add("<script>alert('分类名称已经存在')</script>"),
                                  Get("blog", "/archive/123", home)}));
    bench_.Expect(Join(SignIn(), {listPage, add("<p>出错</p>")}));
    const struct {
        const char* name;
        int code;
        const char* id;
    } rows[] = {{"existing: read back", 0, "8"}, {"refused", 98, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TVeyCBANewCategoryResultRec made;
        NewBanDao()->NewCategory(host_, {QStringLiteral("123"), QString(), QStringLiteral("茶")},
                                 made);
        EXPECT_EQ(made.Status.ErrorCode, row.code) << Std(made.Status.ErrorMessage);
        EXPECT_EQ(Std(made.Category.CategoryId), row.id);
    }
    EXPECT_EQ(bench_.Verdict(), "");

    bench_.Expect(Get("blog", "/archive/123/", home));
    TVeyCBAGetCategoriesResultRec read;
    NewBanDao()->GetCategories(host_, {}, read);
    ASSERT_EQ(read.Categories.size(), 2);
    EXPECT_EQ(Std(read.Categories[1].Name), "茶");
    EXPECT_EQ(Std(read.Categories[1].URL), BdBlog() + "/archive/123/blogindex.aspx?classid=8");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BanDao, DeletesNeedTheAjaxWordAndPicturesTheUploadersPath) {
    const std::string link = "/archive/123/Blogs-55.aspx";
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done);
        TReplayExchange del = PostForm("blog", link,
                                       {{"__EVENTTARGET", "ctl00:btnDelete"},
                                        {"__EVENTARGUMENT", ""},
                                        {"__AJAXCALL", "true"},
                                        {"ctl00$btnDelete.x", "367"},
                                        {"ctl00$btnDelete.y", "-28"},
                                        {"__CONTROL_FINGERPRINTS_ctl00_AjaxEdit", "C-E1/"},
                                        {"__MAGICAJAX_SCRIPT_FINGERPRINTS", "S1;S2"},
                                        {"__VIEWSTATE", "E1/+"},
                                        {"__EVENTVALIDATION", "ev/1"}},
                                       done ? "/*AJAX_LOADING_OK*/" : "<p>无权</p>");
        del.Headers = {{"Referer", BdBlog() + link}};
        bench_.Expect(
            Join(SignedIn(), {Get("blog", link, BdState("E1/+", "ctl00_AjaxEdit")), del}));
        const IPtr<TKibBanDaoClass> bd = NewBanDao();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("55");
        request.ExtraText = Q(BdBlog() + link);
        EXPECT_EQ(bd->DeletePost(host_, request), done);
        EXPECT_EQ(StatusOf(*bd).ErrorCode, done ? 0 : 98);
        EXPECT_EQ(bench_.Verdict(), "");
    }

    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    bench_.Expect(PostParts(
        "blog", "/UserManage/fckeditor/editor/filemanager/connectors/aspx/upload.aspx?Type=Image",
        {{"NewFile", "p.png", "image/png", TinyPng(), true}},
        "<script>window.parent.OnUploadCompleted(0,'/upload/2012/p1.png','p1.png','');</script>"));
    const IPtr<TKibBanDaoClass> bd = NewBanDao();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
    TVeyCBANewMediaObjectResultRec result;
    bd->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*bd).Success) << Std(StatusOf(*bd).ErrorMessage);
    EXPECT_EQ(Std(result.URL), BdBlog() + "/upload/2012/p1.png");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BanDao, ACancelDuringTheWaitBeforeTheListEndsWith4) {
    IPtr<TKibBanDaoClass> bd = NewBanDao();
    const TRecordedSleeper sleeper([&bd](int32_t) {
        bd->Cancel();
        return false;
    });
    bd = NewBanDao();  // takes the sleeper
    TReplayExchange post = PostForm("blog", "/usermanage/Blog_Edit_Post.aspx", {}, "1");
    post.CheckForm = false;
    bench_.Expect(Join(SignedIn(), {Get("blog", "/usermanage/blog_edit.aspx", ""), post}));
    TVeyCBANewPostInfoRec request;
    request.Post.Title = QStringLiteral("t");
    TVeyCBANewPostResultRec result;
    bd->NewPost(host_, request, result);
    EXPECT_EQ(StatusOf(*bd).ErrorCode, 4);
    EXPECT_EQ(sleeper.Waits(), std::vector<int32_t>{1000});
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace bandao_test

// MySpace against replays of its sign-in, editor forms, list pages and AJAX
// services.

#include "GistrelTables.h"
#include "KibMySpaceClass.h"
#include "SiteGroupSupport.h"
#include "VeyCustomBlogAPI.h"
#include "VeyMySpaceStockStarBanDaoHosts.h"
#include "VeySiteProviders.h"

#include <QTemporaryDir>

#include <thread>

namespace myspace_test {

using namespace providers_test;
using namespace site_group_test;

std::string MsHost(const char* role) {
    return Host(role);
}
std::string MsBlog() {
    return Host(VeyProviderRole::MySpaceBlog);
}

const std::string kMsEditor = "/4711/Admin/PageV3/ManagerPublication.aspx";
const std::string kMsState =
    "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" "
    "value=\"/wE+Pw==\" />";

class MySpace : public ::testing::Test {
protected:
    TScript SignIn() {
        TReplayExchange login = PostForm("login", "/Modules/CNLogin/Pages/Login.ashx",
                                         {{"emailAddr", "jane@mail.test"},
                                          {"registPW", Std(password_)},
                                          {"login", ""},
                                          {"appkey", ""},
                                          {"appre", ""},
                                          {"autoSUNextTime", "on"}});
        login.Status = 302;
        login.Location = MsHost(VeyProviderRole::MySpaceHome) + "/index.cfm?fuseaction=user";
        login.Headers = {{"Referer", MsHost(VeyProviderRole::MySpaceLogin) +
                                         "/modules/cnlogin/pages/Login.aspx"}};
        return {login,
                Get("home", "/index.cfm?fuseaction=user",
                    "<script>var u = {\"UserId\":4711,\"DisplayName\":\"简\",\"x\":1};</script>")};
    }
    TScript SignedIn() {
        if (!fresh_)
            return {};
        fresh_ = false;
        return SignIn();
    }
    IPtr<TKibMySpaceClass> NewMySpace() { return MakeInterfaced<TKibMySpaceClass>(); }
    TReplayExchange Publication(const std::string& target, TFields form,
                                const std::string& answer) {
        TReplayExchange e = PostForm("blog", "/4711/Admin/ManagerPublicationCS.aspx?postmethod=xhr",
                                     std::move(form), answer);
        e.Headers = {{"Referer", MsBlog() + target}};
        e.ContentType = "application/json";
        return e;
    }
    static TFields Form(const std::string& title, const std::string& draftToEntry,
                        const std::string& category, const std::string& categoryText,
                        const std::string& postType, const std::string& postId,
                        const TFields& options, const std::string& privacy,
                        const std::string& body) {
        TFields form{{"_EVENTTARGET", ""},
                     {"_EVENTARGUMENT", ""},
                     {"_VIEWSTATE", "/wE+Pw=="},
                     {"ctl00$Main$Editor$txbTitle", title},
                     {"IsDraftToEntry", draftToEntry},
                     {"categoryID", category},
                     {"categoryText", categoryText},
                     {"txtPostType", postType},
                     {"ctl00$Main$Editor$txtPostID", postId}};
        form.insert(form.end(), options.begin(), options.end());
        const TFields tail{{"newCategory", ""},
                           {"ctl00$Main$Editor$BlogEnventID", ""},
                           {"ctl00$Main$Editor$EventHref", ""},
                           {"ctl00$Main$Editor$ddlCategories", category},
                           {"ctl00$Main$Editor$DDLViewingPrivacy", privacy},
                           {"ctl00$Main$Editor$PostBody", body}};
        form.insert(form.end(), tail.begin(), tail.end());
        return form;
    }
    static std::string Entry(const char* id, const char* title, const char* date,
                             const std::string& blog) {
        return std::string("<li><a class=\"lstseccol\" href=\"") + blog + "/4711/e/" + id +
               ".htm\" title=\"" + title + "\">" + title + "</a><cite class=\"lstfifcol\">" + date +
               "</cite></li>";
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"blog", MsBlog()},
                        {"login", MsHost(VeyProviderRole::MySpaceLogin)},
                        {"home", MsHost(VeyProviderRole::MySpaceHome)},
                        {"photo", MsHost(VeyProviderRole::MySpacePhoto)},
                        {"upload", MsHost(VeyProviderRole::MySpaceUpload)},
                        {"ajax", MsHost(VeyProviderRole::MySpaceAjax)}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_, QStringLiteral("jane@mail.test"));
        host.BlogURL = Q(MsBlog() + "/4711");
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(MySpace, SignInTakesTheUserIdAndACachedSessionSendsNothing) {
    bench_.Expect(SignIn());
    const IPtr<TKibMySpaceClass> ms = NewMySpace();
    TVeyCBAGetUsersBlogsResultRec result;
    ms->GetUsersBlogs(host_, result);
    ASSERT_TRUE(StatusOf(*ms).Success) << Std(StatusOf(*ms).ErrorMessage);
    EXPECT_EQ(Std(result.Text1), "jane@mail.test");
    EXPECT_EQ(Std(result.Text2), MsHost(VeyProviderRole::MySpaceIcon) + "/images/Favicon.ico");
    ASSERT_EQ(result.Blogs.size(), 1);
    EXPECT_EQ(Std(result.Blogs[0].BlogId), "4711");
    EXPECT_EQ(Std(result.Blogs[0].URL), MsBlog() + "/4711");
    EXPECT_EQ(Std(result.Blogs[0].BlogName), "简的博客");
    // "&", "+" and the blanks at its ends of the password reach the site as typed.
    EXPECT_NE(bench_.Requests()[0].Body.find("registPW=+pw%26"), std::string::npos);
    EXPECT_EQ(bench_.Verdict(), "");

    // Cached: the category page is the only request; the blog id comes from
    // the account's address.
    bench_.Expect(Get("blog", "/4711/Admin/PageV3/CategoryMgmt.aspx", "<p>none</p>"));
    const IPtr<TKibMySpaceClass> cached = NewMySpace();
    TVeyCBAGetCategoriesResultRec categories;
    cached->GetCategories(host_, TVeyCBAGetCategoriesInfoRec{}, categories);
    ASSERT_TRUE(StatusOf(*cached).Success) << Std(StatusOf(*cached).ErrorMessage);
    // A page without categories still gives the site's own three.
    ASSERT_EQ(categories.Categories.size(), 3);
    EXPECT_EQ(Std(categories.Categories[0].CategoryId), "-1");
    EXPECT_EQ(Std(categories.Categories[1].Name), "日记");
    EXPECT_EQ(Std(categories.Categories[2].Name), "原创");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MySpace, ARefusedSignInSaysWhatTheSiteAnswered) {
    const struct {
        const char* name;
        bool redirect;
        int status;
        const char* home;
        int code;
        const char* message;
    } rows[] = {
        {"no redirect", false, 200, nullptr, 98, "密码错误"},
        {"no user id", true, 200, "<p>请登录</p>", 98, "<p>请登录</p>"},
        {"a failed request keeps its status", false, 500, nullptr, 0, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshPassword();
        host_.Password = password_;
        TScript script = SignIn();
        script[0].Body = row.redirect ? "" : "密码错误";
        script[0].Status = row.redirect ? 302 : row.status;
        if (!row.redirect)
            script[0].Location.clear();
        if (row.home)
            script[1].Body = row.home;
        else
            script.pop_back();
        bench_.Expect(script);
        const IPtr<TKibMySpaceClass> ms = NewMySpace();
        TVeyCBAGetUsersBlogsResultRec result;
        ms->GetUsersBlogs(host_, result);
        const TVeyExecutionStatusRec status = StatusOf(*ms);
        EXPECT_FALSE(status.Success);
        if (row.message) {
            EXPECT_EQ(status.ErrorCode, row.code);
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        } else {
            EXPECT_NE(status.ErrorCode, 98);
        }
        EXPECT_TRUE(result.Blogs.isEmpty());
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(MySpace, CategoriesAreReadAndMadeWithTheirNameEscaped) {
    const std::string page = "<a class=\"lstseccol\" href=\"" + MsBlog() +
                             "/4711/Category/12.aspx\">旅行</a><a class=\"lstseccol\" href=\"" +
                             MsBlog() + "/4711/category/13.aspx\">游 \"记\"</a>";
    TReplayExchange made;
    made.Role = "ajax";
    made.Method = "POST";
    made.Target = "/_Common/AjaxService/MgtProps.asmx/CreateLinkCategory";
    made.Headers = {{"Referer", MsHost(VeyProviderRole::MySpaceAjax) + "/_common/static/ajax.html"},
                    {"Content-Type", "application/json"}};
    made.ContentType = "application/json";
    TReplayExchange exists = made;
    made.Body = "{\"d\":{\"result\":21,\"msg\":\"新增成功\"}}";
    exists.Body = "{\"d\":{\"result\":0,\"msg\":\"添加失败，确认是否已有此分类\"}}";
    TReplayExchange refused = made;
    refused.Body = "{\"d\":{\"msg\":\"error\"}}";
    bench_.Expect(Join(SignIn(), {made}));
    bench_.Expect(Join(SignIn(), {exists}));
    bench_.Expect(Get("blog", "/4711/Admin/PageV3/CategoryMgmt.aspx", page));
    bench_.Expect(Join(SignIn(), {refused}));
    const struct {
        const char* name;
        const char* id;
        const char* url;
        int code;
    } rows[] = {
        {"made", "21", "/4711/category/21.aspx", 0},
        {"existing: read back", "13", "/4711/category/13.aspx", 0},
        {"refused", "", "", 98},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const IPtr<TKibMySpaceClass> ms = NewMySpace();
        TVeyCBANewCategoryResultRec result;
        ms->NewCategory(host_, {QStringLiteral("4711"), QString(), QStringLiteral("游 \"记\"")},
                        result);
        EXPECT_EQ(result.Status.ErrorCode, row.code) << Std(result.Status.ErrorMessage);
        EXPECT_EQ(Std(result.Category.CategoryId), row.id);
        EXPECT_EQ(Std(result.Category.URL), *row.url ? MsBlog() + row.url : "");
    }
    for (const TReplayRequest& sent : bench_.Requests()) {
        if (sent.Role == "ajax") {
            EXPECT_EQ(sent.Body, "{\"userId\":4711,\"Title\":\"游 \\\"记\\\"\"}");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");

    // A full read: the user's categories, then the site's.
    bench_.Expect(Get("blog", "/4711/Admin/PageV3/CategoryMgmt.aspx", page));
    const IPtr<TKibMySpaceClass> ms = NewMySpace();
    TVeyCBAGetCategoriesResultRec read;
    ms->GetCategories(host_, {QStringLiteral("4711"), QString()}, read);
    ASSERT_EQ(read.Categories.size(), 5);
    EXPECT_EQ(Std(read.Categories[0].Name), "旅行");
    EXPECT_EQ(Std(read.Categories[0].URL), MsBlog() + "/4711/category/12.aspx");
    EXPECT_EQ(Std(read.Categories[1].Name), "游 \"记\"");
    EXPECT_EQ(Std(read.Categories[3].Name), "日记");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MySpace, ListsReadEveryPageThenTheDraftsCutToTheCount) {
    const std::string pager =
        "<div id=\"ctl00_pager_1\"><a href=\"?page=2\">2</a>"
        "<a href=\"?page=next\">»</a></div>";
    bench_.Expect(Join(
        SignedIn(),
        {Get("blog", "/4711/EntryTitleList.aspx?page=1",
             Entry("1", "一 &amp; 二", "2012/3/4 5:06", MsBlog()) + pager),
         Get("blog", "/4711/EntryTitleList.aspx?page=2", Entry("2", "三", "x", MsBlog())),
         Get("blog", "/4711/EntryTitleList.aspx?CategoryID=-99",
             Entry("3", "[草稿]四", "2012/3/5 6:07", MsBlog()) + Entry("4", "五", "", MsBlog()))}));
    const IPtr<TKibMySpaceClass> ms = NewMySpace();
    TVeyCBAGetRecentPostsResultRec result;
    ms->GetRecentPosts(host_, {QStringLiteral("4711"), 3}, result);
    ASSERT_TRUE(StatusOf(*ms).Success) << Std(StatusOf(*ms).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 3);
    EXPECT_EQ(Std(result.Posts[0].Title), "一 & 二");
    EXPECT_EQ(Std(result.Posts[0].Link), MsBlog() + "/4711/e/1.htm");
    EXPECT_EQ(Std(QDateTimeFromDateTime(result.Posts[0].DateCreated).toString("yyyy-MM-dd hh:mm")),
              "2012-03-04 05:06");
    EXPECT_EQ(Std(QDateTimeFromDateTime(result.Posts[1].DateCreated).toString("yyyy-MM-dd hh:mm")),
              "2026-05-04 09:30");
    EXPECT_EQ(Std(result.Posts[2].Title), "四");
    EXPECT_EQ(result.Posts[2].PostStatus, 1);
    EXPECT_EQ(Std(result.Posts[2].Link), MsBlog() + kMsEditor + "?PostId=3");
    EXPECT_EQ(bench_.Verdict(), "");

    // Enough on the first page: no further page, no drafts.
    bench_.Expect(
        Get("blog", "/4711/EntryTitleList.aspx?page=1",
            Entry("1", "一", "2012/3/4 5:06", MsBlog()) + Entry("2", "二", "", MsBlog()) + pager));
    TVeyCBAGetRecentPostsResultRec one;
    NewMySpace()->GetRecentPosts(host_, {QStringLiteral("4711"), 1}, one);
    EXPECT_EQ(one.Posts.size(), 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MySpace, APostIsReadFromItsEditorPage) {
    const std::string page =
        "<input name=\"ctl00$Main$Editor$txbTitle\" value=\"标题 &amp; 副\">"
        "<textarea name=\"ctl00$Main$Editor$PostBody\">&lt;p&gt;正文 &amp;amp; "
        "&lt;b&gt;粗&lt;/b&gt;&lt;/p&gt;</textarea>"
        "<select name=\"ctl00$Main$Editor$ddlCategories\"><option value=\"0\">无</option>"
        "<option value=\"-2\" selected=\"selected\">日记</option></select>"
        "<select name=\"ctl00$Main$Editor$DDLViewingPrivacy\"><option value=\"0\">公开</option>"
        "<option selected=\"selected\" value=\"1\">私密</option></select>"
        "<input type=\"checkbox\" checked=\"checked\" name=\"ctl00$Main$Editor$chkPropsClosed\">"
        "<input type=\"checkbox\" name=\"ctl00$Main$Editor$chkCommentsClosed\" checked>";
    const struct {
        const char* name;
        uint8_t state;
        uint8_t read;
    } rows[] = {{"published: private", 0, 2}, {"a draft stays a draft", 1, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(Join(SignedIn(), {Get("blog", kMsEditor + "?PostId=55", page)}));
        const IPtr<TKibMySpaceClass> ms = NewMySpace();
        TVeyCBAGetPostInfoRec request;
        request.BlogId = QStringLiteral("4711");
        request.PostId = QStringLiteral("55");
        request.PostStatus = row.state;
        TVeyCBAGetPostResultRec result;
        ms->GetPost(host_, request, result);
        ASSERT_TRUE(StatusOf(*ms).Success) << Std(StatusOf(*ms).ErrorMessage);
        EXPECT_EQ(Std(result.Post.Title), "标题 & 副");
        EXPECT_EQ(Std(result.Post.Content), "<p>正文 &amp; <b>粗</b></p>");
        EXPECT_EQ(Std(result.Post.FirstCategoryId), "-2");
        EXPECT_EQ(Std(result.Post.FirstCategory), "日记");
        EXPECT_EQ(result.Post.PostStatus, row.read);
        EXPECT_EQ(result.Post.AllowComments, 2);
        EXPECT_EQ(Std(result.Post.ExtraText), "1=1\r\n2=on");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(MySpace, NewPostsAndDraftsTakeTheirIdFromTheAnswerOrTheDraftList) {
    const std::string form = kMsEditor;
    const std::string title = "a & b <c>";
    const TFields published = Form(
        title, "0", "-2", "日记", "1", "-1",
        {{"ctl00$Main$Editor$chkPropsClosed", "on"}, {"ctl00$Main$Editor$chkCommentsClosed", "on"}},
        "0", "<p>x</p>");
    const TFields draft = Form(title, "0", "0", "", "-1", "-1", {}, "0", "<p>x</p>");
    const std::string list = "/4711/EntryTitleList.aspx?CategoryID=-99";
    const struct {
        const char* name;
        uint8_t state;
        TFields form;
        std::string answer;
        std::vector<TReplayExchange> after;
        int code;
        const char* message;
        std::string postId;
        std::string link;
    } rows[] = {
        {"published",
         0,
         published,
         "{\"Message\":\"保存成功\",\"Url\":\"" + MsBlog() + "/4711/e/88.htm\"}",
         {},
         0,
         "",
         "88",
         MsBlog() + "/4711/e/88.htm"},
        {"refused: the message",
         0,
         published,
         "{\"Message\":\"标题不能为空\"}",
         {},
         98,
         "标题不能为空",
         "",
         ""},
        {"a draft with its id",
         1,
         draft,
         "{\"postid\":\"89\",\"msg\":\"已保存到草搞箱\"}",
         {},
         0,
         "",
         "89",
         MsBlog() + kMsEditor + "?PostId=89"},
        {"a draft without: the list by title",
         1,
         draft,
         "{\"postid\":\"0\",\"msg\":\"已保存到草搞箱\"}",
         {Get("blog", list,
              Entry("70", "a &amp; b", "", MsBlog()) +
                  Entry("71", "[草稿]a &amp; b &lt;c&gt;", "", MsBlog()))},
         0,
         "",
         "71",
         MsBlog() + kMsEditor + "?PostId=71"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(Join(SignedIn(),
                           {Get("blog", form, kMsState), Publication(form, row.form, row.answer)},
                           row.after));
        const IPtr<TKibMySpaceClass> ms = NewMySpace();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("4711");
        request.PostStatus = row.state;
        request.Post.Title = Q(title);
        request.Post.Content = QStringLiteral("<p>x</p>");
        if (row.state == 0) {
            request.Post.FirstCategoryId = QStringLiteral("-2");
            request.Post.AllowComments = 2;
            request.Post.ExtraText = QStringLiteral("2=on");
        }
        TVeyCBANewPostResultRec result;
        ms->NewPost(host_, request, result);
        EXPECT_EQ(StatusOf(*ms).ErrorCode, row.code) << Std(StatusOf(*ms).ErrorMessage);
        if (row.code != 0) {
            EXPECT_EQ(Std(StatusOf(*ms).ErrorMessage), row.message);
        }
        EXPECT_EQ(Std(result.PostId), row.postId);
        EXPECT_EQ(Std(result.Permalink), row.link);
        EXPECT_EQ(Std(QDateTimeFromDateTime(result.DatePublished).toString("yyyy-MM-dd hh:mm")),
                  "2026-05-04 09:30");
        EXPECT_EQ(bench_.Verdict(), "");
    }
    // The view state goes percent-encoded.
    bool seen = false;
    for (const TReplayRequest& sent : bench_.Requests())
        if (sent.Method == "POST" && sent.Role == "blog")
            seen = seen || sent.Body.find("_VIEWSTATE=%2fwE%2bPw%3d%3d&") != std::string::npos;
    EXPECT_TRUE(seen);
}

TEST_F(MySpace, EditsGoOnTheirPostAndDeletesNeedTheSitesWord) {
    const std::string editor = kMsEditor + "?PostId=55";
    const struct {
        const char* name;
        uint8_t state;
        std::string link;
        const char* draftToEntry;
        std::string answer;
        bool done;
        std::string permalink;
    } rows[] = {
        {"published", 2, MsBlog() + "/e/55.htm", "0", "{\"Message\":\"保存成功\"}", true,
         MsBlog() + "/e/55.htm"},
        {"a draft", 1, MsBlog() + editor, "1", "{\"msg\":\"已保存到草搞箱\"}", true,
         MsBlog() + editor},
        {"refused", 0, "", "0", "{\"Message\":\"失败\"}", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TFields form = Form("t", row.draftToEntry, "0", "", row.state == 1 ? "-1" : "1", "55",
                                  {}, row.state == 2 ? "1" : "0", "b");
        bench_.Expect(Join(SignedIn(),
                           {Get("blog", editor, kMsState), Publication(editor, form, row.answer)}));
        const IPtr<TKibMySpaceClass> ms = NewMySpace();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = QStringLiteral("4711");
        request.PostId = QStringLiteral("55");
        request.PostStatus = row.state;
        request.Post.Title = QStringLiteral("t");
        request.Post.Content = QStringLiteral("b");
        request.Post.Link = Q(row.link);
        TVeyCBAEditPostResultRec result;
        ms->EditPost(host_, request, result);
        EXPECT_EQ(result.Done, row.done);
        EXPECT_EQ(StatusOf(*ms).ErrorCode, row.done ? 0 : 98);
        EXPECT_EQ(Std(result.Permalink), row.permalink);
        EXPECT_EQ(bench_.Verdict(), "");
    }
    for (const bool done : {true, false}) {
        TReplayExchange del =
            PostForm("blog", "/e/55.htm",
                     {{"__EVENTTARGET", "ViewPostV4_ascx$UC_EntryContent$EntryDelete"},
                      {"__EVENTARGUMENT", ""},
                      {"__VIEWSTATE", ""},
                      {"__SCROLLPOSITIONX", "0"},
                      {"__SCROLLPOSITIONY", "0"},
                      {"ViewPostV4_ascx$UC_PostComment$commentid", "-1"},
                      {"ViewPostV4_ascx$UC_PostComment$AuthorInsiteMessage", ""},
                      {"ViewPostV4_ascx$UC_PostComment$SortOrderString", "0000"},
                      {"ViewPostV4_ascx$UC_PostComment$HierarchyLevel", "0"},
                      {"ViewPostV4_ascx$UC_PostComment$parentCommentAuthor", ""},
                      {"ViewPostV4_ascx$UC_PostComment$tbComment", ""},
                      {"ViewPostV4_ascx$UC_PostComment$CBInsiteMessage", "on"}},
                     done ? "<script>alert('删除成功！')</script>" : "<p>无权</p>");
        del.Headers = {{"Referer", MsBlog() + "/e/55.htm"}};
        bench_.Expect(del);
        const IPtr<TKibMySpaceClass> ms = NewMySpace();
        TVeyCBADeletePostInfoRec request;
        request.PostId = QStringLiteral("55");
        EXPECT_EQ(ms->DeletePost(host_, request), done);
        EXPECT_EQ(StatusOf(*ms).ErrorCode, done ? 0 : 98);
        if (!done) {
            EXPECT_EQ(Std(StatusOf(*ms).ErrorMessage), "<p>无权</p>");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MySpace, APictureGoesToTheFirstAlbumAndSizeAndTypeAreCheckedFirst) {
    QTemporaryDir dir;
    const QString large =
        WriteFile(dir.filePath(QStringLiteral("big.jpg")), std::string(5242880, 'x'));
    const QString fits =
        WriteFile(dir.filePath(QStringLiteral("fits.jpg")), std::string(5242879, 'x'));
    const struct {
        const char* name;
        QString file;
        const char* type;
        int code;
        const char* message;
    } refusals[] = {{"5 MiB", large, "image/jpeg", 104, "图片文件大小超过5M"},
                    {"a type outside the five", fits, "image/webp", 145,
                     "图片格式必须为Jpg、Gif、Bmp、Tiff和Png"}};
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.name);
        const IPtr<TKibMySpaceClass> ms = NewMySpace();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.jpg"), QString::fromUtf8(row.type), row.file};
        TVeyCBANewMediaObjectResultRec result;
        ms->NewMediaObject(host_, request, result);
        EXPECT_EQ(StatusOf(*ms).ErrorCode, row.code);
        EXPECT_EQ(Std(StatusOf(*ms).ErrorMessage), row.message);
        EXPECT_TRUE(bench_.Requests().empty());
    }
    TReplayExchange up = PostParts(
        "upload",
        "/imageupload/UploadImage.aspx?entity=UserID%3D0%3BAlbumID%3D9001%"
        "3BEntityType%3DUser%3B",
        {Field("Filename", "p.jpg"),
         {"image_file", "p.jpg", "application/octet-stream", std::string(5242879, 'x'), true},
         Field("Upload", "Submit Query")},
        "<r><dfs>dfs://12/34/abc_d</dfs></r>");
    up.Headers = {{"User-Agent", "Shockwave Flash"}, {"Accept", "text/*"}};
    bench_.Expect(Join(
        SignedIn(), {Get("photo", "/index.cfm?fuseaction=user.uploadPhotos",
                         "<script>var xAlbum = [{\"id\":\"9001\",\"n\":\"a\"},{\"id\":\"9002\"}];"
                         "</script>"),
                     up}));
    const IPtr<TKibMySpaceClass> ms = NewMySpace();
    TVeyCBANewMediaObjectInfoRec request;
    request.Media = {QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"), fits};
    TVeyCBANewMediaObjectResultRec result;
    ms->NewMediaObject(host_, request, result);
    ASSERT_TRUE(StatusOf(*ms).Success) << Std(StatusOf(*ms).ErrorMessage);
    EXPECT_EQ(Std(result.URL), MsHost(VeyProviderRole::MySpacePicture) + "/12/34/o_abc_d.jpg");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(MySpace, ACancelWhileAPageIsHeldEndsWith4) {
    TReplayExchange held = Get("blog", kMsEditor, kMsState);
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibMySpaceClass> ms = NewMySpace();
    const size_t until = bench_.Used() + 3;
    std::thread canceller([this, &ms, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ms->Cancel();
    });
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("4711");
    request.Post.Title = QStringLiteral("t");
    TVeyCBANewPostResultRec result;
    ms->NewPost(host_, request, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*ms).ErrorCode, 4);
    EXPECT_EQ(bench_.Requests().size(), until);
}

TEST(MySpaceStockStarBanDaoGroup, TheTablesSendEveryOperationToTheSitesAndTheFrontMakesThem) {
    TGistrel tables;
    QString error;
    RegisterSiteProviders();
    for (const auto& [hostId, kind] :
         std::vector<std::pair<int32_t, int32_t>>{{3023, 13023}, {8012, 18012}, {3027, 13027}}) {
        SCOPED_TRACE(hostId);
        TVeySupportedHostInfoArray hosts;
        ASSERT_TRUE(tables.GetHostById(hostId, hosts, error)) << Std(error);
        EXPECT_EQ(hosts.first().HostKind, kind);
        TVeyResRuleArray rules;
        ASSERT_TRUE(tables.GetHostRules(kind, rules, error)) << Std(error);
        EXPECT_EQ(rules.size(), 9);
        EXPECT_TRUE(TVeyCustomBlogAPI::NewProvider(hostId, kind));
    }
}

}  // namespace myspace_test

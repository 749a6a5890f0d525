// BlogBus against a replay of its pass-port and blog administration pages.

#include "Support163BlogBusSohu.h"
#include "VeyBlogBusClass.h"
#include "VeyHosts163BlogBusSohu.h"

#include <QFile>
#include <QTemporaryDir>

using namespace sites163_test;

namespace {

const std::string kBusBlog = "http://jane.blogbus.com";

class BlogBus : public ::testing::Test {
protected:
    TVeyCBACustomHostInfoRec Account() {
        TVeyCBACustomHostInfoRec host;
        host.HostId = 67;
        host.UserName = QStringLiteral("jane");
        host.Password = password_ = FreshPassword("p&ss+w%rd ");
        host.BlogURL = Q(kBusBlog);
        return host;
    }

    std::vector<TReplayExchange> SignIn(bool refused = false) {
        TReplayExchange login =
            Redirect(Post("passport", "/login?goto=http%3A%2F%2Fwww.blogbus.com%2Fuser%2F"),
                     Host(VeyRoleBlogBus::Main) + "/user/");
        login.Headers = {
            {"Content-Type", "application/x-www-form-urlencoded"},
            {"Accept-Language", "zh-cn"},
            {"Accept",
             "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
             "*/*"},
            {"Referer", Host(VeyRoleBlogBus::Passport) + "/login_form"}};
        login.CheckForm = true;
        login.Form = {{"username", "jane"}, {"password", Std(password_)}, {"x", "32"}, {"y", "21"}};
        if (refused)
            return {login, Get("main", "/user/", "<form id=\"loginForm\"></form>")};
        TReplayExchange app = Get("app", "/plugins/user_app", "apps");
        app.SetCookies = {"PHPSESSID=sess42; path=/"};
        return {login, Get("main", "/user/", "<p>Welcome</p>"), app};
    }

    void Expect(std::vector<TReplayExchange> first, std::vector<TReplayExchange> then) {
        first.insert(first.end(), then.begin(), then.end());
        bench_.Expect(first);
    }

    TCountedWaits waits_;
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"passport", Host(VeyRoleBlogBus::Passport)},
                        {"main", Host(VeyRoleBlogBus::Main)},
                        {"app", Host(VeyRoleBlogBus::App)},
                        {"admin", Host(VeyRoleBlogBus::Admin)},
                        {"files", Host(VeyRoleBlogBus::Files)},
                        {"own", kBusBlog}}};
    QString password_;
};

const char kCategoriesPage[] =
    "<span class=\"subcurrent\"><a href=\"http://jane.blogbus.com/\">jane</a></span>"
    "<input class=\"mch\" type=\"checkbox\"/><a href=\"/jane/categories?cate=31\">Travel</a>"
    "<input class=\"mch\" type=\"checkbox\"/><a href=\"/Jane/Categories?cate=32\">Tea &amp; "
    "cake</a>";

TEST_F(BlogBus, ARefusedSignInIs109AndTheApplicationAddressWorksAsTheBlogName) {
    TVeyCBACustomHostInfoRec host = Account();
    bench_.Expect(SignIn(true));
    {
        const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
        TVeyCBAGetCategoriesResultRec result;
        bus->GetCategories(host, {QStringLiteral("jane"), QString()}, result);
        EXPECT_EQ(StatusOf(*bus).ErrorCode, 109);
        EXPECT_TRUE(result.Categories.isEmpty());
    }
    host = Account();
    Expect(SignIn(), {Get("admin", "/jane/categories", kCategoriesPage)});
    const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
    TVeyCBAGetCategoriesResultRec result;
    bus->GetCategories(
        host, {Q(Host(VeyRoleBlogBus::Main) + "/user/app.php/jane/posts"), QString()}, result);
    EXPECT_TRUE(StatusOf(*bus).Success) << Std(StatusOf(*bus).ErrorMessage);
    EXPECT_EQ(Std(result.Text), "http://jane.blogbus.com/");
    ASSERT_EQ(result.Categories.size(), 2);
    EXPECT_EQ(Std(result.Categories[0].CategoryId), "31");
    EXPECT_EQ(Std(result.Categories[1].Name), "Tea & cake");
    EXPECT_EQ(Std(result.Categories[1].URL),
              Host(VeyRoleBlogBus::Admin) + "/jane/categories?cate=32");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogBus, TheBlogListGivesEachBlogsNameAndFilesAddress) {
    for (const bool any : {true, false}) {
        SCOPED_TRACE(any);
        const TVeyCBACustomHostInfoRec host = Account();
        Expect(SignIn(), {Get("admin", "/user_blog/blogs",
                              any ? "<h4 class=\"blogname\"><a href=\"/jane/posts/\">Jane's "
                                    "days</a></h4><h4 class=\"blogname\"><a "
                                    "href=\"/tea/posts/\">Tea</a></h4>"
                                  : "<p>no blogs</p>")});
        const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        bus->GetUsersBlogs(host, result);
        EXPECT_EQ(StatusOf(*bus).ErrorCode, any ? 0 : 135);
        EXPECT_EQ(Std(result.Text1), "jane");
        ASSERT_EQ(result.Blogs.size(), any ? 2 : 0);
        if (any) {
            EXPECT_EQ(Std(result.Blogs[0].BlogId), "jane");
            EXPECT_EQ(Std(result.Blogs[0].BlogName), "Jane's days");
            EXPECT_EQ(Std(result.Blogs[0].URL),
                      Host(VeyRoleBlogBus::Main) + "/user/app.php/jane/files");
            EXPECT_EQ(Std(result.Blogs[1].BlogId), "tea");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogBus, ANewCategoryIsTheRedirectAndTheListReadAgain) {
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange create =
            Redirect(Post("admin", "/jane/categories", "moved"), kBusBlog + "/categories");
        create.Headers = {{"Referer", Host(VeyRoleBlogBus::Admin) + "/jane/categories"},
                          {"Cache-Control", "no-cache"}};
        create.CheckForm = true;
        create.Form = {{"name", listed ? "Tea & cake" : "Missing"}};
        Expect(SignIn(), {create, Get("admin", "/jane/categories", kCategoriesPage)});
        const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
        TVeyCBANewCategoryResultRec result;
        bus->NewCategory(host,
                         {QStringLiteral("jane"), QString(),
                          listed ? QStringLiteral("Tea & cake") : QStringLiteral("Missing")},
                         result);
        EXPECT_EQ(result.Status.Success ? 0 : result.Status.ErrorCode, listed ? 0 : 98);
        EXPECT_EQ(Std(result.Category.CategoryId), listed ? "32" : "");
        if (!listed) {
            EXPECT_EQ(Std(result.Status.ErrorMessage), "moved");
        }
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogBus, APostIsReadFromItsEditForm) {
    const TVeyCBACustomHostInfoRec host = Account();
    Expect(SignIn(),
           {Get("admin", "/jane/posts/77/form",
                "<form><input name=\"title\" value=\"Old &amp; new\"/>"
                "<input name=\"post_time\" value=\"2012-05-06 10:20:30\"/>"
                "<select name=\"sort_id\"><option value=\"3\">Work</option>"
                "<option value=\"5\">Travel</option></select>"
                "<textarea name=\"content\" rows=\"9\"><p>Body <b>bold</b></p></textarea>"
                "<div class=\"postwrite_cate\">cats</div>"
                "<input name=\"tags\" value=\"tea,green cake\"/>"
                "<textarea name=\"excerpt\">Short one</textarea><div class=\"foot\">x</div>"
                "</form><script>$(\"select[name=sort_id]\").val(5);</script>")});
    const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
    TVeyCBAGetPostInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.PostId = Q(kBusBlog + "/post/77");
    request.Permalink = Q(kBusBlog + "/logs/77.html");
    request.PostStatus = 1;
    TVeyCBAGetPostResultRec result;
    bus->GetPost(host, request, result);
    EXPECT_TRUE(StatusOf(*bus).Success) << Std(StatusOf(*bus).ErrorMessage);
    EXPECT_EQ(Std(result.Post.Title), "Old & new");
    EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
              QDateTime(QDate(2012, 5, 6), QTime(10, 20, 30)));
    EXPECT_EQ(Std(result.Post.FirstCategoryId), "5");
    EXPECT_EQ(Std(result.Post.FirstCategory), "Travel");
    EXPECT_EQ(Std(result.Post.Content), "<p>Body <b>bold</b></p>");
    EXPECT_EQ(Std(result.Post.Excerpt), "Short one");
    EXPECT_EQ(Std(result.Post.Keywords), "tea green,cake");
    EXPECT_EQ(Std(result.Post.PostId), kBusBlog + "/post/77");
    EXPECT_EQ(Std(result.Post.Link), kBusBlog + "/logs/77.html");
    EXPECT_EQ(result.Post.PostStatus, 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

std::string ListPage(int first, int count, bool total) {
    std::string page = "<span class=\"subcurrent\"><a href=\"" + kBusBlog + "\">jane</a></span>";
    for (int i = first; i < first + count; ++i) {
        const std::string id = std::to_string(i);
        page += "<tr><td><input class=\"sel\" type=\"checkbox\"/><img id=\"" + id + "\" status=\"" +
                (i % 2 ? "1" : "0") + "\" src=\"s.gif\"/></td><td><a href=\"/jane/posts/" + id +
                "/form\">Post " + id + "</a></td><td><a href=\"" + kBusBlog + "/logs/" + id +
                ".html\">view</a></td></tr>";
    }
    // Named, or the reader would take the page for GB2312.
    if (total)
        page = "<meta charset=\"utf-8\">" + page + "<span class=\"total\">共3页</span>";
    return page;
}

// The blog's own page is read too; that it is gone fails nothing.
TEST_F(BlogBus, ThreeListPagesAreReadOneAfterTheOther) {
    const TVeyCBACustomHostInfoRec host = Account();
    Expect(SignIn(),
           {Get("admin", "/jane/posts", ListPage(1, 2, true)), Get("own", "/", "gone", 404),
            Get("admin", "/jane/posts?page=2", ListPage(3, 2, true)),
            Get("admin", "/jane/posts?page=3", ListPage(5, 1, true))});
    const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
    TVeyCBAGetRecentPostsResultRec result;
    bus->GetRecentPosts(host, {QStringLiteral("jane"), 20}, result);
    EXPECT_TRUE(StatusOf(*bus).Success) << Std(StatusOf(*bus).ErrorMessage);
    ASSERT_EQ(result.Posts.size(), 5);
    EXPECT_EQ(Std(result.Posts[0].PostId), "1");
    EXPECT_EQ(Std(result.Posts[0].Title), "Post 1");
    EXPECT_EQ(Std(result.Posts[0].Link), kBusBlog + "/logs/1.html");
    EXPECT_EQ(result.Posts[0].PostStatus, 0);
    EXPECT_EQ(result.Posts[1].PostStatus, 1);
    EXPECT_EQ(Std(result.Posts[4].PostId), "5");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogBus, ANewPostGoesByItsStateAndIsFoundInTheListByItsTitle) {
    const std::string list =
        "<tr><td><input class=\"sel\"/><img id=\"90\"/></td><td><a "
        "href=\"/jane/posts/90/form\">Other</a><a href=\"" +
        kBusBlog +
        "/logs/90.html\">v</a></td></tr><tr><td><input class=\"sel\"/>"
        "<img id=\"91\"/></td><td><a href=\"/jane/posts/91/form\">Tea, "
        "cake</a><a href=\"" +
        kBusBlog + "/logs/91.html\">v</a></td></tr>";
    const struct {
        const char* name;
        uint8_t state;
        std::vector<std::pair<std::string, std::string>> visibility;
        std::string answer;
        uint8_t code;
    } rows[] = {
        {"published",
         0,
         {{"visibility", "public"}, {"password", ""}, {"visi_opt", "public"}},
         "{\"status\":\"success\"}",
         0},
        {"hidden draft",
         1,
         {{"visibility", "hidden"}, {"password", ""}, {"visi_opt", "hidden"}},
         "{\"status\":\"success\"}",
         0},
        {"private sends no visibility; sensitive words",
         2,
         {},
         "<script>parent.bad()</script>",
         104},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int waitsBefore = waits_.Calls();
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange post = Post("admin", "/jane/posts/", row.answer);
        post.Headers = {{"Referer", Host(VeyRoleBlogBus::Admin) + "/jane/posts/form"},
                        {"x-requested-with", "XMLHttpRequest"}};
        post.CheckForm = true;
        post.Form = {{"title", "Tea, cake"},
                     {"post_time", "2026-05-04 09:30"},
                     {"content", "<p>Intro</p><p>More</p>"},
                     {"sort_id", "31"},
                     {"tags", "tea cake"},
                     {"excerpt", "Short"}};
        post.Form.insert(post.Form.end(), row.visibility.begin(), row.visibility.end());
        for (const char* name : {"allow_comment", "allow_trackback", "allow_auto_link"})
            post.Form.push_back({name, "1"});
        post.Form.push_back({"force", "0"});
        std::vector<TReplayExchange> then = {Get("admin", "/jane/posts/form", "form"), post};
        if (row.code == 0)
            then.push_back(Get("admin", "/jane/posts", list));
        Expect(SignIn(), then);
        const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("jane");
        request.PostStatus = row.state;
        request.Post.Title = QStringLiteral("Tea, cake");
        request.Post.Content = QStringLiteral("<p>Intro</p>");
        request.Post.MoreText = QStringLiteral("<p>More</p>");
        request.Post.Excerpt = QStringLiteral("Short");
        request.Post.Keywords = QStringLiteral("tea,cake");
        request.Post.FirstCategoryId = QStringLiteral("31");
        TVeyCBANewPostResultRec result;
        bus->NewPost(host, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*bus);
        EXPECT_EQ(status.Success ? 0 : status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.code ? "" : "91");
        EXPECT_EQ(Std(result.Permalink), row.code ? "" : kBusBlog + "/logs/91.html");
        if (row.code == 104) {
            EXPECT_EQ(Std(status.ErrorMessage),
                      "您提交的日志中包含一些敏感词汇，请去除文中的敏感词汇后再提交。\\n为了维护博"
                      "客大巴网络和谐，请您在撰写日志时尽量不要涉及政治或低俗内容，谢谢您的配合。");
        }
        EXPECT_EQ(waits_.Calls() - waitsBefore, 3);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogBus, AnEditIsAPutByTheIdInThePostAddress) {
    const TVeyCBACustomHostInfoRec host = Account();
    TReplayExchange put = Post("admin", "/jane/posts/77", "{\"status\":\"success\"}");
    put.Headers = {{"Referer", Host(VeyRoleBlogBus::Admin) + "/jane/posts/77/form"}};
    put.CheckForm = true;
    put.Form = {{"title", "T"},
                {"post_time", "2012-05-06 10:20:30"},
                {"content", "B"},
                {"sort_id", ""},
                {"tags", ""},
                {"excerpt", ""},
                {"allow_comment", "1"},
                {"allow_trackback", "1"},
                {"allow_auto_link", "1"},
                {"REQUEST_METHOD", "PUT"},
                {"force", "0"}};
    Expect(SignIn(), {Get("admin", "/jane/posts/77/form", "form"), put});
    const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
    TVeyCBAEditPostInfoRec request;
    request.BlogId = QStringLiteral("jane");
    request.PostId = Q(kBusBlog + "/post/77");
    request.PostStatus = 2;
    request.Post.Title = QStringLiteral("T");
    request.Post.Content = QStringLiteral("B");
    request.Post.DateCreated =
        DateTimeFromQDateTime(QDateTime(QDate(2012, 5, 6), QTime(10, 20, 30)));
    request.Post.Link = Q(kBusBlog + "/logs/77.html");
    TVeyCBAEditPostResultRec result;
    bus->EditPost(host, request, result);
    EXPECT_TRUE(result.Done) << Std(StatusOf(*bus).ErrorMessage);
    EXPECT_EQ(Std(result.PostId), kBusBlog + "/post/77");
    EXPECT_EQ(Std(result.Permalink), kBusBlog + "/logs/77.html");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogBus, ADeleteIsDoneWhenTheSiteRedirects) {
    for (const int status : {302, 200}) {
        SCOPED_TRACE(status);
        const TVeyCBACustomHostInfoRec host = Account();
        TReplayExchange remove = Post("admin", "/jane/posts", "not deleted", status);
        if (status == 302)
            remove.Location = Host(VeyRoleBlogBus::Admin) + "/jane/posts";
        remove.Headers = {{"Referer", Host(VeyRoleBlogBus::Admin) + "/jane/posts/posts?status="}};
        remove.CheckForm = true;
        remove.Form = {{"REQUEST_METHOD", "DELETE"}, {"id[]", "77"}, {"cate_id", ""}};
        Expect(SignIn(), {Get("admin", "/jane/posts/77/form", "form"), remove});
        const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
        EXPECT_EQ(bus->DeletePost(host, Deletion("77", "jane")), status == 302);
        EXPECT_EQ(StatusOf(*bus).ErrorCode, status == 302 ? 0 : 98);
    }
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BlogBus, APictureGoesUpWithTheSessionAndFiveMegabytesAreRefused) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    const QString large = dir.filePath(QStringLiteral("large.jpg"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(TinyPng()));
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(TVeyBlogBusClass::PictureLimit));
    }
    const TVeyCBACustomHostInfoRec host = Account();
    TReplayExchange upload = Post("files", "/documents/jane/upload", "{\"id\":\"9876\",\"w\":1}");
    upload.Headers = {{"User-Agent", "Shockwave Flash"}, {"Accept", "text/*"}};
    upload.AbsentHeaders = {"Referer"};
    upload.CheckParts = true;
    upload.Parts = {{"Filename", "", "", "photo.png", false},
                    {"PHPSESSID", "", "", "sess42", false},
                    {"Filedata", "photo.png", "application/octet-stream", TinyPng(), true},
                    {"Upload", "", "", "Submit Query", false}};
    Expect(SignIn(), {upload});
    {
        const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
        TVeyCBANewMediaObjectResultRec result;
        bus->NewMediaObject(host,
                            {QStringLiteral("jane"),
                             {QStringLiteral("photo.png"), QStringLiteral("image/png"), picture}},
                            result);
        EXPECT_TRUE(StatusOf(*bus).Success) << Std(StatusOf(*bus).ErrorMessage);
        EXPECT_EQ(Std(result.URL), kBusBlog + "/files/9876");
    }
    const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
    TVeyCBANewMediaObjectResultRec result;
    bus->NewMediaObject(host,
                        {QStringLiteral("jane"),
                         {QStringLiteral("large.jpg"), QStringLiteral("image/jpeg"), large}},
                        result);
    const TVeyExecutionStatusRec status = StatusOf(*bus);
    EXPECT_EQ(status.ErrorCode, 104);
    EXPECT_EQ(Std(status.ErrorMessage), "图片文件大小超过5M");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(BlogBusTexts, DatesAndPictureAddresses) {
    TCountedWaits clock;
    const IPtr<TVeyBlogBusClass> bus = MakeInterfaced<TVeyBlogBusClass>();
    const struct {
        const char* text;
        QDateTime expected;
    } dates[] = {
        {" 2012-05-06 10:20:30 ", QDateTime(QDate(2012, 5, 6), QTime(10, 20, 30))},
        {"2012-05-06 10:20:xx", QDateTime(QDate(2012, 5, 6), QTime(10, 20, 0))},
        {"2012-05-06 10:20", kNow},
        {"yesterday", kNow},
    };
    for (const auto& row : dates)
        EXPECT_EQ(QDateTimeFromDateTime(bus->ParseDateTime(QString::fromLatin1(row.text))),
                  row.expected)
            << row.text;
    EXPECT_EQ(Std(TVeyBlogBusClass::PictureAddress(
                  QStringLiteral("http://www.blogbus.com/user/app.php/jane/files/"),
                  QStringLiteral("5"))),
              "http://www.blogbus.com/user/app.php/jane/files/5");
    EXPECT_EQ(Std(TVeyBlogBusClass::TextareaInner(QStringLiteral("<textarea a=1>x</b>"))), "x</b>");
}

}  // namespace

// BabyTree against replays of its pages.

#include "SiteGroupSupport.h"
#include "VeyBabyTreeClass.h"
#include "VeyJRJBabyTreeKaiXin001Hosts.h"

#include <QTemporaryDir>

#include <thread>

namespace babytree_test {

using namespace providers_test;
using namespace site_group_test;

std::string BtMain() {
    return Host(VeyProviderRole::BabyTreeMain);
}
std::string BtHome() {
    return Host(VeyProviderRole::BabyTreeHome);
}
std::string BtDiary() {
    return BtHome() + "/u/u123/j";
}

const std::string kBtUser = "/user/showuser.php?uid=u123&tab=journal";

std::string BtListPage(const std::vector<std::string>& ids, int pages = 0) {
    std::string page = "<html><head><title>日记</title></head><body><form>";
    for (const std::string& id : ids)
        page += "<input name=\"ids[]\" value=\"" + id + "\"><a href=\"" + BtDiary() + "/" + id +
                "\">t</a>";
    page += "</form>";
    if (pages > 1) {
        page += "<div class=\"r_f_pagelist\">";
        for (int p = 2; p <= pages; ++p)
            page += "<a href=\"" + BtDiary() + "/list/" + std::to_string(p) + "\">" +
                    std::to_string(p) + "</a>";
        page += "<a href=\"" + BtDiary() + "/list/2\">下一页</a></div><div>";
        page += "<a href=\"" + BtDiary() + "/list/9\">9</a></div>";
    }
    return page + "</body></html>";
}

std::string BtDraftPage(const std::vector<std::string>& ids) {
    std::string page = "<ul>";
    for (const std::string& id : ids)
        page += "<li><a href=\"" + kBtUser + "&view=single_draft&draft_id=" + id + "\">d</a></li>";
    return page + "</ul>";
}

class BabyTree : public ::testing::Test {
protected:
    TReplayExchange LogIn(const std::string& answer = "{\"status\":\"success\"}") {
        TReplayExchange form = PostForm(
            "main", "/common/reg.ajax.php",
            {{"email", "jane"}, {"password", Std(password_)}, {"p", "1"}, {"action", "login"}},
            answer);
        form.Headers = {{"Referer", BtMain() + "/"}, {"Accept-Language", "zh-cn"}};
        form.SetCookies = {"bt=1; path=/"};
        return form;
    }
    TReplayExchange MyPage(const std::string& body = std::string()) {
        return Get("main", "/user/my.php",
                   body.empty() ? "<a href=\"" + BtHome() + "/u/u99/j\">x</a><a href=\"" +
                                      BtHome() + "/u/u123/j\">我的日记</a>"
                                : body);
    }
    TVeyCBAPostInfoRec Entry(const QString& title = QStringLiteral("春天"),
                             const QString& tags = QString()) {
        TVeyCBAPostInfoRec post;
        post.Title = title;
        post.Content = QStringLiteral("<p>a&b</p>");
        post.Keywords = tags;
        post.DateCreated = DateTimeFromQDateTime(QDateTime(QDate(2009, 3, 4), QTime(5, 6)));
        return post;
    }
    TFields EntryFields(const std::string& title, const std::string& tags) {
        return {{"title", title}, {"date", "2009-03-04"},    {"category", "0"}, {"", ""},
                {"catName", ""},  {"content", "<p>a&b</p>"}, {"letterid", "0"}, {"tags", tags}};
    }
    TScript SignedIn() {
        TScript script;
        if (fresh_)
            script.push_back(LogIn());
        fresh_ = false;
        return script;
    }

    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_,
                       {{"main", BtMain()},
                        {"home", BtHome()},
                        {"upload", Host(VeyProviderRole::BabyTreeUpload)}}};
    TFixedEnvironment clock_;
    QString password_ = FreshPassword();
    TVeyCBACustomHostInfoRec host_ = [this] {
        TVeyCBACustomHostInfoRec host = Account(password_);
        host.BlogURL = Q(BtDiary());
        return host;
    }();
    bool fresh_ = true;
};

TEST_F(BabyTree, LogInFreshCachedRefusedOrSuspended) {
    // "Already signed in" counts; the member id is the last diary link's.
    bench_.Expect({LogIn("{\"status\":\"failed\",\"text\":\"\\u76ee\\u524d\\u5df2\\u7ecf\\u767b"
                         "\\u5f55\"}"),
                   MyPage(), MyPage()});
    for (int round = 0; round < 2; ++round) {
        const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        tree->GetUsersBlogs(host_, result);
        ASSERT_TRUE(StatusOf(*tree).Success) << Std(StatusOf(*tree).ErrorMessage);
        ASSERT_EQ(result.Blogs.size(), 1);
        EXPECT_EQ(Std(result.Text1), "u123");
        EXPECT_EQ(Std(result.Text2),
                  Host(VeyProviderRole::BabyTreeStatic) + "/img/common/favicon.ico");
        EXPECT_EQ(Std(result.Blogs[0].BlogId), "u123");
        EXPECT_EQ(Std(result.Blogs[0].BlogName), "日记");
        EXPECT_EQ(Std(result.Blogs[0].URL), BtDiary());
        EXPECT_EQ(result.Blogs[0].Tags.size(), 5);
    }
    EXPECT_EQ(bench_.Verdict(), "");

    const struct {
        const char* name;
        std::string answer;
        std::string my;
        std::string message;
    } rows[] = {
        {"the site's text", "{\"status\":\"failed\",\"text\":\"\\u5bc6\\u7801\\u9519\\u8bef\"}", "",
         "密码错误"},
        {"no text: the answer", "{\"status\":\"failed\"}", "", "{\"status\":\"failed\"}"},
        {"suspended", "{\"status\":\"success\"}", "<p>用户被暂停使用</p>", "用户被暂停使用"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        password_ = FreshPassword();
        host_.Password = password_;
        TScript script = {LogIn(row.answer)};
        if (!row.my.empty())
            script.push_back(MyPage(row.my));
        bench_.Expect(script);
        const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBAGetUsersBlogsResultRec result;
        tree->GetUsersBlogs(host_, result);
        EXPECT_EQ(StatusOf(*tree).ErrorCode, 98);
        EXPECT_EQ(Std(StatusOf(*tree).ErrorMessage), row.message);
        EXPECT_TRUE(result.Blogs.isEmpty());
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BabyTree, RecentPostsPageThroughTheDiaryThenTheDrafts) {
    bench_.Expect(
        Join(SignedIn(), {Get("home", "/u/u123/j/list/1", BtListPage({"11", "12"}, 3)),
                          Get("home", "/u/u123/j/list/2", BtListPage({"13"}, 3)),
                          Get("home", "/u/u123/j/list/3", BtListPage({"14"})),
                          Get("main", kBtUser + "&view=draft_list", BtDraftPage({"51", "52"}))}));
    const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
    TVeyCBAGetRecentPostsResultRec result;
    tree->GetRecentPosts(host_, {QStringLiteral("u123"), 5}, result);
    ASSERT_EQ(result.Posts.size(), 5);
    EXPECT_EQ(Std(result.Posts[0].PostId), "11");
    EXPECT_EQ(Std(result.Posts[0].Link), BtDiary() + "/11");
    EXPECT_EQ(result.Posts[0].PostStatus, 0);
    EXPECT_EQ(Std(result.Posts[0].Title), "");
    EXPECT_EQ(Std(result.Posts[3].PostId), "14");
    EXPECT_EQ(Std(result.Posts[4].PostId), "51");
    EXPECT_EQ(Std(result.Posts[4].Link), BtMain() + kBtUser + "&view=single_draft&draft_id=51");
    EXPECT_EQ(result.Posts[4].PostStatus, 1);
    EXPECT_EQ(bench_.Verdict(), "");

    // Enough on the first page: nothing more is read.
    bench_.Expect(Get("home", "/u/u123/j/list/1", BtListPage({"11", "12"}, 3)));
    tree->GetRecentPosts(host_, {QStringLiteral("u123"), 1}, result);
    ASSERT_EQ(result.Posts.size(), 1);
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BabyTree, AnEntryIsReadFromItsEditForm) {
    const std::string form =
        "<html><head><title>编辑</title></head><body><input name=\"title\" value=\"春天\">"
        "<input name=\"date\" value=\"2009-03-04 10:11\"><select name=\"category\">"
        "<option value=\"1\">默认</option><option value=\"7\" selected>游记</option></select>"
        "<input name=\"content\" value=\"&lt;p&gt;正文&lt;/p&gt;\">"
        "<input name=\"tags\" value=\"花， 草\"><input name=\"overall\" value=\"open\">"
        "<input name=\"overall\" value=\"close\" checked></body></html>";
    const struct {
        const char* name;
        std::string link;
        std::string target;
        uint8_t state;
        uint8_t read;
    } rows[] = {
        {"published", BtDiary() + "/11", kBtUser + "&view=update&journalid=11", 0, 2},
        {"draft", BtMain() + kBtUser + "&view=single_draft&draft_id=11",
         kBtUser + "&view=edit_draft&draft_id=11", 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(Join(SignedIn(), {Get("main", row.target, form)}));
        const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBAGetPostInfoRec request;
        request.BlogId = QStringLiteral("u123");
        request.PostId = QStringLiteral("11");
        request.Permalink = Q(row.link);
        request.PostStatus = row.state;
        TVeyCBAGetPostResultRec result;
        tree->GetPost(host_, request, result);
        EXPECT_TRUE(StatusOf(*tree).Success) << Std(StatusOf(*tree).ErrorMessage);
        EXPECT_EQ(Std(result.Post.Title), "春天");
        EXPECT_EQ(QDateTimeFromDateTime(result.Post.DateCreated),
                  QDateTime(QDate(2009, 3, 4), QTime(0, 0)));
        EXPECT_EQ(Std(result.Post.FirstCategoryId), "7");
        EXPECT_EQ(Std(result.Post.FirstCategory), "游记");
        EXPECT_EQ(Std(result.Post.Content), "<p>正文</p>");
        EXPECT_EQ(Std(result.Post.Keywords), "花,草");
        EXPECT_EQ(result.Post.PostStatus, row.read);
        EXPECT_EQ(Std(result.Post.Link), row.link);
        EXPECT_TRUE(result.Post.ExtraText.contains(QLatin1String("close")));
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BabyTree, FormDatesAndTags) {
    const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
    const QDateTime now(QDate(2026, 5, 4), QTime(9, 30));
    EXPECT_EQ(QDateTimeFromDateTime(tree->ParseFormDate(QStringLiteral(" 2009-03-04"))),
              QDateTime(QDate(2009, 3, 4), QTime(0, 0)));
    EXPECT_EQ(QDateTimeFromDateTime(tree->ParseFormDate(QStringLiteral("2009-13-04"))), now);
    EXPECT_EQ(QDateTimeFromDateTime(tree->ParseFormDate(QStringLiteral("yesterday"))), now);
    EXPECT_EQ(Std(tree->DateText(NoDateTime)), "2026-05-04");
    EXPECT_EQ(Std(TKibBabyTreeClass::TagsText(QStringLiteral("a,b"))), "a%EF%BC%8Cb");
    EXPECT_EQ(Std(TKibBabyTreeClass::TagsText(QString())), "%e9%9a%8f%e7%ac%94%e6%9d%82%e8%b0%88");
}

TEST_F(BabyTree, NewEntriesTable) {
    const std::string form = "<form><input type=\"hidden\" id=\"crumb\" value=\"cr1\"></form>";
    const std::string t25 = "一二三四五六七八九十一二三四五六七八九十一二三四五";
    const struct {
        const char* name;
        std::string title;
        QString tags;
        uint8_t state;
        std::string action, overall, tagsSent;
        TFields recommend;
        TReplayExchange answer;
        std::string id, link;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"25 characters, a channel",
         t25,
         QStringLiteral("情感家庭,花"),
         0,
         "create",
         "open",
         "情感家庭，花",
         {{"recommand", "true"}, {"target_id", "2"}},
         Get("", "", "{\"status\":\"ok\",\"jid\":\"77\"}"),
         "77",
         BtDiary() + "/77",
         0,
         ""},
        {"no channel, empty tags",
         "春天",
         QString(),
         2,
         "create",
         "close",
         "随笔杂谈",
         {{"target_id", "8"}},
         Get("", "", "{\"status\":\"ok\",\"jid\":\"78\"}"),
         "78",
         BtDiary() + "/78",
         0,
         ""},
        {"a draft by redirect",
         "春天",
         QStringLiteral("花"),
         1,
         "savedraft",
         "open",
         "花",
         {{"target_id", "8"}},
         [] {
             TReplayExchange e = Get("", "", "", 302);
             e.Location = BtMain() + kBtUser + "&view=single_draft&draft_id=55&x=1";
             return e;
         }(),
         "55",
         BtMain() + kBtUser + "&view=single_draft&draft_id=55",
         0,
         ""},
        {"refused",
         "春天",
         QString(),
         0,
         "create",
         "open",
         "随笔杂谈",
         {{"target_id", "8"}},
         Get("", "", "{\"status\":\"failed\",\"msg\":\"\\u592a\\u5feb\"}"),
         "",
         "",
         98,
         "{\"status\":\"failed\",\"msg\":\"太快\"}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange page = Get("main", kBtUser + "&view=new", form);
        page.Headers = {{"Referer", BtDiary()}};
        TFields fields = {{"uid", "u123"},        {"tab", "journal"}, {"view", "new"},
                          {"action", row.action}, {"crumb", "cr1"},   {"random", ""}};
        for (auto& f : EntryFields(row.title, row.tagsSent))
            fields.push_back(f);
        fields.push_back({"overall", row.overall});
        for (const auto& r : row.recommend)
            fields.push_back(r);
        TReplayExchange post = row.answer;
        post.Role = "main";
        post.Method = "POST";
        post.Target = "/user/showuser.php";
        post.CheckForm = true;
        post.Form = fields;
        post.Headers = {{"Referer", BtMain() + kBtUser + "&view=new"}};
        bench_.Expect(Join(SignedIn(), {page, post}));
        const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBANewPostInfoRec request;
        request.BlogId = QStringLiteral("u123");
        request.Post = Entry(Q(row.title), row.tags);
        request.PostStatus = row.state;
        TVeyCBANewPostResultRec result;
        tree->NewPost(host_, request, result);
        const TVeyExecutionStatusRec status = StatusOf(*tree);
        EXPECT_EQ(status.ErrorCode, row.code) << Std(status.ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(Std(result.Permalink), row.link);
        if (row.code) {
            EXPECT_EQ(Std(status.ErrorMessage), row.message);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }

    // 26 characters: refused before any request.
    const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
    TVeyCBANewPostInfoRec request;
    request.Post = Entry(Q(t25 + "六"));
    TVeyCBANewPostResultRec result;
    tree->NewPost(host_, request, result);
    EXPECT_EQ(StatusOf(*tree).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*tree).ErrorMessage), "标题不能超过25个字");
    EXPECT_TRUE(bench_.Requests().size() == bench_.Used());
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BabyTree, EditsOfEntriesAndDrafts) {
    const std::string form = "<input id=\"crumb\" value=\"cr2\">";
    const std::string draftLink = BtMain() + kBtUser + "&view=single_draft&draft_id=55";
    const struct {
        const char* name;
        std::string link;
        uint8_t state;
        std::string page;
        TFields head;
        bool recommend;
        TReplayExchange answer;
        std::string id, permalink;
    } rows[] = {
        {"an entry",
         BtDiary() + "/77",
         0,
         kBtUser + "&view=update&journalid=77",
         {{"uid", "u123"},
          {"tab", "journal"},
          {"view", "update"},
          {"action", "update"},
          {"crumb", ""},
          {"random", ""},
          {"journalid", "77"}},
         false,
         Get("", "", "{\"status\":\"ok\"}"),
         "77",
         BtDiary() + "/77"},
        {"a draft published",
         draftLink,
         0,
         kBtUser + "&view=edit_draft&draft_id=55",
         {{"uid", "u123"},
          {"tab", "journal"},
          {"view", "new"},
          {"action", "create"},
          {"crumb", "cr2"},
          {"random", ""},
          {"journalid", ""},
          {"draft_id", "55"}},
         true,
         [] {
             TReplayExchange e = Get("", "", "", 302);
             e.Location = BtDiary() + "/81";
             return e;
         }(),
         "81",
         BtDiary() + "/81"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TFields fields = row.head;
        for (auto& f : EntryFields("春天", "随笔杂谈"))
            fields.push_back(f);
        fields.push_back({"overall", "close"});
        if (row.recommend)
            fields.push_back({"target_id", "8"});
        TReplayExchange post = row.answer;
        post.Role = "main";
        post.Method = "POST";
        post.Target = "/user/showuser.php";
        post.CheckForm = true;
        post.Form = fields;
        post.Headers = {{"Referer", BtMain() + row.page}};
        bench_.Expect(Join(SignedIn(), {Get("main", row.page, form), post}));
        const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBAEditPostInfoRec request;
        request.BlogId = QStringLiteral("u123");
        request.PostId = row.link == draftLink ? QStringLiteral("55") : QStringLiteral("77");
        request.Post = Entry();
        request.Post.Link = Q(row.link);
        request.Post.ExtraText = QStringLiteral("1=close");
        request.PostStatus = row.state;
        TVeyCBAEditPostResultRec result;
        tree->EditPost(host_, request, result);
        EXPECT_TRUE(result.Done) << Std(StatusOf(*tree).ErrorMessage);
        EXPECT_EQ(Std(result.PostId), row.id);
        EXPECT_EQ(Std(result.Permalink), row.permalink);
        EXPECT_EQ(bench_.Verdict(), "");
    }

    // An entry cannot become a draft: refused before any request.
    const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
    TVeyCBAEditPostInfoRec request;
    request.PostId = QStringLiteral("77");
    request.Post = Entry();
    request.Post.Link = Q(BtDiary() + "/77");
    request.PostStatus = 1;
    TVeyCBAEditPostResultRec result;
    tree->EditPost(host_, request, result);
    EXPECT_FALSE(result.Done);
    EXPECT_EQ(StatusOf(*tree).ErrorCode, 104);
    EXPECT_EQ(Std(StatusOf(*tree).ErrorMessage), "宝宝树不支持编辑文章为草稿");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(BabyTree, ADeleteIsDoneOnlyWhenTheEntryLeavesTheList) {
    const struct {
        const char* name;
        std::string link, target;
        TReplayExchange list;
        uint8_t code;
    } rows[] = {
        {"an entry gone", BtDiary() + "/77", kBtUser + "&view=list&action=delete&journalid=77",
         Get("home", "/u/u123/j/list/1", BtListPage({"78"})), 0},
        {"an entry still listed", BtDiary() + "/77",
         kBtUser + "&view=list&action=delete&journalid=77",
         Get("home", "/u/u123/j/list/1", BtListPage({"77"})), 98},
        {"a draft still listed", "x&draft_id=77",
         kBtUser + "&view=draft_list&action=delete&draft_id=77",
         Get("main", kBtUser + "&view=draft_list", BtDraftPage({"77"})), 98},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench_.Expect(Join(SignedIn(), {Get("main", row.target, "ok"), row.list}));
        const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBADeletePostInfoRec request;
        request.BlogId = QStringLiteral("u123");
        request.PostId = QStringLiteral("77");
        request.ExtraText = Q(row.link);
        EXPECT_EQ(tree->DeletePost(host_, request), row.code == 0);
        EXPECT_EQ(StatusOf(*tree).ErrorCode, row.code);
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BabyTree, APictureGoesToTheSelectedAlbum) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir.filePath(QStringLiteral("p.png")), TinyPng());
    const std::string form =
        "<input id=\"session_id\" value=\"s9\"><select id=\"id_albumList\" name=\"a\">"
        "<option  value='1'>一</option><option  value='42' selected>二</option></select>";
    const struct {
        const char* name;
        int status;
        std::string location, body;
        std::string url;
        uint8_t code;
        std::string message;
    } rows[] = {
        {"redirected", 302,
         BtMain() + "/user/popalbum_new.php?photo_url=http://p/1.png&photoType=photo_url", "",
         "http://p/1.png", 0, ""},
        {"redirected without a picture", 302, BtMain() + "/user/popalbum_new.php?x=1", "", "", 98,
         BtMain() + "/user/popalbum_new.php?x=1"},
        {"answered", 200, "", "太大", "", 98, "太大"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TReplayExchange page =
            Get("main", "/user/popalbum_new.php?tab=photo&action=new_s_ph", form);
        page.Headers = {{"Referer", BtMain() + "/user/popalbum_new.php?tab=photo&view=photo_list"}};
        TReplayExchange up = PostParts("upload", "/content/post_single_myphoto_new.php",
                                       {Field("action", "do"),
                                        Field("id", ""),
                                        Field("session_id", "s9"),
                                        Field("album_id", "42"),
                                        {"upload_file", "p.png", "image/png", TinyPng(), true},
                                        Field("title", "p.png"),
                                        Field("tags", ""),
                                        Field("description", ""),
                                        Field("urlTo", BtMain() + "/user/popalbum_new.php"),
                                        Field("photoType", "photo_url"),
                                        Field("overall", "open")},
                                       row.body);
        up.Status = row.status;
        up.Location = row.location;
        up.Headers = {{"Referer", BtMain() + "/user/popalbum_new.php?tab=photo&action=new_s_ph"}};
        bench_.Expect(Join(SignedIn(), {page, up}));
        const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBANewMediaObjectInfoRec request;
        request.Media = {QStringLiteral("p.png"), QStringLiteral("image/png"), file};
        TVeyCBANewMediaObjectResultRec result;
        tree->NewMediaObject(host_, request, result);
        EXPECT_EQ(StatusOf(*tree).ErrorCode, row.code);
        EXPECT_EQ(Std(result.URL), row.url);
        if (row.code) {
            EXPECT_EQ(Std(StatusOf(*tree).ErrorMessage), row.message);
        }
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BabyTree, CategoriesAreListedAndMade) {
    const std::string admin = kBtUser + "&view=cadmin";
    const std::string listed = "<a href=\"" + BtDiary() + "/list/cid/3\">默认</a><a href=\"" +
                               BtDiary() + "/list/cid/9\">游记</a>";
    TReplayExchange list = Get("main", admin, listed);
    list.AbsentHeaders = {"Content-Type"};
    bench_.Expect(Join(SignedIn(), {list}));
    const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
    TVeyCBAGetCategoriesResultRec categories;
    tree->GetCategories(host_, {QStringLiteral("u123"), QString()}, categories);
    ASSERT_EQ(categories.Categories.size(), 2);
    EXPECT_EQ(Std(categories.Categories[1].CategoryId), "9");
    EXPECT_EQ(Std(categories.Categories[1].Name), "游记");
    EXPECT_EQ(Std(categories.Categories[1].URL), BtDiary() + "/list/cid/9");
    EXPECT_EQ(bench_.Verdict(), "");

    for (const bool made : {true, false}) {
        SCOPED_TRACE(made);
        TReplayExchange create = Get("main",
                                     admin +
                                         "&action=create&title=%E6%B8%B8+%E8%AE%B0%26"
                                         "&submit=%E7%A1%AE%E5%AE%9A",
                                     made ? "游 记&" : "失败");
        create.Headers = {{"Referer", BtMain() + admin}};
        TScript script = {create};
        if (made)
            script.push_back(
                Get("main", admin,
                    listed + "<a href=\"" + BtDiary() + "/list/cid/12\">游 记&amp;</a>"));
        bench_.Expect(script);
        const IPtr<TKibBabyTreeClass> maker = MakeInterfaced<TKibBabyTreeClass>();
        TVeyCBANewCategoryResultRec result;
        maker->NewCategory(host_, {QStringLiteral("u123"), QString(), QStringLiteral("游 记&")},
                           result);
        EXPECT_EQ(result.Status.Success, made) << Std(result.Status.ErrorMessage);
        EXPECT_EQ(Std(result.Category.CategoryId), made ? "12" : "");
        EXPECT_EQ(bench_.Verdict(), "");
    }
}

TEST_F(BabyTree, ACancelWhileAPageIsHeldEndsWith4) {
    TReplayExchange held = Get("main", kBtUser + "&view=new", "");
    held.HoldMs = 30000;
    bench_.Expect(Join(SignedIn(), {held}));
    const IPtr<TKibBabyTreeClass> tree = MakeInterfaced<TKibBabyTreeClass>();
    const size_t until = bench_.Used() + 2;
    std::thread canceller([this, &tree, until] {
        while (bench_.Used() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        tree->Cancel();
    });
    TVeyCBANewPostInfoRec request;
    request.BlogId = QStringLiteral("u123");
    request.Post = Entry();
    TVeyCBANewPostResultRec result;
    tree->NewPost(host_, request, result);
    canceller.join();
    EXPECT_EQ(StatusOf(*tree).ErrorCode, 4);
    EXPECT_TRUE(result.PostId.isEmpty());
    EXPECT_EQ(bench_.Verdict(), "");
}

}  // namespace babytree_test

// A new user's MySpace blog, replayed on 127.0.0.1: the account added in the
// wizard, an article with a picture published, edited and deleted, and one
// filed under a category of the site's own.

#include "JebDBTreeList.h"
#include "JourneyHarness.h"
#include "KibFrameBlogCategories.h"
#include "KibRichTextEditor.h"
#include "SiteJourneySupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTextEdit>

using namespace journey;

namespace {

const std::string kMsjBlog = "http://blog.myspace.cn";
const std::string kMsjPassword = "p&ss+w rd%";
const std::string kMsjEditor = "/4711/Admin/PageV3/ManagerPublication.aspx";
const std::string kMsjState =
    "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" value=\"/wE+Pw==\" />";

std::vector<std::pair<std::string, std::string>> MySpaceRoles() {
    return {{"blog", kMsjBlog},
            {"login", "http://passport.myspace.cn"},
            {"home", "http://home.myspace.cn"},
            {"photo", "http://photo.myspace.cn"},
            {"upload", "http://upload.myspace.cn"},
            {"icon", "http://static.myspace.cn"}};
}

std::vector<TReplayExchange> MySpaceAccount(const std::string& user = "jane@mail.test",
                                            const std::string& id = "4711") {
    TReplayExchange login = FormPost("login", "/Modules/CNLogin/Pages/Login.ashx", "",
                                     {{"emailAddr", user},
                                      {"registPW", kMsjPassword},
                                      {"login", ""},
                                      {"appkey", ""},
                                      {"appre", ""},
                                      {"autoSUNextTime", "on"}});
    login.Status = 302;
    login.Location = "http://home.myspace.cn/index.cfm?fuseaction=user";
    return {
        login,
        Page("home", "/index.cfm?fuseaction=user",
             "<script>var u = {\"UserId\":" + id + ",\"DisplayName\":\"简\",\"x\":1};</script>"),
        Page("blog", "/" + id + "/Admin/PageV3/CategoryMgmt.aspx",
             "<a class=\"lstseccol\" href=\"" + kMsjBlog + "/" + id +
                 "/category/12.aspx\">旅行</a>"),
        Picture("icon", "/images/Favicon.ico", TinyPng(), "image/png")};
}

std::vector<TReplayExchange> MySpacePicture() {
    return {Page("photo", "/index.cfm?fuseaction=user.uploadPhotos",
                 "<script>var xAlbum = [{\"id\":\"9001\"}];</script>"),
            FormPost("upload",
                     "/imageupload/UploadImage.aspx?entity=UserID%3D0%3BAlbumID%3D9001%"
                     "3BEntityType%3DUser%3B",
                     "<r>dfs://12/34/abc</dfs></r>")};
}

std::string MySpaceEditorPage(const std::string& title, const std::string& body) {
    return "<input name=\"ctl00$Main$Editor$txbTitle\" value=\"" + title +
           "\"><textarea name=\"ctl00$Main$Editor$PostBody\">&lt;p&gt;" + body +
           "&lt;/p&gt;</textarea><select name=\"ctl00$Main$Editor$ddlCategories\">"
           "<option value=\"0\" selected=\"selected\">无</option></select>";
}

TReplayExchange MySpaceForm(const std::string& referer, const std::string& id = "4711") {
    TReplayExchange e =
        FormPost("blog", "/" + id + "/Admin/ManagerPublicationCS.aspx?postmethod=xhr",
                 "{\"Message\":\"保存成功\",\"Url\":\"" + kMsjBlog + "/" + id + "/e/88.htm\"}");
    e.Headers = {{"Referer", kMsjBlog + referer}};
    e.ContentType = "application/json";
    return e;
}

const TReplayRequest* MySpaceFormSent(const std::vector<TReplayRequest>& sent) {
    for (const TReplayRequest& request : sent)
        if (request.Method == "POST" && request.Role == "blog")
            return &request;
    return nullptr;
}

// The names the editor's Category page lists.
QStringList MySpaceListedCategories(TfrmKibRichTextEditor& window) {
    QStringList names;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        auto* frame = dynamic_cast<TframBlogCategories*>(widget);
        QAbstractItemView* tree = frame ? frame->cxdbtlBlogCategories() : nullptr;
        if (!tree || !frame->isVisible())
            continue;
        QAbstractItemModel* model = tree->model();
        std::vector<QModelIndex> open{QModelIndex()};
        while (!open.empty()) {
            const QModelIndex parent = open.back();
            open.pop_back();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                names << index.data(Qt::DisplayRole).toString();
                open.push_back(index);
            }
        }
    }
    return names;
}

TSiteJourney MySpaceJourney() {
    TSiteJourney j;
    j.Roles = MySpaceRoles();
    j.Account = {QString::fromStdString(kMsjBlog + "/4711"), QStringLiteral("MySpace tea"),
                 QStringLiteral("jane@mail.test"), QString::fromStdString(kMsjPassword), QString()};
    j.WithPicture = true;
    j.AddAccount = [] { return MySpaceAccount(); };
    j.Publish = [](const std::string& title) {
        return Then(MySpacePicture(), {Page("blog", kMsjEditor, kMsjState), MySpaceForm(kMsjEditor),
                                       Page("blog", kMsjEditor + "?PostId=88",
                                            MySpaceEditorPage(title, kJourneyBody))});
    };
    j.Edit = [](const std::string& title) {
        return Then(MySpacePicture(),
                    {Page("blog", kMsjEditor + "?PostId=88", kMsjState),
                     MySpaceForm(kMsjEditor + "?PostId=88"),
                     Page("blog", kMsjEditor + "?PostId=88",
                          MySpaceEditorPage(title, std::string(kJourneyBody) + kJourneyEdit))});
    };
    j.Delete = [](const std::string&) {
        return std::vector<TReplayExchange>{FormPost("blog", "/e/88.htm", "<p>删除成功！</p>")};
    };
    j.CheckAccount = [](const std::vector<TReplayRequest>& sent) {
        ASSERT_GE(sent.size(), 1u);
        EXPECT_EQ(FieldOf(sent[0], "registPW"), kMsjPassword);
    };
    j.CheckPublish = [](const std::vector<TReplayRequest>& sent, const std::string& title) {
        const TReplayRequest* form = MySpaceFormSent(sent);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$txbTitle"), title);
        EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$txtPostID"), "-1");
        const std::string body = FieldOf(*form, "ctl00$Main$Editor$PostBody");
        EXPECT_NE(body.find(kJourneyBody), std::string::npos) << body;
        EXPECT_NE(body.find("http://pic.myspace.cn/12/34/o_abc.png"), std::string::npos) << body;
    };
    j.CheckEdit = [](const std::vector<TReplayRequest>& sent, const std::string&) {
        const TReplayRequest* form = MySpaceFormSent(sent);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$txtPostID"), "88");
        EXPECT_NE(FieldOf(*form, "ctl00$Main$Editor$PostBody").find(kJourneyEdit),
                  std::string::npos);
    };
    return j;
}

TEST(MySpaceJourney, AnArticleWithAPictureIsPublishedEditedAndDeleted) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    WalkSiteJourney(MySpaceJourney());
}

TEST(MySpaceJourney, AnArticleFiledUnderTheSitesOwnCategoryCarriesItsName) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TProgramSiteBench bench(MySpaceRoles());
    ClearMessages();
    SetMessageAnswers({});
    const TErrorWindows errors;
    const std::string editor = "/4712/Admin/PageV3/ManagerPublication.aspx";
    bench.Replay().Expect(MySpaceAccount("mary@mail.test", "4712"));
    const TSiteAccountAdded added = AddSiteAccount(
        {QString::fromStdString(kMsjBlog + "/4712"), QStringLiteral("MySpace diary"),
         QStringLiteral("mary@mail.test"), QString::fromStdString(kMsjPassword), QString()});
    ASSERT_GT(added.Blog, 0) << added.Why.toStdString() << "\n" << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();

    const QString title = UniqueTitle(QStringLiteral("Diary tea"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QString::fromLatin1(kJourneyBody));
    ASSERT_NE(window, nullptr);
    const QString ticked = TickCategory(*window, QStringLiteral("日记"));
    ASSERT_TRUE(ticked.isEmpty()) << ticked.toStdString();
    // The user's category and the site's three are offered.
    const QStringList listed = MySpaceListedCategories(*window);
    for (const char* name : {"旅行", "情感", "日记", "原创"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(name)))
            << name << " not in " << listed.join(u',').toStdString();
    Shot(QStringLiteral("myspace-category"), window);
    ASSERT_TRUE(Save(*window));
    const size_t from = bench.Replay().Requests().size();
    bench.Replay().Expect({Page("blog", editor, kMsjState), MySpaceForm(editor, "4712"),
                           Page("blog", editor + "?PostId=88",
                                MySpaceEditorPage(title.toStdString(), kJourneyBody))});
    ASSERT_TRUE(Share(*window, {{added.Blog}, {}, {}}));
    EXPECT_TRUE(JobDone(title)) << Jobs().toStdString() << "\n"
                                << errors.Shown().toStdString() << "\n"
                                << bench.Transcript();
    EXPECT_EQ(bench.Replay().Verdict(), "") << bench.Transcript();
    const std::vector<TReplayRequest> all = bench.Replay().Requests();
    const std::vector<TReplayRequest> sent(all.begin() + std::min(from, all.size()), all.end());
    const TReplayRequest* form = MySpaceFormSent(sent);
    ASSERT_NE(form, nullptr) << bench.Transcript();
    EXPECT_EQ(FieldOf(*form, "categoryID"), "-2");
    EXPECT_EQ(FieldOf(*form, "categoryText"), "日记");
    EXPECT_EQ(FieldOf(*form, "ctl00$Main$Editor$ddlCategories"), "-2");
    EXPECT_NE(ShowOutbox(), nullptr) << "no outbox";
    Shot(QStringLiteral("myspace-category-outbox"), MainWindow());
    window->CloseByProgram();
    EXPECT_TRUE(errors.Shown().isEmpty()) << errors.Shown().toStdString();
}

}  // namespace

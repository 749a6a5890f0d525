/*
 * Drives the web diary sign-in pages against a copy of the test database and reads the saved rows
 * back over a separate connection. The fake tasks return at once; the fixture plays the service by
 * calling the completion callbacks itself, user info first and the blog list second, and then
 * pumps events so that queued work is done before the checks. Message boxes go to a hook that
 * collects their texts, so an empty list stands for a save without complaints. The last test needs
 * no database and checks how an account record is turned into parallel lists.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLoadDBWebDiary.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Does nothing for a request beyond returning a fixed text; results arrive only when the fixture
// calls the inherited OnGet...Complete members.
class TQuietTasks : public IKibWebDiaryTasks {
public:
    QString GetUserInfo(const QString&, const QString&) override { return QStringLiteral("1"); }
    QString SignUpWebDiary(const QString&, const QString&, const QString&,
                           const QString&) override {
        return QStringLiteral("2");
    }
    QString SignInWebDiary(const QString&, const QString&, const QString&) override {
        return QStringLiteral("3");
    }
    uint8_t GetHostCapabilities(int32_t) override { return 1; }
    QString CreateWebDiary(const QString&, const QString&, bool) override { return {}; }
};

class TQuietHost : public IKibWebDiaryHost {
public:
    // The one host call that leaves a trace here; it stays 0 until the pages set a result.
    int ModalResult = 0;
    void ActivatePage(QWidget*) override {}
    void ShowProgress(const QString&) override {}
    void SetWindowEnabled(bool) override {}
    void HideEntryButtons() override {}
    void SetButtons(bool, bool, bool, int, int) override {}
    void SetCaption(const QString&) override {}
    bool RecentListEmpty() const override { return false; }
    bool CameThroughCreate() const override { return false; }
    void SetModalResult(int result) override { ModalResult = result; }
    void RunPostOpenCallback() override {}
    void SignIn(bool) override {}
};

const QString kPassword = QStringLiteral("Open-Sesame-77");

class WebDiarySaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        EnsureWidgetTestApp();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        auto database = std::make_unique<TdmTavrickDB>();
        // A failed login ends SetUp here. Googletest then skips the test body but still runs
        // TearDown, so the clean-up must also work with no database set.
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        // The hook captures this fixture, so TearDown has to remove it; a message shown later
        // would write into a destroyed list.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown_ << request.Text;
            return TKibMessageAnswer{};
        });
    }
    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    // Signs in on the pages and lets the service answer with two blogs.
    void SignInAndSave(TKibWebDiaryPages& pages, const QString& password = kPassword) {
        pages.cxteSNSUserName->setText(QStringLiteral("annex"));
        pages.cxteSNSPassword->setText(password);
        ASSERT_TRUE(pages.Next());
        TKibWebDiaryUserInfoCompleteRec info;
        info.Result = 0;
        info.Identification1 = QStringLiteral("Ann");
        info.Identification2 = QStringLiteral("key-42");
        info.Address = QStringLiteral("http://127.0.0.1/annex");
        info.HasBlog = true;
        // Runs on the test's own thread, and before the blog list, since the account's identity
        // has to be known before its blogs.
        tasks_.OnGetUserInfoComplete(info);
        TKibWebDiaryBlogListCompleteRec blogs;
        blogs.Success = true;
        for (const char* id : {"b1", "b2"}) {
            TKibWebDiaryServiceBlog blog;
            blog.BlogId = QString::fromLatin1(id);
            blog.Name = QStringLiteral("Diary ") + blog.BlogId;
            blog.Kind = 1;
            blog.Categories = {{QStringLiteral("c1"), QStringLiteral("Trips")}};
            blog.Tags = {QStringLiteral("sea")};
            blogs.Blogs << blog;
        }
        tasks_.OnGetBlogListComplete(blogs);
        // A handled event may post another, so one round might return before the save is finished.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Opens its own connection and transaction on each call, so it sees what the store has
    // committed and not work still pending there. It returns the first column of the first row;
    // without a row the QVariant is invalid, which reads as 0 or as an empty string.
    QVariant Stored(const QString& sql) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        TFbQuery q(connection);
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    // Holds the database copy and is removed with the fixture, after TearDown has let go of the
    // data module that has the copy open.
    QTemporaryDir dir_;
    QString path_;
    TQuietHost host_;
    TQuietTasks tasks_;
    QStringList shown_;
};

TEST_F(WebDiarySaveTest, SavedAccountHasItsBlogsAndNoClearPassword) {
    TKibWebDiaryPages pages(host_, tasks_, MakeWebDiaryStore());
    pages.ShowWebDiarySignInPage(1, false);
    SignInAndSave(pages);
    ASSERT_TRUE(shown_.isEmpty()) << shown_.join(u'|').toStdString();

    EXPECT_EQ(Stored(QStringLiteral("select count(*) from JEB_VKD_BLOG_ACCOUNT")).toInt(), 1);
    // The first account must get id 1: the blog query below relies on it, and so does the update
    // test, which passes 1 as the account's id.
    EXPECT_EQ(Stored(QStringLiteral("select CVKDBA_ID from JEB_VKD_BLOG_ACCOUNT")).toInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("select CVKDBA_CVKDBH_ID from JEB_VKD_BLOG_ACCOUNT")).toInt(),
              kWebDiaryHostId);
    EXPECT_EQ(
        Stored(QStringLiteral("select count(*) from JEB_VKD_BLOG_LIST where CVKDBL_CVKDBA_ID = 1"))
            .toInt(),
        2);
    const QString stored =
        Stored(QStringLiteral("select CVKDBA_PASSWORD from JEB_VKD_BLOG_ACCOUNT")).toString();
    // Checked first because an empty value contains no password either and would let the next
    // check pass for nothing.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(kPassword));
    const QString user =
        Stored(QStringLiteral("select CVKDBA_USER_NAME from JEB_VKD_BLOG_ACCOUNT")).toString();
    EXPECT_FALSE(user.contains(QStringLiteral("annex")));
    // The ids from the store reached the pages' record.
    ASSERT_EQ(pages.Account().Blogs.size(), 2);
    EXPECT_GT(pages.Account().Blogs[0].Id, 0);
    EXPECT_NE(pages.Account().Blogs[0].Id, pages.Account().Blogs[1].Id);
}

TEST_F(WebDiarySaveTest, UpdatingThePasswordKeepsOneAccountAndItsBlogs) {
    {
        // The inner scope ends the first pages object before the second is built, so two of them
        // never share the host and the tasks' callbacks.
        TKibWebDiaryPages pages(host_, tasks_, MakeWebDiaryStore());
        pages.ShowWebDiarySignInPage(1, false);
        SignInAndSave(pages);
    }
    const QString before =
        Stored(QStringLiteral("select CVKDBA_PASSWORD from JEB_VKD_BLOG_ACCOUNT")).toString();
    TKibWebDiaryPages pages(host_, tasks_, MakeWebDiaryStore());
    TKibWebDiaryAccountRec account;
    // Names the row saved just above, so the save has to update it instead of inserting a second
    // account.
    account.Id = 1;
    account.UserName = QStringLiteral("annex");
    account.Password = QStringLiteral("old");
    pages.PrepareAccountDialog(account);
    SignInAndSave(pages, QStringLiteral("Changed-Pass-88"));
    ASSERT_TRUE(shown_.isEmpty()) << shown_.join(u'|').toStdString();
    EXPECT_EQ(host_.ModalResult, 1);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from JEB_VKD_BLOG_ACCOUNT")).toInt(), 1);
    // Blogs b1 and b2 arrive a second time; the count stays 2 and does not grow to 4.
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from JEB_VKD_BLOG_LIST")).toInt(), 2);
    const QString after =
        Stored(QStringLiteral("select CVKDBA_PASSWORD from JEB_VKD_BLOG_ACCOUNT")).toString();
    EXPECT_NE(after, before);
    EXPECT_FALSE(after.contains(QStringLiteral("Changed-Pass-88")));
}

// Entry i of each list belongs to blog i of the account. The second blog is blank and still needs
// its entry everywhere, or the data of later blogs would slip to a neighbour.
TEST(WebDiaryCompleteInfo, KeepsOneEntryPerBlogInEachList) {
    TKibWebDiaryAccountRec account;
    account.Picture = "P";
    account.Thumbnail = "T";
    TKibWebDiaryBlogRec blog;
    blog.BlogId = QStringLiteral("b1");
    blog.Kind = 3;
    blog.Text1 = QStringLiteral("http://127.0.0.1/b1");
    blog.Categories = {{QStringLiteral("c1"), QStringLiteral("Trips")},
                       {QStringLiteral("c2"), QStringLiteral("Food")}};
    blog.Labels = {QStringLiteral("x"), QStringLiteral("y")};
    blog.Tags = {{QStringLiteral("sea"), 15}};
    account.Blogs = {blog, TKibWebDiaryBlogRec{}};
    const TVeyBlogAccountCompleteInfoRec info = WebDiaryCompleteInfo(account);
    ASSERT_EQ(info.Blogs.size(), 2);
    EXPECT_EQ(info.Blogs[0].ServerBlogListId, QStringLiteral("b1"));
    EXPECT_EQ(info.Blogs[0].WebDiaryKind, 3);
    EXPECT_EQ(info.Blogs[0].HomePage, blog.Text1);
    ASSERT_EQ(info.Categories.size(), 2);
    ASSERT_EQ(info.Categories[0].Categories.size(), 2);
    EXPECT_EQ(info.Categories[0].Categories[1].CategoryId, QStringLiteral("c2"));
    EXPECT_EQ(info.Categories[0].Categories[1].Name, QStringLiteral("Food"));
    EXPECT_TRUE(info.Categories[1].Categories.isEmpty());
    ASSERT_EQ(info.Labels.size(), 2);
    ASSERT_EQ(info.Labels[0].Labels.size(), 2);
    EXPECT_EQ(info.Labels[0].Labels[1].Name, QStringLiteral("y"));
    ASSERT_EQ(info.Tags.size(), 2);
    ASSERT_EQ(info.Tags[0].Tags.size(), 1);
    EXPECT_EQ(info.Tags[0].Tags[0].Name, QStringLiteral("sea"));
    EXPECT_EQ(info.Tags[0].Tags[0].Type, 15);
    EXPECT_EQ(info.PageTemplates.size(), 2);
    // Picture and Thumbnail hold different letters, so swapping the two images would show.
    EXPECT_EQ(info.Account.AccountIcon, QByteArray("P"));
    EXPECT_EQ(info.Account.AlertImage, QByteArray("T"));
}

}  // namespace

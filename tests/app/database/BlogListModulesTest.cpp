#include "DataSet.h"
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataBloggingDB.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "LannixBlogAccountIntf.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// A signed-in store with two blog hosts, one account of three blogs and the
// program-wide modules over it.
class BlogListModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        ExecuteOnOwnAttachment(
            path_, QStringLiteral("insert into JEB_VKD_BLOG_HOST (CVKDBH_ID, CVKDBH_NAME, "
                                  "CVKDBH_HOST_NAME, CVKDBH_END_POINT, CVKDBH_HOST_TYPE, "
                                  "CVKDBH_CVKDBE_ID, CVKDBH_HOST_GUID) values (7001, 'Press', "
                                  "'127.0.0.1', '/xmlrpc.php', 2, 1, "
                                  "'0123456789ABCDEF0123456789ABCDEF')"));
        ExecuteOnOwnAttachment(
            path_, QStringLiteral("insert into JEB_VKD_BLOG_HOST (CVKDBH_ID, CVKDBH_NAME, "
                                  "CVKDBH_HOST_NAME, CVKDBH_END_POINT, CVKDBH_HOST_TYPE, "
                                  "CVKDBH_CVKDBE_ID, CVKDBH_HOST_GUID) values (7002, 'Local', "
                                  "'127.0.0.1', '/api', 1, 1, "
                                  "'FEDCBA9876543210FEDCBA9876543210')"));
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
        SetdmMyArticle(std::make_unique<TdmMyArticle>());
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown_ << request.Text;
            return TKibMessageAnswer{answer_, false};
        });
        accountId_ = SaveAccount(QStringLiteral("My Press"), QStringLiteral("s3cret-Pass"));
    }

    void TearDown() override {
        SetKibMessageAnswerHook(nullptr);
        SetdmMyArticle(nullptr);
        SetdmBloggingDB(nullptr);
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    int32_t SaveAccount(const QString& name, const QString& password,
                        const QString& token = QStringLiteral("tok-123")) {
        IPtr<ILannixBlogAccount> accounts;
        LannixRoot()->GetBlogAccount(accounts.put());
        TVeyBlogAccountCompleteInfoRec info;
        info.Account.Name = name;
        info.Account.UserName = QStringLiteral("writer");
        info.Account.Password = password;
        info.Account.Token = token;
        info.Account.TokenSecret = token;
        info.Account.HostId = 7001;
        info.Account.CapabilityFlags = kBlogCapNewMedia | kBlogCapPage;
        for (const char* blog : {"Zeta", "Alpha", "Mid"}) {
            TVeyBlogListInfoRec rec;
            rec.Name = QString::fromLatin1(blog);
            rec.ServerBlogListId = QStringLiteral("srv-") + rec.Name;
            rec.HomePage = QStringLiteral("http://127.0.0.1/") + rec.Name;
            info.Blogs << rec;
        }
        info.Blogs[1].Storage.Misc.Id = 55;
        info.Blogs[1].Storage.Misc.AlbumType = 9;
        TJovExecResultRec result;
        accounts->SaveAccountWithBlogs(true, info, result);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        blogIds_.clear();
        for (const TVeyBlogListInfoRec& blog : info.Blogs)
            blogIds_ << blog.Id;
        return info.Account.Id;
    }

    QVariant Stored(const QString& sql) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        TFbQuery q(connection);
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    static QList<int32_t> Ids(TClientDataSet& ds) {
        QList<int32_t> ids;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldValue(QStringLiteral("Id")).toInt();
        return ids;
    }

    QTemporaryDir dir_;
    QString path_;
    int32_t accountId_ = 0;
    QList<int32_t> blogIds_;  // Zeta, Alpha, Mid
    QStringList shown_;
    int answer_ = IDYES;
};

TEST_F(BlogListModulesTest, TreeHoldsFixedNodesInSortOrderThenAccounts) {
    // Without accounts: the eleven fixed nodes by sort index.
    ASSERT_TRUE(LannixRoot());
    TVeyBlogListDataController* view = dmMyArticle()->CreateBlogListController();
    int changes = 0;
    view->OnBlogListChanged = [&](int32_t id) {
        EXPECT_EQ(id, 0);
        ++changes;
    };
    dmMyArticle()->Reload();
    EXPECT_EQ(changes, 1);
    QList<int32_t> ids = Ids(view->View());
    const QList<int32_t> fixed = {-1, -2, -10, -11, -9, -3, -4, -5, -6, -7, -8};
    ASSERT_GE(ids.size(), fixed.size() + 4);
    EXPECT_EQ(ids.mid(0, fixed.size()), fixed);
    // The account, then its blogs by name with their "Pages" nodes.
    EXPECT_EQ(ids[fixed.size()], accountId_);
    view->ShowChildren(accountId_);
    EXPECT_EQ(Ids(view->View()), (QList<int32_t>{blogIds_[1], blogIds_[2], blogIds_[0]}));
    view->ShowChildren(blogIds_[1]);
    ASSERT_EQ(view->View().RecordCount(), 1);
    EXPECT_EQ(view->View().FieldValue(QStringLiteral("BlogListType")).toInt(), BlogListType::Pages);
    EXPECT_GT(view->View().FieldValue(QStringLiteral("Id")).toInt(), 10000000);
}

TEST_F(BlogListModulesTest, ViewFiltersAndLookupsById) {
    dmMyArticle()->Reload();
    TVeyBlogListDataController* view = dmMyArticle()->CreateBlogListController();
    TVeyBlogListDataController* other = dmMyArticle()->CreateBlogListController();
    struct Case {
        const char* name;
        int kind;
        int rows;
    };
    const std::vector<Case> cases = {
        {"unfiltered", 0, 11 + 1 + 3 + 3},
        {"accounts", 6, 4},
        {"blogs", 7, 3},
        {"pages support", 11, 4},
        {"accounts with children", 8, 1 + 3},
    };
    for (const Case& c : cases) {
        view->ApplyViewFilter(c.kind);
        EXPECT_EQ(view->View().RecordCount(), c.rows) << c.name;
    }
    // Another view keeps its own filter and position.
    EXPECT_EQ(other->View().RecordCount(), 18);
    ASSERT_TRUE(other->FocusNode(blogIds_[0]));
    view->ApplyViewFilter(7);
    view->First();
    EXPECT_EQ(other->GetFocusedId(), blogIds_[0]);

    QString name;
    other->GetNodeNameById(blogIds_[2], name);
    EXPECT_EQ(name, QStringLiteral("Mid"));
    EXPECT_EQ(other->GetFocusedId(), blogIds_[0]);
    EXPECT_EQ(other->GetAccountIdOfNode(blogIds_[2]), accountId_);
    EXPECT_EQ(other->GetAccountIdOfNode(-3), 0);
    TVeySelectedAlbumRec storage;
    other->GetUploadStorage(blogIds_[1], storage);
    EXPECT_EQ(storage.Id, 55);
    EXPECT_EQ(storage.AlbumType, 9);
    other->GetUploadStorage(4242, storage);
    EXPECT_EQ(storage.Id, 0);
    TJovBlogAccountInfoRec account;
    ASSERT_TRUE(other->GetAccountInfo(accountId_, account));
    EXPECT_EQ(account.Password, QStringLiteral("s3cret-Pass"));
    EXPECT_EQ(account.Token, QStringLiteral("tok-123"));
    EXPECT_EQ(account.HostId, 7001);
    EXPECT_EQ(dmMyArticle()->GetAccountHostId(blogIds_[0]), 7001);
    EXPECT_EQ(dmMyArticle()->GetBlogIconIndex(4242), -1);

    const int before = dmMyArticle()->ControllerCount();
    dmMyArticle()->RemoveBlogListController(other);
    EXPECT_EQ(dmMyArticle()->ControllerCount(), before - 1);
    dmMyArticle()->RemoveBlogListController(other);
    EXPECT_EQ(dmMyArticle()->ControllerCount(), before - 1);
}

TEST_F(BlogListModulesTest, ScheduleTimesFollowTheViewOrder) {
    dmMyArticle()->Reload();
    TVeyBlogListDataController* view = dmMyArticle()->CreateBlogListController();
    view->ApplyViewFilter(7);
    const TDateTime ten = EncodeDateTime(2024, 5, 1, 10, 0);
    const auto times = [&] {
        QList<int> minutes;
        for (view->View().First(); !view->View().Eof(); view->View().Next())
            minutes << qRound((view->GetFocusedScheduleTime() - ten) * 1440);
        return minutes;
    };
    view->First();
    view->ApplyScheduleTime(2, 15, ten);
    EXPECT_EQ(times(), (QList<int>{0, 15, 30}));
    view->ApplyScheduleTime(2, 0, ten);
    EXPECT_EQ(times(), (QList<int>{0, 0, 0}));

    // Mode 1: blogs that have a time keep it unless focused.
    ASSERT_TRUE(view->FocusNode(blogIds_[2]));
    view->ApplyScheduleTime(1, 5, ten + 1.0);
    EXPECT_EQ(view->GetFocusedId(), blogIds_[2]);
    EXPECT_EQ(times(), (QList<int>{0, 1440, 0}));
    view->ClearFocusedScheduleTime();
    EXPECT_EQ(view->View().FieldValue(QStringLiteral("DisplayScheduleInfo")).toString(),
              QStringLiteral("Publish Now"));
}

TEST_F(BlogListModulesTest, CommentCountsMoveFromUnreadToRead) {
    dmMyArticle()->Reload();
    const int32_t blog = blogIds_[0];
    TdmMyArticle& m = *dmMyArticle();
    m.AddCommentStatistic(blog, 0, 2, 0, 1, 0, 4);
    m.AddNewComments(blog, 3, 0, 1);
    EXPECT_EQ(m.GetCommentCount(blog, 2), 5);
    EXPECT_EQ(m.GetCommentCount(blog, 1), 5);
    EXPECT_EQ(m.GetCommentCount(blog, 9), 0);
    m.UpdateCommentTotals(blog, 1, 1, 6);
    // A total below the read count drops the unread count to 0.
    EXPECT_EQ(m.GetCommentCount(blog, 2), 1);
    EXPECT_EQ(m.GetCommentCount(blog, 1), 6);
    m.MarkCommentsRead(blog, 0);
    EXPECT_EQ(m.GetCommentCount(blog, 1), 6);
    EXPECT_EQ(m.GetCommentCount(4242, 1), 0);
}

TEST_F(BlogListModulesTest, RemovingAnAccountRemovesItsBlogsAndTellsTheObservers) {
    dmMyArticle()->Reload();
    dmBloggingDB()->Initialize();
    EXPECT_EQ(dmBloggingDB()->BlogList().RecordCount(), 3);
    TVeyBlogObserver observer;
    QList<int32_t> told;
    observer.OnAccountRemoved = [&](int32_t id) { told << id; };
    dmBloggingDB()->AddObserver(&observer);
    dmBloggingDB()->AddObserver(&observer);
    TVeyBlogListDataController* view = dmMyArticle()->CreateBlogListController();

    answer_ = IDNO;
    EXPECT_EQ(view->RemoveAccount(accountId_), 0);
    EXPECT_TRUE(view->FocusNode(accountId_));

    EXPECT_EQ(view->RemoveAccount(1), 0);
    ASSERT_FALSE(shown_.isEmpty());
    EXPECT_TRUE(shown_.last().contains(QStringLiteral("My Mirrowen")));

    answer_ = IDYES;
    EXPECT_EQ(view->RemoveAccount(accountId_), 1);
    EXPECT_EQ(told, QList<int32_t>{accountId_});
    EXPECT_FALSE(view->FocusNode(accountId_));
    for (int32_t blog : blogIds_)
        EXPECT_FALSE(view->FocusNode(blog));
    EXPECT_EQ(view->View().RecordCount(), 11);
    EXPECT_EQ(dmBloggingDB()->BlogList().RecordCount(), 0);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from JEB_VKD_BLOG_LIST")).toInt(), 0);

    // An account the store no longer has is reported, not counted as removed.
    dmMyArticle()->Master().AddOrUpdateNode([&] {
        TVeyAccountBlogListTreeRec node;
        node.Id = accountId_;
        node.Name = QStringLiteral("Ghost");
        node.BlogListType = BlogListType::Account;
        return node;
    }());
    EXPECT_EQ(view->RemoveAccount(accountId_), 0);
    EXPECT_FALSE(view->LastError().isEmpty());
    EXPECT_TRUE(view->FocusNode(accountId_));
    dmBloggingDB()->RemoveObserver(&observer);
}

TEST_F(BlogListModulesTest, SecretsAreStoredEnciphered) {
    const QString sql = QStringLiteral(
        "select CVKDBA_PASSWORD || '|' || CVKDBA_TOKEN || '|' || CVKDBA_USER_NAME from "
        "JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = %1");
    const QString stored = Stored(sql.arg(accountId_)).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret-Pass")));
    EXPECT_FALSE(stored.contains(QStringLiteral("tok-123")));
    EXPECT_FALSE(stored.contains(QStringLiteral("writer")));

    // The basic-info update keeps them enciphered too.
    dmMyArticle()->Reload();
    TVeyBlogListDataController* view = dmMyArticle()->CreateBlogListController();
    QString renamed;
    view->OnAccountRenamed = [&](int32_t, const QString& name) { renamed = name; };
    view->UpdateBlogAccountBasicInfo(accountId_, QStringLiteral("Renamed"),
                                     QStringLiteral("writer2"), QStringLiteral("n3w-Pass"),
                                     QString(), QString());
    EXPECT_EQ(renamed, QStringLiteral("Renamed"));
    const QString updated = Stored(sql.arg(accountId_)).toString();
    EXPECT_FALSE(updated.contains(QStringLiteral("n3w-Pass")));
    dmMyArticle()->Reload();
    TJovBlogAccountInfoRec account;
    ASSERT_TRUE(view->GetAccountInfo(accountId_, account));
    EXPECT_EQ(account.Password, QStringLiteral("n3w-Pass"));
    EXPECT_EQ(account.Token, QStringLiteral("tok-123"));
    EXPECT_THROW(view->UpdateBlogAccountBasicInfo(4242, QStringLiteral("x"), QString(), QString(),
                                                  QString(), QString()),
                 Exception);
}

TEST_F(BlogListModulesTest, LongSecretsAreReadBackWhole) {
    const QString token = QString(512, QLatin1Char('t'));
    const QString password = QString(200, QLatin1Char('p'));
    const int32_t id = SaveAccount(QStringLiteral("Long Keys"), password, token);
    dmMyArticle()->Reload();
    TVeyBlogListDataController* view = dmMyArticle()->CreateBlogListController();
    TJovBlogAccountInfoRec account;
    ASSERT_TRUE(view->GetAccountInfo(id, account));
    EXPECT_EQ(account.Token, token);
    EXPECT_EQ(account.TokenSecret, token);
    EXPECT_EQ(account.Password, password);
}

TEST_F(BlogListModulesTest, HostsAndBlogRowsOfTheBloggingModule) {
    TdmBloggingDB& b = *dmBloggingDB();
    b.Initialize();
    TClientDataSet& hosts = b.BlogHost();
    ASSERT_TRUE(hosts.Locate(QStringLiteral("CVKDBH_ID"), 7001));
    EXPECT_EQ(hosts.FieldValue(QStringLiteral("TotalAccount")).toInt(), 1);
    EXPECT_TRUE(hosts.FieldValue(QStringLiteral("Registered")).toBool());
    ASSERT_TRUE(hosts.Locate(QStringLiteral("CVKDBH_ID"), 7002));
    EXPECT_EQ(hosts.FieldValue(QStringLiteral("TotalAccount")).toInt(), 0);
    EXPECT_FALSE(hosts.FieldValue(QStringLiteral("Registered")).toBool());
    EXPECT_EQ(b.BlogHostFiltered().RecordCount(), 1);

    // An insert of a blog that exists ends as an update; the photo storage
    // is the blog's default album.
    TClientDataSet& blogs = b.BlogList();
    ASSERT_TRUE(blogs.Locate(QStringLiteral("CVKDBL_ID"), blogIds_[0]));
    blogs.Edit();
    blogs.SetFieldValue(QStringLiteral("CVKDBL_NAME"), QStringLiteral("Zeta's \"new\" name"));
    blogs.SetFieldValue(QStringLiteral("CVKDBL_PHOTO_STORAGE_ID"), 77);
    blogs.SetFieldValue(QStringLiteral("CVKDBL_PHOTO_STORAGE_TYPE"), 5);
    blogs.Post();
    b.SaveBlogListRow(blogs, true, blogIds_[0]);
    EXPECT_EQ(Stored(QStringLiteral("select CVKDBL_NAME || '/' || CVKDBL_PHOTO_STORAGE_ID from "
                                    "JEB_VKD_BLOG_LIST where CVKDBL_ID = %1")
                         .arg(blogIds_[0]))
                  .toString(),
              QStringLiteral("Zeta's \"new\" name/77"));
    // Any other failure passes on.
    blogs.Edit();
    blogs.SetFieldValue(QStringLiteral("CVKDBL_CVKDBA_ID"), 4242);
    blogs.Post();
    EXPECT_THROW(b.SaveBlogListRow(blogs, false, blogIds_[0]), EFbError);
}

}  // namespace

#include "DataSet.h"
#include "DatabaseTestStore.h"
#include "KibComposition.h"
#include "KibDataBlogListCategory.h"
#include "KibDataBloggingDB.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogListIntf.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// A signed-in store with one account of one blog, and the blog-list,
// blogging and blog-category modules wired as after a sign-in.
class BlogCategoryReloadTest : public ::testing::Test {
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
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
        SetdmMyArticle(std::make_unique<TdmMyArticle>());
        SetdmBlogListCategory(std::make_unique<TdmBlogListCategory>());
        SetdmImageUploadMethod(std::make_unique<TdmImageUploadMethod>());

        IPtr<ILannixBlogAccount> accounts;
        LannixRoot()->GetBlogAccount(accounts.put());
        account_.Account.Name = QStringLiteral("My Press");
        account_.Account.UserName = QStringLiteral("writer");
        account_.Account.HostId = 7001;
        TVeyBlogListInfoRec blog;
        blog.Name = QStringLiteral("Notes");
        blog.ServerBlogListId = QStringLiteral("srv-1");
        account_.Blogs << blog;
        TJovExecResultRec result;
        accounts->SaveAccountWithBlogs(true, account_, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();

        InitializeDataModules();
    }

    void TearDown() override {
        SetdmImageUploadMethod(nullptr);
        SetdmBlogListCategory(nullptr);
        SetdmMyArticle(nullptr);
        SetdmBloggingDB(nullptr);
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    // Stores a category of the blog as a blog-list read does.
    void StoreCategory(const QString& serverId, const QString& name) {
        IPtr<ILannixBlogList> blogs;
        LannixRoot()->GetBlogList(blogs.put());
        TVeySaveBlogListCategoryRec record;
        record.BlogId = account_.Blogs[0].Id;
        TJovBlogCategoryRec category;
        category.CategoryId = serverId;
        category.Name = name;
        record.Categories << category;
        TJovExecResultRec result;
        blogs->SaveCategories(record, 0, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    }

    // The category names the tree shows.
    [[nodiscard]] static QStringList Shown() {
        TClientDataSet& data = dmBlogListCategory()->cdsBlogListCategory();
        QStringList names;
        for (int row = 0; row < data.RecordCount(); ++row)
            if (data.ValueAt(row, data.FieldIndex(QStringLiteral("CategoryType"))).toInt() == 8)
                names << data.ValueAt(row, data.FieldIndex(QStringLiteral("CategoryName")))
                             .toString();
        names.sort();
        return names;
    }

    QTemporaryDir dir_;
    QString path_;
    TVeyBlogAccountCompleteInfoRec account_;
};

TEST_F(BlogCategoryReloadTest, AnAddedAccountRebuildsTheTreeOnlyWhenItBringsCategories) {
    ASSERT_TRUE(Shown().isEmpty());
    // In order: a category stored as the blog list is read, what the added
    // account brings, and the categories the tree shows after it is added.
    struct Case {
        const char* stored;
        QStringList categories;
        QStringList labels;
        QStringList shown;
    };
    const Case cases[] = {
        {"News", {}, {}, {}},
        {nullptr, {QStringLiteral("News")}, {}, {QStringLiteral("News")}},
        {"Work", {}, {QStringLiteral("Work")}, {QStringLiteral("News"), QStringLiteral("Work")}},
        {"Life", {}, {}, {QStringLiteral("News"), QStringLiteral("Work")}},
    };
    int turn = 0;
    for (const Case& c : cases) {
        if (c.stored)
            StoreCategory(QString::number(++turn), QString::fromLatin1(c.stored));
        TVeyBlogAccountCompleteInfoRec added = account_;
        TVeySaveBlogListCategoryRec categories;
        for (const QString& name : c.categories)
            categories.Categories.append({QString(), name});
        TVeySaveBlogListLabelRec labels;
        for (const QString& name : c.labels)
            labels.Labels.append({name});
        added.Categories = {categories};
        added.Labels = {labels};
        dmMyArticle()->Master().AddAccountWithBlogs(added);
        EXPECT_EQ(Shown(), c.shown) << "case " << (&c - cases);
    }
}

TEST_F(BlogCategoryReloadTest, ABlogListReloadAndAnAccountChangeRebuildTheTree) {
    // The storage views are rebuilt with the tree.
    int storageChanges = 0;
    dmImageUploadMethod()->CreateDataController()->OnChange = [&] { ++storageChanges; };
    StoreCategory(QStringLiteral("1"), QStringLiteral("News"));
    dmBloggingDB()->RefreshBlogData();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("News")});
    EXPECT_EQ(storageChanges, 1);
    EXPECT_TRUE(
        dmBloggingDB()->BlogList().Locate(QStringLiteral("CVKDBL_ID"), account_.Blogs[0].Id));

    StoreCategory(QStringLiteral("2"), QStringLiteral("Work"));
    dmBloggingDB()->RefreshAfterAccountChange(account_.Account.Id);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("News"), QStringLiteral("Work")}));
    EXPECT_EQ(storageChanges, 2);

    // Without the category module the hooks do nothing.
    SetdmBlogListCategory(nullptr);
    EXPECT_NO_THROW(dmBloggingDB()->RefreshBlogData());
    TVeyBlogAccountCompleteInfoRec added = account_;
    added.Categories = {{0, {{QString(), QStringLiteral("News")}}}};
    EXPECT_NO_THROW(dmMyArticle()->Master().AddAccountWithBlogs(added));
}

}  // namespace

/*
 * Checks that the categories read from a blog list end up in a real store file, once per server
 * id. The fixture copies a test store, adds a blog with plain SQL and signs in; saves then go
 * through the task database object, while the check reads back through the store's own blog list.
 * Refused saves have to be reported in the result record and not raised.
 */
#include "../../../support/TestCoreApp.h"
#include "FbDatabase.h"
#include "LannixBlogListIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "TaskStoreSupport.h"
#include "VeyDBTaskInfo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

constexpr int32_t kBlog = 20;

// A signed-in store with one blog and no categories yet.
class DBTaskCategoriesTest : public ::testing::Test {
protected:
    // The blog is committed and the connection closed before the sign-in, so the signed-in store
    // finds it. A failed sign-in ends SetUp fatally, and the test body is then skipped.
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        InsertNotesBlog(connection, kBlog);
        connection.Transaction().Commit();
        connection.Close();

        ASSERT_NO_FATAL_FAILURE(SignInTaskInfo(path_, root_, db_));
    }

    // The stored categories of the blog as "server id=name", in store order.
    QStringList Stored() {
        IPtr<ILannixBlogList> blogs;
        root_->GetBlogList(blogs.put());
        TVeyBlogListCategoryTreeListArray rows;
        TJovExecResultRec result;
        blogs->GetCategoryTree(rows, result);
        EXPECT_EQ(result.Result, 0);
        QStringList names;
        for (const TVeyBlogListCategoryTreeListRec& row : rows)
            if (row.CategoryType == 8 && row.DBBlogListId == kBlog)
                names << row.ServerCategoryId + QLatin1Char('=') + row.CategoryName;
        // Sorted by text, so the comparisons do not depend on the order in which the store returns
        // its rows.
        names.sort();
        return names;
    }

    QTemporaryDir dir_;
    QString path_;
    IPtr<TLannix> root_;
    IPtr<TVeyDBTaskInfo> db_;
};

TEST_F(DBTaskCategoriesTest, ABlogListsCategoriesReachTheStoreOnceEach) {
    TVeyCategorySaveResultRec result;
    db_->SaveBlogListCategories(
        kBlog,
        {{QStringLiteral("7"), QStringLiteral("News"), {}, 0},
         {QStringLiteral("8"), QStringLiteral("Life"), QStringLiteral("7"), 1}},
        result, 0);
    EXPECT_EQ(result.Failed, 0);
    EXPECT_TRUE(result.Errors.isEmpty());
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("7=News"), QStringLiteral("8=Life")}));

    // The next read of the same blog list renames by server id and adds the new one.
    db_->SaveBlogListCategories(kBlog,
                                {{QStringLiteral("7"), QStringLiteral("World news"), {}, 0},
                                 {QStringLiteral("9"), QStringLiteral("Work"), {}, 0}},
                                result, 0);
    EXPECT_EQ(result.Failed, 0);
    // 7 got its new name instead of a second row, and 8 is still there although the second read
    // did not list it: a save never removes categories that are absent.
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("7=World news"), QStringLiteral("8=Life"),
                                     QStringLiteral("9=Work")}));
}

TEST_F(DBTaskCategoriesTest, ARefusedSaveIsReportedWithTheStoresText) {
    TVeyCategorySaveResultRec result;
    db_->SaveBlogListCategories(999, {{QStringLiteral("7"), QStringLiteral("News"), {}, 0}}, result,
                                0);
    EXPECT_EQ(result.Failed, 1) << "no such blog";
    ASSERT_EQ(result.Errors.size(), 1);
    EXPECT_FALSE(result.Errors.first().isEmpty());
    EXPECT_TRUE(Stored().isEmpty());

    // Without a store: reported, not raised.
    TVeyDBTaskInfo detached{IPtr<ILannix>()};
    detached.SaveBlogListCategories(kBlog, {{QStringLiteral("7"), QStringLiteral("News"), {}, 0}},
                                    result, 0);
    EXPECT_EQ(result.Failed, 1);
    EXPECT_EQ(result.Errors, QStringList{QStringLiteral("No store is open.")});
}

}  // namespace

#include "BlogSideStore.h"
#include "KibDataImportPostWizard.h"

#include <gtest/gtest.h>

namespace {

QString Field(TClientDataSet& data, int row, const char* name) {
    return data.ValueAt(row, data.FieldIndex(QString::fromLatin1(name))).toString();
}

struct CountsCase {
    const char* Name;
    int32_t Found, Imported, Failed, Skipped;
    QStringList Shown;  // blog, success, fail, skip
};

TEST(ImportPostWizardData, CountsAsShown) {
    const CountsCase cases[] = {
        {"counted", 12, 9, 1, 2, {"12", "9", "1", "2"}},
        {"nothing found", 0, 0, 0, 0, {"0", "0", "0", "0"}},
        {"kind not supported", -1, -1, -1, -1, {"Not Supported", "-", "-", "-"}},
        {"found but not applicable", 3, -1, 0, -5, {"3", "-", "0", "-"}},
    };
    for (const CountsCase& c : cases) {
        TdmImportPostWizard module;
        module.AddImportResult(7, c.Found, TdmImportPostWizard::kPages, c.Skipped, c.Failed,
                               c.Imported);
        TClientDataSet& results = module.cdsImportResult;
        ASSERT_EQ(results.RecordCount(), 1) << c.Name;
        EXPECT_EQ(
            QStringList(
                {Field(results, 0, "DisplayTotalBlog"), Field(results, 0, "DisplayTotalSuccess"),
                 Field(results, 0, "DisplayTotalFail"), Field(results, 0, "DisplayTotalSkip")}),
            c.Shown)
            << c.Name;
    }
}

TEST(ImportPostWizardData, ASecondReportOfABlogAndKindReplacesTheFirst) {
    TdmImportPostWizard module;
    module.AddImportResult(7, 5, TdmImportPostWizard::kPosts, 1, 1, 3);
    module.AddImportResult(7, 2, TdmImportPostWizard::kComments, 0, 0, 2);
    module.AddImportResult(8, 4, TdmImportPostWizard::kPosts, 0, 0, 4);
    module.AddImportResult(7, 6, TdmImportPostWizard::kPosts, 0, 2, 4);
    TClientDataSet& results = module.cdsImportResult;
    ASSERT_EQ(results.RecordCount(), 3);
    ASSERT_TRUE(results.Locate(QStringLiteral("BlogListLocalID;PostType"), QVariantList{7, 0}));
    EXPECT_EQ(results.FieldValue(QStringLiteral("TotalBlogFound")).toInt(), 6);
    EXPECT_EQ(results.FieldValue(QStringLiteral("TotalSuccessDownload")).toInt(), 4);
    EXPECT_EQ(results.FieldValue(QStringLiteral("TotalFailDownload")).toInt(), 2);
    EXPECT_EQ(results.FieldValue(QStringLiteral("TotalSkip")).toInt(), 0);
    EXPECT_FALSE(results.ControlsDisabled());
    module.AddFailedPost(0, QStringLiteral("1"), QStringLiteral("x"), 1, 7, 0, QStringLiteral("t"));
    module.ClearResults();
    EXPECT_TRUE(results.IsEmpty());
    EXPECT_TRUE(module.cdsFailedPost.IsEmpty());
}

struct ReasonCase {
    const char* Name;
    uint8_t Kind;
    uint8_t Reason;
    QString Message;
};

TEST(ImportPostWizardData, ReasonsCarryTheirOwnTexts) {
    const QString given = QStringLiteral("HTTP 500 from 127.0.0.1");
    const ReasonCase cases[] = {
        {"6 post", 0, 6,
         "This post is skipped because the synchronization ID has already existed in the "
         "database."},
        {"6 page", 1, 6,
         "This page is skipped because the synchronization ID has already existed in the "
         "database."},
        {"6 comment", 2, 6, ""},
        {"7 post", 0, 7, "This post is skipped because it has already existed in the database."},
        {"7 page", 1, 7, "This page is skipped because it has already existed in the database."},
        {"7 comment", 2, 7, ""},
        {"8", 2, 8, "The post for this comment does not exist."},
        {"8 on a post", 0, 8, "The post for this comment does not exist."},
        {"9", 2, 9, "This comment is skipped because it has already existed in the database."},
        {"9 on a page", 1, 9,
         "This comment is skipped because it has already existed in the database."},
        {"other", 0, 3, given},
        {"other comment", 2, 0, given},
    };
    TdmImportPostWizard module;
    for (const ReasonCase& c : cases)
        module.AddFailedPost(c.Kind, QStringLiteral("id"), given, c.Reason, 7, 46000.5,
                             QStringLiteral("title"));
    TClientDataSet& failed = module.cdsFailedPost;
    ASSERT_EQ(failed.RecordCount(), int(std::size(cases)));
    for (int row = 0; row < failed.RecordCount(); ++row) {
        EXPECT_EQ(Field(failed, row, "ErrorMessage"), cases[row].Message) << cases[row].Name;
        EXPECT_EQ(Field(failed, row, "ReasonFail").toInt(), cases[row].Reason);
    }
}

TEST(ImportPostWizardData, LongIdsAndTitlesAreKeptWhole) {
    TdmImportPostWizard module;
    const QString id = QStringLiteral("tag:127.0.0.1,2026:blog-4711.post-81234567890123");
    const QString title = QStringLiteral("A title of well over twenty characters");
    module.AddFailedPost(0, id, QString(), 3, 7, 46000.25, title);
    TClientDataSet& failed = module.cdsFailedPost;
    EXPECT_EQ(Field(failed, 0, "ServerPostId"), id);
    EXPECT_EQ(Field(failed, 0, "PostTitle"), title);
    EXPECT_DOUBLE_EQ(
        failed.ValueAt(0, failed.FieldIndex(QStringLiteral("PostDateTime"))).toDouble(), 46000.25);
}

class ImportPostWizardStore : public BlogSideStore {};

TEST_F(ImportPostWizardStore, BlogNamesComeFromTheStoresBlogList) {
    Execute(
        QStringLiteral("update JEB_VKD_BLOG_LIST set CVKDBL_URL = 'http://127.0.0.1/first' "
                       "where CVKDBL_ID = 11"));
    TdmImportPostWizard module;
    TClientDataSet& blogs = module.cdsImportPostBlogList;
    ASSERT_EQ(blogs.RecordCount(), 3);
    EXPECT_EQ(ColumnOf(blogs, QStringLiteral("CVKDBL_CVKDBA_ID")), QStringList({"1", "1", "2"}));
    EXPECT_EQ(ColumnOf(blogs, QStringLiteral("SELECTFORIMPORT")), QStringList({"Y", "Y", "Y"}));
    ASSERT_TRUE(blogs.Locate(QStringLiteral("CVKDBL_ID"), 11));
    EXPECT_EQ(blogs.FieldValue(QStringLiteral("BlogURLInString")).toString(),
              QStringLiteral("http://127.0.0.1/first"));

    module.AddImportResult(12, 1, 0, 0, 0, 1);
    module.AddImportResult(999, 1, 0, 0, 0, 1);
    module.AddFailedPost(0, QStringLiteral("p"), QString(), 6, 21, 0, QString());
    EXPECT_EQ(ColumnOf(module.cdsImportResult, QStringLiteral("BlogListName")),
              QStringList({"Second", ""}));
    EXPECT_EQ(ColumnOf(module.cdsFailedPost, QStringLiteral("BlogListName")), QStringList{"Other"});
}

}  // namespace

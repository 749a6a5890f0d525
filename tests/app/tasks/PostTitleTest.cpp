/*
 * Fills a copy of the test database with one article posted to one blog and checks that
 * ReadPostTitle gets from the post's id on the blog to the article's title. The lookup runs on a
 * second thread first, then on the test's own thread for ids that match nothing.
 */
#include "DatabaseTestStore.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskBlogList.h"
#include "TestProgramState.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <thread>

namespace {

// Comment alerts name the post through the store, read on a library thread.
TEST(PostTitleTest, APostsTitleComesFromItsArticle) {
    EnsureWidgetTestApp();
    ResetProgramState();
    TDatabaseTestStore::LoadLibraries();
    QTemporaryDir dir;
    const QString path = TDatabaseTestStore::CopyTo(dir.path());
    // The ids link the rows: article 907 lies in group 901, blog 920 belongs to account 903, and
    // post row 930 joins 920 and 907 under the id "p-1".
    ExecuteOnOwnAttachment(path, QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, "
                                                "CVKDAG_NAME, CVKDAG_TYPE) values (901, 'g', 0)"));
    ExecuteOnOwnAttachment(path, QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, "
                                                "CVKDBA_NAME, CVKDBA_CVKDBH_ID) values (903, "
                                                "'acc', 4)"));
    ExecuteOnOwnAttachment(path, QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, "
                                                "CVKDBL_NAME, CVKDBL_URL, CVKDBL_LIST_ID, "
                                                "CVKDBL_CVKDBA_ID) values (920, 'Notes', "
                                                "'http://127.0.0.1/notes', 'srv-9', 903)"));
    ExecuteOnOwnAttachment(path, QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, "
                                                "CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE, "
                                                "CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                                                "CVKDAR_CVKDAG_ID) values (907, current_date, "
                                                "'Spring walk', 0, 'G907', 901)"));
    ExecuteOnOwnAttachment(
        path, QStringLiteral("insert into JEB_VKD_POST_PROPERTY (CVKDPP_ID, "
                             "CVKDPP_CVKDBL_ID, CVKDPP_CVKDAR_ID, "
                             "CVKDPP_POST_ID, CVKDPP_GUID) values (930, 920, 907, 'p-1', 'P930')"));
    // The store is opened after the rows were written through separate attachments.
    SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
    ASSERT_EQ(dmTavrickDB()->Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
              0);
    QString title;
    std::thread library([&] { title = ReadPostTitle(QStringLiteral("p-1")); });
    // title is written by the other thread without a lock, so it may be read after the join and
    // not before.
    library.join();
    EXPECT_EQ(title, QStringLiteral("Spring walk"));
    // An unknown id and an empty one both give an empty title instead of an error.
    EXPECT_TRUE(ReadPostTitle(QStringLiteral("p-2")).isEmpty());
    EXPECT_TRUE(ReadPostTitle(QString()).isEmpty());
    // The store is closed before the libraries are freed.
    SetdmTavrickDB(nullptr);
    ResetProgramState();
    FreeServiceLibraries();
}

}  // namespace

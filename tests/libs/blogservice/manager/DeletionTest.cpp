/*
 * Runs post deletion and comment download through the blog manager against a temporary copy of a
 * test store, with scripted mappers standing in for the blog hosts. The fixture fills the store
 * over a direct connection, logs on through the loaded library and hands the same token to the
 * manager and to its own store object, so both work on one database. Tests publish posts, start a
 * task, pump the event loop and wait for reports, which callbacks append to vectors under one
 * mutex. A task counts as finished when its reports are in and the main queue shows five free
 * slots again.
 */
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "FbDatabase.h"
#include "KibLibraryGetters.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "ScriptedMapper.h"
#include "VeyBlogManager.h"
#include "VeyBlogManagerQueue.h"
#include "VeyDBTaskInfo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

namespace {

// Stored as the host of account 3, and expected back as BlogType in the deletion reports of blog
// 30.
constexpr int32_t kOneAtATime = 3003;
constexpr int32_t kOtherHost = 4;

// A store with a blog of the one-at-a-time type (blog 30) and one of an
// ordinary host (blog 40), articles 1-4 published on them; the manager
// attached as the program attaches it.
class DeletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        QStringList rows = {
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (1, 'g', 0)"),
        };
        // QString::arg fills every occurrence of the lowest-numbered marker, so for the first
        // tuple both %1 become 3, giving the name acc3, and %2 becomes 3003. In the blog row %1 is
        // then 30 and %2 the owning account 3.
        for (const auto& [account, host, blog] :
             {std::tuple{3, kOneAtATime, 30}, std::tuple{4, kOtherHost, 40}}) {
            rows << QStringLiteral(
                        "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                        "CVKDBA_CVKDBH_ID) values (%1, 'acc%1', %2)")
                        .arg(account)
                        .arg(host)
                 << QStringLiteral(
                        "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, "
                        "CVKDBL_URL, CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID) values (%1, "
                        "'b', 'http://127.0.0.1/b', 'srv', %2)")
                        .arg(blog)
                        .arg(account);
        }
        // Rows run in list order, so group 1 exists before the articles that refer to it. The ids
        // also make the GUIDs G1 to G4.
        for (int id = 1; id <= 4; ++id)
            rows << QStringLiteral(
                        "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                        "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                        "CVKDAR_CVKDAG_ID) values (%1, current_date, 'a', 0, 'G%1', 1)")
                        .arg(id);
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        for (const QString& row : rows)
            connection.ExecuteImmediate(row);
        // Without the commit the rows would stay invisible to the sessions opened below, which use
        // connections of their own.
        connection.Transaction().Commit();
        connection.Close();

        // A fatal assertion here ends SetUp and skips the test body, but TearDown still runs, so
        // it has to cope with members that were never set.
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Lannix.dll")), 0u);
        GetDBTask(loaded_);
        ASSERT_TRUE(loaded_);
        TJovDBAuthenticateToken token;
        ASSERT_EQ(loaded_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                                 kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        manager_ = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        manager_->SetDatabaseSession(token);
        IPtr<ILannix> root;
        store_ = MakeInterfaced<TVeyDBTaskInfo>();
        ASSERT_TRUE(store_->AttachToken(token));
        // The callbacks may run on another thread than the test body, so each takes the mutex
        // before touching its vector.
        manager_->SetOnDeletePostComplete([this](const TVeyTaskDeletePostCompleteRec& record) {
            std::lock_guard guard(lock_);
            deleted_.push_back(record);
        });
        manager_->SetOnArticlePostsDeleted([this](uint8_t all, int32_t article) {
            std::lock_guard guard(lock_);
            articles_.emplace_back(all, article);
        });
        manager_->SetOnIndividualGetCommentComplete(
            [this](const TVeyIndividualGetCommetCompleteRec& record) {
                std::lock_guard guard(lock_);
                perPost_.push_back(record);
            });
        manager_->SetOnGetCommentComplete([this](const TVeyGetCommentCompleteRec& record) {
            std::lock_guard guard(lock_);
            totals_.push_back(record);
        });
    }
    // The interface references go before the libraries are freed; releasing loaded_ afterwards
    // could call into code that is no longer mapped.
    void TearDown() override {
        manager_ = nullptr;
        store_ = nullptr;
        loaded_ = nullptr;
        FreeServiceLibraries();
    }
    // Publishes the article on the blog under the key.
    void Publish(int32_t article, int32_t blog, const QString& key) {
        // Two steps make a published post: the record is first put into the publishing state, then
        // completed with its key, an address ending in that key and a fixed time. Mapper scripts
        // are set by the same key, which is how a test singles out one post.
        store_->UpdatePostRecord(article, blog, kPostStatusPublishing);
        store_->SaveNewPostResult({article, blog, key, QStringLiteral("http://x/") + key,
                                   EncodeDateTime(2026, 3, 4, 5, 6), 0});
    }
    // Takes the mutex itself, and std::mutex is not recursive, so a test must not call this while
    // holding lock_.
    size_t Deleted() {
        std::lock_guard guard(lock_);
        return deleted_.size();
    }

    TScriptedMapperScope mappers;
    // Holds the copied store, and removes it on destruction, which comes after TearDown has
    // dropped the sessions.
    QTemporaryDir dir_;
    QString path_;
    IPtr<ILannix> loaded_;
    IPtr<TVeyDBTaskInfo> store_;
    IPtr<TVeyBlogManager> manager_;
    std::mutex lock_;
    std::vector<TVeyTaskDeletePostCompleteRec> deleted_;
    // First is 1 when all posts of the article were deleted and 0 otherwise; second is the article
    // id.
    std::vector<std::pair<uint8_t, int32_t>> articles_;
    std::vector<TVeyIndividualGetCommetCompleteRec> perPost_;
    std::vector<TVeyGetCommentCompleteRec> totals_;

    size_t Totals() {
        std::lock_guard guard(lock_);
        return totals_.size();
    }
    // One comment download: what each post and the total reported.
    void DownloadComments(int32_t article, bool cancelFirst, size_t posts) {
        TVeyGetCommentRec request;
        request.ArticleID = article;
        const int32_t id = manager_->GetComment(request);
        if (cancelFirst) {
            // The cancel goes out before this thread next pumps its event loop, so the task is
            // stopped early, yet it still has to report in full.
            EXPECT_TRUE(manager_->CancelTask(id, false));
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitUntil([&] { return Totals() == 1; }));
        EXPECT_TRUE(WaitUntil([&] { return manager_->MainQueue().GetFreeSlots() == 5; }));
        // The wait above returns at the first total and would miss a second one. This pause gives
        // a duplicate time to arrive before the exact count is checked.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard guard(lock_);
        ASSERT_EQ(totals_.size(), 1u);
        EXPECT_EQ(totals_[0].Header.TaskID, id);
        EXPECT_EQ(totals_[0].ArticleID, article);
        EXPECT_EQ(perPost_.size(), posts);
        // A cancelled download must leave code 4 in each post's report, any other 128. With no
        // posts the loop checks nothing, and the size check before it carries the case.
        for (const TVeyIndividualGetCommetCompleteRec& record : perPost_)
            EXPECT_EQ(record.Header.Status.ErrorCode, cancelFirst ? 4 : 128);
    }
};

TEST_F(DeletionTest, PostsOfTheOneAtATimeTypeAreDeletedInTurnAndTheLastGivesTheSlotBack) {
    TMapperScript slow;
    // The delay keeps each call running long enough for overlapping deletions to show up in
    // maxRunning.
    slow.LatencyMs = 30;
    TMapperStage::Instance().Set(QString(), slow);
    for (int article = 1; article <= 3; ++article)
        Publish(article, 30, QStringLiteral("k%1").arg(article));
    TVeyDeletePostTaskArray tasks;
    const int32_t id = manager_->DeleteArticlePosts({1, 2, 3}, tasks);
    ASSERT_GT(id, 0);
    // One task id covers the whole request, while the array receives an entry per post.
    ASSERT_EQ(tasks.size(), 3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil([&] { return Deleted() == 3; }));
    EXPECT_EQ(TMapperStage::Instance().maxRunning, 1) << "one at a time";
    EXPECT_EQ(TMapperStage::Instance().calls, 3);
    EXPECT_TRUE(WaitUntil([&] { return manager_->MainQueue().GetFreeSlots() == 5; }));
    EXPECT_EQ(manager_->Dispatcher()->WaitingDeletions(), 0);
    // Article reports can trail the post reports, so they are awaited separately. The lambda locks
    // for itself, which is why the test takes its own guard only afterwards.
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock_);
        return articles_.size() == 3;
    }));
    std::lock_guard guard(lock_);
    for (const TVeyTaskDeletePostCompleteRec& record : deleted_) {
        EXPECT_EQ(record.Deleted, 1);
        EXPECT_EQ(record.BlogType, kOneAtATime);
    }
    EXPECT_EQ(articles_.size(), 3u);
}

// A provider that answers the call but says it removed nothing leaves the
// post standing.
TEST_F(DeletionTest, APostTheProviderDidNotRemoveIsNotMarkedDeleted) {
    TMapperScript refused;
    refused.Done = false;
    TMapperStage::Instance().Set(QStringLiteral("kept-1"), refused);
    Publish(1, 40, QStringLiteral("kept-1"));
    TVeyDeletePostTaskArray tasks;
    ASSERT_GT(manager_->DeleteArticlePosts({1}, tasks), 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil([&] { return Deleted() == 1; }));
    // The article's report comes after its last post's.
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock_);
        return !articles_.empty();
    }));
    std::lock_guard guard(lock_);
    // Success speaks for the call and Deleted for the post, so a successful call with Deleted 0 is
    // a valid pair.
    EXPECT_TRUE(deleted_[0].Header.Status.Success);
    EXPECT_EQ(deleted_[0].Deleted, 0);
    ASSERT_EQ(articles_.size(), 1u);
    EXPECT_EQ(articles_.begin()->first, 0) << "the article's posts are not all gone";
}

TEST_F(DeletionTest, EachArticleIsReportedOnceAfterItsLastPostAndFailedWhenOnePostFailed) {
    TMapperScript failing;
    // Only b-1 is scripted to fail; b-2 belongs to the same article and goes through, which makes
    // article 2 a mixed case.
    failing.Status = {false, 7, QStringLiteral("EJebHTTPError"), QStringLiteral("500")};
    TMapperStage::Instance().Set(QStringLiteral("b-1"), failing);
    Publish(1, 30, QStringLiteral("a-1"));
    Publish(1, 40, QStringLiteral("a-2"));
    Publish(2, 30, QStringLiteral("b-1"));
    Publish(2, 40, QStringLiteral("b-2"));
    TVeyDeletePostTaskArray tasks;
    ASSERT_GT(manager_->DeleteArticlePosts({1, 2}, tasks), 0);
    QCoreApplication::processEvents();
    // Four reports for four posts: the failed deletion reports as well.
    ASSERT_TRUE(WaitUntil([&] { return Deleted() == 4; }));
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock_);
        return articles_.size() == 2;
    }));
    EXPECT_TRUE(WaitUntil([&] { return manager_->MainQueue().GetFreeSlots() == 5; }));
    std::lock_guard guard(lock_);
    // Articles may finish in either order, so the flags are compared by article id instead of by
    // position.
    std::map<int32_t, uint8_t> byArticle;
    for (const auto& [all, article] : articles_)
        byArticle[article] = all;
    // Article 1 lost both posts and gets 1; for article 2 the failure of b-1 outweighs the success
    // of b-2 and gives 0.
    EXPECT_EQ(byArticle, (std::map<int32_t, uint8_t>{{1, 1}, {2, 0}}));
}

TEST_F(DeletionTest, CancelledDeletionsStillReportEveryPostAndTheirArticles) {
    TMapperScript hang;
    hang.HangUntilCancel = true;
    TMapperStage::Instance().Set(QString(), hang);
    Publish(1, 30, QStringLiteral("c-1"));
    Publish(2, 30, QStringLiteral("c-2"));
    Publish(3, 40, QStringLiteral("c-3"));
    TVeyDeletePostTaskArray tasks;
    const int32_t id = manager_->DeleteArticlePosts({1, 2, 3}, tasks);
    QCoreApplication::processEvents();
    // Two of the three can run: one of c-1 and c-2, which share blog 30, and c-3 on blog 40. The
    // remaining post of blog 30 is the single waiting deletion checked next.
    ASSERT_TRUE(WaitUntil([] { return TMapperStage::Instance().running == 2; }));
    EXPECT_EQ(manager_->Dispatcher()->WaitingDeletions(), 1);
    EXPECT_TRUE(manager_->CancelTask(id, false));
    // The third report belongs to the post that was still waiting when the cancel came, so
    // cancelling has to drain the waiting list too.
    ASSERT_TRUE(WaitUntil([&] { return Deleted() == 3; }));
    EXPECT_TRUE(WaitUntil([&] { return manager_->MainQueue().GetFreeSlots() == 5; }));
    EXPECT_EQ(manager_->Dispatcher()->WaitingDeletions(), 0);
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock_);
        return articles_.size() == 3;
    }));
    std::lock_guard guard(lock_);
    for (const TVeyTaskDeletePostCompleteRec& record : deleted_)
        EXPECT_EQ(record.Header.Status.ErrorCode, 4);
    EXPECT_EQ(articles_.size(), 3u);
    for (const auto& [all, article] : articles_)
        EXPECT_EQ(all, 0) << article;
}

TEST_F(DeletionTest, CommentDownloadsEndOnceAlsoWithoutPostsAndWhenCancelled) {
    // SetUp creates article 4 but nothing publishes it, so the download has no posts and must
    // still end with one successful total.
    DownloadComments(4, false, 0);
    {
        std::lock_guard guard(lock_);
        EXPECT_TRUE(totals_[0].Header.Status.Success);
        EXPECT_EQ(totals_[0].NewComments, 0);
        // The helper counts from zero, so the total is cleared before the next download. The block
        // ends the guard first, since the helper locks the same mutex.
        totals_.clear();
    }
    Publish(1, 30, QStringLiteral("m-1"));
    Publish(1, 40, QStringLiteral("m-2"));
    DownloadComments(1, false, 2);
    {
        std::lock_guard guard(lock_);
        totals_.clear();
        perPost_.clear();
    }
    // Same article and posts as before, now cancelled: both posts must still report, followed by a
    // single total.
    DownloadComments(1, true, 2);
}

}  // namespace

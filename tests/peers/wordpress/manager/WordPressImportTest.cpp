// An import through the blog manager: the peer's recent posts become
// articles of a real store, and a second import finds them stored.
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "FbDatabase.h"
#include "KibLibraryLoader.h"
#include "LannixArticleIntf.h"
#include "LannixTestStore.h"
#include "PublishStore.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogManager.h"
#include "VeyBlogTask.h"
#include "VeyDBTaskInfo.h"
#include "WordPressPeer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace {

class TImportMapper final : public TVeyBlogApiMapper {
public:
    TImportMapper() { Converter().SetHTTPCallerFactory(&NewPeerHTTPCaller); }

    void SetHost(TVeyHostRec host) override {
        host.HostKind = 2001;
        const std::pair<int, int32_t> rules[] = {
            {VeyOp::GetRecentPosts, VeyApi::MetaWeblogGetRecentPosts},
            {VeyOp::GetPost, VeyApi::MetaWeblogGetPost},
            {VeyOp::GetBlogListCategories, VeyApi::WPGetCategories},
            {VeyOp::GetPostCategories, VeyApi::MTGetPostCategories},
        };
        for (const auto& [operation, code] : rules)
            host.SetRule(operation, code);
        TVeyBlogApiMapper::SetHost(host);
    }
};

class WordPressImport : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        TLannixTestStore::LoadSystemService();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Lannix.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
        store_ =
            MakePublishStore(dir_.path(), peer_.Value("WP_URL") + peer_.Value("WP_XMLRPC_PATH"),
                             peer_.Value("WP_USER"), peer_.Value("WP_PASSWORD"), 0);
        ASSERT_GT(store_.BlogID, 0);
        {
            // The program's stores carry the group that imported articles join.
            TFbConnection connection;
            connection.Open(store_.Path);
            connection.Transaction().Start();
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                               "CVKDAG_TYPE) values (-2, 'Unclassified', 0)"));
            connection.Transaction().Commit();
            connection.Close();
        }
        TVeyBlogTask::SetMapperFactory(
            [] { return IPtr<IVeyBlogApiMapper>(MakeInterfaced<TImportMapper>()); });
        manager_ = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        manager_->SetDatabaseSession(store_.Token);
        manager_->SetOnImportPostComplete(
            [this](const TVeyBlogImportPostCompleteRec& record, uint8_t&) {
                std::lock_guard guard(lock_);
                steps_.append(record);
            });
        manager_->SetOnImportPostBatchComplete(
            [this](const TVeyBlogImportPostCompleteArray& records) {
                std::lock_guard guard(lock_);
                batches_.append(records);
            });
    }

    void TearDown() override {
        if (manager_) {
            manager_->SetOnImportPostComplete({});
            manager_->SetOnImportPostBatchComplete({});
        }
        manager_ = nullptr;
        TVeyBlogTask::SetMapperFactory({});
    }

    // Imports the blog's five latest posts and waits for the batch.
    TVeyBlogImportPostCompleteArray Import() {
        {
            std::lock_guard guard(lock_);
            batches_.clear();
            steps_.clear();
        }
        TVeyImportPostRec request;
        request.PostLimit = 5;
        TVeyMigrateBlogListRec blog;
        blog.BlogID = store_.BlogID;
        request.Blogs = {blog};
        EXPECT_GT(manager_->ImportPost(request), 0);
        EXPECT_TRUE(ProcessEventsUntil([this] {
            std::lock_guard guard(lock_);
            return !batches_.isEmpty();
        })) << "no batch completion";
        std::lock_guard guard(lock_);
        EXPECT_EQ(steps_.size(), 1);
        return batches_.value(0);
    }

    QTemporaryDir dir_;
    TWordPressPeer peer_;
    TPublishStore store_;
    IPtr<TVeyBlogManager> manager_;
    std::mutex lock_;
    QList<TVeyBlogImportPostCompleteRec> steps_;
    QList<TVeyBlogImportPostCompleteArray> batches_;
};

TEST_F(WordPressImport, RecentPostsBecomeArticlesOnce) {
    const QString title = QStringLiteral("Through the manager ") +
                          QString::number(QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("INSERT INTO wp_posts (post_author, post_date, post_date_gmt, "
                       "post_content, post_title, post_excerpt, post_status, post_name, to_ping, "
                       "pinged, post_modified, post_modified_gmt, post_content_filtered, "
                       "post_type) VALUES (1, NOW(), UTC_TIMESTAMP(), '<p>Via</p>', '%1', '', "
                       "'publish', 'via-%2', '', '', NOW(), UTC_TIMESTAMP(), '', 'post')")
            .arg(title, QString::number(QDateTime::currentMSecsSinceEpoch()))));
    const QString key = QString::fromUtf8(
        peer_.Query(QStringLiteral("SELECT CAST(ID AS CHAR) FROM wp_posts WHERE post_title = '%1'")
                        .arg(title)));
    const int expected = std::min(
        5, QString::fromUtf8(
               peer_.Query(QStringLiteral("SELECT CAST(COUNT(*) AS CHAR) FROM wp_posts WHERE "
                                          "post_type = 'post' AND post_status = 'publish'")))
               .toInt());

    const TVeyBlogImportPostCompleteArray first = Import();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].Header.Status.Success)
        << first[0].Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(first[0].BlogID, store_.BlogID);
    EXPECT_EQ(first[0].Total, expected);
    EXPECT_EQ(first[0].New, expected);
    EXPECT_EQ(first[0].Failed, 0);
    for (const TVeyFailedImportRec& item : first[0].FailedItems)
        ADD_FAILURE() << item.Text1.toStdString() << ": " << item.Text3.toStdString();

    auto db = MakeInterfaced<TVeyDBTaskInfo>(store_.Root);
    TVeyImportPostInfoRec stored;
    ASSERT_TRUE(db->FindImportedPost(store_.BlogID, key, stored));
    IPtr<ILannixArticle> articles;
    store_.Root->GetArticle(articles.put());
    TJovArticleInfoRec article;
    TJovExecResultRec loaded;
    articles->LoadArticle(stored.ArticleId, article, loaded);
    EXPECT_EQ(article.Title, title);

    const TVeyBlogImportPostCompleteArray second = Import();
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].New, 0);
    EXPECT_EQ(second[0].Existing, expected);
    for (const TVeyFailedImportRec& item : second[0].FailedItems)
        EXPECT_EQ(item.Reason, 6) << item.Text1.toStdString();
}

}  // namespace

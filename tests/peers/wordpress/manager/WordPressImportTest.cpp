// Work through the blog manager on a blog of a real store: the peer's recent
// posts become articles, and a second import finds them stored; the blog's
// template is cut around a draft post that goes again.
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "FbDatabase.h"
#include "KibLibraryLoader.h"
#include "LannixArticleIntf.h"
#include "LannixCustomHostIntf.h"
#include "LannixTestStore.h"
#include "PublishStore.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManager.h"
#include "VeyBlogTask.h"
#include "VeyBlogTaskOps.h"
#include "VeyDBTaskInfo.h"
#include "VeyTypeUIRule.h"
#include "WordPressPeer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

namespace {

// Gives any host it is handed a fixed kind and a fixed set of calls, so the cases do not depend on
// what rules the stored account brings along. The constructor sends its HTTP calls through the
// peer's caller.
class TImportMapper final : public TVeyBlogApiMapper {
public:
    TImportMapper() { Converter().SetHTTPCallerFactory(&NewPeerHTTPCaller); }

    // The host comes by value, so the changes stay in this copy. The base class sees it last,
    // after kind and rules are in place; operations not named in the table keep the rule they came
    // with.
    void SetHost(TVeyHostRec host) override {
        host.HostKind = 2001;
        const std::pair<int, int32_t> rules[] = {
            {VeyOp::GetRecentPosts, VeyApi::MetaWeblogGetRecentPosts},
            {VeyOp::GetPost, VeyApi::MetaWeblogGetPost},
            {VeyOp::GetBlogListCategories, VeyApi::WPGetCategories},
            {VeyOp::GetPostCategories, VeyApi::MTGetPostCategories},
            {VeyOp::GetComments, VeyApi::WPGetComments},
            {VeyOp::NewPost, VeyApi::MetaWeblogNewPost},
            {VeyOp::EditPost, VeyApi::MetaWeblogEditPost},
            {VeyOp::DeletePost, VeyApi::BloggerDeletePost},
        };
        for (const auto& [operation, code] : rules)
            host.SetRule(operation, code);
        TVeyBlogApiMapper::SetHost(host);
    }
};

// Drives the manager singleton against a store made for the case and a live peer. SetUp goes from
// libraries to store to manager, since the manager is given the store's session. Import() resets
// the collected records, starts a request and waits for its batch. As the manager outlives the
// fixture, TearDown has to take back the handlers that point into it.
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
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Gistrel.dll")), 0u);
        // The store gets an account with the peer's address and login, so the manager can later
        // find all of this by the blog's id alone.
        store_ =
            MakePublishStore(dir_.path(), peer_.Value("WP_URL") + peer_.Value("WP_XMLRPC_PATH"),
                             peer_.Value("WP_USER"), peer_.Value("WP_PASSWORD"), 0);
        ASSERT_GT(store_.BlogID, 0);
        {
            // The program's stores carry the group that imported articles join.
            TFbConnection connection;
            // The connection is closed again before the manager gets its session on the same
            // store.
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
        // The one manager of the process, not a new one: handlers and session set here stay with
        // it after the case.
        manager_ = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        manager_->SetDatabaseSession(store_.Token);
        // WordPress keeps comments; the peer's rules are not loaded here.
        TVeyBlogCapabilities capabilities;
        capabilities.SupportsComments = [](int32_t) { return true; };
        manager_->BlogInfo().SetCapabilities(capabilities);
        // Called once per finished stage, so an import with comments adds two records to steps_,
        // while the batch handler below hears once at the end of the request.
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
        // SetUp may have stopped at an ASSERT before the manager was fetched, and TearDown runs
        // even then.
        if (manager_) {
            manager_->SetOnImportPostComplete({});
            manager_->SetOnImportPostBatchComplete({});
        }
        // Let go here and not in the destructor, before the store it works on is taken down.
        manager_ = nullptr;
        TVeyBlogTask::SetMapperFactory({});
    }

    // Imports the blog's five latest posts (and its comments) and waits for
    // the batch.
    TVeyBlogImportPostCompleteArray Import(bool comments = false) {
        {
            // Cleared before the start, or a second import in the same case would find the first
            // one's batch and return at once. The lock is released before the request goes out,
            // because the handlers need it.
            std::lock_guard guard(lock_);
            batches_.clear();
            steps_.clear();
        }
        TVeyImportPostRec request;
        request.PostLimit = 5;
        // 0 runs the comment stage, -1 leaves it out; the step count below is 2 or 1 accordingly.
        request.CommentLimit = comments ? 0 : -1;
        TVeyMigrateBlogListRec blog;
        blog.BlogID = store_.BlogID;
        request.Blogs = {blog};
        EXPECT_GT(manager_->ImportPost(request), 0);
        // The lock is taken inside the predicate for a moment only. Held over the whole wait, it
        // would keep the handler from delivering the batch.
        EXPECT_TRUE(ProcessEventsUntil([this] {
            std::lock_guard guard(lock_);
            return !batches_.isEmpty();
        })) << "no batch completion";
        std::lock_guard guard(lock_);
        EXPECT_EQ(steps_.size(), comments ? 2 : 1);
        // value(0) gives an empty array when no batch came, so the caller's size check fails in an
        // orderly way where an index would be out of range.
        return batches_.value(0);
    }

    // Declared first and so destroyed last: the store's file lies in this folder and must be let
    // go of before the folder is removed.
    QTemporaryDir dir_;
    TWordPressPeer peer_;
    TPublishStore store_;
    IPtr<TVeyBlogManager> manager_;
    // Guards steps_ and batches_, and in the template case the local results its handlers write.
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
    // The title carries the stamp, so it finds this row alone. The ID is needed as text, the form
    // in which the store keeps the post's key.
    const QString key = QString::fromUtf8(
        peer_.Query(QStringLiteral("SELECT CAST(ID AS CHAR) FROM wp_posts WHERE post_title = '%1'")
                        .arg(title)));
    // The blog lists its drafts, pending and future posts among the recent
    // ones too, and other cases on this peer leave such posts behind.
    const int expected = std::min(
        5, QString::fromUtf8(
               peer_.Query(QStringLiteral(
                   "SELECT CAST(COUNT(*) AS CHAR) FROM wp_posts WHERE post_type = 'post' AND "
                   "post_status IN ('publish', 'draft', 'pending', 'future', 'private')")))
               .toInt());

    // Without comments the batch holds one record, that of the post stage.
    const TVeyBlogImportPostCompleteArray first = Import();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].Header.Status.Success)
        << first[0].Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(first[0].BlogID, store_.BlogID);
    EXPECT_EQ(first[0].Total, expected);
    // The store is new for this case, so nothing can be known yet and the whole download counts as
    // new: 5 with seven posts on the blog, 3 with three.
    EXPECT_EQ(first[0].New, expected);
    EXPECT_EQ(first[0].Failed, 0);
    // Adds the title and message of a refused post to the output, which the bare count above would
    // not show.
    for (const TVeyFailedImportRec& item : first[0].FailedItems)
        ADD_FAILURE() << item.Text1.toStdString() << ": " << item.Text3.toStdString();

    auto db = MakeInterfaced<TVeyDBTaskInfo>(store_.Root);
    TVeyImportPostInfoRec stored;
    // Finding the post by blog and server key proves the record of the import; loading its article
    // then proves the content behind it.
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
    // The same posts come down again, and the full number moves from New to Existing.
    EXPECT_EQ(second[0].Existing, expected);
    for (const TVeyFailedImportRec& item : second[0].FailedItems)
        EXPECT_EQ(item.Reason, 6) << item.Text1.toStdString();
}

// A post changed on the blog after its import is read again by its key and
// stored over its article; the host hears once, with nothing failed.
TEST_F(WordPressImport, APostReadAgainReplacesItsArticle) {
    // One stamp for both titles and the slug, so the rows of this case can be recognised together.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString title = QStringLiteral("Read again ") + stamp;
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("INSERT INTO wp_posts (post_author, post_date, post_date_gmt, "
                       "post_content, post_title, post_excerpt, post_status, post_name, to_ping, "
                       "pinged, post_modified, post_modified_gmt, post_content_filtered, "
                       "post_type) VALUES (1, NOW(), UTC_TIMESTAMP(), '<p>First</p>', '%1', '', "
                       "'publish', 'again-%2', '', '', NOW(), UTC_TIMESTAMP(), '', 'post')")
            .arg(title, stamp)));
    const QString key = QString::fromUtf8(
        peer_.Query(QStringLiteral("SELECT CAST(ID AS CHAR) FROM wp_posts WHERE post_title = '%1'")
                        .arg(title)));
    ASSERT_FALSE(key.isEmpty());
    (void)Import();
    auto db = MakeInterfaced<TVeyDBTaskInfo>(store_.Root);
    TVeyImportPostInfoRec stored;
    ASSERT_TRUE(db->FindImportedPost(store_.BlogID, key, stored));

    const QString changed = QStringLiteral("Changed on the blog ") + stamp;
    // Changed in the peer's database behind the manager's back, so the new title and body can
    // reach the store only by reading the post again.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("UPDATE wp_posts SET post_title = '%1', post_content = '<p>Second</p>' "
                       "WHERE ID = %2")
            .arg(changed, key)));
    // Lock and list are locals, apart from the fixture's, because this handler is set for this
    // case alone.
    std::mutex lock;
    QList<TVeyFailedGetPostArray> batches;
    manager_->SetOnGetPostsComplete([&](const TVeyFailedGetPostArray& failed) {
        std::lock_guard guard(lock);
        batches.append(failed);
    });
    TVeyGetPostRec request;
    // The two lists run side by side: the post's id in the store and its key on the server, at the
    // same position.
    request.PostIDs = {stored.PostId};
    request.PostKeys = {key};
    request.Option2 = 1;  // what is stored is saved again
    ASSERT_GT(manager_->GetPost(request), 0);
    // Two conditions: the batch was reported, and the main queue shows five free slots again. The
    // second makes sure that the work has left the queue before the handler is taken away.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(lock);
        return !batches.isEmpty() && manager_->MainQueue().GetFreeSlots() == 5;
    }));
    // Removed before the locals it refers to go out of scope, since the manager lives on.
    manager_->SetOnGetPostsComplete({});
    {
        std::lock_guard guard(lock);
        // The array carries failures only, so a good run still reports, with one empty array.
        ASSERT_EQ(batches.size(), 1);
        for (const TVeyFailedGetPostRec& failed : batches[0])
            ADD_FAILURE() << failed.Failed.Text1.toStdString() << ": "
                          << failed.Failed.Text3.toStdString();
    }
    IPtr<ILannixArticle> articles;
    store_.Root->GetArticle(articles.put());
    TJovArticleInfoRec article;
    TJovExecResultRec loaded;
    // Loaded under the article id from the first import. Finding the new title there shows that
    // the article was overwritten and no second one made beside it.
    articles->LoadArticle(stored.ArticleId, article, loaded);
    EXPECT_EQ(loaded.Result, 0);
    EXPECT_EQ(article.Title, changed);
    EXPECT_TRUE(QString::fromUtf8(article.Content).contains(QStringLiteral("Second")))
        << article.Content.toStdString();
}

// The comment step stores the blog's comments, with the imported post they
// belong to; a second import finds them known (reason 9).
TEST_F(WordPressImport, CommentsOfTheBlogAreStoredOnce) {
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    // The comment count is set to 1 by hand, because rows inserted directly do not pass through
    // WordPress, which would otherwise keep that number.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral(
            "INSERT INTO wp_posts (post_author, post_date, post_date_gmt, "
            "post_content, post_title, post_excerpt, post_status, post_name, to_ping, "
            "pinged, post_modified, post_modified_gmt, post_content_filtered, "
            "post_type, comment_count) VALUES (1, NOW(), UTC_TIMESTAMP(), '<p>Talk</p>', "
            "'Talked about %1', '', 'publish', 'talk-%1', '', '', NOW(), "
            "UTC_TIMESTAMP(), '', 'post', 1)")
            .arg(stamp)));
    const QString post = QString::fromUtf8(peer_.Query(
        QStringLiteral("SELECT CAST(ID AS CHAR) FROM wp_posts WHERE post_name = 'talk-%1'")
            .arg(stamp)));
    ASSERT_FALSE(post.isEmpty());
    // Inserted as approved and with the stamp in its text, by which both the peer's id and the
    // stored row are recognised later.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("INSERT INTO wp_comments (comment_post_ID, comment_author, "
                       "comment_author_email, comment_author_url, comment_author_IP, "
                       "comment_date, comment_date_gmt, comment_content, comment_approved, "
                       "comment_type) VALUES (%1, 'Reader', 'r@127.0.0.1', '', '127.0.0.1', "
                       "NOW(), UTC_TIMESTAMP(), 'Said %2', '1', 'comment')")
            .arg(post, stamp)));
    const QString commentID = QString::fromUtf8(peer_.Query(
        QStringLiteral("SELECT CAST(comment_ID AS CHAR) FROM wp_comments WHERE comment_content = "
                       "'Said %1'")
            .arg(stamp)));

    const TVeyBlogImportPostCompleteArray first = Import(true);
    ASSERT_EQ(first.size(), 2);
    // The stages report in order: index 0 holds the posts and index 1 the comments. The posts have
    // to come first, so that a comment can be tied to its stored post.
    const TVeyBlogImportPostCompleteRec& comments = first[1];
    EXPECT_EQ(comments.Stage, 2);
    EXPECT_TRUE(comments.Header.Status.Success)
        << comments.Header.Status.ErrorMessage.toStdString();
    // A lower bound, since the blog may hold comments of other cases besides the one made here.
    EXPECT_GE(comments.Total, 1);
    EXPECT_EQ(comments.Failed, 0);

    TFbConnection connection;
    connection.Open(store_.Path);
    connection.Transaction().Start();
    TFbQuery q(connection);
    // Searched by the store's blog id and the server's post id. The third column is the link to
    // the imported post's own row, which must not be null.
    q.SetSQL(QStringLiteral(
        "select CVKDPCM_CONTENT, CVKDPCM_AUTHOR_NAME, CVKDPCM_CVKDPP_ID from JEB_VKD_POST_COMMENT "
        "where CVKDPCM_CVKDBL_ID = :B and CVKDPCM_SERVER_POST_ID = :P"));
    q.SetParam(QStringLiteral("B"), store_.BlogID);
    q.SetParam(QStringLiteral("P"), post);
    q.Open();
    // An ASSERT, because the fields below can be read only while the query stands on a row.
    ASSERT_FALSE(q.Eof()) << "the comment is in the store";
    EXPECT_TRUE(q.Field(0).toString().contains(QStringLiteral("Said ") + stamp));
    EXPECT_EQ(q.Field(1).toString(), QStringLiteral("Reader"));
    EXPECT_FALSE(q.Field(2).isNull()) << "tied to the imported post";
    q.Close();
    connection.Transaction().Commit();
    connection.Close();

    const TVeyBlogImportPostCompleteArray second = Import(true);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[1].New, 0);
    // Compared with the total of the same run and not with the first import's, so a comment that
    // another case adds or removes in between does not count against it here.
    EXPECT_EQ(second[1].Existing, second[1].Total);
    // The loop alone would also pass with an empty list. The flag makes sure that the comment of
    // this case is really among those reported as known.
    bool listed = false;
    for (const TVeyFailedImportRec& item : second[1].FailedItems) {
        EXPECT_EQ(item.Reason, 9) << item.Text1.toStdString();
        listed = listed || item.Text1 == commentID;
    }
    EXPECT_TRUE(listed);
}

// The template of a stored blog: the manager finds the blog by its id, the
// draft is published, the page cut and the draft deleted again. The account
// is of a WordPress custom host, as the account wizard stores it, so that the
// task reads the host's rules as the program does.
TEST_F(WordPressImport, TheTemplateOfAStoredBlogIsCut) {
    IPtr<ILannixCustomHost> hosts;
    store_.Root->GetCustomHost(hosts.put());
    ASSERT_TRUE(hosts);
    // One API link, made of the peer's host, path and port, is enough for the store to describe
    // this WordPress.
    TJovCustomHostAPILinkRec host;
    host.BlogType = 2001;
    TJovAPILinkRec link;
    link.Host = peer_.Value("WP_HOST");
    link.Path = peer_.Value("WP_XMLRPC_PATH");
    link.Port = peer_.Value("WP_PORT").toInt();
    host.APILinks << link;
    TJovExecResultRec hostSaved;
    // Zero stands for a failed save; the message then comes from the result record.
    const int32_t hostID = hosts->SaveCustomHost(host, hostSaved);
    ASSERT_NE(hostID, 0) << hostSaved.Error.ErrorMessage.toStdString();
    {
        // Moves the blog's account over to the new host. The account is found through the blog's
        // row, so its id need not be known here.
        TFbConnection connection;
        connection.Open(store_.Path);
        connection.Transaction().Start();
        connection.ExecuteImmediate(
            QStringLiteral("update JEB_VKD_BLOG_ACCOUNT set CVKDBA_CVKDBH_ID = %1 where "
                           "CVKDBA_ID = (select CVKDBL_CVKDBA_ID from JEB_VKD_BLOG_LIST where "
                           "CVKDBL_ID = %2)")
                .arg(hostID)
                .arg(store_.BlogID));
        connection.Transaction().Commit();
        connection.Close();
    }
    // Rule reader and template settings are shared by the whole process, and both are put back
    // further down, before the first ASSERT on the outcome.
    SetRuleReaderLannix(store_.Root);
    const TVeyTemplateSettings saved = TemplateSettings();
    TVeyTemplateSettings quick = saved;
    quick.WaitFactor = 0;
    SetTemplateSettings(quick);
    const QString drafts = QStringLiteral(
        "SELECT CAST(COUNT(*) AS CHAR) FROM wp_posts WHERE post_type = 'post' AND post_title LIKE "
        "'Lumivo Draft for Template%' AND post_status IN ('publish', 'draft')");
    // Drafts of an aborted run would be counted at the end, where exactly 0 is expected.
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("DELETE FROM wp_posts WHERE post_title LIKE 'Lumivo Draft for Template%'")));

    std::optional<TVeyGetTemplateCompleteRec> done;
    QList<int32_t> progress;
    // Both handlers write to locals of this case under the fixture's lock and are therefore
    // removed again below, before those locals end.
    manager_->SetOnGetTemplateComplete([&](const TVeyGetTemplateCompleteRec& record) {
        std::lock_guard guard(lock_);
        done = record;
    });
    manager_->SetOnGetTemplateProgress([&](const TVeyGetTemplateProgressRec& record) {
        std::lock_guard guard(lock_);
        progress.append(record.Progress);
    });
    QTemporaryDir folder;
    TVeyGetTemplateRec request;
    request.BlogID = store_.BlogID;
    request.Template = folder.filePath(QStringLiteral("template"));
    // This check and the next are EXPECTs on purpose: an ASSERT would leave the function at once
    // and skip the lines that remove the handlers and restore the shared settings.
    EXPECT_GT(manager_->GetTemplate(request), 0);
    EXPECT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(lock_);
        return done.has_value();
    })) << "no template completion";
    manager_->SetOnGetTemplateComplete({});
    manager_->SetOnGetTemplateProgress({});
    SetTemplateSettings(saved);
    SetRuleReaderLannix({});

    // Taken only after the wait is over. The mutex is not recursive, and the predicate above locks
    // it itself.
    std::lock_guard guard(lock_);
    ASSERT_TRUE(done.has_value());
    ASSERT_TRUE(done->Header.Status.Success) << int(done->Header.Status.ErrorCode) << ": "
                                             << done->Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(done->BlogID, store_.BlogID);
    EXPECT_FALSE(done->Template.isEmpty());
    EXPECT_EQ(done->DraftLeft, 0);
    // On a failure the posts left over are printed with id, status and title, which tells a draft
    // that was never deleted from one that was only taken offline.
    EXPECT_EQ(QString::fromUtf8(peer_.Query(drafts)), QStringLiteral("0"))
        << peer_
               .Query(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, ' ', post_status, ' ', "
                                     "post_title)) FROM wp_posts WHERE post_title LIKE "
                                     "'%Template%'"))
               .toStdString();
    // Checked first because last() needs a non-empty list. The steps in between are left open;
    // what counts is that the final report says 100.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
}

}  // namespace

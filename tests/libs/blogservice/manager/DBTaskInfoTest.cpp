#include "../../../support/TestCoreApp.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "Holvane.h"
#include "KibLibraryGetters.h"
#include "LannixOptionsIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "VeyBlogManager.h"
#include "VeyBlogTaskIntf.h"
#include "VeyDBTaskInfo.h"
#include "VeySystemInfo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kBlog = 20;
constexpr int32_t kHost = 4;

// A signed-in store with one blog of account 3 (host 4) and articles 1-6.
class DBTaskInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        QStringList rows = {
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (1, 'g', 0)"),
            QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                           "CVKDBA_CVKDBH_ID) values (3, 'acc', %1)")
                .arg(kHost),
            QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                           "CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID) values (%1, 'Notes', "
                           "'http://127.0.0.1/notes', 'srv-9', 3)")
                .arg(kBlog),
        };
        for (int id = 1; id <= 6; ++id)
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
        connection.Transaction().Commit();
        connection.Close();

        root_ = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        db_ = MakeInterfaced<TVeyDBTaskInfo>(IPtr<ILannix>(root_.get()));
    }

    QTemporaryDir dir_;
    QString path_;
    IPtr<TLannix> root_;
    IPtr<TVeyDBTaskInfo> db_;
};

TEST_F(DBTaskInfoTest, PublishStatusesResultsAndLookUpsOfOnePost) {
    TVeyPublishPostInfoRec info;
    db_->GetPublishPostInfo(1, kBlog, info);
    EXPECT_EQ(info.PostId, 0) << "never published there";
    EXPECT_EQ(info.BlogList.Name, QStringLiteral("Notes"));
    EXPECT_EQ(info.BlogList.ServerBlogId, QStringLiteral("srv-9"));
    EXPECT_EQ(info.Account.Kind, kHost);

    db_->UpdatePostRecord(1, kBlog, kPostStatusPublishing);
    db_->GetPublishPostInfo(1, kBlog, info);
    ASSERT_GT(info.PostId, 0);
    EXPECT_EQ(info.PostStatus, kPostStatusPublishing);
    EXPECT_TRUE(info.PostKey.isEmpty());

    TJovPostResultRec result{1,
                             kBlog,
                             QStringLiteral("p-1"),
                             QStringLiteral("http://x/p-1"),
                             EncodeDateTime(2026, 3, 4, 5, 6),
                             0};
    db_->SaveNewPostResult(result);
    db_->UpdatePostRecord(1, kBlog, kPostStatusEditing);
    db_->GetPublishPostInfo(1, kBlog, info);
    EXPECT_EQ(info.PostStatus, kPostStatusEditing);
    EXPECT_EQ(info.PostKey, QStringLiteral("p-1"));
    EXPECT_NEAR(info.PostDate, EncodeDateTime(2026, 3, 4, 5, 6), 1e-6);
    result.Permalink = QStringLiteral("http://x/p-1-edited");
    result.PostDate = NoDateTime;  // the stored date stays
    db_->SaveEditPostResult(result);

    TVeyImportPostInfoRec byId;
    db_->GetImportPostInfo(info.PostId, byId);
    TVeyImportPostInfoRec byKey;
    db_->GetImportPostInfoByText(QStringLiteral("p-1"), byKey);
    for (const TVeyImportPostInfoRec* found : {&byId, &byKey}) {
        EXPECT_EQ(found->PostId, info.PostId);
        EXPECT_EQ(found->ArticleId, 1);
        EXPECT_EQ(found->Permalink, QStringLiteral("http://x/p-1-edited"));
        EXPECT_EQ(found->BlogList.BlogId, kBlog);
    }
    db_->GetPublishPostInfo(1, kBlog, info);
    EXPECT_NEAR(info.PostDate, EncodeDateTime(2026, 3, 4, 5, 6), 1e-6);

    TVeyBlogInfoRec blog;
    db_->GetPostBlogInfo(info.PostId, blog);
    EXPECT_EQ(blog.BlogType, kHost);
    EXPECT_EQ(blog.BlogID, info.PostId);
    EXPECT_EQ(blog.Text1, QStringLiteral("srv-9")) << "a task's calls name the server's blog id";
    EXPECT_EQ(db_->GetPostBlogKind(info.PostId), kHost);

    struct Case {
        const char* name;
        TJovVerifyPostInfo post;
        int32_t expected;
    };
    const Case cases[] = {
        {"the post", {1, kBlog, QStringLiteral("p-1")}, info.PostId},
        {"any key", {1, kBlog, {}}, info.PostId},
        {"another key", {1, kBlog, QStringLiteral("p-2")}, 0},
        {"another article", {2, kBlog, {}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db_->VerifyPost(c.post), c.expected) << c.name;
}

TEST_F(DBTaskInfoTest, EditorsPostRecordAndThePublishStatusShareOneRow) {
    TJovPostPropertyInfoRec post;
    post.ArticleId = 4;
    post.BlogId = kBlog;
    post.PostId = QStringLiteral("p-4");
    const int32_t id = db_->SavePostProperty(post);
    ASSERT_GT(id, 0);
    db_->UpdatePostRecord(4, kBlog, kPostStatusPublishing);
    TVeyPublishPostInfoRec info;
    db_->GetPublishPostInfo(4, kBlog, info);
    EXPECT_EQ(info.PostId, id);
    EXPECT_EQ(info.PostKey, QStringLiteral("p-4"));
    EXPECT_EQ(info.PostStatus, kPostStatusPublishing);
    post.ArticleId = 999;  // no such article
    EXPECT_EQ(db_->SavePostProperty(post), -1);
}

TEST_F(DBTaskInfoTest, UnknownBlogIsAFailureNotAnEmptyRecord) {
    TVeyPublishPostInfoRec info;
    info.PostKey = QStringLiteral("kept");
    db_->GetPublishPostInfo(1, 999, info);
    EXPECT_EQ(info.PostKey, QStringLiteral("kept"));
}

TEST_F(DBTaskInfoTest, SixThreadsAtOnce) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int32_t article = 1; article <= 6; ++article)
        threads.emplace_back([&, article] {
            for (int turn = 0; turn < 20; ++turn) {
                const int16_t status = turn % 2 ? kPostStatusEditing : kPostStatusPublishing;
                db_->UpdatePostRecord(article, kBlog, status);
                TVeyPublishPostInfoRec info;
                db_->GetPublishPostInfo(article, kBlog, info);
                if (info.PostStatus != status || db_->VerifyPost({article, kBlog, {}}) <= 0)
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(DBTaskInfoTest, EmptyCategoriesWriteNothingAndReportNoFailure) {
    TVeyCategorySaveResultRec result;
    result.Failed = 1;
    db_->SaveBlogListCategories(kBlog, {}, result, 0);
    EXPECT_EQ(result.Failed, 0);
    EXPECT_TRUE(result.Errors.isEmpty());
}

TEST_F(DBTaskInfoTest, OptionsOfThePublishPath) {
    IPtr<ILannixOptions> options;
    root_->GetOptions(options.put());
    ASSERT_TRUE(options);
    QList<int32_t> ids = {99};
    db_->GetEnabledTagProviders(ids);
    EXPECT_TRUE(ids.isEmpty()) << "none chosen";
    options->SetChosenTagProviders({5, 2});
    db_->GetEnabledTagProviders(ids);
    EXPECT_EQ(ids, (QList<int32_t>{5, 2}));

    EXPECT_FALSE(db_->IsPublishExportModeSet());
    TJovExecResultRec result;
    options->WriteInteger(QStringLiteral("PUBLISH_EXPORT_MODE"), 1, result);
    EXPECT_TRUE(db_->IsPublishExportModeSet());

    QList<int32_t> values;
    db_->GetOptionIntegers(values);
    EXPECT_FALSE(values.isEmpty());

    TVeyPublishOptionsRec publish{9, 9, 9, 9, 9};
    db_->GetPublishOptions(publish);
    EXPECT_EQ(publish.ConvertToUTC, 0) << "nothing stored reads as 0";
    EXPECT_EQ(publish.PassThroughB, 0);
    options->WriteInteger(QStringLiteral("PUBLISH_UTC"), 1, result);
    options->WriteInteger(QStringLiteral("PUBLISH_PASS_B"), 2, result);
    db_->GetPublishOptions(publish);
    EXPECT_EQ(publish.ConvertToUTC, 1);
    EXPECT_EQ(publish.PublishNow, 0);
    EXPECT_EQ(publish.PassThroughB, 2) << "kept as stored; the reader decides what it copies";
}

// A blog-post domain that answers with a chosen result byte.
class TAnsweringPosts : public TInterfacedObjectOf<ILannixBlogPost> {
public:
    explicit TAnsweringPosts(uint8_t answer) : answer_(answer) {}
    int32_t VerifyPost(const TJovVerifyPostInfo&, TJovExecResultRec& Result) override {
        Result.Result = answer_;
        return 17;
    }
    void SavePostProperty(uint8_t, const TJovPostPropertyInfoRec&, TJovExecResultRec& Result,
                          int32_t& Id) override {
        Result.Result = answer_;
        Id = 17;
    }
    void GetCommentStatistics(TKibBlogListPostCommentStatisticArray&) override {}

private:
    uint8_t answer_;
};

class TAnsweringRoot : public TLannix {
public:
    explicit TAnsweringRoot(uint8_t answer) : answer_(answer) {}
    void GetBlogPost(ILannixBlogPost** result) override {
        *result = static_cast<ILannixBlogPost*>(MakeInterfaced<TAnsweringPosts>(answer_).Detach());
    }

private:
    uint8_t answer_;
};

TEST(DBTaskInfo, OnlyResultByteOneGivesMinusOne) {
    for (const auto& [answer, expected] :
         std::vector<std::pair<uint8_t, int32_t>>{{0, 17}, {1, -1}, {2, 17}, {7, 17}}) {
        auto db =
            MakeInterfaced<TVeyDBTaskInfo>(IPtr<ILannix>(MakeInterfaced<TAnsweringRoot>(answer)));
        EXPECT_EQ(db->VerifyPost({}), expected) << int(answer);
        EXPECT_EQ(db->SavePostProperty({}), expected) << int(answer);
    }
}

TEST(DBTaskInfo, DueForCommentDownload) {
    const TDateTime now = EncodeDateTime(2026, 6, 1, 12, 0);
    const TDateTime minute = 1.0 / 1440;
    const TVeyCommentDownloadRuleArray hourly = {{0, 7, 2, 1}};
    const TVeyCommentDownloadRuleArray unknownUnit = {{0, 7, 9, 5}};
    struct Case {
        const char* name;
        TVeyCommentDownloadRuleArray rules;
        TDateTime age;
        TDateTime quiet;
        bool due;
    };
    const Case cases[] = {
        {"quiet for 61 minutes", hourly, 3, 61 * minute, true},
        {"quiet for 59 minutes", hourly, 3, 59 * minute, false},
        {"exactly at the upper bound", hourly, 7, 120 * minute, false},
        {"exactly at the lower bound", hourly, 0, 120 * minute, false},
        {"unit 9 waits for nothing", unknownUnit, 3, minute, true},
        {"unit 9, fetched just now", unknownUnit, 3, 0, false},
        {"a later rule matches", {{10, 20, 3, 1}, {0, 7, 2, 1}}, 3, 61 * minute, true},
    };
    for (const Case& c : cases) {
        QList<int32_t> ids;
        TVeyDBTaskInfo::DuePosts(c.rules, {{42, now - c.age, now - c.quiet}}, now, ids);
        EXPECT_EQ(ids == QList<int32_t>{42}, c.due) << c.name;
    }
}

TEST(DBTaskInfo, RuleSpansCarryIntoLargerUnits) {
    struct Case {
        uint8_t unit;
        int32_t count;
        TDateTime days;
    };
    const Case cases[] = {
        {0, 90, 90 / 86400.0},
        {1, 61, 61 / 1440.0},
        {2, 26, 1 + 2 / 24.0},
        {3, 2, 2},
        {4, 2, 14},
        {5, 1, 30},
        {6, 1, 365},
        {9, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TVeyDBTaskInfo::RuleSpan({0, 1, c.unit, c.count}), c.days, 1e-9) << int(c.unit);
}

TEST_F(DBTaskInfoTest, IncomingCommentsAreAddedOnceByKey) {
    db_->SaveNewPostResult({2, kBlog, QStringLiteral("p-2"), {}, NoDateTime, 0});
    TVeyPublishPostInfoRec post;
    db_->GetPublishPostInfo(2, kBlog, post);
    ASSERT_GT(post.PostId, 0);

    const auto comment = [](const QString& id, const QString& link, const QString& text) {
        TKibCommentInfoRec c;
        c.ID = id;
        c.Date = EncodeDateTime(2026, 5, 1, 10, 0);
        c.Text1 = QStringLiteral("Re: a");
        c.Text2 = text;
        c.Text3 = link;
        c.Text4 = QStringLiteral("Ann");
        return c;
    };
    TVeyTaskGetCommentsCompleteRec done;
    done.Header.Status = {true, 0, {}, {}};
    done.PostID = post.PostId;
    done.Found = 1;
    done.DownloadTime = EncodeDateTime(2026, 5, 2, 8, 30);
    // A trackback has no id: its link is its key.
    done.Comments = {comment(QStringLiteral("c1"), {}, QStringLiteral("first")),
                     comment({}, QStringLiteral("http://other/p"), QStringLiteral("ping"))};
    EXPECT_EQ(db_->SaveIncomingComments(done), 2);
    done.Comments.append(comment(QStringLiteral("c2"), {}, QStringLiteral("second")));
    EXPECT_EQ(db_->SaveIncomingComments(done), 1) << "known comments are not added again";

    TVeyTaskGetCommentsCompleteRec failed = done;
    failed.Header.Status = {false, 13, QStringLiteral("EJebServerError"), QStringLiteral("x")};
    failed.Comments = {comment(QStringLiteral("c3"), {}, QStringLiteral("lost"))};
    EXPECT_EQ(db_->SaveIncomingComments(failed), 0);

    TVeyTaskGetCommentsCompleteRec orphan = done;
    orphan.PostID = 99999;
    EXPECT_THROW((void)db_->SaveIncomingComments(orphan), std::exception);

    TFbConnection connection;
    connection.Open(path_);
    connection.Transaction().Start();
    TFbQuery q(connection);
    q.SetSQL(
        QStringLiteral("select CVKDPCM_COMMENT_ID, CVKDPCM_CONTENT, CVKDPCM_AUTHOR_NAME, "
                       "CVKDPCM_SERVER_POST_ID from JEB_VKD_POST_COMMENT where "
                       "CVKDPCM_CVKDBL_ID = :B order by CVKDPCM_ID"));
    q.SetParam(QStringLiteral("B"), kBlog);
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next())
        rows << q.Field(0).toString() + u'|' + q.Field(1).toString() + u'|' +
                    q.Field(2).toString() + u'|' + q.Field(3).toString();
    q.Close();
    q.SetSQL(
        QStringLiteral("select CVKDPP_COMMENT_DATE_SYNC from JEB_VKD_POST_PROPERTY where "
                       "CVKDPP_ID = :P"));
    q.SetParam(QStringLiteral("P"), post.PostId);
    q.Open();
    EXPECT_EQ(q.Field(0).toDate(), QDate(2026, 5, 2));
    q.Close();
    connection.Transaction().Commit();
    connection.Close();
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("c1|first|Ann|p-2"), QStringLiteral("|ping|Ann|p-2"),
                           QStringLiteral("c2|second|Ann|p-2")}));
}

// A blog-wide comment is stored once by its key, with its post when the
// store has one; a changed text brings it up to date.
TEST_F(DBTaskInfoTest, BlogCommentsAreSavedOnceAndTheSyncIsNoted) {
    db_->SaveNewPostResult({2, kBlog, QStringLiteral("p-2"), {}, NoDateTime, 0});
    const auto comment = [](const QString& id, const QString& postKey, const QString& text) {
        TKibCommentInfoRec c;
        c.ID = id;
        c.Text1 = QStringLiteral("Re: a");
        c.Text2 = text;
        c.Text4 = QStringLiteral("Ann");
        c.Text5 = postKey;
        return c;
    };
    struct Row {
        TKibCommentInfoRec comment;
        uint8_t result;
    };
    const Row rows[] = {
        {comment(QStringLiteral("b1"), QStringLiteral("p-2"), QStringLiteral("one")),
         kCommentSavedWithPost},
        {comment(QStringLiteral("b2"), QStringLiteral("p-gone"), QStringLiteral("two")),
         kCommentSavedWithoutPost},
        {comment(QStringLiteral("b1"), QStringLiteral("p-2"), QStringLiteral("one")),
         kCommentKnown},
        {comment(QStringLiteral("b1"), QStringLiteral("p-2"), QStringLiteral("one, edited")),
         kCommentUpdated},
        {comment({}, QStringLiteral("p-2"), QStringLiteral("no id, no link")), kCommentNotSaved},
    };
    int32_t first = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.comment.Text2.toStdString());
        uint8_t result = 99;
        int32_t id = 0;
        TVeyExecutionStatusRec status;
        EXPECT_TRUE(db_->SaveBlogPostComment(22, kBlog, row.comment, result, id, status))
            << status.ErrorMessage.toStdString();
        EXPECT_EQ(result, row.result);
        if (row.comment.ID == QStringLiteral("b1")) {
            if (first == 0)
                first = id;
            EXPECT_EQ(id, first) << "the same stored comment";
        }
    }
    uint8_t result = 0;
    int32_t id = 0;
    TVeyExecutionStatusRec status;
    EXPECT_FALSE(db_->SaveBlogPostComment(22, 99999, rows[1].comment, result, id, status))
        << "a blog the store lacks";
    EXPECT_EQ(status.ErrorCode, 114);

    TFbConnection connection;
    connection.Open(path_);
    connection.Transaction().Start();
    TFbQuery q(connection);
    q.SetSQL(
        QStringLiteral("select CVKDPCM_COMMENT_ID, CVKDPCM_CONTENT, CVKDPCM_CVKDPP_ID from "
                       "JEB_VKD_POST_COMMENT where CVKDPCM_CVKDBL_ID = :B order by CVKDPCM_ID"));
    q.SetParam(QStringLiteral("B"), kBlog);
    QStringList stored;
    for (q.Open(); !q.Eof(); q.Next())
        stored << q.Field(0).toString() + u'|' + q.Field(1).toString() + u'|' +
                      (q.Field(2).isNull() ? QStringLiteral("-") : QStringLiteral("post"));
    q.Close();
    connection.Transaction().Commit();
    connection.Close();
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("b1|one, edited|post"), QStringLiteral("b2|two|-")}));

    TKibLastSyncInfoRec sync;
    db_->GetSyncInfo(kBlog, sync);
    EXPECT_TRUE(sync.NewestCommentId.isEmpty()) << "never synchronised";
    db_->SaveLastSyncInfo(kBlog, {QStringLiteral("b2"), EncodeDateTime(2026, 5, 2, 8, 30), 1});
    db_->GetSyncInfo(kBlog, sync);
    EXPECT_EQ(sync.NewestCommentId, QStringLiteral("b2"));
    EXPECT_EQ(QDateTimeFromDateTime(sync.DownloadTime), QDateTime(QDate(2026, 5, 2), QTime(8, 30)));
    EXPECT_EQ(sync.Mode, 1);
    EXPECT_THROW(db_->SaveLastSyncInfo(99999, sync), std::exception);
}

TEST(DBTaskInfo, IncomingCommentKeys) {
    auto service = MakeInterfaced<THolvane>();
    TVeySystemInfo info{IPtr<IHolvane>(service.get())};
    const QString byId = TVeyDBTaskInfo::IncomingCommentKey(info, QStringLiteral("c1"), {});
    EXPECT_EQ(TVeyDBTaskInfo::IncomingCommentKey(info, QStringLiteral("c1"), QStringLiteral("x")),
              byId);
    const QString byText = TVeyDBTaskInfo::IncomingCommentKey(info, {}, QStringLiteral("x"));
    QString digest;
    info.GetTextSHA1(QStringLiteral("x"), digest);
    EXPECT_EQ(byText, digest);
    EXPECT_NE(byText, byId);
}

}  // namespace

namespace {

// The manager on the same store, reached as the program reaches it: the
// loaded task layer signs in and the manager attaches with the token.
class ManagerStoreTest : public DBTaskInfoTest {
protected:
    void SetUp() override {
        DBTaskInfoTest::SetUp();
        EnsureTestApp();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Lannix.dll")), 0u);
        GetDBTask(loaded_);
        ASSERT_TRUE(loaded_);
        ASSERT_EQ(loaded_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                                 kLannixLoginKindOrdinary, token_),
                  kLannixLoginOk);
        // These cases read the records where the submissions put them.
        TVeyBlogManager::SetStartDispatcher(false);
        manager_ = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        TVeyBlogManager::SetStartDispatcher(true);
    }
    void TearDown() override {
        manager_ = nullptr;
        loaded_ = nullptr;
        FreeServiceLibraries();
    }

    IPtr<ILannix> loaded_;
    TJovDBAuthenticateToken token_;
    IPtr<TVeyBlogManager> manager_;
};

TEST_F(ManagerStoreTest, RefusedTokenRaisesTheConnectText) {
    TJovDBAuthenticateToken forged{QStringLiteral("0123"), path_};
    try {
        manager_->SetDatabaseSession(forged);
        FAIL() << "accepted a forged token";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cant Connect the DB!"));
    }
}

TEST_F(ManagerStoreTest, ArticlesWithoutPublishedPostsAreReportedDeletedAtOnce) {
    manager_->SetDatabaseSession(token_);
    std::vector<std::pair<uint8_t, int32_t>> reported;
    manager_->SetOnArticlePostsDeleted(
        [&](uint8_t all, int32_t article) { reported.emplace_back(all, article); });
    db_->UpdatePostRecord(2, kBlog, kPostStatusPublishing);  // a row, never on the server

    TVeyDeletePostTaskArray tasks;
    EXPECT_EQ(manager_->DeleteArticlePosts({1, 2}, tasks), -1);
    EXPECT_EQ(reported, (std::vector<std::pair<uint8_t, int32_t>>{{1, 1}, {1, 2}}));
    EXPECT_TRUE(tasks.isEmpty());

    db_->SaveNewPostResult({3, kBlog, QStringLiteral("p-3"), {}, NoDateTime, 0});
    reported.clear();
    const int32_t taskID = manager_->DeleteArticlePosts({1, 3}, tasks);
    EXPECT_GT(taskID, 0);
    EXPECT_EQ(reported, (std::vector<std::pair<uint8_t, int32_t>>{{1, 1}}));
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].Post.PostKey, QStringLiteral("p-3"));
    EXPECT_GT(tasks[0].SubTaskID, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(manager_->MainQueue().Count(), 1);
    EXPECT_EQ(dynamic_cast<TVeyBlogTaskInQueue*>(manager_->MainQueue().GetItem(0))->Kind(), 7);
}

}  // namespace

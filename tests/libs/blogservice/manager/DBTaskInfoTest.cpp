#include "../../../support/TestCoreApp.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "Holvane.h"
#include "KibLibraryGetters.h"
#include "LannixBlogPostIntf.h"
#include "LannixDBInfoIntf.h"
#include "LannixMicroBlogAccountIntf.h"
#include "LannixOptionsIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"
#include "TaskStoreSupport.h"
#include "VeyBlogManager.h"
#include "VeyBlogSystemInfo.h"
#include "VeyBlogTaskIntf.h"
#include "VeyDBTaskInfo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kBlog = 20;
// The host of account 3. It comes back as the account's kind and as the blog type in the look-ups
// below.
constexpr int32_t kHost = 4;

// A signed-in store with one blog of account 3 (host 4) and articles 1-6.
class DBTaskInfoTest : public ::testing::Test {
protected:
    // The order matters: copy the file, fill it, commit, close the connection, and only then sign
    // in.
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        // Parents stand before the rows that name them: group 1 before the articles, account 3
        // before the blog that belongs to it.
        QStringList rows = {
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (1, 'g', 0)"),
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (-2, 'Unclassified', 0)"),
            QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                           "CVKDBA_CVKDBH_ID) values (3, 'acc', %1)")
                .arg(kHost),
            QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                           "CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID) values (%1, 'Notes', "
                           "'http://127.0.0.1/notes', 'srv-9', 3)")
                .arg(kBlog),
        };
        // The one arg() call fills both places of %1, so article 1 gets the id 1 and the GUID
        // 'G1'.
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
        {
            // The articles above came in by hand: new ones follow them.
            TFbQuery q(connection);
            // Moves the generator on by 6, past the ids written by hand. Without it a new article
            // could be given an id that is already taken. The value does not matter, but the query
            // has to be opened to take effect.
            q.SetSQL(QStringLiteral("select GEN_ID(JEB_VKD_ARTICLE_GEN, 6) from RDB$DATABASE"));
            q.Open();
            q.Close();
        }
        connection.Transaction().Commit();
        connection.Close();

        ASSERT_NO_FATAL_FAILURE(SignInTaskInfo(path_, root_, db_));
    }

    // Declared first and so destroyed last: the store objects below let go of the file before its
    // directory is removed.
    QTemporaryDir dir_;
    QString path_;
    IPtr<TLannix> root_;
    IPtr<TVeyDBTaskInfo> db_;
};

// One value read straight from the store file.
QVariant StoredValue(const QString& path, const QString& sql);

// Follows one post through its states: unknown, being published, saved with a server key, being
// edited, and saved again with a new link. After each step the look-ups must agree with it.
TEST_F(DBTaskInfoTest, PublishStatusesResultsAndLookUpsOfOnePost) {
    TVeyPublishPostInfoRec info;
    db_->GetPublishPostInfo(1, kBlog, info);
    EXPECT_EQ(info.PostId, 0) << "never published there";
    EXPECT_EQ(info.BlogList.Name, QStringLiteral("Notes"));
    EXPECT_EQ(info.BlogList.ServerBlogId, QStringLiteral("srv-9"));
    EXPECT_EQ(info.Account.Kind, kHost);

    // There was no record yet, so this creates it with the status alone. The server key stays
    // empty until the result of the publishing is saved.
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
    // Joining with a null gives null in SQL, so the value is null while either of the two times is
    // unset.
    const QString sharedTimes = QStringLiteral(
        "select cast(CVKDAR_PUB_DATETIME as varchar(30)) || '|' || "
        "cast(CVKDAR_LAST_PUB_DATETIME as varchar(30)) from JEB_VKD_ARTICLE where CVKDAR_ID = 1");
    EXPECT_TRUE(StoredValue(path_, sharedTimes).isNull()) << "never shared";
    db_->SaveNewPostResult(result);
    // Shared: the entry's first and last shared times ("Last Shared").
    const QStringList shared = StoredValue(path_, sharedTimes).toString().split(QLatin1Char('|'));
    ASSERT_EQ(shared.size(), 2);
    // The first sharing sets both times to the same moment.
    EXPECT_EQ(shared[0], shared[1]);
    EXPECT_FALSE(shared[0].isEmpty());
    // Only the status may change here; the key and the date saved before have to survive, which
    // the next checks show.
    db_->UpdatePostRecord(1, kBlog, kPostStatusEditing);
    db_->GetPublishPostInfo(1, kBlog, info);
    EXPECT_EQ(info.PostStatus, kPostStatusEditing);
    EXPECT_EQ(info.PostKey, QStringLiteral("p-1"));
    // The dates count in days, so 1e-6 allows for less than a tenth of a second.
    EXPECT_NEAR(info.PostDate, EncodeDateTime(2026, 3, 4, 5, 6), 1e-6);
    result.Permalink = QStringLiteral("http://x/p-1-edited");
    result.PostDate = NoDateTime;  // the stored date stays
    db_->SaveEditPostResult(result);

    TVeyImportPostInfoRec byId;
    db_->GetImportPostInfo(info.PostId, byId);
    TVeyImportPostInfoRec byKey;
    db_->GetImportPostInfoByText(QStringLiteral("p-1"), byKey);
    // The same post is found by its number in the store and by its server key, and both look-ups
    // must show the edited link.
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
    // BlogID carries the post's number in this look-up, whereas GetBlogInfo puts the blog's number
    // there.
    EXPECT_EQ(blog.BlogID, info.PostId);
    EXPECT_EQ(blog.Text1, QStringLiteral("srv-9")) << "a task's calls name the server's blog id";
    EXPECT_EQ(db_->GetPostBlogKind(info.PostId), kHost);

    struct Case {
        const char* name;
        TJovVerifyPostInfo post;
        int32_t expected;
    };
    // An empty key matches whichever key the post has; a wrong key or another article gives 0
    // instead of the post's number.
    const Case cases[] = {
        {"the post", {1, kBlog, QStringLiteral("p-1")}, info.PostId},
        {"any key", {1, kBlog, {}}, info.PostId},
        {"another key", {1, kBlog, QStringLiteral("p-2")}, 0},
        {"another article", {2, kBlog, {}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db_->VerifyPost(c.post), c.expected) << c.name;
}

// Two writers meet on one record: the editor creates it with a key, and the publisher then sets
// the status. The number and the key must stay as the editor left them.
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
    // Saving for an article the store lacks answers -1, so a caller must not take the returned
    // value for a record number unchecked.
    post.ArticleId = 999;  // no such article
    EXPECT_EQ(db_->SavePostProperty(post), -1);
}

TEST_F(DBTaskInfoTest, UnknownBlogIsAFailureNotAnEmptyRecord) {
    TVeyPublishPostInfoRec info;
    // A mark that shows whether the call writes at all: for an unknown blog the caller's record
    // must stay untouched.
    info.PostKey = QStringLiteral("kept");
    db_->GetPublishPostInfo(1, 999, info);
    EXPECT_EQ(info.PostKey, QStringLiteral("kept"));
}

// Six threads share one database object, but each keeps to its own article. What a thread reads
// must therefore be what it has just written, in all 120 rounds.
TEST_F(DBTaskInfoTest, SixThreadsAtOnce) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // The article is captured by value because the loop variable moves on while the thread runs.
    // The rest can be captured by reference, since the threads are joined before the test ends.
    for (int32_t article = 1; article <= 6; ++article)
        threads.emplace_back([&, article] {
            for (int turn = 0; turn < 20; ++turn) {
                // The status alternates, so a round that reads the value of the round before is
                // noticed.
                const int16_t status = turn % 2 ? kPostStatusEditing : kPostStatusPublishing;
                db_->UpdatePostRecord(article, kBlog, status);
                TVeyPublishPostInfoRec info;
                db_->GetPublishPostInfo(article, kBlog, info);
                // Counted in an atomic and checked once after the join, so the threads themselves
                // make no test assertions.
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
    // Preset to a failure, so the 0 below shows that the call resets the record even when there is
    // nothing to save.
    result.Failed = 1;
    db_->SaveBlogListCategories(kBlog, {}, result, 0);
    EXPECT_EQ(result.Failed, 0);
    EXPECT_TRUE(result.Errors.isEmpty());
}

TEST_F(DBTaskInfoTest, OptionsOfThePublishPath) {
    IPtr<ILannixOptions> options;
    root_->GetOptions(options.put());
    ASSERT_TRUE(options);
    // Preset with a foreign id to show that the list is replaced and not added to.
    QList<int32_t> ids = {99};
    db_->GetEnabledTagProviders(ids);
    EXPECT_TRUE(ids.isEmpty()) << "none chosen";
    options->SetChosenTagProviders({5, 2});
    db_->GetEnabledTagProviders(ids);
    // The ids come back in the order in which they were chosen, not sorted.
    EXPECT_EQ(ids, (QList<int32_t>{5, 2}));

    EXPECT_FALSE(db_->IsPublishExportModeSet());
    TJovExecResultRec result;
    options->WriteInteger(QStringLiteral("PUBLISH_EXPORT_MODE"), 1, result);
    EXPECT_TRUE(db_->IsPublishExportModeSet());

    QList<int32_t> values;
    db_->GetOptionIntegers(values);
    EXPECT_FALSE(values.isEmpty());

    // Filled with 9s, so a 0 read afterwards must have been written by the call.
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
    // The answer is the result byte that each call will report.
    explicit TAnsweringPosts(uint8_t answer) : answer_(answer) {}
    int32_t VerifyPost(const TJovVerifyPostInfo&, TJovExecResultRec& Result) override {
        Result.Result = answer_;
        // Returns 17 whatever the result byte says, so a test can see whether the caller goes by
        // the byte or by the value.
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
    // Detach gives up the local reference without releasing it, so the caller's pointer takes over
    // the new object and has to release it.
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

// Checks the choice of posts with a fixed present time, so the bounds can be met exactly. The
// comparisons with the age bounds and with the waiting time are all strict.
TEST(DBTaskInfo, DueForCommentDownload) {
    const TDateTime now = EncodeDateTime(2026, 6, 1, 12, 0);
    const TDateTime minute = 1.0 / 1440;
    // Reads as lower bound in days, upper bound in days, unit and count: posts between 0 and 7
    // days old, fetched again after one hour.
    const TVeyCommentDownloadRuleArray hourly = {{0, 7, 2, 1}};
    const TVeyCommentDownloadRuleArray unknownUnit = {{0, 7, 9, 5}};
    struct Case {
        const char* name;
        TVeyCommentDownloadRuleArray rules;
        TDateTime age;
        TDateTime quiet;
        bool due;
    };
    // The two bound cases use 120 minutes without a fetch, well past the hour, so only the age can
    // rule them out. Unit 9 gives a span of 0, which one minute exceeds and 0 does not. In the
    // last case an age of 3 days misses the rule for 10 to 20 days and is caught by the second
    // one.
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
        // The candidate is post 42 with its publishing time and the time of its last fetch, both
        // counted back from the present time.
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
    // The spans come out in days: 26 hours are 1 day and 2 / 24, 2 weeks are 14 days, a month
    // counts as 30 days and a year as 365. An unknown unit gives 0, whatever the count.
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
    // The post needs its server key first, because each stored comment carries that key in its own
    // column.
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
    // The return value counts new rows only. The same two comments are passed again below together
    // with a third, and just that one counts.
    EXPECT_EQ(db_->SaveIncomingComments(done), 2);
    done.Comments.append(comment(QStringLiteral("c2"), {}, QStringLiteral("second")));
    EXPECT_EQ(db_->SaveIncomingComments(done), 1) << "known comments are not added again";

    TVeyTaskGetCommentsCompleteRec failed = done;
    // A failed download stores nothing even if it carries comments: c3 must not show up in the
    // rows read at the end.
    failed.Header.Status = {false, 13, QStringLiteral("EJebServerError"), QStringLiteral("x")};
    failed.Comments = {comment(QStringLiteral("c3"), {}, QStringLiteral("lost"))};
    EXPECT_EQ(db_->SaveIncomingComments(failed), 0);

    TVeyTaskGetCommentsCompleteRec orphan = done;
    orphan.PostID = 99999;
    // A post the store lacks is raised as an exception, unlike the failed download above, which
    // quietly answers 0.
    EXPECT_THROW((void)db_->SaveIncomingComments(orphan), std::exception);

    TFbConnection connection;
    connection.Open(path_);
    connection.Transaction().Start();
    TFbQuery q(connection);
    // Read on a separate connection, so uncommitted rows would not be seen.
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
    // The day comes from the record's download time, not from the comments' own date of 1 May.
    EXPECT_EQ(q.Field(0).toDate(), QDate(2026, 5, 2));
    q.Close();
    connection.Transaction().Commit();
    connection.Close();
    // The trackback keeps an empty comment id in its row; its link only served as the key for
    // recognising it.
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
    // The rows build on each other: b1 is stored, then recognised, then updated because its text
    // changed. b2 names a post the store does not have, and the last one has neither an id nor a
    // link to be known by.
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
    // Holds the number b1 got when it was first saved; the later saves of b1 must answer with the
    // same one.
    int32_t first = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.comment.Text2.toStdString());
        uint8_t result = 99;
        int32_t id = 0;
        TVeyExecutionStatusRec status;
        // True means that the call went through, not that a comment was stored. The last row also
        // gives true, and only its result value says that it was not saved.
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
    // An unknown blog is a real failure: the call gives false and fills the status, but does not
    // raise.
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
    // A dash marks a comment without a post, so the comparison below also shows which of the two
    // was linked.
    for (q.Open(); !q.Eof(); q.Next())
        stored << q.Field(0).toString() + u'|' + q.Field(1).toString() + u'|' +
                      (q.Field(2).isNull() ? QStringLiteral("-") : QStringLiteral("post"));
    q.Close();
    connection.Transaction().Commit();
    connection.Close();
    // Five saves leave two rows: b1 once with its edited text, and b2 without a post.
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
    // Noting a synchronisation for an unknown blog raises, unlike saving a comment for one.
    EXPECT_THROW(db_->SaveLastSyncInfo(99999, sync), std::exception);
}

// An id decides the key alone, so adding a link changes nothing. Without an id the key is the
// SHA-1 digest of the link.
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

// Rules {0, 7, every hour}: a post of three days whose comments were fetched
// 61 minutes ago is due, one fetched 59 minutes ago is not, one of ten days
// is out of bounds, a record made just now counts as fetched just now, and a
// row never published is no candidate.
TEST_F(DBTaskInfoTest, PostsDueForCommentDownloadComeFromTheStoredRulesAndPosts) {
    QList<int32_t> due = {99};
    db_->GetPostsDueForCommentDownload(due);
    EXPECT_TRUE(due.isEmpty()) << "no posts on their servers";

    // Taken from the real clock, because the look-up under test is given no time of its own. The
    // cases stay one minute off the hour, which leaves room for the test's own running time.
    const TDateTime now = DateTimeFromQDateTime(QDateTime::currentDateTime());
    const TDateTime minute = 1.0 / 1440;
    struct Post {
        int32_t article;
        TDateTime age;
        TDateTime fetched;  // ago; 0: never
        bool due;
    };
    // Article 1 alone meets the hourly rule. Article 2 was fetched too recently, and article 3 is
    // 10 days old, outside 0 to 7 as well as 30 to 60.
    const Post posts[] = {
        {1, 3, 61 * minute, true},
        {2, 3, 59 * minute, false},
        {3, 10, 61 * minute, false},
        {4, 3, 0, false},  // never fetched: the record's making counts as the last fetch
    };
    QList<int32_t> expected;
    for (const Post& post : posts) {
        db_->SaveNewPostResult(
            {post.article, kBlog, QStringLiteral("p-%1").arg(post.article), {}, now - post.age, 0});
        TVeyPublishPostInfoRec info;
        db_->GetPublishPostInfo(post.article, kBlog, info);
        ASSERT_GT(info.PostId, 0);
        // The last fetch is set the way a download sets it: a successful record without comments
        // still stores its download time.
        if (post.fetched > 0) {
            TVeyTaskGetCommentsCompleteRec fetched;
            fetched.Header.Status = {true, 0, {}, {}};
            fetched.PostID = info.PostId;
            fetched.DownloadTime = now - post.fetched;
            (void)db_->SaveIncomingComments(fetched);
        }
        if (post.due)
            expected << info.PostId;
    }
    // Has a record but no server key, so the candidates below number four and not five.
    db_->UpdatePostRecord(5, kBlog, kPostStatusPublishing);  // never on the server

    TVeyCommentDownloadPostArray candidates;
    db_->GetPostsForCommentDownload(candidates);
    EXPECT_EQ(candidates.size(), 4);
    db_->GetPostsDueForCommentDownload(due);
    // Candidates alone are not enough: without a stored rule no post is due.
    EXPECT_TRUE(due.isEmpty()) << "no rules stored";

    IPtr<ILannixBlogPost> store;
    root_->GetBlogPost(store.put());
    TJovExecResultRec saved;
    // The first rule fits none of the posts, so the look-up has to go on to the second. The check
    // below also relies on the rules keeping their order.
    store->SaveCommentDownloadRules({{30, 60, 3, 1}, {0, 7, 2, 1}}, saved);
    ASSERT_EQ(saved.Result, 0) << saved.Error.ErrorMessage.toStdString();
    TVeyCommentDownloadRuleArray rules;
    db_->GetCommentDownloadRules(rules);
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[1].UpperDays, 7);
    EXPECT_EQ(rules[1].Unit, 2);
    db_->GetPostsDueForCommentDownload(due);
    EXPECT_EQ(due, expected);
}

// Each account or post operation changes what the store then reads back, and
// says false for a row the store lacks.
TEST_F(DBTaskInfoTest, AccountAndPostOperationsChangeTheirRows) {
    {
        // A block of its own, so the connection is closed and gone before the database object is
        // used.
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        for (const char* row :
             {"insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) values "
              "(4, 'other', 4)",
              "insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_NAME, "
              "CVKDMBA_HOST_ID, CVKDMBA_LAST_SYNC_HOME) values (5, 'm', 1, '123')"})
            connection.ExecuteImmediate(QString::fromLatin1(row));
        connection.Transaction().Commit();
        connection.Close();
    }
    db_->SaveNewPostResult({1, kBlog, QStringLiteral("p-1"), {}, NoDateTime, 0});
    TVeyPublishPostInfoRec post;
    db_->GetPublishPostInfo(1, kBlog, post);
    ASSERT_GT(post.PostId, 0);
    // Reads the blog again on each call, so a check sees the stored state and not a copy from
    // before the operation.
    const auto blog = [this] {
        TVeyImportPostInfoRec info;
        db_->GetImportPostInfoEx(kBlog, info);
        return info;
    };
    // Gives the last known status id of timeline 1 of micro blog account 5, which the insert above
    // set to 123.
    const auto latest = [this] {
        IPtr<ILannixMicroBlogAccount> accounts;
        root_->GetMicroBlogAccount(accounts.put());
        QString id;
        TDateTime time = NoDateTime;
        accounts->GetLatestStatus(5, 1, id, time);
        return id;
    };
    struct Case {
        const char* name;
        std::function<bool()> call;
        bool done;
        std::function<bool()> seen;
    };
    // The cases run in this order and share the store. A refused call is checked against what the
    // case before it left: the host is still 7 after the unknown account, and the blog still
    // belongs to account 4 after the hand-over to account 99. A check that simply gives true
    // leaves only the return value to be tested.
    const Case cases[] = {
        {"the account's host", [&] { return db_->CallBlogAccountA(3, 7); }, true,
         [&] { return blog().Account.Kind == 7; }},
        {"no such account", [&] { return db_->CallBlogAccountA(99, 7); }, false,
         [&] { return blog().Account.Kind == 7; }},
        {"media uploads", [&] { return db_->CallBlogAccountB(3, 1); }, true, [] { return true; }},
        {"media of no account", [&] { return db_->CallBlogAccountB(99, 1); }, false,
         [] { return true; }},
        {"the blog handed over", [&] { return db_->CallBlogAccountC(kBlog, 4); }, true,
         [&] { return blog().Account.AccountId == 4; }},
        {"to no account", [&] { return db_->CallBlogAccountC(kBlog, 99); }, false,
         [&] { return blog().Account.AccountId == 4; }},
        {"the post's status",
         [&] { return db_->CallBlogPostOperation(post.PostId, kPostStatusEditing); }, true,
         [&] {
             TVeyPublishPostInfoRec read;
             db_->GetPublishPostInfo(1, kBlog, read);
             return read.PostStatus == kPostStatusEditing;
         }},
        {"no such post", [&] { return db_->CallBlogPostOperation(9999, 1); }, false,
         [] { return true; }},
        {"no such timeline", [&] { return db_->CallMicroBlogAccount(5, 9); }, false,
         [&] { return latest() == QStringLiteral("123"); }},
        {"the timeline forgotten", [&] { return db_->CallMicroBlogAccount(5, 1); }, true,
         [&] { return latest().isEmpty(); }},
    };
    for (const Case& c : cases) {
        // The operation has to run before its effect is read, so these two lines cannot be
        // swapped.
        EXPECT_EQ(c.call(), c.done) << c.name;
        EXPECT_TRUE(c.seen()) << c.name;
    }
}

TEST_F(DBTaskInfoTest, BlogsArePostlessLookUpsAndCommentDownloadsCarryTheirBlogs) {
    TVeyBlogInfoRec blog;
    ASSERT_TRUE(db_->GetBlogInfo(kBlog, blog));
    // In this look-up BlogID is the blog's own number, since no post is involved.
    EXPECT_EQ(blog.BlogID, kBlog);
    EXPECT_EQ(blog.BlogURL, QStringLiteral("http://127.0.0.1/notes"));
    EXPECT_EQ(blog.Text1, QStringLiteral("srv-9"));
    EXPECT_EQ(blog.BlogType, kHost);
    EXPECT_FALSE(db_->GetBlogInfo(999, blog));
    TVeyImportPostInfoRec none;
    // Set so that its loss can be seen: this look-up empties the caller's record for an unknown
    // blog, whereas GetPublishPostInfo leaves it alone.
    none.PostKey = QStringLiteral("x");
    db_->GetImportPostInfoEx(999, none);
    EXPECT_EQ(none.BlogList.BlogId, 0);
    EXPECT_TRUE(none.PostKey.isEmpty());

    // Article 1 gets a server key and article 2 merely a record. Only the first can have comments
    // on a server, so only it may be listed.
    db_->SaveNewPostResult({1, kBlog, QStringLiteral("p-1"), {}, NoDateTime, 0});
    db_->UpdatePostRecord(2, kBlog, kPostStatusPublishing);
    TVeyCommentDownloadInfoArray posts;
    db_->GetCommentDownloadInfo(1, posts);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].PostKey, QStringLiteral("p-1"));
    EXPECT_EQ(posts[0].Blog.BlogID, kBlog);
    EXPECT_EQ(posts[0].Blog.BlogURL, QStringLiteral("http://127.0.0.1/notes"))
        << "the comment feed is found from it";
    db_->GetCommentDownloadInfo(2, posts);
    EXPECT_TRUE(posts.isEmpty()) << "never on the server";
}

TEST_F(DBTaskInfoTest, AnArticleGetsAWaitingRecordOnAnotherBlogWithItsSettings) {
    {
        // Adds blog 21 under the same account 3, as the target of the copy.
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        connection.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, CVKDBL_LIST_ID, "
            "CVKDBL_CVKDBA_ID) values (21, 'More', 'http://127.0.0.1/more', 'srv-10', 3)"));
        connection.Transaction().Commit();
        connection.Close();
    }
    db_->SaveNewPostResult(
        {1, kBlog, QStringLiteral("p-1"), {}, EncodeDateTime(2026, 3, 4, 5, 6), 0});
    // The arguments are the source blog, the target blog and the article.
    db_->SavePostPropertyOfBlog(kBlog, 21, 1);
    TVeyPublishPostInfoRec copied;
    db_->GetPublishPostInfo(1, 21, copied);
    EXPECT_GT(copied.PostId, 0);
    // The copy waits with status 60 and without a key. Key and link belong to the source blog's
    // server and must not be carried over.
    EXPECT_EQ(copied.PostStatus, 60);
    EXPECT_TRUE(copied.PostKey.isEmpty()) << "not on that server yet";
    TVeyPublishPostInfoRec original;
    db_->GetPublishPostInfo(1, kBlog, original);
    EXPECT_EQ(original.PostKey, QStringLiteral("p-1")) << "the source record stays";
}

TEST_F(DBTaskInfoTest, PictureIdsAndTheJobText) {
    IPtr<IVeyDBTaskPhoto> photos;
    root_->GetPhoto(photos.put());
    ASSERT_TRUE(photos);
    // QBuffer works on this array without copying it, so the array must outlive the buffer.
    QByteArray bytes("picture");
    QBuffer picture(&bytes);
    picture.open(QIODevice::ReadOnly);
    TJovExecResultRec stored;
    photos->StoreWebPicture(QStringLiteral("ABCDEF"), QStringLiteral("png"), nullptr, &picture,
                            stored);
    ASSERT_EQ(stored.Result, 0) << stored.Error.ErrorMessage.toStdString();
    TJovPhotoIdsRec ids;
    db_->GetPhotoIds(QStringLiteral("ABCDEF"), ids);
    EXPECT_GT(ids.WebPictureId, 0);
    EXPECT_EQ(ids.PhotoId, 0) << "no photo has that content digest";
    // The record still holds the ids of the picture found before, so the 0 shows that a miss
    // resets it.
    db_->GetPhotoIds(QStringLiteral("000000"), ids);
    EXPECT_EQ(ids.WebPictureId, 0);

    // Preset to show that an empty job list also empties the caller's text.
    QString text = QStringLiteral("stale");
    db_->GetNetworkTaskText(text);
    EXPECT_TRUE(text.isEmpty());
    IPtr<ILannixDBInfo> jobs;
    root_->GetNetworkTask(jobs.put());
    ASSERT_TRUE(jobs);
    TJovRoTaskJobRec job;
    job.TaskType = 7;
    job.ReferenceId = 70;
    job.Description = QStringLiteral("Publish \"Notes\"");
    job.StartTime = EncodeDateTime(2026, 3, 4, 5, 6);
    TJovExecResultRec added;
    const int32_t id = jobs->AddJob(job, added);
    ASSERT_GT(id, 0) << added.Error.ErrorMessage.toStdString();
    db_->GetNetworkTaskText(text);
    // One job makes one line of four fields separated by tabs: the job's number, its type 7, a 0
    // and the description with its quotes unchanged. The reference id 70 and the start time do not
    // appear.
    EXPECT_EQ(text, QStringLiteral("%1\t7\t0\tPublish \"Notes\"").arg(id));
}

// Reads one value of the store's file.
QVariant StoredValue(const QString& path, const QString& sql) {
    TFbConnection connection;
    connection.Open(path);
    connection.Transaction().Start();
    TFbQuery q(connection);
    q.SetSQL(sql);
    q.Open();
    // A result without rows and a null field both come back as a null value, so a caller cannot
    // tell them apart.
    const QVariant value = q.Eof() ? QVariant() : q.Field(0);
    q.Close();
    connection.Transaction().Commit();
    connection.Close();
    return value;
}

// Stores a small picture under the key and returns its number. The result of the store call is not
// looked at here; callers check that the number is above 0.
int32_t StoreWebPicture(TLannix& root, const QString& key) {
    IPtr<IVeyDBTaskPhoto> photos;
    root.GetPhoto(photos.put());
    QByteArray bytes("picture");
    QBuffer picture(&bytes);
    picture.open(QIODevice::ReadOnly);
    TJovExecResultRec stored;
    photos->StoreWebPicture(key, QStringLiteral("png"), nullptr, &picture, stored);
    TJovPhotoIdsRec ids;
    photos->GetPhotoIds(key, ids);
    return ids.WebPictureId;
}

// An imported post becomes an article with its blog record, categories,
// tags and fetched pictures in one save.
TEST_F(DBTaskInfoTest, AnImportedPostIsStoredWithItsRecordCategoriesTagsAndPictures) {
    TFbConnection connection;
    connection.Open(path_);
    connection.Transaction().Start();
    // The category is known to the store beforehand under the server id c-7, so the import has a
    // row to link to.
    connection.ExecuteImmediate(
        QStringLiteral("insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CATEGORY_ID, "
                       "CVKDBC_CATEGORY_NAME, CVKDBC_CVKDBL_ID) values (70, 'c-7', 'Travel', %1)")
            .arg(kBlog));
    connection.Transaction().Commit();
    connection.Close();
    const int32_t photo = StoreWebPicture(*root_, QStringLiteral("KEY-1"));
    ASSERT_GT(photo, 0);

    TVeyArticleInfoRec article;
    article.Title = QStringLiteral("From the blog");
    article.TagNames = {QStringLiteral("sea"), QStringLiteral("rain")};
    TJovPostPropertyInfoRec post;
    post.BlogId = kBlog;
    post.PostId = QStringLiteral("srv-post-5");
    post.Permalink = QStringLiteral("http://127.0.0.1/notes/5");
    post.PostDateTime = EncodeDateTime(2026, 2, 1, 18, 0);
    post.PostStatus = 0;
    post.Categories = {{QStringLiteral("c-7"), QStringLiteral("Travel")}};
    // The first picture was fetched and has a stored number; the second stays on the web and has
    // none. Only the first may leave a row with the article.
    const TJovArticleImageInfoArray pictures = {
        {photo, QStringLiteral("KEY-1"), QStringLiteral("http://127.0.0.1/a.png"),
         QStringLiteral("/tmp/a.png"), kJovPictureLocalFile},
        {0, {}, QStringLiteral("http://127.0.0.1/b.png"), {}, kJovPictureWeb},
    };
    TJovSaveImportArticleReturnRec answer;
    TVeyExecutionStatusRec status;
    db_->SaveImportedArticle(article, post, QByteArray("<p>body</p>"), QStringLiteral("body"),
                             pictures, 0, 51, 0, answer, status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    // Numbers 1 to 6 belong to the fixture's articles, so a new article has to lie above them.
    ASSERT_GT(answer.ArticleId, 6);
    EXPECT_TRUE(answer.Photos.isEmpty());
    // The call takes the categories out of the caller's record, which is why they are filled in
    // again before the second save.
    EXPECT_TRUE(post.Categories.isEmpty()) << "the categories moved into the save";

    const QString id = QString::number(answer.ArticleId);
    EXPECT_EQ(StoredValue(path_, QStringLiteral("select CVKDAR_ARTICLE_TITLE from "
                                                "JEB_VKD_ARTICLE where CVKDAR_ID = ") +
                                     id)
                  .toString(),
              article.Title);
    QStringList tags = StoredValue(path_, QStringLiteral("select list(CVKDAT_TAG_NAME, ',') from "
                                                         "JEB_VKD_ARTICLE_TAG where "
                                                         "CVKDAT_CVKDAR_ID = ") +
                                              id)
                           .toString()
                           .split(QLatin1Char(','));
    // The SQL list() promises no order, so the names are sorted before they are compared.
    tags.sort();
    EXPECT_EQ(tags, QStringList({QStringLiteral("rain"), QStringLiteral("sea")}));
    EXPECT_EQ(StoredValue(path_, QStringLiteral("select CVKDPP_POST_ID from JEB_VKD_POST_PROPERTY "
                                                "where CVKDPP_CVKDAR_ID = ") +
                                     id)
                  .toString(),
              post.PostId);
    // Goes from the article's post record over the link table to the category's name, so it finds
    // nothing if either link was not written.
    EXPECT_EQ(StoredValue(path_, QStringLiteral("select C.CVKDBC_CATEGORY_NAME from "
                                                "JEB_VKD_BLOG_POST_CATEGORY PC join "
                                                "JEB_VKD_BLOG_CATEGORY C on C.CVKDBC_ID = "
                                                "PC.CVKDBPC_CVKDBC_ID join JEB_VKD_POST_PROPERTY P "
                                                "on P.CVKDPP_ID = PC.CVKDBPC_CVKDPP_ID where "
                                                "P.CVKDPP_CVKDAR_ID = ") +
                                     id)
                  .toString(),
              QStringLiteral("Travel"));
    EXPECT_EQ(
        StoredValue(path_, QStringLiteral("select list(CVKDAO_OBJECT_ID, ',') from "
                                          "JEB_VKD_ARTICLE_OBJECT where CVKDAO_CVKDAR_ID = ") +
                               id)
            .toString(),
        QString::number(photo))
        << "a picture that stays on the web has no row";
    // A backed-up post is the entry published there, shared at the post's time.
    EXPECT_EQ(StoredValue(path_, QStringLiteral("select CVKDAR_PUBLISH_STATUS from "
                                                "JEB_VKD_ARTICLE where CVKDAR_ID = ") +
                                     id)
                  .toInt(),
              2);
    // The shared time is the post's own date on the blog, not the moment of the import.
    EXPECT_EQ(StoredValue(path_, QStringLiteral("select CVKDAR_LAST_PUB_DATETIME from "
                                                "JEB_VKD_ARTICLE where CVKDAR_ID = ") +
                                     id)
                  .toDateTime(),
              QDateTimeFromDateTime(post.PostDateTime));

    // Saved again over the same article: still one article, one record.
    article.ArticleID = answer.ArticleId;
    article.Title = QStringLiteral("Edited on the blog");
    post.Categories = {{QStringLiteral("c-7"), QStringLiteral("Travel")}};
    db_->SaveImportedArticle(article, post, QByteArray("<p>new</p>"), QStringLiteral("new"),
                             pictures, 0, 51, 0, answer, status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_EQ(answer.ArticleId, article.ArticleID);
    // Counted over the whole table by server key, so a second record would show even if it hung on
    // another article.
    EXPECT_EQ(StoredValue(path_, QStringLiteral("select count(*) from JEB_VKD_POST_PROPERTY "
                                                "where CVKDPP_POST_ID = 'srv-post-5'"))
                  .toInt(),
              1);
    EXPECT_EQ(StoredValue(path_, QStringLiteral("select CVKDAR_ARTICLE_TITLE from "
                                                "JEB_VKD_ARTICLE where CVKDAR_ID = ") +
                                     id)
                  .toString(),
              article.Title);
}

TEST_F(DBTaskInfoTest, AnImportedArticleKeepsItsEditorKindAsTheEditorOpensIt) {
    const struct {
        uint8_t given;
        // The kinds 0, 1 and 50 are stored as given; 2 and 255 become 51, and 51 itself stays.
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {50, 50}, {2, 51}, {51, 51}, {255, 51}};
    for (const auto& c : cases) {
        TVeyArticleInfoRec article;
        article.Title = QStringLiteral("kind");
        TJovPostPropertyInfoRec post;  // no blog: no record
        TJovSaveImportArticleReturnRec answer;
        TVeyExecutionStatusRec status;
        db_->SaveImportedArticle(article, post, {}, {}, {}, 0, c.given, 0, answer, status);
        ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
        EXPECT_EQ(StoredValue(path_, QStringLiteral("select CVKDAR_ARTICLE_TYPE from "
                                                    "JEB_VKD_ARTICLE where CVKDAR_ID = %1")
                                         .arg(answer.ArticleId))
                      .toInt(),
                  c.expected)
            << int(c.given);
    }
}

// A picture whose photo the library now keeps under another id stores
// nothing and is named with that id; saved again with it, the article is
// stored. A picture whose photo is gone for good fails the save plainly.
TEST_F(DBTaskInfoTest, AnImportWithMovedPicturesIsAnsweredWithTheirIdsAndStoresNothing) {
    const int32_t photo = StoreWebPicture(*root_, QStringLiteral("KEY-2"));
    ASSERT_GT(photo, 0);
    // Counts the articles anew on each call; the refused saves below must leave the number as it
    // was.
    const auto articles = [this] {
        return StoredValue(path_, QStringLiteral("select count(*) from JEB_VKD_ARTICLE")).toInt();
    };
    const int before = articles();
    TVeyArticleInfoRec article;
    article.Title = QStringLiteral("Pictures");
    TJovPostPropertyInfoRec post;
    post.BlogId = kBlog;
    post.PostId = QStringLiteral("srv-post-6");
    // The number is wrong on purpose, while the key is that of the stored picture, so the store
    // can find the right number by the key.
    TJovArticleImageInfoArray pictures = {{photo + 1000, QStringLiteral("KEY-2"),
                                           QStringLiteral("http://127.0.0.1/c.png"),
                                           QStringLiteral("/tmp/c.png"), kJovPictureLocalFile}};
    TJovSaveImportArticleReturnRec answer;
    TVeyExecutionStatusRec status;
    db_->SaveImportedArticle(article, post, {}, {}, pictures, 0, 51, 0, answer, status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 114);
    // The refusal carries what is needed for another attempt: the right number, and the source
    // that tells which picture it belongs to.
    ASSERT_EQ(answer.Photos.size(), 1);
    EXPECT_EQ(answer.Photos[0].PhotoId, photo);
    EXPECT_EQ(answer.Photos[0].Source, pictures[0].Source);
    EXPECT_EQ(articles(), before);

    // Takes over the number from the answer, after which the same save goes through and adds one
    // article.
    pictures[0].PhotoId = answer.Photos[0].PhotoId;
    db_->SaveImportedArticle(article, post, {}, {}, pictures, 0, 51, 0, answer, status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_TRUE(answer.Photos.isEmpty());
    EXPECT_EQ(articles(), before + 1);

    // Neither the number nor the key is known now, so there is no right number to offer. The error
    // text names the picture's address instead, and the list in the answer stays empty.
    pictures[0] = {photo + 1000,
                   QStringLiteral("NO-SUCH-KEY"),
                   QStringLiteral("http://x/d.png"),
                   {},
                   kJovPictureLocalFile};
    // Asks for a new article again, so that a save wrongly let through would raise the count.
    article.ArticleID = 0;
    post.PostId = QStringLiteral("srv-post-7");
    db_->SaveImportedArticle(article, post, {}, {}, pictures, 0, 51, 0, answer, status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 114);
    EXPECT_TRUE(status.ErrorMessage.contains(QStringLiteral("http://x/d.png")))
        << status.ErrorMessage.toStdString();
    EXPECT_TRUE(answer.Photos.isEmpty()) << "only moved pictures are listed";
    EXPECT_EQ(articles(), before + 1);
}

// The manager on the same store, reached as the program reaches it: the
// loaded task layer signs in and the manager attaches with the token.
class ManagerStoreTest : public DBTaskInfoTest {
protected:
    void SetUp() override {
        // The base class comes first, because the login below needs the filled store file at
        // path_.
        DBTaskInfoTest::SetUp();
        EnsureTestApp();
        // The library has to be loaded before GetDBTask can hand out the object that signs in.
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
        // Both references go before the libraries are freed: an object whose code lies in an
        // unloaded library could no longer be released.
        manager_ = nullptr;
        loaded_ = nullptr;
        FreeServiceLibraries();
    }

    IPtr<ILannix> loaded_;
    // Filled by the login in SetUp; a test passes it on to attach the manager to the store.
    TJovDBAuthenticateToken token_;
    IPtr<TVeyBlogManager> manager_;
};

TEST_F(ManagerStoreTest, RefusedTokenRaisesTheConnectText) {
    // The path is the right one and only the token text is wrong, so the refusal must come from
    // checking the token.
    TJovDBAuthenticateToken forged{QStringLiteral("0123"), path_};
    try {
        manager_->SetDatabaseSession(forged);
        FAIL() << "accepted a forged token";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cant Connect the DB!"));
    }
}

// An article with nothing on a server needs no task and is reported during the call itself; the
// others go into a task. The call returns the task's number, or -1 if no task was needed.
TEST_F(ManagerStoreTest, ArticlesWithoutPublishedPostsAreReportedDeletedAtOnce) {
    manager_->SetDatabaseSession(token_);
    std::vector<std::pair<uint8_t, int32_t>> reported;
    manager_->SetOnArticlePostsDeleted(
        [&](uint8_t all, int32_t article) { reported.emplace_back(all, article); });
    // Gives article 2 a record without a server key. It has to be treated like article 1, which
    // has no record at all.
    db_->UpdatePostRecord(2, kBlog, kPostStatusPublishing);  // a row, never on the server

    TVeyDeletePostTaskArray tasks;
    EXPECT_EQ(manager_->DeleteArticlePosts({1, 2}, tasks), -1);
    // Checked straight after the call, without processing events, so the reports must have come
    // before it returned.
    EXPECT_EQ(reported, (std::vector<std::pair<uint8_t, int32_t>>{{1, 1}, {1, 2}}));
    EXPECT_TRUE(tasks.isEmpty());

    db_->SaveNewPostResult({3, kBlog, QStringLiteral("p-3"), {}, NoDateTime, 0});
    reported.clear();
    const int32_t taskID = manager_->DeleteArticlePosts({1, 3}, tasks);
    EXPECT_GT(taskID, 0);
    // Article 3 is not reported yet, because its post still has to be deleted on the server by the
    // task.
    EXPECT_EQ(reported, (std::vector<std::pair<uint8_t, int32_t>>{{1, 1}}));
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].Post.PostKey, QStringLiteral("p-3"));
    EXPECT_GT(tasks[0].SubTaskID, 0);
    // Lets pending events run first, so that a submission delivered through the event loop has
    // reached the queue when it is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(manager_->MainQueue().Count(), 1);
    EXPECT_EQ(dynamic_cast<TVeyBlogTaskInQueue*>(manager_->MainQueue().GetItem(0))->Kind(), 7);
}

}  // namespace

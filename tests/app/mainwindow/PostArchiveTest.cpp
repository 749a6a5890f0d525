/*
 * Drives the archive tree of one article against a test store with a fake job list, and checks
 * what the nodes show, what is stored and what is asked of the jobs. Open loads an article and
 * hands its task to a new frame; job rows then come in directly through ApplyJobRow or through the
 * callbacks that the frame gave the fake. PostNode, StoredStatus and Scalar read the outcome from
 * the tree, the loaded records and the database, which can differ on purpose. Cancel, retry and
 * delete requests all land in jobs.calls, in the order they were made.
 */
#include "../../support/TestWait.h"
#include "BlogSideStore.h"
#include "JebDBTreeList.h"
#include "JovArticleTask.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibBlogTaskController.h"
#include "KibDataBlogArchive.h"
#include "KibDataBloggingDB.h"
#include "KibDataTavrickDB.h"
#include "KibFrameBlogArchive.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

// Readable failures of text comparisons.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The job list as the archive reaches it: the callbacks that the frame gave
// and what it asked to cancel or retry.
class TFakeJobs final : public IKibPostArchiveJobs {
public:
    // Keeps one set of callbacks, so a second registration replaces the first. Keys start at 1,
    // which leaves 0 unused.
    int AddObserver(const QString& Name, int32_t ArticleId, TCallbacks Callbacks) override {
        std::lock_guard lock(mutex);
        callbacks = std::move(Callbacks);
        observedArticle = ArticleId;
        return ++keys;
    }
    // Clears the only slot whatever key is given, so an old observer has to leave before a new one
    // registers.
    void RemoveObserver(int) override {
        std::lock_guard lock(mutex);
        callbacks = {};
        ++removed;
    }
    // The return value tells the frame whether there was a job to cancel; with hasJob false, the
    // frame removes the branch itself.
    bool CancelJob(int32_t ArticleId, int32_t BlogId) override {
        calls << QStringLiteral("cancel %1/%2").arg(ArticleId).arg(BlogId);
        return hasJob;
    }
    bool RetryJob(int32_t ArticleId, int32_t BlogId) override {
        calls << QStringLiteral("retry %1/%2").arg(ArticleId).arg(BlogId);
        return hasJob;
    }
    void Change(const TKibArchiveJobRowRec& row) {
        // The lock is held during the callback, so a callback that added or removed an observer on
        // this thread would deadlock. In return, RemoveObserver waits until a running callback is
        // done.
        std::lock_guard lock(mutex);
        if (callbacks.RowChanged)
            callbacks.RowChanged(row);
    }

    // Guards the callbacks and the writes to the counters and observedArticle. The list of calls
    // is written without it, so cancel, retry and delete belong on the test's own thread.
    std::mutex mutex;
    TCallbacks callbacks;
    int keys = 0;
    int removed = 0;
    int32_t observedArticle = 0;
    bool hasJob = true;
    QStringList calls;
};

class PostArchive : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs, so it has
        // to cope with a frame and a task that were never made.
        for (const char* library : {"Dunmere.dll", "Eskrow.dll"})
            ASSERT_TRUE(LoadServiceLibrary(QString::fromLatin1(library))) << library;
        SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
        // The published posts of article 1 as a finished publish leaves them.
        Execute(
            QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_STATUS = 10, "
                           "CVKDPP_WANT_PUBLISH = 'Y' where "
                           "CVKDPP_ID in (101, 107)"));
        SetKibPostArchiveJobs(&jobs);
        // Only the return value counts here: true means that a task still holds the blog's post.
        // The info record stays as it was passed.
        publishing_.Hooks.GetPostInfo = [this](int32_t, int32_t blogId, TKibBlogPostTaskInfoRec&) {
            return heldBlogs.contains(blogId);
        };
        // Shares the list with cancel and retry, so an empty list proves that none of the three
        // was requested.
        publishing_.Hooks.DeletePosts = [this](int32_t article, int32_t blog) {
            jobs.calls << QStringLiteral("delete %1/%2").arg(article).arg(blog);
        };
    }
    void TearDown() override {
        // The frame goes first, because it holds a plain pointer to the task and removes its
        // observer on the way out, while the job list is still set.
        frame.reset();
        task_.reset();
        SetKibPostArchiveJobs(nullptr);
        SetdmBloggingDB(nullptr);
        BlogSideStore::TearDown();
    }

    // Article 1 has posts on blog 11 (account 1) and blog 21 (account 2).
    void Open(int32_t articleId) {
        task_ = MakeInterfaced<TJovArticleTask>();
        task_->Initialize(DatabaseToken(), 0);
        Properties()->LoadArticle(articleId);
        // In a repeated Open the assignment destroys the old frame before the new one gets its
        // task. The old observer's removal therefore cannot wipe the callbacks that the new frame
        // registers for its article.
        frame = std::make_unique<TframBlogArchive>();
        // Has to come before ShowArticleTask: while the tree is built, GetPostInfo decides whether
        // a post stored as running is shown as publishing or as incomplete.
        frame->Module().SetPublishing(&publishing_);
        frame->resize(300, 200);
        frame->ShowArticleTask(task_.get());
    }
    IPtr<IJovArticleTaskProperties> Properties() {
        IPtr<IJovArticleTaskProperties> p;
        task_->GetProperties(p);
        return p;
    }
    int16_t StoredStatus(int32_t blogId) {
        IPtr<IVeyBlogPostInfo> record = Properties()->GetBlogPostList()->FindByBlogId(blogId);
        // A stored status can be -1, so a missing record needs a value that the tests do not use
        // as a code.
        return record ? record->GetPostStatus() : int16_t{-999};
    }
    bool HasRecord(int32_t blogId) {
        return static_cast<bool>(Properties()->GetBlogPostList()->FindByBlogId(blogId));
    }
    // Title, image and menu of the post node of the blog; "none" without.
    QString PostNode(int32_t blogId) {
        TdmBlogArchive& m = frame->Module();
        int32_t id = m.FindChild(blogId, ArchiveNode::Post);
        if (id == 0)
            id = m.FindChild(blogId, ArchiveNode::Page);
        // Leaves the focus on the post node, so a following DeleteFocused or ActivateFocused acts
        // on it.
        if (id == 0 || !m.FocusNode(id))
            return QStringLiteral("none");
        TClientDataSet& t = m.cdsBlogArchive;
        // The menu kind comes from the state alone. In the tables below 0 goes with a post in
        // order, 1 with a running or scheduled job, 2 with a failed or incomplete new post and 3
        // with an update or deletion that did not go through.
        return QStringLiteral("%1 | %2 | %3 | %4")
            .arg(t.FieldByName(QStringLiteral("State")).AsInteger())
            .arg(t.FieldByName(QStringLiteral("NodeTitle")).AsString())
            .arg(t.FieldByName(QStringLiteral("NodeImage")).AsInteger())
            .arg(TdmBlogArchive::MenuKindOfState(
                t.FieldByName(QStringLiteral("State")).AsInteger()));
    }
    // Account and blog nodes use the account's and blog's own numbers as ids, so "2" is account 2
    // and "21" its blog. Post nodes have to be looked up with FindChild.
    QStringList Ids() { return ColumnOf(frame->Module().cdsBlogArchive, QStringLiteral("Id")); }

    TFakeJobs jobs;
    // Read through the hook while the tree is built, so it has to be filled before Open.
    QList<int32_t> heldBlogs;
    std::unique_ptr<TframBlogArchive> frame;
    IPtr<TJovArticleTask> task_;
    // The frame's module keeps a pointer to this. Being declared later, it would be destroyed
    // before the frame if TearDown did not reset the frame first.
    TKibPublishRequests publishing_;
};

TEST_F(PostArchive, JobRowsMoveThePostNodeAndStoreTheCode) {
    struct Case {
        const char* name;
        int type;
        uint8_t status;
        const char* node;  // state | title | image | menu
        int16_t stored;    // -999: the record is gone
    };
    // The stored codes combine outcome and operation: the last digit is 0 for a new post, 1 for an
    // update and 2 for a deletion. A failed update gives 161 and a failed deletion 162, while 110
    // and 112 are a new post and a deletion in progress. Types 101 and 104 both act as updates,
    // 102 and 105 both as deletions.
    const Case cases[] = {
        {"new post in progress", 100, 1, "2 | Publishing... | 53 | 1", 110},
        {"new post failed", 100, 2, "3 | Unable to publish post: timed out | 80 | 2", 160},
        {"new post done", 100, 3, "1 | http://127.0.0.1/new | 79 | 0", 10},
        {"update failed", 101, 2, "9 | Unable to publish post: timed out | 80 | 3", 161},
        {"update done", 104, 3, "7 | http://127.0.0.1/new | 79 | 0", 11},
        {"update cancelled", 101, 6, "0 | Alpha | 31 | 0", 351},
        {"new post removed", 103, 7, "5 | timed out | 53 | -1", 300},
        {"delete in progress", 102, 1, "14 | Deleting... | 53 | 1", 112},
        {"delete failed", 105, 2, "15 | timed out | 80 | 3", 162},
        {"delete cancelled", 102, 6, "18 | Unable to publish post: timed out | 80 | 3", 352},
        {"delete done", 102, 3, "none", -999},
        {"new post aborted", 100, 10, "none", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloads the article from the store, which undoes the earlier cases because they changed
        // only the loaded records. The aborted case writes to the database and therefore has to
        // stay last.
        Open(1);
        TKibArchiveJobRowRec row;
        row.TaskType = c.type;
        row.Status = c.status;
        row.TargetId = 11;
        row.SourceId = 1;
        // Each row carries both an address and an error, so the expected title shows which one the
        // state picks: a finished post takes the address, a failed one the message.
        row.Permalink = QStringLiteral("http://127.0.0.1/new");
        row.Error.Message = QStringLiteral("timed out");
        frame->ApplyJobRow(row);
        QCoreApplication::processEvents();
        EXPECT_EQ(PostNode(11), QString::fromLatin1(c.node));
        EXPECT_EQ(StoredStatus(11), c.stored);
        // Here the two sides part: the loaded record keeps the 10 it was read with, while the row
        // in the database turns to -1.
        if (c.status == KibJobStatus::Aborted) {
            // An aborted new post goes back to "none" in the store itself.
            EXPECT_EQ(Scalar(QStringLiteral("select CVKDPP_POST_STATUS from JEB_VKD_POST_PROPERTY "
                                            "where CVKDPP_ID = 101"))
                          .toInt(),
                      -1);
        }
        // The other blog's branch is never touched; its post has no address, so
        // the entry's title names it.
        EXPECT_EQ(PostNode(21), QStringLiteral("0 | Alpha | 31 | 0"));
    }
}

TEST_F(PostArchive, ThePublishedCountTakesEachBlogOnceWhileItsPostIsThere) {
    Open(1);
    // Two accounts, each with a blog and its post: six rows, two blogs.
    ASSERT_EQ(Ids().size(), 6);
    EXPECT_EQ(frame->GetPublishedBlogCount(), 2);
    struct Step {
        const char* name;
        int type;
        uint8_t status;
        int count;
    };
    // The steps build on each other in one open tree. A failed edit still counts, since the
    // earlier post remains on the blog. The deletion brings the count from 2 to 1, and it stays
    // there through the failed and the scheduled new post until one is done.
    const Step steps[] = {
        {"edit in progress, with pings", 101, KibJobStatus::InProgress, 2},
        {"edit done", 101, KibJobStatus::Done, 2},
        {"edit done again", 104, KibJobStatus::Done, 2},
        {"edit failed", 101, KibJobStatus::Failed, 2},
        {"deleted", 102, KibJobStatus::Done, 1},
        {"new post failed", 100, KibJobStatus::Failed, 1},
        {"new post scheduled", 100, KibJobStatus::Scheduled, 1},
        {"new post done", 100, KibJobStatus::Done, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        TKibArchiveJobRowRec row;
        row.TaskType = step.type;
        row.Status = step.status;
        row.TargetId = 11;
        row.SourceId = 1;
        // Gives the blog further nodes below it, which must not make the blog count twice.
        row.Pings = {{1, QStringLiteral("Ping-O-Matic")}};
        frame->ApplyJobRow(row);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->GetPublishedBlogCount(), step.count);
    }
}

TEST_F(PostArchive, ScheduledRowShowsItsStartTime) {
    Open(1);
    TKibArchiveJobRowRec row;
    row.TaskType = 100;
    row.Status = KibJobStatus::Scheduled;
    row.TargetId = 11;
    row.StartTime = EncodeDateTime(2027, 3, 4, 5, 6);
    frame->ApplyJobRow(row);
    // Formatted with the same locale as the running test, so the expected text holds under
    // whatever regional settings are active.
    const QString when =
        QLocale().toString(QDateTimeFromDateTime(row.StartTime), QLocale::ShortFormat);
    EXPECT_EQ(PostNode(11), QStringLiteral("24 | Time to publish: %1 | 98 | 1").arg(when));
}

TEST_F(PostArchive, RowsFromAnotherThreadArriveThroughTheWindow) {
    Open(1);
    EXPECT_EQ(jobs.observedArticle, 1);
    std::thread worker([this] {
        TKibArchiveJobRowRec row;
        row.TaskType = 100;
        row.Status = KibJobStatus::InProgress;
        row.TargetId = 11;
        row.Pings = {{1, QStringLiteral("Ping-O-Matic")}};
        // The worker changes the row right after this call and drops it at the end, so the frame
        // has to pass on a copy, not a reference.
        jobs.Change(row);
        row.Status = KibJobStatus::PublishedSubTasksFollow;
        row.Permalink = QStringLiteral("http://127.0.0.1/p");
        jobs.Change(row);
    });
    // Joining before any events are processed also proves that the callback does not wait for the
    // window's thread; if it did, this would hang.
    worker.join();
    // The blank after the digit matters: "1 |" matches the published state but not 14. That state
    // is reached although the pings are still to follow.
    ASSERT_TRUE(ProcessEventsUntil([&] { return PostNode(11).startsWith(QStringLiteral("1 |")); }));
    EXPECT_EQ(PostNode(11), QStringLiteral("1 | http://127.0.0.1/p | 79 | 0"));
    const int32_t pings = frame->Module().FindChild(11, ArchiveNode::Pings);
    ASSERT_NE(pings, 0);
    EXPECT_EQ(frame->Module().GetNodeName(pings), QStringLiteral("Ping Service"));
    // Destroyed here rather than in TearDown so that the removal can be counted; the later reset
    // then finds nothing to do.
    frame.reset();
    EXPECT_EQ(jobs.removed, 1);
}

TEST_F(PostArchive, InProgressWithoutPingsDropsTheOldPingNode) {
    Open(1);
    // Plants a ping node directly, without a job, so that the row below has something to drop.
    frame->Module().UpdatePings(11, ArchiveState::PingsWaiting, {{1, QStringLiteral("a")}});
    ASSERT_NE(frame->Module().FindChild(11, ArchiveNode::Pings), 0);
    TKibArchiveJobRowRec row;
    row.TaskType = 100;
    row.Status = KibJobStatus::InProgress;
    row.TargetId = 11;
    frame->ApplyJobRow(row);
    EXPECT_EQ(frame->Module().FindChild(11, ArchiveNode::Pings), 0);
}

TEST_F(PostArchive, RebuildMapsStoredStatusWithAndWithoutAHeldTask) {
    struct Case {
        int status;
        bool held;
        const char* node;
    };
    // A code for a running job means publishing only while a task holds the post; 110 gives state
    // 2 when held and 4 when not, and 61 gives 8 or 10. The failed codes have no message set here,
    // so the general text appears both as prefix and as message.
    const Case cases[] = {
        {110, true, "2 | Publishing... | 53 | 1"},
        {110, false, "4 | Incomplete Task | 88 | 2"},
        {61, true, "8 | Publishing... | 53 | 1"},
        {61, false, "10 | Incomplete Task | 88 | 3"},
        {163, false, "9 | Unable to publish post: Unable to publish post | 80 | 3"},
        {6, false, "3 | Unable to publish post: Unable to publish post | 80 | 2"},
        {13, false, "0 | Alpha | 31 | 0"},
        {300, false, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Execute(QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_STATUS = %1 where "
                               "CVKDPP_ID = 101")
                    .arg(c.status));
        heldBlogs = c.held ? QList<int32_t>{11} : QList<int32_t>{};
        Open(1);
        EXPECT_EQ(PostNode(11), QString::fromLatin1(c.node));
    }
}

TEST_F(PostArchive, DeleteFromTheArchiveOnlyTakesTheAccountWithItsLastBlog) {
    Open(1);
    // Account 1 with blog 11, account 2 with blog 21, each with its post.
    ASSERT_EQ(Ids().size(), 6);
    // Stands in for the question to the user: the return value confirms, and archiveOnly decides
    // between removing the record here and starting a job on the blog.
    frame->Module().AskDelete = [](const QString& message, bool& archiveOnly) {
        EXPECT_EQ(message, QStringLiteral("Do you want to delete \"Alpha\"?"));
        archiveOnly = true;
        return IDYES;
    };
    ASSERT_TRUE(frame->Module().FocusNode(21));
    ASSERT_TRUE(frame->Module().CanDeleteFocused());
    frame->Module().DeleteFocused();
    EXPECT_FALSE(Ids().contains(QStringLiteral("21")));
    // Blog 21 was the only blog of account 2, so the account node goes with it, while account 1
    // keeps its branch.
    EXPECT_FALSE(Ids().contains(QStringLiteral("2")));
    EXPECT_TRUE(Ids().contains(QStringLiteral("11")));
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from JEB_VKD_POST_PROPERTY where CVKDPP_ID = 107"))
            .toInt(),
        0);
    EXPECT_TRUE(jobs.calls.isEmpty());
}

TEST_F(PostArchive, DeleteOnTheBlogStartsTheJobAndKeepsTheStore) {
    Open(1);
    frame->Module().AskDelete = [](const QString&, bool& archiveOnly) {
        archiveOnly = false;
        return IDYES;
    };
    ASSERT_TRUE(frame->Module().FocusNode(frame->Module().FindChild(11, ArchiveNode::Post)));
    frame->Module().DeleteFocused();
    // The node changes as soon as the deletion is requested; no job row has come in yet.
    EXPECT_EQ(PostNode(11), QStringLiteral("14 | Deleting... | 53 | 1"));
    EXPECT_EQ(jobs.calls, QStringList{QStringLiteral("delete 1/11")});
    // A node in a job cannot be deleted again.
    EXPECT_FALSE(frame->Module().CanDeleteFocused());
}

TEST_F(PostArchive, CancelWithoutAJobRemovesTheBranch) {
    Open(1);
    // Makes CancelJob answer false, as if the job had already gone from the list.
    jobs.hasJob = false;
    // On a blog node cancel does nothing.
    ASSERT_TRUE(frame->Module().FocusNode(11));
    frame->CancelFocused();
    EXPECT_TRUE(jobs.calls.isEmpty());
    ASSERT_TRUE(frame->Module().FocusNode(frame->Module().FindChild(11, ArchiveNode::Post)));
    frame->CancelFocused();
    EXPECT_EQ(jobs.calls, QStringList{QStringLiteral("cancel 1/11")});
    // Nothing was left to cancel, so the post's whole branch goes, including account 1, which had
    // no other blog.
    EXPECT_FALSE(Ids().contains(QStringLiteral("11")));
    EXPECT_FALSE(Ids().contains(QStringLiteral("1")));
    EXPECT_TRUE(Ids().contains(QStringLiteral("21")));
}

TEST_F(PostArchive, EmptyArticleOffersShareAndDraftsPublish) {
    Open(3);  // article 3 never published; its record on blog 11 has status -1
    // The frame is never shown, so isVisible would be false in either case; isHidden looks at the
    // label's own flag.
    EXPECT_FALSE(frame->lmdpnfNoBlogPost()->isHidden());
    QList<std::pair<int, int>> published;
    frame->OnPublish = [&](uint8_t kind, int32_t blog) { published.append({kind, blog}); };
    frame->btnPublish()->click();
    // Code 10 with no address and the flag set gives a draft node, whose title invites a double
    // click in place of the missing link.
    frame->ApplyStatusCodeSimple(11, QString(), true, 10);
    EXPECT_TRUE(frame->lmdpnfNoBlogPost()->isHidden());
    EXPECT_EQ(PostNode(11), QStringLiteral("1 | [Double click to publish this draft] | 87 | 0"));
    frame->Module().ActivateFocused();
    // The button publishes with kind 0 and no blog, while activating the draft uses kind 1 and
    // names blog 11.
    EXPECT_EQ(published, (QList<std::pair<int, int>>{{0, 0}, {1, 11}}));
}

}  // namespace

namespace {

TEST_F(PostArchive, AFailedPostOffersDetailsRetryAndPublishingAgain) {
    Open(1);
    TKibErrorInfoRec error;
    error.Message = QStringLiteral("timed out");
    error.Details = QStringLiteral("no answer in 60 s");
    frame->ApplyStatusCode(11, QString(), NoDateTime, error, false, 160);
    ASSERT_TRUE(frame->Module().FocusNode(frame->Module().FindChild(11, ArchiveNode::Post)));
    QStringList asked;
    frame->Module().ShowErrorDetails = [&](int kind, const TVeyBlogArchiveRec& node,
                                           const QString& title, const QString& blog) {
        // The three texts go in with a single arg call, so a percent sign in one of them cannot be
        // taken for a later placeholder.
        asked << QStringLiteral("%1 %2 %3 %4").arg(kind).arg(node.Error.Details, title, blog);
        return 1;
    };
    QList<std::pair<int, int>> published;
    frame->OnPublish = [&](uint8_t kind, int32_t blog) { published.append({kind, blog}); };
    // Shows the details first and then, with the answer 1, asks to publish to the blog again.
    // RetryFocused below takes the other way and goes to the job list.
    frame->Module().ActivateFocused();
    EXPECT_EQ(asked, QStringList{QStringLiteral("0 no answer in 60 s Alpha First")});
    EXPECT_EQ(published, (QList<std::pair<int, int>>{{1, 11}}));
    frame->RetryFocused();
    EXPECT_EQ(jobs.calls, QStringList{QStringLiteral("retry 1/11")});
}

}  // namespace

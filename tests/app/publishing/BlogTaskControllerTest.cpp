/*
 * Checks the outbox task list on its own and then the controller above it, with TRecorder standing
 * in for the services the controller calls. The list tests add posts built by Post and read the
 * outcome back from the items, the counts and the outbox data set, which have to agree. The
 * controller tests load TRecorder with answers, start a publish, and compare the wizard arguments,
 * orders and status writes it recorded. The last test calls the controller from a worker thread,
 * so it needs the widget application and a main thread that keeps processing events.
 */
#include "KibBlogTaskController.h"
#include "KibRoTaskPublishing.h"
#include "MessageWindow.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

namespace {

// Sets the two key parts (article and blog), the post id, the status and a title. A test that
// needs another field sets it on the returned record, as the threaded test does with Result.
TVeyTaskInfoBlogPostRec Post(int32_t postId, int32_t article, int32_t blog, int16_t status) {
    TVeyTaskInfoBlogPostRec info;
    info.PostId = postId;
    info.ArticleId = article;
    info.BlogListId = blog;
    info.PostStatus = status;
    info.PostTitle = QStringLiteral("Post %1").arg(postId);
    return info;
}

TEST(BlogTaskList, PostStatusGivesKindStateAndTaskStatus) {
    struct Row {
        int16_t status;
        int kind;   // -1: none
        int state;  // -1: left as it was
        int16_t taskStatus;
    };
    // Where a status has a state, the task status equals it. The rows without a kind show that the
    // task status is still worked out for them: 7 gives 1, 163 gives 2 and 59 gives 0, though none
    // of them has a state.
    const Row rows[] = {
        {1, 1, 0, 0},   {2, 1, 1, 1},     {3, 1, 2, 2},     {4, 0, 0, 0},     {5, 0, 1, 1},
        {6, 0, 2, 2},   {7, -1, -1, 1},   {59, -1, -1, 0},  {60, 0, 0, 0},    {62, 2, 0, 0},
        {110, 0, 1, 1}, {112, 2, 1, 1},   {113, -1, -1, 1}, {114, -1, -1, 1}, {160, 0, 2, 2},
        {162, 2, 2, 2}, {163, -1, -1, 2}, {164, -1, -1, 2}, {165, -1, -1, 0}, {210, -1, -1, 1},
        {0, -1, -1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.status);
        // The table writes "no kind" as -1 and it is turned into the constant here, whereas a
        // missing state is compared as -1 directly.
        EXPECT_EQ(TaskKindOfStatus(r.status), r.kind < 0 ? kVeyTaskNoKind : r.kind);
        EXPECT_EQ(TaskStateOfStatus(r.status), r.state);
        EXPECT_EQ(OutboxTaskStatus(r.status), r.taskStatus);
    }
}

TEST(BlogTaskList, RunningAndFinishedFollowTheKind) {
    // Status 62 is of kind 2, so it has to move to 112 and then 162; 110 or 160 would mean that
    // the kind was lost on the way.
    TVeyTaskItem item(9, Post(1, 2, 3, 62));
    EXPECT_EQ(item.State(), 0);
    EXPECT_EQ(item.SetRunning(), 112);
    EXPECT_EQ(item.State(), 1);
    EXPECT_EQ(item.SetFinished(), 162);
    EXPECT_EQ(item.State(), 2);
    // A status without a kind stays as it is, and so does the state.
    TVeyTaskItem odd(9, Post(1, 2, 3, 7));
    EXPECT_EQ(odd.SetFinished(), 7);
    EXPECT_EQ(odd.State(), 0);
}

TEST(BlogTaskList, EqualKeysKeepOneItemAndTheOutboxFollows) {
    TVeyTaskList list;
    QList<TVeyTaskListCountsRec> seen;
    list.SetOnChange([&](const TVeyTaskListCountsRec& c) { seen << c; });
    EXPECT_EQ(list.AddTask(11, Post(1, 5, 7, 60)), 0);
    // Status 4 is of kind 0, just like 60, so only the blog (8 against 7) keeps this post from
    // merging with the first.
    EXPECT_EQ(list.AddTask(12, Post(2, 5, 8, 4)), 1);
    // Same article, blog and kind under another task id: the first is set running.
    list.AddTask(13, Post(3, 5, 7, 60));
    EXPECT_EQ(list.GetCount(), 2);
    ASSERT_TRUE(list.FindByTaskId(11));
    EXPECT_EQ(list.FindByTaskId(11)->Info().PostStatus, 110);
    EXPECT_FALSE(list.FindByTaskId(13));
    TClientDataSet& d = list.Outbox().cdsOutboxPost;
    EXPECT_EQ(d.RecordCount(), 2);
    // Both fields are needed to pick the row, since article 5 is in both of them. Locate also
    // makes the row current, and the FieldByName reads below depend on that.
    ASSERT_TRUE(d.Locate(QStringLiteral("AritcleId;DBBlogListId"), QVariantList{5, 7}));
    EXPECT_EQ(d.FieldByName(QStringLiteral("PostStatus")).AsInteger(), 110);
    EXPECT_EQ(d.FieldByName(QStringLiteral("TaskStatus")).AsInteger(), 1);
    // Three adds give three events: the merge raises one too, although it adds no item.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.back().Total, 2);
    EXPECT_EQ(seen.back().Running, 1);
    EXPECT_EQ(seen.back().Waiting, 1);

    // Task 12 came in with status 4 and ends at 160, not 6: the finished status is chosen by kind,
    // and a kind 0 item gets 160.
    list.MarkFinished(12);
    EXPECT_EQ(list.GetCounts().Finished, 1);
    ASSERT_TRUE(d.Locate(QStringLiteral("AritcleId;DBBlogListId"), QVariantList{5, 8}));
    EXPECT_EQ(d.FieldByName(QStringLiteral("PostStatus")).AsInteger(), 160);
    EXPECT_EQ(d.FieldByName(QStringLiteral("TaskStatus")).AsInteger(), 2);
    list.MarkRunning(999);  // no such item: nothing, no event
    // The fourth event is the one from MarkFinished.
    EXPECT_EQ(seen.size(), 4);
}

TEST(BlogTaskList, RemovingARunningPostCancelsItsTaskFirst) {
    TVeyTaskList list;
    QList<int32_t> cancelled;
    list.SetCancelTask([&](int32_t task) {
        cancelled << task;
        EXPECT_NE(list.FindByTaskId(task), nullptr);  // before the item goes
    });
    list.AddTask(21, Post(1, 5, 7, 110));
    list.AddTask(22, Post(2, 6, 7, 60));
    list.RemoveByPostId(2);  // waiting: cancelled too, so that it never runs later
    EXPECT_EQ(cancelled, QList<int32_t>({22}));
    list.RemoveByPostId(1);
    EXPECT_EQ(cancelled, QList<int32_t>({22, 21}));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Outbox().cdsOutboxPost.RecordCount(), 0);
    list.RemoveByPostId(1);  // gone already: nothing
    EXPECT_EQ(cancelled.size(), 2);
}

TEST(BlogTaskList, ACancelThatRemovesTheItemItselfLeavesTheOthers) {
    // The job list's cancel of a waiting job reports it ended, and that
    // report removes the outbox item before the removal gets to it.
    TVeyTaskList list;
    // This callback changes the list while RemoveByPostId is still at work. Task 32 is at index 1
    // and the list has one item left after the cancel, so a position found before the cancel no
    // longer holds for the removal.
    list.SetCancelTask([&](int32_t task) { list.RemoveByTaskId(task); });
    list.AddTask(31, Post(1, 5, 7, 60));
    list.AddTask(32, Post(2, 6, 7, 60));
    list.RemoveByPostId(2);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_NE(list.FindByTaskId(31), nullptr);
    EXPECT_EQ(list.Outbox().cdsOutboxPost.RecordCount(), 1);
}

// A recording stand-in of the wizard and of the task manager's submission.
struct TRecorder final : IKibBlogTaskServices {
    bool confirm = true;
    uint8_t wizardBrowse = 1;
    bool browseOption = true;
    TKibUploadWizardArgs shown;
    int wizardRuns = 0;
    QList<TVeyNMPublishBlogToRec> orders;
    TJovArticlePostListInfoArray rows;
    QList<std::pair<int32_t, uint8_t>> statuses;
    // Kept next to the statuses so that a test can prove on which thread each write ran.
    QList<Qt::HANDLE> statusThreads;

    TJovArticlePostListInfoArray GetPostList(uint8_t, int32_t) override { return rows; }
    int32_t GetPrimaryBlog(int32_t) override { return 7; }
    uint8_t HasMediaFiles(const QList<int32_t>&) override { return 1; }
    bool BrowseAfterPublish() override { return browseOption; }
    void SetPublishStatus(int32_t article, uint8_t status) override {
        statuses << std::make_pair(article, status);
        statusThreads << QThread::currentThreadId();
    }
    bool RunUploadWizard(QWidget*, TKibUploadWizardArgs& args) override {
        ++wizardRuns;
        // Copied before the answers are written into args, so shown holds what the controller
        // passed in and not what the wizard chose.
        shown = args;
        args.Browse = wizardBrowse;
        // The tests pass 0 or 1 as draft state, so the 2 expected later in WizardByte cannot be
        // that argument passed through.
        args.DraftState = 2;
        return confirm;
    }
    void PublishPost(const TVeyNMPublishBlogToRec& order) override { orders << order; }
    void CancelBlogTask(int32_t) override {}
};

TJovArticlePostListInfoRec Row(int32_t blog, int16_t status, const QString& server = {},
                               uint8_t want = 0) {
    TJovArticlePostListInfoRec r;
    r.BlogListId = blog;
    r.PostStatus = status;
    r.ServerPostId = server;
    r.WantPublish = want;
    return r;
}

TEST(BlogTaskController, TargetsComeFromPostRowsOnlyWhenNoneAreGiven) {
    TRecorder rec;
    // Rows 1 and 5 share status 59 and differ in the server id; rows 4 and 6 share 165 and differ
    // in WantPublish. In each pair only the second becomes a target. Statuses 60 and 164 are taken
    // without either, and 0 is not.
    rec.rows = {
        Row(1, 59),         Row(2, 60), Row(3, 164), Row(4, 165), Row(5, 59, QStringLiteral("x")),
        Row(6, 165, {}, 1), Row(7, 0)};
    TKibBlogTaskController controller(rec);
    TKibPublishTargetInfoArray targets;
    TKibPublishBlogListInfoArray settings;
    ASSERT_TRUE(
        controller.PublishArticle(nullptr, 42, QStringLiteral("T"), 1, 0, targets, settings));
    QList<int32_t> blogs;
    for (const TKibPublishTargetInfoRec& t : rec.shown.Targets)
        blogs << t.BlogId;
    EXPECT_EQ(blogs, QList<int32_t>({2, 3, 5, 6}));
    EXPECT_EQ(rec.shown.MediaFlag, 1);
    EXPECT_EQ(rec.shown.ArticleCount, 1);

    // Blog 9 has no post row, and the rows loaded above are still there, so a single target shows
    // that given targets replace the rows and are not merged with them.
    TKibPublishTargetInfoArray given(1);
    given[0].BlogId = 9;
    ASSERT_TRUE(controller.PublishArticle(nullptr, 42, QStringLiteral("T"), 1, 0, given, settings));
    ASSERT_EQ(rec.shown.Targets.size(), 1);
    EXPECT_EQ(rec.shown.Targets[0].BlogId, 9);

    // With neither rows nor given targets the wizard still runs, with an empty target list, and
    // the publish is not refused.
    rec.rows.clear();
    TKibPublishTargetInfoArray none;
    ASSERT_TRUE(controller.PublishArticle(nullptr, 42, QStringLiteral("T"), 1, 0, none, settings));
    EXPECT_TRUE(rec.shown.Targets.isEmpty());
}

TEST(BlogTaskController, OrderCarriesTheWizardsChoicesAndCancelSendsNothing) {
    TRecorder rec;
    rec.rows = {Row(3, 60)};
    TKibBlogTaskController controller(rec);
    TKibPublishTargetInfoArray targets;
    TKibPublishBlogListInfoArray settings;
    ASSERT_TRUE(
        controller.PublishArticle(nullptr, 42, QStringLiteral("Title"), 1, 0, targets, settings));
    ASSERT_EQ(rec.orders.size(), 1);
    // A copy: the loop below appends to rec.orders.
    const TVeyNMPublishBlogToRec order = rec.orders[0];
    ASSERT_EQ(order.Articles.size(), 1);
    EXPECT_EQ(order.Articles[0].ArticleId, 42);
    EXPECT_EQ(order.Articles[0].Title, QStringLiteral("Title"));
    // Draft state 0 sends the article as a draft, 1 as a post.
    EXPECT_EQ(order.Articles[0].DraftFlag, 1);
    ASSERT_TRUE(
        controller.PublishArticle(nullptr, 42, QStringLiteral("Title"), 1, 1, targets, settings));
    EXPECT_EQ(rec.orders.back().Articles[0].DraftFlag, 0);
    rec.orders.removeLast();
    EXPECT_EQ(order.PrimaryBlogId, 7);
    // The index is 0 although primary blog 7 is not the one target, blog 3. PrepareAndPublish with
    // a default primary record gives -1 in the loop below.
    EXPECT_EQ(order.PrimaryIndex, 0);
    EXPECT_EQ(order.WizardByte, 2);
    EXPECT_EQ(order.IntervalMinutes, 0);
    ASSERT_EQ(order.Targets.size(), 1);

    struct Case {
        bool option;
        uint8_t wizardBrowse;
        uint8_t mode;
    };
    // Mode 1 is expected in one case of the four: the browse option is on and the wizard answers
    // 0. With the option off the wizard's answer makes no difference.
    for (const Case c :
         {Case{true, 0, 1}, Case{true, 1, 2}, Case{false, 0, 2}, Case{false, 1, 2}}) {
        rec.browseOption = c.option;
        rec.wizardBrowse = c.wizardBrowse;
        TKibPrimaryBlogRec primary;
        ASSERT_TRUE(
            controller.PrepareAndPublish(nullptr, order.Articles, 0, primary, targets, settings));
        EXPECT_EQ(rec.orders.back().BrowseMode, c.mode) << c.option << int(c.wizardBrowse);
        EXPECT_EQ(rec.orders.back().PrimaryIndex, -1);
    }

    rec.confirm = false;
    // Earlier orders are still in the list, so the cancelled run is measured against the size just
    // before it.
    const auto sent = rec.orders.size();
    EXPECT_FALSE(
        controller.PublishArticle(nullptr, 42, QStringLiteral("Title"), 1, 0, targets, settings));
    EXPECT_EQ(rec.orders.size(), sent);
}

TEST(BlogTaskController, StatusChangesRunOnTheUiThreadUnderTheLock) {
    EnsureWidgetTestApp();
    TRecorder rec;
    TKibBlogTaskController controller(rec);
    TVeyTaskList& list = controller.GetTaskList();
    TVeyTaskInfoBlogPostRec done = Post(1, 5, 7, 110);
    done.Result = 1;
    list.AddTask(31, done);
    list.AddTask(32, Post(2, 6, 7, 110));
    int begins = 0;
    int ends = 0;
    controller.OnBeginTaskUpdate = [&] { ++begins; };
    controller.OnEndTaskUpdate = [&] { ++ends; };

    // Starts at -1, which is neither of the answers expected in this test (1 and 2), so a query
    // that never stored its result would show.
    std::atomic<int> queryResult{-1};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        queryResult = controller.TaskDoneQueryCallback({0, 5, 7, 0}, true);
        controller.PostTaskStatus({0, 6, 7, 0}, false);
        finished = true;
    });
    // The worker's query needs an answer from work that runs on this thread, and that work gets
    // its turn only while events are processed. Joining the worker before this loop would leave
    // both threads waiting for each other.
    ASSERT_TRUE(WaitWithMessages(
        [&](int slice) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, slice);
            return finished.load();
        },
        30000));
    worker.join();
    EXPECT_EQ(queryResult.load(), 1);
    // One item is gone and the one left is finished. The one left belongs to article 6, since the
    // removals for article 6 further down empty the list.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCounts().Finished, 1);
    EXPECT_EQ(rec.statuses, (QList<std::pair<int32_t, uint8_t>>{{5, 2}, {6, 3}}));
    for (Qt::HANDLE thread : rec.statusThreads)
        EXPECT_EQ(thread, QThread::currentThreadId());
    // One begin and end pair for each of the two calls the worker made.
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 2);

    // A removal says 2 while the article still has other posts, else 0.
    rec.rows = {Row(1, 160), Row(2, 160)};
    // Both removals name the same post, and each one writes a status. The rows loaded before the
    // call decide which: two rows give 2, while a single row does not count as another post and
    // gives 0.
    controller.TaskStatusChanged({0, 6, 7, 0}, true);
    rec.rows = {Row(1, 160)};
    controller.TaskStatusChanged({0, 6, 7, 0}, true);
    // Skips the two entries that came from the worker's calls.
    EXPECT_EQ(rec.statuses.mid(2), (QList<std::pair<int32_t, uint8_t>>{{6, 2}, {6, 0}}));
    EXPECT_EQ(list.GetCount(), 0);
    // The query for an item that is not there answers 2 and changes nothing.
    EXPECT_EQ(controller.QueryTaskDone({0, 99, 7, 0}, true), 2);
    EXPECT_EQ(rec.statuses.size(), 4);
}

}  // namespace

/*
 * Checks the services behind publishing: the blog-post subject with its observers, the replaceable
 * publishing hooks, the account set-up question and the selection rules of the blog tree. The
 * first tests need no store and run on local objects. BlogPostStoreSteps adds the blog-side store
 * and records notifications as short texts, so one list comparison covers kind, order and content.
 * A store step has to write first and notify afterwards, and a refused one must leave both the
 * data and the observers untouched.
 */
#include "BlogSideStore.h"
#include "KibBlogPostMaintenance.h"
#include "KibBlogTaskController.h"
#include "KibCommentTaskManager.h"
#include "KibFrameSelectBlogListTree.h"

namespace {

TEST(BlogPostSubject, ObserversOnceInOrderAndSafeToDetachWhileNotified) {
    TdmBlogPostMaintenance subject;
    QStringList seen;
    TKibBlogPostObserver first;
    TKibBlogPostObserver second;
    // An observer may leave its callbacks empty; calling an empty std::function would throw, so
    // the subject has to skip it.
    TKibBlogPostObserver silent;  // no callbacks set
    first.OnCommentDeleted = [&](int32_t id) {
        seen << QStringLiteral("first %1").arg(id);
        // Changes the observer list while the subject is walking it. Second is still registered
        // when the round starts, yet must not be called any more, so only "first 7" is heard.
        subject.RemoveObserver(&second);  // detached before its turn
    };
    second.OnCommentDeleted = [&](int32_t id) { seen << QStringLiteral("second %1").arg(id); };
    subject.AddObserver(&first);
    // Adding the same observer again has no effect: four calls leave three observers, and first
    // hears one notification once.
    subject.AddObserver(&first);
    subject.AddObserver(&silent);
    subject.AddObserver(&second);
    EXPECT_EQ(subject.ObserverCount(), 3);
    subject.NotifyCommentDeleted(7);
    EXPECT_EQ(seen, QStringList({"first 7"}));
    subject.NotifyPostChanged({});  // nobody listens: nothing happens
    subject.RemoveObserver(&first);
    subject.RemoveObserver(&silent);
    EXPECT_EQ(subject.ObserverCount(), 0);
}

TEST(BlogTaskController, HooksThatNoPartFilledSayNotAvailable) {
    TKibPublishRequests publishing;
    TKibPublishBlogListInfoArray blogs;
    TKibPublishTargetInfoArray targets;
    int value = 0;
    // Nothing is filled into the hooks yet, so the call must throw whatever its arguments are.
    EXPECT_THROW(publishing.PrepareAndPublish(nullptr, {}, 1, blogs, targets, value, 0),
                 EKibNotAvailable);
    EXPECT_THROW(publishing.DeletePosts(1, 2), EKibNotAvailable);
    EXPECT_THROW((void)publishing.GetTaskCount(), EKibNotAvailable);
    TKibBlogPostTaskInfoRec info;
    EXPECT_THROW(publishing.GetPostInfo(1, 2, info), EKibNotAvailable);

    // A filled hook is what runs.
    publishing.Hooks.DeletePosts = [&](int32_t article, int32_t blog) {
        value = article * 100 + blog;
    };
    publishing.DeletePosts(3, 4);
    EXPECT_EQ(value, 304);

    // Two ways to ask for the same thing: the plain getter answers null when there is no manager,
    // the Require form throws.
    EXPECT_EQ(KibCommentTaskManager(), nullptr);
    EXPECT_THROW((void)RequireCommentTaskManager(), EKibNotAvailable);
}

TEST(WebDiaryAccount, AsksThenRunsTheSignUpWizard) {
    (void)EnsureWidgetTestApp();
    // The hook captures this by reference, so changing it between the calls changes the user's
    // answer without a new hook.
    int answer = IDNO;
    QStringList asked;
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        asked << request.Text;
        return TKibMessageAnswer{answer, false};
    });
    std::vector<int> modes;
    TKibPublishRequests publishing;
    publishing.Hooks.RunAccountWizard = [&](QWidget*, int mode, int32_t) {
        modes.push_back(mode);
        return 1;
    };
    // A No ends it: the function returns false and the wizard hook is not run.
    EXPECT_FALSE(AskSetUpWebDiaryAccount(publishing, nullptr));
    EXPECT_TRUE(modes.empty());
    answer = IDYES;
    EXPECT_TRUE(AskSetUpWebDiaryAccount(publishing, nullptr));
    // After a Yes the wizard is run exactly once, with mode 6; its result of 1 is passed on as
    // true.
    EXPECT_EQ(modes, std::vector<int>({6}));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked[0].startsWith("To share your feeling and thoughts"));
    // Without the wizard the user hears why nothing happens.
    asked.clear();
    EXPECT_FALSE(AskSetUpWebDiaryAccount(TKibPublishRequests::Unavailable(), nullptr));
    // Entry 0 is the question again, answered with Yes, and entry 1 the explanation. QList::value
    // gives an empty string when there is no second message, so the test fails there instead of
    // reading out of range.
    EXPECT_EQ(asked.value(1), "The blog account set-up is not available.");
    // The hook refers to answer and asked, which end with this test.
    SetKibMessageAnswerHook({});
}

using BlogListTree = BlogSideStore;

// BlogListTree is only another name for the store fixture; it gives these tests their own suite
// name.
TEST_F(BlogListTree, ListKindsSelectionAndTheSetUpPanel) {
    TframSelectBlogListTree tree;
    tree.SetSelectionColumnVisible(true);
    tree.SetListKind(7);
    const int kindSeven = tree.GetBlogCount();
    EXPECT_EQ(kindSeven, 3);
    // Kinds 4 to 6 leave the view as it is.
    for (const uint8_t kind : {4, 5, 6}) {
        tree.SetListKind(kind);
        EXPECT_EQ(tree.GetBlogCount(), kindSeven) << int(kind);
    }
    std::vector<int> counts;
    tree.OnCheckedCountChanged = [&](int n) { counts.push_back(n); };
    tree.SelectBlogs({});
    // Selecting nothing while nothing is ticked leaves the count at 0, so no change is reported.
    // The two blogs below are reported once with the final 2, not once per blog.
    EXPECT_TRUE(counts.empty());
    TVeySelectedBlogListInfoRec first;
    // Passed as 21 then 11, so the later check can tell tree order from the order of the call.
    first.Id = 21;
    TVeySelectedBlogListInfoRec second;
    second.Id = 11;
    tree.SelectBlogs({first, second});
    EXPECT_EQ(counts, std::vector<int>({2}));
    TVeySelectedBlogListInfoArray checked;
    tree.GetSelectedBlogs(checked);
    ASSERT_EQ(checked.size(), 2);
    EXPECT_EQ(checked[0].Id, 11);  // tree order
    tree.ClearSelection();
    EXPECT_EQ(tree.CountChecked(), 0);

    tree.FocusBlogByKey(12);
    TVeyFocusedBlogList focused;
    tree.GetFocusedBlog(focused);
    EXPECT_EQ(focused.Id, 12);
    EXPECT_EQ(focused.Name, "Second");
    EXPECT_EQ(focused.Pid, -7);  // a private web diary sits under its group

    // Only blogs that no account holds: the set-up panel and an empty focus.
    tree.ApplyVisibleBlogs({}, true);
    // The record still holds blog 12 from above, so the 0 and the empty name show that the call
    // resets it when no blog has the focus.
    tree.GetFocusedBlog(focused);
    EXPECT_EQ(focused.Id, 0);
    EXPECT_TRUE(focused.Name.isEmpty());
    EXPECT_TRUE(tree.findChild<QWidget*>("pnNoWebDiary")->isVisibleTo(&tree));
}

}  // namespace

namespace {

// The blog-post subject's store steps on the blog-side store: blog 11 has
// posts 101 and 102, page 105 and comments 1001 to 1004 (1002 and 1004
// waiting for approval).
class BlogPostStoreSteps : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // The leading number names the kind of notification, so the tests can see from one string
        // which callback ran and with what.
        observer_.OnPostInfoRefreshed = [this](const TJovBlogListCountersRec& c) {
            heard_ << QStringLiteral("3: %1 %2 %3 %4 %5")
                          .arg(c.BlogListId)
                          .arg(c.PostCount)
                          .arg(c.PageCount)
                          .arg(c.CommentCount)
                          .arg(c.PendingCommentCount);
        };
        observer_.OnCommentStatusChanged = [this](int32_t id, uint8_t kind) {
            heard_ << QStringLiteral("4: %1 %2").arg(id).arg(kind);
        };
        observer_.OnCommentTaskStatusChanged = [this](int32_t id, int16_t code) {
            heard_ << QStringLiteral("5: %1 %2").arg(id).arg(code);
        };
        observer_.OnCommentDeleted = [this](int32_t id) {
            heard_ << QStringLiteral("6: %1").arg(id);
        };
        observer_.OnBlogListItemChanged = [this](const TJovBlogListCountersRec& c) {
            heard_ << QStringLiteral("7: %1").arg(c.BlogListId);
        };
        // Listens to post properties only.
        propertiesOnly_.OnPostChanged = [this](const TJovPostPropertyInfoRec&) {
            heard_ << QStringLiteral("0");
        };
        // Registered ahead of the full observer: the subject has to get past one without a
        // matching callback and still reach the next.
        subject_.AddObserver(&propertiesOnly_);
        subject_.AddObserver(&observer_);
    }

    TdmBlogPostMaintenance subject_;
    TKibBlogPostObserver observer_;
    TKibBlogPostObserver propertiesOnly_;
    QStringList heard_;
};

TEST_F(BlogPostStoreSteps, EachStepWritesThenNotifiesItsOwnKindOnly) {
    // Without Initialize the store steps are not available. The attempt must not be heard either,
    // as the expected list starts with the refresh.
    EXPECT_THROW(subject_.DeleteComment(1003), EKibNotAvailable) << "before Initialize";
    subject_.Initialize();
    // Heard as "3: 11 2 1 4 2": blog 11 with two posts, one page, four comments and two of them
    // pending.
    subject_.RefreshPostInfo(101);
    subject_.SetCommentStatus(1001, kCommentKindSpam);
    EXPECT_EQ(
        Scalar("select CVKDPCM_STATUS from JEB_VKD_POST_COMMENT where CVKDPCM_ID = 1001").toInt(),
        kCommentSpam);
    // Comment 1003 was not waiting for approval, so the second refresh shows 3 comments in place
    // of 4 while the pending count stays at 2.
    subject_.DeleteComment(1003);
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_POST_COMMENT where CVKDPCM_ID = 1003").toInt(),
              0);
    // The two Notify calls only pass their values on; the zero counters given for blog 11 do not
    // turn up in the refresh that follows.
    subject_.NotifyCommentTaskStatusChanged(1002, 90);
    subject_.NotifyBlogListItemChanged({11, 0, 0, 0, 0});
    subject_.RefreshPostInfo(101);
    EXPECT_EQ(heard_, QStringList({"3: 11 2 1 4 2", "4: 1001 3", "6: 1003", "5: 1002 90", "7: 11",
                                   "3: 11 2 1 3 2"}));
}

TEST_F(BlogPostStoreSteps, ARefusedStoreStepRaisesAndNotifiesNothing) {
    subject_.Initialize();
    // Id 9999 exists neither as a post nor as a comment.
    EXPECT_THROW(subject_.RefreshPostInfo(9999), Exception);
    EXPECT_THROW(subject_.DeleteComment(9999), Exception);
    EXPECT_THROW(subject_.SetCommentStatus(9999, kCommentKindApproved), Exception);
    // Here the comment exists but the kind does not, so the refusal must come before the row is
    // changed; the query at the end finds it still pending.
    EXPECT_THROW(subject_.SetCommentStatus(1002, 9), Exception) << "no such status";
    EXPECT_TRUE(heard_.isEmpty()) << heard_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        Scalar("select CVKDPCM_STATUS from JEB_VKD_POST_COMMENT where CVKDPCM_ID = 1002").toInt(),
        kCommentPending);
}

}  // namespace

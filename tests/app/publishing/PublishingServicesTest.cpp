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
    TKibBlogPostObserver silent;  // no callbacks set
    first.OnCommentDeleted = [&](int32_t id) {
        seen << QStringLiteral("first %1").arg(id);
        subject.RemoveObserver(&second);  // detached before its turn
    };
    second.OnCommentDeleted = [&](int32_t id) { seen << QStringLiteral("second %1").arg(id); };
    subject.AddObserver(&first);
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
    TKibBlogTaskController::THooks saved = TKibBlogTaskController::Hooks();
    TKibBlogTaskController::Hooks() = {};
    TKibPublishBlogListInfoArray blogs;
    TKibPublishTargetInfoArray targets;
    int value = 0;
    EXPECT_THROW(
        TKibBlogTaskController::PrepareAndPublish(nullptr, {}, 1, blogs, targets, value, 0),
        EKibNotAvailable);
    EXPECT_THROW(TKibBlogTaskController::DeletePosts(1, 2), EKibNotAvailable);
    EXPECT_THROW((void)TKibBlogTaskController::GetTaskCount(), EKibNotAvailable);
    TKibBlogPostTaskInfoRec info;
    EXPECT_THROW(TKibBlogTaskController::GetPostInfo(1, 2, info), EKibNotAvailable);

    // A filled hook is what runs.
    TKibBlogTaskController::Hooks().DeletePosts = [&](int32_t article, int32_t blog) {
        value = article * 100 + blog;
    };
    TKibBlogTaskController::DeletePosts(3, 4);
    EXPECT_EQ(value, 304);
    TKibBlogTaskController::Hooks() = saved;

    EXPECT_EQ(KibCommentTaskManager(), nullptr);
    EXPECT_THROW((void)RequireCommentTaskManager(), EKibNotAvailable);
}

TEST(WebDiaryAccount, AsksThenRunsTheSignUpWizard) {
    (void)EnsureWidgetTestApp();
    int answer = IDNO;
    QStringList asked;
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        asked << request.Text;
        return TKibMessageAnswer{answer, false};
    });
    std::vector<int> modes;
    SetKibBlogAccountWizardRunner([&](QWidget*, int mode, int32_t) {
        modes.push_back(mode);
        return 1;
    });
    EXPECT_FALSE(AskSetUpWebDiaryAccount(nullptr));
    EXPECT_TRUE(modes.empty());
    answer = IDYES;
    EXPECT_TRUE(AskSetUpWebDiaryAccount(nullptr));
    EXPECT_EQ(modes, std::vector<int>({6}));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked[0].startsWith("To share your feeling and thoughts"));
    // Without the wizard the user hears why nothing happens.
    SetKibBlogAccountWizardRunner({});
    asked.clear();
    EXPECT_FALSE(AskSetUpWebDiaryAccount(nullptr));
    EXPECT_EQ(asked.value(1), "The blog account set-up is not available.");
    SetKibMessageAnswerHook({});
}

using BlogListTree = BlogSideStore;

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
    EXPECT_TRUE(counts.empty());
    TVeySelectedBlogListInfoRec first;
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
    tree.GetFocusedBlog(focused);
    EXPECT_EQ(focused.Id, 0);
    EXPECT_TRUE(focused.Name.isEmpty());
    EXPECT_TRUE(tree.findChild<QWidget*>("pnNoWebDiary")->isVisibleTo(&tree));
}

}  // namespace

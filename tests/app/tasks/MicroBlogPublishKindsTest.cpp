// What each kind of note publication hands the micro-blog manager, and what
// its job row keeps.
#include "FakeMicroBlogManager.h"
#include "HolvaneIntf.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "TestProgramState.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

namespace {

class MicroBlogPublishKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
        microBlog_ = MakeInterfaced<TFakeMicroBlogManager>();
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        binders.SystemService = [](IPtr<IHolvane>& r) { GetSystemService(r); };
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        module_->MicroBlogAccountReader = [](int32_t id, TVeyMicroBlogAccountRec& a) {
            a.AccountId = id;
            a.ServiceProvider = 8;
            a.Username = QStringLiteral("jo");
            return id == 50;
        };
    }
    void TearDown() override {
        module_.reset();
        microBlog_ = nullptr;
        ResetProgramState();
        FreeServiceLibraries();
    }

    IPtr<TFakeMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

TVeyRoTaskPublisMicroBlogStatusRec Order(uint8_t kind) {
    TVeyRoTaskPublisMicroBlogStatusRec r;
    r.Kind = kind;
    r.Note.NoteId = 600 + kind;
    r.Note.Content = QStringLiteral("text %1").arg(kind);
    r.AccountId = 50;
    r.ReceiverUserId = QStringLiteral("u-%1").arg(kind);
    r.ReplyUserName = QStringLiteral("bob");
    r.ReplyDisplayName = QStringLiteral("Bob");
    r.ReplyServerPostId = QStringLiteral("reply-to");
    r.StatusId = QStringLiteral("rt");
    return r;
}

// A private message is a direct message to its recipient (not a public
// status), a reply names its sender and status, a retweet its status.
TEST_F(MicroBlogPublishKindsTest, EachModeReachesTheManagerAsItsKind) {
    const QList<int32_t> ids =
        module_->PublishMicroBlogStatuses({Order(0), Order(1), Order(2), Order(3)}, 0, 0, 0);
    ASSERT_EQ(ids.size(), 4);
    ASSERT_EQ(microBlog_->Published.size(), 4u);
    struct {
        uint8_t kind;
        const char* statusId;
        const char* target;
    } const expected[] = {{1, "", ""}, {4, "rt", ""}, {2, "reply-to", "u-2"}, {3, "", "u-3"}};
    for (size_t i = 0; i < 4; ++i) {
        const TVeyMicroBlogPublishStatusRec& sent = microBlog_->Published[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(sent.Kind, expected[i].kind);
        EXPECT_EQ(sent.StatusId, QString::fromLatin1(expected[i].statusId));
        EXPECT_EQ(sent.TargetUser.UserId, QString::fromLatin1(expected[i].target));
        EXPECT_EQ(sent.Text, QStringLiteral("text %1").arg(i));
    }
    EXPECT_EQ(microBlog_->Published[2].TargetUser.ScreenName, QStringLiteral("bob"));
    EXPECT_EQ(microBlog_->Published[3].TargetUser.DisplayName, QStringLiteral("Bob"));
}

// The job list shows the first 100 characters and "..." when there are more.
TEST_F(MicroBlogPublishKindsTest, TheJobDescriptionIsTheTextsFirstHundredCharacters) {
    TVeyRoTaskPublisMicroBlogStatusRec exact = Order(0);
    exact.Note.Content = QString(100, QLatin1Char('a'));
    TVeyRoTaskPublisMicroBlogStatusRec longer = Order(0);
    longer.Note.Content = QString(100, QLatin1Char('b')) + QStringLiteral("c");
    const QList<int32_t> ids = module_->PublishMicroBlogStatuses({exact, longer}, 0, 0, 0);
    ASSERT_EQ(ids.size(), 2);
    TKibRoTaskTaskInfoRec row;
    ASSERT_TRUE(module_->TaskList()->FindTaskByTaskId(ids[0], kKibJobMicroBlog, row));
    EXPECT_EQ(row.Description, QString(100, QLatin1Char('a')));
    ASSERT_TRUE(module_->TaskList()->FindTaskByTaskId(ids[1], kKibJobMicroBlog, row));
    EXPECT_EQ(row.Description, QString(100, QLatin1Char('b')) + QStringLiteral("..."));
}

}  // namespace

namespace {

// Without alerts a job's completion finds it quiet; the flags go with the
// first completion.
TEST_F(MicroBlogPublishKindsTest, TheNoAlertFlagMakesTheJobQuiet) {
    const QList<int32_t> quiet = module_->PublishMicroBlogStatuses({Order(0)}, 0, 1, 1);
    const QList<int32_t> told = module_->PublishMicroBlogStatuses({Order(0)}, 0, 0, 0);
    ASSERT_EQ(quiet.size(), 1);
    ASSERT_EQ(told.size(), 1);
    ASSERT_TRUE(module_->FindMicroBlogJob);
    TKibMicroBlogJobRec job;
    ASSERT_TRUE(module_->FindMicroBlogJob(quiet[0], job));
    EXPECT_TRUE(job.Quiet);
    ASSERT_TRUE(module_->FindMicroBlogJob(told[0], job));
    EXPECT_FALSE(job.Quiet);
}

}  // namespace

namespace {

// A text too long for its service goes as its picture unless the user chose
// text: the manager gets the note to lay out and the caption as the status;
// a private message stays a private message, its text whole.
TEST_F(MicroBlogPublishKindsTest, ALongTextGoesAsItsPictureUnlessTheUserChoseText) {
    TVeyRoTaskPublisMicroBlogStatusRec longer = Order(0);
    longer.Note.Content = QStringLiteral("a text far over the limit");
    longer.Note.DateTimeModified = 46000.5;
    longer.AsPicture = true;
    longer.PictureCaption = QStringLiteral("a text...");
    TVeyRoTaskPublisMicroBlogStatusRec secret = Order(3);
    secret.AsPicture = true;
    secret.PictureCaption = QStringLiteral("text...");
    (void)module_->PublishMicroBlogStatuses({longer, secret}, 0, 0, 0);
    (void)module_->PublishMicroBlogStatuses({longer}, 0, 1, 0);
    ASSERT_EQ(microBlog_->Published.size(), 3u);
    const TVeyMicroBlogPublishStatusRec& picture = microBlog_->Published[0];
    EXPECT_EQ(picture.Text, QStringLiteral("a text..."));
    EXPECT_EQ(picture.ArticleId, 600);
    EXPECT_EQ(picture.ArticleInfo, QStringLiteral("a text far over the limit"));
    EXPECT_EQ(picture.ArticleTime, 46000.5);
    EXPECT_EQ(picture.EditorKind, kKibNoteTextContentKind);
    EXPECT_TRUE(picture.PictureFile.isEmpty());
    EXPECT_EQ(microBlog_->Published[1].ArticleId, 0);
    EXPECT_EQ(microBlog_->Published[1].Kind, 3);
    EXPECT_EQ(microBlog_->Published[1].Text, QStringLiteral("text 3"));
    const TVeyMicroBlogPublishStatusRec& asText = microBlog_->Published[2];
    EXPECT_EQ(asText.Text, QStringLiteral("a text far over the limit"));
    EXPECT_EQ(asText.ArticleId, 0);
}

}  // namespace

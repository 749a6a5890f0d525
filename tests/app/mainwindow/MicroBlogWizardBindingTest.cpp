// The micro-blog wizard's sign-in requests over the task manager: they
// reach the micro-blog manager and the answers come back as the wizard's.
#include "../tasks/FakeMicroBlogManager.h"
#include "KibLibraryLoader.h"
#include "KibMicroBlogWizardBinding.h"
#include "KibRoTaskManager.h"
#include "KibWizardMicroBlogAccountTasks.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

namespace {

class MicroBlogWizardBinding : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        microBlog_ = MakeInterfaced<TFakeMicroBlogManager>();
        TKibRoTaskBinders binders = MicroBlogOnlyBinders(microBlog_.get());
        module_ = std::make_unique<TdmRoTaskManager>(binders);
    }
    void TearDown() override {
        module_.reset();
        microBlog_ = nullptr;
        ResetProgramState();
    }

    IPtr<TFakeMicroBlogManager> microBlog_;
    std::unique_ptr<TdmRoTaskManager> module_;
};

TEST_F(MicroBlogWizardBinding, SignInRequestsAndAnswers) {
    int others = 0;
    module_->OnMicroBlogLoginComplete = [&](WPARAM, LPARAM) { ++others; };
    std::vector<TKibMicroBlogWizardEventRec> got;
    {
        std::unique_ptr<IKibMicroBlogWizardTasks> tasks = MakeMicroBlogWizardTasks(*module_);
        tasks->SetEventSink([&](const TKibMicroBlogWizardEventRec& e) { got.push_back(e); });
        EXPECT_EQ(tasks->PrepareMicroBlogLogin(7, QStringLiteral("key"), QStringLiteral("secret")),
                  31);
        EXPECT_EQ(tasks->MicroBlogLogin(7, QStringLiteral("rt"), QStringLiteral("secret"),
                                        QStringLiteral("key"), QStringLiteral("1234"),
                                        QStringLiteral("rs")),
                  32);
        EXPECT_EQ(tasks->VerifyMicroBlogAccount(7, QStringLiteral("ann"), QStringLiteral("secret"),
                                                QStringLiteral("key"), QStringLiteral("ts"),
                                                QStringLiteral("tk"), QStringLiteral("pw")),
                  33);
        ASSERT_EQ(microBlog_->Prepared.size(), 1u);
        EXPECT_EQ(microBlog_->Prepared[0].HostId, 7);
        EXPECT_EQ(microBlog_->Prepared[0].Account.AppKey, QStringLiteral("key"));
        EXPECT_EQ(microBlog_->Prepared[0].Account.PrivateKey, QStringLiteral("secret"));
        ASSERT_EQ(microBlog_->LoggedIn.size(), 1u);
        EXPECT_EQ(microBlog_->LoggedIn[0].RequestToken, QStringLiteral("rt"));
        EXPECT_EQ(microBlog_->LoggedIn[0].RequestTokenSecret, QStringLiteral("rs"));
        EXPECT_EQ(microBlog_->LoggedIn[0].Verifier, QStringLiteral("1234"));
        ASSERT_EQ(microBlog_->Verified.size(), 1u);
        const TKibMicroblogAccountInfoRec& checked = microBlog_->Verified[0].Account;
        EXPECT_EQ(checked.UserName.ScreenName, QStringLiteral("ann"));
        EXPECT_EQ(checked.Password, QStringLiteral("pw"));
        EXPECT_EQ(checked.Token, QStringLiteral("tk"));
        EXPECT_EQ(checked.TokenSecret, QStringLiteral("ts"));

        TKibRoTaskMicroBlogLoginInfoRec prepared;
        prepared.TaskId = 31;
        prepared.Token = QStringLiteral("rt");
        prepared.TokenSecret = QStringLiteral("rs");
        prepared.AuthorizeURL = QStringLiteral("http://127.0.0.1/a");
        module_->OnMicroBlogPrepareLoginComplete(reinterpret_cast<WPARAM>(&prepared), 0);
        // Another task's answer is not the wizard's.
        TKibRoTaskMicroBlogLoginInfoRec foreign;
        foreign.TaskId = 99;
        module_->OnMicroBlogLoginComplete(reinterpret_cast<WPARAM>(&foreign), 0);
        TKibRoTaskMicroBlogLoginInfoRec login;
        login.TaskId = 32;
        login.Status.Result = kKibTaskFailed;
        module_->OnMicroBlogLoginComplete(reinterpret_cast<WPARAM>(&login), 0);
        TVeyRoTaskMicroBlogAccountVerifiedInfoRec verified;
        verified.TaskId = 33;
        verified.Verified = 1;
        verified.Account.ScreenName = QStringLiteral("ann");
        module_->OnMicroBlogAccountVerified(reinterpret_cast<WPARAM>(&verified), 0);
        // Answered once only.
        module_->OnMicroBlogAccountVerified(reinterpret_cast<WPARAM>(&verified), 0);
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Code, KibMicroBlogEvent::PrepareLoginComplete);
    EXPECT_EQ(got[0].TaskId, 31);
    EXPECT_EQ(got[0].Token, QStringLiteral("rt"));
    EXPECT_EQ(got[0].TokenSecret, QStringLiteral("rs"));
    EXPECT_EQ(got[0].AuthorizeURL, QStringLiteral("http://127.0.0.1/a"));
    EXPECT_EQ(got[1].Code, KibMicroBlogEvent::LoginComplete);
    EXPECT_EQ(got[1].Status.Result, kKibTaskFailed);
    EXPECT_EQ(got[2].Code, KibMicroBlogEvent::AccountVerified);
    EXPECT_TRUE(got[2].Verified);
    EXPECT_EQ(got[2].User.ScreenName, QStringLiteral("ann"));
    EXPECT_EQ(others, 1);

    // With the wizard gone the earlier listener is back.
    TKibRoTaskMicroBlogLoginInfoRec later;
    module_->OnMicroBlogLoginComplete(reinterpret_cast<WPARAM>(&later), 0);
    EXPECT_EQ(others, 2);
}

}  // namespace

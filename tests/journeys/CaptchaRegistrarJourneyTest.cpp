// The token-captcha dialog of a started program hands its event to the blog
// manager: the manager's sign-in worker reaching the handler ends the
// dialog, and a closed dialog leaves the manager without one.

#include "JourneyHarness.h"
#include "KibDlgCaptchaAuthentication.h"
#include "KibRoTaskManager.h"
#include "VeyBlogManagerIntf.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <thread>

using namespace journey;

namespace captcha_journey {

TEST(CaptchaRegistrarJourney, TheBlogManagersTokenCaptchaReachesTheOpenDialog) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    ASSERT_TRUE(dmRoTaskManager());
    IVeyBlogManager* manager = dmRoTaskManager()->BlogManager();
    ASSERT_NE(manager, nullptr);
    {
        TfrmKibDlgCaptchaAuthentication dialog;
        const TVeyOnBloggerTokenCaptchaEvent handler = manager->GetOnBloggerTokenCaptcha();
        ASSERT_TRUE(handler) << "the program's registrar did not reach the blog manager";
        QTimer::singleShot(0, &dialog, [&dialog, handler] {
            Shot(QStringLiteral("captcha-token-dialog"), &dialog);
            // As the manager's captcha thread reports a token got.
            std::thread worker([handler] {
                TVeyCaptchaRequireRec request;
                request.Value1 = 1;
                handler(request);
            });
            worker.join();
        });
        EXPECT_EQ(dialog.ShowTokenCaptcha(), mrOk);
        EXPECT_TRUE(dialog.TokenRequest().Answered);
    }
    EXPECT_FALSE(manager->GetOnBloggerTokenCaptcha());
}

}  // namespace captcha_journey

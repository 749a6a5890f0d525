#include "CoreTestApp.h"
#include "KibSplash.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

// Start-up runs without the event loop: the splash is on screen before the
// first step, so each step's text is drawn as it comes, and the rest of the
// minimum time shows the loading complete.
TEST(SplashProgressTest, StepsReachTheScreenAndTheWaitShowsCompletion) {
    EnsureCoreTestApp();
    TfrmKibSplash::SetMinimumDisplayMs(400);
    struct TRestore {
        ~TRestore() { TfrmKibSplash::SetMinimumDisplayMs(TfrmKibSplash::DefaultMinimumDisplayMs); }
    } restore;
    TfrmKibSplash::ShowSplash();
    TfrmKibSplash* splash = TfrmKibSplash::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsExposed());
    splash->SetProgressText(QStringLiteral("(98%) Loading application..."));
    QString whileWaiting;
    QTimer::singleShot(100, splash, [&whileWaiting] {
        if (TfrmKibSplash* shown = TfrmKibSplash::Instance())
            whileWaiting = shown->ProgressText();
    });
    TfrmKibSplash::HideSplash();
    EXPECT_EQ(whileWaiting, "(100%) Loading application...");
    EXPECT_EQ(TfrmKibSplash::Instance(), nullptr);
}

}  // namespace

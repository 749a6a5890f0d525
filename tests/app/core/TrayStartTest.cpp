#include "CoreTestApp.h"
#include "CoreTestSupport.h"
#include "JebGlimmora.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSystemTrayIcon>

namespace {

// Every start-up choice leaves the user something to click: a window, or
// the tray icon where the desktop has a tray.
class TrayStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreTestApp();
        qputenv("TARNWICK_SETTINGS_ROOT",
                CoreTest::FreshFolder(QStringLiteral("traystart")).toUtf8());
        SetKibAppPathController(std::make_unique<TKibAppPathController>("/x/tarnwick"));
        SetJovFileStorage(std::make_unique<TJovFileStorage>());
    }
    void TearDown() override {
        controller_.reset();
        SetJovFileStorage(nullptr);
        SetKibAppPathController(nullptr);
        qunsetenv("TARNWICK_SETTINGS_ROOT");
    }

    // A controller as the program has it: without an editor to open yet.
    void MakeController(int mode) {
        controller_ = std::make_unique<TJebGlimmora>();
        shown_ = 0;
        visible_ = false;
        TJebGlimmoraHooks& h = controller_->Hooks;
        h.IsMainWindowVisible = [this] { return visible_; };
        h.ShowMainWindow = [this] {
            ++shown_;
            visible_ = true;
        };
        h.HideMainWindow = [this] { visible_ = false; };
        controller_->AppOptions()->SetStartupMode(static_cast<uint8_t>(mode));
    }

    [[nodiscard]] bool Visible() const {
        const QSystemTrayIcon* icon = controller_->TrayManager()->Icon();
        return visible_ || (icon && icon->isVisible());
    }

    std::unique_ptr<TJebGlimmora> controller_;
    int shown_ = 0;
    bool visible_ = false;
};

TEST_F(TrayStartTest, EveryStartupChoiceShowsSomething) {
    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        MakeController(mode);
        ASSERT_NE(controller_->TrayManager()->Icon(), nullptr);
        // The icon always has its picture.
        EXPECT_FALSE(controller_->TrayManager()->Icon()->icon().isNull());
        controller_->Start();
        EXPECT_TRUE(Visible());
        const bool toTray = tray && (mode == 2 || mode == 3);
        EXPECT_EQ(shown_, toTray ? 0 : 1);
    }
}

// The load-database window asks for the icon before any tray may exist: the
// wait for it runs on the event loop, and a tray that never comes brings the
// main window up once the program has started.
TEST_F(TrayStartTest, WaitingForTheTrayNeverBlocksAndFallsBackToTheWindow) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a tray";
    MakeController(3);
    TJovSystemTrayManager& tray = *controller_->TrayManager();
    tray.ShowTrayIcon();
    EXPECT_TRUE(tray.RetryPending());  // returned at once, the retry is queued
    tray.ShowTrayIcon();               // a second call does not start a second wait
    controller_->Start();
    EXPECT_EQ(shown_, 1);
    visible_ = false;  // as if the user had closed it meanwhile
    const QDeadlineTimer deadline((TJovSystemTrayManager::kMaxRetries + 5) *
                                  TJovSystemTrayManager::kRetryIntervalMs);
    while (tray.RetryPending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(tray.RetryPending());
    EXPECT_EQ(shown_, 2);
    EXPECT_TRUE(visible_);
}

}  // namespace

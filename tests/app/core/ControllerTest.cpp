#include "CoreTestSupport.h"
#include "JebGlimmora.h"
#include "JebRegEdit.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"
#include "KibAppVersionController.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTimer>
#include <optional>

namespace {

const QString kKey = QStringLiteral("\\Software\\Tesmar\\Pennolo");

struct TUIVersionCase {
    const char* Name;
    int Stored;  // -100: no value
    bool GridDeleted;
    int After;
};

class UIVersionTest : public ::testing::TestWithParam<TUIVersionCase> {};

TEST_P(UIVersionTest, CheckVersion) {
    const TUIVersionCase& c = GetParam();
    const TTestSettingsRoot settings(CoreTest::FreshFolder(QStringLiteral("uiversion")),
                                     TTestSettingsRoot::TFiles::None);
    const QString grid = KibAppPathController()->GetArticleGridFile();
    CoreTest::WriteFile(grid);
    TJebRegEdit registry;
    (void)registry.DeleteValue(HKEY_CURRENT_USER, kKey, QStringLiteral("AppUIVersion"));
    if (c.Stored != -100) {
        ASSERT_TRUE(registry.WriteInteger(HKEY_CURRENT_USER, kKey, QStringLiteral("AppUIVersion"),
                                          c.Stored));
    }

    TKibAppVersionController controller;
    controller.CheckVersion();
    EXPECT_EQ(QFile::exists(grid), !c.GridDeleted);
    int32_t value = -1;
    ASSERT_TRUE(
        registry.ReadInteger(HKEY_CURRENT_USER, kKey, QStringLiteral("AppUIVersion"), value));
    EXPECT_EQ(value, c.After);
}

INSTANTIATE_TEST_SUITE_P(Values, UIVersionTest,
                         ::testing::Values(TUIVersionCase{"Missing", -100, true, 1},
                                           TUIVersionCase{"Negative", -3, true, 1},
                                           TUIVersionCase{"Current", 1, false, 1},
                                           TUIVersionCase{"Newer", 4, false, 4}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RegistryTest, StartWithSystemWritesAnAutostartEntry) {
    ASSERT_TRUE(TJebRegEdit::AutoStartFile().startsWith(CoreTest::Home()));
    ASSERT_TRUE(TJebRegEdit::SetStartWithSystem(true, QStringLiteral("/opt/My \"Apps\"/tarnwick")));
    EXPECT_TRUE(TJebRegEdit::IsStartWithSystem());
    QFile entry(TJebRegEdit::AutoStartFile());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"/opt/My \\\"Apps\\\"/tarnwick\"\n"));
    entry.close();
    // A path that would add lines of its own is refused.
    EXPECT_FALSE(TJebRegEdit::SetStartWithSystem(true, QStringLiteral("/x\nHidden=true")));
    EXPECT_TRUE(TJebRegEdit::SetStartWithSystem(false, QString()));
    EXPECT_FALSE(TJebRegEdit::IsStartWithSystem());
}

// The controller with recording hooks.
class GlimmoraTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.emplace(CoreTest::FreshFolder(QStringLiteral("glimmora")));
        MakeController();
    }
    void MakeController() {
        calls_.clear();
        controller_ = std::make_unique<TJebGlimmora>();
        TJebGlimmoraHooks& h = controller_->Hooks;
        h.ShowMainWindow = [this] { calls_ << "show"; };
        h.HideMainWindow = [this] { calls_ << "hide"; };
        h.NewArticle = [this] { calls_ << "new article"; };
        h.StartNetworkTasks = [this] { calls_ << "start tasks"; };
        h.StopNetworkTasks = [this] { calls_ << "stop tasks"; };
        h.CountPendingTasks = [this] { return pending_; };
        h.StartPendingTasks = [this] { calls_ << "process"; };
        h.ShowOutbox = [this] { calls_ << "outbox"; };
        h.AskYesNo = [this](const QString& text) {
            calls_ << "ask " + text.left(15);
            return answer_ > 0;
        };
        h.AskYesNoCancel = [this](const QString& text) {
            calls_ << "ask3 " + text.left(15);
            return answer_;
        };
        h.PopupTrayMenu = [this](bool started, int, int) {
            calls_ << (started ? "tray menu" : "login tray menu");
        };
        controller_->OnTerminate = [this] { calls_ << "terminate"; };
    }
    void TearDown() override {
        controller_.reset();
        settings_.reset();
    }

    std::optional<TTestSettingsRoot> settings_;
    std::unique_ptr<TJebGlimmora> controller_;
    QStringList calls_;
    int pending_ = 0;
    int answer_ = 0;
};

TEST_F(GlimmoraTest, StartFollowsTheStartupMode) {
    struct TCase {
        int Mode;
        QStringList Calls;
    };
    for (const TCase& c :
         {TCase{0, {"show", "start tasks"}}, TCase{1, {"new article", "start tasks"}},
          TCase{3, QSystemTrayIcon::isSystemTrayAvailable() ? QStringList{"start tasks"}
                                                            : QStringList{"show", "start tasks"}},
          TCase{9, {"start tasks"}}}) {
        MakeController();
        controller_->AppOptions()->SetStartupMode(static_cast<uint8_t>(c.Mode));
        controller_->Start();
        EXPECT_EQ(calls_, c.Calls) << c.Mode;
        EXPECT_TRUE(controller_->Started());
        EXPECT_TRUE(controller_->StartTimer()->isActive());
    }
    // In the tray, a left click shows the main window once started.
    controller_->TrayManager()->TrayMouseUp(TJovSystemTrayManager::TButton::Left, 0, 0);
    EXPECT_EQ(calls_.last(), QStringLiteral("show"));
    EXPECT_FALSE(controller_->TrayManager()->InTray());
}

TEST_F(GlimmoraTest, PendingJobsPromptOnClose) {
    struct TCase {
        int Answer;
        bool CanClose;
        QStringList Tail;
    };
    pending_ = 3;
    for (const TCase& c : {TCase{1, false, {"process", "outbox"}}, TCase{0, true, {}},
                           TCase{-1, false, {"outbox"}}}) {
        MakeController();
        controller_->Start();
        calls_.clear();
        answer_ = c.Answer;
        EXPECT_EQ(controller_->CanClose(), c.CanClose) << c.Answer;
        ASSERT_FALSE(calls_.isEmpty());
        EXPECT_EQ(calls_.first(), QStringLiteral("ask3 You have 3 entr"));
        EXPECT_EQ(calls_.mid(1), c.Tail);
    }
    MakeController();  // not started: asks nothing
    EXPECT_TRUE(controller_->CanClose());
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(GlimmoraTest, PendingJobsPromptAtStartAndNoJobs) {
    pending_ = 2;
    answer_ = 1;
    EXPECT_FALSE(controller_->PromptPendingTasks(true));
    EXPECT_EQ(calls_, QStringList({"ask You have 2 entr", "process", "outbox"}));
    calls_.clear();
    answer_ = 0;
    EXPECT_TRUE(controller_->PromptPendingTasks(true));
    EXPECT_EQ(calls_, QStringList({"ask You have 2 entr"}));
    calls_.clear();
    pending_ = 0;
    EXPECT_TRUE(controller_->PromptPendingTasks(false));
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(GlimmoraTest, TrayMenuAndShutdownWithoutAsking) {
    controller_->OnTrayPopup(1, 2);
    controller_->Start();
    controller_->OnTrayPopup(1, 2);
    EXPECT_EQ(calls_, QStringList({"login tray menu", "show", "start tasks", "tray menu"}));
    pending_ = 4;
    calls_.clear();
    controller_->PostShutdown();    // a session end asks nothing
    EXPECT_TRUE(calls_.isEmpty());  // posted, not yet handled
    QCoreApplication::processEvents();
    EXPECT_EQ(calls_, QStringList({"stop tasks", "terminate"}));
    EXPECT_TRUE(controller_->IsShuttingDown());
    EXPECT_TRUE(controller_->Terminating());
    EXPECT_EQ(controller_->TrayManager(), nullptr);
    controller_->OnTrayPopup(1, 2);  // nothing while shutting down
    EXPECT_EQ(calls_.size(), 2);
}

}  // namespace

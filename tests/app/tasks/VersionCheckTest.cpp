/*
 * Runs the task manager's update check against a local HTTP server and watches the two routes a
 * result can take. A manual check answers through the OnVersionChecked callback, an automatic one
 * through a message to the main window. Each test registers a version file, starts a check and
 * pumps events until the result or the request is seen.
 */
#include "JebRegEdit.h"
#include "JebSystemManagerIntf.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskMessages.h"
#include "NoLibraryBinders.h"
#include "TestHttpServer.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>

namespace {

// The module over the real version process, reading its version file from a
// loopback server named by the setting.
class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ResetProgramState();
        settings_ = std::make_unique<TTestSettingsRoot>(dir_.path());
        for (const char* library : {"Brackel.dll", "Holvane.dll"})
            (void)LoadServiceLibrary(QString::fromLatin1(library));
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Tesmar\\Pennolo\\Update"), true));
        registry.WriteString(QStringLiteral("PennoloVersionFileURL"),
                             QString::fromStdString(server_.Url(kPath)));
        registry.CloseKey();
        // The set starts from NoLibraryBinders; only the two system binders are then replaced by
        // the defaults.
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.SystemManager = DefaultRoTaskBinders().SystemManager;
        binders.SystemService = DefaultRoTaskBinders().SystemService;
        module_ = std::make_unique<TdmRoTaskManager>(binders);
        module_->MainMessageWindow = [this] { return main_.Handle(); };
    }
    void TearDown() override {
        // Runs against SetUp's order: the module goes first, while the libraries and settings it
        // was built over still exist.
        module_.reset();
        FreeServiceLibraries();
        settings_.reset();
        ResetProgramState();
    }

    static constexpr const char* kPath = "/update/pennololatestfree.txt";
    QTemporaryDir dir_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    TTestHttpServer server_;
    std::atomic<int> toMain_{0};
    // Declared after toMain_, which its handler increments, and before module_, which is given its
    // handle.
    TMessageWindow main_{[this](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_KIB_MAIN_VERSION_RESULT)
            ++toMain_;
        return 0;
    }};
    std::unique_ptr<TdmRoTaskManager> module_;
};

TEST_F(VersionCheckTest, AManualCheckAnswersTheAsker) {
    server_.On("GET", kPath, TTestReply::Of(200, "version:\r\n91.10\r\nurl:\r\nhttp://x/\r\n"));
    TVeyVersionUpdateResultRec got;
    int raised = 0;
    module_->OnVersionChecked = [&](const TVeyVersionUpdateResultRec* r) {
        // Copies the record, since the checks below run after the callback has returned.
        got = *r;
        ++raised;
    };
    module_->CheckForUpdate(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return raised > 0; }));
    EXPECT_EQ(got.Status.Result, kKibTaskSucceeded);
    // 91.10 counts as new, while the 91.05 of the next test does not.
    EXPECT_TRUE(got.NewVersion);
    EXPECT_EQ(toMain_.load(), 0);
}

TEST_F(VersionCheckTest, AnAutomaticCheckWithNothingNewStaysSilent) {
    server_.On("GET", kPath, TTestReply::Of(200, "version:\r\n91.05\r\n"));
    int raised = 0;
    module_->OnVersionChecked = [&](const TVeyVersionUpdateResultRec*) { ++raised; };
    module_->CheckForUpdate(false);
    // Waits for the request first, so the silence below is measured after the check has reached
    // the server.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !server_.Requests().empty(); }));
    // Time for a result to come back, were there one.
    (void)ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(toMain_.load(), 0);
    // A newer version does reach the main window.
    server_.On("GET", kPath, TTestReply::Of(200, "version:\r\n92\r\n"));
    module_->CheckForUpdate(false);
    EXPECT_TRUE(ProcessEventsUntil([&] { return toMain_.load() > 0; }));
    // Even with a newer version, an automatic check leaves the callback alone.
    EXPECT_EQ(raised, 0);
}

}  // namespace

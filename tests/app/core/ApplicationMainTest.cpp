/*
 * Tests the application's main module: messages sent on to forms and modeless windows, the start
 * of a second instance, closing secondary windows, choosing a backup file and opening links. The
 * module reaches its surroundings through replaceable functions such as MainWindow,
 * ChooseBackupName and the shell opener, which the tests fill with their own. Forms that log each
 * message show who received what and in which order.
 */
#include "CoreTestSupport.h"
#include "JovForms.h"
#include "KibLibDlg.h"
#include "KibLibSys.h"
#include "KibObjThemeManager.h"
#include "dmApplicationMain.h"

#include "../../support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <mutex>

namespace {

constexpr UINT kBroadcast = 4541;

// Keeps the messages it receives in one shared log, under its name.
class TLoggingForm : public TfrmJov {
public:
    TLoggingForm(QString name, QStringList& log) : name_(std::move(name)), log_(log) {
        // Most of these forms live on the stack, so closing must not free them.
        SetFreeOnClose(false);
    }
    std::function<void()> OnMessage;

protected:
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM) override {
        log_ << QStringLiteral("%1:%2:%3").arg(name_).arg(msg).arg(wParam);
        // Runs after the entry is written, so the log stays complete even if the function destroys
        // another form.
        if (OnMessage)
            OnMessage();
        return 1;
    }

private:
    QString name_;
    QStringList& log_;
};

class ApplicationMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetThemeManager();
        module_ = std::make_unique<TdmApplicationMain>();
        module_->InstallApplicationHooks();
    }
    void TearDown() override {
        // The module goes before the theme manager is reset, the reverse of SetUp.
        module_.reset();
        ResetThemeManager();
    }
    std::unique_ptr<TdmApplicationMain> module_;
};

TEST_F(ApplicationMainTest, BroadcastReachesEveryFormInOrderBeforeItReturns) {
    QStringList log;
    TLoggingForm a(QStringLiteral("a"), log);
    auto* freed = new TLoggingForm(QStringLiteral("freed"), log);
    TLoggingForm b(QStringLiteral("b"), log);
    // The broadcast has to notice that a form it has not reached yet is gone. The log then holds a
    // and b but no entry for the freed one, and no call goes to a dead object.
    a.OnMessage = [&] { delete freed; };  // a handler frees a later form
    module_->BroadcastToForms(kBroadcast, 7, 0);
    EXPECT_EQ(log, (QStringList{QStringLiteral("a:4541:7"), QStringLiteral("b:4541:7")}));
}

TEST_F(ApplicationMainTest, SecondStartBringsTheMainWindowForwardOnceStarted) {
    QWidget main;
    main.showMinimized();
    bool started = false;
    module_->MainWindow = [&] { return &main; };
    module_->ControllerStarted = [&] { return started; };

    EXPECT_FALSE(module_->ApplicationMessage(WM_JEB_ACTIVATE_INSTANCE, 0, 0));
    EXPECT_TRUE(main.isMinimized()) << "nothing before the controller has started";

    started = true;
    // The window is now both minimized and hidden, and the activation has to undo both. The result
    // is false before and after the start, so other handlers still see the message.
    main.hide();
    EXPECT_FALSE(module_->ApplicationMessage(WM_JEB_ACTIVATE_INSTANCE, 0, 0))
        << "the message stays unhandled";
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.isMinimized());
}

TEST_F(ApplicationMainTest, ModelessWindowsTakeMessagesInListOrder) {
    QStringList log;
    TLoggingForm first(QStringLiteral("first"), log);
    TLoggingForm second(QStringLiteral("second"), log);
    TLoggingForm quiet(QStringLiteral("quiet"), log);
    // Lets every window claim the message, so the order of registration and the mode alone decide
    // what reaches the forms.
    module_->TakesDialogMessage = [](HWND, UINT, WPARAM, LPARAM) { return true; };
    module_->RegisterDialogWindow({0, first.Handle()});
    module_->RegisterDialogWindow({1, second.Handle()});

    EXPECT_TRUE(module_->ApplicationMessage(256, 1, 0));  // key-down: passed on
    // The first window takes this message, so the second never sees it, though its mode would pass
    // it on.
    EXPECT_TRUE(module_->ApplicationMessage(512, 2, 0));  // taken, not passed on in mode 0
    EXPECT_EQ(log, QStringList{QStringLiteral("first:256:1")});

    module_->UnregisterDialogWindow({0, first.Handle()});
    EXPECT_TRUE(module_->ApplicationMessage(512, 3, 0));
    EXPECT_EQ(log.last(), QStringLiteral("second:512:3")) << "mode 1 passes everything on";

    module_->RegisterDialogWindow({2, quiet.Handle()});
    module_->RegisterDialogWindow({2, quiet.Handle()});
    // The entry is found by its handle: mode 0 here still removes one registered with mode 2. One
    // call removes one entry, so a window registered twice needs two.
    module_->UnregisterDialogWindow({0, quiet.Handle()});
    ASSERT_EQ(module_->DialogWindows().size(), 2u) << "only the later entry goes";
    EXPECT_EQ(module_->DialogWindows().back().Handle, quiet.Handle());

    // When no window claims the message, not even a key-down is reported as handled.
    module_->TakesDialogMessage = [](HWND, UINT, WPARAM, LPARAM) { return false; };
    EXPECT_FALSE(module_->ApplicationMessage(256, 4, 0));
}

class TEditor : public TfrmTask {
public:
    explicit TEditor(bool mayClose) : mayClose_(mayClose) {}
    bool IsEditorWindow() const override { return true; }
    bool CanCloseEditor() override {
        asked = true;
        return mayClose_;
    }
    // Shows whether the question was put at all, which the answer alone would not tell.
    bool asked = false;

private:
    bool mayClose_;
};

TEST_F(ApplicationMainTest, CloseSecondaryWindowsStopsAtTheFirstRefusingEditor) {
    QPointer<TfrmJov> plain = new TfrmJov;
    plain->show();
    QPointer<TEditor> refuses = new TEditor(false);
    QPointer<TEditor> closes = new TEditor(true);  // newest: asked first
    // Windows are visited from newest to oldest. The plain one is hidden although an editor
    // refuses.
    EXPECT_FALSE(module_->CloseSecondaryWindows());
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(closes->asked);
    // The flag is off for the editor closed by the module but on again for the one that refused,
    // so a later close by the user counts as such.
    EXPECT_FALSE(closes->IsClosedByUser());
    EXPECT_TRUE(refuses->asked);
    EXPECT_TRUE(refuses->IsClosedByUser()) << "left open";
    // No event loop runs here, so the deferred deletion has to be carried out by hand before the
    // pointer can become null. The editor that refused stays alive and is deleted at the end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closes.isNull());
    ASSERT_FALSE(refuses.isNull());
    delete refuses.data();
}

TEST_F(ApplicationMainTest, BackupFileThatExistsIsAskedAgain) {
    const QString folder = CoreTest::FreshFolder(QStringLiteral("backup"));
    const QString taken = folder + QStringLiteral("/old.jebbackup");
    CoreTest::WriteFile(taken);
    QStringList offered;
    QStringList answers = {taken, folder + QStringLiteral("/new.jebbackup")};
    module_->ChooseBackupName = [&](const QString& dir, const QString& name) {
        offered << dir + QLatin1Char('|') + name;
        // Once both answers are used up the chooser returns an empty name, which stands for
        // cancelling; the last call of this test relies on it.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    QStringList shown;
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        shown << request.Text;
        return TKibMessageAnswer{};
    });
    QString backup;
    EXPECT_TRUE(module_->ChooseBackupFile(folder + QStringLiteral("/db/Pennolo.JOV"), backup));
    // The hook refers to the local list, so it is removed before that list goes.
    SetKibMessageAnswerHook({});
    EXPECT_EQ(backup, folder + QStringLiteral("/new.jebbackup"));
    // The first offer is the journal's own folder with no name. After the refused choice the
    // second offer starts from that file's folder and name.
    EXPECT_EQ(offered.first(), folder + QStringLiteral("/db|"));
    EXPECT_EQ(offered.last(), folder + QStringLiteral("|old.jebbackup"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("There is another journal backup with the same "
                                                "filename, please enter a new filename.")});
    EXPECT_FALSE(module_->ChooseBackupFile(QString(), backup)) << "cancelled";
}

TEST_F(ApplicationMainTest, ShellOpenRunsOnAThreadOnlyForText) {
    // The opener runs on another thread, so the list is read and written only under this lock.
    std::mutex mutex;
    QStringList opened;
    std::atomic<bool> onOtherThread = false;
    const Qt::HANDLE ui = QThread::currentThreadId();
    TdmApplicationMain::SetShellOpener([&](const QString& target) {
        const std::lock_guard lock(mutex);
        opened << target;
        onOtherThread = QThread::currentThreadId() != ui;
    });
    // An empty target must not reach the opener. It goes first, so the one entry expected below
    // belongs to the second call.
    module_->ShellOpen(QString(), false);
    module_->ShellOpen(QStringLiteral("https://127.0.0.1/x"), false);
    (void)WaitUntil([&] {
        // Both results are written under one lock, so once the list has an entry the thread flag
        // is set as well.
        const std::lock_guard lock(mutex);
        return !opened.isEmpty();
    });
    // The opener is shared by the whole class and refers to locals of this test, so it is taken
    // out before they go.
    TdmApplicationMain::SetShellOpener({});
    const std::lock_guard lock(mutex);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://127.0.0.1/x")});
    EXPECT_TRUE(onOtherThread);
}

TEST(ApplicationMainHelpersTest, SmallServices) {
    const TDateTime value = EncodeDateTime(2024, 2, 29, 12, 34, 56, 789);
    EXPECT_EQ(TdmApplicationMain::TruncateToMinute(value), EncodeDateTime(2024, 2, 29, 12, 34));
    // Every ampersand is doubled, even one of a pair: the two after B become four.
    EXPECT_EQ(TdmApplicationMain::EscapeAmpersands(QStringLiteral("A & B&&")),
              QStringLiteral("A && B&&&&"));
    EXPECT_EQ(TdmApplicationMain::PrepareHint(QStringLiteral("a{JEBPIPE}b{JEBPIPE}")),
              QStringLiteral("a|b|"));
}

}  // namespace

/*
 * Connects the main window to the controller, the task manager and the other parts it reaches.
 * Connect installs callbacks that get back to the window through a QPointer, a plain reference or
 * the main message window's handle, and Disconnect clears the controller's hooks and the alert
 * count callback. Disconnect has to run before the window is destroyed, because the alert count
 * callback holds the plain reference. Controller and data modules are looked up at the time of
 * use, and where one is null the operation does nothing or returns an empty result.
 */
#include "KibComposition.h"

#include "JebGlimmora.h"
#include "JovDesktopAlert.h"
#include "JovMyArticles.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataBloggingDB.h"
#include "KibLibDlg.h"
#include "KibMainWindowHost.h"
#include "dmApplicationMain.h"

#include "KibDlgCloseMainFormQuery.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibHelpWindows.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibRoTaskManager.h"

#include <QPointer>

namespace {

// The controller's questions about waiting jobs go over the main window,
// and its outbox is the main window's.
void HookController(TfrmKibMain& window) {
    TJebGlimmora* controller = JebGlimmora();
    if (!controller)
        return;
    // The hooks can outlive the window, so they hold a QPointer, which turns null when the window
    // is destroyed. The questions are then asked without an owner, and the two window state hooks
    // do nothing.
    QPointer<TfrmKibMain> owner(&window);
    controller->Hooks.AskYesNo = [owner](const QString& text) {
        return AskYesNo(text, owner.data()) == IDYES;
    };
    // Yes gives 1, No gives 0, and any other result, such as IDCANCEL, gives -1.
    controller->Hooks.AskYesNoCancel = [owner](const QString& text) {
        switch (AskYesNoCancel(text, 1, owner.data())) {
            case IDYES:
                return 1;
            case IDNO:
                return 0;
            default:
                return -1;
        }
    };
    // Editors with unsaved text may refuse the close.
    controller->Hooks.CloseSecondaryWindows = [] {
        // Without the application module there are no editors to ask, so the close may go on.
        return !dmApplicationMain() || dmApplicationMain()->CloseSecondaryWindows();
    };
    controller->Hooks.ShowOutbox = [] {
        if (const HWND main = KibMainMessageWindow())
            (void)SendMessage(main, WM_KIB_MAIN_SHOW_OUTBOX, 0, 2);
    };
    // The start-up mode that opens only a new article's editor.
    controller->Hooks.NewArticle = [] {
        if (TJovMyArticles* articles = JovMyArticles())
            articles->NewArticle();
    };
    controller->Hooks.MaximizeIfMinimized = [owner] {
        // Only the minimized bit is swapped for the maximized one; other state bits stay.
        // Minimized and active (1 | 8 = 9) becomes maximized and active (8 | 2 = 10).
        if (owner && owner->isMinimized())
            owner->setWindowState((owner->windowState() & ~Qt::WindowMinimized) |
                                  Qt::WindowMaximized);
    };
    controller->Hooks.HideMainWindow = [owner] {
        if (owner)
            owner->hide();
    };
}

// Clears the same seven hooks that HookController sets; a hook added there needs its line here.
void UnhookController() {
    if (TJebGlimmora* controller = JebGlimmora()) {
        controller->Hooks.AskYesNo = nullptr;
        controller->Hooks.AskYesNoCancel = nullptr;
        controller->Hooks.CloseSecondaryWindows = nullptr;
        controller->Hooks.ShowOutbox = nullptr;
        controller->Hooks.NewArticle = nullptr;
        controller->Hooks.MaximizeIfMinimized = nullptr;
        controller->Hooks.HideMainWindow = nullptr;
    }
}

}  // namespace

TKibMainWindowHost& KibProgramMainWindowHost() {
    static TKibMainWindowHost host;
    return host;
}

void TKibMainWindowHost::Connect(TfrmKibMain& window) {
    // The controller is hooked before the task manager is checked, so the window gets those hooks
    // even when no task manager runs.
    HookController(window);
    TdmRoTaskManager* tasks = dmRoTaskManager();
    if (!tasks)
        return;
    // The handle is looked up at each call instead of being captured, so the callback follows
    // whichever window is current.
    tasks->MainMessageWindow = [] { return KibMainMessageWindow(); };
    if (TdmDesktopAlert* alerts = tasks->DesktopAlert())
        alerts->Actions.MainMessageWindow = [] { return KibMainMessageWindow(); };
    // A null alert record is shown as a count of 0.
    tasks->OnAlertCountComplete = [&window](const TVeySNSAlertInfoRec* alert) {
        window.ShowAlertCount(alert ? alert->Count : 0);
    };
}

void TKibMainWindowHost::Disconnect() {
    UnhookController();
    if (TdmRoTaskManager* tasks = dmRoTaskManager())
        tasks->OnAlertCountComplete = nullptr;
}

// The status bar's progress follows the jobs that run; the observer goes
// with the job list or with the window, whichever ends first.
std::function<void()> TKibMainWindowHost::AttachTaskStatus(
    std::function<void(int outboxCount)> show) {
    TdmRoTaskManager* tasks = dmRoTaskManager();
    TdmRoTaskTaskMaintenance* list = tasks ? tasks->TaskList() : nullptr;
    // The empty function means that nothing was attached; a caller must test it before calling it.
    if (!list)
        return {};
    TKibRoTaskStatusUpdateObserver* observer = list->AddStatusObserver();
    observer->Name = QStringLiteral("MainWindowStatus");
    observer->OnCountsChanged = [show](const TKibRoTaskCountRec& counts) {
        show(counts.InProgress);
    };
    // The first number is shown at once, without waiting for the next change of the counts.
    show(observer->Counts().InProgress);
    return [list, observer] {
        TdmRoTaskManager* now = dmRoTaskManager();
        if (now && now->TaskList() == list)
            list->RemoveStatusObserver(observer);
    };
}

void TKibMainWindowHost::ShowCaptcha() {
    if (TdmRoTaskManager* tasks = dmRoTaskManager())
        tasks->AskCaptcha();
}

// The result must point to a live TVeyVersionUpdateResultRec: the untyped pointer is cast and
// dereferenced at once, so null is not allowed.
void TKibMainWindowHost::ShowVersionResult(const void* result) {
    ShowKibVersionResult(*static_cast<const TVeyVersionUpdateResultRec*>(result));
}

void TKibMainWindowHost::DeleteOutboxPost(int32_t postRecordId) {
    if (TdmBloggingDB* blogging = dmBloggingDB())
        blogging->RemoveOutboxPost(postRecordId);
}

bool TKibMainWindowHost::AskCloseAction(uint8_t& action, bool& dontAskAgain, QWidget* owner) {
    TfrmKibDlgCloseMainFormQuery dialog(owner);
    // The dialog lives on the stack, so it must not free itself when it closes.
    dialog.SetFreeOnClose(false);
    return dialog.Execute(action, dontAskAgain);
}

void TKibMainWindowHost::ImportFiles() {
    if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
        utils->ImportFiles(false);
}

void LinkKibMainWindow() {
    TfrmKibDummyMain::SetMainWindowFactory(
        [] { return new TfrmKibMain(KibProgramMainWindowHost()); });
}

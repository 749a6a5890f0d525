/*
 * Routes update checks and connects the help commands to the rest of the program. A manual check
 * and a result to show both go through EnsureWindow, so they share one window, while an automatic
 * check is handed to the task manager and opens none. The install step fills hooks on objects that
 * already exist and skips those that do not.
 */
#include "KibHelpWindows.h"

#include "JebGlimmora.h"
#include "KibDataIcons.h"
#include "KibDataMainFunction.h"
#include "KibDlgAbout.h"
#include "KibFrameOptionPages.h"
#include "KibRoTaskManager.h"
#include "KibWizardOnlineStorage.h"
#include "KibWizardVersionCheck.h"

#include <QPointer>

namespace {

QPointer<TfrmKibWizardVersionCheck>& Window() {
    static QPointer<TfrmKibWizardVersionCheck> window;
    return window;
}

TfrmKibWizardVersionCheck& EnsureWindow() {
    if (!Window()) {
        auto* window = new TfrmKibWizardVersionCheck;
        window->OnWindowClosed = [] { Window() = nullptr; };
        Window() = window;
    }
    return *Window();
}

}  // namespace

void RunKibVersionCheck(bool manual) {
    if (!manual) {
        if (TdmRoTaskManager* manager = dmRoTaskManager())
            manager->CheckForUpdate(false);
        return;
    }
    TfrmKibWizardVersionCheck& window = EnsureWindow();
    window.StartCheck();
    window.raise();
    window.activateWindow();
}

void ShowKibVersionResult(const TVeyVersionUpdateResultRec& result) {
    EnsureWindow().ShowResult(result);
}

void InstallKibHelpWindows() {
    RegisterOptionPages();
    if (!dmIcons())
        SetdmIcons(std::make_unique<TdmIcons>());
    InstallEmotionIconUpgradeStep();
    if (TJebGlimmora* controller = JebGlimmora())
        controller->Hooks.CheckForUpdate = [](bool manual) { RunKibVersionCheck(manual); };
    if (TdmMainFunction* functions = dmMainFunction()) {
        // The hook is set before UpdateActions, which can then take it into account.
        functions->Hooks.ShowAbout = [] { ShowKibAbout(); };
        functions->UpdateActions();
    }
    InstallKibOnlineStorageWizard();
}

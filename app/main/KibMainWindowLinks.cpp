#include "KibComposition.h"

#include "JovDesktopAlert.h"

#include "KibFormMain.h"
#include "KibRoTaskManager.h"

void LinkKibMainWindow() {
    TKibMainWindowHooks& hooks = KibMainWindowHooks();
    hooks.Connect = [](TfrmKibMain& window) {
        TdmRoTaskManager* tasks = dmRoTaskManager();
        if (!tasks)
            return;
        tasks->MainMessageWindow = [] { return KibMainMessageWindow(); };
        if (TdmDesktopAlert* alerts = tasks->DesktopAlert())
            alerts->Actions.MainMessageWindow = [] { return KibMainMessageWindow(); };
        tasks->OnAlertCountComplete = [&window](const TVeySNSAlertInfoRec* alert) {
            window.ShowAlertCount(alert ? alert->Count : 0);
        };
    };
    hooks.Disconnect = [] {
        if (TdmRoTaskManager* tasks = dmRoTaskManager())
            tasks->OnAlertCountComplete = nullptr;
    };
    hooks.ShowCaptcha = [] {
        if (TdmRoTaskManager* tasks = dmRoTaskManager())
            tasks->AskCaptcha();
    };
}

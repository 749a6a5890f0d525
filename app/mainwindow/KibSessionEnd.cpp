#include "KibSessionEnd.h"

#include "CoreLog.h"
#include "JebGlimmora.h"
#include "KibProgram.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace {

std::function<void()>& KeepUnsavedText() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetKibKeepUnsavedTextHook(std::function<void()> hook) {
    KeepUnsavedText() = std::move(hook);
}

void EndKibSession() {
    static bool ended = false;
    if (ended)
        return;
    ended = true;
    if (KeepUnsavedText()) {
        try {
            KeepUnsavedText()();
        } catch (const std::exception& e) {
            // The shut-down goes on: the session is ending either way.
            qCWarning(lcCore) << "unsaved editor text not kept:" << e.what();
        }
    }
    if (TJebGlimmora* controller = JebGlimmora())
        controller->PostShutdown();
    else
        RequestApplicationTerminate();
}

void InstallKibSessionEnd(QGuiApplication& app) {
    // The session may end (nothing is vetoed); the program ends itself
    // through the controller's shut-down.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { EndKibSession(); });
}

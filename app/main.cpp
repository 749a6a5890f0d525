#include "JebGlimmora.h"
#include "JovArticleTaskFactory.h"
#include "KibApplication.h"
#include "KibComposition.h"
#include "KibDataArticle.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibDummyMain.h"
#include "KibHelpWindows.h"
#include "KibLibSys.h"
#include "KibLibraryModules.h"
#include "KibLoadDatabase.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibRoTaskManager.h"
#include "KibSessionEnd.h"
#include "KibSplash.h"
#include "KibTerminationSignals.h"
#include "KibThreadPrint.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <cstring>

namespace {

// Read back by the About box through the file version query.
[[gnu::used]] const char kVersionBlock[] =
    TARNWICK_VERSION_BLOCK(TARNWICK_VERSION, TARNWICK_VERSION);

QPointer<QWidget> gFrontWindow;

void ActivateInstance() {
    // A later start was handed over to this one; scripts and tests read the line.
    std::printf("Tarnwick: activated by another start (%u)\n", WM_JEB_ACTIVATE_INSTANCE);
    std::fflush(stdout);
    if (gFrontWindow) {
        gFrontWindow->showNormal();
        gFrontWindow->raise();
        gFrontWindow->activateWindow();
    }
}

// A termination signal ends the program as the controller's shut-down does;
// further signals while it runs change nothing.
void RequestShutdown(int) {
    EndKibSession();
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tarnwick %s\n", TARNWICK_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(KibUsageText().toLocal8Bit().constData(), stdout);
            return 0;
        }
    }
    TKibApplication::PrepareAttributes();
    TKibApplication app(argc, argv);
    TKibStartupOptions options;
    options.ExeName = QCoreApplication::applicationFilePath();
    SetKibApplicationMessageHandler([](UINT msg, WPARAM, LPARAM) {
        if (msg != WM_JEB_ACTIVATE_INSTANCE)
            return false;
        ActivateInstance();
        return true;
    });
    RegisterKibProgramParts();
    InstallKibSessionEnd(app);
    // Start-up timings leave the splash's minimum time out.
    if (const QByteArray ms = qgetenv("TARNWICK_SPLASH_MS"); !ms.isEmpty())
        TfrmKibSplash::SetMinimumDisplayMs(ms.toInt());
    TKibProgram program(std::move(options));
    try {
        if (!program.StartUp())
            return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tarnwick: %s\n", e.what());
        return 1;
    }
    if (!ApplicationTerminateRequested()) {
        if (TJebGlimmora* controller = JebGlimmora()) {
            controller->Hooks.IsMainWindowVisible = [] {
                return KibDummyMain() && KibDummyMain()->MainWindow() &&
                       KibDummyMain()->MainWindow()->isVisible();
            };
            controller->Hooks.ShowMainWindow = [] { RevealMainWindow(); };
        }
        // Before the store opens: it adds a step to the store's upgrade.
        InstallKibHelpWindows();
        // The stored jobs are read on a worker of their own while the sign-in
        // ends and the other modules start, once the store is at its current
        // version; a sign-in without that step starts the read with the modules.
        // While the job list waits for the worker, today's entries are read
        // for My Pennolo's first view.
        const auto readJobs = [] {
            if (dmRoTaskManager())
                dmRoTaskManager()->PrefetchJobList(DatabaseToken(), [] {
                    if (dmArticle())
                        dmArticle()->ReadTodaysListAhead();
                });
        };
        const auto initialize = [readJobs] {
            readJobs();
            InitializeDataModules();
        };
        if (ShowLoadDatabase(initialize, readJobs) != 1)
            RequestApplicationTerminate();
        // Kept for the first view only: a first view without the day's list
        // must not leave it for a later one.
        if (dmArticle())
            dmArticle()->ForgetTodaysListAhead();
    }
    if (!ApplicationTerminateRequested()) {
        if (KibDummyMain())
            gFrontWindow = KibDummyMain()->MainWindow();
        // The controller shows the window by the start-up mode; without it, show it here.
        if (gFrontWindow && !(JebGlimmora() && JebGlimmora()->Started()))
            gFrontWindow->show();
        // After the store is attached: attaching installs the engine's handlers.
        TKibTerminationSignals terminationSignals(RequestShutdown);
        std::printf("Tarnwick: started\n");
        std::fflush(stdout);
        app.exec();
    }
    program.ShutDown();
    return 0;
}

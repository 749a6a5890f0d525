#include "KibLibSys.h"
#include "KibProgram.h"

#include <QApplication>
#include <QMessageBox>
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

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tarnwick %s\n", TARNWICK_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    TKibStartupOptions options;
    options.ExeName = QCoreApplication::applicationFilePath();
    SetKibApplicationMessageHandler([](UINT msg, WPARAM, LPARAM) {
        if (msg != WM_JEB_ACTIVATE_INSTANCE)
            return false;
        ActivateInstance();
        return true;
    });
    TKibProgram program(std::move(options));
    try {
        if (!program.StartUp())
            return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tarnwick: %s\n", e.what());
        return 1;
    }
    if (!ApplicationTerminateRequested()) {
        // Until the load-database window exists, start-up ends here.
        QMessageBox box(
            QMessageBox::Information, QStringLiteral("Tesmar Pennolo"),
            QCoreApplication::translate("Tarnwick",
                                        "No store window exists yet, so no store can be opened. "
                                        "The program ends when this message is closed."));
        gFrontWindow = &box;
        std::printf("Tarnwick: started\n");
        std::fflush(stdout);
        box.exec();
    }
    program.ShutDown();
    return 0;
}

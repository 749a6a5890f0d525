// Starts the program body as the program does, then saves a picture of each
// visible module, the backstage page and the collapsed navigation pane.
#include "JebGlimmora.h"
#include "JebNavBar.h"
#include "JebRibbon.h"
#include "JovArticleTaskFactory.h"
#include "KibApplication.h"
#include "KibComposition.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibFrames.h"
#include "KibLibraryModules.h"
#include "KibLoadDatabase.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibRoTaskManager.h"
#include "KibThreadPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <cstdio>

namespace {

void Save(QWidget* window, const QString& folder, const QString& name) {
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    std::fprintf(stderr, "%s %s\n", qPrintable(file),
                 window->grab().save(file) ? "saved" : "failed");
}

}  // namespace

int main(int argc, char** argv) {
    TKibApplication::PrepareAttributes();
    TKibApplication app(argc, argv);
    // The command line is the program's own (a store to open), so the folder
    // comes from the environment.
    const QString folder = qEnvironmentVariableIsSet("TARNWICK_SHOTS_DIR")
                               ? qEnvironmentVariable("TARNWICK_SHOTS_DIR")
                               : QDir::currentPath();
    TKibStartupOptions options;
    options.ExeName = QCoreApplication::applicationFilePath();
    options.ShowSplash = false;
    RegisterKibDataModules();
    RegisterMainWindow();
    LinkKibMainWindow();
    RegisterNavigationModules();
    RegisterLibraryModules();
    JovInstallArticleTaskFactory();
    RegisterKibThreadPrint();
    RegisterRoTaskManager();
    TKibProgram program(std::move(options));
    if (!program.StartUp())
        return 1;
    if (TJebGlimmora* controller = JebGlimmora())
        controller->Hooks.ShowMainWindow = [] { RevealMainWindow(); };
    std::fprintf(stderr, "opening the store\n");
    if (ShowLoadDatabase(InitializeDataModules) != 1)
        return 1;
    std::fprintf(stderr, "store open\n");
    TfrmKibMain* window = frmKibMain();
    if (!window)
        return 1;
    window->show();
    QTimer::singleShot(1500, window, [window, folder] {
        // As the stored layout left it.
        Save(window, folder, QStringLiteral("first-show"));
        const struct {
            uint8_t Module;
            const char* Name;
        } modules[] = {{kModuleArticle, "my-article"},
                       {kModuleScheduler, "zu-vozoravar"},
                       {kModulePhoto, "my-photo"}};
        for (const auto& module : modules) {
            window->ShowModule(module.Module, false);
            Save(window, folder, QString::fromLatin1(module.Name));
        }
        window->ShowModule(kModuleArticle, false);
        if (auto* mode = window->findChild<QComboBox*>(QStringLiteral("dxbcCalendarViewMode"))) {
            mode->setCurrentIndex(1);
            Save(window, folder, QStringLiteral("my-article-month"));
            mode->setCurrentIndex(0);
        }
        window->ViewPageControl()->cximgcbViewItem()->setCurrentIndex(1);
        Save(window, folder, QStringLiteral("my-article-tags"));
        window->NavBar(kModuleArticle)->SetActiveGroup(1);
        Save(window, folder, QStringLiteral("my-article-web-diary"));
        window->NavBar(kModuleArticle)->SetActiveGroup(0);
        window->Ribbon()->Backstage()->Open();
        Save(window, folder, QStringLiteral("backstage"));
        window->Ribbon()->Backstage()->Close();
        window->ToggleNavigationPane();
        Save(window, folder, QStringLiteral("collapsed-pane"));
        window->ToggleNavigationPane();
        QCoreApplication::quit();
    });
    app.exec();
    program.ShutDown();
    return 0;
}

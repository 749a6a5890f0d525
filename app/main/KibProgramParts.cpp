#include "JovArticleTaskFactory.h"
#include "KibComposition.h"
#include "KibLibraryModules.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibRoTaskManager.h"
#include "KibThreadPrint.h"

void RegisterKibProgramParts() {
    RegisterKibDataModules();
    RegisterMainWindow();
    LinkKibMainWindow();
    LinkKibArticlePane();
    RegisterNavigationModules();
    RegisterLibraryModules();
    JovInstallArticleTaskFactory();
    RegisterKibThreadPrint();
    RegisterRoTaskManager();
}

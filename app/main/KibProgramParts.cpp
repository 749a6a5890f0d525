#include "JovArticleTaskFactory.h"
#include "KibBlogTaskController.h"
#include "KibComposition.h"
#include "KibLibraryModules.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibPublishRecords.h"
#include "KibRoTaskManager.h"
#include "KibThreadPrint.h"

TKibPublishRequests& KibProgramPublishing() {
    static TKibPublishRequests publishing;
    return publishing;
}

void RegisterKibProgramParts() {
    RegisterKibDataModules();
    RegisterMainWindow();
    LinkKibMainWindow();
    LinkKibArticlePane();
    RegisterNavigationModules();
    RegisterLibraryModules(KibProgramPublishing());
    JovInstallArticleTaskFactory();
    RegisterKibThreadPrint();
    RegisterRoTaskManager(KibProgramPublishing(), []() -> TVeyTaskList* {
        TKibBlogTaskController* controller = KibBlogTaskController();
        return controller ? &controller->GetTaskList() : nullptr;
    });
}

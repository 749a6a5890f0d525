#include "JovArticleTaskFactory.h"
#include "KibBlogTaskController.h"
#include "KibComposition.h"
#include "KibLibraryModules.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibPublishRecords.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskRegistration.h"
#include "KibThreadPrint.h"

TKibPublishRequests& KibProgramPublishing() {
    static TKibPublishRequests publishing;
    return publishing;
}

void RegisterKibProgramParts() {
    RegisterKibDataModules();
    RegisterMainWindow(KibProgramPublishing(), KibNewArticle);
    LinkKibMainWindow();
    LinkKibArticlePane();
    LinkKibNoteModule();
    LinkKibFriendViews();
    LinkKibPhotoModule();
    RegisterNavigationModules(KibProgramPublishing());
    RegisterLibraryModules(KibProgramPublishing());
    JovInstallArticleTaskFactory();
    RegisterKibThreadPrint();
    TKibRoTaskManagerLinks links;
    links.Outbox = []() -> TVeyTaskList* {
        TKibBlogTaskController* controller = KibBlogTaskController();
        return controller ? &controller->GetTaskList() : nullptr;
    };
    links.Made = LinkRoTaskManager;
    links.Freeing = UnlinkRoTaskManager;
    RegisterRoTaskManager(KibProgramPublishing(), std::move(links));
}

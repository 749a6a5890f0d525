/*
 * Builds the shared publishing objects and registers the program's parts in one fixed run. The
 * task manager's links then connect both publishing objects to that module when it is made and
 * disconnect them when it goes.
 */
#include "JovArticleTaskFactory.h"
#include "KibBlogTaskController.h"
#include "KibComposition.h"
#include "KibLibraryModules.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgramPublishing.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskRegistration.h"
#include "KibThreadPrint.h"

TKibProgramPublishing& KibProgramPublishing() {
    static TKibProgramPublishing publishing;
    return publishing;
}

TKibProgramBlogTaskServices& KibBlogTaskServices() {
    // The services keep a reference to the publishing object. Passing it here makes it first, so
    // it is also destroyed last.
    static TKibProgramBlogTaskServices services(KibProgramPublishing());
    return services;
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
    RegisterLibraryModules(KibProgramPublishing(), KibEditorWindows());
    JovInstallArticleTaskFactory();
    RegisterKibThreadPrint();
    TKibRoTaskManagerLinks links;
    links.Outbox = []() -> TVeyTaskList* {
        // Looked up on each call, since the controller may not exist; the outbox is then null.
        TKibBlogTaskController* controller = KibBlogTaskController();
        return controller ? &controller->GetTaskList() : nullptr;
    };
    links.Made = [](TdmRoTaskManager& module) {
        KibProgramPublishing().SetTaskManager(&module);
        KibBlogTaskServices().SetTaskManager(&module);
        LinkRoTaskManager(module);
    };
    // Both pointers are cleared while the module is being freed, so later calls see null instead
    // of a dead module.
    links.Freeing = [] {
        UnlinkRoTaskManager();
        KibProgramPublishing().SetTaskManager(nullptr);
        KibBlogTaskServices().SetTaskManager(nullptr);
    };
    RegisterRoTaskManager(std::move(links));
}

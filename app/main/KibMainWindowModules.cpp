/*
 * Hands the main window the program's data modules by forwarding each request to the matching
 * global accessor. Nothing is cached, so a module made or ended later is seen at the next call,
 * and callers get whatever the accessor returns at that moment.
 */
#include "KibMainWindowModules.h"

#include "KibDataArticle.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataMainFunction.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTemplate.h"
#include "KibMainWindowHost.h"
#include "dmApplicationMain.h"

TdmMainFunction* TKibMainWindowModules::MainFunction() {
    return dmMainFunction();
}

TdmApplicationMain* TKibMainWindowModules::ApplicationMain() {
    return dmApplicationMain();
}

TdmArticle* TKibMainWindowModules::Article() {
    return dmArticle();
}

TdmArticleManagerUtils* TKibMainWindowModules::ArticleManagerUtils() {
    return dmArticleManagerUtils();
}

TdmTemplate* TKibMainWindowModules::Template() {
    return dmTemplate();
}

TdmPhotoAlbum* TKibMainWindowModules::PhotoAlbum() {
    return dmPhotoAlbum();
}

TKibMainWindowModules& KibProgramMainWindowModules() {
    // Made at the first call and shared by all callers; it has no state of its own.
    static TKibMainWindowModules modules;
    return modules;
}

IKibMainWindowModules& TKibMainWindowHost::Modules() {
    return KibProgramMainWindowModules();
}

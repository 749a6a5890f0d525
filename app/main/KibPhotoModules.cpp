/*
 * Answers each photo module request by asking the matching global accessor at the time of the
 * call, so nothing is cached and a module that is created or replaced later is seen.
 */
#include "KibPhotoModules.h"

#include "KibDataImageUploadMethod.h"
#include "KibDataImages.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoTag.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskManager.h"
#include "dmApplicationMain.h"

TdmPhotoAlbum* TKibPhotoModules::PhotoAlbum() {
    return dmPhotoAlbum();
}

TdmPhotoTag* TKibPhotoModules::PhotoTag() {
    return dmPhotoTag();
}

TdmImages* TKibPhotoModules::Images() {
    return dmImages();
}

TdmImageUploadMethod* TKibPhotoModules::ImageUploadMethod() {
    return dmImageUploadMethod();
}

TdmTavrickDB* TKibPhotoModules::TavrickDB() {
    return dmTavrickDB();
}

TdmRoTaskManager* TKibPhotoModules::RoTaskManager() {
    return dmRoTaskManager();
}

TdmApplicationMain* TKibPhotoModules::ApplicationMain() {
    return dmApplicationMain();
}

// Built on the first call and kept until the program ends, so references to it may be stored.
TKibPhotoModules& KibProgramPhotoModules() {
    static TKibPhotoModules modules;
    return modules;
}

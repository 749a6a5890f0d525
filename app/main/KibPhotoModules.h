#pragma once

#include "IKibPhotoModules.h"

// The program's data modules as the photo windows see them.
class TKibPhotoModules final : public IKibPhotoModules {
public:
    TdmPhotoAlbum* PhotoAlbum() override;
    TdmPhotoTag* PhotoTag() override;
    TdmImages* Images() override;
    TdmImageUploadMethod* ImageUploadMethod() override;
    TdmTavrickDB* TavrickDB() override;
    TdmRoTaskManager* RoTaskManager() override;
    TdmApplicationMain* ApplicationMain() override;
};

[[nodiscard]] TKibPhotoModules& KibProgramPhotoModules();

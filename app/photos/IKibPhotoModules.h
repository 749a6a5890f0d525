#pragma once

class TdmApplicationMain;
class TdmImageUploadMethod;
class TdmImages;
class TdmPhotoAlbum;
class TdmPhotoTag;
class TdmRoTaskManager;
class TdmTavrickDB;

// The data modules the photo windows read and write, handed to them by the
// composition layer. Each is looked up when asked, since the database flow
// replaces them on every open; nil while none is loaded, which every caller
// checks as it did before. UI thread only.
class IKibPhotoModules {
public:
    [[nodiscard]] virtual TdmPhotoAlbum* PhotoAlbum() = 0;
    [[nodiscard]] virtual TdmPhotoTag* PhotoTag() = 0;
    [[nodiscard]] virtual TdmImages* Images() = 0;
    [[nodiscard]] virtual TdmImageUploadMethod* ImageUploadMethod() = 0;
    [[nodiscard]] virtual TdmTavrickDB* TavrickDB() = 0;
    [[nodiscard]] virtual TdmRoTaskManager* RoTaskManager() = 0;
    [[nodiscard]] virtual TdmApplicationMain* ApplicationMain() = 0;

protected:
    ~IKibPhotoModules() = default;
};

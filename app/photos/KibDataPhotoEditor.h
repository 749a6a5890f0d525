#pragma once

#include "DataSet.h"

#include <cstdint>

class IKibPhotoModules;

// The photos that the photo editor steps through: the list it was opened
// from, or one photo read by its id.
class TdmPhotoEditor {
public:
    // single: read photoId alone; otherwise photos (may be nil) is the set.
    TdmPhotoEditor(IKibPhotoModules& modules, bool single, int32_t photoId, TClientDataSet* photos);

    void LoadPhoto(int32_t id);

    [[nodiscard]] TClientDataSet* PhotoSet() const { return photoSet_; }

private:
    IKibPhotoModules& modules_;
    TClientDataSet own_{QStringLiteral("cdsPhotoAlbum")};
    TClientDataSet* photoSet_ = nullptr;
};

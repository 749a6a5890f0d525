#pragma once

#include "VeyPhotoEditorIntf.h"

#include <QByteArray>
#include <QImage>

// The picture with the metadata it was read with: the pixels as shown (the
// EXIF orientation applied) and the source's EXIF block.
struct TEskrowPicture {
    QImage Image;
    QByteArray Format;  // Qt's name of the source format ("jpeg", "png")
    QByteArray Exif;    // the source's EXIF as exiv2 writes it; empty without
};

// Reads a picture, orientation applied; a null Image when it is none.
[[nodiscard]] TEskrowPicture ReadEskrowPicture(const QByteArray& bytes);
// The picture as a file: PNG when it has alpha, else JPEG at quality 90,
// carrying the source's EXIF with the orientation set to normal.
[[nodiscard]] QByteArray EncodeEskrowPicture(const TEskrowPicture& picture);

[[nodiscard]] IPtr<IVeyPhotoEditor> NewVeyPhotoEditor();
[[nodiscard]] IPtr<IVeyPhotoEditorPreview> NewVeyPhotoEditorPreview();

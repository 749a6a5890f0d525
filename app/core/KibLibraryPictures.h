#pragma once

#include <QByteArray>
#include <functional>

class QIODevice;
class QPixmap;
struct IHarrowinIntf;

// Asks the image library to write one picture into a fresh stream and gives
// back its bytes; empty while the library is not loaded or has no picture.
using TKibLibraryPictureTake = std::function<void(IHarrowinIntf& images, QIODevice* stream)>;
[[nodiscard]] QByteArray LibraryPictureBytes(const TKibLibraryPictureTake& take);

// The same picture as a pixmap; null when there is none.
[[nodiscard]] QPixmap LibraryPicture(const TKibLibraryPictureTake& take);

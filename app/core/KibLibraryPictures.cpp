/*
 * Lets a caller's function write one picture from the image library into a memory buffer, and
 * turns a missing library or a std::exception into an empty result.
 */
#include "KibLibraryPictures.h"

#include "CoreLog.h"
#include "HarrowinIntf.h"
#include "KibLibraryGetters.h"

#include <QBuffer>
#include <QPixmap>

QByteArray LibraryPictureBytes(const TKibLibraryPictureTake& take) {
    try {
        IPtr<IHarrowinIntf> images;
        GetImageRes(images);
        if (!images)
            return {};
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        take(*images, &stream);
        return stream.data();
    } catch (const std::exception& e) {
        // Pictures are decoration: a window goes on without them.
        qCDebug(lcCore) << "no picture from the image library:" << e.what();
        return {};
    }
}

QPixmap LibraryPicture(const TKibLibraryPictureTake& take) {
    // Stays null too when Qt cannot decode the bytes, because loadFromData then fails.
    QPixmap pixmap;
    const QByteArray bytes = LibraryPictureBytes(take);
    if (!bytes.isEmpty())
        pixmap.loadFromData(bytes);
    return pixmap;
}

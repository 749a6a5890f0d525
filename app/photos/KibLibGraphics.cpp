/*
 * Turns stored thumbnail bytes into an image, using the file extension to choose the decoder.
 * Metafiles first go through the picture library, and a decoder that fails is followed by a second
 * try based on the content. Failure gives a null image.
 */
#include "KibLibGraphics.h"

#include "EskrowIntf.h"
#include "KibLibraryGetters.h"
#include "VeyGraphicsIntf.h"

#include <QBuffer>
#include <QImageReader>
#include <array>

namespace {

constexpr std::array<TJebImageDescriptionRec, 9> kImages = {{
    {"gif", TKibPictureClass::Gif},
    {"jpe", TKibPictureClass::Jpeg},
    {"jpeg", TKibPictureClass::Jpeg},
    {"jpg", TKibPictureClass::Jpeg},
    {"png", TKibPictureClass::Png},
    {"bmp", TKibPictureClass::Bitmap},
    {"ico", TKibPictureClass::Icon},
    {"emf", TKibPictureClass::Metafile},
    {"wmf", TKibPictureClass::Metafile},
}};

const char* QtFormatOf(TKibPictureClass type) {
    switch (type) {
        case TKibPictureClass::Gif:
            return "gif";
        case TKibPictureClass::Jpeg:
            return "jpeg";
        case TKibPictureClass::Png:
            return "png";
        case TKibPictureClass::Bitmap:
            return "bmp";
        case TKibPictureClass::Icon:
            return "ico";
        default:
            // Metafiles and unknown extensions have no fixed format here, so the reader goes by
            // the content.
            return nullptr;
    }
}

}  // namespace

TKibPictureClass TKibLibGraphics::GraphicClassOfExtension(const QString& extension) {
    // Case and one leading dot are ignored, so .JPG is found as jpg. An extension outside the
    // table gives None.
    QString name = extension.toLower();
    if (name.startsWith(u'.'))
        name.remove(0, 1);
    for (const TJebImageDescriptionRec& row : kImages)
        if (name == QLatin1String(row.Extension))
            return row.Class;
    return TKibPictureClass::None;
}

QImage TKibLibGraphics::DecodeThumbnail(const QByteArray& bytes, const QString& extension) {
    if (bytes.isEmpty())
        return {};
    // PreparePicture works on this copy, so the caller's bytes stay as they are.
    QByteArray copy = bytes;
    if (GraphicClassOfExtension(extension) == TKibPictureClass::Metafile) {
        // Metafiles are drawn by the picture library.
        IPtr<IEskrow> eskrow;
        GetPhotoEditorTask(eskrow);
        IPtr<IVeyGraphics> graphics;
        if (eskrow)
            eskrow->GetGraphics(graphics.put());
        if (!graphics)
            return {};
        graphics->PreparePicture(copy);
    }
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const char* format = QtFormatOf(GraphicClassOfExtension(extension));
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    // A thumbnail stored under another extension is still shown.
    reader.setDecideFormatFromContent(format == nullptr);
    QImage image = reader.read();
    // A PNG stored as jpg fails above and is decoded here. The buffer is rewound because the first
    // attempt may have read part of it.
    if (image.isNull() && format) {
        buffer.seek(0);
        QImageReader any(&buffer);
        any.setDecideFormatFromContent(true);
        image = any.read();
    }
    return image;
}

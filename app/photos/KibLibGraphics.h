#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture classes that read stored pictures.
enum class TKibPictureClass { None, Gif, Jpeg, Png, Bitmap, Icon, Metafile };

struct TJebImageDescriptionRec {
    const char* Extension;
    TKibPictureClass Class;
};

class TKibLibGraphics {
public:
    // Case ignored, one leading "." dropped; None for an unknown extension.
    [[nodiscard]] static TKibPictureClass GraphicClassOfExtension(const QString& extension);
    // A stored thumbnail read by the class of its extension; a null
    // extension (empty) lets the content decide.
    [[nodiscard]] static QImage DecodeThumbnail(const QByteArray& bytes, const QString& extension);
};

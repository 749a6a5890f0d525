#include "EskrowGraphics.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return {};
    return bytes;
}

}  // namespace

IPtr<IVeyGraphics> NewVeyGraphics() {
    return MakeInterfaced<TVeyGraphics>();
}

void TVeyGraphics::MakeThumbnail(int32_t Width, int32_t Height, int32_t /*Options*/, uint8_t Format,
                                 QByteArray& Stream) {
    QImage source;
    if (Width <= 0 || Height <= 0 || !source.loadFromData(Stream)) {
        Stream.clear();
        return;
    }
    const bool jpeg = Format == kVeyPictureFormatJpeg;
    QImage box(Width, Height, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    box.fill(jpeg ? Qt::white : Qt::transparent);
    const QImage scaled =
        source.scaled(Width, Height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&box);
    painter.drawImage((Width - scaled.width()) / 2, (Height - scaled.height()) / 2, scaled);
    painter.end();
    Stream = Encode(box, jpeg ? "JPG" : "PNG");
}

void TVeyGraphics::MakeThumbnailStream(int32_t Width, int32_t Height, int32_t Options,
                                       QByteArray& Stream) {
    MakeThumbnail(Width, Height, Options, kVeyPictureFormatPng, Stream);
}

void TVeyGraphics::PreparePicture(QByteArray& Stream) {
    QImage image;
    Stream = image.loadFromData(Stream) ? Encode(image, "PNG") : QByteArray();
}

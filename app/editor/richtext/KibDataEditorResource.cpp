/*
 * Holds the introduction mark's pictures and replaces the shown one from a host's PNG stream.
 */
#include "KibDataEditorResource.h"

#include <QIODevice>

TdmEditorResource::TdmEditorResource() {
    // A zero-width QImage is null, yet the list still has one entry.
    imgIntroHide.append(QImage(0, 14, QImage::Format_ARGB32));
}

void TdmEditorResource::SetIntroImage(QIODevice* stream) {
    if (!stream)
        return;
    // The caller's read position is put back after reading.
    const qint64 at = stream->pos();
    (void)stream->seek(0);
    const QByteArray bytes = stream->readAll();
    (void)stream->seek(at);
    QImage image = QImage::fromData(bytes, "PNG");
    if (image.isNull())
        return;
    // The loop below reads pixels as QRgb, which needs this 32-bit format.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Black is the mask colour.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0)
                line[x] = qRgba(0, 0, 0, 0);
    }
    imgIntroShow = {image};
}

const QList<QImage>* TdmEditorResource::ImageList(int number) const {
    switch (number) {
        case 0:
            return &imgIntroHide;
        case 1:
            return &imgIntroShow;
        default:
            return nullptr;
    }
}

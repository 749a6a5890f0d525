#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QVector>

class QImage;

// Writes an endless animated GIF (Qt reads GIF but cannot write it). Every
// frame is mapped onto one palette of at most 256 colours; index 0 of the
// palette is transparent when transparent is set.
[[nodiscard]] QByteArray EncodeAnimatedGif(const QList<QImage>& frames,
                                           const QVector<QRgb>& palette, int delayMs,
                                           bool transparent);

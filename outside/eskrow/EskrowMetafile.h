#pragma once

// Windows metafiles as pictures: EMF through libemf2svg, WMF through
// libwmf, both drawn from their SVG by Qt SVG.

#include <QByteArray>
#include <QImage>
#include <QSize>

// "emf", "wmf" (placeable or not) or empty for anything else.
[[nodiscard]] QByteArray EskrowMetafileFormat(const QByteArray& data);

// The metafile drawn at size (its own size where a side is 0 or less);
// null when it cannot be read.
[[nodiscard]] QImage EskrowMetafileImage(const QByteArray& data, QSize size = {});

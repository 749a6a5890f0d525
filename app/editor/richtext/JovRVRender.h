#pragma once

// Copies of the rich-text document for painting outside the editor: the
// one-page picture of the whole article and the printed pages.

#include <QImage>
#include <QString>
#include <memory>

class QTextDocument;

namespace JovRVRender {

// A copy that paints its items, with its pictures; pictures wider than
// fitWidth (when above 0) are scaled down to it, keeping their proportions.
[[nodiscard]] std::unique_ptr<QTextDocument> PaintableCopy(const QTextDocument& source,
                                                           int fitWidth = 0);
// Lets a document paint its picture, video and marker items.
void RegisterPainter(QTextDocument& document);

// The whole document laid out at width with margins of 10 pixels, on one
// white picture of the laid-out height + 20.
[[nodiscard]] QImage RenderImage(const QTextDocument& source, int width);

// An enhanced metafile of one bitmap record holding the picture (written
// here: libuemf and libwmf both export wmf_* names and cannot share a process).
bool SaveEmf(const QImage& image, const QString& fileName);

}  // namespace JovRVRender

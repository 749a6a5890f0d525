/*
 * Turns a picture file into a bordered, recoloured or rotated one and stores the result in the
 * plug-in's folder. The drivers at the end share one path: LoadPicture decodes, the drawing code
 * works on QImage, and SavePicture encodes and names the file. Some of the drawing reads scan
 * lines as QRgb, so pictures pass through AsRgbPixels first. Borders do not stack: ApplyBorder
 * finds the earlier source through the memory kept in its own results and draws on that again.
 */
#include "PimbrelEffects.h"

#include "Exception.h"
#include "PimbrelBorderMemory.h"
#include "PimbrelFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>
#include <vector>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kLightGrey(0xCC, 0xCC, 0xCC);

// Formats whose pixels read as QRgb with their alpha in the top byte.
QImage AsRgbPixels(const QImage& picture) {
    switch (picture.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return picture;
        default:
            return picture.convertToFormat(picture.hasAlphaChannel()
                                               ? QImage::Format_ARGB32_Premultiplied
                                               : QImage::Format_RGB32);
    }
}

// QImage answers an impossible size or a failed allocation with a null image, so the check comes
// before any fill or painting. The format has alpha for callers that start from a transparent
// canvas.
QImage NewCanvas(int width, int height, QColor fill) {
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        throw Exception(QStringLiteral("A picture of %1 x %2 pixels does not fit in memory")
                            .arg(width)
                            .arg(height));
    canvas.fill(fill);
    return canvas;
}

// The canvas grown by n on every side in fill; the picture keeps its own
// pixels, transparent ones included.
QImage Grow(const QImage& picture, int n, QColor fill) {
    QImage canvas = NewCanvas(picture.width() + 2 * n, picture.height() + 2 * n, fill);
    QPainter painter(&canvas);
    // Source mode copies alpha instead of blending. Otherwise the black fill of a 3-pixel border
    // would show through a picture's transparent parts; this way they stay clear and turn white on
    // saving.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(n, n, picture);
    return canvas;
}

// The rectangle from (x1, y1) to (x2, y2), both corners inside.
QImage Crop(const QImage& picture, int x1, int y1, int x2, int y2) {
    return picture.copy(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

// Integer Gaussian weights summing to 4096 over -reach..reach.
std::vector<int> GaussianWeights(double radius, int reach) {
    const double sigma = radius / 2 + 0.35;
    std::vector<double> raw(size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += raw[size_t(i + reach)] = std::exp(-(i * i) / (2 * sigma * sigma));
    std::vector<int> weights(raw.size());
    int total = 0;
    for (size_t i = 0; i < raw.size(); ++i)
        total += weights[i] = int(std::lround(raw[i] / sum * 4096));
    // Rounding can leave the total a little off 4096. The centre weight takes the difference, so a
    // flat area of 255 blurs to (255 * 4096 + 2048) >> 12 = 255 and does not darken.
    weights[size_t(reach)] += 4096 - total;
    return weights;
}

// Blurs a plane of width x height bytes in place, along rows then columns.
void BlurPlane(std::vector<uint8_t>& plane, int width, int height,
               const std::vector<int>& weights) {
    const int reach = int(weights.size() / 2);
    std::vector<uint8_t> pass(plane.size());
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = plane.data() + size_t(y) * size_t(width);
        uint8_t* out = pass.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            // Samples beyond the edge are left out and so count as zero; the other weights are not
            // rescaled. That suits SoftShadow, where everything around the shape is empty.
            const int from = std::max(-reach, -x);
            const int to = std::min(reach, width - 1 - x);
            for (int k = from; k <= to; ++k)
                sum += in[x + k] * weights[size_t(k + reach)];
            out[x] = uint8_t((sum + 2048) >> 12);
        }
    }
    // The column pass adds whole rows into one sum per column. It reads from pass, because plane
    // is being overwritten.
    std::vector<int> sums(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int from = std::max(-reach, -y);
        const int to = std::min(reach, height - 1 - y);
        for (int k = from; k <= to; ++k) {
            const uint8_t* in = pass.data() + size_t(y + k) * size_t(width);
            const int weight = weights[size_t(k + reach)];
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] += in[x] * weight;
        }
        uint8_t* out = plane.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = uint8_t((sums[size_t(x)] + 2048) >> 12);
    }
}

QImage DrawReflection(const QImage& picture) {
    const int w0 = picture.width();
    const int h0 = picture.height();
    // For a height of 100, bottom is 133 and fade is 33: the canvas has 134 rows, with the picture
    // in 0 to 99, a white line at 100 and the mirror image in 101 to 133.
    const int bottom = int(std::lround(1.33 * h0));
    const int fade = int(std::lround(1.33 * h0 - h0));
    QImage canvas = NewCanvas(w0, bottom + 1, kWhite);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture);
    // The loop below scales alpha alone, which needs straight alpha; premultiplied colours would
    // have to be scaled along with it.
    const QImage flipped =
        AsRgbPixels(picture.mirrored(false, true)).convertToFormat(QImage::Format_ARGB32);
    QImage faded = flipped.copy(0, 0, w0, std::max(fade, 0));
    for (int i = 0; i < faded.height(); ++i) {
        // Opacity falls from 150 in the first row to 5 in the last of 33. When fade rounds to 0
        // the copy has no rows, so the division is not reached.
        const int alpha = 150 - int(std::lround(double(i) / fade * 150));
        auto* row = reinterpret_cast<QRgb*>(faded.scanLine(i));
        for (int x = 0; x < w0; ++x)
            row[x] =
                qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), qAlpha(row[x]) * alpha / 255);
    }
    painter.drawImage(0, h0 + 1, faded);
    return canvas;
}

QImage DrawInstantPhoto(const QImage& picture) {
    const int w0 = picture.width();
    const int h0 = picture.height();
    const int side = std::max(2, int(std::lround(0.07 * w0)));
    const int bottom = std::max(7, int(std::lround(0.26 * h0)));
    const QImage lined = Grow(picture, 1, kLightGrey);
    QImage canvas = NewCanvas(w0 + 2 * side, h0 + 2 * bottom, Qt::transparent);
    {
        // The paper shows through the transparent margins.
        QPainter painter(&canvas);
        const QImage texture(QStringLiteral(":/pimbrel/PhotoTexture.png"));
        if (texture.isNull())
            throw Exception(QStringLiteral("The paper texture is missing"));
        for (int y = 0; y < canvas.height(); y += 100)
            for (int x = 0; x < canvas.width(); x += 100)
                painter.drawImage(x, y, texture);
        painter.drawImage((canvas.width() - lined.width()) / 2,
                          (canvas.height() - lined.height()) / 2, lined);
    }
    // The picture sits centred with bottom pixels above and below it; dropping bottom - side rows
    // leaves only side above. For 400 x 300, side is 28 and bottom 78, the 456 x 456 canvas loses
    // 50 rows, and the finished result is 462 x 412.
    const int top = canvas.height() - (h0 + side + bottom);
    QImage framed = Crop(canvas, 0, top, canvas.width() - 1, canvas.height() - 1);
    framed = Grow(framed, 1, kLightGrey);
    int margin = 0;
    framed = SoftShadow(framed, 2.0, 2, QColor(0x22, 0x22, 0x22), kWhite, &margin);
    return Crop(framed, 7, 7, framed.width() - 4, framed.height() - 4);
}

QImage DrawRoundCorners(const QImage& picture) {
    QImage canvas = NewCanvas(picture.width(), picture.height(), Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The brush image starts at the origin, so the picture lands pixel for pixel. The smoothed
    // corners stay partly transparent until saving puts white behind them.
    painter.setBrush(QBrush(picture));
    painter.drawRoundedRect(QRectF(canvas.rect()), 5.5, 5.5);
    return canvas;
}

}  // namespace

QImage SoftShadow(const QImage& source, double radius, int offset, QColor colour, QColor background,
                  int* marginOut) {
    const QImage layer = AsRgbPixels(source);
    const int reach = int(std::ceil(2 * radius));
    // The blur spreads 4 pixels for radius 2, so with offset 2 the margin is 7. That holds the
    // whole shadow, which lies offset pixels right of and below the layer, with one pixel to
    // spare.
    const int margin = offset + reach + 1;
    const int width = layer.width() + 2 * margin;
    const int height = layer.height() + 2 * margin;
    std::vector<uint8_t> alpha(size_t(width) * size_t(height), 0);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        uint8_t* out = alpha.data() + size_t(y + margin + offset) * size_t(width) + margin + offset;
        for (int x = 0; x < layer.width(); ++x)
            out[x] = uint8_t(qAlpha(in[x]));
    }
    BlurPlane(alpha, width, height, GaussianWeights(radius, reach));
    QImage canvas = NewCanvas(width, height, background);
    const int red = colour.red(), green = colour.green(), blue = colour.blue();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const uint8_t* a = alpha.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int sa = a[x];
            if (sa == 0)
                continue;
            const int keep = 255 - sa;
            const QRgb d = row[x];
            // Source-over on premultiplied values: the shadow colour is weighted by sa and the old
            // pixel by keep. An opaque background stays at alpha 255.
            row[x] = qRgba((red * sa + qRed(d) * keep) / 255, (green * sa + qGreen(d) * keep) / 255,
                           (blue * sa + qBlue(d) * keep) / 255, sa + qAlpha(d) * keep / 255);
        }
    }
    QPainter painter(&canvas);
    painter.drawImage(margin, margin, layer);
    if (marginOut)
        *marginOut = margin;
    return canvas;
}

QImage DrawBorder(TBorderKind kind, const QImage& source) {
    const QImage picture = AsRgbPixels(source);
    switch (kind) {
        case TBorderKind::None:
            return picture;
        case TBorderKind::PhotoFrame: {
            const QImage framed = Grow(Grow(picture, 7, kWhite), 1, kLightGrey);
            const QImage shadowed =
                SoftShadow(framed, 2.0, 2, QColor(0x22, 0x22, 0x22), kWhite, nullptr);
            // The crop starts at the layer's own corner, 7 being the margin, and keeps 4 pixels of
            // shadow at the right and bottom. A 400 x 300 picture is 416 x 316 in its frame and
            // 420 x 320 here.
            return Crop(shadowed, 7, 7, shadowed.width() - 4, shadowed.height() - 4);
        }
        case TBorderKind::InstantPhoto:
            return DrawInstantPhoto(picture);
        case TBorderKind::Reflection:
            return DrawReflection(picture);
        case TBorderKind::Shadow: {
            const QImage shadowed = SoftShadow(picture, 2.0, 2, Qt::black, kWhite, nullptr);
            // Here the full margin of 7 stays at the right and bottom: 400 x 300 gives 407 x 307.
            return Crop(shadowed, 7, 7, shadowed.width() - 1, shadowed.height() - 1);
        }
        case TBorderKind::RoundCorners:
            return DrawRoundCorners(picture);
        case TBorderKind::Border1px:
            return Grow(picture, 1, Qt::black);
        case TBorderKind::Border3px:
            return Grow(picture, 3, Qt::black);
    }
    return picture;
}

QImage FlattenOnWhite(const QImage& picture) {
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(kWhite);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

QImage LoadPicture(const QString& fileName) {
    QImageReader reader(fileName);
    // As a browser shows it: turned by its orientation tag.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        throw Exception(
            QStringLiteral("%1 cannot be read: %2").arg(fileName, reader.errorString()));
    // Text chunks and comments would be written out again with the result,
    // and a PNG's text may hold EXIF data, a border memory among it, that
    // would then look like one of ours.
    for (const QString& key : picture.textKeys())
        picture.setText(key, QString());
    return AsRgbPixels(picture);
}

QString SavePicture(const QImage& picture, bool png, const TBorderMemory* memory) {
    // JPEG has no alpha, so flattening comes first and the digest covers the pixels that are
    // really encoded. The memory is not part of the digest: equal pixels get the same name and
    // replace the earlier file, memory included.
    const QImage out = png ? picture : FlattenOnWhite(picture);
    const QString name = PixelDigest(out) + (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    QByteArray data;
    {
        // The scope ends writer and buffer before data is used again.
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, png ? "png" : "jpeg");
        if (!png)
            writer.setQuality(90);
        if (!writer.write(out))
            throw Exception(
                QStringLiteral("%1 could not be encoded: %2").arg(name, writer.errorString()));
    }
    if (memory)
        data = WithBorderMemory(data, *memory);
    return WritePimbrelFile(name, data);
}

TPimbrelPicture ApplyBorder(TBorderKind kind, const TPimbrelPicture& input, bool resample) {
    TPimbrelPicture s = input;
    // Only our own results are believed: the memory of a picture from
    // elsewhere could name any file of the user.
    if (IsInPimbrelFolder(input.FileName)) {
        const std::optional<TBorderMemory> memory = ReadBorderMemory(input.FileName);
        // In the editor, a picture shown at 400 x 300 becomes 420 x 320 with a photo frame; a
        // shadow applied to that result starts again from the remembered source and size and gives
        // 407 x 307. If the source file is gone, the input itself is drawn on.
        if (memory && QFileInfo(memory->From).isFile()) {
            s.FileName = memory->From;
            if (memory->Width > 0)
                s.Width = memory->Width;
            if (memory->Height > 0)
                s.Height = memory->Height;
        }
    }
    // Cancelling writes no picture; it hands back the remembered source, or the input unchanged
    // when there is none.
    if (kind == TBorderKind::None)
        return s;
    QImage picture = LoadPicture(s.FileName);
    if (resample && s.Width > 0 && s.Height > 0 && picture.size() != QSize(s.Width, s.Height))
        picture =
            picture.scaled(s.Width, s.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage result = DrawBorder(kind, picture);
    // Remembers the source and its shown size, not the result's, so the next border starts from
    // the same point.
    const TBorderMemory memory{s.FileName, s.Width, s.Height};
    return {SavePicture(result, false, &memory), result.width(), result.height()};
}

TPimbrelPicture ApplyGrayScale(const TPimbrelPicture& input) {
    // Grayscale8 has no alpha, so transparent parts are laid on white first. The result is saved
    // without a memory, so a border already present becomes part of the picture and can no longer
    // be cancelled.
    const QImage grey =
        FlattenOnWhite(LoadPicture(input.FileName)).convertToFormat(QImage::Format_Grayscale8);
    return {SavePicture(grey, false), input.Width, input.Height};
}

TPimbrelPicture ApplyNegative(const TPimbrelPicture& input) {
    const QImage picture = LoadPicture(input.FileName);
    QImage negative = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
    // InvertRgb leaves alpha alone: (10, 200, 0) becomes (245, 55, 255), and fully transparent
    // parts still come out white on saving.
    negative.invertPixels(QImage::InvertRgb);
    return {SavePicture(negative, false), input.Width, input.Height};
}

TPimbrelPicture ApplyRotation(const TPimbrelPicture& input, bool clockwise) {
    const QImage picture = LoadPicture(input.FileName);
    const QImage turned = picture.transformed(QTransform().rotate(clockwise ? 90 : -90));
    // A quarter turn swaps the shown width and height. A picture with alpha is saved as PNG, since
    // JPEG would lose its transparency.
    return {SavePicture(turned, picture.hasAlphaChannel()), input.Height, input.Width};
}

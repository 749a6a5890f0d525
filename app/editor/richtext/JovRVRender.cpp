/*
 * Makes copies of a rich-text document that paint their items without the editor, draws such a
 * copy on one picture and writes a picture as an enhanced metafile. PaintableCopy clones the
 * source, gives the clone a painter for its items and then brings the images over, scaled down to
 * a width if asked. RenderImage builds on that copy, while SaveEmf stands apart and takes a
 * finished picture.
 */
#include "JovRVRender.h"

#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "JovRVObjectHandler.h"
#include "RichTextLog.h"

#include <QAbstractTextDocumentLayout>
#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

using JovRVItems::Kind;

namespace JovRVRender {

namespace {

// Paints pictures from the document's own resources and a video as a dark box; other items leave
// nothing on the page.
class TItemPainter final : public TJovRVObjectHandler {
public:
    explicit TItemPainter(QObject* parent) : TJovRVObjectHandler(parent) {}

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        // Markers and bookmarks are not printed.
        return ContentSize(*doc, format.toCharFormat()).value_or(QSizeF(0, 1));
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override {
        switch (JovRVItems::KindOf(format)) {
            case Kind::Picture:
            case Kind::HotPicture: {
                const QImage image = JovRVNative::ImageOf(*doc, format.toCharFormat());
                // A picture without an image keeps its space but stays blank.
                if (!image.isNull())
                    painter->drawImage(rect, image);
                return;
            }
            case Kind::Video:
                painter->fillRect(rect, QColor(0x30, 0x30, 0x30));
                return;
            default:
                return;
        }
    }
};

// Brings over the image behind each item's key and narrows pictures wider than fitWidth. The new
// formats are gathered first and applied after the walk, because changing a format rebuilds the
// fragments that the iteration stands on.
void CopyPictures(const QTextDocument& source, QTextDocument& copy, int fitWidth) {
    struct TFit {
        int Position;
        QTextCharFormat Format;
    };
    QList<TFit> changes;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const QString key = format.stringProperty(JovRVItems::PropImageKey);
            if (key.isEmpty())
                continue;
            const QImage image = JovRVNative::ImageOf(source, format);
            copy.addResource(QTextDocument::ImageResource, QUrl(key), image);
            if (!JovRVItems::IsPicture(format) || fitWidth <= 0 || image.isNull())
                continue;
            // The shown width counts, not the image's own: an image 800 wide set to 300 stays as
            // it is at a fitWidth of 400.
            const int setWidth = format.intProperty(JovRVItems::PropWidth) > 0
                                     ? format.intProperty(JovRVItems::PropWidth)
                                     : image.width();
            if (setWidth <= fitWidth)
                continue;
            // The height follows the image's own proportions and not a height set on the item: 800
            // by 600 at a fitWidth of 400 becomes 400 by 300.
            format.setProperty(JovRVItems::PropWidth, fitWidth);
            format.setProperty(
                JovRVItems::PropHeight,
                static_cast<int>(std::lround(double(image.height()) * fitWidth / image.width())));
            // Neighbouring items with equal formats share one fragment, so each character gets its
            // own change.
            for (int i = 0; i < fragment.length(); ++i)
                changes.append({fragment.position() + i, format});
        }
    }
    for (const TFit& change : changes) {
        QTextCursor at(&copy);
        at.setPosition(change.Position);
        at.setPosition(change.Position + 1, QTextCursor::KeepAnchor);
        at.setCharFormat(change.Format);
    }
}

}  // namespace

void RegisterPainter(QTextDocument& document) {
    // The document is the painter's parent and deletes it with itself.
    document.documentLayout()->registerHandler(JovRVItems::ObjectType, new TItemPainter(&document));
}

std::unique_ptr<QTextDocument> PaintableCopy(const QTextDocument& source, int fitWidth) {
    std::unique_ptr<QTextDocument> copy(source.clone());
    copy->setParent(nullptr);
    copy->setDefaultFont(source.defaultFont());
    RegisterPainter(*copy);
    CopyPictures(source, *copy, fitWidth);
    return copy;
}

QImage RenderImage(const QTextDocument& source, int width) {
    constexpr int margin = 10;
    // The margins come off both sides: at a width of 600, pictures are held to 580.
    std::unique_ptr<QTextDocument> copy = PaintableCopy(source, width - 2 * margin);
    copy->setDocumentMargin(margin);
    copy->setTextWidth(width);
    const int height = static_cast<int>(std::ceil(copy->size().height())) + 20;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    copy->drawContents(&painter);
    return image;
}

bool SaveEmf(const QImage& picture, const QString& fileName) {
    // Header, one EMR_STRETCHDIBITS of a 32-bit bottom-up DIB, EMR_EOF.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const qint32 width = image.width();
    const qint32 height = image.height();
    if (width <= 0 || height <= 0)
        return false;
    constexpr quint32 headerSize = 108, stretchSize = 80, infoSize = 40, eofSize = 20;
    // 32-bit rows need no padding, so a picture of 100 by 50 takes 20000 bytes and the file 20248.
    const quint32 bitsSize = quint32(width) * quint32(height) * 4;
    const quint32 total = headerSize + stretchSize + infoSize + bitsSize + eofSize;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(total));
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const auto rect = [&s](qint32 l, qint32 t, qint32 r, qint32 b) { s << l << t << r << b; };
    // Device of 96 pixels per inch; the frame is in hundredths of millimetres.
    s << quint32(1) << headerSize;
    rect(0, 0, width - 1, height - 1);
    // Whole-number arithmetic: 96 pixels give 2540, which is 25.4 mm.
    rect(0, 0, width * 2540 / 96, height * 2540 / 96);
    s << quint32(0x464D4520) << quint32(0x10000) << total << quint32(3) << quint16(1) << quint16(0)
      << quint32(0) << quint32(0) << quint32(0);
    s << width << height << qint32(width * 254 / 960) << qint32(height * 254 / 960);
    s << quint32(0) << quint32(0) << quint32(0);
    s << qint32(width * 254000 / 960) << qint32(height * 254000 / 960);
    s << quint32(81) << (stretchSize + infoSize + bitsSize);
    rect(0, 0, width - 1, height - 1);
    s << qint32(0) << qint32(0) << qint32(0) << qint32(0) << width << height;
    // Offsets count from the start of the record: the bitmap header lies at 80 and its pixels at
    // 120.
    s << stretchSize << infoSize << (stretchSize + infoSize) << bitsSize;
    s << quint32(0) << quint32(0x00CC0020) << width << height;  // DIB_RGB_COLORS, SRCCOPY
    s << infoSize << width << height << quint16(1) << quint16(32) << quint32(0) << bitsSize
      << qint32(3780) << qint32(3780) << quint32(0) << quint32(0);
    // A positive height in the bitmap header means bottom-up rows, so the last line is written
    // first. The fourth byte of each pixel is 0: transparency is not kept.
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            s << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]))
              << quint8(0);
    }
    s << quint32(14) << eofSize << quint32(0) << quint32(16) << eofSize;
    // QSaveFile replaces the target only at commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        qCWarning(lcRichText) << "Cannot write the metafile" << fileName << file.errorString();
        return false;
    }
    return true;
}

}  // namespace JovRVRender

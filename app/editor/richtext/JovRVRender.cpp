#include "JovRVRender.h"

#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "RichTextLog.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <uemf.h>
}

using JovRVItems::Kind;

namespace JovRVRender {

namespace {

class TItemPainter final : public QObject, public QTextObjectInterface {
public:
    explicit TItemPainter(QObject* parent) : QObject(parent) {}

    void* qt_metacast(const char* name) override {
        if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
            return static_cast<QTextObjectInterface*>(this);
        return QObject::qt_metacast(name);
    }

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        const QTextCharFormat item = format.toCharFormat();
        switch (JovRVItems::KindOf(format)) {
            case Kind::Picture:
            case Kind::HotPicture: {
                const QImage image = JovRVNative::ImageOf(*doc, item);
                QSizeF size = image.isNull() ? QSizeF(24, 24) : QSizeF(image.size());
                if (item.intProperty(JovRVItems::PropWidth) > 0)
                    size.setWidth(item.intProperty(JovRVItems::PropWidth));
                if (item.intProperty(JovRVItems::PropHeight) > 0)
                    size.setHeight(item.intProperty(JovRVItems::PropHeight));
                return size;
            }
            case Kind::Video:
                return QSizeF(qMax(16, item.intProperty(JovRVItems::PropWidth)),
                              qMax(16, item.intProperty(JovRVItems::PropHeight)));
            default:
                return QSizeF(0, 1);  // markers and bookmarks are not printed
        }
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override {
        switch (JovRVItems::KindOf(format)) {
            case Kind::Picture:
            case Kind::HotPicture: {
                const QImage image = JovRVNative::ImageOf(*doc, format.toCharFormat());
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
            const int setWidth = format.intProperty(JovRVItems::PropWidth) > 0
                                     ? format.intProperty(JovRVItems::PropWidth)
                                     : image.width();
            if (setWidth <= fitWidth)
                continue;
            format.setProperty(JovRVItems::PropWidth, fitWidth);
            format.setProperty(
                JovRVItems::PropHeight,
                static_cast<int>(std::lround(double(image.height()) * fitWidth / image.width())));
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
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    EMFTRACK* track = nullptr;
    EMFHANDLES* handles = nullptr;
    const QByteArray name = QFile::encodeName(fileName);
    if (emf_start(name.constData(), 1000000, 250000, &track) != 0)
        return false;
    struct TFree {
        EMFTRACK*& Track;
        EMFHANDLES*& Handles;
        ~TFree() {
            if (Handles)
                emf_htable_free(&Handles);
            if (Track)
                emf_free(&Track);
        }
    } release{track, handles};
    if (emf_htable_create(128, 128, &handles) != 0)
        return false;
    // Device of 96 pixels per inch; the frame is in hundredths of millimetres.
    const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(width - 1, height - 1));
    const U_RECTL frame =
        rectl_set(point32_set(0, 0), point32_set(width * 2540 / 96, height * 2540 / 96));
    const U_SIZEL device = sizel_set(width, height);
    const U_SIZEL millimetres = sizel_set(width * 254 / 960, height * 254 / 960);
    if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(
                       U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0)),
                   track, U_REC_FREE) != 0)
        return false;
    // BGRA rows bottom-up, as a 32-bit DIB wants them.
    char* pixels = nullptr;
    uint32_t pixelBytes = 0;
    PU_RGBQUAD colours = nullptr;
    int colourCount = 0;
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (RGBA_to_DIB(&pixels, &pixelBytes, &colours, &colourCount,
                    reinterpret_cast<const char*>(rgba.constBits()), width, height,
                    static_cast<int>(rgba.bytesPerLine()), 32, 0, U_ROW_ORDER_INVERT) != 0)
        return false;
    const U_BITMAPINFOHEADER header =
        bitmapinfoheader_set(width, height, 1, 32, U_BI_RGB, pixelBytes, 3780, 3780, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    char* record = U_EMRSTRETCHDIBITS_set(bounds, point32_set(0, 0), point32_set(width, height),
                                          point32_set(0, 0), point32_set(width, height),
                                          U_DIB_RGB_COLORS, U_SRCCOPY, info, pixelBytes, pixels);
    std::free(info);
    std::free(pixels);
    if (!record || emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), track, U_REC_FREE) != 0)
        return false;
    if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMREOF_set(0, nullptr, track)), track,
                   U_REC_FREE) != 0)
        return false;
    if (emf_finish(track, handles) != 0) {
        qCWarning(lcRichText) << "Cannot write the metafile" << fileName;
        return false;
    }
    return true;
}

}  // namespace JovRVRender

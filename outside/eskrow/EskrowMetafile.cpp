/*
 * Draws EMF and WMF data into a QImage by way of SVG. The signature picks the format, the matching
 * C library converts the bytes to SVG, and Qt renders that on white. A failure along the way
 * yields an empty array and then a null image, never an exception of its own.
 */
#include "EskrowMetafile.h"

#include "EskrowLog.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace {

constexpr int kMaxMetafileSide = 4096;

// Reading past the end gives 0, which matches no signature, so callers may test short data without
// checking its length. The bytes D7 CD C6 9A read as 0x9AC6CDD7.
quint32 Le32(const QByteArray& data, qsizetype at) {
    if (data.size() < at + 4)
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    // The top byte is widened to unsigned before the shift; as an int it could run into the sign
    // bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

QByteArray EmfSvg(const QByteArray& data) {
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    QByteArray copy = data;
    // The library allocates the output with malloc, so it is copied into a QByteArray and released
    // with free on both paths.
    if (emf2svg(copy.data(), static_cast<size_t>(copy.size()), &out, &length, &options) == 0 ||
        !out) {
        std::free(out);
        return {};
    }
    QByteArray svg(out, static_cast<qsizetype>(length));
    std::free(out);
    return svg;
}

// libwmf allocates the largest record that the header names, so a header
// naming one larger than the file itself is refused before it is read.
bool WmfHeaderFits(const QByteArray& data) {
    // A placeable file has 22 extra bytes before the standard 18-byte header.
    const qsizetype start = Le32(data, 0) == 0x9AC6CDD7 ? 22 : 0;
    if (data.size() < start + 18)
        return false;
    // The field counts 16-bit words. In a plain file of 1000 bytes, a record of 600 words would be
    // 1200 bytes and is refused.
    const quint64 maxRecordBytes = quint64(Le32(data, start + 12)) * 2;
    return maxRecordBytes <= quint64(data.size() - start);
}

QByteArray WmfSvg(const QByteArray& data) {
    if (!WmfHeaderFits(data)) {
        qCDebug(lcEskrow) << "A metafile names a record larger than itself";
        return {};
    }
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    wmfAPI* api = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed creation can still leave an object behind that has to be destroyed.
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray copy = data;
    QByteArray svg;
    wmfD_Rect bbox;
    // The scan has to come before playing, because it yields the bounding box that the SVG device
    // and the display size need.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), copy.size()) ==
            wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = const_cast<char*>("Tarnwick");
        device->bbox = bbox;
        unsigned int width = 0, height = 0;
        wmf_display_size(api, &width, &height, 96, 96);
        device->width = width;
        device->height = height;
        const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
        char* buffer = nullptr;
        unsigned long length = 0;
        // The stream is closed even when playing failed, but the output is used only after a
        // complete run. It is copied before the API object is destroyed.
        wmf_stream_destroy(api, device->out, &buffer, &length);
        if (played && buffer)
            svg = QByteArray(buffer, static_cast<qsizetype>(length));
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

}  // namespace

QByteArray EskrowMetafileFormat(const QByteArray& data) {
    // EMR_HEADER (type 1) with the " EMF" signature at offset 40.
    if (Le32(data, 0) == 1 && data.size() >= 44 && data.mid(40, 4) == " EMF")
        return "emf";
    if (Le32(data, 0) == 0x9AC6CDD7)  // placeable metafile key
        return "wmf";
    if (data.size() >= 18) {
        const auto* p = reinterpret_cast<const uchar*>(data.constData());
        // Without the placeable key, the type and a header size of 9 words (18 bytes) are the only
        // marks of a WMF.
        const int type = p[0] | (p[1] << 8);
        const int header = p[2] | (p[3] << 8);
        if ((type == 1 || type == 2) && header == 9)
            return "wmf";
    }
    return {};
}

QImage EskrowMetafileImage(const QByteArray& data, QSize size) {
    const QByteArray format = EskrowMetafileFormat(data);
    const QByteArray svg = format == "emf"   ? EmfSvg(data)
                           : format == "wmf" ? WmfSvg(data)
                                             : QByteArray();
    if (svg.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        qCDebug(lcEskrow) << "A metafile gave no drawable picture";
        return {};
    }
    QSize own = renderer.defaultSize();
    // An SVG without a usable size of its own is drawn at 100 by 100.
    if (own.isEmpty())
        own = QSize(100, 100);
    if (size.width() <= 0)
        size.setWidth(own.width());
    if (size.height() <= 0)
        size.setHeight(own.height());
    // The header names the size; a picture in a post is never drawn larger.
    if (size.width() > kMaxMetafileSide || size.height() > kMaxMetafileSide)
        size.scale(kMaxMetafileSide, kMaxMetafileSide, Qt::KeepAspectRatio);
    // Scaling can round a thin side to 0: 10000 by 1 becomes 4096 by 0, and this makes it 4096 by
    // 1.
    size = size.expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

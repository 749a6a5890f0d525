#include "EskrowGraphics.h"
#include "EskrowMetafile.h"

#include "EskrowLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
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

// The usual extension of a format that QImageReader names.
QString ExtensionOf(const QByteArray& format) {
    const QByteArray lower = format.toLower();
    if (lower == "jpeg")
        return QStringLiteral("jpg");
    if (lower == "tiff")
        return QStringLiteral("tif");
    return QString::fromLatin1(lower);
}

bool SameExtension(QString a, QString b) {
    const auto plain = [](QString e) {
        e = e.toLower();
        return e == QLatin1String("jpeg") || e == QLatin1String("jpe") ? QStringLiteral("jpg")
               : e == QLatin1String("tiff")                            ? QStringLiteral("tif")
                                                                       : e;
    };
    return plain(std::move(a)) == plain(std::move(b));
}

// The names the callers compare with; the reader's own for the rest.
QString KnownFormatName(const QByteArray& format) {
    const QString lower = QString::fromLatin1(format.toLower());
    static const QStringList known = {QStringLiteral("gif"), QStringLiteral("jpeg"),
                                      QStringLiteral("png"), QStringLiteral("bmp"),
                                      QStringLiteral("ico")};
    return known.contains(lower) ? lower : QString();
}

// Metafiles are not read here; their signatures still name them.
QString MetafileName(const QByteArray& head) {
    if (head.size() >= 44 && head.mid(40, 4) == QByteArray(" EMF", 4))
        return QStringLiteral("emf");
    if (head.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) ||
        head.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
        head.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        return QStringLiteral("wmf");
    return {};
}

QString StreamFormat(QIODevice& device) {
    const QByteArray head = device.peek(64);
    const QString metafile = MetafileName(head);
    if (!metafile.isEmpty())
        return metafile;
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() ? KnownFormatName(reader.format()) : QString();
}

}  // namespace

IPtr<IVeyGraphics> NewVeyGraphics() {
    return MakeInterfaced<TVeyGraphics>();
}

void TVeyGraphics::MakeThumbnail(int32_t Width, int32_t Height, int32_t /*Options*/, uint8_t Format,
                                 QByteArray& Stream) {
    QImage source;
    if (Width > 0 && Height > 0 && !source.loadFromData(Stream))
        source = EskrowMetafileImage(Stream, QSize(Width, Height));
    if (Width <= 0 || Height <= 0 || source.isNull()) {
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
    if (!image.loadFromData(Stream))
        image = EskrowMetafileImage(Stream);
    Stream = image.isNull() ? QByteArray() : Encode(image, "PNG");
}

bool TVeyGraphics::GetPictureSize(const QString& File, int32_t& Height, int32_t& Width) {
    Height = 0;
    Width = 0;
    if (File.isEmpty())
        return false;
    QImageReader reader(File);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    Height = size.height();
    Width = size.width();
    return true;
}

bool TVeyGraphics::CheckPicture(QString& File) {
    if (File.isEmpty() || !QFileInfo(File).isFile())
        return false;
    QByteArray format;
    {
        QImageReader reader(File);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead())
            return false;
        format = reader.format();
    }
    const QString extension = ExtensionOf(format);
    const QFileInfo info(File);
    if (extension.isEmpty() || SameExtension(info.suffix(), extension))
        return true;
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString corrected = info.dir().filePath(base + QLatin1Char('.') + extension);
    QFile::remove(corrected);
    if (!QFile::rename(File, corrected)) {
        qCWarning(lcEskrow, "A picture could not be renamed to its format's extension");
        return true;  // still a picture, under its old name
    }
    File = corrected;
    return true;
}

bool TVeyGraphics::CanLoadPicture(const QString& File) {
    if (File.isEmpty() || !QFileInfo(File).isFile())
        return false;
    QImageReader reader(File);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

QString TVeyGraphics::GetFormatName(const QString& File) {
    QFile file(File);
    if (File.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QString format = StreamFormat(file);
    if (format != QLatin1String("jpeg"))
        return format;
    const QString suffix = QFileInfo(File).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpe") ? suffix : format;
}

QString TVeyGraphics::GetStreamFormatName(const QByteArray& Stream) {
    if (const QByteArray metafile = EskrowMetafileFormat(Stream); !metafile.isEmpty())
        return QString::fromLatin1(metafile);
    QByteArray copy = Stream;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return StreamFormat(buffer);
}

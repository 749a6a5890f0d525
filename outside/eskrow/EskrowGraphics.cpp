/*
 * Identifies, measures, converts, scales and composes pictures that arrive as files or byte
 * arrays. The methods that need pixels decode with Qt first and fall back on the metafile renderer
 * when Qt fails. Format naming goes the other way round: metafile signatures are tested before
 * Qt's reader is asked. Methods that take a stream by reference replace its bytes with the result.
 * No state is kept between calls, so the methods can be called in any order.
 */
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
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace {

// An empty array means that the encoder failed; a caller must test for it before it gives up its
// own bytes, as ResizeToThumbnail does.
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
    // An empty format stays empty, which CheckPicture takes as nothing to correct.
    const QByteArray lower = format.toLower();
    if (lower == "jpeg")
        return QStringLiteral("jpg");
    if (lower == "tiff")
        return QStringLiteral("tif");
    return QString::fromLatin1(lower);
}

// Compares without regard to case and with the JPEG and TIFF spellings folded together. "JPE" and
// "jpg" both become "jpg" and match, so such a file keeps its name; "jfif" is not folded and
// counts as different from "jpg".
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
    // A format outside the list gives an empty name, so a readable TIFF gets the same answer as
    // data that cannot be read.
    return known.contains(lower) ? lower : QString();
}

// Metafiles are not read here; their signatures still name them.
QString MetafileName(const QByteArray& head) {
    // The signature takes bytes 40 to 43, so at least 44 bytes are needed.
    if (head.size() >= 44 && head.mid(40, 4) == QByteArray(" EMF", 4))
        return QStringLiteral("emf");
    // The first pattern is the placeable key 0x9AC6CDD7 in little-endian order. The other two are
    // a 16-bit type of 1 or 2 followed by a header size of 9.
    if (head.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) ||
        head.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
        head.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        return QStringLiteral("wmf");
    return {};
}

QString StreamFormat(QIODevice& device) {
    // Peeking leaves the device at its start, so the reader below still sees the whole picture; 64
    // bytes reach past the EMF signature.
    const QByteArray head = device.peek(64);
    const QString metafile = MetafileName(head);
    if (!metafile.isEmpty())
        return metafile;
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() ? KnownFormatName(reader.format()) : QString();
}

QImage LoadAny(const QByteArray& data) {
    QImage image;
    // Empty data returns a null image at once, without a try at the metafile renderer;
    // RenderTextImage relies on this for parts that are left out.
    if (data.isEmpty() || image.loadFromData(data))
        return image;
    return EskrowMetafileImage(data);
}

// Sizes are in pixels: the page that RenderTextImage draws is 480 + 2 * 12 = 504 wide.
constexpr int kTextWidth = 480;
constexpr int kMargin = 12;
constexpr int kDefaultFontSize = 18;
constexpr int kMaxFontSize = 200;

// Only ever reduces: 960 by 600 fitted to 480 becomes 480 by 300, while a narrower or null image
// comes back unchanged.
QImage FitWidth(const QImage& image, int width) {
    if (image.isNull() || image.width() <= width)
        return image;
    return image.scaledToWidth(width, Qt::SmoothTransformation);
}

}  // namespace

IPtr<IVeyGraphics> NewVeyGraphics() {
    return MakeInterfaced<TVeyGraphics>();
}

// The result always fills the whole box asked for, with the picture centred and enlarged if it is
// small. A 400 by 200 picture in a 100 by 100 box is scaled to 100 by 50 and drawn at (0, 25). A
// side of 0 or less, or an unreadable picture, leaves Stream empty.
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
    // JPEG has no transparency, so the bars beside the picture are white there and see-through in
    // a PNG.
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

// Whatever the input format, Stream ends up as PNG, or empty when nothing could be decoded.
void TVeyGraphics::PreparePicture(QByteArray& Stream) {
    QImage image;
    if (!image.loadFromData(Stream))
        image = EskrowMetafileImage(Stream);
    Stream = image.isNull() ? QByteArray() : Encode(image, "PNG");
}

// Both outputs are 0 on failure. The size is that of the stored picture, so a photo that its
// orientation tag turns on its side is reported unturned.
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

// Judges the file by its content and may rename it on disk, in which case File is changed to the
// new path. Callers must go on with File as it stands after the call.
bool TVeyGraphics::CheckPicture(QString& File) {
    if (File.isEmpty() || !QFileInfo(File).isFile())
        return false;
    QByteArray format;
    {
        // The reader lives in its own block so that the file is closed before the rename; Windows
        // refuses to rename a file that is held open.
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
    // Only the last suffix is replaced: "photo.old.png" holding a JPEG becomes "photo.old.jpg",
    // and "photo" becomes "photo.jpg".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString corrected = info.dir().filePath(base + QLatin1Char('.') + extension);
    // QFile::rename does not overwrite, so a file already under the corrected name is deleted
    // first.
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
    // This recognises the format without decoding the pixels, so a damaged picture can still pass.
    return reader.canRead();
}

// For a JPEG the answer follows the file's own suffix: "a.jpg" gives "jpg", "a.jpe" gives "jpe",
// and a JPEG named "a.dat" gives "jpeg".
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
    // QBuffer needs a modifiable array, and Stream is const.
    QByteArray copy = Stream;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return StreamFormat(buffer);
}

// Writes a new PNG into the temporary folder and returns its path; the source file is untouched.
// Every failure is thrown as EInvalidGraphic.
QString TVeyGraphics::ConvertImageFile(const QString& File) {
    QFile file(File);
    if (File.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw EInvalidGraphic(QStringLiteral("The picture file cannot be read"));
    const QImage image = LoadAny(file.readAll());
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("The file holds no picture that can be read"));
    QTemporaryFile target(QDir::tempPath() + QStringLiteral("/EskrowPicture-XXXXXX.png"));
    // The file must outlive this object, so deleting it later falls to the caller; the failure
    // path below has to remove it by hand.
    target.setAutoRemove(false);
    if (!target.open() || !image.save(&target, "PNG")) {
        target.remove();
        throw EInvalidGraphic(QStringLiteral("The converted picture cannot be written"));
    }
    return target.fileName();
}

// Stacks header, text, content and footer on one white PNG and sets Format to match. The height is
// summed before drawing, so a change to the spacing must be made in both places. Text 60 high with
// no pictures gives 12 + (60 + 12) = 84.
void TVeyGraphics::RenderTextImage(const QString& Text, const QString& FontName, uint8_t& Format,
                                   QByteArray& Output, const QByteArray& Header,
                                   const QByteArray& Footer, const QByteArray& Content,
                                   int32_t FontSize) {
    Format = kVeyPictureFormatPng;
    const QImage content = FitWidth(LoadAny(Content), kTextWidth);
    // Header and footer span the text column; wider ones are reduced to it.
    const QImage header = FitWidth(LoadAny(Header), kTextWidth + 2 * kMargin);
    const QImage footer = FitWidth(LoadAny(Footer), kTextWidth + 2 * kMargin);

    QTextDocument text;
    QFont font(FontName.isEmpty() ? QFont().family() : FontName);
    // A size of 0 or less becomes 18, and 500 becomes 200.
    font.setPixelSize(FontSize > 0 ? std::min(FontSize, kMaxFontSize) : kDefaultFontSize);
    text.setDefaultFont(font);
    QTextOption option;
    // Breaking anywhere keeps a long word or link from running past the column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text.setDefaultTextOption(option);
    text.setDocumentMargin(0);
    text.setPlainText(Text);
    // The height read next depends on the wrapping, so the width has to be set first. Empty text
    // is counted as 0 because a document without text still measures one line.
    text.setTextWidth(kTextWidth);
    const int textHeight = Text.isEmpty() ? 0 : static_cast<int>(text.size().height()) + kMargin;

    const int width = kTextWidth + 2 * kMargin;
    const int contentHeight = content.isNull() ? 0 : content.height() + kMargin;
    const int height = header.height() + kMargin + textHeight + contentHeight + footer.height();
    QImage page(width, height, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    int y = 0;
    if (!header.isNull()) {
        painter.drawImage((width - header.width()) / 2, y, header);
        y += header.height();
    }
    y += kMargin;
    if (textHeight > 0) {
        // The shift applies to the text alone; the pictures below are placed in page coordinates.
        painter.save();
        painter.translate(kMargin, y);
        text.drawContents(&painter);
        painter.restore();
        y += textHeight;
    }
    if (!content.isNull()) {
        painter.drawImage(kMargin, y, content);
        y += contentHeight;
    }
    if (!footer.isNull())
        painter.drawImage((width - footer.width()) / 2, y, footer);
    painter.end();
    Output = Encode(page, "PNG");
}

QString TVeyGraphics::GetImageFormat(const QByteArray& Stream) {
    const QString name = GetStreamFormatName(Stream);
    return name == QLatin1String("jpeg") ? QStringLiteral("jpg") : name;
}

// Turns Stream into a JPEG of at most 100 by 100. On failure it returns false and leaves Stream as
// it was.
bool TVeyGraphics::ResizeToThumbnail(QByteArray& Stream) {
    QImageReader reader;
    QByteArray copy = Stream;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setAutoTransform(true);
    // Decoding at about the thumbnail's size spares most of a large picture's
    // work; the size is of the stored picture, before it is turned upright.
    const QSize stored = reader.size();
    // A 4000 by 3000 photo is decoded at 200 by 150 and then smoothly reduced to 100 by 75. The
    // bound is square, so it also holds once the picture is turned. An unknown size is negative
    // and skips this step.
    if (stored.width() > 200 || stored.height() > 200)
        reader.setScaledSize(stored.scaled(200, 200, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        image = EskrowMetafileImage(Stream, QSize(100, 100));
    if (image.isNull())
        return false;
    if (image.width() > 100 || image.height() > 100)
        image = image.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Transparent parts would have no defined colour in a JPEG, so the picture is laid on white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    const QByteArray encoded = Encode(flat, "JPG");
    if (encoded.isEmpty())
        return false;
    Stream = encoded;
    return true;
}

bool TVeyGraphics::CheckPictureFile(QString& File) {
    return CheckPicture(File);
}

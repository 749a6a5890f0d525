/*
 * Keeps a From text, a width and a height as three name=value lines in a photo's EXIF user
 * comment. WithBorderMemory formats them and returns a new JPEG array, while ReadBorderMemory
 * opens a file and hands its comment to ParseBorderMemory. An Exiv2 error while reading counts as
 * no memory; while writing it becomes an Exception.
 */
#include "PimbrelBorderMemory.h"

#include "Exception.h"
#include "PimbrelLog.h"

#include <QFile>
#include <QStringList>
#include <exiv2/exiv2.hpp>

namespace {

const char* const kUserComment = "Exif.Photo.UserComment";

void LogExiv2(int level, const char* message) {
    qCDebug(lcPimbrel, "exiv2 (%d): %s", level, message);
}

void RouteExiv2Messages() {
    // The static initialiser runs once, so Exiv2's process-wide handler is set on the first call
    // only.
    static const bool routed = [] {
        Exiv2::LogMsg::setHandler(&LogExiv2);
        return true;
    }();
    (void)routed;
}

bool IsAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7E || c.unicode() < 0x09)
            return false;
    return true;
}

}  // namespace

QString FormatBorderMemory(const TBorderMemory& memory) {
    return QStringLiteral("From=%1\r\nWidth=%2\r\nHeight=%3")
        .arg(memory.From)
        .arg(memory.Width)
        .arg(memory.Height);
}

std::optional<TBorderMemory> ParseBorderMemory(const QString& text) {
    TBorderMemory memory;
    bool hasFrom = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        // Only the first equals sign splits, and From stays untrimmed: "From=a=b.png" gives
        // "a=b.png".
        const QString value = line.mid(equals + 1);
        if (name.compare(u"From", Qt::CaseInsensitive) == 0) {
            memory.From = value;
            // The last From line decides: if it is empty, the whole text yields no memory.
            hasFrom = !value.isEmpty();
        } else if (name.compare(u"Width", Qt::CaseInsensitive) == 0) {
            // A value that is not a number becomes 0 and does not reject the memory.
            memory.Width = value.trimmed().toInt();
        } else if (name.compare(u"Height", Qt::CaseInsensitive) == 0) {
            memory.Height = value.trimmed().toInt();
        }
    }
    if (!hasFrom)
        return std::nullopt;
    return memory;
}

std::optional<TBorderMemory> ReadBorderMemory(const QString& file) {
    RouteExiv2Messages();
    try {
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(QFile::encodeName(file).toStdString());
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto found = exif.findKey(Exiv2::ExifKey(kUserComment));
        if (found == exif.end())
            return std::nullopt;
        // comment() drops the charset prefix that toString() would keep. With the prefix, the
        // first line would parse under the name "charset" and From would be lost.
        const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&found->value());
        const std::string text = comment ? comment->comment() : found->toString();
        return ParseBorderMemory(QString::fromStdString(text));
    } catch (const std::exception& error) {
        qCDebug(lcPimbrel) << "No border memory in" << file << error.what();
        return std::nullopt;
    }
}

QByteArray WithBorderMemory(const QByteArray& jpeg, const TBorderMemory& memory) {
    RouteExiv2Messages();
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
        image->readMetadata();
        const QString text = FormatBorderMemory(memory);
        const QString charset =
            IsAscii(text) ? QStringLiteral("charset=Ascii ") : QStringLiteral("charset=Unicode ");
        image->exifData()[kUserComment] = (charset + text).toStdString();
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // The rewritten image is in the io object, not in the caller's array, and is read from its
        // start.
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf data = io.read(long(io.size()));
        return QByteArray(reinterpret_cast<const char*>(data.pData_), int(data.size_));
    } catch (const std::exception& error) {
        throw Exception(QStringLiteral("The border memory could not be written: %1")
                            .arg(QString::fromUtf8(error.what())));
    }
}

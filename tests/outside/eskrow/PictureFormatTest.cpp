/*
 * Checks how the format name of a picture is found and whether the picture can be loaded. Samples
 * are encoded in memory or put together by hand, then written under names that may not match their
 * content. The content decides the format, and the extension only chooses between spellings of it.
 * Data without a file name goes through GetStreamFormatName.
 */
#include "EskrowGraphics.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QByteArray Encoded(const char* format) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// The file is closed on return, so its bytes are on disk before the graphics calls open it.
void Write(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

TEST(PictureFormat, NamesComeFromTheContent) {
    QTemporaryDir dir;
    const IPtr<IVeyGraphics> graphics = NewVeyGraphics();
    // Just enough of a header to be recognised: a first byte of 1 and " EMF" at offset 40, with no
    // drawing behind it. The format is named, yet the picture does not load.
    QByteArray emf(64, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* format;
        bool loads;
    };
    // The same JPEG data gives "jpg", "jpe" or "jpeg": the extension is used when it is a JPEG
    // spelling, and e.dat falls back to "jpeg".
    const Case cases[] = {
        {"a.png", Encoded("PNG"), "png", true},
        {"png-named.bmp", Encoded("PNG"), "png", true},  // content wins
        {"b.bmp", Encoded("BMP"), "bmp", true},
        {"c.jpg", Encoded("JPG"), "jpg", true},
        {"d.jpe", Encoded("JPG"), "jpe", true},
        {"e.dat", Encoded("JPG"), "jpeg", true},
        {"f.gif",
         QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"), "gif",
         true},  // Qt reads GIF but writes none
        {"g.ico", Encoded("ICO"), "ico", true},
        {"h.emf", emf, "emf", false},
        {"i.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(60, '\0'), "wmf", false},
        {"notes.txt", QByteArray("plain words"), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QDir(dir.path()).filePath(QString::fromLatin1(c.name));
        Write(file, c.bytes);
        EXPECT_EQ(graphics->GetFormatName(file), QString::fromLatin1(c.format));
        EXPECT_EQ(graphics->CanLoadPicture(file), c.loads);
    }
    // A stream has no extension to choose a spelling by, so JPEG data gives "jpeg" as it does for
    // e.dat.
    EXPECT_EQ(graphics->GetStreamFormatName(Encoded("JPG")), QStringLiteral("jpeg"));
    EXPECT_EQ(graphics->GetStreamFormatName(Encoded("BMP")), QStringLiteral("bmp"));
    EXPECT_EQ(graphics->GetStreamFormatName(QByteArray()), QString());
    EXPECT_EQ(graphics->GetFormatName(QDir(dir.path()).filePath(QStringLiteral("gone.png"))),
              QString());
    EXPECT_FALSE(graphics->CanLoadPicture(QString()));
}

}  // namespace

/*
 * Checks that EMF and WMF data are recognised and drawn as images, both by direct calls and
 * through the metafile callback of the RTF reader. The EMF comes from the program's own writer at
 * run time, the WMF and the odd headers from the test data folder. Colours are sampled in the
 * middle of a picture, so an empty drawing is noticed.
 */
#include "../../support/program_state/TestWidgetApp.h"
#include "TestPaths.h"

#include "EskrowMetafile.h"
#include "JovRVNativeFormat.h"
#include "JovRVRender.h"
#include "JovRVRtfReader.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

const QString MetafileDir = TestDataDir() + QStringLiteral("/editor/metafile");

// A file that cannot be opened gives an empty array and no error of its own.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SaveEmf writes to a path, so the picture takes a detour through the folder; the returned bytes
// no longer depend on it.
QByteArray BlueEmf(const QTemporaryDir& folder) {
    QImage blue(60, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString file = folder.filePath("blue.emf");
    EXPECT_TRUE(JovRVRender::SaveEmf(blue, file));
    return ReadFile(file);
}

QString Hex(const QByteArray& data) {
    return QString::fromLatin1(data.toHex());
}

TEST(EskrowMetafile, MetafilesBecomePicturesOfTheAskedSize) {
    EnsureWidgetTestApp();
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray data;
        QByteArray format;
        QColor colour;
    };
    const Case cases[] = {
        {"emf", BlueEmf(folder), "emf", Qt::blue},
        {"wmf", ReadFile(MetafileDir + "/red-rectangle.wmf"), "wmf", Qt::red},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_FALSE(test.data.isEmpty());
        EXPECT_EQ(EskrowMetafileFormat(test.data), test.format);
        // The blue source is 60 by 30, a ratio of 2:1, while 120 by 40 is 3:1: the asked size wins
        // over the source's proportions.
        const QImage image = EskrowMetafileImage(test.data, QSize(120, 40));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(120, 40));
        EXPECT_EQ(image.pixelColor(60, 20), test.colour);
    }
    EXPECT_EQ(EskrowMetafileFormat(ReadFile(MetafileDir + "/../html/summarise_html.py")),
              QByteArray());
    EXPECT_TRUE(EskrowMetafileImage("not a metafile").isNull());
}

// An RTF file with an EMF, a WMF and a JPEG: the metafiles come out PNG at
// their set size, the JPEG is the JPEG.
TEST(EskrowMetafile, RtfPicturesKeepTheirSizeAndJpegStaysJpeg) {
    EnsureWidgetTestApp();
    QTemporaryDir folder;
    QImage green(10, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "JPEG");
    // The goal sizes are in twips, 15 to a pixel at 96 dpi: 1500 by 750 becomes 100 by 50, and 900
    // by 450 becomes 60 by 30.
    const QByteArray rtf = "{\\rtf1 {\\pict\\emfblip\\picwgoal1500\\pichgoal750 " +
                           Hex(BlueEmf(folder)).toLatin1() +
                           "}{\\pict\\wmetafile8\\picwgoal900\\pichgoal450 " +
                           Hex(ReadFile(MetafileDir + "/red-rectangle.wmf")).toLatin1() +
                           "}{\\pict\\jpegblip\\picw10\\pich10 " + Hex(jpeg).toLatin1() + "}}";
    JovRVRtf::TReadOptions options;
    options.Metafiles = [](const QByteArray& data, const QByteArray&, QSize size) {
        return EskrowMetafileImage(data, size);
    };
    QTextDocument document;
    ASSERT_TRUE(JovRVRtf::Read(rtf, document, options));
    QList<QImage> images;
    // Each picture takes one character, and charFormat() describes the character before the
    // cursor, so positions 1 to 3 give pictures 0 to 2.
    for (int position = 1; position <= 3; ++position) {
        QTextCursor at(&document);
        at.setPosition(position);
        images.append(JovRVNative::ImageOf(document, at.charFormat()));
    }
    EXPECT_EQ(images[0].size(), QSize(100, 50));
    EXPECT_EQ(images[0].pixelColor(50, 25), QColor(Qt::blue));
    EXPECT_EQ(images[1].size(), QSize(60, 30));
    EXPECT_EQ(images[1].pixelColor(30, 15), QColor(Qt::red));
    EXPECT_EQ(images[2].size(), QSize(10, 10));
}

}  // namespace

// libwmf allocates the largest record the header names (3.3 GB for this
// 49-byte file), so such a header is refused before the file is read.
TEST(EskrowMetafile, AHeaderNamingARecordLargerThanTheFileIsRefused) {
    const QByteArray data = ReadFile(MetafileDir + "/record-larger-than-file.wmf");
    // Makes sure the sample is there; an empty file would give a null image as well.
    ASSERT_EQ(data.size(), 49);
    // The data still counts as WMF, so the null image below means a refused header and not an
    // unknown format.
    EXPECT_EQ(EskrowMetafileFormat(data), QByteArray("wmf"));
    EXPECT_TRUE(EskrowMetafileImage(data, QSize(64, 64)).isNull());
}

// A header may name any frame; drawn at its own size it keeps within the
// largest picture a post shows instead of taking gigabytes.
TEST(EskrowMetafile, AHugeFrameIsDrawnWithinTheLargestSide) {
    EnsureWidgetTestApp();
    const QByteArray data = ReadFile(MetafileDir + "/huge-frame.emf");
    ASSERT_EQ(EskrowMetafileFormat(data), QByteArray("emf"));
    const QImage image = EskrowMetafileImage(data);
    // A null image has sides of 0 and would pass the limit below.
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(std::max(image.width(), image.height()), 4096);
}

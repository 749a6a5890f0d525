/*
 * Checks thumbnails and picture preparation on PNG data built in memory, so no files are needed.
 * The graphics calls take the encoded picture in a byte array and put their result back into the
 * same array. An empty array is their answer to data that cannot be read.
 */
#include "EskrowGraphics.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

namespace {

QByteArray Png(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(GraphicsTest, ThumbnailsFitTheBoxAndKeepTheAspect) {
    const IPtr<IVeyGraphics> graphics = NewVeyGraphics();
    QByteArray stream = Png(400, 200, Qt::red);
    graphics->MakeThumbnailStream(100, 100, 0, stream);
    QImage thumb;
    ASSERT_TRUE(thumb.loadFromData(stream, "PNG"));
    // 400 x 200 fits a box of 100 as 100 x 50, leaving 25 transparent rows above and below. Row 50
    // is therefore inside the picture and row 5 in the margin.
    EXPECT_EQ(thumb.size(), QSize(100, 100));
    EXPECT_EQ(thumb.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(thumb.pixelColor(50, 5).alpha(), 0);  // margin above the wide picture

    stream = Png(10, 10, Qt::blue);
    graphics->MakeThumbnail(50, 50, 0, kVeyPictureFormatJpeg, stream);
    ASSERT_TRUE(thumb.loadFromData(stream, "JPG"));
    EXPECT_EQ(thumb.size(), QSize(50, 50));
}

TEST(GraphicsTest, UnreadablePicturesComeBackEmpty) {
    const IPtr<IVeyGraphics> graphics = NewVeyGraphics();
    for (QByteArray stream : {QByteArray(), QByteArray("not a picture")}) {
        // The call overwrites its argument, so each method gets a fresh copy of the bad data.
        QByteArray copy = stream;
        graphics->MakeThumbnailStream(100, 100, 0, copy);
        EXPECT_TRUE(copy.isEmpty());
        copy = stream;
        graphics->PreparePicture(copy);
        EXPECT_TRUE(copy.isEmpty());
    }
    QByteArray good = Png(3, 4, Qt::green);
    graphics->PreparePicture(good);
    QImage image;
    ASSERT_TRUE(image.loadFromData(good, "PNG"));
    EXPECT_EQ(image.size(), QSize(3, 4));
}

}  // namespace

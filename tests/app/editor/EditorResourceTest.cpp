// The editor's introduction-mark pictures.

#include "KibDataEditorResource.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// PNG keeps colours exactly, so a pixel read back later can be compared with the one set here.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

TEST(EditorResource, TheHostsPictureIsTheOnlyShownOneWithBlackTransparent) {
    TdmEditorResource resource;
    EXPECT_TRUE(resource.IntroShowImage().isNull());
    // A null stream is accepted and adds no picture.
    resource.SetIntroImage(nullptr);
    EXPECT_TRUE(resource.imgIntroShow.isEmpty());
    ASSERT_EQ(resource.ImageList(0), &resource.imgIntroHide);
    EXPECT_EQ(resource.imgIntroHide.value(0).width(), 0);
    EXPECT_EQ(resource.ImageList(1), &resource.imgIntroShow);
    EXPECT_EQ(resource.ImageList(2), nullptr);

    // This format has no alpha, so transparency in the result can only come from the resource
    // turning black into it.
    QImage picture(14, 14, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setPixel(7, 7, qRgb(200, 30, 30));
    QByteArray bytes = Png(picture);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    stream.seek(5);  // read from its start all the same
    resource.SetIntroImage(&stream);
    // The caller's position, 5, is restored even though the picture was read from byte 0.
    EXPECT_EQ(stream.pos(), 5);
    ASSERT_EQ(resource.imgIntroShow.size(), 1);
    const QImage shown = resource.IntroShowImage();
    EXPECT_EQ(shown.size(), QSize(14, 14));
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixel(7, 7), qRgba(200, 30, 30, 255));

    // A stream without a picture leaves the one there.
    QByteArray junk("not a picture");
    QBuffer other(&junk);
    other.open(QIODevice::ReadOnly);
    resource.SetIntroImage(&other);
    // The list is replaced only after a picture was decoded; the red pixel proves the old one
    // survived.
    EXPECT_EQ(resource.IntroShowImage().pixel(7, 7), qRgba(200, 30, 30, 255));
}

}  // namespace

/*
 * Checks the image library's raw bytes by decoding them with Qt: the PNGs for size or readability,
 * the two animations for frame count and movement.
 */
#include "HarrowinImages.h"
#include "HarrowinIntf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMovie>

namespace {

// Drawing needs fonts, so a GUI application.
void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv, so they are static and outlive this
    // function.
    static int argc = 1;
    static char name[] = "test_database";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QImage Picture(const QByteArray& bytes) {
    return QImage::fromData(bytes, "PNG");
}

}  // namespace

TEST(Harrowin, PicturesHaveTheSizesTheirFramesExpect) {
    EnsureApplication();
    EXPECT_EQ(Picture(HarrowinImages::SplashPng()).size(), QSize(399, 314));
    EXPECT_EQ(Picture(HarrowinImages::AboutLeftPng()).height(), 64);
    EXPECT_EQ(Picture(HarrowinImages::AboutRightPng()).height(), 64);
    for (int number :
         {0, 1, 2, 4, 5, 6, 7, 8, kHarrowinUpgradeHeader, kHarrowinWarningIcon,
          kHarrowinOpenLockIcon, kHarrowinClosedLockIcon, kHarrowinInfoIcon, kHarrowinSuccessIcon})
        EXPECT_FALSE(Picture(HarrowinImages::ResourcePng(number)).isNull()) << number;
    // An unknown number gives empty bytes, not a substitute picture.
    EXPECT_TRUE(HarrowinImages::ResourcePng(3000).isEmpty());
}

// Qt reads GIF but cannot write it: the encoder's output must decode to the
// frames that were drawn.
TEST(Harrowin, AnimationsDecodeFrameByFrame) {
    EnsureApplication();
    for (const QByteArray& gif : {HarrowinImages::ProgressGif(), HarrowinImages::BusyGif()}) {
        // QBuffer needs a non-const array, and the loop variable is const, hence the copy.
        QByteArray bytes = gif;
        QBuffer buffer(&bytes);
        QMovie movie(&buffer);
        ASSERT_TRUE(movie.isValid());
        EXPECT_EQ(movie.frameCount(), 12);
        ASSERT_TRUE(movie.jumpToNextFrame());
        const QImage first = movie.currentImage();
        // The first jump landed on frame 0, so six more reach frame 6, halfway through the 12 and
        // well before the animation wraps round to its start.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(movie.jumpToNextFrame());
        EXPECT_FALSE(first.isNull());
        EXPECT_NE(first, movie.currentImage());  // it moves
    }
}

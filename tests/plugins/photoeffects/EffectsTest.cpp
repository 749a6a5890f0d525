/*
 * Runs the effects on pictures of known size and colour and checks what they draw. A table gives
 * the expected size and a few telling pixels for each effect; single tests then look at the paper
 * texture, the fading reflection, transparency and rotation. The last two cover where results go:
 * equal results share one file, and a failed read or write gives an empty name.
 */
#include "PimbrelTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <functional>

namespace {

// Neutral colours: JPEG keeps their edges, having no colour to bleed.
const QColor kDark(80, 80, 80);
// Near accepts 10 steps per channel, so these shades lie far enough apart not to be taken for one
// another.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(0xCC, 0xCC, 0xCC);

class Effects : public PimbrelTest {
protected:
    void SetUp() override {
        PimbrelTest::SetUp();
        jpeg_ = Picture(QStringLiteral("sea.jpg"), 60, 40, kDark);
    }
    QString jpeg_;
};

// One pixel to look at. The check is a function rather than a colour because shadows and paper
// have a range of right answers; what names the spot in a failure message.
struct Probe {
    int x;
    int y;
    std::function<bool(QColor)> check;
    const char* what;
};

bool Is(QColor c, QColor expected) {
    return Near(c, expected);
}

TEST_F(Effects, EachEffectGivesItsSizeAndPixels) {
    const auto is = [](QColor expected) {
        // Captures the colour by value, since the returned check runs long after this call has
        // ended.
        return [expected](QColor c) { return Is(c, expected); };
    };
    const auto darker = [](int limit) { return [limit](QColor c) { return c.red() < limit; }; };
    struct Case {
        const char* name;
        QSize size;
        std::vector<Probe> probes;
    };
    // Sizes are for a 60x40 input. Probes sit close to the edges where they can: with a 3-pixel
    // ring, 2 is its last pixel, 63 the first on the far side (3 + 60), and 4 lies inside. The
    // negative of 80 is 255 - 80 = 175. The reflection's row 40 is the white gap just below the
    // picture.
    const Case cases[] = {
        {"Text_AddPhotoBorder1px",
         {62, 42},
         {{0, 0, is(kBlack), "ring"}, {61, 41, is(kBlack), "ring"}, {2, 2, is(kDark), "inside"}}},
        {"Text_AddPhotoBorder3px",
         {66, 46},
         {{2, 2, is(kBlack), "ring"}, {63, 43, is(kBlack), "ring"}, {4, 4, is(kDark), "inside"}}},
        {"Text_AddPhotoFrame",
         {80, 60},
         {{0, 30, is(kGrey), "grey line"},
          {3, 30, is(kWhite), "white margin"},
          {9, 9, is(kDark), "picture"},
          {75, 30, is(kGrey), "grey line"},
          {77, 30, darker(200), "shadow"}}},
        {"Text_AddInstantPhotoFrame",
         {74, 60},
         {{0, 30, is(kGrey), "grey line"},
          {4, 30, is(kGrey), "picture's line"},
          {20, 20, is(kDark), "picture"},
          {30, 50, [](QColor c) { return c.red() > 200 && c.blue() < c.red(); }, "paper"},
          {72, 30, darker(220), "shadow"}}},
        {"Text_AddShadow",
         {67, 47},
         {{0, 0, is(kDark), "picture"},
          {60, 20, darker(120), "shadow"},
          {62, 20, darker(235), "blur"}}},
        {"Text_AddRoundCorners",
         {60, 40},
         {{0, 0, is(kWhite), "corner"},
          {59, 39, is(kWhite), "corner"},
          {30, 20, is(kDark), "inside"},
          {0, 20, is(kDark), "edge"}}},
        {"Text_AddReflection",
         {60, 54},
         {{30, 20, is(kDark), "picture"}, {30, 40, is(kWhite), "gap"}}},
        {"Text_GrayScale",
         {60, 40},
         {{30, 20, [](QColor c) { return c.red() == c.green() && c.green() == c.blue(); },
           "grey"}}},
        {"Text_Negative", {60, 40}, {{30, 20, is(QColor(175, 175, 175)), "inverted"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TResult result = Call(c.name, jpeg_, 60, 40);
        ASSERT_FALSE(result.FileName.isEmpty());
        EXPECT_TRUE(result.FileName.endsWith(".jpg"));
        // Results belong in the plug-in's own folder, not beside the input.
        EXPECT_EQ(QFileInfo(result.FileName).absolutePath(), OwnFolder());
        const QImage image(result.FileName);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(QSize(result.Width, result.Height), c.size);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(p.check(image.pixelColor(p.x, p.y)))
                << p.what << " at " << p.x << "," << p.y << ": "
                << Describe(image.pixelColor(p.x, p.y));
    }
}

TEST_F(Effects, TheInstantPhotoMarginsShowThePaperTexture) {
    const TResult result = Call("Text_AddInstantPhotoFrame", jpeg_, 60, 40);
    const QImage image(result.FileName);
    QSet<QRgb> seen;
    // Row 50 runs through the paper below the picture. The loop takes 17 samples, and a plain fill
    // would leave one or very few colours among them.
    for (int x = 10; x < 60; x += 3)
        seen.insert(image.pixel(x, 50));
    EXPECT_GT(seen.size(), 3) << "a flat margin has no texture";
}

TEST_F(Effects, TheReflectionFadesRowByRow) {
    const QString dark = Picture(QStringLiteral("dark.png"), 20, 100, QColor(0, 0, 0));
    const TResult result = Call("Text_AddReflection", dark, 20, 100);
    const QImage image(result.FileName);
    // 100 rows of picture, one row of gap and 33 rows of reflection.
    ASSERT_EQ(image.size(), QSize(20, 134));
    const int fade = 33;
    for (const int i : {0, 10, 20, 32}) {
        // The reflection's opacity falls from 150 towards 0. Black over white then shows as 255
        // less the opacity: row 0 gives 105, row 10 gives 150, row 20 gives 196 and row 32 gives
        // 250.
        const int alpha = 150 - qRound(double(i) / fade * 150);
        const int expected = 255 - alpha;
        EXPECT_NEAR(image.pixelColor(10, 101 + i).red(), expected, 8) << "row " << i;
    }
}

TEST_F(Effects, AnAlphaPictureFlattensOnWhiteAndRotatesToPng) {
    QImage clear(400, 300, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&clear);
        painter.fillRect(0, 0, 10, 10, Qt::red);  // a mark in the top left corner
    }
    const QString png = TempPath() + QStringLiteral("/clear.png");
    ASSERT_TRUE(clear.save(png));

    const TResult turned = Call("Text_RotateClockwise90", png, 400, 300);
    ASSERT_TRUE(turned.FileName.endsWith(".png"));
    EXPECT_EQ(turned.Height, 400);
    EXPECT_EQ(turned.Width, 300);
    const QImage image(turned.FileName);
    EXPECT_EQ(image.size(), QSize(300, 400));
    EXPECT_TRUE(image.hasAlphaChannel());
    // The mark's 10x10 square now covers columns 290 to 299 of the 300. PNG loses nothing, so the
    // colour is compared exactly, without Near.
    EXPECT_EQ(image.pixelColor(295, 5), QColor(Qt::red));  // to the top right
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);

    const TResult back = Call("Text_RotateCounterClockwise90", png, 400, 300);
    // Turned the other way, the mark lands at the bottom left, in rows 390 to 399.
    EXPECT_EQ(QImage(back.FileName).pixelColor(5, 395), QColor(Qt::red));

    // JPEG results stand on white where the picture was clear.
    const TResult framed = Call("Text_AddPhotoBorder1px", png, 400, 300);
    EXPECT_TRUE(Near(QImage(framed.FileName).pixelColor(200, 150), kWhite));
    const TResult turnedJpeg = Call("Text_RotateClockwise90", jpeg_, 60, 40);
    EXPECT_TRUE(turnedJpeg.FileName.endsWith(".jpg"));
    EXPECT_EQ(QImage(turnedJpeg.FileName).size(), QSize(40, 60));
}

// The copy has the same bytes under another name, so the result's name must come from the content
// and not from the input's path. A filter suits this because its result carries no border memory,
// which would write the path into it.
TEST_F(Effects, AnIdenticalResultLandsOnTheSameFile) {
    const TResult first = Call("Text_Negative", jpeg_, 60, 40);
    const QString copy = TempPath() + QStringLiteral("/copy.jpg");
    ASSERT_TRUE(QFile::copy(jpeg_, copy));
    const TResult second = Call("Text_Negative", copy, 60, 40);
    EXPECT_EQ(first.FileName, second.FileName);
    const TResult other = Call("Text_GrayScale", jpeg_, 60, 40);
    EXPECT_NE(first.FileName, other.FileName);
}

TEST_F(Effects, AnUnreadableInputOrUnwritableOutputGivesAnEmptyName) {
    QFile text(TempPath() + QStringLiteral("/notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // One effect or more from each kind: border, filter and rotation, under both prefixes. Each
    // gets a missing file, a text file with a picture's ending and an empty name.
    for (const char* name : {"Text_AddShadow", "Photo_GrayScale", "Text_RotateClockwise90",
                             "Photo_AddInstantPhotoFrame"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(
            Call(name, TempPath() + QStringLiteral("/missing.jpg"), 10, 10).FileName.isEmpty());
        EXPECT_TRUE(Call(name, text.fileName(), 10, 10).FileName.isEmpty());
        EXPECT_TRUE(Call(name, QString(), 10, 10).FileName.isEmpty());
    }
    // Temporary folders that cannot hold the plug-in's folder.
    for (const QString& temp : {TempPath() + QStringLiteral("/missing"), text.fileName()}) {
        // The first folder does not exist and the second is a plain file, so no folder can be made
        // in either. The input's path is absolute and still readable; TearDown puts the variable
        // back.
        qputenv("TMPDIR", QFile::encodeName(temp));
        EXPECT_TRUE(Call("Text_AddShadow", jpeg_, 60, 40).FileName.isEmpty());
    }
}

}  // namespace

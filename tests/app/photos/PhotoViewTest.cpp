/*
 * Exercises the photo editor and the graphics service with pictures painted in memory, so no image
 * files are needed as input. The fixture makes a fresh editor on a small panel for each case,
 * feeds it bytes through a stream and records the zoom percentages it reports. Results are checked
 * from outside the editor where possible: saved files are reopened with QImage, and their EXIF
 * tags are read by the exiv2 command line tool.
 */
#include "EskrowGraphics.h"
#include "EskrowPhotoEditor.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <exiv2/exiv2.hpp>

namespace {

// A 40 by 20 JPEG, red left and blue right, stored sideways: its EXIF says
// it shows turned clockwise (orientation 6), and names a camera.
QByteArray SidewaysJpeg() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    // Exiv2 works on the picture in memory. The tags set below reach it only with writeMetadata,
    // and the result is then in the image's own io; bytes still holds the JPEG without them.
    auto file = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                          long(bytes.size()));
    file->readMetadata();
    // The cast matters: Exiv2 picks the tag's type from the C++ type, and orientation is an
    // unsigned short in EXIF.
    file->exifData()["Exif.Image.Orientation"] = uint16_t(6);
    file->exifData()["Exif.Image.Make"] = "TestCam";
    file->writeMetadata();
    Exiv2::BasicIo& io = file->io();
    // Reading starts at the current position, so it is put back to the start to get the whole
    // file.
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf data = io.read(long(io.size()));
    // The QByteArray takes a deep copy, which is needed because data frees its buffer on return.
    return QByteArray(reinterpret_cast<const char*>(data.pData_), int(data.size_));
}

// The limits leave room for JPEG loss, since a saved red pixel seldom comes back as exactly 255,
// 0, 0.
bool IsRed(QRgb c) {
    return qRed(c) > 200 && qBlue(c) < 60;
}
bool IsBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 60;
}

// Asks a separate program for the tag, so the editor's own reading is not what proves its writing.
// If the tool can't start or prints nothing, the result is empty and the comparison in the case
// fails.
QString ExifTool(const QString& key, const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("exiv2"),
               {QStringLiteral("-q"), QStringLiteral("-Pv"), QStringLiteral("-g"), key, file});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

class PhotoView : public ::testing::Test {
protected:
    void SetUp() override {
        view_ = NewVeyPhotoEditor();
        panel_.resize(300, 200);
        view_->SetParentControl(&panel_);
        // The height comes first. The fit case below expects 33 percent for a picture 900 wide,
        // which is 300 of 900; a width of 200 would give 22.
        view_->SetViewSize(200, 300);
        view_->SetOnZoomChanged([this](int32_t percent) { zooms_.push_back(percent); });
    }
    void Load(const QByteArray& bytes) {
        // QBuffer needs a QByteArray it may change, hence the copy. Both are gone when Load
        // returns.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        view_->LoadFromStream(&buffer);
    }

    // Declared before view_, so it is destroyed after it and the editor is released while its
    // parent control still exists.
    QWidget panel_;
    IPtr<IVeyPhotoEditor> view_;
    std::vector<int32_t> zooms_;
    QTemporaryDir dir_;
};

TEST_F(PhotoView, ASidewaysPictureShowsUprightAndSavesTurnedWithItsExifAndNormalOrientation) {
    Load(SidewaysJpeg());
    TVeyEditorPhotoInfoRec info;
    view_->GetPhotoInfo(info);
    EXPECT_EQ(info.Type, "JPEG");
    // The stored 40 by 20 is reported as 20 by 40 because orientation 6 swaps the sides.
    EXPECT_EQ(info.Width, 20);
    EXPECT_EQ(info.Height, 40);

    view_->RotateClockwise();
    QString written;
    ASSERT_TRUE(view_->SavePicture(dir_.path(), QString(), written, QString()));
    EXPECT_TRUE(written.startsWith(dir_.path()));
    EXPECT_TRUE(written.endsWith(".jpg"));
    QImage saved(written);
    // Must hold before the pixel reads below, whose x of 35 would lie outside a picture only 20
    // wide.
    ASSERT_EQ(saved.size(), QSize(40, 20));
    // Shown upright the red half is on top; turned clockwise it is on the right.
    EXPECT_TRUE(IsBlue(saved.pixel(5, 10)));
    EXPECT_TRUE(IsRed(saved.pixel(35, 10)));
    // The turn is now in the pixels, so the tag has to be back at 1; a leftover 6 would make a
    // reader turn the picture once more.
    EXPECT_EQ(ExifTool(QStringLiteral("Exif.Image.Orientation"), written), "1");
    EXPECT_EQ(ExifTool(QStringLiteral("Exif.Image.Make"), written), "TestCam");

    // Read back, the saved picture is not turned again.
    view_->LoadFromFile(written);
    view_->GetPhotoInfo(info);
    EXPECT_EQ(info.Width, 40);
    EXPECT_EQ(info.Height, 20);
}

TEST_F(PhotoView, APictureWithAlphaIsSavedAsPng) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Load(bytes);
    view_->RotateCounterClockwise();
    QString written;
    ASSERT_TRUE(view_->SavePicture(dir_.path(), QString(), written, QString()));
    // JPEG has no alpha channel, so saving as .jpg would lose the transparency checked next.
    EXPECT_TRUE(written.endsWith(".png"));
    EXPECT_TRUE(QImage(written).hasAlphaChannel());
}

TEST_F(PhotoView, ASmallPictureShowsAtItsSizeAndALargeOneFitted) {
    QImage small(50, 40, QImage::Format_RGB32);
    small.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    Load(bytes);
    // 50 by 40 fits inside 300 by 200, so it is not enlarged and stays at 100 percent.
    EXPECT_EQ(view_->GetViewMode(), kVeyViewModeZoom);
    ASSERT_FALSE(zooms_.empty());
    EXPECT_EQ(zooms_.back(), 100);

    QImage large(900, 300, QImage::Format_RGB32);
    large.fill(Qt::green);
    // The buffer is still open and stands after the first PNG. Clearing the array does not move
    // that position, so it takes the seek as well for the second PNG to start at byte 0.
    bytes.clear();
    buffer.seek(0);
    large.save(&buffer, "PNG");
    Load(bytes);
    // The tighter side decides the fit: 300/900 gives 33 percent, while 200/300 would allow 66.
    EXPECT_EQ(view_->GetViewMode(), kVeyViewModeBestFit);
    EXPECT_EQ(zooms_.back(), 33);  // 300 of 900
    view_->SetFitMode(false);
    EXPECT_EQ(view_->GetViewMode(), kVeyViewModeActualSize);
    EXPECT_EQ(zooms_.back(), 100);
    // Far above the range, so the zoom is held at the upper end. The case asks the view for that
    // limit instead of fixing a number.
    view_->SetZoom(5000);
    EXPECT_EQ(view_->GetViewMode(), kVeyViewModeZoom);
    int32_t low = 0;
    int32_t high = 0;
    view_->GetZoomRange(low, high);
    EXPECT_EQ(zooms_.back(), high);
}

TEST_F(PhotoView, NothingReadableLeavesTheViewEmptyAndNothingToSave) {
    Load("not a picture");
    TVeyEditorPhotoInfoRec info;
    view_->GetPhotoInfo(info);
    EXPECT_EQ(info.Width, 0);
    // Starts non-empty, so the last check shows that the failed save cleared it.
    QString written = QStringLiteral("x");
    EXPECT_FALSE(view_->SavePicture(dir_.path(), QString(), written, QString()));
    EXPECT_TRUE(written.isEmpty());
}

}  // namespace

namespace {

TEST(PictureTools, FormatsThumbnailsAndFileChecksOfThePhotoModule) {
    const IPtr<IVeyGraphics> graphics = NewVeyGraphics();
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    EXPECT_EQ(graphics->GetImageFormat(png), "png");
    EXPECT_EQ(graphics->GetImageFormat(SidewaysJpeg()), "jpg");
    EXPECT_EQ(graphics->GetImageFormat("none"), "");

    // The array is both input and output. 400 by 200 becomes 100 by 50 with its proportions kept,
    // and the PNG comes back as a JPEG.
    QByteArray thumbnail = png;
    ASSERT_TRUE(graphics->ResizeToThumbnail(thumbnail));
    EXPECT_EQ(graphics->GetImageFormat(thumbnail), "jpg");
    EXPECT_EQ(QImage::fromData(thumbnail).size(), QSize(100, 50));
    // Shown upright: the sideways picture stands.
    QByteArray sideways = SidewaysJpeg();
    ASSERT_TRUE(graphics->ResizeToThumbnail(sideways));
    // Turned upright but not enlarged: both sides are already within 100.
    EXPECT_EQ(QImage::fromData(sideways).size(), QSize(20, 40));
    QByteArray bad("none");
    EXPECT_FALSE(graphics->ResizeToThumbnail(bad));
    // A failed resize leaves the caller's bytes as they were.
    EXPECT_EQ(bad, "none");

    QTemporaryDir dir;
    // The name says jpg while the bytes are PNG. The check goes by content and hands the corrected
    // path back in file.
    QString file = dir.filePath(QStringLiteral("wide.jpg"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
    out.close();
    ASSERT_TRUE(graphics->CheckPictureFile(file));
    EXPECT_EQ(QFileInfo(file).fileName(), "wide.png");
    QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    EXPECT_FALSE(graphics->CheckPictureFile(missing));
}

}  // namespace

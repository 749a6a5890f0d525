// Converted picture files and text laid out as a picture.
#include "EskrowGraphics.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

// Encoded paints a one-colour picture in memory, Write stores bytes as a file in the fixture's
// temporary folder, and the tests load what the graphics object produced back through QImage to
// check format, size and colours. Because each part of a laid-out page has one solid colour, a
// single sampled pixel tells header, text background, content and footer apart. The fixture shares
// one QGuiApplication among its tests; it is made before the first test and dropped after the
// last.
QByteArray Encoded(int width, int height, QColor colour, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class RenderTest : public testing::Test {
protected:
    // Fonts need a GUI application; the offscreen platform serves.
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so an existing one is reused. app_ then
        // stays empty and the reset in the teardown does nothing.
        if (QCoreApplication::instance())
            return;
        // Has to come before the constructor below, because that is where Qt picks its platform
        // plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
    const IPtr<IVeyGraphics> graphics_ = NewVeyGraphics();

private:
    // QGuiApplication keeps references to argc and argv, so these are static and outlive it.
    static inline int argc_ = 1;
    static inline char name_[] = "test_eskrow";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(RenderTest, ConvertedFilesAreNewPngsOfTheSamePicture) {
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"plain.png", "PNG"}, {"named-wrong.jpg", "BMP"}, {"photo.jpg", "JPG"}};
    // The second case is BMP data under a .jpg name, so a conversion that went by the extension
    // would fail it.
    for (const auto& c : cases) {
        const QString source = Write(QString::fromLatin1(c.name), Encoded(7, 5, Qt::red, c.format));
        const QString converted = graphics_->ConvertImageFile(source);
        EXPECT_NE(converted, source) << c.name;
        QImage image;
        EXPECT_TRUE(image.load(converted, "PNG")) << c.name;
        EXPECT_EQ(image.size(), QSize(7, 5)) << c.name;
        EXPECT_TRUE(QFile::exists(source)) << c.name;
        QFile::remove(converted);
    }
}

TEST_F(RenderTest, FilesWithoutAPictureRaise) {
    const QString text = Write(QStringLiteral("code.png"), QByteArray("no picture here"));
    // An empty name, a file that does not exist and a readable file whose bytes are no picture all
    // end in the same exception.
    for (const QString& file : {QString(), dir_.filePath(QStringLiteral("missing.png")), text})
        EXPECT_THROW((void)graphics_->ConvertImageFile(file), EInvalidGraphic)
            << file.toStdString();
}

TEST_F(RenderTest, TextIsLaidOutBetweenHeaderContentAndFooter) {
    const QByteArray header = Encoded(600, 10, Qt::blue, "PNG");  // wider than the page
    const QByteArray footer = Encoded(40, 8, Qt::green, "PNG");
    const QByteArray content = Encoded(2000, 1000, Qt::red, "PNG");

    const auto render = [this](const QString& text, const QByteArray& top, const QByteArray& bottom,
                               const QByteArray& middle) {
        // Starts as JPEG so that the PNG check after the call proves the method set it.
        uint8_t format = kVeyPictureFormatJpeg;
        QByteArray output;
        graphics_->RenderTextImage(text, QString(), format, output, top, bottom, middle, 18);
        EXPECT_EQ(format, kVeyPictureFormatPng);
        QImage image;
        EXPECT_TRUE(image.loadFromData(output, "PNG"));
        return image;
    };
    const QString shortText = QStringLiteral("A short status");
    const QImage page = render(shortText, header, footer, content);
    ASSERT_FALSE(page.isNull());
    // Row 2 lies inside the 10-pixel header, and the second row from the bottom lies inside the
    // 8-pixel footer.
    EXPECT_EQ(page.pixelColor(page.width() / 2, 2), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() - 2), QColor(Qt::green));
    // The content is reduced to the text column and keeps its aspect.
    const int contentTop = page.height() - 8 - 12 - (page.width() - 24) / 2;
    // The content is twice as wide as high, so its height is half the text column. On a page 424
    // wide the column is 400 and the content 200 high, and its top is 8 + 12 + 200 = 220 above the
    // bottom edge. The two samples lie 4 pixels on either side of that edge.
    EXPECT_EQ(page.pixelColor(page.width() / 2, contentTop + 4), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(page.width() / 2, contentTop - 4), QColor(Qt::white));

    const QImage longer = render(shortText.repeated(40), header, footer, content);
    EXPECT_GT(longer.height(), page.height()) << "the text wraps onto more lines";

    const QByteArray junk("not a picture");
    const QImage bare = render(shortText, junk, junk, junk);
    const QImage none = render(shortText, {}, {}, {});
    EXPECT_EQ(bare.size(), none.size()) << "unreadable pictures are left out";
    EXPECT_LT(none.height(), page.height());
    EXPECT_GT(none.height(), 18);
}

}  // namespace

/*
 * Checks that a picture file is judged by its bytes and not by its name. CheckPicture may rename
 * the file and returns the new path through its argument, so the cases compare both the path and
 * what is on disk. GetPictureSize is tested for its values and for what it leaves behind on
 * failure.
 */
#include "EskrowGraphics.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The explicit format overrides the extension, which makes it possible to store JPEG data as
// wrong.png.
void WritePicture(const QString& path, const char* format, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, format));
}

TEST(PictureCheck, JudgesByContentAndCorrectsTheExtension) {
    QTemporaryDir dir;
    WritePicture(dir.filePath("right.png"), "PNG", 4, 3);
    WritePicture(dir.filePath("wrong.png"), "JPG", 4, 3);
    WritePicture(dir.filePath("plain"), "PNG", 4, 3);
    WritePicture(dir.filePath("long.jpeg"), "JPG", 4, 3);
    QFile text(dir.filePath("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("<html>not found</html>");
    text.close();

    struct TCase {
        const char* name;
        QString file;
        bool picture;
        QString after;
    };
    // A wrong or absent extension is corrected, but .jpeg is accepted as another spelling of .jpg
    // and stays.
    const TCase cases[] = {
        {"right extension", "right.png", true, "right.png"},
        {"wrong extension", "wrong.png", true, "wrong.jpg"},
        {"no extension", "plain", true, "plain.png"},
        {"other spelling", "long.jpeg", true, "long.jpeg"},
        {"no picture", "text.png", false, "text.png"},
        {"missing", "none.png", false, "none.png"},
    };
    auto graphics = NewVeyGraphics();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString file = dir.filePath(c.file);
        EXPECT_EQ(graphics->CheckPicture(file), c.picture);
        EXPECT_EQ(file, dir.filePath(c.after));
        // After a rename the file has to exist under the returned path. The text file is refused
        // but not deleted, so it exists too, and only none.png does not.
        EXPECT_EQ(QFile::exists(file), c.picture || c.file == "text.png");
    }
    QString empty;
    EXPECT_FALSE(graphics->CheckPicture(empty));
}

TEST(PictureCheck, SizeIsReadFromTheFile) {
    QTemporaryDir dir;
    WritePicture(dir.filePath("a.gif.png"), "PNG", 7, 5);
    auto graphics = NewVeyGraphics();
    int32_t height = -1, width = -1;
    ASSERT_TRUE(graphics->GetPictureSize(dir.filePath("a.gif.png"), height, width));
    EXPECT_EQ(height, 5);
    EXPECT_EQ(width, 7);
    // The sizes still hold 5 and 7 from the call above, so the zeros show that a failed call
    // resets them.
    EXPECT_FALSE(graphics->GetPictureSize(dir.filePath("missing.png"), height, width));
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
}

}  // namespace

/*
 * Builds small rich text documents in memory, hands them to a TKibRichViewEdit as stored bytes,
 * and checks what becomes of their pictures. Stored writes a document in the native format and
 * returns a read buffer over it, which LoadContent and ExportHTML then take. Picture files and
 * exported pages land in folder_, where the tests read them back by name and pixel colour. SetUp
 * comes first, since it supplies the application, the folder and the handlers that name new
 * pictures.
 */
#include "JovRVTestSupport.h"

#include "Exception.h"
#include "JovRVNativeFormat.h"
#include "KibRichViewEdit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

using JovRVItems::Kind;

namespace {

class RichViewEditTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetTestApp();
        ASSERT_TRUE(folder_.isValid());
        helper_.SetPictureFolder(folder_.path());
        helper_.OnGetImageExtension = [](const QByteArray&, QString& extension) {
            extension = "png";
        };
        int next = 0;
        // The count lives inside the lambda's own copy of next, so names run guid1, guid2 and so
        // on within a test and start again for the next one.
        helper_.OnGenerateGUID = [next](int32_t, QString& text) mutable {
            text = QStringLiteral("guid%1").arg(++next);
        };
    }

    // A stored document with pictures (bodies inside), a styled run.
    QBuffer& Stored(const QList<QPair<QString, QColor>>& pictures) {
        QTextDocument document;
        QTextCursor c(&document);
        QTextCharFormat arial;
        arial.setFontFamilies({QStringLiteral("Arial")});
        arial.setFontPointSize(10);
        c.insertText("text", arial);
        for (const auto& [tag, colour] : pictures) {
            QImage image(6, 4, QImage::Format_RGB32);
            image.fill(colour);
            QTextCharFormat item = TestItem(Kind::Picture, tag);
            item.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(document, image));
            c.insertText(QString(QChar::ObjectReplacementCharacter), item);
        }
        JovRVNative::TWriteOptions options;
        options.PictureBodies = true;
        bytes_ = JovRVNative::ToBytes(document, options);
        // QBuffer ignores setBuffer while it is open, so a second call of Stored in one test needs
        // the close first. The returned reference reads bytes_, which the next call overwrites.
        buffer_.close();
        buffer_.setBuffer(&bytes_);
        buffer_.open(QIODevice::ReadOnly);
        return buffer_;
    }

    TKibRichViewEdit helper_;
    QTemporaryDir folder_;
    // Declared before buffer_, so the bytes outlive the buffer that points at them.
    QByteArray bytes_;
    QBuffer buffer_;
};

TEST_F(RichViewEditTest, UntaggedPicturesAreRegisteredAndTaggedOrStopTheUpgrade) {
    ASSERT_TRUE(helper_.LoadContent(Stored({{QString(), Qt::red}})));
    EXPECT_THROW(
        {
            try {
                helper_.UpgradeTags();
            } catch (const Exception& error) {
                EXPECT_EQ(error.Message(),
                          "OnVerifyUnknownLinkPicture event handler not assigned!");
                // Rethrown so that EXPECT_THROW still sees the exception after its text has been
                // checked.
                throw;
            }
        },
        Exception);
    QString asked;
    helper_.OnVerifyUnknownLinkPicture = [&asked](const QString& file, bool& handled, int32_t,
                                                  TJovArticlePictureRec& record) {
        asked = file;
        handled = true;
        record.ItemId = 42;
        record.Picture.Source = file;
    };
    // Runs on the content loaded above, without a reload: the refused upgrade must leave the
    // picture untagged and ready for another try.
    helper_.UpgradeTags();
    // guid1 is the generator's first name, so the refused attempt must not have used one up.
    EXPECT_EQ(asked, QDir(folder_.path()).filePath("guid1.png"));
    EXPECT_EQ(QImage(asked).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(ItemTexts(helper_.GetControl()).join('\n').contains("jebtpid=42"));
}

TEST_F(RichViewEditTest, ExportWritesTheFilesFolderWithDistinctPictures) {
    // Both sources end in pic.png but lie in different folders, so the export has to rename one of
    // them.
    const QString tagA = "jebttype=imgLocalLink|jebtversion=1|jebtpid=1|src=/one/pic.png";
    const QString tagB = "jebttype=imgLocalLink|jebtversion=1|jebtpid=2|src=/two/pic.png";
    helper_.SetFontReplacement({"Arial", 10, -1}, {"DejaVu Serif", 12, -1});
    const QString file = folder_.filePath("notes.html");
    ASSERT_TRUE(helper_.ExportHTML(Stored({{tagA, Qt::red}, {tagB, Qt::blue}, {tagA, Qt::red}}),
                                   file, 0x0101, "Notes"));
    EXPECT_TRUE(QFile::exists(folder_.filePath("notes_files/style.css")));
    EXPECT_EQ(QImage(folder_.filePath("notes_files/pic.png")).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QImage(folder_.filePath("notes_files/pic1.png")).pixelColor(0, 0), QColor(Qt::blue));
    // Three pictures go in, but the third repeats tagA and shares its file: pic.png for red,
    // pic1.png for blue.
    EXPECT_EQ(helper_.CollectedPictures().size(), 2);
    const QByteArray html = ReadFile(file);
    EXPECT_TRUE(html.contains("src=\"notes_files/pic.png\""));
    EXPECT_TRUE(html.contains("src=\"notes_files/pic1.png\""));
    const QByteArray css = ReadFile(folder_.filePath("notes_files/style.css"));
    EXPECT_TRUE(css.contains("DejaVu Serif")) << css.toStdString();
    EXPECT_TRUE(css.contains("font-size:12pt"));

    QBuffer damaged;
    damaged.setData("not a document");
    damaged.open(QIODevice::ReadOnly);
    // Content that cannot be read makes the export return false and leave no page behind.
    EXPECT_FALSE(helper_.ExportHTML(damaged, folder_.filePath("none.html"), 0, {}));
    EXPECT_FALSE(QFile::exists(folder_.filePath("none.html")));
}

}  // namespace

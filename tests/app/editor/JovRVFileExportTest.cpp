/*
 * Builds a small document in the editor, exports it in several kinds and reads the results back
 * from disk with Qt, the native reader or outside programs. Article fills the fixture's document;
 * SaveContentToImage then takes the image kinds and ExportToFile the others, picked by number: 1
 * is the document file, 2 and 3 text, 4 RTF, 5 and 6 HTML. The fixture also puts back the system
 * code page, which the text test changes. Line wrapping is tested on its own, without an editor.
 */
#include "EditorViewTest.h"
#include "JovRVTestSupport.h"

#include "CodePage.h"
#include "Exception.h"
#include "JovRVEditor.h"
#include "JovRVFileExport.h"
#include "JovRVNativeFormat.h"
#include "JovRVRender.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextTable>

using JovRVItems::Kind;

namespace {

class FileExportTest : public EditorViewTest {
protected:
    void TearDown() override { SetSystemCodePage(codePage_); }

    void InsertPicture(QTextCursor& cursor, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QTextCharFormat item =
            TestItem(Kind::Picture, QStringLiteral("jebttype=imgLocalAlbum|jebtversion=1|"
                                                   "jebtpid=%1")
                                        .arg(size.width()));
        // The character's format holds just the key, so the image must be stored in the same
        // document that the cursor writes to.
        item.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(Doc(), image));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), item);
    }
    // Text, an 800 and a 300 pixel wide picture, a table.
    void Article() {
        // Block 0 holds the text, block 1 the 800 wide picture and block 2 the 300 wide one. The
        // selection test below finds its picture by block number 1.
        QTextCursor c(&Doc());
        c.insertText("Grüße from the article");
        c.insertBlock();
        InsertPicture(c, {800, 400}, Qt::red);
        c.insertBlock();
        InsertPicture(c, {300, 100}, Qt::blue);
        c.insertBlock();
        QTextTable* table = c.insertTable(2, 2);
        table->cellAt(1, 1).firstCursorPosition().insertText("in a cell");
    }

    // Read while the fixture is constructed, before a test body can change the code page, so
    // TearDown restores the value from before the test.
    const int codePage_ = SystemCodePage();
};

TEST_F(FileExportTest, WidePicturesAreFittedToTheRenderingWidth) {
    Article();
    const auto copy = JovRVRender::PaintableCopy(Doc(), 420);
    QList<QSize> sizes;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (JovRVItems::IsPicture(it.fragment().charFormat())) {
                const QTextCharFormat format = it.fragment().charFormat();
                sizes.append({format.intProperty(JovRVItems::PropWidth),
                              format.intProperty(JovRVItems::PropHeight)});
            }
    // 800 by 400 scaled to 420 wide gives 420 * 400 / 800 = 210 high. The second picture reads as
    // 0 by 0 because intProperty returns 0 for a property that is not set.
    EXPECT_EQ(sizes, QList<QSize>({{420, 210}, {0, 0}}));  // 300 keeps its own size

    // Starts at a value that neither outcome uses, so the 0 below shows that the call wrote it.
    uint8_t result = 9;
    editor_->SaveContentToImage(Path("a.png"), 440, result, false);
    EXPECT_EQ(result, 0);
    const QImage image(Path("a.png"));
    EXPECT_EQ(image.width(), 440);
    EXPECT_GT(image.height(), 210 + 100 + 20);
    EXPECT_EQ(image.pixelColor(220, 100), QColor(Qt::red));  // scaled, not cut
    // The source document is untouched.
    EXPECT_EQ(Doc().toPlainText().count(QChar::ObjectReplacementCharacter), 2);
}

TEST_F(FileExportTest, MetafileOfOneBitmapReadsBackAtTheSize) {
    Article();
    uint8_t result = 9;
    editor_->SaveContentToImage(Path("a.emf"), 440, result, false);
    ASSERT_EQ(result, 0);
    const QByteArray emf = ReadFile(Path("a.emf"));
    ASSERT_GT(emf.size(), 88);
    // The header of an enhanced metafile is at least 88 bytes long and has its signature at byte
    // 40.
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    const QString svg = RunTool("emf2svg-conv", {"-i", Path("a.emf"), "-o", Path("a.svg")});
    const QByteArray converted = ReadFile(Path("a.svg"));
    EXPECT_TRUE(converted.contains("<svg")) << svg.toStdString();
    EXPECT_TRUE(converted.contains("image")) << converted.left(400).toStdString();

    // The same call with true as its last argument must throw, set the result to 2 before it does,
    // and leave no file behind.
    EXPECT_THROW(editor_->SaveContentToImage(Path("b.emf"), 440, result, true), Exception);
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(QFile::exists(Path("b.emf")));
}

TEST_F(FileExportTest, TextKindsWrapAtEightyInTheirEncodings) {
    SetSystemCodePage(1252);
    // Twenty words of five characters, less the last blank, make 99, and the " é" makes 101: too
    // long for one line of 80, short enough for two.
    const QString line = QString("word ").repeated(20).trimmed() + QString::fromUtf8(" é");
    QTextCursor(&Doc()).insertText(line);
    ASSERT_TRUE(editor_->ExportToFile(Path("u.txt"), 2, false, {}));
    ASSERT_TRUE(editor_->ExportToFile(Path("a.txt"), 3, false, {}));
    const QByteArray unicode = ReadFile(Path("u.txt"));
    ASSERT_TRUE(unicode.startsWith("\xFF\xFE"));
    const QString decoded = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(unicode.constData() + 2), (unicode.size() - 2) / 2);
    const QStringList lines = decoded.split("\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LE(lines[0].size(), 80);
    // Joining with one blank restores the input, so the break must replace the blank it falls on,
    // not stand beside it.
    EXPECT_EQ(lines.join(' '), line);
    EXPECT_EQ(DecodeFromCodePage(ReadFile(Path("a.txt")), 1252), decoded);
    EXPECT_TRUE(ReadFile(Path("a.txt")).contains('\xE9'));
    EXPECT_FALSE(editor_->ExportToFile(Path("x.txt"), 7, false, {}));
    EXPECT_FALSE(QFile::exists(Path("x.txt")));
}

TEST_F(FileExportTest, DocumentFileOfTheSelectionCarriesItsPictures) {
    Article();
    QTextCursor selection(&Doc());
    selection.setPosition(Doc().findBlockByNumber(1).position());
    // One character is selected, the placeholder of the 800 wide picture, so the exported part
    // must hold that and no text.
    selection.setPosition(Doc().findBlockByNumber(1).position() + 1, QTextCursor::KeepAnchor);
    editor_->Control()->setTextCursor(selection);
    ASSERT_TRUE(editor_->ExportToFile(Path("part.native"), 1, true, {}));
    QTextDocument read;
    QFile file(Path("part.native"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    ASSERT_TRUE(JovRVNative::Read(
        read, file,
        [](const QTextCharFormat&, const QByteArray& body) { return QImage::fromData(body); },
        error));
    EXPECT_EQ(read.toPlainText(), QString(QChar::ObjectReplacementCharacter));
    QTextCursor at(&read);
    // A cursor's charFormat is that of the character before it, so position 1 gives the format of
    // the picture at position 0.
    at.setPosition(1);
    EXPECT_EQ(JovRVNative::ImageOf(read, at.charFormat()).size(), QSize(800, 400));
}

TEST_F(FileExportTest, RtfReadsBackAndLeavesTheTweetImageBesideWithoutOverwriting) {
    Article();
    ASSERT_TRUE(editor_->ExportToFile(Path("a.rtf"), 4, false, {}));
    EXPECT_TRUE(QFile::exists(Path("TweetImage.emf")));
    const QString text = RunTool("unrtf", {"--text", Path("a.rtf")});
    EXPECT_TRUE(text.contains("from the article")) << text.toStdString();
    EXPECT_TRUE(text.contains("in a cell")) << text.toStdString();
    // Both exports go to the same folder, so the second must number its metafile instead of
    // replacing the first.
    ASSERT_TRUE(editor_->ExportToFile(Path("b.rtf"), 4, false, {}));
    EXPECT_TRUE(QFile::exists(Path("TweetImage1.emf")));
}

TEST_F(FileExportTest, HtmlKindsPutPicturesAndTheStyleSheetInTheFilesFolder) {
    Article();
    ASSERT_TRUE(editor_->ExportToFile(Path("notes.html"), 6, false, "Notes & more"));
    EXPECT_TRUE(QFile::exists(Path("notes_files/style.css")));
    const QByteArray html = ReadFile(Path("notes.html"));
    EXPECT_TRUE(html.contains("href=\"notes_files/style.css\""));
    EXPECT_TRUE(html.contains("<title>Notes &amp; more</title>"));
    EXPECT_TRUE(html.contains("src=\"notes_files/img1.png\""));
    EXPECT_EQ(QImage(Path("notes_files/img1.png")).size(), QSize(800, 400));

    // Kind 5 writes no style sheet but still numbers its pictures in document order, so the 300
    // wide one is img2.
    ASSERT_TRUE(editor_->ExportToFile(Path("plain.html"), 5, false, {}));
    EXPECT_FALSE(QFile::exists(Path("plain_files/style.css")));
    EXPECT_TRUE(QFile::exists(Path("plain_files/img2.png")));
}

TEST(FileExportText, WrapLinesBreaksAtBlanksOrHard) {
    // "aaa bbb" is exactly 7 long and still fits, and the blank at the break is dropped. A word
    // without blanks is cut at the width, and breaks already in the text stay.
    EXPECT_EQ(JovRVFileExport::WrapLines("aaa bbb ccc", 7), "aaa bbb\nccc");
    EXPECT_EQ(JovRVFileExport::WrapLines("abcdefghij", 4), "abcd\nefgh\nij");
    EXPECT_EQ(JovRVFileExport::WrapLines("short\nlines", 80), "short\nlines");
}

}  // namespace

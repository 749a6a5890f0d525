/*
 * Brings files from outside into the editor's document and checks what arrives: HTML pages with
 * their pictures, text in several encodings, RTF and the native format. The tests write their
 * input into the fixture's folder, import it, and then look at the plain text, the picture items
 * and the messages returned. The import kinds used are 1 for native, 2 for text, 3 for RTF and 4
 * for HTML, and the flag after the kind tells whether the old content is replaced or the file goes
 * in at the caret. Text decoding also depends on the system code page, which some tests set and
 * the fixture restores.
 */
#include "EditorViewTest.h"
#include "JovRVTestSupport.h"

#include "CodePage.h"
#include "JovRVEditor.h"
#include "JovRVImport.h"
#include "JovRVNativeFormat.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextTable>

using JovRVItems::Kind;

namespace {

// An ASSERT needs a function returning void and leaves just this helper, not the test that called
// it. Opening for writing empties an existing file, so loops can reuse one name, and the file is
// closed on return, before the import reads it.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct TPictureItem {
    QString Tag;
    QSize Image;
    bool InTable = false;
};

// Walks the blocks in document order, including those inside table cells, so the entries follow
// the order of the page. A fragment is a run of one format: two equal pictures side by side would
// give a single entry, so keep some text between them in test input.
QList<TPictureItem> PictureItems(QTextDocument& document) {
    QList<TPictureItem> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!JovRVItems::IsPicture(format))
                continue;
            // The character format does not say where its text stands; a cursor placed at the
            // fragment does, and its current table is null outside tables.
            QTextCursor at(&document);
            at.setPosition(it.fragment().position());
            items.append({format.stringProperty(JovRVItems::PropItemText),
                          JovRVNative::ImageOf(document, format).size(),
                          at.currentTable() != nullptr});
        }
    return items;
}

// Key and source are the parts that vary, so a tag built from a record shows which one was taken.
TJovArticlePictureRec Record(int key, const QString& source) {
    TJovArticlePictureRec record;
    record.ItemId = key;
    record.ItemFlag = 1;
    record.Picture.PictureKind = 0;
    record.Picture.Source = source;
    return record;
}

class ImportTest : public EditorViewTest {
protected:
    // The code page is shared by the whole process. The value is read when the fixture is built,
    // before a test can change it, and is put back here even when an ASSERT has ended the test
    // early.
    void TearDown() override { SetSystemCodePage(codePage_); }

    const int codePage_ = SystemCodePage();
};

TEST_F(ImportTest, HtmlPicturesTakeTheirRecordsOrKeepTheirAddresses) {
    // The picture files all differ in size, so the size of an imported image tells which file it
    // was read from.
    WritePicture(folder_.path(), "one.png", Qt::red, 8, 6);
    WritePicture(folder_.path(), "two.png", Qt::blue, 4, 3);
    const QString html = QStringLiteral(
        "<p>a <img src=\"one.png\"> b <a href=\"http://x.example/\"><img src=\"two.png\"></a></p>"
        "<table><tr><td><img src=\"two.png\"></td></tr></table>"
        "<p><img src=\"http://web.example/w.png\"> <img src=\"gone.png\"> "
        "<a href=\"mailto://me@x.example\">mail</a></p>");
    WriteBytes(Path("page.html"), html.toUtf8());
    const QString web = WritePicture(folder_.path(), "web-local.png", Qt::green, 5, 5);
    // Answers for the web address alone, by naming a local file. The picture keeps its web address
    // in the tag but takes its 5 by 5 pixels from that file; for the other sources found is set to
    // false.
    editor_->SetOnGetPictureBySource(
        [&web](const QString& source, int32_t, TJovArticlePictureRec& picture, bool& found) {
            found = source == "http://web.example/w.png";
            picture.Picture.LocalFile = web;
        });
    // The second record is the one that matches two.png.
    const TJovArticlePictureArray pictures = {Record(11, "elsewhere.png"), Record(12, "two.png"),
                                              Record(13, "two.png")};
    editor_->LoadFromHTMLWithPictures(Path("page.html"), pictures);

    const QList<TPictureItem> items = PictureItems(Doc());
    ASSERT_EQ(items.size(), 5);
    const QString second = TJovEditorTagUtilsClass().BuildPictureTag(pictures[1]);
    struct Expect {
        QString tagPart;
        QSize size;
        bool inTable;
    };
    const Expect expected[] = {
        {"src=one.png", {8, 6}, false},
        {second, {4, 3}, false},
        {second, {4, 3}, true},
        {"src=http://web.example/w.png", {5, 5}, false},
        {"src=gone.png", {16, 16}, false},  // the placeholder, address kept
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(items[i].Tag.contains(expected[i].tagPart)) << items[i].Tag.toStdString();
        EXPECT_EQ(items[i].Image, expected[i].size);
        EXPECT_EQ(items[i].InTable, expected[i].inTable);
    }
    const QStringList texts = ItemTexts(Doc());
    EXPECT_EQ(texts.filter("jebttype=linkEmail").size(), 1);
    EXPECT_EQ(texts.filter("href=http://x.example/").size(), 1);  // the hot-spot picture
}

TEST_F(ImportTest, EmbeddedHtmlPicturesBecomeItemsAtTheCaret) {
    const QString file = WritePicture(folder_.path(), "e.png", Qt::red, 3, 2);
    QTextCursor(&Doc()).insertText("ab");
    QTextCursor caret(&Doc());
    // Position 1 lies between the two letters. The result has one replacement character there and
    // no line break, so the picture joins the paragraph instead of starting a new one.
    caret.setPosition(1);
    editor_->Control()->setTextCursor(caret);
    editor_->InsertEmbeddedHTML(QStringLiteral("<img src=\"%1\">").arg(file), false);
    const QList<TPictureItem> items = PictureItems(Doc());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].Image, QSize(3, 2));
    EXPECT_EQ(Doc().toPlainText(), QStringLiteral("a\uFFFCb"));
}

TEST_F(ImportTest, HtmlPartsAreJoinedByOneIntroMarker) {
    WriteBytes(Path("intro.html"), "<p>first part</p>");
    // This part starts with a UTF-8 byte order mark and the first one does not, so both forms are
    // read in one load.
    WriteBytes(Path("more.html"), "\xEF\xBB\xBF<p>second part</p>");
    editor_->LoadFromHTMLParts(Path("intro.html"), Path("more.html"), {});
    EXPECT_TRUE(editor_->HasIntroMarker());
    const QString text = Doc().toPlainText();
    const int marker = text.indexOf(QChar::ObjectReplacementCharacter);
    EXPECT_GT(marker, text.indexOf("first part"));
    EXPECT_LT(marker, text.indexOf("second part"));
    // Neither part contains a picture, so the marker is the one replacement character the text may
    // hold.
    EXPECT_EQ(text.count(QChar::ObjectReplacementCharacter), 1);
}

TEST_F(ImportTest, TextFilesAreDecodedByMarkLookOrCodePage) {
    SetSystemCodePage(1252);
    const QString word = QStringLiteral("caf\u00E9 \u00FC");
    // The same word in both byte orders: U+00E9 becomes E9 00 in little-endian and 00 E9 in
    // big-endian form.
    QByteArray utf16le;
    for (const QChar c : word) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    QByteArray utf16be;
    for (const QChar c : word) {
        utf16be.append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() & 0xFF));
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the last case the byte E9 is followed by a space, which is not valid UTF-8, so the text
    // has to be read with code page 1252, where E9 is the accented e.
    const Case cases[] = {
        {"UTF-16LE mark", QByteArray("\xFF\xFE", 2) + utf16le},
        {"UTF-16BE mark", QByteArray("\xFE\xFF", 2) + utf16be},
        {"UTF-16LE unmarked", utf16le},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF") + word.toUtf8()},
        {"code page", QByteArray("caf\xE9 \xFC")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteBytes(Path("t.txt"), test.bytes);
        // The last argument replaces the document, so text from the case before does not add up.
        ASSERT_TRUE(editor_->ImportFile(Path("t.txt"), 2, true));
        EXPECT_EQ(Doc().toPlainText(), word);
    }
}

// A GBK machine reading a UTF-8 file without mark, a GBK file, and a file
// that is neither: the last one imports with its bad bytes replaced and
// says so.
TEST_F(ImportTest, UnmarkedTextIsUtf8ThenCodePageElseReplacedAndSaid) {
    SetSystemCodePage(936);
    const QString mixed = QStringLiteral("\u00E4\u00F6\u00FC \u4E2D\u6587");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        bool said;
    };
    // The GBK bytes fail as UTF-8 because D6 opens a two-byte sequence and D0 cannot continue it.
    // In "neither", D6 D0 is still read as one character, while FF begins no GBK character and
    // turns into U+FFFD.
    const Case cases[] = {
        {"utf-8", mixed.toUtf8(), mixed, false},
        {"gbk", "\xD6\xD0\xCE\xC4", QStringLiteral("\u4E2D\u6587"), false},
        {"neither", "\xD6\xD0\xFF", QStringLiteral("\u4E2D\uFFFD"), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteBytes(Path("t.txt"), test.bytes);
        QStringList notes;
        ASSERT_TRUE(JovRVImport::ImportFile(*editor_, Path("t.txt"), 2, true, &notes));
        EXPECT_EQ(Doc().toPlainText(), test.text);
        // The whole list is compared, so a note on a file that was read without loss fails as
        // well.
        EXPECT_EQ(notes, test.said ? QStringList{JovRVImport::ReplacedBytesNote(Path("t.txt"))}
                                   : QStringList{});
    }
    // An HTML file's declared set wins over the look of its bytes.
    WriteBytes(Path("p.html"),
               "<html><head><meta charset=\"gbk\"></head><body><p>\xD6\xD0</p></body></html>");
    ASSERT_TRUE(editor_->ImportFile(Path("p.html"), 4, true));
    EXPECT_EQ(Doc().toPlainText(), QStringLiteral("\u4E2D"));
}

// The file's paragraphs go in as paragraphs wherever the caret stands; a
// one-line file goes in as words.
TEST_F(ImportTest, ImportedParagraphsAreNotJoinedToTheTextAround) {
    // The line end after "two" closes that paragraph and must not add an empty one.
    WriteBytes(Path("two.txt"), "one\r\ntwo\r\n");
    WriteBytes(Path("two.html"), "<p>one</p><p>two</p>");
    WriteBytes(Path("two.rtf"), "{\\rtf1 one\\par two}");
    WriteBytes(Path("word.txt"), "word");
    struct Case {
        const char* file;
        uint8_t kind;
        int caret;
        QString expected;
    };
    // Caret 5 stands right after "Plain", so the paragraph is split there and the rest keeps its
    // leading space. Caret 11 is the end of the text, where no empty paragraph may follow "two".
    const Case cases[] = {
        {"two.txt", 2, 0, "one\ntwo\nPlain start"},   {"two.txt", 2, 5, "Plain\none\ntwo\n start"},
        {"two.txt", 2, 11, "Plain start\none\ntwo"},  {"two.html", 4, 0, "one\ntwo\nPlain start"},
        {"two.rtf", 3, 5, "Plain\none\ntwo\n start"}, {"word.txt", 2, 5, "Plainword start"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.file) + " at " + std::to_string(test.caret));
        // Clearing also drops the undo history, so each case starts afresh. A single Undo then has
        // to take back the whole import, paragraph breaks included, and leave the starting text.
        Doc().clear();
        QTextCursor(&Doc()).insertText("Plain start");
        QTextCursor caret(&Doc());
        caret.setPosition(test.caret);
        editor_->Control()->setTextCursor(caret);
        ASSERT_TRUE(editor_->ImportFile(Path(test.file), test.kind, false));
        EXPECT_EQ(Doc().toPlainText().replace(QChar::ParagraphSeparator, '\n'), test.expected);
        editor_->Undo();
        EXPECT_EQ(Doc().toPlainText(), "Plain start");
    }
}

TEST_F(ImportTest, UnknownKindsAndMissingFilesReadNothing) {
    QTextCursor(&Doc()).insertText("kept");
    WriteBytes(Path("t.txt"), "text");
    // Kinds 0 and 5 lie just outside the range 1 to 4. With the flag false, a failed import must
    // leave the document as it was.
    EXPECT_FALSE(editor_->ImportFile(Path("t.txt"), 0, false));
    EXPECT_FALSE(editor_->ImportFile(Path("t.txt"), 5, false));
    EXPECT_FALSE(editor_->ImportFile(Path("none.txt"), 2, false));
    EXPECT_FALSE(editor_->ImportFile(Path("t.txt"), 1, false));  // not a document file
    EXPECT_EQ(Doc().toPlainText(), "kept");
    // With the flag true, the old content goes even though nothing can be read, so a false result
    // does not mean that the document is unchanged.
    EXPECT_FALSE(editor_->ImportFile(Path("t.txt"), 5, true));
    EXPECT_EQ(Doc().toPlainText(), QString());
}

TEST_F(ImportTest, NativeFileIsInsertedAtTheCaretAsOneStep) {
    QTextDocument source;
    QTextCursor(&source).insertText("inserted");
    QFile file(Path("d.native"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    JovRVNative::Write(source, file);
    // Closing writes out what is still buffered; the import opens the file by its name and would
    // otherwise risk reading too little.
    file.close();
    QTextCursor(&Doc()).insertText("ab");
    QTextCursor caret(&Doc());
    caret.setPosition(1);
    editor_->Control()->setTextCursor(caret);
    ASSERT_TRUE(editor_->ImportFile(Path("d.native"), 1, false));
    // The source has a single paragraph, so its text joins the line at the caret without a break.
    EXPECT_EQ(Doc().toPlainText(), "ainsertedb");
    editor_->Undo();
    EXPECT_EQ(Doc().toPlainText(), "ab");
}

// A damaged RTF file imports what it can; what it left out comes back to the
// caller and is shown once over the window that imported, not over an
// editor that no one sees.
TEST_F(ImportTest, WhatAnRtfImportLeftOutIsReturnedAndShownOnce) {
    WriteBytes(Path("d.rtf"), "{\\rtf1 kept {\\b bold");
    // Searches again on each call, since an import may have added a box in the meantime.
    const auto boxes = [this] {
        return container_->findChildren<QMessageBox*>(QStringLiteral("ImportLeftOut"));
    };
    QStringList leftOut;
    ASSERT_TRUE(JovRVImport::ImportFile(*editor_, Path("d.rtf"), 3, true, &leftOut));
    // Two groups are still open at the end of the file, the outer one and the bold one, yet the
    // message comes once.
    EXPECT_EQ(leftOut, QStringList{QStringLiteral("The file ends inside a group.")});
    // The window is not shown until after this check, so the message goes to the caller alone and
    // no box is made.
    EXPECT_TRUE(boxes().isEmpty());

    container_->show();
    ASSERT_TRUE(JovRVImport::ImportFile(*editor_, Path("d.rtf"), 3, true, &leftOut));
    EXPECT_TRUE(Doc().toPlainText().contains(QStringLiteral("kept bold")));
    ASSERT_EQ(boxes().size(), 1);
    QMessageBox* box = boxes().front();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("\"d.rtf\" was imported in part")));
    EXPECT_TRUE(box->text().contains(leftOut.front()));
    if (const QByteArray dir = qgetenv("TARNWICK_SCREENSHOT_DIR"); !dir.isEmpty())
        box->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/rtf-left-out.png"));
    // Closes the box, so that one still visible at the end must come from the import below.
    box->accept();

    WriteBytes(Path("whole.rtf"), "{\\rtf1 whole}");
    // The list still holds the message of the damaged file, so the import has to empty it and not
    // merely add nothing.
    ASSERT_TRUE(JovRVImport::ImportFile(*editor_, Path("whole.rtf"), 3, true, &leftOut));
    EXPECT_TRUE(leftOut.isEmpty());
    QCoreApplication::processEvents();
    // The accepted box may still exist as a hidden child of the window, so visibility is checked
    // and not the number of boxes.
    for (QMessageBox* open : boxes())
        EXPECT_FALSE(open->isVisible());
}

}  // namespace

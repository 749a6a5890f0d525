/*
 * Checks the editor's native document format by saving, loading and damaging documents built
 * around one fixture. BuildFixture makes a document in code, Load passes bytes to
 * JovRVNative::Read through an in-memory buffer, and the tests compare the outcome with golden
 * files in GoldenDir whose names end in -v1 or -v2. The v2 files must survive a load and save byte
 * for byte, while the v1 files are compared through their HTML. The tag constants are shared by
 * the fixture and the later checks, so changing one also changes the bytes expected on disk. The
 * last tests send the same golden file through TJovRVEditor and its picture callbacks.
 */
#include "JovRVTestSupport.h"
#include "TestPaths.h"

#include "JovContentMarkers.h"
#include "JovRVEditor.h"
#include "JovRVNativeFormat.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

using JovRVItems::Kind;

namespace {

const QString GoldenDir = TestDataDir() + QStringLiteral("/editor/native");

// The href holds a pipe, which is also the separator between tag fields, and the title holds
// double quotes. Both values therefore need quoting inside the tag, and
// LoadedFixtureKeepsItemTextsTagsAndStructure checks how each one comes out.
const QString LinkTag = [] {
    TJovHyperlinkInfoRec link;
    link.LinkMarker = 0;
    link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://a.example/?q=1|2")},
                           {QStringLiteral("title"), QStringLiteral("say \"hi\"")}};
    return TJovEditorTagUtilsClass().BuildHyperlinkTag(link);
}();
const QString HotPictureTag = QStringLiteral(
    "jebttype=imgLocalAlbum|jebtversion=1|jebtpid=3|jebtdbpid=0|src=/pictures/one.png");
const QString HotPictureLink = QStringLiteral("jebttype=linkOrigin|href=[JEBLTO]/pictures/one.png");
const QString EmoticonTag =
    QStringLiteral("jebttype=emoEmbed|jebtversion=1|jebtpid=12|name=smile|shortcut=:)|emolink=");
// The two numbers agree with the height of 120 and the width of 160 that BuildFixture sets on the
// video item, in that order.
const QString VideoTag =
    TJovEditorTagUtilsClass().BuildVideoTag(QStringLiteral("http://v.example/a.swf"), 120, 160);

// An item takes exactly one character position, and everything that identifies it sits in the
// character format. Tests that step from item to item by adding to a cursor position rely on this.
void InsertItem(QTextCursor& cursor, QTextCharFormat format) {
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

// One of every item and format the editor stores.
void BuildFixture(QTextDocument& document) {
    // The order of insertion is part of the contract: the v2 golden bytes, the expected list of
    // item texts and the marker position in the structure test all depend on it. After a change
    // here the golden file has to be written again.
    QTextCursor c(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat styled;
    styled.setFontItalic(true);
    styled.setFontFamilies({QStringLiteral("Serif")});
    styled.setFontPointSize(14);
    styled.setForeground(QColor(0x12, 0x34, 0x56));
    styled.setBackground(QColor(0xFF, 0xFF, 0x00));
    c.insertText(QStringLiteral("Plain "));
    c.insertText(QStringLiteral("bold"), bold);
    c.insertText(QStringLiteral(" styled"), styled);

    // A link is ordinary text with a tag on its format, not an object character. It has no item
    // tag of its own, so its entry in the expected item texts starts with an empty part before the
    // slash.
    QTextCharFormat link;
    link.setProperty(JovRVItems::PropLinkTag, LinkTag);
    link.setProperty(JovRVItems::PropLinkTitle, QStringLiteral("say \"hi\""));
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("http://a.example/?q=1|2"));
    link.setForeground(QColor(0, 0, 0xFF));
    link.setFontUnderline(true);
    c.insertText(QStringLiteral(" link"), link);

    QTextCharFormat hot = TestItem(Kind::HotPicture, HotPictureTag);
    // This picture carries two tags, its own and that of the link it leads to, so both must come
    // back separately after a load.
    hot.setProperty(JovRVItems::PropLinkTag, HotPictureLink);
    hot.setProperty(JovRVItems::PropWidth, 40);
    hot.setProperty(JovRVItems::PropHeight, 30);
    InsertItem(c, hot);
    InsertItem(c, TestItem(Kind::Picture, EmoticonTag));
    QTextCharFormat video = TestItem(Kind::Video, VideoTag);
    video.setProperty(JovRVItems::PropWidth, 160);
    video.setProperty(JovRVItems::PropHeight, 120);
    InsertItem(c, video);
    QTextCharFormat intro = TestItem(Kind::IntroMarker, QString::fromLatin1(JovRVItems::IntroName));
    // An explicit zero is stored here instead of leaving the property out; the structure test
    // reads it back to see that the marker stays hidden.
    intro.setProperty(JovRVItems::PropImageList, 0);
    InsertItem(c, intro);
    InsertItem(c, TestItem(Kind::Bookmark, QStringLiteral("top")));

    QTextBlockFormat indented;
    indented.setLeftMargin(48);
    // Both formats are passed because insertBlock without arguments would carry on the formats of
    // the block before.
    c.insertBlock(indented, QTextCharFormat());
    c.insertText(QStringLiteral("Indented"));

    QTextBlockFormat quote;
    quote.setTopMargin(20);
    quote.setBottomMargin(20);
    quote.setLeftMargin(20);
    quote.setRightMargin(20);
    quote.setProperty(JovRVItems::PropParaStyleName, QStringLiteral("Jeb_BlockQuote"));
    c.insertBlock(quote, QTextCharFormat());
    c.insertText(QStringLiteral("Quoted"));

    const QTextListFormat::Style styles[] = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                             QTextListFormat::ListSquare};
    // Each pass opens a fresh block and creates a new list for it, giving three lists of one entry
    // with indents 1, 2 and 3 instead of one list with three entries.
    for (int level = 0; level < 3; ++level) {
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextListFormat list;
        list.setStyle(styles[level]);
        list.setIndent(level + 1);
        c.createList(list);
        c.insertText(QStringLiteral("Level %1").arg(level));
    }
    QTextBlockFormat pageBreak;
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(pageBreak, QTextCharFormat());
    c.insertText(QStringLiteral("After the break"));
    QTextBlockFormat line;
    line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    c.insertBlock(line, QTextCharFormat());

    // A plain block follows the ruler so that the ruler property does not reach the text around
    // the table.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTableFormat tableFormat;
    tableFormat.setBorder(1);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = c.insertTable(3, 3, tableFormat);
    // Row 0 joins columns 0 and 1, so cell (0, 0) spans two columns and the first row has two
    // cells left.
    table->mergeCells(0, 0, 1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("merged"));
    table->cellAt(2, 2).firstCursorPosition().insertText(QStringLiteral("corner"));
    // The second table goes inside cell (1, 1), which makes it a child frame of the outer table
    // and not of the document's root frame.
    QTextCursor inner = table->cellAt(1, 1).firstCursorPosition();
    QTextTable* nested = inner.insertTable(2, 2, tableFormat);
    nested->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("nested"));
    // insertTable leaves the cursor in the first cell. Without this move the closing text would
    // land inside the table instead of after it.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("The end"));
}

// Returns what Read returns, and the reason for a refusal arrives in error. QBuffer wants a
// non-const array, hence the local copy, which lives until Read is done. Without a resolver
// argument an empty one is passed on.
bool Load(QTextDocument& document, const QByteArray& bytes, QString& error,
          const JovRVNative::TPictureResolver& resolver = {}) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return JovRVNative::Read(document, buffer, resolver, error);
}

class NativeFormatTest : public testing::Test {
protected:
    // Runs ahead of each test body, because the documents and the editor need a running Qt
    // application for fonts and widgets.
    void SetUp() override { EnsureWidgetTestApp(); }
};

TEST_F(NativeFormatTest, FixtureSavesToTheCommittedBytes) {
    QTextDocument document;
    BuildFixture(document);
    const QByteArray bytes = JovRVNative::ToBytes(document);
    const QString golden = GoldenDir + QStringLiteral("/fixture-v2.native");
    // With the variable set, the new bytes are written first and then compared with themselves.
    // The inner scope matters: leaving it destroys the QFile, which flushes and closes it before
    // ReadFile opens the same path.
    if (qEnvironmentVariableIsSet("TARNWICK_WRITE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    EXPECT_EQ(bytes, ReadFile(golden));
}

TEST_F(NativeFormatTest, CurrentGoldenFilesLoadAndSaveAgainUnchanged) {
    const QStringList files =
        QDir(GoldenDir).entryList({QStringLiteral("*-v2.native")}, QDir::Files);
    // Without this check a wrong directory would give an empty list, and the loop would pass
    // having tested nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = ReadFile(GoldenDir + QLatin1Char('/') + name);
        QTextDocument document;
        QString error;
        ASSERT_TRUE(Load(document, bytes, error)) << error.toStdString();
        EXPECT_EQ(JovRVNative::ToBytes(document), bytes);
    }
}

// Documents written by the first form (Qt's own format serialisation): each
// reads to the HTML that the first reader made of it, and keeps it through a
// save in the current form.
TEST_F(NativeFormatTest, FirstFormDocumentsReadAsTheyDid) {
    const QStringList files =
        QDir(GoldenDir).entryList({QStringLiteral("*-v1.native")}, QDir::Files);
    // Guards against a missing or partly filled data directory, which would otherwise just shorten
    // the loop.
    ASSERT_GE(files.size(), 4);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument document;
        QString error;
        ASSERT_TRUE(Load(document, ReadFile(GoldenDir + QLatin1Char('/') + name), error))
            << error.toStdString();
        // The expected HTML lies beside the document under the same base name, so
        // fixture-v1.native is compared with fixture-v1.html.
        const QString html = QString::fromUtf8(
            ReadFile(GoldenDir + QLatin1Char('/') + QString(name).replace(".native", ".html")));
        ASSERT_FALSE(html.isEmpty());
        EXPECT_EQ(document.toHtml().toStdString(), html.toStdString());
        QTextDocument again;
        // ToBytes writes the current form, so this second load shows that converting an old
        // document loses nothing that shows in its HTML.
        ASSERT_TRUE(Load(again, JovRVNative::ToBytes(document), error)) << error.toStdString();
        EXPECT_EQ(again.toHtml().toStdString(), html.toStdString());
    }
}

TEST_F(NativeFormatTest, LoadedFixtureKeepsItemTextsTagsAndStructure) {
    for (const char* form : {"/fixture-v1.native", "/fixture-v2.native"}) {
        SCOPED_TRACE(form);
        QTextDocument document;
        QString error;
        ASSERT_TRUE(Load(document, ReadFile(GoldenDir + QString::fromLatin1(form)), error));
        // Each entry is the item's own tag, a slash, then its link tag, in document order. Either
        // part may be empty.
        const QStringList expected{
            QStringLiteral(" / ") + LinkTag,
            HotPictureTag + QStringLiteral(" / ") + HotPictureLink,
            EmoticonTag + QStringLiteral(" / "),
            VideoTag + QStringLiteral(" / "),
            QStringLiteral("Tesmar_Intro_Tag / "),
            QStringLiteral("top / "),
        };
        EXPECT_EQ(ItemTexts(document), expected);
        // The first block starts at position 0, so an index in its text is also a document
        // position. The text before the items is 6 + 4 + 7 + 5 = 22 characters long, so the
        // hot-spot picture is at 22 and the intro marker at 25. charFormat describes the character
        // before the cursor, hence 22 + 4 = 26.
        QTextCursor marker(&document);
        marker.setPosition(static_cast<int>(document.firstBlock().text().indexOf(
                               QChar::ObjectReplacementCharacter)) +
                           4);
        EXPECT_EQ(JovRVItems::KindOf(marker.charFormat()), Kind::IntroMarker);
        EXPECT_EQ(marker.charFormat().intProperty(JovRVItems::PropImageList), 0);  // stays hidden
        EXPECT_TRUE(LinkTag.contains(QStringLiteral("\"href=http://a.example/?q=1|2\"")));
        EXPECT_EQ(TagValue(LinkTag, QStringLiteral("title")), QStringLiteral("say \"hi\""));

        const QTextFrame* root = document.rootFrame();
        // The root frame has one child although the fixture holds two tables, since the nested one
        // belongs to the outer table.
        ASSERT_EQ(root->childFrames().size(), 1);
        auto* table = qobject_cast<QTextTable*>(root->childFrames().first());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
        // A cell still begins with a block of its own ahead of the nested table, so its first
        // position belongs to the outer table.
        EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().currentTable(), table);
        ASSERT_EQ(table->childFrames().size(), 1);
        auto* nested = qobject_cast<QTextTable*>(table->childFrames().first());
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->cellAt(1, 0).firstCursorPosition().block().text(),
                  QStringLiteral("nested"));

        // The walk covers all blocks, table cells included, and skips those without a list. The
        // result gives both the number of list entries and their nesting.
        QList<int> levels;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (block.textList())
                levels.append(block.textList()->format().indent());
        EXPECT_EQ(levels, (QList<int>{1, 2, 3}));
    }
}

TEST_F(NativeFormatTest, RefusesUnknownVersionsAndForeignStreamsWithoutTouchingTheDocument) {
    const QByteArray golden = ReadFile(GoldenDir + QStringLiteral("/fixture-v2.native"));
    QByteArray newer = golden;
    // The magic bytes at 0 to 3 stay intact, so this stream can be refused for its version and not
    // as foreign data.
    newer[5] = 3;  // the version follows the four magic bytes
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"newer version", newer},
                 {"foreign", QByteArray("<html>not ours</html>")},
                 {"too short", golden.left(3)}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        QTextDocument document;
        // Text present before the load shows whether a refused read has already cleared or changed
        // the document.
        document.setPlainText(QStringLiteral("kept"));
        QString error;
        EXPECT_FALSE(Load(document, item.bytes, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
    }
}

// Cut anywhere after its header, either form is refused with one message
// and the document keeps what it had.
TEST_F(NativeFormatTest, EveryCutStreamIsRefusedAndLeavesTheDocumentAlone) {
    for (const char* form : {"/fixture-v1.native", "/fixture-v2.native"}) {
        SCOPED_TRACE(form);
        const QByteArray golden = ReadFile(GoldenDir + QString::fromLatin1(form));
        ASSERT_FALSE(golden.isEmpty());
        // Tries each length from 7 up to one byte short of the whole file. The assertions inside
        // are fatal, so a failure stops at the first bad length and prints it instead of flooding
        // the log.
        for (qsizetype length = 7; length < golden.size(); ++length) {
            QTextDocument document;
            document.setPlainText(QStringLiteral("kept"));
            QString error;
            ASSERT_FALSE(Load(document, golden.left(length), error)) << length;
            ASSERT_EQ(error, QStringLiteral("The rich-text document is damaged.")) << length;
            ASSERT_EQ(document.toPlainText(), QStringLiteral("kept")) << length;
        }
    }
}

TEST_F(NativeFormatTest, PictureBodiesTravelOnlyOnRequest) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat picture = TestItem(Kind::Picture, HotPictureTag);
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // StoreImage hands back a key, and the format refers to the image by that key. ImageOf later
    // needs both the document and the format to find the picture.
    picture.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(document, image));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), picture);

    const QByteArray byReference = JovRVNative::ToBytes(document);
    JovRVNative::TWriteOptions options;
    options.PictureBodies = true;
    const QByteArray withBody = JovRVNative::ToBytes(document, options);
    // The margin of 20 bytes makes sure that real picture data was added, not merely a flag or a
    // length field.
    EXPECT_GT(withBody.size(), byReference.size() + 20);

    QTextDocument loaded;
    QString error;
    QByteArray seen;
    // The resolver decides which image the loaded item gets. It decodes the body it is handed and
    // keeps a copy, so the test can tell that the body reached it.
    ASSERT_TRUE(
        Load(loaded, withBody, error, [&seen](const QTextCharFormat&, const QByteArray& body) {
            seen = body;
            return QImage::fromData(body);
        }));
    EXPECT_FALSE(seen.isEmpty());
    QTextCursor at(&loaded);
    at.setPosition(1);
    EXPECT_EQ(JovRVNative::ImageOf(loaded, at.charFormat()).size(), QSize(5, 4));
    // Saved with the default options, the loaded document gives the same bytes as the source did,
    // so having travelled with a body leaves no trace.
    EXPECT_EQ(JovRVNative::ToBytes(loaded), byReference);
}

// The editor: a picture that cannot be read shows the host's placeholder and
// keeps its tag, and the rest of the article loads.
TEST_F(NativeFormatTest, EditorLoadsUnreadablePicturesAsPlaceholders) {
    QTemporaryDir folder;
    const QString placeholder =
        WritePicture(folder.path(), QStringLiteral("placeholder.png"), Qt::gray, 11, 9);
    // The file exists and can be opened, but its content does not decode as an image. That
    // exercises a failed decode and not a missing file.
    QFile broken(folder.path() + QStringLiteral("/broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture here");
    broken.close();

    auto editor = MakeInterfaced<TJovRVEditor>();
    editor->Initialize({});
    // Answers any id with found set to true, so the editor goes on to open the broken file.
    editor->SetOnGetPictureById([&](int32_t, bool& found, TJovArticlePictureRec& picture) {
        found = true;
        picture.Picture.LocalFile = broken.fileName();
    });
    int placeholderCalls = 0;
    editor->SetOnGetPlaceholderPicture([&](int32_t kind, QString& file) {
        ++placeholderCalls;
        EXPECT_EQ(kind, 2);
        file = placeholder;
    });
    QByteArray bytes = ReadFile(GoldenDir + QStringLiteral("/fixture-v2.native"));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    ASSERT_NO_THROW(editor->LoadFromStream(&stream, true));

    // The hot-spot picture (a broken file) and the emoticon (no handler).
    EXPECT_EQ(placeholderCalls, 2);
    QTextCursor marker;
    // The placeholder measures 11 by 9 while the item's stored display size is 40 by 30, so this
    // size can only come from the placeholder's own image.
    ASSERT_TRUE(editor->FindNamedItem(HotPictureTag, marker));
    EXPECT_EQ(JovRVNative::ImageOf(*editor->Document(), marker.charFormat()).size(), QSize(11, 9));
    QString text;
    editor->GetPlainText(text);
    EXPECT_TRUE(text.contains(QStringLiteral("The end")));

    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    editor->SaveContentToStream(&saved);
    // Saving gives back the input exactly, which shows that the placeholders stay out of the
    // stored document.
    EXPECT_EQ(saved.data(), bytes);

    // Runs only when a directory is named in the environment. The editor is released at the end,
    // while the window given to ShowEditView still exists.
    if (const QByteArray dir = qgetenv("TARNWICK_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QWidget window;
        window.resize(640, 480);
        (void)editor->ShowEditView(&window);
        editor->SetShowBookmarks(true);
        window.show();
        window.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/fixture.png"));
        editor = nullptr;
    }
}

TEST_F(NativeFormatTest, EditorRefusesAStreamOfAnUnknownVersion) {
    QByteArray bytes = ReadFile(GoldenDir + QStringLiteral("/fixture-v2.native"));
    bytes[5] = 9;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    auto editor = MakeInterfaced<TJovRVEditor>();
    editor->Initialize({});
    // Read reports a refusal by returning false, whereas the editor's loader turns it into an
    // exception, so callers of the two need different handling.
    EXPECT_THROW(editor->LoadFromStream(&stream, true), std::runtime_error);
}

}  // namespace

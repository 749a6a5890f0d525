/*
 * Checks the RTF reader and writer by turning documents into plain text descriptions and comparing
 * those. Dump does the describing: the sample tests match its output against .expected files, and
 * the round-trip test matches the dumps of a document before and after writing. Other tests cover
 * refused and cut input and the callback that converts metafiles. A formatting property that Dump
 * does not print goes unnoticed by these comparisons, so new reader features usually need a new
 * mark there.
 */
#include "JovRVTestSupport.h"
#include "TestPaths.h"

#include "JovRVEditor.h"
#include "JovRVNativeFormat.h"
#include "JovRVRtfReader.h"
#include "JovRVRtfWriter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextTable>

namespace {

const QString RtfDir = TestDataDir() + QStringLiteral("/editor/rtf");

// Makes characters visible that would look like a plain space or a line end in an expected file. A
// tab between a and b, for example, becomes a<tab>b.
QString Visible(QString text) {
    text.replace(QChar::LineSeparator, QLatin1String("<br>"));
    text.replace(QLatin1Char('\t'), QLatin1String("<tab>"));
    text.replace(QChar::Nbsp, QLatin1String("<nbsp>"));
    return text;
}

// One line per paragraph, its format in brackets, then each run with the
// formats it carries.
QString Dump(const QTextDocument& document) {
    // A property is printed only when it is set or differs from the default, which keeps the
    // expected files short. A block with a left margin of 48 and one bold 14 point run reads [left
    // 48] "Hi"{b, 14pt}. Changing this layout makes all .expected files out of date.
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        QStringList para;
        // Row and column count from zero, and for nested tables this is the innermost one around
        // the block.
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            para << QStringLiteral("cell %1,%2 of %3x%4")
                        .arg(cell.row())
                        .arg(cell.column())
                        .arg(table->rows())
                        .arg(table->columns());
        }
        if (b.leftMargin() != 0)
            para << QStringLiteral("left %1").arg(b.leftMargin());
        if (b.rightMargin() != 0)
            para << QStringLiteral("right %1").arg(b.rightMargin());
        if (b.textIndent() != 0)
            para << QStringLiteral("first %1").arg(b.textIndent());
        // The mask drops the vertical flags. Left alignment adds no word, so brackets without one
        // mean left.
        const Qt::Alignment align = b.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            para << "centre";
        else if (align & Qt::AlignRight)
            para << "right";
        else if (align & Qt::AlignJustify)
            para << "justify";
        if (b.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            para << "page break";
        QString line = QLatin1Char('[') + para.join(QLatin1String(", ")) + QLatin1Char(']');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            QStringList marks;
            if (JovRVItems::IsPicture(f)) {
                // Prints the image's real pixel size next to the size it is shown at, since the
                // two may differ. The colour of the top left pixel is a cheap sign that the right
                // data was decoded; a missing image gives 0x0 and no colour.
                const QImage image = JovRVNative::ImageOf(document, f);
                marks << QStringLiteral("picture %1x%2 shown %3x%4")
                             .arg(image.width())
                             .arg(image.height())
                             .arg(f.intProperty(JovRVItems::PropWidth))
                             .arg(f.intProperty(JovRVItems::PropHeight));
                if (!image.isNull())
                    marks << QStringLiteral("colour %1").arg(image.pixelColor(0, 0).name());
            }
            if (f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::Bold)
                marks << "b";
            if (f.fontItalic())
                marks << "i";
            if (f.fontUnderline())
                marks << "u";
            if (f.fontStrikeOut())
                marks << "s";
            if (f.fontCapitalization() == QFont::AllUppercase)
                marks << "caps";
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                marks << "super";
            if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                marks << "sub";
            // hasProperty separates a size the reader set from one that merely falls back to the
            // default, so unformatted runs carry no such mark. The family and colour checks below
            // work the same way.
            if (f.hasProperty(QTextFormat::FontPointSize))
                marks << QStringLiteral("%1pt").arg(f.fontPointSize());
            if (f.hasProperty(QTextFormat::FontFamilies))
                marks << f.fontFamilies().toStringList().join('/');
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                marks << QStringLiteral("fg %1").arg(f.foreground().color().name());
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                marks << QStringLiteral("bg %1").arg(f.background().color().name());
            if (f.hasProperty(JovRVItems::PropLinkTag))
                marks << QStringLiteral("link %1").arg(f.stringProperty(JovRVItems::PropLinkTag));
            // A picture's text is just the object replacement character, so it prints as an empty
            // string and the marks describe it.
            const QString text = JovRVItems::IsPicture(f) ? QString() : Visible(fragment.text());
            line += QStringLiteral(" \"%1\"").arg(text);
            if (!marks.isEmpty())
                line += QLatin1Char('{') + marks.join(QLatin1String(", ")) + QLatin1Char('}');
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

class RtfSamples : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { EnsureWidgetTestApp(); }
};

// Each sample has its expected document beside it; TARNWICK_WRITE_GOLDEN=1
// writes them from what the reader makes (then read them through).
TEST_P(RtfSamples, ReadsToTheExpectedDocument) {
    const QString name = QString::fromLatin1(GetParam());
    QTextDocument document;
    // The parameter is a bare file name: "groups" reads groups.rtf and compares with
    // groups.expected.
    ASSERT_TRUE(JovRVRtf::Read(ReadFile(RtfDir + "/" + name + ".rtf"), document));
    const QString dump = Dump(document);
    const QString expected = RtfDir + "/" + name + ".expected";
    if (qEnvironmentVariableIsSet("TARNWICK_WRITE_GOLDEN")) {
        QFile out(expected);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dump.toUtf8());
    }
    EXPECT_EQ(dump.toStdString(), QString::fromUtf8(ReadFile(expected)).toStdString());
}

// Samples are listed by hand and not found by scanning the directory, so a new file pair is not
// tested until its name is added here.
INSTANTIATE_TEST_SUITE_P(Rtf, RtfSamples,
                         testing::Values("groups", "codepage", "unicode", "breaks", "charformat",
                                         "paraformat", "table", "pictures", "hyperlink",
                                         "listtext"));

TEST(RtfReader, RefusesWhatIsNotRtf) {
    EnsureWidgetTestApp();
    QTextDocument document;
    QTextCursor(&document).insertText("kept");
    EXPECT_FALSE(JovRVRtf::Read("plain text", document));
    EXPECT_FALSE(JovRVRtf::Read("", document));
    EXPECT_EQ(document.toPlainText(), "kept");
    // Cut short: what was read stays, nothing hangs.
    EXPECT_TRUE(JovRVRtf::Read("{\\rtf1 half {\\b bold", document));
    // The earlier "kept" is gone because a successful read replaces the content. The space after a
    // control word ends that word and is not text, so the two pieces join as "half " and "bold".
    EXPECT_EQ(document.toPlainText(), "half bold");
}

TEST(RtfReader, MetafilesGoThroughTheConverterAtTheirSetSize) {
    EnsureWidgetTestApp();
    QByteArray seenFormat;
    QSize seenSize;
    JovRVRtf::TReadOptions options;
    // The converter gets the decoded picture bytes, a format name and the target size in pixels.
    // Painting green only for the bytes 01 02 proves that the hex digits were decoded before the
    // call.
    options.Metafiles = [&](const QByteArray& data, const QByteArray& format, QSize size) {
        seenFormat = format;
        seenSize = size;
        QImage image(size, QImage::Format_RGB32);
        image.fill(data == QByteArray::fromHex("0102") ? Qt::green : Qt::black);
        return image;
    };
    QTextDocument document;
    ASSERT_TRUE(JovRVRtf::Read("{\\rtf1 {\\pict\\emfblip\\picwgoal600\\pichgoal300 0102}}",
                               document, options));
    EXPECT_EQ(seenFormat, "emf");
    // The goal sizes are in twips, 1440 to the inch. At 96 pixels to the inch a pixel is 15 twips,
    // so 600 by 300 becomes 40 by 20.
    EXPECT_EQ(seenSize, QSize(40, 20));
    QTextCursor at(&document);
    // charFormat describes the character before the cursor, so position 1 reaches the picture at
    // position 0.
    at.setPosition(1);
    EXPECT_EQ(JovRVNative::ImageOf(document, at.charFormat()).pixelColor(0, 0), QColor(Qt::green));
}

TEST(RtfRoundTrip, OurRtfReadsBackInOurReaderAndInUnrtf) {
    EnsureWidgetTestApp();
    QTextDocument source;
    ASSERT_TRUE(JovRVRtf::Read(ReadFile(RtfDir + "/charformat.rtf"), source));
    QTextCursor end(&source);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    // Adds what the writer has to escape: braces and a backslash, which are RTF syntax, and
    // letters and a currency sign outside ASCII.
    end.insertText(QStringLiteral("Grüße {} \\ \u20AC"));
    QTextDocument tables;
    ASSERT_TRUE(JovRVRtf::Read(ReadFile(RtfDir + "/table.rtf"), tables));
    QTextDocument pictures;
    ASSERT_TRUE(JovRVRtf::Read(ReadFile(RtfDir + "/pictures.rtf"), pictures));
    QTextDocument links;
    ASSERT_TRUE(JovRVRtf::Read(ReadFile(RtfDir + "/hyperlink.rtf"), links));
    QTemporaryDir folder;
    for (QTextDocument* document : {&source, &tables, &pictures, &links}) {
        const QByteArray written = JovRVRtf::Write(*document);
        QTextDocument back;
        ASSERT_TRUE(JovRVRtf::Read(written, back));
        // Compares descriptions and not RTF bytes, so the writer is free to word its output
        // differently from the sample as long as the document stays the same.
        EXPECT_EQ(Dump(back).toStdString(), Dump(*document).toStdString());
        const QString file = folder.filePath("round.rtf");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written);
        // Must be closed before unrtf runs, or part of the text could still sit in the buffer. The
        // same file name serves each pass, as opening for writing truncates it.
        out.close();
        // unrtf shows a hyperlink field by its address, not its text.
        if (document == &links)
            continue;
        const QString text = RunTool("unrtf", {"--text", file});
        const QString plain = document->toPlainText().remove(QChar::ObjectReplacementCharacter);
        // Looks for each word by itself, because unrtf may lay out spaces and lines differently.
        // Words with a character beyond ASCII are skipped, so the braces and the backslash are
        // checked here while "Grüße" and the euro sign rely on our own reader above.
        for (const QString& word : plain.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; })) {
                EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n"
                                                 << text.toStdString();
            }
        }
    }
}

}  // namespace

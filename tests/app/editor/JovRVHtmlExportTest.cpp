/*
 * Exports the editor's document to HTML and checks the pages by reading them back with tools
 * outside the program: a Python script that sums a page up as JSON, and xmllint for syntax
 * complaints. The fixture tests fill the document through a text cursor or from a stored native
 * file, export it, and compare the parsed images, links and paragraphs with what was put in. The
 * flag passed on export picks between a page without a style block and one that carries its styles
 * in such a block. One setting, the paragraph element, lives outside the editor object, so the
 * test that changes it puts it back.
 */
#include "EditorViewTest.h"
#include "JovRVTestSupport.h"
#include "TestPaths.h"

#include "JovRVEditor.h"
#include "JovRVHtmlExport.h"
#include "JovRVHtmlWriter.h"
#include "JovRVNativeFormat.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using JovRVItems::Kind;

namespace {

// Set during static initialisation, normally before main runs, so TestDataDir has to work without
// an application object.
const QString DataDir = TestDataDir() + QStringLiteral("/editor");

// What html5lib, a browser-grade parser, reads from the file.
QJsonObject Parsed(const QString& file) {
    // If the script does not start or prints something that is not a JSON object, the result is an
    // empty object. Missing keys then read as empty strings, empty arrays or false, so a test
    // should also check a count or a text that has to be there.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {DataDir + QStringLiteral("/html/summarise_html.py"), file});
    python.waitForFinished(60000);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// xmllint's HTML parser: an empty answer means nothing to complain about.
QString LintComplaints(const QString& file) {
    QProcess lint;
    // xmllint writes its complaints to standard error. Without merging the channels, readAll would
    // return standard output alone and a faulty page would look clean.
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--html"), QStringLiteral("--noout"), file});
    lint.waitForFinished(60000);
    return QString::fromUtf8(lint.readAll());
}

// The key fills both places marked %2, so key 7 gives jebtpid=7 and name=p7. The source is filled
// in last, so a percent sign followed by a digit inside an address is not mistaken for a place
// marker.
QString PictureTag(int key, const QString& source, const QString& kind = "imgLocalAlbum") {
    return QStringLiteral("jebttype=%1|jebtversion=1|jebtpid=%2|jebtdbpid=0|src=%3|name=p%2")
        .arg(kind)
        .arg(key)
        .arg(source);
}

class HtmlExportTest : public EditorViewTest {
protected:
    // A picture is one object replacement character whose format carries the tag. A given image is
    // stored in the document and the format holds just its key; with a null image that property is
    // left out, and the exporter has the tag alone to go by.
    void InsertPicture(QTextCursor& cursor, const QString& tag, const QImage& image = {}) {
        QTextCharFormat item = TestItem(Kind::Picture, tag);
        if (!image.isNull())
            item.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(Doc(), image));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), item);
    }
    // A link is ordinary text whose format carries the tag as a property, so its words stay part
    // of the paragraph.
    void InsertLink(QTextCursor& cursor, const QString& text, const QString& tag) {
        QTextCharFormat link;
        link.setProperty(JovRVItems::PropLinkTag, tag);
        link.setAnchor(true);
        link.setForeground(QColor(0, 0, 0xFF));
        link.setFontUnderline(true);
        cursor.insertText(text, link);
    }
    void LoadFixture() {
        QByteArray bytes = ReadFile(DataDir + QStringLiteral("/native/fixture-v1.native"));
        QBuffer buffer(&bytes);
        // The buffer reads straight from the local byte array, and both end with this function, so
        // the load has to take in everything before it returns.
        buffer.open(QIODevice::ReadOnly);
        editor_->LoadFromStream(&buffer, true);
    }
};

TEST_F(HtmlExportTest, FixtureExportsMatchTheGoldenFilesAndParseCleanly) {
    LoadFixture();
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "style sheet");
        const QString name =
            plain ? QStringLiteral("fixture-plain.html") : QStringLiteral("fixture-styled.html");
        TJovArticlePictureArray pictures;
        editor_->SaveToHTMLFile(Path(name), plain, pictures);
        const QByteArray written = ReadFile(Path(name));
        const QString golden = DataDir + QStringLiteral("/html/") + name;
        // With this variable set, the golden file is replaced by the fresh output first, so the
        // comparison below compares the output with itself. Look through the changed golden files
        // before keeping them.
        if (qEnvironmentVariableIsSet("TARNWICK_WRITE_GOLDEN")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(written);
        }
        EXPECT_EQ(written, ReadFile(golden));
        EXPECT_EQ(LintComplaints(Path(name)), QString());
        const QJsonObject parsed = Parsed(Path(name));
        EXPECT_FALSE(parsed.value("bom").toBool());
        EXPECT_FALSE(parsed.value("text").toString().contains("JEB_INDENT_REPLACE_TAG"));
        // The style block has to be absent from the plain form and present in the other; one
        // comparison covers both directions.
        EXPECT_EQ(plain, !written.contains("<style>"));
        // The fixture's link keeps its whole title as one attribute.
        bool titled = false;
        // A quotation mark written raw would end the attribute after "say ", and the parser would
        // then report a shorter title.
        for (const QJsonValue link : parsed.value("links").toArray())
            titled |= link.toObject().value("title").toString() == QStringLiteral("say \"hi\"");
        EXPECT_TRUE(titled);
    }
}

TEST_F(HtmlExportTest, PicturesLinksAndIndentsReachTheBrowserIntact) {
    QTextCursor c(&Doc());
    // Key 7 is inserted twice but has to be reported once. The web picture keeps its own address
    // in the page and is not reported, so three images in the page go with one record in the
    // array.
    InsertPicture(c, PictureTag(7, "/album/seven.png"));
    InsertPicture(c, PictureTag(7, "/album/seven.png"));
    InsertPicture(c, PictureTag(3, "http://web.example/a.png?x=1&y=2", "imgWebLink"));
    TJovEditorTagUtilsClass link;
    link.SetValue("jebttype", "linkURL");
    // The ampersand, quotes and angle brackets need escaping in HTML. The parser undoes the
    // escaping, so the checks below compare with these same strings.
    link.SetValue("href", "http://a.example/?a=1&b=2");
    link.SetValue("title", "say \"x\" <y>");
    link.SetValue("OpenNew", "1");
    InsertLink(c, "link", link.GetText());
    struct Indent {
        int pixels;
        QString style;
    };
    // The expected styles fit steps of 24 pixels worth 36 points, with halves going to the even
    // step: 12 / 24 = 0.5 becomes 0 and gives no style, while 36 / 24 = 1.5 becomes 2 and gives 72
    // points, the same as 48.
    const Indent indents[] = {{48, "margin-left:72.0pt"},
                              {12, QString()},
                              {36, "margin-left:72.0pt"},
                              {24, "margin-left:36.0pt"}};
    for (const Indent& indent : indents) {
        QTextBlockFormat format;
        format.setLeftMargin(indent.pixels);
        c.insertBlock(format, QTextCharFormat());
        c.insertText(QString::number(indent.pixels));
    }
    TJovArticlePictureArray pictures;
    editor_->SaveToHTMLFile(Path("a.html"), true, pictures);

    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].ItemId, 7);
    const QJsonObject parsed = Parsed(Path("a.html"));
    EXPECT_EQ(parsed.value("images").toArray(),
              QJsonArray({"jebhttp://P:7", "jebhttp://P:7", "http://web.example/a.png?x=1&y=2"}));
    const QJsonArray links = parsed.value("links").toArray();
    ASSERT_EQ(links.size(), 1);
    const QJsonObject attributes = links[0].toObject();
    EXPECT_EQ(attributes.value("href").toString(), "http://a.example/?a=1&b=2");
    EXPECT_EQ(attributes.value("title").toString(), "say \"x\" <y>");
    EXPECT_EQ(attributes.value("target").toString(), "_blank");
    // The count shows that no other field of the tag, such as jebttype, ends up as an attribute;
    // OpenNew=1 comes out as the target.
    EXPECT_EQ(attributes.size(), 3);
    const QJsonArray paragraphs = parsed.value("paragraphs").toArray();
    ASSERT_EQ(paragraphs.size(), 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(indents[i].pixels);
        // Paragraph 0 holds the pictures and the link inserted before the first insertBlock, so
        // indent i belongs to paragraph i + 1.
        const QJsonValue style = paragraphs[i + 1].toObject().value("style");
        EXPECT_EQ(style.isNull() ? QString() : style.toString(), indents[i].style);
    }
    EXPECT_FALSE(ReadFile(Path("a.html")).contains("JEB_INDENT_REPLACE_TAG"));
}

TEST_F(HtmlExportTest, PictureFilesAreWrittenBesideOncePerKeyWithDistinctNames) {
    ASSERT_TRUE(QDir(folder_.path()).mkpath("a") && QDir(folder_.path()).mkpath("b"));
    // Both files are called pic.png, so copying them beside the page under their own names would
    // make one overwrite the other. The colours tell afterwards which picture landed under which
    // name.
    const QString first = WritePicture(Path("a"), "pic.png", Qt::red);
    const QString second = WritePicture(Path("b"), "pic.png", Qt::blue);
    QTextCursor c(&Doc());
    InsertPicture(c, PictureTag(1, first, "imgLocalLink"));
    InsertPicture(c, PictureTag(2, second, "imgLocalLink"));
    InsertPicture(c, PictureTag(1, first, "imgLocalLink"));
    // Known only in the document: written as PNG.
    QImage green(5, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    // This tag has no src field, so the image stored in the document is the source of the pixels.
    // Its 5 by 4 size identifies it in the checks.
    InsertPicture(c, QStringLiteral("jebttype=imgLocalAlbum|jebtversion=1|jebtpid=9"), green);
    JovRVHtmlExport::TExport job;
    // The job carries both the request and the result: PictureFiles asks for the files, and
    // Pictures is filled during the export, here with keys 1, 2 and 9.
    job.PictureFiles = true;
    JovRVHtmlExport::WriteFile(*editor_, Path("page.html"), job);

    const QJsonArray images = Parsed(Path("page.html")).value("images").toArray();
    ASSERT_EQ(images.size(), 4);
    EXPECT_EQ(images[0], images[2]);
    EXPECT_NE(images[0], images[1]);
    // The addresses in the page are relative to its folder, so Path turns them back into files
    // that can be opened.
    EXPECT_EQ(QImage(Path(images[0].toString())).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QImage(Path(images[1].toString())).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(QImage(Path(images[3].toString())).size(), QSize(5, 4));
    EXPECT_TRUE(images[3].toString().startsWith("img"));
    EXPECT_EQ(job.Pictures.size(), 3);
}

TEST_F(HtmlExportTest, PublishSplitsAtTheIntroMarker) {
    struct Case {
        const char* name;
        QStringList before, after;
        bool marker;
    };
    const Case cases[] = {
        {"middle", {"intro"}, {"more"}, true},
        {"first", {}, {"more"}, true},
        {"last", {"intro"}, {}, true},
        {"absent", {"all"}, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Doc().clear();
        QTextCursor c(&Doc());
        // Joining an empty list gives an empty string, so in the "first" case nothing stands
        // before the marker.
        c.insertText(test.before.join(QString()));
        if (test.marker)
            c.insertText(QString(QChar::ObjectReplacementCharacter),
                         TestItem(Kind::IntroMarker, QString::fromLatin1(JovRVItems::IntroName)));
        c.insertText(test.after.join(QString()));
        const QString whole = Doc().toPlainText();
        // Pages from the previous case have to go. "last" has just written intro.html, and that
        // file would make the check in "absent" fail.
        QFile::remove(Path("intro.html"));
        QFile::remove(Path("more.html"));
        ASSERT_EQ(editor_->GetPublishHTML(Path("intro.html"), Path("more.html"), true),
                  test.marker);
        EXPECT_EQ(Doc().toPlainText(), whole);  // the whole article is back
        if (!test.marker) {
            EXPECT_FALSE(QFile::exists(Path("intro.html")));
            continue;
        }
        // Trimming drops white space around the text, so an empty half compares equal to an empty
        // string.
        EXPECT_EQ(Parsed(Path("intro.html")).value("text").toString().trimmed(),
                  test.before.join(QString()));
        EXPECT_EQ(Parsed(Path("more.html")).value("text").toString().trimmed(),
                  test.after.join(QString()));
    }
}

TEST_F(HtmlExportTest, FontNamesCannotBreakOutOfTheirStyle) {
    QTextCursor c(&Doc());
    QTextCharFormat odd;
    // Written raw, this name would close a style attribute or a style block and open a paragraph
    // of its own. A single paragraph reading "styled after" shows that it stayed inside the style
    // in both forms.
    odd.setFontFamilies({QStringLiteral("Evil\"><b>x</b></style><p>'")});
    c.insertText("styled", odd);
    c.insertText(" after", QTextCharFormat());
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "style sheet");
        TJovArticlePictureArray pictures;
        editor_->SaveToHTMLFile(Path("f.html"), plain, pictures);
        const QJsonObject parsed = Parsed(Path("f.html"));
        const QJsonArray paragraphs = parsed.value("paragraphs").toArray();
        ASSERT_EQ(paragraphs.size(), 1);
        EXPECT_EQ(paragraphs[0].toObject().value("text").toString(), "styled after");
        EXPECT_EQ(LintComplaints(Path("f.html")), QString());
    }
}

TEST_F(HtmlExportTest, EditModeChoosesTheParagraphElementForEveryEditor) {
    // The choice is read through a free function and not through the editor, so it outlasts this
    // test. The checks in the loop are EXPECTs, which let the test run on to the line that
    // restores the value.
    const bool before = JovRVHtml::ParagraphElementP();
    QTextCursor(&Doc()).insertText("para");
    for (const bool p : {false, true}) {
        editor_->SetEditMode(p);
        TJovArticlePictureArray pictures;
        editor_->SaveToHTMLFile(Path("m.html"), true, pictures);
        const QByteArray html = ReadFile(Path("m.html"));
        EXPECT_EQ(html.contains("<div>para</div>"), !p);
        EXPECT_EQ(html.contains("<p>para</p>"), p);
    }
    JovRVHtml::SetParagraphElementP(before);
}

TEST(HtmlWriter, StyleBlockGoesAfterTheBodyLineOrOnTop) {
    // The body tag is found whatever its case, and the block goes in after the line break that
    // follows it. Without a body tag the block becomes the first line.
    EXPECT_EQ(JovRVHtmlExport::EmbedStyle("<html>\n<BODY>\n<p>x</p>", ".a{}"),
              "<html>\n<BODY>\n<style>.a{}</style>\n<p>x</p>");
    EXPECT_EQ(JovRVHtmlExport::EmbedStyle("<p>x</p>", ".a{}"), "<style>.a{}</style>\n<p>x</p>");
    // An unformatted document gets no empty block.
    for (const char* css : {"", "\n"})
        EXPECT_EQ(JovRVHtmlExport::EmbedStyle("<body>\n<p>x</p>", css), "<body>\n<p>x</p>");
}

TEST_F(HtmlExportTest, StyleSheetFormPassesThroughTheHostHook) {
    QTextCursor c(&Doc());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText("heavy", bold);
    // Starts at a value the test does not expect, so a hook that is never called fails the check
    // for 1.
    int mode = -1;
    editor_->SetOnProcessHTML([&mode](int32_t m, QString& html, int32_t) {
        mode = m;
        html.replace("heavy", "HEAVY");
    });
    TJovArticlePictureArray pictures;
    editor_->SaveToHTMLFile(Path("s.html"), false, pictures);
    const QByteArray written = ReadFile(Path("s.html"));
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(written.contains("HEAVY"));
    EXPECT_TRUE(written.contains("font-weight:bold"));
    // The styles travel inside the page, so no separate style sheet may appear beside it.
    EXPECT_FALSE(QFile::exists(Path("style.css")));
}

}  // namespace

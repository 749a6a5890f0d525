/*
 * Tests the view's document handling: new documents, loading and reading HTML, handing content and
 * selection to another view and back, file import and export, list pasting and searching. The
 * fixture's Load takes a body in which "|" or "[" and "]" mark the caret or selection, Body()
 * gives the resulting HTML, and Kit() runs script in the page. Typed text arrives asynchronously,
 * so those checks poll with WaitFor before comparing. Parameterised suites cover the kinds of
 * block and the shapes of selection.
 */
#include "FenwyrFixture.h"
#include "JebHTMLEditorIds.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The id text that stands in exchanged content at each end of the selection; the tests compare
// against it literally.
const QString kMarker = QString::fromLatin1(JebHTMLEditorIds::CaretMarkerId);

// Pairs a creation value with the tag of the block that a new document must then hold. The value
// 0x101 shares its low byte with 1 and expects the same "div".
struct TNewDocumentCase {
    int32_t CreationValue;
    const char* Tag;
};

class FenwyrNewDocumentTest : public FenwyrTest,
                              public ::testing::WithParamInterface<TNewDocumentCase> {
protected:
    // Overrides the fixture's value, so the document is already of the wanted kind when the test
    // body begins.
    int32_t CreationValue() const override { return GetParam().CreationValue; }
};

TEST_P(FenwyrNewDocumentTest, StartsWithOneBlockThatTypedTextLandsIn) {
    EXPECT_TRUE(view->DocumentComplete());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("temp.html"))));
    EXPECT_TRUE(view->Engine()->url().isLocalFile());
    const QString open = QStringLiteral("<%1>").arg(QLatin1StringView(GetParam().Tag));
    EXPECT_EQ(Kit(QStringLiteral("document.body.children.length")).toInt(), 1);
    EXPECT_TRUE(Body().startsWith(open)) << Body().toStdString();
    // The marker of a new document must not show up in the HTML that callers read.
    EXPECT_FALSE(Body().contains(QLatin1StringView(JebHTMLEditorIds::NewDocumentMarkerId)));
    view->SetFocus();
    QTest::keyClicks(Input(), QStringLiteral("abc"));
    ASSERT_TRUE(WaitFor([&] { return Body().contains(u"abc"); })) << Body().toStdString();
    const QString close = QStringLiteral("</%1>").arg(QLatin1StringView(GetParam().Tag));
    // An exact match: the text went inside the existing block, with no second block and no
    // leftover filler.
    EXPECT_EQ(Body(), open + QStringLiteral("abc") + close);
    // Enter after bare text makes a block of the document's kind.
    Load(QStringLiteral("bare|"));
    view->SetFocus();
    QTest::keyClick(Input(), Qt::Key_Return);
    QTest::keyClicks(Input(), QStringLiteral("d"));
    ASSERT_TRUE(WaitFor([&] { return Body().contains(u'd'); })) << Body().toStdString();
    // Only the new block is checked with its tags, since "bare" was loaded without a block around
    // it.
    EXPECT_TRUE(Body().contains(open + QStringLiteral("d") + close)) << Body().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Blocks, FenwyrNewDocumentTest,
                         ::testing::Values(TNewDocumentCase{0, "p"}, TNewDocumentCase{1, "div"},
                                           TNewDocumentCase{0x101, "div"}));

TEST_F(FenwyrTest, HeadlessViewRendersOffscreenWithItsOwnStyleSheet) {
    Make(0, true);
    ASSERT_TRUE(view->Headless());
    ASSERT_NE(view->Container(), nullptr);
    // A headless view brings its own container, distinct from the one the fixture holds.
    EXPECT_NE(view->Container(), container.get());
    EXPECT_TRUE(view->Container()->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_TRUE(view->DocumentComplete());
    view->SetDefaultFont(
        TJovDefaultFontRec{{QStringLiteral("Arial"), 12, 0}, {QStringLiteral("Arial"), 12, 0}});
    EXPECT_TRUE(view->PageStyleSheet().contains(u"a:visited {color: blue;}"));
    EXPECT_TRUE(view->PageStyleSheet().contains(u"background-color: white"));
    view->LoadHTML(QStringLiteral("<p>offscreen</p>"));
    EXPECT_EQ(Body(), QStringLiteral("<p>offscreen</p>"));
    // No margins set on a headless page.
    EXPECT_EQ(Kit(QStringLiteral("document.body.style.marginTop")).toString(), QString());
}

TEST_F(FenwyrTest, LoadHTMLDropsTheGuardAndGetHTMLCutsALeadingLineBreak) {
    Load(QStringLiteral("<img id=\"%1\"><p>text</p>")
             .arg(QLatin1StringView(JebHTMLEditorIds::GuardElementId)));
    EXPECT_EQ(Body(), QStringLiteral("<p>text</p>"));
    // Puts a CR LF text node in front of the paragraph by script, so the page really starts with a
    // line break while the HTML read back does not.
    Kit(
        QStringLiteral("document.body.insertBefore(document.createTextNode('\\r\\n'),"
                       " document.body.firstChild)"));
    EXPECT_EQ(Body(), QStringLiteral("<p>text</p>"));
    EXPECT_FALSE(view->CanUndo());
}

// One selection to hand over. In Marked, "#" stands for the caret marker's id; Selected is the
// expected HTML of the selection, empty for a caret.
struct TExchangeCase {
    const char* Body;
    const char* Marked;
    const char* Selected;
};

class FenwyrExchangeTest : public FenwyrTest,
                           public ::testing::WithParamInterface<TExchangeCase> {};

TEST_P(FenwyrExchangeTest, MarksTheSelectionAndSelectsItAgain) {
    const TExchangeCase& c = GetParam();
    Load(QString::fromUtf8(c.Body));
    TJebCurrentEditorInfoRec info;
    view->GetCurrentContent(info);
    QString marked = QString::fromUtf8(c.Marked);
    marked.replace(u'#', kMarker);
    // Mode 1 goes with a filled record; the test for empty documents expects 0.
    EXPECT_EQ(info.Mode, 1);
    // A selection is enclosed by two markers, a caret gets just one: "on|e" becomes "on#e".
    EXPECT_EQ(info.ContentWithCaret, marked);
    EXPECT_FALSE(info.Content.contains(kMarker));
    EXPECT_EQ(info.SelectedText, QString::fromUtf8(c.Selected));
    EXPECT_EQ(Body(), info.Content) << "the document keeps no marker";

    // Back from the other view: the selection stands where the markers were.
    Load(QStringLiteral("<p>other</p>"));
    // Other content was loaded in between, so neither the body nor the selection can be left over
    // from the first half.
    view->SetCurrentContent(info);
    EXPECT_EQ(Body(), info.Content);
    // The engine reports plain text, so the tags are stripped from the expected HTML: "a
    // <b>bold</b>" is compared as "a bold".
    EXPECT_EQ(view->Engine()->CallKit("selection").toMap().value("text").toString(),
              QString::fromUtf8(c.Selected).remove(QRegularExpression("<[^>]*>")));
}

INSTANTIATE_TEST_SUITE_P(
    Selections, FenwyrExchangeTest,
    ::testing::Values(TExchangeCase{"<p>one [two] three</p>", "<p>one #two# three</p>", "two"},
                      TExchangeCase{"<p>on|e</p>", "<p>on#e</p>", ""},
                      TExchangeCase{"<p>[a <b>bold</b>] end</p>", "<p>#a <b>bold</b># end</p>",
                                    "a <b>bold</b>"}));

TEST_F(FenwyrTest, ExchangeOfAnEmptyDocumentLeavesTheRecordInvalid) {
    // A paragraph that is empty or holds only a line break counts as no content, just like an
    // empty body.
    for (const char* body : {"", "<p></p>", "<p><br></p>"}) {
        Load(QString::fromUtf8(body));
        TJebCurrentEditorInfoRec info;
        view->GetCurrentContent(info);
        EXPECT_EQ(info.Mode, 0) << body;
        EXPECT_TRUE(info.Content.isEmpty()) << body;
    }
    Load(QStringLiteral("<table><tr><td></td></tr></table>"));
    TJebCurrentEditorInfoRec table;
    view->GetCurrentContent(table);
    EXPECT_EQ(table.Mode, 1) << "a table is content";
}

TEST_F(FenwyrTest, ExchangeMarksASelectedPicture) {
    Load(QStringLiteral("<p>a<img src=\"x.png\">b</p>"));
    ASSERT_TRUE(view->Engine()->SelectPicture(0));
    TJebCurrentEditorInfoRec info;
    view->GetCurrentContent(info);
    EXPECT_EQ(info.SelectedText, QStringLiteral("<img src=\"x.png\">"));
    // The picture has no text to select, yet the markers must stand directly on both sides of its
    // tag.
    EXPECT_EQ(info.ContentWithCaret,
              QStringLiteral("<p>a%1<img src=\"x.png\">%1b</p>").arg(kMarker));
}

TEST_F(FenwyrTest, ImportAndExportFiles) {
    const QString text = dir.filePath(QStringLiteral("in.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data holds a zero byte; without it the array would end
        // after "a<b>". The six bytes come back with the markup characters escaped and the zero
        // byte as a space.
        f.write(QByteArray("a<b>\0c", 6));
    }
    ASSERT_TRUE(view->ImportFile(text, 2, true));
    EXPECT_EQ(Body(), QStringLiteral("a&lt;b&gt; c"));
    // A file that does not exist still reports success and leaves an empty body instead of the
    // earlier text.
    EXPECT_TRUE(view->ImportFile(dir.filePath(QStringLiteral("absent.html")), 4, true));
    EXPECT_EQ(Body(), QString());

    Load(QStringLiteral("<p>body</p>"));
    const QString out = dir.filePath(QStringLiteral("out.html"));
    ASSERT_TRUE(view->ExportFile(out, 5, false, QStringLiteral("A <title>")));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // The title is plain text and must be escaped on its way into the head.
    EXPECT_TRUE(written.startsWith(
        "<HEAD><META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>\r\n"
        "<TITLE>A &lt;title&gt;</TITLE></HEAD>"))
        << written.toStdString();
    EXPECT_TRUE(written.contains(u"<p>body</p>"));
    // The comparison is case-sensitive: the upper-case HEAD above is the written one, and the
    // page's own lower-case head must not follow it.
    EXPECT_FALSE(written.contains(u"<head>"));
}

TEST_F(FenwyrTest, PasteListPastesOneItemPerEntry) {
    Load(QStringLiteral("<p>x|</p>"));
    view->PasteList({QStringLiteral("one"), QStringLiteral("two")});
    // The exact line breaks of the list may differ, so one item is enough here; the count below
    // settles that both entries became items.
    EXPECT_TRUE(Body().contains(QStringLiteral("<ul>\n<li>one</li>\n<li>two</li>\n</ul>")) ||
                Body().contains(QStringLiteral("<li>one</li>")))
        << Body().toStdString();
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('li').length")).toInt(), 2);
}

}  // namespace

#include "JebEditorFindReplace.h"

namespace {

TEST_F(FenwyrTest, FindAndReplaceSearchesTheViewsDocument) {
    Load(QStringLiteral("<p>one needle two</p>"));
    TJebEditorFindReplace find;
    view->AttachFindReplace(&find);
    // The hit is confirmed through the view's selection, which shows that the search ran in the
    // document it was attached to.
    EXPECT_EQ(find.Find(QStringLiteral("needle"), TJovFindOptionsRec{1, 1, 0, 0, 0, 0}), 0);
    QString selected;
    view->GetSelectedText(selected);
    EXPECT_EQ(selected.toStdString(), "needle");
}

}  // namespace

/*
 * Checks the source editor by comparing the whole text and selection of its text widget after each
 * command. Helpers load content with caret markers, or select by character position in the plain
 * text. Loading and tag wrapping run as tables of cases; single tests cover undo keys, insertions,
 * mouse events and options, and one runs a view that was never attached.
 */
#include "JebHTMLEditorIds.h"
#include "JebSynCompletion.h"
#include "SourceEditorFixture.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

namespace {

// Marks the caret inside loaded content: one marker is a caret, two enclose a selection. The
// editor has to take them out of the text.
const QString M = QString::fromLatin1(JebHTMLEditorIds::CaretMarkerId);

class SourceEditorTest : public TSourceEditorTest {
protected:
    QString Text() { return Edit().toPlainText(); }
    QString Selected() {
        QString text;
        view_->GetSelectedText(text);
        return text;
    }
    // Loads through SetCurrentContent, which interprets the markers; tests that do not need them
    // call SetText.
    void Load(const QString& withCaret, const QString& selection = {}) {
        TJebCurrentEditorInfoRec info;
        info.ContentWithCaret = withCaret;
        info.Selection = selection;
        view_->SetCurrentContent(info);
    }
    // The anchor is set at from and the caret ends at to. Equal values give a caret without a
    // selection.
    void Select(int from, int to) {
        QTextCursor c(Edit().document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        Edit().setTextCursor(c);
    }
};

// The input has markers, while text and selected are without them; caret counts characters in the
// text after the markers are gone.
struct TLoadCase {
    const char* name;
    QString withCaret;
    QString selection;
    QString text;
    QString selected;
    int caret;
};

class SourceEditorLoad : public SourceEditorTest, public testing::WithParamInterface<TLoadCase> {};

TEST_P(SourceEditorLoad, LoadsTheContentAndRestoresTheCaret) {
    const TLoadCase& c = GetParam();
    Load(c.withCaret, c.selection);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(Edit().textCursor().position(), c.caret);
    // A load alone is no change, markers or not.
    TJebCurrentEditorInfoRec out;
    view_->GetCurrentContent(true, out);
    EXPECT_EQ(out.Mode, 4);
    EXPECT_FALSE(out.Changed);
    EXPECT_FALSE(out.Content.contains(M));
    // Taking the markers out must leave no undo step, or undoing would bring them back into the
    // text.
    EXPECT_FALSE(Edit().document()->isUndoAvailable());
}

// The caret numbers count the stripped text. In the two-marker row "<p>one " is 7 characters and
// "two" ends at 10. In the last row the CR LF becomes one line break, so "<p>ab", the break and
// "c" make 7.
INSTANTIATE_TEST_SUITE_P(
    Rows, SourceEditorLoad,
    testing::Values(TLoadCase{"PlainTextGetsAParagraph", "abc", {}, "<p>\nabc\n</p>", {}, 0},
                    TLoadCase{"NbspLineIsEmpty", "&nbsp;\n", {}, {}, {}, 0},
                    TLoadCase{"Empty", {}, {}, {}, {}, 0},
                    TLoadCase{"TwoMarkersSelectAWord", "<p>one " + M + "two" + M + " three</p>",
                              "two", "<p>one two three</p>", "two", 10},
                    TLoadCase{
                        "OneMarkerIsTheCaret", "<p>ab" + M + "cd</p>", {}, "<p>abcd</p>", {}, 5},
                    TLoadCase{"MarkersOnTwoLines", "<p>a" + M + "b\r\nc" + M + "d</p>", "b\r\nc",
                              "<p>ab\ncd</p>", "b\nc", 7}),
    [](const testing::TestParamInfo<TLoadCase>& info) { return std::string(info.param.name); });

TEST_F(SourceEditorTest, AnEditAfterTheLoadIsAChange) {
    Load("<p>x" + M + "</p>");
    // Typed at the marker's place, so the y lands behind the x, which also shows that the caret
    // was restored.
    QTest::keyClicks(&Edit(), "y");
    TJebCurrentEditorInfoRec out;
    view_->GetCurrentContent(true, out);
    EXPECT_TRUE(out.Changed);
    EXPECT_EQ(out.ContentWithCaret, "<p>xy</p>");
    // The edit was reported by the read before; with nothing typed since, this one reports no
    // change.
    view_->GetCurrentContent(false, out);
    EXPECT_FALSE(out.Changed);
}

// One command with the selection it starts from, and the text and selection it must leave.
struct TWrapCase {
    const char* name;
    std::function<void(TJebSourceEditor&)> run;
    int from;
    int to;
    QString text;
    QString selected;
};

class SourceEditorWrap : public SourceEditorTest, public testing::WithParamInterface<TWrapCase> {};

TEST_P(SourceEditorWrap, WrapsTheSelectionAndSelectsTheResult) {
    const TWrapCase& c = GetParam();
    // Positions in this text: 3 to 6 is "one", 7 to 10 is "two", and 0 to 14 is everything.
    view_->SetText("<p>one two</p>");
    Select(c.from, c.to);
    c.run(*view_);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Selected(), c.selected);
}

// The new selection includes the added tags, so at a caret the empty pair itself is selected.
// Switching bold off on plain text changes nothing, and capitals alter the letters without adding
// a tag.
INSTANTIATE_TEST_SUITE_P(
    Tags, SourceEditorWrap,
    testing::Values(TWrapCase{"BoldSelection", [](TJebSourceEditor& v) { v.SetBold(true); }, 3, 6,
                              "<p><strong>one</strong> two</p>", "<strong>one</strong>"},
                    TWrapCase{"BoldAtCaret", [](TJebSourceEditor& v) { v.SetBold(true); }, 7, 7,
                              "<p>one <strong></strong>two</p>", "<strong></strong>"},
                    TWrapCase{"BoldOff", [](TJebSourceEditor& v) { v.SetBold(false); }, 3, 6,
                              "<p>one two</p>", "one"},
                    TWrapCase{"Underline", [](TJebSourceEditor& v) { v.SetUnderline(true); }, 7, 10,
                              "<p>one <span style=\"text-decoration: underline\">two</span></p>",
                              "<span style=\"text-decoration: underline\">two</span>"},
                    TWrapCase{"BlockQuote", [](TJebSourceEditor& v) { v.ToggleBlockQuote(); }, 0,
                              14, "<blockquote><p>one two</p></blockquote>",
                              "<blockquote><p>one two</p></blockquote>"},
                    TWrapCase{"AllCaps", [](TJebSourceEditor& v) { v.SetAllCaps(true); }, 3, 6,
                              "<p>ONE two</p>", "ONE"}),
    [](const testing::TestParamInfo<TWrapCase>& info) { return std::string(info.param.name); });

// Reading turns "<?" into "&lt;?", and "< ?" into the same without its space. The closing "?>" and
// the line break stay as they are.
TEST_F(SourceEditorTest, ReadsProcessingInstructionsBackEscaped) {
    view_->SetText("<?xml version?>\n<p>< ?php</p>");
    const QString escaped = "&lt;?xml version?>\n<p>&lt;?php</p>";
    QString html;
    view_->GetHTML(html, false);
    EXPECT_EQ(html, escaped);
    TJebCurrentEditorInfoRec out;
    // Both content fields have to go through the same escaping as GetHTML.
    view_->GetCurrentContent(false, out);
    EXPECT_EQ(out.Content, escaped);
    EXPECT_EQ(out.ContentWithCaret, escaped);
}

TEST_F(SourceEditorTest, PicturesAreFoundByLowerCaseTagsOnly) {
    // The search for the tag is case-sensitive, so a picture written in capitals is not found.
    view_->SetText("<P><IMG src=\"a.png\"></P>");
    EXPECT_FALSE(view_->HasPictures());
    view_->SetText("<p><img src=\"a.png\"></p>");
    EXPECT_TRUE(view_->HasPictures());
}

TEST_F(SourceEditorTest, CtrlZAndCtrlYMoveOneStepPerPress) {
    std::vector<int> keys;
    view_->SetOnKeyDown([&keys](int32_t key, int32_t) {
        // The Control key has a press of its own with each shortcut; it is left out so that the
        // list holds the letters alone.
        if (key != Qt::Key_Control)
            keys.push_back(key);
    });
    view_->SetText("<p>a</p>");
    // Makes the two inserts below the only steps that can be undone.
    Edit().document()->clearUndoRedoStacks();
    // One insert goes to the start and the other to the end, so the text shows which of them a key
    // press has undone.
    Select(0, 0);
    view_->InsertParagraph();
    Select(static_cast<int>(Text().size()), static_cast<int>(Text().size()));
    view_->InsertHorizontalLine();
    ASSERT_EQ(Text(), "<p></p><p>a</p><hr>");

    // A press handled by both the view and the text widget would undo both inserts at once; here
    // only the line may go.
    QTest::keyClick(&Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "<p></p><p>a</p>");
    QTest::keyClick(&Edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "<p>a</p>");
    QTest::keyClick(&Edit(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), "<p></p><p>a</p>");
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Z, Qt::Key_Z, Qt::Key_Y}));
}

TEST_F(SourceEditorTest, InsertsTableAndFormattedText) {
    view_->SetText(QString());
    // The table's width of 450 over 4 columns gives 112 in whole numbers for each cell.
    view_->InsertTable(2, 4);
    const QString row =
        "<tr valign=\"top\">" + QString("<td width=\"112\">&nbsp;</td>").repeated(4) + "</tr>";
    EXPECT_EQ(Text(),
              "<br><div><table border=\"1\" cellspacing=\"-1\" cellpadding=\"0\" "
              "unselectable=\"off\" width=\"450\">" +
                  row + row + "</table></div><br>");

    view_->SetText("x");
    // The x is selected, yet it survives: the formatted text is put behind the selection and does
    // not replace it.
    Select(0, 1);
    TJovFontInfoRec font;
    font.Name = "Arial";
    font.Size = 12;
    font.Color = 0x0000FF;  // red in blue-green-red order
    // Bit 1 gives strong and bit 8 strike; a Script of 1 adds the outer sup.
    font.Style = 1 | 8;
    font.Script = 1;
    view_->InsertFormattedText("hi", font, false);
    EXPECT_EQ(Text(),
              "x<sup><strike><strong><font style=\"font-size: 12pt; font-family:Arial; "
              "font-style:normal; color:#ff0000;\">hi</font></strong></strike></sup>");
}

TEST_F(SourceEditorTest, MoveCaretAndTextInsertion) {
    view_->SetText("<p>a</p>");
    // 1 moves to the end, which is 8 in this text, and 0 below moves to the start.
    view_->MoveCaret(1);
    EXPECT_EQ(Edit().textCursor().position(), 8);
    view_->InsertText("b", true);
    EXPECT_EQ(Text(), "<p>a</p>\nb");
    view_->MoveCaret(0);
    // The caret is at the start, but the line is added at the end and the caret stays at 0.
    view_->InsertTextLine("c", false, true);
    EXPECT_EQ(Text(), "<p>a</p>\nb\nc");
    EXPECT_EQ(Edit().textCursor().position(), 0);
    // Here the insert replaces the whole text instead of adding to it.
    EXPECT_TRUE(view_->InsertHTML("<hr>", true));
    EXPECT_EQ(Text(), "<hr>");
}

// A plain TEST, because the fixture would attach the view. The calls without a checked result must
// simply return when there is no control.
TEST(SourceEditorDetached, AnswersNeutrallyBeforeItIsAttached) {
    EnsureWidgetTestApp();
    auto view = MakeInterfaced<TJebSourceEditor>(0);
    // Filled beforehand, to show that GetHTML empties the string and does not leave it as it was.
    QString text = "x";
    view->GetHTML(text, false);
    EXPECT_TRUE(text.isEmpty());
    view->SetBold(true);
    view->InsertTable(1, 1);
    view->SetBounds(10, 10);
    view->SetFocus();
    EXPECT_FALSE(view->InsertHTML("<p>", false));
    EXPECT_EQ(view->GetHostWindow(), nullptr);
    EXPECT_EQ(view->GetProposalWindow(), nullptr);
    QString name;
    view->GetViewName(name);
    EXPECT_EQ(name, "SourceEditor");
    // Answers true even though there is no control that could have the focus.
    EXPECT_TRUE(view->IsFocused());
    EXPECT_EQ(view->GetParagraphCount(), -1);
}

TEST_F(SourceEditorTest, FitsTheContainerAndFollowsItsSize) {
    EXPECT_EQ(view_->GetHostWindow()->size(), container_->size());
    container_->resize(500, 300);
    // Lets resize events still in the queue reach the view before the sizes are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(view_->GetHostWindow()->size(), QSize(500, 300));
    EXPECT_EQ(Edit().size(), QSize(500, 300));
}

}  // namespace

namespace {

TEST_F(SourceEditorTest, MouseAndFocusFireTheViewsEvents) {
    // The callbacks write into one list, so their order is checked as well as their number.
    std::vector<std::string> fired;
    view_->SetOnSelectionFont([&](bool selected, const TJovFontInfoRec& font) {
        fired.push_back(std::string("font ") + (selected ? "1" : "0"));
        EXPECT_FALSE(font.Name.isEmpty());
    });
    view_->SetOnStateChange(
        [&](uint8_t kind) { fired.push_back("state " + std::to_string(kind)); });
    view_->SetOnSourceViewNotify([&](QWidget* control, int button) {
        EXPECT_EQ(control, view_->Control());
        fired.push_back("notify " + std::to_string(button));
    });
    TJebCaretInfoRec caret;
    view_->SetOnCaretMove([&](const TJebCaretInfoRec& c) { caret = c; });
    view_->SetText("<p>one</p>\n<p>two</p>");
    Select(11, 18);  // "<p>two<" on the second line

    QWidget* viewport = Edit().viewport();
    // The point at the caret, on the second line where the selection ends.
    const QPoint at = Edit().cursorRect().center();
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    // The right button reports itself by Qt's value 2 and fires no font or state event, so the
    // selection is left alone.
    EXPECT_EQ(fired, (std::vector<std::string>{"notify 2"}));
    fired.clear();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    // The press still sees the selection; the click has cleared it.
    EXPECT_EQ(fired, (std::vector<std::string>{"font 1", "font 0", "state 0"}));
    // Lines are counted from 1, and the click was on the second.
    EXPECT_EQ(caret.CaretY, 2);
}

TEST_F(SourceEditorTest, EditorOptionsSetWrapGutterAndFont) {
    TJovEditorOptionsRec options;
    options.SourceOptions.WordWrap = 0;
    options.SourceOptions.Gutter.Visible = 0;
    options.SourceOptions.Font.Name = "DejaVu Sans Mono";
    options.SourceOptions.Font.Size = 14;
    view_->SetEditorOptions(options);
    EXPECT_EQ(Edit().lineWrapMode(), QPlainTextEdit::NoWrap);
    // Without a gutter the text area begins right at the left edge of the content.
    EXPECT_EQ(Edit().viewport()->geometry().left(), Edit().contentsRect().left());
    EXPECT_EQ(Edit().font().pointSize(), 14);
    TJovEditorOptionsRec back;
    view_->GetEditorOptions(back);
    EXPECT_EQ(back.SourceOptions.Font.Name, "DejaVu Sans Mono");

    options.SourceOptions.WordWrap = 1;
    options.SourceOptions.Gutter.Visible = 1;
    // Automatic sizing is off, so the width of 40 has to be used exactly as given.
    options.SourceOptions.Gutter.AutoSize = 0;
    options.SourceOptions.Gutter.Width = 40;
    view_->SetEditorOptions(options);
    EXPECT_EQ(Edit().lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(Edit().viewport()->geometry().left() - Edit().contentsRect().left(), 40);

    TJovDefaultFontRec font;
    // Only the shown font's size is set. It replaces the 14 from the options and must also reach
    // both completion lists.
    font.ShownFont.Size = 11;
    view_->SetDefaultFont(font);
    EXPECT_EQ(Edit().font().pointSize(), 11);
    EXPECT_EQ(view_->Proposal()->Font().pointSize(), 11);
    EXPECT_EQ(view_->AutoComplete()->Proposal().Font().pointSize(), 11);
}

}  // namespace

/*
 * Table-driven checks of single editing commands: a case names a start body, one operation and the
 * exact HTML expected afterwards. The fixture's Load turns the brackets or the bar in the start
 * text into a real selection, the operation then acts on it, and Body reads the result back. Since
 * whole strings are compared, attribute order, spacing and the tbody the engine adds are part of
 * the expectation. Table operations first ask the editor which table, row and cell hold the
 * selection, so those cases must place it inside a cell.
 */
#include "EngineFixture.h"
#include "JebHTMLEditorUtils.h"

#include <functional>

namespace {

using TOperation = std::function<void(TJebHTMLEditor&)>;

// Plain pointers suffice because the table fills them with string literals, which live as long as
// the program. The name ends up in the test's name, so it must be unique in the table and use
// letters, digits and underscores alone.
struct TCommandCase {
    const char* name;
    const char* start;  // "[" and "]" mark the selection, "|" the caret
    TOperation operation;
    const char* body;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const TCommandCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineCommands : public EngineTest, public ::testing::WithParamInterface<TCommandCase> {};

TEST_P(EngineCommands, BodyAfterOperation) {
    const TCommandCase& c = GetParam();
    Load(QString::fromUtf8(c.start));
    c.operation(*editor);
    EXPECT_EQ(Body().toStdString(), c.body);
}

// A failed lookup is recorded by EXPECT_TRUE but does not stop the case, because ASSERT macros
// can't be used in a function that returns a value. The caller then goes on with a default
// reference.
TJebTableRef TableAt(TJebHTMLEditor& e) {
    TJebTableRef ref;
    EXPECT_TRUE(e.GetTableAtSelection(ref));
    return ref;
}

// Colours are passed with red in the lowest byte, so 0x0000FF comes out as #ff0000. The value
// 0x1FFFFFFF stands for no colour and is written as a fully transparent rgba.
const TCommandCase kCommandCases[] = {
    {"bold_on", "a[bc]d", [](TJebHTMLEditor& e) { e.SetBold(true); }, "a<b>bc</b>d"},
    {"bold_off", "a<b>[bc]</b>d", [](TJebHTMLEditor& e) { e.SetBold(false); }, "abcd"},
    {"bold_on_when_bold", "a<b>[bc]</b>d", [](TJebHTMLEditor& e) { e.SetBold(true); },
     "a<b>bc</b>d"},
    {"fore_color", "a[bc]d", [](TJebHTMLEditor& e) { e.ExecForeColor(0x0000FF); },
     "a<font color=\"#ff0000\">bc</font>d"},
    {"fore_color_none", "a[bc]d", [](TJebHTMLEditor& e) { e.ExecForeColor(0x1FFFFFFF); },
     "a<font color=\"rgba(0, 0, 0, 0)\">bc</font>d"},
    {"font_size_inside_font", "<font color=\"#ff0000\">[abc]</font>",
     [](TJebHTMLEditor& e) { e.SetFontSize(5); }, "<font color=\"#ff0000\" size=\"5\">abc</font>"},
    {"font_size_plain", "a[bc]d", [](TJebHTMLEditor& e) { e.SetFontSize(4); },
     "a<font size=\"4\">bc</font>d"},
    {"justify_once", "<p>a|bc</p>", [](TJebHTMLEditor& e) { e.AlignJustify(); },
     "<p style=\"text-align: justify; \">abc</p>"},
    {"justify_twice", "<p>a|bc</p>",
     [](TJebHTMLEditor& e) {
         // The command toggles: the first call sets text-align, the second removes it, and no
         // empty style attribute may stay behind on the paragraph.
         e.AlignJustify();
         e.AlignJustify();
     },
     "<p>abc</p>"},
    {"centre_in_cell", "<table><tr><td>a|b</td></tr></table>",
     [](TJebHTMLEditor& e) { e.AlignCenter(); },
     "<table><tbody><tr><td align=\"center\">ab</td></tr></tbody></table>"},
    {"bullets", "<p>a|bc</p>", [](TJebHTMLEditor& e) { e.InsertUnorderedList(); },
     "<ul><li>abc</li></ul>"},
    {"numbers", "<p>a|bc</p>", [](TJebHTMLEditor& e) { e.InsertOrderedList(); },
     "<ol><li>abc</li></ol>"},
    {"list_item_into_empty_li", "<ul><li>one</li><li>|</li></ul>",
     [](TJebHTMLEditor& e) { e.InsertHTML(QStringLiteral("<b>x</b>"), true, false); },
     "<ul><li>one</li><li><b>x</b></li></ul>"},
    {"list_item_after_li", "<ul><li>on|e</li><li>two</li></ul>",
     [](TJebHTMLEditor& e) { e.InsertHTML(QStringLiteral("x"), true, false); },
     "<ul><li>one</li><li>x</li><li>two</li></ul>"},
    {"list_item_outside_list", "<p>a|b</p>",
     [](TJebHTMLEditor& e) { e.InsertHTML(QStringLiteral("x"), true, false); }, "<p>a<br>xb</p>"},
    {"insert_html_line_breaks", "a|b",
     [](TJebHTMLEditor& e) { e.InsertHTML(QStringLiteral("x\r\ny"), false, false); }, "ax<br>yb"},
    {"insert_html_cleaned", "a|b",
     [](TJebHTMLEditor& e) {
         // The link element survives without its script address and its event handler, while the
         // script element goes together with its text.
         e.InsertHTML(QStringLiteral("<a href=\"javascript:alert(1)\" onclick=\"x()\">l</a>"
                                     "<script>x()</script>"),
                      false, false);
     },
     "a<a>l</a>b"},
    {"insert_column",
     "<table><tr><td width=\"50%\">[a]</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
     [](TJebHTMLEditor& e) {
         // The selection is in the first cell, so t.Cell + 1 puts the new column between a and b.
         // The 50% of the neighbouring cell is shared out as 25% and 25%, and the second row,
         // which has no width, gets a plain empty cell.
         const TJebTableRef t = TableAt(e);
         e.InsertTableColumn(t.Table, t.Cell, 0, t.Cell + 1);
     },
     "<table><tbody><tr><td width=\"25%\">a</td><td width=\"25%\"></td><td>b</td></tr>"
     "<tr><td>c</td><td></td><td>d</td></tr></tbody></table>"},
    {"insert_row_below", "<table><tr><td width=\"30\">[a]</td><td>b</td></tr></table>",
     [](TJebHTMLEditor& e) {
         // Row + 1 places the new row under the selected one. Its cells take over the widths of
         // the row above, here 30 and none, but not the text.
         const TJebTableRef t = TableAt(e);
         e.InsertTableRow(t.Table, t.Row + 1, false);
     },
     "<table><tbody><tr><td width=\"30\">a</td><td>b</td></tr>"
     "<tr><td width=\"30\"></td><td></td></tr></tbody></table>"},
    {"split_100", "<table><tr><td width=\"100\">[a]</td></tr><tr><td>b</td></tr></table>",
     [](TJebHTMLEditor& e) {
         // A width of 100 becomes 50 and 50. The row below has just one cell, which must now span
         // two columns to keep the table rectangular.
         const TJebTableRef t = TableAt(e);
         e.SplitTableCell(t.Table, t.Row, t.Cell);
     },
     "<table><tbody><tr><td width=\"50\">a</td><td width=\"50\"> </td></tr>"
     "<tr><td colspan=\"2\">b</td></tr></tbody></table>"},
    {"split_100_span_3",
     "<table><tr><td width=\"100\" "
     "colspan=\"3\">[a]</td></tr><tr><td>b</td><td>c</td><td>d</td></tr></table>",
     [](TJebHTMLEditor& e) {
         // A cell that already spans several columns gives one of them away, so the other rows
         // stay as they are. The width follows the columns: two thirds of 100 is rounded to 67,
         // and 33 is left for the new cell.
         const TJebTableRef t = TableAt(e);
         e.SplitTableCell(t.Table, t.Row, t.Cell);
     },
     "<table><tbody><tr><td width=\"67\" colspan=\"2\">a</td><td width=\"33\"> </td></tr>"
     "<tr><td>b</td><td>c</td><td>d</td></tr></tbody></table>"},
    {"merge_right", "<table><tr><td>[a]</td><td>b</td></tr></table>",
     [](TJebHTMLEditor& e) {
         // The merged cell keeps the text of the left cell alone; b is gone from the expected
         // body.
         const TJebTableRef t = TableAt(e);
         e.MergeCellRight(t.Table, t.Row, t.Cell);
     },
     "<table><tbody><tr><td colspan=\"2\">a</td></tr></tbody></table>"},
    {"upper_case_keeps_nbsp", "[a&nbsp;<i>b</i>]c",
     [](TJebHTMLEditor& e) { e.ChangeSelectionCase(true); }, "A&nbsp;<i>B</i>c"},
    {"lower_case", "[AB]C", [](TJebHTMLEditor& e) { e.ChangeSelectionCase(false); }, "abC"},
};

INSTANTIATE_TEST_SUITE_P(Table, EngineCommands, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Checks what the editor reports about the formatting at the caret. Each table row loads a small
 * body with a "|" in it and lists the expected answer of seven queries. One parameterized test
 * sets the same three defaults, loads the body and asks the queries in turn, so a new case needs
 * only a new row.
 */
#include "EngineFixture.h"

namespace {

struct TFormatCase {
    const char* name;
    const char* start;
    // A sum of bits: bold alone gives 1, and bold, italic, underline and strike together give 15.
    uint8_t styles;
    // With the defaults (size 3, Arial, black) the caret's element decides:
    // 0, empty and -1 when it names none.
    int size;
    const char* fontName;
    // Red sits in the lowest byte, so "color: red" is 0x0000FF here, not 0xFF0000; pure green
    // reads the same either way.
    int32_t color;
    // The rows use 0 without an alignment, 1 for centre, 2 for right and 3 for justify.
    int alignment;
    int listType;
    bool inTable;
};

void PrintTo(const TFormatCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineFormatState : public EngineTest, public ::testing::WithParamInterface<TFormatCase> {};

TEST_P(EngineFormatState, QueriesAnswerFromTheCaret) {
    const TFormatCase& c = GetParam();
    editor->SetDefaultFontSize(3);
    editor->SetDefaultFontName(QStringLiteral("Arial"));
    editor->SetDefaultColor(0);
    Load(QString::fromUtf8(c.start));
    EXPECT_EQ(editor->GetFontStyles(), c.styles);
    EXPECT_EQ(editor->GetFontSize(), c.size);
    EXPECT_EQ(editor->GetFontName().toStdString(), c.fontName);
    EXPECT_EQ(editor->GetForeColor(), c.color);
    EXPECT_EQ(editor->GetAlignment(), c.alignment);
    EXPECT_EQ(editor->GetListType(), c.listType);
    EXPECT_EQ(editor->IsInTable(), c.inTable);
}

const TFormatCase kFormatCases[] = {
    {"plain", "<p>a|b</p>", 0, 0, "", -1, 0, 0, false},
    {"nested_styles", "<b><i><u><strike>a|b</strike></u></i></b>", 15, 0, "", -1, 0, 0, false},
    {"font_size_and_face", "<font size=\"5\" face=\"Arial\">a|b</font>", 0, 5, "Arial", -1, 0, 0,
     false},
    {"face_of_its_own", "<font face=\"Courier\">a|b</font>", 0, 0, "Courier", -1, 0, 0, false},
    {"size_in_style", "<span style=\"font-size: 16px\">a|b</span>", 0, 16, "", -1, 0, 0, false},
    {"colour_inside_bold", "<font color=\"#00ff00\"><b>a|b</b></font>", 1, 0, "", 0x00FF00, 0, 0,
     false},
    {"red_style", "<span style=\"color: red\">a|b</span>", 0, 0, "", 0x0000FF, 0, 0, false},
    {"centred", "<p align=\"center\">a|b</p>", 0, 0, "", -1, 1, 0, false},
    {"justified_style", "<p style=\"text-align: justify\">a|b</p>", 0, 0, "", -1, 3, 0, false},
    {"bullets", "<ul><li>a|b</li></ul>", 0, 0, "", -1, 0, 1, false},
    {"numbers_in_bold", "<ol><li><b>a|b</b></li></ol>", 1, 0, "", -1, 0, 2, false},
    {"table_cell", "<table><tr><td align=\"right\">a|b</td></tr></table>", 0, 0, "", -1, 2, 0,
     true},
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, EngineFormatState, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Checks the editor's free conversion helpers without creating an editor: font sizes, colours,
 * lengths, variants, clipboard HTML and addresses. Most tests loop over small tables of input and
 * expected output and stream the input into the message, so that a failure shows which row it
 * belongs to. The helpers report bad input through their return value, such as 0, -1 or an empty
 * string, and the tables pin down which one applies.
 */
#include "JebHTMLEditorUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineConversions, FontSizesBothWays) {
    // Sizes 1 to 7 are HTML font sizes and map to points, for example 3 to 12. Larger numbers pass
    // through as points already, 0 stays 0, and the negative size gives -1.
    const std::pair<int, int> toPoints[] = {{-3, -1}, {0, 0}, {1, 8},  {3, 12},
                                            {7, 36},  {8, 8}, {20, 20}};
    for (const auto& [size, points] : toPoints)
        EXPECT_EQ(FontSizeToPoints(size), points) << size;
    // The way back needs an exact match: 18 points is size 5, but 13 and 40 have no size and give
    // -1. A number as small as 5 is returned as it is.
    const std::pair<int, int> toSize[] = {{5, 5}, {8, 1}, {13, -1}, {18, 5}, {36, 7}, {40, -1}};
    for (const auto& [points, size] : toSize)
        EXPECT_EQ(PointsToFontSize(points), size) << points;
}

TEST(EngineConversions, ColoursAreWindowsValues) {
    // The bytes are in reverse order to the HTML text: #123456 becomes 0x563412. Unknown names,
    // bad digits and empty text all give 0, which is also the value of black, so a caller can't
    // tell them apart by the result.
    const std::pair<const char*, int32_t> parsed[] = {
        {"#FF0000", 0x0000FF},     {"red", 0x0000FF},   {"Red", 0x0000FF}, {"#123456", 0x563412},
        {"yellowgreen", 0x32CD9A}, {"nosuchcolour", 0}, {"#zz0000", 0},    {"", 0},
    };
    for (const auto& [text, value] : parsed)
        EXPECT_EQ(ParseHTMLColor(QString::fromLatin1(text)), value) << text;
    EXPECT_EQ(ColorToHTMLColor(0x563412).toStdString(), "#123456");
    EXPECT_EQ(ExecColorText(0x0000FF).toStdString(), "#FF0000");
    EXPECT_EQ(ExecColorText(0x1FFFFFFF).toStdString(), "transparent");
}

TEST(EngineConversions, ColourNameTableHoldsTheCssKeywords) {
    const auto table = HTMLColorNameTable();
    // This has to be an ASSERT, since front() and back() below are undefined on an empty table.
    ASSERT_EQ(table.size(), 147u);
    EXPECT_STREQ(table.front().Name, "aliceblue");
    EXPECT_STREQ(table.front().Value, "F0F8FF");
    EXPECT_STREQ(table.back().Name, "yellowgreen");
    // Strictly less between neighbours proves both the sorting and the absence of duplicates. The
    // QByteArray wrappers make it compare the letters; bare char pointers would be compared as
    // addresses.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(QByteArray(table[i - 1].Name), QByteArray(table[i].Name)) << table[i].Name;
    EXPECT_EQ(ColorNameToHex(QStringLiteral("grey")), ColorNameToHex(QStringLiteral("gray")));
    // This lookup is case-sensitive and answers a miss with an empty string, whereas
    // ParseHTMLColor accepts "Red".
    EXPECT_EQ(ColorNameToHex(QStringLiteral("Red")).toStdString(), "");
}

TEST(EngineConversions, LengthsAndWidths) {
    // The unit is dropped without conversion, so 9PT is 9. Text without a number gives 1, but
    // empty text gives 0.
    const std::pair<const char*, int> lengths[] = {
        {"12px", 12}, {"9PT", 9}, {"", 0}, {"wide", 1}, {"7", 7}};
    for (const auto& [text, value] : lengths)
        EXPECT_EQ(ParseCSSLength(QString::fromLatin1(text)), value) << text;
    // Halving is done in whole percents and rounds down, so 5% becomes 2%, yet it never reaches
    // zero: 1% stays 1%. Widths that aren't percentages come back unchanged.
    const std::pair<const char*, const char*> widths[] = {
        {"50%", "25%"}, {"5%", "2%"}, {"1%", "1%"}, {"120", "120"}, {"", ""}};
    for (const auto& [width, half] : widths)
        EXPECT_EQ(HalvePercentWidth(QString::fromLatin1(width)).toStdString(), half) << width;
    EXPECT_EQ(VariantToInt(QVariant(QStringLiteral(" 42 "))), 42);
    EXPECT_EQ(VariantToInt(QVariant(QStringLiteral("x"))), 0);
    EXPECT_EQ(VariantToText(QVariant(3)).toStdString(), "3");
    // A list has no text form in QVariant, so the result is empty.
    EXPECT_EQ(VariantToText(QVariant(QVariantList{1})).toStdString(), "");
}

TEST(EngineConversions, ClipboardHTMLDescription) {
    // There are no fragment offsets in this header, so the fragment has to be found through its
    // comment markers.
    const QString cf = QStringLiteral(
        "Version:0.9\r\nStartHTML:0000000105\r\nSourceURL:https://host.test/a/b.html\r\n"
        "<html><body><!--StartFragment--><p>x</p><!--EndFragment--></body></html>");
    const TJebClipboardHTML parsed = ParseClipboardHTML(cf);
    EXPECT_EQ(parsed.SourceURL.toStdString(), "https://host.test/a/b.html");
    EXPECT_EQ(parsed.Fragment.toStdString(), "<p>x</p>");
    const TJebClipboardHTML broken = ParseClipboardHTML(QStringLiteral("<p>no header</p>"));
    EXPECT_TRUE(broken.SourceURL.isEmpty());
    EXPECT_TRUE(broken.Fragment.isEmpty());

    // Sane byte offsets win over the markers, counted in UTF-8.
    const QByteArray html = QStringLiteral("<p>\u00fc<b>o</b>x</p>").toUtf8();
    // Offsets count from the start of the header, which is 105 bytes long. The fragment starts
    // after the three bytes of <p>, at 108, and is 10 bytes long: two for the umlaut and eight for
    // <b>o</b>, which gives 118. Counted in characters instead, the end would fall one too late
    // and take in the x.
    const QByteArray head =
        "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000123\r\n"
        "StartFragment:0000000108\r\nEndFragment:0000000118\r\n";
    ASSERT_EQ(head.size(), 105);
    const TJebClipboardHTML byOffsets = ParseClipboardHTML(QString::fromUtf8(head + html));
    EXPECT_EQ(byOffsets.Fragment, QStringLiteral("\u00fc<b>o</b>"));
}

TEST(EngineConversions, WordVmlBlocksGoTheirFallbackStays) {
    // Both spellings of the condition, IF and if, must match, and each block must end at its own
    // endif. Otherwise the image between the two shapes would be swallowed. For the fallback block
    // just the condition tags go and its content stays.
    const QString fragment = QStringLiteral(
        "<p>a</p><!--[IF gte vml 1]><v:shape>one</v:shape><![endif]-->"
        "<![if !vml]><img src=\"x.png\"><![endif]>"
        "<!--[if gte vml 1]><v:shape>two</v:shape><![endif]--><p>b</p>");
    EXPECT_EQ(RemoveVMLBlocks(fragment).toStdString(), "<p>a</p><img src=\"x.png\"><p>b</p>");
}

TEST(EngineConversions, RebaseOnlyLocalCopiesOfSourcePaths) {
    // A file address is rebased when its path without the drive, /pics/a.png, occurs in the
    // clipboard HTML and a source page is known. The remaining rows each break one of these
    // conditions and expect an empty result.
    const QString clip = QStringLiteral("<img src=\"/pics/a.png\">");
    struct {
        const char* address;
        const char* source;
        const char* result;
    } const cases[] = {
        {"file:///C:/pics/a.png", "https://host.test/page", "https://host.test/pics/a.png"},
        {"file:///C:/pics/a.png", "http://host.test:8080/page", "http://host.test/pics/a.png"},
        {"file:///C:/other.png", "https://host.test/page", ""},
        {"http://host.test/pics/a.png", "https://host.test/page", ""},
        {"file:///C:/pics/a.png", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RebaseURL(QString::fromLatin1(c.address), clip, QString::fromLatin1(c.source))
                      .toStdString(),
                  c.result)
            << c.address << " " << c.source;
    EXPECT_EQ(StripUscMarker(QStringLiteral("x!x-usc:http://a/b")).toStdString(), "http://a/b");
    EXPECT_TRUE(StripUscMarker(QStringLiteral("http://a/b")).isEmpty());
}

}  // namespace

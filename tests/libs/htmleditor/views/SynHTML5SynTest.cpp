/*
 * Checks an HTML tokenizer line by line, its keyword and reference tables, and a highlighter that
 * colours whole documents. A line's tokens are turned into a string with one letter for each
 * character, so a table of cases can state the expected colouring beside the input. The range
 * state is passed by reference from line to line, which is how a comment or a quoted value goes on
 * past a line's end. The last test reads the colours and states that the highlighter leaves on the
 * blocks of a real document.
 */
#include "JebSourceHighlighter.h"
#include "SynHTML5Syn.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using TK = TSynHTML5Syn::TtkTokenKind;
using TR = TSynHTML5Syn::TRangeState;

// The letters are those used in the expected strings below; a new kind needs a letter of its own
// here. The '?' after the switch stands in no expected string, so a kind without a letter fails
// the comparison.
char Letter(TK kind) {
    switch (kind) {
        case TK::Amp:
            return 'A';
        case TK::Comment:
            return 'C';
        case TK::Identifier:
            return 'I';
        case TK::Key:
            return 'K';
        case TK::Null:
            return 'N';
        case TK::Space:
            return '.';
        case TK::Symbol:
            return 'Y';
        case TK::Text:
            return 'T';
        case TK::UndefKey:
            return 'U';
        case TK::Value:
            return 'V';
    }
    return '?';
}

// One letter per character of the line: the kind of the token holding it.
std::string Kinds(const QString& line, TR& range) {
    // Starts out as dashes, so a character that no token covers stays '-' and fails the
    // comparison.
    std::string kinds(static_cast<size_t>(line.size()), '-');
    for (const auto& t : TSynHTML5Syn::TokenizeLine(line, range)) {
        for (int i = t.Start; i < t.Start + t.Length; ++i)
            kinds[static_cast<size_t>(i)] = Letter(t.Kind);
    }
    return kinds;
}

// lines and kinds run in parallel: each line needs its string, with one letter for each of its
// characters.
struct TLinesCase {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores, as gtest demands.
    const char* name;
    QStringList lines;
    std::vector<std::string> kinds;
    TR end;
};

class SynHTML5SynLines : public testing::TestWithParam<TLinesCase> {};

TEST_P(SynHTML5SynLines, ColoursEachCharacterAndCarriesTheState) {
    const TLinesCase& c = GetParam();
    // Set once, outside the loop, so each line starts in the state the line before it left.
    TR range = TR::Text;
    for (int i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(Kinds(c.lines[i], range), c.kinds[static_cast<size_t>(i)]) << "line " << i;
    EXPECT_EQ(range, c.end);
}

// The slash counts with the tag's name: "/div" is one key of four letters, but "br/" and "/br" are
// unknown. Quotes belong to the value, so 'x y' gives five V. A space is '.' inside a tag and T in
// text. A reference without its semicolon, such as "&#160 ", stays text.
INSTANTIATE_TEST_SUITE_P(
    Table, SynHTML5SynLines,
    testing::Values(
        TLinesCase{"CapitalTag", {"<DIV>"}, {"YKKKY"}, TR::Text},
        TLinesCase{"ClosingTagIsOneKey", {"</div>"}, {"YKKKKY"}, TR::Text},
        TLinesCase{"UnknownTag", {"<divx>"}, {"YUUUUY"}, TR::Text},
        TLinesCase{"SelfClosedBrWithoutSpace", {"<br/>"}, {"YUUUY"}, TR::Text},
        TLinesCase{"EmptyElementHasNoClosingKey", {"</br>"}, {"YUUUY"}, TR::Text},
        TLinesCase{"Attributes", {"<p class=big id='x y'>"}, {"YK.IIIIIYVVV.IIYVVVVVY"}, TR::Text},
        TLinesCase{"DoubleQuotedValueCarriedOn",
                   {"<a href=\"one", "two\" x>t"},
                   {"YK.IIIIYVVVV", "VVVV.IYT"},
                   TR::Text},
        TLinesCase{"OpenValueAtLineEnd", {"<a title=\"x"}, {"YK.IIIIIYVV"}, TR::DoubleQuoteValue},
        TLinesCase{
            "References", {"&amp;&#160;&#x41; a&lt;b"}, {"AAAAAAAAAAAAAAAAATTAAAAT"}, TR::Text},
        TLinesCase{"NotReferences", {"&Yuml; &#160 &x"}, {"TTTTTTTTTTTTTTT"}, TR::Text},
        TLinesCase{"CommentCarriedOn",
                   {"a<!-- one", "", "two --><b>"},
                   {"TCCCCCCCC", "", "CCCCCCCYKY"},
                   TR::Text},
        TLinesCase{"OpenComment", {"<!-- still", "open"}, {"CCCCCCCCCC", "CCCC"}, TR::Comment},
        TLinesCase{"AmpersandRightAfterOpen", {"<&x"}, {"YTT"}, TR::Text}),
    [](const testing::TestParamInfo<TLinesCase>& info) { return std::string(info.param.name); });

TEST(SynHTML5SynTable, EveryKeywordHasABucketOfItsOwn) {
    const QList<QString>& words = TSynHTML5Syn::Keywords();
    ASSERT_EQ(words.size(), 250);
    QSet<int> buckets;
    for (const QString& word : words) {
        // As many buckets as words means that no two words share one. A word added to the table
        // must keep this true.
        buckets.insert(TSynHTML5Syn::KeyHash(word));
        // The lookup ignores case: the upper-case form is found as well.
        EXPECT_TRUE(TSynHTML5Syn::IsKeyword(word.toUpper())) << word.toStdString();
    }
    EXPECT_EQ(buckets.size(), 250);
    for (const char* word : {"/br", "/img", "divx", "", "!doc"})
        EXPECT_FALSE(TSynHTML5Syn::IsKeyword(QString::fromLatin1(word))) << word;
}

TEST(SynHTML5SynTable, NamedReferences) {
    const QList<QString>& refs = TSynHTML5Syn::References();
    EXPECT_EQ(refs.size(), 249);
    // The set has the size of the list, so no reference is listed twice.
    EXPECT_EQ(QSet<QString>(refs.cbegin(), refs.cend()).size(), 249);
    for (const char* kept : {"&brkbar;", "&die;", "&hibar;", "&yuml;", "&Aacute;"})
        EXPECT_TRUE(refs.contains(QString::fromLatin1(kept))) << kept;
    // Names are told apart by case: "&yuml;" is in the list and "&Yuml;" is not.
    for (const char* dropped : {"&Yuml;", "&lrm;", "&rlm;", "&tilde;", "&zwj;", "&zwnj;"})
        EXPECT_FALSE(refs.contains(QString::fromLatin1(dropped))) << dropped;
}

// The formats a block carries after highlighting, at one character.
QColor ForegroundAt(const QTextBlock& block, int position) {
    // A range covers its start but not its end. A character outside the ranges gives an invalid
    // colour, which the test below takes as plain text.
    for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
        if (position >= r.start && position < r.start + r.length)
            return r.format.foreground().color();
    }
    return {};
}

TEST(SourceHighlighter, StyleAndScriptBlocksGetTheirOwnColours) {
    EnsureWidgetTestApp();
    QPlainTextEdit edit;
    // Attached while the document is still empty; setting the text then highlights it, and the
    // formats are read without running an event loop.
    TJebSourceHighlighter highlighter(edit.document());
    edit.setPlainText(
        QStringLiteral("<style>\nbody { color: red; }\n</style>\n<p>color</p>\n"
                       "<script>var x;</script><p>var</p>"));
    QTextDocument* doc = edit.document();
    const QTextBlock css = doc->findBlockByNumber(1);
    // A block's state is the one at its end, so the line with the opening tag already carries the
    // style scheme.
    EXPECT_EQ(TJebSourceHighlighter::SchemeOf(doc->findBlockByNumber(0).userState()),
              TJebSourceHighlighter::CSSStyle);
    EXPECT_EQ(ForegroundAt(css, css.text().indexOf("color")),
              TJebSourceHighlighter::CSSFormat(TJebCSSSyn::TKind::Property).foreground().color());
    EXPECT_EQ(ForegroundAt(css, css.text().indexOf("red")),
              TJebSourceHighlighter::CSSFormat(TJebCSSSyn::TKind::Value).foreground().color());

    // After the closing tag the block is HTML again: the word is text.
    const QTextBlock html = doc->findBlockByNumber(3);
    // The scheme sits above the low eight bits of the state.
    EXPECT_EQ(html.userState() >> 8, TJebSourceHighlighter::HTML);
    EXPECT_EQ(ForegroundAt(html, 1), QColor(128, 0, 255));
    EXPECT_FALSE(ForegroundAt(html, html.text().indexOf("color")).isValid());

    // Here the scheme changes within one line: the first "var" is a script keyword, the last one
    // is a paragraph's text.
    const QTextBlock script = doc->findBlockByNumber(4);
    const QColor jsKey =
        TJebSourceHighlighter::JScriptFormat(TJebJScriptSyn::TKind::Key).foreground().color();
    EXPECT_EQ(ForegroundAt(script, script.text().indexOf("var")), jsKey);
    EXPECT_NE(ForegroundAt(script, script.text().lastIndexOf("var")), jsKey);
}

}  // namespace

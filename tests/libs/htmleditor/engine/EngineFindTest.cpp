/*
 * Covers two search layers that use different result codes: the editor's own FindText, and
 * TJebEditorFindReplace, which works either on the page or, with HTML mode off, on a plain text
 * editor. Each test places the caret or selection first, because the position decides which hits
 * lie ahead. For TJebEditorFindReplace, 0 means a hit is selected, 1 nothing found, 2 and 3 hits
 * only on the other side of the caret, and 4 no search to repeat. Replace returns such a code as
 * well and gives the number of replacements through its count argument.
 */
#include "EngineFixture.h"
#include "JebEditorFindReplace.h"

#include <QPlainTextEdit>

namespace {

using EngineFind = EngineTest;

// The engine's own search: 4 a hit, 2 the miss after a hit and every
// repetition of it, 1 nothing.
TEST_F(EngineFind, FindTextCodesWrapAfterTheLastHit) {
    Load(QStringLiteral("<p>|one two</p><p>one</p>"));
    EXPECT_EQ(editor->FindText(QString(), 0, true, false, false, false), 1);
    // The third argument set to true ignores case, so "ONE" finds "one". With false, in the last
    // line of this test, "One" is not found.
    EXPECT_EQ(editor->FindText(QStringLiteral("ONE"), 0, true, false, false, false), 4);
    EXPECT_EQ(editor->GetSelectedText().toStdString(), "one");
    EXPECT_EQ(editor->FindText(QStringLiteral("one"), 0, true, false, false, false), 4);
    EXPECT_EQ(editor->GetSelectedText().toStdString(), "one");
    EXPECT_EQ(editor->FindText(QStringLiteral("one"), 0, true, false, false, false), 2);
    // Repeated: answered at once, even though the document now has a hit.
    editor->SetBodyHTML(QStringLiteral("one"));
    EXPECT_EQ(editor->FindText(QStringLiteral("one"), 0, true, false, false, false), 2);
    // The last argument starts a new search. It drops the remembered miss, and the same text is
    // found in the new body.
    EXPECT_EQ(editor->FindText(QStringLiteral("one"), 0, true, false, false, true), 4);
    EXPECT_EQ(editor->FindText(QStringLiteral("three"), 0, true, false, false, false), 1);
    EXPECT_EQ(editor->FindText(QStringLiteral("One"), 0, false, false, false, true), 1);
}

TEST_F(EngineFind, FindTextHonoursWholeWordAndDirection) {
    Load(QStringLiteral("|concat cat"));
    EXPECT_EQ(editor->FindText(QStringLiteral("cat"), 0, true, true, false, true), 4);
    EXPECT_EQ(editor->GetSelectionType().toStdString(), "Text");
    editor->SelectRange(0, 0);
    Load(QStringLiteral("cat dog cat|"));
    EXPECT_EQ(editor->FindText(QStringLiteral("cat"), 1, true, false, true, true), 4);
    // The search runs upwards from the caret at the end, so it must stop at the second "cat",
    // which starts at 8, and not at the one at 0.
    EXPECT_EQ(editor->KitState().value(QStringLiteral("selectionStart")).toInt(), 8);
}

struct TFindCase {
    const char* name;
    const char* start;
    const char* text;
    uint8_t direction;  // 0 up, 1 down
    uint8_t matchCase;
    int code;
};

void PrintTo(const TFindCase& c, std::ostream* os) {
    *os << c.name;
}

class FindInDocument : public EngineTest, public ::testing::WithParamInterface<TFindCase> {};

TEST_P(FindInDocument, AnswersTheCodeOfTheSearch) {
    const TFindCase& c = GetParam();
    Load(QString::fromUtf8(c.start));
    TJebEditorFindReplace find;
    find.SetDocument(editor->page());
    TJovFindOptionsRec options;
    options.Direction = c.direction;
    options.MatchCase = c.matchCase;
    // With this origin the search starts at the caret, which makes the codes for hits on the other
    // side possible.
    options.Origin = 1;
    EXPECT_EQ(find.Find(QString::fromUtf8(c.text), options), c.code);
}

// The two "only" cases hold one hit behind the caret as seen in the search direction. It is
// reported as 2 or 3 instead of being selected, so that the caller can decide about going on from
// the other end.
const TFindCase kFindCases[] = {
    {"found_down", "|a abc", "ABC", 1, 0, 0},
    {"only_below_searching_up", "|a abc", "abc", 0, 0, 2},
    {"only_above_searching_down", "abc a|", "abc", 1, 0, 3},
    {"absent", "abc|", "xyz", 1, 0, 1},
    {"other_case_with_match_case", "|ABC", "abc", 1, 1, 1},
    {"empty_text", "|abc", "", 1, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, FindInDocument, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both modes must answer 4 before any Find was made, and changing the mode does not invent a
// search.
TEST_F(EngineFind, FindNextWithoutASearchHasNothingToRepeat) {
    TJebEditorFindReplace find;
    find.SetDocument(editor->page());
    EXPECT_EQ(find.FindNext(), 4);
    QPlainTextEdit source;
    find.SetSourceEditor(&source);
    find.SetHTMLMode(false);
    EXPECT_EQ(find.FindNext(), 4);
}

TEST_F(EngineFind, ReplaceAllInTheDocumentWalksEveryHit) {
    Load(QStringLiteral("|a b a b A"));
    TJebEditorFindReplace find;
    find.SetDocument(editor->page());
    TJovFindOptionsRec options;
    options.ReplaceAll = 1;
    options.WholeWord = 1;
    int count = 0;
    // The replacement holds the search text: it is not found again.
    EXPECT_EQ(find.Replace(QStringLiteral("a"), QStringLiteral("xa"), count, options), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Body().toStdString(), "xa b xa b xa");
}

// The hit of a search without match case is replaced by a match case
// replace only when its letters match too.
TEST_F(EngineFind, ReplaceHonoursMatchCaseForTheCurrentHit) {
    // Both runs start with "ABC" selected by a search that ignores case. With match case on, it is
    // left alone and the search moves to "abc", so count is 0; with it off, "ABC" is replaced and
    // the next hit is selected. The result is 0 either way, so count and body tell them apart.
    for (const uint8_t matchCase : {uint8_t{1}, uint8_t{0}}) {
        Load(QStringLiteral("|ABC abc"));
        TJebEditorFindReplace find;
        find.SetDocument(editor->page());
        TJovFindOptionsRec options;
        options.Origin = 1;
        ASSERT_EQ(find.Find(QStringLiteral("abc"), options), 0);
        // Replace must take the current selection as its hit here and not begin a new search.
        options.NewSearch = 0;
        options.MatchCase = matchCase;
        int count = 0;
        EXPECT_EQ(find.Replace(QStringLiteral("abc"), QStringLiteral("x"), count, options), 0);
        EXPECT_EQ(count, matchCase ? 0 : 1);
        EXPECT_EQ(Body().toStdString(), matchCase ? "ABC abc" : "x abc");
    }
}

struct TSourceCase {
    const char* name;
    uint8_t wholeWord;
    uint8_t matchCase;
    const char* text;
    int count;
};

void PrintTo(const TSourceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplaceAllInSource : public ::testing::TestWithParam<TSourceCase> {};

// The replacement contains a backslash and a digit to prove that it is inserted literally and not
// read as a group reference. One undo must bring back the full original text, so all replacements
// have to form a single undo step.
TEST_P(ReplaceAllInSource, HonoursWholeWordAndMatchCase) {
    const TSourceCase& c = GetParam();
    QPlainTextEdit source;
    source.setPlainText(QStringLiteral("cat concat Cat cat_1"));
    TJebEditorFindReplace find;
    find.SetSourceEditor(&source);
    find.SetHTMLMode(false);
    TJovFindOptionsRec options;
    options.ReplaceAll = 1;
    options.WholeWord = c.wholeWord;
    options.MatchCase = c.matchCase;
    int count = 0;
    EXPECT_EQ(find.Replace(QStringLiteral("cat"), QStringLiteral("d\\1g"), count, options), 1);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(source.toPlainText().toStdString(), c.text);
    source.undo();
    EXPECT_EQ(source.toPlainText().toStdString(), "cat concat Cat cat_1");
}

// The source is "cat concat Cat cat_1". Without limits all four are hits, even inside "concat".
// The underscore counts as a word character, so "cat_1" drops out with whole words, and match case
// then removes "Cat" as well.
const TSourceCase kSourceCases[] = {
    {"every_occurrence", 0, 0, "d\\1g cond\\1g d\\1g d\\1g_1", 4},
    {"whole_words", 1, 0, "d\\1g concat d\\1g cat_1", 2},
    {"whole_words_match_case", 1, 1, "d\\1g concat Cat cat_1", 1},
};

INSTANTIATE_TEST_SUITE_P(Table, ReplaceAllInSource, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindInSource, FindsAndReplacesTheSelection) {
    QPlainTextEdit source;
    source.setPlainText(QStringLiteral("one Two two"));
    TJebEditorFindReplace find;
    find.SetSourceEditor(&source);
    find.SetHTMLMode(false);
    TJovFindOptionsRec options;
    options.MatchCase = 1;
    EXPECT_EQ(find.Find(QStringLiteral("two"), options), 0);
    EXPECT_EQ(source.textCursor().selectionStart(), 8);
    // A selection of another case is not the match case search's hit.
    QTextCursor cursor = source.textCursor();
    // Positions 4 to 7 select "Two", which differs from the search text by its capital letter
    // alone.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    source.setTextCursor(cursor);
    int count = 0;
    options.NewSearch = 0;
    // Nothing is replaced, but the search goes on and selects "two" at 8, which the next Replace
    // then uses.
    EXPECT_EQ(find.Replace(QStringLiteral("two"), QStringLiteral("2"), count, options), 0);
    EXPECT_EQ(count, 0);
    // Replaced, and no further "two" of that case.
    EXPECT_EQ(find.Replace(QStringLiteral("two"), QStringLiteral("2"), count, options), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(source.toPlainText().toStdString(), "one Two 2");
    options.Direction = 0;
    options.NewSearch = 1;
    // With this origin the caret does not matter: it stands at the very start, where nothing lies
    // above it, and the upward search still finds "one".
    options.Origin = 0;
    source.moveCursor(QTextCursor::Start);
    EXPECT_EQ(find.Find(QStringLiteral("one"), options), 0);
    EXPECT_EQ(find.Find(QStringLiteral("three"), options), 1);
}

}  // namespace

/*
 * Checks the view's formatting, classification and spelling calls against a real page. A test
 * loads a body whose markers set the selection, runs a command, then compares the whole body or a
 * value that a script reads from the DOM. Two parameterised suites cover paragraph colour and the
 * selection kinds, and the last test corrects a word through the spelling target and undoes it.
 */
#include "FenwyrFixture.h"

namespace {

TEST_F(FenwyrTest, InsertTableAppendsToTheSelectionsParent) {
    // The caret stands between a and b, yet the table is expected after "ab": it is appended to
    // the paragraph that holds the caret, not inserted at the caret.
    Load(QStringLiteral("<p>a|b</p>"));
    view->InsertTable(2, 3);
    EXPECT_EQ(Kit(QStringLiteral("document.querySelector('p > table') !== null")).toBool(), true)
        << Body().toStdString();
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('table tr').length")).toInt(), 2);
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('td[width=\"26%\"]').length")).toInt(),
              6);
    EXPECT_TRUE(Body().startsWith(QStringLiteral("<p>ab<table border=\"0\" width=\"80%\"><tbody>")))
        << Body().toStdString();
}

TEST_F(FenwyrTest, BlockQuoteGoesInAndOut) {
    // The second paragraph is there to show that only the block with the caret is wrapped, and
    // that the second toggle restores the first body exactly.
    Load(QStringLiteral("<p>qu|ote</p><p>rest</p>"));
    view->ToggleBlockQuote();
    EXPECT_EQ(Body(), QStringLiteral("<blockquote><p>quote</p></blockquote><p>rest</p>"));
    view->ToggleBlockQuote();
    EXPECT_EQ(Body(), QStringLiteral("<p>quote</p><p>rest</p>"));
}

TEST_F(FenwyrTest, IncreaseIndentLeavesNoDirOrStyleOnQuotes) {
    // The old quote starts with both attributes, so the zero expected below covers quotes that
    // were already in the body as well as the one the indent adds.
    Load(
        QStringLiteral("<blockquote dir=\"ltr\" style=\"margin: 0\"><p>old</p></blockquote>"
                       "<p>in|dent</p>"));
    view->IncreaseIndent();
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('blockquote').length")).toInt(), 2)
        << Body().toStdString();
    EXPECT_EQ(Kit(QStringLiteral("document.querySelectorAll('blockquote[dir], blockquote[style]')"
                                 ".length"))
                  .toInt(),
              0)
        << Body().toStdString();
}

// Body carries the selection markers; Expected is the body after colouring, where the markers are
// gone.
struct TParagraphColorCase {
    const char* Body;
    const char* Expected;
};

class FenwyrParagraphColorTest : public FenwyrTest,
                                 public ::testing::WithParamInterface<TParagraphColorCase> {};

TEST_P(FenwyrParagraphColorTest, ColoursTheParagraphsOfTheSelection) {
    Load(QString::fromUtf8(GetParam().Body));
    view->SetParagraphColor(0x0000FF);  // red as 0x00BBGGRR
    EXPECT_EQ(Body(), QString::fromUtf8(GetParam().Expected));
}

// A caret colours its own paragraph, and bare text is first wrapped in one. A selection from
// inside the first paragraph into the second colours both in full and leaves the third alone.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, FenwyrParagraphColorTest,
    ::testing::Values(
        TParagraphColorCase{"<p>o|ne</p><p>two</p>",
                            "<p style=\"background-color: rgb(255, 0, 0);\">one</p><p>two</p>"},
        TParagraphColorCase{"bare te|xt",
                            "<p style=\"background-color: rgb(255, 0, 0);\">bare text</p>"},
        TParagraphColorCase{"<p>o[ne</p><p>tw]o</p><p>three</p>",
                            "<p style=\"background-color: rgb(255, 0, 0);\">one</p>"
                            "<p style=\"background-color: rgb(255, 0, 0);\">two</p><p>three</p>"}));

// The align calls compare with the alignment the view last read, not with the page. AlignCenter
// changes the page but not that record, so the AlignLeft after it does nothing until a refresh has
// read the centred paragraph.
TEST_F(FenwyrTest, AlignmentActsOnlyWhenItChangesTheLastReadAlignment) {
    Load(QStringLiteral("<p>a|b</p>"));
    view->AlignLeft();  // already left as last read
    EXPECT_EQ(Body(), QStringLiteral("<p>ab</p>"));
    view->AlignCenter();
    const QString centered = Body();
    EXPECT_TRUE(centered.contains(u"text-align: center")) << centered.toStdString();
    view->AlignLeft();  // the record still says left: nothing happens
    EXPECT_EQ(Body(), centered);
    TJebParagraphInfoRec reported;
    view->SetOnParagraphChange([&](const TJebParagraphInfoRec& p) { reported = p; });
    // Reads the paragraph at the selection into the record and reports it through the callback.
    // Alignment is now 1, which differs from left, so the next AlignLeft acts.
    view->RefreshParagraphState();
    EXPECT_EQ(reported.Alignment, 1);
    view->AlignLeft();
    EXPECT_FALSE(Body().contains(u"center")) << Body().toStdString();
}

TEST_F(FenwyrTest, SuperscriptReplacesSubscript) {
    Load(QStringLiteral("<p>x[2]</p>"));
    view->SetSubScript(true);
    // Stops here if no subscript was made, since the later check for its absence would then pass
    // without proving anything.
    ASSERT_TRUE(Body().contains(u"<sub>")) << Body().toStdString();
    view->SetSuperScript(true);
    EXPECT_FALSE(Body().contains(u"<sub>")) << Body().toStdString();
    EXPECT_TRUE(Body().contains(u"<sup>2</sup>")) << Body().toStdString();
}

TEST_F(FenwyrTest, FontSizeOfTheDefaultSizeResets) {
    // The two fonts differ in size on purpose: 12 matches the second record and not the 10 of the
    // first. Asking for 12 must therefore take the size 5 off the text.
    view->SetDefaultFont(
        TJovDefaultFontRec{{QStringLiteral("Arial"), 10, 0}, {QStringLiteral("Arial"), 12, 0}});
    Load(QStringLiteral("<p><font size=\"5\">[big]</font></p>"));
    view->SetFontSize(12);
    EXPECT_FALSE(Body().contains(u"size=\"5\"")) << Body().toStdString();
}

// One selection and the number it is classified as. Name becomes the test's name suffix, so it
// must be unique and hold only letters, digits and underscores.
struct TKindCase {
    const char* Name;
    const char* Body;
    bool PictureSelected;
    int Kind;
};

class FenwyrSelectionKindTest : public FenwyrTest,
                                public ::testing::WithParamInterface<TKindCase> {};

TEST_P(FenwyrSelectionKindTest, ClassifiesTheSelection) {
    Load(QString::fromUtf8(GetParam().Body));
    // The picture rows have no markers in their body; the engine selects the first picture, index
    // 0, instead.
    if (GetParam().PictureSelected) {
        ASSERT_TRUE(view->Engine()->SelectPicture(0));
    }
    EXPECT_EQ(view->GetSelectionKind(true), GetParam().Kind);
}

// Text gives 2, also across paragraphs, but 1 once a picture lies within it. A caret gives 3, or 6
// inside a table cell. A selected picture gives 4 and an emoticon 5; the picture with an alt text
// stays 4 although its address also ends in an emoticons folder.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FenwyrSelectionKindTest,
    ::testing::Values(
        TKindCase{"text", "<p>a [word] b</p>", false, 2},
        TKindCase{"caret", "<p>a|b</p>", false, 3},
        TKindCase{"paragraphs", "<p>a [b</p><p>c] d</p>", false, 2},
        TKindCase{"text_with_picture", "<p>[a<img src=\"x.png\">b]</p>", false, 1},
        TKindCase{"picture", "<p>a<img src=\"x.png\" alt=\"x\">b</p>", true, 4},
        TKindCase{"emoticon", "<p>a<img src=\"file:///home/u/Lumivo/cache/Emoticons/s.gif\">b</p>",
                  true, 5},
        TKindCase{"named_emoticon_address_is_a_picture",
                  "<p>a<img alt=\"smile\" src=\"file:///x/lumivo/cache/emoticons/s.gif\">b</p>",
                  true, 4},
        TKindCase{"table", "<table><tr><td>c|ell</td></tr></table>", false, 6}),
    [](const auto& info) { return std::string(info.param.Name); });

// The fixture gives the view no spelling service, so these calls have to answer false instead of
// failing.
TEST_F(FenwyrTest, SpellingWithoutACheckerAnswersFalse) {
    QString word;
    QStringList suggestions;
    EXPECT_FALSE(view->CheckSpelling());
    EXPECT_FALSE(view->ShowThesaurus());
    EXPECT_FALSE(view->GetMisspelledWordAtCaret(word, suggestions));
}

}  // namespace

#include "KibAddictSpellCheck.h"
#include "KibSpellCheckTarget.h"
#include "KibSpellChecker.h"

#include <QDir>

namespace {

TEST_F(FenwyrTest, SpellingTargetCorrectsTheBodyAsOneUndoStep) {
    // Both dictionary paths lie in the test's temporary directory, which is removed together with
    // its content when the fixture goes.
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    auto service = MakeInterfaced<TKibHTMLAddictSpellCheck>();
    service->SetProgramDictionaryFolder(dir.filePath(QStringLiteral("program")));
    service->SetAppDataPath(dir.path());
    Load(QStringLiteral("<p>a <b>rihgt</b> word|</p>"));
    // The host form offers the target through a separate interface. The cast yields null if the
    // form does not implement it, hence the assertion before it is used.
    auto* provider = dynamic_cast<IKibSpellCheckTargetProvider*>(view->HostForm());
    ASSERT_NE(provider, nullptr);
    auto target = provider->NewSpellCheckTarget();
    ASSERT_NE(target, nullptr);
    QString word;
    // The caret stands at the end of the text, after the wrong word, so the search must also reach
    // what lies before the caret.
    ASSERT_TRUE(target->FindNext(service->Checker(), 0, word));
    EXPECT_EQ(word.toStdString(), "rihgt");
    target->ReplaceCurrent(QStringLiteral("right"));
    // With the only wrong word corrected, a further search finds nothing, which also shows that
    // the replacement itself is accepted.
    EXPECT_FALSE(target->FindNext(service->Checker(), 0, word));
    target->Finish();
    EXPECT_EQ(Body().toStdString(), "<p>a <b>right</b> word</p>");
    // A single Undo has to bring back the old spelling with the bold element intact.
    view->Undo();
    EXPECT_EQ(Body().toStdString(), "<p>a <b>rihgt</b> word</p>");
}

}  // namespace

/*
 * Drives the source editor's code completion by key clicks and checks the list, the text and the
 * caret afterwards. The first test reads the two resource lists without the editor fixture; the
 * others go through the fixture's view, whose edit takes the keys while the proposal shows the
 * list. Keys keep going to the edit while the list is open, so typing changes the text and the
 * filter together. The last test only saves pictures and is skipped unless a directory is set in
 * the environment.
 */
#include "JebSynCompletion.h"
#include "SourceEditorFixture.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class CompletionTest : public TSourceEditorTest {
protected:
    CompletionTest() : TSourceEditorTest(QSize(640, 400)) {}
    void SetUp() override {
        TSourceEditorTest::SetUp();
        Edit().setFocus();
    }
    // Dereferences the view's proposal without a check, so the base SetUp must have created the
    // view first.
    TJebSynCompletionProposal& Proposal() { return *view_->Proposal(); }
    // For lists that need not be open as soon as the key click returns; gives up with false after
    // five seconds.
    bool WaitForList() {
        return QTest::qWaitFor([this] { return Proposal().IsVisible(); }, 5000);
    }
    void CaretAt(int position) {
        QTextCursor c = Edit().textCursor();
        c.setPosition(position);
        Edit().setTextCursor(c);
    }
};

// Pins sizes and positions, so adding, removing or reordering an entry in the resource means
// adjusting the numbers here.
TEST(CompletionLists, ResourcesHoldTheItemsAndTemplates) {
    const QStringList items = ReadCompletionList(":/fenwyr/SYNCP");
    ASSERT_EQ(items.size(), 894);
    EXPECT_EQ(items.first(), "article");
    EXPECT_EQ(items[148], "abs");
    // Index 529: the entry 381 places after "abs".
    EXPECT_EQ(items[148 + 381], "<!doctype>");
    EXPECT_TRUE(items.contains("<br />"));
    EXPECT_FALSE(items.contains("</br>"));
    EXPECT_EQ(items.count("<div></div>"), 1);

    // This is a plain TEST with no fixture behind it, and a widget cannot be built before the
    // application object exists.
    EnsureWidgetTestApp();
    QPlainTextEdit edit;
    TJebSynAutoComplete templates(&edit);
    templates.SetAutoCompleteList(ReadCompletionList(":/fenwyr/SYNAC"));
    EXPECT_EQ(templates.Keys().size(), 15);
    // The expansion still carries the "|" that marks the caret's place; it is not yet cut out at
    // this level.
    EXPECT_EQ(templates.Expansion("ul"), "<ul>\n<li>|</li> ?\n</ul>");
    EXPECT_EQ(templates.Expansion("!doct"),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"\n"
              "    \"http://www.w3.org/TR/REC-html40/loose.dtd\">|");
}

TEST_F(CompletionTest, LessThanOpensTheTagsAndTheChoiceReplacesIt) {
    view_->SetText("<p>x</p>");
    CaretAt(4);
    QTest::keyClick(&Edit(), '<');
    ASSERT_TRUE(WaitForList());
    const QStringList shown = Proposal().VisibleItems();
    // Of the 894 entries, the 365 that begin with "<" remain, because the typed "<" already counts
    // as the filter.
    EXPECT_EQ(shown.size(), 365);
    EXPECT_TRUE(std::all_of(shown.cbegin(), shown.cend(),
                            [](const QString& s) { return s.startsWith('<'); }));

    // Typing goes into the text and narrows the list.
    QTest::keyClicks(&Edit(), "div");
    EXPECT_EQ(Proposal().VisibleItems(), (QStringList{"<div>", "<div></div>"}));
    // The first entry is selected at the start, so one Down reaches "<div></div>".
    QTest::keyClick(&Edit(), Qt::Key_Down);
    QTest::keyClick(&Edit(), Qt::Key_Return);
    EXPECT_FALSE(Proposal().IsVisible());
    // The choice replaces the typed "<div" as a whole rather than being added after it.
    EXPECT_EQ(Edit().toPlainText(), "<p>x<div></div></p>");
    // The caret ends behind the inserted text: 4 before it plus the 11 characters of
    // "<div></div>".
    EXPECT_EQ(Edit().textCursor().position(), 15);
}

TEST_F(CompletionTest, ShiftSpaceOpensEverythingInTheMiddleOfAWord) {
    view_->SetText("abcdef");
    CaretAt(3);
    QTest::keyClick(&Edit(), Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(Proposal().IsVisible());
    // The filter starts empty although "abc" stands before the caret, which is why the full list
    // appears.
    EXPECT_EQ(Proposal().CurrentString(), "");
    EXPECT_EQ(Proposal().VisibleItems().size(), 894);
    EXPECT_EQ(Edit().toPlainText(), "abcdef");  // the space is not typed
    QTest::keyClicks(&Edit(), "azi");
    EXPECT_EQ(Proposal().VisibleItems(), QStringList{"azimuth"});
    QTest::keyClick(&Edit(), Qt::Key_Tab);
    // Only the typed "azi" is replaced; "abc" and "def" on either side stay.
    EXPECT_EQ(Edit().toPlainText(), "abcazimuthdef");
}

TEST_F(CompletionTest, ListClosesAtTheEndOfATokenOrWithoutMatches) {
    view_->SetText(QString());
    QTest::keyClick(&Edit(), Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(Proposal().IsVisible());
    // The full stop closes the list but still lands in the text, as the ".qqq" below shows.
    QTest::keyClick(&Edit(), '.');
    EXPECT_FALSE(Proposal().IsVisible());
    QTest::keyClick(&Edit(), Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClicks(&Edit(), "qqq");
    EXPECT_FALSE(Proposal().IsVisible());
    EXPECT_EQ(Edit().toPlainText(), ".qqq");
    // Typing "<" while the list is closed opens it again.
    QTest::keyClick(&Edit(), '<');
    EXPECT_TRUE(WaitForList());
}

TEST_F(CompletionTest, ReadOnlyTextGetsNoList) {
    view_->SetText("<p>");
    view_->SetReadOnly(true);
    CaretAt(3);
    // Called directly rather than through a key, so that the refusal is tested in the proposal
    // itself.
    Proposal().ActivateCompletion();
    EXPECT_FALSE(Proposal().IsVisible());
}

TEST_F(CompletionTest, TemplatesExpandAtTheKeyBeforeTheCaret) {
    const auto shortcut = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    view_->SetText(QString());
    QTest::keyClicks(&Edit(), "x td");
    QTest::keyClick(&Edit(), Qt::Key_J, shortcut);
    EXPECT_EQ(Edit().toPlainText(), "x <td></td>");
    // Two characters of "x " and four of "<td>" put the caret between the tags.
    EXPECT_EQ(Edit().textCursor().position(), 6);

    // No exact key: the keys that start with the word are offered.
    view_->SetText(QString());
    QTest::keyClicks(&Edit(), "t");
    QTest::keyClick(&Edit(), Qt::Key_J, shortcut);
    TJebSynCompletionProposal& keys = view_->AutoComplete()->Proposal();
    ASSERT_TRUE(keys.IsVisible());
    EXPECT_EQ(keys.VisibleItems(), (QStringList{"table", "td", "th", "tr"}));
    // Two steps down from "table" pass "td" and stop at "th".
    QTest::keyClick(&Edit(), Qt::Key_Down);
    QTest::keyClick(&Edit(), Qt::Key_Down);
    QTest::keyClick(&Edit(), Qt::Key_Enter);
    EXPECT_EQ(Edit().toPlainText(), "<th></th>");
    EXPECT_EQ(Edit().textCursor().position(), 4);
}

TEST_F(CompletionTest, Screenshot) {
    const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR not set";
    TJebCurrentEditorInfoRec info;
    info.ContentWithCaret =
        "<!DOCTYPE html>\n<html>\n<head>\n<style type=\"text/css\">\nbody { color: #333; "
        "font-size: 12px; }\n/* a comment */\n</style>\n<script>\nvar n = 4; // count\nfunction "
        "f() { return 'x'; }\n</script>\n</head>\n<body bgcolor=\"white\">\n<!-- Syntax "
        "highlighting -->\n<p class=\"intro\">Caf&eacute; &amp; &#160;bar &Yuml;</p>\n<divx>"
        "unknown</divx><br/>\n<a href=\"http://example.com\n/x\">link</a>\n</body>\n</html>\n";
    view_->SetCurrentContent(info);
    QCoreApplication::processEvents();
    container_->grab().save(dir + "/source-view.png");
    QTextCursor c = Edit().textCursor();
    c.movePosition(QTextCursor::End);
    Edit().setTextCursor(c);
    QTest::keyClick(&Edit(), '<');
    ASSERT_TRUE(WaitForList());
    QTest::keyClicks(&Edit(), "d");
    QCoreApplication::processEvents();
    QPixmap shot = container_->grab();
    {
        QPainter painter(&shot);
        // The list is a window of its own and is missing from the container's grab, so its picture
        // is painted in at its screen position mapped to the container.
        const QPoint at = container_->mapFromGlobal(Proposal().Window()->pos());
        painter.drawPixmap(at, Proposal().Window()->grab());
    }
    shot.save(dir + "/completion.png");
}

}  // namespace

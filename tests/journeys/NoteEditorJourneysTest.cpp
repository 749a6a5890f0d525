// A new user opens the note editor from Di Zira: its ribbon has "Home" and
// "Review"; with the text box focused Select All, Copy, Paste and Cut work
// on the text as in any editor; the ribbon minimises to its tab names and
// comes back.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyNotes.h"
#include "KibFormMain.h"
#include "KibFrameNoteList.h"
#include "KibFrmNoteEditor.h"
#include "KibLibDlg.h"
#include "MicroBlogJourneySupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

using namespace journey;

namespace {

// Walks through the commands in one chain: the selection feeds Copy, the clipboard feeds Paste,
// and the doubled text feeds Cut. A step moved or left out changes what the later ones find.
TEST(NoteEditorJourney, TheReviewTabsClipboardCommandsWorkOnTheText) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    static_cast<TfrmKibMain*>(MainWindow())->Action(QStringLiteral("dxblbNewNote"))->trigger();
    TfrmKibNoteEditor* editor = OpenNoteEditor();
    ASSERT_NE(editor, nullptr);
    // Closes the editor however the test ends, as a failed ASSERT returns early. It is set up
    // after the null check, so the destructor has an editor to close.
    struct TClose {
        TfrmKibNoteEditor* Editor;
        ~TClose() { Editor->CloseByProgram(); }
    } close{editor};

    auto* ribbon = editor->findChild<QTabWidget*>(QStringLiteral("dxribNoteEditor"));
    ASSERT_NE(ribbon, nullptr);
    ASSERT_EQ(ribbon->count(), 2);
    EXPECT_EQ(ribbon->tabText(0), QStringLiteral("Home"));
    EXPECT_EQ(ribbon->tabText(1), QStringLiteral("Review"));
    ribbon->setCurrentIndex(1);

    QPlainTextEdit* text = editor->cxmmContent();
    text->setPlainText(QStringLiteral("Tea at four"));
    // A widget holds the keyboard focus only while its window is the active one, so the window
    // comes first. Activation can take a moment, hence the wait.
    QApplication::setActiveWindow(editor);
    text->setFocus();
    ASSERT_TRUE(WaitFor([&] { return text->hasFocus(); }, std::chrono::seconds(5)));
    QAction* copy = editor->Item("acCopy");
    QAction* cut = editor->Item("acCut");
    QAction* paste = editor->Item("acPaste");
    QAction* all = editor->Item("acSelectAll");
    ASSERT_TRUE(copy && cut && paste && all);
    // Nothing selected: nothing to copy or cut.
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(cut->isEnabled());
    EXPECT_TRUE(paste->isEnabled());
    ASSERT_TRUE(all->isEnabled());
    all->trigger();
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("Tea at four"));
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Tea at four"));
    Shot(QStringLiteral("note-editor-1-review"), editor);

    // textCursor returns a copy, so the moved cursor has to be set back. Moving to the end also
    // drops the selection; with the text still selected, Paste would replace it and leave one "Tea
    // at four" in place of two.
    QTextCursor end = text->textCursor();
    end.movePosition(QTextCursor::End);
    text->setTextCursor(end);
    paste->trigger();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Tea at fourTea at four"));

    all->trigger();
    ASSERT_TRUE(cut->isEnabled());
    cut->trigger();
    EXPECT_TRUE(text->toPlainText().isEmpty());
    // The clipboard now holds 22 characters and not the 11 copied before, which shows that Cut
    // filled it afresh.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Tea at fourTea at four"));

    // Minimised, the ribbon is as high as its tab names; then back.
    QAction* minimise = editor->Item("acRibbonShowHide");
    ASSERT_NE(minimise, nullptr);
    // Measured before minimising, as the yardstick for the lower height. The layout may follow
    // later, so the height is waited for, while the command's text changes at once.
    const int full = ribbon->height();
    minimise->trigger();
    EXPECT_EQ(minimise->text(), QStringLiteral("Maximize the Ribbon"));
    ASSERT_TRUE(WaitFor([&] { return ribbon->height() < full; }, std::chrono::seconds(5)));
    Shot(QStringLiteral("note-editor-2-minimised"), editor);
    minimise->trigger();
    EXPECT_EQ(minimise->text(), QStringLiteral("Minimize the Ribbon"));
}

// Saved as important, the note's Important column shows a mark; a plain
// note shows none.
TEST(NoteEditorJourney, AnImportantNoteShowsAMarkInTheList) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    auto* window = static_cast<TfrmKibMain*>(MainWindow());
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    // The time in milliseconds makes both texts new on each run, so FindRow cannot hit a note left
    // by an earlier one.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString important = QStringLiteral("Important note ") + stamp;
    const QString plain = QStringLiteral("Plain note ") + stamp;
    for (const QString& text : {important, plain}) {
        window->Action(QStringLiteral("dxblbNewNote"))->trigger();
        TfrmKibNoteEditor* editor = OpenNoteEditor();
        ASSERT_NE(editor, nullptr);
        editor->cxmmContent()->setPlainText(text);
        if (text == important)
            editor->Item("dxblbMarkAsImportant")->trigger();
        editor->Item("acSave")->trigger();
        // A positive id shows that the note was stored. The editor is then closed before the loop
        // opens the next.
        ASSERT_GT(editor->Note().NoteId, 0) << MessagesShown().join(u'|').toStdString();
        editor->CloseByProgram();
    }
    window->NavBar(kModuleNote)->SetActiveGroup(1);
    auto* tags = static_cast<TJovNoteTagViewController*>(window->NoteView(1));
    tags->SelectTag(10, QStringLiteral("All Notes"));
    tags->ApplySelection();
    QTableView* grid = TJovCustomNoteViewController::NoteListFrame()->cxgdbtvNotes();
    // Asks the column's delegate for its text, since the star is a matter of display and not the
    // model's raw value. The two texts in brackets keep a missing row or delegate apart from the
    // empty string, which is the right result for the plain note.
    const auto mark = [grid](const QString& text) {
        const int row = FindRow(grid, text);
        if (row < 0)
            return QStringLiteral("(not listed)");
        auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(2));
        if (!delegate)
            return QStringLiteral("(no delegate)");
        return delegate->displayText(grid->model()->index(row, 2).data(), QLocale());
    };
    EXPECT_EQ(mark(important), QStringLiteral("\u2605"));
    EXPECT_EQ(mark(plain), QString());
    Shot(QStringLiteral("note-editor-3-important-mark"), window);
}

}  // namespace

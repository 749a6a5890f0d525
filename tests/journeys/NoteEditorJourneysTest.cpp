// A new user opens the note editor from Di Zira: its ribbon has "Home" and
// "Review"; with the text box focused Select All, Copy, Paste and Cut work
// on the text as in any editor; the ribbon minimises to its tab names and
// comes back.

#include "JourneyHarness.h"
#include "KibFormMain.h"
#include "KibFrmNoteEditor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace journey;

namespace {

TfrmKibNoteEditor* OpenEditor() {
    TfrmKibNoteEditor* editor = nullptr;
    (void)WaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* e = dynamic_cast<TfrmKibNoteEditor*>(w); e && e->isVisible())
                    editor = e;
            return editor != nullptr;
        },
        std::chrono::seconds(10));
    return editor;
}

TEST(NoteEditorJourney, TheReviewTabsClipboardCommandsWorkOnTheText) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    static_cast<TfrmKibMain*>(MainWindow())->Action(QStringLiteral("dxblbNewNote"))->trigger();
    TfrmKibNoteEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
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

    QTextCursor end = text->textCursor();
    end.movePosition(QTextCursor::End);
    text->setTextCursor(end);
    paste->trigger();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Tea at fourTea at four"));

    all->trigger();
    ASSERT_TRUE(cut->isEnabled());
    cut->trigger();
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Tea at fourTea at four"));

    // Minimised, the ribbon is as high as its tab names; then back.
    QAction* minimise = editor->Item("acRibbonShowHide");
    ASSERT_NE(minimise, nullptr);
    const int full = ribbon->height();
    minimise->trigger();
    EXPECT_EQ(minimise->text(), QStringLiteral("Maximize the Ribbon"));
    ASSERT_TRUE(WaitFor([&] { return ribbon->height() < full; }, std::chrono::seconds(5)));
    Shot(QStringLiteral("note-editor-2-minimised"), editor);
    minimise->trigger();
    EXPECT_EQ(minimise->text(), QStringLiteral("Minimize the Ribbon"));
}

}  // namespace

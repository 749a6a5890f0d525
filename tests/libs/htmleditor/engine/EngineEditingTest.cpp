/*
 * Runs the editor through longer sequences than a single command: change notification, undo and
 * redo, saving, picture resizing, a real key press and snapshots. Notifications and key presses
 * take effect only after events have been processed, so those tests wait on a condition before
 * they compare. The last test uses an editor that never loaded a document and expects neutral
 * answers from it.
 */
#include "EngineFixture.h"
#include "TestWait.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

using EngineEditing = EngineTest;

// Only an emoji changes: the digest must see it.
TEST_F(EngineEditing, EmojiEditMarksTheContentChanged) {
    // Loading a body sets a new baseline, so the check right after Load must not count as a
    // change.
    int changes = 0;
    editor->SetOnContentChange([&](bool) { ++changes; });
    Load(QStringLiteral("a[\U0001F600]"));
    editor->CheckContentChanged();
    EXPECT_EQ(changes, 0);
    (void)Kit(QStringLiteral("document.execCommand('insertText', false, '\U0001F601')"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return changes == 1; }));
    EXPECT_TRUE(editor->IsDirty());
    // Replacing the whole body from code counts as loading and not as editing, so the counter
    // stays at 1.
    editor->SetBodyHTML(QStringLiteral("new body"));
    editor->CheckContentChanged();
    EXPECT_EQ(changes, 1);
}

// Two commands need two undos, and each one returns exactly the markup from before its command. A
// command that touched the document in several steps would show a state in between.
TEST_F(EngineEditing, EachCommandIsOneUndoStep) {
    Load(QStringLiteral("[abc]"));
    editor->SetBold(true);
    editor->SetItalic(true);
    EXPECT_EQ(Body().toStdString(), "<b><i>abc</i></b>");
    editor->Undo();
    EXPECT_EQ(Body().toStdString(), "<b>abc</b>");
    EXPECT_TRUE(editor->CanRedo());
    editor->Undo();
    EXPECT_EQ(Body().toStdString(), "abc");
    editor->Redo();
    EXPECT_EQ(Body().toStdString(), "<b>abc</b>");
}

TEST_F(EngineEditing, CommitWritesThePageFileAndClearsDirty) {
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("temp.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>old</p></body></html>");
    file.close();
    ASSERT_TRUE(editor->LoadDocumentFile(page));
    // The range covers the three letters of "old", so the bold tag wraps the whole paragraph text.
    editor->SelectRange(0, 3);
    editor->SetBold(true);
    EXPECT_TRUE(editor->IsDirty());
    ASSERT_TRUE(editor->CommitBaseline());
    EXPECT_FALSE(editor->IsDirty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The saved file starts with the UTF-8 byte order mark, although the file that was loaded had
    // none.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(written.contains("<p><b>old</b></p>")) << written.toStdString();
}

struct TResizeCase {
    const char* name;
    const char* picture;
    int handle;  // 5 to 8 corners, 1 to 4 sides
    int width;
    int height;
    const char* body;
};

void PrintTo(const TResizeCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineResize : public EngineTest, public ::testing::WithParamInterface<TResizeCase> {};

TEST_P(EngineResize, CornersKeepProportions) {
    const TResizeCase& c = GetParam();
    Load(QString::fromUtf8(c.picture));
    ASSERT_TRUE(editor->SelectPicture(0));
    EXPECT_EQ(editor->GetSelectionType().toStdString(), "Control");
    (void)Kit(
        QStringLiteral("__jeb.resizeControl(%1, %2, %3)").arg(c.handle).arg(c.width).arg(c.height));
    EXPECT_EQ(Body().toStdString(), c.body);
}

// Corner handles scale by the smaller of the two ratios. Dragging 100 by 50 to 60 by 60 gives
// ratios 0.6 and 1.2, hence 60 by 30; dragging to 300 by 60 gives 3 and 1.2, hence 120 by 60. Side
// handles take the size as given, and a width of 0 restores the old size. Where a style sets the
// size, that is the starting point, and the result moves into the attributes.
const TResizeCase kResizeCases[] = {
    {"corner", "<img width=\"100\" height=\"50\">", 8, 60, 60, "<img width=\"60\" height=\"30\">"},
    {"corner_wide", "<img width=\"100\" height=\"50\">", 5, 300, 60,
     "<img width=\"120\" height=\"60\">"},
    {"side", "<img width=\"100\" height=\"50\">", 4, 60, 60, "<img width=\"60\" height=\"60\">"},
    {"no_width_snaps_back", "<img width=\"100\" height=\"50\">", 7, 0, 40,
     "<img width=\"100\" height=\"50\">"},
    {"style_size_wins", "<img width=\"10\" height=\"10\" style=\"width: 200px; height: 100px\">", 8,
     100, 100, "<img width=\"100\" height=\"50\">"},
};

INSTANTIATE_TEST_SUITE_P(Table, EngineResize, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineEditing, BackspaceDeletesASelectedPicture) {
    Load(QStringLiteral("<p>a<img width=\"10\" height=\"10\">b</p>"));
    ASSERT_TRUE(editor->SelectPicture(0));
    // The key press is handled in the page's process, so the body is compared with this copy until
    // it differs.
    const QString before = Body();
    QTest::keyClick(Input(), Qt::Key_Backspace);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Body() != before; }));
    EXPECT_EQ(Body().toStdString(), "<p>ab</p>");
}

TEST_F(EngineEditing, SnapshotIsAsHighAsThePage) {
    QTemporaryDir folder;
    Load(QStringLiteral("<div style=\"height: 1500px; background: #0a0\">tall</div>"));
    const QString file = folder.filePath(QStringLiteral("shot.png"));
    QString error;
    ASSERT_TRUE(editor->SaveSnapshotPNG(320, file, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const QImage shot(file);
    EXPECT_EQ(shot.width(), 320);
    EXPECT_GE(shot.height(), 1500);
    // The target folder does not exist, so the call must fail and say why in error, which was
    // empty until here.
    EXPECT_FALSE(
        editor->SaveSnapshotPNG(320, folder.filePath(QStringLiteral("no/dir/x.png")), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(EngineEditing, WithoutADocumentNothingHappens) {
    TJebHTMLEditor idle;
    QString error;
    EXPECT_FALSE(idle.SaveSnapshotPNG(100, QStringLiteral("/nonexistent/x.png"), error));
    // Without a document the snapshot fails without an error text, so callers must look at the
    // return value too.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(idle.FindText(QStringLiteral("a"), 0, true, false, false, false), 1);
    EXPECT_FALSE(idle.IsDirty());
    EXPECT_TRUE(idle.GetBodyHTML().isEmpty());
    idle.SetBold(true);
    idle.Paste();
}

}  // namespace

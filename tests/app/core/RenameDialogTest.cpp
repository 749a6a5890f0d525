/*
 * Exercises the rename dialog: refusal of duplicate and blank names, the length limit, and the
 * extra check box of kind 7. RunRename plays the user inside the dialog's modal loop and returns
 * the result, the messages and the accepted name. Whether a name is taken is answered by a global
 * hook that the duplicate test installs and removes.
 */
#include "KibDlgRename.h"

#include "KibLibDlg.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Outcome of one dialog run, copied out before the dialog is deleted.
struct TRun {
    int result = 0;
    QStringList messages;
    QString newName;
};

// Types the name, presses OK, and cancels if the dialog is still open.
TRun RunRename(uint8_t kind, int32_t parentId, const QString& name) {
    EnsureWidgetTestApp();
    TRun run;
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        run.messages << request.Text;
        return TKibMessageAnswer{};
    });
    auto* dialog = new TfrmKibDlgRename;
    // The name is read after Execute has returned, so the dialog must survive its own closing; it
    // is deleted by hand below.
    dialog->SetFreeOnClose(false);
    // Has to be queued before Execute, which blocks until the dialog closes. A refused name leaves
    // ModalResult at mrNone, and the Cancel click then ends the run, so a refusal shows up as
    // mrCancel together with a message.
    QTimer::singleShot(0, dialog, [dialog, name] {
        dialog->cxedNewName()->setText(name);
        dialog->btnOk()->click();
        if (dialog->ModalResult() == mrNone)
            dialog->btnCancel()->click();
    });
    run.result =
        dialog->Execute(QStringLiteral("Rename"), QStringLiteral("New Name:"),
                        QStringLiteral("Old"), QStringLiteral("collection name"), kind, parentId);
    run.newName = dialog->NewName();
    delete dialog;
    // The hook captures the local run by reference and must not outlive it.
    SetKibMessageAnswerHook({});
    return run;
}

}  // namespace

// Kinds 1, 5 and 6 look for duplicates within a parent, so Dup is taken only under parent 1: kind
// 1 with parent 2 is accepted. Kind 4 is accepted although the hook would answer true for it,
// which shows that the dialog does not refuse duplicates there.
TEST(RenameDialog, DuplicatesAreRefusedPerKind) {
    SetKibRenameNameExists([](uint8_t kind, int32_t parentId, const QString& name) {
        const bool hasParent = kind == 1 || kind == 5 || kind == 6;
        return name == QLatin1String("Dup") && (!hasParent || parentId == 1);
    });
    struct Case {
        uint8_t kind;
        int32_t parent;
        const char* message;  // "" accepted
    };
    const Case cases[] = {
        {1, 1, "The collection name already exist. Please use another name."},
        {1, 2, ""},  // the same name under another parent
        {2, 0, "The collection name already exist. Please use another name."},
        {3, 0, "The tag name already exist. Please use another name."},
        {4, 1, ""},
        {5, 1, "The album name already exist. Please use another name"},
        {6, 1, "Media group name existed. Please try another name."},
        {7, 0, "Blog group name existed. Please try another name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const TRun run = RunRename(c.kind, c.parent, QStringLiteral("Dup"));
        if (*c.message) {
            EXPECT_EQ(run.messages, QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(run.result, mrCancel);
        } else {
            EXPECT_TRUE(run.messages.isEmpty());
            EXPECT_EQ(run.result, mrOk);
            EXPECT_EQ(run.newName, "Dup");
        }
    }
    // The hook is process-wide; left in place, it would also decide the names of later tests.
    SetKibRenameNameExists({});
}

// Spaces alone count as blank. The message takes its wording from the field name passed to
// Execute, not from the kind: kind 3 still says collection name, whereas its duplicate message
// speaks of a tag name.
TEST(RenameDialog, BlankNamesNameTheField) {
    const TRun run = RunRename(3, 0, QStringLiteral("   "));
    EXPECT_EQ(run.messages, QStringList{"Please enter your collection name."});
    EXPECT_EQ(run.result, mrCancel);
}

TEST(RenameDialog, FiftyCharactersAtMostAndTheBlogProfileBox) {
    EnsureWidgetTestApp();
    TfrmKibDlgRename dialog;
    QLineEdit* edit = dialog.cxedNewName();
    edit->setText(QString(50, QLatin1Char('a')));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // Moves the cursor to the end without selecting; with a selection the key would replace text
    // and the length would prove nothing.
    edit->end(false);
    QCoreApplication::sendEvent(edit, &key);
    EXPECT_EQ(edit->text().size(), 50);

    // Measured before Execute, since running with kind 7 shows the check box, moves the buttons
    // down by 20 and makes the dialog 15 taller.
    const int height = dialog.height();
    const int okTop = dialog.btnOk()->y();
    QTimer::singleShot(0, &dialog, [&] { dialog.btnCancel()->click(); });
    dialog.SetFreeOnClose(false);
    EXPECT_EQ(dialog.Execute("Rename Profile", "Profile:", "P", "profile name", 7, 0), mrCancel);
    EXPECT_TRUE(dialog.cxchkSetAsDefault()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.cxchkSetAsDefault()->isChecked());
    EXPECT_EQ(dialog.btnOk()->y(), okTop + 20);
    EXPECT_EQ(dialog.height(), height + 15);
    EXPECT_EQ(dialog.windowTitle(), "Rename Profile");
}

// In Di Zira the user chooses a micro-blog account: the data pane lists the
// account's own lists; a double click on one focuses it in the tree and shows
// its messages. A right click on the account row offers its commands. In the
// article editor's Insert Note, "From Microblog" on the account lists its
// lists the same way, and "Open" goes to the one focused there.

#include "Exception.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibFormMain.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteList.h"
#include "KibRichTextEditor.h"
#include "KibWizardInsertNote.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QJsonArray>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace journey;

namespace list_root_journey {

// The cast is not checked at run time, so it relies on MainWindow() handing back a TfrmKibMain.
TfrmKibMain* Window() {
    return static_cast<TfrmKibMain*>(MainWindow());
}

// Reads the display text of column 0 for the top-level rows, in model order. An index into the
// result is therefore also a row number of that model, which is how archiveRow is found below. The
// view must already have a model.
QStringList Rows(QAbstractItemView* view) {
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows.append(view->model()->index(row, 0).data().toString());
    return rows;
}

class MicroBlogListRootJourney : public TJourneyTest {
protected:
    // Runs after a failed ASSERT too, so the account is removed even when the test stops half way.
    // The outcome of the deletion is ignored, as nothing here depends on it.
    void TearDown() override {
        QString error;
        if (account_ > 0 && dmMicroBlogAccount())
            (void)dmMicroBlogAccount()->DeleteAccount(account_, error);
    }
    // Stays 0 until the account has been saved, and TearDown takes 0 to mean there is nothing to
    // delete.
    int32_t account_ = 0;
};

TEST_F(MicroBlogListRootJourney, AnAccountListsItsListsAndADoubleClickOpensOne) {
    TFakeMicroBlogService fake(QJsonObject{{"service", 1}});
    ASSERT_NE(fake.Port(), 0);
    ASSERT_TRUE(PointQuissetAt(fake));
    ASSERT_TRUE(dmMicroBlogAccount());
    TVeyMicroBlogAccountRec account;
    account.AccountName = QStringLiteral("Lists of Dora");
    SetSignedInUser(account, "dora", nullptr, "dt0", "dts0");
    QString error;
    // The id is read back from the same record on the next line, so the save has to succeed before
    // account_ is set.
    ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
    account_ = account.AccountId;

    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    Window()->NavBar(kModuleNote)->SetActiveGroup(0);
    auto* view = dynamic_cast<TJovMicroBlogListViewController*>(Window()->NoteView(2));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Active());
    TframMicroBlogList& tree = *view->ListFrame();
    // Both ids are looked up before anything is clicked: row is the starting point in the tree,
    // archive is what the focused id is compared with after the double click.
    const int32_t row = tree.IdOfKind(account_, kMicroBlogAccountListType);
    const int32_t archive = tree.IdOfKind(account_, kMicroBlogArchiveListType);
    ASSERT_TRUE(tree.LocateId(row));

    TframNoteList* pane = TJovCustomNoteViewController::NoteListFrame();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->ActivePage(), TframNoteList::kListRootPage);
    QTableView* lists = pane->cxgdbtvNotesRootMicroBlogList();
    ASSERT_TRUE(lists->isVisible());
    EXPECT_EQ(Rows(lists), (QStringList{"Latest", "Archive", "Connections"}));
    // No row has been selected in the pane by the test, so this expects the first one, Latest, to
    // be focused as soon as the account's lists appear.
    EXPECT_EQ(view->GetDataPaneFocusedList().ListType, kMicroBlogLatestListType);
    Shot(QStringLiteral("mb-lists-1-account-lists"), Window());

    // The account row's menu, from a right click on it.
    QTreeView* nodes = tree.Tree();
    // The rectangle is in viewport coordinates, hence the mapping to global ones for the event's
    // second position. The current index is the account row that LocateId focused above.
    const QPoint at = nodes->visualRect(nodes->currentIndex()).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, nodes->viewport()->mapToGlobal(at));
    // sendEvent delivers the event before it returns, so the menu can be looked up right after it.
    QApplication::sendEvent(nodes->viewport(), &click);
    auto* menu = Window()->findChild<QMenu*>(QStringLiteral("dxbpmenuMicroBlogAccountContext"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(WaitFor([menu] { return menu->isVisible(); }, std::chrono::seconds(5)));
    Shot(QStringLiteral("mb-lists-2-account-menu"), Window());
    // An open popup takes the mouse input, so it has to be gone before the double click below.
    menu->close();

    // indexOf gives -1 when the text is missing; the assertion keeps that from being used as a
    // row.
    const int archiveRow = Rows(lists).indexOf(QStringLiteral("Archive"));
    ASSERT_GE(archiveRow, 0);
    DoubleClickRow(lists, archiveRow);
    EXPECT_TRUE(WaitFor([&] { return tree.GetFocusedId() == archive; }, std::chrono::seconds(5)));
    EXPECT_EQ(pane->ActivePage(), TframNoteList::kArchivePage);
    // With the archive's messages on show there is no list row to report, and the call has to
    // throw instead of returning the list focused earlier.
    EXPECT_THROW((void)view->GetDataPaneFocusedList(), Exception);
    Shot(QStringLiteral("mb-lists-3-archive"), Window());

    // Insert Note from the article editor: the same lists, from its own tree.
    TfrmKibRichTextEditor* editor =
        WriteEntry(QStringLiteral("Lists of lists"), QStringLiteral("From my lists:"));
    ASSERT_NE(editor, nullptr);
    // Its destructor closes the editors on each way out of the test, a failed ASSERT included.
    struct TClose {
        ~TClose() { CloseEditors(); }
    } close;
    bool opened = false;
    // Set up before the command is triggered, so that the handler is in place when the wizard
    // appears. An ASSERT inside the lambda leaves only the lambda, not the test; opened, set as
    // its last step, tells the test whether it got to the end.
    TModalAnswer insert(Named(QStringLiteral("frmKibWizardInsertNote")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardInsertNote&>(w);
        const TRejectOnExit reject{w};
        wizard.acBack()->trigger();
        Click(wizard.MicroBlogButton());
        wizard.acNext()->trigger();
        // The wizard has a list frame of its own, so the search covers the wizard's children and
        // not the main window's tree.
        TframMicroBlogList* own = nullptr;
        for (QWidget* child : w.findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<TframMicroBlogList*>(child))
                own = frame;
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->LocateKind(account_, kMicroBlogAccountListType));
        // The same action changes its text with what is focused: "&Open" on the account row,
        // "&Insert" once a list that holds notes is focused.
        EXPECT_EQ(wizard.acNext()->text(), QStringLiteral("&Open"));
        TframNoteList* shown = nullptr;
        for (QWidget* child : w.findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<TframNoteList*>(child))
                shown = frame;
        ASSERT_NE(shown, nullptr);
        QTableView* below = shown->cxgdbtvNotesRootMicroBlogList();
        EXPECT_TRUE(below->isVisible());
        // Neither the outbox nor the connections hold published notes.
        EXPECT_EQ(Rows(below), (QStringList{"Latest", "Archive"}));
        // Row 1 is Archive in the two rows just compared.
        SelectRow(below, 1);
        EXPECT_TRUE(wizard.acNext()->isEnabled());
        Shot(QStringLiteral("mb-lists-4-insert-account"), &w);
        wizard.acNext()->trigger();
        EXPECT_EQ(own->GetFocusedList().ListType, kMicroBlogArchiveListType);
        EXPECT_TRUE(wizard.DropDown()->text().startsWith(QStringLiteral("Archive")))
            << wizard.DropDown()->text().toStdString();
        EXPECT_EQ(wizard.acNext()->text(), QStringLiteral("&Insert"));
        Shot(QStringLiteral("mb-lists-5-insert-archive"), &w);
        opened = true;
    });
    QAction* command = editor->Action(QStringLiteral("acNote"));
    ASSERT_NE(command, nullptr);
    command->trigger();
    ASSERT_TRUE(WaitFor([&] { return insert.Answered(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(opened);
}

}  // namespace list_root_journey

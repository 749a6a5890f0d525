// A note written and left under "Not yet Published" is opened again from
// that list and published to a Twitter account on the loopback service: the
// list the user is looking at drops it by itself, and "Published" lists it.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibFormMain.h"
#include "KibFrameNoteList.h"
#include "KibFrmNoteEditor.h"
#include "KibWizardSelectRecipient.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using namespace journey;

namespace note_publish_journey {

// Publishes notes to a scripted local service and watches the main window's note list for the
// moment a note leaves it. Both tests store an account, choose the unpublished tag once, write a
// note, publish it and then poll the grid without touching the tag again. One publishes a reopened
// note in a single try; the other fails first against a stopped service and repeats from the same
// editor. The account's user and tokens have to match the ones scripted here.
QJsonObject Script() {
    return QJsonObject{{"service", 1},
                       {"oauth", SignedInOAuth("carol", "ct0", "cts0")},
                       {"users", QJsonArray{ScriptUser("carol", "Carol")}}};
}

TfrmKibMain* Window() {
    return static_cast<TfrmKibMain*>(MainWindow());
}

// The cast is unchecked, so index 1 has to be the tag view; the tests activate group 1 of the
// navigation bar before they use it.
TJovNoteTagViewController* TagView() {
    return static_cast<TJovNoteTagViewController*>(Window()->NoteView(1));
}

// What the note list shows now, without choosing its tag again.
QStringList Shown() {
    QStringList shown;
    // Reads column 0 of the grid afresh on each call, so it can be polled. An empty grid gives an
    // empty list.
    QTableView* grid = TJovCustomNoteViewController::NoteListFrame()->cxgdbtvNotes();
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown.append(grid->model()->index(row, 0).data().toString());
    return shown;
}

// Counts posts instead of just finding one, so a test can require an exact number. Each comparison
// adds 1 or 0: three requests with one to this path give 1.
int UpdatesPosted(const TFakeMicroBlogService& fake) {
    int updates = 0;
    for (const QJsonObject& r : fake.Requests())
        updates += r.value("path").toString() == "/1/statuses/update.xml";
    return updates;
}

class NotePublishRefreshJourney : public TJourneyTest {
protected:
    // Editors are closed before the account they may be publishing to is deleted. With account_
    // still 0 nothing was stored and the deletion is skipped; its error is ignored because the
    // test is already over.
    void TearDown() override {
        CloseNoteEditors();
        QString error;
        if (account_ > 0 && dmMicroBlogAccount())
            (void)dmMicroBlogAccount()->DeleteAccount(account_, error);
    }
    // The id is read back from the record after the save and kept for the wizard and for TearDown.
    // A failed save returns at the ASSERT, which leaves account_ at 0.
    void StoreAccount() {
        TVeyMicroBlogAccountRec account;
        account.AccountName = QStringLiteral("Carol on Twitter");
        SetSignedInUser(account, "carol", "Carol", "ct0", "cts0");
        QString error;
        ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
        account_ = account.AccountId;
    }
    // Publish in the editor, to the account when the targets are asked for.
    void Publish(TfrmKibNoteEditor& editor) {
        // Stays in place until this method returns, so it covers the whole publishing run. Nothing
        // requires it to have answered, so a publish that asks for no targets passes too.
        TModalAnswer sendTo(Named(QStringLiteral("frmKibWizardSelectRecipient")), [&](QWidget& w) {
            auto& wizard = static_cast<TfrmKibWizardSelectRecipient&>(w);
            wizard.AccountList()->SelectAccounts({{account_, NoDateTime}});
            wizard.acNext()->trigger();
        });
        editor.Item("acPublish")->trigger();
        // Waits for the end of the run, not for success; the caller reads FailedTargets() to tell
        // them apart.
        ASSERT_TRUE(WaitFor([&] { return !editor.Publishing(); }, std::chrono::seconds(60)));
    }
    // 0 means that no account has been stored.
    int32_t account_ = 0;
};

TEST_F(NotePublishRefreshJourney, APublishedNoteLeavesNotYetPublishedWhileItIsShown) {
    TFakeMicroBlogService fake(Script());
    ASSERT_NO_FATAL_FAILURE(ServeQuissetFrom(fake));
    ASSERT_NO_FATAL_FAILURE(StoreAccount());

    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    Window()->NavBar(kModuleNote)->SetActiveGroup(1);
    ASSERT_TRUE(TagView()->Active());
    TagView()->SelectTag(5, QStringLiteral("Not yet Published"));

    QAction* newNote = Window()->Action(QStringLiteral("dxblbNewNote"));
    newNote->trigger();
    TfrmKibNoteEditor* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = VisibleNoteEditor()) != nullptr; },
                        std::chrono::seconds(10)));
    const QString text = QStringLiteral("Kettle on, back at five");
    editor->cxmmContent()->setFocus();
    QTest::keyClicks(editor->cxmmContent(), text);
    editor->Item("acSave")->trigger();
    ASSERT_GT(editor->Note().NoteId, 0) << MessagesShown().join(u'|').toStdString();
    // The starting point for the later check: without it, a note that was never listed would count
    // as dropped. It also relies on column 0 showing the whole text, which is why the text is
    // short.
    ASSERT_TRUE(Shown().contains(text));
    Shot(QStringLiteral("publish-refresh-1-not-yet-published"), Window());
    // The user opens the stored note again from the list to publish it.
    editor->CloseByProgram();
    ASSERT_TRUE(WaitFor([&] { return !editor->isVisible(); }, std::chrono::seconds(10)));
    // The closed editor is not used again; the wait after the double click sets the pointer to the
    // newly opened one.
    editor = nullptr;
    QTableView* grid = TJovCustomNoteViewController::NoteListFrame()->cxgdbtvNotes();
    DoubleClickRow(grid, FindRow(grid, text));
    ASSERT_TRUE(WaitFor([&] { return (editor = VisibleNoteEditor()) != nullptr; },
                        std::chrono::seconds(10)));
    ASSERT_EQ(editor->cxmmContent()->toPlainText(), text);

    ASSERT_NO_FATAL_FAILURE(PublishNoteTo(*editor, account_));
    // Waiting for the post to arrive comes first, so that Publishing() cannot be read as false
    // merely because sending has not begun.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QJsonObject& r : fake.Requests())
                if (r.value("path").toString() == "/1/statuses/update.xml")
                    return true;
            return false;
        },
        std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return !editor->Publishing(); }, std::chrono::seconds(60)));
    EXPECT_EQ(editor->FailedTargets(), 0);

    // The main window's list, still on "Not yet Published", was not chosen again.
    EXPECT_TRUE(WaitFor([&] { return !Shown().contains(text); }, std::chrono::seconds(20)))
        << Shown().join(u'|').toStdString();
    Shot(QStringLiteral("publish-refresh-2-dropped"), Window());

    // Choosing a tag reloads the list, so this has to come after the check that the note dropped
    // out by itself.
    TagView()->SelectTag(7, QStringLiteral("Published"));
    TagView()->ApplySelection();
    EXPECT_TRUE(Shown().contains(text));
}

// The first try meets a stopped service; published again from the same
// window once the service is back, the note leaves the list shown.
TEST_F(NotePublishRefreshJourney, ANoteThatFailedAndIsPublishedAgainLeavesNotYetPublished) {
    // Held by pointer so that it can be destroyed in mid-test. The program is pointed at its port
    // while it runs, and after the reset nothing answers there, so the first publish fails.
    auto fake = std::make_unique<TFakeMicroBlogService>(Script());
    ASSERT_NE(fake->Port(), 0);
    ASSERT_TRUE(PointQuissetAt(*fake));
    fake.reset();
    ASSERT_TRUE(dmMicroBlogAccount());
    StoreAccount();
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    Window()->NavBar(kModuleNote)->SetActiveGroup(1);
    TagView()->SelectTag(5, QStringLiteral("Not yet Published"));
    Window()->Action(QStringLiteral("dxblbNewNote"))->trigger();
    TfrmKibNoteEditor* editor = OpenNoteEditor();
    ASSERT_NE(editor, nullptr);
    const QString text = QStringLiteral("Second try at the pier");
    editor->cxmmContent()->setPlainText(text);
    Publish(*editor);
    // One account was chosen, so one failed target means that the whole try failed. The note must
    // then still be listed, or its later absence would prove nothing.
    EXPECT_EQ(editor->FailedTargets(), 1);
    ASSERT_TRUE(Shown().contains(text)) << Shown().join(u'|').toStdString();

    // A new service may get another port, so the program has to be pointed at it again. It has its
    // own request record, so the count below starts at 0 and can only come from the second try.
    TFakeMicroBlogService back(Script());
    ASSERT_NE(back.Port(), 0);
    ASSERT_TRUE(PointQuissetAt(back));
    // Leaves only messages from the second try for the failure output below.
    ClearMessages();
    // Uses the same editor, still open with the note that failed, so the retry does not go through
    // the list.
    Publish(*editor);
    ASSERT_TRUE(WaitFor([&] { return UpdatesPosted(back) == 1; }, std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_TRUE(WaitFor([&] { return !Shown().contains(text); }, std::chrono::seconds(20)))
        << Shown().join(u'|').toStdString();
    Shot(QStringLiteral("publish-refresh-3-again-dropped"), Window());
}

}  // namespace note_publish_journey

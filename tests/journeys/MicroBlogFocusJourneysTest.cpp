// A Twitter account's updates are in the store; in Di Zira
// the user presses Focus on one of Bob's cards, says yes to focusing on him
// now, and the updates column shows Bob's messages alone while the focus
// box names him; "All" brings everyone back.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovDesktopAlert.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "KibLibDlg.h"
#include "KibMicroBlogPanel.h"
#include "KibRoTaskManager.h"
#include "LannixNoteIntf.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

using namespace journey;

namespace {

// The account's stored updates: Bob's and Dave's, newest first.
QString StoreUpdates(const TVeyMicroBlogAccountRec& account) {
    IPtr<ILannixNote> notes;
    if (LannixRoot())
        LannixRoot()->GetNote(notes.put());
    if (!notes)
        return QStringLiteral("no store");
    const TDateTime now = DateTimeFromQDateTime(QDateTime::currentDateTime());
    for (int i = 6; i >= 1; --i) {
        const bool bob = i % 2 != 0;
        TVeyMicroBlogPostRec post;
        post.ServerId = QString::number(700 + i);
        post.AccountId = account.AccountId;
        post.ServiceProvider = account.ServiceProvider;
        post.Category = 6;
        post.Text = QStringLiteral("Focus status %1").arg(i);
        post.PostTime = now - (7 - i) / 1440.0;
        post.User.UserId = bob ? QStringLiteral("bob") : QStringLiteral("dave");
        post.User.UserName = post.User.UserId;
        post.User.DisplayName = bob ? QStringLiteral("Bob") : QStringLiteral("Dave");
        post.User.AccountId = account.AccountId;
        post.User.ServiceProvider = account.ServiceProvider;
        TJovNoteInfoRec note;
        note.Title = post.Text;
        note.Content = post.Text;
        note.DateTimeModified = post.PostTime;
        note.Posts.append(post);
        TJovNoteInsertResultRec inserted;
        TJovExecResultRec result;
        notes->InsertMicroBlogNote(note, false, inserted, result);
        if (result.Result != 0)
            return result.Error.ErrorMessage;
    }
    return {};
}

TfrmKibMain* Window() {
    return static_cast<TfrmKibMain*>(MainWindow());
}

QStringList Senders(TframNoteCardView& cards) {
    QStringList senders;
    for (int row = 0; row < cards.RowCount(); ++row)
        senders.append(cards.TextOf(row, "SenderDisplay"));
    return senders;
}

TEST(MicroBlogFocusJourney, TheFocusButtonShowsThatPersonsMessagesAlone) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    ClearMessages();
    TVeyMicroBlogAccountRec account;
    account.AccountName = QStringLiteral("Focus Twitter");
    account.ServiceProvider = 1;
    account.AccountUserId = QStringLiteral("erin");
    account.Username = QStringLiteral("erin");
    account.DisplayName = QStringLiteral("Erin");
    QString error;
    ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
    struct TRemove {
        int32_t Id;
        ~TRemove() {
            SetMessageAnswers({});
            QString error;
            (void)dmMicroBlogAccount()->DeleteAccount(Id, error);
        }
    } remove{account.AccountId};
    ASSERT_EQ(StoreUpdates(account), QString());

    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    Window()->NavBar(kModuleNote)->SetActiveGroup(0);
    TKibMicroBlogPanel* panel = Window()->MicroBlogPanel();
    ASSERT_NE(panel, nullptr);
    panel->SetMicroblogDisplayMode(0, 0, false);
    (void)SendMessage(KibMainMessageWindow(), WM_KIB_MAIN_MICROBLOG_ALERT_SHOW,
                      WPARAM(account.AccountId), 4);
    TframNoteList* list = TJovCustomNoteViewController::NoteListFrame();
    TframNoteCardView* updates = list->StatusPanel()->CardView(1);
    ASSERT_TRUE(WaitFor([&] { return updates->RowCount() == 6; }, std::chrono::seconds(10)))
        << updates->RowCount();
    const int bobRow = static_cast<int>(Senders(*updates).indexOf(QRegularExpression("^Bob")));
    ASSERT_GE(bobRow, 0) << Senders(*updates).join(u'|').toStdString();

    // Focus is the last button of a friend's card.
    const TframNoteCardView::TCardLayout layout = updates->LayoutOfRow(bobRow);
    ASSERT_FALSE(layout.Buttons.isEmpty());
    SetMessageAnswers({{QStringLiteral("successfully added to the focus list"), IDYES}});
    QTest::mouseClick(updates->cxgdbcvNotes()->viewport(), Qt::LeftButton, {},
                      layout.Buttons.last().center());
    ASSERT_TRUE(WaitFor(
        [&] { return MessagesShown().join(u'|').contains(QStringLiteral("focus on \"Bob\" now")); },
        std::chrono::seconds(5)))
        << MessagesShown().join(u'|').toStdString();
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList senders = Senders(*updates);
            return updates->RowCount() == 3 &&
                   senders.filter(QRegularExpression("^Bob")).size() == 3;
        },
        std::chrono::seconds(10)))
        << Senders(*updates).join(u'|').toStdString();
    auto* focusBox = Window()->findChild<QLineEdit*>(QStringLiteral("cxpeFocus"));
    ASSERT_NE(focusBox, nullptr);
    EXPECT_EQ(focusBox->text(), QStringLiteral("Bob"));
    Shot(QStringLiteral("mb-focus-1-bob-alone"), Window());

    // A right click on the account's row offers its commands.
    auto* view = dynamic_cast<TJovMicroBlogListViewController*>(Window()->NoteView(2));
    ASSERT_NE(view, nullptr);
    TframMicroBlogList& tree = *view->ListFrame();
    tree.LocateId(tree.IdOfKind(account.AccountId, kMicroBlogAccountListType));
    tree.OnContextMenu(kMicroBlogAccountListType, 5, 5);
    auto* menu = Window()->findChild<QMenu*>(QStringLiteral("dxbpmenuMicroBlogAccountContext"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(WaitFor([menu] { return menu->isVisible(); }, std::chrono::seconds(5)));
    QStringList offered;
    for (QAction* a : menu->actions())
        if (a->isEnabled())
            offered.append(a->objectName());
    menu->close();
    EXPECT_TRUE(offered.contains(QStringLiteral("dxbbConfigureMicroBlogAccount")) &&
                offered.contains(QStringLiteral("dxbbDeleteMicroBlogAccount")))
        << offered.join(u' ').toStdString();

    // "All" in the focus box shows everyone again.
    panel->ApplyFocusFriendFilter({-1, QStringLiteral("All"), account.AccountId, false});
    EXPECT_TRUE(WaitFor([&] { return updates->RowCount() == 6; }, std::chrono::seconds(10)))
        << Senders(*updates).join(u'|').toStdString();
}

}  // namespace

// A new user with a Twitter account whose latest 30 statuses were imported
// (one of them hostile) opens Di Zira: the account's Latest row reads
// "Latest (30/30)" in bold, the columns fill with cards, the tweet browser
// shows the focused status, the hostile one stays text and its client is no
// link; "Show More" brings the rest.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovDesktopAlert.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrameWebBrowser.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "KibMicroBlogPanel.h"
#include "KibRoTaskManager.h"
#include "LannixNoteIntf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTextBrowser>

using namespace journey;

namespace {

const QString kHostile =
    QStringLiteral("<b>bold</b><script>alert(1)</script><img src=file:///etc/passwd onerror=x>");

TfrmKibMain* Window() {
    return static_cast<TfrmKibMain*>(MainWindow());
}

QByteArray Picture(QRgb colour) {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

int32_t StoreAccount() {
    TVeyMicroBlogAccountRec account;
    account.AccountName = QStringLiteral("Views Twitter");
    account.ServiceProvider = 1;
    account.AccountUserId = QStringLiteral("carol");
    account.Username = QStringLiteral("carol");
    account.DisplayName = QStringLiteral("Carol");
    account.Token = QStringLiteral("at-carol");
    account.TokenSecret = QStringLiteral("ats-carol");
    QString error;
    EXPECT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
    return account.AccountId;
}

// The statuses as the import stores them; the newest is the hostile one.
bool StoreStatuses(int32_t account, int count) {
    IPtr<ILannixNote> notes;
    LannixRoot()->GetNote(notes.put());
    if (!notes)
        return false;
    for (int i = 1; i <= count; ++i) {
        const bool hostile = i == count;
        TJovNoteInfoRec note;
        note.Content = hostile ? kHostile : QStringLiteral("Status %1 from Bob").arg(i);
        TVeyMicroBlogPostRec post;
        post.ServerId = QStringLiteral("9%1").arg(i, 3, 10, QLatin1Char('0'));
        post.AccountId = account;
        post.ServiceProvider = 1;
        post.Category = 6;
        post.PostTime = 46000.0 + i / 1440.0;
        post.User.UserId = hostile ? QStringLiteral("mallory") : QStringLiteral("bob");
        post.User.UserName = post.User.UserId;
        post.User.DisplayName =
            hostile ? QStringLiteral("[JebTweetContent]") : QStringLiteral("Bob");
        post.User.Picture = Picture(hostile ? 0xffc03030 : 0xff3070c0);
        post.SourceName = hostile ? QStringLiteral("evil client") : QStringLiteral("web");
        post.SourceLink = hostile ? QStringLiteral("javascript:alert(1)")
                                  : QStringLiteral("https://127.0.0.1/web");
        note.Posts.append(post);
        TJovNoteInsertResultRec inserted;
        TJovExecResultRec result;
        notes->InsertMicroBlogNote(note, false, inserted, result);
        if (result.Result != 0)
            return false;
    }
    return true;
}

TJovMicroBlogListViewController* ListView() {
    return dynamic_cast<TJovMicroBlogListViewController*>(Window()->NoteView(2));
}

TEST(MicroBlogViewsJourney, ANewUserReadsTheImportedTimelineAndHostileTextStaysText) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    ASSERT_TRUE(dmMicroBlogAccount() && dmRoTaskManager() && LannixRoot());
    const int32_t account = StoreAccount();
    ASSERT_GT(account, 0);
    // The other journeys of this process publish to every Twitter account
    // they find: this one goes again whatever the outcome.
    struct TRemove {
        int32_t Id;
        ~TRemove() {
            QString error;
            (void)dmMicroBlogAccount()->DeleteAccount(Id, error);
            TframNoteCardView::SetLinkOpener(nullptr);
        }
    } remove{account};
    ASSERT_TRUE(StoreStatuses(account, 30));
    QStringList opened;
    TframNoteCardView::SetLinkOpener([&opened](const QString& url) { opened.append(url); });

    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    Window()->NavBar(kModuleNote)->SetActiveGroup(0);
    TJovMicroBlogListViewController* view = ListView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Active());
    TframMicroBlogList& tree = *view->ListFrame();
    // The tree's root shows no list of its own.
    ASSERT_TRUE(tree.LocateId(-1));
    ASSERT_EQ(TJovCustomNoteViewController::NoteListFrame()->ShownAccount(), 0);

    // The import's counts, as the task manager hands them on.
    TKibMicroblogAccountPostStatisticRec counts;
    counts.Key = QString::number(account);
    counts.Updates = 30;
    counts.Total = 30;
    dmRoTaskManager()->ApplyNoteUpdate({counts});
    int32_t latest = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            latest = tree.IdOfKind(account, kMicroBlogLatestListType);
            return latest != 0 && tree.TitleOf(latest) == QStringLiteral("Latest (30/30)");
        },
        std::chrono::seconds(10)))
        << tree.TitleOf(latest).toStdString();
    EXPECT_TRUE(tree.IsBold(latest));
    Shot(QStringLiteral("mbviews-1-new-count"));

    // Columns: the five kinds load, the updates column holds the first page.
    TKibMicroBlogPanel* panel = Window()->MicroBlogPanel();
    ASSERT_NE(panel, nullptr);
    panel->SetMicroblogDisplayMode(0, 0, false);
    // The new-message alert's click opens the account's Latest.
    (void)SendMessage(KibMainMessageWindow(), WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, WPARAM(account), 4);
    ASSERT_EQ(tree.GetFocusedId(), latest);
    TframNoteList* list = TJovCustomNoteViewController::NoteListFrame();
    ASSERT_EQ(list->ShownAccount(), account);
    TfrmMicroblogStatusPanel* columns = list->StatusPanel();
    TframNoteCardView* updates = columns->CardView(1);
    ASSERT_TRUE(WaitFor([&] { return updates->RowCount() == 20; }, std::chrono::seconds(10)))
        << updates->RowCount();
    EXPECT_EQ(columns->FooterText(1), QStringLiteral("1/20 (30) Show More"));
    EXPECT_TRUE(WaitFor([&] { return !tree.IsBold(latest); }, std::chrono::seconds(5)))
        << "opening Latest marks its messages read";
    Shot(QStringLiteral("mbviews-2-columns"));

    // The newest card is the hostile one: its texts as they stand, its
    // client no link.
    EXPECT_EQ(updates->TextOf(0, "DisplayMessageContent"), kHostile);
    EXPECT_EQ(updates->TextOf(0, "SenderDisplay").contains(QStringLiteral("[JebTweetContent]")),
              true);
    EXPECT_TRUE(updates->LinkOf(0, TframNoteCardView::TPart::Via).isEmpty());
    QTest::mouseClick(updates->cxgdbcvNotes()->viewport(), Qt::LeftButton, {},
                      updates->LayoutOfRow(0).Via.center());
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    EXPECT_FALSE(updates->LinkOf(1, TframNoteCardView::TPart::Via).isEmpty());

    // One column beside the tweet browser, which shows the focused status.
    panel->SetMicroblogDisplayMode(1, 1, true);
    updates->FocusFirst();
    auto* browser = Window()->findChild<TframWebBrowser*>(QStringLiteral("framTweetBrowser"));
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(WaitFor([&] { return browser->Browser()->toPlainText().contains(kHostile); },
                        std::chrono::seconds(10)))
        << browser->Browser()->toPlainText().toStdString();
    EXPECT_FALSE(browser->Html().contains(QStringLiteral("<script")));
    EXPECT_FALSE(browser->Html().contains(QStringLiteral("<img src=file")));
    Shot(QStringLiteral("mbviews-3-browser"));
    updates->MoveFocus(2);
    EXPECT_TRUE(WaitFor(
        [&] { return browser->Browser()->toPlainText().contains(QStringLiteral("Status 29")); },
        std::chrono::seconds(10)));

    // "Show More" in the footer brings the other ten.
    auto* footer = columns->findChild<QLabel*>(QStringLiteral("Footer1"));
    ASSERT_NE(footer, nullptr);
    QTest::mouseClick(footer, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return updates->RowCount() == 30; }, std::chrono::seconds(10)));
    EXPECT_EQ(columns->FooterText(1), QStringLiteral("2/30 (30)"));
    EXPECT_EQ(updates->GetFocusedPosition(), 2) << "more messages keep the place";
    EXPECT_TRUE(updates->HasSelection());
    Shot(QStringLiteral("mbviews-4-show-more"));
}

}  // namespace

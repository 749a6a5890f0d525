// Friends and followers over a real store: the page-wise list, the cards,
// the follow and refresh wizards over a recording network, the connections
// window and the archive purge thread.

#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogFriends.h"
#include "KibDataMicroBlogList.h"
#include "KibDataNotes.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameMicroblogFriendCard.h"
#include "KibFrameMicroblogFriendList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrames.h"
#include "KibFrmMicroblogConnections.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "KibLibDlg.h"
#include "KibMicroblogStatusManagementThread.h"
#include "KibWizardAddFriend.h"
#include "KibWizardBackupMicroBlog.h"
#include "NotesStore.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QSemaphore>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// An error that records being shown.
class TShownError final : public TInterfacedObjectOf<IKibRoTaskError> {
public:
    explicit TShownError(int& shown) : shown_(shown) {}
    void Show() override { ++shown_; }
    void SetStatus(const TVeyExecutionStatusRec&) override {}
    void SetError(const QString&, const QString&) override {}
    void GetErrorInfo(TKibErrorInfoRec&) override {}
    QString GetText() override { return QStringLiteral("refused"); }

private:
    int& shown_;
};

// The network as the wizards see it: every request kept, answers given by
// the test through the sink the wizard set.
struct TRecordingFriendTasks final : IKibFriendTasks {
    struct TLog {
        QStringList Calls;
        std::function<void(const TKibFriendTaskEventRec&)> Sink;
        QList<TVeyFollowFriendInfoRec> Follows;
    };
    explicit TRecordingFriendTasks(TLog& log) : log_(log) {}
    ~TRecordingFriendTasks() override { log_.Sink = nullptr; }
    void SetEventSink(std::function<void(const TKibFriendTaskEventRec&)> sink) override {
        log_.Sink = std::move(sink);
    }
    int32_t FollowFriend(const TVeyFollowFriendInfoRec& r) override {
        log_.Follows.append(r);
        return Call(QStringLiteral("follow ") + r.FriendUsername);
    }
    int32_t UnfollowFriend(const TVeyFollowFriendInfoRec& r) override {
        log_.Follows.append(r);
        return Call(QStringLiteral("unfollow ") + r.FriendUsername);
    }
    int32_t BackupFriendGroup(const TVeyMicroBlogAccountRec& a) override {
        return Call(QStringLiteral("friends %1").arg(a.AccountId));
    }
    int32_t BackupProfileGroup(const TVeyMicroBlogAccountRec& a) override {
        return Call(QStringLiteral("profile %1").arg(a.AccountId));
    }
    int32_t BackupFollowerGroup(const TVeyMicroBlogAccountRec& a) override {
        return Call(QStringLiteral("followers %1").arg(a.AccountId));
    }
    void CancelMicroBlogTask(int32_t taskId) override {
        (void)Call(QStringLiteral("cancel %1").arg(taskId));
    }
    void CancelUserDetailDownload(int32_t accountId) override {
        (void)Call(QStringLiteral("cancel pictures %1").arg(accountId));
    }
    int32_t Call(const QString& call) {
        log_.Calls.append(call);
        return 100 + int32_t(log_.Calls.size());
    }
    TLog& log_;
};

class Friends : public NotesStore {
protected:
    void SetUp() override {
        NotesStore::SetUp();
        if (HasFatalFailure())
            return;
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        ASSERT_TRUE(dmMicroBlogAccount()->Reload());
        SetKibMessageAnswerHook([this](const TKibMessageRequest& r) {
            shown_.append(r.Text);
            return TKibMessageAnswer{};
        });
    }
    void TearDown() override {
        SetKibMessageAnswerHook(nullptr);
        SetdmMicroBlogAccount(nullptr);
        SetdmMicroBlogList(nullptr);
        NotesStore::TearDown();
    }

    // Friends (kind 1) or followers (2) named f00, f01, ... of account 60.
    void People(int count, uint8_t kind, const QString& prefix = QStringLiteral("f")) {
        for (int i = 0; i < count; ++i) {
            TVeyMicroBlogPostUserRec u;
            u.UserId = QStringLiteral("id-%1%2").arg(prefix).arg(i, 2, 10, QChar(u'0'));
            u.UserName = QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QChar(u'0'));
            u.DisplayName = QStringLiteral("Person %1").arg(i);
            ASSERT_GT(accounts_->SaveFriend(60, u, kind), 0);
        }
    }
    void Homepage(const QString& userName, const QString& address) {
        Execute(QStringLiteral("update JEB_VKD_MICRO_BLOG_FRIEND set CVKDMBF_HOMEPAGE = '%1' "
                               "where CVKDMBF_USER_NAME = '%2'")
                    .arg(address, userName));
    }
    std::unique_ptr<IKibFriendTasks> Tasks() {
        return std::make_unique<TRecordingFriendTasks>(log_);
    }
    void Answer(uint8_t code, int32_t taskId, uint8_t result = kKibTaskSucceeded, uint8_t group = 0,
                int32_t pictures = 0) {
        ASSERT_TRUE(log_.Sink) << "no wizard listens";
        TKibFriendTaskEventRec e;
        e.Code = code;
        e.TaskId = taskId;
        e.Status.Result = result;
        if (result == kKibTaskFailed)
            e.Status.Error = IPtr<IKibRoTaskError>(new TShownError(errorsShown_));
        e.Group = group;
        e.PictureCount = pictures;
        log_.Sink(e);
    }

    QStringList shown_;
    TRecordingFriendTasks::TLog log_;
    int errorsShown_ = 0;
};

TEST_F(Friends, PagesOfTwentyKeepTheCardAndAPersonSentAgainKeepsItsRow) {
    People(45, 1);
    TdmMicroBlogFriends friends;
    int loaded = 0;
    int total = 0;
    ASSERT_TRUE(friends.LoadPage(60, kFriendGroupFriends, false, loaded, total, true, 0));
    EXPECT_EQ(loaded, 20);
    EXPECT_EQ(total, 45);
    TClientDataSet& rows = friends.cdsFriends();
    EXPECT_EQ(rows.FieldValue(QStringLiteral("Username")).toString(), QStringLiteral("f00"));
    rows.MoveBy(5);
    const int32_t focused = rows.FieldValue(QStringLiteral("Id")).toInt();

    // Somebody sorting first arrives: the next page starts one person early.
    TVeyMicroBlogPostUserRec early;
    early.UserId = QStringLiteral("id-a");
    early.UserName = QStringLiteral("a-first");
    early.DisplayName = QStringLiteral("Early");
    ASSERT_GT(accounts_->SaveFriend(60, early, 1), 0);
    const TBookmark f19 = friends.RowOf(QStringLiteral("id-f19"), 3);
    ASSERT_NE(f19, 0u);
    ASSERT_TRUE(friends.LoadPage(60, kFriendGroupFriends, false, loaded, total, false, 0));
    EXPECT_EQ(loaded, 39) << "f19 came again and stays one row";
    EXPECT_EQ(friends.RowOf(QStringLiteral("id-f19"), 3), f19);
    EXPECT_EQ(rows.FieldValue(QStringLiteral("Id")).toInt(), focused) << "the card is kept";
    EXPECT_EQ(friends.GetFriend(focused).Username, QStringLiteral("f05"));

    // Restart and refresh read the totals again.
    ASSERT_TRUE(friends.LoadPage(60, kFriendGroupFriends, true, loaded, total, true, 0));
    EXPECT_EQ(total, 46);
    EXPECT_EQ(friends.GetTotal(60, 2), 0);
    EXPECT_EQ(friends.GetTotal(61, 1), 0) << "an account without totals";
}

TEST_F(Friends, EmptyProfileTextsAreNAAndSearchDropsBlankNames) {
    People(3, 2);
    Execute(
        QStringLiteral("update JEB_VKD_MICRO_BLOG_FRIEND set CVKDMBF_DISPLAY_NAME = '  ' "
                       "where CVKDMBF_USER_NAME = 'f01'"));
    Homepage(QStringLiteral("f02"), QStringLiteral("  "));
    TdmMicroBlogFriends followers;
    int loaded = 0;
    int total = 0;
    ASSERT_TRUE(followers.LoadPage(60, kFriendGroupFollowers, false, loaded, total, true, 0));
    EXPECT_EQ(total, 3);
    TClientDataSet& rows = followers.cdsFriends();
    for (const char* field : {"AboutMe", "Location", "ExtraURL", "Homepage"})
        EXPECT_EQ(rows.FieldValue(QString::fromLatin1(field)).toString(), QStringLiteral("N/A"))
            << field;
    EXPECT_EQ(rows.FieldValue(QStringLiteral("DisplayUsername")).toString(),
              QStringLiteral("Person 0 (f00)"));

    EXPECT_TRUE(followers.Search(60, QString(), false));
    EXPECT_EQ(rows.RecordCount(), 2) << "f01 has no display name";
    EXPECT_FALSE(followers.Search(60, QStringLiteral("nobody"), true));
    EXPECT_TRUE(followers.IsEmpty());
}

TEST_F(Friends, CardsShowTheirKindsButtonsAndOpenOnlyWebLinks) {
    People(3, 1);
    Homepage(QStringLiteral("f00"), QStringLiteral("javascript:alert(1)"));
    Homepage(QStringLiteral("f01"), QStringLiteral("https://127.0.0.1/f01"));
    TdmMicroBlogFriends friends;
    int loaded = 0;
    int total = 0;
    ASSERT_TRUE(friends.LoadPage(60, kFriendGroupFriends, false, loaded, total, true, 0));
    TframMicroblogFriendCard cards(nullptr, 1, false);
    cards.resize(500, 600);
    cards.SetDataSource(&friends.cdsFriends());
    cards.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cards));
    EXPECT_EQ(cards.ShownButtons(),
              (QStringList{"Reply", "Direct Message", "Focus", "Remove from friend list"}));
    cards.SetDirectMessageVisible(false);
    EXPECT_EQ(cards.ShownButtons(), (QStringList{"Reply", "Focus", "Remove from friend list"}));
    cards.SetDirectMessageVisible(true);
    cards.SetCardKind(2);
    EXPECT_EQ(cards.ShownButtons(), (QStringList{"Reply", "Direct Message", "Focus", "Follow"}));
    cards.SetCardKind(0);
    EXPECT_TRUE(cards.ShownButtons().isEmpty());
    cards.SetCardKind(1);

    EXPECT_TRUE(cards.LinkOf(0).isEmpty()) << "javascript: stays text";
    EXPECT_EQ(cards.LinkOf(1), QStringLiteral("https://127.0.0.1/f01"));
    EXPECT_TRUE(cards.LinkOf(2).isEmpty()) << "N/A";
    EXPECT_FALSE(IsOpenableProfileLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(IsOpenableProfileLink(QStringLiteral("data:text/html,x")));
    EXPECT_TRUE(IsOpenableProfileLink(QStringLiteral("HTTP://127.0.0.1/a")));
    QWidget* viewport = cards.cxgdbcvFriends()->viewport();
    QList<int32_t> removed;
    QList<int32_t> followed;
    cards.OnRemoveFriend = [&](TframMicroblogFriendCard*, int32_t id) { removed.append(id); };
    cards.OnFollow = [&](TframMicroblogFriendCard*, int32_t id) { followed.append(id); };
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cards.ButtonRect(1, 3).center());
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(friends.GetFriend(removed.value(0)).Username, QStringLiteral("f01"));
    EXPECT_TRUE(followed.isEmpty());
}

// A follower the account follows already has no "+" to press.
TEST_F(Friends, FollowIsOfferedOnlyForFollowersNotFollowed) {
    People(2, 2, QStringLiteral("g"));
    TVeyMicroBlogPostUserRec both;
    both.UserId = QStringLiteral("id-g00");
    both.UserName = QStringLiteral("g00");
    both.DisplayName = QStringLiteral("Person 0");
    ASSERT_GT(accounts_->SaveFriend(60, both, 1), 0);
    TdmMicroBlogFriends followers;
    int loaded = 0;
    int total = 0;
    ASSERT_TRUE(followers.LoadPage(60, kFriendGroupFollowers, false, loaded, total, true, 0));
    ASSERT_EQ(loaded, 2);
    TframMicroblogFriendCard cards(nullptr, 2, false);
    cards.resize(500, 600);
    cards.SetDataSource(&followers.cdsFriends());
    cards.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cards));
    QList<int32_t> followed;
    cards.OnFollow = [&](TframMicroblogFriendCard*, int32_t id) { followed.append(id); };
    QWidget* viewport = cards.cxgdbcvFriends()->viewport();
    const int known = cards.TextOf(0, "Username") == QLatin1String("g00") ? 0 : 1;
    EXPECT_FALSE(cards.ButtonShown(known, 3));
    EXPECT_TRUE(cards.ButtonShown(1 - known, 3));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cards.ButtonRect(known, 3).center());
    EXPECT_TRUE(followed.isEmpty());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cards.ButtonRect(1 - known, 3).center());
    ASSERT_EQ(followed.size(), 1);
    EXPECT_EQ(followers.GetFriend(followed.first()).Username, QStringLiteral("g01"));
}

TEST_F(Friends, FollowWizardAsksForANameAndTakesOnlyItsOwnAnswer) {
    {
        TfrmKibWizardAddFriend wizard(nullptr, Tasks());
        TVeyFollowFriendInfoRec request;
        request.AccountId = 60;
        wizard.Start(request);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Follow A Friend"));
        EXPECT_EQ(wizard.GetPageIndex(), TfrmKibWizardAddFriend::kNamePage);
        wizard.edtUsername()->setText(QStringLiteral("   "));
        wizard.GoNext();
        EXPECT_EQ(shown_, QStringList{QStringLiteral("Please enter a valid Username.")});
        EXPECT_TRUE(log_.Calls.isEmpty()) << "nothing sent";

        wizard.edtUsername()->setText(QStringLiteral(" kiri "));
        wizard.GoNext();
        ASSERT_EQ(log_.Calls, QStringList{QStringLiteral("follow kiri")});
        EXPECT_TRUE(log_.Follows[0].FriendUserId.isEmpty()) << "a typed name goes by name";
        EXPECT_EQ(wizard.lblProgressStatus()->text(),
                  QStringLiteral("Adding \"kiri\" to your list..."));

        // Another task's answer, then a refusal: the error and the name page.
        Answer(KibFriendEvent::FriendShipComplete, 7);
        EXPECT_EQ(wizard.GetPageIndex(), TfrmKibWizardAddFriend::kProgressPage);
        Answer(KibFriendEvent::FriendShipComplete, wizard.TaskId(), kKibTaskFailed);
        EXPECT_EQ(errorsShown_, 1);
        EXPECT_EQ(wizard.GetPageIndex(), TfrmKibWizardAddFriend::kNamePage);

        wizard.GoNext();
        shown_.clear();
        Answer(KibFriendEvent::FriendShipComplete, wizard.TaskId());
        EXPECT_EQ(shown_, QStringList{QStringLiteral("\"kiri\" has been successfully added to "
                                                     "your list.")});
        EXPECT_EQ(wizard.ModalResult(), mrOk);
    }
    EXPECT_FALSE(log_.Sink) << "a closed wizard takes no answer";

    TfrmKibWizardAddFriend stop(nullptr, Tasks());
    TVeyFollowFriendInfoRec request;
    request.AccountId = 60;
    request.Follow = 0;
    request.FriendUserId = QStringLiteral("id-bob");
    request.FriendUsername = QStringLiteral("bob");
    stop.Start(request);
    EXPECT_EQ(stop.windowTitle(), QStringLiteral("Stop Following"));
    EXPECT_EQ(log_.Calls.last(), QStringLiteral("unfollow bob"));
    shown_.clear();
    Answer(KibFriendEvent::FriendShipComplete, stop.TaskId(), kKibTaskCancelled);
    EXPECT_TRUE(shown_.isEmpty()) << "a cancelled task says nothing";
    EXPECT_EQ(stop.GetPageIndex(), TfrmKibWizardAddFriend::kProgressPage);
}

TEST_F(Friends, RefreshWizardEndsAfterTheGroupOrTheLastPictureAndCancelsByItsStep) {
    {
        // Followers without pictures: OK right after the follower group.
        TfrmKibWizardBackupMicroBlog wizard(nullptr, Tasks());
        ASSERT_TRUE(wizard.Start(60, 3));
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Refresh Follower List"));
        EXPECT_EQ(log_.Calls, QStringList{QStringLiteral("profile 60")});
        Answer(KibFriendEvent::UserGroupComplete, wizard.TaskId(), kKibTaskSucceeded, 1);
        EXPECT_EQ(log_.Calls.last(), QStringLiteral("followers 60"));
        EXPECT_EQ(wizard.lblProgressStatus()->text(),
                  QStringLiteral("Retrieving Follower list..."));
        Answer(KibFriendEvent::UserGroupComplete, wizard.TaskId(), kKibTaskSucceeded, 3, 0);
        EXPECT_TRUE(wizard.EndedOk());
    }
    {
        TfrmKibWizardBackupMicroBlog wizard(nullptr, Tasks());
        ASSERT_TRUE(wizard.Start(60, 1));
        Answer(KibFriendEvent::UserGroupComplete, wizard.TaskId(), kKibTaskSucceeded, 2, 3);
        EXPECT_EQ(wizard.Mode(), 2);
        for (int i = 0; i < 2; ++i)
            Answer(KibFriendEvent::PictureDownloaded, 0);
        EXPECT_FALSE(wizard.Ended());
        Answer(KibFriendEvent::PictureDownloaded, 0);
        EXPECT_TRUE(wizard.EndedOk()) << "after the third picture";
    }
    {
        TfrmKibWizardBackupMicroBlog wizard(nullptr, Tasks());
        ASSERT_TRUE(wizard.Start(60, 3));
        Answer(KibFriendEvent::UserGroupComplete, wizard.TaskId(), kKibTaskSucceeded, 1);
        Answer(KibFriendEvent::UserGroupComplete, wizard.TaskId(), kKibTaskSucceeded, 3, 4);
        wizard.acCancel()->trigger();
        EXPECT_EQ(log_.Calls.last(), QStringLiteral("cancel pictures 60"));
        EXPECT_TRUE(wizard.Ended());
        EXPECT_FALSE(wizard.EndedOk());
    }
    {
        // Cancel while the list loads: the task is cancelled; its aborted
        // answer ends the wizard without a dialog.
        TfrmKibWizardBackupMicroBlog wizard(nullptr, Tasks());
        ASSERT_TRUE(wizard.Start(60, 1));
        const int32_t task = wizard.TaskId();
        wizard.acCancel()->trigger();
        EXPECT_EQ(log_.Calls.last(), QStringLiteral("cancel %1").arg(task));
        EXPECT_EQ(wizard.lblProgressStatus()->text(),
                  QStringLiteral("Terminating current task..."));
        EXPECT_FALSE(wizard.Ended());
        Answer(KibFriendEvent::UserGroupComplete, task, kKibTaskCancelled);
        EXPECT_TRUE(wizard.Ended());
        EXPECT_FALSE(wizard.EndedOk());
        EXPECT_EQ(errorsShown_, 0);
    }
    TfrmKibWizardBackupMicroBlog unknown(nullptr, Tasks());
    EXPECT_FALSE(unknown.Start(99, 1));
}

TEST_F(Friends, ConnectionsShowTheFollowerHintAndKeepTheActiveSidesSelection) {
    People(3, 1);
    TdmMicroBlogFriends friends;
    int loaded = 0;
    int total = 0;
    ASSERT_TRUE(friends.LoadPage(60, kFriendGroupFriends, false, loaded, total, true, 0));
    TfrmMicroblogConnections connections;
    connections.SetDataSource(1, &friends.cdsFriends());
    connections.resize(800, 500);
    connections.show();
    connections.SetFollowerHint(5);
    EXPECT_TRUE(connections.Panel(2)->Hint()->isVisible());
    EXPECT_EQ(connections.Panel(2)->Hint()->GetText(),
              QStringLiteral("You have 5 followers now, click to refresh."));
    connections.SetFollowerHint(0);
    EXPECT_FALSE(connections.Panel(2)->Hint()->isVisible());
    connections.SetShowMoreCount(1, 20, 45);
    EXPECT_EQ(connections.Panel(1)->FooterText(), QStringLiteral("20 (45) Show More"));

    connections.Refresh();
    ASSERT_TRUE(connections.Cards(1)->HasSelection());
    connections.ActivateSide(1);
    EXPECT_TRUE(connections.Cards(1)->HasSelection()) << "the active side keeps its selection";
    connections.ActivateSide(2);
    EXPECT_FALSE(connections.Cards(1)->HasSelection());
    EXPECT_EQ(connections.ActiveSide(), 2);
}

TEST_F(Friends, WithoutAnAccountTheListOffersSetupAndDeleteNeedsNoModifier) {
    dmMicroBlogList()->LoadAccounts({});
    TframMicroBlogList frame;
    int setups = 0;
    QList<int32_t> deleted;
    frame.OnSetupAccount = [&] { ++setups; };
    frame.OnDeleteKey = [&](const TVeyNoteMicroBlogListInfoRec& list) { deleted.append(list.Id); };
    frame.resize(300, 500);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_TRUE(frame.NoAccountShown());
    EXPECT_FALSE(frame.Tree()->isVisible());
    for (const QSize size : {QSize(300, 500), QSize(640, 240)}) {
        frame.resize(size);
        QCoreApplication::processEvents();
        const QWidget& panel = *frame.NoAccountPanel();
        const QPoint off = panel.geometry().center() - panel.parentWidget()->rect().center();
        EXPECT_LE(std::abs(off.x()), 1) << size.width();
        EXPECT_LE(std::abs(off.y()), 1) << size.height();
    }
    QTest::mouseClick(frame.SetupButton(), Qt::LeftButton);
    EXPECT_EQ(setups, 1);

    // The first account brings the tree back, fully expanded.
    TVeyMicroBlogAccountRec account;
    account.AccountId = 60;
    account.AccountName = QStringLiteral("Stream 60");
    dmMicroBlogList()->LoadAccounts({account});
    EXPECT_FALSE(frame.NoAccountShown());
    EXPECT_TRUE(frame.Tree()->isVisible());
    const int32_t latest = frame.IdOfKind(60, kMicroBlogLatestListType);
    ASSERT_TRUE(frame.LocateId(latest));
    EXPECT_TRUE(frame.Tree()->isExpanded(frame.Tree()->currentIndex().parent()));
    for (const Qt::KeyboardModifiers held :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::NoModifier)})
        QTest::keyRelease(frame.Tree(), Qt::Key_Delete, held);
    EXPECT_EQ(deleted, QList<int32_t>{latest}) << "only Delete alone deletes";
}

TEST_F(Friends, TheFocusListPicksAFriendAndLatestShowsOnlyTheirMessages) {
    SetdmNotes(std::make_unique<TdmNotes>());
    struct TUnset {
        ~TUnset() { SetdmNotes(nullptr); }
    } unset;
    (void)Status(60, QStringLiteral("s1"), 1, 6, QStringLiteral("a1"));
    (void)Status(60, QStringLiteral("s2"), 2, 6, QStringLiteral("a2"));
    (void)Status(60, QStringLiteral("s3"), 3, 6, QStringLiteral("a1"));
    (void)Status(61, QStringLiteral("s4"), 4, 6, QStringLiteral("a2"));
    const int32_t a1 = KnownUser(QStringLiteral("a1"));
    const int32_t a2 = KnownUser(QStringLiteral("a2"));
    ASSERT_GT(a1, 0);
    const auto focus = [](int32_t account, const QString& userId) {
        TVeyMicroBlogFocusFriendInfoRec item;
        item.Value2 = account;
        item.Text1 = userId;
        item.Text2 = QStringLiteral("name-") + userId;
        item.Text3 = QStringLiteral("Name ") + userId;
        TVeyMicroBlogFocusFriendDataController focused;
        focused.Add(item);
        dmMicroBlogAccount()->AddFocusFriends(focused, false);
    };
    focus(60, QStringLiteral("a1"));
    focus(61, QStringLiteral("a2"));

    TframMicroblogFriendList friends;
    QList<TVeyMicroBlogFocusFriendFilterInfoRec> picked;
    friends.OnFriendSelected = [&](const TVeyMicroBlogFocusFriendFilterInfoRec& f) {
        picked.append(f);
    };
    friends.ShowAccount(60);
    EXPECT_EQ(friends.RowCount(), 3) << "All, the account and its own focus friend";
    EXPECT_FALSE(friends.HasFriend(a2)) << "another account's friend";
    // A click on the friend's row in the tree, below "All" and the account.
    friends.resize(260, 200);
    friends.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&friends));
    QTreeView& tree = *friends.Tree();
    QModelIndex a1Index;
    for (int r = 0; r < tree.model()->rowCount(tree.model()->index(0, 0)); ++r)
        if (tree.model()->index(r, 0, tree.model()->index(0, 0)).data().toString() ==
            QStringLiteral("Name a1"))
            a1Index = tree.model()->index(r, 0, tree.model()->index(0, 0));
    ASSERT_TRUE(a1Index.isValid());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(a1Index).center());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].Id, a1);
    EXPECT_EQ(picked[0].AccountId, 60);
    TVeyMicroBlogFocusFriendFilterInfoRec unknown;
    friends.GetFocusFriendFilter(999999, unknown);
    EXPECT_EQ(unknown.Id, -1) << "an unknown friend gives every friend";

    TVeyNoteMicroBlogListInfoRec latest;
    latest.Id = 1000001;
    latest.ListType = kMicroBlogLatestListType;
    latest.AccountId = 60;
    TframNoteList list;
    list.SetDisplayMode(1, 1);
    list.ShowList(latest);
    const TframNoteCardView& updates = *list.StatusPanel()->CardView(1);
    EXPECT_EQ(updates.RowCount(), 3);
    list.SetFriendFilter(60, picked[0].Id);
    EXPECT_EQ(updates.RowCount(), 2);
    list.ShowList(latest);
    EXPECT_EQ(updates.RowCount(), 2) << "the filter stays with its account";
    list.SetFriendFilter(60, -1);
    EXPECT_EQ(updates.RowCount(), 3);

    // The pinned friend's remove button ends the focus; it picks nothing.
    friends.ClickRow(friends.RowOf(a1), TframMicroblogFriendList::kRemoveColumn);
    EXPECT_FALSE(friends.HasFriend(a1));
    EXPECT_EQ(friends.RowCount(), 2);
    EXPECT_EQ(picked.size(), 1);
}

// The purge thread's notices come through the event loop.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {  // what was seen is the answer; asked again, it could be gone
        if (timer.elapsed() >= ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

TEST(StatusPurge, OneRequestAtATimeTheFirstWinsAndAThrowingStoreFreesTheThread) {
    (void)EnsureWidgetTestApp();
    QSemaphore release;
    std::atomic<int> purges{0};
    std::atomic<bool> fail{false};
    QList<TKibStatusPurgeResultRec> finished;
    int started = 0;
    TKibMicroblogStatusManagementThread thread(
        [&](const TKibStatusPurgeRequestRec& r, TJovExecResultRec& result) {
            ++purges;
            release.acquire();
            if (fail.load())
                throw std::runtime_error("the store went away");
            result.Result = r.AccountId == 60 ? 0 : 1;
        });
    thread.OnPurgeStarted = [&] { ++started; };
    thread.OnPurgeFinished = [&](const TKibStatusPurgeResultRec& r) { finished.append(r); };
    // Two clicks in one turn of the event loop: the second changes nothing.
    EXPECT_TRUE(thread.Request(1, 60, 3, 0));
    EXPECT_FALSE(thread.Request(1, 61, 4, 0));
    EXPECT_TRUE(thread.IsBusyWith(60));
    EXPECT_FALSE(thread.IsBusyWith(61));
    release.release();
    ASSERT_TRUE(WaitUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(purges.load(), 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished[0].Request.AccountId, 60);
    EXPECT_EQ(finished[0].Request.Byte1, 3);
    EXPECT_TRUE(finished[0].Succeeded);
    EXPECT_FALSE(thread.IsBusy());

    fail = true;
    ASSERT_TRUE(thread.Request(1, 60, 1, 0));
    release.release();
    ASSERT_TRUE(WaitUntil([&] { return finished.size() == 2; }));
    EXPECT_FALSE(finished[1].Succeeded);
    EXPECT_EQ(finished[1].Error, QStringLiteral("the store went away"));
    EXPECT_FALSE(thread.IsBusy()) << "a failed purge frees the thread";

    fail = false;
    ASSERT_TRUE(thread.Request(1, 60, 1, 0)) << "the next purge runs";
    release.release();
    ASSERT_TRUE(WaitUntil([&] { return finished.size() == 3; }));
    EXPECT_TRUE(finished[2].Succeeded);
}

TEST(StatusPurge, DestroyingDuringAPurgeReturnsAndDropsItsNotices) {
    (void)EnsureWidgetTestApp();
    int notices = 0;
    std::atomic<bool> running{false};
    {
        TKibMicroblogStatusManagementThread thread(
            [&](const TKibStatusPurgeRequestRec&, TJovExecResultRec&) {
                running = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            });
        thread.OnPurgeStarted = [&] { ++notices; };
        thread.OnPurgeFinished = [&](const TKibStatusPurgeResultRec&) { ++notices; };
        ASSERT_TRUE(thread.Request(1, 60, 1, 0));
        while (!running.load())
            std::this_thread::yield();
    }
    QTest::qWait(20);
    EXPECT_EQ(notices, 0) << "late notices are dropped";
}

TEST_F(Friends, APurgeOfThousandsOfStatusesKeepsTheWindowResponsiveAndTheOtherAccount) {
    // Filling the store costs 3 s a thousand; 10,000 passed the same way.
    constexpr int kStatuses = 1000;
    Execute(
        QStringLiteral(
            "execute block as declare i integer = 0; declare n integer; begin while (i < %1) do "
            "begin insert into JEB_VKD_NOTE (CVKDN_CONTENT) values ('s' || :i) returning CVKDN_ID "
            "into :n; insert into JEB_VKD_MICRO_BLOG_POST (CVKDMBP_ID, CVKDMBP_POST_ID, "
            "CVKDMBP_CVKDN_ID, CVKDMBP_CVKDMBA_ID, CVKDMBP_POST_TIME, CVKDMBP_POST_TYPE, "
            "CVKDMBP_SENDER_ID, CVKDMBP_RECEIVER_ID, CVKDMBP_FAVOURITE) values (0, 's' || :i, :n, "
            "60, current_timestamp, 6, 0, 0, 'N'); i = i + 1; end end")
            .arg(kStatuses));
    (void)Status(61, QStringLiteral("kept"), 1);
    const QString count60 = QStringLiteral(
        "select count(*) from JEB_VKD_MICRO_BLOG_POST where CVKDMBP_CVKDMBA_ID = %1");
    ASSERT_EQ(Count(count60.arg(60)), kStatuses);

    IPtr<ILannixMicroBlogAccount> store = accounts_;
    TKibMicroblogStatusManagementThread thread(
        [store](const TKibStatusPurgeRequestRec& r, TJovExecResultRec& result) {
            store->PurgeStatuses(r.AccountId, result);
        });
    bool done = false;
    bool succeeded = false;
    thread.OnPurgeFinished = [&](const TKibStatusPurgeResultRec& r) {
        done = true;
        succeeded = r.Succeeded;
    };
    // The longest gap between two ticks of a 5 ms timer while the purge runs.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(5);
    ASSERT_TRUE(thread.Request(1, 60, 1, 0));
    ASSERT_TRUE(WaitUntil([&] { return done; }, 60000));
    tick.stop();
    EXPECT_TRUE(succeeded);
    EXPECT_LT(longest, 100) << "ms the window stood still";
    EXPECT_EQ(Count(count60.arg(60)), 0);
    EXPECT_EQ(Count(count60.arg(61)), 1) << "the other account keeps its statuses";
}

}  // namespace

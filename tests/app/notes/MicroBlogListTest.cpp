/*
 * Exercises the account, list and image data modules together over the store of NotesStore. SetUp
 * installs the modules and two hooks; Initialise then asks for the services, loads the accounts
 * and builds the tree rows, so it comes before the calls a test is about. Their effects are
 * followed through cloned cursors, list controllers, the store itself and the ids the hooks
 * collect. Two tests also depend on timing: picture updates wait for the event loop, and
 * credentials are read on a second thread while accounts change.
 */
#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "NotesStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <atomic>
#include <thread>

namespace {

// Encodes a 16 by 16 picture of a single colour in memory, so that one pixel is enough to tell
// later which picture arrived.
QByteArray Png(QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class MicroBlogLists : public NotesStore {
protected:
    void SetUp() override {
        NotesStore::SetUp();
        // An ASSERT in the base SetUp leaves just that function, so without this check a failed
        // store would still be followed by the modules.
        if (HasFatalFailure())
            return;
        SetdmImages(std::make_unique<TdmImages>());
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        // Offers one service with provider id 3 and counts the calls, which lets a test see
        // whether Initialise asks a second time.
        dmMicroBlogAccount()->Hooks.GetSupportedServices = [this](TVeyMicroBlogServerInfoArray& s) {
            ++asked_;
            TVeyMicroBlogServerInfoRec service;
            service.ProviderId = 3;
            service.Name = QStringLiteral("Loopfeed");
            service.Icon = std::make_shared<QBuffer>();
            service.Icon->setData(Png(Qt::red));
            s = {service};
        };
        dmMicroBlogAccount()->Hooks.RemoveAutoUpdate = [this](int32_t id) { removed_.append(id); };
    }
    void TearDown() override {
        // The account module goes first, as its hooks point into this fixture. The store is closed
        // last, after the modules that work over it.
        SetdmMicroBlogAccount(nullptr);
        SetdmMicroBlogList(nullptr);
        SetdmImages(nullptr);
        NotesStore::TearDown();
    }

    // Collects the list types of one account in row order, walking a clone instead of the module's
    // own data set.
    static QList<int> Kinds(int32_t accountId) {
        TClientDataSet all;
        all.CloneCursor(dmMicroBlogList()->cdsMicroBlogList(), true);
        QList<int> kinds;
        for (all.First(); !all.Eof(); all.Next())
            if (all.FieldValue(QStringLiteral("AccountId")).toInt() == accountId)
                kinds << all.FieldValue(QStringLiteral("MicroBlogListType")).toInt();
        return kinds;
    }

    int asked_ = 0;
    // Account ids passed to RemoveAutoUpdate, in the order of the calls.
    QList<int32_t> removed_;
};

TEST_F(MicroBlogLists, InitialiseTwiceKnowsEachServiceOnceAndBuildsTheTree) {
    dmMicroBlogAccount()->Initialise();
    dmMicroBlogAccount()->Initialise();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(dmMicroBlogAccount()->cdsServiceProvider().RecordCount(), 1);
    // Provider 3 brought an icon and gets an index of its own, while provider 4 is not among the
    // services and falls back to 13.
    const int32_t icon = dmMicroBlogAccount()->GetProviderIconIndex(3);
    EXPECT_NE(icon, TdmMicroBlogAccount::kGenericServiceIcon);
    EXPECT_EQ(dmMicroBlogAccount()->GetProviderIconIndex(4), 13);
    // The account's own row has type 3 and is followed by its three lists. The second Initialise
    // must replace these rows and not double them.
    EXPECT_EQ(Kinds(60), (QList<int>{3, 4, 5, 15}));
    EXPECT_EQ(Kinds(61), (QList<int>{3, 4, 5, 15}));
    TClientDataSet all;
    all.CloneCursor(dmMicroBlogList()->cdsMicroBlogList(), true);
    // An account's row carries the account id as its own id and has -1 as its parent.
    ASSERT_TRUE(all.Locate(QStringLiteral("Id"), 60));
    EXPECT_EQ(all.FieldValue(QStringLiteral("ImageIndex")).toInt(), icon);
    EXPECT_EQ(all.FieldValue(QStringLiteral("Pid")).toInt(), -1);
    // Child ids continue the counter: the second reload made new ones.
    ASSERT_TRUE(all.Locate(QStringLiteral("Pid;MicroBlogListType"), QVariantList{60, 4}));
    // Two accounts with three lists each use up six ids per load, 1000001 to 1000006 the first
    // time, so the second load begins at 1000007 with the Latest list of account 60.
    EXPECT_EQ(all.FieldValue(QStringLiteral("Id")).toInt(), 1000007);
    EXPECT_EQ(all.FieldValue(QStringLiteral("MicroBlogListName")).toString(),
              QStringLiteral("Latest"));
    EXPECT_TRUE(all.Locate(QStringLiteral("Id"), -2));  // Time Machine
}

TEST_F(MicroBlogLists, AnUpdatedRowKeepsItsServiceAndUserIdOnTheService) {
    dmMicroBlogAccount()->Initialise();
    TVeyMicroBlogAccountRec changed;
    changed.AccountId = 60;
    changed.AccountName = QStringLiteral("Renamed");
    changed.ServiceProvider = 9;
    changed.AccountUserId = QStringLiteral("other");
    // Only the name gets through: provider 9 and user id "other" are ignored, and the row keeps 3
    // and u-60.
    dmMicroBlogAccount()->UpdateAccountRow(changed);
    EXPECT_EQ(dmMicroBlogAccount()->GetHostId(60), 3);
    EXPECT_EQ(dmMicroBlogAccount()->GetAccountName(60), QStringLiteral("Renamed"));
    TClientDataSet& rows = dmMicroBlogAccount()->cdsMicroBlogAccount();
    ASSERT_TRUE(rows.Locate(QStringLiteral("AccountId"), 60));
    EXPECT_EQ(rows.FieldValue(QStringLiteral("AccountUserId")).toString(), QStringLiteral("u-60"));
    EXPECT_EQ(rows.FieldValue(QStringLiteral("HostId")).toInt(), 3);
}

TEST_F(MicroBlogLists, ARefusedDeleteKeepsTheListsAndTheAutomaticUpdates) {
    dmMicroBlogAccount()->Initialise();
    QString error;
    // The store refuses an id it does not have.
    EXPECT_FALSE(dmMicroBlogAccount()->DeleteAccount(99, error));
    EXPECT_FALSE(error.isEmpty());
    // The hook must stay silent after a refusal, or an account that is still there would lose its
    // automatic updates.
    EXPECT_TRUE(removed_.isEmpty());
    ASSERT_TRUE(dmMicroBlogAccount()->DeleteAccount(61, error)) << error.toStdString();
    EXPECT_EQ(removed_, (QList<int32_t>{61}));
    EXPECT_TRUE(Kinds(61).isEmpty());
    EXPECT_EQ(Kinds(60).size(), 4);
    // The name of a deleted account is empty, so its size of 0 reads as false.
    EXPECT_FALSE(dmMicroBlogAccount()->GetAccountName(61).size());
}

TEST_F(MicroBlogLists, NewUpdateCountsShowUnreadOverAllAndBoldWhileUnread) {
    dmMicroBlogAccount()->Initialise();
    TVeyNoteMicroBlogListDataController* view = dmMicroBlogList()->CreateListController(0);
    struct Step {
        int count;
        const char* title;
        bool bold;
        int read;
    };
    // The title shows unread/all, where all is the number already read plus the new count. 3 gives
    // 3/3; 0 marks those 3 as read and gives 0/3; 2 more give 2/5, with the read count still 3.
    const Step steps[] = {
        {3, "Latest (3/3)", true, 0}, {0, "Latest (0/3)", false, 3}, {2, "Latest (2/5)", true, 3}};
    TClientDataSet row;
    row.CloneCursor(dmMicroBlogList()->cdsMicroBlogList(), true);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        view->SetNewUpdateCount(60, s.count);
        ASSERT_TRUE(row.Locate(QStringLiteral("Pid;MicroBlogListType"), QVariantList{60, 4}));
        EXPECT_EQ(row.FieldValue(QStringLiteral("DisplayTitle")).toString(),
                  QString::fromLatin1(s.title));
        EXPECT_EQ(row.FieldValue(QStringLiteral("WantBold")).toBool(), s.bold);
        EXPECT_EQ(row.FieldValue(QStringLiteral("FinalNewUpdateCount")).toInt(), s.read);
    }
    view->SetNewUpdateCount(99, 4);  // no such account: nothing changes
}

// Two pictures queued before the first is handled each reach their own user.
TEST_F(MicroBlogLists, TwoQueuedPictureUpdatesBothLand) {
    dmMicroBlogAccount()->Initialise();
    TVeyMicroBlogPostUserRec a;
    a.UserId = QStringLiteral("pa");
    a.Picture = Png(Qt::green);
    TVeyMicroBlogPostUserRec b;
    b.UserId = QStringLiteral("pb");
    b.Picture = Png(Qt::blue);
    // SaveFriend returns the store's id of the user, and the picture reaches the image list
    // through the event queue. Both saves run before processEvents, so two updates wait at once;
    // if they shared one slot, one user would miss a picture or get the other's.
    const int32_t idA = dmMicroBlogAccount()->SaveFriend(60, a, 1);
    const int32_t idB = dmMicroBlogAccount()->SaveFriend(61, b, 1);
    ASSERT_GT(idA, 0);
    ASSERT_GT(idB, 0);
    QCoreApplication::processEvents();
    int32_t indexA = -1, indexB = -1;
    ASSERT_TRUE(dmMicroBlogList()->FindUserPicture(idA, 60, indexA));
    ASSERT_TRUE(dmMicroBlogList()->FindUserPicture(idB, 61, indexB));
    EXPECT_NE(indexA, indexB);
    QImage shownA, shownB;
    dmImages()->GetPng16(indexA, &shownA);
    dmImages()->GetPng16(indexB, &shownB);
    EXPECT_EQ(shownA.pixelColor(8, 8), QColor(Qt::green));
    EXPECT_EQ(shownB.pixelColor(8, 8), QColor(Qt::blue));
}

// A worker reads credentials while the UI thread adds and removes accounts.
TEST_F(MicroBlogLists, CredentialsAreReadOnAWorkerWhileAccountsComeAndGo) {
    dmMicroBlogAccount()->Initialise();
    // Two threads use both variables without a lock, so they have to be atomic.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread worker([&] {
        while (!done) {
            QString id, user, display, password;
            // Only a read that returns the user of account 60 counts. The loop below leaves that
            // account alone and changes the rows around it.
            if (dmMicroBlogAccount()->GetAccountCredentials(60, id, user, display, password) &&
                user == QStringLiteral("me60"))
                ++reads;
        }
    });
    for (int i = 0; i < 10; ++i) {
        TVeyMicroBlogAccountRec account;
        account.AccountName = QStringLiteral("Temp %1").arg(i);
        account.Username = QStringLiteral("t%1").arg(i);
        account.ServiceProvider = 3;
        QString error;
        // SaveAccount puts the new id into account, and the delete that follows relies on it.
        ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(account, error)) << error.toStdString();
        ASSERT_TRUE(dmMicroBlogAccount()->DeleteAccount(account.AccountId, error));
    }
    // Has to be set before the join, or the worker would loop on and the join would not return.
    done = true;
    worker.join();
    // How often the worker gets its turn is open, so one good read is enough.
    EXPECT_GT(reads.load(), 0);
}

TEST_F(MicroBlogLists, ExcludingKindsAddsToTheFilterAndTheTopLevelShowsAccounts) {
    dmMicroBlogAccount()->Initialise();
    TVeyNoteMicroBlogListDataController* view = dmMicroBlogList()->CreateListController(0);
    view->FilterChildren(60);
    EXPECT_EQ(view->View().RecordCount(), 3);
    // The argument is a set of bits, one per list type: bit 15 hides the connections and takes the
    // 3 rows to 2. The new condition is joined with "and", so the view stays limited to account
    // 60.
    view->ExcludeKinds(1u << kMicroBlogConnectionsListType);
    EXPECT_EQ(view->View().Filter(), QStringLiteral("(Pid = 60) and (MicroBlogListType <> 15)"));
    EXPECT_EQ(view->View().RecordCount(), 2);
    view->ExcludeKinds(0);  // nothing more to hide: the filter stays on
    EXPECT_TRUE(view->View().Filtered());
    EXPECT_EQ(view->View().RecordCount(), 2);
    view->ShowTopLevel();
    EXPECT_EQ(view->View().RecordCount(), 3);  // "Time Machine" and both accounts
    ASSERT_TRUE(view->LocateKind(61, kMicroBlogAccountListType));
    EXPECT_EQ(view->GetFocusedAccountId(), 61);
    // A row that belongs to no account reports -1, although it was looked up with account 0.
    ASSERT_TRUE(view->LocateKind(0, 1));
    EXPECT_EQ(view->GetFocusedAccountId(), -1);
}

// A friend focused on through account 60, one of 61: the controller of 60
// shows "All" and 60's rows; a missing friend lands on "All", which carries
// the account; removing ends the focus in the store, "All" and a focus the
// store no longer has stay.
TEST_F(MicroBlogLists, AFocusedFriendControllerShowsOneAccountAndRemovesItsFriends) {
    dmMicroBlogAccount()->Initialise();
    TVeyMicroBlogFocusFriendDataController friends;
    // Text1 becomes the user id on the service, Text3 the name shown in the list, and Value2 the
    // account through which the friend is focused on.
    for (int32_t account : {60, 61}) {
        TVeyMicroBlogFocusFriendInfoRec item;
        item.Value2 = account;
        item.Text1 = QStringLiteral("f%1").arg(account);
        item.Text2 = QStringLiteral("friend%1").arg(account);
        item.Text3 = QStringLiteral("Friend %1").arg(account);
        item.Flag1 = 1;
        friends.Add(item);
    }
    dmMicroBlogAccount()->AddFocusFriends(friends, false);
    const int32_t friend60 = KnownUser(QStringLiteral("f60"));
    ASSERT_GT(friend60, 0);

    TdmMicroBlogList& lists = *dmMicroBlogList();
    TVeyMicroBlogFocusedFriendDataController* view = lists.CreateFocusedFriendController();
    view->ShowAccount(60);
    QStringList shown;
    for (view->View().First(); !view->View().Eof(); view->View().Next())
        shown << view->View().FieldValue(QStringLiteral("FriendName")).toString();
    // By type, then name: "All", then the account's row and its friend.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("All"), QString(), QStringLiteral("Friend 60")}));

    TVeyMicroBlogFocusFriendFilterInfoRec filter;
    // f61 belongs to account 61, so the view of 60 has no row for it. The call still answers true
    // and fills in "All", with id -1 and the account the view shows.
    EXPECT_TRUE(view->GetFocusFriendFilter(KnownUser(QStringLiteral("f61")), filter));
    EXPECT_EQ(filter.Id, -1);
    EXPECT_EQ(filter.AccountId, 60);
    EXPECT_FALSE(view->RemoveFocusedFriend());
    // This also moves the view to the friend's row, which is the row RemoveFocusedFriend acts on.
    // Without it the removal below would meet "All" again and be refused.
    ASSERT_TRUE(view->GetFocusFriendFilter(friend60, filter));
    EXPECT_EQ(filter.FriendName, QStringLiteral("Friend 60"));
    EXPECT_EQ(filter.AccountId, 60);

    EXPECT_TRUE(view->RemoveFocusedFriend());
    EXPECT_FALSE(view->View().Locate(QStringLiteral("Id"), friend60));
    TVeyMicroBlogFriendInfoArray stored;
    TJovExecResultRec result;
    // Asks the store and not the view, since a row could vanish from the list while its focus
    // stayed stored.
    accounts_->GetFocusFriends(stored, result);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().UserId, QStringLiteral("f61"));

    // A row whose focus the store has no more is kept: nothing was removed.
    lists.UpdateFocusedFriendRow(friend60, -1, QStringLiteral("Friend 60"), 1, QString(), 60, -1);
    ASSERT_TRUE(view->LocateFriend(friend60));
    EXPECT_FALSE(view->RemoveFocusedFriend());
    EXPECT_TRUE(view->View().Locate(QStringLiteral("Id"), friend60));
    // The controller is given back while its module still exists; view is not to be used after
    // this.
    lists.ReleaseFocusedFriendController(view);
}

TEST_F(MicroBlogLists, AStatusToDeleteGoesOnWithItsAccountsCredentials) {
    // Written before Initialise, so that account rows read there already hold the display name.
    Execute(
        QStringLiteral("update JEB_VKD_MICRO_BLOG_ACCOUNT set CVKDMBA_DISPLAY_NAME = 'Me' "
                       "where CVKDMBA_ID = 60"));
    dmMicroBlogAccount()->Initialise();
    QList<TKibMicroBlogStatusDeletionRec> handed;
    // Appends instead of assigning, so an item handed on by the refused call would still be seen
    // in the later size check.
    dmMicroBlogAccount()->Hooks.DeleteStatuses =
        [&](const QList<TKibMicroBlogStatusDeletionRec>& items) { handed += items; };
    EXPECT_FALSE(dmMicroBlogAccount()->DeleteStatuses(QStringLiteral("s9"), 2, 99, 1, 1, 0));
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(dmMicroBlogAccount()->DeleteStatuses(QStringLiteral("s9"), 2, 60, 1, 0, 1));
    ASSERT_EQ(handed.size(), 1);
    const TKibMicroBlogStatusDeletionRec& d = handed.first();
    EXPECT_EQ(d.StatusId, QStringLiteral("s9"));
    // The flags alternate between 1 and 0, so a value that slipped into the neighbouring field
    // would show.
    EXPECT_EQ((QList<int>{d.PostType, d.OwnMessage, d.FromMessageList, d.ArchiveOnly}),
              (QList<int>{2, 1, 0, 1}));
    // The caller passed just the account id; the rest of the account's data has to be filled in
    // before the hook is called.
    EXPECT_EQ(d.Account.AccountId, 60);
    EXPECT_EQ(d.Account.ServiceProvider, 3);
    EXPECT_EQ(d.Account.AccountUserId, QStringLiteral("u-60"));
    EXPECT_EQ(d.Account.Username, QStringLiteral("me60"));
    EXPECT_EQ(d.Account.DisplayName, QStringLiteral("Me"));
}

}  // namespace

// A new user adds a Twitter account with 45 friends and 12 followers on the
// loopback service, opens its Connections in Di Zira, pages through the
// friends, follows a follower, stops following a friend and follows somebody
// by name; the service sees two follows and one unfollow.

#include "JourneyHarness.h"
#include "JovDesktopAlert.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogFriends.h"
#include "KibDataMicroBlogList.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameMicroblogFriendCard.h"
#include "KibFrameMicroblogFriendList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrames.h"
#include "KibFrmMicroblogConnections.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibMicroBlogPanel.h"
#include "KibNoteFriendViews.h"
#include "KibRoTaskManager.h"
#include "KibWizardAddFriend.h"
#include "KibWizardMicroBlogAccount.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace journey;

namespace {

// Takes the place of the desktop's browser while the journey runs. It is registered for the http
// scheme, so an address the program opens is only recorded here, and the test later fetches the
// page itself.
class TFriendsBrowser : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the handler by its name through the meta-object, so the name "Open",
    // Q_INVOKABLE and the single QUrl argument have to stay as they are.
    Q_INVOKABLE void Open(const QUrl& url) { Opened.append(url); }
    QList<QUrl> Opened;
};

// Pads the number to two digits, so Name("f", 7) gives "f07". The expected names in the test
// ("f03", "f05", "g12") rely on this form.
QString Name(const char* prefix, int i) {
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 2, 10, QChar(u'0'));
}

// amara follows f00..f44 and is followed by kiri and g01.. (extra more).
QJsonObject Script(const TFakeMicroBlogService* fake, int extraFollowers) {
    // The picture addresses need the port of a running service, but the service needs a script to
    // start. A null fake leaves the prefix empty for that first script; the test then builds the
    // script again with the real port.
    const QString picture =
        fake ? QStringLiteral("http://127.0.0.1:%1/pictures/").arg(fake->RolePort("picture"))
             : QString();
    QJsonArray users;
    // The id doubles as the screen name, while the display name is its upper case. That is why
    // some texts checked below say "kiri" and others "F05".
    const auto user = [&](const QString& id, const QString& url) {
        QJsonObject u{{"id", id},
                      {"screen_name", id},
                      {"name", id.toUpper()},
                      {"profile_image_url", picture + id + ".png"}};
        if (!url.isEmpty())
            u.insert("url", url);
        users.append(u);
    };
    user(QStringLiteral("amara"), {});
    // last() and toObject() give copies, so the changed object has to be written back into the
    // array two lines down.
    QJsonObject me = users.last().toObject();
    // The count has to agree with the followers list built below: kiri plus g01 to g11 makes 12,
    // and three extra followers make 15 with g12 to g14.
    me.insert("followers_count", 12 + extraFollowers);
    users[users.size() - 1] = me;
    user(QStringLiteral("newbie"), {});
    QJsonArray friends;
    // f07 alone gets an address, and one with a script scheme; the test checks that its card
    // offers no link for it.
    for (int i = 0; i < 45; ++i) {
        user(Name("f", i), i == 7 ? QStringLiteral("javascript:alert(1)") : QString());
        friends.append(Name("f", i));
    }
    // kiri follows amara but is not among her friends, which is what lets the test follow her from
    // the followers' cards.
    QJsonArray followers{QStringLiteral("kiri")};
    user(QStringLiteral("kiri"), {});
    for (int i = 1; i < 12 + extraFollowers; ++i) {
        user(Name("g", i), {});
        followers.append(Name("g", i));
    }
    return QJsonObject{
        {"service", 1},
        {"oauth", QJsonObject{{"consumer_key", "Gh3uNq8WeYt5PaXc1JrMkD"},
                              {"consumer_secret", "Pq1jLd3AtE0sTu6OvR4wMo4KxG2sPl0PvQ5nMo9Lm9L"},
                              {"user", "amara"},
                              {"verifier", "2603"}}},
        {"users", users},
        {"friends", QJsonObject{{"amara", friends}}},
        {"followers", QJsonObject{{"amara", followers}}},
        {"statuses", QJsonArray{}}};
}

// Later the service has statuses of f05 and f06 on amara's home timeline;
// the stored access token stays valid. Their client is of their own: a
// client of one name is stored once, for every journey of the process.
QJsonObject WithStatuses(QJsonObject script, const QString& token, const QString& secret) {
    // value() returns a copy, so the token is added to the copy and the whole object inserted
    // again. The consumer key, secret, user and verifier of the given script are kept that way.
    QJsonObject oauth = script.value("oauth").toObject();
    oauth.insert("tokens", QJsonObject{{token, QJsonArray{secret, "amara"}}});
    script.insert("oauth", oauth);
    // With i from 3 down to 1 the statuses are dated five to three seconds after this call, newest
    // first, under the ids 703, 702 and 701.
    const qint64 now = QDateTime::currentSecsSinceEpoch() + 2;
    QJsonArray statuses;
    // f05 writes the statuses 3 and 1, f06 only the 2. The focus filter at the end of the journey
    // depends on this split: three rows become two.
    for (int i = 3; i >= 1; --i)
        statuses.append(QJsonObject{{"id", QString::number(700 + i)},
                                    {"user", i == 2 ? "f06" : "f05"},
                                    {"text", QStringLiteral("Status %1").arg(i)},
                                    {"created", now + i},
                                    {"source", "stream client"}});
    // insert() replaces the empty list that Script put under the same key.
    script.insert("statuses", statuses);
    return script;
}

// The account through "Microblog Account" with its friends and followers.
void AddAccount(TFriendsBrowser& browser, bool& stored) {
    // The handler has to be in place before RunCommand below opens the wizard, because it is what
    // walks through the pages. Each step waits for its page by name before it types or presses
    // Next.
    TModalAnswer answer(Named(QStringLiteral("frmKibWizardMicroBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardMicroBlogAccount&>(w);
        // A failed ASSERT only returns from this lambda. The guard is made first so that it also
        // runs on those early returns and the wizard does not stay open.
        const TRejectOnExit closer{w};
        ASSERT_TRUE(WaitPage(wizard, "cxtsMain"));
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsSelectSupportedHost"));
        auto* providers =
            Find<QAbstractItemView>(QStringLiteral("cxgdbtvMicroBlogServiceProvider"), &wizard);
        ASSERT_NE(providers, nullptr);
        SelectRow(providers, FindRow(providers, QStringLiteral("Twitter")));
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsAccountInfo"));
        Type(Find<QLineEdit>(QStringLiteral("cxedAccountName"), &wizard),
             QStringLiteral("Friends Stream"));
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsUseOwnAppKey"));
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsStartAuthorize"));
        // The number of opened addresses is taken before the step that starts the authorization,
        // so an address recorded earlier cannot pass for the new one.
        const qsizetype opened = browser.Opened.size();
        wizard.acNext()->trigger();
        ASSERT_TRUE(
            WaitFor([&] { return browser.Opened.size() > opened; }, std::chrono::seconds(30)));
        ASSERT_TRUE(WaitPage(wizard, "cxtsAuthVerifier"));
        // The test plays the user who allows the access: it loads the address the program opened,
        // takes the first word in bold from the page and types it as the verifier. Without a match
        // captured(1) is empty and nothing useful is typed.
        const QString page = QString::fromUtf8(HttpGet(browser.Opened.last().toString()));
        Type(Find<QLineEdit>(QStringLiteral("cxtedAuthVerifier"), &wizard),
             QRegularExpression(QStringLiteral("<b>(\\w+)</b>")).match(page).captured(1));
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsDownloadFriendsSkipOrNext"));
        // A click toggles the box, so only boxes that are not yet checked are clicked. Both lists
        // are needed later: the friends for paging, the followers for finding kiri.
        for (const char* box : {"cxchkDownloadFriend", "cxchkDownloadFollower"})
            if (auto* check = Find<QCheckBox>(QString::fromLatin1(box), &wizard);
                check && !check->isChecked())
                Click(check);
        wizard.acNext()->trigger();
        // The download may lead to either of two pages, so the wait accepts both. On a timeout the
        // failure names the page the wizard stopped at.
        ASSERT_TRUE(WaitFor(
            [&] {
                const QString now = PageOf(wizard);
                return now == QLatin1String("cxtsFollowUs") ||
                       now == QLatin1String("cxtsAccountSummary");
            },
            std::chrono::seconds(180)))
            << PageOf(wizard).toStdString();
        // The button is found by its text with the mnemonic mark removed, so "&Skip" matches as
        // well. Hidden buttons are passed over.
        if (PageOf(wizard) == QLatin1String("cxtsFollowUs"))
            for (QPushButton* b : wizard.findChildren<QPushButton*>())
                if (b->isVisible() && b->text().remove(u'&') == QLatin1String("Skip"))
                    Click(b);
        ASSERT_TRUE(WaitPage(wizard, "cxtsAccountSummary"));
        // Set only once the summary is reached. An ASSERT in this lambda cannot stop the test
        // itself, so the caller learns from this flag whether the account was made.
        stored = true;
        if (auto* share = Find<QCheckBox>(QStringLiteral("cxchkShareWithFans"), &wizard);
            share && share->isChecked())
            Click(share);
        wizard.acNext()->trigger();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acNewMicroBlogAccount")));
    // Only an EXPECT, as the caller asserts on the stored flag right after this function returns.
    EXPECT_TRUE(WaitFor([&] { return answer.Answered(); }, std::chrono::seconds(300)));
}

// A card button pressed from the event loop: a wizard it opens runs modal.
void PressCardButton(TframMicroblogFriendCard& cards, int row, int button) {
    // The row is scrolled to the top and given a moment before its button is measured, because the
    // rectangle is in viewport coordinates and would be stale otherwise. A point outside the
    // viewport fails here instead of clicking nothing.
    QListView* view = cards.cxgdbcvFriends();
    view->scrollTo(view->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    QTest::qWait(50);
    QWidget* viewport = view->viewport();
    const QPoint at = cards.ButtonRect(row, button).center();
    ASSERT_TRUE(viewport->rect().contains(at)) << at.x() << "," << at.y();
    // The click is only queued, so the function returns before it happens and callers have to wait
    // for its effect. The viewport is the timer's context: if it is gone by then, the click is
    // dropped.
    QTimer::singleShot(0, viewport,
                       [viewport, at] { QTest::mouseClick(viewport, Qt::LeftButton, {}, at); });
}

// Looks only through the rows the cards hold now, so a friend on a page not yet loaded also gives
// -1. Rows move when a list is read again; ask anew before each use and don't keep the number.
int RowOf(TframMicroblogFriendCard& cards, const QString& userName) {
    for (int row = 0; row < cards.RowCount(); ++row)
        if (cards.TextOf(row, "Username") == userName)
            return row;
    return -1;
}

// Counts over the whole life of the fake service and matches a part of the path, so both expected
// totals below include every follow and unfollow since the test began.
int Requests(const TFakeMicroBlogService& fake, const char* path) {
    int n = 0;
    for (const QJsonObject& r : fake.Requests())
        n += r.value("path").toString().contains(QLatin1String(path)) ? 1 : 0;
    return n;
}

// One long walk in which each step builds on the state the step before left behind: the counts 45,
// 46, 12 and 15 and the later rows hold only in this order.
TEST(FriendsJourney, ANewUserPagesFollowsUnfollowsAndFollowsByNameOnTheLoopbackService) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    ASSERT_TRUE(dmMicroBlogAccount());
    SetMessageAnswers({{QStringLiteral("purge this archive"), IDYES}});
    ClearMessages();
    TFakeMicroBlogService fake(Script(nullptr, 0));
    ASSERT_NE(fake.Port(), 0);
    // Now that the service listens, the script is replaced by one whose picture addresses carry
    // its port. This comes before the program is pointed at it.
    fake.Replace(Script(&fake, 0));
    ASSERT_TRUE(PointQuissetAt(fake));
    TFriendsBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");
    // Locals are destroyed in reverse order, so the handler is removed before the browser object
    // it points to goes away. This also holds when an ASSERT leaves the test early.
    struct TUnset {
        ~TUnset() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    } unset;

    bool stored = false;
    AddAccount(browser, stored);
    // A fatal failure inside AddAccount ends only that function, so the test has to stop here by
    // itself. The messages shown tell why the account is missing.
    ASSERT_TRUE(stored) << MessagesShown().join(u'|').toStdString();
    const int32_t account =
        StoreScalar(QStringLiteral("select CVKDMBA_ID from JEB_VKD_MICRO_BLOG_ACCOUNT where "
                                   "CVKDMBA_NAME = 'Friends Stream'"))
            .toInt();
    ASSERT_GT(account, 0);
    // The other journeys of this process publish to every account they find.
    struct TRemove {
        // A local struct cannot use the test's variables, so the account id is handed in as a
        // member.
        int32_t Id;
        ~TRemove() {
            // The schedule is stopped first, so that no new scheduled run starts for an account
            // that is being deleted. As a destructor this runs on a failed ASSERT too.
            dmRoTaskManager()->SetMicroBlogSchedule(false);
            QString error;
            (void)dmMicroBlogAccount()->DeleteAccount(Id, error);
        }
    } remove{account};

    // Di Zira, the account's Connections.
    (void)SendMessage(KibMainMessageWindow(), WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, WPARAM(account),
                      kMicroBlogConnectionsListType);
    TKibFriendViews* views = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            // The view is looked for again on each poll until one both belongs to this account and
            // is visible. The pointer is used only after the ASSERT has proved it is not null.
            for (TKibFriendViews* v : TKibFriendViews::All())
                if (v->Account() == account && v->Connections()->isVisible())
                    views = v;
            return views != nullptr;
        },
        std::chrono::seconds(20)));
    TfrmMicroblogConnections& connections = *views->Connections();
    // Index 1 is the following list and index 2 the followers, for Cards and Panel alike, and
    // RefreshList(2) below uses the same numbering.
    TframMicroblogFriendCard& following = *connections.Cards(1);
    TframMicroblogFriendCard& followers = *connections.Cards(2);
    // The footer reads as shown rows, then the total in brackets. Pages hold 20, so 45 friends
    // show as 20, then 40 after one "Show More".
    EXPECT_EQ(connections.Panel(1)->FooterText(), QStringLiteral("20 (45) Show More"));
    // Twelve followers fit into the first page, so all of them, kiri included, have a row without
    // paging.
    EXPECT_EQ(followers.RowCount(), 12);
    Shot(QStringLiteral("friends-1-connections"));
    connections.Panel(1)->FooterClick();
    EXPECT_EQ(connections.Panel(1)->FooterText(), QStringLiteral("40 (45) Show More"));
    // The row is looked up after the second page came in, and the ASSERT keeps -1 from reaching
    // LinkOf.
    const int hostile = RowOf(following, QStringLiteral("f07"));
    ASSERT_GE(hostile, 0);
    EXPECT_TRUE(following.LinkOf(hostile).isEmpty()) << "the hostile address stays text";
    Shot(QStringLiteral("friends-2-show-more"));

    // Follow the follower kiri from its card.
    ClearMessages();
    // The same button number 3 follows on a follower's card and stops following on a card of the
    // following list further down.
    PressCardButton(followers, RowOf(followers, QStringLiteral("kiri")), 3);
    // The list is read again: kiri sorts after the first page.
    ASSERT_TRUE(WaitFor(
        [&] { return connections.Panel(1)->FooterText() == QLatin1String("20 (46) Show More"); },
        std::chrono::seconds(60)))
        << connections.Panel(1)->FooterText().toStdString() << " "
        << MessagesShown().join(u'|').toStdString();
    // With 46 friends kiri comes after f44 and so beyond the first 20. This call loads the list
    // further so that her card can be found.
    views->LoadFriends(1, false, -1);
    EXPECT_GE(RowOf(following, QStringLiteral("kiri")), 0);
    // The message names the screen name, not the display name "KIRI".
    EXPECT_TRUE(MessagesShown().contains(
        QStringLiteral("\"kiri\" has been successfully added to your list.")))
        << MessagesShown().join(u'|').toStdString();
    Shot(QStringLiteral("friends-3-followed"));

    // Stop following f03.
    ASSERT_GE(RowOf(following, QStringLiteral("f03")), 0);
    PressCardButton(following, RowOf(following, QStringLiteral("f03")), 3);
    // The button's effect comes after the click, so the row's disappearance is polled. The ASSERT
    // before the click makes sure that f03 was there to begin with.
    ASSERT_TRUE(WaitFor([&] { return RowOf(following, QStringLiteral("f03")) < 0; },
                        std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    Shot(QStringLiteral("friends-4-unfollowed"));

    // "Add New Following" by name; an error the program shows is read and
    // closed, and fails the journey.
    QString errorShown;
    // This answer lives to the end of the test, so it also covers the steps after the follow by
    // name. It writes into errorShown, which is therefore declared before it.
    TModalAnswer errors(Named(QStringLiteral("frmKibWizardAlertDetails")),
                        KeepTextsAndClose(errorShown));
    TModalAnswer byName(Named(QStringLiteral("frmKibWizardAddFriend")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardAddFriend&>(w);
        Type(wizard.edtUsername(), QStringLiteral("newbie"));
        Shot(QStringLiteral("friends-5-follow-by-name"), &wizard);
        wizard.acNext()->trigger();
    });
    // Started from the event loop because the wizard is modal: called directly, it would hold the
    // test here and the wait below could not run.
    QTimer::singleShot(0, [views] { views->AddNewFollowing(); });
    ASSERT_TRUE(WaitFor([&] { return byName.Answered(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(WaitFor(
        [&] {
            // Both are needed: the message proves the follow, and the missing window proves that
            // the wizard closed itself afterwards.
            return MessagesShown().contains(
                       QStringLiteral("\"newbie\" has been successfully added to your list.")) &&
                   !FindWidget(QStringLiteral("frmKibWizardAddFriend"));
        },
        std::chrono::seconds(60)))
        << errorShown.toStdString() << " " << MessagesShown().join(u'|').toStdString();
    // The wait above is only an EXPECT, so the journey goes on after a failure. A wizard still
    // open is rejected here, as it would block the windows the next steps use.
    if (auto* w = FindWidget(QStringLiteral("frmKibWizardAddFriend")))
        static_cast<QDialog*>(w)->reject();
    // Two follows, kiri from her card and newbie by name, against one unfollow, f03. A repeated
    // request would raise these numbers.
    EXPECT_EQ(Requests(fake, "/friendships/create/"), 2);
    EXPECT_EQ(Requests(fake, "/friendships/destroy/"), 1);

    // Three people more follow amara: "Refresh My Follower List" brings
    // their cards.
    QJsonArray gained;
    // The names go on where the first script ended at g11. Script(&fake, 3) later gives the same
    // g12 to g14, so the two stay in step.
    for (int i = 12; i < 15; ++i)
        gained.append(QJsonObject{
            {"id", Name("g", i)}, {"screen_name", Name("g", i)}, {"name", Name("g", i).toUpper()}});
    (void)fake.Control("followers", QJsonDocument(QJsonObject{{"user", "amara"},
                                                              {"followers", gained},
                                                              {"followers_count", 15}})
                                        .toJson(QJsonDocument::Compact));
    // Marks the end of the requests made so far; only those after this index count as made by the
    // refresh.
    const qsizetype asked = fake.Requests().size();
    bool refreshed = false;
    // The flag takes the result of RefreshList, so a refresh that returns false runs into the
    // timeout just as one that never ends.
    QTimer::singleShot(0, [views, &refreshed] { refreshed = views->RefreshList(2); });
    ASSERT_TRUE(WaitFor([&] { return refreshed; }, std::chrono::seconds(90)))
        << errorShown.toStdString() << " " << MessagesShown().join(u'|').toStdString();
    // The twelve known followers plus g12, g13 and g14.
    EXPECT_EQ(followers.RowCount(), 15);
    EXPECT_FALSE(connections.Panel(2)->Hint()->isVisible()) << "the list is what the service has";
    Shot(QStringLiteral("friends-6-refreshed-followers"));
    QStringList paths;
    const QList<QJsonObject> requests = fake.Requests();
    for (qsizetype i = asked; i < requests.size(); ++i)
        paths.append(requests[i].value("path").toString());
    EXPECT_TRUE(paths.filter(QStringLiteral("/followers")).size() >= 1)
        << paths.join(u' ').toStdString();

    // "Focus" from the card's menu on f05.
    ClearMessages();
    const int f05 = RowOf(following, QStringLiteral("f05"));
    ASSERT_GE(f05, 0);
    QStringList offered;
    // Armed before the right click, since the menu is open only while the event loop runs. If no
    // menu is up after 300 ms the lambda just returns, and the empty list fails the comparison
    // below.
    QTimer::singleShot(300, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Disabled entries are marked with " (off)", so the comparison of texts checks at once
        // which entries there are, their order and that all are enabled.
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                offered.append(a->text() + (a->isEnabled() ? "" : " (off)"));
        Shot(QStringLiteral("friends-7-card-menu"), menu);
        // The action is triggered by a queued timer, so it runs after the menu has been closed two
        // lines below and not while it is still up.
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("dxblbFocusSelectedFriend"))
                QTimer::singleShot(0, a, &QAction::trigger);
        menu->close();
    });
    QListView* cards = following.cxgdbcvFriends();
    cards->scrollTo(cards->model()->index(f05, 0), QAbstractItemView::PositionAtTop);
    QTest::qWait(50);
    // A point 30 pixels above the centre of the card's first button, so that the right click is
    // meant for the card and not for the button.
    const QPoint at = following.ButtonRect(f05, 0).center() - QPoint(0, 30);
    QTest::mousePress(cards->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(cards->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(WaitFor(
        [&] {
            return MessagesShown().contains(
                QStringLiteral("\"F05\" has been successfully added to the focus list."));
        },
        std::chrono::seconds(10)))
        << offered.join(u'|').toStdString() << " " << MessagesShown().join(u'|').toStdString();
    // Checked after the wait, when the timer has had its turn to fill the list.
    EXPECT_EQ(offered,
              QStringList({QStringLiteral("Reply"), QStringLiteral("Direct Message"),
                           QStringLiteral("Focus"), QStringLiteral("Remove from friend list"),
                           QStringLiteral("Add New Following"),
                           QStringLiteral("&Refresh My Following List")}));

    // Statuses arrive on the schedule; Latest in columns.
    TVeyMicroBlogAccountRec saved;
    // The token is read back from the program's own store, because the new script must accept
    // exactly the one the program will send.
    ASSERT_TRUE(dmMicroBlogAccount()->GetAccount(account, false, saved));
    // The three extra followers are passed again so that the new script does not take them away.
    // Its friends are f00 to f44 once more, without the follows and the unfollow made above.
    fake.Replace(WithStatuses(Script(&fake, 3), saved.Token, saved.TokenSecret));
    dmRoTaskManager()->SetMicroBlogSchedule(true);
    // The import is done when the account's Latest counts them.
    TJovMicroBlogListViewController* listView = JovMicroBlogListView();
    ASSERT_NE(listView, nullptr);
    TframMicroBlogList& tree = *listView->ListFrame();
    // The id is 0 as long as the tree has no Latest entry for the account. "Latest (3/3)" is
    // reached only when all three statuses are counted.
    ASSERT_TRUE(WaitFor(
        [&] {
            const int32_t latest = tree.IdOfKind(account, kMicroBlogLatestListType);
            return latest != 0 && tree.TitleOf(latest) == QLatin1String("Latest (3/3)");
        },
        std::chrono::seconds(90)))
        << tree.TitleOf(tree.IdOfKind(account, kMicroBlogLatestListType)).toStdString();
    // Stopped again so that no further import changes the rows while they are counted.
    dmRoTaskManager()->SetMicroBlogSchedule(false);
    auto* main = static_cast<TfrmKibMain*>(MainWindow());
    TKibMicroBlogPanel* panel = main->MicroBlogPanel();
    ASSERT_NE(panel, nullptr);
    panel->SetMicroblogDisplayMode(0, 0, false);
    (void)SendMessage(KibMainMessageWindow(), WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, WPARAM(account),
                      kMicroBlogLatestListType);
    TframNoteList* list = TJovCustomNoteViewController::NoteListFrame();
    ASSERT_TRUE(WaitFor([&] { return list->ShownAccount() == account; }, std::chrono::seconds(10)));
    TframNoteCardView& updates = *list->StatusPanel()->CardView(1);
    // All three statuses have to be shown before the filter is used, otherwise the two rows
    // expected later would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return updates.RowCount() == 3; }, std::chrono::seconds(10)))
        << updates.RowCount();

    // The focus editor's pop-up: F05 picked, Latest shows F05's statuses.
    auto* focus = panel->findChild<QLineEdit*>(QStringLiteral("cxpeFocus"));
    ASSERT_NE(focus, nullptr);
    // The pop-up list is looked up as a child of the editor only after this press.
    QTest::mousePress(focus, Qt::LeftButton);
    auto* friendList = focus->findChild<TframMicroblogFriendList*>();
    ASSERT_TRUE(friendList &&
                WaitFor([&] { return friendList->isVisible(); }, std::chrono::seconds(5)));
    Shot(QStringLiteral("friends-8-focus-popup"), friendList);
    // The list is addressed by the friend's id in the program's database, not by the service's id
    // "f05", so the row is found through the store.
    const int32_t f05Id =
        StoreScalar(QStringLiteral("select CVKDMBF_ID from JEB_VKD_MICRO_BLOG_FRIEND where "
                                   "CVKDMBF_USER_NAME = 'f05'"))
            .toInt();
    ASSERT_GE(friendList->RowOf(f05Id), 0);
    friendList->ClickRow(friendList->RowOf(f05Id), 0);
    EXPECT_FALSE(friendList->isVisible());
    EXPECT_EQ(focus->text(), QStringLiteral("F05"));
    // Of the ids 701 to 703 only 701 and 703 are by f05, so one row has to go.
    EXPECT_TRUE(WaitFor([&] { return updates.RowCount() == 2; }, std::chrono::seconds(10)))
        << updates.RowCount();
    Shot(QStringLiteral("friends-9-focus-filter"));
}

}  // namespace

#include "FriendsJourneysTest.moc"

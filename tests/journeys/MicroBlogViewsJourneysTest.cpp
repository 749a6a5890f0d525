// A new user adds a Twitter account through "Microblog Account"; later
// the service has 30 new statuses, the newest one hostile. The account's
// automatic update imports them: in Di Zira the account's Latest row reads
// "Latest (30/30)" in bold, the columns fill with cards, the tweet browser
// shows the focused status, the hostile one stays text and its client is no
// link; "Show More" brings the rest from the store.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovDesktopAlert.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibFormMain.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameNoteCardView.h"
#include "KibFrameNoteList.h"
#include "KibFrameWebBrowser.h"
#include "KibFrmMicroblogStatusPanel.h"
#include "KibLibraryGetters.h"
#include "KibMicroBlogPanel.h"
#include "KibRoTaskManager.h"
#include "KibWizardMicroBlogAccount.h"
#include "KibWizardSelectRecipient.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QUrlQuery>

using namespace journey;

namespace {

// Holds a tag, a script and an image that names a local file. The test later looks for this exact
// string in the card and in the browser's plain text, so any change to it on the way makes the
// comparison fail.
const QString kHostile =
    QStringLiteral("<b>bold</b><script>alert(1)</script><img src=file:///etc/passwd onerror=x>");
// Typed into the wizard and then used to find the stored account again.
const QString kAccountName = QStringLiteral("Di Zira Twitter");

// The user's browser: it only notes where it was sent.
class TBrowser : public QObject {
    Q_OBJECT
public:
    // setUrlHandler calls the slot by its name, "Open", through the meta-object. That is why it is
    // invokable and why the moc output is included at the end of the file.
    Q_INVOKABLE void Open(const QUrl& url) { Opened.append(url); }
    QList<QUrl> Opened;
};

TfrmKibMain* Window() {
    return static_cast<TfrmKibMain*>(MainWindow());
}

// Gives null when view 2 is of another type, which the caller has to check before use.
TJovMicroBlogListViewController* ListView() {
    return dynamic_cast<TJovMicroBlogListViewController*>(Window()->NoteView(2));
}

// The service's side of the journey below: three users, the hostile one
// with a name that is a placeholder of the viewer's template.
QJsonObject ServiceScript(const TFakeMicroBlogService* fake, const QJsonObject& tokens,
                          bool withStatuses) {
    // The pictures' port is known only once the service is running, so a script built without a
    // service has an empty base address here.
    const QString picture =
        fake ? QStringLiteral("http://127.0.0.1:%1/pictures/").arg(fake->RolePort("picture"))
             : QString();
    // The screen name doubles as the id, and the statuses below name their users by the same
    // string.
    const auto user = [&](const char* screen, const QString& name) {
        return QJsonObject{{"id", screen},
                           {"screen_name", screen},
                           {"name", name},
                           {"profile_image_url", picture + QLatin1String(screen) + ".png"}};
    };
    QJsonArray statuses;
    if (withStatuses) {
        // Written after the account was added (the update takes what is
        // newer than the newest status it knows); newest first: the hostile
        // one, then 29 of bob's.
        const qint64 now = QDateTime::currentSecsSinceEpoch() + 2;
        // Ids and times fall together: this one is 530 at now + 30, the loop goes from 529 at now
        // + 29 down to 501 at now + 1. With i = 15 it makes Carol's status, id 515, the one
        // deleted at the end of the journey.
        statuses.append(QJsonObject{
            {"id", "530"},
            {"user", "mallory"},
            {"text", kHostile},
            {"created", now + 30},
            {"source", "<a href=\"javascript:alert(1)\" rel=\"nofollow\">evil client</a>"}});
        // One of them the user's own.
        for (int i = 29; i >= 1; --i)
            statuses.append(QJsonObject{
                {"id", QString::number(500 + i)},
                {"user", i == 15 ? "carol" : "bob"},
                {"text", i == 15 ? QStringLiteral("Status 15 from Carol")
                                 : QStringLiteral("Status %1 from Bob").arg(i)},
                {"created", now + i},
                {"source", "<a href=\"https://127.0.0.1/web\" rel=\"nofollow\">web</a>"}});
    }
    // The tokens object maps an access token to its secret and user. It is empty for the sign-in;
    // the later script carries the token the program stored, so that the account stays signed in
    // after the script is replaced.
    return QJsonObject{
        {"service", 1},
        {"oauth", QJsonObject{{"consumer_key", "Gh3uNq8WeYt5PaXc1JrMkD"},
                              {"consumer_secret", "Pq1jLd3AtE0sTu6OvR4wMo4KxG2sPl0PvQ5nMo9Lm9L"},
                              {"user", "carol"},
                              {"verifier", "4711"},
                              {"tokens", tokens}}},
        {"users",
         QJsonArray{user("carol", QStringLiteral("Carol")), user("bob", QStringLiteral("Bob")),
                    user("mallory", QStringLiteral("[JebTweetContent]"))}},
        {"statuses", statuses},
        {"page_size", 20}};
}

// "Microblog Account" from the ribbon: Twitter, a name, the sign-in in the
// browser, no downloads, the summary.
void AddAccountThroughTheWizard(const QString& name, const TBrowser& browser, QString& failure) {
    // The handler walks the pages in their order and waits for each by name before it goes on,
    // since a trigger on the wrong page would act on that page instead. failure stays empty only
    // if no step failed.
    TModalAnswer wizardAnswer(
        Named(QStringLiteral("frmKibWizardMicroBlogAccount")), [&](QWidget& w) {
            auto& wizard = static_cast<TfrmKibWizardMicroBlogAccount&>(w);
            const TRejectOnExit closer{w};
            // Records the step, the page reached and the messages shown. It returns nothing, so
            // "return fail(...)" both notes the failure and ends the handler.
            const auto fail = [&](const char* step) {
                failure = QLatin1String(step) + QStringLiteral(" on page ") + PageOf(wizard) +
                          u' ' + MessagesShown().join(u'|');
            };
            if (!WaitPage(wizard, "cxtsMain"))
                return fail("start");
            wizard.acNext()->trigger();
            if (!WaitPage(wizard, "cxtsSelectSupportedHost"))
                return fail("services");
            auto* providers =
                Find<QAbstractItemView>(QStringLiteral("cxgdbtvMicroBlogServiceProvider"), &w);
            // A missing list and a missing Twitter row both give -1 and are reported as the same
            // step.
            const int row = providers ? FindRow(providers, QStringLiteral("Twitter")) : -1;
            if (row < 0)
                return fail("Twitter");
            SelectRow(providers, row);
            wizard.acNext()->trigger();
            if (!WaitPage(wizard, "cxtsAccountInfo"))
                return fail("name");
            Type(Find<QLineEdit>(QStringLiteral("cxedAccountName"), &w), name);
            wizard.acNext()->trigger();
            if (!WaitPage(wizard, "cxtsUseOwnAppKey"))
                return fail("own key");
            wizard.acNext()->trigger();
            if (!WaitPage(wizard, "cxtsStartAuthorize"))
                return fail("authorize");
            wizard.acNext()->trigger();
            // Two things have to happen, in either order: the program sends the browser to the
            // sign-in address, and the wizard asks for the verifier.
            if (!WaitFor([&] { return !browser.Opened.isEmpty(); }, std::chrono::seconds(30)) ||
                !WaitPage(wizard, "cxtsAuthVerifier"))
                return fail("browser");
            // Plays the user in the browser: fetches the sign-in page and takes the code from its
            // first bold word, so "<b>4711</b>" yields 4711. Without a match the verifier is
            // empty, and the wait for the next page then tells of it.
            const QString page = QString::fromUtf8(HttpGet(browser.Opened.first().toString()));
            const QString verifier =
                QRegularExpression(QStringLiteral("<b>(\\w+)</b>")).match(page).captured(1);
            Type(Find<QLineEdit>(QStringLiteral("cxtedAuthVerifier"), &w), verifier);
            wizard.acNext()->trigger();
            if (!WaitFor(
                    [&] {
                        const QString now = PageOf(wizard);
                        return now == QLatin1String("cxtsDownloadFriendsSkipOrNext");
                    },
                    std::chrono::seconds(90)))
                return fail("sign-in");
            // A click toggles the box, so only a checked one is clicked.
            for (const char* box : {"cxchkDownloadFriend", "cxchkDownloadFollower"})
                if (auto* check = Find<QCheckBox>(QLatin1String(box), &w);
                    check && check->isChecked())
                    Click(check);
            wizard.acNext()->trigger();
            // Either page may come next; the follow page is skipped below, and the summary needs
            // nothing more.
            if (!WaitFor(
                    [&] {
                        const QString now = PageOf(wizard);
                        return now == QLatin1String("cxtsFollowUs") ||
                               now == QLatin1String("cxtsAccountSummary");
                    },
                    std::chrono::seconds(60)))
                return fail("downloads");
            // The ampersand of a keyboard shortcut is removed before comparing, so "&Skip" matches
            // too. text() returns a copy, which leaves the button's own caption as it was.
            if (PageOf(wizard) == QLatin1String("cxtsFollowUs"))
                for (QPushButton* button : w.findChildren<QPushButton*>())
                    if (button->isVisible() && button->text().remove(u'&') == QLatin1String("Skip"))
                        Click(button);
            if (!WaitPage(wizard, "cxtsAccountSummary"))
                return fail("summary");
            if (auto* share = Find<QCheckBox>(QStringLiteral("cxchkShareWithFans"), &w);
                share && share->isChecked())
                Click(share);
            Shot(QStringLiteral("mbviews-0-account-summary"), &w);
            wizard.acNext()->trigger();
        });
    // wizardAnswer already exists at this point, so the handler is ready when the command opens
    // the wizard.
    if (!RunCommand(QStringLiteral("acNewMicroBlogAccount"))) {
        failure = QStringLiteral("the command did not run");
        return;
    }
    // A failure noted by the handler is kept, as it names the step; the general message is used
    // only when nothing was recorded.
    if (!WaitFor([&] { return wizardAnswer.Answered(); }, std::chrono::seconds(240)) &&
        failure.isEmpty())
        failure = QStringLiteral("the wizard did not open");
}

// A plain TEST without a fixture: what has to be undone is undone by the destructor of TRemove
// below.
TEST(MicroBlogViewsJourney, AnAccountsAutomaticUpdateIsReadInDiZiraAndHostileTextStaysText) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    ASSERT_TRUE(dmMicroBlogAccount() && dmRoTaskManager());
    // Starts without prepared answers or earlier messages, so that the messages quoted on a
    // failure belong to this journey.
    SetMessageAnswers({});
    ClearMessages();
    // The service is started with a script that has no picture address, and the script is replaced
    // as soon as its ports are known.
    TFakeMicroBlogService fake(ServiceScript(nullptr, {}, false));
    ASSERT_NE(fake.Port(), 0) << "the loopback micro-blog service did not start";
    fake.Replace(ServiceScript(&fake, {}, false));
    ASSERT_TRUE(PointQuissetAt(fake));
    TBrowser browser;
    // The handler stays only for the length of the wizard. browser is a local object, so it has to
    // be unregistered before the test ends, and no assertion stands between the two calls.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");
    QString failure;
    AddAccountThroughTheWizard(kAccountName, browser, failure);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    int32_t account = 0;
    // The account is looked up before failure is checked: a wizard that stopped late may have
    // stored one already, and TRemove has to know its id to delete it.
    ASSERT_TRUE(dmMicroBlogAccount()->FindAccountByName(kAccountName, account))
        << failure.toStdString();
    // The other journeys of this process publish to every Twitter account
    // they find: this one goes again whatever the outcome.
    struct TRemove {
        int32_t Id;
        ~TRemove() {
            // The schedule is turned off before the account goes, so that no further update is
            // started for it.
            dmRoTaskManager()->SetMicroBlogSchedule(false);
            QString error;
            (void)dmMicroBlogAccount()->DeleteAccount(Id, error);
            // The opener set below refers to a local list of the test, so it is not left in place
            // for later tests.
            TframNoteCardView::SetLinkOpener(nullptr);
        }
    } remove{account};
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    TVeyMicroBlogAccountRec stored;
    // The token and its secret are needed for the second script, which has to accept the sign-in
    // just made.
    ASSERT_TRUE(dmMicroBlogAccount()->GetAccount(account, false, stored));

    // Later the service has 30 new statuses; the access token stays valid.
    const qsizetype signIn = fake.Requests().size();
    fake.Replace(ServiceScript(
        &fake, QJsonObject{{stored.Token, QJsonArray{stored.TokenSecret, "carol"}}}, true));
    // The hostile status and 29 from the loop.
    ASSERT_EQ(fake.State().value("statuses").toArray().size(), 30);
    QStringList opened;
    TframNoteCardView::SetLinkOpener([&opened](const QString& url) { opened.append(url); });

    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    Window()->NavBar(kModuleNote)->SetActiveGroup(0);
    TJovMicroBlogListViewController* view = ListView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Active());
    TframMicroBlogList& tree = *view->ListFrame();

    // The schedule runs, as in the program, and ticks at once.
    dmRoTaskManager()->SetMicroBlogSchedule(true);
    // The row is looked up again at each poll, as it may not be in the tree yet; 0 means not
    // found. It keeps the last value found, for the checks below.
    int32_t latest = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            latest = tree.IdOfKind(account, kMicroBlogLatestListType);
            return latest != 0 && tree.TitleOf(latest) == QStringLiteral("Latest (30/30)");
        },
        std::chrono::seconds(60)))
        << tree.TitleOf(latest).toStdString() << " stored: "
        << StoreScalar(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_POST")).toStdString()
        << "\n"
        << Transcript(fake).mid(signIn).join(u'\n').toStdString() << "\n"
        << QJsonDocument(fake.Requests().value(signIn)).toJson().toStdString();
    // Bold stands for unread messages; the count alone would not show that the row is drawn as
    // such.
    EXPECT_TRUE(tree.IsBold(latest));
    Shot(QStringLiteral("mbviews-1-new-count"), Window());

    // Columns: the five kinds load, the updates column holds the first page.
    TKibMicroBlogPanel* panel = Window()->MicroBlogPanel();
    ASSERT_NE(panel, nullptr);
    panel->SetMicroblogDisplayMode(0, 0, false);
    // The new-message alert's click opens the account's Latest.
    (void)SendMessage(KibMainMessageWindow(), WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, WPARAM(account), 4);
    // SendMessage returns only after the window has handled the message, so the focus can be
    // checked without a wait.
    ASSERT_EQ(tree.GetFocusedId(), latest);
    TframNoteList* list = TJovCustomNoteViewController::NoteListFrame();
    ASSERT_EQ(list->ShownAccount(), account);
    TfrmMicroblogStatusPanel* columns = list->StatusPanel();
    // The columns are addressed by number: 1 holds the updates, 4 the user's own statuses.
    TframNoteCardView* updates = columns->CardView(1);
    ASSERT_TRUE(WaitFor([&] { return updates->RowCount() == 20; }, std::chrono::seconds(10)))
        << updates->RowCount();
    // Focused position, rows loaded, then the total in brackets. The total is 29 and not 30
    // because Carol's own status is left out, and "Show More" is there as long as rows are
    // missing.
    EXPECT_EQ(columns->FooterText(1), QStringLiteral("1/20 (29) Show More"));
    EXPECT_TRUE(WaitFor([&] { return !tree.IsBold(latest); }, std::chrono::seconds(5)))
        << "opening Latest marks its messages read";
    Shot(QStringLiteral("mbviews-2-columns"), Window());

    // The newest card is the hostile one: its texts as they stand, its
    // client no link.
    EXPECT_EQ(updates->TextOf(0, "DisplayMessageContent"), kHostile);
    // The name equals a placeholder of the template; it has to come through as text and not be
    // filled in with the message.
    EXPECT_TRUE(updates->TextOf(0, "SenderDisplay").contains(QStringLiteral("[JebTweetContent]")));
    EXPECT_TRUE(updates->LinkOf(0, TframNoteCardView::TPart::Via).isEmpty());
    // The click lands where the client's name is drawn, so this covers the mouse handling as well
    // as what LinkOf reports.
    QTest::mouseClick(updates->cxgdbcvNotes()->viewport(), Qt::LeftButton, {},
                      updates->LayoutOfRow(0).Via.center());
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    // The next row is from Bob and has an ordinary web address, which shows that links as such do
    // work.
    EXPECT_EQ(updates->LinkOf(1, TframNoteCardView::TPart::Via),
              QStringLiteral("https://127.0.0.1/web"));

    // One column beside the tweet browser, which shows the focused status.
    panel->SetMicroblogDisplayMode(1, 1, true);
    updates->FocusFirst();
    auto* browserFrame = Window()->findChild<TframWebBrowser*>(QStringLiteral("framTweetBrowser"));
    ASSERT_NE(browserFrame, nullptr);
    // The plain text contains the tags only if they were escaped; had they been read as markup,
    // they would be missing from it.
    ASSERT_TRUE(WaitFor([&] { return browserFrame->Browser()->toPlainText().contains(kHostile); },
                        std::chrono::seconds(10)))
        << browserFrame->Browser()->toPlainText().toStdString();
    // Looks at the HTML itself as well, where the escaped text must not contain the raw tags.
    EXPECT_FALSE(browserFrame->Html().contains(QStringLiteral("<script")));
    EXPECT_FALSE(browserFrame->Html().contains(QStringLiteral("<img src=file")));
    Shot(QStringLiteral("mbviews-3-browser"), Window());
    // Position 2 is row 1, that is "Status 29".
    updates->MoveFocus(2);
    EXPECT_TRUE(WaitFor(
        [&] {
            return browserFrame->Browser()->toPlainText().contains(QStringLiteral("Status 29"));
        },
        std::chrono::seconds(10)));

    // "Show More" in the footer brings the other nine from the store (the
    // user's own status is not among the updates).
    const qsizetype beforeMore = fake.Requests().size();
    auto* footer = columns->findChild<QLabel*>(QStringLiteral("Footer1"));
    ASSERT_NE(footer, nullptr);
    QTest::mouseClick(footer, Qt::LeftButton);
    // The 20 rows already there and the nine others make 29.
    EXPECT_TRUE(WaitFor([&] { return updates->RowCount() == 29; }, std::chrono::seconds(10)));
    // All rows are loaded, so "Show More" is gone; the leading 2 is the position focused before
    // the click.
    EXPECT_EQ(columns->FooterText(1), QStringLiteral("2/29 (29)"));
    EXPECT_EQ(updates->GetFocusedPosition(), 2) << "more messages keep the place";
    EXPECT_TRUE(updates->HasSelection());
    Shot(QStringLiteral("mbviews-4-show-more"), Window());

    // Browse opens the focused message's page on the service.
    updates->FocusFirst();
    // Emptied so that the single entry expected below can only come from Browse.
    opened.clear();
    QAction* browse = Window()->Action(QStringLiteral("dxblbBrowseMicroblogPostRibbon"));
    ASSERT_TRUE(browse && browse->isVisible() && browse->isEnabled());
    browse->trigger();
    QStringList links;
    // The links serve only to explain a failure of the next check.
    list->GetSelectedMessageLinks(links);
    ASSERT_EQ(opened.size(), 1) << links.join(u' ').toStdString();
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("http")) && opened[0].contains("530"))
        << opened[0].toStdString();

    // Publish shares the focused message again, to the account chosen.
    updates->MoveFocus(2);
    // Makes sure the status about to be shared is the expected one, since its text is compared
    // with what the service receives.
    ASSERT_EQ(updates->TextOf(1, "DisplayMessageContent"), QStringLiteral("Status 29 from Bob"));
    bool shared = false;
    TModalAnswer sendTo(Named(QStringLiteral("frmKibWizardSelectRecipient")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardSelectRecipient&>(w);
        // Whatever the wizard has selected beforehand is dropped, so the status goes to this
        // account alone.
        wizard.AccountList()->ClearSelection();
        wizard.AccountList()->SelectAccounts({{account, NoDateTime}});
        shared = wizard.AccountList()->GetSelectedCount() == 1;
        Shot(QStringLiteral("mbviews-5-share"), &w);
        wizard.acNext()->trigger();
    });
    QAction* publish = Window()->Action(QStringLiteral("dxblbPublishMicroblogRibbon"));
    ASSERT_TRUE(publish && publish->isVisible() && publish->isEnabled());
    publish->trigger();
    ASSERT_TRUE(WaitFor([&] { return sendTo.Answered(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(shared);
    // Gives the text of the first update posted, or an empty string while there is none, which
    // makes it usable for polling. QUrlQuery decodes percent signs but leaves a plus as it is, so
    // "Status+29+from+Bob" needs the replacement to become the text with spaces.
    const auto updated = [&] {
        for (const QJsonObject& r : fake.Requests())
            if (r.value("path").toString() == QLatin1String("/1/statuses/update.xml"))
                return QUrlQuery(r.value("body").toString())
                    .queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded)
                    .replace(u'+', u' ');
        return QString();
    };
    EXPECT_TRUE(WaitFor([&] { return !updated().isEmpty(); }, std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_EQ(updated(), QStringLiteral("Status 29 from Bob"));

    // The user's own status deleted on the service: the message and its
    // archive.
    panel->SetMicroblogDisplayMode(1, 4, true);
    TframNoteCardView* own = columns->CardView(4);
    // The status shared above is the user's own too once its answer is stored, which on a
    // loaded machine can come before this column loads.
    const auto rowOf = [&](const QString& text) {
        // Searches by text, because the position of Carol's status depends on whether the shared
        // one is in the column too. Gives -1 when it is not there.
        for (int row = 0; row < own->RowCount(); ++row)
            if (own->TextOf(row, "DisplayMessageContent") == text)
                return row;
        return -1;
    };
    const QString carol = QStringLiteral("Status 15 from Carol");
    ASSERT_TRUE(WaitFor([&] { return rowOf(carol) >= 0; }, std::chrono::seconds(10)))
        << own->RowCount();
    // One row is Carol's alone; a second one is accepted only if it is the shared status.
    ASSERT_TRUE(own->RowCount() == 1 ||
                (own->RowCount() == 2 && rowOf(QStringLiteral("Status 29 from Bob")) >= 0))
        << own->RowCount();
    own->FocusFirst();
    // The focus position is one more than the row. If Carol's status is in row 1, the first
    // position is the wrong one and the focus moves to 2.
    if (own->GetFocusedPosition() - 1 != rowOf(carol))
        own->MoveFocus(2);
    // The delete command acts on the focused message, so the focus is checked before it is used.
    ASSERT_EQ(own->GetFocusedPosition() - 1, rowOf(carol));
    bool asked = false;
    // The handler picks the first option and confirms. asked is checked right after the trigger
    // without a wait, so the command has to ask before it returns.
    TModalAnswer deleteAnswer(Named(QStringLiteral("frmKibDlgDeleteNoteConfirmation")),
                              [&](QWidget& d) {
                                  asked = true;
                                  Shot(QStringLiteral("mbviews-6-delete"), &d);
                                  Click(Find<QRadioButton>(QStringLiteral("rbOption1"), &d));
                                  Click(Find<QPushButton>(QStringLiteral("btnYes"), &d));
                              });
    QAction* deleteStatus = Window()->Action(QStringLiteral("dxblbDeleteStatusRibbon"));
    ASSERT_TRUE(deleteStatus && deleteStatus->isEnabled());
    deleteStatus->trigger();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(WaitFor(
        [&] {
            // 515 is 500 + 15, the id given to Carol's status in the script.
            return Transcript(fake).contains(QStringLiteral("POST /1/statuses/destroy/515.xml"));
        },
        std::chrono::seconds(30)))
        << Transcript(fake).mid(beforeMore).join(u'\n').toStdString();
    // The row has to leave the column as well, not only the service.
    EXPECT_TRUE(WaitFor([&] { return rowOf(carol) < 0; }, std::chrono::seconds(10)));
    Shot(QStringLiteral("mbviews-7-deleted"), Window());

    // Cuts out the requests between the sign-in and the click on "Show More". If signIn were 8 and
    // beforeMore 12, these would be entries 8 to 11.
    const QStringList update = Transcript(fake).mid(signIn, beforeMore - signIn);
    EXPECT_TRUE(update.contains(QStringLiteral("GET /1/statuses/home_timeline.xml")))
        << update.join(u'\n').toStdString();
    // From the click on "Show More" to the end no timeline request may appear; the automatic
    // update had to fetch it before, and the nine further rows came without another one.
    EXPECT_FALSE(Transcript(fake)
                     .mid(beforeMore)
                     .contains(QStringLiteral("GET /1/statuses/home_timeline.xml")))
        << "the page came from the store";
}

}  // namespace

#include "MicroBlogViewsJourneysTest.moc"

// A new user stores two Twitter accounts through "Microblog Account" against
// the loopback micro-blog service; the same command lists both with their
// service's icon and name, and one removed stays gone once the accounts are
// read from the store again, its list rows too.

#include "JebGlimmora.h"
#include "JourneyHarness.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibLoadDBWebDiary.h"
#include "KibWizardMicroBlogAccount.h"
#include "LannixBlogAccountIntf.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QUrl>

using namespace journey;

namespace {

// The user's browser: it only notes where it was sent.
class TNotesBrowser : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Open(const QUrl& url) { Opened.append(url); }
    QList<QUrl> Opened;
};

// One user of the service who signs in with the verifier.
QJsonObject AccountScript(const TFakeMicroBlogService* fake, const char* user) {
    const QString picture =
        fake ? QStringLiteral("http://127.0.0.1:%1/pictures/").arg(fake->RolePort("picture"))
             : QString();
    return QJsonObject{
        {"service", 1},
        {"oauth", QJsonObject{{"consumer_key", "Gh3uNq8WeYt5PaXc1JrMkD"},
                              {"consumer_secret", "Pq7sXd2KfN9vTb4WmL6cRz8HgY3jUa5EoQ1tVn0Bw6S"},
                              {"user", user},
                              {"verifier", "2603"}}},
        {"users", QJsonArray{QJsonObject{{"id", user},
                                         {"screen_name", user},
                                         {"name", QString::fromLatin1(user).toUpper()},
                                         {"profile_image_url", picture + user + ".png"}}}},
        {"statuses", QJsonArray{}}};
}

void PressButton(QWidget& window, const QString& caption) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible() && button->text().remove(u'&') == caption)
            Click(button);
}

// More than one colour in the cell: something is drawn beside the text.
bool HasPicture(QTableView& grid, int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    const QImage shot =
        grid.viewport()->grab(QRect(cell.topLeft(), QSize(20, cell.height()))).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            colours.insert(shot.pixel(x, y));
    return colours.size() > 2;
}

int RowsOfAccount(int32_t accountId) {
    TClientDataSet all;
    all.CloneCursor(dmMicroBlogList()->cdsMicroBlogList(), true);
    int rows = 0;
    for (all.First(); !all.Eof(); all.Next())
        rows += all.FieldValue(QStringLiteral("AccountId")).toInt() == accountId ? 1 : 0;
    return rows;
}

// The wizard of "Microblog Account" answered by `steps`; false when it did
// not come or did not close.
bool RunAccountCommand(const std::function<void(TfrmKibWizardMicroBlogAccount&)>& steps) {
    TModalAnswer answer(Named(QStringLiteral("frmKibWizardMicroBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardMicroBlogAccount&>(w);
        // A step that fails leaves the wizard: it closes, and the journey reports.
        const TRejectOnExit closer{w};
        ASSERT_TRUE(WaitPage(wizard, "cxtsMain"));
        steps(wizard);
    });
    if (!RunCommand(QStringLiteral("acNewMicroBlogAccount")))
        return false;
    return WaitFor([&] { return answer.Answered(); }, std::chrono::seconds(240));
}

// A new account through the wizard: the service, its name, the sign-in with
// the code the service's page shows, no downloads, the summary.
void AddAccount(TNotesBrowser& browser, const QString& name, bool& stored) {
    const qsizetype opened = browser.Opened.size();
    ASSERT_TRUE(RunAccountCommand([&](TfrmKibWizardMicroBlogAccount& wizard) {
        ASSERT_TRUE(wizard.cxrbNewAccount()->isChecked());
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsSelectSupportedHost"));
        auto* providers =
            Find<QAbstractItemView>(QStringLiteral("cxgdbtvMicroBlogServiceProvider"), &wizard);
        ASSERT_NE(providers, nullptr);
        const int row = FindRow(providers, QStringLiteral("Twitter"));
        ASSERT_GE(row, 0) << "Twitter is not offered";
        SelectRow(providers, row);
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsAccountInfo"));
        Type(Find<QLineEdit>(QStringLiteral("cxedAccountName"), &wizard), name);
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsUseOwnAppKey"));
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsStartAuthorize"));
        wizard.acNext()->trigger();
        ASSERT_TRUE(
            WaitFor([&] { return browser.Opened.size() > opened; }, std::chrono::seconds(30)))
            << MessagesShown().join(u'|').toStdString();
        ASSERT_TRUE(WaitPage(wizard, "cxtsAuthVerifier"));
        const QString page = QString::fromUtf8(HttpGet(browser.Opened.last().toString()));
        const QString code =
            QRegularExpression(QStringLiteral("<b>(\\w+)</b>")).match(page).captured(1);
        ASSERT_EQ(code, QLatin1String("2603")) << page.toStdString();
        Type(Find<QLineEdit>(QStringLiteral("cxtedAuthVerifier"), &wizard), code);
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsDownloadFriendsSkipOrNext", std::chrono::seconds(90)))
            << PageOf(wizard).toStdString() << " " << MessagesShown().join(u'|').toStdString();
        for (const char* box : {"cxchkDownloadFriend", "cxchkDownloadFollower"})
            if (auto* check = Find<QCheckBox>(QString::fromLatin1(box), &wizard);
                check && check->isChecked())
                Click(check);
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitFor(
            [&] {
                const QString now = PageOf(wizard);
                return now == QLatin1String("cxtsFollowUs") ||
                       now == QLatin1String("cxtsAccountSummary");
            },
            std::chrono::seconds(60)))
            << PageOf(wizard).toStdString();
        if (PageOf(wizard) == QLatin1String("cxtsFollowUs"))
            PressButton(wizard, QStringLiteral("Skip"));
        ASSERT_TRUE(WaitPage(wizard, "cxtsAccountSummary"));
        Shot(QStringLiteral("notes-summary-") + name, &wizard);
        stored = true;
        if (auto* share = Find<QCheckBox>(QStringLiteral("cxchkShareWithFans"), &wizard);
            share && share->isChecked())
            Click(share);
        wizard.acNext()->trigger();
    }));
}

// "Microblog Account" in its remove choice up to the account list.
bool OnAccountList(const std::function<void(QTableView&)>& onList) {
    bool reached = false;
    const bool ran = RunAccountCommand([&](TfrmKibWizardMicroBlogAccount& wizard) {
        ASSERT_TRUE(wizard.cxrbRemoveAccount()->isEnabled());
        Click(wizard.cxrbRemoveAccount());
        wizard.acNext()->trigger();
        QTableView* grid = wizard.cxgdbtvMicroBlogAccount();
        reached = WaitFor([&] { return grid->isVisible(); }, std::chrono::seconds(20));
        if (reached)
            onList(*grid);
    });
    return ran && reached;
}

int32_t StoredAccountId(const QString& name) {
    return StoreScalar(QStringLiteral("select CVKDMBA_ID from JEB_VKD_MICRO_BLOG_ACCOUNT where "
                                      "CVKDMBA_NAME = '%1'")
                           .arg(name))
        .toInt();
}

TEST(NotesJourneys, TwoAccountsStoredByTheWizardAreListedAndOneRemovedStaysGone) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    ASSERT_TRUE(dmMicroBlogAccount() && dmMicroBlogList());
    QAction* command = FindCommand(QStringLiteral("acNewMicroBlogAccount"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled()) << "the micro-blog services are not offered";
    SetMessageAnswers({{QStringLiteral("Are you sure you want to remove"), IDYES}});
    ClearMessages();
    TFakeMicroBlogService fake(AccountScript(nullptr, "dora"));
    ASSERT_NE(fake.Port(), 0) << "the loopback micro-blog service did not start";
    ASSERT_TRUE(PointQuissetAt(fake));
    TNotesBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");
    struct TUnset {
        ~TUnset() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    } unset;

    bool stored = false;
    fake.Replace(AccountScript(&fake, "dora"));
    AddAccount(browser, QStringLiteral("Journey Stream"), stored);
    ASSERT_TRUE(stored);
    stored = false;
    fake.Replace(AccountScript(&fake, "erin"));
    AddAccount(browser, QStringLiteral("Journey Other"), stored);
    ASSERT_TRUE(stored);
    const int32_t first = StoredAccountId(QStringLiteral("Journey Stream"));
    const int32_t second = StoredAccountId(QStringLiteral("Journey Other"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDMBA_USER_NAME from JEB_VKD_MICRO_BLOG_ACCOUNT "
                                         "where CVKDMBA_ID = %1")
                              .arg(second)),
              QLatin1String("erin"));
    EXPECT_EQ(RowsOfAccount(second), 4);
    // Both on the service chosen, whose icon the list draws (the generic one
    // while the built-in service table carries none).
    for (int32_t id : {first, second}) {
        TVeyMicroBlogServerInfoRec service;
        dmMicroBlogAccount()->GetAccountServiceProvider(id, service);
        EXPECT_EQ(service.Name, QLatin1String("Twitter"));
    }

    ASSERT_TRUE(OnAccountList([&](QTableView& grid) {
        Shot(QStringLiteral("notes-two-accounts"), grid.window());
        for (const char* name : {"Journey Stream", "Journey Other"}) {
            const int row = FindRow(&grid, QString::fromLatin1(name));
            ASSERT_GE(row, 0) << name << " is not listed";
            EXPECT_TRUE(HasPicture(grid, row)) << name << " has no service icon";
        }
        SelectRow(&grid, FindRow(&grid, QStringLiteral("Journey Other")));
        Click(grid.window()->findChild<QPushButton*>(
            QStringLiteral("cxgdbtvMicroBlogAccountDelete")));
        EXPECT_TRUE(WaitFor([&] { return FindRow(&grid, QStringLiteral("Journey Other")) < 0; },
                            std::chrono::seconds(20)));
        Shot(QStringLiteral("notes-one-removed"), grid.window());
    })) << "the account list was not reached: "
        << MessagesShown().join(QLatin1Char('|')).toStdString();

    // The store and the tree have it no more, also when read again as the
    // next start reads them.
    EXPECT_EQ(StoredAccountId(QStringLiteral("Journey Other")), 0);
    EXPECT_EQ(RowsOfAccount(second), 0);
    dmMicroBlogAccount()->Initialise();
    EXPECT_EQ(RowsOfAccount(second), 0);
    EXPECT_EQ(RowsOfAccount(first), 4);
    ASSERT_TRUE(OnAccountList([&](QTableView& grid) {
        EXPECT_GE(FindRow(&grid, QStringLiteral("Journey Stream")), 0);
        EXPECT_LT(FindRow(&grid, QStringLiteral("Journey Other")), 0);
        Shot(QStringLiteral("notes-after-reload"), grid.window());
    }));
}

// The web-diary account as the sign-in pages store it is read at the next
// load with the store's user name and password and the blog list's fields;
// gone from the store, the program holds none again.
TEST(NotesJourneys, AStoredWebDiaryAccountIsReadWithItsBlogListFields) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    ASSERT_TRUE(JebGlimmora() && dmMyArticle());
    TKibSNSAccountManager& manager = JebGlimmora()->SNSAccountManager();
    ASSERT_TRUE(manager.ReadAccount);
    ASSERT_FALSE(manager.HasAccount());
    TKibWebDiaryAccountRec account;
    account.Name = QStringLiteral("Wendy's diary");
    account.UserName = QStringLiteral("wendy");
    account.Password = QStringLiteral("s3cret&+");
    account.Permalink = QStringLiteral("http://127.0.0.1:9/wendy");
    ASSERT_EQ(MakeWebDiaryStore().SaveAccountWithBlogs(true, account).Result, 0);
    struct TForget {
        TKibSNSAccountManager& Manager;
        ~TForget() {
            IPtr<ILannixBlogAccount> accounts;
            LannixRoot()->GetBlogAccount(accounts.put());
            if (accounts)
                (void)accounts->DeleteAccount(TKibSNSAccountManager::kAccountId);
            dmMyArticle()->Reload();
            (void)Manager.LoadAccount(true);
        }
    } forget{manager};
    dmMyArticle()->Reload();

    ASSERT_TRUE(manager.LoadAccount(true));
    EXPECT_EQ(manager.AccountId(), TKibSNSAccountManager::kAccountId);
    EXPECT_EQ(manager.HostId(), TKibSNSAccountManager::kHostId);
    EXPECT_EQ(manager.UserName(), QLatin1String("wendy"));
    EXPECT_EQ(manager.Password(), QLatin1String("s3cret&+"));
    EXPECT_EQ(manager.Account().Name, QLatin1String("Wendy's diary"));
    EXPECT_EQ(manager.Account().Permalink, QLatin1String("http://127.0.0.1:9/wendy"));

    IPtr<ILannixBlogAccount> accounts;
    LannixRoot()->GetBlogAccount(accounts.put());
    ASSERT_TRUE(accounts && accounts->DeleteAccount(TKibSNSAccountManager::kAccountId));
    dmMyArticle()->Reload();
    EXPECT_FALSE(manager.LoadAccount(true));
    EXPECT_FALSE(manager.HasAccount());
}

// The web-diary sign-in of the notes views opens the load-database window in
// its sign-in mode: without an account the choice first, with one its
// sign-in page with the user name kept. Without the service's address the
// sign-in is refused at once with its reason (it waited for ever before)
// and the window stays until closed.
TEST(NotesJourneys, SignInOpensTheLoadDatabaseWindowInItsWebDiaryMode) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    TKibSNSAccountManager& manager = JebGlimmora()->SNSAccountManager();
    ASSERT_TRUE(manager.Hooks.SignInWindow);
    ASSERT_FALSE(manager.HasAccount());
    SetMessageAnswers({});
    const auto page = [](QWidget& w) {
        auto* pages = Find<QStackedWidget>(QStringLiteral("cxpcLoadDatabase"), &w);
        return pages && pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    };
    const auto press = [](QWidget& w, const char* button) {
        Click(w.findChild<QPushButton*>(QString::fromLatin1(button)));
    };

    // A failed step leaves the window: it closes, and the journey reports.
    ClearMessages();
    bool walked = false;
    {
        TModalAnswer window(Named(QStringLiteral("frmLoadDatabase")), [&](QWidget& w) {
            const TRejectOnExit closer{w};
            EXPECT_EQ(w.windowTitle(), QLatin1String("My Mirrowen Account"));
            ASSERT_EQ(page(w), QLatin1String("cxtsTestConfirm"));
            Click(Find<QRadioButton>(QStringLiteral("cxrbNormalStart"), &w));
            press(w, "btnNext");
            ASSERT_EQ(page(w), QLatin1String("cxtsSNSAccount"));
            press(w, "btnBack");
            ASSERT_EQ(page(w), QLatin1String("cxtsTestConfirm"));
            press(w, "btnNext");
            ASSERT_EQ(page(w), QLatin1String("cxtsSNSAccount"));
            Type(Find<QLineEdit>(QStringLiteral("cxteSNSUserName"), &w), QStringLiteral("wendy"));
            Type(Find<QLineEdit>(QStringLiteral("cxteSNSPassword"), &w), QStringLiteral("pw"));
            Shot(QStringLiteral("notes-webdiary-signin"), &w);
            press(w, "btnNext");
            ASSERT_TRUE(
                WaitFor([&] { return !MessagesShown().isEmpty(); }, std::chrono::seconds(30)))
                << page(w).toStdString();
            EXPECT_TRUE(WaitFor([&] { return page(w) == QLatin1String("cxtsSNSAccount"); },
                                std::chrono::seconds(10)))
                << page(w).toStdString();
            walked = true;
            press(w, "btnClose");
        });
        TJovBlogAccountInfoRec account;
        EXPECT_FALSE(manager.SignIn(account));
        EXPECT_TRUE(window.Answered());
    }
    EXPECT_TRUE(walked);
    EXPECT_EQ(MessagesShown(),
              QStringList{QStringLiteral("The web diary service cannot be reached.")});

    // A configured account: its own page, its user name kept.
    TJovBlogAccountInfoRec known;
    known.Id = TKibSNSAccountManager::kAccountId;
    known.HostId = TKibSNSAccountManager::kHostId;
    known.UserName = QStringLiteral("wendy");
    known.Password = QStringLiteral("pw");
    manager.SetCurrentAccount(known);
    struct TForget {
        TKibSNSAccountManager& Manager;
        ~TForget() { (void)Manager.LoadAccount(true); }
    } forget{manager};
    TModalAnswer window(Named(QStringLiteral("frmLoadDatabase")), [&](QWidget& w) {
        const TRejectOnExit closer{w};
        ASSERT_EQ(page(w), QLatin1String("cxtsSNSAccount"));
        auto* user = Find<QLineEdit>(QStringLiteral("cxteSNSUserName"), &w);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->text(), QLatin1String("wendy"));
        EXPECT_FALSE(user->isEnabled());
        press(w, "btnBack");
        EXPECT_EQ(page(w), QLatin1String("cxtsSNSAccount"));
        Shot(QStringLiteral("notes-webdiary-account"), &w);
        press(w, "btnClose");
    });
    TJovBlogAccountInfoRec account;
    EXPECT_FALSE(manager.SignIn(account));
    EXPECT_TRUE(window.Answered());
    EXPECT_EQ(account.UserName, QLatin1String("wendy"));
}

}  // namespace

#include "NotesJourneysTest.moc"

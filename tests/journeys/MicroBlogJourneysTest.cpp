// A new user adds a Twitter account against the loopback micro-blog service:
// the service chosen, the sign-in in the "browser" (a URL handler reading the
// verifier off the service's page), the account checked with its picture,
// the newest ids, friends and followers, the summary; a request cancelled
// from the progress page. Every request the service received is asserted.

#include "JourneyHarness.h"
#include "KibLibraryGetters.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUrl>

#include "KibWizardMicroBlogAccount.h"

using namespace journey;

namespace {

// The user's browser: it only notes where it was sent.
class TBrowser : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Open(const QUrl& url) { Opened.append(url); }
    QList<QUrl> Opened;
};

QJsonObject Script(const TFakeMicroBlogService* fake) {
    const QString picture =
        fake ? QStringLiteral("http://127.0.0.1:%1/pictures/").arg(fake->RolePort("picture"))
             : QString();
    // The service keys its users by id; here the id is the screen name.
    const auto user = [&](const char* screen, const char* name) {
        return QJsonObject{{"id", screen},
                           {"screen_name", screen},
                           {"name", name},
                           {"location", "Tarn"},
                           {"description", "writes"},
                           {"profile_image_url", picture + QLatin1String(screen) + ".png"}};
    };
    return QJsonObject{
        {"service", 1},
        {"oauth", QJsonObject{{"consumer_key", "Gh3uNq8WeYt5PaXc1JrMkD"},
                              {"consumer_secret", "Pq7sXd2KfN9vTb4WmL6cRz8HgY3jUa5EoQ1tVn0Bw6S"},
                              {"user", "alice"},
                              {"verifier", "4711"}}},
        {"users", QJsonArray{user("alice", "Alice"), user("bob", "Bob"), user("carol", "Carol")}},
        {"statuses", QJsonArray{QJsonObject{{"id", "31"}, {"user", "bob"}, {"text", "hi alice"}},
                                QJsonObject{{"id", "30"}, {"user", "alice"}, {"text", "first"}}}},
        {"friends", QJsonObject{{"alice", QJsonArray{"bob"}}}},
        {"followers", QJsonObject{{"alice", QJsonArray{"bob", "carol"}}}},
        // The followers' list answers late: the user cancels it meanwhile.
        {"faults",
         QJsonArray{QJsonObject{
             {"path", "followers"}, {"method", "GET"}, {"times", 1}, {"delay_ms", 8000}}}}};
}

bool Signed(const TFakeMicroBlogService& fake, const QString& path) {
    for (const QJsonObject& r : fake.Requests())
        if (r.value("path").toString() == path)
            return r.value("oauth").toObject().value("oauthlib").toString() == QLatin1String("ok");
    return false;
}

class MicroBlogJourney : public TJourneyTest {
protected:
};

TEST_F(MicroBlogJourney, ANewUserAddsATwitterAccountAndCancelsARequest) {
    TFakeMicroBlogService fake(Script(nullptr));
    ASSERT_NE(fake.Port(), 0) << "the loopback micro-blog service did not start";
    fake.Replace(Script(&fake));
    ASSERT_TRUE(PointQuissetAt(fake));
    TBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");

    QAction* command = FindCommand(QStringLiteral("acNewMicroBlogAccount"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled()) << "the micro-blog services are not offered";

    // An error the program shows is read and closed, and fails the journey.
    QString errorShown;
    TModalAnswer errors(Named(QStringLiteral("frmKibWizardAlertDetails")),
                        KeepTextsAndClose(errorShown));
    bool reachedSummary = false;
    bool cancelled = false;
    QString verifier;
    TModalAnswer wizardAnswer(Named(QStringLiteral("frmKibWizardMicroBlogAccount")), [&](QWidget&
                                                                                             w) {
        auto& wizard = static_cast<TfrmKibWizardMicroBlogAccount&>(w);
        // A step that fails leaves the wizard: it closes, and the journey reports.
        const TRejectOnExit closer{w};
        // The command opens the start page with a new account chosen.
        ASSERT_TRUE(WaitPage(wizard, "cxtsMain"));
        ASSERT_TRUE(wizard.cxrbNewAccount()->isChecked());
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsSelectSupportedHost"));
        auto* providers =
            Find<QAbstractItemView>(QStringLiteral("cxgdbtvMicroBlogServiceProvider"), &w);
        ASSERT_NE(providers, nullptr);
        const int row = FindRow(providers, QStringLiteral("Twitter"));
        ASSERT_GE(row, 0) << "Twitter is not offered";
        SelectRow(providers, row);
        Shot(QStringLiteral("microblog-1-services"), &w);
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsAccountInfo"));
        Type(Find<QLineEdit>(QStringLiteral("cxedAccountName"), &w), QStringLiteral("My Twitter"));
        Shot(QStringLiteral("microblog-2-name"), &w);
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsUseOwnAppKey"));
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitPage(wizard, "cxtsStartAuthorize"));
        Shot(QStringLiteral("microblog-3-authorize"), &w);
        wizard.acNext()->trigger();

        // The browser opens the service's page, which shows the code.
        ASSERT_TRUE(WaitFor([&] { return !browser.Opened.isEmpty(); }, std::chrono::seconds(30)))
            << errorShown.toStdString() << MessagesShown().join(u'|').toStdString() << "\n"
            << Transcript(fake).join(u'\n').toStdString();
        ASSERT_TRUE(WaitPage(wizard, "cxtsAuthVerifier"));
        const QString page = QString::fromUtf8(HttpGet(browser.Opened.first().toString()));
        verifier = QRegularExpression(QStringLiteral("<b>(\\w+)</b>")).match(page).captured(1);
        ASSERT_FALSE(verifier.isEmpty()) << page.toStdString();
        Type(Find<QLineEdit>(QStringLiteral("cxtedAuthVerifier"), &w), verifier);
        Shot(QStringLiteral("microblog-4-verifier"), &w);
        wizard.acNext()->trigger();

        // Sign-in, the check with its picture, the newest ids: then the
        // question of what to download.
        ASSERT_TRUE(WaitPage(wizard, "cxtsDownloadFriendsSkipOrNext", std::chrono::seconds(90)))
            << PageOf(wizard).toStdString() << " " << MessagesShown().join(u'|').toStdString();
        Click(Find<QCheckBox>(QStringLiteral("cxchkDownloadFriend"), &w));
        Click(Find<QCheckBox>(QStringLiteral("cxchkDownloadFollower"), &w));
        Shot(QStringLiteral("microblog-5-download"), &w);
        wizard.acNext()->trigger();

        // Friends come; the followers' answer is held: Cancel on the progress page.
        ASSERT_TRUE(WaitFor([&] {
            return Transcript(fake).contains(QStringLiteral("GET /1/statuses/followers.xml"));
        })) << Transcript(fake).join(u'\n').toStdString();
        ASSERT_EQ(PageOf(wizard), QLatin1String("cxtsProgressAnimation"));
        Shot(QStringLiteral("microblog-6-progress"), &w);
        static_cast<QDialog&>(w).reject();
        cancelled = true;
        ASSERT_TRUE(WaitFor(
            [&] {
                const QString now = PageOf(wizard);
                return now == QLatin1String("cxtsFollowUs") ||
                       now == QLatin1String("cxtsAccountSummary");
            },
            std::chrono::seconds(30)))
            << PageOf(wizard).toStdString();
        Shot(QStringLiteral("microblog-7-after-cancel"), &w);
        // The program's own account is not known here: Skip.
        if (PageOf(wizard) == QLatin1String("cxtsFollowUs")) {
            for (QPushButton* button : w.findChildren<QPushButton*>())
                if (button->isVisible() && button->text().remove(u'&') == QLatin1String("Skip"))
                    Click(button);
        }
        ASSERT_TRUE(WaitPage(wizard, "cxtsAccountSummary"));
        Shot(QStringLiteral("microblog-8-summary"), &w);
        reachedSummary = true;
        // No share message: the journey ends with what it asserts.
        if (auto* share = Find<QCheckBox>(QStringLiteral("cxchkShareWithFans"), &w);
            share && share->isChecked())
            Click(share);
        wizard.acNext()->trigger();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acNewMicroBlogAccount")));
    EXPECT_TRUE(WaitFor([&] { return wizardAnswer.Answered(); }, std::chrono::seconds(240)));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_TRUE(errorShown.isEmpty()) << errorShown.toStdString();
    EXPECT_TRUE(reachedSummary);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(verifier, QLatin1String("4711"));

    // The account as stored.
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDMBA_USER_NAME from JEB_VKD_MICRO_BLOG_ACCOUNT "
                                         "where CVKDMBA_NAME = 'My Twitter'")),
              QLatin1String("alice"));
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDMBA_USER_ID from JEB_VKD_MICRO_BLOG_ACCOUNT "
                                         "where CVKDMBA_NAME = 'My Twitter'")),
              QLatin1String("alice"));

    // What reached the service, in order; the signed steps checked by oauthlib.
    const QStringList transcript = Transcript(fake);
    // Sign-in; the check with the service's icon and the user's picture; the
    // newest ids of the friends' timeline, replies and messages; friends over
    // two pages with the friend's picture; followers, cancelled while held.
    EXPECT_EQ(
        transcript,
        (QStringList{
            QStringLiteral("GET /oauth/request_token"), QStringLiteral("GET /oauth/authorize"),
            QStringLiteral("GET /oauth/access_token"),
            QStringLiteral("GET /1/account/verify_credentials.xml"),
            QStringLiteral("GET /favicon.ico"), QStringLiteral("GET /pictures/alice.png"),
            QStringLiteral("GET /1/statuses/home_timeline.xml"),
            QStringLiteral("GET /1/statuses/mentions.xml"),
            QStringLiteral("GET /1/direct_messages.xml"),
            QStringLiteral("GET /1/direct_messages/sent.xml"),
            QStringLiteral("GET /1/statuses/friends.xml"),
            QStringLiteral("GET /1/statuses/friends.xml"), QStringLiteral("GET /pictures/bob.png"),
            QStringLiteral("GET /1/statuses/followers.xml")}))
        << transcript.join(u'\n').toStdString();
    EXPECT_TRUE(Signed(fake, QStringLiteral("/oauth/access_token")));
    EXPECT_TRUE(Signed(fake, QStringLiteral("/1/account/verify_credentials.xml")));
}

}  // namespace

#include "MicroBlogJourneysTest.moc"

// A new user adds the loopback WordPress through the blog-account wizard,
// on the network task manager over the real libraries and a real store.
#include "../../../support/TestHttpServer.h"
#include "../../../support/TestWait.h"
#include "FbDatabase.h"
#include "KibDataBlogTemplate.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibFrameCustomBlogServer.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskAccountWizard.h"
#include "KibWizardBlogAccount.h"
#include "LannixTestStore.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"
#include "WordPressPeer.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Loaded once for the suite, in the order listed, after the system service.
const char* const kLibraries[] = {"Gistrel.dll", "Brackel.dll", "Holvane.dll", "Eskrow.dll",
                                  "Lannix.dll",  "Quisset.dll", "Kordel.dll",  "Oskelle.dll",
                                  "Dunmere.dll", "Harrowin.dll"};

// Runs the real wizard without a person in front of it. Tests fill in its controls and trigger its
// Next action, message boxes are answered by a hook, and results are read from a temporary copy of
// the store. The pages are known only by their index, so a change to the page order in the wizard
// has to be followed here.
class WordPressAccountWizard : public ::testing::Test {
protected:
    // The application object comes first because Qt does not allow widgets without one.
    static void SetUpTestSuite() {
        (void)EnsureWidgetTestApp();
        TLannixTestStore::LoadSystemService();
        for (const char* library : kLibraries)
            (void)LoadServiceLibrary(QString::fromLatin1(library));
    }

    // The order matters: the database is logged in and installed before the modules that are
    // reloaded on top of it, then the task manager gets the session token, and the wizard comes
    // last because it works through the tasks.
    void SetUp() override {
        peer_ = LoadWordPressPeer();
        ASSERT_TRUE(peer_.IsValid()) << "TARNWICK_WORDPRESS_PEER names no running peer";
        // Each test gets its own copy of the store in its own temporary folder, so accounts added
        // by one test are unknown to the next.
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        SetdmMyArticle(std::make_unique<TdmMyArticle>());
        dmMyArticle()->Reload();
        SetdmBlogTemplate(std::make_unique<TdmBlogTemplate>(dir_.path() + "/Blog Template"));
        dmBlogTemplate()->Reload();
        module_ = std::make_unique<TdmRoTaskManager>();
        module_->SetDatabaseSession(DatabaseToken());
        tasks_ = std::make_unique<TKibRoTaskAccountWizardTasks>(*module_);
        // Stands in for every message box: the text is kept in Shown and the current value of
        // Answer is returned. Answer is read when the question comes, not when the hook is set, so
        // a test must change it before the Next() that leads to the question.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{Answer, false};
        });
        // This setting is static and outlives the fixture, so TearDown puts 1000 back. The short
        // value keeps the wizard's pauses from slowing the tests.
        TfrmKibWizardBlogAccount::SetPauseInterval(10);
        NewWizard();
    }

    // Takes things down against the order of their use: the wizard refers to the tasks and the
    // tasks to the module. The message hook captures this fixture and therefore has to be cleared
    // before the fixture dies.
    void TearDown() override {
        wizard_.reset();
        tasks_.reset();
        module_.reset();
        TfrmKibWizardBlogAccount::SetPauseInterval(1000);
        SetKibMessageAnswerHook({});
        SetdmBlogTemplate(nullptr);
        SetdmMyArticle(nullptr);
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    // The old wizard is destroyed before the next is built, so two never exist side by side. The
    // store and the tasks stay, which lets a test run the wizard twice over the same data.
    void NewWizard() {
        wizard_.reset();
        wizard_ = std::make_unique<TfrmKibWizardBlogAccount>(*tasks_);
        // The unique_ptr owns the window; if closing also freed it, it would be deleted twice.
        wizard_->SetFreeOnClose(false);
        wizard_->show();
    }

    [[nodiscard]] int Page() const { return wizard_->cxpcWizardPage()->currentIndex(); }
    void Next() const { wizard_->acNext()->trigger(); }
    // Adds the closing slash, so callers append a page name without one, as in Home() +
    // "wp-login.php".
    [[nodiscard]] QString Home() const { return peer_.Value("WP_URL") + u'/'; }

    // Waits until the request's answers are handled.
    [[nodiscard]] bool Settled() const {
        // All three conditions must hold in the same check: the wizard has left page 1, is not
        // pausing, and its task state is not 2. Events are processed while waiting, and after 60
        // seconds the result is false, which the tests assert on.
        return ProcessEventsUntil(
            [this] { return Page() != 1 && !wizard_->Paused() && wizard_->TaskState() != 2; },
            std::chrono::seconds(60));
    }

    // Pages 0, 31, 7 with the address, then 3 with the account.
    void AddressAndAccount(const QString& homepage, const QString& password) {
        // Starting from page 0 makes the helper independent of the page the wizard was on. A
        // failed ASSERT in here ends only the helper, not the calling test.
        wizard_->ShowPage(0);
        Next();
        ASSERT_EQ(Page(), 31);
        Next();
        ASSERT_EQ(Page(), 7);
        wizard_->edBlogURL()->setText(homepage);
        Next();
        ASSERT_EQ(Page(), 3) << Shown.join('|').toStdString();
        // The counter gives every account a different name, "Peer 1" and then "Peer 2" within one
        // test, so a repeated user cannot be mistaken for a repeated name.
        wizard_->cxedAccountName()->setText(QStringLiteral("Peer %1").arg(++accounts_));
        wizard_->cxedUsername()->setText(peer_.Value("WP_USER"));
        wizard_->cxedPassword()->setText(password);
    }

    // Returns the first field of the first row and ignores further rows. With no row it returns an
    // invalid QVariant, which reads as 0 or as an empty string, so the checks for non-zero and
    // non-empty values also catch a missing row.
    [[nodiscard]] QVariant Scalar(const QString& sql) const {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    // The stored account of the wizard: its blogs and no clear password.
    void ExpectStored() {
        ASSERT_TRUE(wizard_->AccountAdded()) << Shown.join('|').toStdString();
        // The id chosen by the wizard is the key for every query below.
        const int32_t id = wizard_->AccountId();
        const QString stored = Scalar(QStringLiteral("select CVKDBA_PASSWORD from "
                                                     "JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = %1")
                                          .arg(id))
                                   .toString();
        // Two checks are needed: an empty column would also pass the test that the clear password
        // is absent.
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_FALSE(stored.contains(peer_.Value("WP_PASSWORD")));
        const int32_t host = Scalar(QStringLiteral("select CVKDBA_CVKDBH_ID from "
                                                   "JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = %1")
                                        .arg(id))
                                 .toInt();
        // The account must point to a host row; 0 would mean no link, or no account row at all.
        EXPECT_NE(host, 0);
        EXPECT_EQ(Scalar(QStringLiteral("select CVKDBL_NAME from JEB_VKD_BLOG_LIST where "
                                        "CVKDBL_CVKDBA_ID = %1")
                             .arg(id))
                      .toString(),
                  "Tarnwick Peer");
        // The blog's categories come with the blog list.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_BLOG_CATEGORY c join "
                                        "JEB_VKD_BLOG_LIST l on l.CVKDBL_ID = c.CVKDBC_CVKDBL_ID "
                                        "where l.CVKDBL_CVKDBA_ID = %1 and "
                                        "c.CVKDBC_CATEGORY_NAME = '%2'")
                             .arg(id)
                             .arg(PeerCategory))
                      .toInt(),
                  1);
        // Asks the library as well as the tables: its own lookup by host and user name has to find
        // the account.
        IPtr<ILannixBlogAccount> accounts;
        LannixRoot()->GetBlogAccount(accounts.put());
        ASSERT_TRUE(accounts);
        EXPECT_TRUE(accounts->AccountExists({host}, peer_.Value("WP_USER")));
    }

    // Storage, templates and backup skipped: the result page with the tree.
    void SkipToTheEnd() {
        // WordPress blogs are their own upload storage: no storage page.
        ASSERT_EQ(Page(), 17);
        // Cancel on page 17 passes over the template download, which Next would start; a second
        // Cancel on page 18 leads to the result page, 4.
        wizard_->PressCancel();
        ASSERT_EQ(Page(), 18);
        wizard_->PressCancel();
        ASSERT_EQ(Page(), 4);
        EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Setup Complete");
        ASSERT_NE(wizard_->BlogTree(), nullptr);
        EXPECT_GE(wizard_->BlogTree()->GetBlogCount(), 1);
        // On the last page Next closes the wizard, and the modal result 1 reports that it ran to
        // its end.
        Next();
        EXPECT_EQ(wizard_->ModalResult(), 1);
    }

    TWordPressPeer peer_;
    QTemporaryDir dir_;
    QString path_;
    // Declared in the order of dependence, since members are destroyed in reverse: the wizard goes
    // before the tasks it refers to, and they go before the module.
    std::unique_ptr<TdmRoTaskManager> module_;
    std::unique_ptr<TKibRoTaskAccountWizardTasks> tasks_;
    std::unique_ptr<TfrmKibWizardBlogAccount> wizard_;
    QStringList Shown;
    // The reply the hook gives to the next message; tests switch it to IDNO where a question has
    // to be declined.
    int Answer = IDOK;
    int accounts_ = 0;
    QString PeerCategory = QStringLiteral("Uncategorized");
};

TEST_F(WordPressAccountWizard, ByItsAddressWithDiscoveryThenTheSameUserAgain) {
    // The address as a user types it: no scheme.
    AddressAndAccount(peer_.Value("WP_URL").mid(7) + u'/', peer_.Value("WP_PASSWORD"));
    Next();
    ASSERT_TRUE(Settled());
    ExpectStored();
    int32_t named = 0;
    // The test does not reload dmMyArticle after the wizard, so the new account must already have
    // reached the module's data.
    EXPECT_TRUE(dmMyArticle()->FindAccountByName("Peer 1", named));
    SkipToTheEnd();

    // The same user through another name of the same server.
    NewWizard();
    // Cleared so that the message expected below can only come from the second run.
    Shown.clear();
    // The address differs in text from the first one, so comparing the typed addresses would not
    // be enough to recognise the account.
    AddressAndAccount(QStringLiteral("http://localhost:%1/").arg(peer_.Value("WP_PORT")),
                      peer_.Value("WP_PASSWORD"));
    Next();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Shown.contains("This blog account has already been set up."))
        << Shown.join('|').toStdString();
    // The refused repeat leads back to the credentials page and adds nothing.
    EXPECT_EQ(Page(), 3);
    EXPECT_FALSE(wizard_->AccountAdded());
}

TEST_F(WordPressAccountWizard, AWrongPasswordReturnsToTheCredentials) {
    AddressAndAccount(Home(), QStringLiteral("not the password"));
    Next();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Page(), 3);
    EXPECT_FALSE(wizard_->AccountAdded());
    // Fatal because last() must not be called on an empty list.
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.last().startsWith("Your user info may be incorrect"))
        << Shown.join('|').toStdString();
}

TEST_F(WordPressAccountWizard, AHomepageWithoutDiscoveryThenTheAutomatedTest) {
    TTestHttpServer home;
    // A page with a title and some text but no link element, so there is nothing in it from which
    // an endpoint could be discovered.
    home.On("GET", "/",
            TTestReply::Of(200, "<html><head><title>Ours</title></head><body>Hi</body></html>",
                           "text/html"));
    AddressAndAccount(QString::fromStdString(home.Url("/")), peer_.Value("WP_PASSWORD"));
    // Set before Next(), because the question about the unsupported blog arrives while Settled()
    // is waiting.
    Answer = IDNO;
    Next();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Page(), 11) << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown.last().startsWith("Pennolo found that your blog account does not support"));
    // Automatic testing is already selected, so a plain Next leads on to the endpoint page, 8.
    ASSERT_TRUE(wizard_->rbAutoDiscovery()->isChecked());
    Next();
    ASSERT_EQ(Page(), 8);
    // The endpoint belongs to the real peer, while the homepage stays on the small local server:
    // the two need not share a host.
    wizard_->edEndPoint()->setText(peer_.Value("WP_URL").mid(7) + peer_.Value("WP_XMLRPC_PATH"));
    Answer = IDOK;
    Next();
    // Read before waiting for the request, since the port is taken from the typed endpoint as soon
    // as Next is handled.
    EXPECT_EQ(wizard_->cxsedPortNo()->value(), peer_.Value("WP_PORT").toInt());
    ASSERT_TRUE(Settled());
    ExpectStored();
    SkipToTheEnd();
}

TEST_F(WordPressAccountWizard, CommonBlogServerWithTheWordPressEngine) {
    // The login page carries no discovery link.
    AddressAndAccount(Home() + "wp-login.php", peer_.Value("WP_PASSWORD"));
    Answer = IDNO;
    Next();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Page(), 11) << Shown.join('|').toStdString();
    // Takes the manual branch instead: page 11, then the server choice on 15, the engine list on 2
    // and the endpoint on 8.
    wizard_->rbCustom()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 15);
    wizard_->rbCustomServer()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 2);
    ASSERT_TRUE(wizard_->ServerFrame()->FocusEngine("WordPress"));
    Next();
    ASSERT_EQ(Page(), 8);
    if (wizard_->edEndPoint()->text().isEmpty())  // the engine gives no address form
        wizard_->edEndPoint()->setText("..domainpath.." + peer_.Value("WP_XMLRPC_PATH"));
    wizard_->ShowPage(8);
    EXPECT_EQ(wizard_->edEndPoint()->text(),
              peer_.Value("WP_URL").mid(7) + peer_.Value("WP_XMLRPC_PATH"));
    Answer = IDOK;
    Next();
    ASSERT_TRUE(Settled());
    ExpectStored();
    // Counts the whole table: this one setup must leave exactly one custom host.
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_BLOG_CUSTOM_HOST").toInt(), 1);
}

TEST_F(WordPressAccountWizard, TemplatesAreDownloadedIntoAFolderPerBlogAndTheDraftGoes) {
    // The peer is shared: other programs' drafts may be there already.
    const auto Drafts = [this] {
        return peer_.Query(
            "SELECT CAST(COUNT(*) AS CHAR) FROM wp_posts WHERE post_title LIKE "
            "'%Draft%' AND post_type = 'post' AND post_status <> 'trash'");
    };
    // Taken before the wizard runs, because on a shared peer only the difference means anything.
    const QByteArray draftsBefore = Drafts();
    // The highest post id so far, or 0 for an empty table. The trash check at the end looks only
    // above it, so older drafts left in the trash do not count.
    const QByteArray lastPost =
        peer_.Query("SELECT CAST(COALESCE(MAX(ID), 0) AS CHAR) FROM wp_posts").trimmed();
    AddressAndAccount(Home(), peer_.Value("WP_PASSWORD"));
    Next();
    ASSERT_TRUE(Settled());
    ExpectStored();
    ASSERT_EQ(Page(), 17);
    // On page 17 Next starts the download, where the other tests press Cancel.
    Next();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Page(), 18) << Shown.join('|').toStdString();
    EXPECT_FALSE(wizard_->TemplateFailed()) << Shown.join('|').toStdString();
    const int32_t id = wizard_->AccountId();
    TFbQuery blogs(dmTavrickDB()->Connection());
    blogs.SetSQL(
        QStringLiteral(
            "select cast(CVKDBL_ID as Integer) from JEB_VKD_BLOG_LIST where CVKDBL_CVKDBA_ID = %1")
            .arg(id));
    int folders = 0;
    // Visits each blog of the new account and expects files in the folder that the template module
    // names for it.
    for (blogs.Open(); !blogs.Eof(); blogs.Next()) {
        QString folder;
        dmBlogTemplate()->GetTemplateFolder(blogs.Field(0).toInt(), folder);
        EXPECT_FALSE(QDir(folder).isEmpty()) << folder.toStdString();
        ++folders;
    }
    // Without this the test would pass even if the loop had found no blog and checked nothing.
    EXPECT_GE(folders, 1);
    EXPECT_EQ(Drafts(), draftsBefore);
    // Nor does it wait in the blog's trash.
    EXPECT_EQ(peer_.Query(QStringLiteral("SELECT CAST(COUNT(*) AS CHAR) FROM wp_posts WHERE ID > "
                                         "%1 AND post_title LIKE 'Lumivo Draft for Template%' "
                                         "AND post_status = 'trash'")
                              .arg(QString::fromLatin1(lastPost)))
                  .trimmed(),
              "0");
}

}  // namespace

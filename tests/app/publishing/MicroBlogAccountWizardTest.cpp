// The micro-blog account wizard over a scripted task manager, whose every
// request answers once, and the account module on a real store.
#include "KibDataImages.h"
#include "KibFrameMicroblogAccount.h"
#include "KibLibraryLoader.h"
#include "KibWizardMicroBlogAccount.h"
#include "MicroBlogAccountTestSupport.h"
#include "TestHttpServer.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace {

// Builds the answer that a test hands to the wizard. An error object is attached for a failed
// result alone, so a cancelled answer carries no text to show.
TKibMicroBlogWizardEventRec Event(uint8_t code, uint8_t result = kKibTaskSucceeded) {
    TKibMicroBlogWizardEventRec e;
    e.Code = code;
    e.Status.Result = result;
    if (result == kKibTaskFailed)
        e.Status.Error = MakeInterfaced<TShownError>(QStringLiteral("The service said no."));
    return e;
}

// A successful check by the service. The id and display name are derived from the screen name, so
// "jo" gives the user id "id-jo", which the tests later expect in the stored account and its home
// page.
TKibMicroBlogWizardEventRec Verified(const QString& screenName) {
    TKibMicroBlogWizardEventRec e = Event(KibMicroBlogEvent::AccountVerified);
    e.Verified = true;
    e.User.UserId = QStringLiteral("id-") + screenName;
    e.User.ScreenName = screenName;
    e.User.DisplayName = QStringLiteral("Display ") + screenName;
    e.User.FollowersCount = 12;
    e.User.Picture50 = QByteArray("png50");
    return e;
}

// Serves both sign-in answers: the request token after the prepare step and the access token after
// the login. The address ends in "oauth_token=rt" whatever token is passed, and one test's
// web-login handler relies on that ending.
TKibMicroBlogWizardEventRec Token(uint8_t code, const char* token, const char* secret) {
    TKibMicroBlogWizardEventRec e = Event(code);
    e.Token = QString::fromLatin1(token);
    e.TokenSecret = QString::fromLatin1(secret);
    e.AuthorizeURL = QStringLiteral("http://127.0.0.1:9/authorize?oauth_token=rt");
    return e;
}

// The answer to a list request: kind 2 for friends, 3 for followers. A picture count above 0 makes
// the wizard wait for that many picture events before its next step, and a name in official
// reports the makers' account among the friends.
TKibMicroBlogWizardEventRec FriendList(uint8_t kind, int pictures, const char* official = "") {
    TKibMicroBlogWizardEventRec e = Event(KibMicroBlogEvent::FriendListComplete);
    e.ListKind = kind;
    e.PictureCount = pictures;
    e.OfficialFriend.ScreenName = QString::fromLatin1(official);
    return e;
}

// The answer to one message back-up step. The groups 4, 3 and 2 answer the "messages" requests in
// that order, and 6 answers the "statuses" request for the makers' account.
TKibMicroBlogWizardEventRec Backup(uint8_t group, uint8_t result = kKibTaskSucceeded) {
    TKibMicroBlogWizardEventRec e = Event(KibMicroBlogEvent::MessageBackupComplete, result);
    e.Backup.Category = group;
    return e;
}

// Drives the wizard without a user: a test triggers the actions, reads the last recorded request
// from tasks_ and answers it by hand. Tests that change accounts or providers first build a new
// wizard afterwards, so that it starts from the changed store.
class MicroBlogAccountWizard : public MicroBlogSideStore {
protected:
    void SetUp() override {
        // The base comes first, because the wizard is built on the account module that MakeWizard
        // dereferences.
        MicroBlogSideStore::SetUp();
        MakeWizard();
    }
    void TearDown() override {
        // The wizard goes before the base takes down the store and module it was built on. The
        // web-login handler is static, so without the second step a handler set by one test would
        // still be there in the next.
        wizard_.reset();
        TfrmKibWizardMicroBlogAccount::SetWebLogin({});
        MicroBlogSideStore::TearDown();
    }
    void MakeWizard() {
        // make_unique would finish the new wizard before the assignment destroyed the old one. The
        // reset keeps two wizards from living on the same task manager at once.
        wizard_.reset();
        wizard_ = std::make_unique<TfrmKibWizardMicroBlogAccount>(tasks_, *dmMicroBlogAccount());
        // The unique_ptr owns the window. If closing also freed it, the tests that read Finished()
        // or ModalResult() after the end would touch a deleted object, and the pointer would
        // delete it again.
        wizard_->SetFreeOnClose(false);
    }

    // The tests name pages by tab index: 0 start, 1 providers, 2 stored accounts, 3 account
    // details, 5 progress, 6 summary, 7 back-up, 8 follow, 9 authorize, 10 code, 11 updated, 12
    // message source.
    [[nodiscard]] int Page() const { return wizard_->cxpcWizardPage()->currentIndex(); }
    void Next() const { wizard_->acNext()->trigger(); }
    void Back() const { wizard_->acBack()->trigger(); }
    // Several short rounds, so that events posted while others are handled get their turn too. It
    // is used to show that the wizard stays where it is when nothing more arrives.
    void Settle() const {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Moves the module's current provider record, which is what Next on the provider page goes by.
    // It has to run after that page is reached and before Next leaves it.
    void FocusService(int32_t id) const {
        ASSERT_TRUE(dmMicroBlogAccount()->LocateServiceProvider(id));
    }

    // Start page to the account page of the service.
    void ToAccountPage(int32_t service) {
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may merely follow from this one.
        ASSERT_EQ(Page(), 0);
        Next();
        ASSERT_EQ(Page(), 1);
        FocusService(service);
        Next();
        ASSERT_EQ(Page(), 3);
    }

    // A new account of service 8 stored and on the back-up page; its id.
    int32_t AddedToBackupPage(const QString& user = QStringLiteral("jo")) {
        // Each call needs a user name not yet stored for service 8, since the account page refuses
        // duplicates. The account name is derived from it and is therefore new as well.
        ToAccountPage(8);
        wizard_->cxedAccountName()->setText(QStringLiteral("Account ") + user);
        wizard_->cxedUsername()->setText(user);
        wizard_->cxedPassword()->setText(QStringLiteral("pa55 word"));
        Next();
        // EXPECT instead of ASSERT, because the ASSERT macros return without a value and this
        // helper has to return the id.
        EXPECT_EQ(Page(), 12);
        Next();
        EXPECT_EQ(Page(), 5);
        // The account is stored while this answer is handled, so its id can be read only
        // afterwards.
        tasks_.Answer(Verified(user));
        const int32_t id = wizard_->Account().AccountId;
        EXPECT_GT(id, 0);
        // The recorded request ends in a space because its last part is empty for a new account.
        EXPECT_EQ(tasks_.Last(), QStringLiteral("latest 8 %1 ").arg(id));
        tasks_.Answer(Event(KibMicroBlogEvent::LatestIdComplete));
        EXPECT_EQ(Page(), 7);
        return id;
    }

    // Owned here and replaced by MakeWizard, so a plain pointer to one of its widgets must not be
    // kept across that call.
    std::unique_ptr<TfrmKibWizardMicroBlogAccount> wizard_;
};

// The store starts without accounts, so configuring and removing have nothing to work on and the
// start page preselects adding.
TEST_F(MicroBlogAccountWizard, WithoutAccountsOnlyAddingIsOffered) {
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(wizard_->cxrbNewAccount()->isChecked());
    EXPECT_FALSE(wizard_->cxrbConfigureAccount()->isEnabled());
    EXPECT_FALSE(wizard_->cxrbRemoveAccount()->isEnabled());
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Microblog Account Setup");
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
}

// Until a provider is known the provider page says so and offers no Next.
TEST_F(MicroBlogAccountWizard, WithoutProvidersThePageSaysSoAndGoesNoFurther) {
    // The module has to reload before the wizard is built, or the wizard would start from the
    // providers loaded earlier.
    dmMicroBlogAccount()->SetServiceProviders({});
    ASSERT_TRUE(dmMicroBlogAccount()->Reload());
    MakeWizard();
    Next();
    ASSERT_EQ(Page(), 1);
    EXPECT_EQ(wizard_->lblPageDescription()->text(),
              "No microblog service provider is available yet");
    EXPECT_FALSE(wizard_->acNext()->isEnabled());
    EXPECT_TRUE(wizard_->acBack()->isEnabled());
}

// The message and the "sign up" call are the whole effect: the wizard stays on the start page and
// sends no request to a microblog service.
TEST_F(MicroBlogAccountWizard, WithoutAWebDiaryAccountAddingAsksAndStops) {
    tasks_.WebDiary = false;
    Next();
    EXPECT_EQ(Page(), 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith("To share your feeling and thoughts"));
    EXPECT_EQ(tasks_.Calls, QStringList({"sign up"}));
}

// User name and password: 0, 1, 3, 12, verify, store, latest ids, back-up
// page, the chain, follow, summary and the share message.
TEST_F(MicroBlogAccountWizard, PasswordSignInRunsTheWholeRoad) {
    wizard_->show();
    Shot(*wizard_, "microblog-wizard-0-start");
    Next();
    Shot(*wizard_, "microblog-wizard-1-providers");
    // Back to the start page, because ToAccountPage begins there and checks it.
    wizard_->ShowPage(0);
    ToAccountPage(8);
    // isVisibleTo asks whether the field would show if the wizard did, so the same check also
    // works in tests that never show the window.
    EXPECT_TRUE(wizard_->cxedUsername()->isVisibleTo(wizard_.get()));
    EXPECT_EQ(wizard_->cxedPassword()->echoMode(), QLineEdit::Password);
    // The spaces at both ends are there to be cut: the stored name below is "Jo on Loopfeed".
    wizard_->cxedAccountName()->setText(" Jo on Loopfeed ");
    wizard_->cxedUsername()->setText("jo");
    wizard_->cxedPassword()->setText("pa55 word");
    Shot(*wizard_, "microblog-wizard-3-account");
    Next();
    ASSERT_EQ(Page(), 12);
    EXPECT_FALSE(wizard_->cxbedAppKey()->isEnabled());
    Shot(*wizard_, "microblog-wizard-12-source");
    Next();
    ASSERT_EQ(Page(), 5);
    Shot(*wizard_, "microblog-wizard-5-progress");
    // The brackets of a verify request hold, in order, user name, private key, app key, token
    // secret, token and password. With a password sign-in and the default message source, the
    // middle four stay empty.
    EXPECT_EQ(tasks_.Last(), "verify 8 [jo] [] [] [] [] [pa55 word]");
    EXPECT_FALSE(wizard_->acNext()->isEnabled());
    EXPECT_TRUE(wizard_->acCancel()->isEnabled());
    // Nothing may reach the store before the service has confirmed the account.
    EXPECT_EQ(StoredCount(), 0);

    // One answer sets off two things: the account is stored and the request for the latest ids
    // goes out.
    tasks_.Answer(Verified("jo"));
    ASSERT_EQ(StoredCount(), 1);
    const int32_t id = wizard_->Account().AccountId;
    const TVeyMicroBlogAccountRec stored = ReadStored(id);
    EXPECT_EQ(stored.AccountName, "Jo on Loopfeed");
    EXPECT_EQ(stored.Username, "jo");
    EXPECT_EQ(stored.Password, "pa55 word");
    EXPECT_EQ(stored.AccountUserId, "id-jo");
    EXPECT_EQ(stored.ServiceProvider, 8);
    // The address is built from the service's user id, "id-jo", and not from the typed user name.
    EXPECT_EQ(stored.Homepage, "http://127.0.0.1/u/id-jo");
    // Read straight from the table. The 12 is the follower count that Verified() reports.
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDMBA_FOLLOWER_COUNT from "
                                    "JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_ID = %1")
                         .arg(id))
                  .toInt(),
              12);
    // The account list has the new row already, without a reload by the test.
    EXPECT_TRUE(dmMicroBlogList()->cdsMicroBlogList().Locate("Id", id));
    EXPECT_EQ(tasks_.Last(), QStringLiteral("latest 8 %1 ").arg(id));
    tasks_.Answer(Event(KibMicroBlogEvent::LatestIdComplete));
    ASSERT_EQ(Page(), 7);
    // On this page the cancel action turns into "&Skip", which is why other tests leave it with
    // PressCancel().
    EXPECT_EQ(wizard_->acCancel()->text(), "&Skip");
    EXPECT_FALSE(wizard_->acBack()->isEnabled());

    // Both boxes are ticked, so the chain runs through all its list steps: friends, followers,
    // then the message groups 4, 3 and 2. An unticked list is left out of it.
    wizard_->cxchkDownloadFriend()->setChecked(true);
    wizard_->cxchkDownloadFollower()->setChecked(true);
    Shot(*wizard_, "microblog-wizard-7-backup");
    Next();
    // The final 0 means no limit, since the box for a limited number is left unticked.
    EXPECT_EQ(tasks_.Last(), QStringLiteral("friends 8 %1 0").arg(id));
    tasks_.Answer(FriendList(2, 0));
    EXPECT_EQ(tasks_.Last(), QStringLiteral("followers 8 %1 0").arg(id));
    tasks_.Answer(FriendList(3, 0));
    EXPECT_EQ(tasks_.Last(), QStringLiteral("messages 8 %1 4").arg(id));
    EXPECT_EQ(wizard_->lblProgressDescription()->text(), "Retrieving your direct messages...");
    tasks_.Answer(Backup(4));
    EXPECT_EQ(tasks_.Last(), QStringLiteral("messages 8 %1 3").arg(id));
    tasks_.Answer(Backup(3, kKibTaskFailed));  // a failed step is skipped
    EXPECT_EQ(tasks_.Last(), QStringLiteral("messages 8 %1 2").arg(id));
    tasks_.Answer(Backup(2));
    ASSERT_EQ(Page(), 8);
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    EXPECT_TRUE(wizard_->lblFollowUs()->text().contains("Loopfeed"));
    Shot(*wizard_, "microblog-wizard-8-follow");

    Next();
    // Next on the follow page sends the request, and its success leads to a back-up of that
    // account's messages. The summary comes after that back-up has been answered.
    EXPECT_EQ(tasks_.Last(), QStringLiteral("follow 8 %1 Lumivo").arg(id));
    TKibMicroBlogWizardEventRec followed = Event(KibMicroBlogEvent::FollowComplete);
    followed.User.ScreenName = "Lumivo";
    tasks_.Answer(followed);
    EXPECT_EQ(tasks_.Last(), QStringLiteral("statuses 8 %1 Lumivo").arg(id));
    tasks_.Answer(Backup(6));
    ASSERT_EQ(Page(), 6);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Setup Complete");
    EXPECT_EQ(wizard_->acNext()->text(), "&Finish");
    // The text is compared up to "&t=" only, because the time mark behind it changes from run to
    // run.
    EXPECT_TRUE(wizard_->cxmmNormalTweetMessage()->toPlainText().contains(
        "http://127.0.0.1/invite?u=jo&t="));
    Shot(*wizard_, "microblog-wizard-6-summary");
    Next();
    EXPECT_TRUE(wizard_->Finished());
    EXPECT_EQ(wizard_->ModalResult(), mrOk);
    EXPECT_EQ(tasks_.Calls.filter("publish").size(), 1);
    EXPECT_EQ(tasks_.Last(), QStringLiteral("publish kind 0 note 501 account %1 [] 0 1 0").arg(id));
    // The failed message step above left no message either: a back-up failure is passed over
    // silently, unlike a failed sign-in or follow.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('|').toStdString();
}

// A typed code; the duplicate check runs after verification with the
// service's user name.
TEST_F(MicroBlogAccountWizard, TypedCodeSignInRefusesAUserAlreadySetUp) {
    (void)StoredAccount(9, "Earlier", "JO");
    // The stored user name is "JO" and the service will report "jo", so the refusal at the end
    // also shows that case is ignored.
    MakeWizard();
    wizard_->show();
    ToAccountPage(9);
    // This kind of service takes no user name on the account page, so a duplicate can't be noticed
    // until the service has named the user.
    EXPECT_FALSE(wizard_->cxedUsername()->isVisibleTo(wizard_.get()));
    wizard_->cxedAccountName()->setText("Codefeed account");
    Next();
    ASSERT_EQ(Page(), 12);
    wizard_->cxrbUseOwnAppKey()->setChecked(true);
    // The spaces must be gone by the time the key is sent: the prepare request below carries
    // "key-1".
    wizard_->cxbedAppKey()->setText(" key-1 ");
    wizard_->cxtedPrivateKey()->setText("own secret");
    Next();
    ASSERT_EQ(Page(), 9);
    EXPECT_TRUE(wizard_->jvllblAuthorizeInfo()->text().contains("<b>Codefeed account</b>"));
    Shot(*wizard_, "microblog-wizard-9-authorize");
    Next();
    EXPECT_EQ(tasks_.Last(), "prepare 9 key-1 own secret");
    tasks_.Answer(Token(KibMicroBlogEvent::PrepareLoginComplete, "rt", "rts"));
    ASSERT_EQ(Page(), 10);
    EXPECT_TRUE(wizard_->cxtedAuthVerifier()->isVisibleTo(wizard_.get()));
    Shot(*wizard_, "microblog-wizard-10-code");
    // The code is still empty, so the wizard asks for it and stays on the page.
    Next();
    EXPECT_EQ(Page(), 10);
    EXPECT_EQ(Shown.value(0), "Please enter your Verification Code.");
    wizard_->cxtedAuthVerifier()->setText(" 777 ");
    Next();
    // The parts of a login request are token, private key, app key, verifier and token secret. The
    // typed " 777 " arrives without its spaces.
    EXPECT_EQ(tasks_.Last(), "login 9 rt own secret key-1 777 rts");
    tasks_.Answer(Token(KibMicroBlogEvent::LoginComplete, "at", "ats"));
    // The access token "at" and its secret "ats" have replaced the request token pair "rt" and
    // "rts", which served for the login alone.
    EXPECT_EQ(tasks_.Last(), "verify 9 [] [own secret] [key-1] [ats] [at] []");
    // "jo" matches the stored "JO" on the same service, so even a confirmed account is refused
    // here. The wizard goes back to the account page and the store keeps its single row.
    tasks_.Answer(Verified("jo"));
    EXPECT_EQ(Shown.value(1), "This microblog account has already been set up.");
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(StoredCount(), 1);
}

// The web-login window on a loopback authorization page that sends the
// verifier back; the wizard signs in with it, verifies and stores.
TEST_F(MicroBlogAccountWizard, WebLoginWindowGivesTheVerifier) {
    // No handler is set with SetWebLogin in this test, so the real web-login window runs, and the
    // test stops here if the library does not load.
    ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Fenwyr.dll")));
    // The main module is created only when none exists, and only then removed at the end, so one
    // that somebody else set up is left in place.
    const bool ownModule = !dmApplicationMain();
    if (ownModule)
        SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
    // Two servers play the two sides of the sign-in. The authorization page answers with a
    // redirect to the callback address, whose query carries the verifier "W3b".
    TTestHttpServer service;
    TTestHttpServer callback;
    service.On("GET", "/authorize",
               TTestReply::Redirect(callback.Url("/cb") + "?oauth_token=rt&oauth_verifier=W3b"));
    callback.On("GET", "/cb", TTestReply::Of(200, "<p>back</p>", "text/html"));
    ToAccountPage(11);
    wizard_->cxedAccountName()->setText("Webfeed account");
    Next();
    // The first Next leaves the account page, this one the message-source page with its default
    // choice.
    Next();
    ASSERT_EQ(Page(), 9);
    Next();
    TKibMicroBlogWizardEventRec token = Token(KibMicroBlogEvent::PrepareLoginComplete, "rt", "rts");
    // Token() fills in a fixed address that this test does not serve, so it is replaced before the
    // answer is given.
    token.AuthorizeURL = QString::fromStdString(service.Url("/authorize"));
    tasks_.Answer(token);  // returns when the window has closed
    // The two empty places between "rt" and "W3b" are the private key and the app key, as no own
    // source was chosen.
    EXPECT_EQ(tasks_.Last(), "login 11 rt   W3b rts");
    tasks_.Answer(Token(KibMicroBlogEvent::LoginComplete, "at", "ats"));
    tasks_.Answer(Verified("webber"));
    const int32_t id = wizard_->Account().AccountId;
    ASSERT_GT(id, 0);
    const TVeyMicroBlogAccountRec stored = ReadStored(id);
    // Nobody typed a user name, so the stored one is the screen name that came with the
    // verification. The password stays empty, and the access token is what is kept for signing in.
    EXPECT_EQ(stored.Username, "webber");
    EXPECT_TRUE(stored.Password.isEmpty());
    EXPECT_EQ(stored.Token, "at");
    if (ownModule)
        SetdmApplicationMain(nullptr);
}

// A refused login goes back to the code; a refused token to the
// authorization page; a cancel shows nothing.
TEST_F(MicroBlogAccountWizard, FailedSignInStepsReturnWhereTheyStarted) {
    ToAccountPage(9);
    wizard_->cxedAccountName()->setText("Codefeed account");
    // Three steps in a row: to the message source, to the authorization page, and then the prepare
    // request itself.
    Next();
    Next();
    Next();
    tasks_.Answer(Event(KibMicroBlogEvent::PrepareLoginComplete, kKibTaskFailed));
    EXPECT_EQ(Page(), 9);
    EXPECT_EQ(Shown.value(0), "The service said no.");
    Next();
    // Pressing cancel merely asks the task manager to stop the outstanding request. The wizard
    // returns to the authorization page once the cancelled answer has come in.
    wizard_->PressCancel();
    EXPECT_EQ(tasks_.Last(), QStringLiteral("cancel %1").arg(tasks_.Outstanding));
    tasks_.Answer(Event(KibMicroBlogEvent::PrepareLoginComplete, kKibTaskCancelled));
    EXPECT_EQ(Page(), 9);
    // Still just the message of the failed attempt; the cancelled one added none.
    EXPECT_EQ(Shown.size(), 1);
    Next();
    tasks_.Answer(Token(KibMicroBlogEvent::PrepareLoginComplete, "rt", "rts"));
    wizard_->cxtedAuthVerifier()->setText("1");
    Next();
    tasks_.Answer(Event(KibMicroBlogEvent::LoginComplete, kKibTaskFailed));
    // The request token stays in use, so the wizard returns to the code page rather than to the
    // authorization page. The refused code is cleared, and a new one must be typed.
    EXPECT_EQ(Page(), 10);
    EXPECT_TRUE(wizard_->cxtedAuthVerifier()->text().isEmpty());
    EXPECT_EQ(StoredCount(), 0);
}

// Configuring an account of the sign-in kinds without a typed code
// verifies and stores the new tokens, as the other kinds do.
TEST_F(MicroBlogAccountWizard, ConfiguringCodelessKindsStoresTheNewTokens) {
    // Stands in for the web-login window. It gives a verifier only for the address that Token()
    // builds, so a wizard that passed another address would send an empty one. The spaces around
    // "v-3" must not reach the login request.
    TfrmKibWizardMicroBlogAccount::SetWebLogin(
        [](QWidget*, int32_t, const QString& address, QString& verifier) {
            verifier = address.endsWith("oauth_token=rt") ? QStringLiteral(" v-3 ") : QString();
            return true;
        });
    // Service 10 has a code page without a code field, service 11 gets its verifier from the
    // handler above. In the second round the first account is still stored, which is why the row
    // is located by id.
    for (int32_t service : {10, 11}) {
        SCOPED_TRACE(service);
        const int32_t id = StoredAccount(service, QStringLiteral("Feed %1").arg(service), "jo");
        MakeWizard();
        // The task manager outlives the wizards, so calls from the previous round would still be
        // in the list.
        tasks_.Calls.clear();
        wizard_->cxrbConfigureAccount()->setChecked(true);
        Next();
        ASSERT_EQ(Page(), 2);
        // The account page is filled from the module's current record, so the row has to be
        // located before Next.
        ASSERT_TRUE(dmMicroBlogAccount()->cdsMicroBlogAccount().Locate("AccountId", id));
        Next();
        ASSERT_EQ(Page(), 3);
        EXPECT_EQ(wizard_->cxedAccountName()->text(), QStringLiteral("Feed %1").arg(service));
        Next();
        ASSERT_EQ(Page(), 12);
        Next();
        ASSERT_EQ(Page(), 9);
        Next();
        tasks_.Answer(Token(KibMicroBlogEvent::PrepareLoginComplete, "rt", "rts"));
        // With service 10 the user confirms on the code page, and the login goes out with an empty
        // verifier. With service 11 the login has already been sent when Answer() returns, so no
        // further Next is needed.
        if (service == 10) {
            ASSERT_EQ(Page(), 10);
            EXPECT_FALSE(wizard_->cxtedAuthVerifier()->isVisibleTo(wizard_.get()));
            Next();
            EXPECT_EQ(tasks_.Last(), "login 10 rt    rts");
        } else {
            EXPECT_EQ(tasks_.Last(), "login 11 rt   v-3 rts");
        }
        tasks_.Answer(Token(KibMicroBlogEvent::LoginComplete, "new-token", "new-secret"));
        // User name and password still come from the stored account, while both token parts are
        // the ones just received.
        EXPECT_EQ(tasks_.Last(),
                  QStringLiteral("verify %1 [jo] [] [] [new-secret] [new-token] [old pass]")
                      .arg(service));
        tasks_.Answer(Verified("jo"));
        // A configured account ends on the update page; the back-up and follow pages belong to a
        // new one.
        EXPECT_EQ(Page(), 11);
        EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Update Successful");
        const TVeyMicroBlogAccountRec stored = ReadStored(id);
        EXPECT_EQ(stored.Token, "new-token");
        EXPECT_EQ(stored.TokenSecret, "new-secret");
    }
}

TEST_F(MicroBlogAccountWizard, AccountPageRefusals) {
    (void)StoredAccount(8, "Jo on Loopfeed", "jo");
    MakeWizard();
    // One row for each check, with the fields a later check needs already filled in. The accepted
    // row has to stay last: it moves on to page 12, and a row after it would no longer start from
    // the account page.
    struct {
        const char* name;
        const char* user;
        const char* password;
        const char* shown;
        int page;
    } const cases[] = {
        {"  ", "x", "y", "Please enter a valid Microblog Account Name.", 3},
        {"JO ON LOOPFEED", "x", "y",
         "This Microblog Account Name has already existed. Please enter a different name.", 3},
        {"Second", " ", "y", "Please enter a valid Username.", 3},
        {"Second", "x", " ", "Please enter a valid Password.", 3},
        {"Second", "JO", "y", "This microblog account has already been set up.", 3},
        {"Second", "jo2", "y", "", 12},
    };
    ToAccountPage(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that value(0) is this row's message. For the accepted row the list stays
        // empty, value(0) gives a null string, and that compares equal to "".
        Shown.clear();
        wizard_->cxedAccountName()->setText(c.name);
        wizard_->cxedUsername()->setText(c.user);
        wizard_->cxedPassword()->setText(c.password);
        Next();
        EXPECT_EQ(Shown.value(0), c.shown);
        EXPECT_EQ(Page(), c.page);
    }
    EXPECT_EQ(StoredCount(), 1);
    // Even the duplicate user is found in the local store, so none of the refusals costs a
    // request.
    EXPECT_EQ(tasks_.Calls, QStringList());
}

// The own source needs its key; the grey hint is no key.
TEST_F(MicroBlogAccountWizard, OwnMessageSourceNeedsAKey) {
    ToAccountPage(8);
    wizard_->cxedAccountName()->setText("A");
    wizard_->cxedUsername()->setText("a");
    wizard_->cxedPassword()->setText("b");
    Next();
    ASSERT_EQ(Page(), 12);
    // Choosing the own source enables the key field, which is disabled under the default choice.
    wizard_->cxrbUseOwnAppKey()->setChecked(true);
    EXPECT_TRUE(wizard_->cxbedAppKey()->isEnabled());
    // The secret is filled in while the key is empty, so the message must come from the key check,
    // which runs before the secret check.
    wizard_->cxtedPrivateKey()->setText("secret");
    Next();
    EXPECT_EQ(Shown.value(0), "Please enter a valid App Key.");
    wizard_->cxbedAppKey()->setText("key");
    // A single space counts as empty.
    wizard_->cxtedPrivateKey()->setText(" ");
    Next();
    EXPECT_EQ(Shown.value(1), "Please enter a valid Private Key.");
    EXPECT_EQ(Page(), 12);
    EXPECT_TRUE(tasks_.Calls.isEmpty());
}

// The hint is real text in the key field, so the field alone can't tell it from a key.
// AppKeyState() does: 1 stands for the hint, 3 for typed text. Without that difference the hint
// would be sent as the key.
TEST_F(MicroBlogAccountWizard, AStoredSecretWithoutKeyShowsTheHintWhichIsRefused) {
    TVeyMicroBlogAccountRec a;
    a.AccountName = "Keyed";
    a.Username = "k";
    a.Password = "p";
    a.PrivateKey = "own secret";
    a.ServiceProvider = 8;
    QString error;
    ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(a, error));
    MakeWizard();
    wizard_->cxrbConfigureAccount()->setChecked(true);
    Next();
    // The two steps lead from the start page over the account list to the account page. The only
    // stored account is taken without being located.
    Next();
    ASSERT_EQ(Page(), 3);
    Next();
    ASSERT_EQ(Page(), 12);
    // A stored private key is enough to select the own source, even with no app key beside it.
    EXPECT_TRUE(wizard_->cxrbUseOwnAppKey()->isChecked());
    EXPECT_EQ(wizard_->AppKeyState(), 1);
    EXPECT_FALSE(wizard_->cxbedAppKey()->text().isEmpty());  // the hint
    EXPECT_TRUE(wizard_->cxbedAppKey()->font().italic());
    Next();
    EXPECT_EQ(Shown.value(0), "Please enter a valid App Key.");
    EXPECT_TRUE(tasks_.Calls.isEmpty());
    // Typing replaces the hint and is sent.
    QFocusEvent focusIn(QEvent::FocusIn);
    // The focus event is sent directly, because the window is never shown and so can't take the
    // keyboard focus by itself.
    QCoreApplication::sendEvent(wizard_->cxbedAppKey(), &focusIn);
    EXPECT_TRUE(wizard_->cxbedAppKey()->text().isEmpty());
    wizard_->cxbedAppKey()->insert("typed");
    EXPECT_EQ(wizard_->AppKeyState(), 3);
    Next();
    // The stored private key goes out together with the newly typed app key.
    EXPECT_EQ(tasks_.Last(), "verify 8 [k] [own secret] [typed] [] [] [p]");
}

// "&Verify" only confirms; Next afterwards verifies again and saves.
TEST_F(MicroBlogAccountWizard, VerifyOnlyConfirmsAndNextSaves) {
    const int32_t id = StoredAccount(8, "Jo on Loopfeed", "jo");
    MakeWizard();
    wizard_->cxrbConfigureAccount()->setChecked(true);
    Next();
    Next();
    ASSERT_EQ(Page(), 3);
    // The button is hidden as long as nothing has been changed. The user name can't be edited for
    // an existing account.
    EXPECT_FALSE(wizard_->btnVerifyAccount()->isVisibleTo(wizard_.get()));
    EXPECT_FALSE(wizard_->cxedUsername()->isEnabled());
    // This edit is what brings the button up.
    wizard_->cxedPassword()->setText("new pass");
    ASSERT_TRUE(wizard_->btnVerifyAccount()->isVisibleTo(wizard_.get()));
    wizard_->btnVerifyAccount()->click();
    // The check uses the edited password together with the stored tokens, so it tests what would
    // be saved.
    EXPECT_EQ(tasks_.Last(), "verify 8 [jo] [] [] [old-secret] [old-token] [new pass]");
    tasks_.Answer(Verified("jo"));
    EXPECT_EQ(Shown.value(0), "Account validation passed.");
    EXPECT_EQ(Page(), 3);
    // A passed check has changed nothing in the store; the new password still exists in the field
    // alone.
    EXPECT_EQ(ReadStored(id).Password, "old pass");
    Next();  // the own name is accepted
    ASSERT_EQ(Page(), 12);
    Next();
    // One call from the button and one from Next: the earlier success is not reused.
    EXPECT_EQ(tasks_.Calls.size(), 2);
    tasks_.Answer(Verified("jo"));
    EXPECT_EQ(Page(), 11);
    wizard_->show();
    Shot(*wizard_, "microblog-wizard-11-updated");
    EXPECT_EQ(ReadStored(id).Password, "new pass");
    // The stored row was updated in place, not joined by a second one.
    EXPECT_EQ(StoredCount(), 1);
}

TEST_F(MicroBlogAccountWizard, ARefusedVerificationStoresNothing) {
    ToAccountPage(8);
    wizard_->cxedAccountName()->setText("A");
    wizard_->cxedUsername()->setText("a");
    wizard_->cxedPassword()->setText("b");
    Next();
    Next();
    // The request itself succeeds here, but Verified is not set. The wizard must therefore look at
    // both, or it would store an account that the service has refused.
    TKibMicroBlogWizardEventRec refused = Event(KibMicroBlogEvent::AccountVerified);
    refused.Status.Error = MakeInterfaced<TShownError>(
        QStringLiteral("Acccount verification failed. Please verify your username and password."));
    tasks_.Answer(refused);
    EXPECT_EQ(Shown.value(0),
              "Acccount verification failed. Please verify your username and password.");
    // Back to the account page, where name and password can be corrected, and not to the
    // message-source page it was sent from.
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(StoredCount(), 0);
}

TEST_F(MicroBlogAccountWizard, RemovingAsksAndTouchesOnlyTheLocalStore) {
    const int32_t first = StoredAccount(8, "First", "a");
    const int32_t second = StoredAccount(8, "Second", "b");
    MakeWizard();
    wizard_->cxrbRemoveAccount()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 2);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Remove Microblog Account");
    // Next has no part in removing: the button beside the grid does it, on the module's current
    // row.
    EXPECT_FALSE(wizard_->acNext()->isEnabled());
    ASSERT_TRUE(dmMicroBlogAccount()->cdsMicroBlogAccount().Locate("AccountId", second));
    auto* remove = wizard_->findChild<QPushButton*>("cxgdbtvMicroBlogAccountDelete");
    ASSERT_TRUE(remove && remove->isVisibleTo(wizard_.get()));
    wizard_->show();
    Shot(*wizard_, "microblog-wizard-2-remove");
    // Sets the reply that the confirmation question gets. The first click is declined and must
    // leave both accounts in place.
    Answer = IDNO;
    remove->click();
    EXPECT_EQ(StoredCount(), 2);
    Answer = IDYES;
    remove->click();
    // The question is shown on each click, so index 1 is the one that was answered with yes.
    EXPECT_EQ(Shown.value(1), "Are you sure you want to remove \"Second\" ?");
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(ReadStored(first).AccountName, "First");
    // The row leaves the account list as well, and no request goes to the service.
    EXPECT_FALSE(dmMicroBlogList()->cdsMicroBlogList().Locate("Id", second));
    EXPECT_TRUE(tasks_.Calls.isEmpty());
}

// The limits from the boxes: -1 skips, 0 all, n at most n.
TEST_F(MicroBlogAccountWizard, BackupLimitsComeFromTheBoxes) {
    // The text of each row serves twice: as the request expected first and, with the space
    // replaced, as the user name.
    struct {
        bool download;
        bool only;
        int count;
        const char* first;
    } const cases[] = {{false, false, 100, "followers"},
                       {true, false, 100, "friends 0"},
                       {true, true, 25, "friends 25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The wizard is destroyed before its task manager is overwritten, so it never sees the
        // script change beneath it.
        wizard_.reset();
        tasks_ = TScriptedMicroBlogTasks();
        MakeWizard();
        // "friends 25" becomes the user "friends-25". Accounts from earlier rounds stay stored, so
        // every round needs a name of its own.
        const int32_t id = AddedToBackupPage(QString::fromLatin1(c.first).replace(' ', '-'));
        wizard_->cxchkDownloadFriend()->setChecked(c.download);
        EXPECT_EQ(wizard_->cxchkOnlyDownloadSpecificFriend()->isEnabled(), c.download);
        wizard_->cxchkOnlyDownloadSpecificFriend()->setChecked(c.only);
        // The number can be edited only with both boxes ticked, the outer one for the list and the
        // inner one for the limit.
        EXPECT_EQ(wizard_->cxsedFriendCount()->isEnabled(), c.download && c.only);
        wizard_->cxsedFriendCount()->setValue(c.count);
        // Ticked in every round, so that a skipped friends list shows up as a followers request
        // coming first.
        wizard_->cxchkDownloadFollower()->setChecked(true);
        Next();
        // The three rows give -1, 0 and 25. In the second the box holds 100, but the number is
        // ignored because the limit is not ticked.
        EXPECT_EQ(wizard_->FriendLimit(), c.download ? (c.only ? c.count : 0) : -1);
        const QString expected = QString::fromLatin1(c.first);
        EXPECT_EQ(tasks_.Last(),
                  expected == "followers"
                      ? QStringLiteral("followers 8 %1 0").arg(id)
                      : QStringLiteral("friends 8 %1 %2").arg(id).arg(expected.section(' ', 1)));
    }
    // The spin edits keep to 1..9999999.
    wizard_->cxsedFriendCount()->setValue(0);
    // A value outside the range is moved to the nearest end rather than refused: 0 becomes 1, and
    // 123456789 becomes 9999999.
    EXPECT_EQ(wizard_->cxsedFriendCount()->value(), 1);
    wizard_->cxsedFriendCount()->setValue(123456789);
    EXPECT_EQ(wizard_->cxsedFriendCount()->value(), 9999999);
}

// n pictures wait for n events; the makers' account among the friends
// makes its messages part of the chain and skips the follow page.
TEST_F(MicroBlogAccountWizard, PicturesAreCountedDown) {
    const int32_t id = AddedToBackupPage();
    wizard_->cxchkDownloadFriend()->setChecked(true);
    Next();
    // Three pictures to wait for, and the makers' account named among the friends.
    tasks_.Answer(FriendList(2, 3, "Lumivo"));
    EXPECT_EQ(wizard_->BackupStep(), 2);
    EXPECT_EQ(wizard_->lblProgressDescription()->text(),
              "Downloading your followings' pictures...");
    TKibMicroBlogWizardEventRec picture = Event(KibMicroBlogEvent::PictureDownloaded);
    // Pictures come in through Notify instead of Answer, since several of them follow a single
    // list request.
    tasks_.Notify(picture);
    tasks_.Notify(picture);
    // Gives the wizard the chance to move on too early. With two of three pictures in, one is
    // pending, the bar stands at 2 and no new request has gone out.
    Settle();
    EXPECT_EQ(wizard_->PicturesPending(), 1);
    EXPECT_EQ(wizard_->pbStatus()->value(), 2);
    EXPECT_EQ(tasks_.Last(), QStringLiteral("friends 8 %1 0").arg(id));
    tasks_.Notify(picture);
    // The third picture releases the chain. Followers were not ticked, so the messages come next.
    EXPECT_EQ(tasks_.Last(), QStringLiteral("messages 8 %1 4").arg(id));
    tasks_.Answer(Backup(4));
    tasks_.Answer(Backup(3));
    tasks_.Answer(Backup(2));
    // This step is there because the friends list named the makers' account; without that name the
    // chain would end at group 2 and lead to the follow page.
    EXPECT_EQ(tasks_.Last(), QStringLiteral("statuses 8 %1 Lumivo").arg(id));
    EXPECT_EQ(wizard_->lblProgressDescription()->text(),
              "Retreiving messages from your following \"Lumivo\"...");
    tasks_.Answer(Backup(6));
    EXPECT_EQ(Page(), 6);
}

TEST_F(MicroBlogAccountWizard, CancelDuringPicturesDropsOnlyThisAccountsDownloads) {
    const int32_t id = AddedToBackupPage();
    wizard_->cxchkDownloadFriend()->setChecked(true);
    Next();
    // The list request is answered by this, so what remains to be stopped is five picture
    // downloads and no request.
    tasks_.Answer(FriendList(2, 5));
    wizard_->PressCancel();
    // The downloads are dropped by account id, and the wizard moves on at once, as there is no
    // cancelled answer to wait for.
    EXPECT_EQ(tasks_.Last(), QStringLiteral("drop pictures %1").arg(id));
    EXPECT_TRUE(tasks_.Calls.filter("cancel").isEmpty());
    EXPECT_EQ(Page(), 8);
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    // Pictures already on their way change nothing.
    tasks_.Notify(Event(KibMicroBlogEvent::PictureDownloaded));
    EXPECT_EQ(Page(), 8);
    wizard_->PressCancel();  // "&Skip"
    EXPECT_EQ(Page(), 6);
}

TEST_F(MicroBlogAccountWizard, CancelledStepsTakeTheirOwnRoads) {
    const int32_t id = AddedToBackupPage();
    wizard_->cxchkDownloadFriend()->setChecked(true);
    Next();
    wizard_->PressCancel();
    EXPECT_EQ(tasks_.Last(), QStringLiteral("cancel %1").arg(tasks_.Outstanding));
    // The progress page stays until the cancelled answer arrives, with the cancel action disabled
    // so that it can't be pressed a second time.
    EXPECT_EQ(wizard_->lblProgressDescription()->text(), "Terminating current task...");
    EXPECT_FALSE(wizard_->acCancel()->isEnabled());
    // A cancelled list goes to the follow page with Back enabled.
    tasks_.Answer(Event(KibMicroBlogEvent::FriendListComplete, kKibTaskCancelled));
    EXPECT_EQ(Page(), 8);
    // Unlike after a finished chain or dropped pictures, Back is open here, so the back-up can be
    // started again.
    EXPECT_TRUE(wizard_->acBack()->isEnabled());
    Back();
    EXPECT_EQ(Page(), 7);
    // The chain starts over from the friends list, whose box is still ticked.
    Next();
    tasks_.Answer(FriendList(2, 0));
    EXPECT_EQ(tasks_.Last(), QStringLiteral("messages 8 %1 4").arg(id));
    // A cancelled message back-up goes back to the back-up page.
    wizard_->PressCancel();
    tasks_.Answer(Backup(4, kKibTaskCancelled));
    EXPECT_EQ(wizard_->lblProgressDescription()->text(), "Task aborted.");
    EXPECT_EQ(Page(), 7);
    wizard_->PressCancel();  // "&Skip"
    EXPECT_EQ(Page(), 8);
    // A failed follow shows the error and stays; a cancelled one ends.
    Next();
    tasks_.Answer(Event(KibMicroBlogEvent::FollowComplete, kKibTaskFailed));
    EXPECT_EQ(Page(), 8);
    EXPECT_EQ(Shown.value(0), "The service said no.");
    Next();
    wizard_->PressCancel();
    // The contrast to the failed follow above: a cancelled one counts as the user's choice and
    // leads straight to the summary.
    tasks_.Answer(Event(KibMicroBlogEvent::FollowComplete, kKibTaskCancelled));
    EXPECT_EQ(Page(), 6);
}

TEST_F(MicroBlogAccountWizard, TheMakersOwnAccountSkipsTheFollowPage) {
    // The name is written in capitals to show that the comparison ignores case. An account can't
    // usefully follow itself, so skipping the back-up leads directly to the summary.
    AddedToBackupPage(QStringLiteral("LUMIVO"));
    wizard_->PressCancel();  // "&Skip"
    EXPECT_EQ(Page(), 6);
}

// Following the makers' account makes it a focus friend of the new account
// on every kind of message, once; skipping the follow makes none.
TEST_F(MicroBlogAccountWizard, TheSummaryFocusesOnTheFollowedOfficialAccount) {
    const int32_t id = AddedToBackupPage();
    wizard_->PressCancel();  // "&Skip" the back-up
    ASSERT_EQ(Page(), 8);
    Next();
    TKibMicroBlogWizardEventRec followed = Event(KibMicroBlogEvent::FollowComplete);
    followed.User.UserId = "off-1";
    followed.User.ScreenName = "Lumivo";
    followed.User.DisplayName = "Lumivo News";
    tasks_.Answer(followed);
    // The follow alone writes nothing. The focus entry appears when the summary is reached, after
    // the message back-up has been answered.
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_MICRO_BLOG_FOCUS").toInt(), 0);
    tasks_.Answer(Backup(6));
    ASSERT_EQ(Page(), 6);
    // Counts a focus entry only if it belongs to this account, points to the followed user on
    // service 8 and has all three message kinds switched on.
    EXPECT_EQ(Scalar(QStringLiteral(
                         "select count(*) from JEB_VKD_MICRO_BLOG_FOCUS f join "
                         "JEB_VKD_MICRO_BLOG_FRIEND u on u.CVKDMBF_ID = f.CVKDMBFC_CVKDMBF_ID "
                         "where f.CVKDMBFC_CVKDMBA_ID = %1 and u.CVKDMBF_USER_ID = 'off-1' and "
                         "u.CVKDMBF_HOST_ID = 8 and f.CVKDMBFC_FOCUS_CMSG = 'Y' and "
                         "f.CVKDMBFC_FOCUS_DMSG = 'Y' and f.CVKDMBFC_FOCUS_FMSG = 'Y'")
                         .arg(id))
                  .toInt(),
              1);
    // The data set belongs to the list module and not to the wizard, so this reference stays good
    // when a second wizard is built below.
    TClientDataSet& focused = dmMicroBlogList()->cdsFocusedFriend();
    ASSERT_TRUE(focused.Locate("FriendName", "Lumivo News"));
    EXPECT_EQ(focused.FieldValue("AccountId").toInt(), id);
    EXPECT_EQ(focused.FieldValue("FriendType").toInt(), 2);
    EXPECT_EQ(focused.FieldValue("Permalink").toString(), "http://127.0.0.1/u/off-1");
    EXPECT_EQ(focused.RecordCount(), 3);  // and "All" and the account

    MakeWizard();
    // Another user name, as "jo" is already stored and would be refused.
    AddedToBackupPage(QStringLiteral("kim"));
    wizard_->PressCancel();
    wizard_->PressCancel();  // "&Skip" the follow
    ASSERT_EQ(Page(), 6);
    // Still the one entry from the first account, since the second one skipped the follow.
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_MICRO_BLOG_FOCUS").toInt(), 1);
    EXPECT_EQ(focused.RecordCount(), 4);  // the second account's row too
}

TEST_F(MicroBlogAccountWizard, TheCloseBoxOnTheSummaryPublishesOnce) {
    AddedToBackupPage();
    wizard_->PressCancel();
    wizard_->PressCancel();
    ASSERT_EQ(Page(), 6);
    // There is nothing left to cancel on the summary, so the close box counts as finishing.
    EXPECT_FALSE(wizard_->acCancel()->isEnabled());
    wizard_->close();
    // The first close has finished the wizard. Neither a second close nor a late Next may save or
    // publish the message again.
    wizard_->close();
    Next();
    EXPECT_TRUE(wizard_->Finished());
    EXPECT_EQ(tasks_.Calls.filter("publish").size(), 1);
    EXPECT_EQ(tasks_.Calls.filter("save note").size(), 1);
}

TEST_F(MicroBlogAccountWizard, AShareMessageThatCannotBeSavedIsNotPublished) {
    AddedToBackupPage();
    wizard_->PressCancel();
    wizard_->PressCancel();
    // Makes the note fail to save. Publishing refers to a saved note, so it must not be tried, yet
    // the wizard still ends with mrOk because the account has been set up.
    tasks_.NoteSaves = false;
    Next();
    EXPECT_EQ(Shown.value(0), "Error saving note.");
    EXPECT_TRUE(tasks_.Calls.filter("publish").isEmpty());
    EXPECT_EQ(wizard_->ModalResult(), mrOk);
}

// The share message invites through the web-diary link and a time mark;
// without a link it invites to nothing rather than to a bare "&t=".
TEST_F(MicroBlogAccountWizard, TheShareMessageCarriesTheInviteLinkOnlyWhenThereIsOne) {
    for (const QString& link : {QStringLiteral("http://127.0.0.1/invite?u=jo"), QString()}) {
        SCOPED_TRACE(link.toStdString());
        MakeWizard();
        // Set before the road to the summary, where the message text is put together.
        tasks_.InviteLink = link;
        // The account of the first round stays in the store, so the second round needs another
        // user.
        AddedToBackupPage(link.isEmpty() ? QStringLiteral("kim") : QStringLiteral("jo"));
        wizard_->PressCancel();
        wizard_->PressCancel();
        ASSERT_EQ(Page(), 6);
        const QString text = wizard_->cxmmNormalTweetMessage()->toPlainText();
        EXPECT_TRUE(text.startsWith("I am using Pennolo")) << text.toStdString();
        EXPECT_EQ(text.contains(link + "&t="), !link.isEmpty()) << text.toStdString();
        EXPECT_EQ(text.contains("&t="), !link.isEmpty()) << text.toStdString();
    }
}

TEST_F(MicroBlogAccountWizard, AnUntickedShareBoxPublishesNothing) {
    AddedToBackupPage();
    wizard_->PressCancel();
    wizard_->PressCancel();
    wizard_->cxchkShareWithFans()->setChecked(false);
    Next();
    // The note is saved before it is published, so the missing save shows that sharing was not
    // even begun.
    EXPECT_TRUE(tasks_.Calls.filter("save note").isEmpty());
}

// Credentials are stored enciphered only.
TEST_F(MicroBlogAccountWizard, TheStoredAccountHoldsNoClearSecret) {
    TVeyMicroBlogAccountRec a;
    a.AccountName = "Secretive";
    a.Username = "sam";
    a.Password = "pw-Clear-1";
    // Service tokens run to hundreds of characters.
    a.Token = "tk-Clear-2-" + QString(501, u'k');
    // Each token is 512 characters long: 11 for the marker and 501 of filling. A column too short
    // for the enciphered form would show up as a failed save or a changed value below.
    a.TokenSecret = "ts-Clear-3-" + QString(501, u's');
    a.AppKey = "key-4";
    a.PrivateKey = "as-Clear-5";
    a.ServiceProvider = 8;
    QString error;
    ASSERT_TRUE(dmMicroBlogAccount()->SaveAccount(a, error)) << error.toStdString();
    // SaveAccount writes the new id back into the record, and the queries below depend on it.
    ASSERT_GT(a.AccountId, 0);
    // Reads the raw table, because the module would hand the values back deciphered.
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(QStringLiteral("select * from JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_ID = %1")
                 .arg(a.AccountId));
    q.Open();
    ASSERT_FALSE(q.Eof());
    // All columns are joined into one text, so a secret is found in whichever column it might
    // stand.
    QString row;
    for (int i = 0; i < q.FieldCount(); ++i)
        row += q.Field(i).toString() + u'|';
    for (const char* secret : {"pw-Clear-1", "tk-Clear-2", "ts-Clear-3", "as-Clear-5"})
        EXPECT_FALSE(row.contains(QString::fromLatin1(secret))) << secret;
    // The user name is stored as it is. Finding it also proves that the joined text holds real
    // data, without which the checks above would pass on an empty row.
    EXPECT_TRUE(row.contains("sam"));
    const TVeyMicroBlogAccountRec read = ReadStored(a.AccountId);
    EXPECT_EQ(read.Password, a.Password);
    EXPECT_EQ(read.Token, a.Token);
    EXPECT_EQ(read.TokenSecret, a.TokenSecret);
    EXPECT_EQ(read.PrivateKey, a.PrivateKey);
    // Read again by the module: the same account.
    TdmMicroBlogAccount again;
    // A second module starts with nothing in memory, so what it returns must have come from the
    // database.
    ASSERT_TRUE(again.Reload());
    TVeyMicroBlogAccountRec got;
    ASSERT_TRUE(again.GetAccount(a.AccountId, false, got));
    EXPECT_EQ(got.Token, a.Token);
    int32_t found = 0;
    // Both lookups ignore case. The one by user name is bound to a service: "sam" exists on 8 but
    // not on 9.
    EXPECT_TRUE(again.FindAccountByName("SECRETIVE", found));
    EXPECT_EQ(found, a.AccountId);
    EXPECT_TRUE(again.FindAccountByUserName("SAM", 8));
    EXPECT_FALSE(again.FindAccountByUserName("sam", 9));
}

// How many pixels of the cell have the colour that fills the icon's bubble.
int BubblePixels(QTableView* grid, const QModelIndex& index, const QImage& icon) {
    // One pixel from inside the icon supplies the reference colour, so the test needs no colour
    // values of its own.
    const QColor body = icon.pixelColor(2, 6);
    // visualRect is given in viewport coordinates, so the grab has to be made from the viewport
    // and not from the grid.
    const QImage cell = grid->viewport()->grab(grid->visualRect(index)).toImage();
    int count = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QColor c = cell.pixelColor(x, y);
            // The differences of the three channels are added up and must stay below 12.
            // Differences of 3, 4 and 4 still count as the same colour; 4, 4 and 4 do not.
            count += std::abs(c.red() - body.red()) + std::abs(c.green() - body.green()) +
                                 std::abs(c.blue() - body.blue()) <
                             12
                         ? 1
                         : 0;
        }
    return count;
}

// The service grids of both pages and the account frame paint each row's
// service icon: the row's own, not another row's.
TEST_F(MicroBlogAccountWizard, ServiceColumnsPaintTheIconOfTheRowsService) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    // The images have to be in place before the wizard and the frame paint their grids.
    SetdmImages(std::make_unique<TdmImages>());
    (void)StoredAccount(8, QStringLiteral("Alpha"), QStringLiteral("a"));
    (void)StoredAccount(10, QStringLiteral("Beta"), QStringLiteral("b"));
    MakeWizard();
    wizard_->show();
    const auto icon = [](int32_t service) {
        return dmImages()->cximgl16x16.Image(dmImages()->MicroBlogProviderImage(service));
    };
    // Maps the text in a row's first column to its service. Providers and accounts share one map
    // because the same check runs over both wizard grids.
    const QMap<QString, int32_t> services{{"Loopfeed", 8}, {"Codefeed", 9},      {"Plainfeed", 10},
                                          {"Webfeed", 11}, {"Account Alpha", 8}, {"Alpha", 8},
                                          {"Beta", 10}};
    const auto check = [&](QTableView* grid, int column, const std::function<int32_t(int)>& id) {
        // At least two rows are required, since with a single row an icon painted the same for
        // every row could pass unnoticed. This ASSERT leaves the lambda, not the test.
        ASSERT_GT(grid->model()->rowCount(), 1) << grid->objectName().toStdString();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex cell = grid->model()->index(row, column);
            const int32_t service = id(row);
            // The icon that must not appear: 8 for a row of service 10, and 10 for every other
            // row.
            const int32_t other = service == 10 ? 8 : 10;
            // More than 20 matching pixels for the row's own icon and none for the other. This
            // holds only while the two icons differ clearly in their body colour.
            EXPECT_GT(BubblePixels(grid, cell, icon(service)), 20)
                << grid->objectName().toStdString() << " row " << row;
            EXPECT_EQ(BubblePixels(grid, cell, icon(other)), 0)
                << grid->objectName().toStdString() << " row " << row;
        }
    };
    const auto byName = [&](QTableView* grid) {
        // The grid pointer is copied because the returned function outlives this call, while the
        // map is a local of the test and can be held by reference.
        return [grid, &services](int row) {
            return services.value(grid->model()->index(row, 0).data().toString(), -1);
        };
    };
    Next();
    // Lets the layout and painting of the new page finish, so that the cell rectangles are final
    // before they are grabbed.
    QCoreApplication::processEvents();
    check(wizard_->cxgdbtvMicroBlogServiceProvider(), 0,
          byName(wizard_->cxgdbtvMicroBlogServiceProvider()));
    Shot(*wizard_, "microblog-wizard-1-provider-icons");
    wizard_->ShowPage(2);
    QCoreApplication::processEvents();
    check(wizard_->cxgdbtvMicroBlogAccount(), 0, byName(wizard_->cxgdbtvMicroBlogAccount()));
    Shot(*wizard_, "microblog-wizard-2-account-icons");

    TframMicroblogAccount frame(nullptr);
    frame.resize(400, 300);
    frame.show();
    QCoreApplication::processEvents();
    QTableView* grid = frame.cxgdbtvMicroBlogAccount();
    // In the frame the icon column itself carries the service id as its data, so no lookup by name
    // is needed.
    check(grid, TframMicroblogAccount::colIcon, [grid](int row) {
        return grid->model()->index(row, TframMicroblogAccount::colIcon).data().toInt();
    });
    Shot(frame, "microblog-frame-icons");
    // The wizard goes first, as its grids paint from the images that are removed next.
    wizard_.reset();
    SetdmImages(nullptr);
}

}  // namespace

// The blog-account wizard's web-diary pages over a scripted service and the
// web-diary store of a real database.
#include "BlogSideStore.h"
#include "JebGlimmora.h"
#include "KibDataBlogListProfile.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLoadDBWebDiary.h"
#include "KibWizardBlogAccount.h"
#include "KibWizardBlogAccountTasks.h"
#include "Registry.h"
#include "WidgetShot.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The same address is written to the settings, returned in the user info and put in front of each
// diary's link, so a recorded sign-in can be compared with one constant. The requests end in the
// scripted service below, so nothing has to listen there.
const QString kAddress = QStringLiteral("http://127.0.0.1:9/diary/");

// Records the service's requests; the test answers through the events.
class TScriptedWebDiary final : public IKibWebDiaryTasks {
public:
    // Every request is logged and answered at once with a fixed text, one per kind of request. The
    // result itself arrives later, when the test calls the matching On...Complete event, which
    // lets a test look at the wizard between question and answer.
    QString GetUserInfo(const QString& user, const QString& password) override {
        Calls << QStringLiteral("userinfo %1 %2").arg(user, password);
        return QStringLiteral("41");
    }
    QString SignUpWebDiary(const QString& user, const QString& password, const QString& email,
                           const QString& name) override {
        Calls << QStringLiteral("signup %1 %2 %3 %4").arg(user, password, email, name);
        return QStringLiteral("42");
    }
    QString SignInWebDiary(const QString& address, const QString& user,
                           const QString& password) override {
        Calls << QStringLiteral("signin %1 %2 %3").arg(address, user, password);
        return QStringLiteral("43");
    }
    // Not logged, so a capability query can't upset a test that reads the last call or expects no
    // calls.
    uint8_t GetHostCapabilities(int32_t) override { return 1; }
    QString CreateWebDiary(const QString& name, const QString& title, bool open) override {
        // The first arg() fills %1 and %2 in one pass, the second puts the flag in as a number:
        // name "abc12", title "Trips" and open false give "create abc12 Trips 0".
        Calls << QStringLiteral("create %1 %2 %3").arg(name, title).arg(open);
        return QStringLiteral("44");
    }
    // Oldest first. The list belongs to the fixture's service object and outlives a wizard, so a
    // test that starts a second wizard still finds the first one's calls unless it clears them.
    // last() needs a non-empty list.
    QStringList Calls;
};

// Nothing of the account wizard's own requests is asked here.
class TNoTasks final : public IKibAccountWizardTasks {
public:
    // The sink is dropped, so no account task event can reach the wizard from here.
    void SetEventSink(std::function<void(const TKibAccountTaskEventRec&)>) override {}
    void SetRuleManagerCredentials(const QString&, const QString&) override {}
    int32_t DiscoverBlogEngine(const QString&) override { return 0; }
    int32_t TestApiLink(const QString&, int32_t, bool) override { return 0; }
    void SaveCustomHost(const TVeySupportedBlogEngineRec&, const QString&, bool, int32_t) override {
    }
    int32_t GetBlogLists(int32_t, int32_t, const QString&, const QString&, const QString&,
                         const QString&, const QString&) override {
        return 0;
    }
    int32_t GetTemplate(int32_t, const QString&) override { return 0; }
    int32_t PrepareLogin(int32_t) override { return 0; }
    int32_t Login(int32_t, const QString&, const QString&, const QString&) override { return 0; }
    int32_t ImportPosts(const TVeyNMImportBlogInputRec&) override { return 0; }
    bool CancelBlogTask(int32_t key) override {
        Cancelled << key;
        return true;
    }
    bool CancelRuleTask(int32_t) override { return true; }
    void CheckSupportedHost(const QString&, TKibAccountHostCheckRec&) override {}
    bool HostNeedsWebAuthorization(int32_t) override { return false; }
    uint8_t GetHostCapabilities(int32_t) override { return 1; }
    bool GetHostRuleFlags(int32_t) override { return false; }
    // A host is related to itself alone.
    QList<int32_t> GetRelatedHostIds(int32_t hostId) override { return {hostId}; }
    void ParseApiUrl(const QString&, int32_t, TVeyRMURLInfoRec&) override {}
    void GetSupportedBlogEngines(TVeySupportedBlogEngineArray& engines) override {
        engines.clear();
    }
    void GetCustomProviders(TVeyCustomBSPArray& providers) override { providers.clear(); }
    QList<int32_t> Cancelled;
};

// Builds a successful sign-in answer with one diary per key, in the order given. Key "d1" becomes
// id "d1", name "Diary d1" and the link kAddress + "d1". No keys would still be a success, with an
// empty list.
TKibWebDiaryBlogListCompleteRec Diaries(std::initializer_list<const char*> keys) {
    TKibWebDiaryBlogListCompleteRec list;
    list.Success = true;
    for (const char* key : keys) {
        TKibWebDiaryServiceBlog blog;
        blog.BlogId = QString::fromLatin1(key);
        blog.Name = QStringLiteral("Diary ") + blog.BlogId;
        blog.Kind = 1;
        blog.Text1 = kAddress + blog.BlogId;
        list.Blogs.append(blog);
    }
    return list;
}

// Each test starts with a real database that has no account 1, a configured service address and a
// wizard that is not yet prepared. The wizard is handed both task objects from outside, so they
// are declared before it and are destroyed after it.
class WebDiaryWizard : public BlogSideStore {
protected:
    void SetUp() override {
        // The base comes first: the temporary directory and the store used below are its own.
        BlogSideStore::SetUp();
        // The service's address is a setting of a configuration of our own.
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        {
            // Written before the modules and the wizard exist, so none of them can start from a
            // configuration without the address. The block ends the registry object's life before
            // they are created.
            TRegistry registry;
            ASSERT_TRUE(registry.OpenKey("\\Software\\Tesmar\\Pennolo\\WebDiary", true));
            registry.WriteString("ServiceAddress", kAddress);
        }
        // Holds the account manager that Manager() reads. A new one per test keeps an account
        // signed up in one test out of the next.
        SetJebGlimmora(std::make_unique<TJebGlimmora>());
        SetdmBlogListProfile(std::make_unique<TdmBlogListProfile>());
        // Account 1 of the fixture is not the service's: the store starts without one.
        Execute("delete from JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = 1");
        // The delete went straight to the database, so the module has to read its data again or it
        // could go on offering account 1.
        dmMyArticle()->Reload();
        // A class-wide setting, so it holds for each wizard that NewWizard() makes. With no pause,
        // the page after an answer can be checked right away.
        TfrmKibWizardBlogAccount::SetPauseInterval(0);
        NewWizard();
    }
    void TearDown() override {
        // The wizard goes first, while the modules and the scripted service it works with still
        // exist. The modules then go in the reverse order of SetUp().
        wizard_.reset();
        // The interval is static and would otherwise stay at 0 for later tests in the same
        // process.
        TfrmKibWizardBlogAccount::SetPauseInterval(1000);
        SetdmBlogListProfile(nullptr);
        SetJebGlimmora(nullptr);
        qputenv("XDG_CONFIG_HOME", previousConfig_);
        // qgetenv() gives an empty array both for an unset and for an empty variable. Either way
        // the variable ends up unset.
        if (previousConfig_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        BlogSideStore::TearDown();
    }

    // Starts over with a fresh wizard on the same store and service. The old one is destroyed
    // before the new one is built; assigning alone would have both alive for a moment. An account
    // stored by the old wizard is found by the new one.
    void NewWizard() {
        wizard_.reset();
        wizard_ = std::make_unique<TfrmKibWizardBlogAccount>(tasks_);
        // The unique_ptr owns the wizard. If closing freed it too, it would be deleted twice.
        wizard_->SetFreeOnClose(false);
        // From here on the events a test fires on diary_ reach this wizard.
        wizard_->SetWebDiaryTasks(&diary_);
    }

    // The zero-based tab index; the page numbers in the tests are these indexes.
    [[nodiscard]] int Page() const { return wizard_->cxpcWizardPage()->currentIndex(); }
    // Triggers the action as a click on the button would; a disabled action ignores it.
    void Next() const { wizard_->acNext()->trigger(); }
    [[nodiscard]] TKibSNSAccountManager& Manager() const {
        return JebGlimmora()->SNSAccountManager();
    }
    // Counts rows in the table itself, not what the wizard shows. SetUp() deleted account 1, and
    // the account signed up in a test takes id 1 again.
    [[nodiscard]] static int32_t StoredBlogCount() {
        return Scalar("select count(*) from JEB_VKD_BLOG_LIST where CVKDBL_CVKDBA_ID = 1").toInt();
    }

    // Signs up "diarist" through pages 26 and 27 up to the blog list.
    void SignUp() {
        // A failed ASSERT leaves only this helper, not the test that called it. The callers
        // therefore check for page 28 right after it. Mode 6 opens page 26 as long as no account
        // is stored, and page 24 once there is one.
        ASSERT_EQ(wizard_->Prepare(6), 1);
        ASSERT_EQ(Page(), 26);
        SaveWidgetShot(*wizard_, "account-26");
        wizard_->cxrbNewWebDairyAccount()->setChecked(true);
        Next();
        ASSERT_EQ(Page(), 27);
        wizard_->cxtedSignupUsername()->setText("diarist");
        wizard_->cxtedSignupPassword()->setText("pw 1");
        wizard_->cxtedSignupConfirmPassword()->setText("pw 1");
        wizard_->cxtedSignupEmail()->setText("d@example.test");
        wizard_->cxtedSignupActualName()->setText("Dee Arist");
        SaveWidgetShot(*wizard_, "account-27");
        Next();
        ASSERT_EQ(diary_.Calls.last(), "signup diarist pw 1 d@example.test Dee Arist");
        // One press of Next starts a chain: sign-up, user info, sign-in. Each request goes out
        // only when the one before has been answered, and it goes out during that call, so the
        // next line can read it from the log.
        diary_.OnSignUpComplete({0, {}, {}, {}});
        ASSERT_EQ(diary_.Calls.last(), "userinfo diarist pw 1");
        TKibWebDiaryUserInfoCompleteRec info;
        // Success has to be stated: an answer with this field left at its default counts as a
        // refusal, as the password test shows.
        info.Result = 0;
        info.Identification1 = "Dee's diaries";
        info.Address = kAddress;
        diary_.OnGetUserInfoComplete(info);
        ASSERT_EQ(diary_.Calls.last(), "signin " + kAddress + " diarist pw 1");
        // The blog list is the answer to the sign-in. It ends the chain and leaves one diary
        // stored for the account.
        diary_.OnGetBlogListComplete(Diaries({"d1"}));
    }

    QByteArray previousConfig_;
    TNoTasks tasks_;
    TScriptedWebDiary diary_;
    std::unique_ptr<TfrmKibWizardBlogAccount> wizard_;
};

TEST_F(WebDiaryWizard, TheSignUpCheckTakesTheFieldsInOrder) {
    ASSERT_EQ(wizard_->Prepare(6), 1);
    EXPECT_EQ(wizard_->windowTitle(), "My Mirrowen Account");
    // No choice is made on page 26, so a new account is what it offers by default.
    Next();
    ASSERT_EQ(Page(), 27);
    EXPECT_EQ(wizard_->acNext()->text(), "Sign &Up");
    struct Row {
        const char *user, *password, *confirm, *email, *name, *shown;
    };
    // Each row passes the checks of the rows before it and fails at the next one. A single blank
    // counts as empty. "abcd" is one character short while "abcde" passes. " pw " is accepted as
    // confirming "pw", so outer blanks don't count there, and the message moves on to the email.
    const Row rows[] = {
        {" ", "", "", "", "", "Please enter your username."},
        {"abcd", "", "", "", "", "Username must have at least 5 characters."},
        {"abcde", " ", "", "", "", "Please enter your password."},
        // The backslash is refused before the confirmation is looked at.
        {"abcde", "a\\b", "", "", "", "\"\\\" is not allowed for password."},
        {"abcde", "pw", " ", "", "", "Please confirm your password."},
        {"abcde", "pw", "px", "", "", "Your password does not match."},
        {"abcde", "pw", " pw ", " ", "", "Please enter your email."},
        {"abcde", "pw", "pw", "e@x", " ", "Please enter your actual name."},
    };
    for (const Row& row : rows) {
        wizard_->cxtedSignupUsername()->setText(row.user);
        wizard_->cxtedSignupPassword()->setText(row.password);
        wizard_->cxtedSignupConfirmPassword()->setText(row.confirm);
        wizard_->cxtedSignupEmail()->setText(row.email);
        wizard_->cxtedSignupActualName()->setText(row.name);
        Shown.clear();
        Next();
        // value(0) gives an empty text when nothing was shown, so a missing message is reported as
        // a mismatch instead of stopping the run.
        EXPECT_EQ(Shown.value(0), QString::fromLatin1(row.shown)) << row.shown;
        EXPECT_EQ(Page(), 27);
    }
    // A failed check must stop before the service is asked, for all eight rows.
    EXPECT_TRUE(diary_.Calls.isEmpty());

    // A name the service refuses is shown on its field.
    wizard_->cxtedSignupActualName()->setText("Name");
    // The other fields still hold the last row's valid texts, so the name was all that was missing
    // and the request goes out.
    Next();
    // The page shown while an answer is awaited.
    ASSERT_EQ(Page(), 1);
    TKibWebDiarySignUpCompleteRec refused;
    // Any refusal needs a result other than 0; the text for the field comes with it. The wizard
    // returns to the form, shows the text and leaves it as the field's tooltip.
    refused.Result = 1;
    refused.UserNameMessage = "The username is taken.";
    Shown.clear();
    diary_.OnSignUpComplete(refused);
    EXPECT_EQ(Page(), 27);
    EXPECT_EQ(Shown, QStringList{"The username is taken."});
    EXPECT_EQ(wizard_->cxtedSignupUsername()->toolTip(), "The username is taken.");
}

TEST_F(WebDiaryWizard, SignUpNewWebDiaryAndTheSharedDiaries) {
    SignUp();
    ASSERT_EQ(Page(), 28) << Shown.join('|').toStdString();
    // No way back after a sign-up. The same page reached from page 24 does allow it.
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    EXPECT_TRUE(Manager().HasAccount());
    EXPECT_EQ(
        Scalar("select CVKDBA_CVKDBH_ID from JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = 1").toInt(),
        89);
    // The password must not be readable in the table. Reading it through GetAccountInfo() gives it
    // back in plain text, as the password test checks.
    EXPECT_FALSE(Scalar("select CVKDBA_PASSWORD from JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = 1")
                     .toString()
                     .contains("pw 1"));
    EXPECT_EQ(StoredBlogCount(), 1);

    SaveWidgetShot(*wizard_, "account-28");
    wizard_->cxrbAddBlog()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 29);
    SaveWidgetShot(*wizard_, "account-29");
    struct Row {
        const char *name, *title, *shown;
    };
    // Each row breaks one rule. "abCde" is long enough but has a capital, "12345" has no letter,
    // and "abc12" meets all the name rules, so the blank title is what gets reported.
    const Row rows[] = {
        {" ", "T", "Please enter your web diary name."},
        {"abcd", "T", "Web diary name must have at least 5 characters."},
        {"abCde", "T", "\"C\" is not allowed for web diary name."},
        {"ab cde", "T", "Empty space is not allowed for web diary name."},
        {"12345", "T", "Web diary name must have at least 1 alphabetic character."},
        {"abc12", " ", "Please enter your web diary title."},
    };
    for (const Row& row : rows) {
        wizard_->cxtedBlogName()->setText(row.name);
        wizard_->cxtedBlogTitle()->setText(row.title);
        Shown.clear();
        Next();
        EXPECT_EQ(Shown.value(0), QString::fromLatin1(row.shown)) << row.name;
        EXPECT_EQ(Page(), 29);
    }
    wizard_->cxtedBlogName()->setText("abc12");
    wizard_->cxtedBlogTitle()->setText("Trips");
    // Makes the open flag false, logged as 0. Left alone, the page asks for an open diary, as mode
    // 7 shows with its final 1.
    wizard_->cxrbPrivateBlog()->setChecked(true);
    Next();
    ASSERT_EQ(diary_.Calls.last(), "create abc12 Trips 0");
    TKibWebDiaryCreateBlogCompleteRec created;
    created.Result = 0;
    created.BlogKey = "d2";
    diary_.OnCreateBlogComplete(created);
    // A created diary is not stored from its own answer alone: the wizard signs in again for the
    // whole list, which now has "d2" as well.
    ASSERT_EQ(diary_.Calls.last(), "signin " + kAddress + " diarist pw 1");
    diary_.OnGetBlogListComplete(Diaries({"d1", "d2"}));
    ASSERT_EQ(Page(), 30) << Shown.join('|').toStdString();
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    EXPECT_FALSE(wizard_->acCancel()->isEnabled());
    // The second list names "d1" again. Two rows, not three, show that a known diary is matched
    // and not added twice.
    EXPECT_EQ(StoredBlogCount(), 2);

    // The checked diaries become the shared ones.
    const int32_t shared =
        Scalar(
            "select CVKDBL_ID from JEB_VKD_BLOG_LIST where CVKDBL_CVKDBA_ID = 1 and "
            "CVKDBL_LIST_ID = 'd2'")
            .toInt();
    // A query without a row would give 0, so this also proves that "d2" was stored.
    ASSERT_GT(shared, 0);
    ASSERT_NE(wizard_->BlogTree(), nullptr);
    // Clears whatever the page checked on its own, so the pick below is the only one left.
    wizard_->BlogTree()->UncheckAll();
    TVeySelectedBlogListInfoRec pick;
    // Diaries are picked by their row id in the store, not by the service's key "d2".
    pick.Id = shared;
    wizard_->BlogTree()->SelectBlogs({pick});
    SaveWidgetShot(*wizard_, "account-30");
    Next();
    EXPECT_EQ(wizard_->ModalResult(), 1);
    TJovIntArray ids;
    // Finishing the page writes the checked diaries to this profile. The whole array is compared,
    // so "d1" must be gone from it.
    dmBlogListProfile()->GetProfileBlogIds(kWebDiaryVisibilityId, ids);
    EXPECT_EQ(ids, TJovIntArray{shared});
}

TEST_F(WebDiaryWizard, APasswordChangeAndARetrieveOfTheSettings) {
    SignUp();
    ASSERT_EQ(Page(), 28);

    NewWizard();
    // Without this, a record left by the sign-up could pass for a new request.
    diary_.Calls.clear();
    ASSERT_EQ(wizard_->Prepare(6), 1);
    ASSERT_EQ(Page(), 24);
    SaveWidgetShot(*wizard_, "account-24");
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    wizard_->cxrbConfigUserAccount()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 25);
    EXPECT_EQ(wizard_->acNext()->text(), "&Save");
    EXPECT_TRUE(wizard_->cxtedSNSUsername()->isReadOnly());
    EXPECT_EQ(wizard_->cxtedSNSUsername()->text(), "diarist");
    // Only the password can be changed; the user name comes from the stored account.
    wizard_->cxtedSNSPassword()->setText("pw 2");
    SaveWidgetShot(*wizard_, "account-25");
    Next();
    ASSERT_EQ(diary_.Calls.last(), "userinfo diarist pw 2");
    // A refused sign-in returns to the password form.
    TKibWebDiaryUserInfoCompleteRec refused;
    // Only the message is set. The result keeps its default, which is not the 0 of a success.
    refused.Error.Message = "Wrong password.";
    diary_.OnGetUserInfoComplete(refused);
    EXPECT_EQ(Page(), 25);
    EXPECT_EQ(Shown.last(), "Wrong password.");
    // The form still holds "pw 2", so the same request is sent again and can now be answered with
    // success.
    Next();
    TKibWebDiaryUserInfoCompleteRec info;
    info.Result = 0;
    info.Identification1 = "Dee's diaries";
    info.Address = kAddress;
    diary_.OnGetUserInfoComplete(info);
    ASSERT_EQ(diary_.Calls.last(), "signin " + kAddress + " diarist pw 2");
    diary_.OnGetBlogListComplete(Diaries({"d1"}));
    EXPECT_EQ(Shown.last(), "Your password has been updated.");
    EXPECT_EQ(wizard_->ModalResult(), 1);
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = 1").toInt(), 1);
    TJovBlogAccountInfoRec stored;
    // Makes the check read what was stored, not what the module had in memory.
    dmMyArticle()->Reload();
    ASSERT_TRUE(dmMyArticle()->Master().GetAccountInfo(1, stored));
    EXPECT_EQ(stored.Password, "pw 2");

    // Retrieving the settings ends on the shared diaries, checked as stored.
    const int32_t d1 =
        Scalar("select CVKDBL_ID from JEB_VKD_BLOG_LIST where CVKDBL_CVKDBA_ID = 1").toInt();
    // Saved before the next wizard is made, so that page 30 has a stored choice to show.
    dmBlogListProfile()->SaveWebDiaryVisibility({d1});
    NewWizard();
    ASSERT_EQ(wizard_->Prepare(6), 1);
    wizard_->cxrbConfigWebDiary()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 28);
    EXPECT_TRUE(wizard_->acBack()->isEnabled());
    wizard_->cxrbRefreshBlog()->setChecked(true);
    Next();
    EXPECT_EQ(Page(), 1);
    diary_.OnGetBlogListComplete(Diaries({"d1"}));
    ASSERT_EQ(Page(), 30) << Shown.join('|').toStdString();
    ASSERT_NE(wizard_->BlogTree(), nullptr);
    TVeySelectedBlogListInfoArray checked;
    wizard_->BlogTree()->GetSelectedBlogs(checked);
    ASSERT_EQ(checked.size(), 1);
    // The retrieved list must keep the row of "d1". With a new row id, the stored choice would no
    // longer point at it.
    EXPECT_EQ(checked[0].Id, d1);
}

// A double click on a choice does the work of selecting it and pressing Next. It is tried on pages
// 26, 28 and 24, each with a wizard that stands on that page.
TEST_F(WebDiaryWizard, ModeSevenAndADoubleClickOnEachChoicePage) {
    // Page 26 without an account: the choice goes on to the sign-in form.
    ASSERT_EQ(wizard_->Prepare(6), 1);
    ASSERT_EQ(Page(), 26);
    EXPECT_EQ(wizard_->windowTitle(), "My Mirrowen Account");
    wizard_->show();
    // The click lands in the middle of the button, so the wizard is shown first to have its page
    // laid out.
    QTest::mouseDClick(wizard_->cxrbUseExistingWebDiaryAccount(), Qt::LeftButton);
    EXPECT_EQ(Page(), 25);
    EXPECT_EQ(wizard_->acNext()->text(), "Sign &In");
    wizard_->hide();

    NewWizard();
    SignUp();
    ASSERT_EQ(Page(), 28);
    wizard_->show();
    QTest::mouseDClick(wizard_->cxrbAddBlog(), Qt::LeftButton);
    EXPECT_EQ(Page(), 29);
    wizard_->hide();

    NewWizard();
    ASSERT_EQ(wizard_->Prepare(6), 1);
    ASSERT_EQ(Page(), 24);
    wizard_->show();
    QTest::mouseDClick(wizard_->cxrbConfigWebDiary(), Qt::LeftButton);
    EXPECT_EQ(Page(), 28);
    EXPECT_TRUE(wizard_->acBack()->isEnabled());
    wizard_->hide();

    // Mode 7 opens the new web diary's page at once, with no way back.
    NewWizard();
    ASSERT_EQ(wizard_->Prepare(7), 1);
    EXPECT_EQ(Page(), 29);
    EXPECT_EQ(wizard_->windowTitle(), "Personal Web Diary");
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    EXPECT_EQ(wizard_->acNext()->text(), "Sign &Up");
    // A name of small letters and a digit, long enough to pass the checks, so the request goes out
    // at once.
    wizard_->cxtedBlogName()->setText("mydiary7");
    wizard_->cxtedBlogTitle()->setText("Seven");
    Next();
    EXPECT_EQ(diary_.Calls.last(), "create mydiary7 Seven 1");
}

TEST_F(WebDiaryWizard, WithoutTheServiceAddressThePagesShowAndNoRequestGoesOut) {
    {
        // The wizard was built while the address was still set. The change counts all the same, so
        // the setting is read later, at Prepare() or at the request.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Software\\Tesmar\\Pennolo\\WebDiary", true));
        registry.WriteString("ServiceAddress", "");
    }
    // Both web-diary modes show their pages; a request says the service
    // cannot be reached and the page stays.
    ASSERT_EQ(wizard_->Prepare(6), 1);
    EXPECT_EQ(Page(), 26);
    Next();
    ASSERT_EQ(Page(), 27);
    wizard_->cxtedSignupUsername()->setText("abcde");
    wizard_->cxtedSignupPassword()->setText("pw");
    wizard_->cxtedSignupConfirmPassword()->setText("pw");
    wizard_->cxtedSignupEmail()->setText("e@x");
    wizard_->cxtedSignupActualName()->setText("Name");
    Shown.clear();
    // All fields are valid, so the message can only come from the missing service and not from the
    // field checks.
    Next();
    EXPECT_EQ(Shown, QStringList{"The web diary service cannot be reached."});
    EXPECT_EQ(Page(), 27);
    EXPECT_TRUE(diary_.Calls.isEmpty());

    NewWizard();
    ASSERT_EQ(wizard_->Prepare(7), 1);
    EXPECT_EQ(Page(), 29);
    EXPECT_EQ(wizard_->windowTitle(), "Personal Web Diary");

    NewWizard();
    // Mode 0 opens too, on a page of its own, with the system account not on offer.
    EXPECT_EQ(wizard_->Prepare(0), 1);
    EXPECT_EQ(Page(), 31);
    EXPECT_FALSE(wizard_->cxrbSystemAccount()->isEnabled());
}

TEST_F(WebDiaryWizard, ModeZeroAsksForTheWebDiaryAccountFirst) {
    // Set before Prepare(), which asks its question while it runs. Declining makes it return 0
    // instead of the 1 of a prepared wizard.
    Answer = IDNO;
    EXPECT_EQ(wizard_->Prepare(0), 0);
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.last().startsWith("To share your feeling and thoughts"));
}

}  // namespace

/*
 * Drives the actions and direct calls of TdmMainFunction with recording lambdas in place of real
 * wizards, and checks which wizard ran, in which mode and after which question. The fixture starts
 * each test with a module that has no wizards; SupplyEveryWizard fills the hooks, whose runs go
 * through Ran into runs_. Message boxes are answered from answer_ and logged in questions_. The
 * lambdas read the fixture's fields when called, so a test can change an answer or an account
 * between two triggers. The last two tests check web links through a shell opener and the options
 * commands through a real modal dialog.
 */
#include "DatabaseTestStore.h"
#include "JovOptionFrames.h"
#include "JovOptions.h"
#include "KibDataMainFunction.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"
#include "dmApplicationMain.h"

#include "../../support/TestWait.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <mutex>

namespace {

class MainFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        EnsureWidgetTestApp();
        SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
        module_ = std::make_unique<TdmMainFunction>();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            questions_ << request.Text;
            return TKibMessageAnswer{answer_};
        });
    }
    // The message hook captures this fixture, so it is cleared before the fixture goes away. The
    // module is destroyed while the application module it was created after still exists.
    void TearDown() override {
        SetKibMessageAnswerHook({});
        module_.reset();
        SetdmApplicationMain(nullptr);
        ResetProgramState();
    }

    // Gives the module every wizard; each records its run.
    void SupplyEveryWizard() {
        TdmMainFunctionHooks& h = module_->Hooks;
        h.RunBlogAccountWizard = [this](int mode) { return Ran("blog", mode); };
        h.RunMicroBlogAccountWizard = [this](int mode) { return Ran("microblog", mode); };
        // The bool reaches Ran as an int, so the two ways to start this wizard log as "storage:0"
        // and "storage:1".
        h.RunOnlineStorageWizard = [this](bool ftp) { return Ran("storage", ftp); };
        h.RunFtpAccountWizard = [this](int mode) { return Ran("ftp", mode); };
        h.RunProxySetupWizard = [this](int page) { return Ran("proxy", page); };
        h.RunImportPostWizard = [this] { return Ran("importpost", 0); };
        h.RunImportPhotoWizard = [this] { return Ran("importphoto", 0); };
        h.ShowAbout = [this] { Ran("about", 0); };
        h.ShowBlogGroupSetup = [this] { Ran("bloggroup", 0); };
        h.HasWebDiaryAccount = [this] { return hasWebDiary_; };
        // Fixed to false, so acImportPhoto takes the route for a missing account in every test
        // that uses these hooks.
        h.HasWebAlbumAccount = [] { return false; };
        h.HasMicroBlogAccounts = [this] { return microBlogAccounts_ > 0; };
        // Comes after all assignments, so the enabled states are worked out from the full set of
        // hooks.
        module_->UpdateActions();
    }

    // Logs "name:mode", for example "blog:6", and returns 1, which the module's Run calls turn
    // into true.
    int Ran(const char* what, int mode) {
        runs_ << QStringLiteral("%1:%2").arg(QLatin1String(what)).arg(mode);
        return 1;
    }

    std::unique_ptr<TdmMainFunction> module_;
    QStringList runs_;
    QStringList questions_;
    int answer_ = IDNO;
    bool hasWebDiary_ = false;
    int microBlogAccounts_ = 0;
};

TEST_F(MainFunctionTest, CommandsWithoutTheirWizardAreDisabled) {
    const QStringList disabled = {
        "acImportBlog",          "acProxySetup",        "acNewBlogAccount",
        "acImportPhoto",         "acImageUploadMethod", "acAbout",
        "acNewMicroBlogAccount", "acWriteMicroBlog",    "acOnlineStorageSetup",
        "acCheckForUpdate",      "acProxySetupButton",  "acBlogListProfileSetup",
        "acWebDiaryAccountSetup"};
    for (QAction* action : module_->Actions())
        EXPECT_EQ(action->isEnabled(), !disabled.contains(action->objectName()))
            << action->objectName().toStdString();
    // Triggering a disabled command does nothing, and a direct call says so.
    module_->acImportBlog->trigger();
    EXPECT_TRUE(questions_.isEmpty());
    EXPECT_FALSE(module_->RunWebDiarySignUp());
    EXPECT_FALSE(module_->RunFtpAccountWizardNew());

    SupplyEveryWizard();
    for (QAction* action : module_->Actions()) {
        // Two actions are left out: no hook filled above concerns the update check, and
        // acWriteMicroBlog needs an account while microBlogAccounts_ is still 0.
        if (action->objectName() != QStringLiteral("acCheckForUpdate") &&
            action->objectName() != QStringLiteral("acWriteMicroBlog")) {
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
}

TEST_F(MainFunctionTest, CaptionsAndHints) {
    EXPECT_EQ(module_->acGoMainForm->text(), QStringLiteral("Show Pennolo"));
    EXPECT_EQ(module_->acWebDiaryAccountSetup->text(), QStringLiteral("Account"));
    EXPECT_EQ(module_->acWebDiaryAccountSetup->toolTip(), QStringLiteral("My Web Diary Account"));
    EXPECT_EQ(module_->acImportPhoto->toolTip(), QStringLiteral("Back Up My Web Album Photos"));
    EXPECT_EQ(module_->acProxySetupButton->text(), QStringLiteral("Proxy Settings..."));
}

TEST_F(MainFunctionTest, WizardsRunInTheirModes) {
    SupplyEveryWizard();
    module_->acNewBlogAccount->trigger();
    module_->acWebDiaryAccountSetup->trigger();
    EXPECT_TRUE(module_->RunPersonalWebDiaryWizard());
    EXPECT_TRUE(module_->RunBlogAccountWizard(true));
    module_->acImageUploadMethod->trigger();
    EXPECT_TRUE(module_->RunFtpAccountWizard());
    module_->acOnlineStorageSetup->trigger();
    EXPECT_TRUE(module_->RunOnlineStorageFtpWizard());
    module_->acNewMicroBlogAccount->trigger();
    module_->acProxySetup->trigger();
    module_->acProxySetupButton->trigger();
    // The entries stand in call order. The four ways into the blog wizard give modes 1, 6, 7 and
    // 0, while both proxy actions open page 0.
    EXPECT_EQ(runs_, (QStringList{"blog:1", "blog:6", "blog:7", "blog:0", "ftp:1", "ftp:0",
                                  "storage:0", "storage:1", "microblog:0", "proxy:0", "proxy:0"}));
}

TEST_F(MainFunctionTest, WebDiarySignUpRefusesASecondBlogAccountWizard) {
    SupplyEveryWizard();
    // Both flags start at the opposite of the expected result, so the test also fails if the
    // nested calls never happen.
    bool nestedSignUp = true;
    bool nestedAdd = false;
    module_->Hooks.RunBlogAccountWizard = [&](int mode) {
        runs_ << QString::number(mode);
        // Only the sign-up run, mode 7, makes nested calls. The nested add arrives here as mode 0
        // and returns at once, which ends the recursion.
        if (mode == 7) {
            nestedSignUp = module_->RunWebDiarySignUp();
            nestedAdd = module_->RunBlogAccountWizard(true);
        }
        return 1;
    };
    EXPECT_TRUE(module_->RunPersonalWebDiaryWizard());
    EXPECT_FALSE(nestedSignUp);
    EXPECT_TRUE(nestedAdd);  // adding makes no such check
    EXPECT_EQ(runs_, (QStringList{"7", "0"}));

    // No wizard runs at this point, so the hook's answer alone must be enough to refuse the
    // sign-up.
    module_->Hooks.IsBlogAccountWizardOpen = [] { return true; };
    EXPECT_FALSE(module_->RunWebDiarySignUp());
}

TEST_F(MainFunctionTest, BackupWithoutAWebDiaryAccountAsksFirst) {
    SupplyEveryWizard();
    answer_ = IDNO;
    module_->acImportBlog->trigger();
    EXPECT_EQ(questions_,
              QStringList{QStringLiteral(
                  "You have not yet set up your blog account. Do you want to set up now?")});
    EXPECT_TRUE(runs_.isEmpty());

    answer_ = IDYES;
    module_->acImportBlog->trigger();
    module_->acImportPhoto->trigger();
    // Answering yes starts account setup only: the import wizards do not run in the same trigger.
    // The photo command sets up an FTP account instead of a blog account.
    EXPECT_EQ(runs_, (QStringList{"blog:0", "ftp:0"}));

    hasWebDiary_ = true;
    runs_.clear();
    questions_.clear();
    module_->acImportBlog->trigger();
    module_->acBlogListProfileSetup->trigger();
    EXPECT_EQ(runs_, (QStringList{"importpost:0", "bloggroup:0"}));
    EXPECT_TRUE(questions_.isEmpty());
}

TEST_F(MainFunctionTest, WriteMicroBlogFollowsTheAccountsByItself) {
    SupplyEveryWizard();
    EXPECT_FALSE(module_->acWriteMicroBlog->isEnabled());
    // UpdateActions is not called after this change; the module has to notice the account while
    // events are processed.
    microBlogAccounts_ = 1;
    (void)ProcessEventsUntil([&] { return module_->acWriteMicroBlog->isEnabled(); });
    EXPECT_TRUE(module_->acWriteMicroBlog->isEnabled());
}

TEST_F(MainFunctionTest, WebLinksOpenTheSiteAddresses) {
    SetKibWebSiteAddress(QStringLiteral("http://127.0.0.1:9"));
    // Guards the list, because the opener may add to it from another thread while the test polls
    // its size.
    std::mutex mutex;
    QStringList opened;
    TdmApplicationMain::SetShellOpener([&](const QString& target) {
        const std::lock_guard lock(mutex);
        opened << target;
    });
    module_->acContactUs->trigger();
    module_->acHelp->trigger();
    module_->acBrowseLumivoSpace->trigger();
    (void)WaitUntil([&] {
        const std::lock_guard lock(mutex);
        return opened.size() == 3;
    });
    // The opener refers to locals of this test, so it is removed before they go out of scope.
    TdmApplicationMain::SetShellOpener({});
    const std::lock_guard lock(mutex);
    // Sorting makes the check independent of the order in which the three targets arrive.
    opened.sort();
    EXPECT_EQ(opened, (QStringList{"http://127.0.0.1:9", "http://127.0.0.1:9/rd/go.html?contact",
                                   "http://127.0.0.1:9/rd/go.html?support"}));
}

TEST_F(MainFunctionTest, OptionsCommandsOpenTheDialogModally) {
    TDatabaseTestStore::LoadLibraries();
    QTemporaryDir dir;
    const QString path = TDatabaseTestStore::CopyTo(dir.path());
    TdmTavrickDB database;
    ASSERT_EQ(database.Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false), 0);
    SetdmOptions(std::make_unique<TdmOptions>(&database));
    dmOptions()->Initialize();

    for (QAction* action : {module_->acOptions, module_->acSpellCheckOption}) {
        int focused = -1;
        // Queued before the trigger because the trigger blocks in the dialog's modal loop. The
        // timer fires inside that loop, notes the page and cancels, which lets the trigger return.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TfrmJovOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            focused = dialog->FocusedPageId();
            dialog->acCancel()->trigger();
        });
        action->trigger();
        // 14 is no page of the dialog: it opens on "General".
        EXPECT_EQ(focused, kOptionPageGeneral) << action->objectName().toStdString();
    }
    // The options module holds a pointer to the local database, so it is released before the
    // database is destroyed.
    SetdmOptions(nullptr);
}

}  // namespace

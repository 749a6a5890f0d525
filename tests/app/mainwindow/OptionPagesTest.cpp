#include "JebRegEdit.h"
#include "JovFileDataUtils.h"
#include "JovForms.h"
#include "KibDataTavrickDB.h"
#include "KibDlgRequestPassword.h"
#include "KibFrameOptionPages.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibLoadDatabaseFlow.h"
#include "KibLoadDatabaseStore.h"
#include "KibRememberedPassword.h"
#include "LannixTestStore.h"
#include "SchemaStatements.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kStorePassword = QString::fromLatin1(TLannixTestStore::kPassword);
const QString kNewPassword = QStringLiteral("Tw new pass 1");

// Fills the password dialog as a user would and presses OK (or Cancel).
struct TPasswordAnswer {
    QString Current;
    QString New;
    QString Confirm;
    bool Cancel = false;
};

class OptionPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        savedRoot_ = LannixRoot();
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, kStorePassword, false), 0);
        SetdmTavrickDB(std::move(database));
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        savedService_ = KibRememberedPassword::ServiceName();
        KibRememberedPassword::SetServiceName(
            QStringLiteral("Tarnwick test %1").arg(QCoreApplication::applicationPid()));
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{IDOK, false};
        });
    }

    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmTavrickDB(nullptr);
        LannixRoot() = savedRoot_;
        KibRememberedPassword::SetServiceName(savedService_);
        if (savedConfig_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    // Leaves the store open to anyone, as a new unprotected store is.
    static void MakeUnprotected() {
        ASSERT_TRUE(dmTavrickDB()->ChangePassword(TdmTavrickDB::DefaultPassword()));
        dmTavrickDB()->WriteInfo(!dmTavrickDB()->HasInfo(QStringLiteral("PROTECTED")),
                                 QStringLiteral("PROTECTED"), 0, true);
    }
    static void MakeProtected() {
        dmTavrickDB()->WriteInfo(!dmTavrickDB()->HasInfo(QStringLiteral("PROTECTED")),
                                 QStringLiteral("PROTECTED"), 1, true);
    }

    std::unique_ptr<TframDBOption> Page(std::vector<TPasswordAnswer> answers = {}) {
        auto page = std::make_unique<TframDBOption>(TJovOptionPageContext{}, nullptr, LoginFile());
        page->RunPasswordDialog = [this, answers](TfrmKibDlgRequestPassword& dialog) {
            const TPasswordAnswer answer =
                DialogsShown < answers.size() ? answers[DialogsShown] : TPasswordAnswer{};
            ++DialogsShown;
            CurrentAsked.push_back(dialog.cxtedCurrentPassword()->isEnabled());
            if (answer.Cancel)
                return static_cast<int>(mrCancel);
            dialog.cxtedCurrentPassword()->setText(answer.Current);
            dialog.cxtedPassword()->setText(answer.New);
            dialog.cxtedConfirmPassword()->setText(answer.Confirm);
            dialog.acOkExecute();
            return dialog.ModalResult();
        };
        page->LoadSettings();
        return page;
    }

    [[nodiscard]] QString LoginFile() const { return dir_.filePath(QStringLiteral("DBLogin.ini")); }

    // 0 when a fresh connection signs in to the store with password.
    [[nodiscard]] uint8_t SignIn(const QString& password) const {
        TdmTavrickDB other;
        return other.Login(path_, password, false);
    }

    [[nodiscard]] QByteArray LoginFileText() const {
        QFile file(LoginFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString path_;
    IPtr<ILannix> savedRoot_;
    QByteArray savedConfig_;
    QString savedService_;
    QStringList Shown;
    size_t DialogsShown = 0;
    std::vector<bool> CurrentAsked;
};

TEST_F(OptionPagesTest, ProtectingAnOpenStoreTakesANewPasswordAndRemembersItHidden) {
    MakeUnprotected();
    auto page = Page({{QString(), kNewPassword, kNewPassword, false}});
    EXPECT_TRUE(page->rbNoPassword->isChecked());
    EXPECT_FALSE(page->btnChangePassword->isEnabled());

    page->rbPasswordProtect->click();
    ASSERT_EQ(DialogsShown, 1u);
    EXPECT_FALSE(CurrentAsked.at(0)) << "an open store has no current password to ask for";
    EXPECT_TRUE(page->btnChangePassword->isEnabled());
    page->cxchkRememberPassword->setChecked(true);
    page->cxchkAutoSignIn->setChecked(true);
    ASSERT_TRUE(page->ValidateSettings());
    ASSERT_TRUE(page->SaveSettings());

    EXPECT_EQ(dmTavrickDB()->ReadInfoInt(QStringLiteral("PROTECTED")), 1);
    EXPECT_NE(SignIn(TdmTavrickDB::DefaultPassword()), 0);
    EXPECT_EQ(SignIn(kNewPassword), 0);

    TJovFileDataUtilsLogin login(LoginFile());
    QString recalled;
    ASSERT_TRUE(KibRememberedPassword::Recall(login, path_, recalled));
    EXPECT_EQ(recalled, kNewPassword);
    EXPECT_EQ(login.GetAutoSignIn(path_), 1);
    EXPECT_FALSE(LoginFileText().contains(kNewPassword.toUtf8()));
    EXPECT_TRUE(QFile::permissions(LoginFile()) & QFileDevice::ReadOwner);
    EXPECT_FALSE(QFile::permissions(LoginFile()) &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // Reopened, the page shows what was saved and now asks for the current password.
    auto again = Page({{QStringLiteral("wrong"), QStringLiteral("x"), QStringLiteral("x"), false}});
    EXPECT_TRUE(again->rbPasswordProtect->isChecked());
    EXPECT_TRUE(again->cxchkRememberPassword->isChecked());
    EXPECT_TRUE(again->cxchkAutoSignIn->isChecked());
    EXPECT_EQ(again->ChangePasswordDialog(), 0);
    EXPECT_TRUE(CurrentAsked.back());
    EXPECT_FALSE(again->PasswordChanged());
}

TEST_F(OptionPagesTest, ProtectionWithoutANewPasswordIsNotTaken) {
    MakeUnprotected();
    auto page = Page({{QString(), QString(), QString(), true}});
    page->rbPasswordProtect->click();
    EXPECT_EQ(DialogsShown, 1u);
    EXPECT_TRUE(page->rbNoPassword->isChecked()) << "Cancel keeps the store open to anyone";
    EXPECT_FALSE(page->PasswordChanged());

    // Chosen some other way, the page refuses to save it.
    page->rbPasswordProtect->setChecked(true);
    EXPECT_FALSE(page->ValidateSettings());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Please enter a new password.")});
    EXPECT_EQ(dmTavrickDB()->ReadInfoInt(QStringLiteral("PROTECTED")), 0);
}

TEST_F(OptionPagesTest, SwitchingProtectionOffSetsTheDefaultPasswordAndForgetsTheRemembered) {
    MakeProtected();
    {
        auto page = Page();
        page->cxchkRememberPassword->setChecked(true);
        page->cxchkAutoSignIn->setChecked(true);
        ASSERT_TRUE(page->SaveSettings());
    }
    TJovFileDataUtilsLogin login(LoginFile());
    ASSERT_TRUE(KibRememberedPassword::IsRemembered(login, path_));
    EXPECT_EQ(SignIn(kStorePassword), 0) << "no change without going through the dialog";

    auto page = Page();
    page->rbNoPassword->click();
    EXPECT_FALSE(page->cxchkRememberPassword->isEnabled());
    ASSERT_TRUE(page->ValidateSettings());
    ASSERT_TRUE(page->SaveSettings());
    EXPECT_EQ(dmTavrickDB()->ReadInfoInt(QStringLiteral("PROTECTED")), 0);
    EXPECT_EQ(SignIn(TdmTavrickDB::DefaultPassword()), 0);
    TJovFileDataUtilsLogin after(LoginFile());
    EXPECT_FALSE(KibRememberedPassword::IsRemembered(after, path_));
    EXPECT_EQ(after.GetAutoSignIn(path_), 1) << "the automatic sign-in choice stays";
}

TEST_F(OptionPagesTest, RememberAndAutoSignInAreTiedOneWay) {
    MakeProtected();
    auto page = Page();
    page->cxchkRememberPassword->setChecked(false);
    page->cxchkAutoSignIn->setChecked(true);
    EXPECT_FALSE(page->cxchkRememberPassword->isChecked());
    page->cxchkRememberPassword->setChecked(true);
    page->cxchkRememberPassword->setChecked(false);
    EXPECT_FALSE(page->cxchkAutoSignIn->isChecked());
}

TEST_F(OptionPagesTest, RememberedPasswordsAreKeptPerStore) {
    TJovFileDataUtilsLogin login(LoginFile());
    const QString other = dir_.filePath(QStringLiteral("Other.JOV"));
    ASSERT_TRUE(KibRememberedPassword::Remember(login, path_, QStringLiteral("first")));
    ASSERT_TRUE(KibRememberedPassword::Remember(login, other, QStringLiteral("second")));
    QString recalled;
    ASSERT_TRUE(KibRememberedPassword::Recall(login, other, recalled));
    EXPECT_EQ(recalled, QStringLiteral("second"));
    KibRememberedPassword::Forget(login, other);
    EXPECT_FALSE(KibRememberedPassword::Recall(login, other, recalled));
    ASSERT_TRUE(KibRememberedPassword::Recall(login, path_, recalled));
    EXPECT_EQ(recalled, QStringLiteral("first"));
    KibRememberedPassword::Forget(login, path_);
}

// Run by the keyring test under a session bus with an unlocked keyring.
TEST_F(OptionPagesTest, WithASecretServiceTheLoginFileOnlyNotesThePassword) {
    if (qEnvironmentVariableIsEmpty("TARNWICK_TEST_SECRET_SERVICE"))
        GTEST_SKIP() << "needs a secret service";
    TJovFileDataUtilsLogin login(LoginFile());
    ASSERT_TRUE(KibRememberedPassword::Remember(login, path_, kNewPassword));
    QString stored;
    login.ReadRememberedPassword(path_, stored);
    EXPECT_EQ(stored, KibRememberedPassword::SecretStoreMarker());
    QString recalled;
    ASSERT_TRUE(KibRememberedPassword::Recall(login, path_, recalled));
    EXPECT_EQ(recalled, kNewPassword);
    KibRememberedPassword::Forget(login, path_);
    EXPECT_FALSE(KibRememberedPassword::Recall(login, path_, recalled));
}

// The flow's UI without windows; nothing is asked.
class TSilentLoadUi : public TKibLoadDatabaseUi {
public:
    bool IsShown() const override { return false; }
    void ShowError(const QString& text) override { Errors.append(text); }
    void ShowWarning(const QString& text) override { Errors.append(text); }
    void ShowInfo(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    uint8_t AskUpgrade(const QString&) override { return kUpgradeCancelled; }
    void ShowProgress(int, int, const QString&) override {}
    void SetBusy(bool) override {}
    QStringList Errors;
};

// Run by the keyring test: the sign-in takes what the database page kept in
// the secret store, and keeps it there.
TEST_F(OptionPagesTest, SignInTakesTheRememberedPasswordFromTheSecretStore) {
    if (qEnvironmentVariableIsEmpty("TARNWICK_TEST_SECRET_SERVICE"))
        GTEST_SKIP() << "needs a secret service";
    RegisterOptionPages();
    struct TUnhook {
        ~TUnhook() { SetKibRememberedPasswordHooks({}); }
    } unhook;
    TJovFileDataUtilsLogin login(LoginFile());
    ASSERT_TRUE(KibRememberedPassword::Remember(login, path_, kStorePassword));
    QString stored;
    login.ReadRememberedPassword(path_, stored);
    ASSERT_EQ(stored, KibRememberedPassword::SecretStoreMarker());

    // A store of the current version: the sign-in goes through to the end.
    dmTavrickDB()->WriteVersion(dmTavrickDB()->Version(), kSchemaVersion);
    SetdmTavrickDB(nullptr);
    TSilentLoadUi ui;
    TKibLoadDatabaseFlow flow(*KibProgramDatabaseStore(), login, ui);
    TKibLoadDatabaseFlow::TOpenOptions options;
    options.PasswordEnciphered = true;
    options.RememberPassword = true;
    const TJovDBOpenResultRec opened = flow.OpenDatabase(path_, stored, options);
    EXPECT_TRUE(opened.Ok) << int(opened.ResultCode) << ui.Errors.join('\n').toStdString();
    login.ReadRememberedPassword(path_, stored);
    EXPECT_EQ(stored, KibRememberedPassword::SecretStoreMarker());
    EXPECT_FALSE(LoginFileText().contains(kStorePassword.toUtf8()));
    QString recalled;
    ASSERT_TRUE(KibRememberedPassword::Recall(login, path_, recalled));
    EXPECT_EQ(recalled, kStorePassword);
    KibRememberedPassword::Forget(login, path_);
}

TEST_F(OptionPagesTest, GeneralPageWritesAndRemovesTheAutostartEntry) {
    TframGeneralOptions page(TJovOptionPageContext{
        nullptr, dir_.filePath(QStringLiteral("AppOption.ini")), QString(), QString()});
    page.ProgramPath = QStringLiteral("/opt/tarn wick/tarnwick");
    page.LoadSettings();
    EXPECT_FALSE(page.cxchkAutoRun->isChecked());
    EXPECT_EQ(page.cxcbCloseAction->count(), 3);
    page.cxchkAutoRun->setChecked(true);
    page.cxcbStartupMode->setCurrentIndex(2);
    page.cxcbCloseAction->setCurrentIndex(1);
    ASSERT_TRUE(page.SaveSettings());

    const QString entry = TJebRegEdit::AutoStartFile();
    ASSERT_TRUE(entry.startsWith(dir_.path()));
    ASSERT_TRUE(QFile::exists(entry));
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess check;
        check.start(validator, {entry});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }

    TframGeneralOptions reopened(TJovOptionPageContext{
        nullptr, dir_.filePath(QStringLiteral("AppOption.ini")), QString(), QString()});
    reopened.LoadSettings();
    EXPECT_TRUE(reopened.cxchkAutoRun->isChecked());
    EXPECT_EQ(reopened.cxcbStartupMode->currentIndex(), 2);
    EXPECT_EQ(reopened.cxcbCloseAction->currentIndex(), 1);
    reopened.cxchkAutoRun->setChecked(false);
    ASSERT_TRUE(reopened.SaveSettings());
    EXPECT_FALSE(QFile::exists(entry));
}

}  // namespace

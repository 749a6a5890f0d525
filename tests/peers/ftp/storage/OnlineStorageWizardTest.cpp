#include "FtpPeer.h"
#include "FtpTaskManager.h"
#include "KibDataOnlineStorageWizard.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibWizardOnlineStorage.h"
#include "LannixTestStore.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Screenshots for a person to look at, only where TARNWICK_SHOTS_DIR says.
void Grab(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TARNWICK_SHOTS_DIR");
    if (!folder.isEmpty()) {
        // As the user sees it: after the layout caught up with new captions.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(folder, name)));
    }
}

class OnlineStorageWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        ASSERT_GT(peer_.Port(), 0) << "the FTP peer did not start";
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        InstallFtpTaskManager();
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(folder_.path(), QStringLiteral("Journal.JOV"));
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{IDYES, false};
        });
    }
    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmTavrickDB(nullptr);
        SetdmRoTaskManager(nullptr);
        ResetProgramState();
    }

    static bool WaitForPage(TfrmKibWizardOnlineStorage& wizard, const char* title) {
        return ProcessEventsUntil(
            [&] { return wizard.lblPageMainTitle()->text() == QString::fromLatin1(title); });
    }

    FtpPeer peer_{false};
    QTemporaryDir folder_;
    QString path_;
    QStringList Shown;
};

TEST_F(OnlineStorageWizardTest, SetsUpAnFTPAccountAgainstTheServer) {
    TfrmKibWizardOnlineStorage wizard;
    wizard.Start(false);
    wizard.show();
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Online Storage Setup");
    Grab(wizard, QStringLiteral("online-storage-start"));
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Setup");
    EXPECT_FALSE(wizard.rbConfigureAccount->isEnabled()) << "no stored account yet";
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");

    // A host of another scheme is refused; a plain one gets "ftp://".
    wizard.edtHostName->setText(QStringLiteral("http://127.0.0.1"));
    wizard.acNext()->trigger();
    EXPECT_EQ(Shown, QStringList{"Please enter a valid FTP Server Host Name."});
    wizard.edtHostName->setText(QStringLiteral(" 127.0.0.1 "));
    wizard.edtPort->setValue(peer_.Port());
    Grab(wizard, QStringLiteral("online-storage-server"));
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.edtHostName->text(), "ftp://127.0.0.1");
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");

    // A wrong password comes back to this page with the server's refusal.
    wizard.edtAccountName->setText(QStringLiteral("Home server"));
    wizard.edtUsername->setText(QStringLiteral("tarn"));
    wizard.edtPassword->setText(QStringLiteral("wrong"));
    Grab(wizard, QStringLiteral("online-storage-properties"));
    Shown.clear();
    wizard.acNext()->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
    EXPECT_EQ(Shown.front(), "Login failed. Please check your username and password.");
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");

    wizard.edtPassword->setText(QStringLiteral("secret"));
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitForPage(wizard, "FTP Storage Folders"));
    EXPECT_EQ(wizard.lstFolders->count(), 4);
    EXPECT_FALSE(wizard.btnGoUp->isEnabled());
    EXPECT_EQ(wizard.lblRemotePath->text(), "ftp://127.0.0.1/");
    // Down into "photos" with a double click, then back up.
    const QList<QListWidgetItem*> photos =
        wizard.lstFolders->findItems(QStringLiteral("photos"), Qt::MatchEndsWith);
    ASSERT_EQ(photos.size(), 1);
    emit wizard.lstFolders->itemDoubleClicked(photos.front());
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return wizard.lblRemotePath->text() == QStringLiteral("ftp://127.0.0.1/photos/") &&
               wizard.lblPageMainTitle()->text() == QStringLiteral("FTP Storage Folders");
    }));
    EXPECT_TRUE(wizard.btnGoUp->isEnabled());
    EXPECT_EQ(wizard.lstFolders->count(), 3);
    Grab(wizard, QStringLiteral("online-storage-folders"));
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Web URL");

    // The wrong address is refused by the probe; the right one passes.
    Shown.clear();
    wizard.edtWebURL->setText(QStringLiteral("127.0.0.1:%1/blog/").arg(peer_.HttpPort()));
    wizard.acNext()->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
    EXPECT_EQ(Shown.front(), "Verification failed. Please check your web URL.");
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Web URL");
    EXPECT_TRUE(wizard.edtWebURL->text().startsWith(QStringLiteral("http://")));
    wizard.edtWebURL->setText(QStringLiteral("http://127.0.0.1:%1/photos/").arg(peer_.HttpPort()));
    Grab(wizard, QStringLiteral("online-storage-url"));
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitForPage(wizard, "Setup Complete"));
    Grab(wizard, QStringLiteral("online-storage-complete"));
    EXPECT_TRUE(wizard.Data().IsNewAccountSaved());

    TdmOnlineStorageWizard stored(nullptr);
    stored.LoadAll();
    ASSERT_TRUE(stored.FocusFTPAccount(wizard.Data().GetFTPAccountId()));
    const TVeyUIFTPInfoRec account = stored.GetFocusedFTPAccount();
    EXPECT_EQ(account.Name, "Home server");
    EXPECT_EQ(account.RemotePath, "/photos/");
    EXPECT_EQ(account.Password, "secret");
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
}

TEST_F(OnlineStorageWizardTest, StoredAccountsAreConfiguredOrRemoved) {
    {
        TdmOnlineStorageWizard data(nullptr);
        data.Account.Name = QStringLiteral("Old server");
        data.Account.HostName = QStringLiteral("ftp://127.0.0.1");
        data.Account.Port = peer_.Port();
        data.Account.Username = QStringLiteral("tarn");
        data.Account.Password = QStringLiteral("secret");
        ASSERT_TRUE(data.SaveFTPAccount());
    }
    {
        // Opened for a new FTP account, it starts in the host box.
        TfrmKibWizardOnlineStorage ftp;
        ftp.Start(true);
        EXPECT_EQ(ftp.lblPageMainTitle()->text(), "FTP Server Settings");
        EXPECT_FALSE(ftp.acBack()->isEnabled());
        EXPECT_EQ(ftp.edtPort->value(), 21);
    }
    TfrmKibWizardOnlineStorage wizard;
    wizard.Start(false);
    wizard.show();
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Setup");
    EXPECT_TRUE(wizard.rbConfigureAccount->isEnabled());
    wizard.rbConfigureAccount->setChecked(true);
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Existing FTP Accounts");
    ASSERT_EQ(wizard.lstAccounts->count(), 1);
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");
    EXPECT_EQ(wizard.edtPort->value(), peer_.Port());
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.edtPassword->text(), "secret");
    EXPECT_EQ(wizard.edtAccountName->text(), "Old server");

    // Back to the start, then remove it.
    for (int i = 0; i < 3; ++i)
        wizard.acBack()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Setup");
    wizard.rbRemoveAccount->setChecked(true);
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Remove FTP Accounts");
    EXPECT_FALSE(wizard.acNext()->isEnabled());
    Grab(wizard, QStringLiteral("online-storage-remove"));
    wizard.btnRemove->click();
    EXPECT_EQ(wizard.lstAccounts->count(), 0);
    TdmOnlineStorageWizard after(nullptr);
    after.LoadAll();
    EXPECT_FALSE(after.HasFTPAccounts());
}

}  // namespace

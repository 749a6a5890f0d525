// The storage wizard's encryption: TLS where the server offers it, a
// certificate of the server's own to trust, plain FTP told once; and a
// folder picked with one click.

#include "FtpPeer.h"
#include "FtpTaskManager.h"
#include "IKibRoTaskError.h"
#include "IniFile.h"
#include "JebFTPWorkIntf.h"
#include "KibDataOnlineStorageWizard.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibWizardOnlineStorage.h"
#include "LannixTestStore.h"
#include "OnlineStorageFixture.h"
#include "StoreModule.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// Adds to the shared fixture a configuration directory of its own and the steps that lead a new
// storage to its folder list. Each test starts the kind of server it needs, so the peer is local
// to the test.
class OnlineStorageSecurityTest : public TOnlineStorageFixture {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // Set before SignIn, so that settings are read from and written to a temporary directory
        // and not the user's own. The TLS test later opens the certificate file there.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        SignIn();
    }

    // From the server page of a new storage to its folder list.
    void ToFolders(TfrmKibWizardOnlineStorage& wizard, const FtpPeer& peer) {
        wizard.edtHostName->setText(QStringLiteral("127.0.0.1"));
        wizard.edtPort->setValue(peer.Port());
        wizard.acNext()->trigger();
        ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");
        wizard.edtAccountName->setText(QStringLiteral("Home server"));
        wizard.edtUsername->setText(peer.UserName());
        wizard.edtPassword->setText(peer.Password());
        // This step starts the network work and does not wait for it. The caller waits for the
        // page it expects, as the outcome differs between the servers.
        wizard.acNext()->trigger();
    }

    // Reads the account through a separate module, so the values are those in the store and not
    // those left in the wizard. The check is an EXPECT because GoogleTest's ASSERT macros cannot
    // be used in a function that returns a value.
    static TVeyUIFTPInfoRec Stored(int32_t id) {
        TdmOnlineStorageWizard stored(nullptr);
        stored.LoadAll();
        EXPECT_TRUE(stored.FocusFTPAccount(id));
        return stored.GetFocusedFTPAccount();
    }

    QTemporaryDir config_;
};

// Compared word for word with the message box, so the quoted account name must be the one that
// ToFolders types in.
const QString kPlainWarning = QStringLiteral(
    "\"Home server\" uses FTP without encryption: its password and its files travel over the "
    "network unencrypted, where others may read them. Choose \"FTP with TLS (explicit)\" in its "
    "server settings when the server offers it.");

TEST_F(OnlineStorageSecurityTest, PlainServerIsToldOnceAndOneClickPicksTheFolder) {
    FtpPeer peer(TFtpServer::Vsftpd, false);
    ASSERT_GT(peer.Port(), 0);
    int32_t id = 0;
    {
        TfrmKibWizardOnlineStorage wizard;
        wizard.StartNewFTPAccount();
        wizard.show();
        EXPECT_EQ(wizard.cbSecurity->currentIndex(), TfrmKibWizardOnlineStorage::kSecurityAuto);
        ToFolders(wizard, peer);
        ASSERT_TRUE(WaitForPage(wizard, "FTP Storage Folders"));
        // The server offers no TLS: plain FTP, and the page says what that means.
        EXPECT_EQ(wizard.edtHostName->text(), "ftp://127.0.0.1");
        EXPECT_EQ(wizard.cbSecurity->currentIndex(), TfrmKibWizardOnlineStorage::kSecurityPlain);
        EXPECT_FALSE(wizard.lblPlainWarning->isHidden());
        // The warning on the page is all there is so far; the message box comes only when the
        // account is completed.
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();

        // The search is recursive because the folders may lie below other items of the tree, and
        // without that flag only the top level is matched.
        const QList<QTreeWidgetItem*> photos = wizard.lstFolders->findItems(
            QStringLiteral("photos"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(photos.size(), 1);
        // Making the item current stands for a single click. The folder is not opened, yet Next
        // takes it, as the path on the following page shows.
        wizard.lstFolders->setCurrentItem(photos.front());
        wizard.acNext()->trigger();
        ASSERT_TRUE(WaitForPage(wizard, "Web URL"));
        EXPECT_EQ(wizard.edtFTPPath->text(), "ftp://127.0.0.1/photos/");
        wizard.edtWebURL->setText(QStringLiteral("http://127.0.0.1:%1/photos/").arg(peer.HttpPort()));
        wizard.acNext()->trigger();
        ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Setup Complete");
        // Comparing the whole list also proves the count: the warning came once, and no other box
        // was shown.
        EXPECT_EQ(Shown, QStringList{kPlainWarning});
        id = wizard.Data().GetFTPAccountId();
    }
    TVeyUIFTPInfoRec account = Stored(id);
    EXPECT_EQ(account.HostName, "ftp://127.0.0.1");
    EXPECT_EQ(account.RemotePath, "/photos/");

    // Configured again as it was: nothing to tell any more.
    Shown.clear();
    TfrmKibWizardOnlineStorage wizard;
    wizard.StartEditFTPAccount(id);
    wizard.show();
    EXPECT_EQ(wizard.cbSecurity->currentIndex(), TfrmKibWizardOnlineStorage::kSecurityPlain);
    wizard.acNext()->trigger();
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitForPage(wizard, "FTP Storage Folders"));
    // No folder is picked this time, so Next goes on with the listed root, although /photos/ had
    // been stored. The web address below is therefore that of the root as well.
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Web URL");
    EXPECT_EQ(wizard.edtFTPPath->text(), "ftp://127.0.0.1/");
    wizard.edtWebURL->setText(QStringLiteral("http://127.0.0.1:%1/").arg(peer.HttpPort()));
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Setup Complete");
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

TEST_F(OnlineStorageSecurityTest, TlsServerIsTakenWithItsCertificate) {
    FtpPeer peer(TFtpServer::Pyftpdlib, true);
    ASSERT_GT(peer.Port(), 0);
    TfrmKibWizardOnlineStorage wizard;
    QStringList details;
    // Replaces the wizard's own way of showing error details, so the text can be checked here. It
    // is set before the first connection is made.
    wizard.Data().ShowErrorDetails = [&](IKibRoTaskError& error) { details.append(error.GetText()); };
    wizard.StartNewFTPAccount();
    wizard.show();

    // TLS is offered, but by a certificate nobody vouches for yet.
    ToFolders(wizard, peer);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !details.isEmpty(); }));
    EXPECT_TRUE(details.front().contains(QStringLiteral("certificate is not trusted")))
        << details.front().toStdString();
    ASSERT_TRUE(WaitForPage(wizard, "FTP Server Settings"));
    EXPECT_EQ(wizard.cbSecurity->currentIndex(), TfrmKibWizardOnlineStorage::kSecurityTLS);
    EXPECT_EQ(wizard.edtHostName->text(), "ftps://127.0.0.1");
    EXPECT_TRUE(wizard.lblPlainWarning->isHidden());

    // The file is checked as soon as Next is pressed, so the message is there without waiting and
    // the page does not change.
    wizard.edtCertificate->setText(QStringLiteral("/no/such.pem"));
    wizard.acNext()->trigger();
    EXPECT_EQ(Shown, QStringList{"The certificate file \"/no/such.pem\" cannot be read."});
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");
    wizard.edtCertificate->setText(peer.CertFile());
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");
    // The name, user and password typed before the failure are still in their fields, so this page
    // needs only Next.
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitForPage(wizard, "FTP Storage Folders"));
    EXPECT_EQ(wizard.edtCurrentFolder->text(), "ftps://127.0.0.1/");
    wizard.acNext()->trigger();
    wizard.edtWebURL->setText(QStringLiteral("http://127.0.0.1:%1/").arg(peer.HttpPort()));
    // The message about the unreadable file is still in the list. Once it is cleared, an empty
    // list at the end shows that a TLS account brings no warning about plain FTP.
    Shown.clear();
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Setup Complete");
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Stored(wizard.Data().GetFTPAccountId()).HostName, "ftps://127.0.0.1");
    // Kept for the server, where the uploads find it.
    const TIniFile ini(config_.filePath(QLatin1String(kJebFTPCertificatesFile)));
    EXPECT_EQ(ini.ReadString(QLatin1String(kJebFTPCertificatesSection),
                             QStringLiteral("127.0.0.1:%1").arg(peer.Port()), QString()),
              peer.CertFile());
}

}  // namespace

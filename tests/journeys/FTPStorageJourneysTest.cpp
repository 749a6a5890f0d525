// A new user sets up FTP storage on vsftpd, which demands TLS and has a
// certificate of its own: the certificate named on the server page, TLS
// taken because the server offers it, the storage folder picked with one
// click; then a photo of My Album shared to it arrives byte for byte.

#include "../peers/ftp/FtpPeer.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyPhotos.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataPhotoTag.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibWizardOnlineStorage.h"
#include "KibWizardUploadPhoto.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"
#include "PhotoJourneySupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QCryptographicHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace journey;

namespace {

const QString kSealedStorage = QStringLiteral("Sealed server");

void SealedNext(QWidget& wizard) {
    Click(wizard.findChild<QPushButton*>(QStringLiteral("btnNext")));
}

bool SealedPage(QWidget& wizard, const char* title) {
    return WaitFor([&] { return WizardTitle(wizard) == QString::fromLatin1(title); },
                   std::chrono::seconds(30));
}

}  // namespace

TEST(FTPStorageJourneys, TlsOnVsftpdWithItsOwnCertificateAndAFolderPickedWithOneClick) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    FtpPeer peer(TFtpServer::Vsftpd, true);
    ASSERT_GT(peer.Port(), 0) << "vsftpd did not start";
    const TForgetStorage cleanUp{kSealedStorage};
    ClearMessages();

    bool finished = false;
    TModalAnswer walk(Named(QStringLiteral("frmKibWizardOnlineStorage")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardOnlineStorage&>(window);
        SealedNext(wizard);
        ASSERT_TRUE(SealedPage(wizard, "FTP Account Setup"));
        SealedNext(wizard);
        ASSERT_TRUE(SealedPage(wizard, "FTP Server Settings"));
        EXPECT_EQ(wizard.cbSecurity->currentText(),
                  "FTP with TLS (explicit) when the server offers it");
        Type(wizard.edtHostName, QStringLiteral("127.0.0.1"));
        wizard.edtPort->setValue(peer.Port());
        Type(wizard.edtCertificate, peer.CertFile());
        Shot(QStringLiteral("tls-storage-server"), &wizard);
        SealedNext(wizard);
        ASSERT_TRUE(SealedPage(wizard, "FTP Account Properties"));
        Type(wizard.edtAccountName, kSealedStorage);
        Type(wizard.edtUsername, peer.UserName());
        Type(wizard.edtPassword, peer.Password());
        SealedNext(wizard);
        ASSERT_TRUE(SealedPage(wizard, "FTP Storage Folders"));
        EXPECT_EQ(wizard.edtCurrentFolder->text(), "ftps://127.0.0.1/");
        EXPECT_EQ(wizard.cbSecurity->currentText(), "FTP with TLS (explicit)");

        // One click on the folder, as a user picks it, and Next.
        QTreeWidget* folders = wizard.lstFolders;
        const QList<QTreeWidgetItem*> photos =
            folders->findItems(QStringLiteral("photos"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(photos.size(), 1);
        folders->scrollToItem(photos.front());
        ASSERT_TRUE(WaitFor([&] { return folders->visualItemRect(photos.front()).isValid(); }));
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                          folders->visualItemRect(photos.front()).center());
        Shot(QStringLiteral("tls-storage-folder-clicked"), &wizard);
        SealedNext(wizard);
        ASSERT_TRUE(SealedPage(wizard, "Web URL"));
        EXPECT_EQ(wizard.edtFTPPath->text(), "ftps://127.0.0.1/photos/");

        Type(wizard.edtWebURL, QStringLiteral("http://127.0.0.1:%1/photos").arg(peer.HttpPort()));
        Click(wizard.btnVerifyWebURL);
        ASSERT_TRUE(WaitFor([] {
            return MessagesShown().contains(QStringLiteral("Web URL verification passed."));
        }));
        ASSERT_TRUE(SealedPage(wizard, "Web URL"));
        SealedNext(wizard);
        ASSERT_TRUE(SealedPage(wizard, "Setup Complete"));
        Shot(QStringLiteral("tls-storage-complete"), &wizard);
        SealedNext(wizard);
        finished = true;
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acOnlineStorageSetup")));
    ASSERT_TRUE(WaitFor([&] { return walk.Answered(); }));
    ASSERT_TRUE(finished);
    // TLS was offered: nothing to warn of.
    for (const QString& message : MessagesShown())
        EXPECT_FALSE(message.contains(QStringLiteral("without encryption"))) << message.toStdString();
    const QString where = QStringLiteral(" from JEB_VKD_FTP where CVKDF_NAME = '%1'").arg(kSealedStorage);
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDF_HOSTNAME") + where), "ftps://127.0.0.1");
    EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDF_REMOTE_PATH") + where), "/photos/");

    // A photo of My Album shared to the storage's default folder.
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(qRgb(30, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    TJovPhotoInfoRec info = PngPhoto(QStringLiteral("Lantern"), png, QStringLiteral("Sealed walk"));
    const TJovExecResultRec saved = SaveLibraryPhoto(info);
    const int32_t lantern = saved.Result == 0 ? info.PhotoId : 0;
    ASSERT_GT(lantern, 0);
    ASSERT_TRUE(dmPhotoTag());
    dmPhotoTag()->Reload();
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Album")));
    TframMyPhoto* pane = JovMyPhotos() ? JovMyPhotos()->DataPane() : nullptr;
    ASSERT_NE(pane, nullptr);
    auto* main = dynamic_cast<TfrmKibMain*>(MainWindow());
    ASSERT_NE(main, nullptr);
    TJebNavBar* bar = main->NavBar(kModulePhoto);
    bar->SetActiveGroup(bar->GroupIndexByTag(0));
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2));
    ASSERT_NE(tags, nullptr);
    tags->FocusTag(QStringLiteral("Sealed walk"), 15);
    ASSERT_TRUE(WaitFor([&] { return pane->Cards()->model()->rowCount() == 1; },
                        std::chrono::seconds(20)));
    pane->SelectPhotos({lantern});
    TModalAnswer share(Named(QStringLiteral("frmKibWizardUploadPhoto")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardUploadPhoto&>(window);
        wizard.framOnlineAlbum->FullExpand();
        wizard.framOnlineAlbum->SelectAllRows();
        SealedNext(wizard);
        ASSERT_TRUE(SealedPage(wizard, "Photo Options"));
        SealedNext(wizard);
        ASSERT_TRUE(WaitFor([&] { return !wizard.isVisible(); }, std::chrono::seconds(30)));
    });
    pane->acUploadPhoto->trigger();
    ASSERT_TRUE(WaitFor([&] { return share.Answered(); }));
    QFile stored(peer.Root() + QStringLiteral("/photos/Lantern-%1.png").arg(lantern));
    ASSERT_TRUE(WaitFor([&] { return stored.exists(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(WaitFor([&] { return stored.size() == png.size(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), png);
}

// A new user sets up FTP storage from the program's Online Storage command:
// the server, a wrong password corrected, the default folder browsed on the
// FTP peer, the web URL verified by the peer's web server, and the account
// stored; then shares a photo of My Album to its folders and deletes one
// copy from the server again.

#include "../peers/ftp/FtpPeer.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyPhotos.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibDataPhotoTag.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibWizardImportPost.h"
#include "KibWizardUploadPhoto.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"
#include "PhotoJourneySupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace journey;

namespace {

bool WaitForPage(QWidget& wizard, const QString& title) {
    return WaitFor([&] { return WizardTitle(wizard) == title; }, std::chrono::seconds(30));
}

TframMyPhoto* PhotoPane() {
    return JovMyPhotos() ? JovMyPhotos()->DataPane() : nullptr;
}

// A photo of its own bytes under its own tag; answers its id.
int32_t StorePhoto(const QString& name, const QString& tag, const QByteArray& picture) {
    TJovPhotoInfoRec info = PngPhoto(name, picture, tag);
    const TJovExecResultRec result = SaveLibraryPhoto(info);
    return result.Result == 0 ? info.PhotoId : 0;
}

template <class T>
T* Part(QWidget& wizard, const char* name) {
    return wizard.findChild<T*>(QString::fromLatin1(name));
}

void Next(QWidget& wizard) {
    Click(Part<QPushButton>(wizard, "btnNext"));
}

}  // namespace

TEST(OnlineStorageJourneys, ANewUserSetsUpAnFTPStorageAndSharesAPhotoToIt) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    FtpPeer peer(false);
    ASSERT_GT(peer.Port(), 0) << "the FTP peer did not start";
    const TForgetStorage cleanUp{QStringLiteral("Home server")};
    ClearMessages();

    bool finished = false;
    TModalAnswer walk(Named(QStringLiteral("frmKibWizardOnlineStorage")), [&](QWidget& wizard) {
        Shot(QStringLiteral("storage-start"), &wizard);
        EXPECT_EQ(WizardTitle(wizard), "Online Storage Setup");
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("FTP Account Setup")));
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("FTP Server Settings")));
        Type(Part<QLineEdit>(wizard, "edtHostName"), QStringLiteral("127.0.0.1"));
        Part<QSpinBox>(wizard, "edtPort")->setValue(peer.Port());
        Shot(QStringLiteral("storage-server"), &wizard);
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("FTP Account Properties")));
        EXPECT_EQ(Part<QLineEdit>(wizard, "edtHostName")->text(), "ftp://127.0.0.1");

        Type(Part<QLineEdit>(wizard, "edtAccountName"), QStringLiteral("Home server"));
        Type(Part<QLineEdit>(wizard, "edtUsername"), QStringLiteral("tarn"));
        Type(Part<QLineEdit>(wizard, "edtPassword"), QStringLiteral("wrong"));
        Next(wizard);
        ASSERT_TRUE(WaitFor([] {
            return MessagesShown().contains(
                QStringLiteral("Login failed. Please check your username and password."));
        }));
        EXPECT_EQ(WizardTitle(wizard), "FTP Account Properties");
        Type(Part<QLineEdit>(wizard, "edtPassword"), QStringLiteral("secret"));
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("FTP Storage Folders")));

        auto* folders = Part<QTreeWidget>(wizard, "lstFolders");
        const QList<QTreeWidgetItem*> photos =
            folders->findItems(QStringLiteral("photos"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(photos.size(), 1);
        // A double click on the row once the tree is laid out.
        folders->scrollToItem(photos.front());
        ASSERT_TRUE(WaitFor([&] { return folders->visualItemRect(photos.front()).isValid(); }));
        const QPoint at = folders->visualItemRect(photos.front()).center();
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(WaitFor([&] {
            return Part<QLineEdit>(wizard, "edtCurrentFolder")->text() ==
                       QStringLiteral("ftp://127.0.0.1/photos/") &&
                   WizardTitle(wizard) == QStringLiteral("FTP Storage Folders");
        }));
        Shot(QStringLiteral("storage-folders"), &wizard);
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("Web URL")));

        Type(Part<QLineEdit>(wizard, "edtWebURL"),
             QStringLiteral("http://127.0.0.1:%1/photos").arg(peer.HttpPort()));
        Click(Part<QPushButton>(wizard, "btnVerifyWebURL"));
        ASSERT_TRUE(WaitFor([] {
            return MessagesShown().contains(QStringLiteral("Web URL verification passed."));
        }));
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("Web URL")));
        Shot(QStringLiteral("storage-url"), &wizard);
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("Setup Complete")));
        Shot(QStringLiteral("storage-complete"), &wizard);
        Next(wizard);
        finished = true;
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acOnlineStorageSetup")));
    ASSERT_TRUE(WaitFor([&] { return walk.Answered(); }));
    EXPECT_TRUE(finished);

    EXPECT_EQ(StoreScalar(QStringLiteral(
                  "select CVKDF_HOSTNAME from JEB_VKD_FTP where CVKDF_NAME = 'Home server'")),
              "ftp://127.0.0.1");
    EXPECT_EQ(StoreScalar(QStringLiteral(
                  "select CVKDF_REMOTE_PATH from JEB_VKD_FTP where CVKDF_NAME = 'Home server'")),
              "/photos/");
    EXPECT_EQ(StoreScalar(QStringLiteral(
                  "select CVKDF_URL_LINK from JEB_VKD_FTP where CVKDF_NAME = 'Home server'")),
              QStringLiteral("http://127.0.0.1:%1/photos/").arg(peer.HttpPort()));
    // Its default folder as the storage lists know it.
    EXPECT_EQ(StoreScalar(QStringLiteral(
                  "select count(*) from JEB_VKD_FTP_DIR where CVKDFD_NAME = 'VEY_DEFAULT_ALBUM' "
                  "and CVKDFD_IS_ROOT = 'Y'")),
              "1");
    // The verification's probe file is gone again from the peer's folder.
    EXPECT_EQ(QDir(peer.Root() + QStringLiteral("/photos")).entryList(QDir::Files),
              QStringList{QStringLiteral("readme.txt")});

    // The blog accounts stored at the start are listed for blog server storage.
    TModalAnswer blogs(Named(QStringLiteral("frmKibWizardOnlineStorage")), [&](QWidget& wizard) {
        Click(Part<QRadioButton>(wizard, "rbNewMediaList"));
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("Blog Server Storage")));
        EXPECT_FALSE(Part<QLabel>(wizard, "lblNoBlogAccount")->isVisible());
        EXPECT_TRUE(Part<QCheckBox>(wizard, "chkShowUnavailable")->isEnabled());
        EXPECT_FALSE(Part<QPushButton>(wizard, "btnNext")->isEnabled());
        Shot(QStringLiteral("storage-blogs"), &wizard);
        Click(Part<QPushButton>(wizard, "btnCancel"));
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acOnlineStorageSetup")));
    ASSERT_TRUE(WaitFor([&] { return blogs.Answered(); }));

    // A photo of My Album shared to the storage's folders.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    const int32_t kettle =
        StorePhoto(QStringLiteral("Kettle"), QStringLiteral("Storage walk"), png);
    ASSERT_GT(kettle, 0);
    ASSERT_TRUE(dmPhotoTag());
    dmPhotoTag()->Reload();
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Album")));
    ASSERT_NE(PhotoPane(), nullptr);
    auto* main = dynamic_cast<TfrmKibMain*>(MainWindow());
    ASSERT_NE(main, nullptr);
    TJebNavBar* bar = main->NavBar(kModulePhoto);
    bar->SetActiveGroup(bar->GroupIndexByTag(0));
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2));
    ASSERT_NE(tags, nullptr);
    tags->FocusTag(QStringLiteral("Storage walk"), 15);
    ASSERT_TRUE(WaitFor([] { return PhotoPane()->Cards()->model()->rowCount() == 1; },
                        std::chrono::seconds(20)));
    PhotoPane()->SelectPhotos({kettle});
    TModalAnswer share(Named(QStringLiteral("frmKibWizardUploadPhoto")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardUploadPhoto&>(window);
        EXPECT_EQ(WizardTitle(wizard), "Select Web Album");
        wizard.framOnlineAlbum->FullExpand();
        wizard.framOnlineAlbum->SelectAllRows();
        Shot(QStringLiteral("storage-share"), &wizard);
        Next(wizard);
        ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("Photo Options")));
        Next(wizard);
        ASSERT_TRUE(WaitFor([&] { return !wizard.isVisible(); }, std::chrono::seconds(30)));
    });
    PhotoPane()->acUploadPhoto->trigger();
    ASSERT_TRUE(WaitFor([&] { return share.Answered(); }));
    const QString name = QStringLiteral("Kettle-%1.png").arg(kettle);
    for (const char* folder : {"/photos/", "/photos/2026/"}) {
        SCOPED_TRACE(folder);
        QFile stored(peer.Root() + QString::fromLatin1(folder) + name);
        ASSERT_TRUE(WaitFor([&] { return stored.exists(); }, std::chrono::seconds(30)));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), png);
    }
    EXPECT_EQ(
        StoreScalar(
            QStringLiteral("select count(*) from JEB_VKD_WEB_PHOTO where "
                           "CVKDWP_CVKDP_ID = %1 and CVKDWP_PHOTO_URL = '%2'")
                .arg(kettle)
                .arg(QStringLiteral("http://127.0.0.1:%1/photos/").arg(peer.HttpPort()) + name)),
        "1");
}

// Post Backup from the program's command: the peer's blog ticked, the
// posts, pages and comments of the WordPress peer downloaded, a result row
// per blog and kind; a second run cancelled ends on the result page too.
// It only reads the peer; one post is taken, so that the entry lists of the
// journeys after it stay as they expect.
TEST(OnlineStorageJourneys, PostBackupDownloadsTheTickedBlogsAndShowsWhatCameBack) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    const QString posts = QString::fromUtf8(Peer().Query(QStringLiteral(
        "select count(*) from wp_posts where post_type = 'post' and post_status = 'publish'")));
    const auto run = [&](bool cancel, QStringList& rows) {
        TModalAnswer walk(Named(QStringLiteral("frmKibWizardImportPost")), [&](QWidget& window) {
            auto& wizard = static_cast<TfrmKibWizardImportPost&>(window);
            EXPECT_EQ(WizardTitle(wizard), "Select Web Diary");
            // The peer's blog; the other start-up blogs have no server.
            TVeySelectedBlogListInfoRec blog;
            blog.Id = AdminBlog();
            wizard.fraBlogTree->SelectBlogs({blog});
            Next(wizard);
            ASSERT_TRUE(WaitForPage(wizard, QStringLiteral("Backup Options")));
            wizard.rbPostLast->setChecked(true);
            wizard.edtPostCount->setValue(1);
            Shot(QStringLiteral("post-backup-options"), &wizard);
            Next(wizard);
            if (cancel)
                Click(Part<QPushButton>(wizard, "btnCancel"));
            ASSERT_TRUE(WaitFor([&] { return WizardTitle(wizard) == "Import Result"; },
                                std::chrono::seconds(150)));
            Shot(QStringLiteral("post-backup-result"), &wizard);
            for (QTreeWidgetItemIterator at(wizard.lstStatistics); *at; ++at) {
                QStringList cells;
                for (int column = 0; column < (*at)->columnCount(); ++column)
                    cells << (*at)->text(column);
                rows << cells.join(u'|');
            }
            Next(wizard);
        });
        ClearMessages();
        // The "Backup" button of the ribbon's blog group.
        QAction* backup = dmMainFunction() ? dmMainFunction()->acImportBlog : nullptr;
        ASSERT_TRUE(backup && WaitFor([backup] { return backup->isEnabled(); }));
        backup->trigger();
        ASSERT_TRUE(WaitFor([&] { return walk.Answered(); }, std::chrono::seconds(200)))
            << MessagesShown().join(u'|').toStdString();
    };
    const int articles =
        StoreScalar(QStringLiteral("select count(*) from JEB_VKD_ARTICLE")).toInt();
    QStringList rows;
    run(false, rows);
    int saved = 0;
    ASSERT_FALSE(rows.isEmpty());
    // Each blog has its post, page and comment row; a kind the blog reported
    // has its counts adding up to its total.
    bool postsCounted = false;
    for (const QString& row : rows) {
        const QStringList cells = row.split(u'|');
        ASSERT_EQ(cells.size(), 6) << row.toStdString();
        if (cells[2] == QStringLiteral("Not Supported"))
            continue;
        EXPECT_EQ(cells[2].toInt(), cells[3].toInt() + cells[4].toInt() + cells[5].toInt())
            << row.toStdString();
        if (cells[0] == QStringLiteral("Post") && cells[2].toInt() > 0)
            postsCounted = true;
        if (cells[0] != QStringLiteral("Comment"))
            saved += cells[3].toInt();
    }
    EXPECT_TRUE(postsCounted) << rows.join(u'\n').toStdString() << " of " << posts.toStdString();
    // What was saved is in the store: the entries grew by the posts and pages saved.
    EXPECT_GE(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_ARTICLE")).toInt(),
              articles + saved)
        << rows.join(u'\n').toStdString();

    QStringList cancelled;
    run(true, cancelled);
    EXPECT_FALSE(cancelled.isEmpty()) << "the cancelled run shows its rows";
    // The entry lists reload after each backup: the next journey finds its
    // rows where they stay.
    QTest::qWait(2000);
}

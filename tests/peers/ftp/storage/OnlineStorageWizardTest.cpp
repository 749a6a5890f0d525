/*
 * Drives the online storage wizard through its actions and widgets against an FTP peer on the
 * loopback address, then checks what it stored. The tests trigger Next, Back and Cancel as a user
 * would and tell the pages apart by their main title. Network answers come in through the event
 * loop, so a step that needs one waits with ProcessEventsUntil or WaitForPage. Messages gather in
 * Shown, which has to be cleared before a wait on the next one. Stored results are read back
 * through a separate TdmOnlineStorageWizard, so that the wizard's own memory cannot answer for the
 * database.
 */
#include "FtpPeer.h"
#include "FtpTaskManager.h"
#include "KibDataOnlineStorageWizard.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibWizardOnlineStorage.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixTestStore.h"
#include "OnlineStorageFixture.h"
#include "StoreModule.h"
#include "TestHttpServer.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Screenshots for a person to look at, only where TARNWICK_SHOTS_DIR says.
void Grab(QWidget& window, const QString& name) {
    // An unset variable reads as empty and ends the work here, without processing events. A folder
    // that is set must exist already, since saving a picture creates no directories and the
    // expectation would fail.
    const QString folder = qEnvironmentVariable("TARNWICK_SHOTS_DIR");
    if (!folder.isEmpty()) {
        // As the user sees it: after the layout caught up with new captions.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(folder, name)));
    }
}

// The tree's items in order, a child indented under its parent.
QStringList FolderTree(QTreeWidget& tree) {
    QStringList items;
    // The iterator goes depth first, a parent before its children. The indent is the same two
    // spaces at any depth, so a grandchild would look like a child.
    for (QTreeWidgetItemIterator at(&tree); *at; ++at)
        items.append(((*at)->parent() ? QStringLiteral("  ") : QString()) + (*at)->text(0));
    return items;
}

class OnlineStorageWizardTest : public TOnlineStorageFixture {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no wizard runs against
        // a peer without a port.
        ASSERT_GT(peer_.Port(), 0) << "the FTP peer did not start";
        SignIn();
    }

    // Built with the fixture, so the port is known when SetUp checks it, and each test gets a peer
    // of its own.
    FtpPeer peer_{false};
};

TEST_F(OnlineStorageWizardTest, SetsUpAnFTPAccountAgainstTheServer) {
    // Nothing listens on this port, which gives the connection failure tested below without
    // leaving the machine.
    const int closedPort = UnusedLoopbackPort();

    TfrmKibWizardOnlineStorage wizard;
    wizard.StartExecute();
    // Shown for real, because the focus checks further down need a visible window: a hidden widget
    // cannot hold the focus.
    wizard.show();
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Online Storage Setup");
    EXPECT_FALSE(wizard.acBack()->isEnabled());
    Grab(wizard, QStringLiteral("online-storage-start"));
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Setup");
    EXPECT_FALSE(wizard.rbConfigureAccount->isEnabled()) << "no stored account yet";
    EXPECT_FALSE(wizard.rbRemoveAccount->isEnabled());
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");
    EXPECT_EQ(wizard.edtPort->maximum(), 65535);

    // A host of another scheme is refused; a plain one gets "ftp://".
    wizard.edtHostName->setText(QStringLiteral("http://127.0.0.1"));
    wizard.acNext()->trigger();
    // The whole list is compared, and it has not been cleared since the start, so this also proves
    // that the pages before raised no message.
    EXPECT_EQ(Shown, QStringList{"Please enter a valid FTP Server Host Name."});
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");
    wizard.edtHostName->setText(QStringLiteral(" 127.0.0.1 "));
    // The dead port still passes the server page. It comes to light when Next on the account page
    // starts the listing.
    wizard.edtPort->setValue(closedPort);
    Grab(wizard, QStringLiteral("online-storage-server"));
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.edtHostName->text(), "ftp://127.0.0.1");
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");

    // Nobody on the port: back to the server page, the host to correct.
    wizard.edtAccountName->setText(QStringLiteral(" Home server "));
    wizard.edtUsername->setText(QStringLiteral("tarn"));
    wizard.edtPassword->setText(QStringLiteral("secret"));
    Grab(wizard, QStringLiteral("online-storage-properties"));
    // The refused host name is still in the list. Left there, it would end the wait below at once,
    // before the connection was tried.
    Shown.clear();
    wizard.acNext()->trigger();
    // Checked before any events are processed: the name is trimmed by Next itself, not when the
    // answer arrives.
    EXPECT_EQ(wizard.edtAccountName->text(), "Home server");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
    EXPECT_EQ(Shown.front(),
              "Connection to the FTP server failed. This may be due to no Internet connection, "
              "wrong FTP server host name or FTP port number.");
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");
    EXPECT_EQ(QApplication::focusWidget(), wizard.edtHostName);
    // Just the port is corrected. The account name and username typed before must survive the way
    // back through the server page, as the test does not enter them again.
    wizard.edtPort->setValue(peer_.Port());
    wizard.acNext()->trigger();

    // A wrong password comes back to the account page with the refusal.
    wizard.edtPassword->setText(QStringLiteral("wrong"));
    Shown.clear();
    wizard.acNext()->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
    EXPECT_EQ(Shown.front(), "Login failed. Please check your username and password.");
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");
    EXPECT_EQ(QApplication::focusWidget(), wizard.edtUsername);

    wizard.edtPassword->setText(QStringLiteral("secret"));
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitForPage(wizard, "FTP Storage Folders"));
    // The folders are sorted without regard to case: "Zeta" comes last, while plain character
    // order would put its capital before "blog" and "photos".
    EXPECT_EQ(FolderTree(*wizard.lstFolders),
              (QStringList{":: Default ::", "  blog", "  photos", "  Zeta"}));
    EXPECT_FALSE(wizard.btnGoUp->isEnabled());
    EXPECT_EQ(wizard.edtCurrentFolder->text(), "ftp://127.0.0.1/");
    // Down into "photos" with a double click, Go Up, and down again.
    const auto openPhotos = [&] {
        // The recursive flag is needed because "photos" is a child of the default item, and
        // without it the search stays at the top level.
        const QList<QTreeWidgetItem*> photos = wizard.lstFolders->findItems(
            QStringLiteral("photos"), Qt::MatchExactly | Qt::MatchRecursive);
        // An ASSERT in a lambda leaves the lambda and not the test, so the checks after each call
        // still run.
        ASSERT_EQ(photos.size(), 1);
        emit wizard.lstFolders->itemDoubleClicked(photos.front(), 0);
        // The old and the new listing share one page title, so the title alone could not tell them
        // apart. The path shows that the folder changed, the title that the busy page is gone.
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return wizard.edtCurrentFolder->text() == QStringLiteral("ftp://127.0.0.1/photos/") &&
                   wizard.lblPageMainTitle()->text() == QStringLiteral("FTP Storage Folders");
        }));
    };
    openPhotos();
    EXPECT_TRUE(wizard.btnGoUp->isEnabled());
    EXPECT_EQ(FolderTree(*wizard.lstFolders), (QStringList{":: Default ::", "  2026", "  old"}));
    wizard.btnGoUp->click();
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return wizard.edtCurrentFolder->text() == QStringLiteral("ftp://127.0.0.1/") &&
               wizard.lblPageMainTitle()->text() == QStringLiteral("FTP Storage Folders");
    }));
    EXPECT_FALSE(wizard.btnGoUp->isEnabled());
    openPhotos();
    Grab(wizard, QStringLiteral("online-storage-folders"));
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Web URL");
    EXPECT_EQ(wizard.edtWebURL->text(), "http://");
    // The folder that is open becomes the storage path; no item in the tree has to be selected.
    EXPECT_EQ(wizard.edtFTPPath->text(), "ftp://127.0.0.1/photos/");

    // The peer's web server refuses the wrong address and finds the right one.
    const auto verify = [&](const QString& url) {
        // Starts from an empty list so that the wait and the returned text belong to this request.
        // The lambda returns a value, which rules out ASSERT, and value(0) gives an empty string
        // if no message came.
        Shown.clear();
        wizard.edtWebURL->setText(url);
        wizard.btnVerifyWebURL->click();
        EXPECT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
        EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Web URL");
        return Shown.value(0);
    };
    EXPECT_EQ(verify(QStringLiteral("127.0.0.1:%1/blog").arg(peer_.HttpPort())),
              "Verification failed. Please check your web URL.");
    EXPECT_EQ(wizard.edtWebURL->text(),
              QStringLiteral("http://127.0.0.1:%1/blog/").arg(peer_.HttpPort()));
    EXPECT_EQ(verify(QStringLiteral("127.0.0.1:%1/photos").arg(peer_.HttpPort())),
              "Web URL verification passed.");
    Grab(wizard, QStringLiteral("online-storage-url"));
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Setup Complete");
    EXPECT_EQ(FolderTree(*wizard.lstResultFolders),
              (QStringList{":: Default ::", "  2026", "  old"}));
    Grab(wizard, QStringLiteral("online-storage-complete"));
    // Already saved on reaching this page. The last Next merely closes the wizard with mrOk.
    EXPECT_TRUE(wizard.GetAccountSaved());

    TdmOnlineStorageWizard stored(nullptr);
    stored.LoadAll();
    ASSERT_TRUE(stored.FocusFTPAccount(wizard.Data().GetFTPAccountId()));
    const TVeyUIFTPInfoRec account = stored.GetFocusedFTPAccount();
    EXPECT_EQ(account.Name, "Home server");
    EXPECT_EQ(account.HostName, "ftp://127.0.0.1");
    EXPECT_EQ(account.RemotePath, "/photos/");
    EXPECT_EQ(account.URL, QStringLiteral("http://127.0.0.1:%1/photos/").arg(peer_.HttpPort()));
    EXPECT_EQ(account.Password, "secret");
    // The new storage's folders are what photos are shared to.
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    TVeyOnlineAlbumDataArray nodes;
    TJovExecResultRec read;
    storage->GetOnlineAlbumTree(nodes, read);
    QStringList webAlbums;
    // Other kinds of album may be in the same tree, so the nodes are filtered first. "blog" and
    // "Zeta" lie beside /photos/, not in it, and must not turn up.
    for (const TVeyOnlineAlbumDataRec& node : nodes)
        if (node.AlbumType == 9 && node.ConfigAsWebAlbum)
            webAlbums.append(node.Name);
    webAlbums.sort();
    // QStringList sorts by character code here: digits, then capitals, then small letters. The
    // default folder appears under its stored name, not as ":: Default ::".
    EXPECT_EQ(webAlbums, (QStringList{"2026", "VEY_DEFAULT_ALBUM", "old"}));
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
}

TEST_F(OnlineStorageWizardTest, CancelWaitsForNoRunningRequest) {
    TfrmKibWizardOnlineStorage wizard;
    wizard.StartNewFTPAccount();
    wizard.show();
    wizard.edtHostName->setText(QStringLiteral("127.0.0.1"));
    wizard.edtPort->setValue(peer_.Port());
    wizard.acNext()->trigger();
    wizard.edtAccountName->setText(QStringLiteral("Home server"));
    wizard.edtUsername->setText(QStringLiteral("tarn"));
    wizard.edtPassword->setText(QStringLiteral("secret"));

    // While listing, Cancel stops the listing and shows the account page.
    wizard.acNext()->trigger();
    // No events have been processed since Next, so the listing cannot have been answered yet and
    // the busy page must be up.
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Requesting Service");
    wizard.acCancel()->trigger();
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");
    EXPECT_EQ(wizard.Data().BusyState, 0);
    // A condition that is never true turns the wait into half a second of event processing. A late
    // answer from the stopped listing would show itself in that time by a page change or a
    // message.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Properties");
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(wizard.ModalResult(), mrNone);

    // While verifying, Cancel waits for the test's end: page 7, no message.
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitForPage(wizard, "FTP Storage Folders"));
    wizard.acNext()->trigger();
    wizard.edtWebURL->setText(QStringLiteral("http://127.0.0.1:%1/").arg(peer_.HttpPort()));
    wizard.btnVerifyWebURL->click();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Requesting Service");
    wizard.acCancel()->trigger();
    EXPECT_EQ(wizard.lblProgress->text(), "Canceling Web URL verification...");
    // The button stays off until the test has ended, so a second Cancel cannot come in between.
    EXPECT_FALSE(wizard.acCancel()->isEnabled());
    ASSERT_TRUE(WaitForPage(wizard, "Web URL"));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(wizard.ModalResult(), mrNone);
    // The wizard got as far as a checked folder list, but an account counts as saved only once the
    // setup is completed.
    EXPECT_FALSE(wizard.GetAccountSaved());

    // Idle, Cancel closes.
    wizard.acCancel()->trigger();
    EXPECT_EQ(wizard.ModalResult(), mrCancel);
}

TEST_F(OnlineStorageWizardTest, BlogServerStorageWithoutABlogAccountOffersItsSetup) {
    TfrmKibWizardOnlineStorage wizard;
    wizard.StartExecute();
    // isVisible is false for a child of a hidden window, so the label check below needs the wizard
    // on screen.
    wizard.show();
    wizard.rbBlogStorage->setChecked(true);
    EXPECT_FALSE(wizard.rbFTPStorage->isChecked());
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Blog Server Storage");
    // The page is a dead end without a blog account: Next is off, Cancel reads as Close, and Back
    // still works.
    EXPECT_FALSE(wizard.acNext()->isEnabled());
    EXPECT_EQ(wizard.acCancel()->text(), "&Close");
    EXPECT_TRUE(wizard.lblNoBlogAccount->isVisible());
    EXPECT_FALSE(wizard.chkShowUnavailable->isEnabled());
    Grab(wizard, QStringLiteral("online-storage-blog"));
    wizard.acBack()->trigger();
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "Online Storage Setup");
}

TEST_F(OnlineStorageWizardTest, StoredAccountsAreConfiguredOrRemoved) {
    // Declared outside the block, because the edit wizard needs the id after the data module that
    // saved the account is gone.
    int32_t id = 0;
    {
        TdmOnlineStorageWizard data(nullptr);
        data.Account.Name = QStringLiteral("Old server");
        data.Account.HostName = QStringLiteral("ftp://127.0.0.1");
        data.Account.Port = peer_.Port();
        data.Account.Username = QStringLiteral("tarn");
        data.Account.Password = QStringLiteral("secret");
        data.Account.RemotePath = QStringLiteral("/photos/");
        ASSERT_TRUE(data.SaveFTPAccount());
        id = data.GetFTPAccountId();
    }
    {
        // Both direct entries start on the server page, with no way back.
        TfrmKibWizardOnlineStorage fresh;
        fresh.StartNewFTPAccount();
        EXPECT_EQ(fresh.lblPageMainTitle()->text(), "FTP Server Settings");
        EXPECT_FALSE(fresh.acBack()->isEnabled());
        EXPECT_EQ(fresh.edtPort->value(), 21);
        EXPECT_TRUE(fresh.edtHostName->text().isEmpty());
        TfrmKibWizardOnlineStorage edit;
        edit.StartEditFTPAccount(id);
        EXPECT_EQ(edit.lblPageMainTitle()->text(), "FTP Server Settings");
        EXPECT_FALSE(edit.acBack()->isEnabled());
        EXPECT_EQ(edit.edtHostName->text(), "ftp://127.0.0.1");
        EXPECT_EQ(edit.edtCurrentFolder->text(), "/photos/");
        EXPECT_FALSE(edit.GetAccountSaved());
    }
    TfrmKibWizardOnlineStorage wizard;
    wizard.StartExecute();
    wizard.show();
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Setup");
    EXPECT_TRUE(wizard.rbConfigureAccount->isEnabled());
    wizard.rbConfigureAccount->setChecked(true);
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Existing FTP Accounts");
    ASSERT_EQ(wizard.lstAccounts->topLevelItemCount(), 1);
    EXPECT_EQ(wizard.lstAccounts->topLevelItem(0)->text(1), "ftp://127.0.0.1");
    // No row was clicked: Next takes the sole account in the list by itself.
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");
    EXPECT_EQ(wizard.edtPort->value(), peer_.Port());
    wizard.acNext()->trigger();
    EXPECT_EQ(wizard.edtPassword->text(), "secret");
    EXPECT_EQ(wizard.edtAccountName->text(), "Old server");
    // Keeping its own name is fine; the listing starts again at the root.
    wizard.acNext()->trigger();
    ASSERT_TRUE(WaitForPage(wizard, "FTP Storage Folders"));
    EXPECT_EQ(wizard.edtCurrentFolder->text(), "ftp://127.0.0.1/");
    EXPECT_TRUE(Shown.isEmpty());

    // Back to the choices, then remove it.
    for (int i = 0; i < 4; ++i)
        wizard.acBack()->trigger();
    // Four steps back from the folders: account properties, server settings, existing accounts,
    // account setup. The busy page is not a stop on the way.
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "FTP Account Setup");
    wizard.rbRemoveAccount->setChecked(true);
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Remove FTP Accounts");
    // Removing has its own button, so this page leads nowhere with Next.
    EXPECT_FALSE(wizard.acNext()->isEnabled());
    // A double click opens the account for configuring, even here.
    emit wizard.lstAccounts->itemDoubleClicked(wizard.lstAccounts->topLevelItem(0), 0);
    EXPECT_EQ(wizard.lblPageMainTitle()->text(), "FTP Server Settings");
    wizard.acBack()->trigger();
    wizard.acBack()->trigger();
    // Chosen again, since the double click led into configuring and the earlier choice is not
    // relied on.
    wizard.rbRemoveAccount->setChecked(true);
    wizard.acNext()->trigger();
    ASSERT_EQ(wizard.lblPageMainTitle()->text(), "Remove FTP Accounts");
    Grab(wizard, QStringLiteral("online-storage-remove"));
    Shown.clear();
    wizard.btnRemove->click();
    // The question is recorded in Shown and the removal goes on without another click from the
    // test.
    EXPECT_EQ(Shown, QStringList{"Are you sure you want to remove \"Old server\" ?"});
    ASSERT_TRUE(ProcessEventsUntil([&] { return wizard.lstAccounts->topLevelItemCount() == 0; }));
    // A new data module loads from the database, so an account that had merely left the list would
    // still be found.
    TdmOnlineStorageWizard after(nullptr);
    after.LoadAll();
    EXPECT_FALSE(after.HasFTPAccounts());
}

}  // namespace

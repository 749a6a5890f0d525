// A new user adds a web album account from the empty web album view's Setup
// (and again from the ribbon's "Add Web Album") on the loopback album
// service, backs up its shared photos, finds its albums in the web album
// view and shares a photo to them; the view's commands follow the focused
// node; an entry's picture goes to the FTP storage of its blog.

#include "../peers/albums/AlbumsPeer.h"
#include "../peers/ftp/FtpPeer.h"
#include "FbDatabase.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyPhotos.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataOnlineAlbum.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoTag.h"
#include "KibDataTavrickDB.h"
#include "KibDialogs.h"
#include "KibFormMain.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibLibDlg.h"
#include "KibPhotoHost.h"
#include "KibRichTextEditor.h"
#include "KibWizardFTPAccountSetup.h"
#include "KibWizardUploadPhoto.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"
#include "PhotoJourneySupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace journey;

namespace {

// A failed step closes the wizard, so the journey ends instead of waiting.
struct TCloseOnExit {
    // Held by reference, so the guard has to live inside the answer that was handed the wizard.
    // Its destructor runs however that answer ends, since a failed ASSERT leaves by a plain
    // return. A wizard that has already closed itself is hidden by then and is not cancelled a
    // second time.
    TfrmJovWizard& Wizard;
    ~TCloseOnExit() {
        if (Wizard.isVisible())
            Wizard.CancelWizard();
    }
};

// The button is looked up by its object name among the wizard's descendants, so one helper drives
// both the account wizard and the upload wizard, and always with the button of the moment.
void Next(QWidget& wizard) {
    Click(wizard.findChild<QPushButton*>(QStringLiteral("btnNext")));
}

// The shown ribbon button of that item, clicked; false when there is none
// or it is disabled.
bool ClickRibbon(QWidget& main, const QString& item) {
    // A button is matched by the object name of its default action and not by its caption, so
    // captions may change freely. Buttons of the same action that are hidden are passed over.
    for (QToolButton* button : main.findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->objectName() == item &&
            button->isVisible()) {
            // The first shown button decides: when it is disabled the search ends here, and no
            // later button is tried in its place.
            if (!button->isEnabled())
                return false;
            Click(button);
            return true;
        }
    return false;
}

// The journey's account goes again at its end, passed or not, so later
// journeys start without a web album.
struct TAccountCleanUp {
    // The account is looked up by name when the journey ends, not remembered from its start, so
    // this works wherever the journey stopped. An empty id means that the account was never stored
    // or is already deleted, and then there is nothing to delete. The journeys declare this after
    // the album peer, so it runs while the peer still exists.
    ~TAccountCleanUp() {
        const QString id = StoreScalar(QStringLiteral(
            "select CVKDWPA_ID from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_NAME = 'Holiday photos'"));
        if (!id.isEmpty() && dmPhotoAlbum())
            dmPhotoAlbum()->DeleteWebPhotoAccount(id.toInt());
        // This comes after the delete, so that the upload methods are read again from a store
        // without the account. It also runs when no account was found.
        if (dmImageUploadMethod())
            dmImageUploadMethod()->Reload();
    }
};

}  // namespace

// The journey crosses four places that have to agree: the wizard's pages, the rows in the store,
// the focused node of the view, and the requests the loopback service wrote down. Each part uses
// ids found by the one before it, which is why most checks are ASSERTs that end the journey.
TEST(WebAlbumJourneys, ANewUserAddsAnAccountSeesItsAlbumsAndSharesAPhotoToOne) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    AlbumsPeer peer;
    ASSERT_GT(peer.Port(), 0) << "the album service did not start";
    // The provider list is written before a wizard is opened, as the wizard is searched for "Token
    // Albums" further down.
    peer.WriteProviders();
    const TAccountCleanUp cleanUp;
    // Messages of earlier journeys are dropped, so the texts looked at below belong to this one.
    ClearMessages();
    // Earlier journeys may have left photos in the store, so the backup is measured as a
    // difference from this count: with 4 photos here, 6 are expected afterwards.
    const int photosBefore =
        StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")).toInt();

    // ShowWebAlbums fills these three pointers. A fatal failure inside it would leave just that
    // function, so ASSERT_NO_FATAL_FAILURE is needed to end the test here before the null pointers
    // are used.
    TfrmKibMain* main = nullptr;
    TJebNavBar* bar = nullptr;
    TJovPhotoWebAlbumViewController* web = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWebAlbums(main, bar, web));
    ASSERT_TRUE(web->Action(0)->isEnabled());

    // An ASSERT that fails inside the answer returns from the lambda and not from the test. This
    // flag is set on the lambda's last line, so it tells a walk through all the pages from one
    // that broke off.
    bool finished = false;
    // The answer is laid out before the click that opens the wizard, because a modal window keeps
    // control until it closes. It is tied to the window's name, and that name is also what makes
    // the static_cast to the wizard's class valid.
    TModalAnswer walk(Named(QStringLiteral("frmKibWizardFTPAccountSetup")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardFTPAccountSetup&>(window);
        const TCloseOnExit close{wizard};
        // The empty view's Setup opens the wizard at its first page.
        ASSERT_EQ(WizardTitle(wizard), "Web Album Account Setup");
        // Adding an account is the choice already made on this page, so Next goes on without a
        // click on a radio button.
        ASSERT_TRUE(wizard.rbAddAccount->isChecked());
        Next(wizard);
        EXPECT_EQ(WizardTitle(wizard), "Supported Service Provider");
        // An exact match with a size of one makes sure that the item picked is the token provider
        // and not another one whose name merely contains these words.
        const QList<QTreeWidgetItem*> token =
            wizard.lstProviders->findItems(QStringLiteral("Token Albums"), Qt::MatchExactly);
        ASSERT_EQ(token.size(), 1);
        wizard.lstProviders->setCurrentItem(token.front());
        Shot(QStringLiteral("webalbum-providers"), &wizard);
        Next(wizard);
        ASSERT_EQ(WizardTitle(wizard), "Web Album Account Properties");
        Type(wizard.edtAccountName, QStringLiteral("Holiday photos"));
        // The user name matters later on: the upload that is looked for near the end carries the
        // bearer token "tok-alice".
        Type(wizard.edtUserName, QStringLiteral("alice"));
        Type(wizard.edtPassword, QStringLiteral("secret"));
        Shot(QStringLiteral("webalbum-details"), &wizard);
        Next(wizard);
        // The earlier pages are there as soon as Next returns, but this one gets up to 30 seconds.
        // The title is read again on each poll.
        ASSERT_TRUE(WaitFor([&] { return WizardTitle(wizard) == "Back Up Photos"; },
                            std::chrono::seconds(30)));
        Shot(QStringLiteral("webalbum-backup"), &wizard);
        Next(wizard);
        ASSERT_TRUE(WaitFor([&] { return WizardTitle(wizard) == "Web Album List"; },
                            std::chrono::seconds(30)));
        Shot(QStringLiteral("webalbum-list"), &wizard);
        // An EXPECT, so that a wrong number of albums is reported while the wizard is still walked
        // to its end and the account gets stored.
        EXPECT_EQ(wizard.lstAlbums->topLevelItemCount(), 3);
        Next(wizard);
        finished = true;
    });
    // The button belongs to the empty view, so finding it visible also proves the journey's
    // starting point: no account is left over from another one.
    auto* setup = web->Tree()->findChild<QPushButton*>(QStringLiteral("btnSetupWebAlbum"));
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->isVisible()) << "a web album account is there before the journey";
    Click(setup);
    // Answered says no more than that the wizard was met and the lambda has returned. Whether its
    // steps succeeded is what the flag in the next check tells.
    ASSERT_TRUE(WaitFor([&] { return walk.Answered(); }));
    EXPECT_TRUE(finished) << MessagesShown().join(u'|').toStdString();

    const QString account = StoreScalar(QStringLiteral(
        "select CVKDWPA_ID from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_NAME = 'Holiday photos'"));
    ASSERT_FALSE(account.isEmpty());
    // The two shared photos came in as thumbnails with their web copies.
    EXPECT_EQ(StoreScalar(QStringLiteral("select count(*) from JEB_VKD_PHOTO")).toInt(),
              photosBefore + 2);
    // 'a1' is the service's own id of the album, while CVKDWPAB_ID is the key in the local store,
    // which the tree, the upload wizard and the photo rows go by. With no such row toInt gives 0,
    // and the check after it catches that.
    const int32_t holiday = StoreScalar(QStringLiteral("select CVKDWPAB_ID from "
                                                       "JEB_VKD_WEB_PHOTO_ALBUM where "
                                                       "CVKDWPAB_ALBUM_ID = 'a1'"))
                                .toInt();
    ASSERT_NE(holiday, 0);

    // The web album view lists the account's albums; the focused one is what
    // the photo pane's hooks report.
    ASSERT_TRUE(WaitFor([&] {
        // The selection is made anew on each poll, as the tree may not list the album yet when the
        // first one runs. A fresh record each time keeps an earlier answer from counting.
        TVeySelectedAlbumRec focused;
        web->Tree()->SelectAlbumById(holiday);
        web->Tree()->GetFocusedAlbum(focused);
        return focused.Id == holiday;
    }));
    QString name;
    // This asks the program's photo host and not the tree, so it shows that the focus set above
    // reaches the code outside the view. The album's name comes back through the argument.
    const TKibWebPhotoRec focused = KibProgramPhotoHost().FocusedWebAlbum(name);
    EXPECT_EQ(focused.AlbumId, holiday);
    EXPECT_EQ(focused.MethodType, 5);
    EXPECT_EQ(name, "Holiday");
    Shot(QStringLiteral("webalbum-my-album"));

    // A photo of its own bytes, shared to the account's albums.
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    // These bytes are the yardstick for the rest of the journey: the hash and the size in the
    // expected request come from them, and the stored upload is compared with them.
    const QByteArray png = PngBytes(image);
    TJovPhotoInfoRec info =
        PngPhoto(QStringLiteral("Lighthouse"), png, QStringLiteral("Album walk"));
    // The photo's id is read from info after this call, to select its card and to find its row for
    // the album.
    const TJovExecResultRec result = SaveLibraryPhoto(info);
    ASSERT_EQ(result.Result, 0);
    ASSERT_TRUE(dmPhotoTag());
    // The photo and its tag were saved past the views, so the tags are loaded again before the tag
    // is focused.
    dmPhotoTag()->Reload();
    // The group is found by its tag, so the journey does not depend on the order of the groups in
    // the bar.
    bar->SetActiveGroup(bar->GroupIndexByTag(0));
    // The cast is unchecked and holds because kind 2 is the tag view.
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewOfKind(2));
    tags->FocusTag(QStringLiteral("Album walk"), 15);
    TframMyPhoto* pane = JovMyPhotos()->DataPane();
    // One row means that the list has narrowed to the new photo, the single one with this tag.
    // Selecting before that could miss a card that is not there yet.
    ASSERT_TRUE(
        WaitFor([&] { return pane->Cards()->model()->rowCount() == 1; }, std::chrono::seconds(20)));
    pane->SelectPhotos({info.PhotoId});
    // The account's setup and the backup talked to the service too. Clearing here leaves the
    // requests made from the sharing on.
    peer.ClearTranscript();
    TModalAnswer share(Named(QStringLiteral("frmKibWizardUploadPhoto")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardUploadPhoto&>(window);
        const TCloseOnExit close{wizard};
        Shot(QStringLiteral("webalbum-share-start"), &wizard);
        EXPECT_EQ(WizardTitle(wizard), "Select Web Album");
        // The tree is opened out before an album in it is selected.
        wizard.framOnlineAlbum->FullExpand();
        // The user ticks "Holiday" alone.
        wizard.framOnlineAlbum->SelectAlbumById(holiday);
        // The toggle works on whichever node has the focus, so the selection has to come first. It
        // flips the tick, so calling it again would take "Holiday" out of the share.
        wizard.framOnlineAlbum->Data().ToggleFocused(QStringLiteral("Selection"));
        Shot(QStringLiteral("webalbum-share"), &wizard);
        Next(wizard);
        ASSERT_TRUE(WaitFor([&] { return WizardTitle(wizard) == "Photo Options"; }));
        Next(wizard);
        // The wizard closes by itself once it is done. Without this wait the guard would find it
        // still visible at the end of the lambda and cancel the share.
        ASSERT_TRUE(WaitFor([&] { return !wizard.isVisible(); }, std::chrono::seconds(30)));
    });
    pane->acUploadPhoto->trigger();
    ASSERT_TRUE(WaitFor([&] { return share.Answered(); }));
    const QString sha1 =
        QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex());
    // One line of the transcript pins down the album, the photo's title, the token, and the hash
    // and size of what was sent. For a picture of 100 bytes it would end in "size":100}.
    const QString upload = QStringLiteral(
                               "POST /api/upload?album=a1&name=Lighthouse Bearer "
                               "tok-alice {\"sha1\":\"%1\",\"size\":%2}")
                               .arg(sha1)
                               .arg(png.size());
    // The wizard being closed does not prove that the request has arrived, so the transcript is
    // polled. On failure all of it is printed.
    ASSERT_TRUE(
        WaitFor([&] { return peer.Transcript().contains(upload); }, std::chrono::seconds(30)))
        << peer.Transcript().join(u'\n').toStdString();
    // The photo's local id and the album's local id together pick the row of this share.
    const QString url = StoreScalar(QStringLiteral("select CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO "
                                                   "where CVKDWP_CVKDP_ID = %1 and "
                                                   "CVKDWP_ALBUM_ID = %2")
                                        .arg(info.PhotoId)
                                        .arg(holiday));
    ASSERT_TRUE(url.startsWith(peer.Base() + QStringLiteral("/photos/"))) << url.toStdString();
    // The last part of the address is the name of the file in the service's upload folder: an
    // address ending in /photos/x.png leads to x.png there.
    QFile stored(peer.Uploads() + u'/' + url.section(u'/', -1));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), png);
    EXPECT_TRUE(MessagesShown().contains(QStringLiteral("The photo was shared.")))
        << MessagesShown().join(u'|').toStdString();
}

// The web album view's own commands: on the ribbon while the view is shown,
// following the focused node, and in the pop-ups of accounts and albums.
TEST(WebAlbumJourneys, TheViewsCommandsFollowTheNodeOnTheRibbonAndInThePopUps) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    AlbumsPeer peer;
    ASSERT_GT(peer.Port(), 0) << "the album service did not start";
    peer.WriteProviders();
    const TAccountCleanUp cleanUp;
    // Prepared answers of earlier journeys are taken away, so that none of them replies to a
    // question asked here.
    SetMessageAnswers({});
    ClearMessages();
    TfrmKibMain* main = nullptr;
    TJebNavBar* bar = nullptr;
    TJovPhotoWebAlbumViewController* web = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWebAlbums(main, bar, web));

    // An account as the wizard leaves one, with its albums.
    TModalAnswer add(Named(QStringLiteral("frmKibWizardFTPAccountSetup")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardFTPAccountSetup&>(window);
        const TCloseOnExit close{wizard};
        // A new account starts at the services.
        ASSERT_EQ(WizardTitle(wizard), "Supported Service Provider");
        const QList<QTreeWidgetItem*> token =
            wizard.lstProviders->findItems(QStringLiteral("Token Albums"), Qt::MatchExactly);
        ASSERT_EQ(token.size(), 1);
        wizard.lstProviders->setCurrentItem(token.front());
        Next(wizard);
        Type(wizard.edtAccountName, QStringLiteral("Holiday photos"));
        Type(wizard.edtUserName, QStringLiteral("alice"));
        Type(wizard.edtPassword, QStringLiteral("secret"));
        Next(wizard);
        ASSERT_TRUE(WaitFor([&] { return WizardTitle(wizard) == "Back Up Photos"; },
                            std::chrono::seconds(30)));
        Next(wizard);
        ASSERT_TRUE(WaitFor([&] { return WizardTitle(wizard) == "Web Album List"; },
                            std::chrono::seconds(30)));
        Next(wizard);
    });
    Shot(QStringLiteral("webalbum-ribbon-empty"));
    // A false result covers both a command that is not shown and one that is disabled.
    ASSERT_TRUE(ClickRibbon(*main, QStringLiteral("dxblbAddWebAlbum")))
        << "no Add Web Album on the ribbon";
    ASSERT_TRUE(WaitFor([&] { return add.Answered(); }));
    // A missing row turns into 0, which the check below refuses. The id is compared later with
    // that of the focused account node.
    const int32_t account = StoreScalar(QStringLiteral("select CVKDWPA_ID from "
                                                       "JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_NAME "
                                                       "= 'Holiday photos'"))
                                .toInt();
    ASSERT_NE(account, 0);
    const int32_t holiday = StoreScalar(QStringLiteral("select CVKDWPAB_ID from "
                                                       "JEB_VKD_WEB_PHOTO_ALBUM where "
                                                       "CVKDWPAB_ALBUM_ID = 'a1'"))
                                .toInt();
    ASSERT_NE(holiday, 0);

    // An album: its address can be copied and opened; the account's
    // commands are off.
    TVeySelectedAlbumRec album;
    ASSERT_TRUE(WaitFor([&] {
        // Repeated on each poll until the tree lists the album. The record is declared outside
        // because its address, type and parent are used further down.
        web->Tree()->SelectAlbumById(holiday);
        web->Tree()->GetFocusedAlbum(album);
        return album.Id == holiday;
    }));
    // An empty address would make the clipboard check below pass even if nothing had been copied.
    ASSERT_FALSE(album.Permalink.isEmpty());
    // This asks the main window's action and not a button. An unknown name, a hidden action and a
    // disabled one all count as off.
    const auto enabled = [main](const char* item) {
        QAction* action = main->Action(QString::fromLatin1(item));
        return action && action->isVisible() && action->isEnabled();
    };
    EXPECT_TRUE(enabled("dxblbAddWebAlbum"));
    EXPECT_TRUE(enabled("dxblbCopyWebAlbumURL"));
    EXPECT_TRUE(enabled("dxblbViewWebAlbumHomepage"));
    EXPECT_FALSE(enabled("dxblbConfigureWebAlbum"));
    EXPECT_FALSE(enabled("dxblbDeleteWebAlbum"));
    // With the clipboard emptied first, the text found afterwards must come from the command.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(ClickRibbon(*main, QStringLiteral("dxblbCopyWebAlbumURL")));
    EXPECT_EQ(QApplication::clipboard()->text(), album.Permalink);
    Shot(QStringLiteral("webalbum-ribbon-album"));
    // The node's type goes along with the call, and it decides which pop-up opens: an album's type
    // brings dxbpmenuAlbumNode, while the account's brings dxbpmenuPhotoOnlineAlbum further down.
    web->Tree()->OnAlbumContextPopup(album.AlbumType, 200, 200);
    QMenu* albumMenu = main->Menu(QStringLiteral("dxbpmenuAlbumNode"));
    ASSERT_NE(albumMenu, nullptr);
    ASSERT_TRUE(WaitFor([&] { return albumMenu->isVisible(); }, std::chrono::seconds(5)));
    // Separators are left out. The lists are compared as a whole, so the order of the commands
    // counts as well as their texts.
    QStringList albumItems;
    for (QAction* action : albumMenu->actions())
        if (!action->isSeparator())
            albumItems << action->text();
    EXPECT_EQ(albumItems, QStringList({"View Album Homepage", "Copy URL to clipboard"}));
    Shot(QStringLiteral("webalbum-album-menu"), albumMenu);
    albumMenu->close();

    // The account: configured, refreshed and deleted from the ribbon and its
    // pop-up.
    ASSERT_TRUE(WaitFor([&] {
        // Pid of the focused album leads up to its account. The next call writes the newly focused
        // node into the same record, so the poll ends once that record is an account, which has
        // type 3.
        web->Tree()->SelectAlbumById(album.Pid);
        web->Tree()->GetFocusedAlbum(album);
        return album.AlbumType == 3;
    }));
    EXPECT_EQ(album.Id, account);
    EXPECT_TRUE(enabled("dxblbConfigureWebAlbum"));
    EXPECT_TRUE(enabled("dxblbRefreshWebAlbum"));
    EXPECT_TRUE(enabled("dxblbDeleteWebAlbum"));
    // The same call as for the album, now with the account's type.
    web->Tree()->OnAlbumContextPopup(album.AlbumType, 200, 200);
    QMenu* accountMenu = main->Menu(QStringLiteral("dxbpmenuPhotoOnlineAlbum"));
    ASSERT_NE(accountMenu, nullptr);
    ASSERT_TRUE(WaitFor([&] { return accountMenu->isVisible(); }, std::chrono::seconds(5)));
    Shot(QStringLiteral("webalbum-account-menu"), accountMenu);
    accountMenu->close();
    // Both commands open the account wizard. Each round sets up its own answer before the click
    // and cancels the wizard again, so the account is unchanged when it is deleted below.
    for (const char* item : {"dxblbConfigureWebAlbum", "dxblbRefreshWebAlbum"}) {
        QString title;
        TModalAnswer opened(Named(QStringLiteral("frmKibWizardFTPAccountSetup")),
                            [&](QWidget& window) {
                                auto& wizard = static_cast<TfrmKibWizardFTPAccountSetup&>(window);
                                title = WizardTitle(wizard);
                                // The command's name becomes part of the picture's name, as in
                                // webalbum-dxblbRefreshWebAlbum, so the two rounds do not
                                // overwrite each other.
                                Shot(QStringLiteral("webalbum-%1").arg(QLatin1String(item)),
                                     &wizard);
                                wizard.CancelWizard();
                            });
        ASSERT_TRUE(ClickRibbon(*main, QString::fromLatin1(item))) << item;
        ASSERT_TRUE(WaitFor([&] { return opened.Answered(); })) << item;
        EXPECT_FALSE(title.isEmpty()) << item;
    }
    // Deleting asks first, so the reply to that question has to be in place before the click.
    SetMessageAnswers({{QStringLiteral("Are you sure you want to remove"), 6}});
    ASSERT_TRUE(ClickRibbon(*main, QStringLiteral("dxblbDeleteWebAlbum")));
    EXPECT_TRUE(WaitFor([] {
        // Polled, as the row may go some time after the click has returned. The cleanup then finds
        // no account and merely reloads the upload methods.
        return StoreScalar(QStringLiteral("select count(*) from JEB_VKD_WEB_PHOTO_ACC where "
                                          "CVKDWPA_NAME = 'Holiday photos'"))
                   .toInt() == 0;
    }));
    Shot(QStringLiteral("webalbum-ribbon-deleted"));
    // The prepared reply is withdrawn, so that it cannot confirm a removal in a later journey.
    SetMessageAnswers({});
}

// An entry with a picture shared to the WordPress peer while the blog's
// photos go to an FTP folder: the picture lands on the FTP peer and the post
// links it there.
TEST(StoragePublishJourney, APictureGoesToTheBlogsFTPStorageAndThePostLinksIt) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    const int32_t blog = AdminBlog();
    ASSERT_GT(blog, 0);
    FtpPeer peer(false);
    ASSERT_GT(peer.Port(), 0) << "the FTP peer did not start";
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    TVeySaveFTPAccountRec record;
    // The FTP folder /blog/ and the web address ending in /blog/ name the same place on the peer.
    // The upload goes in by the first and the post links the second, which is what lets the test
    // turn a link back into a file.
    record.Account = {0,
                      QStringLiteral("Blog pictures"),
                      QStringLiteral("tarn"),
                      QStringLiteral("secret"),
                      QStringLiteral("ftp://127.0.0.1"),
                      peer.Port(),
                      QStringLiteral("/blog/"),
                      QStringLiteral("http://127.0.0.1:%1/blog/").arg(peer.HttpPort()),
                      true};
    // A folder is stored along with the account because the blog is assigned a folder's id and not
    // the account's.
    record.Folders = {{QString::fromLatin1(kVeyDefaultFTPFolder), true}};
    TJovExecResultRec result;
    storage->SaveFTPAccount(record, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    // The account's id is read back from the record after the save, and it leads to the folder
    // that belongs to it.
    const QString folder = StoreScalar(QStringLiteral("select CVKDFD_ID from JEB_VKD_FTP_DIR "
                                                      "where CVKDFD_CVKDF_ID = %1")
                                           .arg(record.Account.Id));
    ASSERT_FALSE(folder.isEmpty());
    // The blog's photo storage as Assign Online Storage keeps it; taken back at the end.
    const auto assign = [blog](const QString& id, int kind) { AssignBlogStorage(blog, id, kind); };
    // A guard that runs its function on every way out of the test, a failed ASSERT included. The
    // function captures by reference, so the storage, the record and assign are declared above it
    // and outlive it.
    struct TUndo {
        std::function<void()> Run;
        ~TUndo() { Run(); }
    } undo{[&] {
        // The blog lets go of the folder before the account is deleted, so that it never points to
        // storage that is gone. The id is passed as text, which lets one call take a number or
        // "null".
        assign(QStringLiteral("null"), 0);
        TJovExecResultRec removed;
        storage->DeleteFTPAccount(record.Account.Id, removed);
        // The hook would otherwise answer the file dialogs of later journeys with this picture.
        SetKibFileDialogHook({});
        CloseEditors();
    }};
    // Assigned after the guard exists, so a failure from here on is still undone.
    assign(folder, 8);

    const QString picture = TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
    // Stands in for the user in the file dialog: it names the one file and returns true for a
    // dialog that was accepted. The path is captured by value, so the hook does not depend on the
    // local variable.
    SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
        files = {picture};
        return true;
    });
    SetMessageAnswers({});
    ClearMessages();
    // The title is the key by which the job and the post are found again, so it must not be shared
    // with an entry of an earlier run.
    const QString title = UniqueTitle(QStringLiteral("FTP picture"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Stored elsewhere: "));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window));
    // The entry is saved after the picture is seen in the body, otherwise it could be stored and
    // shared without it.
    ASSERT_TRUE(WaitObjectInBody(*window, std::chrono::seconds(10))) << "no picture in the body";
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{blog}, {}, {}}));
    // The wait is long because the job has both the upload to the FTP peer and the post itself to
    // get through.
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << JobFailure(title).toStdString();
    const QString content = PostColumn(QStringLiteral("post_content"), title);
    QString src;
    ASSERT_NO_FATAL_FAILURE(FirstPictureSource(content, src));
    // The prefix is checked first and then cut off: a link of this address plus x/p.png leaves
    // x/p.png, which is looked up under /blog/ in the peer's root.
    const QString web = QStringLiteral("http://127.0.0.1:%1/blog/").arg(peer.HttpPort());
    ASSERT_TRUE(src.startsWith(web)) << src.toStdString();
    QFile original(picture);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QFile stored(peer.Root() + QStringLiteral("/blog/") + src.mid(web.size()));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
    // Equal bytes show that the picture was neither re-encoded nor cut short on its way.
    EXPECT_EQ(stored.readAll(), original.readAll());
    // Fetching the link shows that a reader of the post gets the picture by it. A PNG file starts
    // with the byte 0x89 and the letters PNG; the escape ends before the P, which is no hex digit.
    EXPECT_TRUE(HttpGet(src).startsWith("\x89PNG")) << src.toStdString();
}

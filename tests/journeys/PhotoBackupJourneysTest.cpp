// A new user adds a web album account on the loopback album service without
// backing up, then backs up one of its albums from My Album's "Backup": the
// photos come into the store and show under the album. Backed up again with
// the originals, the one the service does not serve is named as not imported.

#include "../peers/albums/AlbumsPeer.h"
#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyPhotos.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataMainFunction.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibWizardFTPAccountSetup.h"
#include "KibWizardImportPhoto.h"
#include "LannixPhotoIntf.h"
#include "PhotoJourneySupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace journey;

namespace {

// Drives the account wizard once and the photo backup wizard twice against a loopback album peer,
// then reads the outcome from the store, the peer's transcript and My Album's cards. Each wizard
// is worked from inside a TModalAnswer handler, which is set up before the command that opens the
// window and hands its findings out through captured locals. The SHA-1 of the bytes the peer
// serves ties both sides together: the test computes it over HTTP and looks the photo up by it.
// The order matters, since the skipped backup must be seen to store nothing before a real one
// runs, and the transcript is cleared before each backup.
const QString kAccount = QStringLiteral("Backup walk");

// The page title tells which wizard page is on show. A missing label gives an empty string, so a
// comparison fails instead of reading through null.
QString Title(QWidget& wizard) {
    auto* title = wizard.findChild<QLabel*>(QStringLiteral("lblPageMainTitle"));
    return title ? title->text() : QString();
}

// The button is looked up at each press and only inside this wizard, so one of the same name in
// another window is not taken.
void Press(QWidget& wizard, const char* button) {
    Click(wizard.findChild<QPushButton*>(QString::fromLatin1(button)));
}

// A failed step closes the wizard, so the journey ends instead of waiting.
struct TCloseOnExit {
    // Held by reference: the guard is declared inside the handler, where the window is still
    // alive.
    TfrmJovWizard& Wizard;
    // A failed ASSERT returns from the handler, and this destructor runs on that path too. A
    // wizard that has already closed is left alone.
    ~TCloseOnExit() {
        if (Wizard.isVisible())
            Wizard.CancelWizard();
    }
};

// put() receives the interface as an out parameter, and the returned IPtr holds it for the caller.
IPtr<IVeyDBTaskPhoto> Photos() {
    IPtr<IVeyDBTaskPhoto> photos;
    LannixRoot()->GetPhoto(photos.put());
    return photos;
}

// The photos of those hashes leave the store, with their web copies.
void RemovePhotos(const QStringList& hashes) {
    const IPtr<IVeyDBTaskPhoto> photos = Photos();
    // The store answers 0 for a hash it does not hold, so the inner loop takes photos with the
    // same bytes one after another and passes over an absent hash at once.
    for (const QString& hash : hashes)
        while (const int32_t id = photos->GetPhotoIdByHash(hash))
            photos->RemovePhoto(id, 0);
}

// The account and the photos go at the end, passed or not, so later
// journeys start as before.
struct TCleanUp {
    // Filled while the test runs and read at its end, so a hash has to be added before the backup
    // that may store its photo.
    QStringList Hashes;
    ~TCleanUp() {
        // The test never receives the account's id, so it is looked up by name. The result is
        // empty when the journey ended before the account was added.
        const QString id = StoreScalar(
            QStringLiteral("select CVKDWPA_ID from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_NAME = '%1'")
                .arg(kAccount));
        if (!id.isEmpty() && dmPhotoAlbum())
            dmPhotoAlbum()->DeleteWebPhotoAccount(id.toInt());
        RemovePhotos(Hashes);
        // Reloaded last, after the account and the photos are gone, so that it runs on the store
        // as later journeys will find it.
        if (dmImageUploadMethod())
            dmImageUploadMethod()->Reload();
    }
};

// The album's row clicked where the user clicks it, on its name.
bool ClickAlbum(TframOnlineAlbum& frame, const QString& name) {
    // False means no tree, no model or no such name; the callers assert on it.
    QTreeView* tree = ChildOf<QTreeView>(&frame);
    if (!tree || !tree->model())
        return false;
    // The search runs down the name column from the first row and, being recursive, into child
    // rows as well. It stops at the first exact match.
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, TframOnlineAlbum::colName), Qt::DisplayRole,
                             name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    // Scrolling comes before the click because visualRect gives a place in the viewport, and a row
    // outside it could not be hit.
    tree->scrollTo(found.front());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.front()).center());
    // Lets events queued by the click be handled before the caller reads the selection.
    QApplication::processEvents();
    return true;
}

}  // namespace

TEST(PhotoBackupJourneys, ANewUserBacksUpAWebAlbumFromTheRibbonAndSeesItsPhotosUnderIt) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    AlbumsPeer peer;
    ASSERT_GT(peer.Port(), 0) << "the album service did not start";
    // Written before the account wizard opens, which is expected to offer "Token Albums" among its
    // providers.
    peer.WriteProviders();
    // Declared after the peer and so destroyed before it: the album service still answers while
    // the account is being deleted.
    TCleanUp cleanUp;
    // The album "Holiday" holds two photos; their thumbnails are what a
    // thumbnail backup stores.
    for (const char* name : {"h1.png", "h2.png"}) {
        // Fetched over HTTP like the backup's own requests, so the hash covers the bytes as
        // served.
        const QByteArray thumb =
            HttpGet(peer.Base() + QStringLiteral("/thumbs/") + QString::fromLatin1(name));
        // These four bytes open every PNG file. Without the check an error page would be hashed,
        // and the later lookups would fail for an unclear reason.
        ASSERT_TRUE(thumb.startsWith("\x89PNG")) << name;
        // Upper-case hex, 40 digits for a SHA-1, is the form the store is searched by.
        cleanUp.Hashes << QString::fromLatin1(
            QCryptographicHash::hash(thumb, QCryptographicHash::Sha1).toHex().toUpper());
    }
    // Another journey may have backed them up already.
    RemovePhotos(cleanUp.Hashes);
    ClearMessages();

    TfrmKibMain* main = nullptr;
    TJebNavBar* bar = nullptr;
    TJovPhotoWebAlbumViewController* web = nullptr;
    // A fatal failure inside a helper returns only from the helper. This wrapper stops the test
    // too, before the three pointers are used.
    ASSERT_NO_FATAL_FAILURE(ShowWebAlbums(main, bar, web));

    // The account, its backup skipped.
    bool added = false;
    TModalAnswer account(
        Named(QStringLiteral("frmKibWizardFTPAccountSetup")), [&](QWidget& window) {
            // The cast rests on the object name matched by Named above.
            auto& wizard = static_cast<TfrmKibWizardFTPAccountSetup&>(window);
            const TCloseOnExit close{wizard};
            const QList<QTreeWidgetItem*> token =
                wizard.lstProviders->findItems(QStringLiteral("Token Albums"), Qt::MatchExactly);
            ASSERT_EQ(token.size(), 1);
            wizard.lstProviders->setCurrentItem(token.front());
            Press(wizard, "btnNext");
            ASSERT_EQ(Title(wizard), "Web Album Account Properties");
            Type(wizard.edtAccountName, kAccount);
            Type(wizard.edtUserName, QStringLiteral("alice"));
            Type(wizard.edtPassword, QStringLiteral("secret"));
            Press(wizard, "btnNext");
            // This page is waited for, while the one before it is read straight after the press.
            ASSERT_TRUE(WaitFor([&] { return Title(wizard) == "Back Up Photos"; },
                                std::chrono::seconds(30)));
            // On this page btnCancel declines the backup only: the wizard goes on to "Web Album
            // List" instead of closing.
            Press(wizard, "btnCancel");
            ASSERT_TRUE(WaitFor([&] { return Title(wizard) == "Web Album List"; },
                                std::chrono::seconds(30)));
            Press(wizard, "btnNext");
            // Reached only when every ASSERT above has passed. They leave the lambda, not the
            // test, so the check of this flag after the wait is what stops the journey.
            added = true;
        });
    web->Action(0)->trigger();
    ASSERT_TRUE(WaitFor([&] { return account.Answered(); }));
    ASSERT_TRUE(added) << MessagesShown().join(u'|').toStdString();
    // A 0 for both hashes shows that skipping stored nothing; otherwise the backup below could
    // pass on photos that were already there.
    for (const QString& hash : cleanUp.Hashes)
        ASSERT_EQ(Photos()->GetPhotoIdByHash(hash), 0) << "the skipped backup ran";
    // Turns the service's album id 'a1' into the store's own key, limited to this account. With no
    // row the text is empty and toInt gives 0, which the next assertion catches.
    const int32_t holiday =
        StoreScalar(QStringLiteral("select CVKDWPAB_ID from JEB_VKD_WEB_PHOTO_ALBUM join "
                                   "JEB_VKD_WEB_PHOTO_ACC on CVKDWPA_ID = CVKDWPAB_CVKDWPA_ID "
                                   "where CVKDWPAB_ALBUM_ID = 'a1' and CVKDWPA_NAME = '%1'")
                        .arg(kAccount))
            .toInt();
    ASSERT_NE(holiday, 0);

    // Drops the requests made while the account was added, so the exact comparison below sees the
    // backup's alone.
    peer.ClearTranscript();
    ClearMessages();
    QStringList statuses;
    TModalAnswer backup(Named(QStringLiteral("frmKibWizardImportPhoto")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardImportPhoto&>(window);
        const TCloseOnExit close{wizard};
        EXPECT_EQ(Title(wizard), "Select Web Album");
        auto* albums = dynamic_cast<TframOnlineAlbum*>(wizard.Parts().AlbumList());
        ASSERT_NE(albums, nullptr);
        // Nothing ticked: the wizard says so and stays.
        Press(wizard, "btnNext");
        // value(0) gives an empty string when no message was shown, where indexing an empty list
        // would be out of range.
        EXPECT_EQ(MessagesShown().value(0),
                  "Please select at least one web album to backup your photo.");
        EXPECT_EQ(Title(wizard), "Select Web Album");
        ASSERT_TRUE(ClickAlbum(*albums, QStringLiteral("Holiday")));
        TVeySelectedAlbumArray ticked;
        // Reads back what the click ticked, to prove that the wizard holds the store's key for
        // this album and no second one.
        albums->GetSelectedAlbums(ticked);
        ASSERT_EQ(ticked.size(), 1);
        EXPECT_EQ(ticked[0].Id, holiday);
        Shot(QStringLiteral("photobackup-albums"), &wizard);
        Press(wizard, "btnNext");
        ASSERT_EQ(Title(wizard), "Backup Options");
        EXPECT_TRUE(wizard.rbThumbnailOnly->isChecked());
        Shot(QStringLiteral("photobackup-options"), &wizard);
        // Each status as the wizard writes it: on a busy machine the next one
        // can replace it before a poll sees it.
        const auto record = [&] {
            // Repeats in a row are dropped: the texts A, A, B are kept as A, B.
            const QString text = wizard.lblStatus->text();
            if (statuses.isEmpty() || statuses.last() != text)
                statuses << text;
        };
        IKibPhotoBackupParts& parts = wizard.Parts();
        // Each hook is wrapped, not replaced. The capture copies the present handler before the
        // assignment overwrites it, and next runs first because it writes the label that record
        // then reads. All three must be in place before the press that starts the run.
        parts.OnAccountBegin = [record, next = parts.OnAccountBegin](int32_t key) {
            next(key);
            record();
        };
        parts.OnAlbumBegin = [record, next = parts.OnAlbumBegin](int32_t photos, int32_t album) {
            next(photos, album);
            record();
        };
        parts.OnBackupComplete = [record, next = parts.OnBackupComplete] {
            next();
            record();
        };
        Press(wizard, "btnNext");
        EXPECT_EQ(Title(wizard), "Processing");
        // Until the wizard closes itself.
        bool shot = false;
        (void)WaitFor(
            [&] {
                // Polled from within the wait because the wizard closes by itself; the flag keeps
                // it to one picture.
                if (!shot && wizard.lblStatus->text().startsWith(QStringLiteral("Finish"))) {
                    shot = true;
                    Shot(QStringLiteral("photobackup-finished"), &wizard);
                }
                return !wizard.isVisible();
            },
            std::chrono::seconds(60));
    });
    // Web Album > Accounts > Backup.
    ASSERT_TRUE(RunCommand(QStringLiteral("dxblbImportPhoto"), main));
    ASSERT_TRUE(WaitFor([&] { return backup.Answered(); }));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Account: %1\r\nTotal Album: 1").arg(kAccount)))
        << statuses.join(u'|').toStdString();
    // On an empty list this asks for value(-1), which yields an empty string, so the check fails
    // with its message.
    EXPECT_EQ(statuses.value(statuses.size() - 1), "Finish imported all photos")
        << statuses.join(u'|').toStdString();

    // Only the ticked album was listed, and its two thumbnails fetched.
    EXPECT_EQ(
        peer.Transcript(),
        (QStringList{QStringLiteral("POST /api/photos Bearer tok-alice {\"album\":\"a1\"}"),
                     QStringLiteral("GET /thumbs/h1.png"), QStringLiteral("GET /thumbs/h2.png")}));
    QList<int32_t> ids;
    for (const QString& hash : cleanUp.Hashes) {
        const int32_t id = Photos()->GetPhotoIdByHash(hash);
        ASSERT_NE(id, 0) << "a photo did not arrive";
        ids << id;
        // "/alice/" has 7 characters, so the prefix compared is the base address plus that folder.
        // The web copy must point at the user's photo on the service, not at the /thumbs/ address
        // its bytes came from.
        EXPECT_EQ(StoreScalar(QStringLiteral("select CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO "
                                             "where CVKDWP_CVKDP_ID = %1 and CVKDWP_ALBUM_ID = %2")
                                  .arg(id)
                                  .arg(holiday))
                      .left(peer.Base().size() + 7),
                  peer.Base() + QStringLiteral("/alice/"));
    }

    // My Album shows them under the album.
    TframMyPhoto* pane = JovMyPhotos()->DataPane();
    ASSERT_NE(pane, nullptr);
    // Expanded first so that the album's row is laid out and can be clicked.
    web->Tree()->FullExpand();
    ASSERT_TRUE(ClickAlbum(*web->Tree(), QStringLiteral("Holiday")));
    ASSERT_TRUE(
        WaitFor([&] { return pane->Cards()->model()->rowCount() == 2; }, std::chrono::seconds(20)))
        << pane->Cards()->model()->rowCount();
    // The two cards are joined before the search, so the check does not depend on their order.
    QStringList cards;
    for (int row = 0; row < 2; ++row)
        cards << RowTexts(pane->Cards(), row).join(u' ');
    EXPECT_TRUE(cards.join(u'|').contains(QStringLiteral("Beach")))
        << cards.join(u'|').toStdString();
    EXPECT_TRUE(cards.join(u'|').contains(QStringLiteral("Dunes")))
        << cards.join(u'|').toStdString();
    Shot(QStringLiteral("photobackup-my-album"));

    // With the originals: the service serves only Beach's.
    const QByteArray beach = HttpGet(peer.Base() + QStringLiteral("/alice/holiday/p1"));
    // FF D8 opens a JPEG file, which tells a served original from an error reply.
    ASSERT_TRUE(beach.startsWith("\xFF\xD8")) << "the fake serves no original of Beach";
    const QString beachHash = QString::fromLatin1(
        QCryptographicHash::hash(beach, QCryptographicHash::Sha1).toHex().toUpper());
    cleanUp.Hashes << beachHash;
    // A copy left by an earlier run would satisfy the last check even if this backup brought
    // nothing.
    RemovePhotos({beachHash});
    peer.ClearTranscript();
    QString last;
    bool closeShown = false;
    TModalAnswer originals(Named(QStringLiteral("frmKibWizardImportPhoto")), [&](QWidget& window) {
        auto& wizard = static_cast<TfrmKibWizardImportPhoto&>(window);
        const TCloseOnExit close{wizard};
        auto* albums = dynamic_cast<TframOnlineAlbum*>(wizard.Parts().AlbumList());
        ASSERT_NE(albums, nullptr);
        ASSERT_TRUE(ClickAlbum(*albums, QStringLiteral("Holiday")));
        Press(wizard, "btnNext");
        // The options page starts on thumbnails, as the first run checked, so the originals have
        // to be chosen.
        Click(wizard.rbOriginal);
        Press(wizard, "btnNext");
        // The run ends on its page, which stays until the user closes it.
        ASSERT_TRUE(WaitFor([&] { return wizard.acCancel()->text() == "&Close"; },
                            std::chrono::seconds(60)))
            << wizard.lblStatus->text().toStdString();
        // Text and visibility are read before the press below, which closes the wizard.
        last = wizard.lblStatus->text();
        closeShown = wizard.isVisible();
        Shot(QStringLiteral("photobackup-originals"), &wizard);
        Press(wizard, "btnCancel");
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("dxblbImportPhoto"), main));
    ASSERT_TRUE(WaitFor([&] { return originals.Answered(); }));
    EXPECT_TRUE(closeShown);
    // Of the two photos p1 (Beach) arrives and p2 (Dunes) gets a 404, hence 1 of 2. The status has
    // to give the photo's name and the reason.
    EXPECT_TRUE(
        last.startsWith(QStringLiteral("Imported 1 of 2 photo(s)\r\nNot imported:\r\n"
                                       "Dunes: The service did not serve the photo: ")))
        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("404"))) << last.toStdString();
    // The list is exact, so a second request for the refused original would fail here, as would a
    // thumbnail fetched in its place.
    EXPECT_EQ(peer.Transcript(),
              (QStringList{QStringLiteral("POST /api/photos Bearer tok-alice {\"album\":\"a1\"}"),
                           QStringLiteral("GET /alice/holiday/p1"),
                           QStringLiteral("GET /alice/holiday/p2")}));
    EXPECT_NE(Photos()->GetPhotoIdByHash(beachHash), 0) << "Beach's original did not arrive";
}

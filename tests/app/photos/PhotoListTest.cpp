/*
 * Checks the photo list frame: which commands a shown node allows, and what copying links,
 * sharing, deleting and opening do with the selected cards; the last test asks the album data
 * module directly. A test first loads the shared album data set and then tells the frame which
 * node is shown, since the frame works on that set. Questions are answered by a hook that records
 * their text, and the work of other modules is caught by lambdas in host_. The frame is made last
 * and destroyed first, because it uses the data module and the host.
 */
#include "DataSet.h"
#include "FbDatabase.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataStore.h"
#include "KibFormPhotoEditor.h"
#include "KibFrameMyPhoto.h"
#include "KibLibDlg.h"
#include "PhotoStore.h"
#include "TestPhotoHost.h"
#include "TestProgramState.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

namespace {

class PhotoList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.Open());
        SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Asked.append(request.Text);
            return TKibMessageAnswer{Answer, false};
        });
        frame_ = std::make_unique<TframMyPhoto>(host_);
    }
    void TearDown() override {
        frame_.reset();
        SetKibMessageAnswerHook({});
        SetdmApplicationMain(nullptr);
        store_.Close();
        ResetProgramState();
    }
    TClientDataSet& Photos() { return dmPhotoAlbum()->PhotoAlbum(); }
    // Loads the tag's photos and then shows the node. Both calls get the same tag and type, or the
    // frame would show one node over the photos of another.
    void ShowTag(const QString& tag) {
        dmPhotoAlbum()->LoadTagPhotos(Photos(), tag, 15);
        frame_->ShowTag(15, tag);
    }
    void ShowAlbum(int32_t album) {
        dmPhotoAlbum()->LoadPhotos(Photos(), album, 5);
        frame_->ShowWebAlbum(album, 5);
    }
    // Keeps the order of the names, so a result can be compared with the order in which cards were
    // selected.
    QList<int32_t> Ids(std::initializer_list<const char*> names) {
        QList<int32_t> ids;
        for (const char* name : names)
            ids.append(store_.IdOf(QString::fromLatin1(name)));
        return ids;
    }

    TTestPhotoHost host_;
    TPhotoStore store_;
    std::unique_ptr<TframMyPhoto> frame_;
    QStringList Asked;
    int Answer = IDYES;
};

TEST_F(PhotoList, ThePhotoCommandsFollowTheShownNode) {
    struct TCase {
        int16_t View;
        uint8_t Type;
        bool Enabled;
    };
    // Account nodes and tag roots list albums or tags: nothing to edit there.
    const TCase cases[] = {{1, 0, false}, {1, 1, false},  {1, 3, false},
                           {1, 7, false}, {1, 10, false}, {1, 5, true},
                           {2, 0, false}, {2, 14, false}, {2, 15, true}};
    for (const TCase& c : cases) {
        // Each case starts from a loaded album, so a command that is off is off because of the
        // node and not for want of photos.
        ShowAlbum(501);
        if (c.View == 1)
            frame_->ShowWebAlbum(501, c.Type);
        else
            frame_->ShowTag(c.Type, QStringLiteral("Holiday"));
        // View 0 is the one with cards, where a photo must be selected for the commands to act on;
        // the other nodes show a table of albums or tags.
        if (frame_->ShownView() == 0)
            frame_->SelectFirstIfNone();
        frame_->UpdateActions();
        SCOPED_TRACE(testing::Message() << "view " << c.View << " type " << int(c.Type));
        for (QAction* action : {frame_->acEditPhoto, frame_->acDeletePhoto, frame_->acUploadPhoto})
            EXPECT_EQ(action->isEnabled(), c.Enabled) << action->objectName().toStdString();
    }
    // The last case was one with the other commands enabled, so this one stays off even there.
    EXPECT_FALSE(frame_->acViewPhoto->isEnabled());
}

TEST_F(PhotoList, LinksInATagViewComeFromEachCardsOwnAlbum) {
    ShowTag(QStringLiteral("Holiday"));
    ASSERT_EQ(Photos().RecordCount(), 3);
    // Harbour (502) first, then Beach (501): each its own address.
    frame_->SelectPhotos(Ids({"Harbour", "Beach"}));
    // The order of selection is kept, and the copied links follow it.
    ASSERT_EQ(frame_->SelectedPhotoIds(), Ids({"Harbour", "Beach"}));
    frame_->CopyPhotoLinks();
    // Links are separated by an empty line, with nothing after the last.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              TPhotoStore::UrlOf(QStringLiteral("Harbour")) + "\r\n\r\n" +
                  TPhotoStore::UrlOf(QStringLiteral("Beach")));

    // In an album the row's own album answers.
    ShowAlbum(502);
    frame_->SelectPhotos(Ids({"Market"}));
    frame_->CopyPhotoLinks();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TPhotoStore::UrlOf(QStringLiteral("Market")));
}

TEST_F(PhotoList, SharingSkipsShortcutsAndAsksAboutTheRest) {
    QList<int32_t> shared;
    int setUps = 0;
    bool configured = false;
    host_.HasConfiguredWebAlbumCall = [&] { return configured; };
    host_.SetUpWebAlbumCall = [&](QWidget*) { ++setUps; };
    host_.SharePhotosCall = [&](const QList<int32_t>& ids, QWidget*) { shared = ids; };
    ShowTag(QStringLiteral("Shortcuts"));
    frame_->SelectPhotos(Ids({"Link", "Beach"}));

    // No web album: the set-up question, nothing shared.
    frame_->SharePhotos();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith("You have not yet set up your web album account."));
    EXPECT_EQ(setUps, 1);
    // Yes ran the set-up, but configured is still false, so the sharing does not go on by itself.
    EXPECT_TRUE(shared.isEmpty());

    configured = true;
    Asked.clear();
    Answer = IDNO;
    frame_->SharePhotos();
    ASSERT_EQ(Asked.size(), 1);
    // Two cards are selected and Link is not downloaded, so 1 is left out and 1 remains.
    EXPECT_EQ(Asked[0],
              "You can't share 1 of the selected photos because they are not downloaded "
              "yet.\r\nDo you want to share the remaining 1 photos?");
    EXPECT_TRUE(shared.isEmpty());
    Answer = IDYES;
    frame_->SharePhotos();
    EXPECT_EQ(shared, Ids({"Beach"}));

    Asked.clear();
    frame_->SelectPhotos(Ids({"Link"}));
    frame_->SharePhotos();
    ASSERT_EQ(Asked.size(), 1);
    // With nothing left to share the message only states this and offers no choice.
    EXPECT_EQ(Asked[0], "You can't share these photos because they are not downloaded yet.");
}

TEST_F(PhotoList, DeletingLocalAndWebGoesToTheTaskManagerAndLocalOnlyToTheStore) {
    QList<int32_t> deleted;
    uint8_t flag = 0;
    QString asked;
    bool localOnly = false;
    // Stands in for the delete dialog: it answers Yes and returns the local-only choice through
    // the reference.
    host_.AskDeletePhotosCall = [&](const QString& text, bool& local, QWidget*) {
        asked = text;
        local = localOnly;
        return IDYES;
    };
    host_.DeleteLocalPhotosCall = [&](const QList<int32_t>& ids, uint8_t f) {
        deleted = ids;
        flag = f;
    };
    ShowAlbum(501);
    frame_->SelectPhotos(Ids({"Dunes", "Beach"}));
    frame_->DeletePhotos();
    EXPECT_EQ(asked, "2 photos have been selected. Are you sure you want to delete all?");
    EXPECT_EQ(deleted, Ids({"Dunes", "Beach"}));
    EXPECT_EQ(flag, 1);
    // Both cards are still there: the deletion was handed over with its ids, not carried out by
    // the frame.
    EXPECT_EQ(Photos().RecordCount(), 2);

    deleted.clear();
    localOnly = true;
    frame_->SelectPhotos(Ids({"Dunes"}));
    frame_->DeletePhotos();
    // A single photo is asked about by its text, several by their count.
    EXPECT_EQ(asked, "Do you want to delete \"Dunes view\"?");
    // Local-only deletion does not go through the host call, so the list cleared above stays
    // empty.
    EXPECT_TRUE(deleted.isEmpty());
    // Its web copy stays, so the card stays as a shortcut.
    EXPECT_EQ(dmPhotoAlbum()->CountWebCopies(store_.IdOf(QStringLiteral("Dunes"))), 1);
}

TEST_F(PhotoList, EnterOpensTheEditorAndDoubleClickingARootRowOpensIt) {
    ShowAlbum(502);
    frame_->SelectPhotos(Ids({"Market"}));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key at once, so the window is already open when the next lines look
    // for it.
    QCoreApplication::sendEvent(frame_->Cards(), &enter);
    // The window steps through the album's two cards, Next wrapping.
    std::unique_ptr<TfrmKibPhotoEditor> window(
        TfrmKibPhotoEditor::FindByPhoto(store_.IdOf(QStringLiteral("Market"))));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->acNext->isEnabled());
    window->acNext->trigger();
    window->acNext->trigger();
    EXPECT_EQ(window->CurrentPhotoId(), store_.IdOf(QStringLiteral("Market")));
    EXPECT_EQ(window->edtName->text(), "Market");
    // The window goes before the frame turns to another node, since it steps through the album set
    // they share.
    window.reset();

    host_.TagsOfCall = [](int) {
        return QList<QPair<QString, int>>{{QStringLiteral("Holiday"), 15}};
    };
    QString openedTag;
    frame_->OnTagOpen = [&](const QString& name, int type) {
        openedTag = name + QString::number(type);
    };
    // A tag root shows the table of tags, view 1, filled from the host's list set above.
    frame_->ShowTag(0, QString());
    ASSERT_EQ(frame_->ShownView(), 1);
    ASSERT_EQ(frame_->RootTable()->topLevelItemCount(), 1);
    frame_->RootTable()->setCurrentItem(frame_->RootTable()->topLevelItem(0));
    emit frame_->RootTable()->itemDoubleClicked(frame_->RootTable()->topLevelItem(0), 0);
    // The double-click passes on both the name and the type of the row, Holiday and 15.
    EXPECT_EQ(openedTag, "Holiday15");
}

}  // namespace

namespace {

TEST_F(PhotoList, EveryAlbumHoldsTheStoresPhotosAndAnUnknownOneNone) {
    dmPhotoAlbum()->AddDefaultAlbums();
    dmPhotoAlbum()->LoadAlbums();
    const TDateTime now = Now();
    const int32_t trips = dmPhotoAlbum()->SaveAlbum(
        dmPhotoAlbum()->PhotoGroup(), QStringLiteral("Trips"), 0, -11, false, now, now);
    // No photo was put into Trips, yet it counts as having photos because the store has some.
    EXPECT_TRUE(dmPhotoAlbum()->HasPhotos(trips));
    // An id that is not among the albums gives false, even while the store has photos.
    EXPECT_FALSE(dmPhotoAlbum()->HasPhotos(trips + 1000));
    // Empties the photo table without going through the album module, so the next answer has to
    // come from the store and not from anything remembered.
    RunStoreWrite([](TFbQuery& q) {
        q.SetSQL(QStringLiteral("delete from JEB_VKD_PHOTO"));
        q.Execute();
    });
    EXPECT_FALSE(dmPhotoAlbum()->HasPhotos(trips));
}

}  // namespace

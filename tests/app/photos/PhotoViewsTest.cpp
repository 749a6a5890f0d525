/*
 * Runs the web album view on a seeded store with a real frame and photo controller, and only the
 * photo host replaced. The fixture puts up the program-wide objects in the order they depend on
 * each other, and TearDown removes them so that the next case starts fresh. Cases create views
 * through the controller's view list, move the focus in the album tree and read the outcome from
 * the tree data, the settings file and the recorded questions.
 */
#include "DataSet.h"
#include "FbDatabase.h"
#include "IniFile.h"
#include "JovFileStorage.h"
#include "JovMyPhotos.h"
#include "KibAppPathController.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataStore.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameOnlineAlbum.h"
#include "KibLibDlg.h"
#include "KibPhotoModules.h"
#include "NoWebAlbumSetup.h"
#include "PhotoStore.h"
#include "TestPhotoHost.h"
#include "TestProgramState.h"
#include "VeyBlogManagerRecords.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QFile>

namespace {

// Three FTP accounts whose default folders are web albums.
class WebAlbumView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.Open());
        // The user's folders in the test's own: the views keep their settings there.
        const QString home = store_.Folder() + QStringLiteral("/home");
        // Set before the path and file storage objects are made. The assertion on GetFilePath(9)
        // below stops the case if the settings file would still land outside the test's home.
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
        settings_ =
            std::make_unique<TTestSettingsRoot>(store_.Folder() + QStringLiteral("/settings"));
        SetKibAppPathController(
            std::make_unique<TKibAppPathController>(QCoreApplication::applicationFilePath()));
        SetJovFileStorage(std::make_unique<TJovFileStorage>());
        ASSERT_TRUE(JovFileStorage()->GetFilePath(9).startsWith(home));
        // Gives accounts 801 to 803, named Site 1 to Site 3, with folders 811 to 813 pointing back
        // to them.
        for (int i = 1; i <= 3; ++i)
            RunStoreWrite([&](TFbQuery& q) {
                q.SetSQL(
                    QStringLiteral("insert into JEB_VKD_FTP (CVKDF_ID, CVKDF_NAME) values "
                                   "(:ID, :NAME)"));
                q.SetParam(QStringLiteral("ID"), 800 + i);
                q.SetParam(QStringLiteral("NAME"), QStringLiteral("Site %1").arg(i));
                q.Execute();
                // The same query object is used again, so its parameters are set anew for the
                // second statement.
                q.SetSQL(
                    QStringLiteral("insert into JEB_VKD_FTP_DIR (CVKDFD_ID, CVKDFD_CVKDF_ID, "
                                   "CVKDFD_NAME, CVKDFD_AS_WEB_ALBUM) values (:ID, :FTP, "
                                   "'VEY_DEFAULT_ALBUM', 'Y')"));
                q.SetParam(QStringLiteral("ID"), 810 + i);
                q.SetParam(QStringLiteral("FTP"), 800 + i);
                q.Execute();
            });
        SetdmImageUploadMethod(std::make_unique<TdmImageUploadMethod>());
        // Comes after the inserts, because the album tree read by the cases is filled from the
        // stored rows.
        dmImageUploadMethod()->LoadAll();
        // Answers every question with yes and keeps its text. The hook captures the fixture, so
        // TearDown has to clear it before the fixture is gone.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Asked.append(request.Text);
            return TKibMessageAnswer{IDYES, false};
        });
        SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
        frame_ = std::make_unique<TframMyPhoto>(host_);
        // The controller gets a plain pointer to the frame, which the fixture goes on owning.
        JovMyPhotos()->SetDataPane(frame_.get());
    }
    void TearDown() override {
        // The controller goes first, since it was given a plain pointer to the frame. The data
        // module is removed before the store is closed.
        SetJovMyPhotos(nullptr);
        frame_.reset();
        SetKibMessageAnswerHook({});
        SetdmImageUploadMethod(nullptr);
        SetJovFileStorage(nullptr);
        SetKibAppPathController(nullptr);
        settings_.reset();
        store_.Close();
        ResetProgramState();
    }
    TJovPhotoWebAlbumViewController* MakeView() {
        // The cast is unchecked and relies on view kind 1 being the web album view.
        return static_cast<TJovPhotoWebAlbumViewController*>(
            JovMyPhotos()->ViewList().CreateView(1));
    }
    void Free(TJovPhotoWebAlbumViewController* view) {
        // Views are removed through the list that created them, not deleted directly.
        JovMyPhotos()->ViewList().RemoveAndFree(view);
    }
    static int32_t Focused(TJovPhotoWebAlbumViewController& view) {
        TVeySelectedAlbumRec album;
        view.Tree()->GetFocusedAlbum(album);
        return album.Id;
    }
    // The ids of the FTP accounts in the web album tree, in tree order.
    static QList<int32_t> Accounts() {
        QList<int32_t> ids;
        TClientDataSet& tree = dmImageUploadMethod()->cdsWebAlbumTree();
        // The tree mixes several kinds of node; rows with METHODTYPE 7 are the accounts, and the
        // rest are skipped.
        for (int row = 0; row < tree.RecordCount(); ++row)
            if (tree.ValueAt(row, tree.FieldIndex(QStringLiteral("METHODTYPE"))).toInt() == 7)
                ids.append(tree.ValueAt(row, tree.FieldIndex(QStringLiteral("ID"))).toInt());
        return ids;
    }
    int32_t StoredLast() {
        TIniFile ini(JovFileStorage()->GetFilePath(9));
        // The default of -100 keeps "nothing written" apart from -1, which is the root.
        return ini.ReadInteger(QStringLiteral("WebAlbumView"), QStringLiteral("LastFocusedAlbum"),
                               -100);
    }

    TTestPhotoHost host_;
    TPhotoStore store_;
    std::unique_ptr<TTestSettingsRoot> settings_;
    std::unique_ptr<TframMyPhoto> frame_;
    QStringList Asked;
};

TEST_F(WebAlbumView, TheLastAlbumIsWrittenOnCloseAndRestored) {
    // The ids are read from the tree instead of being assumed from the inserted rows.
    const QList<int32_t> accounts = Accounts();
    ASSERT_EQ(accounts.size(), 3);
    TJovPhotoWebAlbumViewController* view = MakeView();
    view->ReloadNavigation();
    EXPECT_EQ(Focused(*view), -1);  // nothing stored: the root (-1)
    // The middle account is chosen so that a restored focus can't be mistaken for the root or for
    // the first node.
    view->ShowAlbumItems(accounts[1]);
    EXPECT_EQ(Focused(*view), accounts[1]);
    // Freeing the view is what writes the focused album, so StoredLast may only be read after it.
    Free(view);
    EXPECT_EQ(StoredLast(), accounts[1]);

    view = MakeView();
    // A new view has nothing in memory from the first one, so the focus seen next must come from
    // the settings file.
    view->ReloadNavigation();
    EXPECT_EQ(Focused(*view), accounts[1]);
    // An account node lists its albums and offers no photo command.
    view->ApplySelection();
    EXPECT_EQ(frame_->ShownView(), 2);
    EXPECT_FALSE(frame_->acEditPhoto->isEnabled());
    EXPECT_TRUE(view->Action(2)->isEnabled());
    Free(view);
}

TEST_F(WebAlbumView, AfterADeletionTheFocusGoesNextThenPreviousThenNowhere) {
    const QList<int32_t> accounts = Accounts();
    ASSERT_EQ(accounts.size(), 3);
    TJovPhotoWebAlbumViewController* view = MakeView();
    view->ReloadData();
    view->ShowAlbumItems(accounts[1]);
    // Starting at the middle of [0, 1, 2], the first deletion moves the focus to the next account,
    // 2. Deleting that one leaves no next, so it falls back to 0. Deleting 0 empties the list, and
    // action 2 is switched off.
    view->DeleteWebAlbum();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], "Are you sure that you want to stop using \"Site 2\" as web album?");
    EXPECT_EQ(Accounts(), QList<int32_t>({accounts[0], accounts[2]}));
    EXPECT_EQ(Focused(*view), accounts[2]);
    view->DeleteWebAlbum();
    EXPECT_EQ(Focused(*view), accounts[0]);
    view->DeleteWebAlbum();
    EXPECT_TRUE(Accounts().isEmpty());
    EXPECT_FALSE(view->Action(2)->isEnabled());
    Free(view);
}

}  // namespace

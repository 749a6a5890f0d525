/*
 * Drives the assign-storage dialog over a freshly filled store and checks which tree entries it
 * takes as a target. The fixture signs in to a temporary database, saves one FTP account with two
 * folders and one photo-service account with an album, and keeps their ids for the tests. The
 * storage module is loaded last and handed to each dialog. A test then calls Prepare with the
 * current target, looks at the OK action and the blog-server box, and lets Accept copy the choice
 * into a record.
 */
#include "FbDatabase.h"
#include "JebDBTreeList.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataTavrickDB.h"
#include "KibFrameOnlineAlbum.h"
#include "KibLibraryLoader.h"
#include "KibWizardAssignOnlineStorage.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixTestStore.h"
#include "StoreModule.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

namespace {

// Screenshots for a person to look at, only where TARNWICK_SHOTS_DIR says.
void GrabDialog(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TARNWICK_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    // A widget has to be laid out and painted before grab gives a useful picture, hence the show
    // and one round of events. The dialog stays shown afterwards. The folder must already exist,
    // because save does not create it and the expectation would then fail.
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(folder, name)));
}

// The dialog over a store with an FTP account (its default folder and one
// below), a photo-service account with an album, and the storage module.
class AssignStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        QString path;
        // StoreModuleOver fills in path, which Login then opens. A failed assertion here ends
        // SetUp, and GoogleTest then skips the test body but still runs TearDown.
        auto database = StoreModuleOver(folder_.path(), path, QStringLiteral("J.JOV"));
        ASSERT_EQ(database->Login(path, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        IPtr<ILannixOnlineStorage> storage;
        LannixRoot()->GetOnlineStorage(storage.put());
        TVeySaveFTPAccountRec ftp;
        ftp.Account.Name = QStringLiteral("Home server");
        ftp.Account.HostName = QStringLiteral("ftp://127.0.0.1");
        ftp.Folders = {{QString::fromLatin1(kVeyDefaultFTPFolder), true},
                       {QStringLiteral("old"), false}};
        TJovExecResultRec result;
        storage->SaveFTPAccount(ftp, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        // Saving writes the new key back into the record, so the id is read only after the result
        // has been checked.
        FtpAccount = ftp.Account.Id;
        Execute(
            QStringLiteral("insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, "
                           "CVKDWPA_HOST_ID) values (0, 'Albums', 1)"));
        // The insert passes 0 as its key, so the key the row really has is read back. Taking the
        // maximum works because this is the account added last to a store of the test's own.
        PhotoAccount = Stored(QStringLiteral("select max(CVKDWPA_ID) from JEB_VKD_WEB_PHOTO_ACC"));
        TVeyPhotoServiceAlbumRec album;
        album.AccountId = PhotoAccount;
        album.ServerAlbumId = QStringLiteral("a1");
        album.Title = QStringLiteral("Trip");
        storage->AddPhotoServiceAlbum(album, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        Album = album.Id;
        // The save hands back only the account's id, so both folder ids are looked up by name.
        // Stored gives 0 when no row matches.
        Folder =
            Stored(QStringLiteral("select CVKDFD_ID from JEB_VKD_FTP_DIR where CVKDFD_NAME "
                                  "= 'old'"));
        Default =
            Stored(QStringLiteral("select CVKDFD_ID from JEB_VKD_FTP_DIR where "
                                  "CVKDFD_NAME = 'VEY_DEFAULT_ALBUM'"));
        module_ = std::make_unique<TdmImageUploadMethod>();
        // Loaded after all the rows are in, since the dialogs offer what the module read here.
        module_->LoadAll();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the module first, then the database it was
        // loaded from. folder_ is a member, so the store's directory outlasts both.
        module_.reset();
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    static void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        // Commits the change but keeps the transaction context open, so later queries on the same
        // connection go on working.
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }
    static int32_t Stored(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? 0 : q.Field(0).toInt();
    }

    QTemporaryDir folder_;
    std::unique_ptr<TdmImageUploadMethod> module_;
    int32_t FtpAccount = 0;
    int32_t PhotoAccount = 0;
    int32_t Album = 0;
    int32_t Folder = 0;
    int32_t Default = 0;
};

TEST_F(AssignStorageTest, OnlyStorageEntriesAreAcceptedAndOkReturnsTheFocusedOne) {
    // Kind is the album type that Accept must report. For the refused entries it is not compared
    // with anything, as the loop leaves them before Accept.
    struct TCase {
        const char* Name;
        int32_t Id;
        uint8_t Kind;
        bool Accepted;
    };
    const TCase cases[] = {
        {"photo-service account", PhotoAccount, 3, false},
        {"FTP account", FtpAccount, 7, false},
        {"album", Album, 5, true},
        {"default FTP folder", Default, 8, true},
        {"FTP folder", Folder, 9, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmKibWizardAssignOnlineStorage dialog(nullptr, module_.get());
        TVeySelectedAlbumRec target;
        // Only the id is given and AlbumType keeps its default, so the type found in chosen at the
        // end comes from the entry the dialog located.
        target.Id = c.Id;
        // The last field of the blog record is 0 here, which hides the blog-server box; the next
        // test passes 1 and gets it. The argument after it picks the title: 0 gives photos, 3
        // gives all files.
        dialog.Prepare({0, 42, QStringLiteral("My blog"), 0}, 0, target);
        EXPECT_EQ(dialog.lblPageMainTitle()->text(), "Online Storage for Photos");
        // The dialog has not been shown, so isVisible would be false for every child widget.
        // isVisibleTo asks whether the box would appear along with its dialog.
        EXPECT_FALSE(dialog.chkUseBlogServer->isVisibleTo(&dialog)) << "no blog server storage";
        EXPECT_EQ(dialog.acNext()->isEnabled(), c.Accepted);
        EXPECT_EQ(dialog.acNext()->text(), "&OK");
        if (c.Kind == 9)
            GrabDialog(dialog, QStringLiteral("assign-storage-folder"));
        EXPECT_FALSE(dialog.acBack()->isVisible());
        dialog.framOnlineAlbum->OnAlbumOpen(target);  // a double click
        // Opening an entry closes the dialog with OK only when the entry is accepted; on an
        // account ModalResult stays something other than mrOk.
        EXPECT_EQ(dialog.ModalResult() == mrOk, c.Accepted);
        if (!c.Accepted)
            continue;
        TVeySelectedAlbumRec chosen;
        dialog.Accept(chosen);
        EXPECT_EQ(chosen.Id, c.Id);
        EXPECT_EQ(chosen.AlbumType, c.Kind);
    }
}

TEST_F(AssignStorageTest, TheBlogsOwnStorageIsTheBoxAndAllFilesHaveTheirTitle) {
    TfrmKibWizardAssignOnlineStorage dialog(nullptr, module_.get());
    TVeySelectedAlbumRec target;
    // The target's id equals the blog's id, 42, and its type is 11, so Prepare ticks the box and
    // disables the tree. The name differs on purpose, to show that Accept returns the blog's
    // current name and not the old one.
    target.Id = 42;
    target.AlbumType = 11;
    target.Name = QStringLiteral("stale");
    dialog.Prepare({0, 42, QStringLiteral("My blog"), 1}, 3, target);
    EXPECT_EQ(dialog.lblPageMainTitle()->text(), "Online Storage for All Files");
    EXPECT_EQ(dialog.edtBlog->text(), "My blog");
    ASSERT_TRUE(dialog.chkUseBlogServer->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.chkUseBlogServer->isChecked());
    EXPECT_FALSE(dialog.framOnlineAlbum->Tree()->isEnabled());
    EXPECT_TRUE(dialog.acNext()->isEnabled());
    GrabDialog(dialog, QStringLiteral("assign-storage-blog-server"));
    TVeySelectedAlbumRec chosen;
    chosen.Permalink = QStringLiteral("kept");
    dialog.Accept(chosen);
    EXPECT_EQ(chosen.Id, 42);
    EXPECT_EQ(chosen.Name, "My blog");
    EXPECT_EQ(chosen.AlbumType, 11);
    EXPECT_EQ(chosen.Permalink, "kept") << "the other fields stay as they were";

    // Cancel closes without a choice.
    dialog.acCancel()->trigger();
    EXPECT_EQ(dialog.ModalResult(), mrCancel);

    // Cleared, the tree decides again: an account is no target.
    TVeySelectedAlbumRec account;
    account.Id = FtpAccount;
    // The account is focused while the box is still ticked, so that clearing the box makes the
    // dialog judge this entry at once.
    dialog.framOnlineAlbum->LocateAlbum(account);
    dialog.chkUseBlogServer->setChecked(false);
    EXPECT_TRUE(dialog.framOnlineAlbum->Tree()->isEnabled());
    EXPECT_FALSE(dialog.acNext()->isEnabled());
}

}  // namespace

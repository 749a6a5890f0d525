/*
 * Shares photos to FTP folders through the upload tasks and checks the result in three places: the
 * file under the peer's root, the stored address of the copy, and what the peer's web server
 * returns for that address. The fixture opens a temporary database, installs the FTP task manager
 * and collects finished photos in Done. Tests first save an account and look up its folder ids,
 * then add photos and share them, since an upload names both by id. Uploads finish in the
 * background, so results are read after processing events. The last test takes another way in,
 * through the photo manager of the blog library.
 */
#include "FbDatabase.h"
#include "FtpPeer.h"
#include "FtpTaskManager.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskPhotoServices.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixTestStore.h"
#include "StoreModule.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "TestWidgetApp.h"
#include "VeyPhotoManagerIntf.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <mutex>

namespace {

// Photos shared to FTP folders of a stored account reach the peer's folder
// and are served by its web server at the stored address.
class PhotoSharePeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        ASSERT_GT(peer_.Port(), 0) << "the FTP peer did not start";
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Kordel.dll"));
        // Login uses path_ after this call has had it, and comes before the move below, after
        // which the local pointer no longer owns the module.
        auto database = StoreModuleOver(folder_.path(), path_);
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        InstallFtpTaskManager();
        // Read after InstallFtpTaskManager, so that the uploads go through the manager just
        // installed.
        tasks_ = dmRoTaskManager()->PhotoUploadTasks();
        ASSERT_NE(tasks_, nullptr);
        tasks_->OnPhotoUploadComplete.Set(
            [this](const TKibPhotoUploadDoneRec& done) { Done.append(done); });
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, and then tasks_ may still be null. The
        // callback holds this, so it is removed before the fixture goes away. The task manager is
        // dropped before the database module.
        if (tasks_)
            tasks_->OnPhotoUploadComplete.Clear();
        SetdmRoTaskManager(nullptr);
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    // An account on the peer whose default folder is /photos/, with "old"
    // below it; answers the account id.
    int32_t SaveAccount(const QString& password) {
        // Saves through the storage interface, not with SQL, so the folder rows come about as they
        // do for a real account. The id goes in as 0 and is read from the same record after the
        // save.
        IPtr<ILannixOnlineStorage> storage;
        LannixRoot()->GetOnlineStorage(storage.put());
        TVeySaveFTPAccountRec record;
        record.Account = {0,
                          QStringLiteral("Peer"),
                          QStringLiteral("tarn"),
                          password,
                          QStringLiteral("ftp://127.0.0.1"),
                          peer_.Port(),
                          QStringLiteral("/photos/"),
                          QStringLiteral("http://127.0.0.1:%1/photos/").arg(peer_.HttpPort()),
                          true};
        // Names are relative to the account's path: "old" stands for /photos/old/, and the default
        // entry for /photos/ itself.
        record.Folders = {{QString::fromLatin1(kVeyDefaultFTPFolder), true},
                          {QStringLiteral("old"), false}};
        TJovExecResultRec result;
        storage->SaveFTPAccount(record, result);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return record.Account.Id;
    }

    // Commits at once, because other transactions cannot see rows that are not committed.
    // CommitRetaining keeps the transaction open for the next query.
    static void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }

    // Binds the values by position to :P0, :P1 and so on, and answers the first field of the first
    // row. No row gives an invalid QVariant, which becomes 0 in FolderId and an empty string in
    // CopyURL.
    QVariant Stored(const QString& sql, const QVariantList& params = {}) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        for (int i = 0; i < params.size(); ++i)
            q.SetParam(QStringLiteral("P%1").arg(i), params[i]);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    int32_t FolderId(int32_t account, const QString& name) {
        return Stored(QStringLiteral("select CVKDFD_ID from JEB_VKD_FTP_DIR where CVKDFD_CVKDF_ID "
                                     "= :P0 and CVKDFD_NAME = :P1"),
                      {account, name})
            .toInt();
    }

    // An empty answer means that no copy is stored for this photo in this folder, which the tests
    // use as their sign of a deleted, refused or cancelled copy.
    QString CopyURL(int32_t photo, int32_t folder) {
        return Stored(QStringLiteral("select CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO where "
                                     "CVKDWP_CVKDP_ID = :P0 and CVKDWP_ALBUM_ID = :P1 and "
                                     "CVKDWP_UPLOAD_METHOD = 1"),
                      {photo, folder})
            .toString();
    }

    // SavePhoto puts the new id into the record it is given, so PhotoId is read after the call.
    // The expectation does not stop the test when saving fails.
    static int32_t AddPhoto(const QString& name, const QByteArray& picture) {
        IPtr<IVeyDBTaskPhoto> photo;
        LannixRoot()->GetPhoto(photo.put());
        TJovPhotoInfoRec info;
        info.Name = name;
        info.Photo = picture;
        info.Thumbnail = QByteArray("thumb");
        info.Format = QStringLiteral("jpg");
        info.Hash = QString::number(qHash(picture));
        TJovExecResultRec result;
        uint8_t flag = 0;
        photo->SavePhoto(1, info, result, 0, flag);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return info.PhotoId;
    }

    // True means that each photo has reported back, not that it arrived: failed and cancelled
    // photos report too, so callers look into Done. It is cleared first because the wait counts
    // its records.
    bool Share(const QList<int32_t>& photos, const TVeySelectedAlbumArray& albums) {
        Done.clear();
        TVeyRoTaskPhotoToUploadRec request;
        for (const int32_t id : photos)
            request.Photos.append({id, 0});
        request.Albums = albums;
        if (tasks_->UploadPhotos(request).isEmpty())
            return false;
        // One record comes per photo, however many albums it goes to: two photos for two folders
        // make four files but two records.
        return ProcessEventsUntil([&] { return Done.size() == photos.size(); });
    }

    // What the peer's web server answers for the address.
    static QByteArray Fetch(const QString& url) {
        // With -f curl exits with an error code when the server answers with an HTTP error, so an
        // error page is not taken for the picture. -s keeps the progress display quiet.
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-sf"), url});
        curl.waitForFinished(30000);
        return curl.exitCode() == 0 ? curl.readAllStandardOutput() : QByteArray("(failed)");
    }

    // The marker text tells a file that is not there from one that arrived empty.
    QByteArray OnPeer(const QString& path) const {
        QFile file(peer_.Root() + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    FtpPeer peer_{false};
    // Removed with the fixture, which is after TearDown has let go of the database module.
    QTemporaryDir folder_;
    QString path_;
    IKibPhotoUploadTasks* tasks_ = nullptr;
    QList<TKibPhotoUploadDoneRec> Done;
};

TEST_F(PhotoSharePeerTest, PhotosArriveInTheirFoldersAndTheirAddressesServeThem) {
    const int32_t account = SaveAccount(QStringLiteral("secret"));
    const int32_t main = FolderId(account, QStringLiteral("VEY_DEFAULT_ALBUM"));
    const int32_t old = FolderId(account, QStringLiteral("old"));
    // FolderId gives 0 for a folder that was not found, so both ids are checked before anything is
    // shared to them.
    ASSERT_GT(main, 0);
    ASSERT_GT(old, 0);
    // Bytes of every value, so nothing is read as text on the way.
    QByteArray picture(70000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7 % 256);
    // The name holds characters that do not suit a file name, to see them replaced on the way to
    // the server.
    const int32_t harbour = AddPhoto(QStringLiteral("Old / harbour?"), picture);
    // The length is given explicitly. The line end \r\n is there because a text mode transfer
    // could change it.
    const int32_t beach = AddPhoto(QStringLiteral("beach"), QByteArray("\xFF\xD8 beach \r\n", 11));

    ASSERT_TRUE(
        Share({harbour, beach}, {{main, account, {}, {}, QStringLiteral(":: Default ::"), 9, {}},
                                 {old, account, {}, {}, QStringLiteral("old"), 9, {}}}));
    for (const TKibPhotoUploadDoneRec& done : Done)
        EXPECT_FALSE(done.Failed || done.Cancelled) << done.Message.toStdString();

    // The spaces, the slash and the question mark each become an underscore, so "Old / harbour?"
    // turns into "Old___harbour_". The photo id follows, which keeps photos of the same name
    // apart.
    const QString harbourName = QStringLiteral("Old___harbour_-%1.jpg").arg(harbour);
    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(peer_.HttpPort());
    EXPECT_EQ(OnPeer(QStringLiteral("/photos/") + harbourName), picture);
    EXPECT_EQ(OnPeer(QStringLiteral("/photos/old/") + harbourName), picture);
    EXPECT_EQ(OnPeer(QStringLiteral("/photos/beach-%1.jpg").arg(beach)),
              QByteArray("\xFF\xD8 beach \r\n", 11));
    EXPECT_EQ(CopyURL(harbour, main), web + QStringLiteral("/photos/") + harbourName);
    EXPECT_EQ(CopyURL(harbour, old), web + QStringLiteral("/photos/old/") + harbourName);
    // Fetched by the stored address, so a wrong path or a badly formed name fails here even if the
    // file itself arrived.
    EXPECT_EQ(Fetch(CopyURL(harbour, old)), picture);
    EXPECT_EQ(Fetch(CopyURL(beach, main)), QByteArray("\xFF\xD8 beach \r\n", 11));

    // Deleted online from one folder: that file and copy go, the other stays.
    dmRoTaskManager()->DeleteOnlinePhotos({{harbour, 0, {old, QString(), 9}}});
    // The wait is for the stored copy to go, and the file is checked right after it without a wait
    // of its own. The file therefore has to be deleted by the time the row is.
    ASSERT_TRUE(ProcessEventsUntil([&] { return CopyURL(harbour, old).isEmpty(); }));
    EXPECT_FALSE(QFile::exists(peer_.Root() + QStringLiteral("/photos/old/") + harbourName));
    EXPECT_EQ(OnPeer(QStringLiteral("/photos/") + harbourName), picture);
    EXPECT_FALSE(CopyURL(harbour, main).isEmpty());

    // Shared again: the copy is replaced, not doubled.
    ASSERT_TRUE(Share({beach}, {{main, account, {}, {}, QString(), 9, {}}}));
    // The two copies are the one in the default folder, just replaced, and the one in "old" from
    // the first share. A doubled copy would make three.
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from JEB_VKD_WEB_PHOTO where "
                                    "CVKDWP_CVKDP_ID = :P0"),
                     {beach})
                  .toInt(),
              2);
}

TEST_F(PhotoSharePeerTest, ARefusedSignInFailsThePhotoAndStoresNoCopy) {
    const int32_t account = SaveAccount(QStringLiteral("wrong"));
    const int32_t main = FolderId(account, QStringLiteral("VEY_DEFAULT_ALBUM"));
    const int32_t photo = AddPhoto(QStringLiteral("beach"), QByteArray("beach"));
    // Share succeeds although the sign-in is refused, because the photo still reports its end. The
    // refusal is in the record.
    ASSERT_TRUE(Share({photo}, {{main, account, {}, {}, QString(), 9, {}}}));
    ASSERT_EQ(Done.size(), 1);
    EXPECT_TRUE(Done[0].Failed);
    EXPECT_EQ(Done[0].Message, "Login failed. Please check your username and password.");
    EXPECT_TRUE(CopyURL(photo, main).isEmpty());
    EXPECT_FALSE(QFile::exists(peer_.Root() + QStringLiteral("/photos/beach-%1.jpg").arg(photo)));
}

TEST_F(PhotoSharePeerTest, ACancelledShareLeavesNoFileAndNoCopy) {
    const int32_t account = SaveAccount(QStringLiteral("secret"));
    const int32_t main = FolderId(account, QStringLiteral("VEY_DEFAULT_ALBUM"));
    // 40 << 20 is 41943040 bytes, or 40 MiB, a size that gives the cancel time to come before the
    // upload is done.
    const int32_t photo = AddPhoto(QStringLiteral("big"), QByteArray(40 << 20, 'x'));
    Done.clear();
    TVeyRoTaskPhotoToUploadRec request;
    request.Photos.append({photo, 0});
    request.Albums = {{main, account, {}, {}, QString(), 9, {}}};
    // Called directly instead of through Share, which would wait for the end and does not hand out
    // the key that cancelling needs.
    const QString key = tasks_->UploadPhotos(request);
    ASSERT_FALSE(key.isEmpty());
    tasks_->CancelPhotoServiceTask(key);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Done.size() == 1; }));
    // A cancelled photo is reported as cancelled and not as failed as well, so the two flags can
    // be told apart.
    EXPECT_TRUE(Done[0].Cancelled);
    EXPECT_FALSE(Done[0].Failed);
    EXPECT_TRUE(CopyURL(photo, main).isEmpty());
    EXPECT_FALSE(QFile::exists(peer_.Root() + QStringLiteral("/photos/big-%1.jpg").arg(photo)));
}

TEST_F(PhotoSharePeerTest, AnArticlePictureGoesToTheFTPFolderAssignedToItsBlog) {
    const int32_t account = SaveAccount(QStringLiteral("secret"));
    const int32_t old = FolderId(account, QStringLiteral("old"));
    Execute(
        QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                       "CVKDBA_CVKDBH_ID) values (9003, 'Blog', 4)"));
    // Ties blog 9020 to the account row above and names the "old" folder as its picture storage.
    // The upload request below gives just the blog id, so the folder has to be found through this
    // row.
    Execute(QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                           "CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID, CVKDBL_PHOTO_STORAGE_ID, "
                           "CVKDBL_PHOTO_STORAGE_TYPE) values (9020, 'Notes', "
                           "'http://127.0.0.1/notes', '1', 9003, %1, 9)")
                .arg(old));
    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("tea cup.png"));
    {
        // The inner block closes the file, which writes out its buffer before the upload reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\x89PNG picture");
    }
    // The blog library's own photo manager, as it binds one.
    IPtr<IVeyPhotoManagerIntf> photos;
    BindLibraryInterface(photos, QStringLiteral("Kordel.dll"), QStringLiteral("GetPhotoManager"),
                         IVeyPhotoManagerIntf::IID);
    ASSERT_TRUE(photos);
    // The library gets its database session before the upload, as it has to look up the blog's
    // storage there.
    photos->SetDatabaseSession(DatabaseToken());
    std::mutex lock;
    QList<TVeyPMBlogUploadPhotoCompleteRec> done;
    // The callback may come on another thread, so the list is locked here and in the waiting
    // condition.
    photos->SetOnUploadComplete([&](const TVeyPMBlogUploadPhotoCompleteRec& r) {
        std::lock_guard guard(lock);
        done.append(r);
    });
    TVeyPMBlogPostUploadPhotoRec request;
    request.Header.TaskID = 77;
    request.ArticleId = 5;
    request.BlogListId = 9020;
    request.Photos = {{12, file, 0, {}}};
    // Variety 7 refers to photo 12 by its id. The result carries the variety's id, and so does the
    // file name.
    request.Varieties = {{7, 12, 0, 0, 0, 0}};
    (void)photos->UploadBlogPostPhotos(request);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(lock);
        return !done.isEmpty();
    }));
    photos->Finish();
    // Read without the lock, which relies on no callback coming after Finish.
    ASSERT_EQ(done.size(), 1);
    EXPECT_TRUE(done[0].Success) << done[0].Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(done[0].PictureId, 7);
    // "tea cup.png" becomes "tea_cup-7.png": the space is replaced, the variety id added and the
    // extension kept. The part before it is the account's web address followed by the folder name.
    EXPECT_EQ(done[0].Result1,
              QStringLiteral("http://127.0.0.1:%1/photos/old/tea_cup-7.png").arg(peer_.HttpPort()));
    EXPECT_EQ(Fetch(done[0].Result1), QByteArray("\x89PNG picture"));
}

}  // namespace

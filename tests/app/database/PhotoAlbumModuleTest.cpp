/*
 * Drives TdmPhotoAlbum against a store copied and filled anew for each test. The fixture signs in,
 * hands the database module to the program through SetdmTavrickDB, adds photos through the task
 * layer and web rows by plain SQL, then lets the album module load its lists. The tests change
 * data through the module and compare two views of the result: the datasets it holds in memory
 * and, through Stored, the rows in the tables. The setup fixes the web ids: account 501 owns web
 * albums 601 and 602, and copy 701 of the first photo lies in 602.
 */
#include "DataSet.h"
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataCipher.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "LannixPhotoIntf.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// A signed-in store with the built-in albums, two photos in "Family" and web
// copies of the first one.
class PhotoAlbumModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        auto database = std::make_unique<TdmTavrickDB>();
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
                  0);
        // Ownership passes to the program here. This must come before AddPhoto and Execute, which
        // reach the store through LannixRoot() and dmTavrickDB().
        SetdmTavrickDB(std::move(database));
        module_ = std::make_unique<TdmPhotoAlbum>();
        module_->AddDefaultAlbums();
        module_->AddUnclassifiedAlbum();
        first_ = AddPhoto(QStringLiteral("Beach"), -11, "AAAA");
        second_ = AddPhoto(QStringLiteral("Hills"), -11, "BBBB");
        Execute(QStringLiteral(
                    "insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, CVKDWPA_HOST_ID, "
                    "CVKDWPA_USERNAME, CVKDWPA_PASSWORD) values (501, 'Pics', 3, 'Walker', '%1')")
                    .arg(EncryptStoredText(QStringLiteral("pa55"), dmTavrickDB()->PassKey())));
        // The album id VEY_DEFAULT_ALBUM makes the module show a fixed name in its list in place
        // of 'Stored Name', which stays in the table.
        Execute(QStringLiteral(
            "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ID, CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, "
            "CVKDWPAB_CVKDWPA_ID) values (601, 'VEY_DEFAULT_ALBUM', 'Stored Name', 501)"));
        Execute(QStringLiteral(
            "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ID, CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, "
            "CVKDWPAB_CVKDWPA_ID) values (602, 'k2', 'Alps', 501)"));
        Execute(QStringLiteral(
                    "insert into JEB_VKD_WEB_PHOTO (CVKDWP_ID, CVKDWP_CVKDP_ID, CVKDWP_ALBUM_ID, "
                    "CVKDWP_PROP_ID, CVKDWP_UPLOAD_METHOD, CVKDWP_PHOTO_URL) values (701, %1, 602, "
                    "0, 0, "
                    "'http://127.0.0.1/alps/beach.jpg')")
                    .arg(first_));
        module_->LoadWebData();
        module_->LoadAlbums();
    }

    void TearDown() override {
        // The album module works on the installed database, so it goes first. The directory with
        // the store file is a member and outlives both.
        module_.reset();
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    // Saves through the task interface, not by SQL, and returns the id that SavePhoto puts into
    // info. The picture text doubles as the hash, so different texts give different hashes; the
    // thumbnail of "AAAA" is "thumb-AAAA".
    int32_t AddPhoto(const QString& name, int32_t album, const char* picture) {
        IPtr<IVeyDBTaskPhoto> photo;
        LannixRoot()->GetPhoto(photo.put());
        TJovPhotoInfoRec info;
        info.Name = name;
        info.AlbumId = album;
        info.Photo = QByteArray(picture);
        info.Thumbnail = QByteArray("thumb-") + picture;
        info.Format = QStringLiteral("jpg");
        info.Hash = QString::fromLatin1(picture);
        info.Tags = {{QStringLiteral("Summer"), 15}};
        TJovExecResultRec result;
        uint8_t flag = 0;
        photo->SavePhoto(1, info, result, 0, flag);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return info.PhotoId;
    }

    void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }

    // Reads on the module's own connection, so it can see changes that are not yet committed. No
    // row gives a null QVariant, which toInt() turns into 0; a test for a missing row has to use
    // isNull().
    QVariant Stored(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0);
    }

    // Sorted because the order of the list is not under test. The walk moves the list's own cursor
    // to the end; in a list of one photo that row can still be read afterwards, which the
    // thumbnail check relies on.
    static QList<int32_t> PhotoIds(TClientDataSet& list) {
        QList<int32_t> ids;
        for (list.First(); !list.Eof(); list.Next())
            ids << list.FieldValue(QStringLiteral("CVKDP_ID")).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TdmPhotoAlbum> module_;
    int32_t first_ = 0;
    int32_t second_ = 0;
};

TEST_F(PhotoAlbumModuleTest, AlbumsAreSavedNamedAndDeletedWithTheirSubAlbums) {
    TClientDataSet& albums = module_->PhotoGroup();
    const TDateTime now = Now();
    // Id 0 asks for a new album and the call returns its id. The tree becomes a with children b
    // and c, and d below b.
    const int32_t a = module_->SaveAlbum(albums, QStringLiteral("Trips"), 0, -11, false, now, now);
    const int32_t b = module_->SaveAlbum(albums, QStringLiteral("Trips 1"), 0, a, false, now, now);
    const int32_t c = module_->SaveAlbum(albums, QStringLiteral("Trips 3"), 0, a, false, now, now);
    const int32_t d = module_->SaveAlbum(albums, QStringLiteral("Deep"), 0, b, true, now, now);
    EXPECT_EQ(module_->SaveAlbum(albums, QStringLiteral("x"), 99999, 0, false, now, now), 99999);
    EXPECT_EQ(module_->FindAlbumId(a, QStringLiteral("Trips 3")), c);
    // Under a, the numbers 1 and 3 are taken, so the first gap, 2, is used. Album d has no
    // children, so numbering starts at 1.
    EXPECT_EQ(module_->GetUniqueChildAlbumName(QStringLiteral("Trips"), a),
              QStringLiteral("Trips 2"));
    EXPECT_EQ(module_->GetUniqueChildAlbumName(QStringLiteral("Trips"), d),
              QStringLiteral("Trips 1"));
    EXPECT_TRUE(module_->HasChildAlbums(a));

    const int before = albums.RecordCount();
    // The sub-albums go with a, down to the grandchild d: four rows fewer in the list and none of
    // the four ids left in the table.
    module_->DeleteAlbum(a, false);
    EXPECT_EQ(albums.RecordCount(), before - 4);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from JEB_VKD_PHOTO_GROUP where CVKDPG_ID "
                                    "in (%1, %2, %3, %4)")
                         .arg(a)
                         .arg(b)
                         .arg(c)
                         .arg(d))
                  .toInt(),
              0);
}

TEST_F(PhotoAlbumModuleTest, TargetIsWrittenOnlyForAlbumsWithoutOne) {
    Execute(
        QStringLiteral("update JEB_VKD_PHOTO_GROUP set CVKDPG_TARGET_ALBUM = 602, "
                       "CVKDPG_TARGET_TYPE = 5 where CVKDPG_ID = -10"));
    // The update bypassed the module, so it must reload to learn that album -10 has a target.
    // SetTargetAlbum then leaves its 602 alone and gives 33 to -11, which has none.
    module_->LoadAlbums();
    module_->SetTargetAlbum(33, 9, QStringLiteral("Ftp"));
    EXPECT_EQ(Stored(QStringLiteral("select CVKDPG_TARGET_ALBUM from JEB_VKD_PHOTO_GROUP where "
                                    "CVKDPG_ID = -10"))
                  .toInt(),
              602);
    EXPECT_EQ(Stored(QStringLiteral("select CVKDPG_TARGET_ALBUM from JEB_VKD_PHOTO_GROUP where "
                                    "CVKDPG_ID = -11"))
                  .toInt(),
              33);
    module_->FocusAlbum(-10);
    EXPECT_EQ(module_->PhotoGroup().FieldValue(QStringLiteral("WebAlbumName")).toString(),
              QStringLiteral("Alps"));
}

TEST_F(PhotoAlbumModuleTest, PhotoListsByAlbumTagAndWebTarget) {
    TClientDataSet& list = module_->PhotoAlbum();
    module_->ShowVisiblePhotos(list, -11);
    EXPECT_EQ(PhotoIds(list), (QList<int32_t>{first_, second_}));

    module_->SetPhotoTag(second_, QStringLiteral("Autumn"), kPhotoTagAdd);
    // The tag was added as "Autumn": the search ignores letter case.
    module_->LoadTagPhotos(list, QStringLiteral("autumn"), 15);
    EXPECT_EQ(PhotoIds(list), QList<int32_t>{second_});
    module_->SetPhotoTag(second_, QStringLiteral("Autumn"), kPhotoTagRemove);
    module_->LoadTagPhotos(list, QStringLiteral("Autumn"), 15);
    EXPECT_TRUE(list.IsEmpty());

    // The last argument says what the id stands for. 602 with 5 is a web album and 501 with 3 the
    // account that owns it, so both find the first photo; 0 with 2 finds nothing but still opens
    // the list.
    module_->LoadPhotos(list, 602, 5);
    ASSERT_EQ(PhotoIds(list), QList<int32_t>{first_});
    EXPECT_EQ(list.FieldValue(QStringLiteral("CVKDP_THUMBNAIL")).toByteArray(),
              QByteArray("thumb-AAAA"));
    module_->LoadPhotos(list, 501, 3);
    EXPECT_EQ(PhotoIds(list), QList<int32_t>{first_});
    module_->LoadPhotos(list, 0, 2);
    EXPECT_TRUE(list.Active());
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(PhotoAlbumModuleTest, RemovingAPhotoWithWebCopiesKeepsItInAWebList) {
    TClientDataSet& list = module_->PhotoAlbum();
    module_->LoadPhotos(list, 602, 5);
    module_->RemovePhoto(list, first_, true);
    ASSERT_TRUE(list.Locate(QStringLiteral("CVKDP_ID"), first_));
    // The photo has a copy in web album 602, so it is marked instead of deleted, and with
    // different values: 3 in the loaded list, 2 in the table.
    EXPECT_EQ(list.FieldValue(QStringLiteral("CVKDP_IMAGE_TYPE")).toInt(), 3);
    EXPECT_EQ(list.FieldValue(QStringLiteral("ShortCut")).toInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("select CVKDP_IMAGE_TYPE from JEB_VKD_PHOTO where CVKDP_ID = "
                                    "%1")
                         .arg(first_))
                  .toInt(),
              2);

    // The second photo has no web copy, so it disappears from both the list and the table.
    module_->ShowVisiblePhotos(list, -11);
    module_->RemovePhoto(list, second_, true);
    EXPECT_FALSE(list.Locate(QStringLiteral("CVKDP_ID"), second_));
    EXPECT_TRUE(
        Stored(
            QStringLiteral("select CVKDP_ID from JEB_VKD_PHOTO where CVKDP_ID = %1").arg(second_))
            .isNull());
}

TEST_F(PhotoAlbumModuleTest, WebAccountsAlbumsAndCopyAddresses) {
    TClientDataSet& albums = module_->WebAlbum();
    albums.First();
    EXPECT_EQ(albums.FieldValue(QStringLiteral("CVKDWPAB_NAME")).toString(),
              QStringLiteral(":: Default ::"));
    EXPECT_EQ(albums.FieldValue(QStringLiteral("CVKDWPAB_DESCRIPTION")).toString(),
              QStringLiteral("Default Album"));
    EXPECT_EQ(Stored(QStringLiteral(
                  "select CVKDWPAB_NAME from JEB_VKD_WEB_PHOTO_ALBUM where CVKDWPAB_ID = 601")),
              QStringLiteral("Stored Name"));

    int32_t id = 0;
    QString name;
    // User names match in any letter case ('Walker' is stored), but the host must match too: 4
    // finds nothing.
    ASSERT_TRUE(module_->FindAccount(3, QStringLiteral("WALKER"), id, name));
    EXPECT_EQ(id, 501);
    EXPECT_FALSE(module_->FindAccount(4, QStringLiteral("walker"), id, name));
    id = 0;
    ASSERT_TRUE(module_->FindAccount(3, QStringLiteral("walker"), id, name));
    EXPECT_EQ(id, 501);
    module_->FocusAccount(501);
    EXPECT_EQ(module_->PhotoServiceAcc().FieldValue(QStringLiteral("Password")).toString(),
              QStringLiteral("pa55"));

    struct Case {
        int kind;
        int method;
    };
    for (const Case& c : std::vector<Case>{{3, 0}, {6, 0}, {7, 1}, {9, 1}, {10, 2}, {11, 2}})
        EXPECT_EQ(TdmPhotoAlbum::GetUploadMethod(c.kind), c.method) << c.kind;
    // The kinds just outside the tested range, 2 and 12, must throw rather than map to some
    // method.
    EXPECT_THROW((void)TdmPhotoAlbum::GetUploadMethod(2), EPhotoAlbumError);
    EXPECT_THROW((void)TdmPhotoAlbum::GetUploadMethod(12), EPhotoAlbumError);

    EXPECT_EQ(module_->CountWebCopies(first_), 1);
    EXPECT_EQ(module_->GetAccountPhotoUrl(first_, 501),
              QStringLiteral("http://127.0.0.1/alps/beach.jpg"));
    EXPECT_EQ(module_->GetAccountPhotoUrl(second_, 501), QString());
    QString url = QStringLiteral("unchanged");
    // Without a copy the address is left untouched here, while GetAccountPhotoUrl returns an empty
    // string. A caller must set url beforehand to tell the two outcomes apart.
    module_->GetWebPhotoUrl(second_, 602, 5, url);
    EXPECT_EQ(url, QStringLiteral("unchanged"));
    module_->GetWebPhotoUrl(first_, 602, 5, url);
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1/alps/beach.jpg"));
    EXPECT_THROW(module_->GetWebPhotoUrl(first_, 602, 12, url), EPhotoAlbumError);

    module_->RemoveAccountWebAlbums(501);
    EXPECT_TRUE(albums.IsEmpty());
    TClientDataSet& list = module_->PhotoAlbum();
    module_->LoadPhotos(list, 602, 5);
    module_->DeleteWebPhoto(list, first_, 602);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(module_->CountWebCopies(first_), 0);
}

// The store keeps a service token and the password enciphered; the module
// holds them in the clear, whole, however long.
TEST_F(PhotoAlbumModuleTest, LongTokensAndPasswordsAreDecipheredWhole) {
    const QString key = dmTavrickDB()->PassKey();
    // 4 + 508 gives 512 characters. The password has 256 characters of three UTF-8 bytes each, 768
    // bytes, so a limit counted in bytes would show as well.
    const QString token = QStringLiteral("tok-") + QString(508, u't');
    const QString password = QString(256, QChar(0x5BC6));
    Execute(QStringLiteral("insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, "
                           "CVKDWPA_HOST_ID, CVKDWPA_TOKEN, CVKDWPA_PASSWORD) values (502, "
                           "'Long', 3, '%1', '%2')")
                .arg(EncryptStoredText(token, key), EncryptStoredText(password, key)));
    module_->LoadAccounts();
    TClientDataSet& acc = module_->PhotoServiceAcc();
    module_->FocusAccount(502);
    ASSERT_EQ(acc.FieldValue(QStringLiteral("CVKDWPA_ID")).toInt(), 502);
    EXPECT_EQ(acc.FieldValue(QStringLiteral("CVKDWPA_TOKEN")).toString(), token);
    EXPECT_EQ(acc.FieldValue(QStringLiteral("Password")).toString(), password);
    // An account without a token keeps none.
    module_->FocusAccount(501);
    EXPECT_TRUE(acc.FieldValue(QStringLiteral("CVKDWPA_TOKEN")).toString().isEmpty());

    const QString newToken = QStringLiteral("new-") + QString(508, u'n');
    // The password is passed enciphered but the token in the clear; read back from the list, both
    // must be in the clear.
    module_->SaveAccountRow(3, QStringLiteral("Long"), 502, 1, QString(),
                            EncryptStoredText(password, key), QString(), QStringLiteral("u-1"),
                            newToken);
    module_->FocusAccount(502);
    EXPECT_EQ(acc.FieldValue(QStringLiteral("CVKDWPA_TOKEN")).toString(), newToken);
    EXPECT_EQ(acc.FieldValue(QStringLiteral("Password")).toString(), password);
}

}  // namespace

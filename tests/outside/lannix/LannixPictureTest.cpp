/*
 * Checks how pictures are stored and found again: web pictures by key, library photos by id or
 * digest, and article pictures by object id. Pictures are saved through the photo interface and
 * read back through the photo, storage or article interface. Rows that the tests need beforehand
 * are written over a separate Firebird connection to the database at path_, and committed before
 * the interfaces are asked about them.
 */
#include "LannixArticleIntf.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixSignedInStore.h"

#include <QBuffer>
#include <QFile>

namespace {

// Serves both as the key a web picture is stored under and as the base name of the exported file.
const QString kKey = QStringLiteral("0123456789ABCDEF0123456789ABCDEF01234567");

class LannixPictures : public LannixSignedInStore {
protected:
    void SignedIn() override {
        root_->GetPhoto(photos_.put());
        root_->GetOnlineStorage(storage_.put());
        root_->GetArticle(articles_.put());
        ASSERT_TRUE(photos_ && storage_ && articles_);
    }

    // QBuffer works on a QByteArray it can modify, hence the copy of content. Both buffers are
    // opened for reading before the call, and the thumbnail is passed ahead of the picture. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void StoreWebPicture(const QByteArray& content) {
        QByteArray copy = content, thumbnail = "thumb";
        QBuffer picture(&copy), small(&thumbnail);
        picture.open(QIODevice::ReadOnly);
        small.open(QIODevice::ReadOnly);
        TJovExecResultRec result;
        photos_->StoreWebPicture(kKey, QStringLiteral("png"), &small, &picture, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    }

    // The name and format are the ones the photo info test expects back. Tests that do not look a
    // photo up by digest pass an empty hash.
    int32_t AddPhoto(const QByteArray& content, const QString& hash) {
        TJovPhotoInfoRec photo;
        photo.Name = QStringLiteral("Harbour");
        photo.Format = QStringLiteral("jpg");
        photo.Photo = content;
        photo.Thumbnail = "t";
        photo.Hash = hash;
        TJovExecResultRec result;
        uint8_t flag = 0;
        photos_->SavePhoto(1, photo, result, 0, flag);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return photo.PhotoId;
    }

    IPtr<IVeyDBTaskPhoto> photos_;
    IPtr<ILannixOnlineStorage> storage_;
    IPtr<ILannixArticle> articles_;
};

TEST_F(LannixPictures, WebPictureIsExportedUnderItsKeyAndReplacedWhenStoredAgain) {
    TJovExecResultRec result;
    QString file;
    // Nothing is stored yet, and that is not an error: the result stays 0 and the empty file name
    // alone tells the caller that nothing was exported.
    storage_->ExportWebPicture(kKey, dir_.filePath("out"), result, file);
    EXPECT_EQ(result.Result, 0);
    EXPECT_TRUE(file.isEmpty());

    StoreWebPicture("first");
    // Same key, new content: the export below must yield "second".
    StoreWebPicture("second");
    storage_->ExportWebPicture(kKey, dir_.filePath("out"), result, file);
    ASSERT_EQ(result.Result, 0);
    // The extension comes from the format given when the picture was stored.
    EXPECT_EQ(file, dir_.filePath("out/" + kKey + ".png"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "second");

    // A key is a digest: anything else never becomes a file name.
    storage_->ExportWebPicture(QStringLiteral("../../escape"), dir_.filePath("out"), result, file);
    // file still held the path of the successful export, so this also proves that the call clears
    // it.
    EXPECT_TRUE(file.isEmpty());
}

TEST_F(LannixPictures, PhotoInfoContentAndIdByDigest) {
    const QString hash = QStringLiteral("AAAABBBBCCCCDDDDEEEEFFFF0000111122223333");
    const int32_t id = AddPhoto("jpeg bytes", hash);
    ASSERT_GT(id, 0);

    TJovPhotoInfoRec info;
    // Asking for properties fills the name, format and unique id but leaves Photo empty; the bytes
    // are read separately with GetPhotoContent.
    ASSERT_TRUE(photos_->GetPhotoInfo(id, kPhotoInfoProperties, info));
    EXPECT_EQ(info.Name, "Harbour");
    EXPECT_EQ(info.Format, "jpg");
    EXPECT_FALSE(info.UniqueId.isEmpty());
    EXPECT_TRUE(info.Photo.isEmpty());
    EXPECT_FALSE(photos_->GetPhotoInfo(id + 1000, kPhotoInfoProperties, info));

    QByteArray content;
    QBuffer stream(&content);
    stream.open(QIODevice::WriteOnly);
    photos_->GetPhotoContent(id, &stream);
    EXPECT_EQ(content, "jpeg bytes");

    EXPECT_EQ(photos_->GetPhotoIdByHash(hash), id);
    // The digest was saved in upper case, so finding it in lower case shows that the lookup
    // ignores case.
    EXPECT_EQ(photos_->GetPhotoIdByHash(hash.toLower()), id);
    // 0 means no match, for an unknown digest and an empty one alike.
    EXPECT_EQ(photos_->GetPhotoIdByHash(QStringLiteral("0000")), 0);
    EXPECT_EQ(photos_->GetPhotoIdByHash(QString()), 0);
}

TEST_F(LannixPictures, ArticlePictureNamesItsPhotoAndKind) {
    const int32_t photo = AddPhoto("x", QString());
    int32_t objectId = 0;
    {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        // Updates row 901 if it is already there instead of failing on a duplicate.
        connection.ExecuteImmediate(
            QStringLiteral("update or insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (901, 'g', 0) matching (CVKDAG_ID)"));
        connection.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE, "
            "CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID, CVKDAR_PUBLISH_STATUS) values "
            "(900, '2024-01-01', 'With picture', 0, 'ABCDEF0123456789ABCDEF0123456789', 901, 0)"));
        // RDB$DATABASE holds exactly one row, so the select inserts one object. The statement
        // gives no CVKDAO_ID, which is why the key is read back below as the highest in the table.
        connection.ExecuteImmediate(
            QStringLiteral("insert into JEB_VKD_ARTICLE_OBJECT (CVKDAO_CVKDAR_ID, "
                           "CVKDAO_OBJECT_ID, CVKDAO_OBJECT_TYPE) select 900, %1, 1 "
                           "from RDB$DATABASE")
                .arg(photo));
        TFbQuery q(connection);
        q.SetSQL(
            QStringLiteral("select cast(max(CVKDAO_ID) as Integer) from JEB_VKD_ARTICLE_OBJECT"));
        q.Open();
        objectId = q.Field(0).toInt();
        q.Close();
        // Other transactions cannot see these rows until the commit, so it must come before
        // GetArticlePicture.
        connection.Transaction().Commit();
        connection.Close();
    }
    int32_t photoId = 0;
    uint8_t kind = 0;
    ASSERT_TRUE(articles_->GetArticlePicture(objectId, photoId, kind));
    EXPECT_EQ(photoId, photo);
    EXPECT_EQ(kind, 1);
    // objectId is the highest key in the table, so the next number has no row.
    EXPECT_FALSE(articles_->GetArticlePicture(objectId + 1, photoId, kind));
    // A new picture's key is a new object id: never one in use, never twice.
    const int32_t first = articles_->GetPictureSetting();
    // Nothing was saved under the first key, yet the second must be higher: asking for a key is
    // enough to use it up.
    const int32_t second = articles_->GetPictureSetting();
    EXPECT_GT(first, objectId);
    EXPECT_GT(second, first);
}

// An HTML entry names its library pictures by key in its saved form: saving
// the entry stores which photo each key shows, and a key moves with a picture
// copied into another entry.
TEST_F(LannixPictures, ASavedEntrysKeyedPicturesAreFoundAgainByTheirKey) {
    const int32_t photo = AddPhoto("harbour", QString());
    {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        connection.ExecuteImmediate(
            QStringLiteral("update or insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (901, 'g', 0) matching (CVKDAG_ID)"));
        connection.Transaction().Commit();
        connection.Close();
    }
    // Saves an entry from a fresh record with one library picture under the given key and one web
    // picture under a new key. Returns the web picture's key so that the caller can check that it
    // leads nowhere.
    const auto save = [&](const QString& title, int32_t key) {
        TJovArticleInfoRec info;
        info.Title = title;
        info.Collection.Id = 901;
        TJovArticlePictureRec keyed;
        keyed.ItemId = key;
        keyed.Picture.PhotoId = photo;
        keyed.Picture.PictureKind = kJovPictureLocalFile;
        keyed.Picture.Height = 40000;  // beyond the column: kept within it
        TJovArticlePictureRec web;     // not in the library: no row
        // The web picture gets a real key, so a failed lookup later comes from its kind and not
        // from a missing key.
        web.ItemId = articles_->GetPictureSetting();
        web.Picture.PictureKind = kJovPictureWeb;
        info.Pictures = {keyed, web};
        TJovArticleInfoRec saved;
        TJovExecResultRec result;
        articles_->SaveArticle(1, info, result, saved);
        // Also shows that the oversized height does not make the save fail.
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        return web.ItemId;
    };
    // The key is fetched before the save because the entry has to carry it.
    const int32_t key = articles_->GetPictureSetting();
    const int32_t webKey = save(QStringLiteral("First"), key);
    int32_t photoId = 0;
    uint8_t kind = 0;
    ASSERT_TRUE(articles_->GetArticlePicture(key, photoId, kind));
    EXPECT_EQ(photoId, photo);
    EXPECT_EQ(kind, kJovPictureLocalFile);
    EXPECT_FALSE(articles_->GetArticlePicture(webKey, photoId, kind));
    (void)save(QStringLiteral("Second"), key);
    // Two saved entries now use the same key; the second save must neither fail on it nor lose the
    // photo behind it.
    EXPECT_TRUE(articles_->GetArticlePicture(key, photoId, kind));
    EXPECT_EQ(photoId, photo);
}

}  // namespace

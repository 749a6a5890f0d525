/*
 * Checks how pictures of an article are resolved: attribute pairs are set by name, local files are
 * matched with the album by digest, album photos are extracted into a cache folder, and downloads
 * are stored under a digest of their address. The fixture signs in to a copied store and shares
 * its root with the resolver, so what a test saves through the photo task is what the resolver
 * finds.
 */
#include "ArticlesTestSupport.h"
#include "JovArticleTaskArticlePhoto.h"
#include "KibLibraryGetters.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Equal sizes give equal bytes, which lets a test compare stored content with a freshly made
// picture.
QByteArray PngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Replaces the content of an existing file. A failed open ends only this helper: the test is
// marked as failed but its body goes on.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Names match in any case. With SRC at 0 and src at 2, setting Src changes both and returns 2, the
// last position; a name not found is appended, so height lands at 4 and the list grows to five.
TEST(SetHTMLAttribute, ReplacesEverySameNamedPairOrAppends) {
    const TJovHTMLPropertiesArray start = {
        {"SRC", "a"}, {"alt", "x"}, {"src", "b"}, {"width", "1"}};
    struct TRow {
        const char* name;
        QString attribute;
        QString value;
        int position;
        qsizetype size;
    };
    const TRow rows[] = {
        {"last of two pairs in any case", "Src", "new", 2, 4},
        {"single pair", "ALT", "y", 1, 4},
        {"missing name is appended", "height", "5", 4, 5},
        {"empty value", "width", "", 3, 4},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TJovHTMLPropertiesArray attributes = start;
        EXPECT_EQ(SetHTMLAttribute(row.attribute, row.value, attributes), row.position);
        ASSERT_EQ(attributes.size(), row.size);
        // The returned position names just one pair, so every pair of that name is checked for the
        // new value.
        for (const auto& pair : attributes) {
            if (pair.Name.toLower() == row.attribute.toLower()) {
                EXPECT_EQ(pair.Value, row.value);
            }
        }
    }
    // A number is stored as its decimal text, and the first pair of an empty list gets position 0.
    TJovHTMLPropertiesArray numbers;
    EXPECT_EQ(SetHTMLAttribute("height", 110, numbers), 0);
    EXPECT_EQ(numbers.front().Value, "110");
}

class ArticlePhoto : public ::testing::Test {
protected:
    void SetUp() override {
        LoadArticleLibraries();
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Journal.JOV"));
        root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        root->GetPhoto(photos.put());
        ASSERT_TRUE(photos);
        resolver = MakeInterfaced<TJovArticlePhoto>(root);
        // The resolver asks for its base folder through this callback, so its photo cache ends up
        // inside the test's own folder. The path is handed over with a trailing slash.
        resolver->SetOnGetBaseFolder([this](QString& folder) { folder = dir.path() + "/"; });
    }

    QTemporaryDir dir;
    IPtr<ILannix> root;
    IPtr<IVeyDBTaskPhoto> photos;
    // Declared last and so released first, while the folder its callback reads still exists.
    IPtr<TJovArticlePhoto> resolver;
};

// A missing file still fills the record, with a size of 110 by 110 and no digest; an existing file
// gets a photo id only once the album holds its content.
TEST_F(ArticlePhoto, LocalPictureOfAMissingAndOfAnAlbumFile) {
    TJovArticlePictureRec record;
    record.Picture.HTMLAttributes = {{"SRC", "old"}};
    const QString missing = dir.filePath("missing.png");
    EXPECT_FALSE(resolver->GetLocalPicture(missing, record));
    EXPECT_EQ(record.Picture.PictureKind, kJovPictureLocalMissing);
    EXPECT_EQ(record.Picture.Height, 110);
    EXPECT_EQ(record.Picture.DisplayWidth, 110);
    EXPECT_TRUE(record.Picture.Digest.isEmpty());
    // The old SRC pair is overwritten in place and two size attributes are appended: one plus two
    // makes three.
    ASSERT_EQ(record.Picture.HTMLAttributes.size(), 3);
    EXPECT_EQ(record.Picture.HTMLAttributes[0].Value, missing);
    EXPECT_EQ(record.Picture.HTMLAttributes[1].Value, "110");

    // A file whose content the album holds is known by its digest.
    const QByteArray png = PngBytes(6, 4);
    const QString file = dir.filePath("known.png");
    WriteFile(file, png);
    // The first look supplies the digest that the photo is saved with below. Its photo id of 0
    // shows that the album does not know the content yet.
    TJovArticlePictureRec probe;
    ASSERT_TRUE(resolver->GetLocalPicture(file, probe));
    EXPECT_EQ(probe.Picture.Digest.size(), 40);
    EXPECT_EQ(probe.Picture.PhotoId, 0);
    TJovPhotoInfoRec photo;
    photo.Name = "Known";
    photo.Format = "png";
    photo.Photo = png;
    photo.Thumbnail = png;
    photo.Hash = probe.Picture.Digest;
    TJovExecResultRec result;
    uint8_t flag = 0;
    photos->SavePhoto(1, photo, result, 0, flag);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();

    TJovArticlePictureRec known;
    ASSERT_TRUE(resolver->GetLocalPicture(file, known));
    // The same unchanged file now carries the id of the saved photo, yet its kind remains that of
    // a local file.
    EXPECT_EQ(known.Picture.PhotoId, photo.PhotoId);
    EXPECT_EQ(known.Picture.PictureKind, kJovPictureLocalFile);
    EXPECT_EQ(known.Picture.Height, 4);
    EXPECT_EQ(known.Picture.Width, 6);
}

TEST_F(ArticlePhoto, AlbumPhotoIsExtractedIntoThePhotoCacheOnce) {
    TJovPhotoInfoRec photo;
    photo.Name = "Harbour";
    photo.Format = "png";
    photo.Photo = PngBytes(8, 5);
    photo.Thumbnail = photo.Photo;
    TJovExecResultRec result;
    uint8_t flag = 0;
    photos->SavePhoto(1, photo, result, 0, flag);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();

    TJovArticlePictureRec record;
    ASSERT_TRUE(resolver->GetAlbumPhoto(photo.PhotoId, record));
    const QString file = record.Picture.LocalFile;
    // The cache file is named after the unique id, which the test did not set itself: it is filled
    // in by saving.
    EXPECT_EQ(file, dir.filePath("Photo Cache/" + photo.UniqueId + ".png"));
    EXPECT_EQ(record.Picture.Height, 5);
    EXPECT_EQ(record.Picture.Width, 8);
    EXPECT_EQ(record.Picture.Name, "Harbour");
    // The link's first attribute carries the photo id as text.
    EXPECT_EQ(record.Picture.Link.LinkAttributes.front().Value, QString::number(photo.PhotoId));

    // The cached copy is used as it is: a second call does not extract again.
    WriteFile(file, PngBytes(3, 2));
    TJovArticlePictureRec again;
    ASSERT_TRUE(resolver->GetAlbumPhoto(photo.PhotoId, again));
    EXPECT_EQ(again.Picture.Height, 2);
    // An id far above the one just saved stands for a photo the album does not have.
    EXPECT_FALSE(resolver->GetAlbumPhoto(photo.PhotoId + 1000, again));
}

// The address serves only as a key here and nothing is fetched from it. The file argument goes in
// as the downloaded file and comes back as the renamed one.
TEST_F(ArticlePhoto, DownloadedPictureIsCheckedAndKeptUnderTheAddressDigest) {
    const QString address = "http://127.0.0.1:1/pictures/sea.gif";
    const QString notPicture = dir.filePath("page.gif");
    // A page saved under a picture's name has to be refused, since the content decides and not the
    // extension.
    WriteFile(notPicture, "<html>404</html>");
    QString file = notPicture;
    EXPECT_FALSE(resolver->StoreDownloadedPicture(address, file));

    const QString picture = dir.filePath("download.gif");
    // PNG content under a gif name, so the check has something to correct.
    WriteFile(picture, PngBytes(5, 5));
    file = picture;
    ASSERT_TRUE(resolver->StoreDownloadedPicture(address, file));
    EXPECT_EQ(file, dir.filePath("download.png"));  // the check names it by its content

    IPtr<IJebEncryptUtil> digests;
    GetEncryptUtil(digests);
    QString key;
    // The key is computed here independently of the resolver, so the export succeeds only if the
    // picture was stored under this same digest.
    digests->GetTextSHA1(address, false, key);
    IPtr<ILannixOnlineStorage> storage;
    root->GetOnlineStorage(storage.put());
    TJovExecResultRec result;
    QString exported;
    storage->ExportWebPicture(key, dir.filePath("export"), result, exported);
    ASSERT_FALSE(exported.isEmpty());
    QFile stored(exported);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The store has to return the picture byte for byte, not encoded anew.
    EXPECT_EQ(stored.readAll(), PngBytes(5, 5));
}

}  // namespace

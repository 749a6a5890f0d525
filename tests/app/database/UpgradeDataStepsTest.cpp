#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataBloggingDB.h"
#include "KibDataOptions.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "LannixIntf.h"
#include "LannixPhotoIntf.h"
#include "SchemaRunner.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace {

const QString kPassword = QStringLiteral("open sesame");

class TStepHost : public TSchemaHost {
public:
    TStepHost(TdmTavrickDB& database, QString path) : database_(database), path_(std::move(path)) {}
    void FirstGroupCompleted() override {
        database_.InitialiseSecurity(kPassword);
        dmOptions()->SetDefaultEditor(0);
        EXPECT_EQ(database_.Login(path_, kPassword, true), 0);
    }
    void RunUpgradeStep(int version) override { database_.RunUpgradeStep(version); }
    void WriteVersion(int oldVersion, int newVersion) override {
        database_.WriteVersion(oldVersion, newVersion);
    }
    void LoadMetadata() override { database_.LoadMetadata(); }

private:
    TdmTavrickDB& database_;
    QString path_;
};

// Stores built and upgraded in stages with the photo-album and blogging
// modules in place, as the load-database window runs them.
class UpgradeDataStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDatabaseTestStore::LoadLibraries();
        path_ = dir_.filePath(QStringLiteral("Journal.JOV"));
        SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
        SetdmOptions(std::make_unique<TdmOptions>());
        SetdmPhotoAlbum(std::make_unique<TdmPhotoAlbum>());
        SetdmBloggingDB(std::make_unique<TdmBloggingDB>());
    }
    void TearDown() override {
        SetdmBloggingDB(nullptr);
        SetdmPhotoAlbum(nullptr);
        SetdmOptions(nullptr);
        SetdmTavrickDB(nullptr);
    }

    void Build(int toVersion, int fromVersion = 0) {
        TStepHost host(*dmTavrickDB(), path_);
        dmTavrickDB()->SetCreating(fromVersion == 0);
        TSchemaRunner runner(dmTavrickDB()->Connection(), host);
        runner.SetTargetVersion(toVersion);
        ASSERT_TRUE(runner.CreateOrUpgradeDatabase(kPassword, path_, fromVersion))
            << runner.ErrorText().toStdString() << runner.ErrorDetails().toStdString();
    }
    QStringList Albums() {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(
            QStringLiteral("select CVKDPG_ID, coalesce(CVKDPG_PID, 0), CVKDPG_TYPE, "
                           "CVKDPG_NAME from JEB_VKD_PHOTO_GROUP order by CVKDPG_NAME"));
        QStringList rows;
        for (q.Open(); !q.Eof(); q.Next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(q.Field(0).toInt() > 0 ? QStringLiteral("new") : q.Field(0).toString(),
                             q.Field(1).toString(), q.Field(2).toString(), q.Field(3).toString());
        return rows;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(UpgradeDataStepsTest, AlbumsOfVersionsOneAndNineArriveWithTheirGroups) {
    Build(8);
    const QStringList first = {QStringLiteral("-10 1 1 Business"),
                               QStringLiteral("-11 1 1 Family"),
                               QStringLiteral("-12 1 1 Friends"),
                               QStringLiteral("-10002 -10000 4 From Albums"),
                               QStringLiteral("-10001 -10000 5 Others"),
                               QStringLiteral("new 0 0 Photo Albums"),
                               QStringLiteral("-10000 0 3 Photos Used In Entries")};
    EXPECT_EQ(Albums(), first);

    Build(9, 8);
    QStringList ninth = first;
    ninth.append(QStringLiteral("-1 0 2 Unclassified"));
    EXPECT_EQ(Albums(), ninth);

    // The later steps of both modules run over a store without posts or
    // photos and leave the albums alone.
    Build(kSchemaVersion, 9);
    EXPECT_EQ(Albums(), ninth);
}

TEST_F(UpgradeDataStepsTest, RegeneratedThumbnailsComeFromThePictureLibrary) {
    ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Eskrow.dll")));
    SetdmPhotoAlbum(std::make_unique<TdmPhotoAlbum>());
    ASSERT_TRUE(dmPhotoAlbum()->MakeThumbnail);
    Build(kSchemaVersion);

    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    IPtr<IVeyDBTaskPhoto> photo;
    LannixRoot()->GetPhoto(photo.put());
    ASSERT_TRUE(photo);
    TJovPhotoInfoRec info;
    info.Name = QStringLiteral("Meadow");
    info.AlbumId = -11;
    info.Photo = bytes;
    info.Thumbnail = QByteArray("old");
    info.Format = QStringLiteral("png");
    TJovExecResultRec result;
    uint8_t flag = 0;
    photo->SavePhoto(1, info, result, 0, flag);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();

    dmPhotoAlbum()->RegenerateThumbnails();
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(QStringLiteral("select CVKDP_THUMBNAIL from JEB_VKD_PHOTO where CVKDP_ID = :ID"));
    q.SetParam(QStringLiteral("ID"), info.PhotoId);
    q.Open();
    ASSERT_FALSE(q.Eof());
    const QImage thumbnail = QImage::fromData(q.Field(0).toByteArray(), "PNG");
    EXPECT_EQ(thumbnail.size(), QSize(100, 100));
}

}  // namespace

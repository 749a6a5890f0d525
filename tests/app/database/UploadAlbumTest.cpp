/*
 * Checks that TdmPhotoAlbum describes the web album chosen for uploads. The choice is stored as
 * two options, an id and a type, while the album's details sit in two tables. The test writes the
 * rows directly and the options through the task layer, then asks the module to put them together.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "LannixBlogListIntf.h"
#include "LannixOptionsIntf.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

class UploadAlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        const QString path = TDatabaseTestStore::CopyTo(dir_.path());
        auto database = std::make_unique<TdmTavrickDB>();
        // When this assertion fails, the test body is skipped but TearDown still runs, with
        // module_ still empty.
        ASSERT_EQ(database->Login(path, QString::fromLatin1(TDatabaseTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        module_ = std::make_unique<TdmPhotoAlbum>();
    }

    void TearDown() override {
        // The album module goes before the global database module it was created over.
        module_.reset();
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        // Commits the row but keeps the transaction open for further statements.
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }

    static void StoreOption(const QString& code, int32_t value) {
        IPtr<ILannixOptions> options;
        LannixRoot()->GetOptions(options.put());
        ASSERT_TRUE(options);
        TJovExecResultRec result;
        options->WriteInteger(code, value, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    }

    QTemporaryDir dir_;
    std::unique_ptr<TdmPhotoAlbum> module_;
};

TEST_F(UploadAlbumTest, ChosenWebAlbumComesBackDescribed) {
    EXPECT_FALSE(module_->HasSelectedAlbum());
    TVeySelectedAlbumRec none;
    // A leftover name shows that GetSelectedAlbum clears the record when nothing is chosen.
    none.Name = QStringLiteral("stale");
    module_->GetSelectedAlbum(none);
    EXPECT_EQ(none.Id, 0);
    EXPECT_TRUE(none.Name.isEmpty());

    Execute(QStringLiteral(
        "insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, CVKDWPA_HOST_ID) "
        "values (501, 'Pics', 3)"));
    // The last column points at account 501 from the row above, which comes back as the album's
    // Pid.
    Execute(QStringLiteral(
        "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ID, CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, "
        "CVKDWPAB_PERMALINK, CVKDWPAB_CVKDWPA_ID) "
        "values (602, 'k2', 'Alps', 'http://127.0.0.1/alps', 501)"));
    // The id matches the album's row key, 602, not its server id "k2".
    StoreOption(QStringLiteral("DEF_P_ALBUM_ID"), 602);
    StoreOption(QStringLiteral("DEF_P_ALBUM_TYPE"), 5);

    EXPECT_TRUE(module_->HasSelectedAlbum());
    TVeySelectedAlbumRec album;
    module_->GetSelectedAlbum(album);
    EXPECT_EQ(album.Id, 602);
    EXPECT_EQ(album.AlbumType, 5);
    EXPECT_EQ(album.Pid, 501);
    EXPECT_EQ(album.ServerAlbumId, QStringLiteral("k2"));
    EXPECT_EQ(album.Name, QStringLiteral("Alps"));
    EXPECT_EQ(album.Permalink, QStringLiteral("http://127.0.0.1/alps"));
}

}  // namespace

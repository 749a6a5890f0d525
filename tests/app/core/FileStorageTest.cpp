/*
 * Checks where the settings files live, which of them an upgrade deletes and which folders the
 * path controller builds. Each case works in a settings root of its own. The migration cases lay
 * out all files with a chosen stored version, then construct a new TJovFileStorage, which migrates
 * them, and look at what is left on disk. The override from SetUp has to be active before that,
 * because it decides the folder all paths start from.
 */
#include "CoreTestSupport.h"
#include "IniFile.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <set>

namespace {

// A settings root of its own for each case, through the override.
class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised case has a slash in its name, as in
        // "DeletesTheListedFilesAndWrites142/Version141", so each row gets a folder of its own
        // below the test's.
        root_ = CoreTest::FreshFolder(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The last argument is the program's path; the Plugin and Theme folders in the controller
        // test are derived from its folder.
        settings_.emplace(root_, TTestSettingsRoot::TFiles::None,
                          QStringLiteral("/opt/tarnwick/tarnwick"));
    }
    void TearDown() override { settings_.reset(); }

    QString PathOf(int index) const {
        return root_ + u'/' + TJovFileStorage::FileName(static_cast<uint8_t>(index));
    }
    // Every settings file present, with the given stored version.
    void PrepareAllFiles(int version) {
        TJovFileStorage probe;  // creates the version file; rewritten below
        // Starts at 1 because index 0 is the version file, which must keep its INI content.
        for (int i = 1; i < TJovFileStorage::FileCount; ++i)
            CoreTest::WriteFile(probe.GetFilePath(static_cast<uint8_t>(i)));
        // Written last, since constructing the probe has already stored a version. Another storage
        // constructed after this would migrate the files too early.
        TIniFile(probe.GetFilePath(0))
            .WriteInteger(QStringLiteral("File Storage Info"), QStringLiteral("Version No"),
                          version);
    }
    // Leaves out index 0, the version file, which StoredVersionOnDisk covers.
    std::set<int> MissingFiles() const {
        TJovFileStorage* storage = JovFileStorage();
        std::set<int> missing;
        for (int i = 1; i < TJovFileStorage::FileCount; ++i) {
            if (!QFile::exists(storage->GetFilePath(static_cast<uint8_t>(i))))
                missing.insert(i);
        }
        return missing;
    }
    int StoredVersionOnDisk() const {
        // Reads the file itself rather than the storage object's memory. The default -1 keeps a
        // missing entry from passing for 142.
        return TIniFile(JovFileStorage()->GetFilePath(0))
            .ReadInteger(QStringLiteral("File Storage Info"), QStringLiteral("Version No"), -1);
    }

    QString root_;
    std::optional<TTestSettingsRoot> settings_;
};

TEST_F(FileStorageTest, PathsFollowTheFileAndFolderTables) {
    TJovFileStorage storage;
    EXPECT_EQ(storage.GetFilePath(0), root_ + "/Data/Version/VersionInfo.ini");
    EXPECT_EQ(storage.GetFilePath(1), root_ + "/Data/Options/AppOption.ini");
    EXPECT_EQ(storage.GetFilePath(8), root_ + "/UI Settings/Grid/MyArticlesGrid.ini");
    EXPECT_EQ(storage.GetFilePath(27), root_ + "/Data/Options/PluginSettings.dat");
    EXPECT_EQ(storage.GetFilePath(31), root_ + "/UI Settings/TreeList/BlogListViewTreeList.ini");
    EXPECT_EQ(storage.GetFilePath(34),
              root_ + "/UI Settings/NavBar/ArticleBrowserFormNavBarExt.ini");
    // 34 is the last index with a file; 35 and beyond give an empty path instead of an error.
    EXPECT_EQ(storage.GetFilePath(35), QString());
    EXPECT_EQ(storage.GetFilePath(255), QString());
    // Asking for file paths creates no folder here; GetFolder below does.
    EXPECT_FALSE(QFileInfo::exists(root_ + "/UI Settings/Toolbar"));
    EXPECT_EQ(storage.GetFolder(4), root_ + "/UI Settings/Toolbar/");
    EXPECT_TRUE(QFileInfo(root_ + "/UI Settings/Toolbar").isDir());  // created on request
}

// Deleted holds the indexes of the files that must be gone, as a set, so their order in a row does
// not matter. Rows with UISettingsDropped leave it empty, because the test returns before
// comparing it.
struct TMigrationCase {
    const char* Name;
    int StoredVersion;
    std::set<int> Deleted;
    bool UISettingsDropped;
};

class MigrationTest : public FileStorageTest,
                      public ::testing::WithParamInterface<TMigrationCase> {};

TEST_P(MigrationTest, DeletesTheListedFilesAndWrites142) {
    const TMigrationCase& c = GetParam();
    PrepareAllFiles(c.StoredVersion);
    // The constructor migrates. StoredVersion() still gives the number it found at the start,
    // while the file on disk already says 142.
    SetJovFileStorage(std::make_unique<TJovFileStorage>());
    EXPECT_EQ(JovFileStorage()->StoredVersion(), c.StoredVersion);
    EXPECT_EQ(StoredVersionOnDisk(), 142);
    if (c.UISettingsDropped) {
        EXPECT_FALSE(QFileInfo::exists(root_ + "/UI Settings/Forms/GeneralForm.ini"));
        // The options folder survives.
        for (int index : {1, 2, 3, 27})
            EXPECT_TRUE(QFile::exists(JovFileStorage()->GetFilePath(index))) << index;
        return;
    }
    EXPECT_EQ(MissingFiles(), c.Deleted);
}

// Deletions add up with age: 141 loses only file 14, 135 also 1 and 17, 133 also 18 and 8, 126
// also 12, 10 and 6. A negative version goes through the longest list, whereas 0 and the newer 143
// drop the UI settings as a whole.
INSTANTIATE_TEST_SUITE_P(
    Versions, MigrationTest,
    ::testing::Values(
        TMigrationCase{"Version141", 141, {14}, false},
        TMigrationCase{"Version135", 135, {1, 17, 14}, false},
        TMigrationCase{"Version133", 133, {18, 8, 1, 17, 14}, false},
        TMigrationCase{"Version126", 126, {12, 10, 6, 18, 8, 1, 17, 14}, false},
        TMigrationCase{"Negative",
                       -4,
                       {25, 27, 29, 33, 21, 28, 23, 24, 15, 32, 5, 18, 20, 12, 10, 6, 8, 1, 17, 14},
                       false},
        TMigrationCase{"Newer143", 143, {}, true}, TMigrationCase{"Zero", 0, {}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileStorageTest, CurrentVersionDeletesAndWritesNothing) {
    PrepareAllFiles(142);
    const QString versionFile = root_ + "/Data/Version/VersionInfo.ini";
    // A marker the program would lose if it rewrote the file.
    CoreTest::WriteFile(versionFile, "[File Storage Info]\r\nVersion No=142\r\n; keep\r\n");
    SetJovFileStorage(std::make_unique<TJovFileStorage>());
    EXPECT_TRUE(MissingFiles().empty());
    QFile file(versionFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares every byte, since reading back the version alone would not notice a rewrite.
    EXPECT_EQ(file.readAll(), QByteArray("[File Storage Info]\r\nVersion No=142\r\n; keep\r\n"));
}

TEST_F(FileStorageTest, FirstRunWithoutVersionFileDropsUISettingsOnly) {
    CoreTest::WriteFile(root_ + "/UI Settings/Grid/MyArticlesGrid.ini");
    CoreTest::WriteFile(root_ + "/Data/Options/DBLogin.ini");
    // With no version file the result is the same as for stored version 0: the UI settings go, the
    // options stay and 142 is written.
    SetJovFileStorage(std::make_unique<TJovFileStorage>());
    EXPECT_FALSE(QFileInfo::exists(root_ + "/UI Settings"));
    EXPECT_TRUE(QFile::exists(root_ + "/Data/Options/DBLogin.ini"));
    EXPECT_EQ(StoredVersionOnDisk(), 142);
}

TEST_F(FileStorageTest, NavBarAndRibbonStateRoundTrip) {
    const QString file = root_ + "/state.ini";
    TJovNavBarStateRec state{240, true};
    TJovFileStorage::WriteNavBarState(file, state);
    // Starts with values other than those written, so a field that was not read would show.
    TJovNavBarStateRec read{10, false};
    TJovFileStorage::ReadNavBarState(file, read);
    EXPECT_EQ(read.Width, 240);
    EXPECT_TRUE(read.Collapsed);

    TJovNavBarStateRec defaults{77, true};
    TJovFileStorage::ReadNavBarState(root_ + "/missing.ini", defaults);
    EXPECT_EQ(defaults.Width, 77);  // the record's own values are the defaults
    TJovFileStorage::WriteNavBarState(QString(), state);  // an empty name does nothing

    TJovFileStorage::WriteRibbonTab(file, 3);
    int32_t tab = -1;
    TJovFileStorage::ReadRibbonTab(file, tab);
    EXPECT_EQ(tab, 3);
    // Unlike the navigation bar state, the tab does not keep the caller's value when the file is
    // missing: it goes from 3 to 0.
    TJovFileStorage::ReadRibbonTab(root_ + "/missing.ini", tab);
    EXPECT_EQ(tab, 0);
}

TEST_F(FileStorageTest, FolderControllerBuildsItsFolders) {
    TKibAppPathController* paths = KibAppPathController();
    EXPECT_EQ(paths->GetUserDataFolder(), root_ + u'/');
    EXPECT_EQ(paths->GetPluginFolder(), QStringLiteral("/opt/tarnwick/Plugin/"));
    EXPECT_EQ(paths->GetThemeFolder(), QStringLiteral("/opt/tarnwick/Theme/"));
    const QString database = paths->GetDatabaseFolder();
    EXPECT_TRUE(database.endsWith(QStringLiteral("/My Tesmar/Database/")));
    EXPECT_TRUE(database.startsWith(CoreTest::Home()));
    // Asking for the database folder also creates it.
    EXPECT_TRUE(QFileInfo(database).isDir());
    // Comes without a closing slash, unlike the folders above, so a caller must add one before a
    // file name.
    EXPECT_EQ(paths->GetBackupFolder(), database + QStringLiteral("Backup"));
    EXPECT_EQ(paths->GetArticleGridFile(), root_ + "/Grid/ArticleItems(Pennolo).ini");
    // Each call creates a new folder, so the caller must keep the returned path to be able to
    // remove it with RemoveFolder.
    const QString viewer1 = paths->GetPhotoViewerFolder();
    const QString viewer2 = paths->GetPhotoViewerFolder();
    EXPECT_NE(viewer1, viewer2);
    EXPECT_TRUE(viewer1.contains(QStringLiteral("/Pennolo/PhotoViewer/")));
    EXPECT_TRUE(QFileInfo(viewer1).isDir());
    EXPECT_TRUE(paths->RemoveFolder(viewer1));
    EXPECT_FALSE(QFileInfo::exists(viewer1));
}

}  // namespace

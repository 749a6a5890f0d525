/*
 * Checks the registry wrapper, the file name, path, version and date helpers, the copying of task
 * records, and the folder and text functions that go through Holvane. The plain tests work on
 * literal strings and on files they write themselves. The HolvaneBoundTest cases load the service
 * library in SetUp and hold the results of the controller and the utilities against the service or
 * known values. Many helpers answer through an out parameter, and one variable serves several
 * calls, so a check has to stay directly behind the call it belongs to.
 */
#include "CoreTestSupport.h"
#include "Exception.h"
#include "HolvaneIntf.h"
#include "IniFile.h"
#include "JebRegEdit.h"
#include "KibAppPathController.h"
#include "KibLibSys.h"
#include "KibLibraryGetters.h"
#include "KibSystemUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kKey = QStringLiteral("\\Software\\Tesmar\\Tests\\RegEdit");

TEST(JebRegEditTest, OneShotOperations) {
    TJebRegEdit registry;
    const QString key = kKey + QStringLiteral("\\Fresh");
    // A value no write below uses, so the next check shows that a failed read leaves the caller's
    // variable alone.
    int32_t value = -1;
    EXPECT_FALSE(registry.ReadInteger(HKEY_CURRENT_USER, key, "Count", value));
    EXPECT_EQ(value, -1);
    // Deleting under a missing key neither succeeds nor creates the key.
    EXPECT_FALSE(registry.DeleteValue(HKEY_CURRENT_USER, key, "Count"));
    EXPECT_FALSE(registry.KeyExists(key));

    // The write creates the missing key on its way: KeyExists is false just before this line and
    // true just after it.
    ASSERT_TRUE(registry.WriteInteger(HKEY_CURRENT_USER, key, "Count", 42));
    EXPECT_TRUE(registry.KeyExists(key));
    ASSERT_TRUE(registry.ReadInteger(HKEY_CURRENT_USER, key, "Count", value));
    EXPECT_EQ(value, 42);
    QString text;
    // An absent value gives false, but a value of another type throws. Count holds an integer, so
    // reading it as a string is an error and not an absence, and a caller has to expect both
    // outcomes.
    EXPECT_FALSE(registry.ReadString(HKEY_CURRENT_USER, key, "Name", text));
    EXPECT_THROW((void)registry.ReadString(HKEY_CURRENT_USER, key, "Count", text),
                 ERegistryException);
    // Roots are separate keys.
    EXPECT_FALSE(registry.ReadInteger(HKEY_LOCAL_MACHINE, key, "Count", value));

    // The key exists by now, so the false here is about the value: DeleteValue reports whether
    // there was something to delete.
    EXPECT_FALSE(registry.DeleteValue(HKEY_CURRENT_USER, key, "Other"));
    EXPECT_TRUE(registry.DeleteValue(HKEY_CURRENT_USER, key, "Count"));
    EXPECT_FALSE(registry.ReadInteger(HKEY_CURRENT_USER, key, "Count", value));
    // Every operation closed its key.
    EXPECT_FALSE(registry.ValueExists("Count"));
}

TEST(SystemUtilsTest, NameChecks) {
    QString text;
    TKibSystemUtils::GetInvalidFileNameCharsText(text);
    EXPECT_EQ(text, "< > | \" ' \\ / : * ?");
    TKibSystemUtils::GetInvalidPathCharsText(text);
    EXPECT_EQ(text, "< > | \" ' \\ / : * ?");

    // The empty name passes, so a caller that needs a name has to test for that itself. The
    // apostrophe in "it's" is refused because the list above contains it.
    const struct {
        const char* name;
        bool valid;
    } names[] = {{"", true},      {"Journal 2024", true}, {"a:b", false},
                 {"it's", false}, {"a|b", false},         {"a/b", false}};
    for (const auto& n : names)
        EXPECT_EQ(TKibSystemUtils::IsValidFileName(QString::fromUtf8(n.name)), n.valid) << n.name;
    // Letters outside ASCII are allowed; the check refuses listed characters and does not demand a
    // plain alphabet.
    EXPECT_TRUE(TKibSystemUtils::IsValidFileName(QStringLiteral("日記の本")));

    // Separators are accepted here, unlike in a file name, and so is the colon of a drive prefix.
    // In "C:\Users\a:b" the first colon passes and the second makes the path invalid. "x:" has no
    // separator after its colon, and that colon is refused.
    const struct {
        const char* path;
        bool valid;
    } paths[] = {{"C:\\Users\\ann\\My Journals", true},
                 {"C:\\Users\\a:b", false},
                 {"C:\\Users\\*", false},
                 {"/home/ann/My Journals", true},
                 {"/home/ann/a?b", false},
                 {":relative", true},  // without a prefix the first character is not examined
                 {"x:", false}};
    for (const auto& p : paths)
        EXPECT_EQ(TKibSystemUtils::IsValidPath(QString::fromUtf8(p.path)), p.valid) << p.path;
}

TEST(SystemUtilsTest, FileNamesVersionsAndDates) {
    QString name;
    // Only the last dot starts the extension, so "archive.tar.gz" keeps ".tar". In ".hidden" that
    // dot is the first character, which leaves an empty name. Both slash and backslash end the
    // folder part.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"/tmp/archive.tar.gz", "archive.tar"},
                 {"C:\\docs\\readme", "readme"},
                 {"notes.txt", "notes"},
                 {"/tmp/.hidden", ""}};
    for (const auto& c : cases) {
        TKibSystemUtils::GetFileNameWithoutExtension(QString::fromUtf8(c.path), name);
        EXPECT_EQ(name, c.name) << c.path;
    }

    const QString folder = CoreTest::FreshFolder(QStringLiteral("versions"));
    const QString plain = folder + QStringLiteral("/plain.bin");
    CoreTest::WriteFile(plain, "no version here");
    const QString marked = folder + QStringLiteral("/marked.bin");
    // The explicit length of 5 keeps the NUL byte in each piece. Built from the bare literal,
    // "\0tail" would be an empty array and the version block would stand at the end of the file
    // instead of in the middle.
    CoreTest::WriteFile(marked, QByteArray("head\0", 5) + TARNWICK_VERSION_BLOCK("1.2.3.4", "1.2") +
                                    QByteArray("\0tail", 5));
    QString version;
    TKibSystemUtils::GetFileVersion(marked, version);
    EXPECT_EQ(version, "1.2");
    TKibSystemUtils::GetFileVersionText(marked, 0, version);
    EXPECT_EQ(version, "1.2.3.4");
    // A file without a block and a file that does not exist both give "N/A", whereas
    // GetFileDateTime below throws for a missing file.
    TKibSystemUtils::GetFileVersion(plain, version);
    EXPECT_EQ(version, "N/A");
    TKibSystemUtils::GetFileVersion(folder + QStringLiteral("/missing"), version);
    EXPECT_EQ(version, "N/A");

    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7));
    QFile file(plain);
    // setFileTime needs an open file. Nothing is written after it, since a later write would
    // replace the stamp with the current time.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_NEAR(TKibSystemUtils::GetFileDateTime(plain), EncodeDateTime(2021, 3, 4, 5, 6, 7), 1e-6);
    // Caught by hand and not with EXPECT_THROW, because the message text is checked too.
    try {
        (void)TKibSystemUtils::GetFileDateTime(folder + QStringLiteral("/missing"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "File not found!");
    }
}

TEST(SystemUtilsTest, VersionFileAddressIsASetting) {
    EXPECT_TRUE(TKibSystemUtils::GetVersionFileURL(0).endsWith("/pennololatestfree.txt"));
    EXPECT_TRUE(TKibSystemUtils::GetVersionFileURL(1).endsWith("/versionlatestfree.txt"));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Tesmar\\Pennolo\\Update"), true));
    registry.WriteString(QStringLiteral("VersionFileURL"),
                         QStringLiteral("http://127.0.0.1:1/versionlatestfree.txt"));
    registry.CloseKey();
    EXPECT_EQ(TKibSystemUtils::GetVersionFileURL(1), "http://127.0.0.1:1/versionlatestfree.txt");
    // With the setting in force, kind 0 must still end in its own file name and not return the
    // stored address as it stands.
    EXPECT_TRUE(TKibSystemUtils::GetVersionFileURL(0).endsWith("/pennololatestfree.txt"));
}

TEST(RoTaskTaskInfoTest, CopiesTheRecordAndItsData) {
    TKibRoTaskPublishBlogPostDataInfo publish;
    publish.Permalink = QStringLiteral("http://blog.example/p/1");
    publish.Publish = true;
    publish.SaveValues();
    TKibRoTaskTaskInfoRec rec;
    rec.JobID = 7;
    rec.Description = QStringLiteral("Publish");
    rec.SpecializeData = &publish;

    // The record only points at a local object, so the info makes its own copy of the data and
    // lets its own record point to that copy. The checks below compare the addresses as well as
    // the values.
    TKibRoTaskTaskInfo info(rec);
    EXPECT_EQ(info.Info().JobID, 7);
    EXPECT_EQ(info.Info().Description, "Publish");
    auto* copy = dynamic_cast<TKibRoTaskPublishBlogPostDataInfo*>(info.SpecializeData());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &publish);
    EXPECT_EQ(info.Info().SpecializeData, copy);
    EXPECT_EQ(copy->Permalink, "http://blog.example/p/1");
    EXPECT_TRUE(copy->Publish);

    TKibRoTaskDeleteBlogPostDataInfo removal;
    rec.SpecializeData = &removal;
    // Assign replaces the data with an object of the new record's type, so the pointer in copy is
    // not used from here on. A null pointer in the record clears the data.
    info.Assign(rec);
    EXPECT_NE(dynamic_cast<TKibRoTaskDeleteBlogPostDataInfo*>(info.SpecializeData()), nullptr);
    rec.SpecializeData = nullptr;
    info.Assign(rec);
    EXPECT_EQ(info.SpecializeData(), nullptr);

    // This data type is not one Assign can copy. It answers with an exception and does not quietly
    // drop the data.
    TKibRoTaskBlogPostCommentDataInfo comment;
    rec.SpecializeData = &comment;
    try {
        info.Assign(rec);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid DataInfo type.");
    }
}

// With Holvane loaded, the folder controller (first, as in the program, so that
// the master folder is set before any folder is asked for) and the utilities
// use its service.
class HolvaneBoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the library is loaded, so that a value inherited from the environment of
        // the test run plays no part in the cases.
        qunsetenv("TARNWICK_SETTINGS_ROOT");
        (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
        // The service keeps the master folder in force when a folder is
        // first asked for; the program names it first, so each case does.
        const TKibAppPathController first(QStringLiteral("/opt/tarnwick/tarnwick"));
    }
};

TEST_F(HolvaneBoundTest, FolderControllerTakesTheServiceFolders) {
    IPtr<IHolvane> service;
    GetSystemService(service);
    // SetUp ignores the result of LoadServiceLibrary, so a service that is not there shows up
    // here, before it is used.
    ASSERT_TRUE(service);
    TKibAppPathController paths(QStringLiteral("/opt/tarnwick/tarnwick"));
    QString folder;
    service->GetUserDataFolder(folder);
    EXPECT_TRUE(folder.endsWith("Pennolo"));
    // The service names folders without a final slash and the controller adds one: "Pennolo"
    // becomes "Pennolo/". Callers can append a file name directly.
    EXPECT_EQ(paths.GetUserDataFolder(), folder + u'/');
    service->GetCacheFolder(folder);
    EXPECT_EQ(paths.GetCacheFolder(), folder + u'/');
    service->GetDocumentsFolder(folder);
    EXPECT_EQ(paths.GetDatabaseFolder(), folder + QStringLiteral("/My Tesmar/Database/"));
    // The folder is already on disk when its path comes back, and RemoveFolder accepts the path
    // with its final slash.
    const QString viewer = paths.GetPhotoViewerFolder();
    EXPECT_TRUE(viewer.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(viewer).isDir());
    EXPECT_TRUE(paths.RemoveFolder(viewer));
    EXPECT_FALSE(QFileInfo::exists(viewer));
}

TEST_F(HolvaneBoundTest, SystemUtilsGoThroughTheService) {
    TKibSystemUtils utils;
    QString a, b;
    utils.TextSHA1(QStringLiteral("abc"), true, a);
    EXPECT_EQ(a, "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // Equal digests show that the text is lower-cased before hashing: "ABC" hashed as it stands
    // would give other digits, not just other letter case. The digest itself is in lower case too.
    utils.LowerCaseTextSHA1(QStringLiteral("ABC"), b);
    EXPECT_EQ(b, a.toLower());

    QString cipher, plain;
    utils.EncryptText(QStringLiteral("secret"), QStringLiteral("key"), cipher);
    EXPECT_FALSE(cipher.isEmpty());
    utils.DecryptText(cipher, QStringLiteral("key"), plain);
    EXPECT_EQ(plain, "secret");

    // NewUniqueFileName puts the folder in front as it is, so the slash has to be there already.
    // With an empty folder the result is the bare name of 32 characters.
    const QString folder = CoreTest::FreshFolder(QStringLiteral("unique")) + u'/';
    QString name;
    utils.NewUniqueFileName(folder, name);
    EXPECT_TRUE(name.startsWith(folder));
    EXPECT_FALSE(name.mid(folder.size()).contains(u'/'));
    EXPECT_EQ(name.size(), folder.size() + 32);
    utils.NewUniqueFileName(QString(), name);
    EXPECT_EQ(name.size(), 32);
    const QString created = CoreTest::FreshFolder(QStringLiteral("unique2")) + "/sub";
    // This variant takes the folder without a final slash, creates it when missing and adds the
    // slash itself.
    utils.NewUniqueFileNameInFolder(created, name);
    EXPECT_TRUE(QFileInfo(created).isDir());
    EXPECT_TRUE(name.startsWith(created + u'/'));

    QString post;
    utils.NewMicroblogPostFileName(post);
    EXPECT_TRUE(post.contains("/Microblog Post/"));
    // Only the folder of the post file has to exist; the file itself is left to the caller.
    EXPECT_TRUE(QFileInfo(QFileInfo(post).absolutePath()).isDir());
}

}  // namespace

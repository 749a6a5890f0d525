#include "CoreTestSupport.h"
#include "JovFileDataUtils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

// Writes an INI file the way Python's configparser does ("key = value",
// lower-cased keys), the form a user's or a tool's edit takes.
void WriteWithConfigParser(const QString& path, const QString& script) {
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import configparser, sys\n"
                        "c = configparser.ConfigParser(interpolation=None)\n") +
             script + QStringLiteral("\nwith open(sys.argv[1], 'w') as f:\n    c.write(f)\n"),
         path});
    ASSERT_TRUE(python.waitForFinished(10000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

TEST(IniOptionsTest, AppOptionsReadWhatConfigParserWrote) {
    const QString path = CoreTest::FreshFolder(QStringLiteral("appoptions")) + "/AppOption.ini";
    WriteWithConfigParser(
        path, QStringLiteral("c['General'] = {'StartupMode': '3', 'ShowContextLabel': '0',"
                             " 'BlogSignatureId': '12'}\n"
                             "c['MicroBlog'] = {'ActionAfterPublish': 'CloseEditor',"
                             " 'IncomingMicroblogMaxMessage': '9'}\n"
                             "c['MyArticle'] = {'MyArticleDataFilter': '65535'}\n"
                             "c['Article'] = {'SourceEditorFontName': 'DejaVu Sans Mono',"
                             " 'SourceEditorFontSize': '13'}\n"));
    const TJovFileDataUtilsAppOptions options(path);
    EXPECT_EQ(options.GetStartupMode(), 3);
    EXPECT_FALSE(options.GetShowContextLabel());
    EXPECT_EQ(options.GetBlogSignatureId(), 12);
    EXPECT_EQ(options.GetActionAfterPublish(), QStringLiteral("CloseEditor"));
    EXPECT_EQ(options.GetActionAfterPublishFlag(), 1);
    int32_t maxMessages = 0;
    EXPECT_EQ(options.GetIncomingMicroblogMessageAlert(maxMessages), 2);  // default
    EXPECT_EQ(maxMessages, 9);
    EXPECT_EQ(options.GetMyArticleDataFilter(), 65535);
    const TJovDefaultFontInfoRec source = options.GetSourceEditorFont();
    EXPECT_EQ(source.Name, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(source.Size, 13);
    EXPECT_EQ(source.Color, 0);
    // Missing keys give their defaults.
    EXPECT_EQ(options.GetMicroblogTweetBrowserCardPanelWidth(), 280);
    EXPECT_EQ(options.GetMyOrganizerDayViewMinutes(), 30);
    EXPECT_TRUE(options.GetSourceEditorWordWrap());
    EXPECT_EQ(options.GetMyArticleArticleViewMode(), -1);
}

TEST(IniOptionsTest, LoginFileReadsConfigParserListsInFileOrder) {
    const QString path = CoreTest::FreshFolder(QStringLiteral("login")) + "/DBLogin.ini";
    WriteWithConfigParser(
        path, QStringLiteral("c['Most Recent: List'] = {'1': '/data/b.JOV', '2': '',"
                             " '3': '/data/a.JOV'}\n"
                             "c['Most Recent: Option'] = {'Max': '2'}\n"
                             "c['Auto Sign In'] = {'/data/a.JOV': '1'}\n"
                             "c['Remember Password: /data/a.JOV'] = {'Password': 'x=y'}\n"));
    TJovFileDataUtilsLogin login(path);
    QStringList recent;
    ASSERT_TRUE(login.ReadRecentDatabases(&recent));
    EXPECT_EQ(recent, QStringList({"/data/b.JOV", "/data/a.JOV"}));
    EXPECT_FALSE(login.ReadRecentDatabases(nullptr));
    EXPECT_FALSE(login.ReadRecentBackups(&recent));  // no section: list untouched
    EXPECT_EQ(recent.size(), 2);
    EXPECT_EQ(login.GetMaxRecentDatabases(), 2);
    EXPECT_EQ(login.GetMaxRecentBackups(), 5);
    EXPECT_EQ(login.GetAutoSignIn(QStringLiteral("/DATA/A.JOV")), 1);
    QString password;
    login.ReadRememberedPassword(QStringLiteral("/data/a.JOV"), password);
    EXPECT_EQ(password, QStringLiteral("x=y"));
    login.ForgetPassword(QStringLiteral("/data/a.JOV"));
    login.ReadRememberedPassword(QStringLiteral("/data/a.JOV"), password);
    EXPECT_EQ(password, QString());
}

TEST(IniOptionsTest, RecentListMovesToFrontCapsAndMatchesWithoutCase) {
    const QString path = CoreTest::FreshFolder(QStringLiteral("recent")) + "/DBLogin.ini";
    TJovFileDataUtilsLogin login(path);
    for (const char* file : {"/d/1.JOV", "/d/2.JOV", "/d/3.JOV", "/d/4.JOV", "/d/5.JOV"})
        login.AddRecentDatabase(QString::fromLatin1(file));
    QStringList list;
    ASSERT_TRUE(login.ReadRecentDatabases(&list));
    EXPECT_EQ(list, QStringList({"/d/5.JOV", "/d/4.JOV", "/d/3.JOV", "/d/2.JOV", "/d/1.JOV"}));

    login.AddRecentDatabase(QStringLiteral("/d/3.JOV"));  // third moves to the front
    login.AddRecentDatabase(QStringLiteral("/d/6.JOV"));  // a sixth drops the oldest
    ASSERT_TRUE(login.ReadRecentDatabases(&list));
    EXPECT_EQ(list, QStringList({"/d/6.JOV", "/d/3.JOV", "/d/5.JOV", "/d/4.JOV", "/d/2.JOV"}));

    login.AddRecentDatabase(QStringLiteral("/D/4.jov"));  // replaces the listed form
    ASSERT_TRUE(login.ReadRecentDatabases(&list));
    EXPECT_EQ(list, QStringList({"/D/4.jov", "/d/6.JOV", "/d/3.JOV", "/d/5.JOV", "/d/2.JOV"}));

    login.RemoveRecentDatabase(QStringLiteral("/d/3.jov"));
    ASSERT_TRUE(login.ReadRecentDatabases(&list));
    EXPECT_EQ(list, QStringList({"/D/4.jov", "/d/6.JOV", "/d/5.JOV", "/d/2.JOV"}));
}

TEST(IniOptionsTest, ByteOptionsKeepLowSevenBitsAndUnknownActionClearsEditor) {
    const QString path = CoreTest::FreshFolder(QStringLiteral("bytes")) + "/AppOption.ini";
    TJovFileDataUtilsAppOptions options(path);
    options.SetStartupMode(0x83);
    EXPECT_EQ(options.GetStartupMode(), 3);
    EXPECT_EQ(options.GetActionAfterPublishFlag(), 2);             // missing
    options.SetActionAfterPublish(QStringLiteral("closeeditor"));  // exact comparison
    EXPECT_EQ(options.GetActionAfterPublish(), QStringLiteral("ClearEditor"));
    EXPECT_EQ(options.GetActionAfterPublishFlag(), 2);
    EXPECT_EQ(TJovFileDataUtilsAppOptions::GetPublishActionIndex(QStringLiteral("None")), 0);
    options.SetShowHideMyPhotoModule(false);
    EXPECT_TRUE(options.IsPhotoModuleEnabled());  // the stored value is never read
    TJovStartupModeInfoArray modes;
    TJovFileDataUtilsAppOptions::GetStartupModes(modes);
    ASSERT_EQ(modes.size(), 3);
    EXPECT_EQ(modes[2].Mode, 3);
    EXPECT_EQ(modes[2].Caption, QStringLiteral("Start in Tray"));
}

TEST(IniOptionsTest, DefaultArticleFontFollowsInstalledFamilies) {
    EXPECT_EQ(DefaultArticleEditorFontName({"Segoe Print", "Trebuchet MS"}), "Segoe Print");
    EXPECT_EQ(DefaultArticleEditorFontName({"DejaVu Sans", "Trebuchet MS"}), "Trebuchet MS");
    EXPECT_EQ(DefaultArticleEditorFontName({"DejaVu Sans"}), "Arial");
    EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456);
    EXPECT_EQ(ColorToRGB(static_cast<int32_t>(0x80000008u)) & 0xFF000000, 0);
}

TEST(IniOptionsTest, WritesThatCannotBeSavedAreSwallowed) {
    // A plain file stands where the folder should be, so no write can succeed.
    const QString blocker = CoreTest::FreshFolder(QStringLiteral("blocked")) + "/Options";
    CoreTest::WriteFile(blocker);
    TJovFileDataUtilsAppOptions options(blocker + "/AppOption.ini");
    options.SetStartupMode(3);
    options.SetArticleEditorFont({QStringLiteral("Arial"), 12, 0});
    EXPECT_EQ(options.GetStartupMode(), 0);
}

}  // namespace

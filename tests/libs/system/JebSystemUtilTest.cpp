#include "JebSystemUtil.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SystemUtil, SizeTextsFollowTheThresholds) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        int64_t size;
        const char* shortText;
        const char* exactText;
    } cases[] = {
        {0, "0 bytes", "0 bytes"},
        {1024, "1,024 bytes", "1,024 bytes"},
        {1025, "1 KB", "1,025 bytes"},
        {1536, "1.5 KB", "1,536 bytes"},
        {1048577, "1 MB", "1,048,577 bytes"},
        {int64_t(5) * 1024 * 1024 * 1024 + 1, "5 GB", "5,368,709,121 bytes"},  // beyond 32 bits
    };
    for (const Case& c : cases) {
        QString shortText;
        QString exactText;
        FormatFileSizeText(c.size, shortText, exactText);
        EXPECT_EQ(shortText, QLatin1String(c.shortText)) << c.size;
        EXPECT_EQ(exactText, QLatin1String(c.exactText)) << c.size;
    }
    QLocale::setDefault(QLocale::system());
}

TEST(SystemUtil, ListsPlainFilesWithoutMovingTheCurrentFolder) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    for (const char* name : {"b.txt", "a.tar.gz", ".hidden", "noext"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("12345");
    }
    const QString cwd = QDir::currentPath();
    TJebSystemUtil util;
    TVeyFileArray files;
    util.ListFolderFiles(dir.path() + u'/', files);
    EXPECT_EQ(QDir::currentPath(), cwd);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].Name, QStringLiteral("a.tar.gz"));
    EXPECT_EQ(files[0].Extension, QStringLiteral(".gz"));
    EXPECT_EQ(files[0].FullPath, dir.path() + QStringLiteral("/a.tar.gz"));
    EXPECT_EQ(files[0].Size, 5);
    EXPECT_GT(files[0].LastWritten, 40000.0);
    EXPECT_EQ(files[2].Extension, QString());

    // An empty folder leaves the caller's array as it was.
    util.ListFolderFiles(dir.filePath(QStringLiteral("sub")), files);
    EXPECT_EQ(files.size(), 3);
}

TEST(SystemUtil, GuidTextsAndHostsAndTimeZones) {
    TJebSystemUtil util;
    QString text;
    util.NewGuidText(false, text);
    EXPECT_EQ(text.size(), 36);
    EXPECT_EQ(text, text.toUpper());
    util.NewGuidText(true, text);
    EXPECT_EQ(text.size(), 32);
    EXPECT_FALSE(text.contains(u'-'));

    util.ResolveHostAddress(QStringLiteral("localhost"), text);
    EXPECT_EQ(text, QStringLiteral("127.0.0.1"));
    util.ResolveHostAddress(QStringLiteral("no-such-host.invalid"), text);
    EXPECT_TRUE(text.isEmpty());

    TJebTimeZoneTable table;
    EXPECT_FALSE(util.GetTimeZoneTable(4, table));
    ASSERT_TRUE(util.GetTimeZoneTable(0, table));
    EXPECT_EQ(table[0].Bias, -720);
    EXPECT_EQ(table[30].Name, QStringLiteral("(GMT) Casablanca, Monrovia, Reykjavik"));
    EXPECT_EQ(table[30].Bias, 0);
    EXPECT_EQ(table[22].Bias, -210);  // Newfoundland
    EXPECT_EQ(table[60].Bias, 345);   // Kathmandu
    ASSERT_TRUE(util.GetTimeZoneTable(2, table));
    EXPECT_EQ(table[0].Name, QStringLiteral("(GMT-12:00)日界线西"));
    EXPECT_EQ(table[68].Name, QStringLiteral("(GMT+08:00) 北京，重庆，香港特别行政区，乌鲁木齐"));
    EXPECT_EQ(table[84].Bias, 780);

    TJebTimeZoneRec zone;
    EXPECT_TRUE(util.GetTimeZone(zone));
}

TEST(SystemUtil, FileTimesLeaveOutputsOfMissingFiles) {
    TJebSystemUtil util;
    TDateTime created = 1;
    TDateTime accessed = 2;
    TDateTime written = 3;
    util.GetFileTimes(QStringLiteral("/no/such/file"), created, accessed, written);
    EXPECT_EQ(created + accessed + written, 6);
    QString shortText = QStringLiteral("x");
    QString exactText = QStringLiteral("y");
    util.GetFileSizeText(QStringLiteral("/no/such/file"), shortText, exactText);
    EXPECT_TRUE(shortText.isEmpty() && exactText.isEmpty());
}

}  // namespace

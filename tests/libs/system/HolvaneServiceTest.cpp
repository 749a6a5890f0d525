#include "Holvane.h"
#include "JebEncryptUtilIntf.h"
#include "JebSystemPath.h"
#include "KibLibraryGetters.h"

#include "Exception.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

QString Home() {
    return QDir::homePath();
}

TEST(SystemPath, BuildsTheProgramFoldersUnderTheMasterFolder) {
    TJebSystemPath path(QStringLiteral("Pennolo"));
    QString folder;
    path.GetUserDataFolder(folder);
    EXPECT_EQ(folder, Home() + QStringLiteral("/.local/share/Tesmar/Tavrick/Pennolo"));
    EXPECT_TRUE(QDir(folder).exists());
    path.GetTempWorkFolder(folder);
    EXPECT_EQ(folder, Home() + QStringLiteral("/tmp/Pennolo"));
    path.GetPictureCacheFolder(folder);
    EXPECT_EQ(folder, Home() + QStringLiteral("/tmp/Pennolo/Cache/Pictures"));
    EXPECT_TRUE(QDir(folder).exists());
    path.GetDatabaseFolder(folder);
    EXPECT_EQ(folder, Home() + QStringLiteral("/Documents/My Tesmar/Database"));
    path.GetProgramFolder(folder);
    EXPECT_TRUE(folder.endsWith(u'/'));

    TJebSystemPath unnamed;
    unnamed.GetUserDataFolder(folder);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Tesmar/Tavrick/Lumivo")));
    unnamed.GetTempWorkFolder(folder);
    EXPECT_EQ(folder, Home() + QStringLiteral("/tmp/Lumivo"));
}

TEST(SystemPath, TempFolderWithTrailingSeparatorGivesOneSeparator) {
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", saved + "/");
    TJebSystemPath path(QStringLiteral("Pennolo"));
    QString folder;
    path.GetTempWorkFolder(folder);
    qputenv("TMPDIR", saved);
    EXPECT_EQ(folder, QString::fromUtf8(saved) + QStringLiteral("/Pennolo"));
}

// A program folder that cannot be created raises to the caller (the one
// failure of the path object that is not reported); ForceFolder reports.
TEST(SystemPath, UncreatableProgramFolderRaisesAndForceFolderReports) {
    QFile blocker(Home() + QStringLiteral("/tmp/Blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TJebSystemPath path(QStringLiteral("Blocker/Work"));
    QString folder = QStringLiteral("left");
    try {
        path.GetTempWorkFolder(folder);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.ClassName(), QStringLiteral("EInOutError"));
    }
    EXPECT_EQ(folder, QStringLiteral("left"));
    EXPECT_FALSE(path.ForceFolder(blocker.fileName() + QStringLiteral("/Sub")));
    blocker.remove();
}

TEST(SystemPath, UniqueTempFoldersAndGuardedRemoval) {
    TJebSystemPath path;
    const QString base = Home() + QStringLiteral("/work/base");
    QString a;
    QString b;
    path.CreateUniqueTempFolder(base, a);
    path.CreateUniqueTempFolder(base + u'/', b);
    EXPECT_TRUE(a.startsWith(base + QStringLiteral("/JEB")));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QDir(a).exists() && QDir(b).exists());

    QDir().mkpath(a + QStringLiteral("/deep/er"));
    QFile(a + QStringLiteral("/deep/file")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(path.RemoveFolder(a + u'/'));
    EXPECT_FALSE(QDir(a).exists());
    EXPECT_FALSE(path.RemoveFolder(a));  // gone already

    for (const QString& refused : {QString(), QStringLiteral("/"), Home(), Home() + u'/'})
        EXPECT_FALSE(path.RemoveFolder(refused)) << refused.toStdString();
    EXPECT_TRUE(QDir(Home()).exists());
}

TEST(SystemService, MasterFolderIsTakenByTheFirstFolderOperation) {
    auto service = MakeInterfaced<THolvane>();
    service->SetMasterFolder(QStringLiteral("Pennolo"));
    QString before;
    service->GetTempWorkFolder(before);
    service->SetMasterFolder(QStringLiteral("Other"));
    QString after;
    service->GetTempWorkFolder(after);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(after.endsWith(QStringLiteral("/Pennolo")));
    try {
        service->SetMasterFolder(QString());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Master folder name is not specified"));
    }
}

TEST(SystemService, UniqueIdsFromSeveralThreadsAreDistinctAndIncreasing) {
    constexpr int threads = 8;
    constexpr int perThread = 2000;
    std::vector<std::vector<int32_t>> ids(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&ids, t] {
            for (int i = 0; i < perThread; ++i)
                ids[t].push_back(NextUniqueID());
        });
    }
    for (auto& w : workers)
        w.join();
    std::vector<int32_t> all;
    for (const auto& own : ids) {
        EXPECT_TRUE(std::is_sorted(own.begin(), own.end()));
        EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end());
        all.insert(all.end(), own.begin(), own.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), size_t(threads * perThread));
}

// Through the loaded library, as the other deliverables reach it.
TEST(SystemService, LoadedLibraryHandsOutOneServiceAndCountsFromOne) {
    ASSERT_NE(LoadServiceLibrary(QStringLiteral("Holvane.dll")), 0u);
    IPtr<IHolvane> first;
    IPtr<IHolvane> second;
    GetSystemService(first);
    GetSystemService(second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->CreateUniqueID(), 1);
    EXPECT_EQ(second->CreateUniqueID(), 2);
    first->SetHostKind(10);
    first = nullptr;
    second = nullptr;
    // The library keeps the service alive.
    GetSystemService(first);
    EXPECT_EQ(first->GetHostKind(), 10);

    IPtr<IJebEncryptUtil> util;
    GetEncryptUtil(util);
    ASSERT_TRUE(util);
    QString digest;
    util->GetTextSHA1(QStringLiteral("abc"), true, digest);
    EXPECT_EQ(digest, QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    first = nullptr;
    util = nullptr;
    FreeServiceLibraries();
}

}  // namespace

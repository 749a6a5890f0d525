#include "JebZipClass.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int RunTool(const QString& program, const QStringList& args, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(ZipClass, ArchivesWeWritePassTheZipTool) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("db.fdb"));
    WriteFile(file, QByteArray(100000, 'x'));
    auto zip = MakeInterfaced<TJebZipClass>();

    QString archive;
    int progressCalls = 0;
    zip->SetOnProgress([&](TJebZipProgressInfoRec* info) {
        ++progressCalls;
        EXPECT_EQ(info->Operation, 0);
    });
    ASSERT_TRUE(zip->ZipFile(file, archive));
    EXPECT_TRUE(QRegularExpression(
                    QRegularExpression::anchoredPattern(QRegularExpression::escape(dir.path()) +
                                                        QStringLiteral("/[0-9A-F]{32}\\.zip")))
                    .match(archive)
                    .hasMatch())
        << archive.toStdString();
    EXPECT_GT(progressCalls, 0);
    zip->SetOnProgress({});
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}), 0);

    const QString folder = dir.filePath(QStringLiteral("tree"));
    WriteFile(folder + QStringLiteral("/a.txt"), "a");
    WriteFile(folder + QStringLiteral("/sub/b.txt"), "b");
    QString beside;
    ASSERT_TRUE(zip->ZipFolder(folder, beside));
    EXPECT_EQ(QFileInfo(beside).absolutePath(), dir.path());  // no separator: beside the folder
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), beside}), 0);
    QStringList entries;
    ASSERT_TRUE(zip->ListEntries(beside, entries));
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub/b.txt")}));

    QString inside;
    ASSERT_TRUE(zip->ZipFolder(folder + u'/', inside));
    EXPECT_EQ(QFileInfo(inside).absolutePath(), folder);

    EXPECT_FALSE(zip->ListEntries(file, entries));  // not an archive
    QString missing = dir.filePath(QStringLiteral("x.zip"));
    EXPECT_FALSE(zip->ZipFile(dir.filePath(QStringLiteral("missing")), missing));
}

TEST(ZipClass, ReadsArchivesOfTheZipToolAndOverwrites) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("src/one.txt")), "new one");
    WriteFile(dir.filePath(QStringLiteral("src/deep/two.txt")), "two");
    const QString archive = dir.filePath(QStringLiteral("tool.zip"));
    ASSERT_EQ(RunTool(QStringLiteral("zip"), {QStringLiteral("-qr"), archive, QStringLiteral(".")},
                      dir.filePath(QStringLiteral("src"))),
              0);

    const QString out = dir.filePath(QStringLiteral("out"));
    WriteFile(out + QStringLiteral("/one.txt"), "old content that is longer");
    auto zip = MakeInterfaced<TJebZipClass>();
    QString folder = out;
    ASSERT_TRUE(zip->Unzip(archive, folder));
    EXPECT_EQ(ReadFile(out + QStringLiteral("/one.txt")), QByteArray("new one"));
    EXPECT_EQ(ReadFile(out + QStringLiteral("/deep/two.txt")), QByteArray("two"));

    // Without a folder the archive's own folder is used.
    QString defaultFolder;
    ASSERT_TRUE(zip->UnzipWithProgress(archive, defaultFolder));
    EXPECT_EQ(defaultFolder, dir.path() + u'/');
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("deep/two.txt"))));
}

TEST(ZipClass, EntriesLeavingTheDestinationAreRefused) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("slip.zip"));
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    z.writestr('fine.txt', 'ok')\n"
        "    z.writestr(sys.argv[2], 'evil')\n");
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    auto zip = MakeInterfaced<TJebZipClass>();
    for (const QString& entry : {QStringLiteral("../evil.txt"), QStringLiteral("a/../../evil.txt"),
                                 dir.filePath(QStringLiteral("abs-evil.txt"))}) {
        QFile::remove(archive);
        ASSERT_EQ(
            RunTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive, entry}), 0);
        QString folder = out;
        EXPECT_FALSE(zip->Unzip(archive, folder)) << entry.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil.txt"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("abs-evil.txt"))));
        EXPECT_FALSE(QFile::exists(out + QStringLiteral("/fine.txt")));  // nothing written
    }
}

struct Completions {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<TJebZipCompleteInfoRec> records;
    std::vector<std::string> threadNames;

    void Add(TJebZipCompleteInfoRec* rec) {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        std::lock_guard guard(lock);
        records.push_back(*rec);
        threadNames.emplace_back(name);
        changed.notify_all();
    }
    bool WaitFor(size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30),
                                [&] { return records.size() >= count; });
    }
};

TEST(ZipClass, BackgroundJobsCompleteOnceAndASecondJobAbortsTheFirst) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    QByteArray content(4 * 1024 * 1024, 0);
    uint32_t state = 1;
    for (char& c : content) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    WriteFile(big, content);
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    WriteFile(small, "small");

    auto zip = MakeInterfaced<TJebZipClass>();
    zip->Abort();  // no worker: nothing happens
    Completions done;
    zip->SetOnComplete([&](TJebZipCompleteInfoRec* rec) { done.Add(rec); });
    // A slow progress receiver keeps the first job busy.
    zip->SetOnProgress([](TJebZipProgressInfoRec*) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });

    QString first;
    zip->ZipFileAsync(big, first);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QString second = dir.filePath(QStringLiteral("second.zip"));
    zip->ZipFileAsync(small, second);
    ASSERT_TRUE(done.WaitFor(2));
    {
        std::lock_guard guard(done.lock);
        EXPECT_FALSE(done.records[0].Status.Success);
        EXPECT_EQ(done.records[0].Status.ErrorCode, 4);
        EXPECT_EQ(done.records[0].Status.ErrorClass, QStringLiteral("EJebAbortException"));
        EXPECT_EQ(done.records[0].Target, first);
        EXPECT_TRUE(done.records[1].Status.Success);
        EXPECT_TRUE(done.records[1].Result);
        EXPECT_EQ(done.threadNames[1], "ZipThread");
    }

    QString folder = dir.filePath(QStringLiteral("out"));
    zip->UnzipAsync(second, folder);
    ASSERT_TRUE(done.WaitFor(3));
    std::lock_guard guard(done.lock);
    EXPECT_EQ(done.records[2].Operation, 3);
    EXPECT_EQ(done.records[2].Files, QStringList{folder + QStringLiteral("/small.txt")});
    EXPECT_EQ(done.records.size(), 3u);
}

TEST(ZipClass, FailedBackgroundJobReportsTheError) {
    QTemporaryDir dir;
    auto zip = MakeInterfaced<TJebZipClass>();
    Completions done;
    zip->SetOnComplete([&](TJebZipCompleteInfoRec* rec) { done.Add(rec); });
    QString folder;
    zip->UnzipAsync(dir.filePath(QStringLiteral("missing.zip")), folder);
    ASSERT_TRUE(done.WaitFor(1));
    std::lock_guard guard(done.lock);
    EXPECT_FALSE(done.records[0].Status.Success);
    EXPECT_EQ(done.records[0].Status.ErrorCode, 0);
    EXPECT_FALSE(done.records[0].Status.ErrorMessage.isEmpty());
}

}  // namespace

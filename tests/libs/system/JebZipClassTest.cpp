#include "JebZipClass.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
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

// A zip archive built byte by byte, so that an entry can declare whatever
// sizes and checksums a hostile archive would.
class TRawZip {
public:
    struct Entry {
        QByteArray name;
        QByteArray data;  // as stored in the archive
        uint16_t method = 0;
        uint32_t crc = 0;
        uint64_t size = 0;  // uncompressed, as declared
    };

    static uint32_t Crc32(const QByteArray& data) {
        uint32_t crc = 0xFFFFFFFFu;
        for (const char c : data) {
            crc ^= static_cast<uint8_t>(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // A stored entry whose declarations match its data.
    static Entry Stored(const QByteArray& name, const QByteArray& data) {
        return {name, data, 0, Crc32(data), static_cast<uint64_t>(data.size())};
    }

    void Add(const Entry& entry) { entries_.push_back(entry); }

    [[nodiscard]] QByteArray Bytes() const {
        QByteArray out;
        QByteArray directory;
        for (const Entry& e : entries_) {
            const bool zip64 = e.size >= 0xFFFFFFFFu;
            QByteArray extra;
            if (zip64) {
                Put16(extra, 0x0001);
                Put16(extra, 8);
                Put64(extra, e.size);
            }
            const uint32_t offset = static_cast<uint32_t>(out.size());
            const uint32_t size32 = zip64 ? 0xFFFFFFFFu : static_cast<uint32_t>(e.size);
            Put32(out, 0x04034b50);
            Put16(out, zip64 ? 45 : 20);
            Put16(out, 0);
            Put16(out, e.method);
            Put32(out, 0);  // time and date
            Put32(out, e.crc);
            Put32(out, static_cast<uint32_t>(e.data.size()));
            Put32(out, size32);
            Put16(out, static_cast<uint16_t>(e.name.size()));
            Put16(out, static_cast<uint16_t>(extra.size()));
            out += e.name + extra + e.data;

            Put32(directory, 0x02014b50);
            Put16(directory, 0x031E);
            Put16(directory, zip64 ? 45 : 20);
            Put16(directory, 0);
            Put16(directory, e.method);
            Put32(directory, 0);
            Put32(directory, e.crc);
            Put32(directory, static_cast<uint32_t>(e.data.size()));
            Put32(directory, size32);
            Put16(directory, static_cast<uint16_t>(e.name.size()));
            Put16(directory, static_cast<uint16_t>(extra.size()));
            Put16(directory, 0);  // comment
            Put16(directory, 0);  // disk
            Put16(directory, 0);  // internal attributes
            Put32(directory, 0100644u << 16);
            Put32(directory, offset);
            directory += e.name + extra;
        }
        const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
        out += directory;
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, static_cast<uint16_t>(entries_.size()));
        Put16(out, static_cast<uint16_t>(entries_.size()));
        Put32(out, static_cast<uint32_t>(directory.size()));
        Put32(out, directoryOffset);
        Put16(out, 0);
        return out;
    }

private:
    static void Put16(QByteArray& out, uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    static void Put32(QByteArray& out, uint32_t v) {
        Put16(out, static_cast<uint16_t>(v & 0xFFFF));
        Put16(out, static_cast<uint16_t>(v >> 16));
    }
    static void Put64(QByteArray& out, uint64_t v) {
        Put32(out, static_cast<uint32_t>(v & 0xFFFFFFFFu));
        Put32(out, static_cast<uint32_t>(v >> 32));
    }

    std::vector<Entry> entries_;
};

QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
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

TEST(ZipClass, DeclaredSizesThatOverflowOrPassTheLimitsAreRefusedBeforeWriting) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("declared.zip"));
    const QString out = dir.filePath(QStringLiteral("out"));
    auto zip = MakeInterfaced<TJebZipClass>();
    // An empty deflate stream that declares a huge expansion.
    const QByteArray empty("\x03\x00", 2);
    struct Case {
        const char* name;
        std::vector<TRawZip::Entry> entries;
    };
    const std::vector<Case> cases = {
        {"two zip64 entries whose sum overflows",
         {{"a.bin", empty, 8, 0, 0x7FFFFFFFFFFFFFF0ull},
          {"b.bin", empty, 8, 0, 0x7FFFFFFFFFFFFFF0ull}}},
        {"one entry beyond the total size", {{"big.bin", empty, 8, 0, 64ull << 30}}},
        {"a small archive that expands a thousand times",
         {{"bomb.bin", empty, 8, 0, 512ull << 20}}},
    };
    for (const Case& c : cases) {
        TRawZip raw;
        raw.Add(TRawZip::Stored("first.txt", "written first"));
        for (const auto& entry : c.entries)
            raw.Add(entry);
        WriteFile(archive, raw.Bytes());
        QStringList names;
        ASSERT_TRUE(zip->ListEntries(archive, names)) << c.name;  // libzip reads it
        QString folder = out;
        EXPECT_FALSE(zip->Unzip(archive, folder)) << c.name;
        EXPECT_TRUE(FilesBelow(out).isEmpty()) << c.name;
    }
}

TEST(ZipClass, LimitsOfEntriesTotalAndRatio) {
    QTemporaryDir dir;
    const QString zeros = dir.filePath(QStringLiteral("zeros.bin"));
    WriteFile(zeros, QByteArray(200000, 0));
    auto zip = MakeInterfaced<TJebZipClass>();
    QString compressed = dir.filePath(QStringLiteral("zeros.zip"));
    ASSERT_TRUE(zip->ZipFile(zeros, compressed));
    TRawZip three;
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        three.Add(TRawZip::Stored(name, "12345"));
    const QString threeFiles = dir.filePath(QStringLiteral("three.zip"));
    WriteFile(threeFiles, three.Bytes());

    struct Case {
        const char* name;
        QString archive;
        TJebZipLimits limits;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"three entries, two allowed", threeFiles, {2, 1000, 200, 0}, false},
        {"three entries, three allowed", threeFiles, {3, 1000, 200, 0}, true},
        {"15 bytes, 14 allowed", threeFiles, {3, 14, 200, 0}, false},
        {"15 bytes, 15 allowed", threeFiles, {3, 15, 200, 0}, true},
        {"zeros over the ratio", compressed, {10, 1 << 20, 20, 1000}, false},
        {"zeros below the size that checks the ratio", compressed, {10, 1 << 20, 20, 300000}, true},
    };
    for (const Case& c : cases) {
        const QString out = dir.filePath(QStringLiteral("out"));
        QDir(out).removeRecursively();
        zip->SetLimits(c.limits);
        QString folder = out;
        EXPECT_EQ(zip->Unzip(c.archive, folder), c.accepted) << c.name;
        EXPECT_EQ(FilesBelow(out).isEmpty(), !c.accepted) << c.name;
    }
}

TEST(ZipClass, EntriesFailingTheirChecksAreRemovedAndKeepTheOldFile) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("bad.zip"));
    TRawZip::Entry badCrc = TRawZip::Stored("entry.txt", "new content");
    badCrc.crc ^= 1;
    TRawZip::Entry longer = TRawZip::Stored("entry.txt", "new content");
    longer.size = 3;
    TRawZip::Entry shorter = TRawZip::Stored("entry.txt", "new content");
    shorter.size = 20;
    auto zip = MakeInterfaced<TJebZipClass>();
    for (const auto& [name, entry] : std::vector<std::pair<const char*, TRawZip::Entry>>{
             {"wrong CRC", badCrc},
             {"more data than declared", longer},
             {"less data than declared", shorter}}) {
        const QString out = dir.filePath(QStringLiteral("out"));
        QDir(out).removeRecursively();
        WriteFile(out + QStringLiteral("/entry.txt"), "old content");
        TRawZip raw;
        raw.Add(TRawZip::Stored("good.txt", "good"));
        raw.Add(entry);
        WriteFile(archive, raw.Bytes());
        QString folder = out;
        EXPECT_FALSE(zip->Unzip(archive, folder)) << name;
        EXPECT_EQ(ReadFile(out + QStringLiteral("/entry.txt")), QByteArray("old content")) << name;
        EXPECT_EQ(FilesBelow(out),
                  (QStringList{QStringLiteral("entry.txt"), QStringLiteral("good.txt")}))
            << name;  // no partial file left beside them
    }
}

TEST(ZipClass, SymbolicLinksInTheDestinationAreNeverFollowed) {
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    WriteFile(outside + QStringLiteral("/target.txt"), "precious");
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/target.txt"), out + QStringLiteral("/a.txt")));
    ASSERT_TRUE(QFile::link(outside, out + QStringLiteral("/sub")));
    auto zip = MakeInterfaced<TJebZipClass>();

    // A link at a file's place is replaced by the file.
    TRawZip file;
    file.Add(TRawZip::Stored("a.txt", "from the archive"));
    const QString fileArchive = dir.filePath(QStringLiteral("file.zip"));
    WriteFile(fileArchive, file.Bytes());
    QString folder = out;
    ASSERT_TRUE(zip->Unzip(fileArchive, folder));
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/target.txt")), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo(out + QStringLiteral("/a.txt")).isSymLink());
    EXPECT_EQ(ReadFile(out + QStringLiteral("/a.txt")), QByteArray("from the archive"));

    // A link at a folder's place refuses the entry.
    for (const char* name : {"sub/new.txt", "sub/target.txt"}) {
        TRawZip through;
        through.Add(TRawZip::Stored(name, "evil"));
        const QString throughArchive = dir.filePath(QStringLiteral("through.zip"));
        WriteFile(throughArchive, through.Bytes());
        EXPECT_FALSE(zip->Unzip(throughArchive, folder)) << name;
        EXPECT_FALSE(QFile::exists(outside + QStringLiteral("/new.txt")));
        EXPECT_EQ(ReadFile(outside + QStringLiteral("/target.txt")), QByteArray("precious"));
    }
}

TEST(ZipClass, ItemProgressOfLargeEntriesDoesNotWrap) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    WriteFile(big, QByteArray(48 * 1000 * 1000, 0));  // above 42.9 MB
    auto zip = MakeInterfaced<TJebZipClass>();
    QString archive = dir.filePath(QStringLiteral("big.zip"));
    ASSERT_TRUE(zip->ZipFile(big, archive));
    QFile::remove(big);
    std::vector<int32_t> percents;
    zip->SetOnProgress(
        [&](TJebZipProgressInfoRec* info) { percents.push_back(info->ItemPercent); });
    QString folder = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(zip->UnzipWithProgress(archive, folder));
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GE(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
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

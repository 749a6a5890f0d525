// A 50 MB file (the first argument gives another size in MB) stored in an
// FTP folder of the pyftpdlib peer through the photo library, as an
// article's picture goes, against `curl -T` to the same server. Rounds
// alternate (three each unless the second argument says otherwise); the
// medians, their ratio (goal at most 1.2) and the growth of the resident
// memory over the library's uploads (goal under 16 MB) are printed.
#include "BenchMemory.h"
#include "FtpPeer.h"
#include "JebFTPClient.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KordelPhotoManager.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixTestStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// Writes whole 1 MiB blocks, so the size is exactly megabytes << 20 bytes, the figure main
// compares at the end. A failed open or a short write answers false; zero megabytes leaves an
// empty file and answers true.
bool MakeFile(const QString& path, qint64 megabytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, '\0');
    for (qint64 i = 0; i < megabytes; ++i) {
        // Stamps one byte in every 4096, 256 per block. As b is a multiple of 256, the cast keeps
        // just the low byte of i: block 3 is stamped with 3 throughout, and the pattern repeats
        // after 256 blocks.
        for (int b = 0; b < block.size(); b += 4096)
            block[b] = static_cast<char>(i + b);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// Takes a copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 10, 20, 30, 40 gives 30.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The account's default folder; answers its id.
int32_t SaveAccount(const FtpPeer& peer) {
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    TVeySaveFTPAccountRec record;
    record.Account = {0,
                      QStringLiteral("Peer"),
                      QStringLiteral("tarn"),
                      QStringLiteral("secret"),
                      QStringLiteral("ftp://127.0.0.1"),
                      peer.Port(),
                      QStringLiteral("/blog/"),
                      QStringLiteral("http://127.0.0.1/blog/"),
                      true};
    record.Folders = {{QString::fromLatin1(kVeyDefaultFTPFolder), true}};
    TJovExecResultRec result;
    storage->SaveFTPAccount(record, result);
    if (result.Result != 0)
        return 0;
    TVeyOnlineAlbumDataArray nodes;
    storage->GetOnlineAlbumTree(nodes, result);
    // The account's id is read back from the record after the save, and the folder is the node of
    // type 9 directly under it. 0 stands for a failed save or no such node.
    for (const TVeyOnlineAlbumDataRec& node : nodes)
        if (node.AlbumType == 9 && node.Pid == record.Account.Id)
            return node.Id;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 here and for the rounds.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    FtpPeer peer(false);
    if (peer.Port() <= 0) {
        std::fprintf(stderr, "the FTP peer did not start\n");
        return 1;
    }
    // Holds both the upload file and the store copy and is deleted when main returns, so the store
    // is released explicitly before that.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("upload.bin"));
    if (!MakeFile(file, megabytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    TLannixTestStore::LoadSystemService();
    const QString store = TLannixTestStore::CopyTo(folder.path(), QStringLiteral("Journal.JOV"));
    (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
    auto database = std::make_unique<TdmTavrickDB>();
    if (database->Login(store, QString::fromLatin1(TLannixTestStore::kPassword), false) != 0) {
        std::fprintf(stderr, "the store did not open\n");
        return 1;
    }
    SetdmTavrickDB(std::move(database));
    const int32_t folderId = SaveAccount(peer);

    auto photos = MakeInterfaced<TKordelPhotoManager>(
        TKordelPhotoManager::TMediaBinder{}, TKordelPhotoManager::THTTPBinder{},
        [] { return NewJebFTPClientWork(); },
        [] {
            IPtr<ILannix> root;
            GetDBTask(root);
            return root;
        });
    photos->SetDatabaseSession(DatabaseToken());
    // Guards done and failed, which the completion callback changes. All four are declared after
    // photos and would be destroyed before it, so photos is finished and released by hand while
    // they still exist.
    std::mutex lock;
    std::condition_variable reported;
    int done = 0;
    bool failed = false;
    photos->SetOnUploadComplete([&](const TVeyPMBlogUploadPhotoCompleteRec& r) {
        std::lock_guard guard(lock);
        // One failure marks the whole run. done counts failed uploads too, so a waiting round
        // wakes either way.
        failed = failed || !r.Success;
        if (!r.Success)
            std::fprintf(stderr, "upload failed: %s\n", qPrintable(r.Header.Status.ErrorMessage));
        ++done;
        reported.notify_all();
    });
    const auto library = [&](int round) {
        TVeyPMBlogPostUploadPhotoRec request;
        // Rounds count from 0 and ids from 1; the warm-up's 100 becomes 101, clear of the ids of
        // the default three rounds.
        request.Header.TaskID = round + 1;
        request.Photos = {{round + 1, file, 0, {}}};
        request.Varieties = {{round + 1, 0, 0, 0, 0, 0}};
        // Type 9 again, the node type SaveAccount looked for.
        request.Album = {folderId, 0, {}, {}, QStringLiteral("blog"), 9, {}};
        QElapsedTimer timer;
        timer.start();
        std::unique_lock guard(lock);
        // The count is taken before the request, so a report that arrives early is not lost: with
        // before at 1 and done already 2, the wait returns at once. The lock is dropped for the
        // call because the callback takes the same mutex.
        const int before = done;
        guard.unlock();
        (void)photos->UploadBlogPostPhotos(request);
        guard.lock();
        reported.wait(guard, [&] { return done > before; });
        return static_cast<double>(timer.elapsed());
    };
    const auto curl = [&](int round) {
        // The time includes starting the curl process and its login, not the transfer alone.
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(
            QStringLiteral("curl"),
            {QStringLiteral("-sS"), QStringLiteral("-T"), file,
             QStringLiteral("ftp://127.0.0.1:%1/blog/curl-%2.bin").arg(peer.Port()).arg(round),
             QStringLiteral("--user"), QStringLiteral("tarn:secret")});
        process.waitForFinished(600000);
        if (process.exitCode() != 0)
            std::fprintf(stderr, "curl failed: %s\n", process.readAllStandardError().constData());
        return static_cast<double>(timer.elapsed());
    };

    std::vector<double> ours;
    std::vector<double> theirs;
    (void)library(100);  // warms the store and the library's FTP work
    // Read after the warm-up, so what the first upload allocates for good is not counted as
    // growth. ResetPeak must follow it and precede the rounds, or VmHWM would still show the
    // warm-up's peak.
    const long long before = StatusKilobytes("VmRSS:");
    ResetPeak();
    for (int round = 0; round < rounds; ++round) {
        // curl runs as a child process, so its memory does not enter this process's figures.
        theirs.push_back(curl(round));
        ours.push_back(library(round));
    }
    const long long peak = StatusKilobytes("VmHWM:");
    const long long after = StatusKilobytes("VmRSS:");
    photos->Finish();
    const qint64 stored = QFile(peer.Root() + QStringLiteral("/blog/upload-1.bin")).size();
    std::printf("%lld MB, %d rounds: library %.0f ms, curl -T %.0f ms, ratio %.2f (goal 1.2)\n",
                megabytes, rounds, Median(ours), Median(theirs), Median(ours) / Median(theirs));
    // Growth is the peak over the starting size, not the size left afterwards: 60000 kB before and
    // a peak of 68192 kB print 8.0 MB.
    std::printf(
        "resident memory: %lld kB before, %lld kB peak, %lld kB after: growth %.1f MB "
        "(goal under 16)\n",
        before, peak, after, static_cast<double>(peak - before) / 1024.0);
    std::printf("stored on the peer: %lld bytes of %lld; failures: %s\n",
                static_cast<long long>(stored), static_cast<long long>(megabytes << 20),
                failed ? "yes" : "none");
    std::fflush(stdout);
    // The store's roots go before the libraries' statics do.
    photos = nullptr;
    SetdmTavrickDB(nullptr);
    LannixRoot() = nullptr;
    // The goals are only printed; the exit code depends on failed uploads and the stored size,
    // 52428800 bytes for 50 MB.
    return failed || stored != (megabytes << 20) ? 1 : 0;
}

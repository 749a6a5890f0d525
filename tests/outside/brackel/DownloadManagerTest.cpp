#include "Brackel.h"
#include "CallerResult.h"
#include "JebHTTPErrorCodes.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace {

QByteArray ContentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Completions by download id; each id must arrive once.
struct TCompletions {
    std::mutex lock;
    std::condition_variable arrived;
    std::multimap<int32_t, TJovDownloadFileCompleteRec> calls;

    TJovDownloadFileCompleteEvent Handler() {
        return [this](const TJovDownloadFileCompleteRec& complete) {
            std::lock_guard guard(lock);
            calls.emplace(complete.Header.TaskID, complete);
            arrived.notify_all();
        };
    }
    bool WaitFor(size_t count) {
        std::unique_lock guard(lock);
        return arrived.wait_for(guard, std::chrono::seconds(30),
                                [&] { return calls.size() >= count; });
    }
    TJovDownloadFileCompleteRec Of(int32_t id) {
        std::lock_guard guard(lock);
        EXPECT_EQ(calls.count(id), 1u) << "download " << id;
        const auto it = calls.find(id);
        return it == calls.end() ? TJovDownloadFileCompleteRec{} : it->second;
    }
};

TTestReply Slow() {
    TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'));
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 20;
    return slow;
}

class DownloadManager : public ::testing::Test {
protected:
    QTemporaryDir folder;
    TTestHttpServer server;
    TCompletions completions;

    TJovDownloadTaskRec Request(const std::string& path, int32_t kind = 0) {
        TJovDownloadTaskRec task;
        task.URL = Q(server.Url(path));
        task.Target.Kind = kind;
        task.OnComplete = completions.Handler();
        return task;
    }
};

TEST_F(DownloadManager, ReportsEachDownloadOnceWithItsFileOrItsFailure) {
    server.On("GET", "/a.png", TTestReply::Of(200, "picture"));
    auto manager = NewDownloadManager(folder.path());

    const int32_t good = manager->QueueDownload(Request("/a.png"));
    const int32_t missing = manager->QueueDownload(Request("/missing.png"));
    TJovDownloadTaskRec toPath = Request("/a.png", 2);
    toPath.Target.Path = folder.filePath("sub/given.bin");
    const int32_t given = manager->QueueDownload(toPath);
    ASSERT_GT(good, 0);
    ASSERT_NE(good, missing);
    ASSERT_TRUE(completions.WaitFor(3));

    const auto ok = completions.Of(good);
    EXPECT_TRUE(ok.Header.Status.Success);
    EXPECT_EQ(ContentOf(ok.LocalFile), "picture");
    EXPECT_TRUE(ok.LocalFile.startsWith(folder.path()));
    EXPECT_TRUE(ok.LocalFile.endsWith(".png"));

    const auto failed = completions.Of(missing);
    EXPECT_FALSE(failed.Header.Status.Success);
    EXPECT_TRUE(failed.LocalFile.isEmpty());

    EXPECT_EQ(completions.Of(given).LocalFile, folder.filePath("sub/given.bin"));
    EXPECT_EQ(ContentOf(folder.filePath("sub/given.bin")), "picture");

    // Only the cache download is remembered, also by a later queue on the folder.
    QString cached;
    ASSERT_TRUE(manager->GetCachedFile(Q(server.Url("/a.png")), cached));
    EXPECT_EQ(cached, ok.LocalFile);
    EXPECT_FALSE(manager->GetCachedFile(Q(server.Url("/missing.png")), cached));
    manager = NewDownloadManager(folder.path());
    cached.clear();
    ASSERT_TRUE(manager->GetCachedFile(Q(server.Url("/a.png")), cached));
    EXPECT_EQ(cached, ok.LocalFile);
}

TEST_F(DownloadManager, CancelledDownloadsEndWithCodeFourWhetherRunningOrQueued) {
    server.On("GET", "/slow", Slow());
    auto manager = NewDownloadManager(folder.path());
    std::vector<int32_t> ids;
    // More than run at once, so the last ones wait in the queue.
    for (int i = 0; i < 6; ++i)
        ids.push_back(manager->QueueDownload(Request("/slow")));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(manager->CancelDownload(ids.back()));
    ASSERT_TRUE(completions.WaitFor(1));
    EXPECT_EQ(completions.Of(ids.back()).Header.Status.ErrorCode, JebHTTPError::Cancelled);
    EXPECT_FALSE(manager->CancelDownload(ids.back()));

    EXPECT_EQ(manager->StopDownloads(), 5);
    ASSERT_TRUE(completions.WaitFor(6));
    for (int32_t id : ids) {
        const auto complete = completions.Of(id);
        EXPECT_FALSE(complete.Header.Status.Success);
        EXPECT_EQ(complete.Header.Status.ErrorCode, JebHTTPError::Cancelled);
    }
    QString cached;
    EXPECT_FALSE(manager->GetCachedFile(Q(server.Url("/slow")), cached));
    EXPECT_FALSE(manager->CancelDownload(12345));
}

TEST_F(DownloadManager, ReportsProgressOnTheWay) {
    server.On("GET", "/p", TTestReply::Of(200, std::string(300000, 'p')));
    auto manager = NewDownloadManager(folder.path());
    std::mutex lock;
    int32_t last = -1;
    TJovDownloadTaskRec task = Request("/p", 1);
    task.OnProgress = [&](const TJovDownloadProgressRec& progress) {
        std::lock_guard guard(lock);
        last = progress.Position;
    };
    const int32_t id = manager->QueueDownload(task);
    ASSERT_TRUE(completions.WaitFor(1));
    EXPECT_TRUE(completions.Of(id).Header.Status.Success);
    std::lock_guard guard(lock);
    EXPECT_EQ(last, 100);
}

}  // namespace

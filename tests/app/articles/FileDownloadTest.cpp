#include "ArticlesTestSupport.h"
#include "JovArticleFileDownload.h"
#include "KibRoTaskManagerIntf.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>
#include <QFile>

#include <mutex>
#include <vector>

namespace {

TTestReply Slow() {
    TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'));
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 20;
    return slow;
}

struct TReport {
    bool success = false;
    int32_t articleId = 0;
    QString file;
    QString address;
};

class ArticleFileDownload : public ::testing::Test {
protected:
    void SetUp() override {
        LoadArticleLibraries();
        server.On("GET", "/a.png", TTestReply::Of(200, "first picture"));
        server.On("GET", "/slow.png", Slow());
        download = MakeInterfaced<TJovArticleFileDownload>(IPtr<ILannix>());
        download->SetOnDownloadComplete([this](bool success, int32_t articleId, const QString&,
                                               const QString& file, const QString& address) {
            std::lock_guard guard(lock);
            reports.push_back({success, articleId, file, address});
        });
    }
    void TearDown() override { download->SetOnDownloadComplete({}); }

    size_t ReportCount() {
        std::lock_guard guard(lock);
        return reports.size();
    }

    TTestHttpServer server;
    IPtr<TJovArticleFileDownload> download;
    std::mutex lock;
    std::vector<TReport> reports;
};

TEST_F(ArticleFileDownload, ReportsFinishedDownloadsButNotThoseOfAClosedArticle) {
    download->QueueDownload(Q(server.Url("/slow.png")), 7);
    download->QueueDownload(Q(server.Url("/slow.png")) + "?again", 7);
    download->QueueDownload(Q(server.Url("/a.png")), 8);
    download->QueueDownload(Q(server.Url("/missing.png")), 8);
    download->CancelArticleDownloads(7);

    // An entry leaves the list before its event runs, so both are waited for.
    ASSERT_TRUE(WaitUntil([&] { return download->PendingCount() == 0 && ReportCount() >= 2; }));
    std::lock_guard guard(lock);
    ASSERT_EQ(reports.size(), 2u);
    for (const TReport& report : reports) {
        EXPECT_EQ(report.articleId, 8);
        const bool found = report.address.endsWith("/a.png");
        EXPECT_EQ(report.success, found) << report.address.toStdString();
        if (found) {
            QFile file(report.file);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "first picture");
        }
    }
}

TEST_F(ArticleFileDownload, FindsAnEarlierDownloadOfTheAddress) {
    const QString address = Q(server.Url("/a.png")) + "?cached";
    QString file;
    EXPECT_FALSE(download->GetCachedFile(address, file));
    download->QueueDownload(address, 1);
    ASSERT_TRUE(WaitUntil([&] { return ReportCount() == 1; }));
    ASSERT_TRUE(download->GetCachedFile(address, file));
    EXPECT_EQ(file, reports.front().file);
}

struct TTaskEnd {
    std::mutex lock;
    bool ended = false;
    TVeyRoTaskStatusRec status;
    QString file;
    bool Ended() {
        std::lock_guard guard(lock);
        return ended;
    }
};

TEST(RoTaskDownloadManager, ReportsStatusThreeFiveOrSixAndDropsFinishedTasks) {
    LoadArticleLibraries();
    TTestHttpServer server;
    server.On("GET", "/a.png", TTestReply::Of(200, "picture"));
    server.On("GET", "/slow.png", Slow());
    auto manager = MakeInterfaced<TKibRoTaskDownloadManager>();

    struct TCase {
        const char* name;
        std::string path;
        bool cancel;
        uint8_t status;
    };
    const TCase cases[] = {
        {"finished", "/a.png", false, kRoTaskFinished},
        {"failed", "/missing.png", false, kRoTaskFailed},
        {"cancelled", "/slow.png", true, kRoTaskCancelled},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTaskEnd end;
        IPtr<IKibRoTaskDownload> task;
        manager->Download(Q(server.Url(c.path)), task);
        ASSERT_TRUE(task);
        ASSERT_GT(task->GetTaskId(), 0);
        task->SetOnComplete([&end](const TVeyRoTaskStatusRec& status, const QString& file) {
            std::lock_guard guard(end.lock);
            end.ended = true;
            end.status = status;
            end.file = file;
        });
        if (c.cancel) {
            EXPECT_TRUE(manager->Cancel(task->GetTaskId()));
        }
        ASSERT_TRUE(WaitUntil([&] { return end.Ended(); }));
        EXPECT_EQ(end.status.Status, c.status);
        EXPECT_EQ(end.file.isEmpty(), c.status != kRoTaskFinished);
        EXPECT_EQ(end.status.Message.isEmpty(), c.status == kRoTaskFinished);
        EXPECT_EQ(manager->TaskCount(), 0);
    }
    EXPECT_FALSE(manager->Cancel(987654));
}

}  // namespace

#include "Exception.h"
#include "JebSystemManager.h"
#include "KibLibraryLoader.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

const QString CRLF = QStringLiteral("\r\n");

TEST(VersionFileTest, ReadsTheSections) {
    TJovVersioinUpdateInfoRec info;
    ReadVersionFile(QStringLiteral("ignored before any head\r\n"
                                   "\xFEFF"
                                   "version:\r\n 91.10 \r\n"
                                   "version_no:\n9.1 build 10\n\n"
                                   "url:\nhttp://a.example/1\nhttp://a.example/2\n"
                                   "new_msg:\na\n\n"
                                   "old_msg:\nold\n"
                                   "dialog_msg:\n\tline one\nline two\n"
                                   "dialog_action_yes:\nDownload\n"
                                   "dialog_action_no:\nLater\n"),
                    info);
    EXPECT_DOUBLE_EQ(info.Version, 91.10);
    EXPECT_EQ(info.VersionNo, "9.1 build 10");
    EXPECT_EQ(info.URL, "http://a.example/2");  // the second replaces the first
    EXPECT_EQ(info.NewMessage, "a" + CRLF + CRLF);
    EXPECT_EQ(info.OldMessage, "old" + CRLF);
    EXPECT_EQ(info.DialogMessage, "line one" + CRLF + "line two" + CRLF);
    EXPECT_EQ(info.DialogActionYes, "Download");
    EXPECT_EQ(info.DialogActionNo, "Later");
    EXPECT_THROW(ReadVersionFile(QStringLiteral("version:\n91,10\n"), info), EConvertError);
}

TEST(VersionFileTest, ComparesWithTheCurrentVersion) {
    const QByteArray file = "version:\r\n91.10\r\n";
    for (const auto& [current, newer] : {std::pair{91.05, true}, {91.10, false}, {92.0, false}}) {
        QByteArray bytes = file;
        QBuffer content(&bytes);
        content.open(QIODevice::ReadOnly);
        TJovVersioinUpdateInfoRec info;
        ReadVersionResult(&content, {}, true, current, info);
        EXPECT_EQ(info.NewVersion, newer) << current;
        EXPECT_DOUBLE_EQ(info.Version, 91.10);
        EXPECT_TRUE(info.IsAutomatic);
    }
    // A failed download reads nothing and keeps the current version.
    TJovVersioinUpdateInfoRec info;
    info.URL = QStringLiteral("stale");
    TVeyExecutionStatusRec failed;
    failed.Success = false;
    ReadVersionResult(nullptr, failed, false, 3.5, info);
    EXPECT_TRUE(info.URL.isEmpty());
    EXPECT_DOUBLE_EQ(info.Version, 3.5);
    EXPECT_FALSE(info.NewVersion);
    EXPECT_FALSE(info.Status.Success);
}

// Collects the results, which arrive on the download thread.
struct TResults {
    std::mutex lock;
    std::vector<TJovVersioinUpdateInfoRec> list;

    void Add(const TJovVersioinUpdateInfoRec* info) {
        std::lock_guard guard(lock);
        list.push_back(*info);
    }
    size_t Count() {
        std::lock_guard guard(lock);
        return list.size();
    }
    // Waits for n results, then a little longer to catch any extra one.
    bool WaitFor(size_t n, int ms = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (Count() < n && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 settle = timer.elapsed() + 300;
        while (timer.elapsed() < settle)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Count() >= n;
    }
};

class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        process_ = MakeInterfaced<TJebSMVersionProcess>();
        process_->SetOnVersionChecked(
            [results = results_](const TJovVersioinUpdateInfoRec* info) { results->Add(info); });
    }
    void TearDown() override { process_ = nullptr; }

    QString Url(const char* path) { return QString::fromStdString(server_.Url(path)); }

    TTestHttpServer server_;
    std::shared_ptr<TResults> results_ = std::make_shared<TResults>();
    IPtr<TJebSMVersionProcess> process_;
};

struct TCheckCase {
    const char* Name;
    int Status;
    const char* Body;
    int DelayMs;
    bool Success;
    bool NewVersion;
    double Version;
    uint8_t ErrorCode;
};

class VersionCheckCaseTest : public VersionCheckTest,
                             public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(VersionCheckCaseTest, ManualCheckGivesExactlyOneResult) {
    const TCheckCase& c = GetParam();
    TTestReply reply = TTestReply::Of(c.Status, c.Body);
    reply.delayMs = c.DelayMs;
    server_.On("GET", "/versionlatestfree.txt", reply);
    // Generous for a loaded machine; the slow reply comes only after a minute.
    process_->SetTimeLimit(5000);
    process_->CheckNow(Url("/versionlatestfree.txt"), 5.2);
    EXPECT_FALSE(process_->IsAutomatic());
    ASSERT_TRUE(results_->WaitFor(1));
    ASSERT_EQ(results_->Count(), 1u);
    const TJovVersioinUpdateInfoRec& info = results_->list.front();
    EXPECT_FALSE(info.IsAutomatic);
    EXPECT_EQ(info.Status.Success, c.Success);
    EXPECT_EQ(info.NewVersion, c.NewVersion);
    EXPECT_DOUBLE_EQ(info.Version, c.Version);
    if (!c.Success) {
        EXPECT_EQ(info.Status.ErrorCode, c.ErrorCode);
        EXPECT_TRUE(info.NewMessage.isEmpty());
        EXPECT_TRUE(info.URL.isEmpty());
    }
    EXPECT_TRUE(process_->IsAutomatic());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionCheckCaseTest,
    ::testing::Values(TCheckCase{"Newer", 200, "version:\r\n5.3\r\nurl:\r\nhttp://x.example/\r\n",
                                 0, true, true, 5.3, 0},
                      TCheckCase{"Same", 200, "version:\n5.2\n", 0, true, false, 5.2, 0},
                      TCheckCase{"Older", 200, "version:\n4.9\n", 0, true, false, 4.9, 0},
                      TCheckCase{"Malformed", 200, "version:\nfive\n", 0, false, false, 5.2, 0},
                      TCheckCase{"NotFound", 404, "no", 0, false, false, 5.2, 12},
                      TCheckCase{"TimeOut", 200, "version:\n9\n", 60000, false, false, 5.2, 7}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VersionCheckTest, AutomaticChecksReportOnlySuccess) {
    server_.On("GET", "/good.txt", TTestReply::Of(200, "version:\n6\n"));
    process_->StartAutoCheck(Url("/good.txt"), 0, 5.0, 1);
    EXPECT_EQ(process_->TimerInterval(), 3600000);
    EXPECT_TRUE(process_->TimerActive());
    ASSERT_TRUE(results_->WaitFor(1));
    EXPECT_EQ(results_->Count(), 1u);
    EXPECT_TRUE(results_->list.front().IsAutomatic);
    EXPECT_TRUE(results_->list.front().NewVersion);

    // Failed and malformed automatic checks say nothing.
    server_.On("GET", "/bad.txt", TTestReply::Of(200, "version:\nsix\n"));
    process_->StartAutoCheck(Url("/missing.txt"), 48, 5.0, 1);
    EXPECT_EQ(process_->TimerInterval(), 7200000);
    results_->WaitFor(2, 1000);
    process_->SetVersionFileURL(Url("/bad.txt"));
    process_->TimerTick();
    results_->WaitFor(2, 1000);
    EXPECT_EQ(results_->Count(), 1u);
    EXPECT_EQ(server_.Requests().size(), 3u);
}

TEST_F(VersionCheckTest, ManualCheckStopsTheRunningAutomaticOne) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    server_.On("GET", "/slow.txt", [calls](const TTestRequest&) {
        TTestReply reply = TTestReply::Of(200, "version:\n7\n");
        reply.delayMs = ++*calls == 1 ? 1500 : 0;
        return reply;
    });
    server_.On("GET", "/now.txt", TTestReply::Of(200, "version:\n8\n"));
    process_->StartAutoCheck(Url("/slow.txt"), 24, 5.0, 0);
    ASSERT_TRUE(process_->IsDownloading());
    process_->CheckNow(Url("/now.txt"), 5.0);
    ASSERT_TRUE(results_->WaitFor(1));
    results_->WaitFor(2, 2000);  // the slow answer would come by now
    ASSERT_EQ(results_->Count(), 1u);
    EXPECT_FALSE(results_->list.front().IsAutomatic);
    EXPECT_DOUBLE_EQ(results_->list.front().Version, 8);

    // Back in automatic mode, a tick checks the stored address again.
    process_->TimerTick();
    ASSERT_TRUE(results_->WaitFor(2));
    EXPECT_TRUE(results_->list.back().IsAutomatic);
    EXPECT_DOUBLE_EQ(results_->list.back().Version, 7);
}

TEST_F(VersionCheckTest, NoResultAfterTheProcessIsGone) {
    TTestReply slow = TTestReply::Of(200, "version:\n7\n");
    slow.delayMs = 500;
    server_.On("GET", "/slow.txt", slow);
    process_->CheckNow(Url("/slow.txt"), 5.0);
    process_ = nullptr;
    results_->WaitFor(1, 1200);
    EXPECT_EQ(results_->Count(), 0u);
}

}  // namespace

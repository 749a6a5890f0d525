#include "Brackel.h"
#include "CallerResult.h"
#include "JebDownloadFileIntf.h"
#include "JebFTPWorkIntf.h"
#include "JebHTTPErrorCodes.h"
#include "Library.h"
#include "TestHttpServer.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QBuffer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TJebProxyRec LoopbackProxy(int port, uint8_t kind) {
    TJebProxyRec proxy;
    proxy.Host = "127.0.0.1";
    proxy.Port = port;
    proxy.ProxyKind = kind;
    return proxy;
}

TEST(HTTPCallerProxy, HttpProxyCarriesPlainAndTunnelledRequests) {
    if (!TTestTinyProxy::Available())
        GTEST_SKIP() << "tinyproxy is not installed";
    TTestTinyProxy tinyproxy;
    ASSERT_GT(tinyproxy.Port(), 0);
    TTestHttpServer server;
    server.On("GET", "/p", TTestReply::Of(200, "through"));
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    TTestHttpServer secure(&tls);
    secure.On("GET", "/s", TTestReply::Of(200, "tunnelled"));

    auto caller = NewHTTPCaller();
    caller->SetProxy(LoopbackProxy(tinyproxy.Port(), 0));
    QByteArray reply;
    ASSERT_TRUE(caller->GetText(Q(server.Url("/p")), reply));
    EXPECT_EQ(reply, "through");
    EXPECT_NE(server.LastRequest().Header("Via").find("tinyproxy"), std::string::npos);

    caller->SetCAFile(Q(certificates.CAFile()));
    ASSERT_TRUE(caller->GetText(Q(secure.Url("/s")), reply));
    EXPECT_EQ(reply, "tunnelled");
    EXPECT_NE(tinyproxy.Log().find("CONNECT"), std::string::npos);
}

TEST(HTTPCallerProxy, ProcessWideChoiceAppliesWhenTheRequestNamesNone) {
    if (!TTestTinyProxy::Available())
        GTEST_SKIP() << "tinyproxy is not installed";
    TTestTinyProxy tinyproxy;
    ASSERT_GT(tinyproxy.Port(), 0);
    TTestHttpServer server;
    server.On("GET", "/p", TTestReply::Of(200, "ok"));

    auto proxies = NewHTTPProxy();
    TVeyUseProxyRec choice;
    choice.UseProxy = true;
    choice.Proxy.Host = "127.0.0.1";
    choice.Proxy.Port = tinyproxy.Port();
    proxies->SetHTTPProxy(choice);
    TVeyUseProxyRec read;
    proxies->GetSystemHTTPProxy(read);
    EXPECT_EQ(read.Proxy.Port, tinyproxy.Port());

    QByteArray reply;
    ASSERT_TRUE(NewHTTPCaller()->GetText(Q(server.Url("/p")), reply));
    EXPECT_TRUE(server.LastRequest().HasHeader("Via"));

    proxies->SetHTTPProxy(TVeyUseProxyRec{});
    ASSERT_TRUE(NewHTTPCaller()->GetText(Q(server.Url("/p")), reply));
    EXPECT_FALSE(server.LastRequest().HasHeader("Via"));
}

TEST(HTTPCallerProxy, SocksKindsUseTheirProtocolVersion) {
    TTestSocksProxy socks;
    TTestHttpServer server;
    server.On("GET", "/p", TTestReply::Of(200, "socks"));
    struct TCase {
        uint8_t kind;
        const char* version;
    };
    for (const TCase& c : {TCase{1, "4"}, TCase{2, "4a"}, TCase{3, "5"}}) {
        SCOPED_TRACE(c.version);
        auto caller = NewHTTPCaller();
        caller->SetProxy(LoopbackProxy(socks.Port(), c.kind));
        QByteArray reply;
        ASSERT_TRUE(caller->GetText(Q(server.Url("/p")), reply));
        EXPECT_EQ(reply, "socks");
        EXPECT_EQ(socks.Relayed(c.version), 1);
    }
}

TEST(DownloadSourceCode, DownloadsFollowingRedirectsAndReportsFailures) {
    TTestHttpServer server;
    TTestReply page = TTestReply::Of(200, "<html>home</html>", "text/html");
    page.headers = {{"X-Pingback", "http://127.0.0.1/xmlrpc.php"}};
    server.On("GET", "/home", page);
    server.On("GET", "/moved", TTestReply::Redirect("/home", 301));
    server.On("GET", "/gone", TTestReply::Of(404, "gone"));

    auto source = NewDownloadSourceCode();
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    TVeyExecutionStatusRec status;
    source->DownloadToStream(Q(server.Url("/moved")), &stream, status, 1);
    EXPECT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_EQ(bytes, "<html>home</html>");
    QString pingback;
    source->GetResponseHeader("X-Pingback", pingback);
    EXPECT_EQ(pingback, "http://127.0.0.1/xmlrpc.php");

    source->DownloadPage(Q(server.Url("/gone")), status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, JebHTTPError::HTTPStatus);
}

TEST(DownloadSourceCode, CancelFromAnotherThreadEndsTheDownload) {
    TTestHttpServer server;
    TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'));
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 20;
    server.On("GET", "/slow", slow);
    auto source = NewDownloadSourceCode();
    std::thread canceller([&] {
        while (!source->IsDownloading())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        source->CancelDownload();
    });
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    TVeyExecutionStatusRec status;
    source->DownloadToStream(Q(server.Url("/slow")), &stream, status, 1);
    canceller.join();
    EXPECT_EQ(status.ErrorCode, JebHTTPError::Cancelled);
    EXPECT_FALSE(source->IsDownloading());
}

// Collects the completions of a download thread.
struct TCompletions {
    std::mutex lock;
    std::condition_variable done;
    std::vector<std::pair<QByteArray, TVeyExecutionStatusRec>> calls;

    TJebDownloadCompleteEvent Handler() {
        return [this](QIODevice* content, const TVeyExecutionStatusRec& status) {
            std::lock_guard guard(lock);
            calls.push_back({content->readAll(), status});
            done.notify_all();
        };
    }
    bool WaitForOne() {
        std::unique_lock guard(lock);
        return done.wait_for(guard, std::chrono::seconds(10), [this] { return !calls.empty(); });
    }
};

TEST(DownloadFileThread, EndsWithExactlyOneCompletionOnEveryPath) {
    TTestHttpServer server;
    server.On("GET", "/version.txt", TTestReply::Of(200, "version:\r\n2.5\r\n"));
    TTestReply cut = TTestReply::Of(200, std::string(50000, 'c'));
    cut.cutAfterBytes = 100;
    server.On("GET", "/cut", cut);
    TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'));
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 20;
    server.On("GET", "/slow", slow);

    struct TCase {
        const char* name;
        std::string path;
        bool stop;
        bool success;
        uint8_t code;
    };
    const TCase cases[] = {
        {"whole file", "/version.txt", false, true, 0},
        {"cut file", "/cut", false, false, JebHTTPError::ConnectionCut},
        {"stopped", "/slow", true, false, JebHTTPError::Cancelled},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCompletions completions;
        auto download = NewDownloadFileThread();
        download->SetCallbacks(completions.Handler());
        ASSERT_TRUE(download->Start(Q(server.Url(c.path)), 3));
        if (c.stop) {
            EXPECT_TRUE(download->IsRunning());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            download->Stop();
        }
        download = nullptr;  // the running download keeps itself alive
        ASSERT_TRUE(completions.WaitForOne());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard guard(completions.lock);
        ASSERT_EQ(completions.calls.size(), 1u);
        const auto& [content, status] = completions.calls.front();
        EXPECT_EQ(status.Success, c.success);
        EXPECT_EQ(status.ErrorCode, c.code);
        if (c.success) {
            EXPECT_EQ(content, "version:\r\n2.5\r\n");
        }
    }
}

// A caller about to be unloaded waits until no download thread holds its
// completion any more; the copy the thread ran is gone by then.
TEST(DownloadFileThread, WaitForEndMeansTheCompletionIsReleased) {
    TTestHttpServer server;
    server.On("GET", "/version.txt", TTestReply::Of(200, "version:\r\n2.5\r\n"));
    auto owner = std::make_shared<int>(0);
    std::atomic<int> ran{0};
    auto download = NewDownloadFileThread();
    download->SetCallbacks([owner, &ran](QIODevice*, const TVeyExecutionStatusRec&) { ++ran; });
    ASSERT_TRUE(download->Start(Q(server.Url("/version.txt")), 3));
    ASSERT_TRUE(download->WaitForEnd(30000));
    EXPECT_EQ(ran.load(), 1);
    // Only the object's own copy is left.
    EXPECT_EQ(owner.use_count(), 2);
    download = nullptr;
    EXPECT_EQ(owner.use_count(), 1);
}

TEST(BrackelLibrary, ExportsHandOutTheirInterfaces) {
    const HMODULE module = LoadLibraryW(TestOutputDir() + QStringLiteral("/Brackel.so"));
    ASSERT_NE(module, 0u) << LastLibraryError().toStdString();
    using TGetter = void (*)(IInterface**);
    const auto check = [&](const char* name, const TGUID& iid) {
        SCOPED_TRACE(name);
        auto getter = reinterpret_cast<TGetter>(GetProcAddress(module, name));
        ASSERT_NE(getter, nullptr);
        getter(nullptr);  // refused, not a crash
        IInterface* raw = nullptr;
        getter(&raw);
        ASSERT_NE(raw, nullptr);
        void* typed = nullptr;
        EXPECT_EQ(raw->QueryInterface(iid, &typed), S_OK);
        static_cast<IInterface*>(typed)->_Release();
        raw->_Release();
    };
    check("GetHTTPCaller", IJebHTTPCaller::IID);
    check("GetHTTPSettings", IJebHTTPSettings::IID);
    check("GetHTTPProxy", IVeyHTTPProxy::IID);
    check("GetFTPProxy", IVeyFTPProxy::IID);
    check("GetSourceCode", IJebDownloadSourceCode::IID);
    check("GetDownloadFileThread", IJebDownloadFileThread::IID);
    check("GetDownloadManager", IJovDownloadManager::IID);
    check("GetFTPWork", IJebFTPWork::IID);
    check("GetDownloadFile", IJebDownloadFile::IID);
    FreeLibrary(module);
}

}  // namespace

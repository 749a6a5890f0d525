#include "Brackel.h"
#include "CallerResult.h"
#include "JebHTTPErrorCodes.h"
#include "KibLibraryLoader.h"
#include "TestHttpServer.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <QBuffer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Set when the server has the request, so a test can act while it runs.
struct TArrival {
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;

    void Signal() {
        {
            std::lock_guard guard(lock);
            ++count;
        }
        changed.notify_all();
    }
    bool WaitFor(int wanted) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), [&] { return count >= wanted; });
    }
};

// Puts the process-wide proxy choice back, whatever a test left there.
struct TProcessProxyGuard {
    ~TProcessProxyGuard() {
        auto proxies = NewHTTPProxy();
        proxies->SetHTTPProxy(TVeyUseProxyRec{});
        proxies->SetHTTPSProxy(TVeyUseProxyRec{});
    }
};

TEST(HTTPConnections, FreshCallersReuseTheConnectionOverHttpAndHttps) {
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    TTestHttpServer plain;
    TTestHttpServer secure(&tls);
    for (TTestHttpServer* server : {&plain, &secure}) {
        SCOPED_TRACE(server == &plain ? "http" : "https");
        server->On("GET", "/a", TTestReply::Of(200, "a"));
        for (int call = 0; call < 3; ++call) {
            auto caller = NewHTTPCaller();
            caller->SetCAFile(Q(certificates.CAFile()));
            const TResult r = GetFrom(*caller, server->Url("/a"));
            ASSERT_TRUE(r.ok) << r.status.ErrorMessage.toStdString();
        }
        const auto requests = server->Requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
        EXPECT_EQ(requests[1].remotePort, requests[2].remotePort);
    }
}

TEST(HTTPConnections, AConnectionTheServerClosedIsReplacedUnnoticed) {
    // Answers one request per connection and closes without saying so.
    TTestRawServer server([](TTestRawServer::TConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        const TResult r = GetFrom(*NewHTTPCaller(), server.Url("/"));
        EXPECT_TRUE(r.ok) << r.status.ErrorMessage.toStdString();
        EXPECT_EQ(r.body, "ok");
    }
    EXPECT_EQ(server.Connections(), 3);
}

TEST(HTTPConnections, NoConnectionIsReusedAfterACancel) {
    TArrival arrival;  // outlives the server, whose handler signals it
    TTestHttpServer server;
    server.On("GET", "/slow", [&](const TTestRequest&) {
        arrival.Signal();
        TTestReply reply = TTestReply::Of(200, "late");
        reply.delayMs = 10000;
        return reply;
    });
    server.On("GET", "/a", TTestReply::Of(200, "a"));
    ASSERT_TRUE(GetFrom(*NewHTTPCaller(), server.Url("/a")).ok);

    auto caller = NewHTTPCaller();
    auto token = std::make_shared<std::atomic<bool>>(false);
    caller->SetCancelToken(token);
    std::thread canceller([&] {
        if (arrival.WaitFor(1))
            token->store(true);
    });
    const TResult cancelled = GetFrom(*caller, server.Url("/slow"));
    canceller.join();
    EXPECT_EQ(cancelled.status.ErrorCode, JebHTTPError::Cancelled);

    ASSERT_TRUE(GetFrom(*NewHTTPCaller(), server.Url("/a")).ok);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);  // kept before the cancel
    EXPECT_NE(requests[1].remotePort, requests[2].remotePort);
}

TEST(HTTPConnections, AVerifiedConnectionNeverServesACallerThatDoesNotTrustIt) {
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    TTestHttpServer server(&tls);
    server.On("GET", "/s", TTestReply::Of(200, "secret"));
    const auto callerTrusting = [&](const std::string& caFile) {
        auto caller = NewHTTPCaller();
        caller->SetCAFile(Q(caFile));
        return GetFrom(*caller, server.Url("/s"));
    };
    ASSERT_TRUE(callerTrusting(certificates.CAFile()).ok);
    for (int call = 0; call < 2; ++call) {
        const TResult refused = callerTrusting(certificates.OtherCAFile());
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.status.ErrorCode, JebHTTPError::TLSFailure);
    }
    EXPECT_TRUE(callerTrusting(certificates.CAFile()).ok);
    EXPECT_EQ(server.Requests().size(), 2u);

    // A failed handshake leaves nothing behind for the next try either.
    const TTestTls wrong = certificates.WrongNameTls();
    TTestHttpServer wrongServer(&wrong);
    for (int call = 0; call < 2; ++call) {
        auto caller = NewHTTPCaller();
        caller->SetCAFile(Q(certificates.CAFile()));
        EXPECT_EQ(GetFrom(*caller, wrongServer.Url("/s")).status.ErrorCode,
                  JebHTTPError::TLSFailure);
    }
}

TEST(HTTPConnections, AProxyChangeTakesEffectAtTheNextCall) {
    TProcessProxyGuard restore;
    TTestSocksProxy socks;
    TTestHttpServer server;
    server.On("GET", "/p", TTestReply::Of(200, "p"));
    auto proxies = NewHTTPProxy();

    ASSERT_TRUE(GetFrom(*NewHTTPCaller(), server.Url("/p")).ok);
    TVeyUseProxyRec choice;
    choice.UseProxy = true;
    choice.ProxyType = 3;
    choice.Proxy.Host = "127.0.0.1";
    choice.Proxy.Port = socks.Port();
    proxies->SetHTTPProxy(choice);
    ASSERT_TRUE(GetFrom(*NewHTTPCaller(), server.Url("/p")).ok);
    EXPECT_EQ(socks.Relayed("5"), 1);

    proxies->SetHTTPProxy(TVeyUseProxyRec{});
    ASSERT_TRUE(GetFrom(*NewHTTPCaller(), server.Url("/p")).ok);
    EXPECT_EQ(socks.Relayed("5"), 1);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].remotePort, requests[2].remotePort);  // the direct one again
}

TEST(HTTPConnections, ConcurrentFreshCallersShareTheCacheSafely) {
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    TTestHttpServer server(&tls);
    server.On("GET", "/a", TTestReply::Of(200, "a"));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int call = 0; call < 10; ++call) {
                auto caller = NewHTTPCaller();
                caller->SetCAFile(Q(certificates.CAFile()));
                if (!GetFrom(*caller, server.Url("/a")).ok)
                    ++failures;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(server.Requests().size(), 40u);
}

// Hostile replies: each ends with its own status, within its limit.
std::string Deflated(qsizetype size) {
    // qCompress gives a zlib stream after a 4-byte length: the deflate coding.
    return qCompress(QByteArray(size, '\0'), 9).mid(4).toStdString();
}

TEST(HTTPHostileReplies, EndWithTheirStatusWithinTheirLimits) {
    constexpr int64_t Limit = 4 * 1024 * 1024;
    static const std::string bomb = Deflated(64 * 1024 * 1024);
    struct TCase {
        const char* name;
        TTestRawServer::TScript script;
        uint8_t code;
        const char* text = "";  // the message holds it
    };
    const TCase cases[] = {
        {"endless chunked body",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
             const std::string chunk = "10000\r\n" + std::string(0x10000, 'e') + "\r\n";
             while (c.Send(chunk)) {
             }
         },
         JebHTTPError::ReplyTooLarge},
        {"announced body beyond the limit",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: 9000000000\r\n\r\nxx");
         },
         JebHTTPError::ReplyTooLarge},
        {"compressed bomb",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " +
                    std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
         },
         JebHTTPError::ReplyTooLarge},
        {"one byte a second",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
             while (c.Send("x") && c.Pause(1000)) {
             }
         },
         JebHTTPError::ReadTimeout, "took longer"},
        {"no status line",
         [](TTestRawServer::TConnection& c) { c.Send("hello there\r\n\r\nbody"); },
         JebHTTPError::ProtocolFailure},
        {"nonsense status",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 abc Fine\r\nContent-Length: 0\r\n\r\n");
         },
         JebHTTPError::ProtocolFailure},
        {"status out of range",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 999 Fine\r\nContent-Length: 0\r\n\r\n");
         },
         JebHTTPError::ProtocolFailure},
        {"one oversized header",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'h') + "\r\n\r\n");
         },
         JebHTTPError::ProtocolFailure},
        {"endless headers",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\n");
             const std::string line = "X-More: " + std::string(1000, 'h') + "\r\n";
             while (c.Send(line)) {
             }
         },
         JebHTTPError::ProtocolFailure},
        {"negative Content-Length",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nbody");
         },
         JebHTTPError::ProtocolFailure},
        {"Content-Length lines that disagree",
         [](TTestRawServer::TConnection& c) {
             c.Send(
                 "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 10\r\n\r\n"
                 "0123456789");
         },
         JebHTTPError::ProtocolFailure, "disagree"},
        {"NUL in a header",
         [](TTestRawServer::TConnection& c) {
             c.Send(std::string("HTTP/1.1 200 OK\r\nX-A: a\0b\r\nContent-Length: 0\r\n\r\n", 48));
         },
         JebHTTPError::ProtocolFailure},
        {"cut inside the headers",
         [](TTestRawServer::TConnection& c) {
             c.Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n");
         },
         JebHTTPError::ProtocolFailure},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestRawServer server(c.script);
        auto caller = NewHTTPCaller();
        caller->SetAcceptEncoding("gzip, deflate");
        caller->SetMaxReplySize(Limit);
        caller->SetReadTimeout(5000);
        caller->SetDeadline(2500);
        const TResult r = GetFrom(*caller, server.Url("/"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status.ErrorCode, c.code) << r.status.ErrorMessage.toStdString();
        EXPECT_FALSE(r.status.ErrorMessage.isEmpty());
        EXPECT_TRUE(r.status.ErrorMessage.contains(c.text)) << r.status.ErrorMessage.toStdString();
        EXPECT_LE(r.body.size(), Limit);
    }
}

TEST(HTTPHostileReplies, ContentLengthRepeatedWithOneValueIsTaken) {
    for (const char* headers :
         {"Content-Length: 4\r\nContent-Length: 4\r\n", "Content-Length: 4, 4\r\n"}) {
        SCOPED_TRACE(headers);
        TTestRawServer server([headers](TTestRawServer::TConnection& c) {
            c.Send(std::string("HTTP/1.1 200 OK\r\n") + headers + "\r\nbody");
        });
        const TResult r = GetFrom(*NewHTTPCaller(), server.Url("/"));
        EXPECT_TRUE(r.ok) << r.status.ErrorMessage.toStdString();
        EXPECT_EQ(r.body, QByteArray("body"));
    }
}

TEST(HTTPHostileReplies, LimitsComeFromTheProcessSettingUnlessTheCallerSetsOne) {
    TTestHttpServer server;
    server.On("GET", "/big", TTestReply::Of(200, std::string(100000, 'b')));
    auto settings = NewHTTPSettings();
    EXPECT_EQ(settings->GetMaxReplySize(), int64_t(256) * 1024 * 1024);
    settings->SetMaxReplySize(50000);
    EXPECT_EQ(GetFrom(*NewHTTPCaller(), server.Url("/big")).status.ErrorCode,
              JebHTTPError::ReplyTooLarge);
    auto generous = NewHTTPCaller();
    generous->SetMaxReplySize(200000);
    EXPECT_TRUE(GetFrom(*generous, server.Url("/big")).ok);
    settings->SetMaxReplySize(0);
    EXPECT_EQ(settings->GetMaxReplySize(), int64_t(256) * 1024 * 1024);
    EXPECT_TRUE(GetFrom(*NewHTTPCaller(), server.Url("/big")).ok);

    settings->SetRequestDeadline(1234);
    EXPECT_EQ(settings->GetRequestDeadline(), 1234);
    settings->SetRequestDeadline(0);
    EXPECT_EQ(settings->GetRequestDeadline(), 30 * 60 * 1000);
}

// A download still running when the library is freed is stopped and joined
// by the library itself: its one completion has run when the unload returns.
TEST(BrackelUnload, FreeingTheLibraryEndsARunningDownload) {
    TArrival arrival;
    std::mutex lock;
    std::vector<TVeyExecutionStatusRec> completions;
    // Frees the library on every path, before what the download touches ends.
    struct TUnload {
        ~TUnload() { FreeServiceLibraries(); }
    } unload;
    TTestHttpServer server;
    server.On("GET", "/slow", [&](const TTestRequest&) {
        arrival.Signal();
        TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'));
        slow.chunkSize = 1024;
        slow.chunkDelayMs = 50;
        return slow;
    });

    const QString file = TestOutputDir() + QStringLiteral("/Brackel.so");
    (void)LoadServiceLibrary(file);
    {
        IPtr<IInterface> raw;
        CallLibraryGetter(file, QStringLiteral("GetDownloadFileThread"), raw);
        ASSERT_TRUE(raw);
        void* typed = nullptr;
        ASSERT_EQ(raw->QueryInterface(IJebDownloadFileThread::IID, &typed), S_OK);
        auto download =
            IPtr<IJebDownloadFileThread>::Attach(static_cast<IJebDownloadFileThread*>(typed));
        download->SetCallbacks([&](QIODevice*, const TVeyExecutionStatusRec& status) {
            std::lock_guard guard(lock);
            completions.push_back(status);
        });
        ASSERT_TRUE(download->Start(Q(server.Url("/slow")), 3));
        ASSERT_TRUE(arrival.WaitFor(1));
    }  // the running download holds the only reference now
    FreeServiceLibraries();

    std::lock_guard guard(lock);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions.front().ErrorCode, JebHTTPError::Cancelled);
}

}  // namespace

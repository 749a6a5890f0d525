#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "../../../support/fakes/FakeXmlRpcPeer.h"
#include "JebBlogThreadPool.h"
#include "KibLibraryLoader.h"
#include "TestHttpServer.h"
#include "VeyBlogTaskOps.h"
#include "VeyPingThreadPool.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

namespace {

// A port that takes connections into its backlog and never answers.
class TSilentPort {
public:
    TSilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~TSilentPort() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TSilentPort(const TSilentPort&) = delete;
    TSilentPort& operator=(const TSilentPort&) = delete;
    [[nodiscard]] int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port nobody listens on.
int RefusingPort() {
    TSilentPort taken;
    return taken.Port();
}

TVeyPingHostInfoRec Server(int32_t id, int port) {
    TVeyPingHostInfoRec server;
    server.PingHostId = id;
    server.Name = QStringLiteral("server %1").arg(id);
    server.PingHostName = QStringLiteral("127.0.0.1");
    server.PingPath = QStringLiteral("/RPC2");
    server.PingPort = port;
    return server;
}

TVeyPingServiceItemRec Blog(int32_t id) {
    TVeyPingServiceItemRec blog;
    blog.Kind = 1;
    blog.BlogID = id;
    blog.BlogURL = QStringLiteral("Blog %1").arg(id);
    blog.PostURL = QStringLiteral("http://127.0.0.1/blog%1/").arg(id);
    return blog;
}

struct TPingLog {
    std::mutex lock;
    QList<TVeyTaskWeblogUpdatesPingCompleteRec> results;
    QList<TVeyPingServiceCompleteRec> completions;

    void Attach(IVeyPingThreadPool& pool) {
        pool.SetOnWeblogPingResult([this](TVeyTaskWeblogUpdatesPingCompleteRec& result) {
            std::lock_guard guard(lock);
            results.append(result);
        });
        pool.SetOnWeblogPingComplete([this](TVeyPingServiceCompleteRec& done) {
            std::lock_guard guard(lock);
            completions.append(done);
        });
    }
    qsizetype Completions() {
        std::lock_guard guard(lock);
        return completions.size();
    }
};

// The pings go out through the internet-service library.
IPtr<TVeyPingThreadPool> NewPool() {
    EnsureTestApp();
    (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
    auto pool = MakeInterfaced<TVeyPingThreadPool>();
    pool->SetPoolName(QStringLiteral("PingThreadPool"));
    return pool;
}

TEST(PingPoolTest, PingAddressesLeaveOutTheDefaultPort) {
    struct Row {
        int port;
        uint8_t ssl;
        QString url;
    };
    const QList<Row> rows = {
        {80, 0, QStringLiteral("http://h/rpc")},
        {443, 1, QStringLiteral("https://h/rpc")},
        {8080, 0, QStringLiteral("http://h:8080/rpc")},
        {443, 0, QStringLiteral("http://h:443/rpc")},
        {80, 1, QStringLiteral("https://h:80/rpc")},
    };
    for (const Row& row : rows) {
        TVeyPingHostInfoRec server;
        server.PingHostName = QStringLiteral("h");
        server.PingPath = QStringLiteral("/rpc");
        server.PingPort = row.port;
        server.PingSSL = row.ssl;
        EXPECT_EQ(VeyTaskOps::PingServerURL(server), row.url);
    }
}

TEST(PingPoolTest, EveryBlogReachesEveryServerAndTheListCompletesOnce) {
    EnsureTestApp();
    using namespace FakeXmlRpc;
    const QJsonObject thanks = TFakeXmlRpcPeer::Answer(Struct(
        {{"flerror", Bool(false)}, {"message", Str(QStringLiteral("Thanks for the ping"))}}));
    TFakeXmlRpcPeer peer(
        QJsonObject{{QStringLiteral("answers"),
                     QJsonObject{{QStringLiteral("weblogUpdates.ping"), QJsonArray{thanks}}}}});
    ASSERT_GT(peer.Port(), 0);
    TSilentPort silent;
    ASSERT_GT(silent.Port(), 0);
    const int refusing = RefusingPort();

    IPtr<TVeyPingThreadPool> pool = NewPool();
    TPingLog log;
    log.Attach(*pool);
    TVeyTaskActionRec header;
    header.TaskID = 31;
    pool->Start(header, {Server(1, peer.Port()), Server(2, silent.Port()), Server(3, refusing)},
                {Blog(7), Blog(8)});
    ASSERT_TRUE(WaitUntil([&] { return log.Completions() == 1; }, std::chrono::minutes(2)));
    ASSERT_TRUE(WaitUntil([&] { return pool->IsFinished(); }));

    std::lock_guard guard(log.lock);
    ASSERT_EQ(log.results.size(), 6);
    const TVeyPingServiceCompleteRec& done = log.completions.front();
    ASSERT_EQ(done.Results.size(), 6);
    EXPECT_EQ(done.Header.TaskID, 31);
    EXPECT_TRUE(done.Header.Context) << "the completion names its pool";
    // The last blog goes first, its servers in their order; the list keeps
    // the finishing order.
    const QList<int32_t> blogs = {8, 8, 8, 7, 7, 7};
    for (int i = 0; i < 6; ++i) {
        const TVeyTaskWeblogUpdatesPingCompleteRec& result = log.results[i];
        EXPECT_EQ(result.Value1, blogs[i]) << i;
        EXPECT_EQ(result.ServerID, i % 3 + 1) << i;
        EXPECT_EQ(done.Results[i].PingURL, result.PingURL) << i;
        if (result.ServerID == 1) {
            EXPECT_TRUE(result.Header.Status.Success) << i;
            EXPECT_EQ(result.Answered, 1) << i;
            EXPECT_EQ(done.Results[i].Message, QStringLiteral("Thanks for the ping")) << i;
        } else {
            EXPECT_FALSE(result.Header.Status.Success) << i;
            EXPECT_EQ(result.Answered, 0) << i;
            EXPECT_EQ(done.Results[i].Message, result.Header.Status.ErrorClass +
                                                   QStringLiteral(": ") +
                                                   result.Header.Status.ErrorMessage)
                << i;
        }
    }
    const QJsonArray calls = peer.Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].toObject().value(QStringLiteral("method")).toString(),
              QStringLiteral("weblogUpdates.ping"));
    EXPECT_EQ(calls[0].toObject().value(QStringLiteral("params")).toArray().at(0),
              QJsonValue(Str(QStringLiteral("Blog 8"))));
}

TEST(PingPoolTest, ACancelledPoolCompletesOnceWithTheRestAborted) {
    EnsureTestApp();
    TSilentPort silent;
    ASSERT_GT(silent.Port(), 0);
    IPtr<TVeyPingThreadPool> pool = NewPool();
    TPingLog log;
    log.Attach(*pool);
    TVeyTaskActionRec header;
    header.TaskID = 32;
    pool->Start(header, {Server(1, silent.Port()), Server(2, silent.Port())}, {Blog(1), Blog(2)});
    EXPECT_FALSE(pool->Cancel(99, false)) << "another task's id";
    EXPECT_TRUE(pool->Cancel(32, false));
    ASSERT_EQ(log.Completions(), 1);
    EXPECT_TRUE(pool->Cancel(0, true)) << "a second stop changes nothing";
    pool = nullptr;  // waits for its worker

    std::lock_guard guard(log.lock);
    ASSERT_EQ(log.completions.size(), 1);
    const TVeyPingServiceCompleteRec& done = log.completions.front();
    ASSERT_EQ(done.Results.size(), 4);
    for (const TVeyPingServiceResultItemRec& entry : done.Results) {
        EXPECT_FALSE(entry.Header.Status.Success);
        EXPECT_EQ(entry.Header.Status.ErrorCode, 4);
    }
}

TEST(PingPoolTest, NothingToPingCompletesAtOnce) {
    IPtr<TVeyPingThreadPool> pool = NewPool();
    TPingLog log;
    log.Attach(*pool);
    pool->Start({}, {}, {Blog(1)});
    EXPECT_EQ(log.Completions(), 1);
}

struct TURLPingLog {
    std::mutex lock;
    QList<TVeyURLPingCompleteRec> completions;

    void Attach(IJebBlogThreadPool& pool) {
        pool.SetOnURLPingComplete([this](TVeyURLPingCompleteRec& done) {
            std::lock_guard guard(lock);
            completions.append(done);
        });
    }
    qsizetype Count() {
        std::lock_guard guard(lock);
        return completions.size();
    }
};

IPtr<TJebBlogThreadPool> NewURLPool() {
    EnsureTestApp();
    (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
    (void)LoadServiceLibrary(QStringLiteral("Dunmere.dll"));
    return MakeInterfaced<TJebBlogThreadPool>();
}

TEST(URLPingPoolTest, EveryAddressGivesOneResultDiscoveredOrNot) {
    using namespace FakeXmlRpc;
    TFakeXmlRpcPeer pingbacks(QJsonObject{
        {QStringLiteral("answers"),
         QJsonObject{{QStringLiteral("pingback.ping"),
                      QJsonArray{TFakeXmlRpcPeer::Answer(Str(QStringLiteral("Ping noted")))}}}}});
    ASSERT_GT(pingbacks.Port(), 0);
    TTestHttpServer pages;
    TTestReply linked = TTestReply::Of(200, "<html><body>linked</body></html>", "text/html");
    linked.headers.push_back(
        {"X-Pingback", "http://127.0.0.1:" + std::to_string(pingbacks.Port()) + "/RPC2"});
    pages.On("GET", "/linked", linked);
    pages.On(
        "GET", "/quoted",
        TTestReply::Of(
            200, "<!-- <rdf:Description TrackBack:Ping=\"" + pages.Url("/TB/Quoted") + "\" /> -->",
            "text/html"));
    pages.On("POST", "/TB/Quoted",
             TTestReply::Of(200, "<response><error>0</error></response>", "text/xml"));
    pages.On("POST", "/tb/direct",
             TTestReply::Of(200, "<response><error>1</error><message>no</message></response>",
                            "text/xml"));

    TVeyTaskURLPingRec request;
    request.Header.TaskID = 40;
    TVeyPingInfoRec first;
    first.PostURL = QStringLiteral("http://127.0.0.1/mine/1");
    first.URLs = {{{}, QString::fromStdString(pages.Url("/linked")), 2},
                  {{}, QString::fromStdString(pages.Url("/quoted")), 3}};
    TVeyPingInfoRec second;
    second.PostURL = QStringLiteral("http://127.0.0.1/mine/2");
    second.URLs = {{{}, {}, 2}, {QString::fromStdString(pages.Url("/tb/direct")), {}, 1}};
    request.Posts = {first, second};

    IPtr<TJebBlogThreadPool> pool = NewURLPool();
    TURLPingLog log;
    log.Attach(*pool);
    pool->Start(request);
    ASSERT_TRUE(WaitUntil([&] { return log.Count() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return pool->IsFinished(); }));

    std::lock_guard guard(log.lock);
    const TVeyURLPingCompleteRec& done = log.completions.front();
    EXPECT_EQ(done.Header.TaskID, 40);
    ASSERT_EQ(done.Results.size(), 4);
    // The second post's addresses come first, each post's in their order.
    EXPECT_EQ(done.Results[0].Header.Status.ErrorCode, 130);
    EXPECT_EQ(done.Results[0].Header.Status.ErrorMessage,
              QStringLiteral("Target Permalink is empty"));
    EXPECT_EQ(done.Results[1].PingBack, 0);
    EXPECT_TRUE(done.Results[1].Header.Status.Success);
    EXPECT_EQ(done.Results[1].Result, 0) << "the trackback server said no";
    EXPECT_EQ(done.Results[2].PingBack, 1);
    EXPECT_TRUE(done.Results[2].Header.Status.Success)
        << done.Results[2].Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(done.Results[2].ResultText, QStringLiteral("Ping noted"));
    EXPECT_EQ(done.Results[3].PingBack, 0);
    EXPECT_TRUE(done.Results[3].Header.Status.Success)
        << done.Results[3].Header.Status.ErrorMessage.toStdString();
    EXPECT_EQ(done.Results[3].Result, 1) << "found by the marker, in its own letter case";

    const QJsonArray calls = pingbacks.Calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].toObject().value(QStringLiteral("params")).toArray().at(1),
              QJsonValue(Str(QString::fromStdString(pages.Url("/linked")))));
}

TEST(URLPingPoolTest, StoppedOrEmptyPoolsCompleteOnce) {
    TTestSilentServer silent;
    const QString hanging = QStringLiteral("http://127.0.0.1:%1/tb").arg(silent.Port());
    TVeyTaskURLPingRec request;
    request.Header.TaskID = 41;
    TVeyPingInfoRec post;
    post.URLs = {{hanging, {}, 1}, {hanging, {}, 1}, {hanging, {}, 1}};
    request.Posts = {post};

    IPtr<TJebBlogThreadPool> pool = NewURLPool();
    TURLPingLog log;
    log.Attach(*pool);
    pool->Start(request);
    EXPECT_FALSE(pool->CancelByThreadTaskId(5));
    EXPECT_TRUE(pool->Cancel(41, false));
    EXPECT_TRUE(pool->Cancel(0, true));
    pool = nullptr;  // waits for its workers
    {
        std::lock_guard guard(log.lock);
        ASSERT_EQ(log.completions.size(), 1);
        ASSERT_EQ(log.completions[0].Results.size(), 3);
        for (const TVeyURLPingReturnRec& result : log.completions[0].Results) {
            EXPECT_EQ(result.Header.Status.ErrorCode, 4);
        }
    }

    IPtr<TJebBlogThreadPool> empty = NewURLPool();
    TURLPingLog none;
    none.Attach(*empty);
    empty->Start({});
    EXPECT_EQ(none.Count(), 1);
}

}  // namespace

/*
 * Sends address pings, server pings and ping-address discovery through the blog manager, with
 * loopback HTTP and XML-RPC servers as the far side. Callbacks registered in SetUp append each
 * completion record to a list under one mutex. A test issues its requests, pumps the event loop,
 * waits for the expected number of records, lets the dispatcher go idle and only then locks the
 * lists to inspect them. Where servers are named by id, a rule factory installed by the test
 * supplies their addresses.
 */
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "../../../support/fakes/FakeXmlRpcPeer.h"
#include "KibLibraryLoader.h"
#include "PingServerRule.h"
#include "TestHttpServer.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManager.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogRuleIntf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

// Shares the manager, the mutex and one list per kind of completion report among the ping tests.
class DispatcherPingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        // The three libraries are loaded before the manager is fetched. If one fails to load, the
        // assertion leaves SetUp with manager still null.
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Holvane.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Dunmere.dll")), 0u);
        manager = IPtr<TVeyBlogManager>(TVeyBlogManager::SingletonInstance());
        ASSERT_NE(manager->Dispatcher(), nullptr);
        manager->SetOnURLPingComplete([this](const TVeyURLPingCompleteRec& record) {
            std::lock_guard guard(lock);
            urlPings.append(record);
        });
        manager->SetOnPingServiceComplete([this](const TVeyPingServiceCompleteRec& record) {
            std::lock_guard guard(lock);
            services.append(record);
        });
        manager->SetOnWeblogPingComplete([this](const TVeyWeblogPingCompleteRec& record) {
            std::lock_guard guard(lock);
            weblogPings.append(record);
        });
        manager->SetOnIndividualWeblogPingComplete(
            [this](const TVeyIndividualWeblogPingCompleteRec& record) {
                std::lock_guard guard(lock);
                serverPings.append(record);
            });
        manager->SetOnGetPingAutoDiscoveryComplete(
            [this](const TJebCWSGetPingAutoDiscoveryCompleteRec& record) {
                std::lock_guard guard(lock);
                discoveries.append(record);
            });
    }
    void TearDown() override {
        // The manager is null when SetUp stopped early. Otherwise the factory is cleared, because
        // the ones installed by tests capture locals of the test body by reference and must not be
        // used by a later test.
        if (manager)
            manager->BlogInfo().SetRuleFactory({});
        manager = nullptr;
        FreeServiceLibraries();
    }
    // Waits until the main queue has its five slots free and the dispatcher runs nothing. Call it
    // before taking the lock, so that a callback still on its way can get the mutex and finish.
    void ExpectIdle() {
        EXPECT_TRUE(WaitUntil([&] { return manager->MainQueue().GetFreeSlots() == 5; }));
        EXPECT_TRUE(WaitUntil([&] { return manager->Dispatcher()->RunningTasks() == 0; }))
            << "the pools leave the reaper";
    }
    // Reads a list's size under the mutex, for use inside wait conditions. The caller must not
    // hold the lock, since the mutex is not recursive.
    template <class T>
    qsizetype Count(const QList<T>& list) {
        std::lock_guard guard(lock);
        return list.size();
    }

    IPtr<TVeyBlogManager> manager;
    std::mutex lock;
    QList<TVeyURLPingCompleteRec> urlPings;
    QList<TVeyPingServiceCompleteRec> services;
    QList<TVeyWeblogPingCompleteRec> weblogPings;
    // One record per server contacted or given up on, while weblogPings gets one per request.
    QList<TVeyIndividualWeblogPingCompleteRec> serverPings;
    QList<TJebCWSGetPingAutoDiscoveryCompleteRec> discoveries;
};

TEST_F(DispatcherPingTest, AURLPingOfOneEntryPingsEveryAddressAndCompletesOnce) {
    using namespace FakeXmlRpc;
    // This peer answers a pingback call with a plain string, and the page server below answers a
    // trackback post with error 0. The test thus covers both protocols in one request.
    TFakeXmlRpcPeer pingbacks(QJsonObject{
        {QStringLiteral("answers"),
         QJsonObject{{QStringLiteral("pingback.ping"),
                      QJsonArray{TFakeXmlRpcPeer::Answer(Str(QStringLiteral("noted")))}}}}});
    ASSERT_GT(pingbacks.Port(), 0);
    TTestHttpServer pages;
    pages.On("POST", "/tb",
             TTestReply::Of(200, "<response><error>0</error></response>", "text/xml"));

    TVeyURLPingRec request;
    TVeyURLPingInfoRec item;
    item.Senders = {{QStringLiteral("http://127.0.0.1/mine"), QStringLiteral("Blog"),
                     QStringLiteral("Title"), QStringLiteral("Excerpt")}};
    // The last value differs by protocol: 1 goes with the trackback address and 0 with the
    // pingback endpoint. The middle value is the page being pinged.
    item.URLs = {
        {QString::fromStdString(pages.Url("/tb")), QStringLiteral("http://127.0.0.1/a"), 1},
        {QStringLiteral("http://127.0.0.1:%1/RPC2").arg(pingbacks.Port()),
         QStringLiteral("http://127.0.0.1/b"), 0}};
    request.Items = {item};
    const int32_t id = manager->URLPing(request);
    QCoreApplication::processEvents();
    // Two addresses but one entry, so a single record is expected, carrying both results.
    ASSERT_TRUE(WaitUntil([&] { return Count(urlPings) == 1; }));
    ExpectIdle();
    std::lock_guard guard(lock);
    ASSERT_EQ(urlPings.size(), 1);
    EXPECT_EQ(urlPings[0].Header.TaskID, id);
    ASSERT_EQ(urlPings[0].Results.size(), 2);
    for (const TVeyURLPingReturnRec& result : urlPings[0].Results) {
        EXPECT_TRUE(result.Header.Status.Success)
            << result.Header.Status.ErrorMessage.toStdString();
        EXPECT_EQ(result.Result, 1);
    }
    // The pingback endpoint was called once, so neither a retry nor the trackback address reached
    // it.
    EXPECT_EQ(pingbacks.Calls().size(), 1);
}

TEST_F(DispatcherPingTest, RequestsWithNothingToPingCompleteAtOnce) {
    (void)manager->URLPing({});
    (void)manager->PingService({});
    TVeyPingServiceRec afterPublish;
    // With this task type PingService answers through the weblog ping callback instead of the
    // service one. The task id is set by the caller here and has to come back unchanged.
    afterPublish.Header.TaskType = 2;
    afterPublish.Header.TaskID = 4712;
    (void)manager->PingService(afterPublish);
    QCoreApplication::processEvents();
    // One record is due in each of three lists: the empty URL ping, the empty service ping and the
    // publish step's ping, although none of them has anything to send.
    ASSERT_TRUE(WaitUntil(
        [&] { return Count(urlPings) == 1 && Count(services) == 1 && Count(weblogPings) == 1; }));
    ExpectIdle();
    std::lock_guard guard(lock);
    EXPECT_TRUE(urlPings[0].Results.isEmpty());
    EXPECT_TRUE(services[0].Results.isEmpty());
    EXPECT_EQ(weblogPings[0].Header.TaskID, 4712) << "a publish step's ping reports as one";
}

// One blog announced to two servers: a report per server in any case,
// then one for the request carrying its byte and values; the slot comes
// back and the pool leaves the reaper.
TEST_F(DispatcherPingTest, AWeblogPingReportsEachServerThenTheRequest) {
    using namespace FakeXmlRpc;
    const QJsonObject thanks = TFakeXmlRpcPeer::Answer(
        Struct({{"flerror", Bool(false)}, {"message", Str(QStringLiteral("Thanks"))}}));
    TFakeXmlRpcPeer peer(
        QJsonObject{{QStringLiteral("answers"),
                     QJsonObject{{QStringLiteral("weblogUpdates.ping"), QJsonArray{thanks}}}}});
    ASSERT_GT(peer.Port(), 0);
    // Nothing is meant to listen on this port, so server 2 has an address but its call fails.
    const int refusing = UnusedLoopbackPort();
    // The rule maps server ids to loopback ports: 1 to the answering peer, 2 to the unused port.
    manager->BlogInfo().SetRuleFactory([&] {
        return IPtr<IVeyBlogRule>(
            MakeInterfaced<TPingServerRule>(QHash<int32_t, int>{{1, peer.Port()}, {2, refusing}}));
    });
    TVeyWeblogPingRec request;
    request.BlogIDs = {1, 2};
    // The values are chosen to show where each one lands. Of Value1 only the low byte returns,
    // 0x101 becoming Byte 1, and of Value4 likewise, 0x203 becoming Trailing 3. Value2 and Value3
    // return whole, as Value1 (17) and Value2 (23) of the report.
    request.Value1 = 0x101;
    request.Value2 = 17;
    request.Value3 = 23;
    request.Value4 = 0x203;
    request.BlogName = QStringLiteral("Notes");
    request.BlogURL = QStringLiteral("http://127.0.0.1/notes/");
    const int32_t id = manager->WeblogPing(request);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil([&] { return Count(weblogPings) == 1; }, std::chrono::minutes(1)));
    ExpectIdle();
    std::lock_guard guard(lock);
    // Both server reports must be there once the request has reported, the failed one included.
    ASSERT_EQ(serverPings.size(), 2);
    QList<int32_t> servers;
    for (const TVeyIndividualWeblogPingCompleteRec& record : serverPings) {
        servers.append(record.ServerID);
        EXPECT_EQ(record.Header.Status.Success, record.ServerID == 1)
            << record.Header.Status.ErrorMessage.toStdString();
        // This is the request's Value2; the field names shift by one between request and report.
        EXPECT_EQ(record.Value1, 17);
    }
    // The servers may answer in any order, so the ids are sorted before comparing.
    std::sort(servers.begin(), servers.end());
    EXPECT_EQ(servers, (QList<int32_t>{1, 2}));
    EXPECT_EQ(weblogPings[0].Header.TaskID, id);
    EXPECT_EQ(weblogPings[0].Byte, 1);
    EXPECT_EQ(weblogPings[0].Value1, 17);
    EXPECT_EQ(weblogPings[0].Value2, 23);
    EXPECT_EQ(weblogPings[0].Trailing, 3);
    const QJsonArray calls = peer.Calls();
    // Only server 1 leads to this peer, so one call is all it may see. Its first parameter must be
    // the blog name.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].toObject().value(QStringLiteral("params")).toArray().at(0),
              QJsonValue(Str(QStringLiteral("Notes"))));
}

// The pings after a publish name servers by id; a server the rules do not
// know has no address: it is reported failed by its id, with the reason, and
// no request leaves for it.
TEST_F(DispatcherPingTest, APingServerWithoutAddressIsReportedAndNotCalled) {
    using namespace FakeXmlRpc;
    const QJsonObject thanks = TFakeXmlRpcPeer::Answer(
        Struct({{"flerror", Bool(false)}, {"message", Str(QStringLiteral("Thanks"))}}));
    TFakeXmlRpcPeer peer(
        QJsonObject{{QStringLiteral("answers"),
                     QJsonObject{{QStringLiteral("weblogUpdates.ping"), QJsonArray{thanks}}}}});
    ASSERT_GT(peer.Port(), 0);
    // Only server 1 is known to the rule, which leaves id 9 without an address.
    manager->BlogInfo().SetRuleFactory([&] {
        return IPtr<IVeyBlogRule>(
            MakeInterfaced<TPingServerRule>(QHash<int32_t, int>{{1, peer.Port()}}));
    });
    TVeyPingServiceRec request;
    // As a publish step's ping, this request reports per server and then once through the weblog
    // callback, under the id given here.
    request.Header.TaskType = 2;
    request.Header.TaskID = 4713;
    request.BlogIDs = {1, 9};
    TVeyPingServiceItemRec post;
    post.Kind = 1;
    post.BlogURL = QStringLiteral("http://127.0.0.1/notes/");
    post.PostURL = QStringLiteral("http://127.0.0.1/notes/?p=1");
    request.Items = {post};
    (void)manager->PingService(request);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil([&] { return Count(weblogPings) == 1; }, std::chrono::minutes(1)));
    ExpectIdle();
    std::lock_guard guard(lock);
    EXPECT_EQ(weblogPings[0].Header.TaskID, 4713);
    ASSERT_EQ(serverPings.size(), 2);
    for (const TVeyIndividualWeblogPingCompleteRec& record : serverPings) {
        const TVeyExecutionStatusRec& status = record.Header.Status;
        // Report order is not fixed, so the server id decides which expectations apply. Whatever
        // is not server 1 has to be server 9.
        if (record.ServerID == 1) {
            EXPECT_TRUE(status.Success) << status.ErrorMessage.toStdString();
            continue;
        }
        EXPECT_EQ(record.ServerID, 9);
        EXPECT_FALSE(status.Success);
        EXPECT_TRUE(record.ServerURL.isEmpty());
        EXPECT_TRUE(status.ErrorMessage.contains(QStringLiteral("no address")))
            << status.ErrorMessage.toStdString();
        // The reason must not quote an address, as there was none to call.
        EXPECT_FALSE(status.ErrorMessage.contains(QStringLiteral("http://")));
    }
    // The single call is server 1's; the unknown server did not lead to a second request.
    EXPECT_EQ(peer.Calls().size(), 1);
}

// A page's ping addresses come back once; a page that cannot be read
// reports the failure; both give the slot back.
TEST_F(DispatcherPingTest, PingDiscoveryReportsThePageAddressesOnce) {
    TTestHttpServer pages;
    // The page carries both kinds of address: the pingback one in a link element and the trackback
    // one inside an HTML comment.
    pages.On("GET", "/post",
             TTestReply::Of(200,
                            "<html><head><link rel=\"pingback\" "
                            "href=\"http://127.0.0.1/XmlRpc.php\"></head><body><!-- "
                            "trackback:ping=\"http://127.0.0.1/TB/7\" --></body></html>",
                            "text/html"));
    // An address longer than 500 characters is not taken; the other stays.
    const std::string tooLong = "http://127.0.0.1/" + std::string(484, 'x');
    // The prefix has 17 characters, and 17 + 484 = 501, one more than the limit, so the case sits
    // right at the boundary.
    ASSERT_EQ(tooLong.size(), 501u);
    pages.On("GET", "/long",
             TTestReply::Of(200,
                            "<html><head><link rel=\"pingback\" href=\"" + tooLong +
                                "\"></head><body><!-- trackback:ping=\"http://127.0.0.1/TB/8\" "
                                "--></body></html>",
                            "text/html"));
    // One record is refilled for four calls. The id returned by each call is what later ties a
    // report to its page.
    TJebCWSGetPingAutoDiscoveryRec request;
    request.PageURL = QString::fromStdString(pages.Url("/post"));
    const int32_t found = manager->GetPingAutoDiscovery(request);
    // No reply is set up for this path, so the page cannot be read and the discovery has to fail.
    request.PageURL = QString::fromStdString(pages.Url("/missing"));
    const int32_t missing = manager->GetPingAutoDiscovery(request);
    request.PageURL = QString::fromStdString(pages.Url("/long"));
    const int32_t longer = manager->GetPingAutoDiscovery(request);
    // A service's rule gives the address without the page: too long, it is
    // dropped as well (nothing leaves for that host).
    request.PageURL = QStringLiteral("http://www.wretch.cc/blog/notes?x=") +
                      QString(480, QLatin1Char('y')) + QStringLiteral("&article_id=5");
    // The page address alone is 34 + 480 + 13 = 527 characters long, already past the limit of
    // 500.
    const int32_t ruled = manager->GetPingAutoDiscovery(request);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil([&] { return Count(discoveries) == 4; }, std::chrono::minutes(1)));
    ExpectIdle();
    std::lock_guard guard(lock);
    // The four reports can arrive in any order, so each is matched by its task id.
    for (const TJebCWSGetPingAutoDiscoveryCompleteRec& record : discoveries) {
        if (record.Header.TaskID == found) {
            EXPECT_TRUE(record.Header.Status.Success);
            // The comparison is exact and both paths contain capitals, so a scan that changed the
            // case of the page text would fail here.
            EXPECT_EQ(record.PingBackURL, QStringLiteral("http://127.0.0.1/XmlRpc.php"));
            EXPECT_EQ(record.TrackBackURL, QStringLiteral("http://127.0.0.1/TB/7"));
        } else if (record.Header.TaskID == ruled) {
            // Dropping an address that is too long does not fail the discovery: it succeeds with
            // an empty result.
            EXPECT_TRUE(record.Header.Status.Success);
            EXPECT_TRUE(record.TrackBackURL.isEmpty()) << record.TrackBackURL.size();
        } else if (record.Header.TaskID == longer) {
            // The limit applies to each address by itself: the pingback one of 501 characters is
            // dropped and the short trackback one on the same page is kept.
            EXPECT_TRUE(record.PingBackURL.isEmpty());
            EXPECT_EQ(record.TrackBackURL, QStringLiteral("http://127.0.0.1/TB/8"));
        } else {
            // The last branch also checks the id, so a report belonging to none of the four calls
            // would be caught.
            EXPECT_EQ(record.Header.TaskID, missing);
            EXPECT_FALSE(record.Header.Status.Success);
            EXPECT_TRUE(record.PingBackURL.isEmpty());
        }
    }
}

}  // namespace

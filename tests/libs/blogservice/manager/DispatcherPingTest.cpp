#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
// The fakes live beside the test data.
#define TARNWICK_FAKES_DIR TARNWICK_TEST_DATA_DIR "/../support/fakes"
#include "../../../support/fakes/FakeXmlRpcPeer.h"
#include "KibLibraryLoader.h"
#include "TestHttpServer.h"
#include "VeyBlogManager.h"
#include "VeyBlogManagerQueue.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

class DispatcherPingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Holvane.dll")), 0u);
        ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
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
    }
    void TearDown() override {
        manager = nullptr;
        FreeServiceLibraries();
    }
    void ExpectIdle() {
        EXPECT_TRUE(WaitUntil([&] { return manager->MainQueue().GetFreeSlots() == 5; }));
        EXPECT_TRUE(WaitUntil([&] { return manager->Dispatcher()->RunningTasks() == 0; }))
            << "the pools leave the reaper";
    }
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
};

TEST_F(DispatcherPingTest, AURLPingOfOneEntryPingsEveryAddressAndCompletesOnce) {
    using namespace FakeXmlRpc;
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
    item.URLs = {
        {QString::fromStdString(pages.Url("/tb")), QStringLiteral("http://127.0.0.1/a"), 1},
        {QStringLiteral("http://127.0.0.1:%1/RPC2").arg(pingbacks.Port()),
         QStringLiteral("http://127.0.0.1/b"), 0}};
    request.Items = {item};
    const int32_t id = manager->URLPing(request);
    QCoreApplication::processEvents();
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
    EXPECT_EQ(pingbacks.Calls().size(), 1);
}

TEST_F(DispatcherPingTest, RequestsWithNothingToPingCompleteAtOnce) {
    (void)manager->URLPing({});
    (void)manager->PingService({});
    TVeyPingServiceRec afterPublish;
    afterPublish.Header.TaskType = 2;
    afterPublish.Header.TaskID = 4712;
    (void)manager->PingService(afterPublish);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil(
        [&] { return Count(urlPings) == 1 && Count(services) == 1 && Count(weblogPings) == 1; }));
    ExpectIdle();
    std::lock_guard guard(lock);
    EXPECT_TRUE(urlPings[0].Results.isEmpty());
    EXPECT_TRUE(services[0].Results.isEmpty());
    EXPECT_EQ(weblogPings[0].Header.TaskID, 4712) << "a publish step's ping reports as one";
}

}  // namespace

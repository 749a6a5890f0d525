// The small synchronous client.

#include "JebWininet.h"
#include "Support.h"

#include <thread>

using namespace providers_test;

namespace {

TEST(SmallClient, AnHttpsAddressWithAPortGoesTo443) {
    const std::string secure = "https://secure.sites.test";
    TSiteReplay bench(*Settings(), {{"secure", secure}});
    TReplayExchange page = Get("secure", "/t?x=1", "template");
    page.Headers = {{"User-Agent", TJebWininet::Agent}, {"X-Token", "abc"}};
    TReplayExchange form;
    form.Role = "secure";
    form.Method = "POST";
    form.Target = "/save";
    form.CheckForm = true;
    form.Form = {{"a", "1"}};
    form.Status = 302;
    form.Location = secure + "/saved";
    form.Body = "moved";
    bench.Expect({page, form});
    TJebWininet client(0, &NewCaller);
    client.AddHeader(QStringLiteral("X-Token: abc"));
    QByteArray bytes;
    ASSERT_TRUE(client.Get(Q(secure + ":8443/t?x=1"), bytes));
    EXPECT_EQ(bytes, QByteArray("template"));
    EXPECT_FALSE(client.IsActive());
    // Not followed: the redirect's own answer is the reply.
    ASSERT_TRUE(client.Post(Q(secure + "/save"), QStringLiteral("a=1"), bytes));
    EXPECT_EQ(bytes, QByteArray("moved"));
    TVeyExecutionStatusRec status;
    client.GetStatus(status);
    EXPECT_TRUE(status.Success);
    EXPECT_EQ(bench.Verdict(), "");
}

TEST(SmallClient, ACutBodyFailsWith5AndTheFailureStays) {
    TTestRawServer server([](TTestRawServer::TConnection& c) {
        if (c.Request().find("/cut") != std::string::npos)
            c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part");
        else
            c.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nfine");
    });
    TJebWininet client(0, &NewCaller);
    QByteArray bytes;
    EXPECT_FALSE(client.Get(Q(server.Url("/cut")), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    TVeyExecutionStatusRec status;
    client.GetStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, TJebWininet::CodeFailed);
    EXPECT_FALSE(status.ErrorClass.isEmpty());
    ASSERT_TRUE(client.Get(Q(server.Url("/whole")), bytes));
    EXPECT_EQ(bytes, QByteArray("fine"));
    client.GetStatus(status);
    EXPECT_EQ(status.ErrorCode, TJebWininet::CodeFailed);
}

TEST(SmallClient, CancelEndsARunningRequest) {
    TSiteReplay bench(*Settings(), {{"site", kSite}});
    TReplayExchange slow = Get("site", "/slow", "late");
    slow.HoldMs = 30000;
    bench.Expect(slow);
    TJebWininet client(0, &NewCaller);
    std::thread canceller([&client, &bench] {
        while (bench.Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        client.Cancel();
    });
    QByteArray bytes;
    EXPECT_FALSE(client.Get(Q(kSite + "/slow"), bytes));
    canceller.join();
    TVeyExecutionStatusRec status;
    client.GetStatus(status);
    EXPECT_EQ(status.ErrorCode, 4);
    EXPECT_EQ(Std(status.ErrorClass), "EJebAbortException");
    EXPECT_FALSE(client.IsActive());
}

}  // namespace

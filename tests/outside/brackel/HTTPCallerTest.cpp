#include "Brackel.h"
#include "CallerResult.h"
#include "JebHTTPErrorCodes.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>
#include <QBuffer>

#include <chrono>
#include <thread>

namespace {

TTestReply Delayed(std::string body, int delayMs) {
    TTestReply reply = TTestReply::Of(200, std::move(body));
    reply.delayMs = delayMs;
    return reply;
}

TEST(HTTPCaller, EachVerbSendsItsHeadersAndBody) {
    TTestHttpServer server;
    for (const char* method : {"GET", "POST", "PUT", "DELETE"})
        server.On(method, "/item", TTestReply::Of(200, std::string("answer to ") + method));

    struct TCase {
        const char* method;
        bool hasBody;
    };
    for (const TCase& c :
         {TCase{"GET", false}, TCase{"POST", true}, TCase{"PUT", true}, TCase{"DELETE", false}}) {
        SCOPED_TRACE(c.method);
        auto caller = NewHTTPCaller();
        caller->ResetRequest();
        caller->SetAccept("application/atom+xml");
        caller->SetAcceptLanguage("en-us");
        caller->SetUserAgent("Tarnwick test\r\nX-Injected: 1");
        caller->SetContentType("text/xml");
        caller->SetReferer("http://127.0.0.1/from");
        caller->SetCustomHeaders({"X-One: 1", "X-Two: two"});
        caller->AddHeaderLine("X-Once", "yes");
        QByteArray bodyBytes("<body>ü</body>");
        QBuffer body(&bodyBytes);
        body.open(QIODevice::ReadOnly);
        QByteArray reply;
        QBuffer replyBuffer(&reply);
        replyBuffer.open(QIODevice::WriteOnly);
        const QString url = Q(server.Url("/item"));
        bool ok = false;
        const std::string m = c.method;
        if (m == "GET")
            ok = caller->Get(url, &replyBuffer);
        else if (m == "POST")
            ok = caller->Post(url, &body, &replyBuffer);
        else if (m == "PUT")
            ok = caller->Put(url, &body, &replyBuffer);
        else
            ok = caller->Delete(url);
        ASSERT_TRUE(ok);
        EXPECT_EQ(caller->GetResponseCode(), 200);
        if (m != "DELETE") {
            EXPECT_EQ(reply.toStdString(), "answer to " + m);
        }
        const TTestRequest seen = server.LastRequest();
        EXPECT_EQ(seen.method, m);
        EXPECT_EQ(seen.Header("Accept"), "application/atom+xml");
        EXPECT_EQ(seen.Header("Accept-Language"), "en-us");
        EXPECT_EQ(seen.Header("User-Agent"), "Tarnwick testX-Injected: 1");
        EXPECT_FALSE(seen.HasHeader("X-Injected"));
        EXPECT_EQ(seen.Header("Referer"), "http://127.0.0.1/from");
        EXPECT_EQ(seen.Header("X-One"), "1");
        EXPECT_EQ(seen.Header("X-Two"), "two");
        EXPECT_EQ(seen.Header("X-Once"), "yes");
        if (c.hasBody) {
            EXPECT_EQ(seen.body, bodyBytes.toStdString());
            EXPECT_EQ(seen.Header("Content-Type"), "text/xml");
            EXPECT_EQ(seen.Header("Content-Length"), std::to_string(bodyBytes.size()));
        }
        // One-shot lines go with one request only; set headers stay.
        ASSERT_TRUE(caller->Delete(url));
        EXPECT_FALSE(server.LastRequest().HasHeader("X-Once"));
        EXPECT_EQ(server.LastRequest().Header("X-One"), "1");
    }
}

TEST(HTTPCaller, ResetRequestLeavesNoEarlierSetting) {
    TTestHttpServer server;
    server.On("POST", "/p", TTestReply::Of(200, "ok"));
    auto caller = NewHTTPCaller();
    caller->SetAccept("x/y");
    caller->SetCustomHeaders({"X-Old: 1"});
    caller->SetContentType("text/xml");
    caller->ResetRequest();
    QByteArray reply;
    ASSERT_TRUE(caller->PostText(Q(server.Url("/p")), nullptr, reply));
    const TTestRequest seen = server.LastRequest();
    EXPECT_NE(seen.Header("Accept"), "x/y");
    EXPECT_FALSE(seen.HasHeader("X-Old"));
    // No content type set: none is sent, not the library's form default.
    EXPECT_FALSE(seen.HasHeader("Content-Type"));
}

TEST(HTTPCaller, RedirectIsReportedWithItsLocation) {
    TTestHttpServer server;
    server.On("GET", "/old", TTestReply::Redirect("/new"));
    server.On("GET", "/new", TTestReply::Of(200, "moved here"));
    auto caller = NewHTTPCaller();
    QString reported;
    caller->SetOnRedirect([&](const QString& url) { reported = url; });
    const TResult r = GetFrom(*caller, server.Url("/old"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(caller->GetResponseCode(), 302);
    EXPECT_EQ(caller->GetRedirectLocation(), Q(server.Url("/new")));
    EXPECT_EQ(reported, Q(server.Url("/new")));
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::RedirectNotFollowed);
    EXPECT_EQ(server.Requests().size(), 1u);

    caller->SetHandleRedirects(true);
    const TResult followed = GetFrom(*caller, server.Url("/old"));
    EXPECT_TRUE(followed.ok);
    EXPECT_EQ(followed.body, "moved here");
}

TEST(HTTPCaller, FollowedRedirectsAreCappedAndNeverLeaveHttps) {
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    TTestHttpServer secure(&tls);
    TTestHttpServer plain;
    plain.On("GET", "/target", TTestReply::Of(200, "plain"));
    secure.On("GET", "/down", TTestReply::Redirect(plain.Url("/target")));
    plain.On("GET", "/loop", TTestReply::Redirect("/loop"));

    auto caller = NewHTTPCaller();
    caller->SetCAFile(Q(certificates.CAFile()));
    caller->SetHandleRedirects(true);
    TResult r = GetFrom(*caller, secure.Url("/down"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::RedirectNotFollowed);
    EXPECT_TRUE(plain.Requests().empty());

    r = GetFrom(*caller, plain.Url("/loop"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::RedirectNotFollowed);
    EXPECT_EQ(plain.Requests().size(), 11u);  // the first request and ten redirects
}

TEST(HTTPCaller, FailuresMapToTheirCodes) {
    TTestHttpServer server;
    server.On("GET", "/slow", Delayed("late", 60000));
    TTestReply cut = TTestReply::Of(200, std::string(100000, 'x'));
    cut.cutAfterBytes = 1000;
    server.On("GET", "/cut", cut);
    server.On("GET", "/missing", TTestReply::Of(404, "no such page"));
    TTestSilentServer silent;

    struct TCase {
        const char* name;
        std::string url;
        uint8_t code;
    };
    const TCase cases[] = {
        {"read time-out", server.Url("/slow"), JebHTTPError::ReadTimeout},
        {"refused connection", "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/",
         JebHTTPError::ConnectRefused},
        {"cut connection", server.Url("/cut"), JebHTTPError::ConnectionCut},
        {"empty answer", "http://127.0.0.1:" + std::to_string(silent.Port()) + "/",
         JebHTTPError::EmptyResponse},
        {"server error status", server.Url("/missing"), JebHTTPError::HTTPStatus},
        {"unusable scheme", "ftp://127.0.0.1/file", JebHTTPError::BadRequest},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto caller = NewHTTPCaller();
        // Long enough for a slow machine to connect; the slow reply takes a minute.
        caller->SetReadTimeout(2000);
        const TResult r = GetFrom(*caller, c.url);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.status.Success);
        EXPECT_EQ(r.status.ErrorCode, c.code) << r.status.ErrorMessage.toStdString();
        EXPECT_FALSE(r.status.ErrorClass.isEmpty());
        EXPECT_FALSE(r.status.ErrorMessage.isEmpty());
    }
}

TEST(HTTPCaller, ReadTimeoutAppliesToEveryCall) {
    TTestHttpServer server;
    // The answer would come after a minute, so a result means the time-out.
    server.On("GET", "/slow", Delayed("late", 60000));
    auto caller = NewHTTPCaller();
    caller->SetReadTimeout(150);
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        const TResult r = GetFrom(*caller, server.Url("/slow"));
        EXPECT_EQ(r.status.ErrorCode, JebHTTPError::ReadTimeout);
        EXPECT_TRUE(r.status.ErrorMessage.contains("read time out", Qt::CaseInsensitive));
    }
}

TTestReply SlowDownload() {
    TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 'd'), "application/octet-stream");
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 20;
    return slow;
}

TEST(HTTPCaller, DisconnectFromAnotherThreadEndsTheRequestAtOnce) {
    TTestHttpServer server;
    server.On("GET", "/slow", SlowDownload());
    auto caller = NewHTTPCaller();
    std::atomic<bool> started{false};
    caller->SetOnProgress([&](int32_t& percent) {
        if (percent > 0)
            started = true;
    });
    std::thread canceller([&] {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(caller->IsConnected());
        caller->Disconnect();
    });
    const TResult r = GetFrom(*caller, server.Url("/slow"));
    canceller.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::Cancelled);
    EXPECT_EQ(r.status.ErrorClass, "EJebAbortException");
    // The whole body takes 20 s to come.
    EXPECT_LT(r.body.size(), 1 << 20);
}

TEST(HTTPCaller, CancelTokenStopsRunningAndLaterRequests) {
    TTestHttpServer server;
    server.On("GET", "/slow", SlowDownload());
    auto caller = NewHTTPCaller();
    auto token = std::make_shared<std::atomic<bool>>(false);
    caller->SetCancelToken(token);
    std::atomic<bool> started{false};
    caller->SetOnProgress([&](int32_t& percent) {
        if (percent > 0)
            started = true;
    });
    std::thread canceller([&] {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        token->store(true);
    });
    TResult r = GetFrom(*caller, server.Url("/slow"));
    canceller.join();
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::Cancelled);
    EXPECT_LT(r.body.size(), 1 << 20);
    server.ClearRequests();
    r = GetFrom(*caller, server.Url("/slow"));
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::Cancelled);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HTTPCaller, ProgressRunsFromZeroToHundredAndNeverPast) {
    TTestHttpServer server;
    TTestReply download = TTestReply::Of(200, std::string(300000, 'p'));
    download.chunkSize = 16384;
    download.chunkDelayMs = 2;
    server.On("GET", "/file", download);
    server.On("POST", "/upload", TTestReply::Of(200, "stored"));

    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        auto caller = NewHTTPCaller();
        std::vector<int32_t> seen;
        caller->SetOnProgress([&](int32_t& percent) { seen.push_back(percent); });
        QByteArray bodyBytes(2000000, 'u');
        QBuffer body(&bodyBytes);
        body.open(QIODevice::ReadOnly);
        QByteArray reply;
        const bool ok = upload ? caller->PostText(Q(server.Url("/upload")), &body, reply)
                               : caller->GetText(Q(server.Url("/file")), reply);
        ASSERT_TRUE(ok);
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen.front(), 0);
        EXPECT_EQ(seen.back(), 100);
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_GT(seen[i], seen[i - 1]);
    }
}

TEST(HTTPCaller, KeepsTheConnectionUntilDisconnect) {
    TTestHttpServer server;
    server.On("GET", "/a", TTestReply::Of(200, "a"));
    auto caller = NewHTTPCaller();
    ASSERT_TRUE(GetFrom(*caller, server.Url("/a")).ok);
    ASSERT_TRUE(GetFrom(*caller, server.Url("/a")).ok);
    EXPECT_TRUE(caller->IsConnected());
    caller->Disconnect();
    EXPECT_FALSE(caller->IsConnected());
    ASSERT_TRUE(GetFrom(*caller, server.Url("/a")).ok);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
    EXPECT_NE(requests[1].remotePort, requests[2].remotePort);
}

TEST(HTTPCaller, ReportsContentTypeDateAndHeaders) {
    TTestHttpServer server;
    TTestReply reply = TTestReply::Of(200, "{}", "application/json");
    reply.headers = {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"},
                     {"X-Pingback", "http://127.0.0.1/xmlrpc.php"}};
    server.On("GET", "/h", reply);
    auto caller = NewHTTPCaller();
    ASSERT_TRUE(GetFrom(*caller, server.Url("/h")).ok);
    EXPECT_EQ(caller->GetResponseContentType(), "application/json");
    EXPECT_EQ(caller->GetContentType(), "application/json");
    EXPECT_EQ(caller->GetResponseHeader("x-pingback"), "http://127.0.0.1/xmlrpc.php");
    const QDateTime date = QDateTimeFromDateTime(caller->GetResponseDate()).toUTC();
    EXPECT_EQ(date, QDateTime(QDate(1994, 11, 15), QTime(8, 12, 31), Qt::UTC));
}

TEST(HTTPCaller, CookiesAreKeptPerCallerAndLoginsPerAccount) {
    TTestHttpServer server;
    TTestReply login = TTestReply::Of(200, "in");
    login.headers = {{"Set-Cookie", "SID=abc; Path=/"}};
    server.On("GET", "/login", login);
    server.On("GET", "/page", TTestReply::Of(200, "page"));
    auto caller = NewHTTPCaller();
    ASSERT_TRUE(GetFrom(*caller, server.Url("/login")).ok);
    EXPECT_EQ(caller->GetCookieString(), "SID=abc;");
    ASSERT_TRUE(GetFrom(*caller, server.Url("/page")).ok);
    EXPECT_EQ(server.LastRequest().Header("Cookie"), "SID=abc");

    EXPECT_FALSE(caller->RestoreLogin(6, "", "writer", "secret", Q(server.Url("/login"))));
    caller->SetLoginState(true, "TOKEN=t1");
    auto other = NewHTTPCaller();
    EXPECT_FALSE(other->RestoreLogin(6, "", "writer", "wrong", Q(server.Url("/login"))));
    EXPECT_TRUE(other->RestoreLogin(6, "", "writer", "secret", Q(server.Url("/login"))));
    ASSERT_TRUE(GetFrom(*other, server.Url("/page")).ok);
    const std::string cookies = server.LastRequest().Header("Cookie");
    EXPECT_NE(cookies.find("SID=abc"), std::string::npos);
    EXPECT_NE(cookies.find("TOKEN=t1"), std::string::npos);
    other->SetLoginState(false, "");
    EXPECT_FALSE(NewHTTPCaller()->RestoreLogin(6, "", "writer", "secret", ""));

    // A reset drops cookies unless the state is retained.
    caller->ResetRequest();
    EXPECT_TRUE(caller->GetCookieString().isEmpty());
    ASSERT_TRUE(GetFrom(*caller, server.Url("/login")).ok);
    caller->RetainState();
    caller->ResetRequest();
    EXPECT_EQ(caller->GetCookieString(), "SID=abc;");
}

TEST(HTTPCaller, HttpsTrustsOnlyTheGivenAuthority) {
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    TTestHttpServer server(&tls);
    server.On("GET", "/s", TTestReply::Of(200, "secret page"));

    auto trusted = NewHTTPCaller();
    trusted->SetCAFile(Q(certificates.CAFile()));
    const TResult ok = GetFrom(*trusted, server.Url("/s"));
    EXPECT_TRUE(ok.ok) << ok.status.ErrorMessage.toStdString();
    EXPECT_EQ(ok.body, "secret page");

    for (const std::string& caFile : {certificates.OtherCAFile(), std::string()}) {
        SCOPED_TRACE(caFile.empty() ? "system authorities" : "unrelated authority");
        auto untrusted = NewHTTPCaller();
        untrusted->SetCAFile(Q(caFile));
        const TResult r = GetFrom(*untrusted, server.Url("/s"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status.ErrorCode, JebHTTPError::TLSFailure);
        EXPECT_TRUE(r.status.ErrorMessage.contains("not trusted"))
            << r.status.ErrorMessage.toStdString();
    }
    // The process-wide setting serves callers that were given none.
    auto settings = NewHTTPSettings();
    settings->SetCAFile(Q(certificates.CAFile()));
    EXPECT_TRUE(GetFrom(*NewHTTPCaller(), server.Url("/s")).ok);
    settings->SetCAFile("");
    EXPECT_FALSE(GetFrom(*NewHTTPCaller(), server.Url("/s")).ok);

    // The host name is checked too.
    const TTestTls wrong = certificates.WrongNameTls();
    TTestHttpServer wrongServer(&wrong);
    wrongServer.On("GET", "/s", TTestReply::Of(200, "secret page"));
    const TResult r = GetFrom(*trusted, wrongServer.Url("/s"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::TLSFailure);
    EXPECT_TRUE(wrongServer.Requests().empty());
}

TEST(HTTPCaller, SecretsNeverAppearInErrorTexts) {
    auto caller = NewHTTPCaller();
    TJebProxyRec proxy;
    proxy.Host = "127.0.0.1";
    proxy.Port = UnusedLoopbackPort();
    proxy.NeedAuthentication = true;
    proxy.UserName = "proxyuser";
    proxy.Password = "pr0xy-pass";
    caller->SetProxy(proxy);
    caller->SetSiteAccount(0, 0, "writer", "s1te-pass", 0);
    const TResult r = GetFrom(
        *caller, "http://writer:url-pass@127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status.ErrorCode, JebHTTPError::ProxyFailure);
    for (const char* secret : {"pr0xy-pass", "s1te-pass", "url-pass"})
        EXPECT_FALSE(r.status.ErrorMessage.contains(secret)) << r.status.ErrorMessage.toStdString();
}

}  // namespace

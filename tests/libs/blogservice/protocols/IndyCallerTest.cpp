/*
 * Drives TKibIndyCaller against local test servers and checks both what reached the server and
 * what the caller got back. A test first scripts the replies for a method and path, then sets
 * mode, custom header and URL on a wrapper, sends, and compares the recorded requests with the
 * reply and the execution status. The library is loaded once, before the first test, because the
 * wrapper needs it for its requests. The lines of a custom header are lent by pointer, so the list
 * has to live as long as the requests that use it.
 */
#include "Exception.h"
#include "KibIndyCaller.h"
#include "Library.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The wrapper reaches the HTTP caller through the loaded library.
class IndyCaller : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        brackel = LoadLibraryW(QStringLiteral("Brackel.so"));
        ASSERT_NE(brackel, 0u) << LastLibraryError().toStdString();
    }
    // One handle for the whole suite, filled before the first test and not released here.
    static HMODULE brackel;
    // Googletest builds a new fixture for each test, so scripted replies and recorded requests do
    // not leak from one test into the next.
    TTestHttpServer server;
};
HMODULE IndyCaller::brackel = 0;

// Through the loaded library, whose callers the wrapper uses.
void TrustTestAuthority(const std::string& caFile) {
    // GetProcAddress knows nothing of the signature, so this cast has to match the exported
    // function exactly.
    auto getter = reinterpret_cast<void (*)(IInterface**)>(
        GetProcAddress(GetModuleHandleW(QStringLiteral("Brackel.so")), "GetHTTPSettings"));
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_NE(getter, nullptr);
    IInterface* raw = nullptr;
    getter(&raw);
    // The setting belongs to the library and not to one wrapper, so it outlasts the test that
    // makes it. Passing an empty path at the end of a test undoes it.
    IntfCast<IJebHTTPSettings>(IPtr<IInterface>::Attach(raw))->SetCAFile(Q(caFile));
}

TVeyExecutionStatusRec StatusOf(TKibIndyCaller& wrapper) {
    TVeyExecutionStatusRec status;
    wrapper.GetExecutionStatus(status);
    return status;
}

TEST_F(IndyCaller, ModesSetTheirHeadersAndContentTypes) {
    server.On("POST", "/p", TTestReply::Of(200, "ok"));
    struct TCase {
        uint8_t mode;
        const char* contentType;
        const char* userAgent;
    };
    // Each mode gets the same record below, yet only mode 2 sends the record's content type and
    // agent. The others put their own in place of it, while the extra X-Client line goes out in
    // all of them.
    const TCase cases[] = {
        {1, "application/x-www-form-urlencoded; charset=UTF-8",
         "Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)"},
        {5, "application/x-www-form-urlencoded",
         "Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)"},
        {7, "application/atom+xml", "Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)"},
        {6, "application/atom+xml; charset=utf-8",
         "Tesmar Lumivo(compatible; MSIE 6.0; Windows NT 5.1)"},
        {2, "text/special", "record agent"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TKibIndyCaller wrapper;
        wrapper.SetMode(c.mode);
        wrapper.SetURL(Q(server.Url("/p")));
        QStringList lines{"X-Client: 1"};
        TKibCustomHeaderRec header;
        header.ContentType = "text/special";
        header.UserAgent = "record agent";
        // The record holds the address of the list, so `lines` must still exist when PostText
        // runs.
        header.HeaderLines = &lines;
        wrapper.SetCustomHeader(header);
        QByteArray reply;
        wrapper.PostText("a=1", reply);
        EXPECT_EQ(reply, "ok");
        const TTestRequest seen = server.LastRequest();
        EXPECT_EQ(seen.Header("Content-Type"), c.contentType);
        EXPECT_EQ(seen.Header("User-Agent"), c.userAgent);
        EXPECT_EQ(seen.Header("X-Client"), "1");
        EXPECT_EQ(seen.body, "a=1");
    }
}

TEST_F(IndyCaller, Follows302WithTheSameBodyAndHeaders) {
    // The first target is a bare path and the second a full address, so both forms of Location are
    // followed.
    server.On("POST", "/one", TTestReply::Redirect("/two"));
    server.On("POST", "/two", TTestReply::Redirect(server.Url("/three")));
    server.On("POST", "/three", TTestReply::Of(200, "arrived"));
    TKibIndyCaller wrapper;
    wrapper.SetMode(2);
    QStringList lines{"X-Keep: yes"};
    TKibCustomHeaderRec header;
    header.HeaderLines = &lines;
    wrapper.SetCustomHeader(header);
    wrapper.SetURL(Q(server.Url("/one")));
    QByteArray reply;
    wrapper.PostText("body", reply);
    EXPECT_EQ(reply, "arrived");
    // After the redirects the wrapper's URL is the address that answered, not the one that was
    // set.
    EXPECT_EQ(wrapper.URL(), Q(server.Url("/three")));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Routes exist for POST only, so a hop that turned into a GET would not arrive at the last
    // reply. Body and custom line must be repeated on all three requests.
    for (const TTestRequest& r : requests) {
        EXPECT_EQ(r.body, "body");
        EXPECT_EQ(r.Header("X-Keep"), "yes");
    }
    EXPECT_TRUE(StatusOf(wrapper).Success);
}

TEST_F(IndyCaller, A302WithoutLocationEndsQuietly) {
    TTestReply bare = TTestReply::Of(302, "");
    server.On("GET", "/bare", bare);
    TKibIndyCaller wrapper;
    wrapper.SetURL(Q(server.Url("/bare")));
    // The old content shows that the reply is emptied, not merely left alone, when a 302 names no
    // target.
    QByteArray reply = "old";
    wrapper.GetText(reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(StatusOf(wrapper).Success);
}

TEST_F(IndyCaller, RedirectsAreCappedAndNeverDowngraded) {
    server.On("GET", "/loop", TTestReply::Redirect("/loop"));
    TKibIndyCaller wrapper;
    wrapper.SetURL(Q(server.Url("/loop")));
    QByteArray reply;
    EXPECT_THROW(wrapper.GetText(reply), Exception);
    // The first request is not a redirect, hence one more than the cap.
    EXPECT_EQ(server.Requests().size(), size_t(TKibIndyCaller::MaxRedirects + 1));
    EXPECT_EQ(StatusOf(wrapper).ErrorCode, 9);

    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    // A second server speaks TLS, while the fixture's server stays plain and serves as the
    // forbidden target.
    TTestHttpServer secure(&tls);
    secure.On("GET", "/down", TTestReply::Redirect(server.Url("/plain")));
    secure.On("GET", "/up", TTestReply::Redirect(secure.Url("/there")));
    secure.On("GET", "/there", TTestReply::Of(200, "still secure"));
    // The loop above filled the record of the plain server. It has to be empty here, or the check
    // that nothing arrived after the downgrade would fail.
    server.ClearRequests();
    // The test servers' certificate has to be accepted first, so that the refusal below comes from
    // the redirect and not from the handshake.
    TrustTestAuthority(certificates.CAFile());
    TKibIndyCaller downgrade;
    downgrade.SetURL(Q(secure.Url("/down")));
    EXPECT_THROW(downgrade.GetText(reply), Exception);
    EXPECT_EQ(StatusOf(downgrade).ErrorCode, 9);
    // The step from https to http is refused before anything is sent, not after the plain server
    // has seen the request.
    EXPECT_TRUE(server.Requests().empty());
    TKibIndyCaller secureOnly;
    secureOnly.SetURL(Q(secure.Url("/up")));
    secureOnly.GetText(reply);
    EXPECT_EQ(reply, "still secure");
    // Later tests must not inherit this authority.
    TrustTestAuthority("");
}

TEST_F(IndyCaller, CredentialsStayWithTheFirstHost) {
    TTestHttpServer other;
    other.On("GET", "/there", TTestReply::Of(200, "elsewhere"));
    server.On("GET", "/here", TTestReply::Redirect(other.Url("/there")));
    TKibIndyCaller wrapper;
    // The first two lines carry credentials and may reach only the first server; the third is
    // ordinary and follows the redirect.
    QStringList lines{"Authorization: OAuth oauth_token=\"t\"", "X-OAuth-Scope: all",
                      "X-Plain: kept"};
    TKibCustomHeaderRec header;
    header.HeaderLines = &lines;
    wrapper.SetCustomHeader(header);
    wrapper.SetURL(Q(server.Url("/here")));
    QByteArray reply;
    wrapper.GetText(reply);
    EXPECT_EQ(reply, "elsewhere");
    // Shows that the line was really sent at first, so its absence on the other server means it
    // was removed on the way.
    EXPECT_TRUE(server.LastRequest().HasHeader("Authorization"));
    const TTestRequest seen = other.LastRequest();
    EXPECT_FALSE(seen.HasHeader("Authorization"));
    EXPECT_FALSE(seen.HasHeader("X-OAuth-Scope"));
    EXPECT_EQ(seen.Header("X-Plain"), "kept");
}

TEST_F(IndyCaller, DeleteOverridesByMode) {
    // The same path answers POST with a redirect and DELETE with success, so the number of
    // requests tells the modes apart: two for mode 3, one for mode 4.
    server.On("POST", "/entry", TTestReply::Redirect("/entry2"));
    server.On("POST", "/entry2", TTestReply::Of(200, ""));
    server.On("DELETE", "/entry", TTestReply::Of(200, ""));
    for (const uint8_t mode : {uint8_t(3), uint8_t(4)}) {
        SCOPED_TRACE(int(mode));
        server.ClearRequests();
        TKibIndyCaller wrapper;
        wrapper.SetMode(mode);
        QStringList lines;
        TKibCustomHeaderRec header;
        // The wrapper adds its override line to the caller's own list, which is why an empty list
        // is passed and looked at afterwards.
        header.HeaderLines = &lines;
        wrapper.SetCustomHeader(header);
        wrapper.SetURL(Q(server.Url("/entry")));
        EXPECT_TRUE(wrapper.Delete());
        const auto requests = server.Requests();
        if (mode == 4) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].method, "DELETE");
            EXPECT_FALSE(requests[0].HasHeader("X-HTTP-Method-Override"));
            continue;
        }
        ASSERT_EQ(requests.size(), 2u);
        for (const TTestRequest& r : requests) {
            EXPECT_EQ(r.method, "POST");
            EXPECT_TRUE(r.body.empty());
            EXPECT_EQ(r.Header("X-HTTP-Method-Override"), "DELETE");
        }
        EXPECT_EQ(lines,
                  QStringList{"X-HTTP-Method-Override: DELETE"});  // once, despite the redirect
    }
}

TEST_F(IndyCaller, FailuresKeepTheCallersStatusAndRaise) {
    server.On("GET", "/missing", TTestReply::Of(404, "nope"));
    TKibIndyCaller wrapper;
    wrapper.SetURL(Q(server.Url("/missing")));
    QByteArray reply;
    try {
        wrapper.GetText(reply);
        // Not FAIL, so that the status below is still checked when nothing was thrown.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.ClassName(), "EJebHTTPError");
    }
    const TVeyExecutionStatusRec status = StatusOf(wrapper);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 12);
}

TEST_F(IndyCaller, UrlSetsTheProxySslMark) {
    // No request is sent: the mark follows the scheme as soon as the URL is set, and a later http
    // address clears it again.
    TKibIndyCaller wrapper;
    wrapper.SetURL("https://127.0.0.1/feed");
    EXPECT_TRUE(wrapper.Proxy().SSL);
    wrapper.SetURL("http://127.0.0.1/feed");
    EXPECT_FALSE(wrapper.Proxy().SSL);
}

TEST_F(IndyCaller, CancelStopsTheRunningRequestAndEveryLaterOne) {
    // 1 MB in chunks of 1024 bytes, 20 ms apart, takes about 20 seconds, so an end within two
    // seconds can only come from the cancel.
    TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'));
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 20;
    server.On("GET", "/slow", slow);
    server.On("POST", "/p", TTestReply::Of(200, "ok"));
    TKibIndyCaller wrapper;
    wrapper.SetURL(Q(server.Url("/slow")));
    std::thread canceller([&] {
        // Time enough for the request to be under way, about five chunks in.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wrapper.Cancel();
    });
    QByteArray reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(wrapper.GetText(reply), Exception);
    // The thread uses the wrapper, so it must have ended before the wrapper is used again. A
    // std::thread destroyed unjoined would also terminate the program.
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(StatusOf(wrapper).ErrorCode, 4);

    server.ClearRequests();
    wrapper.SetURL(Q(server.Url("/p")));
    // Cancel stays in force for this wrapper: the later call raises nothing, but it sends nothing
    // and leaves the reply empty.
    wrapper.PostText("x", reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace

/*
 * Drives TVeyBlogApi over real HTTP, through the caller exported by Brackel.so, against a server
 * on the loopback address. A test registers a reply for a path, often built with Answer() or
 * Fault(), lets a client make a call, and then looks at the filled result, the client's status and
 * the request the server received. Calls report failure through that status, so StatusOf() has to
 * be read after a call and before the next one on the same client. Besides plain calls the tests
 * cover bad replies, cancelling, threads, code pages and dates. Two tests change the code page or
 * the time zone for their own duration and put it back.
 */
#include "CodePage.h"
#include "Exception.h"
#include "JebXmlRpcCaller.h"
#include "Library.h"
#include "ScopedTimeZone.h"
#include "TestHttpServer.h"
#include "TestPaths.h"
#include "VeyBlogApi.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryFile>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>

namespace {

// The library is loaded once, on the first call, and its handle is kept for the rest of the run.
// The static's initialisation is thread-safe in C++, which matters because clients on several
// threads ask for callers at the same time. Each call still makes a new caller.
IPtr<IJebHTTPCaller> BrackelCaller(const std::string& caFile = {}) {
    // The tests do not run from the program's folder: bind the export directly.
    static const HMODULE brackel = LoadLibraryW(TestOutputDir() + QStringLiteral("/Brackel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(brackel, "GetHTTPCaller"));
    if (!getter)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    IInterface* raw = nullptr;
    getter(&raw);
    auto caller = IntfCast<IJebHTTPCaller>(IPtr<IInterface>::Attach(raw));
    // Without a file the caller keeps its own setting. Only the HTTPS test passes one.
    if (!caFile.empty())
        caller->SetCAFile(QString::fromStdString(caFile));
    return caller;
}

// The value goes in unescaped and needs its own type element, as in Answer("<int>42</int>"). Text
// with markup characters must be escaped by whoever calls this.
std::string Answer(const std::string& value) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
}

// Builds a complete fault reply. The text is inserted as it is, so it must not contain bare markup
// characters.
std::string Fault(int code, const std::string& text) {
    return "<?xml version=\"1.0\"?><methodResponse><fault><value><struct>"
           "<member><name>faultCode</name><value><int>" +
           std::to_string(code) +
           "</int></value></member><member><name>faultString</name><value><string>" + text +
           "</string></value></member></struct></value></fault></methodResponse>";
}

// Gives a copy of the status, which later calls on the client no longer change. Take a new one
// after each call.
TVeyExecutionStatusRec StatusOf(const TVeyGeneral& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}

// The server is a member and lives as long as the test. Tests that run a table of different
// replies create a server for each case instead.
class XmlRpcClient : public ::testing::Test {
protected:
    // A fresh client for every call, as the converter makes them.
    std::unique_ptr<TVeyBlogApi> Client(TTestHttpServer& server, bool ssl = false,
                                        const std::string& caFile = {}) {
        auto client = std::make_unique<TVeyBlogApi>();
        // The file name is captured by value because the factory is kept by the client and used
        // after this function has returned, when a temporary behind the reference would be gone.
        client->Caller().SetHTTPCallerFactory([caFile] { return BrackelCaller(caFile); });
        client->SetProxy(ssl, TKibProxyRec{});
        client->SetBlog(
            {0, 0, QStringLiteral("127.0.0.1"), server.Port(), QStringLiteral("/xmlrpc.php"), ssl});
        return client;
    }

    TTestHttpServer server_;
};

// The port is left out only when it is the standard one of the scheme in use: 80 for plain HTTP,
// 443 for HTTPS. Port 80 under HTTPS therefore has to stay in the address.
TEST(JebRpcCaller, BuildsTheEndpointAddress) {
    struct TCase {
        const char* name;
        int port;
        bool ssl;
        const char* url;
    };
    const TCase cases[] = {
        {"plain, standard port", 80, false, "http://blog.test/xmlrpc.php"},
        {"plain, own port", 8080, false, "http://blog.test:8080/xmlrpc.php"},
        {"https, standard port", 443, true, "https://blog.test/xmlrpc.php"},
        {"https keeps its own port", 8443, true, "https://blog.test:8443/xmlrpc.php"},
        {"https on port 80 keeps it", 80, true, "https://blog.test:80/xmlrpc.php"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TJebRpcCaller::BuildURL(QStringLiteral("blog.test"), c.port,
                                          QStringLiteral("/xmlrpc.php"), c.ssl),
                  QString::fromLatin1(c.url));
    }
}

TEST_F(XmlRpcClient, OneClientServesSeveralCalls) {
    server_.On("POST", "/xmlrpc.php", TTestReply::Of(200, Answer("<int>42</int>"), "text/xml"));
    auto client = Client(server_);
    // Replaces the blog set by Client() with one whose host already has a scheme in front. The
    // address checked below must contain that scheme once.
    client->SetBlog({0, 0, QStringLiteral("http://127.0.0.1"), server_.Port(),
                     QStringLiteral("/xmlrpc.php"), false});
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        TVeyBloggerNewPostResultRec result;
        client->BloggerNewPost({QStringLiteral("key"), QStringLiteral("1"), QStringLiteral("u"),
                                QStringLiteral("p&<q>"), QStringLiteral("body"), true},
                               result);
        EXPECT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
        // The server answers with an int, and the client gives the id as text.
        EXPECT_EQ(result.PostId, QStringLiteral("42"));
        EXPECT_EQ(client->Caller().LastURL(),
                  QStringLiteral("http://127.0.0.1:%1/xmlrpc.php").arg(server_.Port()));
    }
    // Three calls made exactly three requests, so nothing was sent twice or answered without
    // asking.
    ASSERT_EQ(server_.Requests().size(), 3u);
    const TTestRequest request = server_.LastRequest();
    EXPECT_EQ(request.Header("content-type"), "text/xml");
    EXPECT_NE(request.body.find("<methodName>blogger.newPost</methodName>"), std::string::npos);
    // The password "p&<q>" must be escaped once, and no more than once, on its way into the XML.
    EXPECT_NE(request.body.find("<string>p&amp;&lt;q&gt;</string>"), std::string::npos);
}

// The test server's certificate comes from an authority made for the test, so the caller is given
// that authority's file to be able to verify it.
TEST_F(XmlRpcClient, ReachesAnHttpsEndpointOnItsOwnPort) {
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    // The server gets a pointer to the settings. They are declared before it and so are destroyed
    // after it.
    TTestHttpServer secure(&tls);
    secure.On("POST", "/xmlrpc.php",
              TTestReply::Of(200, Answer("<boolean>1</boolean>"), "text/xml"));
    auto client = Client(secure, true, certificates.CAFile());
    // Starts as false, so a true below must come from the answer.
    bool published = false;
    client->MTPublishPost({QStringLiteral("3"), QStringLiteral("u"), QStringLiteral("p")},
                          published);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_TRUE(published);
    EXPECT_EQ(client->Caller().LastURL(),
              QStringLiteral("https://127.0.0.1:%1/xmlrpc.php").arg(secure.Port()));
}

// Each row sends one bad reply and names the code and class it must turn into. A fault gives 97,
// or 109 when it is about the login. Replies that are not XML-RPC give 94, HTTP 401 and 403 give
// 109, and HTTP 404 gives 12. Several web pages contain words such as "Password" on purpose: those
// words must not turn a page into a login failure.
TEST_F(XmlRpcClient, FailedRepliesBecomeTheStatus) {
    struct TCase {
        const char* name;
        TTestReply reply;
        uint8_t code;
        const char* errorClass;
        const char* message;  // part of the message
    };
    // The expected texts of the web page rows show where the message comes from: the page's title
    // when there is one, otherwise the text of its body. Entities are decoded on the way, so
    // &#8249; in the page is a real quotation mark in the message.
    const TCase cases[] = {
        {"fault", TTestReply::Of(200, Fault(4, "Too many parameters."), "text/xml"), 97,
         "EJebServerError", "Too many parameters."},
        {"fault about the login",
         TTestReply::Of(200, Fault(403, "Incorrect username or password."), "text/xml"), 109,
         "EJebServerError", "Incorrect username or password."},
        {"HTML page instead of XML",
         TTestReply::Of(200, "<html><body>Site under maintenance</body></html>", "text/html"), 94,
         "EJebXmlRpcError", "a web page instead of XML-RPC: \"Site under maintenance\""},
        {"small login page with the words of a wrong login",
         TTestReply::Of(200,
                        "<html><head><title>Log In &#8249; Peer</title></head><body>"
                        "<form>Username or Email Address<input name=log>Password"
                        "<input name=pwd type=password></form></body></html>",
                        "text/html"),
         94, "EJebXmlRpcError", "a web page instead of XML-RPC: \"Log In \u2039 Peer\""},
        {"XHTML error page",
         TTestReply::Of(200,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>"
                        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>404 Not "
                        "Found</title></head><body><p>The password page is gone</p></body></html>",
                        "application/xhtml+xml"),
         94, "EJebXmlRpcError", "a web page instead of XML-RPC: \"404 Not Found\""},
        {"the blog's whole home page",
         TTestReply::Of(200,
                        "<!DOCTYPE html><html><head><title>Tarnwick Peer &#8211; Just another "
                        "blog</title></head><body>" +
                            std::string(53000, 'w') + "</body></html>",
                        "text/html"),
         94, "EJebXmlRpcError",
         "a web page instead of XML-RPC: \"Tarnwick Peer \u2013 Just another blog\""},
        {"plain text", TTestReply::Of(200, "Service unavailable, username lookup failed"), 94,
         "EJebXmlRpcError",
         "text instead of XML-RPC: \"Service unavailable, username lookup failed\""},
        {"HTTP 401",
         TTestReply::Of(401, "<html><title>Password needed</title></html>", "text/html"), 109,
         "EJebHTTPError", ""},
        {"HTTP 403", TTestReply::Of(403, "Forbidden", "text/plain"), 109, "EJebHTTPError", ""},
        {"HTTP 404 page", TTestReply::Of(404, "<html><title>Password</title></html>", "text/html"),
         12, "EJebHTTPError", ""},
        {"reply cut short",
         TTestReply::Of(200,
                        "<?xml version=\"1.0\"?><methodResponse><params><param><value>"
                        "<array><data><value><struct><member><name>blogid</name>",
                        "text/xml"),
         7, "EJebServerError", "read time out"},
        {"empty answer", TTestReply::Of(200, "", "text/xml"), 106, "EJebServerError",
         "empty response"},
        {"30,000 nested arrays",
         TTestReply::Of(
             200,
             [] {
                 // The arrays are opened and never closed. A reply that merely ends too early
                 // gives code 7, as in the row "reply cut short"; the 94 expected here shows that
                 // the depth limit stops the reader before it gets to the end. Without a limit, a
                 // reader that calls itself for each level could run out of stack.
                 std::string xml =
                     "<?xml version=\"1.0\"?><methodResponse><params>"
                     "<param>";
                 for (int i = 0; i < 30000; ++i)
                     xml += "<value><array><data>";
                 return xml + "</methodResponse>";
             }(),
             "text/xml"),
         94, "EJebXmlRpcError", "nests its values deeper than"},
        {"broken document",
         TTestReply::Of(200, "<?xml version=\"1.0\"?><methodResponse><<</methodResponse>",
                        "text/xml"),
         94, "EJebXmlRpcError", "Invalid xml-rpc document"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A server for each case, so no reply registered for an earlier row can answer this one.
        TTestHttpServer server;
        server.On("POST", "/xmlrpc.php", c.reply);
        auto client = Client(server);
        TVeyBloggerGetUsersBlogsResultRec result;
        client->BloggerGetUsersBlogs(
            {QStringLiteral("k"), QStringLiteral("u"), QStringLiteral("p")}, result);
        const TVeyExecutionStatusRec status = StatusOf(*client);
        EXPECT_FALSE(status.Success);
        EXPECT_EQ(status.ErrorCode, c.code);
        EXPECT_EQ(status.ErrorClass, QString::fromLatin1(c.errorClass));
        EXPECT_TRUE(status.ErrorMessage.contains(QString::fromUtf8(c.message)))
            << status.ErrorMessage.toStdString();
        // Pages are quoted in the message, and one of them is over 53,000 characters long. The
        // quote must be kept short enough to show to a user.
        EXPECT_LT(status.ErrorMessage.size(), 400);
        // A failed call must not leave half-read blogs in the result.
        EXPECT_TRUE(result.Blogs.isEmpty());
    }
}

TEST_F(XmlRpcClient, NetworkFailuresKeepTheHttpCallersReport) {
    struct TCase {
        const char* name;
        TTestReply reply;
    };
    TTestReply cut =
        TTestReply::Of(200, Answer("<string>" + std::string(4000, 'x') + "</string>"), "text/xml");
    // The body is over 4,000 characters long, so a connection that ends after 100 bytes leaves it
    // incomplete although the status was 200.
    cut.cutAfterBytes = 100;
    const TCase cases[] = {
        {"connection closed inside the body", cut},
        {"server error status", TTestReply::Of(500, "boom", "text/plain")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestHttpServer server;
        server.On("POST", "/xmlrpc.php", c.reply);
        auto client = Client(server);
        TVeyBloggerNewPostResultRec result;
        // An empty request is enough here, since the failure lies in the transport and not in what
        // is sent.
        client->BloggerNewPost({}, result);
        const TVeyExecutionStatusRec status = StatusOf(*client);
        EXPECT_FALSE(status.Success);
        EXPECT_NE(status.ErrorCode, 0);
        EXPECT_TRUE(result.PostId.isEmpty());

        // The client must hand on what its HTTP caller reported and not replace it with a code or
        // text of its own, so both records are compared.
        TVeyExecutionStatusRec reported;
        client->Caller().GetExecutionStatus(reported);
        EXPECT_EQ(reported.ErrorCode, status.ErrorCode);
        EXPECT_EQ(reported.ErrorMessage, status.ErrorMessage);
    }

    // Nothing listens on this port, so the connection itself fails. The client is set up by hand
    // because Client() takes its port from a running server.
    auto refused = std::make_unique<TVeyBlogApi>();
    refused->Caller().SetHTTPCallerFactory([] { return BrackelCaller(); });
    refused->SetProxy(false, TKibProxyRec{});
    refused->SetBlog({0, 0, QStringLiteral("127.0.0.1"), UnusedLoopbackPort(),
                      QStringLiteral("/xmlrpc.php"), false});
    TVeyBloggerNewPostResultRec result;
    refused->BloggerNewPost({}, result);
    EXPECT_FALSE(StatusOf(*refused).Success);
    EXPECT_NE(StatusOf(*refused).ErrorCode, 0);
}

// Under status 200 the edit counts as done unless the answer says otherwise. The string "FALSE"
// and the int 0 say so, while "no" does not. Even a document without any result counts as an edit,
// but an empty body is a failure with code 106.
TEST_F(XmlRpcClient, EditPostAnswers) {
    struct TCase {
        const char* name;
        TTestReply reply;
        bool edited;
        bool success;
        uint8_t code;
    };
    const TCase cases[] = {
        {"boolean true", TTestReply::Of(200, Answer("<boolean>1</boolean>"), "text/xml"), true,
         true, 0},
        {"string FALSE", TTestReply::Of(200, Answer("<string>FALSE</string>"), "text/xml"), false,
         true, 0},
        {"string no", TTestReply::Of(200, Answer("<string>no</string>"), "text/xml"), true, true,
         0},
        {"int 1", TTestReply::Of(200, Answer("<int>1</int>"), "text/xml"), true, true, 0},
        {"int 0", TTestReply::Of(200, Answer("<int>0</int>"), "text/xml"), false, true, 0},
        {"invalid document under 200",
         TTestReply::Of(200, "<?xml version=\"1.0\"?><methodResponse></methodResponse>",
                        "text/xml"),
         true, true, 0},
        {"empty answer under 200", TTestReply::Of(200, "", "text/xml"), false, false, 106},
        {"fault", TTestReply::Of(200, Fault(404, "Invalid post ID."), "text/xml"), false, false,
         97},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestHttpServer server;
        server.On("POST", "/xmlrpc.php", c.reply);
        auto client = Client(server);
        // Starts as the opposite of what is expected, so a call that leaves the variable alone
        // fails the check.
        bool edited = !c.edited;
        client->MetaWeblogEditPost(
            {QStringLiteral("7"), QStringLiteral("u"), QStringLiteral("p"), {}, 0}, edited);
        const TVeyExecutionStatusRec status = StatusOf(*client);
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(status.Success, c.success);
        EXPECT_EQ(status.ErrorCode, c.code);
    }
}

TEST_F(XmlRpcClient, SystemCodePageRequestsDeclareTheirCharset) {
    // The system code page is a global setting, so the old value is kept and put back at the end.
    const int saved = SystemCodePage();
    SetSystemCodePage(936);
    // Two Chinese characters show the encoding of the request, and the ampersand shows that
    // escaping still takes place in it.
    const QString title = QStringLiteral("\u4e2d\u6587 & title");
    // The answer comes back in the same code page.
    const QByteArray answer =
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"GBK\"?><methodResponse><params><param><value>"
            "<struct><member><name>title</name><value><string>") +
        EncodeToCodePage(QStringLiteral("\u6807\u9898"), 936) +
        "</string></value></member></struct></value></param></params></methodResponse>";
    // Both calls below get this same reply. For the new post only the request is checked; the
    // reader then uses the reply's title.
    server_.On("POST", "/xmlrpc.php",
               TTestReply::Of(200, answer.toStdString(), "text/xml; charset=GBK"));

    auto client = Client(server_);
    client->SetEncoding(47);
    TVeyMetaWeblogNewPostRec request;
    request.BlogId = QStringLiteral("1");
    request.Content.Title = title;
    TVeyMetaWeblogNewPostResultRec created;
    client->MetaWeblogNewPost(request, created);

    const QByteArray body = QByteArray::fromStdString(server_.LastRequest().body);
    EXPECT_TRUE(body.startsWith("<?xml version=\"1.0\" encoding=\"GBK\"?>"))
        << body.left(60).data();
    // The text is escaped first and encoded after that: the entity is plain ASCII, while the
    // characters around it are GBK bytes.
    EXPECT_TRUE(body.contains(EncodeToCodePage(QStringLiteral("\u4e2d\u6587 &amp; title"), 936)));
    EXPECT_FALSE(body.contains(title.toUtf8()));

    // The encoding belongs to the client, so the second one has to be told as well.
    auto reader = Client(server_);
    reader->SetEncoding(47);
    TVeyMetaWeblogGetPostResultRec post;
    reader->MetaWeblogGetPost({QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p")},
                              post);
    EXPECT_TRUE(StatusOf(*reader).Success);
    EXPECT_EQ(post.Title, QStringLiteral("\u6807\u9898"));
    // The checks above use EXPECT and not ASSERT: a failed ASSERT would leave the function before
    // this line, and later tests would run with code page 936.
    SetSystemCodePage(saved);
}

TEST_F(XmlRpcClient, PlaceholderOperationsAreUnsupported) {
    auto client = Client(server_);
    // Unsupported shows as code 128 with no class and no text, which sets it apart from the
    // failures elsewhere in this file that carry an error class.
    const auto expectUnsupported = [&](const char* name) {
        SCOPED_TRACE(name);
        const TVeyExecutionStatusRec status = StatusOf(*client);
        EXPECT_FALSE(status.Success);
        EXPECT_EQ(status.ErrorCode, 128);
        EXPECT_TRUE(status.ErrorClass.isEmpty());
        EXPECT_TRUE(status.ErrorMessage.isEmpty());
    };
    {
        TJebMTGetUsersBlogsResultRec r;
        client->MTStub1({}, r);
        expectUnsupported("MTStub1");
    }
    {
        TJebMTNewPostResultRec r;
        client->MTStub3({}, r);
        expectUnsupported("MTStub3");
    }
    {
        TJebMTGetCategoriesResultRec r;
        client->MTStub8({}, r);
        expectUnsupported("MTStub8");
    }
    // The refusal happens inside the client: nothing was sent, and the server has no reply
    // registered for these calls.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(XmlRpcClient, CancelIsFinalForTheOperation) {
    TTestReply slow = TTestReply::Of(200, Answer("<int>1</int>"), "text/xml");
    // The answer takes 3 seconds and the cancel comes after 300 milliseconds, so it arrives while
    // the call is waiting, with plenty of margin on a slow machine.
    slow.delayMs = 3000;
    server_.On("POST", "/xmlrpc.php", slow);
    auto client = Client(server_);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client->Cancel();
    });
    TVeyBloggerNewPostResultRec result;
    client->BloggerNewPost({}, result);  // the answer would come after the cancel
    // The thread uses the client by reference, so it has to end before the client is destroyed.
    canceller.join();
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
    EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebAbortException"));
    EXPECT_EQ(status.ErrorMessage, QStringLiteral("Operation aborted"));
    // The mark stays after the call has returned. The next test shows that further calls on such a
    // client are refused as well.
    EXPECT_TRUE(client->IsCancelled());
}

TEST_F(XmlRpcClient, ACancelRacedAgainstTheStartOfACallIsNeverLost) {
    // Counted in the server's handler and read by the test while the server is running, hence
    // atomic.
    std::atomic<int> served{0};
    server_.On("POST", "/xmlrpc.php", [&](const TTestRequest&) {
        ++served;
        return TTestReply::Of(200, Answer("<int>42</int>"), "text/xml");
    });
    // Cancelled before the call: the server never hears of it.
    {
        auto client = Client(server_);
        client->Cancel();
        TVeyBloggerNewPostResultRec result;
        client->BloggerNewPost({}, result);
        EXPECT_EQ(StatusOf(*client).ErrorCode, 4);
        EXPECT_EQ(StatusOf(*client).ErrorMessage, QStringLiteral("Operation aborted"));
        EXPECT_EQ(served.load(), 0);
    }
    // The fixed seed gives the same series of delays in each run. The exact moment of the cancel
    // still depends on the scheduler.
    std::mt19937 random(12345);
    int aborted = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        SCOPED_TRACE(attempt);
        auto client = Client(server_);
        // Between 0 and 2,999 turns of the loop below, so that over 300 attempts the cancel falls
        // at different points of the call's start.
        const int spin = int(random() % 3000);
        const int servedBefore = served.load();
        TVeyBloggerNewPostResultRec result;
        // The new thread waits in a tight loop for this flag. That keeps the time needed to start
        // a thread out of the race and lets both sides begin almost together.
        std::atomic<bool> go{false};
        std::thread operation([&] {
            while (!go.load()) {
            }
            client->BloggerNewPost({}, result);
        });
        go.store(true);
        // Volatile keeps the compiler from removing a loop that has no other effect.
        volatile int spun = 0;
        while (spun < spin)
            spun = spun + 1;
        client->Cancel();
        // The call writes the result and the status on its own thread. They may be read only after
        // the join.
        operation.join();
        const TVeyExecutionStatusRec status = StatusOf(*client);
        if (status.Success) {
            // Too late to stop: the server's answer, reported as it came.
            EXPECT_EQ(result.PostId, QStringLiteral("42"));
            // A success must rest on exactly one request of this attempt.
            EXPECT_EQ(served.load(), servedBefore + 1);
        } else {
            // An aborted call may or may not have reached the server, so the request count is not
            // checked in this branch. What must hold is the abort code and a result left empty.
            ++aborted;
            EXPECT_EQ(status.ErrorCode, 4) << status.ErrorMessage.toStdString();
            EXPECT_EQ(status.ErrorMessage, QStringLiteral("Operation aborted"));
            EXPECT_TRUE(result.PostId.isEmpty());
        }
        // Whatever happened, the client stays cancelled and sends nothing more.
        const int servedAfter = served.load();
        client->BloggerNewPost({}, result);
        EXPECT_EQ(StatusOf(*client).ErrorCode, 4);
        EXPECT_EQ(served.load(), servedAfter);
    }
    // If not one call had been stopped, the loop would have tested nothing but plain successes.
    EXPECT_GT(aborted, 0);
}

TEST_F(XmlRpcClient, ConcurrentCallsOnSeveralThreads) {
    server_.On("POST", "/xmlrpc.php", [](const TTestRequest& request) {
        // Echo the post's body back as its id.
        const size_t from = request.body.rfind("<string>") + 8;
        // The body is the last string in the request, since only a boolean follows it, and 8 is
        // the length of "<string>". The piece is cut out still escaped, so it can go into the
        // reply as it is: "&amp;" comes back as "&amp;" and the client decodes it.
        const size_t to = request.body.find("</string>", from);
        return TTestReply::Of(
            200, Answer("<string>" + request.body.substr(from, to - from) + "</string>"),
            "text/xml");
    });
    constexpr int Threads = 4;
    constexpr int Calls = 15;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // One client for each thread: what runs in parallel here is several clients, not
            // several calls on one.
            auto client = Client(server_);
            for (int i = 0; i < Calls; ++i) {
                const QString body = QStringLiteral("post %1-%2 & <more>").arg(t).arg(i);
                TVeyBloggerNewPostResultRec result;
                client->BloggerNewPost({QStringLiteral("k"), QStringLiteral("1"),
                                        QStringLiteral("u"), QStringLiteral("p"), body, true},
                                       result);
                // Each text is unique, such as "post 2-7 & <more>", so a reply that reached the
                // wrong client would not match and would be missing from the total of 60.
                if (StatusOf(*client).Success && result.PostId == body)
                    ++good;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), Threads * Calls);
}

TEST_F(XmlRpcClient, ProgressReachesTheHandlerWithoutAProxyChoice) {
    TTestReply slow = TTestReply::Of(
        200, Answer("<string>" + std::string(400000, 'x') + "</string>"), "text/xml");
    // About 400,000 bytes in pieces of 16,384 make 25 pieces with short pauses between them, so
    // there is something to report before the answer is complete.
    slow.chunkSize = 16384;
    slow.chunkDelayMs = 2;
    server_.On("POST", "/xmlrpc.php", slow);
    auto client = std::make_unique<TVeyBlogApi>();
    client->Caller().SetHTTPCallerFactory([] { return BrackelCaller(); });
    // SetProxy() is left out on purpose, which is why Client() is not used. Progress must arrive
    // without that call.
    client->SetBlog(
        {0, 0, QStringLiteral("127.0.0.1"), server_.Port(), QStringLiteral("/xmlrpc.php"), false});
    std::vector<int32_t> seen;
    client->SetOnProgress([&](int32_t percent) { seen.push_back(percent); });
    TVeyBloggerNewPostResultRec result;
    client->BloggerNewPost({}, result);
    ASSERT_TRUE(StatusOf(*client).Success);
    // This has to come first: on an empty list max_element returns the end, which must not be
    // dereferenced.
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0);
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 100);
}

// A new post mentions the flag only when it is set. An edit mentions it only when it was changed,
// and then sends a 0 as well, since otherwise a sticky post could not be made an ordinary one
// again.
TEST_F(XmlRpcClient, StickyGoesOutOnlyWhenAskedFor) {
    server_.On("POST", "/xmlrpc.php", TTestReply::Of(200, Answer("<int>5</int>"), "text/xml"));
    struct TCase {
        const char* name;
        bool edit;
        bool sticky;
        bool changed;
        const char* sent;  // nullptr: no sticky member
    };
    const TCase cases[] = {
        {"new, not sticky", false, false, false, nullptr},
        {"new, sticky", false, true, false, "<name>sticky</name><value><boolean>1</boolean>"},
        {"edit, unchanged", true, false, false, nullptr},
        {"edit, made sticky", true, true, true, "<name>sticky</name><value><boolean>1</boolean>"},
        {"edit, no longer sticky", true, false, true,
         "<name>sticky</name><value><boolean>0</boolean>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = Client(server_);
        TVeyMetaWeblogContentRec content;
        content.Title = QStringLiteral("t");
        content.Sticky = c.sticky;
        if (c.edit) {
            bool edited = false;
            TVeyMetaWeblogEditPostRec edit{QStringLiteral("5"), QStringLiteral("u"),
                                           QStringLiteral("p"), content, 0};
            // Set by name after the five positional values. It alone decides whether an edit sends
            // the flag; content.Sticky supplies the value.
            edit.StickyChanged = c.changed;
            client->MetaWeblogEditPost(edit, edited);
        } else {
            TVeyMetaWeblogNewPostResultRec result;
            client->MetaWeblogNewPost(
                {QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p"), content, 0},
                result);
        }
        ASSERT_TRUE(StatusOf(*client).Success);
        const std::string body = server_.LastRequest().body;
        // Where nothing is expected, the whole body is searched for the bare word, so the member
        // must not appear in any form.
        if (c.sent)
            EXPECT_NE(body.find(c.sent), std::string::npos) << body;
        else
            EXPECT_EQ(body.find("sticky"), std::string::npos) << body;
    }
}

TEST_F(XmlRpcClient, DatesTravelAsUtcInstants) {
    // The expected times hold only in this zone. The former zone comes back when the object goes
    // out of scope.
    const TScopedTimeZone berlin("Europe/Berlin");
    // A blog in New York answers with its own wall time and the UTC one.
    server_.On("POST", "/xmlrpc.php", [](const TTestRequest& request) {
        // One handler serves both calls: anything that is not a getPost gets the id of the new
        // post.
        if (request.body.find("metaWeblog.getPost") == std::string::npos)
            return TTestReply::Of(200, Answer("<string>9</string>"), "text/xml");
        return TTestReply::Of(
            200,
            Answer("<struct><member><name>dateCreated</name><value><dateTime.iso8601>"
                   "20240701T03:10:00</dateTime.iso8601></value></member><member><name>"
                   "date_created_gmt</name><value><dateTime.iso8601>20240701T07:10:00"
                   "</dateTime.iso8601></value></member><member><name>post_status</name>"
                   "<value><string>pending</string></value></member></struct>"),
            "text/xml");
    });
    auto client = Client(server_);
    TVeyMetaWeblogContentRec content;
    content.DateCreated = EncodeDateTime(2024, 7, 1, 9, 10, 0);  // Berlin, summer time
    TVeyMetaWeblogNewPostResultRec created;
    client->MetaWeblogNewPost(
        {QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p"), content, 0}, created);
    ASSERT_TRUE(StatusOf(*client).Success);
    // Berlin is two hours ahead of UTC in July, so 09:10 local time has to leave as 07:10 with a
    // Z.
    EXPECT_NE(server_.LastRequest().body.find("<dateTime.iso8601>20240701T07:10:00Z<"),
              std::string::npos)
        << server_.LastRequest().body;

    TVeyMetaWeblogGetPostResultRec post;
    client->MetaWeblogGetPost({QStringLiteral("9"), QStringLiteral("u"), QStringLiteral("p")},
                              post);
    ASSERT_TRUE(StatusOf(*client).Success);
    // The reply holds 03:10 as the blog's wall time and 07:10 as UTC. Only the UTC value gives
    // 09:10 in Berlin; using dateCreated as it stands would show 03:10.
    EXPECT_EQ(post.DateCreated, EncodeDateTime(2024, 7, 1, 9, 10, 0));
    EXPECT_EQ(post.PostStatus, VeyPostStatusPending);
}

TEST(XmlRpcClientInterface, AnswersItsInterfacesAndFamiliesNotBuiltAreUnsupported) {
    // The object is made for use through interface pointers here, while the other tests own the
    // class directly.
    const auto client = MakeInterfaced<TVeyBlogApi>();
    const IPtr<IVeyBlogApi> api = IntfCast<IVeyBlogApi>(client);
    ASSERT_TRUE(api);
    EXPECT_TRUE(IntfCast<IVeyGeneral>(client));
    TJebMTGetUsersBlogsResultRec blogs;
    // No blog and no HTTP caller have been set, and the call still ends with the plain code 128,
    // so the refusal needs no configuration.
    api->MTStub1({}, blogs);
    TVeyExecutionStatusRec status;
    api->GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 128);
}

}  // namespace

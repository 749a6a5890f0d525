#include "CodePage.h"
#include "Exception.h"
#include "JebXmlRpcCaller.h"
#include "Library.h"
#include "TestHttpServer.h"
#include "VeyBlogApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

IPtr<IJebHTTPCaller> BrackelCaller(const std::string& caFile = {}) {
    // The tests do not run from the program's folder: bind the export directly.
    static const HMODULE brackel = LoadLibraryW(QStringLiteral(TARNWICK_OUTPUT_DIR "/Brackel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(brackel, "GetHTTPCaller"));
    if (!getter)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    IInterface* raw = nullptr;
    getter(&raw);
    auto caller = IntfCast<IJebHTTPCaller>(IPtr<IInterface>::Attach(raw));
    if (!caFile.empty())
        caller->SetCAFile(QString::fromStdString(caFile));
    return caller;
}

std::string Answer(const std::string& value) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
}

std::string Fault(int code, const std::string& text) {
    return "<?xml version=\"1.0\"?><methodResponse><fault><value><struct>"
           "<member><name>faultCode</name><value><int>" +
           std::to_string(code) +
           "</int></value></member><member><name>faultString</name><value><string>" + text +
           "</string></value></member></struct></value></fault></methodResponse>";
}

TVeyExecutionStatusRec StatusOf(const TVeyGeneral& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}

class XmlRpcClient : public ::testing::Test {
protected:
    // A fresh client for every call, as the converter makes them.
    std::unique_ptr<TVeyBlogApi> Client(TTestHttpServer& server, bool ssl = false,
                                        const std::string& caFile = {}) {
        auto client = std::make_unique<TVeyBlogApi>();
        client->Caller().SetHTTPCallerFactory([caFile] { return BrackelCaller(caFile); });
        client->SetProxy(ssl, TKibProxyRec{});
        client->SetBlog(
            {0, 0, QStringLiteral("127.0.0.1"), server.Port(), QStringLiteral("/xmlrpc.php"), ssl});
        return client;
    }

    TTestHttpServer server_;
};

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

TEST_F(XmlRpcClient, SendsTheCallAndForgetsTheEndpointAfterIt) {
    server_.On("POST", "/xmlrpc.php", TTestReply::Of(200, Answer("<int>42</int>"), "text/xml"));
    auto client = Client(server_);
    client->SetBlog({0, 0, QStringLiteral("http://127.0.0.1"), server_.Port(),
                     QStringLiteral("/xmlrpc.php"), false});
    TVeyBloggerNewPostResultRec result;
    client->BloggerNewPost({QStringLiteral("key"), QStringLiteral("1"), QStringLiteral("u"),
                            QStringLiteral("p&<q>"), QStringLiteral("body"), true},
                           result);
    EXPECT_TRUE(StatusOf(*client).Success);
    EXPECT_EQ(result.PostId, QStringLiteral("42"));

    const TTestRequest request = server_.LastRequest();
    EXPECT_EQ(request.Header("content-type"), "text/xml");
    EXPECT_NE(request.body.find("<methodName>blogger.newPost</methodName>"), std::string::npos);
    EXPECT_NE(request.body.find("<string>p&amp;&lt;q&gt;</string>"), std::string::npos);

    // No SetBlog before the second call: the caller has no endpoint left.
    client->BloggerNewPost({}, result);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_EQ(client->Caller().LastURL(), QStringLiteral("http://"));
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(XmlRpcClient, ReachesAnHttpsEndpointOnItsOwnPort) {
    TTestCertificates certificates;
    const TTestTls tls = certificates.ServerTls();
    TTestHttpServer secure(&tls);
    secure.On("POST", "/xmlrpc.php",
              TTestReply::Of(200, Answer("<boolean>1</boolean>"), "text/xml"));
    auto client = Client(secure, true, certificates.CAFile());
    bool published = false;
    client->MTPublishPost({QStringLiteral("3"), QStringLiteral("u"), QStringLiteral("p")},
                          published);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_TRUE(published);
    EXPECT_EQ(client->Caller().LastURL(),
              QStringLiteral("https://127.0.0.1:%1/xmlrpc.php").arg(secure.Port()));
}

TEST_F(XmlRpcClient, FailedRepliesBecomeTheStatus) {
    struct TCase {
        const char* name;
        TTestReply reply;
        uint8_t code;
        const char* errorClass;
        const char* message;  // part of the message
    };
    const TCase cases[] = {
        {"fault", TTestReply::Of(200, Fault(4, "Too many parameters."), "text/xml"), 97,
         "EJebServerError", "Too many parameters."},
        {"fault about the login",
         TTestReply::Of(200, Fault(403, "Incorrect username or password."), "text/xml"), 109,
         "EJebServerError", "Incorrect username or password."},
        {"HTML page instead of XML",
         TTestReply::Of(200, "<html><body>Site under maintenance</body></html>", "text/html"), 97,
         "EJebServerError", "Site under maintenance"},
        {"reply cut short",
         TTestReply::Of(200,
                        "<?xml version=\"1.0\"?><methodResponse><params><param><value>"
                        "<array><data><value><struct><member><name>blogid</name>",
                        "text/xml"),
         7, "EJebServerError", "read time out"},
        {"empty answer", TTestReply::Of(200, "", "text/xml"), 106, "EJebServerError",
         "empty response"},
        {"broken document",
         TTestReply::Of(200, "<?xml version=\"1.0\"?><methodResponse><<</methodResponse>",
                        "text/xml"),
         94, "EJebXmlRpcError", "Invalid xml-rpc document"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_TRUE(status.ErrorMessage.contains(QString::fromLatin1(c.message)))
            << status.ErrorMessage.toStdString();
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
        client->BloggerNewPost({}, result);
        const TVeyExecutionStatusRec status = StatusOf(*client);
        EXPECT_FALSE(status.Success);
        EXPECT_NE(status.ErrorCode, 0);
        EXPECT_TRUE(result.PostId.isEmpty());

        TVeyExecutionStatusRec reported;
        client->Caller().GetExecutionStatus(reported);
        EXPECT_EQ(reported.ErrorCode, status.ErrorCode);
        EXPECT_EQ(reported.ErrorMessage, status.ErrorMessage);
    }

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
    const int saved = SystemCodePage();
    SetSystemCodePage(936);
    const QString title = QStringLiteral("\u4e2d\u6587 & title");
    // The answer comes back in the same code page.
    const QByteArray answer =
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"GBK\"?><methodResponse><params><param><value>"
            "<struct><member><name>title</name><value><string>") +
        EncodeToCodePage(QStringLiteral("\u6807\u9898"), 936) +
        "</string></value></member></struct></value></param></params></methodResponse>";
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
    EXPECT_TRUE(body.contains(EncodeToCodePage(QStringLiteral("\u4e2d\u6587 &amp; title"), 936)));
    EXPECT_FALSE(body.contains(title.toUtf8()));

    auto reader = Client(server_);
    reader->SetEncoding(47);
    TVeyMetaWeblogGetPostResultRec post;
    reader->MetaWeblogGetPost({QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p")},
                              post);
    EXPECT_TRUE(StatusOf(*reader).Success);
    EXPECT_EQ(post.Title, QStringLiteral("\u6807\u9898"));
    SetSystemCodePage(saved);
}

TEST_F(XmlRpcClient, PlaceholderOperationsAreUnsupported) {
    auto client = Client(server_);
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
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(XmlRpcClient, CancelIsFinalForTheOperation) {
    TTestReply slow = TTestReply::Of(200, Answer("<int>1</int>"), "text/xml");
    slow.delayMs = 3000;
    server_.On("POST", "/xmlrpc.php", slow);
    auto client = Client(server_);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client->Cancel();
    });
    TVeyBloggerNewPostResultRec result;
    const auto started = std::chrono::steady_clock::now();
    client->BloggerNewPost({}, result);
    canceller.join();
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
    EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebAbortException"));
    EXPECT_TRUE(client->IsCancelled());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
}

TEST(XmlRpcClientInterface, AnswersItsInterfacesAndFamiliesNotBuiltAreUnsupported) {
    const auto client = MakeInterfaced<TVeyBlogApi>();
    const IPtr<IVeyBlogApi> api = IntfCast<IVeyBlogApi>(client);
    ASSERT_TRUE(api);
    EXPECT_TRUE(IntfCast<IVeyGeneral>(client));
    TVeyLJXMLRPCLoginResultRec login;
    api->LJLogin({}, login);
    TVeyExecutionStatusRec status;
    api->GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 128);
}

}  // namespace

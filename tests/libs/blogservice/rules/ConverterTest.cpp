/*
 * Drives the blog API converter against a local HTTP server and checks both the result record and
 * the requests that reached the server. Some tests call a MetaWeblog method on the converter
 * directly, after SetHost; others put a rule on the host and go through a mapper, which picks the
 * call from that rule. The canned XML-RPC answer has to be registered before the call that is to
 * receive it. The last test needs no server and covers static helpers.
 */
#include "Support.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The answer carries no post id, so a rebuilt permalink has to take the id from the request. The
// year 2009 in dateCreated is what the host 1010 case expects in its path.
const std::string kPostAnswer = Answer(
    "<struct><member><name>title</name><value>T</value></member>"
    "<member><name>link</name><value>%LINK%</value></member>"
    "<member><name>dateCreated</name><value><dateTime.iso8601>20090304T10:00:00"
    "</dateTime.iso8601></value></member></struct>");

class Converter : public ::testing::Test {
protected:
    // The converter comes back without a host, so a test calls SetHost before the first operation.
    IPtr<TVeyConvertBlogApi> NewConverter() {
        auto converter = MakeInterfaced<TVeyConvertBlogApi>();
        converter->SetHTTPCallerFactory(&LoopbackCaller);
        return converter;
    }
    TTestHttpServer server_;
};

TEST_F(Converter, CategoryRequiredKindsSendNothing) {
    TVeyHostRec host = LoopbackHost(server_);
    // Kind 2033 makes a category mandatory. The empty info record is refused with code 2 before
    // anything is sent.
    host.HostKind = 2033;
    auto converter = NewConverter();
    converter->SetHost(host);
    TVeyUINewPostResultRec result;
    converter->MetaWeblogNewPost(host, {}, result);
    EXPECT_FALSE(result.Status.Success);
    EXPECT_EQ(result.Status.ErrorCode, 2);
    EXPECT_EQ(result.Status.ErrorClass, QStringLiteral("EJebServerError"));
    EXPECT_EQ(result.Status.ErrorMessage,
              QStringLiteral("发布使用DEDECMS5.7引擎的博客，分类不能为空。"));
    // No route is registered yet, so the empty request list shows that the refusal came from the
    // converter and not from a server answer.
    EXPECT_TRUE(server_.Requests().empty());

    server_.On("POST", "/xmlrpc.php",
               TTestReply::Of(200, Answer("<string>9</string>"), "text/xml"));
    TVeyUINewPostInfoRec withCategory;
    withCategory.Categories = {QStringLiteral("News")};
    // The result record still holds the failure from the first call, so a success has to overwrite
    // the whole status.
    converter->MetaWeblogNewPost(host, withCategory, result);
    EXPECT_TRUE(result.Status.Success);
    EXPECT_EQ(result.PostId, QStringLiteral("9"));
}

// The same empty 200 answer is read under two host kinds. Kind 106 turns it into error code 104
// with its own text, while kind 105 keeps the general error code 106. The number 106 is thus a
// host kind in one place and an error code in the other.
TEST_F(Converter, AnEmptyAnswerOnKind106BecomesTheBlockedAccountText) {
    server_.On("POST", "/xmlrpc.php", TTestReply::Of(200, "", "text/xml"));
    for (const int32_t kind : {106, 105}) {
        TVeyHostRec host = LoopbackHost(server_);
        host.HostKind = kind;
        auto converter = NewConverter();
        converter->SetHost(host);
        TVeyUIGetPostResultRec result;
        converter->MetaWeblogGetPost(host, {}, result);
        ASSERT_FALSE(result.Status.Success) << kind;
        if (kind == 106) {
            EXPECT_EQ(result.Status.ErrorCode, 104);
            // The trailing space belongs to the expected text.
            EXPECT_TRUE(result.Status.ErrorMessage.endsWith(QStringLiteral("申请解封。 ")));
        } else {
            EXPECT_EQ(result.Status.ErrorCode, 106);
        }
    }
}

// The link is what the server sends, known is what the request already carries, and expected is
// the permalink after the converter has chosen or rebuilt it.
struct PermalinkCase {
    const char* name;
    int32_t hostId;
    const char* blogURL;
    const char* link;
    const char* known;
    const char* expected;
};

// The request holds 7 and 42. Host 79 appends "A42.html" to the blog address, host 1010 drops
// "index.html" and adds the year, and host 81 joins 7 and 42 after supplying the missing slash.
// Host 82 cuts "/blog/blog" out of the link that the server sent. An ordinary host with an empty
// link falls back to the known one.
TEST_F(Converter, RebuildsMissingPermalinksPerHost) {
    const PermalinkCase cases[] = {
        {"host 79", 79, "http://b.example/", "", "", "http://b.example/A42.html"},
        {"host 1010", 1010, "http://c.example/index.html", "", "",
         "http://c.example/archives/2009/42.html"},
        {"host 81", 81, "http://d.example", "", "", "http://d.example/7/42"},
        {"host 82", 82, "", "http://e.example/blog/blog/42", "", "http://e.example/42"},
        {"ordinary host keeps the known one", 5, "", "", "http://known/42", "http://known/42"},
    };
    for (const PermalinkCase& c : cases) {
        std::string body = kPostAnswer;
        // Each round starts from a fresh copy, so the placeholder is there to be found; 6 is its
        // length.
        body.replace(body.find("%LINK%"), 6, c.link);
        server_.On("POST", "/xmlrpc.php", TTestReply::Of(200, body, "text/xml"));
        TVeyHostRec host = LoopbackHost(server_);
        host.HostId = c.hostId;
        host.BlogURL = QString::fromUtf8(c.blogURL);
        auto converter = NewConverter();
        converter->SetHost(host);
        TVeyUIGetPostInfoRec request{QStringLiteral("7"), QStringLiteral("42"),
                                     QString::fromUtf8(c.known)};
        TVeyUIGetPostResultRec result;
        converter->MetaWeblogGetPost(host, request, result);
        ASSERT_TRUE(result.Status.Success) << c.name << result.Status.ErrorMessage.toStdString();
        EXPECT_EQ(result.Permalink, QString::fromUtf8(c.expected)) << c.name;
    }
}

// A single pass turns "a&b" into "a&amp;b"; a second one would give "a&amp;amp;b", which the
// middle check rules out. The password check stops before the quotes and leaves open how those are
// written.
TEST_F(Converter, CredentialsAreEscapedOnceOnTheWire) {
    server_.On("POST", "/xmlrpc.php",
               TTestReply::Of(200, Answer("<string>9</string>"), "text/xml"));
    TVeyHostRec host = LoopbackHost(server_);
    host.UserName = QStringLiteral("a&b");
    host.Password = QStringLiteral("p&<>\"'");
    // With a zero entry here the mapper would report the operation as unsupported and send no body
    // to inspect.
    host.SetRule(VeyOp::NewPost, VeyApi::MetaWeblogNewPost);
    auto mapper = LoopbackMapper(host);
    TVeyUINewPostResultRec result;
    mapper->NewPost({}, 0, result, 0);
    ASSERT_TRUE(result.Status.Success);
    const std::string body = server_.LastRequest().body;
    EXPECT_NE(body.find(">a&amp;b<"), std::string::npos) << body;
    EXPECT_EQ(body.find("&amp;amp;"), std::string::npos) << body;
    EXPECT_NE(body.find("p&amp;&lt;&gt;"), std::string::npos) << body;
}

TEST_F(Converter, ACancelFromAnotherThreadEndsASlowCall) {
    TTestReply slow = TTestReply::Of(200, Answer("<string>9</string>"), "text/xml");
    // The answer is held back for 20 seconds, longer than the canceller waits, so the cancel
    // arrives while the call is still pending.
    slow.delayMs = 20000;
    server_.On("POST", "/xmlrpc.php", slow);
    TVeyHostRec host = LoopbackHost(server_);
    host.SetRule(VeyOp::NewPost, VeyApi::MetaWeblogNewPost);
    auto mapper = LoopbackMapper(host);
    std::thread canceller([&] {
        // Waits until the request has reached the server, for about 10 seconds at most (2000
        // rounds of 5 ms). The cancel follows in either case, so the thread ends.
        for (int i = 0; i < 2000 && server_.Requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        mapper->Cancel();
    });
    TVeyUINewPostResultRec result;
    mapper->NewPost({}, 0, result, 0);
    // The thread uses the mapper and the server by reference, and destroying a std::thread that is
    // still joinable terminates the program.
    canceller.join();
    EXPECT_FALSE(result.Status.Success);
    EXPECT_EQ(result.Status.ErrorCode, VeyErrorCodeAborted);
}

TEST_F(Converter, ACancelBeforeTheCallIsHonoured) {
    server_.On("POST", "/xmlrpc.php",
               TTestReply::Of(200, Answer("<string>9</string>"), "text/xml"));
    TVeyHostRec host = LoopbackHost(server_);
    host.SetRule(VeyOp::NewPost, VeyApi::MetaWeblogNewPost);
    auto mapper = LoopbackMapper(host);
    // No call is running yet, so the cancel has to be remembered and NewPost must not clear it on
    // entry.
    mapper->Cancel();
    TVeyUINewPostResultRec result;
    mapper->NewPost({}, 0, result, 0);
    EXPECT_EQ(result.Status.ErrorCode, VeyErrorCodeAborted);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(Converter, ATemplateTaskNeverCancelsItsXmlRpcSteps) {
    server_.On("POST", "/xmlrpc.php",
               TTestReply::Of(200, Answer("<string>9</string>"), "text/xml"));
    TVeyHostRec host = LoopbackHost(server_);
    host.SetRule(VeyOp::NewPost, VeyApi::MetaWeblogNewPost);
    auto mapper = LoopbackMapper(host);
    // The same steps as in the test before, except for the task type, which makes the mapper
    // ignore the cancel.
    mapper->SetTaskType(VeyTaskTypeGetTemplate);
    mapper->Cancel();
    TVeyUINewPostResultRec result;
    mapper->NewPost({}, 0, result, 0);
    EXPECT_TRUE(result.Status.Success);
}

TEST(ConverterHelpers, EndPointAddressAndTimeText) {
    TVeyHostRec host;
    host.HostName = QStringLiteral("h");
    // Entry numbers count from one and the array from zero, so entry 9 sits at index 8. Port 8443
    // is written into the address, while port 80 without SSL is left out.
    host.EndPoints[8] = {9, QStringLiteral("/atom"), 8443, true};
    EXPECT_EQ(TVeyConvertBlogApi::GetEndPointURL(host), QStringLiteral("https://h:8443/atom"));
    host.EndPoints[8] = {9, QStringLiteral("/atom"), 80, false};
    EXPECT_EQ(TVeyConvertBlogApi::GetEndPointURL(host), QStringLiteral("http://h/atom"));
    // The "T" and the "Z" do not change the value: the Z causes no shift to another time zone.
    EXPECT_EQ(TVeyConvertBlogApi::ParseDateTimeText(QStringLiteral("2009-03-04T10:11:12Z")),
              TVeyConvertBlogApi::ParseDateTimeText(QStringLiteral("2009-03-04 10:11:12")));
    // The text is well formed but February has no 30th; it throws instead of rolling over into
    // March.
    EXPECT_THROW((void)TVeyConvertBlogApi::ParseDateTimeText(QStringLiteral("2009-02-30 10:11:12")),
                 Exception);
    // The value 2 passes through for comments but becomes -1 for pings, so the two helpers are not
    // interchangeable.
    EXPECT_EQ(TVeyConvertBlogApi::CommentFlagToServer(2), 2);
    EXPECT_EQ(TVeyConvertBlogApi::PingFlagToServer(2), -1);
    EXPECT_EQ(TVeyConvertBlogApi::PingFlagFromServer(7), 255);
}

}  // namespace

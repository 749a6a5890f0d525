/*
 * Checks how an address is split into host, path and port, how the mapper turns a host's rule
 * vector into an API call, and how the tracer keeps its lines. The mapper cases put a code into an
 * entry of the host's rules, build a mapper from that host and compare the method name that
 * reached the server. Where no usable code is found, the mapper sets the unsupported status and
 * sends nothing, which the tests check through one shared helper.
 */
#include "KibTesterClass.h"
#include "Support.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    const char* address;
    bool ok;
    const char* host;
    const char* path;
    int port;
    bool ssl;
};

TEST(SplitHostURL, SplitsAddresses) {
    // The scheme is matched without regard to case, but the host keeps its own. A missing port
    // becomes 443 or 80 by scheme, and a backslash in the path becomes a slash. A blank address
    // counts as success, with empty parts and port 0.
    const SplitCase cases[] = {
        {"upper-case https", "HTTPS://MYHOST", true, "MYHOST", "", 443, true},
        {"backslash path and port", "http://myhost:8080\\xmlrpc.php", true, "myhost", "/xmlrpc.php",
         8080, false},
        {"no scheme", "myhost/path", true, "myhost", "/path", 80, false},
        {"blank", "   ", true, "", "", 0, false},
        {"only the first scheme goes", "http://a/http://b", true, "a", "/http://b", 80, false},
    };
    for (const SplitCase& c : cases) {
        // The outputs start with wrong values, ssl even inverted per case, so a value that
        // SplitHostURL leaves unwritten shows up as a failure.
        QString host = QStringLiteral("x");
        QString path = QStringLiteral("x");
        bool ssl = !c.ssl;
        int32_t port = -1;
        EXPECT_EQ(SplitHostURL(QString::fromUtf8(c.address), host, path, ssl, port), c.ok)
            << c.name;
        EXPECT_EQ(host, QString::fromUtf8(c.host)) << c.name;
        EXPECT_EQ(path, QString::fromUtf8(c.path)) << c.name;
        EXPECT_EQ(port, c.port) << c.name;
        EXPECT_EQ(ssl, c.ssl) << c.name;
    }
}

// The port "abc" cannot be read, so neither the host nor the endpoints may change, not even in
// part. An empty address is no error: it clears the host and sets the port of each endpoint to 0.
TEST(SplitHostURL, ABadPortLeavesTheEndpointsAsTheyWere) {
    TVeyEndPointArray endPoints;
    FillEndPointArray(81, false, QStringLiteral("/old"), endPoints);
    QString host = QStringLiteral("old");
    SetHostEndPoints(QStringLiteral("https://myhost:abc/x"), host, endPoints);
    EXPECT_EQ(host, QStringLiteral("old"));
    EXPECT_EQ(endPoints[14].Path, QStringLiteral("/old"));
    SetHostEndPoints(QString(), host, endPoints);
    EXPECT_EQ(host, QString());
    for (const TVeyEndPointRec& e : endPoints)
        EXPECT_EQ(e.Port, 0);
}

// An unsupported operation leaves the error class and message empty, so a caller has to recognise
// it by its code and supply any text itself.
void ExpectUnsupported(const TVeyExecutionStatusRec& status, const char* what) {
    EXPECT_FALSE(status.Success) << what;
    EXPECT_EQ(status.ErrorCode, VeyErrorCodeUnsupported) << what;
    EXPECT_TRUE(status.ErrorClass.isEmpty() && status.ErrorMessage.isEmpty()) << what;
}

TEST(Mapper, AnAllZeroVectorIsUnsupportedEverywhere) {
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    // A default host record has zero in its whole rule vector, and zero means that no API is
    // assigned.
    mapper->SetHost(TVeyHostRec{});
    TVeyUINewPostResultRec newPost;
    mapper->NewPost({}, 0, newPost, 0);
    ExpectUnsupported(newPost.Status, "NewPost");
    TVeyUIEditPostResultRec edit;
    mapper->EditPost({}, 1, edit, 0);
    ExpectUnsupported(edit.Status, "EditPost page");
    TVeyUIGetPostResultRec get;
    mapper->GetPost({}, 0, get, 0);
    ExpectUnsupported(get.Status, "GetPost");
    TVeyUIGetRecentPostsInfoRec recentRequest;
    // Without a blog id GetRecentPosts returns before it writes a status, and the unsupported code
    // would not appear.
    recentRequest.BlogId = QStringLiteral("1");
    TVeyUIGetRecentPostsResultRec recent;
    mapper->GetRecentPosts(recentRequest, 0, recent, 0);
    ExpectUnsupported(recent.Status, "GetRecentPosts");
    TVeyUIGetBlogListsResultRec blogs;
    mapper->GetUsersBlogs(0, blogs, 0);
    ExpectUnsupported(blogs.Status, "GetUsersBlogs");
    TVeyUIUploadMediaResultRec media;
    mapper->UploadMedia({}, 0, media, 0);
    ExpectUnsupported(media.Status, "UploadMedia");
    TVeyUISetUserInfoResultRec user;
    mapper->SetUserInfo({}, 0, user, 0);
    ExpectUnsupported(user.Status, "SetUserInfo");
    TVeyUIGetCommentsResultRec comments;
    mapper->GetComments({}, 0, comments, 0);
    ExpectUnsupported(comments.Status, "GetComments");
}

// Answers whatever method the mapper chooses, so a test can tell the choice from the recorded
// request alone.
class MapperCodes : public ::testing::Test {
protected:
    void SetUp() override {
        server_.On("POST", "/xmlrpc.php", [](const TTestRequest& r) {
            const std::string method = MethodOf(r);
            // The answer must have the shape that the method expects: an array for the two list
            // calls, a struct for the rest.
            if (method == "metaWeblog.getRecentPosts" || method == "mt.getRecentPostTitles")
                return TTestReply::Of(200, Answer("<array><data></data></array>"), "text/xml");
            return TTestReply::Of(
                200, Answer("<struct><member><name>title</name><value>t</value></member></struct>"),
                "text/xml");
        });
    }
    // Gives an empty string when nothing was sent, which matches the empty method name in
    // CodeCase.
    std::string LastMethod() const {
        const auto requests = server_.Requests();
        return requests.empty() ? std::string() : MethodOf(requests.back());
    }
    TTestHttpServer server_;
};

// The entry is the one-based place in the rule vector that receives the code. An overrideCode of 0
// means no override.
struct CodeCase {
    const char* name;
    int entry;
    int32_t code;
    uint8_t pageFlag;
    int32_t overrideCode;
    const char* method;  // "" = unsupported, nothing sent
};

// Posts read entry 6 and pages entry 52. With the page flag set, a code in entry 6 is no fallback,
// so that case ends as unsupported. An override of 26 is used although entry 52 holds 0. Code 24
// is not one that GetPost accepts, so nothing is sent for it.
TEST_F(MapperCodes, GetPostTakesThePageEntryAndTheOverride) {
    const CodeCase cases[] = {
        {"post entry", 6, 26, 0, 0, "metaWeblog.getPost"},
        {"page entry with page flag", 52, 26, 1, 0, "metaWeblog.getPost"},
        {"post entry ignored with page flag", 6, 26, 1, 0, ""},
        {"override over the page flag", 52, 0, 1, 26, "metaWeblog.getPost"},
        {"a code of another row", 6, 24, 0, 0, ""},
    };
    for (const CodeCase& c : cases) {
        // The cases share one server. Without this, a case that sends nothing would see the method
        // of the case before it.
        server_.ClearRequests();
        TVeyHostRec host = LoopbackHost(server_);
        host.SetRule(c.entry, c.code);
        auto mapper = LoopbackMapper(host);
        TVeyUIGetPostResultRec result;
        mapper->GetPost({}, c.pageFlag, result, c.overrideCode);
        EXPECT_EQ(LastMethod(), c.method) << c.name;
        if (*c.method == 0)
            ExpectUnsupported(result.Status, c.name);
        else
            EXPECT_TRUE(result.Status.Success) << c.name;
    }
}

// Both operations read the GetRecentPosts entry, but each accepts different codes. Code 30 there
// is refused by GetRecentPosts and used by GetRecentPostTitles.
TEST_F(MapperCodes, RecentPostTitlesOnlyThroughEntryTwo) {
    TVeyHostRec host = LoopbackHost(server_);
    host.SetRule(VeyOp::GetRecentPosts, VeyApi::MTGetRecentPostTitles);
    auto mapper = LoopbackMapper(host);
    TVeyUIGetRecentPostsInfoRec request;
    request.BlogId = QStringLiteral("1");
    TVeyUIGetRecentPostsResultRec recent;
    mapper->GetRecentPosts(request, 0, recent, 0);
    ExpectUnsupported(recent.Status, "recent posts with code 30");
    TVeyUIGetRecentPostTitlesResultRec titles;
    mapper->GetRecentPostTitles({QStringLiteral("1"), 5}, 0, titles, 0);
    EXPECT_TRUE(titles.Status.Success);
    EXPECT_EQ(LastMethod(), "mt.getRecentPostTitles");

    // The reverse: the same code in the entry named after the titles operation has no effect,
    // because GetRecentPostTitles does not look there.
    TVeyHostRec other = LoopbackHost(server_);
    other.SetRule(VeyOp::GetRecentPostTitles, VeyApi::MTGetRecentPostTitles);
    TVeyUIGetRecentPostTitlesResultRec none;
    LoopbackMapper(other)->GetRecentPostTitles({QStringLiteral("1"), 5}, 0, none, 0);
    ExpectUnsupported(none.Status, "entry 16 is not consulted");
}

TEST_F(MapperCodes, RecentPostsWithoutBlogIdDoNothing) {
    TVeyHostRec host = LoopbackHost(server_);
    // The rule is valid, so the missing blog id is the sole reason for the early return.
    host.SetRule(VeyOp::GetRecentPosts, VeyApi::MetaWeblogGetRecentPosts);
    TVeyUIGetRecentPostsResultRec result;
    // The marker shows that the status is not written at all. After such a call the record still
    // holds whatever the caller had put there.
    result.Status = {false, 77, QStringLiteral("Marker"), QStringLiteral("untouched")};
    LoopbackMapper(host)->GetRecentPosts({}, 0, result, 0);
    EXPECT_EQ(result.Status.ErrorCode, 77);
    EXPECT_EQ(result.Status.ErrorMessage, QStringLiteral("untouched"));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST(Trace, KeepsLinesPerKeyAndKind) {
    TKibTesterClass trace;
    trace.SetEnabled(1);
    // Filter 0 drops the line when it is added, so it does not turn up after the filter is changed
    // below.
    trace.SetFilter(0);
    trace.AddTrace(7, 2, QStringLiteral("not traced"));
    QString text;
    trace.GetTrace(-1, 2, text);
    EXPECT_TRUE(text.isEmpty());
    trace.SetFilter(1);
    trace.AddTrace(7, 2, QStringLiteral("one"));
    trace.AddTrace(7, 2, QStringLiteral("two"));
    trace.AddTrace(8, 2, QStringLiteral("three"));
    trace.AddTrace(7, 3, QStringLiteral("other kind"));
    // Key 7 with kind 2 matches "one" and "two" but neither key 8 nor kind 3. Each line ends in CR
    // LF, hence the count of 2.
    trace.GetTrace(7, 2, text);
    EXPECT_EQ(text.count(QLatin1String("\r\n")), 2);
    EXPECT_TRUE(text.contains(QLatin1String(": one\r\n")));
    EXPECT_FALSE(text.contains(QLatin1String("other kind")));
    // Key -1 collects the lines of all keys for one kind, grouped by key. Two line breaks come
    // before each group, so "two" is followed by its own line end and then those of the group for
    // key 8.
    trace.GetTrace(-1, 2, text);
    EXPECT_TRUE(text.startsWith(QLatin1String("\r\n\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String("two\r\n\r\n\r\n"))) << text.toStdString();
    // Each line has one ": " before its text, so 3 means that the line of kind 3 stayed out.
    EXPECT_EQ(text.count(QLatin1String(": ")), 3);
    EXPECT_LT(text.indexOf(QLatin1String("two")), text.indexOf(QLatin1String("three")));
}

}  // namespace

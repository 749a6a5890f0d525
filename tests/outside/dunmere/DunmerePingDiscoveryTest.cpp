// Ping-address discovery of the loaded Dunmere.so on pages served on loopback.
#include "DunmereFixtures.h"
#include "TestHttpServer.h"

namespace {

class DunmerePingDiscovery : public TDunmereParserTest {
protected:
    TTestHttpServer server_;
};

TEST_F(DunmerePingDiscovery, HeadersLinksAndMarkersKeepTheirCase) {
    // The prefix has 17 characters, and 17 + 484 = 501. The "/long" row expects an address of this
    // length to be dropped while the discovery itself still succeeds.
    const std::string longURL = "http://127.0.0.1/" + std::string(484, 'x');
    ASSERT_EQ(longURL.size(), 501u);
    // A null header means the reply carries no X-Pingback. The last two fields are the addresses
    // expected, empty where nothing is to be found.
    struct Row {
        const char* path;
        std::string body;
        const char* header;
        QString pingback;
        QString trackback;
    };
    const std::vector<Row> rows = {
        {"/header",
         "<html><head><link rel=\"pingback\" href=\"http://127.0.0.1/other.php\"></head></html>",
         "http://127.0.0.1/XmlRpc.php",
         QStringLiteral("http://127.0.0.1/XmlRpc.php"),
         {}},
        {"/link",
         "<HTML><HEAD><LINK REL=\"PingBack\" HREF=\"http://Host.test/xmlrpc.php\"></HEAD>",
         nullptr,
         QStringLiteral("http://Host.test/xmlrpc.php"),
         {}},
        {"/rdf",
         "<!-- <rdf:Description TrackBack:Ping=\"http://Host.test/TB/7\" /> --><a "
         "rel=\"trackback\" "
         "href=\"http://host.test/other\">t</a>",
         nullptr,
         {},
         QStringLiteral("http://Host.test/TB/7")},
        {"/anchor",
         "<p><a href=\"/x\">x</a><a REL=\"TrackBack\" href=\"http://Host.test/tb\">t</a>",
         nullptr,
         {},
         QStringLiteral("http://Host.test/tb")},
        {"/long", "<link rel=\"pingback\" href=\"" + longURL + "\">", nullptr, {}, {}},
        {"/none", "<html><body>nothing here</body></html>", nullptr, {}, {}},
    };
    for (const Row& row : rows) {
        TTestReply reply = TTestReply::Of(200, row.body, "text/html");
        if (row.header)
            reply.headers.push_back({"X-Pingback", row.header});
        // The reply must be in place before the discovery below, which fetches this path.
        server_.On("GET", row.path, reply);
        TVeyExecutionStatusRec status;
        // Both start with text, so the rows that expect nothing also check that the call clears
        // what it does not find.
        QString pingback = QStringLiteral("left");
        QString trackback = QStringLiteral("left");
        parser_->DiscoverPingURLs(QString::fromStdString(server_.Url(row.path)), status, pingback,
                                  trackback);
        EXPECT_TRUE(status.Success) << row.path << ": " << status.ErrorMessage.toStdString();
        EXPECT_EQ(pingback, row.pingback) << row.path;
        EXPECT_EQ(trackback, row.trackback) << row.path;
    }
}

// The counterpart of the "/none" row above: there the page arrives without addresses and the
// status is a success, here the 404 makes it a failure.
TEST_F(DunmerePingDiscovery, APageThatCannotBeFetchedFindsNothing) {
    server_.On("GET", "/gone", TTestReply::Of(404, "no", "text/plain"));
    TVeyExecutionStatusRec status;
    QString pingback;
    QString trackback;
    parser_->DiscoverPingURLs(QString::fromStdString(server_.Url("/gone")), status, pingback,
                              trackback);
    EXPECT_FALSE(status.Success);
    EXPECT_TRUE(pingback.isEmpty());
    EXPECT_TRUE(trackback.isEmpty());
}

TEST_F(DunmerePingDiscovery, RelLinksOfAPageText) {
    QString href;
    // This call works on the text it is given, so no reply is set. The nofollow anchor is skipped,
    // "Trackback" matches the lower-case query, and "/B" keeps its capital.
    parser_->FindRelLink(QStringLiteral("<a rel=\"nofollow\" href=\"/a\"><a rel=\"Trackback\" "
                                        "href=\"/B\">"),
                         QStringLiteral("a"), QStringLiteral("trackback"), href);
    EXPECT_EQ(href, QStringLiteral("/B"));
    // href still holds "/B" from the call above, so an empty value shows that a search without a
    // match clears it.
    parser_->FindRelLink(QStringLiteral("<p>none</p>"), QStringLiteral("link"),
                         QStringLiteral("pingback"), href);
    EXPECT_TRUE(href.isEmpty());
}

}  // namespace

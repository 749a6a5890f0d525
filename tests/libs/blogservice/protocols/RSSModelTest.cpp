/*
 * Checks RSS reading at three levels: the parser's object model, the date reader, and the client
 * that fetches a feed over HTTP and fills a result record. Two constant feeds, one RSS 2.0 and one
 * RSS 1.0, supply the expected values, so an edit to either text has to be matched in the tests
 * that read it. Parser and date errors are expected as exceptions, while the client reports
 * failure through a status record.
 */
#include "JebRSSApi.h"
#include "JebRSSParser.h"
#include "Library.h"
#include "TestHttpServer.h"

#include <QDate>
#include <thread>

#include <gtest/gtest.h>

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// The first item escapes its title by CDATA and its description by entities, which the model test
// tells apart. The second has no pubDate and the channel no ttl, so absent elements are covered
// too.
const char* const kRss20 = R"(<?xml version="1.0"?>
<rss version="2.0"><channel>
  <title>Liftoff News</title>
  <link>http://liftoff.msfc.nasa.gov/</link>
  <description>Liftoff to Space Exploration.</description>
  <language>en-us</language>
  <pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate>
  <generator>Weblog Editor 2.0</generator>
  <category>space</category>
  <image><url>http://x/i.png</url><title>Logo</title><link>http://x/</link></image>
  <item>
    <title><![CDATA[Star &amp; City]]></title>
    <link>http://liftoff.msfc.nasa.gov/news/2003/news-starcity.asp</link>
    <description>How do &lt;b&gt;Americans&lt;/b&gt; get ready?</description>
    <author>ann@example.com</author>
    <pubDate>Tue, 03 Jun 2003 09:39:21 GMT</pubDate>
    <guid>http://liftoff.msfc.nasa.gov/2003/06/03.html#item573</guid>
    <category>one</category><category>two</category><category>three</category>
  </item>
  <item><title>No date</title></item>
</channel></rss>)";

// Here image and item are siblings of channel under the root, not its children, and no element
// carries a date. Both facts decide what the tests expect from this dialect.
const char* const kRss10 = R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/">
  <channel rdf:about="http://www.xml.com/xml/news.rss">
    <title>XML.com</title>
    <link>http://xml.com/pub</link>
  </channel>
  <image rdf:about="http://xml.com/universal/images/xml_tiny.gif">
    <title>XML.com</title><link>http://www.xml.com</link>
    <url>http://xml.com/universal/images/xml_tiny.gif</url>
  </image>
  <item rdf:about="http://xml.com/pub/2000/08/09/xslt/xslt.html">
    <title>Processing Inclusions with XSLT</title>
    <link>http://xml.com/pub/2000/08/09/xslt/xslt.html</link>
    <description>Processing document inclusions with general XML tools.</description>
  </item>
</rdf:RDF>)";

TEST(RSSModel, ReadsBothDialects) {
    TJebRSSParser parser;
    parser.LoadFromString(Q(kRss20));
    ASSERT_EQ(parser.GetKind(), TJebRSSParser::KindRSS20);
    const TJebRSS20Parser& channel = *parser.GetRSS20();
    EXPECT_EQ(channel.Title()->GetValue(), Q("Liftoff News"));
    ASSERT_EQ(channel.GetItems().size(), 2u);
    const TJebRSSItem& item = *channel.GetItems()[0];
    EXPECT_EQ(item.Title()->GetValue(), Q("Star &amp; City"));  // CDATA stays as written
    EXPECT_EQ(item.Description()->GetValue(), Q("How do <b>Americans</b> get ready?"));
    const TJebRSSCategories categories = item.Categories();
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[2]->GetValue(), Q("three"));

    // The references above were read from the first document and are not used past this point, as
    // the same parser goes on to the next one.
    parser.Clear();
    parser.LoadFromString(Q(kRss10));
    ASSERT_EQ(parser.GetKind(), TJebRSSParser::KindRSS10);
    const TJebRSS10Parser& root = *parser.GetRSS10();
    EXPECT_EQ(root.Title()->GetValue(), QString());  // inside "channel", not on the root
    EXPECT_EQ(root.Image()->URL(), Q("http://xml.com/universal/images/xml_tiny.gif"));
    ASSERT_EQ(root.GetItems().size(), 1u);
    EXPECT_EQ(root.GetItems()[0]->Title()->GetValue(), Q("Processing Inclusions with XSLT"));

    // An unknown root still gives KindRSS20, so the kind alone doesn't show that a feed was
    // recognised; HasNode being false tells the difference.
    parser.LoadFromString(Q("<feed xmlns='http://www.w3.org/2005/Atom'><entry/></feed>"));
    EXPECT_EQ(parser.GetKind(), TJebRSSParser::KindRSS20);
    EXPECT_FALSE(parser.GetRSS20()->HasNode());
    EXPECT_THROW(parser.LoadFromString(Q("<rss><channel>")), Exception);
}

TEST(RSSModel, ParseRSSDate) {
    struct TCase {
        const char* text;
        int year, month, day;  // 0: raises
    };
    // The time of day is dropped: 04:00:00 on 10 June gives the same value as the bare date. In
    // 25|12|2009 the 25 can't be a month and becomes the day, while 06/10/2003 is read month
    // first.
    const TCase cases[] = {
        {"Tue, 10 Jun 2003 04:00:00 GMT", 2003, 6, 10},
        {"Thu, 17 Dec 2026 06:00:00 +0000", 2026, 12, 17},
        {"Fri, 18 Dec 2026 00:21:33 +0000", 2026, 12, 18},  // not the year 2133
        {"Tue, 10 Jun 2003 00:00:05 GMT", 2003, 6, 10},     // not the month 5
        {"Mon, 3 Feb 2003 10:00:00 GMT", 2003, 2, 3},
        {"2003-06-10", 2003, 6, 10},
        {"06/10/2003", 2003, 6, 10},
        {"2003.06.10 12:00", 2003, 6, 10},
        {"  ,, 25|12|2009", 2009, 12, 25},
        {"10 Jun 2003", 0, 0, 0},  // 10 taken as the month, no day
        {"Tue, 31 Feb 2003", 0, 0, 0},
        {"sometime", 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.year == 0) {
            EXPECT_THROW((void)ParseRSSDate(Q(c.text)), EConvertError);
            continue;
        }
        EXPECT_EQ(ParseRSSDate(Q(c.text)), EncodeDateTime(c.year, c.month, c.day));
    }
    // Text that is empty or holds separators alone is no error, unlike "sometime" above; it yields
    // the fixed value 1.0.
    EXPECT_EQ(ParseRSSDate(QString()), 1.0);
    EXPECT_EQ(ParseRSSDate(Q(" -/ ")), 1.0);
}

class RSSClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(LoadLibraryW(QStringLiteral("Brackel.so")), 0u)
            << LastLibraryError().toStdString();
    }
    // Serves body at /feed, lets a new client read it and hands back both record and status. One
    // test calls this repeatedly on one server, so the newest reply registered for /feed has to be
    // the one sent.
    TJebRSSCommentsResultRec Read(const std::string& body, TVeyExecutionStatusRec& status) {
        server_.On("GET", "/feed", TTestReply::Of(200, body, "application/rss+xml"));
        auto client = MakeInterfaced<TJebRSSApi>();
        TJebRSSCommentsResultRec result;
        client->ReadFeed({QString::fromStdString(server_.Url("/feed"))}, result);
        client->GetExecutionStatus(status);
        return result;
    }
    TTestHttpServer server_;
};

TEST_F(RSSClient, ReadsAChannelAndItsItems) {
    TVeyExecutionStatusRec status;
    const TJebRSSCommentsResultRec result = Read(kRss20, status);
    ASSERT_TRUE(status.Success) << status.ErrorMessage.toStdString();
    EXPECT_EQ(result.RawResponse, QByteArray(kRss20));
    EXPECT_EQ(result.Link, Q("http://liftoff.msfc.nasa.gov/"));
    EXPECT_EQ(result.Date, EncodeDateTime(2003, 6, 10));
    EXPECT_EQ(result.TimeToLive, 0);
    EXPECT_EQ(result.Category, Q("space"));
    EXPECT_EQ(result.Image.Title, Q("Logo"));
    ASSERT_EQ(result.Items.size(), 2);
    // The item has three categories; the record keeps the first.
    EXPECT_EQ(result.Items[0].Category, Q("one"));
    EXPECT_EQ(result.Items[0].Author, Q("ann@example.com"));
    EXPECT_EQ(result.Items[0].Guid, Q("http://liftoff.msfc.nasa.gov/2003/06/03.html#item573"));
    EXPECT_EQ(result.Items[1].Date, 1.0);  // no pubDate
}

// In order: a root that isn't RSS, a ttl that is no number, a date that ParseRSSDate rejects, and
// markup that isn't well formed.
TEST_F(RSSClient, FailsOnWhatIsNoRSS) {
    const char* const bodies[] = {
        "<feed xmlns='http://www.w3.org/2005/Atom'><title>A</title></feed>",
        "<rss><channel><ttl>soon</ttl></channel></rss>",
        "<rss><channel><item><pubDate>10 Jun 2003</pubDate></item></channel></rss>",
        "<html><body>not xml",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        TVeyExecutionStatusRec status;
        const TJebRSSCommentsResultRec result = Read(body, status);
        EXPECT_FALSE(status.Success);
        EXPECT_FALSE(status.ErrorMessage.isEmpty());
        // The body is kept on failure too, so a caller can still see what the server sent.
        EXPECT_EQ(result.RawResponse, QByteArray(body));
    }
}

// An undated item gets the time of reading in RSS 1.0, whereas in RSS 2.0 it gets 1.0.
TEST_F(RSSClient, GivesRSS10ItemsTheCurrentTime) {
    const TDateTime before = Now();
    TVeyExecutionStatusRec status;
    const TJebRSSCommentsResultRec result = Read(kRss10, status);
    ASSERT_TRUE(status.Success);
    ASSERT_EQ(result.Items.size(), 1);
    // A TDateTime counts days, so 1.0 / 86400 allows one second of rounding below the time noted
    // beforehand.
    EXPECT_GE(result.Items[0].Date, before - 1.0 / 86400);
    EXPECT_EQ(result.Image.Link, Q("http://www.xml.com"));
}

TEST(RSSModelThreads, EightThreadsParsingAtOnceAgree) {
    std::vector<std::thread> threads;
    std::atomic<int> agreed{0};
    // Each thread builds its own parser and record, so the threads can disagree only through state
    // shared beneath them. 8 threads of 50 rounds must give 400.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                TJebRSSParser parser;
                parser.LoadFromString(Q(kRss20));
                TJebRSSCommentsResultRec result;
                TJebRSSApi::ReadDocument(parser, result);
                if (result.Items.size() == 2 && result.Items[0].Date == EncodeDateTime(2003, 6, 3))
                    ++agreed;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(agreed, 400);
}

}  // namespace

// The HTML parser of the loaded Dunmere.so on pages served on loopback.
#include "DunmereFixtures.h"
#include "TestHttpServer.h"

#include <future>

namespace {

// The server belongs to the fixture, so each test starts with no replies set and adds its own
// through On().
class DunmereParser : public TDunmereParserTest {
protected:
    QString Page(const char* path) const { return QString::fromStdString(server_.Url(path)); }

    TTestHttpServer server_;
};

// Two link elements carry the title RSD, in different case and with different targets, so the
// result tells which one was taken. The first target also holds an &amp; that has to come back as
// a plain &.
const char kPage[] =
    "<html><head><META NAME=\"Generator\" CONTENT=\"WordPress 6.1\">"
    "<link rel=\"stylesheet\" href=\"/style.css\">"
    "<LINK Rel=\"EditURI\" TITLE=\"RSD\" HREF=\"/xmlrpc.php?rsd&amp;x=1\">"
    "<link title=\"rsd\" href=\"/second.xml\"></head><body></body></html>";

TEST_F(DunmereParser, ElementsAndMetaAreMatchedWithoutCaseAndTheFirstWins) {
    server_.On("GET", "/", TTestReply::Of(200, kPage, "text/html"));
    // The flag meta picks the method to call, and text is the value expected. The last row asks
    // for a title the page lacks: that still counts as success, with an empty text.
    const struct {
        TVeyHtmlParserInfoRec query;
        bool meta;
        const char* text;
    } cases[] = {
        {{Page("/"), QStringLiteral("link"), QStringLiteral("title"), QStringLiteral("rsd"),
          QStringLiteral("href")},
         false,
         "/xmlrpc.php?rsd&x=1"},
        {{Page("/"), QStringLiteral("meta"), QStringLiteral("name"), QStringLiteral("generator"),
          QStringLiteral("content")},
         true,
         "WordPress 6.1"},
        {{Page("/"), QStringLiteral("link"), QStringLiteral("title"), QStringLiteral("atom"),
          QStringLiteral("href")},
         false,
         ""},
    };
    for (const auto& c : cases) {
        TVeyExecutionStatusRec status;
        // Filled beforehand, so the "atom" row passes only if the call empties the text when
        // nothing matches.
        QString text = QStringLiteral("left over");
        if (c.meta)
            parser_->FindMetaContent(c.query, status, text);
        else
            parser_->FindElementAttribute(c.query, status, text);
        EXPECT_TRUE(status.Success) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

// No reply is set for /missing. The failure has to arrive in the status, since an exception would
// end the test.
TEST_F(DunmereParser, PageThatCannotBeFetchedFailsInTheStatus) {
    TVeyExecutionStatusRec status;
    QString text;
    parser_->FindElementAttribute(
        {Page("/missing"), QStringLiteral("link"), QStringLiteral("title"), QStringLiteral("rsd"),
         QStringLiteral("href")},
        status, text);
    EXPECT_FALSE(status.Success);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(DunmereParser, CancelEndsTheFetchUnderWay) {
    TTestReply slow = TTestReply::Of(200, kPage, "text/html");
    // The delay holds the fetch open long enough to be cancelled. If Cancel did nothing, the page
    // would arrive in the end and the query would succeed.
    slow.delayMs = 20000;
    server_.On("GET", "/slow", slow);
    // The query blocks until its fetch ends, so it runs on a second thread while this one cancels.
    // Capturing by reference is sound because query.get() waits for that thread before the test
    // ends.
    auto query = std::async(std::launch::async, [&] {
        TVeyExecutionStatusRec status;
        QString text;
        parser_->FindElementAttribute(
            {Page("/slow"), QStringLiteral("link"), QStringLiteral("title"), QStringLiteral("rsd"),
             QStringLiteral("href")},
            status, text);
        return status;
    });
    // Cancel must not come before there is a fetch to end, so wait until the server has listed the
    // request.
    while (server_.Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(parser_->Cancel());
    const TVeyExecutionStatusRec status = query.get();
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
}

}  // namespace

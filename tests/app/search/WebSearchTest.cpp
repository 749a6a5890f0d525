#include "KibFrameSearchBrowser.h"
#include "KibSearchManager.h"
#include "TestHttpServer.h"
#include "TestWait.h"
#include "VeyHTMLBrowser.h"

#include <gtest/gtest.h>

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderTsan = true;
#else
constexpr bool kUnderTsan = false;
#endif

// The web tab through the real browser pane, against a loopback service that
// records what it was asked.
TEST(WebSearch, TheKeywordReachesTheServiceAsOneQueryValue) {
    // Chromium's own threads are not instrumented and their locks read as races.
    if (kUnderTsan)
        GTEST_SKIP() << "Qt WebEngine under ThreadSanitizer";
    TTestHttpServer server;
    server.On("GET", "/find", TTestReply::Of(200, "<html><body>found</body></html>", "text/html"));
    const auto previous = TframSearchBrowser::SetPaneFactory(
        [] { return IPtr<IVeyHTMLBrowser>(MakeInterfaced<TVeyHTMLBrowser>()); });
    KibSearchManager()->SetWebSearchAddress(QString::fromStdString(server.Url("/find")));
    {
        TframSearchBrowser browser;
        browser.resize(600, 400);
        browser.SetTabIndex(4);
        browser.show();
        browser.Search(QStringLiteral("a&b #c"), kSearchEngineGoogle);
        ASSERT_TRUE(ProcessEventsUntil([&] { return !server.Requests().empty(); }));
        EXPECT_EQ(server.LastRequest().query, "q=a%26b%20%23c&s=g&l=en");
        EXPECT_TRUE(ProcessEventsUntil([&] { return !browser.Navigating(); }));
    }
    KibSearchManager()->SetWebSearchAddress(
        QString::fromLatin1(TKibSearchManager::kDefaultWebSearchAddress));
    TframSearchBrowser::SetPaneFactory(previous);
}

}  // namespace

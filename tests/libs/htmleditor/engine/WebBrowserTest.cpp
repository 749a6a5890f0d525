// The authorization browser against two loopback servers: the service's
// authorization host and another host (which also serves as the callback).
#include "KibWebBrowser.h"
#include "TestHttpServer.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <optional>

namespace {

std::string Page(const std::string& body) {
    return "<html><body>" + body + "</body></html>";
}

// Runs the browser against a service host and a second host. Navigation fills the results and
// statuses lists through the two callbacks, and the tests wait on those lists. The servers'
// request logs then show which pages were really asked for.
class WebBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string callback = other.Url("/callback");
        // The service's own pages.
        service.On("GET", "/authorize",
                   TTestReply::Of(200,
                                  Page("<form method=\"post\" action=\"/authorize\">"
                                       "<input name=\"oauth_token\" value=\"t1\">"
                                       "<button id=\"allow\">Allow</button></form>"),
                                  "text/html"));
        // The verifier is percent-encoded: %2B stands for a plus sign, so the result has to read
        // "v+42". A "+" left raw in a query could be taken for a space.
        service.On("POST", "/authorize",
                   TTestReply::Redirect(callback + "?oauth_token=t1&oauth_verifier=v%2B42"));
        service.On("POST", "/deny", TTestReply::Redirect(callback + "?denied=t1"));
        // The verifier decodes to a single space, which has to count as no verifier at all.
        service.On("POST", "/blank", TTestReply::Redirect(callback + "?oauth_verifier=%20"));
        // The spaces around the code are deliberate: the result is expected to be "8817", trimmed.
        service.On(
            "GET", "/pin",
            TTestReply::Of(200, Page("<p>Your code: <code id=\"oauth_verifier\"> 8817 </code>"),
                           "text/html"));
        service.On("GET", "/pin-input",
                   TTestReply::Of(200, Page("<input name=\"oauth_verifier\" value=\"p-77\">"),
                                  "text/html"));
        service.On(
            "GET", "/away",
            TTestReply::Of(200, Page("<a id=\"go\" href=\"" + other.Url("/trap") + "\">go</a>"),
                           "text/html"));
        // A handler instead of a fixed reply, because the reply needs an extra header that marks
        // it as an attachment.
        service.On("GET", "/file", [](const TTestRequest&) {
            TTestReply reply = TTestReply::Of(200, "data", "application/octet-stream");
            reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"x.bin\"");
            return reply;
        });
        // Another host: shows a code and sends the browser on with one.
        other.On("GET", "/trap",
                 TTestReply::Of(200,
                                Page("<code id=\"oauth_verifier\">stolen</code><script>"
                                     "setTimeout(function () { location.href = '/callback"
                                     "?oauth_verifier=stolen2'; }, 50);</script>"),
                                "text/html"));
        other.On("GET", "/callback", TTestReply::Of(200, Page("<p>back</p>"), "text/html"));

        container.resize(640, 480);
        container.show();
        // The callbacks are set before the browser is shown, so that no early status is missed.
        // They capture the fixture and append to its lists.
        browser = MakeInterfaced<TKibWebBrowser>();
        browser->SetOnResult([this](const TKibWebBrowserResultRec& r) { results.push_back(r); });
        browser->SetOnStatusText([this](const QString& text) { statuses.append(text); });
        uintptr_t handle = 0;
        browser->SetMode(0);
        browser->ShowIn(&container, handle);
        ASSERT_NE(handle, 0u);
    }
    // The lists are declared after the browser and so would be destroyed before it. Letting go of
    // the browser here keeps its callbacks from reaching lists that no longer exist.
    void TearDown() override { browser = nullptr; }

    QString Service(const char* path) { return QString::fromStdString(service.Url(path)); }
    QString Other(const char* path) { return QString::fromStdString(other.Url(path)); }
    // "Done" must be the latest status and the path must match; the path keeps the "Done" of an
    // earlier page from passing for this one.
    bool WaitLoaded(const QString& path) {
        return ProcessEventsUntil(
            [&] { return browser->View()->url().path() == path && statuses.endsWith(u"Done"_qs); });
    }
    void RunInPage(const QString& script) { browser->View()->page()->runJavaScript(script); }
    // Lets late answers of the page arrive.
    void Settle() {
        bool done = false;
        QTimer::singleShot(300, &container, [&] { done = true; });
        (void)ProcessEventsUntil([&] { return done; });
    }
    // Compares the path alone, so a callback request is expected to be found whatever its query.
    bool ServerSaw(TTestHttpServer& server, const std::string& path) {
        for (const TTestRequest& request : server.Requests())
            if (request.path == path)
                return true;
        return false;
    }

    TTestHttpServer service;
    TTestHttpServer other;
    QWidget container;
    IPtr<TKibWebBrowser> browser;
    std::vector<TKibWebBrowserResultRec> results;
    QStringList statuses;
};

// The page's answer reaches the result event once; the callback page
// itself is not loaded.
TEST_F(WebBrowser, ResultsFromTheAuthorizationHostAndItsCallback) {
    // Result 1 comes with the code as text, result 0 with an empty text. Two cases bend the form's
    // action so that the same start page leads to a refusal or to a blank verifier.
    struct Case {
        const char* name;
        const char* start;
        const char* script;  // run once the start page shows; null: none
        uint8_t result;
        const char* text;
    };
    const Case cases[] = {
        {"form post redirected to the callback", "/authorize",
         "document.getElementById('allow').click()", 1, "v+42"},
        {"the user declined", "/authorize",
         "document.forms[0].action = '/deny'; document.forms[0].submit()", 0, ""},
        {"a blank verifier", "/authorize",
         "document.forms[0].action = '/blank'; document.forms[0].submit()", 0, ""},
        {"code shown in an element", "/pin", nullptr, 1, "8817"},
        {"code shown in a field", "/pin-input", nullptr, 1, "p-77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One browser serves all the cases, so the lists and the request log are emptied first; an
        // old result would end the wait below at once.
        results.clear();
        statuses.clear();
        other.ClearRequests();
        // Mode goes back to 0 and then to 1 for each case, with the host id set in between, so
        // that every case starts from the same steps.
        browser->SetMode(0);
        browser->SetHostId(7);
        browser->SetMode(1);
        browser->Navigate(Service(c.start));
        // Without a script the start page itself shows the code, and the result may come as soon
        // as it is read; only a script needs the page to be there first.
        if (c.script) {
            ASSERT_TRUE(WaitLoaded(QString::fromLatin1(c.start)));
            RunInPage(QString::fromLatin1(c.script));
        }
        ASSERT_TRUE(ProcessEventsUntil([&] { return !results.empty(); }));
        // The first result ends the wait, so a second one would show only in this extra time.
        Settle();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].Result, c.result);
        EXPECT_EQ(results[0].Text.toStdString(), c.text);
        // The verifier is taken from the redirect's address alone; the callback host never gets
        // the request.
        EXPECT_FALSE(ServerSaw(other, "/callback"));
    }
    EXPECT_EQ(browser->HostId(), 7);
    EXPECT_EQ(browser->Mode(), 1);
}

// A page of another host may show a code or send the browser to an address
// with one: neither is the service's answer.
TEST_F(WebBrowser, ACodeFromAnotherHostIsNotTaken) {
    browser->Navigate(Service("/away"));
    ASSERT_TRUE(WaitLoaded(QStringLiteral("/away")));
    RunInPage(QStringLiteral("document.getElementById('go').click()"));
    // The click leads to the trap page, whose own script moves on after 50 ms. The full address is
    // compared because only its query shows that the second step was taken.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return browser->View()->url() == QUrl(Other("/callback?oauth_verifier=stolen2")) &&
               statuses.endsWith(u"Done"_qs);
    }));
    Settle();
    EXPECT_TRUE(results.empty());
    // Proves that the trap page was really fetched; otherwise the empty results would mean
    // nothing.
    EXPECT_TRUE(ServerSaw(other, "/trap"));
}

TEST_F(WebBrowser, OnlyWebAddressesOpen) {
    // The last address has the right scheme but no host, and is refused like the others.
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "about:blank",
                                "javascript:alert(1)", "data:text/html,<p>x</p>", "http://"}) {
        SCOPED_TRACE(address);
        statuses.clear();
        browser->Navigate(QString::fromLatin1(address));
        // No waiting here: the refusal has to be reported before Navigate returns.
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_TRUE(statuses.last().startsWith(u"This address cannot be opened here:"_qs));
    }
    Settle();
    EXPECT_TRUE(browser->View()->url().isEmpty() ||
                browser->View()->url() == QUrl(u"about:blank"_qs));

    // A page that sends the browser to another kind of address stays.
    browser->Navigate(Service("/pin-input"));
    // This page shows a code, so its result serves as the sign that the page has loaded and can
    // run the scripts below.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !results.empty(); }));
    browser->SetMode(0);
    statuses.clear();
    // The engine drops some kinds itself, others are refused here: the
    // user is told either way.
    for (const char* address :
         {"ftp://127.0.0.1/x", "mailto:a@127.0.0.1", "tarnwick-test:x", "ws://127.0.0.1:1/"}) {
        SCOPED_TRACE(address);
        statuses.clear();
        RunInPage(QStringLiteral("location.href = '%1'").arg(QLatin1StringView(address)));
        ASSERT_TRUE(ProcessEventsUntil([&] { return !statuses.isEmpty(); }));
        // The extra time lets a second message arrive. The joined text then has to equal one
        // message exactly, so a doubled report fails the comparison.
        Settle();
        EXPECT_EQ(statuses.join(u'|').toStdString(),
                  std::string("This address cannot be opened here: ") + address);
    }
    Settle();
    EXPECT_EQ(browser->View()->url().path().toStdString(), "/pin-input");

    // A refusal does not hide a later page that fails.
    statuses.clear();
    // Nothing listens on this port, so the load itself fails. The message differs from the
    // refusals above and has to come through after them.
    browser->Navigate(QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLoopbackPort()));
    EXPECT_TRUE(ProcessEventsUntil([&] {
        return statuses.contains(QStringLiteral("The page cannot be shown."));
    })) << statuses.join(u'|').toStdString();
}

TEST_F(WebBrowser, NothingIsDownloadedOrKept) {
    // An off-the-record profile keeps cookies, cache and history in memory and writes none of them
    // to disk.
    EXPECT_TRUE(browser->Profile()->isOffTheRecord());
    browser->Navigate(Service("/file"));
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return statuses.contains(u"Files cannot be downloaded here."_qs); }));
    EXPECT_TRUE(results.empty());
}

}  // namespace

/*
 * Drives the browser pane against a small HTTP server run by the test and checks navigation,
 * links, scripts, find, hovering and progress. Handlers set before each test gather completions,
 * navigations and opened addresses in the fixture; a test starts an action, lets events run until
 * one of these changes, then compares. Scripts return their answer through the page variable
 * result, which is also how the place of an element to click is found. The server's request list
 * tells a link that was fetched from one that was only reported.
 */
#include "JebOpenLink.h"
#include "TestHttpServer.h"
#include "TestWait.h"
#include "VeyHTMLBrowser.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

namespace {

// One link with no target, one to a place on the same page and one with a frame target; the script
// leaves a value in result, the variable that ExecScript reads back.
const char kLinkPage[] =
    "<html><body><p><a id=\"next\" href=\"/next\">next</a> <a id=\"here\" href=\"#x\" "
    "target=\"_top\">here</a> <a id=\"away\" href=\"/away\" target=\"frame\">away</a></p>"
    "<p id=\"x\">find me</p><script>var result = 'from page';</script></body></html>";

class BrowserPane : public ::testing::Test {
protected:
    void SetUp() override {
        server.On("GET", "/start", TTestReply::Of(200, kLinkPage, "text/html"));
        server.On("GET", "/next", TTestReply::Of(200, "<p>second page</p>", "text/html"));
        server.On("GET", "/away", TTestReply::Of(200, "<p>away</p>", "text/html"));
        container.resize(800, 600);
        container.show();
        pane = MakeInterfaced<TVeyHTMLBrowser>();
        pane->SetOnDocumentComplete([this] { ++completed; });
        pane->SetOnBeforeNavigate([this](const QString& url) { navigations.append(url); });
        // SetOpener gives back the opener it replaces, which TearDown puts back. This one records
        // the address and returns true, so a test opens no real browser.
        previousOpener = TJebOpenLink::SetOpener([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
    }
    void TearDown() override {
        // The pane goes first: its handlers write to this fixture, and nothing it still does
        // should reach the opener restored next.
        pane = nullptr;
        TJebOpenLink::SetOpener(std::move(previousOpener));
    }
    void Show() {
        uintptr_t handle = 0;
        pane->ShowInContainer(&container, handle);
        ASSERT_NE(handle, 0u);
    }
    bool WaitComplete(int count) {
        // The count runs on for the whole test, so a second load is waited for with 2.
        return ProcessEventsUntil([&] { return completed >= count; });
    }
    QString Url(const char* path) { return QString::fromStdString(server.Url(path)); }
    QString Script(const QString& script) {
        QString result;
        // An empty script runs nothing new and just reads the result variable as it stands.
        EXPECT_TRUE(pane->ExecScript(script, result));
        return result;
    }
    QPoint CenterOf(const char* id) {
        // The rectangle is relative to the visible page, as are mouse positions in the widget at
        // normal zoom. Left 10, width 30, top 8 and height 20 give 25,18.
        const QStringList center =
            Script(QStringLiteral("var r = document.getElementById('%1').getBoundingClientRect();"
                                  " result = (r.left + r.width / 2) + ',' + (r.top + r.height / 2)")
                       .arg(QLatin1StringView(id)))
                .split(u',');
        if (center.size() != 2)
            return {};
        return QPoint(int(center[0].toDouble()), int(center[1].toDouble()));
    }
    QWidget* Input() {
        // Mouse events go to the inner widget that acts as focus proxy, since that is the one
        // passing input to the page.
        return pane->View()->focusProxy() ? pane->View()->focusProxy() : pane->View();
    }
    void Click(const char* id) {
        const QStringList center =
            Script(QStringLiteral("var r = document.getElementById('%1').getBoundingClientRect();"
                                  " result = (r.left + r.width / 2) + ',' + (r.top + r.height / 2)")
                       .arg(QLatin1StringView(id)))
                .split(u',');
        ASSERT_EQ(center.size(), 2);
        QWidget* input = pane->View()->focusProxy() ? pane->View()->focusProxy() : pane->View();
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(center[0].toDouble()), int(center[1].toDouble())));
    }
    bool ServerSaw(const std::string& path) {
        for (const TTestRequest& request : server.Requests())
            if (request.path == path)
                return true;
        return false;
    }

    TTestHttpServer server;
    QWidget container;
    IPtr<TVeyHTMLBrowser> pane;
    int completed = 0;
    QStringList navigations;
    QStringList opened;
    TJebOpenLink::TOpener previousOpener;
};

TEST_F(BrowserPane, NothingHappensBeforeItIsShown) {
    QString result = QStringLiteral("untouched");
    EXPECT_FALSE(pane->ExecScript(QString(), result));
    int found = -1;
    pane->SetOnFindResult([&](uint8_t code) { found = code; });
    pane->Find(QStringLiteral("x"), TJovFindOptionsRec{});
    EXPECT_EQ(found, 1);
    pane->LoadFromString(QStringLiteral("<p>x</p>"));
    pane->GoBack();
    EXPECT_EQ(result.toStdString(), "untouched");
}

TEST_F(BrowserPane, ASecondShowLeavesTheHandleAlone) {
    Show();
    uintptr_t handle = 7;
    pane->ShowInContainer(&container, handle);
    EXPECT_EQ(handle, 7u);
}

// The host's window may go first and take the control with it.
TEST_F(BrowserPane, OutlivesItsContainer) {
    auto own = std::make_unique<QWidget>();
    uintptr_t handle = 0;
    pane->ShowInContainer(own.get(), handle);
    own.reset();
    pane->LoadFromString(QStringLiteral("<p>x</p>"));
    pane->Stop();
    QString text = QStringLiteral("kept");
    pane->GetSelectedText(text);
    // The text must come back empty, not as it was: a remaining "kept" would mean the call had
    // left it alone.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(pane->ExecScript(QString(), text));
    EXPECT_FALSE(pane->IsFocused());
}

TEST_F(BrowserPane, AfterLoadFromStringALinkIsOnlyReported) {
    Show();
    pane->SetOpenLinksInNewWindow(false);
    // A page loaded from text has no server address to resolve /next against, so the link is given
    // in full.
    pane->LoadFromString(QString::fromUtf8(kLinkPage).replace(
        QStringLiteral("href=\"/next\""), QStringLiteral("href=\"%1\"").arg(Url("/next"))));
    ASSERT_TRUE(WaitComplete(1));
    Click("next");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !navigations.isEmpty(); }));
    EXPECT_EQ(navigations.last(), Url("/next"));
    (void)Script(QString());
    // The empty script before this makes a round trip to the page, so the check does not come
    // straight after the report.
    EXPECT_FALSE(ServerSaw("/next"));
    EXPECT_EQ(completed, 1);
}

TEST_F(BrowserPane, AfterNavigateALinkLoadsInThePane) {
    Show();
    pane->SetOpenLinksInNewWindow(false);
    pane->Navigate(Url("/start"));
    ASSERT_TRUE(WaitComplete(1));
    Click("next");
    ASSERT_TRUE(WaitComplete(2));
    QString location;
    pane->GetLocationURL(location);
    EXPECT_EQ(location, Url("/next"));
    EXPECT_TRUE(ServerSaw("/next"));
}

struct TTargetCase {
    const char* name;
    bool newWindows;
    const char* targets;  // of the links next, here, away
};

void PrintTo(const TTargetCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserPaneTargets : public BrowserPane, public ::testing::WithParamInterface<TTargetCase> {};

TEST_P(BrowserPaneTargets, LinksGetTheirTargetsOnCompletion) {
    Show();
    pane->SetOpenLinksInNewWindow(GetParam().newWindows);
    pane->Navigate(Url("/start"));
    ASSERT_TRUE(WaitComplete(1));
    // getAttribute gives null for a missing target and join writes null as nothing: _blank,,_blank
    // means that next and away open new windows and here has no target, although the page gave it
    // _top.
    EXPECT_EQ(Script(QStringLiteral("result = Array.from(document.links).map("
                                    "a => a.getAttribute('target')).join(',')"))
                  .toStdString(),
              GetParam().targets);
}

const TTargetCase kTargetCases[] = {
    {"new_windows", true, "_blank,,_blank"},
    {"same_window", false, ",,"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrowserPaneTargets, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserPane, NewWindowsOpenInTheUsersBrowser) {
    Show();
    // SetOpenLinksInNewWindow is not called here, so the pane's own default is what sends the
    // click to the opener.
    pane->Navigate(Url("/start"));
    ASSERT_TRUE(WaitComplete(1));
    Click("away");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{Url("/away")});
    QString location;
    pane->GetLocationURL(location);
    EXPECT_EQ(location, Url("/start"));
    EXPECT_FALSE(ServerSaw("/away"));
}

// Only a plain web address counts as a hovered link.
TEST_F(BrowserPane, HoveringReportsStatusAndPlainWebLinks) {
    Show();
    QStringList status;
    QStringList hovered;
    pane->SetOnStatusText([&](QString& text) { status.append(text); });
    pane->SetOnLinkHover([&](QString& link) { hovered.append(link); });
    pane->LoadFromString(QStringLiteral(
        "<p style=\"font-size: 40px\"><a id=\"secure\" href=\"https://127.0.0.1:1/s\">secure</a>"
        "<br><br><a id=\"plain\" href=\"http://127.0.0.1:1/p\">plain</a></p>"));
    ASSERT_TRUE(WaitComplete(1));
    QTest::mouseMove(Input(), CenterOf("secure"));
    // Waiting for the status shows that the first hover has been handled before the mouse moves
    // on; only then does its absence from hovered mean something.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return status.contains(QStringLiteral("https://127.0.0.1:1/s")); }));
    QTest::mouseMove(Input(), CenterOf("plain"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !hovered.isEmpty(); }));
    EXPECT_EQ(hovered, QStringList{QStringLiteral("http://127.0.0.1:1/p")});
}

TEST_F(BrowserPane, ProgressIsAPercentOfTheMaximum) {
    int percent = -1;
    EXPECT_TRUE(VeyProgressPercent(50, 200, percent));
    EXPECT_EQ(percent, 25);
    // A maximum of 0 is refused, as there is nothing to divide by, and percent keeps its 25.
    EXPECT_FALSE(VeyProgressPercent(50, 0, percent));
    EXPECT_EQ(percent, 25);
    Show();
    QList<int> reported;
    pane->SetOnProgress([&](int32_t& value) { reported.append(value); });
    pane->Navigate(Url("/start"));
    ASSERT_TRUE(WaitComplete(1));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), 100);
}

TEST_F(BrowserPane, ExecScriptReadsThePagesResult) {
    Show();
    pane->Navigate(Url("/start"));
    ASSERT_TRUE(WaitComplete(1));
    EXPECT_EQ(Script(QString()).toStdString(), "from page");
    EXPECT_EQ(Script(QStringLiteral("var result = 6 * 7")).toStdString(), "42");
    // var makes result a global of the page, so the 42 stays for the next empty script.
    EXPECT_EQ(Script(QString()).toStdString(), "42");
    QString untouched = QStringLiteral("x");
    EXPECT_FALSE(pane->ExecScript(QStringLiteral("throw new Error('no')"), untouched));
}

TEST_F(BrowserPane, FindReportsItsCode) {
    Show();
    QList<int> codes;
    pane->SetOnFindResult([&](uint8_t code) { codes.append(code); });
    pane->Navigate(Url("/start"));
    ASSERT_TRUE(WaitComplete(1));
    TJovFindOptionsRec options;
    options.Origin = 0;
    pane->Find(QStringLiteral("FIND me"), options);
    pane->Find(QStringLiteral("absent"), options);
    // Both codes are there as soon as Find returns: 0 for a match, 1 for none. The match ignores
    // case with these options, and the failed second search leaves the first match selected.
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 1);
    QString selected;
    pane->GetSelectedText(selected);
    EXPECT_EQ(selected.toStdString(), "find me");
}

// "#" and "%" are part of a file name, not of an address.
TEST_F(BrowserPane, LoadFromFileTakesAnyFileName) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a #1 100% b.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>file page</p>");
    file.close();
    Show();
    pane->LoadFromFile(path);
    ASSERT_TRUE(WaitComplete(1));
    EXPECT_EQ(Script(QStringLiteral("result = document.body.innerText")).toStdString(),
              "file page");
    pane->LoadFromFile(folder.filePath(QStringLiteral("missing.html")));
    // Checked straight after the call, with no events run: asking for a missing file must leave
    // the pane loaded.
    EXPECT_TRUE(pane->Loaded());
}

TEST_F(BrowserPane, ALargeTextLoadsWhole) {
    Show();
    // Three MiB, 3,145,728 letters, is over the 2 MB that QWebEngineView's setHtml can show, so
    // the pane has to bring in a text of this size another way.
    const QString big =
        QStringLiteral("<p id=\"end\">") + QString(3 * 1024 * 1024, u'x') + QStringLiteral("</p>");
    pane->LoadFromString(big);
    ASSERT_TRUE(WaitComplete(1));
    EXPECT_EQ(Script(QStringLiteral("result = document.getElementById('end').textContent.length"))
                  .toStdString(),
              std::to_string(3 * 1024 * 1024));
}

}  // namespace

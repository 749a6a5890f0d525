// The authorization window over Fenwyr's real browser and a loopback
// service, and its frame over a scripted browser object.
#include "Exception.h"
#include "KibFrameHTMLBrowser.h"
#include "KibLibraryLoader.h"
#include "KibOAuthWebLogin.h"
#include "KibWebBrowserIntf.h"
#include "TestHttpServer.h"
#include "TestWait.h"
#include "TestWidgetApp.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// WebEngine takes its start-up settings before the application object is
// made; as root it runs without its sandbox.
const bool kWebEngineSettings = [] {
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

void WhenModal(QWidget* window, std::function<void()> steps) {
    QTimer::singleShot(10, window, [window, steps] {
        if (QApplication::activeModalWidget() != window) {
            WhenModal(window, steps);
            return;
        }
        steps();
    });
}

void Pause(int ms) {
    bool done = false;
    QTimer::singleShot(ms, qApp, [&] { done = true; });
    (void)ProcessEventsUntil([&] { return done; });
}

// Saves a picture of the window when TARNWICK_SCREENSHOTS names a folder.
void Shot(QWidget& widget, const char* name) {
    const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QCoreApplication::processEvents();
    widget.grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Records what the frame asks of it; the test fires its events.
class TScriptedBrowser : public TInterfacedObjectOf<IKibWebBrowser> {
public:
    void SetHostId(int32_t value) override { calls << QStringLiteral("host %1").arg(value); }
    void SetMode(uint8_t value) override { calls << QStringLiteral("mode %1").arg(value); }
    void SetOnResult(const TKibWebBrowserResultEvent& value) override { onResult = value; }
    void SetOnStatusText(const TKibWebBrowserStatusTextEvent& value) override {
        onStatusText = value;
    }
    void ShowIn(QWidget* parent, uintptr_t& handle) override {
        calls << QStringLiteral("show in %1").arg(parent ? parent->objectName() : QString());
        handle = reinterpret_cast<uintptr_t>(&window);
    }
    void Reserved8() override {}
    void Reserved9() override {}
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void Navigate(const QString& URL) override { calls << QStringLiteral("navigate ") + URL; }

    QStringList calls;
    TKibWebBrowserResultEvent onResult;
    TKibWebBrowserStatusTextEvent onStatusText;
    QWidget window;
};

class OAuthWebLogin : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        if (!dmApplicationMain()) {
            SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
            ownModule = true;
        }
    }
    void TearDown() override {
        TframHTMLBrowser::SetBrowserFactory({});
        if (ownModule)
            SetdmApplicationMain(nullptr);
    }
    // The frame and window take the scripted browser.
    TScriptedBrowser* UseScripted() {
        scripted = MakeInterfaced<TScriptedBrowser>();
        TframHTMLBrowser::SetBrowserFactory(
            [this] { return IPtr<IKibWebBrowser>(scripted.get()); });
        return scripted.get();
    }
    [[nodiscard]] bool Registered(uintptr_t handle) const {
        for (const TJovDialogWindowRec& entry : dmApplicationMain()->DialogWindows())
            if (entry.Mode == 4 && entry.Handle == static_cast<HWND>(handle))
                return true;
        return false;
    }

    bool ownModule = false;
    IPtr<TScriptedBrowser> scripted;
};

TEST_F(OAuthWebLogin, ExecuteResetsThenSetsHostModeAndAddress) {
    TScriptedBrowser* browser = UseScripted();
    const auto window = std::make_unique<TfrmKibOAuthWebLogin>();
    EXPECT_EQ(window->windowTitle().toStdString(), "Account Authorization");
    QString verifier = QStringLiteral("old");
    WhenModal(window.get(), [&] {
        EXPECT_TRUE(Registered(reinterpret_cast<uintptr_t>(&browser->window)));
        browser->onResult(TKibWebBrowserResultRec{1, QStringLiteral("v-1")});
    });
    EXPECT_TRUE(window->Execute(89, TfrmKibOAuthWebLogin::ModeMicroBlog, verifier,
                                QStringLiteral("http://127.0.0.1:9/authorize")));
    EXPECT_EQ(verifier.toStdString(), "v-1");
    EXPECT_EQ(browser->calls.join(u'|').toStdString(),
              "mode 0|show in pnBrowser|host 89|mode 1|navigate http://127.0.0.1:9/authorize");

    // A second use attaches again without a second registration.
    WhenModal(window.get(), [&] { browser->onResult(TKibWebBrowserResultRec{1, u"v-2"_qs}); });
    EXPECT_TRUE(window->Execute(89, 0, verifier, QStringLiteral("http://127.0.0.1:9/a")));
    EXPECT_EQ(verifier.toStdString(), "v-2");
    int registrations = 0;
    for (const TJovDialogWindowRec& entry : dmApplicationMain()->DialogWindows())
        registrations += entry.Handle == reinterpret_cast<HWND>(&browser->window) ? 1 : 0;
    EXPECT_EQ(registrations, 1);
}

// Any result closes the window with OK; only result 1 carries a verifier.
TEST_F(OAuthWebLogin, AResultClosesTheWindowAndOnlyResultOneGivesTheVerifier) {
    struct Case {
        uint8_t result;
        const char* text;
        const char* verifier;
    };
    const Case cases[] = {
        {1, "abc", "abc"}, {0, "abc", ""}, {2, "abc", ""}, {255, "x", ""}, {1, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.result) << " " << c.text);
        TScriptedBrowser* browser = UseScripted();
        TfrmKibOAuthWebLogin window;
        QString verifier = QStringLiteral("old");
        WhenModal(&window, [&] {
            browser->onResult(TKibWebBrowserResultRec{c.result, QString::fromLatin1(c.text)});
        });
        EXPECT_TRUE(window.Execute(1, 0, verifier, QStringLiteral("http://127.0.0.1:9/")));
        EXPECT_EQ(verifier.toStdString(), c.verifier);
    }
}

TEST_F(OAuthWebLogin, ClosedByTheUserGivesFalseAndNoVerifier) {
    struct Case {
        const char* name;
        std::function<void(TfrmKibOAuthWebLogin&)> close;
    };
    const Case cases[] = {
        {"close box", [](TfrmKibOAuthWebLogin& w) { w.close(); }},
        {"Esc",
         [](TfrmKibOAuthWebLogin& w) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&w, &press);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)UseScripted();
        TfrmKibOAuthWebLogin window;
        QString verifier = QStringLiteral("old");
        WhenModal(&window, [&] { c.close(window); });
        EXPECT_FALSE(window.Execute(1, 0, verifier, QStringLiteral("http://127.0.0.1:9/")));
        EXPECT_TRUE(verifier.isEmpty());
    }
}

TEST_F(OAuthWebLogin, StatusTextsShowOrHideThePanel) {
    TScriptedBrowser* browser = UseScripted();
    TframHTMLBrowser frame(nullptr);
    frame.resize(403, 300);
    frame.show();
    struct Case {
        const char* text;
        bool shown;
    };
    const Case cases[] = {{"Opening page http://127.0.0.1/...", true},
                          {"Done", false},
                          {"done", true},
                          {"   ", false},
                          {"Loading", true},
                          {"", false},
                          {" Done", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        browser->onStatusText(QString::fromLatin1(c.text));
        EXPECT_EQ(frame.lmdpnfProgressStatus()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(frame.lblStatus()->text().toStdString(), c.text);
        }
    }
}

// Lower left, half the frame wide, a half going to the even neighbour.
TEST_F(OAuthWebLogin, TheStatusPanelTakesTheLowerLeftHalf) {
    TScriptedBrowser* browser = UseScripted();
    TframHTMLBrowser frame(nullptr);
    frame.show();
    browser->onStatusText(QStringLiteral("Opening"));
    for (const auto& [width, half] : {std::pair{400, 200}, {401, 200}, {403, 202}, {405, 202}}) {
        SCOPED_TRACE(width);
        frame.resize(width, 300);
        QCoreApplication::processEvents();
        const QRect place = frame.lmdpnfProgressStatus()->geometry();
        EXPECT_EQ(place.left(), 0);
        EXPECT_EQ(place.width(), half);
        EXPECT_EQ(place.bottom() + 1, 300);
    }
}

TEST_F(OAuthWebLogin, OnlyKindsZeroToTwoReachTheBrowser) {
    TScriptedBrowser* browser = UseScripted();
    TframHTMLBrowser frame(nullptr);
    for (int kind : {0, 1, 2, 3, 255, -1})
        frame.SetMode(kind);
    EXPECT_EQ(browser->calls.join(u'|').toStdString(), "mode 0|mode 1|mode 2");
}

TEST_F(OAuthWebLogin, WithoutABrowserTheWindowIsNotMade) {
    TframHTMLBrowser::SetBrowserFactory([] { return IPtr<IKibWebBrowser>(); });
    try {
        TfrmKibOAuthWebLogin window;
        ADD_FAILURE() << "made without a browser";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().toStdString(), "The web browser cannot be started.");
    }
}

// Fenwyr's browser and a service of ours on loopback.
class OAuthWebLoginPage : public OAuthWebLogin {
protected:
    void SetUp() override {
        OAuthWebLogin::SetUp();
        ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Fenwyr.dll")));
        service.On("GET", "/authorize",
                   TTestReply::Of(200,
                                  "<html><head><title>Authorize</title><style>"
                                  "button { position: absolute; left: 20px; top: 80px;"
                                  " width: 240px; height: 60px; }</style></head><body>"
                                  "<h2>Allow Tarnwick to use your account?</h2>"
                                  "<form method=\"post\" action=\"/authorize\">"
                                  "<input type=\"hidden\" name=\"oauth_token\" value=\"rt\">"
                                  "<button id=\"allow\">Allow</button></form>"
                                  "<p style=\"position: absolute; top: 160px\">"
                                  "<a href=\"/help\">What does this mean?</a></p></body></html>",
                                  "text/html"));
        service.On(
            "POST", "/authorize",
            TTestReply::Redirect(callback.Url("/cb") + "?oauth_token=rt&oauth_verifier=9Q7"));
        callback.On("GET", "/cb", TTestReply::Of(200, "<p>back</p>", "text/html"));
    }
    // Waits for the page to show: the status panel was shown and hidden again.
    bool WaitShown(TfrmKibOAuthWebLogin& window) {
        QWidget* panel = window.framHTMLBrowser()->lmdpnfProgressStatus();
        const bool loaded =
            ProcessEventsUntil([&] { return service.Requests().size() >= 1 && panel->isHidden(); });
        Pause(300);
        return loaded;
    }
    QWidget* PageInput(TfrmKibOAuthWebLogin& window) {
        auto* view = window.findChild<QWidget*>(QStringLiteral("KibWebBrowserView"));
        if (!view)
            return nullptr;
        return view->focusProxy() ? view->focusProxy() : view;
    }

    TTestHttpServer service;
    TTestHttpServer callback;
};

TEST_F(OAuthWebLoginPage, TheFormPostToTheCallbackClosesTheWindowWithItsVerifier) {
    TfrmKibOAuthWebLogin window;
    QString verifier;
    WhenModal(&window, [&] {
        ASSERT_TRUE(WaitShown(window));
        QWidget* input = PageInput(window);
        ASSERT_TRUE(input);
        // A link under the pointer shows its address in the status panel.
        QWidget* panel = window.framHTMLBrowser()->lmdpnfProgressStatus();
        QTest::mouseMove(input, QPoint(40, 176));
        EXPECT_TRUE(ProcessEventsUntil([&] { return !panel->isHidden(); }));
        EXPECT_EQ(window.framHTMLBrowser()->lblStatus()->text().toStdString(),
                  service.Url("/help"));
        Shot(window, "oauth-web-login");
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(140, 110));
    });
    EXPECT_TRUE(window.Execute(3, 0, verifier, QString::fromStdString(service.Url("/authorize"))));
    EXPECT_EQ(verifier.toStdString(), "9Q7");
    bool posted = false;
    for (const TTestRequest& request : service.Requests())
        posted = posted || (request.method == "POST" && request.body == "oauth_token=rt");
    EXPECT_TRUE(posted);
}

TEST_F(OAuthWebLoginPage, APageThatGivesNothingStaysUntilTheUserClosesIt) {
    TfrmKibOAuthWebLogin window;
    QString verifier = QStringLiteral("old");
    WhenModal(&window, [&] {
        ASSERT_TRUE(WaitShown(window));
        window.close();
    });
    EXPECT_FALSE(window.Execute(3, 0, verifier, QString::fromStdString(service.Url("/authorize"))));
    EXPECT_TRUE(verifier.isEmpty());
}

}  // namespace

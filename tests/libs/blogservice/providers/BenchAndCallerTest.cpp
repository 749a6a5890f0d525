// The bench itself, and what the providers rely on in Brackel's caller:
// redirects off and on, held logins, a disconnect from another thread, and
// the connect-to table that keeps every request on loopback.

#include "JebHTTPErrorCodes.h"
#include "Support.h"

#include <QBuffer>
#include <QStringEncoder>

#include <chrono>
#include <thread>

using namespace providers_test;

namespace {

const std::string kSibling = "http://other.sites.test";
const std::string kSecure = "https://secure.sites.test";

class Bench : public ::testing::Test {
protected:
    IPtr<IJebHTTPSettings> settings_ = Settings();
    TSiteReplay bench_{*settings_, {{"site", kSite}, {"sibling", kSibling}, {"secure", kSecure}}};

    bool GetText(IJebHTTPCaller& caller, const std::string& url, QByteArray& reply) {
        return caller.GetText(Q(url), reply);
    }
    bool PostForm(IJebHTTPCaller& caller, const std::string& url, const QByteArray& form) {
        QByteArray body = form;
        QBuffer buffer(&body);
        buffer.open(QIODevice::ReadOnly);
        QByteArray reply;
        caller.SetContentType(QStringLiteral("application/x-www-form-urlencoded"));
        return caller.PostForText(Q(url), &buffer, reply);
    }
};

TEST_F(Bench, AMatchingScriptPassesAndRepliesInThePagesCharset) {
    TReplayExchange page = Get("site", "/a?x=1", "<p>中文页面</p>");
    page.Charset = "GBK";
    page.Headers = {{"Referer", "http://pages.sites.test/start"}};
    TReplayExchange packed = Get("secure", "/packed", "packed body");
    packed.Gzip = true;
    bench_.Expect({page, packed});
    const IPtr<IJebHTTPCaller> caller = NewCaller();
    caller->SetReferer(QStringLiteral("http://pages.sites.test/start"));
    QByteArray reply;
    ASSERT_TRUE(GetText(*caller, kSite + "/a?x=1", reply));
    EXPECT_EQ(reply, QStringEncoder("GBK").encode(QStringLiteral("<p>中文页面</p>")));
    caller->SetReferer(QString());
    caller->SetAcceptEncoding(QStringLiteral("gzip"));
    ASSERT_TRUE(GetText(*caller, kSecure + "/packed", reply));
    EXPECT_EQ(reply, QByteArray("packed body"));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bench, EveryDepartureFromTheScriptFailsWithWhatWasExpected) {
    struct Case {
        const char* name;
        std::function<void(IJebHTTPCaller&)> send;
        const char* verdictHolds;
    };
    const Case cases[] = {
        {"a wrong field order",
         [this](IJebHTTPCaller& c) { (void)PostForm(c, kSite + "/form", "b=2&a=1"); },
         "form fields differ: got [b=2] [a=1], expected [a=1] [b=2]"},
        {"a missing Referer",
         [this](IJebHTTPCaller& c) { (void)PostForm(c, kSite + "/form", "a=1&b=2"); },
         "missing Referer"},
        {"an unlisted host",
         [this](IJebHTTPCaller& c) {
             QByteArray reply;
             EXPECT_FALSE(GetText(c, "http://elsewhere.test/form", reply));
             TVeyExecutionStatusRec status;
             c.GetLastError(status);
             EXPECT_EQ(status.ErrorCode, JebHTTPError::ConnectRefused);
         },
         "unused exchange 1: POST site /form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSiteReplay bench(*settings_, {{"site", kSite}});
        TReplayExchange form;
        form.Role = "site";
        form.Method = "POST";
        form.Target = "/form";
        form.CheckForm = true;
        form.Form = {{"a", "1"}, {"b", "2"}};
        if (std::string(c.name) == "a missing Referer")
            form.Headers = {{"Referer", "http://pages.sites.test/"}};
        bench.Expect(form);
        const IPtr<IJebHTTPCaller> caller = NewCaller();
        c.send(*caller);
        EXPECT_NE(bench.Verdict().find(c.verdictHolds), std::string::npos) << bench.Verdict();
    }
}

TEST_F(Bench, AnExtraRequestGets599AndFails) {
    bench_.Expect(Get("site", "/one", "one"));
    const IPtr<IJebHTTPCaller> caller = NewCaller();
    QByteArray reply;
    ASSERT_TRUE(GetText(*caller, kSite + "/one", reply));
    EXPECT_FALSE(GetText(*caller, kSite + "/two", reply));
    EXPECT_EQ(caller->GetResponseCode(), 599);
    EXPECT_EQ(bench_.Verdict(), "extra request GET site /two\n");
}

TEST_F(Bench, ADomainCookieReachesASiblingHost) {
    TReplayExchange login = Get("site", "/login", "ok");
    login.SetCookies = {"sid=abc; domain=.sites.test; path=/", "own=1; path=/"};
    TReplayExchange sibling = Get("sibling", "/page", "in");
    sibling.Headers = {{"Cookie", "sid=abc"}};
    bench_.Expect({login, sibling});
    const IPtr<IJebHTTPCaller> caller = NewCaller();
    caller->KeepCookies();
    QByteArray reply;
    ASSERT_TRUE(GetText(*caller, kSite + "/login", reply));
    ASSERT_TRUE(GetText(*caller, kSibling + "/page", reply));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST(ConnectTo, TakesLoopbackTargetsOnlyAndPutsTheTableBack) {
    const IPtr<IJebHTTPSettings> settings = Settings();
    const QStringList before = settings->GetConnectTo();
    EXPECT_FALSE(settings->SetConnectTo({QStringLiteral("a.test:80:10.0.0.1:80")}, 9));
    EXPECT_FALSE(settings->SetConnectTo({QStringLiteral("a.test:80:localhost:80")}, 9));
    EXPECT_FALSE(settings->SetConnectTo({QStringLiteral("a.test:80:127.0.0.1:80")}, 0));
    EXPECT_EQ(settings->GetConnectTo(), before);
    {
        TSiteReplay bench(*settings, {{"site", kSite}});
        const QStringList table = settings->GetConnectTo();
        ASSERT_FALSE(table.isEmpty());
        EXPECT_EQ(table.last(), QStringLiteral("::127.0.0.1:%1").arg(bench.RefusedPort()));
    }
    EXPECT_EQ(settings->GetConnectTo(), before);
}

// ------------------------------------------------------------- the caller

TEST_F(Bench, RedirectsOffFailWith9AndNameTheTargetOnFollowWith24) {
    TReplayExchange moved = Get("site", "/old", "", 302);
    moved.Location = kSite + "/new";
    bench_.Expect({moved, moved, Get("site", "/new", "arrived")});
    const IPtr<IJebHTTPCaller> caller = NewCaller();
    QString redirected;
    caller->SetOnRedirect([&redirected](const QString& url) { redirected = url; });
    QByteArray reply;
    caller->SetHandleRedirects(false);
    EXPECT_FALSE(GetText(*caller, kSite + "/old", reply));
    TVeyExecutionStatusRec status;
    caller->GetLastError(status);
    EXPECT_EQ(status.ErrorCode, JebHTTPError::RedirectNotFollowed);
    EXPECT_EQ(Std(redirected), kSite + "/new");
    EXPECT_EQ(Std(caller->GetRedirectLocation()), kSite + "/new");

    caller->SetHandleRedirects(true);
    redirected.clear();
    ASSERT_TRUE(GetText(*caller, kSite + "/old", reply));
    EXPECT_EQ(reply, QByteArray("arrived"));
    caller->GetLastError(status);
    EXPECT_TRUE(status.Success);
    EXPECT_EQ(status.ErrorCode, JebHTTPError::FollowedRedirects);
    EXPECT_EQ(Std(redirected), kSite + "/new");
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bench, AHeldLoginRestoresIntoAFreshCallerButNotWithAnotherPassword) {
    TReplayExchange login = Get("site", "/login", "in");
    login.SetCookies = {"session=s1; path=/"};
    TReplayExchange held = Get("site", "/mine", "mine");
    held.Headers = {{"Cookie", "session=s1"}};
    TReplayExchange stranger = Get("site", "/mine", "not yours");
    stranger.AbsentHeaders = {"Cookie"};
    bench_.Expect({login, held, stranger});

    const QString user = QStringLiteral("held-%1").arg(QDateTime::currentMSecsSinceEpoch());
    {
        const IPtr<IJebHTTPCaller> first = NewCaller();
        first->KeepCookies();
        EXPECT_FALSE(first->RestoreLogin(42, QString(), user, QStringLiteral("right"), QString()));
        QByteArray reply;
        ASSERT_TRUE(GetText(*first, kSite + "/login", reply));
        first->SetLoginState(true, QString());
    }
    QByteArray reply;
    const IPtr<IJebHTTPCaller> fresh = NewCaller();
    fresh->KeepCookies();
    ASSERT_TRUE(fresh->RestoreLogin(42, QString(), user, QStringLiteral("right"), QString()));
    ASSERT_TRUE(GetText(*fresh, kSite + "/mine", reply));
    const IPtr<IJebHTTPCaller> other = NewCaller();
    other->KeepCookies();
    EXPECT_FALSE(other->RestoreLogin(42, QString(), user, QStringLiteral("wrong"), QString()));
    ASSERT_TRUE(GetText(*other, kSite + "/mine", reply));
    EXPECT_EQ(bench_.Verdict(), "");
}

TEST_F(Bench, DisconnectFromAnotherThreadEndsAHeldAnswerAtOnce) {
    TReplayExchange slow = Get("site", "/slow", "late");
    slow.HoldMs = 30000;
    bench_.Expect(slow);
    const IPtr<IJebHTTPCaller> caller = NewCaller();
    std::thread stopper([&caller] {
        while (!caller->IsConnected())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        caller->Disconnect();
    });
    const auto started = std::chrono::steady_clock::now();
    QByteArray reply;
    EXPECT_FALSE(GetText(*caller, kSite + "/slow", reply));
    const auto took = std::chrono::steady_clock::now() - started;
    stopper.join();
    TVeyExecutionStatusRec status;
    caller->GetLastError(status);
    EXPECT_EQ(status.ErrorCode, JebHTTPError::Cancelled);
    // Far below the hold: the disconnect, not the answer, ended it.
    EXPECT_LT(took, std::chrono::seconds(5));
}

}  // namespace

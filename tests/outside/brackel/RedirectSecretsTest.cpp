#include "Brackel.h"
#include "JebHTTPCaller.h"
#include "JebHTTPErrorCodes.h"
#include "TestHttpServer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QBuffer>

#include <functional>

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

struct TSent {
    bool ok = false;
    TVeyExecutionStatusRec status;
    QByteArray reply;
};

TSent Post(IJebHTTPCaller& caller, const std::string& url, const QByteArray& form) {
    TSent sent;
    QByteArray bytes = form;
    QBuffer body(&bytes);
    body.open(QIODevice::ReadOnly);
    caller.SetContentType("application/x-www-form-urlencoded");
    sent.ok = caller.PostForText(FromStd(url), &body, sent.reply);
    caller.GetLastError(sent.status);
    return sent;
}

TSent Get(IJebHTTPCaller& caller, const std::string& url) {
    TSent sent;
    sent.ok = caller.GetText(FromStd(url), sent.reply);
    caller.GetLastError(sent.status);
    return sent;
}

// A request redirected by the home server, to itself, to another port, or to
// another name of 127.0.0.1 ("localhost", same port): what is followed, and
// what reaches the other address.
TEST(HTTPCallerRedirects, SecretsStayHomeAndBodiesStayWithTheirHost) {
    TTestHttpServer home;
    TTestHttpServer other;
    home.On("GET", "/done", TTestReply::Of(200, "home page"));
    home.On("POST", "/done", TTestReply::Of(200, "home post"));
    other.On("GET", "/done", TTestReply::Of(200, "other page"));
    other.On("POST", "/done", TTestReply::Of(200, "other post"));
    const std::string otherPort = other.Url("/done");
    const std::string otherName = "http://localhost:" + std::to_string(home.Port()) + "/done";
    const QByteArray signIn = "su=ann&service=blog&sp=+s3cret+";
    const QByteArray article = "title=Hello&text=world";

    using TSend = std::function<TSent(IJebHTTPCaller&, const std::string&)>;
    const TSend postSignIn = [&](IJebHTTPCaller& c, const std::string& url) {
        return Post(c, url, signIn);
    };
    const TSend postOtherSignIn = [](IJebHTTPCaller& c, const std::string& url) {
        return Post(c, url, "registEmail=ann&registPW=s3cret");
    };
    const TSend postArticle = [&](IJebHTTPCaller& c, const std::string& url) {
        return Post(c, url, article);
    };
    const TSend getWithAccount = [](IJebHTTPCaller& c, const std::string& url) {
        c.SetSiteAccount(0, 0, "ann", "s3cret", 0);
        return Get(c, url);
    };
    const TSend getWithAuthorization = [](IJebHTTPCaller& c, const std::string& url) {
        c.AddHeaderLine("Authorization", "Bearer s3cret");
        return Get(c, url);
    };
    const TSend getWithToken = [](IJebHTTPCaller& c, const std::string& url) {
        return Get(c, url + "?access_token=s3cret");
    };
    const TSend getPlain = [](IJebHTTPCaller& c, const std::string& url) {
        c.SetCustomHeaders({"X-Plain: 1"});
        return Get(c, url);
    };

    struct TCase {
        const char* name;
        TSend send;
        int status;
        std::string target;     // where the redirect points
        bool followed;
        std::string refusal;    // part of the error text when not followed
        std::string method = {};  // of the request that arrives at the target
        std::string body = {};    // its body
    };
    const std::string signInRefused = "The server sent the sign-in to another address (";
    const TCase cases[] = {
        {"sign-in form to another port", postSignIn, 307, otherPort, false,
         signInRefused + "127.0.0.1:" + std::to_string(other.Port()) + "); it was not followed."},
        {"sign-in form to another name", postSignIn, 302, otherName, false,
         signInRefused + "localhost:" + std::to_string(home.Port()) + "); it was not followed."},
        {"another sign-in form to another port", postOtherSignIn, 303, otherPort, false,
         signInRefused},
        {"account to another port", getWithAccount, 302, otherPort, false, signInRefused},
        {"authorization header to another port", getWithAuthorization, 301, otherPort, false,
         signInRefused},
        {"token in the address to another name", getWithToken, 302, otherName, false,
         signInRefused},
        {"sign-in form at home, 302", postSignIn, 302, home.Url("/done"), true, "", "GET", ""},
        {"sign-in form at home, 307", postSignIn, 307, home.Url("/done"), true, "", "POST",
         signIn.toStdString()},
        {"article to another port, 303", postArticle, 303, otherPort, true, "", "GET", ""},
        {"article to another port, 307", postArticle, 307, otherPort, false,
         "The server sent the request to another address ("},
        {"plain page to another name", getPlain, 302, otherName, true, "", "GET", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        home.ClearRequests();
        other.ClearRequests();
        home.On("POST", "/start", TTestReply::Redirect(c.target, c.status));
        home.On("GET", "/start", TTestReply::Redirect(c.target, c.status));
        auto caller = NewHTTPCaller();
        caller->SetHandleRedirects(true);
        const TSent sent = c.send(*caller, home.Url("/start"));
        const bool toOther = c.target == otherPort;
        const std::vector<TTestRequest> there = toOther ? other.Requests() : home.Requests();
        EXPECT_EQ(sent.ok, c.followed) << sent.status.ErrorMessage.toStdString();
        if (!c.followed) {
            EXPECT_EQ(sent.status.ErrorCode, JebHTTPError::RedirectNotFollowed);
            EXPECT_NE(sent.status.ErrorMessage.toStdString().find(c.refusal), std::string::npos)
                << sent.status.ErrorMessage.toStdString();
            EXPECT_FALSE(sent.status.ErrorMessage.contains("s3cret"));
            EXPECT_EQ(there.size(), toOther ? 0u : 1u) << "nothing sent to the other address";
            continue;
        }
        ASSERT_EQ(there.size(), toOther ? 1u : 2u);
        const TTestRequest& arrived = there.back();
        EXPECT_EQ(arrived.method, c.method);
        EXPECT_EQ(arrived.body, c.body);
        EXPECT_FALSE(arrived.HasHeader("Authorization"));
        EXPECT_EQ(sent.status.ErrorCode, JebHTTPError::FollowedRedirects);
    }
}

// Credentials of a request that may leave its host (a page behind a
// redirect) go to the first host only.
TEST(HTTPCallerRedirects, CredentialsNeverReachAnotherHost) {
    TTestHttpServer home;
    TTestHttpServer other;
    other.On("GET", "/page", TTestReply::Of(200, "there"));
    home.On("GET", "/start", TTestReply::Redirect(other.Url("/page"), 302));
    auto caller = NewHTTPCaller();
    caller->SetHandleRedirects(true);
    caller->SetCustomHeaders({"Cookie: session=1", "X-Kept: yes"});
    // A cookie header is a credential: the request stays home.
    TSent sent = Get(*caller, home.Url("/start"));
    EXPECT_FALSE(sent.ok);
    EXPECT_TRUE(other.Requests().empty());

    caller->ResetRequest();
    caller->SetHandleRedirects(true);
    caller->SetCustomHeaders({"X-Kept: yes"});
    sent = Get(*caller, home.Url("/start"));
    ASSERT_TRUE(sent.ok) << sent.status.ErrorMessage.toStdString();
    EXPECT_EQ(sent.reply, "there");
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_EQ(other.LastRequest().Header("X-Kept"), "yes");
    EXPECT_FALSE(other.LastRequest().HasHeader("Cookie"));
}

TEST(HTTPCallerTexts, AddressesLoseQueryValuesAndUserInformation) {
    struct TCase {
        const char* url;
        const char* text;
    };
    const TCase cases[] = {
        {"http://127.0.0.1:8080/login?u=12345&p=ABCDEF0123#top",
         "http://127.0.0.1:8080/login?u=…&p=…"},
        {"https://ann:s3cret@host.example/path", "https://host.example/path"},
        {"http://host.example/a?flag&b=", "http://host.example/a?flag=…&b=…"},
        {"http://host.example/plain", "http://host.example/plain"},
        {"not an address?p=s3cret", "not an address"},
        {"http://ann:s3cret@[bad/x?p=1", "http://[bad/x"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AddressForText(QString::fromUtf8(c.url)), QString::fromUtf8(c.text)) << c.url;
}

// A sign-in whose server is gone: the error text names the address without
// the number and the hash its query carries.
TEST(HTTPCallerTexts, AFailedSignInNamesNoSecret) {
    auto caller = NewHTTPCaller();
    const std::string url = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) +
                            "/check?uin=987654321&p=9F86D081884C7D65&verifycode=abcd";
    const TSent sent = Get(*caller, url);
    EXPECT_FALSE(sent.ok);
    for (const char* secret : {"987654321", "9F86D081884C7D65", "abcd"})
        EXPECT_FALSE(sent.status.ErrorMessage.contains(secret))
            << sent.status.ErrorMessage.toStdString();
}

// The test programs' own check: a connection outside loopback fails the test
// that tried, whether the address is asked for or reached through a proxy.
TEST(HTTPCallerLoopbackOnly, AnotherAddressFailsTheTest) {
    ASSERT_TRUE(LoopbackOnly());
    TTestHttpServer server;
    server.On("GET", "/", TTestReply::Of(200, "here"));
    auto caller = NewHTTPCaller();
    caller->SetConnectTimeout(2000);
    TSent sent;
    EXPECT_NONFATAL_FAILURE(sent = Get(*caller, "http://192.0.2.1/"), "192.0.2.1");
    EXPECT_FALSE(sent.ok);
    EXPECT_EQ(sent.status.ErrorCode, JebHTTPError::ConnectRefused);

    TJebProxyRec proxy;
    proxy.Host = "192.0.2.7";
    proxy.Port = 3128;
    caller->SetProxy(proxy);
    EXPECT_NONFATAL_FAILURE(sent = Get(*caller, server.Url("/")), "192.0.2.7");
    EXPECT_FALSE(sent.ok);
    EXPECT_TRUE(server.Requests().empty());

    caller->ResetRequest();
    sent = Get(*caller, "http://localhost:" + std::to_string(server.Port()) + "/");
    EXPECT_TRUE(sent.ok) << sent.status.ErrorMessage.toStdString();
}

}  // namespace

#include "../../../support/TestCoreApp.h"
#include "../../../support/TestHttpServer.h"
#include "../../../support/TestWait.h"
#include "Brackel.h"
#include "JebSMGoogleAuth.h"
#include "VeyBlogInfo.h"
#include "VeyBlogSupportInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

// Answers every host question with one fixed host.
class TFixedRule final : public TInterfacedObjectOf<IVeyBlogRule> {
public:
    explicit TFixedRule(TVeyHostInfoRec host) : host_(std::move(host)) {}
    void GetRuleVector(int32_t, TVeyRuleVector&) override {}
    void GetHostRule(int32_t, TVeyHostInfoRec& info) override { info = host_; }
    void GetHostRuleByAPILink(int32_t hostId, const QString&, TVeyHostInfoRec& info) override {
        info = host_;
        info.HostId = hostId;
    }
    void GetPingRule(int32_t, TVeyPingHostInfoRec&) override {}
    void GetMicroBlogInfo(int32_t, TVeyMicroBlogInfoRec&) override {}

private:
    TVeyHostInfoRec host_;
};

TVeyBlogInfo::TRuleFactory Rule(TVeyHostInfoRec host) {
    return [host] { return IPtr<IVeyBlogRule>(MakeInterfaced<TFixedRule>(host)); };
}

TEST(BlogInfo, BasicAuthorizationEncodesNameColonPassword) {
    struct TRow {
        const char* user;
        const char* password;
        const char* header;
    };
    const TRow rows[] = {{"user", "pass", "Authorization: Basic dXNlcjpwYXNz\r\n"},
                         {"user", "", "Authorization: Basic dXNlcjo=\r\n"}};
    for (const TRow& row : rows) {
        QString header;
        ASSERT_TRUE(TVeyBlogInfo::MakeBasicAuthorization(
            QString::fromLatin1(row.user), QString::fromLatin1(row.password), header));
        EXPECT_EQ(header, QString::fromLatin1(row.header));
    }
}

TEST(BlogInfo, NameFormsOfABlogAddress) {
    const QString full = QStringLiteral("  HTTPS://alpha.beta.gamma:8080/one/two");
    EXPECT_EQ(TVeyBlogInfo::BlogName(full), QStringLiteral("alpha"));
    EXPECT_EQ(TVeyBlogInfo::BlogHost(full), QStringLiteral("alpha.beta.gamma"));
    EXPECT_EQ(TVeyBlogInfo::BlogPathName(full), QStringLiteral("one"));
    EXPECT_EQ(TVeyBlogInfo::BlogPathName(QStringLiteral("http://host.example")), QString());
    EXPECT_EQ(TVeyBlogInfo::BlogPathName(QStringLiteral("host.example\\only")),
              QStringLiteral("only"));
}

TEST(BlogInfo, PlaceholdersAreFilledOnceAndTheFirstEndpointServesAll) {
    struct TRow {
        const char* pattern;
        const char* endPoint;
        const char* expectedPattern;
        const char* expectedEndPoint;
    };
    const TRow rows[] = {
        {"http://..username...site/..blogname../feed", "/..username../rpc",
         "http://john.site/alpha/feed", "/john/rpc"},
        {"http://..bloghost../c/..username..", "/..blogname../x", "http://alpha.beta.gamma/c/john",
         "/one/x"},
        {"..blogname..-..blogname..", "/fixed", "alpha-..blogname..", "/fixed"},
    };
    for (const TRow& row : rows) {
        TVeyHostInfoRec host;
        host.EngineName = QString::fromLatin1(row.pattern);
        host.EndPoints[0].Path = QString::fromLatin1(row.endPoint);
        host.EndPoints[7].Path = QStringLiteral("/other");
        TVeyBlogInfo::FillPlaceholders(QStringLiteral("john.smith"),
                                       QStringLiteral("https://alpha.beta.gamma:8080/one/two"),
                                       host);
        EXPECT_EQ(host.EngineName, QString::fromLatin1(row.expectedPattern));
        for (const TVeyEndPointRec& endPoint : host.EndPoints)
            EXPECT_EQ(endPoint.Path, QString::fromLatin1(row.expectedEndPoint));
    }
}

TEST(BlogInfo, TaskBlogInfoLogsInOnlyWhereTheHostAsks) {
    struct TRow {
        int32_t hostKind;
        int32_t rule1;
        int32_t rule2;
        bool login;
    };
    const TRow rows[] = {{0, 0, 0, false},    {2012, 0, 0, true}, {2013, 0, 0, true},
                         {5, 101, 0, true},   {5, 109, 0, true},  {5, 0, 110, true},
                         {5, 110, 101, false}};
    for (const TRow& row : rows) {
        TVeyHostInfoRec host;
        host.HostKind = row.hostKind;
        host.Rules[0] = row.rule1;
        host.Rules[1] = row.rule2;
        TVeyBlogInfo info(Rule(host));
        TVeyBlogInfoRec blog;
        blog.BlogType = 3001;
        blog.Text1 = QStringLiteral("server-id");
        blog.Account.UserName = QStringLiteral("amy");
        blog.Account.Password = QStringLiteral("pw");
        TVeyTaskBlogInfoRec task;
        TVeyTaskActionRec header;
        ASSERT_TRUE(info.GetTaskBlogInfo(blog, task, header));
        EXPECT_TRUE(header.Status.Success);
        EXPECT_EQ(task.Host.AuthHeader.isEmpty(), !row.login) << row.hostKind << " " << row.rule1;
        EXPECT_EQ(task.Text1, QStringLiteral("server-id"));
        EXPECT_EQ(task.DisplayText, QStringLiteral("amy"));
    }
}

// ------------------------------------------------------------ login tokens

// The token service's loopback stand-in; answers by the password sent.
class GoogleAuthTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        saved = AtomTokenSettings();
        TJebAtomTokenSettings settings = saved;
        settings.LoginURL = QString::fromStdString(server.Url("/accounts/ClientLogin"));
        SetAtomTokenSettings(settings);
        server.On("POST", "/accounts/ClientLogin", [this](const TTestRequest& request) {
            const std::string& body = request.body;
            if (body.find("logincaptcha=abcd") != std::string::npos)
                return TTestReply::Of(200, "SID=1\nAuth=after-captcha\n");
            if (body.find("Passwd=good") != std::string::npos)
                return TTestReply::Of(200, "SID=1\nLSID=2\nAuth=token-1\n");
            if (body.find("Passwd=bad") != std::string::npos)
                return TTestReply::Of(403, "Error=BadAuthentication\n");
            if (body.find("Passwd=unverified") != std::string::npos)
                return TTestReply::Of(403, "Error=NotVerified\nUrl=https://unlock.example/\n");
            if (body.find("Passwd=captcha") != std::string::npos)
                return TTestReply::Of(
                    403,
                    "Error=CaptchaRequired\nCaptchaToken=ct-1\n"
                    "CaptchaUrl=Captcha?ctoken=ct-1\nUrl=https://unlock.example/\n");
            if (body.find("Passwd=slow") != std::string::npos) {
                TTestReply reply = TTestReply::Of(500, "Error=Unknown\n");
                reply.delayMs = 100;
                return reply;
            }
            return TTestReply::Of(500, "Error=Unknown\n");
        });
    }
    void TearDown() override { SetAtomTokenSettings(saved); }

    static TJebAtomTokenFactory Brackel() {
        return [] { return NewAtomToken(); };
    }
    uint8_t Token(TJebSMGoogleAuth& auth, const char* password, QString& token,
                  TJebGoogleTokenOutcome& outcome) {
        return auth.GetToken(0, {}, QStringLiteral("amy@example.com"),
                             QString::fromLatin1(password), token, outcome);
    }

    TTestHttpServer server;
    TJebAtomTokenSettings saved;
};

TEST_F(GoogleAuthTest, TokensAreCachedByAccountAndPasswordAndRefusalsMapToCodes) {
    TJebSMGoogleAuth auth(Brackel());
    int bad = 0;
    int unverified = 0;
    auth.SetOnBadAuthentication([&] { ++bad; });
    auth.SetOnNotVerified([&] { ++unverified; });
    QString token;
    TJebGoogleTokenOutcome outcome;
    EXPECT_EQ(Token(auth, "good", token, outcome), JebGoogleToken::Delivered);
    EXPECT_EQ(token, QStringLiteral("token-1"));
    EXPECT_EQ(Token(auth, "good", token, outcome), JebGoogleToken::Delivered);
    EXPECT_EQ(server.Requests().size(), 1u) << "the second comes from the cache";

    struct TRow {
        const char* password;
        uint8_t result;
    };
    const TRow rows[] = {{"bad", 109}, {"unverified", 139}, {"other", 136}};
    for (const TRow& row : rows) {
        const int failures = auth.GetFailureCount();
        EXPECT_EQ(Token(auth, row.password, token, outcome), row.result) << row.password;
        EXPECT_EQ(auth.GetFailureCount(), failures + 1);
        EXPECT_FALSE(outcome.Error.ErrorMessage.contains(QString::fromLatin1(row.password)));
    }
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(unverified, 1);
    EXPECT_EQ(auth.CachedTokens(), 1);
}

TEST_F(GoogleAuthTest, CaptchaWithoutAHandlerFallsBackAndWithOneRetriesWithTheTypedCode) {
    {
        TJebSMGoogleAuth auth(Brackel());
        int fallbacks = 0;
        auth.SetOnPicasaTokenCaptcha([&](TVeyCaptchaRequireRec& request) {
            ++fallbacks;
            EXPECT_EQ(request.Text5, QStringLiteral("Captcha?ctoken=ct-1"));
        });
        QString token;
        TJebGoogleTokenOutcome outcome;
        EXPECT_EQ(Token(auth, "captcha", token, outcome), JebGoogleToken::Nothing);
        EXPECT_EQ(fallbacks, 1);
        EXPECT_TRUE(outcome.CaptchaMet);
    }
    TJebSMGoogleAuth auth(Brackel());
    auth.SetOnVerifyCode([](TVeyVerifyCodeInfoRec& request, uint8_t& answer) {
        EXPECT_EQ(request.Header.RequestID, TJebSMGoogleAuth::PromptId);
        request.VerifyCode = QStringLiteral("abcd");
        answer = 1;
    });
    QString token;
    TJebGoogleTokenOutcome outcome;
    EXPECT_EQ(Token(auth, "captcha", token, outcome), JebGoogleToken::Delivered);
    EXPECT_EQ(token, QStringLiteral("after-captcha"));
    EXPECT_NE(server.LastRequest().body.find("logintoken=ct-1"), std::string::npos);
}

TEST_F(GoogleAuthTest, APromptWaitsForItsOwnAnswerAndStopReleasesIt) {
    TJebSMGoogleAuth auth(Brackel());
    std::atomic<bool> asked{false};
    auth.SetOnVerifyCode([&](TVeyVerifyCodeInfoRec&, uint8_t& answer) {
        answer = 4;
        asked = true;
    });
    std::atomic<int> result{-1};
    std::thread worker([&] {
        QString token;
        TJebGoogleTokenOutcome outcome;
        result = Token(auth, "captcha", token, outcome);
    });
    ASSERT_TRUE(WaitUntil([&] { return asked.load(); }));
    TKibVerifyCodeReturnInfoRec stranger;
    stranger.VerifyInfo.Header.RequestID = 17;
    stranger.Answer = 1;
    EXPECT_FALSE(auth.AnswerVerifyCode(stranger));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(result, -1) << "still waiting";
    auth.Stop();
    worker.join();
    EXPECT_EQ(result, JebGoogleToken::Cancelled) << "a stopped prompt counts as cancelled";
    QString token;
    TJebGoogleTokenOutcome outcome;
    EXPECT_EQ(Token(auth, "good", token, outcome), JebGoogleToken::Nothing)
        << "a new request does not undo the stop";
    auth.Reset();
    EXPECT_EQ(Token(auth, "good", token, outcome), JebGoogleToken::Delivered);
}

TEST_F(GoogleAuthTest, CaptchaThreadTriesThreeTimesAndASecondRequestWhileRunningIsIgnored) {
    TJebSMGoogleAuth auth(Brackel());
    std::atomic<int> done{0};
    auth.SetOnBloggerTokenCaptcha([&](TVeyCaptchaRequireRec&) { ++done; });
    TVeyCaptchaRequireRec request;
    request.Text2 = QStringLiteral("amy@example.com");
    request.Text3 = QStringLiteral("slow");
    auth.StartCaptchaRequest(request);
    auth.StartCaptchaRequest(request);
    ASSERT_TRUE(WaitUntil([&] { return done == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(done, 1);

    request.Text3 = QStringLiteral("good");
    auth.StartCaptchaRequest(request);
    ASSERT_TRUE(WaitUntil([&] { return done == 2; }));
    EXPECT_EQ(auth.CachedTokens(), 1) << "a token found by the thread is kept";
}

TEST_F(GoogleAuthTest, GoogleHostsLogInThroughTheTokenAndReportRefusalsInTheHeader) {
    TVeyHostInfoRec host;
    host.HostKind = 2012;
    struct TRow {
        const char* password;
        bool ok;
        uint8_t code;
    };
    const TRow rows[] = {{"good", true, 0}, {"bad", false, 109}, {"captcha", false, 141}};
    for (const TRow& row : rows) {
        TVeyBlogInfo info(Rule(host), Brackel());
        TVeyBlogInfoRec blog;
        blog.BlogType = 1;
        blog.Account.UserName = QStringLiteral("amy@example.com");
        blog.Account.Password = QString::fromLatin1(row.password);
        TVeyTaskBlogInfoRec task;
        TVeyTaskActionRec header;
        EXPECT_EQ(info.GetTaskBlogInfo(blog, task, header), row.ok) << row.password;
        if (row.ok) {
            EXPECT_EQ(task.Host.AuthHeader,
                      QStringLiteral("Authorization: GoogleLogin auth=token-1\r\n"));
        } else {
            EXPECT_EQ(header.Status.ErrorCode, row.code);
            EXPECT_FALSE(header.Status.Success);
        }
    }
}

// The library's support information over a rule vector per host instead of
// the host tables.
class TVectorSupportInfo final : public TVeyBlogSupportInfo {
public:
    explicit TVectorSupportInfo(std::map<int32_t, TVeyRuleVector> hosts)
        : hosts_(std::move(hosts)) {}
    bool GetCommentSupport(int32_t HostId, uint8_t& First, uint8_t& Second) override {
        return GetCommentSupportRule(Rules(HostId), First, Second);
    }
    bool SupportsPages(int32_t HostId) override { return SupportsPagesRule(Rules(HostId)); }
    uint16_t GetRecentPostsFeatures(int32_t HostId) override {
        if (HostId < 0)
            throw std::runtime_error("no such host");
        return GetRecentPostsFeaturesRule(Rules(HostId));
    }

private:
    TVeyRuleVector Rules(int32_t hostId) const {
        const auto found = hosts_.find(hostId);
        return found == hosts_.end() ? TVeyRuleVector{} : found->second;
    }
    std::map<int32_t, TVeyRuleVector> hosts_;
};

TEST(BlogInfo, CapabilitiesFollowTheSupportInformationThatIsThereAtEachQuestion) {
    TVeyRuleVector rich{};
    rich[35 - 1] = 107;  // comments
    rich[53 - 1] = 1;    // pages
    rich[2 - 1] = 27;    // recent posts with bit 9
    TVeyRuleVector trackbacksOnly{};
    trackbacksOnly[2 - 1] = 2;   // recent posts without bit 9
    trackbacksOnly[30 - 1] = 1;  // bit 8 must not count
    const IPtr<IVeyBlogSupportInfoEx> support(MakeInterfaced<TVectorSupportInfo>(
        std::map<int32_t, TVeyRuleVector>{{7, rich}, {8, trackbacksOnly}}));

    IPtr<IVeyBlogSupportInfoEx> slot;
    TVeyBlogInfo info;
    info.SetCapabilities(SupportInfoCapabilities([&slot] { return slot; }));
    const auto answers = [&info](int32_t host) {
        return std::array{info.HostSupportsComments(host), info.HostSupportsPages(host),
                          info.HostRecentPostsFlag(host)};
    };
    using TAnswers = std::array<bool, 3>;
    EXPECT_EQ(answers(7), (TAnswers{false, false, false})) << "no rule manager yet";

    slot = support;
    EXPECT_EQ(answers(7), (TAnswers{true, true, true}));
    EXPECT_EQ(answers(8), (TAnswers{false, false, false}));
    EXPECT_EQ(answers(9), (TAnswers{false, false, false})) << "unknown host";
    EXPECT_FALSE(info.HostRecentPostsFlag(-1)) << "a failing read answers no";

    slot = nullptr;
    EXPECT_EQ(answers(7), (TAnswers{false, false, false})) << "rule manager gone";

    TVeyBlogInfo unbound;
    unbound.SetCapabilities(SupportInfoCapabilities({}));
    EXPECT_FALSE(unbound.HostSupportsComments(7));
}

}  // namespace

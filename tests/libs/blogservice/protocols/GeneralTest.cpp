/*
 * Checks the state that the client base class keeps for its callers, namely execution status,
 * progress and active proxy, along with the helpers that classify error texts, decide on retries
 * and read post statuses. Most tests walk a table of cases. Where status, progress or proxy is
 * involved, each case gets its own client, because earlier calls change how later ones behave.
 * TTestClient supplies the cancel methods, and no request is sent.
 */
#include "JebErrorAnalyse.h"
#include "VeyBlogApi.h"
#include "VeyErrorAnalysis.h"
#include "VeyGeneral.h"

#include <gtest/gtest.h>

namespace {

// The smallest concrete client: cancelling sets a flag and writes the aborted status into the
// inherited status_. The using line makes SetProgressScale callable from the tests.
class TTestClient final : public TVeyGeneralOf<IVeyGeneral> {
public:
    bool IsCancelled() override { return cancelled; }
    bool Cancel() override {
        cancelled = true;
        SetAbortedStatus(status_);
        return true;
    }
    using TVeyGeneral::SetProgressScale;
    bool cancelled = false;
};

// Turns the out-parameter of GetExecutionStatus into a return value.
TVeyExecutionStatusRec Status(TTestClient& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}

// The 97 passed to AnalyseText is the fallback, returned when no known phrase is found. Letter
// case doesn't matter, and "pass" outranks "invalid frob" when a text holds both: 109, not 110.
TEST(ErrorAnalyse, ServerTextsGiveTheirCodes) {
    struct TCase {
        const char* name;
        QString text;
        uint8_t code;
    };
    // 992 fillers plus the 8 letters of "password" make exactly 1000 characters, which is still
    // recognised. The added "!" makes 1001, and the text gets the fallback although it contains
    // the word.
    const QString padding(1000 - 8, 'x');
    const TCase cases[] = {
        {"new user", QStringLiteral(u"欢迎新用户"), 1},
        {"capital invalid login", "INVALID LOGIN", 109},
        {"pass before invalid frob", "pass ... invalid frob", 109},
        {"chinese password", QStringLiteral(u"密码错误"), 109},
        {"invalid frob", "Invalid frob", 110},
        {"empty response", "Empty response", 106},
        {"read time out", "read time out", 7},
        {"1000 characters", padding + "password", 109},
        {"1001 characters", padding + "password!", 97},
        {"nothing known", "Internal error", 97},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TJebErrorAnalyse::AnalyseText(c.text, 97), c.code) << c.name;
    // Here the exception class counts too: EJebXmlRpcError gives 94 whatever the harmless text "x"
    // says, the socket error is told by its text, and an unknown pair returns the fallback 5.
    EXPECT_EQ(TJebErrorAnalyse::AnalyseException("EJebXmlRpcError", "x", 0), 94);
    EXPECT_EQ(TJebErrorAnalyse::AnalyseException("EJebSocketError", "Empty response from host", 0),
              106);
    EXPECT_EQ(TJebErrorAnalyse::AnalyseException("Exception", "other", 5), 5);
}

TEST(ExecutionStatus, FirstFailureWinsAndCancelIsFinal) {
    const TVeyExecutionStatusRec httpFailure{false, 7, "EJebReadTimeout", "Read time out"};
    const TVeyExecutionStatusRec requestOk{true, 0, "", ""};
    // One call on the client. The defaults let a step name just what its kind reads: Server and
    // Bad use the message, Error adds the class, and Exec uses the given status as well.
    struct TStep {
        enum TKind { Server, Bad, Error, Exec, Cancel, Reset } kind;
        TVeyExecutionStatusRec given;
        QString errorClass, message;
        TStep(TKind k, TVeyExecutionStatusRec g = {}, QString c = {}, QString m = {})
            : kind(k), given(std::move(g)), errorClass(std::move(c)), message(std::move(m)) {}
    };
    struct TCase {
        const char* name;
        std::vector<TStep> steps;
        TVeyExecutionStatusRec expected;
    };
    // A code of 0 doesn't mean success: a new client and a plain SetError both report failure with
    // code 0. Exec copies a failed request status and ignores the exception, but when the request
    // itself succeeded the exception is classified, so EJebXmlRpcError gives 94. After a cancel no
    // later error replaces code 4; after any other failure only a reset makes room for a new one.
    const TCase cases[] = {
        {"a new client has not succeeded", {}, {false, 0, "", ""}},
        {"reset is success", {{TStep::Reset}}, {true, 0, "", ""}},
        {"server error",
         {{TStep::Reset}, {TStep::Server, {}, "", "boom"}},
         {false, 97, "EJebServerError", "boom"}},
        {"bad response",
         {{TStep::Reset}, {TStep::Bad, {}, "", "no id"}},
         {false, 98, "EJebServerError", "no id"}},
        {"first failure wins",
         {{TStep::Reset}, {TStep::Server, {}, "", "first"}, {TStep::Error, {}, "EOther", "second"}},
         {false, 97, "EJebServerError", "first"}},
        {"reset records again",
         {{TStep::Reset},
          {TStep::Server, {}, "", "first"},
          {TStep::Reset},
          {TStep::Error, {}, "EOther", "second"}},
         {false, 0, "EOther", "second"}},
        {"cancel is final",
         {{TStep::Reset},
          {TStep::Cancel},
          {TStep::Error, {}, "EOther", "x"},
          {TStep::Exec, httpFailure, "E", "m"}},
         {false, 4, "EJebAbortException", ""}},
        {"request status is copied",
         {{TStep::Reset}, {TStep::Exec, httpFailure, "EIgnored", "ignored"}},
         httpFailure},
        {"successful request classifies the exception",
         {{TStep::Reset}, {TStep::Exec, requestOk, "EJebXmlRpcError", "bad document"}},
         {false, 94, "EJebXmlRpcError", "bad document"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failure stays until it is reset, so a shared client would carry it into the next case.
        auto client = MakeInterfaced<TTestClient>();
        for (const TStep& s : c.steps) {
            switch (s.kind) {
                case TStep::Server:
                    client->SetServerError(s.message);
                    break;
                case TStep::Bad:
                    client->SetBadResponse(s.message);
                    break;
                case TStep::Error:
                    client->SetError(s.errorClass, s.message);
                    break;
                case TStep::Exec:
                    client->SetExecutionStatus(s.given, s.errorClass, s.message);
                    break;
                case TStep::Cancel:
                    client->Cancel();
                    break;
                case TStep::Reset:
                    client->ResetStatus();
                    break;
            }
        }
        const TVeyExecutionStatusRec status = Status(*client);
        EXPECT_EQ(status.Success, c.expected.Success);
        EXPECT_EQ(status.ErrorCode, c.expected.ErrorCode);
        EXPECT_EQ(status.ErrorClass, c.expected.ErrorClass);
        EXPECT_EQ(status.ErrorMessage, c.expected.ErrorMessage);
    }
}

// The first report of at most 100 only arms the client and isn't passed on. Later ones arrive as
// report * scale / 100 + offset, with reports above 100 capped. With scale 50 and offset 50, the
// reports 0, 100, 0 give nothing, then 100, then 50, so a falling value is passed on too.
TEST(ExecutionStatus, ProgressIsScaledArmedAndCapped) {
    struct TCase {
        const char* name;
        bool setProxy;
        int32_t scale, offset;
        std::vector<int32_t> reports;
        std::vector<int32_t> fired;
    };
    const TCase cases[] = {
        {"first report only arms", true, 100, 0, {50, 60, 70}, {60, 70}},
        {"over 100 is capped once armed", true, 100, 0, {10, 150}, {100}},
        {"over 100 does not arm", true, 100, 0, {150, 20}, {}},
        {"never set up: everything is 0", false, 0, 0, {10, 50, 90}, {0, 0}},
        {"a stage of the operation", true, 50, 50, {0, 100, 0}, {100, 50}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = MakeInterfaced<TTestClient>();
        TKibProxyRec direct;
        direct.UseProxy = true;
        if (c.setProxy)
            client->SetProxy(false, direct);
        client->SetProgressScale(c.scale, c.offset);
        std::vector<int32_t> fired;
        client->SetOnProgress([&](int32_t& percent) { fired.push_back(percent); });
        for (int32_t report : c.reports)
            client->ReportProgress(report);
        EXPECT_EQ(fired, c.fired);
    }
}

// Kind 0 takes the plain or the secure proxy depending on the ssl flag, and kind 3 takes the SOCKS
// one. The hosts all differ, so the host alone shows which entry was chosen.
TEST(ExecutionStatus, SetProxyChoosesTheActiveProxy) {
    TKibProxyRec settings;
    settings.UseProxy = true;
    settings.HTTPProxy.Host = "plain";
    settings.HTTPSProxy.Host = "secure";
    settings.SocksProxy.Host = "socks";
    struct TCase {
        uint8_t kind;
        bool ssl;
        const char* host;
    };
    for (const TCase& c :
         {TCase{0, false, "plain"}, TCase{0, true, "secure"}, TCase{3, false, "socks"}}) {
        SCOPED_TRACE(c.host);
        auto client = MakeInterfaced<TTestClient>();
        settings.ProxyType = c.kind;
        client->SetProxy(c.ssl, settings);
        EXPECT_TRUE(client->ActiveProxy().UseProxy);
        EXPECT_EQ(client->ActiveProxy().Proxy.Host, c.host);
        EXPECT_EQ(client->UseSSL(), c.ssl);
        EXPECT_EQ(client->ProxyKind(), c.kind);
        // A new client starts out as not successful, so SetProxy must also have reset the status.
        EXPECT_TRUE(Status(*client).Success);
    }
    // Without settings and without the library loaded: a direct connection.
    auto client = MakeInterfaced<TTestClient>();
    // Sets a proxy first, so that the SetProxy call after it has something to replace.
    client->SetProxyRec(TVeyProxyRec{"explicit", 8080, false, {}});
    client->SetProxy(false, TKibProxyRec{});
    EXPECT_FALSE(client->ActiveProxy().UseProxy);
}

// A space becomes "+", and escapes use lower-case hex digits of the UTF-8 bytes, so "é" gives two
// of them. The tilde is escaped, while characters such as "!" and "*" stay.
TEST(ExecutionStatus, FormEncodingKeepsOnlyTheSafeCharacters) {
    EXPECT_EQ(TVeyGeneral::URLEncodeParam("a b@!$'()*-._~/&=", true), "a+b@!$'()*-._%7e%2f%26%3d");
    EXPECT_EQ(TVeyGeneral::URLEncodeParam(QStringLiteral(u"é"), true), "%c3%a9");
}

// A time-out for the same pair of numbers is retried once and then refused; the refusal ends the
// count, so the next time-out is granted again: true, false, true. The server error is refused at
// once.
TEST(ErrorAnalysis, RetriesAVariantOnceUnlessTheFailureIsFinal) {
    TVeyErrorAnalysis analysis;
    const TVeyExecutionStatusRec serverError{false, 97, "", ""};
    const TVeyExecutionStatusRec timeOut{false, 7, "", ""};
    EXPECT_FALSE(analysis.Analyse(3, 24, serverError));
    EXPECT_TRUE(analysis.Analyse(3, 24, timeOut));
    EXPECT_FALSE(analysis.Analyse(3, 24, timeOut));
    EXPECT_TRUE(analysis.Analyse(3, 24, timeOut));
    EXPECT_TRUE(analysis.Analyse(3, 25, timeOut));  // another variant starts its own count
    // Each of these codes must be refused at the first try. Clear drops the earlier counts, so a
    // refusal can't come from a retry already used up.
    for (uint8_t code : {12, 13, 28, 50, 52, 90, 93, 96, 97, 98, 109, 128}) {
        analysis.Clear();
        // The cast prints the code as a number; a uint8_t would be streamed as a character.
        EXPECT_FALSE(analysis.Analyse(1, 1, TVeyExecutionStatusRec{false, code, "", ""}))
            << int(code);
    }
}

// The match is exact and case-sensitive: "draft" is known, "Draft" is not. "future" counts as
// published, and unknown or empty texts fall to the "other" status.
TEST(PostStatus, EveryTextKeepsItsMeaning) {
    struct TCase {
        const char* text;
        uint8_t code;
    };
    for (const TCase& c : {TCase{"publish", VeyPostStatusPublish},
                           {"future", VeyPostStatusPublish},
                           {"draft", VeyPostStatusDraft},
                           {"private", VeyPostStatusPrivate},
                           {"pending", VeyPostStatusPending},
                           {"trash", VeyPostStatusTrash},
                           {"Draft", VeyPostStatusOther},
                           {"inherit", VeyPostStatusOther},
                           {"", VeyPostStatusOther}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TVeyBlogApi::PostStatusFromText(QString::fromLatin1(c.text)), c.code);
    }
}

}  // namespace

#include "../../support/TestHttpServer.h"
#include "Brackel.h"
#include "JebAtomTokenIntf.h"

#include <gtest/gtest.h>

namespace {

class AtomTokenTest : public ::testing::Test {
protected:
    void SetUp() override { saved = AtomTokenSettings(); }
    void TearDown() override { SetAtomTokenSettings(saved); }
    void PointAt(const std::string& path) {
        TJebAtomTokenSettings settings = saved;
        settings.LoginURL = QString::fromStdString(server.Url(path));
        SetAtomTokenSettings(settings);
    }

    TTestHttpServer server;
    TJebAtomTokenSettings saved;
};

TEST_F(AtomTokenTest, WithoutAnAddressTheRequestFailsClearly) {
    TJebAtomTokenSettings settings = saved;
    settings.LoginURL.clear();
    SetAtomTokenSettings(settings);
    TVeyGetAtomTokenReturnRec answer;
    NewAtomToken()->GetToken({QStringLiteral("a"), QStringLiteral("b"), {}, {}, 0}, answer);
    EXPECT_FALSE(answer.Status.Success);
    EXPECT_FALSE(answer.Status.ErrorMessage.isEmpty());
    EXPECT_EQ(answer.TokenReceived, 0);
}

TEST_F(AtomTokenTest, AnswerLinesFillTheRecordAndTheFormNamesTheService) {
    struct TRow {
        int status;
        std::string body;
        uint8_t kind;
        const char* service;
        bool received;
        const char* token;
        const char* captchaToken;
        const char* captchaURL;
    };
    const TRow rows[] = {
        {200, "SID=x\nLSID=y\nAuth=tok-9\n", 0, "service=blogger", true, "tok-9", "", ""},
        {403, "Error=CaptchaRequired\nCaptchaToken=ct\nCaptchaUrl=Captcha?c=1\nUrl=https://u/\n", 1,
         "service=lh2", false, "", "ct", "Captcha?c=1"},
        {403, "Error=BadAuthentication\n", 0, "service=blogger", false, "", "", ""},
    };
    for (const TRow& row : rows) {
        server.On("POST", "/login", TTestReply::Of(row.status, row.body));
        PointAt("/login");
        TVeyGetAtomTokenReturnRec answer;
        NewAtomToken()->GetToken(
            {QStringLiteral("amy@example.com"), QStringLiteral("p&w"), {}, {}, row.kind}, answer);
        const TTestRequest sent = server.LastRequest();
        EXPECT_NE(sent.body.find("Email=amy@example.com"), std::string::npos) << sent.body;
        EXPECT_NE(sent.body.find("Passwd=p%26w"), std::string::npos);
        EXPECT_NE(sent.body.find(row.service), std::string::npos);
        EXPECT_EQ(answer.TokenReceived != 0, row.received);
        EXPECT_EQ(answer.Token, QString::fromLatin1(row.token));
        EXPECT_EQ(answer.CaptchaToken, QString::fromLatin1(row.captchaToken));
        EXPECT_EQ(answer.CaptchaText1, QString::fromLatin1(row.captchaURL));
        EXPECT_EQ(answer.ResponseText, QString::fromStdString(row.body));
        EXPECT_FALSE(answer.Status.ErrorMessage.contains(QStringLiteral("p&w")));
    }
}

TEST_F(AtomTokenTest, ACancelledObjectSendsNothing) {
    server.On("POST", "/login", TTestReply::Of(200, "Auth=t\n"));
    PointAt("/login");
    const IPtr<IJebAtomToken> token = NewAtomToken();
    token->Cancel();
    TVeyGetAtomTokenReturnRec answer;
    token->GetToken({QStringLiteral("a"), QStringLiteral("b"), {}, {}, 0}, answer);
    EXPECT_EQ(answer.Status.ErrorCode, 4);
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace

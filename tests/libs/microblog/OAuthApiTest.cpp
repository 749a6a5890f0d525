// The OAuth protocol against the loopback service: the sign-in by verifier
// per service, signed timelines and publishing, every request checked by a
// normalising and by a literal reading of its pairs, and a cancel in the
// pause before a request and on a held page.

#include "OAuthSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <thread>

namespace OAuthApiTests {

struct TSignIn {
    TVeyExecutionStatusRec prepare;
    TVeyExecutionStatusRec login;
    TKibMicroBlogPrepareLoginResultRec token;
    TKibMicroBlogLoginResultRec access;
    QStringList opened;
};

// The two steps, each on its own facade as the manager runs them.
TSignIn SignIn(int service, const QString& typed = {}, bool approve = true) {
    TSignIn run;
    TKibMicroBlogOAuthApi::SetOpenURLEvent([&run](const QString& url) { run.opened << url; });
    {
        auto facade = MakeInterfaced<TJebMicroBlogApi>();
        facade->SetServiceType(service);
        facade->PrepareLogin(run.token);
        run.prepare = StatusOf(*facade);
    }
    QString verifier = typed;
    if (approve && !run.opened.isEmpty()) {
        const QString read = ReadVerifier(run.opened.first());
        if (verifier.isEmpty())
            verifier = read;
    }
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    facade->SetServiceType(service);
    facade->Login({run.token.RequestToken, run.token.RequestTokenSecret, {}, verifier}, run.access);
    run.login = StatusOf(*facade);
    return run;
}

TEST_F(OAuthApi, SignsInByVerifierOnEveryService) {
    const struct {
        int32_t type;
        const char* requestPath;
        const char* callback;  // nullptr: none sent
        const char* role;
    } cases[] = {
        {kKibMBTwitter, "/oauth/request_token", "oob", "api"},
        {kKibMBFanfou, "/oauth/request_token", nullptr, "web"},
        {kKibMBSina, "/oauth/request_token", "oob", "api"},
        {kKibMBQQ, "/cgi-bin/request_token", "null", "api"},
        {kKibMB163, "/oauth/request_token", nullptr, "api"},
        {kKibMBSohu, "/oauth/request_token", "oob", "api"},
        {kKibMBPlurk, "/OAuth/request_token", nullptr, "api"},
    };
    const TTrustedTestCA ca;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // QQ's token steps go over https only; the fake refuses them on http.
        const bool tls = c.type == kKibMBQQ;
        TFakeMicroBlogService fake(OAuthScript(c.type), tls ? ca.CertFile() : QString(),
                                   tls ? ca.KeyFile() : QString());
        ASSERT_NE(fake.Port(), 0);
        const TScopedServiceSettings scoped(c.type, OAuthSettings(fake, c.type));
        const TSignIn run = SignIn(c.type);
        EXPECT_TRUE(run.prepare.Success) << Text(run.prepare);
        EXPECT_TRUE(run.login.Success) << Text(run.login);
        ASSERT_EQ(run.opened.size(), 1);
        EXPECT_EQ(run.opened.first(), run.token.AuthorizeUrl);
        EXPECT_TRUE(run.token.AuthorizeUrl.endsWith("?oauth_token=" + run.token.RequestToken));
        EXPECT_FALSE(run.token.RequestToken.isEmpty());
        // The answer names the token last: it is read all the same.
        EXPECT_TRUE(run.access.AccessToken.startsWith("at"))
            << run.access.AccessToken.toStdString();
        EXPECT_TRUE(run.access.AccessTokenSecret.startsWith("ats"));

        const QList<QJsonObject> requests = fake.Requests();
        ASSERT_EQ(requests.size(), 3);
        EXPECT_EQ(requests[0].value("path").toString(), c.requestPath);
        EXPECT_EQ(requests[0].value("role").toString(), c.role);
        for (int i : {0, 2}) {
            EXPECT_EQ(requests[i].value("scheme").toString(), tls ? "https" : "http");
        }
        const QJsonValue callback = requests[0].value("callback");
        if (c.callback)
            EXPECT_EQ(callback.toString(), c.callback);
        else
            EXPECT_TRUE(callback.isNull());
        const bool plurk = c.type == kKibMBPlurk;
        for (int i : {0, 2}) {
            EXPECT_EQ(requests[i].value("method").toString(), plurk ? "POST" : "GET");
            if (plurk) {
                EXPECT_EQ(requests[i].value("body").toString(), "");
            }
        }
        // Plurk's verifier rides in the header, its body stays empty.
        const QString where =
            plurk ? requests[2].value("headers").toObject().value("Authorization").toString()
                  : requests[2].value("query").toString();
        EXPECT_TRUE(where.contains(plurk ? "oauth_verifier=\"93%2007\"" : "oauth_verifier=93%2007"))
            << where.toStdString();
        ExpectAllSigned(fake);
    }
}

TEST_F(OAuthApi, SignInFailuresAnswerCode107) {
    {
        TOAuthFake fake(kKibMBTwitter);
        const TSignIn wrong = SignIn(kKibMBTwitter, QStringLiteral("0000"));
        EXPECT_TRUE(wrong.prepare.Success);
        EXPECT_FALSE(wrong.login.Success);
        EXPECT_EQ(wrong.login.ErrorCode, 107);
        EXPECT_TRUE(wrong.access.AccessToken.isEmpty());
    }
    {
        // A request-token answer without a token: no page to open.
        TOAuthFake fake(kKibMBSina,
                        OAuthScript(kKibMBSina, {{"request_answer", "oauth_token_secret=only"}}));
        const TSignIn none = SignIn(kKibMBSina);
        EXPECT_FALSE(none.prepare.Success);
        EXPECT_EQ(none.prepare.ErrorCode, 107);
        EXPECT_TRUE(none.opened.isEmpty());
        EXPECT_TRUE(none.token.AuthorizeUrl.isEmpty());
    }
}

// Plurk with nothing typed: the access step still posts, with an empty body
// and an empty verifier item in its header.
TEST_F(OAuthApi, PlurkWithAnEmptyVerifierStillPosts) {
    TOAuthFake fake(kKibMBPlurk);
    const TSignIn run = SignIn(kKibMBPlurk, {}, false);
    EXPECT_TRUE(run.prepare.Success) << Text(run.prepare);
    EXPECT_FALSE(run.login.Success);
    EXPECT_EQ(run.login.ErrorCode, 107);
    const QList<QJsonObject> requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].value("path").toString(), "/OAuth/access_token");
    EXPECT_EQ(requests[1].value("method").toString(), "POST");
    EXPECT_EQ(requests[1].value("body").toString(), "");
    const QString header =
        requests[1].value("headers").toObject().value("Authorization").toString();
    EXPECT_TRUE(header.contains("oauth_verifier=\"\"")) << header.toStdString();
}

TEST_F(OAuthApi, OwnConsumerKeyWithTheDefaultSecret) {
    TOAuthFake fake(kKibMBTwitter, OAuthScript(kKibMBTwitter, {{"consumer_key", "own-key"}}));
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    facade->SetServiceType(kKibMBTwitter);
    facade->SetCustomUserInfo({QStringLiteral("own-key"), {}});
    TKibMicroBlogOAuthApi::SetOpenURLEvent([](const QString&) {});
    TKibMicroBlogPrepareLoginResultRec token;
    facade->PrepareLogin(token);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, TimelinesPageAndStopWhereAsked) {
    TOAuthFake fake(kKibMBTwitter);
    const auto read = [&](int32_t maxCount, const QString& sinceId) {
        auto facade = SignedFacade(kKibMBTwitter);
        TJebMBMicroBlogGetFriendsStatusRec request;
        request.Url = fake.Url("/1/statuses/home_timeline.xml?count=5&page=%d");
        request.MaxCount = maxCount;
        request.SinceId = sinceId;
        TJebMBMicroBlogGetFriendsStatusResultRec result;
        facade->GetFriendsStatus(request, result);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        return result.Statuses;
    };
    EXPECT_EQ(read(3, {}).size(), 3u);
    const auto all = read(0, {});
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().Id, "20");
    ExpectAllSigned(fake);
    // One timestamp for the operation, a new nonce per request.
    QSet<QString> stamps;
    QSet<QString> nonces;
    const QList<QJsonObject> requests = fake.Requests();
    for (qsizetype i = 1; i < requests.size(); ++i) {
        const QString query = requests[i].value("query").toString();
        stamps << QRegularExpression("oauth_timestamp=(\\d+)").match(query).captured(1);
        nonces << QRegularExpression("oauth_nonce=([^&]+)").match(query).captured(1);
        EXPECT_FALSE(requests[i].value("headers").toObject().contains("Authorization"));
    }
    EXPECT_LE(stamps.size(), 2);
    EXPECT_EQ(nonces.size(), requests.size() - 1);
}

TEST_F(OAuthApi, UnsignedOrUnknownTokenIsRefused) {
    TOAuthFake fake(kKibMBTwitter);
    auto facade = MakeInterfaced<TJebMicroBlogApi>();
    facade->SetServiceType(kKibMBTwitter);
    facade->SetOAuthInfo({QStringLiteral("at0"), QStringLiteral("wrong")});
    TJebMBMicroBlogGetUserStatusRec request;
    request.Url = fake.Url("/1/statuses/user_timeline.xml?page=%d");
    TJebMBMicroBlogGetUserStatusResultRec result;
    facade->GetUserStatus(request, result);
    EXPECT_FALSE(StatusOf(*facade).Success);
    EXPECT_TRUE(result.Statuses.empty());
    EXPECT_EQ(fake.Requests().size(), 1);
}

TEST_F(OAuthApi, AwkwardTextIsSignedAsSentAndReadBackUnchanged) {
    const QString text = QStringLiteral("中文 a&b=c 100% 1+1 \U0001F600");
    for (bool literal : {false, true}) {
        SCOPED_TRACE(literal);
        TOAuthFake fake(kKibMBTwitter, OAuthScript(kKibMBTwitter, {{"raw", literal}}));
        auto facade = SignedFacade(kKibMBTwitter);
        TJebMBMicroBlogUpdateStatusRec request;
        request.Url = fake.Url("/1/statuses/update.xml");
        request.Status = text;
        TJebMBMicroBlogUpdateStatusResultRec result;
        facade->UpdateStatus(request, result);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(result.Status.Text, text);
        const QJsonObject sent = fake.LastRequest();
        EXPECT_EQ(sent.value("body").toString(),
                  "status=%E4%B8%AD%E6%96%87%20a%26b%3Dc%20100%25%201%2B1%20%F0%9F%98%80");
        const QString line = AuthorizationOf(sent);
        EXPECT_TRUE(line.startsWith("OAuth realm=\"127.0.0.1:")) << line.toStdString();
        ExpectAllSigned(fake);
        const QJsonArray stored = fake.State().value("statuses").toArray();
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored.first().toObject().value("text").toString(), text);
    }
}

TEST_F(OAuthApi, StatusBodiesPerService) {
    const struct {
        int32_t type;
        const char* reply;
        const char* repost;
        const char* comment;
        const char* text;
        const char* body;
    } cases[] = {
        {kKibMBTwitter, "", "9", "", "x", ""},
        {kKibMBTwitter, "7", "", "", "a b", "in_reply_to_status_id=7&status=a%20b"},
        {kKibMBFanfou, "", "9", "", "x", "repost_status_id=9&status=x"},
        {kKibMBSina, "7", "", "5", "a&b", "id=7&comment=a%26b&cid=5"},
        {kKibMBSina, "", "9", "", "", "id=9"},
        {kKibMBQQ, "7", "", "", "t",
         "format=xml&content=t&clientip=127.0.0.1&jing=&wei=&syncflag=0&reid=7"},
        {kKibMB163, "", "9", "", "t", "id=9&status=t"},
        {kKibMBSohu, "7", "", "", "t", "id=7&comment=t"},
        {kKibMBPlurk, "", "", "", "t", "content=t&qualifier=%3A&lang=en"},
        {kKibMBPlurk, "7", "", "", "t", "plurk_id=7&content=t&qualifier=%3A"},
    };
    for (const auto& c : cases) {
        auto api = MakeInterfaced<TKibMicroBlogOAuthApi>();
        api->SetServiceType(c.type);
        TJebMBMicroBlogUpdateStatusRec request;
        request.InReplyToStatusId = c.reply;
        request.RepostStatusId = c.repost;
        request.CommentId = c.comment;
        request.Status = QString::fromUtf8(c.text);
        EXPECT_EQ(api->UpdateStatusBody(request), c.body) << c.type;
    }
}

TEST_F(OAuthApi, CancelEndsThePauseAndNothingIsSent) {
    TOAuthFake fake(kKibMBTwitter);
    TKibMicroBlogOAuthApi::SetRequestPauseMs(5000);
    auto facade = SignedFacade(kKibMBTwitter);
    TJebMBMicroBlogGetFriendsStatusRec request;
    request.Url = fake.Url("/1/statuses/home_timeline.xml?page=%d");
    TJebMBMicroBlogGetFriendsStatusResultRec result;
    QElapsedTimer timer;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        timer.start();
        facade->Cancel();
    });
    facade->GetFriendsStatus(request, result);
    const qint64 after = timer.elapsed();
    canceller.join();
    EXPECT_LT(after, 200);
    EXPECT_EQ(StatusOf(*facade).ErrorCode, 4);
    EXPECT_TRUE(fake.Requests().isEmpty());
}

}  // namespace OAuthApiTests

namespace OAuthApiTests {

TEST_F(OAuthApi, VerifyCredentialsAnswers) {
    const struct {
        const char* name;
        QJsonObject fault;  // empty: the service's own answer
        bool success;
        bool verified;
        int code;
    } cases[] = {
        {"profile", {}, true, true, 0},
        {"bare true",
         {{"path", "verify_credentials"},
          {"body", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><authorized>true</authorized>"}},
         true,
         true,
         0},
        {"no id",
         {{"path", "verify_credentials"}, {"body", "<?xml version=\"1.0\"?><user/>"}},
         true,
         false,
         0},
        {"401", {{"path", "verify_credentials"}, {"status", 401}}, false, false, 109},
        {"403", {{"path", "verify_credentials"}, {"status", 403}}, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject script = OAuthScript(kKibMBTwitter);
        if (!c.fault.isEmpty())
            script["faults"] = QJsonArray{c.fault};
        TOAuthFake fake(kKibMBTwitter, script);
        auto facade = SignedFacade(kKibMBTwitter);
        TJebMBMicroBlogVerifyCredentialsRec request;
        request.Url = fake.Url("/1/account/verify_credentials.xml");
        TJebMBMicroBlogVerifyCredentialsResultRec result;
        facade->VerifyCredentials(request, result);
        const TVeyExecutionStatusRec status = StatusOf(*facade);
        EXPECT_EQ(status.Success, c.success) << Text(status);
        EXPECT_EQ(result.Verified, c.verified);
        if (!c.success) {
            EXPECT_EQ(status.ErrorCode, c.code);
        }
        ExpectAllSigned(fake);
    }
}

TEST_F(OAuthApi, QQSignsItsPostInTheSortedQueryAndTheHeader) {
    TOAuthFake fake(kKibMBQQ);
    auto facade = SignedFacade(kKibMBQQ);
    TJebMBMicroBlogDestroyStatusRec request;
    request.Url = fake.Url("/api/t/del");
    request.Id = QStringLiteral("7");
    TJebMBMicroBlogDestroyStatusResultRec result;
    facade->DestroyStatus(request, result);
    const QJsonObject sent = fake.LastRequest();
    EXPECT_EQ(sent.value("body").toString(), "format=xml&id=7");
    const QStringList names = [&] {
        QStringList out;
        for (const QString& pair : sent.value("query").toString().split('&'))
            out << pair.section('=', 0, 0);
        return out;
    }();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains("oauth_signature"));
    EXPECT_TRUE(names.contains("format") && names.contains("id"));
    EXPECT_TRUE(AuthorizationOf(sent).startsWith("OAuth realm="));
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, SohuHeaderHasNoRealmAndStartsWithTheNonce) {
    TOAuthFake fake(kKibMBSohu);
    auto facade = SignedFacade(kKibMBSohu);
    TJebMBMicroBlogUpdateStatusRec request;
    request.Url = fake.Url("/statuses/update.json");
    request.Status = QStringLiteral("搜狐 a+b");
    TJebMBMicroBlogUpdateStatusResultRec result;
    facade->UpdateStatus(request, result);
    const QJsonObject sent = fake.LastRequest();
    EXPECT_TRUE(AuthorizationOf(sent).startsWith("OAuth oauth_nonce=\""));
    EXPECT_EQ(sent.value("body").toString(), "status=%E6%90%9C%E7%8B%90%20a%2Bb");
    ExpectAllSigned(fake);
}

}  // namespace OAuthApiTests

namespace OAuthApiTests {

TEST_F(OAuthApi, TwitterUploadIsSignedOnTheUploadHostWithoutRealm) {
    QTemporaryDir folder;
    const QString png = folder.filePath("tiny.png");
    ASSERT_TRUE(WriteTinyPng(png));
    TOAuthFake fake(kKibMBTwitter);
    auto facade = SignedFacade(kKibMBTwitter);
    TJebMBMicroBlogUpdateStatusWithPicRec request;
    request.Url = fake.Url("/1/statuses/update_with_media.xml", "upload");
    request.Status = QStringLiteral("图片 & more");
    request.PictureFile = png;
    request.PictureName = QStringLiteral("tiny.png");
    request.PictureType = QStringLiteral("image/png");
    TJebMBMicroBlogUpdateStatusWithPicResultRec result;
    facade->UpdateStatusWithPic(request, result);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_EQ(result.Status.Text, request.Status);
    const QJsonObject sent = fake.LastRequest();
    EXPECT_EQ(sent.value("role").toString(), "upload");
    const QString line = AuthorizationOf(sent);
    EXPECT_TRUE(line.startsWith("OAuth oauth_nonce=")) << line.toStdString();
    EXPECT_TRUE(line.contains("oauth_token=\"at0\""));
    const QJsonArray parts = sent.value("parts").toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].toObject().value("name").toString(), "media[]");
    EXPECT_EQ(parts[1].toObject().value("size").toInt(), QFileInfo(png).size());
    ExpectAllSigned(fake);

    request.PictureFile = folder.filePath("missing.png");
    facade->UpdateStatusWithPic(request, result);
    EXPECT_FALSE(StatusOf(*facade).Success);
    EXPECT_EQ(fake.Requests().size(), 1) << "nothing is sent without the picture";
}

TEST_F(OAuthApi, FriendsByCursorAndMessagesByPage) {
    QJsonObject script = OAuthScript(kKibMBTwitter);
    QJsonArray friends;
    QJsonArray users;
    for (int i = 0; i < 25; ++i) {
        const QString id = QStringLiteral("u%1").arg(i);
        friends.append(id);
        users.append(QJsonObject{{"id", id}, {"screen_name", id}, {"name", id}});
    }
    script["users"] = users;
    script["friends"] = QJsonObject{{"alice", friends}};
    script["messages"] =
        QJsonArray{ScriptMessage("m2", "bob", "alice", QStringLiteral("二"), 1300000002),
                   ScriptMessage("m1", "bob", "alice", QStringLiteral("one"), 1300000001)};
    script["page_size"] = 10;
    TOAuthFake fake(kKibMBTwitter, script);
    auto facade = SignedFacade(kKibMBTwitter);
    TJebMBMicroBlogGetFriendsRec request;
    request.Url = fake.Url("/1/statuses/friends.xml?cursor=%s");
    TJebMBMicroBlogGetFriendsResultRec result;
    facade->GetFriends(request, result);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_EQ(result.Users.size(), 25);
    const QList<QJsonObject> sent = fake.Requests();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().value("query").toString().startsWith("cursor=-1&"));

    TJebMBMicroBlogGetDirectMessagesRec messages;
    messages.Url = fake.Url("/1/direct_messages.xml?page=%d");
    TJebMBMicroBlogGetDirectMessagesResultRec received;
    facade->GetDirectMessages(messages, received);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    ASSERT_EQ(received.Messages.size(), 2);
    EXPECT_EQ(received.Messages.front().Text, QStringLiteral("二"));
    ExpectAllSigned(fake);
}

}  // namespace OAuthApiTests

namespace OAuthApiTests {

TEST_F(OAuthApi, PublicTimelineOnAnErrorDocumentIsAFailure) {
    QJsonObject script = OAuthScript(kKibMBTwitter);
    script["faults"] = QJsonArray{QJsonObject{
        {"path", "public_timeline"}, {"form", "hash"}, {"message", "Rate limit exceeded"}}};
    TOAuthFake fake(kKibMBTwitter, script);
    auto facade = SignedFacade(kKibMBTwitter);
    TJebMBMicroBlogGetPublicStatusRec request;
    request.Url = fake.Url("/1/statuses/public_timeline.xml");
    TJebMBMicroBlogGetPublicStatusResultRec result;
    facade->GetPublicStatus(request, result);
    EXPECT_FALSE(StatusOf(*facade).Success);
    EXPECT_TRUE(result.RawResponse.contains("Rate limit exceeded"));
    ExpectAllSigned(fake);
}

}  // namespace OAuthApiTests

namespace OAuthApiTests {

TEST_F(OAuthApi, PagesByQQPageTimePlurkOffsetAndNetEaseCursor) {
    {
        // QQ's first page, with no date given, starts at 1999-12-06 00:00.
        TOAuthFake fake(kKibMBQQ);
        auto facade = SignedFacade(kKibMBQQ);
        TJebMBMicroBlogGetUserStatusRec request;
        request.Url = fake.Url(
            "/api/statuses/home_timeline?format=xml&pageflag=%d"
            "&pagetime=%s&reqnum=20&lastid=%s");
        TJebMBMicroBlogGetUserStatusResultRec result;
        facade->GetUserStatus(request, result);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(result.Statuses.size(), 20);
        const qint64 first =
            QDateTime(QDate(1999, 12, 6), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
        const QString query = fake.Requests().value(0).value("query").toString();
        EXPECT_TRUE(query.contains(QStringLiteral("&pagetime=%1&").arg(first)))
            << query.toStdString();
        EXPECT_TRUE(query.contains("&lastid=0&")) << query.toStdString();
        ExpectAllSigned(fake);
    }
    {
        // Plurk reads one page, older than the date given.
        TOAuthFake fake(kKibMBPlurk);
        auto facade = SignedFacade(kKibMBPlurk);
        TJebMBMicroBlogGetUserStatusRec request;
        request.Url = fake.Url("/APP/Timeline/getPlurks?limit=20");
        const QDateTime since = QDateTime::fromSecsSinceEpoch(1300000010);
        request.SinceDate = DateTimeFromQDateTime(since);
        TJebMBMicroBlogGetUserStatusResultRec result;
        facade->GetUserStatus(request, result);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        ASSERT_EQ(fake.Requests().size(), 1);
        const QString offset =
            QUrl::toPercentEncoding(since.toString(QStringLiteral("yyyy-M-d'T'hh:mm:ss")));
        EXPECT_TRUE(fake.LastRequest().value("query").toString().contains("&offset=" + offset))
            << fake.LastRequest().value("query").toString().toStdString();
        ASSERT_EQ(result.Statuses.size(), 9);
        EXPECT_EQ(result.Statuses.front().Id, "9");
        ExpectAllSigned(fake);
    }
    {
        // NetEase goes on from the cursor of the last status it holds.
        QJsonObject script = OAuthScript(kKibMB163);
        script["page_size"] = 5;
        TOAuthFake fake(kKibMB163, script);
        auto facade = SignedFacade(kKibMB163);
        TJebMBMicroBlogGetFriendsStatusRec request;
        request.Url = fake.Url("/statuses/home_timeline.json?count=5");
        TJebMBMicroBlogGetFriendsStatusResultRec result;
        facade->GetFriendsStatus(request, result);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(result.Statuses.size(), 20);
        const QList<QJsonObject> sent = fake.Requests();
        ASSERT_EQ(sent.size(), 5) << "four pages of five, then an empty one";
        EXPECT_EQ(sent[0].value("query").toString().indexOf("since_id"), -1);
        EXPECT_TRUE(sent[1].value("query").toString().contains("since_id=16%253A1300000016"))
            << sent[1].value("query").toString().toStdString();
        ExpectAllSigned(fake);
    }
}

TEST_F(OAuthApi, TheGuardEndsThe501stPassAndKeepsWhatWasRead) {
    QJsonObject script = OAuthScript(kKibMBTwitter);
    QJsonArray statuses;
    for (int i = 520; i >= 1; --i)
        statuses.append(QJsonObject{{"id", QString::number(i)},
                                    {"user", "bob"},
                                    {"text", QStringLiteral("s%1").arg(i)},
                                    {"created", 1300000000 + i}});
    script["statuses"] = statuses;
    script["page_size"] = 1;
    TOAuthFake fake(kKibMBTwitter, script);
    auto facade = SignedFacade(kKibMBTwitter);
    TJebMBMicroBlogGetFriendsStatusRec request;
    request.Url = fake.Url("/1/statuses/home_timeline.xml?page=%d");
    TJebMBMicroBlogGetFriendsStatusResultRec result;
    facade->GetFriendsStatus(request, result);
    const TVeyExecutionStatusRec status = StatusOf(*facade);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorMessage, "MicroBlog GetFriendsStatus Circle Count: 501");
    EXPECT_EQ(fake.Requests().size(), 500) << "the guard stops before the request";
    EXPECT_EQ(result.Statuses.size(), 500);
}

TEST_F(OAuthApi, ACancelEndsAHeldPageAtOnceAndNothingFollows) {
    QJsonObject script = OAuthScript(kKibMBTwitter);
    script["faults"] = QJsonArray{QJsonObject{{"path", "home_timeline"}, {"stall_ms", 5000}}};
    TOAuthFake fake(kKibMBTwitter, script);
    auto facade = SignedFacade(kKibMBTwitter);
    TJebMBMicroBlogGetFriendsStatusRec request;
    request.Url = fake.Url("/1/statuses/home_timeline.xml?page=%d");
    TJebMBMicroBlogGetFriendsStatusResultRec result;
    QElapsedTimer timer;
    std::thread canceller([&] {
        for (int i = 0; i < 1000 && fake.Requests().isEmpty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The head and half of the body are on their way; the rest is held.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        timer.start();
        facade->Cancel();
    });
    facade->GetFriendsStatus(request, result);
    const qint64 after = timer.elapsed();
    canceller.join();
    EXPECT_LT(after, 200);
    EXPECT_EQ(StatusOf(*facade).ErrorCode, 4) << Text(StatusOf(*facade));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(fake.Requests().size(), 1);
}

TEST_F(OAuthApi, QQReadsANewStatusBackAndSaysWhenItIsHidden) {
    QTemporaryDir folder;
    const QString png = folder.filePath("tiny.png");
    ASSERT_TRUE(WriteTinyPng(png));
    QJsonObject script = OAuthScript(kKibMBQQ);
    script["sensitive"] = QJsonArray{"敏感"};
    TOAuthFake fake(kKibMBQQ, script);
    auto facade = SignedFacade(kKibMBQQ);
    TJebMBMicroBlogUpdateStatusRec request;
    request.Url = fake.Url("/api/t/add");
    request.Status = QStringLiteral("你好 & 再见");
    TJebMBMicroBlogUpdateStatusResultRec result;
    facade->UpdateStatus(request, result);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_EQ(result.Status.Text, request.Status) << "read back, not the bare id";
    EXPECT_EQ(Paths(fake), (QStringList{"POST /api/t/add", "GET /api/t/show"}));
    EXPECT_TRUE(
        fake.LastRequest().value("query").toString().contains("id=" + result.Status.Id + "&"));

    request.Status = QStringLiteral("一个敏感词");
    facade->UpdateStatus(request, result);
    TVeyExecutionStatusRec status = StatusOf(*facade);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 100);
    EXPECT_EQ(status.ErrorMessage,
              QStringLiteral("信息发布成功，但是由于信息有敏感词，所以信息无法公开："));

    // A refused status is not read back.
    qsizetype before = fake.Requests().size();
    fake.Replace([&] {
        QJsonObject refused = script;
        refused["faults"] = QJsonArray{
            QJsonObject{{"path", "/api/t/add"}, {"form", "qq"}, {"ret", "4"}, {"msg", "脏话"}}};
        return refused;
    }());
    facade->UpdateStatus(request, result);
    status = StatusOf(*facade);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorMessage, QStringLiteral("脏话"));
    EXPECT_EQ(Paths(fake).mid(before), QStringList{"POST /api/t/add"});

    // The picture's text parts are the pairs that were signed.
    fake.Replace(script);
    before = fake.Requests().size();
    TJebMBMicroBlogUpdateStatusWithPicRec pic;
    pic.Url = fake.Url("/api/t/add_pic");
    pic.Status = QStringLiteral("图 a+b=c");
    pic.PictureFile = png;
    pic.PictureName = QStringLiteral("tiny.png");
    pic.PictureType = QStringLiteral("image/png");
    TJebMBMicroBlogUpdateStatusWithPicResultRec posted;
    facade->UpdateStatusWithPic(pic, posted);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_EQ(posted.Status.Text, pic.Status);
    EXPECT_EQ(Paths(fake).mid(before), (QStringList{"POST /api/t/add_pic", "GET /api/t/show"}));
    EXPECT_EQ(fake.Requests()[before].value("oauth").toObject().value("parts").toString(), "ok");
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, SohuSignsItsUploadTextPart) {
    QTemporaryDir folder;
    const QString png = folder.filePath("tiny.png");
    ASSERT_TRUE(WriteTinyPng(png));
    TOAuthFake fake(kKibMBSohu);
    auto facade = SignedFacade(kKibMBSohu);
    TJebMBMicroBlogUpdateStatusWithPicRec pic;
    pic.Url = fake.Url("/statuses/upload.json");
    pic.Status = QStringLiteral("搜狐 100% a&b");
    pic.PictureFile = png;
    pic.PictureName = QStringLiteral("tiny.png");
    pic.PictureType = QStringLiteral("image/png");
    TJebMBMicroBlogUpdateStatusWithPicResultRec posted;
    facade->UpdateStatusWithPic(pic, posted);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_EQ(posted.Status.Text, pic.Status);
    const QJsonObject sent = fake.LastRequest();
    EXPECT_EQ(sent.value("oauth").toObject().value("parts").toString(), "ok");
    EXPECT_EQ(sent.value("parts").toArray().first().toObject().value("text").toString(),
              "%E6%90%9C%E7%8B%90%20100%25%20a%26b");
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, FanfouReadsAnEmptyAnswerAsARepeatedStatus) {
    QJsonObject script = OAuthScript(kKibMBFanfou);
    script["faults"] = QJsonArray{QJsonObject{{"path", "update"}, {"form", "empty"}}};
    TOAuthFake fake(kKibMBFanfou, script);
    auto facade = SignedFacade(kKibMBFanfou);
    TJebMBMicroBlogUpdateStatusRec request;
    request.Url = fake.Url("/statuses/update.xml");
    request.Status = QStringLiteral("again");
    TJebMBMicroBlogUpdateStatusResultRec result;
    facade->UpdateStatus(request, result);
    const TVeyExecutionStatusRec status = StatusOf(*facade);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorMessage, QStringLiteral("请勿发重复信息！")) << "not the empty answer's";
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, TwitterSaysADuplicateInItsOwnWords) {
    for (const char* where : {"update.xml", "direct_messages/new"}) {
        SCOPED_TRACE(where);
        QJsonObject script = OAuthScript(kKibMBTwitter);
        script["faults"] = QJsonArray{QJsonObject{{"path", where},
                                                  {"form", "hash"},
                                                  {"code", "187"},
                                                  {"message", "Status is a duplicate."}}};
        TOAuthFake fake(kKibMBTwitter, script);
        auto facade = SignedFacade(kKibMBTwitter);
        if (QLatin1String(where) == QLatin1String("update.xml")) {
            TJebMBMicroBlogUpdateStatusRec request;
            request.Url = fake.Url("/1/statuses/update.xml");
            request.Status = QStringLiteral("again");
            TJebMBMicroBlogUpdateStatusResultRec result;
            facade->UpdateStatus(request, result);
        } else {
            TJebMBMicroBlogDirectMessagessRec request;
            request.Url = fake.Url("/1/direct_messages/new.xml");
            request.Recipient = QStringLiteral("bob");
            request.Text = QStringLiteral("again");
            TJebMBMicroBlogDirectMessagesResultRec result;
            facade->SendDirectMessage(request, result);
        }
        const TVeyExecutionStatusRec status = StatusOf(*facade);
        EXPECT_FALSE(status.Success);
        EXPECT_EQ(status.ErrorClass, "EJebServerError");
        EXPECT_EQ(status.ErrorMessage, "Status is a duplicate.");
        ExpectAllSigned(fake);
    }
}

}  // namespace OAuthApiTests

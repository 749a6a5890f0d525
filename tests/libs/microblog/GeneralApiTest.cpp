// The Basic-auth protocol against the loopback micro-blog service: the
// bodies and the Basic line on the wire, the page loop and its stops, and
// the special outcomes of the credential check, the user lookup and
// following.

#include "../../support/fakes/FakeMicroBlogService.h"
#include "KibMicroBlogGeneralApi.h"
#include "Support.h"

#include <QJsonArray>
#include <QTemporaryDir>

using namespace MicroBlogTest;

namespace {

// The Basic scheme sends user name and password joined by a colon in Base64, so this line matches
// just one pair: Aladdin with "open sesame". A case that signs in with anything else, such as the
// wrong password in CredentialChecks, cannot be compared against it.
const QString BasicLine = QStringLiteral("Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");  // Aladdin

class GeneralApi : public ::testing::Test {
protected:
    // Googletest runs this once before the first test of the suite, so whatever LoadBrackel sets
    // up is shared by the tests and is not renewed between them.
    static void SetUpTestSuite() { LoadBrackel(); }
};

// Builds the list newest first, with ids and creation times falling together. Statuses(3) gives 3
// by Aladdin, 2 by bob and 1 by Aladdin, with status 2 created at 1300000002. A count of 0 gives
// an empty list.
QJsonArray Statuses(int count) {
    QJsonArray statuses;
    for (int i = count; i >= 1; --i)
        statuses.append(QJsonObject{{"id", QString::number(i)},
                                    {"user", i % 2 ? "Aladdin" : "bob"},
                                    {"text", QStringLiteral("status %1").arg(i)},
                                    {"created", 1300000000 + i}});
    return statuses;
}

QJsonObject BasicScript(int service, const QJsonObject& extra = {}) {
    QJsonObject script{{"service", service},
                       {"accounts", QJsonObject{{"Aladdin", "open sesame"}}},
                       {"statuses", Statuses(3)}};
    // insert replaces the value of a key that is already there, so an extra "accounts" or
    // "statuses" takes the place of the whole default and is not merged into it.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        script.insert(it.key(), it.value());
    return script;
}

// Each call makes a new object, so the status a test reads through StatusOf comes from the calls
// made on that object and not from an earlier case.
IPtr<TKibMicroBlogGeneralApi> BasicApi(int32_t service) {
    auto api = MakeInterfaced<TKibMicroBlogGeneralApi>();
    api->SetServiceType(service);
    return api;
}

// The requests the fake received after the first `from`.
QList<QJsonObject> RequestsSince(const TFakeMicroBlogService& fake, qsizetype from) {
    // When nothing has arrived since `from` was taken, mid starts at the end of the list and gives
    // an empty list. Callers must therefore check the size before they index.
    return fake.Requests().mid(from);
}

// A missing header ends as an empty string, because each Qt JSON lookup falls back to an empty
// value. That is how tests recognise a request sent without credentials. The key is matched with
// its exact case.
QString Authorization(const QJsonObject& request) {
    return request.value("headers").toObject().value("Authorization").toString();
}

// Bodies are compared as whole strings, so the order of the parameters and the lower-case hex
// digits are part of what is expected, not just the decoded values.
TEST_F(GeneralApi, PostBodiesAsEachServiceTakesThem) {
    const struct {
        const char* name;
        int32_t service;
        const char* path;
        // An empty reply id must leave the parameter out altogether: the Jiwai case sends 9 and
        // gets in_reply_to_status_id, the other two leave it empty and expect no trace of it.
        QString reply;
        QString body;
    } cases[] = {
        {"Jiwai", kKibMBJiwai, "/statuses/update.xml", "9",
         "in_reply_to_status_id=9&status=a+b%25+%e4%bd%a0"},
        {"Minicloud: encoded twice", kKibMBMinicloud, "/statuses/update.xml", "",
         "content=a+b%2525+%25e4%25bd%25a0"},
        {"Follow5: the key first", kKibMBFollow5, "/api/statuses/update.xml", "",
         "api_key=B2CEE3C576479A3D&status=a+b%25+%e4%bd%a0"},
    };
    TFakeMicroBlogService fake(BasicScript(kKibMBJiwai));
    // With port 0 no request below could reach the fake, so the test ends here instead of failing
    // once per case.
    ASSERT_NE(fake.Port(), 0);
    for (const auto& c : cases) {
        fake.Replace(BasicScript(c.service));
        const qsizetype from = fake.Requests().size();
        auto api = BasicApi(c.service);
        TJebMBMicroBlogUpdateStatusRec request;
        request.UserName = "Aladdin";
        request.Password = "open sesame";
        request.Url = fake.Url(c.path);
        request.InReplyToStatusId = c.reply;
        // Holds a space, a percent sign and a character of three UTF-8 bytes. Encoded once it is
        // a+b%25+%e4%bd%a0. For Minicloud the percent signs are encoded again, %25 to %2525 and
        // %e4 to %25e4, while the plus signs stay as they are.
        request.Status = QStringLiteral("a b% 你");
        TJebMBMicroBlogUpdateStatusResultRec result;
        api->UpdateStatus(request, result);
        EXPECT_TRUE(StatusOf(*api).Success) << c.name << ": " << Text(StatusOf(*api));
        EXPECT_FALSE(result.Status.Id.isEmpty()) << c.name;
        const QList<QJsonObject> requests = RequestsSince(fake, from);
        // An ASSERT, since the lines below index requests[0]. A failure leaves the whole test, so
        // the remaining cases are not run.
        ASSERT_EQ(requests.size(), 1) << c.name;
        EXPECT_EQ(requests[0].value("method").toString(), "POST") << c.name;
        EXPECT_EQ(requests[0].value("body").toString(), c.body) << c.name;
        EXPECT_EQ(Authorization(requests[0]), BasicLine) << c.name;
    }
}

// Calls the body builder directly, so no fake service is needed. The prefix must come first and
// unchanged, and each service has its own parameter names and order.
TEST_F(GeneralApi, DirectMessageBodies) {
    auto jiwai = BasicApi(kKibMBJiwai);
    TJebMBMicroBlogDirectMessagessRec request;
    request.BodyPrefix = "source=t&";
    // Two characters that take two bytes each in GBK, hence four escapes in the expected bodies.
    // UTF-8 would give six, so a mix-up of the two encodings shows at once.
    request.Recipient = QStringLiteral("小明");
    request.Text = QStringLiteral("hi 你");
    request.InReplyToId = "4";
    // The recipient goes in the system code page (GBK), the text in UTF-8.
    EXPECT_EQ(jiwai->DirectMessageBody(request),
              "source=t&user=%d0%a1%c3%f7&text=hi+%e4%bd%a0&in_reply_to_id=4");
    // The reply id 4 set above does not appear in the Minicloud body, and the text is encoded once
    // here, unlike the status text in UpdateStatus.
    EXPECT_EQ(BasicApi(kKibMBMinicloud)->DirectMessageBody(request),
              "source=t&content=hi+%e4%bd%a0&message=0&receiveUserId=%d0%a1%c3%f7");
    // Renren has no body of this kind: the result is empty, without even the prefix.
    EXPECT_EQ(BasicApi(kKibMBRenren)->DirectMessageBody(request), "");
}

// Success and content are checked apart: when page 2 fails the call reports failure, yet the 20
// statuses of page 1 must still be in the result.
TEST_F(GeneralApi, PagesStopAtTheirBoundsAndKeepWhatCameBeforeAFailure) {
    QJsonObject twenty = BasicScript(kKibMBJiwai);
    twenty["statuses"] = Statuses(25);
    const QString timeline = QStringLiteral("/statuses/friends_timeline.xml");
    // The %d in the query is where the page number goes; without it one request is made. A
    // maxCount of 0 sets no bound. Reading all 25 statuses takes three requests: 20, then 5, then
    // a page with nothing left, so a short page does not end this loop. An error answer on page 2
    // is not repeated (2 requests), while status 500 is tried once more (3 requests).
    const struct {
        const char* name;
        QString query;
        int maxCount;
        QJsonArray faults;
        int requests;
        int statuses;
        bool success;
    } cases[] = {
        {"MaxCount 5 of a page of 20", "?page=%d", 5, {}, 1, 5, true},
        {"no page number: one request", "", 0, {}, 1, 20, true},
        {"all pages", "?page=%d", 0, {}, 3, 25, true},
        {"an error answer on page 2",
         "?page=%d",
         0,
         {QJsonObject{{"path", "page=2"}, {"form", "hash"}, {"message", "busy"}}},
         2,
         20,
         false},
        {"a failed request on page 2, once retried",
         "?page=%d",
         0,
         {QJsonObject{{"path", "page=2"}, {"status", 500}}},
         3,
         20,
         false},
    };
    TFakeMicroBlogService fake(twenty);
    ASSERT_NE(fake.Port(), 0);
    for (const auto& c : cases) {
        // Copies the script for each case, so the faults of one case do not stay in `twenty` for
        // the next.
        QJsonObject script = twenty;
        script["faults"] = c.faults;
        fake.Replace(script);
        const qsizetype from = fake.Requests().size();
        auto api = BasicApi(kKibMBJiwai);
        TJebMBMicroBlogGetFriendsStatusRec request;
        request.UserName = "Aladdin";
        request.Password = "open sesame";
        request.Url = fake.Url(timeline + c.query);
        request.MaxCount = c.maxCount;
        TJebMBMicroBlogGetFriendsStatusResultRec result;
        api->GetFriendsStatus(request, result);
        EXPECT_EQ(StatusOf(*api).Success, c.success) << c.name << ": " << Text(StatusOf(*api));
        EXPECT_EQ(result.Statuses.size(), c.statuses) << c.name;
        const QList<QJsonObject> requests = RequestsSince(fake, from);
        EXPECT_EQ(requests.size(), c.requests) << c.name;
        // Covers later pages and the repeated request as well, so credentials have to be sent
        // again with each one.
        for (const QJsonObject& sent : requests)
            EXPECT_EQ(Authorization(sent), BasicLine) << c.name;
    }
}

// Friend lists end differently from timelines: a page with a single user or one that repeats
// earlier users stops the loop, without asking for an empty page.
TEST_F(GeneralApi, FriendListsSkipTheAccountAndEndOnARepeatedOrShortPage) {
    // With two users a page, the first case reads bob and Aladdin, then carol and dave, then erin,
    // and stops after 3 requests. Page 1 keeps just bob once the account itself is skipped, and
    // reading must still go on. With "?p=%d" the second request brings bob and carol again: the
    // loop stops, neither is listed twice and dave is not reached.
    const struct {
        const char* name;
        int32_t service;
        QString query;
        QJsonArray friends;
        QStringList users;
        int requests;
        bool basic;
    } cases[] = {
        {"own entry skipped, a one-user page ends",
         kKibMBJiwai,
         "?page=%d",
         QJsonArray{"bob", "Aladdin", "carol", "dave", "erin"},
         {"bob", "carol", "dave", "erin"},
         3,
         true},
        {"a service ignoring the page number",
         kKibMBJiwai,
         "?p=%d",
         QJsonArray{"bob", "carol", "dave"},
         {"bob", "carol"},
         2,
         true},
        {"Follow5 sends the account",
         kKibMBFollow5,
         "?page=%d",
         QJsonArray{"bob"},
         {"bob"},
         1,
         true},
        {"Zuosa does not", kKibMBZuosa, "?page=%d", QJsonArray{"bob"}, {}, 1, false},
    };
    TFakeMicroBlogService fake(BasicScript(kKibMBJiwai));
    ASSERT_NE(fake.Port(), 0);
    for (const auto& c : cases) {
        fake.Replace(BasicScript(
            c.service, {{"page_size", 2}, {"friends", QJsonObject{{"Aladdin", c.friends}}}}));
        const qsizetype from = fake.Requests().size();
        auto api = BasicApi(c.service);
        TJebMBMicroBlogGetFriendsRec request;
        request.UserName = "Aladdin";
        request.Password = "open sesame";
        // The path differs by service: Follow5 and Zuosa each have their own, and the Jiwai cases
        // take the last one.
        const char* path = c.service == kKibMBFollow5 ? "/api/users/friends.xml"
                           : c.service == kKibMBZuosa ? "/users/friends.xml"
                                                      : "/statuses/friends.xml";
        request.Url = fake.Url(QString::fromLatin1(path) + c.query);
        TJebMBMicroBlogGetFriendsResultRec result;
        api->GetFriends(request, result);
        QStringList ids;
        for (const TJebMBMicroBlogBasicUserProfileRec& user : result.Users)
            ids << user.User.Id;
        EXPECT_EQ(ids, c.users) << c.name;
        const QList<QJsonObject> requests = RequestsSince(fake, from);
        EXPECT_EQ(requests.size(), c.requests) << c.name;
        // The size check above is an EXPECT and lets the test go on, so this guard keeps an empty
        // list from being indexed.
        if (!requests.isEmpty()) {
            EXPECT_EQ(Authorization(requests[0]).isEmpty(), !c.basic) << c.name;
        }
    }
}

// The relation is read from the text of the answer's root element. Answers outside the known
// numbers, here 9 and the non-number x, both fall back to 2.
TEST_F(GeneralApi, MinicloudRelations) {
    const struct {
        const char* answer;
        uint8_t relation;
    } cases[] = {{"-3", 7}, {"-2", 3}, {"0", 1}, {"1", 4}, {"2", 5}, {"3", 6}, {"9", 2}, {"x", 2}};
    TFakeMicroBlogService fake(BasicScript(kKibMBMinicloud));
    ASSERT_NE(fake.Port(), 0);
    for (const auto& c : cases) {
        // Taken before Replace, so the count of one request below also depends on the fake keeping
        // its log when the script is changed.
        const qsizetype from = fake.Requests().size();
        fake.Replace(BasicScript(
            kKibMBMinicloud,
            {{"faults", QJsonArray{QJsonObject{
                            {"path", "/friendships/create"},
                            {"body", QStringLiteral("<?xml version=\"1.0\"?><result>%1</result>")
                                         .arg(QLatin1String(c.answer))}}}}}));
        auto api = BasicApi(kKibMBMinicloud);
        TJebMBMicroBlogFriendShipCreateRec request;
        request.UserName = "Aladdin";
        request.Password = "open sesame";
        request.Url = fake.Url("/friendships/create.xml?userIdOrName=bob");
        TJebMBMicroBlogFriendShipCreateResultRec result;
        api->FriendShipCreate(request, result);
        EXPECT_EQ(result.Relation, c.relation) << c.answer;
        ASSERT_EQ(RequestsSince(fake, from).size(), 1);
        // For Minicloud this operation goes out as a GET although it creates something, with the
        // user named in the query.
        EXPECT_EQ(fake.LastRequest().value("method").toString(), "GET");
    }
}

// Verified and Success answer different questions. A 403 is a completed check with a negative
// result (not verified, success, code 0), while a 401 and a 500 are failures with codes 109 and
// 12. A bare "true" counts when it is the root's own text, in either case of letters, but not
// inside a child element.
TEST_F(GeneralApi, CredentialChecks) {
    const struct {
        const char* name;
        QString password;
        QJsonArray faults;
        bool verified;
        bool success;
        uint8_t code;
    } cases[] = {
        {"a profile with an id", "open sesame", {}, true, true, 0},
        {"a root of true",
         "open sesame",
         {QJsonObject{{"path", "verify"}, {"body", "<?xml version=\"1.0\"?><ok>TRUE</ok>"}}},
         true,
         true,
         0},
        {"true elsewhere in the answer",
         "open sesame",
         {QJsonObject{{"path", "verify"},
                      {"body", "<?xml version=\"1.0\"?><user><note>true</note></user>"}}},
         false,
         true,
         0},
        {"a wrong password (401)", "wrong", {}, false, false, 109},
        {"refused (403)",
         "open sesame",
         {QJsonObject{{"path", "verify"}, {"status", 403}}},
         false,
         true,
         0},
        {"a server failure (500)",
         "open sesame",
         {QJsonObject{{"path", "verify"}, {"status", 500}}},
         false,
         false,
         12},
    };
    TFakeMicroBlogService fake(BasicScript(kKibMBJiwai));
    ASSERT_NE(fake.Port(), 0);
    for (const auto& c : cases) {
        fake.Replace(BasicScript(kKibMBJiwai, {{"faults", c.faults}}));
        auto api = BasicApi(kKibMBJiwai);
        TJebMBMicroBlogVerifyCredentialsRec request;
        request.UserName = "Aladdin";
        // The wrong password needs no scripted fault: the fake compares it with its account and
        // answers 401 itself.
        request.Password = c.password;
        request.Url = fake.Url("/account/verify_credentials.xml");
        TJebMBMicroBlogVerifyCredentialsResultRec result;
        api->VerifyCredentials(request, result);
        const TVeyExecutionStatusRec status = StatusOf(*api);
        EXPECT_EQ(result.Verified, c.verified) << c.name;
        EXPECT_EQ(status.Success, c.success) << c.name << ": " << Text(status);
        EXPECT_EQ(status.ErrorCode, c.code) << c.name;
        // Code 109 has to come without error class and message, so a caller must recognise a wrong
        // password by the code alone.
        if (c.code == 109) {
            EXPECT_TRUE(status.ErrorClass.isEmpty() && status.ErrorMessage.isEmpty()) << c.name;
        }
    }
}

// A 401 means something else here than in CredentialChecks: the user is hidden, so the lookup
// succeeds with Found false. Answers that yield no user are failures, with 96 for XML lacking a
// user and 106 for an empty answer.
TEST_F(GeneralApi, UserLookups) {
    const struct {
        const char* name;
        QJsonArray faults;
        bool found;
        bool success;
        uint8_t code;
    } cases[] = {
        {"found", {}, true, true, 0},
        {"hidden (401)", {QJsonObject{{"path", "/users/show"}, {"status", 401}}}, false, true, 0},
        {"a server failure (500)",
         {QJsonObject{{"path", "/users/show"}, {"status", 500}}},
         false,
         false,
         12},
        {"an answer without a user",
         {QJsonObject{{"path", "/users/show"}, {"body", "<?xml version=\"1.0\"?><nobody/>"}}},
         false,
         false,
         96},
        {"an empty answer",
         {QJsonObject{{"path", "/users/show"}, {"form", "empty"}}},
         false,
         false,
         106},
    };
    TFakeMicroBlogService fake(BasicScript(kKibMBJiwai));
    ASSERT_NE(fake.Port(), 0);
    for (const auto& c : cases) {
        fake.Replace(BasicScript(kKibMBJiwai, {{"faults", c.faults}}));
        auto api = BasicApi(kKibMBJiwai);
        TJebMBMicroBlogShowUserRec request;
        request.UserName = "Aladdin";
        request.Password = "open sesame";
        request.Url = fake.Url("/users/show/bob.xml");
        TJebMBMicroBlogShowUserResultRec result;
        api->ShowUser(request, result);
        const TVeyExecutionStatusRec status = StatusOf(*api);
        EXPECT_EQ(result.Found, c.found) << c.name;
        EXPECT_EQ(status.Success, c.success) << c.name << ": " << Text(status);
        EXPECT_EQ(status.ErrorCode, c.code) << c.name;
        EXPECT_EQ(Authorization(fake.LastRequest()), BasicLine) << c.name;
    }
}

// The three operations use real addresses of one fake, so a request sent by mistake would be
// recorded and caught by the single check at the end.
TEST_F(GeneralApi, OperationsWithoutARequest) {
    TFakeMicroBlogService fake(BasicScript(kKibMBJiwai));
    auto api = BasicApi(kKibMBJiwai);
    TJebMBMicroBlogDeleteCommentRec comment;
    comment.Url = fake.Url("/statuses/comment_destroy/1.xml");
    TJebMBMicroBlogDeleteCommentResultRec deleted;
    api->DeleteComment(comment, deleted);
    EXPECT_FALSE(StatusOf(*api).Success);

    TJebMBMicroBlogGetRetweetedStatusRec retweets;
    retweets.Url = fake.Url("/statuses/retweeted_by_me.xml");
    TJebMBMicroBlogGetRetweetedStatusResultRec result;
    api->GetRetweetedStatus(retweets, result);
    EXPECT_EQ(StatusOf(*api).ErrorCode, 128);
    // The class name is compared letter by letter, with its unusual capitals, so it must not be
    // respelled on one side alone.
    EXPECT_EQ(StatusOf(*api).ErrorClass, "JebUnSupportedMethod");

    // Follow5 cannot remove a favourite: nothing is sent.
    auto follow5 = BasicApi(kKibMBFollow5);
    TJebMBMicroBlogFavoritesDestroyRec favourite;
    favourite.Url = fake.Url("/favorites/destroy/1.xml");
    TJebMBMicroBlogFavoritesDestroyResultRec unfavoured;
    follow5->FavoritesDestroy(favourite, unfavoured);
    EXPECT_FALSE(StatusOf(*follow5).Success);
    EXPECT_TRUE(fake.Requests().isEmpty());
}

TEST_F(GeneralApi, SingleRequestsReadTheirAnswer) {
    TFakeMicroBlogService fake(BasicScript(kKibMBJiwai));
    auto api = BasicApi(kKibMBJiwai);
    TJebMBMicroBlogDestroyStatusRec destroy;
    destroy.UserName = "Aladdin";
    destroy.Password = "open sesame";
    destroy.Url = fake.Url("/statuses/destroy/2.xml");
    TJebMBMicroBlogDestroyStatusResultRec destroyed;
    api->DestroyStatus(destroy, destroyed);
    EXPECT_TRUE(destroyed.Done) << Text(StatusOf(*api));
    EXPECT_EQ(destroyed.Status.Id, "2");
    EXPECT_EQ(fake.LastRequest().value("method").toString(), "POST");
    // The id travels in the path, so the POST carries an empty body.
    EXPECT_EQ(fake.LastRequest().value("body").toString(), "");

    // "<friends>true</friends>": the answer's root is the value.
    TFakeMicroBlogService zuosaFake(
        BasicScript(kKibMBZuosa, {{"friends", QJsonObject{{"Aladdin", QJsonArray{"bob"}}}}}));
    TJebMBMicroBlogFriendShipExistsRec exists;
    // Both users are named in the query, and no user name or password is set on the request. The
    // missing Authorization header is checked below.
    exists.Url = zuosaFake.Url("/friendships/exists.xml?user_a=Aladdin&user_b=bob");
    TJebMBMicroBlogFriendShipExistsResultRec answer;
    auto zuosa = BasicApi(kKibMBZuosa);
    zuosa->FriendShipExists(exists, answer);
    EXPECT_TRUE(answer.Exists) << Text(StatusOf(*zuosa));
    EXPECT_TRUE(Authorization(zuosaFake.LastRequest()).isEmpty());
}

// The picture goes out as a multipart body. The order of its parts is checked as well as their
// content.
TEST_F(GeneralApi, MinicloudPictureParts) {
    TFakeMicroBlogService fake(BasicScript(kKibMBMinicloud));
    QTemporaryDir folder;
    const QString path = folder.filePath("pic.png");
    {
        // The block ends the file's life before the upload: the destructor closes it and writes
        // out what is buffered. Without it the upload could read fewer than the 300 bytes expected
        // below.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, 'p'));
    }
    auto api = BasicApi(kKibMBMinicloud);
    TJebMBMicroBlogUpdateStatusWithPicRec request;
    request.UserName = "Aladdin";
    request.Password = "open sesame";
    request.Url = fake.Url("/statuses/upload.xml");
    request.Status = QStringLiteral("看 this");
    request.PictureFile = path;
    // Differs from pic.png on disk on purpose of the check below: the name sent must be this one
    // and not the one taken from the path.
    request.PictureName = "sent.png";
    request.PictureType = "image/png";
    TJebMBMicroBlogUpdateStatusWithPicResultRec result;
    api->UpdateStatusWithPic(request, result);
    EXPECT_TRUE(StatusOf(*api).Success) << Text(StatusOf(*api));
    const QJsonObject sent = fake.LastRequest();
    EXPECT_EQ(Authorization(sent), BasicLine);
    const QJsonArray parts = sent.value("parts").toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].toObject().value("name").toString(), "content");
    // The text arrives as plain characters, without the double percent-encoding Minicloud gets in
    // UpdateStatus.
    EXPECT_EQ(parts[0].toObject().value("text").toString(), QStringLiteral("看 this"));
    EXPECT_EQ(parts[1].toObject().value("name").toString(), "image0");
    EXPECT_EQ(parts[1].toObject().value("filename").toString(), "sent.png");
    EXPECT_EQ(parts[1].toObject().value("content_type").toString(), "image/png");
    EXPECT_EQ(parts[1].toObject().value("size").toInt(), 300);
    EXPECT_EQ(parts[2].toObject().value("name").toString(), "uploadImg");
    // A fixed text part that no field of the request supplies; it is compared exactly.
    EXPECT_EQ(parts[2].toObject().value("text").toString(), "bfkpmdmnaavs");

    // A picture that cannot be read is the failure, and nothing is sent.
    request.PictureFile = folder.filePath("missing.png");
    // The same api and request are used again after a success, so the failure expected next also
    // shows that the old status does not linger.
    const qsizetype before = fake.Requests().size();
    api->UpdateStatusWithPic(request, result);
    EXPECT_FALSE(StatusOf(*api).Success);
    EXPECT_EQ(fake.Requests().size(), before);
}

}  // namespace

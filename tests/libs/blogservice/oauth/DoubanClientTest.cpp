/*
 * Runs the Douban client against a fake service on the local machine and checks both what the
 * client returns and what the fake recorded. A login gets a request token, has the user's answer
 * sent to the service, then trades the token for an access token, which later calls pass along
 * with its secret. The fixture keeps the fake and the client settings together, so a test can read
 * verdicts and request counts after a call. Failures show up in the client's status, which is read
 * right after the call concerned. The remaining tests cover a wrong clock, empty settings and the
 * conversion of note texts.
 */
#include "JebOAuth.h"
#include "Support.h"

#include <gtest/gtest.h>

using namespace OAuthTest;
using namespace KibDouban;

namespace {

class DoubanClient : public ::testing::Test {
protected:
    // Runs once, before the first test of this suite. DoubanClock is a suite of its own and calls
    // LoadBrackel itself.
    static void SetUpTestSuite() { LoadBrackel(); }

    // Gives a new client on each call. Credentials travel in the parameters of each request, so a
    // login made through one client serves calls made on another.
    static IPtr<TKibDoubanApiClass> Client() { return MakeInterfaced<TKibDoubanApiClass>(); }

    // The user approves in the browser between the two token steps.
    TKibDBLoginResultRec LogIn() {
        auto client = Client();
        TKibDBPrepareLoginResultRec prepared;
        client->DBPrepareLogin(prepared);
        // EXPECT and not ASSERT, since the fatal form returns without a value and does not compile
        // in a function that returns a record. A failed step therefore runs on, and the caller has
        // to check the token it gets.
        EXPECT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
        // The answer must reach the service before DBLogin: a request token that was turned down
        // makes that call end with code 107.
        Answer(prepared.AuthorizationURL, true);
        TKibDBLoginResultRec login;
        client->DBLogin({prepared.RequestToken, prepared.RequestTokenSecret}, login);
        EXPECT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
        return login;
    }

    // Every request the fake saw passed its checks.
    void ExpectAllSigned() const {
        // "approval" counts as good besides "ok". Other verdicts, such as "signature" or "stale
        // timestamp", fail the check and print the method, path and verdict of the request.
        for (const QJsonObject& r : fake_.Requests())
            EXPECT_TRUE(r["verdict"] == "ok" || r["verdict"] == "approval")
                << r["method"].toString().toStdString() << " " << r["path"].toString().toStdString()
                << ": " << r["verdict"].toString().toStdString();
    }

    // Members are built in the order of declaration, so the fake exists before at_ takes it and
    // outlives at_ on the way down. GoogleTest makes a new fixture object for each test, so
    // request lists and notes do not carry over.
    TFakeOAuthPeer fake_{"douban_fake.py", DoubanScript()};
    TDoubanAt at_{fake_};
};

TEST_F(DoubanClient, LogsInAndPublishesReadsEditsAndDeletesANote) {
    ASSERT_GT(fake_.Port(), 0);
    const TKibDBLoginResultRec login = LogIn();
    EXPECT_EQ(login.UserId, QStringLiteral("1001"));
    // Fatal, because each later call in this test sends this token.
    ASSERT_FALSE(login.AccessToken.isEmpty());

    auto client = Client();
    TKibDBGetUserBlogResultRec blog;
    client->DBGetUserBlog({login.AccessToken, login.AccessTokenSecret}, blog);
    ASSERT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
    EXPECT_EQ(blog.UserId, QStringLiteral("1001"));
    EXPECT_EQ(blog.Name, QStringLiteral("Ann"));
    EXPECT_EQ(blog.NotesURL, QStringLiteral("http://%1/people/ann/notes").arg(fake_.Host()));
    TKibDBGetUserInfoResultRec info;
    // Asks with the numeric id "1001", and the Uid that comes back is the short name "ann", the
    // one that also stands in the notes address above.
    client->DBGetUserInfo({blog.UserId, login.AccessToken, login.AccessTokenSecret}, info);
    EXPECT_EQ(info.Uid, QStringLiteral("ann"));
    EXPECT_EQ(info.Location, QStringLiteral("Lakeside"));
    EXPECT_EQ(info.Description, QStringLiteral("Writes"));

    TKibDBPostInfoRec note;
    // The ampersand and angle brackets need escaping in XML. The title must come back unchanged
    // from both the new post and the later read.
    note.Title = QStringLiteral("Tea & <cake>");
    note.Content = QStringLiteral("<p>one<br>two</p>");
    // The value does not round-trip: 1 goes out and the note comes back with 2, the value ReadNote
    // gives for "private".
    note.Privacy = 1;
    TKibDBNewPostResultRec made;
    client->DBNewPost({{}, login.AccessToken, login.AccessTokenSecret, note}, made);
    ASSERT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
    EXPECT_FALSE(made.Note.NoteId.isEmpty());
    EXPECT_EQ(made.Note.Title, note.Title);
    EXPECT_EQ(made.Note.Privacy, 2);
    // The content changes twice on its way. Going out, the line break becomes one CR LF and the
    // end of the paragraph two, and the other markup is dropped; coming back, each line break
    // turns into a br tag. So "one", break, "two", end of paragraph gives one tag after "one" and
    // two after "two".
    EXPECT_EQ(made.Note.Content, QStringLiteral("one<br />two<br /><br />"));
    EXPECT_EQ(made.Note.NoteURL,
              QStringLiteral("http://%1/note/%2/").arg(fake_.Host(), made.Note.NoteId));
    // Changes carry one quoted Authorization line whose realm is the API host.
    const QString authorization = fake_.LastRequest()["authorization"].toString();
    EXPECT_TRUE(authorization.startsWith(
        QStringLiteral("OAuth realm=\"%1\", oauth_consumer_key=\"").arg(fake_.Host())))
        << authorization.toStdString();
    // The port stays in what was signed.
    EXPECT_TRUE(fake_.LastRequest()["base_string"].toString().startsWith(
        QStringLiteral("POST&http%3A%2F%2F127.0.0.1%3A%1%2Fnotes&").arg(fake_.Port())));

    TKibDBGetPostResultRec got;
    client->DBGetPost({made.Note.NoteId, login.AccessToken, login.AccessTokenSecret}, got);
    EXPECT_EQ(got.Note.Title, note.Title);
    EXPECT_TRUE(got.Note.CanReply == false);
    // Reads carry the signature in the query, not in a header.
    EXPECT_TRUE(fake_.LastRequest()["authorization"].toString().isEmpty());
    EXPECT_TRUE(
        fake_.LastRequest()["query"].toString().contains(QStringLiteral("oauth_signature=")));

    // The same record is sent again with a new title and privacy, so the content goes out as it
    // was. The note to change is named by the id in the request, not by the record.
    note.Title = QStringLiteral("Edited");
    note.Privacy = 0;
    TKibDBEditPostResultRec edited;
    client->DBEditPost({{}, made.Note.NoteId, login.AccessToken, login.AccessTokenSecret, note},
                       edited);
    ASSERT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
    EXPECT_EQ(edited.Note.Title, QStringLiteral("Edited"));
    EXPECT_EQ(edited.Note.Privacy, 0);
    EXPECT_EQ(fake_.LastRequest()["method"], "PUT");

    TKibDBGetRecentPostsResultRec recent;
    client->DBGetRecentPosts({blog.UserId, login.AccessToken, login.AccessTokenSecret}, recent);
    // Still one note after the edit, so the edit replaced it and did not add a second. The check
    // is fatal because the next line reads element 0.
    ASSERT_EQ(recent.Notes.size(), 1);
    EXPECT_EQ(recent.Notes[0].NoteId, made.Note.NoteId);

    bool deleted = false;
    client->DBDeletePost({{}, made.Note.NoteId, login.AccessToken, login.AccessTokenSecret},
                         deleted);
    EXPECT_TRUE(deleted);
    // The flag still holds true from the first deletion, so the check below proves that a failed
    // call writes false into it.
    client->DBDeletePost({{}, made.Note.NoteId, login.AccessToken, login.AccessTokenSecret},
                         deleted);
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(StatusOf(*client).Success);
    // Holds for the refused second deletion too: its verdict is about the signature checks, not
    // about whether the note existed.
    ExpectAllSigned();
}

TEST_F(DoubanClient, AuthorizeAndLoginWaitsForTheUsersApproval) {
    // Both answers run against the same fake, one after the other.
    for (const bool approve : {true, false}) {
        SCOPED_TRACE(approve);
        auto client = Client();
        int asked = 0;
        client->SetOnAuthorize([&](TKibAPIAuthorizationInfoRec& info) {
            ++asked;
            EXPECT_TRUE(info.URL.startsWith(
                QStringLiteral("http://%1/service/auth/authorize?oauth_token=").arg(fake_.Host())));
            Answer(info.URL, approve);
            // The answer goes two ways: Answer tells the service, and this field tells the client,
            // which reads it when the callback returns.
            info.Answer = approve ? KibAuthorizationApproved : 0;
        });
        // The fake keeps counting across both rounds, so only the difference is meaningful. An
        // approved round adds three requests: request token, the user's answer and access token. A
        // refused one adds the first two.
        const qsizetype before = fake_.Requests().size();
        TKibDBAuthorizeResultRec result;
        client->DBAuthorizeAndLogin(result);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(StatusOf(*client).Success, approve) << Text(StatusOf(*client));
        EXPECT_EQ(result.AccessToken.isEmpty(), !approve);
        // One check for two outcomes: with approval it compares the user id, without it the error
        // code written as text.
        EXPECT_EQ(approve ? result.UserId : QString::number(StatusOf(*client).ErrorCode),
                  approve ? QStringLiteral("1001") : QStringLiteral("107"));
        // No access-token request without the approval.
        EXPECT_EQ(fake_.Requests().size() - before, approve ? 3 : 2);
    }
    // With no callback set nobody can approve, and the result is the same code 107 as for a
    // refusal.
    auto unhooked = Client();
    TKibDBAuthorizeResultRec result;
    unhooked->DBAuthorizeAndLogin(result);
    EXPECT_EQ(StatusOf(*unhooked).ErrorCode, 107);
}

// Here the two steps are called by hand, so the client does not know of the refusal and sends the
// access-token request. The service turns it down, as the last verdict shows, whereas
// DBAuthorizeAndLogin stops before that request.
TEST_F(DoubanClient, ARejectedRequestTokenGivesCode107) {
    auto client = Client();
    TKibDBPrepareLoginResultRec prepared;
    client->DBPrepareLogin(prepared);
    Answer(prepared.AuthorizationURL, false);
    TKibDBLoginResultRec login;
    client->DBLogin({prepared.RequestToken, prepared.RequestTokenSecret}, login);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 107);
    EXPECT_FALSE(status.ErrorMessage.isEmpty());  // the failed request's text stays
    EXPECT_TRUE(login.AccessToken.isEmpty());
    EXPECT_EQ(fake_.LastRequest()["verdict"], "not approved");
}

TEST_F(DoubanClient, TheServiceRefusesBadSignaturesReplaysAndStaleClocks) {
    const TKibDBLoginResultRec login = LogIn();
    // Makes a new client for each try, so the status it returns belongs to that one call.
    const auto readBlog = [&] {
        auto client = Client();
        TKibDBGetUserBlogResultRec blog;
        client->DBGetUserBlog({login.AccessToken, login.AccessTokenSecret}, blog);
        return StatusOf(*client).Success;
    };
    // Proves that the login works before the secret changes, so the next failure can be put down
    // to the secret alone.
    ASSERT_TRUE(readBlog());

    // The consumer secret is part of the HMAC key. The request still names the same consumer, but
    // its signature no longer matches.
    at_.Change(
        [](TKibDoubanSettings& s) { s.ConsumerSecret = QStringLiteral("0000000000000000"); });
    EXPECT_FALSE(readBlog());
    EXPECT_EQ(fake_.LastRequest()["verdict"], "signature");
    at_.Change([](TKibDoubanSettings& s) { s.ConsumerSecret = kSecret; });

    // The same signed address twice.
    TJebOAuthRequest oauth;
    oauth.SetConsumerKey(kKey);
    oauth.SetConsumerSecret(kSecret);
    oauth.SetSignatureMethod(TJebOAuthRequest::SigHMACSHA1);
    // arg fills the lowest-numbered marker, which is %1. The encoded @ looks like marker 40 and is
    // left as it stands.
    oauth.SetURL(QStringLiteral("http://%1/people/%40me").arg(fake_.Host()));
    oauth.SetHTTPMethod(TJebHttpMethod::Get);
    oauth.SetToken(login.AccessToken);
    oauth.SetTokenSecret(login.AccessTokenSecret);
    // Nonce and time stamp stay as they were at the first signing, so both rounds send the same
    // address. The first is accepted and the second is refused for its nonce.
    for (const char* verdict : {"ok", "replayed nonce"}) {
        TKibIndyCaller caller;
        caller.SetURL(oauth.GetSignedURL());
        QByteArray reply;
        // The refused round may throw. The exception is dropped because the verdict the fake
        // recorded is what counts here.
        try {
            caller.GetText(reply);
        } catch (const Exception&) {
        }
        EXPECT_EQ(fake_.LastRequest()["verdict"], verdict);
    }
}

TEST(DoubanClock, TimeOffsetRepairsAClockThatIsOff) {
    LoadBrackel();
    // Needs a fake of its own, since the one in the fixture is started without a skew.
    TFakeOAuthPeer fake("douban_fake.py", DoubanScript({{"skew", 700}}));
    TDoubanAt at(fake);
    const auto requestToken = [] {
        auto client = MakeInterfaced<TKibDoubanApiClass>();
        TKibDBPrepareLoginResultRec prepared;
        client->DBPrepareLogin(prepared);
        return StatusOf(*client).Success;
    };
    EXPECT_FALSE(requestToken());
    EXPECT_EQ(fake.LastRequest()["verdict"], "stale timestamp");
    // The offset of -700 cancels the skew of 700. The fake keeps running unchanged, so the change
    // of verdict comes from the client's side alone.
    at.Change([](TKibDoubanSettings& s) { s.TimeOffset = -700; });
    EXPECT_TRUE(requestToken());
}

TEST(DoubanSetup, NothingIsSentWithoutHostsAndKeys) {
    // The settings outlive the test, so they are kept here and put back straight after the call,
    // before the checks.
    const TKibDoubanSettings saved = DoubanSettings();
    SetDoubanSettings({});
    auto client = MakeInterfaced<TKibDoubanApiClass>();
    TKibDBPrepareLoginResultRec prepared;
    client->DBPrepareLogin(prepared);
    SetDoubanSettings(saved);
    EXPECT_FALSE(StatusOf(*client).Success);
    // The missing configuration is reported through the status under the exception's class name;
    // nothing is thrown at the caller.
    EXPECT_EQ(StatusOf(*client).ErrorClass, QStringLiteral("EJebConfigError"));
}

// ------------------------------------------------------------------ note texts

const char* const kLink =
    "<a rel=\"nofollow\" href=\"http://invite.test.invalid/jeb_invite.php?u=%1\" "
    "target=\"_blank\">";

QString Promotion(const char* front, int user, const char* back) {
    return QLatin1String(front) + QString::fromLatin1(kLink).arg(user) +
           QStringLiteral("Lumivo</a>") + QLatin1String(back);
}

// Text after the link goes too: " today?" vanishes with the promotion in front of it. CR LF counts
// as one line break, so "a\r\nb\n" gives two br tags and not three.
TEST(DoubanNotes, CleanContentCutsThePromotionNearTheEndOnly) {
    TDoubanAt at(QStringLiteral("host.invalid"));
    auto client = MakeInterfaced<TKibDoubanApiClass>();
    // Puts more than 200 characters between the early promotion and the end, so that one stays
    // while the one at the end is cut.
    const QString padding(200, QLatin1Char('x'));
    const struct {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"published by, user 123", QStringLiteral("Body ") + Promotion("Published by ", 123, ""),
         QStringLiteral("Body ")},
        {"what's your, with line breaks",
         QStringLiteral("a\r\nb\n") + Promotion("What's your ", 7, " today?"),
         QStringLiteral("a<br />b<br />")},
        {"another user early in a long text",
         Promotion("Published by ", 5, "") + padding + Promotion("This is ", 123, "!"),
         Promotion("Published by ", 5, "") + padding},
        {"no link", QStringLiteral("plain\ntext"), QStringLiteral("plain<br />text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(client->CleanContent(c.in), c.out);
    }
}

TEST(DoubanNotes, ReadNoteTakesTheServicesAttributes) {
    TDoubanAt at(QStringLiteral("host.invalid"));
    auto client = MakeInterfaced<TKibDoubanApiClass>();
    // Wraps the attributes in an otherwise fixed Atom entry and has the client read it, without
    // any request being sent.
    const auto read = [&](const QString& attributes, TKibDBPostInfoRec& note) {
        TJebAtompubXML xml;
        xml.LoadFromString(QStringLiteral("<entry xmlns=\"http://www.w3.org/2005/Atom\" "
                                          "xmlns:db=\"x\"><id>http://host.invalid/note/9</id>"
                                          "<title>T &amp; C</title><summary>Hi Published by "
                                          "Lumivo</summary>") +
                           attributes + QStringLiteral("</entry>"));
        client->ReadNote(*xml.GetEntry(), note);
    };
    TKibDBPostInfoRec note;
    read(QStringLiteral("<db:attribute name=\"recs_count\">12</db:attribute>"
                        "<db:attribute name=\"privacy\">private</db:attribute>"
                        "<db:attribute name=\"can_reply\">yes</db:attribute>"),
         note);
    EXPECT_EQ(note.RecommendationCount, 12);
    EXPECT_EQ(note.Privacy, 2);
    EXPECT_TRUE(note.CanReply);
    EXPECT_EQ(note.Title, QStringLiteral("T & C"));
    // A promotion in plain text, without a link, is cut from the summary as well; the space before
    // it stays.
    EXPECT_EQ(note.Summary, QStringLiteral("Hi "));
    // An empty count is an error and is not read as 0.
    EXPECT_THROW(
        read(QStringLiteral("<db:attribute name=\"comments_count\"></db:attribute>"), note),
        Exception);
}

// A note the reader refuses fails with the reader's text; nothing goes out.
TEST_F(DoubanClient, ANoteTooDeepToReadFailsWithTheReadersText) {
    // Logs in first, so the token is valid and the content is the one thing left that can fail.
    const TKibDBLoginResultRec login = LogIn();
    const auto before = fake_.Requests().size();
    TKibDBPostInfoRec note;
    note.Title = QStringLiteral("Deep");
    // 500 nested elements, none of them closed, around a single character.
    note.Content = QStringLiteral("<div>").repeated(500) + QStringLiteral("x");
    auto client = Client();
    TKibDBNewPostResultRec made;
    client->DBNewPost({{}, login.AccessToken, login.AccessTokenSecret, note}, made);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_TRUE(status.ErrorMessage.contains(QStringLiteral("nested too deeply"))) << Text(status);
    EXPECT_TRUE(made.Note.NoteId.isEmpty());
    EXPECT_EQ(fake_.Requests().size(), before);
}

TEST(DoubanNotes, PrepareContentKeepsLinksAndLineBreaks) {
    // Bold tags and the title attribute go, the link keeps its href with the ampersand decoded,
    // and the non-breaking space becomes a plain one. The br gives one CR LF and the end of the
    // div two.
    EXPECT_EQ(
        TKibDoubanApiClass::PrepareContent(QStringLiteral(
            "<div class=\"c\">A&nbsp;<b>bold</b> <a href=\"http://x.invalid/?a=1&amp;b=2\" "
            "title=\"t\">link</a><br>end</div>")),
        QStringLiteral("A bold <a href=\"http://x.invalid/?a=1&b=2\">link</a>\r\nend\r\n\r\n"));
}

}  // namespace

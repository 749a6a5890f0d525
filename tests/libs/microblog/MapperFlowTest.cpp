// The mapper through the real facade and Brackel against the loopback
// service: Twitter (signatures checked by oauthlib), Jiwai over Basic
// authentication and Sohu's JSON. Each service reads a timeline from a
// since-id, posts (with a picture where the service takes one), replies,
// sends a message, follows and verifies; the fake's transcript is asserted.

#include "OAuthSupport.h"
#include "VeyMicroBlogMapperClass.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using namespace OAuthApiTests;

// Ids run from count down to 1 and the creation time rises with the id, so the array is newest
// first. Numbered(8, "bob") starts with id 8 at 1300000008 and ends with id 1 at 1300000001.
QJsonArray Numbered(int count, const char* author) {
    QJsonArray statuses;
    for (int i = count; i >= 1; --i)
        statuses.append(QJsonObject{{"id", QString::number(i)},
                                    {"user", author},
                                    {"text", QStringLiteral("status %1").arg(i)},
                                    {"created", 1300000000 + i}});
    return statuses;
}

// The fake serves three a page, so a read from a since-id takes two pages.
QJsonObject FlowScript(int32_t type) {
    QJsonObject script;
    if (type == kKibMBJiwai) {
        // Four of the eight statuses are newer than the since-id 4 that the test sends: 8, 7, 6
        // and 5. At three a page that is one full page and one with a single status, so a third
        // page has nothing left to give.
        script = QJsonObject{{"service", type},
                             {"accounts", QJsonObject{{"Aladdin", "open sesame"}}},
                             {"statuses", Numbered(8, "bob")},
                             {"friends", QJsonObject{{"Aladdin", QJsonArray{}}}}};
    } else {
        script = OAuthScript(type);
        // The list starts empty under the account's screen name, so that finding bob in it at the
        // end proves the follow request changed it.
        script["friends"] = QJsonObject{{"alice", QJsonArray{}}};
    }
    script["page_size"] = 3;
    script["page_cap"] = 3;
    // The users already in the script are kept and bob is added. A script without the key, as for
    // Jiwai, yields an empty array here. The array is a copy, so it must be written back below.
    QJsonArray users = script.value("users").toArray();
    users.append(QJsonObject{{"id", "bob"}, {"screen_name", "bob"}, {"name", "Bob"}});
    script["users"] = users;
    return script;
}

// Jiwai gets a password and the others a token pair. The screen name must equal the key under
// "friends" in FlowScript, because the test looks the followed user up by it.
TVeyMBMMicroBlogInfoRec FlowAccount(int32_t type) {
    TVeyMBMMicroBlogInfoRec a;
    a.ServiceType = type;
    if (type == kKibMBJiwai) {
        a.UserName = {QStringLiteral("Aladdin"), QStringLiteral("Aladdin"), QStringLiteral("Al")};
        a.Password = QStringLiteral("open sesame");
    } else {
        a.UserName = {QStringLiteral("alice"), QStringLiteral("alice"), QStringLiteral("Alice")};
        a.OAuthToken = QStringLiteral("at0");
        a.OAuthTokenSecret = QStringLiteral("ats0");
    }
    return a;
}

// The method, path and query of every request after the first `from`.
QStringList Transcript(const TFakeMicroBlogService& fake, qsizetype from = 0) {
    QStringList lines;
    // The list is held in a local for the whole loop because r refers into it.
    const QList<QJsonObject> requests = fake.Requests();
    for (qsizetype i = from; i < requests.size(); ++i) {
        const QJsonObject& r = requests[i];
        // The pattern below also takes the ampersand in front of a pair, so
        // "include_entities=true&oauth_nonce=x&page=1" becomes "include_entities=true&page=1".
        QString query = r.value("query").toString();
        // Signatures differ per run; what was signed is checked apart.
        query.remove(QRegularExpression(QStringLiteral("&?oauth_[a-z_]+=[^&]*")));
        // A request without a query, or with nothing but signature pairs in it, gets no question
        // mark.
        lines << r.value("method").toString() + u' ' + r.value("path").toString() +
                     (query.isEmpty() ? QString() : u'?' + query);
    }
    return lines;
}

// Reads the status the mapper holds at that moment, so it has to be called right after the
// operation it names and before the next one on the same mapper. A failure is recorded without
// stopping the flow.
void ExpectSuccess(IVeyMicroBlogMapper& mapper, const char* what) {
    TVeyExecutionStatusRec status;
    mapper.GetExecutionStatus(status);
    EXPECT_TRUE(status.Success) << what << ": " << Text(status);
}

// Timeline is compared with its queries, Rest with the queries cut off. An empty Parts means the
// service takes no picture and that check is skipped.
struct TFlowRec {
    int32_t Type;
    QStringList Timeline;  // the requests of the timeline read
    QStringList Rest;      // post, picture, reply, message, follow, verify
    QStringList Parts;     // the picture request's parts, in order
};

// "name=text" for a text part, "name:file type size" for the file.
QStringList PartsOf(const QJsonObject& request) {
    QStringList out;
    // A request without parts gives an empty list.
    for (const QJsonValue& v : request.value("parts").toArray()) {
        const QJsonObject part = v.toObject();
        const QString name = part.value("name").toString();
        out << (part.contains("text") ? name + u'=' + part.value("text").toString()
                                      : name + u':' + part.value("filename").toString() + u' ' +
                                            part.value("content_type").toString() + u' ' +
                                            QString::number(part.value("size").toInt()));
    }
    return out;
}

// Adds nothing to the OAuthApi fixture but a suite name of its own.
class MapperFlow : public OAuthApi {};

TEST_F(MapperFlow, TwitterJiwaiAndSohuThroughTheRealFacade) {
    // Each Rest has six entries, though Jiwai has no picture request: its verification makes two
    // requests, the second of which fetches the profile. Sohu sends its reply as a comment.
    const TFlowRec flows[] = {
        {kKibMBTwitter,
         // The query as signed: its pairs in canonical order.
         {"GET /1/statuses/home_timeline.xml?count=200&include_entities=true&page=1&since_id=16",
          "GET /1/statuses/home_timeline.xml?count=200&include_entities=true&page=2&since_id=16",
          "GET /1/statuses/home_timeline.xml?count=200&include_entities=true&page=3&since_id=16"},
         {"POST /1/statuses/update.xml", "POST /1/statuses/update_with_media.xml",
          "POST /1/statuses/update.xml", "POST /1/direct_messages/new.xml",
          "POST /1/friendships/create/bob.xml", "GET /1/account/verify_credentials.xml"},
         {"status=with a picture", "media[]:p.png image/png 70"}},
        {kKibMBJiwai,
         {"GET /statuses/friends_timeline.xml?since_id=4&page=1",
          "GET /statuses/friends_timeline.xml?since_id=4&page=2",
          "GET /statuses/friends_timeline.xml?since_id=4&page=3",
          // Jiwai's home timeline lacks the account's own statuses.
          "GET /statuses/user_timeline.xml?since_id=4&page=1"},
         {"POST /statuses/update.xml", "POST /statuses/update.xml", "POST /direct_messages/new.xml",
          "POST /friendships/create/bob.xml", "GET /account/verify_credentials.xml",
          "GET /users/show/Aladdin.xml"},
         {}},
        {kKibMBSohu,
         // Sohu reads one page from a since-id.
         {"GET /statuses/friends_timeline.json?count=20&page=1&since_id=16"},
         {"POST /statuses/update.json", "POST /statuses/upload.json", "POST /statuses/comment.json",
          "POST /direct_messages/new.json", "POST /friendships/create/bob.json",
          "GET /account/verify_credentials.json"},
         // Sohu signs its text part, percent-encoded.
         {"status=with%20a%20picture", "pic:p.png image/png 70"}},
    };
    // Lives outside the loop because the same file is uploaded for each service that takes
    // pictures.
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(WriteTinyPng(picture));
    for (const TFlowRec& flow : flows) {
        SCOPED_TRACE(flow.Type);
        // A new fake for each service, so that transcripts and friends lists start afresh.
        TFakeMicroBlogService fake(FlowScript(flow.Type));
        ASSERT_NE(fake.Port(), 0);
        // Declared after the fake whose settings it carries, so it is destroyed first at the end
        // of each pass.
        const TScopedServiceSettings scoped(flow.Type, OAuthSettings(fake, flow.Type));
        const TVeyMBMMicroBlogInfoRec account = FlowAccount(flow.Type);
        // The timeline and the posts use separate mappers, so a status left by the reader cannot
        // pass for one of the poster's.
        const auto mapper = [&account] {
            auto m = MakeInterfaced<TVeyMicroBlogMapperClass>();
            m->SetMicroBlogInfo(account);
            return m;
        };

        TVeyMBMGetFriendsStatusRec timeline;
        // Both since-ids leave four newer statuses: 8 to 5 for Jiwai, 20 to 17 for the others.
        timeline.SinceId = flow.Type == kKibMBJiwai ? QStringLiteral("4") : QStringLiteral("16");
        TVeyMBMGetFriendsStatusResultRec statuses;
        auto reader = mapper();
        reader->GetFriendsStatus(timeline, statuses);
        ExpectSuccess(*reader, "timeline");
        // Sohu stops after its single page of three. That page begins with the newest status, so
        // NewestId is 20 there too.
        EXPECT_EQ(statuses.Statuses.size(), flow.Type == kKibMBSohu ? 3 : 4);
        EXPECT_EQ(statuses.NewestId, flow.Type == kKibMBJiwai ? "8" : "20");
        EXPECT_EQ(Transcript(fake), flow.Timeline);
        // Marks where the timeline requests end; the requests asserted further down are counted
        // from here.
        const qsizetype from = fake.Requests().size();

        auto poster = mapper();
        TVeyMBMUpdateStatusResultRec posted;
        // The ampersand and the Chinese character both need escaping in a form body, so the text
        // comes back equal only if it was encoded correctly.
        poster->UpdateStatus({{}, QStringLiteral("hello & 王")}, posted);
        ExpectSuccess(*poster, "post");
        EXPECT_EQ(posted.Status.Text, QStringLiteral("hello & 王"));
        if (poster->CanUploadPicture()) {
            TVeyMBMUpdateStatusWithPicResultRec withPicture;
            poster->UpdateStatusWithPic({{},
                                         {},
                                         QStringLiteral("with a picture"),
                                         picture,
                                         QStringLiteral("p.png"),
                                         QStringLiteral("image/png")},
                                        withPicture);
            ExpectSuccess(*poster, "picture");
        }
        // The reply names the status posted above, so it depends on that post having returned an
        // id.
        TVeyMBMUpdateReplierStatusResultRec reply;
        poster->UpdateReplierStatus(
            {{},
             {QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("Bob")},
             posted.Status.Id,
             {},
             QStringLiteral("@bob yes")},
            reply);
        ExpectSuccess(*poster, "reply");
        // Kind 2 goes with Sohu, whose reply is sent to the comment address; an ordinary reply
        // reports 0.
        EXPECT_EQ(reply.ReplyKind, flow.Type == kKibMBSohu ? 2 : 0);
        TVeyMBMSendDirectMessageResultRec message;
        poster->SendDirectMessage(
            {{},
             {QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("Bob")},
             QStringLiteral("psst"),
             {}},
            message);
        ExpectSuccess(*poster, "message");
        TVeyMBMFriendShipCreateResultRec follow;
        TVeyMBMFriendShipCreateRec whom;
        whom.User = {QStringLiteral("bob"), QStringLiteral("bob"), {}};
        poster->FriendShipCreate(whom, follow);
        ExpectSuccess(*poster, "follow");
        EXPECT_EQ(follow.User.User.Id, QStringLiteral("bob"));
        TVeyMBMVerifyCredentialsResultRec verified;
        poster->VerifyCredentials({}, verified);
        ExpectSuccess(*poster, "verify");
        EXPECT_TRUE(verified.Valid);
        EXPECT_FALSE(verified.Profile.User.Id.isEmpty());

        QStringList rest;
        // Only the part before the first question mark is kept; a line without one passes whole.
        for (const QString& line : Transcript(fake, from))
            rest << line.section(u'?', 0, 0);
        EXPECT_EQ(rest, flow.Rest);
        if (!flow.Parts.isEmpty()) {
            // The post is the request at from and the picture the one after it. If that request is
            // absent, value gives an empty object, and the comparison fails instead of reading
            // past the end.
            EXPECT_EQ(PartsOf(fake.Requests().value(from + 1)), flow.Parts);
        }
        const QJsonObject state = fake.State();
        EXPECT_TRUE(state.value("friends")
                        .toObject()
                        .value(QString::fromUtf8(account.UserName.ScreenName.toUtf8()))
                        .toArray()
                        .contains(QJsonValue(QStringLiteral("bob"))));
        // Jiwai is left out because it authenticates with a password and has no signatures to
        // check.
        if (flow.Type != kKibMBJiwai)
            ExpectAllSigned(fake);
    }
}

}  // namespace

// The hosted web-diary calls against the fake service, which checks the
// request signatures itself.

#include "../../../support/fakes/FakeWebDiaryPeer.h"
#include "../LoopbackCaller.h"
#include "VeyBlogApi.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

using TFake = TFakeXmlRpcPeer;

// The fake service gets this key through Script() and the tests hand the same one to the client,
// so both sides sign with equal input. Its letters come in both cases, which lets the tests notice
// whether the key is folded before it is hashed.
const QString kKey = QStringLiteral("0123456789abcdef0123456789ABCDEF");

// As the system service answers: upper-case hex.
QString UpperSHA1(const QString& text) {
    // The text is hashed as UTF-8 and gives 40 hex digits. The upper case matters:
    // CreateBlogSignsTheNumberBetweenTheTextsAndTheKey expects a lower-case signature on the wire,
    // so a client that passed this answer on unchanged would fail there.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

using FakeXmlRpc::Array;
using FakeXmlRpc::Int;
using FakeXmlRpc::Str;
using FakeXmlRpc::Struct;

// The id is also the end of the address, so Tag("sea", "7") ends in /t/7 and a test can tell which
// tag an address was read from.
QJsonObject Tag(const char* name, const char* id) {
    return Struct({{"tagname", Str(QLatin1String(name))},
                   {"htmlUrl", Str(QStringLiteral("http://d.invalid/t/") + QLatin1String(id))},
                   {"tagid", Str(QLatin1String(id))}});
}
// Each field is built from the title or the id in its own way, so mixed-up fields show.
// Category("Trips", "1") gives the description "about Trips" and addresses that end in /c/1 and
// /r/1.
QJsonObject Category(const char* title, const char* id) {
    return Struct({{"title", Str(QLatin1String(title))},
                   {"description", Str(QStringLiteral("about ") + QLatin1String(title))},
                   {"htmlUrl", Str(QStringLiteral("http://d.invalid/c/") + QLatin1String(id))},
                   {"rssUrl", Str(QStringLiteral("http://d.invalid/r/") + QLatin1String(id))},
                   {"categoryid", Str(QLatin1String(id))}});
}
// The icon address is sent for whatever type is given. If it is absent from a result, the client
// dropped it.
QJsonObject Alert(int type, const char* icon) {
    return Struct({{"msg", Str(QStringLiteral("m%1").arg(type))},
                   {"url", Str(QStringLiteral("http://d.invalid/a"))},
                   {"pos", Int(2)},
                   {"type", Int(type)},
                   {"color1", Int(0xff0000)},
                   {"color2", Int(0x00ff00)},
                   {"width", Int(300)},
                   {"iconurl", Str(QLatin1String(icon))}});
}

// Builds the data that the fixture's fake answers from. Several entries are there to set a trap:
// two groups of type "tag", a leading category "All", an empty album group, an alert of type 0
// that has an icon, and a post "2" without a date or categories. The sizes expected in the tests
// are counted from this data, so a change here has to be followed there.
QJsonObject Script() {
    return QJsonObject{
        {QStringLiteral("app_key"), kKey},
        {QStringLiteral("accounts"),
         QJsonObject{
             {QStringLiteral("ann"), QJsonObject{{QStringLiteral("password"), QStringLiteral("pw")},
                                                 {QStringLiteral("has_blog"), 1}}}}},
        {QStringLiteral("categories"),
         Array({Struct({{"type", Str(QStringLiteral("tag"))}, {"items", Array({Tag("old", "0")})}}),
                Struct({{"type", Str(QStringLiteral("category"))},
                        {"items", Array({Category("All", "0"), Category("Trips", "1"),
                                         Category("Food", "2")})}}),
                Struct({{"type", Str(QStringLiteral("album"))}, {"items", Array({})}}),
                Struct({{"type", Str(QStringLiteral("tag"))},
                        {"items", Array({Tag("sea", "7"), Tag("sun", "8")})}})})},
        {QStringLiteral("alerts"),
         Array({Alert(-1, "http://d.invalid/i.png"), Alert(0, "http://d.invalid/never.png")})},
        {QStringLiteral("posts"),
         QJsonObject{{QStringLiteral("1"),
                      Struct({{"postid", Str(QStringLiteral("1"))},
                              {"permaLink", Str(QStringLiteral("http://d.invalid/p/1"))},
                              {"mt_keywords", Str(QStringLiteral("k"))},
                              {"dateCreated",
                               TFake::Value("dateTime", QStringLiteral("20240102T03:04:05"))},
                              {"categories", Array({Str(QStringLiteral("Trips"))})}})},
                     {QStringLiteral("2"),
                      Struct({{"postid", Str(QStringLiteral("2"))},
                              {"permaLink", Str(QStringLiteral("http://d.invalid/p/2"))},
                              {"mt_keywords", Str(QString())}})}}}};
}

// Each test gets its own fake and so starts from an unused script: accounts made by one test are
// not seen by another.
class WebDiary : public ::testing::Test {
protected:
    // TEST_F constructs the fixture without arguments, so the default script is what makes that
    // possible.
    explicit WebDiary(QJsonObject script = Script()) : fake_(script) {}

    // Gives a client that is ready to call the fake. Host id 5 leads to the "sorvell" method
    // names; tests pass another id to get the other set. The fake must outlive the client's calls,
    // which holds because it is a member of the fixture.
    std::unique_ptr<TVeyBlogApi> Client(int32_t hostId = 5) const {
        auto client = std::make_unique<TVeyBlogApi>();
        client->Caller().SetHTTPCallerFactory(&LoopbackCaller);
        client->SetProxy(false, TKibProxyRec{});
        client->SetBlog(
            {hostId, 0, QStringLiteral("127.0.0.1"), fake_.Port(), QStringLiteral("/api"), false});
        // The signed calls take their digest from this function. With the upper-case variant the
        // client has to bring the result to the form the service expects.
        client->SetTextDigest(&UpperSHA1);
        return client;
    }
    // Parameters come as typed JSON values, such as an object with the member "string", so they
    // are compared with Str() and Int() and not with bare values. Read them before the next client
    // call, since they belong to the last one.
    QJsonArray LastParams() const {
        return fake_.LastCall().value(QStringLiteral("params")).toArray();
    }
    QString LastMethod() const {
        return fake_.LastCall().value(QStringLiteral("method")).toString();
    }

    TFakeWebDiaryPeer fake_;
};

// Ids 88 and 89 select the "lumivo" methods and id 5 the "sorvell" ones. The caller passes the
// application name in both cases; for the first two hosts the client must leave it out, which
// makes four alert parameters instead of five.
TEST_F(WebDiary, HostsOfTheFirstBrandCallTheSecondInterfaceWithoutTheApplicationName) {
    struct Case {
        int32_t hostId;
        const char* alertMethod;
        const char* infoMethod;
        qsizetype alertParams;
    };
    for (const Case c : {Case{88, "lumivo.sns.getAlert", "lumivo.sns.getUserInfo", 4},
                         Case{89, "lumivo.sns.getAlert", "lumivo.sns.getUserInfo", 4},
                         Case{5, "sorvell.sns.getAlert", "sorvell.sns.getUserInfo", 5}}) {
        SCOPED_TRACE(c.hostId);
        auto client = Client(c.hostId);
        TVeySorvellSNSGetAlertCountResultRec alerts;
        client->SorvellSNSGetAlert(
            {QStringLiteral("Tesmar Lumivo"), QStringLiteral("ann"), QStringLiteral("pw"), 3, 4},
            alerts);
        ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
        EXPECT_EQ(LastMethod(), QLatin1String(c.alertMethod));
        const QJsonArray params = LastParams();
        ASSERT_EQ(params.size(), c.alertParams);
        // With five parameters the application name leads. With four the user name moves up to the
        // first place, while the last parameter stays the 4 from the request.
        EXPECT_EQ(params.first(), Str(c.alertParams == 5 ? QStringLiteral("Tesmar Lumivo")
                                                         : QStringLiteral("ann")));
        EXPECT_EQ(params.last(), Int(4));
        // Script() holds two alerts, whichever method name asks for them.
        EXPECT_EQ(alerts.AlertCount, 2);

        TVeySorvellSNSGetUserInfoResultRec info;
        client->SorvellSNSGetUserInfo(
            {QStringLiteral("Tesmar Lumivo"), QStringLiteral("ann"), QStringLiteral("pw")}, info);
        EXPECT_EQ(LastMethod(), QLatin1String(c.infoMethod));
    }
}

// The user name and the password contain markup characters. If the client signed the escaped form,
// the fake would compute another signature and refuse the first call.
TEST_F(WebDiary, SignUpIsSignedOverTheTextsAsGivenAndSendsThemEscapedOnce) {
    auto client = Client();
    TKibAccountSignUpReturnInfoRec answer;
    client->SNSSignUp({QStringLiteral("Bo&Co"), QStringLiteral("p<w>"),
                       QStringLiteral("b@x.invalid"), QStringLiteral("Bo"), kKey, 7},
                      answer);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(answer.Status, 1);
    EXPECT_FALSE(answer.UserID.isEmpty());
    const QJsonArray params = LastParams();
    ASSERT_EQ(params.size(), 6);
    // The fake reports the text after XML decoding. Escaping it twice would leave "Bo&amp;Co"
    // here.
    EXPECT_EQ(params[0], Str(QStringLiteral("Bo&Co")));
    // A SHA-1 digest has 20 bytes, hence 40 hex digits.
    EXPECT_EQ(params[4].toObject().value(QStringLiteral("string")).toString().size(), 40);
    EXPECT_EQ(params[5], Int(7));
    // The key enters the signature only and must not travel as a parameter or as part of one.
    for (const QJsonValue& p : params)
        EXPECT_FALSE(p.toObject().value(QStringLiteral("string")).toString().contains(kKey));

    // The service's refusal is an answer, not a failure.
    client->SNSSignUp({QStringLiteral("Bo&Co"), QStringLiteral("x"), QString(), QString(), kKey, 7},
                      answer);
    // This depends on the first call, which took the name "Bo&Co". The call itself succeeds, and
    // the refusal is found in Status and UserNameMsg of the answer.
    EXPECT_TRUE(StatusOf(*client).Success);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_EQ(answer.UserNameMsg, QStringLiteral("The name is taken"));

    // A name not used before, so the refusal can only come from the signature. Unlike a taken name
    // this arrives as a failed call, with the service's text as the error message.
    client->SNSSignUp({QStringLiteral("cy"), QStringLiteral("x"), QString(), QString(),
                       QStringLiteral("another key"), 7},
                      answer);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_EQ(StatusOf(*client).ErrorMessage, QStringLiteral("Bad signature"));
}

TEST_F(WebDiary, CreateBlogSignsTheNumberBetweenTheTextsAndTheKey) {
    auto client = Client();
    TKibAccountCreateBlogReturnInfoRec answer;
    client->SNSCreateBlog({QStringLiteral("Trips"), QStringLiteral("Sea & Sun"),
                           QStringLiteral("t3"), QStringLiteral("t4"), 1, kKey},
                          answer);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(answer.Status, 1);
    EXPECT_EQ(answer.BlogID, QStringLiteral("501"));
    const QJsonArray params = LastParams();
    ASSERT_EQ(params.size(), 6);
    EXPECT_EQ(params[1], Str(QStringLiteral("Sea & Sun")));
    EXPECT_EQ(params[4], Int(1));
    // The signed text is "Trips", "Sea & Sun", "t3", "t4", the number 1 and the key, joined
    // without separators and in lower case. The digest is then lowered as well. The ampersand is
    // hashed as it stands, not as an entity.
    const QString expected =
        UpperSHA1(QStringLiteral("tripssea & sunt3t41") + kKey.toLower()).toLower();
    EXPECT_EQ(params[5], Str(expected));
}

// The category group holds All, Trips and Food, and two remain because the first is skipped. The
// second tag group replaces the first one: appending would give three tags, with "old" in front.
TEST_F(WebDiary, CategoriesLeaveOutTheFirstItemAndTheLastTagGroupWins) {
    auto client = Client();
    TVeyLumivoGetCategoriesResultRec result;
    client->LumivoGetCategories({QStringLiteral("9"), QStringLiteral("ann"), QStringLiteral("pw")},
                                result);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    ASSERT_EQ(result.Categories.size(), 2);
    EXPECT_EQ(result.Categories[0].Title, QStringLiteral("Trips"));
    EXPECT_EQ(result.Categories[0].Description, QStringLiteral("about Trips"));
    EXPECT_EQ(result.Categories[0].URL, QStringLiteral("http://d.invalid/c/1"));
    EXPECT_EQ(result.Categories[0].RSSURL, QStringLiteral("http://d.invalid/r/1"));
    EXPECT_EQ(result.Categories[1].CategoryId, QStringLiteral("2"));
    ASSERT_EQ(result.Tags.size(), 2);
    // Text1, Text2 and Text3 carry the tag's name, address and id in that order.
    EXPECT_EQ(result.Tags[0].Text1, QStringLiteral("sea"));
    EXPECT_EQ(result.Tags[0].Text2, QStringLiteral("http://d.invalid/t/7"));
    EXPECT_EQ(result.Tags[1].Text3, QStringLiteral("8"));
}

TEST_F(WebDiary, OnlyAnAlertOfTypeMinusOneCarriesItsIcon) {
    auto client = Client();
    TVeySorvellSNSGetAlertCountResultRec result;
    client->SorvellSNSGetAlert(
        {QStringLiteral("Tesmar Lumivo"), QStringLiteral("ann"), QStringLiteral("pw"), 0, 0},
        result);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(result.Message, QStringLiteral("alerts"));
    ASSERT_EQ(result.MoreAlerts.size(), 2);
    // The service sends -1 and the record shows 255, the same value cut to one unsigned byte. Code
    // that looks for this type in the result has to compare with 255.
    EXPECT_EQ(result.MoreAlerts[0].Type, 255);
    EXPECT_EQ(result.MoreAlerts[0].IconURL, QStringLiteral("http://d.invalid/i.png"));
    EXPECT_EQ(result.MoreAlerts[0].Position, 2);
    EXPECT_EQ(result.MoreAlerts[0].Color1, 0xff0000);
    EXPECT_EQ(result.MoreAlerts[0].Width, 300);
    EXPECT_EQ(result.MoreAlerts[1].Type, 0);
    // An icon was sent for this alert too, so the empty field shows that the client reads it for
    // type -1 only.
    EXPECT_TRUE(result.MoreAlerts[1].IconURL.isEmpty());
}

TEST_F(WebDiary, PostsReadTheirCategoriesOnlyWhenSent) {
    auto client = Client();
    TVeySorvellBlogGetPostResultRec post;
    client->SorvellBlogGetPost({QStringLiteral("1"), QStringLiteral("ann"), QStringLiteral("pw")},
                               post);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_EQ(post.Categories, TVeyStringArray{QStringLiteral("Trips")});
    EXPECT_EQ(post.Permalink, QStringLiteral("http://d.invalid/p/1"));
    EXPECT_FALSE(IsNoDateTime(post.DateCreated));

    // Post "2" has neither categories nor a date. Both members missing is no error: the list stays
    // empty and the date keeps its "no date" value.
    TVeySorvellBlogGetPostResultRec bare;
    client->SorvellBlogGetPost({QStringLiteral("2"), QStringLiteral("ann"), QStringLiteral("pw")},
                               bare);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    EXPECT_TRUE(bare.Categories.isEmpty());
    EXPECT_TRUE(IsNoDateTime(bare.DateCreated));

    // The account "ann" has the password "pw", so "no" makes the service refuse a post that was
    // readable a moment ago.
    client->SorvellBlogGetPost({QStringLiteral("1"), QStringLiteral("ann"), QStringLiteral("no")},
                               post);
    EXPECT_FALSE(StatusOf(*client).Success);
}

// The flag is normalised and not copied, as the 2 that becomes 1 shows. A string is not
// interpreted at all, so "yes" leaves the flag at 0.
TEST(WebDiaryHasBlog, AnIntOtherThanZeroIsTrueAndATextLeavesTheFlag) {
    struct Case {
        QJsonObject value;
        uint8_t expected;
    };
    for (const Case& c : {Case{Int(2), 1}, Case{Int(0), 0}, Case{TFake::Value("boolean", true), 1},
                          Case{Str(QStringLiteral("yes")), 0}}) {
        // The script is built by a lambda that is called on the spot, because each case needs a
        // fake with a different answer. For the same reason the test does without the fixture.
        TFakeWebDiaryPeer fake([&] {
            QJsonObject script = Script();
            // An entry under "answers" is keyed by method name and sets the reply to that call.
            // The name has to be the one used for host id 5 below.
            script.insert(
                QStringLiteral("answers"),
                QJsonObject{
                    {QStringLiteral("sorvell.sns.getUserInfo"),
                     QJsonArray{TFake::Answer(Struct({{"account", Str(QStringLiteral("ann"))},
                                                      {"url", Str(QStringLiteral("u"))},
                                                      {"uid", Str(QStringLiteral("3"))},
                                                      {"hasBlog", c.value},
                                                      {"msg", Str(QStringLiteral("m"))}}))}}});
            return script;
        }());
        TVeyBlogApi client;
        client.Caller().SetHTTPCallerFactory(&LoopbackCaller);
        client.SetProxy(false, TKibProxyRec{});
        client.SetBlog(
            {5, 0, QStringLiteral("127.0.0.1"), fake.Port(), QStringLiteral("/"), false});
        TVeySorvellSNSGetUserInfoResultRec info;
        client.SorvellSNSGetUserInfo(
            {QStringLiteral("app"), QStringLiteral("ann"), QStringLiteral("pw")}, info);
        ASSERT_TRUE(StatusOf(client).Success) << StatusOf(client).ErrorMessage.toStdString();
        EXPECT_EQ(info.HasBlog, c.expected);
        // The uid is read in all four cases, so a hasBlog of an unexpected type does not disturb
        // the other members.
        EXPECT_EQ(info.UserId, QStringLiteral("3"));
    }
}

}  // namespace

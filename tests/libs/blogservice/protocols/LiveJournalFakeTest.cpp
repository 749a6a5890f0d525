// The LiveJournal calls against the fake, which checks the challenge login.

#include "../../../support/fakes/FakeXmlRpcPeer.h"
#include "../LoopbackCaller.h"
#include "VeyBlogApi.h"

#include <gtest/gtest.h>

namespace {

using TFake = TFakeXmlRpcPeer;

// The accented letter makes the choice of byte encoding matter when the challenge response is
// computed, and the ampersand and angle brackets are characters that XML would need escaped.
const QString kPassword = QStringLiteral("s\u00e9cret&<pw>");

using FakeXmlRpc::Array;
using FakeXmlRpc::Int;
using FakeXmlRpc::Str;
using FakeXmlRpc::Struct;

// One group serves both the login answer and the getfriendgroups answer. Its "public" is a boolean
// instead of an integer, which the login accepts and LJGetfriendgroups refuses, so changing its
// type here would turn the expectations of two tests.
const QJsonObject kGroup = Struct({{"id", Int(1)},
                                   {"name", Str(QStringLiteral("Close"))},
                                   {"sortorder", Int(5)},
                                   {"public", TFake::Value("boolean", true)}});

// googletest builds a new fixture for each test, so the call log of the fake starts empty and
// LastStruct can't pick up a request from another test.
class LiveJournal : public ::testing::Test {
protected:
    // Each method has a single scripted answer, yet some tests call a method more than once: the
    // login test logs in three times and the date test posts twice. They rely on the fake giving
    // that answer again. The challenge request has no entry in this script.
    LiveJournal()
        : fake_(QJsonObject{
              {QStringLiteral("lj_password"), kPassword},
              {QStringLiteral("answers"),
               QJsonObject{
                   {QStringLiteral("LJ.XMLRPC.login"),
                    QJsonArray{TFake::Answer(Struct({{"fullname", Str(QStringLiteral("Ann"))},
                                                     {"friendgroups", Array({kGroup})},
                                                     {"userid", Int(42)}}))}},
                   {QStringLiteral("LJ.XMLRPC.getfriendgroups"),
                    QJsonArray{TFake::Answer(Struct({{"friendgroups", Array({kGroup})}}))}},
                   {QStringLiteral("LJ.XMLRPC.postevent"),
                    QJsonArray{TFake::Answer(Struct({{"itemid", Int(7)}, {"anum", Int(3)}}))}},
                   {QStringLiteral("LJ.XMLRPC.editevent"),
                    QJsonArray{TFake::Answer(Struct({{"itemid", Int(7)}, {"anum", Int(3)}}))}},
                   {QStringLiteral("LJ.XMLRPC.editfriendgroups"),
                    QJsonArray{TFake::Answer(Struct({}))}},
                   {QStringLiteral("LJ.XMLRPC.getevents"),
                    QJsonArray{TFake::Answer(Struct(
                        {{"events",
                          Array(
                              {Struct({{"itemid", Int(7)},
                                       {"eventtime", Str(QStringLiteral("2024-01-02 03:04"))},
                                       {"security", Str(QStringLiteral("friends"))},
                                       {"props", Struct({{"mood", Str(QStringLiteral("calm"))},
                                                         {"music", Str(QStringLiteral("jazz"))}})},
                                       {"event", Str(QStringLiteral("Text"))}})})}}))}},
               }}}) {}

    // Builds a new client on each call, so neither the execution status nor the clear password
    // setting carries over from an earlier one. The caller factory, proxy and blog address are set
    // before the client is handed out, because the tests start a request on it at once. The
    // closing false in the blog record selects plain http, which the clear password test depends
    // on.
    std::unique_ptr<TVeyBlogApi> Client() const {
        auto client = std::make_unique<TVeyBlogApi>();
        client->Caller().SetHTTPCallerFactory(&LoopbackCaller);
        client->SetProxy(false, TKibProxyRec{});
        client->SetBlog({0, 0, QStringLiteral("127.0.0.1"), fake_.Port(),
                         QStringLiteral("/interface/xmlrpc"), false});
        return client;
    }
    // The struct of the last call that is not the challenge.
    QJsonValue LastStruct(const char* method) const {
        // The methods here take one struct as their first parameter, hence at(0). If the method
        // was not called, the result is a null value.
        const QJsonArray calls = fake_.Calls();
        // Walking backwards makes the latest call win when a method was called repeatedly. The
        // index is signed, so an empty log starts at -1 and skips the loop.
        for (qsizetype i = calls.size() - 1; i >= 0; --i) {
            const QJsonObject call = calls[i].toObject();
            if (call.value(QStringLiteral("method")).toString() == QLatin1String(method))
                return call.value(QStringLiteral("params")).toArray().at(0);
        }
        return {};
    }

    // The clients know the fake only by its port. As a fixture member it outlives the clients that
    // a test body creates.
    TFake fake_;
};

TEST_F(LiveJournal, LoginAnswersAFreshChallengeForEveryMethod) {
    struct TCase {
        uint8_t method;
        const char* authMethod;
    };
    // Only code 1 selects the cookie login. Codes 0 and 2 both end up as "challenge".
    for (const TCase c : {TCase{0, "challenge"}, TCase{1, "cookie"}, TCase{2, "challenge"}}) {
        SCOPED_TRACE(c.method);
        auto client = Client();
        TVeyLJXMLRPCLoginResultRec result;
        client->LJLogin({QStringLiteral("ann"), c.method, kPassword, 1, QStringLiteral("T/1")},
                        result);
        // Fatal, because the checks below index into the result, which a failed login would not
        // have filled.
        ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
        EXPECT_EQ(result.FullName, QStringLiteral("Ann"));
        // The fake sends the id as the integer 42, and the record holds it as text.
        EXPECT_EQ(result.UserId, QStringLiteral("42"));
        ASSERT_EQ(result.FriendGroups.size(), 1);
        EXPECT_TRUE(result.FriendGroups[0].Public);  // a boolean is fine for the login
        const QJsonValue sent = LastStruct("LJ.XMLRPC.login");
        EXPECT_EQ(TFake::Member(sent, QStringLiteral("auth_method")),
                  Str(QLatin1String(c.authMethod)));
        // The password itself never travels.
        EXPECT_FALSE(TFake::MemberNames(sent).contains(QStringLiteral("password")));
        // The order of the members is checked as well as their presence: the user name leads the
        // struct.
        EXPECT_EQ(TFake::MemberNames(sent).first(), QStringLiteral("username"));
        EXPECT_EQ(TFake::Member(sent, QStringLiteral("ver")), Int(1));
    }
}

TEST_F(LiveJournal, AWrongPasswordIsRefusedAndClearFormNeedsHttps) {
    auto client = Client();
    TVeyLJXMLRPCLoginResultRec result;
    // The refusal does not leave LJLogin as an exception. It is turned into the execution status,
    // with the class name and the server's message as separate fields.
    client->LJLogin({QStringLiteral("ann"), 0, QStringLiteral("wrong"), 1, {}}, result);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebServerError"));
    EXPECT_EQ(status.ErrorMessage, QStringLiteral("Invalid password"));

    // Allowed, but over plain http: still the challenge.
    auto allowed = Client();
    // The setting alone doesn't change the login. With method code 0 on a plain http address, the
    // client still asks for a challenge and answers it.
    allowed->SetLJClearPasswordAllowed(true);
    allowed->LJLogin({QStringLiteral("ann"), 0, kPassword, 1, {}}, result);
    EXPECT_TRUE(StatusOf(*allowed).Success);
    EXPECT_EQ(TFake::Member(LastStruct("LJ.XMLRPC.login"), QStringLiteral("auth_method")),
              Str(QStringLiteral("challenge")));
}

TEST_F(LiveJournal, DateMembersOfPostAndEdit) {
    TVeyLJXMLRPCPostEventRec post;
    post.UserName = QStringLiteral("ann");
    post.Password = kPassword;
    post.Event = QStringLiteral("Body");
    TVeyLJXMLRPCPostEventResultRec posted;
    // The temporary client lives until the end of this statement, which is long enough because the
    // result is written into the caller's record.
    Client()->LJPostevent(post, posted);
    EXPECT_EQ(posted.ItemId, 7);
    // The five login members that come first in the struct, in the order they are sent. The edit
    // check further down skips the same five with mid(5).
    const QStringList auth = {QStringLiteral("username"), QStringLiteral("auth_method"),
                              QStringLiteral("auth_challenge"), QStringLiteral("auth_response"),
                              QStringLiteral("ver")};
    // The whole list is compared, so an extra member fails too. A record left at its defaults
    // sends neither a security member nor a date member.
    EXPECT_EQ(TFake::MemberNames(LastStruct("LJ.XMLRPC.postevent")),
              (auth + QStringList{QStringLiteral("event"), QStringLiteral("lineendings"),
                                  QStringLiteral("subject")}));

    // Code 5 lies past the security words, whose last code is 2. The member is still sent, but
    // with an empty text.
    post.Security = 5;
    post.Year = 2024;
    post.Minute = 9;
    Client()->LJPostevent(post, posted);
    const QJsonValue dated = LastStruct("LJ.XMLRPC.postevent");
    EXPECT_EQ(TFake::Member(dated, QStringLiteral("security")), Str({}));
    EXPECT_EQ(TFake::Member(dated, QStringLiteral("year")), Int(2024));
    EXPECT_EQ(TFake::Member(dated, QStringLiteral("min")), Int(9));
    // The post judges each date part by itself: year and minute were set and travel, while the
    // month was left alone and is omitted.
    EXPECT_FALSE(TFake::MemberNames(dated).contains(QStringLiteral("mon")));

    TVeyLJXMLRPCEditEventRec edit;
    edit.UserName = QStringLiteral("ann");
    edit.Password = kPassword;
    edit.ItemId = 7;
    TVeyLJXMLRPCEditEventResultRec edited;
    Client()->LJEditevent(edit, edited);
    // Unlike the post, the edit sends all five date members even though none was set here. It also
    // puts the subject before the event text.
    EXPECT_EQ(
        TFake::MemberNames(LastStruct("LJ.XMLRPC.editevent")).mid(5),
        (QStringList{QStringLiteral("itemid"), QStringLiteral("lineendings"),
                     QStringLiteral("subject"), QStringLiteral("event"),
                     QStringLiteral("allowmask"), QStringLiteral("year"), QStringLiteral("mon"),
                     QStringLiteral("day"), QStringLiteral("hour"), QStringLiteral("min")}));
}

TEST_F(LiveJournal, FriendGroupsNeedAnIntegerPublicOutsideTheLogin) {
    auto client = Client();
    TVeyLJXMLRPCGetFriendGroupsResultRec groups;
    client->LJGetfriendgroups({QStringLiteral("ann"), kPassword, 1}, groups);
    // The read fails on the boolean "public" of kGroup, the same value the login test accepts.
    EXPECT_FALSE(StatusOf(*client).Success);

    bool edited = false;
    // The names are deliberately out of alphabetical order. Were the entries sorted by name and
    // then numbered, "a" would be stored under "1", but it has to stay under its own number, 2.
    Client()->LJEditfriendgroups(
        {QStringLiteral("ann"),
         kPassword,
         1,
         0,
         {{QStringLiteral("b"), 1, 0}, {QStringLiteral("a"), 2, 1}, {QStringLiteral("c"), 3, 0}},
         {}},
        edited);
    EXPECT_TRUE(edited);
    const QJsonValue set =
        TFake::Member(LastStruct("LJ.XMLRPC.editfriendgroups"), QStringLiteral("set"));
    EXPECT_EQ(TFake::MemberNames(set),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(TFake::Member(TFake::Member(set, QStringLiteral("2")), QStringLiteral("name")),
              Str(QStringLiteral("a")));
}

TEST_F(LiveJournal, EventsReadTheirSecurityAndProps) {
    TVeyLJXMLRPCGetEventsRec request;
    request.UserName = QStringLiteral("ann");
    request.Password = kPassword;
    // Code 9 is past the last select type, 3, so "selecttype" goes out as an empty text and the
    // request is still made.
    request.SelectType = 9;
    TVeyLJXMLRPCGetEventsResultRec result;
    auto client = Client();
    client->LJGetevents(request, result);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    ASSERT_EQ(result.Events.size(), 1);
    // The word "friends" in the answer reads as code 0.
    EXPECT_EQ(result.Events[0].Security, 0);
    // Only the values of the props are kept, so "mood" and "music" themselves do not appear in the
    // record.
    EXPECT_EQ(result.Events[0].Props,
              (TVeyStringArray{QStringLiteral("calm"), QStringLiteral("jazz")}));
    EXPECT_EQ(result.Events[0].Event, QStringLiteral("Text"));
    EXPECT_EQ(TFake::Member(LastStruct("LJ.XMLRPC.getevents"), QStringLiteral("selecttype")),
              Str({}));
}

// The dialect's words for our codes, at both ends of each table and past them.
TEST(LiveJournalWords, CodesMapToTheDialectsWords) {
    struct TCase {
        const char* name;
        QString word;
        const char* expected;
    };
    // The lookups are static, so no client or fake is needed. Valid codes run from 0 to 2 for line
    // endings and security and from 0 to 3 for select types. A code outside its table, such as 3
    // or -1 for security, gives an empty text.
    const TCase cases[] = {
        {"first line ending", TVeyBlogApi::LJLineEndingsText(0), "pc"},
        {"last line ending", TVeyBlogApi::LJLineEndingsText(2), "mac"},
        {"line ending past the end", TVeyBlogApi::LJLineEndingsText(3), ""},
        {"first select type", TVeyBlogApi::LJSelectTypeText(0), "day"},
        {"last select type", TVeyBlogApi::LJSelectTypeText(3), "syncitems"},
        {"select type past the end", TVeyBlogApi::LJSelectTypeText(4), ""},
        {"public", TVeyBlogApi::LJSecurityText(0), "public"},
        {"usemask", TVeyBlogApi::LJSecurityText(2), "usemask"},
        {"security past the end", TVeyBlogApi::LJSecurityText(3), ""},
        {"negative security", TVeyBlogApi::LJSecurityText(-1), ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.word, QString::fromLatin1(c.expected)) << c.name;
}

}  // namespace

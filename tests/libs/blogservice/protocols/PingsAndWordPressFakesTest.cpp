// Update pings, trackback and the WordPress calls' own rules, against the
// fakes of tests/support: requests are checked as parsed XML-RPC.

#include "../../../support/fakes/FakeXmlRpcPeer.h"
#include "../LoopbackCaller.h"
#include "TestHttpServer.h"
#include "VeyBlogApi.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <chrono>
#include <thread>

namespace {

using TFake = TFakeXmlRpcPeer;

// Each call makes a separate client, so its execution status belongs to one case. The tests using
// TTestHttpServer pass a path to reach a particular route, while those using the XML-RPC fake keep
// the default.
std::unique_ptr<TVeyBlogApi> ClientOn(int port, const QString& path = QStringLiteral("/RPC2")) {
    auto client = std::make_unique<TVeyBlogApi>();
    client->Caller().SetHTTPCallerFactory(&LoopbackCaller);
    client->SetProxy(false, TKibProxyRec{});
    client->SetBlog({0, 0, QStringLiteral("127.0.0.1"), port, path, false});
    return client;
}

using FakeXmlRpc::Array;
using FakeXmlRpc::Bool;
using FakeXmlRpc::Int;
using FakeXmlRpc::Method;
using FakeXmlRpc::Params;
using FakeXmlRpc::Script;
using FakeXmlRpc::Str;
using FakeXmlRpc::Struct;

// ------------------------------------------------------------ update pings

TEST(UpdatePings, AnswersReadAsAcceptedOrNot) {
    struct TCase {
        const char* name;
        QJsonObject answer;
        bool accepted;
        const char* message;
    };
    // A true "flerror" means refused, and a bare text is read the same way, so "true" is refused
    // and "False" accepted. A bare boolean or integer is not read as an error flag: Bool(true) and
    // Int(1) are both accepted. Where the answer has no message, the result's message is empty.
    const TCase cases[] = {
        {"flerror false",
         Struct({{"flerror", Bool(false)}, {"message", Str(QStringLiteral("Thanks"))}}), true,
         "Thanks"},
        {"flerror true", Struct({{"flerror", Bool(true)}, {"message", Str(QStringLiteral("No"))}}),
         false, "No"},
        {"flerror int 0", Struct({{"flerror", Int(0)}}), true, ""},
        {"flerror int 1", Struct({{"flerror", Int(1)}}), false, ""},
        {"text False", Str(QStringLiteral("False")), true, ""},
        {"text true", Str(QStringLiteral("true")), false, ""},
        {"boolean", Bool(true), true, ""},
        {"int 1", Int(1), true, ""},
    };
    // One fake answers the cases in turn.
    QJsonArray replies;
    // The replies are queued in the order of the table, and the loop below must ping in that same
    // order, or a case would be judged by another one's answer.
    for (const TCase& c : cases)
        replies.append(TFake::Answer(c.answer));
    TFake fake(Script({{"weblogUpdates.ping", replies}}));
    // Without a listening port each case would fail on the connection, so the test stops here.
    ASSERT_NE(fake.Port(), 0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = ClientOn(fake.Port());
        TVeyWeblogUpdatesPingResultRec result;
        client->WeblogUpdatesPing(
            {QStringLiteral("Blog"), QStringLiteral("http://127.0.0.1/b"), {}, {}, {}}, result);
        // A refused ping is no failure of the operation.
        EXPECT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
        // Refusal is reported only through Accepted, separately from the execution status, which
        // stays successful.
        EXPECT_EQ(result.Accepted, c.accepted);
        EXPECT_EQ(result.Message, QLatin1String(c.message));
    }
}

TEST(UpdatePings, ParametersOfThePlainAndTheExtendedPing) {
    const auto ok = TFake::Answer(Struct({{"flerror", Bool(false)}}));
    // The plain ping has one scripted answer but is called twice below, so the test relies on the
    // fake repeating it.
    TFake fake(Script({{"weblogUpdates.ping", {ok}}, {"weblogUpdates.extendedPing", {ok}}}));
    TVeyWeblogUpdatesPingResultRec result;
    // Only the requests matter in this test. The three pings go out one after another, so their
    // places in the call log are fixed.
    ClientOn(fake.Port())
        ->WeblogUpdatesPing({QStringLiteral("Blog"), QStringLiteral("u"), {}, {}, {}}, result);
    ClientOn(fake.Port())
        ->WeblogUpdatesExtendedPing({QStringLiteral("Blog"), QStringLiteral("u"), {}, {}, {}},
                                    result);
    ClientOn(fake.Port())
        ->WeblogUpdatesPing({QStringLiteral("Blog"),
                             QStringLiteral("u"),
                             QStringLiteral("c"),
                             QStringLiteral("f"),
                             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                            result);
    const QJsonArray calls = fake.Calls();
    ASSERT_EQ(calls.size(), 3);
    // The plain ping leaves out the optional parameters when they are empty, so only the name and
    // the address remain.
    EXPECT_EQ(Params(calls[0]),
              (QJsonArray{Str(QStringLiteral("Blog")), Str(QStringLiteral("u"))}));
    EXPECT_EQ(Method(calls[1]), QStringLiteral("weblogUpdates.extendedPing"));
    // The extended ping sends both optional addresses even when they are empty, which makes four
    // parameters where the plain one had two.
    EXPECT_EQ(Params(calls[1]), (QJsonArray{Str(QStringLiteral("Blog")), Str(QStringLiteral("u")),
                                            Str({}), Str({})}));
    // The three tags travel as one text joined with "|". With everything filled in, the plain ping
    // has five parameters: name, address, "c", "f" and the tags.
    EXPECT_EQ(Params(calls[2]).last(), Str(QStringLiteral("a|b|c")));
    EXPECT_EQ(Params(calls[2]).size(), 5);
}

TEST(UpdatePings, EmptyOkReplyIsAcceptedAndAFailedOneIsNot) {
    TTestHttpServer server;
    // An empty body counts as accepted with status 200 but not with status 500, so the two routes
    // differ in nothing but the status.
    server.On("POST", "/empty", TTestReply::Of(200, "", "text/xml"));
    server.On("POST", "/broken", TTestReply::Of(500, "", "text/xml"));
    // Complete, this answer would be a boolean 1, which the answer table above shows as accepted.
    // Its failure can therefore only come from the cut.
    TTestReply cut = TTestReply::Of(
        200,
        "<?xml version=\"1.0\"?><methodResponse><params><param><value><boolean>1</boolean>"
        "</value></param></params></methodResponse>",
        "text/xml");
    cut.cutAfterBytes = 30;
    server.On("POST", "/cut", cut);
    // The record is shared on purpose. The ping to "/empty" leaves Accepted true, so the first
    // failing ping has to reset it.
    TVeyWeblogUpdatesPingResultRec result;
    auto client = ClientOn(server.Port(), QStringLiteral("/empty"));
    client->WeblogUpdatesPing({QStringLiteral("Blog"), QStringLiteral("u"), {}, {}, {}}, result);
    EXPECT_TRUE(StatusOf(*client).Success);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Message, QStringLiteral("The xml-rpc server returned a empty response"));

    for (const char* path : {"/broken", "/cut"}) {
        SCOPED_TRACE(path);
        auto failing = ClientOn(server.Port(), QLatin1String(path));
        failing->WeblogUpdatesPing({QStringLiteral("Blog"), QStringLiteral("u"), {}, {}, {}},
                                   result);
        EXPECT_FALSE(StatusOf(*failing).Success);
        EXPECT_FALSE(result.Accepted);
    }
}

// --------------------------------------------------------------- trackback

TEST(TrackBack, FormValuesAreEncodedAndTheAnswerRead) {
    TTestHttpServer server;
    server.On("POST", "/tb/ok",
              TTestReply::Of(200, "<?xml version=\"1.0\"?><response><error>0</error></response>",
                             "text/xml"));
    // The element name is in capitals here, and its 1 must still be recognised as a refusal.
    server.On("POST", "/tb/no",
              TTestReply::Of(200, "<response><ERROR>1</ERROR><message>x</message></response>",
                             "text/xml"));
    // The page is cut off in the middle, so it can't be read as XML. The next route is well-formed
    // but has no error element. Both must count as failures of the operation.
    server.On("POST", "/tb/page", TTestReply::Of(200, "<html><body>oops", "text/html"));
    server.On("POST", "/tb/none", TTestReply::Of(200, "<response/>", "text/xml"));
    const QString base = QString::fromStdString(server.Url("/tb/"));
    // The "&" in the address and in the title would split the form body if it were not encoded,
    // and the accented letter in the title shows the charset.
    const QString postURL = QStringLiteral("http://127.0.0.1/p?a=1&b=2");
    const QString title = QStringLiteral("Caf\u00e9 au lait & more");

    bool accepted = false;
    auto client = ClientOn(server.Port());
    // The excerpt is a null QString, which brings in the title as its replacement.
    client->PostTrackBack(
        {base + QStringLiteral("ok"), postURL, QStringLiteral("My Blog"), QString(), title},
        accepted);
    EXPECT_TRUE(StatusOf(*client).Success);
    EXPECT_TRUE(accepted);
    // Copied now, because the requests made further down would replace it as the last one.
    const TTestRequest sent = server.LastRequest();
    EXPECT_EQ(sent.Header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    // Four fields, nothing cut or added by the "&" of the address.
    const QUrlQuery form(QString::fromStdString(sent.body));
    // The fields are url, title, blog_name and excerpt. An unencoded address would add a fifth
    // item named "b".
    EXPECT_EQ(form.queryItems().size(), 4);
    // QUrlQuery does not treat "+" as a space, so the lambda does this after decoding. That is
    // fine here because none of the expected values contains a real plus sign.
    const auto value = [&](const char* key) {
        return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded)
            .replace(QLatin1Char('+'), QLatin1Char(' '));
    };
    EXPECT_EQ(value("url"), postURL);
    EXPECT_EQ(value("title"), title);
    EXPECT_EQ(value("blog_name"), QStringLiteral("My Blog"));
    EXPECT_EQ(value("excerpt"), title);  // the title stands in for an empty excerpt
    // A reverse search limited to position 0 tests whether the body starts with "url=", so the
    // address must be the first field.
    EXPECT_EQ(sent.body.rfind("url=", 0), 0u);

    struct TCase {
        const char* path;
        bool success;
    };
    // An answer with error 1 is a successful operation whose trackback was refused. An unreadable
    // answer, or one without an error element, fails the operation itself.
    for (const TCase c : {TCase{"no", true}, TCase{"page", false}, TCase{"none", false}}) {
        SCOPED_TRACE(c.path);
        // Preset to true, so that a call which forgets to write its result is noticed.
        accepted = true;
        auto other = ClientOn(server.Port());
        other->PostTrackBack(
            {base + QLatin1String(c.path), postURL, QStringLiteral("B"), QStringLiteral("e"), {}},
            accepted);
        EXPECT_EQ(StatusOf(*other).Success, c.success);
        EXPECT_FALSE(accepted);
    }
}

TEST(TrackBack, TheClientsCancelStopsIt) {
    TTestHttpServer server;
    TTestReply slow = TTestReply::Of(200, "<response><error>0</error></response>", "text/xml");
    // A minute is long enough that the reply can't arrive before the cancel does.
    slow.delayMs = 60000;
    server.On("POST", "/tb/slow", slow);
    auto client = ClientOn(server.Port());
    bool accepted = true;
    // PostTrackBack blocks until it has an answer or is cancelled, so it runs on its own thread.
    // The thread works on the locals by reference, and they must outlive it.
    std::thread sender([&] {
        client->PostTrackBack({QString::fromStdString(server.Url("/tb/slow")),
                               QStringLiteral("http://127.0.0.1/p"),
                               {},
                               {},
                               QStringLiteral("t")},
                              accepted);
    });
    // Waits until the request has reached the server, so that the cancel hits a call in progress
    // and not one that hasn't started. The limit is 6000 rounds of 10 ms, about a minute.
    for (int i = 0; i < 6000 && server.Requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(server.Requests().empty());
    client->Cancel();
    // The join has to come before the checks, because the other thread writes the result and the
    // status.
    sender.join();
    // It started as true, so the cancelled call must have cleared it.
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(StatusOf(*client).Success);
}

// --------------------------------------------------------------- WordPress

const QJsonObject kBlogEntry =
    Struct({{"blogid", Str(QStringLiteral("1"))},
            {"blogname", Str(QStringLiteral("One"))},
            {"url", Str(QStringLiteral("http://127.0.0.1/"))},
            {"isAdmin", Bool(true)},
            {"xmlrpc", Str(QStringLiteral("http://127.0.0.1/xmlrpc.php"))}});

TEST(WordPressCalls, BlogListFallsBackWhenAnEntryHasNoId) {
    // This entry lacks the "blogid" member, while the one below has it with an empty text. Only
    // the missing member makes the client turn to the second method. An empty id is accepted.
    const QJsonObject noId = Struct({{"blogname", Str(QStringLiteral("Two"))}});
    const QJsonObject emptyIdEntry = Struct({{"blogid", Str({})},
                                             {"blogname", Str(QStringLiteral("Nameless"))},
                                             {"url", Str({})},
                                             {"isAdmin", Bool(false)},
                                             {"xmlrpc", Str({})}});
    TFake fake(
        Script({{"wp.getUsersBlogs", {TFake::Answer(Array({kBlogEntry, noId}))}},
                {"blogger.getUsersBlogs", {TFake::Answer(Array({kBlogEntry, emptyIdEntry}))}}}));
    auto client = ClientOn(fake.Port());
    TJebWPGetUsersBlogsResultRec result;
    client->WPGetUsersBlogs({QStringLiteral("u"), QStringLiteral("p")}, result);
    EXPECT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    // The second answer replaces the first list. Had the entries already read been kept, there
    // would be three blogs, since kBlogEntry is in both answers.
    ASSERT_EQ(result.Blogs.size(), 2);
    EXPECT_EQ(result.Blogs[1].BlogName, QStringLiteral("Nameless"));
    const QJsonArray calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(Method(calls[1]), QStringLiteral("blogger.getUsersBlogs"));
    // The older call takes a fixed text ahead of the user name and password.
    EXPECT_EQ(Params(calls[1]), (QJsonArray{Str(QStringLiteral("Tesmar Lumivo")),
                                            Str(QStringLiteral("u")), Str(QStringLiteral("p"))}));

    // A fault is a real answer and no reason to fall back: the error is reported after a single
    // call.
    TFake refusing(
        Script({{"wp.getUsersBlogs", {TFake::Fault(403, QStringLiteral("Bad login"))}}}));
    auto second = ClientOn(refusing.Port());
    second->WPGetUsersBlogs({QStringLiteral("u"), QStringLiteral("p")}, result);
    EXPECT_FALSE(StatusOf(*second).Success);
    EXPECT_EQ(refusing.Calls().size(), 1);
}

TEST(WordPressCalls, IdsThatAreNoNumbersFailBeforeAnythingIsSent) {
    // The fake is ready to answer, so a request sent by mistake would show up in its log.
    TFake fake(Script({{"wp.getTags", {TFake::Answer(Array({}))}}}));
    auto client = ClientOn(fake.Port());
    TJebWPGetTagsResultRec tags;
    // The blog id "blog" can't be converted to an integer. The conversion error ends up in the
    // status and is not thrown at the caller.
    client->WPGetTags({QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("blog")}, tags);
    TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorClass, QStringLiteral("EConvertError"));
    // Starts as true, so the failed delete must set it to false.
    bool deleted = true;
    // The blog id is valid here, and only the category id "x1" is not a number.
    client->WPDeleteCategory(
        {QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("x1")},
        deleted);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_FALSE(deleted);
    TJebWPNewCommentResultRec comment;
    client->WPNewComment({QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1"),
                          QStringLiteral("5"), TJebWPCommentInfoRec{}},
                         comment);  // an empty parent id
    EXPECT_FALSE(StatusOf(*client).Success);
    // One check at the end covers all three calls, because they share the fake.
    EXPECT_TRUE(fake.Calls().isEmpty());
}

TEST(WordPressCalls, PageStructMembersFollowTheRecord) {
    TJebWPPageInfoRec page;
    page.Title = QStringLiteral("T");
    // Status code 3 has no word for a page, so "post_status" is left out and not sent empty.
    page.StatusCode = 3;
    // The builder is static and works on the record alone, so no fake is needed.
    auto st = TVeyBlogApi::BuildWPPageStruct(page);
    for (const char* absent :
         {"post_status", "wp_author_id", "custom_fields", "dateCreated", "mt_convert_breaks"})
        EXPECT_FALSE(st->HasKey(QLatin1String(absent))) << absent;
    // The same record is filled further and a new struct built from it. Members that were absent
    // before now appear because their fields have values, and code 1 becomes "draft".
    page.StatusCode = 1;
    page.AuthorId = QStringLiteral("4");
    page.DateCreated = EncodeDateTime(2020, 1, 2, 3, 4, 5);
    page.CustomFields = {{QStringLiteral("9"), QStringLiteral("k"), QStringLiteral("v")}};
    st = TVeyBlogApi::BuildWPPageStruct(page);
    EXPECT_EQ(st->GetItem(QStringLiteral("post_status"))->AsString(), QStringLiteral("draft"));
    EXPECT_EQ(st->GetItem(QStringLiteral("wp_author_id"))->AsString(), QStringLiteral("4"));
    // The date must be a typed date value, not a text that looks like one.
    EXPECT_TRUE(st->GetItem(QStringLiteral("dateCreated"))->IsDate());
    const auto field =
        st->GetItem(QStringLiteral("custom_fields"))->AsArray()->GetItem(0)->AsStruct();
    // The custom field was given an id, "9", but only its key and value go into the struct.
    EXPECT_EQ(field->GetList(), (QStringList{QStringLiteral("key"), QStringLiteral("value")}));
}

TEST(WordPressCalls, PageReadNeedsItsMembers) {
    // A page answer without "wp_page_template".
    TFake fake(
        Script({{"wp.getPage",
                 {TFake::Answer(Struct(
                     {{"page_id", Int(3)}, {"page_status", Str(QStringLiteral("draft"))}}))}}}));
    auto client = ClientOn(fake.Port());
    TJebWPGetPageResultRec page;
    client->WPGetPage(
        {QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("3")}, page);
    // A missing member fails the whole read, although the id and status of the page were in the
    // answer.
    EXPECT_FALSE(StatusOf(*client).Success);
    // The message names the member whose lookup failed.
    EXPECT_EQ(StatusOf(*client).ErrorMessage, QStringLiteral("Key [description] not found"));
    const QJsonArray sent = Params(fake.Calls()[0]);
    ASSERT_GE(sent.size(), 2);
    // The ids go first, blog then page, although the record lists the user name and password
    // before them. Both are texts in the record and integers on the wire.
    EXPECT_EQ(sent[0], Int(1));
    EXPECT_EQ(sent[1], Int(3));
}

// Builds a comment entry for the download tests with its ids as texts. The post title holds an
// HTML entity on purpose, so that a test can check how it is read.
QJsonObject Comment(int id, const char* status) {
    return Struct({{"user_id", Str(QStringLiteral("0"))},
                   {"comment_id", Str(QString::number(id))},
                   {"parent", Str(QStringLiteral("0"))},
                   {"status", Str(QLatin1String(status))},
                   {"content", Str(QStringLiteral("ab"))},
                   {"link", Str({})},
                   {"post_id", Str(QStringLiteral("5"))},
                   {"post_title", Str(QStringLiteral("x&nbsp;y"))},
                   {"author", Str({})},
                   {"author_url", Str({})},
                   {"author_email", Str({})},
                   {"author_ip", Str({})}});
}

TEST(WordPressCalls, CommentDownloadKeepsTheFirstFailure) {
    const QJsonObject counts = Struct({{"approved", Int(3)},
                                       {"awaiting_moderation", Int(1)},
                                       {"spam", Int(2)},
                                       {"total_comments", Int(6)}});
    // The second scripted answer is a valid spam list. If the download went on after the fault,
    // that list would be fetched and a third call logged.
    TFake fake(Script({{"wp.getCommentCount", {TFake::Answer(counts)}},
                       {"wp.getComments",
                        {TFake::Fault(500, QStringLiteral("Database down")),
                         TFake::Answer(Array({Comment(9, "spam")}))}}}));
    auto client = ClientOn(fake.Port());
    TJebWPGetCommentsResultRec result;
    client->WPGetComments({QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1"), {}, 0, 0},
                          result);
    const TVeyExecutionStatusRec status = StatusOf(*client);
    EXPECT_FALSE(status.Success);
    // The fault text of the first fetch reaches the status unchanged.
    EXPECT_EQ(status.ErrorMessage, QStringLiteral("Database down"));
    EXPECT_TRUE(result.Comments.isEmpty());
    // The two calls are the comment count and the fetch that failed.
    EXPECT_EQ(fake.Calls().size(), 2);  // no spam fetch
}

TEST(WordPressCalls, CommentDownloadWithoutCountsFetchesNothing) {
    // The count answer is an array where a struct is expected. This is treated as having no
    // counts: the operation succeeds, and the comment scripted for the next method is never
    // requested.
    TFake fake(Script({{"wp.getCommentCount", {TFake::Answer(Array({}))}},
                       {"wp.getComments", {TFake::Answer(Array({Comment(1, "approve")}))}}}));
    auto client = ClientOn(fake.Port());
    TJebWPGetCommentsResultRec result;
    // Prefilled with two entries, so the download has to clear the list even when it fetches
    // nothing.
    result.Comments.resize(2);
    client->WPGetComments({QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1"), {}, 0, 0},
                          result);
    EXPECT_TRUE(StatusOf(*client).Success);
    EXPECT_TRUE(result.Comments.isEmpty());
    EXPECT_EQ(fake.Calls().size(), 1);
}

TEST(WordPressCalls, CommentDownloadAsksEachFetchForItsShare) {
    // The first fetch asks for approved plus waiting comments, 1 + 1 = 2, and the second for the 1
    // spam comment. The total of 3 is not used as the size of either request.
    const QJsonObject counts = Struct({{"approved", Int(1)},
                                       {"awaiting_moderation", Int(1)},
                                       {"spam", Int(1)},
                                       {"total_comments", Int(3)}});
    TFake fake(Script({{"wp.getCommentCount", {TFake::Answer(counts)}},
                       {"wp.getComments",
                        {TFake::Answer(Array({Comment(4, "HOLD"), Comment(2, "approve")})),
                         TFake::Answer(Array({Comment(7, "spam")}))}}}));
    auto client = ClientOn(fake.Port());
    TJebWPGetCommentsResultRec result;
    // The 5 and 6 at the end are separate offsets, the first for the ordinary fetch and the second
    // for the spam fetch.
    client->WPGetComments(
        {QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1"), {{}, 0, 0, 0}, 5, 6},
        result);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    // Two comments from the first fetch and one from the second, appended in that order: 4, 2, 7.
    // Sorted by id with the largest first, 7 would lead.
    ASSERT_EQ(result.Comments.size(), 3);
    // Number 0: answer order, not sorted.
    EXPECT_EQ(result.Comments[0].CommentId, QStringLiteral("4"));
    // The status word arrives as "HOLD" in capitals and is still recognised as code 2. The spam
    // comment reads as 3.
    EXPECT_EQ(result.Comments[0].StatusCode, 2);
    EXPECT_EQ(result.Comments[2].StatusCode, 3);
    EXPECT_EQ(result.Comments[0].PostTitle, QStringLiteral("x y"));
    const QJsonArray calls = fake.Calls();
    ASSERT_EQ(calls.size(), 3);
    // The options struct is the fourth parameter of wp.getComments.
    const QJsonValue first = Params(calls[1]).at(3);
    const QJsonValue second = Params(calls[2]).at(3);
    // No status was asked for, so the first fetch sends no status member. The second always needs
    // one, since it is what selects the spam.
    EXPECT_EQ(TFake::MemberNames(first),
              (QStringList{QStringLiteral("offset"), QStringLiteral("number")}));
    EXPECT_EQ(TFake::Member(first, QStringLiteral("number")), Int(2));
    EXPECT_EQ(TFake::Member(first, QStringLiteral("offset")), Int(5));
    EXPECT_EQ(TFake::Member(second, QStringLiteral("status")), Str(QStringLiteral("spam")));
    EXPECT_EQ(TFake::Member(second, QStringLiteral("number")), Int(1));
    EXPECT_EQ(TFake::Member(second, QStringLiteral("offset")), Int(6));
}

TEST(WordPressCalls, CommentEditSendsOnlyWhatItMeans) {
    TFake fake(Script({{"wp.editComment", {TFake::Answer(Bool(true))}}}));
    TJebWPCommentInfoRec comment;
    comment.CommentId = QStringLiteral("8");
    comment.StatusCode = 2;
    comment.Content = QStringLiteral("c");
    bool edited = false;
    // The lambda reads the comment by reference, so the changes made between the calls below take
    // effect in the next request.
    const auto edit = [&](int32_t statusOnly) {
        auto client = ClientOn(fake.Port());
        client->WPEditComment(
            {QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1"), statusOnly, comment},
            edited);
        EXPECT_TRUE(edited);
    };
    // Status only: the content is set in the record but must not be sent.
    edit(1);
    // Code 0 means no status to send. The content and the three author members then go out, even
    // though the author fields are empty.
    comment.StatusCode = 0;
    edit(0);
    // The date is sent only once it is set. It goes out as the same clock time with a "Z", so
    // 03:04:05 is not shifted by a time zone.
    comment.DateCreatedGMT = EncodeDateTime(2020, 1, 2, 3, 4, 5);
    edit(0);
    const QJsonArray calls = fake.Calls();
    ASSERT_EQ(calls.size(), 3);
    // The comment id is the text "8" in the record and an integer in the request. The struct
    // follows it as the fifth parameter.
    EXPECT_EQ(Params(calls[0]).at(3), Int(8));
    EXPECT_EQ(TFake::MemberNames(Params(calls[0]).at(4)), QStringList{QStringLiteral("status")});
    EXPECT_EQ(TFake::MemberNames(Params(calls[1]).at(4)),
              (QStringList{QStringLiteral("content"), QStringLiteral("author"),
                           QStringLiteral("author_url"), QStringLiteral("author_email")}));
    EXPECT_EQ(TFake::Member(Params(calls[2]).at(4), QStringLiteral("date_created_gmt")),
              TFake::Value("dateTime", QStringLiteral("20200102T03:04:05Z")));
}

TEST(WordPressCalls, CommentsSortByNumericIdLargestFirst) {
    TJebWPCommentDetailArray comments(4);
    // Compared as texts with the largest first, these would come out as 9, 2, 100, 10. Only a
    // numeric comparison gives 100, 10, 9, 2.
    const char* ids[] = {"9", "10", "2", "100"};
    for (int i = 0; i < 4; ++i)
        comments[i].CommentId = QLatin1String(ids[i]);
    // Sorts the array in place, without a client.
    TVeyBlogApi::SortWPCommentsById(comments);
    QStringList order;
    for (const auto& c : comments)
        order.append(c.CommentId);
    EXPECT_EQ(order, (QStringList{QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("9"),
                                  QStringLiteral("2")}));
}

}  // namespace

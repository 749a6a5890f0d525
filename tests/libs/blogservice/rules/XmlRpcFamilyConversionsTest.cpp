// The LiveJournal friend, session and console conversions, the WordPress
// comment conversions, the pingback and the alerts against the XML-RPC fakes.

#include "../../../support/fakes/FakeWebDiaryPeer.h"
#include "Support.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using TFake = TFakeXmlRpcPeer;

using FakeXmlRpc::Array;
using FakeXmlRpc::Bool;
using FakeXmlRpc::Int;
using FakeXmlRpc::Method;
using FakeXmlRpc::Params;
using FakeXmlRpc::Str;
using FakeXmlRpc::Struct;

// Builds the tagged string array that the tests use both as a reply and as an expected parameter,
// so both sides of a comparison have the same tagged form.
QJsonObject Texts(const QStringList& texts) {
    QList<QJsonObject> items;
    for (const QString& text : texts)
        items.append(Str(text));
    return Array(items);
}
// Each method answers its replies in turn, the last one again after that.
QJsonObject Script(std::initializer_list<std::pair<const char*, QList<QJsonObject>>> answers) {
    QJsonObject byMethod;
    for (const auto& [method, replies] : answers) {
        // A reply that has a "fault" key is already a whole response and goes in unchanged. Other
        // replies are bare tagged values and first need the envelope that TFake::Answer puts round
        // them.
        QJsonArray list;
        for (const QJsonObject& reply : replies)
            list.append(reply.contains(QStringLiteral("fault")) ? reply : TFake::Answer(reply));
        byMethod.insert(QLatin1String(method), list);
    }
    // The method table sits under "answers" so that other settings can stand beside it;
    // JournalScript adds the login password that way.
    return QJsonObject{{QStringLiteral("answers"), byMethod}};
}

// The parameters of the last call of a method.
QJsonArray LastParams(const TFake& fake, const char* method) {
    // The search runs backwards so that a method called several times gives its newest call. The
    // index is signed, so an empty call list starts at -1 and skips the loop. A method that was
    // not called gives an empty array.
    const QJsonArray calls = fake.Calls();
    for (qsizetype i = calls.size() - 1; i >= 0; --i)
        if (Method(calls[i]) == QLatin1String(method))
            return Params(calls[i]);
    return {};
}
// Takes a plain C string so that the expectations stay short. Calls nest through TFake::Member
// where a struct sits inside another, as for the friend groups.
QJsonObject Member(const QJsonValue& tagged, const char* name) {
    return TFake::Member(tagged, QLatin1String(name));
}

// --------------------------------------------------------- LiveJournal

QJsonObject Friend(const char* name) {
    // "journaltype" and "type" hold different values on purpose: AccountType is expected to be "P"
    // in a friend-of list and "community" in a friends list, so reading the wrong member shows up.
    // The full name is the user name in capitals, which keeps those two apart as well.
    return Struct({{"username", Str(QLatin1String(name))},
                   {"fullname", Str(QLatin1String(name).toString().toUpper())},
                   {"journaltype", Str(QStringLiteral("P"))},
                   {"type", Str(QStringLiteral("community"))},
                   {"fgcolor", Str(QStringLiteral("#000000"))},
                   {"bgcolor", Str(QStringLiteral("#ffffff"))},
                   {"groupmasks", Str(QStringLiteral("3"))}});
}
// The id and name vary between groups while the sort order and the public flag stay fixed. The
// flag travels as the integer 1 and is expected back as a true boolean.
QJsonObject Group(int id, const char* name) {
    return Struct({{"id", Int(id)},
                   {"name", Str(QLatin1String(name))},
                   {"sortorder", Int(5)},
                   {"public", Int(1)}});
}

// The fake checks the account's password on every journal call.
QJsonObject JournalScript(
    std::initializer_list<std::pair<const char*, QList<QJsonObject>>> answers) {
    // The password must equal the one in the host record, otherwise scripted answers are not
    // reached and the call fails at login. The failure test below relies on exactly that.
    QJsonObject script = Script(answers);
    script.insert(QStringLiteral("lj_password"), QStringLiteral("secret"));
    return script;
}

// Runs the six friend calls against one fake. Each block checks the status first, then the
// converted result, then what went over the wire, because a right answer alone would not show that
// the request was right.
TEST(LiveJournalFamily, FriendsAndGroupsTravelBothWays) {
    TFake fake(JournalScript(
        {{"LJ.XMLRPC.checkfriends",
          {Struct({{"new", Int(1)}, {"interval", Int(30)}, {"count", Int(2)}, {"total", Int(5)}})}},
         {"LJ.XMLRPC.editfriendgroups", {Struct({})}},
         {"LJ.XMLRPC.editfriends",
          {Struct({{"added", Array({Struct({{"username", Str(QStringLiteral("bob"))},
                                            {"fullname", Str(QStringLiteral("Bob B"))}})})}})}},
         {"LJ.XMLRPC.friendof", {Struct({{"friendofs", Array({Friend("ofa"), Friend("ofb")})}})}},
         {"LJ.XMLRPC.getfriends",
          {Struct({{"friendgroups", Array({Group(1, "Close")})},
                   {"friendofs", Array({Friend("of")})},
                   {"friends", Array({Friend("fa"), Friend("fb")})}})}},
         {"LJ.XMLRPC.getfriendgroups",
          {Struct({{"friendgroups", Array({Group(2, "Far"), Group(3, "Near")})}})}}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);

    // The reply's numbers change type on the way: "new" 1 becomes true and "interval" 30 becomes
    // the text "30", while count and total stay integers with different values, so a swap would be
    // seen.
    TVeyUICheckFriendsResultRec checked;
    converter->LJCheckFriends(host, {QStringLiteral("2010-01-02 00:00:00"), 0, 2}, checked);
    ExpectSuccess(checked.Status);
    EXPECT_TRUE(checked.New);
    EXPECT_EQ(checked.Interval, QStringLiteral("30"));
    EXPECT_EQ(checked.Count, 2);
    EXPECT_EQ(checked.Total, 5);
    QJsonArray sent = LastParams(fake, "LJ.XMLRPC.checkfriends");
    // Stops the test here if the call was not recorded, since the lines below index the first
    // parameter.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(Member(sent[0], "ver"), Int(2));
    EXPECT_EQ(Member(sent[0], "lastupdate"), Str(QStringLiteral("2010-01-02 00:00:00")));
    EXPECT_EQ(Member(sent[0], "username"), Str(QStringLiteral("acc")));
    // A zero mask is left out of the request altogether, not sent as 0.
    EXPECT_FALSE(TFake::MemberNames(sent[0]).contains(QStringLiteral("mask")));

    TVeyUIEditFriendGroupsResultRec grouped;
    converter->LJEditFriendGroups(
        host,
        {1, {{QStringLiteral("Zed"), 2, 1}, {QStringLiteral("Amy"), 1, 0}}, {QStringLiteral("7")}},
        grouped);
    ExpectSuccess(grouped.Status);
    EXPECT_TRUE(grouped.Done);
    sent = LastParams(fake, "LJ.XMLRPC.editfriendgroups");
    // The members of "set" are named by place in the list, counted from 1, not by the numbers in
    // the records. Zed carries 2 but comes first and becomes "1"; Amy carries 1 and becomes "2".
    // Numbering by those values or by name would put Zed under "2".
    const QJsonObject set = Member(sent[0], "set");
    EXPECT_EQ(TFake::MemberNames(set), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(Member(TFake::Member(set, QStringLiteral("2")), "name"), Str(QStringLiteral("Amy")));
    EXPECT_EQ(Member(sent[0], "delete"), Texts({QStringLiteral("7")}));

    // The friend to add has three empty strings beside the name. The comparison of the whole "add"
    // array below shows that empty values are left out, as a struct with further members would not
    // be equal.
    TVeyUIEditFriendsResultRec edited;
    converter->LJEditFriends(
        host,
        {1, {QStringLiteral("old")}, {{QStringLiteral("bob"), QString(), QString(), QString()}}},
        edited);
    ExpectSuccess(edited.Status);
    // The size is asserted, not merely expected, because the next line reads element 0.
    ASSERT_EQ(edited.Added.size(), 1);
    EXPECT_EQ(edited.Added[0].FullName, QStringLiteral("Bob B"));
    sent = LastParams(fake, "LJ.XMLRPC.editfriends");
    EXPECT_EQ(Member(sent[0], "delete"), Texts({QStringLiteral("old")}));
    EXPECT_EQ(Member(sent[0], "add"), Array({Struct({{"username", Str(QStringLiteral("bob"))}})}));

    // The number passed is the limit; the version stays 0.
    TVeyUIFriendOfResultRec friendOfs;
    converter->LJFriendOf(host, 7, friendOfs);
    ExpectSuccess(friendOfs.Status);
    ASSERT_EQ(friendOfs.FriendOfs.size(), 2);
    // The second entry is read to show that the order of the reply is kept.
    EXPECT_EQ(friendOfs.FriendOfs[1].UserName, QStringLiteral("ofb"));
    // A friend-of entry takes its account type from "journaltype"; the friends further down take
    // theirs from "type".
    EXPECT_EQ(friendOfs.FriendOfs[1].AccountType, QStringLiteral("P"));
    sent = LastParams(fake, "LJ.XMLRPC.friendof");
    EXPECT_EQ(Member(sent[0], "friendoflimit"), Int(7));
    EXPECT_EQ(Member(sent[0], "ver"), Int(0));

    TVeyUIGetFriendsResultRec friends;
    // One reply carries three lists, each with its own names and two different lengths, so an
    // entry put in the wrong list changes a size or a name.
    converter->LJGetFriends(host, {1, true, true, 9}, friends);
    ExpectSuccess(friends.Status);
    ASSERT_EQ(friends.FriendGroups.size(), 1);
    EXPECT_EQ(friends.FriendGroups[0].Name, QStringLiteral("Close"));
    EXPECT_TRUE(friends.FriendGroups[0].Public);
    ASSERT_EQ(friends.FriendOfs.size(), 1);
    EXPECT_EQ(friends.FriendOfs[0].UserName, QStringLiteral("of"));
    ASSERT_EQ(friends.Friends.size(), 2);
    EXPECT_EQ(friends.Friends[0].UserName, QStringLiteral("fa"));
    // Comes from "type", although the same struct also holds "journaltype" with the value "P".
    EXPECT_EQ(friends.Friends[0].AccountType, QStringLiteral("community"));
    sent = LastParams(fake, "LJ.XMLRPC.getfriends");
    EXPECT_EQ(Member(sent[0], "includefriendof"), Bool(true));
    EXPECT_EQ(Member(sent[0], "includegroups"), Bool(true));
    EXPECT_EQ(Member(sent[0], "friendlimit"), Int(9));

    TVeyUIGetFriendGroupsResultRec groups;
    // Here the bare number is sent as the version, unlike LJFriendOf, where the number in the same
    // place is the limit.
    converter->LJGetFriendGroups(host, 3, groups);
    ExpectSuccess(groups.Status);
    ASSERT_EQ(groups.FriendGroups.size(), 2);
    EXPECT_EQ(groups.FriendGroups[1].Id, 3);
    EXPECT_EQ(Member(LastParams(fake, "LJ.XMLRPC.getfriendgroups")[0], "ver"), Int(3));
}

// Covers the remaining journal calls, which share one fake and one converter. Count 1 and total 4
// in the sync reply differ so that an exchange of the two is noticed.
TEST(LiveJournalFamily, SessionsSyncDayCountsAndConsoleCommands) {
    TFake fake(JournalScript(
        {{"LJ.XMLRPC.getdaycounts",
          {Struct({{"daycounts", Array({Struct({{"date", Str(QStringLiteral("2010-01-02"))},
                                                {"count", Int(3)}})})}})}},
         {"LJ.XMLRPC.syncitems",
          {Struct({{"syncitems", Array({Struct({{"item", Str(QStringLiteral("L-1"))},
                                                {"action", Str(QStringLiteral("create"))},
                                                {"time", Str(QStringLiteral("2010-01-02"))}})})},
                   {"count", Int(1)},
                   {"total", Int(4)}})}},
         {"LJ.XMLRPC.consolecommand",
          {Struct({{"results", Array({Struct({{"success", Bool(true)},
                                              {"output", Texts({QStringLiteral("a"),
                                                                QStringLiteral("b")})}})})}})}},
         {"LJ.XMLRPC.sessionexpire", {Struct({})}},
         {"LJ.XMLRPC.sessiongenerate", {Struct({{"ljsession", Str(QStringLiteral("v1:s"))}})}}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);

    TVeyUIGetDayCountsResultRec days;
    converter->LJGetDayCounts(host, 1, days);
    ExpectSuccess(days.Status);
    ASSERT_EQ(days.DayCounts.size(), 1);
    EXPECT_EQ(days.DayCounts[0].Count, 3);

    TVeyUISynchronizeItemsResultRec synced;
    converter->LJSyncItems(host, {QStringLiteral("2009-12-31 00:00:00"), 1}, synced);
    ExpectSuccess(synced.Status);
    ASSERT_EQ(synced.SyncItems.size(), 1);
    EXPECT_EQ(synced.SyncItems[0].Item, QStringLiteral("L-1"));
    EXPECT_EQ(synced.Count, 1);
    EXPECT_EQ(synced.Total, 4);
    EXPECT_EQ(Member(LastParams(fake, "LJ.XMLRPC.syncitems")[0], "lastsync"),
              Str(QStringLiteral("2009-12-31 00:00:00")));

    // The output lines come back as a list in the order sent, one list for each command result.
    TVeyUIConsoleCommandResultRec console;
    converter->LJConsoleCommand(host, {{QStringLiteral("help")}, 1}, console);
    ExpectSuccess(console.Status);
    ASSERT_EQ(console.Results.size(), 1);
    EXPECT_TRUE(console.Results[0].Success);
    EXPECT_EQ(console.Results[0].Output,
              (TVeyStringArray{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(Member(LastParams(fake, "LJ.XMLRPC.consolecommand")[0], "commands"),
              Texts({QStringLiteral("help")}));

    // Pairs a flag value with the member expected in the request. Member gives an empty object for
    // a name that is absent, which is why an empty object can stand for "not sent".
    struct Expire {
        int32_t all;
        QJsonObject sent;  // the expireall member; empty: not sent
    };
    // 256 has a low byte of zero, so a conversion that cut the number to one byte would take it
    // for 0 and drop the member. It must be sent as 1, just as 1 is; 0 sends no member.
    for (const Expire& c : {Expire{0, {}}, Expire{1, Int(1)}, Expire{256, Int(1)}}) {
        SCOPED_TRACE(c.all);
        // A fresh record for each pass, so that a Done left over from the pass before cannot
        // satisfy the check.
        TVeyUISessionExpireResultRec expired;
        converter->LJSessionExpire(host, {1, c.all, {QStringLiteral("s1")}}, expired);
        ExpectSuccess(expired.Status);
        EXPECT_TRUE(expired.Done);
        const QJsonArray sent = LastParams(fake, "LJ.XMLRPC.sessionexpire");
        EXPECT_EQ(Member(sent[0], "expireall"), c.sent);
        // The list of single sessions is sent in each case, also when the flag asks for all of
        // them.
        EXPECT_EQ(Member(sent[0], "expire"), Texts({QStringLiteral("s1")}));
    }

    // The boolean turns into a word: true is sent as "long" and false as "short". The address
    // setting passes through unchanged as a string.
    for (const auto& [longSession, expiration] :
         {std::pair{true, "long"}, std::pair{false, "short"}}) {
        TVeyUISessionGenerateResultRec session;
        converter->LJSessionGenerate(host, {1, longSession, QStringLiteral("1")}, session);
        ExpectSuccess(session.Status);
        EXPECT_EQ(session.Session, QStringLiteral("v1:s"));
        const QJsonArray sent = LastParams(fake, "LJ.XMLRPC.sessiongenerate");
        EXPECT_EQ(Member(sent[0], "expiration"), Str(QLatin1String(expiration)));
        EXPECT_EQ(Member(sent[0], "ipfixed"), Str(QStringLiteral("1")));
    }
}

TEST(LiveJournalFamily, AFailedCallLeavesTheResultEmpty) {
    // The two session methods are scripted with good replies, so when they fail below the cause
    // can only be the login check and not the script.
    TFake fake(JournalScript(
        {{"LJ.XMLRPC.getfriends",
          {TFake::Fault(205, QStringLiteral("Client error: no such user"))}},
         {"LJ.XMLRPC.sessionexpire", {Struct({})}},
         {"LJ.XMLRPC.sessiongenerate", {Struct({{"ljsession", Str(QStringLiteral("v1:s"))}})}}}));
    TVeyHostRec host = HostOn(fake.Port());
    auto converter = ConverterFor(host);
    TVeyUIGetFriendsResultRec friends;
    converter->LJGetFriends(host, {1, true, true, 0}, friends);
    EXPECT_FALSE(friends.Status.Success);
    // The text is searched rather than compared whole, so the converter is free to put words of
    // its own round the server's message.
    EXPECT_TRUE(friends.Status.ErrorMessage.contains(QStringLiteral("no such user")))
        << friends.Status.ErrorMessage.toStdString();
    EXPECT_TRUE(friends.Friends.isEmpty());

    // A wrong password fails inside the fake's login check.
    host.Password = QStringLiteral("wrong");
    // A failed login must leave Done false and, further down, the session text empty; a caller
    // that looks at the result without the status then finds nothing to use.
    TVeyUISessionExpireResultRec expired;
    converter->LJSessionExpire(host, {1, 1, {}}, expired);
    EXPECT_FALSE(expired.Status.Success);
    EXPECT_FALSE(expired.Done);
    TVeyUISessionGenerateResultRec session;
    converter->LJSessionGenerate(host, {1, true, QString()}, session);
    EXPECT_FALSE(session.Status.Success);
    EXPECT_TRUE(session.Session.isEmpty());
}

// ----------------------------------------------- WordPress comments

const QDateTime kSinceUtc(QDate(2020, 1, 1), QTime(12, 0), QTimeZone::utc());

// Most texts are built from the id with a letter of their own: id 7 gives "u7", "p7", "c7" and
// "a7". Two fields exchanged in the conversion therefore fail a comparison.
QJsonObject WPComment(int id, int minutesAfterSince, const char* status = "approve") {
    // Minutes become seconds and the result is written without a zone, as GMT. Four minutes after
    // 12:00 is 240 seconds and gives 20200101T12:04:00.
    const QString when =
        kSinceUtc.addSecs(60 * minutesAfterSince).toString(QStringLiteral("yyyyMMddTHH:mm:ss"));
    const QString n = QString::number(id);
    return Struct({{"date_created_gmt", TFake::Value("dateTime", when)},
                   {"user_id", Str(QStringLiteral("u") + n)},
                   {"comment_id", Str(n)},
                   {"parent", Str(QStringLiteral("p") + n)},
                   {"status", Str(QLatin1String(status))},
                   {"content", Str(QStringLiteral("c") + n)},
                   {"link", Str(QStringLiteral("http://b.invalid/#c") + n)},
                   {"post_id", Str(QStringLiteral("9"))},
                   {"post_title", Str(QStringLiteral("Post"))},
                   {"author", Str(QStringLiteral("a") + n)},
                   {"author_url", Str(QStringLiteral("http://a.invalid/") + n)},
                   {"author_email", Str(QStringLiteral("a@b.invalid"))},
                   {"author_ip", Str(QStringLiteral("10.0.0.") + n)}});
}

// The ids rise while the times fall, so a page is ordered newest first. CommentPage(1, 3) gives
// ids 1, 2 and 3 at 100, 99 and 98 minutes after kSinceUtc. With up to 100 comments the page stays
// newer than that moment.
QJsonObject CommentPage(int first, int n) {
    QList<QJsonObject> page;
    for (int i = 0; i < n; ++i)
        page.append(WPComment(first + i, 100 - i));
    return Array(page);
}

TEST(WordPressCommentConversions, ACommentKeepsEveryFieldAndAFailedLaterPageKeepsThoseBefore) {
    // The second wp.getComments call gets the fault, so the first page arrives whole and the
    // failure comes while paging.
    TFake fake(Script({{"wp.getComments",
                        {CommentPage(1, 3), TFake::Fault(500, QStringLiteral("Database gone"))}},
                       {"wp.getComment", {WPComment(7, 4, "spam")}}}));
    const TVeyHostRec host = HostOn(fake.Port(), 2001);
    auto converter = ConverterFor(host);

    TVeyUIGetCommentResultRec one;
    converter->WPGetComment(host, {QStringLiteral("1"), QStringLiteral("7")}, one);
    ExpectSuccess(one.Status);
    const TVeyCommentInfoRec& c = one.Comment;
    EXPECT_EQ(c.CommentId, QStringLiteral("7"));
    // Compared in UTC, so the result does not depend on the time zone of the machine; 240 seconds
    // are the four minutes given to WPComment.
    EXPECT_EQ(QDateTimeFromDateTime(c.DateCreated).toUTC(), kSinceUtc.addSecs(240));
    // The reply has no date of change, and the field must then hold the marker for "no date"
    // rather than the creation date.
    EXPECT_EQ(c.DateUpdated, NoDateTime);
    EXPECT_EQ(c.UserId, QStringLiteral("u7"));
    EXPECT_EQ(c.ParentId, QStringLiteral("p7"));
    // The status word is turned into a number, here "spam" into 3. The edit test covers the other
    // direction with 2 and "hold".
    EXPECT_EQ(c.CommentStatus, 3);
    EXPECT_EQ(c.Content, QStringLiteral("c7"));
    EXPECT_EQ(c.Link, QStringLiteral("http://b.invalid/#c7"));
    EXPECT_EQ(c.PostId, QStringLiteral("9"));
    EXPECT_EQ(c.PostTitle, QStringLiteral("Post"));
    EXPECT_EQ(c.Author, QStringLiteral("a7"));
    EXPECT_EQ(c.AuthorURL, QStringLiteral("http://a.invalid/7"));
    EXPECT_EQ(c.AuthorEmail, QStringLiteral("a@b.invalid"));
    EXPECT_EQ(c.AuthorIP, QStringLiteral("10.0.0.7"));
    // The comment id is text in the request record but goes out as an integer, in fourth place.
    EXPECT_EQ(Params(fake.Calls().last()).at(3), Int(7));

    TVeyUIGetCommentsInfoRec request;
    request.BlogId = QStringLiteral("1");
    // The first page holds as many comments as are asked for, all newer than Since. The converter
    // then asks once more and meets the fault.
    request.Count = 3;
    // The record takes local time, so the UTC moment is converted first; passing it unconverted
    // would shift the limit by the machine's offset.
    request.Since = DateTimeFromQDateTime(kSinceUtc.toLocalTime());
    request.CommentStatus = 1;
    request.NewerOnly = 1;
    TVeyUIGetCommentsResultRec comments;
    converter->WPGetComments(host, request, comments);
    // The call counts as failed, yet the three comments received before the fault stay in the
    // result. Callers can therefore find entries beside a failed status.
    EXPECT_FALSE(comments.Status.Success);
    EXPECT_TRUE(comments.Status.ErrorMessage.contains(QStringLiteral("Database gone")));
    ASSERT_EQ(comments.Comments.size(), 3);
    EXPECT_EQ(comments.Comments[2].CommentId, QStringLiteral("3"));
    EXPECT_EQ(comments.Comments[2].AuthorIP, QStringLiteral("10.0.0.3"));
}

TEST(WordPressCommentConversions, EditsSendTheWholeCommentOrItsStatusAlone) {
    // The first edit gets true and the second false, in the order the test calls them.
    TFake fake(Script({{"wp.editComment", {Bool(true), Bool(false)}}}));
    const TVeyHostRec host = HostOn(fake.Port(), 2001);
    auto converter = ConverterFor(host);
    TJebWPCommentInfoRec comment;
    comment.CommentId = QStringLiteral("12");
    comment.StatusCode = 2;
    comment.Content = QStringLiteral("Better");
    comment.Author = QStringLiteral("Eve");

    TVeyUIEditCommentResultRec edited;
    // With the flag false the struct carries the content and the author beside the status; with
    // true, in the second call, it carries the status alone.
    converter->WPEditComment(host, {QStringLiteral("1"), false, comment}, edited);
    ExpectSuccess(edited.Status);
    EXPECT_TRUE(edited.Done);
    QJsonArray params = Params(fake.Calls().last());
    ASSERT_EQ(params.size(), 5);
    // As with fetching, the textual id "12" is sent as an integer. The status code 2 becomes the
    // word "hold" in the struct after it.
    EXPECT_EQ(params[3], Int(12));
    EXPECT_EQ(Member(params[4], "status"), Str(QStringLiteral("hold")));
    EXPECT_EQ(Member(params[4], "content"), Str(QStringLiteral("Better")));
    EXPECT_EQ(Member(params[4], "author"), Str(QStringLiteral("Eve")));

    // The server's false is the answer, not a failure.
    converter->WPEditComment(host, {QStringLiteral("1"), true, comment}, edited);
    ExpectSuccess(edited.Status);
    // The same record is used again, so this also shows that the earlier true is overwritten.
    EXPECT_FALSE(edited.Done);
    params = Params(fake.Calls().last());
    EXPECT_EQ(TFake::MemberNames(params[4]), QStringList{QStringLiteral("status")});
}

// ------------------------------------------------------ pingback

TEST(PingBackConversion, TheMapperSendsItToTheServerTheRequestNames) {
    TFake fake(Script({{"pingback.ping", {Str(QStringLiteral("Thanks"))}}}));
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->Converter().SetHTTPCallerFactory(&LoopbackCaller);
    // The mapper's own host points at port 1, where the fake does not listen. The ping can reach
    // the fake only through the address in the request.
    mapper->SetHost(HostOn(1));
    // The scheme is in capitals to show that it is recognised whatever its case.
    TVeyUIPostPingBackRec ping{QStringLiteral("http://a.invalid/1"),
                               QStringLiteral("http://b.invalid/2"),
                               QStringLiteral("HTTP://127.0.0.1:%1/XmlRpc").arg(fake.Port())};
    TVeyUIPostPingBackResultRec result;
    mapper->PostPingBack(ping, result);
    ExpectSuccess(result.Status);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Message, QStringLiteral("Thanks"));
    ASSERT_EQ(fake.Calls().size(), 1);
    EXPECT_EQ(Params(fake.Calls().first()), (QJsonArray{Str(ping.SourceURL), Str(ping.TargetURL)}));

    // Without an address the call must fail at once. The call count stays at 1, so nothing more
    // reached the fake, and Accepted goes back from true to false in the reused record.
    ping.PingBackURL.clear();
    mapper->PostPingBack(ping, result);
    EXPECT_FALSE(result.Status.Success);
    EXPECT_FALSE(result.Accepted);
    EXPECT_EQ(fake.Calls().size(), 1);
}

// ------------------------------------------------------ alerts

TEST(WebDiaryAlerts, EveryAlertFieldIsCopiedAndOnlyTypeMinusOneHasAnIcon) {
    // Builds one alert as a list of name and value pairs. A null icon leaves the member out; here
    // both alerts carry one, so that dropping the second is the converter's doing.
    const auto alert = [](int type, const char* icon) {
        QJsonArray members{
            QJsonArray{QStringLiteral("msg"), Str(QStringLiteral("m%1").arg(type))},
            QJsonArray{QStringLiteral("url"), Str(QStringLiteral("http://d.invalid/"))},
            QJsonArray{QStringLiteral("pos"), Int(2)},
            QJsonArray{QStringLiteral("type"), Int(type)},
            QJsonArray{QStringLiteral("color1"), Int(0xff0000)},
            QJsonArray{QStringLiteral("color2"), Int(0x00ff00)},
            QJsonArray{QStringLiteral("width"), Int(300)}};
        if (icon)
            members.append(QJsonArray{QStringLiteral("iconurl"), Str(QLatin1String(icon))});
        return TFake::Value("struct", members);
    };
    // The account must match the user name and password of the host record, as the alerts lie
    // behind a login.
    TFakeWebDiaryPeer fake(QJsonObject{
        {QStringLiteral("accounts"),
         QJsonObject{{QStringLiteral("acc"),
                      QJsonObject{{QStringLiteral("password"), QStringLiteral("secret")},
                                  {QStringLiteral("has_blog"), 1}}}}},
        {QStringLiteral("alerts"),
         Array({alert(-1, "http://d.invalid/i.png"), alert(0, "http://d.invalid/unused.png")})}});
    TVeyHostRec host = HostOn(fake.Port());
    host.HostId = 89;
    auto converter = ConverterFor(host);
    TVeyUIGetAlertCountResultRec alerts;
    converter->SorvellGetAlertCount(host, {1, 2}, alerts);
    ExpectSuccess(alerts.Status);
    EXPECT_EQ(alerts.Count, 2);
    ASSERT_EQ(alerts.MoreAlerts.size(), 2);
    const TVeyUIMoreAlertInfoRec& first = alerts.MoreAlerts[0];
    EXPECT_EQ(first.Text, QStringLiteral("m-1"));
    EXPECT_EQ(first.URL, QStringLiteral("http://d.invalid/"));
    EXPECT_EQ(first.Position, 2);
    // The type is kept as one unsigned byte, so the -1 that was sent reads back as 255. Code that
    // looks for this type must compare with 255.
    EXPECT_EQ(first.Type, 255);
    EXPECT_EQ(first.Color1, 0xff0000);
    EXPECT_EQ(first.Color2, 0x00ff00);
    EXPECT_EQ(first.Width, 300);
    EXPECT_EQ(first.IconURL, QStringLiteral("http://d.invalid/i.png"));
    EXPECT_EQ(alerts.MoreAlerts[1].Type, 0);
    // The server did send an icon address with type 0; it is dropped because the icon is kept for
    // the type sent as -1.
    EXPECT_TRUE(alerts.MoreAlerts[1].IconURL.isEmpty());
}

}  // namespace

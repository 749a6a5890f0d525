// The service table and the request of every supported (service, operation)
// against a golden table: a change to any address or field shows as a
// one-line difference. TARNWICK_WRITE_GOLDEN=1 writes the table anew.

#include "KibMicroBlogSettings.h"
#include "Support.h"
#include "TestPaths.h"
#include "VeyMBRequestBuilder.h"
#include "VeyMBServiceURLTable.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace VeyMBRequest;

constexpr int32_t Services = TVeyMBServiceURLTable::ServiceCount;

// Every service at a host of its own, with the built-in keys.
class TTestHosts {
public:
    TTestHosts() {
        for (int32_t t = 1; t <= Services; ++t) {
            saved_.append(MicroBlogServiceSettings(t));
            TKibMicroBlogServiceSettings s = saved_.back();
            s.ApiHost.Host = QStringLiteral("api%1.test").arg(t);
            s.UploadHost.Host = QStringLiteral("up%1.test").arg(t);
            SetMicroBlogServiceSettings(t, s);
        }
        SetClockForTesting([] { return QStringLiteral("1700000000123"); });
    }
    ~TTestHosts() {
        for (int32_t t = 1; t <= Services; ++t)
            SetMicroBlogServiceSettings(t, saved_[t - 1]);
        SetClockForTesting(nullptr);
    }

private:
    QList<TKibMicroBlogServiceSettings> saved_;
};

struct TCaseRec {
    const char* Name;
    TKibMBMUserNameInfoRec User;
    QString SinceId;
    int32_t Count;
    QString StatusId;
    QString CommentId;
};

const TCaseRec Cases[] = {
    {"A",
     {QStringLiteral("u&1"), QStringLiteral("a&b/c?d"), QStringLiteral("王 五")},
     QStringLiteral("9&8"),
     5,
     QStringLiteral("s/1"),
     QStringLiteral("c?1")},
    {"B",
     {{}, QStringLiteral("a&b/c?d"), QStringLiteral("王 五")},
     {},
     0,
     QStringLiteral("s2"),
     {}},
    {"C", {{}, QStringLiteral("only&me"), {}}, QStringLiteral("77"), 500, QStringLiteral("s3"), {}},
};

TVeyMBMMicroBlogInfoRec AccountOf(int32_t type, bool ownKey) {
    TVeyMBMMicroBlogInfoRec a;
    a.ServiceType = type;
    a.UserName = {QStringLiteral("me1"), QStringLiteral("me&you"), QStringLiteral("我")};
    a.Password = QStringLiteral("pw");
    a.Source = QStringLiteral("source=app&");
    if (ownKey)
        a.ConsumerKey = QStringLiteral("k9");
    return a;
}

class TDump {
public:
    TDump& F(const char* name, const QString& value) {
        if (!value.isEmpty())
            parts_ << QLatin1String(name) + u'=' + value;
        return *this;
    }
    TDump& F(const char* name, int32_t value) {
        if (value != 0)
            parts_ << QLatin1String(name) + u'=' + QString::number(value);
        return *this;
    }
    [[nodiscard]] QString Text() const { return parts_.join(QStringLiteral(" | ")); }

private:
    QStringList parts_;
};

QString D(const TJebMBMicroBlogTimelineRec& r) {
    return TDump()
        .F("url", r.Url)
        .F("user", r.UserName)
        .F("pw", r.Password)
        .F("since", r.SinceId)
        .F("max", r.MaxCount)
        .Text();
}
QString D(const TJebMBMicroBlogGetPublicStatusRec& r) {
    return TDump().F("url", r.Url).F("since", r.SinceId).Text();
}
QString D(const TJebMBMicroBlogGetSpecUserStatusRec& r) {
    return TDump()
        .F("url", r.Url)
        .F("since", r.SinceId)
        .F("max", r.MaxCount)
        .F("userid", r.UserId)
        .Text();
}
QString D(const TJebMBMicroBlogGetSpecUserRetweetedStatusRec& r) {
    return TDump().F("url", r.Url).F("since", r.SinceId).F("max", r.MaxCount).Text();
}
QString D(const TJebMBMicroBlogUserListRec& r) {
    return TDump().F("url", r.Url).F("user", r.UserName).F("max", r.MaxCount).Text();
}
QString D(const TJebMBMicroBlogUpdateStatusRec& r) {
    return TDump()
        .F("url", r.Url)
        .F("user", r.UserName)
        .F("reply", r.InReplyToStatusId)
        .F("repost", r.RepostStatusId)
        .F("comment", r.CommentId)
        .F("prefix", r.BodyPrefix)
        .F("text", r.Status)
        .Text();
}
QString D(const TJebMBMicroBlogUpdateStatusWithPicRec& r) {
    return TDump()
        .F("url", r.Url)
        .F("user", r.UserName)
        .F("source", r.Source)
        .F("text", r.Status)
        .F("reply", r.InReplyToStatusId)
        .F("file", r.PictureFile)
        .F("name", r.PictureName)
        .F("type", r.PictureType)
        .Text();
}
QString D(const TJebMBMicroBlogDirectMessagessRec& r) {
    return TDump()
        .F("url", r.Url)
        .F("user", r.UserName)
        .F("to", r.Recipient)
        .F("inreply", r.InReplyToId)
        .F("text", r.Text)
        .F("prefix", r.BodyPrefix)
        .Text();
}
QString D(const TJebMBMicroBlogVerifyCredentialsRec& r) {
    return TDump().F("url", r.Url).F("user", r.UserName).Text();
}
QString D(const TJebMBMicroBlogShowStatusRec& r) {
    return TDump().F("url", r.Url).F("id", r.Id).Text();
}
QString D(const TJebMBMicroBlogIdRec& r) {
    return TDump().F("url", r.Url).F("user", r.UserName).F("id", r.Id).Text();
}
QString D(const TJebMBMicroBlogUserIdRec& r) {
    return TDump().F("url", r.Url).F("user", r.UserName).F("userid", r.UserId).Text();
}
QString D(const TJebMBMicroBlogDeleteCommentRec& r) {
    return TDump().F("url", r.Url).F("user", r.UserName).Text();
}
QString D(const TJebMBMicroBlogFriendShipCreateRec& r) {
    return TDump()
        .F("url", r.Url)
        .F("form", r.FormValue)
        .F("target", r.TargetUserId)
        .F("name", r.TargetName)
        .Text();
}
QString D(const TJebMBMicroBlogFriendShipDestroyRec& r) {
    return TDump().F("url", r.Url).F("form", r.FormValue).Text();
}
QString D(const TJebMBMicroBlogFriendShipExistsRec& r) {
    return TDump().F("url", r.Url).F("a", r.UserA).F("b", r.UserB).Text();
}
QString D(const TJebMBMicroBlogReplyCommentRec& r) {
    return TDump()
        .F("url", r.Url)
        .F("status", r.StatusId)
        .F("comment", r.CommentId)
        .F("text", r.Text)
        .F("prefix", r.BodyPrefix)
        .Text();
}

// Every request one case gives on one service, one line each.
QStringList Lines(int32_t type, const TCaseRec& c) {
    QStringList out;
    const TVeyMBMMicroBlogInfoRec a = AccountOf(type, false);
    const auto add = [&](int32_t op, const char* what, const QString& line) {
        if (TVeyMBServiceURLTable::IsSupported(type, op))
            out << QStringLiteral("%1 %2 %3 %4: %5")
                       .arg(type)
                       .arg(op)
                       .arg(QLatin1String(c.Name), QLatin1String(what), line);
    };
    TVeyMBMListRequestRec list;
    list.SinceId = c.SinceId;
    list.Count = c.Count;
    TVeyMBMGetPublicStatusRec pub;
    pub.SinceId = c.SinceId;
    TVeyMBMGetFavoritesStatusRec fav;
    fav.SinceId = c.SinceId;
    fav.Count = c.Count;
    TVeyMBMGetSpecUserStatusRec spec;
    spec.User = c.User;
    spec.SinceId = c.SinceId;
    spec.Count = c.Count;
    TVeyMBMGetCommentsRec comments;
    comments.RootId = c.StatusId;
    comments.SinceId = c.SinceId;
    comments.Count = c.Count;
    const TVeyMBMUserListRequestRec users{{}, c.User, c.Count};
    const QString text = QStringLiteral("hi & 王");

    add(1, "public", D(PublicStatus(a, pub)));
    add(2, "user", D(UserStatus(a, list)));
    add(3, "update", D(UpdateStatus(a, {{}, text})));
    add(3, "update own key", D(UpdateStatus(AccountOf(type, true), {{}, text})));
    add(4, "verify", D(VerifyCredentials(a)));
    add(5, "friends", D(FriendsStatus(a, list)));
    add(6, "show", D(ShowStatus(a, {{}, c.StatusId})));
    add(7, "destroy", D(DestroyStatus(a, {{}, c.StatusId, 0})));
    add(29, "destroy comment", D(DestroyStatus(a, {{}, c.StatusId, 2})));
    add(8, "show user", D(ShowUser(a, c.User)));
    add(9, "reply", D(UpdateReplier(a, {{}, c.User, c.StatusId, c.CommentId, text})));
    add(9, "reply no status", D(UpdateReplier(a, {{}, c.User, {}, c.CommentId, text})));
    add(10, "retweet", D(UpdateRetweet(a, {{}, c.User, c.StatusId, text})));
    add(11, "message", D(SendDirectMessage(a, {{}, c.User, text, QStringLiteral("m1")})));
    add(12, "friends list", D(Friends(a, users, false)));
    add(13, "followers", D(Friends(a, users, true)));
    add(14, "favorites", D(Favorites(a, fav)));
    add(15, "replies", D(Replies(a, list)));
    add(16, "spec user", D(SpecUserStatus(a, spec)));
    add(17, "messages", D(DirectMessages(a, list, 17)));
    add(18, "sent messages", D(DirectMessages(a, list, 18)));
    add(19, "destroy message", D(DestroyDirectMessage(a, {{}, c.StatusId})));
    for (int kind = 1; kind <= 4; ++kind)
        add(20, QStringLiteral("follow %1").arg(kind).toLatin1().constData(),
            D(FriendShipCreate(a, c.User, kind)));
    add(21, "unfollow", D(FriendShipDestroy(a, c.User)));
    add(22, "exists", D(FriendShipExists(a, {a.UserName, c.User, {}})));
    add(23, "favorite", D(FavoritesCreate(a, {c.StatusId, {}})));
    add(24, "unfavorite", D(FavoritesDestroy(a, {c.StatusId, {}})));
    add(25, "block", D(Blocks(a, {c.User.UserId, {}}, true)));
    add(26, "unblock", D(Blocks(a, {c.User.UserId, {}}, false)));
    add(27, "comments", D(Comments(a, comments)));
    add(28, "reply comment", D(ReplyComment(a, {{}, c.StatusId, c.CommentId, text})));
    add(29, "delete comment", D(DeleteComment(a, {{}, c.StatusId})));
    for (int32_t cell : {32, 30, 31})
        add(cell, "retweeted", D(Retweeted(a, list, cell)));
    for (int32_t cell : {34, 33})
        add(cell, "spec retweeted", D(SpecUserRetweeted(a, spec, cell)));
    TVeyMBMUpdateStatusWithPicRec pic{{},
                                      c.StatusId,
                                      text,
                                      QStringLiteral("/tmp/p.png"),
                                      QStringLiteral("p.png"),
                                      QStringLiteral("image/png")};
    add(36, "picture", D(UpdateWithPic(a, pic)));
    return out;
}

QString GoldenPath() {
    return TestSourceDir() + QStringLiteral("/tests/libs/microblog/golden") +
           QStringLiteral("/requests.txt");
}

TEST(RequestTable, EveryRequestOfEveryServiceMatchesTheGoldenTable) {
    const TTestHosts hosts;
    QStringList lines;
    for (int32_t type = 1; type <= Services; ++type)
        for (const TCaseRec& c : Cases)
            lines << Lines(type, c);
    const QByteArray text = lines.join(u'\n').toUtf8() + '\n';
    QFile golden(GoldenPath());
    if (qEnvironmentVariableIsSet("TARNWICK_WRITE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(text);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << GoldenPath().toStdString();
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n');
    const QStringList actual = QString::fromUtf8(text).split(u'\n');
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(i < actual.size() ? actual[i] : QString(),
                  i < expected.size() ? expected[i] : QString())
            << "line " << i + 1;
}

TEST(RequestTable, CellsFollowTheTableAndItsHostRoles) {
    const TTestHosts hosts;
    int supported[Services + 1] = {};
    for (int32_t t = 1; t <= Services; ++t)
        for (int32_t op = 1; op <= TVeyMBServiceURLTable::OperationCount; ++op)
            supported[t] += TVeyMBServiceURLTable::IsSupported(t, op) ? 1 : 0;
    const int counts[Services] = {33, 20, 27, 26, 23, 23, 15, 26, 26, 29, 29, 28, 21, 0, 10};
    for (int32_t t = 1; t <= Services; ++t)
        EXPECT_EQ(supported[t], counts[t - 1]) << "service " << t;
    for (int32_t op = 1; op <= TVeyMBServiceURLTable::OperationCount; ++op) {
        EXPECT_EQ(TVeyMBServiceURLTable::Path(5, op), TVeyMBServiceURLTable::Path(6, op)) << op;
        EXPECT_EQ(TVeyMBServiceURLTable::Path(8, op), TVeyMBServiceURLTable::Path(9, op)) << op;
    }
    EXPECT_FALSE(TVeyMBServiceURLTable::IsSupported(0, 1));
    EXPECT_FALSE(TVeyMBServiceURLTable::IsSupported(16, 1));
    EXPECT_FALSE(TVeyMBServiceURLTable::IsSupported(1, 37));
    EXPECT_EQ(TVeyMBServiceURLTable::Cell(1, 36),
              QStringLiteral("https://up1.test/1/statuses/update_with_media.xml"));
    EXPECT_EQ(TVeyMBServiceURLTable::Cell(8, 22),
              QStringLiteral("https://api8.test/friendships/exists.xml?user_a=%s&user_b=%s&source="
                             "4718265530"));
    EXPECT_EQ(TVeyMBServiceURLTable::Cell(7, 1),
              QStringLiteral("https://api7.test/api/statuses/public_timeline.xml?api_key="
                             "B27D05A8E61F39C4"));

    // A host given as http stays http; an unset host gives no address.
    TKibMicroBlogServiceSettings plain = MicroBlogServiceSettings(2);
    plain.ApiHost = {QStringLiteral("http"), QStringLiteral("127.0.0.1:9")};
    SetMicroBlogServiceSettings(2, plain);
    EXPECT_EQ(TVeyMBServiceURLTable::Cell(2, 1),
              QStringLiteral("http://127.0.0.1:9/statuses/public_timeline.xml"));
    plain.ApiHost.Host.clear();
    SetMicroBlogServiceSettings(2, plain);
    EXPECT_TRUE(TVeyMBServiceURLTable::Cell(2, 1).isEmpty());
}

TEST(RequestTable, CellsFillLeftToRightInOnePass) {
    struct {
        const char* name;
        QString cell;
        QStringList values;
        QString expected;
    } const rows[] = {
        {"two in order",
         QStringLiteral("/a?x=%s&y=%s"),
         {QStringLiteral("1"), QStringLiteral("2")},
         QStringLiteral("/a?x=1&y=2")},
        {"a value holding %s is not filled again",
         QStringLiteral("/%s/%s"),
         {QStringLiteral("%s"), QStringLiteral("b")},
         QStringLiteral("/%s/b")},
        {"missing values leave the rest",
         QStringLiteral("/%s/%s"),
         {QStringLiteral("a")},
         QStringLiteral("/a/%s")},
        {"page placeholders are not cells",
         QStringLiteral("/x%d"),
         {QStringLiteral("a")},
         QStringLiteral("/x%d")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FormatCell(row.cell, row.values), row.expected) << row.name;
}

}  // namespace

// The mapper and its converter over a recording facade: the capability test,
// the binding calls, the list rules, the merged lists, the follow tries and
// a cancel from another thread.

#include "KibMicroBlogSettings.h"
#include "RecordingMicroBlogApi.h"
#include "Support.h"
#include "VeyCovertMicroBlogApi.h"
#include "VeyMBServiceURLTable.h"
#include "VeyMicroBlogMapperClass.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Every converter of the test takes its facades from one script; every
// service lives at a host of its own.
class MapperTest : public ::testing::Test {
protected:
    // The settings are process-wide, so each is saved before its host is replaced. Type t is
    // stored at index t - 1, which TearDown relies on. The host carries the type number, so a
    // recorded address such as api12.test shows which service was used.
    void SetUp() override {
        for (int32_t t = 1; t <= TVeyMBServiceURLTable::ServiceCount; ++t) {
            saved_.append(MicroBlogServiceSettings(t));
            TKibMicroBlogServiceSettings s = saved_.back();
            s.ApiHost.Host = QStringLiteral("api%1.test").arg(t);
            SetMicroBlogServiceSettings(t, s);
        }
        // The factory holds its own reference to the script. Each facade it makes is counted under
        // the lock, and the lock is released before the facade is built.
        SetMicroBlogApiFactoryForTesting([script = script_] {
            {
                const std::lock_guard guard(script->Lock);
                ++script->Created;
            }
            return IPtr<IJebMicroBlogApi>(MakeInterfaced<TRecordingMicroBlogApi>(script));
        });
    }
    // The factory is removed before the saved settings go back, so nothing keeps handing out
    // recording facades to later tests.
    void TearDown() override {
        SetMicroBlogApiFactoryForTesting(nullptr);
        for (int32_t t = 1; t <= TVeyMBServiceURLTable::ServiceCount; ++t)
            SetMicroBlogServiceSettings(t, saved_[t - 1]);
    }

    // The token is set for every service, so the recorded binding calls contain SetOAuthInfo(tok)
    // whatever the type.
    IPtr<TVeyMicroBlogMapperClass> Mapper(int32_t type) {
        auto mapper = MakeInterfaced<TVeyMicroBlogMapperClass>();
        TVeyMBMMicroBlogInfoRec account;
        account.ServiceType = type;
        account.UserName = {QStringLiteral("1"), QStringLiteral("me"), QStringLiteral("Me")};
        account.OAuthToken = QStringLiteral("tok");
        mapper->SetMicroBlogInfo(account);
        return mapper;
    }
    // Answers are queued in the order in which the test expects the operations to take them. The
    // progress values are those the facade reports while it works on that answer.
    void Answer(TVeyExecutionStatusRec status, TJebMBMicroBlogStatusArray statuses = {},
                QList<int32_t> progress = {}) {
        TScriptedAnswer a;
        a.Status = std::move(status);
        a.Statuses = std::move(statuses);
        a.Progress = std::move(progress);
        Answer(std::move(a));
    }
    // Takes the same lock as the factory, since the script is shared with the facades and one test
    // reaches the mapper from a second thread.
    void Answer(TScriptedAnswer answer) {
        const std::lock_guard guard(script_->Lock);
        script_->Answers.push_back(std::move(answer));
    }

    std::shared_ptr<TApiScript> script_ = std::make_shared<TApiScript>();
    QList<TKibMicroBlogServiceSettings> saved_;
};

TJebMBMicroBlogStatusRec St(const char* id, TDateTime at, const char* text = "t") {
    TJebMBMicroBlogStatusRec s;
    s.Id = QLatin1String(id);
    s.CreatedAt = at;
    s.Text = QString::fromUtf8(text);
    return s;
}

// The times fall by one from the start: Many(30, 100) covers 100 down to 71. All entries share the
// id "x", and a test that joins two such lists expects every one of them back, so the merge must
// not drop equal ids.
TJebMBMicroBlogStatusArray Many(int n, TDateTime from) {
    TJebMBMicroBlogStatusArray out;
    for (int i = 0; i < n; ++i)
        out.append(St("x", from - i));
    return out;
}

// Asks the mapper afresh at each call, so it reflects the latest state and not the one after a
// particular operation.
TVeyExecutionStatusRec StatusOf(IVeyMicroBlogMapper& mapper) {
    TVeyExecutionStatusRec status;
    mapper.GetExecutionStatus(status);
    return status;
}

TEST_F(MapperTest, AServiceWithoutTheOperationFailsWith128BeforeAnyCall) {
    auto empty = Mapper(kKibMBEmoticonsOnly);
    EXPECT_TRUE(empty->HasError());  // a fresh converter holds 128
    TVeyMBMGetUserStatusResultRec list;
    // A marker in the result record: a refused operation must leave the caller's record untouched,
    // which is checked below.
    list.NewestId = QStringLiteral("kept");
    empty->GetUserStatus({}, list);
    TVeyMBMUpdateStatusResultRec posted;
    empty->UpdateStatus({{}, QStringLiteral("hi")}, posted);
    TVeyMBMFriendShipCreateResultRec follow;
    empty->FriendShipCreate({}, follow);
    TVeyMBMUpdateStatusWithPicResultRec pic;
    empty->UpdateStatusWithPic({}, pic);
    EXPECT_EQ(StatusOf(*empty).ErrorCode, 128);
    EXPECT_FALSE(StatusOf(*empty).Success);
    EXPECT_EQ(list.NewestId, QStringLiteral("kept"));
    // Refusal comes before binding, so not one facade was asked for in four operations.
    EXPECT_EQ(script_->Created, 0);
    empty->Cancel();  // nothing bound: nothing to cancel
    EXPECT_FALSE(empty->IsActive());

    // After a success the capability failure shows in the status only.
    auto twitter = Mapper(kKibMBTwitter);
    twitter->UpdateStatus({{}, QStringLiteral("hi")}, posted);
    EXPECT_FALSE(twitter->HasError());
    TVeyMBMGetCommentsResultRec comments;
    twitter->GetComments({}, comments);  // Twitter has no cell 27
    // HasError follows the converter, whose last operation succeeded, while the execution status
    // reports the mapper's own refusal. The two can therefore disagree.
    EXPECT_FALSE(twitter->HasError());
    EXPECT_EQ(StatusOf(*twitter).ErrorCode, 128);
    // This post is supported, yet the status still reads 128: a later operation does not clear the
    // refusal.
    twitter->UpdateStatus({{}, QStringLiteral("again")}, posted);
    EXPECT_EQ(StatusOf(*twitter).ErrorCode, 128) << "the capability failure stays";
}

TEST_F(MapperTest, PicturesGoWhereCell36Is) {
    // Seven of the fifteen types take pictures: 1, 3 and 8 to 12.
    for (int32_t type = 1; type <= 15; ++type) {
        const bool expected = type == 1 || type == 3 || (type >= 8 && type <= 12);
        EXPECT_EQ(Mapper(type)->CanUploadPicture(), expected) << type;
    }
}

TEST_F(MapperTest, EveryOperationBindsAFreshFacadeWithTheSevenCallsInOrder) {
    auto mapper = Mapper(kKibMBSohu);
    TVeyMBMShowStatusResultRec shown;
    // Only the first request has a scripted answer; the second is there to show that it gets
    // another facade.
    Answer({}, {St("5", 1)});
    mapper->ShowStatus({{}, QStringLiteral("5")}, shown);
    EXPECT_EQ(shown.Status.Id, QStringLiteral("5"));
    mapper->ShowStatus({{}, QStringLiteral("6")}, shown);
    EXPECT_EQ(script_->Created, 2);
    const Calls expected = {
        "SetServiceType(12)", "SetEncoding(0)",
        "SetOnProgress",      "SetProxy(0)",
        "SetOAuthInfo(tok)",  "SetCustomUserInfo()",
        "SetUserInfo(me)",    "ShowStatus https://api12.test/statuses/show/5.json",
        "GetExecutionStatus"};
    // Nine entries make up one whole operation: seven binding calls, the request and the reading
    // of its status. The calls of the second operation follow them and are not compared.
    const Calls first(script_->Calls.begin(), script_->Calls.begin() + 9);
    EXPECT_EQ(first, expected);
}

TEST_F(MapperTest, ListsCountWhatArrivedAndTakeTheirNewestByService) {
    // Success depends on what arrived as well as on the error. In the first row two statuses came
    // with error 12, so the operation succeeds but still reports code 12 and its message; with no
    // statuses the same error is a failure.
    struct {
        const char* name;
        int32_t type;
        TVeyExecutionStatusRec status;
        TJebMBMicroBlogStatusArray statuses;
        bool success;
        const char* newest;
    } const rows[] = {
        {"a partial list with an error is a success",
         kKibMBSohu,
         {false, 12, QStringLiteral("EJebHTTP"), QStringLiteral("cut")},
         {St("a", 3), St("b", 2)},
         true,
         "a"},
        {"an empty list with an error fails", kKibMBSohu, {false, 12, {}, {}}, {}, false, ""},
        {"QQ's newest is its last", kKibMBQQ, {}, {St("old", 1), St("new", 2)}, true, "new"},
        {"others take the first", kKibMBFanfou, {}, {St("new", 2), St("old", 1)}, true, "new"},
    };
    for (const auto& row : rows) {
        auto mapper = Mapper(row.type);
        Answer(row.status, row.statuses);
        TVeyMBMGetFriendsStatusResultRec result;
        mapper->GetFriendsStatus({}, result);
        const TVeyExecutionStatusRec status = StatusOf(*mapper);
        EXPECT_EQ(status.Success, row.success) << row.name;
        EXPECT_EQ(status.ErrorCode, row.status.ErrorCode) << row.name;
        EXPECT_EQ(status.ErrorMessage, row.status.ErrorMessage) << row.name;
        EXPECT_EQ(result.NewestId, QLatin1String(row.newest)) << row.name;
        // A failed read leaves both the list and the newest id empty.
        EXPECT_EQ(result.Statuses.size(), row.success ? row.statuses.size() : 0) << row.name;
    }
}

TEST_F(MapperTest, TextsAreNormalisedAndSourcesSplitPerService) {
    struct {
        const char* name;
        int32_t type;
        const char* text;
        const char* expected;
    } const rows[] = {
        {"Zuosa's no-break entity is a space", kKibMBZuosa, "a&#160;b", "a b"},
        {"Twitter decodes references", kKibMBTwitter, "a &amp; &lt;b&gt; &#29579;", "a & <b> 王"},
        {"QQ decodes references", kKibMBQQ, "x&quot;y", "x\"y"},
        {"Sohu keeps the text", kKibMBSohu, "a&amp;b&#160;", "a&amp;b&#160;"},
    };
    for (const auto& row : rows) {
        auto mapper = Mapper(row.type);
        // Every row carries the same ids, names and source link, so the rows differ only in
        // service and text.
        TJebMBMicroBlogStatusRec s = St("12", 1, row.text);
        s.User.Name = QStringLiteral("abc");
        s.Source = QStringLiteral("<a href=\"http://app.test/\" rel=\"nofollow\">App</a>");
        s.InReplyToStatusId = QStringLiteral("7");
        s.InReplyToUserName = QStringLiteral("bob");
        Answer({}, {s});
        TVeyMBMShowStatusResultRec shown;
        mapper->ShowStatus({{}, QStringLiteral("12")}, shown);
        EXPECT_EQ(shown.Status.Text, QString::fromUtf8(row.expected)) << row.name;
        // The source is split into name and address for all four services, including Sohu, whose
        // text is left alone.
        EXPECT_EQ(shown.Status.SourceName, QStringLiteral("App")) << row.name;
        EXPECT_EQ(shown.Status.SourceUrl, QStringLiteral("http://app.test/")) << row.name;
        // Only Twitter gets links. The first is built from the author abc and the status 12, the
        // reply's from bob and 7.
        if (row.type == kKibMBTwitter) {
            EXPECT_EQ(shown.Status.Permalink, QStringLiteral("http://twitter.com/abc/status/12"));
            EXPECT_EQ(shown.Status.ReplyPermalink,
                      QStringLiteral("http://twitter.com/bob/status/7"));
        } else {
            EXPECT_TRUE(shown.Status.Permalink.isEmpty()) << row.name;
        }
    }
}

TEST_F(MapperTest, TwitterFillsAShortOwnTimelineWithRetweetsAndHalvesTheProgress) {
    auto mapper = Mapper(kKibMBTwitter);
    QList<int32_t> seen;
    mapper->SetOnProgress([&seen](int32_t& p) { seen.append(p); });
    // The own timeline brings 30 of the 50 wanted. The missing 20 are then requested from the
    // retweets, which is the count=20 in the second expected address.
    Answer({}, Many(30, 100), {0, 100});
    Answer({}, Many(20, 50), {0, 100});
    TVeyMBMGetUserStatusRec request;
    request.Count = 50;
    TVeyMBMGetUserStatusResultRec result;
    mapper->GetUserStatus(request, result);
    EXPECT_TRUE(StatusOf(*mapper).Success);
    EXPECT_EQ(result.Statuses.size(), 50);
    // The newest time comes from the first list, which starts at 100; the second starts at 50.
    EXPECT_EQ(result.NewestTime, 100);
    EXPECT_EQ(script_->Created, 2);
    const Calls expected = {
        "GetUserStatus https://api1.test/1/statuses/user_timeline.xml?include_entities=true&"
        "count=50&page=%d",
        "GetRetweetedStatus https://api1.test/1/statuses/retweeted_by_me.xml?include_entities="
        "true&count=20&page=%d"};
    EXPECT_EQ(script_->Operations(), expected);
    // Each source reports 0 and 100 of its own. The first is mapped to the lower half, giving 0
    // and 50, and the second to the upper half, giving 50 and 100.
    EXPECT_EQ(seen, (QList<int32_t>{0, 50, 50, 100}));
    // The mode must return to 0, or the next single request would still have its progress halved.
    EXPECT_EQ(mapper->Converter().ProgressMode(), 0);
}

TEST_F(MapperTest, RetweetsOfOneTakeTheNewestSourceAlone) {
    auto mapper = Mapper(kKibMBTwitter);
    // The three answers carry the times 5, 9 and 7, so neither the first nor the last source is
    // the newest.
    Answer({}, {St("of-me", 5)});
    Answer({}, {St("by-me", 9)});
    Answer({}, {St("to-me", 7)});
    TVeyMBMGetRetweetedStatusRec request;
    request.Count = 1;
    TVeyMBMGetRetweetedStatusResultRec result;
    mapper->GetRetweetedStatus(request, result);
    EXPECT_EQ(script_->Created, 1) << "the later sources use the first binding";
    // The entries at 9 and 7 remain, newest first, and the one at 5 is dropped. A Count of 1 thus
    // does not limit the merged list to one entry.
    ASSERT_EQ(result.Statuses.size(), 2);
    EXPECT_EQ(result.Statuses[0].Id, QStringLiteral("by-me"));
    EXPECT_EQ(result.Statuses[1].Id, QStringLiteral("to-me"));
    EXPECT_EQ(result.NewestId, QStringLiteral("by-me"));
}

TEST_F(MapperTest, ATwitterFollowThatAlreadyStandsEndsWithTheProfile) {
    auto mapper = Mapper(kKibMBTwitter);
    // The follow itself is refused; the answer queued after it serves the profile request.
    Answer(TVeyExecutionStatusRec{false, 12, QStringLiteral("EJebHTTP"), QStringLiteral("403")});
    TScriptedAnswer profile;
    profile.Profile.User.Id = QStringLiteral("42");
    profile.Profile.User.ScreenName = QStringLiteral("bob");
    profile.Profile.Status.Text = QStringLiteral("latest");
    Answer(profile);
    TVeyMBMFriendShipCreateRec request;
    request.User = {QStringLiteral("42"), QStringLiteral("bob"), {}};
    TVeyMBMFriendShipCreateResultRec result;
    mapper->FriendShipCreate(request, result);
    // The profile's success replaces the failed follow: the operation succeeds, with relation code
    // 5 and the user and latest text taken from the profile.
    EXPECT_TRUE(StatusOf(*mapper).Success);
    EXPECT_EQ(result.RelationCode, 5);
    EXPECT_EQ(result.User.User.ScreenName, QStringLiteral("bob"));
    EXPECT_EQ(result.User.Latest.StatusText, QStringLiteral("latest"));
    const Calls expected = {"FriendShipCreate https://api1.test/1/friendships/create/42.xml",
                            "ShowUser https://api1.test/1/users/show.xml?include_entities=true&"
                            "user_id=42"};
    EXPECT_EQ(script_->Operations(), expected);
}

TEST_F(MapperTest, FollowsTryEachIdentifierAtMostThreeTimes) {
    auto mapper = Mapper(kKibMBFollow5);  // the same identifier for every kind
    TVeyMBMFriendShipCreateRec request;
    request.User = {QStringLiteral("7"), QStringLiteral("bob"), QStringLiteral("Bob")};
    TVeyMBMFriendShipCreateResultRec result;
    mapper->FriendShipCreate(request, result);
    // The user has an id, a screen name and a name, which gives three tries.
    EXPECT_EQ(script_->Operations().size(), 3u);

    auto nobody = Mapper(kKibMBSohu);
    // Drops the three calls recorded above, so that the next check sees only this mapper's.
    script_->Calls.clear();
    // With an empty user there is no identifier to try. Nothing is sent, and the status is still
    // the 128 of a fresh converter.
    nobody->FriendShipCreate({}, result);
    EXPECT_TRUE(script_->Operations().empty());
    EXPECT_EQ(StatusOf(*nobody).ErrorCode, 128);
}

TEST_F(MapperTest, ACancelFromAnotherThreadEndsAMergedListWithoutItsLaterSources) {
    auto mapper = Mapper(kKibMBTwitter);
    TScriptedAnswer first;
    first.Statuses = {St("a", 2)};
    // Runs while the first source is being read. The second thread is joined before the hook
    // returns, so the cancel has been made by the time the first source finishes.
    first.During = [&mapper] {
        std::thread other([&mapper] {
            EXPECT_TRUE(mapper->IsActive());
            mapper->Cancel();
        });
        other.join();
    };
    Answer(first);
    TVeyMBMGetRetweetedStatusResultRec result;
    mapper->GetRetweetedStatus({}, result);
    const TVeyExecutionStatusRec status = StatusOf(*mapper);
    // One status had arrived, which would otherwise make a list with an error a success; a cancel
    // overrides that.
    EXPECT_FALSE(status.Success);
    EXPECT_EQ(status.ErrorCode, 4);
    EXPECT_EQ(status.ErrorClass, QStringLiteral("EJebAbortException"));
    // Only the first of the three sources was asked.
    EXPECT_EQ(script_->Operations().size(), 1u);
    EXPECT_FALSE(mapper->IsActive());
}

}  // namespace

#include "KibMBTwitterLikeServices.h"

#include "JebLibUtils.h"
#include "KibMBServiceRules_p.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "KibMicroBlogSettings.h"

using namespace KibMBQuery;
using namespace KibMBRules;

// ------------------------------------------------------------- the family

QString TKibMBTwitterLikeService::UserHomepagePath(const TKibMicroblogUserNameInfoRec& u) const {
    return u'/' + Enc(u.ScreenName);
}

void TKibMBTwitterLikeService::JudgeStandingFollow(TKibMBFollowOutcomeRec& o) {
    o.Fetch = o.Success && o.Relation == 5;
    o.Convert = o.Success && o.Relation != 5;
}

void TKibMBTwitterLikeService::FriendshipByScreenNames(TJebMBMicroBlogFriendShipExistsRec& rec,
                                                       const TVeyMBMFriendShipExistsRec& r) {
    rec.Url = FormatCell(rec.Url, {Enc(r.UserA.ScreenName), Enc(r.UserB.ScreenName)});
}

void TKibMBTwitterLikeService::FriendshipByUserIds(TJebMBMicroBlogFriendShipExistsRec& rec,
                                                   const TVeyMBMFriendShipExistsRec& r) {
    rec.Url = FormatCell(rec.Url, {Enc(r.UserA.UserId), Enc(r.UserB.UserId)});
}

void TKibMBTwitterLikeService::FriendshipBySourceAndTarget(TJebMBMicroBlogFriendShipExistsRec& rec,
                                                           const TVeyMBMFriendShipExistsRec& r) {
    rec.Url +=
        Query(u'?', Pairs().Add("source_id", r.UserA.UserId).Add("target_id", r.UserB.UserId));
}

// ---------------------------------------------------------------- Twitter

namespace {

const TKibMBURLCellRec TwitterCells[] = {
    {1, "/1/statuses/public_timeline.xml"},
    {2, "/1/statuses/user_timeline.xml"},
    {3, "/1/statuses/update.xml"},
    {4, "/1/account/verify_credentials.xml"},
    {5, "/1/statuses/home_timeline.xml"},
    {6, "/1/statuses/show/%s.xml"},
    {7, "/1/statuses/destroy/%s.xml"},
    {8, "/1/users/show.xml"},
    {9, "/1/statuses/update.xml"},
    {10, "/1/statuses/retweet/%s.xml"},
    {11, "/1/direct_messages/new.xml"},
    {12, "/1/statuses/friends.xml"},
    {13, "/1/statuses/followers.xml"},
    {14, "/1/favorites.xml"},
    {15, "/1/statuses/mentions.xml"},
    {16, "/1/statuses/user_timeline.xml?screen_name=%s"},
    {17, "/1/direct_messages.xml"},
    {18, "/1/direct_messages/sent.xml"},
    {19, "/1/direct_messages/destroy/%s.xml"},
    {20, "/1/friendships/create/%s.xml"},
    {21, "/1/friendships/destroy/%s.xml"},
    {22, "/1/friendships/exists.xml?user_a=%s&user_b=%s"},
    {23, "/1/favorites/create/%s.xml"},
    {24, "/1/favorites/destroy/%s.xml"},
    {25, "/1/blocks/create/%s.xml"},
    {26, "/1/blocks/destroy/%s.xml"},
    {30, "/1/statuses/retweeted_by_me.xml"},
    {31, "/1/statuses/retweeted_to_me.xml"},
    {32, "/1/statuses/retweets_of_me.xml"},
    {33, "/1/statuses/retweeted_to_user.xml"},
    {34, "/1/statuses/retweeted_by_user.xml"},
    {35, "/1/direct_messages/%s.xml"},
    {36, "/1/statuses/update_with_media.xml"},
};

}  // namespace

TKibMBTwitterService::TKibMBTwitterService()
    : TKibMBTwitterLikeService(
          kKibMBTwitter,
          {.Dialect = TKibMBDialect::Twitter,
           .CodePage = 0,
           .AnswerFormat = kKibMBFormatXml,
           .OwnName = TKibMBOwnName::UserName,
           .OAuth = true,
           .XmlDirectMessages = true,
           .Defaults = {.Name = "Twitter",
                        .ApiHost = "api.twitter.com",
                        .UploadHost = "upload.twitter.com",
                        .WebScheme = "http",
                        .WebHost = "twitter.com",
                        .LinkHost = "twitter.com",
                        .ConsumerKey = "Gh3uNq8WeYt5PaXc1JrMkD",
                        .ConsumerSecret = "Pq7sXd2KfN9vTb4WmL6cRz8HgY3jUa5EoQ1tVn0Bw6S"}}) {}

std::span<const TKibMBURLCellRec> TKibMBTwitterService::Cells() const {
    return TwitterCells;
}

TKibMicroBlogHostRec TKibMBTwitterService::CellHost(
    int32_t operation, const TKibMicroBlogServiceSettings& settings) const {
    if (operation == 36)
        return settings.UploadHost;
    TKibMicroBlogHostRec host = settings.ApiHost;
    // Reading one direct message is served over TLS only.
    if (operation == 35)
        host.Scheme = QStringLiteral("https");
    return host;
}

QString TKibMBTwitterService::StatusPermalink(const QString& id,
                                              const TKibMicroblogUserNameInfoRec& author) const {
    return WebAddress(u'/' + Enc(author.ScreenName) + QStringLiteral("/status/") + id);
}

void TKibMBTwitterService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 0;
    r.AutheticationType = 1;
    Reply(r, 3, 9, ReplyAt(UserMark));
    r.RetweetRule.Flags = 37;
    Tail(r, 1, 140, true);
}

QString TKibMBTwitterService::Normalised(const QString& text) const {
    return TJebLibUtils::HTMLDecode(text);
}

void TKibMBTwitterService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    o.Convert = o.Success;
    if (!o.Success && o.ErrorCode == 12) {
        // Twitter refuses a follow that already stands.
        o.RelationCode = 5;
        o.Success = true;
        o.Fetch = true;
    }
}

void TKibMBTwitterService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                             const TVeyMBMGetPublicStatusRec& r) const {
    rec.Url += Query(
        u'?',
        Pairs().Add("include_entities", "true").Add("count", 200).AddIf("since_id", r.SinceId));
}

void TKibMBTwitterService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t count,
                                          QString& url, QString&) const {
    url += TwitterTimeline(u'?', Bounded(count, 200), sinceId);
}

void TKibMBTwitterService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                          const TVeyMBMGetFavoritesStatusRec& r) const {
    AppendTimeline(TKibMBTimeline::Favorites, r.SinceId, r.Count, rec.Url, rec.SinceId);
}

void TKibMBTwitterService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                          const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
}

void TKibMBTwitterService::SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                          const TVeyMBMGetSpecUserStatusRec& r) const {
    rec.Url += TwitterTimeline(u'&', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBTwitterService::DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec,
                                               const TVeyMBMGetDirectMessagesRec& r,
                                               int32_t) const {
    rec.Url += CountSincePage(u'?', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBTwitterService::RetweetedQuery(TJebMBMicroBlogTimelineRec& rec,
                                          const TVeyMBMGetRetweetedStatusRec& r, int32_t) const {
    rec.Url += TwitterTimeline(u'?', Bounded(r.Count, 100), r.SinceId);
}

void TKibMBTwitterService::SpecUserRetweetedQuery(
    TJebMBMicroBlogGetSpecUserRetweetedStatusRec& rec,
    const TVeyMBMGetSpecUserRetweetedStatusRec& r) const {
    const TKibMBMUserNameInfoRec& u = r.User;
    rec.Url += u.UserId.isEmpty() ? Query(u'?', Pairs().Add("screen_name", u.ScreenName))
                                  : Query(u'?', Pairs().Add("id", u.UserId));
    const int32_t n = r.Count >= 1 && r.Count <= 99 ? r.Count : 100;
    rec.Url += TwitterTimeline(u'&', n, r.SinceId);
}

void TKibMBTwitterService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                        const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'?', Pairs().Add("screen_name", r.User.ScreenName).Add("cursor", "%s", Raw));
}

QString TKibMBTwitterService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.ScreenName;
}

void TKibMBTwitterService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                         const TKibMBMUserNameInfoRec& u) const {
    TJebFormBody pairs = Pairs().Add("include_entities", "true");
    if (u.UserId.isEmpty())
        pairs.Add("screen_name", u.ScreenName);
    else
        pairs.Add("user_id", u.UserId);
    rec.Url += Query(u'?', pairs);
}

void TKibMBTwitterService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                          const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
}

void TKibMBTwitterService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                           const TVeyMBMFriendShipExistsRec& r) const {
    FriendshipByScreenNames(rec, r);
}

// ----------------------------------------------------------------- Fanfou

namespace {

const TKibMBURLCellRec FanfouCells[] = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify_credentials.xml"},
    {5, "/statuses/home_timeline.xml"},
    {6, "/statuses/show/%s.xml"},
    {7, "/statuses/destroy.xml?id=%s"},
    {8, "/users/show.xml?id=%s"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/direct_messages/new.xml"},
    {12, "/users/friends.xml"},
    {13, "/users/followers.xml"},
    {14, "/favorites.xml"},
    {15, "/statuses/replies.xml"},
    {16, "/statuses/user_timeline.xml?id=%s"},
    {17, "/direct_messages/inbox.xml"},
    {18, "/direct_messages/sent.xml"},
    {19, "/direct_messages/destroy.xml?id=%s"},
    {20, "/friendships/create.xml?id=%s"},
    {21, "/friendships/destroy.xml?id=%s"},
    {22, "/friendships/exists.xml?user_a=%s&user_b=%s"},
    {23, "/favorites/create/%s.xml"},
    {24, "/favorites/destroy/%s.xml"},
    {25, "/blocks/create.xml?id=%s"},
    {26, "/blocks/destroy.xml?id=%s"},
    {36, "/photos/upload.xml"},
};

}  // namespace

TKibMBFanfouService::TKibMBFanfouService()
    : TKibMBTwitterLikeService(
          kKibMBFanfou, {.Dialect = TKibMBDialect::Fanfou,
                         .CodePage = 3,
                         .AnswerFormat = kKibMBFormatXml,
                         .OwnName = TKibMBOwnName::ScreenName,
                         .OAuth = true,
                         .XmlDirectMessages = true,
                         .Defaults = {.Name = "Fanfou",
                                      .ApiHost = "api.fanfou.com",
                                      .TokenHost = "fanfou.com",
                                      .WebScheme = "http",
                                      .WebHost = "fanfou.com",
                                      .ConsumerKey = "5d1e9a07c3b84f62e0a97d3c1b58f46e",
                                      .ConsumerSecret = "f03a7c59e1d24b86a7c0e59d3f12b84a"}}) {}

std::span<const TKibMBURLCellRec> TKibMBFanfouService::Cells() const {
    return FanfouCells;
}

QString TKibMBFanfouService::StatusPermalink(const QString& id,
                                             const TKibMicroblogUserNameInfoRec&) const {
    return WebAddress(QStringLiteral("/statuses/") + id);
}

void TKibMBFanfouService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 0;
    r.AutheticationType = 2;
    Reply(r, 1, 9, ReplyAt(UserMark));
    r.RetweetRule = {11, 13, Forward("转：@%1 %2 %3", UserMark)};
    Tail(r, 0, 140, true);
}

QString TKibMBFanfouService::Normalised(const QString& text) const {
    return TJebLibUtils::HTMLDecode(text);
}

void TKibMBFanfouService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    JudgeStandingFollow(o);
}

void TKibMBFanfouService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                            const TVeyMBMGetPublicStatusRec& r) const {
    rec.Url += Query(u'?', Pairs().Add("count", 20));
    rec.SinceId = r.SinceId;
}

void TKibMBFanfouService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t count,
                                         QString& url, QString&) const {
    url += CountSincePage(u'?', Bounded(count, 20), sinceId);
}

void TKibMBFanfouService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                         const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url += Query(u'?', Pairs().Add("page", "%d", Raw));
    rec.SinceId = r.SinceId;
}

void TKibMBFanfouService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                         const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
}

void TKibMBFanfouService::SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                         const TVeyMBMGetSpecUserStatusRec& r) const {
    rec.Url += CountSincePage(u'&', Bounded(r.Count, 20), r.SinceId);
}

void TKibMBFanfouService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                       const TVeyMBMUserListRequestRec& r, bool) const {
    const TKibMBMUserNameInfoRec& u = r.User;
    rec.Url += Query(u'?', Pairs().AddIf("id", u.UserId).Add("page", "%d", Raw));
}

QString TKibMBFanfouService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.UserId;
}

void TKibMBFanfouService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                        const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
}

QString TKibMBFanfouService::FollowId(const TKibMBMUserNameInfoRec& u, int kind) const {
    return Pick(kind, u.UserId, u.ScreenName, {});
}

void TKibMBFanfouService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                         const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
}

void TKibMBFanfouService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                          const TVeyMBMFriendShipExistsRec& r) const {
    FriendshipByUserIds(rec, r);
}

// ---------------------------------------------------------------- NetEase

namespace {

const TKibMBURLCellRec NetEaseCells[] = {
    {1, "/statuses/public_timeline.json"},
    {2, "/statuses/user_timeline.json"},
    {3, "/statuses/update.json"},
    {4, "/account/verify_credentials.json"},
    {5, "/statuses/home_timeline.json"},
    {6, "/statuses/show/%s.json"},
    {7, "/statuses/destroy/%s.json"},
    {8, "/users/show.json?id=%s"},
    {9, "/statuses/reply.json"},
    {10, "/statuses/retweet/%s.json"},
    {11, "/direct_messages/new.json"},
    {12, "/statuses/friends.json"},
    {13, "/statuses/followers.json"},
    {14, "/favorites/%s.json"},
    {15, "/statuses/mentions.json"},
    {16, "/statuses/user_timeline.json"},
    {17, "/direct_messages.json"},
    {18, "/direct_messages/sent.json"},
    {19, "/direct_messages/destroy/%s.json"},
    {20, "/friendships/create.json"},
    {21, "/friendships/destroy.json"},
    {22, "/friendships/show.json"},
    {23, "/favorites/create/%s.json"},
    {24, "/favorites/destroy/%s.json"},
    {25, "/blocks/create.json"},
    {26, "/blocks/destroy.json"},
    {28, "/statuses/reply.json"},
    {32, "/statuses/retweets_of_me.json"},
    {36, "/statuses/upload.json"},
};

}  // namespace

TKibMBNetEaseService::TKibMBNetEaseService()
    : TKibMBTwitterLikeService(
          kKibMB163, {.Dialect = TKibMBDialect::NetEase,
                      .CodePage = 3,
                      .AnswerFormat = kKibMBFormatJson,
                      .OwnName = TKibMBOwnName::ScreenName,
                      .OAuth = true,
                      .ReadsJson = true,
                      .Defaults = {.Name = "NetEase",
                                   .ApiHost = "api.t.163.com",
                                   .WebScheme = "http",
                                   .WebHost = "t.163.com",
                                   .LinkScheme = "http",
                                   .LinkHost = "163.fm",
                                   .ConsumerKey = "Tq8mVw3XpL5nKc2R",
                                   .ConsumerSecret = "Hb7NkP2sXq9LdW4mRt6VcJ8yZf3GaE5u"}}) {}

std::span<const TKibMBURLCellRec> TKibMBNetEaseService::Cells() const {
    return NetEaseCells;
}

QString TKibMBNetEaseService::StatusPermalink(const QString& id,
                                              const TKibMicroblogUserNameInfoRec& author) const {
    return WebAddress(u'/' + Enc(author.ScreenName) + QStringLiteral("/status/") + id);
}

void TKibMBNetEaseService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 1;
    r.AutheticationType = 1;
    Reply(r, 1, 10, ReplyAt(DisplayMark));
    r.RetweetRule = {83, 14, ForwardAfter("%1 ||@%2: %3", DisplayMark)};
    Tail(r, 1, 163, true);
}

void TKibMBNetEaseService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                             const TVeyMBMGetPublicStatusRec& r) const {
    rec.SinceId = r.SinceId;
}

void TKibMBNetEaseService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t count,
                                          QString& url, QString& sinceField) const {
    sinceField = sinceId;
    url += NetEaseCount(u'?', Bounded(count, 200), sinceId);
}

void TKibMBNetEaseService::UserStatusQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                                           const TVeyMBMGetUserStatusRec& r) const {
    rec.SinceId = r.SinceId;
    rec.Url += Query(u'?', Pairs().Add("user_id", a.UserName.UserId)) +
               NetEaseCount(u'&', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBNetEaseService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                                          const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url = FormatCell(rec.Url, {Enc(a.UserName.Name)});
    // This cell reads since_id, not max_id, with the same clock suffix.
    TJebFormBody pairs = Pairs().Add("count", Bounded(r.Count, 200));
    if (!r.SinceId.isEmpty())
        pairs.Add("since_id", Enc(r.SinceId) + QStringLiteral("%3A") + NowMs(), Raw);
    rec.Url += Query(u'?', pairs);
}

void TKibMBNetEaseService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                          const TKibMBMUserNameInfoRec& u) const {
    rec.Url += Query(u'?', Pairs().Add("user_id", u.UserId));
}

void TKibMBNetEaseService::SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                          const TVeyMBMGetSpecUserStatusRec& r) const {
    rec.SinceId = r.SinceId;
    rec.Url += NetEaseCount(u'&', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBNetEaseService::DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec,
                                               const TVeyMBMGetDirectMessagesRec& r,
                                               int32_t) const {
    rec.Url += CountSince(u'?', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBNetEaseService::RetweetedQuery(TJebMBMicroBlogTimelineRec& rec,
                                          const TVeyMBMGetRetweetedStatusRec& r,
                                          int32_t cell) const {
    if (cell == 32)
        rec.Url += Query(u'?', Pairs().Add("count", Bounded(r.Count, 200)));
}

void TKibMBNetEaseService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                        const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'?', Pairs().Add("user_id", r.User.UserId));
}

QString TKibMBNetEaseService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.Name;
}

TKibMBIdPlace TKibMBNetEaseService::IdPlace(int32_t operation) const {
    return operation == 25 || operation == 26 ? TKibMBIdPlace::Body : TKibMBIdPlace::Path;
}

void TKibMBNetEaseService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                         const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
}

QString TKibMBNetEaseService::FollowId(const TKibMBMUserNameInfoRec& u, int kind) const {
    return Pick(kind, u.ScreenName, u.UserId, u.Name);
}

void TKibMBNetEaseService::FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                                        const TKibMBMUserNameInfoRec&, const QString& id) const {
    rec.FormValue = id;
}

void TKibMBNetEaseService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                          const TKibMBMUserNameInfoRec& u) const {
    rec.FormValue = u.UserId;
}

void TKibMBNetEaseService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                           const TVeyMBMFriendShipExistsRec& r) const {
    FriendshipBySourceAndTarget(rec, r);
}

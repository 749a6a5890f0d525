#include "KibMBSinaServices.h"

#include "KibMBServiceRules_p.h"
#include "KibMicroBlogSettings.h"

using namespace KibMBQuery;
using namespace KibMBRules;

namespace {

const TKibMBURLCellRec SinaCells[] = {
    {1, "/statuses/public_timeline.xml?source={key}"},
    {2, "/statuses/user_timeline.xml?source={key}"},
    {3, "/statuses/update.xml?source={key}"},
    {4, "/account/verify_credentials.xml?source={key}"},
    {5, "/statuses/friends_timeline.xml?source={key}"},
    {6, "/statuses/show/%s.xml?source={key}"},
    {7, "/statuses/destroy/%s.xml?source={key}"},
    {8, "/users/show.xml?source={key}"},
    {9, "/statuses/comment.xml"},
    {10, "/statuses/repost.xml"},
    {12, "/statuses/friends.xml?source={key}"},
    {13, "/statuses/followers.xml?source={key}"},
    {14, "/favorites.xml?source={key}"},
    {15, "/statuses/mentions.xml?source={key}"},
    {16, "/statuses/user_timeline.xml?source={key}"},
    {20, "/friendships/create.xml?source={key}"},
    {21, "/friendships/destroy.xml?source={key}"},
    {22, "/friendships/exists.xml?user_a=%s&user_b=%s&source={key}"},
    {23, "/favorites/create/%s.xml?source={key}"},
    {24, "/favorites/destroy/%s.xml?source={key}"},
    {27, "/statuses/comments_timeline.xml?source={key}"},
    {28, "/statuses/reply.xml?source={key}"},
    {29, "/statuses/comment_destroy/%s.xml?source={key}"},
    {30, "/statuses/repost_by_me.xml"},
    {34, "/statuses/repost_by_me.xml"},
    {36, "/statuses/upload.xml"},
};

// The user by id, or by a screen name form-encoded when the id is unknown.
TJebFormBody UserPairs(const TKibMBMUserNameInfoRec& u, const QString& name) {
    TJebFormBody pairs = Pairs();
    if (u.UserId.isEmpty())
        pairs.Add("screen_name", name, TJebFormEscape::Form);
    else
        pairs.Add("user_id", u.UserId);
    return pairs;
}

}  // namespace

TKibMBSinaService::TKibMBSinaService(int32_t type)
    : TKibMBTwitterLikeService(
          type, {.Dialect = TKibMBDialect::Sina,
                 .CodePage = 3,
                 .AnswerFormat = kKibMBFormatXml,
                 .OwnName = TKibMBOwnName::ScreenName,
                 .OAuth = true,
                 .XmlDirectMessages = true,
                 .Defaults = {.Name = type == kKibMBSina ? "Sina" : "Sina2",
                              .ApiHost = "api.t.sina.com.cn",
                              .WebScheme = "http",
                              .WebHost = "weibo.com",
                              .AppKey = "4718265530",
                              .ConsumerKey = "4718265530",
                              .ConsumerSecret = "9b4e1f07d2a65c38e0f91b4a7d36c25e"}}) {}

std::span<const TKibMBURLCellRec> TKibMBSinaService::Cells() const {
    return SinaCells;
}

QString TKibMBSinaService::UserHomepagePath(const TKibMicroblogUserNameInfoRec& u) const {
    return u'/' + Enc(u.UserId);
}

QString TKibMBSinaService::StatusPermalink(const QString& id,
                                           const TKibMicroblogUserNameInfoRec& author) const {
    // Sina's status pages live on its API host.
    TKibMicroBlogHostRec api = MicroBlogServiceSettings(Type()).ApiHost;
    api.Scheme = QStringLiteral("http");
    return MicroBlogHostURL(api, u'/' + Enc(author.UserId) + QStringLiteral("/statuses/") + id);
}

void TKibMBSinaService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 1;
    r.AutheticationType = 1;
    Reply(r, 1, 10, ReplyAt(DisplayMark));
    r.RetweetRule = {83, 14, ForwardAfter("%1 //@%2: %3", DisplayMark)};
    Tail(r, 0, 140, true);
}

void TKibMBSinaService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    JudgeStandingFollow(o);
}

void TKibMBSinaService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                          const TVeyMBMGetPublicStatusRec&) const {
    rec.Url += Query(u'&', Pairs().Add("count", 20));
}

void TKibMBSinaService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t count,
                                       QString& url, QString&) const {
    url += CountSincePage(u'&', Bounded(count, 200), sinceId);
}

void TKibMBSinaService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                       const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url += Query(u'&', Pairs().Add("page", "%d", Raw));
    rec.SinceId = r.SinceId;
}

void TKibMBSinaService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                       const TKibMBMUserNameInfoRec& u) const {
    rec.Url += Query(u'&', UserPairs(u, u.Name));
}

void TKibMBSinaService::CommentsQuery(TJebMBMicroBlogTimelineRec& rec,
                                      const TVeyMBMGetCommentsRec& r) const {
    rec.Url += CountSincePage(u'&', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBSinaService::RetweetedQuery(TJebMBMicroBlogTimelineRec& rec,
                                       const TVeyMBMGetRetweetedStatusRec& r, int32_t cell) const {
    if (cell == 30)
        rec.Url += CountSincePage(u'?', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBSinaService::SpecUserRetweetedQuery(
    TJebMBMicroBlogGetSpecUserRetweetedStatusRec& rec,
    const TVeyMBMGetSpecUserRetweetedStatusRec& r) const {
    // Sina's one cell of these two is 34; it needs the user as 33 does.
    rec.Url += Query(u'?', Pairs().Add("id", r.User.UserId)) +
               CountSincePage(u'&', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBSinaService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                     const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'&', UserPairs(r.User, r.User.Name).Add("cursor", "%s", Raw));
}

QString TKibMBSinaService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.UserId;
}

void TKibMBSinaService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                      const TKibMBMUserNameInfoRec& u) const {
    rec.Url += Query(u'&', UserPairs(u, Or(u.Name, u.ScreenName)));
}

void TKibMBSinaService::FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                                     const TKibMBMUserNameInfoRec&, const QString& id) const {
    rec.FormValue = id;
}

void TKibMBSinaService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                       const TKibMBMUserNameInfoRec& u) const {
    rec.FormValue = Or(Or(u.UserId, u.Name), u.ScreenName);
}

void TKibMBSinaService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                        const TVeyMBMFriendShipExistsRec& r) const {
    FriendshipByUserIds(rec, r);
}

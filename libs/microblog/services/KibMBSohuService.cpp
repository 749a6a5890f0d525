#include "KibMBSohuService.h"

#include "KibMBServiceRules_p.h"
#include "KibMicroBlogCommonApiIntf.h"

using namespace KibMBQuery;
using namespace KibMBRules;

namespace {

// Cells 14 and 24 spell "favourites", cell 23 "favorites".
const TKibMBURLCellRec SohuCells[] = {
    {1, "/statuses/public_timeline.json"},
    {2, "/statuses/user_timeline.json"},
    {3, "/statuses/update.json"},
    {4, "/account/verify_credentials.json"},
    {5, "/statuses/friends_timeline.json"},
    {6, "/statuses/show/%s.json"},
    {7, "/statuses/destroy/%s.json"},
    {8, "/users/show/%s.json"},
    {9, "/statuses/comment.json"},
    {10, "/statuses/transmit/%s.json"},
    {11, "/direct_messages/new.json"},
    {12, "/statuses/friends/%s.json"},
    {13, "/statuses/followers/%s.json"},
    {14, "/favourites.json"},
    {15, "/statuses/mentions_timeline.json"},
    {16, "/statuses/user_timeline/%s.json"},
    {17, "/direct_messages.json"},
    {18, "/direct_messages/sent.json"},
    {19, "/direct_messages/destroy/%s.json"},
    {20, "/friendships/create/%s.json"},
    {21, "/friendships/destroy/%s.json"},
    {22, "/friendships/show.json"},
    {23, "/favorites/create/%s.json"},
    {24, "/favourites/destroy/%s.json"},
    {27, "/statuses/comments_timeline.xml"},
    {28, "/statuses/comment.xml"},
    {29, "/statuses/comment_destroy/%s.xml"},
    {36, "/statuses/upload.json"},
};

// The user's id, or the login name when no id is known.
QString UserInPath(const TKibMBMUserNameInfoRec& u, const QString& name) {
    return u.UserId.isEmpty() ? Form(name) : Enc(u.UserId);
}

}  // namespace

TKibMBSohuService::TKibMBSohuService()
    : TKibMBTwitterLikeService(
          kKibMBSohu,
          {.Dialect = TKibMBDialect::Sohu,
           .CodePage = 3,
           .AnswerFormat = kKibMBFormatJson,
           .OwnName = TKibMBOwnName::ScreenName,
           .OAuth = true,
           .ReadsJson = true,
           .XmlDirectMessages = true,
           .Defaults = {.Name = "Sohu",
                        .ApiHost = "api.t.sohu.com",
                        .WebScheme = "http",
                        .WebHost = "t.sohu.com",
                        .ConsumerKey = "Wn4KqT8vLs2XcR6mPb9H",
                        .ConsumerSecret = "!pR7vK(dZq3Wm$Lc9)Ty5HbN!xG2sEu8(Fa4Jh$V"}}) {}

std::span<const TKibMBURLCellRec> TKibMBSohuService::Cells() const {
    return SohuCells;
}

QString TKibMBSohuService::UserHomepagePath(const TKibMicroblogUserNameInfoRec& u) const {
    return QStringLiteral("/u/") + Enc(u.UserId);
}

QString TKibMBSohuService::StatusPermalink(const QString& id,
                                           const TKibMicroblogUserNameInfoRec&) const {
    return WebAddress(QStringLiteral("/m/") + id);
}

void TKibMBSohuService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 1;
    r.AutheticationType = 1;
    Reply(r, 1, 10, ReplyAt(DisplayMark));
    r.RetweetRule.Flags = 71;
    Tail(r, 0, 300, true);
}

void TKibMBSohuService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    JudgeStandingFollow(o);
}

void TKibMBSohuService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                          const TVeyMBMGetPublicStatusRec& r) const {
    rec.SinceId = r.SinceId;
}

void TKibMBSohuService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t count,
                                       QString& url, QString&) const {
    url += CountSincePage(u'?', Bounded(count, 20), sinceId);
}

void TKibMBSohuService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                       const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url += SincePage(u'?', r.SinceId);
}

void TKibMBSohuService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                       const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {UserInPath(u, u.Name)});
}

void TKibMBSohuService::CommentsQuery(TJebMBMicroBlogTimelineRec& rec,
                                      const TVeyMBMGetCommentsRec& r) const {
    rec.Url += CountSincePage(u'?', Bounded(r.Count, 200), r.SinceId);
}

void TKibMBSohuService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                     const TVeyMBMUserListRequestRec& r, bool followers) const {
    rec.Url =
        FormatCell(rec.Url, {Enc(r.User.UserId)}) +
        Query(u'?',
              Pairs().Add("count", Bounded(r.Count, followers ? 30 : 20)).Add("cursor", "%s", Raw));
}

QString TKibMBSohuService::ReplyText(const TVeyMBMUpdateReplierStatusRec& r) const {
    if (r.ReplyToCommentId.isEmpty() || r.ReplyToUser.Name.isEmpty())
        return r.Text;
    return QStringLiteral("回复@%1：%2").arg(r.ReplyToUser.Name, r.Text);
}

QString TKibMBSohuService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.UserId;
}

void TKibMBSohuService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                      const TKibMBMUserNameInfoRec& u) const {
    // Known by the login name alone, the cell takes that name too.
    rec.Url = FormatCell(rec.Url, {UserInPath(u, Or(u.Name, u.ScreenName))});
}

void TKibMBSohuService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                       const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {UserInPath(u, u.Name)});
}

void TKibMBSohuService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                        const TVeyMBMFriendShipExistsRec& r) const {
    FriendshipBySourceAndTarget(rec, r);
}

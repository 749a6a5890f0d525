#include "KibMBBasicAuthServices.h"

#include "KibMBServiceRules_p.h"
#include "KibMicroBlogCommonApiIntf.h"

using namespace KibMBQuery;
using namespace KibMBRules;

// ------------------------------------------------------------- the family

void TKibMBBasicAuthService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 0;
    r.AutheticationType = 0;
}

void TKibMBBasicAuthService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                             const TVeyMBMFriendShipExistsRec& r) const {
    FriendshipByScreenNames(rec, r);
}

void TKibMBBasicAuthService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                           const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
}

void TKibMBBasicAuthService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                            const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
}

// ------------------------------------------------------------------ Jiwai

namespace {

const TKibMBURLCellRec JiwaiCells[] = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify_credentials.xml"},
    {5, "/statuses/friends_timeline.xml"},
    {6, "/statuses/show/%s.xml"},
    {7, "/statuses/destroy/%s.xml"},
    {8, "/users/show/%s.xml"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/direct_messages/new.xml"},
    {12, "/statuses/friends.xml"},
    {13, "/statuses/followers.xml"},
    {15, "/statuses/replies.xml"},
    {16, "/statuses/user_timeline/%s.xml"},
    {17, "/direct_messages.xml"},
    {18, "/direct_messages/sent.xml"},
    {19, "/direct_messages/destroy/%s.xml"},
    {20, "/friendships/create/%s.xml"},
    {21, "/friendships/destroy/%s.xml"},
};

}  // namespace

TKibMBJiwaiService::TKibMBJiwaiService()
    : TKibMBBasicAuthService(kKibMBJiwai, {.Dialect = TKibMBDialect::Jiwai,
                                           .CodePage = 3,
                                           .AnswerFormat = kKibMBFormatXml,
                                           .OwnName = TKibMBOwnName::UserName,
                                           .XmlDirectMessages = true,
                                           .Defaults = {.Name = "Jiwai",
                                                        .ApiHost = "api.jiwai.de",
                                                        .WebScheme = "http",
                                                        .WebHost = "jiwai.de"}}) {}

std::span<const TKibMBURLCellRec> TKibMBJiwaiService::Cells() const {
    return JiwaiCells;
}

QString TKibMBJiwaiService::UserHomepagePath(const TKibMicroblogUserNameInfoRec& u) const {
    return u'/' + Enc(u.ScreenName) + u'/';
}

QString TKibMBJiwaiService::StatusPermalink(const QString& id,
                                            const TKibMicroblogUserNameInfoRec& author) const {
    return WebAddress(u'/' + Enc(author.ScreenName) + QStringLiteral("/statuses/") + id);
}

void TKibMBJiwaiService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    TKibMBBasicAuthService::FillRules(r);
    r.RetweetRule.Flags = 0;
    Tail(r, 1, 140, false);
}

void TKibMBJiwaiService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    o.Convert = o.Success;
    if (!o.Success && o.Relation == 5) {
        o.Success = true;
        o.Fetch = true;
    }
}

void TKibMBJiwaiService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                           const TVeyMBMGetPublicStatusRec& r) const {
    rec.SinceId = r.SinceId;
}

void TKibMBJiwaiService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t,
                                        QString& url, QString&) const {
    url += SincePage(u'?', sinceId);
}

void TKibMBJiwaiService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                        const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url += Query(u'?', Pairs().Add("page", "%d", Raw));
    rec.SinceId = r.SinceId;
}

void TKibMBJiwaiService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                        const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
}

void TKibMBJiwaiService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                      const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'?', Pairs().Add("id", r.User.ScreenName));
}

QString TKibMBJiwaiService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.ScreenName;
}

void TKibMBJiwaiService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                       const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
}

QString TKibMBJiwaiService::FollowId(const TKibMBMUserNameInfoRec& u, int kind) const {
    return kind <= 3 ? u.ScreenName : QString();
}

void TKibMBJiwaiService::FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                                      const TKibMBMUserNameInfoRec& u, const QString&) const {
    rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
}

void TKibMBJiwaiService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                        const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
}

// ------------------------------------------------------------------ Zuosa

namespace {

const TKibMBURLCellRec ZuosaCells[] = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify_credentials.xml"},
    {5, "/statuses/friends_timeline.xml"},
    {6, "/statuses/show.xml?id=%s"},
    {7, "//statuses/destroy.xml?id=%s"},
    {8, "/users/show.xml?id=%s"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/direct_messages/new.xml"},
    {12, "/users/friends.xml"},
    {13, "/users/followers.xml"},
    {14, "/favorites.xml"},
    {15, "/statuses/mentions.xml"},
    {16, "/statuses/user_timeline.xml?id=%s"},
    {17, "/direct_messages/inbox.xml"},
    {18, "/direct_messages/outbox.xml"},
    {19, "/direct_messages/destroy.xml?id=%s"},
    {20, "/friendships/create.xml?id=%s"},
    {21, "/friendships/destroy.xml?id=%s"},
    {22, "/friendships/exists.xml?user_a=%s&user_b=%s"},
    {23, "/favorites/create.xml?id=%s"},
    {24, "/favorites/destroy.xml?id=%s"},
    {25, "/blocks/create.xml?id=%s"},
    {26, "/blocks/destroy.xml?id=%s"},
};

}  // namespace

TKibMBZuosaService::TKibMBZuosaService()
    : TKibMBBasicAuthService(kKibMBZuosa, {.Dialect = TKibMBDialect::Zuosa,
                                           .CodePage = 3,
                                           .AnswerFormat = kKibMBFormatXml,
                                           .OwnName = TKibMBOwnName::UserName,
                                           .XmlDirectMessages = true,
                                           .Defaults = {.Name = "Zuosa",
                                                        .ApiHost = "api.zuosa.com",
                                                        .WebScheme = "http",
                                                        .WebHost = "zuosa.com"}}) {}

std::span<const TKibMBURLCellRec> TKibMBZuosaService::Cells() const {
    return ZuosaCells;
}

QString TKibMBZuosaService::StatusPermalink(const QString& id,
                                            const TKibMicroblogUserNameInfoRec&) const {
    return WebAddress(QStringLiteral("/Status/") + id);
}

void TKibMBZuosaService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    TKibMBBasicAuthService::FillRules(r);
    Reply(r, 3, 9, ReplyAt(UserMark));
    r.RetweetRule = {74, 13, Forward("[转]@%1 %2 %3", UserMark)};
    Tail(r, 0, 0, false);
}

QString TKibMBZuosaService::Normalised(const QString& text) const {
    QString out = text;
    return out.replace(QLatin1String("&#160;"), QLatin1String(" "));
}

void TKibMBZuosaService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    o.Convert = o.Success;
}

void TKibMBZuosaService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                           const TVeyMBMGetPublicStatusRec& r) const {
    rec.SinceId = r.SinceId;
}

void TKibMBZuosaService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t, QString&,
                                        QString& sinceField) const {
    sinceField = sinceId;
}

void TKibMBZuosaService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                        const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.SinceId = r.SinceId;
}

void TKibMBZuosaService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                        const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
}

void TKibMBZuosaService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                      const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'?', Pairs().Add("id", r.User.ScreenName));
}

QString TKibMBZuosaService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.ScreenName;
}

// -------------------------------------------------------------- Minicloud

namespace {

const TKibMBURLCellRec MinicloudCells[] = {
    {1, "/statuses/public_timeline.xml"},
    {2, "/statuses/user_timeline.xml?userIdOrName=%s"},
    {3, "/statuses/update.xml"},
    {4, "/account/verify.xml?isAllInfo=true"},
    {5, "/statuses/friends_timeline.xml"},
    {6, "/statuses/show/%s.xml"},
    {7, "/statuses/destroy/%s.xml"},
    {8, "/users/show/%s.xml"},
    {9, "/statuses/update.xml"},
    {10, "/statuses/update.xml"},
    {11, "/messages/handle/new.xml"},
    {12, "/statuses/friends.xml"},
    {13, "/statuses/followers.xml"},
    {14, "/favorites.xml"},
    {15, "/statuses/replies.xml"},
    {16, "/statuses/user_timeline.xml?userIdOrName=%s"},
    {17, "/messages/100.xml"},
    {19, "/messages/handle/destroy/%s.xml"},
    {20, "/friendships/create.xml?userIdOrName=%s"},
    {21, "/friendships/destroy.xml?userIdOrName=%s"},
    {22, "/friendships/exists.xml?userIdOrNameA=%s&userIdOrNameB=%s"},
    {23, "/favorites/create/%s.xml"},
    {24, "/favorites/destroy/%s.xml"},
};

}  // namespace

TKibMBMinicloudService::TKibMBMinicloudService(int32_t type)
    : TKibMBBasicAuthService(
          type, {.Dialect = TKibMBDialect::Minicloud,
                 .CodePage = 3,
                 .AnswerFormat = kKibMBFormatXml,
                 .OwnName = TKibMBOwnName::ScreenName,
                 .XmlDirectMessages = true,
                 .Defaults = {.Name = type == kKibMBMinicloud ? "Minicloud" : "Minicloud2",
                              .ApiHost = "api.minicloud.com.cn",
                              .WebScheme = "http",
                              .WebHost = "digu.com"}}) {}

std::span<const TKibMBURLCellRec> TKibMBMinicloudService::Cells() const {
    return MinicloudCells;
}

QString TKibMBMinicloudService::StatusPermalink(const QString& id,
                                                const TKibMicroblogUserNameInfoRec&) const {
    return WebAddress(QStringLiteral("/detail/") + id);
}

void TKibMBMinicloudService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    TKibMBBasicAuthService::FillRules(r);
    r.ReplyNameType = 1;
    Reply(r, 3, 8, CommentMark);
    r.RetweetRule = {74, 14, Forward("转载:@%1 %2 %3", DisplayMark)};
    Tail(r, 1, 140, false);
}

void TKibMBMinicloudService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    o.Fetch = o.Success && (o.Relation == 4 || o.Relation == 5);
}

void TKibMBMinicloudService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                               const TVeyMBMGetPublicStatusRec& r) const {
    if (!r.SinceId.isEmpty())
        rec.Url += Query(u'?', Pairs().Add("since_id", r.SinceId));
}

void TKibMBMinicloudService::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t,
                                            QString& url, QString&) const {
    url += SincePage(u'?', sinceId);
}

void TKibMBMinicloudService::UserStatusQuery(TJebMBMicroBlogTimelineRec& rec, const Account& a,
                                             const TVeyMBMGetUserStatusRec& r) const {
    rec.Url = FormatCell(rec.Url, {Enc(Or(a.UserName.UserId, a.UserName.ScreenName))});
    rec.Url += SincePage(u'&', r.SinceId);
}

void TKibMBMinicloudService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                            const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url += Query(u'?', Pairs().Add("page", "%d", Raw));
    rec.SinceId = r.SinceId;
}

void TKibMBMinicloudService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                            const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
}

void TKibMBMinicloudService::SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                            const TVeyMBMGetSpecUserStatusRec& r) const {
    rec.Url += SincePage(u'&', r.SinceId);
}

void TKibMBMinicloudService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                          const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'?', Pairs().Add("friendUsername", r.User.ScreenName).Add("page", "%d", Raw));
}

QString TKibMBMinicloudService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.UserId;
}

// ---------------------------------------------------------------- Follow5

namespace {

const TKibMBURLCellRec Follow5Cells[] = {
    {1, "/api/statuses/public_timeline.xml?api_key={key}"},
    {2, "/api/statuses/user_timeline.xml?api_key={key}"},
    {3, "/api/statuses/update.xml"},
    {4, "/api/users/verify_credentials.xml?api_key={key}"},
    {5, "/api/statuses/friends_timeline.xml?api_key={key}"},
    {6, "/api/statuses/show.xml?api_key={key}&id=%s"},
    {7, "/api/statuses/destroy.xml?api_key={key}&id=%s"},
    {8, "/api/users/show.xml?api_key={key}&id=%s"},
    {9, "/api/statuses/reply.xml"},
    {12, "/api/users/friends.xml?api_key={key}"},
    {13, "/api/users/followers.xml?api_key={key}"},
    {16, "/api/statuses/user_timeline.xml?api_key={key}&id=%s"},
    {20, "/api/follow/create.xml?api_key={key}&id=%s"},
    {21, "/api/follow/destroy.xml?api_key={key}&id=%s"},
    {22, "/api/follow/exists.xml?api_key={key}&id=%s&fid=%s"},
};

// Follow5 pages its lists twenty at a time.
QString Follow5Page() {
    return Query(u'&', Pairs().Add("count", 20).Add("page", "%d", Raw));
}

}  // namespace

TKibMBFollow5Service::TKibMBFollow5Service()
    : TKibMBBasicAuthService(kKibMBFollow5, {.Dialect = TKibMBDialect::Follow5,
                                             .CodePage = 3,
                                             .AnswerFormat = kKibMBFormatXml,
                                             .OwnName = TKibMBOwnName::UserName,
                                             .Defaults = {.Name = "Follow5",
                                                          .ApiHost = "api.follow5.com",
                                                          .WebScheme = "http",
                                                          .WebHost = "www.follow5.com",
                                                          .AppKey = "B27D05A8E61F39C4"}}) {}

std::span<const TKibMBURLCellRec> TKibMBFollow5Service::Cells() const {
    return Follow5Cells;
}

QString TKibMBFollow5Service::UserHomepagePath(const TKibMicroblogUserNameInfoRec& u) const {
    return QStringLiteral("/f5/mwfm/profile?aid=") + Enc(u.UserId);
}

QString TKibMBFollow5Service::StatusPermalink(const QString& id,
                                              const TKibMicroblogUserNameInfoRec&) const {
    return WebAddress(QStringLiteral("/f5/mwfm/home") +
                      Query(u'?', Pairs().Add("c", "note").Add("nid", id, Raw)));
}

void TKibMBFollow5Service::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    TKibMBBasicAuthService::FillRules(r);
    r.RetweetRule.Flags = 0;
    Tail(r, 1, 140, false);
}

void TKibMBFollow5Service::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    o.Convert = o.Success && o.Relation == 4;
}

void TKibMBFollow5Service::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                             const TVeyMBMGetPublicStatusRec& r) const {
    rec.Url += Query(u'&', Pairs().Add("count", 20));
    rec.SinceId = r.SinceId;
}

void TKibMBFollow5Service::AppendTimeline(TKibMBTimeline, const QString& sinceId, int32_t,
                                          QString& url, QString& sinceField) const {
    url += Follow5Page();
    sinceField = sinceId;
}

void TKibMBFollow5Service::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                          const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url += Follow5Page();
    rec.SinceId = r.SinceId;
}

void TKibMBFollow5Service::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                          const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
}

void TKibMBFollow5Service::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                        const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'&', Pairs().Add("count", Bounded(r.Count, 20)).Add("page", "%d", Raw));
}

void TKibMBFollow5Service::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                         const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
}

QString TKibMBFollow5Service::FollowId(const TKibMBMUserNameInfoRec& u, int kind) const {
    return kind <= 3 ? u.ScreenName : QString();
}

void TKibMBFollow5Service::FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                                        const TKibMBMUserNameInfoRec& u, const QString&) const {
    rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
}

void TKibMBFollow5Service::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                          const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
}

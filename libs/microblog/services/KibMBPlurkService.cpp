#include "KibMBPlurkService.h"

#include "KibMicroBlogCommonApiIntf.h"

using namespace KibMBQuery;

namespace {

const TKibMBURLCellRec PlurkCells[] = {
    {2, "/APP/Timeline/getPlurks?filter=only_user"},
    {3, "/APP/Timeline/plurkAdd"},
    {4, "/APP/Profile/getOwnProfile"},
    {5, "/APP/Timeline/getPlurks"},
    {6,
     "/APP/Timeline/getPlurk?plurk_id=%s&favorers_detail=true&limited_detail=true&"
     "replurkers_detail=true"},
    {7, "/APP/Timeline/plurkDelete?plurk_id=%s"},
    {8, "/APP/Profile/getPublicProfile?user_id=%s"},
    {9, "/APP/Responses/responseAdd"},
    {11, "/APP/Timeline/plurkAdd"},
    {12, "/APP/FriendsFans/getFriendsByOffset"},
    {13, "/APP/FriendsFans/getFansByOffset"},
    {14, "/APP/Timeline/getPlurks?filter=only_favorite"},
    {16, "/APP/Timeline/getPublicPlurks"},
    {17, "/APP/Timeline/getPlurks?filter=only_private"},
    {19, "/APP/Timeline/plurkDelete?plurk_id=%s"},
    {20, "/APP/FriendsFans/setFollowing"},
    {21, "/APP/FriendsFans/setFollowing"},
    {23, "/APP/Timeline/favoritePlurks"},
    {24, "/APP/Timeline/unfavoritePlurks"},
    {25, "/APP/Blocks/block"},
    {26, "/APP/Blocks/unblock"},
};

}  // namespace

TKibMBPlurkService::TKibMBPlurkService()
    : TKibMBService(kKibMBPlurk,
                    {.Dialect = TKibMBDialect::Plurk,
                     .CodePage = 3,
                     .AnswerFormat = kKibMBFormatJson,
                     .OAuth = true,
                     .ReadsJson = true,
                     .Defaults = {.Name = "Plurk",
                                  .ApiHost = "www.plurk.com",
                                  .WebScheme = "http",
                                  .WebHost = "www.plurk.com",
                                  .LinkScheme = "http",
                                  .LinkHost = "avatars.plurk.com",
                                  .ConsumerKey = "Lv2HcX7bNs4D",
                                  .ConsumerSecret = "Nw6ZpQ1kVr8XhM3tBc5LsG9dYf2JaK7u"}}) {}

std::span<const TKibMBURLCellRec> TKibMBPlurkService::Cells() const {
    return PlurkCells;
}

QString TKibMBPlurkService::UserHomepagePath(const TKibMicroblogUserNameInfoRec& u) const {
    return u'/' + Enc(u.ScreenName);
}

void TKibMBPlurkService::AppendTimeline(TKibMBTimeline list, const QString& sinceId, int32_t count,
                                        QString& url, QString& sinceField) const {
    // The home timeline's cell has no query of its own.
    const QChar lead = list == TKibMBTimeline::Home ? u'?' : u'&';
    if (count > 0)
        url += lead + QStringLiteral("limit=") + N(count);
    sinceField = sinceId;
}

void TKibMBPlurkService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                        const TVeyMBMGetFavoritesStatusRec& r) const {
    AppendTimeline(TKibMBTimeline::Favorites, r.SinceId, r.Count, rec.Url, rec.SinceId);
}

void TKibMBPlurkService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                        const TKibMBMUserNameInfoRec& u) const {
    rec.Url += Query(u'?', Pairs().Add("user_id", u.UserId));
}

void TKibMBPlurkService::DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec,
                                             const TVeyMBMGetDirectMessagesRec& r,
                                             int32_t cell) const {
    if (cell == 17 && r.Count > 0)
        rec.Url += Query(u'&', Pairs().Add("limit", r.Count));
    rec.SinceId = r.SinceId;
}

void TKibMBPlurkService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                      const TVeyMBMUserListRequestRec& r, bool) const {
    rec.Url += Query(u'?', Pairs()
                               .Add("user_id", r.User.UserId)
                               .Add("limit", Bounded(r.Count, 30))
                               .Add("offset", "%d", Raw));
}

QString TKibMBPlurkService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.UserId;
}

TKibMBIdPlace TKibMBPlurkService::IdPlace(int32_t operation) const {
    return operation >= 23 && operation <= 26 ? TKibMBIdPlace::Body : TKibMBIdPlace::Path;
}

void TKibMBPlurkService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                       const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
}

QString TKibMBPlurkService::FollowId(const TKibMBMUserNameInfoRec& u, int kind) const {
    return Pick(kind, u.UserId, u.ScreenName, u.Name);
}

void TKibMBPlurkService::FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                                      const TKibMBMUserNameInfoRec&, const QString& id) const {
    rec.FormValue = id;
}

void TKibMBPlurkService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                        const TKibMBMUserNameInfoRec& u) const {
    rec.FormValue = u.UserId;
}

#include "KibMBQQService.h"

#include "JebLibUtils.h"
#include "KibMBServiceRules_p.h"
#include "KibMicroBlogCommonApiIntf.h"

using namespace KibMBQuery;
using namespace KibMBRules;

namespace {

// QQ's pages: the page flag the protocol fills, then the count asked for.
TJebFormBody PageFlag(int32_t count) {
    return Pairs().Add("pageflag", "%d", Raw).Add("reqnum", count);
}

const TKibMBURLCellRec QQCells[] = {
    {1, "/api/statuses/public_timeline?format=xml&pos=0"},
    {2, "/api/statuses/broadcast_timeline?format=xml"},
    {3, "/api/t/add"},
    {4, "/api/user/info?format=xml"},
    {5, "/api/statuses/home_timeline?format=xml"},
    {6, "/api/t/show?format=xml&id=%s"},
    {7, "/api/t/del"},
    {8, "/api/user/other_info?format=xml&name=%s"},
    {9, "/api/t/comment"},
    {10, "/api/t/re_add"},
    {11, "/api/private/add"},
    {12, "/api/friends/idollist?format=xml"},
    {13, "/api/friends/fanslist?format=xml"},
    {14, "/api/fav/list_t?format=xml"},
    {15, "/api/statuses/mentions_timeline?format=xml"},
    {16, "/api/statuses/user_timeline?format=xml"},
    {17, "/api/private/recv?format=xml"},
    {18, "/api/private/send?format=xml"},
    {19, "/api/private/del"},
    {20, "/api/friends/add"},
    {21, "/api/friends/del"},
    {22, "/api/friends/check?format=xml"},
    {23, "/api/fav/addt"},
    {24, "/api/fav/delt"},
    {25, "/api/friends/addblacklist"},
    {26, "/api/friends/delblacklist"},
    {27, "/api/t/re_list?format=xml&flag=1"},
    {28, "/api/t/comment"},
    {36, "/api/t/add_pic"},
};

}  // namespace

TKibMBQQService::TKibMBQQService()
    : TKibMBTwitterLikeService(
          kKibMBQQ, {.Dialect = TKibMBDialect::QQ,
                     .CodePage = 3,
                     .AnswerFormat = kKibMBFormatXml,
                     .OwnName = TKibMBOwnName::UserName,
                     .OAuth = true,
                     .XmlDirectMessages = true,
                     .Defaults = {.Name = "QQ",
                                  .ApiHost = "open.t.qq.com",
                                  .TokenScheme = "https",
                                  .WebScheme = "http",
                                  .WebHost = "t.qq.com",
                                  .ConsumerKey = "c3f17b0e94d2a58c61e07b3d92f4a08d",
                                  .ConsumerSecret = "e58d2c19b7f04a63d8e12c5b0a97f36b"}}) {}

std::span<const TKibMBURLCellRec> TKibMBQQService::Cells() const {
    return QQCells;
}

QString TKibMBQQService::StatusPermalink(const QString& id,
                                         const TKibMicroblogUserNameInfoRec&) const {
    return WebAddress(QStringLiteral("/t/") + id);
}

void TKibMBQQService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 0;
    r.AutheticationType = 1;
    Reply(r, 1, 9, ReplyAt(UserMark));
    r.RetweetRule = {83, 13, ForwardAfter("%1 || @%2: %3", UserMark)};
    Tail(r, 0, 140, true);
}

QString TKibMBQQService::Normalised(const QString& text) const {
    return TJebLibUtils::HTMLDecode(text);
}

void TKibMBQQService::JudgeFollow(TKibMBFollowOutcomeRec& o) const {
    o.Fetch = o.Relation == 4;
}

void TKibMBQQService::PublicStatusQuery(TJebMBMicroBlogGetPublicStatusRec& rec,
                                        const TVeyMBMGetPublicStatusRec&) const {
    rec.Url += Query(u'&', Pairs().Add("reqnum", 20));
}

void TKibMBQQService::AppendTimeline(TKibMBTimeline list, const QString& sinceId, int32_t count,
                                     QString& url, QString& sinceField) const {
    TJebFormBody pairs = PageFlag(Bounded(count, 70));
    const bool home = list == TKibMBTimeline::Home;
    if (home || (list != TKibMBTimeline::Favorites && list != TKibMBTimeline::Messages)) {
        pairs.Add("pagetime", "%s", Raw);
        if (!home)
            pairs.Add("lastid", "%s", Raw);
        pairs.Add("type", "0x1").Add("contenttype", "0");
    }
    url += Query(u'&', pairs);
    sinceField = sinceId;
}

void TKibMBQQService::FavoritesQuery(TJebMBMicroBlogTimelineRec& rec, const Account&,
                                     const TVeyMBMGetFavoritesStatusRec& r) const {
    rec.Url += Query(
        u'&', PageFlag(Bounded(r.Count, 70)).Add("pagetime", "%s", Raw).Add("lastid", "%s", Raw));
    rec.SinceId = r.SinceId;
}

void TKibMBQQService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                     const TKibMBMUserNameInfoRec& u) const {
    rec.Url += Query(u'&', Pairs().Add("name", u.UserId));
}

void TKibMBQQService::DirectMessagesQuery(TJebMBMicroBlogTimelineRec& rec,
                                          const TVeyMBMGetDirectMessagesRec& r, int32_t) const {
    rec.Url += Query(u'&', PageFlag(20).Add("pagetime", "%s", Raw).Add("lastid", "%s", Raw));
    rec.SinceId = r.SinceId;
}

void TKibMBQQService::CommentsQuery(TJebMBMicroBlogTimelineRec& rec,
                                    const TVeyMBMGetCommentsRec& r) const {
    TJebFormBody pairs = Pairs().Add("rootid", r.RootId);
    pairs.Add("pageflag", "%d", Raw).Add("reqnum", 100);
    rec.Url += Query(u'&', pairs.Add("pagetime", "%s", Raw).Add("twitterid", "%s", Raw));
    rec.SinceId = r.SinceId;
}

void TKibMBQQService::FriendsQuery(TJebMBMicroBlogUserListRec& rec,
                                   const TVeyMBMUserListRequestRec& r, bool followers) const {
    TJebFormBody pairs = Pairs().Add("reqnum", Bounded(r.Count, 30));
    pairs.Add("startindex", "%d", Raw);
    if (followers)
        pairs.Add("mode", "1");
    rec.Url += Query(u'&', pairs.Add("install", "0"));
}

QString TKibMBQQService::MessageRecipient(const TKibMBMUserNameInfoRec& to) const {
    return to.ScreenName;
}

TKibMBIdPlace TKibMBQQService::IdPlace(int32_t operation) const {
    switch (operation) {
        case 7:
        case 19:
        case 23:
        case 24:
        case 25:
        case 26:
        case 29:
            return TKibMBIdPlace::Body;
        default:
            return TKibMBIdPlace::Path;
    }
}

void TKibMBQQService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account&,
                                    const TKibMBMUserNameInfoRec& u) const {
    rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
}

QString TKibMBQQService::FollowId(const TKibMBMUserNameInfoRec& u, int kind) const {
    return Pick(kind, u.ScreenName, u.UserId, u.Name);
}

void TKibMBQQService::FollowTarget(TJebMBMicroBlogFriendShipCreateRec& rec,
                                   const TKibMBMUserNameInfoRec&, const QString& id) const {
    rec.FormValue = id;
}

void TKibMBQQService::UnfollowTarget(TJebMBMicroBlogFriendShipDestroyRec& rec,
                                     const TKibMBMUserNameInfoRec& u) const {
    rec.FormValue = u.ScreenName;
}

void TKibMBQQService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                      const TVeyMBMFriendShipExistsRec& r) const {
    rec.Url += Query(u'&', Pairs().Add("names", r.UserB.ScreenName).Add("flag", "0"));
}

#include "VeyMBRequestBuilder.h"

#include "KibMBServices.h"
#include "VeyMBServiceURLTable.h"

namespace VeyMBRequest {

namespace {

using KibMBQuery::Enc;

QString Cell(const Account& a, int32_t operation) {
    return TVeyMBServiceURLTable::Cell(a.ServiceType, operation);
}

const TKibMBService& Service(const Account& a) {
    return KibMBService(a.ServiceType);
}

TJebMBMicroBlogTimelineRec Signed(const Account& a, const QString& url, TDateTime sinceTime,
                                  int32_t count) {
    TJebMBMicroBlogTimelineRec rec;
    rec.UserName = a.UserName.ScreenName;
    rec.Password = a.Password;
    rec.Url = url;
    rec.SinceDate = sinceTime;
    rec.MaxCount = CappedCount(count);
    return rec;
}

}  // namespace

void SetClockForTesting(TClock clock) {
    KibMBQuery::SetClock(clock);
}

int32_t Bounded(int32_t count, int32_t bound) {
    return KibMBQuery::Bounded(count, bound);
}

int32_t CappedCount(int32_t count) {
    return Bounded(count, kTimelineItemCap);
}

QString Source(const Account& a) {
    if (a.ConsumerKey.isEmpty())
        return a.Source;
    if (Service(a).SourceInBody())
        return QStringLiteral("source=") + Enc(a.ConsumerKey) + u'&';
    return {};
}

TJebMBMicroBlogGetPublicStatusRec PublicStatus(const Account& a,
                                               const TVeyMBMGetPublicStatusRec& r) {
    TJebMBMicroBlogGetPublicStatusRec rec;
    rec.Url = Cell(a, 1);
    rec.SinceDate = r.SinceTime;
    Service(a).PublicStatusQuery(rec, r);
    return rec;
}

TJebMBMicroBlogTimelineRec UserStatus(const Account& a, const TVeyMBMGetUserStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 2), r.SinceTime, r.Count);
    Service(a).UserStatusQuery(rec, a, r);
    return rec;
}

TJebMBMicroBlogTimelineRec FriendsStatus(const Account& a, const TVeyMBMGetFriendsStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 5), r.SinceTime, r.Count);
    Service(a).AppendTimeline(TKibMBTimeline::Home, r.SinceId, r.Count, rec.Url, rec.SinceId);
    return rec;
}

TJebMBMicroBlogTimelineRec Replies(const Account& a, const TVeyMBMGetRepliesStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 15), r.SinceTime, r.Count);
    Service(a).AppendTimeline(TKibMBTimeline::Mentions, r.SinceId, r.Count, rec.Url, rec.SinceId);
    return rec;
}

TJebMBMicroBlogTimelineRec Favorites(const Account& a, const TVeyMBMGetFavoritesStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 14), r.SinceTime, r.Count);
    Service(a).FavoritesQuery(rec, a, r);
    return rec;
}

TJebMBMicroBlogGetSpecUserStatusRec SpecUserStatus(const Account& a,
                                                   const TVeyMBMGetSpecUserStatusRec& r) {
    TJebMBMicroBlogGetSpecUserStatusRec rec;
    rec.Url = Cell(a, 16);
    rec.SinceDate = r.SinceTime;
    rec.MaxCount = CappedCount(r.Count);
    Service(a).SpecUserTarget(rec, r.User);
    Service(a).SpecUserPaging(rec, r);
    return rec;
}

TJebMBMicroBlogTimelineRec DirectMessages(const Account& a, const TVeyMBMGetDirectMessagesRec& r,
                                          int32_t cell) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, cell), r.SinceTime, r.Count);
    Service(a).DirectMessagesQuery(rec, r, cell);
    return rec;
}

TJebMBMicroBlogTimelineRec Comments(const Account& a, const TVeyMBMGetCommentsRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 27), r.SinceTime, r.Count);
    Service(a).CommentsQuery(rec, r);
    return rec;
}

TJebMBMicroBlogTimelineRec Retweeted(const Account& a, const TVeyMBMGetRetweetedStatusRec& r,
                                     int32_t cell) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, cell), r.SinceTime, r.Count);
    rec.SinceId = r.SinceId;
    Service(a).RetweetedQuery(rec, r, cell);
    return rec;
}

TJebMBMicroBlogGetSpecUserRetweetedStatusRec SpecUserRetweeted(
    const Account& a, const TVeyMBMGetSpecUserRetweetedStatusRec& r, int32_t cell) {
    TJebMBMicroBlogGetSpecUserRetweetedStatusRec rec;
    rec.Url = Cell(a, cell);
    rec.SinceId = r.SinceId;
    rec.SinceDate = r.SinceTime;
    rec.MaxCount = CappedCount(r.Count);
    Service(a).SpecUserRetweetedQuery(rec, r);
    return rec;
}

TJebMBMicroBlogUserListRec Friends(const Account& a, const TVeyMBMUserListRequestRec& r,
                                   bool followers) {
    TJebMBMicroBlogUserListRec rec;
    rec.UserName = a.UserName.ScreenName;
    rec.Password = a.Password;
    rec.MaxCount = r.Count;
    rec.Url = Cell(a, followers ? 13 : 12);
    Service(a).FriendsQuery(rec, r, followers);
    return rec;
}

namespace {

TJebMBMicroBlogUpdateStatusRec Posting(const Account& a, int32_t cell, const QString& text) {
    TJebMBMicroBlogUpdateStatusRec rec;
    rec.UserName = a.UserName.ScreenName;
    rec.Password = a.Password;
    rec.Url = Cell(a, cell);
    rec.BodyPrefix = Source(a);
    rec.Status = text;
    return rec;
}

template <class Rec>
Rec WithLogin(const Account& a, const QString& url) {
    Rec rec;
    rec.UserName = a.UserName.ScreenName;
    rec.Password = a.Password;
    rec.Url = url;
    return rec;
}

// The identifier in the cell's path, in the body, or in both.
template <class Rec>
void PlaceId(const Account& a, int32_t operation, Rec& rec, QString Rec::*field,
             const QString& id) {
    const TKibMBIdPlace place = Service(a).IdPlace(operation);
    if (place != TKibMBIdPlace::Body)
        rec.Url = FormatCell(rec.Url, {Enc(id)});
    if (place != TKibMBIdPlace::Path)
        rec.*field = id;
}

}  // namespace

TJebMBMicroBlogUpdateStatusRec UpdateStatus(const Account& a, const TVeyMBMUpdateStatusRec& r) {
    return Posting(a, 3, r.Text);
}

TJebMBMicroBlogUpdateStatusRec UpdateReplier(const Account& a,
                                             const TVeyMBMUpdateReplierStatusRec& r) {
    const TKibMBService& service = Service(a);
    const bool plain = r.ReplyToStatusId.isEmpty() && service.PostsReplyToNoStatus();
    TJebMBMicroBlogUpdateStatusRec rec = Posting(a, plain ? 3 : 9, r.Text);
    rec.InReplyToStatusId = r.ReplyToStatusId;
    rec.CommentId = r.ReplyToCommentId;
    if (!plain)
        rec.Status = service.ReplyText(r);
    return rec;
}

TJebMBMicroBlogUpdateStatusRec UpdateRetweet(const Account& a,
                                             const TVeyMBMUpdateRetweetStatusRec& r) {
    TJebMBMicroBlogUpdateStatusRec rec = Posting(a, 10, r.Text);
    rec.RepostStatusId = r.StatusId;
    if (Service(a).RetweetIdInPath())
        rec.Url = FormatCell(rec.Url, {Enc(r.StatusId)});
    return rec;
}

TJebMBMicroBlogUpdateStatusWithPicRec UpdateWithPic(const Account& a,
                                                    const TVeyMBMUpdateStatusWithPicRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogUpdateStatusWithPicRec>(a, Cell(a, 36));
    rec.Source = Source(a);
    rec.Status = r.Text;
    rec.InReplyToStatusId = r.ReplyToStatusId;
    rec.PictureFile = r.PictureFile;
    rec.PictureName = r.PictureFileName;
    rec.PictureType = r.ContentType;
    return rec;
}

TJebMBMicroBlogDirectMessagessRec SendDirectMessage(const Account& a,
                                                    const TVeyMBMSendDirectMessageRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogDirectMessagessRec>(a, Cell(a, 11));
    rec.Text = r.Text;
    rec.InReplyToId = r.PassedThrough;
    rec.BodyPrefix = Source(a);
    rec.Recipient = Service(a).MessageRecipient(r.Recipient);
    return rec;
}

TJebMBMicroBlogVerifyCredentialsRec VerifyCredentials(const Account& a) {
    return WithLogin<TJebMBMicroBlogVerifyCredentialsRec>(a, Cell(a, 4));
}

TJebMBMicroBlogShowStatusRec ShowStatus(const Account& a, const TVeyMBMShowStatusRec& r) {
    TJebMBMicroBlogShowStatusRec rec;
    rec.Url = Cell(a, 6);
    PlaceId(a, 6, rec, &TJebMBMicroBlogShowStatusRec::Id, r.StatusId);
    return rec;
}

TJebMBMicroBlogDestroyStatusRec DestroyStatus(const Account& a, const TVeyMBMDestroyStatusRec& r) {
    const int32_t cell = r.Kind == 2 ? 29 : 7;
    auto rec = WithLogin<TJebMBMicroBlogDestroyStatusRec>(a, Cell(a, cell));
    PlaceId(a, cell, rec, &TJebMBMicroBlogDestroyStatusRec::Id, r.StatusId);
    return rec;
}

TJebMBMicroBlogDeleteCommentRec DeleteComment(const Account& a, const TVeyMBMDeleteCommentRec& r) {
    return WithLogin<TJebMBMicroBlogDeleteCommentRec>(a,
                                                      FormatCell(Cell(a, 29), {Enc(r.CommentId)}));
}

TJebMBMicroBlogDestroyDirectMessasgeRec DestroyDirectMessage(
    const Account& a, const TVeyMBMDestroyDirectMessasgeRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogDestroyDirectMessasgeRec>(a, Cell(a, 19));
    PlaceId(a, 19, rec, &TJebMBMicroBlogDestroyDirectMessasgeRec::Id, r.MessageId);
    return rec;
}

TJebMBMicroBlogShowUserRec ShowUser(const Account& a, const TKibMBMUserNameInfoRec& u) {
    auto rec = WithLogin<TJebMBMicroBlogShowUserRec>(a, Cell(a, 8));
    Service(a).ShowUserQuery(rec, a, u);
    return rec;
}

TJebMBMicroBlogFriendShipCreateRec FriendShipCreate(const Account& a,
                                                    const TKibMBMUserNameInfoRec& u, int kind) {
    auto rec = WithLogin<TJebMBMicroBlogFriendShipCreateRec>(a, Cell(a, 20));
    rec.FormValue = u.ScreenName;
    rec.TargetUserId = u.UserId;
    rec.TargetName = u.Name;
    const TKibMBService& service = Service(a);
    if (u.UserId.isEmpty() && u.ScreenName.isEmpty() && u.Name.isEmpty()) {
        rec.Url.clear();
        return rec;
    }
    // The identifier of this try, or empty when the kind has none.
    const bool byScreenName = service.FollowsByScreenName();
    const bool onlyScreenName =
        !u.ScreenName.isEmpty() && u.UserId.isEmpty() && u.Name.isEmpty() && !byScreenName;
    QString id;
    if (onlyScreenName)
        id = kind == 1 ? u.ScreenName : QString();
    else
        id = service.FollowId(u, kind);
    // A try that has no identifier for this kind sends nothing.
    if (kind > 3 || (id.isEmpty() && !byScreenName)) {
        rec.Url.clear();
        return rec;
    }
    service.FollowTarget(rec, u, id);
    return rec;
}

TJebMBMicroBlogFriendShipDestroyRec FriendShipDestroy(const Account& a,
                                                      const TKibMBMUserNameInfoRec& u) {
    auto rec = WithLogin<TJebMBMicroBlogFriendShipDestroyRec>(a, Cell(a, 21));
    Service(a).UnfollowTarget(rec, u);
    return rec;
}

TJebMBMicroBlogFriendShipExistsRec FriendShipExists(const Account& a,
                                                    const TVeyMBMFriendShipExistsRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogFriendShipExistsRec>(a, Cell(a, 22));
    Service(a).FriendshipQuery(rec, r);
    return rec;
}

TJebMBMicroBlogFavoritesCreateRec FavoritesCreate(const Account& a, const TVeyMBMFavoritesRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogFavoritesCreateRec>(a, Cell(a, 23));
    // The identifier goes in the body whatever the path holds.
    rec.Id = r.StatusId;
    if (Service(a).IdPlace(23) != TKibMBIdPlace::Body)
        rec.Url = FormatCell(rec.Url, {Enc(r.StatusId)});
    return rec;
}

TJebMBMicroBlogFavoritesDestroyRec FavoritesDestroy(const Account& a,
                                                    const TVeyMBMFavoritesRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogFavoritesDestroyRec>(a, Cell(a, 24));
    PlaceId(a, 24, rec, &TJebMBMicroBlogFavoritesDestroyRec::Id, r.StatusId);
    return rec;
}

TJebMBMicroBlogBlocksCreateRec Blocks(const Account& a, const TVeyMBMBlocksRec& r, bool create) {
    const int32_t cell = create ? 25 : 26;
    auto rec = WithLogin<TJebMBMicroBlogBlocksCreateRec>(a, Cell(a, cell));
    PlaceId(a, cell, rec, &TJebMBMicroBlogBlocksCreateRec::UserId, r.UserId);
    return rec;
}

TJebMBMicroBlogReplyCommentRec ReplyComment(const Account& a, const TVeyMBMReplyCommentRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogReplyCommentRec>(a, Cell(a, 28));
    rec.StatusId = r.StatusId;
    rec.CommentId = r.CommentId;
    rec.Text = r.Text;
    rec.BodyPrefix = Source(a);
    return rec;
}

}  // namespace VeyMBRequest

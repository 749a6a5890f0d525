#include "VeyMBRequestBuilder.h"

#include "JebLibUtils.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "VeyMBServiceURLTable.h"


namespace VeyMBRequest {

namespace {

QString NowMs() {
    return KibMBQuery::NowMs();
}

// A value inside an address, percent-encoded once.
QString Enc(const QString& value) {
    return TJebLibUtils::URLEncode(value, true);
}

// Form encoding of the UTF-8 bytes, whatever the system code page.
QString Form(const QString& value) {
    return TJebLibUtils::FormURLEncodeRaw(value.toUtf8());
}

QString N(int32_t value) {
    return QString::number(value);
}

QString Cell(const Account& a, int32_t operation) {
    return TVeyMBServiceURLTable::Cell(a.ServiceType, operation);
}

QString Or(const QString& first, const QString& second) {
    return first.isEmpty() ? second : first;
}

bool In(int32_t type, std::initializer_list<int32_t> types) {
    for (int32_t t : types)
        if (t == type)
            return true;
    return false;
}

// "?count=%d&since_id=%s" or "?count=%d"; lead is "?" or "&".
QString CountSince(QChar lead, int32_t count, const QString& sinceId) {
    QString out = lead + QStringLiteral("count=") + N(count);
    if (!sinceId.isEmpty())
        out += QStringLiteral("&since_id=") + Enc(sinceId);
    return out;
}

// NetEase asks below the since-id by "max_id=<id>%3A<now in ms>".
QString NetEaseCount(QChar lead, int32_t count, const QString& sinceId) {
    QString out = lead + QStringLiteral("count=") + N(count);
    if (!sinceId.isEmpty())
        out += QStringLiteral("&max_id=") + Enc(sinceId) + QStringLiteral("%3A") + NowMs();
    return out;
}

QString TwitterTimeline(QChar lead, int32_t count, const QString& sinceId) {
    QString out = lead + QStringLiteral("include_entities=true&count=") + N(count);
    if (!sinceId.isEmpty())
        out += QStringLiteral("&since_id=") + Enc(sinceId);
    return out + QStringLiteral("&page=%d");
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

// The timeline suffix shared by the account's lists; sets the since-id
// field for the services that page by it.
struct TTimelineTail {
    QString QQTail;
    QChar PlurkLead = u'&';
};

void AppendTimeline(const Account& a, const QString& sinceId, int32_t count,
                    const TTimelineTail& tail, QString& url, QString& sinceField) {
    const bool since = !sinceId.isEmpty();
    switch (a.ServiceType) {
        case kKibMBTwitter:
            url += TwitterTimeline(u'?', Bounded(count, 200), sinceId);
            break;
        case kKibMBJiwai:
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            url += since ? QStringLiteral("?since_id=") + Enc(sinceId) + QStringLiteral("&page=%d")
                         : QStringLiteral("?page=%d");
            break;
        case kKibMBFanfou:
        case kKibMBSohu:
            url += CountSince(u'?', Bounded(count, 20), sinceId) + QStringLiteral("&page=%d");
            break;
        case kKibMBZuosa:
            sinceField = sinceId;
            break;
        case kKibMBFollow5:
            url += QStringLiteral("&count=20&page=%d");
            sinceField = sinceId;
            break;
        case kKibMBSina:
        case kKibMBSina2:
            url += CountSince(u'&', Bounded(count, 200), sinceId) + QStringLiteral("&page=%d");
            break;
        case kKibMBQQ:
            url += QStringLiteral("&pageflag=%d&reqnum=") + N(Bounded(count, 70)) + tail.QQTail;
            sinceField = sinceId;
            break;
        case kKibMB163:
            sinceField = sinceId;
            url += NetEaseCount(u'?', Bounded(count, 200), sinceId);
            break;
        case kKibMBPlurk:
            if (count > 0)
                url += tail.PlurkLead + QStringLiteral("limit=") + N(count);
            sinceField = sinceId;
            break;
        default:
            break;
    }
}

const QString QQListTail = QStringLiteral("&pagetime=%s&lastid=%s&type=0x1&contenttype=0");

}  // namespace

void SetClockForTesting(TClock clock) {
    KibMBQuery::SetClock(clock);
}

int32_t Bounded(int32_t count, int32_t bound) {
    return count > 0 && count < bound ? count : bound;
}

int32_t CappedCount(int32_t count) {
    return Bounded(count, kTimelineItemCap);
}

QString Source(const Account& a) {
    if (a.ConsumerKey.isEmpty())
        return a.Source;
    if (In(a.ServiceType, {kKibMBZuosa, kKibMBMinicloud, kKibMBMinicloud2}))
        return QStringLiteral("source=") + Enc(a.ConsumerKey) + u'&';
    return {};
}

TJebMBMicroBlogGetPublicStatusRec PublicStatus(const Account& a,
                                               const TVeyMBMGetPublicStatusRec& r) {
    TJebMBMicroBlogGetPublicStatusRec rec;
    rec.Url = Cell(a, 1);
    rec.SinceDate = r.SinceTime;
    const bool since = !r.SinceId.isEmpty();
    switch (a.ServiceType) {
        case kKibMBTwitter:
            rec.Url += QStringLiteral("?include_entities=true&count=200");
            if (since)
                rec.Url += QStringLiteral("&since_id=") + Enc(r.SinceId);
            break;
        case kKibMBJiwai:
        case kKibMBZuosa:
        case kKibMB163:
        case kKibMBSohu:
            rec.SinceId = r.SinceId;
            break;
        case kKibMBFanfou:
            rec.Url += QStringLiteral("?count=20");
            rec.SinceId = r.SinceId;
            break;
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            if (since)
                rec.Url += QStringLiteral("?since_id=") + Enc(r.SinceId);
            break;
        case kKibMBFollow5:
            rec.Url += QStringLiteral("&count=20");
            rec.SinceId = r.SinceId;
            break;
        case kKibMBSina:
        case kKibMBSina2:
            rec.Url += QStringLiteral("&count=20");
            break;
        case kKibMBQQ:
            rec.Url += QStringLiteral("&reqnum=20");
            break;
        default:
            break;
    }
    return rec;
}

TJebMBMicroBlogTimelineRec UserStatus(const Account& a, const TVeyMBMGetUserStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 2), r.SinceTime, r.Count);
    const bool since = !r.SinceId.isEmpty();
    switch (a.ServiceType) {
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            rec.Url = FormatCell(rec.Url, {Enc(Or(a.UserName.UserId, a.UserName.ScreenName))});
            rec.Url +=
                since ? QStringLiteral("&since_id=") + Enc(r.SinceId) + QStringLiteral("&page=%d")
                      : QStringLiteral("&page=%d");
            return rec;
        case kKibMB163:
            rec.SinceId = r.SinceId;
            rec.Url += QStringLiteral("?user_id=") + Enc(a.UserName.UserId) +
                       NetEaseCount(u'&', Bounded(r.Count, 200), r.SinceId);
            return rec;
        case kKibMBRenren:
            return rec;
        default:
            AppendTimeline(a, r.SinceId, r.Count, {QQListTail}, rec.Url, rec.SinceId);
            return rec;
    }
}

TJebMBMicroBlogTimelineRec FriendsStatus(const Account& a, const TVeyMBMGetFriendsStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 5), r.SinceTime, r.Count);
    AppendTimeline(a, r.SinceId, r.Count,
                   {QStringLiteral("&pagetime=%s&type=0x1&contenttype=0"), u'?'}, rec.Url,
                   rec.SinceId);
    return rec;
}

TJebMBMicroBlogTimelineRec Replies(const Account& a, const TVeyMBMGetRepliesStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 15), r.SinceTime, r.Count);
    AppendTimeline(a, r.SinceId, r.Count, {QQListTail}, rec.Url, rec.SinceId);
    return rec;
}

TJebMBMicroBlogTimelineRec Favorites(const Account& a, const TVeyMBMGetFavoritesStatusRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 14), r.SinceTime, r.Count);
    const bool since = !r.SinceId.isEmpty();
    switch (a.ServiceType) {
        case kKibMBTwitter:
        case kKibMBPlurk:
            AppendTimeline(a, r.SinceId, r.Count, {}, rec.Url, rec.SinceId);
            break;
        case kKibMBZuosa:
            rec.SinceId = r.SinceId;
            break;
        case kKibMBFollow5:
            rec.Url += QStringLiteral("&count=20&page=%d");
            rec.SinceId = r.SinceId;
            break;
        case kKibMBSina:
        case kKibMBSina2:
            rec.Url += QStringLiteral("&page=%d");
            rec.SinceId = r.SinceId;
            break;
        case kKibMBQQ:
            rec.Url += QStringLiteral("&pageflag=%d&reqnum=") + N(Bounded(r.Count, 70)) +
                       QStringLiteral("&pagetime=%s&lastid=%s");
            rec.SinceId = r.SinceId;
            break;
        case kKibMB163: {
            rec.Url = FormatCell(rec.Url, {Enc(a.UserName.Name)});
            // This cell reads since_id, not max_id, with the same clock suffix.
            rec.Url += QStringLiteral("?count=") + N(Bounded(r.Count, 200));
            if (since)
                rec.Url +=
                    QStringLiteral("&since_id=") + Enc(r.SinceId) + QStringLiteral("%3A") + NowMs();
            break;
        }
        case kKibMBSohu:
            rec.Url +=
                since ? QStringLiteral("?since_id=") + Enc(r.SinceId) + QStringLiteral("&page=%d")
                      : QStringLiteral("?page=%d");
            break;
        case kKibMBJiwai:
        case kKibMBFanfou:
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            rec.Url += QStringLiteral("?page=%d");
            rec.SinceId = r.SinceId;
            break;
        default:
            break;
    }
    return rec;
}

TJebMBMicroBlogGetSpecUserStatusRec SpecUserStatus(const Account& a,
                                                   const TVeyMBMGetSpecUserStatusRec& r) {
    TJebMBMicroBlogGetSpecUserStatusRec rec;
    rec.Url = Cell(a, 16);
    rec.SinceDate = r.SinceTime;
    rec.MaxCount = CappedCount(r.Count);
    const TKibMBMUserNameInfoRec& u = r.User;
    const int32_t type = a.ServiceType;
    switch (type) {
        case kKibMBTwitter:
        case kKibMBZuosa:
            rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
            break;
        case kKibMBJiwai:
            rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
            break;
        case kKibMBFanfou:
        case kKibMBFollow5:
            rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
            break;
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
            break;
        case kKibMBSina:
        case kKibMBSina2:
            rec.Url += u.UserId.isEmpty() ? QStringLiteral("&screen_name=") + Form(u.Name)
                                          : QStringLiteral("&user_id=") + Enc(u.UserId);
            break;
        case kKibMBQQ:
            rec.Url += QStringLiteral("&name=") + Enc(u.UserId);
            break;
        case kKibMB163:
        case kKibMBPlurk:
            rec.Url += QStringLiteral("?user_id=") + Enc(u.UserId);
            break;
        case kKibMBSohu:
            rec.Url = FormatCell(rec.Url, {u.UserId.isEmpty() ? Form(u.Name) : Enc(u.UserId)});
            break;
        case kKibMBRenren:
            rec.UserId = u.UserId;
            break;
        default:
            break;
    }
    const bool since = !r.SinceId.isEmpty();
    switch (type) {
        case kKibMBTwitter:
            rec.Url += TwitterTimeline(u'&', Bounded(r.Count, 200), r.SinceId);
            break;
        case kKibMBFanfou:
            rec.Url +=
                CountSince(u'&', Bounded(r.Count, 20), r.SinceId) + QStringLiteral("&page=%d");
            break;
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            rec.Url +=
                since ? QStringLiteral("&since_id=") + Enc(r.SinceId) + QStringLiteral("&page=%d")
                      : QStringLiteral("&page=%d");
            break;
        case kKibMB163:
            rec.SinceId = r.SinceId;
            rec.Url += NetEaseCount(u'&', Bounded(r.Count, 200), r.SinceId);
            break;
        case kKibMBRenren:
            break;
        default:
            AppendTimeline(a, r.SinceId, r.Count, {QQListTail}, rec.Url, rec.SinceId);
            break;
    }
    return rec;
}

TJebMBMicroBlogTimelineRec DirectMessages(const Account& a, const TVeyMBMGetDirectMessagesRec& r,
                                          int32_t cell) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, cell), r.SinceTime, r.Count);
    switch (a.ServiceType) {
        case kKibMBTwitter:
            rec.Url +=
                CountSince(u'?', Bounded(r.Count, 200), r.SinceId) + QStringLiteral("&page=%d");
            break;
        case kKibMBQQ:
            rec.Url += QStringLiteral("&pageflag=%d&reqnum=20&pagetime=%s&lastid=%s");
            rec.SinceId = r.SinceId;
            break;
        case kKibMB163:
            rec.Url += CountSince(u'?', Bounded(r.Count, 200), r.SinceId);
            break;
        case kKibMBPlurk:
            if (cell == 17 && r.Count > 0)
                rec.Url += QStringLiteral("&limit=") + N(r.Count);
            rec.SinceId = r.SinceId;
            break;
        default:
            AppendTimeline(a, r.SinceId, r.Count, {}, rec.Url, rec.SinceId);
            break;
    }
    return rec;
}

TJebMBMicroBlogTimelineRec Comments(const Account& a, const TVeyMBMGetCommentsRec& r) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, 27), r.SinceTime, r.Count);
    switch (a.ServiceType) {
        case kKibMBSina:
        case kKibMBSina2:
            rec.Url +=
                CountSince(u'&', Bounded(r.Count, 200), r.SinceId) + QStringLiteral("&page=%d");
            break;
        case kKibMBQQ:
            rec.Url += QStringLiteral("&rootid=") + Enc(r.RootId) +
                       QStringLiteral("&pageflag=%d&reqnum=100&pagetime=%s&twitterid=%s");
            rec.SinceId = r.SinceId;
            break;
        case kKibMBSohu:
            rec.Url +=
                CountSince(u'?', Bounded(r.Count, 200), r.SinceId) + QStringLiteral("&page=%d");
            break;
        default:
            break;
    }
    return rec;
}

TJebMBMicroBlogTimelineRec Retweeted(const Account& a, const TVeyMBMGetRetweetedStatusRec& r,
                                     int32_t cell) {
    TJebMBMicroBlogTimelineRec rec = Signed(a, Cell(a, cell), r.SinceTime, r.Count);
    rec.SinceId = r.SinceId;
    if (a.ServiceType == kKibMBTwitter)
        rec.Url += TwitterTimeline(u'?', Bounded(r.Count, 100), r.SinceId);
    else if (a.ServiceType == kKibMB163 && cell == 32)
        rec.Url += QStringLiteral("?count=") + N(Bounded(r.Count, 200));
    else if (In(a.ServiceType, {kKibMBSina, kKibMBSina2}) && cell == 30)
        rec.Url += CountSince(u'?', Bounded(r.Count, 200), r.SinceId) + QStringLiteral("&page=%d");
    return rec;
}

TJebMBMicroBlogGetSpecUserRetweetedStatusRec SpecUserRetweeted(
    const Account& a, const TVeyMBMGetSpecUserRetweetedStatusRec& r, int32_t cell) {
    TJebMBMicroBlogGetSpecUserRetweetedStatusRec rec;
    rec.Url = Cell(a, cell);
    rec.SinceId = r.SinceId;
    rec.SinceDate = r.SinceTime;
    rec.MaxCount = CappedCount(r.Count);
    const TKibMBMUserNameInfoRec& u = r.User;
    if (a.ServiceType == kKibMBTwitter) {
        rec.Url += u.UserId.isEmpty() ? QStringLiteral("?screen_name=") + Enc(u.ScreenName)
                                      : QStringLiteral("?id=") + Enc(u.UserId);
        const int32_t n = r.Count >= 1 && r.Count <= 99 ? r.Count : 100;
        rec.Url += TwitterTimeline(u'&', n, r.SinceId);
    } else if (In(a.ServiceType, {kKibMBSina, kKibMBSina2})) {
        // Sina's one cell of these two is 34; it needs the user as 33 does.
        rec.Url += QStringLiteral("?id=") + Enc(u.UserId) +
                   CountSince(u'&', Bounded(r.Count, 200), r.SinceId) + QStringLiteral("&page=%d");
    }
    return rec;
}

TJebMBMicroBlogUserListRec Friends(const Account& a, const TVeyMBMUserListRequestRec& r,
                                   bool followers) {
    TJebMBMicroBlogUserListRec rec;
    rec.UserName = a.UserName.ScreenName;
    rec.Password = a.Password;
    rec.MaxCount = r.Count;
    rec.Url = Cell(a, followers ? 13 : 12);
    const TKibMBMUserNameInfoRec& u = r.User;
    switch (a.ServiceType) {
        case kKibMBTwitter:
            rec.Url +=
                QStringLiteral("?screen_name=") + Enc(u.ScreenName) + QStringLiteral("&cursor=%s");
            break;
        case kKibMBJiwai:
        case kKibMBZuosa:
            rec.Url += QStringLiteral("?id=") + Enc(u.ScreenName);
            break;
        case kKibMBFanfou:
            rec.Url += u.UserId.isEmpty()
                           ? QStringLiteral("?page=%d")
                           : QStringLiteral("?id=") + Enc(u.UserId) + QStringLiteral("&page=%d");
            break;
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            rec.Url +=
                QStringLiteral("?friendUsername=") + Enc(u.ScreenName) + QStringLiteral("&page=%d");
            break;
        case kKibMBFollow5:
            rec.Url +=
                QStringLiteral("&count=") + N(Bounded(r.Count, 20)) + QStringLiteral("&page=%d");
            break;
        case kKibMBSina:
        case kKibMBSina2:
            rec.Url += (u.UserId.isEmpty() ? QStringLiteral("&screen_name=") + Form(u.Name)
                                           : QStringLiteral("&user_id=") + Enc(u.UserId)) +
                       QStringLiteral("&cursor=%s");
            break;
        case kKibMBQQ:
            rec.Url += QStringLiteral("&reqnum=") + N(Bounded(r.Count, 30)) +
                       (followers ? QStringLiteral("&startindex=%d&mode=1&install=0")
                                  : QStringLiteral("&startindex=%d&install=0"));
            break;
        case kKibMB163:
            rec.Url += QStringLiteral("?user_id=") + Enc(u.UserId);
            break;
        case kKibMBSohu:
            rec.Url = FormatCell(rec.Url, {Enc(u.UserId)}) + QStringLiteral("?count=") +
                      N(Bounded(r.Count, followers ? 30 : 20)) + QStringLiteral("&cursor=%s");
            break;
        case kKibMBPlurk:
            rec.Url += QStringLiteral("?user_id=") + Enc(u.UserId) + QStringLiteral("&limit=") +
                       N(Bounded(r.Count, 30)) + QStringLiteral("&offset=%d");
            break;
        default:
            break;
    }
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

}  // namespace

TJebMBMicroBlogUpdateStatusRec UpdateStatus(const Account& a, const TVeyMBMUpdateStatusRec& r) {
    return Posting(a, 3, r.Text);
}

TJebMBMicroBlogUpdateStatusRec UpdateReplier(const Account& a,
                                             const TVeyMBMUpdateReplierStatusRec& r) {
    const bool plain =
        r.ReplyToStatusId.isEmpty() && a.ServiceType >= kKibMBSina && a.ServiceType <= kKibMBSohu;
    TJebMBMicroBlogUpdateStatusRec rec = Posting(a, plain ? 3 : 9, r.Text);
    rec.InReplyToStatusId = r.ReplyToStatusId;
    rec.CommentId = r.ReplyToCommentId;
    if (!plain && a.ServiceType == kKibMBSohu && !r.ReplyToCommentId.isEmpty() &&
        !r.ReplyToUser.Name.isEmpty())
        rec.Status = QStringLiteral("回复@%1：%2").arg(r.ReplyToUser.Name, r.Text);
    return rec;
}

TJebMBMicroBlogUpdateStatusRec UpdateRetweet(const Account& a,
                                             const TVeyMBMUpdateRetweetStatusRec& r) {
    TJebMBMicroBlogUpdateStatusRec rec = Posting(a, 10, r.Text);
    rec.RepostStatusId = r.StatusId;
    if (In(a.ServiceType, {kKibMBTwitter, kKibMB163, kKibMBSohu}))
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
    const TKibMBMUserNameInfoRec& to = r.Recipient;
    const int32_t type = a.ServiceType;
    if (In(type, {kKibMBTwitter, kKibMBJiwai, kKibMBZuosa, kKibMBQQ}))
        rec.Recipient = to.ScreenName;
    else if (type == kKibMBFanfou)
        rec.Recipient = to.UserId;
    else if (type == kKibMB163)
        rec.Recipient = to.Name;
    else if (In(type, {kKibMBMinicloud, kKibMBMinicloud2, kKibMBSina, kKibMBSina2, kKibMBSohu,
                       kKibMBPlurk}))
        rec.Recipient = to.UserId;
    return rec;
}

TJebMBMicroBlogVerifyCredentialsRec VerifyCredentials(const Account& a) {
    return WithLogin<TJebMBMicroBlogVerifyCredentialsRec>(a, Cell(a, 4));
}

TJebMBMicroBlogShowStatusRec ShowStatus(const Account& a, const TVeyMBMShowStatusRec& r) {
    TJebMBMicroBlogShowStatusRec rec;
    rec.Url = FormatCell(Cell(a, 6), {Enc(r.StatusId)});
    if (a.ServiceType == kKibMBRenren)
        rec.Id = r.StatusId;
    return rec;
}

TJebMBMicroBlogDestroyStatusRec DestroyStatus(const Account& a, const TVeyMBMDestroyStatusRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogDestroyStatusRec>(a, Cell(a, r.Kind == 2 ? 29 : 7));
    if (a.ServiceType == kKibMBQQ)
        rec.Id = r.StatusId;
    else
        rec.Url = FormatCell(rec.Url, {Enc(r.StatusId)});
    return rec;
}

TJebMBMicroBlogDeleteCommentRec DeleteComment(const Account& a, const TVeyMBMDeleteCommentRec& r) {
    return WithLogin<TJebMBMicroBlogDeleteCommentRec>(a,
                                                      FormatCell(Cell(a, 29), {Enc(r.CommentId)}));
}

TJebMBMicroBlogDestroyDirectMessasgeRec DestroyDirectMessage(
    const Account& a, const TVeyMBMDestroyDirectMessasgeRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogDestroyDirectMessasgeRec>(a, Cell(a, 19));
    if (a.ServiceType == kKibMBQQ)
        rec.Id = r.MessageId;
    else
        rec.Url = FormatCell(rec.Url, {Enc(r.MessageId)});
    return rec;
}

TJebMBMicroBlogShowUserRec ShowUser(const Account& a, const TKibMBMUserNameInfoRec& u) {
    auto rec = WithLogin<TJebMBMicroBlogShowUserRec>(a, Cell(a, 8));
    switch (a.ServiceType) {
        case kKibMBTwitter:
            rec.Url +=
                u.UserId.isEmpty()
                    ? QStringLiteral("?include_entities=true&screen_name=") + Enc(u.ScreenName)
                    : QStringLiteral("?include_entities=true&user_id=") + Enc(u.UserId);
            break;
        case kKibMBJiwai:
            rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
            break;
        case kKibMBFanfou:
            rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
            break;
        case kKibMBZuosa:
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
        case kKibMBQQ:
            rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
            break;
        case kKibMBFollow5:
            rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
            break;
        case kKibMBSina:
        case kKibMBSina2:
            rec.Url += u.UserId.isEmpty()
                           ? QStringLiteral("&screen_name=") + Form(Or(u.Name, u.ScreenName))
                           : QStringLiteral("&user_id=") + Enc(u.UserId);
            break;
        case kKibMB163:
        case kKibMBPlurk:
            rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
            break;
        case kKibMBSohu:
            // Known by the login name alone, the cell takes that name too.
            if (!u.UserId.isEmpty())
                rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
            else
                rec.Url = FormatCell(rec.Url, {Form(Or(u.Name, u.ScreenName))});
            break;
        case kKibMBRenren:
            rec.UserId = Or(u.UserId, a.UserName.UserId);
            break;
        default:
            break;
    }
    return rec;
}

TJebMBMicroBlogFriendShipCreateRec FriendShipCreate(const Account& a,
                                                    const TKibMBMUserNameInfoRec& u, int kind) {
    auto rec = WithLogin<TJebMBMicroBlogFriendShipCreateRec>(a, Cell(a, 20));
    rec.FormValue = u.ScreenName;
    rec.TargetUserId = u.UserId;
    rec.TargetName = u.Name;
    const int32_t type = a.ServiceType;
    if (u.UserId.isEmpty() && u.ScreenName.isEmpty() && u.Name.isEmpty()) {
        rec.Url.clear();
        return rec;
    }
    // The identifier of this try, or empty when the kind has none.
    QString id;
    const bool onlyScreenName = !u.ScreenName.isEmpty() && u.UserId.isEmpty() && u.Name.isEmpty() &&
                                type != kKibMBJiwai && type != kKibMBFollow5;
    if (onlyScreenName) {
        id = kind == 1 ? u.ScreenName : QString();
    } else {
        const auto pick = [kind](const QString& k1, const QString& k2, const QString& k3) {
            return kind == 1 ? k1 : kind == 2 ? k2 : kind == 3 ? k3 : QString();
        };
        switch (type) {
            case kKibMBFanfou:
                id = pick(u.UserId, u.ScreenName, {});
                break;
            case kKibMBJiwai:
            case kKibMBFollow5:
                id = kind <= 3 ? u.ScreenName : QString();
                break;
            case kKibMBQQ:
            case kKibMB163:
                id = pick(u.ScreenName, u.UserId, u.Name);
                break;
            case kKibMBPlurk:
                id = pick(u.UserId, u.ScreenName, u.Name);
                break;
            default:
                id = pick(u.UserId, u.Name, u.ScreenName);
                break;
        }
    }
    // A try that has no identifier for this kind sends nothing.
    if (kind > 3 || (id.isEmpty() && type != kKibMBJiwai && type != kKibMBFollow5)) {
        rec.Url.clear();
        return rec;
    }
    switch (type) {
        case kKibMBJiwai:
            rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
            break;
        case kKibMBFollow5:
            rec.Url = FormatCell(rec.Url, {Enc(Or(u.UserId, u.ScreenName))});
            break;
        case kKibMBSina:
        case kKibMBSina2:
        case kKibMBQQ:
        case kKibMB163:
        case kKibMBPlurk:
            rec.FormValue = id;
            break;
        default:
            rec.Url = FormatCell(rec.Url, {Enc(id)});
            break;
    }
    return rec;
}

TJebMBMicroBlogFriendShipDestroyRec FriendShipDestroy(const Account& a,
                                                      const TKibMBMUserNameInfoRec& u) {
    auto rec = WithLogin<TJebMBMicroBlogFriendShipDestroyRec>(a, Cell(a, 21));
    switch (a.ServiceType) {
        case kKibMBTwitter:
        case kKibMBZuosa:
        case kKibMBMinicloud:
        case kKibMBMinicloud2:
            rec.Url = FormatCell(rec.Url, {Enc(u.ScreenName)});
            break;
        case kKibMBJiwai:
            rec.Url = FormatCell(rec.Url, {Form(u.ScreenName)});
            break;
        case kKibMBFanfou:
        case kKibMBFollow5:
            rec.Url = FormatCell(rec.Url, {Enc(u.UserId)});
            break;
        case kKibMBSina:
        case kKibMBSina2:
            rec.FormValue = Or(Or(u.UserId, u.Name), u.ScreenName);
            break;
        case kKibMBQQ:
            rec.FormValue = u.ScreenName;
            break;
        case kKibMB163:
        case kKibMBPlurk:
            rec.FormValue = u.UserId;
            break;
        case kKibMBSohu:
            rec.Url = FormatCell(rec.Url, {u.UserId.isEmpty() ? Form(u.Name) : Enc(u.UserId)});
            break;
        default:
            break;
    }
    return rec;
}

TJebMBMicroBlogFriendShipExistsRec FriendShipExists(const Account& a,
                                                    const TVeyMBMFriendShipExistsRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogFriendShipExistsRec>(a, Cell(a, 22));
    const int32_t type = a.ServiceType;
    if (In(type, {kKibMBTwitter, kKibMBJiwai, kKibMBZuosa, kKibMBMinicloud, kKibMBMinicloud2,
                  kKibMBFollow5}))
        rec.Url = FormatCell(rec.Url, {Enc(r.UserA.ScreenName), Enc(r.UserB.ScreenName)});
    else if (In(type, {kKibMBFanfou, kKibMBSina, kKibMBSina2}))
        rec.Url = FormatCell(rec.Url, {Enc(r.UserA.UserId), Enc(r.UserB.UserId)});
    else if (type == kKibMBQQ)
        rec.Url += QStringLiteral("&names=") + Enc(r.UserB.ScreenName) + QStringLiteral("&flag=0");
    else if (In(type, {kKibMB163, kKibMBSohu}))
        rec.Url += QStringLiteral("?source_id=") + Enc(r.UserA.UserId) +
                   QStringLiteral("&target_id=") + Enc(r.UserB.UserId);
    else if (type == kKibMBRenren) {
        rec.UserA = r.UserA.UserId;
        rec.UserB = r.UserB.UserId;
    }
    return rec;
}

namespace {

bool FormatsFavorite(int32_t type) {
    return (type >= kKibMBTwitter && type <= kKibMBSina2) || type == kKibMB163 ||
           type == kKibMBSohu;
}

}  // namespace

TJebMBMicroBlogFavoritesCreateRec FavoritesCreate(const Account& a, const TVeyMBMFavoritesRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogFavoritesCreateRec>(a, Cell(a, 23));
    rec.Id = r.StatusId;
    if (FormatsFavorite(a.ServiceType))
        rec.Url = FormatCell(rec.Url, {Enc(r.StatusId)});
    return rec;
}

TJebMBMicroBlogFavoritesDestroyRec FavoritesDestroy(const Account& a,
                                                    const TVeyMBMFavoritesRec& r) {
    auto rec = WithLogin<TJebMBMicroBlogFavoritesDestroyRec>(a, Cell(a, 24));
    if (FormatsFavorite(a.ServiceType))
        rec.Url = FormatCell(rec.Url, {Enc(r.StatusId)});
    else if (In(a.ServiceType, {kKibMBQQ, kKibMBPlurk}))
        rec.Id = r.StatusId;
    return rec;
}

TJebMBMicroBlogBlocksCreateRec Blocks(const Account& a, const TVeyMBMBlocksRec& r, bool create) {
    auto rec = WithLogin<TJebMBMicroBlogBlocksCreateRec>(a, Cell(a, create ? 25 : 26));
    if (In(a.ServiceType, {kKibMBQQ, kKibMB163, kKibMBPlurk}))
        rec.UserId = r.UserId;
    else
        rec.Url = FormatCell(rec.Url, {Enc(r.UserId)});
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
